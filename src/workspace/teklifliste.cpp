/*
 * Serves the quotes list as a Qt table model. Yukle runs one SELECT over TEKLIFLER with the
 * condition's SQL and bound values, copies each record into a vector of variants in enum order,
 * and swaps the rows in with a model reset. The Sutun enum, kAdlar and secimListesi must agree
 * index for index, because values are read back by position, not by name. Queries use the
 * connection given to setBaglanti, or dm1's connection while none has been given. rowCount, data
 * and headerData serve views; anahtar, satirBul and deger give callers access by row and column.
 */
#include "workspace/teklifliste.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/dm1.h"

namespace {
// Field names in the order of the column enum; NOT_VAR is computed.
const char* const kAdlar[TTeklifListeModeli::SutunSayisi] = {"PK_TEKLIFLER",
                                                             "TEKLIF_NU",
                                                             "TEKLIF_TARIH",
                                                             "TEKLIF_MIAT",
                                                             "MUSTERI_AD",
                                                             "TEKLIF_KONU",
                                                             "TEKLIF_GENEL_TOPLAM",
                                                             "TEKLIF_KUR_BIRIM",
                                                             "PK_TEKLIF_DURUMLAR",
                                                             "TEKLIF_HAZIRLAYAN",
                                                             "TEKLIF_NOT",
                                                             "TEKLIF_KUR_USD",
                                                             "TEKLIF_KUR_EUR",
                                                             "TEKLIF_KUR_AUD",
                                                             "TEKLIF_KUR_DKK",
                                                             "TEKLIF_KUR_GBP",
                                                             "TEKLIF_KUR_CHF",
                                                             "TEKLIF_KUR_SEK",
                                                             "TEKLIF_KUR_CAD",
                                                             "TEKLIF_KUR_KWD",
                                                             "TEKLIF_KUR_NOK",
                                                             "TEKLIF_KUR_SAR",
                                                             "TEKLIF_KUR_JPY",
                                                             "TEKLIF_KUR_BGN",
                                                             "TEKLIF_KUR_RON",
                                                             "TEKLIF_KUR_RUB",
                                                             "TEKLIF_KUR_IRR",
                                                             "TEKLIF_TUTAR",
                                                             "TEKLIF_INDIRIM_TUTAR",
                                                             "TEKLIF_INDIRIM_ORAN",
                                                             "TEKLIF_TUTAR_KDV",
                                                             "PK_MUSTERILER",
                                                             "MUSTERI_TELEFON1",
                                                             "MUSTERI_FAKS",
                                                             "MUSTERI_EPOSTA",
                                                             "MUSTERI_WEB",
                                                             "MUSTERI_ADRES",
                                                             "MUSTERI_VERGI_DAIRE",
                                                             "MUSTERI_VERGI_NO",
                                                             "MUSTERI_ILGILI",
                                                             "REVIZE",
                                                             "REVIZE_SIRA",
                                                             "REVIZE_ASLI",
                                                             "KAYIT_TARIH",
                                                             "KAYIT_KULLANICI",
                                                             "DEGISTIR_TARIH",
                                                             "DEGISTIR_KULLANICI"};

// Builds the SELECT list in enum order, so q.value(i) in Yukle lands in column i. Only slot
// NOT_VAR (index 10) is swapped for an expression that yields 0 or 1, so the note blob itself is
// never fetched; every other slot is the plain field name from kAdlar.
QString secimListesi() {
    QStringList l;
    for (int i = 0; i < TTeklifListeModeli::SutunSayisi; ++i)
        l << (i == TTeklifListeModeli::NOT_VAR ? QStringLiteral("IIF(TEKLIF_NOT IS NULL, 0, 1)")
                                               : QString::fromLatin1(kAdlar[i]));
    return l.join(QStringLiteral(", "));
}
}  // namespace

// Out-of-range columns give an empty string. For NOT_VAR it returns "TEKLIF_NOT", the field the
// flag is computed from, not an expression.
QString TTeklifListeModeli::SutunAdi(int sutun) {
    return sutun >= 0 && sutun < SutunSayisi ? QString::fromLatin1(kAdlar[sutun]) : QString();
}

TTeklifListeModeli::TTeklifListeModeli(QObject* parent) : QAbstractTableModel(parent) {}

