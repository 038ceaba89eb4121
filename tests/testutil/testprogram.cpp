/*
 * Runs a child program with the given arguments and standard input, waiting in a local event loop
 * that ends when the program finishes, when it reports an error or when the timeout passes. A
 * program still running after the wait is killed. CliCalistir wraps this for the command line
 * against the test database: it closes the test's own connection before the run and reconnects
 * afterwards.
 */
#include "testprogram.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include "testvt.h"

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
    // A program that is already not running skips the loop, so no wait is made for a signal that
    // will not come.
    if (p.state() != QProcess::NotRunning) dongu.exec();
    TProgramSonucu s;
    // Still running here means the timer ended the loop. The program is killed and kod stays -1.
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

TProgramSonucu CliCalistir(TTestVeritabani& vt, const QString& program, const QStringList& args,
                           int zamanAsimiMs) {
    vt.dm().vt().BaglantiyiKapat();
    const TProgramSonucu s =
        ProgramCalistir(program,
                        QStringList{QStringLiteral("--embedded"), QStringLiteral("--database"),
                                    vt.bilgi().veritabani} +
                            args,
                        {}, zamanAsimiMs);
    vt.dm().vt().Baglan(vt.bilgi());
    return s;
}
