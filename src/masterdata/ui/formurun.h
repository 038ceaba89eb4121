#pragma once
// The product (or service) editor: one URUNLER row; steps through the products
// list like the customer editor. Rows taken over from the ERP are read-only.
// Every store goes through TUrunDeposu (which stores a price that is not greater
// than 0 as 0).
#include "masterdata/ui/anaveriduzenleyici.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QDoubleSpinBox;

class TformUrun : public TAnaVeriDuzenleyici {
    Q_OBJECT
  public:
    explicit TformUrun(QWidget* ust = nullptr);

    TSonuc UrunAc(int anahtar, TKayitGezgini gezgin = {});
    void YeniUrun(TAnaKayit kayit);  // from TUrunDeposu::YeniUrun

    QLineEdit *edURUN_KOD = nullptr, *edURUN_AD = nullptr, *edURUN_SATIS_FIYAT = nullptr;
    QPlainTextEdit* memoURUN_ACIKLAMA = nullptr;
    QComboBox *comboURUN_SATIS_BIRIM = nullptr, *comboURUN_SATIS_FIYAT_BIRIM = nullptr;
    QDoubleSpinBox* edURUN_SATIS_KDV_ORAN = nullptr;

  protected:
    TAnaVeriDeposu& depo() override { return m_depo; }
    void alanlariDoldur() override;
    void alanlariKilitle(bool salt) override;
    QWidget* ilkAlan() const override;

  private:
    QLineEdit* satirAlani(const char* ad, const QString& sutun, const QString& ipucu);
    void aciklamaAlaniniOlustur();
    void secimleriOlustur();  // unit and price currency: only listed values
    void fiyatAlanlariniOlustur();
    QWidget* urunGrubu();
    QWidget* satisGrubu();
    void listeleriDoldur();
    void fiyatiGoster();

    TUrunDeposu m_depo;
};
