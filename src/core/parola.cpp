#include "core/parola.h"

#include <sodium.h>

namespace {
const char kIsaret[] = "$argon2id$";
bool sodyumHazir() {
    static const bool hazir = sodium_init() >= 0;
    return hazir;
}
}  // namespace

bool ParolaSaklanmisMi(const QString& saklanan) {
    return saklanan.startsWith(QLatin1String(kIsaret));
}

QString ParolaSakla(const QString& parola) {
    if (!sodyumHazir()) return {};
    const QByteArray p = parola.toUtf8();
    char cikti[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(cikti, p.constData(), static_cast<unsigned long long>(p.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(cikti);
}

TParolaSonucu ParolaDogrula(const QString& girilen, const QString& saklanan) {
    TParolaSonucu s;
    if (!ParolaSaklanmisMi(saklanan)) {
        s.duzMetin = true;
        const QByteArray a = girilen.toUtf8(), b = saklanan.toUtf8();
        // Constant-time comparison of equal-length values.
        s.eslesti = a.size() == b.size() &&
                    (a.isEmpty() || sodium_memcmp(a.constData(), b.constData(),
                                                  static_cast<size_t>(a.size())) == 0);
        return s;
    }
    if (!sodyumHazir()) return s;
    const QByteArray h = saklanan.toLatin1();
    const QByteArray p = girilen.toUtf8();
    s.eslesti = crypto_pwhash_str_verify(h.constData(), p.constData(),
                                         static_cast<unsigned long long>(p.size())) == 0;
    return s;
}
