#include "core/yollar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Yollar {

QString ProgramDosyaAdi() {
    const QString yol = QCoreApplication::applicationFilePath();
    const QString ad = QFileInfo(yol).completeBaseName();
    return ad.isEmpty() ? QStringLiteral("Dorvanta") : ad;
}

QString ProgramKlasoru() {
    return QCoreApplication::applicationDirPath();
}

#ifndef DORVANTA_SISTEM_PROGRAM_KLASORU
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
    return gercek.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : gercek;
}
}  // namespace

QString AyarKlasoruSec(const QString& programKlasoru, const QString& ortamKlasoru,
                       const QString& sistemProgramKlasoru, const QString& sistemAyarKlasoru) {
    if (!ortamKlasoru.trimmed().isEmpty()) return QDir::cleanPath(ortamKlasoru);
    if (!sistemProgramKlasoru.isEmpty() &&
        gercekYol(programKlasoru) == gercekYol(sistemProgramKlasoru))
        return QDir::cleanPath(sistemAyarKlasoru);
    return programKlasoru;
}

QString AyarKlasoru() {
    return AyarKlasoruSec(ProgramKlasoru(), qEnvironmentVariable("DORVANTA_AYAR_KLASORU"),
                          SistemProgramKlasoru(), SistemAyarKlasoru());
}

bool SistemKurulumuMu() {
    return gercekYol(ProgramKlasoru()) == gercekYol(SistemProgramKlasoru());
}

QString OrtakAyarDosyasi() {
    return QDir(AyarKlasoru()).filePath(ProgramDosyaAdi() + QStringLiteral(".ini"));
}

QString KisiselAyarDosyasi() {
    const QString ad = ProgramDosyaAdi();
    const QString kok = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (kok.isEmpty()) return ad + QLatin1Char('/') + ad + QStringLiteral(".ini");
    const QString klasor = QDir(kok).filePath(ad);
    QDir().mkpath(klasor);
    return QDir(klasor).filePath(ad + QStringLiteral(".ini"));
}

QString KisiselYanDosya(const QString& sonek) {
    QString yol = KisiselAyarDosyasi();
    yol.chop(4);  // ".ini"
    return yol + sonek;
}

QString KurulumAyarDosyasi() {
    return QDir(AyarKlasoru()).filePath(QStringLiteral("Dorvanta.ini"));
}

QString VarsayilanVeritabani() {
    return QDir(ProgramKlasoru()).filePath(QStringLiteral("vt/teklif.fdb"));
}

QString KorunanAyarDosyasi(const QString& ortakAyarDosyasi) {
    QFileInfo fi(ortakAyarDosyasi);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".gizli"));
}

}  // namespace Yollar
