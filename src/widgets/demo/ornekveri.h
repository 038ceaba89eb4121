#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QVariant>
#include <QVector>

// A plain in-memory table shaped like the quote list, for the demo and the
// benchmarks: rows of values, field names as header Qt::UserRole.
class TOrnekTablo : public QAbstractTableModel {
  public:
    enum Sutun {
        Nu,
        Tarih,
        Miat,
        Musteri,
        Konu,
        Tutar,
        Birim,
        Durum,
        Hazirlayan,
        Not,
        RevizeAsli,
        SutunSayisi
    };

    explicit TOrnekTablo(int satir, bool revizyonlar = false, QObject* ust = nullptr);
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(m_satirlar.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : SutunSayisi;
    }
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    static QString alanAdi(int s);

  private:
    QVector<QVector<QVariant>> m_satirlar;
};
