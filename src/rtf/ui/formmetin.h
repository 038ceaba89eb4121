#pragma once
#include <QDialog>
#include <QTextCharFormat>

class QAction;
class QActionGroup;
class QFontComboBox;
class QHBoxLayout;
class QIODevice;
class QLabel;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolBar;

// The ruler above the editing field: centimetre marks and numbers.
class TCetvel : public QWidget {
    Q_OBJECT
  public:
    explicit TCetvel(QWidget* ust = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;
};

// A marker on the ruler: a small pointer, down for the first line, up for the others.
class TCetvelIsareti : public QWidget {
    Q_OBJECT
  public:
    TCetvelIsareti(bool asagi, QWidget* ust);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    bool asagi_;
};

// A small word processor for one formatted text (a quote's header or footer, a ready
// text). The caller puts the RTF bytes in, shows the window modally and takes the
// bytes out after OK; the window itself writes nothing anywhere.
class TformMetin : public QDialog {
    Q_OBJECT
  public:
    explicit TformMetin(QWidget* ust = nullptr);

    // The content as RTF bytes. A text that was not changed comes back byte for byte;
    // an emptied text comes back as no bytes.
    void IcerikAta(const QByteArray& rtf);
    QByteArray Icerik() const;
    // The same document as a text value or as a stream.
    void MetinAta(const QString& rtf);
    QString Metin() const;
    void AkistanYukle(QIODevice& akis);
    void AkisaYaz(QIODevice& akis) const;

    // Gives the paragraph at the caret the 30 tab stops of a fresh text.
    void SekmeleriAyarla();
    // Text area inset by the gutters.
    void MetinAlaniniAyarla();
    // The selection's character format, or the one the next typed text gets.
    QTextCharFormat GecerliYaziOzellikleri() const;
    // Toolbar fields and ruler markers from the paragraph and text at the selection.
    void editor1PropertiesSelectionChange();

    bool guncelleniyor() const { return guncelleniyor_; }

    QLabel* paBaslik = nullptr;
    QToolBar* araclar = nullptr;
    QFontComboBox* comboFont = nullptr;
    QSpinBox* edBoyut = nullptr;
    QAction *actionKes = nullptr, *actionKopyala = nullptr, *actionYapistir = nullptr;
    QAction *actionGeriAl = nullptr, *actionYinele = nullptr;
    QAction *actionKalin = nullptr, *actionItalik = nullptr, *actionAltiCizili = nullptr;
    QAction *actionSola = nullptr, *actionOrtala = nullptr, *actionSaga = nullptr,
            *actionIkiYana = nullptr;
    QAction* actionMadde = nullptr;
    TCetvel* paCetvel = nullptr;
    TCetvelIsareti *FirstInd = nullptr, *LeftInd = nullptr, *RightInd = nullptr;
    QTextEdit* editor1 = nullptr;
    QPushButton *buTamam = nullptr, *buIptal = nullptr;

  protected:
    bool eventFilter(QObject* nesne, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    // The window from top to bottom, then its connections and first state.
    QLabel* basligiKur();
    QToolBar* araclariKur();
    void yaziStiliAraclari();
    void hizaAraclari();
    TCetvel* cetveliKur();
    QTextEdit* editoruKur();
    QHBoxLayout* dugmeleriKur();
    void duzenlemeyiBagla();
    void bicimlemeyiBagla();
    void ilkDurumaGetir();
    void comboFontChange();
    void edBoyutChange();
    void actionIkiYanaExecute();
    void karakterBicimiDegisti(const QTextCharFormat& f);
    void hizalamaGoster();
    void maddeExecute(bool acik);
    void hizala(Qt::Alignment h);
    void isaretBirak(QWidget* isaret);
    void girintiUygula(int ilk, int sol, int sag, bool ilkSol, bool sagMi);

    bool guncelleniyor_ = false;
    bool surukleniyor_ = false;
    int surukleYarim_ = 0;
    QByteArray ilkIcerik_;
    bool ilkIcerikVar_ = false;
    QActionGroup* hizaGrubu_ = nullptr;
};
