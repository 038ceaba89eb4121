/*
 * Keeps the METINLER rows in memory, each with the row address the database reports for it, and
 * writes every insert, edit and delete to the database before changing the list and telling the
 * views. Updates and deletes match on that address together with the name and description as last
 * read. A row that another user changed or removed then matches nothing, and the call answers with
 * MetinCakismaMesaji. Grid edits come in through setData and go to AlanDegistir, and a failure is
 * kept in m_sonHata and sent with hataOlustu. Yukle fills the list, and every other method works
 * on row positions in it.
 */
#include "quotes/metinlermodeli.h"

#include <QSqlQuery>
#include <algorithm>

#include "core/dm1.h"

// Shared by guncelle and Sil for a row that matched nothing.
QString MetinCakismaMesaji() {
    return QStringLiteral(
        "Bu hazır metin, sizden önce başka bir kullanıcı tarafından değiştirilmiş ya da "
        "silinmiştir.\nListe yeniden okundu; lütfen işleminizi tekrarlayın.");
}

// The row address as text: the driver hands raw octets over unreliably, so the
// eight bytes travel as the hex form UUID_TO_CHAR gives (padded to sixteen).
#define KEY_IFADESI "UUID_TO_CHAR(RDB$DB_KEY || x'0000000000000000')"

namespace {
// The columns are VARCHAR: an empty text is stored as NULL only when it was read so.
QVariant metinDegeri(const QString& s) {
    // A null QString becomes a typed null QVariant, so it binds as SQL NULL, while an empty
    // non-null string binds as ''. Because the old values are bound this way, a name read as NULL
    // is compared against NULL in IS NOT DISTINCT FROM and still matches.
    return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}
}  // namespace

TMetinlerModeli::TMetinlerModeli(QSqlDatabase db, QObject* parent)
    : QAbstractTableModel(parent), m_db(std::move(db)) {}

// On a failed query the list already held is left as it was. On success the whole list is swapped
// in one model reset.
TSonuc TMetinlerModeli::Yukle() {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(
            q,
            QStringLiteral("SELECT " KEY_IFADESI ", METIN_AD, METIN_ACIKLAMA, METIN FROM "
                           "METINLER ORDER BY METIN_AD"),
            {}, &hata))
        return TSonuc::hata(hata);
    QList<TSatir> l;
    while (q.next())
        l.append({q.value(0).toString().toLatin1(), q.value(1).toString(), q.value(2).toString(),
                  q.value(3).toByteArray()});
    beginResetModel();
    m_satirlar = std::move(l);
    endResetModel();
    return {};
}

// The new row's name and description are null in the database and null in memory alike, so a later
// guncelle matches it through IS NOT DISTINCT FROM NULL. The row is appended at the end, not at
// its place by name, and its index is returned.
TDegerSonucu<int> TMetinlerModeli::Ekle(const QByteArray& metin) {
    QSqlQuery q(m_db);
    QString hata;
    if (!SorguCalistir(
            q,
            QStringLiteral("INSERT INTO METINLER (METIN_AD, METIN_ACIKLAMA, METIN) "
                           "VALUES (?, ?, ?) RETURNING " KEY_IFADESI),
            {QString(), QString(),
             metin.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(metin)},
            &hata))
        return TDegerSonucu<int>::hata(hata);
    QByteArray anahtar;
    if (q.next()) anahtar = q.value(0).toString().toLatin1();
    const int satir = static_cast<int>(m_satirlar.size());
    beginInsertRows({}, satir, satir);
    m_satirlar.append({anahtar, QString(), QString(), metin});
    endInsertRows();
    return satir;
}

// The text column is written but is not part of the match. The in-memory row changes only after
// exactly one database row was updated.
TSonuc TMetinlerModeli::guncelle(TSatir& s, const QString& ad, const QString& aciklama,
                                 const QByteArray& metin) {
    QSqlQuery q(m_db);
    QString hata;
    if (!SorguCalistir(
            q,
            QStringLiteral("UPDATE METINLER SET METIN_AD = ?, METIN_ACIKLAMA = ?, METIN = ? "
                           "WHERE " KEY_IFADESI " = ? AND METIN_AD IS NOT DISTINCT FROM ? "
                           "AND METIN_ACIKLAMA IS NOT DISTINCT FROM ?"),
            {metinDegeri(ad), metinDegeri(aciklama),
             metin.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(metin),
             QString::fromLatin1(s.anahtar), metinDegeri(s.ad), metinDegeri(s.aciklama)},
            &hata))
        return TSonuc::hata(hata);
    // No row affected means the address, name or description no longer match what was read.
    if (q.numRowsAffected() != 1) return TSonuc::cakisma(MetinCakismaMesaji());
    s.ad = ad;
    s.aciklama = aciklama;
    s.metin = metin;
    return {};
}

