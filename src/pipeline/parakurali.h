#pragma once
// The money rule of the follow-up list, the summary and the command line, written
// once as SQL pieces over TEKLIFLER (column names from quotes/teklifsutunlari.h,
// nothing from input):
//   - a quote's TL figure is its grand total with VAT (TEKLIF_GENEL_TOPLAM, the
//     total the quotes list shows) times the quote's own stored rate of its currency
//     (TEKLIF_KUR_<code>), rounded to the kuruş; TL quotes count as they are. A
//     currency without a rate column has no TL figure (NULL: left out of sums);
//   - only the last version of a revision chain counts (the quotes list's rule);
//   - "expired" is a pending quote whose validity date lies before the day, as the
//     quotes list counts and colours it; the day is a bound value so that a stand-in
//     day can be given.
#include <QDate>
#include <QString>
#include <QVariantList>

namespace ParaKurali {
// The statuses a summary sorts a quote into: the stored ones, with pending split
// into still valid and expired.
enum Kategori {
    Taslak = 0,
    Beklemede = 10,  // pending, validity not past
    SuresiGecen = 11,
    Kabul = 20,
    Red = 30,
};

// The TL figure of one row of TEKLIFLER (an expression, no placeholders).
QString TlSql();
// The last versions only (no placeholders).
QString SonSurumSql();
// A pending quote past its validity on the day bound to its one placeholder.
QString SuresiGecenSql();
// The category of a row (Kategori); one placeholder: the day.
QString KategoriSql();
// A quote's day of decision: its last change, else its creation (an expression).
QString KararGunuSql();
}  // namespace ParaKurali
