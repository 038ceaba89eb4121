/*
 * Checks for and installs new versions of the desktop program and its service from an update
 * server. Settings come from the ini file and give the server folder. ManifestiAl fetches the
 * manifest and its signature and verifies them. SurumKontrol compares the manifest's version with
 * the running one. Guncelle runs the checks, fetches the manifest again, refuses replays,
 * downloads both files into hashed temporary files, stores them in AYARLAR in one transaction,
 * then renames them into place and restarts the service. ProgramDosyalari keeps one shared state,
 * a folder override that Klasor reads.
 */
#include "update/guncelleme.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QUrl>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#endif

#include "core/dm1.h"
#include "core/hizmet.h"
#include "core/httpgetir.h"
#include "core/yetki.h"
#include "core/yollar.h"
#include "update/imza.h"

namespace GuncellemeAyari {
// Both keys default to empty; Oku trims them, and an empty Sunucu makes GuncellemeAdresi and
// KlasorAdresi answer empty.
const TAyarAnahtari<QString> Sunucu(QStringLiteral("GUNCELLEME"), QStringLiteral("Sunucu"), {});
const TAyarAnahtari<QString> AcikAnahtar(QStringLiteral("GUNCELLEME"),
                                         QStringLiteral("AcikAnahtar"), {});
}  // namespace GuncellemeAyari

namespace {
// The folder used when the configured address has no path or only "/".
const QString kVarsayilanKlasor = QStringLiteral("/norvek/YazilimGuncellemeleri/");
// UYG_SURUMNU is VARCHAR(50).
constexpr int kEnUzunSurum = 50;
}  // namespace

// Trimming here lets stray spaces around an ini value still give a valid address and a decodable
// key.
TGuncellemeAyarlari TGuncellemeAyarlari::Oku(const TAyarDosyasi& ini) {
    TGuncellemeAyarlari a;
    a.sunucu = GuncellemeAyari::Sunucu.oku(ini).trimmed();
    a.acikAnahtar = GuncellemeAyari::AcikAnahtar.oku(ini).trimmed();
    return a;
}

QString TGuncellemeAyarlari::GuncellemeAdresi() const {
    QString s = sunucu.trimmed();
    if (s.isEmpty()) return {};
    // A bare host is reached over https.
    if (!s.contains(QLatin1String("://"))) s = QStringLiteral("https://") + s;
    // StrictMode makes a malformed address invalid instead of being silently repaired, so the
    // isValid test below rejects it.
    QUrl u(s, QUrl::StrictMode);
    const QString sema = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() ||
        (sema != QLatin1String("http") && sema != QLatin1String("https")))
        return {};
    QString yol = u.path();
    // The trailing slash matters because callers append file and folder names directly to this
    // string.
    if (yol.isEmpty() || yol == QLatin1String("/")) yol = kVarsayilanKlasor;
    if (!yol.endsWith(QLatin1Char('/'))) yol += QLatin1Char('/');
    u.setPath(yol);
    // Query, fragment and user info are dropped, so file names appended later form a plain path
    // and no credentials are sent.
    u.setQuery(QString());
    u.setFragment(QString());
    u.setUserInfo(QString());
    return u.toString();
}

QString TGuncellemeAyarlari::KlasorAdresi() const {
    const QString kok = GuncellemeAdresi();
    if (kok.isEmpty()) return {};
    // The empty result is passed through rather than extended, so callers can keep testing isEmpty
    // to mean "no usable server".
    return kok + ProgramAdi() + QLatin1Char('/') + PlatformAdi() + QLatin1Char('/');
}

// kernelType "winnt" becomes "windows". The architecture is the one the program was built for, not
// the machine's, so a build always asks for files of its own kind.
QString PlatformAdi() {
    QString cekirdek = QSysInfo::kernelType();
    if (cekirdek == QLatin1String("winnt")) cekirdek = QStringLiteral("windows");
    return cekirdek + QLatin1Char('-') + QSysInfo::buildCpuArchitecture();
}

