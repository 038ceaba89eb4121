#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// The filter of a grid, kept apart from any window so that it can be built,
// matched, described, saved and loaded without showing anything.
//
// A grid's filter has three layers, all joined with AND:
//   - the filter row: one text per column, "*" the wildcard, matched against
//     what the cell shows, from its start ("ist" finds "İstanbul", "*bul" finds
//     "İstanbul" and "Bulvar");
//   - the column filters of the header lists: per column a condition group
//     ("(Boş olanlar)", a chosen value, "(Özel...)");
//   - the filter set by code, e.g. "Durumu = Beklemede VE Miat < bugün".
// Texts are compared with Turkish case folding ("istanbul" = "İSTANBUL",
// "IŞIK" = "ışık"). Nothing here ever reaches SQL.

enum class TIslec {
    Esit,
    EsitDegil,
    Kucuk,
    KucukEsit,
    Buyuk,
    BuyukEsit,
    Benzer,  // wildcard pattern over the whole shown text ("*" = any characters)
    BenzerDegil,
    IleBaslayan,
    IleBaslamayan,
    Iceren,
    Icermeyen,
    IleBiten,
    IleBitmeyen,
    Bos,  // NULL or an empty text
    BosDegil,
    Icinde,  // one of the values of a list (deger is a QVariantList)
};

struct TKosul {
    QString sutun;  // the column's name (field name)
    TIslec islec = TIslec::Esit;
    QVariant deger;      // compared with the cell's raw value; texts by their shown form
    QString gorunen;     // the value in words for the filter bar; empty: the value itself
    bool bugun = false;  // deger is today's date plus gun days, taken when matched
    int gun = 0;

    bool operator==(const TKosul&) const = default;
};

// Conditions joined with AND (or OR when veya is set).
struct TKosulGrubu {
    bool veya = false;
    QList<TKosul> kosullar;
    bool bos() const { return kosullar.isEmpty(); }
    bool operator==(const TKosulGrubu&) const = default;
};

class TGridFiltre {
  public:
    // Filter row texts by column name; an empty text removes the column's entry.
    void setSatirMetni(const QString& sutun, const QString& metin);
    QString satirMetni(const QString& sutun) const { return m_satir.value(sutun); }
    const QMap<QString, QString>& satirMetinleri() const { return m_satir; }

    // Header list / custom filter of one column; an empty group removes it.
    void setSutunFiltresi(const QString& sutun, const TKosulGrubu& grup);
    TKosulGrubu sutunFiltresi(const QString& sutun) const { return m_sutun.value(sutun); }
    const QMap<QString, TKosulGrubu>& sutunFiltreleri() const { return m_sutun; }

    // The filter set by code; aciklama, when given, is what the filter bar shows for it.
    void setKodFiltresi(const TKosulGrubu& grup, const QString& aciklama = {});
    const TKosulGrubu& kodFiltresi() const { return m_kod; }
    QString kodAciklamasi() const { return m_kodAciklama; }

    // The switch of the filter bar: off keeps the filter but shows every row.
    void setEtkin(bool e) { m_etkin = e; }
    bool etkin() const { return m_etkin; }

    void temizle();
    bool bos() const { return m_satir.isEmpty() && m_sutun.isEmpty() && m_kod.bos(); }
    bool operator==(const TGridFiltre&) const = default;

    // The whole filter in words, column captions from baslik (name → caption).
    QString metin(const std::function<QString(const QString&)>& baslik = {}) const;

    // The filter file: a small JSON document; values keep their types.
    QByteArray kaydet() const;
    bool yukle(const QByteArray& veri, QString* hata = nullptr);
    bool dosyayaKaydet(const QString& yol, QString* hata = nullptr) const;
    bool dosyadanYukle(const QString& yol, QString* hata = nullptr);

  private:
    QMap<QString, QString> m_satir;
    QMap<QString, TKosulGrubu> m_sutun;
    TKosulGrubu m_kod;
    QString m_kodAciklama;
    bool m_etkin = true;
};

// The operator in words ("=", "ile başlayan", ...).
QString IslecMetni(TIslec islec);

// Matching helpers, on texts already folded with TurkceKatla.
bool JokerEslesir(QStringView metin, QStringView desen);  // "*" = any characters, anchored
// A key whose plain comparison gives the Turkish alphabetical order, case-insensitive
// (a b c ç d e f g ğ h ı i j ... o ö p r s ş t u ü v y z).
QString TurkceSiralamaAnahtari(const QString& metin);
// Compares two raw cell values: numbers as numbers, dates as dates, texts in
// Turkish order. NULL/empty sorts first.
int DegerKarsilastir(const QVariant& a, const QVariant& b);
// An empty cell value: null, invalid or an empty text.
bool DegerBosMu(const QVariant& v);
// A cell value of a number type (bool only when mantiksalDahil).
bool DegerSayisalMi(const QVariant& v, bool mantiksalDahil = false);

// Number and date display formats of the grids: ",0.00" (grouped, two decimals),
// ",0" , "0 adet", ",0.00 USD", "dd.MM.yyyy". Written in the Turkish locale.
QString BicimliMetin(const QVariant& deger, const QString& bicim);

// The number part of such a format: the first run of "0#,." (from bas to son), its
// decimals and whether it groups thousands. Nothing when the format has no digits.
struct TSayiDeseni {
    qsizetype bas = 0, son = 0;
    int ondalik = 0;
    bool grup = false;
};
std::optional<TSayiDeseni> SayiDeseniOku(const QString& bicim);
