/*
 * Builds the modal preview of a quote printout: a toolbar, a single column of page thumbnails and
 * the shown page in a scroll area, all drawn from the TraporTeklif the window holds by reference.
 * The constructor must create the toolbar controls first, because govdeyiKur and baglantilariKur
 * use them, and must lay the report out in sayfalariHazirla before the zoom and the page are set.
 * m_sayfa, m_yakinlik and the find results are state that SayfayaGit, setYakinlik and Bul keep in
 * step, and every redraw goes through sayfayiCiz. Printing and the exports run under ilerlemeli's
 * progress box and record their output in the quote's history; a finished print or PDF export
 * closes the window with accept.
 */
#include "report/ui/formonizleme.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "mail/ui/formeposta.h"
#include "quotes/teklifdeposu.h"
#include "report/raporteklif.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"

namespace {
// Shared by every preview window and read each time dosyaAc runs; while it is empty, dosyaAc falls
// back to the desktop's handler.
std::function<void(const QString&)> g_dosyaAcici;

// Logical pixels per inch at 100 %; a page is mm / 25.4 × this × zoom pixels, so A4 at 100 % is
// about 794 × 1123.
constexpr qreal kEkranDpi = 96;
// Zoom steps in percent, ascending; the + and − actions walk this list, and setYakinlik enables
// them by its first and last entries.
const QList<int> kYakinliklar = {25, 50, 75, 100, 125, 150, 200, 300};
// Thumbnail height in pixels; the width follows A4's 210:297, so 140 gives 99.
constexpr int kKucukYukseklik = 140;
}  // namespace

void TformOnizleme::setDosyaAcici(std::function<void(const QString&)> acici) {
    g_dosyaAcici = std::move(acici);
}

TformOnizleme::TformOnizleme(TraporTeklif& rapor, QWidget* parent)
    : QDialog(parent), m_rapor(rapor) {
    setWindowTitle(ProgramAdi() + QStringLiteral(" - Önizleme"));
    // TeklifiOnizle keeps the dialog on the stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1000, 800);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    QToolBar* arac = aracCubugu();
    govdeyiKur(arac);
    baglantilariKur();
    sayfalariHazirla();
    // Selects the 100 % entry at once; setYakinlik(1.0) then finds the same entry and draws the
    // page.
    comboYakinlik->setCurrentIndex(int(kYakinliklar.indexOf(100)));
    setYakinlik(1.0);
    // m_sayfa is already 0, so the find results are kept and only the spin box, list row and page
    // actions are set; with no pages this returns at once.
    SayfayaGit(0);
}

