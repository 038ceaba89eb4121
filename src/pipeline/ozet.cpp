/*
 * Builds the summary figures from one derived table of the period's quotes, all read inside one
 * transaction. TOkuma runs each grouped SELECT over that table with the same bound values. aylar
 * fills the status totals, the month lists and the decision days, and kazanmalar fills the
 * per-preparer and per-customer wins. sirala and enIyiler then order those lists and pick the top
 * customers. GosterimKuruOku separately finds the rate and day for showing TL figures in another
 * currency.
 */
#include "pipeline/ozet.h"

#include <QCollator>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "core/dm1.h"
#include "pipeline/parakurali.h"
#include "quotes/teklif.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"

// With yil 0 and bugun in month 5 of year Y, the month start Y-05-01 moves back eleven months to
// Y-1-06-01. That gives twelve calendar months including the current one.
QDate TOzetKosulu::baslangic() const {
    if (yil > 0) return QDate(yil, 1, 1);
    const QDate ay(bugun.year(), bugun.month(), 1);
    return ay.addMonths(-11);
}

QDate TOzetKosulu::bitis() const {
    // An exclusive end: 1 January of the next year, or tomorrow so that the "< ?" bound still
    // takes today.
    return yil > 0 ? QDate(yil + 1, 1, 1) : bugun.addDays(1);
}

double Kurusa(double tl) {
    // Two decimals, with halves away from zero: 10.456 gives 1045.6, then 1046, then 10.46.
    return std::round(tl * 100.0) / 100.0;
}

namespace {
using namespace ParaKurali;

// The quotes of the period as a derived table D: K category, TL figure, T date,
// M validity, KG decision day, H preparer, MK customer key, MA customer name, A the
// day a quote's month is counted by (a decision's day, else the validity).
QString kaynak(const TOzetKosulu& k) {
    using namespace Teklifler;
    // The placeholders run in this order: the day inside KategoriSql (in the select list), the two
    // TEKLIF_TARIH bounds, then the optional preparer. A is the decision day for accepted or
    // rejected quotes and the validity date for every other status.
    return QStringLiteral("(SELECT ") + KategoriSql() + QStringLiteral(" AS K, ") + TlSql() +
           QStringLiteral(" AS TL, ") + TEKLIF_TARIH + QStringLiteral(" AS T, ") + TEKLIF_MIAT +
           QStringLiteral(" AS M, ") + KararGunuSql() + QStringLiteral(" AS KG, ") +
           TEKLIF_HAZIRLAYAN + QStringLiteral(" AS H, ") + PK_MUSTERILER +
           QStringLiteral(" AS MK, ") + MUSTERI_AD + QStringLiteral(" AS MA, IIF(") +
           PK_TEKLIF_DURUMLAR + QStringLiteral(" IN (%1, %2), ").arg(Kabul).arg(Red) +
           KararGunuSql() + QStringLiteral(", ") + TEKLIF_MIAT + QStringLiteral(") AS A FROM ") +
           Tablo + QStringLiteral(" WHERE ") + SonSurumSql() + QStringLiteral(" AND ") +
           TEKLIF_TARIH + QStringLiteral(" >= ? AND ") + TEKLIF_TARIH + QStringLiteral(" < ?") +
           (k.hazirlayan.isEmpty()
                ? QString()
                : QStringLiteral(" AND ") + TEKLIF_HAZIRLAYAN + QStringLiteral(" = ?")) +
           QStringLiteral(") D");
}

QVariantList degerler(const TOzetKosulu& k) {
    // The order must match the "?" order of kaynak; the day comes first because KategoriSql sits
    // in the select list.
    QVariantList p = {k.bugun, k.baslangic(), k.bitis()};
    if (!k.hazirlayan.isEmpty()) p << k.hazirlayan;
    return p;
}

TDurumToplami toplam(const QSqlQuery& q, int adet, int tl) {
    return {q.value(adet).toInt(), q.value(tl).toDouble()};
}

void ekle(TDurumToplami& t, const TDurumToplami& e) {
    t.adet += e.adet;
    t.tl += e.tl;
}

void yuvarla(TDurumToplami& t) {
    t.tl = Kurusa(t.tl);
}

// Holds the connection, the derived table text and its bound values, so that every query of one
// summary binds identical parameters. secim and kalan must add no placeholders of their own.
class TOkuma {
  public:
    TOkuma(QSqlDatabase db, const TOzetKosulu& k)
        : m_db(db), m_kaynak(kaynak(k)), m_p(degerler(k)) {}
    // Runs "SELECT secim FROM D kalan" and hands every row to f.
    template <typename F>
    bool oku(const QString& secim, const QString& kalan, F&& f) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT ") + secim + QStringLiteral(" FROM ") + m_kaynak +
                               QLatin1Char(' ') + kalan,
                           m_p, &m_hata))
            return false;
        while (q.next()) f(q);
        return true;
    }
    QString hata() const { return m_hata; }

  private:
    QSqlDatabase m_db;
    QString m_kaynak;
    QVariantList m_p;
    // The message of the last failed query, read by OzetOku after a failure.
    QString m_hata;
};

