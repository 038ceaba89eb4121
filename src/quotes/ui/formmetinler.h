#pragma once
// The ready-texts window: the library of named formatted texts. In management
// mode names and descriptions are typed into the grid and texts are edited in
// the rich-text editor; in choice mode (SecimKipineAl) the user picks one row.
#include <QDialog>

#include "quotes/metinlermodeli.h"

class QPushButton;
class QTextEdit;
class TGrid;

class TformMetinler : public QDialog {
    Q_OBJECT
  public:
    explicit TformMetinler(QWidget* ust = nullptr);

    void SecimKipineAl();
    bool secimKipi() const { return m_secim; }
    // The current row's text (choice mode, after OK).
    QByteArray secilenMetin() const;
    int gecerliSatir() const;
    TMetinlerModeli* model() const { return m_model; }

    void buYeniKayitEkleClick();
    void buSilClick();
    // The button of a "Metin" cell: edit that row's text.
    void MetniDuzenle(int satir);

    TGrid* tvMetinler = nullptr;
    QPushButton *buYeniKayitEkle = nullptr, *buSil = nullptr;
    QTextEdit* richOngorunum = nullptr;
    QPushButton *buTamam = nullptr, *buIptal = nullptr;

  public slots:
    void done(int r) override;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QWidget* metinlerGrubu();
    QWidget* ongorunumGrubu();
    QLayout* altSatir();
    void baglantilariKur();
    void ongorunumuGoster();
    void dugmeleriAyarla();

    TMetinlerModeli* m_model;
    bool m_secim = false;
    int m_eklenen = -1;  // a row added in this opening that still waits for its name
    bool duzenleniyor() const;
    bool m_gosterildi = false;
};
