#pragma once
// The rows of the quotes page: the columns the list shows and carries hidden, read
// in one query without the blob columns (notes, header and footer texts come with
// the quote when it is opened; a row's note is read alone when asked). Rows are in
// key order, newest first.
#include <QAbstractTableModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

#include "core/dm1.h"
#include "core/sonuc.h"
#include "quotes/teklifdeposu.h"

// One row of TEKLIF_DURUMLAR offered by the status column.
struct TTeklifDurumu {
    int deger = 0;
    QString ad;
    int gorsel = 0;
    bool operator==(const TTeklifDurumu&) const = default;
};

// One row of the list, kept compact: 100,000 quotes of 48 columns would take
// 150 MB as variants. Numbers, dates and texts sit in typed slots, nulls in a bit
// mask; a column's value comes back as a variant.
class TListeSatiri {
  public:
    QVariant operator[](int sutun) const;
    void set(int sutun, const QVariant& v);
    bool operator==(const TListeSatiri& o) const;

  private:
    qint64 m_tam[8] = {};
    double m_ondalik[21] = {};
    QDate m_tarih[2];
    QDateTime m_zaman[2];
    QString m_metin[15];
    quint64 m_bos = ~quint64(0);  // bit n: column n is null
};

Q_DECLARE_TYPEINFO(TListeSatiri, Q_RELOCATABLE_TYPE);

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
        SURUM,  // RDB$RECORD_VERSION: a change from the list checks it
        SutunSayisi
    };
    static QString SutunAdi(int sutun);

    using Satirlar = QList<TListeSatiri>;

    explicit TTeklifListeModeli(QObject* parent = nullptr);
    ~TTeklifListeModeli() override;
    // Uses dm1's connection unless one is given.
    void setBaglanti(QSqlDatabase db);
    // The earlier versions of quotes (REVIZE = 1, by chain and version) instead of
    // the list: the revision level under the quotes. The condition is not used.
    void setRevizeler(bool r) { m_revizeler = r; }
    bool revizeler() const { return m_revizeler; }

    // The rows as the database holds them now, on any connection and any thread.
    static TDegerSonucu<Satirlar> SatirlariOku(QSqlDatabase db, const TTeklifListeKosulu& kosul,
                                               bool revizeler);

    // Reads the rows under the condition. Rows that come back the same as before
    // leave the model untouched (no reset); on failure the old rows stay.
    TSonuc Yukle(const TTeklifListeKosulu& kosul);
    // The same reading on a second connection in a thread of its own; the rows are
    // put in place when they arrive and okumaBitti() tells the result. A reading
    // asked for while one runs follows it once. The window stays free meanwhile.
    void YukleArkaPlanda(const TTeklifListeKosulu& kosul);
    bool okuyor() const { return m_okuyor; }
    // The counts read with the last background reading of the list.
    const std::optional<TTeklifSayilari>& sayilar() const { return m_sayilar; }
    // Puts rows read elsewhere in place: the same keys in the same order change
    // only the rows that differ; anything else replaces all rows.
    void SatirlariUygula(Satirlar yeni);
    const TTeklifListeKosulu& kosul() const { return m_kosul; }
    // The status values below 90 in key order.
    TDegerSonucu<QList<TTeklifDurumu>> DurumlariOku();
    // Whether the quote has a line (printing needs one), as the database holds it now.
    TDegerSonucu<bool> SatirliMi(int anahtar) const;
    // Whether the list's connection answers a statement; a lost connection found
    // here is mended at the next action.
    TSonuc BaglantiyiYokla() const;

    // The note of a row's quote, read when asked (the rows never carry notes), cut to
    // the first kNotSatiri lines of at most kNotBaytlari bytes, "…" marking a cut. The
    // answer is kept while the row keeps its record version. Empty without a note.
    static constexpr int kNotSatiri = 25;
    static constexpr int kNotBaytlari = 4000;
    TDegerSonucu<QString> NotOku(int satir) const;

    int anahtar(int satir) const;
    int satirBul(int anahtar) const;  // -1 when not loaded
    QVariant deger(int satir, Sutun s) const;
    int yeniOkumaSayisi() const { return m_sifirlama; }   // how often the rows were replaced
    int degisenSatirSayisi() const { return m_degisen; }  // rows changed in place so far

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  signals:
    void okumaBitti(const TSonuc& sonuc);

  private:
    QSqlDatabase baglanti() const;
    void okumayiBaslat();
    TVtBaglantisi m_vt;
    bool m_revizeler = false;
    TTeklifListeKosulu m_kosul;
    Satirlar m_satirlar;
    mutable QHash<int, int> m_satirlarinYeri;  // key → row, built when first asked
    int m_sifirlama = 0;
    int m_degisen = 0;
    int m_nesil = 0;      // grows with every change of the rows
    int m_yuklemeNo = 0;  // grows with every reading in the window's thread
    // The background reading.
    class TOkuyucu;
    TOkuyucu* m_okuyucu = nullptr;
    bool m_okuyor = false;
    bool m_bekleyen = false;
    TTeklifListeKosulu m_bekleyenKosul;
    std::optional<TTeklifSayilari> m_sayilar;
    // The note read last: its quote, the row's record version then, the text.
    mutable int m_notAnahtari = 0;
    mutable qint64 m_notSurumu = 0;
    mutable QString m_not;
};
