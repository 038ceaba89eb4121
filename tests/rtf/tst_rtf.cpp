// Reading and writing RTF: what the reader makes of small documents, of damaged ones
// and of LibreOffice's output, and whether our own output reads back unchanged.
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QtTest>

#include "rtf/rtf.h"

namespace {

// Walks n blocks from the start. When the document has fewer blocks, the result is the invalid
// block past the end, and the text checks on it then fail.
QTextBlock blok(QTextDocument* d, int n) {
    QTextBlock b = d->begin();
    for (int i = 0; i < n && b.isValid(); ++i) b = b.next();
    return b;
}

// Character format at a position of the text (the character after it).
QTextCharFormat karAt(QTextDocument* d, const QString& parca) {
    // Only the first occurrence of the text is used. The cursor goes one past its start because
    // QTextCursor::charFormat reports the character before the cursor, which makes this the first
    // character's format. When the text is missing, a default, invalid format comes back.
    const int i = d->toPlainText().indexOf(parca);
    if (i < 0) return {};
    QTextCursor c(d);
    c.setPosition(i + 1);
    return c.charFormat();
}

// Returns the first listed family, or an empty string when the format sets none.
QString aile(const QTextCharFormat& f) {
    const QStringList a = f.fontFamilies().toStringList();
    return a.isEmpty() ? QString() : a.constFirst();
}

// Encodes a solid-filled image into the given file format. The bytes are what an RTF \pict group
// carries, and tests compare them with what the reader keeps.
QByteArray resimVerisi(int w, int h, QColor renk, const char* tur = "PNG",
                       QImage::Format bicim = QImage::Format_RGB32) {
    QImage r(w, h, bicim);
    r.fill(renk);
    QByteArray veri;
    QBuffer b(&veri);
    b.open(QIODevice::WriteOnly);
    r.save(&b, tur);
    return veri;
}

QByteArray pngHex(int w, int h, QColor renk) {
    return resimVerisi(w, h, renk).toHex();
}

// Collects every image format in document order, one per fragment. The walk goes over all blocks,
// those inside table cells included.
QList<QTextImageFormat> resimBicimleri(QTextDocument* d) {
    QList<QTextImageFormat> r;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                r << it.fragment().charFormat().toImageFormat();
    return r;
}

// Looks up the decoded picture the reader registered under the format's name. A missing resource
// yields a null QImage.
QImage resimKaynagi(QTextDocument* d, const QTextImageFormat& f) {
    return d->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
}

// Memory of the decoded pictures of a document, each image counted once.
qint64 resimBellegi(QTextDocument* d) {
    // Pictures sharing one QImage, such as the placeholder, have one cache key. The set keeps such
    // an image from being counted again for each use.
    QSet<qint64> sayilan;
    qint64 toplam = 0;
    for (const QTextImageFormat& f : resimBicimleri(d)) {
        const QImage r = resimKaynagi(d, f);
        if (!sayilan.contains(r.cacheKey())) toplam += r.sizeInBytes();
        sayilan.insert(r.cacheKey());
    }
    return toplam;
}

QByteArray fixture(const char* ad) {
    // RTF_FIXTURES is the fixture directory given by the build. A file that cannot be opened gives
    // an empty array, which libreOfficeMektup checks for first.
    QFile f(QStringLiteral(RTF_FIXTURES "/") + QLatin1String(ad));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QList<QTextTable*> tablolar(QTextDocument* d) {
    QList<QTextTable*> r;
    // Only direct children of the root frame are looked at, so a table nested in another is not
    // listed.
    for (QTextFrame* f : d->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) r << t;
    return r;
}

QString hucreMetni(QTextTable* t, int r, int c) {
    const QTextTableCell h = t->cellAt(r, c);
    QTextCursor k = h.firstCursorPosition();
    // The selection runs from the cell's first to its last cursor position, so a paragraph break
    // inside the cell shows up as U+2029 in selectedText.
    k.setPosition(h.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return k.selectedText();
}

}  // namespace

class TestRtf : public QObject {
    Q_OBJECT

  private slots:
    void metin_data();
    void metin();
    void karakterBicimi_data();
    void karakterBicimi();
    void paragrafBicimi_data();
    void paragrafBicimi();
    void listeler_data();
    void listeler();
    void tablo();
    void tabloBirlesikHucreler();
    void tabloFazlaSatirlar();
    void resimler();
    void resimCozumBoyutu_data();
    void resimCozumBoyutu();
    void resimBellekButcesi();
    void uzunListe_data();
    void uzunListe();
    void bagSayfaVeSatirSonu();
    void bozukGirdi_data();
    void bozukGirdi();
    void rtfOlmayanVeri();
    void libreOfficeMektup();
    void libreOfficeSekmeler();
    void gidisDonus();
    void yazilanCiktiKararli();
    void turkceKodSayfasiYazimi();
};

// Each row is an RTF input with the plain text the reader must make of it. Paragraph ends are
// written as newlines.
void TestRtf::metin_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("beklenen");

    QTest::newRow("düz") << QByteArray("{\\rtf1\\ansi Merhaba d\\'fcnya}")
                         << QStringLiteral("Merhaba dünya");
    QTest::newRow("1254 onaltılık")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1254 "
               "\\'d0\\'f0\\'dd\\'fd\\'de\\'fe\\'dc\\'fc\\'d6\\'f6\\'c7\\'e7}")
        << QStringLiteral("ĞğİıŞşÜüÖöÇç");
    QTest::newRow("fcharset162 kod sayfası verir")
        << QByteArray(
               "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Arial;}}\\f0 "
               "\\'fe\\'f0\\'fd}")
        << QStringLiteral("şğı");
    QTest::newRow("1252 varsayılan")
        << QByteArray("{\\rtf1\\ansi \\'fe\\'e9}") << QStringLiteral("þé");
    QTest::newRow("1251 Kiril") << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}")
                                << QStringLiteral("При");
    QTest::newRow("u yedekli") << QByteArray("{\\rtf1\\ansi \\u351\\'3f\\u305?x}")
                               << QStringLiteral("şıx");
    QTest::newRow("u eksi") << QByteArray("{\\rtf1\\ansi\\uc1 \\u-3913?}")
                            << QString(QChar(0xF0B7));
    QTest::newRow("uc0") << QByteArray("{\\rtf1\\ansi\\uc0 \\u287 a}") << QStringLiteral("ğa");
    QTest::newRow("uc2") << QByteArray("{\\rtf1\\ansi\\uc2 \\u287\\'3f\\'3fb}")
                         << QStringLiteral("ğb");
    QTest::newRow("uc grup sonunda biter")
        << QByteArray("{\\rtf1\\ansi {\\uc1\\u287}x}") << QStringLiteral("ğx");
    QTest::newRow("vekil çifti") << QByteArray("{\\rtf1\\ansi \\u-10179?\\u-8704?}")
                                 << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("iç içe gruplar")
        << QByteArray("{\\rtf1 a{b{c{d}e}f}g}") << QStringLiteral("abcdefg");
    QTest::newRow("yıldızlı bilinmeyen atlanır")
        << QByteArray("{\\rtf1 a{\\*\\bilinmez gizli{\\x y}}b}") << QStringLiteral("ab");
    QTest::newRow("bilinmeyen kelime atlanır")
        << QByteArray("{\\rtf1 a\\bilinmez123 b}") << QStringLiteral("ab");
    QTest::newRow("info ve stylesheet atlanır")
        << QByteArray("{\\rtf1{\\info{\\title Başlık}}{\\stylesheet{\\s0 Normal;}}metin}")
        << QStringLiteral("metin");
    // \bin3 takes the next three bytes, "}}}", as raw data, so they do not close any group. The
    // fourth brace then ends the skipped destination.
    QTest::newRow("atlanan grupta bin")
        << QByteArray("{\\rtf1 a{\\*\\x\\bin3 }}}}b}") << QStringLiteral("ab");
    QTest::newRow("özel karakterler")
        << QByteArray(
               "{\\rtf1 a\\tab "
               "b\\emdash\\endash\\~\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\{\\}\\\\}")
        << QStringLiteral("a\tb—–\u00A0•‘’“”{}\\");
    QTest::newRow("alan sonucu") << QByteArray("{\\rtf1 {\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}}")
                                 << QStringLiteral("7");
    QTest::newRow("gizli metin") << QByteArray("{\\rtf1 a{\\v gizli}b}") << QStringLiteral("ab");
    QTest::newRow("satır sonları yok sayılır")
        << QByteArray("{\\rtf1 a\r\nb\nc}") << QStringLiteral("abc");
    QTest::newRow("paragraflar") << QByteArray("{\\rtf1 bir\\par iki\\par}")
                                 << QStringLiteral("bir\niki");
    // Two \par words give one text paragraph and one empty one, not a third paragraph opened by
    // the last \par.
    QTest::newRow("son par paragraf açmaz")
        << QByteArray("{\\rtf1 bir\\par\\par}") << QStringLiteral("bir\n");
    // Outside a list, the \listtext group is kept as ordinary text rather than dropped.
    QTest::newRow("listtext listesiz kalır")
        << QByteArray("{\\rtf1{\\listtext 1.\\tab}madde\\par}") << QStringLiteral("1.\tmadde");
    QTest::newRow("nonshppict atlanır")
        << QByteArray("{\\rtf1 a{\\nonshppict{\\pict\\wmetafile8 0100}}b}") << QStringLiteral("ab");
}

