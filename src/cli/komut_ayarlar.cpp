// The company's settings (AYARLAR and the [KUR] keys), as the settings window keeps them.
#include "admin/ayarlar.h"
#include "cli/cli.h"
#include "mail/epostaayarlari.h"

namespace {

// The "settings show" command prints every company setting and then every mail setting as one
// NAME=VALUE line each, reading both after a connection is made.
const TCliKomut kAyarlarGoster(
    QStringLiteral("settings show"),
    QStringLiteral("settings show   firma ve teklif ayarlarını ADI=DEĞER satırları olarak yazar"),
    [](const QStringList& a, TCliOrtam& o) {
        // Any argument is a usage error and returns 2; connection and loading failures return 1,
        // the same split as the other commands here.
        if (!a.isEmpty()) {
            o.err << "Kullanım: dorvanta-cli settings show" << Qt::endl;
            return 2;
        }
        if (!o.baglan()) return 1;
        TAyarlarBelgesi b;
        if (TSonuc s = TAyarlarDeposu().Yukle(b); !s) {
            o.err << s.mesaj() << Qt::endl;
            return 1;
        }
        // The mail settings come from the shared settings file, not from the loaded document, and
        // their pairs are printed after the company settings' pairs.
        for (const auto& [ad, deger] :
             Ayarlar::Metinler(b) + TEpostaAyarlari::Oku(dm1->ayarlar().ortak()).Metinler()) {
            // Backslashes are doubled first so that a value holding a real newline, printed as \n,
            // stays distinct from one holding a literal backslash and n, printed as \\n; doubling
            // them last would also double the backslashes just inserted.
            QString tek = deger;
            tek.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            tek.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            tek.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
            o.out << ad << '=' << tek << Qt::endl;
        }
        return 0;
    });

// The "settings set" command takes NAME VALUE pairs, checks all of them, and saves only when every
// one is accepted.
const TCliKomut kAyarlarYaz(
    QStringLiteral("settings set"),
    QStringLiteral("settings set AD DEĞER [AD DEĞER ...]   ayarları denetleyip kaydeder"),
    [](const QStringList& a, TCliOrtam& o) {
        // With no arguments or an odd count, the last name would have no value, so the command
        // stops here.
        if (a.isEmpty() || a.size() % 2 != 0) {
            o.err << "Kullanım: dorvanta-cli settings set AD DEĞER [AD DEĞER ...]" << Qt::endl;
            return 2;
        }
        if (!o.baglan()) return 1;
        TAyarlarDeposu depo;
        TAyarlarBelgesi yuklenen;
        if (TSonuc s = depo.Yukle(yuklenen); !s) {
            o.err << s.mesaj() << Qt::endl;
            return 1;
        }
        // The edited copy b is saved together with the untouched loaded document, which Kaydet
        // receives as its second argument.
        TAyarlarBelgesi b = yuklenen;
        // The [EPOSTA] keys belong to the mail settings, checked as a whole first.
        TEpostaAyarlari eposta = TEpostaAyarlari::Oku(dm1->ayarlar().ortak());
        bool epostaVar = false, ayarVar = false;
        // Each name goes either to the mail settings or to the company settings; the first
        // rejected pair returns 2 before anything is saved.
        for (int i = 0; i < a.size(); i += 2) {
            const bool ep = TEpostaAyarlari::Adimiz(a[i]);
            (ep ? epostaVar : ayarVar) = true;
            if (TSonuc s =
                    ep ? eposta.MetinAta(a[i], a[i + 1]) : Ayarlar::MetinAta(b, a[i], a[i + 1]);
                !s) {
                o.err << s.mesaj() << Qt::endl;
                return 2;
            }
        }
        // Denetle runs every time, but a failure only stops the command when at least one mail key
        // was given.
        if (TSonuc s = eposta.Denetle(); epostaVar && !s) {
            o.err << s.mesaj() << Qt::endl;
            return 2;
        }
        // The company settings are written before the mail settings, so a failure in the mail
        // write below returns 1 after the company settings are already stored.
        if (TSonuc s = ayarVar ? depo.Kaydet(b, yuklenen) : TSonuc(); !s) {
            o.err << s.mesaj() << Qt::endl;
            return 1;
        }
        if (TSonuc s = epostaVar ? eposta.Yaz(dm1->ayarlar().ortak()) : TSonuc(); !s) {
            o.err << s.mesaj() << Qt::endl;
            return 1;
        }
        o.out << "Ayarlar kaydedildi." << Qt::endl;
        return 0;
    });

}  // namespace
