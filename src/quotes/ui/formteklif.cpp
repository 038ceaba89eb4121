/*
 * Runs the quote editor: it builds every widget of the window, binds them to a TTeklifModeli that
 * works over its own TTeklifDeposu, and keeps the two in step in both directions. User edits reach
 * the model through alanDegisti and the model's named change methods, and every teklifDegisti
 * signal repaints all fields in alanlariGoster. While the window writes model values into widgets,
 * m_yukleniyor makes the change handlers ignore the echo. Edits that are still in flight (an open
 * grid cell, a typed date or discount, rich text waiting on the timer) are flushed by
 * bekleyenHucreyiYaz before undo, line operations, save, print, mail, reload and close. A document
 * enters through YeniTeklif or TeklifAc and then BelgeAta; the first showEvent applies the access
 * rules that follow from its status.
 */
#include "quotes/ui/formteklif.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "core/metin.h"
#include "mail/ui/formeposta.h"
#include "quotes/teklifsatirmodeli.h"
#include "quotes/teklifsutunlari.h"
#include "quotes/ui/formmetinler.h"
#include "quotes/ui/formsecim.h"
#include "quotes/ui/gecmisgoster.h"
#include "quotes/ui/satirgridi.h"
#include "rates/kurlarmodeli.h"
#include "report/ui/teklifonizle.h"
#include "rtf/rtf.h"
#include "rtf/ui/formmetin.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/pencereyeri.h"
#include "widgets/stiller.h"
#include "widgets/tgrid.h"
#include "widgets/zorunlu.h"

using S = TTeklifSatirModeli;

// One printer for every editor: it is static, so setYazdirici replaces it for all windows,
// including ones already open, and buYazdirClick checks for an empty function before calling it.
TTeklifYazdirici TformTeklif::s_yazdirici = TformTeklif::varsayilanYazdirici();

// The returned function ignores its third argument, the suggested file name. The preview's result
// decides the outcome: on failure the message is shown and a default-constructed TYazdirmaSonucu
// is returned; otherwise the preview's bool becomes the printed flag.
TTeklifYazdirici TformTeklif::varsayilanYazdirici() {
    // The preview names the PDF after the quote number itself.
    return [](QWidget* ust, int anahtar, const QString&) {
        const TDegerSonucu<bool> r = TeklifiOnizle(anahtar, ust);
        if (!r) {
            HataGoster(ust, r.mesaj());
            return TYazdirmaSonucu{};
        }
        return TYazdirmaSonucu{r.deger()};
    };
}

namespace {
// The editor's place on the screen, per user.
const TPencereYeriAnahtari kYer(QStringLiteral("PENCERE_TEKLIF"));

// A function-local static, built on first use and shared by all callers; it drives the calendar
// pop-ups and the rate texts, so rates show with a decimal comma.
const QLocale& trYerel() {
    static const QLocale l(QLocale::Turkish, QLocale::Turkey);
    return l;
}

// Money in the totals panel: ",0.00;-,0.00".
QString para(double x) {
    return TutarMetni(x);
}

// The rows of the rate grid, in the order the panel shows them.
const QStringList& kurSirasi() {
    // The list position is the row of verticalKurlar. kurlariGoster fills row i from the rate of
    // entry i, and the itemChanged handler maps an edited row back to its code through this list.
    // Unused currencies only have their rows hidden, so row and position always match.
    static const QStringList l = {
        QStringLiteral("USD"), QStringLiteral("EUR"), QStringLiteral("AUD"), QStringLiteral("DKK"),
        QStringLiteral("GBP"), QStringLiteral("CHF"), QStringLiteral("SEK"), QStringLiteral("CAD"),
        QStringLiteral("KWD"), QStringLiteral("NOK"), QStringLiteral("SAR"), QStringLiteral("JPY"),
        QStringLiteral("BGN"), QStringLiteral("RON"), QStringLiteral("RUB"), QStringLiteral("IRR")};
    return l;
}

// Four decimals and a " TL" suffix, for example 34.5 gives "34,5000 TL"; the rate grid's
// itemChanged handler strips "TL" again before parsing, so an edited cell reads back correctly.
QString kurMetni(double x) {
    return trYerel().toString(x, 'f', 4) + QStringLiteral(" TL");
}

// Toolbar buttons of the pages: flat until hovered, text beside a style icon, with an object name
// so they can be looked up by name.
QToolButton* araDugmesi(QWidget* ust, const QString& metin, QStyle::StandardPixmap resim,
                        const QString& ad) {
    auto* b = new QToolButton(ust);
    b->setObjectName(ad);
    b->setText(metin);
    b->setIcon(ust->style()->standardIcon(resim));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// Totals are display-only: read-only, skipped by Tab because they take no focus, and painted in
// the same IkinciRenk that salt gives locked fields.
QLineEdit* toplamAlani(QWidget* ust, const QString& ad) {
    auto* e = new QLineEdit(ust);
    e->setObjectName(ad);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Kabuk::IkinciRenk);
    e->setPalette(p);
    return e;
}

// A text editor that takes part in the required-field marks.
template <typename T>
T* baglaAlan(T* w, const QString& alan, const QString& ipucu) {
    // Ties a widget to a quote column through the dynamic property "alan" and returns the same
    // pointer, so it can wrap the `new` expression that creates the widget.
    w->setProperty("alan", alan);
    if (!ipucu.isEmpty()) w->setToolTip(ipucu);
    return w;
}

// The setMetin overloads write only when the text really differs, so a field whose value did not
// change keeps its cursor and selection and emits no change signal.
void setMetin(QLineEdit* e, const QString& t) {
    if (e->text() != t) e->setText(t);
}

void setMetin(QPlainTextEdit* e, const QString& t) {
    if (e->toPlainText() != t) e->setPlainText(t);
}

// For an editable combo this sets only the edit text; the current list entry is left as it is.
void setMetin(QComboBox* c, const QString& t) {
    if (c->currentText() != t) c->setEditText(t);
}

// Locks or unlocks one field. Combo boxes have no read-only mode, so they are disabled instead.
// Focus policy and colour are touched only when locking; unlocking just clears read-only or
// re-enables.
void salt(QWidget* w, bool saltOkunur) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(saltOkunur);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setReadOnly(saltOkunur);
    if (auto* e = qobject_cast<QTextEdit*>(w)) e->setReadOnly(saltOkunur);
    if (auto* e = qobject_cast<QAbstractSpinBox*>(w)) e->setReadOnly(saltOkunur);
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setEnabled(!saltOkunur);
    if (saltOkunur) {
        w->setFocusPolicy(Qt::NoFocus);
        // Read-only fields take the content colour, so they do not look typeable;
        // a spin box's text field and a text box's page keep palettes of their own.
        if (!qobject_cast<QComboBox*>(w)) {
            // A spin box paints its text through an inner QLineEdit, and a text box through its
            // viewport, so those children get the colour as well as the widget itself.
            QList<QWidget*> alanlar = {w};
            if (qobject_cast<QAbstractSpinBox*>(w))
                for (QLineEdit* e : w->findChildren<QLineEdit*>()) alanlar << e;
            if (auto* a = qobject_cast<QAbstractScrollArea*>(w)) alanlar << a->viewport();
            for (QWidget* a : alanlar) {
                QPalette p = a->palette();
                p.setColor(QPalette::Base, Kabuk::IkinciRenk);
                a->setPalette(p);
            }
        }
    }
}

// A printer: the style has no picture of one (the theme's is taken where there is one).
QIcon yaziciSimgesi() {
    // One 32-unit drawing rendered at 16, 24 and 32 pixels: scale b/32 maps it to each size, for
    // example 0.5 for the 16-pixel copy. The theme's "document-print" icon wins where the platform
    // has one, and the drawn icon is the fallback.
    QIcon simge;
    for (const int b : {16, 24, 32}) {
        QPixmap p(b, b);
        p.fill(Qt::transparent);
        QPainter c(&p);
        c.setRenderHint(QPainter::Antialiasing);
        c.scale(b / 32.0, b / 32.0);
        c.setPen(QPen(QColor(70, 76, 86), 1.5));
        c.setBrush(Qt::white);
        c.drawRect(QRectF(9, 3, 14, 10));  // the sheet going in
        c.setBrush(QColor(150, 158, 170));
        c.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);  // the body
        c.setBrush(Qt::white);
        c.drawRect(QRectF(8, 19, 16, 10));  // the printed sheet
        c.setPen(QPen(QColor(120, 126, 136), 1.2));
        c.drawLine(QPointF(11, 23), QPointF(21, 23));
        c.drawLine(QPointF(11, 26), QPointF(19, 26));
        c.setPen(Qt::NoPen);
        c.setBrush(QColor(90, 180, 40));
        c.drawEllipse(QPointF(25, 15), 1.5, 1.5);
        // The painter is ended before the pixmap is handed to the icon, so the drawing is complete
        // when it is copied in.
        c.end();
        simge.addPixmap(p);
    }
    return QIcon::fromTheme(QStringLiteral("document-print"), simge);
}

// Status pictures by GORSEL_NU.
QIcon durumResmi(const QStyle* st, int gorsel) {
    // Maps the status row's picture number to a standard style icon; any number outside the listed
    // cases gets the plain file icon.
    switch (gorsel) {
        case 1:
            return st->standardIcon(QStyle::SP_MessageBoxInformation);
        case 2:
            return st->standardIcon(QStyle::SP_DialogApplyButton);
        case 3:
            return st->standardIcon(QStyle::SP_DialogCancelButton);
        case 4:
            return st->standardIcon(QStyle::SP_BrowserReload);
        default:
            return st->standardIcon(QStyle::SP_FileIcon);
    }
}
}  // namespace

// ============================================================ TSayiEditoru

TSayiEditoru::TSayiEditoru(QWidget* ust) : QLineEdit(ust) {
    // The validator takes an optional minus, digits and dots, then an optional comma or dot
    // followed by decimals, so "1.234,5" and an empty text are both accepted. It is frameless
    // because it works as a grid cell editor.
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?[0-9.]*([,.][0-9]*)?$")), this));
    setFrame(false);
}

// Text that cannot be parsed, empty text included, counts as 0.
double TSayiEditoru::deger() const {
    return SayiMetni(text()).value_or(0.0);
}

// Selecting everything makes the first typed key replace the shown value when the cell editor
// opens.
void TSayiEditoru::setDeger(double d) {
    setText(SayiYaz(d));
    selectAll();
}

// ============================================================ TformTeklif

TformTeklif::TformTeklif(QWidget* ust) : QDialog(ust), m_depo(std::make_unique<TTeklifDeposu>()) {
    // Order matters: the model must exist before arayuzuKur, because the lines grid takes
    // m_model->satirModeli(); every widget must exist before baglantilariKur connects it; and
    // listeleriDoldur configures the grid and fills combos built earlier.
    setWindowTitle(ProgramAdi());
    setObjectName(QStringLiteral("formTeklif"));
    m_model = new TTeklifModeli(m_depo.get(), this);
    // Single shot, 400 ms: every keystroke in a header or footer restarts it, so the text is taken
    // into the model once, 400 ms after the last key.
    m_metinZamanlayici = new QTimer(this);
    m_metinZamanlayici->setSingleShot(true);
    m_metinZamanlayici->setInterval(400);
    arayuzuKur();
    baglantilariKur();
    listeleriDoldur();
    // The window starts as unchanged: Save disabled and the close button labelled "Kapat".
    degisimDurumunuGoster(false);
}

TformTeklif::~TformTeklif() {
    // The grid outlives this body; its cell editors must not reach the factory then.
    if (auto* h = qobject_cast<QStyledItemDelegate*>(tvTeklifUrunler->gorunum()->itemDelegate()))
        h->setItemEditorFactory(nullptr);
}

void TformTeklif::setYazdirici(TTeklifYazdirici y) {
    // Being static, the new printer serves every editor from now on.
    s_yazdirici = std::move(y);
}

QSqlDatabase TformTeklif::vt() const {
    // Without dm1 this returns a default-constructed, invalid connection; callers such as the
    // TeklifSecenekleri lookups then report failure, and each caller has a fallback for that.
    return dm1 ? dm1->vt().baglanti() : QSqlDatabase();
}

// ------------------------------------------------------------------ layout

void TformTeklif::arayuzuKur() {
    // Top to bottom: title band, header panel, one row holding rates, totals and customer (the
    // customer panel takes the spare width), the pages (taking the spare height), a separator and
    // the bottom line. Shortcuts and tab order come last because they refer to widgets built here.
    auto* kok = new QVBoxLayout(this);
    kok->setSpacing(4);
    kok->addWidget(baslikBandi());
    kok->addWidget(teklifPaneli());
    auto* uclu = new QHBoxLayout;
    uclu->addWidget(kurPaneli());
    uclu->addWidget(toplamPaneli());
    uclu->addWidget(musteriPaneli(), 1);
    kok->addLayout(uclu);
    kok->addWidget(sayfalar(), 1);
    kok->addWidget(AyiriciCizgiOlustur(this));
    kok->addLayout(altSatir());
    kisayollariKur();
    tabSirasiniKur();
    resize(1240, 740);
}

