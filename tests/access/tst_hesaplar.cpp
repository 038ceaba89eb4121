// Accounts mode on the test server: each program user connects as a database
// account of its own, and the roles let an account do what the program does and no
// more, whichever program it connects with.
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "access/hesaplar.h"
#include "access/kullanicilar.h"
#include "access/ui/formlogin.h"
#include "core/dmveritabani.h"
#include "core/programayarlari.h"
#include "core/yetki.h"
#include "quotes/teklifdeposu.h"
#include "rates/kurindir.h"
#include "service/zelvora.h"
#include "testprogram.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"

namespace {
// Every statement refused in yasakYazimlar must produce a message that starts with this text.
const QString kYetkisiz = QStringLiteral("Bu işlem için yetkiniz yok");
}

// Qt runs the private slots in declaration order, and later tests rely on state left behind by
// earlier ones: the accounts and one-time passwords from initTestCase, users added along the way,
// and password changes recorded in parolalar.
class TstHesaplar : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    QMap<QString, QString> parolalar;  // the one-time passwords handed out by the switch

    // Copies the test server's connection data and replaces the user, password and role. The
    // password is looked up by the lower-case name first, then by the name as given: "ali" matches
    // directly, while "ZELVORA_T" misses as "zelvora_t" and is then found under its upper-case
    // key.
    TBaglantiBilgisi hesapBilgisi(const QString& hesap, const QString& rol) const {
        TBaglantiBilgisi b = vt->bilgi();
        b.kullanici = hesap;
        b.parola = parolalar.value(hesap.toLower(), parolalar.value(hesap));
        b.rol = rol;
        return b;
    }
    // Connects `v` as an account with a role and checks that the server gave it.
    void baglan(TVeritabani& v, const QString& hesap, const QString& rol) {
        // A failed QVERIFY here returns from this helper only; the test still records the failure,
        // and the caller's later checks run on a connection that may be down.
        QString h;
        QVERIFY2(v.Baglan(hesapBilgisi(hesap, rol), &h), qPrintable(h));
        // TRIM drops any padding so the comparison with the role constant is exact.
        const TDegerSonucu<QVariant> r =
            v.SorguDeger(QStringLiteral("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"));
        QVERIFY2(r, qPrintable(r.mesaj()));
        QCOMPARE(r->toString(), rol);
    }
    // Builds an unsaved quote through the depot: a prepared new quote, a subject, and one line of
    // 3 units at 1.5 with 20% VAT, then the depot's totals. Failures here only warn, so they
    // surface when the caller saves.
    TTeklifBelgesi kayitliTeklif(TTeklifDeposu& depo) {
        TTeklifBelgesi b;
        if (const TSonuc h = depo.YeniTeklifHazirla(b); !h) qWarning() << h.mesaj();
        b.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("Hesapla kayıt"));
        TTeklifSatiri s;
        s.urunAd = s.urunAciklama = QStringLiteral("Vida");
        s.urunSatisBirim = QStringLiteral("Ad.");
        s.teklifMiktar = 3;
        s.teklifFiyat = 1.5;
        s.urunSatisKdvOran = 20;
        b.SatirEkle(s);
        b.TumunuHesapla();
        if (const TSonuc h = depo.ToplamlariHesapla(b); !h) qWarning() << h.mesaj();
        return b;
    }

  private slots:
    // Without a reachable test server, the whole class is skipped rather than failed.
    void initTestCase() {
        if (!TTestVeritabani::sunucuVar())
            QSKIP("no Firebird test server (DORVANTA_TEST_SERVER); scripts/test starts one");
        SistemProgramiOlarakCalis();
        vt = std::make_unique<TTestVeritabani>(-1, TTestVeritabani::Tur::Sunucu);
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        // Two users are created before the switch: "ali", who can get an account, and a name with
        // a Turkish letter, which cannot.
        TKullaniciGirdisi g;
        g.yeni = true;
        g.ad = QStringLiteral("ali");
        g.tamAd = QStringLiteral("Ali Veli");
        g.parola = g.parolaTekrar = QStringLiteral("eski-parola");
        QVERIFY(KullaniciKaydet(g));
        g.ad = QStringLiteral("Ayşe");  // no account can carry this name
        QVERIFY(KullaniciKaydet(g));
        // The argument is the rate service's account name. The returned one-time passwords are
        // keyed by user, and the rate account's key is upper case (see etkinlestirmeHashBirakmaz).
        const TDegerSonucu<TEtkinlestirmeSonucu> r =
            HesaplariEtkinlestir(QStringLiteral("zelvora_t"));
        QVERIFY2(r, qPrintable(r.mesaj()));
        for (const THesapParolasi& p : r->parolalar) parolalar.insert(p.kullanici, p.parola);
        // Exactly one user is skipped, and its reason names that user.
        QCOMPARE(r->atlananlar.size(), 1);
        QVERIFY(r->atlananlar.first().contains(QStringLiteral("Ayşe")));
    }

    // Releasing the test database after the last test.
    void cleanupTestCase() { vt.reset(); }

    // Accepted names come back trimmed and upper-cased: "  Veli_2 " becomes "VELI_2". A non-ASCII
    // letter, an inner space, a leading digit, a double quote, the server administrator's name and
    // a 32-character name are all refused.
    void hesapAdi_data() {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("hesap");  // empty: refused
        QTest::newRow("küçük harf") << "ali"
                                    << "ALI";
        QTest::newRow("boşluklu") << "  Veli_2 "
                                  << "VELI_2";
        QTest::newRow("Türkçe harf") << "Ayşe"
                                     << "";
        QTest::newRow("ara boşluk") << "ali veli"
                                    << "";
        QTest::newRow("rakamla başlar") << "2ali"
                                        << "";
        QTest::newRow("tırnak") << "al\"i"
                                << "";
        QTest::newRow("sunucu yöneticisi") << "sysdba"
                                           << "";
        QTest::newRow("32 karakter") << QString(32, QLatin1Char('a')) << "";
    }
    // Success must match a non-empty expected account, and the account name must match exactly.
    void hesapAdi() {
        QFETCH(QString, ad);
        QFETCH(QString, hesap);
        const TDegerSonucu<QString> r = HesapAdi(ad);
        QCOMPARE(bool(r), !hesap.isEmpty());
        if (r) QCOMPARE(r.deger(), hesap);
    }

    // Single quotes are doubled inside the quoted literal: in "a'b''c", the one quote becomes two
    // and the two become four, giving 'a''b''''c'. Non-ASCII letters pass; an empty password, a
    // line break and a NUL are refused.
    void parolaLiterali_data() {
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("literal");  // empty: refused
        QTest::newRow("düz") << "abc"
                             << "'abc'";
        QTest::newRow("tırnaklı") << "a'b''c"
                                  << "'a''b''''c'";
        QTest::newRow("Türkçe") << "şifre"
                                << "'şifre'";
        QTest::newRow("boş") << ""
                             << "";
        QTest::newRow("satır sonu") << "ab\ncd"
                                    << "";
        QTest::newRow("sıfır") << QString(QStringLiteral("ab") + QChar(0)) << "";
    }
    void parolaLiterali() {
        QFETCH(QString, parola);
        QFETCH(QString, literal);
        const TDegerSonucu<QString> r = ParolaLiterali(parola);
        QCOMPARE(bool(r), !literal.isEmpty());
        if (r) QCOMPARE(r.deger(), literal);
    }

    // The switch leaves no password hash in the users table and asks every user
    // for a new password.
    void etkinlestirmeHashBirakmaz() {
        // The switch hands out passwords to admin, to ali and to the rate account, which is keyed
        // in upper case.
        QVERIFY(parolalar.contains(QStringLiteral("admin")));
        QVERIFY(parolalar.contains(QStringLiteral("ali")));
        QVERIFY(parolalar.contains(QStringLiteral("ZELVORA_T")));
        QCOMPARE(
            vtTamsayi(vt->dm(),
                      QStringLiteral("SELECT COUNT(*) FROM YETKILILER WHERE PAROLA IS NOT NULL")),
            0);
        // The count is exact, so any user added in initTestCase changes it.
        QCOMPARE(vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM YETKILILER WHERE "
                                                    "PAROLA_DEGISMELI = 1")),
                 2);
    }

    // The user role may not raise its own rights, write program settings, rates, ready texts,
    // units or status names, or run DDL or CREATE USER. The rates role may not write quotes or
    // settings, and may not even read quotes.
    void yasakYazimlar_data() {
        QTest::addColumn<QString>("hesap");
        QTest::addColumn<QString>("rol");
        QTest::addColumn<QString>("sql");
        const QString ali = QStringLiteral("ali"), kur = QStringLiteral("ZELVORA_T");
        const QString k = HesapRolleri::Kullanici, r = HesapRolleri::Kurlar;
        QTest::newRow("kullanıcı: kendini yönetici yapar")
            << ali << k << "UPDATE YETKILILER SET YETKI = 1";
        QTest::newRow("kullanıcı: program dosyası")
            << ali << k << "UPDATE AYARLAR SET UYG_1 = NULL";
        QTest::newRow("kullanıcı: kur yazar")
            << ali << k
            << "UPDATE OR INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, DOVIZ_ALIS) VALUES "
               "(CURRENT_DATE, 'USD', 1) MATCHING (KUR_TARIH, PK_DOVIZLER)";
        QTest::newRow("kullanıcı: hazır metin") << ali << k << "DELETE FROM METINLER";
        QTest::newRow("kullanıcı: birim") << ali << k << "DELETE FROM URUN_BIRIMLER";
        QTest::newRow("kullanıcı: durum adı")
            << ali << k << "UPDATE TEKLIF_DURUMLAR SET TEKLIF_DURUM_AD = 'x'";
        QTest::newRow("kullanıcı: CREATE") << ali << k << "CREATE TABLE X_HESAP (A INTEGER)";
        QTest::newRow("kullanıcı: ALTER")
            << ali << k << "ALTER TABLE TEKLIFLER ADD X_HESAP INTEGER";
        QTest::newRow("kullanıcı: DROP") << ali << k << "DROP TABLE ILLER";
        QTest::newRow("kullanıcı: hesap açar") << ali << k << "CREATE USER X_HESAP PASSWORD 'x'";
        QTest::newRow("kurlar: teklif yazar")
            << kur << r << "UPDATE TEKLIFLER SET TEKLIF_KONU = 'x'";
        QTest::newRow("kurlar: ayar yazar") << kur << r << "UPDATE AYARLAR SET UYG_1 = NULL";
        QTest::newRow("kurlar: teklif okur") << kur << r << "SELECT COUNT(*) FROM TEKLIFLER";
    }
    // Whatever program the account connects with, the server refuses, and the
    // refusal reads as a Turkish message.
    void yasakYazimlar() {
        // Each row opens a fresh connection with the row's account and role.
        QFETCH(QString, hesap);
        QFETCH(QString, rol);
        QFETCH(QString, sql);
        TVeritabani v;
        baglan(v, hesap, rol);
        const TSonuc s = v.Calistir(sql);
        QVERIFY(!s);
        QVERIFY2(s.mesaj().startsWith(kYetkisiz), qPrintable(s.mesaj()));
        // A permission error must leave the connection open.
        QVERIFY(v.BagliMi());
    }

    // The role goes into the driver's option string: anything but a plain name is
    // refused before it could add an option of its own.
    void rolDuzAdOlmali() {
        // The appended text would be a second driver option if the role were passed through
        // unchecked.
        TBaglantiBilgisi b = hesapBilgisi(QStringLiteral("ali"), HesapRolleri::Kullanici);
        b.rol += QStringLiteral(";ISC_DPB_LC_CTYPE=NONE");
        TVeritabani v;
        QString h;
        QVERIFY(!v.Baglan(b, &h));
        // The refusal comes before any connection attempt, with this exact message, and the object
        // stays disconnected.
        QCOMPARE(h, QStringLiteral("Geçersiz veritabanı rolü."));
        QVERIFY(!v.BagliMi());
    }

    // Saving, copying and revising a quote need no more than the user role.
    void kullaniciTeklifIsleri() {
        // Everything here runs through the depot on ali's user-role connection.
        TVeritabani v;
        baglan(v, QStringLiteral("ali"), HesapRolleri::Kullanici);
        TTeklifDeposu depo(v.baglanti());
        depo.setKullanici(QStringLiteral("ali"));
        TTeklifBelgesi b = kayitliTeklif(depo);
        TKayitSonucu r = depo.TeklifiKaydet(b);
        QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
        const int anahtar = b.teklif.anahtar();
        QVERIFY(!b.teklif.numara().isEmpty());

        TTeklifBelgesi kopya;
        const TSonuc k = depo.Kopyala(anahtar, kopya);
        QVERIFY2(k, qPrintable(k.mesaj()));
        r = depo.TeklifiKaydet(kopya);
        QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
        // A copy is saved as a new quote, so its key is greater than the original's.
        QVERIFY(kopya.teklif.anahtar() > anahtar);

        // A sent quote is revised.
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("UPDATE TEKLIFLER SET PK_TEKLIF_DURUMLAR = 10 WHERE PK_TEKLIFLER = ?"),
            {anahtar}));
        TTeklifBelgesi revize;
        const TSonuc h = depo.RevizeHazirla(anahtar, revize);
        QVERIFY2(h, qPrintable(h.mesaj()));
        r = depo.TeklifiKaydet(revize);
        QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
        // The first revision takes the original number plus "-R1".
        QCOMPARE(revize.teklif.numara(), b.teklif.numara() + QStringLiteral("-R1"));
    }

    // The rate service's account stores the day's rates.
    void kurHesabiKurYazar() {
        // kdm is built first, because the constructor makes it the process-wide module; dm1 is
        // then pointed back at the test's module, and kdm alone connects as the rate account.
        Tdm1 kdm;
        dm1 = &vt->dm();  // the module above made itself the process's
        QString h;
        QVERIFY2(
            kdm.vt().Baglan(hesapBilgisi(QStringLiteral("ZELVORA_T"), HesapRolleri::Kurlar), &h),
            qPrintable(h));
        TKurSayfasi sayfa;
        sayfa.tarih = QDate(2026, 3, 2);
        sayfa.satirlar.append({QStringLiteral("USD"), 36.1, 36.2, 36.0, 36.3});
        // The indirici writes through kdm, that is with the rates role, and the check counts the
        // page's date through the owner's connection.
        TKurIndirici indirici(kdm);
        QVERIFY2(indirici.SayfayiYaz(sayfa), qPrintable(indirici.sonHata()));
        QCOMPARE(vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR WHERE "
                                                    "KUR_TARIH = '2026-03-02'")),
                 1);
    }

    // The rate service in accounts mode connects as its own account with the rates
    // role, with the password of its own protected file.
    void kurHizmetiKendiHesabiyla() {
        // The shared settings in a temporary folder enable accounts mode, name the rate account in
        // lower case, and put its one-time password into the protected file.
        QTemporaryDir klasor;
        const QString ini = QDir(klasor.path()).filePath(QStringLiteral("Dorvanta.ini"));
        {
            TProgramAyarlari a;
            a.setOrtakAyarYolu(ini);
            QVERIFY(VeritabaniAnahtarlari::Sunucu.yaz(a.ortak(), vt->bilgi().sunucu));
            QVERIFY(VeritabaniAnahtarlari::Veritabani.yaz(a.ortak(), vt->bilgi().veritabani));
            QVERIFY(VeritabaniAnahtarlari::Hesaplar.yaz(a.ortak(), 1));
            QVERIFY(VeritabaniAnahtarlari::KurHesabi.yaz(a.ortak(), QStringLiteral("zelvora_t")));
            QVERIFY(a.korunan().VeritabaniParolasiYaz(parolalar.value("ZELVORA_T")));
        }
        Tdm1 kdm;
        dm1 = &vt->dm();
        TZelvora z(kdm, ini);
        // Log output is dropped; the timer handler is called directly instead of waiting for the
        // timer.
        z.gunluk = [](const QString&) {};
        z.Timer1Timer();
        QVERIFY(kdm.vt().BagliMi());
        // The settings give the account in lower case, but the connection carries the upper-case
        // account name.
        QCOMPARE(kdm.vt().baglantiBilgisi().kullanici, QStringLiteral("ZELVORA_T"));
        const TDegerSonucu<QVariant> rol =
            kdm.vt().SorguDeger(QStringLiteral("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"));
        QVERIFY2(rol, qPrintable(rol.mesaj()));
        QCOMPARE(rol->toString(), HesapRolleri::Kurlar);
    }

    // An administrator adds a user with the account-management connection; the user
    // signs in with that password only, changes it, and after the account is closed
    // cannot connect at all.
    void hesapEkleGirisKapat() {
        // Signs in with a mixed-case "Admin" and the one-time password: the result is the
        // administrator role, rights 1, a required password change and the latest schema version.
        TVeritabani yv;
        const THesapGirisi a =
            HesapGirisi(yv, vt->bilgi(), QStringLiteral("Admin"), parolalar.value("admin"));
        QVERIFY2(a.giris.bulundu, qPrintable(a.giris.hata));
        QCOMPARE(a.rol, HesapRolleri::Yonetici);
        QCOMPARE(a.giris.yetki, 1);
        QVERIFY(a.parolaDegismeli);
        QCOMPARE(a.semaSurumu, TdmVeritabani::SonSurum());

        // The users row is written first on the administrator's connection; HesapKur then gives it
        // an account with rights 0 and a password that contains a quote.
        QVERIFY(
            yv.Calistir(QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, "
                                       "KULLANICI_TAMAD, YETKI) VALUES ('veli', 'Veli', 0)")));
        {
            THesapYonetimi yonetim(yv);
            QVERIFY2(yonetim.durum(), qPrintable(yonetim.durum().mesaj()));
            const TSonuc s = HesapKur(yonetim.baglanti(), QStringLiteral("veli"), 0,
                                      QStringLiteral("V'1x"), true);
            QVERIFY2(s, qPrintable(s.mesaj()));
        }

        TVeritabani v;
        THesapGirisi g =
            HesapGirisi(v, vt->bilgi(), QStringLiteral("veli"), QStringLiteral("V'1y"));
        // A wrong password is reported as not found with an empty error, and the connection is
        // left closed.
        QVERIFY(!g.giris.bulundu);
        QVERIFY2(g.giris.hata.isEmpty(), qPrintable(g.giris.hata));
        QVERIFY(!v.BagliMi());
        // The last role remembered is the administrator's: the account has the other.
        g = HesapGirisi(v, vt->bilgi(), QStringLiteral("veli"), QStringLiteral("V'1x"),
                        HesapRolleri::Yonetici);
        QVERIFY2(g.giris.bulundu, qPrintable(g.giris.hata));
        QCOMPARE(g.rol, HesapRolleri::Kullanici);
        QCOMPARE(g.giris.kullanici, QStringLiteral("veli"));
        QCOMPARE(g.giris.yetki, 0);
        // A freshly set password must be changed at the next sign-in.
        QVERIFY(g.parolaDegismeli);

        const TSonuc d = KendiHesapParolasiniDegistir(v, QStringLiteral("yeni-2"));
        QVERIFY2(d, qPrintable(d.mesaj()));
        g = HesapGirisi(v, vt->bilgi(), QStringLiteral("veli"), QStringLiteral("V'1x"));
        QVERIFY(!g.giris.bulundu);
        g = HesapGirisi(v, vt->bilgi(), QStringLiteral("veli"), QStringLiteral("yeni-2"));
        QVERIFY2(g.giris.bulundu, qPrintable(g.giris.hata));
        // After the change, only the new password works and the flag is cleared.
        QVERIFY(!g.parolaDegismeli);
        QCOMPARE(vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM YETKILILER WHERE "
                                                    "PAROLA IS NOT NULL")),
                 0);
        // The account's own connection is closed before HesabiKapat runs on the owner's
        // connection.
        v.BaglantiyiKapat();

        const TSonuc k = HesabiKapat(vt->dm().vt().baglanti(), QStringLiteral("veli"));
        QVERIFY2(k, qPrintable(k.mesaj()));
        g = HesapGirisi(v, vt->bilgi(), QStringLiteral("veli"), QStringLiteral("yeni-2"));
        QVERIFY(!g.giris.bulundu);
        TBaglantiBilgisi b = vt->bilgi();
        b.kullanici = QStringLiteral("VELI");
        b.parola = QStringLiteral("yeni-2");
        // A raw connection with the upper-case account name and the last password is refused as
        // well, not only HesapGirisi.
        QVERIFY(!v.Baglan(b));
    }

    // An administrator who has just replaced the one-time password manages accounts
    // at once: the second connection logs in with the new password.
    void yeniParolaylaHesapYonetimi() {
        // The admin still has the one-time password here, since no earlier test changed it.
        TVeritabani yv;
        const THesapGirisi a =
            HesapGirisi(yv, vt->bilgi(), QStringLiteral("Admin"), parolalar.value("admin"));
        QVERIFY2(a.giris.bulundu, qPrintable(a.giris.hata));
        // "ayse" is plain ASCII and can carry an account, unlike the "Ayşe" refused in
        // initTestCase.
        QVERIFY(
            yv.Calistir(QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, "
                                       "KULLANICI_TAMAD, YETKI) VALUES ('ayse', 'Ayşe', 1)")));
        {
            THesapYonetimi yonetim(yv);
            QVERIFY2(yonetim.durum(), qPrintable(yonetim.durum().mesaj()));
            const TSonuc s = HesapKur(yonetim.baglanti(), QStringLiteral("ayse"), 1,
                                      QStringLiteral("tek-1"), true);
            QVERIFY2(s, qPrintable(s.mesaj()));
        }
        TVeritabani v;
        const THesapGirisi g =
            HesapGirisi(v, vt->bilgi(), QStringLiteral("ayse"), QStringLiteral("tek-1"));
        QVERIFY2(g.giris.bulundu, qPrintable(g.giris.hata));
        QVERIFY(g.parolaDegismeli);
        const TSonuc d = KendiHesapParolasiniDegistir(v, QStringLiteral("ayse-yeni-1"));
        QVERIFY2(d, qPrintable(d.mesaj()));
        // The new management object is built on ayse's own connection right after her password
        // change.
        THesapYonetimi yonetim(v);
        QVERIFY2(yonetim.durum(), qPrintable(yonetim.durum().mesaj()));
        v.BaglantiyiKapat();
        yv.BaglantiyiKapat();
    }

    // A user's account cannot manage accounts.
    void kullaniciHesapYonetemez() {
        // An account with the user role gets a failed durum() from THesapYonetimi.
        TVeritabani v;
        baglan(v, QStringLiteral("ali"), HesapRolleri::Kullanici);
        THesapYonetimi yonetim(v);
        QVERIFY(!yonetim.durum());
    }

    // The users window's operations in accounts mode, run by an administrator
    // signed in with their own account: a new user gets an account with the typed
    // password, new rights change the role, a deleted user cannot connect.
    void kullanicilarPenceresiHesaplarla() {
        // Turns on accounts mode in dm's shared settings and signs dm in with admin's own account,
        // so the users-window functions act as that administrator.
        Tdm1& dm = vt->dm();
        QVERIFY(VeritabaniAnahtarlari::Hesaplar.yaz(dm.ayarlar().ortak(), 1));
        const THesapGirisi a =
            HesapGirisi(dm.vt(), vt->bilgi(), QStringLiteral("admin"), parolalar.value("admin"));
        QVERIFY2(a.giris.bulundu, qPrintable(a.giris.hata));
        dm.oturum().Ac(a.giris.kullanici, a.giris.yetki);
        QVERIFY(HesapKipiMi());

        TKullaniciGirdisi g;
        g.yeni = true;
        g.ad = QStringLiteral("Selin");
        g.tamAd = QStringLiteral("Selin Kaya");
        g.parola = g.parolaTekrar = QStringLiteral("ilk'parola");
        // A name with a Turkish letter passes for "Selin" but is refused for "Şule" once accounts
        // mode is on; the typed password contains a quote.
        QVERIFY(KullaniciDenetle(g));
        const TDegerSonucu<int> pk = KullaniciKaydet(g);
        QVERIFY2(pk, qPrintable(pk.mesaj()));
        g.ad = QStringLiteral("Şule");
        QVERIFY(!KullaniciDenetle(g));

        TVeritabani v;
        THesapGirisi s = HesapGirisi(v, vt->bilgi(), QStringLiteral("selin"), g.parola);
        QVERIFY2(s.giris.bulundu, qPrintable(s.giris.hata));
        QCOMPARE(s.rol, HesapRolleri::Kullanici);
        QVERIFY(s.parolaDegismeli);
        // Only the typed password opens the account.
        QVERIFY(!HesapGirisi(v, vt->bilgi(), QStringLiteral("selin"), QStringLiteral("yanlış"))
                     .giris.bulundu);

        // Rights 1 switch the account's role to administrator on the next sign-in.
        const TSonuc y = KullaniciYetkiDegistir(*pk, 1);
        QVERIFY2(y, qPrintable(y.mesaj()));
        s = HesapGirisi(v, vt->bilgi(), QStringLiteral("selin"), g.parola);
        QVERIFY2(s.giris.bulundu, qPrintable(s.giris.hata));
        QCOMPARE(s.rol, HesapRolleri::Yonetici);
        QCOMPARE(s.giris.yetki, 1);

        // The administrator sets another user's password: no hash in the row.
        TKullaniciGirdisi d;
        d.pk = *pk;
        d.tamAd = g.tamAd;
        d.parola = d.parolaTekrar = QStringLiteral("ikinci-1");
        const TDegerSonucu<int> k = KullaniciKaydet(d);
        QVERIFY2(k, qPrintable(k.mesaj()));
        QVERIFY(HesapGirisi(v, vt->bilgi(), QStringLiteral("selin"), d.parola).giris.bulundu);
        QVERIFY(!HesapGirisi(v, vt->bilgi(), QStringLiteral("selin"), g.parola).giris.bulundu);
        v.BaglantiyiKapat();

        // Deleting the user closes the account: both HesapGirisi and a raw connection with "SELIN"
        // are refused.
        const TSonuc sil = KullaniciSil(*pk);
        QVERIFY2(sil, qPrintable(sil.mesaj()));
        QVERIFY(!HesapGirisi(v, vt->bilgi(), QStringLiteral("selin"), d.parola).giris.bulundu);
        TBaglantiBilgisi b = vt->bilgi();
        b.kullanici = QStringLiteral("SELIN");
        b.parola = d.parola;
        QVERIFY(!v.Baglan(b));
        const TDegerSonucu<QVariant> hash = dm.vt().SorguDeger(
            QStringLiteral("SELECT COUNT(*) FROM YETKILILER WHERE PAROLA IS NOT NULL"));
        QVERIFY2(hash, qPrintable(hash.mesaj()));
        QCOMPARE(hash->toInt(), 0);

        // Back to the owner's connection for what follows.
        QVERIFY(VeritabaniAnahtarlari::Hesaplar.yaz(dm.ayarlar().ortak(), 0));
        QVERIFY(dm.vt().Baglan(vt->bilgi()));
    }

    // The login window of a desktop in accounts mode: its protected file holds no
    // database password; the user's account and password are all it needs.
    void girisPenceresiHesapla_data() {
        // Runs once per row, and each run starts by setting ali's password. Row one replaces the
        // one-time password with ali-yeni-1, signs in, then changes it to ali-yeni-3. Row two
        // connects with ali-yeni-3, sets it back to ali-yeni-1, and then fails with ali-yeni-2.
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("girer");
        QTest::newRow("doğru parola") << "ali-yeni-1" << true;
        QTest::newRow("yanlış parola") << "ali-yeni-2" << false;
    }
    void girisPenceresiHesapla() {
        QFETCH(QString, parola);
        QFETCH(bool, girer);
        Tdm1& dm = vt->dm();
        {
            // The one-time password is replaced first, as at the first sign-in.
            TVeritabani v;
            baglan(v, QStringLiteral("ali"), HesapRolleri::Kullanici);
            const TSonuc s = KendiHesapParolasiniDegistir(v, QStringLiteral("ali-yeni-1"));
            QVERIFY2(s, qPrintable(s.mesaj()));
            // parolalar is kept current because baglan and later tests read ali's password from
            // it.
            parolalar.insert(QStringLiteral("ali"), QStringLiteral("ali-yeni-1"));
        }
        // The personal settings file is placed in the test folder, where the form records the
        // signed-in role.
        dm.ayarlar().kisisel().setYol(
            QDir(vt->klasor()).filePath(QStringLiteral("kisi/Dorvanta.ini")));
        QVERIFY(VeritabaniAnahtarlari::Hesaplar.yaz(dm.ayarlar().ortak(), 1));
        // The protected file holds no database password: the form has to connect with the user's
        // own account.
        QVERIFY(dm.ayarlar().korunan().VeritabaniParolasi().isEmpty());
        // dm's connection is closed, so only the form's sign-in can open it again.
        dm.vt().BaglantiyiKapat();
        TTestMesajlari m;
        {
            TformLogin f;
            f.checkYerel->setChecked(false);
            f.edSunucuAdi->setText(vt->bilgi().sunucu);
            f.edVeritabani->setText(vt->bilgi().veritabani);
            f.edKullaniciAdi->setText(QStringLiteral("ali"));
            f.edKullaniciParola->setText(parola);
            f.buTamam->click();
            QCOMPARE(f.result() == QDialog::Accepted, girer);
            if (girer) {
                QCOMPARE(dm.oturum().kullanici(), QStringLiteral("ali"));
                // The session keeps the typed name, while the database connection uses the
                // upper-case account name.
                QCOMPARE(dm.vt().baglantiBilgisi().kullanici, QStringLiteral("ALI"));
                QCOMPARE(dm.vt().baglantiBilgisi().rol, HesapRolleri::Kullanici);
                QCOMPARE(dm.ayarlar().kisisel().oku(QStringLiteral("LOGIN"), QStringLiteral("Rol")),
                         HesapRolleri::Kullanici);
                // The main window's password change: the signed-in user's own row.
                const TDegerSonucu<TKullanici> k = KullaniciOku(QStringLiteral("ali"));
                QVERIFY2(k, qPrintable(k.mesaj()));
                TKullaniciGirdisi d;
                d.pk = k->pk;
                d.tamAd = k->tamAd;
                // Saving the signed-in user's own row with a new password changes the account's
                // password.
                d.parola = d.parolaTekrar = QStringLiteral("ali-yeni-3");
                const TDegerSonucu<int> r = KullaniciKaydet(d);
                QVERIFY2(r, qPrintable(r.mesaj()));
                parolalar.insert(QStringLiteral("ali"), d.parola);
                TVeritabani v;
                QVERIFY(HesapGirisi(v, vt->bilgi(), QStringLiteral("ali"), d.parola).giris.bulundu);
            } else {
                QCOMPARE(f.Mesaj(), QStringLiteral("Kullanıcı adı veya parola hatalı!"));
                // A failed sign-in shows this message and leaves dm disconnected.
                QVERIFY(!dm.vt().BagliMi());
            }
        }
        // Restores the owner's connection for the tests that follow.
        QVERIFY(VeritabaniAnahtarlari::Hesaplar.yaz(dm.ayarlar().ortak(), 0));
        QVERIFY(dm.vt().Baglan(vt->bilgi()));
    }

    // The administrator's commands: an account with the password from standard
    // input, then closed; wrong usage and names that can be no account refused.
    void komutSatiri() {
        // The command-line binary is copied into a temporary folder, and the shared settings are
        // written beside the copy. Unlike the desktop, these settings keep the owner's password in
        // the protected file.
        QTemporaryDir klasor;
        const QString program = QDir(klasor.path()).filePath(QStringLiteral("dorvanta-cli"));
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
        TProgramAyarlari ayarlar;
        ayarlar.setOrtakAyarYolu(QDir(klasor.path()).filePath(QStringLiteral("Dorvanta.ini")));
        QVERIFY(VeritabaniAnahtarlari::Sunucu.yaz(ayarlar.ortak(), vt->bilgi().sunucu));
        QVERIFY(VeritabaniAnahtarlari::Veritabani.yaz(ayarlar.ortak(), vt->bilgi().veritabani));
        QVERIFY(VeritabaniAnahtarlari::Hesaplar.yaz(ayarlar.ortak(), 1));
        QVERIFY(ayarlar.korunan().VeritabaniParolasiYaz(vt->bilgi().parola));

        // The new user's password is fed through standard input and must not appear in the output.
        TProgramSonucu r = ProgramCalistir(
            program, {"user", "add", "cem", "--full-name", "Cem Er", "--rights", "0"}, "c'em-1\n");
        QVERIFY2(r.kod == 0, qPrintable(r.err));
        QVERIFY(!r.out.contains(QStringLiteral("c'em-1")));
        TVeritabani v;
        THesapGirisi g =
            HesapGirisi(v, vt->bilgi(), QStringLiteral("cem"), QStringLiteral("c'em-1"));
        QVERIFY2(g.giris.bulundu, qPrintable(g.giris.hata));
        QCOMPARE(g.rol, HesapRolleri::Kullanici);
        QVERIFY(g.parolaDegismeli);
        v.BaglantiyiKapat();

        // After disable, the same password no longer signs in.
        r = ProgramCalistir(program, {"user", "disable", "cem"});
        QVERIFY2(r.kod == 0, qPrintable(r.err));
        QVERIFY(!HesapGirisi(v, vt->bilgi(), QStringLiteral("cem"), QStringLiteral("c'em-1"))
                     .giris.bulundu);

        // Wrong usage exits with 2: a missing full name or rights, rights 2, or a missing user
        // name. Each call gets a password on standard input, so the exit code comes from the usage
        // check itself.
        for (const QStringList& yanlis :
             {QStringList{"user", "add", "cem"},
              QStringList{"user", "add", "x", "--full-name", "X", "--rights", "2"},
              QStringList{"user", "passwd"}, QStringList{"user", "disable"}}) {
            r = ProgramCalistir(program, yanlis, "p\n");
            QVERIFY2(r.kod == 2, qPrintable(yanlis.join(' ')));
        }
        // A well-formed command for a name that cannot be an account exits with 1 and explains
        // why.
        r = ProgramCalistir(program, {"user", "add", "Ayşe2", "--full-name", "A", "--rights", "0"},
                            "p-123\n");
        QCOMPARE(r.kod, 1);
        QVERIFY(r.err.contains(QStringLiteral("bir veritabanı hesabının adı olamaz")));
    }

    // A desktop in accounts mode signs in with settings that hold no database
    // password at all.
    void korunanDosyaParolasiz() {
        // Settings with accounts mode on but nothing in the protected file give a connection with
        // an empty password.
        QTemporaryDir klasor;
        TProgramAyarlari ayarlar;
        ayarlar.setOrtakAyarYolu(QDir(klasor.path()).filePath(QStringLiteral("Dorvanta.ini")));
        QVERIFY(VeritabaniAnahtarlari::Sunucu.yaz(ayarlar.ortak(), vt->bilgi().sunucu));
        QVERIFY(VeritabaniAnahtarlari::Veritabani.yaz(ayarlar.ortak(), vt->bilgi().veritabani));
        QVERIFY(VeritabaniAnahtarlari::Hesaplar.yaz(ayarlar.ortak(), 1));
        const TBaglantiBilgisi b = ayarlar.AyarlardanBaglanti();
        QVERIFY(b.parola.isEmpty());
        TVeritabani v;
        // ali's current password comes from parolalar, last set by girisPenceresiHesapla.
        const THesapGirisi g = HesapGirisi(v, b, QStringLiteral("ali"), parolalar.value("ali"));
        QVERIFY2(g.giris.bulundu, qPrintable(g.giris.hata));
        QCOMPARE(g.rol, HesapRolleri::Kullanici);
        // The signed-in user role can read quotes.
        QVERIFY(v.SorguDeger(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")));
    }
};

// The login form test needs a widget application, which QTEST_MAIN provides when the widgets
// module is linked.
QTEST_MAIN(TstHesaplar)
#include "tst_hesaplar.moc"
