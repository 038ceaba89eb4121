// What the update server needs: a key pair, and one signed list of a version's files.
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "cli/cli.h"
#include "core/dm1.h"
#include "update/guncelleme.h"
#include "update/imza.h"
#include "update/manifest.h"

namespace {

// Key file path used by both update commands when no --key is given; it is a bare file name with
// no folder.
const QString kVarsayilanAnahtar = QStringLiteral("dorvanta-guncelleme.anahtar");

// Reads the value of any option that takes one, not only --key: on success it advances i onto the
// value, so the caller's loop resumes after it. If the option is the last argument, nothing is
// read past the end; it reports the option on the error stream and returns false, which callers
// turn into exit code 2.
bool anahtarSecenegi(const QStringList& a, int& i, QString* yol, TCliOrtam& o) {
    if (i + 1 >= a.size()) {
        o.err << a[i] << " bir değer bekliyor." << Qt::endl;
        return false;
    }
    *yol = a[++i];
    return true;
}

// Only --key is accepted here; any other argument, bare words included, prints the usage and
// returns 2 before a key is generated.
const TCliKomut kAnahtarUret(
    QStringLiteral("update keygen"),
    QStringLiteral("update keygen [--key ANAHTAR_DOSYASI]   güncelleme için imza anahtarı üretir"),
    [](const QStringList& a, TCliOrtam& o) {
        QString yol = kVarsayilanAnahtar;
        for (int i = 0; i < a.size(); ++i) {
            if (a[i] == QLatin1String("--key")) {
                if (!anahtarSecenegi(a, i, &yol, o)) return 2;
            } else {
                o.err << "Kullanım: dorvanta-cli update keygen [--key ANAHTAR_DOSYASI]" << Qt::endl;
                return 2;
            }
        }
        Imza::TAnahtarCifti c = Imza::AnahtarUret();
        // The secret half is zeroed right after the write and before the result is checked, so it
        // is cleared on the failure path as well.
        const TSonuc s = Imza::GizliAnahtarYaz(yol, c.gizli);
        c.gizli.fill('\0');
        if (!s) {
            o.err << s.mesaj() << Qt::endl;
            return 1;
        }
        // Only the public half reaches the output, base64-encoded for pasting into the
        // [GUNCELLEME] AcikAnahtar setting; the secret half is only passed to GizliAnahtarWrite's
        // file.
        o.out << "Gizli anahtar yazıldı (yalnız sahibi okuyabilir): " << yol << Qt::endl;
        o.out << "Açık anahtar (Dorvanta.ini, [GUNCELLEME] AcikAnahtar):" << Qt::endl;
        o.out << QString::fromLatin1(c.acik.toBase64()) << Qt::endl;
        return 0;
    });

// Writes a file whole, or not at all.
TSonuc dosyaYaz(const QString& yol, const QByteArray& icerik) {
    // QSaveFile writes to a temporary file and replaces the target only on commit(); a short write
    // also counts as failure, and returning without commit leaves any existing file at that path
    // as it was.
    QSaveFile f(yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size() || !f.commit())
        return TSonuc::hata(QStringLiteral("Yazılamadı: %1 (%2)").arg(yol, f.errorString()));
    return {};
}

// The size and SHA-256 of a file, read in parts: a program file may be large.
TDegerSonucu<TManifestDosyasi> dosyaOzeti(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return TDegerSonucu<TManifestDosyasi>::hata(
            QStringLiteral("Dosya okunamadı: %1 (%2)").arg(yol, f.errorString()));
    // addData(QIODevice*) feeds the file to the hash in chunks until its end, so a large file is
    // never held in memory whole; false means a read error.
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return TDegerSonucu<TManifestDosyasi>::hata(
            QStringLiteral("Dosya okunamadı: %1 (%2)").arg(yol, f.errorString()));
    TManifestDosyasi d;
    // Only the file name goes into the entry, not the folder, so the manifest lists names relative
    // to the folder it sits in.
    d.ad = QFileInfo(yol).fileName();
    d.boyut = f.size();
    d.sha256 = h.result();
    // An empty file is refused after hashing, and because the caller stops at the first error, one
    // empty file blocks the whole signing with nothing written.
    if (d.boyut == 0)
        return TDegerSonucu<TManifestDosyasi>::hata(QStringLiteral("Dosya boş: %1").arg(yol));
    return d;
}

const QString kImzaKullanim = QStringLiteral(
    "Kullanım: dorvanta-cli update sign KLASOR --version SÜRÜM [--target PLATFORM] "
    "[--rollback] [--key ANAHTAR_DOSYASI]");

const TCliKomut kImzala(
    QStringLiteral("update sign"),
    QStringLiteral("update sign KLASOR --version SÜRÜM [--target PLATFORM] [--rollback] "
                   "[--key ANAHTAR_DOSYASI]   klasördeki programların imzalı güncelleme "
                   "listesini (manifest.txt, manifest.imza) yazar"),
    [](const QStringList& a, TCliOrtam& o) {
        // Program and platform start from the running program's own values; --target overrides the
        // platform, and that platform also decides which file names are collected below.
        QString yol = kVarsayilanAnahtar, klasor;
        TManifest m;
        m.program = ProgramAdi();
        m.platform = PlatformAdi();
        for (int i = 0; i < a.size(); ++i) {
            if (a[i] == QLatin1String("--key")) {
                if (!anahtarSecenegi(a, i, &yol, o)) return 2;
            } else if (a[i] == QLatin1String("--version")) {
                if (!anahtarSecenegi(a, i, &m.surum, o)) return 2;
            } else if (a[i] == QLatin1String("--target")) {
                if (!anahtarSecenegi(a, i, &m.platform, o)) return 2;
            } else if (a[i] == QLatin1String("--rollback")) {
                m.geriDonus = true;
            } else if (klasor.isEmpty() && !a[i].startsWith(QLatin1String("--"))) {
                klasor = a[i];
            } else {
                o.err << kImzaKullanim << Qt::endl;
                return 2;
            }
        }
        if (klasor.isEmpty() || m.surum.isEmpty()) {
            o.err << kImzaKullanim << Qt::endl;
            return 2;
        }
        // Checked before any file is read, so a bad version fails with code 2 without touching the
        // folder or the key.
        if (!SurumGecerli(m.surum)) {
            o.err << "Sürüm geçersiz (noktalarla ayrılmış sayılar olmalı): " << m.surum << Qt::endl;
            return 2;
        }
        const QDir d(klasor);
        // Each name from ProgramDosyalari::Adlar for the target platform must exist in the folder
        // and be non-empty; the first one that fails stops with code 1 and nothing is written.
        // Files in the folder that are not in that list are not put in the manifest.
        for (const QString& ad : ProgramDosyalari::Adlar(m.platform)) {
            const TDegerSonucu<TManifestDosyasi> ozet = dosyaOzeti(d.filePath(ad));
            if (!ozet) {
                o.err << ozet.mesaj() << Qt::endl;
                return 1;
            }
            m.dosyalar << *ozet;
        }
        // Milliseconds are dropped from the UTC time, so a clock reading of 12:34:56.789 is stored
        // as 12:34:56.
        m.tarih = QDateTime::currentDateTimeUtc();
        m.tarih.setTime(
            QTime(m.tarih.time().hour(), m.tarih.time().minute(), m.tarih.time().second()));
        // These exact bytes are both signed and written as the manifest file, so the file on disk
        // matches its signature byte for byte.
        const QByteArray metin = m.Metin();
        // What is signed must read back as itself (a name or platform that the
        // program would refuse is caught here, not on every computer).
        if (const TDegerSonucu<TManifest> geri = TManifest::Coz(metin); !geri) {
            o.err << geri.mesaj() << Qt::endl;
            return 2;
        }
        // The key file is read only after the manifest is built and checked, so argument and
        // folder errors show up without needing the key.
        TDegerSonucu<QByteArray> gizli = Imza::GizliAnahtarOku(yol);
        if (!gizli) {
            o.err << gizli.mesaj() << Qt::endl;
            return 1;
        }
        // The key is moved out of the result into a local buffer, which is zeroed right after
        // signing whether or not signing succeeded.
        QByteArray anahtar = std::move(gizli).deger();
        const TDegerSonucu<QString> imza = Imza::Imzala(metin, anahtar);
        anahtar.fill('\0');
        if (!imza) {
            o.err << imza.mesaj() << Qt::endl;
            return 1;
        }
        // The manifest is written first, then the signature with a trailing newline; each write is
        // whole or not at all on its own, but if the signature write fails the manifest has
        // already been replaced and the command returns 1.
        for (const auto& [ad, icerik] :
             {std::pair{Manifest::kDosyaAdi, metin},
              std::pair{Manifest::kImzaAdi, (*imza + QLatin1Char('\n')).toLatin1()}})
            if (const TSonuc s = dosyaYaz(d.filePath(ad), icerik); !s) {
                o.err << s.mesaj() << Qt::endl;
                return 1;
            }
        o.out << "Güncelleme listesi yazıldı: " << d.filePath(Manifest::kDosyaAdi) << " (sürüm "
              << m.surum << ", " << m.platform << (m.geriDonus ? ", geri dönüş" : "") << ")"
              << Qt::endl;
        return 0;
    });

}  // namespace
