#include "workspace/formana.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "access/ui/formkullanici.h"
#include "access/ui/formyetkililer.h"
#include "admin/ui/formayarlar.h"
#include "admin/ui/formguncelle.h"
#include "admin/ui/formhakkinda.h"
#include "admin/ui/formsurumgecmisi.h"
#include "core/ayaranahtari.h"
#include "core/dm1.h"
#include "core/yetki.h"
#include "erp/ui/formlogodanal.h"
#include "masterdata/anaveri.h"
#include "masterdata/ui/anaverisayfalari.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifgorevi.h"
#include "quotes/teklifliste.h"
#include "quotes/teklifmodeli.h"
#include "quotes/teklifsecenekleri.h"
#include "quotes/teklifsutunlari.h"
#include "quotes/ui/formmetinler.h"
#include "quotes/ui/formteklif.h"
#include "quotes/ui/satirgridi.h"
#include "rates/ui/formkurlar.h"
#include "report/ui/teklifonizle.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/pencereyeri.h"
#include "widgets/tgrid.h"

TformAna* formAna = nullptr;

namespace {
const QString kPENCERE = QStringLiteral("PENCERE");
const QString kOZELLIKLER = QStringLiteral("OZELLIKLER");
const int kDakika = 60000;

// The per-user settings of the main window.
const TPencereYeriAnahtari kYer(kPENCERE);
const TAyarAnahtari<bool> kPanelGorunur(kOZELLIKLER,
                                        QStringLiteral("sizepanelTeklifUrunler.Visible"), true);
const TAyarAnahtari<int> kPanelYuksekligi(kOZELLIKLER,
                                          QStringLiteral("sizepanelTeklifUrunler.Height"), 165);
const TAyarAnahtari<bool> kAltSeviyeGorunur(kOZELLIKLER,
                                            QStringLiteral("gridTekliflerLevel2.Visible"), true);
const TAyarAnahtari<int> kSeciliYil(kOZELLIKLER,
                                    QStringLiteral("comboTekliflerFiltreleYillar.ItemIndex"), 0);
const TAyarAnahtari<bool> kBenimTekliflerim(kOZELLIKLER,
                                            QStringLiteral("checkBenimTekliflerim.Checked"), false);

// What a count shows while the database cannot be read: not a zero.
const QString kSayiYok = QStringLiteral("–");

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
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}
}  // namespace

// ---------------------------------------------------------------------------

TDurumSatiri::TDurumSatiri(const QString& metin, const QIcon& ikon, QWidget* parent)
    : QWidget(parent) {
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
    if (rect().contains(mapFromGlobal(QCursor::pos()))) emit tiklandi();
}

// ---------------------------------------------------------------------------

