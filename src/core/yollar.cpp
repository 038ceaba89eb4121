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

QString OrtakAyarDosyasi() {
    return QDir(ProgramKlasoru()).filePath(ProgramDosyaAdi() + QStringLiteral(".ini"));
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
    return QDir(ProgramKlasoru()).filePath(QStringLiteral("Dorvanta.ini"));
}

QString VarsayilanVeritabani() {
    return QDir(ProgramKlasoru()).filePath(QStringLiteral("vt/teklif.fdb"));
}

QString KorunanAyarDosyasi(const QString& ortakAyarDosyasi) {
    QFileInfo fi(ortakAyarDosyasi);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".gizli"));
}

}  // namespace Yollar