QToolBar* TformOnizleme::aracCubugu() {
    auto* arac = new QToolBar(this);
    arac->setIconSize(QSize(20, 20));
    arac->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a text-only toolbar action; an empty key sequence leaves it without a shortcut.
    auto eylem = [&](const QString& ad, const QKeySequence& kisayol = {}) {
        QAction* a = arac->addAction(ad);
        if (!kisayol.isEmpty()) a->setShortcut(kisayol);
        return a;
    };
    actionYazdir = eylem(QStringLiteral("&Yazdır"), QKeySequence(Qt::CTRL | Qt::Key_P));
    actionYazdir->setToolTip(QStringLiteral("Yazıcıyı seçip yazdır"));
    actionSayfaYapisi = eylem(QStringLiteral("Sayfa &Yapısı"));
    auto* aktar = new QToolButton(arac);
    aktar->setText(QStringLiteral("&Dışarı Aktar"));
    aktar->setPopupMode(QToolButton::InstantPopup);
    actionPdf = new QAction(QStringLiteral("PDF Dosyası..."), this);
    actionHtml = new QAction(QStringLiteral("HTML Dosyası..."), this);
    actionXlsx = new QAction(QStringLiteral("Excel Dosyası (.xlsx)..."), this);
    aktar->addActions({actionPdf, actionHtml, actionXlsx});
    arac->addWidget(aktar);
    // Quick export: the PDF button beside the menu.
    QAction* hizliPdf = arac->addAction(QStringLiteral("PDF"));
    hizliPdf->setToolTip(QStringLiteral("PDF dosyasına aktar"));
    // Connected here because hizliPdf is a local that baglantilariKur cannot reach.
    connect(hizliPdf, &QAction::triggered, this, [this] { PdfAktar(); });
    actionEposta = eylem(QStringLiteral("E-posta ile Gönder"));
    // Only a loaded quote can be mailed; a key that matched nothing leaves the action disabled.
    actionEposta->setEnabled(m_rapor.veri().teklifVar);
    arac->addSeparator();
    actionUzaklastir = eylem(QStringLiteral("−"), QKeySequence::ZoomOut);
    actionUzaklastir->setToolTip(QStringLiteral("Uzaklaştır"));
    comboYakinlik = new QComboBox(arac);
    // Each item carries its zoom as a factor (25 becomes 0.25); setYakinlik finds items by this
    // data.
    for (int y : kYakinliklar) comboYakinlik->addItem(QStringLiteral("%%1").arg(y), y / 100.0);
    // Negative data marks the fit modes, which the combo's activated handler turns into a factor:
    // -1 fits the width, -2 the whole page.
    comboYakinlik->addItem(QStringLiteral("Sayfa Genişliği"), -1.0);
    comboYakinlik->addItem(QStringLiteral("Tüm Sayfa"), -2.0);
    arac->addWidget(comboYakinlik);
    actionYakinlastir = eylem(QStringLiteral("+"), QKeySequence::ZoomIn);
    actionYakinlastir->setToolTip(QStringLiteral("Yakınlaştır"));
    arac->addSeparator();
    actionIlkSayfa = eylem(QStringLiteral("|◀"), QKeySequence(Qt::CTRL | Qt::Key_Home));
    actionOncekiSayfa = eylem(QStringLiteral("◀"), QKeySequence(Qt::Key_PageUp));
    edSayfa = new QSpinBox(arac);
    // The maximum is set in sayfalariHazirla, once the page count is known.
    edSayfa->setMinimum(1);
    edSayfa->setAccelerated(true);
    arac->addWidget(edSayfa);
    laSayfaSayisi = new QLabel(arac);
    arac->addWidget(laSayfaSayisi);
    actionSonrakiSayfa = eylem(QStringLiteral("▶"), QKeySequence(Qt::Key_PageDown));
    actionSonSayfa = eylem(QStringLiteral("▶|"), QKeySequence(Qt::CTRL | Qt::Key_End));
    arac->addSeparator();
    edBul = new QLineEdit(arac);
    edBul->setPlaceholderText(QStringLiteral("Bul"));
    edBul->setClearButtonEnabled(true);
    edBul->setMaximumWidth(180);
    arac->addWidget(edBul);
    actionBul = eylem(QStringLiteral("&Bul"), QKeySequence::FindNext);
    // An expanding spacer that pushes Kapat to the far end of the toolbar.
    auto* bosluk = new QWidget(arac);
    bosluk->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    arac->addWidget(bosluk);
    actionKapat = eylem(QStringLiteral("&Kapat"));
    return arac;
}

// Must run after aracCubugu: the toolbar goes on top of the main layout, and the list and the
// scroll area share the rest.
void TformOnizleme::govdeyiKur(QToolBar* arac) {
    // The thumbnails on the left, the shown page beside them.
    lvSayfalar = new QListWidget(this);
    lvSayfalar->setViewMode(QListView::IconMode);
    // One column of thumbnails: a fixed grid as wide as the list.
    lvSayfalar->setFlow(QListView::TopToBottom);
    lvSayfalar->setWrapping(false);
    lvSayfalar->setMovement(QListView::Static);
    lvSayfalar->setIconSize(QSize(qRound(kKucukYukseklik * 210.0 / 297), kKucukYukseklik));
    // The grid is the 99×140 icon plus 24×28, which leaves room for the page number and spacing:
    // 123×168.
    lvSayfalar->setGridSize(lvSayfalar->iconSize() + QSize(24, 28));
    // Grid width plus a vertical scrollbar plus 8 pixels, so that one column fits without
    // scrolling sideways.
    lvSayfalar->setFixedWidth(lvSayfalar->gridSize().width() +
                              lvSayfalar->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);

    laSayfa = new QLabel;
    laSayfa->setAlignment(Qt::AlignCenter);
    saSayfa = new QScrollArea(this);
    saSayfa->setWidget(laSayfa);
    saSayfa->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    saSayfa->setBackgroundRole(QPalette::Dark);
    // The label keeps the size that sayfayiCiz gives it, so the area scrolls a page larger than
    // the view instead of squeezing it.
    saSayfa->setWidgetResizable(false);

    auto* govde = new QHBoxLayout;
    govde->setContentsMargins(0, 0, 0, 0);
    govde->setSpacing(0);
    govde->addWidget(lvSayfalar);
    govde->addWidget(saSayfa, 1);
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(0, 0, 0, 0);
    ana->setSpacing(0);
    ana->addWidget(arac);
    ana->addLayout(govde, 1);
}

