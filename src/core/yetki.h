#pragma once
#include "core/sonuc.h"

// Rights in the logic layer. The desktop program works for its signed-in user:
// an operation that only administrators may run is refused unless that user has
// rights 1 (0, 2 and no sign-in at all are refused alike). The command line and
// the service have no user of their own; they reach the database with the
// database administrator's password, so whoever runs them already holds every
// right. They declare themselves system programs in main() and are trusted.
//
//   TSonuc KullaniciSil(int pk) {
//       if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
//       ...
//   }

// The rights value of an administrator (YETKILILER.YETKI).
inline constexpr int kYoneticiYetkisi = 1;

// Called once from main() of dorvanta-cli and zelvora, before any operation.
void SistemProgramiOlarakCalis();
bool SistemProgramiMi();

// Whether the signed-in user (dm1's) is an administrator; a system program is.
bool YoneticiMi();
// Success for an administrator or a system program; otherwise Yetkisiz with
// YetkiYokMesaji().
TSonuc YoneticiYetkisiGerekli();
