/*
 * Fills an open database with repeatable demo data: thirty days of exchange rates, then customers,
 * products and quotes with optional lines and occasional revisions. DemoVeriOlustur runs the
 * TDemoYazici steps as one && chain, so the first failing step stops the rest. Each step opens its
 * batch with islemBaslat and closes it with islemBitir. Every random value comes from the single
 * TZar, so changing the order of steps, of draws inside a step, or of any name list changes what a
 * seed produces. Customers and products kept in memory feed the quote step, and the numbering
 * settings and yearly counters read earlier decide the quote numbers.
 */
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
    // std::mt19937 yields the same sequence for a seed on every conforming library; only the
    // mapping of its output to ranges differs between libraries, which is why the methods below do
    // that mapping here.
    explicit TZar(quint32 tohum) : m_g(tohum) {}
    // Maps one 32-bit draw to [0, n-1] by modulo, e.g. n = 10 and a draw of 4294967295 gives 5.
    // For n of 0 or 1 it returns 0 and consumes no draw, which shifts every later value.
    int tam(int n) { return n <= 1 ? 0 : static_cast<int>(m_g() % static_cast<quint32>(n)); }
    // Inclusive on both ends: aralik(212, 488) is 212 + tam(277), so 212..488.
    int aralik(int a, int b) { return a + tam(b - a + 1); }
    // Dividing by 2^32 keeps the result in [0, 1); it never reaches 1.
    double oran() { return static_cast<double>(m_g()) / 4294967296.0; }
    // Consumes exactly one draw whatever p is; p = 0.05 is true for about one call in twenty.
    bool olasilik(double p) { return oran() < p; }
    template <typename T>
    const T& sec(const QList<T>& l) {
        // One index draw, uniform over the list when it has more than one element.
        return l[tam(static_cast<int>(l.size()))];
    }

  private:
    std::mt19937 m_g;
};

// The order inside each of these lists is part of the output: sec picks by index, so reordering or
// inserting entries changes the data a seed gives.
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
    // Built once on first call; a code missing from the map falls back to 1.0 below.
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
    // The wobble stays within ±0.4%; tohum % 97 shifts the phase so different seeds give different
    // curves for the same days.
    const double dalga = std::sin((gunOnce + static_cast<int>(tohum % 97)) * 0.7) * 0.004;
    // Each day back lowers the rate by 0.06% of the base; e.g. USD ten days back with zero wobble
    // is 34.25 × 0.994 = 34.0445.
    return b * (1.0 - 0.0006 * gunOnce) * (1.0 + dalga);
}

struct TUrun {
    TUrunBilgisi bilgi;
};

// The fields are copied into each quote header by musteriyiYaz; il and kisiler go only into the
// MUSTERILER row.
struct TMusteri {
    int pk;
    QString ad, il, tel, faks, eposta, web, adres, vd, vno, kisi, kisiler;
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
    // GEN_ID advances the generator by n and returns the new value, so the block starts at value -
    // n + 1: a generator at 100 with n = 5 returns 105 and the reserved keys are 101..105. Callers
    // treat a return of 0 as failure.
    return q.value(0).toLongLong() - n + 1;
}