void TformOnizleme::baglantilariKur() {
    connect(actionYazdir, &QAction::triggered, this, [this] { Yazdir(); });
    connect(actionSayfaYapisi, &QAction::triggered, this, [this] { SayfaYapisi(); });
    connect(actionPdf, &QAction::triggered, this, [this] { PdfAktar(); });
    connect(actionHtml, &QAction::triggered, this, [this] { HtmlAktar(); });
    connect(actionXlsx, &QAction::triggered, this, [this] { XlsxAktar(); });
    connect(actionEposta, &QAction::triggered, this, [this] { EpostaIleGonder(); });
    connect(actionIlkSayfa, &QAction::triggered, this, [this] { SayfayaGit(0); });
    // SayfayaGit clamps, so a step past the first or the last page stays on it.
    connect(actionOncekiSayfa, &QAction::triggered, this, [this] { SayfayaGit(m_sayfa - 1); });
    connect(actionSonrakiSayfa, &QAction::triggered, this, [this] { SayfayaGit(m_sayfa + 1); });
    connect(actionSonSayfa, &QAction::triggered, this, [this] { SayfayaGit(m_sayfaSayisi - 1); });
    connect(actionYakinlastir, &QAction::triggered, this, [this] {
        // Takes the first step above the current zoom; the 1e-6 margin keeps 1.0 from matching
        // itself after float rounding. From 110 % this goes to 125 %; at 300 % no step is larger
        // and nothing happens.
        for (int y : kYakinliklar)
            if (y / 100.0 > m_yakinlik + 1e-6) return setYakinlik(y / 100.0);
    });
    connect(actionUzaklastir, &QAction::triggered, this, [this] {
        // The mirror of the above: the largest step below the current zoom, so 110 % goes to 100
        // %.
        for (qsizetype i = kYakinliklar.size() - 1; i >= 0; --i)
            if (kYakinliklar[i] / 100.0 < m_yakinlik - 1e-6)
                return setYakinlik(kYakinliklar[i] / 100.0);
    });
    // activated comes only from the user, not from setCurrentIndex, so setYakinlik's own index
    // changes do not come back here.
    connect(comboYakinlik, &QComboBox::activated, this, [this](int i) {
        const qreal y = comboYakinlik->itemData(i).toDouble();
        if (y > 0) return setYakinlik(y);
        // Fit the width, or the whole page, into the view.
        const QSize alan = saSayfa->viewport()->size() - QSize(24, 24);
        // Viewport pixels per A4 width at 100 %: a viewport 818 wide leaves 794, and 794 / 793.7
        // gives about 1.0.
        const qreal genislik = alan.width() / (210 / 25.4 * kEkranDpi);
        const qreal yukseklik = alan.height() / (297 / 25.4 * kEkranDpi);
        // The whole page takes the smaller factor so both sides fit; setYakinlik then clamps it to
        // 0.1–4.0.
        setYakinlik(y == -1.0 ? genislik : qMin(genislik, yukseklik));
    });
    // The spin box is 1-based; SayfayaGit blocks its signals, so only the user's edits arrive
    // here.
    connect(edSayfa, &QSpinBox::valueChanged, this, [this](int n) {
        if (n - 1 != m_sayfa) SayfayaGit(n - 1);
    });
    // A row of -1 (no current item) is ignored.
    connect(lvSayfalar, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0 && r != m_sayfa) SayfayaGit(r);
    });
    connect(actionBul, &QAction::triggered, this, [this] { Bul(); });
    connect(edBul, &QLineEdit::returnPressed, this, [this] { Bul(); });
    connect(actionKapat, &QAction::triggered, this, &QDialog::reject);
}

