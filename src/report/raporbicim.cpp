/*
 * Formats the quote printout's numbers and dates, and reads the small tag language of the settings
 * texts. Tutar, Miktar and Oran work on a copy of the given locale whose grouping option they
 * change first; MiktarOndaligi is also used by the spreadsheet export. EtiketleriOku and
 * EtiketliMetinHtml scan the same tag grammar through etiketOku, the first into plain text with
 * format ranges for QTextLayout, the second into HTML.
 */
#include "report/raporbicim.h"

#include <QColor>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <cmath>

namespace RaporBicim {

QString Tutar(double x, const QString& sembol, const QLocale& yerel) {
    // Rounded first, so that -0.004 does not print as "-0.00".
    double yuvarlak = std::round(x * 100.0) / 100.0;
    // The comparison is also true for -0.0, and assigning 0 turns it into +0, which prints without
    // a sign.
    if (yuvarlak == 0) yuvarlak = 0;
    QLocale l = yerel;
    // Grouping is forced on even if the caller's locale turned it off.
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString s = l.toString(yuvarlak, 'f', 2);
    // The last three characters are the locale's decimal mark and two digits.
    const QString isaret = l.decimalPoint();
    // Example: in a Turkish locale 2345.5 becomes "2.345,50"; konum = 8 − 2 − 1 = 5, the comma,
    // which is replaced to give "2.345.50". The check leaves the text alone when the mark is not
    // at that place.
    const qsizetype konum = s.size() - 2 - isaret.size();
    if (konum >= 0 && s.mid(konum, isaret.size()) == isaret)
        s.replace(konum, isaret.size(), QStringLiteral("."));
    return sembol.isEmpty() ? s : s + QLatin1Char(' ') + sembol;
}

QString Tarih(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("d.MM.yyyy")) : QString();
}

int MiktarOndaligi(double x) {
    // The column is a single-precision float: 0.1 comes back as 0.100000001…, so
    // the decimals are counted on the value rounded to what the editor takes.
    const double binde = std::round(std::abs(x) * 1000.0);
    // Example: 2.5 gives binde 2500, not a multiple of 1000 but of 100, so one decimal; 1234.125
    // gives 1234125, so three. The sign is ignored.
    if (std::fmod(binde, 1000.0) == 0) return 0;
    if (std::fmod(binde, 100.0) == 0) return 1;
    if (std::fmod(binde, 10.0) == 0) return 2;
    return 3;
}

QString Miktar(double x, const QLocale& yerel) {
    // Rounded to three decimals before counting, so the decimals counted and the digits printed
    // agree.
    double yuvarlak = std::round(x * 1000.0) / 1000.0;
    if (yuvarlak == 0) yuvarlak = 0;
    QLocale l = yerel;
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l.toString(yuvarlak, 'f', MiktarOndaligi(yuvarlak));
}

QString Oran(double x, const QLocale& yerel) {
    QLocale l = yerel;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    // FloatingPointShortest prints the fewest digits that read back as the same double, and
    // grouping is off: 12.5 gives "12,5" in a Turkish locale and 1500 gives "1500".
    return l.toString(x, 'g', QLocale::FloatingPointShortest);
}

}  // namespace RaporBicim

