#pragma once
#include <QHash>
#include <QString>

#include "core/sonuc.h"
#include "core/veritabani.h"

// The required flags of one table's fields as the administrator set them in
// ALANLAR: field name -> 1 (required) or 0. A field missing there is not required.
TDegerSonucu<QHash<QString, int>> ZorunluAlanlariOku(const QString& tablo,
                                                     const TVtBaglantisi& vt = {});
