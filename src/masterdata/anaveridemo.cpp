/*
 * Fills MUSTERILER and URUNLER with generated rows for demos and benchmarks. A seeded TZar picks
 * words and numbers from the fixed lists below to build each row as a list of values in the order
 * of its INSERT's placeholders. The rows of one table go in batches of kParti; each batch runs in
 * its own transaction, first reserves its block of keys from the table's generator with one GEN_ID
 * call, then runs one prepared INSERT per row. Units are read before any insert, customers are
 * inserted fully before products, and a failure stops at once, leaving earlier committed batches
 * in place.
 */
#include "masterdata/anaveridemo.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <random>

#include "core/dm1.h"
#include "core/metin.h"

namespace {

// Dice over std::mt19937: a seed gives one fixed sequence of draws, so the data repeat only while
// the calls happen in the same order. aralik is inclusive: aralik(212, 488) is 212 + tam(277), so
// 212 to 488. olasilik(10) is true when tam(100) falls in 0 to 9, about one time in ten.
class TZar {
  public:
    explicit TZar(quint32 tohum) : m_g(tohum) {}
    // The modulo maps a 32-bit draw onto 0..n-1. n of 0 or 1 answers 0 without drawing, so such a
    // call does not advance the sequence.
    int tam(int n) { return n <= 1 ? 0 : static_cast<int>(m_g() % static_cast<quint32>(n)); }
    int aralik(int a, int b) { return a + tam(b - a + 1); }
    bool olasilik(int yuzde) { return tam(100) < yuzde; }
    const QString& sec(const QStringList& l) { return l[tam(static_cast<int>(l.size()))]; }

