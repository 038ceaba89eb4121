/*
 * Builds and parses the canonical manifest text, checks version strings, and verifies a signed
 * manifest and the files it lists. Manifest::Dogrula checks the signature over the raw bytes
 * first, then parses them with TManifest::Coz, then compares program and platform. Coz ends by
 * rewriting the parsed manifest with Metin and requiring byte-for-byte equality, so any change to
 * one of the two must be made to the other. Once a manifest is accepted, DosyaDogrula looks up a
 * file by name and compares its size and then its SHA-256.
 */
#include "update/manifest.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <algorithm>

#include "update/imza.h"

namespace {
const QByteArray kBaslik = "DORVANTA-MANIFEST 1";
// UYG_SURUMNU is VARCHAR(50).
constexpr int kEnUzunSurum = 50;

bool adGecerli(const QString& ad) {
    // Allows 1 to 64 characters, the first a letter or digit, with no space or '='. That keeps
    // "dosya=" lines splittable on spaces.
    static const QRegularExpression r(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9][A-Za-z0-9._-]{0,63}")));
    return r.match(ad).hasMatch();
}

QString tarihMetni(const QDateTime& t) {
    // Always written in UTC to whole seconds; milliseconds are not written.
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

TDegerSonucu<TManifest> bozuk(const QString& neden) {
    return TDegerSonucu<TManifest>::hata(QStringLiteral("Güncelleme listesi bozuk: %1").arg(neden));
}
}  // namespace

bool SurumGecerli(const QString& surum) {
    // Anchored as a whole: "$" alone would let a line end through.
    static const QRegularExpression r(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,9}(\\.[0-9]{1,9})*")));
    // Each part has 1 to 9 digits, so toLongLong in SurumKarsilastir cannot overflow. Leading
    // zeros pass: "1.01" is valid and compares equal to "1.1"; "1..2" and "1." fail.
    return surum.size() <= kEnUzunSurum && r.match(surum).hasMatch();
}

std::optional<int> SurumKarsilastir(const QString& a, const QString& b) {
    if (!SurumGecerli(a) || !SurumGecerli(b)) return std::nullopt;
    const QStringList pa = a.split(QLatin1Char('.')), pb = b.split(QLatin1Char('.'));
    // The loop runs to the longer list, and a missing part counts as 0: "1.2" against "1.2.0"
    // gives 0, and "1.10" against "1.9" gives 1 because 10 > 9.
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qint64 x = i < pa.size() ? pa[i].toLongLong() : 0;
        const qint64 y = i < pb.size() ? pb[i].toLongLong() : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

QByteArray TManifest::Metin() const {
    // Sorts a copy, so the object keeps its own order. QString comparison puts "Dorvanta" before
    // "zelvora", since uppercase code units sort first.
    QList<TManifestDosyasi> sirali = dosyalar;
    std::sort(sirali.begin(), sirali.end(),
              [](const TManifestDosyasi& x, const TManifestDosyasi& y) { return x.ad < y.ad; });
    QByteArray m = kBaslik + '\n';
    m += "program=" + program.toUtf8() + '\n';
    m += "platform=" + platform.toUtf8() + '\n';
    m += "surum=" + surum.toUtf8() + '\n';
    m += "tarih=" + tarihMetni(tarih).toUtf8() + '\n';
    m += QByteArray("geri_donus=") + (geriDonus ? '1' : '0') + '\n';
    for (const TManifestDosyasi& d : sirali)
        m += "dosya=" + d.ad.toUtf8() + ' ' + QByteArray::number(d.boyut) + ' ' + d.sha256.toHex() +
             '\n';
    return m;
}

TDegerSonucu<TManifest> TManifest::Coz(const QByteArray& metin) {
    // An empty text fails here. chopped(1) removes the final newline, so split gives no empty last
    // line.
    if (!metin.endsWith('\n')) return bozuk(QStringLiteral("satır sonu eksik."));
    const QList<QByteArray> satirlar = metin.chopped(1).split('\n');
    if (satirlar.value(0) != kBaslik) return bozuk(QStringLiteral("başlık satırı yok."));
    const char* alanlar[] = {"program", "platform", "surum", "tarih", "geri_donus"};
    // Needs the header, five fields and at least one dosya line, seven lines in all, so a manifest
    // that lists no file is refused.
    if (satirlar.size() < 1 + int(std::size(alanlar)) + 1)
        return bozuk(QStringLiteral("alanlar eksik."));
    QString deger[std::size(alanlar)];
    for (size_t i = 0; i < std::size(alanlar); ++i) {
        const QByteArray onek = QByteArray(alanlar[i]) + '=';
        // Fields are matched by position, not name, so they must follow the fixed order.
        const QByteArray& s = satirlar[qsizetype(i) + 1];
        if (!s.startsWith(onek))
            return bozuk(QStringLiteral("%1 satırı yok.").arg(QLatin1String(alanlar[i])));
        deger[i] = QString::fromUtf8(s.mid(onek.size()));
    }
    TManifest m;
    m.program = deger[0];
    m.platform = deger[1];
    m.surum = deger[2];
    if (!adGecerli(m.program) || !adGecerli(m.platform))
        return bozuk(QStringLiteral("program ya da platform adı geçersiz."));
    if (!SurumGecerli(m.surum)) return bozuk(QStringLiteral("sürüm geçersiz."));
    // Read as UTC field by field: a local time could fall into a clock change.
    const QString& t = deger[3];
    // The date "yyyy-MM-ddTHH:mm:ssZ" is 20 characters: left(10) is the date, mid(11, 8) the time.
    // Any bad part leaves the QDateTime invalid.
    m.tarih = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")),
                        QTime::fromString(t.mid(11, 8), QStringLiteral("HH:mm:ss")), Qt::UTC);
    if (t.size() != 20 || t[10] != QLatin1Char('T') || !t.endsWith(QLatin1Char('Z')) ||
        !m.tarih.isValid())
        return bozuk(QStringLiteral("tarih geçersiz."));
    if (deger[4] != QLatin1String("0") && deger[4] != QLatin1String("1"))
        return bozuk(QStringLiteral("geri_donus 0 ya da 1 olmalı."));
    m.geriDonus = deger[4] == QLatin1String("1");
    for (qsizetype i = 1 + qsizetype(std::size(alanlar)); i < satirlar.size(); ++i) {
        const QByteArray& s = satirlar[i];
        if (!s.startsWith("dosya=")) return bozuk(QStringLiteral("bilinmeyen satır."));
        // Double spaces or extra fields give a part count other than 3, which leaves ok false.
        const QList<QByteArray> p = s.mid(6).split(' ');
        bool ok = false;
        TManifestDosyasi d;
        if (p.size() == 3) {
            d.ad = QString::fromUtf8(p[0]);
            d.boyut = p[1].toLongLong(&ok);
            // fromHex skips non-hex characters, so the 32-byte check alone does not reject every
            // bad digest; the rewrite check at the end does.
            d.sha256 = QByteArray::fromHex(p[2]);
        }
        // The size must be positive, so an empty file cannot be listed.
        if (!ok || d.boyut <= 0 || !adGecerli(d.ad) || d.sha256.size() != 32)
            return bozuk(QStringLiteral("dosya satırı geçersiz."));
        // Duplicate names are refused here, so Dosya never has to choose between two entries.
        if (m.Dosya(d.ad)) return bozuk(QStringLiteral("%1 iki kez yazılmış.").arg(d.ad));
        m.dosyalar << d;
    }
    // One spelling only: what was signed is exactly what this program writes.
    if (m.Metin() != metin) return bozuk(QStringLiteral("yazılışı kurallı değil."));
    return m;
}

const TManifestDosyasi* TManifest::Dosya(const QString& ad) const {
    // Returns the address of an element of dosyalar; it is valid only while that list is not
    // changed.
    for (const TManifestDosyasi& d : dosyalar)
        if (d.ad == ad) return &d;
    return nullptr;
}

namespace Manifest {

TDegerSonucu<TManifest> Dogrula(const QByteArray& metin, const QString& imza,
                                const QString& acikAnahtar, const QString& program,
                                const QString& platform) {
    // The signature first: nothing of an unsigned text is read.
    if (const TSonuc d = Imza::Dogrula(metin, imza, acikAnahtar); !d)
        return TDegerSonucu<TManifest>::hata(
            QStringLiteral("Güncelleme listesi reddedildi: %1").arg(d.mesaj()));
    TDegerSonucu<TManifest> m = TManifest::Coz(metin);
    if (!m) return m;
    // Checked only after parsing, so the mismatch message quotes values from a signed text.
    if (m->program != program || m->platform != platform)
        return TDegerSonucu<TManifest>::hata(
            QStringLiteral("Güncelleme listesi reddedildi: %1 (%2) için; bu kurulum %3 (%4).")
                .arg(m->program, m->platform, program, platform));
    return m;
}

TSonuc DosyaDogrula(const TManifest& m, const QString& ad, qint64 boyut, const QByteArray& sha256) {
    // Checks run in order of cost: the listing, then the size, then the hash.
    const TManifestDosyasi* d = m.Dosya(ad);
    if (!d)
        return TSonuc::hata(QStringLiteral("%1 reddedildi: güncelleme listesinde yok.").arg(ad));
    if (d->boyut != boyut)
        return TSonuc::hata(QStringLiteral("%1 reddedildi: boyutu listedekinden farklı "
                                           "(%2 bayt, listede %3).")
                                .arg(ad)
                                .arg(boyut)
                                .arg(d->boyut));
    if (d->sha256 != sha256)
        return TSonuc::hata(
            QStringLiteral("%1 reddedildi: içeriği listedeki özetle (SHA-256) uyuşmuyor.").arg(ad));
    return {};
}

TSonuc DosyaDogrula(const TManifest& m, const QString& ad, const QByteArray& icerik) {
    // The whole content is hashed in memory.
    return DosyaDogrula(m, ad, icerik.size(),
                        QCryptographicHash::hash(icerik, QCryptographicHash::Sha256));
}

}  // namespace Manifest
