#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/dm1.h"

// Shorthand for tests' assertions on what the database holds: the first column of
// the first row. A failing query prints its reason and reads as zero, empty or
// false, so that the assertion beside it fails. Program code never reads a
// failure as a value: it uses TVeritabani::SorguDeger and decides.
int vtTamsayi(Tdm1& dm, const QString& sql, const QVariantList& p = {});
qint64 vtTamsayi64(Tdm1& dm, const QString& sql, const QVariantList& p = {});
double vtOndalik(Tdm1& dm, const QString& sql, const QVariantList& p = {});
QString vtMetin(Tdm1& dm, const QString& sql, const QVariantList& p = {});
// The first column of every row.
QStringList vtListe(Tdm1& dm, const QString& sql, const QVariantList& p = {});
// Whether the query answers a row.
bool vtVarMi(Tdm1& dm, const QString& sql, const QVariantList& p = {});
// The schema version stored in AYARLAR.
int vtSurum(Tdm1& dm);
// The next value of a generator (0 for a name that is not a plain identifier).
int vtYeniID(Tdm1& dm, const QString& jenerator);