void TformOnizleme::sayfalariHazirla() {
    // The value Hazirla returns is taken as the page count; it may be 0, in which case navigation
    // and drawing return early.
    m_sayfaSayisi = m_rapor.Hazirla();
    // The spin box's minimum is 1, so its maximum is kept at least 1 even with no pages.
    edSayfa->setMaximum(qMax(1, m_sayfaSayisi));
    laSayfaSayisi->setText(QStringLiteral(" / %1 ").arg(m_sayfaSayisi));
    // A blank sheet until the thumbnail is drawn, so the list has its size at once.
    QPixmap bos(lvSayfalar->iconSize());
    bos.fill(Qt::white);
    for (int i = 0; i < m_sayfaSayisi; ++i) {
        auto* oge = new QListWidgetItem(QIcon(bos), QString::number(i + 1), lvSayfalar);
        oge->setTextAlignment(Qt::AlignHCenter);
    }
    // Thumbnails are drawn a few at a time, so a long quote opens at once.
    m_kucukZamanlayici = new QTimer(this);
    m_kucukZamanlayici->setInterval(0);
    connect(m_kucukZamanlayici, &QTimer::timeout, this, [this] { kucukResimSirasi(); });
    m_kucukZamanlayici->start();
}

TformOnizleme::~TformOnizleme() = default;

void TformOnizleme::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormStilUygula(this);
}

