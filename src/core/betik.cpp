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
}  // namespace

QStringList BetikBol(const QString& betik) {
    QStringList sonuc;
    QString aktif;
    int derinlik = 0;  // BEGIN/CASE … END nesting inside a body
    bool govdeGoruldu = false;
    int govdeDurumu = -1;  // -1 unknown, 0 plain, 1 with body
    const qsizetype n = betik.size();
    auto bitir = [&]() {
        const QString t = aktif.trimmed();
        if (!t.isEmpty()) sonuc << t;
        aktif.clear();
        derinlik = 0;
        govdeGoruldu = false;
        govdeDurumu = -1;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = betik[i];
        // Quoted text or quoted name.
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
            aktif += betik.mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        // Comments.
        if (c == QLatin1Char('-') && i + 1 < n && betik[i + 1] == QLatin1Char('-')) {
            qsizetype j = betik.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            aktif += betik.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && betik[i + 1] == QLatin1Char('*')) {
            qsizetype j = betik.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            aktif += betik.mid(i, j - i);
            i = j;
            continue;
        }
        if (kelimeKarakteri(c)) {
            qsizetype j = i;
            while (j < n && kelimeKarakteri(betik[j])) ++j;
            const QString kelime = betik.mid(i, j - i);
            aktif += kelime;
            i = j;
            if (govdeDurumu == -1 && !aktif.trimmed().isEmpty()) {
                // Decide once the statement's first words are known.
                if (aktif.trimmed().size() >= 6 || !kelime.isEmpty()) {
                    QString ileri = aktif + betik.mid(i, 40);
                    govdeDurumu = govdeliMi(ileri) ? 1 : 0;
                }
            }
            if (govdeDurumu == 1) {
                if (kelime.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 ||
                    kelime.compare(QLatin1String("CASE"), Qt::CaseInsensitive) == 0) {
                    ++derinlik;
                    govdeGoruldu = true;
                } else if (kelime.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0 &&
                           derinlik > 0) {
                    --derinlik;
                }
            }
            continue;
        }
        if (c == QLatin1Char(';') && (govdeDurumu != 1 || (govdeGoruldu && derinlik == 0))) {
            bitir();
            ++i;
            continue;
        }
        aktif += c;
        ++i;
    }
    bitir();
    return sonuc;
}
