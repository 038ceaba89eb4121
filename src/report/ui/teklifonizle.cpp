/*
 * Loads the quote into a local report, shows the preview modally over it, and returns the printed
 * flag afterwards.
 */
#include "report/ui/teklifonizle.h"

#include "report/raporteklif.h"
#include "report/ui/formonizleme.h"

TDegerSonucu<bool> TeklifiOnizle(int anahtar, QWidget* ebeveyn) {
    TraporTeklif rapor;
    if (const TSonuc s = rapor.Yukle(anahtar); !s && !rapor.bulunamadi()) return s;
    TformOnizleme pencere(rapor, ebeveyn);
    pencere.exec();
    return rapor.yazdirildi();
}
