/*
 * Shows the quotes list with each quote's earlier versions as a sub-level, a side panel of status
 * counts that filter the list when clicked, and a lower panel with the focused quote's lines. The
 * constructor builds widgets, models, columns, painters, the menu and the action wiring in a fixed
 * order, then reads the saved settings. A refresh remembers where the user stands (YeriHatirla),
 * reads the list in the background, then the versions, and TeklifListesiYerlestir puts the place
 * back and updates the actions, the lines and the counts. Which actions are enabled follows the
 * focused row through TeklifEylemleriniAyarla. Quotes open modally in TformTeklif, and a save or a
 * print re-reads the list.
 */
#include "quotes/ui/teklifsayfasi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/ayaranahtari.h"
#include "core/dm1.h"
#include "mail/ui/formeposta.h"
#include "masterdata/anaveri.h"
#include "quotes/teklifgorevi.h"
#include "quotes/teklifliste.h"
#include "quotes/teklifmodeli.h"
#include "quotes/teklifsecenekleri.h"
#include "quotes/teklifsutunlari.h"
#include "quotes/ui/formteklif.h"
#include "quotes/ui/gecmisgoster.h"
#include "quotes/ui/satirgridi.h"
#include "report/ui/teklifonizle.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

namespace {
using M = TTeklifListeModeli;

// The settings section that every key below is stored under.
const QString kOZELLIKLER = QStringLiteral("OZELLIKLER");
// The per-user settings of the page (the names are those of the main window's
// widgets that held them first).
const TAyarAnahtari<bool> kPanelGorunur(kOZELLIKLER,
                                        QStringLiteral("sizepanelTeklifUrunler.Visible"), true);
const TAyarAnahtari<int> kPanelYuksekligi(kOZELLIKLER,
                                          QStringLiteral("sizepanelTeklifUrunler.Height"), 165);
const TAyarAnahtari<bool> kAltSeviyeGorunur(kOZELLIKLER,
                                            QStringLiteral("gridTekliflerLevel2.Visible"), true);
// Stores the combo index, not a year: YilListesi is rebuilt from the current date, so index 1
// always means the current year.
const TAyarAnahtari<int> kSeciliYil(kOZELLIKLER,
                                    QStringLiteral("comboTekliflerFiltreleYillar.ItemIndex"), 0);
const TAyarAnahtari<bool> kBenimTekliflerim(kOZELLIKLER,
                                            QStringLiteral("checkBenimTekliflerim.Checked"), false);

// What a count shows while the database cannot be read: not a zero.
const QString kSayiYok = QStringLiteral("–");

// Backgrounds used by the cell painter: red for an expired pending quote or a rejected one, green
// for a pending one still in time or an accepted one.
const QColor kAcikKirmizi(0xFF, 0xCC, 0xCC);
const QColor kAcikYesil(0xE8, 0xF7, 0xE8);

// The picture of a status by its picture number in TEKLIF_DURUMLAR.
QIcon durumResmi(QStyle* st, int gorsel) {
    // Picture numbers 0 to 3 have their own icons; every other number, including the 9 that
    // DurumlariOku gives to "Revize", gets the back icon.
    switch (gorsel) {
        case 0:
            return st->standardIcon(QStyle::SP_FileIcon);
        case 1:
            return st->standardIcon(QStyle::SP_BrowserReload);
        case 2:
            return st->standardIcon(QStyle::SP_DialogApplyButton);
        case 3:
            return st->standardIcon(QStyle::SP_DialogCancelButton);
        default:
            return st->standardIcon(QStyle::SP_FileDialogBack);
    }
}

// The status rows of the panel, in their order: caption, picture, filter, name of
// the count.
struct TDurumSatirTanimi {
    const char* baslik;
    QStyle::StandardPixmap resim;
    // The value sent through durumSecildi to DurumFiltresiUygula: a status value, -1 for pending
    // quotes past their term, -2 to clear the filter.
    int durum;
    const char* rakamAdi;
};
// The order must match the array in SayilariGoster (draft, pending, expired, accepted, rejected,
// total), which fills the count labels by position.
const TDurumSatirTanimi kDurumSatirlari[] = {
    {"Taslak", QStyle::SP_FileIcon, 0, "rakamTaslak"},
    {"Beklemede", QStyle::SP_BrowserReload, 10, "rakamBeklemede"},
    {"Süresi Geçenler", QStyle::SP_MessageBoxWarning, -1, "rakamSuresiGecenler"},
    {"Kabul", QStyle::SP_DialogApplyButton, 20, "rakamKabul"},
    {"Red", QStyle::SP_DialogCancelButton, 30, "rakamRed"},
    {"Toplam", QStyle::SP_FileDialogListView, -2, "rakamToplam"}};
}  // namespace

// ---------------------------------------------------------------------------

TDurumSatiri::TDurumSatiri(const QString& metin, const QIcon& ikon, QWidget* parent)
    : QWidget(parent) {
    // Icon at 16x16, the caption taking the spare width, and the count right-aligned in bold 10
    // pt.
    auto* resim = new QLabel(this);
    resim->setPixmap(ikon.pixmap(16, 16));
    baslik = new QLabel(metin, this);
    rakam = new QLabel(QStringLiteral("0"), this);
    rakam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = rakam->font();
    f.setPointSize(10);
    f.setBold(true);
    rakam->setFont(f);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 2);
    l->addWidget(resim);
    l->addWidget(baslik, 1);
    l->addWidget(rakam);
}

// Underline and a pointing hand show that the row can be clicked; leaveEvent undoes both.
void TDurumSatiri::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    QFont f = baslik->font();
    f.setUnderline(true);
    baslik->setFont(f);
    setCursor(Qt::PointingHandCursor);
}

void TDurumSatiri::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    QFont f = baslik->font();
    f.setUnderline(false);
    baslik->setFont(f);
    unsetCursor();
}

void TDurumSatiri::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    // Emits only when the cursor is still over the row at release, so pressing and then dragging
    // off the row does not click it.
    if (rect().contains(mapFromGlobal(QCursor::pos()))) emit tiklandi();
}

// ============================================================ construction

TTeklifSayfasi::TTeklifSayfasi(QWidget* parent) : TSayfa(parent) {
    // Order matters: the actions must exist before the panel and menu use them, the menu and its
    // m_ekAyirici before BaglamEylemiEkle, and the grid's proxy before odagaBagla connects to it.
    setObjectName(QStringLiteral("teklifSayfasi"));
    eylemleriOlustur();
    govdeyiKur();
    panelKur();
    listeleriKur();
    satirPaneliniKur();
    sutunlariKur();
    boyayicilariKur();
    menuyuKur();
    eylemleriBagla();
    // Mail and history through the page's own extension point.
    auto* eposta = new QAction(QStringLiteral("E-posta ile Gönder"), this);
    connect(eposta, &QAction::triggered, this, [this] {
        // A failure is shown; a true value means the mail changed the quote, so the list is
        // re-read.
        const TDegerSonucu<bool> r = TeklifiEpostaIleGonder(OdakTeklif(), this);
        if (!r) HataGoster(this, r.mesaj());
        if (r && *r) actionTekliflerYenileExecute();
    });
    // Goes in before m_ekAyirici, that is, after the status submenu and before the print entry.
    BaglamEylemiEkle(eposta);
    auto* gecmis = new QAction(QStringLiteral("Geçmişi Göster"), this);
    connect(gecmis, &QAction::triggered, this, [this] {
        if (const TSonuc s = GecmisPenceresiniGoster(OdakTeklif(), this); !s)
            HataGoster(this, s.mesaj());
    });
    BaglamEylemiEkle(gecmis);
    odagaBagla();
    gridleriAyarla();
    // Without dm1 the page stays empty: no years and no settings, and Goster and showEvent return
    // early too.
    if (dm1) {
        m_yillar->addItems(YilListesi(QDate::currentDate()));
        // Index 0 is "all years", which AyarlariOku may then replace with the saved index.
        m_yillar->setCurrentIndex(0);
        AyarlariOku();
    }
}

