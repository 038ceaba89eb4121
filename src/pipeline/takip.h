#pragma once
// The follow-up list: pending quotes (last versions) to chase today — those whose
// validity ends within N days, those already past it and not yet decided, and those
// with no event for M days — and the sign-in reminder of the quotes that expire
// this week. Read in one query each, on any connection and any thread. A quote's
// last event is the newest row of its history, else its last change.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/ayaranahtari.h"
#include "core/sonuc.h"

// [TAKIP] of the shared settings file.
namespace TakipAnahtarlari {
// Pending quotes whose validity ends within this many days are listed.
inline const TAyarAnahtari<int> YaklasanGun(QStringLiteral("TAKIP"), QStringLiteral("YaklasanGun"),
                                            7);
// Pending quotes without an event for this many days are listed.
inline const TAyarAnahtari<int> SessizGun(QStringLiteral("TAKIP"), QStringLiteral("SessizGun"), 14);
// In the user's own settings file: the day the sign-in reminder last ran for a user.
TAyarAnahtari<QString> SonHatirlatma(const QString& kullanici);
}  // namespace TakipAnahtarlari

struct TTakipKosulu {
    QDate bugun;
    int yaklasanGun = 7;
    int sessizGun = 14;
    bool sadeceBenim = false;  // only quotes created by `kullanici`, as on the quotes page
    QString kullanici;
};

struct TTakipSatiri {
    // Why the quote is listed (a quote may have several reasons).
    enum Neden { Yaklasan = 1, SuresiGecti = 2, Sessiz = 4 };
    int anahtar = 0;
    QString numara, musteri, ilgili, konu, telefon, eposta;
    QDate tarih, miat;
    int kalanGun = 0;  // negative when the validity is past; 0 without a validity date
    double toplam = 0;
    QString birim;
    double tl = 0;
    bool tlVar = true;  // false for a currency without a stored rate column
    QString hazirlayan;
    QDateTime sonOlay;
    int nedenler = 0;
    qint64 surum = 0;  // RDB$RECORD_VERSION: a change from the list checks it
    bool operator==(const TTakipSatiri&) const = default;
};

// The list under the condition, soonest validity first.
TDegerSonucu<QList<TTakipSatiri>> TakipListesiOku(QSqlDatabase db, const TTakipKosulu& kosul);

// How many pending quotes created by `kullanici` expire from `bugun` to the end of
// its week (Sunday).
TDegerSonucu<int> BuHaftaBitenSayisi(QSqlDatabase db, const QString& kullanici, const QDate& bugun);

// The sign-in reminder, once a day per user: the text to show, or empty when it ran
// already today or nothing expires this week. The day is remembered in `kisisel`
// once the count was read.
TDegerSonucu<QString> GirisHatirlatmasi(QSqlDatabase db, TAyarDosyasi& kisisel,
                                        const QString& kullanici, const QDate& bugun);
// The same in its halves, for a window that counts off its thread: whether the
// reminder is due, and, with the count read, the day remembered and the text.
bool HatirlatmaGerekli(const TAyarDosyasi& kisisel, const QString& kullanici, const QDate& bugun);
TDegerSonucu<QString> HatirlatmaMetni(TAyarDosyasi& kisisel, const QString& kullanici,
                                      const QDate& bugun, int adet);
