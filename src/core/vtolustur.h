#pragma once
#include <QString>

#include "core/dm1.h"

// Creates an empty database file (no tables) through the Firebird client:
// the embedded engine for a local file, the named server otherwise.
bool VeritabaniDosyasiOlustur(const TBaglantiBilgisi& bilgi, QString* hata = nullptr);
