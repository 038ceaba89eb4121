/*
 * Lays out and renders the quote printout. The same layout code feeds painting (preview, printer,
 * PDF), text search and HTML export through the TCizim interface, and an Excel export follows its
 * structure. hazirla walks the whole flow once with a TCizim that draws nothing and records where
 * each page begins as a TSayfaBasi; sayfaCiz later replays only the asked page from its recorded
 * start. Each page draws letterhead, title and quote line, then moves through the stages customer,
 * header text, list, totals, payment, footer text and bank until one reports the page full. Data
 * or locale changes clear hazir, so the next call paginates again.
 */
#include "report/raporteklif.h"

#include <xlsxwriter.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <vector>

#include "core/dm1.h"
#include "grid/gridaktar.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"
#include "report/raporbicim.h"
#include "rtf/rtf.h"

namespace {

// --- units ------------------------------------------------------------------------
// Texts are laid out at a fixed resolution whatever the device, so the preview,
// the printer and the PDF break lines and pages at the same places. At 1152 dpi
// every size of the printout (multiples of a quarter point) is a whole pixel size.
constexpr qreal kDpi = 1152;
// About 45.35 layout pixels per millimetre; boxes are given in mm and multiplied by this before
// drawing.
constexpr qreal kMm = kDpi / 25.4;  // layout pixels per millimetre
constexpr qreal kPx = 25.4 / 96.0;  // a screen pixel of the template, in mm
constexpr qreal kGapX = 2 * kPx;    // inner margins of a text box
constexpr qreal kGapY = 1 * kPx;
constexpr qreal kSatirAraligi = 2 * kPx;  // between the lines of a text
constexpr qreal kCizgi = 1 * kPx;         // rules

// The sheet and the printable area (mm).
constexpr qreal kSolKenar = 15, kUstKenar = 10;
constexpr qreal kGenislik = 185;
constexpr qreal kSayfaAltligi = 8;
// A4 height less the top and bottom margins: 277 mm.
constexpr qreal kAlan = 297 - 10 - 10;               // printable height
// 277 − 8 = 269 mm; every stage keeps its content above this line.
constexpr qreal kGovdeSonu = kAlan - kSayfaAltligi;  // where the page footer begins
constexpr qreal kBankaYuksekligi = 22;
constexpr qreal kToplamYuksekligi = 35;
constexpr qreal kListeBasligi = 19;
constexpr qreal kMetinUstAlt = 20 * kPx;  // inner margins of the header and footer texts
constexpr qreal kMetinSolSag = 2 * kPx;

// Appended to the printing date in the page footer when the settings give no footer text.
const QString kBelgeKodu =
    QStringLiteral(" Belge Kodu: R001 Yürürlük Tarihi: 29.10.2010 Revizyon Nu.: 001");

// Sizes are set in pixels of the 1152-dpi layout, so a point converts as ×16: 9.75 pt → 156 px.
// Kerning and hinting are off so widths depend on the font alone and lines break the same on every
// device. harfAraligiPx is in template screen pixels, 12 layout pixels each: 3 px → 36.
QFont yaziTipi(qreal punto, bool kalin, qreal harfAraligiPx = 0) {
    QFont f(TraporTeklif::YaziTipi());
    f.setPixelSize(qRound(punto * kDpi / 72.0));
    f.setBold(kalin);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    if (harfAraligiPx) f.setLetterSpacing(QFont::AbsoluteSpacing, harfAraligiPx * kPx * kMm);
    return f;
}

// A device of the layout resolution: the rich texts measure their point sizes on it.
QPaintDevice* olcumCihazi() {
    // Made once; its dots per metre give rich texts a 1152-dpi device, so their point sizes map to
    // the same pixels as yaziTipi.
    static QImage cihaz = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kDpi / 0.0254));
        return i;
    }();
    return &cihaz;
}

// --- what a page is made of ---------------------------------------------------------
enum Kenar { KenarSol = 1, KenarUst = 2, KenarSag = 4, KenarAlt = 8, KenarHepsi = 15 };

// One box of a page: geometry in sheet mm, its text, font and inner margins. kenar is a set of
// Kenar bits; an invalid zemin means no fill.
struct TKutu {
    QRectF r;  // mm from the sheet's top left corner
    QString metin;
    bool etiketli = false;  // the text's small tags are rendered
    qreal punto = 9.75;
    bool kalin = false;
    Qt::Alignment hiza = Qt::AlignLeft | Qt::AlignTop;
    qreal solB = kGapX, sagB = kGapX, ustB = kGapY, altB = kGapY;
    int kenar = 0;
    QColor zemin;
    qreal harfAraligiPx = 0;
    bool sar = true;  // false: one line, running over the box's edge rather than wrapping
};

struct TDizilim {
    std::unique_ptr<QTextLayout> tl;
    qreal yukseklik = 0;  // layout pixels
    qreal kayma = 0;      // a value drawn smaller moves down to its neighbours' baseline
};

