#pragma once
#include <QSqlDatabase>
#include <QString>

// What the login did with the program file stored in the database.
struct TUygulamaGuncellemesi {
    enum Tur {
        Yok,          // nothing to take over (or not this program's to replace)
        Guncellendi,  // the program file was replaced; a restart is due
        Reddedildi,   // the stored manifest or file does not hold; nothing changed
        Hata          // the file could not be written or put in place; nothing changed
    };
    Tur tur = Yok;
    QString mesaj;
};

// The login's step that brings the newest program file of the database
// (AYARLAR.UYG_1, version UYG_SURUMNU, signed manifest UYG_MANIFEST with
// UYG_MANIFEST_IMZA) to this computer. Nothing happens when no version is stored,
// when it is the running one, when it was stored without a manifest (by an older
// program), when the folder belongs to a system package or cannot be written by
// this user, or when the program file there already holds exactly the stored
// bytes. Otherwise, before the file `ProgramDosyalari::Program()` of `klasor` is
// replaced (old one kept as .esk), the manifest's signature must hold for the
// installation's public key and name this program and platform, the stored
// version must be the manifest's, a version lower than the running one must be
// signed as a rollback, and the stored files must be the ones listed under this
// program's and the rate service's names (UYG_1, UYG_2). A refusal changes
// nothing. A stored program larger than `enBuyuk` is refused before it is read.
TUygulamaGuncellemesi UygulamayiGuncelle(QSqlDatabase db, const QString& klasor,
                                         const QString& acikAnahtar, const QString& mevcutSurum,
                                         qint64 enBuyuk = 512LL * 1024 * 1024);