void TestRtf::metin() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, beklenen);
    QTextDocument d;
    // RtfOku returns true for input that is RTF.
    QVERIFY(RtfOku(rtf, &d));
    // Raw text keeps no-break spaces as they are.
    QCOMPARE(d.toRawText().replace(QChar::ParagraphSeparator, u'\n'), beklenen);
}

void TestRtf::karakterBicimi_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("parca");
    QTest::addColumn<QString>("aile");
    QTest::addColumn<double>("punto");
    QTest::addColumn<bool>("kalin");
    QTest::addColumn<bool>("italik");
    QTest::addColumn<bool>("alti");
    QTest::addColumn<bool>("ustu");
    QTest::addColumn<QString>("renk");
    QTest::addColumn<QString>("zemin");

    // Font 0 is the default font, and colour index 0 is left empty. Indices 1 to 3 are red, blue
    // and yellow, which the rows refer to with \cf, \highlight and \chcbpat.
    const QByteArray bas =
        "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset162 "
        "Arial;}{\\f1\\froman\\fcharset162 Times New Roman;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}";
    // Without \fs the size is 12 points. \fs counts half-points, so \fs28 in the next row is 14
    // points.
    QTest::newRow("varsayılan") << bas + "duz}"
                                << "duz"
                                << "Arial" << 12.0 << false << false << false << false << ""
                                << "";
    QTest::newRow("font ve boyut")
        << bas + "{\\f1\\fs28 x}}"
        << "x"
        << "Times New Roman" << 14.0 << false << false << false << false << ""
        << "";
    QTest::newRow("kalın italik") << bas + "{\\b\\i x}y}"
                                  << "x"
                                  << "Arial" << 12.0 << true << true << false << false << ""
                                  << "";
    QTest::newRow("grup bitince eski hal")
        << bas + "{\\b\\i x}y}"
        << "y"
        << "Arial" << 12.0 << false << false << false << false << ""
        << "";
    QTest::newRow("b0 kapatır") << bas + "\\b a\\b0 z}"
                                << "z"
                                << "Arial" << 12.0 << false << false << false << false << ""
                                << "";
    QTest::newRow("altı çizili") << bas + "\\ul x\\ulnone y}"
                                 << "x"
                                 << "Arial" << 12.0 << false << false << true << false << ""
                                 << "";
    QTest::newRow("ulnone") << bas + "\\ul x\\ulnone y}"
                            << "y"
                            << "Arial" << 12.0 << false << false << false << false << ""
                            << "";
    QTest::newRow("üstü çizili") << bas + "\\strike x}"
                                 << "x"
                                 << "Arial" << 12.0 << false << false << false << true << ""
                                 << "";
    QTest::newRow("renkler") << bas + "\\cf1\\highlight3 x}"
                             << "x"
                             << "Arial" << 12.0 << false << false << false << false << "#ff0000"
                             << "#ffff00";
    QTest::newRow("chcbpat") << bas + "\\cf2\\chcbpat1 x}"
                             << "x"
                             << "Arial" << 12.0 << false << false << false << false << "#0000ff"
                             << "#ff0000";
    // \cf0 selects the automatic colour, so no foreground property is set, shown as an empty
    // expected name.
    QTest::newRow("cf0 otomatik") << bas + "\\cf1 a\\cf0 x}"
                                  << "x"
                                  << "Arial" << 12.0 << false << false << false << false << ""
                                  << "";
    // \plain drops bold and the \f1 and \fs40 settings, going back to the default font at 12
    // points.
    QTest::newRow("plain sıfırlar") << bas + "\\b\\f1\\fs40 a\\plain x}"
                                    << "x"
                                    << "Arial" << 12.0 << false << false << false << false << ""
                                    << "";
    // A colour index past the table sets no colour at all.
    QTest::newRow("tanımsız renk") << bas + "\\cf99 x}"
                                   << "x"
                                   << "Arial" << 12.0 << false << false << false << false << ""
                                   << "";
}

void TestRtf::karakterBicimi() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, parca);
    QTextDocument d;
    // The read's return value is not checked here. A failed read shows up as a missing fragment in
    // the QVERIFY2 below, whose message prints the text.
    RtfOku(rtf, &d);
    const QTextCharFormat f = karAt(&d, parca);
    QVERIFY2(f.isValid(), qPrintable(d.toPlainText()));
    QTEST(aile(f), "aile");
    QTEST(f.fontPointSize(), "punto");
    QTEST(f.fontWeight() >= QFont::Bold, "kalin");
    QTEST(f.fontItalic(), "italik");
    QTEST(f.fontUnderline(), "alti");
    QTEST(f.fontStrikeOut(), "ustu");
    // An empty expected colour means the property must be absent, not merely black.
    QTEST(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QString(),
          "renk");
    QTEST(f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : QString(),
          "zemin");
}

void TestRtf::paragrafBicimi_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("hiza");
    QTest::addColumn<double>("sol");  // document units: twips / 15
    QTest::addColumn<double>("ilk");
    QTest::addColumn<double>("sag");
    QTest::addColumn<double>("once");
    QTest::addColumn<double>("sonra");
    QTest::addColumn<QList<double>>("sekmeler");

    // Twips are divided by 15. \li1440 gives 96, \fi-720 gives −48, \ri300 gives 20, \sb240 gives
    // 16 and \sa120 gives 8. \tx720 and \tx2880 give stops at 48 and 192, and \tqr makes the
    // second stop a right tab.
    QTest::newRow("varsayılan") << QByteArray("{\\rtf1 a\\par}") << int(Qt::AlignLeft) << 0.0 << 0.0
                                << 0.0 << 0.0 << 0.0 << QList<double>{};
    QTest::newRow("ortala") << QByteArray("{\\rtf1\\qc a\\par}") << int(Qt::AlignHCenter) << 0.0
                            << 0.0 << 0.0 << 0.0 << 0.0 << QList<double>{};
    QTest::newRow("sağ") << QByteArray("{\\rtf1\\qr a\\par}") << int(Qt::AlignRight) << 0.0 << 0.0
                         << 0.0 << 0.0 << 0.0 << QList<double>{};
    QTest::newRow("iki yana") << QByteArray("{\\rtf1\\qj a\\par}") << int(Qt::AlignJustify) << 0.0
                              << 0.0 << 0.0 << 0.0 << 0.0 << QList<double>{};
    QTest::newRow("girintiler") << QByteArray("{\\rtf1\\li1440\\fi-720\\ri300 a\\par}")
                                << int(Qt::AlignLeft) << 96.0 << -48.0 << 20.0 << 0.0 << 0.0
                                << QList<double>{};
    QTest::newRow("aralıklar") << QByteArray("{\\rtf1\\sb240\\sa120 a\\par}") << int(Qt::AlignLeft)
                               << 0.0 << 0.0 << 0.0 << 16.0 << 8.0 << QList<double>{};
    QTest::newRow("sekmeler") << QByteArray("{\\rtf1\\tx720\\tqr\\tx2880 a\\par}")
                              << int(Qt::AlignLeft) << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                              << QList<double>{48.0, 192.0};
    // "x" keeps the centring and the indent, while "a" after \pard gets the defaults, which is why
    // the test looks the block up by its text.
    QTest::newRow("pard sıfırlar")
        << QByteArray("{\\rtf1\\qc\\li720 x\\par\\pard a\\par}") << int(Qt::AlignLeft) << 0.0 << 0.0
        << 0.0 << 0.0 << 0.0 << QList<double>{};
    // A paragraph property given after the text but before \par still applies to that paragraph.
    QTest::newRow("son biçim geçer") << QByteArray("{\\rtf1 a\\qr\\par}") << int(Qt::AlignRight)
                                     << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << QList<double>{};
}

