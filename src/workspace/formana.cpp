/*
 * Builds and runs the main window. Each page goes into the navigation tool box and, in a frame
 * with its heading and count label, into the stacked widget, both at the same index. m_sayfalar
 * keeps the pages in that order, so an index from either widget finds the right page. Switching
 * the tool box group switches the stack, rebuilds "Eylemler" from the page's context menu and lets
 * the page read its list. Menu entries check the connection with BaglantiHazir before opening
 * their dialogs. Database results go to VeritabaniDurumu, which keeps the last error in m_vtHatasi
 * and in the status bar.
 */
#include "workspace/formana.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "access/ui/formkullanici.h"
#include "access/ui/formyetkililer.h"
#include "admin/ui/formayarlar.h"
#include "admin/ui/formguncelle.h"
#include "admin/ui/formhakkinda.h"
#include "admin/ui/formsurumgecmisi.h"
#include "core/dm1.h"
#include "core/yetki.h"
#include "erp/ui/formlogodanal.h"
#include "masterdata/ui/anaverisayfalari.h"
#include "pipeline/arkaplan.h"
#include "pipeline/takip.h"
#include "pipeline/ui/ozetsayfasi.h"
#include "pipeline/ui/takipsayfasi.h"
#include "quotes/ui/formmetinler.h"
#include "quotes/ui/teklifsayfasi.h"
#include "rates/ui/formkurlar.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/pencereyeri.h"

namespace {
// 60000 ms, one minute: the interval of the refresh timer and of the update timer.
const int kDakika = 60000;

// The per-user settings of the main window.
const TPencereYeriAnahtari kYer(QStringLiteral("PENCERE"));

// The line under a group's add button that separates it from the page's side panel.
QFrame* ayiriciCizgi(QWidget* ust) {
    auto* c = new QFrame(ust);
    c->setFrameShape(QFrame::HLine);
    c->setFrameShadow(QFrame::Sunken);
    return c;
}

// A navigation button bound to an action: it follows the action's text and state.
QToolButton* eylemDugmesi(QAction* a, QWidget* ust) {
    auto* b = new QToolButton(ust);
    b->setDefaultAction(a);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    // Expanding sideways lets the button fill the width of its group.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}
}  // namespace

// The order matters: the pages and the navigation bar come first because later steps use them. The
// actions exist before yonetimMenusunuBagla connects them. The status labels exist before the
// clock writes statusSaat and the update notice takes statusGuncelleme. FormCreate starts the
// timers last, once everything exists.
TformAna::TformAna(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("formAna"));
    sayfalariKur();
    menuleriKur();
    yonetimMenusunuBagla();
    durumCubugunuKur();
    zamanlayicilariKur();
    sayfaIstekleriniBagla();
    // The design size plus the menu bar's height; it is only a starting size, since PencereyiOku
    // replaces the geometry on the first show.
    resize(972 + 20, 508 + menuBar()->sizeHint().height() + 19);
    FormCreate();
}

TformAna::~TformAna() = default;

