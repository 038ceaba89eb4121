#pragma once
#include <QString>

// Stored form of a password: libsodium's Argon2id string, which begins with the
// marker "$argon2id$" and carries its own parameters, salt and hash.
QString ParolaSakla(const QString& parola);

struct TParolaSonucu {
    bool eslesti = false;
    bool duzMetin = false;  // the stored value was an older plain password
};
// Exact comparison (no trimming, case counts). A stored value without the marker is
// an older plain password and matches only when it equals the typed one.
TParolaSonucu ParolaDogrula(const QString& girilen, const QString& saklanan);
bool ParolaSaklanmisMi(const QString& saklanan);
