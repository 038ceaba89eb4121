#pragma once
// Reading and writing quotes: TEKLIFLER with its lines in TEKLIF_URUNLER, the
// rates a quote copies from DOVIZ_KURLAR, numbering, copies, revisions, deletes,
// status changes and the counts of the quote list.
//
// The storage works on one connection, by default dm1's; a second program (or a
// test) passes its own QSqlDatabase. Every value reaches SQL as a bound parameter.
//
// Saving (TeklifiKaydet) writes the row and all its lines in one transaction and
// overwrites nothing that another user changed or deleted since the quote was
// loaded: the result is then Cakisma and the document keeps the user's changes.
#include <QDate>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

#include "core/dm1.h"
#include "core/sonuc.h"
#include "quotes/teklif.h"
#include "quotes/teklifgecmisi.h"

class QSqlError;

// The answer of a save: TSonuc's kinds (Cakisma when another user changed or
// deleted the quote or the revised version), plus what the caller shows besides.
struct TKayitSonucu : TSonuc {
    TKayitSonucu() = default;
    TKayitSonucu(TSonuc s) : TSonuc(std::move(s)) {}  // NOLINT: failures convert
    bool numaraKullaniliyor = false;                  // the typed number belongs to another quote
    bool numaraDegisti = false;  // a generated number was taken meanwhile and was replaced
};

// The list condition of the quotes page.
struct TTeklifListeKosulu {
    int yil = 0;               // 0: all years
    bool sadeceBenim = false;  // only quotes created by `kullanici`
    QString kullanici;
    // The WHERE text (placeholders only) and its bound values.
    QString sql() const;
    QVariantList degerler() const;
};

// A quote as a list showed it: what a change from the list checks against.
struct TListedekiTeklif {
    int anahtar = 0;
    int durum = 0;
    qint64 surum = 0;  // RDB$RECORD_VERSION when the list read it
};

// The navigation counts of the quotes page.
struct TTeklifSayilari {
    int taslak = 0, beklemede = 0, kabul = 0, red = 0, suresiGecen = 0, toplam = 0;
    bool operator==(const TTeklifSayilari&) const = default;
};

class TTeklifDeposu {
  public:
    // Uses dm1's connection.
    TTeklifDeposu();
    explicit TTeklifDeposu(QSqlDatabase baglanti);

    // The login name written into the stamps; dm1's signed-in user when not set.
    void setKullanici(const QString& k) { m_kullanici = k; }
    QString kullanici() const;

    QString SonHata() const { return m_sonHata; }

    // --- reading -------------------------------------------------------------------
    // Loads the row and its lines (ascending SIRANU); an error when it does not exist.
    TSonuc Yukle(int anahtar, TTeklifBelgesi& belge);
    TDegerSonucu<bool> VarMi(int anahtar);
    // Only the lines of a quote (ascending SIRANU), for a list that shows them.
    TDegerSonucu<QList<TTeklifSatiri>> SatirlariOku(int anahtar);

    // --- a new quote ---------------------------------------------------------------
    // Today, validity from the settings, draft, TL, print options, preparer,
    // creation stamp, the newest rates, the default header and footer texts.
    TSonuc YeniTeklifHazirla(TTeklifBelgesi& belge);
    // The next value of the quote generator.
    TDegerSonucu<int> YeniAnahtar();

    // --- rates ---------------------------------------------------------------------
    // The newest stored rate of one currency in the given DOVIZ_KURLAR column; 0
    // when there is none.
    TDegerSonucu<double> KurOku(const QString& kod, const QString& kurSutunu);
    // "Kurları Güncelle": the newest stored rate of each currency, of the kind the
    // settings choose, into the quote. Answers the newest rate day over all.
    TDegerSonucu<QDate> KurlariGuncelle(TTeklif& teklif);
    TDegerSonucu<QString> KurTuru();  // AYARLAR.TEKLIF_KUR_TURU

    // --- number and stamp ----------------------------------------------------------
    // The sequence number the template would use now (yearly count + 1, or the key).
    TDegerSonucu<qint64> SiraNumarasi(const TTeklif& teklif);
    TDegerSonucu<QString> TeklifNumarasiOlustur(const TTeklif& teklif);
    // Key and number when missing, modification stamp (in memory only).
    TSonuc TeklifiDamgala(TTeklifBelgesi& belge);
    // Totals from the lines, then the stamp.
    TSonuc ToplamlariHesapla(TTeklifBelgesi& belge);

    // --- saving --------------------------------------------------------------------
    // Stamps, then writes the row and its lines (and, for a revision, the replaced
    // version's marks) in one transaction. On success the document becomes the
    // stored state; on failure nothing is written and the document is unchanged.
    TKayitSonucu TeklifiKaydet(TTeklifBelgesi& belge);

