/*
 * Loads a quote's report, shows it in a modal preview and returns whether it was printed; load
 * errors other than not-found return early.
 */
#include "workspace/report/teklifonizle.h"

#include "workspace/report/formonizleme.h"
#include "workspace/report/raporteklif.h"

TDegerSonucu<bool> TeklifiOnizle(int anahtar, QWidget* ebeveyn) {
    TraporTeklif rapor;
    if (const TSonuc s = rapor.Yukle(anahtar); !s && !rapor.bulunamadi()) return s;
    TformOnizleme pencere(rapor, ebeveyn);
    pencere.exec();
    return rapor.yazdirildi();
}
