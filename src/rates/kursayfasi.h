#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Reading the central bank's daily rate publications: the fixed-width rate page
// (.html) and the daily XML file (.xml). Pure functions, no database, no network.

struct TKurSatiri {
    QString kod;
    double dovizAlis = 0;
    double dovizSatis = 0;
    double efektifAlis = 0;
    double efektifSatis = 0;
};

struct TKurSayfasi {
    enum class Bicim { Bilinmiyor, Sayfa, Xml };
    Bicim bicim = Bicim::Bilinmiyor;
    QDate tarih;                 // the date the publication carries
    QList<TKurSatiri> satirlar;  // the known codes the publication carries, in the fixed order
    QString hata;                // why it could not be read (Turkish); empty when read
    bool gecerli() const { return hata.isEmpty() && tarih.isValid(); }
};

namespace KurSayfasi {
// The sixteen foreign currencies the program keeps, in the order they are stored.
const QStringList& KurKodlari();

// Decides the form from the content: a Tarih_Date root near the start means the
// XML file, anything else is read as the fixed-width page.
TKurSayfasi Oku(const QByteArray& govde);
TKurSayfasi SayfaOku(const QByteArray& govde);
TKurSayfasi XmlOku(const QByteArray& govde);

// A rate text with "." as decimal point and no thousands separators, whatever the
// locale; empty or unreadable gives 0 (ok=false for unreadable).
double SayiOku(QStringView metin, bool* ok = nullptr);
// "month/day/four-digit year"; an invalid QDate when it does not read.
QDate TarihOku(QStringView metin);
}  // namespace KurSayfasi