QVariant metin(const QString& s) {
    // A null string becomes a null QVariant typed as QString, so the bound parameter is NULL; a
    // non-null string, even an empty one, is stored as text.
    return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

// The INSERT of every listed column, one parameter each.
QString ekleSql(const QString& tablo, const QStringList& sutunlar) {
    // E.g. tablo "T" with columns A and B gives "INSERT INTO T (A, B) VALUES (?, ?)"; the values
    // must later come in the same column order, which degerler keeps.
    return QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (") +
           sutunlar.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           QStringList(sutunlar.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// A record's values in the order of the columns; an empty text stays empty, a null
// text is stored as NULL.
template <typename TKayit>
QVariantList degerler(const TKayit& kayit, const QStringList& sutunlar) {
    QVariantList p;
    for (const QString& c : sutunlar) {
        const QVariant v = kayit.deger(c);
        // Only string values pass through metin; every other type is bound unchanged.
        p << (v.typeId() == QMetaType::QString ? metin(v.toString()) : v);
    }
    return p;
}

void musteriyiYaz(TTeklif& t, const TMusteri& m) {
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
}

// Writes the demo data step by step. Every value comes from one sequence of draws,
// so the steps run in a fixed order and draw in a fixed order within each step:
// the same seed and day give the same data.
class TDemoYazici {
  public:
    // m_ayar is held by reference, so the settings must outlive the writer, as they do in
    // DemoVeriOlustur. Without ayar.bugun the data depends on the day it is run.
    TDemoYazici(QSqlDatabase db, const TDemoAyarlari& ayar, QString* hata)
        : m_db(std::move(db)),
          m_ayar(ayar),
          m_hata(hata),
          m_toplam(qMax(0, ayar.teklifSayisi)),
          m_bugun(ayar.bugun.isValid() ? ayar.bugun : QDate::currentDate()),
          m_zar(ayar.tohum) {}

    bool NumaralamaAyarlariniOku();
    bool KurlariYaz();
    bool MusterileriYaz();
    bool UrunleriYaz();
    bool YillikSayaclariOku();
    bool TeklifleriYaz(const std::function<void(int, int)>& ilerleme);
    const TDemoSonucu& sonuc() const { return m_sonuc; }

  private:
    bool islemBaslat();
    bool islemBitir(bool ok);

    TMusteri musteriCek(int pk);
    TUrun urunCek(int pk);
    QList<TTeklifBelgesi> partiCek(int yapilan);
    TTeklifBelgesi teklifCek(int* durum);
    int durumCek(int gunOnce);
    void satirlariCek(TTeklifBelgesi& b);
    void revizyonCek(QList<TTeklifBelgesi>& belgeler, int durum, int yapilan);

    bool partiyiYaz(QList<TTeklifBelgesi>& belgeler);
    void numaraVer(QList<TTeklifBelgesi>& belgeler, int i, int pk);

    QSqlDatabase m_db;
    const TDemoAyarlari& m_ayar;
    QString* m_hata;
    const int m_toplam;  // quote rows asked for
    const QDate m_bugun;
    TZar m_zar;
    // Replaced on every islemBaslat; emplace destroys the previous batch object before building
    // the new one.
    std::optional<TIslem> m_islem;  // the open batch
    TDemoSonucu m_sonuc;

    QString m_sablon = QStringLiteral("%YYYY%-%TTTTT%");
    bool m_heryil = false;
    QMap<int, qint64> m_yilSayaci;  // numbered quotes per year, for yearly numbering
    QList<TMusteri> m_musteriler;
    QList<TUrun> m_urunler;
};

// Each batch is one transaction (joining the caller's when one is open).
bool TDemoYazici::islemBaslat() {
    m_islem.emplace(m_db);
    if (m_islem->basladi()) return true;
    if (m_hata) *m_hata = m_islem->hata();
    return false;
}

bool TDemoYazici::islemBitir(bool ok) {
    // A failed commit falls through to rollback, as does a call with ok false.
    if (ok && m_islem->commit(m_hata)) return true;
    m_islem->rollback();
    return false;
}

// The settings the numbering needs.
bool TDemoYazici::NumaralamaAyarlariniOku() {
    if (!islemBaslat()) return false;
    QSqlQuery q(m_db);
    if (!SorguCalistir(
            q, QStringLiteral("SELECT TEKLIF_NUMARA_SABLON, TEKLIF_NUMARA_HERYIL FROM AYARLAR"), {},
            m_hata))
        return false;
    if (q.next()) {
        // An empty template keeps the default member value; with no AYARLAR row both defaults
        // stay.
        if (!q.value(0).toString().isEmpty()) m_sablon = q.value(0).toString();
        // Yearly numbering is on only when the column holds exactly 1.
        m_heryil = q.value(1).toInt() == 1;
    }
    return islemBitir(true);
}

// The rates of the last 30 days.
bool TDemoYazici::KurlariYaz() {
    if (!islemBaslat()) return false;
    QSqlQuery q(m_db);
    bool ok = hazirla(
        q,
        QStringLiteral("UPDATE OR INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, DOVIZ_ALIS, "
                       "DOVIZ_SATIS, EFEKTIF_ALIS, EFEKTIF_SATIS, KAYNAK, KAYIT_TARIH) "
                       "VALUES (?, ?, ?, ?, ?, ?, 1, ?) MATCHING (KUR_TARIH, PK_DOVIZLER)"),
        m_hata);
    // Oldest day first. This step takes no draws from m_zar, so the rates do not shift any later
    // random value.
    for (int g = 29; ok && g >= 0; --g) {
        const QDate gun = m_bugun.addDays(-g);
        if (gun.dayOfWeek() > 5) continue;  // the bank publishes on working days
        for (const QString& kod : Doviz::Kodlar()) {
            const double k = demoKur(kod, g, m_ayar.tohum);
            // Buying is 0.998 × k, selling k, effective buying and selling ±0.35% around k; the
            // MATCHING clause makes a rerun overwrite the same day and currency instead of adding
            // rows.
            ok = calistir(
                q, {gun, kod, k * 0.998, k, k * 0.9965, k * 1.0035, QDateTime(gun, QTime(15, 31))},
                m_hata);
            if (!ok) break;
            ++m_sonuc.kur;
        }
    }
    return islemBitir(ok);
}

TMusteri TDemoYazici::musteriCek(int pk) {
    TMusteri m;
    m.pk = pk;
    // One draw per statement: the order of operands of + is not fixed.
    const QString on = m_zar.sec(kFirmaOn);
    const QString is = m_zar.sec(kFirmaIs);
    m.ad = on + QLatin1Char(' ') + is + QLatin1Char(' ') + m_zar.sec(kFirmaTur);
    const QString il = m_zar.sec(kIller);
    m.il = il;
    m.tel = QStringLiteral("0(%1) %2 %3 %4")
                .arg(m_zar.aralik(212, 488))
                .arg(m_zar.aralik(200, 999))
                .arg(m_zar.aralik(10, 99))
                .arg(m_zar.aralik(10, 99));
    // tel always ends in a two-digit group from aralik(10, 99), so dropping two characters and
    // adding "00" keeps its shape.
    m.faks = m.tel.left(m.tel.size() - 2) + QStringLiteral("00");
    // The domain is built from the key, so each customer gets its own address and site.
    const QString alan = QStringLiteral("firma%1").arg(m.pk);
    m.eposta = QStringLiteral("satinalma@") + alan + QStringLiteral(".com.tr");
    m.web = QStringLiteral("www.") + alan + QStringLiteral(".com.tr");
    m.adres = QStringLiteral("Sanayi Mah. %1. Sok. No:%2 %3")
                  .arg(m_zar.aralik(1, 120))
                  .arg(m_zar.aralik(1, 80))
                  .arg(il);
    m.vd = il + QStringLiteral(" Vergi Dairesi");
    // 1000000000 plus 0..899999998 always gives ten digits.
    m.vno = QString::number(1000000000LL + m_zar.tam(899999999));
    // Each initializer is its own full-expression, so k1 is drawn before k2; the two may be the
    // same person.
    const QString k1 = m_zar.sec(kKisiler), k2 = m_zar.sec(kKisiler);
    m.kisi = k1;
    m.kisiler = VirgulListesiYaz({k1, k2});
    return m;
}

bool TDemoYazici::MusterileriYaz() {
    // One customer per ten quotes, at least five: 300 quotes give 30 customers, 20 give 5.
    const int musteriSayisi = qMax(5, m_toplam / 10);
    if (!islemBaslat()) return false;
    const qint64 ilk =
        anahtarAyir(m_db, QStringLiteral("MUSTERILER_PK_MUSTERILER_GEN"), musteriSayisi, m_hata);
    QSqlQuery q(m_db);
    // ilk > 0 stops the batch when the key block could not be reserved.
    bool ok =
        ilk > 0 &&
        hazirla(q,
                QStringLiteral(
                    "INSERT INTO MUSTERILER (PK_MUSTERILER, PK_REFERANS, MUSTERI_KOD, MUSTERI_AD, "
                    "MUSTERI_TELEFON1, MUSTERI_FAKS, MUSTERI_EPOSTA, MUSTERI_WEB, MUSTERI_ADRES, "
                    "ADRES_IL, ADRES_ULKE, MUSTERI_VERGI_DAIRE, MUSTERI_VERGI_NO, MUSTERI_KISILER) "
                    "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, 'Türkiye', ?, ?, ?)"),
                m_hata);
    for (int i = 0; ok && i < musteriSayisi; ++i) {
        const TMusteri m = musteriCek(static_cast<int>(ilk + i));
        ok = calistir(q,
                      {m.pk, QStringLiteral("M%1").arg(m.pk, 5, 10, QLatin1Char('0')), m.ad, m.tel,
                       m.faks, m.eposta, m.web, m.adres, m.il, m.vd, m.vno, m.kisiler},
                      m_hata);
        m_musteriler << m;
        ++m_sonuc.musteri;
    }
    return islemBitir(ok);
}

TUrun TDemoYazici::urunCek(int pk) {
    // 20 appears three times, so it is drawn with probability 3/5, 10 and 1 with 1/5 each.
    static const QList<double> kdvler = {20, 20, 20, 10, 1};
    TUrun u;
    TUrunBilgisi& b = u.bilgi;
    b.pkUrunler = pk;
    b.urunKod = QStringLiteral("U%1").arg(b.pkUrunler, 5, 10, QLatin1Char('0'));
    const QString tur = m_zar.sec(kUrunler);
    // Sizes run 5..200 in steps of 5.
    const int olcu = m_zar.aralik(1, 40) * 5;
    b.urunAd = tur + QStringLiteral(" %1").arg(olcu) +
               (m_zar.olasilik(0.5) ? QStringLiteral(" mm") : QStringLiteral(" tip"));
    b.urunMarka = m_zar.sec(kMarkalar);
    b.urunSatisBirim = m_zar.sec(kBirimler);
    // 60% lira, 20% USD, 20% EUR.
    const int para = m_zar.tam(10);
    b.urunSatisFiyatBirim =
        para < 6 ? Doviz::TL : (para < 8 ? QStringLiteral("USD") : QStringLiteral("EUR"));
    // Prices with cents, as price lists have them.
    b.urunSatisFiyat = m_zar.aralik(100, 250000) / 100.0;
    b.urunSatisKdvOran = m_zar.sec(kdvler);
    // The feature is drawn only when olasilik is true, so the number of draws per product varies
    // but stays fixed for a seed.
    b.urunAciklama = m_zar.olasilik(0.6) ? m_zar.sec(kOzellik) : QString();
    return u;
}

bool TDemoYazici::UrunleriYaz() {
    // One product per five quotes, kept within 20..2000: 300 quotes give 60.
    const int urunSayisi = qBound(20, m_toplam / 5, 2000);
    if (!islemBaslat()) return false;
    const qint64 ilk =
        anahtarAyir(m_db, QStringLiteral("URUNLER_PK_URUNLER_GEN"), urunSayisi, m_hata);
    QSqlQuery q(m_db);
    bool ok =
        ilk > 0 &&
        hazirla(q,
                QStringLiteral(
                    "INSERT INTO URUNLER (PK_URUNLER, PK_REFERANS, URUN_KOD, URUN_AD, URUN_MARKA, "
                    "URUN_SATIS_BIRIM, URUN_SATIS_FIYAT, URUN_SATIS_FIYAT_BIRIM, "
                    "URUN_SATIS_KDV_ORAN, URUN_ACIKLAMA) VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
                m_hata);
    for (int i = 0; ok && i < urunSayisi; ++i) {
        const TUrun u = urunCek(static_cast<int>(ilk + i));
        const TUrunBilgisi& b = u.bilgi;
        ok = calistir(
            q,
            {b.pkUrunler, b.urunKod, b.urunAd, b.urunMarka, b.urunSatisBirim, b.urunSatisFiyat,
             b.urunSatisFiyatBirim, b.urunSatisKdvOran, metin(b.urunAciklama)},
            m_hata);
        m_urunler << u;
        ++m_sonuc.urun;
    }
    return islemBitir(ok);
}

// With yearly numbering a quote's number counts on from the year's numbered quotes.
bool TDemoYazici::YillikSayaclariOku() {
    // With yearly numbering off the counters stay empty and numaraVer numbers by key.
    if (!m_heryil) return true;
    if (!islemBaslat()) return false;
    QSqlQuery q(m_db);
    // Counts, per year, the already numbered quotes that are not marked as replaced first
    // versions.
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT EXTRACT(YEAR FROM TEKLIF_TARIH), COUNT(*) FROM "
                                      "TEKLIFLER WHERE TEKLIF_NU <> '' "
                                      "AND COALESCE(REVIZE, 0) <> 1 GROUP BY 1"),
                       {}, m_hata))
        return false;
    while (q.next()) m_yilSayaci[q.value(0).toInt()] = q.value(1).toLongLong();
    return islemBitir(true);
}

// The quotes, in batches of one transaction each.
bool TDemoYazici::TeklifleriYaz(const std::function<void(int, int)>& ilerleme) {
    // yapilan counts written rows, revisions included, so m_toplam bounds rows rather than
    // distinct quotes.
    int yapilan = 0;
    while (yapilan < m_toplam) {
        QList<TTeklifBelgesi> belgeler = partiCek(yapilan);
        if (!partiyiYaz(belgeler)) return false;
        yapilan += static_cast<int>(belgeler.size());
        // Progress is reported only after a batch has been committed.
        if (ilerleme) ilerleme(yapilan, m_toplam);
    }
    return true;
}

// One batch built in memory: a revised quote gives two rows.
QList<TTeklifBelgesi> TDemoYazici::partiCek(int yapilan) {
    const int parti = qMax(1, m_ayar.partiBoyu);
    QList<TTeklifBelgesi> belgeler;
    // The check runs before each quote, and revizyonCek may then add a second row, so a batch can
    // be one row larger than partiBoyu; with partiBoyu 1 a batch holds one or two rows.
    while (yapilan + belgeler.size() < m_toplam && belgeler.size() < parti) {
        int durum = 0;
        belgeler << teklifCek(&durum);
        revizyonCek(belgeler, durum, yapilan);
    }
    return belgeler;
}

TTeklifBelgesi TDemoYazici::teklifCek(int* durum) {
    TTeklifBelgesi b;
    TTeklif& t = b.teklif;
    // 0..729 days back, about two years.
    const int gunOnce = m_zar.tam(730);
    const QDate tarih = m_bugun.addDays(-gunOnce);
    const int gecerlilik = m_zar.sec(QList<int>{5, 7, 15, 30});
    // Needs MusterileriYaz to have run: with no customers the pick has nothing to index.
    const TMusteri& m = m_zar.sec(m_musteriler);
    *durum = durumCek(gunOnce);
    t.setDeger(QStringLiteral("TEKLIF_TARIH"), tarih);
    t.setDeger(QStringLiteral("TEKLIF_MIAT"), tarih.addDays(gecerlilik));
    b.gecerlilikGun = gecerlilik;
    t.setDeger(QStringLiteral("TEKLIF_KONU"), m_zar.sec(kKonular));
    const int para = m_zar.tam(10);
    // 70% lira, 20% USD, 10% EUR.
    const QString kur =
        para < 7 ? Doviz::TL : (para < 9 ? QStringLiteral("USD") : QStringLiteral("EUR"));
    t.setDeger(QStringLiteral("TEKLIF_KUR_BIRIM"), kur);
    for (const QString& kod : Doviz::Kodlar())
        t.setKur(kod, demoKur(kod, qMin(gunOnce, 29), m_ayar.tohum));
    t.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), *durum);
    t.setDeger(QStringLiteral("TEKLIF_HAZIRLAYAN"), QStringLiteral("YÖNETİCİ"));
    musteriyiYaz(t, m);
    t.setDeger(QStringLiteral("ODEME_SEKLI"), m_zar.sec(kOdemeler));
    const int saat = m_zar.aralik(8, 17);
    // Recorded between 08:00 and 17:59 on the quote's own date; the change time follows by up to
    // 3599 seconds.
    const QDateTime kayit(tarih, QTime(saat, m_zar.tam(60)));
    t.setDeger(QStringLiteral("KAYIT_TARIH"), kayit);
    t.setDeger(QStringLiteral("KAYIT_KULLANICI"), QStringLiteral("admin"));
    t.setDeger(QStringLiteral("DEGISTIR_TARIH"), kayit.addSecs(m_zar.tam(3600)));
    t.setDeger(QStringLiteral("DEGISTIR_KULLANICI"), QStringLiteral("admin"));
    t.setDeger(QStringLiteral("TEKLIF_INDIRIM_ORAN"),
               m_zar.sec(QList<double>{0, 0, 0, 0, 2.5, 5, 10}));
    if (m_ayar.satirlarla) satirlariCek(b);
    // Run after the optional lines so the totals include them.
    b.ToplamlariHesapla();
    return b;
}

