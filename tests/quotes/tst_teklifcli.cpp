// dorvanta-cli demo-data and quote recalc on an embedded database.
#include <QtTest>

#include "quotes/teklifdeposu.h"
#include "testprogram.h"
#include "testvt.h"
#include "vtsorgu.h"

// Tests the dorvanta-cli program's demo-data and quote recalc commands by running a private copy
// of the binary against a temporary embedded database. Each call goes through ProgramCalistir and
// yields an exit code plus stdout and stderr. The test's own database connection is closed before
// every program run and reopened afterwards to inspect the results. It deliberately damages one
// quote's stored totals and checks that recalc restores the figures that were loaded beforehand.
class TstTeklifCli : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    QString program;

    using Sonuc = TProgramSonucu;
    // Exit code, stdout and stderr come back in kod, out and err; every call runs the binary
    // copied by initTestCase.
    Sonuc calistir(const QStringList& args) { return ProgramCalistir(program, args); }

  private slots:
    void initTestCase() {
        QVERIFY(klasor.isValid());
        // In a folder of its own, beside its own (absent) settings.
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
    }

    void demoVeHesap() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        const QString yol = vt.bilgi().veritabani;
        vt.dm().vt().BaglantiyiKapat();  // the embedded engine opens a file for one process

        Sonuc s = calistir(
            {"--embedded", "--database", yol, "demo-data", "--quotes", "120", "--seed", "3"});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        QVERIFY(s.out.contains(QLatin1String("120 teklif")));
        QCOMPARE(s.err, QString());

        // Each list is malformed: no quote count, a non-numeric count, a negative seed, an
        // unparseable date, recalc without a key, and recalc with a non-numeric key.
        for (const QStringList& yanlis :
             {QStringList{"demo-data"}, QStringList{"demo-data", "--quotes", "x"},
              QStringList{"demo-data", "--quotes", "5", "--seed", "-1"},
              QStringList{"demo-data", "--quotes", "5", "--today", "dün"},
              QStringList{"quote", "recalc"}, QStringList{"quote", "recalc", "abc"}}) {
            s = calistir(QStringList{"--embedded", "--database", yol} + yanlis);
            QVERIFY2(s.kod == 2, qPrintable(yanlis.join(' ')));
            // Trimming drops the trailing newline, so zero newlines means the usage error is a
            // single line.
            QCOMPARE(s.err.trimmed().count(QLatin1Char('\n')), 0);
        }

        // Spoil one quote's figures, then let the command put them right.
        QVERIFY(vt.dm().vt().Baglan(vt.bilgi()));
        const int anahtar =
            vtTamsayi(vt.dm(), QStringLiteral("SELECT MIN(PK_TEKLIFLER) FROM TEKLIFLER"));
        TTeklifDeposu depo;
        TTeklifBelgesi dogru;
        // The correct totals are captured before the damage so they can serve as the expected
        // values.
        QVERIFY(depo.Yukle(anahtar, dogru));
        QVERIFY(vt.dm().vt().Calistir(
            QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_GENEL_TOPLAM = 1, TEKLIF_TUTAR = 2 WHERE "
                           "PK_TEKLIFLER = ?"),
            {anahtar}));
        QVERIFY(vt.dm().vt().Calistir(
            QStringLiteral(
                "UPDATE TEKLIF_URUNLER SET TEKLIF_TOPLAM_TUTAR = 0 WHERE PK_TEKLIFLER = ?"),
            {anahtar}));
        // The program cannot open the file while this process holds it.
        vt.dm().vt().BaglantiyiKapat();
        s = calistir(
            {"--embedded", "--database", yol, "quote", "recalc", QString::number(anahtar)});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // FloatingPointShortest prints the shortest exact form, so 1234.5 appears as "1234.5"
        // rather than with padded decimals.
        const QString satir =
            QStringLiteral("Teklif Tutarı: ") +
            QString::number(dogru.teklif.genelToplam(), 'g', QLocale::FloatingPointShortest);
        QVERIFY2(s.out.contains(satir), qPrintable(s.out));
        QVERIFY(s.out.contains(QStringLiteral("Tutar Toplamı: ")));
        QVERIFY(s.out.contains(QStringLiteral("KDV Toplamı: ")));

        QVERIFY(vt.dm().vt().Baglan(vt.bilgi()));
        TTeklifBelgesi sonra;
        QVERIFY(depo.Yukle(anahtar, sonra));
        QVERIFY(sonra.teklif.genelToplam() == dogru.teklif.genelToplam());
        QVERIFY(sonra.teklif.tutar() == dogru.teklif.tutar());
        // Indexing dogru assumes recalc leaves the number and order of lines unchanged.
        for (int i = 0; i < sonra.satirlar.size(); ++i)
            QVERIFY(sonra.satirlar[i].teklifToplamTutar == dogru.satirlar[i].teklifToplamTutar);
        // Recalc records the program's name as the user who last changed the quote.
        QCOMPARE(sonra.teklif.metin(QStringLiteral("DEGISTIR_KULLANICI")),
                 QStringLiteral("dorvanta-cli"));
        vt.dm().vt().BaglantiyiKapat();

        // An unknown key gives exit code 1, which is distinct from code 2 for bad arguments.
        s = calistir({"--embedded", "--database", yol, "quote", "recalc", "999999"});
        QCOMPARE(s.kod, 1);
        QVERIFY(s.err.contains(QStringLiteral("bulunamadı")));
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(TstTeklifCli)
#include "tst_teklifcli.moc"
