#pragma once
// Small parts the master-data windows share.
#include <QString>

class QFrame;
class QHBoxLayout;
class QPlainTextEdit;
class QToolButton;
class QWidget;

// The heading band with an icon and the caption; the layout takes more widgets.
QFrame* AnaVeriBasligi(QWidget* ust, const QString& baslik, QHBoxLayout** yerlesim);
// One of the four navigation buttons (1 first … 4 last) with its hint.
QToolButton* GezinmeDugmesi(QWidget* ust, int yon);
// A memo that takes no more than n characters (the column's width).
void MemoSiniri(QPlainTextEdit* memo, int n);
// Read-only look of a list or memo: the shared read-only colour, or white.
void SaltOkunurZemin(QWidget* w, bool salt);
