#pragma once
// Backups of the company database through Firebird's own tool (gbak): a
// consistent copy of a live database, compressed with gzip (zlib), checked by
// restoring it before it is called a backup, and restored only into a database
// that nobody uses.
//
// A backup FILE comes with its companion line FILE.ozet: the schema version, the
// counts of quotes, lines, customers and products, the money sums of quotes and
// lines (in hundredths), the file's size and SHA-256. A restore or a verify
// compares the restored database with that line.
//
// The database administrator's password reaches gbak through its environment
// (ISC_USER, ISC_PASSWORD), never through its command line.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/ayaranahtari.h"
#include "core/sonuc.h"
#include "core/veritabani.h"

// The scheduled backup's settings in the shared settings file.
namespace YedekAnahtarlari {
inline const TAyarAnahtari<QString> Klasor(QStringLiteral("YEDEK"), QStringLiteral("Klasor"),
                                           QStringLiteral("/var/backups/dorvanta"));
// Generations kept, the newest included.
inline const TAyarAnahtari<int> Adet(QStringLiteral("YEDEK"), QStringLiteral("Adet"), 7);
}  // namespace YedekAnahtarlari

// The figures of a database that a backup must give back.
struct TVeritabaniOzeti {
    int sema = 0;
    qint64 teklif = 0, satir = 0, musteri = 0, urun = 0;
    // TEKLIF_GENEL_TOPLAM of the quotes and TEKLIF_TOPLAM_TUTAR of the lines, each
    // rounded to hundredths before adding, so that the order of rows cannot matter.
    qint64 teklifToplami = 0, satirToplami = 0;
    bool operator==(const TVeritabaniOzeti&) const = default;
};

// The companion line of a backup file.
struct TYedekBilgisi {
    TVeritabaniOzeti ozet;
    QDateTime zaman;  // when the backup was taken (UTC)
    qint64 boyut = 0;
    QByteArray sha256;  // hexadecimal
    qint64 sureMs = 0;  // how long the backup took (not stored)

    QString Satir() const;
    static TDegerSonucu<TYedekBilgisi> Coz(const QString& satir);
};

// FILE.ozet
QString EslikciYolu(const QString& yedekDosyasi);
// The companion line of a backup file, or why it cannot be read.
TDegerSonucu<TYedekBilgisi> EslikciOku(const QString& yedekDosyasi);

// The figures of an open database.
TDegerSonucu<TVeritabaniOzeti> VeritabaniOzeti(const QSqlDatabase& db);
// The figures as the command line prints them: "teklif: 12, satır: 80, ...".
QString OzetMetni(const TVeritabaniOzeti& o);

// Backs up the database `kaynak` into `dosya` (which must not exist): gbak into
// dosya.yaziliyor, compressed; restored into a scratch database whose counts must
// equal those gbak wrote; then the companion line, and the file renamed to its
// name. The verified backup is recorded in its folder (SonDogrulananYedek).
// Nothing is left under the file's name when any step fails.
TDegerSonucu<TYedekBilgisi> VeritabaniniYedekle(const TBaglantiBilgisi& kaynak,
                                                const QString& dosya);

// Restores `dosya` into a scratch database, checks it against the companion line
// and removes it; records the verified backup in the file's folder.
TDegerSonucu<TYedekBilgisi> YedegiDogrula(const QString& dosya);

// Restores `dosya` into the database `hedef` and checks it against the companion
// line. An existing target is refused unless uzerineYaz is set and nobody is
// connected to it. The file is checked before anything is replaced: a local target
// is restored beside it and renamed over it, a server's is restored after a scratch
// restore passed.
TDegerSonucu<TYedekBilgisi> YedegiGeriYukle(const QString& dosya, const TBaglantiBilgisi& hedef,
                                            bool uzerineYaz);

// The scheduled backup: a new generation dorvanta-YYYYAAGG-SSDDss.fbk.gz in
// `klasor`; once it is verified, the generations beyond `adet` (oldest first) go.
struct TZamanliYedekSonucu {
    QString dosya;
    TYedekBilgisi bilgi;
    QStringList silinenler;
};
TDegerSonucu<TZamanliYedekSonucu> ZamanliYedekAl(const TBaglantiBilgisi& kaynak,
                                                 const QString& klasor, int adet,
                                                 const QDateTime& simdi);
// The generations in a folder, newest first.
QStringList YedekKusaklari(const QString& klasor);

// Records in the backup file's folder that a backup taken at `zaman` is known to
// restore; a later record is never moved back by verifying an older file. The
// record is readable by everyone (the about window of any user shows its date).
TSonuc DogrulanmisYedekKaydet(const QString& dosya, const QDateTime& zaman);
// The time of the newest verified backup recorded in a backup folder, if any.
std::optional<QDateTime> SonDogrulananYedek(const QString& klasor);
// Whether a verified backup of that time counts as old at `simdi` (over three days).
bool YedekEskiMi(const QDateTime& dogrulanan, const QDateTime& simdi);

// What the about window shows administrators: the last verified backup in the
// folder the settings name ([YEDEK] Klasor), and whether it is missing or old.
struct TYedekDurumu {
    QString metin;  // "Son doğrulanmış yedek: 15.12.2026 02:31" (local time)
    bool eski = true;
};
TYedekDurumu YedekDurumu(const TAyarDosyasi& ayar, const QDateTime& simdi);