void TestRtf::paragrafBicimi() {
    QFETCH(QByteArray, rtf);
    QTextDocument d;
    RtfOku(rtf, &d);
    // The paragraph holding "a".
    QTextBlock b = d.begin();
    while (b.isValid() && b.text() != u"a") b = b.next();
    QVERIFY(b.isValid());
    const QTextBlockFormat f = b.blockFormat();
    QTEST(int(f.alignment() & Qt::AlignHorizontal_Mask), "hiza");
    QTEST(f.leftMargin(), "sol");
    QTEST(f.textIndent(), "ilk");
    QTEST(f.rightMargin(), "sag");
    QTEST(f.topMargin(), "once");
    QTEST(f.bottomMargin(), "sonra");
    QList<double> sekmeler;
    for (const auto& t : f.tabPositions()) sekmeler << t.position;
    QTEST(sekmeler, "sekmeler");
    // Only the two-stop row carries a tab type to check, the right tab made by \tqr.
    if (!sekmeler.isEmpty() && sekmeler.size() == 2)
        QCOMPARE(f.tabPositions().at(1).type, QTextOption::RightTab);
}

void TestRtf::listeler_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("stil");
    QTest::addColumn<int>("madde");

    // \listid7 is a bullet list (\levelnfc23) and \listid8 a decimal one (\levelnfc0). The
    // override table maps \ls1 to the first and \ls2 to the second, and paragraphs refer to lists
    // by those \ls numbers.
    const QByteArray tablo =
        "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 "
        "?;}{\\levelnumbers;}}\\listid7}"
        "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid8}}"
        "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}{"
        "\\listoverride\\listid8\\listoverridecount0\\ls2}}";
    QTest::newRow("madde imli") << "{\\rtf1" + tablo +
                                       "{\\listtext\\'95\\tab}\\ls1\\li720\\fi-360 "
                                       "a\\par{\\listtext\\'95\\tab}\\ls1 b\\par}"
                                << int(QTextListFormat::ListDisc) << 2;
    QTest::newRow("numaralı") << "{\\rtf1" + tablo + "\\ls2 a\\par\\ls2 b\\par\\ls2 c\\par}"
                              << int(QTextListFormat::ListDecimal) << 3;
    // The older \pn form with no list table: \pnlvlblt makes a bullet list and \pnlvlbody with
    // \pndec a decimal one.
    QTest::newRow("eski pn madde") << QByteArray(
                                          "{\\rtf1{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}a\\par{\\*"
                                          "\\pn\\pnlvlblt{\\pntxtb\\'b7}}b\\par}")
                                   << int(QTextListFormat::ListDisc) << 2;
    QTest::newRow("eski pn numara") << QByteArray("{\\rtf1{\\*\\pn\\pnlvlbody\\pndec}a\\par}")
                                    << int(QTextListFormat::ListDecimal) << 1;
}

void TestRtf::listeler() {
    QFETCH(QByteArray, rtf);
    QTextDocument d;
    RtfOku(rtf, &d);
    // The first paragraph must already be an item, and the item count covers every paragraph that
    // joined the same QTextList.
    QTextList* l = d.begin().textList();
    QVERIFY(l);
    QTEST(int(l->format().style()), "stil");
    QTEST(l->count(), "madde");
    QCOMPARE(d.begin().text(), QStringLiteral("a"));  // the marker text is not repeated
}