TTeklifSayfasi::~TTeklifSayfasi() = default;

QString TTeklifSayfasi::baslik() const {
    return QStringLiteral("Teklifler");
}

QIcon TTeklifSayfasi::ikon() const {
    return style()->standardIcon(QStyle::SP_FileDialogDetailedView);
}

void TTeklifSayfasi::eylemleriOlustur() {
    actionTekliflerEkle = new QAction(style()->standardIcon(QStyle::SP_FileIcon),
                                      QStringLiteral("&Yeni Teklif Oluştur..."), this);
    actionTekliflerYenile = new QAction(QStringLiteral("&Yenile"), this);
    actionTekliflerYenile->setShortcut(QKeySequence(Qt::Key_F5));
    actionTekliflerDegistir = new QAction(QStringLiteral("Seçili Kayıdı &Göster..."), this);
    actionTekliflerSil = new QAction(QStringLiteral("Seçili Kayıdı &Sil..."), this);
    actionTekliflerSil->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actionTekliflerRevize = new QAction(QStringLiteral("Seçili Teklifi &Revize Et..."), this);
    actionTekliflerKopyala = new QAction(QStringLiteral("Teklifi &Kopyala..."), this);
    actionTekliflerGorev = new QAction(QStringLiteral("Teklifi Outlook'a Görev Olarak Ekle"), this);
    actionBeklemedenRede = new QAction(QStringLiteral("Beklemede -> Red"), this);
    actionTekliflerYazdir = new QAction(QStringLiteral("&Yazdır"), this);
    actionTekliflerYazdir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actionAyrintiGoster = new QAction(QStringLiteral("Teklif Ayrıntısını Aşağıda Göster"), this);
    actionAyrintiGoster->setCheckable(true);
    actionRevizeGoster = new QAction(QStringLiteral("Revize Edilmiş Teklifleri Göster"), this);
    actionRevizeGoster->setCheckable(true);
    // These are enabled only while a quote is focused; Revize and Yazdır follow their own rules in
    // TeklifEylemleriniAyarla.
    m_satirEylemleri = {actionTekliflerDegistir, actionTekliflerSil, actionTekliflerKopyala,
                        actionTekliflerGorev};
    // The default task adder; setGorevEkleyici can replace it.
    m_gorevEkleyici = std::make_unique<TIcsGorevEkleyici>();
    // Shortcuts work on the page's grid while the menu is closed, and only while the
    // page is in view.
    for (QAction* a : {actionTekliflerSil, actionTekliflerYazdir, actionTekliflerYenile})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Added to the page itself so the widget-with-children shortcuts fire from its grids.
    addActions({actionTekliflerSil, actionTekliflerYazdir, actionTekliflerYenile});
}

// The quotes grid above, the lines panel below.
void TTeklifSayfasi::govdeyiKur() {
    m_grid = new TGrid(this);
    m_grid->setObjectName(QStringLiteral("gridTeklifler"));
    m_grid->setBaslik(QStringLiteral("Teklifler"));
    m_satirGridi = new TGrid(this);
    m_satirGridi->setObjectName(QStringLiteral("tvTeklifUrunler"));
    m_satirPaneli = new QFrame(this);
    m_satirPaneli->setObjectName(QStringLiteral("sizepanelTeklifUrunler"));
    (new QVBoxLayout(m_satirPaneli))->addWidget(m_satirGridi);
    m_satirPaneli->layout()->setContentsMargins(0, 0, 0, 0);
    m_ayirici = new QSplitter(Qt::Vertical, this);
    m_ayirici->setHandleWidth(3);
    m_ayirici->setOpaqueResize(true);
    // Neither pane can be dragged down to nothing, and the extra height goes to the quotes grid;
    // 165 matches kPanelYuksekligi's default.
    m_ayirici->setChildrenCollapsible(false);
    m_ayirici->addWidget(m_grid);
    m_ayirici->addWidget(m_satirPaneli);
    m_ayirici->setStretchFactor(0, 1);
    m_ayirici->setSizes({300, 165});
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_ayirici);
}

void TTeklifSayfasi::panelKur() {
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("teklifPaneli"));
    m_panel->hide();  // until the shell places it
    auto* l = new QVBoxLayout(m_panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    m_yillar = new QComboBox(m_panel);
    m_yillar->setObjectName(QStringLiteral("comboTekliflerFiltreleYillar"));
    m_benim = new QCheckBox(QStringLiteral("Sadece benim tekliflerim"), m_panel);
    m_benim->setObjectName(QStringLiteral("checkBenimTekliflerim"));
    l->addWidget(m_yillar);
    l->addWidget(m_benim);
    l->addSpacing(15);
    // One TDurumSatiri per kDurumSatirlari entry, with its count label appended to m_rakamlar in
    // the same order.
    for (const TDurumSatirTanimi& t : kDurumSatirlari) {
        auto* s =
            new TDurumSatiri(QString::fromUtf8(t.baslik), style()->standardIcon(t.resim), m_panel);
        const int durum = t.durum;
        // durum is captured by value so each row sends its own filter.
        connect(s, &TDurumSatiri::tiklandi, this, [this, durum] { emit durumSecildi(durum); });
        s->rakam->setObjectName(QString::fromLatin1(t.rakamAdi));
        l->addWidget(s);
        m_rakamlar << s->rakam;
        if (durum == -1) {  // a part of "Beklemede": indented, its count not bold
            s->layout()->setContentsMargins(14, 2, 14, 2);
            QFont f = s->rakam->font();
            f.setBold(false);
            s->rakam->setFont(f);
        } else if (durum == -2) {
            QFont f = s->baslik->font();
            f.setBold(true);
            s->baslik->setFont(f);
        }
    }
    // activated and clicked fire only on the user's action, not on setCurrentIndex or setChecked,
    // so AyarlariOku does not re-read the list.
    connect(m_yillar, &QComboBox::activated, this, [this] { emit teklifSuzgeciDegisti(); });
    connect(m_benim, &QCheckBox::clicked, this, [this] { emit teklifSuzgeciDegisti(); });
    connect(this, &TTeklifSayfasi::teklifSuzgeciDegisti, this,
            &TTeklifSayfasi::TeklifSuzgeciniUygula);
    // A status click filters the rows already in the grid; a year or "mine" change re-reads from
    // the database.
    connect(this, &TTeklifSayfasi::durumSecildi, this, &TTeklifSayfasi::DurumFiltresiUygula);
}

void TTeklifSayfasi::listeleriKur() {
    m_liste = new TTeklifListeModeli(this);
    // The second model holds only versions and feeds the sub-level; the quotes grid itself shows
    // m_liste.
    m_revizeler = new TTeklifListeModeli(this);
    m_revizeler->setObjectName(QStringLiteral("tvRevizeler"));
    m_revizeler->setRevizeler(true);
    m_grid->setModel(m_liste);
    // Under each quote the earlier versions of its chain (REVIZE_ASLI); a quote
    // never revised has 0 there and no version carries 0.
    m_grid->setAltSeviye(m_revizeler, M::SutunAdi(M::REVIZE_ASLI), M::SutunAdi(M::REVIZE_ASLI));
    m_grid->setAltSeviyeStili(styleZeminRevize);
    // Each model's reading-finished signal has its own handler, and the two together decide when
    // the place is put back.
    connect(m_liste, &TTeklifListeModeli::okumaBitti, this, &TTeklifSayfasi::TeklifListesiOkundu);
    connect(m_revizeler, &TTeklifListeModeli::okumaBitti, this, &TTeklifSayfasi::RevizelerOkundu);
}

