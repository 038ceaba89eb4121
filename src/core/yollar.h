#pragma once
#include <QString>

// Where a program of this installation finds its files. Every name follows the
// running program file, so a renamed program brings its own settings along.
namespace Yollar {
// The running program file's name without folder and extension ("Dorvanta").
QString ProgramDosyaAdi();
// The folder of the running program file.
QString ProgramKlasoru();

// The folder of the installation's shared settings (Dorvanta.ini, Dorvanta.gizli),
// decided here and nowhere else:
// - DORVANTA_AYAR_KLASORU names a folder: that folder;
// - the program runs from the system installation's program folder (the package's
//   /usr/lib/dorvanta): the system settings folder (/etc/dorvanta), which the
//   administrator keeps and the users only read;
// - otherwise (a copied, portable installation): the program's own folder.
QString AyarKlasoru();
// The rule itself, for any folders (the test's scratch folders).
QString AyarKlasoruSec(const QString& programKlasoru, const QString& ortamKlasoru,
                       const QString& sistemProgramKlasoru, const QString& sistemAyarKlasoru);
// The system installation's folders, fixed when the programs are built.
QString SistemProgramKlasoru();
QString SistemAyarKlasoru();
// Whether this program runs from the system installation's program folder.
bool SistemKurulumuMu();

// The shared settings file: <settings folder>/<name>.ini
QString OrtakAyarDosyasi();
// The per-user settings file: <user config folder>/<name>/<name>.ini (the folder is
// created; a file of an earlier version in <user data folder>/<name>/ moves there once).
QString KisiselAyarDosyasi();
// The per-user file's path without extension followed by a suffix ("_Teklifler.flt").
QString KisiselYanDosya(const QString& sonek);
// The default database path of the desktop program: <program folder>/vt/teklif.fdb
QString VarsayilanVeritabani();
// The shared settings file of the desktop program in this installation's settings
// folder (the service and the command line are installed beside it):
// <settings folder>/Dorvanta.ini
QString KurulumAyarDosyasi();
// The protected settings file beside a shared settings file.
QString KorunanAyarDosyasi(const QString& ortakAyarDosyasi);
}  // namespace Yollar
