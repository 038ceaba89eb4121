#pragma once
#include <QLocale>
#include <QString>

class QApplication;
class QLabel;
class QFrame;
class QWidget;
class TGrid;

// The common look of the program.

// Fusion with the silver palette; call once after the QApplication exists.
void UygulamaGorunumunuKur(QApplication& app);

// The common look of a window's controls (call when the window is shown):
//   QGroupBox → banner with a gradient; QFrame/QWidget named "paBaslik" → 14-point
//   heading; QTabWidget → bold current tab, accent colour, first page active;
//   QToolButton → gradient hover/selection; QFrame HLine/VLine → border colour;
//   QFrame whose name starts with "cizgi" → the green bar above the button row;
//   QLabel → transparent.
void FormStilUygula(QWidget* pencere);

// The green separator above a dialog's button row, ready to add to a layout.
QFrame* AyiriciCizgiOlustur(QWidget* ust);

// The red message panel of a dialog (paMesaj): bold red text, room for two lines.
QLabel* MesajPaneliOlustur(QWidget* ust);

// The standard grid options and styles: case-insensitive filter row that applies
// as the user types, header filter lists, sorting, row indicator, cells one line
// high with "…", columns fit the width, columns cannot be moved, no column chooser,
// whole-row single selection with styleZeminSari/styleSecim. Change what differs
// afterwards.
void GridAyarla(TGrid* grid);

// "Kayıt Miktarı: 12 / 1.340" (Turkish grouping).
QString KayitMiktariMetni(int gorunen, int yuklu);
void KayitMiktariniGoster(QLabel* panel, int gorunen, int yuklu);

// On a Turkish locale installs Qt's own Turkish catalogue and the kit's Turkish
// texts; on any other locale nothing (the kit then speaks English). Answers
// whether the Turkish texts were installed.
bool ArayuzuTurkcelestir(const QLocale& yerel = QLocale::system());
