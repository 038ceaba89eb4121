// Accounts mode: database accounts of the program users (access/hesaplar.h).

#include "access/hesaplar.h"
#include "access/kullanicilar.h"
#include "cli/cli.h"
#include "core/dmveritabani.h"
#include "core/programayarlari.h"

namespace {

// True only when the accounts key in the shared settings file reads exactly 1; any other value
// counts as off. It reads settings only, so it works before a database connection exists.
bool hesaplarAcik() {
    return VeritabaniAnahtarlari::Hesaplar.oku(dm1->ayarlar().ortak()) == 1;
}

// Common failure exit: prints the result's message on the error stream and returns 1, the code
// used here for a failed operation (2 is kept for bad arguments).
int hata(TCliOrtam& o, const TSonuc& s) {
    o.err << s.mesaj() << Qt::endl;
    return 1;
}

// Steps run in a fixed order: refuse the embedded database, connect, bring the schema to the
// latest version, create the accounts, and only then set Hesaplar=1 in the shared settings, so the
// setting is never turned on before the accounts exist.
int etkinlestir(const QStringList& a, TCliOrtam& o) {
    if (!a.isEmpty()) {
        o.err << "Kullanım: dorvanta-cli db accounts enable" << Qt::endl;
        return 2;
    }
    // Refused before any connection is opened, since server accounts make no sense for the
    // embedded database.
    if (o.baglanti.yerel) {
        o.err << "Hesap kipi yalnız sunucudaki veritabanları içindir; gömülü veritabanını "
                 "dosyanın izinleri korur."
              << Qt::endl;
        return 1;
    }
    if (!o.baglan()) return 1;
    QString h;
    // Accounts are created only on a schema at SonSurum; a lower returned version means the
    // upgrade stopped, and h holds the reason it reports.
    if (VeritabaniniGuncelle(&h) < TdmVeritabani::SonSurum()) {
        o.err << "Veritabanı güncellenemedi: " << h << Qt::endl;
        return 1;
    }
    const TDegerSonucu<TEtkinlestirmeSonucu> r =
        HesaplariEtkinlestir(VeritabaniAnahtarlari::KurHesabi.oku(dm1->ayarlar().ortak()));
    if (!r) return hata(o, r.sonuc());
    o.out << "Hesaplar açıldı. Her kullanıcının tek kullanımlık parolası (yalnız bir kez "
             "gösterilir; ilk girişte değiştirilmelidir):"
          << Qt::endl;
    // Each generated password is printed once on standard output; users that were skipped go to
    // the error stream but do not change the exit code.
    for (const THesapParolasi& p : r->parolalar)
        o.out << "  " << p.kullanici << "\t" << p.parola << Qt::endl;
    for (const QString& a : r->atlananlar) o.err << "Hesap açılmadı: " << a << Qt::endl;
    // If this write fails the accounts already exist in the database, yet the command returns 1
    // and each computer has to set Hesaplar=1 itself, as the message says.
    if (!VeritabaniAnahtarlari::Hesaplar.yaz(dm1->ayarlar().ortak(), 1, &h)) {
        o.err << "Ortak ayar dosyasına yazılamadı (" << h
              << "); her bilgisayarda [DATABASE] Hesaplar=1 ayarlanmalı." << Qt::endl;
        return 1;
    }
    o.out << "Masaüstlerindeki Dorvanta.gizli dosyalarından veritabanı parolasını kaldırın; kur "
             "hizmetinin bilgisayarında onun parolasını 'dorvanta-cli config set-db-password' "
             "ile kaydedin."
          << Qt::endl;
    return 0;
}

// "user add NAME --full-name TEXT --rights 0|1"
int kullaniciEkle(const QStringList& a, TCliOrtam& o) {
    QString ad, tamAd;
    int yetki = -1;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--full-name") && i + 1 < a.size()) {
            tamAd = a[++i];
        } else if (a[i] == QLatin1String("--rights") && i + 1 < a.size()) {
            const QString y = a[++i];
            yetki = y == QLatin1String("0") ? 0 : y == QLatin1String("1") ? 1 : -2;
        } else if (ad.isEmpty() && !a[i].startsWith(QLatin1String("--"))) {
            ad = a[i];
        } else {
            yetki = -2;
        }
    }
    if (ad.isEmpty() || tamAd.isEmpty() || yetki < 0) {
        o.err << "Kullanım: dorvanta-cli user add AD --full-name \"TAM AD\" --rights 0|1 "
                 "(parola standart girdiden)"
              << Qt::endl;
        return 2;
    }
    const bool hesaplar = hesaplarAcik();
    // In accounts mode the name is first checked by HesapAdi, so a name unfit for a database
    // account fails before the password prompt and before connecting.
    if (hesaplar) {
        if (const TDegerSonucu<QString> h = HesapAdi(ad); !h) return hata(o, h.sonuc());
    }
    // The password is read from standard input before connecting; the CLI has one prompt, so the
    // same text fills both password fields below.
    const QString parola = CliGizliSatirOku();
    if (!o.baglan()) return 1;
    TKullaniciGirdisi g;
    g.yeni = true;
    g.ad = ad;
    g.tamAd = tamAd;
    g.parola = g.parolaTekrar = parola;
    if (TSonuc s = KullaniciDenetle(g); !s) return hata(o, s);
    // In accounts mode the row comes with its account and the role of its rights.
    const TDegerSonucu<int> pk = KullaniciKaydet(g);
    if (!pk) return hata(o, pk.sonuc());
    // Rights 0 needs no further call; rights 1 is set in a second call on the new key, and if that
    // call fails the user row already exists while the command returns 1.
    if (yetki != 0) {
        if (TSonuc s = KullaniciYetkiDegistir(*pk, yetki); !s) return hata(o, s);
    }
    o.out << "Kullanıcı eklendi: " << ad.trimmed() << Qt::endl;
    return 0;
}

