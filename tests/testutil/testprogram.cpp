#include "testprogram.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

TProgramSonucu ProgramCalistir(const QString& program, const QStringList& argumanlar,
                               const QByteArray& girdi, int zamanAsimiMs) {
    QProcess p;
    QEventLoop dongu;
    QObject::connect(&p, &QProcess::finished, &dongu, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &dongu, &QEventLoop::quit);
    QTimer::singleShot(zamanAsimiMs, &dongu, &QEventLoop::quit);
    p.start(program, argumanlar);
    p.write(girdi);
    p.closeWriteChannel();
    if (p.state() != QProcess::NotRunning) dongu.exec();
    TProgramSonucu s;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit && p.error() != QProcess::FailedToStart) {
        s.kod = p.exitCode();
    }
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}