// Lays out the box text at layout resolution. Each line moves down by its height plus
// kSatirAraligi (24 layout px), and the last gap is taken off again, so yukseklik is the text's
// own height.
TDizilim diz(const TKutu& k) {
    TDizilim d;
    TEtiketliMetin em;
    if (k.etiketli) {
        em = EtiketleriOku(k.metin);
    } else {
        em.metin = k.metin;
        em.metin.remove(QLatin1Char('\r'));
        em.metin.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    }
    // Usable width is the box width less both inner margins, at least one pixel so a tiny box
    // still lays out.
    const qreal genislik = qMax<qreal>(1, (k.r.width() - k.solB - k.sagB) * kMm);
    QFont f = yaziTipi(k.punto, k.kalin, k.harfAraligiPx);
    if (!k.sar) {
        // A value that does not fit its column is made smaller (down to 60 %), so it
        // neither wraps into the next row nor runs into the neighbouring column.
        const QFontMetricsF olcu(f);
        const qreal dogal = olcu.horizontalAdvance(em.metin);
        if (dogal > genislik) {
            // Example: a 156 px font and a 3000 px text in a 2400 px column give 156 × 2400 / 3000
            // = 124 px, above the floor qRound(93.6) = 94, so 124 px is used.
            f.setPixelSize(
                qMax(qRound(f.pixelSize() * 0.6), int(f.pixelSize() * genislik / dogal)));
            // The ascent lost by shrinking; the painter adds it so the smaller text sits on its
            // full-size neighbours' baseline.
            d.kayma = olcu.ascent() - QFontMetricsF(f).ascent();
        }
    }
    d.tl = std::make_unique<QTextLayout>(em.metin, f);
    d.tl->setFormats(em.bicimler);
    // Only the horizontal part of hiza goes to the layout; the painter handles vertical alignment.
    QTextOption o(k.hiza & Qt::AlignHorizontal_Mask);
    o.setWrapMode(k.sar ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    d.tl->setTextOption(o);
    d.tl->beginLayout();
    qreal y = 0;
    for (QTextLine l = d.tl->createLine(); l.isValid(); l = d.tl->createLine()) {
        l.setLineWidth(genislik);
        l.setPosition(QPointF(0, y));
        y += l.height() + kSatirAraligi * kMm;
    }
    d.tl->endLayout();
    d.yukseklik = y > 0 ? y - kSatirAraligi * kMm : 0;
    return d;
}

// The height a growing box needs (mm), at least its own.
qreal kutuYuksekligi(const TKutu& k) {
    // Example: a 5 mm box whose text lays out 300 px tall needs 300 / 45.35 ≈ 6.61 mm plus 0.53 mm
    // margins ≈ 7.14 mm, so it grows; a shorter text keeps the 5 mm.
    return qMax(k.r.height(), diz(k).yukseklik / kMm + k.ustB + k.altB);
}

qreal metinGenisligi(const QString& s, qreal punto, bool kalin) {
    // Width in mm of one unwrapped line, for sizing a box to its text.
    return QFontMetricsF(yaziTipi(punto, kalin)).horizontalAdvance(s) / kMm;
}

// Where the laid-out page goes: nowhere (the first walk), a painter, an HTML page,
// a search.
class TCizim {
  public:
    virtual ~TCizim() = default;
    // False tells the stages to skip building boxes nothing would draw; the measurements that move
    // y are still made.
    virtual bool ciziyor() const { return true; }
    virtual void Kutu(const TKutu&) {}
    virtual void Cizgi(const QPointF&, const QPointF&) {}
    virtual void Resim(const QRectF&, const QImage&, const QByteArray&) {}
    // The part [y0, y1) of a rich text (layout pixels of the document) at r (mm).
    virtual void Belge(const QRectF&, QTextDocument*, qreal, qreal) {}
};

// Used by hazirla for pagination: every stage still computes heights and decides page breaks, but
// nothing is drawn.
class TBosCizim : public TCizim {
  public:
    bool ciziyor() const override { return false; }
};

// The translation brings document y0 to the top of rMm and the clip limits drawing to [y0, y1), so
// each part of a text split over pages is drawn on its own page only.
void belgeParcasiCiz(QPainter& p, const QRectF& rMm, QTextDocument* doc, qreal y0, qreal y1) {
    p.save();
    p.translate(rMm.left() * kMm, rMm.top() * kMm - y0);
    const QRectF kirp(0, y0, rMm.width() * kMm, y1 - y0);
    p.setClipRect(kirp, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The page breaks between lines: a line that only touches an edge of the part
    // belongs to the other page and is not drawn here at all (a clipped line would
    // still be in the file's text).
    ctx.clip = kirp.adjusted(0, 1, 0, -1);
    // Text is drawn black whatever the application palette says.
    ctx.palette.setColor(QPalette::Text, Qt::black);
    doc->documentLayout()->draw(&p, ctx);
    p.restore();
}

class TBoyaCizim : public TCizim {
  public:
    // Scales layout pixels to the device: at 96 dpi the factor is 96 / 1152 = 1/12. The save here
    // and the restore in the destructor give the caller its painter state back unchanged.
    TBoyaCizim(QPainter& p, qreal dpi) : m_p(p) {
        m_p.save();
        m_p.scale(dpi / kDpi, dpi / kDpi);
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The logo and the pictures of the texts go into a PDF without JPEG loss.
        m_p.setRenderHint(QPainter::LosslessImageRendering);
        m_p.setRenderHint(QPainter::TextAntialiasing);
    }
    ~TBoyaCizim() override { m_p.restore(); }

    // Box geometry goes to layout pixels; dy places the laid-out text inside the box's inner
    // height for centred or bottom alignment.
    void Kutu(const TKutu& k) override {
        const QRectF r(k.r.left() * kMm, k.r.top() * kMm, k.r.width() * kMm, k.r.height() * kMm);
        if (k.zemin.isValid()) m_p.fillRect(r, k.zemin);
        if (!k.metin.isEmpty()) {
            const TDizilim d = diz(k);
            const qreal ic = r.height() - (k.ustB + k.altB) * kMm;
            qreal dy = 0;
            if (k.hiza & Qt::AlignVCenter)
                dy = (ic - d.yukseklik) / 2;
            else if (k.hiza & Qt::AlignBottom)
                dy = ic - d.yukseklik;
            // Text more than half a millimetre taller than its box is clipped to the box and
            // pinned to its top, so centred or bottom-aligned overflow does not rise above the
            // box.
            const bool tasiyor = d.yukseklik > ic + 0.5 * kMm;
            if (tasiyor) {
                m_p.save();
                m_p.setClipRect(r, Qt::IntersectClip);
                dy = qMax<qreal>(dy, 0);
            }
            m_p.setPen(Qt::black);
            d.tl->draw(&m_p,
                       QPointF(r.left() + k.solB * kMm, r.top() + k.ustB * kMm + dy + d.kayma));
            if (tasiyor) m_p.restore();
        }
        if (k.kenar) {
            const QPointF a = r.topLeft(), b = r.topRight(), c = r.bottomRight(),
                          e = r.bottomLeft();
            // Square caps make the ruled edges meet at the corners without gaps.
            m_p.setPen(QPen(Qt::black, kCizgi * kMm, Qt::SolidLine, Qt::SquareCap));
            if (k.kenar & KenarUst) m_p.drawLine(a, b);
            if (k.kenar & KenarSag) m_p.drawLine(b, c);
            if (k.kenar & KenarAlt) m_p.drawLine(e, c);
            if (k.kenar & KenarSol) m_p.drawLine(a, e);
        }
    }
    void Cizgi(const QPointF& a, const QPointF& b) override {
        // Flat caps keep a rule exactly as long as given.
        m_p.setPen(QPen(Qt::black, kCizgi * kMm, Qt::SolidLine, Qt::FlatCap));
        m_p.drawLine(a * kMm, b * kMm);
    }
    void Resim(const QRectF& r, const QImage& resim, const QByteArray&) override {
        m_p.drawImage(QRectF(r.topLeft() * kMm, r.size() * kMm), resim);
    }
    void Belge(const QRectF& r, QTextDocument* doc, qreal y0, qreal y1) override {
        belgeParcasiCiz(m_p, r, doc, y0, y1);
    }

  private:
    QPainter& m_p;
};

// Finds the boxes whose text holds a word.
class TBulCizim : public TCizim {
  public:
    explicit TBulCizim(const QString& aranan) : m_aranan(aranan) {}
    QList<QRectF> bulunanlar;
    // Matches the visible text (tags removed) without regard to case, and reports the whole box
    // rather than the word's position.
    void Kutu(const TKutu& k) override {
        const QString metin = k.etiketli ? EtiketleriOku(k.metin).metin : k.metin;
        if (metin.contains(m_aranan, Qt::CaseInsensitive)) bulunanlar << k.r;
    }
    // Every matching paragraph inside [y0, y1) is reported as its block rectangle, moved into
    // sheet mm and cut to the part's rectangle.
    void Belge(const QRectF& r, QTextDocument* doc, qreal y0, qreal y1) override {
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            if (!b.text().contains(m_aranan, Qt::CaseInsensitive)) continue;
            const QRectF br = doc->documentLayout()->blockBoundingRect(b);
            if (br.bottom() <= y0 || br.top() >= y1) continue;
            bulunanlar << QRectF(r.left() + br.left() / kMm, r.top() + (br.top() - y0) / kMm,
                                 br.width() / kMm, br.height() / kMm)
                              .intersected(r);
        }
    }

  private:
    QString m_aranan;
};

QString mmMetni(qreal x) {
    // QString::number ignores the locale, so the CSS always gets a dot as decimal mark.
    return QString::number(x, 'f', 2) + QStringLiteral("mm");
}

class THtmlCizim : public TCizim {
  public:
    QString html;
    // Each box becomes an absolutely placed flex div; CSS padding runs top, right, bottom, left,
    // hence ustB, sagB, altB, solB. Horizontal alignment sets text-align for wrapped lines and
    // justify-content for the flex child; vertical alignment sets align-items.
    void Kutu(const TKutu& k) override {
        QString s = QStringLiteral(
                        "<div class=\"k\" style=\"left:%1;top:%2;width:%3;height:%4;"
                        "font-size:%5pt;padding:%6 %7 %8 %9;")
                        .arg(mmMetni(k.r.left()), mmMetni(k.r.top()), mmMetni(k.r.width()),
                             mmMetni(k.r.height()), QString::number(k.punto), mmMetni(k.ustB),
                             mmMetni(k.sagB), mmMetni(k.altB), mmMetni(k.solB));
        if (k.kalin) s += QStringLiteral("font-weight:bold;");
        if (k.harfAraligiPx) s += QStringLiteral("letter-spacing:%1px;").arg(k.harfAraligiPx);
        if (k.zemin.isValid()) s += QStringLiteral("background:%1;").arg(k.zemin.name());
        // kenarAd follows the Kenar bit order: bit 0 left, 1 top, 2 right, 3 bottom.
        const char* kenarAd[] = {"left", "top", "right", "bottom"};
        for (int i = 0; i < 4; ++i)
            if (k.kenar & (1 << i))
                s += QStringLiteral("border-%1:1px solid #000;").arg(QLatin1String(kenarAd[i]));
        if (k.hiza & Qt::AlignRight)
            s += QStringLiteral("text-align:right;justify-content:flex-end;");
        else if (k.hiza & Qt::AlignHCenter)
            s += QStringLiteral("text-align:center;justify-content:center;");
        if (k.hiza & Qt::AlignVCenter)
            s += QStringLiteral("align-items:center;");
        else if (k.hiza & Qt::AlignBottom)
            s += QStringLiteral("align-items:flex-end;");
        const QString govde = k.etiketli ? EtiketliMetinHtml(k.metin) : DuzMetinHtml(k.metin);
        html += s + QStringLiteral("\"><span>") + govde + QStringLiteral("</span></div>\n");
    }
    void Cizgi(const QPointF& a, const QPointF& b) override {
        // A rule becomes a black div at least one template pixel in each direction, so a
        // horizontal rule is kCizgi tall.
        html +=
            QStringLiteral("<div class=\"c\" style=\"left:%1;top:%2;width:%3;height:%4\"></div>\n")
                .arg(mmMetni(qMin(a.x(), b.x())), mmMetni(qMin(a.y(), b.y())),
                     mmMetni(qMax(kCizgi, qAbs(b.x() - a.x()))),
                     mmMetni(qMax(kCizgi, qAbs(b.y() - a.y()))));
    }
    // The stored bytes are embedded with a MIME type taken from QImageReader's content sniffing;
    // an unrecognised format is labelled PNG.
    void Resim(const QRectF& r, const QImage&, const QByteArray& veri) override {
        QBuffer b(const_cast<QByteArray*>(&veri));
        b.open(QIODevice::ReadOnly);
        const QByteArray tur = QImageReader::imageFormat(&b);
        resimYaz(r, QStringLiteral("image/") + QString::fromLatin1(tur.isEmpty() ? "png" : tur),
                 veri);
    }
    void Belge(const QRectF& r, QTextDocument* doc, qreal y0, qreal y1) override {
        // Rich texts go as pictures: their tables, pictures and page split stay as printed.
        constexpr qreal dpi = 150;
        // Width from mm at 150 dpi, height from layout pixels: a part 9072 px tall is 9072 / 1152
        // = 7.875 in, so qCeil(1181.25) = 1182 image pixels.
        QImage img(qCeil(r.width() / 25.4 * dpi), qCeil((y1 - y0) / kDpi * dpi),
                   QImage::Format_RGB32);
        // Nothing is written when the image could not be made.
        if (img.isNull()) return;
        img.fill(Qt::white);
        img.setDotsPerMeterX(qRound(dpi / 0.0254));
        img.setDotsPerMeterY(qRound(dpi / 0.0254));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Scaled so the 1152-dpi layout lands on 150-dpi pixels; the part is drawn at the image's
        // origin.
        p.scale(dpi / kDpi, dpi / kDpi);
        belgeParcasiCiz(p, QRectF(QPointF(0, 0), r.size()), doc, y0, y1);
        p.end();
        QByteArray veri;
        QBuffer b(&veri);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        resimYaz(QRectF(r.left(), r.top(), r.width(), (y1 - y0) / kMm), QStringLiteral("image/png"),
                 veri);
    }

  private:
    // Images go inline as base64 data URIs, so the HTML file needs no files beside it.
    void resimYaz(const QRectF& r, const QString& tur, const QByteArray& veri) {
        html += QStringLiteral(
                    "<img class=\"r\" style=\"left:%1;top:%2;width:%3;height:%4\" "
                    "src=\"data:%5;base64,")
                    .arg(mmMetni(r.left()), mmMetni(r.top()), mmMetni(r.width()),
                         mmMetni(r.height()), tur) +
                QString::fromLatin1(veri.toBase64()) + QStringLiteral("\" alt=\"\">\n");
    }
};

// --- the flow of the report ---------------------------------------------------------
enum class Asama { Musteri, UstBilgi, Liste, Toplam, Odeme, AltBilgi, Banka, Son };

// Where a page begins in the flow.
struct TSayfaBasi {
    // With satir and metinY, enough to resume the flow mid-page: the heading drawn on every page
    // needs no state.
    Asama asama = Asama::Musteri;
    int satir = 0;     // the next line
    qreal metinY = 0;  // how much of the current rich text is printed (layout pixels)
};

// How far the page being laid out is filled.
struct TSayfaDurumu {
    // mm below the printable area's top.
    qreal y = 0;
    qreal govdeBasi = 0;  // below the headings, where the body starts
    bool listeBasligiBasildi = false;
    // True while nothing of the body is on the page; the 1e-6 absorbs rounding of summed heights.
    // Stages use it to force content onto an empty page rather than defer it forever.
    bool basinda() const { return y <= govdeBasi + 1e-6; }
};

// The lowest point at most enFazla where no line of the document is cut; bas when
// no line ends between bas and enFazla.
qreal kirilmaNoktasi(QTextDocument* doc, qreal bas, qreal enFazla) {
    // Collects the top and bottom of every line of the blocks that reach into the range, in
    // document coordinates, then keeps the largest edge in (bas, enFazla] that no line crosses by
    // more than half a pixel.
    QList<QPair<qreal, qreal>> satirlar;
    QAbstractTextDocumentLayout* dl = doc->documentLayout();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* tl = b.layout();
        if (!tl) continue;
        const QRectF br = dl->blockBoundingRect(b);
        if (br.bottom() <= bas || br.top() >= enFazla + 1) {
            // Wholly on one side: its lines cannot straddle the range.
            if (br.top() >= enFazla + 1) continue;
            if (br.bottom() <= bas) continue;
        }
        // Block rectangles are in document coordinates and line positions are relative to the
        // layout's own rectangle; ust0 converts one to the other.
        const qreal ust0 = br.top() - tl->boundingRect().top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            satirlar << qMakePair(ust0 + l.y(), ust0 + l.y() + l.height());
        }
    }
    qreal en = bas;
    for (const auto& [ust, alt] : satirlar) {
        // Example: lines [0, 100) and [100, 200), bas 0, enFazla 150: 100 is a clean edge, 200 is
        // past the limit, so the break is at 100.
        for (qreal aday : {ust, alt}) {
            if (aday <= en || aday > enFazla) continue;
            bool kesiyor = false;
            for (const auto& [u2, a2] : satirlar)
                if (u2 < aday - 0.5 && a2 > aday + 0.5) {
                    kesiyor = true;
                    break;
                }
            if (!kesiyor) en = aday;
        }
    }
    return en;
}

}  // namespace

