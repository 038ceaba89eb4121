/*
 * Moves quotes between the Firebird tables and TTeklifBelgesi: it loads a quote with its lines,
 * prepares new quotes, copies and revisions, draws keys and numbers, saves, and carries out the
 * quote list's actions, writing a history row for each change. Single reads go through sorgu,
 * which runs one statement in its own TIslem and leaves the message of a failure in m_sonHata,
 * which hataSonucu turns into a result. A save is TeklifiKaydet around kaydetIslem, which chains
 * steps that each return an Adim: the previous state, the revision source, the number under a
 * lock, the row, the lines and the history. Each later step runs only while the earlier ones
 * returned Tamam. Changes by other users are detected by comparing RDB$RECORD_VERSION with the
 * version read at load, and a busy number lock leads to a bounded number of retries.
 */
#include "quotes/teklifdeposu.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <algorithm>

#include "core/dm1.h"
#include "core/kayityardimci.h"
#include "core/suresiniri.h"
#include "quotes/teklifsutunlari.h"

namespace {

// Column lists for SELECT and INSERT statements; values are bound by position, so they must come
// in this same order.
QString sutunListesi(const QStringList& l) {
    return l.join(QStringLiteral(", "));
}

// n comma-separated placeholders for an INSERT: n = 3 gives "?, ?, ?" and n = 0 gives an empty
// string.
QString yerTutucular(qsizetype n) {
    QStringList l;
    for (qsizetype i = 0; i < n; ++i) l << QStringLiteral("?");
    return l.join(QStringLiteral(", "));
}

// "Nobody changed the row since it was loaded": its record version is still the
// one read with it. Unlike the modification stamp, two saves in the same
// millisecond have different versions.
QString surumKosulu(qint64 surum, QVariantList& p) {
    // The version is appended to p here, so this condition has to be the last placeholder of the
    // statement and must be built after every other parameter is in p.
    p << surum;
    return QStringLiteral("RDB$RECORD_VERSION = ?");
}

// One line's values in TTeklifSatiri::Sutunlar() order, matching the column list and placeholders
// that satirlariYaz builds from the same list.
QVariantList satirDegerleri(const TTeklifSatiri& s) {
    QVariantList p;
    for (const QString& c : TTeklifSatiri::Sutunlar()) p << baglanacak(s.deger(c));
    return p;
}

// The lines of a quote: the insert is prepared once and run again with each
// line's values. (One EXECUTE BLOCK per forty lines was tried: compiling the block
// cost far more than the round trips it saved, 144 ms against 49 ms for 500 lines
// on the local server.)
bool satirlariYaz(QSqlDatabase& db, const QList<TTeklifSatiri>& satirlar, QSqlError* e) {
    // e must not be null. The first failing line stops the loop, and the lines after it are not
    // written; the caller's transaction then carries the failure.
    const QStringList& s = TTeklifSatiri::Sutunlar();
    QSqlQuery q(db);
    if (!SorguHazirla(q, QStringLiteral("INSERT INTO TEKLIF_URUNLER (") + sutunListesi(s) +
                             QStringLiteral(") VALUES (") + yerTutucular(s.size()) +
                             QLatin1Char(')'))) {
        *e = q.lastError();
        return false;
    }
    // The prepared statement is run again with each line's values, in list order, so SIRANU values
    // go in as the document holds them.
    for (const TTeklifSatiri& satir : satirlar)
        if (!HazirSorguCalistir(q, satirDegerleri(satir))) {
            *e = q.lastError();
            return false;
        }
    return true;
}

QDateTime simdi() {
    // Milliseconds are what the driver reads back, so the stamp compares exactly.
    return QDateTime::currentDateTime();
}

// A number of the settings a new quote starts from (see yeniTeklifAyarlari); 0 when empty.
int ayarSayisi(const QVariantList& ayar, int i) {
    // i indexes the nine values of yeniTeklifAyarlari in its SELECT order; a null entry and text
    // that is not a number both give 0.
    return ayar[i].isNull() ? 0 : ayar[i].toInt();
}

// Worked values: a setting of 400 gives 365, 0 or a negative number gives 1, and an empty setting
// gives 5.
int gecerlilikGunu(const QVariantList& ayar) {
    // The validity field holds 1 to 365 days; five when the setting is empty.
    return qBound(1, ayar[0].isNull() ? 5 : ayar[0].toInt(), 365);
}

// Today, the validity, draft, TL, zero totals and the print options of the settings.
void varsayilanlariYaz(TTeklif& t, const QVariantList& ayar, int gun) {
    // The validity date is today plus the days: with 5 days, a quote made on 10.03 is valid until
    // 15.03.
    const QDate bugun = QDate::currentDate();
    t.setDeger(Teklifler::TEKLIF_TARIH, bugun);
    t.setDeger(Teklifler::TEKLIF_MIAT, bugun.addDays(gun));
    t.setDeger(Teklifler::TEKLIF_KUR_BIRIM, Doviz::TL);
    t.setDeger(Teklifler::PK_TEKLIF_DURUMLAR, TeklifDurumu::Taslak);
    // The five totals start at 0 rather than null, so a quote saved with no lines still has
    // numeric totals.
    for (QLatin1String s :
         {Teklifler::TEKLIF_TUTAR, Teklifler::TEKLIF_INDIRIM_TUTAR, Teklifler::TEKLIF_INDIRIM_ORAN,
          Teklifler::TEKLIF_TUTAR_KDV, Teklifler::TEKLIF_GENEL_TOPLAM})
        t.setDeger(s, 0.0);
    // Indexes 1 to 6 are the six print options after TEKLIF_GUN in the settings SELECT: bank,
    // header, header page, footer, footer page and product code.
    t.setDeger(Teklifler::RAPOR_BANKA_SATIR, ayarSayisi(ayar, 1));
    t.setDeger(Teklifler::RAPOR_TEKLIF_UST, ayarSayisi(ayar, 2));
    t.setDeger(Teklifler::TEKLIF_USTBILGI_SAYFA, ayarSayisi(ayar, 3));
    t.setDeger(Teklifler::RAPOR_TEKLIF_ALT, ayarSayisi(ayar, 4));
    t.setDeger(Teklifler::TEKLIF_ALTBILGI_SAYFA, ayarSayisi(ayar, 5));
    t.setDeger(Teklifler::RAPOR_URUN_KOD, ayarSayisi(ayar, 6));
    // The discount column of the printout is switched on for every new quote, whatever the
    // settings hold.
    t.setDeger(Teklifler::RAPOR_URUN_INDIRIM, 1);
}
}  // namespace

// ---------------------------------------------------------------------------

QString TTeklifListeKosulu::sql() const {
    // Quotes replaced by a later version are left out of the list; a null REVIZE counts as 0, so
    // quotes that were never revised stay in.
    QString s = QStringLiteral("COALESCE(REVIZE, 0) <> 1");
    // A range rather than EXTRACT(YEAR ...): the date index then reads only that year.
    if (yil > 0) s += QStringLiteral(" AND TEKLIF_TARIH >= ? AND TEKLIF_TARIH < ?");
    if (sadeceBenim) s += QStringLiteral(" AND KAYIT_KULLANICI = ?");
    return s;
}

QVariantList TTeklifListeKosulu::degerler() const {
    QVariantList p;
    if (yil > 0) p << QDate(yil, 1, 1) << QDate(yil + 1, 1, 1);
    if (sadeceBenim) p << kullanici;
    return p;
}

// ---------------------------------------------------------------------------

TTeklifDeposu::TTeklifDeposu() = default;

// A storage that works on the given connection instead of dm1's.
TTeklifDeposu::TTeklifDeposu(QSqlDatabase baglanti) : m_vt(std::move(baglanti)) {}

QSqlDatabase TTeklifDeposu::baglanti() const {
    return m_vt.baglanti();
}

TSonuc TTeklifDeposu::baglantiyiSagla() {
    // dm1's connection lost since the last statement is mended first; never inside
    // an open transaction, and a connection the caller gave is used as it is.
    return m_vt.Sagla();
}

// A user set on the storage wins; otherwise the session user of dm1 is used, and the result is
// empty when there is no dm1.
QString TTeklifDeposu::kullanici() const {
    if (!m_kullanici.isEmpty()) return m_kullanici;
    return dm1 ? dm1->oturum().kullanici() : QString();
}

