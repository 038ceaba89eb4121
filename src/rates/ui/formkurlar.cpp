/*
 * Builds the exchange-rate dialog. A grid bound to TKurlarModeli shows the stored rates of one
 * day, and a side panel holds the download buttons, a last-update label, a calendar and a progress
 * bar. The calendar keeps its own multi-day selection in m_secim, driven by the modifiers that the
 * event filter records for each key or mouse press. Each selection change reloads the grid with
 * the earliest selected day. The download handlers run one TKurIndirici per day under a wait
 * cursor and show progress synchronously, then reload the grid and the last-update label; rights
 * and style are applied on the first show only.
 */
#include "rates/ui/formkurlar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTextCharFormat>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "core/yetki.h"
#include "rates/kurindir.h"
#include "rates/kurlarmodeli.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/stiller.h"
#include "widgets/tgrid.h"

namespace {

// Restores the cursor however a fetch ends.
struct TBeklemeImleci {
    // Override cursors stack, so each instance pushes exactly one wait cursor and its destructor
    // pops that one, also when the scope is left early.
    TBeklemeImleci() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBeklemeImleci() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

// Widgets are built in visual order, and baglantilariKur must run after islemlerPaneli and
// altSatir because it connects the buttons and the calendar those create. Whether or not
// setSelectedDate emits selectionChanged here, the assignments around it leave today as the only
// selected day, as the anchor and as the loaded day.
TformKurlar::TformKurlar(QWidget* parent) : QDialog(parent) {
    // FormCreate
    setWindowTitle(ProgramAdi());
    setObjectName(QStringLiteral("formKurlar"));

    auto* kok = new QVBoxLayout(this);
    kok->addWidget(baslikBandi());
    auto* orta = new QHBoxLayout;
    // Stretch factor 1 gives the middle row (grid and panel) all extra height; the heading band,
    // the rule and the button row keep their size hints.
    kok->addLayout(orta, 1);
    orta->addWidget(kurGridi(), 1);
    orta->addWidget(islemlerPaneli());
    kok->addWidget(altCizgi());
    kok->addLayout(altSatir());
    baglantilariKur();

    setTabOrder(tvKurlar, buBugunkuKurlariAl);
    setTabOrder(buBugunkuKurlariAl, buSeciliGunuInternettenGuncelle);
    setTabOrder(buSeciliGunuInternettenGuncelle, buBuguneGit);
    setTabOrder(buBuguneGit, datenavigatorTakvim);
    setTabOrder(datenavigatorTakvim, buKapat);

    resize(980, 560);
    const QDate bugun = QDate::currentDate();
    m_capa = bugun;
    m_secim = {bugun};
    datenavigatorTakvim->setSelectedDate(bugun);
    secimiBoya();
    GunuGoster(bugun);
}

QWidget* TformKurlar::baslikBandi() {
    auto* paBaslik = new QFrame(this);
    paBaslik->setObjectName(QStringLiteral("paBaslik"));
    auto* baslikDuzen = new QHBoxLayout(paBaslik);
    auto* ikon = new QLabel(paBaslik);
    ikon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    auto* baslik = new QLabel(QStringLiteral("Döviz Kurları"), paBaslik);
    QFont f = baslik->font();
    f.setPointSize(14);
    f.setBold(true);
    baslik->setFont(f);
    baslikDuzen->addWidget(ikon);
    baslikDuzen->addWidget(baslik, 1);
    return paBaslik;
}

QWidget* TformKurlar::kurGridi() {
    // The model works on the shared dm1 connection. Its own error signal is shown as a warning,
    // while failures returned by GunuYukle are shown by GunuGoster as errors.
    m_model = new TKurlarModeli(*dm1, this);
    connect(m_model, &TKurlarModeli::hataOlustu, this,
            [this](const QString& m) { UyariVer(this, m); });

    tvKurlar = new TGrid(this);
    tvKurlar->setObjectName(QStringLiteral("tvKurlar"));
    tvKurlar->setModel(m_model);
    tvKurlar->setBaslik(QStringLiteral("Döviz Kurları"));
    GridAyarla(tvKurlar);
    // One day has at most sixteen rows: no sorting, no moving; cells are edited one by one.
    tvKurlar->setSiralama(false);
    tvKurlar->setSutunTasinabilir(false);
    tvKurlar->setFiltreSatiri(false);
    tvKurlar->setHucreSecimi(true);
    // KAYNAK holds 0 or 1 and is drawn as an icon with no text: a document icon for 0 and a
    // network-drive icon for 1.
    tvKurlar->setSutunDegerListesi(
        QStringLiteral("KAYNAK"),
        {{0, QString(), style()->standardIcon(QStyle::SP_FileDialogContentsView)},
         {1, QString(), style()->standardIcon(QStyle::SP_DriveNetIcon)}});
    tvKurlar->setSutunGenisligi(QStringLiteral("KAYNAK"), 3, 24);
    tvKurlar->setSutunGenisligi(QStringLiteral("KUR_TARIH"), 10, 80);
    tvKurlar->setSutunGenisligi(QStringLiteral("PK_DOVIZLER"), 22, 170);
    // The four rate columns are made editable here; the cell-selection mode set above lets one
    // rate cell be picked and overwritten.
    for (const char* k : {"DOVIZ_ALIS", "DOVIZ_SATIS", "EFEKTIF_ALIS", "EFEKTIF_SATIS"}) {
        tvKurlar->setSutunGenisligi(QLatin1String(k), 13, 90);
        tvKurlar->setSutunDuzenlenebilir(QLatin1String(k), true);
    }
    // Editing starts on a double-click, the platform edit key or any typed key, so a correction
    // can be typed straight over the selected cell.
    tvKurlar->gorunum()->setEditTriggers(QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed);
    return tvKurlar;
}

QWidget* TformKurlar::islemlerPaneli() {
    // The downloads, the last update, the calendar and the progress of a download.
    auto* paIslemler = new QGroupBox(QStringLiteral("İşlemler"), this);
    paIslemler->setObjectName(QStringLiteral("paIslemler"));
    auto* yan = new QVBoxLayout(paIslemler);
    buBugunkuKurlariAl =
        new QPushButton(QStringLiteral("Bugünkü Kurları İnternetten Al"), paIslemler);
    buSeciliGunuInternettenGuncelle =
        new QPushButton(QStringLiteral("Seçili Günü Internetten Güncelle"), paIslemler);
    buBuguneGit = new QPushButton(QStringLiteral("Bugüne Git"), paIslemler);
    for (QPushButton* b : {buBugunkuKurlariAl, buSeciliGunuInternettenGuncelle, buBuguneGit}) {
        // With autoDefault off none of these buttons becomes the dialog's default, so pressing
        // Enter does not start a download.
        b->setAutoDefault(false);
        yan->addWidget(b);
    }
    laSonGuncelleme = new QLabel(paIslemler);
    laSonGuncelleme->setWordWrap(true);
    // Two text lines plus 4 px are reserved, so the label keeps its height when
    // SonGuncellemeyiGoster switches between the two-line date text and a one-line message.
    laSonGuncelleme->setMinimumHeight(laSonGuncelleme->fontMetrics().height() * 2 + 4);
    yan->addWidget(laSonGuncelleme);
    datenavigatorTakvim = new QCalendarWidget(paIslemler);
    datenavigatorTakvim->setObjectName(QStringLiteral("datenavigatorTakvim"));
    datenavigatorTakvim->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    datenavigatorTakvim->setFirstDayOfWeek(Qt::Monday);
    datenavigatorTakvim->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    datenavigatorTakvim->setGridVisible(false);
    datenavigatorTakvim->setToolTip(
        QStringLiteral("Birden çok gün için Ctrl veya Shift ile seçin."));
    yan->addWidget(datenavigatorTakvim);
    laIlerleme = new QLabel(paIslemler);
    laIlerleme->setWordWrap(true);
    pbIlerleme = new QProgressBar(paIslemler);
    pbIlerleme->setTextVisible(false);
    yan->addWidget(laIlerleme);
    yan->addWidget(pbIlerleme);
    // The progress widgets stay hidden until ilerlemeGoster shows them; ilerlemeBitti hides them
    // again.
    laIlerleme->hide();
    pbIlerleme->hide();
    yan->addStretch(1);
    // The panel width is fixed to the wider of the calendar and this button plus 24 px, so only
    // the grid absorbs horizontal resizing.
    paIslemler->setFixedWidth(qMax(datenavigatorTakvim->sizeHint().width(),
                                   buSeciliGunuInternettenGuncelle->sizeHint().width()) +
                              24);
    return paIslemler;
}

QWidget* TformKurlar::altCizgi() {
    auto* cizgi = new QFrame(this);
    cizgi->setObjectName(QStringLiteral("cizgiAlt"));
    cizgi->setFrameShape(QFrame::HLine);
    return cizgi;
}

QLayout* TformKurlar::altSatir() {
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    buKapat = new QPushButton(QStringLiteral("Kapat"), this);
    buKapat->setAutoDefault(false);
    connect(buKapat, &QPushButton::clicked, this, &QDialog::reject);  // Escape closes as well
    alt->addWidget(buKapat);
    return alt;
}

void TformKurlar::baglantilariKur() {
    connect(buBugunkuKurlariAl, &QPushButton::clicked, this, [this] { buBugunkuKurlariAlClick(); });
    connect(buSeciliGunuInternettenGuncelle, &QPushButton::clicked, this,
            [this] { buSeciliGunuInternettenGuncelleClick(); });
    connect(buBuguneGit, &QPushButton::clicked, this, [this] { buBuguneGitClick(); });
    // The calendar's inner item view is filtered so eventFilter sees each key and mouse event
    // before the calendar handles it and reports the new selection. If no such child exists, the
    // stored modifiers stay empty and every change becomes a plain one-day selection.
    if (auto* gorunum = datenavigatorTakvim->findChild<QAbstractItemView*>())
        gorunum->installEventFilter(this);
    connect(datenavigatorTakvim, &QCalendarWidget::selectionChanged, this,
            [this] { datenavigatorTakvimSelectionChanged(); });
}

void TformKurlar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Setup below runs on the first show only; later show events return here.
    if (m_gosterildi) return;
    // FormShow
    m_gosterildi = true;
    FormStilUygula(this);
    // The right comes from dm1's session; with no dm1 the value 0 is passed.
    YetkiyiUygula(dm1 ? dm1->oturum().yetki() : 0);
    SonGuncellemeyiGoster();
    tvKurlar->setFocus();
}

// Only records the modifiers and hands the event on to the base class, so the calendar still
// handles the key or click itself. Other event types leave the last recorded value in place.
bool TformKurlar::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
            m_degistirici = static_cast<QKeyEvent*>(e)->modifiers();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            m_degistirici = static_cast<QMouseEvent*>(e)->modifiers();
            break;
        default:
            break;
    }
    return QDialog::eventFilter(o, e);
}

