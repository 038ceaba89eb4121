#pragma once
// The ready texts (METINLER) as a table. The table has no key column and two
// texts may share a name, so a row is identified by the database's own row
// address (RDB$DB_KEY) read with it, and a change or delete also requires the
// row to still hold the name and description it was read with: a row that
// another user changed or deleted meanwhile is never overwritten (Cakisma).
// Every change is written at once.
#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>

#include "core/sonuc.h"

class TMetinlerModeli : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Sutun { Ad, Aciklama, Metin, SutunSayisi };

    explicit TMetinlerModeli(QSqlDatabase db, QObject* parent = nullptr);

    TSonuc Yukle();
    // A new row with this text (name and description empty); answers its row.
    TDegerSonucu<int> Ekle(const QByteArray& metin);
    TSonuc MetinDegistir(int satir, const QByteArray& metin);
    TSonuc AlanDegistir(int satir, int sutun, const QString& deger);
    // Deletes these rows (any order).
    TSonuc Sil(QList<int> satirlar);

    QByteArray metin(int satir) const;
    QString ad(int satir) const;

    bool duzenlenebilir() const { return m_duzenlenebilir; }
    void setDuzenlenebilir(bool d) { m_duzenlenebilir = d; }

    // The error of the last setData (the grid cannot carry it).
    QString sonHata() const { return m_sonHata; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  signals:
    void hataOlustu(const QString& mesaj);

  private:
    struct TSatir {
        QByteArray anahtar;  // RDB$DB_KEY
        QString ad, aciklama;
        QByteArray metin;
    };
    TSonuc guncelle(TSatir& s, const QString& ad, const QString& aciklama, const QByteArray& metin);

    QSqlDatabase m_db;
    QList<TSatir> m_satirlar;
    bool m_duzenlenebilir = true;
    QString m_sonHata;
};

// The message when a ready text was changed or deleted by someone else.
QString MetinCakismaMesaji();
