/*
 * Reads, checks and writes the e-mail sending settings kept in a settings file, and hands the
 * connection part to the SMTP code. The subject and body templates are stored one line per key, so
 * they pass through an escape encoding on the way out and its decoding on the way in. The password
 * is kept apart: it is stored only in sealed form, through its own read and write calls. Each
 * setting can also be listed and set as text under a "section/name" key, with the password refused
 * there.
 */
#include "mail/epostaayarlari.h"

#include "core/ayardosyasi.h"
#include "core/korunanayarlar.h"
#include "erp/logoayarlari.h"
#include "mail/mime.h"

namespace E = EpostaAnahtarlari;

namespace {
// Builds the "section/name" key that Metinler lists and MetinAta accepts back.
QString adi(const TAyarAnahtari<QString>& a) {
    return a.bolum() + QLatin1Char('/') + a.ad();
}

// A settings file keeps one line per key: line breaks of the templates are
// written as "\n" and a backslash as "\\".
QString satirlariKodla(const QString& s) {
    // Drops carriage returns so a CRLF break becomes one escape; a body "a\r\nb" is stored as the
    // seven characters a, backslash, n, b.
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\'))
            r += QLatin1String("\\\\");
        else if (s[i] == QLatin1Char('\n'))
            r += QLatin1String("\\n");
        else if (s[i] != QLatin1Char('\r'))
            r += s[i];
    }
    return r;
}
// A backslash followed by n becomes a line break, and a backslash followed by any other character
// yields that character, so a doubled backslash becomes one. A lone backslash at the very end is
// kept as it is.
QString satirlariCoz(const QString& s) {
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar c = s[++i];
            r += c == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : c;
        } else {
            r += s[i];
        }
    }
    return r;
}
}  // namespace

// Trims and lowercases the same fields Yaz normalises, so a written and re-read value compares
// equal.
TEpostaAyarlari TEpostaAyarlari::Oku(const TAyarDosyasi& ini) {
    TEpostaAyarlari a;
    a.sunucu = E::Sunucu.oku(ini).trimmed();
    a.port = E::Port.oku(ini);
    a.guvenlik = E::Guvenlik.oku(ini).trimmed().toLower();
    a.kullanici = E::Kullanici.oku(ini);
    a.gonderenAd = E::GonderenAd.oku(ini);
    a.gonderenAdres = E::GonderenAdres.oku(ini).trimmed();
    a.konu = satirlariCoz(E::Konu.oku(ini));
    a.metin = satirlariCoz(E::Metin.oku(ini));
    return a;
}

// Collects every problem instead of stopping at the first, so one message lists them all, one per
// line.
TSonuc TEpostaAyarlari::Denetle() const {
    QStringList l;
    TSmtpGuvenlik g;
    if (!Smtp::GuvenlikCoz(guvenlik, &g))
        l << QStringLiteral("Güvenlik \"starttls\", \"ssl\" ya da \"yok\" olmalıdır.");
    else if (g == TSmtpGuvenlik::Yok && smtpVar() && !Smtp::YerelSunucuMu(sunucu))
        l << QStringLiteral(
            "Şifresiz bağlantı (\"yok\") yalnızca bu bilgisayardaki bir sunucu "
            "için seçilebilir (localhost, 127.0.0.1, ::1).");
    // The port must fit the 1 to 65535 range; MetinAta accepts any integer and leaves this check
    // to here.
    if (port < 1 || port > 65535)
        l << QStringLiteral("Bağlantı noktası 1 ile 65535 arasında olmalıdır.");
    if (sunucu.contains(QLatin1Char('/')) || sunucu.contains(QLatin1Char(' ')))
        l << QStringLiteral("Sunucu adı yalnızca bir ad ya da adres olmalıdır.");
    if (!gonderenAdres.isEmpty() && !Mime::AdresGecerliMi(gonderenAdres))
        l << QStringLiteral("Gönderen adresi geçerli bir e-posta adresi değil: %1")
                 .arg(gonderenAdres);
    if (smtpVar() && gonderenAdres.isEmpty())
        l << QStringLiteral("Sunucu ile gönderim için gönderen adresi gereklidir.");
    if (l.isEmpty()) return {};
    return TSonuc::hata(l.join(QLatin1Char('\n')));
}