void TformKurlar::YetkiyiUygula(int yetki) {
    // The download checks the right itself; the buttons only say it early.
    const bool yonetici = yetki == kYoneticiYetkisi;
    buBugunkuKurlariAl->setEnabled(yonetici);
    buSeciliGunuInternettenGuncelle->setEnabled(yonetici);
}

void TformKurlar::GunuGoster(const QDate& gun) {
    // A failed load shows its message as an error; success shows nothing.
    if (const TSonuc s = m_model->GunuYukle(gun); !s) HataGoster(this, s.mesaj());
}

// Three outcomes: a failed query shows its message, a valid newest rate date shows it with the
// record's timestamp on two lines, and a successful query with an invalid date means the table
// holds no rates.
void TformKurlar::SonGuncellemeyiGoster() {
    laSonGuncelleme->clear();
    const TDegerSonucu<TEnYeniKur> son = EnYeniKur(*dm1);
    if (!son) {
        // Not "no rates": the reason is shown where the date would be.
        laSonGuncelleme->setText(son.mesaj());
    } else if (son->kurTarihi.isValid()) {
        laSonGuncelleme->setText(QStringLiteral("(En yeni kur tarihi: ") +
                                 son->kurTarihi.toString(QStringLiteral("dd.MM.yyyy")) +
                                 QStringLiteral("\nKayıt tarihi: ") +
                                 son->kayitTarihi.toString(QStringLiteral("dd.MM.yyyy hh:mm")) +
                                 QStringLiteral(")"));
    } else {
        laSonGuncelleme->setText(QStringLiteral("(Veritabanında kur bilgisi bulunmamaktadır.)"));
    }
}

