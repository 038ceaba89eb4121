#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TProgramSonucu {
    int kod = -1;  // -1: did not finish normally
    QString out, err;
};

// Runs a program of ours and waits for it. The wait keeps this process's event loop
// running, so a test may serve HTTP to the program meanwhile.
TProgramSonucu ProgramCalistir(const QString& program, const QStringList& argumanlar,
                               const QByteArray& girdi = {}, int zamanAsimiMs = 120000);

class TTestVeritabani;
// Runs the command line on the test's embedded database: the test's connection is
// closed meanwhile (the embedded engine lets one process at a time at the file) and
// opened again afterwards.
TProgramSonucu CliCalistir(TTestVeritabani& vt, const QString& program, const QStringList& args,
                           int zamanAsimiMs = 60000);
