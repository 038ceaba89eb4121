/*
 * Builds a list widget on a Qt tree view: rows come from the caller's model, optionally merged
 * with a second, child-level model by TIkiSeviyeModel, and pass through TGridProxy, which does the
 * filtering, sorting, formatting and summaries. TGridGorunum draws a left gutter holding the row
 * marker and the expand box. TGridBaslik adds per-column filter editors, drop-down filter lists
 * and a column-picker button. TGridHucre paints the cells, and TGridAltBilgi shows the summaries
 * under the columns. TGrid keeps settings keyed by column name and re-applies them in modelKur
 * whenever the source changes. Proxy signals refresh the filter bar, editors, counters and footer,
 * and kaynaktan/proxyden map view indexes to the caller's indexes and back.
 */
#include "widgets/tgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid_p.h"

namespace {
// Width in pixels of the drop-down strip at the right end of a header section; hit testing and
// painting use the same strip, and sutunuIcerigeSigdir adds it to a fitted width so the arrow
// never covers the caption.
constexpr int kOkGenisligi = 14;
// Width of the expand-box area, added to the gutter only when the grid shows two levels.
constexpr int kAcmaGenisligi = 14;
}  // namespace

// ================================================================ TGridGorunum

TGridGorunum::TGridGorunum(TGrid* grid) : QTreeView(grid), m_grid(grid) {
    // Double click is kept for satirCiftTiklandi and editing is off. girintiAyarla at the end
    // recomputes root decoration and indentation from the gutter widths, so the first call here is
    // only a starting state.
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setExpandsOnDoubleClick(false);
    setItemsExpandable(true);
    setAlternatingRowColors(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    girintiAyarla();
}

// The marker width feeds the indentation, so the gutter is recomputed at once.
void TGridGorunum::setGosterge(bool g) {
    m_gosterge = g;
    girintiAyarla();
}

void TGridGorunum::setIkiSeviye(bool s) {
    m_ikiSeviye = s;
    girintiAyarla();
}

// The indentation is the gutter: marker width plus the expand area. For example, no marker with
// two levels gives 14, and neither gives 0, which also turns root decoration off so the first
// column starts at x = 0.
void TGridGorunum::girintiAyarla() {
    const int g = gostergeGenisligi() + (m_ikiSeviye ? kAcmaGenisligi : 0);
    setRootIsDecorated(g > 0);
    setIndentation(g);
    viewport()->update();
}

// The pixels the first visual column gives up to the gutter. Header editors, the footer, sizeHint
// and the width calculations all subtract this so their content lines up with the cell text. It is
// 0 whenever root decoration is off.
int TGridGorunum::solBosluk() const {
    return rootIsDecorated() ? indentation() : 0;
}

// Replaces Qt's branch lines. The gutter is filled with the row's own cell background so a
// selection colour runs through it. The marker strip gets a border and a black triangle on the
// current row, and in two-level mode a plus/minus box is drawn for top-level rows that have
// children.
void TGridGorunum::drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const {
    const int gw = gostergeGenisligi();
    const QColor zemin =
        m_grid->hucreGorunumu(index, selectionModel()->isRowSelected(index.row(), index.parent()))
            .zemin;
    p->fillRect(rect, zemin);
    if (gw > 0) {
        const QRect g(rect.left(), rect.top(), gw, rect.height());
        p->fillRect(g, Kabuk::IkinciRenk);
        p->setPen(Kabuk::KenarRengi);
        p->drawLine(g.topRight(), g.bottomRight());
        p->drawLine(g.bottomLeft(), g.bottomRight());
        const QModelIndex c = currentIndex();
        // Rows are compared by row and parent, not by index equality, because in cell-selection
        // mode the current index may sit in any column of the row.
        if (c.isValid() && c.row() == index.row() && c.parent() == index.parent()) {
            const int y = g.center().y();
            const int x = g.left() + 4;
            QPainterPath ok;
            ok.moveTo(x, y - 4);
            ok.lineTo(x + 5, y);
            ok.lineTo(x, y + 4);
            ok.closeSubpath();
            p->setRenderHint(QPainter::Antialiasing, true);
            p->fillPath(ok, Qt::black);
            p->setRenderHint(QPainter::Antialiasing, false);
        }
    }
    // Only top-level rows get a box. The horizontal bar is always drawn, and a collapsed row adds
    // the vertical one so the box reads as a plus.
    if (m_ikiSeviye && !index.parent().isValid() && model()->hasChildren(index)) {
        const QRect a(rect.left() + gw, rect.top(), kAcmaGenisligi, rect.height());
        const QRect kutu(a.center().x() - 4, a.center().y() - 4, 8, 8);
        p->setPen(Kabuk::KenarRengi.darker(130));
        p->setBrush(Qt::white);
        p->drawRect(kutu);
        p->setPen(Qt::black);
        p->drawLine(kutu.left() + 2, kutu.center().y(), kutu.right() - 2, kutu.center().y());
        if (!isExpanded(index))
            p->drawLine(kutu.center().x(), kutu.top() + 2, kutu.center().x(), kutu.bottom() - 2);
    }
}

// Enter with a current cell emits enterBasildi with the caller-model index and is not passed to
// QTreeView. Without a current index the key falls through to the normal handling.
void TGridGorunum::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        emit m_grid->enterBasildi(m_grid->kaynaktan(currentIndex()));
        return;
    }
    QTreeView::keyPressEvent(e);
}

// Double clicks on a row emit satirCiftTiklandi. Clicks on empty space or in the gutter get
// QTreeView's own handling.
void TGridGorunum::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    if (!i.isValid()) {
        QTreeView::mouseDoubleClickEvent(e);
        return;
    }
    // In the indicator/expand area the click belongs to the tree, not to the row.
    if (header()->visualIndex(i.column()) == 0 && e->position().x() - visualRect(i).left() < 0) {
        QTreeView::mouseDoubleClickEvent(e);
        return;
    }
    // The clicked column is held only while the signal is emitted, so code run from connected
    // slots can read it from TGrid; it is -1 at all other times.
    m_grid->m_tiklananSutun = i.column();
    emit m_grid->satirCiftTiklandi(m_grid->kaynaktan(i), i.column());
    m_grid->m_tiklananSutun = -1;
}

// Returns true only when the marker is shown and the point is on a row.
bool TGridGorunum::gostergede(const QPoint& p) const {
    if (!m_gosterge || !indexAt(p).isValid()) return false;
    // The indicator is drawn at the left end of the first column in view order.
    const int x = p.x() - header()->sectionViewportPosition(header()->logicalIndex(0));
    return x >= 0 && x < gostergeGenisligi();
}

// The flag must be set before the base press, because QTreeView asks selectionCommand for the
// flags during that press.
void TGridGorunum::mousePressEvent(QMouseEvent* e) {
    // A click on the row marker picks the whole row, also in grids of single cells;
    // Shift and Ctrl extend by rows from there.
    m_gostergedenSecim = e->button() == Qt::LeftButton && gostergede(e->position().toPoint());
    QTreeView::mousePressEvent(e);
}

// Cleared only after the release, so a drag that began on the marker keeps selecting whole rows.
// Later keyboard moves are not forced to rows.
void TGridGorunum::mouseReleaseEvent(QMouseEvent* e) {
    QTreeView::mouseReleaseEvent(e);
    m_gostergedenSecim = false;
}

// Adds the Rows flag to any real selection change while a marker press is active; NoUpdate is left
// alone so the press does not add a selection that Qt would not make.
QItemSelectionModel::SelectionFlags TGridGorunum::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* e) const {
    QItemSelectionModel::SelectionFlags f = QTreeView::selectionCommand(index, e);
    if (m_gostergedenSecim && f != QItemSelectionModel::NoUpdate) f |= QItemSelectionModel::Rows;
    return f;
}

// The base handler runs first. Listeners then get odakDegisti with column 0 of the caller-model
// row, or an invalid index when nothing is current.
void TGridGorunum::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    // The indicator moves with the current row.
    if (previous.isValid())
        viewport()->update(visualRect(previous).adjusted(-solBosluk() - 40, 0, 0, 0));
    viewport()->update();
    emit m_grid->odakDegisti(m_grid->kaynaktan(current).siblingAtColumn(0));
}

// ================================================================ TGridBaslik

