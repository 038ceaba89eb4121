/*
 * Gives every column name of TEKLIFLER and TEKLIF_URUNLER, and the two table names, as
 * compile-time QLatin1String constants, so code that binds a column spells it once. Apart from
 * Tablo and the integer widths, each constant holds text identical to its own identifier, so a
 * search for a column name finds both its constant and its uses. Both namespaces define
 * TEKLIF_TUTAR, TEKLIF_INDIRIM_ORAN and PK_TEKLIFLER with the same text, so only the namespace
 * qualifier tells which table is meant.
 */
#pragma once
// The column names of TEKLIFLER and TEKLIF_URUNLER, declared once. The editor,
// the lists and the printout bind columns through these names; TTeklif and
// TTeklifSatiri list their columns from them in the table's order.
#include <QLatin1String>

namespace Teklifler {
// Each constant is inline constexpr, so every translation unit that includes this header shares
// one definition and none needs run-time initialisation.
inline constexpr QLatin1String Tablo{"TEKLIFLER"};
// Widths of text columns that are filled from other tables (cut to fit there).
inline constexpr int HazirlayanGenisligi = 50;  // TEKLIF_HAZIRLAYAN
inline constexpr QLatin1String PK_TEKLIFLER{"PK_TEKLIFLER"};
inline constexpr QLatin1String TEKLIF_NU{"TEKLIF_NU"};
inline constexpr QLatin1String TEKLIF_TARIH{"TEKLIF_TARIH"};
inline constexpr QLatin1String TEKLIF_MIAT{"TEKLIF_MIAT"};
inline constexpr QLatin1String TEKLIF_KONU{"TEKLIF_KONU"};
inline constexpr QLatin1String TEKLIF_KUR_BIRIM{"TEKLIF_KUR_BIRIM"};
// Sixteen rate columns follow, each named TEKLIF_KUR_ plus a three-letter code. For example,
// TEKLIF_KUR_ plus USD gives the text of this line's constant.
inline constexpr QLatin1String TEKLIF_KUR_USD{"TEKLIF_KUR_USD"};
inline constexpr QLatin1String TEKLIF_KUR_EUR{"TEKLIF_KUR_EUR"};
inline constexpr QLatin1String TEKLIF_KUR_AUD{"TEKLIF_KUR_AUD"};
inline constexpr QLatin1String TEKLIF_KUR_DKK{"TEKLIF_KUR_DKK"};
inline constexpr QLatin1String TEKLIF_KUR_GBP{"TEKLIF_KUR_GBP"};
inline constexpr QLatin1String TEKLIF_KUR_CHF{"TEKLIF_KUR_CHF"};
inline constexpr QLatin1String TEKLIF_KUR_SEK{"TEKLIF_KUR_SEK"};
inline constexpr QLatin1String TEKLIF_KUR_CAD{"TEKLIF_KUR_CAD"};
inline constexpr QLatin1String TEKLIF_KUR_KWD{"TEKLIF_KUR_KWD"};
inline constexpr QLatin1String TEKLIF_KUR_NOK{"TEKLIF_KUR_NOK"};
inline constexpr QLatin1String TEKLIF_KUR_SAR{"TEKLIF_KUR_SAR"};
inline constexpr QLatin1String TEKLIF_KUR_JPY{"TEKLIF_KUR_JPY"};
inline constexpr QLatin1String TEKLIF_KUR_BGN{"TEKLIF_KUR_BGN"};
inline constexpr QLatin1String TEKLIF_KUR_RON{"TEKLIF_KUR_RON"};
inline constexpr QLatin1String TEKLIF_KUR_RUB{"TEKLIF_KUR_RUB"};
inline constexpr QLatin1String TEKLIF_KUR_IRR{"TEKLIF_KUR_IRR"};
// TEKLIF_KUR_ is the bare prefix of those sixteen names. Appending a code known only at run time
// builds the same text as the matching constant, with no lookup table between them.
inline constexpr QLatin1String TEKLIF_KUR_{"TEKLIF_KUR_"};
inline constexpr QLatin1String TEKLIF_TUTAR{"TEKLIF_TUTAR"};
inline constexpr QLatin1String TEKLIF_INDIRIM_TUTAR{"TEKLIF_INDIRIM_TUTAR"};
inline constexpr QLatin1String TEKLIF_INDIRIM_ORAN{"TEKLIF_INDIRIM_ORAN"};
inline constexpr QLatin1String TEKLIF_TUTAR_KDV{"TEKLIF_TUTAR_KDV"};
inline constexpr QLatin1String TEKLIF_GENEL_TOPLAM{"TEKLIF_GENEL_TOPLAM"};
inline constexpr QLatin1String TEKLIF_HAZIRLAYAN{"TEKLIF_HAZIRLAYAN"};
inline constexpr QLatin1String PK_TEKLIF_DURUMLAR{"PK_TEKLIF_DURUMLAR"};
inline constexpr QLatin1String TEKLIF_USTBILGI{"TEKLIF_USTBILGI"};
inline constexpr QLatin1String TEKLIF_USTBILGI_SAYFA{"TEKLIF_USTBILGI_SAYFA"};
inline constexpr QLatin1String TEKLIF_ALTBILGI{"TEKLIF_ALTBILGI"};
inline constexpr QLatin1String TEKLIF_ALTBILGI_SAYFA{"TEKLIF_ALTBILGI_SAYFA"};
inline constexpr QLatin1String TEKLIF_NOT{"TEKLIF_NOT"};
// From here to MUSTERI_ILGILI the names carry the MUSTERI_ prefix. PK_MUSTERILER has the same text
// as the column the customer picker searches with bul.
inline constexpr QLatin1String PK_MUSTERILER{"PK_MUSTERILER"};
inline constexpr QLatin1String MUSTERI_AD{"MUSTERI_AD"};
inline constexpr QLatin1String MUSTERI_TELEFON1{"MUSTERI_TELEFON1"};
inline constexpr QLatin1String MUSTERI_FAKS{"MUSTERI_FAKS"};
inline constexpr QLatin1String MUSTERI_EPOSTA{"MUSTERI_EPOSTA"};
inline constexpr QLatin1String MUSTERI_WEB{"MUSTERI_WEB"};
inline constexpr QLatin1String MUSTERI_ADRES{"MUSTERI_ADRES"};
inline constexpr QLatin1String MUSTERI_VERGI_DAIRE{"MUSTERI_VERGI_DAIRE"};
inline constexpr QLatin1String MUSTERI_VERGI_NO{"MUSTERI_VERGI_NO"};
inline constexpr QLatin1String MUSTERI_ILGILI{"MUSTERI_ILGILI"};
// The revision columns share the REVIZE stem: the bare name, a _SIRA one and an _ASLI one.
inline constexpr QLatin1String REVIZE{"REVIZE"};
inline constexpr QLatin1String REVIZE_SIRA{"REVIZE_SIRA"};
inline constexpr QLatin1String REVIZE_ASLI{"REVIZE_ASLI"};
inline constexpr QLatin1String RAPOR_BANKA_SATIR{"RAPOR_BANKA_SATIR"};
inline constexpr QLatin1String RAPOR_TEKLIF_UST{"RAPOR_TEKLIF_UST"};
inline constexpr QLatin1String RAPOR_TEKLIF_ALT{"RAPOR_TEKLIF_ALT"};
inline constexpr QLatin1String RAPOR_URUN_KOD{"RAPOR_URUN_KOD"};
inline constexpr QLatin1String RAPOR_URUN_INDIRIM{"RAPOR_URUN_INDIRIM"};
inline constexpr QLatin1String ODEME_SEKLI{"ODEME_SEKLI"};
// The last four columns are two date/user pairs, one under the KAYIT_ prefix and one under
// DEGISTIR_.
inline constexpr QLatin1String KAYIT_TARIH{"KAYIT_TARIH"};
inline constexpr QLatin1String KAYIT_KULLANICI{"KAYIT_KULLANICI"};
inline constexpr QLatin1String DEGISTIR_TARIH{"DEGISTIR_TARIH"};
inline constexpr QLatin1String DEGISTIR_KULLANICI{"DEGISTIR_KULLANICI"};
}  // namespace Teklifler

