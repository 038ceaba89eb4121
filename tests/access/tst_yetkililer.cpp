/*
 * Exercises user administration: the checks in KullaniciDenetle, saving through KullaniciKaydet,
 * the single-user dialog TformKullanici, the list window TformYetkililer and its model, and the
 * rights each user function demands. All cases share one TTestVeritabani. initTestCase adds
 * "mevcut", and init signs in as admin with rights 1 before every case, so a case that signs in as
 * someone else affects only itself. Helpers read YETKILILER with plain SQL so cases can compare
 * what the functions report with what is stored, and tablo() takes a snapshot to prove that a
 * refused call wrote nothing.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <thread>

#include "access/kullanicilar.h"
#include "access/oturum.h"
#include "access/ui/formkullanici.h"
#include "access/ui/formyetkililer.h"
#include "access/yetkililermodel.h"
#include "core/parola.h"
#include "core/sonuc.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"

namespace {
// Runs f on the next modal dialog that opens, then closes it if f left it open.
template <typename T, typename F>
void modaldaCalistir(F f) {
    // singleShot(0) runs only once the event loop turns, which happens inside the modal dialog's
    // own loop; so this must be called before the click that opens the dialog.
    QTimer::singleShot(0, [f] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY(d);
        f(d);
        // Rejecting a dialog still open ends its loop; without this the click that opened it would
        // never return.
        if (d->isVisible()) d->reject();
    });
}
}  // namespace

// The table persists across cases and data rows, so names added by one case, such as grid1 or
// hedefN, are still there for later ones.
class TstYetkililer : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;

    // Returns the stored PAROLA column as it is, with the name passed as a bound parameter.
    QString parolaOf(const QString& ad) {
        return vtMetin(vt->dm(),
                       QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE KULLANICI_AD=?"), {ad});
    }
    // Adds a user with rights left at their default and returns the new key, or 0 when saving
    // fails. Callers therefore check for a value above 0, and the session must hold administrator
    // rights.
    int ekle(const QString& ad, const QString& parola = QStringLiteral("parola1")) {
        TKullaniciGirdisi g;
        g.yeni = true;
        g.ad = ad;
        g.tamAd = ad + QStringLiteral(" Tam");
        g.parola = g.parolaTekrar = parola;
        const TDegerSonucu<int> r = KullaniciKaydet(g);
        return r ? *r : 0;
    }
    // The whole users table, to see that a refused operation changed nothing.
    QStringList tablo() {
        QStringList l;
        QSqlQuery q(vt->dm().vt().baglanti());
        // qFatal ends the whole run, since every comparison of two snapshots would mean nothing
        // without a working query.
        if (!q.exec(QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, KULLANICI_TAMAD, YETKI, "
                                   "PAROLA FROM YETKILILER ORDER BY PK_YETKILILER")))
            qFatal("%s", qPrintable(q.lastError().text()));
        // Every column, password included, goes into one string per row, ordered by key. Two
        // snapshots are equal only if no row was added, removed or changed.
        while (q.next())
            l << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toString());
        return l;
    }
    // How many stored names sign in as `ad`.
    int ayniGiris(const QString& ad) {
        // Compares GirisAnahtari values, so for example "Mevcut" counts the stored "mevcut" row
        // and gives 1.
        int n = 0;
        for (const QString& s :
             vtListe(vt->dm(), QStringLiteral("SELECT KULLANICI_AD FROM YETKILILER")))
            if (GirisAnahtari(s) == GirisAnahtari(ad)) ++n;
        return n;
    }
    int pkOf(const QString& ad) {
        return vtTamsayi(
            vt->dm(), QStringLiteral("SELECT PK_YETKILILER FROM YETKILILER WHERE KULLANICI_AD=?"),
            {ad});
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        // ekle needs administrator rights, so the setup signs in as admin first.
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        QVERIFY(ekle(QStringLiteral("mevcut")) > 0);
    }
    // The users window is an administrator's.
    void init() { vt->dm().oturum().Ac(QStringLiteral("admin"), 1); }

    // The dialog's checks in their order; the first failing one is shown.
    void dialogKurallari_data() {
        QTest::addColumn<bool>("yeni");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("tamAd");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("tekrar");
        QTest::addColumn<QString>("mesaj");
        // A name made only of spaces counts as empty.
        QTest::newRow("ad boş") << true << "  "
                                << ""
                                << ""
                                << ""
                                << "Kullanıcı adı boş olmamalı!";
        QTest::newRow("ad kullanılıyor")
            << true << "mevcut"
            << ""
            << ""
            << ""
            << "Bu kullanıcı adı halen kullanılmaktadır! Başka bir kullanıcı adı deneyiniz.";
        // The name is trimmed before it is looked up, so " admin " is taken.
        QTest::newRow("ad boşluklarla kullanılıyor")
            << true << " admin "
            << "X"
            << "abcd"
            << "abcd"
            << "Bu kullanıcı adı halen kullanılmaktadır! Başka bir kullanıcı adı deneyiniz.";
        QTest::newRow("tam ad boş") << true << "yeni1"
                                    << ""
                                    << "abcd"
                                    << "abcd"
                                    << "Kullanıcı tam adını doldurunuz!";
        // Three characters is one too few; four is the least accepted.
        QTest::newRow("üç karakter") << true << "yeni1"
                                     << "Yeni"
                                     << "abc"
                                     << "abc"
                                     << "Parola en az 4 karakter uzunluğunda olmalı!";
        QTest::newRow("tekrar farklı") << true << "yeni1"
                                       << "Yeni"
                                       << "abcd"
                                       << "abce"
                                       << "Parola, tekrarı ile uyuşmuyor!";
        // A new user must have a password, so an empty one fails the length check.
        QTest::newRow("yeni, parola boş") << true << "yeni1"
                                          << "Yeni"
                                          << ""
                                          << ""
                                          << "Parola en az 4 karakter uzunluğunda olmalı!";
        // A name that signs in as an existing user is taken, however it is spelled.
        const char* const ayniGirisler[] = {"MEVCUT", "Mevcut", " mEVCUT ", "Admin",
                                            "ADMIN",  "ADMİN",  "admın",    "AdMın"};
        // Every spelling in the list must be refused as taken, including those with the dotless ı.
        for (const char* a : ayniGirisler)
            QTest::addRow("aynı giriş: %s", a)
                << true << QString::fromUtf8(a) << "Yeni"
                << "abcd"
                << "abcd"
                << "Bu kullanıcı adı halen kullanılmaktadır! Başka bir kullanıcı adı deneyiniz.";
        // An empty expected message means the input passes every check.
        QTest::newRow("benzer ama başka ad") << true << "mevcut2"
                                             << "Yeni"
                                             << "abcd"
                                             << "abcd"
                                             << "";
        // When an existing user is edited, empty password fields mean the password stays as it is.
        QTest::newRow("mevcut, parola boş kalır") << false << "mevcut"
                                                  << "Yeni Ad"
                                                  << ""
                                                  << ""
                                                  << "";
        // Filling in only the repeat field counts as changing the password, so the length check
        // applies.
        QTest::newRow("mevcut, yalnız tekrar") << false << "mevcut"
                                               << "Yeni Ad"
                                               << ""
                                               << "abcd"
                                               << "Parola en az 4 karakter uzunluğunda olmalı!";
    }
    void dialogKurallari() {
        QFETCH(bool, yeni);
        QFETCH(QString, ad);
        QFETCH(QString, tamAd);
        QFETCH(QString, parola);
        QFETCH(QString, tekrar);
        QFETCH(QString, mesaj);
        // The brace order is yeni, pk, ad, tamAd, parola, parolaTekrar, the same as the other
        // brace initialisations in this file use.
        TKullaniciGirdisi g{yeni, 0, ad, tamAd, parola, tekrar};
        QCOMPARE(KullaniciDenetle(g).mesaj(), mesaj);
    }

    void dialogPaneliVeKayit() {
        TTestMesajlari m;
        TformKullanici f;
        f.YeniKullanici();
        QVERIFY(f.edKULLANICI_AD->isEnabled());
        f.edKULLANICI_AD->setText(QStringLiteral("  ayşe  "));
        f.edKULLANICI_TAMAD->setText(QStringLiteral("Ayşe Yılmaz"));
        f.edParola->setText(QStringLiteral("abc"));
        f.edParola2->setText(QStringLiteral("abc"));
        f.buTamam->click();
        // The failure shows on the panel, and the LIKE '%ay%' query finds no row for the name,
        // with or without its spaces.
        QCOMPARE(f.paMesaj->text(), QStringLiteral("Parola en az 4 karakter uzunluğunda olmalı!"));
        QVERIFY(!vtVarMi(
            vt->dm(), QStringLiteral("SELECT 1 FROM YETKILILER WHERE KULLANICI_AD LIKE '%ay%'")));
        f.edParola->setText(QStringLiteral("abcd"));
        f.edParola2->setText(QStringLiteral("abcd"));
        f.buTamam->click();
        QCOMPARE(f.paMesaj->text(), QString());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // Stored trimmed, so that its user can sign in.
        QCOMPARE(f.kullaniciAdi(), QStringLiteral("ayşe"));
        const TKullanici k = KullaniciOku(QStringLiteral("ayşe")).deger();
        QVERIFY(k.pk > 0);
        // A newly added user gets rights 0, and the stored password form verifies against the
        // typed one.
        QCOMPARE(k.yetki, 0);
        QCOMPARE(k.tamAd, QStringLiteral("Ayşe Yılmaz"));
        QVERIFY(ParolaDogrula(QStringLiteral("abcd"), parolaOf(QStringLiteral("ayşe"))).eslesti);
        // Signing in with the name in uppercase under Turkish rules also works.
        QVERIFY(KullaniciGirisi(QStringLiteral("AYŞE"), QStringLiteral("abcd")).bulundu);
        QVERIFY(m.hepsi().isEmpty());
    }

    // Editing without a password keeps the stored value exactly as it was.
    void yalnizTamAdDegisirParolaKalir() {
        const QString once = parolaOf(QStringLiteral("mevcut"));
        TformKullanici f;
        QVERIFY(f.KullaniciAc(QStringLiteral("mevcut")));
        // When editing, the name field is locked and the password fields open empty.
        QVERIFY(!f.edKULLANICI_AD->isEnabled());
        QVERIFY(f.edParola->text().isEmpty());
        f.edKULLANICI_TAMAD->setText(QStringLiteral("Başka Ad"));
        f.buTamam->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(parolaOf(QStringLiteral("mevcut")), once);
        QCOMPARE(KullaniciOku(QStringLiteral("mevcut"))->tamAd, QStringLiteral("Başka Ad"));
    }

    void parolaDegisir() {
        TformKullanici f;
        QVERIFY(f.KullaniciAc(QStringLiteral("mevcut")));
        f.edParola->setText(QStringLiteral("yeni-parola"));
        f.edParola2->setText(QStringLiteral("yeni-parola"));
        f.buTamam->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(KullaniciGirisi(QStringLiteral("mevcut"), QStringLiteral("yeni-parola")).bulundu);
        // The old password "parola1", which ekle gave mevcut, no longer works.
        QVERIFY(!KullaniciGirisi(QStringLiteral("mevcut"), QStringLiteral("parola1")).bulundu);
    }

    void olmayanKullaniciAcilmaz() {
        TformKullanici f;
        QVERIFY(!f.KullaniciAc(QStringLiteral("yok-boyle")));
    }

    void iptalHicbirSeyKaydetmez() {
        TformKullanici f;
        f.YeniKullanici();
        f.edKULLANICI_AD->setText(QStringLiteral("iptal"));
        f.edKULLANICI_TAMAD->setText(QStringLiteral("İptal"));
        f.edParola->setText(QStringLiteral("abcd"));
        f.edParola2->setText(QStringLiteral("abcd"));
        f.buIptal->click();
        // KullaniciOku reports a missing name with key 0; this check and silmeSorar rely on that.
        QCOMPARE(KullaniciOku(QStringLiteral("iptal"))->pk, 0);
    }

    // The built-in user keeps its rights and full name and cannot be deleted.
    void adminKorunur() {
        TTestMesajlari m;
        // A yes answer is queued, yet sorular staying empty shows that deleting admin is refused
        // before any question is asked.
        m.cevaplar << true;
        TformYetkililer f;
        // odakla selects admin's row, so the delete button acts on it.
        QVERIFY(f.odakla(QStringLiteral("admin")));
        TYetkililerModel* md = f.taYetkililer;
        const int s = md->satirBul(QStringLiteral("admin"));
        QVERIFY(!(md->flags(md->index(s, TYetkililerModel::YETKI)) & Qt::ItemIsEditable));
        QVERIFY(!(md->flags(md->index(s, TYetkililerModel::KULLANICI_TAMAD)) & Qt::ItemIsEditable));
        QVERIFY(!md->setData(md->index(s, TYetkililerModel::YETKI), 0));
        f.buSilClick();
        QVERIFY(m.sorular.isEmpty());
        // The same refusals hold when the functions are called directly with key 1, and admin's
        // rights and full name are unchanged afterwards.
        QVERIFY(!KullaniciSil(1));
        QVERIFY(!KullaniciYetkiDegistir(1, 0));
        QVERIFY(!KullaniciTamAdDegistir(1, QStringLiteral("X")));
        const TKullanici a = KullaniciOku(QStringLiteral("admin")).deger();
        QCOMPARE(a.yetki, 1);
        QCOMPARE(a.tamAd, QStringLiteral("YÖNETİCİ"));
        // Its password dialog opens with the full name locked.
        bool kilitli = false;
        // Scheduled before the click so that the check runs inside the dialog while it is open.
        modaldaCalistir<TformKullanici>(
            [&](TformKullanici* d) { kilitli = !d->edKULLANICI_TAMAD->isEnabled(); });
        f.buParolaClick();
        QVERIFY(kilitli);
    }

    void gridDuzenlemesiKaydedilir() {
        QVERIFY(ekle(QStringLiteral("grid1")) > 0);
        TformYetkililer f;
        TYetkililerModel* md = f.taYetkililer;
        const int s = md->satirBul(QStringLiteral("grid1"));
        QVERIFY(s >= 0);
        // Editing cells in the model saves straight to the table; rights 2 is displayed as "Özel".
        QVERIFY(md->setData(md->index(s, TYetkililerModel::YETKI), 2));
        QVERIFY(md->setData(md->index(s, TYetkililerModel::KULLANICI_TAMAD),
                            QStringLiteral("Grid Bir")));
        QCOMPARE(md->index(s, TYetkililerModel::YETKI).data().toString(), QStringLiteral("Özel"));
        const TKullanici k = KullaniciOku(QStringLiteral("grid1")).deger();
        QCOMPARE(k.yetki, 2);
        QCOMPARE(k.tamAd, QStringLiteral("Grid Bir"));
        // Ordered by name.
        QStringList adlar;
        // Rows read through the suzgec proxy must come out in the same order as std::sort gives
        // for the names.
        for (int i = 0; i < f.suzgec->rowCount(); ++i)
            adlar << f.suzgec->index(i, TYetkililerModel::KULLANICI_AD).data().toString();
        QStringList sirali = adlar;
        std::sort(sirali.begin(), sirali.end());
        QCOMPARE(adlar, sirali);
    }

    void silmeSorar_data() {
        QTest::addColumn<bool>("cevap");
        QTest::newRow("hayır") << false;
        QTest::newRow("evet") << true;
    }
    void silmeSorar() {
        QFETCH(bool, cevap);
        // Each row uses its own name, sil0 or sil1, so the "hayır" row's user is not the one the
        // "evet" row deletes.
        const QString ad = QStringLiteral("sil%1").arg(int(cevap));
        QVERIFY(ekle(ad) > 0);
        TTestMesajlari m;
        m.cevaplar << cevap;
        TformYetkililer f;
        QVERIFY(f.odakla(ad));
        f.buSilClick();
        QCOMPARE(
            m.sorular,
            QStringList{QStringLiteral(
                "Seçili kullanıcı silinecektir!\nBu kayıdı silmek istediğinize emin misiniz?")});
        // The answer decides both outcomes: the row is gone from the table and from the model only
        // after a yes.
        QCOMPARE(KullaniciOku(ad)->pk == 0, cevap);
        QCOMPARE(f.taYetkililer->satirBul(ad) < 0, cevap);
    }

    void ekleDialoguSonrasiOdak() {
        // The dialog is filled in and accepted inside its own loop, so after buEkleClick returns
        // the window has to be focused on the new user.
        modaldaCalistir<TformKullanici>([](TformKullanici* d) {
            d->edKULLANICI_AD->setText(QStringLiteral("zeynep"));
            d->edKULLANICI_TAMAD->setText(QStringLiteral("Zeynep"));
            d->edParola->setText(QStringLiteral("zzzz"));
            d->edParola2->setText(QStringLiteral("zzzz"));
            d->buTamam->click();
        });
        TformYetkililer f;
        f.buEkleClick();
        QCOMPARE(f.odakKullanici(), QStringLiteral("zeynep"));
    }
    // Each operation that only administrators may run checks the signed-in user's
    // rights itself, whatever the window shows: refused for 0, 2 and no sign-in
    // (the table unchanged), done for 1.
    void yetkiMantikta_data() {
        QTest::addColumn<QString>("islem");
        QTest::addColumn<int>("yetki");  // -1: nobody signed in
        // Eight operations times four rights give 32 rows, each one run once.
        for (const char* islem :
             {"ekle", "denetle", "yetki", "tamad", "sil", "başkasının parolası", "liste", "oku"})
            for (int yetki : {-1, 0, 2, 1})
                QTest::addRow("%s, yetki %d", islem, yetki) << QString::fromUtf8(islem) << yetki;
    }
    void yetkiMantikta() {
        QFETCH(QString, islem);
        QFETCH(int, yetki);
        // The static counter gives every row its own target and new name, for example hedef3 and
        // yeni3 on the third row, since the table persists between rows.
        static int sayac = 0;
        const QString hedef = QStringLiteral("hedef%1").arg(++sayac);
        // The target is added while admin is still signed in from init, before the session is
        // switched.
        const int hedefPk = ekle(hedef);
        QVERIFY(hedefPk > 0);
        const QStringList once = tablo();
        if (yetki < 0)
            vt->dm().oturum().Ac(QString(), 0);
        else
            vt->dm().oturum().Ac(QStringLiteral("islemci"), yetki);

        TKullaniciGirdisi yeni{true,
                               0,
                               QStringLiteral("yeni%1").arg(sayac),
                               QStringLiteral("Yeni"),
                               QStringLiteral("abcd"),
                               QStringLiteral("abcd")};
        // Edits the target's row while signed in as "islemci", so it is another user's password.
        TKullaniciGirdisi parola{false,
                                 hedefPk,
                                 hedef,
                                 hedef + QStringLiteral(" Tam"),
                                 QStringLiteral("baska-parola"),
                                 QStringLiteral("baska-parola")};
        TSonuc r;
        // yazar is true for the operations that must change the table once they are allowed.
        bool yazar = true;
        if (islem == QLatin1String("ekle")) {
            r = KullaniciKaydet(yeni).sonuc();
        } else if (islem == QLatin1String("denetle")) {
            r = KullaniciDenetle(yeni);
            yazar = false;
        } else if (islem == QLatin1String("yetki")) {
            r = KullaniciYetkiDegistir(hedefPk, 2);
        } else if (islem == QLatin1String("tamad")) {
            r = KullaniciTamAdDegistir(hedefPk, QStringLiteral("Değişti"));
        } else if (islem == QLatin1String("sil")) {
            r = KullaniciSil(hedefPk);
        } else if (islem == QLatin1String("başkasının parolası")) {
            r = KullaniciKaydet(parola).sonuc();
        } else if (islem == QLatin1String("liste")) {
            const TDegerSonucu<QList<TKullanici>> l = KullanicilariOku();
            r = l.sonuc();
            if (l)
                QVERIFY(std::any_of(l->cbegin(), l->cend(),
                                    [&](const TKullanici& k) { return k.ad == hedef; }));
            yazar = false;
        } else {
            const TDegerSonucu<TKullanici> k = KullaniciOku(hedef);
            r = k.sonuc();
            if (k) QCOMPARE(k->pk, hedefPk);
            yazar = false;
        }
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);

        // Every rights value other than 1, and no sign-in at all, must give Yetkisiz with the
        // shared message and an unchanged table.
        if (yetki != 1) {
            QCOMPARE(r.tur(), TSonuc::Yetkisiz);
            QCOMPARE(r.mesaj(), YetkiYokMesaji());
            QCOMPARE(tablo(), once);
        } else {
            QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
            // With rights 1, the table changes exactly for the writing operations; "denetle",
            // "liste" and "oku" leave it equal.
            QCOMPARE(tablo() != once, yazar);
        }
    }

    // Every user reads and changes their own row (the password change of the main
    // window), whatever their rights; another user's row stays closed to them.
    void kendiSatiri_data() {
        QTest::addColumn<int>("yetki");
        QTest::newRow("0") << 0;
        QTest::newRow("2") << 2;
    }
    void kendiSatiri() {
        QFETCH(int, yetki);
        const QString ad = QStringLiteral("kendi%1").arg(yetki);
        const int pk = ekle(ad);
        QVERIFY(pk > 0);
        // The user is added and given rights as admin; only then does the session switch to that
        // user.
        QVERIFY(KullaniciYetkiDegistir(pk, yetki).basarili());
        vt->dm().oturum().Ac(ad, yetki);

        // Reading and saving one's own row succeed at rights 0 and 2, and the new password signs
        // in.
        const TDegerSonucu<TKullanici> k = KullaniciOku(ad);
        QVERIFY2(k.basarili(), qPrintable(k.mesaj()));
        QCOMPARE(k->pk, pk);
        TKullaniciGirdisi g{false,
                            pk,
                            ad,
                            QStringLiteral("Kendi Adım"),
                            QStringLiteral("kendi-yeni"),
                            QStringLiteral("kendi-yeni")};
        const TDegerSonucu<int> r = KullaniciKaydet(g);
        QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
        QVERIFY(KullaniciGirisi(ad, QStringLiteral("kendi-yeni")).bulundu);

        // The snapshot is taken after the user's own change, so only the attempt on mevcut is
        // measured.
        const QStringList once = tablo();
        QCOMPARE(KullaniciOku(QStringLiteral("mevcut")).tur(), TSonuc::Yetkisiz);
        TKullaniciGirdisi baska{false,
                                pkOf(QStringLiteral("mevcut")),
                                QStringLiteral("mevcut"),
                                QStringLiteral("Ele Geçti"),
                                QStringLiteral("ele-gecti"),
                                QStringLiteral("ele-gecti")};
        // Another user's row is refused for both reading and saving, and the table stays equal.
        QCOMPARE(KullaniciKaydet(baska).tur(), TSonuc::Yetkisiz);
        QCOMPARE(tablo(), once);
    }

    // Opened by someone who is not an administrator, the users window says why it
    // is empty, once, and offers none of its operations.
    void pencereYetkisiz() {
        // Rights 0 are not enough for this window.
        vt->dm().oturum().Ac(QStringLiteral("kimse"), 0);
        TTestMesajlari m;
        TformYetkililer f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Exactly one error is shown once the window appears, and it is the shared rights message.
        QCOMPARE(m.hatalar, QStringList{YetkiYokMesaji()});
        QCOMPARE(f.taYetkililer->rowCount(), 0);
        for (QPushButton* b : {f.buEkle, f.buSil, f.buParola}) QVERIFY(!b->isEnabled());
        f.buIptal->click();
        // Closing the window adds no second message.
        QCOMPARE(m.hatalar.size(), 1);
    }

    // The store refuses a name that signs in as an existing user also when the
    // dialog's check was passed by (another administrator was quicker).
    void ayniGirisKaydedilmez_data() {
        QTest::addColumn<QString>("ad");
        for (const char* a : {"Admin", "ADMİN", "admın", " MEVCUT ", "Mevcut"})
            QTest::newRow(a) << QString::fromUtf8(a);
    }
    void ayniGirisKaydedilmez() {
        QFETCH(QString, ad);
        const QStringList once = tablo();
        TKullaniciGirdisi g{
            true, 0, ad, QStringLiteral("Taklit"), QStringLiteral("abcd"), QStringLiteral("abcd")};
        // Calls the store directly, without the dialog's check, and expects the same taken message
        // with nothing written.
        const TDegerSonucu<int> r = KullaniciKaydet(g);
        QVERIFY(!r.basarili());
        QCOMPARE(r.mesaj(), AdKullaniliyorMesaji());
        QCOMPARE(tablo(), once);
        // Afterwards exactly one stored name still signs in as the given one.
        QCOMPARE(ayniGiris(ad), 1);
    }

    // Another program adds "zehra" and has not committed yet when this one adds
    // "ZEHRA": the two cannot both end up stored. The other program does what
    // KullaniciKaydet does (lock the user rows, insert), on its own connection.
    void ayniAndaEklenenAd() {
        // Released by the thread after its insert but before its commit, so the save below meets
        // an uncommitted row.
        QSemaphore eklendi;
        QString bHatasi;
        const TBaglantiBilgisi bilgi = vt->bilgi();
        // Qt database connections are used only from the thread that created them, so the thread
        // opens its own connection under the name "diger".
        std::thread diger([&] {
            {
                // The inner scope destroys db and q before removeDatabase, which expects no handle
                // to that connection to remain.
                QSqlDatabase db =
                    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("diger"));
                db.setDatabaseName(bilgi.veritabani);
                db.setUserName(QStringLiteral("SYSDBA"));
                db.setPassword(bilgi.parola);
                db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
                // ok chains each step, so one failure skips the rest and the error text is
                // collected in bHatasi.
                bool ok = db.open() && db.transaction();
                {
                    QSqlQuery q(db);
                    q.setForwardOnly(true);
                    ok = ok &&
                         q.exec(QStringLiteral("SELECT KULLANICI_AD FROM YETKILILER WITH LOCK"));
                    while (ok && q.next()) {
                    }
                    ok = ok &&
                         q.prepare(QStringLiteral(
                             "INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, PAROLA) "
                             "VALUES ('zehra', 'Zehra', 'x')")) &&
                         q.exec();
                    if (!ok) bHatasi = q.lastError().text() + db.lastError().text();
                }
                // Signals the main thread while its transaction is still open and the rows are
                // still locked.
                eklendi.release();
                QThread::msleep(700);  // this program runs into the locks meanwhile
                if (ok && !db.commit()) bHatasi = db.lastError().text();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("diger"));
        });
        // Waits until the other transaction holds the locks before saving the conflicting name.
        eklendi.acquire();
        TKullaniciGirdisi g{true,
                            0,
                            QStringLiteral("ZEHRA"),
                            QStringLiteral("Zehra"),
                            QStringLiteral("abcd"),
                            QStringLiteral("abcd")};
        const TDegerSonucu<int> r = KullaniciKaydet(g);
        // The thread is joined before any check, so its commit and cleanup are done whatever the
        // checks find.
        diger.join();
        QVERIFY2(bHatasi.isEmpty(), qPrintable(bHatasi));
        QVERIFY(!r.basarili());
        // The save gives up with the busy message instead of waiting, and only the other program's
        // "zehra" is stored.
        QVERIFY2(r.mesaj().startsWith(QStringLiteral("Kullanıcılar şu anda başka bir yerde")),
                 qPrintable(r.mesaj()));
        QCOMPARE(ayniGiris(QStringLiteral("zehra")), 1);
        // Tried again, the name is plainly taken.
        QCOMPARE(KullaniciKaydet(g).mesaj(), AdKullaniliyorMesaji());
    }
};

// QTEST_MAIN creates the application object that the widgets and modal dialogs need.
QTEST_MAIN(TstYetkililer)
#include "tst_yetkililer.moc"
