#pragma once
#include <QDialog>

template <typename T>
class TAyarAnahtari;

struct TGirisSonucu;
struct THesapGirisi;
struct TBaglantiBilgisi;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The first window: where the database is, who the user is. Accepts when the user
// has signed in; the program ends on any other close.
class TformLogin : public QDialog {
    Q_OBJECT
  public:
    explicit TformLogin(QWidget* parent = nullptr);

    QLineEdit* edSunucuAdi;
    QLineEdit* edVeritabani;
    QCheckBox* checkYerel;  // the embedded engine on a local file: no server
    QToolButton* buVeritabaniSec;
    QLineEdit* edKullaniciAdi;
    QLineEdit* edKullaniciParola;
    QLabel* paMesaj;
    QPushButton* buTamam;
    QPushButton* buIptal;
    QPushButton* buYenidenCalistir;
    QLabel* labelBaslik;
    QLabel* labelSurum;

    // The message panel: replaced, or one more line.
    void MesajYaz(const QString& metin);
    void MesajEkle(const QString& satir);
    QString Mesaj() const;

  public Q_SLOTS:
    void buTamamClick();
    void buYenidenCalistirClick();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QWidget* bant();
    QWidget* veritabaniGrubu();
    QWidget* kullaniciGrubu();
    void etiketleriHizala(std::initializer_list<QWidget*> gruplar);
    QLayout* dugmeSatiri();
    void baglantilariKur();  // tab order and signals
    // The steps of "Tamam"; false: stop there (the message is shown).
    bool alanlarDolu(bool yerel);
    bool veritabaninaBaglan(bool yerel);  // and keeps the path that worked
    QString semayiGuncelle();             // why the schema could not be brought up to date, if so
    bool oturumAc(const QString& guncellemeNedeni, TGirisSonucu& giris);
    // Accounts mode: connects as the user's own account (access/hesaplar.h).
    void hesaplaGirisYap();
    bool semayiSahibiyleGuncelle(const TBaglantiBilgisi& b, const THesapGirisi& g);
    bool yeniParolaBelirle();  // a one-time password is replaced before work starts
    void uyarilariGoster(const QString& guncellemeNedeni, const TGirisSonucu& giris);
    void FormCreate();
    void FormShow();
    void checkYerelClick();
    void buVeritabaniSecClick();
    // A newer program file stored in the database replaces this one (the program
    // distribution fills this step); answers true when it did and a restart is due.
    bool UygulamayiGuncelle();
    // A missing local database file: offer to create it. Answers whether the login goes on.
    bool YerelVeritabaniHazirla(QString& yol);
    bool ayarYaz(bool ortak, const QString& bolum, const QString& anahtar, const QString& deger);
    template <typename T>
    bool ayarYaz(bool ortak, const TAyarAnahtari<T>& anahtar, const QString& deger);

    bool m_gosterildi = false;
};
