/*
 * Backs up a Firebird database through gbak, streaming gbak's output into gzip compression under a
 * temporary name while hashing the compressed bytes. It then restores that file into a scratch
 * database, reads its figures (schema version, four row counts and two money totals in kuruş) and
 * checks the counts against the row counts in gbak's own log. Only then is the companion ".ozet"
 * line written, the file renamed to its final name and the backup time recorded in the folder's
 * status file. Verifying and restoring start from the companion line, check the file's size and
 * SHA-256, restore and compare figures. Timed backups name files by UTC time and delete old
 * generations only after a new one succeeds.
 */
#include "backup/yedek.h"

#include <unistd.h>
#include <zlib.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <utility>

namespace {

// Size of the deflate output buffer, of each read from a backup file during restore, and of the
// inflate output buffer.
constexpr qint64 kParca = 256 * 1024;
// Decompressed bytes gbak may have waiting on its input before we read on.
constexpr qint64 kBekleyenSiniri = 4 * 1024 * 1024;
// Fast compression: a backup file is mostly row data that compresses well even so,
// and the nightly run should not spend its time in the compressor.
constexpr int kSikistirmaDuzeyi = 1;
// Start of every companion line, format number included; Coz rejects any line that does not begin
// with it followed by a space.
const QLatin1String kSatirBasi("dorvanta-yedek 1");
// Status file kept in the backup folder: one line of an ISO UTC time, a space and the backup's
// file name, written by DogrulanmisYedekKaydet and read by SonDogrulananYedek.
const QLatin1String kDurumDosyasi("dorvanta-yedek.durum");

QString gbakProgrami() {
    // Empty when no gbak is found on the search path; each caller checks for that and answers
    // gbakYok.
    return QStandardPaths::findExecutable(QStringLiteral("gbak"));
}

TSonuc gbakYok() {
    return TSonuc::hata(QStringLiteral(
        "gbak bulunamadı: Firebird'ün araçlarını kurun (Debian'da firebird3.0-utils)."));
}

// The database as gbak names it: a local path for the embedded engine, else host/port:path.
QString gbakHedefi(const TBaglantiBilgisi& b) {
    // For a server the result is host, colon, path: sunucu "db1/3051" with veritabani "/srv/a.fdb"
    // gives "db1/3051:/srv/a.fdb", and an empty sunucu gives "localhost:/srv/a.fdb".
    if (b.yerel) return b.veritabani;
    QString host = b.sunucu.trimmed();
    if (host.isEmpty()) host = QStringLiteral("localhost");
    return host + QLatin1Char(':') + b.veritabani;
}

// gbak takes its credentials from ISC_USER and ISC_PASSWORD here, not from its arguments; the user
// defaults to SYSDBA, and an empty password removes any ISC_PASSWORD inherited from the
// environment so it is not used instead.
QProcessEnvironment gbakOrtami(const TBaglantiBilgisi& b) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("ISC_USER"),
             b.kullanici.isEmpty() ? QStringLiteral("SYSDBA") : b.kullanici);
    if (b.parola.isEmpty())
        e.remove(QStringLiteral("ISC_PASSWORD"));
    else
        e.insert(QStringLiteral("ISC_PASSWORD"), b.parola);
    return e;
}

// gbak's own error lines from its message log, for the Turkish message.
QString gbakHatasi(const QString& gunlukYolu, int kod) {
    // A line "gbak: ERROR: I/O error" becomes "I/O error" after both prefixes are stripped. When
    // no line carries ERROR:, the last three non-empty lines stand in; when the log is missing or
    // empty, only the exit code is reported.
    QFile f(gunlukYolu);
    QStringList hatalar, son;
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList satirlar =
            QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString s : satirlar) {
            s = s.trimmed();
            if (s.startsWith(QLatin1String("gbak:"))) s = s.mid(5).trimmed();
            if (s.startsWith(QLatin1String("ERROR:"))) hatalar << s.mid(6).trimmed();
            if (!s.isEmpty()) son << s;
        }
    }
    if (hatalar.isEmpty()) hatalar = son.mid(qMax<qsizetype>(0, son.size() - 3));
    if (hatalar.isEmpty()) return QStringLiteral("gbak %1 koduyla bitti.").arg(kod);
    return hatalar.join(QLatin1Char(' '));
}

// The rows gbak wrote per table, from its verbose log. A long table reports its
// count every ten thousand rows on the way; the last report is the total.
QHash<QString, qint64> yazilanSatirlar(const QString& gunlukYolu) {
    // Example: "gbak:writing data for table MUSTERILER" sets the current table; "gbak: 20000
    // records written" and then "gbak: 23456 records written" store 20000 and overwrite it with
    // 23456. A count seen before any table line is dropped.
    QHash<QString, qint64> sayilar;
    QFile f(gunlukYolu);
    if (!f.open(QIODevice::ReadOnly)) return sayilar;
    static const QRegularExpression tablo(QStringLiteral("writing data for table (\\S+)"));
    static const QRegularExpression kayit(QStringLiteral("^gbak:\\s*(\\d+) records written"));
    QString son;
    while (!f.atEnd()) {
        const QString s = QString::fromLocal8Bit(f.readLine()).trimmed();
        if (const auto m = tablo.match(s); m.hasMatch())
            son = m.captured(1);
        else if (const auto k = kayit.match(s); k.hasMatch() && !son.isEmpty())
            sayilar.insert(son, k.captured(1).toLongLong());
    }
    return sayilar;
}

