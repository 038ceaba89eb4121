/*
 * Wraps libsodium's Ed25519 detached signatures for update files: it makes key pairs, derives a
 * public key from a private one, signs content into base64 text and checks a base64 signature
 * against a base64 public key. Key generation, key derivation, signing and verification first pass
 * through a lazily run sodium_init whose outcome is cached, so callers need no setup call. Private
 * keys live in a base64 text file that is created with owner-only rights and refused on read if
 * group or others may read or write it. The text buffers that hold key material are wiped with
 * sodium_memzero once decoded or written.
 */
#include "update/imza.h"

#include <sodium.h>

#include <QFile>
#include <QFileInfo>

namespace Imza {

namespace {
bool sodyumHazir() {
    // The function-local static runs sodium_init once, and C++ guarantees that initialisation
    // happens once even across threads; a failed init is cached too, so every later call fails the
    // same way without retrying.
    static const bool hazir = sodium_init() >= 0;
    return hazir;
}

QByteArray base64Coz(const QString& metin) {
    // Blanks around the text are dropped first; any decoding error gives an empty array rather
    // than a partial result, so callers reject it through their length checks.
    const auto r = QByteArray::fromBase64Encoding(metin.trimmed().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    return r ? *r : QByteArray();
}
}  // namespace

TAnahtarCifti AnahtarUret() {
    TAnahtarCifti c;
    // When init fails, both arrays stay empty; callers can tell from their sizes.
    if (!sodyumHazir()) return c;
    c.acik.resize(crypto_sign_PUBLICKEYBYTES);
    c.gizli.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(c.acik.data()),
                        reinterpret_cast<unsigned char*>(c.gizli.data()));
    return c;
}

QByteArray AcikAnahtar(const QByteArray& gizliAnahtar) {
    // A key of the wrong length gives an empty array rather than an error message.
    if (!sodyumHazir() || gizliAnahtar.size() != crypto_sign_SECRETKEYBYTES) return {};
    QByteArray acik(crypto_sign_PUBLICKEYBYTES, '\0');
    crypto_sign_ed25519_sk_to_pk(reinterpret_cast<unsigned char*>(acik.data()),
                                 reinterpret_cast<const unsigned char*>(gizliAnahtar.constData()));
    return acik;
}

TDegerSonucu<QString> Imzala(const QByteArray& icerik, const QByteArray& gizliAnahtar) {
    if (!sodyumHazir())
        return TDegerSonucu<QString>::hata(QStringLiteral("libsodium başlatılamadı."));
    if (gizliAnahtar.size() != crypto_sign_SECRETKEYBYTES)
        return TDegerSonucu<QString>::hata(QStringLiteral("Gizli anahtar geçersiz."));
    QByteArray imza(crypto_sign_BYTES, '\0');
    // The signature length is always crypto_sign_BYTES, so no length output is requested
    // (nullptr).
    crypto_sign_detached(reinterpret_cast<unsigned char*>(imza.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(icerik.constData()),
                         static_cast<unsigned long long>(icerik.size()),
                         reinterpret_cast<const unsigned char*>(gizliAnahtar.constData()));
    // 64 signature bytes become 88 base64 characters, ending in "==" padding.
    return QString::fromLatin1(imza.toBase64());
}

TDegerSonucu<QByteArray> AcikAnahtarCoz(const QString& metin) {
    // Blank text gets its own "not set" message, distinct from the "invalid" one below.
    if (metin.trimmed().isEmpty())
        return TDegerSonucu<QByteArray>::hata(QStringLiteral(
            "Güncelleme için açık anahtar ayarlanmamış (Dorvanta.ini, [GUNCELLEME] AcikAnahtar)."));
    const QByteArray a = base64Coz(metin);
    // A base64 error also ends here, because base64Coz returns an empty array.
    if (a.size() != kAcikAnahtarBoyu)
        return TDegerSonucu<QByteArray>::hata(QStringLiteral(
            "Güncelleme için açık anahtar geçersiz (Dorvanta.ini, [GUNCELLEME] AcikAnahtar)."));
    return a;
}

TSonuc Dogrula(const QByteArray& icerik, const QString& imzaMetni, const QString& acikAnahtar) {
    if (!sodyumHazir()) return TSonuc::hata(QStringLiteral("libsodium başlatılamadı."));
    // The key is checked before the signature, so a missing key is reported even when the
    // signature is missing too.
    const TDegerSonucu<QByteArray> anahtar = AcikAnahtarCoz(acikAnahtar);
    if (!anahtar) return anahtar.sonuc();
    if (imzaMetni.trimmed().isEmpty()) return TSonuc::hata(QStringLiteral("Dosyanın imzası yok."));
    const QByteArray imza = base64Coz(imzaMetni);
    if (imza.size() != kImzaBoyu) return TSonuc::hata(QStringLiteral("Dosyanın imzası bozuk."));
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(imza.constData()),
                                    reinterpret_cast<const unsigned char*>(icerik.constData()),
                                    static_cast<unsigned long long>(icerik.size()),
                                    reinterpret_cast<const unsigned char*>(anahtar->constData())) !=
        0)
        return TSonuc::hata(QStringLiteral("Dosyanın imzası geçersiz."));
    return {};
}

