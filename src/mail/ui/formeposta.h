#pragma once
// The compose window of "E-posta ile Gönder": recipients, Cc, subject and text
// from the templates, the quote's PDF attached. Sending runs on a thread of its
// own with progress; a failure keeps the window and everything typed and shows
// why, the server's reply included. The window of every room that shows a quote.
#include <QDialog>

#include "core/sonuc.h"
#include "mail/teklifeposta.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;

class TformEposta : public QDialog {
    Q_OBJECT
  public:
    TformEposta(const TEpostaTaslagi& taslak, bool smtpVar, QWidget* ust = nullptr);
    ~TformEposta() override;

    // The draft as the fields hold it now.
    TEpostaTaslagi taslak() const;
    bool gonderiliyor() const { return m_is != nullptr; }
    // The result once the window closed with Accepted.
    const TGonderimSonucu& sonuc() const { return m_sonuc; }
    QString sonHata() const { return m_sonHata; }

    // Tests: the job is prepared here instead of from dm1's settings.
    using TIsHazirlayici = std::function<TDegerSonucu<TGonderimIsi>(const TEpostaTaslagi&)>;
    void setIsHazirlayici(TIsHazirlayici h) { m_hazirlayici = std::move(h); }

  public slots:
    void buGonderClick();
    void done(int r) override;

  signals:
    void gonderimBitti(bool basarili);

  private:
    void bitti(const TDegerSonucu<TGonderimSonucu>& r);
    void mesgul(bool m);

    TEpostaTaslagi m_taslak;
    QLineEdit* m_kime;
    QLineEdit* m_bilgi;
    QLineEdit* m_konu;
    QPlainTextEdit* m_metin;
    QCheckBox* m_xlsx;
    QLabel* m_ek;
    QLabel* m_durum;
    QProgressBar* m_ilerleme;
    QPushButton* m_gonder;
    QPushButton* m_vazgec;
    QThread* m_is = nullptr;
    TGonderimSonucu m_sonuc;
    QString m_sonHata;
    TIsHazirlayici m_hazirlayici;
};

// The one entry for windows: the draft of the stored quote, the compose window
// (modal); after a send the history row and a draft's move to "Beklemede".
// Answers whether the quote was sent (the caller refreshes what it shows).
TDegerSonucu<bool> TeklifiEpostaIleGonder(int anahtar, QWidget* ust);
