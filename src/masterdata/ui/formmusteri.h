#pragma once
// The customer editor: one MUSTERILER row with its contacts list; steps through
// the customers list without closing. Rows taken over from the ERP are shown
// read-only. Every store goes through TMusteriDeposu.
#include <QDialog>
#include <functional>

#include "masterdata/anaveri.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// Moves the list the editor steps through: 1 first, 2 previous, 3 next, 4 last.
// Answers the key of the row now current (0: none).
using TKayitGezgini = std::function<int(int yon)>;

class TformMusteri : public QDialog {
    Q_OBJECT
  public:
    explicit TformMusteri(QWidget* ust = nullptr);

    // A stored customer; with a list to step through.
    TSonuc MusteriAc(int anahtar, TKayitGezgini gezgin = {});
    // A new customer (navigation disabled, "&Tamam" enabled).
    void YeniMusteri(TAnaKayit kayit = TMusteriDeposu::YeniMusteri());

    const TAnaKayit& kayit() const { return m_kayit; }
    bool degisti() const { return m_degisti; }
    bool kisilerZorunlu() const { return m_kisilerZorunlu; }

    // Operations of the buttons (tests call them as a click would).
    void buTamamClick();
    void buIptalClick();
    void buKayitIlkClick(int yon);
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
    QToolButton *buKayitIlk = nullptr, *buKayitOnceki = nullptr, *buKayitSonraki = nullptr,
                *buKayitSon = nullptr;
    QTabWidget* pcSayfalar = nullptr;
    QLabel* laKayitNu = nullptr;
    QPushButton *buTamam = nullptr, *buIptal = nullptr;

  signals:
    // A record was stored (by "&Tamam" or on stepping away from it): its key. The
    // list the editor steps through reads the row again.
    void kayitSaklandi(int anahtar);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void alanlariGoster();
    void kisileriGoster(int secili);
    void SaltOkunurAyarla();
    void KisilerZorunluIsaretle();
    void setDegisti(bool d);
    bool kaydet();  // false: not stored, the window stays

    TMusteriDeposu m_depo;
    TAnaKayit m_kayit;
    TKisiListesi m_kisiler;
    TKayitGezgini m_gezgin;
    QList<QPair<QWidget*, QString>> m_alanlar;  // editor, column
    bool m_degisti = false;
    bool m_yukleniyor = false;
    bool m_kisilerZorunlu = false;
    bool m_gosterildi = false;
};