QList<QDate> TformKurlar::seciliGunler() const {
    // m_secim is unordered; copying and sorting puts the earliest day first, which GunuGoster
    // callers and the download loop rely on.
    QList<QDate> l(m_secim.cbegin(), m_secim.cend());
    std::sort(l.begin(), l.end());
    return l;
}

// Invalid dates are dropped, and an empty result falls back to the calendar's current date, so
// constFirst always has an element. The calendar moves to the earliest day with its signal
// blocked; otherwise datenavigatorTakvimSelectionChanged would rebuild m_secim from the stored
// modifiers and discard the given days. Example: the 10th, an invalid date and the 8th give the
// set {8th, 10th}, anchor and calendar on the 8th, grid loaded with the 8th.
void TformKurlar::setSeciliGunler(const QList<QDate>& gunler) {
    m_secim = QSet<QDate>(gunler.cbegin(), gunler.cend());
    m_secim.remove(QDate());
    if (m_secim.isEmpty()) m_secim.insert(datenavigatorTakvim->selectedDate());
    const QDate ilk = seciliGunler().constFirst();
    m_capa = ilk;
    {
        const QSignalBlocker b(datenavigatorTakvim);
        datenavigatorTakvim->setSelectedDate(ilk);
    }
    secimiBoya();
    GunuGoster(ilk);
}

