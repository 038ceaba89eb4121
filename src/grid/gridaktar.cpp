/*
 * Writes the rows a TGridProxy shows to a file as .xlsx, HTML, tab-separated text or XML, with
 * GridVerisiniYaz choosing the writer. Every kind walks the rows with satirlariGez, which visits
 * each top-level row and then its second-level rows, and asks the progress callback whether to go
 * on. Excel goes through TExcelSayfasi into a TXlsxYazimi workbook in constant-memory mode, so
 * columns are prepared and the header written before any row. The text kinds write through a
 * QSaveFile, HTML and plain text via the buffering TYazici. In every kind an existing file is
 * replaced only after the whole export succeeded.
 */
#include "grid/gridaktar.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <QUuid>
#include <QXmlStreamWriter>
#include <filesystem>
#include <system_error>

#include "grid/gridfiltre.h"
#include "grid/gridmodel.h"

namespace {

// One text per cell: what the grid shows, on one line.
QString hucreMetni(const TGridProxy& m, const QModelIndex& i) {
    // Display text keeps the text export matching the grid; tabs and line breaks become spaces so
    // one row stays one tab-separated line.
    QString s = m.data(i, Qt::DisplayRole).toString();
    for (QChar& c : s)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return s;
}

// Characters XML 1.0 cannot carry are left out.
QString xmlTemiz(const QString& s) {
    QString t;
    t.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Control characters below 0x20 other than tab, LF and CR, and the noncharacters U+FFFE
        // and U+FFFF, are dropped; everything else is copied unchanged.
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        t.append(c);
    }
    return t;
}

// Walks the rows the grid shows, each followed by its second-level rows.
template <typename F>
bool satirlariGez(const TGridProxy& m, const TAktarimIlerleme& ilerleme, F&& f) {
    const int n = m.rowCount();
    for (int r = 0; r < n; ++r) {
        const QModelIndex ana = m.index(r, 0);
        f(ana, 0);
        const int c = m.rowCount(ana);
        for (int a = 0; a < c; ++a) f(m.index(a, 0, ana), 1);
        // Progress is reported after a top-level row and its second-level rows, on every 500th row
        // and the last: for 1200 rows the callback sees 1, 501, 1001 and 1200 of 1200. A false
        // answer stops the walk and makes this return false, and the caller discards what was
        // written.
        if (ilerleme && (r % 500 == 0 || r == n - 1) && !ilerleme(r + 1, n)) return false;
    }
    return true;
}

// Our display format → an Excel number format.
QByteArray excelBicimi(const QString& bicim, bool tarih, bool tarihSaat) {
    if (tarih || tarihSaat) {
        // With no display format a date gets day.month.year, and a date-time also hours, minutes
        // and seconds.
        if (bicim.isEmpty()) return tarihSaat ? "dd.mm.yyyy hh:mm:ss" : "dd.mm.yyyy";
        QString b = bicim;
        b.replace(QLatin1String("MM"), QLatin1String("mm"));  // Excel months are "mm" in dates
        // The rest of the display pattern is passed to Excel as it is.
        return b.toUtf8();
    }
    if (bicim.isEmpty()) return {};
    // The number part is the first run of 0, #, comma and point; text before and after it becomes
    // quoted literal text. For "#,##0.00 TL", bas is 0, son is 7, with two decimals and grouping,
    // so the result is #,##0.00" TL".
    const std::optional<TSayiDeseni> d = SayiDeseniOku(bicim);
    // A format without any digit characters gives no Excel format, so the cell keeps Excel's
    // default.
    if (!d) return {};
    const qsizetype bas = d->bas, son = d->son;
    const int ondalik = d->ondalik;
    const bool grup = d->grup;
    QString sayi = grup ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (ondalik > 0) sayi += QLatin1Char('.') + QString(ondalik, QLatin1Char('0'));
    auto tirnak = [](const QString& s) -> QString {
        if (s.isEmpty()) return QString();
        QString t = s;
        // Quotes inside literal text are doubled, as Excel's number-format syntax requires; an
        // empty prefix or suffix adds nothing.
        t.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + t + QLatin1Char('"');
    };
    return (tirnak(bicim.left(bas)) + sayi + tirnak(bicim.mid(son + 1))).toUtf8();
}

QString sayfaAdi(const QString& baslik) {
    QString s = baslik.isEmpty() ? QStringLiteral("Sayfa1") : baslik;
    for (QChar& c : s)
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char(' ');
    return s.left(31);
}