// Two sets of positions in mm: the b* set for the heading band, and the value set, which splits
// the quantity heading (97 + 24) into quantity (96 + 14) and unit (110 + 11). Each set spans 0 to
// 185 mm, kGenislik. Without product codes the description takes the code column's place and
// width; without line discounts its 10 mm go to the description and the middle columns shift
// right. Example, neither: description at 8 mm, 99 mm wide; quantity heading at 107 mm.
TRaporSutunlari RaporSutunlari(bool urunKodu, bool satirIndirimi) {
    TRaporSutunlari s;
    s.bNu = {0, 8};
    s.bKod = {8, 22, urunKodu};
    s.bAciklama = {30, 67};
    s.bMiktar = {97, 24};
    s.bBirimFiyat = {121, 26};
    s.bIndirim = {147, 10, satirIndirimi};
    s.bToplam = {157, 28};
    s.nu = {0, 8};
    s.kod = {8, 22, urunKodu};
    s.aciklama = {30, 66};
    s.miktar = {96, 14};
    s.birim = {110, 11};
    s.fiyat = {121, 26};
    s.indirim = {147, 10, satirIndirimi};
    s.tutar = {157, 28};
    if (!urunKodu) {
        s.bAciklama.x = s.aciklama.x = s.bKod.x;
        s.bAciklama.genislik += s.bKod.genislik;
        s.aciklama.genislik = s.bAciklama.genislik;
    }
    if (!satirIndirimi) {
        const qreal g = s.bIndirim.genislik;
        for (TRaporSutunu* c : {&s.bMiktar, &s.bBirimFiyat, &s.miktar, &s.birim, &s.fiyat})
            c->x += g;
        s.bAciklama.genislik += g;
        s.aciklama.genislik = s.bAciklama.genislik;
    }
    return s;
}

// The hidden state: loaded data and settings, and what hazirla derives from them (rich texts,
// logo, columns, page starts), valid while hazir is true.
struct TraporTeklif::Ozel {
    QSqlDatabase db;
    // True: Yukle uses dm1's connection; the constructor taking a connection sets it false.
    bool varsayilanBaglanti = true;
    TRaporVerisi veri;
    QLocale yerel;
    QDateTime basimAni;
    // Set by setBasimAni with a valid time; otherwise hazirla stamps the current time at each
    // preparation.
    bool basimAniVerildi = false;
    QString raporAdi = QStringLiteral("Teklif");
    QString pdfDosyaAdi;
    bool yazdirildi = false;
    // Set by Yukle when the quote key has no record; cleared at the start of each Yukle.
    bool bulunamadi = false;
    bool delikIsareti = true;  // false while printing draws it on the paper itself

    // Made by Hazirla.
    bool hazir = false;
    // Null when the quote's flag is off or the text is empty; the stages then skip the text.
    std::unique_ptr<QTextDocument> ust, alt;
    QImage logo;
    QSizeF logoMm;
    TRaporSutunlari sutunlar;
    // One entry per page, entry 0 being the default start at the customer stage.
    std::vector<TSayfaBasi> sayfalar;

    const TTeklif& t() const { return veri.belge.teklif; }
    // A flag column counts as set only when it holds exactly 1.
    bool bayrak(QLatin1String sutun) const { return t().tamsayi(sutun) == 1; }
    QString metin(QLatin1String sutun) const { return t().metin(sutun); }
    QString tutar(double x) const { return RaporBicim::Tutar(x, veri.dovizSembol, yerel); }

    void hazirla();
    std::unique_ptr<QTextDocument> zenginMetin(QLatin1String sutun);
    TSayfaBasi sayfa(const TSayfaBasi& bas, int no, int toplam, TCizim& c);
    // The stages of the body: each prints what fits and moves s on; false when the
    // page is full and s is where the next one begins.
    void musteriAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c);
    bool ustBilgiAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c);
    bool listeAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c);
    bool toplamAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c);
    bool odemeAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c);
    bool altBilgiAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c);
    bool bankaAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c);
    qreal sayfaBasligi(qreal y, TCizim& c);
    qreal baslik(qreal y, TCizim& c);
    qreal teklifSatiri(qreal y, TCizim& c);
    qreal musteri(qreal y, TCizim& c);
    void listeBasligi(qreal y, TCizim& c);
    qreal satirYuksekligi(int i);
    void satir(int i, qreal y, qreal h, TCizim& c);
    void toplamlar(qreal y, TCizim& c);
    TKutu odemeKutusu(qreal y) const;
    void banka(qreal y, TCizim& c);
    void sayfaAltligi(int no, int toplam, TCizim& c);
    bool metinParcasi(QTextDocument* doc, qreal& metinY, qreal& y, bool sayfaBasinda, TCizim& c);
    void sayfaCiz(int no, TCizim& c);
};

namespace {
// Boxes are given in the printable area's coordinates and moved onto the sheet here.
TKutu kutu(qreal x, qreal y, qreal w, qreal h, const QString& metin, qreal punto = 9.75,
           bool kalin = false, Qt::Alignment hiza = Qt::AlignLeft | Qt::AlignTop) {
    TKutu k;
    k.r = QRectF(kSolKenar + x, kUstKenar + y, w, h);
    k.metin = metin;
    k.punto = punto;
    k.kalin = kalin;
    k.hiza = hiza;
    return k;
}
QPointF nokta(qreal x, qreal y) {
    return {kSolKenar + x, kUstKenar + y};
}
}  // namespace

// The document measures on the 1152-dpi device, uses the report font at 9.75 pt as default, has no
// margin, and is as wide as the body less both side insets, so its lines break where they will
// print. RtfOku fills it from the stored RTF bytes.
std::unique_ptr<QTextDocument> TraporTeklif::Ozel::zenginMetin(QLatin1String sutun) {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(olcumCihazi());
    QFont f(YaziTipi());
    f.setPointSizeF(9.75);
    doc->setDefaultFont(f);
    doc->setDocumentMargin(0);
    RtfOku(t().deger(sutun).toByteArray(), doc.get());
    doc->setTextWidth((kGenislik - 2 * kMetinSolSag) * kMm);
    return doc;
}

// Rebuilds everything derived from the data, then paginates. Header and footer texts are made only
// when a quote exists and its flag asks for them.
void TraporTeklif::Ozel::hazirla() {
    ust.reset();
    alt.reset();
    if (veri.teklifVar && bayrak(Teklifler::RAPOR_TEKLIF_UST)) {
        ust = zenginMetin(Teklifler::TEKLIF_USTBILGI);
        if (ust->isEmpty()) ust.reset();
    }
    if (veri.teklifVar && bayrak(Teklifler::RAPOR_TEKLIF_ALT)) {
        alt = zenginMetin(Teklifler::TEKLIF_ALTBILGI);
        if (alt->isEmpty()) alt.reset();
    }
    logo = QImage::fromData(veri.firmaLogo);
    logoMm = {};
    // Drawing onto a white RGB32 copy flattens transparency; the copy keeps the resolution so the
    // printed size stays the same.
    if (!logo.isNull() && logo.hasAlphaChannel()) {
        // The logo is printed opaque: on white, as the sheet is.
        QImage zemin(logo.size(), QImage::Format_RGB32);
        zemin.setDotsPerMeterX(logo.dotsPerMeterX());
        zemin.setDotsPerMeterY(logo.dotsPerMeterY());
        zemin.fill(Qt::white);
        QPainter p(&zemin);
        p.drawImage(0, 0, logo);
        p.end();
        logo = zemin;
    }
    // Printed size comes from the image's resolution (96 dpi if it has none), fitted into 40 × 20
    // mm keeping the aspect: a 600 × 150 px logo at 96 dpi is 158.75 × 39.69 mm and prints at 40 ×
    // 10 mm.
    if (!logo.isNull()) {
        const qreal dpmx = logo.dotsPerMeterX() > 0 ? logo.dotsPerMeterX() : 96 / 0.0254;
        const qreal dpmy = logo.dotsPerMeterY() > 0 ? logo.dotsPerMeterY() : 96 / 0.0254;
        QSizeF s(logo.width() / dpmx * 1000, logo.height() / dpmy * 1000);
        if (s.width() > 40 || s.height() > 20) s.scale(40, 20, Qt::KeepAspectRatio);
        logoMm = s;
    }
    // Rule 3 and 4: the quote chooses the product code and line discount columns.
    sutunlar = RaporSutunlari(t().tamsayi(Teklifler::RAPOR_URUN_KOD) != 0,
                              t().tamsayi(Teklifler::RAPOR_URUN_INDIRIM) != 0);
    if (!basimAniVerildi) basimAni = QDateTime::currentDateTime();

    // Each walk with the empty painter returns where the next page starts, until one reaches Son;
    // a one-page quote leaves a single entry.
    sayfalar.clear();
    sayfalar.push_back(TSayfaBasi{});
    TBosCizim bos;
    // A page that makes no progress cannot happen (every rule forces content onto an
    // empty page); the bound only keeps a mistake from filling the disk.
    for (int no = 0; no < 1000000; ++no) {
        // no and toplam matter only to the footer, which the empty painter skips.
        const TSayfaBasi s = sayfa(sayfalar.back(), no, 0, bos);
        if (s.asama == Asama::Son) break;
        sayfalar.push_back(s);
    }
    hazir = true;
}

qreal TraporTeklif::Ozel::sayfaBasligi(qreal y, TCizim& c) {
    // Height is the taller of 23 mm, the logo and the right-aligned company block. The block is
    // measured even when not drawing, because its wrapped height moves the body down.
    qreal h = 23;
    if (!logo.isNull()) {
        if (c.ciziyor()) c.Resim(QRectF(nokta(0, y), logoMm), logo, veri.firmaLogo);
        h = qMax(h, logoMm.height());
    }
    const QString blok = veri.firmaAd + QLatin1Char('\n') + veri.firmaAdres +
                         QStringLiteral("\nTelefon: ") + veri.firmaTelefon +
                         QStringLiteral(" Faks: ") + veri.firmaFaks + QLatin1Char('\n') +
                         veri.firmaWeb + QStringLiteral("\nV. Dairesi: ") + veri.firmaVergiDaire +
                         QStringLiteral(" V. Numarası: ") + veri.firmaVergiNo;
    TKutu k = kutu(kGenislik - 123, y, 123, 0, blok, 8.25, false, Qt::AlignRight | Qt::AlignTop);
    k.r.setHeight(kutuYuksekligi(k));
    if (c.ciziyor()) c.Kutu(k);
    return qMax(h, k.r.height());
}

qreal TraporTeklif::Ozel::baslik(qreal y, TCizim& c) {
    // Always 9 mm, drawn or not: the title box starts 2 mm down, is 5 mm tall and ruled above and
    // below.
    if (c.ciziyor()) {
        TKutu k =
            kutu(0, y + 2, kGenislik, 5, QStringLiteral("TEKLİF"), 9.75, true, Qt::AlignCenter);
        k.harfAraligiPx = 3;
        k.kenar = KenarUst | KenarAlt;
        c.Kutu(k);
    }
    return 9;
}

