// Database and installation commands.

#include <QFileInfo>
#include <cstdio>

#include "cli/cli.h"
#include "core/dmveritabani.h"
#include "core/vtolustur.h"

namespace {

// Upgrades the connected database's schema with VeritabaniniGuncelle and prints the version it
// reached; shared by "db create" and "db upgrade".
int yukselt(TCliOrtam& o) {
    QString hata;
    // A database whose version cannot be read is upgraded from the start.
    const TDegerSonucu<int> okunan = dm1->vt().SemaSurumu();
    const int once = okunan ? okunan.deger() : 0;
    const int ulasilan = VeritabaniniGuncelle(&hata);
    // Only a version below SonSurum counts as failure, and only for a database that was not
    // already past SonSurum; with SonSurum 5, reaching 4 from 3 returns 1, and reaching 5 prints 5
    // and returns 0.
    if (ulasilan < TdmVeritabani::SonSurum() && once <= TdmVeritabani::SonSurum()) {
        o.err << "Veritabanı güncellenemedi (sürüm " << ulasilan << "): " << hata << Qt::endl;
        return 1;
    }
    o.out << "Veritabanı sürümü: " << ulasilan << Qt::endl;
    return 0;
}

// The "db create" command takes exactly one path, creates an empty database there and builds the
// schema on it.
const TCliKomut kOlustur(QStringLiteral("db create"),
                         QStringLiteral("db create YOL       boş veritabanı dosyası ve şema"),
                         [](const QStringList& a, TCliOrtam& o) {
                             if (a.size() != 1) {
                                 o.err << "Kullanım: dorvanta-cli db create YOL" << Qt::endl;
                                 return 2;
                             }
                             // The given path replaces the database in the connection settings;
                             // for a local connection it is made absolute, so "data/x.fdb" run
                             // from /srv becomes /srv/data/x.fdb, while other connections keep the
                             // path as typed.
                             o.baglanti.veritabani = a[0];
                             if (o.baglanti.yerel)
                                 o.baglanti.veritabani = QFileInfo(a[0]).absoluteFilePath();
                             // The administrator's first password is checked before the file is
                             // created, so a missing password leaves no new database behind.
                             if (dm1->ayarlar().korunan().YoneticiIlkParolasi().isEmpty()) {
                                 o.err << "Yöneticinin ilk parolası ayarlanmamış: önce "
                                          "'dorvanta-cli config set-admin-password'."
                                       << Qt::endl;
                                 return 1;
                             }
                             QString hata;
                             if (!VeritabaniDosyasiOlustur(o.baglanti, &hata)) {
                                 o.err << hata << Qt::endl;
                                 return 1;
                             }
                             // The connection is only made now, after the file exists, and it uses
                             // the path set above.
                             if (!o.baglan()) return 1;
                             return yukselt(o);
                         });

// The "db upgrade" command ignores any arguments it is given.
const TCliKomut kYukselt(QStringLiteral("db upgrade"),
                         QStringLiteral("db upgrade          şemayı en yeni sürüme getirir"),
                         [](const QStringList&, TCliOrtam& o) {
                             if (!o.baglan()) return 1;
                             return yukselt(o);
                         });

// Prints only the version number on standard output; failing to read it returns 1 with the reason
// on standard error.
const TCliKomut kSurum(QStringLiteral("db version"),
                       QStringLiteral("db version          şema sürümünü yazar"),
                       [](const QStringList&, TCliOrtam& o) {
                           if (!o.baglan()) return 1;
                           const TDegerSonucu<int> surum = dm1->vt().SemaSurumu();
                           if (!surum) {
                               o.err << "Şema sürümü okunamadı: " << surum.mesaj() << Qt::endl;
                               return 1;
                           }
                           o.out << surum.deger() << Qt::endl;
                           return 0;
                       });

// Reads the database administrator's password from standard input and stores it in the protected
// settings; it makes no database connection and ignores its arguments.
const TCliKomut kVtParola(
    QStringLiteral("config set-db-password"),
    QStringLiteral(
        "config set-db-password     veritabanı yöneticisinin parolası (standart girdiden)"),
    [](const QStringList&, TCliOrtam& o) {
        const QString p = CliGizliSatirOku();
        // An empty line (or no input at all) is a slip, never a password: keep the old one.
        if (p.isEmpty()) {
            o.err << "Parola boş olamaz; kayıtlı parola değiştirilmedi." << Qt::endl;
            return 1;
        }
        QString hata;
        if (!dm1->ayarlar().korunan().VeritabaniParolasiYaz(p, &hata)) {
            o.err << hata << Qt::endl;
            return 1;
        }
        o.out << "Veritabanı parolası kaydedildi." << Qt::endl;
        // In accounts mode a desktop signs in with its user's own account.
        if (VeritabaniAnahtarlari::Hesaplar.oku(dm1->ayarlar().ortak()) == 1)
            o.out << "Hesap kipi açık: masaüstü bilgisayarların veritabanı parolasına ihtiyacı "
                     "yok; bu parola yalnız yöneticinin bilgisayarında (SYSDBA) ya da kur "
                     "hizmetinin kendi dosyasında (hizmetin hesabı) tutulmalı."
                  << Qt::endl;
        return 0;
    });

// Stores the administrator's first password; "db create" refuses to run while this password is
// empty.
const TCliKomut kYoneticiParola(
    QStringLiteral("config set-admin-password"),
    QStringLiteral("config set-admin-password  yöneticinin ilk parolası (standart girdiden)"),
    [](const QStringList&, TCliOrtam& o) {
        const QString p = CliGizliSatirOku();
        if (p.isEmpty()) {
            o.err << "Parola boş olamaz; kayıtlı parola değiştirilmedi." << Qt::endl;
            return 1;
        }
        QString hata;
        if (!dm1->ayarlar().korunan().YoneticiIlkParolasiYaz(p, &hata)) {
            o.err << hata << Qt::endl;
            return 1;
        }
        o.out << "Yöneticinin ilk parolası kaydedildi." << Qt::endl;
        return 0;
    });

}  // namespace
