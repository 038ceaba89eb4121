/*
 * Builds a to-do task for a quote and writes it as iCalendar text holding one VTODO.
 * TeklifGoreviOlustur fills the task from the quote's fields, with a reminder at midnight of the
 * day before the due date in the given zone. ICalendarMetni renders the task with escaped TEXT
 * values and lines folded at 75 octets. DosyayaYaz stores the text through QSaveFile.
 * TIcsGorevEkleyici asks xdg-mime for a text/calendar handler, writes teklif-<key>.ics into its
 * folder and opens that file with xdg-open.
 */
#include "quotes/teklifgorevi.h"

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// TEXT values: backslash, semicolon, comma and line breaks are escaped.
QString metinDegeri(const QString& s) {
    // The result is never shorter than the input, so the input length is reserved up front.
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            r += QLatin1Char('\\');
            r += c;
        } else if (c == QLatin1Char('\r')) {
            // A CR LF pair counts as a single line break, so "a\r\nb" gets one \n escape, not two;
            // a lone CR also becomes \n.
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\n')) ++i;
            r += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\n')) {
            r += QStringLiteral("\\n");
        } else {
            r += c;
        }
    }
    return r;
}

// One content line, folded so that no line is longer than 75 octets and no
// UTF-8 sequence is cut.
void satirEkle(QByteArray& out, const QString& satir) {
    const QByteArray u = satir.toUtf8();
    int uzunluk = 0;
    // The lead byte gives the sequence length: 0xF0 and up four bytes, 0xE0 and up three, 0xC0 and
    // up two, anything else one. A sequence is therefore always moved to the next line whole.
    for (qsizetype i = 0; i < u.size();) {
        qsizetype n = 1;
        const uchar c = uchar(u[i]);
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0)
            n = 3;
        else if (c >= 0xC0)
            n = 2;
        // A fold is CR LF plus one space, and that space counts toward the new line. For example,
        // 80 ASCII characters give 75 octets, then a fold, then a line of the space plus 5 octets.
        if (uzunluk + n > 75) {
            out += "\r\n ";
            uzunluk = 1;
        }
        out += u.mid(i, n);
        uzunluk += int(n);
        i += n;
    }
    // Each content line, folded or not, ends with CR LF.
    out += "\r\n";
}

QString tarihDegeri(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMMdd"));
}
QString utcDegeri(const QDateTime& t) {
    // Converted to UTC and written with the Z suffix, as the DTSTAMP and the absolute trigger both
    // need.
    return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}
}  // namespace

TTeklifGorevi TeklifGoreviOlustur(int anahtar, const QDate& tarih, const QDate& miat,
                                  const QString& konu, const QString& musteri,
                                  const QString& telefon, const QString& eposta,
                                  const QTimeZone& bolge) {
    TTeklifGorevi g;
    g.teklif = anahtar;
    g.baslangic = tarih;
    g.bitis = miat;
    g.ozet = QStringLiteral("TEKLİF: ") + konu;
    const QString crlf = QStringLiteral("\r\n");
    // The lines are joined with CR LF here; metinDegeri later turns each break into a \n escape.
    g.aciklama = QStringLiteral("MÜŞTERİ: ") + musteri + crlf + QStringLiteral("TELEFON: ") +
                 telefon + crlf + QStringLiteral("EPOSTA: ") + eposta + crlf;
    // Without a valid due date the reminder stays an invalid QDateTime, and ICalendarMetni then
    // writes no alarm.
    if (miat.isValid()) g.hatirlatma = QDateTime(miat.addDays(-1), QTime(0, 0), bolge);
    return g;
}

