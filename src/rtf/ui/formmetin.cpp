/*
 * A rich-text editing dialog: a toolbar for font, size, clipboard, undo, character style,
 * alignment and bullets, a ruler with three draggable indent markers, the editor, and OK/Cancel
 * buttons. RTF bytes come in through IcerikAta, which parses them into the editor's document and
 * keeps the raw bytes. Icerik hands those same bytes back while the document is unmodified, and
 * serialises with RtfYaz otherwise. Caret and selection changes call
 * editor1PropertiesSelectionChange, which copies the block and character formats into the toolbar
 * and ruler while guncelleniyor_ is set, so the combo and spin-box handlers do not write those
 * values back. A marker drag is tracked in eventFilter, and on release the marker positions become
 * indents on every paragraph the selection touches.
 */
#include "rtf/ui/formmetin.h"

#include <QAction>
#include <QActionGroup>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "rtf/metincetvel.h"
#include "rtf/rtf.h"
#include "widgets/gorunum.h"

using namespace MetinCetvel;

// ---------------------------------------------------------------- ruler

TCetvel::TCetvel(QWidget* ust) : QWidget(ust) {
    setObjectName(QStringLiteral("paCetvel"));
    // The height is fixed so the markers, each half of CetvelYukseklik tall, fill exactly the top
    // and bottom halves.
    setFixedHeight(CetvelYukseklik);
    setAutoFillBackground(true);
}

void TCetvel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    // Tick and label positions come from the MetinCetvel helpers given the horizontal DPI and
    // height, so the ruler scales with screen density.
    const double dpi = logicalDpiX();
    const int h = height();
    // Lines leave out their end point: long marks are 6 pixels, short ones 2.
    for (const Cizgi& c : UzunIsaretler(dpi, h)) p.drawLine(c.x, c.y1, c.x, c.y2 - 1);
    for (const Cizgi& c : KisaIsaretler(dpi, h)) p.drawLine(c.x, c.y1, c.x, c.y2 - 1);
    QFont f = font();
    // Labels use a small plain font, whatever weight or slant the widget font has.
    f.setPointSize(7);
    f.setBold(false);
    f.setItalic(false);
    p.setFont(f);
    const QFontMetrics fm(f);
    // One label per centimetre from 1 to SantimSayisi; SayiSol centres by the text's advance
    // width, and SayiUst gives the top of the text box, so the ascent is added to reach the
    // baseline that drawText expects.
    for (int n = 1; n <= SantimSayisi; ++n) {
        const QString s = QString::number(n);
        const int x = SayiSol(dpi, n, fm.horizontalAdvance(s));
        const int y = SayiUst(h, fm.height());
        p.drawText(x, y + fm.ascent(), s);
    }
}

TCetvelIsareti::TCetvelIsareti(bool asagi, QWidget* ust) : QWidget(ust), asagi_(asagi) {
    // Half the ruler height, so the first-line marker sits in the top half and the left and right
    // markers share the bottom half.
    setFixedSize(IsaretGenislik, CetvelYukseklik / 2);
    setCursor(Qt::SizeHorCursor);
}

void TCetvelIsareti::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 50, 70));
    p.setBrush(QColor(150, 170, 205));
    // One is subtracted so the antialiased outline stays inside the widget; u is the straight
    // side, e.g. height 10 gives h = 9, u = 4.05. A downward marker is a box on top with its point
    // at the bottom centre, an upward one the mirror image.
    const qreal w = width() - 1, h = height() - 1, u = h * 0.45;
    QPolygonF sekil;
    if (asagi_)
        sekil << QPointF(0, 0) << QPointF(w, 0) << QPointF(w, u) << QPointF(w / 2, h)
              << QPointF(0, u);
    else
        sekil << QPointF(w / 2, 0) << QPointF(w, h - u) << QPointF(w, h) << QPointF(0, h)
              << QPointF(0, h - u);
    p.drawPolygon(sekil);
}

// ---------------------------------------------------------------- window