// Modifiers come from the last key or mouse event the filter saw. Shift with an anchor selects the
// inclusive range from the anchor to d and keeps the anchor, so a further Shift-click spans again
// from the same day. Ctrl toggles d, never removing the last remaining day, and moves the anchor.
// Otherwise d alone is selected. Example: anchor the 3rd, Shift-click the 6th gives the 3rd to the
// 6th (four days); a Ctrl-click on the 5th then leaves the 3rd, 4th and 6th with the anchor on the
// 5th.
void TformKurlar::datenavigatorTakvimSelectionChanged() {
    const QDate d = datenavigatorTakvim->selectedDate();
    const Qt::KeyboardModifiers m = m_degistirici;
    if (m & Qt::ShiftModifier && m_capa.isValid()) {
        m_secim.clear();
        for (QDate x = qMin(m_capa, d); x <= qMax(m_capa, d); x = x.addDays(1)) m_secim.insert(x);
    } else if (m & Qt::ControlModifier) {
        if (m_secim.contains(d) && m_secim.size() > 1)
            m_secim.remove(d);
        else
            m_secim.insert(d);
        m_capa = d;
    } else {
        m_secim = {d};
        m_capa = d;
    }
    secimiBoya();
    // The grid shows the earliest selected day, which need not be the clicked one.
    GunuGoster(seciliGunler().constFirst());
}

// The highlight is rebuilt from m_secim on every call instead of tracking changes, so days that
// left the selection lose their format in the clearing step.
void TformKurlar::secimiBoya() {
    datenavigatorTakvim->setDateTextFormat(QDate(), QTextCharFormat());  // clears every day
    QTextCharFormat f;
    f.setBackground(palette().highlight().color().lighter(160));
    f.setFontWeight(QFont::Bold);
    f.setForeground(palette().text());  // readable also on the days of the neighbouring months
    for (const QDate& d : std::as_const(m_secim)) datenavigatorTakvim->setDateTextFormat(d, f);
}

// The same one-day reset as setSeciliGunler, plus showToday to bring the calendar's month page to
// today. The blocker keeps the selection handler from rebuilding m_secim from stale modifiers.
void TformKurlar::buBuguneGitClick() {
    const QDate bugun = QDate::currentDate();
    m_secim = {bugun};
    m_capa = bugun;
    {
        const QSignalBlocker b(datenavigatorTakvim);
        datenavigatorTakvim->setSelectedDate(bugun);
        datenavigatorTakvim->showToday();
    }
    secimiBoya();
    GunuGoster(bugun);
}

// One message covers both causes, since the caller does not tell a network failure from a day
// without published rates.
QString TformKurlar::yokMesaji(const QDate& gun) const {
    return QStringLiteral("İnternet bağlantınızda sorun var!\nveya\n") +
           gun.toString(QStringLiteral("dd.MM.yyyy")) +
           QStringLiteral(" gününe ait kur bilgisi yok!");
}

