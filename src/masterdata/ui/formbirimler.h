#pragma once
// The units of measure (URUN_BIRIMLER), edited in place in a grid; one row at a
// time is pending until it is stored or dropped.
#include <QDialog>

#include "masterdata/birimlermodeli.h"

class QPushButton;
class TGrid;

class TformBirimler : public QDialog {
    Q_OBJECT
  public:
    explicit TformBirimler(QWidget* ust = nullptr);

    TBirimlerModeli* model() const { return m_model; }

    // The table actions (tests call them as a click would).
    void buEkleClick();
    void DataSetDelete1Execute();
    bool buKaydetClick();  // false: refused, the row stays pending
    void buIptalClick();
    void buYenileClick();

    TGrid* tvBirimler = nullptr;
    QPushButton *buEkle = nullptr, *buSil = nullptr, *buKaydet = nullptr, *buIptal = nullptr,
                *buYenile = nullptr, *buKapat = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

  private:
    void durumuGoster();
    int odakSatir() const;
    TBirimlerModeli* m_model;
    bool m_gosterildi = false;
    bool m_kaydediliyor = false;
};
