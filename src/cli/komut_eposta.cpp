// Sending a quote by e-mail, its history, and the mail password.

#include <QFile>

#include "cli/cli.h"
#include "mail/epostaayarlari.h"
#include "mail/teklifeposta.h"
#include "quotes/teklifdeposu.h"

namespace {

// Replaces every newline with a space so that a multi-line message prints as one line; carriage
// returns are left as they are.
QString tekSatir(QString s) {
    return s.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// Returns the record number, or 0 for anything that is not a positive integer, such as "abc", "0"
// or "-3"; callers treat 0 as invalid.
int anahtarOku(const QString& a) {
    bool ok = false;
    const int k = a.toInt(&ok);
    return ok && k > 0 ? k : 0;
}

const TCliKomut kGecmis(
    QStringLiteral("quote history"),
    QStringLiteral("quote history KAYIT    teklifin geçmişini (oluşturma, kayıt, çıktı, e-posta, "
                   "durum) sırayla yazar"),
    [](const QStringList& a, TCliOrtam& o) {
        // Exactly one argument is accepted, and it must be a positive record number.
        const int anahtar = a.size() == 1 ? anahtarOku(a[0]) : 0;
        if (anahtar <= 0) {
            o.err << "Kullanım: dorvanta-cli quote history KAYIT (KAYIT: teklifin kayıt numarası)"
                  << Qt::endl;
            return 2;
        }
        if (!o.baglan()) return 1;
        const TDegerSonucu<QList<TGecmisKaydi>> g = TTeklifDeposu().Gecmis(anahtar);
        if (!g) {
            o.err << tekSatir(g.mesaj()) << Qt::endl;
            return 1;
        }
        // A record with no history entries is reported as a failure and returns 1.
        if (g->isEmpty()) {
            o.err << "Kayıt " << anahtar << " için geçmiş bulunamadı." << Qt::endl;
            return 1;
        }
        // The lines end with '\n' and are flushed once at the end instead of after each line.
        for (const TGecmisKaydi& k : *g) o.out << Gecmis::Satir(k) << '\n';
        o.out.flush();
        return 0;
    });

const TCliKomut kGonder(
    QStringLiteral("quote mail"),
    QStringLiteral("quote mail KAYIT --to ADRES [--cc ADRES] [--subject KONU] [--body-file DOSYA]"
                   "   teklifi PDF ekiyle e-postayla gönderir"),
    [](const QStringList& a, TCliOrtam& o) {
        int anahtar = 0;
        QStringList kime, bilgi;
        QString konu, metinDosyasi;
        bool konuVar = false, gecerli = true;
        // Options may come in any order, and --to and --cc may repeat, each value split into
        // addresses and appended; an option name with no value after it, or a second record word,
        // marks the arguments invalid.
        for (int i = 0; i < a.size(); ++i) {
            const bool degerli = i + 1 < a.size();
            if (a[i] == QLatin1String("--to") && degerli)
                kime << Mime::AdresleriAyir(a[++i]);
            else if (a[i] == QLatin1String("--cc") && degerli)
                bilgi << Mime::AdresleriAyir(a[++i]);
            else if (a[i] == QLatin1String("--subject") && degerli) {
                konu = a[++i];
                konuVar = true;
            } else if (a[i] == QLatin1String("--body-file") && degerli)
                metinDosyasi = a[++i];
            else if (anahtar == 0 && !a[i].startsWith(QLatin1Char('-')))
                anahtar = anahtarOku(a[i]);
            else
                gecerli = false;
        }
        // At least one recipient and a positive record number are required.
        if (!gecerli || anahtar <= 0 || kime.isEmpty()) {
            o.err << "Kullanım: dorvanta-cli quote mail KAYIT --to ADRES [--cc ADRES] "
                     "[--subject KONU] [--body-file DOSYA]"
                  << Qt::endl;
            return 2;
        }
        QString metin;
        // The body file is read as UTF-8 before any connection is made, so a missing file returns
        // 1 without touching the database.
        if (!metinDosyasi.isEmpty()) {
            QFile f(metinDosyasi);
            if (!f.open(QIODevice::ReadOnly)) {
                o.err << "İleti dosyası okunamadı (" << metinDosyasi << "): " << f.errorString()
                      << Qt::endl;
                return 1;
            }
            metin = QString::fromUtf8(f.readAll());
        }
        if (!o.baglan()) return 1;
        // From the command line the message is sent only through the configured mail server, so
        // without one the command stops here.
        if (!TEpostaAyarlari::Oku(dm1->ayarlar().ortak()).smtpVar()) {
            o.err << "E-posta sunucusu ayarlanmamış; komut satırı iletiyi yalnızca sunucu "
                     "üzerinden gönderir (EPOSTA/Sunucu)."
                  << Qt::endl;
            return 1;
        }
        TDegerSonucu<TEpostaTaslagi> t = TaslakHazirla(anahtar);
        if (!t) {
            o.err << tekSatir(t.mesaj()) << Qt::endl;
            return 1;
        }
        // The prepared draft supplies the defaults: the recipients are always replaced, the
        // subject only when --subject was given (even as an empty string), and the body only when
        // a body file was given.
        TEpostaTaslagi taslak = t.deger();
        taslak.alicilar = kime;
        taslak.bilgi = bilgi;
        if (konuVar) taslak.konu = konu;
        if (!metinDosyasi.isEmpty()) taslak.metin = metin;
        const TDegerSonucu<TGonderimIsi> is = IsHazirla(taslak);
        if (!is) {
            o.err << tekSatir(is.mesaj()) << Qt::endl;
            // The command returns 2 when preparation failed with Hata and the draft itself fails
            // Denetle, which counts as a usage error; every other failure returns 1.
            return is.tur() == TSonuc::Hata && !taslak.Denetle() ? 2 : 1;
        }
        const TDegerSonucu<TGonderimSonucu> r = Gonder(is.deger());
        if (!r) {
            o.err << tekSatir(r.mesaj()) << Qt::endl;
            return 1;
        }
        // The history entry is recorded under the user name "dorvanta-cli".
        TTeklifDeposu depo;
        depo.setKullanici(QStringLiteral("dorvanta-cli"));
        // The mail has already been sent at this point, so the send result is still printed, to
        // standard error together with why the history write failed, and the command returns 1.
        if (const TSonuc k = GonderildiKaydet(depo, taslak, r.deger()); !k) {
            o.err << tekSatir(SonucMetni(taslak, r.deger()))
                  << "; ancak geçmişe yazılamadı: " << tekSatir(k.mesaj()) << Qt::endl;
            return 1;
        }
        o.out << tekSatir(SonucMetni(taslak, r.deger())) << Qt::endl;
        return 0;
    });

// Stores the mail server's password through ParolaYaz, which is given both the shared and the
// protected settings; no database connection is made.
const TCliKomut kParola(
    QStringLiteral("config set-mail-password"),
    QStringLiteral("config set-mail-password   e-posta sunucusunun parolası (standart girdiden)"),
    [](const QStringList& a, TCliOrtam& o) {
        if (!a.isEmpty()) {
            o.err << "Kullanım: dorvanta-cli config set-mail-password (parola standart girdiden)"
                  << Qt::endl;
            return 2;
        }
        const QString p = CliGizliSatirOku();
        if (p.isEmpty()) {
            o.err << "Parola boş olamaz; kayıtlı parola değiştirilmedi." << Qt::endl;
            return 1;
        }
        if (const TSonuc s =
                TEpostaAyarlari::ParolaYaz(dm1->ayarlar().ortak(), dm1->ayarlar().korunan(), p);
            !s) {
            o.err << tekSatir(s.mesaj()) << Qt::endl;
            return 1;
        }
        o.out << "E-posta parolası kaydedildi." << Qt::endl;
        return 0;
    });

}  // namespace