// Only the customer name may grow, so the height is 10.15 mm or 5.15 mm plus the name box if
// taller. The number box is as wide as its text, margins and 0.2 mm, at most 54 mm.
qreal TraporTeklif::Ozel::teklifSatiri(qreal y, TCizim& c) {
    const qreal y2 = y + 5.15;
    TKutu musteriAd = kutu(15, y2, 121, 5, metin(Teklifler::MUSTERI_AD), 9.75, true);
    musteriAd.r.setHeight(kutuYuksekligi(musteriAd));
    if (c.ciziyor()) {
        c.Kutu(kutu(0, y, 15, 5, QStringLiteral("Konu:")));
        c.Kutu(kutu(15, y, 115, 5, metin(Teklifler::TEKLIF_KONU)));
        const QString nu = QStringLiteral("Nu.: ") + metin(Teklifler::TEKLIF_NU);
        const qreal w = qMin<qreal>(54, metinGenisligi(nu, 9.75, false) + 2 * kGapX + 0.2);
        c.Kutu(kutu(kGenislik - w, y, w, 5, nu, 9.75, false, Qt::AlignRight | Qt::AlignTop));
        c.Kutu(kutu(0, y2, 15, 5, QStringLiteral("Müşteri:")));
        c.Kutu(musteriAd);
        c.Kutu(kutu(kGenislik - 45, y2, 45, 5,
                    QStringLiteral("Teklif Tarihi: ") + RaporBicim::Tarih(t().tarih()), 9.75, false,
                    Qt::AlignRight | Qt::AlignTop));
    }
    return qMax<qreal>(10.15, 5.15 + musteriAd.r.height());
}

qreal TraporTeklif::Ozel::musteri(qreal y, TCizim& c) {
    QString adres = metin(Teklifler::MUSTERI_ADRES) + QStringLiteral("\nTelefon: ") +
                    metin(Teklifler::MUSTERI_TELEFON1);
    if (!metin(Teklifler::MUSTERI_FAKS).isEmpty())
        adres += QStringLiteral(" Faks: ") + metin(Teklifler::MUSTERI_FAKS);
    TKutu adresK = kutu(15, y, 95, 12, adres);
    adresK.r.setHeight(kutuYuksekligi(adresK));
    // What stands under the address moves down with it.
    const qreal buyume = adresK.r.height() - 12;
    // Example: if the address box grows from 12 to 14 mm, buyume is 2 and the contact line moves
    // from y + 12.15 to y + 14.15 mm.
    const qreal ilgiliY = y + 12.15 + buyume;
    if (c.ciziyor()) {
        c.Kutu(kutu(0, y, 15, 5, QStringLiteral("Adres:")));
        c.Kutu(adresK);
        c.Kutu(kutu(kGenislik - 45, y, 45, 5,
                    QStringLiteral("Geçerlilik Tarihi: ") + RaporBicim::Tarih(t().miat()), 9.75,
                    false, Qt::AlignRight | Qt::AlignTop));
        c.Kutu(kutu(kGenislik - 69, y + 5.26, 69, 5,
                    QStringLiteral("Hazırlayan: ") + metin(Teklifler::TEKLIF_HAZIRLAYAN), 9.75,
                    false, Qt::AlignRight | Qt::AlignTop));
        TKutu imza = kutu(kGenislik - 59, y + 10.41, 59, 12,
                          QStringLiteral("imza - Elektronik ortamda gönderilen belgelerde imza "
                                         "yer almamaktadır."),
                          5.25, false, Qt::AlignRight | Qt::AlignTop);
        imza.kenar = KenarUst;
        c.Kutu(imza);
        const QString ilgili = metin(Teklifler::MUSTERI_ILGILI);
        if (!ilgili.isEmpty()) {
            TKutu k = kutu(0, ilgiliY, 110, 5,
                           QStringLiteral("İlgili Kişi: <b>") + ilgili + QStringLiteral("</b>"));
            k.etiketli = true;
            c.Kutu(k);
        }
    }
    // At least 22.4 mm, or down to the address box's bottom (moved to area coordinates by taking
    // off kUstKenar) or the 5 mm slot under the address, whichever is lower.
    return qMax<qreal>(22.4, qMax(adresK.r.bottom() - kUstKenar - y, ilgiliY + 5 - y));
}

void TraporTeklif::Ozel::listeBasligi(qreal y, TCizim& c) {
    if (!c.ciziyor()) return;
    // Caption 5 mm below y, silver band from 12 to 19 mm: the 19 mm of kListeBasligi that the list
    // stage adds.
    c.Kutu(kutu((kGenislik - 75) / 2, y + 5, 75, 5, QStringLiteral("Ürün ve Hizmetler Listesi"),
                9.75, true, Qt::AlignCenter));
    // The heading row: one silver band, ruled above and below.
    TKutu zemin = kutu(0, y + 12, kGenislik, 7, QString());
    zemin.zemin = QColor(0xC0, 0xC0, 0xC0);
    zemin.kenar = KenarUst | KenarAlt;
    c.Kutu(zemin);
    const TRaporSutunlari& s = sutunlar;
    auto baslik = [&](const TRaporSutunu& sut, const QString& ad, Qt::Alignment h) {
        if (sut.gorunur)
            c.Kutu(kutu(sut.x, y + 12, sut.genislik, 7, ad, 9.75, true, h | Qt::AlignVCenter));
    };
    baslik(s.bNu, QStringLiteral("Nu."), Qt::AlignLeft);
    baslik(s.bKod, QStringLiteral("Ürün Kodu"), Qt::AlignLeft);
    baslik(s.bAciklama, QStringLiteral("Açıklama"), Qt::AlignLeft);
    baslik(s.bMiktar, QStringLiteral("Miktar"), Qt::AlignHCenter);
    baslik(s.bBirimFiyat, QStringLiteral("Birim Fiyatı"), Qt::AlignRight);
    baslik(s.bIndirim, QStringLiteral("İnd."), Qt::AlignRight);
    baslik(s.bToplam, QStringLiteral("Toplam"), Qt::AlignRight);
}

qreal TraporTeklif::Ozel::satirYuksekligi(int i) {
    // A line is its wrapped description plus 1 mm above and below, at least 7 mm; the other values
    // shrink to fit instead of wrapping.
    const TTeklifSatiri& s = veri.belge.satirlar[i];
    const TKutu k = kutu(sutunlar.aciklama.x, 1, sutunlar.aciklama.genislik, 5, s.urunAciklama);
    return qMax<qreal>(7, kutuYuksekligi(k) + 2);
}

void TraporTeklif::Ozel::satir(int i, qreal y, qreal h, TCizim& c) {
    if (!c.ciziyor()) return;
    const TTeklifSatiri& s = veri.belge.satirlar[i];
    const TRaporSutunlari& u = sutunlar;
    // Values start 1 mm below the line's top; the description box gets h − 2 mm so its wrapped
    // text fits, and a rule closes every line.
    const qreal yd = y + 1;
    auto deger = [&](const TRaporSutunu& sut, const QString& m, Qt::Alignment hz, qreal yuk = 5,
                     bool etiketli = false) {
        if (!sut.gorunur) return;
        TKutu k = kutu(sut.x, yd, sut.genislik, yuk, m, 9.75, false, hz | Qt::AlignTop);
        k.etiketli = etiketli;
        // Compares addresses, so only the description column wraps.
        k.sar = &sut == &u.aciklama;
        c.Kutu(k);
    };
    deger(u.nu, QString::number(s.siraNu), Qt::AlignLeft);
    deger(u.kod, s.urunKod, Qt::AlignLeft);
    deger(u.aciklama, s.urunAciklama, Qt::AlignLeft, h - 2);
    deger(u.miktar, RaporBicim::Miktar(s.teklifMiktar, yerel), Qt::AlignRight);
    deger(u.birim, s.urunSatisBirim, Qt::AlignLeft);
    deger(u.fiyat, tutar(s.teklifFiyat), Qt::AlignRight, 5, true);
    deger(u.indirim, QStringLiteral("%") + RaporBicim::Oran(s.teklifIndirimOran, yerel),
          Qt::AlignRight);
    deger(u.tutar, tutar(s.teklifTutar), Qt::AlignRight, 5, true);
    c.Cizgi(nokta(0, y + h), nokta(kGenislik, y + h));
}

// The list-bottom text (110 × 34 mm, framed) sits on the left and the five totals on the right, 7
// mm apart, each ruled 6 mm below its top; only Genel Toplam is bold.
void TraporTeklif::Ozel::toplamlar(qreal y, TCizim& c) {
    if (!c.ciziyor()) return;
    if (!veri.raporListeAlt.isEmpty()) {
        TKutu k = kutu(0, y + 1, 110, 34, veri.raporListeAlt, 8.25);
        k.etiketli = true;
        k.kenar = KenarHepsi;
        k.solB = k.sagB = 3 * kPx;
        k.ustB = k.altB = 6 * kPx;
        c.Kutu(k);
    }
    const TTeklif& tk = t();
    const QString satirlar[5][2] = {
        {QStringLiteral("Toplam:"), tutar(tk.tutar())},
        {QStringLiteral("İndirim: (%") + RaporBicim::Oran(tk.indirimOrani(), yerel) +
             QLatin1Char(')'),
         tutar(tk.indirimTutari())},
        {QStringLiteral("Ara Toplam:"), tutar(tk.tutar() - tk.indirimTutari())},
        {QStringLiteral("Toplam KDV:"), tutar(tk.kdvToplami())},
        {QStringLiteral("Genel Toplam:"), tutar(tk.genelToplam())},
    };
    for (int i = 0; i < 5; ++i) {
        // Rows at y + 1, 8, 15, 22, 29; the last rule lands at y + 35, the stage's
        // kToplamYuksekligi.
        const qreal ys = y + 1 + 7 * i;
        const bool kalin = i == 4;
        c.Kutu(kutu(115, ys, 33, 5, satirlar[i][0], 9.75, kalin, Qt::AlignLeft | Qt::AlignVCenter));
        TKutu m =
            kutu(148, ys, 37, 5, satirlar[i][1], 9.75, kalin, Qt::AlignRight | Qt::AlignVCenter);
        m.etiketli = true;
        c.Kutu(m);
        c.Cizgi(nokta(111, ys + 6), nokta(111 + 74, ys + 6));
    }
}

// Used by the totals stage to reserve its height and by the payment stage to draw it, so both see
// the same grown height.
TKutu TraporTeklif::Ozel::odemeKutusu(qreal y) const {
    TKutu k =
        kutu(0, y, kGenislik, 7, QStringLiteral("Ödeme Şekli: ") + metin(Teklifler::ODEME_SEKLI));
    k.r.setHeight(kutuYuksekligi(k));
    return k;
}

