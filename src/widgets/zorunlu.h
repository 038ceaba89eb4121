#pragma once
#include <QString>

class QWidget;

// Required-field marks. An editor takes part when it is a QLineEdit (also with an
// input mask), QPlainTextEdit, QTextEdit or QComboBox with the dynamic property
// "alan" set to its field name; its tool tip holds its caption ("Konu"), used in
// the message. A marked editor has a red border; read-only and disabled editors
// are never marked.
//
//   edKonu->setProperty("alan", "TEKLIF_KONU");
//   edKonu->setToolTip("Konu");
//   ZorunluAlanlariIsaretle("TEKLIFLER", this);   // when the window is shown
//   ...
//   if (!ZorunluAlanlariDenetle(this)) return;     // before saving
//
// Marking connects each taking-part editor's text changes to ZorunluStilGuncelle,
// so marks follow typing; call ZorunluStilGuncelle (or mark again) after values
// are set by code, e.g. after moving to another record.

// Reads the table's required fields from ALANLAR (one query) and marks the editors.
void ZorunluAlanlariIsaretle(const QString& tablo, QWidget* pencere);
// Re-evaluates one editor's mark; other widgets are left alone.
void ZorunluStilGuncelle(QWidget* editor);
// True when no editor is marked; otherwise shows "Lütfen \"%s\" alanını doldurun!"
// for the first marked editor (in creation order), focuses it and answers false.
bool ZorunluAlanlariDenetle(QWidget* pencere);

// Whether an editor carries the mark now (for tests and windows).
bool ZorunluIsaretliMi(const QWidget* editor);
// Sets an editor's required flag directly (what ZorunluAlanlariIsaretle reads from ALANLAR).
void ZorunluYap(QWidget* editor, bool zorunlu);
