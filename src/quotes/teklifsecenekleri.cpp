/*
 * Reads from the database the lists and settings the quote editor offers: used currencies, quote
 * states, payment methods, the sales VAT rate, units, and one customer's row and contacts. Each
 * read goes through oku, which runs the query, hands every row to a lambda and returns the error
 * text when the query fails. UrunBilgisi converts a product row given as a map, reading numeric
 * nulls as 0. TKayitModeli loads the whole result of a SELECT into memory as column names plus
 * value rows and shows it as a flat table, with lookups by column name and by row.
 */
#include "quotes/teklifsecenekleri.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/dm1.h"
#include "core/metin.h"

namespace {
// Runs a read and hands every row to f; the error text when it fails.
template <typename F>
TSonuc oku(QSqlDatabase db, const QString& sql, const QVariantList& p, F&& f) {
    QSqlQuery q(db);
    // Rows are read once in order, so no scrolling back is needed.
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q, sql, p, &hata)) return TSonuc::hata(hata);
    while (q.next()) f(q);
    return {};
}
}  // namespace

namespace TeklifSecenekleri {

TDegerSonucu<QList<TDovizBilgisi>> KullanilanDovizler(QSqlDatabase db) {
    QList<TDovizBilgisi> l;
    const TSonuc s = oku(db,
                         QStringLiteral("SELECT PK_DOVIZLER, DOVIZ_AD, DOVIZ_SEMBOL FROM DOVIZLER "
                                        "WHERE KULLANILSIN = 1 ORDER BY DOVIZ_AD"),
                         {}, [&](QSqlQuery& q) {
                             // The currency code is trimmed of surrounding spaces before use.
                             l.append({q.value(0).toString().trimmed(), q.value(1).toString(),
                                       q.value(2).toString()});
                         });
    if (!s) return s;
    return l;
}

TDegerSonucu<QList<TDurumBilgisi>> Durumlar(QSqlDatabase db) {
    QList<TDurumBilgisi> l;
    const TSonuc s = oku(db,
                         QStringLiteral("SELECT PK_TEKLIF_DURUMLAR, TEKLIF_DURUM_AD, GORSEL_NU "
                                        "FROM TEKLIF_DURUMLAR ORDER BY PK_TEKLIF_DURUMLAR"),
                         {}, [&](QSqlQuery& q) {
                             l.append({q.value(0).toInt(), q.value(1).toString(),
                                       q.value(2).isNull() ? -1 : q.value(2).toInt()});
                         });
    if (!s) return s;
    return l;
}

TDegerSonucu<QStringList> OdemeSekilleri(QSqlDatabase db) {
    QString metin;
    const TSonuc s = oku(db, QStringLiteral("SELECT ODEME_SEKILLERI FROM AYARLAR"), {},
                         [&](QSqlQuery& q) { metin = q.value(0).toString(); });
    if (!s) return s;
    return VirgulListesiOku(metin);
}

TDegerSonucu<double> SatisKdvOrani(QSqlDatabase db) {
    QVariant v;
    const TSonuc s = oku(db, QStringLiteral("SELECT SATIS_KDV_ORAN FROM AYARLAR"), {},
                         [&](QSqlQuery& q) { v = q.value(0); });
    if (!s) return s;
    // A null column or no AYARLAR row at all gives 20.0.
    return v.isNull() ? 20.0 : v.toDouble();
}

TDegerSonucu<QList<TBirimBilgisi>> Birimler(QSqlDatabase db) {
    QList<TBirimBilgisi> l;
    const TSonuc s =
        oku(db, QStringLiteral("SELECT PK_BIRIM, BIRIM_AD FROM URUN_BIRIMLER ORDER BY PK_BIRIM"),
            {}, [&](QSqlQuery& q) {
                l.append({q.value(0).toString(), q.value(1).toString()});
            });
    if (!s) return s;
    return l;
}

TDegerSonucu<QVariantMap> Musteri(QSqlDatabase db, int pk) {
    QVariantMap m;
    // No matching customer gives an empty map and still counts as success.
    const TSonuc s = oku(db, QStringLiteral("SELECT * FROM MUSTERILER WHERE PK_MUSTERILER = ?"),
                         {pk}, [&](QSqlQuery& q) {
                             const QSqlRecord r = q.record();
                             for (int i = 0; i < r.count(); ++i)
                                 m.insert(r.fieldName(i), q.value(i));
                         });
    if (!s) return s;
    return m;
}

TDegerSonucu<QStringList> MusteriKisileri(QSqlDatabase db, int pk) {
    QString metin;
    const TSonuc s =
        oku(db, QStringLiteral("SELECT MUSTERI_KISILER FROM MUSTERILER WHERE PK_MUSTERILER = ?"),
            {pk}, [&](QSqlQuery& q) { metin = q.value(0).toString(); });
    if (!s) return s;
    return VirgulListesiOku(metin);
}

TUrunBilgisi UrunBilgisi(const QVariantMap& r) {
    // Absent keys and nulls both give 0.0 for the numeric columns.
    auto sayi = [&](const char* s) {
        const QVariant v = r.value(QLatin1String(s));
        return v.isNull() ? 0.0 : v.toDouble();
    };
    TUrunBilgisi u;
    u.pkUrunler = r.value(QStringLiteral("PK_URUNLER")).toInt();
    u.pkReferans = r.value(QStringLiteral("PK_REFERANS")).toInt();
    u.urunKod = r.value(QStringLiteral("URUN_KOD")).toString();
    u.urunAd = r.value(QStringLiteral("URUN_AD")).toString();
    u.urunMarka = r.value(QStringLiteral("URUN_MARKA")).toString();
    u.urunSatisBirim = r.value(QStringLiteral("URUN_SATIS_BIRIM")).toString();
    u.urunSatisKdvOran = sayi("URUN_SATIS_KDV_ORAN");
    u.urunSatisFiyat = sayi("URUN_SATIS_FIYAT");
    // The price currency is trimmed like the codes read by KullanilanDovizler.
    u.urunSatisFiyatBirim = r.value(QStringLiteral("URUN_SATIS_FIYAT_BIRIM")).toString().trimmed();
    u.urunAciklama = r.value(QStringLiteral("URUN_ACIKLAMA")).toString();
    return u;
}

}  // namespace TeklifSecenekleri

