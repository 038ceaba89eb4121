#pragma once
// The quote held in memory while it is edited: the row of TEKLIFLER, its lines
// (TEKLIF_URUNLER) and every formula over them. No database access here: the
// storage (teklifdeposu.h) loads and writes it, and the editor, the lists, the
// printout, the command line and the tests all compute through this file.
//
// Typical use in an editor:
//   TTeklifDeposu depo;                       // dm1's connection
//   TTeklifBelgesi b;
//   depo.YeniTeklifHazirla(b);                // or depo.Yukle(key, b)
//   b.SatirEkle(b.StokluUrunSatiri(urun, 5)); // lines are recomputed on the way in
//   depo.ToplamlariHesapla(b);                // totals + number + modification stamp
//   TKayitSonucu s = depo.TeklifiKaydet(b);   // one transaction; b is kept on failure
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// Quote statuses (TEKLIFLER.PK_TEKLIF_DURUMLAR).
namespace TeklifDurumu {
constexpr int Taslak = 0;
constexpr int Beklemede = 10;
constexpr int Kabul = 20;
constexpr int Red = 30;
constexpr int Revize = 90;  // replaced by a later version; has no TEKLIF_DURUMLAR row
}  // namespace TeklifDurumu

// The home currency and the sixteen foreign codes that have a rate column.
namespace Doviz {
inline const QString TL = QStringLiteral("TL");
// In the order in which "Kurları Güncelle" reads them.
const QStringList& Kodlar();
// "TEKLIF_KUR_" + code; empty for a code outside the sixteen.
QString KurSutunu(const QString& kod);
// The DOVIZ_KURLAR column a TEKLIF_KUR_TURU text selects (exact comparison;
// anything unknown takes the banknote selling rate).
QString KurTuruSutunu(const QString& kurTuru);
}  // namespace Doviz

// A product as the product picker hands it over (columns of URUNLER).
struct TUrunBilgisi {
    int pkUrunler = 0;
    int pkReferans = 0;
    QString urunKod, urunAd, urunMarka, urunSatisBirim;
    double urunSatisKdvOran = 0;
    double urunSatisFiyat = 0;
    QString urunSatisFiyatBirim;
    QString urunAciklama;
};

// One row of TEKLIF_URUNLER. Null numbers are read as 0.
struct TTeklifSatiri {
    int pkTeklifler = 0;
    int pkUrunler = 0;
    int urunSimge = 0;  // 0 stock product, 1 typed-in item, 2 taken over from Logo
    QString urunKod, urunAd, urunMarka, urunSatisBirim;
    double urunSatisKdvOran = 0;
    double urunSatisFiyat = 0;
    QString urunSatisFiyatBirim;
    QString urunAciklama;
    int urunKdvDahil = 0;
    double teklifMiktar = 0;
    double teklifFiyat = 0;
    double teklifTutar = 0;
    double teklifIndirimOran = 0;
    double teklifNetFiyat = 0;
    double teklifKdvTutar = 0;
    double teklifToplamTutar = 0;
    int siraNu = 0;

    // The four derived values, with D the quote's discount in percent.
    void SatiriHesapla(double teklifIndirimOrani);

    // Generic access by column name (for grids and same-name copies).
    static const QStringList& Sutunlar();
    QVariant deger(const QString& sutun) const;
    bool setDeger(const QString& sutun, const QVariant& v);
    bool operator==(const TTeklifSatiri& o) const;
};

// The row of TEKLIFLER as a column → value map, with typed access to the columns
// the formulas use. Every column of the table is present; a new quote starts with
// the declared defaults, so what is written is what is held here.
class TTeklif {
  public:
    TTeklif();  // declared defaults

    static const QStringList& Sutunlar();
    static bool SutunVar(const QString& sutun);

    QVariant deger(const QString& sutun) const { return m_alanlar.value(sutun); }
    void setDeger(const QString& sutun, const QVariant& v);
    const QMap<QString, QVariant>& alanlar() const { return m_alanlar; }

    double sayi(const QString& sutun) const;  // null → 0
    int tamsayi(const QString& sutun) const;  // null → 0
    QString metin(const QString& sutun) const;
    bool bosMu(const QString& sutun) const;  // null or empty text

    int anahtar() const { return tamsayi(QStringLiteral("PK_TEKLIFLER")); }
    QString numara() const { return metin(QStringLiteral("TEKLIF_NU")); }
    QDate tarih() const { return deger(QStringLiteral("TEKLIF_TARIH")).toDate(); }
    QDate miat() const { return deger(QStringLiteral("TEKLIF_MIAT")).toDate(); }
    int durum() const { return tamsayi(QStringLiteral("PK_TEKLIF_DURUMLAR")); }
    QString kurBirim() const;  // empty is read as "TL"
    double indirimOrani() const { return sayi(QStringLiteral("TEKLIF_INDIRIM_ORAN")); }
    double tutar() const { return sayi(QStringLiteral("TEKLIF_TUTAR")); }
    double indirimTutari() const { return sayi(QStringLiteral("TEKLIF_INDIRIM_TUTAR")); }
    double araToplam() const { return tutar() - indirimTutari(); }  // shown, not stored
    double kdvToplami() const { return sayi(QStringLiteral("TEKLIF_TUTAR_KDV")); }
    double genelToplam() const { return sayi(QStringLiteral("TEKLIF_GENEL_TOPLAM")); }
    // The quote's own rate of a currency: 1 for TL, 0 when missing or unknown.
    double kur(const QString& kod) const;
    void setKur(const QString& kod, double deger);

    // x × rate(from) / rate(to) through the lira with the quote's own rates; a
    // missing rate on either side gives 0.
    double KurCevir(double x, const QString& kaynak, const QString& hedef) const;

