#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// Turkish upper-casing: ı→I, ğ→Ğ, ü→Ü, ş→Ş, i→İ, ö→Ö, ç→Ç, then a–z to A–Z.
QString TurkceBuyukHarf(const QString& metin);
// Turkish lower-casing (I→ı, İ→i, then the usual), used for case-insensitive comparison.
QString TurkceKucukHarf(const QString& metin);
// A form in which "istanbul", "İSTANBUL", "IŞIK" and "ışık" compare equal case-insensitively:
// Turkish lower-casing, then dotless ı folded to i.
QString TurkceKatla(const QString& metin);

// Amount with thousands grouping and two decimals in the given locale (Turkish by
// default), then a blank and the code when one is given: 2345.5, "USD" → "2.345,50 USD".
QString TutarMetni(double tutar, const QString& kod = {},
                   const QLocale& yerel = QLocale(QLocale::Turkish, QLocale::Turkey));

// The comma list: the text form of a list of short texts stored in one column.
QString VirgulListesiYaz(const QStringList& liste);
QStringList VirgulListesiOku(const QString& metin);

// A number typed in a field: Turkish ("1.234,5") or with a point; empty → nullopt.
std::optional<double> SayiMetni(const QString& metin);
// The value the way the field shows it (Turkish, no grouping, up to 4 decimals).
QString SayiYaz(double x);
