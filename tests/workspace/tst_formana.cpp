#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include "access/formkullanici.h"
#include "access/formyetkililer.h"
#include "admin/formhakkinda.h"
#include "admin/formsurumgecmisi.h"
#include "rates/formkurlar.h"
#include "testvt.h"
#include "widgets/mesaj.h"
#include "workspace/formana.h"

namespace {
template <typename T>
bool modalAcilir(QAction* a) {
    bool acildi = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        acildi = d != nullptr;
        if (d) d->reject();
    });
    a->trigger();
    return acildi;
}

QByteArray icerik(const QString& yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class TstFormAna : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    QString kisiselYol;

    void kisiselSifirla() {
        QFile::remove(kisiselYol);
        QFile::remove(
            QDir(QFileInfo(kisiselYol).path()).filePath(QStringLiteral("Dorvanta_Teklifler.flt")));
        vt->dm().reginifileKisisel().setYol(kisiselYol);
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        kisiselYol = QDir(vt->klasor()).filePath(QStringLiteral("kisi/Dorvanta.ini"));
        QDir().mkpath(QFileInfo(kisiselYol).path());
    }
    void init() {
        kisiselSifirla();
        vt->dm().OturumAc(QStringLiteral("admin"), 1);
    }

    void acilis() {
        TformAna f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Dorvanta"));
        QCOMPARE(f.statusKullanici->text(), QStringLiteral("admin"));
        QVERIFY(f.statusVT->toolTip().startsWith(QStringLiteral("Veritabanı: ")));
        QVERIFY(f.statusGuncelleme->isHidden());
        QCOMPARE(f.aktifSayfa(), TformAna::SayfaTeklifler);
        QCOMPARE(f.navbarAna->count(), 3);
        QCOMPARE(f.navbarAna->itemText(2), QStringLiteral("Ürün ve Hizmetler"));
        for (QLabel* r : {f.rakamTaslak, f.rakamBeklemede, f.rakamSuresiGecenler, f.rakamKabul,
                          f.rakamRed, f.rakamToplam})
            QCOMPARE(r->text(), QStringLiteral("0"));
        QCOMPARE(f.comboTekliflerFiltreleYillar->currentIndex(), 0);
        QCOMPARE(f.paToplamTeklifler->text(), QStringLiteral("Kayıt Miktari: 0 / 0"));
        QVERIFY(f.timerTazele->isActive());
        QCOMPARE(f.timerTazele->interval(), 60000);
        QStringList menuler;
        for (QAction* a : f.menuBar()->actions()) menuler << a->text();
        QCOMPARE(menuler, (QStringList{QStringLiteral("&Program"), QStringLiteral("&Yönetim"),
                                       QStringLiteral("&Eylemler"), QStringLiteral("&Yardım")}));
        // Windows that are not part of the program yet are offered disabled.
        QVERIFY(f.actionKurlar->isEnabled());
        QVERIFY(!f.actionAyarlar->isEnabled());
        QVERIFY(f.actionYetkililer->isEnabled());
    }

    void yilListesi() {
        const QStringList l = TformAna::YilListesi(QDate(2011, 6, 1));
        QCOMPARE(l,
                 (QStringList{
                     QStringLiteral("Tüm yılları göster"), QStringLiteral("2011 yılını göster"),
                     QStringLiteral("2010 yılını göster"), QStringLiteral("2009 yılını göster"),
                     QStringLiteral("2008 yılını göster"), QStringLiteral("2007 yılını göster")}));
    }

    void yonetimYalnizYoneticiye_data() {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<bool>("gorunur");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << false;
    }
    void yonetimYalnizYoneticiye() {
        QFETCH(int, yetki);
        QFETCH(bool, gorunur);
        vt->dm().OturumAc(QStringLiteral("kullanici"), yetki);
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.menuYonetim->menuAction()->isVisible(), gorunur);
        QCOMPARE(f.timerGuncelle->isActive(), gorunur);
        TTestMesajlari m;
        m.cevaplar << true;
        f.close();
    }

    void cikisHayirDosyalaraDokunmaz() {
        vt->dm().reginifileKisisel().yaz(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi"),
                                         QStringLiteral("admin"));
        const QByteArray once = icerik(kisiselYol);
        TTestMesajlari m;
        m.cevaplar << false;
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.checkBenimTekliflerim->setChecked(true);
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        QCOMPARE(m.sorular,
                 QStringList{QStringLiteral("Programı kapatmak istediğinize emin misiniz?")});
        QCOMPARE(icerik(kisiselYol), once);
        QVERIFY(!QFile::exists(f.FiltreDosyasi()));
        m.cevaplar << true;
        QVERIFY(f.close());
    }

    void ayarlarSonrakiAcilistaGeriGelir() {
        QRect yer;
        {
            TTestMesajlari m;
            m.cevaplar << true;
            TformAna f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            f.resize(800, 500);
            f.move(40, 30);
            f.comboTekliflerFiltreleYillar->setCurrentIndex(2);
            f.checkBenimTekliflerim->setChecked(true);
            f.sizepanelTeklifUrunler->hide();
            yer = QRect(f.pos(), f.size());
            QVERIFY(f.close());
        }
        const TAyarDosyasi a(kisiselYol);
        QCOMPARE(
            a.oku(QStringLiteral("OZELLIKLER"), QStringLiteral("checkBenimTekliflerim.Checked")),
            QStringLiteral("True"));
        QCOMPARE(a.oku(QStringLiteral("OZELLIKLER"),
                       QStringLiteral("comboTekliflerFiltreleYillar.ItemIndex")),
                 QStringLiteral("2"));
        QCOMPARE(
            a.oku(QStringLiteral("OZELLIKLER"), QStringLiteral("sizepanelTeklifUrunler.Visible")),
            QStringLiteral("False"));
        QCOMPARE(a.oku(QStringLiteral("PENCERE"), QStringLiteral("Saved")), QStringLiteral("True"));
        QCOMPARE(a.okuTamsayi(QStringLiteral("PENCERE"), QStringLiteral("Right"), 0) -
                     a.okuTamsayi(QStringLiteral("PENCERE"), QStringLiteral("Left"), 0),
                 yer.width());

        vt->dm().reginifileKisisel().setYol(kisiselYol);
        TformAna f2;
        QCOMPARE(f2.comboTekliflerFiltreleYillar->currentIndex(), 2);
        QVERIFY(f2.checkBenimTekliflerim->isChecked());
        QVERIFY(f2.sizepanelTeklifUrunler->isHidden());
        f2.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f2));
        QCOMPARE(f2.size(), yer.size());
        TTestMesajlari m;
        m.cevaplar << true;
        f2.close();
    }

    void ekranDisiKonumBasaDoner() {
        TAyarDosyasi& a = vt->dm().reginifileKisisel();
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Saved"), QStringLiteral("True"));
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Left"), QStringLiteral("-5000"));
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Top"), QStringLiteral("-5000"));
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Right"), QStringLiteral("-4200"));
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Bottom"), QStringLiteral("-4500"));
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.size(), QSize(800, 500));
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(f.geometry().topLeft()) ||
                f.pos() == QPoint(0, 0));
        TTestMesajlari m;
        m.cevaplar << true;
        f.close();
    }

    // "&Eylemler" holds the entries of the page in view and only those.
    void eylemlerSayfayaGore() {
        TformAna f;
        QAction* teklifEylemi = f.popupTeklifler->addAction(QStringLiteral("teklif eylemi"));
        QAction* musteriEylemi = f.popupMusteriler->addAction(QStringLiteral("müşteri eylemi"));
        f.SayfaGoster(TformAna::SayfaTeklifler);
        f.SayfaGoster(TformAna::SayfaMusteriler);
        QCOMPARE(f.pcAna->currentWidget(), f.tabsheetMusteriler);
        QVERIFY(f.menuEylemler->actions().contains(musteriEylemi));
        QVERIFY(!f.menuEylemler->actions().contains(teklifEylemi));
        QCOMPARE(f.menuEylemler->actions().first()->text(), QStringLiteral("&Aktar"));
        f.SayfaGoster(TformAna::SayfaUrunler);
        QCOMPARE(f.pcAna->currentWidget(), f.tabsheetUrunler);
        QVERIFY(!f.menuEylemler->actions().contains(musteriEylemi));
        f.SayfaGoster(TformAna::SayfaTeklifler);
        QVERIFY(f.menuEylemler->actions().contains(teklifEylemi));
    }

    void tazelemeEditorAcikkenBekler() {
        TformAna f;
        int sayac = 0;
        connect(f.actionTekliflerYenile, &QAction::triggered, &f, [&] { ++sayac; });
        QVERIFY(!f.timerTazeleTimer());  // nothing to refresh yet
        f.actionTekliflerYenile->setEnabled(true);
        auto* editor = new QWidget(&f);
        editor->setObjectName(QStringLiteral("formTeklif"));
        QVERIFY(!f.timerTazeleTimer());
        QCOMPARE(sayac, 0);
        delete editor;
        QVERIFY(f.timerTazeleTimer());
        QCOMPARE(sayac, 1);
        f.SayfaGoster(TformAna::SayfaMusteriler);
        QVERIFY(!f.timerTazeleTimer());
        QCOMPARE(sayac, 1);
    }

    void menulerPencereleriAcar() {
        TformAna f;
        QVERIFY(modalAcilir<TformKullanici>(f.actionParolaDegistir));
        QVERIFY(modalAcilir<TformYetkililer>(f.actionYetkililer));
        QVERIFY(modalAcilir<TformHakkinda>(f.actionHakkinda));
        QVERIFY(modalAcilir<TformKurlar>(f.actionKurlar));
        QVERIFY(modalAcilir<TformSurumGecmisi>(f.actionSurumGecmisi));
    }

    void kendiParolasiTamAdAcik() {
        TformAna f;
        bool acik = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TformKullanici*>(QApplication::activeModalWidget());
            QVERIFY(d);
            acik = d->edKULLANICI_TAMAD->isEnabled() && !d->edKULLANICI_AD->isEnabled() &&
                   d->edKULLANICI_AD->text() == QStringLiteral("admin");
            d->reject();
        });
        f.actionParolaDegistir->trigger();
        QVERIFY(acik);
    }

    void durumSayilari() {
        const QDate bugun = QDate::currentDate();
        struct Satir {
            int durum;
            QDate miat;
            const char* kullanici;
        };
        const Satir satirlar[] = {{0, bugun, "admin"},
                                  {0, bugun, "ali"},
                                  {10, bugun.addDays(5), "admin"},
                                  {10, bugun.addDays(-1), "admin"},
                                  {20, bugun, "ali"},
                                  {30, bugun, "admin"}};
        for (const Satir& r : satirlar)
            QVERIFY(
                dm1->Calistir(QStringLiteral("INSERT INTO TEKLIFLER (TEKLIF_TARIH, TEKLIF_MIAT, "
                                             "PK_TEKLIF_DURUMLAR, KAYIT_KULLANICI, REVIZE) "
                                             "VALUES (?, ?, ?, ?, 0)"),
                              {bugun, r.miat, r.durum, QString::fromLatin1(r.kullanici)}));
        TformAna f;
        auto rakamlar = [&] {
            return QStringList{f.rakamTaslak->text(), f.rakamBeklemede->text(),
                               f.rakamSuresiGecenler->text(), f.rakamKabul->text(),
                               f.rakamRed->text()};
        };
        QCOMPARE(rakamlar(), (QStringList{"2", "2", "1", "1", "1"}));
        QCOMPARE(f.rakamToplam->text().toInt() >= 6, true);
        // Only my own quotes.
        f.checkBenimTekliflerim->click();
        QCOMPARE(rakamlar(), (QStringList{"1", "2", "1", "0", "1"}));
        f.checkBenimTekliflerim->click();
        QVERIFY(dm1->Calistir(QStringLiteral("DELETE FROM TEKLIFLER")));
    }
};

QTEST_MAIN(TstFormAna)
#include "tst_formana.moc"
