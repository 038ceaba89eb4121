/*
 * Drives the login dialog TformLogin and the sign-in function KullaniciGirisi against the database
 * that TTestVeritabani prepares in its own folder. initTestCase builds that database, places the
 * personal settings file under the same folder and adds the user ali. init then deletes both
 * settings files and signs out before every case, so each case sees only the settings it writes
 * itself. Most cases fill the dialog through doldur, press buTamam and compare the panel text from
 * Mesaj(), the dialog result, the session and the settings files. Cases that switch the database
 * or set the initial administrator password restore both before they end, because every later case
 * shares the same vt.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "access/kullanicilar.h"
#include "access/oturum.h"
#include "access/ui/formlogin.h"
#include "core/dmveritabani.h"
#include "core/parola.h"
#include "core/vtolustur.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"

// Qt Test runs each private slot as a case in declaration order and calls init before each one; vt
// and kisiselYol live across all of them.
class TstLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Path of the personal settings file, set once in initTestCase; cases check whether it exists
    // to tell if a login wrote the user name.
    QString kisiselYol;

    // Reads the shared settings path back from the settings object, so it always follows the path
    // setYol last gave it.
    QString ortakYol() const { return vt->dm().ayarlar().ortak().yol(); }
    // A fresh settings pair for each case, the database as it is.
    void ayarlariSifirla() {
        // Both files are deleted first and the same paths are then handed back to setYol, so both
        // settings objects point at files that do not exist; the cases below expect both files to
        // start absent.
        QFile::remove(ortakYol());
        QFile::remove(kisiselYol);
        vt->dm().ayarlar().ortak().setYol(ortakYol());
        vt->dm().ayarlar().kisisel().setYol(kisiselYol);
        // An empty name with rights 0 leaves nobody signed in; mesajlar checks this through
        // kullanici() staying empty after a failed press.
        vt->dm().oturum().Ac(QString(), 0);
    }
    // Returns the whole file as UTF-8 text, or an empty string when it cannot be opened, so a
    // missing settings file reads as one that holds no keys.
    QString dosya(const QString& yol) {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Ticks the local box and fills in the test database path before the name and password, so a
    // case only sets the fields it is about; mesajlar overrides checkYerel afterwards.
    void doldur(TformLogin& f, const QString& kullanici, const QString& parola) {
        f.checkYerel->setChecked(true);
        f.edVeritabani->setText(vt->bilgi().veritabani);
        f.edKullaniciAdi->setText(kullanici);
        f.edKullaniciParola->setText(parola);
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        // QVERIFY2 shows the database's own error text when the setup fails, instead of a bare
        // false.
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        // The personal file sits in a subfolder of the test folder. mkpath creates that folder in
        // advance, because only the file itself is expected to appear later.
        kisiselYol = QDir(vt->klasor()).filePath(QStringLiteral("kisi/Dorvanta/Dorvanta.ini"));
        QDir().mkpath(QFileInfo(kisiselYol).absolutePath());
        TKullaniciGirdisi g;
        g.yeni = true;
        g.ad = QStringLiteral("ali");
        g.tamAd = QStringLiteral("Ali Veli");
        g.parola = g.parolaTekrar = QStringLiteral("ali-parola");
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);  // adding users is for administrators
        QVERIFY(KullaniciKaydet(g).basarili());
        // Signs out again, so that no case starts with the administrator's rights left over from
        // the setup.
        vt->dm().oturum().Ac(QString(), 0);
    }
    void init() { ayarlariSifirla(); }

    // With no settings files present, the dialog has to show its built-in defaults.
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
        // When both fields are empty, the server message comes first, which fixes the order of the
        // checks: server, then name.
        QTest::newRow("sunucu ve kullanıcı boş") << false << ""
                                                 << ""
                                                 << "" << s1 << false;
        QTest::newRow("sunucu boş") << false << ""
                                    << "admin"
                                    << "4721" << s1 << false;
        QTest::newRow("kullanıcı boş") << false << "localhost"
                                       << ""
                                       << "4721" << s2 << false;
        // A name made only of spaces counts as empty, so the name is trimmed before it is checked.
        QTest::newRow("kullanıcı yalnız boşluk") << false << "localhost"
                                                 << "   "
                                                 << "4721" << s2 << false;
        // A server that cannot be reached gives the connection message and writes nothing to the
        // shared file.
        QTest::newRow("bağlantı yok") << false << "127.0.0.1/1"
                                      << "admin"
                                      << "4721" << s4 << false;
        // With checkYerel on, the empty server field is never checked, so the press goes on to the
        // password.
        QTest::newRow("yerel, sunucu gerekmez") << true << ""
                                                << "admin"
                                                << "yanlis" << s12 << true;
        QTest::newRow("yanlış parola") << true << "localhost"
                                       << "admin"
                                       << "yanlis" << s12 << true;
        // An unknown name gets the same message as a wrong password, so the answer does not reveal
        // which names exist.
        QTest::newRow("bilinmeyen kullanıcı") << true << "localhost"
                                              << "veli"
                                              << "4721" << s12 << true;
        QTest::newRow("boş parola") << true << "localhost"
                                    << "admin"
                                    << "" << s12 << true;
        // Unlike the name, the password keeps its leading space; this row is refused with the
        // usual wrong-password message.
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
        // m is created before the form; m.hepsi() being empty afterwards shows that every failure
        // went only to the dialog's panel.
        TTestMesajlari m;
        TformLogin f;
        doldur(f, kullanici, parola);
        // Applied after doldur, so the row's own value replaces the ticked box that doldur set.
        f.checkYerel->setChecked(yerel);
        f.edSunucuAdi->setText(sunucu);
        f.buTamam->click();
        QCOMPARE(f.Mesaj(), mesaj);
        // A refused press leaves the dialog open with its result still Rejected.
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(m.hepsi().isEmpty());
        QVERIFY(vt->dm().oturum().kullanici().isEmpty());
        // The personal file holds the signed-in user's name, so no failed row may create it.
        QVERIFY(!QFile::exists(kisiselYol));
        const QString ortak = dosya(ortakYol());
        // For example, the row "bağlantı yok" expects no Veritabani= key, while "yanlış parola"
        // expects one.
        QCOMPARE(ortak.contains(QStringLiteral("Veritabani=")), vtYazildi);
        // The server name is written only by a successful login.
        QVERIFY(!ortak.contains(QStringLiteral("Sunucu=")));
        // The connection is back for the next case.
        if (!vt->dm().vt().BagliMi()) QVERIFY(vt->dm().vt().Baglan(vt->bilgi()));
    }

    // The inner block destroys the first form before f2 is built, so f2 reads the settings exactly
    // as the failed press left them.
    void yanlisParolaSonrakiAcilis() {
        {
            TformLogin f;
            doldur(f, QStringLiteral("admin"), QStringLiteral("yanlis"));
            f.edSunucuAdi->setText(QStringLiteral("baska-sunucu"));
            f.buTamam->click();
        }
        // The next start shows the new database path and the old server.
        vt->dm().ayarlar().ortak().setYol(ortakYol());
        TformLogin f2;
        // The path comes back in the platform's native form, not as it was typed.
        QCOMPARE(f2.edVeritabani->text(), QDir::toNativeSeparators(vt->bilgi().veritabani));
        QCOMPARE(f2.edSunucuAdi->text(), QStringLiteral("localhost"));
        // The saved local choice is restored, and with it the server field stays disabled.
        QVERIFY(f2.checkYerel->isChecked());
        QVERIFY(!f2.edSunucuAdi->isEnabled());
    }

    // Every spelling is expected to sign in as the built-in admin: case is folded, including the
    // Turkish dotted İ, and outer spaces are trimmed.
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
        // The session holds the stored name "admin" whatever spelling was typed, together with
        // rights 1.
        QCOMPARE(vt->dm().oturum().kullanici(), QStringLiteral("admin"));
        QCOMPARE(vt->dm().oturum().yetki(), 1);
        // The name field and the personal file both keep the spelling as typed, only trimmed. For
        // example, "  admin " is saved as "admin" and "ADMIN" stays "ADMIN".
        QCOMPARE(f.edKullaniciAdi->text(), ad.trimmed());
        const TAyarDosyasi kisisel(kisiselYol);
        QCOMPARE(kisisel.oku(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi")),
                 ad.trimmed());
        const TAyarDosyasi ortak(ortakYol());
        // Only a successful login writes the server name and the local flag to the shared file.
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
        // Under Turkish rules, "ALI" lowercases to "alı", which is a different name from ali, so
        // it is not found.
        QTest::newRow("ALI is alı") << "ALI" << false;
    }
    void turkceAd() {
        QFETCH(QString, ad);
        QFETCH(bool, girer);
        // Calls the sign-in function directly, without the dialog; ali was added in initTestCase
        // with rights 0.
        const TGirisSonucu s = KullaniciGirisi(ad, QStringLiteral("ali-parola"));
        QCOMPARE(s.bulundu, girer);
        if (girer) {
            QCOMPARE(s.kullanici, QStringLiteral("ali"));
            QCOMPARE(s.yetki, 0);
        }
    }

    // A row inserted with plain SQL holds its password as plain text. One successful sign-in must
    // replace it with a form that ParolaSaklanmisMi accepts, and the same password must still work
    // afterwards.
    void eskiDuzParolaDegistirilir() {
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, PAROLA, YETKI) "
                           "VALUES ('eski', 'Eski Kullanıcı', 'duz1234', 2)")));
        // "ESKİ" lowercases under Turkish rules to the stored "eski".
        const TGirisSonucu s = KullaniciGirisi(QStringLiteral("ESKİ"), QStringLiteral("duz1234"));
        QVERIFY(s.bulundu);
        QCOMPARE(s.yetki, 2);
        const QString saklanan = vtMetin(
            vt->dm(), QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE KULLANICI_AD='eski'"));
        QVERIFY(ParolaSaklanmisMi(saklanan));
        QVERIFY(KullaniciGirisi(QStringLiteral("eski"), QStringLiteral("duz1234")).bulundu);
        // A shorter password that is a prefix of the real one is refused, so matching is on the
        // whole password.
        QVERIFY(!KullaniciGirisi(QStringLiteral("eski"), QStringLiteral("duz123")).bulundu);
    }

    // Every attempt with a password costs one Argon2id check, whether the name exists
    // or not and whatever form its password is stored in: the time of the answer
    // does not tell which names exist.
    void herGirisBirDenetim_data() {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<bool>("bulundu");
        QTest::newRow("unknown name") << "veli"
                                      << "ali-parola" << false;
        // A 500-character password for a missing name still costs exactly one check, no more.
        QTest::newRow("unknown name, long password")
            << "yok" << QString(500, QLatin1Char('x')) << false;
        QTest::newRow("known name, wrong password") << "ali"
                                                    << "yanlis" << false;
        QTest::newRow("known name, right password") << "ALİ"
                                                    << "ali-parola" << true;
        // A name whose password is still stored as plain text also costs exactly one check.
        QTest::newRow("plain password, wrong") << "duzkul"
                                               << "yanlis" << false;
    }
    void herGirisBirDenetim() {
        QFETCH(QString, ad);
        QFETCH(QString, parola);
        QFETCH(bool, bulundu);
        // The rows of this data table share the database, so duzkul is inserted only when no
        // earlier row has added it.
        if (vtTamsayi(
                vt->dm(),
                QStringLiteral("SELECT COUNT(*) FROM YETKILILER WHERE KULLANICI_AD='duzkul'")) == 0)
            QVERIFY(vt->dm().vt().Calistir(QStringLiteral(
                "INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, PAROLA, YETKI) "
                "VALUES ('duzkul', 'Düz', 'duz9999', 0)")));
        // The counter difference across one call must be exactly 1 for every row.
        const qint64 once = ParolaDogrulamaSayisi();
        const TGirisSonucu s = KullaniciGirisi(ad, parola);
        QCOMPARE(s.bulundu, bulundu);
        // A refused sign-in is not an error: hata stays empty and only bulundu is false.
        QVERIFY(s.hata.isEmpty());
        QCOMPARE(ParolaDogrulamaSayisi() - once, 1);
    }

    // A NULL stored password must not match an empty password typed in.
    void bosSaklananParolaBosGirisleAcilmaz() {
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, PAROLA) "
                           "VALUES ('bos', 'Boş', NULL)")));
        QVERIFY(!KullaniciGirisi(QStringLiteral("bos"), QString()).bulundu);
    }

    // Escape closes the dialog as a rejection, and neither settings file may be created by it.
    void iptalHicbirSeyYazmaz() {
        TformLogin f;
        f.show();
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(ortakYol()));
        QVERIFY(!QFile::exists(kisiselYol));
    }

    // With a remembered name, focus starts on the password field; without one, it starts on the
    // name field.
    void odakIlkBosAlanda() {
        vt->dm().ayarlar().kisisel().yaz(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi"),
                                         QStringLiteral("ali"));
        {
            TformLogin f;
            f.show();
            // Focus is only settled once the window is exposed, so the check waits for that first.
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QCOMPARE(QApplication::focusWidget(), f.edKullaniciParola);
        }
        // Deletes the remembered name and points the settings object at the path again, so the
        // second form finds no name.
        QFile::remove(kisiselYol);
        vt->dm().ayarlar().kisisel().setYol(kisiselYol);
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
        // Each row uses its own file, yeni/1.fdb or yeni/0.fdb, so the file created by the "evet"
        // row cannot affect the "hayır" row.
        const QString yeni =
            QDir(vt->klasor()).filePath(QStringLiteral("yeni/%1.fdb").arg(cevap ? 1 : 0));
        // The new database needs the initial administrator password; admin then signs in with that
        // same password.
        QVERIFY(vt->dm().ayarlar().korunan().YoneticiIlkParolasiYaz(QStringLiteral("ilk-5678")));
        TTestMesajlari m;
        // The question about the missing file gets cevap as its answer; the file must exist
        // afterwards only when cevap is true.
        m.cevaplar << cevap;
        TformLogin f;
        f.checkYerel->setChecked(true);
        f.edVeritabani->setText(yeni);
        f.edKullaniciAdi->setText(QStringLiteral("admin"));
        f.edKullaniciParola->setText(QStringLiteral("ilk-5678"));
        f.buTamam->click();
        // Exactly one question is asked per press.
        QCOMPARE(m.sorular.size(), 1);
        QVERIFY(m.sorular.first().contains(QStringLiteral("Veritabanı dosyası bulunamadı")));
        QCOMPARE(QFile::exists(yeni), cevap);
        if (cevap) {
            QCOMPARE(f.result(), int(QDialog::Accepted));
            // A database created this way is brought to the latest schema version before admin is
            // signed in.
            QCOMPARE(vtSurum(vt->dm()), TdmVeritabani::SonSurum());
            QCOMPARE(vt->dm().oturum().kullanici(), QStringLiteral("admin"));
        } else {
            QCOMPARE(f.Mesaj(), QStringLiteral("Veritabanı dosyası bulunamadı!"));
        }
        // Clears the initial password and reconnects to the test database, because the "evet" row
        // left the connection on the new file.
        vt->dm().ayarlar().korunan().YoneticiIlkParolasiYaz(QString());
        QVERIFY(vt->dm().vt().Baglan(vt->bilgi()));
    }

    // A database without a schema and an installation without the administrator's
    // initial password: the upgrade stops before the administrator is seeded, and
    // the panel says so instead of blaming the password.
    void guncellemeDurursaNedeniGorunur() {
        const QString yeni = QDir(vt->klasor()).filePath(QStringLiteral("semasiz.fdb"));
        TBaglantiBilgisi b;
        b.yerel = true;
        b.veritabani = yeni;
        QString hata;
        // Creates an empty database file without a schema; the check below makes sure no initial
        // password is set.
        QVERIFY2(VeritabaniDosyasiOlustur(b, &hata), qPrintable(hata));
        QVERIFY(vt->dm().ayarlar().korunan().YoneticiIlkParolasi().isEmpty());
        TTestMesajlari m;
        {
            TformLogin f;
            doldur(f, QStringLiteral("admin"), QStringLiteral("ilk-5678"));
            f.edVeritabani->setText(yeni);
            // The first press must stop at the upgrade and leave the schema below the latest
            // version.
            f.buTamam->click();
            QCOMPARE(f.result(), int(QDialog::Rejected));
            QVERIFY2(f.Mesaj().startsWith(QStringLiteral("Veritabanı güncellenemedi")),
                     qPrintable(f.Mesaj()));
            QVERIFY2(f.Mesaj().contains(QStringLiteral("ilk parolası")), qPrintable(f.Mesaj()));
            QVERIFY(!f.Mesaj().contains(QStringLiteral("parola hatalı")));
            QVERIFY(vtSurum(vt->dm()) < TdmVeritabani::SonSurum());
            // With the password in place the next press completes the schema and signs in.
            QVERIFY(
                vt->dm().ayarlar().korunan().YoneticiIlkParolasiYaz(QStringLiteral("ilk-5678")));
            // The same form is pressed again after the password has been written, with no need to
            // reopen it.
            f.buTamam->click();
            QCOMPARE(f.Mesaj(), QString());
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(vtSurum(vt->dm()), TdmVeritabani::SonSurum());
        }
        // Both outcomes were shown on the panel only, without any message box.
        QVERIFY(m.hepsi().isEmpty());
        // Clears the initial password again and returns the connection to the test database for
        // later cases.
        QVERIFY(vt->dm().ayarlar().korunan().YoneticiIlkParolasiYaz(QString()));
        QVERIFY(vt->dm().vt().Baglan(vt->bilgi()));
    }

    // The database refuses to replace an old plain password: the user, whose password
    // was right, still signs in, and the failure is told (on standard error and to
    // the user), not swallowed.
    void eskiParolaDegistirilemezse() {
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, PAROLA, YETKI) "
                           "VALUES ('kilitli', 'Kilitli Kullanıcı', 'duz5678', 0)")));
        // A trigger that raises on every update of YETKILILER makes the write that replaces the
        // plain password fail.
        QVERIFY(vt->dm().vt().BetikCalistir(
            QStringLiteral("CREATE EXCEPTION E_TEST_PAROLA 'parola yazilamaz';\n"
                           "CREATE TRIGGER T_TEST_PAROLA FOR YETKILILER BEFORE UPDATE AS BEGIN "
                           "EXCEPTION E_TEST_PAROLA; END;\n")));
        // The handler has to be a lambda without captures to convert to QtMessageHandler, so the
        // log it fills is a static list, cleared here first.
        static QStringList gunluk;
        gunluk.clear();
        // The previous handler is kept and put back once the form is gone.
        const QtMessageHandler onceki =
            qInstallMessageHandler([](QtMsgType tur, const QMessageLogContext&, const QString& s) {
                if (tur == QtWarningMsg) gunluk << s;
            });
        TTestMesajlari m;
        {
            TformLogin f;
            doldur(f, QStringLiteral("kilitli"), QStringLiteral("duz5678"));
            f.buTamam->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(vt->dm().oturum().kullanici(), QStringLiteral("kilitli"));
        }
        qInstallMessageHandler(onceki);
        // The user gets exactly one warning: it names the password change failure and never
        // contains the password itself.
        QCOMPARE(m.uyarilar.size(), 1);
        QVERIFY2(m.uyarilar[0].contains(QStringLiteral("parola")) &&
                     m.uyarilar[0].contains(QStringLiteral("değiştirilemedi")),
                 qPrintable(m.uyarilar[0]));
        QVERIFY(!m.uyarilar[0].contains(QStringLiteral("duz5678")));
        // The same failure also reaches the log as a warning, again without the plain password.
        QVERIFY(std::any_of(gunluk.cbegin(), gunluk.cend(), [](const QString& s) {
            return s.contains(QStringLiteral("değiştirilemedi")) && !s.contains("duz5678");
        }));
        // Because the update failed, the stored value is still the plain text.
        QCOMPARE(
            vtMetin(vt->dm(),
                    QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE KULLANICI_AD='kilitli'")),
            QStringLiteral("duz5678"));
        // Drops the trigger before the exception it raises.
        QVERIFY(vt->dm().vt().BetikCalistir(
            QStringLiteral("DROP TRIGGER T_TEST_PAROLA;\nDROP EXCEPTION E_TEST_PAROLA;\n")));
        // Once the database takes the write again, the next sign-in replaces it.
        QVERIFY(KullaniciGirisi(QStringLiteral("kilitli"), QStringLiteral("duz5678")).bulundu);
        QVERIFY(ParolaSaklanmisMi(
            vtMetin(vt->dm(),
                    QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE KULLANICI_AD='kilitli'"))));
    }

    // A protected settings file that others may read: the administrator is told on
    // signing in; other users are not (the warning names a file they cannot fix).
    void korunanDosyaOkunabilirse_data() {
        QTest::addColumn<QString>("kullanici");
        QTest::addColumn<QString>("parola");
        // File permission bits as an octal mode. 0644 lets everyone read the file, 0640 lets the
        // group read it and 0600 lets only the owner read it.
        QTest::addColumn<int>("kip");
        QTest::addColumn<bool>("uyarir");
        QTest::newRow("admin, 0644")
            << "admin" << TTestVeritabani::yoneticiParolasi() << 0644 << true;
        // Root's own file may be read by its group (the system installation's layout).
        QTest::newRow("admin, 0640")
            << "admin" << TTestVeritabani::yoneticiParolasi() << 0640 << (::geteuid() != 0);
        // Only the owner can read the file, so there is nothing to report.
        QTest::newRow("admin, 0600")
            << "admin" << TTestVeritabani::yoneticiParolasi() << 0600 << false;
        // A user who is not an administrator is never warned, even at 0644.
        QTest::newRow("user, 0644") << "ali"
                                    << "ali-parola" << 0644 << false;
    }
    void korunanDosyaOkunabilirse() {
        QFETCH(QString, kullanici);
        QFETCH(QString, parola);
        QFETCH(int, kip);
        QFETCH(bool, uyarir);
        TKorunanAyarlar& k = vt->dm().ayarlar().korunan();
        // Rewrites the database password unchanged; the chmod below can only succeed once the file
        // at k.yol() exists.
        QVERIFY(k.VeritabaniParolasiYaz(k.VeritabaniParolasi()));
        QVERIFY(::chmod(QFile::encodeName(k.yol()).constData(), mode_t(kip)) == 0);
        TTestMesajlari m;
        TformLogin f;
        doldur(f, kullanici, parola);
        // The press runs with the loosened mode; the next line sets 0600 back before any check can
        // stop the case.
        f.buTamam->click();
        ::chmod(QFile::encodeName(k.yol()).constData(), 0600);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(m.uyarilar.size(), uyarir ? 1 : 0);
        // The warning names the protected file's path.
        if (uyarir) QVERIFY2(m.uyarilar[0].contains(k.yol()), qPrintable(m.uyarilar[0]));
    }

    // Even when the answer to the question is yes, no file is created without the initial
    // administrator password, and the panel names that password as the reason.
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

// QTEST_MAIN creates the application object the widgets need, then runs every slot.
QTEST_MAIN(TstLogin)
#include "tst_login.moc"
