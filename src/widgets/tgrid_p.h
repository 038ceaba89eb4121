/*
 * Declares the four widgets that make up TGrid's view: a tree view for the rows, a header that can
 * carry a row of filter editors and a column chooser button, a delegate that paints and sizes
 * cells and answers hint requests, and a footer widget for the summaries. Each keeps a pointer to
 * the TGrid it serves. TGrid names all four as friends, so they can read its private settings
 * directly.
 */
#pragma once
// The pieces of TGrid's view; not for use outside the kit.
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>

class TGrid;

class TGridGorunum : public QTreeView {
    Q_OBJECT
  public:
    explicit TGridGorunum(TGrid* grid);
    // The indicator takes 14 pixels when it is shown and none when it is hidden.
    int gostergeGenisligi() const { return m_gosterge ? 14 : 0; }
    void setGosterge(bool g);
    void setIkiSeviye(bool s);
    int solBosluk() const;  // the part of column 0 taken by the indicator and the expand signs
    // Whether a point of the viewport is on a row's indicator (the row marker).
    bool gostergede(const QPoint& p) const;

  protected:
    void drawBranches(QPainter* p, const QRect& rect, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* e) const override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

  private:
    void girintiAyarla();
    TGrid* m_grid;
    bool m_gosterge = true;
    bool m_ikiSeviye = false;
    // Set while a press that began on a row marker is still held, so the selection keeps taking
    // whole rows even in a cell-selection grid.
    bool m_gostergedenSecim = false;  // a press on the indicator: whole rows until release
};

class TGridBaslik : public QHeaderView {
    Q_OBJECT
  public:
    explicit TGridBaslik(TGrid* grid);
    QSize sizeHint() const override;
    void setFiltreSatiri(bool f);
    bool filtreSatiri() const { return m_filtreSatiri; }
    void setFiltreListeleri(bool f);
    bool filtreListeleri() const { return m_filtreListeleri; }
    void setSecici(bool s);
    void editorleriKur();
    void editorleriYerlestir();
    void editorMetinleriniYenile();
    // QList::value gives nullptr for any column without an editor, including an index past the
    // list's end, so callers must check for null.
    QLineEdit* editor(int sutun) const { return m_editorler.value(sutun); }
    int etiketYuksekligi() const;
    // The sort arrow points the way the rows run: down for descending.
    void initStyleOptionForIndex(QStyleOptionHeader* o, int logicalIndex) const override;

  protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QRect okAlani(int logicalIndex) const;
    TGrid* m_grid;
    bool m_filtreSatiri = true;
    bool m_filtreListeleri = true;
    QList<QLineEdit*> m_editorler;
    QToolButton* m_secici = nullptr;
    bool m_yerlestiriliyor = false;
};

class TGridHucre : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit TGridHucre(TGrid* grid);
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override;
    bool helpEvent(QHelpEvent* e, QAbstractItemView* v, const QStyleOptionViewItem& o,
                   const QModelIndex& i) override;

  private:
    QRect metinAlani(const QStyleOptionViewItem& o, const QModelIndex& i, bool* resimVar) const;
    TGrid* m_grid;
};

class TGridAltBilgi : public QWidget {
    Q_OBJECT
  public:
    explicit TGridAltBilgi(TGrid* grid);
    QSize sizeHint() const override;
    // Marks the footer's texts as out of date and asks for a repaint. Qt merges repeated update()
    // calls, so many changes in a row cost one paint.
    void kirli() {
        m_kirli = true;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    TGrid* m_grid;
    // Starts true, so the first paint treats the texts as out of date.
    bool m_kirli = true;
    QHash<int, QString> m_metinler;
};