void TraporTeklif::Ozel::banka(qreal y, TCizim& c) {
    if (!c.ciziyor()) return;
    // Bank text (tags read) in a framed 120 mm box and the approval field in the remaining 65 mm,
    // both 22 mm tall.
    TKutu b = kutu(0, y, 120, kBankaYuksekligi, veri.raporBanka, 8.25, false,
                   Qt::AlignLeft | Qt::AlignVCenter);
    b.etiketli = true;
    b.kenar = KenarHepsi;
    b.solB = b.sagB = b.ustB = b.altB = 3 * kPx;
    c.Kutu(b);
    TKutu o = kutu(120, y, 65, kBankaYuksekligi, QStringLiteral("Onay (imza / kaşe)"), 8.25, false,
                   Qt::AlignCenter);
    o.kenar = KenarHepsi;
    c.Kutu(o);
}

void TraporTeklif::Ozel::sayfaAltligi(int no, int toplam, TCizim& c) {
    if (!c.ciziyor()) return;
    TKutu sol;
    if (!veri.raporTeklifAlt.isEmpty()) {
        // The settings' page footer text replaces the printing date.
        sol = kutu(0, 0, 144, 0, veri.raporTeklifAlt, 8);
        sol.etiketli = true;
    } else {
        sol = kutu(0, 0, 144, 0,
                   QStringLiteral("Basım Tarihi: ") +
                       basimAni.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + kBelgeKodu,
                   6.75);
    }
    sol.hiza = Qt::AlignLeft | Qt::AlignBottom;
    // The footer text is bottom-aligned in a box at most 8 mm tall, so a longer text is clipped by
    // the painter instead of reaching into the body.
    const qreal h = qMin(kSayfaAltligi, kutuYuksekligi(sol));
    sol.r = QRectF(kSolKenar, kUstKenar + kAlan - h, 144, h);
    c.Kutu(sol);
    // The total comes from toplam; it is 0 during pagination, where nothing is drawn.
    TKutu sag = kutu(kGenislik - 40, kAlan - 5, 40, 5,
                     QStringLiteral("Sayfa: %1 / %2").arg(no + 1).arg(toplam), 8.25, false,
                     Qt::AlignRight | Qt::AlignBottom);
    c.Kutu(sag);
    // The punch mark: 10 mm at the sheet's left edge, at half its height.
    if (delikIsareti) c.Cizgi(QPointF(0, 297.0 / 2), QPointF(10, 297.0 / 2));
}

// Places the rest of a rich text from metinY (layout pixels) at y (mm). The first part gets
// kMetinUstAlt (≈ 5.29 mm) above it; a finished text gets it below. If the rest fits, it is drawn,
// y moves past it (at least 5 mm), metinY resets to 0 and the result is true. Otherwise it cuts at
// the lowest clean line edge that fits.
bool TraporTeklif::Ozel::metinParcasi(QTextDocument* doc, qreal& metinY, qreal& y,
                                      bool sayfaBasinda, TCizim& c) {
    const qreal docH = doc->documentLayout()->documentSize().height();
    const qreal basBosluk = metinY == 0 ? kMetinUstAlt : 0;
    const qreal kalan = kGovdeSonu - y;
    const qreal genislik = kGenislik - 2 * kMetinSolSag;
    auto ciz = [&](qreal y0, qreal y1) {
        if (c.ciziyor() && y1 > y0)
            c.Belge(QRectF(kSolKenar + kMetinSolSag, kUstKenar + y + basBosluk, genislik,
                           (y1 - y0) / kMm),
                    doc, y0, y1);
    };
    const qreal kalanMetin = (docH - metinY) / kMm;
    if (basBosluk + kalanMetin + kMetinUstAlt <= kalan + 1e-6) {
        ciz(metinY, docH);
        y += qMax<qreal>(5, basBosluk + kalanMetin + kMetinUstAlt);
        metinY = 0;
        return true;
    }
    // Example: 50 mm left, first part: (50 − 5.29) × 45.35 ≈ 2028 layout pixels of text may go on
    // this page.
    const qreal enFazla = metinY + (kalan - basBosluk) * kMm;
    qreal kir = kirilmaNoktasi(doc, metinY, qMin(enFazla, docH));
    // No clean edge: the text waits for the next page, unless this page is empty, where it is cut
    // at the page's end.
    if (kir <= metinY + 0.5) {
        if (!sayfaBasinda) return false;
        kir = qMin(enFazla, docH);  // taller than a page: cut where the page ends
    }
    ciz(metinY, kir);
    metinY = kir;
    // A partial text always fills the page and ends it.
    y = kGovdeSonu;
    return false;
}

// Draws or measures one page from bas: the fixed heading parts and footer, then the stages in
// order until one reports the page full or the flow ends. The returned start is where the next
// page begins; the customer stage never ends a page.
TSayfaBasi TraporTeklif::Ozel::sayfa(const TSayfaBasi& bas, int no, int toplam, TCizim& c) {
    TSayfaDurumu d;
    d.y += sayfaBasligi(d.y, c);
    d.y += baslik(d.y, c);
    d.y += teklifSatiri(d.y, c);
    // Marks the empty body, so stages can tell whether anything is on the page yet.
    d.govdeBasi = d.y;
    sayfaAltligi(no, toplam, c);
    TSayfaBasi s = bas;
    while (s.asama != Asama::Son) {
        bool devam = true;
        switch (s.asama) {
            case Asama::Musteri:
                musteriAsamasi(s, d, c);
                break;
            case Asama::UstBilgi:
                devam = ustBilgiAsamasi(s, d, c);
                break;
            case Asama::Liste:
                devam = listeAsamasi(s, d, c);
                break;
            case Asama::Toplam:
                devam = toplamAsamasi(s, d, c);
                break;
            case Asama::Odeme:
                devam = odemeAsamasi(s, d, c);
                break;
            case Asama::AltBilgi:
                devam = altBilgiAsamasi(s, d, c);
                break;
            case Asama::Banka:
                devam = bankaAsamasi(s, d, c);
                break;
            case Asama::Son:
                break;
        }
        if (!devam) return s;
    }
    return s;
}

void TraporTeklif::Ozel::musteriAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c) {
    if (!veri.teklifVar) {
        // No quote: no customer band, no list, no totals.
        s.asama = Asama::Son;
        return;
    }
    d.y += musteri(d.y, c);
    s.asama = Asama::UstBilgi;
}

bool TraporTeklif::Ozel::ustBilgiAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c) {
    if (!ust) {
        s.asama = Asama::Liste;
        return true;
    }
    // metinY lives in s, so a text split across pages resumes on the next one.
    if (!metinParcasi(ust.get(), s.metinY, d.y, d.basinda(), c)) return false;
    s.asama = Asama::Liste;
    // Rule 1: the list starts on a new page when the quote asks for it.
    return !(bayrak(Teklifler::TEKLIF_USTBILGI_SAYFA) && !veri.belge.satirlar.isEmpty());
}

bool TraporTeklif::Ozel::listeAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c) {
    if (s.satir >= veri.belge.satirlar.size()) {
        s.asama = Asama::Toplam;
        return true;
    }
    const qreal h = satirYuksekligi(s.satir);
    // The heading stays with the first line of the page.
    const qreal gerek = h + (d.listeBasligiBasildi ? 0 : kListeBasligi);
    // A line that does not fit waits, unless the page is still empty; then it is placed anyway, so
    // a line taller than a page cannot stall pagination. Example: y 250 mm, a 7 mm line with the
    // heading still due needs 26 mm, and 276 > 269, so the page ends.
    if (d.y + gerek > kGovdeSonu + 1e-6 && !d.basinda()) return false;
    if (!d.listeBasligiBasildi) {
        listeBasligi(d.y, c);
        d.y += kListeBasligi;
        d.listeBasligiBasildi = true;
    }
    satir(s.satir, d.y, h, c);
    d.y += h;
    ++s.satir;
    return true;
}

bool TraporTeklif::Ozel::toplamAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c) {
    // The payment method is attached to the totals: they move on together.
    const qreal odeme = metin(Teklifler::ODEME_SEKLI).isEmpty() ? 0 : odemeKutusu(d.y).r.height();
    if (d.y + kToplamYuksekligi + odeme > kGovdeSonu + 1e-6 && !d.basinda()) return false;
    toplamlar(d.y, c);
    d.y += kToplamYuksekligi;
    s.asama = Asama::Odeme;
    return true;
}

bool TraporTeklif::Ozel::odemeAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c) {
    // Moved on first; put back to Odeme only when the box must wait for the next page.
    s.asama = Asama::AltBilgi;
    if (metin(Teklifler::ODEME_SEKLI).isEmpty()) return true;  // rule 7
    const TKutu k = odemeKutusu(d.y);
    if (d.y + k.r.height() > kGovdeSonu + 1e-6 && !d.basinda()) {
        s.asama = Asama::Odeme;
        return false;
    }
    if (c.ciziyor()) c.Kutu(k);
    d.y += k.r.height();
    return true;
}

bool TraporTeklif::Ozel::altBilgiAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c) {
    if (!alt) {
        s.asama = Asama::Banka;
        return true;
    }
    // Rule 2: the footer text starts on a new page when the quote asks for it.
    if (s.metinY == 0 && bayrak(Teklifler::TEKLIF_ALTBILGI_SAYFA) && !d.basinda()) return false;
    if (!metinParcasi(alt.get(), s.metinY, d.y, d.basinda(), c)) return false;
    s.asama = Asama::Banka;
    return true;
}

bool TraporTeklif::Ozel::bankaAsamasi(TSayfaBasi& s, TSayfaDurumu& d, TCizim& c) {
    if (!bayrak(Teklifler::RAPOR_BANKA_SATIR)) {  // rule 9
        s.asama = Asama::Son;
        return true;
    }
    // On the page only when the whole block fits; then just above the footer.
    if (kGovdeSonu - d.y < kBankaYuksekligi - 1e-6 && !d.basinda()) return false;
    // Drawn at the body's bottom (269 − 22 − 0.26 mm) rather than at y, and fills the page so
    // nothing follows.
    banka(kGovdeSonu - kBankaYuksekligi - kPx, c);
    d.y = kGovdeSonu;
    s.asama = Asama::Son;
    return true;
}

void TraporTeklif::Ozel::sayfaCiz(int no, TCizim& c) {
    // Paginates on demand; an out-of-range page draws nothing. The real page count goes to the
    // footer.
    if (!hazir) hazirla();
    if (no < 0 || no >= int(sayfalar.size())) return;
    sayfa(sayfalar[no], no, int(sayfalar.size()), c);
}

// --- the class --------------------------------------------------------------------

TraporTeklif::TraporTeklif() : d(std::make_unique<Ozel>()) {}

TraporTeklif::TraporTeklif(QSqlDatabase baglanti) : d(std::make_unique<Ozel>()) {
    d->db = baglanti;
    d->varsayilanBaglanti = false;
}

TraporTeklif::~TraporTeklif() = default;

QString TraporTeklif::YaziTipi() {
    // Chosen once per process: Arial if installed, else Liberation Sans, whose presence is not
    // checked.
    static const QString ad = [] {
        const QStringList aileler = QFontDatabase::families();
        if (aileler.contains(QStringLiteral("Arial"))) return QStringLiteral("Arial");
        return QStringLiteral("Liberation Sans");
    }();
    return ad;
}

