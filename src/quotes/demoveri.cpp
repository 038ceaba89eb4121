#include "quotes/demoveri.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <cmath>
#include <optional>
#include <random>

#include "core/dm1.h"
#include "core/metin.h"
#include "quotes/teklif.h"

namespace {

// Our own mapping from the generator's output, so that a seed gives the same data
// with every standard library.
class TZar {
  public:
    explicit TZar(quint32 tohum) : m_g(tohum) {}
    int tam(int n) { return n <= 1 ? 0 : static_cast<int>(m_g() % static_cast<quint32>(n)); }
    int aralik(int a, int b) { return a + tam(b - a + 1); }
    double oran() { return static_cast<double>(m_g()) / 4294967296.0; }
    bool olasilik(double p) { return oran() < p; }
    template <typename T>
    const T& sec(const QList<T>& l) {
        return l[tam(static_cast<int>(l.size()))];
    }

  private:
    std::mt19937 m_g;
};

const QStringList kFirmaOn = {
    QStringLiteral("Anadolu"),   QStringLiteral("Ege"),   QStringLiteral("Marmara"),
    QStringLiteral("Karadeniz"), QStringLiteral("Toros"), QStringLiteral("Başkent"),
    QStringLiteral("Yıldız"),    QStringLiteral("Doğa"),  QStringLiteral("Güneş"),
    QStringLiteral("Kuzey"),     QStringLiteral("Çınar"), QStringLiteral("Özgür"),
    QStringLiteral("Işık"),      QStringLiteral("Şahin"), QStringLiteral("Ümit")};
const QStringList kFirmaIs = {
    QStringLiteral("Makina"),   QStringLiteral("Yapı"),     QStringLiteral("Tekstil"),
    QStringLiteral("Gıda"),     QStringLiteral("Elektrik"), QStringLiteral("Lojistik"),
    QStringLiteral("Otomotiv"), QStringLiteral("Enerji"),   QStringLiteral("Plastik"),
    QStringLiteral("Metal"),    QStringLiteral("Kimya"),    QStringLiteral("Mobilya")};
const QStringList kFirmaTur = {QStringLiteral("A.Ş."), QStringLiteral("Ltd. Şti."),
                               QStringLiteral("San. ve Tic. A.Ş."),
                               QStringLiteral("San. ve Tic. Ltd. Şti.")};
const QStringList kIller = {QStringLiteral("İstanbul"),  QStringLiteral("Ankara"),
                            QStringLiteral("İzmir"),     QStringLiteral("Bursa"),
                            QStringLiteral("Kocaeli"),   QStringLiteral("Konya"),
                            QStringLiteral("Gaziantep"), QStringLiteral("Kayseri"),
                            QStringLiteral("Eskişehir"), QStringLiteral("Muğla")};
const QStringList kKisiler = {QStringLiteral("Ayşe Yılmaz"),  QStringLiteral("Mehmet Öztürk"),
                              QStringLiteral("Zeynep Çelik"), QStringLiteral("Ali Şahin"),
                              QStringLiteral("Elif Doğan"),   QStringLiteral("Mustafa Kılıç"),
                              QStringLiteral("Fatma Aydın"),  QStringLiteral("İbrahim Güneş")};
const QStringList kUrunler = {
    QStringLiteral("Vida"),     QStringLiteral("Somun"),  QStringLiteral("Rulman"),
    QStringLiteral("Kablo"),    QStringLiteral("Pompa"),  QStringLiteral("Vana"),
    QStringLiteral("Motor"),    QStringLiteral("Sensör"), QStringLiteral("Pano"),
    QStringLiteral("Boru"),     QStringLiteral("Conta"),  QStringLiteral("Kayış"),
    QStringLiteral("Redüktör"), QStringLiteral("Şalter"), QStringLiteral("Kompresör")};
const QStringList kOzellik = {QStringLiteral("galvaniz"),        QStringLiteral("paslanmaz çelik"),
                              QStringLiteral("döküm"),           QStringLiteral("alüminyum"),
                              QStringLiteral("yüksek basınçlı"), QStringLiteral("IP65"),
                              QStringLiteral("ısıya dayanıklı")};
const QStringList kMarkalar = {QStringLiteral("Demirtaş"), QStringLiteral("Öncü"),
                               QStringLiteral("Akça"), QStringLiteral("Ergün"),
                               QStringLiteral("Tuncel")};
const QStringList kBirimler = {QStringLiteral("Ad."), QStringLiteral("kg"), QStringLiteral("m"),
                               QStringLiteral("m²")};
const QStringList kKonular = {
    QStringLiteral("Yedek parça teklifi"), QStringLiteral("Bakım malzemeleri"),
    QStringLiteral("Yıllık alım teklifi"), QStringLiteral("Proje malzemeleri"),
    QStringLiteral("Fiyat teklifi"),       QStringLiteral("Üretim hattı yenileme")};
const QStringList kOdemeler = {QStringLiteral("Peşin"), QStringLiteral("30 gün vadeli"),
                               QStringLiteral("60 gün vadeli"),
                               QStringLiteral("%50 avans, kalanı teslimde")};

// Lira per unit around the demo's day; a slow drift backwards in time and a
// small daily wobble.
double demoKur(const QString& kod, int gunOnce, quint32 tohum) {
    static const QMap<QString, double> taban = {
        {QStringLiteral("USD"), 34.25},  {QStringLiteral("EUR"), 37.10},
        {QStringLiteral("GBP"), 43.40},  {QStringLiteral("CHF"), 38.60},
        {QStringLiteral("AUD"), 22.30},  {QStringLiteral("DKK"), 4.97},
        {QStringLiteral("SEK"), 3.22},   {QStringLiteral("CAD"), 24.70},
        {QStringLiteral("KWD"), 111.2},  {QStringLiteral("NOK"), 3.15},
        {QStringLiteral("SAR"), 9.12},   {QStringLiteral("JPY"), 0.2281},
        {QStringLiteral("BGN"), 18.96},  {QStringLiteral("RON"), 7.45},
        {QStringLiteral("RUB"), 0.3521}, {QStringLiteral("IRR"), 0.000815}};
    const double b = taban.value(kod, 1.0);
    const double dalga = std::sin((gunOnce + static_cast<int>(tohum % 97)) * 0.7) * 0.004;
    return b * (1.0 - 0.0006 * gunOnce) * (1.0 + dalga);
}

struct TUrun {
    TUrunBilgisi bilgi;
};

struct TMusteri {
    int pk;
    QString ad, tel, faks, eposta, web, adres, vd, vno, kisi;
};

bool hazirla(QSqlQuery& q, const QString& sql, QString* hata) {
    return SorguHazirla(q, sql, hata);
}

bool calistir(QSqlQuery& q, const QVariantList& p, QString* hata) {
    return HazirSorguCalistir(q, p, hata);
}

// Reserves n keys of a generator; answers the first.
qint64 anahtarAyir(QSqlDatabase& db, const QString& jenerator, int n, QString* hata) {
    QSqlQuery q(db);
    // The generator names are this file's constants.
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT GEN_ID(") + jenerator + QStringLiteral(", ") +
                           QString::number(n) + QStringLiteral(") FROM RDB$DATABASE"),
                       {}, hata))
        return 0;
    if (!q.next()) {
        if (hata) *hata = QStringLiteral("Anahtar ayrılamadı: ") + jenerator;
        return 0;
    }
    return q.value(0).toLongLong() - n + 1;
}