// Kuruş to text with two decimals: 12345 gives "123.45", 7 gives "0.07". The sign is added
// separately so that -5 becomes "-0.05"; dividing -5 by 100 would give 0 and lose it.
QString kurusMetni(qint64 kurus) {
    const QString isaret = kurus < 0 ? QStringLiteral("-") : QString();
    const qint64 m = kurus < 0 ? -kurus : kurus;
    return isaret + QString::number(m / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(m % 100, 2, 10, QLatin1Char('0'));
}

// Inverse of kurusMetni: only an optional minus, digits, a dot and exactly two digits pass.
// "-123.45" gives -12345; "1.5" or "1,50" gives nullopt.
std::optional<qint64> kurusCoz(const QString& metin) {
    static const QRegularExpression r(QStringLiteral("^(-?)(\\d+)\\.(\\d\\d)$"));
    const auto m = r.match(metin);
    if (!m.hasMatch()) return std::nullopt;
    const qint64 d = m.captured(2).toLongLong() * 100 + m.captured(3).toLongLong();
    return m.captured(1).isEmpty() ? d : -d;
}

// A port may follow the host after the last slash: "db1/3051" sets port 3051 and host "db1"; a
// slash at position 0 is not taken as a separator. Whether open succeeded is not checked here;
// callers look at isOpen.
QSqlDatabase baglantiAc(const TBaglantiBilgisi& b, const QString& ad) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), ad);
    if (!b.yerel) {
        QString host = b.sunucu.trimmed();
        if (host.isEmpty()) host = QStringLiteral("localhost");
        const qsizetype bolu = host.lastIndexOf(QLatin1Char('/'));
        if (bolu > 0) {
            db.setPort(host.mid(bolu + 1).toInt());
            host = host.left(bolu);
        }
        db.setHostName(host);
    }
    db.setDatabaseName(b.veritabani);
    db.setUserName(b.kullanici.isEmpty() ? QStringLiteral("SYSDBA") : b.kullanici);
    db.setPassword(b.parola);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    db.open();
    return db;
}

// A connection of its own for one look at a database, removed when it goes.
class TGeciciBaglanti {
  public:
    explicit TGeciciBaglanti(const TBaglantiBilgisi& b)
        : m_ad(QStringLiteral("yedek-") + QUuid::createUuid().toString(QUuid::Id128)) {
        m_db = baglantiAc(b, m_ad);
    }
    ~TGeciciBaglanti() {
        m_db.close();
        // The member handle is released before removeDatabase, because Qt expects no QSqlDatabase
        // object to still refer to a connection when it is removed.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_ad);
    }
    TGeciciBaglanti(const TGeciciBaglanti&) = delete;
    TGeciciBaglanti& operator=(const TGeciciBaglanti&) = delete;
    const QSqlDatabase& db() const { return m_db; }
    bool acik() const { return m_db.isOpen(); }
    QString hata() const { return TVeritabani::HataMetni(m_db.lastError()); }

  private:
    QString m_ad;
    QSqlDatabase m_db;
};

TDegerSonucu<TVeritabaniOzeti> ozetOku(const TBaglantiBilgisi& b) {
    // The temporary connection is closed and removed when this returns, after the figures have
    // been read.
    TGeciciBaglanti baglanti(b);
    if (!baglanti.acik())
        return TDegerSonucu<TVeritabaniOzeti>::hata(
            QStringLiteral("Geri yüklenen veritabanı açılamadı: %1").arg(baglanti.hata()));
    return VeritabaniOzeti(baglanti.db());
}

// Writes the file's bytes to disk before it is renamed.
bool diskeYaz(QFile& f) {
    // flush hands Qt's buffer to the system and fsync pushes it to the disk; if either fails, the
    // caller reports a write error.
    return f.flush() && ::fsync(f.handle()) == 0;
}

// gbak's backup of `kaynak`, compressed into `hedef`; the SHA-256 of what was written.
TDegerSonucu<QByteArray> sikistirarakYedekle(const TBaglantiBilgisi& kaynak, const QString& hedef,
                                             const QString& gunluk) {
    const QString gbak = gbakProgrami();
    if (gbak.isEmpty()) return gbakYok();
    // The file is created or truncated first and then limited to owner read and write.
    QFile cikti(hedef);
    // The backup holds every record of the company: readable by its owner only.
    if (!cikti.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !cikti.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return TSonuc::hata(
            QStringLiteral("Yedek dosyası yazılamıyor: %1 (%2)").arg(hedef, cikti.errorString()));
    z_stream z{};
    // windowBits 15 + 16 makes zlib write a gzip header and trailer; the restore's inflateInit2
    // uses the same value to expect gzip.
    if (deflateInit2(&z, kSikistirmaDuzeyi, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return TSonuc::hata(QStringLiteral("Sıkıştırma başlatılamadı."));
    // The hash covers the compressed bytes exactly as written, so it equals the SHA-256 of the
    // finished file that dosyaSaglamMi later checks.
    QCryptographicHash ozet(QCryptographicHash::Sha256);
    QByteArray tampon(kParca, Qt::Uninitialized);
    // Turns false at the first short write and stays false; compression goes on, so gbak's output
    // is still drained and the error is reported once gbak has ended.
    bool yazildi = true;
    // Feeds girdi to deflate and writes each filled part of the buffer. A completely filled buffer
    // means more output may be waiting, so the loop goes on; with Z_FINISH it also goes on until
    // zlib reports the stream's end.
    auto sikistir = [&](const QByteArray& girdi, int kip) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(girdi.constData()));
        z.avail_in = static_cast<uInt>(girdi.size());
        int r = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(tampon.data());
            z.avail_out = static_cast<uInt>(tampon.size());
            r = deflate(&z, kip);
            const qint64 n = tampon.size() - z.avail_out;
            if (n > 0) {
                ozet.addData(QByteArrayView(tampon.constData(), n));
                yazildi = yazildi && cikti.write(tampon.constData(), n) == n;
            }
        } while (z.avail_out == 0 || (kip == Z_FINISH && r != Z_STREAM_END));
    };

    QProcess p;
    p.setProcessEnvironment(gbakOrtami(kaynak));
    // -g: no garbage collection on the way; the backup then reads only what it needs.
    p.start(gbak, {QStringLiteral("-b"), QStringLiteral("-g"), QStringLiteral("-v"),
                   QStringLiteral("-y"), gunluk, gbakHedefi(kaynak), QStringLiteral("stdout")});
    if (!p.waitForStarted()) {
        deflateEnd(&z);
        return TSonuc::hata(QStringLiteral("gbak başlatılamadı: %1").arg(p.errorString()));
    }
    // Runs until gbak has ended and nothing is left unread. waitForReadyRead(-1) waits without a
    // time limit; a false return with no data means gbak ended or failed, so the loop stops if it
    // is no longer running and otherwise waits again.
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (p.bytesAvailable() == 0 && !p.waitForReadyRead(-1) && p.bytesAvailable() == 0) {
            if (p.state() == QProcess::NotRunning) break;
            continue;
        }
        sikistir(p.readAll(), Z_NO_FLUSH);
    }
    p.waitForFinished(-1);
    // Z_FINISH with no input writes out what deflate still holds, plus the gzip trailer; this
    // happens even when gbak failed, before deflateEnd frees zlib's state.
    sikistir(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    // The partial file is left in place here; VeritabaniniYedekle's vazgec removes it.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return TSonuc::hata(
            QStringLiteral("Yedek alınamadı: %1").arg(gbakHatasi(gunluk, p.exitCode())));
    if (!yazildi || !diskeYaz(cikti))
        return TSonuc::hata(
            QStringLiteral("Yedek dosyası yazılamadı: %1 (%2)").arg(hedef, cikti.errorString()));
    cikti.close();
    // toHex gives lowercase digits, which is the form Coz's pattern accepts.
    return ozet.result().toHex();
}

