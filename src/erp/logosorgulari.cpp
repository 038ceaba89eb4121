/*
 * Builds the two Logo query texts, puts a checked table code into their table names, and turns
 * Logo column values into the program's text forms: a joined address, a cleaned document text, a
 * quoted contacts list and decoded document bytes. All of it is string work on Qt types, with no
 * database access. The only shared state is the CR LF line end, which the address and document
 * text functions use.
 */
#include "erp/logosorgulari.h"

#include <QStringDecoder>
#include <QStringList>

namespace LogoSorgulari {

QString MusteriSorgusu() {
    return QStringLiteral(
        "SELECT C.LOGICALREF, C.ACTIVE, C.CODE, C.DEFINITION_, C.ADDR1, C.ADDR2, C.SPECODE, "
        "C.SPECODE5, C.TOWN, C.CITY, C.COUNTRY, C.POSTCODE, C.TELNRS1, C.TELNRS2, C.FAXNR, "
        "C.TAXNR, C.TAXOFFICE, C.INCHARGE, C.EMAILADDR, C.WEBADDR, "
        "SUBSTRING(F.LDATA, 1, ?) AS ACIKLAMA "
        "FROM [dbo].[LG_010_CLCARD] C "
        "LEFT OUTER JOIN [dbo].[LG_010_FIRMDOC] F ON C.LOGICALREF = F.INFOREF "
        "WHERE C.ACTIVE = 0");
}

QString UrunSorgusu() {
    return QStringLiteral(
        "SELECT I.LOGICALREF, I.ACTIVE, I.CODE, I.NAME, I.SELLVAT AS KDV, P.PRICE AS FIYAT, "
        "C.CURCODE AS FIYATBIRIM, U.NAME AS BIRIM "
        "FROM [dbo].[LG_010_ITEMS] I "
        "LEFT OUTER JOIN [dbo].[LG_010_PRCLIST] P ON I.LOGICALREF = P.CARDREF "
        "LEFT OUTER JOIN [dbo].[LG_010_UNITSETF] U ON I.UNITSETREF = U.LOGICALREF "
        "LEFT OUTER JOIN [dbo].[L_CURRENCYLIST] C ON P.CURRENCY = C.LOGICALREF "
        "WHERE I.ACTIVE = 0 AND I.NAME <> ''");
}

// For a column of 100 characters this gives 4*100+4 = 404 bytes. A width of 0 or below is taken as
// unknown and gives 65536.
int BelgeSiniri(int genislik) {
    return genislik > 0 ? 4 * genislik + 4 : 64 * 1024;
}

bool TabloKoduGecerliMi(const QString& kod) {
    if (kod.isEmpty()) return false;
    // Each UTF-16 unit is compared on its own, so a Turkish letter such as 'İ' or 'ç', a blank or
    // an underscore makes the code invalid.
    for (const QChar c : kod) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

TDegerSonucu<QString> TabloKodunuKoy(const QString& sql, const QString& kod) {
    if (!TabloKoduGecerliMi(kod))
        return TDegerSonucu<QString>::hata(
            QStringLiteral("Tablo Yıl Kodu yalnız A–Z harfleri ve rakamlardan oluşabilir."));
    QString s = sql;
    // Every occurrence is replaced, not just the first: with kod "022", [LG_010_CLCARD] becomes
    // [LG_022_CLCARD]. L_CURRENCYLIST contains no "_010_" and stays as it is.
    s.replace(QStringLiteral("_010_"), QLatin1Char('_') + kod + QLatin1Char('_'));
    return s;
}

}  // namespace LogoSorgulari

namespace {
const QLatin1String kSatirSonu("\r\n");
}

QString AdresBirlestir(const QString& addr1, const QString& addr2, const QString& postcode,
                       const QString& town, const QString& city, const QString& country) {
    QString s = addr1;
    if (!addr2.isEmpty()) s += kSatirSonu + addr2;
    // This line break is always added, even when postcode, town and city are all empty. Example:
    // "A", "", "34000", "Kadıköy", "İstanbul", "TÜRKİYE" gives "A\r\n34000 Kadıköy / İstanbul".
    s += kSatirSonu;
    if (!postcode.isEmpty()) s += postcode + QLatin1Char(' ');
    if (!town.isEmpty()) s += town + QLatin1String(" / ");
    if (!city.isEmpty()) s += city;
    // The comparison is exact and case-sensitive, so "Türkiye" is still appended.
    if (!country.isEmpty() && country != QStringLiteral("TÜRKİYE")) s += kSatirSonu + country;
    return s;
}

QString AciklamaTemizle(const QString& metin) {
    QString s;
    s.reserve(metin.size());
    for (const QChar c : metin) {
        const char16_t u = c.unicode();
        // Tab (9), LF (10) and CR (13) are kept. A value of 0 lies outside the range and is copied
        // unchanged.
        if (u >= 1 && u <= 31 && u != 9 && u != 10 && u != 13)
            s += kSatirSonu;
        else
            s += c;
    }
    return s;
}

QString YetkiliListesi(const QString& metin) {
    // Without this check, an empty text would yield one quoted empty name.
    if (metin.isEmpty()) return {};
    QStringList adlar;
    QString ad;
    for (const QChar c : metin) {
        if (c == QLatin1Char(',') || c == QLatin1Char('*') || c == QLatin1Char('/') ||
            c == QLatin1Char('-') || c == QLatin1Char(';')) {
            // Consecutive or trailing separators produce empty names. For example, "Ali, Veli/"
            // gives "Ali"," Veli","" with the leading blank kept.
            adlar << ad;
            ad.clear();
        } else {
            ad += c;
        }
    }
    adlar << ad;
    QString s;
    for (QString& a : adlar) {
        if (!s.isEmpty()) s += QLatin1Char(',');
        // An embedded double quote is doubled, so a name like Ali "Can" becomes "Ali ""Can""".
        a.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        s += QLatin1Char('"') + a + QLatin1Char('"');
    }
    return s;
}

QString BelgeMetni(const QByteArray& veri, bool kesik) {
    // A stateful decoder keeps an incomplete last character back instead of failing.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        kesik ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(veri);
    // When the bytes are not cut, an incomplete last character counts as an error. That sends the
    // whole text to the code page fallback below.
    if (!utf8.hasError()) return s;
    QStringDecoder tr("windows-1254");
    // When no decoder for that code page is available, each byte becomes the character of the same
    // value.
    if (tr.isValid()) return tr.decode(veri);
    return QString::fromLatin1(veri);
}
