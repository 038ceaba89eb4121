#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include "access/formkullanici.h"
#include "access/formyetkililer.h"
#include "access/kullanicilar.h"
#include "access/oturum.h"
#include "access/yetkililermodel.h"
#include "core/parola.h"
#include "testvt.h"
#include "widgets/mesaj.h"

namespace {
// Runs f on the next modal dialog that opens, then closes it if f left it open.
template <typename T, typename F>
void modaldaCalistir(F f) {
    QTimer::singleShot(0, [f] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        QVERIFY(d);
        f(d);
        if (d->isVisible()) d->reject();
    });
}
}  // namespace

class TstYetkililer : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;

    QString parolaOf(const QString& ad) {
        return vt->dm().SorguMetin(
            QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE KULLANICI_AD=?"), {ad});
    }
    int ekle(const QString& ad, const QString& parola = QStringLiteral("parola1")) {
        TKullaniciGirdisi g;
        g.yeni = true;
        g.ad = ad;
        g.tamAd = ad + QStringLiteral(" Tam");
        g.parola = g.parolaTekrar = parola;
        return KullaniciKaydet(g);
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        QVERIFY(ekle(QStringLiteral("mevcut")) > 0);
    }

    // The dialog's checks in their order; the first failing one is shown.
    void dialogKurallari_data() {
        QTest::addColumn<bool>("yeni");
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("tamAd");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QString>("tekrar");
        QTest::addColumn<QString>("mesaj");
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
        QTest::newRow("yeni, parola boş") << true << "yeni1"
                                          << "Yeni"
                                          << ""
                                          << ""
                                          << "Parola en az 4 karakter uzunluğunda olmalı!";
        QTest::newRow("büyük harf farkı kabul") << true << "MEVCUT"
                                                << "Yeni"
                                                << "abcd"
                                                << "abcd"
                                                << "";
        QTest::newRow("mevcut, parola boş kalır") << false << "mevcut"
                                                  << "Yeni Ad"
                                                  << ""
                                                  << ""
                                                  << "";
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
        TKullaniciGirdisi g{yeni, 0, ad, tamAd, parola, tekrar};
        QCOMPARE(KullaniciDenetle(g), mesaj);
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
        QCOMPARE(f.paMesaj->text(), QStringLiteral("Parola en az 4 karakter uzunluğunda olmalı!"));
        QVERIFY(!vt->dm().SorguVarMi(
            QStringLiteral("SELECT 1 FROM YETKILILER WHERE KULLANICI_AD LIKE '%ay%'")));
        f.edParola->setText(QStringLiteral("abcd"));
        f.edParola2->setText(QStringLiteral("abcd"));
        f.buTamam->click();
        QCOMPARE(f.paMesaj->text(), QString());
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // Stored trimmed, so that its user can sign in.
        QCOMPARE(f.kullaniciAdi(), QStringLiteral("ayşe"));
        const TKullanici k = KullaniciOku(QStringLiteral("ayşe"));
        QVERIFY(k.pk > 0);
        QCOMPARE(k.yetki, 0);
        QCOMPARE(k.tamAd, QStringLiteral("Ayşe Yılmaz"));
        QVERIFY(ParolaDogrula(QStringLiteral("abcd"), parolaOf(QStringLiteral("ayşe"))).eslesti);
        QVERIFY(KullaniciGirisi(QStringLiteral("AYŞE"), QStringLiteral("abcd")).bulundu);
        QVERIFY(m.hepsi().isEmpty());
    }

    void yalnizTamAdDegisirParolaKalir() {
        const QString once = parolaOf(QStringLiteral("mevcut"));
        TformKullanici f;
        QVERIFY(f.KullaniciAc(QStringLiteral("mevcut")));
        QVERIFY(!f.edKULLANICI_AD->isEnabled());
        QVERIFY(f.edParola->text().isEmpty());
        f.edKULLANICI_TAMAD->setText(QStringLiteral("Başka Ad"));
        f.buTamam->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(parolaOf(QStringLiteral("mevcut")), once);
        QCOMPARE(KullaniciOku(QStringLiteral("mevcut")).tamAd, QStringLiteral("Başka Ad"));
    }

    void parolaDegisir() {
        TformKullanici f;
        QVERIFY(f.KullaniciAc(QStringLiteral("mevcut")));
        f.edParola->setText(QStringLiteral("yeni-parola"));
        f.edParola2->setText(QStringLiteral("yeni-parola"));
        f.buTamam->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(KullaniciGirisi(QStringLiteral("mevcut"), QStringLiteral("yeni-parola")).bulundu);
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
        QCOMPARE(KullaniciOku(QStringLiteral("iptal")).pk, 0);
    }

    // The built-in user keeps its rights and full name and cannot be deleted.
    void adminKorunur() {
        TTestMesajlari m;
        m.cevaplar << true;
        TformYetkililer f;
        QVERIFY(f.odakla(QStringLiteral("admin")));
        TYetkililerModel* md = f.taYetkililer;
        const int s = md->satirBul(QStringLiteral("admin"));
        QVERIFY(!(md->flags(md->index(s, TYetkililerModel::YETKI)) & Qt::ItemIsEditable));
        QVERIFY(!(md->flags(md->index(s, TYetkililerModel::KULLANICI_TAMAD)) & Qt::ItemIsEditable));
        QVERIFY(!md->setData(md->index(s, TYetkililerModel::YETKI), 0));
        f.buSilClick();
        QVERIFY(m.sorular.isEmpty());
        QVERIFY(!KullaniciSil(1));
        QVERIFY(!KullaniciYetkiDegistir(1, 0));
        QVERIFY(!KullaniciTamAdDegistir(1, QStringLiteral("X")));
        const TKullanici a = KullaniciOku(QStringLiteral("admin"));
        QCOMPARE(a.yetki, 1);
        QCOMPARE(a.tamAd, QStringLiteral("YÖNETİCİ"));
        // Its password dialog opens with the full name locked.
        bool kilitli = false;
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
        QVERIFY(md->setData(md->index(s, TYetkililerModel::YETKI), 2));
        QVERIFY(md->setData(md->index(s, TYetkililerModel::KULLANICI_TAMAD),
                            QStringLiteral("Grid Bir")));
        QCOMPARE(md->index(s, TYetkililerModel::YETKI).data().toString(), QStringLiteral("Özel"));
        const TKullanici k = KullaniciOku(QStringLiteral("grid1"));
        QCOMPARE(k.yetki, 2);
        QCOMPARE(k.tamAd, QStringLiteral("Grid Bir"));
        // Ordered by name.
        QStringList adlar;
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
        QCOMPARE(KullaniciOku(ad).pk == 0, cevap);
        QCOMPARE(f.taYetkililer->satirBul(ad) < 0, cevap);
    }

    void ekleDialoguSonrasiOdak() {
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
};

QTEST_MAIN(TstYetkililer)
#include "tst_yetkililer.moc"
