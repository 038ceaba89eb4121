/*
 * Sets up the quote-lines grid, a TGrid over TTeklifSatirModeli: column titles, visible order,
 * widths, number formats, footer sums and the icon column. It also puts the quote's currency code
 * on the amount column, and provides a multi-line cell editor that grows with its text.
 * TSatirHucresi keeps the grid's own delegate for drawing, sizing and tooltips, but makes the
 * editors through the given factory and steers Tab and Enter. SatirGridiniKur sets the look;
 * SatirGridiDuzenlemeKur replaces the view's delegate with the wrapper.
 */
#include "quotes/ui/satirgridi.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTreeView>
#include <QtMath>

#include "quotes/teklifsatirmodeli.h"
#include "widgets/tgrid.h"

void SatirGridiniKur(TGrid* g, TTeklifSatirModeli* model) {
    using S = TTeklifSatirModeli;
    // Calling this again with the same model leaves the model set and only re-applies the titles,
    // widths, formats and sums.
    if (g->model() != model) g->setModel(model);
    for (int i = 0; i < S::SutunSayisi; ++i)
        g->setSutunBasligi(S::sutunAdi(i), model->headerData(i, Qt::Horizontal).toString());
    g->setSutunBasligi(S::sutunAdi(S::Simge), QString());
    g->setGorunenSutunlar({S::sutunAdi(S::Sira), S::sutunAdi(S::Simge), S::sutunAdi(S::UrunKod),
                           S::sutunAdi(S::Aciklama), S::sutunAdi(S::Miktar), S::sutunAdi(S::Birim),
                           S::sutunAdi(S::Fiyat), S::sutunAdi(S::Indirim), S::sutunAdi(S::NetFiyat),
                           S::sutunAdi(S::Tutar), S::sutunAdi(S::Kdv)});
    // Each entry gives a width share and a least width for setSutunGenisligi, plus a format
    // string. A null format keeps the grid's default. StokFiyat, StokKur, KdvTutar and GenelTutar
    // get widths and formats here but are not in the visible list above.
    const struct {
        int sutun;
        int oran, enAz;
        const char* bicim;
    } bicimler[] = {
        {S::Sira, 3, 30, nullptr},        {S::Simge, 2, 24, " "},
        {S::UrunKod, 9, 70, nullptr},     {S::Aciklama, 36, 200, nullptr},
        {S::Miktar, 7, 60, nullptr},      {S::Birim, 5, 44, nullptr},
        {S::Fiyat, 10, 80, ",0.00"},      {S::Indirim, 5, 50, nullptr},
        {S::NetFiyat, 10, 80, ",0.00"},   {S::Tutar, 12, 100, ",0.00"},
        {S::Kdv, 5, 44, "% 0"},           {S::StokFiyat, 10, 80, ",0.00"},
        {S::StokKur, 5, 44, nullptr},     {S::KdvTutar, 10, 80, ",0.00"},
        {S::GenelTutar, 10, 90, ",0.00"},
    };
    for (const auto& b : bicimler) {
        g->setSutunGenisligi(S::sutunAdi(b.sutun), b.oran, b.enAz);
        if (b.bicim) g->setSutunBicimi(S::sutunAdi(b.sutun), QLatin1String(b.bicim));
    }
    g->setSutunHizalama(S::sutunAdi(S::Sira), Qt::AlignCenter);
    // The sums are cleared first so that a second setup does not add each summary twice.
    g->ozetleriTemizle();
    g->ozetEkle(S::sutunAdi(S::Aciklama), TOzetTuru::Adet, QStringLiteral("0 adet"));
    g->ozetEkle(S::sutunAdi(S::Tutar), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    g->ozetEkle(S::sutunAdi(S::KdvTutar), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    g->ozetEkle(S::sutunAdi(S::GenelTutar), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    QStyle* st = g->style();
    const QIcon stoklu = st->standardIcon(QStyle::SP_FileIcon);
    const QIcon stoksuz = st->standardIcon(QStyle::SP_FileDialogNewFolder);
    const QIcon aktarilmis = st->standardIcon(QStyle::SP_DriveNetIcon);
    // The icon column shows a picture chosen by the cell's edit value: 1 gives stoksuz, 2 gives
    // aktarilmis, and any other value, including an empty one read as 0, gives stoklu.
    g->setHucreBoyayici([=](const QModelIndex& k, THucreGorunumu& h) {
        if (k.column() != S::Simge) return;
        const int t = k.data(Qt::EditRole).toInt();
        h.resim = t == 1 ? stoksuz : t == 2 ? aktarilmis : stoklu;
    });
}

void SatirGridiParaBirimi(TGrid* g, const QString& kurBirim) {
    const QString tutar = TTeklifSatirModeli::sutunAdi(TTeklifSatirModeli::Tutar);
    // For example, "USD" gives ",0.00 USD", and an empty code gives the plain ",0.00".
    const QString bicim =
        kurBirim.isEmpty() ? QStringLiteral(",0.00") : QStringLiteral(",0.00 ") + kurBirim;
    g->setSutunBicimi(tutar, bicim);
    // An empty sum stays empty rather than showing a bare currency code.
    if (!g->ozetMetni(tutar).isEmpty()) g->setOzetBicimi(tutar, bicim);
}

// ============================================================ TSatirMetniEditoru

namespace {
// Stored texts separate lines with CRLF, while the text field works with bare '\n'.
const QString kSatirSonu = QStringLiteral("\r\n");
constexpr int kEnFazlaSatir = 12;  // higher than that the field scrolls
}  // namespace

TSatirMetniEditoru::TSatirMetniEditoru(QWidget* ust) : QPlainTextEdit(ust) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QPlainTextEdit::textChanged, this, [this] { boyAyarla(); });
}

// If the user changed nothing, the original text is returned byte for byte, so mixed or lone line
// ends survive. For example, with "a\r\nb" set, an untouched field returns "a\r\nb", and an edit
// to "a\nbc" returns "a\r\nbc".
QString TSatirMetniEditoru::metin() const {
    QString m = toPlainText();
    QString ilk = m_ilk;
    ilk.replace(kSatirSonu, QStringLiteral("\n"));
    if (m == ilk) return m_ilk;
    m.replace(QLatin1Char('\n'), kSatirSonu);
    return m;
}

void TSatirMetniEditoru::setMetin(const QString& m) {
    m_ilk = m;
    QString g = m;
    g.replace(kSatirSonu, QStringLiteral("\n"));
    setPlainText(g);
    // Selecting everything lets the first keystroke replace the old text.
    selectAll();
    boyAyarla();
}

void TSatirMetniEditoru::showEvent(QShowEvent* e) {
    QPlainTextEdit::showEvent(e);
    raise();  // over the lines below while it grows
    boyAyarla();
}

void TSatirMetniEditoru::boyAyarla() {
    // As high as its lines (wrapped ones too), up to a limit; the cell's height is
    // the least. The sum is the one the text field decides its scroll bar by.
    int yukseklik = 0, satirlar = 0;
    // Counting stops once 12 visual lines are reached. A paragraph wrapped onto three lines counts
    // three, and a block without a layout yet counts one.
    for (QTextBlock b = document()->begin(); b.isValid() && satirlar < kEnFazlaSatir;
         b = b.next()) {
        yukseklik += int(blockBoundingRect(b).height());
        satirlar += qMax(1, b.layout() ? b.layout()->lineCount() : 1);
    }
    // The document margin and the frame are added on both the top and the bottom, plus 2 pixels,
    // so that the text fits without a scroll bar.
    const int boy = yukseklik + 2 * qCeil(document()->documentMargin()) + 2 * frameWidth() + 2;
    // Setting the height only when it differs avoids a layout pass on every keystroke that does
    // not change it.
    if (minimumHeight() != boy) setMinimumHeight(boy);
}

// ============================================================ cell editing

namespace {
// The next (or previous) editable cell in the order the user sees, over line
// ends; invalid past the first or last.
QModelIndex sonrakiHucre(const QTreeView* v, const QModelIndex& simdiki, bool ileri) {
    const QHeaderView* h = v->header();
    const QAbstractItemModel* m = v->model();
    const int n = h->count();
    // The walk uses visual positions, so columns the user moved are visited in screen order. For
    // example, with 11 sections, stepping forward from visual 10 lands on visual 0 of the next
    // row. Hidden and non-editable columns are skipped.
    int satir = simdiki.row(), gorunen = h->visualIndex(simdiki.column());
    for (;;) {
        gorunen += ileri ? 1 : -1;
        if (gorunen >= n) {
            gorunen = 0;
            ++satir;
        } else if (gorunen < 0) {
            gorunen = n - 1;
            --satir;
        }
        if (satir < 0 || satir >= m->rowCount(simdiki.parent())) return {};
        const int sutun = h->logicalIndex(gorunen);
        if (h->isSectionHidden(sutun)) continue;
        const QModelIndex i = m->index(satir, sutun, simdiki.parent());
        if (i.flags() & Qt::ItemIsEditable) return i;
    }
}

// Draws, sizes and explains cells through the grid's own delegate; makes the
// editors and steers Tab and Enter.
class TSatirHucresi : public QStyledItemDelegate {
  public:
    TSatirHucresi(QTreeView* v, QAbstractItemDelegate* ic)
        : QStyledItemDelegate(v), m_v(v), m_ic(ic) {
        // The filter on the view catches Tab before the view's own handling. Editors reach
        // eventFilter through the view, which installs the delegate on each editor it opens.
        v->installEventFilter(this);
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        m_ic->paint(p, o, i);
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        return m_ic->sizeHint(o, i);
    }
    bool helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& o,
                   const QModelIndex& i) override {
        return m_ic->helpEvent(e, v, o, i);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Non-key events go to the base class, which commits an editor when it loses focus.
        if (e->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(o, e);
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
                         !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (o == m_v) {
            if (!tab) return false;
            const QModelIndex simdiki = m_v->currentIndex();
            if (!simdiki.isValid()) return false;
            // Backtab and Shift+Tab move backward.
            const bool ileri = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
            const QModelIndex i = sonrakiHucre(m_v, simdiki, ileri);
            if (!i.isValid()) return false;  // past the last cell: out of the grid
            m_v->setCurrentIndex(i);
            m_v->scrollTo(i);
            // The editor is opened here only when the view would not already open it on a change
            // of the current cell.
            if (!(m_v->editTriggers() & QAbstractItemView::CurrentChanged)) m_v->edit(i);
            return true;
        }
        auto* ed = qobject_cast<QWidget*>(o);
        if (!ed) return QStyledItemDelegate::eventFilter(o, e);
        if (tab) {
            // What was typed is taken over, then the grid moves on as Tab on it would.
            emit commitData(ed);
            emit closeEditor(ed, QAbstractItemDelegate::NoHint);
            // The key is sent again to the view, so it takes the view branch above and moves to
            // the next editable cell. The editor was closed with NoHint, so the view does not move
            // by itself.
            QKeyEvent tekrar(QEvent::KeyPress, k->key(), k->modifiers());
            QCoreApplication::sendEvent(m_v, &tekrar);
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            qobject_cast<QPlainTextEdit*>(ed)) {
            // Plain Enter reaches the plain-text editor as a line break; Ctrl+Enter commits the
            // text and closes the editor. In other editors Enter is left to the base class.
            if (!(k->modifiers() & Qt::ControlModifier)) return false;  // a new line
            emit commitData(ed);
            emit closeEditor(ed, QAbstractItemDelegate::NoHint);
            return true;
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

  private:
    QTreeView* m_v;
    QAbstractItemDelegate* m_ic;
};
}  // namespace

void SatirGridiDuzenlemeKur(TGrid* g, QItemEditorFactory* editorler) {
    QTreeView* v = g->gorunum();
    // Tab is steered here; past the grid's last cell it moves the focus on.
    v->setTabKeyNavigation(false);
    // The wrapper takes the view as parent. It draws, sizes and explains cells through the
    // delegate it replaces, so the cells look the same; only the editors come from the given
    // factory.
    auto* h = new TSatirHucresi(v, v->itemDelegate());
    h->setItemEditorFactory(editorler);
    v->setItemDelegate(h);
}