// Recent quotes are mostly still open; old ones mostly decided.
int TDemoYazici::durumCek(int gunOnce) {
    // The lists set the odds, e.g. under ten days 0 comes up two times in five; older bands shift
    // weight to the later codes.
    if (gunOnce < 10) return m_zar.sec(QList<int>{0, 0, 10, 10, 20});
    if (gunOnce < 60) return m_zar.sec(QList<int>{0, 10, 10, 20, 30});
    return m_zar.sec(QList<int>{10, 20, 20, 30, 30});
}

void TDemoYazici::satirlariCek(TTeklifBelgesi& b) {
    const int n = m_zar.aralik(1, 12);
    for (int i = 0; i < n; ++i) {
        const TUrun& u = m_zar.sec(m_urunler);
        // One line in five gets a quarter-step amount of 0.25..100, the rest a whole amount of
        // 1..50.
        const double miktar =
            m_zar.olasilik(0.2) ? m_zar.aralik(1, 400) / 4.0 : m_zar.aralik(1, 50);
        TTeklifSatiri satir = b.StokluUrunSatiri(u.bilgi, miktar);
        satir.teklifIndirimOran = m_zar.sec(QList<double>{0, 0, 0, 5, 10, 15});
        b.SatirEkle(satir);
    }
}

// Now and then the customer asked for a change: the last quote becomes the replaced
// first version and a revision follows it.
void TDemoYazici::revizyonCek(QList<TTeklifBelgesi>& belgeler, int durum, int yapilan) {
    // Status 0 is never revised and then takes no probability draw; the last condition keeps the
    // row total from exceeding m_toplam.
    if (durum == 0 || !m_zar.olasilik(0.05) || yapilan + belgeler.size() >= m_toplam) return;
    // The copy is taken before the original is marked, so the revision keeps its header and lines
    // apart from the fields reset below.
    TTeklifBelgesi r = belgeler.last();
    r.teklif.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), m_zar.sec(QList<int>{0, 10, 20}));
    r.teklif.setDeger(QStringLiteral("REVIZE_SIRA"), 1);
    if (!r.satirlar.isEmpty()) {
        // Raising the first line by one makes the revision differ from the first version;
        // TumunuHesapla then recomputes from the changed quantity.
        r.satirlar[0].teklifMiktar += 1;
        r.TumunuHesapla();
    }
    // The first version becomes the replaced one: flagged, given the Revize status and order 0.
    belgeler.last().teklif.setDeger(QStringLiteral("REVIZE"), 1);
    belgeler.last().teklif.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), TeklifDurumu::Revize);
    belgeler.last().teklif.setDeger(QStringLiteral("REVIZE_SIRA"), 0);
    belgeler << r;
}

