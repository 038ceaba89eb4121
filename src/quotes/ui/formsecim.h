#pragma once
// The three small dialogs of the quote editor: the customer picker, the product
// picker and the bulk change of selected lines. They only collect a choice; the
// editor copies the data.
#include <QDialog>
#include <QVariantMap>
#include <optional>

#include "quotes/teklif.h"
#include "quotes/teklifsecenekleri.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TGrid;

// The heading band of a dialog ("paBaslik": FormStilUygula gives it the look).
QFrame* BaslikBandiOlustur(QWidget* ust, const QString& baslik, QLabel** etiket = nullptr);

class TformMusteriSec : public QDialog {
    Q_OBJECT
  public:
    explicit TformMusteriSec(QWidget* ust = nullptr);

    // Positions on the customer; the first row when it is not there.
    void MusteriyeGit(int pkMusteriler);
    // The current customer row (every column); empty when there is none.
    QVariantMap secilenMusteri() const;
    TKayitModeli* model() const { return m_model; }

    TGrid* tvMusteriler = nullptr;
    QPushButton *buTamam = nullptr, *buIptal = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    TKayitModeli* m_model;
    bool m_gosterildi = false;
};

class TformUrunSec : public QDialog {
    Q_OBJECT
  public:
    explicit TformUrunSec(QWidget* ust = nullptr);

    // The currencies offered for a typed-in item (the quote-currency field's list).
    void setDovizler(const QList<TDovizBilgisi>& dovizler);

    bool stokluSayfa() const;
    // The selected products in the order of the selection.
    QList<TUrunBilgisi> seciliUrunler() const;
    double miktar() const;
    // The fields of the "Stoksuz Ürün" page.
    QString stoksuzAd() const;
    QString stoksuzBirim() const;
    double stoksuzFiyat() const;
    QString stoksuzKur() const;
    double stoksuzKdv() const;
    TKayitModeli* model() const { return m_model; }

    QTabWidget* pcSayfalar = nullptr;
    TGrid* tvUrunler = nullptr;
    QLineEdit* edAd = nullptr;
    QComboBox* comboBirim = nullptr;
    QLineEdit* edFiyat = nullptr;
    QComboBox* comboKur = nullptr;
    QLineEdit* edKdv = nullptr;
    QLineEdit* edMiktar = nullptr;
    QPushButton *buEkle = nullptr, *buIptal = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QWidget* urunListesiSayfasi();  // the product list
    QWidget* stoksuzUrunSayfasi();  // a line typed in, not from the list
    QLayout* altCubuk();
    void varsayilanlariYaz();

    TKayitModeli* m_model;
    bool m_gosterildi = false;
};

class TformTopluDegistir : public QDialog {
    Q_OBJECT
  public:
    explicit TformTopluDegistir(QWidget* ust = nullptr);

    // The ticked fields' values; unticked ones stay unset.
    TTeklifBelgesi::TTopluDegisim degisim() const;

    QLineEdit *edMiktar = nullptr, *edFiyat = nullptr, *edIndirimOrani = nullptr, *edKDV = nullptr;
    QCheckBox *checkMiktar = nullptr, *checkFiyat = nullptr, *checkIndirimOrani = nullptr,
              *checkKDV = nullptr;
    QPushButton *buTamam = nullptr, *buIptal = nullptr;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};