    bool operator==(const TTeklif& o) const { return m_alanlar == o.m_alanlar; }

  private:
    QMap<QString, QVariant> m_alanlar;
};

// A quote with its lines and the editing state that goes with them.
class TTeklifBelgesi {
  public:
    TTeklif teklif;
    QList<TTeklifSatiri> satirlar;  // in display order (ascending SIRANU)

    // Validity days of the editor; 1 until set (copies and revisions keep it).
    int gecerlilikGun = 1;

    // --- lines -------------------------------------------------------------
    // Recomputes the line with the quote's discount.
    void SatiriHesapla(TTeklifSatiri& s) const { s.SatiriHesapla(teklif.indirimOrani()); }
    void SatiriHesapla(int i) { SatiriHesapla(satirlar[i]); }
    // Appends: owner key, SIRANU = lines before + 1, line values computed.
    void SatirEkle(TTeklifSatiri s);
    // A line for a product of the product list, priced in the quote currency.
    TTeklifSatiri StokluUrunSatiri(const TUrunBilgisi& u, double miktar) const;
    // A typed-in item.
    TTeklifSatiri StoksuzUrunSatiri(const QString& ad, const QString& birim, double kdvOrani,
                                    double fiyat, const QString& fiyatBirimi, double miktar) const;
    // Deletes the lines at these positions and renumbers the rest 1…n.
    void SatirlariSil(QList<int> konumlar);
    void SiraNumaralariniDuzelt();
    // Swaps SIRANU with the neighbour shown above/below; false at the edge.
    bool SatirYukari(int konum);
    bool SatirAsagi(int konum);
    // Bulk change: each given value is set as it is, unset ones are left.
    struct TTopluDegisim {
        std::optional<double> miktar, fiyat, indirimOrani, kdvOrani;
    };
    void TopluDegistir(const QList<int>& konumlar, const TTopluDegisim& d);

    // --- totals and currencies -------------------------------------------------
    // The five totals from the lines (no stamp; see TTeklifDeposu::ToplamlariHesapla).
    void ToplamlariHesapla();
    // Every line recomputed with the current quote discount, then the totals.
    void TumunuHesapla();
    // The user's quote discount: empty → 0, 100 or more → 100, no lower bound.
    void IndirimOraniDegistir(const std::optional<double>& oran);
    // Converts every unit price and recomputes the lines.
    void FiyatlariCevir(const QString& kaynak, const QString& hedef);
    // The user picked another quote currency: convert the prices, then the totals.
    void KurBirimiDegistir(const QString& yeniKod);
    // The currencies without a rate (0) that a change to yeniKod converts through,
    // the present one first: with any of them every price would become 0. Empty
    // when the change loses nothing.
    QStringList KursuzDovizler(const QString& yeniKod) const;
    // The lira equivalents of sub-total, VAT and grand total, one per line.
    QString TLKarsiliklari() const;

    // --- dates -------------------------------------------------------------
    void TarihDegisti(const QDate& yeni);  // validity date follows
    void GunDegisti(int gun);              // validity date follows
    void MiatDegisti(const QDate& yeni);   // on or before the date → the day after

    // --- number --------------------------------------------------------------
    // The user typed a number (or emptied it): such a number is never replaced
    // silently on save; an empty one is generated again by the next stamp.
    void setNumaraElle(const QString& numara);

    // A print or PDF export of a draft makes it pending.
    void YazdirildiIsaretle();

    // "Kayıt#:125, Ekleyen:admin 05.03.2011 14:20, Değiştiren:admin 07.03.2011 09:05"
    QString BilgiSatiri() const;

    bool YeniMi() const { return !m_kayitli; }

    // --- kept by the storage -------------------------------------------------------
    struct TYuklenen {
        QVariant degistirTarih;  // modification stamp when loaded (or last saved), for display
        QString numara;          // number when loaded
        // The stored row's version when loaded (Firebird's record version: it changes
        // with every committed change of the row, however close in time).
        qint64 surum = 0;
    };
    // The version this document replaces when it is saved (a revision).
    struct TRevizeKaynagi {
        int anahtar = 0;
        QVariant degistirTarih;
        qint64 surum = 0;  // the source row's record version when it was loaded
        int revizeAsli = 0;
        int revizeSira = 0;
    };
    bool kayitli() const { return m_kayitli; }
    const TYuklenen& yuklenen() const { return m_yuklenen; }
    const std::optional<TRevizeKaynagi>& revizeKaynagi() const { return m_revize; }
    bool numaraOtomatik() const { return m_numaraOtomatik; }
    // The stored quote this document was copied from (0: none), for the history.
    int kopyaKaynagi() const { return m_kopyaKaynagi; }

  private:
    friend class TTeklifDeposu;
    bool m_kayitli = false;
    bool m_numaraOtomatik = false;
    TYuklenen m_yuklenen;
    std::optional<TRevizeKaynagi> m_revize;
    int m_kopyaKaynagi = 0;
};

// Builds a quote number from the template (codes replaced case-insensitively in
// a fixed order; widths pad but never cut).
QString TeklifNumarasiOlustur(const QString& sablon, const QDate& teklifTarihi, qint64 siraNumarasi,
                              qint64 musteriAnahtari);
// The number of a revision: the old number with every "-R" + old version removed
// (ignoring case), then "-R" + the new version.
QString RevizeNumarasi(const QString& eskiNumara, int eskiSira, int yeniSira);
// The message of "Beklemede -> Red" for the keys that changed; empty for none.
QString BeklemedenRedeMesaji(const QList<int>& anahtarlar);
// The message when a save meets another user's change.
QString CakismaMesaji();
