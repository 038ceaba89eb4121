// The rich-text editor window driven through its widgets: toolbar, ruler markers,
// keyboard and the RTF bytes that go in and come out.
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/dm1.h"
#include "rtf/metincetvel.h"
#include "rtf/rtf.h"
#include "rtf/ui/formmetin.h"

using namespace MetinCetvel;

namespace {

// Drives the rich-text editor dialog through its widgets and checks the document formats, ruler
// marker positions and RTF bytes it produces. The helpers here load a fixture file (empty bytes
// when it cannot be opened), build a sample letter, place the caret or a selection, drag a ruler
// marker with a press, one move and a release, and save screenshots only when an environment
// variable names a folder. Each test makes its own dialog, so nothing carries over; most ruler
// tests resize to 770 pixels and show the window first because marker positions depend on laid-out
// widths. Points and pixels are converted with p2x and x2p from MetinCetvel.
QByteArray fixture(const char* ad) {
    QFile f(QStringLiteral(RTF_FIXTURES "/") + QLatin1String(ad));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A letter as users write them: heading, justified text with an indent, a list.
QByteArray mektup() {
    // Code page 1254 text: a centred bold heading, a justified paragraph whose first line is
    // indented 567 twips, a line with two tab stops, two bulleted lines indented 720 twips and a
    // closing line.
    return "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 "
           "Arial;}{\\f1\\froman\\fcharset162 Times New Roman;}}"
           "{\\colortbl;\\red0\\green0\\blue128;}"
           "\\pard\\qc\\sa200{\\f1\\fs32\\b\\cf1 F\\'ddYAT TEKL\\'ddF\\'dd}\\par"
           "\\pard\\qj\\fi567\\sa120\\f0\\fs20 Say\\'fdn \\'ddlgili, \\'fcr\\'fcnlerimiz i\\'e7in "
           "g\\'f6sterdi\\'f0iniz ilgiye "
           "te\\'fee\\'fekk\\'fcr ederiz. A\\'fea\\'f0\\'fdda {\\b \\'f6zel "
           "fiyatlar\\'fdm\\'fdz\\'fd} ve {\\i ko\\'fellar\\'fdm\\'fdz\\'fd} "
           "bulabilirsiniz.\\par"
           "\\pard\\tx1134\\tx4536\\f0\\fs20 \\'dcr\\'fcn\\tab Miktar\\tab Fiyat\\par"
           "{\\*\\pn\\pnlvlblt}\\li720 Teslim s\\'fcresi: 15 g\\'fcn\\par"
           "{\\*\\pn\\pnlvlblt}\\li720 \\'d6deme: pe\\'fein\\par"
           "\\pard Sayg\\'fdlar\\'fdm\\'fdzla.\\par}";
}

void imleciKoy(TformMetin& f, int konum, int secimSonu = -1) {
    // Without secimSonu only the caret moves; with it konum is the anchor and secimSonu the moving
    // end. Setting the editor's cursor is what lets the dialog update its toolbar and size field.
    QTextCursor c = f.editor1->textCursor();
    c.setPosition(konum);
    if (secimSonu >= 0) c.setPosition(secimSonu, QTextCursor::KeepAnchor);
    f.editor1->setTextCursor(c);
}

// Drags a marker so that its left edge ends at hedef and drops it there.
void surukle(QWidget* isaret, int hedef) {
    // The grab point is the marker's middle, 3 pixels down. The move is given in the marker's own
    // coordinates: with the marker at 0, width 10 and hedef 46, it goes to local x 51, 46 pixels
    // right of the grab point.
    const int yarim = isaret->width() / 2;
    QTest::mousePress(isaret, Qt::LeftButton, {}, QPoint(yarim, 3));
    QMouseEvent hareket(QEvent::MouseMove, QPointF(hedef - isaret->x() + yarim, 3),
                        isaret->mapToGlobal(QPointF(0, 3)), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(isaret, &hareket);
    // Checked before release, because the release may move the marker again, e.g. to 44 after a
    // drag to 46. A failure here returns from the helper only.
    QCOMPARE(isaret->x(), hedef);
    QTest::mouseRelease(isaret, Qt::LeftButton, {}, QPoint(yarim, 3));
}

void ekranGoruntusu(QWidget* w, const QString& ad) {
    const QString klasor = qEnvironmentVariable("DORVANTA_EKRAN_GORUNTULERI");
    // Without the environment variable nothing is saved.
    if (!klasor.isEmpty()) w->grab().save(klasor + u'/' + ad + QStringLiteral(".png"));
}

}  // namespace

class TestFormMetin : public QObject {
    Q_OBJECT

  private slots:
    void olusturma();
    void icerikGirerVeCikar();
    void degismeyenMetinBaytlariniKorur();
    void bosMetinBosBayt();
    void fontSecimsizVarsayilaniDegistirir();
    void fontSecimliSadeceSecimi();
    void guncellemeSirasindaTepkiYok();
    void ikiYanaDugmesiImleciIzler();
    void klavyeKisayollari();
    void geriAlYinele();
    void maddeImleri();
    void solIsaretiSurukle();
    void solIsaret49();
    void ilkSatirIsaretiSolIsaretiKorur();
    void sagIsaretiSurukle();
    void girintiSecimdekiTumParagraflara();
    void ekranGoruntuleri();
};

void TestFormMetin::olusturma() {
    TformMetin f;
    QCOMPARE(f.windowTitle(), ProgramAdi());
    QCOMPARE(f.paBaslik->text(), QStringLiteral("Hazır Metin"));
    // Ruler 20 pixels high with 10-pixel markers: the first-line marker in the top row, the left
    // marker in the bottom row.
    QCOMPARE(f.paCetvel->height(), 20);
    for (QWidget* l : {f.FirstInd, f.LeftInd, f.RightInd}) QCOMPARE(l->width(), 10);
    QCOMPARE(f.FirstInd->y(), 0);
    QCOMPARE(f.LeftInd->y(), 10);
    QCOMPARE(f.buTamam->text(), QStringLiteral("&Tamam"));
    QCOMPARE(f.buIptal->text(), QStringLiteral("&İptal"));
    QVERIFY(f.editor1->toPlainText().isEmpty());
    // Tab must type a tab character rather than move focus.
    QVERIFY(!f.editor1->tabChangesFocus());

    // 30 tab stops at 28.25 points each, rounded half to even.
    const auto sekmeler = f.editor1->textCursor().blockFormat().tabPositions();
    QCOMPARE(sekmeler.size(), 30);
    QList<int> punto;
    // Positions come in pixels; times 0.75 gives points (72 against 96 per inch) before rounding.
    for (const auto& s : sekmeler) punto << qRound(s.position * 0.75);
    QCOMPARE(punto.mid(0, 6), (QList<int>{28, 56, 85, 113, 141, 170}));

    // Gutters of 6 pixels left and right, none above or below.
    const QTextFrameFormat kok = f.editor1->document()->rootFrame()->frameFormat();
    QCOMPARE(kok.leftMargin(), 6.0);
    QCOMPARE(kok.rightMargin(), 6.0);
    QCOMPARE(kok.topMargin(), 0.0);

    const QFont yazi = f.editor1->document()->defaultFont();
    QCOMPARE(yazi.family(), QStringLiteral("Arial"));
    QCOMPARE(yazi.pixelSize(), 13);

    // The toolbar in its order.
    QList<QObject*> sira;
    for (QAction* a : f.araclar->actions()) {
        if (a->isSeparator()) continue;
        // The font combo and size spin box are compared as widgets; every other entry is an action
        // shown by a tool button, compared as the action itself.
        if (QWidget* w = f.araclar->widgetForAction(a); w && !qobject_cast<QToolButton*>(w))
            sira << w;
        else
            sira << a;
    }
    const QList<QObject*> beklenen{
        f.comboFont,    f.edBoyut,      f.actionKes,   f.actionKopyala, f.actionYapistir,
        f.actionGeriAl, f.actionYinele, f.actionKalin, f.actionItalik,  f.actionAltiCizili,
        f.actionSola,   f.actionOrtala, f.actionSaga,  f.actionIkiYana, f.actionMadde};
    QCOMPARE(sira, beklenen);

    // Esc cancels.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // The editor has focus once shown, and Escape closes the dialog as rejected.
    QCOMPARE(QApplication::focusWidget(), f.editor1);
    QTest::keyClick(&f, Qt::Key_Escape);
    QCOMPARE(f.result(), int(QDialog::Rejected));
}

void TestFormMetin::icerikGirerVeCikar() {
    TformMetin f;
    f.IcerikAta(mektup());
    QVERIFY(f.editor1->toPlainText().startsWith(QStringLiteral("FİYAT TEKLİFİ\nSayın İlgili")));
    // Loaded paragraphs bring their own formats, not the fresh text's tab stops.
    QCOMPARE(f.editor1->document()->begin().blockFormat().tabPositions().size(), 0);
    QTest::keyClicks(f.editor1, QStringLiteral("Ek: "));
    QVERIFY(f.editor1->document()->isModified());
    const QByteArray cikan = f.Icerik();
    // Typing changes the bytes, and reading them back gives the editor's exact plain text.
    QVERIFY(cikan != mektup());
    QTextDocument d;
    RtfOku(cikan, &d);
    QCOMPARE(d.toPlainText(), f.editor1->toPlainText());

    // The text value and the stream carry the same document.
    TformMetin g;
    // Metin and MetinAta carry the same document as the bytes; AkisaYaz must write exactly what
    // Icerik returns.
    g.MetinAta(f.Metin());
    QCOMPARE(g.editor1->toPlainText(), f.editor1->toPlainText());
    QByteArray akis;
    QBuffer b(&akis);
    b.open(QIODevice::WriteOnly);
    f.AkisaYaz(b);
    QCOMPARE(akis, cikan);
    b.close();
    // Reopening read-only starts the buffer at position 0 for AkistanYukle.
    b.open(QIODevice::ReadOnly);
    TformMetin h;
    h.AkistanYukle(b);
    QCOMPARE(h.editor1->toPlainText(), f.editor1->toPlainText());
}

void TestFormMetin::degismeyenMetinBaytlariniKorur() {
    // Opening and confirming without a change gives back the very same bytes.
    const QByteArray lo = fixture("mektup.rtf");
    QVERIFY(!lo.isEmpty());
    TformMetin f;
    f.IcerikAta(lo);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Moving the caret is not a change, so the bytes stay identical before and after Tamam.
    imleciKoy(f, 20);
    QCOMPARE(f.Icerik(), lo);
    f.buTamam->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QCOMPARE(f.Icerik(), lo);
}

void TestFormMetin::bosMetinBosBayt() {
    // Nothing typed, or everything deleted: no text, stored as an empty blob.
    TformMetin f;
    // A fresh dialog and one whose text was all deleted both give zero bytes; any typed text gives
    // non-empty bytes.
    QVERIFY(f.Icerik().isEmpty());
    f.IcerikAta(mektup());
    f.editor1->selectAll();
    QTest::keyClick(f.editor1, Qt::Key_Delete);
    QVERIFY(f.Icerik().isEmpty());
    QTest::keyClicks(f.editor1, QStringLiteral("yeni"));
    QVERIFY(!f.Icerik().isEmpty());
}

void TestFormMetin::fontSecimsizVarsayilaniDegistirir() {
    TformMetin f;
    f.IcerikAta("{\\rtf1\\ansi merhaba d\\'fcnya}");
    // No selection: the caret sits inside the first word, at offset 3.
    imleciKoy(f, 3);
    const QTextCharFormat once = f.editor1->document()->begin().begin().fragment().charFormat();
    f.comboFont->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    // Without a selection the change goes to the document's default font and the typing format,
    // not to existing text.
    QCOMPARE(f.editor1->document()->defaultFont().family(), f.comboFont->currentFont().family());
    QCOMPARE(f.GecerliYaziOzellikleri().fontFamilies().toStringList().value(0),
             f.comboFont->currentFont().family());
    // The word under the caret keeps its font.
    QCOMPARE(f.editor1->document()->begin().begin().fragment().charFormat(), once);
    QTest::keyClicks(f.editor1, QStringLiteral("X"));
    QTextCursor c(f.editor1->document());
    // A cursor's charFormat is that of the character before it, so position 4 reads the X typed at
    // offset 3.
    c.setPosition(4);
    QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0),
             f.comboFont->currentFont().family());
}

