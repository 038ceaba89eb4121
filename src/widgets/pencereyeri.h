#pragma once
#include "core/ayaranahtari.h"

class QWidget;

// Window placement for every top-level window. The place is the client area
// (geometry() and normalGeometry()), set back with setGeometry(): the window
// manager's frame is never part of it, so a window closed maximised comes back
// where it stood, not one frame lower and to the right on every start.
//
//   const TPencereYeriAnahtari kYer(QStringLiteral("PENCERE"));
//   showEvent:  PencereYeriniOku(this, dm1->ayarlar().kisisel(), kYer);
//   closeEvent: PencereYeriniYaz(this, dm1->ayarlar().kisisel(), kYer, &hata);

// The window's place now: its normal client area and whether it is maximised.
TPencereYeri PencereYeriAl(const QWidget* w);
// Puts the window there, fitted to today's screens (PencereAlaniniSigdir); the
// window's present size stands in for a stored one too small to use. Before or
// after show().
void PencereYeriUygula(QWidget* w, const TPencereYeri& yer);

// The same through a settings file. Oku answers false when no place was saved
// (the window keeps its own).
bool PencereYeriniOku(QWidget* w, const TAyarDosyasi& a, const TPencereYeriAnahtari& anahtar);
bool PencereYeriniYaz(const QWidget* w, TAyarDosyasi& a, const TPencereYeriAnahtari& anahtar,
                      QString* hata = nullptr);
