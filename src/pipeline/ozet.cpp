#include "pipeline/ozet.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "core/dm1.h"
#include "pipeline/parakurali.h"
#include "quotes/teklif.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"

QDate TOzetKosulu::baslangic() const {
    if (yil > 0) return QDate(yil, 1, 1);
    const QDate ay(bugun.year(), bugun.month(), 1);
    return ay.addMonths(-11);
}

QDate TOzetKosulu::bitis() const {
    return yil > 0 ? QDate(yil + 1, 1, 1) : bugun.addDays(1);
}

double Kurusa(double tl) {
    return std::round(tl * 100.0) / 100.0;
}

namespace {
using namespace ParaKurali;

// The quotes of the period as a derived table D: K category, TL figure, T date,
// M validity, KG decision day, H preparer, MK customer key, MA customer name.
QString kaynak(const TOzetKosulu& k) {
    using namespace Teklifler;
    return QStringLiteral("(SELECT ") + KategoriSql() + QStringLiteral(" AS K, ") + TlSql() +
           QStringLiteral(" AS TL, ") + TEKLIF_TARIH + QStringLiteral(" AS T, ") + TEKLIF_MIAT +
           QStringLiteral(" AS M, ") + KararGunuSql() + QStringLiteral(" AS KG, ") +
           TEKLIF_HAZIRLAYAN + QStringLiteral(" AS H, ") + PK_MUSTERILER +
           QStringLiteral(" AS MK, ") + MUSTERI_AD + QStringLiteral(" AS MA FROM ") + Tablo +
           QStringLiteral(" WHERE ") + SonSurumSql() + QStringLiteral(" AND ") + TEKLIF_TARIH +
           QStringLiteral(" >= ? AND ") + TEKLIF_TARIH + QStringLiteral(" < ?") +
           (k.hazirlayan.isEmpty()
                ? QString()
                : QStringLiteral(" AND ") + TEKLIF_HAZIRLAYAN + QStringLiteral(" = ?")) +
           QStringLiteral(") D");
}

QVariantList degerler(const TOzetKosulu& k) {
    QVariantList p = {k.bugun, k.baslangic(), k.bitis()};
    if (!k.hazirlayan.isEmpty()) p << k.hazirlayan;
    return p;
}

QString kararAdet() {
    return QStringLiteral("SUM(IIF(K IN (%1, %2), 1, 0))").arg(Kabul).arg(Red);
}
QString kararTl() {
    return QStringLiteral("SUM(IIF(K IN (%1, %2), TL, 0))").arg(Kabul).arg(Red);
}
QString kabulAdet() {
    return QStringLiteral("SUM(IIF(K = %1, 1, 0))").arg(Kabul);
}
QString kabulTl() {
    return QStringLiteral("SUM(IIF(K = %1, TL, 0))").arg(Kabul);
}

TDurumToplami toplam(const QSqlQuery& q, int adet, int tl) {
    return {q.value(adet).toInt(), Kurusa(q.value(tl).toDouble())};
}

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
    QString m_hata;
};

bool durumlar(TOkuma& o, TOzetRakamlari& z) {
    return o.oku(QStringLiteral("K, COUNT(*), SUM(TL)"), QStringLiteral("GROUP BY K"),
                 [&](const QSqlQuery& q) {
                     const TDurumToplami t = toplam(q, 1, 2);
                     switch (q.value(0).toInt()) {
                         case Taslak:
                             z.taslak = t;
                             break;
                         case Beklemede:
                             z.beklemede = t;
                             break;
                         case SuresiGecen:
                             z.suresiGecen = t;
                             break;
                         case Kabul:
                             z.kabul = t;
                             break;
                         case Red:
                             z.red = t;
                             break;
                     }
                 });
}

bool bekleyenAylar(TOkuma& o, TOzetRakamlari& z) {
    return o.oku(
        QStringLiteral("EXTRACT(YEAR FROM M), EXTRACT(MONTH FROM M), COUNT(*), SUM(TL)"),
        QStringLiteral("WHERE K = %1 AND M IS NOT NULL GROUP BY 1, 2 ORDER BY 1, 2").arg(Beklemede),
        [&](const QSqlQuery& q) {
            z.bekleyenAylar.append({q.value(0).toInt(), q.value(1).toInt(), toplam(q, 2, 3)});
        });
}

