#pragma once
// The columns, formats, footer and pictures of a grid that shows a quote's lines:
// the editor's lines grid and the quotes page's lines panel look alike through it.
#include <QPlainTextEdit>
#include <QString>

class QItemEditorFactory;
class TGrid;
class TTeklifSatirModeli;

void SatirGridiniKur(TGrid* g, TTeklifSatirModeli* model);
// The line amount column and its footer sum show the quote's currency code
// (",0.00 USD"); an empty code gives the plain format.
void SatirGridiParaBirimi(TGrid* g, const QString& kurBirim);

// A line's text edited in its cell over several lines: Enter starts a new line,
// the field grows with the text. Line breaks come back as the stored texts have
// them ("\r\n"); a text left as it was comes back unchanged.
class TSatirMetniEditoru : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString metin READ metin WRITE setMetin USER true)
  public:
    explicit TSatirMetniEditoru(QWidget* ust = nullptr);
    QString metin() const;
    void setMetin(const QString& m);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void boyAyarla();
    QString m_ilk;
};

// Cell editing of the editor's lines grid, keeping the grid's own drawing:
// editors from the factory (not owned; QString cells get TSatirMetniEditoru),
// Tab and Shift+Tab move through the editable cells of a line and on to the next
// line taking over what was typed (past the last cell Tab leaves the grid), and
// Ctrl+Enter ends a multi-line text.
void SatirGridiDuzenlemeKur(TGrid* g, QItemEditorFactory* editorler);