// Reads the company settings (first row only; no row leaves them empty), then checks the quote. A
// missing quote still keeps the settings, so drawing shows the letterhead, and sets bulunamadi; a
// load failure clears the data. The currency symbol is looked up by the quote's currency key, and
// the PDF name defaults to the quote number.
TSonuc TraporTeklif::Yukle(int anahtar) {
    QSqlDatabase db = d->varsayilanBaglanti ? dm1->vt().baglanti() : d->db;
    d->bulunamadi = false;
    TRaporVerisi v;
    {
        namespace A = RaporAyarSutunlari;
        const QLatin1String sutunlar[] = {
            A::FIRMA_AD,    A::FIRMA_ADRES,       A::FIRMA_TELEFON,   A::FIRMA_FAKS,
            A::FIRMA_WEB,   A::FIRMA_VERGI_DAIRE, A::FIRMA_VERGI_NO,  A::FIRMA_LOGO,
            A::RAPOR_BANKA, A::RAPOR_LISTE_ALT,   A::RAPOR_TEKLIF_ALT};
        QStringList s;
        for (QLatin1String c : sutunlar) s << c;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QString hata;
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT ") + s.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM AYARLAR"),
                           {}, &hata))
            return TSonuc::hata(QStringLiteral("Ayarlar okunamadı: ") + hata);
        if (q.next()) {
            // Read by position, which follows the order of sutunlar above.
            v.firmaAd = q.value(0).toString();
            v.firmaAdres = q.value(1).toString();
            v.firmaTelefon = q.value(2).toString();
            v.firmaFaks = q.value(3).toString();
            v.firmaWeb = q.value(4).toString();
            v.firmaVergiDaire = q.value(5).toString();
            v.firmaVergiNo = q.value(6).toString();
            v.firmaLogo = q.value(7).toByteArray();
            v.raporBanka = q.value(8).toString();
            v.raporListeAlt = q.value(9).toString();
            v.raporTeklifAlt = q.value(10).toString();
        }
    }
    TTeklifDeposu depo(db);
    const TDegerSonucu<bool> var = depo.VarMi(anahtar);
    if (!var) return var.sonuc();
    if (!*var) {
        setVeri(v);
        d->bulunamadi = true;
        return TSonuc::hata(QStringLiteral("Teklif bulunamadı (kayıt %1).").arg(anahtar));
    }
    if (TSonuc y = depo.Yukle(anahtar, v.belge); !y) {
        setVeri(TRaporVerisi{});
        return y;
    }
    v.teklifVar = true;
    {
        // The currency as stored: an empty one has no symbol row.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QString hata;
        if (!SorguCalistir(
                q, QStringLiteral("SELECT DOVIZ_SEMBOL FROM DOVIZLER WHERE PK_DOVIZLER = ?"),
                {v.belge.teklif.metin(Teklifler::TEKLIF_KUR_BIRIM)}, &hata))
            return TSonuc::hata(QStringLiteral("Döviz simgesi okunamadı: ") + hata);
        if (q.next()) v.dovizSembol = q.value(0).toString();
    }
    const QString nu = v.belge.teklif.numara();
    setVeri(std::move(v));
    d->pdfDosyaAdi = nu + QStringLiteral(".pdf");
    return TSonuc::basari();
}

void TraporTeklif::setVeri(TRaporVerisi veri) {
    // Every data or locale change clears hazir, so the next page count or drawing call paginates
    // again.
    d->veri = std::move(veri);
    d->hazir = false;
}
const TRaporVerisi& TraporTeklif::veri() const {
    return d->veri;
}
void TraporTeklif::setYerel(const QLocale& yerel) {
    d->yerel = yerel;
    d->hazir = false;
}
void TraporTeklif::setBasimAni(const QDateTime& an) {
    d->basimAni = an;
    d->basimAniVerildi = an.isValid();
}
QString TraporTeklif::raporAdi() const {
    return d->raporAdi;
}
void TraporTeklif::setRaporAdi(const QString& ad) {
    d->raporAdi = ad;
}
QString TraporTeklif::pdfDosyaAdi() const {
    return d->pdfDosyaAdi;
}
void TraporTeklif::setPdfDosyaAdi(const QString& ad) {
    d->pdfDosyaAdi = ad;
}
bool TraporTeklif::bulunamadi() const {
    return d->bulunamadi;
}
bool TraporTeklif::yazdirildi() const {
    return d->yazdirildi;
}
void TraporTeklif::setYazdirildi(bool b) {
    d->yazdirildi = b;
}

int TraporTeklif::Hazirla() {
    // Paginates again even when hazir is set, and returns the page count.
    d->hazirla();
    return int(d->sayfalar.size());
}

int TraporTeklif::sayfaSayisi() {
    if (!d->hazir) d->hazirla();
    return int(d->sayfalar.size());
}

void TraporTeklif::SayfaCiz(QPainter& p, int sayfa, qreal dpi) {
    TBoyaCizim c(p, dpi);
    d->sayfaCiz(sayfa, c);
}

QImage TraporTeklif::SayfaResmi(int sayfa, qreal dpi) {
    // A4 at the given dpi, white: at 96 dpi 794 × 1123 px. The margins are part of the box
    // coordinates.
    QImage img(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    SayfaCiz(p, sayfa, dpi);
    return img;
}

QList<QRectF> TraporTeklif::Bul(int sayfa, const QString& aranan) {
    // An empty search finds nothing; results are in sheet mm.
    if (aranan.isEmpty()) return {};
    TBulCizim c(aranan);
    d->sayfaCiz(sayfa, c);
    return c.bulunanlar;
}

QPageLayout TraporTeklif::SayfaDuzeni() {
    // Margins 15, 10, 10, 10 mm: right 210 − 15 − 185, bottom 297 − 10 − 277.
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(kSolKenar, kUstKenar, 210 - kSolKenar - kGenislik, 297 - kUstKenar - kAlan),
        QPageLayout::Millimeter);
}

TSonuc TraporTeklif::Yazdir(QPagedPaintDevice& cihaz, const TIlerleme& ilerleme) {
    return Yazdir(cihaz, SayfaDuzeni(), ilerleme);
}

