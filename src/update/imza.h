#pragma once
#include <QByteArray>
#include <QString>

#include "core/sonuc.h"

// Signatures of the update server's files: Ed25519 (libsodium's crypto_sign_detached).
// The maker keeps the private key; an installation knows only the public key
// ([GUNCELLEME] AcikAnahtar). Keys and signatures travel as base64 text.
namespace Imza {

inline constexpr int kAcikAnahtarBoyu = 32;
inline constexpr int kGizliAnahtarBoyu = 64;
inline constexpr int kImzaBoyu = 64;

struct TAnahtarCifti {
    QByteArray acik;   // 32 bytes
    QByteArray gizli;  // 64 bytes; never printed or logged
};

TAnahtarCifti AnahtarUret();

// The signature of a file's content with a private key, as base64 text.
TDegerSonucu<QString> Imzala(const QByteArray& icerik, const QByteArray& gizliAnahtar);

// Whether the signature (base64 text, blanks around it allowed) was made over this
// content with the private key of this public key (base64 text). Refuses with a
// Turkish reason: no key, a malformed key or signature, a signature that does not hold.
TSonuc Dogrula(const QByteArray& icerik, const QString& imzaMetni, const QString& acikAnahtar);

// A public key given as base64 text: 32 bytes, or an error.
TDegerSonucu<QByteArray> AcikAnahtarCoz(const QString& metin);

// The name of a file's signature beside it: "Dorvanta" -> "Dorvanta.imza",
// "surum.xml" -> "surum.imza", "Dorvanta.exe" -> "Dorvanta.imza".
QString ImzaDosyasiAdi(const QString& dosyaAdi);

// The private key file: base64 of the 64 bytes and a line end, mode 0600, never
// over an existing file.
TSonuc GizliAnahtarYaz(const QString& yol, const QByteArray& gizliAnahtar);
// Reads a private key file; refuses one that others than its owner may read.
TDegerSonucu<QByteArray> GizliAnahtarOku(const QString& yol);
// The public half of a private key.
QByteArray AcikAnahtar(const QByteArray& gizliAnahtar);

}  // namespace Imza
