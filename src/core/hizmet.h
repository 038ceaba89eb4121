#pragma once
#include <QString>
#include <QStringList>

// System services (systemd units on Linux). The unit folder, the systemctl program
// and the program that creates system accounts can be redirected with
// DORVANTA_UNIT_DIR, DORVANTA_SYSTEMCTL and DORVANTA_SYSUSERS.
namespace Hizmet {
QString UniteKlasoru();
QString SystemctlProgrami();
QString SysusersProgrami();
QString UniteDosyasi(const QString& ad);
bool KuruluMu(const QString& ad);
}  // namespace Hizmet