TSonuc TraporTeklif::Yazdir(QPagedPaintDevice& cihaz, const QPageLayout& duzen,
                            const TIlerleme& ilerleme) {
    const int n = sayfaSayisi();
    // The chosen margins are kept here: the device gets the whole sheet.
    QPageLayout tamSayfa(duzen.pageSize(), duzen.orientation(), QMarginsF(),
                         QPageLayout::Millimeter);
    tamSayfa.setMode(QPageLayout::FullPageMode);
    cihaz.setPageLayout(tamSayfa);
    // The printable area goes within the margins, as large as fits, centred across.
    const QRectF alan = duzen.fullRect(QPageLayout::Millimeter)
                            .marginsRemoved(duzen.margins(QPageLayout::Millimeter));
    // Example: 20 mm margins on A4 leave 170 × 257 mm; 170 / 185 ≈ 0.919 is smaller than 257 / 277
    // ≈ 0.928, so width decides and there is no horizontal offset.
    const qreal olcek = qMin(alan.width() / kGenislik, alan.height() / kAlan);
    // Written as !(olcek > 0) so a NaN scale is refused too.
    if (!(olcek > 0))
        return TSonuc::hata(QStringLiteral(
            "Kenar boşlukları kâğıda yer bırakmıyor. Lütfen sayfa yapısını düzeltin."));
    const QPointF yer(alan.left() + (alan.width() - kGenislik * olcek) / 2, alan.top());
    // A printer that keeps margins of its own starts its painter there.
    const QPointF cihazBasi = cihaz.pageLayout().paintRect(QPageLayout::Millimeter).topLeft();
    QPainter p;
    if (!p.begin(&cihaz)) return TSonuc::hata(QStringLiteral("Yazdırma başlatılamadı."));
    const qreal dpi = cihaz.logicalDpiX();
    const qreal mm = dpi / 25.4;
    // The punch mark belongs to the paper's left edge, at half its height, whatever
    // the scale of the rest.
    const qreal orta = duzen.fullRect(QPageLayout::Millimeter).height() / 2;
    const QLineF delik((QPointF(0, orta) - cihazBasi) * mm, (QPointF(10, orta) - cihazBasi) * mm);
    // This loop draws the punch mark once per page at the paper's edge, so the scaled page must
    // not draw its own; the guard turns it back on for every return.
    d->delikIsareti = false;
    const auto geriAl = qScopeGuard([this] { d->delikIsareti = true; });
    for (int i = 0; i < n; ++i) {
        // The callback is asked before each page; false stops printing.
        if (ilerleme && !ilerleme(i, n)) {
            p.end();
            return TSonuc::hata(QStringLiteral("Yazdırma iptal edildi."));
        }
        if (i > 0 && !cihaz.newPage()) {
            p.end();
            return TSonuc::hata(QStringLiteral("Yeni sayfa açılamadı."));
        }
        p.save();
        // Order matters: move to the area's corner relative to the painter origin, scale, then
        // cancel the sheet margins contained in the box coordinates.
        p.translate((yer - cihazBasi) * mm);
        p.scale(olcek, olcek);
        p.translate(-kSolKenar * mm, -kUstKenar * mm);
        SayfaCiz(p, i, dpi);
        p.restore();
        p.setPen(QPen(Qt::black, kCizgi * mm, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(delik);
    }
    if (!p.end()) return TSonuc::hata(QStringLiteral("Yazdırma tamamlanamadı."));
    // A last call with n of n reports completion.
    if (ilerleme) ilerleme(n, n);
    return TSonuc::basari();
}

namespace {

// Passes the PDF writer's bytes to the file and keeps the tail, where the trailer is.
class TKuyrukCihazi : public QIODevice {
  public:
    // Forwards every write to the target; the tail keeps at least the last 4 KB and at most 8 KB
    // of the output.
    explicit TKuyrukCihazi(QIODevice* hedef) : m_hedef(hedef) {}
    QByteArray kuyruk;
    // All bytes written, the absolute offset where an appended update starts.
    qint64 yazilan = 0;
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* veri, qint64 n) override {
        const qint64 w = m_hedef->write(veri, n);
        // A short write fails the whole write, so the PDF writer sees the error.
        if (w != n) return -1;
        yazilan += n;
        kuyruk.append(veri, n);
        if (kuyruk.size() > 8192) kuyruk.remove(0, kuyruk.size() - 4096);
        return n;
    }

  private:
    QIODevice* m_hedef;
};

QByteArray pdfMetni(const QString& s) {
    // A PDF hex string in UTF-16 big-endian with byte-order mark: each UTF-16 unit as four hex
    // digits, so 'İ' becomes 0130.
    QByteArray b("<FEFF");
    for (QChar c : s) b += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return b + '>';
}

// The document information (author, subject) that Qt's writer does not set, as an
// incremental update at the end of the file.
QByteArray pdfBilgiEki(const QByteArray& kuyruk, qint64 uzunluk, const QString& baslik) {
    // The last trailer in the tail gives the object count (/Size), the root reference and the
    // offset of the previous xref.
    static const QRegularExpression reTrailer(
        QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref\\s*(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch m;
    for (auto it = reTrailer.globalMatch(QString::fromLatin1(kuyruk)); it.hasNext();) m = it.next();
    if (!m.hasMatch()) return {};
    const QString trailer = m.captured(1);
    const QRegularExpressionMatch boyut =
        QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(trailer);
    const QRegularExpressionMatch kok =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(trailer);
    if (!boyut.hasMatch() || !kok.hasMatch()) return {};
    // The new info object takes number Size, the first unused one; the update's xref lists only
    // it, and its trailer points /Prev to the old xref and raises /Size by one.
    const int no = boyut.captured(1).toInt();
    QByteArray ek = "\n";
    // Offsets are absolute: the bytes written so far plus those of this append before the object
    // or the xref.
    const qint64 nesneYeri = uzunluk + ek.size();
    ek += QByteArray::number(no) + " 0 obj\n<<\n/Title " + pdfMetni(baslik) + "\n/Author " +
          pdfMetni(QStringLiteral("Dorvanta")) + "\n/Subject " +
          pdfMetni(QStringLiteral("Dorvanta - Teklif PDF Çıktısı")) + "\n/Creator " +
          pdfMetni(QStringLiteral("Dorvanta")) + "\n/Producer " +
          pdfMetni(QStringLiteral("Dorvanta")) + "\n/CreationDate (D:" +
          QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() +
          "Z)\n>>\nendobj\n";
    const qint64 xrefYeri = uzunluk + ek.size();
    // Each xref entry is 20 bytes: a ten-digit offset, a space, a five-digit generation, a space,
    // 'n', a space and a newline.
    ek += "xref\n" + QByteArray::number(no) + " 1\n" +
          QByteArray::number(nesneYeri).rightJustified(10, '0') + " 00000 n \ntrailer\n<<\n/Size " +
          QByteArray::number(no + 1) + "\n/Root " + kok.captured(1).toLatin1() + "\n/Info " +
          QByteArray::number(no) + " 0 R\n/Prev " + m.captured(2).toLatin1() + "\n>>\nstartxref\n" +
          QByteArray::number(xrefYeri) + "\n%%EOF\n";
    return ek;
}

TSonuc dosyaHatasi(const QString& dosya, const QString& neden) {
    return TSonuc::hata(QStringLiteral("\"%1\" dosyası yazılamadı: %2")
                            .arg(QDir::toNativeSeparators(dosya), neden));
}

}  // namespace

// Writes through TKuyrukCihazi into a QSaveFile, then appends the information update. The target
// is replaced only on commit, so a failure or cancel leaves the old file as it was.
TSonuc TraporTeklif::PdfAktar(const QString& dosya, const TIlerleme& ilerleme) {
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly)) return dosyaHatasi(dosya, f.errorString());
    TKuyrukCihazi kuyruk(&f);
    kuyruk.open(QIODevice::WriteOnly);
    const QString baslik =
        d->veri.teklifVar ? QStringLiteral("Teklif ") + d->t().numara() : QStringLiteral("Teklif");
    {
        // The writer lives in its own scope so all its output is written before the tail is
        // parsed.
        QPdfWriter w(&kuyruk);
        // At 1152 dpi the device's pixels match the layout's, so TBoyaCizim scales by 1.
        w.setResolution(int(kDpi));
        w.setTitle(baslik);
        w.setCreator(QStringLiteral("Dorvanta"));
        if (TSonuc s = Yazdir(w, ilerleme); !s) {
            f.cancelWriting();
            return s;
        }
    }
    const QByteArray ek = pdfBilgiEki(kuyruk.kuyruk, kuyruk.yazilan, baslik);
    if (ek.isEmpty() || f.write(ek) != ek.size()) {
        f.cancelWriting();
        return dosyaHatasi(dosya, QStringLiteral("belge bilgisi eklenemedi"));
    }
    if (!f.commit()) return dosyaHatasi(dosya, f.errorString());
    // Only a file that is there counts as a print: a failed or cancelled export
    // leaves a draft a draft.
    d->yazdirildi = true;
    return TSonuc::basari();
}

TSonuc TraporTeklif::HtmlAktar(const QString& dosya, const TIlerleme& ilerleme) {
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly)) return dosyaHatasi(dosya, f.errorString());
    // Each page becomes a 210 × 297 mm relatively placed div whose boxes sit at absolute sheet mm;
    // pages are written one by one.
    const int n = sayfaSayisi();
    const QString baslik =
        d->veri.teklifVar ? QStringLiteral("Teklif ") + d->t().numara() : QStringLiteral("Teklif");
    QByteArray bas =
        "<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        baslik.toHtmlEscaped().toUtf8() +
        "</title>\n<style>\n"
        "body{margin:0;background:none}\n"
        ".s{position:relative;width:210mm;height:297mm;overflow:hidden;"
        "page-break-after:always;border-bottom:1px dashed #999}\n"
        ".k{position:absolute;box-sizing:border-box;overflow:hidden;display:flex;"
        "white-space:pre-wrap;line-height:1.15;color:#000;font-family:Arial,'Liberation "
        "Sans',sans-serif}\n"
        ".c{position:absolute;background:#000}\n.r{position:absolute}\n"
        "@media print{.s{border:none}}\n</style>\n</head>\n<body>\n";
    if (f.write(bas) != bas.size()) return dosyaHatasi(dosya, f.errorString());
    for (int i = 0; i < n; ++i) {
        if (ilerleme && !ilerleme(i, n)) {
            // Cancelling discards the unfinished file.
            f.cancelWriting();
            return TSonuc::hata(QStringLiteral("Dışarı aktarma iptal edildi."));
        }
        THtmlCizim c;
        d->sayfaCiz(i, c);
        const QByteArray sayfa =
            QStringLiteral("<div class=\"s\" id=\"sayfa%1\">\n").arg(i + 1).toUtf8() +
            c.html.toUtf8() + "</div>\n";
        if (f.write(sayfa) != sayfa.size()) return dosyaHatasi(dosya, f.errorString());
    }
    const QByteArray son = "</body>\n</html>\n";
    if (f.write(son) != son.size() || !f.commit()) return dosyaHatasi(dosya, f.errorString());
    if (ilerleme) ilerleme(n, n);
    return TSonuc::basari();
}

namespace {
// The quote as one spreadsheet, laid out as the printout is: letterhead, the quote's
// data, the header text, the lines (with a page break where the printout starts a
// page), the totals, payment, the footer text and the bank block. Each step writes
// its rows from the current row on.
class TXlsxTeklif {
  public:
    // The worksheet gets its page setup, all formats and the visible columns once; the public
    // steps must then be called in printout order, each writing from m_r on.
    TXlsxTeklif(lxw_workbook* wb, const TRaporVerisi& v, const TRaporSutunlari& su)
        : m_wb(wb), m_v(v), m_t(v.belge.teklif), m_su(su) {
        m_ws = workbook_add_worksheet(wb, "Teklif");
        sayfaKur();
        bicimleriKur();
        sutunlariKur();
    }

    void Antet() {
        metin(m_r++, 0, m_v.firmaAd, m_kalin);
        metin(m_r++, 0, m_v.firmaAdres);
        metin(m_r++, 0,
              QStringLiteral("Telefon: ") + m_v.firmaTelefon + QStringLiteral(" Faks: ") +
                  m_v.firmaFaks);
        metin(m_r++, 0, m_v.firmaWeb);
        metin(m_r++, 0,
              QStringLiteral("V. Dairesi: ") + m_v.firmaVergiDaire +
                  QStringLiteral(" V. Numarası: ") + m_v.firmaVergiNo);
        // A blank row separates each block.
        ++m_r;
    }

    void TeklifBilgileri() {
        satirCifti(QStringLiteral("Konu:"), m_t.metin(Teklifler::TEKLIF_KONU), nullptr,
                   QStringLiteral("Nu.:"));
        // m_son is the last visible column and m_sagEtiket the one before it when there are more
        // than two, so each caption on the right has its value beside it.
        metin(m_r++, m_son, m_t.numara());
        satirCifti(QStringLiteral("Müşteri:"), m_t.metin(Teklifler::MUSTERI_AD), m_kalin,
                   QStringLiteral("Teklif Tarihi:"));
        tarih(m_r++, m_son, m_t.tarih());
        satirCifti(QStringLiteral("Adres:"), m_t.metin(Teklifler::MUSTERI_ADRES), nullptr,
                   QStringLiteral("Geçerlilik Tarihi:"));
        tarih(m_r++, m_son, m_t.miat());
        QString tel = QStringLiteral("Telefon: ") + m_t.metin(Teklifler::MUSTERI_TELEFON1);
        if (!m_t.metin(Teklifler::MUSTERI_FAKS).isEmpty())
            tel += QStringLiteral(" Faks: ") + m_t.metin(Teklifler::MUSTERI_FAKS);
        satirCifti({}, tel, nullptr, QStringLiteral("Hazırlayan:"));
        metin(m_r++, m_son, m_t.metin(Teklifler::TEKLIF_HAZIRLAYAN));
        if (!m_t.metin(Teklifler::MUSTERI_ILGILI).isEmpty()) {
            metin(m_r, 0, QStringLiteral("İlgili Kişi:"));
            metin(m_r++, 1, m_t.metin(Teklifler::MUSTERI_ILGILI), m_kalin);
        }
        ++m_r;
    }

    // A formatted text, one row per paragraph.
    void ZenginMetin(const std::unique_ptr<QTextDocument>& doc) {
        if (!doc) return;
        // Only each paragraph's text is kept, one row each.
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) metin(m_r++, 0, b.text());
        ++m_r;
    }

    // The lines; false when the progress callback cancelled.
    bool Satirlar(const std::vector<TSayfaBasi>& sayfalar, const TraporTeklif::TIlerleme& ilerleme,
                  int n) {
        const QList<TTeklifSatiri>& satirlar = m_v.belge.satirlar;
        if (satirlar.isEmpty()) return true;
        metin(m_r++, 0, QStringLiteral("Ürün ve Hizmetler Listesi"), m_kalin);
        for (int c = 0; c < m_sutunlar.size(); ++c)
            metin(m_r, lxw_col_t(c), m_sutunlar[c].ad, m_baslikF);
        ++m_r;
        // A page break where the printout starts a page inside the list.
        QSet<int> sayfaBaslari;
        for (size_t p = 1; p < sayfalar.size(); ++p)
            if (sayfalar[p].asama == Asama::Liste && sayfalar[p].satir > 0)
                sayfaBaslari.insert(sayfalar[p].satir);
        for (int i = 0; i < satirlar.size(); ++i) {
            if (ilerleme && i % 200 == 0 && !ilerleme(i * n / satirlar.size(), n)) return false;
            if (sayfaBaslari.contains(i)) m_kesmeler.push_back(m_r);
            satirYaz(satirlar[i]);
            ++m_r;
        }
        ++m_r;
        return true;
    }