// Runs one statement in its own TIslem and, when sonuc is given, puts the first column of the
// first row there. It returns false with m_sonHata set when the connection, the transaction, the
// statement or the commit fails.
bool TTeklifDeposu::sorgu(const QString& sql, const QVariantList& p, QVariant* sonuc) {
    if (const TSonuc s = baglantiyiSagla(); !s) {
        m_sonHata = s.mesaj();
        return false;
    }
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) {
        m_sonHata = islem.hata();
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!SorguCalistir(q, sql, p, &m_sonHata)) {
        m_vt.HataGoruldu(q.lastError());
        // When the TIslem joined a transaction that was already open, its commit is still called
        // on failure, so ending that outer transaction is left to its owner.
        if (islem.icIslem()) islem.commit();  // the caller decides about its transaction
        return false;
    }
    // With no row, *sonuc becomes an invalid QVariant; VarMi and numaraKullaniliyor read that as
    // "none".
    if (sonuc) *sonuc = q.next() ? q.value(0) : QVariant();
    return islem.commit(&m_sonHata);
}

// A failed statement and an empty result both give an invalid QVariant; only m_sonHata tells them
// apart.
QVariant TTeklifDeposu::tekDeger(const QString& sql, const QVariantList& p) {
    QVariant v;
    return sorgu(sql, p, &v) ? v : QVariant();
}

// ---------------------------------------------------------------------------
// Reading

TDegerSonucu<QList<TTeklifSatiri>> TTeklifDeposu::SatirlariOku(int anahtar) {
    // Reads the lines without a TIslem of its own, in SIRANU order. Result column i belongs to
    // Sutunlar()[i], because the SELECT list is built from that same list.
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlQuery q(baglanti());
    q.setForwardOnly(true);
    if (!SorguCalistir(
            q,
            QStringLiteral("SELECT ") + sutunListesi(TTeklifSatiri::Sutunlar()) +
                QStringLiteral(" FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ? ORDER BY SIRANU"),
            {anahtar}, &m_sonHata))
        return hataSonucu();
    const QStringList& s = TTeklifSatiri::Sutunlar();
    QList<TTeklifSatiri> satirlar;
    while (q.next()) {
        TTeklifSatiri satir;
        for (int i = 0; i < s.size(); ++i) satir.setDeger(s[i], q.value(i));
        satirlar.append(std::move(satir));
    }
    return satirlar;
}

// Reads the row and its lines inside one TIslem, so that the two reads see the same state of the
// database. The caller's document is replaced only after everything has been read and committed,
// so a failure at any point leaves it as it was.
TSonuc TTeklifDeposu::Yukle(int anahtar, TTeklifBelgesi& belge) {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    // Row and lines from one snapshot.
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    TTeklifBelgesi b;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // RDB$RECORD_VERSION is appended after the table's columns, so it arrives at index
        // Sutunlar().size().
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT ") + sutunListesi(TTeklif::Sutunlar()) +
                               QStringLiteral(", RDB$RECORD_VERSION FROM TEKLIFLER WHERE "
                                              "PK_TEKLIFLER = ?"),
                           {anahtar}, &m_sonHata))
            return hataSonucu();
        if (!q.next()) {
            m_sonHata = QStringLiteral("Teklif bulunamadı (kayıt %1).").arg(anahtar);
            return hataSonucu();
        }
        const QStringList& s = TTeklif::Sutunlar();
        for (int i = 0; i < s.size(); ++i) b.teklif.setDeger(s[i], q.value(i));
        // This version is what the next save's UPDATE compares against; a row changed by anyone in
        // between then updates nothing and becomes a conflict.
        b.m_yuklenen.surum = q.value(s.size()).toLongLong();
    }
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!SorguCalistir(
                q,
                QStringLiteral("SELECT ") + sutunListesi(TTeklifSatiri::Sutunlar()) +
                    QStringLiteral(" FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ? ORDER BY SIRANU"),
                {anahtar}, &m_sonHata))
            return hataSonucu();
        const QStringList& s = TTeklifSatiri::Sutunlar();
        while (q.next()) {
            TTeklifSatiri satir;
            for (int i = 0; i < s.size(); ++i) satir.setDeger(s[i], q.value(i));
            b.satirlar.append(std::move(satir));
        }
    }
    if (!islem.commit(&m_sonHata)) return hataSonucu();

    // The editor's day count comes from the two stored dates: a quote dated 05.03 with validity
    // 10.03 gives 5. If either date is missing, the count is 1.
    const QDate t = b.teklif.tarih(), m = b.teklif.miat();
    b.gecerlilikGun = (t.isValid() && m.isValid()) ? static_cast<int>(t.daysTo(m)) : 1;
    // A loaded quote is stored, its number counts as typed (so a changed number is checked as
    // such), and it replaces no version. b is fresh, so its copy source is 0.
    b.m_kayitli = true;
    b.m_numaraOtomatik = false;
    b.m_yuklenen.degistirTarih = b.teklif.deger(Teklifler::DEGISTIR_TARIH);
    b.m_yuklenen.numara = b.teklif.numara();
    b.m_revize.reset();
    belge = std::move(b);
    return {};
}

// True when a row with this key exists; a failed query is returned as an error, not as false.
TDegerSonucu<bool> TTeklifDeposu::VarMi(int anahtar) {
    QVariant v;
    if (!sorgu(QStringLiteral("SELECT 1 FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"), {anahtar}, &v))
        return hataSonucu();
    return v.isValid();
}

// ---------------------------------------------------------------------------
// A new quote

TDegerSonucu<int> TTeklifDeposu::YeniAnahtar() {
    // Each call takes a new value from the generator, whether or not a quote is ever saved with
    // it. A null or non-positive value is reported as an error.
    QVariant v;
    if (!sorgu(QStringLiteral("SELECT GEN_ID(TEKLIFLER_PK_TEKLIFLER_GEN, 1) FROM RDB$DATABASE"), {},
               &v))
        return hataSonucu();
    if (v.isNull() || v.toInt() <= 0)
        return TSonuc::hata(QStringLiteral("Teklif için yeni kayıt numarası alınamadı."));
    return v.toInt();
}

// The order is settings, defaults, preparer, rates, then header and footer texts. The document is
// built apart and handed over only at the end, so any failure leaves belge untouched. The key
// stays 0 until the stamp or the save draws one.
TSonuc TTeklifDeposu::YeniTeklifHazirla(TTeklifBelgesi& belge) {
    const TDegerSonucu<QVariantList> ayar = yeniTeklifAyarlari();
    if (!ayar) return ayar.sonuc();
    TTeklifBelgesi b;
    b.gecerlilikGun = gecerlilikGunu(ayar.deger());
    varsayilanlariYaz(b.teklif, ayar.deger(), b.gecerlilikGun);
    if (const TSonuc s = hazirlayaniYaz(b.teklif); !s) return s;
    if (const TDegerSonucu<QDate> r = KurlariGuncelle(b.teklif); !r) return r.sonuc();
    if (const TSonuc s = hazirMetinleriYaz(b.teklif, ayar.deger()); !s) return s;
    belge = std::move(b);
    return {};
}

// Returns nine values in the SELECT order: validity days, six print options, then the names of the
// header and footer texts. Without a settings row all nine are null, which the callers turn into 5
// days and zeros.
TDegerSonucu<QVariantList> TTeklifDeposu::yeniTeklifAyarlari() {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT TEKLIF_GUN, RAPOR_BANKA_STD, RAPOR_USTBILGI_STD, "
                                      "RAPOR_USTBILGI_SBASLAT_STD, "
                                      "RAPOR_ALTBILGI_STD, RAPOR_ALTBILGI_SBASLAT_STD, "
                                      "RAPOR_URUN_KOD_STD, "
                                      "RAPOR_USTBILGI_AD_STD, RAPOR_ALTBILGI_AD_STD FROM AYARLAR"),
                       {}, &m_sonHata))
        return hataSonucu();
    // Sized before reading, so indexing by ayarSayisi and hazirMetinleriYaz is in range even when
    // no row comes back.
    QVariantList ayar(9);
    if (q.next())
        for (int i = 0; i < ayar.size(); ++i) ayar[i] = q.value(i);
    if (!islem.commit(&m_sonHata)) return hataSonucu();
    return ayar;
}