void TestRtf::tablo() {
    // \trleft612 plus \trgaph108 gives a table margin of 720 twips. The \clbrdr, \clcbpat and
    // \clvertalc words before each \cellx apply to that cell only, and "\par" inside the second
    // cell splits it into two paragraphs.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1254{\\colortbl;\\red255\\green0\\blue0;\\red200\\green200\\blue200;"
        "}"
        "\\'d6nce\\par"
        "\\trowd\\trgaph108\\trleft612\\trqc\\clbrdrt\\brdrs\\brdrw15\\clbrdrb\\brdrdb\\brdrw30\\br"
        "drcf1\\clcbpat2\\"
        "cellx2000\\clvertalc\\cellx5000"
        "\\pard\\intbl \\'dcr\\'fcn\\cell Fiyat\\par ikinci\\cell\\row"
        "\\trowd\\cellx2000\\cellx5000\\pard\\intbl \\'c7elik\\cell 12,5\\cell\\row"
        "\\pard Sonra\\par}";
    QTextDocument d;
    RtfOku(rtf, &d);
    const auto t = tablolar(&d);
    QCOMPARE(t.size(), 1);
    QTextTable* tb = t.first();
    QCOMPARE(tb->rows(), 2);
    QCOMPARE(tb->columns(), 2);
    QCOMPARE(tb->format().alignment(), Qt::AlignHCenter);
    // The table's left margin is \trleft plus the \trgaph cell padding, (612 + 108) / 15 = 48.
    QCOMPARE(tb->format().leftMargin(), 720 / 15.0);
    QCOMPARE(tb->format().cellPadding(), 108 / 15.0);
    QCOMPARE(hucreMetni(tb, 0, 0), QStringLiteral("Ürün"));
    QCOMPARE(hucreMetni(tb, 0, 1), QStringLiteral("Fiyat\u2029ikinci"));
    QCOMPARE(hucreMetni(tb, 1, 0), QStringLiteral("Çelik"));
    QCOMPARE(hucreMetni(tb, 1, 1), QStringLiteral("12,5"));
    // Widths from \cellx, twips to document units.
    const auto gen = tb->format().columnWidthConstraints();
    QCOMPARE(gen.size(), 2);
    // \cellx gives each cell's right edge, so the second column's width is the difference between
    // edges, 5000 − 2000 = 3000 twips.
    QCOMPARE(gen.at(0).rawValue(), 2000 / 15.0);
    QCOMPARE(gen.at(1).rawValue(), 3000 / 15.0);
    const QTextTableCellFormat h = tb->cellAt(0, 0).format().toTableCellFormat();
    // \brdrw is divided by 15 like the other twip values: 15 gives a 1-unit top border and 30 a
    // 2-unit bottom border. \brdrcf1 colours the bottom border red.
    QCOMPARE(h.topBorder(), 1.0);
    QCOMPARE(h.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(h.bottomBorder(), 2.0);
    QCOMPARE(h.bottomBorderStyle(), QTextFrameFormat::BorderStyle_Double);
    QCOMPARE(h.bottomBorderBrush().color(), QColor(255, 0, 0));
    QCOMPARE(h.background().color(), QColor(200, 200, 200));
    QCOMPARE(tb->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
    // The paragraphs around the table stay whole, with no empty ones added.
    QCOMPARE(d.begin().text(), QStringLiteral("Önce"));
    QCOMPARE(d.lastBlock().text(), QStringLiteral("Sonra"));
}

void TestRtf::tabloBirlesikHucreler() {
    // \clmgf and \clmrg merge the first two cells of row 0 across. \clvmgf and \clvmrg merge the
    // third column down over both rows, so row 1 has only D and E as visible text.
    const QByteArray rtf =
        "{\\rtf1"
        "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000\\pard\\intbl A\\cell\\cell "
        "C\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\pard\\intbl D\\cell E\\cell\\cell\\row"
        "\\pard\\par}";
    QTextDocument d;
    RtfOku(rtf, &d);
    QTextTable* t = tablolar(&d).value(0);
    QVERIFY(t);
    QCOMPARE(t->rows(), 2);
    QCOMPARE(t->columns(), 3);
    QCOMPARE(t->cellAt(0, 0).columnSpan(), 2);
    QCOMPARE(t->cellAt(0, 2).rowSpan(), 2);
    QCOMPARE(hucreMetni(t, 1, 1), QStringLiteral("E"));

    // Merges survive a round trip.
    QTextDocument d2;
    RtfOku(RtfYaz(&d), &d2);
    QTextTable* t2 = tablolar(&d2).value(0);
    QVERIFY(t2);
    QCOMPARE(t2->cellAt(0, 0).columnSpan(), 2);
    QCOMPARE(t2->cellAt(0, 2).rowSpan(), 2);
}

void TestRtf::tabloFazlaSatirlar() {
    // Rows are added in batches as many as counted ahead. Here groups past the depth the
    // reader follows turn \intbl off for good, which the count does not see: it counts
    // the 1000 stray \row words too, and the rows added beyond the 300 are removed.
    const QByteArray rtf = "{\\rtf1 " + QByteArray(2100, '{') +
                           QByteArray("\\trowd\\cellx1000\\intbl a\\cell\\row").repeated(300) +
                           "{\\pard}x" + QByteArray("\\row").repeated(1000) + "}";
    QTextDocument d;
    RtfOku(rtf, &d);
    QTextTable* t = tablolar(&d).value(0);
    QVERIFY(t);
    // All 300 real rows are kept and the extra ones are gone, and the text after the stray words
    // is still read.
    QCOMPARE(t->rows(), 300);
    QCOMPARE(hucreMetni(t, 299, 0), QStringLiteral("a"));
    QVERIFY(d.toPlainText().endsWith(u'x'));
}

void TestRtf::resimler() {
    const QByteArray png = pngHex(20, 10, Qt::red);
    // Three pictures are read: a PNG inside \shppict, a WMF metafile with no decodable image and a
    // PNG whose hex data cannot be decoded.
    const QByteArray rtf =
        "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw20\\pich10\\picwgoal600\\pichgoal300 " + png +
        "}}b{\\pict\\wmetafile8\\picw2540\\pich1270 0100090000}c"
        "{\\pict\\pngblip bozukveri}d}";
    QTextDocument d;
    RtfOku(rtf, &d);
    // Each picture takes one object replacement character, U+FFFC, in the text.
    QCOMPARE(d.toPlainText(), QStringLiteral("a\uFFFCb\uFFFCc\uFFFCd"));
    QList<QTextImageFormat> resimler;
    for (auto it = d.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            resimler << it.fragment().charFormat().toImageFormat();
    QCOMPARE(resimler.size(), 3);
    // PNG: the data shows, sized by its goal (twips).
    const QVariant r0 = d.resource(QTextDocument::ImageResource, QUrl(resimler[0].name()));
    QCOMPARE(r0.value<QImage>().size(), QSize(20, 10));
    // The goal sizes 600 × 300 twips give 40 × 20 document units, whatever the 20 × 10 pixels of
    // the data.
    QCOMPARE(resimler[0].width(), 40.0);
    QCOMPARE(resimler[0].height(), 20.0);
    // Metafile: a placeholder of the metafile's size (hundredths of a millimetre), its bytes kept.
    QCOMPARE(resimler[1].width(), 96.0);
    QCOMPARE(resimler[1].height(), 48.0);
    QCOMPARE(resimler[1].property(RtfResim::Tur).toByteArray(), QByteArray("wmetafile8"));
    QCOMPARE(resimler[1].property(RtfResim::Veri).toByteArray(), QByteArray::fromHex("0100090000"));
    QVERIFY(!d.resource(QTextDocument::ImageResource, QUrl(resimler[1].name()))
                 .value<QImage>()
                 .isNull());
    // Damaged PNG: a placeholder too, not a hole.
    QVERIFY(!d.resource(QTextDocument::ImageResource, QUrl(resimler[2].name()))
                 .value<QImage>()
                 .isNull());

    // Written back, the metafile keeps its bytes and the PNG its size.
    QTextDocument d2;
    RtfOku(RtfYaz(&d), &d2);
    QList<QTextImageFormat> r2;
    for (auto it = d2.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            r2 << it.fragment().charFormat().toImageFormat();
    QCOMPARE(r2.size(), 3);
    QCOMPARE(r2[0].width(), 40.0);
    QCOMPARE(r2[1].property(RtfResim::Veri).toByteArray(), QByteArray::fromHex("0100090000"));
    QCOMPARE(r2[1].property(RtfResim::Tur).toByteArray(), QByteArray("wmetafile8"));

    // JPEG data and a picture in binary form.
    QImage j(8, 4, QImage::Format_RGB32);
    j.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    j.save(&b, "JPEG");
    QTextDocument d3;
    // The length given after \bin must be the exact byte count, and one space follows it as the
    // delimiter before the raw data.
    RtfOku("{\\rtf1{\\pict\\jpegblip\\bin" + QByteArray::number(jpeg.size()) + " " + jpeg + "}}",
           &d3);
    QTextImageFormat jf;
    for (auto it = d3.begin().begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            jf = it.fragment().charFormat().toImageFormat();
    QCOMPARE(d3.resource(QTextDocument::ImageResource, QUrl(jf.name())).value<QImage>().size(),
             QSize(8, 4));
}

void TestRtf::resimCozumBoyutu_data() {
    QTest::addColumn<QByteArray>("tur");
    QTest::addColumn<QSize>("boyut");
    QTest::addColumn<QByteArray>("kelimeler");  // after \pict\<kind>
    QTest::addColumn<QSizeF>("cizilen");        // document units
    QTest::addColumn<QSize>("cozulen");         // pixels of the decoded picture

    // With no goal size, the drawn size equals the pixel size. The decoded size is capped at
    // kSayfaGenisligi pixels wide, keeping the aspect ratio, so 3000 × 1500 is decoded at s × 1500
    // s / 3000.
    const int s = RtfResim::kSayfaGenisligi;
    QTest::newRow("sayfadan geniş, sayfa genişliğinde")
        << QByteArray("pngblip") << QSize(3000, 1500) << QByteArray() << QSizeF(3000, 1500)
        << QSize(s, qRound(1500.0 * s / 3000));
    QTest::newRow("JPEG de") << QByteArray("jpegblip") << QSize(3000, 1500) << QByteArray()
                             << QSizeF(3000, 1500) << QSize(s, qRound(1500.0 * s / 3000));
    // A goal of 4500 × 2250 twips is drawn at 300 × 150 units and decoded at kPikselBirim pixels
    // per unit, which is less than the 2000 × 1000 pixels of the data.
    QTest::newRow("çizildiği boyutta")
        << QByteArray("pngblip") << QSize(2000, 1000) << QByteArray("\\picwgoal4500\\pichgoal2250")
        << QSizeF(300, 150) << QSize(300 * RtfResim::kPikselBirim, 150 * RtfResim::kPikselBirim);
    // \picscalex10 and \picscaley10 draw the 1000-pixel picture at 10 %, that is 100 units.
    QTest::newRow("ölçekli") << QByteArray("pngblip") << QSize(1000, 1000)
                             << QByteArray("\\picscalex10\\picscaley10") << QSizeF(100, 100)
                             << QSize(100 * RtfResim::kPikselBirim, 100 * RtfResim::kPikselBirim);
    // Drawn at 40 × 20 units, the 20 × 10 picture is still decoded at its own size and never
    // enlarged.
    QTest::newRow("küçük büyütülmez")
        << QByteArray("pngblip") << QSize(20, 10) << QByteArray("\\picwgoal600\\pichgoal300")
        << QSizeF(40, 20) << QSize(20, 10);
    // 81 million pixels: over the largest picture decoded at all, shown as the placeholder
    // (one bit a pixel, so that the test itself stays small). Qt's own allocation limit
    // is lifted meanwhile, so that only the reader's limit is at work.
    QTest::newRow("çözülmeyecek kadar büyük")
        << QByteArray("pngblip") << QSize(9000, 9000) << QByteArray() << QSizeF(9000, 9000)
        << RtfYerTutucu().size();
}

void TestRtf::resimCozumBoyutu() {
    QFETCH(QByteArray, tur);
    QFETCH(QSize, boyut);
    QFETCH(QByteArray, kelimeler);
    // Pictures whose 4-byte-a-pixel size passes kEnBuyukCozum are encoded in one-bit form, so the
    // test data stays small while the reader still faces the full pixel count.
    const QByteArray veri = resimVerisi(
        boyut.width(), boyut.height(), QColor(30, 90, 200), tur == "pngblip" ? "PNG" : "JPEG",
        qint64(boyut.width()) * boyut.height() * 4 > RtfResim::kEnBuyukCozum
            ? QImage::Format_Mono
            : QImage::Format_RGB32);
    const QByteArray rtf = "{\\rtf1{\\pict\\" + tur + kelimeler + " " + veri.toHex() + "}}";
    // A limit of 0 turns off QImageReader's own limit. The scope guard restores the old value
    // however the test ends, so later tests keep Qt's limit.
    const int qtSiniri = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    const auto geri = qScopeGuard([qtSiniri] { QImageReader::setAllocationLimit(qtSiniri); });
    QTextDocument d;
    RtfOku(rtf, &d);
    const QList<QTextImageFormat> r = resimBicimleri(&d);
    QCOMPARE(r.size(), 1);
    QTEST(QSizeF(r[0].width(), r[0].height()), "cizilen");
    QTEST(resimKaynagi(&d, r[0]).size(), "cozulen");
    // Written back: the picture's own bytes and size, whatever size it was decoded at.
    const QByteArray yazilan = RtfYaz(&d);
    const QByteArray boyutKelimeleri = "\\picw" + QByteArray::number(boyut.width()) + "\\pich" +
                                       QByteArray::number(boyut.height());
    // The writer gives \picw and \pich as the data's own pixel size, not the decoded or drawn
    // size.
    QVERIFY(yazilan.contains(boyutKelimeleri));
    QTextDocument d2;
    RtfOku(yazilan, &d2);
    QCOMPARE(resimBicimleri(&d2).value(0).property(RtfResim::Veri).toByteArray(), veri);
}

void TestRtf::resimBellekButcesi() {
    // Eight pictures of 5000 × 5000 (100 MB each when decoded whole).
    const QByteArray buyuk = pngHex(5000, 5000, QColor(200, 40, 40));
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < 8; ++i) rtf += "{\\pict\\pngblip " + buyuk + "}";
    rtf += "}";
    QTextDocument d;
    RtfOku(rtf, &d);
    QCOMPARE(resimBicimleri(&d).size(), 8);
    QVERIFY2(resimBellegi(&d) <= RtfResim::kBellekButcesi,
             qPrintable(QString::number(resimBellegi(&d))));
    for (const QTextImageFormat& f : resimBicimleri(&d))
        QCOMPARE(resimKaynagi(&d, f).width(), RtfResim::kSayfaGenisligi);

    // Pictures beyond the budget show the placeholder and keep their bytes.
    const qint64 biri = qint64(RtfResim::kSayfaGenisligi) * RtfResim::kSayfaGenisligi * 4;
    const int sigan = int(RtfResim::kBellekButcesi / biri);
    QList<QByteArray> veriler;
    QByteArray cok = "{\\rtf1 ";
    for (int i = 0; i < sigan + 2; ++i) {
        // The colour changes with i so that the encoded pictures differ, and each can be matched
        // to its bytes after the round trip.
        veriler << resimVerisi(2000, 2000, QColor(i * 10, 100, 50));
        cok += "{\\pict\\pngblip " + veriler.last().toHex() + "}";
    }
    cok += "}";
    QTextDocument d2;
    RtfOku(cok, &d2);
    const QList<QTextImageFormat> r = resimBicimleri(&d2);
    QCOMPARE(r.size(), sigan + 2);
    QVERIFY(resimBellegi(&d2) <= RtfResim::kBellekButcesi);
    for (int i = 0; i < r.size(); ++i) {
        const bool yerTutucu = resimKaynagi(&d2, r[i]).cacheKey() == RtfYerTutucu().cacheKey();
        // The budget is used up in document order: the first sigan pictures are decoded and every
        // later one gets the shared placeholder.
        QCOMPARE(yerTutucu, i >= sigan);
        QCOMPARE(r[i].width(), 2000.0);  // drawn at the same size either way
    }
    const QByteArray yazilan = RtfYaz(&d2);
    QTextDocument d3;
    RtfOku(yazilan, &d3);
    const QList<QTextImageFormat> r3 = resimBicimleri(&d3);
    QCOMPARE(r3.size(), veriler.size());
    for (int i = 0; i < r3.size(); ++i)
        QCOMPARE(r3[i].property(RtfResim::Veri).toByteArray(), veriler[i]);
    // A text only looked at comes back byte for byte.
    QCOMPARE(RtfYaz(&d3), yazilan);
}

void TestRtf::uzunListe_data() {
    QTest::addColumn<int>("stil");
    QTest::newRow("numaralı") << int(QTextListFormat::ListDecimal);
    QTest::newRow("roma") << int(QTextListFormat::ListUpperRoman);
    QTest::newRow("harf") << int(QTextListFormat::ListLowerAlpha);
    QTest::newRow("madde imli") << int(QTextListFormat::ListDisc);
}

void TestRtf::uzunListe() {
    // A list longer than a part of the reader: read back, written again, the same bytes.
    QFETCH(int, stil);
    // 2 × kRtfListeParcasi + 88 items make two full parts and one of 88, so the reader is expected
    // to build three QTextList objects.
    const int n = 2 * kRtfListeParcasi + 88;
    QTextDocument d;
    QTextCursor c(&d);
    c.insertText(QStringLiteral("Önce"));
    c.insertBlock();
    QTextListFormat lf;
    lf.setStyle(static_cast<QTextListFormat::Style>(stil));
    c.createList(lf);
    for (int i = 0; i < n; ++i) {
        if (i > 0) c.insertBlock();
        c.insertText(QStringLiteral("madde %1").arg(i + 1));
    }
    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Sonra"));
    const QByteArray bir = RtfYaz(&d);
    // The writer emits "\ls1\ilvl0" once per item, all under one list number, even though the
    // items are split over parts.
    QCOMPARE(bir.count("\\ls1\\ilvl0"), n);

    QTextDocument d2;
    RtfOku(bir, &d2);
    QCOMPARE(d2.toPlainText(), d.toPlainText());
    QSet<QTextList*> parcalar;
    int maddeler = 0;
    for (QTextBlock b = d2.begin(); b.isValid(); b = b.next())
        if (QTextList* l = b.textList()) {
            QCOMPARE(int(l->format().style()), stil);
            parcalar.insert(l);
            ++maddeler;
        }
    QCOMPARE(maddeler, n);
    QCOMPARE(parcalar.size(), 3);
    QCOMPARE(RtfYaz(&d2), bir);

    // A part whose format was changed since is a list of its own.
    QTextList* ikinci = d2.findBlockByNumber(1 + kRtfListeParcasi).textList();
    QVERIFY(ikinci);
    QTextListFormat yeni = ikinci->format();
    yeni.setStyle(stil == QTextListFormat::ListDisc ? QTextListFormat::ListSquare
                                                    : QTextListFormat::ListDisc);
    ikinci->setFormat(yeni);
    // Once its style differs from the other parts, that part is written under a list number of its
    // own, \ls2, which the first output did not have.
    QVERIFY(!bir.contains("\\ls2\\ilvl0"));
    QVERIFY(RtfYaz(&d2).contains("\\ls2\\ilvl0"));
}

void TestRtf::bagSayfaVeSatirSonu() {
    QTextDocument d;
    // \line stays inside the paragraph as U+2028. \page starts a new paragraph marked to begin a
    // page. The HYPERLINK field's result "bağ" becomes anchor text with the field's address as its
    // href.
    RtfOku(
        "{\\rtf1\\ansicpg1254 bir\\line iki\\page \\'fc\\'e7\\par{\\field{\\*\\fldinst HYPERLINK "
        "\"https://ornek.com.tr/\"}{\\fldrslt ba\\'f0}} son}",
        &d);
    QCOMPARE(d.blockCount(), 3);
    QCOMPARE(blok(&d, 0).text(), QStringLiteral("bir\u2028iki"));
    QCOMPARE(blok(&d, 1).text(), QStringLiteral("üç"));
    QVERIFY(blok(&d, 1).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // The page break marks only the paragraph right after \page, not the one after it.
    QVERIFY(!(blok(&d, 2).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore));
    QCOMPARE(blok(&d, 2).text(), QStringLiteral("bağ son"));
    const QTextCharFormat f = karAt(&d, QStringLiteral("ba"));
    QVERIFY(f.isAnchor());
    QCOMPARE(f.anchorHref(), QStringLiteral("https://ornek.com.tr/"));
    // The anchor ends with the field, so the text after it carries no link.
    QVERIFY(!karAt(&d, QStringLiteral("son")).isAnchor());

    QTextDocument d2;
    RtfOku(RtfYaz(&d), &d2);
    QCOMPARE(d2.toPlainText(), d.toPlainText());
    QVERIFY(blok(&d2, 1).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    QCOMPARE(karAt(&d2, QStringLiteral("ba")).anchorHref(),
             QStringLiteral("https://ornek.com.tr/"));
}

void TestRtf::bozukGirdi_data() {
    QTest::addColumn<QByteArray>("rtf");
    // Each row must be read without hanging, and the text given must appear somewhere in the
    // result. An empty string is in any text, so those rows only check that reading ends and
    // survives a round trip.
    QTest::addColumn<QString>("icerir");  // text that must still be read

    QTest::newRow("kapanmayan grup")
        << QByteArray("{\\rtf1 bas{\\b kalin") << QStringLiteral("baskalin");
    QTest::newRow("fazla kapanış") << QByteArray("{\\rtf1 a}}}}b}") << QStringLiteral("a");
    QTest::newRow("yarıda kesik kelime")
        << QByteArray("{\\rtf1 metin\\") << QStringLiteral("metin");
    QTest::newRow("yarıda kesik hex") << QByteArray("{\\rtf1 metin\\'f") << QStringLiteral("metin");
    QTest::newRow("yarıda kesik resim")
        << QByteArray("{\\rtf1 x{\\pict\\pngblip 89504e47") << QStringLiteral("x");
    QTest::newRow("dev sayı")
        << QByteArray(
               "{\\rtf1\\fs99999999999999999999999 a\\li-99999999999999999 b\\u99999999999 c}")
        << QStringLiteral("ab");
    // A \bin count far past the input consumes the rest of it, so only the "a" before it is
    // expected.
    QTest::newRow("dev bin") << QByteArray("{\\rtf1 a\\bin999999999999 xyz}")
                             << QStringLiteral("a");
    // A negative \bin count takes no bytes, so the text after it is still read.
    QTest::newRow("eksi bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
    QTest::newRow("dev uc") << QByteArray("{\\rtf1\\uc2000000000 \\u351 abc}") << QString();
    QTest::newRow("uzun kelime") << "{\\rtf1 a\\" + QByteArray(100000, 'x') + " b}"
                                 << QStringLiteral("ab");
    QTest::newRow("derin iç içe") << "{\\rtf1 " + QByteArray(200000, '{') + "derin" +
                                         QByteArray(200000, '}') + "son}"
                                  << QStringLiteral("derinson");
    QTest::newRow("derin kapanmayan")
        << "{\\rtf1 a" + QByteArray(300000, '{') << QStringLiteral("a");
    // Bytes of every value in a fixed, repeating pattern, braces and backslashes among them.
    QByteArray cop(65536, 0);
    for (int i = 0; i < cop.size(); ++i) cop[i] = static_cast<char>((i * 7919 + 13) % 256);
    QTest::newRow("ikili çöp") << "{\\rtf1 a" + cop + "}" << QStringLiteral("a");
    QTest::newRow("çok hücre") << "{\\rtf1\\trowd" + QByteArray("\\cellx1").repeated(20000) +
                                      "\\intbl x" + QByteArray("\\cell").repeated(20000) + "\\row}"
                               << QStringLiteral("x");
    QTest::newRow("çok satır") << "{\\rtf1\\trowd" + QByteArray("\\cellx1").repeated(64) +
                                      QByteArray("\\intbl\\row").repeated(20000) + "}"
                               << QString();
    QTest::newRow("satırsız hücre")
        << QByteArray("{\\rtf1\\cell\\row\\row\\intbl a\\cell}") << QStringLiteral("a");
    QTest::newRow("tablosuz birleşme")
        << QByteArray(
               "{\\rtf1\\trowd\\clvmrg\\cellx100\\clmrg\\cellx200\\intbl a\\cell b\\cell\\row}")
        << QStringLiteral("a");
    QTest::newRow("dev resim boyutu")
        << QByteArray(
               "{\\rtf1{\\pict\\emfblip\\picw2000000000\\pich2000000000\\picscalex99999 00}}")
        << QString();
    QTest::newRow("font tablosu bozuk")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0{{{\\f1 ;}}}}}\\f0 a}") << QStringLiteral("a");
    QTest::newRow("renk tablosu taşkın")
        << QByteArray("{\\rtf1{\\colortbl\\red99999;}\\cf1 a}") << QStringLiteral("a");
    QTest::newRow("sadece başlık") << QByteArray("{\\rtf") << QString();
    QTest::newRow("dev liste ve hücre sayıları")
        << QByteArray(
               "{\\rtf1\\ls2000000000\\ilvl8 "
               "a\\par\\trowd\\cellx-2000000000\\cellx2000000000\\trleft2000000000"
               "\\trgaph2000000000\\intbl b\\cell c\\cell\\row}")
        << QStringLiteral("a");
    // Long tables and lists: adding to a QTextTable or a QTextList costs time in its size.
    QByteArray uzunTablo = "{\\rtf1 ";
    QByteArray birlesikTablo = "{\\rtf1 ";
    QByteArray tablolar = "{\\rtf1 ";
    QByteArray uzunListe =
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
        "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}";
    // One loop builds both 64 000-row inputs. Every list item repeats its own \listtext number and
    // \ls1, as a writer would emit them.
    for (int i = 0; i < 64000; ++i) {
        uzunTablo += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\n";
        uzunListe += "{\\listtext " + QByteArray::number(i + 1) + ".\\tab}\\pard\\ls1 m\\par\n";
    }
    for (int i = 0; i < 32000; ++i) {
        birlesikTablo +=
            "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl a\\cell\\cell "
            "b\\cell\\row\n";
        // Each one-row table is followed by a plain paragraph, so the reader starts and ends 32
        // 000 separate tables.
        tablolar += "\\trowd\\cellx2000\\pard\\intbl a\\cell\\row\\pard ara\\par\n";
    }
    QTest::newRow("64 000 satırlık tablo") << uzunTablo + "\\pard son}" << QStringLiteral("son");
    QTest::newRow("64 000 maddelik liste") << uzunListe + "}" << QStringLiteral("m");
    QTest::newRow("32 000 birleşik hücreli satır") << birlesikTablo + "}" << QStringLiteral("b");
    QTest::newRow("32 000 tablo") << tablolar + "}" << QStringLiteral("ara");
    // Tables the row count ahead does not see end (groups past the depth the reader
    // follows): each count would look at the rest of the text.
    QTest::newRow("40 000 yanıltan tablo")
        << "{\\rtf1 " + QByteArray(2100, '{') +
               QByteArray(
                   "\\trowd\\cellx100\\intbl a\\cell\\row\\intbl b\\cell\\row{\\pard}x\\par\n")
                   .repeated(40000) +
               "}"
        << QStringLiteral("x");
    // Found by the fuzzer: a list whose paragraphs are merged away inside a table.
    QTest::newRow("tabloda dağılan liste")
        << fixture("bozuk_liste_tablo.rtf") << QStringLiteral("A");
}

// Every row also goes through a write and a second read, and the plain text must come back the
// same.
void TestRtf::bozukGirdi() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, icerir);
    QTextDocument d;
    QElapsedTimer sure;
    sure.start();
    RtfOku(rtf, &d);
    // A guard against a hang, not a speed check: each of these reads in well under a
    // second; a reader whose time grows with the square of the input takes minutes.
    QVERIFY2(sure.elapsed() < 60000, qPrintable(QString::number(sure.elapsed())));
    QVERIFY2(d.toPlainText().contains(icerir), qPrintable(d.toPlainText().left(200)));
    // What was read can always be written and read again.
    QTextDocument d2;
    RtfOku(RtfYaz(&d), &d2);
    QCOMPARE(d2.toPlainText(), d.toPlainText());
}

void TestRtf::rtfOlmayanVeri() {
    QTextDocument d;
    // An empty input counts as RTF, returns true and leaves the document empty.
    QVERIFY(RtfOku(QByteArray(), &d));
    QVERIFY(d.isEmpty());
    // Input that is not RTF returns false, but the document still gets it as plain text, with CRLF
    // turned into one paragraph break. The same document is reused, and each read replaces what
    // the previous one left.
    QVERIFY(!RtfOku(QByteArray("Düz metin\r\nikinci"), &d));
    QCOMPARE(d.toPlainText(), QStringLiteral("Düz metin\nikinci"));
    QVERIFY(!RtfOku(QByteArray("\xfe\xf0\xfd"), &d));  // Windows-1254, not UTF-8
    QCOMPARE(d.toPlainText(), QStringLiteral("şğı"));
    // A UTF-8 byte order mark and a space before "{\rtf" still count as RTF, but a header cut
    // short inside the control word does not.
    QVERIFY(RtfMi("\xEF\xBB\xBF {\\rtf1}"));
    QVERIFY(!RtfMi("{\\rt"));
}

void TestRtf::libreOfficeMektup() {
    const QByteArray rtf = fixture("mektup.rtf");
    QVERIFY(!rtf.isEmpty());
    QTextDocument d;
    RtfOku(rtf, &d);
    QCOMPARE(blok(&d, 0).text(), QStringLiteral("Sayın Müşterimiz,"));
    QCOMPARE(blok(&d, 0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat baslik = karAt(&d, QStringLiteral("Sayın"));
    QCOMPARE(aile(baslik), QStringLiteral("Liberation Serif"));
    QCOMPARE(baslik.fontPointSize(), 14.0);
    QVERIFY(baslik.fontWeight() >= QFont::Bold);

    const QTextBlock ikinci = blok(&d, 1);
    QVERIFY(ikinci.text().startsWith(QStringLiteral("Şirketimizin ürünleri")));
    QVERIFY(ikinci.text().contains(QStringLiteral("Ğğ Üü Şş İı Öö Çç")));
    QCOMPARE(ikinci.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // 567 twips is one centimetre, so both the left margin and the first-line indent are 37.8
    // units.
    QCOMPARE(ikinci.blockFormat().leftMargin(), 567 / 15.0);  // 1 cm
    QCOMPARE(ikinci.blockFormat().textIndent(), 567 / 15.0);
    QCOMPARE(aile(karAt(&d, QStringLiteral("Şirketimizin"))), QStringLiteral("Liberation Sans"));

    // 1134 twips, two centimetres, gives the right margin. \sb240 gives the space before, 16
    // units.
    QCOMPARE(blok(&d, 2).blockFormat().rightMargin(), 1134 / 15.0);
    QCOMPARE(blok(&d, 2).blockFormat().topMargin(), 240 / 15.0);
    QVERIFY(karAt(&d, QStringLiteral("italik")).fontItalic());
    QVERIFY(karAt(&d, QStringLiteral("altı çizili")).fontUnderline());
    QVERIFY(karAt(&d, QStringLiteral("üstü çizili")).fontStrikeOut());
    QCOMPARE(karAt(&d, QStringLiteral("kırmızı")).foreground().color(), QColor(192, 0, 0));
    QCOMPARE(karAt(&d, QStringLiteral("vurgulu")).background().color(), QColor(255, 255, 0));
    QCOMPARE(blok(&d, 3).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // Lists: the bullets and the numbers, without their marker text.
    QTextBlock madde = blok(&d, 4);
    QCOMPARE(madde.text(), QStringLiteral("Birinci madde"));
    QVERIFY(madde.textList());
    QCOMPARE(madde.textList()->format().style(), QTextListFormat::ListDisc);
    QCOMPARE(madde.textList()->count(), 2);
    QTextBlock numara = blok(&d, 6);
    QCOMPARE(numara.text(), QStringLiteral("Bir"));
    QCOMPARE(numara.textList()->format().style(), QTextListFormat::ListDecimal);
    QCOMPARE(numara.textList()->count(), 3);
    QCOMPARE(numara.textList()->itemText(blok(&d, 8)), QStringLiteral("3."));

    // The table directly after the list, 2 × 2, with its borders.
    QTextTable* t = tablolar(&d).value(0);
    QVERIFY(t);
    QCOMPARE(t->rows(), 2);
    QCOMPARE(t->columns(), 2);
    QCOMPARE(hucreMetni(t, 0, 0), QStringLiteral("Ürün"));
    QCOMPARE(hucreMetni(t, 1, 1), QStringLiteral("1.250,00 TL"));
    QCOMPARE(t->cellAt(0, 0).format().toTableCellFormat().leftBorderStyle(),
             QTextFrameFormat::BorderStyle_Solid);
    // The block before the table's first cell is the last numbered item, so no empty paragraph
    // sits between the list and the table.
    QCOMPARE(QTextCursor(t).block().previous().text(), QStringLiteral("Üç"));

    // The picture: the PNG of the shape, not the metafile beside it.
    const QString metin = d.toPlainText();
    // The shape carries a PNG and a metafile for the same picture, and only one picture is
    // expected.
    QCOMPARE(metin.count(QChar::ObjectReplacementCharacter), 1);
    QTextBlock resimBlok = d.lastBlock().previous();
    QVERIFY(resimBlok.text().startsWith(QStringLiteral("Resim: ")));
    QTextImageFormat rf;
    for (auto it = resimBlok.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat())
            rf = it.fragment().charFormat().toImageFormat();
    QCOMPARE(rf.property(RtfResim::Tur).toByteArray(), QByteArray("pngblip"));
    QCOMPARE(rf.width(), 720 / 15.0);  // goal 360 twips at 200 %
    QCOMPARE(d.resource(QTextDocument::ImageResource, QUrl(rf.name())).value<QImage>().size(),
             QSize(24, 12));
    QCOMPARE(d.lastBlock().text(), QStringLiteral("Saygılarımızla."));
}

void TestRtf::libreOfficeSekmeler() {
    QTextDocument d;
    RtfOku(fixture("sekmeler.rtf"), &d);
    QCOMPARE(d.blockCount(), 3);
    QCOMPARE(blok(&d, 0).text(), QStringLiteral("Ürün\tMiktar\tFiyat\tAçıklama"));
    const auto sekmeler = blok(&d, 0).blockFormat().tabPositions();
    QCOMPARE(sekmeler.size(), 3);
    QCOMPARE(sekmeler.at(0).position, 1701 / 15.0);
    QCOMPARE(sekmeler.at(1).type, QTextOption::RightTab);
    QCOMPARE(sekmeler.at(2).type, QTextOption::CenterTab);
    QCOMPARE(blok(&d, 1).text(), QStringLiteral("Kalem\u2028İkinci satır"));
    QCOMPARE(aile(karAt(&d, QStringLiteral("Kalem"))), QStringLiteral("Liberation Mono"));
    QCOMPARE(karAt(&d, QStringLiteral("Kalem")).fontPointSize(), 10.0);
    QVERIFY(blok(&d, 2).blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    QCOMPARE(blok(&d, 2).text(), QStringLiteral("Yeni sayfa çığ"));
}

namespace {

// A document with every kind of content the writer knows.
void ornekBelge(QTextDocument& d) {
    // Arial at 10 points is the default font. The reading test gives its target document the same
    // default, so fonts resolved against it compare equal.
    QFont varsayilan(QStringLiteral("Arial"));
    varsayilan.setPointSize(10);
    d.setDefaultFont(varsayilan);
    QTextCursor c(&d);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignJustify);
    bf.setLeftMargin(48);
    bf.setTextIndent(-24);
    bf.setRightMargin(12);
    bf.setTopMargin(8);
    bf.setBottomMargin(4);
    // 37.3333 units is 560 twips, a stop position that is not a whole number of units.
    bf.setTabPositions({QTextOption::Tab(37.3333, QTextOption::LeftTab),
                        QTextOption::Tab(200, QTextOption::RightTab)});
    c.setBlockFormat(bf);
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("Times New Roman")});
    f.setFontPointSize(13);
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Sayın İlgili,\tçğıöşü ĞÜŞİÖÇ"), f);
    QTextCharFormat f2;
    f2.setFontItalic(true);
    f2.setFontUnderline(true);
    f2.setForeground(QColor(10, 20, 30));
    f2.setBackground(QColor(250, 240, 0));
    c.insertText(QStringLiteral(" italik € Ω 漢 {}\\"), f2);
    QTextCharFormat f3;
    f3.setFontStrikeOut(true);
    f3.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("üst"), f3);

    QTextBlockFormat orta;
    orta.setAlignment(Qt::AlignHCenter);
    // The 150 % proportional line height has no row in the reading tests and is checked only
    // through ozet.
    orta.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    c.insertBlock(orta);
    c.insertText(QStringLiteral("Ortada\u2028ikinci satır"));

    QTextBlockFormat sag;
    sag.setAlignment(Qt::AlignRight);
    sag.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(sag);
    c.insertText(QStringLiteral("Sağda, yeni sayfada"));

    c.insertBlock(QTextBlockFormat());
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDisc);
    c.createList(lf);
    c.insertText(QStringLiteral("madde bir"));
    c.insertBlock();
    c.insertText(QStringLiteral("madde iki"));
    c.insertBlock(QTextBlockFormat());
    QTextListFormat nf;
    nf.setStyle(QTextListFormat::ListDecimal);
    // An indent of 2 is used so that ozet also has to get the list's indent back.
    nf.setIndent(2);
    c.createList(nf);
    c.insertText(QStringLiteral("numara"));

    c.insertBlock(QTextBlockFormat());
    c.insertText(QStringLiteral("Tablo:"));
    QTextTableFormat tf;
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setBorder(0);
    tf.setCellPadding(4);
    tf.setAlignment(Qt::AlignHCenter);
    tf.setLeftMargin(12);
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 150)});
    QTextTable* t = c.insertTable(2, 2, tf);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k) {
            QTextTableCell h = t->cellAt(r, k);
            QTextTableCellFormat hf = h.format().toTableCellFormat();
            hf.setBorder(1);
            hf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            hf.setBorderBrush(QColor(0, 0, 0));
            if (r == 0) hf.setBackground(QColor(220, 220, 220));
            h.setFormat(hf);
            h.firstCursorPosition().insertText(QStringLiteral("h%1%2 ş").arg(r).arg(k));
        }
    // Moves the cursor past the table's end, so the logo paragraph follows the table instead of
    // landing in its last cell.
    c.setPosition(t->lastPosition() + 1);
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(QColor(0, 128, 0));
    // The picture is registered as a resource first, under the name the image format then refers
    // to. It is 30 × 20 pixels, drawn at 60 × 40.
    d.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bellek:logo")), img);
    QTextImageFormat imf;
    imf.setName(QStringLiteral("bellek:logo"));
    imf.setWidth(60);
    imf.setHeight(40);
    c.insertText(QStringLiteral("Logo: "));
    c.insertImage(imf);
    // The final insertBlock leaves an empty last paragraph, which the round trip must keep as
    // well.
    c.insertBlock();
}

