/*
 * Exercises TAyarDosyasi, TKorunanAyarlar and Yollar against real files in temporary folders, and
 * checks each outcome by reading the bytes back from disk instead of relying on the objects
 * themselves. The cases cover several areas: plain writes and reads, and two objects on one path
 * whose writes must merge. They also cover keeping the lines a write does not touch, refusing to
 * write over unreadable or foreign content, the lock file beside the settings file, and permission
 * warnings on the protected file. The last area is the one-time move of per-user files between XDG
 * folders. Some cases change process-wide state, such as the effective uid, environment variables,
 * the message handler and QStandardPaths test mode.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QLockFile>
#include <QtTest>

#include "core/ayardosyasi.h"
#include "core/korunanayarlar.h"
#include "core/yollar.h"

// Each slot makes its own QTemporaryDir, removed when the slot returns, so the settings paths used
// here start out absent unless the slot writes them first.
class TstAyarlar : public QObject {
    Q_OBJECT
  private slots:
    // The third argument of oku is the fallback answered when the file or key is absent.
    void eksikDosyaVarsayilan() {
        QTemporaryDir d;
        TAyarDosyasi a(d.filePath(QStringLiteral("yok.ini")));
        QCOMPARE(a.oku(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                       QStringLiteral("localhost")),
                 QStringLiteral("localhost"));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("yok.ini"))));  // reading creates nothing
    }

    void yazOku() {
        QTemporaryDir d;
        // The path runs through a folder "alt" that does not exist yet, so yaz has to create the
        // missing parent folder before the file.
        const QString yol = d.filePath(QStringLiteral("alt/Dorvanta.ini"));
        {
            TAyarDosyasi a(yol);
            QVERIFY(a.yaz(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                          QStringLiteral("sunucu-1")));
            QVERIFY(a.yaz(QStringLiteral("DATABASE"), QStringLiteral("Veritabani"),
                          QStringLiteral("C:\\vt\\teklif.fdb")));
            QVERIFY(a.yaz(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi"),
                          QStringLiteral("çiğdem")));
            // Writing Sunucu a second time must replace its line, not add another; the count of
            // "Sunucu=" in the raw bytes below checks this.
            QVERIFY(a.yaz(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                          QStringLiteral("sunucu-2")));
        }
        TAyarDosyasi b(yol);
        QCOMPARE(b.oku(QStringLiteral("DATABASE"), QStringLiteral("Sunucu")),
                 QStringLiteral("sunucu-2"));
        // Section and key names are matched without regard to letter case: the lower-case
        // spellings find values written in upper case.
        QCOMPARE(b.oku(QStringLiteral("database"), QStringLiteral("veritabani")),
                 QStringLiteral("C:\\vt\\teklif.fdb"));
        QCOMPARE(b.oku(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi")),
                 QStringLiteral("çiğdem"));
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray icerik = f.readAll();
        QCOMPARE(icerik.count("Sunucu="), 1);
        // A new file begins directly with the first section written, with Unix line ends and no
        // leading comment or blank line.
        QVERIFY(icerik.startsWith("[DATABASE]\n"));
    }

    // Two programs with the same file open: each write changes only its own key of
    // the file as it is now, so neither puts back what the other changed meanwhile.
    void ikiProgramAyniDosya() {
        QTemporaryDir d;
        const QString yol = d.filePath(QStringLiteral("Dorvanta.ini"));
        // a and b stand for two processes on one file; b has read nothing yet when a first writes.
        TAyarDosyasi a(yol), b(yol);
        QVERIFY(a.yaz(QStringLiteral("LOGO"), QStringLiteral("Sunucu"), QStringLiteral("eski")));
        QCOMPARE(b.oku(QStringLiteral("LOGO"), QStringLiteral("Sunucu")), QStringLiteral("eski"));
        QVERIFY(a.yaz(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                      QStringLiteral("yeni-sunucu")));
        // a changes Sunucu, then b changes another key of the same section; if b wrote back its
        // earlier copy whole, a's new value and the DATABASE key would be lost.
        QVERIFY(a.yaz(QStringLiteral("LOGO"), QStringLiteral("Sunucu"), QStringLiteral("a")));
        QVERIFY(b.yaz(QStringLiteral("LOGO"), QStringLiteral("KullaniciAdi"), QStringLiteral("b")));
        TAyarDosyasi son(yol);
        QCOMPARE(son.oku(QStringLiteral("DATABASE"), QStringLiteral("Sunucu")),
                 QStringLiteral("yeni-sunucu"));
        QCOMPARE(son.oku(QStringLiteral("LOGO"), QStringLiteral("Sunucu")), QStringLiteral("a"));
        QCOMPARE(son.oku(QStringLiteral("LOGO"), QStringLiteral("KullaniciAdi")),
                 QStringLiteral("b"));
        // The writer's copy follows the file it wrote.
        QCOMPARE(b.oku(QStringLiteral("DATABASE"), QStringLiteral("Sunucu")),
                 QStringLiteral("yeni-sunucu"));
    }

    // The same for the protected file: a program started before the administrator
    // set a new database password does not write the old one back when it stores
    // the Logo key.
    void ikiProgramAyniGizliDosya() {
        QTemporaryDir d;
        const QString yol = d.filePath(QStringLiteral("Dorvanta.gizli"));
        // program reads the password before the administrator changes it, so its copy is stale by
        // the time it writes its own key.
        TKorunanAyarlar program(yol), yonetici(yol);
        QVERIFY(yonetici.VeritabaniParolasiYaz(QStringLiteral("eski-parola")));
        QCOMPARE(program.VeritabaniParolasi(), QStringLiteral("eski-parola"));
        QVERIFY(yonetici.VeritabaniParolasiYaz(QStringLiteral("yeni-parola")));
        QVERIFY(program.DegerYaz(QStringLiteral("LogoAnahtari"), "anahtar"));
        TKorunanAyarlar son(yol);
        QCOMPARE(son.VeritabaniParolasi(), QStringLiteral("yeni-parola"));
        QCOMPARE(son.Deger(QStringLiteral("LogoAnahtari")), QByteArray("anahtar"));
        QCOMPARE(program.VeritabaniParolasi(), QStringLiteral("yeni-parola"));
    }

    // A write leaves every other line as it stands: comments, the key's spelling,
    // Windows line ends, the order of the keys.
    void digerSatirlarKalir() {
        QTemporaryDir d;
        const QString yol = d.filePath(QStringLiteral("Dorvanta.ini"));
        QFile f(yol);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A lower-case key, a ";" and a "#" comment line, CRLF ends and a blank line before the
        // next section give the write every chance to disturb the layout.
        f.write(
            "; kurulum notu\r\n[DATABASE]\r\nsunucu=eski\r\n# yorum\r\nYerel=1\r\n\r\n"
            "[LOGO]\r\nX=1\r\n");
        f.close();
        TAyarDosyasi a(yol);
        // The list form of yaz sets several keys in one write: an existing key reached through a
        // differently cased section name, a new key in that section, and a section the file lacks.
        QVERIFY(a.yaz(
            {{QStringLiteral("DATABASE"), QStringLiteral("Sunucu"), QStringLiteral("yeni")},
             {QStringLiteral("database"), QStringLiteral("Veritabani"), QStringLiteral("v.fdb")},
             {QStringLiteral("YENI"), QStringLiteral("K"), QStringLiteral("1")}}));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // "sunucu" keeps its spelling and takes the new value, and Veritabani goes after the
        // section's last key but before its blank line. The new section is appended after an added
        // blank line and is followed by one, all with the file's CRLF ends.
        QCOMPARE(f.readAll(),
                 QByteArray("; kurulum notu\r\n[DATABASE]\r\nsunucu=yeni\r\n# yorum\r\nYerel=1\r\n"
                            "Veritabani=v.fdb\r\n\r\n[LOGO]\r\nX=1\r\n\r\n[YENI]\r\nK=1\r\n\r\n"));
    }

    // A file that cannot be read, or is not what this program writes, is never
    // written over: the write fails and says so.
    void okunamayanDosyayaYazilmaz_data() {
        QTest::addColumn<bool>("gizli");         // the protected file, else the INI file
        QTest::addColumn<QByteArray>("icerik");  // empty: a file this user may not read
        // An empty value here means the row is about permissions, not content.
        QTest::newRow("ayar: okunamıyor") << false << QByteArray();
        // Bytes that are not valid UTF-8 inside a value.
        QTest::newRow("ayar: UTF-8 değil") << false << QByteArray("[LOGO]\nSunucu=Ka\xfe\xfdk\n");
        // The explicit length 20 keeps the zero bytes that the C-string form would stop at: 16
        // bytes of text plus four binary bytes.
        QTest::newRow("ayar: ikili") << false << QByteArray("[LOGO]\nSunucu=x\n\0\0\1\2", 20);
        QTest::newRow("gizli: okunamıyor") << true << QByteArray();
        // A plain key=value line, not in the form the protected file holds its values in.
        QTest::newRow("gizli: bozuk değer") << true << QByteArray("VeritabaniParolasi=masterkey\n");
        // An INI file with a section header, standing at the protected file's path.
        QTest::newRow("gizli: başka dosya") << true << QByteArray("[DATABASE]\nSunucu=x\n");
    }
    void okunamayanDosyayaYazilmaz() {
        QFETCH(bool, gizli);
        QFETCH(QByteArray, icerik);
        QTemporaryDir d;
        const QString yol =
            d.filePath(gizli ? QStringLiteral("Dorvanta.gizli") : QStringLiteral("Dorvanta.ini"));
        // The unreadable rows still get real content written, so the final byte comparison can
        // show it stayed untouched.
        const bool okunamaz = icerik.isEmpty();
        if (okunamaz) icerik = "VeritabaniParolasi=6b\n[LOGO]\nSunucu=x\n";
        {
            QFile f(yol);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(icerik);
        }
        // A file this user may not read in a folder it may write: for root, the
        // write runs as nobody on a file of root's.
        const bool kok = ::geteuid() == 0;
        if (okunamaz) {
            // As root, mode 0 would not stop reading, so root's file keeps 0600 and the write runs
            // under another uid; other users get mode 0 on their own file.
            QVERIFY(::chmod(QFile::encodeName(yol).constData(), kok ? 0600 : 0) == 0);
            // The folder is opened to everyone, so only reading the file fails, not creating files
            // beside it.
            QVERIFY(::chmod(QFile::encodeName(d.path()).constData(), 0777) == 0);
            if (kok) QVERIFY(::seteuid(65534) == 0);
        }
        QString hata;
        bool yazildi;
        if (gizli)
            yazildi = TKorunanAyarlar(yol).DegerYaz(QStringLiteral("LogoAnahtari"), "k", &hata);
        else
            yazildi = TAyarDosyasi(yol).yaz(QStringLiteral("LOGO"), QStringLiteral("Sunucu"),
                                            QStringLiteral("yeni"), &hata);
        // The uid and the file's read permission are restored before the checks, so the content
        // can be read back and a failing check does not leave the process under another uid.
        if (okunamaz && kok) QVERIFY(::seteuid(0) == 0);
        if (okunamaz) QFile::setPermissions(yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(!yazildi);
        // This phrase tells a refusal to overwrite from the plain write failure checked in
        // yazilamayanDosya.
        QVERIFY2(hata.contains(QStringLiteral("üzerine yazılmadı")), qPrintable(hata));
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Byte-for-byte equality shows the file was neither rewritten nor reformatted.
        QCOMPARE(f.readAll(), icerik);
    }

    // A write waits for the lock beside the file; while another program holds it
    // past the wait, nothing is written.
    void kilitliDosyayaYazilmaz_data() {
        QTest::addColumn<bool>("gizli");
        QTest::newRow("ayar") << false;
        QTest::newRow("gizli") << true;
    }
    void kilitliDosyayaYazilmaz() {
        QFETCH(bool, gizli);
        QTemporaryDir d;
        const QString yol =
            d.filePath(gizli ? QStringLiteral("Dorvanta.gizli") : QStringLiteral("Dorvanta.ini"));
        // The lock path is the settings path plus ".lock"; taking it here without waiting makes
        // this process the other program.
        QLockFile baska(yol + QStringLiteral(".lock"));
        QVERIFY(baska.tryLock(0));
        QString hata;
        bool yazildi;
        if (gizli) {
            TKorunanAyarlar k(yol);
            // A zero wait makes the write give up at once, since this same thread holds the lock
            // and would never release it.
            k.setKilitBekleme(0);
            yazildi = k.VeritabaniParolasiYaz(QStringLiteral("p"), &hata);
        } else {
            TAyarDosyasi a(yol);
            a.setKilitBekleme(0);
            yazildi = a.yaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1"), &hata);
        }
        QVERIFY(!yazildi);
        QVERIFY2(hata.contains(QStringLiteral("başka bir program yazıyor")), qPrintable(hata));
        // When the lock is not obtained, not even an empty settings file may be created.
        QVERIFY(!QFile::exists(yol));
        baska.unlock();
    }

    void satirSonuDegereGiremez() {
        QTemporaryDir d;
        TAyarDosyasi a(d.filePath(QStringLiteral("a.ini")));
        // The value carries line breaks followed by a section header and a key, which would form a
        // real section if written raw.
        QVERIFY(a.yaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("x\n[BASKA]\nY=1")));
        TAyarDosyasi b(a.yol());
        // A fresh object reads the file back, so this tests what is on disk rather than a cached
        // copy.
        QVERIFY(!b.varMi(QStringLiteral("BASKA"), QStringLiteral("Y")));
    }

    // Paths that nobody can write to, root included, so the case runs where CI runs.
    void yazilamayanDosya_data() {
        QTest::addColumn<QString>("klasorDosya");  // made a regular file
        QTest::addColumn<QString>("ayarKlasor");   // made a folder
        QTest::addColumn<QString>("yol");
        QTest::newRow("the file's path is a folder") << ""
                                                     << "a.ini"
                                                     << "a.ini";
        QTest::newRow("its folder is a file") << "klasor"
                                              << ""
                                              << "klasor/a.ini";
        QTest::newRow("a folder above is a file") << "ust"
                                                  << ""
                                                  << "ust/alt/a.ini";
    }
    void yazilamayanDosya() {
        QFETCH(QString, klasorDosya);
        QFETCH(QString, ayarKlasor);
        QFETCH(QString, yol);
        QTemporaryDir d;
        // Opening for writing without writing leaves an empty regular file where a folder is
        // needed.
        if (!klasorDosya.isEmpty()) {
            QFile f(d.filePath(klasorDosya));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // mkpath puts a folder where the settings file itself should go.
        if (!ayarKlasor.isEmpty()) QVERIFY(QDir(d.path()).mkpath(ayarKlasor));
        TAyarDosyasi a(d.filePath(yol));
        QString hata;
        // Afterwards the folder must hold only the entry this case made: yol itself when it has no
        // folder part, otherwise its top-level name. Any leftover temporary or lock file would
        // break the comparison.
        QVERIFY(!a.yaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1"), &hata));
        QVERIFY2(hata.contains(QStringLiteral("yazılamadı")), qPrintable(hata));
        // Nothing else was written beside it.
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(yol).path() == QLatin1String(".") ? yol
                                                                         : yol.section('/', 0, 0)});
    }

    void korunanAyarlar() {
        QTemporaryDir d;
        const QString ortak = d.filePath(QStringLiteral("Dorvanta.ini"));
        // The protected path is derived from the INI path; the only requirement checked here is
        // that both share a folder.
        const QString yol = Yollar::KorunanAyarDosyasi(ortak);
        QCOMPARE(QFileInfo(yol).dir().absolutePath(), QFileInfo(ortak).dir().absolutePath());
        {
            TKorunanAyarlar k(yol);
            // The password contains "=", ";", a line break and "#", characters a line-based
            // key=value format treats specially, to show that they round trip.
            QVERIFY(k.VeritabaniParolasiYaz(QStringLiteral("masterkey=;\n#x")));
            QVERIFY(k.YoneticiIlkParolasiYaz(QStringLiteral("4721")));
        }
        // The current-user bits are masked off; what remains must be exactly owner read and write,
        // so group and others get nothing.
        QCOMPARE(QFile::permissions(yol) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        TKorunanAyarlar k(yol);
        QCOMPARE(k.VeritabaniParolasi(), QStringLiteral("masterkey=;\n#x"));
        QCOMPARE(k.YoneticiIlkParolasi(), QStringLiteral("4721"));
        // IzinUyarisi is empty while only the owner may read the file.
        QVERIFY(k.IzinUyarisi().isEmpty());
        // Neither value stands in the file as typed.
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray icerik = f.readAll();
        QVERIFY(!icerik.contains("masterkey"));
        QVERIFY(!icerik.contains("4721"));
        // Nothing reached the INI file.
        QVERIFY(!QFile::exists(ortak));
        // The same object reports a warning after the mode changes, so the permission check runs
        // at call time, not only at construction.
        QFile::setPermissions(
            yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QVERIFY(!k.IzinUyarisi().isEmpty());
    }

    // A protected file that others may read is still used, with one warning per
    // file and process on standard error (the service's log).
    void korunanDosyaIzinleri_data() {
        QTest::addColumn<int>("kip");
        QTest::addColumn<bool>("uyarir");
        QTest::newRow("0600") << 0600 << false;
        // A read-only file that only its owner may read is acceptable too.
        QTest::newRow("0400") << 0400 << false;
        QTest::newRow("0640 group reads") << 0640 << true;
        QTest::newRow("0604 others read") << 0604 << true;
        QTest::newRow("0644") << 0644 << true;
    }
    void korunanDosyaIzinleri() {
        QFETCH(int, kip);
        QFETCH(bool, uyarir);
        QTemporaryDir d;
        const QString yol = d.filePath(QStringLiteral("Dorvanta.gizli"));
        QVERIFY(TKorunanAyarlar(yol).VeritabaniParolasiYaz(QStringLiteral("vt-7391")));
        // The row's int is cast to mode_t for chmod.
        QVERIFY(::chmod(QFile::encodeName(yol).constData(), mode_t(kip)) == 0);
        // Only a file of root's may be read by its group (the system installation's);
        // these rows are about a user's own file.
        if (::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(yol).constData(), 65534, 65534) == 0);

        // The handler must be a capture-less lambda, because qInstallMessageHandler takes a plain
        // function pointer; a static list is reachable without a capture.
        static QStringList uyarilar;
        uyarilar.clear();
        // The previous handler is kept and put back once the reads are done.
        const QtMessageHandler onceki =
            qInstallMessageHandler([](QtMsgType tur, const QMessageLogContext&, const QString& m) {
                if (tur == QtWarningMsg) uyarilar << m;
            });
        // Reads come through one object twice, with a re-read after setYol, and then through a
        // second object. Expecting at most one warning shows it is given once per file and
        // process, not once per read or object.
        TKorunanAyarlar k(yol);
        const QString okunan = k.VeritabaniParolasi();
        k.setYol(yol);  // read again, as the service does every minute
        k.YoneticiIlkParolasi();
        TKorunanAyarlar(yol).VeritabaniParolasi();
        qInstallMessageHandler(onceki);

        QCOMPARE(okunan, QStringLiteral("vt-7391"));  // used all the same
        QCOMPARE(uyarilar.size(), uyarir ? 1 : 0);
        if (uyarir) {
            QVERIFY2(uyarilar[0].contains(yol), qPrintable(uyarilar[0]));
            // The warning must name the file but never contain the stored password.
            QVERIFY(!uyarilar[0].contains(QLatin1String("vt-7391")));
        }
    }

    // Every file name below is built from ad, the running executable's base name, rather than from
    // a fixed string.
    void yollarProgramAdiniIzler() {
        const QString ad = Yollar::ProgramDosyaAdi();
        QCOMPARE(ad, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        QCOMPARE(QFileInfo(Yollar::OrtakAyarDosyasi()).fileName(), ad + QStringLiteral(".ini"));
        // Test mode points QStandardPaths at test-only folders, so KisiselAyarDosyasi cannot touch
        // the user's real configuration.
        QStandardPaths::setTestModeEnabled(true);
        const QString kisisel = Yollar::KisiselAyarDosyasi();
        QCOMPARE(QFileInfo(kisisel).fileName(), ad + QStringLiteral(".ini"));
        QCOMPARE(QFileInfo(kisisel).dir().dirName(), ad);
        // Asking for the per-user path also creates its program-named folder.
        QVERIFY(QFileInfo(kisisel).dir().exists());
        QCOMPARE(QFileInfo(Yollar::KisiselYanDosya(QStringLiteral("_Teklifler.flt"))).fileName(),
                 ad + QStringLiteral("_Teklifler.flt"));
        // The default database sits in a vt folder beside the executable.
        QCOMPARE(
            Yollar::VarsayilanVeritabani(),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vt/teklif.fdb")));
    }

    // The per-user file and its side files move from the data folder to the config
    // folder once, with their values; the database beside them stays.
    void kisiselDosyaBirKezTasinir() {
        QTemporaryDir ev;
        QVERIFY(ev.isValid());
        // Test mode would replace the XDG folders with its own, so it is turned off and its
        // earlier state is saved for the guard.
        const bool testKipi = QStandardPaths::isTestModeEnabled();
        QStandardPaths::setTestModeEnabled(false);
        const QByteArray eskiVeri = qgetenv("XDG_DATA_HOME");
        const QByteArray eskiAyar = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(ev.filePath(QStringLiteral("veri"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(ev.filePath(QStringLiteral("ayar"))));
        // The guard restores both variables and the test mode even when a QVERIFY returns early.
        const auto geriAl = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", eskiVeri);
            qputenv("XDG_CONFIG_HOME", eskiAyar);
            QStandardPaths::setTestModeEnabled(testKipi);
        });
        const QString ad = Yollar::ProgramDosyaAdi();
        // The old place is the program-named folder under the data home; its vt subfolder holds a
        // database that must not be moved.
        const QDir eski(ev.filePath(QStringLiteral("veri/") + ad));
        QVERIFY(QDir().mkpath(eski.filePath(QStringLiteral("vt"))));
        {
            TAyarDosyasi a(eski.filePath(ad + QStringLiteral(".ini")));
            QVERIFY(a.yaz(QStringLiteral("OZELLIKLER"), QStringLiteral("Kullanici"),
                          QStringLiteral("ayşe")));
        }
        QFile yan(eski.filePath(ad + QStringLiteral("_Teklifler.flt")));
        QVERIFY(yan.open(QIODevice::WriteOnly) && yan.write("süzgeç") > 0);
        yan.close();
        QFile vt(eski.filePath(QStringLiteral("vt/teklif.fdb")));
        QVERIFY(vt.open(QIODevice::WriteOnly));
        vt.close();

        // The first call to KisiselAyarDosyasi performs the move and answers the path under the
        // config home.
        const QString yeni = Yollar::KisiselAyarDosyasi();
        QCOMPARE(yeni, ev.filePath(QStringLiteral("ayar/") + ad + QLatin1Char('/') + ad +
                                   QStringLiteral(".ini")));
        QCOMPARE(TAyarDosyasi(yeni).oku(QStringLiteral("OZELLIKLER"), QStringLiteral("Kullanici")),
                 QStringLiteral("ayşe"));
        QFile tasinanYan(Yollar::KisiselYanDosya(QStringLiteral("_Teklifler.flt")));
        QVERIFY(tasinanYan.open(QIODevice::ReadOnly));
        QCOMPARE(tasinanYan.readAll(), QByteArray("süzgeç"));
        // The settings file left its old place, while the database file stayed.
        QVERIFY(!eski.exists(ad + QStringLiteral(".ini")));
        QVERIFY(eski.exists(QStringLiteral("vt/teklif.fdb")));

        // A file left in the old place later (an older version run again) does not
        // overwrite what the user has changed since.
        {
            // The new file gets a changed value, and a file is written again at the old place.
            TAyarDosyasi a(yeni);
            QVERIFY(a.yaz(QStringLiteral("OZELLIKLER"), QStringLiteral("Kullanici"),
                          QStringLiteral("mehmet")));
            TAyarDosyasi e(eski.filePath(ad + QStringLiteral(".ini")));
            QVERIFY(e.yaz(QStringLiteral("OZELLIKLER"), QStringLiteral("Kullanici"),
                          QStringLiteral("eski")));
        }
        // Because a file already stands in the new place, a second call moves nothing: the old
        // file remains and its value is ignored.
        QCOMPARE(Yollar::KisiselAyarDosyasi(), yeni);
        QCOMPARE(TAyarDosyasi(yeni).oku(QStringLiteral("OZELLIKLER"), QStringLiteral("Kullanici")),
                 QStringLiteral("mehmet"));
        QVERIFY(eski.exists(ad + QStringLiteral(".ini")));
    }
};

// No GUI application object is needed: every case here works on files and paths.
QTEST_GUILESS_MAIN(TstAyarlar)
#include "tst_ayarlar.moc"