// The focused quote's lines, shown as the editor shows them.
void TTeklifSayfasi::satirPaneliniKur() {
    // A read-only document model whose line model feeds the panel's grid, set up as the editor's
    // grid is.
    m_satirlar = new TTeklifModeli(nullptr, this);
    m_satirlar->setDuzenlenebilir(false);
    SatirGridiniKur(m_satirGridi, m_satirlar->satirModeli());
    m_satirZamanlayici = new QTimer(this);
    m_satirZamanlayici->setSingleShot(true);
    // The timer restarts on each focus change and fires once control returns to the event loop, so
    // several changes in one pass read the lines once.
    m_satirZamanlayici->setInterval(0);  // one reading for a burst of focus changes
    connect(m_satirZamanlayici, &QTimer::timeout, this, &TTeklifSayfasi::TeklifSatirlariniGoster);
    connect(m_grid, &TGrid::odakDegisti, m_satirZamanlayici, qOverload<>(&QTimer::start));
    // Double-clicking a line opens the focused quote as "Göster" does; -1 means no column was
    // clicked.
    connect(m_satirGridi, &TGrid::satirCiftTiklandi, this,
            [this] { actionTekliflerDegistirExecute(-1); });
}

void TTeklifSayfasi::sutunlariKur() {
    TGrid* g = m_grid;
    // Hidden columns carry no caption: the quotes grid offers no column chooser.
    for (int i = 0; i < M::SutunSayisi; ++i) g->setSutunBasligi(M::SutunAdi(i), QString());
    // Caption, then proportion and minimum as the list was laid out; the minimums
    // keep a date, an amount and a status name whole in the program's font, and a
    // key on an indented revision row.
    struct TSutun {
        int sutun;
        const char* baslik;
        int oran, enAz;
    };
    const TSutun sutunlar[] = {{M::PK_TEKLIFLER, "Nu.", 40, 80},
                               {M::TEKLIF_NU, "Teklif Nu.", 100, 30},
                               {M::TEKLIF_TARIH, "Tarih", 65, 80},
                               {M::TEKLIF_MIAT, "Miat", 65, 80},
                               {M::MUSTERI_AD, "Müşteri", 500, 0},
                               {M::TEKLIF_KONU, "Konu", 500, 0},
                               {M::TEKLIF_GENEL_TOPLAM, "Toplam", 120, 100},
                               {M::TEKLIF_KUR_BIRIM, "Kur", 34, 40},
                               {M::PK_TEKLIF_DURUMLAR, "Durumu", 80, 100},
                               {M::TEKLIF_HAZIRLAYAN, "Hazırlayan", 120, 90},
                               {M::NOT_VAR, "Not", 25, 40}};
    QStringList gorunen;
    for (const TSutun& s : sutunlar) {
        g->setSutunBasligi(M::SutunAdi(s.sutun), QString::fromUtf8(s.baslik));
        gorunen << M::SutunAdi(s.sutun);
    }
    // The visible columns in the order of the array above.
    g->setGorunenSutunlar(gorunen);
    for (const TSutun& s : sutunlar) g->setSutunGenisligi(M::SutunAdi(s.sutun), s.oran, s.enAz);
    g->setSutunBicimi(M::SutunAdi(M::TEKLIF_TARIH), QStringLiteral("dd.MM.yyyy"));
    g->setSutunBicimi(M::SutunAdi(M::TEKLIF_MIAT), QStringLiteral("dd.MM.yyyy"));
    // Thousands separators and two decimals, the same format SatirGridiParaBirimi extends with the
    // currency code.
    g->setSutunBicimi(M::SutunAdi(M::TEKLIF_GENEL_TOPLAM), QStringLiteral(",0.00"));
    g->setSutunHizalama(M::SutunAdi(M::PK_TEKLIF_DURUMLAR), Qt::AlignLeft | Qt::AlignVCenter);
    // The list marks the quotes that have a note; the note itself is the mark's hint.
    g->setSutunDegerListesi(M::SutunAdi(M::NOT_VAR),
                            {{1, QStringLiteral("…"), QIcon()}, {0, QString(), QIcon()}});
    // The one-character mark is centred in its narrow column.
    g->setSutunHizalama(M::SutunAdi(M::NOT_VAR), Qt::AlignCenter);
}

void TTeklifSayfasi::boyayicilariKur() {
    // A note is read for its row alone when the mouse rests on the mark.
    m_grid->setIpucuSaglayici([this](const QModelIndex& k) {
        // Only the note column of either list model gets a hint; every other cell gets an empty
        // string. NotOku asks the database on each hover, and on failure the error text becomes
        // the hint.
        auto* m = qobject_cast<const TTeklifListeModeli*>(k.model());
        if (k.column() != M::NOT_VAR || (m != m_liste && m != m_revizeler)) return QString();
        const TDegerSonucu<QString> r = m->NotOku(k.row());
        return r ? *r : r.mesaj();
    });
    m_grid->setHucreBoyayici([this](const QModelIndex& k, THucreGorunumu& h) {
        // Only top-level rows are painted; version rows keep the sub-level style. Pending (10)
        // colours only the term cell: a term before today gives red, while a term from today on,
        // or an unreadable date, gives green. Accepted (20) colours the whole row green and
        // rejected (30) the whole row red; a draft gets no colour.
        if (!k.isValid() || k.model() != m_liste) return;
        const int durum = m_liste->deger(k.row(), M::PK_TEKLIF_DURUMLAR).toInt();
        const bool miat = k.column() == M::TEKLIF_MIAT;
        if (durum == 10 && miat) {
            const QDate d = m_liste->deger(k.row(), M::TEKLIF_MIAT).toDate();
            h.zemin = d.isValid() && d < QDate::currentDate() ? kAcikKirmizi : kAcikYesil;
        } else if (durum == 20) {
            h.zemin = kAcikYesil;
        } else if (durum == 30) {
            h.zemin = kAcikKirmizi;
        }
    });
}

// The context menu, which "&Eylemler" lends, in its order.
void TTeklifSayfasi::menuyuKur() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("popupTeklifler"));
    auto* durumMenusu = new QMenu(QStringLiteral("Durumu Değiştir"), m_menu);
    durumMenusu->setObjectName(QStringLiteral("popupTekliflerDurum"));
    durumMenusu->addAction(actionBeklemedenRede);
    m_menu->addActions({actionTekliflerEkle, actionTekliflerDegistir, actionTekliflerSil,
                        actionTekliflerRevize, actionTekliflerKopyala, actionTekliflerGorev,
                        durumMenusu->menuAction()});
    // The anchor for BaglamEylemiEkle: extension entries are inserted just before this separator.
    m_ekAyirici = m_menu->addSeparator();
    m_menu->addAction(actionTekliflerYazdir);
    aktarMenusuKur();
    m_menu->addSeparator();
    m_menu->addAction(actionAyrintiGoster);
    m_menu->addAction(actionRevizeGoster);
    m_menu->addSeparator();
    m_menu->addAction(actionTekliflerYenile);
    // The grid decides when and where the menu opens and passes the point.
    connect(m_grid, &TGrid::baglamMenusuIstendi, m_menu,
            [this](const QPoint& p) { m_menu->popup(p); });
}