TGridBaslik::TGridBaslik(TGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {
    // Sections start fixed in place; TGrid::setSutunTasinabilir can turn moving on later.
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMouseTracking(true);
    // Editors follow every change to section geometry. A change in section count rebuilds the list
    // so there is one editor per logical section.
    connect(this, &QHeaderView::sectionResized, this, [this] { editorleriYerlestir(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { editorleriYerlestir(); });
    connect(this, &QHeaderView::geometriesChanged, this, [this] { editorleriYerlestir(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { editorleriKur(); });
}

// Height of the caption row alone, taken from the base sizeHint because this class's sizeHint adds
// the filter row. It is the top edge of the editors and the limit for arrow hit testing.
int TGridBaslik::etiketYuksekligi() const {
    return QHeaderView::sizeHint().height();
}

// With the filter row on, the header grows by one text line plus 8 px, and the editors fill that
// band.
QSize TGridBaslik::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    if (m_filtreSatiri) s.setHeight(s.height() + fontMetrics().height() + 8);
    return s;
}

// Besides rebuilding the editors, the header and grid layouts are told the height changed.
// QTreeView's protected updateGeometries is called by name so the view moves its rows below the
// taller header.
void TGridBaslik::setFiltreSatiri(bool f) {
    m_filtreSatiri = f;
    editorleriKur();
    updateGeometry();
    if (QWidget* p = parentWidget()) p->updateGeometry();
    if (m_grid->gorunum()) QMetaObject::invokeMethod(m_grid->gorunum(), "updateGeometries");
}

void TGridBaslik::setFiltreListeleri(bool f) {
    m_filtreListeleri = f;
    viewport()->update();
}

// The button is created on first enable as a child of the viewport, so it sits over the left end
// of the caption row. Turning it off later only hides it.
void TGridBaslik::setSecici(bool s) {
    if (s && !m_secici) {
        m_secici = new QToolButton(viewport());
        m_secici->setAutoRaise(true);
        m_secici->setText(QStringLiteral("≡"));
        m_secici->setToolTip(QCoreApplication::translate("TGrid", "Choose columns"));
        m_secici->setFocusPolicy(Qt::NoFocus);
        // The column menu opens just below the button.
        connect(m_secici, &QToolButton::clicked, this, [this] {
            m_grid->sutunSeciciMenusu(m_secici->mapToGlobal(QPoint(0, m_secici->height())));
        });
    }
    if (m_secici) m_secici->setVisible(s);
    editorleriYerlestir();
}

// Trims or grows the editor list to match count(). Each new editor captures its logical section s,
// so the editor at position s always sends its text to the proxy's row filter for column s as the
// user types.
void TGridBaslik::editorleriKur() {
    const int n = count();
    while (m_editorler.size() > n) delete m_editorler.takeLast();
    while (m_editorler.size() < n) {
        const int s = m_editorler.size();
        auto* e = new QLineEdit(viewport());
        e->setFrame(false);
        e->setClearButtonEnabled(false);
        e->setStyleSheet(
            QStringLiteral("QLineEdit{background:white;border:1px solid #a5acb6;padding:0 2px}"));
        // The header filters its editors' keys so Down and Enter can leave the filter row.
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, s](const QString& t) {
            if (m_grid->proxy()) m_grid->proxy()->setSatirMetni(s, t);
        });
        m_editorler << e;
    }
    editorMetinleriniYenile();
    editorleriYerlestir();
}

// Texts are read from the proxy's filter by column name. setText does not emit textEdited, so a
// refresh never writes back into the proxy, and equal texts are skipped so the cursor stays where
// the user was typing.
void TGridBaslik::editorMetinleriniYenile() {
    if (!m_grid->proxy()) return;
    for (int s = 0; s < m_editorler.size(); ++s) {
        const QString t = m_grid->proxy()->filtre().satirMetni(m_grid->proxy()->sutunAdi(s));
        if (m_editorler[s]->text() != t) m_editorler[s]->setText(t);
    }
}

// m_yerlestiriliyor makes a call that starts while another one is running return at once, for
// example from the header signals connected in the constructor.
void TGridBaslik::editorleriYerlestir() {
    if (m_yerlestiriliyor) return;
    m_yerlestiriliyor = true;
    const int ust = etiketYuksekligi();
    const int h = height() - ust;
    const int sol =
        m_grid->gorunum() ? static_cast<TGridGorunum*>(m_grid->gorunum())->solBosluk() : 0;
    for (int s = 0; s < m_editorler.size(); ++s) {
        QLineEdit* e = m_editorler[s];
        // An editor is hidden when the filter row is off, when its section is hidden, or when 4 px
        // or less is left below the captions.
        if (!m_filtreSatiri || isSectionHidden(s) || h <= 4) {
            e->hide();
            continue;
        }
        int x = sectionViewportPosition(s);
        int w = sectionSize(s);
        // The first visual section begins with the gutter. For example, a section at x = 0, 120
        // wide, with a 14 px gutter gives an editor at x 15 that is 104 px wide, from ust + 2 down
        // to 2 px above the bottom.
        if (visualIndex(s) == 0) {
            x += sol;
            w -= sol;
        }
        e->setGeometry(x + 1, ust + 2, qMax(0, w - 2), h - 4);
        e->show();
    }
    // The picker button covers the caption row over the gutter and is at least 14 px wide; raise
    // keeps it above the editors.
    if (m_secici && m_secici->isVisible()) {
        const int w = qMax(14, sol);
        m_secici->setGeometry(0, 0, w, ust);
        m_secici->raise();
    }
    m_yerlestiriliyor = false;
}

void TGridBaslik::resizeEvent(QResizeEvent* e) {
    QHeaderView::resizeEvent(e);
    editorleriYerlestir();
}

bool TGridBaslik::viewportEvent(QEvent* e) {
    return QHeaderView::viewportEvent(e);
}

// Down, Return or Enter in a filter editor moves focus to the rows, first selecting the first row
// if none is current. The key is consumed so the editor does not handle it.
bool TGridBaslik::eventFilter(QObject* o, QEvent* e) {
    // Down or Enter in the filter row goes on to the rows.
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(o)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Down || k == Qt::Key_Return || k == Qt::Key_Enter) {
            QTreeView* tv = m_grid->gorunum();
            if (!tv->currentIndex().isValid()) m_grid->ilkSatiraGit();
            tv->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QHeaderView::eventFilter(o, e);
}

// Only the drawn arrow is swapped; sortIndicatorOrder() and the actual sort keep Qt's order.
void TGridBaslik::initStyleOptionForIndex(QStyleOptionHeader* o, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(o, logicalIndex);
    // The header asks the style for an "up" arrow when descending (and the Fusion
    // style draws it pointing up); the user reads the arrow as the rows' direction.
    if (o->sortIndicator == QStyleOptionHeader::SortUp)
        o->sortIndicator = QStyleOptionHeader::SortDown;
    else if (o->sortIndicator == QStyleOptionHeader::SortDown)
        o->sortIndicator = QStyleOptionHeader::SortUp;
}

// The strip clicks are tested against: the rightmost kOkGenisligi pixels of the section within the
// caption row, in viewport coordinates. Its right edge matches the strip that paintSection draws.
QRect TGridBaslik::okAlani(int logicalIndex) const {
    const int x = sectionViewportPosition(logicalIndex) + sectionSize(logicalIndex) - kOkGenisligi;
    return QRect(x, 0, kOkGenisligi, etiketYuksekligi());
}

// Paints only the caption band in r. In the first visual section a plain gutter piece is drawn
// first and r starts after it. The caption is drawn short of the arrow strip, the filter band
// below is filled with the secondary colour, and the arrow is blue when the column has its own
// filter and gray otherwise.
void TGridBaslik::paintSection(QPainter* p, const QRect& rect, int logicalIndex) const {
    QRect r(rect.left(), rect.top(), rect.width(), etiketYuksekligi());
    const int sol =
        m_grid->gorunum() ? static_cast<TGridGorunum*>(m_grid->gorunum())->solBosluk() : 0;
    if (visualIndex(logicalIndex) == 0 && sol > 0) {
        // The indicator column keeps its own plain header piece.
        QStyleOptionHeader o;
        initStyleOption(&o);
        o.rect = QRect(r.left(), r.top(), sol, r.height());
        o.section = 0;
        o.position = QStyleOptionHeader::Beginning;
        style()->drawControl(QStyle::CE_HeaderSection, &o, p, this);
        r.setLeft(r.left() + sol);
    }
    // The strip needs the section to be wider than two strip widths: at exactly 28 px no arrow is
    // drawn and the caption gets the full width.
    const bool ok = m_filtreListeleri && m_grid->proxy() && r.width() > 2 * kOkGenisligi;
    // The base painter call may change pen, brush or clipping; saving and restoring keeps the
    // strip and arrow drawing unaffected.
    p->save();
    QHeaderView::paintSection(p, ok ? r.adjusted(0, 0, -kOkGenisligi, 0) : r, logicalIndex);
    p->restore();
    if (ok) {
        // The drop-down strip of the header filter list, on the section's own background.
        QStyleOptionHeader o;
        initStyleOption(&o);
        o.rect = QRect(r.right() - kOkGenisligi + 1, r.top(), kOkGenisligi, r.height());
        o.position = QStyleOptionHeader::End;
        style()->drawControl(QStyle::CE_HeaderSection, &o, p, this);
    }
    if (m_filtreSatiri)
        p->fillRect(QRect(rect.left(), r.bottom() + 1, rect.width(), rect.height() - r.height()),
                    Kabuk::IkinciRenk);
    if (ok) {
        const QString ad = m_grid->proxy()->sutunAdi(logicalIndex);
        const bool etkin = !m_grid->proxy()->filtre().sutunFiltresi(ad).bos();
        const QRect ok(r.right() - kOkGenisligi + 1, r.top(), kOkGenisligi, r.height());
        QPainterPath yol;
        const QPointF m = QRectF(ok).center();
        yol.moveTo(m.x() - 3.5, m.y() - 2);
        yol.lineTo(m.x() + 3.5, m.y() - 2);
        yol.lineTo(m.x(), m.y() + 2.5);
        yol.closeSubpath();
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->fillPath(yol, etkin ? QColor(0, 90, 200) : QColor(110, 110, 110));
        p->restore();
    }
}

// A left click on the arrow strip in the caption row opens the column's filter menu under the
// strip and is consumed, so it does not also sort. Every other press goes to the base class for
// sorting and resizing.
void TGridBaslik::mousePressEvent(QMouseEvent* e) {
    if (m_filtreListeleri && e->button() == Qt::LeftButton &&
        e->position().y() < etiketYuksekligi()) {
        const int s = logicalIndexAt(e->position().toPoint());
        if (s >= 0 && okAlani(s).contains(e->position().toPoint())) {
            m_grid->baslikFiltreMenusu(s,
                                       mapToGlobal(QPoint(okAlani(s).left(), etiketYuksekligi())));
            return;
        }
    }
    QHeaderView::mousePressEvent(e);
}

// Follows drags that resize or move sections, so the editors keep up while the mouse moves.
void TGridBaslik::mouseMoveEvent(QMouseEvent* e) {
    QHeaderView::mouseMoveEvent(e);
    editorleriYerlestir();
}

// ================================================================ TGridHucre

TGridHucre::TGridHucre(TGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// The text rectangle that helpEvent measures to decide whether a cell cuts its text: 3 px side
// margins, 1 px top and bottom, and 18 px less on the left when the model gives an icon.
QRect TGridHucre::metinAlani(const QStyleOptionViewItem& o, const QModelIndex& i,
                             bool* resimVar) const {
    QRect r = o.rect.adjusted(3, 1, -3, -1);
    const QIcon resim = qvariant_cast<QIcon>(i.data(Qt::DecorationRole));
    *resimVar = !resim.isNull();
    if (*resimVar) r.setLeft(r.left() + 18);
    return r;
}

void TGridHucre::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    const bool secili = o.state & QStyle::State_Selected;
    THucreGorunumu g = m_grid->hucreGorunumu(i, secili);
    p->save();
    p->fillRect(o.rect, g.zemin);
    p->setPen(QColor(226, 228, 232));
    p->drawLine(o.rect.bottomLeft(), o.rect.bottomRight());
    p->drawLine(o.rect.topRight(), o.rect.bottomRight());
    QIcon resim = g.resim.isNull() ? qvariant_cast<QIcon>(i.data(Qt::DecorationRole)) : g.resim;
    QRect r = o.rect.adjusted(3, 1, -3, -1);
    if (!resim.isNull()) {
        // The icon is centred within at most the first 20 px of height: an 18 px rect gives a 1 px
        // offset, and a 30 px wrapped row gives 2 px, so in tall rows the icon stays near the top.
        const QRect ir(r.left(), r.top() + (qMin(r.height(), 20) - 16) / 2, 16, 16);
        resim.paint(p, ir);
        r.setLeft(r.left() + 19);
    }
    QFont f = o.font;
    if (g.kalin) f.setBold(true);
    p->setFont(f);
    p->setPen(g.yazi);
    const QString metin = i.data(Qt::DisplayRole).toString();
    int hiza = i.data(Qt::TextAlignmentRole).toInt();
    // An alignment set by column name with setSutunHizalama replaces the model's; an empty one
    // keeps TextAlignmentRole. Only the horizontal part is used, with top alignment for wrapped
    // text and vertical centring otherwise.
    const Qt::Alignment ozel = m_grid->m_hizalama.value(m_grid->proxy()->sutunAdi(i.column()));
    if (ozel) hiza = int(ozel);
    if (m_grid->satirlarUzar()) {
        p->drawText(r, (hiza & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextWordWrap, metin);
    } else {
        // In single-line mode line breaks become spaces and the text is elided at the right to fit
        // the rect.
        QString tek = metin;
        tek.replace(QLatin1Char('\n'), QLatin1Char(' '));
        const QString kisa = QFontMetrics(f).elidedText(tek, Qt::ElideRight, r.width());
        p->drawText(r, (hiza & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, kisa);
    }
    // The dotted focus frame appears only in cell-selection mode; in row mode the whole row
    // already shows the selection.
    if ((o.state & QStyle::State_HasFocus) &&
        m_grid->gorunum()->selectionBehavior() == QAbstractItemView::SelectItems) {
        p->setPen(QPen(Qt::black, 1, Qt::DotLine));
        p->drawRect(o.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
}

// Single-line mode returns the text width plus 10 and a height of font height plus 5, but never
// under 20; a 15 px font gives 20 px rows. In wrap mode the width is the column minus margins,
// gutter and icon, and the height comes from the wrapped text.
QSize TGridHucre::sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const {
    const QFontMetrics fm(o.font);
    const int tek = fm.height() + 5;
    if (!m_grid->satirlarUzar())
        return QSize(fm.horizontalAdvance(i.data().toString()) + 10, qMax(tek, 20));
    int w = m_grid->gorunum()->columnWidth(i.column()) - 6;
    // In the first visual column the gutter is taken off, twice for child rows, because tree views
    // indent children one more level.
    if (m_grid->gorunum()->header()->visualIndex(i.column()) == 0)
        w -= static_cast<TGridGorunum*>(m_grid->gorunum())->solBosluk() *
             (i.parent().isValid() ? 2 : 1);
    if (!qvariant_cast<QIcon>(i.data(Qt::DecorationRole)).isNull()) w -= 19;
    // The very tall bounding box leaves only the width to constrain the wrap, so the returned
    // height is the wrapped text's full height.
    const QRect r =
        fm.boundingRect(QRect(0, 0, qMax(w, 10), 100000), Qt::TextWordWrap, i.data().toString());
    return QSize(w, qMax(qMax(tek, 20), r.height() + 4));
}

namespace {
// Plain text as a hint that keeps its line breaks and wraps long lines (a plain
// hint grows as wide as its longest line).
QString satirliIpucu(const QString& metin) {
    // Escaping first keeps characters such as < and & as typed inside the rich-text wrapper.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + metin.toHtmlEscaped() +
           QStringLiteral("</p>");
}
// A cell's text as the plain text it is, also when it looks like HTML ("<Ltd>").
QString duzIpucu(const QString& metin) {
    // Only text that QToolTip would take for rich text is wrapped; other text is passed through as
    // it is.
    return Qt::mightBeRichText(metin) ? satirliIpucu(metin) : metin;
}
}  // namespace

// Hint sources, in order: the grid's m_ipucu callback, the model's ToolTipRole, then the cell's
// own text when it is cut. Every tooltip event is consumed, and a hint already shown is hidden
// when the text fits.
bool TGridHucre::helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& o,
                           const QModelIndex& i) {
    // Cell hints: the whole text, only when the cell cuts it.
    if (e->type() != QEvent::ToolTip || !i.isValid())
        return QStyledItemDelegate::helpEvent(e, v, o, i);
    QString tip;
    if (m_grid->m_ipucu) {
        // The callback receives the caller-model index for the cell's column, not the proxy index.
        const QString t = m_grid->m_ipucu(m_grid->kaynaktan(i).siblingAtColumn(i.column()));
        if (!t.isEmpty()) tip = satirliIpucu(t);
    }
    if (tip.isEmpty()) tip = i.data(Qt::ToolTipRole).toString();
    if (!tip.isEmpty()) {
        QToolTip::showText(e->globalPos(), tip, v);
        return true;
    }
    const QString metin = i.data().toString();
    bool resim = false;
    const QRect r = metinAlani(o, i, &resim);
    const QFontMetrics fm(o.font);
    // In wrap mode the text is cut when its wrapped height exceeds the rect. In single-line mode
    // it is cut when it is wider than the rect or has any line break, since paint joins lines:
    // "a\nb" gets a hint even when it fits.
    const bool kesik =
        m_grid->satirlarUzar()
            ? fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, metin).height() >
                  r.height()
            : fm.horizontalAdvance(metin) > r.width() || metin.contains(QLatin1Char('\n'));
    if (kesik)
        QToolTip::showText(e->globalPos(), duzIpucu(metin), v);
    else
        QToolTip::hideText();
    return true;
}

// ================================================================ TGridAltBilgi

TGridAltBilgi::TGridAltBilgi(TGrid* grid) : QWidget(grid), m_grid(grid) {
    // The footer stays hidden until ozetEkle shows it.
    setAutoFillBackground(false);
    hide();
}

// One text line plus 8 px; the width is left to the layout.
QSize TGridAltBilgi::sizeHint() const {
    return QSize(100, fontMetrics().height() + 8);
}

// Summary texts are rebuilt only when m_kirli is set by kirli(). They are grouped by proxy column,
// and several summaries of one column are joined with two spaces. Each text is then drawn
// right-aligned in a framed box under its column, following header positions and horizontal
// scrolling.
void TGridAltBilgi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Kabuk::IkinciRenk);
    p.setPen(Kabuk::KenarRengi);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    TGridProxy* m = m_grid->proxy();
    if (!m) return;
    if (m_kirli) {
        m_metinler.clear();
        const QList<TOzet>& ozetler = m->ozetler();
        for (int i = 0; i < ozetler.size(); ++i) {
            const int s = m->sutun(ozetler[i].sutun);
            // Summaries whose column name no longer resolves in the proxy are skipped.
            if (s < 0) continue;
            QString& t = m_metinler[s];
            if (!t.isEmpty()) t += QStringLiteral("  ");
            t += m->ozetMetni(i);
        }
        m_kirli = false;
    }
    QTreeView* tv = m_grid->gorunum();
    QHeaderView* h = tv->header();
    // Converts viewport x into footer x, so header section positions can be used directly.
    const int x0 = tv->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
    const int sol = static_cast<TGridGorunum*>(tv)->solBosluk();
    p.setPen(Qt::black);
    for (auto it = m_metinler.cbegin(); it != m_metinler.cend(); ++it) {
        const int s = it.key();
        if (h->isSectionHidden(s)) continue;
        int x = x0 + h->sectionViewportPosition(s);
        int w = h->sectionSize(s);
        // As with the header editors, the first visual column loses the gutter width.
        if (h->visualIndex(s) == 0) {
            x += sol;
            w -= sol;
        }
        const QRect r(x + 2, 2, w - 6, height() - 4);
        p.setPen(Kabuk::KenarRengi);
        p.drawRect(r.adjusted(-1, 0, 3, -1));
        p.setPen(Qt::black);
        const QString t = fontMetrics().elidedText(*it, Qt::ElideRight, r.width());
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, t);
    }
}

// ================================================================ TGrid

TGrid::TGrid(QWidget* parent) : QWidget(parent) {
    // The header is installed before the model, so TGridBaslik sees the section-count change and
    // builds its editors.
    m_proxy = new TGridProxy(this);
    m_tv = new TGridGorunum(this);
    m_baslikCubugu = new TGridBaslik(this);
    m_tv->setHeader(m_baslikCubugu);
    m_tv->setItemDelegate(new TGridHucre(this));
    m_tv->setModel(m_proxy);
    m_tv->setSortingEnabled(true);
    // Column -1 keeps the source row order at start, while header clicks can still sort.
    m_tv->sortByColumn(-1, Qt::AscendingOrder);
    m_altBilgi = new TGridAltBilgi(this);

    // Filter bar: a clear button, an on/off box and the filter text. filtreCubugunuGuncelle shows
    // it only while a filter exists.
    m_filtreCubugu = new QWidget(this);
    m_filtreCubugu->setAutoFillBackground(true);
    QPalette fp = m_filtreCubugu->palette();
    fp.setColor(QPalette::Window, Kabuk::IkinciRenk);
    m_filtreCubugu->setPalette(fp);
    auto* fl = new QHBoxLayout(m_filtreCubugu);
    fl->setContentsMargins(4, 2, 4, 2);
    m_filtreTemizle = new QToolButton(m_filtreCubugu);
    m_filtreTemizle->setText(QStringLiteral("✕"));
    m_filtreTemizle->setAutoRaise(true);
    m_filtreTemizle->setToolTip(tr("Clear the filter"));
    m_filtreEtkin = new QCheckBox(m_filtreCubugu);
    m_filtreEtkin->setChecked(true);
    m_filtreEtkin->setToolTip(tr("Filter on or off"));
    m_filtreYazi = new QLabel(m_filtreCubugu);
    m_filtreYazi->setTextFormat(Qt::PlainText);
    m_filtreYazi->setMinimumWidth(20);
    // The Ignored size policy stops a long filter text from widening the grid; the label is cut
    // off and its tooltip holds the full text.
    m_filtreYazi->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fl->addWidget(m_filtreTemizle);
    fl->addWidget(m_filtreEtkin);
    fl->addWidget(m_filtreYazi, 1);
    m_filtreCubugu->hide();
    connect(m_filtreTemizle, &QToolButton::clicked, this, [this] { filtreyiTemizle(); });
    connect(m_filtreEtkin, &QCheckBox::toggled, this,
            [this](bool e) { m_proxy->setFiltreEtkin(e); });

    // Top to bottom: rows, summary footer, filter bar.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_tv, 1);
    l->addWidget(m_altBilgi);
    l->addWidget(m_filtreCubugu);

    // Any filter change refreshes the bar, the header editor texts and arrows, and the footer,
    // then is passed on as the grid's own signal.
    connect(m_proxy, &TGridProxy::filtreDegisti, this, [this] {
        filtreCubugunuGuncelle();
        m_baslikCubugu->editorMetinleriniYenile();
        m_baslikCubugu->viewport()->update();
        m_altBilgi->kirli();
        emit filtreDegisti();
    });
    // Counts go to every label registered by sayacBagla; QPointer entries whose label was deleted
    // are skipped.
    connect(m_proxy, &TGridProxy::sayilarDegisti, this, [this](int g, int y) {
        for (const QPointer<QLabel>& p : std::as_const(m_sayaclar))
            if (p) KayitMiktariniGoster(p, g, y);
        m_altBilgi->kirli();
        emit sayilarDegisti(g, y);
    });
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, [this] { m_altBilgi->kirli(); });
    // A reset can bring different columns, so modelKur re-applies the name-keyed settings.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        modelKur();
        emit secimDegisti();  // new rows come without a selection, and the view says nothing
    });
    connect(m_tv->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TGrid::secimDegisti);
    connect(m_tv, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        emit baglamMenusuIstendi(m_tv->viewport()->mapToGlobal(p));
    });
    // Horizontal scrolling moves the filter editors and the footer texts with the columns.
    connect(m_tv->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_baslikCubugu->editorleriYerlestir();
        m_altBilgi->update();
    });
    connect(m_baslikCubugu, &QHeaderView::sectionResized, m_altBilgi,
            qOverload<>(&QWidget::update));
    // The viewport can change width without the grid resizing, for example when a vertical scroll
    // bar appears, so fit mode listens for viewport resizes too.
    m_tv->viewport()->installEventFilter(this);
}

