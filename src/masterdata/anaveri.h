#pragma once
// Customers, products and units: the record an editor works on, the storage of
// each table, the rows of the list pages and the contacts list of a customer.
//
// The storage works on one connection, by default dm1's; a test or a second
// program passes its own QSqlDatabase. Every value reaches SQL as a bound
// parameter. A save overwrites nothing that another user changed or deleted since
// the record was read (the row's RDB$RECORD_VERSION is compared): the answer is
// then Cakisma and the record keeps the user's values. Rows taken over from the
// ERP (PK_REFERANS > 0) are never changed or deleted here: the ERP is their master.
#include <QAbstractTableModel>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include "core/dm1.h"
#include "core/sonuc.h"

class QSqlQuery;

// One row of MUSTERILER or URUNLER as an editor holds it.
struct TAnaKayit {
    QVariantMap degerler;  // column → value; a column not present is NULL
    qint64 surum = 0;      // the row's record version when it was read
    bool yeni = true;      // not stored yet

    QVariant deger(const QString& sutun) const { return degerler.value(sutun); }
    QString metin(const QString& sutun) const { return degerler.value(sutun).toString(); }
    void setDeger(const QString& sutun, const QVariant& v) { degerler.insert(sutun, v); }
    // Taken over from the ERP: shown read-only, never written.
    bool erpKaydi() const;
    bool operator==(const TAnaKayit&) const = default;
};

// A table the storage knows: its key, its generator and the columns an editor reads.
struct TAnaTablo {
    QString tablo, anahtar, jenerator;
    QStringList sutunlar;  // every column, the key first
};
const TAnaTablo& MusteriTablosu();
const TAnaTablo& UrunTablosu();

QString AnaVeriCakismaMesaji();   // changed by another user meanwhile
QString AnaVeriSilinmisMesaji();  // deleted by another user meanwhile
QString ErpKaydiMesaji();         // an ERP row cannot be changed here

class TAnaVeriDeposu {
  public:
    explicit TAnaVeriDeposu(const TAnaTablo& tablo);  // dm1's connection
    TAnaVeriDeposu(const TAnaTablo& tablo, QSqlDatabase baglanti);
    virtual ~TAnaVeriDeposu() = default;

    // The login name written into the stamps; dm1's signed-in user when not set.
    void setKullanici(const QString& k) { m_kullanici = k; }
    QString kullanici() const;
    // How long a save waits for another user's lock on the row.
    void setKilitBekleme(int milisaniye) { m_kilitBekleme = milisaniye; }

    TSonuc Yukle(int anahtar, TAnaKayit& kayit);
    // Inserts a new record (drawing its key) or updates a stored one unless another
    // user changed or deleted it. On success the record is the stored state.
    virtual TSonuc Kaydet(TAnaKayit& kayit);
    // Deletes the rows of these keys in one transaction; ERP rows are left alone.
    // Answers how many rows were deleted.
    TDegerSonucu<int> Sil(const QList<int>& anahtarlar);

  protected:
    QSqlDatabase baglanti() const;
    TSonuc baglantiyiSagla();
    const TAnaTablo& m_tablo;

  private:
    // The steps of Kaydet, inside its transaction.
    TSonuc satirEkle(QSqlDatabase& db, TAnaKayit& k, const QString& kull);  // draws the key
    TSonuc satirGuncelle(QSqlDatabase& db, TAnaKayit& k, const QString& kull);
    // Why an update changed no row: deleted, taken over by the ERP, or changed.
    TSonuc guncellenmemeNedeni(QSqlDatabase& db, int anahtar);
    TSonuc surumuOku(QSqlDatabase& db, TAnaKayit& k);
    TSonuc sorguHatasi(const QSqlQuery& q);

    TVtBaglantisi m_vt;
    QString m_kullanici;
    int m_kilitBekleme = 10000;
};

class TMusteriDeposu : public TAnaVeriDeposu {
  public:
    TMusteriDeposu() : TAnaVeriDeposu(MusteriTablosu()) {}
    explicit TMusteriDeposu(QSqlDatabase db) : TAnaVeriDeposu(MusteriTablosu(), std::move(db)) {}
    // A new customer: country "Türkiye".
    static TAnaKayit YeniMusteri();
    // Whether the contacts are required (ALANLAR); false when unreadable.
    bool KisilerZorunlu();
};