// An unknown user gives an empty preparer rather than null. The creation stamp and the creating
// user are set here, once; saves change only the modification stamp.
TSonuc TTeklifDeposu::hazirlayaniYaz(TTeklif& t) {
    const QString k = kullanici();
    QVariant tamAd;
    if (!sorgu(QStringLiteral("SELECT KULLANICI_TAMAD FROM YETKILILER WHERE KULLANICI_AD = ?"), {k},
               &tamAd))
        return hataSonucu();
    // The preparer's column is narrower than the users' full names.
    t.setDeger(Teklifler::TEKLIF_HAZIRLAYAN,
               tamAd.isNull() ? QStringLiteral("")
                              : tamAd.toString().left(Teklifler::HazirlayanGenisligi));
    t.setDeger(Teklifler::KAYIT_TARIH, simdi());
    t.setDeger(Teklifler::KAYIT_KULLANICI, k);
    return {};
}

// The header uses flag index 2 and name index 7, and the footer uses 4 and 8. A text is loaded
// only when its flag is 1 and its name is not empty, and it is stored as bytes. A name with no
// METINLER row leaves the column as it was.
TSonuc TTeklifDeposu::hazirMetinleriYaz(TTeklif& t, const QVariantList& ayar) {
    auto hazirMetin = [&](int acik, int ad, QLatin1String sutun) {
        if (ayarSayisi(ayar, acik) != 1) return true;
        const QString metinAdi = ayar[ad].toString();
        if (metinAdi.isEmpty()) return true;
        QVariant v;
        if (!sorgu(QStringLiteral("SELECT FIRST 1 METIN FROM METINLER WHERE METIN_AD = ?"),
                   {metinAdi}, &v))
            return false;
        if (!v.isNull()) t.setDeger(sutun, v.toByteArray());
        return true;
    };
    // The footer is not looked up once the header has failed.
    if (!hazirMetin(2, 7, Teklifler::TEKLIF_USTBILGI) ||
        !hazirMetin(4, 8, Teklifler::TEKLIF_ALTBILGI))
        return hataSonucu();
    return {};
}

// ---------------------------------------------------------------------------
// Rates

TDegerSonucu<QString> TTeklifDeposu::KurTuru() {
    // Without a settings row the text is empty, which Doviz::KurTuruSutunu turns into the banknote
    // selling rate.
    QVariant v;
    if (!sorgu(QStringLiteral("SELECT TEKLIF_KUR_TURU FROM AYARLAR"), {}, &v)) return hataSonucu();
    return v.toString();
}

// Returns the newest stored rate of one currency from the chosen column, ordered by KUR_TARIH.
TDegerSonucu<double> TTeklifDeposu::KurOku(const QString& kod, const QString& kurSutunu) {
    // The column name goes into the statement, so only the four rate columns pass.
    static const QStringList sutunlar = {
        QStringLiteral("DOVIZ_ALIS"), QStringLiteral("DOVIZ_SATIS"), QStringLiteral("EFEKTIF_ALIS"),
        QStringLiteral("EFEKTIF_SATIS")};
    if (!sutunlar.contains(kurSutunu))
        return TSonuc::hata(QStringLiteral("Bilinmeyen kur türü: %1").arg(kurSutunu));
    QVariant v;
    if (!sorgu(
            QStringLiteral("SELECT FIRST 1 ") + kurSutunu +
                QStringLiteral(" FROM DOVIZ_KURLAR WHERE PK_DOVIZLER = ? ORDER BY KUR_TARIH DESC"),
            {kod}, &v))
        return hataSonucu();
    // No stored rate (or an empty one) is 0: the quote then prices that currency at 0.
    bool ok = false;
    // A null value, or one that does not convert to a number, is returned as 0.
    const double d = v.isNull() ? 0.0 : v.toDouble(&ok);
    return ok ? d : 0.0;
}

// Looks up the rate type, reads the newest rate of each of the sixteen currencies, and returns the
// newest KUR_TARIH over the whole table, not per currency. The date is invalid when the table is
// empty.
TDegerSonucu<QDate> TTeklifDeposu::KurlariGuncelle(TTeklif& teklif) {
    const TDegerSonucu<QString> tur = KurTuru();
    if (!tur) return tur.sonuc();
    const QString sutun = Doviz::KurTuruSutunu(tur.deger());
    // Read everything first, so that a failure leaves the quote's rates as they were.
    QList<double> kurlar;
    for (const QString& kod : Doviz::Kodlar()) {
        const TDegerSonucu<double> k = KurOku(kod, sutun);
        if (!k) return k.sonuc();
        kurlar << k.deger();
    }
    QVariant gun;
    if (!sorgu(QStringLiteral("SELECT MAX(KUR_TARIH) FROM DOVIZ_KURLAR"), {}, &gun))
        return hataSonucu();
    // kurlar was filled while walking Doviz::Kodlar(), so position i still belongs to the same
    // code.
    for (int i = 0; i < kurlar.size(); ++i) teklif.setKur(Doviz::Kodlar()[i], kurlar[i]);
    return gun.toDate();
}

// ---------------------------------------------------------------------------
// Number and stamp

TDegerSonucu<qint64> TTeklifDeposu::SiraNumarasi(const TTeklif& teklif) {
    // With yearly numbering, the result is one more than the count of numbered, non-replaced
    // quotes dated in the current year: 41 such quotes give 42. Otherwise the quote's key is used,
    // which TeklifiDamgala draws before it asks for a number.
    QVariant heryil;
    if (!sorgu(QStringLiteral("SELECT TEKLIF_NUMARA_HERYIL FROM AYARLAR"), {}, &heryil))
        return hataSonucu();
    if (!heryil.isNull() && heryil.toInt() == 1) {
        // The current year of the clock, not of the quote: a December quote numbered
        // in January counts the new year's quotes.
        QVariant n;
        if (!sorgu(
                QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER WHERE TEKLIF_NU <> '' AND "
                               "COALESCE(REVIZE, 0) <> 1 AND EXTRACT(YEAR FROM TEKLIF_TARIH) = ?"),
                {QDate::currentDate().year()}, &n))
            return hataSonucu();
        return (n.isNull() ? 0 : n.toLongLong()) + 1;
    }
    return static_cast<qint64>(teklif.anahtar());
}

// Reads the number template from the settings and falls back to a default when it is empty or
// there is no settings row.
TDegerSonucu<QString> TTeklifDeposu::numaraSablonu() {
    QVariant v;
    if (!sorgu(QStringLiteral("SELECT TEKLIF_NUMARA_SABLON FROM AYARLAR"), {}, &v))
        return hataSonucu();
    QString sablon = v.toString();
    // An empty template would leave every quote without a number.
    if (sablon.isEmpty()) sablon = QStringLiteral("%YYYY%-%TTTTT%");
    return sablon;
}

// Combines the template, the sequence number and the customer key into a number through the free
// function of the same name.
TDegerSonucu<QString> TTeklifDeposu::TeklifNumarasiOlustur(const TTeklif& teklif) {
    const TDegerSonucu<QString> sablon = numaraSablonu();
    if (!sablon) return sablon.sonuc();
    const TDegerSonucu<qint64> sira = SiraNumarasi(teklif);
    if (!sira) return sira.sonuc();
    return ::TeklifNumarasiOlustur(sablon.deger(), teklif.tarih(), sira.deger(),
                                   teklif.tamsayi(Teklifler::PK_MUSTERILER));
}

// A number is generated only when the quote has none. When the key is still missing it is drawn
// first, because a sequence without yearly numbering is the key itself, and every line receives
// it. The modification stamp and user are set on every call. m_numaraOtomatik marks the number as
// generated, so a clash at save time picks another number instead of failing.
TSonuc TTeklifDeposu::TeklifiDamgala(TTeklifBelgesi& belge) {
    TTeklif& t = belge.teklif;
    if (t.bosMu(Teklifler::TEKLIF_NU)) {
        if (t.anahtar() <= 0) {
            const TDegerSonucu<int> k = YeniAnahtar();
            if (!k) return k.sonuc();
            t.setDeger(Teklifler::PK_TEKLIFLER, k.deger());
            for (TTeklifSatiri& s : belge.satirlar) s.pkTeklifler = k.deger();
        }
        const TDegerSonucu<QString> n = TeklifNumarasiOlustur(t);
        if (!n) return n.sonuc();
        t.setDeger(Teklifler::TEKLIF_NU, n.deger());
        belge.m_numaraOtomatik = true;
    }
    t.setDeger(Teklifler::DEGISTIR_TARIH, simdi());
    t.setDeger(Teklifler::DEGISTIR_KULLANICI, kullanici());
    return {};
}

