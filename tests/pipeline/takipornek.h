#pragma once
// A hand-computed set of quotes around the day 2026-03-27 (a Friday; the week ends
// on Sunday the 29th, the month on Tuesday the 31st): TL, USD and EUR quotes with
// stored rates that differ from the rates of the day, a revision chain, every
// status, validity dates on both sides of the day and of the month's end.
#include <QDate>

class Tdm1;

namespace TakipOrnek {
inline const QDate Bugun(2026, 3, 27);
// Writes the quotes and the rates of the day (USD 40, EUR 45). False on failure.
bool Yaz(Tdm1& dm);
// Amounts in kuruş, to compare to the kuruş.
qint64 Kurus(double tl);
}  // namespace TakipOrnek