namespace {

// Adds an action with a theme icon to the toolbar; isaretli makes it a two-state toggle whose
// triggered signal carries the new checked state.
QAction* eylem(QToolBar* t, const QString& metin, const QString& ipucu, const QString& simge,
               bool isaretli = false) {
    QAction* a = t->addAction(QIcon::fromTheme(simge), metin);
    a->setToolTip(ipucu);
    a->setCheckable(isaretli);
    return a;
}

// The marker is parented to the ruler, so its move() coordinates are ruler-relative.
TCetvelIsareti* isaretOlustur(QWidget* ust, bool asagi, const QString& ad, const QString& ipucu) {
    auto* l = new TCetvelIsareti(asagi, ust);
    l->setObjectName(ad);
    l->setToolTip(ipucu);
    return l;
}

}  // namespace

TformMetin::TformMetin(QWidget* ust) : QDialog(ust) {
    setObjectName(QStringLiteral("formMetin"));
    setWindowTitle(ProgramAdi());

    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 8);
    duzen->setSpacing(0);
    // Widgets are added top to bottom in display order; the toolbar must exist before resize reads
    // its size hint.
    duzen->addWidget(basligiKur());
    duzen->addWidget(araclariKur());
    // Wide enough for the whole toolbar.
    resize(qMax(900, araclar->sizeHint().width()), 600);
    duzen->addWidget(cetveliKur());
    // Stretch factor 1 gives the editor all spare height.
    duzen->addWidget(editoruKur(), 1);
    duzen->addLayout(dugmeleriKur());
    // Signals are wired only after every widget exists; ilkDurumaGetir runs last so its clear()
    // and the sync calls see the connections.
    duzenlemeyiBagla();
    bicimlemeyiBagla();
    ilkDurumaGetir();
}

QLabel* TformMetin::basligiKur() {
    paBaslik = new QLabel(QStringLiteral("Hazır Metin"), this);
    paBaslik->setObjectName(QStringLiteral("paBaslik"));
    QFont bf = paBaslik->font();
    bf.setPointSize(14);
    bf.setBold(true);
    paBaslik->setFont(bf);
    paBaslik->setContentsMargins(10, 6, 10, 6);
    return paBaslik;
}

// Font and size, the clipboard and undo, then character and paragraph formatting.
QToolBar* TformMetin::araclariKur() {
    araclar = new QToolBar(this);
    araclar->setObjectName(QStringLiteral("araclar"));
    araclar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    comboFont = new QFontComboBox(araclar);
    comboFont->setObjectName(QStringLiteral("comboFont"));
    comboFont->setToolTip(QStringLiteral("Yazı tipi"));
    comboFont->setMinimumWidth(150);
    comboFont->setMaximumWidth(190);
    araclar->addWidget(comboFont);
    edBoyut = new QSpinBox(araclar);
    edBoyut->setObjectName(QStringLiteral("edBoyut"));
    edBoyut->setToolTip(QStringLiteral("Yazı boyutu"));
    // Any size outside 1–1638 is clamped by the spin box, including a rounded size read back from
    // the text.
    edBoyut->setRange(1, 1638);
    araclar->addWidget(edBoyut);
    araclar->addSeparator();
    actionKes = eylem(araclar, QStringLiteral("Kes"), QStringLiteral("Kes (Ctrl+X)"),
                      QStringLiteral("edit-cut"));
    actionKopyala = eylem(araclar, QStringLiteral("Kopyala"), QStringLiteral("Kopyala (Ctrl+C)"),
                          QStringLiteral("edit-copy"));
    actionYapistir = eylem(araclar, QStringLiteral("Yapıştır"), QStringLiteral("Yapıştır (Ctrl+V)"),
                           QStringLiteral("edit-paste"));
    araclar->addSeparator();
    actionGeriAl = eylem(araclar, QStringLiteral("Geri Al"), QStringLiteral("Geri al (Ctrl+Z)"),
                         QStringLiteral("edit-undo"));
    actionYinele = eylem(araclar, QStringLiteral("Yinele"), QStringLiteral("Yinele"),
                         QStringLiteral("edit-redo"));
    araclar->addSeparator();
    yaziStiliAraclari();
    hizaAraclari();
    return araclar;
}

