#pragma once
// The rows of the quotes page: the columns the list shows and carries hidden, read
// in one query without the blob columns (notes, header and footer texts come with
// the quote when it is opened). Rows are in key order, newest first.
#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include "core/sonuc.h"
#include "quotes/teklifdeposu.h"

// One row of TEKLIF_DURUMLAR offered by the status column.
struct TTeklifDurumu {
    int deger = 0;
    QString ad;
    int gorsel = 0;
    bool operator==(const TTeklifDurumu&) const = default;
};

class TTeklifListeModeli : public QAbstractTableModel {
    Q_OBJECT
  public:
    // Model columns; the header text (and Qt::UserRole) is the field name.
    enum Sutun {
        PK_TEKLIFLER,
        TEKLIF_NU,
        TEKLIF_TARIH,
        TEKLIF_MIAT,
        MUSTERI_AD,
        TEKLIF_KONU,
        TEKLIF_GENEL_TOPLAM,
        TEKLIF_KUR_BIRIM,
        PK_TEKLIF_DURUMLAR,
        TEKLIF_HAZIRLAYAN,
        NOT_VAR,  // 1 when the quote has a note; the note itself is not read
        // Hidden.
        TEKLIF_KUR_USD,
        TEKLIF_KUR_EUR,
        TEKLIF_KUR_AUD,
        TEKLIF_KUR_DKK,
        TEKLIF_KUR_GBP,
        TEKLIF_KUR_CHF,
        TEKLIF_KUR_SEK,
        TEKLIF_KUR_CAD,
        TEKLIF_KUR_KWD,
        TEKLIF_KUR_NOK,
        TEKLIF_KUR_SAR,
        TEKLIF_KUR_JPY,
        TEKLIF_KUR_BGN,
        TEKLIF_KUR_RON,
        TEKLIF_KUR_RUB,
        TEKLIF_KUR_IRR,
        TEKLIF_TUTAR,
        TEKLIF_INDIRIM_TUTAR,
        TEKLIF_INDIRIM_ORAN,
        TEKLIF_TUTAR_KDV,
        PK_MUSTERILER,
        MUSTERI_TELEFON1,
        MUSTERI_FAKS,
        MUSTERI_EPOSTA,
        MUSTERI_WEB,
        MUSTERI_ADRES,
        MUSTERI_VERGI_DAIRE,
        MUSTERI_VERGI_NO,
        MUSTERI_ILGILI,
        REVIZE,
        REVIZE_SIRA,
        REVIZE_ASLI,
        KAYIT_TARIH,
        KAYIT_KULLANICI,
        DEGISTIR_TARIH,
        DEGISTIR_KULLANICI,
        SutunSayisi
    };
    static QString SutunAdi(int sutun);

    explicit TTeklifListeModeli(QObject* parent = nullptr);
    // Uses dm1's connection unless one is given.
    void setBaglanti(QSqlDatabase db);

    // Reads the rows under the condition. Rows that come back the same as before
    // leave the model untouched (no reset); on failure the old rows stay.
    TSonuc Yukle(const TTeklifListeKosulu& kosul);
    const TTeklifListeKosulu& kosul() const { return m_kosul; }
    // The status values below 90 in key order.
    TDegerSonucu<QList<TTeklifDurumu>> DurumlariOku();

    int anahtar(int satir) const;
    int satirBul(int anahtar) const;  // -1 when not loaded
    QVariant deger(int satir, Sutun s) const;
    int yeniOkumaSayisi() const { return m_sifirlama; }  // how often the rows were replaced

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  private:
    QSqlDatabase baglanti() const;
    bool m_varsayilan = true;
    QSqlDatabase m_db;
    TTeklifListeKosulu m_kosul;
    QList<QVector<QVariant>> m_satirlar;
    int m_sifirlama = 0;
};
