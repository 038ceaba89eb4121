#pragma once
// The one entry of the quote printout for windows: the quote editor's print button
// and the quotes page's "&Yazdır" call it.
#include "core/sonuc.h"

class QWidget;

// Shows the printout of the quote with this key in the preview window (modal) and
// returns when the window closes. The value is the printed flag: true when the
// quote was printed or exported to PDF there; the caller then moves a draft to
// "Beklemede". A key that matches no quote shows the page bands alone (value false);
// a database error is answered as an error and nothing is shown.
TDegerSonucu<bool> TeklifiOnizle(int anahtar, QWidget* ebeveyn);