QByteArray ICalendarMetni(const TTeklifGorevi& g, const QDateTime& simdi, const QString& host) {
    QByteArray o;
    satirEkle(o, QStringLiteral("BEGIN:VCALENDAR"));
    satirEkle(o, QStringLiteral("VERSION:2.0"));
    satirEkle(o, QStringLiteral("PRODID:-//Dorvanta//Teklif Gorevi//TR"));
    satirEkle(o, QStringLiteral("CALSCALE:GREGORIAN"));
    satirEkle(o, QStringLiteral("METHOD:PUBLISH"));
    satirEkle(o, QStringLiteral("BEGIN:VTODO"));
    // The UID depends only on the quote key and the host, so a task written again for the same
    // quote carries the same UID.
    satirEkle(o, QStringLiteral("UID:teklif-%1@%2").arg(g.teklif).arg(host));
    satirEkle(o, QStringLiteral("DTSTAMP:") + utcDegeri(simdi));
    // Dates, as the quote has them: a task that runs over whole days wherever the
    // calendar is. A due date before the start would make the task invalid, so
    // the start is left out then.
    const bool baslangicVar =
        g.baslangic.isValid() && (!g.bitis.isValid() || g.baslangic <= g.bitis);
    if (baslangicVar)
        satirEkle(o, QStringLiteral("DTSTART;VALUE=DATE:") + tarihDegeri(g.baslangic));
    if (g.bitis.isValid()) satirEkle(o, QStringLiteral("DUE;VALUE=DATE:") + tarihDegeri(g.bitis));
    satirEkle(o, QStringLiteral("SUMMARY:") + metinDegeri(g.ozet));
    satirEkle(o, QStringLiteral("DESCRIPTION:") + metinDegeri(g.aciklama));
    satirEkle(o, QStringLiteral("STATUS:NEEDS-ACTION"));
    if (g.hatirlatma.isValid()) {
        // An absolute trigger is written in UTC: midnight of the user's zone.
        satirEkle(o, QStringLiteral("BEGIN:VALARM"));
        satirEkle(o, QStringLiteral("ACTION:AUDIO"));
        satirEkle(o, QStringLiteral("TRIGGER;VALUE=DATE-TIME:") + utcDegeri(g.hatirlatma));
        satirEkle(o, QStringLiteral("END:VALARM"));
    }
    satirEkle(o, QStringLiteral("END:VTODO"));
    satirEkle(o, QStringLiteral("END:VCALENDAR"));
    return o;
}

TSonuc TGorevEkleyici::DosyayaYaz(const TTeklifGorevi& g, const QString& yol) {
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier file in
    // place.
    QSaveFile f(yol);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(ICalendarMetni(g, QDateTime::currentDateTimeUtc())) < 0 || !f.commit())
        return TSonuc::hata(QStringLiteral("Görev dosyası yazılamadı: ") + yol +
                            QStringLiteral(" (") + f.errorString() + QStringLiteral(")"));
    return TSonuc::basari();
}

TIcsGorevEkleyici::TIcsGorevEkleyici(QString klasor) : m_klasor(std::move(klasor)) {
    // With no folder given, the files go to a Gorevler folder under the application's local data
    // location.
    if (m_klasor.isEmpty())
        m_klasor = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                   QStringLiteral("/Gorevler");
    m_isleyici = [] {
        QProcess p;
        p.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("text/calendar")});
        // The query waits at most 5 seconds; a timeout, a crash or a nonzero exit all count as
        // having no handler.
        if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QString();
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    };
    m_acici = [](const QString& yol) {
        return QProcess::startDetached(QStringLiteral("xdg-open"), {yol});
    };
}

TDegerSonucu<TGorevDurumu> TIcsGorevEkleyici::GorevEkle(const TTeklifGorevi& g) {
    // When no handler is found, nothing is written and the answer is IsleyiciYok, not an error.
    if (m_isleyici().isEmpty()) return TGorevDurumu::IsleyiciYok;
    if (!QDir().mkpath(m_klasor))
        return TSonuc::hata(QStringLiteral("Görev dosyası için klasör oluşturulamadı: ") +
                            m_klasor);
    // The file name depends only on the key, so a later task for the same quote overwrites the
    // earlier file.
    const QString yol = m_klasor + QStringLiteral("/teklif-%1.ics").arg(g.teklif);
    if (const TSonuc s = DosyayaYaz(g, yol); !s) return s;
    // startDetached only reports whether xdg-open started, not whether the calendar program took
    // the task.
    if (!m_acici(yol))
        return TSonuc::hata(QStringLiteral("Takvim programı başlatılamadı; görev dosyası: ") + yol);
    return TGorevDurumu::Eklendi;
}
