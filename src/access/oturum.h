#pragma once
#include <QString>

// The form in which a login name is looked up: trimmed and upper-cased with the
// Turkish rules. "admin" is seeded in Latin letters, so every spelling of it
// ("admin", "Admin", "ADMIN") ends in the same key.
QString GirisAnahtari(const QString& ad);

struct TGirisSonucu {
    bool bulundu = false;
    QString kullanici;  // KULLANICI_AD as stored, trimmed
    int yetki = 0;
};

// Finds the first user (in key order) whose name has the same lookup key as the
// typed one and whose password matches the typed password as it is (not trimmed).
// A password still stored in the older plain form is replaced by its stored form.
// Runs on dm1's connection with one query for the users.
TGirisSonucu KullaniciGirisi(const QString& ad, const QString& parola);
