/*
 * Runs poppler's command-line tools on a PDF and turns their text output into Qt values: page
 * sizes in points, one page as a grey image, the words of each page with boxes in millimetres, and
 * the pages and types of embedded pictures. Each tool-running function starts its own QProcess,
 * waits up to 60 s and returns an empty result on a timeout; most also do so on a non-zero exit.
 * Callers check PopplerVar first. IfadeBul works on one page of PdfKelimeleri's result, matching a
 * phrase against consecutive words.
 */
#include "raporpdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextDocumentFragment>

bool PopplerVar() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QImage PdfSayfaResmi(const QString& pdf, int sayfa, int dpi) {
    QProcess p;
    const QString no = QString::number(sayfa);
    // Written to standard output as one PGM.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
             QStringLiteral("-f"), no, QStringLiteral("-l"), no, pdf});
    // A timeout or a non-zero exit gives a null QImage, and so do output bytes that do not decode
    // as PGM.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage::fromData(p.readAllStandardOutput(), "PGM");
}

QList<QSizeF> PdfSayfaBoyutlari(const QString& pdf) {
    QProcess p;
    // A last page of 9999 makes pdfinfo print a size line and a rotation line for each page, not
    // only the document summary.
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("9999"), pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    // "Page    1 size: 595.276 x 841.89 pts (A4)", then "Page    1 rot:  0".
    static const QRegularExpression reBoyut(
        QStringLiteral("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression reDonme(QStringLiteral("^Page\\s+(\\d+) rot:\\s+(\\d+)"),
                                            QRegularExpression::MultilineOption);
    const QString cikti = QString::fromUtf8(p.readAllStandardOutput());
    QList<QSizeF> boyutlar;
    // Sizes are appended in output order, so index i holds page i+1.
    for (auto m = reBoyut.globalMatch(cikti); m.hasNext();) {
        const QRegularExpressionMatch b = m.next();
        boyutlar << QSizeF(b.captured(1).toDouble(), b.captured(2).toDouble());
    }
    for (auto m = reDonme.globalMatch(cikti); m.hasNext();) {
        const QRegularExpressionMatch d = m.next();
        // Page numbers are 1-based; a rotation line whose page has no collected size is ignored.
        const int i = d.captured(1).toInt() - 1;
        // Only quarter turns swap the sides: 90 or 270 (270 % 180 == 90) makes a 595 × 842 page
        // 842 × 595, while 0 and 180 leave it.
        if (i >= 0 && i < boyutlar.size() && d.captured(2).toInt() % 180 == 90)
            boyutlar[i].transpose();
    }
    return boyutlar;
}

QList<TSayfaKelimeleri> PdfKelimeleri(const QString& pdf, QString* hata) {
    QProcess p;
    // The output file "-" sends the bounding-box HTML to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (hata) *hata = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The non-greedy body with DotMatchesEverything captures each page element on its own, across
    // line breaks.
    static const QRegularExpression reSayfa(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    // The attributes must appear in exactly this order for a word to be matched.
    static const QRegularExpression reKelime(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">(.*?)</word>"));
    // pdftotext gives points from the page's top left corner; multiplying by 25.4/72 gives
    // millimetres, so 72 pt becomes 25.4 mm.
    constexpr double mm = 25.4 / 72.0;
    QList<TSayfaKelimeleri> sayfalar;
    for (auto s = reSayfa.globalMatch(html); s.hasNext();) {
        const QString govde = s.next().captured(1);
        TSayfaKelimeleri k;
        for (auto w = reKelime.globalMatch(govde); w.hasNext();) {
            const QRegularExpressionMatch m = w.next();
            const double x0 = m.captured(1).toDouble() * mm, y0 = m.captured(2).toDouble() * mm,
                         x1 = m.captured(3).toDouble() * mm, y1 = m.captured(4).toDouble() * mm;
            // The word text goes through an HTML fragment so entities such as &amp; come back as
            // plain characters.
            k << TKelime{QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(),
                         QRectF(QPointF(x0, y0), QPointF(x1, y1))};
        }
        // A page without words still adds an empty list, so list index i stays page i+1.
        sayfalar << k;
    }
    return sayfalar;
}

QList<int> ResimliSayfalar(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(60000)) return {};
    QList<int> s;
    const QStringList satirlar =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Index 2 skips the column-header and dash lines of pdfimages -list; splitting on runs of
    // spaces puts the page in a[0] and the type in a[2].
    for (int i = 2; i < satirlar.size(); ++i) {
        const QStringList a = satirlar[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (a.size() > 2 && a[2] == QLatin1String("image")) {
            const int sayfa = a[0].toInt();
            // Each page is kept once, in the order the listing first shows it; rows whose type is
            // not "image" (masks, for example) are left out.
            if (!s.contains(sayfa)) s << sayfa;
        }
    }
    return s;
}

QStringList ResimTurleri(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    if (!p.waitForFinished(60000)) return {};
    QStringList t;
    const QStringList satirlar =
        QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (int i = 2; i < satirlar.size(); ++i) {
        const QStringList a = satirlar[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // a[8] is the encoding column; lines with fewer than nine fields, such as the trailing
        // empty one, are skipped.
        if (a.size() > 8) t << a[2] + QLatin1Char('/') + a[8];
    }
    return t;
}

QList<QRectF> IfadeBul(const TSayfaKelimeleri& sayfa, const QString& ifade) {
    const QStringList parca = ifade.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<QRectF> bulunan;
    // Every start where the whole phrase fits is tried; an empty phrase matches at each of
    // size()+1 starts with an empty rect.
    for (int i = 0; i + parca.size() <= sayfa.size(); ++i) {
        QRectF r;
        bool tamam = true;
        for (int j = 0; j < parca.size() && tamam; ++j) {
            const TKelime& k = sayfa[i + j];
            // Words must be equal exactly, case included; each later word's centre must lie within
            // 1 mm of the first word's vertically, so a phrase that wraps onto the next line is
            // not found.
            tamam = k.metin == parca[j] &&
                    (j == 0 || qAbs(k.r.center().y() - sayfa[i].r.center().y()) < 1.0);
            // The box grows by union word by word; the loop stops at the first mismatch and that
            // partial box is discarded.
            r = j == 0 ? k.r : r.united(k.r);
        }
        if (tamam) bulunan << r;
    }
    return bulunan;
}
