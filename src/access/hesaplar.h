#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "access/oturum.h"
#include "core/sonuc.h"
#include "core/veritabani.h"

// Accounts mode of a server database: each program user signs in as a database
// account of the same name (the server checks the password) with the role of the
// user's rights; the rate service signs in as an account of its own. The roles'
// rights are granted by the schema (HesapYetkileriniVer), so that a user who
// connects with another program can do no more than the program lets them.
// YETKILILER.PAROLA then holds nothing: the server keeps the passwords.
namespace HesapRolleri {
inline const QString Yonetici = QStringLiteral("DORVANTA_YONETICI");
inline const QString Kullanici = QStringLiteral("DORVANTA_KULLANICI");
inline const QString Kurlar = QStringLiteral("DORVANTA_KURLAR");
// The server's own role: with it an administrator's account manages accounts.
inline const QString HesapYonetimi = QStringLiteral("RDB$ADMIN");
}  // namespace HesapRolleri

// The shared settings ask for accounts mode and dm1 is connected to a server.
bool HesapKipiMi();

// DORVANTA_YONETICI for rights 1, DORVANTA_KULLANICI for any other value.
QString HesapRolu(int yetki);
// The account of a program user: the name upper-cased. Only plain names (a Latin
// letter, then letters, digits or '_', at most 31) become accounts: a name goes
// into account statements as it is, never as a bound value.
TDegerSonucu<QString> HesapAdi(const QString& kullaniciAdi);
// A password as a quoted literal of an account statement (passwords cannot be bound
// there): every single quote doubled; empty passwords and control characters refused.
TDegerSonucu<QString> ParolaLiterali(const QString& parola);
// A random password to hand over once (letters and digits that are not mistaken
// for each other).
QString TekSeferlikParola();

// The following run on a connection that may manage accounts: the owner's
// (SYSDBA) or an administrator's account with HesapRolleri::HesapYonetimi.

// Makes (or updates) the account of an existing program user: its password, active,
// the role of its rights (an administrator's account also manages accounts). The
// users row keeps no password; `degistirmeli` asks for a new one at the next sign-in.
TSonuc HesapKur(QSqlDatabase yonetim, const QString& kullaniciAdi, int yetki, const QString& parola,
                bool degistirmeli);
// The role of new rights (and the account-management role with rights 1).
TSonuc HesapRoluAyarla(QSqlDatabase yonetim, const QString& kullaniciAdi, int yetki);
TSonuc HesapParolasiAta(QSqlDatabase yonetim, const QString& kullaniciAdi, const QString& parola,
                        bool degistirmeli);
// The account can no longer connect at all; the users row is marked inactive.
TSonuc HesabiKapat(QSqlDatabase yonetim, const QString& kullaniciAdi);
// The rate service's account with DORVANTA_KURLAR only.
TSonuc KurHesabiKur(QSqlDatabase yonetim, const QString& hesap, const QString& parola);

struct THesapParolasi {
    QString kullanici;  // the program user (or the rate service's account)
    QString parola;     // shown once, never stored
};
struct TEtkinlestirmeSonucu {
    QList<THesapParolasi> parolalar;
    QStringList atlananlar;  // users that could not get an account, each with why
};
// Switches a database to accounts mode on the owner's connection (dm1's, as SYSDBA):
// the roles' rights, an account with a one-time password for each active user and
// for the rate service (`kurHesabi`); every stored password hash is removed.
TDegerSonucu<TEtkinlestirmeSonucu> HesaplariEtkinlestir(const QString& kurHesabi);

struct THesapGirisi {
    TGirisSonucu giris;
    QString rol;                   // the role the connection has
    bool parolaDegismeli = false;  // a one-time password: ask for a new one now
    int semaSurumu = 0;            // older than the program's: only an upgrade helps
};
// Signs in by connecting `vt` as the user's account (bilgi gives the server and the
// database). The role of the last sign-in (`oncekiRol`) is tried first, so that
// the usual sign-in connects once; when the server answers with no role, or the
// rights in YETKILILER ask for the other one, the other role is tried. A wrong
// password leaves giris.bulundu false and giris.hata empty.
THesapGirisi HesapGirisi(TVeritabani& vt, TBaglantiBilgisi bilgi, const QString& ad,
                         const QString& parola, const QString& oncekiRol = {});
// The signed-in account changes its own password (and its one-time flag is cleared).
TSonuc KendiHesapParolasiniDegistir(TVeritabani& vt, const QString& yeni);

// A connection of its own with the account-management role, made from the
// signed-in administrator's connection; closed when it goes.
class THesapYonetimi {
  public:
    explicit THesapYonetimi(const TVeritabani& vt);
    ~THesapYonetimi();
    THesapYonetimi(const THesapYonetimi&) = delete;
    THesapYonetimi& operator=(const THesapYonetimi&) = delete;
    TSonuc durum() const { return m_durum; }
    QSqlDatabase baglanti() const { return m_db; }

  private:
    QString m_ad;
    QSqlDatabase m_db;
    TSonuc m_durum;
};