// ---------------------------------------------------------------------------

TSonuc TKayitModeli::MusterileriOku(QSqlDatabase db) {
    // The alias KOD_ makes the code the first column, ahead of every MUSTERILER column.
    return Oku(db, QStringLiteral("SELECT MUSTERI_KOD AS KOD_, MUSTERILER.* FROM MUSTERILER"));
}

TSonuc TKayitModeli::UrunleriOku(QSqlDatabase db) {
    // The alias REF_ puts PK_REFERANS first, ahead of every URUNLER column.
    return Oku(db, QStringLiteral("SELECT PK_REFERANS AS REF_, URUNLER.* FROM URUNLER"));
}

TSonuc TKayitModeli::Oku(QSqlDatabase db, const QString& sql, const QVariantList& p) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q, sql, p, &hata)) return TSonuc::hata(hata);
    // Column names come from the record right after the query runs, so an empty result still has
    // its columns.
    const QSqlRecord r = q.record();
    QStringList sutunlar;
    for (int i = 0; i < r.count(); ++i) sutunlar << r.fieldName(i);
    QList<QVariantList> satirlar;
    while (q.next()) {
        QVariantList l;
        l.reserve(r.count());
        for (int i = 0; i < r.count(); ++i) l << q.value(i);
        satirlar << l;
    }
    // Every row is read before the reset, so a failed query returns early and leaves the previous
    // content shown.
    beginResetModel();
    m_sutunlar = sutunlar;
    m_satirlar = std::move(satirlar);
    endResetModel();
    return {};
}

QVariantMap TKayitModeli::satir(int i) const {
    QVariantMap m;
    // An out-of-range row gives an empty map.
    if (i < 0 || i >= m_satirlar.size()) return m;
    for (int s = 0; s < m_sutunlar.size(); ++s) m.insert(m_sutunlar[s], m_satirlar[i].value(s));
    return m;
}

int TKayitModeli::bul(const QString& sutun, const QVariant& deger) const {
    // A column sutunNo does not know gives -1; otherwise the first row whose value equals deger as
    // a QVariant is returned.
    const int s = sutunNo(sutun);
    if (s < 0) return -1;
    for (int i = 0; i < m_satirlar.size(); ++i)
        if (m_satirlar[i].value(s) == deger) return i;
    return -1;
}

int TKayitModeli::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_satirlar.size());
}

int TKayitModeli::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_sutunlar.size());
}

QVariant TKayitModeli::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Display and edit both return the stored value unformatted.
    return m_satirlar.at(index.row()).value(index.column());
}

QVariant TKayitModeli::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= m_sutunlar.size()) return {};
    // Both roles give the column name, matching how TTeklifSatirModeli names its columns under
    // Qt::UserRole.
    if (role == Qt::DisplayRole || role == Qt::UserRole) return m_sutunlar[section];
    return {};
}