// The totals stay computed even when the stamp that follows fails.
TSonuc TTeklifDeposu::ToplamlariHesapla(TTeklifBelgesi& belge) {
    belge.ToplamlariHesapla();
    return TeklifiDamgala(belge);
}

// ---------------------------------------------------------------------------
// Saving

bool TTeklifDeposu::numaraKullaniliyor(const QString& numara, int haricAnahtar, bool* hata) {
    // Returns true only when the query ran and found another quote with this number. *hata tells a
    // failed query apart from a free number.
    QVariant v;
    const bool ok = sorgu(
        QStringLiteral("SELECT FIRST 1 1 FROM TEKLIFLER WHERE TEKLIF_NU = ? AND PK_TEKLIFLER <> ?"),
        {numara, haricAnahtar}, &v);
    if (hata) *hata = !ok;
    return ok && v.isValid();
}

TKayitSonucu TTeklifDeposu::TeklifiKaydet(TTeklifBelgesi& belge) {
    TTeklifBelgesi b = belge;  // the caller keeps its document unless everything is stored
    if (const TSonuc d = TeklifiDamgala(b); !d)
        return TSonuc::hata(QStringLiteral("Teklif kaydedilemedi: ") + d.mesaj());
    // A number typed before the key was drawn leaves the key to be drawn here.
    if (b.teklif.anahtar() <= 0) {
        const TDegerSonucu<int> k = YeniAnahtar();
        if (!k) return TSonuc::hata(QStringLiteral("Teklif kaydedilemedi: ") + k.mesaj());
        b.teklif.setDeger(Teklifler::PK_TEKLIFLER, k.deger());
    }
    // Every line gets the final key, including lines added after the key was drawn.
    for (TTeklifSatiri& s : b.satirlar) s.pkTeklifler = b.teklif.anahtar();

    // Numbering waits for another program that is numbering at the same moment:
    // the waiting saver meets an update conflict when the first commits, and
    // starts again seeing the first one's number.
    TKayitSonucu r;
    Adim a = Adim::Hata;
    // Up to eight attempts, each on a fresh copy of b, so a number or version set by a failed
    // attempt does not carry into the next. Only a lock clash retries, after 20, 40, … 160 ms. A
    // clash where the bounded wait ran out (m_kilitDoldu) stops at once.
    for (int deneme = 0; deneme < 8; ++deneme) {
        TTeklifBelgesi calisma = b;
        r = TKayitSonucu();
        m_kilitDoldu = false;
        a = kaydetIslem(calisma, r);
        if (a == Adim::Kilit && !m_kilitDoldu) {
            QThread::msleep(static_cast<unsigned long>(20 * (deneme + 1)));
            continue;
        }
        // The caller's copy takes the attempt's result only on success, including a number that
        // was replaced and the row's new version.
        if (a == Adim::Tamam) b = std::move(calisma);
        break;
    }
    switch (a) {
        // A successful save leaves the document as stored and with its stamp and number recorded
        // as loaded. It is no longer a revision or a copy, so a second save updates the row and
        // writes no creation history.
        case Adim::Tamam: {
            TKayitSonucu tamam;
            tamam.numaraDegisti = r.numaraDegisti;
            b.m_kayitli = true;
            b.m_yuklenen.degistirTarih = b.teklif.deger(Teklifler::DEGISTIR_TARIH);
            b.m_yuklenen.numara = b.teklif.numara();
            b.m_revize.reset();
            b.m_kopyaKaynagi = 0;
            belge = std::move(b);
            return tamam;
        }
        case Adim::Cakisma:
            return TSonuc::cakisma(CakismaMesaji());
        case Adim::Kilit:
            return TSonuc::hata(KilitMesaji());
        case Adim::Hata:
            // A result filled by numarayiAyir, such as a typed number already in use, is passed on
            // as it is; otherwise the last database message is added to the general failure text.
            if (r.numaraKullaniliyor) return r;
            if (!r.mesaj().isEmpty()) return r;
            return TSonuc::hata(QStringLiteral("Teklif kaydedilemedi: ") + m_sonHata);
    }
    return TSonuc::hata(QStringLiteral("Teklif kaydedilemedi: ") + m_sonHata);
}

QString TTeklifDeposu::KilitMesaji() {
    return QStringLiteral(
        "Başka bir kullanıcı şu anda teklif kaydediyor; lütfen biraz sonra yeniden kaydedin.");
}

// The save in one transaction, as its steps. Every failure returns and the
// transaction rolls back on the way out (inside a caller's transaction, that one
// is doomed as well).
TTeklifDeposu::Adim TTeklifDeposu::kaydetIslem(TTeklifBelgesi& b, TKayitSonucu& r) {
    // The previous state is read before the row is overwritten, so the history can compare against
    // it. The revision source is closed first, so a second revision of the same version fails
    // before anything else is written. The number is settled before the row, so a replaced number
    // goes into the row. m_araAdim runs, when set, between the row and the lines.
    if (const TSonuc s = baglantiyiSagla(); !s) {
        m_sonHata = s.mesaj();
        return Adim::Hata;
    }
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) {
        m_sonHata = islem.hata();
        return Adim::Hata;
    }
    TOncekiHal once;
    Adim a = oncekiHaliOku(db, b, once);
    if (a == Adim::Tamam) a = revizeKaynaginiKapat(db, b);
    if (a == Adim::Tamam) a = numarayiAyir(db, b, r);
    if (a == Adim::Tamam) a = teklifSatiriniYaz(db, b);
    if (a == Adim::Tamam && m_araAdim) m_araAdim();
    if (a == Adim::Tamam) a = kalemleriYaz(db, b);
    if (a == Adim::Tamam) a = kayitGecmisiniYaz(db, b, once);
    if (a != Adim::Tamam) return a;
    // A commit that fails on an update conflict counts as another user's change, not as a plain
    // error.
    if (!islem.commit(&m_sonHata)) {
        m_vt.HataGoruldu(db.lastError());
        return cakismaHatasi(db.lastError()) ? Adim::Cakisma : Adim::Hata;
    }
    return Adim::Tamam;
}

// Keeps the readable message, reports the error to the connection holder, and classifies it as a
// conflict or a plain failure.
TTeklifDeposu::Adim TTeklifDeposu::hataAdimi(const QSqlError& e) {
    m_sonHata = TVeritabani::HataMetni(e);
    m_vt.HataGoruldu(e);
    return cakismaHatasi(e) ? Adim::Cakisma : Adim::Hata;
}

// 1. A revision replaces its source, which must still be as it was loaded: a
// second revision of the same version meets the first one here.
TTeklifDeposu::Adim TTeklifDeposu::revizeKaynaginiKapat(QSqlDatabase& db, const TTeklifBelgesi& b) {
    // The source row is marked replaced, takes status 90, and gets the root key and its old
    // version number. It also takes this save's stamp and user. Zero rows affected means the
    // source was already replaced, changed since it was loaded, or deleted.
    if (!b.m_revize) return Adim::Tamam;
    const auto& k = *b.m_revize;
    // The parameter order follows the placeholders; the key comes last before surumKosulu appends
    // the version.
    QVariantList p = {TeklifDurumu::Revize,
                      k.revizeAsli,
                      k.revizeSira,
                      b.teklif.deger(Teklifler::DEGISTIR_TARIH),
                      baglanacak(kullanici()),
                      k.anahtar};
    QSqlQuery q(db);
    const QString sql =
        QStringLiteral(
            "UPDATE TEKLIFLER SET REVIZE = 1, PK_TEKLIF_DURUMLAR = ?, REVIZE_ASLI = ?, "
            "REVIZE_SIRA = ?, "
            "DEGISTIR_TARIH = ?, DEGISTIR_KULLANICI = ? WHERE PK_TEKLIFLER = ? AND "
            "COALESCE(REVIZE, 0) <> 1 AND ") +
        surumKosulu(k.surum, p);
    if (!SorguCalistir(q, sql, p)) return hataAdimi(q.lastError());
    if (q.numRowsAffected() != 1) return Adim::Cakisma;
    return Adim::Tamam;
}