namespace ProgramDosyalari {
namespace {
// A function-local static holds the override; an empty value means Klasor falls back to the
// running program's folder.
QString& klasorDegeri() {
    static QString k;
    return k;
}
}  // namespace

QString Program() {
#ifdef Q_OS_WIN
    return QStringLiteral("Dorvanta.exe");
#else
    return QStringLiteral("Dorvanta");
#endif
}
QString Hizmet() {
#ifdef Q_OS_WIN
    return QStringLiteral("Zelvora.exe");
#else
    return QStringLiteral("zelvora");
#endif
}
// Chooses by the platform text's prefix, not by the build, so it can name the files of another
// platform's folder.
QStringList Adlar(const QString& platform) {
    if (platform.startsWith(QLatin1String("windows-")))
        return {QStringLiteral("Dorvanta.exe"), QStringLiteral("Zelvora.exe")};
    return {QStringLiteral("Dorvanta"), QStringLiteral("zelvora")};
}
// completeBaseName drops only the last suffix, so "Dorvanta.exe" and "Dorvanta" both give
// "Dorvanta.yen".
QString Yeni(const QString& dosya) {
    return QFileInfo(dosya).completeBaseName() + QStringLiteral(".yen");
}
QString Eski(const QString& dosya) {
    return QFileInfo(dosya).completeBaseName() + QStringLiteral(".esk");
}
QString Klasor() {
    return klasorDegeri().isEmpty() ? Yollar::ProgramKlasoru() : klasorDegeri();
}
void setKlasor(const QString& klasor) {
    klasorDegeri() = klasor;
}
bool PaketKurulumuMu(const QString& klasor) {
    // canonicalFilePath resolves symlinks but is empty for a path that does not exist; the cleaned
    // absolute path is then used instead.
    QString yol = QFileInfo(klasor).canonicalFilePath();
    if (yol.isEmpty()) yol = QDir::cleanPath(QFileInfo(klasor).absoluteFilePath());
    return yol.startsWith(QLatin1String("/usr/"));
}
}  // namespace ProgramDosyalari

// Compares the prefix up to and including the first dot. "3.2" and "3.9" share "3.", while "3.9"
// and "4.0" do not. Two versions without a dot both give an empty prefix and count as equal.
bool AyniAnaSurum(const QString& a, const QString& b) {
    auto ana = [](const QString& s) {
        const qsizetype n = s.indexOf(QLatin1Char('.'));
        return n < 0 ? QString() : s.left(n + 1);
    };
    return ana(a) == ana(b);
}

// Refuses when the comparison yields no value, when it yields zero, or when the main versions
// differ. Otherwise a positive result is offered, and a negative one only when geriDonus is set.
bool SurumSunulur(const QString& mevcut, const QString& sunulan, bool geriDonus) {
    const std::optional<int> k = SurumKarsilastir(sunulan, mevcut);
    if (!k || *k == 0 || !AyniAnaSurum(mevcut, sunulan)) return false;
    return *k > 0 || geriDonus;
}

// ---------------------------------------------------------------- downloads

TDegerSonucu<QByteArray> TGuncellemeIndirici::Getir(const QString& adres, qint64 enBuyuk,
                                                    const TIlerleme& ilerleme) {
    QByteArray govde;
    // Adapts the QByteArray to QIODevice so that Getir reuses Indir's streaming and size limit.
    // Every write is appended whole, and reads always fail.
    class TBellek : public QIODevice {
      public:
        explicit TBellek(QByteArray& b) : m_b(b) { open(QIODevice::WriteOnly); }
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char* v, qint64 n) override {
            m_b.append(v, n);
            return n;
        }

      private:
        QByteArray& m_b;
    } bellek(govde);
    // The enBuyuk limit is enforced inside Indir; on failure the partly filled buffer is
    // discarded.
    const TDegerSonucu<qint64> r = Indir(adres, bellek, enBuyuk, ilerleme);
    if (!r) return r.sonuc();
    return govde;
}