QWidget* TformTeklif::baslikBandi() {
    // Caption, print, notes, the revision mark.
    QLabel* baslik = nullptr;
    // The band's layout is cast without a check, so BaslikBandiOlustur must give the band a
    // QHBoxLayout; the three buttons go in right after its first item and the revision mark at the
    // end.
    QFrame* band = BaslikBandiOlustur(this, QStringLiteral("Teklif"), &baslik);
    auto* bandDuzen = static_cast<QHBoxLayout*>(band->layout());
    buYazdir = new QToolButton(band);
    buYazdir->setObjectName(QStringLiteral("buYazdir"));
    buYazdir->setIcon(yaziciSimgesi());
    buYazdir->setToolTip(QStringLiteral("Yazdır"));
    buYazdir->setAutoRaise(true);
    buEposta = new QToolButton(band);
    buEposta->setObjectName(QStringLiteral("buEposta"));
    buEposta->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    buEposta->setToolTip(QStringLiteral("E-posta ile Gönder"));
    buEposta->setAutoRaise(true);
    buNotlar = new QToolButton(band);
    buNotlar->setObjectName(QStringLiteral("buNotlar"));
    buNotlar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    buNotlar->setToolTip(QStringLiteral("Notlar"));
    buNotlar->setAutoRaise(true);
    // Hidden until ErisimiAyarla finds REVIZE equal to 1.
    laRevize = new QLabel(QStringLiteral("REVİZE EDİLMİŞTİR"), band);
    laRevize->setObjectName(QStringLiteral("laRevize"));
    QFont rf = laRevize->font();
    rf.setBold(true);
    rf.setPointSize(12);
    laRevize->setFont(rf);
    laRevize->setStyleSheet(QStringLiteral("color: red;"));
    laRevize->hide();
    bandDuzen->insertWidget(1, buYazdir);
    bandDuzen->insertWidget(2, buEposta);
    bandDuzen->insertWidget(3, buNotlar);
    bandDuzen->addWidget(laRevize);
    return band;
}

QWidget* TformTeklif::sayfalar() {
    // The page pointers are kept so that currentChanged and sayfalariAyarla can compare and look
    // up tabs with indexOf, never by fixed index, which stays correct while tabs are hidden.
    pcSayfalar = new QTabWidget(this);
    pcSayfalar->setObjectName(QStringLiteral("pcSayfalar"));
    tsUrunler = urunSayfasi();
    tsUstBilgi = metinSayfasi(true);
    tsAltBilgi = metinSayfasi(false);
    tsNot = notSayfasi();
    tsSecenekler = seceneklerSayfasi();
    pcSayfalar->addTab(tsUrunler, QStringLiteral("Ürün ve Hizmetler"));
    pcSayfalar->addTab(tsUstBilgi, QStringLiteral("Üst Bilgi"));
    pcSayfalar->addTab(tsAltBilgi, QStringLiteral("Alt Bilgi"));
    pcSayfalar->addTab(tsNot, QStringLiteral("Not"));
    pcSayfalar->addTab(tsSecenekler, QStringLiteral("Seçenekler"));
    tsGecmis = gecmisSayfasi();
    pcSayfalar->addTab(tsGecmis, QStringLiteral("Geçmiş"));
    // The notes page is reached by the notes button only.
    pcSayfalar->setTabVisible(pcSayfalar->indexOf(tsNot), false);
    return pcSayfalar;
}

QLayout* TformTeklif::altSatir() {
    // The information line and the buttons.
    auto* alt = new QHBoxLayout;
    // Filled by alanlariGoster with the document's information line; it is mouse-selectable so its
    // text can be copied.
    laBilgi = new QLabel(this);
    laBilgi->setObjectName(QStringLiteral("laBilgi"));
    laBilgi->setStyleSheet(QStringLiteral("color: gray;"));
    laBilgi->setTextInteractionFlags(Qt::TextSelectableByMouse);
    alt->addWidget(laBilgi, 1);
    buKaydet = new QPushButton(QStringLiteral("&Kaydet"), this);
    buKaydet->setObjectName(QStringLiteral("buKaydet"));
    buKaydet->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    buKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    buKapat->setObjectName(QStringLiteral("buKapat"));
    buKapat->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // Enter belongs to the fields and the grid; only a click or Alt+K saves.
    buKaydet->setAutoDefault(false);
    buKapat->setAutoDefault(false);
    alt->addWidget(buKaydet);
    alt->addWidget(buKapat);
    return alt;
}

void TformTeklif::kisayollariKur() {
    // Undo and redo of the quote (fields have their own while they are focused).
    auto* geri = new QAction(this);
    geri->setShortcut(QKeySequence::Undo);
    connect(geri, &QAction::triggered, this, [this] {
        bekleyenHucreyiYaz();
        m_model->geriAlma()->undo();
    });
    addAction(geri);
    auto* ileri = new QAction(this);
    // Ctrl+Y is put first when the platform's Redo bindings lack it; where Redo is Ctrl+Shift+Z
    // alone, both keys then work.
    QList<QKeySequence> ileriTuslari = QKeySequence::keyBindings(QKeySequence::Redo);
    if (!ileriTuslari.contains(QKeySequence(Qt::CTRL | Qt::Key_Y)))
        ileriTuslari.prepend(QKeySequence(Qt::CTRL | Qt::Key_Y));
    ileri->setShortcuts(ileriTuslari);
    connect(ileri, &QAction::triggered, this, [this] { m_model->geriAlma()->redo(); });
    addAction(ileri);
    auto* yukle = new QAction(this);
    // F5 goes through YenidenYukle, which asks before dropping unsaved changes.
    yukle->setShortcut(QKeySequence(Qt::Key_F5));
    connect(yukle, &QAction::triggered, this, [this] { YenidenYukle(); });
    addAction(yukle);
}

void TformTeklif::tabSirasiniKur() {
    // Tab follows the layout: the title band, the header row by row, rates,
    // totals, customer, the pages, the buttons.
    const QList<QWidget*> sira = {buYazdir,
                                  buEposta,
                                  buNotlar,
                                  edTEKLIF_NU,
                                  edTEKLIF_TARIH,
                                  buTarihBugun,
                                  edTeklifGun,
                                  edTEKLIF_MIAT,
                                  buMiatBugun,
                                  comboPK_TEKLIF_DURUMLAR,
                                  edTEKLIF_KONU,
                                  comboODEME_SEKLI,
                                  verticalKurlar,
                                  buYenileKur,
                                  comboTEKLIF_KUR_BIRIM,
                                  edTEKLIF_INDIRIM_ORAN,
                                  buTLPaneliAc,
                                  buTLPaneliKapat,
                                  edMUSTERI_AD,
                                  buYenile,
                                  buMusteriSec,
                                  memoMUSTERI_ADRES,
                                  edMUSTERI_TELEFON1,
                                  edMUSTERI_FAKS,
                                  edMUSTERI_EPOSTA,
                                  edMUSTERI_WEB,
                                  comboMUSTERI_ILGILI,
                                  pcSayfalar,
                                  buEkle,
                                  buSil,
                                  buYukari,
                                  buAsagi,
                                  buTopluDegistir,
                                  tvTeklifUrunler->gorunum(),
                                  checkTEKLIF_USTBILGI_SAYFA,
                                  buUstHazirMetin,
                                  buUstEditor,
                                  buUstSil,
                                  richTEKLIF_USTBILGI,
                                  checkTEKLIF_ALTBILGI_SAYFA,
                                  buAltHazirMetin,
                                  buAltEditor,
                                  buAltSil,
                                  richTEKLIF_ALTBILGI,
                                  buNotBasligiEkle,
                                  memoTEKLIF_NOT,
                                  checkRAPOR_TEKLIF_UST,
                                  checkRAPOR_TEKLIF_ALT,
                                  checkRAPOR_URUN_KOD,
                                  checkRAPOR_BANKA_SATIR,
                                  buKaydet,
                                  buKapat};
    // Chains each widget to the next: for the n widgets listed there are n-1 setTabOrder calls,
    // and the order of the list is the Tab order.
    for (qsizetype i = 0; i + 1 < sira.size(); ++i) QWidget::setTabOrder(sira[i], sira[i + 1]);
}

QWidget* TformTeklif::teklifPaneli() {
    auto* pa = new QGroupBox(QStringLiteral("Teklif"), this);
    pa->setObjectName(QStringLiteral("paTeklif"));
    auto* g = new QGridLayout(pa);
    g->setContentsMargins(6, 4, 6, 4);
    // Both text fields hold at most 200 characters; baglaAlan binds each to its column and sets
    // the tooltip.
    edTEKLIF_NU = baglaAlan(new QLineEdit(pa), Teklifler::TEKLIF_NU, QStringLiteral("Teklif Nu."));
    edTEKLIF_NU->setObjectName(QStringLiteral("edTEKLIF_NU"));
    edTEKLIF_NU->setMaxLength(200);
    edTEKLIF_KONU = baglaAlan(new QLineEdit(pa), Teklifler::TEKLIF_KONU, QStringLiteral("Konu"));
    edTEKLIF_KONU->setObjectName(QStringLiteral("edTEKLIF_KONU"));
    edTEKLIF_KONU->setMaxLength(200);
    // Both date fields share one setup: a pop-up calendar in the Turkish locale, weeks starting on
    // Monday, shown as dd.MM.yyyy.
    auto tarihAlani = [pa](const QString& ad) {
        auto* d = new QDateEdit(pa);
        d->setObjectName(ad);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        d->calendarWidget()->setLocale(trYerel());
        d->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
        return d;
    };
    edTEKLIF_TARIH = tarihAlani(QStringLiteral("edTEKLIF_TARIH"));
    edTEKLIF_MIAT = tarihAlani(QStringLiteral("edTEKLIF_MIAT"));
    // The filters let eventFilter turn Tab into leaving the field instead of moving between its
    // day, month and year sections.
    edTEKLIF_TARIH->installEventFilter(this);
    edTEKLIF_MIAT->installEventFilter(this);
    buTarihBugun = new QToolButton(pa);
    buTarihBugun->setObjectName(QStringLiteral("buTarihBugun"));
    buTarihBugun->setText(QStringLiteral("Bugün"));
    buTarihBugun->setToolTip(QStringLiteral("Bugünün tarihi"));
    buMiatBugun = new QToolButton(pa);
    buMiatBugun->setObjectName(QStringLiteral("buMiatBugun"));
    buMiatBugun->setText(QStringLiteral("Bugün"));
    buMiatBugun->setToolTip(QStringLiteral("Bugünün tarihi"));
    // Validity in days, 1 to 365; changes go to GunDegistir, and alanlariGoster writes the
    // document's gecerlilikGun back.
    edTeklifGun = new QSpinBox(pa);
    edTeklifGun->setObjectName(QStringLiteral("edTeklifGun"));
    edTeklifGun->setRange(1, 365);
    edTeklifGun->setAlignment(Qt::AlignCenter);
    edTeklifGun->setToolTip(QStringLiteral("Geçerlilik (gün)"));
    QFont kalin = edTeklifGun->font();
    kalin.setBold(true);
    edTeklifGun->setFont(kalin);
    comboPK_TEKLIF_DURUMLAR = new QComboBox(pa);
    comboPK_TEKLIF_DURUMLAR->setObjectName(QStringLiteral("comboPK_TEKLIF_DURUMLAR"));
    comboPK_TEKLIF_DURUMLAR->setMinimumWidth(140);
    // Editable with NoInsert: the user may type any payment term, but typed text is never added to
    // the list filled in listeleriDoldur; the line edit takes up to 1000 characters.
    comboODEME_SEKLI =
        baglaAlan(new QComboBox(pa), Teklifler::ODEME_SEKLI, QStringLiteral("Ödeme Şekli"));
    comboODEME_SEKLI->setObjectName(QStringLiteral("comboODEME_SEKLI"));
    comboODEME_SEKLI->setEditable(true);
    comboODEME_SEKLI->setInsertPolicy(QComboBox::NoInsert);
    comboODEME_SEKLI->lineEdit()->setMaxLength(1000);

    // Every label is given its field as buddy, so the label belongs to that field.
    auto etiket = [pa](const QString& t, QWidget* alan) {
        auto* l = new QLabel(t, pa);
        l->setBuddy(alan);
        return l;
    };
    // Row 0 holds number, dates and status; row 1 holds the subject across three columns and the
    // payment term. The field columns stretch 2 : 3 : 2.
    g->addWidget(etiket(QStringLiteral("Teklif Nu.:"), edTEKLIF_NU), 0, 0);
    g->addWidget(edTEKLIF_NU, 0, 1);
    g->addWidget(etiket(QStringLiteral("Tarih:"), edTEKLIF_TARIH), 0, 2);
    auto* tarihler = new QHBoxLayout;
    tarihler->setSpacing(2);
    tarihler->addWidget(edTEKLIF_TARIH);
    tarihler->addWidget(buTarihBugun);
    tarihler->addSpacing(8);
    tarihler->addWidget(edTeklifGun);
    tarihler->addSpacing(8);
    tarihler->addWidget(edTEKLIF_MIAT);
    tarihler->addWidget(buMiatBugun);
    tarihler->addStretch(1);
    g->addLayout(tarihler, 0, 3);
    g->addWidget(etiket(QStringLiteral("Teklif Durumu:"), comboPK_TEKLIF_DURUMLAR), 0, 4);
    g->addWidget(comboPK_TEKLIF_DURUMLAR, 0, 5);
    g->addWidget(etiket(QStringLiteral("Konu:"), edTEKLIF_KONU), 1, 0);
    g->addWidget(edTEKLIF_KONU, 1, 1, 1, 3);
    g->addWidget(etiket(QStringLiteral("Ödeme Şekli:"), comboODEME_SEKLI), 1, 4);
    g->addWidget(comboODEME_SEKLI, 1, 5);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(5, 2);
    return pa;
}