// Bold, italic and underline, each shown in its own style.
void TformMetin::yaziStiliAraclari() {
    actionKalin = eylem(araclar, QStringLiteral("K"), QStringLiteral("Kalın (Ctrl+B)"),
                        QStringLiteral("format-text-bold"), true);
    actionItalik = eylem(araclar, QStringLiteral("T"), QStringLiteral("İtalik (Ctrl+I)"),
                         QStringLiteral("format-text-italic"), true);
    actionAltiCizili = eylem(araclar, QStringLiteral("A"), QStringLiteral("Altı çizili (Ctrl+U)"),
                             QStringLiteral("format-text-underline"), true);
    actionKalin->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    actionItalik->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actionAltiCizili->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    // Starting from the dialog font, one attribute is switched on at a time, so each button shows
    // only its own style.
    QFont f = font();
    f.setBold(true);
    actionKalin->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    actionItalik->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    actionAltiCizili->setFont(f);
}

// Alignment (one at a time) and bullets.
void TformMetin::hizaAraclari() {
    araclar->addSeparator();
    actionSola = eylem(araclar, QStringLiteral("Sol"), QStringLiteral("Sola yasla"),
                       QStringLiteral("format-justify-left"), true);
    actionOrtala = eylem(araclar, QStringLiteral("Orta"), QStringLiteral("Ortala"),
                         QStringLiteral("format-justify-center"), true);
    actionSaga = eylem(araclar, QStringLiteral("Sağ"), QStringLiteral("Sağa yasla"),
                       QStringLiteral("format-justify-right"), true);
    actionIkiYana = eylem(araclar, QStringLiteral("İki Yana"), QStringLiteral("İki yana yasla"),
                          QStringLiteral("format-justify-fill"), true);
    // A QActionGroup is exclusive by default, so checking one alignment unchecks the rest; the
    // bullet action stays outside and toggles on its own.
    hizaGrubu_ = new QActionGroup(this);
    for (QAction* a : {actionSola, actionOrtala, actionSaga, actionIkiYana})
        hizaGrubu_->addAction(a);
    araclar->addSeparator();
    actionMadde = eylem(araclar, QStringLiteral("• Madde"), QStringLiteral("Madde imleri"),
                        QStringLiteral("format-list-unordered"), true);
}

// The ruler with its three indent markers; the window moves them and follows their drags.
TCetvel* TformMetin::cetveliKur() {
    paCetvel = new TCetvel(this);
    FirstInd = isaretOlustur(paCetvel, true, QStringLiteral("FirstInd"),
                             QStringLiteral("İlk satır girintisi"));
    LeftInd =
        isaretOlustur(paCetvel, false, QStringLiteral("LeftInd"), QStringLiteral("Sol girinti"));
    RightInd =
        isaretOlustur(paCetvel, false, QStringLiteral("RightInd"), QStringLiteral("Sağ girinti"));
    // The x positions are set properly by editor1PropertiesSelectionChange; only the y halves set
    // here are kept.
    FirstInd->move(0, 0);
    LeftInd->move(0, CetvelYukseklik / 2);
    RightInd->move(0, CetvelYukseklik / 2);
    // The dialog receives the markers' mouse events in eventFilter, which drags them.
    for (QWidget* l : {FirstInd, LeftInd, RightInd}) l->installEventFilter(this);
    return paCetvel;
}

QTextEdit* TformMetin::editoruKur() {
    editor1 = new QTextEdit(this);
    editor1->setObjectName(QStringLiteral("editor1"));
    editor1->setAcceptRichText(true);
    editor1->setTabChangesFocus(false);  // Tab inserts a tab
    editor1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With a 13-pixel default the size box shows 10, from 13 × 0.75 = 9.75 rounded in
    // editor1PropertiesSelectionChange.
    QFont yazi(QStringLiteral("Arial"));
    yazi.setPixelSize(13);
    editor1->document()->setDefaultFont(yazi);
    return editor1;
}

