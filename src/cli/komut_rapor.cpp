// The quote printout from the command line: PDF, HTML and spreadsheet files. The
// command line writes the file and records the export in the quote's history; it
// never changes the quote's status.
#include <QDir>
#include <QFileInfo>

#include "cli/cli.h"
#include "quotes/teklifdeposu.h"
#include "report/raporteklif.h"

namespace {

// Order matters: kAdlar below is indexed by int(bicim), so a new format must be added in the same
// place in both.
enum class Bicim { Pdf, Html, Xlsx };

// Shared by the three quote export commands; ad is only used in the usage text.
int disariAktar(Bicim bicim, const QString& ad, const QStringList& a, TCliOrtam& o) {
    bool ok = false;
    int anahtar = 0;
    QString dosya;
    bool gecerli = true;
    // The first argument not starting with '-' is the record number, and --out needs a following
    // value. For example "12 --out a.pdf" gives record 12, "abc --out a.pdf" fails toInt so ok
    // stays false, and "-5" is treated as an unknown option; each failure prints the usage.
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--out") && i + 1 < a.size())
            dosya = a[++i];
        else if (anahtar == 0 && !a[i].startsWith(QLatin1Char('-')))
            anahtar = a[i].toInt(&ok);
        else
            gecerli = false;
    }
    if (!gecerli || !ok || anahtar <= 0 || dosya.isEmpty()) {
        o.err << "Kullanım: dorvanta-cli quote " << ad
              << " KAYIT --out DOSYA (KAYIT: teklifin kayıt numarası)" << Qt::endl;
        return 2;
    }
    if (!o.baglan()) return 1;
    TraporTeklif rapor;
    // The quote is loaded before the switch, so a missing or unreadable record returns 1 before
    // any file is written.
    if (const TSonuc s = rapor.Yukle(anahtar); !s) {
        o.err << s.mesaj() << Qt::endl;
        return 1;
    }
    TSonuc s;
    switch (bicim) {
        case Bicim::Pdf:
            s = rapor.PdfAktar(dosya);
            break;
        case Bicim::Html:
            s = rapor.HtmlAktar(dosya);
            break;
        case Bicim::Xlsx:
            s = rapor.XlsxAktar(dosya);
            break;
    }
    if (!s) {
        // Newlines in the message are replaced with spaces so the error stays on one line.
        o.err << QString(s.mesaj()).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
        return 1;
    }
    static const char* const kAdlar[] = {"PDF", "HTML", "Excel"};
    const QString ayrinti = QLatin1String(kAdlar[int(bicim)]) + QStringLiteral(": ") +
                            QDir::toNativeSeparators(QFileInfo(dosya).absoluteFilePath());
    // The history entry gets the format name and the absolute native path. A failure here only
    // prints a warning and the command still returns 0, because the file has already been written.
    if (const TSonuc g = TTeklifDeposu().CiktiKaydet(anahtar, TGecmisOlayi::DisaAktarildi, ayrinti);
        !g)
        o.err << "Uyarı: teklifin geçmişine yazılamadı: " << g.mesaj() << Qt::endl;
    o.out << "Teklif " << rapor.veri().belge.teklif.numara() << " (" << rapor.sayfaSayisi()
          << " sayfa) yazıldı: " << QDir::toNativeSeparators(dosya) << Qt::endl;
    return 0;
}

const TCliKomut kPdf(QStringLiteral("quote pdf"),
                     QStringLiteral("quote pdf KAYIT --out DOSYA   teklifin çıktısını PDF "
                                    "dosyasına yazar (durumunu değiştirmez)"),
                     [](const QStringList& a, TCliOrtam& o) {
                         return disariAktar(Bicim::Pdf, QStringLiteral("pdf"), a, o);
                     });
const TCliKomut kHtml(QStringLiteral("quote html"),
                      QStringLiteral("quote html KAYIT --out DOSYA  teklifin çıktısını HTML "
                                     "dosyasına yazar"),
                      [](const QStringList& a, TCliOrtam& o) {
                          return disariAktar(Bicim::Html, QStringLiteral("html"), a, o);
                      });
const TCliKomut kXlsx(QStringLiteral("quote xlsx"),
                      QStringLiteral("quote xlsx KAYIT --out DOSYA  teklifin çıktısını Excel "
                                     "dosyasına (.xlsx) yazar"),
                      [](const QStringList& a, TCliOrtam& o) {
                          return disariAktar(Bicim::Xlsx, QStringLiteral("xlsx"), a, o);
                      });

}  // namespace
