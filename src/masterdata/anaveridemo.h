#pragma once
// Demo and benchmark data for the customers and products pages: customers with
// contacts (some with commas and quotes in their names), products with units and
// prices in TL, USD and EUR, and a share of rows marked as taken over from the
// ERP. The same seed gives the same data; keys come from the generators, so it
// adds to a database that has data already.
#include <QSqlDatabase>

#include "core/sonuc.h"

TSonuc MasterDemoVerisiOlustur(QSqlDatabase db, int musteriSayisi, int urunSayisi,
                               quint32 tohum = 1);