// Restores a compressed backup file through gbak into `hedef` (gbak's name of it).
TSonuc akistanGeriYukle(const QString& dosya, const TBaglantiBilgisi& hedef, bool degistir) {
    const QString gbak = gbakProgrami();
    if (gbak.isEmpty()) return gbakYok();
    QFile girdi(dosya);
    if (!girdi.open(QIODevice::ReadOnly))
        return TSonuc::hata(
            QStringLiteral("Yedek dosyası okunamıyor: %1 (%2)").arg(dosya, girdi.errorString()));
    // The log lives in a temporary folder that is removed when this returns, after gbakHatasi has
    // read it.
    QTemporaryDir gunlukKlasoru;
    const QString gunluk = gunlukKlasoru.filePath(QStringLiteral("gbak.log"));
    QProcess p;
    p.setProcessEnvironment(gbakOrtami(hedef));
    // gbak's stdout and stderr both go to the log file, while its stdin carries the decompressed
    // backup.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardOutputFile(gunluk);
    // -rep lets gbak replace an existing database; -c creates a new one. "stdin" makes gbak read
    // the backup from its input.
    p.start(gbak, {degistir ? QStringLiteral("-rep") : QStringLiteral("-c"),
                   QStringLiteral("stdin"), gbakHedefi(hedef)});
    if (!p.waitForStarted())
        return TSonuc::hata(QStringLiteral("gbak başlatılamadı: %1").arg(p.errorString()));

    z_stream z{};
    // Same gzip windowBits as the deflate side; if zlib cannot start, the already running gbak is
    // killed so it builds nothing.
    if (inflateInit2(&z, 15 + 16) != Z_OK) {
        p.kill();
        p.waitForFinished();
        return TSonuc::hata(QStringLiteral("Açma başlatılamadı."));
    }
    QByteArray acilmis(kParca, Qt::Uninitialized);
    QString bozuk;  // why the compressed stream cannot be read
    bool bitti = false;
    // Reads the file in 256 KiB pieces while no fault has been found and gbak is still running; if
    // gbak stops early, the loop ends and its exit code reports the failure.
    while (bozuk.isEmpty() && p.state() == QProcess::Running) {
        const QByteArray parca = girdi.read(kParca);
        if (parca.isEmpty()) break;
        // Input after a finished gzip stream, such as a second appended stream, counts as damage
        // rather than being ignored.
        if (bitti) {
            bozuk = QStringLiteral("sıkıştırılmış verinin sonundan sonra fazladan bayt var");
            break;
        }
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(parca.constData()));
        z.avail_in = static_cast<uInt>(parca.size());
        while (z.avail_in > 0 && !bitti && bozuk.isEmpty()) {
            z.next_out = reinterpret_cast<Bytef*>(acilmis.data());
            z.avail_out = static_cast<uInt>(acilmis.size());
            // Each call fills at most the 256 KiB buffer; the inner loop repeats until the whole
            // piece has been consumed or the stream ends.
            const int r = inflate(&z, Z_NO_FLUSH);
            if (r != Z_OK && r != Z_STREAM_END) {
                bozuk = QStringLiteral("sıkıştırılmış veri bozuk (%1)")
                            .arg(QString::fromLatin1(z.msg ? z.msg : "zlib"));
                break;
            }
            bitti = r == Z_STREAM_END;
            p.write(acilmis.constData(), acilmis.size() - z.avail_out);
            // Back-pressure: when more than 4 MiB is queued for gbak, the loop waits until it
            // drains, so a slow gbak does not make the whole decompressed backup pile up in
            // memory.
            while (p.bytesToWrite() > kBekleyenSiniri && p.state() == QProcess::Running)
                p.waitForBytesWritten(1000);
        }
        // The stream ended partway through this piece, so the rest of the piece is extra bytes.
        if (bitti && z.avail_in > 0)
            bozuk = QStringLiteral("sıkıştırılmış verinin sonundan sonra fazladan bayt var");
    }
    // The file ran out before zlib saw the stream's end while gbak was still waiting: the backup
    // is truncated.
    if (bozuk.isEmpty() && !bitti && p.state() == QProcess::Running)
        bozuk = QStringLiteral("dosya eksik: sıkıştırılmış veri yarıda bitiyor");
    inflateEnd(&z);
    if (!bozuk.isEmpty()) {
        // gbak must not finish a database from half a stream.
        p.kill();
        p.waitForFinished(-1);
        return TSonuc::hata(QStringLiteral("Yedek dosyası bozuk: %1 (%2).").arg(bozuk, dosya));
    }
    while (p.bytesToWrite() > 0 && p.state() == QProcess::Running) p.waitForBytesWritten(1000);
    // Closing stdin is how gbak learns the backup is complete and finishes the database.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return TSonuc::hata(
            QStringLiteral("Yedek geri yüklenemedi: %1").arg(gbakHatasi(gunluk, p.exitCode())));
    // The empty result is success; callers test for failure with !s.
    return {};
}

