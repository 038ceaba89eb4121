#pragma once
// A quote's history as a table: the editor's "Geçmiş" page and the quote list's
// "Geçmişi Göster" show the same columns.
#include <QList>

#include "core/sonuc.h"
#include "quotes/teklifgecmisi.h"

class QTableWidget;
class QWidget;

// An empty table with the columns Tarih, Kullanıcı, Olay, Ayrıntı; read only.
QTableWidget* GecmisTablosuOlustur(QWidget* ust);
// The rows, oldest first, one per event.
void GecmisTablosunuDoldur(QTableWidget* t, const QList<TGecmisKaydi>& kayitlar);
// The stored quote's history in a window of its own (modal); a read failure is
// answered and nothing is shown.
TSonuc GecmisPenceresiniGoster(int anahtar, QWidget* ust);