QWidget* TformTeklif::kurPaneli() {
    auto* pa = new QGroupBox(QStringLiteral("Kurlar"), this);
    pa->setObjectName(QStringLiteral("paKurlar"));
    auto* d = new QVBoxLayout(pa);
    d->setContentsMargins(6, 4, 6, 4);
    // One column and one row per kurSirasi entry, each headed by its code, for example "USD:".
    // Each cell's item is created here, so kurlariGoster and the itemChanged handler can use
    // item(i, 0) without a null check.
    verticalKurlar = new QTableWidget(kurSirasi().size(), 1, pa);
    verticalKurlar->setObjectName(QStringLiteral("verticalKurlar"));
    verticalKurlar->horizontalHeader()->hide();
    verticalKurlar->horizontalHeader()->setStretchLastSection(true);
    verticalKurlar->verticalHeader()->setDefaultSectionSize(20);
    verticalKurlar->verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i = 0; i < kurSirasi().size(); ++i) {
        verticalKurlar->setVerticalHeaderItem(
            i, new QTableWidgetItem(kurSirasi()[i] + QLatin1Char(':')));
        auto* oge = new QTableWidgetItem;
        oge->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        verticalKurlar->setItem(i, 0, oge);
    }
    // Any key starts editing a rate cell, so a new rate can be typed straight over the old one;
    // ErisimiAyarla removes all triggers for quotes that are no longer drafts.
    verticalKurlar->setEditTriggers(QAbstractItemView::DoubleClicked |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    verticalKurlar->setFixedWidth(190);
    // Tab leaves the rates for the next field; the arrows walk the rates.
    verticalKurlar->setTabKeyNavigation(false);
    d->addWidget(verticalKurlar, 1);
    buYenileKur = new QPushButton(QStringLiteral("Kurları Güncelle"), pa);
    buYenileKur->setObjectName(QStringLiteral("buYenileKur"));
    buYenileKur->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    buYenileKur->setAutoDefault(false);
    d->addWidget(buYenileKur);
    // Stays hidden until YeniTeklif or buYenileKurClick writes a rate date into it.
    laKurTarihi = new QLabel(pa);
    laKurTarihi->setObjectName(QStringLiteral("laKurTarihi"));
    laKurTarihi->setStyleSheet(QStringLiteral("color: gray;"));
    laKurTarihi->setAlignment(Qt::AlignCenter);
    laKurTarihi->hide();
    d->addWidget(laKurTarihi);
    return pa;
}

QWidget* TformTeklif::toplamPaneli() {
    auto* pa = new QGroupBox(QStringLiteral("Toplamlar"), this);
    pa->setObjectName(QStringLiteral("paToplamlar"));
    auto* g = new QGridLayout(pa);
    g->setContentsMargins(6, 4, 6, 4);
    // Five read-only totals; the table below pairs each with its label, and its last entry, the
    // quote amount, gets the bold font. Column 2 holds the quote currency, the general discount
    // and the lira-panel button beside the first three totals.
    edTutarToplami = toplamAlani(pa, QStringLiteral("edTutarToplami"));
    edIndirimTutari = toplamAlani(pa, QStringLiteral("edIndirimTutari"));
    edAraToplam = toplamAlani(pa, QStringLiteral("edAraToplam"));
    edKdvToplami = toplamAlani(pa, QStringLiteral("edKdvToplami"));
    edGenelToplam = toplamAlani(pa, QStringLiteral("edGenelToplam"));
    QFont kalin = edGenelToplam->font();
    kalin.setBold(true);
    edGenelToplam->setFont(kalin);
    edTEKLIF_INDIRIM_ORAN = new QLineEdit(pa);
    edTEKLIF_INDIRIM_ORAN->setObjectName(QStringLiteral("edTEKLIF_INDIRIM_ORAN"));
    edTEKLIF_INDIRIM_ORAN->setAlignment(Qt::AlignRight);
    edTEKLIF_INDIRIM_ORAN->setToolTip(QStringLiteral("Genel İndirim Oranı"));
    // The leading "%" and space are allowed because alanlariGoster shows the discount as "% " plus
    // the number, so the field stays editable as displayed.
    edTEKLIF_INDIRIM_ORAN->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^%? ?-?[0-9.]*([,.][0-9]*)?$")), edTEKLIF_INDIRIM_ORAN));
    edTEKLIF_INDIRIM_ORAN->setFixedWidth(64);
    comboTEKLIF_KUR_BIRIM = new QComboBox(pa);
    comboTEKLIF_KUR_BIRIM->setObjectName(QStringLiteral("comboTEKLIF_KUR_BIRIM"));
    comboTEKLIF_KUR_BIRIM->setToolTip(QStringLiteral("Teklif Kuru"));
    comboTEKLIF_KUR_BIRIM->setFixedWidth(64);
    // Visible only when the quote currency is not TL; ToplamlariGoster switches it.
    buTLPaneliAc = new QToolButton(pa);
    buTLPaneliAc->setObjectName(QStringLiteral("buTLPaneliAc"));
    buTLPaneliAc->setText(QStringLiteral("<"));
    buTLPaneliAc->setToolTip(QStringLiteral("TL karşılıkları"));
    buTLPaneliAc->setFixedWidth(64);

    const struct {
        const char* etiket;
        QLineEdit* alan;
    } satirlar[] = {{"Tutar Toplamı:", edTutarToplami},
                    {"Genel İndirim:", edIndirimTutari},
                    {"Ara Toplam:", edAraToplam},
                    {"KDV Toplamı:", edKdvToplami},
                    {"Teklif Tutarı:", edGenelToplam}};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(QString::fromUtf8(satirlar[i].etiket), pa);
        if (i == 4) l->setFont(kalin);
        g->addWidget(l, i, 0);
        g->addWidget(satirlar[i].alan, i, 1);
    }
    g->addWidget(comboTEKLIF_KUR_BIRIM, 0, 2);
    g->addWidget(edTEKLIF_INDIRIM_ORAN, 1, 2);
    g->addWidget(buTLPaneliAc, 2, 2);
    g->setColumnMinimumWidth(1, 150);
    g->setRowStretch(5, 1);

    // The lira panel lies over the sub-total field when opened.
    paTLPaneli = new QFrame(pa);
    // The panel is a child of the group box but in no layout, so TLPaneliniYerlestir places it by
    // hand, and resizeEvent places it again.
    paTLPaneli->setObjectName(QStringLiteral("paTLPaneli"));
    paTLPaneli->setFrameShape(QFrame::Box);
    paTLPaneli->setAutoFillBackground(true);
    QPalette p = paTLPaneli->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    paTLPaneli->setPalette(p);
    auto* td = new QHBoxLayout(paTLPaneli);
    td->setContentsMargins(4, 2, 2, 2);
    laTLPaneli = new QLabel(paTLPaneli);
    laTLPaneli->setObjectName(QStringLiteral("laTLPaneli"));
    laTLPaneli->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    buTLPaneliKapat = new QToolButton(paTLPaneli);
    buTLPaneliKapat->setObjectName(QStringLiteral("buTLPaneliKapat"));
    buTLPaneliKapat->setText(QStringLiteral(">"));
    td->addWidget(laTLPaneli, 1);
    td->addWidget(buTLPaneliKapat, 0, Qt::AlignTop);
    paTLPaneli->hide();
    return pa;
}

QWidget* TformTeklif::musteriPaneli() {
    auto* pa = new QGroupBox(QStringLiteral("Müşteri"), this);
    pa->setObjectName(QStringLiteral("paMusteri"));
    auto* g = new QGridLayout(pa);
    g->setContentsMargins(6, 4, 6, 4);
    // Each customer line field gets its column binding, one text as both tooltip and placeholder,
    // and the column's maximum length.
    auto alan = [pa](const char* ad, QLatin1String sutun, const char* ipucu, int uzunluk) {
        auto* e = baglaAlan(new QLineEdit(pa), sutun, QString::fromUtf8(ipucu));
        e->setObjectName(QLatin1String(ad));
        e->setMaxLength(uzunluk);
        e->setPlaceholderText(QString::fromUtf8(ipucu));
        return e;
    };
    edMUSTERI_AD = alan("edMUSTERI_AD", Teklifler::MUSTERI_AD, "Müşteri Adı", 200);
    QFont kalin = edMUSTERI_AD->font();
    kalin.setBold(true);
    edMUSTERI_AD->setFont(kalin);
    memoMUSTERI_ADRES =
        baglaAlan(new QPlainTextEdit(pa), Teklifler::MUSTERI_ADRES, QStringLiteral("Adres"));
    memoMUSTERI_ADRES->setObjectName(QStringLiteral("memoMUSTERI_ADRES"));
    // Tab leaves the address instead of typing a tab character; the box is at most 56 pixels high.
    memoMUSTERI_ADRES->setTabChangesFocus(true);
    memoMUSTERI_ADRES->setPlaceholderText(QStringLiteral("Adres"));
    memoMUSTERI_ADRES->setMaximumHeight(56);
    edMUSTERI_TELEFON1 = alan("edMUSTERI_TELEFON1", Teklifler::MUSTERI_TELEFON1, "Telefon", 50);
    edMUSTERI_FAKS = alan("edMUSTERI_FAKS", Teklifler::MUSTERI_FAKS, "Faks", 50);
    edMUSTERI_EPOSTA = alan("edMUSTERI_EPOSTA", Teklifler::MUSTERI_EPOSTA, "E-Posta", 50);
    edMUSTERI_WEB = alan("edMUSTERI_WEB", Teklifler::MUSTERI_WEB, "Web", 50);
    comboMUSTERI_ILGILI =
        baglaAlan(new QComboBox(pa), Teklifler::MUSTERI_ILGILI, QStringLiteral("İlgili Kişi"));
    comboMUSTERI_ILGILI->setObjectName(QStringLiteral("comboMUSTERI_ILGILI"));
    comboMUSTERI_ILGILI->setEditable(true);
    comboMUSTERI_ILGILI->setInsertPolicy(QComboBox::NoInsert);
    comboMUSTERI_ILGILI->lineEdit()->setMaxLength(50);
    // An editable combo passes its focus to its line edit, so both are filtered; a FocusIn on
    // either refills the contact list.
    comboMUSTERI_ILGILI->installEventFilter(this);
    comboMUSTERI_ILGILI->lineEdit()->installEventFilter(this);
    buYenile = new QPushButton(QStringLiteral("&Yenile"), pa);
    buYenile->setObjectName(QStringLiteral("buYenile"));
    buYenile->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    buMusteriSec = new QPushButton(QStringLiteral("Müşteri &Seç"), pa);
    buMusteriSec->setObjectName(QStringLiteral("buMusteriSec"));
    buMusteriSec->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    buMusteriSec->setToolTip(QStringLiteral("Müşteri Seç (Alt+S)"));
    // Like the bottom buttons, these never take Enter as default buttons.
    buYenile->setAutoDefault(false);
    buMusteriSec->setAutoDefault(false);

    g->addWidget(new QLabel(QStringLiteral("Müşteri Adı:"), pa), 0, 0);
    g->addWidget(edMUSTERI_AD, 0, 1, 1, 2);
    g->addWidget(buYenile, 0, 3);
    g->addWidget(buMusteriSec, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Adres:"), pa), 1, 0, Qt::AlignTop);
    g->addWidget(memoMUSTERI_ADRES, 1, 1, 2, 2);
    g->addWidget(edMUSTERI_TELEFON1, 1, 3);
    g->addWidget(edMUSTERI_FAKS, 1, 4);
    g->addWidget(edMUSTERI_EPOSTA, 2, 3);
    g->addWidget(edMUSTERI_WEB, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("İlgili Kişi:"), pa), 3, 0);
    g->addWidget(comboMUSTERI_ILGILI, 3, 1, 1, 2);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(4, 2);
    return pa;
}

