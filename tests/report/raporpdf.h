#pragma once
// Reading a printout back: the words of each page with their boxes (mm from the
// sheet's top left corner), through poppler's pdftotext, and the pages with pictures.
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

struct TKelime {
    QString metin;
    QRectF r;
};
using TSayfaKelimeleri = QList<TKelime>;

// Whether pdftotext, pdfimages, pdfinfo and pdftoppm can be run.
bool PopplerVar();
// The size of every page (points, as the page stands: a landscape page is wide).
QList<QSizeF> PdfSayfaBoyutlari(const QString& pdf);
// One page (1-based) as a grey picture of this resolution; null when it cannot be made.
QImage PdfSayfaResmi(const QString& pdf, int sayfa, int dpi);
// The words of every page; an empty list and *hata when the file cannot be read.
QList<TSayfaKelimeleri> PdfKelimeleri(const QString& pdf, QString* hata = nullptr);
// Pages (1-based) that show at least one picture.
QList<int> ResimliSayfalar(const QString& pdf);
// Each picture of the file as "type/encoding" (image/flate, mask/image, image/jpeg...).
QStringList ResimTurleri(const QString& pdf);
// The boxes of a phrase (words in reading order on one line), joined.
QList<QRectF> IfadeBul(const TSayfaKelimeleri& sayfa, const QString& ifade);