// 2. The number: unique among all quotes. Only a new or changed number is
// checked, under a lock that every numbering save takes, so that two programs
// cannot both see a number as free.
TTeklifDeposu::Adim TTeklifDeposu::numarayiAyir(QSqlDatabase& db, TTeklifBelgesi& b,
                                                TKayitSonucu& r) {
    // Returns early when the number is empty or is the stored quote's unchanged number. A new
    // quote is always checked, because it was never stored under any number. A typed number in use
    // fails with numaraKullaniliyor set. A generated one is replaced by the next free number, and
    // numaraDegisti tells the caller.
    TTeklif& t = b.teklif;
    const QString numara = t.numara();
    if (numara.isEmpty() || (b.m_kayitli && numara == b.m_yuklenen.numara)) return Adim::Tamam;
    // The lock is taken before the lookup, so a second saver's lookup waits until the first one's
    // number is committed.
    if (const Adim a = numaraKilidiniAl(db); a != Adim::Tamam) return a;
    bool hata = false;
    // Not in use means either free (go on) or a failed query (stop), as reported through hata.
    if (!numaraKullaniliyor(numara, t.anahtar(), &hata)) return hata ? Adim::Hata : Adim::Tamam;
    if (!b.m_numaraOtomatik) {
        r = TSonuc::hata(QStringLiteral("\"%1\" numarası başka bir teklifte kullanılıyor.\n"
                                        "Lütfen teklife başka bir numara verin.")
                             .arg(numara));
        r.numaraKullaniliyor = true;
        return Adim::Hata;
    }
    // A generated number that another quote took meanwhile: the next free one.
    const TDegerSonucu<QString> yeni = sonrakiBosNumara(t);
    if (!yeni) {
        m_sonHata = yeni.mesaj();
        return Adim::Hata;
    }
    t.setDeger(Teklifler::TEKLIF_NU, yeni.deger());
    r.numaraDegisti = true;
    return Adim::Tamam;
}

// An update that changes nothing, but leaves a new version of the lock row: a
// second saver waits for the first, and its older snapshot then meets an update
// conflict and starts again seeing the first one's number. (A SELECT ... WITH
// LOCK lets it through with the old snapshot.) The wait is bounded: a hung
// program must not freeze everybody else's save.
TTeklifDeposu::Adim TTeklifDeposu::numaraKilidiniAl(QSqlDatabase& db) {
    // Runs one empty update with the time limit m_kilitBekleme. A limit that ran out, or a
    // cancelled statement, gives Kilit with m_kilitDoldu set, so TeklifiKaydet stops retrying. An
    // update conflict gives Kilit without that flag, which TeklifiKaydet retries. Any other error
    // is Hata.
    auto kilitAl = [&](const QString& sql, int* etkilenen) {
        QSqlQuery kilit(db);
        bool ok;
        {
            // The limit covers only the statement: it ends with this block, before the affected
            // row count is read.
            TSureSiniri sinir(db, m_kilitBekleme);
            ok = SorguCalistir(kilit, sql, {}, &m_sonHata);
            if (sinir.doldu()) m_kilitDoldu = true;
        }
        if (ok) {
            *etkilenen = kilit.numRowsAffected();
            return Adim::Tamam;
        }
        if (m_kilitDoldu || TSureSiniri::IptalHatasi(kilit.lastError())) {
            m_kilitDoldu = true;
            return Adim::Kilit;
        }
        m_vt.HataGoruldu(kilit.lastError());
        return cakismaHatasi(kilit.lastError()) ? Adim::Kilit : Adim::Hata;
    };
    int etkilenen = 0;
    Adim a = kilitAl(QStringLiteral("UPDATE TEKLIF_DURUMLAR SET GORSEL_NU = GORSEL_NU "
                                    "WHERE PK_TEKLIF_DURUMLAR = 0"),
                     &etkilenen);
    // No draft row (removed by hand): the settings row serves.
    if (a == Adim::Tamam && etkilenen < 1)
        a = kilitAl(QStringLiteral("UPDATE AYARLAR SET VTSURUMNU = VTSURUMNU"), &etkilenen);
    return a;
}

// 3. The row, unless another user changed or deleted it since it was loaded;
// then its new record version, for the next save of this document.
TTeklifDeposu::Adim TTeklifDeposu::teklifSatiriniYaz(QSqlDatabase& db, TTeklifBelgesi& b) {
    // A stored quote is updated in every column except the key, and only while its record version
    // is the one loaded. A new quote is inserted with every column.
    const TTeklif& t = b.teklif;
    const int anahtar = t.anahtar();
    const QStringList& s = TTeklif::Sutunlar();
    QSqlQuery q(db);
    QVariantList p;
    QString sql;
    if (b.m_kayitli) {
        QStringList atamalar;
        for (const QString& c : s) {
            if (c == Teklifler::PK_TEKLIFLER) continue;
            atamalar << c + QStringLiteral(" = ?");
            p << baglanacak(t.deger(c));
        }
        p << anahtar;
        sql = QStringLiteral("UPDATE TEKLIFLER SET ") + atamalar.join(QStringLiteral(", ")) +
              QStringLiteral(" WHERE PK_TEKLIFLER = ? AND ") + surumKosulu(b.m_yuklenen.surum, p);
    } else {
        for (const QString& c : s) p << baglanacak(t.deger(c));
        sql = QStringLiteral("INSERT INTO TEKLIFLER (") + sutunListesi(s) +
              QStringLiteral(") VALUES (") + yerTutucular(s.size()) + QLatin1Char(')');
    }
    if (!SorguCalistir(q, sql, p)) {
        const QString ham = q.lastError().databaseText();
        // A new quote whose key is stored already: someone saved the same copy.
        if (!b.m_kayitli &&
            ham.contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive)) {
            m_sonHata = TVeritabani::HataMetni(q.lastError());
            return Adim::Cakisma;
        }
        return hataAdimi(q.lastError());
    }
    // No row updated means another user changed or deleted the row after it was loaded.
    if (b.m_kayitli && q.numRowsAffected() != 1) return Adim::Cakisma;
    QSqlQuery v(db);
    // The new version is read back inside this transaction. The next save of the same document
    // then compares against it and does not clash with this save itself.
    if (!SorguCalistir(
            v, QStringLiteral("SELECT RDB$RECORD_VERSION FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
            {anahtar}) ||
        !v.next())
        return hataAdimi(v.lastError());
    b.m_yuklenen.surum = v.value(0).toLongLong();
    return Adim::Tamam;
}

// 4. The lines: the stored ones are replaced as a whole; the insert is prepared
// once and run again for every line.
TTeklifDeposu::Adim TTeklifDeposu::kalemleriYaz(QSqlDatabase& db, const TTeklifBelgesi& b) {
    // A stored quote's lines are all deleted and the document's lines inserted, so removed, moved
    // and changed lines need no separate handling. An empty list leaves the quote without lines.
    if (b.m_kayitli) {
        QSqlQuery q(db);
        if (!SorguCalistir(q, QStringLiteral("DELETE FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ?"),
                           {b.teklif.anahtar()}))
            return hataAdimi(q.lastError());
    }
    if (!b.satirlar.isEmpty()) {
        QSqlError e;
        if (!satirlariYaz(db, b.satirlar, &e)) return hataAdimi(e);
    }
    return Adim::Tamam;
}