// Draws up to four thumbnails per timer tick, resuming at m_kucukSiradaki, and stops the timer
// after the last page.
void TformOnizleme::kucukResimSirasi() {
    for (int n = 0; n < 4 && m_kucukSiradaki < m_sayfaSayisi; ++n, ++m_kucukSiradaki) {
        const QSize boyut = lvSayfalar->iconSize();
        // The dpi is chosen so the page height equals the icon height: 140 / (297 / 25.4) ≈ 11.97
        // dpi maps 297 mm to 140 pixels, and the scaling only evens out rounding.
        const QImage resim = m_rapor.SayfaResmi(m_kucukSiradaki, boyut.height() / (297 / 25.4));
        lvSayfalar->item(m_kucukSiradaki)
            ->setIcon(QIcon(QPixmap::fromImage(
                resim.scaled(boyut, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    }
    // With no pages this stops the timer on the first tick.
    if (m_kucukSiradaki >= m_sayfaSayisi) m_kucukZamanlayici->stop();
}

void TformOnizleme::SayfayaGit(int sayfa) {
    if (m_sayfaSayisi == 0) return;
    sayfa = qBound(0, sayfa, m_sayfaSayisi - 1);
    // Find results belong to one page, so they are dropped only when the page really changes.
    if (sayfa != m_sayfa) {
        m_bulunanlar.clear();
        m_bulunanSira = -1;
    }
    m_sayfa = sayfa;
    // Blocking the signals keeps the spin box and the list from calling back into SayfayaGit while
    // they are set.
    const QSignalBlocker b1(edSayfa), b2(lvSayfalar);
    edSayfa->setValue(sayfa + 1);
    lvSayfalar->setCurrentRow(sayfa);
    actionIlkSayfa->setEnabled(sayfa > 0);
    actionOncekiSayfa->setEnabled(sayfa > 0);
    actionSonrakiSayfa->setEnabled(sayfa + 1 < m_sayfaSayisi);
    actionSonSayfa->setEnabled(sayfa + 1 < m_sayfaSayisi);
    sayfayiCiz();
    // Each page is shown from its top.
    saSayfa->verticalScrollBar()->setValue(0);
}

void TformOnizleme::setYakinlik(qreal yakinlik) {
    // Clamped to 10 %–400 %; the rounded percent picks the matching preset, so 1.0001 becomes 100
    // and selects the 100 % item, while a fit factor such as 0.93 matches none.
    m_yakinlik = qBound(0.1, yakinlik, 4.0);
    const int yuzde = qRound(m_yakinlik * 100);
    const int i = comboYakinlik->findData(yuzde / 100.0);
    if (i >= 0) {
        comboYakinlik->setCurrentIndex(i);
    } else {
        comboYakinlik->setEditable(false);
        comboYakinlik->setItemText(comboYakinlik->currentIndex(),
                                   comboYakinlik->itemText(comboYakinlik->currentIndex()));
    }
    // + is enabled only below 300 % and − only above 25 %.
    actionYakinlastir->setEnabled(m_yakinlik < kYakinliklar.last() / 100.0 - 1e-6);
    actionUzaklastir->setEnabled(m_yakinlik > kYakinliklar.first() / 100.0 + 1e-6);
    sayfayiCiz();
}

// Renders the current page anew at the zoom times the screen's device pixel ratio, so at 100 % on
// a 2× screen the image is 192 dpi.
void TformOnizleme::sayfayiCiz() {
    if (m_sayfaSayisi == 0) return;
    const qreal oran = devicePixelRatioF();
    const qreal dpi = kEkranDpi * m_yakinlik * oran;
    QImage resim = m_rapor.SayfaResmi(m_sayfa, dpi);
    if (!m_bulunanlar.isEmpty()) {
        QPainter p(&resim);
        // The find rectangles are in millimetres on the page; this is image pixels per millimetre
        // at this dpi.
        const qreal mm = dpi / 25.4;
        for (int i = 0; i < m_bulunanlar.size(); ++i) {
            const QRectF& r = m_bulunanlar[i];
            p.fillRect(QRectF(r.topLeft() * mm, r.size() * mm),
                       i == m_bulunanSira ? QColor(255, 160, 0, 110) : QColor(255, 230, 0, 90));
        }
    }
    // Tagging the image with the ratio makes it draw at logical size, and the label gets the
    // logical size so the scroll range fits the page.
    resim.setDevicePixelRatio(oran);
    laSayfa->setPixmap(QPixmap::fromImage(resim));
    laSayfa->resize(resim.size() / oran);
}

void TformOnizleme::Bul() {
    const QString aranan = edBul->text().trimmed();
    if (aranan.isEmpty()) return;
    // A new search text drops the old matches, so the search starts again on the shown page.
    if (aranan != m_sonAranan) {
        m_sonAranan = aranan;
        m_bulunanlar.clear();
        m_bulunanSira = -1;
    }
    // The next place on the shown page, then the pages after it, then from the start.
    if (m_bulunanSira + 1 < m_bulunanlar.size()) {
        ++m_bulunanSira;
        sayfayiCiz();
        return;
    }
    // Once a match on this page has been shown, adim starts at 1 and the search moves on; a fresh
    // search starts at 0 on the shown page. Going up to m_sayfaSayisi searches the shown page last
    // as well: with 3 pages on page 1 the order is 2, 0, 1.
    for (int adim = m_bulunanSira >= 0 ? 1 : 0; adim <= m_sayfaSayisi; ++adim) {
        const int s = (m_sayfa + adim) % m_sayfaSayisi;
        const QList<QRectF> yerler = m_rapor.Bul(s, aranan);
        if (yerler.isEmpty()) continue;
        // SayfayaGit clears the results when the page changes, so they are set after it.
        SayfayaGit(s);
        m_bulunanlar = yerler;
        m_bulunanSira = 0;
        sayfayiCiz();
        // Logical pixels per millimetre, without the device ratio, because the scroll area works
        // in logical coordinates; it scrolls to the first match's centre.
        const qreal mm = kEkranDpi * m_yakinlik / 25.4;
        saSayfa->ensureVisible(int(yerler[0].center().x() * mm), int(yerler[0].center().y() * mm));
        return;
    }
    // Reached only when every page has been searched.
    BilgiVer(this, QStringLiteral("\"%1\" bulunamadı.").arg(aranan));
}

// Made once and kept, so choices from the page set-up and the print dialog carry over to later
// prints in this window.
QPrinter& TformOnizleme::yaziciHazirla() {
    if (!m_yazici) {
        m_yazici = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The page set-up starts from the printout's own paper and margins.
        m_yazici->setPageLayout(TraporTeklif::SayfaDuzeni());
    }
    return *m_yazici;
}

void TformOnizleme::SayfaYapisi() {
    // The dialog works on the window's one printer, the same one Yazdir uses.
    QPageSetupDialog d(&yaziciHazirla(), this);
    d.exec();
}

bool TformOnizleme::ilerlemeli(
    const QString& baslik, const std::function<bool(const std::function<bool(int, int)>&)>& is) {
    // Runs the job synchronously, handing it a callback that updates the box and answers whether
    // to go on. The box shows only after 400 ms, and each call resets its maximum to the job's own
    // total.
    QProgressDialog ilerleme(baslik, QStringLiteral("İptal"), 0, qMax(1, m_sayfaSayisi), this);
    ilerleme.setWindowModality(Qt::WindowModal);
    ilerleme.setMinimumDuration(400);
    bool iptal = false;
    is([&](int yapilan, int toplam) {
        ilerleme.setMaximum(qMax(1, toplam));
        ilerleme.setValue(yapilan);
        // Lets pending non-input events such as repaints run between steps.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        iptal = ilerleme.wasCanceled();
        return !iptal;
    });
    // Only the cancel state is returned; the job's own result reaches the caller through its
    // captures.
    return iptal;
}

void TformOnizleme::Yazdir() {
    QPrinter& yazici = yaziciHazirla();
    // The print job carries the quote number.
    const QString numara = m_rapor.veri().belge.teklif.numara();
    // The job is named by the quote number when there is one; otherwise the report keeps its
    // current name.
    if (!numara.isEmpty()) m_rapor.setRaporAdi(numara);
    yazici.setDocName(m_rapor.raporAdi());
    {
        QPrintDialog d(&yazici, this);
        // Every page is printed: the printed mark means the whole quote.
        d.setOption(QAbstractPrintDialog::PrintPageRange, false);
        // The block ends the dialog before the job starts.
        if (d.exec() != QDialog::Accepted) return;
    }
    // Paper, orientation and margins as chosen in the page set-up or the print dialog.
    const QPageLayout duzen = yazici.pageLayout();
    TSonuc s;
    const bool iptal = ilerlemeli(QStringLiteral("Yazdırılıyor..."), [&](const auto& ilerleme) {
        s = m_rapor.Yazdir(yazici, duzen, [&](int yapilan, int toplam) {
            if (ilerleme(yapilan, toplam)) return true;
            // Where the print system can, the job is withdrawn rather than printed in part.
            yazici.abort();
            return false;
        });
        return s.basarili();
    });
    // Puts back the layout read before the job, so the next print in this window starts from it.
    yazici.setPageLayout(duzen);
    if (!s) {
        // A cancelled job is not reported as an error.
        if (!iptal) HataGoster(this, s.mesaj());
        return;
    }
    // Only a finished print sets the printed flag; it is then recorded in the history and the
    // window closes.
    m_rapor.setYazdirildi(true);
    ciktiKaydet(true, QStringLiteral("Yazıcı: ") + yazici.printerName());
    accept();
}

QString TformOnizleme::kaydedilecekDosya(const QString& oneri, const QString& filtre,
                                         const QString& uzanti) {
    // Starts in the last export's folder, else in the home folder.
    const QString klasor = m_klasor.isEmpty() ? QDir::homePath() : m_klasor;
    QString dosya =
        TMesajlar::aktif().KaydedilecekDosya(this, QDir(klasor).filePath(oneri), filtre);
    if (dosya.isEmpty()) return {};
    // A name without a suffix gets uzanti: "Teklif" becomes "Teklif.pdf".
    if (QFileInfo(dosya).suffix().isEmpty()) dosya += QLatin1Char('.') + uzanti;
    if (QFileInfo::exists(dosya) &&
        !Dogrula(this, QStringLiteral("\"%1\" dosyası zaten var.\r\nÜzerine yazılsın mı?")
                           .arg(QDir::toNativeSeparators(dosya))))
        return {};
    // The folder is remembered only for a name the user confirmed.
    m_klasor = QFileInfo(dosya).absolutePath();
    return dosya;
}

void TformOnizleme::dosyaAc(const QString& dosya) {
    if (g_dosyaAcici)
        g_dosyaAcici(dosya);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(dosya));
}

void TformOnizleme::PdfAktar() {
    // Falls back to a fixed name when the report gives none.
    const QString oneri =
        m_rapor.pdfDosyaAdi().isEmpty() ? QStringLiteral("Teklif.pdf") : m_rapor.pdfDosyaAdi();
    const QString dosya =
        kaydedilecekDosya(oneri, QStringLiteral("PDF Dosyası (*.pdf)"), QStringLiteral("pdf"));
    if (dosya.isEmpty()) return;
    TSonuc s;
    const bool iptal =
        ilerlemeli(QStringLiteral("PDF dosyası yazılıyor..."), [&](const auto& ilerleme) {
            s = m_rapor.PdfAktar(dosya, ilerleme);
            return s.basarili();
        });
    if (!s) {
        if (!iptal) HataGoster(this, s.mesaj());
        return;
    }
    ciktiKaydet(false, QStringLiteral("PDF: ") + QDir::toNativeSeparators(dosya));
    // The written file is opened and the window closes; the HTML and Excel exports leave it open.
    dosyaAc(dosya);
    accept();
}

void TformOnizleme::HtmlAktar() {
    // The PDF suggestion's base name with another extension: "T-12.pdf" gives "T-12.html".
    const QString oneri = QFileInfo(m_rapor.pdfDosyaAdi()).completeBaseName();
    const QString dosya = kaydedilecekDosya(
        (oneri.isEmpty() ? QStringLiteral("Teklif") : oneri) + QStringLiteral(".html"),
        QStringLiteral("HTML Dosyası (*.html *.htm)"), QStringLiteral("html"));
    if (dosya.isEmpty()) return;
    TSonuc s;
    const bool iptal =
        ilerlemeli(QStringLiteral("HTML dosyası yazılıyor..."), [&](const auto& ilerleme) {
            s = m_rapor.HtmlAktar(dosya, ilerleme);
            return s.basarili();
        });
    if (!s) {
        if (!iptal) HataGoster(this, s.mesaj());
        return;
    }
    ciktiKaydet(false, QStringLiteral("HTML: ") + QDir::toNativeSeparators(dosya));
    // Unlike PdfAktar, the window stays open after this export.
    dosyaAc(dosya);
}

void TformOnizleme::XlsxAktar() {
    // Same naming as HtmlAktar, with the .xlsx extension.
    const QString oneri = QFileInfo(m_rapor.pdfDosyaAdi()).completeBaseName();
    const QString dosya = kaydedilecekDosya(
        (oneri.isEmpty() ? QStringLiteral("Teklif") : oneri) + QStringLiteral(".xlsx"),
        QStringLiteral("Excel Dosyası (*.xlsx)"), QStringLiteral("xlsx"));
    if (dosya.isEmpty()) return;
    TSonuc s;
    const bool iptal =
        ilerlemeli(QStringLiteral("Excel dosyası yazılıyor..."), [&](const auto& ilerleme) {
            s = m_rapor.XlsxAktar(dosya, ilerleme);
            return s.basarili();
        });
    if (!s) {
        if (!iptal) HataGoster(this, s.mesaj());
        return;
    }
    ciktiKaydet(false, QStringLiteral("Excel: ") + QDir::toNativeSeparators(dosya));
    dosyaAc(dosya);
}

void TformOnizleme::ciktiKaydet(bool yazdirma, const QString& ayrinti) {
    const TRaporVerisi& v = m_rapor.veri();
    // Nothing is recorded when no quote was loaded or its key is not positive.
    if (!v.teklifVar || v.belge.teklif.anahtar() <= 0) return;
    const TSonuc s = TTeklifDeposu().CiktiKaydet(
        v.belge.teklif.anahtar(), yazdirma ? TGecmisOlayi::Yazdirildi : TGecmisOlayi::DisaAktarildi,
        ayrinti);
    // A history failure only warns; the output itself has already succeeded.
    if (!s) UyariVer(this, QStringLiteral("Teklifin geçmişine yazılamadı: ") + s.mesaj());
}

void TformOnizleme::EpostaIleGonder() {
    const TRaporVerisi& v = m_rapor.veri();
    // Same guard as ciktiKaydet; the action is also disabled when no quote was loaded.
    if (!v.teklifVar || v.belge.teklif.anahtar() <= 0) return;
    const TDegerSonucu<bool> r = TeklifiEpostaIleGonder(v.belge.teklif.anahtar(), this);
    // Only an error is shown; the returned value is not used.
    if (!r) HataGoster(this, r.mesaj());
}