// Any value outside the five categories gives null, which aylar skips.
TDurumToplami* durumYeri(TOzetRakamlari& z, int k) {
    switch (k) {
        case Taslak:
            return &z.taslak;
        case Beklemede:
            return &z.beklemede;
        case SuresiGecen:
            return &z.suresiGecen;
        case Kabul:
            return &z.kabul;
        case Red:
            return &z.red;
    }
    return nullptr;
}

// One pass by category and month: the status totals, the pending amounts by month
// of validity, the decisions by month (an expired quote's month is that of its
// validity) and the days to a decision.
bool aylar(TOkuma& o, TOzetRakamlari& z) {
    double gun = 0;
    // Columns 5 and 6 are the summed days from quote date to decision and the number of dated
    // rows. They are ordered by year, then month, then category, so one month's rows arrive
    // together.
    const bool ok =
        o.oku(QStringLiteral("K, EXTRACT(YEAR FROM A), EXTRACT(MONTH FROM A), COUNT(*), SUM(TL), "
                             "SUM(IIF(T IS NULL, 0, KG - T)), SUM(IIF(T IS NULL, 0, 1))"),
              QStringLiteral("GROUP BY 1, 2, 3 ORDER BY 2, 3, 1"), [&](const QSqlQuery& q) {
                  const int k = q.value(0).toInt();
                  // A NULL category is left out of every figure.
                  TDurumToplami* d = q.isNull(0) ? nullptr : durumYeri(z, k);
                  if (!d) return;
                  const TDurumToplami t = toplam(q, 3, 4);
                  ekle(*d, t);
                  // Only accepted and rejected rows feed the decision days; expired ones do not.
                  if (k == Kabul || k == Red) {
                      gun += q.value(5).toDouble();
                      z.kararAdedi += q.value(6).toInt();
                  }
                  // A row with no A counts in the status totals but in no month list.
                  if (q.isNull(1)) return;
                  const int yil = q.value(1).toInt(), ay = q.value(2).toInt();
                  if (k == Beklemede) {
                      z.bekleyenAylar.append({yil, ay, t});
                  } else if (k == Kabul || k == Red || k == SuresiGecen) {
                      // A new month entry is opened only when year or month changes, which relies
                      // on the ORDER BY 2, 3, 1.
                      if (z.kararAylari.isEmpty() || z.kararAylari.last().yil != yil ||
                          z.kararAylari.last().ay != ay)
                          z.kararAylari.append({yil, ay, {}, {}, {}});
                      TAyKararlari& a = z.kararAylari.last();
                      (k == Kabul ? a.kabul : k == Red ? a.red : a.suresiGecen) = t;
                  }
              });
    // No decisions gives 0. Day sums 10 and 20 over counts 2 and 3 give 30 / 5 = 6.
    z.ortalamaKararGunu = z.kararAdedi ? gun / z.kararAdedi : 0;
    // Rounding happens after summing, so the kuruş rounding applies to each total once.
    for (TDurumToplami* t : {&z.taslak, &z.beklemede, &z.suresiGecen, &z.kabul, &z.red})
        yuvarla(*t);
    for (TAyToplami& a : z.bekleyenAylar) yuvarla(a.toplam);
    for (TAyKararlari& a : z.kararAylari)
        for (TDurumToplami* t : {&a.kabul, &a.red, &a.suresiGecen}) yuvarla(*t);
    return ok;
}