QString yazilamadi(const QString& dosya, const QString& neden) {
    return QCoreApplication::translate("GridDisariAktar", "The file \"%1\" cannot be written: %2")
        .arg(QDir::toNativeSeparators(dosya), neden);
}

// One workbook being filled: its sheet, the header format and the number formats made so far.
class TExcelSayfasi {
  public:
    // The sheet is added to the workbook at once; m_m and m_sutunlar are references, so the model
    // and the column list must outlive this object.
    TExcelSayfasi(lxw_workbook* wb, const TGridProxy& m, const QList<TAktarimSutunu>& sutunlar,
                  const QString& baslik)
        : m_wb(wb),
          m_m(m),
          m_sutunlar(sutunlar),
          m_ws(workbook_add_worksheet(wb, sayfaAdi(baslik).toUtf8().constData())) {}

    void sutunlariHazirla() {
        for (int c = 0; c < m_sutunlar.size(); ++c) {
            const TAktarimSutunu& s = m_sutunlar[c];
            // The Excel width is the screen width in pixels divided by 7, kept between 6 and 80: a
            // 140-pixel column becomes 20.
            worksheet_set_column(m_ws, lxw_col_t(c), lxw_col_t(c),
                                 qBound(6.0, s.genislik / 7.0, 80.0), nullptr);
            // Columns whose model has a value list are remembered here, so hucreYaz writes their
            // shown text instead of the stored value.
            m_listeSutunu << !m_m.degerListesi(s.sutun).isEmpty();
        }
    }

    // In constant-memory mode rows go out strictly in order, so the header comes first.
    void basligiYaz() {
        // One header format per sheet: bold, shaded and with a thin bottom border.
        lxw_format* baslikBicimi = workbook_add_format(m_wb);
        format_set_bold(baslikBicimi);
        format_set_bg_color(baslikBicimi, 0xE9ECF1);
        format_set_bottom(baslikBicimi, LXW_BORDER_THIN);
        for (int c = 0; c < m_sutunlar.size(); ++c)
            worksheet_write_string(m_ws, 0, lxw_col_t(c), m_sutunlar[c].baslik.toUtf8().constData(),
                                   baslikBicimi);
        // Freezing the first row keeps the header in view while scrolling.
        worksheet_freeze_panes(m_ws, 1, 0);
    }

    void satirYaz(const QModelIndex& i, int seviye) {
        for (int c = 0; c < m_sutunlar.size(); ++c) hucreYaz(i, seviye, c);
        // Second-level rows get their row options while m_satir still points at them, before the
        // increment.
        if (seviye > 0) worksheet_set_row_opt(m_ws, m_satir, LXW_DEF_ROW_HEIGHT, nullptr, nullptr);
        ++m_satir;
    }

  private:
    // Numbers and dates keep their type in Excel; value lists and flags go as their text.
    void hucreYaz(const QModelIndex& i, int seviye, int c) {
        // The column list holds proxy columns, so the cell index is built under the row's own
        // parent; the raw value comes from the source model's edit role, so numbers and dates keep
        // their type.
        const QModelIndex h = m_m.index(i.row(), m_sutunlar[c].sutun, i.parent());
        const QVariant ham = m_m.mapToSource(h).data(Qt::EditRole);
        const lxw_col_t col = lxw_col_t(c);
        // Blank values (null, invalid or empty text) leave the cell empty.
        if (DegerBosMu(ham)) return;
        const int t = ham.metaType().id();
        const QString bicim = m_m.bicim(m_sutunlar[c].sutun);
        // Booleans and value-list columns go as the grid's display text.
        if (m_listeSutunu[c] || t == QMetaType::Bool) {
            worksheet_write_string(m_ws, m_satir, col, m_m.data(h).toString().toUtf8().constData(),
                                   nullptr);
        } else if (DegerSayisalMi(ham)) {
            // Numbers carry the column's display format turned into an Excel number format.
            worksheet_write_number(m_ws, m_satir, col, ham.toDouble(),
                                   bicimAl(excelBicimi(bicim, false, false)));
        } else if (t == QMetaType::QDate || t == QMetaType::QDateTime) {
            tarihYaz(col, ham, bicim);
        } else {
            QString s = m_m.data(h).toString();
            // The first column of a second-level row is indented by four spaces to show its level.
            if (seviye > 0 && c == 0) s = QStringLiteral("    ") + s;
            // An Excel cell holds at most 32767 characters, so longer text is cut.
            worksheet_write_string(m_ws, m_satir, col, s.left(32767).toUtf8().constData(), nullptr);
        }
    }

