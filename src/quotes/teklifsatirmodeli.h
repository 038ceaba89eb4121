#pragma once
// The lines of the quote open in the editor, as a table for the lines grid.
// Values are raw (the grid formats them); a column is named by its header's
// Qt::UserRole (the TEKLIF_URUNLER column). An edit goes through TTeklifModeli,
// which recomputes the line and the totals and records the undo step.
#include <QAbstractTableModel>

class TTeklifModeli;

class TTeklifSatirModeli : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Sutun {
        Sira,
        Simge,
        UrunKod,
        Aciklama,
        Miktar,
        Birim,
        Fiyat,
        Indirim,
        NetFiyat,
        Tutar,
        Kdv,
        StokFiyat,
        StokKur,
        KdvTutar,
        GenelTutar,
        SutunSayisi
    };

    explicit TTeklifSatirModeli(TTeklifModeli* teklif);

    // The TEKLIF_URUNLER column of a model column, and back (-1 when unknown).
    static QString sutunAdi(int sutun);
    static int sutunNo(const QString& ad);
    static bool duzenlenebilirSutun(int sutun);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  private:
    friend class TTeklifModeli;
    TTeklifModeli* m_teklif;
};