// Copies the time limits and progress callbacks into the request and turns each THttpSonucu kind
// into a Turkish message.
TDegerSonucu<qint64> TGuncellemeIndirici::Indir(const QString& adres, QIODevice& hedef,
                                                qint64 enBuyuk, const TIlerleme& ilerleme) {
    THttpIstegi istek;
    istek.enBuyuk = enBuyuk;
    istek.toplamSureMs = m_toplamSureMs;
    istek.durgunSureMs = m_durgunSureMs;
    istek.basla = ilerleme.basla;
    istek.ilerle = ilerleme.ilerle;
    const THttpSonucu r = HttpGetir(adres, hedef, istek);
    // bitir is called only for a transfer that began, so a progress bar that got basla also gets
    // its end.
    if (r.basladi && ilerleme.bitir) ilerleme.bitir();
    auto hata = [](const QString& m) { return TDegerSonucu<qint64>::hata(m); };
    switch (r.tur) {
        case THttpSonucu::Tamam:
            return r.alinan;
        case THttpSonucu::GecersizAdres:
            return hata(QStringLiteral("Geçersiz adres: %1").arg(adres));
        case THttpSonucu::Durum:
            return hata(QStringLiteral("Sunucu dosyayı vermedi (HTTP %1): %2")
                            .arg(r.httpDurumu)
                            .arg(adres));
        case THttpSonucu::ZamanAsimi:
            return hata(QStringLiteral("Sunucu zamanında cevap vermedi: %1").arg(adres));
        case THttpSonucu::CokBuyuk:
            return hata(QStringLiteral("Dosya izin verilenden büyük (en çok %1 bayt): %2")
                            .arg(enBuyuk)
                            .arg(adres));
        case THttpSonucu::YazmaHatasi:
            return hata(QStringLiteral("İndirilen dosya yazılamadı: %1").arg(r.ayrinti));
        case THttpSonucu::Eksik:
            return hata(QStringLiteral("Dosya eksik indi (%1 / %2 bayt): %3")
                            .arg(r.alinan)
                            .arg(r.beklenen)
                            .arg(adres));
        // Network errors, and any kind not listed, reach the generic message after the switch,
        // which carries the detail text.
        case THttpSonucu::AgHatasi:
            break;
    }
    return hata(QStringLiteral("Dosya alınamadı: %1 (%2)").arg(adres, r.ayrinti));
}

// ---------------------------------------------------------------- service

TSonuc TSystemdHizmetDenetimi::YenidenBaslat(const QString& ad) {
    // A unit that is not installed counts as success, because there is nothing to restart.
    if (!Hizmet::KuruluMu(ad)) return {};
    QProcess p;
    p.start(Hizmet::SystemctlProgrami(), {QStringLiteral("restart"), ad});
    // The process gets 10 s to start and 90 s to finish. A failure's reason prefers systemctl's
    // stderr and falls back to QProcess's error text.
    if (!p.waitForStarted(10000))
        return TSonuc::hata(
            QStringLiteral("Hizmet yeniden başlatılamadı (%1): %2").arg(ad, p.errorString()));
    if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString neden = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return TSonuc::hata(QStringLiteral("Hizmet yeniden başlatılamadı (%1): %2")
                                .arg(ad, neden.isEmpty() ? p.errorString() : neden));
    }
    return {};
}

// ---------------------------------------------------------------- version check

QStringList TSurumDurumu::MesajSatirlari() const {
    // Erisilemedi and any unlisted value fall through to the lines after the switch, which add the
    // reason only when one is set.
    switch (tur) {
        case YeniSurum:
            return {
                QStringLiteral("Halen kullanmakta olduğunuz uygulamanın güncel sürümü mevcuttur:"),
                QStringLiteral("Mevcut sürüm: ") + mevcut,
                QStringLiteral("Güncel sürüm: ") + sunulan};
        case Guncel:
            return {
                QStringLiteral("Halen kullanmakta olduğunuz uygulama sürümü günceldir ve daha "
                               "yeni bir sürümü yoktur.")};
        case Erisilemedi:
            break;
    }
    QStringList l{QStringLiteral("Güncelleme sunucusuna erişmede sorun var!"),
                  QStringLiteral("Daha sonra tekrar deneyiniz...")};
    if (!neden.isEmpty()) l << neden;
    return l;
}

