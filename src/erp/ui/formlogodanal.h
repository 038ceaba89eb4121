#pragma once
#include <QDialog>

#include "erp/logoesitleme.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Logo'dan Veri Al": the connection values, the table code, the two
// synchronisations and their log. The synchronisation runs on a thread of its
// own (TLogoEsitlemeIsi); the window shows its log, progress and counters and
// keeps answering input, but will not start a second run meanwhile. "İptal" stops
// the run after the batch being stored; closing the window during a run asks
// whether to cancel it, and the window closes once the run has stopped.
class TformLogodanAl : public QDialog {
    Q_OBJECT
  public:
    explicit TformLogodanAl(QWidget* parent = nullptr);

    QLineEdit* edSunucu = nullptr;
    QLineEdit* edVeritabani = nullptr;
    QLineEdit* edKullaniciAdi = nullptr;
    QLineEdit* edKullaniciParola = nullptr;
    QLineEdit* edTabloYilKodu = nullptr;
    QPushButton* buBaglantiyiKontrolEt = nullptr;
    QPushButton* buEsitleMusteriler = nullptr;
    QPushButton* buEsitleUrunler = nullptr;
    QPlainTextEdit* memoGunluk = nullptr;
    QProgressBar* pbIlerleme = nullptr;
    QLabel* laSayaclar = nullptr;
    QPushButton* buIptal = nullptr;
    QPushButton* buKapat = nullptr;

    // An SQLite file in place of SQL Server (the command line's --sqlite; tests).
    void setSqliteDosyasi(const QString& yol) { m_sqlite = yol; }
    TLogoEsitlemeIsi* is() const { return m_is; }

    // Whether a synchronisation stored or deleted anything while the window was open:
    // the customer and product lists are then due to be read again.
    bool veriDegisti() const { return m_veriDegisti; }

    void buBaglantiyiKontrolEtClick();
    void buEsitleMusterilerClick();
    void buEsitleUrunlerClick();
    void buIptalClick();
    void GunlugeYaz(const QString& metin);

  signals:
    // A synchronisation has ended (the window may still be open).
    void esitlemeBitti(bool basarili);

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    QWidget* baslikBandi();
    QWidget* veritabaniGrubu();  // server, database, user, password
    QWidget* secimGrubu();       // year code and the two runs
    QWidget* bilgiGrubu();
    QLayout* altSatir();
    void isiKur();  // the run on its thread and what the window shows of it
    void dugmeleriBagla();
    TLogoAyarlari alanlar() const;
    void esitle(TEsitlemeTuru tur);
    void calisiyor(bool evet);
    void ayarlariYaz();
    // A close asked for during a run: true when the user cancels the run (the window
    // then closes when it has stopped).
    bool calisirkenKapat();

    TLogoEsitlemeIsi* m_is = nullptr;
    QString m_sqlite;
    bool m_veriDegisti = false;
    bool m_baglantiYok = false;      // the running synchronisation could not connect
    bool m_kontrolEdiliyor = false;  // "Bağlantıyı Kontrol Et" waits for the server
    bool m_bitinceKapat = false;     // cancelled by closing: close when the run ends
};
