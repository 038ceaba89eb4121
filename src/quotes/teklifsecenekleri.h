#pragma once
// The lists and lookups of the quote editor and its pickers: currencies in use,
// statuses, payment terms, units, customers and products. Each answers a
// TDegerSonucu, so a failed read is told, never shown as an empty list.
#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "core/sonuc.h"
#include "quotes/teklif.h"

struct TDovizBilgisi {
    QString kod, ad, sembol;
};
struct TDurumBilgisi {
    int kod = 0;
    QString ad;
    int gorsel = -1;
};
struct TBirimBilgisi {
    QString kod, ad;
};

namespace TeklifSecenekleri {
// DOVIZLER with KULLANILSIN = 1, by name.
TDegerSonucu<QList<TDovizBilgisi>> KullanilanDovizler(QSqlDatabase db);
// TEKLIF_DURUMLAR in ascending code.
TDegerSonucu<QList<TDurumBilgisi>> Durumlar(QSqlDatabase db);
// AYARLAR.ODEME_SEKILLERI read as a comma list.
TDegerSonucu<QStringList> OdemeSekilleri(QSqlDatabase db);
// AYARLAR.SATIS_KDV_ORAN (20, the standard rate, when the row has none).
TDegerSonucu<double> SatisKdvOrani(QSqlDatabase db);
TDegerSonucu<QList<TBirimBilgisi>> Birimler(QSqlDatabase db);
// One customer row (every column by name); an empty map when it does not exist.
TDegerSonucu<QVariantMap> Musteri(QSqlDatabase db, int pkMusteriler);
// The contact persons of a customer (MUSTERI_KISILER as a comma list).
TDegerSonucu<QStringList> MusteriKisileri(QSqlDatabase db, int pkMusteriler);
// A URUNLER row as the picker hands it over.
TUrunBilgisi UrunBilgisi(const QVariantMap& satir);
}  // namespace TeklifSecenekleri

// The rows of one read, for the pickers' grids: every column loaded, named by
// its field name (header Qt::UserRole), read-only.
class TKayitModeli : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    // Replaces the rows by the query's; on failure the rows stay as they were.
    TSonuc Oku(QSqlDatabase db, const QString& sql, const QVariantList& p = {});
    // Every customer / product; a shown column (code, reference) comes first: the
    // pickers' grids keep their row selection on the first column.
    TSonuc MusterileriOku(QSqlDatabase db);
    TSonuc UrunleriOku(QSqlDatabase db);
    QVariantMap satir(int i) const;
    int sutunNo(const QString& ad) const { return static_cast<int>(m_sutunlar.indexOf(ad)); }
    // The first row whose column has this value; -1 when none.
    int bul(const QString& sutun, const QVariant& deger) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  private:
    QStringList m_sutunlar;
    QList<QVariantList> m_satirlar;
};