void TformAna::sayfalariKur() {
    // The pages must exist before SayfaEkle, which takes their actions, icons and panels.
    m_teklifSayfasi = new TTeklifSayfasi(this);
    musteriSayfasi = new TMusteriSayfasi(this);
    urunSayfasi = new TUrunSayfasi(this);
    navbarAna = new QToolBox(this);
    navbarAna->setObjectName(QStringLiteral("navbarAna"));
    navbarAna->setMinimumWidth(177);
    pcAna = new QStackedWidget(this);
    pcAna->setObjectName(QStringLiteral("pcAna"));
    // The order of the SayfaEkle calls gives the indexes 0 to 4 that enum Sayfa names. aktifSayfa
    // and SayfaGoster cast between the two, so the calls and the enum must be reordered together.
    tabsheetTeklifler =
        SayfaEkle(m_teklifSayfasi, QStringLiteral("Teklifler"), QStringLiteral("Teklifler"),
                  m_teklifSayfasi->gezinmePaneli(), paToplamTeklifler);
    tabsheetMusteriler = SayfaEkle(musteriSayfasi, QStringLiteral("Musteriler"),
                                   QStringLiteral("Müşteriler"), nullptr, paToplamMusteriler);
    tabsheetUrunler = SayfaEkle(urunSayfasi, QStringLiteral("Urunler"),
                                QStringLiteral("Ürün ve Hizmetler"), nullptr, paToplamUrunler);
    takipSayfasi = new TTakipSayfasi(this);
    ozetSayfasi = new TOzetSayfasi(this);
    SayfaEkle(takipSayfasi, QStringLiteral("Takip"), QStringLiteral("Takip"), nullptr,
              paToplamTakip);
    SayfaEkle(ozetSayfasi, QStringLiteral("Ozet"), QStringLiteral("Özet"), nullptr, paToplamOzet);
    // The group panels fit the bar's width; they never scroll sideways.
    for (QScrollArea* s : navbarAna->findChildren<QScrollArea*>())
        s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* ayirici = new QSplitter(Qt::Horizontal, this);
    ayirici->addWidget(navbarAna);
    ayirici->addWidget(pcAna);
    // Only the stack grows when the window widens. 195 + 777 = 972, the design width, and
    // collapsing is off so neither side can be dragged to nothing.
    ayirici->setStretchFactor(1, 1);
    ayirici->setSizes({195, 777});
    ayirici->setChildrenCollapsible(false);
    setCentralWidget(ayirici);
}

QWidget* TformAna::SayfaEkle(TSayfa* sayfa, const QString& ad, const QString& gezinmeBasligi,
                             QWidget* panel, QLabel*& sayac) {
    // The new group's index in the tool box and the frame's index in the stack both equal
    // m_sayfalar.size() before the append below, because each call adds one entry to each.
    navbarAna->addItem(navGrubu(sayfa->ekleEylemi(), panel), sayfa->ikon(), gezinmeBasligi);
    QWidget* cerceve = sayfaOlustur(sayfa->baslik(), sayfa->ikon(), sayac, sayfa);
    cerceve->setObjectName(QStringLiteral("tabsheet") + ad);
    sayac->setObjectName(QStringLiteral("paToplam") + ad);
    // From here on, the page writes its record count into this label.
    sayfa->SayacBagla(sayac);
    pcAna->addWidget(cerceve);
    m_sayfalar << sayfa;
    // Every page's database results feed the one shared status in the status bar.
    connect(sayfa, &TSayfa::vtDurumu, this, &TformAna::VeritabaniDurumu);
    connect(sayfa, &TSayfa::durumMesaji, this,
            [this](const QString& m) { statusBar()->showMessage(m, 5000); });
    return cerceve;
}

QWidget* TformAna::navGrubu(QAction* ekle, QWidget* panel) {
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);
    // A page without an add action gets neither a button nor a separator line.
    if (ekle) {
        l->addWidget(eylemDugmesi(ekle, p));
        l->addWidget(ayiriciCizgi(p));
    }
    if (panel) {
        l->addWidget(panel);
        panel->show();
    }
    // The stretch keeps the button and panel at the top of the group.
    l->addStretch(1);
    return p;
}

QWidget* TformAna::sayfaOlustur(const QString& baslik, const QIcon& ikon, QLabel*& sayac,
                                QWidget* icerik) {
    auto* sayfa = new QWidget(this);
    auto* ust = new QFrame(sayfa);
    ust->setObjectName(QStringLiteral("paBaslik"));
    ust->setFixedHeight(40);
    auto* resim = new QLabel(ust);
    resim->setPixmap(ikon.pixmap(32, 32));
    auto* yazi = new QLabel(baslik, ust);
    QFont f = yazi->font();
    f.setPointSize(14);
    f.setBold(true);
    yazi->setFont(f);
    sayac = new QLabel(ust);
    sayac->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // Shows zero counts until the page reports its own.
    KayitMiktariniGoster(sayac, 0, 0);
    auto* ul = new QHBoxLayout(ust);
    ul->setContentsMargins(4, 4, 6, 2);
    ul->addWidget(resim);
    ul->addWidget(yazi);
    ul->addStretch(1);
    ul->addWidget(sayac, 0, Qt::AlignRight | Qt::AlignBottom);
    auto* l = new QVBoxLayout(sayfa);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(ust);
    // Stretch 1 gives the page's content all the height below the 40 px heading.
    l->addWidget(icerik, 1);
    return sayfa;
}