// ---------------------------------------------------------------- putting files in place

namespace ProgramDosyalari {
TSonuc YerineKoy(const QString& klasor, const QString& ad, const QByteArray& icerik) {
    const QDir k(klasor);
    const QString hedef = k.filePath(ad), yen = k.filePath(Yeni(ad)), esk = k.filePath(Eski(ad));
    auto hata = [&](const QString& neden) {
        return TSonuc::hata(QStringLiteral("%1 yerine konamadı: %2").arg(hedef, neden));
    };
    // Written whole under a temporary name first: a ".yen" is always complete.
    QTemporaryFile gecici(k.filePath(QLatin1Char('.') + ad + QStringLiteral(".XXXXXX")));
    // The temporary name begins with a dot and lies in the target folder, so the later renames
    // stay inside one directory.
    if (!gecici.open()) return hata(gecici.errorString());
    // A short write or a failed flush aborts here, and the temporary file is then removed
    // automatically.
    if (gecici.write(icerik) != icerik.size() || !gecici.flush()) return hata(gecici.errorString());
    // A new file gets owner rwx plus read and execute for group and others. A replaced file keeps
    // its permissions plus owner rwx, so it always stays executable.
    QFileDevice::Permissions izin = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther;
    if (QFileInfo::exists(hedef))
        izin = QFile::permissions(hedef) | QFileDevice::ReadOwner | QFileDevice::WriteOwner |
               QFileDevice::ExeOwner;
    gecici.setPermissions(izin);
    gecici.close();
    // A leftover .yen or .esk from an earlier run would block the renames, so both are removed
    // first.
    for (const QString& eski : {yen, esk})
        if (QFileInfo::exists(eski) && !QFile::remove(eski))
            return hata(QStringLiteral("%1 silinemedi").arg(eski));
    // Auto-removal is turned off so the renamed file survives gecici's destruction; after a failed
    // rename the temporary is deleted by hand.
    gecici.setAutoRemove(false);
    if (!gecici.rename(yen)) {
        QFile::remove(gecici.fileName());
        return hata(gecici.errorString());
    }
    // Records whether a target existed, so the rollback below renames .esk back only when there
    // was an old file.
    const bool vardi = QFileInfo::exists(hedef);
    if (vardi && !QFile::rename(hedef, esk)) {
        QFile::remove(yen);
        return hata(QStringLiteral("%1 adı değiştirilemedi").arg(hedef));
    }
    // If this last rename fails, the old file returns under its name and the .yen is deleted.
    if (!QFile::rename(yen, hedef)) {
        // The old file goes back under its name.
        if (vardi) QFile::rename(esk, hedef);
        QFile::remove(yen);
        return hata(QStringLiteral("%1 adı değiştirilemedi").arg(yen));
    }
    return {};
}

// Lists /proc/self/fd and sets FD_CLOEXEC on every descriptor from 3 upward; stdin, stdout and
// stderr stay inherited. A descriptor that fcntl cannot read, such as one already closed, is
// skipped.
bool Baslat(const QString& program) {
#ifdef Q_OS_UNIX
    const QStringList acik = QDir(QStringLiteral("/proc/self/fd"))
                                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& ad : acik) {
        bool ok = false;
        const int fd = ad.toInt(&ok);
        if (!ok || fd < 3) continue;
        const int bayrak = ::fcntl(fd, F_GETFD);
        if (bayrak >= 0) ::fcntl(fd, F_SETFD, bayrak | FD_CLOEXEC);
    }
#endif
    return QProcess::startDetached(program, {});
}
}  // namespace ProgramDosyalari

// ---------------------------------------------------------------- the update

struct TGuncelleyici::TIndirilen {
    // The fixed file name, used later by YerineKoy.
    QString ad;
    // The whole verified file held in memory, at most the size limit.
    QByteArray icerik;
};