// Everything that must come back, as text.
QString ozet(QTextDocument& d) {
    // Writes each block's paragraph format, list and table membership, then one line per fragment.
    // The tables follow with their sizes and each cell's borders and background, so two documents
    // compare as plain strings.
    QString r;
    QTextStream s(&r);
    const QFont vars = d.defaultFont();
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        s << "P[" << int(f.alignment() & Qt::AlignHorizontal_Mask) << ' ' << f.leftMargin() << ' '
          << f.textIndent() << ' ' << f.rightMargin() << ' ' << f.topMargin() << ' '
          << f.bottomMargin() << ' ' << f.lineHeight() << ' ' << int(f.pageBreakPolicy());
        for (const auto& t : f.tabPositions())
            s << " t" << qRound(t.position * 15) << ':' << t.type;
        if (QTextList* l = b.textList())
            s << " L" << l->format().style() << '/' << l->format().indent() << '/'
              << l->itemText(b);
        if (QTextCursor(b).currentTable()) s << " T";
        s << "]\n";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            // Fonts are resolved against the default font, so a property left unset and one set to
            // the default value read the same.
            const QFont font = c.font().resolve(vars);
            s << "  {" << font.family() << ' ' << font.pointSizeF() << ' ' << font.bold()
              << font.italic() << font.underline() << font.strikeOut() << ' '
              << c.verticalAlignment() << ' '
              << (c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name()
                                                              : QString())
              << ' '
              << (c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name()
                                                              : QString());
            if (c.isImageFormat())
                s << " img " << c.toImageFormat().width() << 'x' << c.toImageFormat().height();
            s << "} " << it.fragment().text() << '\n';
        }
    }
    for (QTextTable* t : tablolar(&d)) {
        s << "table " << t->rows() << 'x' << t->columns() << ' ' << t->format().cellPadding() << ' '
          << int(t->format().alignment()) << ' ' << t->format().leftMargin();
        for (const auto& l : t->format().columnWidthConstraints()) s << ' ' << l.rawValue();
        for (int r = 0; r < t->rows(); ++r)
            for (int k = 0; k < t->columns(); ++k) {
                const QTextTableCellFormat h = t->cellAt(r, k).format().toTableCellFormat();
                s << " [" << h.topBorder() << h.leftBorder() << h.bottomBorder() << h.rightBorder()
                  << ' ' << h.topBorderStyle() << ' '
                  << (h.background().style() ? h.background().color().name() : QString()) << ']';
            }
        s << '\n';
    }
    return r;
}

}  // namespace

