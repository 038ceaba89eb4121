#include "core/parola.h"

#include <sodium.h>

#include <atomic>

namespace {
const char kIsaret[] = "$argon2id$";
std::atomic<qint64> g_dogrulamaSayisi{0};

bool sodyumHazir() {
    static const bool hazir = sodium_init() >= 0;
    return hazir;
}

bool argon2Dogrula(const QByteArray& saklanan, const QString& girilen) {
    ++g_dogrulamaSayisi;
    const QByteArray p = girilen.toUtf8();
    return crypto_pwhash_str_verify(saklanan.constData(), p.constData(),
                                    static_cast<unsigned long long>(p.size())) == 0;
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

bool SabitZamandaEsit(const QByteArray& a, const QByteArray& b) {
    if (!sodyumHazir()) return false;
    // A key of this process: the digests say nothing outside it.
    static const QByteArray anahtar = [] {
        QByteArray k(crypto_generichash_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(k.data(), static_cast<size_t>(k.size()));
        return k;
    }();
    unsigned char oa[crypto_generichash_BYTES], ob[crypto_generichash_BYTES];
    const auto ozet = [&](const QByteArray& s, unsigned char* o) {
        crypto_generichash(o, sizeof oa, reinterpret_cast<const unsigned char*>(s.constData()),
                           static_cast<unsigned long long>(s.size()),
                           reinterpret_cast<const unsigned char*>(anahtar.constData()),
                           static_cast<size_t>(anahtar.size()));
    };
    ozet(a, oa);
    ozet(b, ob);
    return sodium_memcmp(oa, ob, sizeof oa) == 0;
}

TParolaSonucu ParolaDogrula(const QString& girilen, const QString& saklanan) {
    TParolaSonucu s;
    if (!ParolaSaklanmisMi(saklanan)) {
        s.duzMetin = true;
        s.eslesti = SabitZamandaEsit(girilen.toUtf8(), saklanan.toUtf8());
        return s;
    }
    if (!sodyumHazir()) return s;
    s.eslesti = argon2Dogrula(saklanan.toLatin1(), girilen);
    return s;
}

QByteArray SahteSaklananBicim() {
    // The stored form of a random password nobody knows, made once with the same
    // parameters as ParolaSakla. It is a constant rather than made at the first use,
    // which would make the first unknown name of a process (the desktop program signs
    // in once) twice as slow as a known one.
    return QByteArrayLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$Jv8ka/TSJZH7ljU93Hr3eA$"
        "cI99ag6FEf7MToKEsmTGQy/6UweNzCwgVu3k25S5IYo");
}

void SahteParolaDogrula(const QString& girilen) {
    if (!sodyumHazir()) return;
    argon2Dogrula(SahteSaklananBicim(), girilen);
}

qint64 ParolaDogrulamaSayisi() {
    return g_dogrulamaSayisi.load();
}
