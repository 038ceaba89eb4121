#pragma once
#include <QDialog>
#include <QStyle>
#include <functional>

#include "admin/ayarlar.h"
#include "mail/epostaayarlari.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QStandardItemModel;
class QTimeEdit;
class QTreeView;
class QVBoxLayout;

// The company's settings on five pages. The window only binds: TAyarlarDeposu
// loads, checks and stores; "&Tamam" then installs or removes the rate-update
// service to match "Kurları otomatik indir:" and tells the outcome of each step.
class TformAyarlar : public QDialog {
    Q_OBJECT
  public:
    explicit TformAyarlar(QWidget* parent = nullptr);

    // Loads the settings; a refusal (rights) or a read failure is answered, and the
    // window is then not to be shown.
    TSonuc Ac();

    QListWidget* navbarAyarlar = nullptr;
    QStackedWidget* pcAyarlar = nullptr;
    QList<QScrollArea*> sayfalar;
    // Firma Bilgileri
    QLineEdit *edFIRMA_AD, *edFIRMA_VERGI_DAIRE, *edFIRMA_VERGI_NO, *edFIRMA_TELEFON, *edFIRMA_FAKS,
        *edFIRMA_EPOSTA, *edFIRMA_WEB;
    QPlainTextEdit* edFIRMA_ADRES;
    QLabel* edFIRMA_LOGO;
    QPushButton *buYeniLogo, *buLogoSil;
    // Teklif
    QSpinBox* edTEKLIF_GUN;
    QDoubleSpinBox* edSATIS_KDV_ORAN;
    QComboBox* comboTEKLIF_DOVIZ_TURU;
    QLineEdit* edTEKLIF_NUMARA_SABLON;
    QCheckBox* checkTEKLIF_NUMARA_HERYIL;
    QListWidget* listOdemeSekilleri;
    QLineEdit* edOdemeSekli;
    QPushButton *buSatirEkle, *buSatirCikar;
    // Teklif Çıktısı
    QPlainTextEdit *edRAPOR_LISTE_ALT, *edRAPOR_BANKA;
    QLineEdit* edRAPOR_TEKLIF_ALT;
    QCheckBox *checkRAPOR_BANKA_STD, *checkRAPOR_URUN_KOD_STD, *checkRAPOR_USTBILGI_STD,
        *checkRAPOR_USTBILGI_SBASLAT_STD, *checkRAPOR_ALTBILGI_STD,
        *checkRAPOR_ALTBILGI_SBASLAT_STD;
    QComboBox *comboRAPOR_USTBILGI_AD_STD, *comboRAPOR_ALTBILGI_AD_STD;
    // Döviz
    QTreeView* tvDovizler;
    QComboBox* comboTEKLIF_KUR_TURU;
    QCheckBox* checkKUR_GUNCELLE_OTO;
    QTimeEdit* edKUR_GUNCELLE_SAAT;
    QLineEdit* edKurSite;
    QComboBox* comboKurBicim;
    QSpinBox* edKurZamanAsimi;
    // Zorunlu Alanlar
    QTreeView* tvAlanlar;
    // E-posta: the [EPOSTA] keys of the shared settings file; the password is
    // stored sealed only when something is typed into its field.
    QLineEdit *edEpostaSunucu, *edEpostaKullanici, *edEpostaParola, *edEpostaGonderenAd,
        *edEpostaGonderenAdres, *edEpostaKonu;
    QSpinBox* edEpostaPort;
    QComboBox* comboEpostaGuvenlik;
    QPlainTextEdit* edEpostaMetin;
    QPushButton *buTamam, *buIptal;

    // The values of the fields as a settings document (on top of the loaded one).
    TAyarlarBelgesi belge() const;
    const TAyarlarBelgesi& yuklenen() const { return m_yuklenen; }
    // The mail settings as the fields hold them.
    TEpostaAyarlari epostaAyarlari() const;

    // How a service step runs; tests put their own in.
    std::function<TSonuc(const THizmetAdimi&)> hizmetAdimiCalistir = [](const THizmetAdimi& a) {
        return HizmetAdiminiCalistir(a);
    };
    // Whether the service is installed, and where its program is; tests set their own.
    std::function<bool()> hizmetKuruluMu;
    QString hizmetProgrami;

    void navbarAyarlarSelectedLinkChanged(int sayfa);
    void buYeniLogoClick();
    void buLogoSilClick();
    void buSatirEkleClick();
    void buSatirCikarClick();
    void buTamamClick();
    // What the last "&Tamam" ran for the service, and how each step ended.
    QStringList hizmetSonuclari() const { return m_hizmetSonuclari; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // The window is built page by page, in the order of the list on the left.
    QVBoxLayout* sayfaEkle(const QString& ad, QStyle::StandardPixmap simge);
    void firmaSayfasiniKur();
    void teklifSayfasiniKur();
    QGroupBox* odemeSekilleriGrubu();
    void ciktiSayfasiniKur();
    QGroupBox* ciktiVarsayilanlariGrubu();
    void dovizSayfasiniKur();
    QGroupBox* dovizlerGrubu();
    QGroupBox* merkezBankasiGrubu();
    void zorunluAlanlarSayfasiniKur();
    void epostaSayfasiniKur();
    void epostaAlanlariniDoldur(const TEpostaAyarlari& a);
    TSonuc epostaAyarlariniKaydet();
    void dugmeleriKur(QVBoxLayout* kok);
    void baglantilariKur();
    void alanlariDoldur(const TAyarlarBelgesi& b);
    void logoGoster();

    TAyarlarBelgesi m_yuklenen;
    QByteArray m_logo;
    QString m_logoSinifi;
    QStandardItemModel* m_dovizModeli = nullptr;
    QStandardItemModel* m_alanModeli = nullptr;
    QStringList m_hizmetSonuclari;
    bool m_gosterildi = false;
};
