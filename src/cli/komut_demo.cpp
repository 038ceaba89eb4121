// Demo data for demonstrations and benchmarks.
#include <unistd.h>

#include <QDate>

#include "cli/cli.h"
#include "masterdata/anaveridemo.h"
#include "quotes/demoveri.h"

namespace {

// The "demo-data" command reads its options as name and value pairs, adds customers, products,
// rates and quotes, and prints what was added.
const TCliKomut kDemo(
    QStringLiteral("demo-data"),
    QStringLiteral(
        "demo-data --quotes N [--seed S] [--today YYYY-AA-GG] [--customers N] [--products N]  "
        "müşteri, ürün, kur ve teklif ekler"),
    [](const QStringList& a, TCliOrtam& o) {
        TDemoAyarlari ayar;
        bool teklifVar = false;
        int ekMusteri = 0, ekUrun = 0;  // customers and products besides the quotes' own
        auto kullanim = [&]() {
            o.err << "Kullanım: dorvanta-cli demo-data --quotes N [--seed S] [--today YYYY-AA-GG] "
                     "[--customers N] [--products N]"
                  << Qt::endl;
            return 2;
        };
        // Every option takes a value, so i moves two places per pair; a name left at the end
        // without a value is a usage error.
        for (int i = 0; i < a.size(); ++i) {
            if (i + 1 >= a.size()) return kullanim();
            const QString& ad = a[i];
            const QString& deger = a[++i];
            bool ok = false;
            if (ad == QLatin1String("--quotes")) {
                ayar.teklifSayisi = deger.toInt(&ok);
                // The accepted range is 0 to 10000000 inclusive, and "--quotes 0" still counts as
                // given.
                if (!ok || ayar.teklifSayisi < 0 || ayar.teklifSayisi > 10000000) {
                    o.err << "Teklif sayısı 0 ile 10000000 arasında bir tam sayı olmalı: " << deger
                          << Qt::endl;
                    return 2;
                }
                teklifVar = true;
            } else if (ad == QLatin1String("--seed")) {
                // toUInt fails on a negative number, so "-1" is refused here.
                ayar.tohum = deger.toUInt(&ok);
                if (!ok) {
                    o.err << "Tohum negatif olmayan bir tam sayı olmalı: " << deger << Qt::endl;
                    return 2;
                }
            } else if (ad == QLatin1String("--today")) {
                // Only ISO dates are accepted, such as 2026-03-15; an impossible date such as
                // 2026-02-30 gives an invalid QDate and is refused.
                ayar.bugun = QDate::fromString(deger, Qt::ISODate);
                if (!ayar.bugun.isValid()) {
                    o.err << "Tarih YYYY-AA-GG biçiminde olmalı: " << deger << Qt::endl;
                    return 2;
                }
            } else if (ad == QLatin1String("--customers") || ad == QLatin1String("--products")) {
                const int n = deger.toInt(&ok);
                if (!ok || n < 0 || n > 10000000) {
                    o.err << "Kayıt sayısı 0 ile 10000000 arasında bir tam sayı olmalı: " << deger
                          << Qt::endl;
                    return 2;
                }
                (ad == QLatin1String("--customers") ? ekMusteri : ekUrun) = n;
            } else {
                return kullanim();
            }
        }
        // With no --quotes and zero extra customers and products there is nothing to do, so the
        // usage text is printed.
        if (!teklifVar && ekMusteri == 0 && ekUrun == 0) return kullanim();
        if (!o.baglan()) return 1;
        // Progress is drawn only when standard error is a terminal; "\r" rewrites the same line,
        // for example "120 / 1000 teklif".
        const bool terminal = isatty(STDERR_FILENO);
        TDemoSonucu s;
        QString hata;
        // Without --quotes the short-circuit skips DemoVeriOlustur entirely, and s keeps its
        // default counts.
        const bool ok =
            !teklifVar ||
            DemoVeriOlustur(dm1->vt().baglanti(), ayar, &s, &hata, [&](int yapilan, int toplam) {
                if (terminal) o.err << "\r" << yapilan << " / " << toplam << " teklif" << Qt::flush;
            });
        // Ends the progress line so that the messages below start on a fresh line.
        if (terminal) o.err << Qt::endl;
        if (!ok) {
            o.err << "Demo verisi eklenemedi: " << hata << Qt::endl;
            return 1;
        }
        // This call runs whether or not quotes were made, even with zero extra records, and it
        // uses the same seed as the quotes.
        if (const TSonuc m =
                MasterDemoVerisiOlustur(dm1->vt().baglanti(), ekMusteri, ekUrun, ayar.tohum);
            !m) {
            o.err << "Demo verisi eklenemedi: " << m.mesaj() << Qt::endl;
            return 1;
        }
        // The summary adds the extra customers and products to the counts DemoVeriOlustur
        // reported.
        s.musteri += ekMusteri;
        s.urun += ekUrun;
        o.out << "Demo verisi eklendi: " << s.musteri << " müşteri, " << s.urun << " ürün, "
              << s.kur << " kur, " << s.teklif << " teklif, " << s.satir << " satır." << Qt::endl;
        return 0;
    });

}  // namespace
