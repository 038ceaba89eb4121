#pragma once
// How the quote printout writes numbers, dates and the small text tags of the
// settings texts. Kept apart from the layout so that tests can check the texts.
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTextLayout>

namespace RaporBicim {
// Thousands grouped by the locale, two decimals, "." as the decimal mark whatever
// the locale, then a blank and the currency symbol: on a Turkish system 2345.5 and
// "TL" give "2.345.50 TL". No symbol, no blank.
QString Tutar(double x, const QString& sembol, const QLocale& yerel = QLocale());
// 5 March 2011 → "5.03.2011"; empty for an invalid date.
QString Tarih(const QDate& d);
// A quantity as the editor shows it: thousands grouped by the locale, the decimals
// it has (at most three), no trailing zeros: 2.5 → "2,5", 3 → "3", 1234.125 → "1.234,125".
QString Miktar(double x, const QLocale& yerel = QLocale());
// How many decimals Miktar writes for this quantity (0–3).
int MiktarOndaligi(double x);
// The plain number in the locale's form: 5, 12,5.
QString Oran(double x, const QLocale& yerel = QLocale());
}  // namespace RaporBicim

// A text with the tags <b>, <i>, <u>, <s>, <sub>, <sup> and <font color="...">
// (and their closing forms; names in any case) read into plain text and format
// ranges. Anything else that looks like a tag stays text. Line breaks become line
// separators, so one QTextLayout holds the whole text.
struct TEtiketliMetin {
    QString metin;
    QList<QTextLayout::FormatRange> bicimler;
};
TEtiketliMetin EtiketleriOku(const QString& kaynak);
// The same text as HTML for the HTML export: the known tags kept, the rest escaped.
QString EtiketliMetinHtml(const QString& kaynak);
// A text without tags as HTML: everything escaped once, line breaks as <br>.
QString DuzMetinHtml(const QString& kaynak);
