#pragma once
#include <QString>
#include <QStringList>

// System services (systemd units on Linux). The unit folder and the systemctl
// program can be redirected with DORVANTA_UNIT_DIR and DORVANTA_SYSTEMCTL.
namespace Hizmet {
QString UniteKlasoru();
QString SystemctlProgrami();
QString UniteDosyasi(const QString& ad);
bool KuruluMu(const QString& ad);
}  // namespace Hizmet
