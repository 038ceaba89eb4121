/*
 * Runs the rate-update service TZelvora and its built program under test control, in two ways.
 * In-process tests fix the service's clock with the `saat` lambda and call `Timer1Timer` by hand,
 * against a test database and a local HTTP server that serves a saved rate page. They judge each
 * tick by the server's request count, the service's pending count, the rows in DOVIZ_KURLAR and
 * the lines passed to `gunluk`. Process tests run the built `zelvora` with environment variables
 * that point it at the test's own systemctl and sysusers scripts and a scratch unit folder, then
 * read back what those scripts logged. Other tests check the unit text, the account lines and the
 * install ownership check directly.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QtTest>

#include "core/hizmet.h"
#include "core/korunanayarlar.h"
#include "httpsunucu.h"
#include "service/zelvora.h"
#include "testvt.h"
#include "vtsorgu.h"

// A systemctl of the test's own: logs its arguments, fails the verb named in the
// file "bozuk" with a message of its own.
struct TSahteSystemctl {
    // Holds both scripts, the unit folder path and the logs; all of it is removed when the struct
    // goes out of scope.
    QTemporaryDir d;
    // Starts from this process's environment so the child keeps its usual variables; `hazirla` and
    // tests only add entries on top.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString unite() const { return d.filePath(QStringLiteral("units")); }
    // Each call of the systemctl script appends its arguments as one line here, e.g. "enable
    // zelvora".
    QString kayit() const { return d.filePath(QStringLiteral("systemctl.log")); }
    // Writes both scripts, makes them owner-executable and points the program at them through the
    // environment; returns false as soon as a file cannot be opened or made executable.
    bool hazirla() {
        const QString sc = d.filePath(QStringLiteral("systemctl"));
        QFile f(sc);
        if (!f.open(QIODevice::WriteOnly)) return false;
        // `$(cat ...)` drops a trailing newline, and `boz` writes none, so the verb in "bozuk" is
        // compared with the first argument exactly; a matching verb prints "Failed to <verb>
        // (test)" to stderr and exits 1.
        f.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n"
                               "if [ -f '%2' ] && [ \"$1\" = \"$(cat '%2')\" ]; then\n"
                               "  echo \"Failed to $1 (test)\" >&2; exit 1\nfi\nexit 0\n")
                    .arg(kayit(), d.filePath(QStringLiteral("bozuk")))
                    .toUtf8());
        f.close();
        env.insert(QStringLiteral("DORVANTA_UNIT_DIR"), unite());
        env.insert(QStringLiteral("DORVANTA_SYSTEMCTL"), sc);
        // The service's account is made by a stand-in too, which logs its lines apart.
        QFile su(d.filePath(QStringLiteral("sysusers")));
        if (!su.open(QIODevice::WriteOnly)) return false;
        // One argument per line, so `kurKaldir` can compare each `--inline` account line as a
        // separate list entry.
        su.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >> '%1'\n")
                     .arg(d.filePath(QStringLiteral("sysusers.log")))
                     .toUtf8());
        su.close();
        if (!su.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner))
            return false;
        env.insert(QStringLiteral("DORVANTA_SYSUSERS"), su.fileName());
        // Permissions are set only after the file is closed; a failure here makes `hazirla` return
        // false like the others.
        return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner);
    }
    // Names the one systemctl verb that should fail from now on; a later call overwrites it.
    void boz(const QString& fiil) {
        QFile f(d.filePath(QStringLiteral("bozuk")));
        if (f.open(QIODevice::WriteOnly)) f.write(fiil.toUtf8());
    }
    // Waits up to 30 s and reads both channels only after the wait. Returns the exit code, or -1
    // when the program did not exit normally (for example killed by a signal).
    int calistir(const QStringList& a, QString* out = nullptr, QString* err = nullptr) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DORVANTA_BIN_DIR "/zelvora"), a);
        p.waitForFinished(30000);
        if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
        if (err) *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // The systemctl calls in order. Gives an empty list when the log does not exist, i.e. when
    // systemctl was never called, which `kurulumReddi` relies on.
    QStringList satirlar() const {
        QFile f(kayit());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// The service's decisions, tick by tick on a clock the test moves, and its install switches.
class TstZelvora : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Connects to whatever database the service's settings file names, so rewriting that file can
    // move it to another database.
    std::unique_ptr<Tdm1> hdm;  // the service's own module
    // Built on `*hdm`, so it must be destroyed before `hdm`.
    std::unique_ptr<TZelvora> z;
    QTemporaryDir klasor;  // the service's folder with its Dorvanta.ini
    THttpSunucu http;
    // Every line the service logs, in order; `init` empties it.
    QStringList gunluk;
    static constexpr const char* kSayfa = "/kurlar/today.html";

    // The saved rate page; the tests expect 16 rates stored from it. A missing file aborts the
    // whole run, not only one test.
    static QByteArray sayfa() {
        QFile f(QStringLiteral(DORVANTA_KUR_FIXTURES "/tcmb-20151204.html"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("fixture missing");
        return f.readAll();
    }
    QString ini() const { return klasor.filePath(QStringLiteral("Dorvanta.ini")); }
    // `arg` fills %1–%4 in number order: database, site root, server, Yerel. An empty `sunucu`
    // writes "localhost" and Yerel=1; any other value writes that server and Yerel=0. Truncate
    // makes each call replace the whole file.
    void iniYaz(const QString& veritabani, const QString& sunucu = {}) {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[DATABASE]\nSunucu=%3\nVeritabani=%1\nYerel=%4\n\n[KUR]"
                               "\nSite=%2\nBicim=html\n"
                               "ZamanAsimi=3\n")
                    .arg(veritabani, http.kok(),
                         sunucu.isEmpty() ? QStringLiteral("localhost") : sunucu,
                         sunucu.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"))
                    .toUtf8());
    }
    // Appends `set` to an UPDATE with no WHERE, so every AYARLAR row gets the value, e.g.
    // "KUR_GUNCELLE_OTO=0".
    void ayar(Tdm1& dm, const QString& set) {
        QVERIFY(dm.vt().Calistir(QStringLiteral("UPDATE AYARLAR SET ") + set));
    }
    // The default date is 7 December 2015; passing another date models a later day.
    void tik(const QTime& t, const QDate& d = QDate(2015, 12, 7)) {
        // Captures the date and time by value, so the service's clock stays at this moment until
        // the next `tik`.
        z->saat = [=] { return QDateTime(d, t); };
        // Called directly, so the whole tick, download included, has run when `tik` returns.
        z->Timer1Timer();
    }
    int kurSayisi(Tdm1& dm) {
        return vtTamsayi(dm, QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR"));
    }

  private slots:
    // One test database for all test functions; `init` resets what the tests change in it.
    void initTestCase() {
        QVERIFY(klasor.isValid());
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }
    // Runs before every test function. It clears the stored rates, turns automatic update on at
    // 08:00, points the settings at the test database and restores the page, since some tests
    // remove or replace it. It also builds a fresh module and service, so pending work or the last
    // download day never carries over.
    void init() {
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("DELETE FROM DOVIZ_KURLAR")));
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=1, KUR_GUNCELLE_SAAT='08:00:00'"));
        iniYaz(vt->bilgi().veritabani);
        http.temizle();
        http.koy(kSayfa, sayfa());
        gunluk.clear();
        hdm = std::make_unique<Tdm1>();
        z = std::make_unique<TZelvora>(*hdm, ini());
        z->gunluk = [this](const QString& s) { gunluk << s; };
    }
    // Service first, because it holds a reference to the module.
    void cleanup() {
        z.reset();
        hdm.reset();
    }
    void cleanupTestCase() { vt.reset(); }

    // 07:59:10 is before the scheduled minute, so nothing is fetched. 08:00:05 fetches once.
    // 08:00:58 falls in the same minute and 08:01:05 and 09:00:05 fall after it, so the count
    // stays 1. The same 08:00:05 on 8 December counts as a new day and fetches again.
    void dakikasindaTekIndirme() {
        tik(QTime(7, 59, 10));
        QCOMPARE(http.sayi(kSayfa), 0);
        tik(QTime(8, 0, 5));
        QCOMPARE(http.sayi(kSayfa), 1);
        QCOMPARE(z->bekleyen(), 0);
        QCOMPARE(kurSayisi(vt->dm()), 16);
        tik(QTime(8, 0, 58));  // a second tick within the same minute
        tik(QTime(8, 1, 5));
        tik(QTime(9, 0, 5));
        QCOMPARE(http.sayi(kSayfa), 1);
        tik(QTime(8, 0, 5), QDate(2015, 12, 8));  // the next day starts again
        QCOMPARE(http.sayi(kSayfa), 2);
        QVERIFY(gunluk.last().contains(QStringLiteral("16 döviz")));
        // One line for each tick that did something: connecting, then the two fetches.
        QCOMPARE(gunluk.size(), 3);
        // The first tick, at 07:59:10, fetched nothing but still logged its connection.
        QVERIFY(gunluk[0].contains(QStringLiteral("bağlanıldı")));
    }

    // Both 0 and NULL are treated as "off": the 08:00 minute passes without a request or any
    // pending work.
    void otomatikKapali() {
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=0"));
        tik(QTime(8, 0, 5));
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=NULL"));
        tik(QTime(8, 0, 30));
        QCOMPARE(http.sayi(kSayfa), 0);
        QCOMPARE(z->bekleyen(), 0);
    }

    // A 404 leaves the fetch pending, and each later minute tries again: requests at 08:00, 08:01
    // and 08:02 make three, with one pending and no rows. Once the page is back, the 08:03 try
    // stores 16 rows and clears the pending fetch, so 08:04 asks for nothing.
    void basariyaKadarDener() {
        http.kaldir(kSayfa);  // 404
        tik(QTime(8, 0, 5));
        tik(QTime(8, 1, 5));
        tik(QTime(8, 2, 5));
        QCOMPARE(http.sayi(kSayfa), 3);
        QCOMPARE(z->bekleyen(), 1);
        QCOMPARE(kurSayisi(vt->dm()), 0);
        http.koy(kSayfa, sayfa());
        tik(QTime(8, 3, 5));
        QCOMPARE(http.sayi(kSayfa), 4);
        QCOMPARE(z->bekleyen(), 0);
        QCOMPARE(kurSayisi(vt->dm()), 16);
        tik(QTime(8, 4, 5));
        QCOMPARE(http.sayi(kSayfa), 4);
    }

    // Pending work survives switching automatic update off: with OTO=0 the ticks at 08:01 and
    // 08:02 ask for nothing. After switching back on, the tick at 10:30, far from 08:00, still
    // carries out the fetch left from 08:00.
    void kapatipAcincaDevamEder() {
        http.kaldir(kSayfa);
        tik(QTime(8, 0, 5));
        QCOMPARE(z->bekleyen(), 1);
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=0"));
        tik(QTime(8, 1, 5));
        tik(QTime(8, 2, 5));
        QCOMPARE(http.sayi(kSayfa), 1);
        QCOMPARE(z->bekleyen(), 1);
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=1"));
        http.koy(kSayfa, sayfa());
        tik(QTime(10, 30, 5));
        QCOMPARE(http.sayi(kSayfa), 2);
        QCOMPARE(z->bekleyen(), 0);
    }

    // A NULL time is scheduled at midnight: 08:00 does nothing, and 00:00:30 fetches.
    void bosSaatGeceYarisi() {
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_SAAT=NULL"));
        tik(QTime(8, 0, 5));
        QCOMPARE(http.sayi(kSayfa), 0);
        tik(QTime(0, 0, 30));
        QCOMPARE(http.sayi(kSayfa), 1);
    }

    // A slow page, and ticks coming much faster than the download (the service's own
    // short timer and a second caller): a tick that comes while another waits for the
    // page is skipped, not run inside it, so the page is asked for once. (Qt does not
    // fire a timer again inside its own handler; the second caller is what re-enters.)
    void tikIcIceBaslamaz() {
        THttpSunucu::Yanit y{200, sayfa()};
        // 600 ms gives many 20 ms and 15 ms ticks time to arrive during one download.
        y.gecikmeMs = 600;
        http.koy(kSayfa, y);
        // Every tick sees 08:00:05, inside the scheduled minute, so each one would fetch if it
        // were not skipped or already done.
        z->saat = [] { return QDateTime(QDate(2015, 12, 7), QTime(8, 0, 5)); };
        z->setAralik(20);
        z->Baslat();
        QTimer ikinci;
        // Calls the tick from a second timer, which can arrive while a tick is still running.
        connect(&ikinci, &QTimer::timeout, this, [this] { z->Timer1Timer(); });
        ikinci.start(15);
        // Polls the event loop for up to 10 s until the download is stored.
        QTRY_VERIFY_WITH_TIMEOUT(z->bekleyen() == 0 && kurSayisi(vt->dm()) == 16, 10000);
        QTest::qWait(100);  // ticks after the download find nothing to do
        ikinci.stop();
        QCOMPARE(http.sayi(kSayfa), 1);
        // Without at least one skipped tick, the single request would not show that overlapping
        // ticks are handled.
        QVERIFY2(z->atlananTik() > 0, "no tick came during the download");
        // Counts log lines with "indirildi"; exactly one means the download itself ran once.
        int indirildi = 0;
        for (const QString& s : std::as_const(gunluk))
            indirildi += s.contains(QStringLiteral("indirildi"));
        QCOMPARE(indirildi, 1);
    }

    // A minute is acted on only by a tick inside it: from 07:59:30 straight to 08:01:30 there is
    // no catching up.
    void dakikaKacarsaIndirmez() {
        tik(QTime(7, 59, 30));
        tik(QTime(8, 1, 30));  // the machine slept through 08:00
        QCOMPARE(http.sayi(kSayfa), 0);
    }

    // After the first download, a second database scheduled at 08:05 is written into the settings.
    // The tick at 08:05:05 moves the module to that database and stores 16 rows there, making the
    // second request. The first database's 08:00 minute has already passed, so that fetch comes
    // from the second database's settings.
    void ayarDosyasiDegisince() {
        tik(QTime(8, 0, 5));
        QCOMPARE(kurSayisi(vt->dm()), 16);

        TTestVeritabani ikinci;
        QVERIFY2(ikinci.hazir(), qPrintable(ikinci.hata()));
        ayar(ikinci.dm(), QStringLiteral("KUR_GUNCELLE_OTO=1, KUR_GUNCELLE_SAAT='08:05:00'"));
        iniYaz(ikinci.bilgi().veritabani);
        tik(QTime(8, 5, 5));
        QCOMPARE(hdm->vt().baglantiBilgisi().veritabani, ikinci.bilgi().veritabani);
        QCOMPARE(kurSayisi(ikinci.dm()), 16);
        QCOMPARE(http.sayi(kSayfa), 2);
        // Reset here so the module's connection goes away before `ikinci` is destroyed at the end
        // of this function.
        z.reset();
        hdm.reset();
    }

    // A database that cannot be reached ends the tick quietly; the service carries on.
    // The attempt is logged; the database password, which it used, is not.
    void hatalarYutulur_data() {
        // Row "missing file" uses the embedded engine with a path that does not exist; the other
        // row names a server on port 1 of this machine.
        QTest::addColumn<QString>("sunucu");  // empty: the embedded engine
        QTest::newRow("missing file") << QString();
        QTest::newRow("no server on the port") << QStringLiteral("127.0.0.1/1");
    }
    // Two failing ticks give one log line. Then the settings point back at the test database with
    // the time moved to 08:02, after both failed minutes, and the 08:02:05 tick connects and
    // fetches, logged together in the second line. No line may contain the password.
    void hatalarYutulur() {
        QFETCH(QString, sunucu);
        // Placed next to Dorvanta.ini, where the service is checked to look for it.
        const QString gizli = klasor.filePath(QStringLiteral("Dorvanta.gizli"));
        const QString parola = QStringLiteral("gizli-parola-7391");
        QVERIFY(TKorunanAyarlar(gizli).VeritabaniParolasiYaz(parola));
        // "yok/yok.fdb" does not exist under the scratch folder, so both rows fail at connecting.
        iniYaz(klasor.filePath(QStringLiteral("yok/yok.fdb")), sunucu);
        tik(QTime(8, 0, 5));
        tik(QTime(8, 1, 5));
        // The service read the password beside its settings file for the attempt.
        QCOMPARE(hdm->ayarlar().korunan().yol(), gizli);
        QCOMPARE(hdm->ayarlar().korunan().VeritabaniParolasi(), parola);
        QCOMPARE(http.sayi(kSayfa), 0);
        QCOMPARE(gunluk.size(), 1);  // the same failure is told once
        QVERIFY2(gunluk[0].contains(QStringLiteral("bağlanılamadı")), qPrintable(gunluk[0]));
        iniYaz(vt->bilgi().veritabani);
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_SAAT='08:02:00'"));
        tik(QTime(8, 2, 5));
        QCOMPARE(http.sayi(kSayfa), 1);
        QCOMPARE(gunluk.size(), 2);  // connecting and fetching told in one line
        QVERIFY(gunluk[1].contains(QStringLiteral("bağlanıldı")) &&
                gunluk[1].contains(QStringLiteral("indirildi")));
        for (const QString& s : std::as_const(gunluk)) QVERIFY2(!s.contains(parola), qPrintable(s));
        // The scratch folder is shared by all tests, so the password file must not be left for the
        // next one.
        QVERIFY(QFile::remove(gizli));
    }

    // systemd stops the service with SIGTERM; it ends cleanly with exit code 0.
    void durdurulur() {
        // The program runs as a copy in an otherwise empty temporary folder.
        QTemporaryDir d;
        const QString program = d.filePath(QStringLiteral("zelvora"));
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/zelvora"), program));
        QProcess p;
        p.start(program, {});
        QVERIFY(p.waitForStarted());
        QByteArray err;
        // Collects stderr until the startup line containing "Kur G" has appeared, so SIGTERM comes
        // only after the program has written it.
        QTRY_VERIFY((err += p.readAllStandardError()).contains("Kur G"));
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        // NormalExit means the signal was handled and the program returned, not that it was killed
        // by SIGTERM.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    // systemd reads a unit's lines back in two ways: ExecStart= takes a quoted word
    // with C escapes, "%" specifiers and, in the arguments, "$" variables; the
    // program path itself is never expanded. WorkingDirectory= takes the rest of
    // the line as it is, trimmed, with "%" specifiers only.
    void uniteMetni_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("execStart");  // empty: refused
        QTest::addColumn<QString>("calismaKlasoru");
        QTest::newRow("blank and percent") << "/opt/dorvanta 2/100%/zelvora"
                                           << ":\"/opt/dorvanta 2/100%%/zelvora\""
                                           << "/opt/dorvanta 2/100%%";
        QTest::newRow("dollar") << "/opt/a$b/zelvora"
                                << ":\"/opt/a$b/zelvora\""
                                << "/opt/a$b";
        QTest::newRow("dollar brace") << "/srv/${HOME}$$/zelvora"
                                      << ":\"/srv/${HOME}$$/zelvora\""
                                      << "/srv/${HOME}$$";
        QTest::newRow("semicolon, Turkish") << "/opt/Şirket;Teklif/zelvora"
                                            << ":\"/opt/Şirket;Teklif/zelvora\""
                                            << "/opt/Şirket;Teklif";
        QTest::newRow("leading blank of a folder") << "/ x/zelvora"
                                                   << ":\"/ x/zelvora\""
                                                   << "/ x";
        QTest::newRow("double quote") << "/opt/a\"b/zelvora"
                                      << ""
                                      << "";
        QTest::newRow("single quote") << "/opt/a'b/zelvora"
                                      << ""
                                      << "";
        QTest::newRow("backslash") << "/opt/a\\b/zelvora"
                                   << ""
                                   << "";
        QTest::newRow("line break") << "/opt/a\nExecStartPre=/bin/x/zelvora"
                                    << ""
                                    << "";
        QTest::newRow("tab") << "/opt/a\tb/zelvora"
                             << ""
                             << "";
        QTest::newRow("folder ends in a blank") << "/opt/a /zelvora"
                                                << ""
                                                << "";
    }
    // Refused rows return early after checking for an empty text and an error that names systemd.
    void uniteMetni() {
        QFETCH(QString, program);
        QFETCH(QString, execStart);
        QFETCH(QString, calismaKlasoru);
        QString hata;
        const QString m = Zelvora::UniteMetni(program, &hata);
        if (execStart.isEmpty()) {
            QVERIFY2(m.isEmpty(), qPrintable(m));
            QVERIFY(hata.contains(QStringLiteral("systemd")));
            return;
        }
        QVERIFY(hata.isEmpty());
        // Compares whole lines, so a line with extra text around the expected one does not count.
        const QStringList satirlar = m.split(QLatin1Char('\n'));
        QVERIFY(satirlar.contains(QStringLiteral("Description=Dorvanta - Kur Güncelleme Hizmeti")));
        QVERIFY2(satirlar.contains(QStringLiteral("ExecStart=") + execStart), qPrintable(m));
        QVERIFY2(satirlar.contains(QStringLiteral("WorkingDirectory=") + calismaKlasoru),
                 qPrintable(m));
        QVERIFY(satirlar.contains(QStringLiteral("WantedBy=multi-user.target")));
        // A start that cannot run the program fails, so the install reports it.
        QVERIFY(satirlar.contains(QStringLiteral("Type=exec")));
    }

    // systemd's own reader finds the program at a path full of its special characters.
    void systemdOkur() {
        // The folder name mixes "$", "${HOME}", a blank, "%", ";" and a Turkish letter, all in one
        // path.
        const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        if (analyze.isEmpty()) QSKIP("systemd-analyze is not installed: the unit is not checked");
        QTemporaryDir d;
        const QString klasor = d.filePath(QStringLiteral("a$b ${HOME} 100%;Şirket"));
        QVERIFY(QDir().mkpath(klasor));
        const QString program = klasor + QStringLiteral("/zelvora");
        // `systemd-analyze verify` checks that the ExecStart program exists and can run, so a real
        // executable is copied there.
        QVERIFY(QFile::copy(QStringLiteral("/bin/true"), program));
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QFile f(d.filePath(QStringLiteral("zelvora.service")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Zelvora::UniteMetni(program).toUtf8());
        f.close();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(analyze, {QStringLiteral("verify"), f.fileName()});
        QVERIFY(p.waitForFinished(30000));
        const QString cikti = QString::fromUtf8(p.readAll());
        // Any output at all, warnings included, fails the test, not only a non-zero exit.
        QVERIFY2(cikti.trimmed().isEmpty(), qPrintable(cikti));
        QCOMPARE(p.exitCode(), 0);
    }

    // The install switches against a unit folder and a systemctl of the test's own.
    void kurKaldir() {
        // First the silent install: no stdout, a unit with the absolute program path,
        // daemon-reload/enable/start in that order, and four account lines passed to sysusers.
        // Then uninstall, a non-silent install, a "/"-style uninstall, and an unknown switch that
        // must fail.
        TSahteSystemctl sc;
        QVERIFY(sc.hazirla());
        const QString program = QStringLiteral(DORVANTA_BIN_DIR "/zelvora");

        QString out;
        QCOMPARE(sc.calistir({QStringLiteral("/install"), QStringLiteral("/silent")}, &out), 0);
        QVERIFY(out.isEmpty());
        const QString dosya = sc.unite() + QStringLiteral("/zelvora.service");
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString metin = QString::fromUtf8(f.readAll());
        QVERIFY(metin.contains(
            QStringLiteral("ExecStart=:\"%1\"").arg(QFileInfo(program).absoluteFilePath())));
        QVERIFY(metin.contains(QStringLiteral("Description=Dorvanta - Kur Güncelleme Hizmeti")));
        QCOMPARE(sc.satirlar(),
                 (QStringList{QStringLiteral("daemon-reload"), QStringLiteral("enable zelvora"),
                              QStringLiteral("start zelvora")}));
        {
            QFile su(sc.d.filePath(QStringLiteral("sysusers.log")));
            QVERIFY(su.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(su.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                     (QStringList{QStringLiteral("--inline"), QStringLiteral("g dorvanta -"),
                                  QStringLiteral("u zelvora - \"Dorvanta - Kur Güncelleme "
                                                 "Hizmeti\" /nonexistent"),
                                  QStringLiteral("m zelvora dorvanta")}));
        }
        // Set in this process too, so `Hizmet::KuruluMu` looks in the same unit folder as the
        // child.
        qputenv("DORVANTA_UNIT_DIR", sc.unite().toLocal8Bit());
        QVERIFY(Hizmet::KuruluMu(Zelvora::HizmetAdi()));

        // Removing the log leaves only the uninstall's own calls to compare.
        QFile::remove(sc.kayit());
        QCOMPARE(sc.calistir({QStringLiteral("--uninstall")}, &out), 0);
        QVERIFY(out.contains(QStringLiteral("kaldırıldı")));
        QVERIFY(!QFile::exists(dosya));
        // Only the first two calls are fixed; any later ones are not checked.
        QCOMPARE(sc.satirlar().mid(0, 2),
                 (QStringList{QStringLiteral("stop zelvora"), QStringLiteral("disable zelvora")}));
        QVERIFY(!Hizmet::KuruluMu(Zelvora::HizmetAdi()));

        QCOMPARE(sc.calistir({QStringLiteral("--install")}, &out), 0);
        QVERIFY(out.contains(QLatin1String("kuruldu")));
        QCOMPARE(sc.calistir({QStringLiteral("/uninstall"), QStringLiteral("/silent")}), 0);
        QVERIFY(sc.calistir({QStringLiteral("/frobnicate")}) != 0);
        qunsetenv("DORVANTA_UNIT_DIR");
    }

    // Any systemctl step of the install that fails is reported: a Turkish line with
    // systemctl's own words, a non-zero exit, never "kuruldu".
    void kurulumHatasi_data() {
        // Each row fails one verb. The calls stop at the failed one: failing "enable" gives
        // daemon-reload, then "enable zelvora", and never "start zelvora".
        QTest::addColumn<QString>("fiil");
        QTest::addColumn<QStringList>("cagrilar");  // what systemctl was asked, in order
        QTest::newRow("daemon-reload") << "daemon-reload" << QStringList{"daemon-reload"};
        QTest::newRow("enable") << "enable" << QStringList{"daemon-reload", "enable zelvora"};
        QTest::newRow("start") << "start"
                               << QStringList{"daemon-reload", "enable zelvora", "start zelvora"};
    }
    void kurulumHatasi() {
        QFETCH(QString, fiil);
        QFETCH(QStringList, cagrilar);
        TSahteSystemctl sc;
        QVERIFY(sc.hazirla());
        sc.boz(fiil);
        QString out, err;
        QVERIFY(sc.calistir({QStringLiteral("--install")}, &out, &err) != 0);
        QVERIFY2(!out.contains(QStringLiteral("kuruldu")), qPrintable(out));
        QVERIFY2(err.contains(QStringLiteral("Failed to %1 (test)").arg(fiil)), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("Hizmet")), qPrintable(err));
        QCOMPARE(sc.satirlar(), cagrilar);
    }

    // The unit runs the service as its own account in a sandbox that fits a client
    // of the database and the rate site.
    void uniteKorumasi_data() {
        // One row per line the unit must contain, named after the line itself; both
        // SystemCallFilter lines are required.
        QTest::addColumn<QString>("satir");
        for (const char* s :
             {"User=zelvora", "Group=dorvanta", "NoNewPrivileges=yes", "CapabilityBoundingSet=",
              "PrivateTmp=yes", "PrivateDevices=yes", "ProtectSystem=strict", "ProtectHome=yes",
              "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX", "RestrictSUIDSGID=yes",
              "SystemCallFilter=@system-service", "SystemCallFilter=~@privileged @resources"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void uniteKorumasi() {
        QFETCH(QString, satir);
        // The path need not exist; only the text is checked.
        const QStringList satirlar =
            Zelvora::UniteMetni(QStringLiteral("/usr/lib/dorvanta/zelvora"))
                .split(QLatin1Char('\n'));
        QVERIFY2(satirlar.contains(satir), qPrintable(satirlar.join(QLatin1Char('\n'))));
    }

    // systemd's own tool makes the account from those lines, in a scratch root: a
    // system account without a login, a member of the group that reads the secrets.
    void hesapSatirlari() {
        // An empty passwd and group in a scratch root mean sysusers writes only the lines it is
        // given. In passwd, fields 2, 5 and 6 are uid, home and shell. In group, the fourth field
        // lists the members.
        const QString sysusers = QStandardPaths::findExecutable(QStringLiteral("systemd-sysusers"));
        if (sysusers.isEmpty()) QSKIP("systemd-sysusers is not installed (package systemd)");
        QTemporaryDir kok;
        QVERIFY(QDir(kok.path()).mkpath(QStringLiteral("etc")));
        // Opening for writing creates each file empty; it closes when the loop body ends.
        for (const char* f : {"etc/passwd", "etc/group"}) {
            QFile d(kok.filePath(QLatin1String(f)));
            QVERIFY(d.open(QIODevice::WriteOnly));
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(sysusers,
                QStringList{QStringLiteral("--root=") + kok.path(), QStringLiteral("--inline")} +
                    Zelvora::HesapSatirlari());
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
        auto satirlar = [&](const char* f) {
            QFile d(kok.filePath(QLatin1String(f)));
            return d.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(d.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                       : QStringList();
        };
        const QStringList passwd = satirlar("etc/passwd");
        QCOMPARE(passwd.size(), 1);
        const QStringList k = passwd[0].split(QLatin1Char(':'));
        QCOMPARE(k.value(0), QStringLiteral("zelvora"));
        // A system account: uid above 0 and below 1000.
        QVERIFY2(k.value(2).toInt() > 0 && k.value(2).toInt() < 1000, qPrintable(passwd[0]));
        QCOMPARE(k.value(5), QStringLiteral("/nonexistent"));
        QVERIFY(k.value(6).endsWith(QStringLiteral("nologin")));
        bool uye = false;
        // The last "dorvanta:" line decides; with only these lines there is one.
        for (const QString& g : satirlar("etc/group"))
            if (g.startsWith(QStringLiteral("dorvanta:")))
                uye = g.section(QLatin1Char(':'), 3)
                          .split(QLatin1Char(','))
                          .contains(QStringLiteral("zelvora"));
        QVERIFY2(uye, qPrintable(satirlar("etc/group").join(QLatin1Char('\n'))));
    }

    // --install refuses a program or settings that others than root could change; the
    // check walks the folders above them too. Needs root to hand files to others.
    void kurulumDenetimi_data() {
        // A group-writable folder row passes only because the test hands it to root:root. A sticky
        // 1777 folder passes. Each "nobody's" row hands that path to another owner, and a refusal
        // must name exactly that path.
        QTest::addColumn<QString>("yol");  // relative to the scratch folder; empty: none
        QTest::addColumn<int>("kip");
        QTest::addColumn<bool>("baskasinin");  // owned by nobody
        QTest::addColumn<QString>("bulunan");  // the path the refusal names; empty: accepted
        QTest::newRow("all root's") << "" << 0 << false << "";
        QTest::newRow("program folder 0777") << "prog" << 0777 << false << "prog";
        QTest::newRow("program folder sticky 1777") << "prog" << 01777 << false << "";
        QTest::newRow("folder above group-writable") << "." << 0775 << false << "";
        QTest::newRow("program nobody's") << "prog/zelvora" << 0755 << true << "prog/zelvora";
        QTest::newRow("program 0757") << "prog/zelvora" << 0757 << false << "prog/zelvora";
        QTest::newRow("settings folder nobody's") << "etc" << 0755 << true << "etc";
        QTest::newRow("Dorvanta.ini 0666")
            << "etc/Dorvanta.ini" << 0666 << false << "etc/Dorvanta.ini";
        QTest::newRow("Dorvanta.gizli nobody's")
            << "etc/Dorvanta.gizli" << 0600 << true << "etc/Dorvanta.gizli";
        QTest::newRow("Dorvanta.gizli root:dorvanta 0640")
            << "etc/Dorvanta.gizli" << 0640 << false << "";
    }
    // Builds a tree with only root-only modes: prog/zelvora (a copy of /bin/true) and the two
    // settings files under etc. It then changes the one path of the row and checks what
    // `KurulumDenetimi` reports.
    void kurulumDenetimi() {
        QFETCH(QString, yol);
        QFETCH(int, kip);
        QFETCH(bool, baskasinin);
        QFETCH(QString, bulunan);
        if (::geteuid() != 0) QSKIP("needs root: the check is about files of root and of others");
        QTemporaryDir d;
        const QString kok = d.path();
        QVERIFY(QDir(kok).mkpath(QStringLiteral("prog")) &&
                QDir(kok).mkpath(QStringLiteral("etc")));
        const QString program = kok + QStringLiteral("/prog/zelvora");
        QVERIFY(QFile::copy(QStringLiteral("/bin/true"), program));
        for (const QString& dosya :
             {QStringLiteral("etc/Dorvanta.ini"), QStringLiteral("etc/Dorvanta.gizli")}) {
            QFile f(kok + QLatin1Char('/') + dosya);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Paths are relative to the scratch folder; "." is that folder itself. Returns whether
        // chmod succeeded.
        auto kipVer = [&](const QString& g, int k) {
            return ::chmod(QFile::encodeName(kok + QLatin1Char('/') + g).constData(), mode_t(k)) ==
                   0;
        };
        // The baseline that the "all root's" row expects to pass: folders and program 0755,
        // Dorvanta.ini 0644, Dorvanta.gizli 0600.
        QVERIFY(kipVer(QStringLiteral("."), 0755) && kipVer(QStringLiteral("prog"), 0755) &&
                kipVer(QStringLiteral("etc"), 0755) &&
                kipVer(QStringLiteral("prog/zelvora"), 0755) &&
                kipVer(QStringLiteral("etc/Dorvanta.ini"), 0644) &&
                kipVer(QStringLiteral("etc/Dorvanta.gizli"), 0600));
        if (!yol.isEmpty()) {
            QVERIFY(kipVer(yol, kip));
            const QByteArray tam = QFile::encodeName(kok + QLatin1Char('/') + yol);
            // 65534:65534 makes the path belong to an account other than root.
            if (baskasinin) QVERIFY(::chown(tam.constData(), 65534, 65534) == 0);
            // A group-writable folder of root's own group is root's alone.
            else if (kip & 020)
                QVERIFY(::chown(tam.constData(), 0, 0) == 0);
        }
        // An empty reason means the install would go ahead.
        const QString neden =
            Zelvora::KurulumDenetimi(program, kok + QStringLiteral("/etc/Dorvanta.ini"));
        if (bulunan.isEmpty()) {
            QVERIFY2(neden.isEmpty(), qPrintable(neden));
            return;
        }
        // E.g. row "program 0757" must start with "Hizmet kurulmadı: <scratch>/prog/zelvora root
        // dışında" and tell the user to run chmod go-w.
        QVERIFY2(neden.startsWith(QStringLiteral("Hizmet kurulmadı: ") + kok + QLatin1Char('/') +
                                  bulunan + QStringLiteral(" root dışında")),
                 qPrintable(neden));
        QVERIFY(neden.contains(QStringLiteral("chmod go-w")));
    }

    // The install switch itself stops before it writes anything or asks systemd.
    void kurulumReddi() {
        // The settings folder is made writable by everyone; DORVANTA_AYAR_KLASORU points the
        // program at it. The install must fail naming that folder, leaving no unit file, no
        // systemctl call and no sysusers log.
        if (::geteuid() != 0) QSKIP("needs root: the program folder of the build must be root's");
        TSahteSystemctl sc;
        QVERIFY(sc.hazirla());
        QTemporaryDir ayar;
        // Qt's permission flags are hex digits, so 0x7777 sets read, write and execute for every
        // class of user.
        QVERIFY(QFile::setPermissions(ayar.path(), QFileDevice::Permissions(0x7777)));
        sc.env.insert(QStringLiteral("DORVANTA_AYAR_KLASORU"), ayar.path());
        QString out, err;
        QVERIFY(sc.calistir({QStringLiteral("--install")}, &out, &err) != 0);
        QVERIFY2(err.startsWith(QStringLiteral("Hizmet kurulmadı: ") + ayar.path()),
                 qPrintable(err));
        QVERIFY(!QFile::exists(sc.unite() + QStringLiteral("/zelvora.service")));
        QVERIFY(sc.satirlar().isEmpty());
        QVERIFY(!QFile::exists(sc.d.filePath(QStringLiteral("sysusers.log"))));
    }
};

// A QCoreApplication without a GUI; its event loop runs the timers, the QTRY waits and the HTTP
// server.
QTEST_GUILESS_MAIN(TstZelvora)
#include "tst_zelvora.moc"
