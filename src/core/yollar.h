#pragma once
#include <QString>

// Where a program of this installation finds its files. Every name follows the
// running program file, so a renamed program brings its own settings along.
namespace Yollar {
// The running program file's name without folder and extension ("Dorvanta").
QString ProgramDosyaAdi();
// The folder of the running program file.
QString ProgramKlasoru();
// The shared settings file beside the program file: <folder>/<name>.ini
QString OrtakAyarDosyasi();
// The per-user settings file: <user data folder>/<name>/<name>.ini (the folder is created).
QString KisiselAyarDosyasi();
// The per-user file's path without extension followed by a suffix ("_Teklifler.flt").
QString KisiselYanDosya(const QString& sonek);
// The default database path of the desktop program: <program folder>/vt/teklif.fdb
QString VarsayilanVeritabani();
// The shared settings file of the desktop program in this program's folder
// (the service and the command line are installed beside it): <folder>/Dorvanta.ini
QString KurulumAyarDosyasi();
// The protected settings file beside a shared settings file.
QString KorunanAyarDosyasi(const QString& ortakAyarDosyasi);
}  // namespace Yollar
