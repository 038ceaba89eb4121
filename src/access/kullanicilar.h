#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The user everybody starts with: cannot be deleted, its rights and full name are
// kept from the users window.
inline const QString kYerlesikKullanici = QStringLiteral("admin");
inline constexpr int kEnKisaParola = 4;

// Rights captions by value: 0, 1, 2.
QStringList YetkiAdlari();
bool YerlesikKullaniciMi(const QString& ad);

// What the user dialog holds when "&Tamam" is pressed.
struct TKullaniciGirdisi {
    bool yeni = false;  // adding: the name field is enabled
    int pk = 0;         // the edited user's key (0 when adding)
    QString ad, tamAd, parola, parolaTekrar;
};

// The first message that stops the dialog, empty when everything is in order.
// Reads the database for the uniqueness of a new name.
QString KullaniciDenetle(const TKullaniciGirdisi& g);

// Stores the dialog's row (new: inserted with the name trimmed, rights 0; existing:
// the full name and, when one was typed, the new password). Answers the row's key,
// 0 on failure with the reason in *hata.
int KullaniciKaydet(const TKullaniciGirdisi& g, QString* hata = nullptr);

struct TKullanici {
    int pk = 0;
    QString ad, tamAd;
    int yetki = 0;
};
// All users, ordered by name.
QList<TKullanici> KullanicilariOku();
// One user by exact name; pk 0 when there is none.
TKullanici KullaniciOku(const QString& ad);
// Changes from the users window's grid. The built-in user is refused (false, no message).
bool KullaniciTamAdDegistir(int pk, const QString& tamAd, QString* hata = nullptr);
bool KullaniciYetkiDegistir(int pk, int yetki, QString* hata = nullptr);
bool KullaniciSil(int pk, QString* hata = nullptr);