TGrid::~TGrid() = default;

QTreeView* TGrid::gorunum() const {
    return m_tv;
}

// The old two-level model is dropped so modelKur builds one for the new main model.
void TGrid::setModel(QAbstractItemModel* model) {
    m_model = model;
    delete m_ikiSeviye;
    m_ikiSeviye = nullptr;
    modelKur();
}

// The key column names are resolved to numbers in modelKur.
void TGrid::setAltSeviye(QAbstractItemModel* alt, const QString& anaAnahtar,
                         const QString& altAnahtar) {
    m_alt = alt;
    m_anaAnahtar = anaAnahtar;
    m_altAnahtar = altAnahtar;
    modelKur();
}

// A call made while one is running returns at once, for example from the modelReset handler when
// setSourceModel resets the proxy. The flag is a thread_local static, so it is shared by every
// grid on the thread.
void TGrid::modelKur() {
    // Builds the chain caller's model(s) → [two levels] → proxy once per change.
    static thread_local bool kuruluyor = false;
    if (kuruluyor) return;
    kuruluyor = true;
    QAbstractItemModel* kaynak = m_model;
    const bool ikiSeviye = m_model && m_alt;
    if (ikiSeviye) {
        // Finds a column by its UserRole header data, falling back to the header text. It returns
        // -1 when no column matches, and qMax below then uses column 0.
        auto adBul = [](QAbstractItemModel* m, const QString& ad) {
            for (int s = 0; s < m->columnCount(); ++s) {
                QVariant v = m->headerData(s, Qt::Horizontal, Qt::UserRole);
                if (!v.isValid() || v.isNull()) v = m->headerData(s, Qt::Horizontal);
                if (v.toString() == ad) return s;
            }
            return -1;
        };
        const int a = adBul(m_model, m_anaAnahtar), b = adBul(m_alt, m_altAnahtar);
        // The two-level model is rebuilt only when the model pair changed, so a reset of the same
        // pair keeps its child-visibility state.
        if (!m_ikiSeviye || m_ikiSeviye->anaModel() != m_model ||
            m_ikiSeviye->altModel() != m_alt) {
            delete m_ikiSeviye;
            m_ikiSeviye = new TIkiSeviyeModel(m_model, m_alt, qMax(0, a), qMax(0, b), this);
        }
        kaynak = m_ikiSeviye;
    } else if (m_ikiSeviye) {
        delete m_ikiSeviye;
        m_ikiSeviye = nullptr;
    }
    // The source is set only when it differs, which avoids an extra proxy reset.
    if (m_proxy->sourceModel() != kaynak) m_proxy->setSourceModel(kaynak);
    m_tv->setIkiSeviye(ikiSeviye);
    // Names are what the settings refer to; re-apply them to the (new) columns.
    const int n = m_proxy->columnCount();
    // Columns with no stored setting are shown.
    for (int s = 0; s < n; ++s) {
        const QString ad = m_proxy->sutunAdi(s);
        m_tv->setColumnHidden(s, m_gizli.value(ad, false));
    }
    // Listed names are moved to visual positions 0, 1, … in list order, and unknown names are
    // skipped. With columns a, b, c and the order {"b", "a"}, b goes to 0, giving b, a, c, and a
    // goes to 1, which leaves b, a, c; unlisted columns stay after them.
    if (!m_sira.isEmpty()) {
        QHeaderView* h = m_tv->header();
        int hedef = 0;
        for (const QString& ad : std::as_const(m_sira)) {
            const int s = m_proxy->sutun(ad);
            if (s < 0) continue;
            h->moveSection(h->visualIndex(s), hedef++);
        }
    }
    // Editors, widths, footer and filter bar are all rebuilt for the possibly new columns.
    m_baslikCubugu->editorleriKur();
    genislikleriUygula();
    m_altBilgi->kirli();
    filtreCubugunuGuncelle();
    kuruluyor = false;
}

