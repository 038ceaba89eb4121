// The quote editor driven as a user would, by keyboard and mouse, on a real
// (embedded) database: new quote, customer, products, a typed-in item, discounts,
// currency changes, save; undo; read-only pending quotes; the close question; a
// conflicting save; the pickers and the ready texts.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <cmath>
#include <functional>

#include "quotes/teklifsatirmodeli.h"
#include "quotes/teklifsutunlari.h"
#include "quotes/ui/formmetinler.h"
#include "quotes/ui/formsecim.h"
#include "quotes/ui/formteklif.h"
#include "report/ui/formonizleme.h"
#include "rtf/rtf.h"
#include "rtf/ui/formmetin.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"
#include "widgets/stiller.h"
#include "widgets/tgrid.h"
#include "widgets/zorunlu.h"

namespace {
using S = TTeklifSatirModeli;

// Runs f on the next modal dialog of type T once it is shown.
template <typename T>
void modaldaCalistir(std::function<void(T*)> f) {
    // The timer has no parent and polls every 10 ms until it matches, then deletes itself. It runs
    // f from inside the modal loop, because the call that opens the dialog returns only after the
    // dialog closes.
    auto* zaman = new QTimer;
    zaman->setInterval(10);
    QObject::connect(zaman, &QTimer::timeout, [zaman, f] {
        // Only a visible modal dialog of type T counts; any other modal widget is passed over
        // until T shows.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            // Stopped before f runs, so f runs once even if it spins the event loop itself.
            zaman->stop();
            zaman->deleteLater();
            f(d);
        }
    });
    zaman->start();
}

void tikla(QAbstractButton* b) {
    // A click on a disabled button would be ignored without a trace; instead this fails with the
    // button's object name and "kapalı".
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName() + QStringLiteral(" kapalı")));
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types into a field as a user does: focus, select all, type, leave with Tab.
void yaz(QWidget* w, const QString& metin) {
    w->setFocus();
    // Ctrl+A selects the whole content so the typed text replaces it; Tab then takes the focus
    // away, as leaving the field by hand would.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, metin);
    QTest::keyClick(w, Qt::Key_Tab);
}