QWidget* TformTeklif::urunSayfasi() {
    auto* sayfa = new QWidget(this);
    auto* d = new QVBoxLayout(sayfa);
    d->setContentsMargins(2, 2, 2, 2);
    auto* arac = new QHBoxLayout;
    // Each button has a keyboard shortcut, and its tooltip is built from its text plus the
    // shortcut in the platform's notation, for example "Sil (Ctrl+Del)" where that is the native
    // text.
    buEkle = araDugmesi(sayfa, QStringLiteral("Ekle"), QStyle::SP_FileDialogNewFolder,
                        QStringLiteral("buEkle"));
    buEkle->setShortcut(QKeySequence(Qt::Key_Insert));
    buSil = araDugmesi(sayfa, QStringLiteral("Sil"), QStyle::SP_TrashIcon, QStringLiteral("buSil"));
    buSil->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    buYukari =
        araDugmesi(sayfa, QStringLiteral("Yukarı"), QStyle::SP_ArrowUp, QStringLiteral("buYukari"));
    buYukari->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    buAsagi =
        araDugmesi(sayfa, QStringLiteral("Aşağı"), QStyle::SP_ArrowDown, QStringLiteral("buAsagi"));
    buAsagi->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    buTopluDegistir =
        araDugmesi(sayfa, QStringLiteral("Toplu Değiştir"), QStyle::SP_FileDialogDetailedView,
                   QStringLiteral("buTopluDegistir"));
    buTopluDegistir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    for (QToolButton* b : {buEkle, buSil, buYukari, buAsagi, buTopluDegistir}) {
        b->setToolTip(b->text() + QStringLiteral(" (") +
                      b->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')'));
        arac->addWidget(b);
    }
    arac->addStretch(1);
    d->addLayout(arac);

    // The grid shows the model's line model; listeleriDoldur configures columns, editors and
    // selection.
    tvTeklifUrunler = new TGrid(sayfa);
    tvTeklifUrunler->setObjectName(QStringLiteral("tvTeklifUrunler"));
    tvTeklifUrunler->setModel(m_model->satirModeli());
    tvTeklifUrunler->setBaslik(QStringLiteral("Ürün ve Hizmetler"));
    d->addWidget(tvTeklifUrunler, 1);
    return sayfa;
}

// Builds the header page when ust is true, else the footer page: the same widgets either way, with
// object names taken from "Ust" or "Alt" (for example "buUstHazirMetin"), stored into that side's
// members at the end.
QWidget* TformTeklif::metinSayfasi(bool ust) {
    auto* sayfa = new QWidget(this);
    auto* d = new QVBoxLayout(sayfa);
    d->setContentsMargins(2, 2, 2, 2);
    auto* araclar = new QWidget(sayfa);
    auto* a = new QHBoxLayout(araclar);
    a->setContentsMargins(0, 0, 0, 0);
    auto* yeniSayfa = new QCheckBox(ust ? QStringLiteral("Sonrasında yeni sayfa başlat")
                                        : QStringLiteral("Yeni sayfada başlat"),
                                    araclar);
    const QString on = ust ? QStringLiteral("Ust") : QStringLiteral("Alt");
    yeniSayfa->setObjectName(ust ? QStringLiteral("checkTEKLIF_USTBILGI_SAYFA")
                                 : QStringLiteral("checkTEKLIF_ALTBILGI_SAYFA"));
    auto* hazir =
        araDugmesi(araclar, QStringLiteral("Hazır metin seç"), QStyle::SP_DialogOpenButton,
                   QStringLiteral("bu") + on + QStringLiteral("HazirMetin"));
    auto* editor = araDugmesi(araclar, QStringLiteral("Metni editörde düzenle"),
                              QStyle::SP_FileDialogDetailedView,
                              QStringLiteral("bu") + on + QStringLiteral("Editor"));
    auto* sil = araDugmesi(araclar, QStringLiteral("Metni sil"), QStyle::SP_TrashIcon,
                           QStringLiteral("bu") + on + QStringLiteral("Sil"));
    a->addWidget(yeniSayfa);
    a->addSpacing(12);
    a->addWidget(hazir);
    a->addWidget(editor);
    a->addWidget(sil);
    a->addStretch(1);
    d->addWidget(araclar);
    auto* rich = new QTextEdit(sayfa);
    rich->setObjectName(ust ? QStringLiteral("richTEKLIF_USTBILGI")
                            : QStringLiteral("richTEKLIF_ALTBILGI"));
    // Arial at 13 pixels is the document's default font; metniGoster sets it again before each
    // load.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    rich->document()->setDefaultFont(f);
    rich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab types a tab character in the text instead of leaving it.
    rich->setTabChangesFocus(false);
    // The filter takes the text into the model as soon as the box loses focus, without waiting for
    // the timer.
    rich->installEventFilter(this);
    // The selection stays visible without the focus.
    QPalette p = rich->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    rich->setPalette(p);
    d->addWidget(rich, 1);
    if (ust) {
        checkTEKLIF_USTBILGI_SAYFA = yeniSayfa;
        buUstHazirMetin = hazir;
        buUstEditor = editor;
        buUstSil = sil;
        paUstAraclar = araclar;
        richTEKLIF_USTBILGI = rich;
    } else {
        checkTEKLIF_ALTBILGI_SAYFA = yeniSayfa;
        buAltHazirMetin = hazir;
        buAltEditor = editor;
        buAltSil = sil;
        paAltAraclar = araclar;
        richTEKLIF_ALTBILGI = rich;
    }
    return sayfa;
}

// Notes are in a fixed-width font without wrapping; Tab leaves the box, and every change reaches
// TEKLIF_NOT through the textChanged handler.
QWidget* TformTeklif::notSayfasi() {
    auto* sayfa = new QWidget(this);
    auto* d = new QVBoxLayout(sayfa);
    d->setContentsMargins(2, 2, 2, 2);
    auto* ust = new QHBoxLayout;
    auto* uyari = new QLabel(
        QStringLiteral("* Burada yer alan notlar bilgilendirme amaçlı olup, teklif çıktısında yer "
                       "almaz."),
        sayfa);
    uyari->setStyleSheet(QStringLiteral("color: gray;"));
    buNotBasligiEkle = new QPushButton(QStringLiteral("Not Başlığı Ekle"), sayfa);
    buNotBasligiEkle->setObjectName(QStringLiteral("buNotBasligiEkle"));
    buNotBasligiEkle->setAutoDefault(false);
    ust->addWidget(uyari, 1);
    ust->addWidget(buNotBasligiEkle);
    d->addLayout(ust);
    memoTEKLIF_NOT = new QPlainTextEdit(sayfa);
    memoTEKLIF_NOT->setObjectName(QStringLiteral("memoTEKLIF_NOT"));
    memoTEKLIF_NOT->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoTEKLIF_NOT->setTabChangesFocus(true);
    memoTEKLIF_NOT->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoTEKLIF_NOT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoTEKLIF_NOT->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    d->addWidget(memoTEKLIF_NOT, 1);
    return sayfa;
}

// The four boxes map to the RAPOR_ columns; for quotes that are not drafts ErisimiAyarla disables
// the whole group at once.
QWidget* TformTeklif::seceneklerSayfasi() {
    auto* sayfa = new QWidget(this);
    auto* d = new QVBoxLayout(sayfa);
    grpSecenekler = new QGroupBox(QStringLiteral("Teklif Çıktısı Seçenekleri"), sayfa);
    grpSecenekler->setObjectName(QStringLiteral("grpSecenekler"));
    auto* g = new QVBoxLayout(grpSecenekler);
    g->addWidget(
        new QLabel(QStringLiteral("Teklif çıktısında yer almasını istediğiniz bilgileri seçiniz."),
                   grpSecenekler));
    checkRAPOR_TEKLIF_UST =
        new QCheckBox(QStringLiteral("Üst bilgi yazısı kullanılsın"), grpSecenekler);
    checkRAPOR_TEKLIF_ALT =
        new QCheckBox(QStringLiteral("Alt bilgi yazısı kullanılsın"), grpSecenekler);
    checkRAPOR_URUN_KOD = new QCheckBox(QStringLiteral("Ürün kodu yer alsın"), grpSecenekler);
    checkRAPOR_BANKA_SATIR =
        new QCheckBox(QStringLiteral("Rapor sonunda banka - onay bölümü yer alsın"), grpSecenekler);
    checkRAPOR_TEKLIF_UST->setObjectName(QStringLiteral("checkRAPOR_TEKLIF_UST"));
    checkRAPOR_TEKLIF_ALT->setObjectName(QStringLiteral("checkRAPOR_TEKLIF_ALT"));
    checkRAPOR_URUN_KOD->setObjectName(QStringLiteral("checkRAPOR_URUN_KOD"));
    checkRAPOR_BANKA_SATIR->setObjectName(QStringLiteral("checkRAPOR_BANKA_SATIR"));
    for (QCheckBox* c : {checkRAPOR_TEKLIF_UST, checkRAPOR_TEKLIF_ALT, checkRAPOR_URUN_KOD,
                         checkRAPOR_BANKA_SATIR})
        g->addWidget(c);
    d->addWidget(grpSecenekler);
    d->addStretch(1);
    return sayfa;
}

// ------------------------------------------------------------------ wiring

void TformTeklif::baglantilariKur() {
    // Split by area; each part needs the widgets built in arayuzuKur.
    modelBaglantilari();
    ustAlanBaglantilari();
    tarihBaglantilari();
    toplamBaglantilari();
    dugmeBaglantilari();
    metinBaglantilari();
    secenekBaglantilari();
}

void TformTeklif::modelBaglantilari() {
    // Any model change repaints every field, the changed flag drives Save and Close, and model
    // errors surface as message boxes.
    connect(m_model, &TTeklifModeli::teklifDegisti, this, [this] { alanlariGoster(); });
    connect(m_model, &TTeklifModeli::degisimDurumuDegisti, this,
            [this](bool d) { degisimDurumunuGoster(d); });
    connect(m_model, &TTeklifModeli::hataOlustu, this,
            [this](const QString& m) { HataGoster(this, m); });
}

void TformTeklif::ustAlanBaglantilari() {
    // Only what the user types reaches the quote.
    auto metin = [this](QLineEdit* e, QLatin1String sutun) {
        connect(e, &QLineEdit::textEdited, this,
                [this, sutun](const QString& t) { alanDegisti(sutun, t); });
    };
    // The number goes to NumaraDegistir rather than the generic column write.
    connect(edTEKLIF_NU, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_model->NumaraDegistir(t); });
    metin(edTEKLIF_KONU, Teklifler::TEKLIF_KONU);
    metin(edMUSTERI_AD, Teklifler::MUSTERI_AD);
    metin(edMUSTERI_TELEFON1, Teklifler::MUSTERI_TELEFON1);
    metin(edMUSTERI_FAKS, Teklifler::MUSTERI_FAKS);
    metin(edMUSTERI_EPOSTA, Teklifler::MUSTERI_EPOSTA);
    metin(edMUSTERI_WEB, Teklifler::MUSTERI_WEB);
    metin(comboODEME_SEKLI->lineEdit(), Teklifler::ODEME_SEKLI);
    metin(comboMUSTERI_ILGILI->lineEdit(), Teklifler::MUSTERI_ILGILI);
    connect(comboODEME_SEKLI, &QComboBox::activated, this,
            [this] { alanDegisti(Teklifler::ODEME_SEKLI, comboODEME_SEKLI->currentText()); });
    connect(comboMUSTERI_ILGILI, &QComboBox::activated, this,
            [this] { alanDegisti(Teklifler::MUSTERI_ILGILI, comboMUSTERI_ILGILI->currentText()); });
    // QPlainTextEdit has no textEdited, so textChanged is guarded by m_yukleniyor; only the first
    // 200 characters of the address are stored, for example 250 pasted characters become 200.
    connect(memoMUSTERI_ADRES, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_yukleniyor)
            alanDegisti(Teklifler::MUSTERI_ADRES, memoMUSTERI_ADRES->toPlainText().left(200));
    });
    connect(memoTEKLIF_NOT, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_yukleniyor) alanDegisti(Teklifler::TEKLIF_NOT, memoTEKLIF_NOT->toPlainText());
    });
    // The status is stored as the entry's data, its status code, not as its shown text.
    connect(comboPK_TEKLIF_DURUMLAR, &QComboBox::activated, this, [this] {
        alanDegisti(Teklifler::PK_TEKLIF_DURUMLAR, comboPK_TEKLIF_DURUMLAR->currentData());
    });
}

