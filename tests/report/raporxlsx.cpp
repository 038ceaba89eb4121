/*
 * Reads an .xlsx file by piping single archive members through unzip -p and parsing them with
 * QXmlStreamReader. XlsxHucreleri first builds the shared-string table and the
 * style-index-to-format list, because each cell of sheet1 then takes its text from the former and
 * its number format from the latter. SutunNo, SatirNo and HucreAdi convert between references like
 * "D15" and column and row numbers. HucreBul uses them to pick the topmost, then leftmost, cell
 * with a given text.
 */
#include "raporxlsx.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {

// An empty result means failure; hata then names the member, followed by unzip's error output.
QByteArray parca(const QString& xlsx, const QString& ad, QString* hata) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, ad});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        if (hata) *hata = ad + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return p.readAllStandardOutput();
}

}  // namespace

bool UnzipVar() {
    return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty();
}

int SutunNo(const QString& ref) {
    int n = 0;
    for (QChar c : ref) {
        if (!c.isLetter()) break;
        // Letters form a base-26 number with no zero digit: "AB" gives 1*26+2 = 28, and 27 after
        // the 0-based shift.
        n = n * 26 + (c.unicode() - 'A' + 1);
    }
    return n - 1;
}

int SatirNo(const QString& ref) {
    static const QRegularExpression re(QStringLiteral("\\d+$"));
    // A reference without trailing digits gives an empty capture, which becomes 0.
    return re.match(ref).captured().toInt();
}

QString HucreAdi(int sutun, int satir) {
    QString s;
    // This is the inverse of SutunNo: column 27 starts at n = 28, 27 % 26 = 1 gives 'B', then n =
    // 1 gives 'A', so the result is "AB".
    for (int n = sutun + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar('A' + (n - 1) % 26));
    return s + QString::number(satir);
}

QMap<QString, THucre> XlsxHucreleri(const QString& xlsx, QString* hata) {
    const QByteArray sayfa = parca(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"), hata);
    const QByteArray stiller = parca(xlsx, QStringLiteral("xl/styles.xml"), hata);
    if (sayfa.isEmpty() || stiller.isEmpty()) return {};
    QStringList metinler;
    {
        // A missing shared-string member is allowed: nullptr leaves hata untouched and the empty
        // input yields no strings. The t runs of one si are joined into one string.
        QXmlStreamReader r(parca(xlsx, QStringLiteral("xl/sharedStrings.xml"), nullptr));
        QString m;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) m.clear();
            if (r.isStartElement() && r.name() == QLatin1String("t")) m += r.readElementText();
            if (r.isEndElement() && r.name() == QLatin1String("si")) metinler << m;
        }
    }
    // Style index → format code.
    QStringList bicimler;
    {
        // Only format id 0 is preset, so any other id that no numFmt element defines comes out as
        // "?" followed by the id.
        QMap<int, QString> kodlar{{0, QStringLiteral("General")}};
        QXmlStreamReader r(stiller);
        bool hucreStilleri = false;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement() && !r.isEndElement()) continue;
            const auto a = r.attributes();
            // The flag follows the cellXfs start and end tags so that xf elements elsewhere are
            // not counted; position in bicimler is the style index a cell's s attribute refers to.
            if (r.name() == QLatin1String("cellXfs")) hucreStilleri = r.isStartElement();
            if (!r.isStartElement()) continue;
            if (r.name() == QLatin1String("numFmt"))
                kodlar.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              a.value(QLatin1String("formatCode")).toString());
            if (hucreStilleri && r.name() == QLatin1String("xf"))
                bicimler << kodlar.value(
                    a.value(QLatin1String("numFmtId")).toInt(),
                    QStringLiteral("?%1").arg(a.value(QLatin1String("numFmtId")).toString()));
        }
    }
    QMap<QString, THucre> hucreler;
    QXmlStreamReader r(sayfa);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != QLatin1String("c")) continue;
        const auto a = r.attributes();
        const QString ref = a.value(QLatin1String("r")).toString();
        const QString tur = a.value(QLatin1String("t")).toString();
        THucre h;
        // A missing s attribute reads as style 0; an index past the list falls back to "General".
        h.bicim = bicimler.value(a.value(QLatin1String("s")).toInt(), QStringLiteral("General"));
        QString v, satirIci;
        // The inner loop reads up to the cell's own end tag, collecting the v value and every t
        // text of an inline string.
        while (!(r.isEndElement() && r.name() == QLatin1String("c")) && !r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("v")) v = r.readElementText();
            if (r.isStartElement() && r.name() == QLatin1String("t"))
                satirIci += r.readElementText();
        }
        // "s" looks up the shared string by index, "str" is a formula's text result in v, and
        // "inlineStr" uses the t texts. Any other type keeps the raw value, but sayi is set only
        // for "n" or no type, so a boolean "1" gets deger 1 with sayi false.
        if (tur == QLatin1String("s")) {
            h.metin = metinler.value(v.toInt());
        } else if (tur == QLatin1String("inlineStr") || tur == QLatin1String("str")) {
            h.metin = tur == QLatin1String("str") ? v : satirIci;
        } else {
            h.metin = v;
            h.sayi = tur.isEmpty() || tur == QLatin1String("n");
            h.deger = v.toDouble();
        }
        hucreler.insert(ref, h);
    }
    if (hucreler.isEmpty() && hata) *hata = QStringLiteral("sayfada hücre yok");
    return hucreler;
}

QString HucreBul(const QMap<QString, THucre>& hucreler, const QString& metin) {
    QString bulunan;
    // QMap iterates keys as strings, so "A10" comes before "A2"; the parsed row and column numbers
    // decide instead, and "A2" wins over "A10" and "B2".
    for (auto it = hucreler.begin(); it != hucreler.end(); ++it) {
        if (it->metin != metin) continue;
        if (bulunan.isEmpty() || SatirNo(it.key()) < SatirNo(bulunan) ||
            (SatirNo(it.key()) == SatirNo(bulunan) && SutunNo(it.key()) < SutunNo(bulunan)))
            bulunan = it.key();
    }
    return bulunan;
}
