/*
 * Runs the command-line program's "erp sync" subcommand against an SQLite file filled by
 * TLogoOrnek, and checks exit codes, output text and the rows left in the local database.
 * initTestCase copies the built program into a temporary folder and writes the Logo file once,
 * with two customers and one product. init gives each case a fresh TTestVeritabani, so every count
 * starts from empty tables. Cases that run a sync first write the table code into a Dorvanta.ini
 * in the program copy's folder, then start the program through CliCalistir.
 */
#include <QtTest>

#include "logoornek.h"
#include "testprogram.h"
#include "testvt.h"
#include "vtsorgu.h"

// "dorvanta-cli erp sync" with an SQLite file standing in for Logo.
class TstErpCli : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    // Path of the program copy inside klasor, the same folder that iniYaz writes Dorvanta.ini
    // into.
    QString program;
    std::unique_ptr<TTestVeritabani> vt;

    // Runs the program against the current vt, so init must have made vt first.
    TProgramSonucu calistir(const QStringList& args) { return CliCalistir(*vt, program, args); }
    // WriteOnly truncates the file, so each case sees only its own TabloYilKodu, including an
    // empty one. A failing QVERIFY here returns only from this helper, not from the calling case.
    void iniYaz(const QString& kod) {
        QFile ini(klasor.filePath(QStringLiteral("Dorvanta.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[LOGO]\nTabloYilKodu=%1\n").arg(kod).toUtf8());
    }

  private slots:
    void initTestCase() {
        QVERIFY(klasor.isValid());
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        // Running a copy puts the program and the ini written by iniYaz in the same temporary
        // folder.
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
        // The object closes when initTestCase ends, but the file stays in klasor and every case
        // reads it.
        TLogoOrnek o(klasor.filePath(QStringLiteral("logo.db")));
        QVERIFY2(o.hazir(), qPrintable(o.hata()));
        QVERIFY(o.musteri(1, QStringLiteral("M1"), QStringLiteral("Bir")));
        QVERIFY(o.musteri(2, QStringLiteral("M2"), QStringLiteral("İki")));
        QVERIFY(o.urun(1, QStringLiteral("U1"), QStringLiteral("Vida")));
    }
    void init() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }
    void cleanup() { vt.reset(); }

    void esitle_data() {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<int>("cikis");
        QTest::addColumn<QString>("cikti");
        QTest::addColumn<QString>("tablo");
        QTest::addColumn<int>("satir");
        // The two cards written in initTestCase become two added rows in the empty MUSTERILER.
        QTest::newRow("müşteriler")
            << "customers"
            << "010" << 0 << "Logo kaydı: 2, silinen: 0, eklenen: 2, güncellenen: 0"
            << "MUSTERILER" << 2;
        QTest::newRow("ürünler") << "products"
                                 << "010" << 0
                                 << "Logo kaydı: 1, silinen: 0, eklenen: 1, güncellenen: 0"
                                 << "URUNLER" << 1;
        // An empty code ends with exit 1 and stores nothing.
        QTest::newRow("kod boş") << "customers"
                                 << "" << 1 << "Tablo Yıl Kodu alanını doldurunuz!"
                                 << "MUSTERILER" << 0;
        // A quote in the code gets the same "no table" answer as an unknown code, with exit 1.
        QTest::newRow("kod tırnaklı") << "customers"
                                      << "010'" << 1 << "İlgili tablo bulunamadı!"
                                      << "MUSTERILER" << 0;
    }
    void esitle() {
        QFETCH(QString, tur);
        QFETCH(QString, kod);
        QFETCH(int, cikis);
        QFETCH(QString, cikti);
        QFETCH(QString, tablo);
        QFETCH(int, satir);
        iniYaz(kod);
        const TProgramSonucu s =
            calistir({QStringLiteral("erp"), QStringLiteral("sync"), tur,
                      QStringLiteral("--sqlite"), klasor.filePath(QStringLiteral("logo.db"))});
        // When the exit code is wrong, both output streams are printed.
        QVERIFY2(s.kod == cikis, qPrintable(s.out + s.err));
        QVERIFY2(s.out.contains(cikti), qPrintable(s.out));
        // Because init made a fresh database, this count holds only what this run stored.
        QCOMPARE(vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM ") + tablo), satir);
    }

    void kullanim_data() {
        QTest::addColumn<QStringList>("args");
        // Each argument list is incomplete or names an unknown kind, and every one must end with
        // exit 2 and text on stderr.
        QTest::newRow("tür yok") << QStringList{"erp", "sync"};
        QTest::newRow("bilinmeyen tür") << QStringList{"erp", "sync", "orders"};
        QTest::newRow("--sqlite değersiz") << QStringList{"erp", "sync", "customers", "--sqlite"};
    }
    void kullanim() {
        QFETCH(QStringList, args);
        const TProgramSonucu s = calistir(args);
        QCOMPARE(s.kod, 2);
        QVERIFY(!s.err.isEmpty());
    }

    // The ini holds a valid code, but the file does not exist: exit 1 and a "bulunamadı" message
    // on stderr.
    void dosyaYok() {
        iniYaz(QStringLiteral("010"));
        const TProgramSonucu s =
            calistir({QStringLiteral("erp"), QStringLiteral("sync"), QStringLiteral("customers"),
                      QStringLiteral("--sqlite"), klasor.filePath(QStringLiteral("yok.db"))});
        QCOMPARE(s.kod, 1);
        QVERIFY2(s.err.contains(QStringLiteral("bulunamadı")), qPrintable(s.err));
    }
};

QTEST_GUILESS_MAIN(TstErpCli)
#include "tst_erpcli.moc"