// Each entry passes its type word and the quotes grid to GridDisariAktar; tur is captured by value
// for each entry.
void TTeklifSayfasi::aktarMenusuKur() {
    QMenu* aktar = m_menu->addMenu(QStringLiteral("&Aktar"));
    aktar->setObjectName(QStringLiteral("popupTekliflerAktar"));
    const QList<QPair<QString, QString>> turler = {
        {QStringLiteral("&Excel Dosyasına Aktar..."), QStringLiteral("EXCEL")},
        {QStringLiteral("&HTML Dosyasına Aktar..."), QStringLiteral("HTML")},
        {QStringLiteral("&Metin Dosyasına Aktar..."), QStringLiteral("TEXT")},
        {QStringLiteral("&XML Dosyasına Aktar..."), QStringLiteral("XML")}};
    for (const auto& t : turler) {
        const QString tur = t.second;
        connect(aktar->addAction(t.first), &QAction::triggered, this,
                [this, tur] { GridDisariAktar(tur, m_grid); });
    }
}

// With satirGerekir the entry joins m_satirEylemleri and follows the focus from then on; its state
// is set at once from the current focus rather than waiting for the next TeklifEylemleriniAyarla.
void TTeklifSayfasi::BaglamEylemiEkle(QAction* a, bool satirGerekir) {
    m_menu->insertAction(m_ekAyirici, a);
    if (!satirGerekir) return;
    m_satirEylemleri << a;
    a->setEnabled(OdakTeklif() > 0);
}

void TTeklifSayfasi::eylemleriBagla() {
    connect(actionTekliflerEkle, &QAction::triggered, this, &TTeklifSayfasi::YeniTeklif);
    connect(actionTekliflerYenile, &QAction::triggered, this,
            &TTeklifSayfasi::actionTekliflerYenileExecute);
    connect(actionTekliflerDegistir, &QAction::triggered, this,
            [this] { actionTekliflerDegistirExecute(-1); });
    connect(actionTekliflerSil, &QAction::triggered, this,
            &TTeklifSayfasi::actionTekliflerSilExecute);
    connect(actionTekliflerKopyala, &QAction::triggered, this,
            &TTeklifSayfasi::actionTekliflerKopyalaExecute);
    connect(actionTekliflerRevize, &QAction::triggered, this,
            &TTeklifSayfasi::menuTeklifRevizeEtClick);
    connect(actionBeklemedenRede, &QAction::triggered, this,
            &TTeklifSayfasi::menuBeklemedenRedeClick);
    connect(actionTekliflerYazdir, &QAction::triggered, this,
            &TTeklifSayfasi::actionTekliflerYazdirExecute);
    connect(actionTekliflerGorev, &QAction::triggered, this,
            &TTeklifSayfasi::actionTekliflerGorevExecute);
    // TeklifSatirlariniGoster does nothing while the panel is hidden, so showing it reads the
    // lines straight away.
    connect(actionAyrintiGoster, &QAction::toggled, this, [this](bool g) {
        m_satirPaneli->setVisible(g);
        if (g) TeklifSatirlariniGoster();
    });
    // Turning versions on loads them in the foreground and reports a failure through vtDurumu;
    // turning them off only hides the level.
    connect(actionRevizeGoster, &QAction::toggled, this, [this](bool g) {
        m_grid->setAltSeviyeGorunur(g);
        if (!g) return;
        if (const TSonuc s = m_revizeler->Yukle({}); !s) emit vtDurumu(s);
    });
    connect(m_grid, &TGrid::enterBasildi, this, [this] { actionTekliflerDegistirExecute(-1); });
    // A version row opens read-only through RevizeyiGoster with its key from m_revizeler. A quote
    // row opens in the editor with the clicked column, so a click on the note column opens the
    // note page.
    connect(m_grid, &TGrid::satirCiftTiklandi, this, [this](const QModelIndex& k, int sutun) {
        if (!k.isValid()) return;
        if (m_grid->altSatirMi(k))
            RevizeyiGoster(m_revizeler->anahtar(k.row()));
        else
            actionTekliflerDegistirExecute(sutun);
    });
}

// The entries follow the focused row at all times: a shortcut or a button obeys
// the same rules as the menu. The menu asks the database again as it opens.
void TTeklifSayfasi::odagaBagla() {
    // Opening the menu passes taze, so TeklifSatirliMi asks the database again instead of using
    // its remembered answer.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { TeklifEylemleriniAyarla(true); });
    connect(m_grid, &TGrid::odakDegisti, this, [this] { TeklifEylemleriniAyarla(); });
    // New rows leave no focus without a word; a changed row may change its rules.
    auto ayarla = [this] { TeklifEylemleriniAyarla(); };
    // Signals of the grid's proxy, so sorting and filtering also reset the entries.
    QAbstractItemModel* p = m_grid->proxy();
    connect(p, &QAbstractItemModel::modelReset, this, ayarla);
    connect(p, &QAbstractItemModel::layoutChanged, this, ayarla);
    connect(p, &QAbstractItemModel::rowsInserted, this, ayarla);
    connect(p, &QAbstractItemModel::rowsRemoved, this, ayarla);
    connect(p, &QAbstractItemModel::dataChanged, this, ayarla);
    // Sets the state before any row exists: nothing focused, so the row actions are off.
    TeklifEylemleriniAyarla();
}

void TTeklifSayfasi::gridleriAyarla() {
    for (TGrid* g : {m_grid, m_satirGridi}) GridAyarla(g);
    // Several rows can be selected, which menuBeklemedenRedeClick works on; the list opens with
    // the highest key first.
    m_grid->setCokluSecim(true);
    m_grid->sirala(M::SutunAdi(M::PK_TEKLIFLER), Qt::DescendingOrder);
    // The lines panel looks as the editor's lines grid: no filter row, no header lists.
    m_satirGridi->setBaslikFiltreleri(false);
    m_satirGridi->setFiltreSatiri(false);
    m_satirGridi->setSiralama(false);
}

// The first showing: a saved filter of the list comes back switched on.
void TTeklifSayfasi::showEvent(QShowEvent* e) {
    // Runs its work once, on the first showing with dm1; then it focuses the first rows and fits
    // the number column to its contents.
    TSayfa::showEvent(e);
    if (m_gosterildi || !dm1) return;
    m_gosterildi = true;
    if (m_grid->filtreyiYukle(FiltreDosyasi())) m_grid->setFiltreEtkin(true);
    m_grid->ilkSatiraGit();
    m_satirGridi->ilkSatiraGit();
    m_grid->sutunuIcerigeSigdir(M::SutunAdi(M::TEKLIF_NU));
}

// Passes the label on to the quotes grid, which keeps it up to date.
void TTeklifSayfasi::SayacBagla(QLabel* sayac) {
    m_grid->sayacBagla(sayac);
}

// ============================================================ settings

QString TTeklifSayfasi::FiltreDosyasi() const {
    // The personal settings path with its last suffix swapped: "ayar.ini" gives
    // "ayar_Teklifler.flt", "a.b.ini" gives "a.b_Teklifler.flt", and a path with no suffix just
    // gets "_Teklifler.flt" appended.
    QString yol = dm1->ayarlar().kisisel().yol();
    const QFileInfo fi(yol);
    if (!fi.suffix().isEmpty()) yol.chop(fi.suffix().size() + 1);
    return yol + QStringLiteral("_Teklifler.flt");
}

// Six entries: "all years", then the year Y of bugun and the four before it, Y-1 down to Y-4.
QStringList TTeklifSayfasi::YilListesi(const QDate& bugun) {
    QStringList l{QStringLiteral("Tüm yılları göster")};
    for (int i = 0; i < 5; ++i) l << QStringLiteral("%1 yılını göster").arg(bugun.year() - i);
    return l;
}

// Index 0 or -1 (empty combo) gives 0, meaning every year; otherwise the year is the first word of
// the entry, as YilListesi writes it.
int TTeklifSayfasi::SeciliYil() const {
    const int i = m_yillar->currentIndex();
    if (i <= 0) return 0;
    return m_yillar->currentText().section(QLatin1Char(' '), 0, 0).toInt();
}

