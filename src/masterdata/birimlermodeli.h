#pragma once
// The rows of the units window: URUN_BIRIMLER edited in place, one row at a time.
// A changed or added row is pending until it is stored (Kaydet) or dropped (Iptal).
#include <QAbstractTableModel>
#include <QList>

#include "masterdata/anaveri.h"

class TBirimlerModeli : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Sutun { PK_BIRIM, BIRIM_AD, SutunSayisi };

    explicit TBirimlerModeli(QObject* parent = nullptr);
    void setDepo(const TBirimDeposu& d) { m_depo = d; }

    TSonuc Yukle();
    // A new empty row at the end, pending; answers its row.
    int Ekle();
    TSonuc Kaydet();
    void Iptal();
    TSonuc Sil(int satir);

    int bekleyenSatir() const { return m_bekleyen; }  // -1: nothing pending
    bool bekliyor() const { return m_bekleyen >= 0; }
    const TBirim& birim(int satir) const { return m_satirlar[satir]; }
    int satirBul(const QString& kod) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  signals:
    void durumDegisti();

  private:
    void setBekleyen(int s);
    TBirimDeposu m_depo;
    QList<TBirim> m_satirlar;
    QList<TBirim> m_kayitli;  // the stored state of each row (a new row: empty)
    int m_bekleyen = -1;
};
