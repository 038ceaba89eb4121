#pragma once
// The columns, formats, footer and pictures of a grid that shows a quote's lines:
// the editor's lines grid and the quotes page's lines panel look alike through it.
#include <QString>

class TGrid;
class TTeklifSatirModeli;

void SatirGridiniKur(TGrid* g, TTeklifSatirModeli* model);
// The line amount column and its footer sum show the quote's currency code
// (",0.00 USD"); an empty code gives the plain format.
void SatirGridiParaBirimi(TGrid* g, const QString& kurBirim);
