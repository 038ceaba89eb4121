// Exchange-rate commands.
#include "cli/cli.h"
#include "rates/kurindir.h"

namespace {

// Twelve significant digits in 'g' form with trailing zeros dropped, e.g. 38.5 prints as 38.5 and
// 0.000012345 as 1.2345e-05.
QString sayi(double d) {
    return QString::number(d, 'g', 12);
}

const TCliKomut kKurIndir(
    QStringLiteral("rates fetch"),
    QStringLiteral("rates fetch [--date YYYY-AA-GG] [--url ADRES]   kurları indirip kaydeder"),
    [](const QStringList& a, TCliOrtam& o) {
        QDate gun;
        QString adres;
        for (int i = 0; i < a.size(); ++i) {
            // A --date or --url at the end of the arguments is rejected here, before the ++i below
            // could read past the end.
            if ((a[i] == QLatin1String("--date") || a[i] == QLatin1String("--url")) &&
                i + 1 >= a.size()) {
                o.err << a[i] << " bir değer bekliyor." << Qt::endl;
                return 2;
            }
            if (a[i] == QLatin1String("--date")) {
                gun = QDate::fromString(a[++i], QStringLiteral("yyyy-MM-dd"));
                if (!gun.isValid()) {
                    o.err << "Geçersiz tarih: " << a[i] << " (YYYY-AA-GG bekleniyor)" << Qt::endl;
                    return 2;
                }
            } else if (a[i] == QLatin1String("--url")) {
                adres = a[++i];
            } else {
                o.err << "Kullanım: dorvanta-cli rates fetch [--date YYYY-AA-GG] [--url ADRES]"
                      << Qt::endl;
                return 2;
            }
        }
        // --url replaces the whole address, and the date is only used to build an address, so the
        // two cannot be combined.
        if (gun.isValid() && !adres.isEmpty()) {
            o.err << "--date ile --url birlikte kullanılamaz." << Qt::endl;
            return 2;
        }
        const TKurAyarlari ayar = TKurAyarlari::Oku(dm1->ayarlar().ortak());
        // Without --url the address comes from the shared settings: the address for the given day
        // when --date is set, otherwise today's.
        if (adres.isEmpty()) adres = gun.isValid() ? ayar.GununAdresi(gun) : ayar.BugununAdresi();
        if (!o.baglan()) return 1;
        TKurIndirici k(*dm1);
        k.setZamanAsimi(ayar.zamanAsimiMs);
        if (!k.KurlariIndir(adres)) {
            o.err << "Kurlar indirilemedi: " << k.sonHata() << Qt::endl;
            return 1;
        }
        // The date printed is the one in the fetched page, not the requested --date, and the count
        // is the number of rows written, which is reported separately from the rows listed below.
        o.out << "Kur tarihi " << k.sayfa().tarih.toString(QStringLiteral("yyyy-MM-dd")) << ", "
              << k.yazilanSatir() << " döviz kaydedildi (" << adres << "):" << Qt::endl;
        o.out << "KOD  DÖVİZ_ALIŞ  DÖVİZ_SATIŞ  EFEKTİF_ALIŞ  EFEKTİF_SATIŞ" << Qt::endl;
        for (const TKurSatiri& s : k.sayfa().satirlar)
            o.out << s.kod << ' ' << sayi(s.dovizAlis) << ' ' << sayi(s.dovizSatis) << ' '
                  << sayi(s.efektifAlis) << ' ' << sayi(s.efektifSatis) << Qt::endl;
        return 0;
    });

}  // namespace
