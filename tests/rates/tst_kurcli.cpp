/*
 * Runs a copy of the command-line program's "rates fetch" against the test's own page server and a
 * fresh database per case, then checks the exit code, the printed rates and the stored row count.
 * initTestCase copies the binary into a temporary folder and writes a Dorvanta.ini beside it. That
 * ini sets the rate site to the server root, the html form and a timeout of 5. init then gives
 * each case a new database and an empty server.
 */
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "httpsunucu.h"
#include "testprogram.h"
#include "testvt.h"
#include "vtsorgu.h"

// "dorvanta-cli rates fetch" against a page server of the test's own.
class TstKurCli : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    QString program;
    THttpSunucu http;
    std::unique_ptr<TTestVeritabani> vt;

    using Sonuc = TProgramSonucu;
    // The page server answers from this process; the wait keeps its event loop running.
    Sonuc calistir(const QStringList& args) { return CliCalistir(*vt, program, args); }
    // Reads the saved page of 4 December 2015; a missing file stops the whole run instead of
    // failing one case.
    static QByteArray sayfa() {
        QFile f(QStringLiteral(DORVANTA_KUR_FIXTURES "/tcmb-20151204.html"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("fixture missing");
        return f.readAll();
    }
    int kurSayisi() {
        return vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR"));
    }

  private slots:
    void initTestCase() {
        QVERIFY(klasor.isValid());
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        // The binary runs from the same temporary folder that holds the Dorvanta.ini written
        // below.
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
        QFile ini(klasor.filePath(QStringLiteral("Dorvanta.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // With Site set to the server root, every address the program builds lands on the test
        // server.
        ini.write(
            QStringLiteral("[KUR]\nSite=%1\nBicim=html\nZamanAsimi=5\n").arg(http.kok()).toUtf8());
    }
    void init() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        // Clears served pages and the request log, so each case's expected request list starts
        // empty.
        http.temizle();
    }
    void cleanup() { vt.reset(); }

    void adresler_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("yol");
        // No option asks for today's page, and --date builds a year-month folder and a
        // day-month-year file, e.g. 2015-12-04 gives /kurlar/201512/04122015.html; --url is
        // fetched as given.
        QTest::newRow("bugün") << QStringList{} << QByteArray("/kurlar/today.html");
        QTest::newRow("gün") << QStringList{"--date", "2015-12-04"}
                             << QByteArray("/kurlar/201512/04122015.html");
        QTest::newRow("adres") << QStringList{"--url", "URL/baska/sayfa.html"}
                               << QByteArray("/baska/sayfa.html");
    }
    void adresler() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, yol);
        // The text URL in an argument becomes the live server root, which is known only at run
        // time.
        args.replaceInStrings(QStringLiteral("URL"), http.kok());
        http.koy(yol, sayfa());
        const Sonuc s =
            calistir(QStringList{QStringLiteral("rates"), QStringLiteral("fetch")} + args);
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // Exactly one request, to the expected path, shows the program chose the address itself
        // and did not retry.
        QCOMPARE(http.istekler(), QList<QByteArray>{yol});
        QVERIFY(s.out.contains(QLatin1String("2015-12-04")));
        QVERIFY(s.out.contains(QLatin1String("USD 2.8921 2.8973 2.8901 2.9016")));
        // BGN has no banknote rates on the page, so its last two printed values are 0.
        QVERIFY(s.out.contains(QLatin1String("BGN 1.5997 1.6206 0 0")));
        QCOMPARE(kurSayisi(), 16);
    }

    void hatalar_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("kod");
        // Exit code 1 is a failed fetch: no page is served for 2015-12-05, and a file address is
        // refused. Code 2 is a bad command line: a date not in year-month-day form, --url without
        // a value, or an unknown option.
        QTest::newRow("404") << QStringList{"--date", "2015-12-05"} << 1;
        QTest::newRow("bozuk tarih") << QStringList{"--date", "05.12.2015"} << 2;
        QTest::newRow("eksik değer") << QStringList{"--url"} << 2;
        QTest::newRow("bilinmeyen") << QStringList{"--tarih", "x"} << 2;
        QTest::newRow("dosya adresi") << QStringList{"--url", "file:///etc/passwd"} << 1;
    }
    void hatalar() {
        QFETCH(QStringList, args);
        QFETCH(int, kod);
        const Sonuc s =
            calistir(QStringList{QStringLiteral("rates"), QStringLiteral("fetch")} + args);
        QCOMPARE(s.kod, kod);
        QCOMPARE(s.err.trimmed().count(QLatin1Char('\n')), 0);  // one line
        QVERIFY(!s.err.trimmed().isEmpty());
        // A failure of either kind leaves no row in the rate table.
        QCOMPARE(kurSayisi(), 0);
    }
};

QTEST_GUILESS_MAIN(TstKurCli)
#include "tst_kurcli.moc"