void TformTeklif::tarihBaglantilari() {
    // A typed date counts when the field is left; a picked one at once.
    connect(edTEKLIF_TARIH, &QDateEdit::dateChanged, this, [this] {
        if (m_yukleniyor) return;
        m_tarihBekliyor = true;
        if (!edTEKLIF_TARIH->hasFocus()) tarihYaz(false);
    });
    connect(edTEKLIF_TARIH, &QDateEdit::editingFinished, this, [this] { tarihYaz(false); });
    connect(edTEKLIF_MIAT, &QDateEdit::dateChanged, this, [this] {
        if (m_yukleniyor) return;
        m_miatBekliyor = true;
        if (!edTEKLIF_MIAT->hasFocus()) tarihYaz(true);
    });
    connect(edTEKLIF_MIAT, &QDateEdit::editingFinished, this, [this] { tarihYaz(true); });
    // Every spin change, arrow or typed, goes to the model unless it came from loading.
    connect(edTeklifGun, &QSpinBox::valueChanged, this, [this](int g) {
        if (!m_yukleniyor) m_model->GunDegistir(g);
    });
    // The Today buttons set the model directly; the fields follow through teklifDegisti.
    connect(buTarihBugun, &QToolButton::clicked, this,
            [this] { m_model->TarihDegistir(QDate::currentDate()); });
    connect(buMiatBugun, &QToolButton::clicked, this,
            [this] { m_model->MiatDegistir(QDate::currentDate()); });
}

void TformTeklif::toplamBaglantilari() {
    // Totals, currency, rates.
    connect(edTEKLIF_INDIRIM_ORAN, &QLineEdit::editingFinished, this, [this] { indirimYaz(); });
    connect(comboTEKLIF_KUR_BIRIM, &QComboBox::activated, this, [this] { kurBirimiSecildi(); });
    // kurlariGoster's own writes also raise itemChanged, and it sets m_yukleniyor for that. A
    // typed "35,12 TL" loses "TL" and gives 35.12 for the row's currency code.
    connect(verticalKurlar, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* oge) {
        if (m_yukleniyor) return;
        QString t = oge->text();
        t.remove(QStringLiteral("TL"));
        const std::optional<double> x = SayiMetni(t);
        const QString kod = kurSirasi().value(oge->row());
        if (x) m_model->KurDegistir(kod, *x);
        kurlariGoster();  // a refused text shows the rate again
    });
    connect(buYenileKur, &QPushButton::clicked, this, [this] { buYenileKurClick(); });
    connect(buTLPaneliAc, &QToolButton::clicked, this, [this] { buTLPaneliClick(true); });
    connect(buTLPaneliKapat, &QToolButton::clicked, this, [this] { buTLPaneliClick(false); });
}

void TformTeklif::dugmeBaglantilari() {
    // Customer, notes, buttons.
    connect(buMusteriSec, &QPushButton::clicked, this, [this] { buMusteriSecClick(); });
    connect(buYenile, &QPushButton::clicked, this, [this] { buYenileClick(); });
    connect(buNotlar, &QToolButton::clicked, this, [this] { NotSayfasiniAc(); });
    connect(buNotBasligiEkle, &QPushButton::clicked, this, [this] { buNotBasligiEkleClick(); });
    connect(buKaydet, &QPushButton::clicked, this, [this] { buKaydetClick(); });
    // Close goes through reject and then done, which asks before dropping changes.
    connect(buKapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(buYazdir, &QToolButton::clicked, this, [this] { buYazdirClick(); });
    connect(buEposta, &QToolButton::clicked, this, [this] { buEpostaClick(); });
    // The history is reloaded each time its page becomes the current one.
    connect(pcSayfalar, &QTabWidget::currentChanged, this, [this] {
        if (pcSayfalar->currentWidget() == tsGecmis) GecmisiGoster();
    });

    // Lines.
    connect(buEkle, &QToolButton::clicked, this, [this] { buEkleClick(); });
    connect(buSil, &QToolButton::clicked, this, [this] { buSilClick(); });
    connect(buYukari, &QToolButton::clicked, this, [this] { buYukariClick(); });
    connect(buAsagi, &QToolButton::clicked, this, [this] { buAsagiClick(); });
    connect(buTopluDegistir, &QToolButton::clicked, this, [this] { buTopluDegistirClick(); });
}

void TformTeklif::metinBaglantilari() {
    // Header and footer texts.
    connect(buUstHazirMetin, &QToolButton::clicked, this, [this] { HazirMetinSec(true); });
    connect(buAltHazirMetin, &QToolButton::clicked, this, [this] { HazirMetinSec(false); });
    connect(buUstEditor, &QToolButton::clicked, this, [this] { MetniEditordeDuzenle(true); });
    connect(buAltEditor, &QToolButton::clicked, this, [this] { MetniEditordeDuzenle(false); });
    connect(buUstSil, &QToolButton::clicked, this, [this] { MetniSil(true); });
    connect(buAltSil, &QToolButton::clicked, this, [this] { MetniSil(false); });
    // Typing marks the text as not yet taken, so alanlariGoster will not reload over it, enables
    // delete and restarts the 400 ms timer.
    connect(richTEKLIF_USTBILGI, &QTextEdit::textChanged, this, [this] {
        if (m_yukleniyor) return;
        m_ustKirli = true;
        buUstSil->setEnabled(true);
        m_metinZamanlayici->start();
    });
    connect(richTEKLIF_ALTBILGI, &QTextEdit::textChanged, this, [this] {
        if (m_yukleniyor) return;
        m_altKirli = true;
        buAltSil->setEnabled(true);
        m_metinZamanlayici->start();
    });
    // What is typed reaches the quote a moment after the last keystroke.
    connect(m_metinZamanlayici, &QTimer::timeout, this, [this] {
        metniAl(true);
        metniAl(false);
    });
}

void TformTeklif::secenekBaglantilari() {
    // clicked fires only for user clicks, unlike toggled, so setChecked in alanlariGoster causes
    // no writes. The value is an int 1 or 0, so each click is its own undo step.
    connect(checkTEKLIF_USTBILGI_SAYFA, &QCheckBox::clicked, this,
            [this](bool c) { alanDegisti(Teklifler::TEKLIF_USTBILGI_SAYFA, c ? 1 : 0); });
    connect(checkTEKLIF_ALTBILGI_SAYFA, &QCheckBox::clicked, this,
            [this](bool c) { alanDegisti(Teklifler::TEKLIF_ALTBILGI_SAYFA, c ? 1 : 0); });
    // The two print options also show or hide their text pages at once.
    connect(checkRAPOR_TEKLIF_UST, &QCheckBox::clicked, this, [this](bool c) {
        alanDegisti(Teklifler::RAPOR_TEKLIF_UST, c ? 1 : 0);
        sayfalariAyarla();
    });
    connect(checkRAPOR_TEKLIF_ALT, &QCheckBox::clicked, this, [this](bool c) {
        alanDegisti(Teklifler::RAPOR_TEKLIF_ALT, c ? 1 : 0);
        sayfalariAyarla();
    });
    connect(checkRAPOR_URUN_KOD, &QCheckBox::clicked, this,
            [this](bool c) { alanDegisti(Teklifler::RAPOR_URUN_KOD, c ? 1 : 0); });
    connect(checkRAPOR_BANKA_SATIR, &QCheckBox::clicked, this,
            [this](bool c) { alanDegisti(Teklifler::RAPOR_BANKA_SATIR, c ? 1 : 0); });
}

void TformTeklif::listeleriDoldur() {
    // Currencies in use for the quote currency and the rate rows.
    if (const auto d = TeklifSecenekleri::KullanilanDovizler(vt()); d)
        m_dovizler = d.deger();
    else
        m_dovizler = {{Doviz::TL, QStringLiteral("Türk Lirası"), QStringLiteral("TL")}};
    comboTEKLIF_KUR_BIRIM->clear();
    for (const TDovizBilgisi& x : m_dovizler) {
        // Each entry's text and data are both the code; the tooltip reads "name (symbol)".
        comboTEKLIF_KUR_BIRIM->addItem(x.kod, x.kod);
        comboTEKLIF_KUR_BIRIM->setItemData(
            comboTEKLIF_KUR_BIRIM->count() - 1,
            QString(x.ad + QStringLiteral(" (") + x.sembol + QLatin1Char(')')), Qt::ToolTipRole);
    }
    int gorunen = 0;
    // A rate row stays visible only when its code is among the currencies in use; gorunen counts
    // the visible rows.
    for (int i = 0; i < kurSirasi().size(); ++i) {
        bool kullanilan = false;
        for (const TDovizBilgisi& x : m_dovizler)
            kullanilan = kullanilan || x.kod == kurSirasi()[i];
        verticalKurlar->setRowHidden(i, !kullanilan);
        gorunen += kullanilan ? 1 : 0;
    }
    // As high as the rows in use (three to eight), so the lines keep the room.
    verticalKurlar->setFixedHeight(qBound(3, gorunen, 8) *
                                       verticalKurlar->verticalHeader()->defaultSectionSize() +
                                   2 * verticalKurlar->frameWidth() + 2);
    // Payment terms.
    if (const auto o = TeklifSecenekleri::OdemeSekilleri(vt()); o)
        comboODEME_SEKLI->addItems(o.deger());

    // The lines grid.
    TGrid* g = tvTeklifUrunler;
    // Sorting, column moves and filters are switched off; seciliSatirlar and satiraGit use grid
    // rows directly as line-model rows.
    GridAyarla(g);
    g->setSiralama(false);
    g->setSutunTasinabilir(false);
    g->setFiltreSatiri(false);
    g->setBaslikFiltreleri(false);
    g->setCokluSecim(true);
    g->setSatirlarUzar(true);
    g->setHucreSecimi(true);
    g->setSutunSecici(true);
    SatirGridiniKur(g, m_model->satirModeli());
    // Each column is editable exactly as the line model declares it.
    for (int i = 0; i < S::SutunSayisi; ++i)
        g->setSutunDuzenlenebilir(S::sutunAdi(i), S::duzenlenebilirSutun(i));
    QTreeView* v = g->gorunum();
    // CurrentChanged opens the editor as soon as a cell becomes current, which satiraGit relies on
    // to open the quantity cell.
    v->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                       QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    // Number cells are typed the Turkish way; the line text over several lines.
    m_editorler = std::make_unique<QItemEditorFactory>();
    // The factory is owned by m_editorler; the destructor detaches it from the grid's delegate.
    // Doubles get TSayiEditoru and strings get TSatirMetniEditoru.
    m_editorler->registerEditor(QMetaType::Double, new QStandardItemEditorCreator<TSayiEditoru>());
    m_editorler->registerEditor(QMetaType::QString,
                                new QStandardItemEditorCreator<TSatirMetniEditoru>());
    SatirGridiDuzenlemeKur(g, m_editorler.get());
}

// ------------------------------------------------------------------ opening

TSonuc TformTeklif::YeniTeklif() {
    TTeklifBelgesi b;
    // When the depot cannot prepare a quote, its result is returned and the window is left
    // untouched.
    if (const TSonuc s = m_depo->YeniTeklifHazirla(b); !s) return s;
    BelgeAta(std::move(b), true);
    // A new quote is always a draft; it also took the newest rates.
    comboPK_TEKLIF_DURUMLAR->setEnabled(false);
    // An unreadable rate date shows its reason, never "no rates".
    const TDegerSonucu<TEnYeniKur> son =
        dm1 ? EnYeniKur(*dm1) : TDegerSonucu<TEnYeniKur>(TEnYeniKur{});
    if (!son)
        laKurTarihi->setText(son.mesaj());
    else if (!son->kurTarihi.isValid())
        laKurTarihi->setText(QStringLiteral("(kur bilgisi yok)"));
    else
        laKurTarihi->setText(son->kurTarihi.toString(QStringLiteral("dd.MM.yyyy")));
    laKurTarihi->show();
    // An empty payment term takes the first list entry. It is written by assigning the whole
    // document again through BelgeAta, not through AlanDegistir, which also rebuilds the status
    // list and the texts.
    if (comboODEME_SEKLI->count() > 0 && m_model->teklif().bosMu(Teklifler::ODEME_SEKLI)) {
        TTeklifBelgesi x = m_model->belge();
        x.teklif.setDeger(Teklifler::ODEME_SEKLI, comboODEME_SEKLI->itemText(0));
        BelgeAta(std::move(x), true);
    }
    return {};
}

TSonuc TformTeklif::TeklifAc(int anahtar) {
    TTeklifBelgesi b;
    // A failed load returns its result and leaves the current document in place.
    if (const TSonuc s = m_depo->Yukle(anahtar, b); !s) return s;
    BelgeAta(std::move(b), false);
    return {};
}

void TformTeklif::BelgeAta(TTeklifBelgesi belge, bool yeni) {
    // Clearing both not-yet-taken flags first lets metniGoster and alanlariGoster load the new
    // document's texts over whatever was typed.
    m_ustKirli = m_altKirli = false;
    m_model->belgeAta(std::move(belge), yeni);
    // Loaded directly because alanlariGoster reloads a text only when its stored bytes differ from
    // those last shown.
    metniGoster(true);
    metniGoster(false);
    const int durum = m_model->teklif().durum();
    // The status list: below 90 only the ordinary statuses.
    QSignalBlocker kilit(comboPK_TEKLIF_DURUMLAR);
    comboPK_TEKLIF_DURUMLAR->clear();
    if (const auto d = TeklifSecenekleri::Durumlar(vt()); d) {
        for (const TDurumBilgisi& x : d.deger())
            if (durum >= TeklifDurumu::Revize || x.kod < TeklifDurumu::Revize)
                comboPK_TEKLIF_DURUMLAR->addItem(durumResmi(style(), x.gorsel), x.ad, x.kod);
    }
    alanlariGoster();
}

void TformTeklif::NotSayfasiniAc() {
    // Asked before the window shows (the list's notes column), the page is chosen
    // again once shown: the tab bar leaves a hidden tab when it is shown.
    m_notSayfasi = true;
    // The notes tab is hidden, but setCurrentWidget still selects it.
    pcSayfalar->setCurrentWidget(tsNot);
    memoTEKLIF_NOT->setFocus();
}

void TformTeklif::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Everything below runs on the first show only; later shows just pass through to QDialog.
    if (m_gosterildi) return;
    m_gosterildi = true;
    if (dm1) PencereYeriniOku(this, dm1->ayarlar().kisisel(), kYer);
    FormStilUygula(this);
    // ErisimiAyarla sets m_taslak, which the focus choice at the end reads, so it must run before
    // that. m_gosterildi is already true here, so later alanlariGoster calls adjust the pages too.
    ErisimiAyarla();
    ZorunluAlanlariIsaretle(QStringLiteral("TEKLIFLER"), this);
    ToplamlariGoster();
    // Each delete button is enabled from the stored RTF bytes, empty meaning there is nothing to
    // delete.
    buUstSil->setEnabled(
        !m_model->teklif().deger(Teklifler::TEKLIF_USTBILGI).toByteArray().isEmpty());
    buAltSil->setEnabled(
        !m_model->teklif().deger(Teklifler::TEKLIF_ALTBILGI).toByteArray().isEmpty());
    if (m_notSayfasi) {
        pcSayfalar->setCurrentWidget(tsNot);
        memoTEKLIF_NOT->setFocus();
    } else {
        pcSayfalar->setCurrentWidget(tsUrunler);
        if (m_taslak) edTEKLIF_KONU->setFocus();
    }
}

