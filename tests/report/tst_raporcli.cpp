// dorvanta-cli quote pdf/html/xlsx on an embedded database: the files, the errors,
// and the quote's status left alone.
#include <QProcess>
#include <QtTest>

#include "quotes/teklifdeposu.h"
#include "raporpdf.h"
#include "testprogram.h"
#include "testvt.h"
#include "vtsorgu.h"

// Runs a copy of the command-line program against an embedded test database and checks quote
// export to PDF, HTML and XLSX, plus its failure exits. initTestCase copies the binary, creates
// the database, fills it with demo quotes through the program itself and picks one draft that has
// lines; every later test uses that key. The test and each child process open the same database
// file, so every direct query here connects and disconnects again before the next run. An export
// must write the file, leave the draft's status at 0 and add a history row that names the file.
class TstRaporCli : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    QString program;
    std::unique_ptr<TTestVeritabani> vt;
    QString yol;
    // Key of the draft chosen in initTestCase; stays 0 until then.
    int taslak = 0;

    // Every run gets embedded mode and the test database path in front of the test's own
    // arguments, so each call works on the test file.
    TProgramSonucu calistir(const QStringList& args) {
        return ProgramCalistir(program, QStringList{"--embedded", "--database", yol} + args);
    }
    int durum(int anahtar) {
        // Connects only for this read and disconnects before returning, so no connection is held
        // while the next child process uses the file.
        vt->dm().vt().Baglan(vt->bilgi());
        const int d = vtTamsayi(
            vt->dm(),
            QStringLiteral("SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
            {anahtar});
        vt->dm().vt().BaglantiyiKapat();
        return d;
    }

  private slots:
    void initTestCase() {
        // The PDF row reads the output back with the poppler tools, so without them the whole test
        // is skipped.
        if (!PopplerVar()) QSKIP("pdftotext/pdfimages (poppler-utils) yok; scripts/setup kurar");
        QVERIFY(klasor.isValid());
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        yol = vt->bilgi().veritabani;
        // The fixture leaves a connection open; it is closed before the first child run works on
        // the same file.
        vt->dm().vt().BaglantiyiKapat();
        // Amounts as a Turkish system writes them.
        qputenv("LC_ALL", "tr_TR.UTF-8");
        // A fixed seed gives the same 30 demo quotes on every run.
        const TProgramSonucu s = calistir({"demo-data", "--quotes", "30", "--seed", "7"});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        QVERIFY(vt->dm().vt().Baglan(vt->bilgi()));
        // Lowest key with status 0 and at least one TEKLIF_URUNLER row, so the export has lines
        // and amounts to print.
        taslak = vtTamsayi(
            vt->dm(),
            QStringLiteral(
                "SELECT MIN(T.PK_TEKLIFLER) FROM TEKLIFLER T WHERE T.PK_TEKLIF_DURUMLAR = 0 AND "
                "EXISTS (SELECT 1 FROM TEKLIF_URUNLER U WHERE U.PK_TEKLIFLER = T.PK_TEKLIFLER)"));
        vt->dm().vt().BaglantiyiKapat();
        QVERIFY(taslak > 0);
    }

    void dosyalar_data() {
        QTest::addColumn<QString>("bicim");
        QTest::addColumn<QString>("uzanti");
        QTest::newRow("pdf") << "pdf"
                             << "pdf";
        QTest::newRow("html") << "html"
                              << "html";
        QTest::newRow("xlsx") << "xlsx"
                              << "xlsx";
    }
    void dosyalar() {
        QFETCH(QString, bicim);
        QFETCH(QString, uzanti);
        const QString dosya = klasor.filePath(QStringLiteral("teklif.") + uzanti);
        // An existing file is replaced.
        {
            QFile eski(dosya);
            QVERIFY(eski.open(QIODevice::WriteOnly));
            eski.write("eski");
        }
        const TProgramSonucu s =
            calistir({"quote", bicim, QString::number(taslak), "--out", dosya});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // Success must also leave stderr empty.
        QCOMPARE(s.err, QString());
        QVERIFY(s.out.contains(QStringLiteral("yazıldı")));
        // The command line never moves a draft on, and the export is in the history.
        QCOMPARE(durum(taslak), 0);
        vt->dm().vt().Baglan(vt->bilgi());
        // Newest history row first, by descending key; expected as the event code, a space and the
        // native form of the output path (on Linux the path unchanged).
        const QString son = vtMetin(
            vt->dm(),
            QStringLiteral("SELECT FIRST 1 TRIM(OLAY) || ' ' || AYRINTI FROM TEKLIF_GECMISI "
                           "WHERE PK_TEKLIFLER = ? ORDER BY PK_TEKLIF_GECMISI DESC"),
            {taslak});
        vt->dm().vt().BaglantiyiKapat();
        QVERIFY2(son.startsWith(QStringLiteral("DISA_AKTARILDI ")) &&
                     son.endsWith(QDir::toNativeSeparators(dosya)),
                 qPrintable(son));

        QFile f(dosya);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray veri = f.readAll();
        QVERIFY(veri != "eski");
        if (bicim == QLatin1String("pdf")) {
            QVERIFY(veri.startsWith("%PDF-"));
            QProcess p;
            // pdfinfo prints the document's metadata; Author and Subject must each stand on their
            // own line with the expected values.
            p.start(QStringLiteral("pdfinfo"), {dosya});
            QVERIFY(p.waitForFinished(30000));
            const QString bilgi = QString::fromUtf8(p.readAllStandardOutput());
            QVERIFY2(bilgi.contains(QRegularExpression(QStringLiteral("Author:\\s+Dorvanta\n"))),
                     qPrintable(bilgi));
            QVERIFY2(bilgi.contains(QRegularExpression(
                         QStringLiteral("Subject:\\s+Dorvanta - Teklif PDF Çıktısı\n"))),
                     qPrintable(bilgi));
            const QList<TSayfaKelimeleri> sayfalar = PdfKelimeleri(dosya);
            QVERIFY(!sayfalar.isEmpty());
            // Turkish grouping with "." as the decimal mark: 1.234.50 or 12.50.
            bool tutarVar = false;
            // Each word must match whole: "1.234.50" (one group) or "12.50" (no group) pass,
            // "1234,50" fails; one match on page one is enough.
            for (const TKelime& k : sayfalar[0])
                tutarVar |= k.metin.contains(
                    QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*\\.\\d\\d$")));
            QVERIFY(tutarVar);
        } else if (bicim == QLatin1String("html")) {
            QVERIFY(veri.startsWith("<!DOCTYPE html>"));
            QVERIFY(veri.contains("Ürün ve Hizmetler Listesi"));
            QVERIFY(veri.contains("Sayfa: 1 / "));
        } else {
            QVERIFY(veri.startsWith("PK"));  // a zip container
            // XLSX is a zip; unzip -p writes the first worksheet's XML to stdout without
            // extracting anything.
            QProcess p;
            p.start(QStringLiteral("unzip"),
                    {QStringLiteral("-p"), dosya, QStringLiteral("xl/worksheets/sheet1.xml")});
            QVERIFY(p.waitForFinished(30000));
            const QByteArray sayfa = p.readAllStandardOutput();
            // On failure only the first 400 bytes of the sheet are printed.
            QVERIFY2(sayfa.contains("Ürün ve Hizmetler Listesi"), sayfa.left(400).constData());
            QVERIFY(sayfa.contains("Genel Toplam:"));
        }
    }

    void hatalar_data() {
        QTest::addColumn<QStringList>("argumanlar");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("mesaj");
        // Columns: arguments, expected exit code, text stderr must contain. A missing record and
        // an unwritable folder exit 1; usage mistakes (no output, no key, a non-number key, an
        // extra argument) exit 2 with the usage text.
        QTest::newRow("kayit yok") << QStringList{"quote", "pdf", "999999", "--out", "x.pdf"} << 1
                                   << "Teklif bulunamadı (kayıt 999999).";
        QTest::newRow("dosya yok") << QStringList{"quote", "pdf", "1"} << 2 << "Kullanım:";
        QTest::newRow("anahtar yok")
            << QStringList{"quote", "html", "--out", "x.html"} << 2 << "Kullanım:";
        QTest::newRow("anahtar sayi degil")
            << QStringList{"quote", "xlsx", "abc", "--out", "x.xlsx"} << 2 << "Kullanım:";
        QTest::newRow("fazla arguman")
            << QStringList{"quote", "pdf", "1", "2", "--out", "x.pdf"} << 2 << "Kullanım:";
        // TASLAK is swapped for the real draft key in hatalar, so this row fails only because the
        // output folder does not exist.
        QTest::newRow("yazilamayan klasor")
            << QStringList{"quote", "pdf", "TASLAK", "--out", "/yok/klasor/x.pdf"} << 1
            << "dosyası yazılamadı";
    }
    void hatalar() {
        QFETCH(QStringList, argumanlar);
        QFETCH(int, kod);
        QFETCH(QString, mesaj);
        argumanlar.replaceInStrings(QStringLiteral("TASLAK"), QString::number(taslak));
        const TProgramSonucu s = calistir(argumanlar);
        QCOMPARE(s.kod, kod);
        QVERIFY2(s.err.contains(mesaj), qPrintable(s.err));
        // Trimmed stderr may hold no newline: each error is reported on exactly one line.
        QCOMPARE(s.err.trimmed().count(QLatin1Char('\n')), 0);  // one line
        // The relative x.pdf, looked up from the test's current directory, must not exist after a
        // failing run.
        QVERIFY(!QFile::exists(QStringLiteral("x.pdf")));
    }
};

QTEST_MAIN(TstRaporCli)
#include "tst_raporcli.moc"