// Accepted and decided per group of a column: the groups' rows by category.
bool kazanmalar(TOkuma& o, const QString& anahtar, const QString& ad, bool sadeceKarar,
                QList<TKazanma>& l) {
    // Maps the group key text to its index in l, since each group arrives as one row per category.
    QHash<QString, int> yer;
    const bool ok = o.oku(
        anahtar + QStringLiteral(", ") + ad + QStringLiteral(", K, COUNT(*), SUM(TL)"),
        (sadeceKarar ? QStringLiteral("WHERE K IN (%1, %2) ").arg(Kabul).arg(Red) : QString()) +
            QStringLiteral("GROUP BY 1, 3"),
        [&](const QSqlQuery& q) {
            const QString a = q.value(0).toString();
            auto it = yer.constFind(a);
            if (it == yer.cend()) {
                it = yer.insert(a, int(l.size()));
                TKazanma k;
                // For preparers the key column is the name text, so toInt yields 0 unless that
                // text is a number.
                k.anahtar = q.value(0).toInt();
                k.ad = q.value(1).toString();
                l.append(k);
            }
            TKazanma& k = l[*it];
            const int d = q.value(2).toInt();
            const TDurumToplami t = toplam(q, 3, 4);
            if (d == Kabul) ekle(k.kabul, t);
            // kabul gets accepted rows only; karar gets accepted plus rejected.
            if (d == Kabul || d == Red) ekle(k.karar, t);
        });
    for (TKazanma& k : l) {
        yuvarla(k.kabul);
        yuvarla(k.karar);
    }
    return ok;
}

void sirala(TOzetRakamlari& z) {
    // Turkish collation, so letters such as İ and Ş sort in Turkish order.
    QCollator c(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::sort(z.hazirlayanlar.begin(), z.hazirlayanlar.end(),
              [&](const TKazanma& a, const TKazanma& b) { return c.compare(a.ad, b.ad) < 0; });
    // Most decided first, then by name and key.
    std::sort(z.musteriler.begin(), z.musteriler.end(), [&](const TKazanma& a, const TKazanma& b) {
        if (a.karar.adet != b.karar.adet) return a.karar.adet > b.karar.adet;
        // Equal decision counts fall back to collated name, then key, so the order is complete.
        if (const int n = c.compare(a.ad, b.ad)) return n < 0;
        return a.anahtar < b.anahtar;
    });
}

void enIyiler(TOzetRakamlari& z) {
    QList<TKazanma> l;
    for (const TKazanma& k : z.musteriler)
        if (k.kabul.tl > 0) l.append(k);
    // stable_sort keeps the order from sirala among equal accepted TL.
    std::stable_sort(l.begin(), l.end(),
                     [](const TKazanma& a, const TKazanma& b) { return a.kabul.tl > b.kabul.tl; });
    if (l.size() > 10) l.resize(10);
    z.enIyiMusteriler = l;
}
}  // namespace

TDegerSonucu<TOzetRakamlari> OzetOku(QSqlDatabase db, const TOzetKosulu& kosul) {
    // Rejected before any query, since the day is bound into every statement.
    if (!kosul.bugun.isValid()) return TSonuc::hata(QStringLiteral("Özet günü geçersiz."));
    // One transaction: every figure from the same snapshot.
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    TOkuma o(db, kosul);
    TOzetRakamlari z;
    // Stops at the first failing read, whose message o.hata() then holds.
    if (!aylar(o, z) ||
        !kazanmalar(o, QStringLiteral("H"), QStringLiteral("H"), false, z.hazirlayanlar) ||
        !kazanmalar(o, QStringLiteral("MK"), QStringLiteral("MAX(MA)"), true, z.musteriler))
        return TSonuc::hata(o.hata());
    sirala(z);
    enIyiler(z);
    QString hata;
    // A failed commit discards the figures already read.
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return z;
}

TDegerSonucu<TGosterimKuru> GosterimKuruOku(QSqlDatabase db, const QString& birim) {
    TGosterimKuru g;
    g.birim = birim;
    // TL needs no rate: kur 1 and no day.
    if (birim == Doviz::TL) return g;
    if (Doviz::KurSutunu(birim).isEmpty())
        return TSonuc::hata(QStringLiteral("Bilinmeyen para birimi: %1").arg(birim));
    TTeklifDeposu depo(db);
    const TDegerSonucu<QString> tur = depo.KurTuru();
    if (!tur) return tur.sonuc();
    const TDegerSonucu<double> kur = depo.KurOku(birim, Doviz::KurTuruSutunu(*tur));
    if (!kur) return kur.sonuc();
    // A rate that is not greater than 0 counts as no stored rate.
    if (*kur <= 0)
        return TSonuc::hata(
            QStringLiteral("%1 için kayıtlı kur yok. Kurları güncelleyip yeniden deneyin.")
                .arg(birim));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(
            q, QStringLiteral("SELECT MAX(KUR_TARIH) FROM DOVIZ_KURLAR WHERE PK_DOVIZLER = ?"),
            {birim}, &hata))
        return TSonuc::hata(hata);
    g.kur = *kur;
    // MAX always returns one row; with no stored rate day it is NULL and gun stays invalid.
    g.gun = q.next() ? q.value(0).toDate() : QDate();
    return g;
}