void TformAna::menuleriKur() {
    menuProgram = menuBar()->addMenu(QStringLiteral("&Program"));
    actionKurlar = menuProgram->addAction(QStringLiteral("&Döviz Kurları..."));
    actionParolaDegistir = menuProgram->addAction(QStringLiteral("&Parola Değiştir..."));
    menuProgram->addSeparator();
    actionKapat = menuProgram->addAction(QStringLiteral("&Kapat"));

    menuYonetim = menuBar()->addMenu(QStringLiteral("&Yönetim"));
    actionYetkililer = menuYonetim->addAction(QStringLiteral("&Kullanıcı ve Yetkiler..."));
    menuYonetim->addSeparator();
    actionBirimler = menuYonetim->addAction(QStringLiteral("Ürün Birimleri..."));
    actionMetinler = menuYonetim->addAction(QStringLiteral("&Hazır Metinler..."));
    menuYonetim->addSeparator();
    actionLogodanAl = menuYonetim->addAction(QStringLiteral("Logo'dan Veri Al..."));
    menuYonetim->addSeparator();
    actionGuncelle = menuYonetim->addAction(QStringLiteral("&Güncel Sürümü Kontrol Et..."));
    actionAyarlar = menuYonetim->addAction(QStringLiteral("&Ayarlar..."));

    menuEylemler = menuBar()->addMenu(QStringLiteral("&Eylemler"));
    menuYardim = menuBar()->addMenu(QStringLiteral("&Yardım"));
    actionSurumGecmisi = menuYardim->addAction(QStringLiteral("&Sürüm Geçmişi..."));
    menuYardim->addSeparator();
    actionHakkinda = menuYardim->addAction(QStringLiteral("&Program Hakkında..."));

    connect(actionKurlar, &QAction::triggered, this, &TformAna::actionKurlarExecute);
    connect(actionParolaDegistir, &QAction::triggered, this,
            &TformAna::actionParolaDegistirExecute);
    // Kapat goes through close(), so closeEvent's question and saving apply to it too.
    connect(actionKapat, &QAction::triggered, this, &QWidget::close);
    connect(actionYetkililer, &QAction::triggered, this, &TformAna::actionYetkililerExecute);
    connect(actionSurumGecmisi, &QAction::triggered, this, &TformAna::actionSurumGecmisiExecute);
    connect(actionHakkinda, &QAction::triggered, this, &TformAna::actionHakkindaExecute);
    // "&Eylemler" takes the page's entries as they are now (other parts of the
    // program may add some) and checks them again as the page's context menu does.
    // They keep that state when it closes: it is the focused row's, which the pages
    // follow.
    connect(menuEylemler, &QMenu::aboutToShow, this, [this] {
        // The menu is rebuilt each time it opens, so it reflects the page in view at that moment.
        EylemleriKur();
        if (TSayfa* s = aktifSayfaNesnesi(); s && s->eylemMenusu())
            emit s->eylemMenusu()->aboutToShow();
    });
}

