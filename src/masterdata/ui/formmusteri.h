#pragma once
// The customer editor: one MUSTERILER row with its contacts list; steps through
// the customers list without closing. Rows taken over from the ERP are shown
// read-only. Every store goes through TMusteriDeposu.
#include "masterdata/ui/anaveriduzenleyici.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

class TformMusteri : public TAnaVeriDuzenleyici {
    Q_OBJECT
  public:
    explicit TformMusteri(QWidget* ust = nullptr);

    // A stored customer; with a list to step through.
    TSonuc MusteriAc(int anahtar, TKayitGezgini gezgin = {});
    // A new customer (navigation disabled, "&Tamam" enabled).
    void YeniMusteri(TAnaKayit kayit = TMusteriDeposu::YeniMusteri());

    bool kisilerZorunlu() const { return m_kisilerZorunlu; }

    // Operations of the buttons (tests call them as a click would).
    void buSatirEkleClick();
    void buSatirCikarClick();

    QLineEdit *edMUSTERI_KOD = nullptr, *edMUSTERI_AD = nullptr, *edMUSTERI_VERGI_DAIRE = nullptr,
              *edMUSTERI_VERGI_NO = nullptr, *edOZEL_KOD1 = nullptr, *edOZEL_KOD2 = nullptr,
              *edMUSTERI_TELEFON1 = nullptr, *edMUSTERI_FAKS = nullptr, *edMUSTERI_EPOSTA = nullptr,
              *edMUSTERI_WEB = nullptr;
    QPlainTextEdit *memoMUSTERI_ADRES = nullptr, *memoMUSTERI_ACIKLAMA = nullptr;
    QListWidget* listKisiler = nullptr;
    QLineEdit* edKisi = nullptr;
    QPushButton *buSatirEkle = nullptr, *buSatirCikar = nullptr;
    QTabWidget* pcSayfalar = nullptr;

  protected:
    TAnaVeriDeposu& depo() override { return m_depo; }
    void alanlariDoldur() override;
    void alanlariKilitle(bool salt) override;
    QWidget* ilkAlan() const override;
    void ekZorunluIsaretle() override;
    bool kayitDenetle(bool adimda) override;
    void kayitTamamla(TAnaKayit& k) override;

  private:
    // A field bound to a column; a tip names it in the required-field marks.
    QLineEdit* satirAlani(const char* ad, const QString& sutun, const QString& ipucu, int uzunluk);
    QPlainTextEdit* metinAlani(const char* ad, const QString& sutun, const QString& ipucu,
                               int uzunluk);
    void alanlariOlustur();
    void kisiAlanlariniOlustur();  // the contact list and its entry box
    QWidget* sayfalar();
    QWidget* genelSayfa();
    void kisileriGoster(int secili);
    void KisilerZorunluIsaretle();

    TMusteriDeposu m_depo;
    TKisiListesi m_kisiler;
    QList<QPair<QWidget*, QString>> m_alanlar;  // editor, column
    bool m_kisilerZorunlu = false;
};
