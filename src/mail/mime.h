#pragma once
// An e-mail message as the mail standards want it on the wire: headers in ASCII
// (names and subjects outside ASCII as UTF-8 encoded words), the text as UTF-8,
// attachments in base64, every line ending in CRLF. Built here once, so that the
// program's own sending and a test's parser see the same bytes.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct TEpostaEki {
    QString dosyaAdi;  // as the recipient sees it, e.g. "2026-00301.pdf"
    QByteArray mimeTuru;
    QByteArray veri;
};

struct TEpostaMesaji {
    QString gonderenAd, gonderenAdres;
    QStringList alicilar;  // To
    QStringList bilgi;     // Cc
    QString konu;
    QString metin;  // plain text; any line ending
    QList<TEpostaEki> ekler;
};

namespace Mime {
// An address that the program may put into a header and an SMTP envelope: one
// local part and one domain, nothing that could end a header or start another.
bool AdresGecerliMi(const QString& adres);
// Addresses typed into one field, separated by commas, semicolons or white space;
// empty pieces are dropped.
QStringList AdresleriAyir(const QString& metin);
// The addresses of the list that are not valid (empty when all are).
QStringList GecersizAdresler(const QStringList& adresler);

// A header text: as it is when it is printable ASCII, otherwise as UTF-8 encoded
// words ("=?UTF-8?B?...?=") of at most 75 characters each, folded onto
// continuation lines; a character is never split between two words. Line breaks
// in the text become spaces.
QByteArray BaslikKodla(const QString& metin);
// "Name <address>" with the name quoted or encoded as needed; the bare address
// when there is no name.
QByteArray AdresBasligi(const QString& ad, const QString& adres);
// "<unique@domain>" for the Message-ID header; the domain of the sender's address.
QString MesajKimligiOlustur(const QString& gonderenAdres);
// The Date header's form: "Tue, 15 Dec 2026 22:30:00 +0300".
QByteArray TarihBasligi(const QDateTime& an);
// base64 in lines of 76 characters, each ending in CRLF.
QByteArray Base64Satirlari(const QByteArray& veri);

// The whole message. mesajKimligi is the Message-ID header's value, with its
// angle brackets.
QByteArray MesajOlustur(const TEpostaMesaji& m, const QString& mesajKimligi,
                        const QDateTime& an = QDateTime::currentDateTime());
}  // namespace Mime
