// The quote editor's lines grid picked with the mouse as a user does (Shift and
// Ctrl clicks on cells and row markers): "Toplu Değiştir" and "Sil" work on every
// picked line, not on the focused one only.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "gridtiki.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsatirmodeli.h"
#include "quotes/teklifsutunlari.h"
#include "quotes/ui/formsecim.h"
#include "quotes/ui/formteklif.h"
#include "testvt.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

namespace {
using S = TTeklifSatirModeli;

}  // namespace

// Holds the test database for the whole run and the key of the draft that init saves again before
// each test function; every data row of topluDegistirVeSil reopens that draft twice.
class TstSatirSecimi : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Set by init, which runs before every test function, so each one works on a freshly saved
    // draft with four untouched lines.
    int anahtar = 0;

  private slots:
    // Runs once: stops the whole run if the test database is not ready, opens an "admin" session,
    // and points the personal settings file into the test folder.
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        vt->dm().ayarlar().kisisel().setYol(vt->klasor() + QStringLiteral("/Kisisel.ini"));
    }
    // A draft of four lines "Satır 1" … "Satır 4", each at 10 TL with no discount.
    void init() {
        TTeklifDeposu depo;
        TTeklifBelgesi b;
        QVERIFY(depo.YeniTeklifHazirla(b));
        b.teklif.setDeger(Teklifler::MUSTERI_AD, QStringLiteral("Müşteri"));
        for (int i = 1; i <= 4; ++i) {
            TUrunBilgisi u;
            u.urunAd = QStringLiteral("Satır %1").arg(i);
            u.urunSatisFiyat = 10;
            u.urunSatisFiyatBirim = Doviz::TL;
            u.urunSatisKdvOran = 20;
            b.SatirEkle(b.StokluUrunSatiri(u, 1));
        }
        // Totals are computed before TeklifiKaydet, so the draft is saved with totals that match
        // its four lines.
        b.ToplamlariHesapla();
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
        // Read only after the save has succeeded; topluDegistirVeSil opens the editor by this key.
        anahtar = b.teklif.anahtar();
    }

    void topluDegistirVeSil_data() {
        // Each click is written "row:column", with the row counted from 0 ("1" is "Satır 2"), a
        // leading "+" for Shift, a leading "^" for Ctrl, and "*" in place of a column name for the
        // row marker.
        QTest::addColumn<QStringList>("tiklar");
        QTest::addColumn<QStringList>("secilen");  // the lines picked, in their order
        const QStringList ikiDort{"Satır 2", "Satır 3", "Satır 4"};
        const QString fiyat = S::sutunAdi(S::Fiyat), miktar = S::sutunAdi(S::Miktar),
                      kod = S::sutunAdi(S::UrunKod);
        // Clicking row 1 and then Shift-clicking row 3 picks rows 1 to 3, that is "Satır 2" to
        // "Satır 4".
        QTest::newRow("Shift in one column") << QStringList{"1:" + fiyat, "+3:" + fiyat} << ikiDort;
        QTest::newRow("Shift across the columns")
            << QStringList{"1:" + kod, "+3:" + S::sutunAdi(S::Kdv)} << ikiDort;
        // The range is picked upwards, from row 3 to row 1, yet the expected list stays in grid
        // order.
        QTest::newRow("Shift on the row markers") << QStringList{"3:*", "+1:*"} << ikiDort;
        // A plain click on row 3 followed by Ctrl clicks on rows 0 and 2 adds to the pick; the
        // expected list follows grid order, not click order.
        QTest::newRow("Ctrl") << QStringList{"3:" + miktar, "^0:" + fiyat, "^2:" + kod}
                              << QStringList{"Satır 1", "Satır 3", "Satır 4"};
    }
    void topluDegistirVeSil() {
        QFETCH(QStringList, tiklar);
        QFETCH(QStringList, secilen);
        // Each data row runs twice on a freshly opened editor, first through Toplu Değiştir and
        // then through Sil; every pass closes without saving, so the second pass starts from the
        // same four lines.
        for (const bool sil : {false, true}) {
            TTestMesajlari m;
            TformTeklif f;
            QVERIFY(f.TeklifAc(anahtar));
            f.show();
            QApplication::setActiveWindow(&f);
            // No click is sent until the window is really active.
            QVERIFY(QTest::qWaitForWindowActive(&f));
            for (const QString& t : std::as_const(tiklar)) GridTikla(f.tvTeklifUrunler, t);
            if (sil) {
                // One yes is queued for the question Sil asks; the first word of that question
                // must be the number of picked lines, for example "3" in the Shift rows.
                m.cevaplar << true;
                QTest::mouseClick(f.buSil, Qt::LeftButton);
                QCOMPARE(m.sorular.value(0).section(QLatin1Char(' '), 0, 0),
                         QString::number(secilen.size()));
            } else {
                // The bulk-change dialog runs modally, so mouseClick returns only after the dialog
                // closes. A 10 ms timer polls for the dialog from inside its event loop, types 10
                // into the discount rate and presses buTamam.
                bool acildi = false;
                QTimer bekle;
                bekle.setInterval(10);
                connect(&bekle, &QTimer::timeout, [&] {
                    auto* d = qobject_cast<TformTopluDegistir*>(QApplication::activeModalWidget());
                    // Ticks that come before the dialog is shown do nothing; stop comes first, so
                    // the handler acts only once.
                    if (!d || !d->isVisible()) return;
                    bekle.stop();
                    acildi = true;
                    d->edIndirimOrani->setFocus();
                    QTest::keyClicks(d->edIndirimOrani, QStringLiteral("10"));
                    QTest::mouseClick(d->buTamam, Qt::LeftButton);
                });
                bekle.start();
                QTest::mouseClick(f.buTopluDegistir, Qt::LeftButton);
                // Stays false if the click returned without the timer ever finding a visible
                // dialog.
                QVERIFY(acildi);
            }
            QStringList degisen, kalan;
            for (const TTeklifSatiri& s : f.model()->belge().satirlar) {
                kalan << s.urunAd;
                // Since init left every line without a discount, a rate of exactly 10 marks a
                // changed line.
                if (s.teklifIndirimOran == 10.0) degisen << s.urunAd;
            }
            if (sil) {
                for (const QString& ad : secilen) QVERIFY2(!kalan.contains(ad), qPrintable(ad));
                // Four lines minus the picked ones must remain, for example 4 − 3 = 1.
                QCOMPARE(kalan.size(), 4 - secilen.size());
            } else {
                // The changed names come in model order and must match the picked list exactly,
                // order included.
                QCOMPARE(degisen, secilen);
            }
            m.cevaplar << true;  // closing without saving
            f.close();
        }
    }
};

QTEST_MAIN(TstSatirSecimi)
#include "tst_satirsecimi.moc"