// Builds candidates from the sequence number upward, fifty per query and at most twenty queries,
// so up to 1000 numbers are tried. The first candidate not used by another quote is returned; the
// quote's own number does not count as taken.
TDegerSonucu<QString> TTeklifDeposu::sonrakiBosNumara(const TTeklif& t) {
    const TDegerSonucu<QString> sablon = numaraSablonu();
    if (!sablon) return sablon.sonuc();
    const TDegerSonucu<qint64> sira = SiraNumarasi(t);
    if (!sira) return sira.sonuc();
    const qint64 musteri = t.tamsayi(Teklifler::PK_MUSTERILER);
    const QString ilk = ::TeklifNumarasiOlustur(sablon.deger(), t.tarih(), sira.deger(), musteri);
    // Candidates are checked fifty at a time with one query each, and only a
    // bounded number of them: this runs under the number lock.
    constexpr int kParti = 50, kEnFazlaParti = 20;
    for (int parti = 0; parti < kEnFazlaParti; ++parti) {
        QStringList adaylar;
        for (int i = 0; i < kParti; ++i) {
            const int k = parti * kParti + i;
            QString aday =
                ::TeklifNumarasiOlustur(sablon.deger(), t.tarih(), sira.deger() + k, musteri);
            // A template without a sequence code gives the same text every time.
            if (k > 0 && aday == ilk) aday = ilk + QLatin1Char('-') + QString::number(k + 1);
            adaylar << aday;
        }
        QStringList yerler;
        QVariantList p;
        for (const QString& a : adaylar) {
            yerler << QStringLiteral("?");
            p << a;
        }
        p << t.anahtar();
        // This query uses the storage's connection directly, so on that connection it runs inside
        // the open save transaction.
        QSqlQuery q(baglanti());
        q.setForwardOnly(true);
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT TEKLIF_NU FROM TEKLIFLER WHERE TEKLIF_NU IN (") +
                               yerler.join(QStringLiteral(", ")) +
                               QStringLiteral(") AND PK_TEKLIFLER <> ?"),
                           p, &m_sonHata))
            return hataSonucu();
        QSet<QString> dolu;
        while (q.next()) dolu.insert(q.value(0).toString());
        for (const QString& a : adaylar)
            if (!dolu.contains(a)) return a;
    }
    return TSonuc::hata(QStringLiteral(
        "Teklif için boş bir numara bulunamadı; lütfen numara şablonunu denetleyin."));
}

// ---------------------------------------------------------------------------
// Actions of the quote list

TSonuc TTeklifDeposu::Kopyala(int kaynak, TTeklifBelgesi& kopya) {
    // Loads the source and draws a new key at once. The number is emptied, so the stamp generates
    // one. The copy is dated today with one day of validity, is a draft, and is no revision. All
    // other columns, including the rates, the preparer and the creation stamp, are carried over
    // from the source. The copy is unsaved, and m_kopyaKaynagi is kept for the creation history.
    TTeklifBelgesi src;
    if (const TSonuc y = Yukle(kaynak, src); !y) return y;
    const TDegerSonucu<int> yeni = YeniAnahtar();
    if (!yeni) return yeni.sonuc();
    TTeklifBelgesi b;
    b.teklif = src.teklif;
    b.gecerlilikGun = 1;  // the editor's field before anything set it
    const QDate bugun = QDate::currentDate();
    TTeklif& t = b.teklif;
    t.setDeger(Teklifler::PK_TEKLIFLER, yeni.deger());
    t.setDeger(Teklifler::TEKLIF_NU, QStringLiteral(""));
    t.setDeger(Teklifler::TEKLIF_TARIH, bugun);
    t.setDeger(Teklifler::TEKLIF_MIAT, bugun.addDays(b.gecerlilikGun));
    t.setDeger(Teklifler::PK_TEKLIF_DURUMLAR, TeklifDurumu::Taslak);
    t.setDeger(Teklifler::REVIZE, 0);
    t.setDeger(Teklifler::REVIZE_SIRA, 0);
    t.setDeger(Teklifler::REVIZE_ASLI, 0);
    b.satirlar = src.satirlar;
    for (TTeklifSatiri& s : b.satirlar) s.pkTeklifler = yeni.deger();
    b.m_kopyaKaynagi = kaynak;
    kopya = std::move(b);
    return {};
}

// A version already replaced cannot be revised. The root key is the source's REVIZE_ASLI, or the
// source's own key when it was never revised (its sequence then counts as 0), and the new version
// is one higher. Example: revising quote 125 "2011-00042" gives root 125, version 1 and number
// "2011-00042-R1"; revising that gives "2011-00042-R2". The source is closed only when the new
// version is saved.
TSonuc TTeklifDeposu::RevizeHazirla(int kaynak, TTeklifBelgesi& yeni) {
    TTeklifBelgesi o;
    if (const TSonuc y = Yukle(kaynak, o); !y) return y;
    if (o.teklif.tamsayi(Teklifler::REVIZE) == 1) {
        m_sonHata = QStringLiteral(
            "Bu teklif daha sonraki bir sürümüyle değiştirilmiş; yalnızca son sürümü revize "
            "edilebilir.");
        return hataSonucu();
    }
    int asli = o.teklif.tamsayi(Teklifler::REVIZE_ASLI);
    int sira = o.teklif.tamsayi(Teklifler::REVIZE_SIRA);
    if (asli <= 0) {
        asli = o.teklif.anahtar();
        sira = 0;
    }
    const int n = sira + 1;
    const TDegerSonucu<int> anahtar = YeniAnahtar();
    if (!anahtar) return anahtar.sonuc();

    TTeklifBelgesi b;
    b.teklif = o.teklif;
    b.gecerlilikGun = 1;
    const QDate bugun = QDate::currentDate();
    TTeklif& t = b.teklif;
    t.setDeger(Teklifler::PK_TEKLIFLER, anahtar.deger());
    t.setDeger(Teklifler::TEKLIF_NU, RevizeNumarasi(o.teklif.numara(), sira, n));
    t.setDeger(Teklifler::TEKLIF_TARIH, bugun);
    t.setDeger(Teklifler::TEKLIF_MIAT, bugun.addDays(b.gecerlilikGun));
    t.setDeger(Teklifler::PK_TEKLIF_DURUMLAR, TeklifDurumu::Taslak);
    t.setDeger(Teklifler::REVIZE, 0);
    t.setDeger(Teklifler::REVIZE_SIRA, n);
    t.setDeger(Teklifler::REVIZE_ASLI, asli);
    b.satirlar = o.satirlar;
    for (TTeklifSatiri& s : b.satirlar) s.pkTeklifler = anahtar.deger();
    // The recorded version is the one read when the source was loaded; revizeKaynaginiKapat
    // updates nothing when the source has changed since then.
    b.m_revize = TTeklifBelgesi::TRevizeKaynagi{o.teklif.anahtar(), o.yuklenen().degistirTarih,
                                                o.yuklenen().surum, asli, sira};
    yeni = std::move(b);
    return {};
}