namespace {

// The tags the printout knows: name, whether it closes, the colour of <font>.
struct TEtiket {
    QString ad;
    bool kapanis = false;
    QColor renk;
    // Characters the whole tag takes in the source, so the scanner can skip past it.
    qsizetype uzunluk = 0;
};

bool etiketOku(const QString& s, qsizetype i, TEtiket* e) {
    // \G anchors the match at position i, so only a tag that starts exactly there matches. A
    // colour is accepted only on an opening <font>; on any other tag the match is refused and the
    // '<' stays text. An unreadable colour leaves renk invalid, but the tag still counts.
    static const QRegularExpression re(
        QStringLiteral("\\G<(/?)(b|i|u|s|sub|sup|font)(?:\\s+color\\s*=\\s*\"?([#\\w]+)\"?)?\\s*>"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(s, i);
    if (!m.hasMatch()) return false;
    e->kapanis = !m.captured(1).isEmpty();
    e->ad = m.captured(2).toLower();
    if (!m.captured(3).isEmpty()) {
        if (e->ad != QLatin1String("font") || e->kapanis) return false;
        e->renk = QColor(m.captured(3));
    }
    e->uzunluk = m.capturedLength();
    return true;
}

}  // namespace

TEtiketliMetin EtiketleriOku(const QString& kaynak) {
    TEtiketliMetin r;
    r.metin.reserve(kaynak.size());
    // Open tags as a stack of formats; each run of text gets the merged format.
    QList<QPair<QString, QTextCharFormat>> acik;
    QTextCharFormat gecerli;
    qsizetype parcaBasi = 0;
    // Ends the run of text since the last tag. A range is recorded only if the run has text and
    // the merged format has properties, so plain runs produce no range.
    auto parcaBitir = [&] {
        if (r.metin.size() > parcaBasi && !gecerli.properties().isEmpty())
            r.bicimler << QTextLayout::FormatRange{
                static_cast<int>(parcaBasi), static_cast<int>(r.metin.size() - parcaBasi), gecerli};
        parcaBasi = r.metin.size();
    };
    // Rebuilt from every open tag after each tag, so closing an inner tag brings back the outer
    // ones.
    auto yenidenKur = [&] {
        gecerli = QTextCharFormat();
        for (const auto& [ad, f] : acik) gecerli.merge(f);
    };
    for (qsizetype i = 0; i < kaynak.size();) {
        const QChar c = kaynak[i];
        TEtiket e;
        if (c == QLatin1Char('<') && etiketOku(kaynak, i, &e)) {
            parcaBitir();
            if (e.kapanis) {
                // Removes the innermost open tag of that name, so <b><i></b> still ends the bold
                // and leaves the italic; a closing tag with nothing open changes nothing.
                for (qsizetype k = acik.size() - 1; k >= 0; --k)
                    if (acik[k].first == e.ad) {
                        acik.removeAt(k);
                        break;
                    }
            } else {
                QTextCharFormat f;
                if (e.ad == QLatin1String("b")) f.setFontWeight(QFont::Bold);
                if (e.ad == QLatin1String("i")) f.setFontItalic(true);
                if (e.ad == QLatin1String("u")) f.setFontUnderline(true);
                if (e.ad == QLatin1String("s")) f.setFontStrikeOut(true);
                if (e.ad == QLatin1String("sub"))
                    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                if (e.ad == QLatin1String("sup"))
                    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                if (e.ad == QLatin1String("font") && e.renk.isValid()) f.setForeground(e.renk);
                acik << qMakePair(e.ad, f);
            }
            yenidenKur();
            i += e.uzunluk;
            continue;
        }
        // Dropping carriage returns makes a CRLF pair give one line break.
        if (c == QLatin1Char('\r')) {
            ++i;
            continue;
        }
        r.metin += c == QLatin1Char('\n') ? QChar(QChar::LineSeparator) : c;
        ++i;
    }
    parcaBitir();
    return r;
}

// <font> becomes a span, with its colour as a CSS colour name when valid; the other tags are
// written again lowercased and without attributes. Every other character is escaped, including a
// '<' that did not form a known tag.
QString EtiketliMetinHtml(const QString& kaynak) {
    QString h;
    for (qsizetype i = 0; i < kaynak.size();) {
        TEtiket e;
        if (kaynak[i] == QLatin1Char('<') && etiketOku(kaynak, i, &e)) {
            if (e.ad == QLatin1String("font") && !e.kapanis)
                h += e.renk.isValid()
                         ? QStringLiteral("<span style=\"color:%1\">").arg(e.renk.name())
                         : QStringLiteral("<span>");
            else if (e.ad == QLatin1String("font"))
                h += QStringLiteral("</span>");
            else
                h += QLatin1Char('<') + (e.kapanis ? QStringLiteral("/") : QString()) + e.ad +
                     QLatin1Char('>');
            i += e.uzunluk;
            continue;
        }
        const QChar c = kaynak[i++];
        if (c == QLatin1Char('\r')) continue;
        if (c == QLatin1Char('\n'))
            h += QStringLiteral("<br>");
        else if (c == QLatin1Char('<'))
            h += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            h += QStringLiteral("&gt;");
        else if (c == QLatin1Char('&'))
            h += QStringLiteral("&amp;");
        else if (c == QLatin1Char('"'))
            h += QStringLiteral("&quot;");
        else
            h += c;
    }
    return h;
}

QString DuzMetinHtml(const QString& kaynak) {
    // Carriage returns go first so a CRLF pair gives a single <br>; toHtmlEscaped escapes &, <, >
    // and double quotes.
    QString h = kaynak;
    h.remove(QLatin1Char('\r'));
    return h.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}