bool kararAylari(TOkuma& o, TOzetRakamlari& z) {
    // An expired quote's month is that of its validity; a decision's that of its day.
    const QString gun = QStringLiteral("IIF(K = %1, M, KG)").arg(SuresiGecen);
    const QString secim = QStringLiteral("EXTRACT(YEAR FROM ") + gun +
                          QStringLiteral("), EXTRACT(MONTH FROM ") + gun +
                          QStringLiteral("), K, COUNT(*), SUM(TL)");
    return o.oku(secim,
                 QStringLiteral("WHERE K IN (%1, %2, %3) GROUP BY 1, 2, 3 ORDER BY 1, 2")
                     .arg(Kabul)
                     .arg(Red)
                     .arg(SuresiGecen),
                 [&](const QSqlQuery& q) {
                     const int yil = q.value(0).toInt(), ay = q.value(1).toInt();
                     if (z.kararAylari.isEmpty() || z.kararAylari.last().yil != yil ||
                         z.kararAylari.last().ay != ay)
                         z.kararAylari.append({yil, ay, {}, {}, {}});
                     TAyKararlari& a = z.kararAylari.last();
                     const TDurumToplami t = toplam(q, 3, 4);
                     const int k = q.value(2).toInt();
                     (k == Kabul ? a.kabul : k == Red ? a.red : a.suresiGecen) = t;
                 });
}

bool kazanmalar(TOkuma& o, TOzetRakamlari& z) {
    const QString oranlar = kabulAdet() + QStringLiteral(", ") + kabulTl() + QStringLiteral(", ") +
                            kararAdet() + QStringLiteral(", ") + kararTl();
    auto kazanma = [](const QSqlQuery& q, int anahtar, const QString& ad) {
        TKazanma k;
        k.anahtar = anahtar;
        k.ad = ad;
        k.kabul = toplam(q, 2, 3);
        k.karar = toplam(q, 4, 5);
        return k;
    };
    if (!o.oku(QStringLiteral("H, 0, ") + oranlar, QStringLiteral("GROUP BY H ORDER BY H"),
               [&](const QSqlQuery& q) {
                   z.hazirlayanlar.append(kazanma(q, 0, q.value(0).toString()));
               }))
        return false;
    return o.oku(
        QStringLiteral("MK, MAX(MA), ") + oranlar,
        QStringLiteral("WHERE K IN (%1, %2) GROUP BY MK ORDER BY 5 DESC, 2, 1").arg(Kabul).arg(Red),
        [&](const QSqlQuery& q) {
            z.musteriler.append(kazanma(q, q.value(0).toInt(), q.value(1).toString()));
        });
}

bool kararSuresi(TOkuma& o, TOzetRakamlari& z) {
    return o.oku(QStringLiteral("COUNT(*), AVG(CAST(KG - T AS DOUBLE PRECISION))"),
                 QStringLiteral("WHERE K IN (%1, %2) AND T IS NOT NULL").arg(Kabul).arg(Red),
                 [&](const QSqlQuery& q) {
                     z.kararAdedi = q.value(0).toInt();
                     z.ortalamaKararGunu = q.value(1).toDouble();
                 });
}

void enIyiler(TOzetRakamlari& z) {
    QList<TKazanma> l;
    for (const TKazanma& k : z.musteriler)
        if (k.kabul.tl > 0) l.append(k);
    std::stable_sort(l.begin(), l.end(),
                     [](const TKazanma& a, const TKazanma& b) { return a.kabul.tl > b.kabul.tl; });
    if (l.size() > 10) l.resize(10);
    z.enIyiMusteriler = l;
}
}  // namespace

TDegerSonucu<TOzetRakamlari> OzetOku(QSqlDatabase db, const TOzetKosulu& kosul) {
    if (!kosul.bugun.isValid()) return TSonuc::hata(QStringLiteral("Özet günü geçersiz."));
    // One transaction: every figure from the same snapshot.
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    TOkuma o(db, kosul);
    TOzetRakamlari z;
    if (!durumlar(o, z) || !bekleyenAylar(o, z) || !kararAylari(o, z) || !kazanmalar(o, z) ||
        !kararSuresi(o, z))
        return TSonuc::hata(o.hata());
    enIyiler(z);
    QString hata;
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return z;
}

TDegerSonucu<TGosterimKuru> GosterimKuruOku(QSqlDatabase db, const QString& birim) {
    TGosterimKuru g;
    g.birim = birim;
    if (birim == Doviz::TL) return g;
    if (Doviz::KurSutunu(birim).isEmpty())
        return TSonuc::hata(QStringLiteral("Bilinmeyen para birimi: %1").arg(birim));
    TTeklifDeposu depo(db);
    const TDegerSonucu<QString> tur = depo.KurTuru();
    if (!tur) return tur.sonuc();
    const TDegerSonucu<double> kur = depo.KurOku(birim, Doviz::KurTuruSutunu(*tur));
    if (!kur) return kur.sonuc();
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
    g.gun = q.next() ? q.value(0).toDate() : QDate();
    return g;
}