    void tarihYaz(lxw_col_t col, const QVariant& ham, const QString& bicim) {
        const int t = ham.metaType().id();
        // A plain date becomes midnight of that day; milliseconds go into the fractional seconds.
        const QDateTime dt = t == QMetaType::QDate ? ham.toDate().startOfDay() : ham.toDateTime();
        lxw_datetime x{dt.date().year(),   dt.date().month(),
                       dt.date().day(),    dt.time().hour(),
                       dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
        // Only a date-time whose time is not midnight gets a format with the time; a date-time at
        // 00:00 is formatted like a date.
        const bool saatli = t == QMetaType::QDateTime && dt.time() != QTime(0, 0);
        worksheet_write_datetime(m_ws, m_satir, col, &x,
                                 bicimAl(excelBicimi(bicim, !saatli, saatli)));
    }

    // Column formats are made once per column and kind of value.
    lxw_format* bicimAl(const QByteArray& b) {
        // An empty format string leaves the cell in Excel's default format.
        if (b.isEmpty()) return nullptr;
        const QString k = QString::fromUtf8(b);
        // Formats are cached by their text, so each distinct number or date format is added to the
        // workbook once.
        auto it = m_bicimler.constFind(k);
        if (it != m_bicimler.constEnd()) return *it;
        lxw_format* f = workbook_add_format(m_wb);
        format_set_num_format(f, b.constData());
        m_bicimler.insert(k, f);
        return f;
    }

    lxw_workbook* m_wb;
    const TGridProxy& m_m;
    const QList<TAktarimSutunu>& m_sutunlar;
    lxw_worksheet* m_ws;
    QHash<QString, lxw_format*> m_bicimler;
    QList<bool> m_listeSutunu;
    // Row 0 holds the header, so data starts at row 1.
    lxw_row_t m_satir = 1;
};

bool excelYaz(const TGridProxy& m, const QList<TAktarimSutunu>& sutunlar, const QString& dosya,
              QString* hata, const TAktarimIlerleme& ilerleme, const QString& baslik) {
    TXlsxYazimi yazim(dosya);
    lxw_workbook* wb = yazim.kitap();
    // A null workbook means libxlsxwriter could not create the temporary file.
    if (!wb) {
        if (hata)
            *hata =
                QCoreApplication::translate("GridDisariAktar", "The file \"%1\" cannot be created.")
                    .arg(QDir::toNativeSeparators(dosya));
        return false;
    }
    TExcelSayfasi sayfa(wb, m, sutunlar, baslik);
    sayfa.sutunlariHazirla();
    sayfa.basligiYaz();
    const bool tamam = satirlariGez(
        m, ilerleme, [&](const QModelIndex& i, int seviye) { sayfa.satirYaz(i, seviye); });
    // The workbook is closed before the result is checked, so a cancelled export also releases it;
    // the TXlsxYazimi destructor then removes the temporary file because YerineKoy is never
    // reached.
    const QString kapanmadi = yazim.Kapat();
    // A cancel is reported even when closing failed as well.
    if (!tamam) {
        if (hata)
            *hata = QCoreApplication::translate("GridDisariAktar", "The export was cancelled.");
        return false;
    }
    if (!kapanmadi.isEmpty()) {
        if (hata) *hata = yazilamadi(dosya, kapanmadi);
        return false;
    }
    // Only a complete, closed workbook is moved over the target.
    return yazim.YerineKoy(hata);
}

// Text kinds go through one buffered UTF-8 writer.
class TYazici {
  public:
    // The QSaveFile is borrowed and must stay open until the last bosalt().
    explicit TYazici(QSaveFile& f) : m_f(f) {}
    void yaz(const QString& s) {
        m_tampon += s;
        // Text gathers in memory and goes to the file as UTF-8 once it exceeds 65536 characters,
        // so large exports make few writes.
        if (m_tampon.size() > 1 << 16) bosalt();
    }
    bool bosalt() {
        if (m_tampon.isEmpty()) return m_ok;
        // A failed write is remembered: later writes still happen, but bosalt keeps answering
        // false.
        if (m_f.write(m_tampon.toUtf8()) < 0) m_ok = false;
        m_tampon.clear();
        return m_ok;
    }
    bool ok() const { return m_ok; }