void TestFormMetin::fontSecimliSadeceSecimi() {
    TformMetin f;
    f.IcerikAta("{\\rtf1\\ansi bir iki \\'fc\\'e7}");
    const QFont varsayilan = f.editor1->document()->defaultFont();
    // Selects offsets 4 to 7, the second word.
    imleciKoy(f, 4, 7);
    f.comboFont->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
    f.edBoyut->setValue(18);
    QCOMPARE(f.editor1->document()->defaultFont(), varsayilan);
    QTextCursor c(f.editor1->document());
    c.setPosition(5);
    // Position 5 reads offset 4, inside the selection; positions 2 and 9 read characters outside
    // it, which keep 12 points.
    QCOMPARE(c.charFormat().fontPointSize(), 18.0);
    QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0),
             f.comboFont->currentFont().family());
    c.setPosition(2);
    QCOMPARE(c.charFormat().fontPointSize(), 12.0);
    c.setPosition(9);
    QCOMPARE(c.charFormat().fontPointSize(), 12.0);
}

void TestFormMetin::guncellemeSirasindaTepkiYok() {
    // Moving the caret sets the size field from the text; that must not restyle anything.
    TformMetin f;
    // \fs counts half points: "on" is 10 points at offsets 0 and 1, "yirmi" 20 points from offset
    // 2.
    f.IcerikAta("{\\rtf1\\ansi{\\fs20 on}{\\fs40 yirmi}}");
    imleciKoy(f, 1);
    // Caret at 1 reads "o" (10); caret at 4 reads a character of "yirmi" (20).
    QCOMPARE(f.edBoyut->value(), 10);
    imleciKoy(f, 4);
    QCOMPARE(f.edBoyut->value(), 20);
    // Setting the spin box from the text must not write a size back: the document stays
    // unmodified, the update flag is off again and the first word stays 10 points.
    QVERIFY(!f.editor1->document()->isModified());
    QVERIFY(!f.guncelleniyor());
    QTextCursor c(f.editor1->document());
    c.setPosition(1);
    QCOMPARE(c.charFormat().fontPointSize(), 10.0);
}