void TformAna::yonetimMenusunuBagla() {
    connect(actionBirimler, &QAction::triggered, this, [this] {
        // BaglantiHazir reports a failure itself, so these handlers just return when it fails.
        if (BaglantiHazir()) BirimleriGoster(this);
    });
    // The ready texts, in management mode.
    connect(actionMetinler, &QAction::triggered, this, [this] {
        if (!BaglantiHazir()) return;
        // If the dialog is destroyed during exec, the QPointer becomes null and deleting it does
        // nothing.
        QPointer<TformMetinler> f = new TformMetinler(this);
        f->exec();
        delete f;
    });
    // The settings window and the Logo import refuse others than administrators in
    // their logic too.
    connect(actionAyarlar, &QAction::triggered, this, [this] {
        if (!BaglantiHazir()) return;
        QPointer<TformAyarlar> f = new TformAyarlar(this);
        // The dialog runs only if Ac succeeded. It is deleted before the error box, which is
        // parented to the main window, and ayarlarDegisti is emitted only when OK was pressed.
        const TSonuc s = f->Ac();
        const bool tamam = s && f->exec() == QDialog::Accepted;
        delete f;
        if (!s) HataGoster(this, s.mesaj());
        if (tamam) emit ayarlarDegisti();
    });
    connect(actionLogodanAl, &QAction::triggered, this, [this] {
        if (!BaglantiHazir()) return;
        // Refuses non-administrators before the dialog is even created.
        if (TSonuc y = YoneticiYetkisiGerekli(); !y) return HataGoster(this, y.mesaj());
        QPointer<TformLogodanAl> f = new TformLogodanAl(this);
        f->exec();
        // veriDegisti is read while the dialog still exists; a null pointer counts as no change.
        const bool degisti = f && f->veriDegisti();
        delete f;
        if (degisti) emit logoVerileriAlindi();
    });
}

void TformAna::durumCubugunuKur() {
    QStyle* st = style();
    auto etiket = [this](const char* ad) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(ad));
        return l;
    };
    // statusVT shows only an icon; its tool tip is set in FormCreate.
    statusVT = etiket("statusVT");
    statusVT->setPixmap(st->standardIcon(QStyle::SP_DriveHDIcon).pixmap(16, 16));
    statusVT->setFixedWidth(25);
    statusVT->setAlignment(Qt::AlignCenter);
    statusKullanici = etiket("statusKullanici");
    statusSurum = etiket("statusSurum");
    statusSurum->setText(SurumNumarasi());
    statusSurum->setToolTip(QStringLiteral("Uygulama sürümü"));
    statusSaat = etiket("statusSaat");
    statusGuncelleme = etiket("statusGuncelleme");
    statusGuncelleme->setPixmap(st->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16));
    statusGuncelleme->setFixedWidth(25);
    statusBaglanti = etiket("statusBaglanti");
    statusBaglanti->setStyleSheet(QStringLiteral("color: #b00000;"));
    statusBaglanti->hide();
    statusBar()->addWidget(statusVT);
    statusBar()->addWidget(statusKullanici);
    // Stretch 1 lets the error text take the free width. Normal widgets are hidden during
    // showMessage's temporary messages, while the permanent ones on the right stay.
    statusBar()->addWidget(statusBaglanti, 1);
    statusBar()->addPermanentWidget(statusSurum);
    statusBar()->addPermanentWidget(statusSaat);
    statusBar()->addPermanentWidget(statusGuncelleme);
    statusBar()->setSizeGripEnabled(true);
}