// Nothing is written unless Denetle passes, and all eight keys go to the file in a single yaz
// call.
TSonuc TEpostaAyarlari::Yaz(TAyarDosyasi& ini) const {
    if (TSonuc d = Denetle(); !d) return d;
    auto deger = [](const auto& a, const auto& d) {
        return TAyarDegeri{a.bolum(), a.ad(), AyarMetni(d)};
    };
    QString hata;
    if (!ini.yaz(
            {deger(E::Sunucu, sunucu.trimmed()), deger(E::Port, port),
             deger(E::Guvenlik, guvenlik.trimmed().toLower()), deger(E::Kullanici, kullanici),
             deger(E::GonderenAd, gonderenAd), deger(E::GonderenAdres, gonderenAdres.trimmed()),
             deger(E::Konu, satirlariKodla(konu)), deger(E::Metin, satirlariKodla(metin))},
            &hata))
        return TSonuc::hata(QStringLiteral("E-posta ayarları kaydedilemedi: ") + hata);
    return {};
}

// Only a sealed value is opened; any other stored text gives an empty password.
QString TEpostaAyarlari::ParolaOku(const TAyarDosyasi& ini, const TKorunanAyarlar& korunan) {
    const QString s = E::Parola.oku(ini);
    // Only a sealed value is a password; anything else in the file is ignored.
    return ParolaMuhurluMu(s) ? ParolaAc(s, korunan) : QString();
}

// The password is sealed before it reaches the file; a sealing failure is returned unchanged.
TSonuc TEpostaAyarlari::ParolaYaz(TAyarDosyasi& ini, TKorunanAyarlar& korunan,
                                  const QString& parola) {
    const TDegerSonucu<QString> m = ParolaMuhurle(parola, korunan);
    if (!m) return m.sonuc();
    QString hata;
    if (!E::Parola.yaz(ini, m.deger(), &hata))
        return TSonuc::hata(QStringLiteral("E-posta parolası kaydedilemedi: ") + hata);
    return {};
}

TSmtpAyarlari TEpostaAyarlari::Smtp(const QString& parola) const {
    TSmtpAyarlari s;
    s.sunucu = sunucu.trimmed();
    s.port = port;
    // The return value is not checked here; an unknown security text is reported by Denetle.
    Smtp::GuvenlikCoz(guvenlik, &s.guvenlik);
    s.kullanici = kullanici;
    s.parola = parola;
    return s;
}

// Lists every setting except the password, with the templates in decoded form.
QList<QPair<QString, QString>> TEpostaAyarlari::Metinler() const {
    return {{adi(E::Sunucu), sunucu},
            {E::Port.bolum() + QStringLiteral("/") + E::Port.ad(), QString::number(port)},
            {adi(E::Guvenlik), guvenlik},
            {adi(E::Kullanici), kullanici},
            {adi(E::GonderenAd), gonderenAd},
            {adi(E::GonderenAdres), gonderenAdres},
            {adi(E::Konu), konu},
            {adi(E::Metin), metin}};
}

bool TEpostaAyarlari::Adimiz(const QString& ad) {
    return ad.startsWith(E::kBolum + QLatin1Char('/'), Qt::CaseInsensitive);
}

// Only the part after the first '/' is matched, lowercased, so "EPOSTA/GonderenAdres" sets
// gonderenAdres. Text values are stored as given, without trimming or escaping.
TSonuc TEpostaAyarlari::MetinAta(const QString& ad, const QString& metin) {
    const QString a = ad.section(QLatin1Char('/'), 1).toLower();
    if (a == QLatin1String("port")) {
        bool ok = false;
        // " 587 " is accepted as 587, but "587a" is refused.
        const int p = metin.trimmed().toInt(&ok);
        if (!ok)
            return TSonuc::hata(QStringLiteral("EPOSTA/Port bir sayı olmalıdır: %1").arg(metin));
        port = p;
        return {};
    }
    const QList<QPair<QString, QString*>> metinler = {
        {QStringLiteral("sunucu"), &sunucu},
        {QStringLiteral("guvenlik"), &guvenlik},
        {QStringLiteral("kullanici"), &kullanici},
        {QStringLiteral("gonderenad"), &gonderenAd},
        {QStringLiteral("gonderenadres"), &gonderenAdres},
        {QStringLiteral("konu"), &konu},
        {QStringLiteral("metin"), &this->metin}};
    for (const auto& [n, hedef] : metinler)
        if (a == n) {
            *hedef = metin;
            return {};
        }
    if (a == QLatin1String("parola"))
        return TSonuc::hata(
            QStringLiteral("E-posta parolası yalnızca \"dorvanta-cli config "
                           "set-mail-password\" ile (standart girdiden) verilir."));
    return TSonuc::hata(QStringLiteral("Bilinmeyen ayar: %1").arg(ad));
}
