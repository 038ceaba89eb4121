#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "access/formlogin.h"
#include "access/kullanicilar.h"
#include "access/oturum.h"
#include "core/dmveritabani.h"
#include "core/parola.h"
#include "testvt.h"
#include "widgets/mesaj.h"

class TstLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    QString kisiselYol;

    QString ortakYol() const { return vt->dm().reginifileOrtak().yol(); }
    // A fresh settings pair for each case, the database as it is.
    void ayarlariSifirla() {
        QFile::remove(ortakYol());
        QFile::remove(kisiselYol);
        vt->dm().reginifileOrtak().setYol(ortakYol());
        vt->dm().reginifileKisisel().setYol(kisiselYol);
        vt->dm().OturumAc(QString(), 0);
    }
    QString dosya(const QString& yol) {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void doldur(TformLogin& f, const QString& kullanici, const QString& parola) {
        f.checkYerel->setChecked(true);
        f.edVeritabani->setText(vt->bilgi().veritabani);
        f.edKullaniciAdi->setText(kullanici);
        f.edKullaniciParola->setText(parola);
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        kisiselYol = QDir(vt->klasor()).filePath(QStringLiteral("kisi/Dorvanta/Dorvanta.ini"));
        QDir().mkpath(QFileInfo(kisiselYol).absolutePath());
        TKullaniciGirdisi g;
        g.yeni = true;
        g.ad = QStringLiteral("ali");
        g.tamAd = QStringLiteral("Ali Veli");
        g.parola = g.parolaTekrar = QStringLiteral("ali-parola");
        QVERIFY(KullaniciKaydet(g) > 0);
    }
    void init() { ayarlariSifirla(); }

    void ilkAcilis() {
        TformLogin f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Dorvanta"));
        QCOMPARE(f.edSunucuAdi->text(), QStringLiteral("localhost"));
        QVERIFY(f.edVeritabani->text().endsWith(QStringLiteral("vt/teklif.fdb")));
        QVERIFY(f.edKullaniciAdi->text().isEmpty());
        QVERIFY(f.buTamam->isDefault());
        QVERIFY(f.buYenidenCalistir->isHidden());
        QVERIFY(f.labelSurum->text().startsWith(QStringLiteral("Sürüm: ")));
    }

    // Each check stops the press with its own message; nothing is written before the connection.
    void mesajlar_data() {
        QTest::addColumn<bool>("yerel");
        QTest::addColumn<QString>("sunucu");
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("mesaj");
        QTest::addColumn<bool>("vtYazildi");
        const QString s1 = QStringLiteral("Sunucu adı alanını doldurunuz!");
        const QString s2 = QStringLiteral("Kullanıcı adı alanını doldurunuz!");
        const QString s4 = QStringLiteral("Veritabanına bağlantı sağlanamadı!");
        const QString s12 = QStringLiteral("Kullanıcı adı veya parola hatalı!");
        QTest::newRow("sunucu ve kullanıcı boş") << false << ""
                                                 << ""
                                                 << "" << s1 << false;
        QTest::newRow("sunucu boş") << false << ""
                                    << "admin"
                                    << "4721" << s1 << false;
        QTest::newRow("kullanıcı boş") << false << "localhost"
                                       << ""
                                       << "4721" << s2 << false;
        QTest::newRow("kullanıcı yalnız boşluk") << false << "localhost"
                                                 << "   "
                                                 << "4721" << s2 << false;
        QTest::newRow("bağlantı yok") << false << "127.0.0.1/1"
                                      << "admin"
                                      << "4721" << s4 << false;
        QTest::newRow("yerel, sunucu gerekmez") << true << ""
                                                << "admin"
                                                << "yanlis" << s12 << true;
        QTest::newRow("yanlış parola") << true << "localhost"
                                       << "admin"
                                       << "yanlis" << s12 << true;
        QTest::newRow("bilinmeyen kullanıcı") << true << "localhost"
                                              << "veli"
                                              << "4721" << s12 << true;
        QTest::newRow("boş parola") << true << "localhost"
                                    << "admin"
                                    << "" << s12 << true;
        QTest::newRow("parola boşlukla") << true << "localhost"
                                         << "admin"
                                         << " 4721" << s12 << true;
    }
    void mesajlar() {
        QFETCH(bool, yerel);
        QFETCH(QString, sunucu);
        QFETCH(QString, kullanici);
        QFETCH(QString, parola);
        QFETCH(QString, mesaj);
        QFETCH(bool, vtYazildi);
        TTestMesajlari m;
        TformLogin f;
        doldur(f, kullanici, parola);
        f.checkYerel->setChecked(yerel);
        f.edSunucuAdi->setText(sunucu);
        f.buTamam->click();
        QCOMPARE(f.Mesaj(), mesaj);
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(m.hepsi().isEmpty());
        QVERIFY(vt->dm().AktifKullanici().isEmpty());
        QVERIFY(!QFile::exists(kisiselYol));
        const QString ortak = dosya(ortakYol());
        QCOMPARE(ortak.contains(QStringLiteral("Veritabani=")), vtYazildi);
        // The server name is written only by a successful login.
        QVERIFY(!ortak.contains(QStringLiteral("Sunucu=")));
        // The connection is back for the next case.
        if (!vt->dm().BagliMi()) QVERIFY(vt->dm().Baglan(vt->bilgi()));
    }

    void yanlisParolaSonrakiAcilis() {
        {
            TformLogin f;
            doldur(f, QStringLiteral("admin"), QStringLiteral("yanlis"));
            f.edSunucuAdi->setText(QStringLiteral("baska-sunucu"));
            f.buTamam->click();
        }
        // The next start shows the new database path and the old server.
        vt->dm().reginifileOrtak().setYol(ortakYol());
        TformLogin f2;
        QCOMPARE(f2.edVeritabani->text(), QDir::toNativeSeparators(vt->bilgi().veritabani));
        QCOMPARE(f2.edSunucuAdi->text(), QStringLiteral("localhost"));
        QVERIFY(f2.checkYerel->isChecked());
        QVERIFY(!f2.edSunucuAdi->isEnabled());
    }

    void adminYazilisi_data() {
        QTest::addColumn<QString>("ad");
        QTest::newRow("küçük") << "admin";
        QTest::newRow("baş harf") << "Admin";
        QTest::newRow("büyük") << "ADMIN";
        QTest::newRow("Türkçe büyük") << "ADMİN";
        QTest::newRow("boşluklu") << "  admin ";
    }
    void adminYazilisi() {
        QFETCH(QString, ad);
        TformLogin f;
        doldur(f, ad, TTestVeritabani::yoneticiParolasi());
        f.edSunucuAdi->setText(QStringLiteral("sunucu1"));
        f.buTamam->click();
        QCOMPARE(f.Mesaj(), QString());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(vt->dm().AktifKullanici(), QStringLiteral("admin"));
        QCOMPARE(vt->dm().AktifYetki(), 1);
        QCOMPARE(f.edKullaniciAdi->text(), ad.trimmed());
        const TAyarDosyasi kisisel(kisiselYol);
        QCOMPARE(kisisel.oku(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi")),
                 ad.trimmed());
        const TAyarDosyasi ortak(ortakYol());
        QCOMPARE(ortak.oku(QStringLiteral("DATABASE"), QStringLiteral("Sunucu")),
                 QStringLiteral("sunucu1"));
        QCOMPARE(ortak.oku(QStringLiteral("DATABASE"), QStringLiteral("Yerel")),
                 QStringLiteral("1"));
    }

    // A name with "i" signs in whichever way the letters are typed under Turkish rules.
    void turkceAd_data() {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<bool>("girer");
        QTest::newRow("ali") << "ali" << true;
        QTest::newRow("Ali") << "Ali" << true;
        QTest::newRow("ALİ") << "ALİ" << true;
        QTest::newRow("ALI is alı") << "ALI" << false;
    }
    void turkceAd() {
        QFETCH(QString, ad);
        QFETCH(bool, girer);
        const TGirisSonucu s = KullaniciGirisi(ad, QStringLiteral("ali-parola"));
        QCOMPARE(s.bulundu, girer);
        if (girer) {
            QCOMPARE(s.kullanici, QStringLiteral("ali"));
            QCOMPARE(s.yetki, 0);
        }
    }

    void eskiDuzParolaDegistirilir() {
        QVERIFY(vt->dm().Calistir(
            QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, PAROLA, YETKI) "
                           "VALUES ('eski', 'Eski Kullanıcı', 'duz1234', 2)")));
        const TGirisSonucu s = KullaniciGirisi(QStringLiteral("ESKİ"), QStringLiteral("duz1234"));
        QVERIFY(s.bulundu);
        QCOMPARE(s.yetki, 2);
        const QString saklanan = vt->dm().SorguMetin(
            QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE KULLANICI_AD='eski'"));
        QVERIFY(ParolaSaklanmisMi(saklanan));
        QVERIFY(KullaniciGirisi(QStringLiteral("eski"), QStringLiteral("duz1234")).bulundu);
        QVERIFY(!KullaniciGirisi(QStringLiteral("eski"), QStringLiteral("duz123")).bulundu);
    }

    void bosSaklananParolaBosGirisleAcilmaz() {
        QVERIFY(vt->dm().Calistir(
            QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, PAROLA) "
                           "VALUES ('bos', 'Boş', NULL)")));
        QVERIFY(!KullaniciGirisi(QStringLiteral("bos"), QString()).bulundu);
    }

    void iptalHicbirSeyYazmaz() {
        TformLogin f;
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(ortakYol()));
        QVERIFY(!QFile::exists(kisiselYol));
    }

    void odakIlkBosAlanda() {
        vt->dm().reginifileKisisel().yaz(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi"),
                                         QStringLiteral("ali"));
        {
            TformLogin f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QCOMPARE(QApplication::focusWidget(), f.edKullaniciParola);
        }
        QFile::remove(kisiselYol);
        vt->dm().reginifileKisisel().setYol(kisiselYol);
        TformLogin f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(QApplication::focusWidget(), f.edKullaniciAdi);
    }

    void yerelVeritabaniOlusturulur_data() {
        QTest::addColumn<bool>("cevap");
        QTest::newRow("evet") << true;
        QTest::newRow("hayır") << false;
    }
    void yerelVeritabaniOlusturulur() {
        QFETCH(bool, cevap);
        const QString yeni =
            QDir(vt->klasor()).filePath(QStringLiteral("yeni/%1.fdb").arg(cevap ? 1 : 0));
        QVERIFY(vt->dm().korunanAyarlar().YoneticiIlkParolasiYaz(QStringLiteral("ilk-5678")));
        TTestMesajlari m;
        m.cevaplar << cevap;
        TformLogin f;
        f.checkYerel->setChecked(true);
        f.edVeritabani->setText(yeni);
        f.edKullaniciAdi->setText(QStringLiteral("admin"));
        f.edKullaniciParola->setText(QStringLiteral("ilk-5678"));
        f.buTamam->click();
        QCOMPARE(m.sorular.size(), 1);
        QVERIFY(m.sorular.first().contains(QStringLiteral("Veritabanı dosyası bulunamadı")));
        QCOMPARE(QFile::exists(yeni), cevap);
        if (cevap) {
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(vt->dm().VeritabaniSurumu(), TdmVeritabani::SonSurum());
            QCOMPARE(vt->dm().AktifKullanici(), QStringLiteral("admin"));
        } else {
            QCOMPARE(f.Mesaj(), QStringLiteral("Veritabanı dosyası bulunamadı!"));
        }
        vt->dm().korunanAyarlar().YoneticiIlkParolasiYaz(QString());
        QVERIFY(vt->dm().Baglan(vt->bilgi()));
    }

    void ilkParolaYoksaOlusturulmaz() {
        TTestMesajlari m;
        m.cevaplar << true;
        const QString yeni = QDir(vt->klasor()).filePath(QStringLiteral("parolasiz.fdb"));
        TformLogin f;
        f.checkYerel->setChecked(true);
        f.edVeritabani->setText(yeni);
        f.edKullaniciAdi->setText(QStringLiteral("admin"));
        f.buTamam->click();
        QVERIFY(!QFile::exists(yeni));
        QVERIFY(f.Mesaj().contains(QStringLiteral("ilk parolası")));
    }
};

QTEST_MAIN(TstLogin)
#include "tst_login.moc"