namespace {
// Writes into a file and hashes what it writes: the file is checked against the
// manifest as its bytes arrive, not read back afterwards.
class TOzetleyenDosya : public QIODevice {
  public:
    // The device is opened WriteOnly at construction, because writes are refused until it is open.
    explicit TOzetleyenDosya(QIODevice& hedef)
        : m_hedef(hedef), m_ozet(QCryptographicHash::Sha256) {
        open(QIODevice::WriteOnly);
    }
    QByteArray ozet() const { return m_ozet.result(); }
    // Gives the wrapped device's error text, for the case where a write came up short.
    QString hedefHatasi() const { return m_hedef.errorString(); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Only the bytes the target accepted are hashed, so the hash always matches the file's
    // content. A short or failed write count goes back to the caller unchanged.
    qint64 writeData(const char* v, qint64 n) override {
        const qint64 yazilan = m_hedef.write(v, n);
        if (yazilan > 0) m_ozet.addData(QByteArrayView(v, yazilan));
        return yazilan;
    }

  private:
    QIODevice& m_hedef;
    QCryptographicHash m_ozet;
};
}  // namespace

// m_mevcut starts as this program's own version; setMevcutSurum replaces it.
TGuncelleyici::TGuncelleyici(TGuncellemeAyarlari ayar, QString klasor, QSqlDatabase db,
                             THizmetDenetimi* hizmet)
    : m_ayar(std::move(ayar)),
      m_klasor(std::move(klasor)),
      m_db(std::move(db)),
      m_hizmet(hizmet),
      m_mevcut(SurumNumarasi()) {}

// The server address and the public key are checked before any network traffic. The manifest may
// be at most kEnBuyukSurum bytes and its signature kEnBuyukImza. Manifest::Dogrula then checks the
// signature and that the manifest is for this program and platform.
TDegerSonucu<TAlinanManifest> TGuncelleyici::ManifestiAl() {
    using R = TDegerSonucu<TAlinanManifest>;
    const QString klasor = m_ayar.KlasorAdresi();
    if (klasor.isEmpty())
        return R::hata(
            m_ayar.sunucu.isEmpty()
                ? QStringLiteral(
                      "Güncelleme sunucusu ayarlanmamış (Dorvanta.ini, [GUNCELLEME] Sunucu).")
                : QStringLiteral("Güncelleme sunucusunun adresi geçersiz: %1").arg(m_ayar.sunucu));
    if (const TDegerSonucu<QByteArray> a = Imza::AcikAnahtarCoz(m_ayar.acikAnahtar); !a)
        return a.sonuc();
    TGuncellemeIndirici indirici(m_ayar.zamanAsimiMs);
    const TDegerSonucu<QByteArray> metin =
        indirici.Getir(klasor + Manifest::kDosyaAdi, kEnBuyukSurum);
    if (!metin) return metin.sonuc();
    const TDegerSonucu<QByteArray> imza = indirici.Getir(klasor + Manifest::kImzaAdi, kEnBuyukImza);
    if (!imza)
        return R::hata(
            QStringLiteral("Güncelleme listesinin imzası alınamadı: %1").arg(imza.mesaj()));
    TAlinanManifest a;
    a.metin = *metin;
    // The signature is read as Latin-1 and trimmed, so a trailing newline in the signature file
    // does not matter.
    a.imza = QString::fromLatin1(*imza).trimmed();
    TDegerSonucu<TManifest> m =
        Manifest::Dogrula(a.metin, a.imza, m_ayar.acikAnahtar, ProgramAdi(), PlatformAdi());
    if (!m) return m.sonuc();
    a.manifest = std::move(m).deger();
    return a;
}

// Answers the verified manifest's raw bytes decoded as UTF-8.
TDegerSonucu<QString> TGuncelleyici::SurumDosyasiniAl() {
    const TDegerSonucu<TAlinanManifest> a = ManifestiAl();
    if (!a) return a.sonuc();
    return QString::fromUtf8(a->metin);
}

// Any failure from ManifestiAl gives Erisilemedi with its message. Otherwise the result is
// YeniSurum only when SurumSunulur accepts the manifest's version, and Guncel in every other case.
TSurumDurumu TGuncelleyici::SurumKontrol(const QString& mevcut) {
    TSurumDurumu d;
    d.mevcut = mevcut;
    const TDegerSonucu<TAlinanManifest> a = ManifestiAl();
    if (!a) {
        d.tur = TSurumDurumu::Erisilemedi;
        d.neden = a.mesaj();
        return d;
    }
    const TManifest& m = a->manifest;
    if (SurumSunulur(mevcut, m.surum, m.geriDonus)) {
        d.tur = TSurumDurumu::YeniSurum;
        d.sunulan = m.surum;
    } else {
        d.tur = TSurumDurumu::Guncel;
    }
    return d;
}

// Downloads one listed file into a hashed temporary file, checks it against the manifest and loads
// it into t.icerik.
TSonuc TGuncelleyici::indir(const TManifest& m, const QString& ad, TIndirilen& t) {
    t.ad = ad;
    const TManifestDosyasi* liste = m.Dosya(ad);
    // A file that is not in the manifest is refused before any download.
    if (!liste)
        return TSonuc::hata(QStringLiteral("%1 reddedildi: güncelleme listesinde yok.").arg(ad));
    // A listed size above m_enBuyuk is refused up front, so nothing larger than the limit is ever
    // held in memory.
    if (liste->boyut > m_enBuyuk)
        return TSonuc::hata(QStringLiteral("%1 reddedildi: dosya izin verilenden büyük (en çok %2 "
                                           "bayt).")
                                .arg(ad)
                                .arg(m_enBuyuk));
    // The program file may take long, but not without end.
    TGuncellemeIndirici indirici(m_ayar.indirmeSuresiMs, m_ayar.zamanAsimiMs);
    // Into a temporary file beside the program: nothing under a program name
    // until the whole file has come and it is the one the manifest lists.
    QTemporaryFile gecici(
        QDir(m_klasor).filePath(QLatin1Char('.') + ad + QStringLiteral(".XXXXXX.indiriliyor")));
    // The temporary file is removed when gecici goes out of scope, whether the download succeeds
    // or fails.
    if (!gecici.open())
        return TSonuc::hata(QStringLiteral("Program klasörüne yazılamıyor: %1 (%2)")
                                .arg(m_klasor, gecici.errorString()));
    TOzetleyenDosya ozetleyen(gecici);
    // Never more than the listed size: a longer file stops there.
    const TDegerSonucu<qint64> r =
        indirici.Indir(m_ayar.KlasorAdresi() + ad, ozetleyen, liste->boyut, ilerleme);
    if (!r) return TSonuc::hata(QStringLiteral("%1 indirilemedi: %2").arg(ad, r.mesaj()));
    // DosyaDogrula compares the received byte count and the streamed SHA-256 with the manifest's
    // entry.
    if (const TSonuc d = Manifest::DosyaDogrula(m, ad, *r, ozetleyen.ozet()); !d) return d;
    // The file is read back from the start, because writing left the position at its end.
    if (!gecici.seek(0)) return TSonuc::hata(gecici.errorString());
    t.icerik = gecici.readAll();
    // A read that returns fewer bytes than were downloaded is treated as a read error.
    if (t.icerik.size() != *r)
        return TSonuc::hata(QStringLiteral("%1 okunamadı: %2").arg(ad, gecici.errorString()));
    return {};
}

// Returns success when the table has no row, or when UYG_MANIFEST is NULL, since there is then
// nothing to compare.
TSonuc TGuncelleyici::tekrarDegil(const TManifest& m) {
    QSqlQuery q(m_db);
    QString h;
    if (!SorguCalistir(q, QStringLiteral("SELECT UYG_MANIFEST, UYG_MANIFEST_IMZA FROM AYARLAR"), {},
                       &h))
        return TSonuc::hata(QStringLiteral("Veritabanındaki sürüm okunamadı: ") + h);
    if (!q.next() || q.value(0).isNull()) return {};
    // Only a manifest that holds counts; anything else in the row is no version.
    const TDegerSonucu<TManifest> kayitli =
        Manifest::Dogrula(q.value(0).toByteArray(), q.value(1).toString(), m_ayar.acikAnahtar,
                          ProgramAdi(), PlatformAdi());
    // A stored manifest that no longer verifies counts as absent. Only a stored manifest with a
    // strictly later tarih refuses, so the same manifest can be installed again.
    if (!kayitli || kayitli->tarih <= m.tarih) return {};
    return TSonuc::hata(
        QStringLiteral("Sunucudaki güncelleme listesi (sürüm %1, %2) veritabanındakinden "
                       "(sürüm %3, %4) daha eski; eski bir liste yeniden sunulmuş olabilir.")
            .arg(m.surum, m.tarih.toString(Qt::ISODate), kayitli->surum,
                 kayitli->tarih.toString(Qt::ISODate)));
}

namespace {
// Why this computer cannot take the offered version now; success when it can.
TSonuc guncellenebilir(const QString& klasor, const TGuncellemeAyarlari& ayar,
                       const QString& sunulan) {
    // Only local checks are done here, before anything is fetched; ManifestiAl checks the key
    // again.
    if (ProgramDosyalari::PaketKurulumuMu(klasor))
        return TSonuc::hata(QStringLiteral(
            "Bu kurulum sistem paketinden çalışıyor; yeni sürümü paket yöneticisi kurar."));
    // The version is stored in UYG_SURUMNU, so an empty version or one longer than its 50
    // characters is refused before any download.
    if (sunulan.isEmpty() || sunulan.size() > kEnUzunSurum)
        return TSonuc::hata(QStringLiteral("Sunulan sürüm geçersiz: %1").arg(sunulan));
    if (ayar.KlasorAdresi().isEmpty())
        return TSonuc::hata(QStringLiteral(
            "Güncelleme sunucusu ayarlanmamış (Dorvanta.ini, [GUNCELLEME] Sunucu)."));
    if (const TDegerSonucu<QByteArray> a = Imza::AcikAnahtarCoz(ayar.acikAnahtar); !a)
        return a.sonuc();
    const QFileInfo k(klasor);
    // The folder must be a writable directory, because both the temporary files and the renames
    // happen in it.
    if (!k.isDir() || !k.isWritable())
        return TSonuc::hata(QStringLiteral("Program klasörüne yazılamıyor: %1").arg(klasor));
    return {};
}

// Why the list fetched again is not the offered version for this program.
TSonuc sunulanSurumMu(const TManifest& m, const QString& sunulan, const QString& mevcut) {
    // The fetched manifest must name exactly the version the user was offered, so a list that
    // changed on the server is not installed unseen.
    if (m.surum != sunulan)
        return TSonuc::hata(
            QStringLiteral(
                "Sunucudaki sürüm değişti (%1, beklenen %2); sürümü yeniden denetleyiniz.")
                .arg(m.surum, sunulan));
    if (!SurumSunulur(mevcut, m.surum, m.geriDonus))
        return TSonuc::hata(
            SurumKarsilastir(m.surum, mevcut).value_or(0) < 0
                ? QStringLiteral("Sunucudaki sürüm (%1) çalışan sürümden (%2) eski ve geri dönüş "
                                 "olarak imzalanmamış; yüklenmedi.")
                      .arg(m.surum, mevcut)
                : QStringLiteral("Sunucudaki sürüm (%1) bu programa (%2) sunulmuyor.")
                      .arg(m.surum, mevcut));
    return {};
}

// Both programs, the version and the signed list in one transaction; the reason
// of a failure.
TSonuc veritabaninaKaydet(QSqlDatabase db, const TAlinanManifest& alinan, const QByteArray& program,
                          const QByteArray& hizmet) {
    // Everything runs inside one TIslem, so either all five columns change or none do.
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    QString h;
    // The per-file signature columns are set to NULL, so only the manifest and its signature
    // describe the stored files.
    bool ok = SorguCalistir(
        q,
        QStringLiteral("UPDATE AYARLAR SET UYG_1 = ?, UYG_1_IMZA = NULL, UYG_SURUMNU = ?, "
                       "UYG_2 = ?, UYG_2_IMZA = NULL, UYG_MANIFEST = ?, "
                       "UYG_MANIFEST_IMZA = ?"),
        {program, alinan.manifest.surum, hizmet, alinan.metin, alinan.imza}, &h);
    // The UPDATE has no WHERE clause, so exactly one AYARLAR row is required; zero rows is
    // reported as a missing settings row.
    if (ok && q.numRowsAffected() != 1) {
        ok = false;
        h = QStringLiteral("ayarlar satırı yok.");
    }
    if (ok) ok = islem.commit(&h);
    if (!ok) {
        // Any failure, including a failed commit, rolls back and returns the collected reason.
        islem.rollback();
        return TSonuc::hata(h);
    }
    return {};
}
}  // namespace

TSonuc TGuncelleyici::Guncelle(const QString& sunulan) {
    // Warnings belong to a single run, so they are cleared at the start of each one.
    m_uyarilar.clear();
    // The order is administrator rights first, then local checks, then network steps, so a refusal
    // costs no download.
    if (const TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    if (const TSonuc g = guncellenebilir(m_klasor, m_ayar, sunulan); !g) return g;

    auto yaz = [&](const QString& s) {
        if (durumYaz) durumYaz(s);
    };
    const QString degismedi = QStringLiteral("Hiçbir dosya ve ayar değiştirilmedi.");
    // Appends the "nothing changed" line to every failure that happens before the database write.
    auto reddet = [&](const TSonuc& s) {
        return TSonuc::hata(s.mesaj() + QLatin1Char('\n') + degismedi);
    };
    // Fetched again: the server may hold another list than the one the check saw.
    const TDegerSonucu<TAlinanManifest> alinan = ManifestiAl();
    if (!alinan) return reddet(alinan.sonuc());
    const TManifest& m = alinan->manifest;
    // Checks the offered version against the running program's version, m_mevcut.
    if (const TSonuc s = sunulanSurumMu(m, sunulan, m_mevcut); !s) return reddet(s);
    // The replay check compares the fetched manifest's tarih with the one stored in AYARLAR.
    if (const TSonuc t = tekrarDegil(m); !t) return reddet(t);

    TIndirilen program, hizmet;
    yaz(QStringLiteral("Dosya 1/2 indiriliyor..."));
    // The program file is downloaded first, then the service file; either failure stops before any
    // file or column changes.
    if (TSonuc s = indir(m, ProgramDosyalari::Program(), program); !s) return reddet(s);
    yaz(QStringLiteral("Dosya 2/2 indiriliyor..."));
    if (TSonuc s = indir(m, ProgramDosyalari::Hizmet(), hizmet); !s) return reddet(s);

    // Stored before the files change: when a rename fails below, this computer
    // still takes the new program from the database at its next login.
    if (const TSonuc s = veritabaninaKaydet(m_db, *alinan, program.icerik, hizmet.icerik); !s)
        return TSonuc::hata(QStringLiteral("Yeni sürüm veritabanına kaydedilemedi: ") + s.mesaj() +
                            QLatin1Char('\n') + degismedi);

    // The program file is replaced first. If the service file then fails, the program is already
    // new, and the message says the database holds the version.
    for (const TIndirilen* d : {&program, &hizmet})
        if (TSonuc s = ProgramDosyalari::YerineKoy(m_klasor, d->ad, d->icerik); !s)
            return TSonuc::hata(s.mesaj() + QLatin1Char('\n') +
                                QStringLiteral("Yeni sürüm veritabanına kaydedildi; bu bilgisayar "
                                               "onu bir sonraki girişte alır."));

    // The service is restarted under the fixed unit name "zelvora". A restart failure becomes a
    // warning, because the files are already in place.
    if (m_hizmet)
        if (const TSonuc s = m_hizmet->YenidenBaslat(QStringLiteral("zelvora")); !s)
            m_uyarilar << s.mesaj();
    return {};
}