// Does nothing when the grid has one level.
void TGrid::setAltSeviyeGorunur(bool g) {
    if (m_ikiSeviye) m_ikiSeviye->setAltGorunur(g);
}

bool TGrid::altSeviyeGorunur() const {
    return m_ikiSeviye && m_ikiSeviye->altGorunur();
}

// Once set, this style is used for child rows in hucreGorunumu, even over the selection colour.
void TGrid::setAltSeviyeStili(const TStil& stil) {
    m_altStil = stil;
    m_altStilVar = true;
    m_tv->viewport()->update();
}

int TGrid::sutun(const QString& ad) const {
    return m_proxy->sutun(ad);
}
QString TGrid::sutunAdi(int proxySutun) const {
    return m_proxy->sutunAdi(proxySutun);
}

// Unknown names are ignored.
void TGrid::setSutunBasligi(const QString& ad, const QString& baslik) {
    const int s = sutun(ad);
    if (s >= 0) m_proxy->setSutunBasligi(s, baslik);
}

// The setting is kept by name even when the column does not exist yet, so modelKur applies it when
// the column appears.
void TGrid::setSutunGizli(const QString& ad, bool gizli) {
    m_gizli.insert(ad, gizli);
    const int s = sutun(ad);
    if (s >= 0) m_tv->setColumnHidden(s, gizli);
    m_baslikCubugu->editorleriYerlestir();
    genislikleriUygula();
}