  private:
    std::mt19937 m_g;
};

const QStringList kOn = {
    QStringLiteral("Akdeniz"), QStringLiteral("Anadolu"), QStringLiteral("Başkent"),
    QStringLiteral("Çağlar"),  QStringLiteral("Doğuş"),   QStringLiteral("Ege"),
    QStringLiteral("Gökçe"),   QStringLiteral("Işık"),    QStringLiteral("İpek"),
    QStringLiteral("Kartal"),  QStringLiteral("Marmara"), QStringLiteral("Öztürk"),
    QStringLiteral("Şimşek"),  QStringLiteral("Toros"),   QStringLiteral("Ünal"),
    QStringLiteral("Yücel")};
const QStringList kIs = {
    QStringLiteral("Makina"),   QStringLiteral("İnşaat"),   QStringLiteral("Tekstil"),
    QStringLiteral("Gıda"),     QStringLiteral("Elektrik"), QStringLiteral("Lojistik"),
    QStringLiteral("Otomotiv"), QStringLiteral("Enerji"),   QStringLiteral("Plastik"),
    QStringLiteral("Çelik"),    QStringLiteral("Kimya"),    QStringLiteral("Mobilya")};
const QStringList kTur = {QStringLiteral("A.Ş."), QStringLiteral("Ltd. Şti."),
                          QStringLiteral("San. ve Tic. A.Ş."),
                          QStringLiteral("San. ve Tic. Ltd. Şti.")};
const QStringList kIller = {QStringLiteral("İstanbul"), QStringLiteral("Ankara"),
                            QStringLiteral("İzmir"),    QStringLiteral("Bursa"),
                            QStringLiteral("Kocaeli"),  QStringLiteral("Konya"),
                            QStringLiteral("Adana"),    QStringLiteral("Eskişehir")};
// Holds a name with a comma and one with double quotes, so the stored MUSTERI_KISILER comma lists
// contain those characters.
const QStringList kKisiler = {QStringLiteral("Ayşe Yılmaz"),
                              QStringLiteral("Mehmet Öztürk"),
                              QStringLiteral("Zeynep Çelik"),
                              QStringLiteral("Ali Şahin"),
                              QStringLiteral("Elif Doğan"),
                              QStringLiteral("Mustafa Kılıç"),
                              QStringLiteral("Satınalma"),
                              QStringLiteral("Muhasebe, Merkez"),
                              QStringLiteral("Teknik \"Ar-Ge\" Birimi"),
                              QStringLiteral("Işıl Güneş")};
const QStringList kUrunler = {
    QStringLiteral("Vida"),         QStringLiteral("Somun"),     QStringLiteral("Rulman"),
    QStringLiteral("Kablo"),        QStringLiteral("Pompa"),     QStringLiteral("Vana"),
    QStringLiteral("Motor"),        QStringLiteral("Sensör"),    QStringLiteral("Pano"),
    QStringLiteral("Boru"),         QStringLiteral("Conta"),     QStringLiteral("Kayış"),
    QStringLiteral("Şalter"),       QStringLiteral("Kompresör"), QStringLiteral("Montaj hizmeti"),
    QStringLiteral("Bakım hizmeti")};
const QStringList kOzellik = {QStringLiteral("galvaniz"), QStringLiteral("paslanmaz çelik"),
                              QStringLiteral("döküm"),    QStringLiteral("alüminyum"),
                              QStringLiteral("IP65"),     QStringLiteral("ısıya dayanıklı")};
// TL is listed three times, so sec picks TL three times in five, and USD and EUR once each.
const QStringList kDovizler = {QStringLiteral("TL"), QStringLiteral("TL"), QStringLiteral("TL"),
                               QStringLiteral("USD"), QStringLiteral("EUR")};

// Also the size of each key reservation: 2500 rows go as batches of 1000, 1000 and 500.
constexpr int kParti = 1000;  // rows per transaction

QVariant bosIseNull(const QString& s) {
    // A null QVariant of type QString, so an empty text stores NULL rather than '' while the bound
    // parameter keeps a string type.
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

// The units products may carry: those of the table.
TDegerSonucu<QStringList> birimleriOku(QSqlDatabase db) {
    QString hata;
    QStringList birimler;
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    if (!SorguCalistir(q, QStringLiteral("SELECT PK_BIRIM FROM URUN_BIRIMLER ORDER BY 1"), {},
                       &hata))
        return TSonuc::hata(hata);
    while (q.next()) birimler << q.value(0).toString();
    // Closes the result set before the transaction is committed.
    q.finish();
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    // An empty table falls back to "Ad." so that sec in urunSatiri never picks from an empty list.
    if (birimler.isEmpty()) birimler << QStringLiteral("Ad.");
    return birimler;
}

// Reserves n keys of the generator; *ilk is the first of them.
bool anahtarAl(QSqlDatabase db, const QString& jenerator, int n, qint64* ilk, QString* hata) {
    QSqlQuery q(db);
    // The generator names are this file's constants.
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT GEN_ID(") + jenerator +
                           QStringLiteral(", CAST(? AS INTEGER)) FROM RDB$DATABASE"),
                       {n}, hata) ||
        !q.next())
        return false;
    *ilk = q.value(0).toLongLong() - n + 1;
    return true;
}

// Inserts sayi rows made by satir(key), kParti of them per transaction.
TSonuc partiPartiEkle(QSqlDatabase db, int sayi, const QString& jenerator, const QString& sql,
                      const std::function<QVariantList(qint64)>& satir) {
    QString hata;
    for (int bas = 0; bas < sayi; bas += kParti) {
        // The last batch takes the remainder; with sayi 0 the loop does not run and the answer is
        // success.
        const int n = qMin(kParti, sayi - bas);
        TIslem islem(db);
        if (!islem.basladi()) return TSonuc::hata(islem.hata());
        qint64 ilk = 0;
        // Firebird generators stand outside transactions, so keys reserved for a batch that then
        // fails stay used and leave a gap.
        if (!anahtarAl(db, jenerator, n, &ilk, &hata)) return TSonuc::hata(hata);
        QSqlQuery q(db);
        // Prepared once per batch; satir must answer exactly one value per placeholder, in their
        // order.
        if (!SorguHazirla(q, sql, &hata)) return TSonuc::hata(hata);
        for (int i = 0; i < n; ++i)
            if (!HazirSorguCalistir(q, satir(ilk + i), &hata)) return TSonuc::hata(hata);
        if (!islem.commit(&hata)) return TSonuc::hata(hata);
    }
    return {};
}

// Values follow the placeholders of the customer INSERT; ADRES_ULKE is a literal there and so has
// no value here. A braced list is evaluated left to right, so the draws keep a fixed order per
// row.
QVariantList musteriSatiri(TZar& zar, qint64 pk) {
    // About one customer in ten is marked as an ERP row: PK_REFERANS 1 to 99999 and code
    // "120.NNNNNN"; the rest get 0 and "MNNNNNN".
    const bool erp = zar.olasilik(10);
    const QString on = zar.sec(kOn);
    const QString is = zar.sec(kIs);
    const QString ad = on + QLatin1Char(' ') + is + QLatin1Char(' ') + zar.sec(kTur);
    const QString il = zar.sec(kIller);
    // E.g. "0(312) 456 78 90"; the fax below is the same number ending in 00, "0(312) 456 78 00".
    const QString tel = QStringLiteral("0(%1) %2 %3 %4")
                            .arg(zar.aralik(212, 488))
                            .arg(zar.aralik(200, 999))
                            .arg(zar.aralik(10, 99))
                            .arg(zar.aralik(10, 99));
    // Built from the key, so every e-mail and web address differs per key.
    const QString alan = QStringLiteral("musteri%1.com.tr").arg(pk);
    const QString adres = QStringLiteral("Organize Sanayi Bölgesi %1. Cadde No:%2\n%3")
                              .arg(zar.aralik(1, 40))
                              .arg(zar.aralik(1, 120))
                              .arg(il);
    QStringList kisiler;
    const int kisiSayisi = zar.aralik(0, 3);
    // Up to three draws; a repeated name is skipped, so a customer can end with fewer contacts
    // than drawn.
    for (int k = 0; k < kisiSayisi; ++k) {
        const QString kisi = zar.sec(kKisiler);
        if (!kisiler.contains(kisi)) kisiler << kisi;
    }
    const QString aciklama = zar.olasilik(20)
                                 ? QStringLiteral("Ödeme: %1 gün vadeli").arg(zar.aralik(1, 4) * 30)
                                 : QString();
    return {
        pk,
        erp ? zar.aralik(1, 99999) : 0,
        (erp ? QStringLiteral("120.%1") : QStringLiteral("M%1")).arg(pk, 6, 10, QLatin1Char('0')),
        ad,
        tel,
        QString(tel.left(tel.size() - 2) + QStringLiteral("00")),
        QString(QStringLiteral("info@") + alan),
        QString(QStringLiteral("www.") + alan),
        adres,
        il,
        il.left(10),
        QString::number(1000000000LL + zar.tam(899999999)),
        bosIseNull(aciklama),
        bosIseNull(VirgulListesiYaz(kisiler)),
        zar.olasilik(30) ? QVariant(QStringLiteral("BAYİ")) : bosIseNull({}),
        QDate::currentDate()};
}

QVariantList urunSatiri(TZar& zar, qint64 pk, const QStringList& birimler) {
    // 20 listed three times: 20% VAT in three picks of five, 10% and 1% in one each.
    static const QList<int> kdvler = {20, 20, 20, 10, 1};
    const bool erp = zar.olasilik(10);
    const QString tur = zar.sec(kUrunler);
    // Service names end in "hizmeti"; their name gives hours (olcu / 5, 1 to 60) and their unit is
    // always "Ad.", so they draw no unit and use one draw fewer.
    const bool hizmet = tur.endsWith(QStringLiteral("hizmeti"));
    // Multiples of 5 from 5 to 300.
    const int olcu = zar.aralik(1, 60) * 5;
    const bool mm = zar.olasilik(50);
    const QString ad = hizmet ? QString(tur + QStringLiteral(" (%1 saat)").arg(olcu / 5))
                              : QString(tur + QStringLiteral(" %1 ").arg(olcu) +
                                        (mm ? QStringLiteral("mm") : QStringLiteral("tip")));
    const QString birim = hizmet ? QStringLiteral("Ad.") : zar.sec(birimler);
    return {
        pk,
        erp ? zar.aralik(1, 99999) : 0,
        (erp ? QStringLiteral("150.%1") : QStringLiteral("U%1")).arg(pk, 6, 10, QLatin1Char('0')),
        ad,
        birim,
        zar.aralik(100, 2500000) / 100.0,
        zar.sec(kDovizler),
        kdvler[zar.tam(static_cast<int>(kdvler.size()))],
        zar.olasilik(50) ? QVariant(zar.sec(kOzellik)) : bosIseNull({}),
        QDate::currentDate()};
}

}  // namespace

