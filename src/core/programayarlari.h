#pragma once
#include "core/ayaranahtari.h"
#include "core/ayardosyasi.h"
#include "core/korunanayarlar.h"
#include "core/veritabani.h"

// The [DATABASE] keys of the shared settings file: where the database is. The
// sign-in window writes them; the desktop program, the command line and the
// service read them.
namespace VeritabaniAnahtarlari {
inline const TAyarAnahtari<QString> Sunucu(QStringLiteral("DATABASE"), QStringLiteral("Sunucu"),
                                           QStringLiteral("localhost"));
// The default path depends on the installation: read it with VeritabaniYolu.
inline const TAyarAnahtari<QString> Veritabani(QStringLiteral("DATABASE"),
                                               QStringLiteral("Veritabani"), QString());
// 1: the embedded engine on a local file. Kept as a number: older programs read it so.
inline const TAyarAnahtari<int> Yerel(QStringLiteral("DATABASE"), QStringLiteral("Yerel"), 0);
// 1: accounts mode. Each program user signs in as a database account of the same
// name with the role of their rights, and this computer keeps no database
// administrator's password (access/hesaplar.h). 0: every program connects as SYSDBA.
inline const TAyarAnahtari<int> Hesaplar(QStringLiteral("DATABASE"), QStringLiteral("Hesaplar"), 0);
// The rate service's own account in accounts mode.
inline const TAyarAnahtari<QString> KurHesabi(QStringLiteral("DATABASE"),
                                              QStringLiteral("KurHesabi"),
                                              QStringLiteral("ZELVORA"));
// The stored database path, or `varsayilan` when none is stored.
QString VeritabaniYolu(const TAyarDosyasi& a, const QString& varsayilan);
}  // namespace VeritabaniAnahtarlari

// The settings a program reads: the shared file beside the program (or the system
// folder), the user's own file, and the installation's protected settings. The
// paths follow the running program; tests and the service may point them elsewhere.
class TProgramAyarlari {
  public:
    TProgramAyarlari();

    TAyarDosyasi& ortak() { return m_ortak; }
    const TAyarDosyasi& ortak() const { return m_ortak; }
    TAyarDosyasi& kisisel() { return m_kisisel; }
    TKorunanAyarlar& korunan() { return m_korunan; }
    const TKorunanAyarlar& korunan() const { return m_korunan; }
    void setOrtakAyarYolu(const QString& yol);  // also moves the protected file beside it

    // The connection settings that the shared settings file names, with the
    // database administrator's password from the protected settings.
    TBaglantiBilgisi AyarlardanBaglanti() const;

  private:
    TAyarDosyasi m_ortak;
    TAyarDosyasi m_kisisel;
    TKorunanAyarlar m_korunan;
};