// The blockers keep the toggled handlers from running, so no lines or versions are read before the
// list; the panel and level are set directly instead.
void TTeklifSayfasi::AyarlariOku() {
    const TAyarDosyasi& a = dm1->ayarlar().kisisel();
    const bool panel = kPanelGorunur.oku(a), revizeler = kAltSeviyeGorunur.oku(a);
    {
        const QSignalBlocker b1(actionAyrintiGoster), b2(actionRevizeGoster);
        actionAyrintiGoster->setChecked(panel);
        actionRevizeGoster->setChecked(revizeler);
    }
    m_satirPaneli->setVisible(panel);
    // With sizes {300, 165} and a saved 200, the total is max(465, 300) = 465, giving {265, 200}.
    // The qMax keeps at least 100 for the quotes grid when the splitter is not laid out yet. A
    // height of 0 or less keeps the current sizes.
    const int yukseklik = kPanelYuksekligi.oku(a);
    if (yukseklik > 0) {
        const QList<int> b = m_ayirici->sizes();
        const int toplam = qMax(b.value(0) + b.value(1), yukseklik + 100);
        m_ayirici->setSizes({toplam - yukseklik, yukseklik});
    }
    m_grid->setAltSeviyeGorunur(revizeler);
    const int yil = kSeciliYil.oku(a);
    // An index out of range, for example from a combo with fewer entries, leaves the current index
    // as it is.
    if (yil >= 0 && yil < m_yillar->count()) m_yillar->setCurrentIndex(yil);
    m_benim->setChecked(kBenimTekliflerim.oku(a));
}

void TTeklifSayfasi::AyarlariYaz() {
    TAyarDosyasi& a = dm1->ayarlar().kisisel();
    // The panel's own height when it is shown or the window is already closed; otherwise the
    // splitter's second size.
    const int yukseklik = m_satirPaneli->isVisible() || !window()->isVisible()
                              ? m_satirPaneli->height()
                              : m_ayirici->sizes().value(1);
    QString hata;
    // isHidden rather than isVisible, since a closed window makes every child invisible. The &&
    // chain stops at the first failed write, whose message is left in hata, and the rest is not
    // written.
    const bool ok = kPanelGorunur.yaz(a, !m_satirPaneli->isHidden(), &hata) &&
                    kPanelYuksekligi.yaz(a, yukseklik, &hata) &&
                    kAltSeviyeGorunur.yaz(a, m_grid->altSeviyeGorunur(), &hata) &&
                    kSeciliYil.yaz(a, m_yillar->currentIndex(), &hata) &&
                    kBenimTekliflerim.yaz(a, m_benim->isChecked(), &hata);
    if (!ok) HataGoster(window(), hata);
    // A filter never loaded (the page never shown) is not written over the saved one.
    if (m_gosterildi) m_grid->filtreyiKaydet(FiltreDosyasi());
}

// ============================================================ reading the list

void TTeklifSayfasi::Goster() {
    // Only the first call reads; after that the refresh action and the filters read the list.
    if (m_okundu || !dm1) return;
    m_okundu = true;
    TeklifSuzgeciniUygula();
}

// Goes through the action, so a disabled refresh does nothing.
void TTeklifSayfasi::Yenile() {
    actionTekliflerYenile->trigger();
}

// Returns true only when a refresh was started. m_tazeleMesgul stops a tick arriving during the
// refresh from starting another, and Temizle clears it on every way out.
bool TTeklifSayfasi::ZamanlayiciTiki() {
    if (m_tazeleMesgul) return false;
    // Never re-read the list under an open quote editor: it may hold the list's row.
    if (window()->findChild<QWidget*>(QStringLiteral("formTeklif"))) return false;
    // With refresh disabled only the counts are brought up to date.
    if (!actionTekliflerYenile->isEnabled()) {
        TeklifSayilariniGoster();
        return false;
    }
    m_tazeleMesgul = true;
    struct Temizle {
        bool& b;
        ~Temizle() { b = false; }
    } temizle{m_tazeleMesgul};
    actionTekliflerYenile->trigger();
    return true;
}

TTeklifListeKosulu TTeklifSayfasi::TeklifListeKosulu() const {
    TTeklifListeKosulu k;
    k.yil = SeciliYil();
    k.sadeceBenim = m_benim->isChecked();
    k.kullanici = dm1->oturum().kullanici();
    return k;
}

// The status column's value list comes from the database, so a status added there shows with its
// name and picture.
TSonuc TTeklifSayfasi::DurumlariOku() {
    const auto durumlar = m_liste->DurumlariOku();
    if (!durumlar) return durumlar.sonuc();
    QList<TDegerOgesi> liste;
    for (const TTeklifDurumu& d : *durumlar)
        liste.append({d.deger, d.ad, durumResmi(style(), d.gorsel)});
    // Shown only on the revision level: a version a later one replaced.
    liste.append({90, QStringLiteral("Revize"), durumResmi(style(), 9)});
    m_grid->setSutunDegerListesi(M::SutunAdi(M::PK_TEKLIF_DURUMLAR), liste);
    return TSonuc::basari();
}

// Reads in the foreground and stops at the first failure, which shows dashes in the counts. Unlike
// a refresh, it does not put the user's place back.
void TTeklifSayfasi::TeklifSuzgeciniUygula() {
    m_okundu = true;
    TSonuc s = dm1->vt().BaglantiyiSagla();
    // The status names come with the list: the value list follows the table.
    if (s) s = DurumlariOku();
    if (s) s = m_liste->Yukle(TeklifListeKosulu());
    if (s && m_grid->altSeviyeGorunur()) s = m_revizeler->Yukle({});
    if (!s) return SayilariGoster(s);
    TeklifSayilariniGoster();
    TeklifEylemleriniAyarla(true);
    TeklifSatirlariniGoster();
}

void TTeklifSayfasi::TeklifKaydedildi(int anahtar) {
    // The refresh comes first: its YeriHatirla clears yeniTeklif when no reading is under way, so
    // the key is set afterwards. A key of 0 or less becomes -1, which still takes YerineOdakla's
    // new-quote branch and, not being found, focuses the first row.
    actionTekliflerYenileExecute();
    m_yenilemeYeri.yeniTeklif = anahtar > 0 ? anahtar : -1;
}

// Fills m_yenilemeYeri before a refresh; YerineOdakla reads it when both readings are done.
void TTeklifSayfasi::YeriHatirla() {
    TYenilemeYeri& y = m_yenilemeYeri;
    // A stored quote still waiting for its row keeps its claim through a refresh
    // in between.
    if (!TeklifListesiOkunuyor()) y.yeniTeklif = 0;
    y.odak = OdakTeklif();
    y.secili.clear();
    // Only quote rows are kept; selected version rows are not restored.
    for (const QModelIndex& i : m_grid->seciliSatirlar())
        if (i.model() == m_liste) y.secili << m_liste->anahtar(i.row());
    y.kaydirma = m_grid->gorunum()->verticalScrollBar()->value();
    y.sira = -1;
    y.sonrakiler.clear();
    y.oncekiler.clear();
    // With no focused quote only the scroll position and the selection are kept, and sira stays
    // -1.
    if (y.odak <= 0) return;
    // A delete or a status change may take the focused row and the selected ones
    // out of the list: one more than those is kept on either side.
    TGridProxy* p = m_grid->proxy();
    const int sira = m_grid->gorunumIndeksi(m_grid->odakSatir()).row();
    // For example, focus on view row 5 with two rows selected gives n = 3: the keys of rows 6, 7
    // and 8 go to sonrakiler, and those of 4, 3 and 2 to oncekiler.
    const qsizetype n = y.secili.size() + 1;
    auto anahtar = [&](int r) {
        return m_liste->anahtar(m_grid->kaynakIndeksi(p->index(r, 0)).row());
    };
    y.sira = sira;
    for (int r = sira + 1; r < p->rowCount() && y.sonrakiler.size() < n; ++r)
        y.sonrakiler << anahtar(r);
    for (int r = sira - 1; r >= 0 && y.oncekiler.size() < n; --r) y.oncekiler << anahtar(r);
}