TSonuc MasterDemoVerisiOlustur(QSqlDatabase db, int musteriSayisi, int urunSayisi, quint32 tohum) {
    // Negative counts are refused before the database is touched.
    if (musteriSayisi < 0 || urunSayisi < 0)
        return TSonuc::hata(QStringLiteral("Kayıt sayısı negatif olamaz."));
    TZar zar(tohum);
    // Read before any insert, so an error there leaves the tables unchanged.
    const TDegerSonucu<QStringList> birimler = birimleriOku(db);
    if (!birimler) return birimler.sonuc();
    if (const TSonuc s = partiPartiEkle(
            db, musteriSayisi, QStringLiteral("MUSTERILER_PK_MUSTERILER_GEN"),
            QStringLiteral(
                "INSERT INTO MUSTERILER (PK_MUSTERILER, PK_REFERANS, MUSTERI_KOD, MUSTERI_AD, "
                "MUSTERI_TELEFON1, MUSTERI_FAKS, MUSTERI_EPOSTA, MUSTERI_WEB, MUSTERI_ADRES, "
                "ADRES_IL, ADRES_ULKE, MUSTERI_VERGI_DAIRE, MUSTERI_VERGI_NO, "
                "MUSTERI_ACIKLAMA, MUSTERI_KISILER, OZEL_KOD1, KAYIT_TARIH, KAYIT_KULLANICI) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Türkiye', ?, ?, ?, ?, ?, ?, 'demo')"),
            [&zar](qint64 pk) { return musteriSatiri(zar, pk); });
        !s)
        return s;
    return partiPartiEkle(
        db, urunSayisi, QStringLiteral("URUNLER_PK_URUNLER_GEN"),
        QStringLiteral("INSERT INTO URUNLER (PK_URUNLER, PK_REFERANS, URUN_KOD, URUN_AD, "
                       "URUN_SATIS_BIRIM, URUN_SATIS_FIYAT, URUN_SATIS_FIYAT_BIRIM, "
                       "URUN_SATIS_KDV_ORAN, URUN_ACIKLAMA, KAYIT_TARIH, KAYIT_KULLANICI) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'demo')"),
        [&zar, &birimler](qint64 pk) { return urunSatiri(zar, pk, birimler.deger()); });
}
