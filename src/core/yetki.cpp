#include "core/yetki.h"

#include <atomic>

#include "core/dm1.h"

namespace {
std::atomic<bool> g_sistemProgrami{false};
}  // namespace

void SistemProgramiOlarakCalis() {
    g_sistemProgrami = true;
}

bool SistemProgramiMi() {
    return g_sistemProgrami;
}

bool YoneticiMi() {
    if (SistemProgramiMi()) return true;
    // Rights without a signed-in name are left over from no sign-in at all.
    return dm1 && !dm1->oturum().kullanici().isEmpty() && dm1->oturum().yetki() == kYoneticiYetkisi;
}

TSonuc YoneticiYetkisiGerekli() {
    return YoneticiMi() ? TSonuc::basari() : TSonuc::yetkisiz(YetkiYokMesaji());
}
