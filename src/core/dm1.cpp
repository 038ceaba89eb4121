/*
 * Points the global dm1 at the live Tdm1, closes its connection when freed, and supplies name and
 * version.
 */
#include "core/dm1.h"

Tdm1* dm1 = nullptr;

Tdm1::Tdm1() {
    dm1 = this;
}

Tdm1::~Tdm1() {
    m_vt.BaglantiyiKapat();
    if (dm1 == this) dm1 = nullptr;
}

TVeritabani* SurecVeritabani() {
    return dm1 ? &dm1->vt() : nullptr;
}

QString ProgramAdi() {
    return QStringLiteral("Dorvanta");
}

QString SurumNumarasi() {
    return QStringLiteral(DORVANTA_VERSION);
}