  private:
    QSaveFile& m_f;
    QString m_tampon;
    bool m_ok = true;
};

bool xmlYaz(QSaveFile& f, const TGridProxy& m, const QList<TAktarimSutunu>& sutunlar,
            const TAktarimIlerleme& ilerleme, const QString& baslik) {
    // The XML writer writes straight to the file; hasError at the end reports a failed write.
    QXmlStreamWriter x(&f);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    // Output shape: a Liste element, one Kayit per top-level row with one Alan per column, and
    // that row's second-level rows as Kayit elements in an AltKayitlar element inside the
    // top-level Kayit.
    x.writeStartElement(QStringLiteral("Liste"));
    if (!baslik.isEmpty()) x.writeAttribute(QStringLiteral("ad"), xmlTemiz(baslik));
    // The two flags track which elements are still open, since a top-level Kayit can only be
    // closed when the next top-level row or the end shows that its second-level rows are over.
    bool anaAcik = false, altAcik = false;
    const bool tamam = satirlariGez(m, ilerleme, [&](const QModelIndex& i, int seviye) {
        if (seviye == 0) {
            if (altAcik) x.writeEndElement();  // AltKayitlar
            if (anaAcik) x.writeEndElement();  // the previous master's Kayit
            altAcik = false;
            anaAcik = true;
        } else if (!altAcik) {
            x.writeStartElement(QStringLiteral("AltKayitlar"));
            altAcik = true;
        }
        x.writeStartElement(QStringLiteral("Kayit"));
        for (const TAktarimSutunu& s : sutunlar) {
            x.writeStartElement(QStringLiteral("Alan"));
            x.writeAttribute(QStringLiteral("ad"), xmlTemiz(m.sutunAdi(s.sutun)));
            x.writeAttribute(QStringLiteral("baslik"), xmlTemiz(s.baslik));
            // Each field carries the column's model name and header text as attributes and the
            // display text as content.
            x.writeCharacters(xmlTemiz(m.data(m.index(i.row(), s.sutun, i.parent())).toString()));
            x.writeEndElement();
        }
        // Second-level records contain nothing nested and close at once; top-level ones stay open.
        if (seviye == 1) x.writeEndElement();
    });
    // After the walk, a cancelled one included, the open elements are closed so the document is
    // well formed.
    if (altAcik) x.writeEndElement();
    if (anaAcik) x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return tamam && !x.hasError();
}

void htmlBasligi(TYazici& y, const QList<TAktarimSutunu>& sutunlar, const QString& baslik) {
    // The title and every header and cell text are HTML-escaped; the inline style colours rows of
    // class "alt" (second-level rows) and right-aligns cells of class "sayi".
    y.yaz(QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
          baslik.toHtmlEscaped() +
          QStringLiteral("</title>\n<style>\ntable{border-collapse:collapse;font-family:sans-serif;"
                         "font-size:9pt}\nth,td{border:1px solid #a5acb6;padding:2px 4px}\n"
                         "th{background:#e9ecf1;text-align:left}\n.sayi{text-align:right}\n"
                         "tr.alt td{background:#fbe9ac;color:#808080}\n</style>\n</head>\n<body>\n"
                         "<table>\n<thead><tr>"));
    for (const TAktarimSutunu& s : sutunlar)
        y.yaz(QStringLiteral("<th>") + s.baslik.toHtmlEscaped() + QStringLiteral("</th>"));
    y.yaz(QStringLiteral("</tr></thead>\n<tbody>\n"));
}

void htmlSatiri(TYazici& y, const TGridProxy& m, const QList<TAktarimSutunu>& sutunlar,
                const QModelIndex& i, int seviye) {
    y.yaz(seviye ? QStringLiteral("<tr class=\"alt\">") : QStringLiteral("<tr>"));
    for (const TAktarimSutunu& s : sutunlar) {
        const QModelIndex h = m.index(i.row(), s.sutun, i.parent());
        // A right alignment from the model's TextAlignmentRole marks the cell as a number, so the
        // HTML cell is right-aligned too.
        const int hiza = m.data(h, Qt::TextAlignmentRole).toInt();
        y.yaz((hiza & Qt::AlignRight) ? QStringLiteral("<td class=\"sayi\">")
                                      : QStringLiteral("<td>"));
        y.yaz(
            m.data(h).toString().toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")));
        y.yaz(QStringLiteral("</td>"));
    }
    y.yaz(QStringLiteral("</tr>\n"));
}

void sekmeliBaslik(TYazici& y, const QList<TAktarimSutunu>& sutunlar) {
    QStringList b;
    for (const TAktarimSutunu& s : sutunlar) b << s.baslik;
    // Lines end in CR LF; the first line holds the column titles.
    y.yaz(b.join(QLatin1Char('\t')) + QStringLiteral("\r\n"));
}

void sekmeliSatir(TYazici& y, const TGridProxy& m, const QList<TAktarimSutunu>& sutunlar,
                  const QModelIndex& i) {
    QStringList l;
    for (const TAktarimSutunu& s : sutunlar)
        l << hucreMetni(m, m.index(i.row(), s.sutun, i.parent()));
    // Second-level rows are written like top-level ones, with no mark of their level.
    y.yaz(l.join(QLatin1Char('\t')) + QStringLiteral("\r\n"));
}

// HTML or tab-separated text: a header, one line per row, a footer.
bool tabloYaz(QSaveFile& f, bool html, const TGridProxy& m, const QList<TAktarimSutunu>& sutunlar,
              const TAktarimIlerleme& ilerleme, const QString& baslik) {
    TYazici y(f);
    if (html)
        htmlBasligi(y, sutunlar, baslik);
    else
        sekmeliBaslik(y, sutunlar);
    const bool tamam = satirlariGez(m, ilerleme, [&](const QModelIndex& i, int seviye) {
        if (html)
            htmlSatiri(y, m, sutunlar, i, seviye);
        else
            sekmeliSatir(y, m, sutunlar, i);
    });
    if (html) y.yaz(QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n"));
    // bosalt runs before tamam is checked, so the buffer is flushed even after a cancel; the
    // result is false when a write failed or the walk was cancelled.
    return y.bosalt() && tamam;
}

// Why an unfinished text export stopped: the file's own error if it has one.
QString yarimKaldi(const QSaveFile& f, const QString& dosya, bool iptalEdilebilir) {
    // A write error on the file takes precedence over a cancel.
    if (f.error() != QFileDevice::NoError) return yazilamadi(dosya, f.errorString());
    // Without a progress callback nothing can cancel, so an unfinished export with no file error
    // is reported as a write failure.
    return iptalEdilebilir
               ? QCoreApplication::translate("GridDisariAktar", "The export was cancelled.")
               : QCoreApplication::translate("GridDisariAktar",
                                             "The file \"%1\" cannot be written.")
                     .arg(dosya);
}

bool metinYaz(TAktarimTuru tur, const TGridProxy& m, const QList<TAktarimSutunu>& sutunlar,
              const QString& dosya, QString* hata, const TAktarimIlerleme& ilerleme,
              const QString& baslik) {
    QSaveFile f(dosya);
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    if (!f.open(QIODevice::WriteOnly)) {
        if (hata) *hata = yazilamadi(dosya, f.errorString());
        return false;
    }
    const bool tamam = tur == TAktarimTuru::Xml
                           ? xmlYaz(f, m, sutunlar, ilerleme, baslik)
                           : tabloYaz(f, tur == TAktarimTuru::Html, m, sutunlar, ilerleme, baslik);
    if (!tamam) {
        // Discards the temporary output, so an existing target file stays as it was.
        f.cancelWriting();
        // bool(ilerleme) tells yarimKaldi whether a cancel was possible at all.
        if (hata) *hata = yarimKaldi(f, dosya, bool(ilerleme));
        return false;
    }
    if (!f.commit()) {
        if (hata) *hata = yazilamadi(dosya, f.errorString());
        return false;
    }
    return true;
}
}  // namespace

bool AktarimTuruOku(const QString& ad, TAktarimTuru* tur) {
    // Surrounding spaces and letter case are ignored, so " html " gives Html; tur may be null to
    // only check the name.
    const QString a = ad.trimmed().toUpper();
    TAktarimTuru t;
    if (a == QLatin1String("EXCEL"))
        t = TAktarimTuru::Excel;
    else if (a == QLatin1String("HTML"))
        t = TAktarimTuru::Html;
    else if (a == QLatin1String("TEXT"))
        t = TAktarimTuru::Metin;
    else if (a == QLatin1String("XML"))
        t = TAktarimTuru::Xml;
    else
        return false;
    if (tur) *tur = t;
    return true;
}

QString AktarimUzantisi(TAktarimTuru tur) {
    switch (tur) {
        case TAktarimTuru::Excel:
            return QStringLiteral("xlsx");
        case TAktarimTuru::Html:
            return QStringLiteral("html");
        case TAktarimTuru::Metin:
            return QStringLiteral("txt");
        case TAktarimTuru::Xml:
            return QStringLiteral("xml");
    }
    // Reached only for a value outside the enumeration, giving an empty extension.
    return {};
}

QString AktarimDosyaAdi(TAktarimTuru tur, const QString& secilen) {
    if (secilen.isEmpty()) return {};
    const QFileInfo fi(secilen);
    QString ad = fi.fileName();
    const qsizetype nokta = ad.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "a.b.txt" keeps "a.b". A name starting with its only dot, such
    // as ".liste", keeps it because the dot must be past position 0.
    if (nokta > 0) ad.truncate(nokta);
    // A bare file name has "." as its path; the directory is put back only when it was written, so
    // "liste.htm" gives "liste.html" and "./liste.htm" gives "./liste.html".
    const QString yol = fi.path() == QLatin1String(".") && !secilen.startsWith(QLatin1String("./"))
                            ? QString()
                            : fi.path() + QLatin1Char('/');
    return yol + ad + QLatin1Char('.') + AktarimUzantisi(tur);
}

bool GridVerisiniYaz(TAktarimTuru tur, const TGridProxy& model,
                     const QList<TAktarimSutunu>& sutunlar, const QString& dosya, QString* hata,
                     const TAktarimIlerleme& ilerleme, const QString& baslik) {
    if (dosya.isEmpty()) {
        if (hata) *hata = QCoreApplication::translate("GridDisariAktar", "No file name was given.");
        return false;
    }
    // Excel has its own writer; the other three kinds share metinYaz.
    if (tur == TAktarimTuru::Excel) return excelYaz(model, sutunlar, dosya, hata, ilerleme, baslik);
    return metinYaz(tur, model, sutunlar, dosya, hata, ilerleme, baslik);
}

TXlsxYazimi::TXlsxYazimi(const QString& hedef) : m_hedef(hedef) {
    const QFileInfo fi(hedef);
    // The temporary file is a hidden name in the target's own directory with eight characters from
    // a fresh UUID, so the final rename stays in one directory and two exports to the same target
    // use different files.
    m_gecici = fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QLatin1Char('.') +
               QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".tmp");
    m_geciciAd = QFile::encodeName(m_gecici);
    // libxlsxwriter's constant-memory mode keeps row data in temporary files in this directory;
    // the byte arrays are members so the pointers handed to the library point at buffers this
    // object owns.
    m_tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options secenek{};
    // Constant-memory mode writes each row out as it is finished, keeping memory flat for large
    // grids but requiring rows in order.
    secenek.constant_memory = LXW_TRUE;
    secenek.tmpdir = m_tmpdir.data();
    m_kitap = workbook_new_opt(m_geciciAd.constData(), &secenek);
}

TXlsxYazimi::~TXlsxYazimi() {
    // A workbook not closed through Kapat is closed here, before its temporary file is removed.
    if (m_kitap) workbook_close(m_kitap);
    // The temporary file is kept only when it has become the target.
    if (!m_yerinde) QFile::remove(m_gecici);
}

QString TXlsxYazimi::Kapat() {
    // Without a workbook there is nothing to close; the non-empty text marks it as a failure.
    if (!m_kitap) return QStringLiteral("workbook");
    const lxw_error e = workbook_close(m_kitap);
    // Cleared so the destructor does not close the workbook a second time.
    m_kitap = nullptr;
    return e == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(e));
}

bool TXlsxYazimi::YerineKoy(QString* hata) {
    m_yerinde = DosyayiYerineKoy(m_gecici, m_hedef, hata);
    return m_yerinde;
}

bool DosyayiYerineKoy(const QString& yeni, const QString& hedef, QString* hata) {
    // The old file's permissions are copied before the move, since the new file otherwise keeps
    // the ones it was created with.
    if (QFileInfo::exists(hedef) && QFileInfo(yeni).isFile())
        QFile::setPermissions(yeni, QFile::permissions(hedef));
    // rename(2) replaces the target in one step (MoveFileEx with REPLACE_EXISTING on
    // Windows); removing the old file first would lose it when the move then fails.
    std::error_code e;
    std::filesystem::rename(std::filesystem::path(yeni.toStdU16String()),
                            std::filesystem::path(hedef.toStdU16String()), e);
    if (!e) return true;
    // The message names the target and adds the system's reason in parentheses.
    if (hata)
        *hata = QCoreApplication::translate(
                    "GridDisariAktar",
                    "The file \"%1\" cannot be overwritten; it may be open in another program.")
                    .arg(QDir::toNativeSeparators(hedef)) +
                QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(e.message()));
    return false;
}
