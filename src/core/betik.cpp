#include "core/betik.h"

#include <QRegularExpression>

namespace {
bool kelimeKarakteri(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Statements whose body holds ";" and runs to its closing END.
bool govdeliMi(const QString& bas) {
    static const QRegularExpression re(
        QStringLiteral(
            "^\\s*(CREATE\\s+(OR\\s+ALTER\\s+)?|ALTER\\s+|RECREATE\\s+|CREATE\\s+OR\\s+ALTER\\s+)?"
            "(TRIGGER|PROCEDURE|FUNCTION|PACKAGE)\\b|^\\s*EXECUTE\\s+BLOCK\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(bas).hasMatch();
}

// Where a quoted text or name, or a comment, that starts at i ends; i when none does.
// An unclosed one runs to the end of the script.
qsizetype dokunulmazSonu(const QString& betik, qsizetype i) {
    const qsizetype n = betik.size();
    const QChar c = betik[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (betik[j] == c) {
                if (j + 1 < n && betik[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        return qMin(j + 1, n);
    }
    if (c == QLatin1Char('-') && i + 1 < n && betik[i + 1] == QLatin1Char('-')) {
        const qsizetype j = betik.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? n : j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && betik[i + 1] == QLatin1Char('*')) {
        const qsizetype j = betik.indexOf(QStringLiteral("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}

// The statement being collected.
struct TDeyim {
    QString metin;
    int derinlik = 0;  // BEGIN/CASE … END nesting inside a body
    bool govdeGoruldu = false;
    int govdeDurumu = -1;  // -1 unknown, 0 plain, 1 with body
    // A ";" ends a plain statement, and one with a body only after its closing END.
    bool bitebilir() const { return govdeDurumu != 1 || (govdeGoruldu && derinlik == 0); }
};

// Adds a word; ileri is the script's text after it.
void kelimeEkle(TDeyim& d, const QString& kelime, const QString& ileri) {
    d.metin += kelime;
    if (d.govdeDurumu == -1 && !d.metin.trimmed().isEmpty()) {
        // Decide once the statement's first words are known.
        if (d.metin.trimmed().size() >= 6 || !kelime.isEmpty())
            d.govdeDurumu = govdeliMi(d.metin + ileri) ? 1 : 0;
    }
    if (d.govdeDurumu != 1) return;
    if (kelime.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 ||
        kelime.compare(QLatin1String("CASE"), Qt::CaseInsensitive) == 0) {
        ++d.derinlik;
        d.govdeGoruldu = true;
    } else if (kelime.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0 && d.derinlik > 0) {
        --d.derinlik;
    }
}
}  // namespace

QStringList BetikBol(const QString& betik) {
    QStringList sonuc;
    TDeyim d;
    auto bitir = [&]() {
        const QString t = d.metin.trimmed();
        if (!t.isEmpty()) sonuc << t;
        d = TDeyim();
    };
    const qsizetype n = betik.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = betik[i];
        if (const qsizetype j = dokunulmazSonu(betik, i); j > i) {
            d.metin += betik.mid(i, j - i);
            i = j;
        } else if (kelimeKarakteri(c)) {
            qsizetype j = i;
            while (j < n && kelimeKarakteri(betik[j])) ++j;
            kelimeEkle(d, betik.mid(i, j - i), betik.mid(j, 40));
            i = j;
        } else if (c == QLatin1Char(';') && d.bitebilir()) {
            bitir();
            ++i;
        } else {
            d.metin += c;
            ++i;
        }
    }
    bitir();
    return sonuc;
}