QVariant metin(const QString& s) {
    return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

}  // namespace

bool DemoVeriOlustur(QSqlDatabase db, const TDemoAyarlari& ayar, TDemoSonucu* sonuc, QString* hata,
                     const std::function<void(int, int)>& ilerleme) {
    TDemoSonucu s;
    if (!db.isOpen()) {
        if (hata) *hata = QStringLiteral("Veritabanına bağlı değil.");
        return false;
    }
    const int N = qMax(0, ayar.teklifSayisi);
    const QDate bugun = ayar.bugun.isValid() ? ayar.bugun : QDate::currentDate();
    TZar zar(ayar.tohum);

    // Each batch is one transaction (joining the caller's when one is open).
    std::optional<TIslem> islem;
    auto islemBaslat = [&] {
        islem.emplace(db);
        if (islem->basladi()) return true;
        if (hata) *hata = islem->hata();
        return false;
    };
    auto islemBitir = [&](bool ok) {
        if (ok && islem->commit(hata)) return true;
        islem->rollback();
        return false;
    };

    // --- settings the numbering needs
    QString sablon = QStringLiteral("%YYYY%-%TTTTT%");
    bool heryil = false;
    {
        if (!islemBaslat()) return false;
        QSqlQuery q(db);
        if (!SorguCalistir(
                q, QStringLiteral("SELECT TEKLIF_NUMARA_SABLON, TEKLIF_NUMARA_HERYIL FROM AYARLAR"),
                {}, hata))
            return false;
        if (q.next()) {
            if (!q.value(0).toString().isEmpty()) sablon = q.value(0).toString();
            heryil = q.value(1).toInt() == 1;
        }
        if (!islemBitir(true)) return false;
    }

    // --- rates of the last 30 days
    if (!islemBaslat()) return false;
    {
        QSqlQuery q(db);
        bool ok =
            hazirla(q,
                    QStringLiteral(
                        "UPDATE OR INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, DOVIZ_ALIS, "
                        "DOVIZ_SATIS, EFEKTIF_ALIS, EFEKTIF_SATIS, KAYNAK, KAYIT_TARIH) "
                        "VALUES (?, ?, ?, ?, ?, ?, 1, ?) MATCHING (KUR_TARIH, PK_DOVIZLER)"),
                    hata);
        for (int g = 29; ok && g >= 0; --g) {
            const QDate gun = bugun.addDays(-g);
            if (gun.dayOfWeek() > 5) continue;  // the bank publishes on working days
            for (const QString& kod : Doviz::Kodlar()) {
                const double k = demoKur(kod, g, ayar.tohum);
                ok = calistir(
                    q,
                    {gun, kod, k * 0.998, k, k * 0.9965, k * 1.0035, QDateTime(gun, QTime(15, 31))},
                    hata);
                if (!ok) break;
                ++s.kur;
            }
        }
        if (!islemBitir(ok)) return false;
    }

    // --- customers
    const int musteriSayisi = qMax(5, N / 10);
    QList<TMusteri> musteriler;
    if (!islemBaslat()) return false;
    {
        const qint64 ilk =
            anahtarAyir(db, QStringLiteral("MUSTERILER_PK_MUSTERILER_GEN"), musteriSayisi, hata);
        QSqlQuery q(db);
        bool ok =
            ilk > 0 &&
            hazirla(
                q,
                QStringLiteral(
                    "INSERT INTO MUSTERILER (PK_MUSTERILER, PK_REFERANS, MUSTERI_KOD, MUSTERI_AD, "
                    "MUSTERI_TELEFON1, MUSTERI_FAKS, MUSTERI_EPOSTA, MUSTERI_WEB, MUSTERI_ADRES, "
                    "ADRES_IL, ADRES_ULKE, MUSTERI_VERGI_DAIRE, MUSTERI_VERGI_NO, MUSTERI_KISILER) "
                    "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 'Türkiye', ?, ?, ?)"),
                hata);
        for (int i = 0; ok && i < musteriSayisi; ++i) {
            TMusteri m;
            m.pk = static_cast<int>(ilk + i);
            // One draw per statement: the order of operands of + is not fixed.
            const QString on = zar.sec(kFirmaOn);
            const QString is = zar.sec(kFirmaIs);
            m.ad = on + QLatin1Char(' ') + is + QLatin1Char(' ') + zar.sec(kFirmaTur);
            const QString il = zar.sec(kIller);
            m.tel = QStringLiteral("0(%1) %2 %3 %4")
                        .arg(zar.aralik(212, 488))
                        .arg(zar.aralik(200, 999))
                        .arg(zar.aralik(10, 99))
                        .arg(zar.aralik(10, 99));
            m.faks = m.tel.left(m.tel.size() - 2) + QStringLiteral("00");
            const QString alan = QStringLiteral("firma%1").arg(m.pk);
            m.eposta = QStringLiteral("satinalma@") + alan + QStringLiteral(".com.tr");
            m.web = QStringLiteral("www.") + alan + QStringLiteral(".com.tr");
            m.adres = QStringLiteral("Sanayi Mah. %1. Sok. No:%2 %3")
                          .arg(zar.aralik(1, 120))
                          .arg(zar.aralik(1, 80))
                          .arg(il);
            m.vd = il + QStringLiteral(" Vergi Dairesi");
            m.vno = QString::number(1000000000LL + zar.tam(899999999));
            const QString k1 = zar.sec(kKisiler), k2 = zar.sec(kKisiler);
            m.kisi = k1;
            ok = calistir(
                q,
                {m.pk, QStringLiteral("M%1").arg(m.pk, 5, 10, QLatin1Char('0')), m.ad, m.tel,
                 m.faks, m.eposta, m.web, m.adres, il, m.vd, m.vno, VirgulListesiYaz({k1, k2})},
                hata);
            musteriler << m;
            ++s.musteri;
        }
        if (!islemBitir(ok)) return false;
    }

    // --- products
    const int urunSayisi = qBound(20, N / 5, 2000);
    QList<TUrun> urunler;
    if (!islemBaslat()) return false;
    {
        const qint64 ilk =
            anahtarAyir(db, QStringLiteral("URUNLER_PK_URUNLER_GEN"), urunSayisi, hata);
        QSqlQuery q(db);
        bool ok =
            ilk > 0 &&
            hazirla(
                q,
                QStringLiteral(
                    "INSERT INTO URUNLER (PK_URUNLER, PK_REFERANS, URUN_KOD, URUN_AD, URUN_MARKA, "
                    "URUN_SATIS_BIRIM, URUN_SATIS_FIYAT, URUN_SATIS_FIYAT_BIRIM, "
                    "URUN_SATIS_KDV_ORAN, URUN_ACIKLAMA) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
                hata);
        static const QList<double> kdvler = {20, 20, 20, 10, 1};
        for (int i = 0; ok && i < urunSayisi; ++i) {
            TUrun u;
            TUrunBilgisi& b = u.bilgi;
            b.pkUrunler = static_cast<int>(ilk + i);
            b.urunKod = QStringLiteral("U%1").arg(b.pkUrunler, 5, 10, QLatin1Char('0'));
            const QString tur = zar.sec(kUrunler);
            const int olcu = zar.aralik(1, 40) * 5;
            b.urunAd = tur + QStringLiteral(" %1").arg(olcu) +
                       (zar.olasilik(0.5) ? QStringLiteral(" mm") : QStringLiteral(" tip"));
            b.urunMarka = zar.sec(kMarkalar);
            b.urunSatisBirim = zar.sec(kBirimler);
            const int para = zar.tam(10);
            b.urunSatisFiyatBirim =
                para < 6 ? Doviz::TL : (para < 8 ? QStringLiteral("USD") : QStringLiteral("EUR"));
            // Prices with cents, as price lists have them.
            b.urunSatisFiyat = zar.aralik(100, 250000) / 100.0;
            b.urunSatisKdvOran = zar.sec(kdvler);
            b.urunAciklama = zar.olasilik(0.6) ? zar.sec(kOzellik) : QString();
            ok = calistir(
                q,
                {b.pkUrunler, b.urunKod, b.urunAd, b.urunMarka, b.urunSatisBirim, b.urunSatisFiyat,
                 b.urunSatisFiyatBirim, b.urunSatisKdvOran, metin(b.urunAciklama)},
                hata);
            urunler << u;
            ++s.urun;
        }
        if (!islemBitir(ok)) return false;
    }

    // --- quotes, in batches of one transaction each
    QMap<int, qint64> yilSayaci;  // numbered quotes per year, for yearly numbering
    if (heryil) {
        if (!islemBaslat()) return false;
        QSqlQuery q(db);
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT EXTRACT(YEAR FROM TEKLIF_TARIH), COUNT(*) FROM "
                                          "TEKLIFLER WHERE TEKLIF_NU <> '' "
                                          "AND COALESCE(REVIZE, 0) <> 1 GROUP BY 1"),
                           {}, hata))
            return false;
        while (q.next()) yilSayaci[q.value(0).toInt()] = q.value(1).toLongLong();
        if (!islemBitir(true)) return false;
    }
    const QStringList& tSutun = TTeklif::Sutunlar();
    const QStringList& sSutun = TTeklifSatiri::Sutunlar();
    const QString teklifSql =
        QStringLiteral("INSERT INTO TEKLIFLER (") + tSutun.join(QStringLiteral(", ")) +
        QStringLiteral(") VALUES (") +
        QStringList(tSutun.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
        QLatin1Char(')');
    const QString satirSql =
        QStringLiteral("INSERT INTO TEKLIF_URUNLER (") + sSutun.join(QStringLiteral(", ")) +
        QStringLiteral(") VALUES (") +
        QStringList(sSutun.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
        QLatin1Char(')');
    const int parti = qMax(1, ayar.partiBoyu);
    int yapilan = 0;
    while (yapilan < N) {
        // Build the batch in memory: a revised quote gives two rows.
        QList<TTeklifBelgesi> belgeler;
        while (yapilan + belgeler.size() < N && belgeler.size() < parti) {
            TTeklifBelgesi b;
            TTeklif& t = b.teklif;
            const int gunOnce = zar.tam(730);
            const QDate tarih = bugun.addDays(-gunOnce);
            const int gecerlilik = zar.sec(QList<int>{5, 7, 15, 30});
            const TMusteri& m = zar.sec(musteriler);
            int durum;
            if (gunOnce < 10)
                durum = zar.sec(QList<int>{0, 0, 10, 10, 20});
            else if (gunOnce < 60)
                durum = zar.sec(QList<int>{0, 10, 10, 20, 30});
            else
                durum = zar.sec(QList<int>{10, 20, 20, 30, 30});
            t.setDeger(QStringLiteral("TEKLIF_TARIH"), tarih);
            t.setDeger(QStringLiteral("TEKLIF_MIAT"), tarih.addDays(gecerlilik));
            b.gecerlilikGun = gecerlilik;
            t.setDeger(QStringLiteral("TEKLIF_KONU"), zar.sec(kKonular));
            const int para = zar.tam(10);
            const QString kur =
                para < 7 ? Doviz::TL : (para < 9 ? QStringLiteral("USD") : QStringLiteral("EUR"));
            t.setDeger(QStringLiteral("TEKLIF_KUR_BIRIM"), kur);
            for (const QString& kod : Doviz::Kodlar())
                t.setKur(kod, demoKur(kod, qMin(gunOnce, 29), ayar.tohum));
            t.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), durum);
            t.setDeger(QStringLiteral("TEKLIF_HAZIRLAYAN"), QStringLiteral("YÖNETİCİ"));
            t.setDeger(QStringLiteral("PK_MUSTERILER"), m.pk);
            t.setDeger(QStringLiteral("MUSTERI_AD"), m.ad);
            t.setDeger(QStringLiteral("MUSTERI_TELEFON1"), m.tel);
            t.setDeger(QStringLiteral("MUSTERI_FAKS"), m.faks);
            t.setDeger(QStringLiteral("MUSTERI_EPOSTA"), m.eposta);
            t.setDeger(QStringLiteral("MUSTERI_WEB"), m.web);
            t.setDeger(QStringLiteral("MUSTERI_ADRES"), m.adres);
            t.setDeger(QStringLiteral("MUSTERI_VERGI_DAIRE"), m.vd);
            t.setDeger(QStringLiteral("MUSTERI_VERGI_NO"), m.vno);
            t.setDeger(QStringLiteral("MUSTERI_ILGILI"), m.kisi);
            t.setDeger(QStringLiteral("ODEME_SEKLI"), zar.sec(kOdemeler));
            const int saat = zar.aralik(8, 17);
            const QDateTime kayit(tarih, QTime(saat, zar.tam(60)));
            t.setDeger(QStringLiteral("KAYIT_TARIH"), kayit);
            t.setDeger(QStringLiteral("KAYIT_KULLANICI"), QStringLiteral("admin"));
            t.setDeger(QStringLiteral("DEGISTIR_TARIH"), kayit.addSecs(zar.tam(3600)));
            t.setDeger(QStringLiteral("DEGISTIR_KULLANICI"), QStringLiteral("admin"));
            t.setDeger(QStringLiteral("TEKLIF_INDIRIM_ORAN"),
                       zar.sec(QList<double>{0, 0, 0, 0, 2.5, 5, 10}));
            if (ayar.satirlarla) {
                const int n = zar.aralik(1, 12);
                for (int i = 0; i < n; ++i) {
                    const TUrun& u = zar.sec(urunler);
                    const double miktar =
                        zar.olasilik(0.2) ? zar.aralik(1, 400) / 4.0 : zar.aralik(1, 50);
                    TTeklifSatiri satir = b.StokluUrunSatiri(u.bilgi, miktar);
                    satir.teklifIndirimOran = zar.sec(QList<double>{0, 0, 0, 5, 10, 15});
                    b.SatirEkle(satir);
                }
            }
            b.ToplamlariHesapla();
            belgeler << b;
            // Now and then the customer asked for a change: the row above becomes
            // the replaced first version and a revision follows it.
            if (durum != 0 && zar.olasilik(0.05) && yapilan + belgeler.size() < N) {
                TTeklifBelgesi r = b;
                r.teklif.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"),
                                  zar.sec(QList<int>{0, 10, 20}));
                r.teklif.setDeger(QStringLiteral("REVIZE_SIRA"), 1);
                if (!r.satirlar.isEmpty()) {
                    r.satirlar[0].teklifMiktar += 1;
                    r.TumunuHesapla();
                }
                belgeler.last().teklif.setDeger(QStringLiteral("REVIZE"), 1);
                belgeler.last().teklif.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"),
                                                TeklifDurumu::Revize);
                belgeler.last().teklif.setDeger(QStringLiteral("REVIZE_SIRA"), 0);
                belgeler << r;
            }
        }

        if (!islemBaslat()) return false;
        const qint64 ilk = anahtarAyir(db, QStringLiteral("TEKLIFLER_PK_TEKLIFLER_GEN"),
                                       static_cast<int>(belgeler.size()), hata);
        QSqlQuery qt(db), qs(db);
        bool ok = ilk > 0 && hazirla(qt, teklifSql, hata) && hazirla(qs, satirSql, hata);
        for (int i = 0; ok && i < belgeler.size(); ++i) {
            TTeklifBelgesi& b = belgeler[i];
            TTeklif& t = b.teklif;
            const int pk = static_cast<int>(ilk + i);
            t.setDeger(QStringLiteral("PK_TEKLIFLER"), pk);
            const bool revizyon = t.tamsayi(QStringLiteral("REVIZE_SIRA")) == 1;
            if (revizyon) {
                const TTeklif& onceki = belgeler[i - 1].teklif;
                t.setDeger(QStringLiteral("REVIZE_ASLI"), onceki.anahtar());
                t.setDeger(QStringLiteral("TEKLIF_NU"), RevizeNumarasi(onceki.numara(), 0, 1));
            } else {
                qint64 sira = pk;
                if (heryil) sira = ++yilSayaci[t.tarih().year()];
                t.setDeger(QStringLiteral("TEKLIF_NU"),
                           TeklifNumarasiOlustur(sablon, t.tarih(), sira,
                                                 t.tamsayi(QStringLiteral("PK_MUSTERILER"))));
                if (t.tamsayi(QStringLiteral("REVIZE")) == 1)
                    t.setDeger(QStringLiteral("REVIZE_ASLI"), pk);
            }
            QVariantList p;
            for (const QString& c : tSutun) {
                const QVariant v = t.deger(c);
                p << (v.typeId() == QMetaType::QString ? metin(v.toString()) : v);
            }
            ok = calistir(qt, p, hata);
            for (int j = 0; ok && j < b.satirlar.size(); ++j) {
                TTeklifSatiri& satir = b.satirlar[j];
                satir.pkTeklifler = pk;
                QVariantList sp;
                for (const QString& c : sSutun) {
                    const QVariant v = satir.deger(c);
                    sp << (v.typeId() == QMetaType::QString ? metin(v.toString()) : v);
                }
                ok = calistir(qs, sp, hata);
                ++s.satir;
            }
            ++s.teklif;
        }
        if (!islemBitir(ok)) return false;
        yapilan += static_cast<int>(belgeler.size());
        if (ilerleme) ilerleme(yapilan, N);
    }
    if (sonuc) *sonuc = s;
    return true;
}