QHBoxLayout* TformMetin::dugmeleriKur() {
    auto* dugmeler = new QHBoxLayout;
    dugmeler->setContentsMargins(8, 8, 8, 0);
    dugmeler->addStretch();
    buTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    buTamam->setObjectName(QStringLiteral("buTamam"));
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    buIptal->setObjectName(QStringLiteral("buIptal"));
    // Neither button is auto-default, so Return in a widget that does not consume it does not
    // close the dialog.
    buTamam->setAutoDefault(false);
    buIptal->setAutoDefault(false);
    dugmeler->addWidget(buTamam);
    dugmeler->addWidget(buIptal);
    // The buttons only close the dialog; the caller reads the text afterwards through Icerik or
    // Metin.
    connect(buTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(buIptal, &QPushButton::clicked, this, &QDialog::reject);

    return dugmeler;
}

// The clipboard and undo actions follow what the editor can do.
void TformMetin::duzenlemeyiBagla() {
    connect(actionKes, &QAction::triggered, editor1, &QTextEdit::cut);
    connect(actionKopyala, &QAction::triggered, editor1, &QTextEdit::copy);
    connect(actionYapistir, &QAction::triggered, editor1, &QTextEdit::paste);
    connect(actionGeriAl, &QAction::triggered, editor1, &QTextEdit::undo);
    connect(actionYinele, &QAction::triggered, editor1, &QTextEdit::redo);
    // copyAvailable is true while text is selected, so cut and copy are enabled only with a
    // selection.
    connect(editor1, &QTextEdit::copyAvailable, actionKes, &QAction::setEnabled);
    connect(editor1, &QTextEdit::copyAvailable, actionKopyala, &QAction::setEnabled);
    connect(editor1, &QTextEdit::undoAvailable, actionGeriAl, &QAction::setEnabled);
    connect(editor1, &QTextEdit::redoAvailable, actionYinele, &QAction::setEnabled);
    // The signals fire only on change, so the starting disabled state is set by hand.
    actionKes->setEnabled(false);
    actionKopyala->setEnabled(false);
    actionGeriAl->setEnabled(false);
    actionYinele->setEnabled(false);
}

// Formatting actions change the text; the caret's place updates the toolbar and ruler.
void TformMetin::bicimlemeyiBagla() {
    connect(actionKalin, &QAction::triggered, this, [this](bool acik) {
        QTextCharFormat f;
        // Only the weight is set, so the merge leaves family, size and other attributes as they
        // are.
        f.setFontWeight(acik ? QFont::Bold : QFont::Normal);
        editor1->mergeCurrentCharFormat(f);
    });
    connect(actionItalik, &QAction::triggered, this, [this](bool acik) {
        QTextCharFormat f;
        f.setFontItalic(acik);
        editor1->mergeCurrentCharFormat(f);
    });
    connect(actionAltiCizili, &QAction::triggered, this, [this](bool acik) {
        QTextCharFormat f;
        f.setFontUnderline(acik);
        editor1->mergeCurrentCharFormat(f);
    });
    // AlignAbsolute keeps left and right fixed in right-to-left text; hizalamaGoster recognises
    // these combined values.
    connect(actionSola, &QAction::triggered, this,
            [this] { hizala(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(actionOrtala, &QAction::triggered, this, [this] { hizala(Qt::AlignHCenter); });
    connect(actionSaga, &QAction::triggered, this,
            [this] { hizala(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(actionIkiYana, &QAction::triggered, this, &TformMetin::actionIkiYanaExecute);
    connect(actionMadde, &QAction::triggered, this, &TformMetin::maddeExecute);
    connect(comboFont, &QFontComboBox::currentFontChanged, this, &TformMetin::comboFontChange);
    // valueChanged also fires when editor1PropertiesSelectionChange sets the value; the handler's
    // guncelleniyor_ check stops that being written back.
    connect(edBoyut, &QSpinBox::valueChanged, this, &TformMetin::edBoyutChange);
    // Character-format changes drive the style buttons; caret moves and selection changes drive
    // everything else.
    connect(editor1, &QTextEdit::currentCharFormatChanged, this,
            &TformMetin::karakterBicimiDegisti);
    connect(editor1, &QTextEdit::cursorPositionChanged, this,
            &TformMetin::editor1PropertiesSelectionChange);
    connect(editor1, &QTextEdit::selectionChanged, this,
            &TformMetin::editor1PropertiesSelectionChange);
}

// An empty text with a fresh text's tab stops, nothing to undo.
void TformMetin::ilkDurumaGetir() {
    // On an empty document the cursor's block is the only block, so SekmeleriAyarla's tab stops
    // cover the whole text.
    editor1->clear();
    MetinAlaniniAyarla();
    SekmeleriAyarla();
    // Cleared after setup, so margins and tabs count neither as an edit nor as an undo step.
    editor1->document()->setModified(false);
    editor1->document()->clearUndoRedoStacks();
    editor1PropertiesSelectionChange();
    karakterBicimiDegisti(editor1->currentCharFormat());
}

// ---------------------------------------------------------------- content

void TformMetin::IcerikAta(const QByteArray& rtf) {
    // The raw bytes are kept so Icerik can return them untouched while nothing is edited.
    RtfOku(rtf, editor1->document());
    ilkIcerik_ = rtf;
    ilkIcerikVar_ = true;
    // The loaded document also gets the Oluk side margins; MetinAlaniniAyarla keeps the modified
    // flag, which is then cleared.
    MetinAlaniniAyarla();
    editor1->document()->setModified(false);
    editor1->document()->clearUndoRedoStacks();
    // The caret goes to the start before the toolbar and ruler are synced to it.
    editor1->moveCursor(QTextCursor::Start);
    editor1PropertiesSelectionChange();
    karakterBicimiDegisti(editor1->currentCharFormat());
}

QByteArray TformMetin::Icerik() const {
    // Unchanged text keeps its bytes: a text only looked at is not rewritten.
    if (ilkIcerikVar_ && !editor1->document()->isModified()) return ilkIcerik_;
    // A text with nothing in it is no text: an empty blob, as stored texts have it.
    if (editor1->document()->isEmpty()) return {};
    // Any edited, non-empty text is serialised again by RtfYaz.
    return RtfYaz(editor1->document());
}

void TformMetin::MetinAta(const QString& rtf) {
    // Latin-1 is one byte per character each way, so Metin gives back what MetinAta received when
    // the text is left unchanged.
    IcerikAta(rtf.toLatin1());
}

QString TformMetin::Metin() const {
    return QString::fromLatin1(Icerik());
}

void TformMetin::AkistanYukle(QIODevice& akis) {
    // Everything remaining in the device is read and loaded as one RTF blob.
    IcerikAta(akis.readAll());
}

void TformMetin::AkisaYaz(QIODevice& akis) const {
    // Writes Icerik's bytes, so an unchanged text goes out exactly as it came in.
    akis.write(Icerik());
}

// ---------------------------------------------------------------- formats

void TformMetin::SekmeleriAyarla() {
    QTextCursor c = editor1->textCursor();
    QTextBlockFormat f = c.blockFormat();
    // Only the block under the cursor receives the Sekmeler() tab stops.
    f.setTabPositions(Sekmeler());
    c.setBlockFormat(f);
}

void TformMetin::MetinAlaniniAyarla() {
    QTextDocument* d = editor1->document();
    QTextFrameFormat f = d->rootFrame()->frameFormat();
    // Returns early when the margins already match, so repeated resizes do not reset the frame
    // format.
    if (f.leftMargin() == Oluk && f.rightMargin() == Oluk && f.topMargin() == 0 &&
        f.bottomMargin() == 0)
        return;
    f.setMargin(0);
    f.setLeftMargin(Oluk);
    f.setRightMargin(Oluk);
    f.setTopMargin(0);
    f.setBottomMargin(0);
    // Setting a frame format marks the document modified; the earlier flag is restored so margins
    // alone never make Icerik rewrite the RTF instead of returning the original bytes.
    const bool degisti = d->isModified();
    d->rootFrame()->setFrameFormat(f);
    d->setModified(degisti);
}

QTextCharFormat TformMetin::GecerliYaziOzellikleri() const {
    const QTextCursor c = editor1->textCursor();
    // With a selection the cursor's format is used; without one, currentCharFormat also holds a
    // format picked for the next typed text.
    if (c.hasSelection()) return c.charFormat();
    return editor1->currentCharFormat();
}

void TformMetin::editor1PropertiesSelectionChange() {
    // Set for the whole update so the combo and spin-box signals raised below are ignored by their
    // handlers.
    guncelleniyor_ = true;
    const QTextCursor c = editor1->textCursor();
    const QTextBlockFormat bf = c.blockFormat();
    const Girinti g = BicimdenGirinti(bf);
    // Marker x positions are derived from the caret paragraph's indents and the ruler's current
    // width.
    const Isaretler m = IsaretKonumlari(g, paCetvel->width());
    FirstInd->move(m.ilk, FirstInd->y());
    LeftInd->move(m.sol, LeftInd->y());
    RightInd->move(m.sag, RightInd->y());

    const QTextCharFormat cf = GecerliYaziOzellikleri();
    // resolve fills any property the text leaves unset from the document default font.
    const QFont font = cf.font().resolve(editor1->document()->defaultFont());
    qreal pt = font.pointSizeF();
    // A pixel-sized font reports no point size; pixels are converted at 0.75 points each, so 16 px
    // shows as 12.
    if (pt <= 0 && font.pixelSize() > 0) pt = font.pixelSize() * 0.75;
    edBoyut->setValue(qRound(pt));
    comboFont->setCurrentFont(QFont(font.families().value(0, font.family())));
    hizalamaGoster();
    // The bullet button is checked exactly when the caret's paragraph belongs to a list.
    actionMadde->setChecked(c.currentList() != nullptr);
    guncelleniyor_ = false;
}

void TformMetin::karakterBicimiDegisti(const QTextCharFormat& f) {
    // Resolving against the default font lets the buttons reflect a bold or italic default when
    // the text sets none.
    const QFont font = f.font().resolve(editor1->document()->defaultFont());
    actionKalin->setChecked(font.bold());
    actionItalik->setChecked(font.italic());
    actionAltiCizili->setChecked(font.underline());
}

void TformMetin::hizalamaGoster() {
    const Qt::Alignment h = editor1->textCursor().blockFormat().alignment();
    // Justify is tested first, then centre, then either right form; anything else, including no
    // alignment, shows as left.
    if (h & Qt::AlignJustify)
        actionIkiYana->setChecked(true);
    else if (h & Qt::AlignHCenter)
        actionOrtala->setChecked(true);
    else if (h & (Qt::AlignRight | Qt::AlignTrailing))
        actionSaga->setChecked(true);
    else
        actionSola->setChecked(true);
}

void TformMetin::comboFontChange() {
    if (guncelleniyor_) return;
    QTextCharFormat f;
    // Without a selection, the guarded block below also sets the family as the document default.
    f.setFontFamilies(QStringList{comboFont->currentFont().family()});
    if (!editor1->textCursor().hasSelection()) {
        // Without a selection the default changes: the text typed next and the
        // text that has no font of its own.
        QFont d = editor1->document()->defaultFont();
        d.setFamilies(QStringList{comboFont->currentFont().family()});
        editor1->document()->setDefaultFont(d);
    }
    editor1->mergeCurrentCharFormat(f);
}

void TformMetin::edBoyutChange() {
    if (guncelleniyor_) return;
    QTextCharFormat f;
    // Whole point sizes only; with no selection the default font's size changes too.
    f.setFontPointSize(edBoyut->value());
    if (!editor1->textCursor().hasSelection()) {
        QFont d = editor1->document()->defaultFont();
        d.setPointSize(edBoyut->value());
        editor1->document()->setDefaultFont(d);
    }
    editor1->mergeCurrentCharFormat(f);
}

void TformMetin::actionIkiYanaExecute() {
    if (guncelleniyor_) return;
    hizala(Qt::AlignJustify);
}

void TformMetin::hizala(Qt::Alignment h) {
    QTextBlockFormat f;
    f.setAlignment(h);
    // Only the alignment is merged into the current paragraphs; the buttons are then re-read from
    // the block.
    editor1->textCursor().mergeBlockFormat(f);
    hizalamaGoster();
}

void TformMetin::maddeExecute(bool acik) {
    QTextCursor c = editor1->textCursor();
    // One edit block makes the whole list change a single undo step.
    c.beginEditBlock();
    if (acik) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(1);
        // Disc bullets at list indent 1 for the selected paragraphs.
        c.createList(lf);
    } else if (QTextList* l = c.currentList()) {
        // Take the paragraphs of the selection out of their list.
        const int bas = qMin(c.anchor(), c.position()), son = qMax(c.anchor(), c.position());
        // The loop runs from the block of the earlier selection end to that of the later one, so a
        // plain caret touches one block.
        QTextBlock b = editor1->document()->findBlock(bas);
        const QTextBlock bitis = editor1->document()->findBlock(son);
        while (b.isValid()) {
            if (QTextList* bl = b.textList()) {
                bl->remove(b);
                QTextCursor bc(b);
                QTextBlockFormat bf = b.blockFormat();
                // The block's own indent is set to 0 as it leaves the list.
                bf.setIndent(0);
                bc.setBlockFormat(bf);
            }
            if (b == bitis) break;
            b = b.next();
        }
        // l only decides whether this branch runs: the caret's paragraph must be in a list.
        Q_UNUSED(l);
    }
    c.endEditBlock();
    // Re-syncs so the bullet button and ruler show the new state.
    editor1PropertiesSelectionChange();
}

// ---------------------------------------------------------------- ruler markers

bool TformMetin::eventFilter(QObject* nesne, QEvent* e) {
    // Only the three markers are handled; any other watched object goes straight to the base
    // filter.
    QWidget* isaret = nesne == FirstInd   ? FirstInd
                      : nesne == LeftInd  ? LeftInd
                      : nesne == RightInd ? RightInd
                                          : nullptr;
    if (!isaret) return QDialog::eventFilter(nesne, e);
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() != Qt::LeftButton) break;
            // The grab point is the marker's centre: with width 10, x 100 and the mouse at 8
            // inside it, the marker moves to 100 + 8 − 5 = 103.
            surukleYarim_ = isaret->width() / 2;
            isaret->move(isaret->x() + qRound(me->position().x()) - surukleYarim_, isaret->y());
            surukleniyor_ = true;
            return true;
        }
        case QEvent::MouseMove: {
            // Moves count only after a left press has started a drag.
            if (!surukleniyor_) break;
            const auto* me = static_cast<QMouseEvent*>(e);
            isaret->move(isaret->x() + qRound(me->position().x()) - surukleYarim_, isaret->y());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(e);
            // The indents are applied only on a left release ending a drag; other releases fall
            // through.
            if (me->button() != Qt::LeftButton || !surukleniyor_) break;
            surukleniyor_ = false;
            isaretBirak(isaret);
            return true;
        }
        default:
            break;
    }
    return QDialog::eventFilter(nesne, e);
}

void TformMetin::isaretBirak(QWidget* isaret) {
    // The caret paragraph's current first-line indent is used when only the left marker was
    // dragged.
    const Girinti simdiki = BicimdenGirinti(editor1->textCursor().blockFormat());
    if (isaret == RightInd) {
        // A right-marker drop changes only the right indent, from its x relative to the ruler
        // width.
        girintiUygula(0, 0, SagGirintiBirak(RightInd->x(), surukleYarim_, paCetvel->width()), false,
                      true);
    } else {
        int ilk = simdiki.ilk;
        if (isaret == FirstInd) ilk = IlkGirintiBirak(FirstInd->x(), surukleYarim_);
        // The left indent is computed relative to the first-line indent, and both are written
        // together.
        const int sol = SolGirintiBirak(LeftInd->x(), surukleYarim_, ilk);
        girintiUygula(ilk, sol, 0, true, false);
    }
    editor1PropertiesSelectionChange();
}

// ilkSol and sagMi choose which fields are overwritten; the rest keep each block's own values.
void TformMetin::girintiUygula(int ilk, int sol, int sag, bool ilkSol, bool sagMi) {
    QTextCursor c = editor1->textCursor();
    QTextDocument* d = editor1->document();
    const int bas = qMin(c.anchor(), c.position()), son = qMax(c.anchor(), c.position());
    QTextBlock b = d->findBlock(bas);
    const QTextBlock bitis = d->findBlock(son);
    c.beginEditBlock();
    while (b.isValid()) {
        QTextBlockFormat f = b.blockFormat();
        Girinti g = BicimdenGirinti(f);
        if (ilkSol) {
            g.ilk = ilk;
            g.sol = sol;
        }
        if (sagMi) g.sag = sag;
        GirintiUygula(f, g);
        // A cursor built on the block applies the format to that block alone; the edit block makes
        // the loop one undo step.
        QTextCursor(b).setBlockFormat(f);
        if (b == bitis) break;
        b = b.next();
    }
    c.endEditBlock();
}

void TformMetin::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // A new width moves the marker positions, so the margins and markers are reasserted.
    MetinAlaniniAyarla();
    editor1PropertiesSelectionChange();
}

void TformMetin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The form style is applied on showing, then the editor takes focus and the ruler is synced to
    // the final sizes.
    FormStilUygula(this);
    editor1->setFocus();
    editor1PropertiesSelectionChange();
}