void TTeklifSayfasi::actionTekliflerYenileExecute() {
    m_okundu = true;
    // Where the user stands: put back once the rows are in place.
    YeriHatirla();
    TSonuc s = dm1->vt().BaglantiyiSagla();
    // The program's own connection answers first (a lost one is found here and
    // opened again at the next refresh); the list is then read on a connection of
    // its own, so the window stays free.
    if (s) s = m_liste->BaglantiyiYokla();
    if (!s) return SayilariGoster(s);
    // The result arrives in TeklifListesiOkundu.
    m_liste->YukleArkaPlanda(TeklifListeKosulu());
}

void TTeklifSayfasi::TeklifListesiOkundu(const TSonuc& s) {
    // Results of a superseded reading are dropped.
    if (m_liste->okuyor()) return;  // a newer reading follows
    if (!s) return SayilariGoster(s);
    // The versions under the rows come next; the place is put back after both,
    // since a change of either rebuilds the grid's rows.
    if (m_grid->altSeviyeGorunur()) {
        m_revizeler->YukleArkaPlanda({});
        return;
    }
    TeklifListesiYerlestir();
}

void TTeklifSayfasi::RevizelerOkundu(const TSonuc& s) {
    // Waits until neither model is still reading.
    if (m_revizeler->okuyor() || m_liste->okuyor()) return;
    if (!s) return SayilariGoster(s);
    TeklifListesiYerlestir();
}

void TTeklifSayfasi::TeklifListesiYerlestir() {
    // The focus comes first, so the actions and the lines panel follow the place that was put
    // back.
    YerineOdakla();
    TeklifEylemleriniAyarla(true);
    TeklifSatirlariniGoster();
    // Counts that came with the background reading are used as they are; otherwise they are asked
    // for separately.
    if (m_liste->sayilar())
        SayilariGoster(*m_liste->sayilar());
    else
        TeklifSayilariniGoster();
}

void TTeklifSayfasi::YerineOdakla() {
    // A copy, because the new-quote branch clears the member.
    const TYenilemeYeri y = m_yenilemeYeri;
    // The row of a quote as the grid shows it now; invalid when gone or filtered out.
    auto gorunen = [this](int anahtar) {
        const int satir = m_liste->satirBul(anahtar);
        return satir < 0 ? QModelIndex() : m_grid->gorunumIndeksi(m_liste->index(satir, 0));
    };
    QScrollBar* kaydirma = m_grid->gorunum()->verticalScrollBar();
    if (y.yeniTeklif != 0) {
        // The stored quote wherever the sort puts it; the first row when the filter
        // hides it.
        const QModelIndex yeni = gorunen(y.yeniTeklif);
        if (yeni.isValid())
            m_grid->odakla(m_grid->kaynakIndeksi(yeni));
        else
            m_grid->ilkSatiraGit();
        m_yenilemeYeri.yeniTeklif = 0;
    } else if (y.odak > 0 && OdakTeklif() != y.odak) {
        if (gorunen(y.odak).isValid()) {
            m_grid->odakla(m_liste->index(m_liste->satirBul(y.odak), 0));
            for (int k : y.secili) {
                const int r = m_liste->satirBul(k);
                if (r >= 0 && k != y.odak) m_grid->secimeEkle(m_liste->index(r, 0));
            }
            kaydirma->setValue(y.kaydirma);
            return;
        }
        // Deleted, or out of the filter with its new status: the row that followed
        // it, else the one before, else whatever row now has its place.
        QModelIndex yeni;
        // The first one still visible among the rows that followed, in their order, and only then
        // among those before.
        for (const QList<int>& l : {y.sonrakiler, y.oncekiler})
            for (int k : l)
                if (!yeni.isValid()) yeni = gorunen(k);
        const int n = m_grid->proxy()->rowCount();
        // The last fallback clamps the old position: sira 12 with 10 rows left focuses row 9.
        if (!yeni.isValid() && n > 0) yeni = m_grid->proxy()->index(qBound(0, y.sira, n - 1), 0);
        if (yeni.isValid()) {
            // The scroll comes first so that focusing can still bring the row into view.
            kaydirma->setValue(y.kaydirma);
            m_grid->odakla(m_grid->kaynakIndeksi(yeni));
        }
    }
}

bool TTeklifSayfasi::TeklifListesiOkunuyor() const {
    return m_liste->okuyor() || m_revizeler->okuyor();
}

// ============================================================ counts and lines

void TTeklifSayfasi::TeklifSayilariniGoster() {
    TSonuc durum = dm1->vt().BaglantiyiSagla();
    if (durum) {
        // The counts are a query of their own under the same year and "mine" condition as the
        // list.
        const TDegerSonucu<TTeklifSayilari> r = TTeklifDeposu().TeklifSayilari(TeklifListeKosulu());
        if (r) return SayilariGoster(*r);
        durum = r.sonuc();
    }
    SayilariGoster(durum);
}

void TTeklifSayfasi::SayilariGoster(const TTeklifSayilari& s) {
    const int sayilar[] = {s.taslak, s.beklemede, s.suresiGecen, s.kabul, s.red, s.toplam};
    for (int i = 0; i < m_rakamlar.size(); ++i) {
        // Fills by position; the six labels follow kDurumSatirlari and this array follows the same
        // order. Clearing the tooltip removes an earlier error text.
        m_rakamlar[i]->setText(QString::number(sayilar[i]));
        m_rakamlar[i]->setToolTip(QString());
    }
    emit vtDurumu(TSonuc::basari());
}

void TTeklifSayfasi::SayilariGoster(const TSonuc& durum) {
    // A success leaves the numbers as they are and only reports the state.
    if (!durum)
        for (QLabel* l : m_rakamlar) {
            l->setText(kSayiYok);
            l->setToolTip(durum.mesaj());
        }
    emit vtDurumu(durum);
}

void TTeklifSayfasi::TeklifSatirlariniGoster() {
    // While hidden nothing is read; showing the panel reads it then.
    if (m_satirPaneli->isHidden()) return;
    const int anahtar = OdakTeklif();
    TTeklifBelgesi b;
    // With no quote focused the empty document clears the panel. Otherwise only the key and
    // currency of the header are set, which is what the panel's grid shows. A failed reading
    // leaves the earlier lines in place.
    if (anahtar > 0) {
        const auto r = TTeklifDeposu().SatirlariOku(anahtar);
        if (!r) return emit vtDurumu(r.sonuc());
        b.satirlar = *r;
        const QModelIndex i = m_grid->odakSatir();
        b.teklif.setDeger(Teklifler::PK_TEKLIFLER, anahtar);
        b.teklif.setDeger(Teklifler::TEKLIF_KUR_BIRIM,
                          m_liste->deger(i.row(), M::TEKLIF_KUR_BIRIM));
    }
    m_satirlar->belgeAta(std::move(b), false);
    m_satirGridi->ilkSatiraGit();
    SatirGridiParaBirimi(m_satirGridi, m_satirlar->teklif().kurBirim());
}

int TTeklifSayfasi::OdakTeklif() const {
    const QModelIndex i = m_grid->odakSatir();
    // 0 when nothing is focused or the focus is on a version row, so every row action treats both
    // as having no quote.
    if (!i.isValid() || i.model() != m_liste) return 0;
    return m_liste->anahtar(i.row());
}

