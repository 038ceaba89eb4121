#pragma once
#include <QByteArray>
#include <QString>

// Stored form of a password: libsodium's Argon2id string, which begins with the
// marker "$argon2id$" and carries its own parameters, salt and hash.
QString ParolaSakla(const QString& parola);

struct TParolaSonucu {
    bool eslesti = false;
    bool duzMetin = false;  // the stored value was an older plain password
};
// Exact comparison (no trimming, case counts). A stored value without the marker is
// an older plain password and matches only when it equals the typed one; that
// comparison takes the same time whatever the lengths and contents.
TParolaSonucu ParolaDogrula(const QString& girilen, const QString& saklanan);
bool ParolaSaklanmisMi(const QString& saklanan);

// Spends the time of one Argon2id check against a fixed stored form and answers
// nothing: a login for a name that does not exist, or whose password is not in the
// stored form, takes as long as one that does.
void SahteParolaDogrula(const QString& girilen);
// That fixed stored form; its parameters are those that ParolaSakla uses.
QByteArray SahteSaklananBicim();

// Whether two byte strings are equal, in a time that depends on neither their
// contents nor their lengths (both are hashed to fixed-length digests first).
bool SabitZamandaEsit(const QByteArray& a, const QByteArray& b);

// How many Argon2id checks this process has run (real and dummy); for tests and
// measurements.
qint64 ParolaDogrulamaSayisi();