// Shown and active, so that focus and keys reach the fields.
void goster(QWidget* w) {
    w->show();
    // Activation is asked for and waited on, since keys reach the focus widget of the active
    // window only.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Keys as a user types them: each one goes to whatever has the focus then.
void tusla(const QString& metin) {
    for (const QChar c : metin) {
        // Read again for each character, since a key can move the focus.
        QWidget* w = QApplication::focusWidget();
        QVERIFY2(w, "odakta bir alan yok");
        if (c.unicode() < 128)
            QTest::keyClicks(w, QString(c));
        else  // a Turkish letter: no key code of its own, only its text
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Tab on whatever has the focus until the focus is on hedef (at most one round).
bool tabIle(QWidget* hedef) {
    // At most 80 presses; returns false if hedef never gets the focus.
    for (int i = 0; i < 80 && QApplication::focusWidget() != hedef; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == hedef;
}

// Money compared to a hand-computed figure (double arithmetic, not cents).
bool yakin(double a, double b) {
    // A tolerance of 1e-6, far below a kuruş, for sums that doubles carry with tiny errors.
    return std::abs(a - b) < 1e-6;
}

QString ekranKlasoru() {
    // Empty or unset means no screenshots.
    return qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU_KLASORU");
}
}  // namespace

// Drives the quote editor and its pickers with keys and clicks, on a test database with two
// customers, three products and today's USD 30 / EUR 33 rates. Questions and messages go to
// TTestMesajlari; its queued answers reply to the questions in the order they come.
class TstFormTeklif : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Keys of customers M1 and M2, read after their insert in initTestCase.
    int musteri1 = 0, musteri2 = 0;
    QList<int> urunler;

    // On failure the SQL and its error text are logged; the caller's QVERIFY only sees false.
    bool sql(const QString& s, const QVariantList& p = {}) {
        QString h;
        const bool ok = vt->dm().vt().Calistir(s, p, &h);
        if (!ok) qWarning() << s << h;
        return ok;
    }
    int tamsayi(const QString& s, const QVariantList& p = {}) { return vtTamsayi(vt->dm(), s, p); }

    // The grid cell of a line in the view's own indexes.
    QModelIndex hucre(TformTeklif& f, int satir, int sutun) {
        // The column is found by name in the grid, which may place it apart from its model column;
        // the row is the view's own.
        QTreeView* v = f.tvTeklifUrunler->gorunum();
        return v->model()->index(satir, f.tvTeklifUrunler->sutun(S::sutunAdi(sutun)));
    }
    // Types a value into a line's cell with the keyboard and confirms with Enter.
    void hucreyeYaz(TformTeklif& f, int satir, int sutun, const QString& metin) {
        QTreeView* v = f.tvTeklifUrunler->gorunum();
        // Focus comes first, so that making the cell current can open its editor at once.
        v->setFocus();
        v->setCurrentIndex(hucre(f, satir, sutun));
        QWidget* ed = QApplication::focusWidget();
        QVERIFY(ed);
        // If the editor did not open by itself, F2 opens it; either way the focus must end on
        // something other than the view.
        if (ed == v) QTest::keyClick(v, Qt::Key_F2);
        ed = QApplication::focusWidget();
        QVERIFY2(ed && ed != v, "hücre düzenleyicisi açılmadı");
        // Ctrl+A and the typed text replace the cell's content; Return confirms it.
        QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ed, metin);
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid takes the value over queued
    }

    // The customer picker: choose by keyboard (filter row, Enter).
    void musteriSec(TformTeklif& f, int pk) {
        // Set up before the click, because the click opens the picker modally. MusteriyeGit moves
        // to the row of pk and Enter picks it; OK is clicked only if Enter left the dialog open.
        modaldaCalistir<TformMusteriSec>([pk](TformMusteriSec* d) {
            d->MusteriyeGit(pk);
            QTest::keyClick(d->tvMusteriler->gorunum(), Qt::Key_Return);
            if (d->isVisible()) QTest::mouseClick(d->buTamam, Qt::LeftButton);
        });
        tikla(f.buMusteriSec);
        // Makes the editor active again, since the closed picker had taken the activation.
        goster(&f);
    }

    void urunleriEkle(TformTeklif& f, const QString& miktar) {
        modaldaCalistir<TformUrunSec>([miktar](TformUrunSec* d) {
            // A fresh pick starts at quantity 1.
            QCOMPARE(d->edMiktar->text(), QStringLiteral("1"));
            QTreeView* v = d->tvUrunler->gorunum();
            v->setFocus();
            // Home then Shift+End selects every product row, so each product becomes a line with
            // the given quantity.
            QTest::keyClick(v, Qt::Key_Home);
            QTest::keyClick(v, Qt::Key_End, Qt::ShiftModifier);
            yaz(d->edMiktar, miktar);
            QTest::mouseClick(d->buEkle, Qt::LeftButton);
        });
        tikla(f.buEkle);
        goster(&f);
    }

    void stoksuzEkle(TformTeklif& f, const QString& ad, const QString& fiyat, const QString& kur) {
        modaldaCalistir<TformUrunSec>([=](TformUrunSec* d) {
            // Page 1 holds the stockless item's fields.
            d->pcSayfalar->setCurrentIndex(1);
            yaz(d->edAd, ad);
            yaz(d->edFiyat, fiyat);
            yaz(d->edKdv, QStringLiteral("18"));
            d->comboKur->setFocus();
            // Keys into the combo pick the currency by its code; the check makes sure the pick
            // took.
            QTest::keyClicks(d->comboKur, kur);
            QCOMPARE(d->comboKur->currentText(), kur);
            QTest::mouseClick(d->buEkle, Qt::LeftButton);
        });
        tikla(f.buEkle);
        goster(&f);
    }

    void kurSec(TformTeklif& f, const QString& kod) {
        f.comboTEKLIF_KUR_BIRIM->setFocus();
        // A new search, not the continuation of the last one.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(f.comboTEKLIF_KUR_BIRIM, kod);
        QCOMPARE(f.comboTEKLIF_KUR_BIRIM->currentText(), kod);
    }

    TTeklifBelgesi yukle(int anahtar) {
        // A new repository reads the stored quote afresh, apart from the editor's copy. On failure
        // the message is logged and b is returned as Yukle left it.
        TTeklifDeposu depo;
        TTeklifBelgesi b;
        const TSonuc s = depo.Yukle(anahtar, b);
        if (!s) qWarning() << s.mesaj();
        return b;
    }

    // A stored quote with two lines in the given status.
    int kayitliTeklif(int durum, const QString& konu = QStringLiteral("Kayıtlı")) {
        TTeklifDeposu depo;
        TTeklifBelgesi b;
        if (!depo.YeniTeklifHazirla(b)) return 0;
        b.teklif.setDeger(Teklifler::TEKLIF_KONU, konu);
        b.teklif.setDeger(Teklifler::MUSTERI_AD, QStringLiteral("Kayıtlı Müşteri"));
        b.teklif.setDeger(Teklifler::PK_TEKLIF_DURUMLAR, durum);
        TUrunBilgisi u;
        u.urunAd = QStringLiteral("Somun");
        u.urunSatisFiyat = 10;
        u.urunSatisFiyatBirim = Doviz::TL;
        u.urunSatisKdvOran = 20;
        b.SatirEkle(b.StokluUrunSatiri(u, 2));
        b.SatirEkle(b.StokluUrunSatiri(u, 3));
        b.ToplamlariHesapla();
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        if (!r.basarili()) qWarning() << r.mesaj();
        return b.teklif.anahtar();
    }

    // Screenshots for a look by eye (DORVANTA_EKRAN_GORUNTUSU_KLASORU=folder).
    void ekranGoruntuleri(const QString& klasor) {
        // A local messages object answers the close questions of the screenshot windows.
        TTestMesajlari m;
        QTextDocument doc;
        doc.setHtml(QStringLiteral(
            "<p style='font-family:Arial'><b>Sayın Akdeniz Makina yetkilisi,</b></p>"
            "<p style='font-family:Arial'>Talebiniz üzerine hazırladığımız <i>pompa istasyonu</i> "
            "teklifimizi bilgilerinize sunarız.</p><ul><li>Teslim: 4 hafta</li><li>Garanti: 2 "
            "yıl</li></ul><p align=right>Saygılarımızla</p>"));
        // The letter in RTF, used below as header text and as a stored ready text.
        const QByteArray mektup = RtfYaz(&doc);
        // Each window is shot at two screen sizes; ek puts the size in the file name.
        for (const QSize boy : {QSize(1920, 1080), QSize(1366, 768)}) {
            const QString ek = QStringLiteral("_%1x%2.png").arg(boy.width()).arg(boy.height());
            {
                TformTeklif f;
                QVERIFY(f.YeniTeklif());
                goster(&f);
                f.resize(boy);
                yaz(f.edTEKLIF_KONU, QStringLiteral("Pompa istasyonu yenileme"));
                musteriSec(f, musteri1);
                for (int i = 0; i < 4; ++i) urunleriEkle(f, QString::number(i + 2));
                kurSec(f, QStringLiteral("USD"));
                yaz(f.edTEKLIF_INDIRIM_ORAN, QStringLiteral("5"));
                tikla(f.buTLPaneliAc);
                QTest::qWait(30);
                f.grab().save(klasor + QStringLiteral("/taslak_usd") + ek);
                // The header text is set through the model and the header page is shown, for its
                // screenshot.
                f.model()->UstBilgiAta(mektup);
                f.model()->AlanDegistir(Teklifler::RAPOR_TEKLIF_UST, 1);
                f.pcSayfalar->setTabVisible(f.pcSayfalar->indexOf(f.tsUstBilgi), true);
                f.pcSayfalar->setCurrentWidget(f.tsUstBilgi);
                QTest::qWait(30);
                f.grab().save(klasor + QStringLiteral("/ustbilgi") + ek);
                // Yes to the close question, since the quote has unsaved changes.
                m.cevaplar << true;
                f.close();
            }
            {
                TformTeklif f;
                QVERIFY(f.TeklifAc(
                    kayitliTeklif(TeklifDurumu::Beklemede, QStringLiteral("Gönderilmiş teklif"))));
                goster(&f);
                f.resize(boy);
                QTest::qWait(30);
                f.grab().save(klasor + QStringLiteral("/beklemede") + ek);
            }
        }
        {
            TformMusteriSec d;
            goster(&d);
            QTest::qWait(30);
            d.grab().save(klasor + QStringLiteral("/musterisec.png"));
        }
        {
            TformUrunSec d;
            goster(&d);
            d.tvUrunler->gorunum()->selectAll();
            QTest::qWait(30);
            d.grab().save(klasor + QStringLiteral("/urunsec.png"));
            d.pcSayfalar->setCurrentIndex(1);
            QTest::qWait(30);
            d.grab().save(klasor + QStringLiteral("/urunsec_stoksuz.png"));
        }
        {
            TformTopluDegistir d;
            goster(&d);
            QTest::keyClicks(d.edMiktar, QStringLiteral("3"));
            QTest::qWait(30);
            d.grab().save(klasor + QStringLiteral("/toplu.png"));
        }
        {
            QVERIFY(
                sql(QStringLiteral("INSERT INTO METINLER (METIN_AD, METIN_ACIKLAMA, METIN) VALUES "
                                   "('Ön yazı', 'Standart kapak mektubu', ?)"),
                    {mektup}));
            TformMetinler d;
            goster(&d);
            d.tvMetinler->ilkSatiraGit();
            QTest::qWait(30);
            d.grab().save(klasor + QStringLiteral("/metinler.png"));
        }
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        // admin is the signed-in user; the notes header later ends in "(admin)".
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        // The user's own settings (window places) stay in the test's folder.
        vt->dm().ayarlar().kisisel().setYol(vt->klasor() + QStringLiteral("/Kisisel.ini"));
        // M1 has an address over two lines and the contact list 'Ayşe,"Ali Veli"'. The editor
        // splits the list into two contacts and drops the quotes from the second one.
        QVERIFY(sql(QStringLiteral(
            "INSERT INTO MUSTERILER (MUSTERI_KOD, MUSTERI_AD, MUSTERI_ADRES, MUSTERI_TELEFON1, "
            "MUSTERI_KISILER, MUSTERI_VERGI_NO) VALUES ('M1', 'Akdeniz Makina', 'Liman Cad. "
            "5\nMersin', "
            "'0324 111', 'Ayşe,\"Ali Veli\"', '123')")));
        QVERIFY(
            sql(QStringLiteral("INSERT INTO MUSTERILER (MUSTERI_KOD, MUSTERI_AD) VALUES ('M2', "
                               "'Zeytin Gıda')")));
        musteri1 =
            tamsayi(QStringLiteral("SELECT PK_MUSTERILER FROM MUSTERILER WHERE MUSTERI_KOD='M1'"));
        musteri2 =
            tamsayi(QStringLiteral("SELECT PK_MUSTERILER FROM MUSTERILER WHERE MUSTERI_KOD='M2'"));
        // Three products in three currencies; only Kablo has a nonzero PK_REFERANS.
        const struct {
            const char* kod;
            const char* ad;
            double fiyat;
            const char* kur;
            double kdv;
            int ref;
        } u[] = {{"V8", "Vida", 2.5, "TL", 20, 0},
                 {"P1", "Pompa", 100, "EUR", 20, 0},
                 {"K1", "Kablo", 12, "USD", 10, 77}};
        for (const auto& x : u)
            QVERIFY(
                sql(QStringLiteral("INSERT INTO URUNLER (URUN_KOD, URUN_AD, URUN_SATIS_BIRIM, "
                                   "URUN_SATIS_FIYAT, URUN_SATIS_FIYAT_BIRIM, "
                                   "URUN_SATIS_KDV_ORAN, URUN_ACIKLAMA, PK_REFERANS) VALUES (?, "
                                   "?, 'Ad.', ?, ?, ?, ?, ?)"),
                    {QString::fromUtf8(x.kod), QString::fromUtf8(x.ad), x.fiyat,
                     QString::fromUtf8(x.kur), x.kdv,
                     QString(QStringLiteral("açıklama ") + QString::fromUtf8(x.kod)), x.ref}));
        const QDate d = QDate::currentDate();
        // Today's rates, USD 30 and EUR 33, behind the hand figures below: 12 USD = 360 TL and 100
        // EUR = 3300 TL.
        for (const auto& [kod, kur] : {std::pair{"USD", 30.0}, std::pair{"EUR", 33.0}})
            QVERIFY(sql(QStringLiteral("INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, "
                                       "DOVIZ_ALIS, DOVIZ_SATIS, EFEKTIF_ALIS, EFEKTIF_SATIS, "
                                       "KAYNAK) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                        {d, QLatin1String(kod), kur, kur, kur, kur}));
        // A comma list with a quoted item; its first entry, "Peşin", becomes a new quote's payment
        // method.
        QVERIFY(sql(QStringLiteral("UPDATE AYARLAR SET ODEME_SEKILLERI = ?"),
                    {QStringLiteral("Peşin,\"30 gün vadeli\"")}));
    }
    void cleanupTestCase() {
        // Screenshots for a look by eye, only when asked for (not a check).
        if (!ekranKlasoru().isEmpty()) ekranGoruntuleri(ekranKlasoru());
        // The database is dropped only after the screenshots, which use it.
        vt.reset();
    }

    // The whole road of a new quote; what is stored equals figures worked out by hand.
    void yeniTeklifYolu() {
        // Records every message; an empty list after a step means none came.
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        // A new quote can be saved at once, and its close button reads "&İptal".
        QVERIFY(f.buKaydet->isEnabled());
        QCOMPARE(f.buKapat->text(), QStringLiteral("&İptal"));
        // A new quote is a draft, so its status list is locked.
        QVERIFY(!f.comboPK_TEKLIF_DURUMLAR->isEnabled());
        QCOMPARE(f.comboODEME_SEKLI->currentText(), QStringLiteral("Peşin"));
        QVERIFY(f.laKurTarihi->isVisible());

        yaz(f.edTEKLIF_KONU, QStringLiteral("Pompa istasyonu"));
        musteriSec(f, musteri1);
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("Akdeniz Makina"));
        QCOMPARE(f.memoMUSTERI_ADRES->toPlainText(), QStringLiteral("Liman Cad. 5\nMersin"));
        // The contact list is read when the field is entered.
        f.comboMUSTERI_ILGILI->setFocus();
        QCOMPARE(f.comboMUSTERI_ILGILI->count(), 2);
        QCOMPARE(f.comboMUSTERI_ILGILI->itemText(1), QStringLiteral("Ali Veli"));

        // All three products go in at quantity 5, each as a line, and no message may come.
        urunleriEkle(f, QStringLiteral("5"));
        QVERIFY2(m.hepsi().isEmpty(), qPrintable(m.hepsi().join(QLatin1Char('|'))));
        QCOMPARE(f.model()->satirSayisi(), 3);
        QVERIFY(f.model()->teklif().anahtar() > 0);
        QVERIFY(!f.edTEKLIF_NU->text().isEmpty());  // the first totals number the quote
        stoksuzEkle(f, QStringLiteral("Montaj"), QStringLiteral("250"), QStringLiteral("EUR"));
        QCOMPARE(f.model()->satirSayisi(), 4);
        // 250 EUR at 33 gives 8250 TL; index 3 is the fourth line, the stockless one.
        QCOMPARE(f.model()->belge().satirlar[3].teklifFiyat, 250.0 * 33);
        hucreyeYaz(f, 1, S::Indirim, QStringLiteral("10"));
        QCOMPARE(f.model()->belge().satirlar[1].teklifIndirimOran, 10.0);
        yaz(f.edTEKLIF_INDIRIM_ORAN, QStringLiteral("5"));
        QCOMPARE(f.model()->teklif().indirimOrani(), 5.0);
        // USD turns the totals into USD and offers the lira panel; going back to TL hides the
        // panel, so the quote is saved in TL.
        kurSec(f, QStringLiteral("USD"));
        QCOMPARE(f.model()->teklif().kurBirim(), QStringLiteral("USD"));
        QVERIFY(f.buTLPaneliAc->isVisible());
        QVERIFY(
            f.tvTeklifUrunler->ozetMetni(S::sutunAdi(S::Tutar)).endsWith(QLatin1String(" USD")));
        kurSec(f, QStringLiteral("TL"));
        QVERIFY(!f.buTLPaneliAc->isVisible());

        tikla(f.buKaydet);
        QVERIFY2(m.hepsi().isEmpty(), qPrintable(m.hepsi().join(QLatin1Char('|'))));
        // A saved editor closes with Accepted.
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const TTeklifBelgesi k = yukle(f.model()->teklif().anahtar());
        QCOMPARE(k.teklif.metin(Teklifler::TEKLIF_KONU), QStringLiteral("Pompa istasyonu"));
        QCOMPARE(k.teklif.tamsayi(Teklifler::PK_MUSTERILER), musteri1);
        QCOMPARE(k.teklif.metin(Teklifler::MUSTERI_VERGI_NO), QStringLiteral("123"));
        QCOMPARE(k.teklif.metin(Teklifler::ODEME_SEKLI), QStringLiteral("Peşin"));
        QCOMPARE(k.teklif.kurBirim(), QStringLiteral("TL"));
        // Figures worked out by hand (USD 30, EUR 33; the quote discount of 5 % reaches
        // VAT and the line total, not the amount):
        //   Kablo   5 x 12 USD = 5 x 360 TL            1.800,00  VAT 10 % of 1.710,00 =   171,00
        //   Pompa   5 x 100 EUR = 5 x 3.300 TL, -10 % 14.850,00  VAT 20 % of 14.107,50 = 2.821,50
        //   Vida    5 x 2,50 TL                          12,50  VAT 20 % of 11,875 =       2,375
        //   Montaj  1 x 250 EUR = 8.250 TL            8.250,00  VAT 18 % of 7.837,50 =  1.410,75
        const struct {
            const char* ad;
            double fiyat, tutar, kdv, toplam;
        } satirlar[] = {{"Kablo", 360, 1800, 171, 1881},
                        {"Pompa", 3300, 14850, 2821.5, 16929},
                        {"Vida", 2.5, 12.5, 2.375, 14.25},
                        {"Montaj", 8250, 8250, 1410.75, 9248.25}};
        // Each line total is the amount less the quote discount, plus VAT. For Kablo: 1800 − 90 +
        // 171 = 1881; for Pompa: 14850 − 742.50 + 2821.50 = 16929.
        QCOMPARE(k.satirlar.size(), std::size(satirlar));
        for (int i = 0; i < k.satirlar.size(); ++i) {
            const TTeklifSatiri& a = k.satirlar[i];
            const QString ne = QStringLiteral("satır %1").arg(i);
            QCOMPARE(a.urunAd, QString::fromUtf8(satirlar[i].ad));
            QVERIFY2(yakin(a.teklifFiyat, satirlar[i].fiyat), qPrintable(ne));
            QVERIFY2(yakin(a.teklifTutar, satirlar[i].tutar), qPrintable(ne));
            QVERIFY2(yakin(a.teklifKdvTutar, satirlar[i].kdv), qPrintable(ne));
            QVERIFY2(yakin(a.teklifToplamTutar, satirlar[i].toplam), qPrintable(ne));
            // Lines are numbered from 1 in their stored order.
            QCOMPARE(a.siraNu, i + 1);
        }
        // The quote's amount is 1800 + 14850 + 12.5 + 8250 = 24912.5, and the 5 % discount is
        // 1245.625. VAT is 171 + 2821.5 + 2.375 + 1410.75 = 4405.625, so the grand total is
        // 24912.5 − 1245.625 + 4405.625 = 28072.5.
        const struct {
            QLatin1String sutun;
            double deger;
        } toplamlar[] = {{Teklifler::TEKLIF_TUTAR, 24912.5},
                         {Teklifler::TEKLIF_INDIRIM_ORAN, 5},
                         {Teklifler::TEKLIF_INDIRIM_TUTAR, 1245.625},
                         {Teklifler::TEKLIF_TUTAR_KDV, 4405.625},
                         {Teklifler::TEKLIF_GENEL_TOPLAM, 28072.5}};
        for (const auto& t : toplamlar)
            QVERIFY2(yakin(k.teklif.sayi(t.sutun), t.deger),
                     qPrintable(t.sutun +
                                QStringLiteral(": %1").arg(k.teklif.sayi(t.sutun), 0, 'f', 6)));
        QCOMPARE(k.satirlar[0].urunAd, QStringLiteral("Kablo"));
        QCOMPARE(k.satirlar[0].urunSimge, 2);  // taken over from the ERP
        QCOMPARE(k.satirlar[1].urunSimge, 0);
        QCOMPARE(k.satirlar[3].urunSimge, 1);
    }

    // Ctrl+Z after a quantity typed into a line gives back the earlier figures.
    void geriAl() {
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.TeklifAc(kayitliTeklif(TeklifDurumu::Taslak)));
        goster(&f);
        // A freshly opened saved quote has nothing to save, and its button reads "&Kapat".
        QVERIFY(!f.buKaydet->isEnabled());
        QCOMPARE(f.buKapat->text(), QStringLiteral("&Kapat"));
        const TTeklifBelgesi once = f.model()->belge();
        hucreyeYaz(f, 1, S::Miktar, QStringLiteral("7,5"));
        QCOMPARE(f.model()->belge().satirlar[1].teklifMiktar, 7.5);
        QCOMPARE(f.model()->belge().satirlar[1].teklifTutar, 75.0);
        QCOMPARE(f.model()->teklif().tutar(), 95.0);
        QCOMPARE(f.edTutarToplami->text(), QStringLiteral("95,00"));
        QVERIFY(f.buKaydet->isEnabled());
        QCOMPARE(f.buKapat->text(), QStringLiteral("&İptal"));
        f.tvTeklifUrunler->gorunum()->setFocus();
        // Ctrl+Z on the form, with the grid focused, brings back the lines, the total 50,00 and
        // the saved state.
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.model()->belge().satirlar == once.satirlar);
        QCOMPARE(f.model()->teklif().tutar(), once.teklif.tutar());
        QCOMPARE(f.edTutarToplami->text(), QStringLiteral("50,00"));
        QVERIFY(!f.buKaydet->isEnabled());
        // Ctrl+Y redoes the change.
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.model()->teklif().tutar(), 95.0);
        // One more undo leaves nothing unsaved, so closing asks no question.
        f.model()->geriAlma()->undo();
        f.close();
        QVERIFY(m.sorular.isEmpty());
    }

    // A pending quote: every header field read-only, the status and the notes open.
    // The quotes page's notes column opens the editor on the notes page.
    // Notes typed key by key stay on the notes page and are stored, also while
    // the header text has a page of its own.
    void notlarYazilir_data() {
        QTest::addColumn<bool>("ustBilgi");
        QTest::newRow("üst bilgi sayfası yok") << false;
        QTest::newRow("üst bilgi sayfası var") << true;
    }
    void notlarYazilir() {
        QFETCH(bool, ustBilgi);
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        // The header box is toggled with Space only when it differs from the row, so both page
        // layouts get tried.
        if (f.checkRAPOR_TEKLIF_UST->isChecked() != ustBilgi) {
            f.pcSayfalar->setCurrentWidget(f.tsSecenekler);
            f.checkRAPOR_TEKLIF_UST->setFocus();
            QTest::keyClick(f.checkRAPOR_TEKLIF_UST, Qt::Key_Space);
        }
        QCOMPARE(f.pcSayfalar->isTabVisible(f.pcSayfalar->indexOf(f.tsUstBilgi)), ustBilgi);
        tikla(f.buNotlar);
        // The notes button puts the focus in the notes field.
        QCOMPARE(QApplication::focusWidget(), f.memoTEKLIF_NOT);
        tusla(QStringLiteral("xyz"));
        QCOMPARE(f.pcSayfalar->currentWidget(), f.tsNot);
        // The header button writes its block after the typed "xyz". The stored note thus starts
        // with "xyz" and ends with the "* " entry filled by "aradı".
        tikla(f.buNotBasligiEkle);
        QCOMPARE(f.pcSayfalar->currentWidget(), f.tsNot);
        tusla(QStringLiteral("aradı"));
        QCOMPARE(f.pcSayfalar->currentWidget(), f.tsNot);
        tikla(f.buKaydet);
        QVERIFY2(m.hepsi().isEmpty(), qPrintable(m.hepsi().join(QLatin1Char('|'))));
        const QString not_ =
            yukle(f.model()->teklif().anahtar()).teklif.metin(Teklifler::TEKLIF_NOT);
        QVERIFY2(not_.startsWith(QStringLiteral("xyz\n")), qPrintable(not_));
        QVERIFY2(not_.endsWith(QStringLiteral("\n* aradı")), qPrintable(not_));
    }

    void notSayfasiylaAcilir() {
        TTestMesajlari m;
        const int k = kayitliTeklif(TeklifDurumu::Beklemede);
        TformTeklif f;
        QVERIFY(f.TeklifAc(k));
        // Called before showing, so the window opens on the notes page.
        f.NotSayfasiniAc();
        goster(&f);
        QCOMPARE(f.pcSayfalar->currentWidget(), f.tsNot);
    }

    void beklemedekiTeklif() {
        TTestMesajlari m;
        const int k = kayitliTeklif(TeklifDurumu::Beklemede);
        TformTeklif f;
        QVERIFY(f.TeklifAc(k));
        goster(&f);
        // Each of these header fields is read-only and left out of the Tab order.
        for (QLineEdit* e :
             {f.edTEKLIF_NU, f.edTEKLIF_KONU, f.edMUSTERI_AD, f.edMUSTERI_TELEFON1,
              f.edMUSTERI_FAKS, f.edMUSTERI_EPOSTA, f.edMUSTERI_WEB, f.edTEKLIF_INDIRIM_ORAN})
            QVERIFY2(e->isReadOnly() && e->focusPolicy() == Qt::NoFocus,
                     qPrintable(e->objectName()));
        QVERIFY(f.memoMUSTERI_ADRES->isReadOnly());
        QVERIFY(f.edTEKLIF_TARIH->isReadOnly());
        QVERIFY(f.edTeklifGun->isReadOnly());
        QVERIFY(f.richTEKLIF_USTBILGI->isReadOnly());
        // Every editing control is off; only the status list and the notes stay open.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 static_cast<QWidget*>(f.buEkle), f.buSil, f.buYukari, f.buAsagi, f.buTopluDegistir,
                 f.buMusteriSec, f.buYenile, f.buYenileKur, f.comboTEKLIF_KUR_BIRIM,
                 f.comboODEME_SEKLI, f.comboMUSTERI_ILGILI, f.grpSecenekler, f.paUstAraclar})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        QVERIFY(f.comboPK_TEKLIF_DURUMLAR->isEnabled());
        QVERIFY(!f.memoTEKLIF_NOT->isReadOnly());
        // Read-only fields are drawn in the content colour, not white as if typeable.
        const QImage resim = f.grab().toImage();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 f.edTEKLIF_NU, f.edTEKLIF_KONU, f.edTEKLIF_TARIH, f.edTeklifGun, f.edTEKLIF_MIAT,
                 f.edMUSTERI_AD, f.memoMUSTERI_ADRES, f.edMUSTERI_WEB, f.edTEKLIF_INDIRIM_ORAN})
            for (const QPoint ic : {QPoint(3, 3), QPoint(3, w->height() - 4)}) {
                // Two points 3 px inside each field's left edge, near its top and its bottom. They
                // are scaled by the image's device pixel ratio, since grab() gives device pixels.
                const QColor c = resim.pixelColor(w->mapTo(&f, ic) * resim.devicePixelRatio());
                QVERIFY2(c == Kabuk::IkinciRenk, qPrintable(w->objectName() + ": " + c.name()));
            }
        // Quantity cells are not editable, and the grid opens no editor.
        QVERIFY(!(f.model()->satirModeli()->flags(f.model()->satirModeli()->index(0, S::Miktar)) &
                  Qt::ItemIsEditable));
        QCOMPARE(f.tvTeklifUrunler->gorunum()->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Typing into a read-only field changes nothing.
        QTest::keyClicks(f.edTEKLIF_KONU, QStringLiteral("xyz"));
        // degisti stays false: the keys changed nothing.
        QVERIFY(!f.model()->degisti());

        // Notes and status can be changed and saved.
        tikla(f.buNotlar);
        QCOMPARE(f.pcSayfalar->currentWidget(), f.tsNot);
        tikla(f.buNotBasligiEkle);
        // On an empty note the header block is four lines: a space, a line ending in " (admin)",
        // 40 dashes, and "* " ready for the entry.
        const QStringList satirlar = f.memoTEKLIF_NOT->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(satirlar.size(), 4);
        QCOMPARE(satirlar[0], QStringLiteral(" "));
        QVERIFY(satirlar[1].endsWith(QStringLiteral(" (admin)")));
        QCOMPARE(satirlar[2], QString(40, QLatin1Char('-')));
        QCOMPARE(satirlar[3], QStringLiteral("* "));
        QTest::keyClicks(f.memoTEKLIF_NOT, QStringLiteral("aradi"));
        f.comboPK_TEKLIF_DURUMLAR->setFocus();
        // The typed keys pick "Kabul" from the status list by its text.
        QTest::keyClicks(f.comboPK_TEKLIF_DURUMLAR, QStringLiteral("Kabul"));
        QVERIFY(f.buKaydet->isEnabled());
        tikla(f.buKaydet);
        QVERIFY2(m.hepsi().isEmpty(), qPrintable(m.hepsi().join(QLatin1Char('|'))));
        const TTeklifBelgesi b = yukle(k);
        QCOMPARE(b.teklif.durum(), int(TeklifDurumu::Kabul));
        QVERIFY(b.teklif.metin(Teklifler::TEKLIF_NOT).endsWith(QStringLiteral("* aradi")));
        // The subject typed while it was read-only was never stored.
        QCOMPARE(b.teklif.metin(Teklifler::TEKLIF_KONU), QStringLiteral("Kayıtlı"));
    }

    // The close question comes exactly when something is unsaved; only Yes closes.
    void kapatmaSorusu_data() {
        QTest::addColumn<bool>("degistir");
        QTest::addColumn<bool>("cevap");
        QTest::addColumn<bool>("kapandi");
        QTest::newRow("değişiklik yok") << false << false << true;
        QTest::newRow("değişti, Hayır") << true << false << false;
        QTest::newRow("değişti, Evet") << true << true << true;
    }
    void kapatmaSorusu() {
        QFETCH(bool, degistir);
        QFETCH(bool, cevap);
        QFETCH(bool, kapandi);
        TTestMesajlari m;
        // The answer is queued before the question comes.
        m.cevaplar << cevap;
        const int k = kayitliTeklif(TeklifDurumu::Taslak, QStringLiteral("Kapat"));
        TformTeklif f;
        QVERIFY(f.TeklifAc(k));
        goster(&f);
        if (degistir) yaz(f.edTEKLIF_KONU, QStringLiteral("Yeni konu"));
        // Escape asks to close; the question comes only when something is unsaved, and only Yes
        // closes.
        QTest::keyClick(&f, Qt::Key_Escape);
        QCOMPARE(m.sorular.size(), degistir ? 1 : 0);
        if (degistir)
            QCOMPARE(
                m.sorular[0],
                QStringLiteral("Değişiklikleri kaydetmeden kapatmak istediğinize emin misiniz?"));
        QCOMPARE(!f.isVisible(), kapandi);
        if (!kapandi) QCOMPARE(f.edTEKLIF_KONU->text(), QStringLiteral("Yeni konu"));
        // In every row the stored subject stays "Kapat": closing never saves.
        QCOMPARE(yukle(k).teklif.metin(Teklifler::TEKLIF_KONU), QStringLiteral("Kapat"));
    }

    // Another user saved first: the window stays with every change and the domain's message.
    void cakisma() {
        TTestMesajlari m;
        const int k = kayitliTeklif(TeklifDurumu::Taslak, QStringLiteral("İlk"));
        TformTeklif f;
        QVERIFY(f.TeklifAc(k));
        goster(&f);
        yaz(f.edTEKLIF_KONU, QStringLiteral("Benim konum"));
        hucreyeYaz(f, 0, S::Miktar, QStringLiteral("9"));
        // The stored row now carries another subject and a DEGISTIR_TARIH one minute ahead, so it
        // counts as changed after the editor read it.
        QVERIFY(sql(QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_KONU = 'Başkası', DEGISTIR_TARIH = "
                                   "DATEADD(1 MINUTE TO CURRENT_TIMESTAMP) WHERE PK_TEKLIFLER = ?"),
                    {k}));
        tikla(f.buKaydet);
        // One warning starting with CakismaMesaji(). The dialog stays open and not accepted, still
        // holding the user's subject and quantity 9.
        QCOMPARE(m.uyarilar.size(), 1);
        QVERIFY(m.uyarilar[0].startsWith(CakismaMesaji()));
        QVERIFY(f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(f.edTEKLIF_KONU->text(), QStringLiteral("Benim konum"));
        QCOMPARE(f.model()->belge().satirlar[0].teklifMiktar, 9.0);
        QVERIFY(f.buKaydet->isEnabled());
        QCOMPARE(yukle(k).teklif.metin(Teklifler::TEKLIF_KONU), QStringLiteral("Başkası"));
        // F5 reads the other user's version, after a question.
        m.cevaplar << false << true;
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(f.edTEKLIF_KONU->text(), QStringLiteral("Benim konum"));
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(m.sorular.size(), 2);
        QCOMPARE(f.edTEKLIF_KONU->text(), QStringLiteral("Başkası"));
        QCOMPARE(f.model()->belge().satirlar[0].teklifMiktar, 2.0);
        QVERIFY(!f.buKaydet->isEnabled());
        // After the reload the save goes through.
        yaz(f.edTEKLIF_KONU, QStringLiteral("Sonra"));
        tikla(f.buKaydet);
        QCOMPARE(yukle(k).teklif.metin(Teklifler::TEKLIF_KONU), QStringLiteral("Sonra"));
    }

    // A required field left empty stops the save (and the print) with its message.
    void zorunluAlan() {
        TTestMesajlari m;
        // Marks TEKLIF_KONU as required through the ALANLAR table.
        QVERIFY(
            sql(QStringLiteral("UPDATE ALANLAR SET ALAN_ZORUNLU = 1 WHERE TABLO_AD = "
                               "'TEKLIFLER' AND ALAN_AD = 'TEKLIF_KONU'")));
        const int once = tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER"));
        {
            TformTeklif f;
            QVERIFY(f.YeniTeklif());
            goster(&f);
            QVERIFY(ZorunluIsaretliMi(f.edTEKLIF_KONU));
            // Both save and print stop with the same warning and store nothing.
            tikla(f.buKaydet);
            tikla(f.buYazdir);
            QCOMPARE(m.uyarilar,
                     QStringList(2, QStringLiteral("Lütfen \"Konu\" alanını doldurun!")));
            QVERIFY(f.isVisible());
            QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), once);
            yaz(f.edTEKLIF_KONU, QStringLiteral("Dolu"));
            // Once filled, the field loses its required mark.
            QVERIFY(!ZorunluIsaretliMi(f.edTEKLIF_KONU));
            tikla(f.buKaydet);
            QVERIFY(!f.isVisible());
        }
        // Clears the required flag on every ALANLAR row, so the later tests run without required
        // fields.
        QVERIFY(sql(QStringLiteral("UPDATE ALANLAR SET ALAN_ZORUNLU = 0")));
        // The second save stored exactly one new quote.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), once + 1);
    }

    // The print button saves first; a printout that reports a print makes the draft
    // pending in the cache; without a printout it says so and prints nothing.
    void yazdir() {
        TTestMesajlari m;
        // With no printout set, the print saves the quote, reports that the printout cannot be
        // used, and leaves it a draft.
        TformTeklif::setYazdirici({});
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        yaz(f.edTEKLIF_KONU, QStringLiteral("Yazdirilacak"));
        tikla(f.buYazdir);
        QVERIFY(f.yazdirildi());
        QCOMPARE(m.bilgiler.size(), 1);
        QVERIFY(m.bilgiler[0].contains(QStringLiteral("kullanılamıyor")));
        QVERIFY(!f.model()->degisti());
        QCOMPARE(yukle(f.model()->teklif().anahtar()).teklif.durum(), int(TeklifDurumu::Taslak));
        // With a printout that reports a print, the draft becomes pending in the cache.
        int istenen = 0;
        // This printout records the key, and reports a print only when the PDF name is the quote
        // number plus ".pdf".
        TformTeklif::setYazdirici([&](QWidget*, int anahtar, const QString& pdf) {
            istenen = anahtar;
            if (pdf != f.model()->teklif().numara() + QStringLiteral(".pdf"))
                return TYazdirmaSonucu{};
            return TYazdirmaSonucu{true};
        });
        tikla(f.buYazdir);
        // The default is restored at once, so the rest of this test uses the program's own
        // printout.
        TformTeklif::setYazdirici(TformTeklif::varsayilanYazdirici());
        QCOMPARE(istenen, f.model()->teklif().anahtar());
        // The reported print makes the quote pending in the editor only; Save is enabled because
        // that change is not yet stored.
        QCOMPARE(f.model()->teklif().durum(), int(TeklifDurumu::Beklemede));
        QVERIFY(f.buKaydet->isEnabled());
        // The program's own printout: its preview shows this quote; closed
        // without printing, nothing changes.
        tikla(f.buKaydet);
        QVERIFY(!f.isVisible());
        TformTeklif g;
        QVERIFY(g.TeklifAc(istenen));
        goster(&g);
        bool goruldu = false;
        // The preview is closed without printing, so nothing changes.
        modaldaCalistir<TformOnizleme>([&](TformOnizleme* d) {
            goruldu = true;
            d->actionKapat->trigger();
        });
        tikla(g.buYazdir);
        QVERIFY(goruldu);
        QVERIFY(!g.model()->degisti());
        QCOMPARE(g.model()->teklif().durum(), int(TeklifDurumu::Beklemede));
        m.cevaplar << true;
        f.close();
    }

    // Dates: the validity follows the user's changes.
    void tarihler() {
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        const QDate bugun = QDate::currentDate();
        // A new quote is valid for 5 days from today by default.
        QCOMPARE(f.edTeklifGun->value(), 5);
        QCOMPARE(f.edTEKLIF_MIAT->date(), bugun.addDays(5));
        // Typing 10 days moves the validity to today + 10.
        yaz(f.edTeklifGun, QStringLiteral("10"));
        QCOMPARE(f.model()->teklif().miat(), bugun.addDays(10));
        f.edTEKLIF_MIAT->setFocus();
        // A date three days in the past is set; after Enter the validity is tomorrow and the day
        // count is 1, so an end before today is not kept.
        f.edTEKLIF_MIAT->setDate(bugun.addDays(-3));
        // Tab walks the date's sections; Enter confirms.
        QTest::keyClick(f.edTEKLIF_MIAT, Qt::Key_Return);
        QCOMPARE(f.model()->teklif().miat(), bugun.addDays(1));
        QCOMPARE(f.edTeklifGun->value(), 1);
        m.cevaplar << true;
        f.close();
    }

    // The bulk-change boxes follow their fields; the user cannot click them.
    void topluDegistirKutulari_data() {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("isaretli");
        // "12,5" with a comma is read as 12.5.
        QTest::newRow("yazıldı") << QStringLiteral("12,5") << true;
        QTest::newRow("yazılıp silindi") << QString() << false;
    }
    void topluDegistirKutulari() {
        QFETCH(QString, metin);
        QFETCH(bool, isaretli);
        TformTopluDegistir d;
        goster(&d);
        d.edFiyat->setFocus();
        // A "7" comes first, then Ctrl+A and either the row's text or Delete, so the box follows
        // the field's last state, not its first key.
        QTest::keyClicks(d.edFiyat, QStringLiteral("7"));
        QTest::keyClick(d.edFiyat, Qt::Key_A, Qt::ControlModifier);
        if (metin.isEmpty())
            QTest::keyClick(d.edFiyat, Qt::Key_Delete);
        else
            QTest::keyClicks(d.edFiyat, metin);
        QCOMPARE(d.checkFiyat->isChecked(), isaretli);
        QVERIFY(!d.checkMiktar->isChecked());
        // A click on the box itself leaves it unchecked.
        QTest::mouseClick(d.checkMiktar, Qt::LeftButton);
        QVERIFY(!d.checkMiktar->isChecked());
        // degisim holds a price only when its box is checked; the quantity stays empty.
        const TTeklifBelgesi::TTopluDegisim g = d.degisim();
        QCOMPARE(g.fiyat.has_value(), isaretli);
        if (isaretli) QCOMPARE(*g.fiyat, 12.5);
        QVERIFY(!g.miktar);
    }

    // Bulk change on the editor's selected lines.
    void topluDegistir() {
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.TeklifAc(kayitliTeklif(TeklifDurumu::Taslak)));
        goster(&f);
        // All lines are selected, so the change reaches both.
        f.tvTeklifUrunler->gorunum()->selectAll();
        modaldaCalistir<TformTopluDegistir>([](TformTopluDegistir* d) {
            // A 150 % discount is taken as given: the 10 TL price nets 10 × (1 − 1.5) = −5.
            yaz(d->edIndirimOrani, QStringLiteral("150"));
            QTest::mouseClick(d->buTamam, Qt::LeftButton);
        });
        tikla(f.buTopluDegistir);
        for (const TTeklifSatiri& s : f.model()->belge().satirlar) {
            QCOMPARE(s.teklifIndirimOran, 150.0);
            QCOMPARE(s.teklifNetFiyat, -5.0);
        }
        m.cevaplar << true;
        f.close();
    }

    // The customer picker's filter row: "*word*" in any letter case.
    void musteriFiltresi() {
        TformMusteriSec d;
        goster(&d);
        // Both customers show before any filter.
        QCOMPARE(d.tvMusteriler->gorunenSatirSayisi(), 2);
        // "*GIDA*" matches only "Zeytin Gıda".
        d.tvMusteriler->setSatirFiltresi(QStringLiteral("MUSTERI_AD"), QStringLiteral("*GIDA*"));
        QCOMPARE(d.tvMusteriler->gorunenSatirSayisi(), 1);
        d.MusteriyeGit(musteri2);
        QCOMPARE(d.secilenMusteri().value(QStringLiteral("MUSTERI_AD")).toString(),
                 QStringLiteral("Zeytin Gıda"));
        // Here the first row is M2, the only row the filter leaves.
        d.MusteriyeGit(-5);  // not there: the first row
        QCOMPARE(d.secilenMusteri().value(QStringLiteral("PK_MUSTERILER")).toInt(), musteri2);
    }

    // "Yenile" copies the customer again; after the customer was deleted it does nothing.
    // A quote currency without a rate turns every price into 0: only after the
    // user's yes, asked naming the currency; a currency with a rate asks nothing.
    void kursuzKurBirimi_data() {
        QTest::addColumn<QString>("tus");  // picks the currency in the list
        QTest::addColumn<QString>("kod");
        QTest::addColumn<bool>("soru");
        QTest::addColumn<bool>("cevap");
        QTest::addColumn<double>("fiyat");  // of the first line afterwards
        // "E" picks EUR, whose rate is set to 0 below; refusing keeps TL and the price 10, and
        // agreeing makes every price 0. "U" picks USD at 30, which turns 10 TL into 10/30 without
        // a question.
        QTest::newRow("kursuz, Hayır") << "E"
                                       << "TL" << true << false << 10.0;
        QTest::newRow("kursuz, Evet") << "E"
                                      << "EUR" << true << true << 0.0;
        QTest::newRow("kurlu") << "U"
                               << "USD" << false << false << 10.0 / 30;
    }
    void kursuzKurBirimi() {
        QFETCH(QString, tus);
        QFETCH(QString, kod);
        QFETCH(bool, soru);
        QFETCH(bool, cevap);
        QFETCH(double, fiyat);
        TTestMesajlari m;
        m.cevaplar << cevap;
        TformTeklif f;
        QVERIFY(f.TeklifAc(kayitliTeklif(TeklifDurumu::Taslak)));
        goster(&f);
        // The EUR rate typed away in the rates box.
        QTableWidget* kurlar = f.verticalKurlar;
        kurlar->setFocus();
        // Row 1 of the rates box is EUR; typing 0 there and Enter makes its rate 0.
        kurlar->setCurrentCell(1, 0);
        QCOMPARE(kurlar->verticalHeaderItem(1)->text(), QStringLiteral("EUR:"));
        tusla(QStringLiteral("0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.model()->teklif().kur(QStringLiteral("EUR")), 0.0);  // taken over queued
        // The undo steps after the rate change; a currency change adds one, a refused change none.
        const int adim = f.model()->geriAlma()->count();

        f.comboTEKLIF_KUR_BIRIM->setFocus();
        QTest::qWait(QApplication::keyboardInputInterval() + 50);  // a new search
        tusla(tus);
        // Only a currency without a rate asks, and the question names it.
        QCOMPARE(m.sorular.size(), soru ? 1 : 0);
        if (soru)
            QCOMPARE(
                m.sorular[0],
                QStringLiteral("A.B. Eurosu (EUR) için kur bilgisi yok; teklif kuru EUR yapılırsa "
                               "bütün fiyatlar 0 olur.\nKuru \"Kurlar\" bölümüne yazabilir "
                               "ya da \"Kurları Güncelle\" ile alabilirsiniz.\n\nTeklif "
                               "kuru yine de EUR yapılsın mı?"));
        QCOMPARE(f.model()->teklif().kurBirim(), kod);
        QCOMPARE(f.comboTEKLIF_KUR_BIRIM->currentText(), kod);
        QVERIFY(yakin(f.model()->belge().satirlar[0].teklifFiyat, fiyat));
        QCOMPARE(f.model()->geriAlma()->count(), kod == QLatin1String("TL") ? adim : adim + 1);
        m.cevaplar << true;
        f.close();
    }

    // A contact picked with the mouse from the drop-down is the field's text and is stored.
    void ilgiliKisiFareyle() {
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        musteriSec(f, musteri1);
        QComboBox* c = f.comboMUSTERI_ILGILI;
        // A click on the arrow: the field takes the focus and its list drops down.
        const QStyleOptionComboBox o = [c] {
            // The option is built from the combo and marked editable; the style gives the arrow's
            // rectangle from it.
            QStyleOptionComboBox x;
            x.initFrom(c);
            x.editable = true;
            return x;
        }();
        const QRect ok =
            c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, c);
        QTest::mouseClick(c, Qt::LeftButton, {}, ok.center());
        QAbstractItemView* liste = c->view();
        // The list opens after the click, so the check retries.
        QTRY_VERIFY(liste->isVisible());
        QCOMPARE(c->count(), 2);
        // The rectangle of "Ali Veli", row 1, inside the list.
        const QRect satir = liste->visualRect(c->model()->index(1, 0));
        // The list takes no click during a double-click time after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, satir.center());
        QTRY_VERIFY(!liste->isVisible());
        QCOMPARE(c->currentText(), QStringLiteral("Ali Veli"));
        QCOMPARE(f.model()->teklif().metin(Teklifler::MUSTERI_ILGILI), QStringLiteral("Ali Veli"));
        tikla(f.buKaydet);
        QCOMPARE(yukle(f.model()->teklif().anahtar()).teklif.metin(Teklifler::MUSTERI_ILGILI),
                 QStringLiteral("Ali Veli"));
    }

    void musteriYenile() {
        TTestMesajlari m;
        // A customer M9 for this test alone, renamed and then deleted below.
        QVERIFY(sql(QStringLiteral(
            "INSERT INTO MUSTERILER (MUSTERI_KOD, MUSTERI_AD) VALUES ('M9', 'Geçici')")));
        const int pk =
            tamsayi(QStringLiteral("SELECT PK_MUSTERILER FROM MUSTERILER WHERE MUSTERI_KOD='M9'"));
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        musteriSec(f, pk);
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("Geçici"));
        QVERIFY(sql(
            QStringLiteral("UPDATE MUSTERILER SET MUSTERI_AD = 'Kalıcı' WHERE PK_MUSTERILER = ?"),
            {pk}));
        // Yenile copies the renamed customer again.
        tikla(f.buYenile);
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("Kalıcı"));
        QVERIFY(sql(QStringLiteral("DELETE FROM MUSTERILER WHERE PK_MUSTERILER = ?"), {pk}));
        // The customer is gone; Yenile keeps the old copy and shows no message.
        tikla(f.buYenile);
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("Kalıcı"));
        QVERIFY(m.hepsi().isEmpty());
        m.cevaplar << true;
        f.close();
    }

    // Ready texts with equal names are told apart; a text picked into the header
    // replaces it byte for byte.
    void hazirMetinler() {
        TTestMesajlari m;
        // Starts with no ready texts.
        QVERIFY(sql(QStringLiteral("DELETE FROM METINLER")));
        QTextDocument doc;
        doc.setHtml(QStringLiteral("<p><b>Sayın</b> yetkili,</p><p>Teklifimiz ektedir.</p>"));
        const QByteArray mektup = RtfYaz(&doc);
        // Two texts share the name "Mektup" and differ by description.
        for (const char* aciklama : {"birinci", "ikinci"})
            QVERIFY(
                sql(QStringLiteral("INSERT INTO METINLER (METIN_AD, METIN_ACIKLAMA, METIN) VALUES "
                                   "('Mektup', ?, ?)"),
                    {QLatin1String(aciklama), mektup}));
        TMetinlerModeli md(vt->dm().vt().baglanti());
        QVERIFY(md.Yukle());
        QCOMPARE(md.rowCount(), 2);
        // Picks the row whose column 1 reads "ikinci", to rename it.
        const int ikinci = md.index(0, 1).data().toString() == QLatin1String("ikinci") ? 0 : 1;
        QVERIFY2(md.setData(md.index(ikinci, TMetinlerModeli::Ad), QStringLiteral("Mektup 2")),
                 qPrintable(md.sonHata()));
        // Only one "Mektup" is left, and "Mektup 2" is the second text.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM METINLER WHERE METIN_AD = 'Mektup'")),
                 1);
        QCOMPARE(vtMetin(vt->dm(),
                         QStringLiteral(
                             "SELECT METIN_ACIKLAMA FROM METINLER WHERE METIN_AD = 'Mektup 2'")),
                 QStringLiteral("ikinci"));
        // Someone else renamed it meanwhile: our change is refused, not written over theirs.
        QVERIFY(sql(QStringLiteral(
            "UPDATE METINLER SET METIN_ACIKLAMA = 'başkası' WHERE METIN_AD = 'Mektup 2'")));
        // The model's copy is now stale: setData refuses, and AlanDegistir reports Cakisma.
        QVERIFY(!md.setData(md.index(ikinci, TMetinlerModeli::Ad), QStringLiteral("Mektup 3")));
        QCOMPARE(md.AlanDegistir(ikinci, TMetinlerModeli::Ad, QStringLiteral("x")).tur(),
                 TSonuc::Cakisma);
        // Reloading gives a current copy, and the text still named "Mektup" is deleted.
        QVERIFY(md.Yukle());
        const int birinci = md.ad(0) == QLatin1String("Mektup") ? 0 : 1;
        QVERIFY(md.Sil({birinci}));
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM METINLER")), 1);
        QCOMPARE(vtMetin(vt->dm(), QStringLiteral("SELECT METIN_AD FROM METINLER")),
                 QStringLiteral("Mektup 2"));

        // Picked into a quote's header.
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        // The picker opens in pick mode, with its add button hidden; OK picks the current text.
        modaldaCalistir<TformMetinler>([](TformMetinler* d) {
            QVERIFY(d->secimKipi());
            QVERIFY(!d->buYeniKayitEkle->isVisible());
            QVERIFY(d->buTamam->isEnabled());
            QTest::mouseClick(d->buTamam, Qt::LeftButton);
        });
        // true picks into the header.
        f.HazirMetinSec(true);
        // The header holds the stored RTF bytes unchanged.
        QCOMPARE(f.model()->teklif().deger(Teklifler::TEKLIF_USTBILGI).toByteArray(), mektup);
        QVERIFY(
            f.richTEKLIF_USTBILGI->toPlainText().contains(QStringLiteral("Teklifimiz ektedir.")));
        QVERIFY(f.buUstSil->isEnabled());
        // Clearing the header empties it and disables the clear button; undo brings the bytes
        // back.
        tikla(f.buUstSil);
        QVERIFY(f.model()->teklif().deger(Teklifler::TEKLIF_USTBILGI).toByteArray().isEmpty());
        QVERIFY(!f.buUstSil->isEnabled());
        f.model()->geriAlma()->undo();
        QCOMPARE(f.model()->teklif().deger(Teklifler::TEKLIF_USTBILGI).toByteArray(), mektup);
        // Clearing "Üst bilgi yazısı kullanılsın" hides the page and keeps the text.
        f.pcSayfalar->setCurrentWidget(f.tsSecenekler);
        // Two presses of Space turn the box off and on again; the header page hides and shows with
        // it, while the text stays.
        const bool acik = f.checkRAPOR_TEKLIF_UST->isChecked();
        f.checkRAPOR_TEKLIF_UST->setFocus();
        QTest::keyClick(f.checkRAPOR_TEKLIF_UST, Qt::Key_Space);
        QCOMPARE(f.pcSayfalar->isTabVisible(f.pcSayfalar->indexOf(f.tsUstBilgi)), !acik);
        QTest::keyClick(f.checkRAPOR_TEKLIF_UST, Qt::Key_Space);
        QCOMPARE(f.pcSayfalar->isTabVisible(f.pcSayfalar->indexOf(f.tsUstBilgi)), acik);
        QCOMPARE(f.model()->teklif().deger(Teklifler::TEKLIF_USTBILGI).toByteArray(), mektup);
        m.cevaplar << true;
        f.close();
    }

    // The editor opens where the user left it.
    void yerKorunur() {
        TTestMesajlari m;
        const int k = kayitliTeklif(TeklifDurumu::Taslak);
        {
            TformTeklif f;
            QVERIFY(f.TeklifAc(k));
            goster(&f);
            // Moved and resized, then closed with Escape. The size is kept in the personal
            // settings file set in initTestCase, and the next editor reads it back.
            f.setGeometry(40, 50, 1010, 660);
            QTest::keyClick(&f, Qt::Key_Escape);
            QVERIFY(!f.isVisible());
        }
        TformTeklif f;
        QVERIFY(f.TeklifAc(k));
        goster(&f);
        QCOMPARE(f.size(), QSize(1010, 660));
        QVERIFY(m.hepsi().isEmpty());
    }

    // A replaced version shows the mark and locks its status; a draft revision keeps
    // the customer it was made for (the contact person stays open).
    void erisim_data() {
        QTest::addColumn<int>("durum");
        QTest::addColumn<int>("revize");
        QTest::addColumn<int>("revizeAsli");
        QTest::addColumn<bool>("isaret");
        QTest::addColumn<bool>("durumAcik");
        QTest::addColumn<bool>("musteriAcik");
        // Rows: draft (0), revised (90) and accepted (20). REVIZE 1 marks a replaced version, and
        // REVIZE_ASLI 7 links a draft to an earlier one.
        QTest::newRow("taslak") << 0 << 0 << 0 << false << true << true;
        QTest::newRow("taslak revizyon") << 0 << 0 << 7 << false << true << false;
        QTest::newRow("revize edilmiş") << 90 << 1 << 0 << true << false << false;
        QTest::newRow("kabul") << 20 << 0 << 0 << false << true << false;
    }
    void erisim() {
        QFETCH(int, durum);
        QFETCH(int, revize);
        QFETCH(int, revizeAsli);
        QFETCH(bool, isaret);
        QFETCH(bool, durumAcik);
        QFETCH(bool, musteriAcik);
        const int k = kayitliTeklif(durum);
        // The revision columns are written straight into the stored row before it is opened.
        QVERIFY(sql(QStringLiteral("UPDATE TEKLIFLER SET REVIZE = ?, REVIZE_ASLI = ? WHERE "
                                   "PK_TEKLIFLER = ?"),
                    {revize, revizeAsli, k}));
        TformTeklif f;
        QVERIFY(f.TeklifAc(k));
        goster(&f);
        QCOMPARE(f.laRevize->isVisible(), isaret);
        QCOMPARE(f.comboPK_TEKLIF_DURUMLAR->isEnabled(), durumAcik);
        QCOMPARE(!f.edMUSTERI_AD->isReadOnly(), musteriAcik);
        QCOMPARE(!f.memoMUSTERI_ADRES->isReadOnly(), musteriAcik);
        QCOMPARE(f.buMusteriSec->isEnabled(), musteriAcik);
        QCOMPARE(f.buYenile->isEnabled(), musteriAcik);
        // The contact list and the add button follow the status alone: they are open only for
        // status 0.
        QCOMPARE(f.comboMUSTERI_ILGILI->isEnabled(), durum == 0);
        QCOMPARE(f.buEkle->isEnabled(), durum == 0);
    }

    // The current tab's bold caption has room on both sides ("Ürün ve Hizmetler"
    // was cut), in the editor and in the product picker.
    void sekmeEtiketleriSigar_data() {
        QTest::addColumn<int>("pencere");
        QTest::newRow("Teklif") << 0;
        QTest::newRow("Ürün Seç") << 1;
    }
    void sekmeEtiketleriSigar() {
        QFETCH(int, pencere);
        TTestMesajlari m;
        // Either dialog is owned by the same pointer, so one loop checks both.
        std::unique_ptr<QDialog> d;
        QTabWidget* sekmeler = nullptr;
        if (pencere == 0) {
            auto* f = new TformTeklif;
            d.reset(f);
            QVERIFY(f->YeniTeklif());
            sekmeler = f->pcSayfalar;
        } else {
            auto* u = new TformUrunSec;
            d.reset(u);
            sekmeler = u->pcSayfalar;
        }
        goster(d.get());
        QTabBar* cubuk = sekmeler->tabBar();
        for (int i = 0; i < cubuk->count(); ++i) {
            if (!cubuk->isTabVisible(i)) continue;
            sekmeler->setCurrentIndex(i);
            // Measured in bold, as the current tab's caption is drawn.
            QFont kalin = cubuk->font();
            kalin.setBold(true);
            const int yazi = QFontMetrics(kalin).horizontalAdvance(cubuk->tabText(i));
            // Each visible tab must be at least 8 px wider than its bold caption.
            QVERIFY2(
                cubuk->tabRect(i).width() >= yazi + 8,
                qPrintable(cubuk->tabText(i) +
                           QStringLiteral(": %1 / %2").arg(cubuk->tabRect(i).width()).arg(yazi)));
        }
        m.cevaplar << true;
        d->close();
    }

    // Tab follows the layout: one stop per date, past the rates, through the
    // customer's buttons, into the lines and to the buttons.
    void tabSirasi() {
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        f.edTEKLIF_NU->setFocus();
        QStringList yol;
        // At most 60 stops; the walk ends when the focus comes back to the number field.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* w = QApplication::focusWidget();
            if (w == f.edTEKLIF_NU) break;
            // The tab bar and the grid's view are named by hand; every other stop goes by its
            // object name.
            yol << (w == f.pcSayfalar->tabBar()         ? QStringLiteral("pcSayfalar")
                    : w == f.tvTeklifUrunler->gorunum() ? QStringLiteral("tvTeklifUrunler")
                                                        : w->objectName());
        }
        // A new quote is a draft (no status list); in TL the lira panel is not offered.
        const QStringList beklenen = {"edTEKLIF_TARIH",
                                      "buTarihBugun",
                                      "edTeklifGun",
                                      "edTEKLIF_MIAT",
                                      "buMiatBugun",
                                      "edTEKLIF_KONU",
                                      "comboODEME_SEKLI",
                                      "verticalKurlar",
                                      "buYenileKur",
                                      "comboTEKLIF_KUR_BIRIM",
                                      "edTEKLIF_INDIRIM_ORAN",
                                      "edMUSTERI_AD",
                                      "buYenile",
                                      "buMusteriSec",
                                      "memoMUSTERI_ADRES",
                                      "edMUSTERI_TELEFON1",
                                      "edMUSTERI_FAKS",
                                      "edMUSTERI_EPOSTA",
                                      "edMUSTERI_WEB",
                                      "comboMUSTERI_ILGILI",
                                      "pcSayfalar",
                                      "buEkle",
                                      "buSil",
                                      "buYukari",
                                      "buAsagi",
                                      "buTopluDegistir",
                                      "tvTeklifUrunler",
                                      "buKaydet",
                                      "buKapat",
                                      "buYazdir",
                                      "buEposta",
                                      "buNotlar"};
        QCOMPARE(yol, beklenen);
        // Shift+Tab goes back the same way, one stop per date.
        f.edTEKLIF_KONU->setFocus();
        // Shift+Tab from the subject back to the quote date stops once at each date control.
        for (const QWidget* w : std::initializer_list<QWidget*>{
                 f.buMiatBugun, f.edTEKLIF_MIAT, f.edTeklifGun, f.buTarihBugun, f.edTEKLIF_TARIH}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        m.cevaplar << true;
        f.close();
    }

    // Enter confirms each picker (the list keeps the key from the default button).
    void secicideEnter_data() {
        QTest::addColumn<int>("pencere");
        QTest::newRow("Müşteri Seç") << 0;
        QTest::newRow("Ürün Seç") << 1;
        QTest::newRow("Hazır Metinler") << 2;
    }
    void secicideEnter() {
        QFETCH(int, pencere);
        // Other tests delete every ready text, and the picker needs a row to accept.
        if (tamsayi(QStringLiteral("SELECT COUNT(*) FROM METINLER")) == 0)
            QVERIFY(sql(QStringLiteral("INSERT INTO METINLER (METIN_AD, METIN_ACIKLAMA, METIN) "
                                       "VALUES ('Kapak', 'Enter', ?)"),
                        {QByteArray("{\\rtf1 Kapak}")}));
        std::unique_ptr<QDialog> d;
        if (pencere == 0) {
            d = std::make_unique<TformMusteriSec>();
        } else if (pencere == 1) {
            d = std::make_unique<TformUrunSec>();
        } else {
            auto* x = new TformMetinler;
            x->SecimKipineAl();
            d.reset(x);
        }
        // exec blocks, so Enter is pressed from the timer. If the dialog is still open it is
        // rejected, so the check fails instead of hanging.
        modaldaCalistir<QDialog>([](QDialog* x) {
            goster(x);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (x->isVisible()) x->reject();
        });
        QCOMPARE(d->exec(), int(QDialog::Accepted));
    }

    // A whole quote by keys only: subject, validity, customer (Alt+S, Enter),
    // contact, discount, products (Insert, Enter), a line's quantity and price with
    // Tab, its text over two lines, saved with Alt+K.
    void klavyeIleTeklif() {
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.YeniTeklif());
        goster(&f);
        // A new quote opens with the focus on the subject.
        QCOMPARE(QApplication::focusWidget(), f.edTEKLIF_KONU);
        tusla(QStringLiteral("Klavye teklifi"));
        // Tab to the day count; Ctrl+A and "10" replace the default 5.
        QVERIFY(tabIle(f.edTeklifGun));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        tusla(QStringLiteral("10"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

        // Each picker is made active as a window manager would (offscreen does not).
        modaldaCalistir<TformMusteriSec>([](TformMusteriSec* d) {
            goster(d);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (d->isVisible()) d->reject();
        });
        // Alt+S opens the customer picker; Home and Enter pick its first row, Akdeniz Makina.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(f.edMUSTERI_AD->text(), QStringLiteral("Akdeniz Makina"));
        goster(&f);  // the offscreen platform does not activate the window again by itself
        QVERIFY(tabIle(f.comboMUSTERI_ILGILI));
        // Down selects Ayşe, the first of the two contacts.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(f.comboMUSTERI_ILGILI->currentText(), QStringLiteral("Ayşe"));
        QVERIFY(tabIle(f.edTEKLIF_INDIRIM_ORAN));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        tusla(QStringLiteral("5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

        modaldaCalistir<TformUrunSec>([](TformUrunSec* d) {
            goster(d);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
            if (tabIle(d->edMiktar)) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                tusla(QStringLiteral("2"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
            if (d->isVisible()) d->reject();
        });
        // Insert opens the product picker; all three products at quantity 2 give three lines.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
        QTRY_COMPARE(f.model()->satirSayisi(), 3);
        goster(&f);
        // The new last line's quantity is open for typing.
        QTRY_VERIFY(qobject_cast<TSayiEditoru*>(QApplication::focusWidget()));
        // Quantity 3, Tab, then price 1000 on the last line: 3 × 1000 = 3000.
        tusla(QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tusla(QStringLiteral("1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)  // back over price and quantity to the text
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        tusla(QStringLiteral("Vida M8"));
        // Return inside the text starts a new line; Ctrl+Return ends the editing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        tusla(QStringLiteral("galvaniz"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);

        // Alt+K saves and closes the editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
        QTRY_VERIFY(!f.isVisible());
        QVERIFY2(m.hepsi().isEmpty(), qPrintable(m.hepsi().join(QLatin1Char('|'))));
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const TTeklifBelgesi k = yukle(f.model()->teklif().anahtar());
        QCOMPARE(k.teklif.metin(Teklifler::TEKLIF_KONU), QStringLiteral("Klavye teklifi"));
        QCOMPARE(k.teklif.miat(), k.teklif.tarih().addDays(10));
        QCOMPARE(k.teklif.tamsayi(Teklifler::PK_MUSTERILER), musteri1);
        QCOMPARE(k.teklif.metin(Teklifler::MUSTERI_ILGILI), QStringLiteral("Ayşe"));
        QCOMPARE(k.teklif.indirimOrani(), 5.0);
        QCOMPARE(k.satirlar.size(), 3);
        const TTeklifSatiri& son = k.satirlar[2];
        QCOMPARE(son.teklifMiktar, 3.0);
        QCOMPARE(son.teklifFiyat, 1000.0);
        QCOMPARE(son.teklifTutar, 3000.0);
        // The two text lines are stored joined by "\r\n".
        QCOMPARE(son.urunAciklama, QStringLiteral("Vida M8\r\ngalvaniz"));
        // The first two lines keep the picker's quantity 2.
        for (int i = 0; i < 2; ++i) QCOMPARE(k.satirlar[i].teklifMiktar, 2.0);
    }

    // Tab and Shift+Tab move through the editable cells of a line and on to the
    // next line, taking over what was typed; past the last cell Tab leaves the grid.
    void tabIleHucreler_data() {
        QTest::addColumn<int>("satir");
        QTest::addColumn<int>("sutun");
        QTest::addColumn<QString>("yazilan");  // empty: nothing typed
        QTest::addColumn<bool>("geri");        // Shift+Tab
        QTest::addColumn<int>("hedefSatir");   // -1: the focus left the grid
        QTest::addColumn<int>("hedefSutun");
        // Tab goes Miktar, Fiyat, Indirim, Kdv, then the next line's Aciklama. Shift+Tab goes the
        // other way, and Aciklama comes before Miktar.
        QTest::newRow("miktar → fiyat")
            << 0 << int(S::Miktar) << "3" << false << 0 << int(S::Fiyat);
        QTest::newRow("fiyat → indirim")
            << 0 << int(S::Fiyat) << "1000" << false << 0 << int(S::Indirim);
        QTest::newRow("indirim → kdv") << 0 << int(S::Indirim) << "5" << false << 0 << int(S::Kdv);
        QTest::newRow("kdv → sonraki satır")
            << 0 << int(S::Kdv) << "8" << false << 1 << int(S::Aciklama);
        QTest::newRow("önceki satıra")
            << 1 << int(S::Aciklama) << "Somun M8" << true << 0 << int(S::Kdv);
        QTest::newRow("miktardan açıklamaya")
            << 0 << int(S::Miktar) << "4" << true << 0 << int(S::Aciklama);
        // The order number is not edited, so nothing is typed, and Tab goes to Aciklama.
        QTest::newRow("sıra numarasından")
            << 0 << int(S::Sira) << "" << false << 0 << int(S::Aciklama);
        // From the last line's last cell, Tab leaves the grid.
        QTest::newRow("son hücreden dışarı") << 1 << int(S::Kdv) << "8" << false << -1 << -1;
    }
    void tabIleHucreler() {
        QFETCH(int, satir);
        QFETCH(int, sutun);
        QFETCH(QString, yazilan);
        QFETCH(bool, geri);
        QFETCH(int, hedefSatir);
        QFETCH(int, hedefSutun);
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.TeklifAc(kayitliTeklif(TeklifDurumu::Taslak)));
        goster(&f);
        QTreeView* v = f.tvTeklifUrunler->gorunum();
        v->setFocus();
        v->setCurrentIndex(hucre(f, satir, sutun));
        // An editable cell opens its editor when it becomes current; the typed text replaces its
        // content.
        if (!yazilan.isEmpty()) {
            QVERIFY2(QApplication::focusWidget() != v, "hücre düzenleyicisi açılmadı");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            tusla(yazilan);
        }
        QTest::keyClick(QApplication::focusWidget(), geri ? Qt::Key_Backtab : Qt::Key_Tab,
                        geri ? Qt::ShiftModifier : Qt::NoModifier);
        // The typed value is in the model after Tab alone, with no Enter.
        if (!yazilan.isEmpty())
            QCOMPARE(f.model()->satirModeli()->index(satir, sutun).data(Qt::EditRole).toString(),
                     yazilan);
        if (hedefSatir < 0) {
            QVERIFY(!v->isAncestorOf(QApplication::focusWidget()));
            QVERIFY(QApplication::focusWidget() != v);
        } else {
            QCOMPARE(v->currentIndex(), hucre(f, hedefSatir, hedefSutun));
            // The cell reached is open for typing.
            QVERIFY(v->indexWidget(v->currentIndex()));
            QCOMPARE(QApplication::focusWidget(), v->indexWidget(v->currentIndex()));
        }
        m.cevaplar << true;
        f.close();
    }

    // The line text is typed over several lines: Enter starts a new line, Ctrl+Enter
    // ends; stored with the line breaks of the composed stock texts.
    void satirMetniCokSatirli() {
        TTestMesajlari m;
        TformTeklif f;
        const int k = kayitliTeklif(TeklifDurumu::Taslak);
        QVERIFY(f.TeklifAc(k));
        goster(&f);
        QTreeView* v = f.tvTeklifUrunler->gorunum();
        // The height of a one-line row, to compare against once the text has two lines.
        const int tekSatir = v->visualRect(hucre(f, 0, S::Aciklama)).height();
        v->setFocus();
        v->setCurrentIndex(hucre(f, 0, S::Aciklama));
        QWidget* ed = QApplication::focusWidget();
        // The line text is edited in a plain text field.
        QVERIFY(qobject_cast<QPlainTextEdit*>(ed));
        QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
        tusla(QStringLiteral("Birinci"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        tusla(QStringLiteral("İkinci"));
        QVERIFY(ed->height() > tekSatir);  // the field grows with its lines
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        const QString metin = QStringLiteral("Birinci\r\nİkinci");
        // Stored with "\r\n" between the lines.
        QCOMPARE(f.model()->belge().satirlar[0].urunAciklama, metin);
        QCOMPARE(QApplication::focusWidget(), v);
        QVERIFY(v->visualRect(hucre(f, 0, S::Aciklama)).height() > tekSatir);
        // Through the cell again without typing: no change.
        const int adim = f.model()->geriAlma()->count();
        QTest::keyClick(v, Qt::Key_F2);
        QVERIFY(qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(v->currentIndex(), hucre(f, 0, S::Miktar));
        QCOMPARE(f.model()->geriAlma()->count(), adim);
        tikla(f.buKaydet);
        QVERIFY2(m.hepsi().isEmpty(), qPrintable(m.hepsi().join(QLatin1Char('|'))));
        QCOMPARE(yukle(k).satirlar[0].urunAciklama, metin);
    }

    // The lines toolbar by its keys: move up and down, delete after the question.
    void satirAraclari() {
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.TeklifAc(kayitliTeklif(TeklifDurumu::Taslak)));
        goster(&f);
        QTreeView* v = f.tvTeklifUrunler->gorunum();
        v->setFocus();
        v->setCurrentIndex(hucre(f, 1, S::Sira));  // a cell that is not edited
        // A button's key clicks it a moment later, as a mouse click would look.
        QTest::keyClick(v, Qt::Key_Up, Qt::AltModifier);
        QTRY_COMPARE(f.model()->belge().satirlar[0].teklifMiktar, 3.0);
        QCOMPARE(f.model()->belge().satirlar[0].siraNu, 1);
        QCOMPARE(f.tvTeklifUrunler->odakSatir().row(), 0);
        // On the first line the key's click arrives and changes nothing.
        const int adim = f.model()->geriAlma()->count();
        QSignalSpy tiklandi(f.buYukari, &QToolButton::clicked);
        // On the first line Alt+Up still clicks the button once, but moves nothing and adds no
        // undo step.
        QTest::keyClick(v, Qt::Key_Up, Qt::AltModifier);
        QTRY_COMPARE(tiklandi.count(), 1);
        QCOMPARE(f.model()->belge().satirlar[0].teklifMiktar, 3.0);
        QCOMPARE(f.model()->geriAlma()->count(), adim);
        QCOMPARE(f.tvTeklifUrunler->odakSatir().row(), 0);
        // Alt+Down moves the line back down.
        QTest::keyClick(v, Qt::Key_Down, Qt::AltModifier);
        QTRY_COMPARE(f.model()->belge().satirlar[1].teklifMiktar, 3.0);
        // The first delete is answered No and the second Yes; each asks about 1 record.
        m.cevaplar << false << true;
        QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
        QTRY_COMPARE(m.sorular.size(), 1);
        QCOMPARE(f.model()->satirSayisi(), 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
        QTRY_COMPARE(m.sorular.size(), 2);
        QCOMPARE(m.sorular,
                 QStringList(2, QStringLiteral("1 adet kayıt silinecektir!\nSilmek istediğinize "
                                               "emin misiniz?")));
        QCOMPARE(f.model()->satirSayisi(), 1);
        QCOMPARE(f.model()->belge().satirlar[0].siraNu, 1);
        // The line left is quantity 2 at 10 TL, so the quote's amount is 20.
        QCOMPARE(f.model()->teklif().tutar(), 20.0);
        m.cevaplar << true;
        f.close();
    }

    // Management mode: a new text through the rich-text editor, then deleted after
    // the question.
    void hazirMetinYonetimi() {
        TTestMesajlari m;
        QVERIFY(sql(QStringLiteral("DELETE FROM METINLER")));
        TformMetinler f;
        goster(&f);
        QVERIFY(!f.secimKipi());
        QVERIFY(f.buYeniKayitEkle->isVisible());
        QVERIFY(!f.buTamam->isEnabled());  // nothing is being edited
        // The new-text window gets "Kosullar" and OK; the text is stored at once and shown in the
        // preview.
        modaldaCalistir<TformMetin>([](TformMetin* d) {
            d->editor1->setFocus();
            QTest::keyClicks(d->editor1, QStringLiteral("Kosullar"));
            QTest::mouseClick(d->buTamam, Qt::LeftButton);
        });
        tikla(f.buYeniKayitEkle);
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM METINLER")), 1);
        QVERIFY(f.richOngorunum->toPlainText().contains(QStringLiteral("Kosullar")));
        goster(&f);
        QTreeView* v = f.tvMetinler->gorunum();
        // The new row's name cell is open for editing, with a line editor on METIN_AD.
        QWidget* ed = v->indexWidget(v->currentIndex());
        QVERIFY(qobject_cast<QLineEdit*>(ed));
        QCOMPARE(f.tvMetinler->sutunAdi(v->currentIndex().column()), QStringLiteral("METIN_AD"));
        QTest::keyClicks(ed, QStringLiteral("Teslim"));
        // Return confirms the name; processEvents lets the queued take-over reach the database.
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(vtMetin(vt->dm(), QStringLiteral("SELECT METIN_AD FROM METINLER")),
                 QStringLiteral("Teslim"));
        QVERIFY(f.buTamam->isEnabled());  // the added row waits to be posted
        m.cevaplar << true;
        // Yes to the delete question removes the row with no warning.
        tikla(f.buSil);
        QCOMPARE(m.sorular.size(), 1);
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM METINLER")), 0);
        QVERIFY(m.uyarilar.isEmpty());

        // "&İptal" right after "Yeni Kayıt Ekle" cancels the insert.
        TformMetinler g;
        goster(&g);
        modaldaCalistir<TformMetin>([](TformMetin* d) {
            d->editor1->setFocus();
            QTest::keyClicks(d->editor1, QStringLiteral("Gecici"));
            QTest::mouseClick(d->buTamam, Qt::LeftButton);
        });
        // The second window's new row is stored at once; Cancel closes the window and removes the
        // row again.
        tikla(g.buYeniKayitEkle);
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM METINLER")), 1);
        QVERIFY(g.buTamam->isEnabled());
        tikla(g.buIptal);
        QVERIFY(!g.isVisible());
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM METINLER")), 0);
    }
};

QTEST_MAIN(TstFormTeklif)
#include "tst_formteklif.moc"