TformAna::TformAna(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("formAna"));
    formAna = this;
    QStyle* st = style();

    // Actions whose windows come with their own lists; disabled until then.
    actionTekliflerEkle = new QAction(st->standardIcon(QStyle::SP_FileIcon),
                                      QStringLiteral("&Yeni Teklif Oluştur..."), this);
    actionTekliflerEkle->setEnabled(false);
    actionTekliflerYenile = new QAction(QStringLiteral("&Yenile"), this);
    actionTekliflerYenile->setShortcut(QKeySequence(Qt::Key_F5));

    // The customers and products pages bring their own lists and actions.
    musteriSayfasi = new TMusteriSayfasi(this);
    urunSayfasi = new TUrunSayfasi(this);

    // Navigation bar.
    navbarAna = new QToolBox(this);
    navbarAna->setObjectName(QStringLiteral("navbarAna"));
    navbarAna->setMinimumWidth(177);
    navbarAna->addItem(navGrubu(0), st->standardIcon(QStyle::SP_FileDialogDetailedView),
                       QStringLiteral("Teklifler"));
    navbarAna->addItem(navGrubu(1), st->standardIcon(QStyle::SP_DirHomeIcon),
                       QStringLiteral("Müşteriler"));
    navbarAna->addItem(navGrubu(2), st->standardIcon(QStyle::SP_DriveFDIcon),
                       QStringLiteral("Ürün ve Hizmetler"));

    // The group panels fit the bar's width; they never scroll sideways.
    for (QScrollArea* s : navbarAna->findChildren<QScrollArea*>())
        s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Pages.
    auto yeniGrid = [this](const QString& ad) {
        auto* g = new TGrid(this);
        g->setObjectName(ad);
        return g;
    };
    gridTeklifler = yeniGrid(QStringLiteral("gridTeklifler"));
    gridTeklifler->setBaslik(QStringLiteral("Teklifler"));
    tvTeklifUrunler = yeniGrid(QStringLiteral("tvTeklifUrunler"));
    sizepanelTeklifUrunler = new QFrame(this);
    sizepanelTeklifUrunler->setObjectName(QStringLiteral("sizepanelTeklifUrunler"));
    (new QVBoxLayout(sizepanelTeklifUrunler))->addWidget(tvTeklifUrunler);
    sizepanelTeklifUrunler->layout()->setContentsMargins(0, 0, 0, 0);
    splitterTeklifler = new QSplitter(Qt::Vertical, this);
    splitterTeklifler->setHandleWidth(3);
    splitterTeklifler->setOpaqueResize(true);
    splitterTeklifler->setChildrenCollapsible(false);
    splitterTeklifler->addWidget(gridTeklifler);
    splitterTeklifler->addWidget(sizepanelTeklifUrunler);
    splitterTeklifler->setStretchFactor(0, 1);
    splitterTeklifler->setSizes({300, 165});

    pcAna = new QStackedWidget(this);
    pcAna->setObjectName(QStringLiteral("pcAna"));
    tabsheetTeklifler = sayfaOlustur(QStringLiteral("Teklifler"),
                                     st->standardIcon(QStyle::SP_FileDialogDetailedView),
                                     paToplamTeklifler, splitterTeklifler);
    tabsheetMusteriler = sayfaOlustur(musteriSayfasi->baslik(), musteriSayfasi->ikon(),
                                      paToplamMusteriler, musteriSayfasi);
    tabsheetUrunler =
        sayfaOlustur(urunSayfasi->baslik(), urunSayfasi->ikon(), paToplamUrunler, urunSayfasi);
    tabsheetTeklifler->setObjectName(QStringLiteral("tabsheetTeklifler"));
    tabsheetMusteriler->setObjectName(QStringLiteral("tabsheetMusteriler"));
    tabsheetUrunler->setObjectName(QStringLiteral("tabsheetUrunler"));
    paToplamTeklifler->setObjectName(QStringLiteral("paToplamTeklifler"));
    paToplamMusteriler->setObjectName(QStringLiteral("paToplamMusteriler"));
    paToplamUrunler->setObjectName(QStringLiteral("paToplamUrunler"));
    pcAna->addWidget(tabsheetTeklifler);
    pcAna->addWidget(tabsheetMusteriler);
    pcAna->addWidget(tabsheetUrunler);
    gridTeklifler->sayacBagla(paToplamTeklifler);
    musteriSayfasi->SayacBagla(paToplamMusteriler);
    urunSayfasi->SayacBagla(paToplamUrunler);

    auto* ayirici = new QSplitter(Qt::Horizontal, this);
    ayirici->addWidget(navbarAna);
    ayirici->addWidget(pcAna);
    ayirici->setStretchFactor(1, 1);
    ayirici->setSizes({195, 777});
    ayirici->setChildrenCollapsible(false);
    setCentralWidget(ayirici);

    // Page context menus: the entries of the lists join them with the lists.
    popupTeklifler = sayfaMenusuOlustur(QStringLiteral("popupTeklifler"), gridTeklifler);
    gridTekliflerKur();

    // Menus.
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
    // Their windows come with their own parts of the program.
    for (QAction* a :
         {actionBirimler, actionMetinler, actionLogodanAl, actionGuncelle, actionAyarlar})
        a->setEnabled(false);
    anaVeriSayfalariniKur();
    actionBirimler->setEnabled(true);
    connect(actionBirimler, &QAction::triggered, this, [this] {
        if (BaglantiHazir()) BirimleriGoster(this);
    });
    // The ready texts, in management mode.
    actionMetinler->setEnabled(true);
    connect(actionMetinler, &QAction::triggered, this, [this] {
        if (!BaglantiHazir()) return;
        QPointer<TformMetinler> f = new TformMetinler(this);
        f->exec();
        delete f;
    });
    // The settings window and the Logo import refuse others than administrators in
    // their logic too.
    actionAyarlar->setEnabled(true);
    connect(actionAyarlar, &QAction::triggered, this, [this] {
        if (!BaglantiHazir()) return;
        QPointer<TformAyarlar> f = new TformAyarlar(this);
        const TSonuc s = f->Ac();
        const bool tamam = s && f->exec() == QDialog::Accepted;
        delete f;
        if (!s) HataGoster(this, s.mesaj());
        if (tamam) emit ayarlarDegisti();
    });
    actionLogodanAl->setEnabled(true);
    connect(actionLogodanAl, &QAction::triggered, this, [this] {
        if (!BaglantiHazir()) return;
        if (TSonuc y = YoneticiYetkisiGerekli(); !y) return HataGoster(this, y.mesaj());
        QPointer<TformLogodanAl> f = new TformLogodanAl(this);
        f->exec();
        const bool degisti = f && f->veriDegisti();
        delete f;
        if (degisti) emit logoVerileriAlindi();
    });
    // An import changed customers and products: the lists already read follow it.
    connect(this, &TformAna::logoVerileriAlindi, this, [this] {
        musteriSayfasi->VerilerDegisti();
        urunSayfasi->VerilerDegisti();
    });

    menuEylemler = menuBar()->addMenu(QStringLiteral("&Eylemler"));
    menuYardim = menuBar()->addMenu(QStringLiteral("&Yardım"));
    actionSurumGecmisi = menuYardim->addAction(QStringLiteral("&Sürüm Geçmişi..."));
    menuYardim->addSeparator();
    actionHakkinda = menuYardim->addAction(QStringLiteral("&Program Hakkında..."));

    connect(actionKurlar, &QAction::triggered, this, &TformAna::actionKurlarExecute);
    // A new quote in the editor; the counts follow a save or a print.
    actionTekliflerEkle->setEnabled(true);
    connect(actionTekliflerEkle, &QAction::triggered, this, [this] {
        if (!BaglantiHazir()) return;
        QPointer<TformTeklif> f = new TformTeklif(this);
        const TSonuc s = f->YeniTeklif();
        const bool tamam = s && f->exec() == QDialog::Accepted;
        const bool yazdirildi = f && f->yazdirildi();
        const int anahtar = f ? f->model()->teklif().anahtar() : 0;
        delete f;
        if (!s) HataGoster(this, s.mesaj());
        if (tamam || yazdirildi) TeklifKaydedildi(anahtar);
    });
    connect(actionParolaDegistir, &QAction::triggered, this,
            &TformAna::actionParolaDegistirExecute);
    connect(actionKapat, &QAction::triggered, this, &QWidget::close);
    connect(actionYetkililer, &QAction::triggered, this, &TformAna::actionYetkililerExecute);
    connect(actionSurumGecmisi, &QAction::triggered, this, &TformAna::actionSurumGecmisiExecute);
    connect(actionHakkinda, &QAction::triggered, this, &TformAna::actionHakkindaExecute);
    // "&Eylemler" checks its entries again as the page's context menu does. They
    // keep that state when it closes: it is the focused row's, which the pages follow.
    connect(menuEylemler, &QMenu::aboutToShow, this, [this] {
        if (QMenu* m =
                qobject_cast<QMenu*>(pcAna->currentWidget()->property("popup").value<QObject*>()))
            emit m->aboutToShow();
    });

    // Status bar.
    statusVT = new QLabel(this);
    statusVT->setObjectName(QStringLiteral("statusVT"));
    statusVT->setPixmap(st->standardIcon(QStyle::SP_DriveHDIcon).pixmap(16, 16));
    statusVT->setFixedWidth(25);
    statusVT->setAlignment(Qt::AlignCenter);
    statusKullanici = new QLabel(this);
    statusKullanici->setObjectName(QStringLiteral("statusKullanici"));
    statusSurum = new QLabel(SurumNumarasi(), this);
    statusSurum->setObjectName(QStringLiteral("statusSurum"));
    statusSurum->setToolTip(QStringLiteral("Uygulama sürümü"));
    statusSaat = new QLabel(this);
    statusSaat->setObjectName(QStringLiteral("statusSaat"));
    statusGuncelleme = new QLabel(this);
    statusGuncelleme->setObjectName(QStringLiteral("statusGuncelleme"));
    statusGuncelleme->setPixmap(st->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16));
    statusGuncelleme->setFixedWidth(25);
    statusBaglanti = new QLabel(this);
    statusBaglanti->setObjectName(QStringLiteral("statusBaglanti"));
    statusBaglanti->setStyleSheet(QStringLiteral("color: #b00000;"));
    statusBaglanti->hide();
    statusBar()->addWidget(statusVT);
    statusBar()->addWidget(statusKullanici);
    statusBar()->addWidget(statusBaglanti, 1);
    statusBar()->addPermanentWidget(statusSurum);
    statusBar()->addPermanentWidget(statusSaat);
    statusBar()->addPermanentWidget(statusGuncelleme);
    statusBar()->setSizeGripEnabled(true);

    m_saat = new QTimer(this);
    m_saat->setInterval(1000);
    auto saatiYaz = [this] {
        statusSaat->setText(
            QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    };
    connect(m_saat, &QTimer::timeout, this, saatiYaz);
    saatiYaz();
    m_saat->start();

    timerTazele = new QTimer(this);
    timerTazele->setObjectName(QStringLiteral("timerTazele"));
    timerTazele->setInterval(kDakika);
    connect(timerTazele, &QTimer::timeout, this, &TformAna::timerTazeleTimer);
    timerGuncelle = new QTimer(this);
    timerGuncelle->setObjectName(QStringLiteral("timerGuncelle"));
    timerGuncelle->setInterval(kDakika);
    timerGuncelle->setSingleShot(true);
    GuncellemeBildirimiKur(timerGuncelle, statusGuncelleme, actionGuncelle, this);

    connect(navbarAna, &QToolBox::currentChanged, this, &TformAna::navbarAnaActiveGroupChanged);
    connect(comboTekliflerFiltreleYillar, &QComboBox::activated, this,
            [this] { emit teklifSuzgeciDegisti(); });
    connect(checkBenimTekliflerim, &QCheckBox::clicked, this,
            [this] { emit teklifSuzgeciDegisti(); });
    connect(this, &TformAna::teklifSuzgeciDegisti, this, &TformAna::TeklifSuzgeciniUygula);
    connect(this, &TformAna::durumSecildi, this, &TformAna::DurumFiltresiUygula);

    resize(972 + 20, 508 + menuBar()->sizeHint().height() + 19);
    FormCreate();
}

TformAna::~TformAna() {
    if (formAna == this) formAna = nullptr;
}

