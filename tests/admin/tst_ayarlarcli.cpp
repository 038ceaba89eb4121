/*
 * Runs a copy of the built command-line settings program against a test database and checks its
 * exit code, its output and what it stored. initTestCase copies the binary into a temporary
 * folder, and the shared settings file is then looked for in that same folder. Every case goes
 * through calistir. gosterYaz reads the defaults, sets values and reads them back, while
 * reddedilir feeds rejected arguments and checks that the database is unchanged.
 */
#include <QtTest>

#include "testprogram.h"
#include "testvt.h"
#include "vtsorgu.h"

// "dorvanta-cli settings show|set": the same store as the settings window.
class TstAyarlarCli : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    QString program;
    // One database for all cases, so values set by gosterYaz are still there when reddedilir runs.
    std::unique_ptr<TTestVeritabani> vt;

    // The result carries the exit code in kod, standard output in out and standard error in err.
    TProgramSonucu calistir(const QStringList& args) { return CliCalistir(*vt, program, args); }

  private slots:
    void initTestCase() {
        QVERIFY(klasor.isValid());
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }
    void cleanupTestCase() { vt.reset(); }

    void gosterYaz() {
        TProgramSonucu s = calistir({QStringLiteral("settings"), QStringLiteral("show")});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // Defaults of a new database; show prints one NAME=value line per setting, and keys of the
        // shared file appear as section/key.
        QVERIFY(s.out.contains(QStringLiteral("FIRMA_AD=<FİRMA ADI>\n")));
        QVERIFY(s.out.contains(QStringLiteral("TEKLIF_GUN=5\n")));
        QVERIFY(s.out.contains(QStringLiteral("KUR_GUNCELLE_SAAT=08:00\n")));
        QVERIFY(s.out.contains(QStringLiteral("KUR/ZamanAsimi=30\n")));
        QVERIFY(s.out.contains(QStringLiteral("YEDEK/Klasor=/var/backups/dorvanta\n")));
        QVERIFY(s.out.contains(QStringLiteral("YEDEK/Adet=7\n")));

        // Several name/value pairs go in one set call; the payment list is given in comma form,
        // with the entry containing a space quoted.
        s = calistir({"settings", "set", "FIRMA_AD", "Örnek A.Ş.", "TEKLIF_GUN", "12",
                      "ODEME_SEKILLERI", "Nakit,\"Kredi kartı\"", "KUR/ZamanAsimi", "45"});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // Checked in the table itself, not only through show.
        QCOMPARE(vtMetin(vt->dm(), QStringLiteral("SELECT FIRMA_AD FROM AYARLAR")),
                 QStringLiteral("Örnek A.Ş."));
        s = calistir({QStringLiteral("settings"), QStringLiteral("show")});
        QVERIFY(s.out.contains(QStringLiteral("TEKLIF_GUN=12\n")));
        // The list comes back sorted and in the same quoted comma form: "Kredi kartı" before
        // Nakit.
        QVERIFY(s.out.contains(QStringLiteral("ODEME_SEKILLERI=\"Kredi kartı\",Nakit\n")));
        QVERIFY(s.out.contains(QStringLiteral("KUR/ZamanAsimi=45\n")));

        // The backup's keys go to the shared settings file that the timer reads.
        s = calistir({"settings", "set", "YEDEK/Klasor", "/srv/yedek", "YEDEK/Adet", "14"});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        s = calistir({QStringLiteral("settings"), QStringLiteral("show")});
        QVERIFY(s.out.contains(QStringLiteral("YEDEK/Klasor=/srv/yedek\n")));
        QVERIFY(s.out.contains(QStringLiteral("YEDEK/Adet=14\n")));
        // The file is read directly to show that the keys landed under a [YEDEK] section.
        QFile ini(klasor.filePath(QStringLiteral("Dorvanta.ini")));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString metin = QString::fromUtf8(ini.readAll());
        QVERIFY2(metin.contains(QStringLiteral("[YEDEK]")) &&
                     metin.contains(QStringLiteral("Klasor=/srv/yedek")) &&
                     metin.contains(QStringLiteral("Adet=14")),
                 qPrintable(metin));
    }

    // Each row gives the arguments after "settings set", the expected exit code and a text
    // expected in stderr. Code 2 rows are forms the program will not accept at all: an unknown
    // name, an unparsable value, a read-only setting or a missing value. Code 1 rows parse but
    // fail validation.
    void reddedilir_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("bilinmeyen ad") << QStringList{"YOK", "1"} << 2 << "Bilinmeyen ayar";
        QTest::newRow("sayı değil") << QStringList{"TEKLIF_GUN", "beş"} << 2 << "geçersiz değer";
        QTest::newRow("anahtar 0/1 değil")
            << QStringList{"KUR_GUNCELLE_OTO", "evet"} << 2 << "geçersiz değer";
        QTest::newRow("logo") << QStringList{"FIRMA_LOGO", "x"} << 2 << "değiştirilemez";
        QTest::newRow("denetim") << QStringList{"TEKLIF_GUN", "-3"} << 1 << "Teklif Süresi";
        QTest::newRow("yedek sayısı")
            << QStringList{"YEDEK/Adet", "0"} << 1 << "Saklanacak yedek sayısı";
        QTest::newRow("yedek klasörü göreli")
            << QStringList{"YEDEK/Klasor", "yedekler"} << 1 << "tam bir yol";
        QTest::newRow("tek başına ad") << QStringList{"TEKLIF_GUN"} << 2 << "Kullanım";
    }
    void reddedilir() {
        QFETCH(QStringList, args);
        QFETCH(int, kod);
        QFETCH(QString, mesaj);
        // Taken before the call so a rejected call can be shown to have written nothing; several
        // rows target this very column.
        const int once = vtTamsayi(vt->dm(), QStringLiteral("SELECT TEKLIF_GUN FROM AYARLAR"));
        const TProgramSonucu s =
            calistir(QStringList{QStringLiteral("settings"), QStringLiteral("set")} + args);
        QCOMPARE(s.kod, kod);
        QVERIFY2(s.err.contains(mesaj), qPrintable(s.err));
        QCOMPARE(vtTamsayi(vt->dm(), QStringLiteral("SELECT TEKLIF_GUN FROM AYARLAR")), once);
    }
};

QTEST_GUILESS_MAIN(TstAyarlarCli)
#include "tst_ayarlarcli.moc"