// Takes exactly one user name and works only in accounts mode. An empty line from standard input
// makes the command generate a one-time password and print it; a typed password is never echoed
// back.
int parolaAta(const QStringList& a, TCliOrtam& o) {
    if (a.size() != 1) {
        o.err << "Kullanım: dorvanta-cli user passwd AD (parola standart girdiden; boş satır: "
                 "tek kullanımlık parola)"
              << Qt::endl;
        return 2;
    }
    if (!hesaplarAcik()) {
        o.err << "Hesap kipi açık değil; parolayı kullanıcılar penceresinden değiştirin."
              << Qt::endl;
        return 1;
    }
    // The accounts-mode check above comes before this prompt, so a refused call never waits on
    // standard input.
    QString parola = CliGizliSatirOku();
    const bool uretildi = parola.isEmpty();
    if (uretildi) parola = TekSeferlikParola();
    if (!o.baglan()) return 1;
    if (TSonuc s = HesapParolasiAta(dm1->vt().baglanti(), a[0], parola, true); !s)
        return hata(o, s);
    if (uretildi)
        o.out << "Tek kullanımlık parola (ilk girişte değiştirilmelidir): " << parola << Qt::endl;
    else
        o.out << "Parola değiştirildi; kullanıcı ilk girişte yenisini belirleyecek." << Qt::endl;
    return 0;
}

// Takes exactly one account name and works only in accounts mode; the check runs before
// connecting, so it fails without a database.
int kapat(const QStringList& a, TCliOrtam& o) {
    if (a.size() != 1) {
        o.err << "Kullanım: dorvanta-cli user disable AD" << Qt::endl;
        return 2;
    }
    if (!hesaplarAcik()) {
        o.err << "Hesap kipi açık değil." << Qt::endl;
        return 1;
    }
    if (!o.baglan()) return 1;
    if (TSonuc s = HesabiKapat(dm1->vt().baglanti(), a[0]); !s) return hata(o, s);
    o.out << "Hesap kapatıldı: " << a[0] << Qt::endl;
    return 0;
}

const TCliKomut kEtkinlestir(
    QStringLiteral("db accounts enable"),
    QStringLiteral("db accounts enable  her kullanıcıya kendi veritabanı hesabı (SYSDBA ile)"),
    etkinlestir);
const TCliKomut kEkle(
    QStringLiteral("user add"),
    QStringLiteral("user add AD --full-name METİN --rights 0|1  yeni kullanıcı (parola girdiden)"),
    kullaniciEkle);
const TCliKomut kParola(QStringLiteral("user passwd"),
                        QStringLiteral("user passwd AD       hesabın parolasını yeniler"),
                        parolaAta);
const TCliKomut kKapat(QStringLiteral("user disable"),
                       QStringLiteral("user disable AD      hesabı kapatır (bağlanamaz)"), kapat);

}  // namespace
