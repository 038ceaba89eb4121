#pragma once
// Sending one message to an SMTP server through libcurl: STARTTLS or SMTPS (the
// server's certificate checked against the system's store, its name against the
// host), login when a user is set, a bound on every wait. A plain connection is
// allowed only to a relay on this computer. Safe to call off the window's thread;
// it touches no database and no settings file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/sonuc.h"

enum class TSmtpGuvenlik { StartTls, Ssl, Yok };

struct TSmtpAyarlari {
    QString sunucu;
    int port = 587;
    TSmtpGuvenlik guvenlik = TSmtpGuvenlik::StartTls;
    QString kullanici;
    QString parola;  // in the clear only in memory
    int zamanAsimiSn = 30;
    // A certificate authority file trusted instead of the system's store (a company
    // CA, a test's own); empty: the system's store.
    QString caDosyasi;
};

namespace Smtp {
// The settings' spelling: "starttls", "ssl", "yok".
QString GuvenlikMetni(TSmtpGuvenlik g);
bool GuvenlikCoz(const QString& metin, TSmtpGuvenlik* g);
// localhost, 127.0.0.1 or ::1: the only hosts a plain connection may go to.
bool YerelSunucuMu(const QString& sunucu);
// "smtp://host:port" or "smtps://host:port" (an IPv6 address in brackets).
QString Adres(const TSmtpAyarlari& a);
}  // namespace Smtp

// What the server said last, kept apart so the window can show both the Turkish
// explanation and the reply itself.
struct TSmtpHatasi {
    QString aciklama;  // Turkish, says what to do
    QString yanit;     // the server's last reply line, when there was one
    QString metin() const;
};

// Progress of the upload: (bytes sent, bytes in all); false cancels.
using TSmtpIlerleme = std::function<bool(qint64, qint64)>;

// Sends `mesaj` (a whole message, CRLF lines) from `gonderen` to every address of
// `alicilar` (To and Cc together). Success only when the server accepted the
// message for every recipient; otherwise the reason in *hata.
bool SmtpGonder(const TSmtpAyarlari& a, const QString& gonderen, const QStringList& alicilar,
                const QByteArray& mesaj, TSmtpHatasi* hata, const TSmtpIlerleme& ilerleme = {});