// Deletes the quote and its lines together with its replaced earlier versions, and writes a
// deletion history row, all in one transaction. The history keeps the number read before the
// delete.
TSonuc TTeklifDeposu::Sil(int anahtar) {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QVariant asliV;
    if (!sorgu(QStringLiteral("SELECT REVIZE_ASLI FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
               {anahtar}, &asliV))
        return hataSonucu();
    // A first version gets REVIZE_ASLI set to its own key when it is first revised, so it is among
    // the replaced rows deleted together with the latest version.
    const int asli = asliV.isNull() ? 0 : asliV.toInt();
    // A quote never revised (REVIZE_ASLI 0) has no earlier versions.
    if (asli > 0 &&
        !(sorgu(QStringLiteral(
                    "DELETE FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER IN (SELECT PK_TEKLIFLER FROM "
                    "TEKLIFLER WHERE REVIZE_ASLI = ? AND REVIZE = 1 AND PK_TEKLIFLER <> ?)"),
                {asli, anahtar}) &&
          sorgu(QStringLiteral("DELETE FROM TEKLIFLER WHERE REVIZE_ASLI = ? AND REVIZE = 1 "
                               "AND PK_TEKLIFLER <> ?"),
                {asli, anahtar})))
        return hataSonucu();
    QVariant numara;
    if (!sorgu(QStringLiteral("SELECT TEKLIF_NU FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"), {anahtar},
               &numara) ||
        !sorgu(QStringLiteral("DELETE FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ?"), {anahtar}) ||
        !sorgu(QStringLiteral("DELETE FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"), {anahtar}))
        return hataSonucu();
    if (!gecmisYaz(db, TGecmisOlayi::Silindi, anahtar, numara.toString(), {})) return hataSonucu();
    if (!islem.commit(&m_sonHata)) return hataSonucu();
    return {};
}

// Sets listed pending quotes to rejected, each only while its status is still pending and its
// record version is the one the list read. Quotes not listed as pending, and repeated keys, are
// skipped. A single mismatch returns a conflict before commit, so no quote changes. On success the
// keys that changed are returned, each with a status history row.
TDegerSonucu<QList<int>> TTeklifDeposu::BeklemedenRede(const QList<TListedekiTeklif>& satirlar) {
    QList<int> degisen;
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    const QDateTime t = simdi();
    const QVariant k = baglanacak(kullanici());
    QSqlQuery q(db);
    if (!SorguHazirla(
            q,
            QStringLiteral("UPDATE TEKLIFLER SET PK_TEKLIF_DURUMLAR = ?, DEGISTIR_TARIH = ?, "
                           "DEGISTIR_KULLANICI = ? WHERE PK_TEKLIFLER = ? AND "
                           "PK_TEKLIF_DURUMLAR = ? AND RDB$RECORD_VERSION = ?"),
            &m_sonHata))
        return hataSonucu();
    // Nothing is written unless every row is still as the list showed it; the
    // transaction ends without commit otherwise.
    const auto cakisma = [](int a) {
        return TSonuc::cakisma(
            QStringLiteral("'%1' numaralı teklif, liste okunduktan sonra başka bir kullanıcı "
                           "tarafından değiştirilmiş ya da silinmiş. Hiçbir teklifin durumu "
                           "değiştirilmedi; listeyi yenileyip tekrar deneyiniz.")
                .arg(a));
    };
    for (const TListedekiTeklif& s : satirlar) {
        if (s.durum != TeklifDurumu::Beklemede || degisen.contains(s.anahtar)) continue;
        if (!HazirSorguCalistir(
                q, {TeklifDurumu::Red, t, k, s.anahtar, TeklifDurumu::Beklemede, s.surum},
                &m_sonHata)) {
            if (cakismaHatasi(q.lastError())) return cakisma(s.anahtar);
            return hataSonucu();
        }
        if (q.numRowsAffected() != 1) return cakisma(s.anahtar);
        if (!durumGecmisi(db, s.anahtar, TeklifDurumu::Beklemede, TeklifDurumu::Red))
            return hataSonucu();
        degisen << s.anahtar;
    }
    if (!islem.commit(&m_sonHata)) {
        // A commit that fails on a conflict is reported with the first key that was changed.
        if (cakismaHatasi(db.lastError()) && !degisen.isEmpty()) return cakisma(degisen.first());
        return hataSonucu();
    }
    return degisen;
}

// A quote still in draft (null counts as draft) becomes pending, and a history row is written only
// when the row actually changed. The returned bool tells the caller whether anything was changed.
TDegerSonucu<bool> TTeklifDeposu::YazdirildiIsaretle(int anahtar) {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    if (!SorguCalistir(
            q,
            QStringLiteral("UPDATE TEKLIFLER SET PK_TEKLIF_DURUMLAR = ?, DEGISTIR_TARIH = "
                           "?, DEGISTIR_KULLANICI = ? "
                           "WHERE PK_TEKLIFLER = ? AND COALESCE(PK_TEKLIF_DURUMLAR, 0) = ?"),
            {TeklifDurumu::Beklemede, simdi(), baglanacak(kullanici()), anahtar,
             TeklifDurumu::Taslak},
            &m_sonHata))
        return hataSonucu();
    const bool degisti = q.numRowsAffected() > 0;
    if (degisti && !durumGecmisi(db, anahtar, TeklifDurumu::Taslak, TeklifDurumu::Beklemede))
        return hataSonucu();
    if (!islem.commit(&m_sonHata)) return hataSonucu();
    return degisti;
}

// Counts the listed quotes, per status and as one total, under the same condition as the list. The
// status numbers match TeklifDurumu. suresiGecen counts pending quotes whose validity date is
// before today.
TDegerSonucu<TTeklifSayilari> TTeklifDeposu::TeklifSayilari(const TTeklifListeKosulu& kosul) {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!SorguCalistir(
            q,
            QStringLiteral(
                "SELECT COUNT(*), "
                "SUM(IIF(PK_TEKLIF_DURUMLAR = 0, 1, 0)), SUM(IIF(PK_TEKLIF_DURUMLAR = 10, 1, 0)), "
                "SUM(IIF(PK_TEKLIF_DURUMLAR = 20, 1, 0)), SUM(IIF(PK_TEKLIF_DURUMLAR = 30, 1, 0)), "
                "SUM(IIF(PK_TEKLIF_DURUMLAR = 10 AND TEKLIF_MIAT < CURRENT_DATE, 1, 0)) "
                "FROM TEKLIFLER WHERE ") +
                kosul.sql(),
            kosul.degerler(), &m_sonHata)) {
        m_vt.HataGoruldu(q.lastError());
        return hataSonucu();
    }
    if (!q.next()) return TSonuc::hata(QStringLiteral("Teklif sayıları okunamadı."));
    // A sum over no rows is null in SQL, which is read as 0 here.
    auto n = [&](int i) { return q.isNull(i) ? 0 : q.value(i).toInt(); };
    TTeklifSayilari s;
    s.toplam = n(0);
    s.taslak = n(1);
    s.beklemede = n(2);
    s.kabul = n(3);
    s.red = n(4);
    s.suresiGecen = n(5);
    if (!islem.commit(&m_sonHata)) return hataSonucu();
    return s;
}

// ---------------------------------------------------------------------------
// History

bool TTeklifDeposu::gecmisYaz(QSqlDatabase& db, TGecmisOlayi olay, int anahtar,
                              const QString& numara, const QString& ayrinti, int ilgili) {
    // Writes one history row with the current user. On failure, the message is kept in m_sonHata
    // and the caller returns it.
    TGecmisKaydi k;
    k.anahtar = anahtar;
    k.numara = numara;
    k.kullanici = kullanici();
    k.olay = olay;
    k.ayrinti = ayrinti;
    k.ilgiliAnahtar = ilgili;
    QSqlError e;
    if (Gecmis::Yaz(db, k, &e)) return true;
    m_sonHata = TVeritabani::HataMetni(e);
    m_vt.HataGoruldu(e);
    return false;
}