QWidget* TformAna::navGrubu(int grup) {
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);
    QAction* ekle = grup == 0   ? actionTekliflerEkle
                    : grup == 1 ? musteriSayfasi->ekleEylemi()
                                : urunSayfasi->ekleEylemi();
    l->addWidget(eylemDugmesi(ekle, p));
    l->addWidget(ayiriciCizgi(p));
    if (grup == 0) {
        comboTekliflerFiltreleYillar = new QComboBox(p);
        comboTekliflerFiltreleYillar->setObjectName(QStringLiteral("comboTekliflerFiltreleYillar"));
        checkBenimTekliflerim = new QCheckBox(QStringLiteral("Sadece benim tekliflerim"), p);
        checkBenimTekliflerim->setObjectName(QStringLiteral("checkBenimTekliflerim"));
        l->addWidget(comboTekliflerFiltreleYillar);
        l->addWidget(checkBenimTekliflerim);
        l->addSpacing(15);
        QStyle* st = style();
        auto satir = [&](const QString& b, QStyle::StandardPixmap ikon, int durum) {
            auto* s = new TDurumSatiri(b, st->standardIcon(ikon), p);
            connect(s, &TDurumSatiri::tiklandi, this, [this, durum] { emit durumSecildi(durum); });
            l->addWidget(s);
            return s;
        };
        durumTaslak = satir(QStringLiteral("Taslak"), QStyle::SP_FileIcon, 0);
        durumBeklemede = satir(QStringLiteral("Beklemede"), QStyle::SP_BrowserReload, 10);
        durumSuresiGecenler =
            satir(QStringLiteral("Süresi Geçenler"), QStyle::SP_MessageBoxWarning, -1);
        durumSuresiGecenler->layout()->setContentsMargins(14, 2, 14, 2);
        QFont f = durumSuresiGecenler->rakam->font();
        f.setBold(false);
        durumSuresiGecenler->rakam->setFont(f);
        durumKabul = satir(QStringLiteral("Kabul"), QStyle::SP_DialogApplyButton, 20);
        durumRed = satir(QStringLiteral("Red"), QStyle::SP_DialogCancelButton, 30);
        durumToplam = satir(QStringLiteral("Toplam"), QStyle::SP_FileDialogListView, -2);
        QFont fb = durumToplam->baslik->font();
        fb.setBold(true);
        durumToplam->baslik->setFont(fb);
        rakamTaslak = durumTaslak->rakam;
        rakamBeklemede = durumBeklemede->rakam;
        rakamSuresiGecenler = durumSuresiGecenler->rakam;
        rakamKabul = durumKabul->rakam;
        rakamRed = durumRed->rakam;
        rakamToplam = durumToplam->rakam;
        rakamTaslak->setObjectName(QStringLiteral("rakamTaslak"));
        rakamBeklemede->setObjectName(QStringLiteral("rakamBeklemede"));
        rakamSuresiGecenler->setObjectName(QStringLiteral("rakamSuresiGecenler"));
        rakamKabul->setObjectName(QStringLiteral("rakamKabul"));
        rakamRed->setObjectName(QStringLiteral("rakamRed"));
        rakamToplam->setObjectName(QStringLiteral("rakamToplam"));
    }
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
    l->addWidget(icerik, 1);
    return sayfa;
}

QMenu* TformAna::sayfaMenusuOlustur(const QString& ad, TGrid* grid) {
    auto* m = new QMenu(this);
    m->setObjectName(ad);
    QMenu* aktar = m->addMenu(QStringLiteral("&Aktar"));
    aktar->setObjectName(ad + QStringLiteral("Aktar"));
    const QList<QPair<QString, QString>> turler = {
        {QStringLiteral("&Excel Dosyasına Aktar..."), QStringLiteral("EXCEL")},
        {QStringLiteral("&HTML Dosyasına Aktar..."), QStringLiteral("HTML")},
        {QStringLiteral("&Metin Dosyasına Aktar..."), QStringLiteral("TEXT")},
        {QStringLiteral("&XML Dosyasına Aktar..."), QStringLiteral("XML")}};
    for (const auto& t : turler) {
        const QString tur = t.second;
        QAction* a = aktar->addAction(t.first);
        connect(a, &QAction::triggered, this, [grid, tur] { GridDisariAktar(tur, grid); });
    }
    connect(grid, &TGrid::baglamMenusuIstendi, m, [m](const QPoint& p) { m->popup(p); });
    return m;
}

namespace {
// The customer's quotes grid shows what the quotes grid shows, without its colours.
void teklifSutunlariniKopyala(TGrid* kaynak, TGrid* hedef, const QStringList& sutunlar) {
    QStringList gorunen;
    QList<QPair<int, QString>> sira;
    for (const QString& ad : sutunlar) {
        const int ks = kaynak->sutun(ad);
        if (ks < 0 || kaynak->sutunGizli(ad)) {
            hedef->setSutunBasligi(ad, QString());
            continue;
        }
        hedef->setSutunBasligi(ad, kaynak->proxy()->sutunBasligi(ks));
        if (!kaynak->proxy()->bicim(ks).isEmpty())
            hedef->setSutunBicimi(ad, kaynak->proxy()->bicim(ks));
        const auto liste = kaynak->proxy()->degerListesi(ks);
        if (!liste.isEmpty()) hedef->setSutunDegerListesi(ad, liste);
        hedef->setSutunGenisligi(ad, qMax(20, kaynak->sutunGenisligi(ad)), 0);
        sira.append({kaynak->gorunum()->header()->visualIndex(ks), ad});
    }
    std::sort(sira.begin(), sira.end());
    for (const auto& s : sira) gorunen << s.second;
    hedef->setGorunenSutunlar(gorunen);
}
}  // namespace

void TformAna::anaVeriSayfalariniKur() {
    musteriSayfasi->setTeklifGridiKurucu([this](TGrid* hedef, const QStringList& sutunlar) {
        teklifSutunlariniKopyala(gridTeklifler, hedef, sutunlar);
    });
    // A new quote for the focused customer; the contact person is left to the user,
    // from the customer's list.
    connect(musteriSayfasi, &TMusteriSayfasi::yeniTeklifIstendi, this, [this](int musteri) {
        const auto m = TeklifSecenekleri::Musteri(dm1->vt().baglanti(), musteri);
        if (!m) return HataGoster(this, m.mesaj());
        if (m->isEmpty()) return HataGoster(this, AnaVeriSilinmisMesaji());
        QPointer<TformTeklif> f = new TformTeklif(this);
        if (const TSonuc s = f->YeniTeklif(); !s) {
            delete f;
            return HataGoster(this, s.mesaj());
        }
        f->model()->MusteriAta(*m);
        const bool tamam = f->exec() == QDialog::Accepted;
        const bool yazdirildi = f && f->yazdirildi();
        const int anahtar = f ? f->model()->teklif().anahtar() : 0;
        delete f;
        if (tamam || yazdirildi) {
            // The quotes page focuses the new quote once its row is read.
            TeklifKaydedildi(anahtar);
            musteriSayfasi->MusteriTeklifleriniOku();
        }
    });
    connect(musteriSayfasi, &TMusteriSayfasi::teklifAcIstendi, this, [this](int anahtar) {
        QPointer<TformTeklif> f = new TformTeklif(this);
        if (!f->TeklifAc(anahtar)) {
            delete f;
            musteriSayfasi->MusteriTeklifleriniOku();
            return;
        }
        const bool tamam = f->exec() == QDialog::Accepted;
        delete f;
        if (tamam) musteriSayfasi->MusteriTeklifleriniOku();
    });
}

