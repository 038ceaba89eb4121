/*
 * Finds systemd unit files and the systemctl and sysusers programs, each redirectable by an
 * environment variable, and tells whether a named service is installed.
 */
#include "core/hizmet.h"

#include <QDir>
#include <QFileInfo>

namespace Hizmet {

QString UniteKlasoru() {
    const QString env = qEnvironmentVariable("DORVANTA_UNIT_DIR");
    return env.isEmpty() ? QStringLiteral("/etc/systemd/system") : env;
}

QString SystemctlProgrami() {
    const QString env = qEnvironmentVariable("DORVANTA_SYSTEMCTL");
    return env.isEmpty() ? QStringLiteral("systemctl") : env;
}

QString SysusersProgrami() {
    const QString env = qEnvironmentVariable("DORVANTA_SYSUSERS");
    return env.isEmpty() ? QStringLiteral("systemd-sysusers") : env;
}

QString UniteDosyasi(const QString& ad) {
    // With no override, ad "x" gives /etc/systemd/system/x.service.
    return QDir(UniteKlasoru()).filePath(ad + QStringLiteral(".service"));
}

bool KuruluMu(const QString& ad) {
    // An empty name or one holding a slash is never looked up and answers false.
    if (ad.isEmpty() || ad.contains(QLatin1Char('/'))) return false;
    if (QFileInfo::exists(UniteDosyasi(ad))) return true;
    // A redirected unit folder is the only place searched; the two vendor folders count only for
    // the default.
    if (!qEnvironmentVariableIsEmpty("DORVANTA_UNIT_DIR")) return false;
    for (const char* k : {"/lib/systemd/system", "/usr/lib/systemd/system"})
        if (QFileInfo::exists(
                QDir(QString::fromLatin1(k)).filePath(ad + QStringLiteral(".service"))))
            return true;
    return false;
}

}  // namespace Hizmet