void TestFormMetin::ikiYanaDugmesiImleciIzler() {
    TformMetin f;
    // Blocks: "iki yana" at offsets 0 to 7, "sola" at 9 to 12, "orta" at 14 to 17; caret positions
    // 2, 12 and 16 fall one in each.
    f.IcerikAta("{\\rtf1\\ansi\\qj iki yana\\par\\pard\\ql sola\\par\\pard\\qc orta\\par}");
    imleciKoy(f, 2);
    QVERIFY(f.actionIkiYana->isChecked());
    imleciKoy(f, 12);
    QVERIFY(!f.actionIkiYana->isChecked());
    QVERIFY(f.actionSola->isChecked());
    imleciKoy(f, 16);
    QVERIFY(f.actionOrtala->isChecked());
    // The button justifies the paragraph at the caret.
    f.actionIkiYana->trigger();
    // Masked to the horizontal bits so only the horizontal alignment is compared.
    QCOMPARE(f.editor1->textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignJustify);
    f.actionSaga->trigger();
    QVERIFY(f.editor1->textCursor().blockFormat().alignment() & Qt::AlignRight);
    // Choosing right alignment clears the justify button.
    QVERIFY(!f.actionIkiYana->isChecked());
}

void TestFormMetin::klavyeKisayollari() {
    TformMetin f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTest::keyClicks(f.editor1, QStringLiteral("kalin yazi"));
    // Ctrl+A selects all, then bold, italic and underline apply to the selection; position 2 reads
    // a character inside it.
    QTest::keyClick(f.editor1, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f.editor1->textCursor().hasSelection());
    QTest::keyClick(f.editor1, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(f.editor1, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(f.editor1, Qt::Key_U, Qt::ControlModifier);
    QTextCursor c(f.editor1->document());
    c.setPosition(2);
    QVERIFY(c.charFormat().fontWeight() >= QFont::Bold);
    QVERIFY(c.charFormat().fontItalic());
    QVERIFY(c.charFormat().fontUnderline());
    QVERIFY(f.actionKalin->isChecked());
    // Tab types a tab; Del removes the selection.
    imleciKoy(f, 0);
    QTest::keyClick(f.editor1, Qt::Key_Tab);
    // Tab at the start inserts a tab character.
    QCOMPARE(f.editor1->toPlainText().at(0), QChar(u'\t'));
    QTest::keyClick(f.editor1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.editor1, Qt::Key_Delete);
    QVERIFY(f.editor1->toPlainText().isEmpty());
}

void TestFormMetin::geriAlYinele() {
    TformMetin f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Undo is disabled on a fresh editor; one undo removes all three typed characters.
    QVERIFY(!f.actionGeriAl->isEnabled());
    QTest::keyClicks(f.editor1, QStringLiteral("abc"));
    QVERIFY(f.actionGeriAl->isEnabled());
    f.actionGeriAl->trigger();
    QCOMPARE(f.editor1->toPlainText(), QString());
    QVERIFY(f.actionYinele->isEnabled());
    f.actionYinele->trigger();
    QCOMPARE(f.editor1->toPlainText(), QStringLiteral("abc"));
}

void TestFormMetin::maddeImleri() {
    TformMetin f;
    f.IcerikAta("{\\rtf1\\ansi bir\\par iki\\par}");
    // Offsets 0 to 6 cover both paragraphs, "bir" and "iki".
    imleciKoy(f, 0, 6);
    f.actionMadde->trigger();
    QVERIFY(f.editor1->document()->begin().textList());
    QCOMPARE(f.editor1->document()->begin().textList()->format().style(),
             QTextListFormat::ListDisc);
    QCOMPARE(f.editor1->document()->begin().textList()->count(), 2);
    imleciKoy(f, 1);
    QVERIFY(f.actionMadde->isChecked());
    // With the caret in the first paragraph, the button removes only that paragraph from the list.
    f.actionMadde->trigger();
    // Only the caret's paragraph leaves the list.
    QVERIFY(!f.editor1->document()->begin().textList());
    QVERIFY(f.editor1->document()->lastBlock().textList());
    QVERIFY(!f.actionMadde->isChecked());
    // Bullets reach the bytes.
    QTextDocument d;
    // The remaining bullet must survive writing and reading the bytes.
    RtfOku(f.Icerik(), &d);
    QVERIFY(d.lastBlock().textList());
    QVERIFY(!d.begin().textList());
}

void TestFormMetin::solIsaretiSurukle() {
    TformMetin f;
    // The ruler takes the window's width, 770 pixels.
    f.resize(770, 500);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.LeftInd->x(), 0);
    // 46 pixels become a left indent of 33 points with the first line at 0; after release the
    // marker is redrawn at 44 pixels.
    surukle(f.LeftInd, 46);
    const Girinti g = BicimdenGirinti(f.editor1->textCursor().blockFormat());
    QCOMPARE(g.sol, 33);
    QCOMPARE(g.ilk, 0);
    QCOMPARE(f.LeftInd->x(), 44);
    QCOMPARE(f.FirstInd->x(), 0);
    // The indent is in the bytes: the other lines at 33 points, the first at 0.
    QTest::keyClicks(f.editor1, QStringLiteral("x"));
    QTextDocument d;
    RtfOku(f.Icerik(), &d);
    QCOMPARE(d.begin().blockFormat().leftMargin(), 44.0);
    // Read back, the first line's negative indent cancels the left margin, so that line starts at
    // 0.
    QCOMPARE(d.begin().blockFormat().textIndent(), -44.0);
}

void TestFormMetin::solIsaret49() {
    TformMetin f;
    f.resize(770, 500);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    surukle(f.LeftInd, 49);
    QCOMPARE(BicimdenGirinti(f.editor1->textCursor().blockFormat()).sol, 36);
    // 49 pixels give 36 points, and the marker is placed back at that value's pixel position.
    QCOMPARE(f.LeftInd->x(), p2x(36));
}

void TestFormMetin::ilkSatirIsaretiSolIsaretiKorur() {
    TformMetin f;
    f.resize(770, 500);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    surukle(f.LeftInd, 46);  // other lines at 33 points
    QCOMPARE(f.LeftInd->x(), 44);
    // Moving the first-line marker changes sol too, so ilk plus sol still equals the other lines'
    // place.
    surukle(f.FirstInd, 30);
    const Girinti g = BicimdenGirinti(f.editor1->textCursor().blockFormat());
    QCOMPARE(g.ilk, x2p(30 + 5 - 6));
    // The other lines stay where LeftInd stands (44 pixels read back as 32 points).
    QCOMPARE(g.ilk + g.sol, x2p(44 + 5 - 6));
    QCOMPARE(f.FirstInd->x(), p2x(g.ilk));
    QCOMPARE(f.LeftInd->x(), p2x(32));
}

void TestFormMetin::sagIsaretiSurukle() {
    TformMetin f;
    f.resize(770, 500);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.paCetvel->width(), 770);
    // Initial right marker: the ruler width less the 6-pixel gutter less p2x(6).
    QCOMPARE(f.RightInd->x(), 770 - 6 - p2x(6));
    surukle(f.RightInd, 575);
    // 575 pixels give a right indent of 136 points; the marker stays where it was dropped.
    QCOMPARE(BicimdenGirinti(f.editor1->textCursor().blockFormat()).sag, 136);
    QCOMPARE(f.RightInd->x(), 575);
    // Dragged past the right edge: no negative indent.
    surukle(f.RightInd, 768);
    // A drop beyond the right edge is clamped to 0 points.
    QCOMPARE(BicimdenGirinti(f.editor1->textCursor().blockFormat()).sag, 0);
}

