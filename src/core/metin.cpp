/*
 * Turkish-aware case mapping and folding, amount and number formatting, and a comma list whose
 * entries are quoted when they hold blanks, control characters, commas or quotes. VirgulListesiOku
 * reads back what VirgulListesiYaz writes, and SayiMetni accepts what SayiYaz shows.
 */
#include "core/metin.h"

QString TurkceBuyukHarf(const QString& metin) {
    QString s = metin;
    s.replace(QChar(0x0131), QLatin1Char('I'));  // ı
    s.replace(QChar(0x011F), QChar(0x011E));     // ğ
    s.replace(QChar(0x00FC), QChar(0x00DC));     // ü
    s.replace(QChar(0x015F), QChar(0x015E));     // ş
    // This has to come before the a–z loop below, or that loop would turn i into I.
    s.replace(QLatin1Char('i'), QChar(0x0130));  // i → İ
    s.replace(QChar(0x00F6), QChar(0x00D6));     // ö
    s.replace(QChar(0x00E7), QChar(0x00C7));     // ç
    // Only ASCII a–z move by 32 (for example 'a' 97 becomes 'A' 65); other letters outside ASCII
    // stay as they are.
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return s;
}

QString TurkceKucukHarf(const QString& metin) {
    QString s = metin;
    s.replace(QLatin1Char('I'), QChar(0x0131));
    s.replace(QChar(0x0130), QLatin1Char('i'));
    return s.toLower();
}

QString TurkceKatla(const QString& metin) {
    QString s = TurkceKucukHarf(metin);
    // "IŞIK" becomes "ışık" and then "işik", which is also what "ışık" folds to.
    s.replace(QChar(0x0131), QLatin1Char('i'));
    // A lower-cased "İ" written as i + combining dot.
    s.remove(QChar(0x0307));
    return s;
}

QString TutarMetni(double tutar, const QString& kod, const QLocale& yerel) {
    QLocale l = yerel;
    // The grouping flag is cleared in case the given locale omits separators, so thousands are
    // always grouped.
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString s = l.toString(tutar, 'f', 2);
    if (!kod.isEmpty()) s += QLatin1Char(' ') + kod;
    return s;
}

namespace {
bool ayiracMi(QChar c) {
    // A blank or any control character (tab, newline) separates entries.
    return c == QLatin1Char(' ') || c.unicode() < 32;
}
}  // namespace

QString VirgulListesiYaz(const QStringList& liste) {
    if (liste.isEmpty()) return {};
    QStringList parcalar;
    for (const QString& oge : liste) {
        bool tirnak = false;
        for (QChar c : oge)
            if (ayiracMi(c) || c == QLatin1Char(',') || c == QLatin1Char('"')) {
                tirnak = true;
                break;
            }
        // A single empty entry is written as "" so that it is not an empty text, which would read
        // back as an empty list.
        if (tirnak || (liste.size() == 1 && oge.isEmpty())) {
            QString q = oge;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            parcalar << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            parcalar << oge;
        }
    }
    return parcalar.join(QLatin1Char(','));
}

QStringList VirgulListesiOku(const QString& metin) {
    QStringList sonuc;
    const qsizetype n = metin.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && ayiracMi(metin[i])) ++i;
        if (i >= n) break;
        QString oge;
        if (metin[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (metin[i] == QLatin1Char('"')) {
                    if (i + 1 < n && metin[i + 1] == QLatin1Char('"')) {
                        oge += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                oge += metin[i++];
            }
            // Anything up to the next separator belongs to the same entry.
            while (i < n && !ayiracMi(metin[i]) && metin[i] != QLatin1Char(',')) oge += metin[i++];
        } else {
            while (i < n && !ayiracMi(metin[i]) && metin[i] != QLatin1Char(',')) oge += metin[i++];
        }
        // Blanks alone also end an entry, so "a b" reads as two entries, as "a,b" does.
        sonuc << oge;
        while (i < n && ayiracMi(metin[i])) ++i;
        if (i < n && metin[i] == QLatin1Char(',')) {
            ++i;
            if (i >= n) sonuc << QString();  // a comma at the very end adds an empty entry
        }
    }
    return sonuc;
}

namespace {
const QLocale kTurkce(QLocale::Turkish, QLocale::Turkey);
}

std::optional<double> SayiMetni(const QString& metin) {
    QString s = metin.trimmed();
    // "12,5 %" becomes "12,5" before it is read.
    s.remove(QLatin1Char('%')).remove(QLatin1Char(' '));
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    double d = kTurkce.toDouble(s, &ok);
    // The Turkish reading is tried first; if it fails, the C locale reads a point as the decimal
    // mark.
    if (!ok) d = QLocale::c().toDouble(s, &ok);
    if (!ok) return std::nullopt;
    return d;
}

QString SayiYaz(double x) {
    QLocale l = kTurkce;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = l.toString(x, 'f', 4);
    // Trailing zeros and then the comma are dropped: 2.5 gives "2,5000" and then "2,5", and 3
    // gives "3". The comma test keeps the zeros of "100".
    while (s.contains(QLatin1Char(',')) &&
           (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char(','))))
        s.chop(1);
    return s;
}
