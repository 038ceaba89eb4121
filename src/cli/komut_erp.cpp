// Taking customers and products over from the Logo ERP.
#include "cli/cli.h"
#include "erp/logoesitleme.h"

namespace {

// The "erp sync" command takes exactly one kind, customers or products, and an optional --sqlite
// FILE in any position.
const TCliKomut kErpSync(
    QStringLiteral("erp sync"),
    QStringLiteral("erp sync customers|products [--sqlite DOSYA]   Logo'dan müşteri veya ürün "
                   "kartlarını eşitler ([LOGO] bölümü)"),
    [](const QStringList& a, TCliOrtam& o) {
        const QString kullanim =
            QStringLiteral("Kullanım: dorvanta-cli erp sync customers|products [--sqlite DOSYA]");
        TEsitlemeTuru tur = TEsitlemeTuru::Musteriler;
        bool turVar = false;
        TLogoKaynagi kaynak;
        // Once a kind has been read, a second kind word such as "customers products" is a usage
        // error, as is any unknown word.
        for (int i = 0; i < a.size(); ++i) {
            if (a[i] == QLatin1String("--sqlite")) {
                if (i + 1 >= a.size()) {
                    o.err << "--sqlite bir değer bekliyor." << Qt::endl;
                    return 2;
                }
                kaynak.sqliteDosyasi = a[++i];
            } else if (!turVar && a[i] == QLatin1String("customers")) {
                turVar = true;
            } else if (!turVar && a[i] == QLatin1String("products")) {
                tur = TEsitlemeTuru::Urunler;
                turVar = true;
            } else {
                o.err << kullanim << Qt::endl;
                return 2;
            }
        }
        if (!turVar) {
            o.err << kullanim << Qt::endl;
            return 2;
        }
        // The Logo settings are read from the settings files before the company database is
        // connected.
        kaynak.ayar = TLogoAyarlari::Oku(dm1->ayarlar().ortak(), dm1->ayarlar().korunan());
        if (!o.baglan()) return 1;

        // The Logo connection is registered under this name in Qt's connection list and removed by
        // this name on both the failure path and the success path.
        const QString ad = QStringLiteral("logo-cli");
        TSonuc sonuc;
        TEsitlemeSayaclari sayac;
        {
            const TDegerSonucu<QSqlDatabase> db = LogoBaglantisiAc(kaynak, ad);
            if (!db) {
                o.err << db.mesaj() << Qt::endl;
                QSqlDatabase::removeDatabase(ad);
                return 1;
            }
            TLogoEsitleme e(db.deger(), dm1->vt().baglanti());
            // Each log line of the sync is printed to standard output as soon as it is emitted.
            QObject::connect(&e, &TLogoEsitleme::gunluk, &e,
                             [&o](const QString& s) { o.out << s << Qt::endl; });
            sonuc = e.Esitle(tur, kaynak.ayar.tabloYilKodu);
            sayac = e.sayaclar();
        }
        QSqlDatabase::removeDatabase(ad);
        // The counters are printed even when the sync failed, and only then is the error reported
        // with exit code 1.
        o.out << "Logo kaydı: " << sayac.logoKayit << ", silinen: " << sayac.silinen
              << ", eklenen: " << sayac.eklenen << ", güncellenen: " << sayac.guncellenen
              << Qt::endl;
        if (!sonuc) {
            o.err << sonuc.mesaj() << Qt::endl;
            return 1;
        }
        return 0;
    });

}  // namespace