// Called between downloads on the GUI thread. The grid is repainted and pending events run without
// user input, so the window updates but no click can start another download or change the
// selection meanwhile.
void TformKurlar::yenidenCiz() {
    tvKurlar->gorunum()->viewport()->update();
    // Let the window draw the new rows before going on; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TformKurlar::ilerlemeGoster(const QString& metin, int yapilan, int toplam) {
    laIlerleme->setText(metin);
    laIlerleme->show();
    // A range of 0 to 0 turns the bar into a busy indicator, as the today download uses; for n
    // days the bar shows i of n before day i+1 starts.
    pbIlerleme->setRange(0, toplam);
    pbIlerleme->setValue(yapilan);
    pbIlerleme->show();
    yenidenCiz();
}

void TformKurlar::ilerlemeBitti() {
    laIlerleme->hide();
    pbIlerleme->hide();
}

// Settings are read once per click. The wait cursor lives only in the inner scope, so any message
// box after it appears with a normal cursor. On success the selection jumps to today and the grid
// is reloaded.
void TformKurlar::buBugunkuKurlariAlClick() {
    const TKurAyarlari ayar = TKurAyarlari::Oku(dm1->ayarlar().ortak());
    bool tamam = false;
    QString vtHatasi;
    {
        TBeklemeImleci imlec;
        ilerlemeGoster(QStringLiteral("Bugünkü kurlar indiriliyor..."), 0, 0);
        TKurIndirici k(*dm1);
        k.setZamanAsimi(ayar.zamanAsimiMs);
        const TSonuc s = KurlariPenceredenIndir(k, ayar.BugununAdresi());
        tamam = s.basarili();
        // Only a missing right (Yetkisiz) or a database failure keeps its own message and is shown
        // as an error; every other failure is warned about with yokMesaji.
        if (!tamam && (s.tur() == TSonuc::Yetkisiz || k.veritabaniHatasi())) vtHatasi = s.mesaj();
        ilerlemeBitti();
        if (tamam) {
            buBuguneGitClick();
            GunuGoster(datenavigatorTakvim->selectedDate());
            yenidenCiz();
        }
    }
    if (!vtHatasi.isEmpty())
        HataGoster(this, vtHatasi);
    else if (!tamam)
        UyariVer(this, yokMesaji(datenavigatorTakvim->selectedDate()));
    // The last-update label is refreshed whether the download succeeded or not.
    SonGuncellemeyiGoster();
}

// Weekends are dropped before counting, so progress counts weekdays only: Friday through Tuesday
// selected gives three downloads (Friday, Monday, Tuesday), and an all-weekend selection downloads
// nothing. Each day gets its own downloader and wait-cursor scope.
void TformKurlar::buSeciliGunuInternettenGuncelleClick() {
    const TKurAyarlari ayar = TKurAyarlari::Oku(dm1->ayarlar().ortak());
    QList<QDate> gunler;
    for (const QDate& d : seciliGunler())
        if (d.dayOfWeek() != Qt::Saturday && d.dayOfWeek() != Qt::Sunday) gunler << d;
    for (int i = 0; i < gunler.size(); ++i) {
        const QDate gun = gunler[i];
        bool tamam = false;
        QString vtHatasi;
        {
            TBeklemeImleci imlec;
            ilerlemeGoster(QStringLiteral("%1 kurları indiriliyor (%2/%3)...")
                               .arg(gun.toString(QStringLiteral("dd.MM.yyyy")))
                               .arg(i + 1)
                               .arg(gunler.size()),
                           i, int(gunler.size()));
            TKurIndirici k(*dm1);
            k.setZamanAsimi(ayar.zamanAsimiMs);
            const TSonuc s = KurlariPenceredenIndir(k, ayar.GununAdresi(gun));
            tamam = s.basarili();
            if (!tamam && (s.tur() == TSonuc::Yetkisiz || k.veritabaniHatasi()))
                vtHatasi = s.mesaj();
            if (tamam) {
                GunuGoster(gun);
                yenidenCiz();
            }
        }
        if (!vtHatasi.isEmpty()) {
            // Without the database (or the right) the following days cannot be stored either.
            HataGoster(this, vtHatasi);
            break;
        }
        // A failed day is warned about and the loop goes on with the next day.
        if (!tamam) UyariVer(this, yokMesaji(gun));
    }
    // Reached after the last day or after the break, so the progress widgets are always hidden
    // again.
    ilerlemeBitti();
    SonGuncellemeyiGoster();
}