// How the restored figures differ from the recorded ones; empty when equal.
QString farklar(const TVeritabaniOzeti& kayitli, const TVeritabaniOzeti& bulunan) {
    QStringList f;
    // Example: teklifToplami 12345 recorded and 12300 found gives "teklif toplamı 123.45 yerine
    // 123.00"; equal pairs add nothing.
    auto bak = [&](const char* ad, qint64 a, qint64 b, bool para) {
        if (a == b) return;
        f << QStringLiteral("%1 %2 yerine %3")
                 .arg(QString::fromUtf8(ad), para ? kurusMetni(a) : QString::number(a),
                      para ? kurusMetni(b) : QString::number(b));
    };
    bak("şema sürümü", kayitli.sema, bulunan.sema, false);
    bak("teklif sayısı", kayitli.teklif, bulunan.teklif, false);
    bak("satır sayısı", kayitli.satir, bulunan.satir, false);
    bak("müşteri sayısı", kayitli.musteri, bulunan.musteri, false);
    bak("ürün sayısı", kayitli.urun, bulunan.urun, false);
    bak("teklif toplamı", kayitli.teklifToplami, bulunan.teklifToplami, true);
    bak("satır toplamı", kayitli.satirToplami, bulunan.satirToplami, true);
    return f.join(QStringLiteral(", "));
}

TSonuc esitMi(const TVeritabaniOzeti& kayitli, const TVeritabaniOzeti& bulunan) {
    const QString f = farklar(kayitli, bulunan);
    if (f.isEmpty()) return {};
    return TSonuc::hata(
        QStringLiteral("Geri yüklenen veritabanı yedeğin eşlik satırıyla uyuşmuyor: %1.").arg(f));
}

// The size and SHA-256 of a file as the companion line recorded them.
TSonuc dosyaSaglamMi(const QString& dosya, const TYedekBilgisi& bilgi) {
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly))
        return TSonuc::hata(
            QStringLiteral("Yedek dosyası okunamıyor: %1 (%2)").arg(dosya, f.errorString()));
    // The size is compared first, which is cheap, before the whole file is read for its hash.
    if (f.size() != bilgi.boyut)
        return TSonuc::hata(QStringLiteral("Yedek dosyası eksik ya da değiştirilmiş: boyutu %1 "
                                           "bayt, yedek alınırken %2 bayttı (%3).")
                                .arg(f.size())
                                .arg(bilgi.boyut)
                                .arg(dosya));
    QCryptographicHash h(QCryptographicHash::Sha256);
    // addData reads the file to its end and fails on a read error; either that or a different
    // digest rejects the file.
    if (!h.addData(&f) || h.result().toHex() != bilgi.sha256)
        return TSonuc::hata(
            QStringLiteral("Yedek dosyası değiştirilmiş: içeriği yedek alınırkenkiyle aynı değil "
                           "(%1).")
                .arg(dosya));
    return {};
}

// Restores into a scratch database and answers its figures.
TDegerSonucu<TVeritabaniOzeti> karalamayaGeriYukle(const QString& dosya) {
    // A fresh, randomly named folder under the system temporary folder; it is removed, scratch
    // database and all, when this returns, after ozetOku has closed its connection.
    QTemporaryDir klasor(
        QDir(QDir::tempPath()).filePath(QStringLiteral("dorvanta-dogrula-XXXXXX")));
    if (!klasor.isValid())
        return TDegerSonucu<TVeritabaniOzeti>::hata(
            QStringLiteral("Geçici klasör oluşturulamadı: %1").arg(klasor.errorString()));
    TBaglantiBilgisi b;
    // A local path, so gbak and the connection reach the scratch file directly rather than through
    // a server.
    b.yerel = true;
    b.veritabani = klasor.filePath(QStringLiteral("dogrula.fdb"));
    // Create mode: the folder is new, so the file cannot already exist.
    if (const TSonuc s = akistanGeriYukle(dosya, b, false); !s) return s;
    return ozetOku(b);
}

}  // namespace