// A name with no column counts as hidden.
bool TGrid::sutunGizli(const QString& ad) const {
    const int s = sutun(ad);
    return s < 0 || m_tv->isColumnHidden(s);
}

// Listed columns become visible in list order and all other current columns hidden; columns that
// appear later have no entry and are shown.
void TGrid::setGorunenSutunlar(const QStringList& adlar) {
    m_sira = adlar;
    const int n = m_proxy->columnCount();
    for (int s = 0; s < n; ++s)
        m_gizli.insert(m_proxy->sutunAdi(s), !adlar.contains(m_proxy->sutunAdi(s)));
    modelKur();
}

// In fit mode oran is the column's share weight and enAz its minimum; otherwise the width is the
// larger of the two in pixels, for example (80, 120) gives 120 px.
void TGrid::setSutunGenisligi(const QString& ad, int oran, int enAz) {
    m_genislik.insert(ad, {oran, enAz});
    genislikleriUygula();
}

// Returns 0 for unknown names.
int TGrid::sutunGenisligi(const QString& ad) const {
    const int s = sutun(ad);
    return s < 0 ? 0 : m_tv->columnWidth(s);
}

// The footer is marked for rebuild even when the name is unknown, since summary texts use the
// column format.
void TGrid::setSutunBicimi(const QString& ad, const QString& bicim) {
    const int s = sutun(ad);
    if (s >= 0) m_proxy->setBicim(s, bicim);
    m_altBilgi->kirli();
}

void TGrid::setSutunDegerListesi(const QString& ad, const QList<TDegerOgesi>& liste) {
    const int s = sutun(ad);
    if (s >= 0) m_proxy->setDegerListesi(s, liste);
}

// An empty alignment restores the model's own.
void TGrid::setSutunHizalama(const QString& ad, Qt::Alignment hizalama) {
    m_hizalama.insert(ad, hizalama);
    m_tv->viewport()->update();
}

// Only cell-selection mode reads this flag, to pick the cell colours.
void TGrid::setSutunDuzenlenebilir(const QString& ad, bool d) {
    m_duzenlenebilir.insert(ad, d);
    m_tv->viewport()->update();
}

// Uses the widest of the caption plus arrow strip plus 16 and each of the first 2000 rows' texts
// plus 12, with the gutter added in the first visual column. For example, a 60 px caption gives
// 90, a 120 px value gives 132, and the gutter makes it 146. That becomes the minimum, and also
// the weight when none was set.
void TGrid::sutunuIcerigeSigdir(const QString& ad) {
    const int s = sutun(ad);
    if (s < 0) return;
    // The widest of the header and the rows in view (all rows would cost too much on big lists).
    const QFontMetrics fm(m_tv->font());
    int w = fm.horizontalAdvance(m_proxy->sutunBasligi(s)) + kOkGenisligi + 16;
    const int n = qMin(m_proxy->rowCount(), 2000);
    for (int r = 0; r < n; ++r)
        w = qMax(w, fm.horizontalAdvance(m_proxy->index(r, s).data().toString()) + 12);
    if (m_tv->header()->visualIndex(s) == 0) w += m_tv->solBosluk();
    const auto eski = m_genislik.value(ad, {0, 0});
    m_genislik.insert(ad, {eski.first > 0 ? eski.first : w, w});
    genislikleriUygula();
}

// Sizes the visible columns in visual order, either to fixed pixels or, in fit mode, by weight to
// fill the viewport exactly.
void TGrid::genislikleriUygula() {
    QHeaderView* h = m_tv->header();
    const int n = m_proxy->columnCount();
    if (n == 0) return;
    QList<int> gorunen;
    for (int v = 0; v < n; ++v) {
        const int s = h->logicalIndex(v);
        if (!h->isSectionHidden(s)) gorunen << s;
    }
    if (gorunen.isEmpty()) return;
    // Defaults are weight 100 and minimum 30; the first visible column's minimum also covers the
    // gutter.
    auto oran = [&](int s) {
        const auto g = m_genislik.value(m_proxy->sutunAdi(s), {0, 0});
        return g.first > 0 ? g.first : 100;
    };
    auto enAz = [&](int s) {
        const auto g = m_genislik.value(m_proxy->sutunAdi(s), {0, 0});
        int m = g.second > 0 ? g.second : 30;
        if (s == gorunen.first()) m += m_tv->solBosluk();
        return m;
    };
    if (!m_sigdir) {
        // Without fit mode each column gets max(minimum, weight) pixels and stays draggable by the
        // user.
        for (int s : gorunen) h->resizeSection(s, qMax(enAz(s), oran(s)));
        h->setSectionResizeMode(QHeaderView::Interactive);
        return;
    }
    const int genislik = m_tv->viewport()->width();
    if (genislik <= 0) return;
    // Proportional shares; columns below their minimum take it and the rest share what is left.
    QList<int> kalan = gorunen;
    QHash<int, int> sonuc;
    int bos = genislik;
    bool degisti = true;
    while (degisti && !kalan.isEmpty()) {
        degisti = false;
        int toplamOran = 0;
        for (int s : kalan) toplamOran += oran(s);
        for (int i = 0; i < kalan.size(); ++i) {
            const int s = kalan[i];
            // The product is taken in 64 bits so large widths times large weights cannot overflow
            // int.
            const int pay = int(qint64(bos) * oran(s) / qMax(1, toplamOran));
            if (pay < enAz(s)) {
                sonuc[s] = enAz(s);
                bos -= enAz(s);
                kalan.removeAt(i);
                degisti = true;
                break;
            }
        }
    }
    int toplamOran = 0;
    for (int s : kalan) toplamOran += oran(s);
    int dagitilan = 0;
    for (int i = 0; i < kalan.size(); ++i) {
        const int s = kalan[i];
        int pay = int(qint64(qMax(0, bos)) * oran(s) / qMax(1, toplamOran));
        // The last column takes the remainder, so rounding never leaves the total short of or over
        // the width.
        if (i == kalan.size() - 1) pay = qMax(0, bos) - dagitilan;
        dagitilan += pay;
        sonuc[s] = pay;
    }
    for (auto it = sonuc.cbegin(); it != sonuc.cend(); ++it) h->resizeSection(it.key(), it.value());
    m_baslikCubugu->editorleriYerlestir();
    m_altBilgi->update();
}

void TGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    genislikleriUygula();
}

// Only fit mode depends on the viewport width; fixed widths stay as they are.
bool TGrid::eventFilter(QObject* o, QEvent* e) {
    if (o == m_tv->viewport() && e->type() == QEvent::Resize && m_sigdir) genislikleriUygula();
    return QWidget::eventFilter(o, e);
}

void TGrid::setCokluSecim(bool c) {
    m_tv->setSelectionMode(c ? QAbstractItemView::ExtendedSelection
                             : QAbstractItemView::SingleSelection);
}
bool TGrid::cokluSecim() const {
    return m_tv->selectionMode() == QAbstractItemView::ExtendedSelection;
}

// Cell mode selects single cells with their own focus frame and switches the base colours to the
// white style. Turning it off leaves m_zemin as it is.
void TGrid::setHucreSecimi(bool h) {
    m_hucreSecimi = h;
    m_tv->setSelectionBehavior(h ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    m_tv->setAllColumnsShowFocus(!h);
    if (h) {
        m_zemin = styleZeminBeyaz;
    }
    m_tv->viewport()->update();
}

// Wrapped rows differ in height, so uniform heights are turned off and doItemsLayout asks every
// row's sizeHint again.
void TGrid::setSatirlarUzar(bool u) {
    m_satirlarUzar = u;
    m_tv->setUniformRowHeights(!u);
    m_tv->setWordWrap(u);
    m_tv->doItemsLayout();
}

// Fit mode always fills the viewport, so the horizontal scroll bar is turned off.
void TGrid::setSutunlarSigdir(bool s) {
    m_sigdir = s;
    m_tv->setHorizontalScrollBarPolicy(s ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    genislikleriUygula();
}

void TGrid::setFiltreSatiri(bool f) {
    m_baslikCubugu->setFiltreSatiri(f);
}
void TGrid::setBaslikFiltreleri(bool f) {
    m_baslikCubugu->setFiltreListeleri(f);
}
// Turning sorting off also hides the indicator, which Qt would otherwise keep showing.
void TGrid::setSiralama(bool s) {
    m_tv->setSortingEnabled(s);
    if (!s) m_tv->header()->setSortIndicatorShown(false);
}
void TGrid::setSutunSecici(bool s) {
    m_sutunSecici = s;
    m_baslikCubugu->setSecici(s);
}
void TGrid::setSutunTasinabilir(bool t) {
    m_tv->header()->setSectionsMovable(t);
}
// The marker changes the gutter width and so the first column's minimum, hence the new widths.
void TGrid::setSatirGostergesi(bool g) {
    m_tv->setGosterge(g);
    genislikleriUygula();
}

// The palette is set as well as the stored styles, so empty viewport space uses the same colours
// as the delegate.
void TGrid::setStiller(const TStil& zemin, const TStil& secim) {
    m_zemin = zemin;
    m_secim = secim;
    QPalette p = m_tv->palette();
    p.setColor(QPalette::Base, zemin.zemin);
    p.setColor(QPalette::Text, zemin.yazi);
    p.setColor(QPalette::Highlight, secim.zemin);
    p.setColor(QPalette::HighlightedText, secim.yazi);
    m_tv->setPalette(p);
    m_tv->viewport()->update();
}

void TGrid::setHucreBoyayici(THucreBoyayici b) {
    m_boyayici = std::move(b);
    m_tv->viewport()->update();
}

// Precedence from low to high: base style; in cell mode, the editable or read-only style; then the
// child-row style if set, or the selection style; then the model's Background and Foreground roles
// for unselected cells. The painter callback runs last and may change anything.
THucreGorunumu TGrid::hucreGorunumu(const QModelIndex& proxyIndeks, bool secili) const {
    THucreGorunumu g;
    g.secili = secili;
    const bool alt = proxyIndeks.parent().isValid();
    TStil stil = m_zemin;
    if (m_hucreSecimi) {
        // Cell-selection grids: editable columns white, the others yellow with gray text.
        const bool duzen = m_duzenlenebilir.value(m_proxy->sutunAdi(proxyIndeks.column()), false);
        stil = duzen ? styleNormal : styleSaltOkunurHucre;
    }
    if (alt && m_altStilVar)
        stil = m_altStil;
    else if (secili)
        stil = m_secim;
    g.zemin = stil.zemin;
    g.yazi = stil.yazi;
    g.kalin = stil.kalin;
    const QVariant arka = proxyIndeks.data(Qt::BackgroundRole);
    // Model colours are ignored on selected cells so the selection colour stays readable.
    if (arka.isValid() && !secili) g.zemin = qvariant_cast<QBrush>(arka).color();
    const QVariant on = proxyIndeks.data(Qt::ForegroundRole);
    if (on.isValid() && !secili) g.yazi = qvariant_cast<QBrush>(on).color();
    // The callback receives the caller-model index for this column.
    if (m_boyayici && proxyIndeks.isValid())
        m_boyayici(kaynaktan(proxyIndeks).siblingAtColumn(proxyIndeks.column()), g);
    return g;
}

// Adding a summary shows the footer.
void TGrid::ozetEkle(const QString& ad, TOzetTuru tur, const QString& bicim) {
    QList<TOzet> o = m_proxy->ozetler();
    o.append({ad, tur, bicim});
    m_proxy->setOzetler(o);
    m_altBilgi->show();
    m_altBilgi->kirli();
}

void TGrid::ozetleriTemizle() {
    m_proxy->setOzetler({});
    m_altBilgi->hide();
}

// Changes the format of every summary on that column.
void TGrid::setOzetBicimi(const QString& ad, const QString& bicim) {
    QList<TOzet> o = m_proxy->ozetler();
    for (TOzet& x : o)
        if (x.sutun == ad) x.bicim = bicim;
    m_proxy->setOzetler(o);
    m_altBilgi->kirli();
}

// Several summaries of one column are joined with two spaces; an unknown name gives an empty
// string.
QString TGrid::ozetMetni(const QString& ad) const {
    QStringList l;
    const QList<TOzet>& o = m_proxy->ozetler();
    for (int i = 0; i < o.size(); ++i)
        if (o[i].sutun == ad) l << m_proxy->ozetMetni(i);
    return l.join(QStringLiteral("  "));
}

void TGrid::setSatirFiltresi(const QString& ad, const QString& metin) {
    const int s = sutun(ad);
    if (s >= 0) m_proxy->setSatirMetni(s, metin);
}
void TGrid::setSutunFiltresi(const QString& ad, const TKosulGrubu& grup) {
    const int s = sutun(ad);
    if (s >= 0) m_proxy->setSutunFiltresi(s, grup);
}
void TGrid::setKodFiltresi(const TKosulGrubu& grup, const QString& aciklama) {
    m_proxy->setKodFiltresi(grup, aciklama);
}
void TGrid::setFiltreEtkin(bool e) {
    m_proxy->setFiltreEtkin(e);
}
void TGrid::filtreyiTemizle() {
    m_proxy->filtreyiTemizle();
}
QString TGrid::filtreMetni() const {
    return m_proxy->filtreMetni();
}
TGridFiltre TGrid::filtre() const {
    return m_proxy->filtre();
}
void TGrid::setFiltre(const TGridFiltre& f) {
    m_proxy->setFiltre(f);
}

// Writing is left to TGridFiltre; hata receives its message.
bool TGrid::filtreyiKaydet(const QString& dosya, QString* hata) const {
    return m_proxy->filtre().dosyayaKaydet(dosya, hata);
}

// The current filter is replaced only after the file loaded successfully.
bool TGrid::filtreyiYukle(const QString& dosya, QString* hata) {
    TGridFiltre f;
    if (!f.dosyadanYukle(dosya, hata)) return false;
    m_proxy->setFiltre(f);
    return true;
}

// The bar shows only for a non-empty filter, with gray text while the filter is off.
// QSignalBlocker stops setChecked from reaching setFiltreEtkin and changing the proxy again.
void TGrid::filtreCubugunuGuncelle() {
    const TGridFiltre& f = m_proxy->filtre();
    const bool goster = !f.bos();
    if (goster) {
        const QString metin = m_proxy->filtreMetni();
        m_filtreYazi->setText(metin);
        m_filtreYazi->setToolTip(metin);
        const QSignalBlocker b(m_filtreEtkin);
        m_filtreEtkin->setChecked(f.etkin());
        QPalette p = m_filtreYazi->palette();
        p.setColor(QPalette::WindowText, f.etkin() ? QColor(Qt::black) : QColor(Qt::gray));
        m_filtreYazi->setPalette(p);
    }
    m_filtreCubugu->setVisible(goster);
}

// An empty or unknown name clears sorting: the proxy returns to source order and the header shows
// no indicator.
void TGrid::sirala(const QString& ad, Qt::SortOrder yon) {
    const int s = ad.isEmpty() ? -1 : sutun(ad);
    if (s < 0) {
        m_proxy->sort(-1);
        m_tv->header()->setSortIndicator(-1, Qt::AscendingOrder);
        return;
    }
    m_tv->sortByColumn(s, yon);
}

int TGrid::gorunenSatirSayisi() const {
    return m_proxy->gorunenSatirSayisi();
}
int TGrid::yukluSatirSayisi() const {
    return m_proxy->yukluSatirSayisi();
}

// Proxy index to TIkiSeviyeModel index to the caller's index in either the main or the child
// model; an invalid index stays invalid.
QModelIndex TGrid::kaynaktan(const QModelIndex& proxy) const {
    if (!proxy.isValid()) return {};
    const QModelIndex s = m_proxy->mapToSource(proxy);
    if (m_ikiSeviye) return m_ikiSeviye->kaynakIndeks(s);
    return s;
}

QModelIndex TGrid::proxyden(const QModelIndex& kaynak) const {
    if (!kaynak.isValid()) return {};
    // The reverse path: the caller's index is placed in the two-level model first, then mapped
    // into the proxy.
    if (m_ikiSeviye) return m_proxy->mapFromSource(m_ikiSeviye->anaIndeks(kaynak));
    return m_proxy->mapFromSource(kaynak);
}

// Column 0 of the current row in the caller's model, or invalid when no row is current.
QModelIndex TGrid::odakSatir() const {
    const QModelIndex c = m_tv->currentIndex();
    if (!c.isValid()) return {};
    return kaynaktan(c.siblingAtColumn(0)).siblingAtColumn(0);
}

QModelIndexList TGrid::seciliSatirlarGorunumde() const {
    // A row counts with any selected cell: a selection over some columns (Shift+click
    // in one column) never covers the hidden ones, so whole-row checks would miss it.
    QModelIndexList l;
    // Each row of every range is taken at column 0 under the range's parent, so partial-row
    // selections from cell mode count as well.
    const QItemSelection secim = m_tv->selectionModel()->selection();
    for (const QItemSelectionRange& r : secim)
        for (int satir = r.top(); satir <= r.bottom(); ++satir)
            l << m_proxy->index(satir, 0, r.parent());
    // View order: a row, then the rows under it.
    auto ustSira = [](const QModelIndex& i) {
        return i.parent().isValid() ? i.parent().row() : i.row();
    };
    // Sorted by top-level row, then a parent before its children, then by row, so std::unique can
    // drop rows listed by several ranges. For example, ranges over row 2 and over rows 2–3 give 2,
    // 2, 3 and then 2, 3.
    std::sort(l.begin(), l.end(), [&](const QModelIndex& a, const QModelIndex& b) {
        if (ustSira(a) != ustSira(b)) return ustSira(a) < ustSira(b);
        if (a.parent().isValid() != b.parent().isValid()) return !a.parent().isValid();
        return a.row() < b.row();
    });
    l.erase(std::unique(l.begin(), l.end()), l.end());
    return l;
}

// The same rows, in the same order, as caller-model indexes at column 0.
QModelIndexList TGrid::seciliSatirlar() const {
    QModelIndexList l;
    for (const QModelIndex& i : seciliSatirlarGorunumde()) l << kaynaktan(i).siblingAtColumn(0);
    return l;
}

// With nothing selected, a current row still counts as one.
int TGrid::seciliSatirSayisi() const {
    const int n = int(seciliSatirlarGorunumde().size());
    if (n > 0) return n;
    return m_tv->currentIndex().isValid() ? 1 : 0;
}

// A child row's parent is expanded first so the row can be shown; the row becomes current and the
// only selection.
void TGrid::odakla(const QModelIndex& kaynak) {
    const QModelIndex p = proxyden(kaynak);
    if (!p.isValid()) return;
    if (p.parent().isValid()) m_tv->expand(p.parent());
    m_tv->selectionModel()->setCurrentIndex(
        p, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tv->scrollTo(p);
}

// Adds the row to the selection without moving the current index; an index not in view is ignored.
void TGrid::secimeEkle(const QModelIndex& kaynak) {
    const QModelIndex p = proxyden(kaynak);
    if (p.isValid())
        m_tv->selectionModel()->select(p, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Does nothing on an empty list.
void TGrid::ilkSatiraGit() {
    if (m_proxy->rowCount() == 0) return;
    const QModelIndex p = m_proxy->index(0, 0);
    m_tv->selectionModel()->setCurrentIndex(
        p, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_tv->scrollTo(p);
}

// The label is filled at once, and later updates arrive through the sayilarDegisti handler. It is
// kept as a QPointer so a deleted label is skipped.
void TGrid::sayacBagla(QLabel* panel) {
    if (!panel) return;
    m_sayaclar << panel;
    KayitMiktariniGoster(panel, gorunenSatirSayisi(), yukluSatirSayisi());
}

// Visible columns in visual order, with logical index, caption and current width, as the exporter
// expects.
QList<TAktarimSutunu> TGrid::aktarimSutunlari() const {
    QList<TAktarimSutunu> l;
    QHeaderView* h = m_tv->header();
    for (int v = 0; v < h->count(); ++v) {
        const int s = h->logicalIndex(v);
        if (h->isSectionHidden(s)) continue;
        l.append({s, m_proxy->sutunBasligi(s), h->sectionSize(s)});
    }
    return l;
}

// ---------------------------------------------------------------- header filter lists

namespace {
// The "(Özel...)" dialog: up to two conditions joined with AND or OR.
class TOzelFiltreDialog : public QDialog {
  public:
    // Two condition rows, each an operator box and a value edit; the empty first entry (data -1)
    // means no condition. The AND/OR choice sits in grid row 1 between them. The first two
    // conditions of the current filter are filled in, showing the display text over the raw value,
    // and an empty filter starts with Equals.
    TOzelFiltreDialog(QWidget* ust, const QString& baslik, const TKosulGrubu& mevcut)
        : QDialog(ust) {
        setWindowTitle(QCoreApplication::translate("TGrid", "Custom Filter"));
        auto* l = new QVBoxLayout(this);
        l->addWidget(new QLabel(
            QCoreApplication::translate("TGrid", "Show rows where:") + QLatin1Char(' ') + baslik,
            this));
        auto* g = new QGridLayout;
        for (int i = 0; i < 2; ++i) {
            m_islec[i] = new QComboBox(this);
            m_islec[i]->addItem(QString(), -1);
            for (TIslec is : kIslecler) m_islec[i]->addItem(IslecMetni(is), int(is));
            m_deger[i] = new QLineEdit(this);
            m_deger[i]->setMinimumWidth(180);
            g->addWidget(m_islec[i], i * 2, 0);
            g->addWidget(m_deger[i], i * 2, 1);
        }
        m_ve = new QRadioButton(QCoreApplication::translate("TGrid", "AND"), this);
        m_veya = new QRadioButton(QCoreApplication::translate("TGrid", "OR"), this);
        m_ve->setChecked(!mevcut.veya);
        m_veya->setChecked(mevcut.veya);
        auto* bag = new QHBoxLayout;
        bag->addWidget(m_ve);
        bag->addWidget(m_veya);
        bag->addStretch();
        g->addLayout(bag, 1, 0, 1, 2);
        l->addLayout(g);
        for (int i = 0; i < 2 && i < mevcut.kosullar.size(); ++i) {
            const TKosul& k = mevcut.kosullar[i];
            // An operator not offered here gives findData -1, and qMax turns it into the empty
            // entry.
            m_islec[i]->setCurrentIndex(qMax(0, m_islec[i]->findData(int(k.islec))));
            m_deger[i]->setText(k.gorunen.isEmpty() ? k.deger.toString() : k.gorunen);
        }
        if (mevcut.kosullar.isEmpty())
            m_islec[0]->setCurrentIndex(m_islec[0]->findData(int(TIslec::Esit)));
        l->addWidget(AyiriciCizgiOlustur(this));
        auto* bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        l->addWidget(bb);
        connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    // Rows left on the empty entry are skipped, so both empty gives an empty group, which clears
    // the column's filter. Values are kept as the typed text.
    TKosulGrubu grup(const QString& sutun) const {
        TKosulGrubu g;
        g.veya = m_veya->isChecked();
        for (int i = 0; i < 2; ++i) {
            const int is = m_islec[i]->currentData().toInt();
            if (is < 0) continue;
            TKosul k;
            k.sutun = sutun;
            k.islec = TIslec(is);
            k.deger = m_deger[i]->text();
            g.kosullar << k;
        }
        return g;
    }

  private:
    static constexpr TIslec kIslecler[] = {
        TIslec::Esit,        TIslec::EsitDegil,     TIslec::Kucuk,  TIslec::KucukEsit,
        TIslec::Buyuk,       TIslec::BuyukEsit,     TIslec::Benzer, TIslec::BenzerDegil,
        TIslec::IleBaslayan, TIslec::IleBaslamayan, TIslec::Iceren, TIslec::Icermeyen,
        TIslec::IleBiten,    TIslec::IleBitmeyen,   TIslec::Bos,    TIslec::BosDegil};
    QComboBox* m_islec[2];
    QLineEdit* m_deger[2];
    QRadioButton* m_ve;
    QRadioButton* m_veya;
};
}  // namespace

// The menu lists All, Custom, Blanks and NonBlanks, then up to 1000 distinct values. Values are
// checked only when the current filter is a single Equals or In condition. Dismissing the menu
// leaves the filter unchanged.
void TGrid::baslikFiltreMenusu(int s, const QPoint& global) {
    const QString ad = m_proxy->sutunAdi(s);
    const TKosulGrubu mevcut = m_proxy->filtre().sutunFiltresi(ad);
    QMenu menu(this);
    // Lets the long value list scroll instead of running off the screen.
    menu.setStyleSheet(QStringLiteral("QMenu{menu-scrollable:1;}"));
    QAction* hepsi = menu.addAction(tr("(All)"));
    QAction* ozel = menu.addAction(tr("(Custom...)"));
    QAction* bos = menu.addAction(tr("(Blanks)"));
    QAction* dolu = menu.addAction(tr("(NonBlanks)"));
    menu.addSeparator();
    const auto degerler = m_proxy->farkliDegerler(s, 1000);
    QVariantList secili;
    if (mevcut.kosullar.size() == 1 && mevcut.kosullar[0].islec == TIslec::Esit)
        secili << mevcut.kosullar[0].deger;
    if (mevcut.kosullar.size() == 1 && mevcut.kosullar[0].islec == TIslec::Icinde)
        secili = mevcut.kosullar[0].deger.toList();
    QList<QAction*> degerEylemleri;
    for (const auto& [metin, ham] : degerler) {
        QAction* a = menu.addAction(metin);
        a->setCheckable(true);
        // A reference to the binding is what the lambda captures.
        const QVariant& deger = ham;  // clang 14 cannot capture a structured binding
        a->setChecked(std::any_of(secili.cbegin(), secili.cend(), [&](const QVariant& v) {
            return DegerKarsilastir(v, deger) == 0;
        }));
        a->setData(ham);
        degerEylemleri << a;
    }
    QAction* secilen = menu.exec(global);
    if (!secilen) return;
    TKosulGrubu g;
    // All removes the column's filter.
    if (secilen == hepsi) {
        m_proxy->setSutunFiltresi(s, {});
        return;
    }
    if (secilen == bos || secilen == dolu) {
        g.kosullar << TKosul{ad, secilen == bos ? TIslec::Bos : TIslec::BosDegil, {}, {}, false, 0};
    } else if (secilen == ozel) {
        TOzelFiltreDialog d(this, m_proxy->sutunBasligi(s), mevcut);
        if (d.exec() != QDialog::Accepted) return;
        g = d.grup(ad);
    } else {
        // Ctrl adds the value to (or takes it from) the chosen ones.
        const QVariant ham = secilen->data();
        // Ctrl toggles the value in the checked set. From {A, B}, Ctrl on B leaves {A}, a single
        // Equals; Ctrl on C gives {A, B, C}, an In condition; removing the only value leaves no
        // condition and so clears the filter.
        if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
            QVariantList l = secili;
            auto it = std::find_if(l.begin(), l.end(), [&](const QVariant& v) {
                return DegerKarsilastir(v, ham) == 0;
            });
            if (it != l.end())
                l.erase(it);
            else
                l << ham;
            if (l.size() == 1)
                g.kosullar << TKosul{ad, TIslec::Esit, l[0], secilen->text(), false, 0};
            else if (!l.isEmpty())
                g.kosullar << TKosul{ad, TIslec::Icinde, l, {}, false, 0};
        } else {
            // A plain click replaces the filter with one equality. The item text is kept as
            // display text only when the column has a value list.
            g.kosullar << TKosul{
                ad,    TIslec::Esit,
                ham,   m_proxy->degerListesi(s).isEmpty() ? QString() : secilen->text(),
                false, 0};
        }
    }
    m_proxy->setSutunFiltresi(s, g);
}

// Lists captioned columns in visual order, checked when visible. Triggering a checkable action has
// already flipped its check, so an unchecked action now means hide.
void TGrid::sutunSeciciMenusu(const QPoint& global) {
    QMenu menu(this);
    const int n = m_proxy->columnCount();
    QHeaderView* h = m_tv->header();
    for (int v = 0; v < n; ++v) {
        const int s = h->logicalIndex(v);
        const QString baslik = m_proxy->sutunBasligi(s);
        // Columns without a caption are internal and not offered.
        if (baslik.isEmpty()) continue;
        QAction* a = menu.addAction(baslik);
        a->setCheckable(true);
        a->setChecked(!h->isSectionHidden(s));
        a->setData(s);
    }
    QAction* a = menu.exec(global);
    if (!a) return;
    setSutunGizli(m_proxy->sutunAdi(a->data().toInt()), !a->isChecked());
}

// ---------------------------------------------------------------- export

bool GridDisariAktar(const QString& tur, TGrid* grid, const QString& dosya) {
    // An unknown type name or a null grid returns false before any dialog. The window-modal
    // progress dialog appears only after 400 ms. Errors are shown only when the export failed
    // without being cancelled.
    TAktarimTuru t;
    if (!grid || !AktarimTuruOku(tur, &t)) return false;
    const QString hedef = AktarimDosyaAdi(t, dosya);
    // Every group open: the second level is always written, whatever is expanded on screen.
    QProgressDialog ilerleme(QCoreApplication::translate("GridDisariAktar", "Exporting..."),
                             QCoreApplication::translate("GridDisariAktar", "Cancel"), 0, 100,
                             grid);
    ilerleme.setWindowTitle(grid->window()->windowTitle());
    ilerleme.setWindowModality(Qt::WindowModal);
    ilerleme.setMinimumDuration(400);
    ilerleme.setAutoClose(true);
    QString hata;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = GridVerisiniYaz(
        t, *grid->proxy(), grid->aktarimSutunlari(), hedef, &hata,
        [&](qint64 yapilan, qint64 toplam) {
            // Progress is a percentage, for example 250 of 1000 gives 25, with a total of 0
            // reading as 100. Returning false after Cancel tells the writer to stop.
            ilerleme.setValue(int(toplam ? yapilan * 100 / toplam : 100));
            return !ilerleme.wasCanceled();
        },
        grid->baslik());
    QApplication::restoreOverrideCursor();
    ilerleme.reset();
    if (!ok && !ilerleme.wasCanceled()) HataGoster(grid, hata);
    return ok;
}

// Asks for a file name first, suggesting the grid title (or "Liste") plus the type's extension. An
// empty choice returns false and nothing is written.
bool GridDisariAktar(const QString& tur, TGrid* grid) {
    TAktarimTuru t;
    if (!grid || !AktarimTuruOku(tur, &t)) return false;
    QString filtre;
    switch (t) {
        case TAktarimTuru::Excel:
            filtre = QCoreApplication::translate("GridDisariAktar", "Excel File (*.xlsx)");
            break;
        case TAktarimTuru::Html:
            filtre = QCoreApplication::translate("GridDisariAktar", "Web File (*.html *.htm)");
            break;
        case TAktarimTuru::Metin:
            filtre = QCoreApplication::translate("GridDisariAktar", "Text File (*.txt)");
            break;
        case TAktarimTuru::Xml:
            filtre = QCoreApplication::translate("GridDisariAktar", "XML File (*.xml)");
            break;
    }
    const QString oneri = (grid->baslik().isEmpty() ? QStringLiteral("Liste") : grid->baslik()) +
                          QLatin1Char('.') + AktarimUzantisi(t);
    const QString secilen = TMesajlar::aktif().KaydedilecekDosya(grid, oneri, filtre);
    if (secilen.isEmpty()) return false;
    return GridDisariAktar(tur, grid, secilen);
}
