/*
 * Keeps the Logo connection values in the [LOGO] section of a settings file. The password passes
 * through ParolaMuhurle before Yaz writes it, and through ParolaAc when Oku reads it. The
 * secretbox key lives in the protected settings under kLogoAnahtarAdi and is made the first time a
 * non-empty password is sealed.
 */
#include "erp/logoayarlari.h"

#include <sodium.h>

#include "core/ayardosyasi.h"
#include "core/korunanayarlar.h"

namespace LogoAnahtarlari {
namespace {
// All five keys share this section.
const QString kBolum = QStringLiteral("LOGO");
}
const TAyarAnahtari<QString> Sunucu(kBolum, QStringLiteral("Sunucu"), QStringLiteral("localhost"));
const TAyarAnahtari<QString> VeritabaniAdi(kBolum, QStringLiteral("VeritabaniAdi"), QString());
const TAyarAnahtari<QString> KullaniciAdi(kBolum, QStringLiteral("KullaniciAdi"), QString());
const TAyarAnahtari<QString> KullaniciParola(kBolum, QStringLiteral("KullaniciParola"), QString());
const TAyarAnahtari<QString> TabloYilKodu(kBolum, QStringLiteral("TabloYilKodu"), QString());
}  // namespace LogoAnahtarlari

namespace {
// Marks a sealed value; ParolaAc returns a value without it unchanged.
const QLatin1String kOnek("sb1:");

bool sodyumHazir() {
    // sodium_init runs once per process and its outcome is kept; a negative result means failure.
    static const bool hazir = sodium_init() >= 0;
    return hazir;
}

QString anahtarAdi() {
    return QString::fromLatin1(kLogoAnahtarAdi);
}
}  // namespace

bool ParolaMuhurluMu(const QString& saklanan) {
    return saklanan.startsWith(kOnek);
}

TDegerSonucu<QString> ParolaMuhurle(const QString& parola, TKorunanAyarlar& korunan) {
    // An empty password becomes an empty stored value without the library or the key being
    // touched.
    if (parola.isEmpty()) return QString();
    if (!sodyumHazir())
        return TDegerSonucu<QString>::hata(QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
    QByteArray anahtar = korunan.Deger(anahtarAdi());
    // A missing or wrong-sized key is replaced by a new random one that is saved before use; a
    // value sealed under an unsaved key could never be opened again. Values sealed under an
    // earlier key then open as empty.
    if (anahtar.size() != crypto_secretbox_KEYBYTES) {
        anahtar.resize(crypto_secretbox_KEYBYTES);
        crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(anahtar.data()));
        QString hata;
        if (!korunan.DegerYaz(anahtarAdi(), anahtar, &hata)) {
            sodium_memzero(anahtar.data(), size_t(anahtar.size()));
            return TDegerSonucu<QString>::hata(
                QStringLiteral("Parola korunarak saklanamadı: %1").arg(hata));
        }
    }
    const QByteArray acik = parola.toUtf8();
    // Nonce followed by MAC and ciphertext: an 8-byte password takes 24 + 16 + 8 = 48 bytes, which
    // is 64 base64 characters.
    QByteArray kutu(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + acik.size(), '\0');
    auto* p = reinterpret_cast<unsigned char*>(kutu.data());
    // A fresh random nonce on each call, so sealing the same password twice gives different texts.
    randombytes_buf(p, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(p + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(acik.constData()),
                          static_cast<unsigned long long>(acik.size()), p,
                          reinterpret_cast<const unsigned char*>(anahtar.constData()));
    sodium_memzero(anahtar.data(), size_t(anahtar.size()));
    return QString(QString(kOnek) + QString::fromLatin1(kutu.toBase64()));
}

QString ParolaAc(const QString& saklanan, const TKorunanAyarlar& korunan) {
    // Plain values from older files, empty ones included, pass through as they are.
    if (!ParolaMuhurluMu(saklanan)) return saklanan;
    if (!sodyumHazir()) return {};
    const QByteArray kutu = QByteArray::fromBase64(saklanan.mid(kOnek.size()).toLatin1());
    QByteArray anahtar = korunan.Deger(anahtarAdi());
    // A key of the wrong size or a box too short to hold nonce and MAC reads as an empty password.
    if (anahtar.size() != crypto_secretbox_KEYBYTES ||
        kutu.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return {};
    const auto* p = reinterpret_cast<const unsigned char*>(kutu.constData());
    // boy is MAC plus ciphertext; the plain text is boy minus the MAC bytes.
    const qsizetype boy = kutu.size() - crypto_secretbox_NONCEBYTES;
    QByteArray acik(boy - crypto_secretbox_MACBYTES, '\0');
    const bool ok = crypto_secretbox_open_easy(
                        reinterpret_cast<unsigned char*>(acik.data()),
                        p + crypto_secretbox_NONCEBYTES, static_cast<unsigned long long>(boy), p,
                        reinterpret_cast<const unsigned char*>(anahtar.constData())) == 0;
    sodium_memzero(anahtar.data(), size_t(anahtar.size()));
    // A failed check (another key, an altered text) gives an empty password.
    return ok ? QString::fromUtf8(acik) : QString();
}

TLogoAyarlari TLogoAyarlari::Oku(const TAyarDosyasi& ini, const TKorunanAyarlar& korunan) {
    TLogoAyarlari a;
    a.sunucu = LogoAnahtarlari::Sunucu.oku(ini);
    a.veritabaniAdi = LogoAnahtarlari::VeritabaniAdi.oku(ini);
    a.kullaniciAdi = LogoAnahtarlari::KullaniciAdi.oku(ini);
    a.parola = ParolaAc(LogoAnahtarlari::KullaniciParola.oku(ini), korunan);
    a.tabloYilKodu = LogoAnahtarlari::TabloYilKodu.oku(ini);
    return a;
}

TSonuc TLogoAyarlari::Yaz(TAyarDosyasi& ini, TKorunanAyarlar& korunan) const {
    // Never the plain password: without a key nothing is written.
    const TDegerSonucu<QString> muhur = ParolaMuhurle(parola, korunan);
    // When sealing fails, nothing is written and the file keeps its old values.
    if (!muhur) return muhur.sonuc();
    // One write of the file, so that no other program reads half of the values.
    auto deger = [](const TAyarAnahtari<QString>& a, const QString& d) {
        return TAyarDegeri{a.bolum(), a.ad(), AyarMetni(d)};
    };
    QString hata;
    // One call of ini.yaz for all five values.
    if (!ini.yaz({deger(LogoAnahtarlari::Sunucu, sunucu),
                  deger(LogoAnahtarlari::VeritabaniAdi, veritabaniAdi),
                  deger(LogoAnahtarlari::KullaniciAdi, kullaniciAdi),
                  deger(LogoAnahtarlari::KullaniciParola, muhur.deger()),
                  deger(LogoAnahtarlari::TabloYilKodu, tabloYilKodu)},
                 &hata))
        return TSonuc::hata(hata);
    return {};
}
