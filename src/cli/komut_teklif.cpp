// Quote commands.
#include <QLocale>

#include "cli/cli.h"
#include "quotes/teklifdeposu.h"

namespace {

// The shortest text that reads back as the same double.
QString sayi(double x) {
    // Uses the fewest digits that read back as the same double, so 0.1 prints as 0.1 rather than
    // with the rounding noise of its binary form.
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

const TCliKomut kYenidenHesapla(
    QStringLiteral("quote recalc"),
    QStringLiteral(
        "quote recalc KAYIT     teklifin satırlarını ve toplamlarını yeniden hesaplar ve kaydeder"),
    [](const QStringList& a, TCliOrtam& o) {
        bool ok = false;
        // Exactly one argument is accepted; any other count leaves ok false, and a record number
        // of zero or below is also refused with the usage message and code 2.
        const int anahtar = a.size() == 1 ? a[0].toInt(&ok) : 0;
        if (!ok || anahtar <= 0) {
            o.err << "Kullanım: dorvanta-cli quote recalc KAYIT (KAYIT: teklifin kayıt numarası)"
                  << Qt::endl;
            return 2;
        }
        if (!o.baglan()) return 1;
        TTeklifDeposu depo;
        // The store is given the user name "dorvanta-cli" before loading and saving.
        depo.setKullanici(QStringLiteral("dorvanta-cli"));
        TTeklifBelgesi b;
        if (const TSonuc y = depo.Yukle(anahtar, b); !y) {
            o.err << y.mesaj() << Qt::endl;
            return 1;
        }
        // Lines and totals are recalculated in memory and then saved; a failed save message is
        // flattened to one line and returns 1.
        b.TumunuHesapla();
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        if (!r.basarili()) {
            o.err << QString(r.mesaj()).replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
            return 1;
        }
        const TTeklif& t = b.teklif;
        // The figures printed are read from b after the save, so they are the recalculated values.
        o.out << "Teklif " << t.numara() << " (kayıt " << t.anahtar() << ", " << b.satirlar.size()
              << " satır, " << t.kurBirim() << ")\n";
        o.out << "Tutar Toplamı: " << sayi(t.tutar()) << '\n';
        o.out << "Genel İndirim: " << sayi(t.indirimTutari()) << " (% " << sayi(t.indirimOrani())
              << ")\n";
        o.out << "Ara Toplam: " << sayi(t.araToplam()) << '\n';
        o.out << "KDV Toplamı: " << sayi(t.kdvToplami()) << '\n';
        o.out << "Teklif Tutarı: " << sayi(t.genelToplam()) << Qt::endl;
        return 0;
    });

}  // namespace