class TUrunDeposu : public TAnaVeriDeposu {
  public:
    TUrunDeposu() : TAnaVeriDeposu(UrunTablosu()) {}
    explicit TUrunDeposu(QSqlDatabase db) : TAnaVeriDeposu(UrunTablosu(), std::move(db)) {}
    // A new product: unit "Ad.", currency "TL", the settings' VAT rate.
    TDegerSonucu<TAnaKayit> YeniUrun();
    // A price that is not greater than 0 (empty, zero, negative) is stored as 0.
    TSonuc Kaydet(TAnaKayit& kayit) override;
};
// The price rule of a product, applied before every store.
void UrunFiyatiniDuzelt(TAnaKayit& kayit);

// One row of URUN_BIRIMLER.
struct TBirim {
    QString kod;  // PK_BIRIM
    QString ad;   // BIRIM_AD
    qint64 surum = 0;
    bool yeni = true;
    bool operator==(const TBirim&) const = default;
};

// URUN_BIRIMLER; changing it is an administrator's task.
class TBirimDeposu {
  public:
    TBirimDeposu();
    explicit TBirimDeposu(QSqlDatabase db);
    // Ascending PK_BIRIM.
    TDegerSonucu<QList<TBirim>> Oku();
    // Inserts a new unit or updates the stored one read as `birim` (its key may
    // change); an empty or taken key is refused by the database.
    TSonuc Kaydet(TBirim& birim, const QString& eskiKod);
    TSonuc Sil(const TBirim& birim);
    static QString SilmeSorusu(const QString& kod);

  private:
    QSqlDatabase baglanti() const;
    TVtBaglantisi m_vt;
};

// The rows of a list page (or of the customer's quotes): the columns of one
// query, read-only, named by their field names (header text and Qt::UserRole).
class TAnaVeriListesi : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TAnaVeriListesi(QObject* parent = nullptr);
    void setBaglanti(QSqlDatabase db);
    // The query and the column that holds the key.
    void setSorgu(const QString& sql, const QString& anahtarSutunu);
    // The same columns for one row, with the key as its one placeholder (SatirOku).
    void setSatirSorgusu(const QString& sql) { m_satirSql = sql; }
    // Reads the rows; on failure the old rows stay.
    TSonuc Yukle(const QVariantList& degerler = {});
    // Reads the row of this key again: it is updated where it stands, added in key
    // order when new, removed when gone. On failure the rows stay as they were.
    TSonuc SatirOku(int anahtar);
    void Temizle();
    // The column names before the first reading (a grid is set up on them).
    void setSutunlar(const QStringList& sutunlar);

    int anahtar(int satir) const;
    int satirBul(int anahtar) const;  // -1 when not loaded
    QVariant deger(int satir, const QString& sutun) const;
    int sutunNo(const QString& ad) const { return static_cast<int>(m_sutunlar.indexOf(ad)); }
    const QStringList& sutunlar() const { return m_sutunlar; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

  private:
    QSqlDatabase baglanti() const;
    TVtBaglantisi m_vt;
    QString m_sql, m_satirSql, m_anahtarSutunu;
    int m_anahtarNo = -1;
    QStringList m_sutunlar;
    QList<QVector<QVariant>> m_satirlar;
};

// The queries of the two list pages and of the customer's quotes. The columns of
// each list are known before its first reading (the grids are set up on them), and
// one row of it can be read again by its key.
QStringList MusteriListesiSutunlari();
QString MusteriListesiSorgusu();
QString MusteriSatiriSorgusu();  // one placeholder: PK_MUSTERILER
QStringList UrunListesiSutunlari();
QString UrunListesiSorgusu();
QString UrunSatiriSorgusu();         // one placeholder: PK_URUNLER
QString MusteriTeklifleriSorgusu();  // one placeholder: PK_MUSTERILER
QStringList MusteriTeklifleriSutunlari();

// The contacts list of a customer: entries kept sorted (Turkish order), compared
// under Turkish casing ("IŞIK" and "ışık" are the same entry, "ISIK" is not).
class TKisiListesi {
  public:
    TKisiListesi() = default;
    explicit TKisiListesi(const QString& virgulListesi) { Oku(virgulListesi); }
    void Oku(const QString& virgulListesi);
    QString Yaz() const;  // the comma list
    // Adds the text with blanks and control characters trimmed; an empty text adds
    // nothing (-1). Answers the index of the new or of the existing entry.
    int Ekle(const QString& metin, bool* eklendi = nullptr);
    // Removes the entry; answers the index to select afterwards (-1 when empty).
    int Cikar(int i);
    int Bul(const QString& metin) const;  // -1 when not there
    const QStringList& kisiler() const { return m_kisiler; }
    int sayi() const { return static_cast<int>(m_kisiler.size()); }

  private:
    void sirala();
    QStringList m_kisiler;
};