namespace TeklifUrunler {
inline constexpr QLatin1String Tablo{"TEKLIF_URUNLER"};
// URUN_AD's width, 200, is also the maximum length of the product picker's free-entry name field,
// so a typed name fits this column.
inline constexpr int UrunAdGenisligi = 200;     // URUN_AD
inline constexpr int AciklamaGenisligi = 2000;  // URUN_ACIKLAMA
// Has the same text as Teklifler::PK_TEKLIFLER, so a line row and its quote row share a column of
// the same name.
inline constexpr QLatin1String PK_TEKLIFLER{"PK_TEKLIFLER"};
inline constexpr QLatin1String PK_URUNLER{"PK_URUNLER"};
inline constexpr QLatin1String URUN_SIMGE{"URUN_SIMGE"};
inline constexpr QLatin1String URUN_KOD{"URUN_KOD"};
inline constexpr QLatin1String URUN_AD{"URUN_AD"};
inline constexpr QLatin1String URUN_MARKA{"URUN_MARKA"};
inline constexpr QLatin1String URUN_SATIS_BIRIM{"URUN_SATIS_BIRIM"};
inline constexpr QLatin1String URUN_SATIS_KDV_ORAN{"URUN_SATIS_KDV_ORAN"};
inline constexpr QLatin1String URUN_SATIS_FIYAT{"URUN_SATIS_FIYAT"};
inline constexpr QLatin1String URUN_SATIS_FIYAT_BIRIM{"URUN_SATIS_FIYAT_BIRIM"};
inline constexpr QLatin1String URUN_ACIKLAMA{"URUN_ACIKLAMA"};
inline constexpr QLatin1String URUN_KDV_DAHIL{"URUN_KDV_DAHIL"};
inline constexpr QLatin1String TEKLIF_MIKTAR{"TEKLIF_MIKTAR"};
inline constexpr QLatin1String TEKLIF_FIYAT{"TEKLIF_FIYAT"};
inline constexpr QLatin1String TEKLIF_TUTAR{"TEKLIF_TUTAR"};
inline constexpr QLatin1String TEKLIF_INDIRIM_ORAN{"TEKLIF_INDIRIM_ORAN"};
inline constexpr QLatin1String TEKLIF_NET_FIYAT{"TEKLIF_NET_FIYAT"};
inline constexpr QLatin1String TEKLIF_KDV_TUTAR{"TEKLIF_KDV_TUTAR"};
inline constexpr QLatin1String TEKLIF_TOPLAM_TUTAR{"TEKLIF_TOPLAM_TUTAR"};
inline constexpr QLatin1String SIRANU{"SIRANU"};
}  // namespace TeklifUrunler