void TformAna::FormCreate() {
    setWindowTitle(ProgramAdi());
    tabsheetTeklifler->setProperty("popup", QVariant::fromValue<QObject*>(popupTeklifler));
    tabsheetMusteriler->setProperty("popup",
                                    QVariant::fromValue<QObject*>(musteriSayfasi->eylemMenusu()));
    tabsheetUrunler->setProperty("popup",
                                 QVariant::fromValue<QObject*>(urunSayfasi->eylemMenusu()));

    const TBaglantiBilgisi& b = dm1->vt().baglantiBilgisi();
    statusVT->setToolTip(QStringLiteral("Veritabanı: Firebird (") +
                         (b.yerel ? QStringLiteral("yerel") : b.sunucu) + QStringLiteral(") (") +
                         b.veritabani + QStringLiteral(")"));
    statusKullanici->setText(dm1->oturum().kullanici());
    statusKullanici->setToolTip(QStringLiteral("Kullanıcı"));

    navbarAna->setCurrentIndex(0);
    pcAna->setCurrentIndex(SayfaTeklifler);
    statusGuncelleme->hide();
    EylemleriKur();

    comboTekliflerFiltreleYillar->addItems(YilListesi(QDate::currentDate()));
    comboTekliflerFiltreleYillar->setCurrentIndex(0);
    OzellikleriOku();
    TeklifSuzgeciniUygula();

    timerTazele->start();
    if (YoneticiMi()) timerGuncelle->start();
}

void TformAna::showEvent(QShowEvent* e) {
    if (m_gosterildi) {
        QMainWindow::showEvent(e);
        return;
    }
    m_gosterildi = true;
    PencereyiOku();
    QMainWindow::showEvent(e);
    FormShow();
}

void TformAna::FormShow() {
    for (TGrid* g : {gridTeklifler, tvTeklifUrunler}) GridAyarla(g);
    gridTeklifler->setCokluSecim(true);
    gridTeklifler->sirala(TTeklifListeModeli::SutunAdi(TTeklifListeModeli::PK_TEKLIFLER),
                          Qt::DescendingOrder);
    // The lines panel looks as the editor's lines grid: no filter row, no header lists.
    tvTeklifUrunler->setBaslikFiltreleri(false);
    tvTeklifUrunler->setFiltreSatiri(false);
    tvTeklifUrunler->setSiralama(false);
    FormStilUygula(this);
    // The count panels sit in the page headings but keep the normal text size.
    for (QLabel* p : {paToplamTeklifler, paToplamMusteriler, paToplamUrunler})
        p->setFont(QApplication::font());
    menuYonetim->menuAction()->setVisible(YoneticiMi());
    // A saved filter of the quote list comes back switched on.
    if (gridTeklifler->filtreyiYukle(FiltreDosyasi())) gridTeklifler->setFiltreEtkin(true);
    gridTeklifler->ilkSatiraGit();
    tvTeklifUrunler->ilkSatiraGit();
    gridTeklifler->sutunuIcerigeSigdir(TTeklifListeModeli::SutunAdi(TTeklifListeModeli::TEKLIF_NU));
}

QStringList TformAna::YilListesi(const QDate& bugun) {
    QStringList l{QStringLiteral("Tüm yılları göster")};
    for (int i = 0; i < 5; ++i) l << QStringLiteral("%1 yılını göster").arg(bugun.year() - i);
    return l;
}

void TformAna::TeklifSayilariniGoster() {
    TSonuc durum = dm1->vt().BaglantiyiSagla();
    if (durum) {
        const TDegerSonucu<TTeklifSayilari> r = TTeklifDeposu().TeklifSayilari(TeklifListeKosulu());
        if (r) return SayilariGoster(*r);
        durum = r.sonuc();
    }
    SayilariGoster(durum);
}

void TformAna::SayilariGoster(const TTeklifSayilari& s) {
    const QList<QLabel*> rakamlar = {rakamTaslak, rakamBeklemede, rakamSuresiGecenler,
                                     rakamKabul,  rakamRed,       rakamToplam};
    const int sayilar[] = {s.taslak, s.beklemede, s.suresiGecen, s.kabul, s.red, s.toplam};
    for (int i = 0; i < rakamlar.size(); ++i) {
        rakamlar[i]->setText(QString::number(sayilar[i]));
        rakamlar[i]->setToolTip(QString());
    }
    VeritabaniDurumu(TSonuc::basari());
}

void TformAna::SayilariGoster(const TSonuc& durum) {
    const QList<QLabel*> rakamlar = {rakamTaslak, rakamBeklemede, rakamSuresiGecenler,
                                     rakamKabul,  rakamRed,       rakamToplam};
    if (!durum)
        for (QLabel* l : rakamlar) {
            l->setText(kSayiYok);
            l->setToolTip(durum.mesaj());
        }
    VeritabaniDurumu(durum);
}

void TformAna::VeritabaniDurumu(const TSonuc& durum) {
    if (durum) {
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
    m_vtHatasi = durum.mesaj().isEmpty() ? QStringLiteral("Veritabanı okunamadı.") : durum.mesaj();
    statusBaglanti->setText(m_vtHatasi);
    statusBaglanti->setToolTip(m_vtHatasi);
    statusBaglanti->show();
    if (ilk) HataGoster(this, m_vtHatasi);
}

bool TformAna::BaglantiHazir() {
    const TSonuc s = dm1->vt().BaglantiyiSagla();
    if (!s) {
        // Asked for by the user: the reason is shown every time.
        const bool ilk = m_vtHatasi.isEmpty();
        VeritabaniDurumu(s);
        if (!ilk) HataGoster(this, s.mesaj());
        return false;
    }
    VeritabaniDurumu(s);
    return true;
}

int TformAna::SeciliYil() const {
    const int i = comboTekliflerFiltreleYillar->currentIndex();
    if (i <= 0) return 0;
    return comboTekliflerFiltreleYillar->currentText().section(QLatin1Char(' '), 0, 0).toInt();
}

TformAna::Sayfa TformAna::aktifSayfa() const {
    return static_cast<Sayfa>(pcAna->currentIndex());
}

void TformAna::SayfaGoster(Sayfa s) {
    navbarAna->setCurrentIndex(int(s));
}

void TformAna::navbarAnaActiveGroupChanged(int grup) {
    const Sayfa s = grup == 1 ? SayfaMusteriler : grup == 2 ? SayfaUrunler : SayfaTeklifler;
    if (pcAna->currentIndex() != int(s)) pcAna->setCurrentIndex(int(s));
    EylemleriKur();
    // A list is read on the first visit of its page.
    if (s == SayfaMusteriler) musteriSayfasi->Goster();
    if (s == SayfaUrunler) urunSayfasi->Goster();
    emit sayfaDegisti(int(s));
}

void TformAna::EylemleriKur() {
    // "&Eylemler" lends the page's context-menu entries; the same QAction objects,
    // so a shortcut is live only while its page is in view.
    menuEylemler->clear();
    QMenu* kaynak = qobject_cast<QMenu*>(
        pcAna->currentWidget() ? pcAna->currentWidget()->property("popup").value<QObject*>()
                               : nullptr);
    menuEylemler->menuAction()->setVisible(kaynak != nullptr);
    if (!kaynak) return;
    menuEylemler->addActions(kaynak->actions());
}

QString TformAna::FiltreDosyasi() const {
    QString yol = dm1->ayarlar().kisisel().yol();
    const QFileInfo fi(yol);
    if (!fi.suffix().isEmpty()) yol.chop(fi.suffix().size() + 1);
    return yol + QStringLiteral("_Teklifler.flt");
}

void TformAna::OzellikleriOku() {
    const TAyarDosyasi& a = dm1->ayarlar().kisisel();
    const bool panel = kPanelGorunur.oku(a), revizeler = kAltSeviyeGorunur.oku(a);
    {
        const QSignalBlocker b1(actionAyrintiGoster), b2(actionRevizeGoster);
        actionAyrintiGoster->setChecked(panel);
        actionRevizeGoster->setChecked(revizeler);
    }
    sizepanelTeklifUrunler->setVisible(panel);
    const int yukseklik = kPanelYuksekligi.oku(a);
    if (yukseklik > 0) {
        const QList<int> b = splitterTeklifler->sizes();
        const int toplam = qMax(b.value(0) + b.value(1), yukseklik + 100);
        splitterTeklifler->setSizes({toplam - yukseklik, yukseklik});
    }
    gridTeklifler->setAltSeviyeGorunur(revizeler);
    const int yil = kSeciliYil.oku(a);
    if (yil >= 0 && yil < comboTekliflerFiltreleYillar->count())
        comboTekliflerFiltreleYillar->setCurrentIndex(yil);
    checkBenimTekliflerim->setChecked(kBenimTekliflerim.oku(a));
}

void TformAna::OzellikleriYaz() {
    TAyarDosyasi& a = dm1->ayarlar().kisisel();
    const int yukseklik = sizepanelTeklifUrunler->isVisible() || !isVisible()
                              ? sizepanelTeklifUrunler->height()
                              : splitterTeklifler->sizes().value(1);
    QString hata;
    const bool ok = kPanelGorunur.yaz(a, !sizepanelTeklifUrunler->isHidden(), &hata) &&
                    kPanelYuksekligi.yaz(a, yukseklik, &hata) &&
                    kAltSeviyeGorunur.yaz(a, gridTeklifler->altSeviyeGorunur(), &hata) &&
                    kSeciliYil.yaz(a, comboTekliflerFiltreleYillar->currentIndex(), &hata) &&
                    kBenimTekliflerim.yaz(a, checkBenimTekliflerim->isChecked(), &hata);
    if (!ok) HataGoster(this, hata);
    gridTeklifler->filtreyiKaydet(FiltreDosyasi());
}

void TformAna::PencereyiOku() {
    if (PencereYeriniOku(this, dm1->ayarlar().kisisel(), kYer)) return;
    // The first start: most of the screen, so that the lists' customer and subject
    // columns are readable (the design size leaves them a few pixels).
    if (const QScreen* ekran = screen()) {
        const QRect alan = ekran->availableGeometry();
        const QSize boyut = size().expandedTo(alan.size() * 0.85).boundedTo(alan.size());
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, boyut, alan));
    }
}