// Works on the rows already read and replaces any filter loaded from the file. -2 clears the
// filter; -1 means pending with a term before today. The other values become an equality; the
// names are the captions shown for the conditions, and any value besides 0, 10 and 20 is named
// "Red".
void TTeklifSayfasi::DurumFiltresiUygula(int durum) {
    const QString durumSutunu = M::SutunAdi(M::PK_TEKLIF_DURUMLAR);
    if (durum == -2) {
        m_grid->filtreyiTemizle();
        return;
    }
    TKosulGrubu grup;
    if (durum == -1) {
        grup.kosullar << TKosul{durumSutunu, TIslec::Esit, 10, QStringLiteral("Beklemede")};
        TKosul miat{M::SutunAdi(M::TEKLIF_MIAT), TIslec::Kucuk, {}, QStringLiteral("bugün")};
        miat.bugun = true;
        grup.kosullar << miat;
    } else {
        const QString ad = durum == 0    ? QStringLiteral("Taslak")
                           : durum == 10 ? QStringLiteral("Beklemede")
                           : durum == 20 ? QStringLiteral("Kabul")
                                         : QStringLiteral("Red");
        grup.kosullar << TKosul{durumSutunu, TIslec::Esit, durum, ad};
    }
    TGridFiltre f;
    f.setKodFiltresi(grup);
    m_grid->setFiltre(f);
    m_grid->setFiltreEtkin(true);
}

// ============================================================ the actions

void TTeklifSayfasi::TeklifEylemleriniAyarla(bool taze) {
    const int anahtar = OdakTeklif();
    const bool secili = anahtar > 0;
    for (QAction* a : m_satirEylemleri) a->setEnabled(secili);
    bool revize = false;
    if (secili) {
        const QModelIndex i = m_grid->odakSatir();
        // Revising needs a version not already replaced (REVIZE other than 1) and a status other
        // than draft.
        revize = m_liste->deger(i.row(), M::REVIZE).toInt() != 1 &&
                 m_liste->deger(i.row(), M::PK_TEKLIF_DURUMLAR).toInt() != 0;
    }
    actionTekliflerRevize->setEnabled(revize);
    actionTekliflerYazdir->setEnabled(secili && TeklifSatirliMi(anahtar, taze));
}

bool TTeklifSayfasi::TeklifSatirliMi(int anahtar, bool taze) {
    // Printing needs a line; asked of the database rather than of the lines panel,
    // which may be hidden or still reading.
    if (anahtar <= 0) return false;
    // The last answer is kept per key and reused unless taze is set or the focus moved to another
    // quote. After a failure m_satirAnahtar is 0, which no quote has, so the next call asks again.
    if (taze || anahtar != m_satirAnahtar) {
        const TDegerSonucu<bool> r = m_liste->SatirliMi(anahtar);
        if (!r) {
            // Unknown: nothing to print for now, the reason in the status bar, and
            // asked again at the next move or opening of the menu.
            m_satirAnahtar = 0;
            emit vtDurumu(r.sonuc());
            return false;
        }
        m_satirAnahtar = anahtar;
        m_satirVar = *r;
    }
    return m_satirVar;
}

bool TTeklifSayfasi::BaglantiHazir() {
    const TSonuc s = dm1->vt().BaglantiyiSagla();
    // The connection state is reported whether it is ready or not.
    emit eylemVtDurumu(s);
    return bool(s);
}

void TTeklifSayfasi::YeniTeklif() {
    if (!BaglantiHazir()) return;
    // The QPointer becomes null if the dialog is destroyed while it runs, and every later use
    // checks it. If YeniTeklif fails the dialog is not shown, and the error appears after it is
    // deleted.
    QPointer<TformTeklif> f = new TformTeklif(this);
    const TSonuc s = f->YeniTeklif();
    const bool tamam = s && f->exec() == QDialog::Accepted;
    const bool yazdirildi = f && f->yazdirildi();
    const int anahtar = f ? f->model()->teklif().anahtar() : 0;
    delete f;
    if (!s) HataGoster(this, s.mesaj());
    // The counts follow a save or a print.
    if (tamam || yazdirildi) TeklifKaydedildi(anahtar);
}

// The contact person is left to the user, from the customer's list.
bool TTeklifSayfasi::MusteriIcinYeniTeklif(int musteri) {
    // An empty answer means the customer no longer exists. The result is true only when the new
    // quote was saved or printed.
    const auto m = TeklifSecenekleri::Musteri(dm1->vt().baglanti(), musteri);
    if (!m || m->isEmpty()) {
        HataGoster(this, !m ? m.mesaj() : AnaVeriSilinmisMesaji());
        return false;
    }
    QPointer<TformTeklif> f = new TformTeklif(this);
    if (const TSonuc s = f->YeniTeklif(); !s) {
        delete f;
        HataGoster(this, s.mesaj());
        return false;
    }
    f->model()->MusteriAta(*m);
    const bool tamam = f->exec() == QDialog::Accepted;
    const bool yazdirildi = f && f->yazdirildi();
    const int anahtar = f ? f->model()->teklif().anahtar() : 0;
    delete f;
    if (!tamam && !yazdirildi) return false;
    // Focused here once its row is read.
    TeklifKaydedildi(anahtar);
    return true;
}

bool TTeklifSayfasi::TeklifiAc(int anahtar) {
    // The list is not re-read here, whatever the dialog's outcome.
    QPointer<TformTeklif> f = new TformTeklif(this);
    if (!f->TeklifAc(anahtar)) {
        delete f;
        return true;
    }
    const bool tamam = f->exec() == QDialog::Accepted;
    delete f;
    return tamam;
}

void TTeklifSayfasi::actionTekliflerDegistirExecute(int sutun) {
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !BaglantiHazir()) return;
    // The existence is checked first; a quote already gone only refreshes the list, so its row
    // disappears. sutun is the clicked column, or -1 from the menu and Enter.
    const TDegerSonucu<bool> var = TTeklifDeposu().VarMi(anahtar);
    if (!var) return HataGoster(this, var.mesaj());
    if (!*var) {  // deleted meanwhile by another user
        actionTekliflerYenileExecute();
        return;
    }
    QPointer<TformTeklif> f = new TformTeklif(this);
    const TSonuc s = f->TeklifAc(anahtar);
    if (!s) {
        delete f;
        return HataGoster(this, s.mesaj());
    }
    if (sutun >= 0 && m_grid->sutunAdi(sutun) == M::SutunAdi(M::NOT_VAR)) f->NotSayfasiniAc();
    const bool tamam = f->exec() == QDialog::Accepted;
    const bool yazdirildi = f && f->yazdirildi();
    delete f;
    if (tamam || yazdirildi) actionTekliflerYenileExecute();
}

bool TTeklifSayfasi::HazirTeklifiGoster(TTeklifBelgesi belge) {
    QPointer<TformTeklif> f = new TformTeklif(this);
    // Used for copies and revisions prepared in memory; the key is read from the model after the
    // dialog, once a save has given it one.
    f->BelgeAta(std::move(belge), true);
    const bool tamam = f->exec() == QDialog::Accepted;
    const bool yazdirildi = f && f->yazdirildi();
    const int anahtar = f ? f->model()->teklif().anahtar() : 0;
    delete f;
    if (tamam || yazdirildi) TeklifKaydedildi(anahtar);
    return tamam;
}

// Kopyala fills the document from the stored quote, and it reaches the editor only if that
// succeeds.
void TTeklifSayfasi::actionTekliflerKopyalaExecute() {
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !BaglantiHazir()) return;
    TTeklifBelgesi kopya;
    const TSonuc s = TTeklifDeposu().Kopyala(anahtar, kopya);
    if (!s) return HataGoster(this, s.mesaj());
    HazirTeklifiGoster(std::move(kopya));
}

