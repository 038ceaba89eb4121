#pragma once
// The mail settings, kept in section [EPOSTA] of the shared settings file: the
// SMTP server and login, the sender and the templates of subject and text. The
// password is stored sealed, as the Logo password is, and is never shown or
// written anywhere in the clear. Without a server the program hands the message
// to the user's own mail program instead.
#include <QList>
#include <QPair>
#include <QString>

#include "core/ayaranahtari.h"
#include "core/sonuc.h"
#include "mail/smtp.h"

class TAyarDosyasi;
class TKorunanAyarlar;

namespace EpostaAnahtarlari {
inline const QString kBolum = QStringLiteral("EPOSTA");
inline const TAyarAnahtari<QString> Sunucu(kBolum, QStringLiteral("Sunucu"), QString());
inline const TAyarAnahtari<int> Port(kBolum, QStringLiteral("Port"), 587);
inline const TAyarAnahtari<QString> Guvenlik(kBolum, QStringLiteral("Guvenlik"),
                                             QStringLiteral("starttls"));
inline const TAyarAnahtari<QString> Kullanici(kBolum, QStringLiteral("Kullanici"), QString());
inline const TAyarAnahtari<QString> Parola(kBolum, QStringLiteral("Parola"), QString());  // sealed
inline const TAyarAnahtari<QString> GonderenAd(kBolum, QStringLiteral("GonderenAd"), QString());
inline const TAyarAnahtari<QString> GonderenAdres(kBolum, QStringLiteral("GonderenAdres"),
                                                  QString());
inline const TAyarAnahtari<QString> Konu(kBolum, QStringLiteral("Konu"),
                                         QStringLiteral("Teklif %NUMARA% – %KONU%, %MUSTERI%"));
inline const TAyarAnahtari<QString> Metin(
    kBolum, QStringLiteral("Metin"),
    QStringLiteral("Sayın %ILGILI%,\n\n%NUMARA% numaralı teklifimiz ektedir. Teklifimiz "
                   "%GECERLILIK% tarihine kadar geçerlidir; teklif tutarı %TUTAR%.\n\n"
                   "Saygılarımızla,\n%GONDEREN%"));
}  // namespace EpostaAnahtarlari

struct TEpostaAyarlari {
    QString sunucu;
    int port = 587;
    QString guvenlik = QStringLiteral("starttls");  // "starttls", "ssl" or "yok"
    QString kullanici;
    QString gonderenAd, gonderenAdres;
    QString konu = EpostaAnahtarlari::Konu.varsayilan();
    QString metin = EpostaAnahtarlari::Metin.varsayilan();

    // Whether the program sends itself (a server is set); otherwise the message goes
    // to the user's mail program.
    bool smtpVar() const { return !sunucu.trimmed().isEmpty(); }

    static TEpostaAyarlari Oku(const TAyarDosyasi& ini);
    // The reasons why the values cannot be stored, one message; success when none.
    TSonuc Denetle() const;
    // Checks, then writes every value in one write of the file (not the password).
    TSonuc Yaz(TAyarDosyasi& ini) const;

    // The stored password, opened; empty when none or when it cannot be opened.
    static QString ParolaOku(const TAyarDosyasi& ini, const TKorunanAyarlar& korunan);
    // Seals and stores the password; an empty one removes it.
    static TSonuc ParolaYaz(TAyarDosyasi& ini, TKorunanAyarlar& korunan, const QString& parola);

    // What the SMTP sending needs, the password included.
    TSmtpAyarlari Smtp(const QString& parola) const;

    // The values by name, as `settings show` prints them ("EPOSTA/Sunucu", ...).
    QList<QPair<QString, QString>> Metinler() const;
    // Sets one value from its text; an unknown name or a text that is not such a
    // value is refused. The password is not among them.
    TSonuc MetinAta(const QString& ad, const QString& metin);
    static bool Adimiz(const QString& ad);  // the name starts with "EPOSTA/"
};