void TformTeklif::ErisimiAyarla() {
    const TTeklif& t = m_model->teklif();
    // m_taslak gates every line operation and the discount write.
    m_taslak = t.durum() == TeklifDurumu::Taslak;
    // Anything but a draft is locked: fields read-only through salt, buttons and option panels
    // disabled, rates and grid cells no longer editable, and the model set to refuse edits.
    // Nothing here unlocks, so locks only accumulate.
    if (!m_taslak) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 edTEKLIF_NU, edTEKLIF_KONU, edTEKLIF_TARIH, edTeklifGun, edTEKLIF_MIAT,
                 comboODEME_SEKLI, edMUSTERI_AD, memoMUSTERI_ADRES, edMUSTERI_TELEFON1,
                 edMUSTERI_FAKS, edMUSTERI_WEB, edMUSTERI_EPOSTA, comboMUSTERI_ILGILI,
                 comboTEKLIF_KUR_BIRIM, edTEKLIF_INDIRIM_ORAN, richTEKLIF_USTBILGI,
                 richTEKLIF_ALTBILGI})
            salt(w, true);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 buYenile, buMusteriSec, buYenileKur, buTarihBugun, buMiatBugun, buEkle, buSil,
                 buYukari, buAsagi, buTopluDegistir, paUstAraclar, paAltAraclar, grpSecenekler})
            w->setEnabled(false);
        verticalKurlar->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_model->setDuzenlenebilir(false);
        tvTeklifUrunler->setHucreSecimi(false);
        tvTeklifUrunler->gorunum()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // REVIZE equal to 1 shows the red mark and fixes the status.
    if (t.tamsayi(Teklifler::REVIZE) == 1) {
        laRevize->show();
        comboPK_TEKLIF_DURUMLAR->setEnabled(false);
    }
    // A draft made from an earlier quote (REVIZE_ASLI above 0) keeps that quote's customer: the
    // customer fields are locked and the customer buttons disabled.
    if (m_taslak && t.tamsayi(Teklifler::REVIZE_ASLI) > 0) {
        for (QWidget* w :
             std::initializer_list<QWidget*>{edMUSTERI_AD, memoMUSTERI_ADRES, edMUSTERI_TELEFON1,
                                             edMUSTERI_FAKS, edMUSTERI_WEB, edMUSTERI_EPOSTA})
            salt(w, true);
        buYenile->setEnabled(false);
        buMusteriSec->setEnabled(false);
    }
    sayfalariAyarla();
}

void TformTeklif::sayfalariAyarla() {
    const TTeklif& t = m_model->teklif();
    // Only a real change: the tab bar leaves the notes page (a hidden tab) whenever
    // a tab's visibility is set, and every keystroke in the notes comes here.
    auto goster = [this](QWidget* sayfa, bool gorunur) {
        const int i = pcSayfalar->indexOf(sayfa);
        if (pcSayfalar->isTabVisible(i) != gorunur) pcSayfalar->setTabVisible(i, gorunur);
    };
    // The open page is remembered so that, if setting visibility moved the tab bar off the hidden
    // notes page, the notes page is selected again.
    QWidget* acik = pcSayfalar->currentWidget();
    goster(tsUstBilgi, t.tamsayi(Teklifler::RAPOR_TEKLIF_UST) == 1);
    goster(tsAltBilgi, t.tamsayi(Teklifler::RAPOR_TEKLIF_ALT) == 1);
    if (acik == tsNot && pcSayfalar->currentWidget() != tsNot) pcSayfalar->setCurrentWidget(tsNot);
}

// ------------------------------------------------------------------ showing values

void TformTeklif::alanlariGoster() {
    const TTeklif& t = m_model->teklif();
    // m_yukleniyor stays true while values are written, so handlers that watch textChanged,
    // dateChanged or itemChanged ignore them.
    m_yukleniyor = true;
    setMetin(edTEKLIF_NU, t.numara());
    setMetin(edTEKLIF_KONU, t.metin(Teklifler::TEKLIF_KONU));
    // A date is left alone while its pending flag is set, so a date still being typed is not
    // reset.
    if (edTEKLIF_TARIH->date() != t.tarih() && !m_tarihBekliyor) edTEKLIF_TARIH->setDate(t.tarih());
    if (edTEKLIF_MIAT->date() != t.miat() && !m_miatBekliyor) edTEKLIF_MIAT->setDate(t.miat());
    if (edTeklifGun->value() != m_model->belge().gecerlilikGun)
        edTeklifGun->setValue(m_model->belge().gecerlilikGun);
    // A status code that is not in the list falls back to the draft entry; if that is missing too,
    // the index is -1 and the combo shows nothing.
    int d = comboPK_TEKLIF_DURUMLAR->findData(t.durum());
    if (d < 0) d = comboPK_TEKLIF_DURUMLAR->findData(TeklifDurumu::Taslak);
    comboPK_TEKLIF_DURUMLAR->setCurrentIndex(d);
    setMetin(comboODEME_SEKLI, t.metin(Teklifler::ODEME_SEKLI));
    setMetin(edMUSTERI_AD, t.metin(Teklifler::MUSTERI_AD));
    setMetin(memoMUSTERI_ADRES, t.metin(Teklifler::MUSTERI_ADRES));
    setMetin(edMUSTERI_TELEFON1, t.metin(Teklifler::MUSTERI_TELEFON1));
    setMetin(edMUSTERI_FAKS, t.metin(Teklifler::MUSTERI_FAKS));
    setMetin(edMUSTERI_EPOSTA, t.metin(Teklifler::MUSTERI_EPOSTA));
    setMetin(edMUSTERI_WEB, t.metin(Teklifler::MUSTERI_WEB));
    setMetin(comboMUSTERI_ILGILI, t.metin(Teklifler::MUSTERI_ILGILI));
    setMetin(memoTEKLIF_NOT, t.metin(Teklifler::TEKLIF_NOT));
    // A stored currency code no longer in the list is appended so it can still be shown.
    const int kb = comboTEKLIF_KUR_BIRIM->findData(t.kurBirim());
    if (kb >= 0) {
        comboTEKLIF_KUR_BIRIM->setCurrentIndex(kb);
    } else {
        // A stored code that is no longer in use still shows.
        comboTEKLIF_KUR_BIRIM->addItem(t.kurBirim(), t.kurBirim());
        comboTEKLIF_KUR_BIRIM->setCurrentIndex(comboTEKLIF_KUR_BIRIM->count() - 1);
    }
    // The discount is not rewritten while it has focus, so typing is not disturbed; otherwise it
    // shows "% " followed by the number.
    if (!edTEKLIF_INDIRIM_ORAN->hasFocus())
        setMetin(edTEKLIF_INDIRIM_ORAN, QStringLiteral("% ") + SayiYaz(t.indirimOrani()));
    checkTEKLIF_USTBILGI_SAYFA->setChecked(t.tamsayi(Teklifler::TEKLIF_USTBILGI_SAYFA) == 1);
    checkTEKLIF_ALTBILGI_SAYFA->setChecked(t.tamsayi(Teklifler::TEKLIF_ALTBILGI_SAYFA) == 1);
    checkRAPOR_TEKLIF_UST->setChecked(t.tamsayi(Teklifler::RAPOR_TEKLIF_UST) == 1);
    checkRAPOR_TEKLIF_ALT->setChecked(t.tamsayi(Teklifler::RAPOR_TEKLIF_ALT) == 1);
    checkRAPOR_URUN_KOD->setChecked(t.tamsayi(Teklifler::RAPOR_URUN_KOD) == 1);
    checkRAPOR_BANKA_SATIR->setChecked(t.tamsayi(Teklifler::RAPOR_BANKA_SATIR) == 1);
    // A text is reloaded only when it holds nothing typed and not yet taken and the stored bytes
    // differ from those last shown or taken; this keeps the cursor in place when metniAl's own
    // write comes back.
    if (!m_ustKirli && t.deger(Teklifler::TEKLIF_USTBILGI).toByteArray() != m_ustGosterilen)
        metniGoster(true);
    if (!m_altKirli && t.deger(Teklifler::TEKLIF_ALTBILGI).toByteArray() != m_altGosterilen)
        metniGoster(false);
    // Before the first show, ErisimiAyarla sets the tab visibility instead.
    if (m_gosterildi) sayfalariAyarla();
    kurlariGoster();
    // The flag is cleared before the required-field marks and totals, which write nothing to the
    // model.
    m_yukleniyor = false;
    for (QWidget* w : std::initializer_list<QWidget*>{
             edTEKLIF_KONU, edMUSTERI_AD, memoMUSTERI_ADRES, edMUSTERI_TELEFON1, edMUSTERI_FAKS,
             edMUSTERI_EPOSTA, edMUSTERI_WEB, comboMUSTERI_ILGILI, comboODEME_SEKLI, edTEKLIF_NU})
        ZorunluStilGuncelle(w);
    ToplamlariGoster();
    laBilgi->setText(m_model->belge().BilgiSatiri());
}

void TformTeklif::kurlariGoster() {
    // The previous flag is restored rather than cleared, because alanlariGoster calls this while
    // already loading and must not lose its guard halfway.
    const bool eski = m_yukleniyor;
    m_yukleniyor = true;
    for (int i = 0; i < kurSirasi().size(); ++i) {
        QTableWidgetItem* oge = verticalKurlar->item(i, 0);
        const QString m = kurMetni(m_model->teklif().kur(kurSirasi()[i]));
        // Hidden rows are written too; a cell is set only when its text differs.
        if (oge->text() != m) oge->setText(m);
    }
    m_yukleniyor = eski;
}

