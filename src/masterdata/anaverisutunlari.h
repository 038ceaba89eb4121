/*
 * Each constant's text equals its own name; as inline constexpr QLatin1String values they are
 * views fixed at compile time, one definition shared by every file that includes this header.
 */
#pragma once
// The column names of MUSTERILER, URUNLER and URUN_BIRIMLER, declared once. The
// storage, the lists and the editors bind columns through these names.
#include <QLatin1String>

namespace Musteriler {
// The table name, kept beside the columns so SQL can be built from one namespace.
inline constexpr QLatin1String Tablo{"MUSTERILER"};
inline constexpr QLatin1String PK_MUSTERILER{"PK_MUSTERILER"};
// Greater than 0 marks a row from the ERP; the demo gives about a tenth of its rows 1 to 99999 and
// the rest 0.
inline constexpr QLatin1String PK_REFERANS{"PK_REFERANS"};
inline constexpr QLatin1String MUSTERI_KOD{"MUSTERI_KOD"};
inline constexpr QLatin1String MUSTERI_AD{"MUSTERI_AD"};
inline constexpr QLatin1String MUSTERI_TELEFON1{"MUSTERI_TELEFON1"};
inline constexpr QLatin1String MUSTERI_FAKS{"MUSTERI_FAKS"};
inline constexpr QLatin1String MUSTERI_EPOSTA{"MUSTERI_EPOSTA"};
inline constexpr QLatin1String MUSTERI_WEB{"MUSTERI_WEB"};
inline constexpr QLatin1String MUSTERI_ADRES{"MUSTERI_ADRES"};
inline constexpr QLatin1String ADRES_IL{"ADRES_IL"};
inline constexpr QLatin1String ADRES_ILCE{"ADRES_ILCE"};
inline constexpr QLatin1String ADRES_ULKE{"ADRES_ULKE"};
inline constexpr QLatin1String MUSTERI_VERGI_DAIRE{"MUSTERI_VERGI_DAIRE"};
inline constexpr QLatin1String MUSTERI_VERGI_NO{"MUSTERI_VERGI_NO"};
inline constexpr QLatin1String MUSTERI_ACIKLAMA{"MUSTERI_ACIKLAMA"};
// Holds the contacts as one comma list, the text TKisiListesi::Oku reads and Yaz writes.
inline constexpr QLatin1String MUSTERI_KISILER{"MUSTERI_KISILER"};
inline constexpr QLatin1String OZEL_KOD1{"OZEL_KOD1"};
inline constexpr QLatin1String OZEL_KOD2{"OZEL_KOD2"};
inline constexpr QLatin1String KAYIT_TARIH{"KAYIT_TARIH"};
// The demo writes the literal 'demo' here for every row it inserts.
inline constexpr QLatin1String KAYIT_KULLANICI{"KAYIT_KULLANICI"};
inline constexpr QLatin1String DEGISTIR_TARIH{"DEGISTIR_TARIH"};
inline constexpr QLatin1String DEGISTIR_KULLANICI{"DEGISTIR_KULLANICI"};
}  // namespace Musteriler

namespace Urunler {
inline constexpr QLatin1String Tablo{"URUNLER"};
inline constexpr QLatin1String PK_URUNLER{"PK_URUNLER"};
// Same text as Musteriler::PK_REFERANS, as are the stamp columns below; only the namespace tells
// the two tables' names apart in code.
inline constexpr QLatin1String PK_REFERANS{"PK_REFERANS"};
inline constexpr QLatin1String URUN_KOD{"URUN_KOD"};
inline constexpr QLatin1String URUN_AD{"URUN_AD"};
inline constexpr QLatin1String URUN_MARKA{"URUN_MARKA"};
// Its value is a PK_BIRIM of URUN_BIRIMLER.
inline constexpr QLatin1String URUN_SATIS_BIRIM{"URUN_SATIS_BIRIM"};
inline constexpr QLatin1String URUN_SATIS_FIYAT{"URUN_SATIS_FIYAT"};
inline constexpr QLatin1String URUN_SATIS_FIYAT_BIRIM{"URUN_SATIS_FIYAT_BIRIM"};
inline constexpr QLatin1String URUN_SATIS_KDV_ORAN{"URUN_SATIS_KDV_ORAN"};
inline constexpr QLatin1String URUN_ACIKLAMA{"URUN_ACIKLAMA"};
inline constexpr QLatin1String KAYIT_TARIH{"KAYIT_TARIH"};
inline constexpr QLatin1String KAYIT_KULLANICI{"KAYIT_KULLANICI"};
inline constexpr QLatin1String DEGISTIR_TARIH{"DEGISTIR_TARIH"};
inline constexpr QLatin1String DEGISTIR_KULLANICI{"DEGISTIR_KULLANICI"};
}  // namespace Urunler

namespace UrunBirimler {
inline constexpr QLatin1String Tablo{"URUN_BIRIMLER"};
// Both the key and the unit code shown on products; TBirimDeposu::Kaydet can change it, which is
// why it takes the old code.
inline constexpr QLatin1String PK_BIRIM{"PK_BIRIM"};
inline constexpr QLatin1String BIRIM_AD{"BIRIM_AD"};
}  // namespace UrunBirimler
