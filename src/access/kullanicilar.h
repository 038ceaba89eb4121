#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/sonuc.h"

// The users (YETKILILER) and the operations of the users window and of the
// password change. Adding users, changing rights, full names and other users'
// passwords, deleting users and listing them are for administrators only
// (core/yetki.h); every user may read and change their own row.

// The user everybody starts with: cannot be deleted, its rights and full name are
// kept from the users window.
inline const QString kYerlesikKullanici = QStringLiteral("admin");
inline constexpr int kEnKisaParola = 4;

// Rights captions by value: 0, 1, 2.
QStringList YetkiAdlari();
bool YerlesikKullaniciMi(const QString& ad);

// The message for a new name that signs in as an existing user.
QString AdKullaniliyorMesaji();

// What the user dialog holds when "&Tamam" is pressed.
struct TKullaniciGirdisi {
    bool yeni = false;  // adding: the name field is enabled
    int pk = 0;         // the edited user's key (0 when adding)
    QString ad, tamAd, parola, parolaTekrar;
};

// The dialog's checks in order; a failure carries the first message that stops
// the dialog. A new name is refused when it signs in as an existing user: names
// are compared the way the login compares them (GirisAnahtari), so "Admin" and
// "ADMİN" are taken by "admin".
TSonuc KullaniciDenetle(const TKullaniciGirdisi& g);

// Stores the dialog's row and answers its key. New: the name trimmed, rights 0;
// the name check runs again in the same transaction as the insert, with the user
// rows locked, so that two administrators adding "Ali" and "ALİ" at the same
// moment cannot both succeed. Existing: the full name and, when one was typed,
// the new password.
TDegerSonucu<int> KullaniciKaydet(const TKullaniciGirdisi& g);

struct TKullanici {
    int pk = 0;
    QString ad, tamAd;
    int yetki = 0;
};
// All users, ordered by name.
TDegerSonucu<QList<TKullanici>> KullanicilariOku();
// One user by exact name; pk 0 when there is none.
TDegerSonucu<TKullanici> KullaniciOku(const QString& ad);
// Changes from the users window's grid. The built-in user is refused.
TSonuc KullaniciTamAdDegistir(int pk, const QString& tamAd);
TSonuc KullaniciYetkiDegistir(int pk, int yetki);
TSonuc KullaniciSil(int pk);