void TformTeklif::ToplamlariGoster() {
    const TTeklif& t = m_model->teklif();
    setMetin(edTutarToplami, para(t.tutar()));
    setMetin(edIndirimTutari, para(t.indirimTutari()));
    setMetin(edAraToplam, para(t.araToplam()));
    setMetin(edKdvToplami, para(t.kdvToplami()));
    setMetin(edGenelToplam, para(t.genelToplam()));
    const QString kod = t.kurBirim();
    // The column format is rebuilt only when the currency changes; m_tutarKodu remembers the last
    // code. With "EUR" both the column and its sum use ",0.00 EUR".
    if (kod != m_tutarKodu) {
        // The amount column and its sum carry the quote currency.
        m_tutarKodu = kod;
        const QString f = QStringLiteral(",0.00 ") + kod;
        tvTeklifUrunler->setSutunBicimi(S::sutunAdi(S::Tutar), f);
        tvTeklifUrunler->setOzetBicimi(S::sutunAdi(S::Tutar), f);
    }
    laTLPaneli->setText(m_model->belge().TLKarsiliklari());
    // Lira equivalents are offered only for a foreign quote currency; switching to TL closes an
    // open panel, and an open panel is placed again because its text may have changed.
    const bool yabanci = kod != Doviz::TL;
    buTLPaneliAc->setVisible(yabanci);
    if (!yabanci) paTLPaneli->hide();
    if (paTLPaneli->isVisible()) TLPaneliniYerlestir();
}

void TformTeklif::metniGoster(bool ust) {
    QTextEdit* r = ust ? richTEKLIF_USTBILGI : richTEKLIF_ALTBILGI;
    const QByteArray b = m_model->teklif()
                             .deger(ust ? Teklifler::TEKLIF_USTBILGI : Teklifler::TEKLIF_ALTBILGI)
                             .toByteArray();
    // Loading runs under m_yukleniyor, so textChanged neither marks the text as typed nor starts
    // the timer; the earlier value is restored afterwards.
    const bool eski = m_yukleniyor;
    m_yukleniyor = true;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    r->document()->setDefaultFont(f);
    RtfOku(b, r->document());
    // setModified(false) leaves the document freshly loaded, with no pending edits recorded.
    r->document()->setModified(false);
    m_yukleniyor = eski;
    (ust ? m_ustGosterilen : m_altGosterilen) = b;
    (ust ? m_ustKirli : m_altKirli) = false;
    // The field changed: "Metni sil" follows it.
    (ust ? buUstSil : buAltSil)->setEnabled(!b.isEmpty());
}

void TformTeklif::metniAl(bool ust) {
    bool& kirli = ust ? m_ustKirli : m_altKirli;
    // Nothing typed since the last load or take: nothing to send.
    if (!kirli) return;
    QTextEdit* r = ust ? richTEKLIF_USTBILGI : richTEKLIF_ALTBILGI;
    // An empty document is stored as empty bytes rather than the RTF of nothing, so the stored
    // value and the delete button agree on "empty".
    const QByteArray b = r->document()->isEmpty() ? QByteArray() : RtfYaz(r->document());
    (ust ? m_ustGosterilen : m_altGosterilen) = b;
    kirli = false;
    if (ust)
        m_model->UstBilgiAta(b);
    else
        m_model->AltBilgiAta(b);
}

void TformTeklif::degisimDurumunuGoster(bool degisti) {
    // Save works only when there are changes, and closing then reads "İptal" since changes would
    // be lost.
    buKaydet->setEnabled(degisti);
    buKapat->setText(degisti ? QStringLiteral("&İptal") : QStringLiteral("&Kapat"));
}

void TformTeklif::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The lira panel is outside any layout, so a resize must place it again by hand.
    if (paTLPaneli && paTLPaneli->isVisible()) TLPaneliniYerlestir();
}

void TformTeklif::TLPaneliniYerlestir() {
    // One pixel right of and below the sub-total field, 12 pixels wider.
    const QPoint p = edAraToplam->mapTo(paTLPaneli->parentWidget(), QPoint(1, 1));
    const int h = qMax(paTLPaneli->sizeHint().height(), laTLPaneli->sizeHint().height() + 6);
    paTLPaneli->setGeometry(p.x(), p.y(), edAraToplam->width() + 12, h);
    paTLPaneli->raise();
}

// ------------------------------------------------------------------ user changes

void TformTeklif::alanDegisti(const QString& sutun, const QVariant& deger) {
    // Echoes of loading are dropped. Only QString values merge into the previous undo step; ints
    // from check boxes and other types are steps of their own.
    if (m_yukleniyor) return;
    // Typed text merges into one step; a click (box, list entry) is a step of its own.
    m_model->AlanDegistir(sutun, deger, deger.metaType().id() == QMetaType::QString);
}

void TformTeklif::indirimYaz() {
    // Only drafts take a discount. Unparsable text counts as 0 and anything from 100 up counts as
    // 100 when compared with the current rate; the model is called only on a difference.
    if (m_yukleniyor || !m_taslak) return;
    const std::optional<double> x = SayiMetni(edTEKLIF_INDIRIM_ORAN->text());
    double yeni = x.value_or(0.0);
    if (yeni >= 100) yeni = 100;
    if (yeni != m_model->teklif().indirimOrani()) m_model->IndirimOraniDegistir(x);
    // The field is always rewritten from the model's rate, so the text is shown in the model's
    // form after every edit.
    setMetin(edTEKLIF_INDIRIM_ORAN,
             QStringLiteral("% ") + SayiYaz(m_model->teklif().indirimOrani()));
}

void TformTeklif::tarihYaz(bool miat) {
    bool& bekliyor = miat ? m_miatBekliyor : m_tarihBekliyor;
    // Only a pending date is written. The flag is cleared before the model call, and
    // alanlariGoster then shows what the model holds even when it emitted no change.
    if (!bekliyor || m_yukleniyor) return;
    bekliyor = false;
    if (miat)
        m_model->MiatDegistir(edTEKLIF_MIAT->date());
    else
        m_model->TarihDegistir(edTEKLIF_TARIH->date());
    alanlariGoster();
}

void TformTeklif::bekleyenHucreyiYaz() {
    // A cell being typed in is taken over first, as leaving it would.
    QTreeView* v = tvTeklifUrunler->gorunum();
    // commitData and closeEditor are protected slots of the view, so they are called by name;
    // commit then close with NoHint, so no next cell editor opens.
    if (QWidget* ed = v->indexWidget(v->currentIndex())) {
        QMetaObject::invokeMethod(v, "commitData", Q_ARG(QWidget*, ed));
        QMetaObject::invokeMethod(
            v, "closeEditor", Q_ARG(QWidget*, ed),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    // A focused discount has not had editingFinished yet, so it is written here.
    if (edTEKLIF_INDIRIM_ORAN->hasFocus()) indirimYaz();
    // Both date writes are no-ops unless a typed date is pending.
    tarihYaz(false);
    tarihYaz(true);
    // The timer is stopped and both texts are taken now, instead of 400 ms later.
    m_metinZamanlayici->stop();
    metniAl(true);
    metniAl(false);
}

bool TformTeklif::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == edTEKLIF_TARIH || o == edTEKLIF_MIAT)) {
        // One Tab leaves a date; the field itself would walk day, month and year
        // (the arrow keys still do).
        const auto* k = static_cast<QKeyEvent*>(e);
        // Ctrl or Alt combinations pass through untouched. Shift+Tab normally arrives as Backtab
        // and moves back; a Tab with Shift held also moves back. Returning true swallows the key.
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    // PopupFocusReason marks focus coming back from the combo's own drop-down; refilling then
    // would drop the entry just picked.
    if (e->type() == QEvent::FocusIn &&
        (o == comboMUSTERI_ILGILI || o == comboMUSTERI_ILGILI->lineEdit()) &&
        static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        // The contact list follows the customer as it is now. Not when the drop-down
        // gives the focus back: the entry clicked there is still to be taken over.
        ilgiliKisileriDoldur();
    } else if (e->type() == QEvent::FocusOut &&
               (o == richTEKLIF_USTBILGI || o == richTEKLIF_ALTBILGI)) {
        // Leaving a text box takes its text at once; every event then continues to the base class.
        metniAl(o == richTEKLIF_USTBILGI);
    }
    return QDialog::eventFilter(o, e);
}

void TformTeklif::ilgiliKisileriDoldur() {
    const auto k = TeklifSecenekleri::MusteriKisileri(
        vt(), m_model->teklif().tamsayi(Teklifler::PK_MUSTERILER));
    // A failed read counts as no contacts.
    const QStringList yeni = k ? k.deger() : QStringList();
    QStringList simdiki;
    for (int i = 0; i < comboMUSTERI_ILGILI->count(); ++i)
        simdiki << comboMUSTERI_ILGILI->itemText(i);
    // An unchanged list is left alone, keeping the typed text and cursor.
    if (simdiki == yeni) return;
    const QString metin = comboMUSTERI_ILGILI->currentText();
    const bool eski = m_yukleniyor;
    m_yukleniyor = true;
    // Signals are blocked and m_yukleniyor set while the list is rebuilt, and the typed text is
    // put back afterwards, so the refill writes nothing to the quote.
    QSignalBlocker b(comboMUSTERI_ILGILI);
    comboMUSTERI_ILGILI->clear();
    comboMUSTERI_ILGILI->addItems(yeni);
    // No entry is current unless it is the text: Down then starts at the first.
    comboMUSTERI_ILGILI->setCurrentIndex(comboMUSTERI_ILGILI->findText(metin));
    comboMUSTERI_ILGILI->setEditText(metin);
    m_yukleniyor = eski;
}

// ------------------------------------------------------------------ operations

void TformTeklif::buMusteriSecClick() {
    TformMusteriSec f(this);
    // The picker opens on the quote's current customer; a cancel or an empty selection changes
    // nothing.
    f.MusteriyeGit(m_model->teklif().tamsayi(Teklifler::PK_MUSTERILER));
    if (f.exec() != QDialog::Accepted) return;
    const QVariantMap m = f.secilenMusteri();
    if (!m.isEmpty()) m_model->MusteriAta(m);
}

void TformTeklif::buYenileClick() {
    // Reads the stored customer row again for the same key and assigns it, bringing customer
    // fields up to date.
    const auto m =
        TeklifSecenekleri::Musteri(vt(), m_model->teklif().tamsayi(Teklifler::PK_MUSTERILER));
    // A customer deleted meanwhile changes nothing, silently.
    if (m && !m.deger().isEmpty()) m_model->MusteriAta(m.deger());
}

void TformTeklif::buNotBasligiEkleClick() {
    const QString kullanici = dm1 ? dm1->oturum().kullanici() : QString();
    // The heading is a blank line, the time with the session user in parentheses, 40 dashes and a
    // "* " bullet; it goes after a newline when the notes are not empty.
    const QStringList satirlar = {
        QStringLiteral(" "),
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) +
            QStringLiteral(" (") + kullanici + QLatin1Char(')'),
        QString(40, QLatin1Char('-')), QStringLiteral("* ")};
    const QString eski = memoTEKLIF_NOT->toPlainText();
    const QString yeni =
        (eski.isEmpty() ? QString() : eski + QLatin1Char('\n')) + satirlar.join(QLatin1Char('\n'));
    // Written straight to the model as a step of its own (merge false); the box follows through
    // alanlariGoster, and the cursor is put at the end, right after the bullet.
    m_model->AlanDegistir(Teklifler::TEKLIF_NOT, yeni, false);
    memoTEKLIF_NOT->setFocus();
    memoTEKLIF_NOT->moveCursor(QTextCursor::End);
}

void TformTeklif::kurBirimiSecildi() {
    const QString kod = comboTEKLIF_KUR_BIRIM->currentData().toString();
    // KursuzDovizler lists the currencies that would have no rate in the new quote currency; with
    // none, the change goes through without asking.
    const QStringList kursuz = m_model->belge().KursuzDovizler(kod);
    if (!kursuz.isEmpty()) {
        // Without a rate every price would become 0: only after the user's yes.
        QStringList adlar;
        // Each code is shown as "name (code)" when a named currency in use matches it, else as the
        // bare code.
        for (const QString& k : kursuz) {
            QString ad = k;
            for (const TDovizBilgisi& d : m_dovizler)
                if (d.kod == k && !d.ad.isEmpty())
                    ad = d.ad + QStringLiteral(" (") + k + QLatin1Char(')');
            adlar << ad;
        }
        const QString soru =
            QStringLiteral(
                "%1 için kur bilgisi yok; teklif kuru %2 yapılırsa bütün fiyatlar 0 "
                "olur.\nKuru \"Kurlar\" bölümüne yazabilir ya da \"Kurları Güncelle\" "
                "ile alabilirsiniz.\n\nTeklif kuru yine de %2 yapılsın mı?")
                .arg(adlar.join(QStringLiteral(", ")), kod);
        if (!Dogrula(this, soru)) {
            alanlariGoster();  // the list shows the quote's currency again
            return;
        }
    }
    m_model->KurBirimiDegistir(kod);
}

