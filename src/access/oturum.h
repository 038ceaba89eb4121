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
    // The users could not be read (bulundu is then false): the database's reason.
    QString hata;
    // Signed in, but something the sign-in should have done failed (an older plain
    // password could not be replaced by its stored form); never holds a password.
    QString uyari;
};

// Finds the first user (in key order) whose name has the same lookup key as the
// typed one and whose password matches the typed password as it is (not trimmed).
// A password still stored in the older plain form is replaced by its stored form;
// when that write fails the user is signed in all the same (the password was
// right, and the old form stays as it was) and `uyari` says so, also on the log.
// Every attempt costs at least one Argon2id check, whether the name exists or not,
// so that the answer's time does not tell which names exist.
// Runs on dm1's connection with one query for the users.
TGirisSonucu KullaniciGirisi(const QString& ad, const QString& parola);
