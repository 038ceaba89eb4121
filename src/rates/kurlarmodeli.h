#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>

#include "core/sonuc.h"

class Tdm1;
class TKurIndirici;

// The newest stored rate day and when its rows were written; a null kurTarihi
// when no rate is stored at all.
struct TEnYeniKur {
    QDate kurTarihi;
    QDateTime kayitTarihi;
};
// Read on dm's connection (mended first when it was lost).
TDegerSonucu<TEnYeniKur> EnYeniKur(Tdm1& dm);

// The stored rates of one day, for the exchange-rate window. The rate cells can
// be changed; a change is stored at once, in its own checked transaction, and
// marks the row as entered by hand (KAYNAK 0). No QtWidgets here, so tests drive
// it without a window.
class TKurlarModeli : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Sutun {
        Kaynak,
        Tarih,
        Doviz,
        DovizAlis,
        DovizSatis,
        EfektifAlis,
        EfektifSatis,
        SutunSayisi
    };
    // The role that hands out raw values (the currency code, the number unformatted).
    static constexpr int HamRol = Qt::UserRole + 1;

    explicit TKurlarModeli(Tdm1& dm, QObject* parent = nullptr);

    // Reads the rows of the day (all currencies' names come along once). On
    // failure the rows are empty and the answer says why.
    TSonuc GunuYukle(const QDate& gun);
    TSonuc Yenile() { return GunuYukle(m_gun); }
    // Stores a rate of row `satir` (column DovizAlis..EfektifSatis). On failure the
    // row shows what is stored again (re-read; a row deleted meanwhile leaves the
    // list once the edit is over).
    TSonuc KurDegistir(int satir, int sutun, double deger);
    QDate gun() const { return m_gun; }

    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(m_satirlar.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : SutunSayisi;
    }
    QVariant data(const QModelIndex& i, int role = Qt::DisplayRole) const override;
    QVariant headerData(int s, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    // A rate typed by the user: Turkish ("1.234,56789") or plain ("1234.56789") form.
    bool setData(const QModelIndex& i, const QVariant& v, int role = Qt::EditRole) override;

    // The pictures of the source column: 0 by hand, 1 from the internet.
    void setKaynakResimleri(const QIcon& elle, const QIcon& internet) {
        m_resimElle = elle;
        m_resimInternet = internet;
    }

    // The reason the last change was refused (Turkish); empty when it was stored.
    QString sonHata() const { return m_hata; }
    // Reads a typed rate; false when it is not a number of zero or more.
    static bool KurMetniOku(const QString& metin, double* deger);
    static QString KurMetni(double d);  // ",0.00000" in Turkish

  signals:
    void hataOlustu(const QString& mesaj);

  private:
    bool satiriTazele(int satir);  // false when the row is gone from the table
    struct Satir {
        QDate tarih;
        QString kod;
        double deger[4] = {0, 0, 0, 0};
        int kaynak = 0;
    };
    Tdm1& m_dm;
    QDate m_gun;
    QList<Satir> m_satirlar;
    QHash<QString, QString> m_adlar;
    QString m_hata;
    QIcon m_resimElle, m_resimInternet;
};

// The exchange-rate window's download of one publication: for administrators
// only (core/yetki.h). The command line and the service call the downloader itself.
// On a failure other than rights, indirici.veritabaniHatasi() tells a database
// failure from a missing page.
TSonuc KurlariPenceredenIndir(TKurIndirici& indirici, const QString& adres);