bool TDemoYazici::partiyiYaz(QList<TTeklifBelgesi>& belgeler) {
    // Built once per process from the column lists and reused for every batch.
    static const QString teklifSql = ekleSql(QStringLiteral("TEKLIFLER"), TTeklif::Sutunlar());
    static const QString satirSql =
        ekleSql(QStringLiteral("TEKLIF_URUNLER"), TTeklifSatiri::Sutunlar());
    if (!islemBaslat()) return false;
    // One consecutive key per row, so a revision's key is always its first version's key plus one.
    const qint64 ilk = anahtarAyir(m_db, QStringLiteral("TEKLIFLER_PK_TEKLIFLER_GEN"),
                                   static_cast<int>(belgeler.size()), m_hata);
    QSqlQuery qt(m_db), qs(m_db);
    bool ok = ilk > 0 && hazirla(qt, teklifSql, m_hata) && hazirla(qs, satirSql, m_hata);
    for (int i = 0; ok && i < belgeler.size(); ++i) {
        TTeklifBelgesi& b = belgeler[i];
        const int pk = static_cast<int>(ilk + i);
        // Runs before the insert so the header already carries its key, number and revision links.
        numaraVer(belgeler, i, pk);
        ok = calistir(qt, degerler(b.teklif, TTeklif::Sutunlar()), m_hata);
        for (int j = 0; ok && j < b.satirlar.size(); ++j) {
            TTeklifSatiri& satir = b.satirlar[j];
            // Every line is tied to the header key reserved for this batch.
            satir.pkTeklifler = pk;
            ok = calistir(qs, degerler(satir, TTeklifSatiri::Sutunlar()), m_hata);
            ++m_sonuc.satir;
        }
        ++m_sonuc.teklif;
    }
    return islemBitir(ok);
}

