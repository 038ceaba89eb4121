#pragma once
// The quote printout: one stored quote laid out on A4 paper with the company's
// letterhead, the quote's data, its header text, the lines, the totals, the
// payment method, the footer text and the bank and approval block.
//
// The layout is computed in two walks over the same rules: the first finds where
// each page begins (a few numbers per page), the second draws one page at a time
// from there. Nothing of a drawn page is kept, so a quote of thousands of lines
// costs the memory of its data and of one page. The same walk feeds the printer,
// the PDF writer, the preview and the HTML export.
//
//   TraporTeklif r;                       // dm1's connection
//   if (TSonuc s = r.Yukle(anahtar); !s) ...
//   r.PdfAktar(r.pdfDosyaAdi());
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QPageLayout>
#include <QRectF>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

#include "core/sonuc.h"
#include "quotes/teklif.h"

class QPagedPaintDevice;
class QPainter;

// The columns of the settings row (AYARLAR) that the printout reads.
namespace RaporAyarSutunlari {
inline constexpr QLatin1String FIRMA_AD{"FIRMA_AD"};
inline constexpr QLatin1String FIRMA_ADRES{"FIRMA_ADRES"};
inline constexpr QLatin1String FIRMA_TELEFON{"FIRMA_TELEFON"};
inline constexpr QLatin1String FIRMA_FAKS{"FIRMA_FAKS"};
inline constexpr QLatin1String FIRMA_WEB{"FIRMA_WEB"};
inline constexpr QLatin1String FIRMA_VERGI_DAIRE{"FIRMA_VERGI_DAIRE"};
inline constexpr QLatin1String FIRMA_VERGI_NO{"FIRMA_VERGI_NO"};
inline constexpr QLatin1String FIRMA_LOGO{"FIRMA_LOGO"};
inline constexpr QLatin1String RAPOR_BANKA{"RAPOR_BANKA"};
inline constexpr QLatin1String RAPOR_LISTE_ALT{"RAPOR_LISTE_ALT"};
inline constexpr QLatin1String RAPOR_TEKLIF_ALT{"RAPOR_TEKLIF_ALT"};  // page footer text
}  // namespace RaporAyarSutunlari

// What the printout prints.
struct TRaporVerisi {
    bool teklifVar = false;  // false: the key matched no quote; only the page bands print
    TTeklifBelgesi belge;
    QString dovizSembol;  // DOVIZLER.DOVIZ_SEMBOL of the quote currency; empty without a row
    // The settings row.
    QString firmaAd, firmaAdres, firmaTelefon, firmaFaks, firmaWeb, firmaVergiDaire, firmaVergiNo;
    QByteArray firmaLogo;  // the picture file's bytes
    QString raporBanka, raporListeAlt, raporTeklifAlt;
};

// A column of the line list: where its heading and its values stand (mm from the
// printable area's left edge).
struct TRaporSutunu {
    qreal x = 0, genislik = 0;
    bool gorunur = true;
};
struct TRaporSutunlari {
    // Headings.
    TRaporSutunu bNu, bKod, bAciklama, bMiktar, bBirimFiyat, bIndirim, bToplam;
    // Values.
    TRaporSutunu nu, kod, aciklama, miktar, birim, fiyat, indirim, tutar;
};
// The columns for the quote's choice of product code and line discount: a hidden
// column leaves no gap, the description takes the room.
TRaporSutunlari RaporSutunlari(bool urunKodu, bool satirIndirimi);

class TraporTeklif {
  public:
    // The printout reads through this connection; dm1's when none is given.
    TraporTeklif();
    explicit TraporTeklif(QSqlDatabase baglanti);
    ~TraporTeklif();
    TraporTeklif(const TraporTeklif&) = delete;
    TraporTeklif& operator=(const TraporTeklif&) = delete;

    // Reads the quote with this key, its currency symbol, its lines (ascending
    // SIRANU) and the settings row. A key that matches no quote answers an error
    // and leaves a printout without quote data (the page bands alone).
    TSonuc Yukle(int anahtar);
    // Whether the last Yukle failed only because no quote has that key (the settings
    // were read; the printout can still be shown with its page bands).
    bool bulunamadi() const;
    // Prints given data instead (tests, a quote not stored).
    void setVeri(TRaporVerisi veri);
    const TRaporVerisi& veri() const;

    // Number formats follow this locale (the system's by default).
    void setYerel(const QLocale& yerel);
    // The moment printed in the page footer (now, when the layout is made, by default).
    void setBasimAni(const QDateTime& an);

    // "Teklif" until printing starts; then the quote number (the print job's name).
    QString raporAdi() const;
    void setRaporAdi(const QString& ad);
    // The PDF export's file name: the quote number + ".pdf" after Yukle.
    QString pdfDosyaAdi() const;
    void setPdfDosyaAdi(const QString& ad);

    // Set once a print job was accepted or a PDF file written; the caller reads it.
    bool yazdirildi() const;
    void setYazdirildi(bool b);

    // --- layout -------------------------------------------------------------------
    // Lays the report out afresh (anything laid out before is dropped); answers
    // the number of pages.
    int Hazirla();
    int sayfaSayisi();  // lays out when needed
    // Draws one page (0-based). The painter's origin is the sheet's top left corner,
    // and dpi is the painter's resolution (pixels per inch of the sheet).
    void SayfaCiz(QPainter& p, int sayfa, qreal dpi);
    // The page as a picture of this resolution (white paper).
    QImage SayfaResmi(int sayfa, qreal dpi);
    static QSizeF KagitMm() { return {210, 297}; }

    // Where a text is on a page (mm from the sheet's top left corner), for the
    // preview's find. Case is ignored.
    QList<QRectF> Bul(int sayfa, const QString& aranan);

    // Progress of printing and exports: (pages done, pages); false cancels.
    using TIlerleme = std::function<bool(int, int)>;

    // The printout's own page: A4 portrait, its printable area within margins of
    // 15 mm left and 10 mm elsewhere.
    static QPageLayout SayfaDuzeni();
    // Every page onto the device (a printer, a PDF writer) on the paper, orientation
    // and margins of duzen: the printable area is fitted within the margins (scaled
    // to the largest size that fits, centred across, at the top), so SayfaDuzeni()
    // prints the sheet as laid out. The device is given the whole sheet (no margins
    // of its own).
    TSonuc Yazdir(QPagedPaintDevice& cihaz, const QPageLayout& duzen,
                  const TIlerleme& ilerleme = {});
    TSonuc Yazdir(QPagedPaintDevice& cihaz, const TIlerleme& ilerleme = {});
    // PDF file (author "Dorvanta"); an existing file is replaced only when the whole
    // document was written. Sets the printed flag when the file is in place.
    TSonuc PdfAktar(const QString& dosya, const TIlerleme& ilerleme = {});
    // HTML file: each page a fixed-width block with its texts and rules; the rich
    // texts as pictures. Leaves the printed flag alone.
    TSonuc HtmlAktar(const QString& dosya, const TIlerleme& ilerleme = {});
    // Spreadsheet (.xlsx): the quote's data, lines and totals as cells, numbers as
    // numbers, a page break where the printout breaks. Leaves the printed flag alone.
    TSonuc XlsxAktar(const QString& dosya, const TIlerleme& ilerleme = {});

    // The font family the printout uses: Arial when installed, else Liberation Sans.
    static QString YaziTipi();

    struct Ozel;

  private:
    std::unique_ptr<Ozel> d;
};
