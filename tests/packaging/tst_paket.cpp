/*
 * Builds the Debian package once with CPack from the build tree, then unpacks its file tree and
 * its control area into one temporary directory. It also parses the dpkg-deb listing into a table
 * keyed by path. The later tests read that shared state: the table for paths, modes, owners and
 * link targets, dosya for file contents under the unpacked root, and kontrol for control-area
 * files. postinst runs the packaged maintainer script against logging stub tools put first on PATH
 * and compares the recorded calls in order. Checks that need systemd-analyze,
 * desktop-file-validate or lintian skip or stop early when the tool is absent.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include "core/yollar.h"
#include "service/zelvora.h"

namespace {
// One line of the package listing, stored in liste under its absolute path.
struct TGirdi {
    QString kip;  // as dpkg-deb lists it: "-rwxr-xr-x", "lrwxrwxrwx", "drwxr-xr-x"
    // Owner and group as dpkg-deb prints them, "user/group", e.g. "root/root".
    QString sahip;
    QString hedef;  // of a link
};

// Runs a program and waits; its standard output, or a null string when it failed.
QString calistir(const QString& program, const QStringList& argumanlar, QString* hata = nullptr,
                 const QString& klasor = {}) {
    // A fresh process for each call, so no state carries between runs.
    QProcess p;
    if (!klasor.isEmpty()) p.setWorkingDirectory(klasor);
    p.start(program, argumanlar);
    // Waits at most 10 s for the start and 5 minutes for the finish; a timeout counts as a failure
    // and yields a null string, so callers test isNull, not isEmpty.
    if (!p.waitForStarted(10000) || !p.waitForFinished(300000)) {
        if (hata) *hata = program + QStringLiteral(" did not run");
        return {};
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Standard error is handed back even on success, so a caller can look for warnings from a
    // program that exited with 0.
    if (hata) *hata = err;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // On a crash or a non-zero exit the message carries both streams, because some tools
        // report their errors on standard output.
        if (hata) *hata = program + QStringLiteral(": ") + err + out;
        return {};
    }
    // A successful run with no output still gives an empty but non-null string, which keeps it
    // apart from a failure.
    return out.isNull() ? QStringLiteral("") : out;
}
}  // namespace

// The Debian package: built by CPack from this build tree, unpacked into a scratch
// root, its layout, modes and scripts checked, and lintian finds no error.
class TstPaket : public QObject {
    Q_OBJECT
    QTemporaryDir d;
    // Full path of the single .deb that initTestCase finds in the scratch "paket" folder.
    QString paket;
    // Root of the unpacked file tree; a package path such as "/usr/bin/x" is appended to it as it
    // stands.
    QString kok;
    // Package listing keyed by absolute path with no trailing slash, e.g. "./usr/share/doc/"
    // becomes "/usr/share/doc".
    QHash<QString, TGirdi> liste;

    // Reads a packaged file from the unpacked root; a file that cannot be opened gives a null
    // string, so the later contains or compare checks fail on it.
    QString dosya(const QString& yol) {
        QFile f(kok + yol);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Same as dosya, but for the control area that dpkg-deb -e wrote: control, conffiles and the
    // maintainer scripts.
    QString kontrol(const QString& ad) {
        QFile f(d.filePath(QStringLiteral("control/")) + ad);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

  private slots:
    // Runs once before all tests, so a failure here stops the whole class, and every test works on
    // the one package built here.
    void initTestCase() {
        QVERIFY(d.isValid());
        QString hata;
        // The cpack program and the build directory come from preprocessor macros as string
        // literals.
        const QString cpack = QStringLiteral(DORVANTA_CPACK);
        // cpack runs with the build tree as its working directory and writes its output into the
        // scratch "paket" folder.
        QVERIFY2(!calistir(cpack,
                           {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                            QStringLiteral(DORVANTA_BUILD_DIR "/CPackConfig.cmake"),
                            QStringLiteral("-B"), d.filePath(QStringLiteral("paket"))},
                           &hata, QStringLiteral(DORVANTA_BUILD_DIR))
                      .isNull(),
                 qPrintable(hata));
        const QStringList debler =
            QDir(d.filePath(QStringLiteral("paket"))).entryList({QStringLiteral("*.deb")});
        // Exactly one .deb is expected; with none or several, the choice of paket would be wrong,
        // so the test stops here.
        QCOMPARE(debler.size(), 1);
        paket = d.filePath(QStringLiteral("paket/")) + debler[0];
        kok = d.filePath(QStringLiteral("kok"));
        // -x extracts the file tree into kok.
        QVERIFY2(!calistir(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), paket, kok}, &hata)
                      .isNull(),
                 qPrintable(hata));
        // -e extracts the control area into the "control" folder that kontrol and the postinst
        // test read.
        QVERIFY2(
            !calistir(QStringLiteral("dpkg-deb"),
                      {QStringLiteral("-e"), paket, d.filePath(QStringLiteral("control"))}, &hata)
                 .isNull(),
            qPrintable(hata));
        // "-rwxr-xr-x root/root 123 2026-01-01 10:00 ./usr/bin/x -> y"
        const QString cikti = calistir(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), paket});
        // Group 1 is the mode and group 2 is the owner; the size, date and time are skipped. Group
        // 3 is the path after the leading dot, with a trailing slash dropped by the lazy match and
        // the optional "/". Group 4 is the optional link target.
        static const QRegularExpression satir(
            QStringLiteral(R"(^(\S+)\s+(\S+)\s+\d+\s+\S+\s+\S+\s+\.(/\S*?)/?(?: -> (\S+))?$)"));
        for (const QString& s : cikti.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto m = satir.match(s);
            // Any line that does not fit the pattern fails the setup and prints that line.
            QVERIFY2(m.hasMatch(), qPrintable(s));
            // An empty path capture is stored as "/".
            liste.insert(m.captured(3).isEmpty() ? QStringLiteral("/") : m.captured(3),
                         {m.captured(1), m.captured(2), m.captured(4)});
        }
    }

    // What an administrator finds where, with which mode; everything is root's.
    void yerlesim_data() {
        // One row per packaged path: its absolute path, its expected mode and its link target,
        // which is empty for anything but a link.
        QTest::addColumn<QString>("yol");
        QTest::addColumn<QString>("kip");
        QTest::addColumn<QString>("hedef");  // a link's target
        // The program and settings folders come from Yollar, so these rows follow whatever folders
        // the code itself uses.
        const QString p = Yollar::SistemProgramKlasoru();
        const QString a = Yollar::SistemAyarKlasoru();
        // Directories are checked like files: mode "drwxr-xr-x" and no target.
        QTest::newRow("program folder") << p << "drwxr-xr-x"
                                        << "";
        QTest::newRow("desktop program") << p + "/Dorvanta"
                                         << "-rwxr-xr-x"
                                         << "";
        QTest::newRow("service") << p + "/zelvora"
                                 << "-rwxr-xr-x"
                                 << "";
        QTest::newRow("command line") << p + "/dorvanta-cli"
                                      << "-rwxr-xr-x"
                                      << "";
        // Links always list as "lrwxrwxrwx"; the target column checks where they point. These
        // relative targets resolve from /usr/bin to /usr/lib/dorvanta and are not derived from p.
        QTest::newRow("dorvanta link") << "/usr/bin/dorvanta"
                                       << "lrwxrwxrwx"
                                       << "../lib/dorvanta/Dorvanta";
        QTest::newRow("dorvanta-cli link") << "/usr/bin/dorvanta-cli"
                                           << "lrwxrwxrwx"
                                           << "../lib/dorvanta/dorvanta-cli";
        QTest::newRow("settings folder") << a << "drwxr-xr-x"
                                         << "";
        QTest::newRow("shared settings") << a + "/Dorvanta.ini"
                                         << "-rw-r--r--"
                                         << "";
        QTest::newRow("unit") << "/lib/systemd/system/zelvora.service"
                              << "-rw-r--r--"
                              << "";
        QTest::newRow("backup service") << "/lib/systemd/system/dorvanta-backup.service"
                                        << "-rw-r--r--"
                                        << "";
        QTest::newRow("backup timer") << "/lib/systemd/system/dorvanta-backup.timer"
                                      << "-rw-r--r--"
                                      << "";
        QTest::newRow("desktop entry") << "/usr/share/applications/dorvanta.desktop"
                                       << "-rw-r--r--"
                                       << "";
        QTest::newRow("icon") << "/usr/share/icons/hicolor/scalable/apps/dorvanta.svg"
                              << "-rw-r--r--"
                              << "";
        // Man pages are expected gzipped, in section 1 for the commands and section 8 for the
        // service.
        QTest::newRow("man dorvanta") << "/usr/share/man/man1/dorvanta.1.gz"
                                      << "-rw-r--r--"
                                      << "";
        QTest::newRow("man dorvanta-cli") << "/usr/share/man/man1/dorvanta-cli.1.gz"
                                          << "-rw-r--r--"
                                          << "";
        QTest::newRow("man zelvora") << "/usr/share/man/man8/zelvora.8.gz"
                                     << "-rw-r--r--"
                                     << "";
        QTest::newRow("copyright") << "/usr/share/doc/dorvanta/copyright"
                                   << "-rw-r--r--"
                                   << "";
        QTest::newRow("changelog") << "/usr/share/doc/dorvanta/changelog.gz"
                                   << "-rw-r--r--"
                                   << "";
    }
    // Runs once per row of yerlesim_data against the listing parsed in initTestCase.
    void yerlesim() {
        QFETCH(QString, yol);
        QFETCH(QString, kip);
        QFETCH(QString, hedef);
        // When the path is missing, the failure message lists every packaged path.
        QVERIFY2(liste.contains(yol), qPrintable(QStringList(liste.keys()).join(QLatin1Char(' '))));
        const TGirdi g = liste.value(yol);
        QCOMPARE(g.kip, kip);
        // The owner is checked on every row, links included.
        QCOMPARE(g.sahip, QStringLiteral("root/root"));
        QCOMPARE(g.hedef, hedef);
        // A link leads to the program inside the same root.
        if (!hedef.isEmpty()) QVERIFY(QFileInfo(kok + yol).isExecutable());
    }

    // Nothing in the package may be changed by others than root, and no secret is in it:
    // the protected file is made on the machine by the package's script.
    void yalnizRootYazar() {
        for (auto it = liste.cbegin(); it != liste.cend(); ++it) {
            // A link's mode is always rwxrwxrwx, so links are left out of the write-bit check.
            if (it->kip.startsWith(QLatin1Char('l'))) continue;
            // In a mode such as "-rwxr-xr-x", index 5 is the group write bit and index 8 the
            // others' write bit; the owner's write bit at index 2 is allowed.
            QVERIFY2(it->kip[5] != QLatin1Char('w') && it->kip[8] != QLatin1Char('w'),
                     qPrintable(it.key() + QLatin1Char(' ') + it->kip));
            QCOMPARE(it->sahip, QStringLiteral("root/root"));
        }
        // The protected file must not be shipped; postinst creates it on a first install, as the
        // postinst test checks.
        QVERIFY(!liste.contains(Yollar::SistemAyarKlasoru() + QStringLiteral("/Dorvanta.gizli")));
    }

    // The shared settings survive an upgrade as the administrator left them.
    void ayarlarKorunur() {
        // conffiles must hold exactly one line, the shared settings file. dpkg then keeps an
        // administrator's edits to that file on upgrade, and to no other file.
        QCOMPARE(kontrol(QStringLiteral("conffiles")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 QStringList{Yollar::SistemAyarKlasoru() + QStringLiteral("/Dorvanta.ini")});
        const QString ini = dosya(Yollar::SistemAyarKlasoru() + QStringLiteral("/Dorvanta.ini"));
        // The shipped settings must contain the DATABASE section header on a line of its own.
        QVERIFY(ini.contains(QStringLiteral("[DATABASE]\n")));
    }

    // The package's scripts can run; the package's unit is the one --install writes.
    void hizmet() {
        // Each of the three maintainer scripts needs its execute bit, or dpkg cannot run it.
        for (const char* betik : {"postinst", "prerm", "postrm"})
            QVERIFY(QFileInfo(d.filePath(QStringLiteral("control/")) + QLatin1String(betik))
                        .isExecutable());
        // The packaged unit must match, character for character, the text Zelvora::UniteMetni
        // produces for the installed service path.
        QCOMPARE(dosya(QStringLiteral("/lib/systemd/system/zelvora.service")),
                 Zelvora::UniteMetni(Yollar::SistemProgramKlasoru() + QStringLiteral("/zelvora")));
    }

    // The package's scripts against stand-ins for the system's tools (each logs its
    // call), in the unpacked root: a first install makes the group, the service's
    // account and the empty protected file; an upgrade leaves what is there alone.
    void postinst_data() {
        QTest::addColumn<bool>("kurulu");  // an earlier version is installed
        QTest::addColumn<QStringList>("cagrilar");
        // The trailing space makes each expected call read "deb-systemd-helper <args>", the way
        // the stub logs it.
        const QString helper = QStringLiteral("deb-systemd-helper ");
        // Both rows expect the same systemd calls. Since the stub answers 1 to was-enabled, the
        // expected list goes on to update-state and holds no enable or start.
        const QStringList sistemd{helper + "unmask zelvora.service",
                                  helper + "--quiet was-enabled zelvora.service",
                                  helper + "update-state zelvora.service",
                                  helper + "unmask dorvanta-backup.timer",
                                  helper + "--quiet was-enabled dorvanta-backup.timer",
                                  helper + "update-state dorvanta-backup.timer"};
        // First install: both getent lookups exit 2, so the script creates the group, then the
        // account, then the empty protected file under DPKG_ROOT, in that order.
        QTest::newRow("first install")
            << false
            << QStringList{QStringLiteral("getent group dorvanta"),
                           QStringLiteral("addgroup --system --quiet dorvanta"),
                           QStringLiteral("getent passwd zelvora"),
                           QStringLiteral("adduser --system --quiet --ingroup dorvanta "
                                          "--no-create-home --home /nonexistent --gecos Dorvanta - "
                                          "Kur Guncelleme Hizmeti zelvora"),
                           QStringLiteral("install -m 0640 -o root -g dorvanta /dev/null ") + kok +
                               QStringLiteral("/etc/dorvanta/Dorvanta.gizli")} +
                   sistemd;
        // Upgrade: both lookups succeed and the protected file already exists, so only the two
        // lookups and the systemd calls are expected.
        QTest::newRow("upgrade") << true
                                 << QStringList{QStringLiteral("getent group dorvanta"),
                                                QStringLiteral("getent passwd zelvora")} +
                                        sistemd;
    }
    void postinst() {
        QFETCH(bool, kurulu);
        QFETCH(QStringList, cagrilar);
        // Folder for the stub tools and the call log; it is removed when the test ends.
        QTemporaryDir araclar;
        // Log file that every stub appends to, one line per call.
        const QString kayit = araclar.filePath(QStringLiteral("kayit"));
        // Every tool the script may call gets a stub; the stubs sit ahead of /usr/bin on PATH, so
        // each call lands in the log.
        for (const char* arac : {"getent", "addgroup", "adduser", "install", "deb-systemd-helper",
                                 "deb-systemd-invoke", "systemctl"}) {
            QFile f(araclar.filePath(QLatin1String(arac)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // getent answers whether the account exists; was-enabled says "not enabled".
            const bool var = kurulu && qstrcmp(arac, "getent") == 0;
            // Each stub appends "<name> <args>" to the log and exits with 0, except for getent: it
            // exits 2 (not found) on a first install and 0 on an upgrade.
            f.write(QStringLiteral("#!/bin/sh\necho \"%1 $*\" >> '%2'\n"
                                   "case \"$*\" in *was-enabled*) exit 1;; esac\nexit %3\n")
                        .arg(QLatin1String(arac), kayit,
                             QLatin1String(var || qstrcmp(arac, "getent") != 0 ? "0" : "2"))
                        .toUtf8());
            f.close();
            // Owner read and execute only; without the execute bit the shell could not run the
            // stub.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        const QString gizli = kok + QStringLiteral("/etc/dorvanta/Dorvanta.gizli");
        // Removes what an earlier row left behind, so a first install starts without the protected
        // file.
        QFile::remove(gizli);
        // For an upgrade the protected file exists beforehand, and the expected calls show that
        // the script does not create it again.
        if (kurulu) {
            QFile f(gizli);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The stubs come first; /usr/bin and /bin still give the script its ordinary shell tools.
        env.insert(QStringLiteral("PATH"), araclar.path() + QStringLiteral(":/usr/bin:/bin"));
        // DPKG_ROOT points the script's paths at the unpacked root, which is why the expected
        // install call has kok in front of its target.
        env.insert(QStringLiteral("DPKG_ROOT"), kok);
        p.setProcessEnvironment(env);
        // Merged channels, so a failure message shows everything the script printed.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // Runs the script as dpkg would for "configure", with the old version as the second
        // argument; on a first install that argument is an empty string.
        p.start(d.filePath(QStringLiteral("control/postinst")),
                {QStringLiteral("configure"), kurulu ? QStringLiteral("1.0.0.1") : QString()});
        // The script gets 30 s to finish.
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
        QFile f(kayit);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The comparison covers the exact order and count of the calls, not just their presence.
        QCOMPARE(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 cagrilar);
        // Removes the protected file again so it does not stay in the unpacked root.
        QFile::remove(gizli);
    }

    // The daily backup: a timer that makes up a missed night, with a random delay,
    // that nothing enables; both units pass systemd's own check.
    void yedekZamanlayicisi() {
        const QString birimler = QStringLiteral("/lib/systemd/system/");
        const QStringList zamanlayici =
            dosya(birimler + QStringLiteral("dorvanta-backup.timer")).split(QLatin1Char('\n'));
        // Persistent=true makes the timer run a missed night at the next boot.
        QVERIFY(zamanlayici.contains(QStringLiteral("Persistent=true")));
        // Exactly one RandomizedDelaySec line with a numeric value.
        QVERIFY(zamanlayici.filter(QRegularExpression(QStringLiteral("^RandomizedDelaySec=\\d+")))
                    .size() == 1);
        QVERIFY(zamanlayici.contains(QStringLiteral("WantedBy=timers.target")));
        const QStringList hizmet =
            dosya(birimler + QStringLiteral("dorvanta-backup.service")).split(QLatin1Char('\n'));
        // The backup runs the installed command-line program at its derived path with "db backup
        // --scheduled".
        QVERIFY(hizmet.contains(QStringLiteral("ExecStart=") + Yollar::SistemProgramKlasoru() +
                                QStringLiteral("/dorvanta-cli db backup --scheduled")));
        // Not enabled: no link into a target's wants, the first install only records
        // the state (postinst above), and the service alone has nothing to enable.
        for (auto it = liste.cbegin(); it != liste.cend(); ++it)
            QVERIFY2(!it.key().contains(QLatin1String(".wants/")), qPrintable(it.key()));
        QVERIFY(!hizmet.contains(QStringLiteral("[Install]")));

        // The unit check is optional, because systemd-analyze may be missing from the build
        // machine.
        const QString analiz = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        if (analiz.isEmpty())
            QSKIP("systemd-analyze is not installed: the units were not verified");
        // The check looks at the unit's program and at the targets it joins: the
        // unpacked root gets the system's units beside the package's own.
        const QString hedef = kok + birimler;
        // The host's own unit files, so that verify can resolve the targets the backup units name.
        const QFileInfoList sistemin =
            QDir(birimler).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
        QStringList eklenen;
        for (const QFileInfo& fi : sistemin) {
            const QString yol = hedef + fi.fileName();
            // A file the package ships is never overwritten by the host's copy.
            if (QFileInfo::exists(yol)) continue;
            // canonicalFilePath follows links, so each copy is a real file even where the host's
            // entry is a link.
            QVERIFY(QFile::copy(fi.canonicalFilePath(), yol));
            // Remembered so that only the copied files are removed afterwards.
            eklenen << yol;
        }
        QString hata;
        // --root makes verify read the units from the unpacked root, and it checks only the two
        // backup units; --man=no turns off the check of man page references.
        const QString cikti = calistir(
            analiz,
            {QStringLiteral("verify"), QStringLiteral("--man=no"), QStringLiteral("--root=") + kok,
             birimler + QStringLiteral("dorvanta-backup.service"),
             birimler + QStringLiteral("dorvanta-backup.timer")},
            &hata);
        // Cleanup comes before the assertions, because a failing QVERIFY returns at once and would
        // leave the copies in kok.
        for (const QString& yol : eklenen) QFile::remove(yol);
        // A null output means verify failed or did not run; hata then holds both of its streams.
        QVERIFY2(!cikti.isNull(), qPrintable(hata));
        // verify can exit with 0 yet print warnings, so any error output naming a backup unit
        // fails the test, while messages about the copied host units are ignored.
        QVERIFY2(!hata.contains(QLatin1String("dorvanta-backup")), qPrintable(hata));
    }

    // The desktop entry is in the office menu and starts the program through its link.
    void masaustuGirdisi() {
        const QStringList satirlar =
            dosya(QStringLiteral("/usr/share/applications/dorvanta.desktop"))
                .split(QLatin1Char('\n'));
        // Exec holds the bare name, which the shell finds on PATH through the /usr/bin link.
        QVERIFY(satirlar.contains(QStringLiteral("Exec=dorvanta")));
        QVERIFY(satirlar.contains(QStringLiteral("Icon=dorvanta")));
        // The categories line must match exactly, trailing semicolon included.
        QVERIFY(satirlar.contains(QStringLiteral("Categories=Office;Finance;")));
        const QString dogrula =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        // A plain return rather than a skip, so the line checks above still count as a pass.
        if (dogrula.isEmpty()) return;  // lintian checks the entry too
        QString hata;
        // desktop-file-validate gets the unpacked file; any non-zero exit fails the test with its
        // output.
        QVERIFY2(
            !calistir(dogrula, {kok + QStringLiteral("/usr/share/applications/dorvanta.desktop")},
                      &hata)
                 .isNull(),
            qPrintable(hata));
    }

    // The libraries that the programs load, Qt's Firebird driver and its Turkish texts
    // come from Debian's packages.
    void bagimliliklar_data() {
        QTest::addColumn<QString>("paketAdi");
        // Each name becomes a data row, so a missing dependency is reported under its own name.
        for (const char* p :
             {"libqt6core6", "libqt6widgets6", "libqt6sql6-ibase", "libfbclient2", "libsodium23",
              "libxlsxwriter4", "qt6-translations-l10n", "qt6-qpa-plugins", "adduser",
              "firebird3.0-utils", "firebird3.0-server-core"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void bagimliliklar() {
        QFETCH(QString, paketAdi);
        // The multiline option lets ^ and $ match the Depends line inside the whole control file.
        static const QRegularExpression depends(QStringLiteral("^Depends: (.*)$"),
                                                QRegularExpression::MultilineOption);
        const auto m = depends.match(kontrol(QStringLiteral("control")));
        QVERIFY(m.hasMatch());
        QStringList adlar;
        // Keeps the first word of each entry: "libfoo (>= 1.2)" gives "libfoo", and for an
        // alternative "a | b" only "a" is kept.
        for (const QString& b : m.captured(1).split(QLatin1Char(',')))
            adlar << b.trimmed().section(QLatin1Char(' '), 0, 0);
        // On failure the whole Depends value is printed.
        QVERIFY2(adlar.contains(paketAdi), qPrintable(m.captured(1)));
    }

    // Runs lintian over the built .deb and fails on its errors; warnings and notes pass.
    void lintian() {
        const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
        if (lintian.isEmpty()) QSKIP("lintian is not installed (scripts/setup installs it)");
        QProcess p;
        // Merged channels, so the failure message shows all of lintian's output.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(lintian, {paket});
        // lintian gets up to 5 minutes.
        QVERIFY(p.waitForFinished(300000));
        const QString cikti = QString::fromUtf8(p.readAll());
        QStringList hatalar;
        // Only lines beginning with "E: " count as errors.
        for (const QString& s : cikti.split(QLatin1Char('\n')))
            if (s.startsWith(QLatin1String("E: "))) hatalar << s;
        QVERIFY2(hatalar.isEmpty(), qPrintable(cikti));
        // A non-zero exit also fails the test, even when no "E: " line was found.
        QVERIFY2(p.exitCode() == 0, qPrintable(cikti));
    }
};

// Needs no GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TstPaket)
#include "tst_paket.moc"
