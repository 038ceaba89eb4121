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

    void yazilamayanDosya() {
        if (geteuid() == 0) QSKIP("root writes everywhere");
        QTemporaryDir d;
        QFile::setPermissions(d.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        TAyarDosyasi a(d.filePath(QStringLiteral("a.ini")));
        QString hata;
        QVERIFY(!a.yaz(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1"), &hata));
        QVERIFY(hata.contains(QLatin1String("yazılamadı")));
        QFile::setPermissions(
            d.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