void TformAna::PencereyiYaz() {
    QString hata;
    if (!PencereYeriniYaz(this, dm1->ayarlar().kisisel(), kYer, &hata)) HataGoster(this, hata);
}

void TformAna::closeEvent(QCloseEvent* e) {
    if (!Dogrula(this, QStringLiteral("Programı kapatmak istediğinize emin misiniz?"))) {
        e->ignore();
        return;
    }
    OzellikleriYaz();
    PencereyiYaz();
    timerTazele->stop();
    timerGuncelle->stop();
    e->accept();
}

bool TformAna::timerTazeleTimer() {
    if (m_tazeleMesgul) return false;
    // Never re-read the list under an open quote editor: it may hold the list's row.
    if (findChild<QWidget*>(QStringLiteral("formTeklif"))) return false;
    if (aktifSayfa() != SayfaTeklifler) return false;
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

void TformAna::actionParolaDegistirExecute() {
    if (!BaglantiHazir()) return;
    QPointer<TformKullanici> f = new TformKullanici(this);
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

// --- the quotes page ------------------------------------------------------------

namespace {
const QColor kAcikKirmizi(0xFF, 0xCC, 0xCC);
const QColor kAcikYesil(0xE8, 0xF7, 0xE8);

// The picture of a status by its picture number in TEKLIF_DURUMLAR.
QIcon durumResmi(QStyle* st, int gorsel) {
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
}  // namespace

void TformAna::gridTekliflerKur() {
    using M = TTeklifListeModeli;
    teklifListesi = new TTeklifListeModeli(this);
    revizeListesi = new TTeklifListeModeli(this);
    revizeListesi->setObjectName(QStringLiteral("tvRevizeler"));
    revizeListesi->setRevizeler(true);
    TGrid* g = gridTeklifler;
    g->setModel(teklifListesi);
    // Under each quote the earlier versions of its chain (REVIZE_ASLI); a quote
    // never revised has 0 there and no version carries 0.
    g->setAltSeviye(revizeListesi, M::SutunAdi(M::REVIZE_ASLI), M::SutunAdi(M::REVIZE_ASLI));
    g->setAltSeviyeStili(styleZeminRevize);
    connect(teklifListesi, &TTeklifListeModeli::okumaBitti, this, &TformAna::TeklifListesiOkundu);
    connect(revizeListesi, &TTeklifListeModeli::okumaBitti, this, &TformAna::RevizelerOkundu);

    // The focused quote's lines, shown as the editor shows them.
    teklifSatirlari = new TTeklifModeli(nullptr, this);
    teklifSatirlari->setDuzenlenebilir(false);
    SatirGridiniKur(tvTeklifUrunler, teklifSatirlari->satirModeli());
    tvTeklifUrunler->setSiralama(false);
    tvTeklifUrunler->setFiltreSatiri(false);
    m_satirZamanlayici = new QTimer(this);
    m_satirZamanlayici->setSingleShot(true);
    m_satirZamanlayici->setInterval(0);  // one reading for a burst of focus changes
    connect(m_satirZamanlayici, &QTimer::timeout, this, &TformAna::TeklifSatirlariniGoster);
    connect(g, &TGrid::odakDegisti, m_satirZamanlayici, qOverload<>(&QTimer::start));
    connect(tvTeklifUrunler, &TGrid::satirCiftTiklandi, this,
            [this] { actionTekliflerDegistirExecute(-1); });
    // Hidden columns carry no caption: the quotes grid offers no column chooser.
    for (int i = 0; i < M::SutunSayisi; ++i) g->setSutunBasligi(M::SutunAdi(i), QString());
    const QList<QPair<int, QString>> basliklar = {
        {M::PK_TEKLIFLER, QStringLiteral("Nu.")},
        {M::TEKLIF_NU, QStringLiteral("Teklif Nu.")},
        {M::TEKLIF_TARIH, QStringLiteral("Tarih")},
        {M::TEKLIF_MIAT, QStringLiteral("Miat")},
        {M::MUSTERI_AD, QStringLiteral("Müşteri")},
        {M::TEKLIF_KONU, QStringLiteral("Konu")},
        {M::TEKLIF_GENEL_TOPLAM, QStringLiteral("Toplam")},
        {M::TEKLIF_KUR_BIRIM, QStringLiteral("Kur")},
        {M::PK_TEKLIF_DURUMLAR, QStringLiteral("Durumu")},
        {M::TEKLIF_HAZIRLAYAN, QStringLiteral("Hazırlayan")},
        {M::NOT_VAR, QStringLiteral("Not")}};
    QStringList gorunen;
    for (const auto& b : basliklar) {
        g->setSutunBasligi(M::SutunAdi(b.first), b.second);
        gorunen << M::SutunAdi(b.first);
    }
    g->setGorunenSutunlar(gorunen);
    // Proportions as the list was laid out; the minimums keep a date, an amount and
    // a status name whole in the program's font, and a key on an indented revision row.
    const QList<std::tuple<int, int, int>> genislikler = {{M::PK_TEKLIFLER, 40, 80},
                                                          {M::TEKLIF_NU, 100, 30},
                                                          {M::TEKLIF_TARIH, 65, 80},
                                                          {M::TEKLIF_MIAT, 65, 80},
                                                          {M::MUSTERI_AD, 500, 0},
                                                          {M::TEKLIF_KONU, 500, 0},
                                                          {M::TEKLIF_GENEL_TOPLAM, 120, 100},
                                                          {M::TEKLIF_KUR_BIRIM, 34, 40},
                                                          {M::PK_TEKLIF_DURUMLAR, 80, 100},
                                                          {M::TEKLIF_HAZIRLAYAN, 120, 90},
                                                          {M::NOT_VAR, 25, 40}};
    for (const auto& [s, oran, enAz] : genislikler)
        g->setSutunGenisligi(M::SutunAdi(s), oran, enAz);
    g->setSutunBicimi(M::SutunAdi(M::TEKLIF_TARIH), QStringLiteral("dd.MM.yyyy"));
    g->setSutunBicimi(M::SutunAdi(M::TEKLIF_MIAT), QStringLiteral("dd.MM.yyyy"));
    g->setSutunBicimi(M::SutunAdi(M::TEKLIF_GENEL_TOPLAM), QStringLiteral(",0.00"));
    g->setSutunHizalama(M::SutunAdi(M::PK_TEKLIF_DURUMLAR), Qt::AlignLeft | Qt::AlignVCenter);
    // The list marks the quotes that have a note; the note itself is the mark's hint,
    // read for that row alone when the mouse rests on it.
    g->setSutunDegerListesi(M::SutunAdi(M::NOT_VAR),
                            {{1, QStringLiteral("…"), QIcon()}, {0, QString(), QIcon()}});
    g->setSutunHizalama(M::SutunAdi(M::NOT_VAR), Qt::AlignCenter);
    g->setIpucuSaglayici([this](const QModelIndex& k) {
        auto* m = qobject_cast<const TTeklifListeModeli*>(k.model());
        if (k.column() != M::NOT_VAR || (m != teklifListesi && m != revizeListesi))
            return QString();
        const TDegerSonucu<QString> r = m->NotOku(k.row());
        return r ? *r : r.mesaj();
    });

    g->setHucreBoyayici([this](const QModelIndex& k, THucreGorunumu& h) {
        if (!k.isValid() || k.model() != teklifListesi) return;
        const int durum = teklifListesi->deger(k.row(), M::PK_TEKLIF_DURUMLAR).toInt();
        const bool miat = k.column() == M::TEKLIF_MIAT;
        if (durum == 10 && miat) {
            const QDate d = teklifListesi->deger(k.row(), M::TEKLIF_MIAT).toDate();
            h.zemin = d.isValid() && d < QDate::currentDate() ? kAcikKirmizi : kAcikYesil;
        } else if (durum == 20) {
            h.zemin = kAcikYesil;
        } else if (durum == 30) {
            h.zemin = kAcikKirmizi;
        }
    });

    // Entries of the context menu and "&Eylemler", in their order, before "&Aktar".
    actionTekliflerDegistir = new QAction(QStringLiteral("Seçili Kayıdı &Göster..."), this);
    actionTekliflerSil = new QAction(QStringLiteral("Seçili Kayıdı &Sil..."), this);
    actionTekliflerSil->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actionTekliflerRevize = new QAction(QStringLiteral("Seçili Teklifi &Revize Et..."), this);
    actionTekliflerKopyala = new QAction(QStringLiteral("Teklifi &Kopyala..."), this);
    actionTekliflerGorev = new QAction(QStringLiteral("Teklifi Outlook'a Görev Olarak Ekle"), this);
    actionBeklemedenRede = new QAction(QStringLiteral("Beklemede -> Red"), this);
    actionTekliflerYazdir = new QAction(QStringLiteral("&Yazdır"), this);
    actionTekliflerYazdir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_gorevEkleyici = std::make_unique<TIcsGorevEkleyici>();
    actionAyrintiGoster = new QAction(QStringLiteral("Teklif Ayrıntısını Aşağıda Göster"), this);
    actionAyrintiGoster->setCheckable(true);
    actionRevizeGoster = new QAction(QStringLiteral("Revize Edilmiş Teklifleri Göster"), this);
    actionRevizeGoster->setCheckable(true);
    auto* durumMenusu = new QMenu(QStringLiteral("Durumu Değiştir"), popupTeklifler);
    durumMenusu->setObjectName(QStringLiteral("popupTekliflerDurum"));
    durumMenusu->addAction(actionBeklemedenRede);
    QAction* aktar = popupTeklifler->actions().value(0);
    popupTeklifler->insertActions(
        aktar,
        {actionTekliflerEkle, actionTekliflerDegistir, actionTekliflerSil, actionTekliflerRevize,
         actionTekliflerKopyala, actionTekliflerGorev, durumMenusu->menuAction()});
    popupTeklifler->insertSeparator(aktar);
    popupTeklifler->insertAction(aktar, actionTekliflerYazdir);
    popupTeklifler->addSeparator();
    popupTeklifler->addAction(actionAyrintiGoster);
    popupTeklifler->addAction(actionRevizeGoster);
    popupTeklifler->addSeparator();
    popupTeklifler->addAction(actionTekliflerYenile);
    // Shortcuts work on the page's grid while the menu is closed.
    for (QAction* a : {actionTekliflerSil, actionTekliflerYazdir, actionTekliflerYenile})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    tabsheetTeklifler->addActions(
        {actionTekliflerSil, actionTekliflerYazdir, actionTekliflerYenile});

    // The entries follow the focused row at all times: a shortcut or a button obeys
    // the same rules as the menu. The menu asks the database again as it opens.
    connect(popupTeklifler, &QMenu::aboutToShow, this, [this] { TeklifEylemleriniAyarla(true); });
    connect(g, &TGrid::odakDegisti, this, [this] { TeklifEylemleriniAyarla(); });
    // New rows leave no focus without a word; a changed row may change its rules.
    auto ayarla = [this] { TeklifEylemleriniAyarla(); };
    connect(g->proxy(), &QAbstractItemModel::modelReset, this, ayarla);
    connect(g->proxy(), &QAbstractItemModel::layoutChanged, this, ayarla);
    connect(g->proxy(), &QAbstractItemModel::rowsInserted, this, ayarla);
    connect(g->proxy(), &QAbstractItemModel::rowsRemoved, this, ayarla);
    connect(g->proxy(), &QAbstractItemModel::dataChanged, this, ayarla);
    TeklifEylemleriniAyarla();
    connect(actionTekliflerYenile, &QAction::triggered, this,
            &TformAna::actionTekliflerYenileExecute);
    connect(actionTekliflerDegistir, &QAction::triggered, this,
            [this] { actionTekliflerDegistirExecute(-1); });
    connect(actionTekliflerSil, &QAction::triggered, this, &TformAna::actionTekliflerSilExecute);
    connect(actionTekliflerKopyala, &QAction::triggered, this,
            &TformAna::actionTekliflerKopyalaExecute);
    connect(actionTekliflerRevize, &QAction::triggered, this, &TformAna::menuTeklifRevizeEtClick);
    connect(actionBeklemedenRede, &QAction::triggered, this, &TformAna::menuBeklemedenRedeClick);
    connect(actionTekliflerYazdir, &QAction::triggered, this,
            &TformAna::actionTekliflerYazdirExecute);
    connect(actionTekliflerGorev, &QAction::triggered, this,
            &TformAna::actionTekliflerGorevExecute);
    connect(actionAyrintiGoster, &QAction::toggled, this, [this](bool g) {
        sizepanelTeklifUrunler->setVisible(g);
        if (g) TeklifSatirlariniGoster();
    });
    connect(actionRevizeGoster, &QAction::toggled, this, [this](bool g) {
        gridTeklifler->setAltSeviyeGorunur(g);
        if (g) {
            const TSonuc s = revizeListesi->Yukle({});
            if (!s) VeritabaniDurumu(s);
        }
    });
    connect(g, &TGrid::enterBasildi, this, [this] { actionTekliflerDegistirExecute(-1); });
    connect(g, &TGrid::satirCiftTiklandi, this, [this](const QModelIndex& k, int sutun) {
        if (!k.isValid()) return;
        if (gridTeklifler->altSatirMi(k))
            RevizeyiGoster(revizeListesi->anahtar(k.row()));
        else
            actionTekliflerDegistirExecute(sutun);
    });
}

TTeklifListeKosulu TformAna::TeklifListeKosulu() const {
    TTeklifListeKosulu k;
    k.yil = SeciliYil();
    k.sadeceBenim = checkBenimTekliflerim->isChecked();
    k.kullanici = dm1->oturum().kullanici();
    return k;
}

void TformAna::ListeOkunamadi(const TSonuc& s) {
    for (QLabel* l :
         {rakamTaslak, rakamBeklemede, rakamSuresiGecenler, rakamKabul, rakamRed, rakamToplam}) {
        l->setText(kSayiYok);
        l->setToolTip(s.mesaj());
    }
    VeritabaniDurumu(s);
}

void TformAna::TeklifSuzgeciniUygula() {
    TSonuc s = dm1->vt().BaglantiyiSagla();
    if (s) {
        // The status names come with the list: the value list follows the table.
        const auto durumlar = teklifListesi->DurumlariOku();
        if (durumlar) {
            QList<TDegerOgesi> liste;
            for (const TTeklifDurumu& d : *durumlar)
                liste.append({d.deger, d.ad, durumResmi(style(), d.gorsel)});
            // Shown only on the revision level: a version a later one replaced.
            liste.append({90, QStringLiteral("Revize"), durumResmi(style(), 9)});
            gridTeklifler->setSutunDegerListesi(
                TTeklifListeModeli::SutunAdi(TTeklifListeModeli::PK_TEKLIF_DURUMLAR), liste);
        }
        s = durumlar ? teklifListesi->Yukle(TeklifListeKosulu()) : durumlar.sonuc();
        if (s && gridTeklifler->altSeviyeGorunur()) s = revizeListesi->Yukle({});
    }
    if (!s) return ListeOkunamadi(s);
    TeklifSayilariniGoster();
    TeklifEylemleriniAyarla(true);
    TeklifSatirlariniGoster();
}

void TformAna::TeklifKaydedildi(int anahtar) {
    actionTekliflerYenileExecute();
    m_yenilemeYeri.yeniTeklif = anahtar > 0 ? anahtar : -1;
}

void TformAna::actionTekliflerYenileExecute() {
    // Where the user stands: put back once the rows are in place. A stored quote
    // still waiting for its row keeps its claim through a refresh in between.
    if (!TeklifListesiOkunuyor()) m_yenilemeYeri.yeniTeklif = 0;
    m_yenilemeYeri.odak = OdakTeklif();
    m_yenilemeYeri.secili.clear();
    for (const QModelIndex& i : gridTeklifler->seciliSatirlar())
        if (i.model() == teklifListesi) m_yenilemeYeri.secili << teklifListesi->anahtar(i.row());
    m_yenilemeYeri.kaydirma = gridTeklifler->gorunum()->verticalScrollBar()->value();
    m_yenilemeYeri.sira = -1;
    m_yenilemeYeri.sonrakiler.clear();
    m_yenilemeYeri.oncekiler.clear();
    if (m_yenilemeYeri.odak > 0) {
        // A delete or a status change may take the focused row and the selected ones
        // out of the list: one more than those is kept on either side.
        TGridProxy* p = gridTeklifler->proxy();
        const int sira = gridTeklifler->gorunumIndeksi(gridTeklifler->odakSatir()).row();
        const qsizetype n = m_yenilemeYeri.secili.size() + 1;
        auto anahtar = [&](int r) {
            return teklifListesi->anahtar(gridTeklifler->kaynakIndeksi(p->index(r, 0)).row());
        };
        m_yenilemeYeri.sira = sira;
        for (int r = sira + 1; r < p->rowCount() && m_yenilemeYeri.sonrakiler.size() < n; ++r)
            m_yenilemeYeri.sonrakiler << anahtar(r);
        for (int r = sira - 1; r >= 0 && m_yenilemeYeri.oncekiler.size() < n; --r)
            m_yenilemeYeri.oncekiler << anahtar(r);
    }
    TSonuc s = dm1->vt().BaglantiyiSagla();
    // The program's own connection answers first (a lost one is found here and
    // opened again at the next refresh); the list is then read on a connection of
    // its own, so the window stays free.
    if (s) s = dm1->vt().SorguDeger(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).sonuc();
    if (!s) return ListeOkunamadi(s);
    teklifListesi->YukleArkaPlanda(TeklifListeKosulu());
}

void TformAna::TeklifListesiOkundu(const TSonuc& s) {
    if (teklifListesi->okuyor()) return;  // a newer reading follows
    if (!s) return ListeOkunamadi(s);
    // The versions under the rows come next; the place is put back after both,
    // since a change of either rebuilds the grid's rows.
    if (gridTeklifler->altSeviyeGorunur()) {
        revizeListesi->YukleArkaPlanda({});
        return;
    }
    TeklifListesiYerlestir();
}

void TformAna::RevizelerOkundu(const TSonuc& s) {
    if (revizeListesi->okuyor() || teklifListesi->okuyor()) return;
    if (!s) return ListeOkunamadi(s);
    TeklifListesiYerlestir();
}

void TformAna::TeklifListesiYerlestir() {
    const TYenilemeYeri y = m_yenilemeYeri;
    // The row of a quote as the grid shows it now; invalid when gone or filtered out.
    auto gorunen = [this](int anahtar) {
        const int satir = teklifListesi->satirBul(anahtar);
        return satir < 0 ? QModelIndex()
                         : gridTeklifler->gorunumIndeksi(teklifListesi->index(satir, 0));
    };
    QTreeView* tv = gridTeklifler->gorunum();
    if (y.yeniTeklif != 0) {
        // The stored quote wherever the sort puts it; the first row when the filter
        // hides it.
        const QModelIndex yeni = gorunen(y.yeniTeklif);
        if (yeni.isValid())
            gridTeklifler->odakla(gridTeklifler->kaynakIndeksi(yeni));
        else
            gridTeklifler->ilkSatiraGit();
        m_yenilemeYeri.yeniTeklif = 0;
    } else if (y.odak > 0 && OdakTeklif() != y.odak) {
        if (gorunen(y.odak).isValid()) {
            gridTeklifler->odakla(teklifListesi->index(teklifListesi->satirBul(y.odak), 0));
            for (int k : y.secili) {
                const int r = teklifListesi->satirBul(k);
                if (r >= 0 && k != y.odak) gridTeklifler->secimeEkle(teklifListesi->index(r, 0));
            }
            tv->verticalScrollBar()->setValue(y.kaydirma);
        } else {
            // Deleted, or out of the filter with its new status: the row that followed
            // it, else the one before, else whatever row now has its place.
            QModelIndex yeni;
            for (const QList<int>& l : {y.sonrakiler, y.oncekiler})
                for (int k : l)
                    if (!yeni.isValid()) yeni = gorunen(k);
            const int n = gridTeklifler->proxy()->rowCount();
            if (!yeni.isValid() && n > 0)
                yeni = gridTeklifler->proxy()->index(qBound(0, y.sira, n - 1), 0);
            if (yeni.isValid()) {
                tv->verticalScrollBar()->setValue(y.kaydirma);
                gridTeklifler->odakla(gridTeklifler->kaynakIndeksi(yeni));
            }
        }
    }
    TeklifEylemleriniAyarla(true);
    TeklifSatirlariniGoster();
    if (teklifListesi->sayilar())
        SayilariGoster(*teklifListesi->sayilar());
    else
        TeklifSayilariniGoster();
}

bool TformAna::TeklifListesiOkunuyor() const {
    return teklifListesi->okuyor() || revizeListesi->okuyor();
}

void TformAna::TeklifSatirlariniGoster() {
    if (sizepanelTeklifUrunler->isHidden()) return;
    const int anahtar = OdakTeklif();
    TTeklifBelgesi b;
    if (anahtar > 0) {
        const auto r = TTeklifDeposu().SatirlariOku(anahtar);
        if (!r) return VeritabaniDurumu(r.sonuc());
        b.satirlar = *r;
        const QModelIndex i = gridTeklifler->odakSatir();
        b.teklif.setDeger(Teklifler::PK_TEKLIFLER, anahtar);
        b.teklif.setDeger(Teklifler::TEKLIF_KUR_BIRIM,
                          teklifListesi->deger(i.row(), TTeklifListeModeli::TEKLIF_KUR_BIRIM));
    }
    teklifSatirlari->belgeAta(std::move(b), false);
    tvTeklifUrunler->ilkSatiraGit();
    SatirGridiParaBirimi(tvTeklifUrunler, teklifSatirlari->teklif().kurBirim());
}

int TformAna::OdakTeklif() const {
    const QModelIndex i = gridTeklifler->odakSatir();
    if (!i.isValid() || i.model() != teklifListesi) return 0;
    return teklifListesi->anahtar(i.row());
}

void TformAna::DurumFiltresiUygula(int durum) {
    const QString durumSutunu =
        TTeklifListeModeli::SutunAdi(TTeklifListeModeli::PK_TEKLIF_DURUMLAR);
    if (durum == -2) {
        gridTeklifler->filtreyiTemizle();
        return;
    }
    TKosulGrubu grup;
    QString aciklama;
    if (durum == -1) {
        grup.kosullar << TKosul{durumSutunu, TIslec::Esit, 10, QStringLiteral("Beklemede")};
        TKosul miat{TTeklifListeModeli::SutunAdi(TTeklifListeModeli::TEKLIF_MIAT),
                    TIslec::Kucuk,
                    {},
                    QStringLiteral("bugün")};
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
    gridTeklifler->setFiltre(f);
    gridTeklifler->setFiltreEtkin(true);
}

void TformAna::TeklifEylemleriniAyarla(bool taze) {
    const int anahtar = OdakTeklif();
    const bool secili = anahtar > 0;
    for (QAction* a : {actionTekliflerDegistir, actionTekliflerSil, actionTekliflerKopyala,
                       actionTekliflerGorev})
        a->setEnabled(secili);
    bool revize = false;
    if (secili) {
        const QModelIndex i = gridTeklifler->odakSatir();
        revize = teklifListesi->deger(i.row(), TTeklifListeModeli::REVIZE).toInt() != 1 &&
                 teklifListesi->deger(i.row(), TTeklifListeModeli::PK_TEKLIF_DURUMLAR).toInt() != 0;
    }
    actionTekliflerRevize->setEnabled(revize);
    actionTekliflerYazdir->setEnabled(secili && TeklifSatirliMi(anahtar, taze));
}

bool TformAna::TeklifSatirliMi(int anahtar, bool taze) {
    // Printing needs a line; asked of the database rather than of the lines panel,
    // which may be hidden or still reading.
    if (anahtar <= 0) return false;
    if (taze || anahtar != m_satirAnahtar) {
        m_satirAnahtar = anahtar;
        const TDegerSonucu<QVariant> n = dm1->vt().SorguDeger(
            QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ?"),
            {anahtar});
        m_satirVar = n && n->toInt() > 0;
    }
    return m_satirVar;
}

void TformAna::actionTekliflerDegistirExecute(int sutun) {
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !BaglantiHazir()) return;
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
    if (sutun >= 0 &&
        gridTeklifler->sutunAdi(sutun) == TTeklifListeModeli::SutunAdi(TTeklifListeModeli::NOT_VAR))
        f->NotSayfasiniAc();
    const bool tamam = f->exec() == QDialog::Accepted;
    const bool yazdirildi = f && f->yazdirildi();
    delete f;
    if (tamam || yazdirildi) actionTekliflerYenileExecute();
}

bool TformAna::HazirTeklifiGoster(TTeklifBelgesi belge) {
    QPointer<TformTeklif> f = new TformTeklif(this);
    f->BelgeAta(std::move(belge), true);
    const bool tamam = f->exec() == QDialog::Accepted;
    const bool yazdirildi = f && f->yazdirildi();
    const int anahtar = f ? f->model()->teklif().anahtar() : 0;
    delete f;
    if (tamam || yazdirildi) TeklifKaydedildi(anahtar);
    return tamam;
}

void TformAna::actionTekliflerKopyalaExecute() {
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !BaglantiHazir()) return;
    TTeklifBelgesi kopya;
    const TSonuc s = TTeklifDeposu().Kopyala(anahtar, kopya);
    if (!s) return HataGoster(this, s.mesaj());
    HazirTeklifiGoster(std::move(kopya));
}

void TformAna::menuTeklifRevizeEtClick() {
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !BaglantiHazir()) return;
    TTeklifBelgesi yeni;
    const TSonuc s = TTeklifDeposu().RevizeHazirla(anahtar, yeni);
    if (!s) return HataGoster(this, s.mesaj());
    // The replaced version is marked when the new one is saved, in the same transaction.
    HazirTeklifiGoster(std::move(yeni));
}

void TformAna::actionTekliflerSilExecute() {
    const QModelIndex i = gridTeklifler->odakSatir();
    const int anahtar = OdakTeklif();
    if (anahtar <= 0) return;
    const QString nu = teklifListesi->deger(i.row(), TTeklifListeModeli::TEKLIF_NU).toString();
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

void TformAna::menuBeklemedenRedeClick() {
    using M = TTeklifListeModeli;
    QList<TListedekiTeklif> satirlar;
    for (const QModelIndex& i : gridTeklifler->seciliSatirlar())
        if (i.model() == teklifListesi)
            satirlar.append({teklifListesi->anahtar(i.row()),
                             teklifListesi->deger(i.row(), M::PK_TEKLIF_DURUMLAR).toInt(),
                             teklifListesi->deger(i.row(), M::SURUM).toLongLong()});
    if (satirlar.isEmpty() || !BaglantiHazir()) return;
    const TDegerSonucu<QList<int>> r = TTeklifDeposu().BeklemedenRede(satirlar);
    if (!r) {
        HataGoster(this, r.mesaj());
    } else if (!r->isEmpty()) {
        BilgiVer(this, BeklemedenRedeMesaji(*r));
    }
    actionTekliflerYenileExecute();
}

void TformAna::actionTekliflerYazdirExecute() {
    const QModelIndex i = gridTeklifler->odakSatir();
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !BaglantiHazir()) return;
    // Lines deleted meanwhile by someone else: nothing to print, as the menu says.
    if (!TeklifSatirliMi(anahtar, true)) return TeklifEylemleriniAyarla();
    const int durum = teklifListesi->deger(i.row(), TTeklifListeModeli::PK_TEKLIF_DURUMLAR).toInt();
    const TDegerSonucu<bool> r = TeklifiOnizle(anahtar, this);
    if (!r) return HataGoster(this, r.mesaj());
    if (*r && durum == 0) {
        const TDegerSonucu<bool> d = TTeklifDeposu().YazdirildiIsaretle(anahtar);
        if (!d) HataGoster(this, d.mesaj());
    }
    actionTekliflerYenileExecute();
}

void TformAna::setGorevEkleyici(std::unique_ptr<TGorevEkleyici> e) {
    m_gorevEkleyici = std::move(e);
}

void TformAna::actionTekliflerGorevExecute() {
    using M = TTeklifListeModeli;
    const QModelIndex i = gridTeklifler->odakSatir();
    const int anahtar = OdakTeklif();
    if (anahtar <= 0 || !m_gorevEkleyici) return;
    auto d = [&](M::Sutun s) { return teklifListesi->deger(i.row(), s); };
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
    // No calendar program here: the task can still go into a file.
    if (!Dogrula(this, QStringLiteral("Bu bilgisayarda görevleri açacak bir takvim programı "
                                      "bulunamadı.\nGörev bir dosyaya (.ics) kaydedilsin mi?")))
        return;
    // The number names the file; a number template may hold a slash.
    QString nu = d(M::TEKLIF_NU).toString();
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

void TformAna::RevizeyiGoster(int anahtar) {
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
