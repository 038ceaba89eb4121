#pragma once
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/ayaranahtari.h"
#include "core/sonuc.h"
#include "update/manifest.h"

class QIODevice;

// New program versions come from the maker's update server. Its address and the
// public key that every file on it must be signed with are settings of the
// installation, in the shared settings file, section [GUNCELLEME]:
//   Sunucu      = "host" (https), "scheme://host[:port]", or a full address of the
//                 update folder; a bare host gets the folder /norvek/YazilimGuncellemeleri/
//   AcikAnahtar = the Ed25519 public key, base64 (dorvanta-cli update keygen)
// The program's files lie in <folder>/Dorvanta/<platform>/: Dorvanta, zelvora, and
// the signed list of them, manifest.txt with its signature manifest.imza
// (update/manifest.h), which names the version.
namespace GuncellemeAyari {
extern const TAyarAnahtari<QString> Sunucu;
extern const TAyarAnahtari<QString> AcikAnahtar;
}  // namespace GuncellemeAyari

struct TGuncellemeAyarlari {
    QString sunucu;
    QString acikAnahtar;
    // A small file (the manifest, its signature) must come whole in zamanAsimiMs; a program
    // file in indirmeSuresiMs, and it fails earlier when no byte came for zamanAsimiMs.
    int zamanAsimiMs = 30000;
    int indirmeSuresiMs = 30 * 60 * 1000;

    static TGuncellemeAyarlari Oku(const TAyarDosyasi& ini);

    // The update folder ("…/norvek/YazilimGuncellemeleri/"); empty when no server is set
    // or the address is not an http(s) address.
    QString GuncellemeAdresi() const;
    // The folder of this program on this platform: GuncellemeAdresi + "Dorvanta/" +
    // platform + "/".
    QString KlasorAdresi() const;
};

// "linux-x86_64", "windows-x86_64": the platform's folder on the update server.
QString PlatformAdi();

// The program files of an installation, by their fixed names (not the running
// file's): the desktop program and the rate service, with ".yen" (newly received)
// and ".esk" (just replaced) beside them.
namespace ProgramDosyalari {
QString Program();  // "Dorvanta" ("Dorvanta.exe" on Windows)
QString Hizmet();   // "zelvora" ("Zelvora.exe" on Windows)
// Both names as a platform's folder on the update server has them.
QStringList Adlar(const QString& platform);
QString Yeni(const QString& dosya);  // "Dorvanta.yen"
QString Eski(const QString& dosya);  // "Dorvanta.esk"
// The folder whose files an update replaces: the running program's folder. Tests
// point it at a scratch folder.
QString Klasor();
void setKlasor(const QString& klasor);  // empty: the running program's folder again
// Whether the folder belongs to a system package (under /usr): the package manager
// replaces its files, never the program itself.
bool PaketKurulumuMu(const QString& klasor);
// Puts a new content in place of the file `ad` of the folder: written whole under a
// temporary name, then "ad.yen"; "ad" becomes "ad.esk" (an older .yen and .esk are
// deleted first) and "ad.yen" becomes "ad". When a rename fails the old file keeps
// its name and the reason is answered.
TSonuc YerineKoy(const QString& klasor, const QString& ad, const QByteArray& icerik);
// Starts a program (the new program file after an update) without waiting, and
// without handing it this process's open files: the database engine does not mark
// them close-on-exec, and a new program that inherited the database file and its
// lock could not open that database itself. For a process about to end: every
// open file of this process is marked close-on-exec.
bool Baslat(const QString& program);
}  // namespace ProgramDosyalari

// Same main version: the parts up to and including the first "." are equal (a text
// without "." has an empty part).
bool AyniAnaSurum(const QString& a, const QString& b);
// Whether a version is offered to a program of version `mevcut`: a valid version
// of the same main version that is higher, or lower when its manifest says it is
// a rollback. The same version is never offered.
bool SurumSunulur(const QString& mevcut, const QString& sunulan, bool geriDonus = false);

// A transfer's progress, for the window's progress bar: the expected size when it
// begins (-1 unknown), the bytes received so far, its end.
struct TIlerleme {
    std::function<void(qint64 beklenen)> basla;
    std::function<void(qint64 alinan)> ilerle;
    std::function<void()> bitir;
};