// Clearing m_varsayilan is one-way: once a connection is given, nothing here switches back to
// dm1's.
void TTeklifListeModeli::setBaglanti(QSqlDatabase db) {
    m_varsayilan = false;
    m_db = std::move(db);
}

// In default mode with no dm1, this returns a default-constructed QSqlDatabase, so the transaction
// or query that follows fails and its error comes back through TSonuc.
QSqlDatabase TTeklifListeModeli::baglanti() const {
    if (m_varsayilan) return dm1 ? dm1->baglanti() : QSqlDatabase();
    return m_db;
}

// The read runs inside a transaction opened on the same connection, and its results are only
// published after the commit succeeds.
TSonuc TTeklifListeModeli::Yukle(const TTeklifListeKosulu& kosul) {
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    // Forward-only because each record is read once, in order.
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT ") + secimListesi() +
                           QStringLiteral(" FROM TEKLIFLER WHERE ") + kosul.sql() +
                           QStringLiteral(" ORDER BY PK_TEKLIFLER DESC"),
                       kosul.degerler(), &hata))
        return TSonuc::hata(hata);
    // Rows are collected in a separate list, so any early return below leaves m_satirlar and
    // m_kosul as they were.
    QList<QVector<QVariant>> yeni;
    while (q.next()) {
        QVector<QVariant> s(SutunSayisi);
        for (int i = 0; i < SutunSayisi; ++i) s[i] = q.value(i);
        yeni.append(std::move(s));
    }
    // A failed commit also returns before anything is stored: the old rows and the old condition
    // stay.
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    // The condition is stored even when the rows turn out unchanged, so kosul() always reflects
    // the last successful read.
    m_kosul = kosul;
    // Equal lists (compared value by value) skip beginResetModel, so attached views keep their
    // selection and scroll position, and m_sifirlama stays the same.
    if (yeni == m_satirlar) return TSonuc::basari();
    beginResetModel();
    m_satirlar = std::move(yeni);
    // Counted between begin and end of the reset, only when rows were actually replaced;
    // yeniOkumaSayisi reports it.
    ++m_sifirlama;
    endResetModel();
    return TSonuc::basari();
}

// Unlike Yukle, this query runs without a transaction. NULL values turn into 0 or an empty string
// through toInt and toString.
TDegerSonucu<QList<TTeklifDurumu>> TTeklifListeModeli::DurumlariOku() {
    QSqlDatabase db = baglanti();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT PK_TEKLIF_DURUMLAR, TEKLIF_DURUM_AD, GORSEL_NU "
                                      "FROM TEKLIF_DURUMLAR WHERE PK_TEKLIF_DURUMLAR < 90 "
                                      "ORDER BY PK_TEKLIF_DURUMLAR"),
                       {}, &hata))
        return TSonuc::hata(hata);
    QList<TTeklifDurumu> l;
    while (q.next()) l.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
    return l;
}

// Any row outside 0..size-1 yields 0 instead of a key.
int TTeklifListeModeli::anahtar(int satir) const {
    return satir >= 0 && satir < m_satirlar.size() ? m_satirlar[satir][PK_TEKLIFLER].toInt() : 0;
}

// Linear scan over the loaded rows; the first row whose key matches wins.
int TTeklifListeModeli::satirBul(int anahtar) const {
    for (int i = 0; i < m_satirlar.size(); ++i)
        if (m_satirlar[i][PK_TEKLIFLER].toInt() == anahtar) return i;
    return -1;
}

// Both the row and the column are range-checked; either one out of range gives an invalid
// QVariant.
QVariant TTeklifListeModeli::deger(int satir, Sutun s) const {
    return satir >= 0 && satir < m_satirlar.size() && s >= 0 && s < SutunSayisi
               ? m_satirlar[satir][s]
               : QVariant();
}

int TTeklifListeModeli::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_satirlar.size());
}

int TTeklifListeModeli::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SutunSayisi;
}

QVariant TTeklifListeModeli::data(const QModelIndex& index, int role) const {
    // Only the display and edit roles carry values; every other role, such as decoration or
    // alignment, gets an empty QVariant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return deger(index.row(), Sutun(index.column()));
}

QVariant TTeklifListeModeli::headerData(int section, Qt::Orientation o, int role) const {
    // Vertical headers get nothing. Horizontal ones give the field name for both DisplayRole and
    // UserRole, so callers can find a column by field name whatever text a view shows.
    if (o != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::UserRole)) return {};
    return SutunAdi(section);
}