void TformAna::zamanlayicilariKur() {
    m_saat = new QTimer(this);
    m_saat->setInterval(1000);
    auto saatiYaz = [this] {
        statusSaat->setText(
            QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    };
    connect(m_saat, &QTimer::timeout, this, saatiYaz);
    // Writes the time once at once, so the label is not empty for the first second.
    saatiYaz();
    m_saat->start();

    timerTazele = new QTimer(this);
    timerTazele->setObjectName(QStringLiteral("timerTazele"));
    timerTazele->setInterval(kDakika);
    // The refresh timer is started only in FormCreate.
    connect(timerTazele, &QTimer::timeout, this, &TformAna::timerTazeleTimer);
    timerGuncelle = new QTimer(this);
    timerGuncelle->setObjectName(QStringLiteral("timerGuncelle"));
    timerGuncelle->setInterval(kDakika);
    // Single-shot; GuncellemeBildirimiKur takes it together with the icon label and the update
    // action, and FormCreate starts it only for administrators.
    timerGuncelle->setSingleShot(true);
    GuncellemeBildirimiKur(timerGuncelle, statusGuncelleme, actionGuncelle, this);
}

void TformAna::sayfaIstekleriniBagla() {
    connect(navbarAna, &QToolBox::currentChanged, this, &TformAna::navbarAnaActiveGroupChanged);
    connect(m_teklifSayfasi, &TTeklifSayfasi::eylemVtDurumu, this, &TformAna::EylemVtDurumu);
    // The customer's quotes grid shows what the quotes grid shows.
    musteriSayfasi->setTeklifGridiKurucu([this](TGrid* hedef, const QStringList& sutunlar) {
        m_teklifSayfasi->SutunlariKopyala(hedef, sutunlar);
    });
    // A new quote for the focused customer: the quotes page focuses it once its row
    // is read, the customer's list shows it.
    connect(musteriSayfasi, &TMusteriSayfasi::yeniTeklifIstendi, this, [this](int musteri) {
        // The customer's quote list is read again only when the quotes page accepted the new
        // quote.
        if (m_teklifSayfasi->MusteriIcinYeniTeklif(musteri))
            musteriSayfasi->MusteriTeklifleriniOku();
    });
    connect(musteriSayfasi, &TMusteriSayfasi::teklifAcIstendi, this, [this](int anahtar) {
        if (m_teklifSayfasi->TeklifiAc(anahtar)) musteriSayfasi->MusteriTeklifleriniOku();
    });
    // The follow-up list opens its quotes in the quotes page's editor.
    for (auto istek : {&TTakipSayfasi::teklifAcIstendi, &TTakipSayfasi::revizeIstendi})
        connect(takipSayfasi, istek, this, [this](int anahtar) {
            // The follow-up list is refreshed only when the quote opened.
            if (m_teklifSayfasi->TeklifiAc(anahtar)) takipSayfasi->Yenile();
        });
    // An import changed customers and products: the lists already read follow it.
    connect(this, &TformAna::logoVerileriAlindi, this, [this] {
        // std::as_const keeps the loop from detaching the shared list.
        for (TSayfa* s : std::as_const(m_sayfalar)) s->VerilerDegisti();
    });
}

void TformAna::FormCreate() {
    setWindowTitle(ProgramAdi());
    const TBaglantiBilgisi& b = dm1->vt().baglantiBilgisi();
    // The tool tip names the server, or "yerel", and the database file.
    statusVT->setToolTip(QStringLiteral("Veritabanı: Firebird (") +
                         (b.yerel ? QStringLiteral("yerel") : b.sunucu) + QStringLiteral(") (") +
                         b.veritabani + QStringLiteral(")"));
    statusKullanici->setText(dm1->oturum().kullanici());
    statusKullanici->setToolTip(QStringLiteral("Kullanıcı"));

    // The stack, the Eylemler menu and the quotes page's first read are set up directly below
    // rather than left to navbarAnaActiveGroupChanged.
    navbarAna->setCurrentIndex(SayfaTeklifler);
    pcAna->setCurrentIndex(SayfaTeklifler);
    // The update icon is hidden until the update notice shows it.
    statusGuncelleme->hide();
    EylemleriKur();
    m_teklifSayfasi->Goster();

    timerTazele->start();
    // Only administrators get the update check.
    if (YoneticiMi()) timerGuncelle->start();
}

void TformAna::showEvent(QShowEvent* e) {
    // Setup runs on the first show only; later shows pass straight through.
    if (m_gosterildi) {
        QMainWindow::showEvent(e);
        return;
    }
    m_gosterildi = true;
    // Geometry is restored before the base show event, so the window appears at its saved place.
    PencereyiOku();
    QMainWindow::showEvent(e);
    FormShow();
}

void TformAna::FormShow() {
    // Runs before the font reset below, so the count labels end with the application's font.
    FormStilUygula(this);
    // The count panels sit in the page headings but keep the normal text size.
    for (QLabel* p :
         {paToplamTeklifler, paToplamMusteriler, paToplamUrunler, paToplamTakip, paToplamOzet})
        p->setFont(QApplication::font());
    // The management menu is visible to administrators only.
    menuYonetim->menuAction()->setVisible(YoneticiMi());
    GirisHatirlatmasiGoster();
}

void TformAna::GirisHatirlatmasiGoster() {
    const QString kullanici = dm1->oturum().kullanici();
    const QDate bugun = QDate::currentDate();
    // Nothing happens with no user, or when no reminder is due today.
    if (kullanici.isEmpty() || !HatirlatmaGerekli(dm1->ayarlar().kisisel(), kullanici, bugun))
        return;
    // One reader is created and reused by later calls.
    if (!m_hatirlatma) m_hatirlatma = new TArkaPlanOkuyucu(this);
    // The first function counts with its own database handle and captures only values; the second
    // gets the count back.
    m_hatirlatma->Oku<int>(
        [kullanici, bugun](QSqlDatabase db) { return BuHaftaBitenSayisi(db, kullanici, bugun); },
        [this, kullanici, bugun](const TDegerSonucu<int>& n) {
            // A reminder that could not be counted is asked again at the next start.
            if (!n) return;
            const auto metin = HatirlatmaMetni(dm1->ayarlar().kisisel(), kullanici, bugun, *n);
            // An empty text shows nothing.
            if (metin && !metin->isEmpty()) HatirlatmaGoster(*metin);
        });
}

void TformAna::HatirlatmaGoster(const QString& metin) {
    // The text is HTML-escaped, so any markup characters in it show as plain text inside the link.
    auto* etiket = new QLabel(
        QStringLiteral("<a href=\"takip\">") + metin.toHtmlEscaped() + QStringLiteral("</a>"),
        this);
    etiket->setObjectName(QStringLiteral("statusHatirlatma"));
    statusBar()->addWidget(etiket);
    auto takibiAc = [this, etiket] {
        SayfaGoster(SayfaTakip);
        // After opening Takip, the label is hidden but stays in the status bar.
        etiket->hide();
    };
    connect(etiket, &QLabel::linkActivated, this, takibiAc);
    // Without a system tray, only the status bar label is shown.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    auto* simge = new QSystemTrayIcon(windowIcon(), this);
    simge->setObjectName(QStringLiteral("trayHatirlatma"));
    connect(simge, &QSystemTrayIcon::messageClicked, this, takibiAc);
    simge->show();
    simge->showMessage(ProgramAdi(), metin);
}

void TformAna::VeritabaniDurumu(const TSonuc& durum) {
    if (durum) {
        // The label is touched only when it was showing an error.
        if (!m_vtHatasi.isEmpty()) {
            m_vtHatasi.clear();
            statusBaglanti->clear();
            statusBaglanti->hide();
        }
        return;
    }
    // The status bar keeps the latest reason; the box comes only with the first
    // failure, not with every tick of the refresh timer until the server is back.
    const bool ilk = m_vtHatasi.isEmpty();
    // An empty reason becomes a general text, so the label and the box always have something to
    // say.
    m_vtHatasi = durum.mesaj().isEmpty() ? QStringLiteral("Veritabanı okunamadı.") : durum.mesaj();
    statusBaglanti->setText(m_vtHatasi);
    statusBaglanti->setToolTip(m_vtHatasi);
    statusBaglanti->show();
    // Example: three failed refresh ticks give one box on the first and only label updates on the
    // next two.
    if (ilk) HataGoster(this, m_vtHatasi);
}

void TformAna::EylemVtDurumu(const TSonuc& durum) {
    // Asked for by the user: the reason is shown every time (the first time by
    // VeritabaniDurumu's box).
    const bool ilk = m_vtHatasi.isEmpty();
    VeritabaniDurumu(durum);
    if (!durum && !ilk) HataGoster(this, durum.mesaj());
}

bool TformAna::BaglantiHazir() {
    const TSonuc s = dm1->vt().BaglantiyiSagla();
    EylemVtDurumu(s);
    return bool(s);
}

TSayfa* TformAna::aktifSayfaNesnesi() const {
    // value() answers null for an index out of range, such as -1 for an empty stack.
    return m_sayfalar.value(pcAna->currentIndex());
}

TformAna::Sayfa TformAna::aktifSayfa() const {
    // The cast holds because SayfaEkle was called in the order of enum Sayfa.
    return static_cast<Sayfa>(pcAna->currentIndex());
}

void TformAna::SayfaGoster(Sayfa s) {
    // Only the tool box changes here; the stack follows through currentChanged and
    // navbarAnaActiveGroupChanged.
    navbarAna->setCurrentIndex(int(s));
}

void TformAna::navbarAnaActiveGroupChanged(int grup) {
    // Ignores -1 and any index with no page behind it.
    if (grup < 0 || grup >= m_sayfalar.size()) return;
    if (pcAna->currentIndex() != grup) pcAna->setCurrentIndex(grup);
    EylemleriKur();
    // A list is read on the first visit of its page.
    m_sayfalar[grup]->Goster();
    // Emitted after the stack has switched and the page has been asked to read.
    emit sayfaDegisti(grup);
}

void TformAna::EylemleriKur() {
    // "&Eylemler" lends the page's context-menu entries; the same QAction objects,
    // so a shortcut is live only while its page is in view.
    menuEylemler->clear();
    TSayfa* s = aktifSayfaNesnesi();
    QMenu* kaynak = s ? s->eylemMenusu() : nullptr;
    // The menu is hidden for a page without a context menu.
    menuEylemler->menuAction()->setVisible(kaynak != nullptr);
    // clear() only removes the actions from this menu; they still belong to the page's menu.
    if (kaynak) menuEylemler->addActions(kaynak->actions());
}

void TformAna::PencereyiOku() {
    // Returns when a saved place was read.
    if (PencereYeriniOku(this, dm1->ayarlar().kisisel(), kYer)) return;
    // The first start: most of the screen, so that the lists' customer and subject
    // columns are readable (the design size leaves them a few pixels).
    if (const QScreen* ekran = screen()) {
        const QRect alan = ekran->availableGeometry();
        // Example: a 992-pixel-wide start size on a 1920×1040 free area grows to 1632×884 (85%),
        // is bounded by the area, then centred in it.
        const QSize boyut = size().expandedTo(alan.size() * 0.85).boundedTo(alan.size());
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, boyut, alan));
    }
}

