#pragma once
// Sending a stored quote by e-mail: the compose draft from the quote and the
// templates, the message with the quote's PDF (and optionally its spreadsheet),
// the way out (the program's own SMTP sending, or the user's mail program), and
// what a sent quote leaves behind (history, a draft becomes pending).
//
// Three steps, so that a window keeps its thread free:
//   TaslakHazirla / IsHazirla  on the thread that owns the database connection;
//   Gonder                     anywhere (no database, no settings file);
//   GonderildiKaydet           back on the connection's thread, after success.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/sonuc.h"
#include "mail/epostaayarlari.h"
#include "mail/mime.h"
#include "mail/smtp.h"
#include "report/raporteklif.h"

class TTeklif;
class TTeklifDeposu;

// The values the templates' placeholders stand for.
struct TSablonDegerleri {
    QString numara;      // %NUMARA%
    QString konu;        // %KONU%
    QString musteri;     // %MUSTERI%
    QString ilgili;      // %ILGILI%: the contact person, else the customer
    QString gecerlilik;  // %GECERLILIK%: dd.MM.yyyy
    QString tutar;       // %TUTAR%: the grand total with its currency, "12.345,60 EUR"
    QString gonderen;    // %GONDEREN%: the sender's full name
};
TSablonDegerleri SablonDegerleri(const TTeklif& t, const QString& gonderen);
// Replaces each known placeholder once; a value that itself contains a
// placeholder stays as it is, an unknown placeholder is left in the text.
QString SablonDoldur(const QString& sablon, const TSablonDegerleri& d);

// The addresses a message to this quote goes to by default: an address written
// in the contact person's field ("Ayşe Kaya <ayse@ornek.com.tr>"), else the
// quote's customer e-mail (several separated by commas or semicolons).
QStringList OnerilenAlicilar(const TTeklif& t);

struct TEpostaTaslagi {
    int anahtar = 0;
    QString numara;
    QStringList alicilar, bilgi;
    QString konu, metin;
    bool xlsxEkle = false;
    // The attachment's name: "<quote number>.pdf".
    QString ekAdi() const;
    // The reasons why it cannot be sent (no recipient, invalid addresses); success
    // when none.
    TSonuc Denetle() const;
};

// Everything a send needs, read once on the connection's thread.
struct TGonderimIsi {
    TEpostaAyarlari ayarlar;
    TSmtpAyarlari smtp;  // with the password; used when ayarlar.smtpVar()
    TRaporVerisi rapor;  // the quote's printout data
    TEpostaTaslagi taslak;
    QString gonderenAdres;  // the envelope sender
    // The program that hands the message to the user's mail program.
    QString epostaProgrami = QStringLiteral("xdg-email");
    // Where the attachments are written for the mail program (empty: a new
    // folder under the temporary folder).
    QString ekKlasoru;
};

struct TGonderimSonucu {
    bool programaAktarildi = false;  // handed to the user's mail program, not sent
    QString mesajKimligi;            // Message-ID of a sent message
    QStringList alicilar;            // To and Cc, as the server accepted them
};

// The draft of the quote `anahtar` (dm1's connection, the shared settings).
TDegerSonucu<TEpostaTaslagi> TaslakHazirla(int anahtar);
// The job of sending `taslak`: settings, the password, the printout data.
TDegerSonucu<TGonderimIsi> IsHazirla(const TEpostaTaslagi& taslak);

// The PDF of the printout, as bytes.
TDegerSonucu<QByteArray> TeklifPdf(const TRaporVerisi& veri);
// The message of the job (PDF attached, spreadsheet when asked).
TDegerSonucu<TEpostaMesaji> MesajHazirla(const TGonderimIsi& is);
// The arguments of the mail program for a message with its attachment files.
QStringList EpostaProgramiArgumanlari(const TEpostaTaslagi& t, const QStringList& ekDosyalari);

using TGonderimIlerlemesi = std::function<void(const QString& adim, int yuzde)>;
// Builds the message and sends it, or hands it to the user's mail program. Runs on
// any thread. A failure says why in Turkish, the server's own reply included.
TDegerSonucu<TGonderimSonucu> Gonder(const TGonderimIsi& is,
                                     const TGonderimIlerlemesi& ilerleme = {});

// Records a sent message: the history row and, for a draft, the move to
// "Beklemede" (one transaction). A hand-over to the mail program records nothing.
TSonuc GonderildiKaydet(TTeklifDeposu& depo, const TEpostaTaslagi& t, const TGonderimSonucu& s);

// The one-line text of a result, for the window and the command line.
QString SonucMetni(const TEpostaTaslagi& t, const TGonderimSonucu& s);