TSonuc DogrulanmisYedekKaydet(const QString& dosya, const QDateTime& zaman) {
    const QFileInfo fi(dosya);
    const QString klasor = fi.absolutePath();
    // The record only moves forward: if it already holds 02:00 and a backup made at 01:00 is
    // verified, success is returned without writing. It compares backup times, not verification
    // times, and an equal time is rewritten.
    if (const auto onceki = SonDogrulananYedek(klasor); onceki && *onceki > zaman) return {};
    // QSaveFile writes a temporary file and renames it on commit, so a reader never sees half a
    // line.
    QSaveFile f(QDir(klasor).filePath(kDurumDosyasi));
    if (f.open(QIODevice::WriteOnly)) {
        f.write((zaman.toUTC().toString(Qt::ISODate) + QLatin1Char(' ') + fi.fileName() +
                 QLatin1Char('\n'))
                    .toUtf8());
        // Readable by group and others as well, so the about window of other users can show it.
        if (f.commit() &&
            QFile::setPermissions(f.fileName(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadGroup | QFile::ReadOther))
            return {};
    }
    // Also reached when the file cannot be opened; errorString tells why.
    return TSonuc::hata(QStringLiteral("Yedek doğrulandı, ama bu kaydı yazılamadı: %1 (%2)")
                            .arg(QDir(klasor).filePath(kDurumDosyasi), f.errorString()));
}

namespace {

TSonuc eslikciYaz(const QString& dosya, const TYedekBilgisi& b) {
    // Written through QSaveFile, so a companion line is either whole or absent.
    QSaveFile f(EslikciYolu(dosya));
    if (f.open(QIODevice::WriteOnly)) {
        f.write((b.Satir() + QLatin1Char('\n')).toUtf8());
        if (f.commit()) return {};
    }
    return TSonuc::hata(QStringLiteral("Eşlik satırı yazılamadı: %1 (%2)")
                            .arg(EslikciYolu(dosya), f.errorString()));
}

}  // namespace

QString TYedekBilgisi::Satir() const {
    // Every value is free of spaces (ISO time, digits, kurusMetni text, hex), which is what lets
    // Coz split on spaces.
    return QStringLiteral(
               "%1 tarih=%2 sema=%3 teklif=%4 satir=%5 musteri=%6 urun=%7 "
               "teklif_toplami=%8 satir_toplami=%9 boyut=%10 sha256=%11")
        .arg(kSatirBasi, zaman.toUTC().toString(Qt::ISODate), QString::number(ozet.sema),
             QString::number(ozet.teklif), QString::number(ozet.satir),
             QString::number(ozet.musteri), QString::number(ozet.urun),
             kurusMetni(ozet.teklifToplami), kurusMetni(ozet.satirToplami))
        .arg(boyut)
        .arg(QString::fromLatin1(sha256));
}

TDegerSonucu<TYedekBilgisi> TYedekBilgisi::Coz(const QString& satir) {
    const auto bozuk = [](const QString& neden) {
        return TDegerSonucu<TYedekBilgisi>::hata(
            QStringLiteral("Eşlik satırı okunamadı: %1.").arg(neden));
    };
    const QString s = satir.trimmed();
    // "dorvanta-yedek 2 ..." or another program's line is rejected here.
    if (!s.startsWith(kSatirBasi + QLatin1Char(' ')))
        return bozuk(QStringLiteral("bu programın bir yedeğine ait değil"));
    QHash<QString, QString> d;
    // Each piece must be key=value; a later duplicate key replaces the earlier one, and unknown
    // keys are kept but never read.
    for (const QString& parca :
         s.mid(kSatirBasi.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype esit = parca.indexOf(QLatin1Char('='));
        // A piece with no '=' or starting with '=' makes the whole line unreadable.
        if (esit <= 0) return bozuk(QStringLiteral("\"%1\" anlaşılmıyor").arg(parca));
        d.insert(parca.left(esit), parca.mid(esit + 1));
    }
    TYedekBilgisi b;
    b.zaman = QDateTime::fromString(d.value(QStringLiteral("tarih")), Qt::ISODate);
    if (!b.zaman.isValid()) return bozuk(QStringLiteral("tarih eksik ya da yanlış"));
    // A missing key gives an empty string, so toLongLong fails; negative numbers are refused too.
    const auto sayi = [&](const char* ad, qint64* hedef) {
        bool ok = false;
        *hedef = d.value(QLatin1String(ad)).toLongLong(&ok);
        return ok && *hedef >= 0;
    };
    qint64 sema = 0;
    if (!sayi("sema", &sema) || !sayi("teklif", &b.ozet.teklif) || !sayi("satir", &b.ozet.satir) ||
        !sayi("musteri", &b.ozet.musteri) || !sayi("urun", &b.ozet.urun) ||
        !sayi("boyut", &b.boyut))
        return bozuk(QStringLiteral("bir sayı eksik ya da yanlış"));
    // The schema version is parsed as a 64-bit number and then narrowed to int.
    b.ozet.sema = static_cast<int>(sema);
    const auto t1 = kurusCoz(d.value(QStringLiteral("teklif_toplami")));
    const auto t2 = kurusCoz(d.value(QStringLiteral("satir_toplami")));
    // Unlike the counts, the totals may be negative, as kurusCoz allows.
    if (!t1 || !t2) return bozuk(QStringLiteral("bir toplam eksik ya da yanlış"));
    b.ozet.teklifToplami = *t1;
    b.ozet.satirToplami = *t2;
    b.sha256 = d.value(QStringLiteral("sha256")).toLatin1();
    static const QRegularExpression onaltilik(QStringLiteral("^[0-9a-f]{64}$"));
    // Exactly 64 lowercase hex digits, the form sikistirarakYedekle produces.
    if (!onaltilik.match(QString::fromLatin1(b.sha256)).hasMatch())
        return bozuk(QStringLiteral("SHA-256 eksik ya da yanlış"));
    return b;
}

QString EslikciYolu(const QString& yedekDosyasi) {
    // "dorvanta-20240101-020000.fbk.gz" gets the companion "dorvanta-20240101-020000.fbk.gz.ozet".
    return yedekDosyasi + QStringLiteral(".ozet");
}

TDegerSonucu<TYedekBilgisi> EslikciOku(const QString& yedekDosyasi) {
    QFile f(EslikciYolu(yedekDosyasi));
    if (!f.open(QIODevice::ReadOnly))
        return TDegerSonucu<TYedekBilgisi>::hata(
            QStringLiteral("Yedeğin eşlik satırı bulunamadı: %1 (%2). Bu dosya 'dorvanta-cli db "
                           "backup' ile alınmış bir yedek değil ya da eşlik satırı kaybolmuş.")
                .arg(EslikciYolu(yedekDosyasi), f.errorString()));
    // Only the first line is read, at most 4096 bytes of it.
    return TYedekBilgisi::Coz(QString::fromUtf8(f.readLine(4096)));
}

TDegerSonucu<TVeritabaniOzeti> VeritabaniOzeti(const QSqlDatabase& db) {
    QSqlQuery q(db);
    QString hata;
    // One statement, so that every figure comes from the same snapshot.
    if (!SorguCalistir(
            q,
            QStringLiteral(
                "SELECT (SELECT MAX(VTSURUMNU) FROM AYARLAR),"
                " (SELECT COUNT(*) FROM TEKLIFLER),"
                " (SELECT COUNT(*) FROM TEKLIF_URUNLER),"
                " (SELECT COUNT(*) FROM MUSTERILER),"
                " (SELECT COUNT(*) FROM URUNLER),"
                " (SELECT COALESCE(SUM(CAST(ROUND(TEKLIF_GENEL_TOPLAM * 100, 0) AS BIGINT)), 0)"
                "  FROM TEKLIFLER),"
                " (SELECT COALESCE(SUM(CAST(ROUND(TEKLIF_TOPLAM_TUTAR * 100, 0) AS BIGINT)), 0)"
                "  FROM TEKLIF_URUNLER)"
                " FROM RDB$DATABASE"),
            {}, &hata) ||
        !q.next())
        return TDegerSonucu<TVeritabaniOzeti>::hata(
            QStringLiteral("Veritabanının sayıları okunamadı: %1").arg(hata));
    TVeritabaniOzeti o;
    // Each money figure is rounded to whole kuruş per row and summed as BIGINT, so comparisons are
    // exact integers; COALESCE gives 0 for an empty table. An AYARLAR table with no row gives
    // NULL, which toInt turns into 0.
    o.sema = q.value(0).toInt();
    o.teklif = q.value(1).toLongLong();
    o.satir = q.value(2).toLongLong();
    o.musteri = q.value(3).toLongLong();
    o.urun = q.value(4).toLongLong();
    o.teklifToplami = q.value(5).toLongLong();
    o.satirToplami = q.value(6).toLongLong();
    return o;
}

QString OzetMetni(const TVeritabaniOzeti& o) {
    return QStringLiteral(
               "şema sürümü %1, %2 teklif (toplam %3), %4 satır (toplam %5), %6 müşteri, "
               "%7 ürün")
        .arg(o.sema)
        .arg(o.teklif)
        .arg(kurusMetni(o.teklifToplami))
        .arg(o.satir)
        .arg(kurusMetni(o.satirToplami))
        .arg(o.musteri)
        .arg(o.urun);
}

TDegerSonucu<TYedekBilgisi> VeritabaniniYedekle(const TBaglantiBilgisi& kaynak,
                                                const QString& dosya) {
    QElapsedTimer sure;
    sure.start();
    // Never writes over a name already in use; that includes two timed runs in the same second.
    if (QFileInfo::exists(dosya))
        return TDegerSonucu<TYedekBilgisi>::hata(
            QStringLiteral("Yedek dosyası zaten var: %1. Başka bir ad verin.").arg(dosya));
    // The backup is written under "<dosya>.yaziliyor", and the final name appears only once
    // verification has passed; vazgec removes it on each failure.
    const QString yaziliyor = dosya + QStringLiteral(".yaziliyor");
    QTemporaryDir gunlukKlasoru;
    const QString gunluk = gunlukKlasoru.filePath(QStringLiteral("gbak.log"));
    TYedekBilgisi b;
    // Taken before gbak starts, in UTC; the same time goes into the companion line and the status
    // file.
    b.zaman = QDateTime::currentDateTimeUtc();
    const auto vazgec = [&](const TSonuc& s) {
        QFile::remove(yaziliyor);
        return TDegerSonucu<TYedekBilgisi>(s);
    };

    const TDegerSonucu<QByteArray> ozet = sikistirarakYedekle(kaynak, yaziliyor, gunluk);
    if (!ozet) return vazgec(ozet.sonuc());
    b.sha256 = ozet.deger();
    b.boyut = QFileInfo(yaziliyor).size();

    // The restored figures are the backup's own; gbak's counts of the same snapshot
    // tell that the restore lost nothing.
    const TDegerSonucu<TVeritabaniOzeti> geri = karalamayaGeriYukle(yaziliyor);
    if (!geri) return vazgec(geri.sonuc());
    b.ozet = geri.deger();
    const QHash<QString, qint64> yazilan = yazilanSatirlar(gunluk);
    const std::pair<const char*, qint64> sayilar[] = {{"TEKLIFLER", b.ozet.teklif},
                                                      {"TEKLIF_URUNLER", b.ozet.satir},
                                                      {"MUSTERILER", b.ozet.musteri},
                                                      {"URUNLER", b.ozet.urun}};
    for (const auto& [tablo, sayi] : sayilar) {
        // A table missing from gbak's log gives -1, which no count equals, so a log without counts
        // fails verification.
        const qint64 gbakinki = yazilan.value(QLatin1String(tablo), -1);
        if (gbakinki != sayi)
            return vazgec(TSonuc::hata(
                QStringLiteral("Yedek doğrulanamadı: gbak %1 tablosundan %2 satır yazdı, geri "
                               "yüklenen veritabanında %3 satır var.")
                    .arg(QLatin1String(tablo))
                    .arg(gbakinki)
                    .arg(sayi)));
    }

    // The companion line is written before the rename; if the rename fails it is removed, so no
    // companion is left without its backup.
    if (const TSonuc s = eslikciYaz(dosya, b); !s) return vazgec(s);
    if (!QFile::rename(yaziliyor, dosya)) {
        QFile::remove(EslikciYolu(dosya));
        return vazgec(TSonuc::hata(
            QStringLiteral("Yedek dosyası adına taşınamadı: %1 → %2").arg(yaziliyor, dosya)));
    }
    // The backup and its companion are in place by now; a failure to update the status record is
    // still returned as an error.
    if (const TSonuc s = DogrulanmisYedekKaydet(dosya, b.zaman); !s) return s;
    b.sureMs = sure.elapsed();
    return b;
}

TDegerSonucu<TYedekBilgisi> YedegiDogrula(const QString& dosya) {
    QElapsedTimer sure;
    sure.start();
    // Order: companion line, size and hash, a restore into scratch, comparison of figures, and
    // only then the status record with the backup's own time.
    TDegerSonucu<TYedekBilgisi> eslikci = EslikciOku(dosya);
    if (!eslikci) return eslikci;
    TYedekBilgisi b = eslikci.deger();
    if (const TSonuc s = dosyaSaglamMi(dosya, b); !s) return s;
    const TDegerSonucu<TVeritabaniOzeti> geri = karalamayaGeriYukle(dosya);
    if (!geri) return geri.sonuc();
    if (const TSonuc s = esitMi(b.ozet, geri.deger()); !s) return s;
    if (const TSonuc s = DogrulanmisYedekKaydet(dosya, b.zaman); !s) return s;
    b.sureMs = sure.elapsed();
    return b;
}

namespace {

// Whether the target exists; for a server's database, whether it can be opened.
bool hedefVarMi(const TBaglantiBilgisi& hedef) {
    // On a server, a database that exists but cannot be opened counts as absent.
    if (hedef.yerel) return QFileInfo::exists(hedef.veritabani);
    TGeciciBaglanti b(hedef);
    return b.acik();
}

// Refuses while anybody else is connected to the target.
TSonuc kimseBagliDegil(const TBaglantiBilgisi& hedef) {
    TGeciciBaglanti b(hedef);
    // Failing to connect is itself a refusal, since the target may be in use.
    if (!b.acik())
        return TSonuc::hata(QStringLiteral("Hedef veritabanı açılamadı; kullanımda olabilir, "
                                           "hiçbir şey değiştirilmedi: %1")
                                .arg(b.hata()));
    QSqlQuery q(b.db());
    QString hata;
    // Counts attachments other than this one, leaving out the engine's system attachments.
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                                      "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                                      "MON$SYSTEM_FLAG = 0"),
                       {}, &hata) ||
        !q.next())
        return TSonuc::hata(QStringLiteral("Hedefe bağlı olanlar okunamadı: %1").arg(hata));
    const qint64 n = q.value(0).toLongLong();
    if (n > 0)
        return TSonuc::hata(QStringLiteral("Hedef veritabanına %1 bağlantı açık; kimse bağlı "
                                           "değilken yeniden deneyin. Hiçbir şey değiştirilmedi.")
                                .arg(n));
    return {};
}

}  // namespace