void TestFormMetin::girintiSecimdekiTumParagraflara() {
    TformMetin f;
    f.resize(770, 500);
    f.IcerikAta("{\\rtf1\\ansi bir\\par iki\\par \\'fc\\'e7\\par}");
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Offsets 1 to 6 touch the first two paragraphs only; the indent goes to both of them and not
    // to the third.
    imleciKoy(f, 1, 6);
    surukle(f.LeftInd, 46);
    const QTextDocument* d = f.editor1->document();
    QCOMPARE(BicimdenGirinti(d->begin().blockFormat()).sol, 33);
    QCOMPARE(BicimdenGirinti(d->begin().next().blockFormat()).sol, 33);
    QCOMPARE(BicimdenGirinti(d->lastBlock().blockFormat()).sol, 0);
    // Undo takes the indent back in one step.
    f.editor1->undo();
    QCOMPARE(BicimdenGirinti(d->begin().blockFormat()).sol, 0);
}

void TestFormMetin::ekranGoruntuleri() {
    TformMetin f;
    f.resize(900, 600);
    f.IcerikAta(mektup());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    imleciKoy(f, 20);
    ekranGoruntusu(&f, QStringLiteral("formmetin_mektup"));
    // Dragged in order first-line, left, right; the results are checked with the same
    // pixel-to-point formulas as the ruler tests, here at 900 pixels wide.
    surukle(f.FirstInd, 60);
    surukle(f.LeftInd, 100);
    surukle(f.RightInd, 700);
    ekranGoruntusu(&f, QStringLiteral("formmetin_girintiler"));
    const Girinti g = BicimdenGirinti(f.editor1->textCursor().blockFormat());
    QCOMPARE(g.ilk, x2p(60 + 5 - 6));
    QCOMPARE(g.ilk + g.sol, x2p(100 + 5 - 6));
    QCOMPARE(g.sag, x2p(f.paCetvel->width() + 5 - 700 - 2) - 12);

    // A letter written by LibreOffice: fonts, list, table with borders, picture.
    TformMetin lo;
    // Loaded and shown only for a screenshot; no content is checked.
    lo.IcerikAta(fixture("mektup.rtf"));
    lo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&lo));
    ekranGoruntusu(&lo, QStringLiteral("formmetin_libreoffice"));
}

QTEST_MAIN(TestFormMetin)
#include "tst_formmetin.moc"