// The model fetches new rates and returns their date; an invalid date is shown as "(kur bilgisi
// yok)", a failure as an error with the label unchanged.
void TformTeklif::buYenileKurClick() {
    const TDegerSonucu<QDate> r = m_model->KurlariGuncelle();
    if (!r) {
        HataGoster(this, r.mesaj());
        return;
    }
    laKurTarihi->setText(r.deger().isValid() ? r.deger().toString(QStringLiteral("dd.MM.yyyy"))
                                             : QStringLiteral("(kur bilgisi yok)"));
    laKurTarihi->show();
}

void TformTeklif::buTLPaneliClick(bool ac) {
    if (ac) {
        // Placed both before and after it is shown.
        TLPaneliniYerlestir();
        paTLPaneli->show();
        TLPaneliniYerlestir();
    } else {
        paTLPaneli->hide();
    }
}

QList<int> TformTeklif::seciliSatirlar() const {
    QList<int> l;
    // Without a selection, the focused line alone is used; with neither, the list is empty and
    // callers do nothing.
    for (const QModelIndex& i : tvTeklifUrunler->seciliSatirlar()) l << i.row();
    if (l.isEmpty() && tvTeklifUrunler->odakSatir().isValid())
        l << tvTeklifUrunler->odakSatir().row();
    return l;
}

void TformTeklif::satiraGit(int satir) {
    // Rows outside the lines are ignored; after deleting the last remaining line, qMin(odak, -1)
    // gives -1 and nothing is focused.
    if (satir < 0 || satir >= m_model->satirSayisi()) return;
    const QModelIndex i = m_model->satirModeli()->index(satir, 0);
    tvTeklifUrunler->odakla(i);
    QTreeView* v = tvTeklifUrunler->gorunum();
    const int sutun = tvTeklifUrunler->sutun(S::sutunAdi(S::Miktar));
    // The current cell moves to the quantity column when that column is shown; the CurrentChanged
    // trigger then opens it for typing.
    if (sutun >= 0) v->setCurrentIndex(v->model()->index(v->currentIndex().row(), sutun));
}

void TformTeklif::buEkleClick() {
    // Only drafts take new lines; pending edits are written first, and AnahtarHazirla must succeed
    // before anything is picked.
    if (!m_taslak) return;
    bekleyenHucreyiYaz();
    if (const TSonuc s = m_model->AnahtarHazirla(); !s) {
        HataGoster(this, s.mesaj());
        return;
    }
    TformUrunSec f(this);
    f.setDovizler(m_dovizler);
    if (f.exec() != QDialog::Accepted) return;
    const TTeklifBelgesi& b = m_model->belge();
    QList<TTeklifSatiri> yeni;
    if (f.stokluSayfa()) {
        // Stock page: one line per selected product, all with the same quantity, in the order of
        // the selection. Other page: exactly one typed-in line.
        for (const TUrunBilgisi& u : f.seciliUrunler()) yeni << b.StokluUrunSatiri(u, f.miktar());
    } else {
        yeni << b.StoksuzUrunSatiri(f.stoksuzAd(), f.stoksuzBirim(), f.stoksuzKdv(),
                                    f.stoksuzFiyat(), f.stoksuzKur(), f.miktar());
    }
    // An empty product selection adds nothing.
    if (yeni.isEmpty()) return;
    m_model->SatirlariEkle(yeni);
    // The grid first: the quantity cell then opens with the focus, ready for typing.
    tvTeklifUrunler->gorunum()->setFocus();
    satiraGit(m_model->satirSayisi() - 1);
}

void TformTeklif::buSilClick() {
    if (!m_taslak || m_model->satirSayisi() == 0) return;
    bekleyenHucreyiYaz();
    const QList<int> l = seciliSatirlar();
    if (l.isEmpty()) return;
    // The question names the count, for example "3 adet kayıt silinecektir!".
    if (!Dogrula(this, QString::number(l.size()) +
                           QStringLiteral(" adet kayıt silinecektir!\nSilmek istediğinize emin "
                                          "misiniz?")))
        return;
    // The focused row is read before deleting, and focus returns to the same row number, or the
    // last line when that row is gone.
    const int odak = tvTeklifUrunler->odakSatir().row();
    m_model->SatirlariSil(l);
    satiraGit(qMin(odak, m_model->satirSayisi() - 1));
}

void TformTeklif::buYukariClick() {
    if (!m_taslak) return;
    bekleyenHucreyiYaz();
    const int i = tvTeklifUrunler->odakSatir().row();
    // Focus follows the line only when the model reports that it moved; at the top nothing moves.
    if (m_model->SatirYukari(i)) satiraGit(i - 1);
}

void TformTeklif::buAsagiClick() {
    if (!m_taslak) return;
    bekleyenHucreyiYaz();
    const int i = tvTeklifUrunler->odakSatir().row();
    if (m_model->SatirAsagi(i)) satiraGit(i + 1);
}

void TformTeklif::buTopluDegistirClick() {
    if (!m_taslak) return;
    bekleyenHucreyiYaz();
    const QList<int> l = seciliSatirlar();
    // Needs at least one selected or focused line; the dialog's ticked values apply to every
    // listed line.
    if (l.isEmpty()) return;
    TformTopluDegistir f(this);
    if (f.exec() != QDialog::Accepted) return;
    m_model->TopluDegistir(l, f.degisim());
}

void TformTeklif::HazirMetinSec(bool ust) {
    TformMetinler f(this);
    // Opens the saved texts in selection mode; the chosen RTF replaces the whole header or footer.
    f.SecimKipineAl();
    if (f.exec() != QDialog::Accepted) return;
    const QByteArray b = f.secilenMetin();
    if (ust)
        m_model->UstBilgiAta(b);
    else
        m_model->AltBilgiAta(b);
}

void TformTeklif::MetniEditordeDuzenle(bool ust) {
    // The typed text of this side is taken first, so the big editor opens on the current content
    // and the timer cannot write it over the editor's result later.
    m_metinZamanlayici->stop();
    metniAl(ust);
    TformMetin f(this);
    f.IcerikAta(m_model->teklif()
                    .deger(ust ? Teklifler::TEKLIF_USTBILGI : Teklifler::TEKLIF_ALTBILGI)
                    .toByteArray());
    if (f.exec() != QDialog::Accepted) return;
    if (ust)
        m_model->UstBilgiAta(f.Icerik());
    else
        m_model->AltBilgiAta(f.Icerik());
}

void TformTeklif::MetniSil(bool ust) {
    // The timer is stopped and the not-yet-taken flag cleared, so a pending take cannot write the
    // old text back after the delete, and alanlariGoster reloads the emptied field.
    m_metinZamanlayici->stop();
    (ust ? m_ustKirli : m_altKirli) = false;
    if (ust)
        m_model->UstBilgiAta({});
    else
        m_model->AltBilgiAta({});
    (ust ? buUstSil : buAltSil)->setEnabled(false);
}

// ------------------------------------------------------------------ save, print, close

bool TformTeklif::kaydet() {
    // Pending edits and required fields come first; kaydet returns whether the quote was saved,
    // and callers close, print or send only on true.
    bekleyenHucreyiYaz();
    if (!ZorunluAlanlariDenetle(this)) return false;
    const TKayitSonucu r = m_model->Kaydet();
    if (!r.basarili()) {
        // Nothing is lost: the window stays with every change, the user may copy
        // what they need, try again or close.
        if (r.tur() == TSonuc::Cakisma)
            UyariVer(this, r.mesaj() + QStringLiteral("\n\nDeğişiklikleriniz bu pencerede duruyor. "
                                                      "Teklifi yeniden okumak için F5'e basın."));
        else
            HataGoster(this, r.mesaj());
        return false;
    }
    // Both notes show the number as it is after saving, including one the save changed.
    if (r.numaraKullaniliyor)
        UyariVer(this, QStringLiteral("\"%1\" numarası başka bir teklifte de kullanılıyor.")
                           .arg(m_model->teklif().numara()));
    if (r.numaraDegisti)
        BilgiVer(this, QStringLiteral("Teklif numarası başka bir teklife verildiği için \"%1\" "
                                      "olarak değiştirildi.")
                           .arg(m_model->teklif().numara()));
    return true;
}

void TformTeklif::YenidenYukle() {
    const int k = m_model->teklif().anahtar();
    // Only a stored quote can be read again: a key above 0 and a document that is kayitli.
    if (k <= 0 || !m_model->belge().kayitli()) return;
    // Pending edits are written first, so typing not yet taken counts as a change when deciding
    // whether to ask.
    bekleyenHucreyiYaz();
    if (m_model->degisti() &&
        !Dogrula(this, QStringLiteral("Kaydedilmemiş değişiklikleriniz silinecek ve teklif "
                                      "veritabanından yeniden okunacak.\nDevam edilsin mi?")))
        return;
    if (const TSonuc s = TeklifAc(k); !s) HataGoster(this, s.mesaj());
}

void TformTeklif::buKaydetClick() {
    // accept ends in done(Accepted), which skips the unsaved-changes question.
    if (kaydet()) accept();
}

void TformTeklif::buYazdirClick() {
    bekleyenHucreyiYaz();
    // The printer receives only the key, so it sees the stored quote: unsaved changes are saved
    // first, and a failed save prints nothing.
    if (m_model->degisti()) {
        if (!kaydet()) return;
        m_yazdirildi = true;
    }
    if (!s_yazdirici) {
        BilgiVer(this, QStringLiteral("Teklif çıktısı bu sürümde henüz kullanılamıyor; teklif "
                                      "yazdırılmadı."));
        return;
    }
    const TYazdirmaSonucu y = s_yazdirici(this, m_model->teklif().anahtar(),
                                          m_model->teklif().numara() + QStringLiteral(".pdf"));
    // Only a print the printer reports as done is marked on the quote.
    if (y.yazdirildi) m_model->YazdirildiIsaretle();
}

void TformTeklif::buEpostaClick() {
    bekleyenHucreyiYaz();
    // Mail also needs a stored key, so a new quote is saved even without changes.
    if ((m_model->degisti() || m_model->belge().YeniMi()) && !kaydet()) return;
    const int k = m_model->teklif().anahtar();
    const TDegerSonucu<bool> r = TeklifiEpostaIleGonder(k, this);
    if (!r) return HataGoster(this, r.mesaj());
    // The send changed the stored row (status, history): this document follows it.
    if (*r) {
        if (const TSonuc s = TeklifAc(k); !s) HataGoster(this, s.mesaj());
        GecmisiGoster();
    }
}

QWidget* TformTeklif::gecmisSayfasi() {
    auto* sayfa = new QWidget(this);
    auto* d = new QVBoxLayout(sayfa);
    gridGecmis = GecmisTablosuOlustur(sayfa);
    d->addWidget(gridGecmis);
    return sayfa;
}

void TformTeklif::GecmisiGoster() {
    // Cleared first, so a new or unsaved quote shows an empty history rather than another quote's.
    gridGecmis->setRowCount(0);
    const int k = m_model->teklif().anahtar();
    if (k <= 0 || m_model->belge().YeniMi()) return;
    const auto g = m_depo->Gecmis(k);
    // A read failure is shown and leaves the table empty.
    if (!g) return HataGoster(this, g.mesaj());
    GecmisTablosunuDoldur(gridGecmis, *g);
}

void TformTeklif::done(int r) {
    // Every close except a successful save, Escape included, writes pending edits and asks when
    // something changed; declining returns before QDialog::done, so the window stays open.
    if (r != QDialog::Accepted) {
        bekleyenHucreyiYaz();
        if (m_model->degisti() &&
            !Dogrula(this, QStringLiteral(
                               "Değişiklikleri kaydetmeden kapatmak istediğinize emin misiniz?")))
            return;
    }
    QString hata;
    // The window place is saved only once the window has been shown; a failure to save it is
    // reported, but the window still closes.
    if (dm1 && m_gosterildi && !PencereYeriniYaz(this, dm1->ayarlar().kisisel(), kYer, &hata))
        UyariVer(this, hata);
    QDialog::done(r);
}