    // The five totals beside the text under the list.
    void Toplamlar(const QLocale& yerel) {
        const struct {
            QString ad;
            double x;
            bool kalin;
        } toplamlar[] = {
            {QStringLiteral("Toplam:"), m_t.tutar(), false},
            {QStringLiteral("İndirim: (%") + RaporBicim::Oran(m_t.indirimOrani(), yerel) +
                 QLatin1Char(')'),
             m_t.indirimTutari(), false},
            {QStringLiteral("Ara Toplam:"), m_t.tutar() - m_t.indirimTutari(), false},
            {QStringLiteral("Toplam KDV:"), m_t.kdvToplami(), false},
            {QStringLiteral("Genel Toplam:"), m_t.genelToplam(), true},
        };
        // The first five lines of the list-bottom text share rows with the five totals; any
        // further lines follow below.
        const QStringList listeAlti = duzMetin(m_v.raporListeAlt).split(QLatin1Char('\n'));
        for (int i = 0; i < 5; ++i) {
            if (!m_v.raporListeAlt.isEmpty() && i < listeAlti.size()) metin(m_r, 0, listeAlti[i]);
            metin(m_r, m_sagEtiket, toplamlar[i].ad, toplamlar[i].kalin ? m_kalin : nullptr);
            worksheet_write_number(m_ws, m_r++, m_son, toplamlar[i].x,
                                   toplamlar[i].kalin ? m_tutarKalin : m_tutarF);
        }
        if (!m_v.raporListeAlt.isEmpty())
            for (int i = 5; i < listeAlti.size(); ++i) metin(m_r++, 0, listeAlti[i]);
        ++m_r;
    }

    void Odeme() {
        if (!m_t.metin(Teklifler::ODEME_SEKLI).isEmpty())
            metin(m_r++, 0, QStringLiteral("Ödeme Şekli: ") + m_t.metin(Teklifler::ODEME_SEKLI));
        ++m_r;
    }

    void Banka() {
        // Same flag test as the printout: only a value of 1 adds the block.
        if (m_t.tamsayi(Teklifler::RAPOR_BANKA_SATIR) != 1) return;
        for (const QString& s : duzMetin(m_v.raporBanka).split(QLatin1Char('\n')))
            metin(m_r++, 0, s);
        metin(m_r++, 0, QStringLiteral("Onay (imza / kaşe)"), m_kalin);
    }

    void SayfaKesmeleri() {
        if (m_kesmeler.empty()) return;
        // The library takes a zero-terminated list of row breaks, hence the appended 0.
        m_kesmeler.push_back(0);
        worksheet_set_h_pagebreaks(m_ws, m_kesmeler.data());
    }

  private:
    struct TSutun {
        const TRaporSutunu* s;
        QString ad;
    };

    void sayfaKur() {
        worksheet_set_paper(m_ws, 9);  // A4
        worksheet_set_portrait(m_ws);
        // Margins are given in inches: 15 mm left, 10 mm elsewhere.
        worksheet_set_margins(m_ws, 15 / 25.4, 10 / 25.4, 10 / 25.4, 10 / 25.4);
        worksheet_set_header(m_ws, "&C&\"Arial,Bold\"TEKLİF");
        worksheet_set_footer(m_ws, "&RSayfa: &P / &N");
        // One page wide, as many pages tall as needed.
        worksheet_fit_to_pages(m_ws, 1, 0);
    }

    void bicimleriKur() {
        m_kalin = workbook_add_format(m_wb);
        format_set_bold(m_kalin);
        m_baslikF = workbook_add_format(m_wb);
        format_set_bold(m_baslikF);
        format_set_bg_color(m_baslikF, 0xC0C0C0);
        format_set_top(m_baslikF, LXW_BORDER_THIN);
        format_set_bottom(m_baslikF, LXW_BORDER_THIN);
        m_sarma = workbook_add_format(m_wb);
        format_set_text_wrap(m_sarma);
        format_set_align(m_sarma, LXW_ALIGN_VERTICAL_TOP);
        // The symbol goes into the number format as quoted literal text, with any double quote
        // removed so the format stays valid: TL gives #,##0.00 "TL".
        const QByteArray sembol = m_v.dovizSembol.isEmpty()
                                      ? QByteArray()
                                      : " \"" + m_v.dovizSembol.toUtf8().replace('"', "") + '"';
        m_tutarF = workbook_add_format(m_wb);
        format_set_num_format(m_tutarF, QByteArray("#,##0.00" + sembol).constData());
        m_tutarKalin = workbook_add_format(m_wb);
        format_set_num_format(m_tutarKalin, QByteArray("#,##0.00" + sembol).constData());
        format_set_bold(m_tutarKalin);
        // A quantity shows the decimals it has, as printed: one format per count.
        for (int i = 0; i < 4; ++i) {
            m_miktarF[i] = workbook_add_format(m_wb);
            // Formats for 0 to 3 decimals, indexed by MiktarOndaligi: #,##0, #,##0.0, #,##0.00,
            // #,##0.000.
            const QByteArray b = i == 0 ? QByteArray("#,##0") : "#,##0." + QByteArray(i, '0');
            format_set_num_format(m_miktarF[i], b.constData());
        }
        m_oranF = workbook_add_format(m_wb);
        // The percent sign is quoted, so the value is not multiplied by 100.
        format_set_num_format(m_oranF, "\"%\"0.##");
        m_tarihF = workbook_add_format(m_wb);
        format_set_num_format(m_tarihF, "d.mm.yyyy");
        format_set_align(m_tarihF, LXW_ALIGN_LEFT);
    }

    // Columns as the list prints them.
    void sutunlariKur() {
        const TSutun tum[] = {{&m_su.nu, QStringLiteral("Nu.")},
                              {&m_su.kod, QStringLiteral("Ürün Kodu")},
                              {&m_su.aciklama, QStringLiteral("Açıklama")},
                              {&m_su.miktar, QStringLiteral("Miktar")},
                              {&m_su.birim, QStringLiteral("Birim")},
                              {&m_su.fiyat, QStringLiteral("Birim Fiyatı")},
                              {&m_su.indirim, QStringLiteral("İnd.")},
                              {&m_su.tutar, QStringLiteral("Toplam")}};
        for (const TSutun& s : tum)
            if (s.s->gorunur) m_sutunlar << s;
        for (int c = 0; c < m_sutunlar.size(); ++c)
            worksheet_set_column(m_ws, lxw_col_t(c), lxw_col_t(c), m_sutunlar[c].s->genislik / 2.0,
                                 m_sutunlar[c].s == &m_su.aciklama ? m_sarma : nullptr);
        m_son = lxw_col_t(m_sutunlar.size() - 1);
        m_sagEtiket = m_son > 1 ? m_son - 1 : m_son;
    }

    void satirYaz(const TTeklifSatiri& s) {
        // Picks each value by comparing the column pointer with m_su's members.
        for (int c = 0; c < m_sutunlar.size(); ++c) {
            const TRaporSutunu* k = m_sutunlar[c].s;
            const lxw_col_t col = lxw_col_t(c);
            if (k == &m_su.nu)
                worksheet_write_number(m_ws, m_r, col, s.siraNu, nullptr);
            else if (k == &m_su.kod)
                metin(m_r, col, s.urunKod);
            else if (k == &m_su.aciklama)
                metin(m_r, col, s.urunAciklama, m_sarma);
            else if (k == &m_su.miktar)
                // As entered: without the float column's noise (0.1000000015).
                worksheet_write_number(m_ws, m_r, col, std::round(s.teklifMiktar * 1000.0) / 1000.0,
                                       m_miktarF[RaporBicim::MiktarOndaligi(s.teklifMiktar)]);
            else if (k == &m_su.birim)
                metin(m_r, col, s.urunSatisBirim);
            else if (k == &m_su.fiyat)
                worksheet_write_number(m_ws, m_r, col, s.teklifFiyat, m_tutarF);
            else if (k == &m_su.indirim)
                worksheet_write_number(m_ws, m_r, col, s.teklifIndirimOran, m_oranF);
            else if (k == &m_su.tutar)
                worksheet_write_number(m_ws, m_r, col, s.teklifTutar, m_tutarF);
        }
    }

    // A caption in the first column, its value in the second, and a caption on the right.
    void satirCifti(const QString& etiket, const QString& deger, lxw_format* f,
                    const QString& sagEtiket) {
        metin(m_r, 0, etiket);
        metin(m_r, 1, deger, f);
        metin(m_r, m_sagEtiket, sagEtiket);
    }

    void metin(lxw_row_t satir, lxw_col_t sutun, const QString& m, lxw_format* f = nullptr) {
        // An empty string leaves the cell blank; text is cut to 32767 characters, the cell limit.
        if (!m.isEmpty())
            worksheet_write_string(m_ws, satir, sutun, m.left(32767).toUtf8().constData(), f);
    }

    void tarih(lxw_row_t satir, lxw_col_t sutun, const QDate& g) {
        if (!g.isValid()) return;
        // A date without a time of day.
        lxw_datetime x{g.year(), g.month(), g.day(), 0, 0, 0};
        worksheet_write_datetime(m_ws, satir, sutun, &x, m_tarihF);
    }

    static QString duzMetin(const QString& m) {
        // Tags removed and line separators turned back into \n, for splitting into rows.
        return EtiketleriOku(m).metin.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    }

    lxw_workbook* m_wb;
    lxw_worksheet* m_ws = nullptr;
    const TRaporVerisi& m_v;
    const TTeklif& m_t;
    const TRaporSutunlari& m_su;
    QList<TSutun> m_sutunlar;
    lxw_col_t m_son = 0, m_sagEtiket = 0;
    lxw_row_t m_r = 0;
    std::vector<lxw_row_t> m_kesmeler;
    lxw_format *m_kalin = nullptr, *m_baslikF = nullptr, *m_sarma = nullptr;
    lxw_format *m_tutarF = nullptr, *m_tutarKalin = nullptr, *m_oranF = nullptr,
               *m_tarihF = nullptr;
    lxw_format* m_miktarF[4] = {};
};
}  // namespace

TSonuc TraporTeklif::XlsxAktar(const QString& dosya, const TIlerleme& ilerleme) {
    // Paginates first, because the list's page breaks come from the printout's page starts.
    const int n = sayfaSayisi();
    // Written beside the target and put in its place in one step at the end.
    TXlsxYazimi yazim(dosya);
    if (!yazim.kitap()) return dosyaHatasi(dosya, QStringLiteral("dosya oluşturulamadı"));
    TXlsxTeklif x(yazim.kitap(), d->veri, d->sutunlar);
    x.Antet();
    // Without a quote only the letterhead is written.
    if (d->veri.teklifVar) {
        x.TeklifBilgileri();
        x.ZenginMetin(d->ust);
        if (!x.Satirlar(d->sayfalar, ilerleme, n))
            return TSonuc::hata(QStringLiteral("Dışarı aktarma iptal edildi."));
        x.Toplamlar(d->yerel);
        x.Odeme();
        x.ZenginMetin(d->alt);
        x.Banka();
        x.SayfaKesmeleri();
    }
    if (const QString neden = yazim.Kapat(); !neden.isEmpty()) return dosyaHatasi(dosya, neden);
    // The old file stays until the new one takes its place in one step.
    if (QString neden; !yazim.YerineKoy(&neden)) return TSonuc::hata(neden);
    // A last call with n of n reports completion.
    if (ilerleme) ilerleme(n, n);
    return TSonuc::basari();
}
