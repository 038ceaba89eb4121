// Backup, restore and verify of the company database.
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "backup/yedek.h"
#include "cli/cli.h"

namespace {

// Under systemd the journal reads a "<3>" at the start of a line as an error.
QString gunlukOnEki(int duzey) {
    // Outside the systemd journal (JOURNAL_STREAM unset) the prefix is empty, so the message is
    // plain text.
    if (qEnvironmentVariableIsEmpty("JOURNAL_STREAM")) return {};
    return QStringLiteral("<%1>").arg(duzey);
}

// SI units with one decimal in Turkish form, so 1500000 bytes read as "1,5 MB".
QString boyutMetni(qint64 bayt) {
    return QLocale(QLocale::Turkish).formattedDataSize(bayt, 1, QLocale::DataSizeSIFormat);
}

QString sureMetni(qint64 ms) {
    // Milliseconds become seconds with one decimal and a decimal comma: 2340 gives "2,3 s".
    return QLocale(QLocale::Turkish).toString(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// Three lines: the title with the file, the size both readable and in exact bytes with the time
// taken, then the summary text.
void bilgiYaz(QTextStream& out, const QString& baslik, const QString& dosya,
              const TYedekBilgisi& b) {
    out << baslik << ": " << dosya << Qt::endl;
    out << "  boyut: " << boyutMetni(b.boyut) << " (" << b.boyut
        << " bayt), süre: " << sureMetni(b.sureMs) << Qt::endl;
    out << "  " << OzetMetni(b.ozet) << Qt::endl;
}

// A database path of the embedded engine is taken from the current folder.
TBaglantiBilgisi hedefBaglantisi(const TCliOrtam& o, const QString& yol) {
    // A copy of the configured connection; only the database field is changed.
    TBaglantiBilgisi b = o.baglanti;
    // For a server connection the path is passed on exactly as the user gave it.
    b.veritabani = b.yerel ? QFileInfo(yol).absoluteFilePath() : yol;
    return b;
}

int zamanliYedek(TCliOrtam& o) {
    TAyarDosyasi& ayar = dm1->ayarlar().ortak();
    // The folder is trimmed, so a value made only of spaces counts as empty.
    const QString klasor = YedekAnahtarlari::Klasor.oku(ayar).trimmed();
    const int adet = YedekAnahtarlari::Adet.oku(ayar);
    // The current UTC time is passed in; the result holds the new file, its details and the old
    // backups that were deleted.
    const TDegerSonucu<TZamanliYedekSonucu> z =
        ZamanliYedekAl(o.baglanti, klasor, adet, QDateTime::currentDateTimeUtc());
    if (!z) {
        // Under the journal this message is tagged as an error; the command exits with 1.
        o.err << gunlukOnEki(3) << "Dorvanta veritabanının günlük yedeği alınamadı: " << z.mesaj()
              << Qt::endl;
        return 1;
    }
    bilgiYaz(o.out, QStringLiteral("Yedek alındı ve doğrulandı"), z->dosya, z->bilgi);
    // Each old backup removed to keep the configured count is listed.
    for (const QString& d : z->silinenler) o.out << "  eski yedek silindi: " << d << Qt::endl;
    return 0;
}

const TCliKomut kYedekle(
    QStringLiteral("db backup"),
    QStringLiteral("db backup --out DOSYA | --scheduled   sıkıştırılmış, doğrulanmış yedek"),
    [](const QStringList& a, TCliOrtam& o) {
        // "--scheduled" counts only when it stands alone; with any extra argument the command
        // falls to the usage message below.
        if (a.size() == 1 && a[0] == QLatin1String("--scheduled")) return zamanliYedek(o);
        if (a.size() != 2 || a[0] != QLatin1String("--out")) {
            o.err << "Kullanım: dorvanta-cli db backup --out DOSYA\n"
                     "          dorvanta-cli db backup --scheduled   ([YEDEK] Klasor ve Adet)"
                  << Qt::endl;
            // Across these commands, 2 means wrong usage, 1 means the operation failed and 0 means
            // success.
            return 2;
        }
        const TDegerSonucu<TYedekBilgisi> b = VeritabaniniYedekle(o.baglanti, a[1]);
        if (!b) {
            o.err << b.mesaj() << Qt::endl;
            return 1;
        }
        bilgiYaz(o.out, QStringLiteral("Yedek alındı ve doğrulandı"), a[1], b.deger());
        return 0;
    });

const TCliKomut kGeriYukle(
    QStringLiteral("db restore"),
    QStringLiteral("db restore DOSYA --to YOL [--replace]   yedeği yeni bir veritabanına yükler"),
    [](const QStringList& a, TCliOrtam& o) {
        QString dosya, hedef;
        bool degistir = false, anlasildi = true;
        // "--to" takes the next word, "--replace" is a switch, and the first word not starting
        // with "--" is the file. Anything else stops the loop as not understood: a second file, an
        // unknown option, or "--to" as the last word. For example, "y --to z --replace" gives file
        // y, target z and replacement on.
        for (int i = 0; i < a.size() && anlasildi; ++i) {
            if (a[i] == QLatin1String("--to") && i + 1 < a.size())
                hedef = a[++i];
            else if (a[i] == QLatin1String("--replace"))
                degistir = true;
            else if (dosya.isEmpty() && !a[i].startsWith(QLatin1String("--")))
                dosya = a[i];
            else
                anlasildi = false;
        }
        // A file and a target are both required.
        if (!anlasildi || dosya.isEmpty() || hedef.isEmpty()) {
            o.err << "Kullanım: dorvanta-cli db restore DOSYA --to YOL [--replace]" << Qt::endl;
            return 2;
        }
        const TDegerSonucu<TYedekBilgisi> b =
            YedegiGeriYukle(dosya, hedefBaglantisi(o, hedef), degistir);
        if (!b) {
            o.err << b.mesaj() << Qt::endl;
            return 1;
        }
        bilgiYaz(o.out, QStringLiteral("Yedek geri yüklendi ve denetlendi"), hedef, b.deger());
        return 0;
    });

const TCliKomut kDogrula(
    QStringLiteral("db verify"),
    QStringLiteral("db verify DOSYA     yedeği geçici bir veritabanına yükleyip denetler"),
    [](const QStringList& a, TCliOrtam& o) {
        // Exactly one argument, the backup file, is accepted.
        if (a.size() != 1) {
            o.err << "Kullanım: dorvanta-cli db verify DOSYA" << Qt::endl;
            return 2;
        }
        // Only the file is passed in; the configured connection is not used.
        const TDegerSonucu<TYedekBilgisi> b = YedegiDogrula(a[0]);
        if (!b) {
            o.err << b.mesaj() << Qt::endl;
            return 1;
        }
        bilgiYaz(o.out, QStringLiteral("Yedek doğrulandı"), a[0], b.deger());
        return 0;
    });

}  // namespace
