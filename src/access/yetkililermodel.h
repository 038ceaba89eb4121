#pragma once
#include <QAbstractTableModel>

#include "access/kullanicilar.h"
#include "core/sonuc.h"

// The users of the users window: key, name, full name, rights. The full name and
// the rights are edited in place and stored at once; the built-in user's are not.
class TYetkililerModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Sutun { PK_YETKILILER, KULLANICI_AD, KULLANICI_TAMAD, YETKI, SutunSayisi };
    explicit TYetkililerModel(QObject* parent = nullptr);

    // Re-reads the rows; on failure the rows are emptied and the answer says why.
    TSonuc Yenile();
    int satirBul(const QString& ad) const;  // exact name; -1 none
    const TKullanici& kullanici(int satir) const { return m_satirlar.at(satir); }
    QString sonHata() const { return m_sonHata; }

    int rowCount(const QModelIndex& p = {}) const override;
    int columnCount(const QModelIndex& p = {}) const override;
    QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override;
    QVariant headerData(int s, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role = Qt::EditRole) override;

  signals:
    void kayitHatasi(const QString& hata);

  private:
    QList<TKullanici> m_satirlar;
    QString m_sonHata;
};