void TformAna::PencereyiYaz() {
    QString hata;
    // A failed write shows the reason, but closing goes on.
    if (!PencereYeriniYaz(this, dm1->ayarlar().kisisel(), kYer, &hata)) HataGoster(this, hata);
}

void TformAna::closeEvent(QCloseEvent* e) {
    // When the user declines, the event is ignored and the window stays open.
    if (!Dogrula(this, QStringLiteral("Programı kapatmak istediğinize emin misiniz?"))) {
        e->ignore();
        return;
    }
    // Settings and geometry are written before the timers stop.
    m_teklifSayfasi->AyarlariYaz();
    PencereyiYaz();
    timerTazele->stop();
    timerGuncelle->stop();
    e->accept();
}

bool TformAna::timerTazeleTimer() {
    TSayfa* s = aktifSayfaNesnesi();
    // Answers false when there is no page in view.
    return s && s->ZamanlayiciTiki();
}

void TformAna::actionParolaDegistirExecute() {
    if (!BaglantiHazir()) return;
    QPointer<TformKullanici> f = new TformKullanici(this);
    // The dialog opens only when the user's own record could be loaded.
    if (f->KullaniciAc(dm1->oturum().kullanici())) f->exec();
    delete f;
}

void TformAna::actionYetkililerExecute() {
    if (!BaglantiHazir()) return;
    QPointer<TformYetkililer> f = new TformYetkililer(this);
    f->exec();
    delete f;
}

void TformAna::actionSurumGecmisiExecute() {
    // The version history and about dialogs need no connection check.
    QPointer<TformSurumGecmisi> f = new TformSurumGecmisi(this);
    f->exec();
    delete f;
}

void TformAna::actionKurlarExecute() {
    if (!BaglantiHazir()) return;
    QPointer<TformKurlar> f = new TformKurlar(this);
    f->exec();
    delete f;
}

void TformAna::actionHakkindaExecute() {
    QPointer<TformHakkinda> f = new TformHakkinda(this);
    f->exec();
    delete f;
}
