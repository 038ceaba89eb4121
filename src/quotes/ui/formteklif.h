#pragma once
// The quote editor: one quote's header, customer, rates, totals, lines, header
// and footer texts, printout options and notes. Every change goes through
// TTeklifModeli (undo/redo, change state); the window only binds.
#include <QDialog>
#include <QItemEditorFactory>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "quotes/teklifdeposu.h"
#include "quotes/teklifmodeli.h"
#include "quotes/teklifsecenekleri.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class TGrid;

// What the printout answers after its preview closed.
struct TYazdirmaSonucu {
    bool yazdirildi = false;  // printed or exported to PDF
};
// The printout of one quote: key, proposed PDF file name, parent window. By
// default the printout's preview (TeklifiOnizle); tests put their own. While it
// is empty the print button says that there is no printout.
using TTeklifYazdirici =
    std::function<TYazdirmaSonucu(QWidget* ust, int anahtar, const QString& pdfAdi)>;

// The cell editor of number columns: shows and reads Turkish numbers.
class TSayiEditoru : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double deger READ deger WRITE setDeger USER true)
  public:
    explicit TSayiEditoru(QWidget* ust = nullptr);
    double deger() const;
    void setDeger(double d);
};

class TformTeklif : public QDialog {
    Q_OBJECT
  public:
    explicit TformTeklif(QWidget* ust = nullptr);
    ~TformTeklif() override;

    // Opening (the caller's part): a new quote, a stored one, or a prepared
    // document (copy, revision, new quote for a customer).
    TSonuc YeniTeklif();
    TSonuc TeklifAc(int anahtar);
    void BelgeAta(TTeklifBelgesi belge, bool yeni);
    // Shows the notes page at opening (from the quote list's notes column).
    void NotSayfasiniAc();

    TTeklifModeli* model() const { return m_model; }
    bool yazdirildi() const { return m_yazdirildi; }

    static void setYazdirici(TTeklifYazdirici y);
    static TTeklifYazdirici varsayilanYazdirici();

    // Operations of the buttons (tests call them as a click would).
    void buKaydetClick();
    void buYazdirClick();
    // "E-posta ile Gönder": a changed or new quote is saved first; after a send the
    // stored quote (its status, its history) is read again.
    void buEpostaClick();
    // The "Geçmiş" page filled from the stored history.
    void GecmisiGoster();
    void buMusteriSecClick();
    void buYenileClick();
    void buNotBasligiEkleClick();
    void buEkleClick();
    void buSilClick();
    void buYukariClick();
    void buAsagiClick();
    void buTopluDegistirClick();
    void buYenileKurClick();
    void buTLPaneliClick(bool ac);
    void HazirMetinSec(bool ust);
    void MetniEditordeDuzenle(bool ust);
    void MetniSil(bool ust);
    // F5: the stored quote read again; unsaved changes are dropped after a question.
    void YenidenYukle();