TDegerSonucu<TYedekBilgisi> YedegiGeriYukle(const QString& dosya, const TBaglantiBilgisi& hedef,
                                            bool uzerineYaz) {
    QElapsedTimer sure;
    sure.start();
    using R = TDegerSonucu<TYedekBilgisi>;
    TDegerSonucu<TYedekBilgisi> eslikci = EslikciOku(dosya);
    if (!eslikci) return eslikci;
    TYedekBilgisi b = eslikci.deger();
    if (const TSonuc s = dosyaSaglamMi(dosya, b); !s) return s;
    // Checked before anything is written: an existing target needs uzerineYaz and, even then, no
    // other connection.
    const bool var = hedefVarMi(hedef);
    if (var && !uzerineYaz)
        return R::hata(QStringLiteral("Hedef veritabanı zaten var: %1. Geri yükleme yalnızca yeni "
                                      "bir veritabanına yapılır; üzerine yazmak için --replace "
                                      "verin (kimse bağlı değilken).")
                           .arg(hedef.veritabani));
    if (var)
        if (const TSonuc s = kimseBagliDegil(hedef); !s) return s;

    if (hedef.yerel) {
        // Restored and checked beside the target, then renamed over it in one step.
        TBaglantiBilgisi yan = hedef;
        // A side file left by an earlier failed run is removed first, so gbak's create does not
        // meet it.
        yan.veritabani = hedef.veritabani + QStringLiteral(".geri-yukleniyor");
        QFile::remove(yan.veritabani);
        // Creates the target's folder if it does not exist yet.
        QDir().mkpath(QFileInfo(hedef.veritabani).absolutePath());
        const auto vazgec = [&](const TSonuc& s) {
            QFile::remove(yan.veritabani);
            return R(s);
        };
        if (const TSonuc s = akistanGeriYukle(dosya, yan, false); !s) return vazgec(s);
        const TDegerSonucu<TVeritabaniOzeti> geri = ozetOku(yan);
        if (!geri) return vazgec(geri.sonuc());
        if (const TSonuc s = esitMi(b.ozet, geri.deger()); !s) return vazgec(s);
        if (var) {
            // Somebody may have opened it meanwhile: an open file renamed over would
            // keep them writing into a database that no longer has a name.
            if (const TSonuc s = kimseBagliDegil(hedef); !s) return vazgec(s);
            // std::rename replaces an existing target in one step, where QFile::rename would
            // refuse.
            if (std::rename(QFile::encodeName(yan.veritabani).constData(),
                            QFile::encodeName(hedef.veritabani).constData()) != 0)
                return vazgec(
                    TSonuc::hata(QStringLiteral("Geri yüklenen veritabanı yerine konamadı: %1")
                                     .arg(hedef.veritabani)));
        } else if (!QFile::rename(yan.veritabani, hedef.veritabani)) {
            // QFile::rename does not overwrite, so a target that appeared since the check makes
            // this fail instead of being replaced.
            return vazgec(TSonuc::hata(
                QStringLiteral("Geri yüklenen veritabanı yerine konamadı (hedef bu arada "
                               "oluşmuş olabilir): %1")
                    .arg(hedef.veritabani)));
        }
    } else {
        // A server's file cannot be renamed from here: the backup is proven on a
        // scratch database first, then restored into the target.
        const TDegerSonucu<TVeritabaniOzeti> karalama = karalamayaGeriYukle(dosya);
        if (!karalama) return karalama.sonuc();
        if (const TSonuc s = esitMi(b.ozet, karalama.deger()); !s) return s;
        // var chooses between -rep and -c; the figures of the target itself are then checked once
        // more.
        if (const TSonuc s = akistanGeriYukle(dosya, hedef, var); !s) return s;
        const TDegerSonucu<TVeritabaniOzeti> geri = ozetOku(hedef);
        if (!geri) return geri.sonuc();
        if (const TSonuc s = esitMi(b.ozet, geri.deger()); !s) return s;
    }
    b.sureMs = sure.elapsed();
    return b;
}

