/*
 * Builds the bytes of an e-mail message and checks the addresses that go into it. MesajOlustur
 * writes the headers through AdresBasligi, BaslikKodla and TarihBasligi, then a multipart/mixed
 * body whose text part and attachments are all base64 in lines from Base64Satirlari. tekSatir is
 * applied to every header value, so no value can add a line of its own. A text that is not
 * printable ASCII, or that already contains "=?", is turned into UTF-8 encoded words by
 * kodluKelimeler.
 */
#include "mail/mime.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

namespace Mime {
namespace {

// True only when every character lies between space and '~'; an empty text counts as printable.
bool yazdirilabilirAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// Line breaks and other control characters never reach a header.
QString tekSatir(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (QChar c : s) r += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(u' ') : c;
    return r;
}

// Cuts the text into pieces of at most 36 UTF-8 bytes without splitting a code point,
// base64-encodes each as one encoded word, and joins the words with CRLF and a space, so each word
// after the first sits on its own continuation line.
QByteArray kodluKelimeler(const QString& metin) {
    // 36 bytes of UTF-8 give 48 base64 characters: with "=?UTF-8?B?" and "?=" a
    // word of 60 characters, so that a header's first line with its name stays
    // within 78 characters.
    constexpr qsizetype kEnFazlaBayt = 36;
    QList<QByteArray> kelimeler;
    QByteArray parca;
    for (qsizetype i = 0; i < metin.size();) {
        // One code point (a surrogate pair stays together).
        const qsizetype n = (metin[i].isHighSurrogate() && i + 1 < metin.size()) ? 2 : 1;
        const QByteArray b = metin.mid(i, n).toUtf8();
        // A piece is closed before the code point that would overflow it. For example, 17 two-byte
        // letters fill 34 bytes; an 18th also fits at 36, and a 19th opens a new piece.
        if (parca.size() + b.size() > kEnFazlaBayt) {
            kelimeler << parca;
            parca.clear();
        }
        parca += b;
        i += n;
    }
    // An empty text still yields one, empty, encoded word.
    if (!parca.isEmpty() || kelimeler.isEmpty()) kelimeler << parca;
    QByteArray r;
    for (const QByteArray& k : kelimeler) {
        if (!r.isEmpty()) r += "\r\n ";
        r += "=?UTF-8?B?" + k.toBase64() + "?=";
    }
    return r;
}

}  // namespace

bool AdresGecerliMi(const QString& adres) {
    static const QRegularExpression kDesen(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~.-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    // 254 characters is the longest address accepted; the local part before the first '@' must
    // have 1 to 64 characters.
    if (adres.size() > 254) return false;
    const qsizetype at = adres.indexOf(QLatin1Char('@'));
    if (at <= 0 || at > 64) return false;
    const QString yerel = adres.left(at);
    // The pattern allows dots in the local part, so a leading, trailing or doubled dot is refused
    // here first.
    if (yerel.startsWith(QLatin1Char('.')) || yerel.endsWith(QLatin1Char('.')) ||
        yerel.contains(QLatin1String("..")))
        return false;
    // The domain's characters exclude '@', so the match also rejects a second '@'; each label
    // starts and ends with a letter or digit.
    return kDesen.match(adres).hasMatch();
}

QStringList AdresleriAyir(const QString& metin) {
    static const QRegularExpression kAyrac(QStringLiteral("[,;\\s]+"));
    return metin.split(kAyrac, Qt::SkipEmptyParts);
}

QStringList GecersizAdresler(const QStringList& adresler) {
    QStringList r;
    for (const QString& a : adresler)
        if (!AdresGecerliMi(a)) r << a;
    return r;
}

QByteArray BaslikKodla(const QString& metin) {
    const QString s = tekSatir(metin);
    // Plain text that merely looks like an encoded word is encoded as well, so a reader cannot
    // mistake it for one.
    if (yazdirilabilirAscii(s) && !s.contains(QLatin1String("=?"))) return s.toLatin1();
    return kodluKelimeler(s);
}

QByteArray AdresBasligi(const QString& ad, const QString& adres) {
    const QByteArray a = "<" + tekSatir(adres).toLatin1() + ">";
    const QString isim = tekSatir(ad).trimmed();
    // Without a name the bare address is used, with no angle brackets.
    if (isim.isEmpty()) return tekSatir(adres).toLatin1();
    if (yazdirilabilirAscii(isim) && !isim.contains(QLatin1String("=?"))) {
        QByteArray q = isim.toLatin1();
        // Backslashes are doubled before quotes are escaped; the other order would double the
        // backslash added for a quote.
        q.replace("\\", "\\\\");
        q.replace("\"", "\\\"");
        return "\"" + q + "\" " + a;
    }
    return kodluKelimeler(isim) + "\r\n " + a;
}

QString MesajKimligiOlustur(const QString& gonderenAdres) {
    // The domain is what follows the first '@'. When there is none, or it is not a valid domain, a
    // fixed .invalid domain is used.
    QString alan = gonderenAdres.section(QLatin1Char('@'), 1);
    if (alan.isEmpty() || !AdresGecerliMi(QStringLiteral("x@") + alan))
        alan = QStringLiteral("dorvanta.invalid");
    return QLatin1Char('<') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
           QLatin1Char('@') + alan + QLatin1Char('>');
}

QByteArray TarihBasligi(const QDateTime& an) {
    const QLocale c = QLocale::c();
    const int fark = an.offsetFromUtc();
    // The offset in whole minutes, sign apart. For example +10800 seconds gives 180 minutes and
    // "+0300"; -16200 gives 270 minutes and "-0430".
    const int dk = qAbs(fark) / 60;
    // The C locale keeps day and month names in English, as the header needs, whatever the user's
    // language.
    return (c.toString(an, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")) +
            (fark < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
            QStringLiteral("%1%2")
                .arg(dk / 60, 2, 10, QLatin1Char('0'))
                .arg(dk % 60, 2, 10, QLatin1Char('0')))
        .toLatin1();
}

QByteArray Base64Satirlari(const QByteArray& veri) {
    const QByteArray b = veri.toBase64();
    QByteArray r;
    // Room for the base64 plus one CRLF per full line and the last one.
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76) r += b.mid(i, 76) + "\r\n";
    return r;
}

QByteArray MesajOlustur(const TEpostaMesaji& m, const QString& mesajKimligi, const QDateTime& an) {
    auto adresler = [](const QStringList& l) {
        QByteArray r;
        for (const QString& a : l) {
            if (!r.isEmpty()) r += ",\r\n ";
            r += tekSatir(a).toLatin1();
        }
        return r;
    };
    // A fresh random boundary for each message; a base64 body never contains '=_', so no part's
    // line can match it.
    const QByteArray sinir = "=_dorvanta_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray r;
    r += "From: " + AdresBasligi(m.gonderenAd, m.gonderenAdres) + "\r\n";
    r += "To: " + adresler(m.alicilar) + "\r\n";
    if (!m.bilgi.isEmpty()) r += "Cc: " + adresler(m.bilgi) + "\r\n";
    r += "Subject: " + BaslikKodla(m.konu) + "\r\n";
    r += "Date: " + TarihBasligi(an) + "\r\n";
    r += "Message-ID: " + tekSatir(mesajKimligi).toLatin1() + "\r\n";
    r += "MIME-Version: 1.0\r\n";
    r += "Content-Type: multipart/mixed;\r\n boundary=\"" + sinir + "\"\r\n\r\n";
    r += "This is a multi-part message in MIME format.\r\n";

    // The text in the canonical form of mail: CRLF line endings.
    QString metin = m.metin;
    // CRLF becomes LF before lone CRs are changed, so that "a\r\nb\rc\n" turns into "a\nb\nc\n"
    // and then "a\r\nb\r\nc\r\n", with no doubled CR.
    metin.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    metin.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    metin.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    r += "--" + sinir + "\r\n";
    r += "Content-Type: text/plain; charset=UTF-8\r\n";
    r += "Content-Transfer-Encoding: base64\r\n\r\n";
    r += Base64Satirlari(metin.toUtf8());

    for (const TEpostaEki& e : m.ekler) {
        const QString ad = tekSatir(e.dosyaAdi);
        QByteArray adParametresi;
        // A name with a quote or backslash cannot go into the quoted form unchanged, so it takes
        // the encoded form like a non-ASCII name.
        if (yazdirilabilirAscii(ad) && !ad.contains(QLatin1Char('"')) &&
            !ad.contains(QLatin1Char('\\'))) {
            adParametresi = "filename=\"" + ad.toLatin1() + "\"";
        } else {
            // RFC 2231: the name in UTF-8, percent-encoded.
            adParametresi = "filename*=UTF-8''" + ad.toUtf8().toPercentEncoding();
        }
        r += "--" + sinir + "\r\n";
        r += "Content-Type: " + e.mimeTuru + "\r\n";
        r += "Content-Transfer-Encoding: base64\r\n";
        r += "Content-Disposition: attachment;\r\n " + adParametresi + "\r\n\r\n";
        r += Base64Satirlari(e.veri);
    }
    // The closing boundary with its two trailing dashes ends the multipart body.
    r += "--" + sinir + "--\r\n";
    return r;
}

}  // namespace Mime