QString ImzaDosyasiAdi(const QString& dosyaAdi) {
    // completeBaseName drops only the last suffix and the directory: "a/arsiv.tar.gz" gives
    // "arsiv.tar.imza".
    return QFileInfo(dosyaAdi).completeBaseName() + QStringLiteral(".imza");
}

TSonuc GizliAnahtarYaz(const QString& yol, const QByteArray& gizliAnahtar) {
    if (gizliAnahtar.size() != kGizliAnahtarBoyu)
        return TSonuc::hata(QStringLiteral("Gizli anahtar geçersiz."));
    QFile f(yol);
    // Created with owner-only rights from the first byte; an existing file stays.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return TSonuc::hata(
            QFileInfo::exists(yol)
                ? QStringLiteral("Anahtar dosyası zaten var: %1").arg(yol)
                : QStringLiteral("Anahtar dosyası yazılamadı: %1 (%2)").arg(yol, f.errorString()));
    QByteArray metin = gizliAnahtar.toBase64() + '\n';
    // Both conditions are needed: every byte must be accepted (64 key bytes make 88 characters
    // plus the newline, 89 in all) and the flush must succeed.
    const bool tamam = f.write(metin) == metin.size() && f.flush();
    // The text copy is wiped whether or not the write succeeded.
    sodium_memzero(metin.data(), static_cast<size_t>(metin.size()));
    f.close();
    if (!tamam) {
        // A partly written file is removed, so a retry is not blocked by NewOnly.
        f.remove();
        return TSonuc::hata(QStringLiteral("Anahtar dosyası yazılamadı: %1").arg(yol));
    }
    return {};
}

TDegerSonucu<QByteArray> GizliAnahtarOku(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return TDegerSonucu<QByteArray>::hata(
            QStringLiteral("Anahtar dosyası okunamadı: %1 (%2)").arg(yol, f.errorString()));
    const QFileDevice::Permissions baskalari = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther;
    // Any one of these four bits is enough to refuse, and the check comes before any byte is read.
    if (f.permissions() & baskalari)
        return TDegerSonucu<QByteArray>::hata(
            QStringLiteral("Anahtar dosyasını sahibinden başkaları da okuyabiliyor; "
                           "izinleri 0600 yapın: %1")
                .arg(yol));
    // At most 1024 bytes are read; a proper file is 89. The trailing newline is removed by the
    // trim in base64Coz.
    QByteArray metin = f.read(1024);
    const QByteArray gizli = base64Coz(QString::fromLatin1(metin));
    sodium_memzero(metin.data(), static_cast<size_t>(metin.size()));
    if (gizli.size() != kGizliAnahtarBoyu)
        return TDegerSonucu<QByteArray>::hata(
            QStringLiteral("Anahtar dosyası geçersiz: %1").arg(yol));
    return gizli;
}

}  // namespace Imza