QStringList YedekKusaklari(const QString& klasor) {
    // The pattern drops names the glob would still take, such as "dorvanta-x.fbk.gz"; the glob
    // already keeps out ".yaziliyor" and ".ozet" files.
    static const QRegularExpression ad(QStringLiteral("^dorvanta-\\d{8}-\\d{6}\\.fbk\\.gz$"));
    QStringList l;
    const QStringList dosyalar =
        QDir(klasor).entryList({QStringLiteral("dorvanta-*.fbk.gz")}, QDir::Files, QDir::Name);
    for (const QString& d : dosyalar)
        if (ad.match(d).hasMatch()) l.prepend(QDir(klasor).filePath(d));
    return l;
}

TDegerSonucu<TZamanliYedekSonucu> ZamanliYedekAl(const TBaglantiBilgisi& kaynak,
                                                 const QString& klasor, int adet,
                                                 const QDateTime& simdi) {
    using R = TDegerSonucu<TZamanliYedekSonucu>;
    if (klasor.trimmed().isEmpty())
        return R::hata(QStringLiteral("Yedek klasörü ayarlanmamış ([YEDEK] Klasor)."));
    if (adet < 1)
        return R::hata(QStringLiteral("Saklanacak yedek sayısı en az 1 olmalı ([YEDEK] Adet = %1).")
                           .arg(adet));
    // A folder made here is listed for everyone (the about window reads its record);
    // the backups in it are the owner's alone.
    if (!QFileInfo::exists(klasor) &&
        !(QDir().mkpath(klasor) &&
          QFile::setPermissions(klasor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther)))
        return R::hata(QStringLiteral("Yedek klasörü oluşturulamadı: %1").arg(klasor));
    TZamanliYedekSonucu z;
    // The name carries the UTC time to the second, so two runs in the same second collide and
    // VeritabaniniYedekle refuses the second.
    z.dosya = QDir(klasor).filePath(QStringLiteral("dorvanta-") +
                                    simdi.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                                    QStringLiteral(".fbk.gz"));
    const TDegerSonucu<TYedekBilgisi> y = VeritabaniniYedekle(kaynak, z.dosya);
    if (!y) return y.sonuc();
    z.bilgi = y.deger();
    // Only now, with a new generation known to restore, do the old ones go.
    const QStringList kusaklar = YedekKusaklari(klasor);
    // Newest first: with adet = 3 and five generations, indices 3 and 4 are deleted; the new file
    // is skipped even if an earlier simdi sorts it behind existing names.
    for (qsizetype i = adet; i < kusaklar.size(); ++i) {
        if (kusaklar[i] == z.dosya) continue;
        // The first failed deletion stops the loop; generations already deleted stay deleted and
        // are not listed in the result.
        if (!QFile::remove(kusaklar[i]))
            return R::hata(QStringLiteral("Yeni yedek alındı (%1), ama eski yedek silinemedi: %2")
                               .arg(z.dosya, kusaklar[i]));
        // Failure to delete a companion is ignored.
        QFile::remove(EslikciYolu(kusaklar[i]));
        z.silinenler << kusaklar[i];
    }
    return z;
}

