#include <sys/stat.h>
#include <unistd.h>

#include <QtTest>

#include "core/ayardosyasi.h"
#include "core/korunanayarlar.h"
#include "core/yollar.h"

class TstAyarlar : public QObject {
    Q_OBJECT
  private slots:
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
        const QString yol = d.filePath(QStringLiteral("alt/Dorvanta.ini"));
        {
            TAyarDosyasi a(yol);
            QVERIFY(a.yaz(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                          QStringLiteral("sunucu-1")));
            QVERIFY(a.yaz(QStringLiteral("DATABASE"), QStringLiteral("Veritabani"),
                          QStringLiteral("C:\\vt\\teklif.fdb")));
            QVERIFY(a.yaz(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi"),
                          QStringLiteral("çiğdem")));
            QVERIFY(a.yaz(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                          QStringLiteral("sunucu-2")));
        }
        TAyarDosyasi b(yol);
        QCOMPARE(b.oku(QStringLiteral("DATABASE"), QStringLiteral("Sunucu")),
                 QStringLiteral("sunucu-2"));
        QCOMPARE(b.oku(QStringLiteral("database"), QStringLiteral("veritabani")),
                 QStringLiteral("C:\\vt\\teklif.fdb"));
        QCOMPARE(b.oku(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi")),
                 QStringLiteral("çiğdem"));
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray icerik = f.readAll();
        QCOMPARE(icerik.count("Sunucu="), 1);
        QVERIFY(icerik.startsWith("[DATABASE]\n"));
    }

    void ilkOkumadanSonraDegisikligiGormez() {
        QTemporaryDir d;
        const QString yol = d.filePath(QStringLiteral("a.ini"));
        TAyarDosyasi a(yol);
        QVERIFY(a.yaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
        TAyarDosyasi baska(yol);
        QVERIFY(baska.yaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
        QCOMPARE(a.oku(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
        // The last writer's copy replaces the file.
        QVERIFY(a.yaz(QStringLiteral("S"), QStringLiteral("Y"), QStringLiteral("x")));
        TAyarDosyasi son(yol);
        QCOMPARE(son.oku(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
    }

    void satirSonuDegereGiremez() {
        QTemporaryDir d;
        TAyarDosyasi a(d.filePath(QStringLiteral("a.ini")));
        QVERIFY(a.yaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("x\n[BASKA]\nY=1")));
        TAyarDosyasi b(a.yol());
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
        if (!klasorDosya.isEmpty()) {
            QFile f(d.filePath(klasorDosya));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        if (!ayarKlasor.isEmpty()) QVERIFY(QDir(d.path()).mkpath(ayarKlasor));
        TAyarDosyasi a(d.filePath(yol));
        QString hata;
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
        const QString yol = Yollar::KorunanAyarDosyasi(ortak);
        QCOMPARE(QFileInfo(yol).dir().absolutePath(), QFileInfo(ortak).dir().absolutePath());
        {
            TKorunanAyarlar k(yol);
            QVERIFY(k.VeritabaniParolasiYaz(QStringLiteral("masterkey=;\n#x")));
            QVERIFY(k.YoneticiIlkParolasiYaz(QStringLiteral("4721")));
        }
        QCOMPARE(QFile::permissions(yol) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        TKorunanAyarlar k(yol);
        QCOMPARE(k.VeritabaniParolasi(), QStringLiteral("masterkey=;\n#x"));
        QCOMPARE(k.YoneticiIlkParolasi(), QStringLiteral("4721"));
        QVERIFY(k.IzinUyarisi().isEmpty());
        // Neither value stands in the file as typed.
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray icerik = f.readAll();
        QVERIFY(!icerik.contains("masterkey"));
        QVERIFY(!icerik.contains("4721"));
        // Nothing reached the INI file.
        QVERIFY(!QFile::exists(ortak));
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
        QVERIFY(::chmod(QFile::encodeName(yol).constData(), mode_t(kip)) == 0);
        // Only a file of root's may be read by its group (the system installation's);
        // these rows are about a user's own file.
        if (::geteuid() == 0)
            QVERIFY(::chown(QFile::encodeName(yol).constData(), 65534, 65534) == 0);

        static QStringList uyarilar;
        uyarilar.clear();
        const QtMessageHandler onceki =
            qInstallMessageHandler([](QtMsgType tur, const QMessageLogContext&, const QString& m) {
                if (tur == QtWarningMsg) uyarilar << m;
            });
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
            QVERIFY(!uyarilar[0].contains(QLatin1String("vt-7391")));
        }
    }

    void yollarProgramAdiniIzler() {
        const QString ad = Yollar::ProgramDosyaAdi();
        QCOMPARE(ad, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
        QCOMPARE(QFileInfo(Yollar::OrtakAyarDosyasi()).fileName(), ad + QStringLiteral(".ini"));
        QStandardPaths::setTestModeEnabled(true);
        const QString kisisel = Yollar::KisiselAyarDosyasi();
        QCOMPARE(QFileInfo(kisisel).fileName(), ad + QStringLiteral(".ini"));
        QCOMPARE(QFileInfo(kisisel).dir().dirName(), ad);
        QVERIFY(QFileInfo(kisisel).dir().exists());
        QCOMPARE(QFileInfo(Yollar::KisiselYanDosya(QStringLiteral("_Teklifler.flt"))).fileName(),
                 ad + QStringLiteral("_Teklifler.flt"));
        QCOMPARE(
            Yollar::VarsayilanVeritabani(),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vt/teklif.fdb")));
    }
};

QTEST_GUILESS_MAIN(TstAyarlar)
#include "tst_ayarlar.moc"