    // --- controls, named as the window knows them --------------------------
    QLabel* laRevize = nullptr;
    QToolButton *buYazdir = nullptr, *buNotlar = nullptr, *buEposta = nullptr;
    QLineEdit *edTEKLIF_NU = nullptr, *edTEKLIF_KONU = nullptr;
    QDateEdit *edTEKLIF_TARIH = nullptr, *edTEKLIF_MIAT = nullptr;
    QToolButton *buTarihBugun = nullptr, *buMiatBugun = nullptr;
    QSpinBox* edTeklifGun = nullptr;
    QComboBox *comboPK_TEKLIF_DURUMLAR = nullptr, *comboODEME_SEKLI = nullptr;
    QLineEdit *edMUSTERI_AD = nullptr, *edMUSTERI_TELEFON1 = nullptr, *edMUSTERI_FAKS = nullptr,
              *edMUSTERI_EPOSTA = nullptr, *edMUSTERI_WEB = nullptr;
    QPlainTextEdit* memoMUSTERI_ADRES = nullptr;
    QComboBox* comboMUSTERI_ILGILI = nullptr;
    QPushButton *buYenile = nullptr, *buMusteriSec = nullptr;
    QTableWidget* verticalKurlar = nullptr;
    QPushButton* buYenileKur = nullptr;
    QLabel* laKurTarihi = nullptr;
    QLineEdit *edTutarToplami = nullptr, *edIndirimTutari = nullptr,
              *edTEKLIF_INDIRIM_ORAN = nullptr, *edAraToplam = nullptr, *edKdvToplami = nullptr,
              *edGenelToplam = nullptr;
    QComboBox* comboTEKLIF_KUR_BIRIM = nullptr;
    QToolButton *buTLPaneliAc = nullptr, *buTLPaneliKapat = nullptr;
    QFrame* paTLPaneli = nullptr;
    QLabel* laTLPaneli = nullptr;
    QTabWidget* pcSayfalar = nullptr;
    QWidget *tsUrunler = nullptr, *tsUstBilgi = nullptr, *tsAltBilgi = nullptr, *tsNot = nullptr,
            *tsSecenekler = nullptr, *tsGecmis = nullptr;
    QTableWidget* gridGecmis = nullptr;
    QToolButton *buEkle = nullptr, *buSil = nullptr, *buYukari = nullptr, *buAsagi = nullptr,
                *buTopluDegistir = nullptr;
    TGrid* tvTeklifUrunler = nullptr;
    QCheckBox *checkTEKLIF_USTBILGI_SAYFA = nullptr, *checkTEKLIF_ALTBILGI_SAYFA = nullptr;
    QToolButton *buUstHazirMetin = nullptr, *buUstEditor = nullptr, *buUstSil = nullptr;
    QToolButton *buAltHazirMetin = nullptr, *buAltEditor = nullptr, *buAltSil = nullptr;
    QWidget *paUstAraclar = nullptr, *paAltAraclar = nullptr;
    QTextEdit *richTEKLIF_USTBILGI = nullptr, *richTEKLIF_ALTBILGI = nullptr;
    QPlainTextEdit* memoTEKLIF_NOT = nullptr;
    QPushButton* buNotBasligiEkle = nullptr;
    QGroupBox* grpSecenekler = nullptr;
    QCheckBox *checkRAPOR_TEKLIF_UST = nullptr, *checkRAPOR_TEKLIF_ALT = nullptr,
              *checkRAPOR_URUN_KOD = nullptr, *checkRAPOR_BANKA_SATIR = nullptr;
    QLabel* laBilgi = nullptr;
    QPushButton *buKaydet = nullptr, *buKapat = nullptr;

  public slots:
    void done(int r) override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void arayuzuKur();
    QWidget* baslikBandi();
    QWidget* sayfalar();
    QLayout* altSatir();
    void kisayollariKur();
    void tabSirasiniKur();
    QWidget* teklifPaneli();
    QWidget* kurPaneli();
    QWidget* toplamPaneli();
    QWidget* musteriPaneli();
    QWidget* urunSayfasi();
    QWidget* metinSayfasi(bool ust);
    QWidget* notSayfasi();
    QWidget* seceneklerSayfasi();
    QWidget* gecmisSayfasi();
    void baglantilariKur();
    void modelBaglantilari();
    void ustAlanBaglantilari();
    void tarihBaglantilari();
    void toplamBaglantilari();
    void dugmeBaglantilari();
    void metinBaglantilari();
    void secenekBaglantilari();
    void listeleriDoldur();
    void ErisimiAyarla();
    void alanlariGoster();
    void ToplamlariGoster();
    void kurlariGoster();
    void metniGoster(bool ust);
    void metniAl(bool ust);  // what the user typed into the rich field, into the quote
    void degisimDurumunuGoster(bool degisti);
    void alanDegisti(const QString& sutun, const QVariant& deger);
    void indirimYaz();
    void kurBirimiSecildi();  // asks first when a rate is missing
    void ilgiliKisileriDoldur();
    void tarihYaz(bool miat);
    void bekleyenHucreyiYaz();
    bool kaydet();  // false: not saved, the window stays
    void sayfalariAyarla();
    void TLPaneliniYerlestir();
    QList<int> seciliSatirlar() const;
    void satiraGit(int satir);
    QSqlDatabase vt() const;

    std::unique_ptr<TTeklifDeposu> m_depo;
    TTeklifModeli* m_model = nullptr;
    std::unique_ptr<QItemEditorFactory> m_editorler;
    QList<TDovizBilgisi> m_dovizler;
    bool m_yukleniyor = false;  // values set by code trigger nothing
    bool m_gosterildi = false;
    bool m_notSayfasi = false;  // the notes page was asked for
    bool m_yazdirildi = false;
    bool m_taslak = true;
    bool m_ustKirli = false, m_altKirli = false;
    QByteArray m_ustGosterilen, m_altGosterilen;
    QString m_tutarKodu;
    bool m_tarihBekliyor = false, m_miatBekliyor = false;
    QTimer* m_metinZamanlayici = nullptr;
    static TTeklifYazdirici s_yazdirici;
};
