// Reading and writing a long formatted document (text runs, lists, a table, a picture);
// reading long tables, long lists and big pictures.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "rtf/rtf.h"

namespace {

// Heap in use: small blocks and the large ones malloc maps by themselves (decoded pictures).
size_t yigin() {
    // In glibc, uordblks counts bytes in use on the main heap and hblkhd the bytes in separately
    // mapped blocks. Their sum covers every live allocation of either kind.
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// About one A4 page of 10-point text per unit: five paragraphs with mixed runs,
// a short list; a table of 40 rows and a picture once in the document.
void belgeOlustur(QTextDocument& d, int sayfa) {
    // The cursor starts at the beginning, and every insertBlock adds a paragraph after it, so the
    // document opens with an empty first block.
    QTextCursor c(&d);
    QTextCharFormat duz, kalin, renkli;
    duz.setFontFamilies({QStringLiteral("Arial")});
    duz.setFontPointSize(10);
    kalin = duz;
    kalin.setFontWeight(QFont::Bold);
    renkli = duz;
    renkli.setForeground(QColor(0, 0, 128));
    // All three formats are 10-point Arial; kalin adds bold, and renkli adds dark blue and italic.
    renkli.setFontItalic(true);
    const QString cumle = QStringLiteral(
        "Teklifimizde yer alan ürünlerin fiyatları KDV hariç olup ödeme şekli peşin, teslim süresi "
        "siparişten itibaren on beş iş günüdür; çığır açan ölçüler ve İstanbul şubemizden "
        "sevkiyat. ");
    QTextBlockFormat iki;
    iki.setAlignment(Qt::AlignJustify);
    iki.setTextIndent(24);
    iki.setBottomMargin(6);
    for (int s = 0; s < sayfa; ++s) {
        // Each of the five paragraphs holds the sentence four times around the bold phrase: plain,
        // bold, blue italic, then twice plain.
        for (int p = 0; p < 5; ++p) {
            c.insertBlock(iki);
            c.insertText(cumle, duz);
            c.insertText(QStringLiteral("önemli koşul "), kalin);
            c.insertText(cumle, renkli);
            c.insertText(cumle + cumle, duz);
        }
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        // The list is created on a fresh block and gets two items. The plain block inserted after
        // them ends the list.
        c.insertBlock(QTextBlockFormat());
        c.createList(lf);
        c.insertText(QStringLiteral("Madde bir: montaj dahildir."), duz);
        c.insertBlock();
        c.insertText(QStringLiteral("Madde iki: nakliye alıcıya aittir."), duz);
        c.insertBlock(QTextBlockFormat());
        // The table and the picture appear once, on page sayfa / 2: page 5 of 10, or page 0 of 1.
        if (s == sayfa / 2) {
            QTextTableFormat tf;
            tf.setBorderCollapse(true);
            tf.setCellPadding(3);
            // Four fixed column widths of 60, 300, 80 and 100, 540 in all.
            tf.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 60),
                                          QTextLength(QTextLength::FixedLength, 300),
                                          QTextLength(QTextLength::FixedLength, 80),
                                          QTextLength(QTextLength::FixedLength, 100)});
            QTextTable* t = c.insertTable(40, 4, tf);
            for (int r = 0; r < 40; ++r)
                for (int k = 0; k < 4; ++k) {
                    QTextTableCell h = t->cellAt(r, k);
                    QTextTableCellFormat hf = h.format().toTableCellFormat();
                    hf.setBorder(1);
                    hf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                    h.setFormat(hf);
                    h.firstCursorPosition().insertText(
                        QStringLiteral("Hücre %1.%2 çelik").arg(r).arg(k), duz);
                }
            // Moves the cursor one past the table's last position, so the picture lands after the
            // table rather than in its last cell.
            c.setPosition(t->lastPosition() + 1);
            // Pixel colours vary with position. The picture is registered as a document resource
            // under that name and shown at half size, 200 × 150.
            QImage resim(400, 300, QImage::Format_RGB32);
            for (int y = 0; y < 300; ++y)
                for (int x = 0; x < 400; ++x)
                    resim.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
            d.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bellek:logo")), resim);
            QTextImageFormat rf;
            rf.setName(QStringLiteral("bellek:logo"));
            rf.setWidth(200);
            rf.setHeight(150);
            c.insertImage(rf);
        }
    }
}

QByteArray ornekRtf(int sayfa) {
    QTextDocument d;
    belgeOlustur(d, sayfa);
    // Once through the reader so that the picture carries its PNG bytes, as stored texts do.
    QTextDocument d2;
    RtfOku(RtfYaz(&d), &d2);
    return RtfYaz(&d2);
}