    // --- actions of the quote list ---------------------------------------------------
    // A copy of the stored quote under a new key: no number, today, valid until
    // tomorrow, draft, out of any revision chain. Nothing is stored yet.
    TSonuc Kopyala(int kaynak, TTeklifBelgesi& kopya);
    // The next version of the stored quote; saving it also marks the source as
    // replaced. An error when the source is missing or already replaced.
    TSonuc RevizeHazirla(int kaynak, TTeklifBelgesi& yeni);
    // Deletes the quote with its lines and its earlier versions and their lines.
    TSonuc Sil(int anahtar);
    // "Beklemede -> Red" on the rows the user selected (selection order), as the list
    // showed them: those shown pending change, the others are passed over. When one
    // of them was changed or deleted by someone else since the list read it, nothing
    // changes and the answer is a conflict naming it. Answers the keys changed; the
    // message is BeklemedenRedeMesaji(keys).
    TDegerSonucu<QList<int>> BeklemedenRede(const QList<TListedekiTeklif>& satirlar);
    // A draft printed or exported to PDF becomes pending; other statuses stay.
    // Answers whether the stored row changed.
    TDegerSonucu<bool> YazdirildiIsaretle(int anahtar);

    // --- history -------------------------------------------------------------------
    // Every change above writes its history rows in its own transaction. These add
    // the events that happen outside the database:
    // A print or an export of the stored quote (olay Yazdirildi or DisaAktarildi).
    TSonuc CiktiKaydet(int anahtar, TGecmisOlayi olay, const QString& ayrinti);
    // A message that the server accepted: its row (recipients, message id), and a
    // draft becomes pending, in one transaction.
    TSonuc EpostaGonderildi(int anahtar, const QStringList& alicilar, const QString& mesajKimligi);
    // The rows of a quote, oldest first; a deleted quote's rows too.
    TDegerSonucu<QList<TGecmisKaydi>> Gecmis(int anahtar);

    // --- counts --------------------------------------------------------------------
    // All navigation counts in one aggregate query.
    TDegerSonucu<TTeklifSayilari> TeklifSayilari(const TTeklifListeKosulu& kosul);

    // How long a save waits for another program's number lock before it gives up
    // with KilitMesaji().
    void setKilitBekleme(int milisaniye) { m_kilitBekleme = milisaniye; }
    static QString KilitMesaji();

    // Called inside the save transaction after the quote row was written and
    // before the lines are (to test a save cut half-way).
    void setAraAdimKancasi(std::function<void()> k) { m_araAdim = std::move(k); }

  private:
    QSqlDatabase baglanti() const;
    TSonuc baglantiyiSagla();
    bool sorgu(const QString& sql, const QVariantList& p, QVariant* sonuc = nullptr);
    QVariant tekDeger(const QString& sql, const QVariantList& p = {});
    enum class Adim { Tamam, Cakisma, Kilit, Hata };
    Adim kaydetIslem(TTeklifBelgesi& b, TKayitSonucu& r);
    Adim hataAdimi(const QSqlError& e);
    Adim revizeKaynaginiKapat(QSqlDatabase& db, const TTeklifBelgesi& b);
    Adim numarayiAyir(QSqlDatabase& db, TTeklifBelgesi& b, TKayitSonucu& r);
    Adim numaraKilidiniAl(QSqlDatabase& db);
    Adim teklifSatiriniYaz(QSqlDatabase& db, TTeklifBelgesi& b);
    Adim kalemleriYaz(QSqlDatabase& db, const TTeklifBelgesi& b);
    bool numaraKullaniliyor(const QString& numara, int haricAnahtar, bool* hata);
    TSonuc hataSonucu() const { return TSonuc::hata(m_sonHata); }
    TDegerSonucu<QString> numaraSablonu();
    TDegerSonucu<QString> sonrakiBosNumara(const TTeklif& t);
    // The AYARLAR row a new quote starts from, by position; nulls when there is none.
    TDegerSonucu<QVariantList> yeniTeklifAyarlari();
    TSonuc hazirlayaniYaz(TTeklif& t);  // preparer and creation stamp
    TSonuc hazirMetinleriYaz(TTeklif& t, const QVariantList& ayar);

    // One history row inside the open transaction; false with m_sonHata.
    bool gecmisYaz(QSqlDatabase& db, TGecmisOlayi olay, int anahtar, const QString& numara,
                   const QString& ayrinti, int ilgili = 0);
    // The stored row of a quote before a save changes it (empty for a new one).
    struct TOncekiHal {
        QMap<QString, QVariant> alanlar;
        int satirSayisi = 0;
    };
    Adim oncekiHaliOku(QSqlDatabase& db, const TTeklifBelgesi& b, TOncekiHal& h);
    Adim kayitGecmisiniYaz(QSqlDatabase& db, const TTeklifBelgesi& b, const TOncekiHal& h);
    bool durumGecmisi(QSqlDatabase& db, int anahtar, int eski, int yeni);

    TVtBaglantisi m_vt;
    QString m_kullanici;
    QString m_sonHata;
    std::function<void()> m_araAdim;
    int m_kilitBekleme = 10000;  // ms a save waits for the number lock
    bool m_kilitDoldu = false;
};
