/*
 * Works out where a program of this installation keeps its files, starting from the running
 * program file's folder and name. AyarKlasoru settles the shared settings folder through
 * AyarKlasoruSec, and OrtakAyarDosyasi, KurulumAyarDosyasi and KorunanAyarDosyasi build on that
 * folder. KisiselAyarDosyasi puts the per-user file under the user config location, creating its
 * folder and moving older files there on each call. KisiselYanDosya goes through
 * KisiselAyarDosyasi, so it has the same side effects.
 */
#include "core/yollar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Yollar {

QString ProgramDosyaAdi() {
    const QString yol = QCoreApplication::applicationFilePath();
    const QString ad = QFileInfo(yol).completeBaseName();
    // An empty base name falls back to "Dorvanta", so the derived names never become a bare
    // ".ini".
    return ad.isEmpty() ? QStringLiteral("Dorvanta") : ad;
}

QString ProgramKlasoru() {
    return QCoreApplication::applicationDirPath();
}

#ifndef DORVANTA_SISTEM_PROGRAM_KLASORU
// The build may define both folders; these values apply only when it does not.
#define DORVANTA_SISTEM_PROGRAM_KLASORU "/usr/lib/dorvanta"
#endif
#ifndef DORVANTA_SISTEM_AYAR_KLASORU
#define DORVANTA_SISTEM_AYAR_KLASORU "/etc/dorvanta"
#endif

QString SistemProgramKlasoru() {
    return QStringLiteral(DORVANTA_SISTEM_PROGRAM_KLASORU);
}

QString SistemAyarKlasoru() {
    return QStringLiteral(DORVANTA_SISTEM_AYAR_KLASORU);
}

namespace {
// Links and "..": the same folder compares equal however it is named.
QString gercekYol(const QString& yol) {
    const QFileInfo fi(yol);
    const QString gercek = fi.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so such a folder is compared by
    // its cleaned absolute path, e.g. "/usr/lib/dorvanta/../dorvanta" becomes "/usr/lib/dorvanta".
    return gercek.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : gercek;
}
}  // namespace

QString AyarKlasoruSec(const QString& programKlasoru, const QString& ortamKlasoru,
                       const QString& sistemProgramKlasoru, const QString& sistemAyarKlasoru) {
    // A variable holding only spaces counts as unset; a set one is cleaned but need not exist.
    if (!ortamKlasoru.trimmed().isEmpty()) return QDir::cleanPath(ortamKlasoru);
    // An empty system program folder turns this rule off.
    if (!sistemProgramKlasoru.isEmpty() &&
        gercekYol(programKlasoru) == gercekYol(sistemProgramKlasoru))
        return QDir::cleanPath(sistemAyarKlasoru);
    // The program folder is returned as given, without cleaning.
    return programKlasoru;
}

QString AyarKlasoru() {
    return AyarKlasoruSec(ProgramKlasoru(), qEnvironmentVariable("DORVANTA_AYAR_KLASORU"),
                          SistemProgramKlasoru(), SistemAyarKlasoru());
}

bool SistemKurulumuMu() {
    // The environment variable is ignored here, so this answers true even when the settings are
    // redirected elsewhere.
    return gercekYol(ProgramKlasoru()) == gercekYol(SistemProgramKlasoru());
}

QString OrtakAyarDosyasi() {
    // A program file named zelvora reads <settings folder>/zelvora.ini.
    return QDir(AyarKlasoru()).filePath(ProgramDosyaAdi() + QStringLiteral(".ini"));
}

namespace {
// Earlier versions kept the per-user file and its side files (<name>_*) in the
// user data folder, beside the embedded database. They move once, on the first
// start that finds no file in the config folder; the database stays.
void eskiKisiselDosyalariTasi(const QString& ad, const QString& yeniKlasor) {
    // Once the new ini exists, every later call stops here, so the move happens at most once.
    if (QFileInfo::exists(QDir(yeniKlasor).filePath(ad + QStringLiteral(".ini")))) return;
    const QString eskiKok = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (eskiKok.isEmpty()) return;
    const QDir eski(QDir(eskiKok).filePath(ad));
    if (!eski.exists(ad + QStringLiteral(".ini"))) return;
    // Old and new folders being the same leaves nothing to move.
    if (gercekYol(eski.absolutePath()) == gercekYol(yeniKlasor)) return;
    const QStringList dosyalar =
        eski.entryList({ad + QStringLiteral(".ini"), ad + QStringLiteral("_*")}, QDir::Files);
    for (const QString& f : dosyalar) {
        const QString hedef = QDir(yeniKlasor).filePath(f);
        // An existing target is never overwritten; a rename that fails leaves that file in the old
        // folder.
        if (!QFileInfo::exists(hedef)) QFile::rename(eski.filePath(f), hedef);
    }
}
}  // namespace

QString KisiselAyarDosyasi() {
    const QString ad = ProgramDosyaAdi();
    const QString kok = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a config location the path is relative to the working folder; no folder is made and
    // nothing moves.
    if (kok.isEmpty()) return ad + QLatin1Char('/') + ad + QStringLiteral(".ini");
    const QString klasor = QDir(kok).filePath(ad);
    QDir().mkpath(klasor);
    eskiKisiselDosyalariTasi(ad, klasor);
    return QDir(klasor).filePath(ad + QStringLiteral(".ini"));
}

QString KisiselYanDosya(const QString& sonek) {
    QString yol = KisiselAyarDosyasi();
    // The path always ends in ".ini": ".../zelvora/zelvora.ini" with "_Teklifler.flt" gives
    // ".../zelvora/zelvora_Teklifler.flt", one of the <name>_* files moved above.
    yol.chop(4);  // ".ini"
    return yol + sonek;
}

QString KurulumAyarDosyasi() {
    // The name is fixed rather than the program's own, so the service and the command line reach
    // the desktop program's file.
    return QDir(AyarKlasoru()).filePath(QStringLiteral("Dorvanta.ini"));
}

QString VarsayilanVeritabani() {
    // Relative to the program folder, not to the settings folder.
    return QDir(ProgramKlasoru()).filePath(QStringLiteral("vt/teklif.fdb"));
}

QString KorunanAyarDosyasi(const QString& ortakAyarDosyasi) {
    QFileInfo fi(ortakAyarDosyasi);
    // "/etc/dorvanta/Dorvanta.ini" gives "/etc/dorvanta/Dorvanta.gizli".
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".gizli"));
}

}  // namespace Yollar