void BM_RtfOku(benchmark::State& st) {
    // The sample is built once, outside the timing, and each round parses it into a new document.
    const QByteArray rtf = ornekRtf(static_cast<int>(st.range(0)));
    size_t bellek = 0;
    for (auto _ : st) {
        const size_t once = yigin();
        QTextDocument d;
        RtfOku(rtf, &d);
        benchmark::DoNotOptimize(d.characterCount());
        // Taken while d is still alive, so it measures the heap the parsed document holds. The
        // last round's value is the one reported.
        bellek = yigin() - once;
    }
    st.counters["rtf_bayt"] = static_cast<double>(rtf.size());
    st.counters["belge_bellegi_bayt"] = static_cast<double>(bellek);
    // Throughput counts the RTF bytes parsed over all rounds.
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * rtf.size());
}
BENCHMARK(BM_RtfOku)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_RtfYaz(benchmark::State& st) {
    QTextDocument d;
    // The document is read once from the sample; each round only writes it back out.
    RtfOku(ornekRtf(static_cast<int>(st.range(0))), &d);
    qsizetype boyut = 0;
    for (auto _ : st) {
        const QByteArray rtf = RtfYaz(&d);
        boyut = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    st.counters["rtf_bayt"] = static_cast<double>(boyut);
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * boyut);
}
BENCHMARK(BM_RtfYaz)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// A table of two-cell rows, as a text with a long price list would have.
QByteArray tabloRtf(int satir) {
    // \ansicpg1254 sets the code page for the \' escapes. Each row defines two cells ending at
    // 3000 and 6000 twips; row i holds i and i * 7 % 1000 followed by ",00", so row 3 reads 21,00.
    QByteArray r = "{\\rtf1\\ansi\\ansicpg1254 \\pard Fiyat listesi\\par\n";
    for (int i = 0; i < satir; ++i)
        r += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\pard\\intbl \\'dcr\\'fcn " +
             QByteArray::number(i) + "\\cell " + QByteArray::number(i * 7 % 1000) +
             ",00\\cell\\row\n";
    return r + "\\pard Sonu\\par}";
}

// Numbered list paragraphs, each with the marker text older readers show.
QByteArray listeRtf(int madde) {
    // Defines one list, id 1, with decimal numbering (\levelnfc0). Paragraphs reach it as \ls1
    // through the override table.
    QByteArray r =
        "{\\rtf1\\ansi\\ansicpg1254{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'"
        "02\\'00.;}"
        "{\\levelnumbers\\'01;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1"
        "\\listoverridecount0\\ls1}}\n";
    // Each paragraph carries its number in \listtext before the \ls1 reference, with a 720-twip
    // left indent and a -360 hanging first line.
    for (int i = 0; i < madde; ++i)
        r += "{\\listtext " + QByteArray::number(i + 1) +
             ".\\tab}\\pard\\ls1\\ilvl0\\li720\\fi-360 Madde " + QByteArray::number(i + 1) +
             ": montaj dahildir.\\par\n";
    return r + "}";
}

void BM_RtfOkuTablo(benchmark::State& st) {
    const QByteArray rtf = tabloRtf(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        QTextDocument d;
        RtfOku(rtf, &d);
        benchmark::DoNotOptimize(d.characterCount());
    }
    st.counters["rtf_bayt"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_RtfOkuTablo)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_RtfOkuListe(benchmark::State& st) {
    const QByteArray rtf = listeRtf(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        QTextDocument d;
        RtfOku(rtf, &d);
        benchmark::DoNotOptimize(d.characterCount());
    }
    st.counters["rtf_bayt"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_RtfOkuListe)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Eight pictures of 5000 × 5000 pixels (one colour each, so the PNGs are small).
void BM_RtfOkuBuyukResim(benchmark::State& st) {
    // Each picture is a single colour (picture 7 is 210, 60, 90). It is saved as PNG and embedded
    // as hex after \pngblip, with its size in \picw and \pich.
    QByteArray rtf = "{\\rtf1\\ansi ";
    for (int i = 0; i < 8; ++i) {
        QImage r(5000, 5000, QImage::Format_RGB32);
        r.fill(QColor(30 * i, 200 - 20 * i, 90));
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        r.save(&b, "PNG");
        rtf += "{\\pict\\pngblip\\picw5000\\pich5000 " + png.toHex() + "}\\par\n";
    }
    rtf += "}";
    size_t bellek = 0;
    qint64 resimler = 0;
    for (auto _ : st) {
        const size_t once = yigin();
        QTextDocument d;
        RtfOku(rtf, &d);
        // Heap growth while the document is alive, including the decoded pictures.
        bellek = yigin() - once;
        resimler = 0;
        // Adds up the decoded sizes of the pictures stored under rtfresim:1 to rtfresim:8. An
        // RGB32 picture of 5000 × 5000 takes 100,000,000 bytes, and a missing resource adds 0.
        for (int i = 1; i <= 8; ++i)
            resimler +=
                d.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("rtfresim:%1").arg(i)))
                    .value<QImage>()
                    .sizeInBytes();
    }
    st.counters["rtf_bayt"] = static_cast<double>(rtf.size());
    st.counters["belge_bellegi_bayt"] = static_cast<double>(bellek);
    st.counters["resim_bayt"] = static_cast<double>(resimler);
}
// Fixed at two rounds.
BENCHMARK(BM_RtfOkuBuyukResim)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Returns 1 when the command line holds arguments the benchmark library does not recognise.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