// The quote's number is read in the same transaction, so a row never names a
// number the quote did not have at that moment.
bool TTeklifDeposu::durumGecmisi(QSqlDatabase& db, int anahtar, int eski, int yeni) {
    // The row's detail names both statuses through Gecmis::DurumAdi, as "old → new". A missing row
    // gives an empty number.
    QSqlQuery q(db);
    if (!SorguCalistir(q, QStringLiteral("SELECT TEKLIF_NU FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                       {anahtar}, &m_sonHata))
        return false;
    const QString numara = q.next() ? q.value(0).toString() : QString();
    return gecmisYaz(db, TGecmisOlayi::DurumDegisti, anahtar, numara,
                     Gecmis::DurumAdi(eski) + QStringLiteral(" → ") + Gecmis::DurumAdi(yeni));
}

// A new quote has no previous state, so h stays empty. A stored quote's stored columns and line
// count are read inside the save transaction, before any step overwrites them.
TTeklifDeposu::Adim TTeklifDeposu::oncekiHaliOku(QSqlDatabase& db, const TTeklifBelgesi& b,
                                                 TOncekiHal& h) {
    if (!b.m_kayitli) return Adim::Tamam;
    const QStringList& s = TTeklif::Sutunlar();
    QSqlQuery q(db);
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT ") + sutunListesi(s) +
                           QStringLiteral(", (SELECT COUNT(*) FROM TEKLIF_URUNLER u WHERE "
                                          "u.PK_TEKLIFLER = t.PK_TEKLIFLER) FROM TEKLIFLER t "
                                          "WHERE t.PK_TEKLIFLER = ?"),
                       {b.teklif.anahtar()}))
        return hataAdimi(q.lastError());
    // A row gone meanwhile is the update's conflict, found in the next step.
    if (!q.next()) return Adim::Tamam;
    for (int i = 0; i < s.size(); ++i) h.alanlar.insert(s[i], q.value(i));
    // The line count is the extra column after the table's columns.
    h.satirSayisi = q.value(int(s.size())).toInt();
    return Adim::Tamam;
}

namespace {
// Values as a person compares them: numbers by value, dates by day, texts as text.
bool ayni(const QVariant& a, const QVariant& b) {
    // Null and empty text are equal, so 0 and null differ, because "0" is not empty. The int 5
    // equals the double 5.0. A date equals a date-time on the same day. Byte values are compared
    // as bytes.
    const bool aBos = a.isNull() || a.toString().isEmpty();
    const bool bBos = b.isNull() || b.toString().isEmpty();
    if (aBos || bBos) return aBos == bBos;
    const auto sayiMi = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong ||
               t == QMetaType::Float || t == QMetaType::Short || t == QMetaType::UInt;
    };
    if (sayiMi(a) || sayiMi(b)) return qAbs(a.toDouble() - b.toDouble()) < 1e-9;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    return a.toString() == b.toString();
}

// Dates are shown as dd.MM.yyyy and times as dd.MM.yyyy HH:mm. Doubles are shown with up to 15
// significant digits, so 1250.5 is shown as "1250.5".
QString gosterim(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("(boş)");
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
}  // namespace

// The rows of a save: created (a new quote, with its copy or revision source),
// saved with the fields that changed and the line count, a status change of its
// own, and on a replaced version its revision.
TTeklifDeposu::Adim TTeklifDeposu::kayitGecmisiniYaz(QSqlDatabase& db, const TTeklifBelgesi& b,
                                                     const TOncekiHal& h) {
    // A new quote gets a creation row with its line count, a copy row naming the source, and for a
    // revision a row on the source key. A stored quote gets one row listing the changed fields and
    // the line count, plus a status row when the status changed.
    const TTeklif& t = b.teklif;
    const int anahtar = t.anahtar();
    const QString numara = t.numara();
    const int satir = int(b.satirlar.size());
    auto yaz = [&](TGecmisOlayi o, const QString& a, int ilgili = 0) {
        return gecmisYaz(db, o, anahtar, numara, a, ilgili);
    };
    if (!b.m_kayitli) {
        if (!yaz(TGecmisOlayi::Olusturuldu, QStringLiteral("%1 satır").arg(satir)))
            return Adim::Hata;
        if (b.m_kopyaKaynagi > 0 &&
            !yaz(TGecmisOlayi::Kopyalandi, QStringLiteral("Kaynak kayıt: %1").arg(b.m_kopyaKaynagi),
                 b.m_kopyaKaynagi))
            return Adim::Hata;
        if (b.m_revize) {
            const int kaynak = b.m_revize->anahtar;
            QSqlQuery q(db);
            // The source's number is read inside this transaction; closing the source changed
            // other columns but not its number.
            if (!SorguCalistir(
                    q, QStringLiteral("SELECT TEKLIF_NU FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                    {kaynak}, &m_sonHata))
                return Adim::Hata;
            const QString kaynakNumara = q.next() ? q.value(0).toString() : QString();
            if (!gecmisYaz(db, TGecmisOlayi::RevizeEdildi, kaynak, kaynakNumara,
                           QStringLiteral("Yeni sürüm: %1 (kayıt %2)").arg(numara).arg(anahtar),
                           anahtar))
                return Adim::Hata;
        }
        return Adim::Tamam;
    }
    QStringList degisenler;
    // The stamp and status are left out of the field list; the status gets its own row from
    // durumGecmisi.
    const QLatin1String haric[] = {Teklifler::DEGISTIR_TARIH, Teklifler::DEGISTIR_KULLANICI,
                                   Teklifler::PK_TEKLIF_DURUMLAR};
    for (auto it = h.alanlar.cbegin(); it != h.alanlar.cend(); ++it) {
        if (std::find(std::begin(haric), std::end(haric), it.key()) != std::end(haric)) continue;
        const QVariant yeni = t.deger(it.key());
        if (ayni(it.value(), yeni)) continue;
        const QString e = gosterim(it.value()), y = gosterim(yeni);
        // Long texts and the rich texts are named, not quoted.
        if (e.size() > 80 || y.size() > 80 || yeni.typeId() == QMetaType::QByteArray)
            degisenler << it.key() + QStringLiteral(" değişti");
        else
            degisenler << it.key() + QStringLiteral(": ") + e + QStringLiteral(" → ") + y;
    }
    // Example: from 3 to 5 lines gives "Satır sayısı: 3 → 5 (+2)", and from 5 to 3 gives "(-2)".
    if (satir != h.satirSayisi)
        degisenler << QStringLiteral("Satır sayısı: %1 → %2 (%3%4)")
                          .arg(h.satirSayisi)
                          .arg(satir)
                          .arg(satir > h.satirSayisi ? QStringLiteral("+") : QString())
                          .arg(satir - h.satirSayisi);
    // A save row is written even when nothing changed; its text is then empty.
    if (!yaz(TGecmisOlayi::Kaydedildi, degisenler.join(QLatin1Char('\n')))) return Adim::Hata;
    const int eskiDurum = h.alanlar.value(Teklifler::PK_TEKLIF_DURUMLAR).toInt();
    // Only when the stored row had a status column, and that status differs from the document's
    // status.
    if (h.alanlar.contains(Teklifler::PK_TEKLIF_DURUMLAR) && eskiDurum != t.durum() &&
        !durumGecmisi(db, anahtar, eskiDurum, t.durum()))
        return Adim::Hata;
    return Adim::Tamam;
}

// Records a print or export with the quote's current number, as a single history row in its own
// transaction.
TSonuc TTeklifDeposu::CiktiKaydet(int anahtar, TGecmisOlayi olay, const QString& ayrinti) {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QVariant numara;
    if (!sorgu(QStringLiteral("SELECT TEKLIF_NU FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"), {anahtar},
               &numara))
        return hataSonucu();
    if (!gecmisYaz(db, olay, anahtar, numara.toString(), ayrinti)) return hataSonucu();
    if (!islem.commit(&m_sonHata)) return hataSonucu();
    return {};
}

// Fails when the quote no longer exists. It writes the recipients and the message id, then sets a
// draft to pending under the same status guard as printing. A status history row is added only
// when that update changed the row.
TSonuc TTeklifDeposu::EpostaGonderildi(int anahtar, const QStringList& alicilar,
                                       const QString& mesajKimligi) {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT TEKLIF_NU, COALESCE(PK_TEKLIF_DURUMLAR, 0) FROM "
                                      "TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                       {anahtar}, &m_sonHata))
        return hataSonucu();
    if (!q.next())
        return TSonuc::hata(
            QStringLiteral("Teklif bulunamadı (kayıt %1); silinmiş olabilir.").arg(anahtar));
    const QString numara = q.value(0).toString();
    const int durum = q.value(1).toInt();
    if (!gecmisYaz(db, TGecmisOlayi::EpostaGonderildi, anahtar, numara,
                   QStringLiteral("Alıcılar: ") + alicilar.join(QStringLiteral(", ")) +
                       QStringLiteral("\nİleti kimliği: ") + mesajKimligi))
        return hataSonucu();
    // A draft sent becomes pending, as a printed one does.
    if (durum == TeklifDurumu::Taslak) {
        QSqlQuery u(db);
        if (!SorguCalistir(
                u,
                QStringLiteral("UPDATE TEKLIFLER SET PK_TEKLIF_DURUMLAR = ?, "
                               "DEGISTIR_TARIH = ?, DEGISTIR_KULLANICI = ? WHERE "
                               "PK_TEKLIFLER = ? AND COALESCE(PK_TEKLIF_DURUMLAR, 0) = ?"),
                {TeklifDurumu::Beklemede, simdi(), baglanacak(kullanici()), anahtar,
                 TeklifDurumu::Taslak},
                &m_sonHata))
            return hataSonucu();
        if (u.numRowsAffected() > 0 &&
            !durumGecmisi(db, anahtar, TeklifDurumu::Taslak, TeklifDurumu::Beklemede))
            return hataSonucu();
    }
    if (!islem.commit(&m_sonHata)) return hataSonucu();
    return {};
}

// Reads the quote's history rows through Gecmis::Oku on a connection made ready first.
TDegerSonucu<QList<TGecmisKaydi>> TTeklifDeposu::Gecmis(int anahtar) {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    return Gecmis::Oku(baglanti(), anahtar);
}
