#pragma once
// The quote open in the editor: one TTeklifBelgesi that every change goes
// through. Each change is an undo step (QUndoStack; Ctrl+Z / Ctrl+Y), recomputes
// through the domain's formulas and is announced, so the window only binds.
// "Unsaved changes" is the stack's clean state: a new, copied or revised quote
// starts dirty, a loaded one clean, and a successful save makes it clean again.
//
//   TTeklifModeli m(&depo);
//   m.belgeAta(std::move(belge), /*yeni=*/true);
//   m.SatirlariEkle({belge.StokluUrunSatiri(urun, 5)});
//   m.satirModeli()->setData(m.satirModeli()->index(0, TTeklifSatirModeli::Miktar), 7.0);
//   m.geriAlma()->undo();                 // quantity 5 again, totals with it
//   TKayitSonucu r = m.Kaydet();          // a conflict keeps every change
#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QUndoStack>
#include <QVariantMap>
#include <optional>

#include "core/sonuc.h"
#include "quotes/teklif.h"
#include "quotes/teklifdeposu.h"

class TTeklifSatirModeli;

// The editable content of a quote: what an undo step takes back. The storage
// state of the document (loaded stamp, revision source) is never part of it.
struct TTeklifIcerigi {
    TTeklif teklif;
    QList<TTeklifSatiri> satirlar;
    int gecerlilikGun = 1;
};

class TTeklifModeli : public QObject {
    Q_OBJECT
  public:
    // depo: stamps (key, number, modification) and saves; nullptr computes only.
    explicit TTeklifModeli(TTeklifDeposu* depo = nullptr, QObject* parent = nullptr);
    ~TTeklifModeli() override;

    // Takes a quote for editing and forgets earlier undo steps. yeni: the caller
    // prepared it (new, copy, revision), so it counts as changed until saved.
    void belgeAta(TTeklifBelgesi belge, bool yeni);

    const TTeklifBelgesi& belge() const { return m_belge; }
    const TTeklif& teklif() const { return m_belge.teklif; }
    int satirSayisi() const { return static_cast<int>(m_belge.satirlar.size()); }
    TTeklifSatirModeli* satirModeli() const { return m_satirlar; }
    QUndoStack* geriAlma() { return &m_yigin; }
    TTeklifDeposu* depo() const { return m_depo; }

    // Unsaved changes.
    bool degisti() const { return !m_yigin.isClean(); }

    // Whether the lines may be edited (a draft when opened).
    bool duzenlenebilir() const { return m_duzenlenebilir; }
    void setDuzenlenebilir(bool d);

    // --- header --------------------------------------------------------------
    // Any column of the row as the user typed it. Consecutive typing into one
    // column is one undo step (birlestir); a whole value set at once is its own.
    void AlanDegistir(const QString& sutun, const QVariant& deger, bool birlestir = true);
    void NumaraDegistir(const QString& numara);  // typed by hand
    void TarihDegistir(const QDate& tarih);
    void GunDegistir(int gun);
    void MiatDegistir(const QDate& miat);
    // The nine customer columns (MUSTERI_ILGILI stays), from a MUSTERILER row.
    void MusteriAta(const QVariantMap& musteri);
    // "Genel İndirim": every line and the totals follow.
    void IndirimOraniDegistir(const std::optional<double>& oran);
    // The quote currency: every unit price converted, lines and totals recomputed.
    void KurBirimiDegistir(const QString& kod);
    // A hand-edited rate: later conversions use it; no price changes.
    void KurDegistir(const QString& kod, double kur);
    // "Kurları Güncelle": the newest stored rates; answers the newest rate day.
    TDegerSonucu<QDate> KurlariGuncelle();
    void UstBilgiAta(const QByteArray& rtf);
    void AltBilgiAta(const QByteArray& rtf);
    void YazdirildiIsaretle();

    // --- lines ---------------------------------------------------------------
    // Before the first line: the key (and the number) are drawn. Not an undo step.
    TSonuc AnahtarHazirla();
    void SatirlariEkle(const QList<TTeklifSatiri>& yeniler);
    void SatirlariSil(const QList<int>& konumlar);
    bool SatirYukari(int konum);
    bool SatirAsagi(int konum);
    void TopluDegistir(const QList<int>& konumlar, const TTeklifBelgesi::TTopluDegisim& d);
    // One cell as the user typed it (column of TTeklifSatirModeli). Quantity,
    // price, discount and VAT recompute the line and the totals.
    bool HucreDegistir(int satir, int sutun, const QVariant& deger);

    // --- saving --------------------------------------------------------------
    // Writes the quote; on success it is the stored state and nothing is unsaved.
    // On failure or conflict every change is kept as it was.
    TKayitSonucu Kaydet();

  signals:
    // The row of TEKLIFLER changed (fields, totals, number, rates).
    void teklifDegisti();
    void degisimDurumuDegisti(bool degisti);
    // A stamp could not reach the database (the key or number stays empty).
    void hataOlustu(const QString& mesaj);

  private:
    friend class TTeklifKomutu;
    friend class TTeklifSatirModeli;
    enum Birlestirme { BirlesmeYok = -1 };
    TTeklifIcerigi icerik() const;
    // Runs f on a copy, stamps when asked, applies it and records the undo step.
    template <typename F>
    void degistir(const QString& ad, int birlesme, bool damga, F&& f);
    void uygula(TTeklifBelgesi yeni);  // with the line model's signals
    void geriYukle(const TTeklifIcerigi& c);
    void damgala(TTeklifBelgesi& b);

    TTeklifDeposu* m_depo;
    TTeklifBelgesi m_belge;
    QUndoStack m_yigin;
    TTeklifSatirModeli* m_satirlar;
    bool m_duzenlenebilir = true;
};