// HTTP GET as the update server wants it (HttpGetir: no cookies, no proxy, no
// authentication). A reply other than 2xx (never read), a transfer cut short (less
// than its Content-Length), one larger than `enBuyuk` or one that has not ended
// within `toplamSureMs` is a failure with a Turkish reason; with `durgunSureMs`,
// also one that stood still that long. Blocks with a local event loop that lets
// windows repaint but takes no user input.
class TGuncellemeIndirici {
  public:
    explicit TGuncellemeIndirici(int toplamSureMs = 30000, int durgunSureMs = 0)
        : m_toplamSureMs(toplamSureMs), m_durgunSureMs(durgunSureMs) {}
    TDegerSonucu<QByteArray> Getir(const QString& adres, qint64 enBuyuk,
                                   const TIlerleme& ilerleme = {});
    // Writes the body into `hedef` as it comes; answers its size.
    TDegerSonucu<qint64> Indir(const QString& adres, QIODevice& hedef, qint64 enBuyuk,
                               const TIlerleme& ilerleme = {});

  private:
    int m_toplamSureMs;
    int m_durgunSureMs;
};

// Restarts a system service after its program file was replaced. Behind an
// interface so that tests put a stand-in in.
class THizmetDenetimi {
  public:
    virtual ~THizmetDenetimi() = default;
    // Success also when the service is not installed here (nothing to restart).
    virtual TSonuc YenidenBaslat(const QString& ad) = 0;
};

// systemd: "systemctl restart <ad>" for an installed unit (Hizmet::KuruluMu).
class TSystemdHizmetDenetimi : public THizmetDenetimi {
  public:
    TSonuc YenidenBaslat(const QString& ad) override;
};

// The outcome of a version check, with the lines the update window shows.
struct TSurumDurumu {
    enum Tur { Erisilemedi, Guncel, YeniSurum };
    Tur tur = Erisilemedi;
    QString mevcut;
    QString sunulan;  // the offered version; empty unless YeniSurum
    QString neden;    // why the server could not be used (Erisilemedi)
    QStringList MesajSatirlari() const;
};

// A manifest as it came from the server: its exact bytes and signature (stored as
// they are) and what they say.
struct TAlinanManifest {
    QByteArray metin;
    QString imza;
    TManifest manifest;
};

// The update of a program folder from the update server, the part of the update
// window that does the work.
//
// The signed manifest comes first; each file is then downloaded into a temporary
// file in the folder, hashed as its bytes arrive and stopped at the size the
// manifest gives. Only when every file is the one the manifest lists are the
// files, the manifest and its signature stored in AYARLAR (UYG_1, UYG_2,
// UYG_SURUMNU, UYG_MANIFEST, UYG_MANIFEST_IMZA in one transaction; the per-file
// signature columns of older programs are emptied) and put in place (old file ->
// .esk, new file under the fixed name). A refused or failed download changes no
// file name and no column.
class TGuncelleyici {
  public:
    TGuncelleyici(TGuncellemeAyarlari ayar, QString klasor, QSqlDatabase db,
                  THizmetDenetimi* hizmet);

    // "Dosya 1/2 indiriliyor..." and the like, as the work goes on.
    std::function<void(const QString&)> durumYaz;
    TIlerleme ilerleme;

    TSurumDurumu SurumKontrol(const QString& mevcut);
    // The manifest of this program and platform, when it came and its signature holds.
    TDegerSonucu<TAlinanManifest> ManifestiAl();
    // Answers the manifest's text when it came and its signature holds.
    TDegerSonucu<QString> SurumDosyasiniAl();
    // Downloads, checks, stores and puts in place the offered version. Only an
    // administrator; not in a package installation. Refuses a version the running
    // program (setMevcutSurum, by default this program's) is not offered, and a
    // manifest signed before the one the database holds (a replay).
    TSonuc Guncelle(const QString& sunulan);
    void setMevcutSurum(const QString& s) { m_mevcut = s; }
    // What went wrong after the files were in place (the service restart); empty when nothing.
    QStringList uyarilar() const { return m_uyarilar; }

    void setEnBuyukBoyut(qint64 b) { m_enBuyuk = b; }
    static constexpr qint64 kEnBuyukProgram = 512LL * 1024 * 1024;
    static constexpr qint64 kEnBuyukSurum = 64 * 1024;
    static constexpr qint64 kEnBuyukImza = 1024;

  private:
    struct TIndirilen;
    TSonuc indir(const TManifest& m, const QString& dosya, TIndirilen& sonuc);
    TSonuc tekrarDegil(const TManifest& m);

    TGuncellemeAyarlari m_ayar;
    QString m_klasor;
    QSqlDatabase m_db;
    THizmetDenetimi* m_hizmet;
    qint64 m_enBuyuk = kEnBuyukProgram;
    QStringList m_uyarilar;
    QString m_mevcut;
};