// The key, the number and the revision links of quote i, whose key is pk; a
// revision follows the version it replaces.
void TDemoYazici::numaraVer(QList<TTeklifBelgesi>& belgeler, int i, int pk) {
    TTeklif& t = belgeler[i].teklif;
    t.setDeger(QStringLiteral("PK_TEKLIFLER"), pk);
    if (t.tamsayi(QStringLiteral("REVIZE_SIRA")) == 1) {
        // belgeler[i - 1] is the first version because revizyonCek appends the revision directly
        // after it in the same batch, and rows are numbered in order, so its key and number are
        // already set.
        const TTeklif& onceki = belgeler[i - 1].teklif;
        t.setDeger(QStringLiteral("REVIZE_ASLI"), onceki.anahtar());
        t.setDeger(QStringLiteral("TEKLIF_NU"), RevizeNumarasi(onceki.numara(), 0, 1));
        return;
    }
    qint64 sira = pk;
    // With yearly numbering the year's counter is advanced first: a counter for 2024 at 41 gives
    // this quote 42, and the next quote of that year 43.
    if (m_heryil) sira = ++m_yilSayaci[t.tarih().year()];
    t.setDeger(QStringLiteral("TEKLIF_NU"),
               TeklifNumarasiOlustur(m_sablon, t.tarih(), sira,
                                     t.tamsayi(QStringLiteral("PK_MUSTERILER"))));
    // A replaced first version points REVIZE_ASLI at its own key; its revision points at it as
    // well.
    if (t.tamsayi(QStringLiteral("REVIZE")) == 1) t.setDeger(QStringLiteral("REVIZE_ASLI"), pk);
}

}  // namespace

bool DemoVeriOlustur(QSqlDatabase db, const TDemoAyarlari& ayar, TDemoSonucu* sonuc, QString* hata,
                     const std::function<void(int, int)>& ilerleme) {
    // A closed connection is refused before any transaction is opened.
    if (!db.isOpen()) {
        if (hata) *hata = QStringLiteral("Veritabanına bağlı değil.");
        return false;
    }
    TDemoYazici yazici(db, ayar, hata);
    // Steps that completed before a failing one are not undone here.
    const bool ok = yazici.NumaralamaAyarlariniOku() && yazici.KurlariYaz() &&
                    yazici.MusterileriYaz() && yazici.UrunleriYaz() &&
                    yazici.YillikSayaclariOku() && yazici.TeklifleriYaz(ilerleme);
    // The counts are handed back only when every step succeeded.
    if (ok && sonuc) *sonuc = yazici.sonuc();
    return ok;
}
