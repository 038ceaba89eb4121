/*
 * Seeds the database behind a Tdm1 with a fixed set of quotes in TL, USD and EUR, across several
 * states and revisions. It then adds one history event and today's USD and EUR rates. Yaz inserts
 * the quote rows in table order through vt().Calistir, then the history row, then the rates, and
 * returns false on the first statement that fails after logging its message. Kurus turns a TL
 * amount into whole kuruş so figures such as the hand-worked ones in the table can be compared
 * exactly.
 */
#include "takipornek.h"

#include <QDateTime>
#include <QDebug>
#include <cmath>

#include "core/dm1.h"

namespace TakipOrnek {

namespace {
// One quote row; its fields follow the column header of the table below, and the comment at each
// row's end is its TL figure.
struct TSatir {
    int anahtar;
    // ISO date strings; kayit and degistir are date-times, and degistir is null for a quote that
    // was never changed.
    const char *tarih, *miat, *birim;
    double usd, eur, genel;
    // durum is the status key, and revize, sira and asli describe revisions: row 8 has REVIZE 1,
    // and row 19 points back to it with REVIZE_ASLI 8 and REVIZE_SIRA 1.
    int durum, revize, sira, asli, musteri;
    const char *musteriAd, *hazirlayan, *kayit, *kullanici, *degistir;
};

// TL figure by hand (total × the quote's own rate, to the kuruş) in the last column.
// clang-format off
const TSatir kSatirlar[] = {
    // key  date          validity      cur    USD    EUR    total     st rv sq ch cu
    {1,  "2026-03-20", "2026-03-27", "TL",  32,    35,    1000.5,   10, 0, 0, 0, 1, "Anka",  "AYŞE",   "2026-03-20T10:00:00", "ayse",   nullptr},                // 1000.50
    {2,  "2026-02-24", "2026-03-26", "USD", 32.25, 35,    2000.25,  10, 0, 0, 0, 2, "Berk",  "AYŞE",   "2026-03-16T10:00:00", "ayse",   nullptr},                // 64508.06
    {3,  "2026-03-17", "2026-03-31", "EUR", 32,    35.5,  1500.75,  10, 0, 0, 0, 2, "Berk",  "MEHMET", "2026-03-17T10:00:00", "mehmet", "2026-03-18T10:00:00"},  // 53276.63
    {4,  "2026-02-01", "2026-04-01", "EUR", 32,    36,    800,      10, 0, 0, 0, 1, "Anka",  "AYŞE",   "2026-02-01T10:00:00", "ayse",   "2026-03-20T10:00:00"},  // 28800.00
    {5,  "2026-03-01", "2026-04-03", "TL",  32,    35,    250.25,   10, 0, 0, 0, 3, "Ceren", "MEHMET", "2026-03-01T09:00:00", "mehmet", nullptr},                // 250.25
    {6,  "2026-01-01", "2026-04-04", "USD", 31.75, 35,    100.5,    10, 0, 0, 0, 3, "Ceren", "AYŞE",   "2026-01-01T10:00:00", "ayse",   "2026-03-13T09:00:00"},  // 3190.88
    {7,  "2026-01-01", "2026-05-15", "TL",  32,    35,    5000,     10, 0, 0, 0, 1, "Anka",  "AYŞE",   "2026-01-01T10:00:00", "ayse",   "2026-03-12T18:00:00"},  // 5000.00
    {8,  "2026-01-20", "2026-03-20", "USD", 30,    35,    9999,     10, 1, 0, 8, 2, "Berk",  "AYŞE",   "2026-01-20T10:00:00", "ayse",   "2026-01-26T10:00:00"},  // earlier version
    {19, "2026-01-26", "2026-02-25", "USD", 30.5,  35,    3000.5,   20, 0, 1, 8, 2, "Berk",  "AYŞE",   "2026-01-26T10:00:00", "ayse",   "2026-02-10T12:00:00"},  // 91515.25
    {9,  "2025-12-15", "2026-01-14", "TL",  32,    35,    12000.75, 20, 0, 0, 0, 1, "Anka",  "AYŞE",   "2025-12-15T10:00:00", "ayse",   "2026-01-05T10:00:00"},  // 12000.75
    {10, "2026-02-02", "2026-03-04", "EUR", 32,    34.75, 400.25,   30, 0, 0, 0, 2, "Berk",  "AYŞE",   "2026-02-02T10:00:00", "ayse",   "2026-02-12T10:00:00"},  // 13908.69
    {11, "2026-03-02", "2026-04-01", "TL",  32,    35,    700,      30, 0, 0, 0, 1, "Anka",  "MEHMET", "2026-03-02T10:00:00", "mehmet", "2026-03-04T10:00:00"},  // 700.00
    {12, "2026-03-25", "2026-04-24", "TL",  32,    35,    50.5,     0,  0, 0, 0, 1, "Anka",  "AYŞE",   "2026-03-25T10:00:00", "ayse",   nullptr},                // 50.50
    {13, "2026-03-26", "2026-04-25", "USD", 33,    35,    10,       0,  0, 0, 0, 2, "Berk",  "AYŞE",   "2026-03-26T10:00:00", "ayse",   nullptr},                // 330.00
    {14, "2025-03-31", "2025-04-30", "TL",  32,    35,    7777,     20, 0, 0, 0, 1, "Anka",  "AYŞE",   "2025-03-31T10:00:00", "ayse",   "2025-04-05T10:00:00"},  // 7777.00
    {15, "2025-04-01", "2025-05-01", "USD", 20.25, 22,    1000,     20, 0, 0, 0, 3, "Ceren", "AYŞE",   "2025-04-01T10:00:00", "ayse",   "2025-04-11T10:00:00"},  // 20250.00
    {16, "2026-01-29", "2026-02-28", "EUR", 30,    33.25, 600.5,    10, 0, 0, 0, 3, "Ceren", "AYŞE",   "2026-03-20T10:00:00", "ayse",   nullptr},                // 19966.63
    {17, "2026-03-10", "2026-03-29", "TL",  32,    35,    300,      10, 0, 0, 0, 1, "Anka",  "AYŞE",   "2026-03-20T10:00:00", "ayse",   nullptr},                // 300.00
    {18, "2026-03-16", "2026-03-30", "TL",  32,    35,    125.5,    10, 0, 0, 0, 2, "Berk",  "AYŞE",   "2026-03-20T10:00:00", "ayse",   nullptr},                // 125.50
};
// clang-format on

QVariant zaman(const char* s) {
    // A null pointer gives a null QVariant typed as QDateTime, so the parameter binds as a null
    // timestamp and not as an untyped null.
    return s ? QVariant(QDateTime::fromString(QString::fromLatin1(s), Qt::ISODate))
             : QVariant(QMetaType(QMetaType::QDateTime));
}
}  // namespace

bool Yaz(Tdm1& dm) {
    // Rows go in table order, so key 19 is written right after key 8. A TL figure is the total
    // times the rate of its currency, e.g. row 2 gives 2000.25 × 32.25 = 64508.0625, written as
    // 64508.06.
    for (const TSatir& s : kSatirlar) {
        // The quote number is "T-" plus the key, e.g. "T-5", which the history insert below
        // repeats.
        const TSonuc r = dm.vt().Calistir(
            QStringLiteral(
                "INSERT INTO TEKLIFLER (PK_TEKLIFLER, TEKLIF_NU, TEKLIF_TARIH, TEKLIF_MIAT, "
                "TEKLIF_KUR_BIRIM, TEKLIF_KUR_USD, TEKLIF_KUR_EUR, TEKLIF_GENEL_TOPLAM, "
                "PK_TEKLIF_DURUMLAR, REVIZE, REVIZE_SIRA, REVIZE_ASLI, PK_MUSTERILER, MUSTERI_AD, "
                "MUSTERI_ILGILI, TEKLIF_KONU, TEKLIF_HAZIRLAYAN, KAYIT_TARIH, KAYIT_KULLANICI, "
                "DEGISTIR_TARIH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?)"),
            {s.anahtar,
             QStringLiteral("T-%1").arg(s.anahtar),
             QDate::fromString(QString::fromLatin1(s.tarih), Qt::ISODate),
             QDate::fromString(QString::fromLatin1(s.miat), Qt::ISODate),
             QString::fromLatin1(s.birim),
             s.usd,
             s.eur,
             s.genel,
             s.durum,
             s.revize,
             s.sira,
             s.asli,
             s.musteri,
             QString::fromUtf8(s.musteriAd),
             QStringLiteral("İlgili %1").arg(s.anahtar),
             QStringLiteral("Konu %1").arg(s.anahtar),
             QString::fromUtf8(s.hazirlayan),
             zaman(s.kayit),
             QString::fromLatin1(s.kullanici),
             zaman(s.degistir)});
        // Stops at the first failed insert, logging the database's message.
        if (!r) {
            qWarning() << r.mesaj();
            return false;
        }
    }
    // Quote 5, quiet since its creation, had an event in its history since.
    if (const TSonuc r = dm.vt().Calistir(
            QStringLiteral("INSERT INTO TEKLIF_GECMISI (PK_TEKLIFLER, TEKLIF_NU, OLAY_TARIH, "
                           "KULLANICI, OLAY) VALUES (5, 'T-5', ?, 'mehmet', 'YAZDIRILDI')"),
            {QDateTime(QDate(2026, 3, 20), QTime(10, 0))});
        !r) {
        qWarning() << r.mesaj();
        return false;
    }
    // The rates of the day differ from every quote's own.
    for (const auto& [kod, kur] : {std::pair{"USD", 40.0}, std::pair{"EUR", 45.0}}) {
        // UPDATE OR INSERT with MATCHING updates the row for the same date and currency, so a
        // second run does not add another one.
        const TSonuc r = dm.vt().Calistir(
            QStringLiteral("UPDATE OR INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, "
                           "DOVIZ_ALIS, DOVIZ_SATIS, EFEKTIF_ALIS, EFEKTIF_SATIS, KAYNAK) "
                           "VALUES (?, ?, ?, ?, ?, ?, 1) MATCHING (KUR_TARIH, PK_DOVIZLER)"),
            {Bugun, QString::fromLatin1(kod), kur, kur, kur, kur});
        if (!r) {
            qWarning() << r.mesaj();
            return false;
        }
    }
    return true;
}

qint64 Kurus(double tl) {
    return qint64(std::llround(tl * 100.0));
}

}  // namespace TakipOrnek