std::optional<QDateTime> SonDogrulananYedek(const QString& klasor) {
    QFile f(QDir(klasor).filePath(kDurumDosyasi));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString satir = QString::fromUtf8(f.readLine(1024)).trimmed();
    // Only the first space-separated field, the time, is read; a bad or missing time gives
    // nullopt.
    const QDateTime t = QDateTime::fromString(satir.section(QLatin1Char(' '), 0, 0), Qt::ISODate);
    if (!t.isValid()) return std::nullopt;
    return t;
}

bool YedekEskiMi(const QDateTime& dogrulanan, const QDateTime& simdi) {
    // Strictly more than 259200 seconds: exactly three days is not yet old, and a time in the
    // future never is.
    return dogrulanan.secsTo(simdi) > 3 * 24 * 3600;
}

TYedekDurumu YedekDurumu(const TAyarDosyasi& ayar, const QDateTime& simdi) {
    const QString baslik = QStringLiteral("Son doğrulanmış yedek: ");
    const auto son = SonDogrulananYedek(YedekAnahtarlari::Klasor.oku(ayar).trimmed());
    // A missing or unreadable record shows "bulunamadı" and counts as old; a found time is shown
    // in local time.
    if (!son) return {baslik + QStringLiteral("bulunamadı"), true};
    return {baslik + son->toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")),
            YedekEskiMi(*son, simdi)};
}