void TestRtf::gidisDonus() {
    QTextDocument d;
    ornekBelge(d);
    const QByteArray rtf = RtfYaz(&d);
    QTextDocument d2;
    // Without the same default font, fragments with no family or size of their own would resolve
    // differently in the two summaries.
    QFont varsayilan(QStringLiteral("Arial"));
    varsayilan.setPointSize(10);
    d2.setDefaultFont(varsayilan);
    QVERIFY(RtfOku(rtf, &d2));
    QCOMPARE(d2.toPlainText(), d.toPlainText());
    QCOMPARE(ozet(d2), ozet(d));
}

void TestRtf::yazilanCiktiKararli() {
    // Reading and writing again changes nothing: a text opened and saved keeps its bytes.
    QTextDocument d;
    ornekBelge(d);
    // The first output is not compared with the second: one read and write may still change bytes,
    // and after that nothing may change.
    const QByteArray bir = RtfYaz(&d);
    QTextDocument d2;
    RtfOku(bir, &d2);
    const QByteArray iki = RtfYaz(&d2);
    QTextDocument d3;
    RtfOku(iki, &d3);
    QCOMPARE(RtfYaz(&d3), iki);

    QTextDocument lo;
    RtfOku(fixture("mektup.rtf"), &lo);
    const QByteArray a = RtfYaz(&lo);
    QTextDocument lo2;
    RtfOku(a, &lo2);
    QCOMPARE(RtfYaz(&lo2), a);
    // For the LibreOffice letter, a single pass must already be stable, and the summary must stay
    // the same from the first read to the second.
    QCOMPARE(ozet(lo2), ozet(lo));
}

void TestRtf::turkceKodSayfasiYazimi() {
    QTextDocument d;
    // Turkish letters outside Latin-1 make the writer choose Windows-1254 for the whole text.
    d.setPlainText(QStringLiteral("Ğüşıöç"));
    const QByteArray rtf = RtfYaz(&d);
    QVERIFY(rtf.contains("\\ansicpg1254"));
    // Unicode with a Windows-1254 fallback, for readers of either kind.
    QVERIFY(rtf.contains("\\u286\\'d0\\u252\\'fc\\u351\\'fe\\u305\\'fd"));
    // Code page 1254 is named in the font table too, as \fcharset162.
    QVERIFY(rtf.contains("\\fcharset162"));
    // A reader that skips \u and takes the fallback still gets Turkish.
    QByteArray eski = rtf;
    eski.replace("\\uc1", "\\uc1 ");
    QTextDocument d2;
    RtfOku(eski.replace("\\u286", "")
               .replace("\\u252", "")
               .replace("\\u351", "")
               .replace("\\u305", "")
               .replace("\\u246", "")
               .replace("\\u231", ""),
           &d2);
    QCOMPARE(d2.toPlainText(), QStringLiteral("Ğüşıöç"));
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
