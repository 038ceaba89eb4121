#pragma once
#include <QDialog>
#include <QList>
#include <QRectF>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolBar;
class TraporTeklif;

// The preview of the quote printout: the pages with thumbnails, zoom, find, page
// set-up, printing (printer chosen in the print dialog) and the PDF, HTML and spreadsheet
// exports. A print job that was accepted, or a PDF file that was written, sets the
// report's printed flag and closes the window; nothing else does (a failed or
// cancelled one leaves both).
class TformOnizleme : public QDialog {
    Q_OBJECT
  public:
    // The report must outlive the window.
    explicit TformOnizleme(TraporTeklif& rapor, QWidget* parent = nullptr);
    ~TformOnizleme() override;

    // Controls, named as the window knows them; tests reach them here.
    QAction* actionYazdir = nullptr;
    QAction* actionSayfaYapisi = nullptr;
    QAction* actionPdf = nullptr;
    QAction* actionHtml = nullptr;
    QAction* actionXlsx = nullptr;
    QAction* actionEposta = nullptr;
    QAction* actionIlkSayfa = nullptr;
    QAction* actionOncekiSayfa = nullptr;
    QAction* actionSonrakiSayfa = nullptr;
    QAction* actionSonSayfa = nullptr;
    QAction* actionYakinlastir = nullptr;
    QAction* actionUzaklastir = nullptr;
    QAction* actionBul = nullptr;
    QAction* actionKapat = nullptr;
    QComboBox* comboYakinlik = nullptr;
    QSpinBox* edSayfa = nullptr;
    QLabel* laSayfaSayisi = nullptr;
    QLineEdit* edBul = nullptr;
    QListWidget* lvSayfalar = nullptr;
    QScrollArea* saSayfa = nullptr;
    QLabel* laSayfa = nullptr;

    int sayfa() const { return m_sayfa; }                             // 0-based
    qreal yakinlik() const { return m_yakinlik; }                     // 1 = 100 %
    const QList<QRectF>& bulunanlar() const { return m_bulunanlar; }  // on the shown page (mm)

    void SayfayaGit(int sayfa);
    void setYakinlik(qreal yakinlik);
    // The print dialog (printer, copies), then every page on the paper and margins
    // of the page set-up (or of the print dialog's properties).
    void Yazdir();
    // Paper, orientation and margins of the printing, in the platform's dialog.
    void SayfaYapisi();
    void PdfAktar();
    void HtmlAktar();
    void XlsxAktar();
    // "E-posta ile Gönder": the stored quote in the compose window.
    void EpostaIleGonder();
    void Bul();  // the next place of edBul's text, from the shown page on

    // How an exported file is opened (the desktop's program by default).
    static void setDosyaAcici(std::function<void(const QString&)> acici);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QToolBar* aracCubugu();
    void govdeyiKur(QToolBar* arac);
    void baglantilariKur();
    void sayfalariHazirla();  // lays the report out, one blank thumbnail per page
    void sayfayiCiz();
    void kucukResimSirasi();
    // A print or an export of a stored quote goes into its history.
    void ciktiKaydet(bool yazdirma, const QString& ayrinti);
    QString kaydedilecekDosya(const QString& oneri, const QString& filtre, const QString& uzanti);
    // Runs a job with a progress box; answers whether the user cancelled it there
    // (a cancelled job is no error to report).
    bool ilerlemeli(const QString& baslik,
                    const std::function<bool(const std::function<bool(int, int)>&)>& is);
    void dosyaAc(const QString& dosya);
    // The printer of this window, made on first use with the printout's page; its
    // page layout is what the page set-up chose.
    QPrinter& yaziciHazirla();

    TraporTeklif& m_rapor;
    int m_sayfa = 0;
    int m_sayfaSayisi = 0;
    qreal m_yakinlik = 1;
    QList<QRectF> m_bulunanlar;
    int m_bulunanSira = -1;  // which place of the shown page was found last
    QString m_sonAranan;
    int m_kucukSiradaki = 0;
    QTimer* m_kucukZamanlayici = nullptr;
    std::unique_ptr<QPrinter> m_yazici;
    QString m_klasor;  // where the last export went
};
