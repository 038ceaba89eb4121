#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

#include "core/dm1.h"

// What every command of dorvanta-cli gets: the global options already applied to dm1.
struct TCliOrtam {
    TBaglantiBilgisi
        baglanti;  // from the settings file, overridden by --server/--database/--embedded
    QTextStream& out;
    QTextStream& err;
    // Connects dm1 with `baglanti`; prints the Turkish reason and answers false on failure.
    bool baglan();
};

using TCliIslev = std::function<int(const QStringList& argumanlar, TCliOrtam& ortam)>;

// One line from standard input (a password), not echoed when it is a terminal; the
// line end is not part of it.
QString CliGizliSatirOku();

// Registers a command such as "db create" (the words before the arguments).
struct TCliKomut {
    TCliKomut(const QString& ad, const QString& kullanim, TCliIslev islev);
};
