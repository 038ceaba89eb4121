#pragma once
// The product (or service) editor: one URUNLER row; steps through the products
// list like the customer editor. Rows taken over from the ERP are read-only.
// Every store goes through TUrunDeposu (which stores a price that is not greater
// than 0 as 0).
#include <QDialog>

#include "masterdata/anaveri.h"
#include "masterdata/ui/formmusteri.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QDoubleSpinBox;
class QToolButton;

class TformUrun : public QDialog {
    Q_OBJECT
  public:
    explicit TformUrun(QWidget* ust = nullptr);

    TSonuc UrunAc(int anahtar, TKayitGezgini gezgin = {});
    void YeniUrun(TAnaKayit kayit);  // from TUrunDeposu::YeniUrun

    const TAnaKayit& kayit() const { return m_kayit; }
    bool degisti() const { return m_degisti; }

    void buTamamClick();
    void buIptalClick();
    void buKayitIlkClick(int yon);

    QLineEdit *edURUN_KOD = nullptr, *edURUN_AD = nullptr, *edURUN_SATIS_FIYAT = nullptr;
    QPlainTextEdit* memoURUN_ACIKLAMA = nullptr;
    QComboBox *comboURUN_SATIS_BIRIM = nullptr, *comboURUN_SATIS_FIYAT_BIRIM = nullptr;
    QDoubleSpinBox* edURUN_SATIS_KDV_ORAN = nullptr;
    QToolButton *buKayitIlk = nullptr, *buKayitOnceki = nullptr, *buKayitSonraki = nullptr,
                *buKayitSon = nullptr;
    QLabel* laKayitNu = nullptr;
    QPushButton *buTamam = nullptr, *buIptal = nullptr;

  signals:
    // A record was stored (by "&Tamam" or on stepping away from it): its key. The
    // list the editor steps through reads the row again.
    void kayitSaklandi(int anahtar);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void listeleriDoldur();
    void alanlariGoster();
    void fiyatiGoster();
    void SaltOkunurAyarla();
    void setDegisti(bool d);
    bool kaydet();
    int saklananAnahtar() const;

    TUrunDeposu m_depo;
    TAnaKayit m_kayit;
    TKayitGezgini m_gezgin;
    bool m_degisti = false;
    bool m_yukleniyor = false;
    bool m_gosterildi = false;
};