TSonuc TMetinlerModeli::MetinDegistir(int satir, const QByteArray& metin) {
    // An index outside the list gives an error without a query.
    if (satir < 0 || satir >= m_satirlar.size()) return TSonuc::hata(QStringLiteral("Satır yok."));
    TSatir& s = m_satirlar[satir];
    const TSonuc r = guncelle(s, s.ad, s.aciklama, metin);
    // All columns are reported as changed, and only after a successful update.
    if (r) emit dataChanged(index(satir, 0), index(satir, SutunSayisi - 1));
    return r;
}

TSonuc TMetinlerModeli::AlanDegistir(int satir, int sutun, const QString& deger) {
    if (satir < 0 || satir >= m_satirlar.size()) return TSonuc::hata(QStringLiteral("Satır yok."));
    TSatir& s = m_satirlar[satir];
    // Only the edited column takes the new value, cut to 200 characters for the name and 1000 for
    // the description. A 250-character name is stored as its first 200. The other column is sent
    // with the value it already held.
    const QString ad = sutun == Ad ? deger.left(200) : s.ad;
    const QString aciklama = sutun == Aciklama ? deger.left(1000) : s.aciklama;
    const TSonuc r = guncelle(s, ad, aciklama, s.metin);
    if (r) emit dataChanged(index(satir, 0), index(satir, SutunSayisi - 1));
    return r;
}

TSonuc TMetinlerModeli::Sil(QList<int> satirlar) {
    // Sorted and without duplicates, the rows are deleted from the highest index down, so a
    // removal never shifts an index still to be deleted. For example, {2, 0, 2} becomes {0, 2},
    // and row 2 goes before row 0.
    std::sort(satirlar.begin(), satirlar.end());
    satirlar.erase(std::unique(satirlar.begin(), satirlar.end()), satirlar.end());
    bool cakisma = false;
    for (qsizetype i = satirlar.size() - 1; i >= 0; --i) {
        const int r = satirlar[i];
        if (r < 0 || r >= m_satirlar.size()) continue;
        const TSatir& s = m_satirlar[r];
        QSqlQuery q(m_db);
        QString hata;
        if (!SorguCalistir(
                q,
                QStringLiteral("DELETE FROM METINLER WHERE " KEY_IFADESI " = ? AND METIN_AD "
                               "IS NOT DISTINCT FROM ? AND METIN_ACIKLAMA IS NOT "
                               "DISTINCT FROM ?"),
                {QString::fromLatin1(s.anahtar), metinDegeri(s.ad), metinDegeri(s.aciklama)},
                &hata))
            return TSonuc::hata(hata);
        // A conflict still drops the row from the list and the loop goes on, and one conflict
        // result is given at the end. A failed query returns at once, and rows already deleted
        // stay removed.
        if (q.numRowsAffected() != 1) cakisma = true;
        beginRemoveRows({}, r, r);
        m_satirlar.removeAt(r);
        endRemoveRows();
    }
    if (cakisma) return TSonuc::cakisma(MetinCakismaMesaji());
    return {};
}

QByteArray TMetinlerModeli::metin(int satir) const {
    // Out of range gives an empty array.
    return satir >= 0 && satir < m_satirlar.size() ? m_satirlar[satir].metin : QByteArray();
}

QString TMetinlerModeli::ad(int satir) const {
    return satir >= 0 && satir < m_satirlar.size() ? m_satirlar[satir].ad : QString();
}

int TMetinlerModeli::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_satirlar.size());
}

int TMetinlerModeli::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SutunSayisi;
}

QVariant TMetinlerModeli::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    const TSatir& s = m_satirlar.at(index.row());
    switch (index.column()) {
        case Ad:
            return s.ad;
        case Aciklama:
            return s.aciklama;
        case Metin:
            // The text column shows only a placeholder word when text exists, never the bytes
            // themselves.
            return s.metin.isEmpty() ? QString() : QStringLiteral("(Metin)");
        default:
            return {};
    }
}

bool TMetinlerModeli::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // An unchanged value reports success without running UPDATE, so leaving a cell unchanged
    // cannot raise a conflict.
    if (data(index, Qt::EditRole).toString() == value.toString()) return true;
    const TSonuc r = AlanDegistir(index.row(), index.column(), value.toString());
    if (!r) {
        // The message is kept because setData can only return a bool.
        m_sonHata = r.mesaj();
        emit hataOlustu(r.mesaj());
        return false;
    }
    return true;
}

Qt::ItemFlags TMetinlerModeli::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only the name and description are editable, and only while m_duzenlenebilir is set. The text
    // column never is.
    if (m_duzenlenebilir && (index.column() == Ad || index.column() == Aciklama))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TMetinlerModeli::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal) return {};
    static const char* const adlar[] = {"METIN_AD", "METIN_ACIKLAMA", "METIN"};
    static const char* const basliklar[] = {"Metin Adı", "Açıklama", "Metin"};
    if (section < 0 || section >= SutunSayisi) return {};
    // UserRole gives the database column name, and DisplayRole gives the shown title.
    if (role == Qt::UserRole) return QLatin1String(adlar[section]);
    if (role == Qt::DisplayRole) return QString::fromUtf8(basliklar[section]);
    return {};
}
