#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/sonuc.h"

// The one signed file that describes a version on the update server
// (manifest.txt, its signature manifest.imza): the program and platform it is
// for, the version, when it was signed, whether it is a rollback, and the name,
// size and SHA-256 of each file. One signature binds all of it, so a file is
// trusted only as the file it is listed as, and only together with this version.
//
// The text has one canonical form (UTF-8, "\n" line ends, fields in this order,
// files sorted by name); any other spelling of the same content is refused:
//   DORVANTA-MANIFEST 1
//   program=Dorvanta
//   platform=linux-x86_64
//   surum=1.0.29.2500
//   tarih=2026-12-15T10:00:00Z
//   geri_donus=0
//   dosya=Dorvanta 12345 <sha-256, 64 lowercase hex digits>
//   dosya=zelvora 6789 <sha-256>

struct TManifestDosyasi {
    QString ad;
    qint64 boyut = 0;
    QByteArray sha256;  // 32 bytes
    bool operator==(const TManifestDosyasi&) const = default;
};

struct TManifest {
    QString program;
    QString platform;
    QString surum;
    QDateTime tarih;  // UTC, whole seconds
    bool geriDonus = false;
    QList<TManifestDosyasi> dosyalar;

    // The canonical text; files are written sorted by name.
    QByteArray Metin() const;
    // Reads a canonical text; refuses anything else with a Turkish reason.
    static TDegerSonucu<TManifest> Coz(const QByteArray& metin);
    // The entry of a file by name; nullptr when the manifest does not list it.
    const TManifestDosyasi* Dosya(const QString& ad) const;
};

namespace Manifest {
inline const QString kDosyaAdi = QStringLiteral("manifest.txt");
inline const QString kImzaAdi = QStringLiteral("manifest.imza");

// A signed manifest as this installation accepts it: the signature holds for the
// public key, the text is canonical, and it is for `program` on `platform`.
TDegerSonucu<TManifest> Dogrula(const QByteArray& metin, const QString& imza,
                                const QString& acikAnahtar, const QString& program,
                                const QString& platform);

// Whether `icerik` is the file the manifest lists as `ad` (size and SHA-256).
TSonuc DosyaDogrula(const TManifest& m, const QString& ad, const QByteArray& icerik);
// The same for a size and hash reckoned elsewhere (a file hashed as it came).
TSonuc DosyaDogrula(const TManifest& m, const QString& ad, qint64 boyut, const QByteArray& sha256);
}  // namespace Manifest

// Versions are dot-separated numbers ("1.0.29.2500"), at most 50 characters.
bool SurumGecerli(const QString& surum);
// Compares two valid versions number by number (a missing part counts as 0):
// negative, 0 or positive; nothing when either is not a valid version.
std::optional<int> SurumKarsilastir(const QString& a, const QString& b);
