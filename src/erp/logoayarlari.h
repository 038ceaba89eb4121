#pragma once
// The connection values of the Logo ERP database, kept in section [LOGO] of the
// shared settings file. The password is stored sealed (libsodium secretbox) under
// a key that lives in the installation's protected file; a plain value found
// under the key, as older files have it, is still read.
#include <QString>

#include "core/ayaranahtari.h"
#include "core/sonuc.h"

class TAyarDosyasi;
class TKorunanAyarlar;

namespace LogoAnahtarlari {
extern const TAyarAnahtari<QString> Sunucu;         // "localhost"
extern const TAyarAnahtari<QString> VeritabaniAdi;  // empty
extern const TAyarAnahtari<QString> KullaniciAdi;   // empty
extern const TAyarAnahtari<QString> KullaniciParola;
extern const TAyarAnahtari<QString> TabloYilKodu;
}  // namespace LogoAnahtarlari

struct TLogoAyarlari {
    QString sunucu = QStringLiteral("localhost");
    QString veritabaniAdi;
    QString kullaniciAdi;
    QString parola;  // in the clear only in memory
    QString tabloYilKodu;

    // The five values; a sealed password that cannot be opened (the key is gone or
    // unreadable) reads as empty, so the user types it again.
    static TLogoAyarlari Oku(const TAyarDosyasi& ini, const TKorunanAyarlar& korunan);
    // Writes the five values in one write of the file, the password sealed; nothing
    // when the password cannot be sealed. An empty password is stored empty.
    TSonuc Yaz(TAyarDosyasi& ini, TKorunanAyarlar& korunan) const;
};

// The sealed form of a password: "sb1:" and base64 of nonce and box. The key is
// made on first use and kept in the protected file under kLogoAnahtarAdi.
inline constexpr char kLogoAnahtarAdi[] = "LogoParolaAnahtari";
TDegerSonucu<QString> ParolaMuhurle(const QString& parola, TKorunanAyarlar& korunan);
// The password of a stored value: a sealed one opened, a plain one as it is. An
// empty text when a sealed value cannot be opened.
QString ParolaAc(const QString& saklanan, const TKorunanAyarlar& korunan);
bool ParolaMuhurluMu(const QString& saklanan);