void TTeklifSayfasi::menuTeklifRevizeEtClick() {
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !BaglantiHazir()) return;
    TTeklifBelgesi yeni;
    const TSonuc s = TTeklifDeposu().RevizeHazirla(anahtar, yeni);
    if (!s) return HataGoster(this, s.mesaj());
    // The replaced version is marked when the new one is saved, in the same transaction.
    HazirTeklifiGoster(std::move(yeni));
}

// The confirmation comes before the connection check, and the list is re-read even after a failed
// delete, so it shows what the database holds.
void TTeklifSayfasi::actionTekliflerSilExecute() {
    const QModelIndex i = m_grid->odakSatir();
    const int anahtar = OdakTeklif();
    if (anahtar <= 0) return;
    const QString nu = m_liste->deger(i.row(), M::TEKLIF_NU).toString();
    if (!Dogrula(this, QStringLiteral("'") + nu +
                           QStringLiteral("' numaralı teklif (varsa revize teklifleriyle birlikte) "
                                          "silinecektir!\nBu kayıdı silmek istediğinize emin "
                                          "misiniz?")))
        return;
    if (!BaglantiHazir()) return;
    const TSonuc s = TTeklifDeposu().Sil(anahtar);
    if (!s) HataGoster(this, s.mesaj());
    actionTekliflerYenileExecute();
}

void TTeklifSayfasi::menuBeklemedenRedeClick() {
    // Each selected quote row sends its key, current status and SURUM; version rows are left out.
    // A non-empty returned list is reported through BeklemedenRedeMesaji, and the list is re-read
    // either way.
    QList<TListedekiTeklif> satirlar;
    for (const QModelIndex& i : m_grid->seciliSatirlar())
        if (i.model() == m_liste)
            satirlar.append({m_liste->anahtar(i.row()),
                             m_liste->deger(i.row(), M::PK_TEKLIF_DURUMLAR).toInt(),
                             m_liste->deger(i.row(), M::SURUM).toLongLong()});
    if (satirlar.isEmpty() || !BaglantiHazir()) return;
    const TDegerSonucu<QList<int>> r = TTeklifDeposu().BeklemedenRede(satirlar);
    if (!r) {
        HataGoster(this, r.mesaj());
    } else if (!r->isEmpty()) {
        BilgiVer(this, BeklemedenRedeMesaji(*r));
    }
    actionTekliflerYenileExecute();
}

void TTeklifSayfasi::actionTekliflerYazdirExecute() {
    const QModelIndex i = m_grid->odakSatir();
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !BaglantiHazir()) return;
    // Lines deleted meanwhile by someone else: nothing to print, as the menu says.
    if (!TeklifSatirliMi(anahtar, true)) return TeklifEylemleriniAyarla();
    // The status is read before the preview, since the list row may change meanwhile. Only a draft
    // (0) whose preview returned true is marked as printed.
    const int durum = m_liste->deger(i.row(), M::PK_TEKLIF_DURUMLAR).toInt();
    const TDegerSonucu<bool> r = TeklifiOnizle(anahtar, this);
    if (!r) return HataGoster(this, r.mesaj());
    if (*r && durum == 0) {
        const TDegerSonucu<bool> d = TTeklifDeposu().YazdirildiIsaretle(anahtar);
        if (!d) HataGoster(this, d.mesaj());
    }
    actionTekliflerYenileExecute();
}

void TTeklifSayfasi::setGorevEkleyici(std::unique_ptr<TGorevEkleyici> e) {
    m_gorevEkleyici = std::move(e);
}

void TTeklifSayfasi::actionTekliflerGorevExecute() {
    const QModelIndex i = m_grid->odakSatir();
    const int anahtar = OdakTeklif();
    // Without a task adder nothing happens. Eklendi ends with a message; any other state offers to
    // write the task to a file instead.
    if (anahtar <= 0 || !m_gorevEkleyici) return;
    auto d = [&](M::Sutun s) { return m_liste->deger(i.row(), s); };
    const TTeklifGorevi g =
        TeklifGoreviOlustur(anahtar, d(M::TEKLIF_TARIH).toDate(), d(M::TEKLIF_MIAT).toDate(),
                            d(M::TEKLIF_KONU).toString(), d(M::MUSTERI_AD).toString(),
                            d(M::MUSTERI_TELEFON1).toString(), d(M::MUSTERI_EPOSTA).toString());
    const TDegerSonucu<TGorevDurumu> r = m_gorevEkleyici->GorevEkle(g);
    if (!r) return HataGoster(this, r.mesaj());
    if (*r == TGorevDurumu::Eklendi) {
        BilgiVer(this, QStringLiteral("Teklif bilgisi Outlook'a görev olarak eklendi."));
        return;
    }
    GoreviDosyayaYaz(g, d(M::TEKLIF_NU).toString());
}

// nu is taken by value so the replacements change only this copy: "T/12\3" becomes "T-12-3". An
// empty number names the file "teklif.ics" in the documents folder; a cancelled dialog writes
// nothing.
void TTeklifSayfasi::GoreviDosyayaYaz(const TTeklifGorevi& g, QString nu) {
    // No calendar program here: the task can still go into a file.
    if (!Dogrula(this, QStringLiteral("Bu bilgisayarda görevleri açacak bir takvim programı "
                                      "bulunamadı.\nGörev bir dosyaya (.ics) kaydedilsin mi?")))
        return;
    // The number names the file; a number template may hold a slash.
    nu.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString yol = QFileDialog::getSaveFileName(
        this, QStringLiteral("Görevi Kaydet"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath((nu.isEmpty() ? QStringLiteral("teklif") : nu) + QStringLiteral(".ics")),
        QStringLiteral("Takvim dosyası (*.ics)"));
    if (yol.isEmpty()) return;
    const TSonuc s = m_gorevEkleyici->DosyayaYaz(g, yol);
    if (!s) HataGoster(this, s.mesaj());
}

void TTeklifSayfasi::RevizeyiGoster(int anahtar) {
    // Opened for viewing only; the dialog's result is not used.
    if (anahtar <= 0 || !BaglantiHazir()) return;
    QPointer<TformTeklif> f = new TformTeklif(this);
    const TSonuc s = f->TeklifAc(anahtar);
    if (!s) {
        delete f;
        return HataGoster(this, s.mesaj());
    }
    f->exec();  // read-only: nothing is read again afterwards
    delete f;
}

// ============================================================ the customer's quotes

void TTeklifSayfasi::SutunlariKopyala(TGrid* hedef, const QStringList& sutunlar) const {
    QStringList gorunen;
    QList<QPair<int, QString>> sira;
    for (const QString& ad : sutunlar) {
        const int ks = m_grid->sutun(ad);
        if (ks < 0 || m_grid->sutunGizli(ad)) {
            hedef->setSutunBasligi(ad, QString());
            continue;
        }
        hedef->setSutunBasligi(ad, m_grid->proxy()->sutunBasligi(ks));
        if (!m_grid->proxy()->bicim(ks).isEmpty())
            hedef->setSutunBicimi(ad, m_grid->proxy()->bicim(ks));
        const auto liste = m_grid->proxy()->degerListesi(ks);
        if (!liste.isEmpty()) hedef->setSutunDegerListesi(ad, liste);
        hedef->setSutunGenisligi(ad, qMax(20, m_grid->sutunGenisligi(ad)), 0);
        sira.append({m_grid->gorunum()->header()->visualIndex(ks), ad});
    }
    std::sort(sira.begin(), sira.end());
    for (const auto& s : sira) gorunen << s.second;
    hedef->setGorunenSutunlar(gorunen);
}
