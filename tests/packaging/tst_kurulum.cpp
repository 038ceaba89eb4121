/*
 * Tests where an installation keeps its shared, installation and protected settings files, and
 * what a user who cannot write them still gets. The settings-folder rule runs over scratch
 * folders, and protected-file permissions are checked after root rewrites them. The last tests
 * copy this test binary into a scratch installation and run it as uid/gid 65534 through setpriv.
 * There, main sees kIsci set and runs isci instead of the tests, and isci reports back as
 * "key=value" lines on standard output that the parent parses. Tests that need root skip
 * themselves otherwise.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include "access/ui/formlogin.h"
#include "core/ayardosyasi.h"
#include "core/dm1.h"
#include "core/korunanayarlar.h"
#include "core/yollar.h"
#include "widgets/mesaj.h"
#include "workspace/formana.h"

// Where an installation keeps its settings, and what a user who may not write them
// can still do. The last case signs in as another user (nobody) in a root-owned
// installation: this program copied there plays the desktop program.

namespace {
// Its presence makes main run isci instead of the tests. Its value picks the role: "gizli" only
// reads the protected file, "ilk" fills in the login form, and any other value ("ikinci") signs in
// with what the form offers.
const char* kIsci = "DORVANTA_KURULUM_ISCI";

// The desktop program's road as the other user: the login window (first start: a new
// local database), the main window, closing it. What the windows showed and how the
// sign-in ended goes to standard output as "key=value" lines.
int isci() {
    // Both the read error and the password are printed, and the return is 0 either way, so the
    // parent judges readability only from the output.
    if (qEnvironmentVariable(kIsci) == QLatin1String("gizli")) {
        Tdm1 dm;
        QTextStream(stdout) << "okumaHatasi=" << dm.ayarlar().korunan().OkumaHatasi() << '\n'
                            << "parola=" << dm.ayarlar().korunan().VeritabaniParolasi() << '\n';
        return 0;
    }
    TTestMesajlari mesajlar;
    const bool ilk = qEnvironmentVariable(kIsci) == QLatin1String("ilk");
    // The first start answers two questions (create the new local database, then close); later
    // starts only meet the closing question.
    mesajlar.cevaplar = ilk ? QList<bool>{true, true} : QList<bool>{true};  // create; close
    Tdm1 dm;
    QTextStream out(stdout);
    bool girdi = false;
    {
        TformLogin f;
        // Printed before any edit, so the second run shows what saved settings offered, not what
        // it typed.
        out << "sunucu=" << f.edSunucuAdi->text() << '\n'
            << "veritabani=" << f.edVeritabani->text() << '\n'
            << "yerel=" << (f.checkYerel->isChecked() ? 1 : 0) << '\n'
            << "kullanici=" << f.edKullaniciAdi->text() << '\n';
        // Only the first run types values; later runs must get them back from wherever the first
        // run saved them.
        if (ilk) {
            f.checkYerel->setChecked(true);
            f.edSunucuAdi->setText(QStringLiteral("dbhost-kullanici"));
            f.edVeritabani->setText(qEnvironmentVariable("DORVANTA_KURULUM_VT"));
            f.edKullaniciAdi->setText(QStringLiteral("admin"));
        }
        // Both runs use the administrator's first password from the protected file ("ilk-7291",
        // written by the parent).
        f.edKullaniciParola->setText(dm.ayarlar().korunan().YoneticiIlkParolasi());
        f.buTamam->click();
        // The result is read right after the click, so the sign-in must already have ended inside
        // the click.
        girdi = f.result() == QDialog::Accepted;
        // Newlines become spaces so the message stays one line; the parent splits its output on
        // '\n'.
        out << "giris=" << (girdi ? 1 : 0) << '\n'
            << "mesaj=" << f.Mesaj().replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    }
    if (girdi) {
        TformAna ana;
        ana.show();
        QCoreApplication::processEvents();
        // close() returns whether the window agreed to close; the parent expects 1.
        out << "kapandi=" << (ana.close() ? 1 : 0) << '\n';
    }
    // Joined with '|' on one line; an empty value means no error message was shown.
    out << "hatalar=" << mesajlar.hatalar.join(QLatin1Char('|')) << '\n';
    // A nonzero exit makes the parent's run fail.
    return girdi ? 0 : 1;
}

// path -> owner, mode, size and time of every entry below a folder.
QMap<QString, QString> goruntu(const QString& klasor) {
    QMap<QString, QString> g;
    // Hidden and System are included so dotfiles, links and special files count too.
    QDirIterator it(klasor, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString yol = it.next();
        struct stat st {};
        ::lstat(QFile::encodeName(yol).constData(), &st);
        g.insert(yol, QStringLiteral("%1 %2 %3 %4")
                          .arg(st.st_uid)
                          .arg(st.st_mode, 0, 8)
                          .arg(st.st_size)
                          .arg(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec));
    }
    return g;
}

// Owner and group default to root (0). chmod is only tried if chown succeeded, and chown to
// another user needs root.
bool kipVer(const QString& yol, mode_t kip, uid_t sahip = 0, gid_t grup = 0) {
    const QByteArray y = QFile::encodeName(yol);
    return ::chown(y.constData(), sahip, grup) == 0 && ::chmod(y.constData(), kip) == 0;
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one
// compare equal.
QString oku(const QString& yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

class TstKurulum : public QObject {
    Q_OBJECT
  private slots:
    // The one rule that decides where the shared settings live, over scratch folders.
    void ayarKlasoruSec_data() {
        QTest::addColumn<QString>("program");  // relative to the scratch folder
        QTest::addColumn<QString>("ortam");    // DORVANTA_AYAR_KLASORU
        QTest::addColumn<QString>("sistem");   // the system program folder; "" none
        QTest::addColumn<QString>("beklenen");
        // A program outside the system folder keeps its settings beside itself even when a system
        // folder exists.
        QTest::newRow("copied folder") << "kopya"
                                       << ""
                                       << "usr/lib/dorvanta"
                                       << "kopya";
        QTest::newRow("system folder") << "usr/lib/dorvanta"
                                       << ""
                                       << "usr/lib/dorvanta"
                                       << "etc/dorvanta";
        // "baglanti" is a link to the system folder, so the rule must resolve links before
        // comparing.
        QTest::newRow("system folder through a link") << "baglanti"
                                                      << ""
                                                      << "usr/lib/dorvanta"
                                                      << "etc/dorvanta";
        QTest::newRow("system folder spelt with ..") << "usr/lib/../lib/dorvanta"
                                                     << ""
                                                     << "usr/lib/dorvanta"
                                                     << "etc/dorvanta";
        // Only the system folder itself counts, not another folder whose last parts have the same
        // names.
        QTest::newRow("a folder of the same name elsewhere") << "opt/lib/dorvanta"
                                                             << ""
                                                             << "usr/lib/dorvanta"
                                                             << "opt/lib/dorvanta";
        QTest::newRow("folder given, copied") << "kopya"
                                              << "baska"
                                              << "usr/lib/dorvanta"
                                              << "baska";
        QTest::newRow("folder given, system") << "usr/lib/dorvanta"
                                              << "baska"
                                              << "usr/lib/dorvanta"
                                              << "baska";
        // A whitespace-only folder counts as not given.
        QTest::newRow("blank folder given") << "usr/lib/dorvanta"
                                            << "  "
                                            << "usr/lib/dorvanta"
                                            << "etc/dorvanta";
        // With no system folder, every program keeps its settings beside itself.
        QTest::newRow("no system folder") << "usr/lib/dorvanta"
                                          << ""
                                          << ""
                                          << "usr/lib/dorvanta";
    }
    void ayarKlasoruSec() {
        QFETCH(QString, program);
        QFETCH(QString, ortam);
        QFETCH(QString, sistem);
        QFETCH(QString, beklenen);
        QTemporaryDir d;
        for (const char* k : {"kopya", "usr/lib/dorvanta", "opt/lib/dorvanta", "etc/dorvanta"})
            QVERIFY(QDir(d.path()).mkpath(QLatin1String(k)));
        // The link used by the "through a link" row.
        QVERIFY(QFile::link(d.filePath(QStringLiteral("usr/lib/dorvanta")),
                            d.filePath(QStringLiteral("baglanti"))));
        // An empty path stays empty so that "" means no system folder rather than the scratch
        // root.
        auto tam = [&](const QString& g) { return g.isEmpty() ? g : d.filePath(g); };
        const QString sonuc =
            Yollar::AyarKlasoruSec(tam(program), ortam.trimmed().isEmpty() ? ortam : tam(ortam),
                                   tam(sistem), d.filePath(QStringLiteral("etc/dorvanta")));
        // Both sides are cleaned so spellings with ".." or a trailing slash compare equal.
        QCOMPARE(QDir::cleanPath(sonuc), QDir::cleanPath(tam(beklenen)));
    }

    // A folder given in the environment moves both settings files; the per-user file
    // stays the user's.
    void ortamdakiKlasor() {
        QTemporaryDir d;
        // All three paths are taken while the variable is set; it is unset at once so later tests
        // see no override.
        qputenv("DORVANTA_AYAR_KLASORU", d.path().toLocal8Bit());
        const QString ortak = Yollar::OrtakAyarDosyasi();
        const QString kurulum = Yollar::KurulumAyarDosyasi();
        const QString korunan = Yollar::KorunanAyarDosyasi(ortak);
        qunsetenv("DORVANTA_AYAR_KLASORU");
        QCOMPARE(ortak, d.filePath(Yollar::ProgramDosyaAdi() + QStringLiteral(".ini")));
        // The shared file is named after the program, but the installation file is always
        // Dorvanta.ini.
        QCOMPARE(kurulum, d.filePath(QStringLiteral("Dorvanta.ini")));
        QCOMPARE(korunan, d.filePath(Yollar::ProgramDosyaAdi() + QStringLiteral(".gizli")));
        QVERIFY(!Yollar::SistemKurulumuMu());
        // With the variable gone and this test binary outside the system folder, the settings
        // folder is the program folder.
        QCOMPARE(Yollar::AyarKlasoru(), Yollar::ProgramKlasoru());
    }

    // A shared file this process may write is read and written as the Parts say: the
    // user's file is neither read nor written for it, even when it holds old values.
    void yazilabilirOrtakDosya() {
        QTemporaryDir d;
        TAyarDosyasi ortak(d.filePath(QStringLiteral("Dorvanta.ini")));
        TAyarDosyasi kisisel(d.filePath(QStringLiteral("kisi/Dorvanta.ini")));
        // The user's file already holds an old server, "eski"; the shared read must still give the
        // default "localhost".
        QVERIFY(kisisel.yaz(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                            QStringLiteral("eski")));
        const QString kisiselOnce = oku(kisisel.yol());
        KisiselKatmaniBagla(ortak, kisisel);
        QVERIFY(ortak.yazilabilirMi());
        QCOMPARE(ortak.oku(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                           QStringLiteral("localhost")),
                 QStringLiteral("localhost"));
        QVERIFY(ortak.yaz(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                          QStringLiteral("yeni")));
        QVERIFY(oku(ortak.yol()).contains(QStringLiteral("Sunucu=yeni")));
        // The user's file is byte for byte as before the write.
        QCOMPARE(oku(kisisel.yol()), kisiselOnce);
    }

    // Root rewrites the system installation's protected file without taking it from the
    // group that reads it; any other file becomes its owner's alone.
    void korunanDosyaGrubu_data() {
        // kip is the mode before, and rootun says root or 65534 owns the file; sonraKip, grupKalir
        // and uyarir are expected after open and rewrite.
        QTest::addColumn<int>("kip");
        QTest::addColumn<bool>("rootun");
        QTest::addColumn<int>("sonraKip");
        QTest::addColumn<bool>("grupKalir");
        QTest::addColumn<bool>("uyarir");  // before the rewrite
        // Only a root-owned file readable by its group alone keeps 0640 and group 65534; any other
        // case ends as 0600 with its group dropped.
        QTest::newRow("root:group 0640") << 0640 << true << 0640 << true << false;
        QTest::newRow("root 0600") << 0600 << true << 0600 << false << false;
        QTest::newRow("root:group 0660 (group writes)") << 0660 << true << 0600 << false << true;
        QTest::newRow("root:group 0644 (others read)") << 0644 << true << 0600 << false << true;
        QTest::newRow("a user's 0640") << 0640 << false << 0600 << false << true;
    }
    void korunanDosyaGrubu() {
        QFETCH(int, kip);
        QFETCH(bool, rootun);
        QFETCH(int, sonraKip);
        QFETCH(bool, grupKalir);
        QFETCH(bool, uyarir);
        // chown to root and to group 65534 needs root.
        if (::geteuid() != 0) QSKIP("needs root: the file must belong to root and a group");
        QTemporaryDir d;
        const QString yol = d.filePath(QStringLiteral("Dorvanta.gizli"));
        // A first object creates the file; its owner and mode are then set for the row.
        QVERIFY(TKorunanAyarlar(yol).VeritabaniParolasiYaz(QStringLiteral("eski")));
        // The group is always 65534; the owner is root or 65534.
        QVERIFY(kipVer(yol, mode_t(kip), rootun ? 0 : 65534, 65534));
        TKorunanAyarlar k(yol);
        // The warning is decided on opening, before the rewrite.
        QCOMPARE(!k.IzinUyarisi().isEmpty(), uyarir);
        QVERIFY(k.VeritabaniParolasiYaz(QStringLiteral("yeni")));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(yol).constData(), &st), 0);
        // The mask keeps permission and special bits, dropping the file type.
        QCOMPARE(int(st.st_mode & 07777), sonraKip);
        QCOMPARE(st.st_gid == 65534, grupKalir);
        // After the rewrite the same object reports no warning.
        QVERIFY(k.IzinUyarisi().isEmpty());
        // A new object reads the file again from disk.
        QCOMPARE(TKorunanAyarlar(yol).VeritabaniParolasi(), QStringLiteral("yeni"));
    }

    // A user outside the protected file's group is told what the administrator must do
    // (the login adds it to its failed connection); a member reads the password.
    void gizliDosyaOkunamaz_data() {
        QTest::addColumn<int>("grup");
        QTest::addColumn<bool>("okur");
        QTest::newRow("root:root 0640, not a member") << 0 << false;
        // The child runs with gid 65534 and no supplementary groups, so group 65534 is the only
        // membership that counts.
        QTest::newRow("root:nogroup 0640, a member") << 65534 << true;
    }
    void gizliDosyaOkunamaz() {
        QFETCH(int, grup);
        QFETCH(bool, okur);
        if (::geteuid() != 0) QSKIP("needs root to run the program as another user (nobody)");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) QSKIP("setpriv (util-linux) is not installed");
        QTemporaryDir d;
        // A root-owned 0755 folder lets the other user enter it and reach the program and files
        // inside.
        QVERIFY(kipVer(d.path(), 0755));
        const QString program = d.filePath(QStringLiteral("Dorvanta"));
        // Run with kIsci set, the copy takes isci's path in main instead of running the tests.
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        QVERIFY(kipVer(program, 0755));
        const QString gizli = d.filePath(QStringLiteral("Dorvanta.gizli"));
        QVERIFY(TKorunanAyarlar(gizli).VeritabaniParolasiYaz(QStringLiteral("vt-5521")));
        QVERIFY(kipVer(gizli, 0640, 0, gid_t(grup)));
        QProcessEnvironment env;
        // The environment starts empty, so the child gets only these variables; HOME keeps its
        // per-user paths inside the scratch folder.
        env.insert(QStringLiteral("HOME"), d.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QString::fromLatin1(kIsci), QStringLiteral("gizli"));
        QProcess p;
        p.setProcessEnvironment(env);
        // setpriv sets real and effective uid and gid to 65534 and clears supplementary groups
        // before running the program.
        p.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"), program});
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // 0 is expected in both rows because the "gizli" role always returns 0.
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(out.contains(QStringLiteral("parola=vt-5521\n")) == okur, qPrintable(out));
        if (okur) {
            QVERIFY2(out.contains(QStringLiteral("okumaHatasi=\n")), qPrintable(out));
        } else {
            QVERIFY2(
                out.contains(QStringLiteral("okumaHatasi=Gizli ayar dosyası okunamıyor: ") + gizli),
                qPrintable(out));
            // A non-member must also be told the group command the administrator has to run.
            QVERIFY(out.contains(QStringLiteral("adduser KULLANICI dorvanta")));
        }
    }

    // As another user: sign in, work, sign out, start again. In a root-owned
    // installation nothing is written outside the user's own folders and the user's
    // server and database come back from the user's file; in a copied folder the user
    // may write, the shared file is written as before.
    void baskaKullaniciOlarak_data() {
        QTest::addColumn<bool>("rootunKurulumu");
        QTest::newRow("root-owned installation") << true;
        QTest::newRow("copied folder the user may write") << false;
    }
    void baskaKullaniciOlarak() {
        QFETCH(bool, rootunKurulumu);
        if (::geteuid() != 0) QSKIP("needs root to run the program as another user (nobody)");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) QSKIP("setpriv (util-linux) is not installed");
        QTemporaryDir d;
        QVERIFY(kipVer(d.path(), 0755));
        // The settings live in etc/dorvanta for a root-owned installation; in a copied folder they
        // sit beside the program.
        const QString program = d.filePath(QStringLiteral("usr/lib/dorvanta"));
        const QString ayar = rootunKurulumu ? d.filePath(QStringLiteral("etc/dorvanta")) : program;
        const QString ev = d.filePath(QStringLiteral("home/kullanici"));
        // Passed to the child as FIREBIRD_LOCK so the other user has a lock folder it may write.
        const QString kilit = d.filePath(QStringLiteral("kilit"));  // the embedded engine's locks
        for (const QString& k : {program, ayar, ev, kilit}) QVERIFY(QDir().mkpath(k));
        // Parent folders are root's 0755 so the other user can pass through; "etc" exists only in
        // the root-owned case.
        for (const char* k : {"usr", "usr/lib", "etc", "home"})
            if (QFileInfo::exists(d.filePath(QLatin1String(k))))
                QVERIFY(kipVer(d.filePath(QLatin1String(k)), 0755));
        // Home and lock folders belong to 65534 with 0700; only that user and root reach them.
        QVERIFY(kipVer(ev, 0700, 65534, 65534) && kipVer(kilit, 0700, 65534, 65534));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program + "/Dorvanta"));
        QVERIFY(kipVer(program + "/Dorvanta", 0755));
        // The administrator's settings: another server, the secrets for the group.
        {
            // The block ends both settings objects before owners and modes are changed below.
            TAyarDosyasi ini(ayar + "/Dorvanta.ini");
            QVERIFY(ini.yaz(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                            QStringLiteral("dbhost-yonetici")));
            TKorunanAyarlar gizli(ayar + "/Dorvanta.gizli");
            QVERIFY(gizli.YoneticiIlkParolasiYaz(QStringLiteral("ilk-7291")));
        }
        // In the root case the other user reads the shared file as anyone, and the protected file
        // only through group 65534.
        if (rootunKurulumu) {
            QVERIFY(kipVer(ayar + "/Dorvanta.ini", 0644));
            QVERIFY(kipVer(ayar + "/Dorvanta.gizli", 0640, 0, 65534));
            QVERIFY(kipVer(program, 0755) && kipVer(ayar, 0755));
        } else {  // the user's own copy
            QVERIFY(kipVer(ayar + "/Dorvanta.ini", 0644, 65534, 65534));
            QVERIFY(kipVer(ayar + "/Dorvanta.gizli", 0600, 65534, 65534));
            QVERIFY(kipVer(program, 0755, 65534, 65534));
        }
        // Snapshots before the first run; kurulumOnce is not const because the shared file is
        // dropped from it below.
        const QString iniOnce = oku(ayar + "/Dorvanta.ini");
        auto kurulumOnce = goruntu(program);
        const auto ayarOnce = goruntu(ayar);
        const QString vt = ev + "/vt/teklif.fdb";
        const QString kisisel = ev + "/.config/Dorvanta/Dorvanta.ini";

        // Runs the copy as 65534 with role tur and parses its lines into cikti. The key is before
        // the first '=' and the value is the rest, so "mesaj=a=b" gives "mesaj" and "a=b". It
        // fails on a 120 s timeout, a crash or a nonzero exit, and prints output and errors when
        // the exit is nonzero.
        auto calistir = [&](const QString& tur, QMap<QString, QString>* cikti) {
            QProcessEnvironment env;
            env.insert(QStringLiteral("HOME"), ev);
            env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("FIREBIRD_LOCK"), kilit);
            env.insert(QString::fromLatin1(kIsci), tur);
            env.insert(QStringLiteral("DORVANTA_KURULUM_VT"), vt);
            // Only the root-owned case names the settings folder; the copied case relies on
            // settings beside the program.
            if (rootunKurulumu) env.insert(QStringLiteral("DORVANTA_AYAR_KLASORU"), ayar);
            QProcess p;
            p.setProcessEnvironment(env);
            // Relative writes by the child land in its home.
            p.setWorkingDirectory(ev);
            p.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups"), program + "/Dorvanta"});
            if (!p.waitForFinished(120000)) return false;
            const QString out = QString::fromUtf8(p.readAllStandardOutput());
            for (const QString& s : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                cikti->insert(s.section(QLatin1Char('='), 0, 0), s.section(QLatin1Char('='), 1));
            if (p.exitCode() != 0)
                qWarning("%s\n%s", qPrintable(out), p.readAllStandardError().constData());
            return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };

        QMap<QString, QString> ilk;
        QVERIFY(calistir(QStringLiteral("ilk"), &ilk));
        // The first start's server comes from the administrator's shared file.
        QCOMPARE(ilk.value("sunucu"), QStringLiteral("dbhost-yonetici"));  // the shared file
        QCOMPARE(ilk.value("giris"), QStringLiteral("1"));
        QCOMPARE(ilk.value("kapandi"), QStringLiteral("1"));
        QCOMPARE(ilk.value("hatalar"), QString());

        // The installation is as the administrator left it (a copied folder: its program).
        auto programlar = [&] {
            auto g = goruntu(program);
            if (!rootunKurulumu) g.remove(ayar + "/Dorvanta.ini");
            return g;
        };
        // In the root case this key is not in the program snapshot and the removal changes
        // nothing.
        kurulumOnce.remove(ayar + "/Dorvanta.ini");
        QCOMPARE(programlar(), kurulumOnce);
        if (rootunKurulumu) {
            // Owner, mode, size and nanosecond time all unchanged: nothing in the settings folder
            // was rewritten.
            QCOMPARE(goruntu(ayar), ayarOnce);
            QCOMPARE(oku(ayar + "/Dorvanta.ini"), iniOnce);
        }
        // Whatever the user's program wrote lies in the user's folders.
        QDirIterator it(d.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        // Every entry outside the other user's folders must still be root's, so the child created
        // nothing elsewhere.
        while (it.hasNext()) {
            const QString yol = it.next();
            // The user's own folders; a copied folder the user may write is one of them.
            QStringList kendi{ev, kilit};
            if (!rootunKurulumu) kendi << program;
            if (std::any_of(kendi.cbegin(), kendi.cend(), [&](const QString& k) {
                    // Matching on k + '/' keeps a sibling such as "kilit2" from counting as inside
                    // "kilit".
                    return yol == k || yol.startsWith(k + QLatin1Char('/'));
                }))
                continue;
            QVERIFY2(it.fileInfo().ownerId() == 0, qPrintable(yol));
        }
        const QString kisiselMetin = oku(kisisel);
        // The user name is always kept in the user's own file, under HOME/.config.
        QVERIFY2(kisiselMetin.contains(QStringLiteral("KullaniciAdi=admin")),
                 qPrintable(kisiselMetin));
        if (rootunKurulumu) {
            // The shared file could not be written, so the typed server and database must sit in
            // the user's file.
            for (const QString& satir : QStringList{
                     QStringLiteral("[DATABASE]"), QStringLiteral("Sunucu=dbhost-kullanici"),
                     QStringLiteral("Veritabani=") + vt, QStringLiteral("Yerel=1")})
                QVERIFY2(kisiselMetin.contains(satir), qPrintable(kisiselMetin));
        } else {
            // Here the shared file was writable, so the typed values went there and the user's
            // file has no database section.
            QVERIFY2(!kisiselMetin.contains(QStringLiteral("[DATABASE]")),
                     qPrintable(kisiselMetin));
            const QString ini = oku(ayar + "/Dorvanta.ini");
            QVERIFY2(ini.contains(QStringLiteral("Sunucu=dbhost-kullanici")) &&
                         ini.contains(QStringLiteral("Veritabani=") + vt),
                     qPrintable(ini));
        }

        // The next start offers what this user typed, and signs in again.
        QMap<QString, QString> ikinci;
        // The second run types nothing; what the form shows must be what the first run saved.
        QVERIFY(calistir(QStringLiteral("ikinci"), &ikinci));
        QCOMPARE(ikinci.value("sunucu"), QStringLiteral("dbhost-kullanici"));
        QCOMPARE(ikinci.value("veritabani"), vt);
        QCOMPARE(ikinci.value("yerel"), QStringLiteral("1"));
        QCOMPARE(ikinci.value("kullanici"), QStringLiteral("admin"));
        QCOMPARE(ikinci.value("giris"), QStringLiteral("1"));
        // The second run also leaves the installation untouched.
        QCOMPARE(programlar(), kurulumOnce);
        if (rootunKurulumu) QCOMPARE(goruntu(ayar), ayarOnce);
    }
};

int main(int argc, char** argv) {
    // Both paths need the application object, since the worker builds widgets.
    QApplication app(argc, argv);
    // The copy started by the tests, with kIsci set, never reaches the test runner.
    if (qEnvironmentVariableIsSet(kIsci)) return isci();
    TstKurulum t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_kurulum.moc"
