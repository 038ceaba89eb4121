// Quotes in the database: saving and reading back, rates, numbering, conflicts,
// copies, revisions, deletes, statuses, counts and demo data (embedded engine).
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "quotes/demoveri.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"
#include "testvt.h"
#include "vtsorgu.h"

namespace {
// Builds one quote line whose description repeats its name and whose unit is fixed. Q is the
// quantity, P the unit price, d the line discount rate and v the VAT rate, all stored as given;
// nothing is computed here.
TTeklifSatiri satir(const QString& ad, double Q, double P, double d, double v) {
    TTeklifSatiri s;
    s.urunAd = ad;
    s.urunAciklama = ad;
    s.urunSatisBirim = QStringLiteral("Ad.");
    s.teklifMiktar = Q;
    s.teklifFiyat = P;
    s.teklifIndirimOran = d;
    s.urunSatisKdvOran = v;
    return s;
}
}  // namespace

class TstTeklifDeposu : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;

    // Runs a statement on the test database for setup or tampering that the depot itself would not
    // do. On failure it logs the statement with the driver's error text, and it returns the
    // outcome so the caller's QVERIFY fails at the right place.
    bool sql(const QString& s, const QVariantList& p = {}) {
        QString h;
        const bool ok = vt->dm().vt().Calistir(s, p, &h);
        if (!ok) qWarning() << s << h;
        return ok;
    }
    // Reads one integer from the test database, used to check stored rows directly instead of
    // through the depot.
    int tamsayi(const QString& s, const QVariantList& p = {}) { return vtTamsayi(vt->dm(), s, p); }

    // A saved quote with three lines.
    TTeklifBelgesi kayitliTeklif(TTeklifDeposu& depo,
                                 const QString& konu = QStringLiteral("Konu")) {
        // The three lines are chosen to stress the arithmetic and the text handling. They are a
        // tiny price, a quantity of one third against a seven-digit price with 12.5% discount, and
        // a fully discounted line whose name holds Turkish letters and a euro sign. A 3.3% header
        // discount sits on top. Lines are computed in memory first, then the depot completes the
        // totals and saves. Failures only warn, so each caller asserts on the returned document
        // itself.
        TTeklifBelgesi b;
        if (const TSonuc h = depo.YeniTeklifHazirla(b); !h) qWarning() << h.mesaj();
        b.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), konu);
        b.SatirEkle(satir(QStringLiteral("Vida"), 3, 0.1, 0, 18));
        b.SatirEkle(satir(QStringLiteral("Somun"), 1.0 / 3, 1234567.891, 12.5, 20));
        b.SatirEkle(satir(QStringLiteral("Şalter çğıöşü ÇĞİÖŞÜ €"), 7, 19.99, 100, 8));
        b.teklif.setDeger(QStringLiteral("TEKLIF_INDIRIM_ORAN"), 3.3);
        b.TumunuHesapla();
        if (const TSonuc h = depo.ToplamlariHesapla(b); !h) qWarning() << h.mesaj();
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        if (!r.basarili()) qWarning() << r.mesaj();
        return b;
    }

    // Compares every header column and every column of each line with QVariant equality, so
    // doubles must match exactly, not within a tolerance. A failed check returns from this helper
    // only; Qt still records the failure for the running test, and the message names the column
    // and both values.
    void esitOlmali(const TTeklifBelgesi& a, const TTeklifBelgesi& b) {
        for (const QString& s : TTeklif::Sutunlar())
            QVERIFY2(a.teklif.deger(s) == b.teklif.deger(s),
                     qPrintable(s + QStringLiteral(": ") + a.teklif.deger(s).toString() +
                                QStringLiteral(" / ") + b.teklif.deger(s).toString()));
        QCOMPARE(a.satirlar.size(), b.satirlar.size());
        for (int i = 0; i < a.satirlar.size(); ++i)
            for (const QString& s : TTeklifSatiri::Sutunlar())
                QVERIFY2(a.satirlar[i].deger(s) == b.satirlar[i].deger(s),
                         qPrintable(QStringLiteral("satır %1 %2: ").arg(i).arg(s) +
                                    a.satirlar[i].deger(s).toString() + QStringLiteral(" / ") +
                                    b.satirlar[i].deger(s).toString()));
    }

    // The rows as a list would show them now: key, status, record version.
    QList<TListedekiTeklif> listede(const QList<int>& anahtarlar) {
        // Status and record version are read at call time, one pair of queries per key and in the
        // order given. Any change made before this call is already included, and only later
        // changes differ from these values.
        QList<TListedekiTeklif> l;
        for (int a : anahtarlar)
            l.append(
                {a,
                 tamsayi(QStringLiteral(
                             "SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                         {a}),
                 vtTamsayi64(vt->dm(),
                             QStringLiteral("SELECT RDB$RECORD_VERSION FROM "
                                            "TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                             {a})});
        return l;
    }

  private slots:
    // Each test gets a freshly created database, so keys, counts and numbers start from the same
    // state every time. The session is opened as admin because the depot fills user columns from
    // it, as the first test checks.
    void init() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    }
    // Dropping the database after every test keeps one test's rows and settings from leaking into
    // the next.
    void cleanup() { vt.reset(); }

    // Round trip of a full quote: save, read back, recompute, then save again after edits.
    void kaydetVeGeriOku() {
        TTeklifDeposu depo;
        const TTeklifBelgesi b = kayitliTeklif(depo);
        QVERIFY(b.kayitli());
        QVERIFY(b.teklif.anahtar() > 0);
        // The default number is the current year, a hyphen and the key padded to five digits; key
        // 7 gives the year followed by -00007.
        QCOMPARE(b.teklif.numara(), QStringLiteral("%1-%2")
                                        .arg(QDate::currentDate().year())
                                        .arg(b.teklif.anahtar(), 5, 10, QLatin1Char('0')));
        // The preparer is taken from the user's full name, while the record user below is the
        // login name.
        QCOMPARE(b.teklif.metin(QStringLiteral("TEKLIF_HAZIRLAYAN")), QStringLiteral("YÖNETİCİ"));
        QCOMPARE(b.teklif.metin(QStringLiteral("KAYIT_KULLANICI")), QStringLiteral("admin"));
        // With no validity setting changed, a new quote is valid for 5 days, and the expiry date
        // is today plus those days.
        QCOMPARE(b.gecerlilikGun, 5);
        QCOMPARE(b.teklif.miat(), QDate::currentDate().addDays(5));
        TTeklifBelgesi okunan;
        QVERIFY(depo.Yukle(b.teklif.anahtar(), okunan));
        esitOlmali(b, okunan);
        // Totals of the stored lines are bit for bit those computed in memory.
        TTeklifBelgesi yeniden = okunan;
        yeniden.TumunuHesapla();
        QVERIFY(yeniden.teklif.genelToplam() == okunan.teklif.genelToplam());
        QVERIFY(yeniden.teklif.kdvToplami() == okunan.teklif.kdvToplami());
        QVERIFY(yeniden.satirlar[1].teklifKdvTutar == okunan.satirlar[1].teklifKdvTutar);

        // Saving again after changes keeps the key and number and replaces the lines.
        okunan.SatirlariSil({0});
        okunan.satirlar[0].teklifMiktar = 2;
        okunan.TumunuHesapla();
        QVERIFY(depo.ToplamlariHesapla(okunan));
        QVERIFY(depo.TeklifiKaydet(okunan).basarili());
        TTeklifBelgesi ikinci;
        QVERIFY(depo.Yukle(b.teklif.anahtar(), ikinci));
        esitOlmali(okunan, ikinci);
        QCOMPARE(ikinci.teklif.numara(), b.teklif.numara());
        // Two lines remain out of three, so the second save replaced the stored lines instead of
        // adding to them.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")), 2);
    }

    // A field the user cleared is stored as NULL like in every other table: the
    // quotes list marks a note by "TEKLIF_NOT IS NULL".
    void temizlenenMetinNullSaklanir() {
        TTeklifDeposu depo;
        TTeklifBelgesi b = kayitliTeklif(depo);
        // An empty but non-null QString is used on purpose: the check below shows that the depot
        // itself turns it into NULL.
        b.teklif.setDeger(QStringLiteral("TEKLIF_NOT"), QString(""));
        // Only this line loses its description, so exactly one NULL description is expected among
        // the three stored lines.
        b.satirlar[0].urunAciklama = QString("");
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER WHERE PK_TEKLIFLER = ? "
                                        "AND TEKLIF_NOT IS NULL"),
                         {b.teklif.anahtar()}),
                 1);
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER WHERE "
                                        "URUN_ACIKLAMA IS NULL")),
                 1);
    }

    // A quote with no lines and no prior totals step still gets a key and a number at save time,
    // and its amount is zero.
    void satirsizYeniTeklif() {
        TTeklifDeposu depo;
        TTeklifBelgesi b;
        QVERIFY(depo.YeniTeklifHazirla(b));
        // The key is 0 until the first save; the save assigns it and writes it back into the
        // document.
        QCOMPARE(b.teklif.anahtar(), 0);
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        QVERIFY(b.teklif.anahtar() > 0);
        QVERIFY(b.teklif.numara().endsWith(
            QStringLiteral("-%1").arg(b.teklif.anahtar(), 5, 10, QLatin1Char('0'))));
        QCOMPARE(b.teklif.tutar(), 0.0);
        QVERIFY(*depo.VarMi(b.teklif.anahtar()));
        // A key that no quote has makes loading fail rather than return an empty document.
        QVERIFY(!depo.Yukle(b.teklif.anahtar() + 100, b));
    }

    void ayarlardanVarsayilanlar() {
        // A named text holding RTF bytes is stored so that the settings below can point the header
        // at it.
        QVERIFY(sql(QStringLiteral("INSERT INTO METINLER (METIN_AD, METIN) VALUES (?, ?)"),
                    {QStringLiteral("Giriş"), QByteArray("{\\rtf1 merhaba}")}));
        // The settings give 12 days of validity and turn on the bank row, the header and the
        // footer. The product code is off. The footer names a text that is not in METINLER, to see
        // what a missing name yields.
        QVERIFY(sql(
            QStringLiteral(
                "UPDATE AYARLAR SET TEKLIF_GUN = 12, RAPOR_BANKA_STD = 1, RAPOR_USTBILGI_STD = 1, "
                "RAPOR_USTBILGI_AD_STD = ?, RAPOR_ALTBILGI_STD = 1, RAPOR_ALTBILGI_AD_STD = ?, "
                "RAPOR_URUN_KOD_STD = 0, RAPOR_ALTBILGI_SBASLAT_STD = 1"),
            {QStringLiteral("Giriş"), QStringLiteral("Olmayan")}));
        TTeklifDeposu depo;
        TTeklifBelgesi b;
        QVERIFY(depo.YeniTeklifHazirla(b));
        // The validity days come from settings; the preparation also fills a status of 0 and TL as
        // the currency.
        QCOMPARE(b.gecerlilikGun, 12);
        QCOMPARE(b.teklif.durum(), 0);
        QCOMPARE(b.teklif.kurBirim(), QStringLiteral("TL"));
        QCOMPARE(b.teklif.tamsayi(QStringLiteral("RAPOR_BANKA_SATIR")), 1);
        QCOMPARE(b.teklif.tamsayi(QStringLiteral("RAPOR_URUN_KOD")), 0);
        QCOMPARE(b.teklif.tamsayi(QStringLiteral("RAPOR_URUN_INDIRIM")), 1);
        QCOMPARE(b.teklif.tamsayi(QStringLiteral("TEKLIF_ALTBILGI_SAYFA")), 1);
        // The header is copied as raw bytes from METINLER under the configured name.
        QCOMPARE(b.teklif.deger(QStringLiteral("TEKLIF_USTBILGI")).toByteArray(),
                 QByteArray("{\\rtf1 merhaba}"));
        // The footer's name matches no row, so the footer stays null instead of failing the
        // preparation.
        QVERIFY(b.teklif.deger(QStringLiteral("TEKLIF_ALTBILGI")).isNull());
    }

    void kurlar() {
        // Inserts one rate row for a day and currency: buying, selling, effective buying and
        // effective selling, in that order.
        auto kur = [&](const QDate& g, const QString& kod, double alis, double satis, double ea,
                       double es) {
            return sql(
                QStringLiteral(
                    "INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, DOVIZ_ALIS, DOVIZ_SATIS, "
                    "EFEKTIF_ALIS, EFEKTIF_SATIS, KAYNAK) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                {g, kod, alis, satis, ea, es});
        };
        QVERIFY(kur(QDate(2024, 5, 2), QStringLiteral("USD"), 32.1, 32.2, 32.0, 32.3));
        QVERIFY(kur(QDate(2024, 5, 3), QStringLiteral("USD"), 32.4123, 32.5417, 32.39, 32.6));
        QVERIFY(kur(QDate(2024, 5, 1), QStringLiteral("EUR"), 35.1, 35.2, 35.0, 35.3));
        QVERIFY(kur(QDate(2024, 4, 30), QStringLiteral("USD"), 31, 31, 31, 31));
        TTeklifDeposu depo;
        TTeklif t;
        // USD has rows on three days and EUR on one earlier day; the refresh returns the latest
        // day among them and still fills EUR.
        QCOMPARE(depo.KurlariGuncelle(t).deger(), QDate(2024, 5, 3));
        QCOMPARE(t.kur(QStringLiteral("USD")), 32.5417);  // the default kind: forex selling
        QCOMPARE(t.kur(QStringLiteral("EUR")), 35.2);
        // A currency with no rows at all reads as 0.
        QCOMPARE(t.kur(QStringLiteral("GBP")), 0.0);
        // Switching the kind setting picks a different column of the same latest USD row:
        // effective buying gives 32.39.
        QVERIFY(sql(QStringLiteral("UPDATE AYARLAR SET TEKLIF_KUR_TURU = ?"),
                    {QStringLiteral("EFEKTİF ALIŞ")}));
        QVERIFY(depo.KurlariGuncelle(t));
        QCOMPARE(t.kur(QStringLiteral("USD")), 32.39);
        // An unrecognised kind name falls back to effective selling, 32.6, unlike an unset kind,
        // which gave forex selling above.
        QVERIFY(sql(QStringLiteral("UPDATE AYARLAR SET TEKLIF_KUR_TURU = ?"),
                    {QStringLiteral("BAŞKA")}));
        QVERIFY(depo.KurlariGuncelle(t));
        QCOMPARE(t.kur(QStringLiteral("USD")), 32.6);
        // Reading one column by name returns the latest USD buying rate, 32.4123.
        QCOMPARE(*depo.KurOku(QStringLiteral("USD"), QStringLiteral("DOVIZ_ALIS")), 32.4123);
        // A column text carrying extra SQL is refused, so the read fails instead of running it.
        QVERIFY(
            !depo.KurOku(QStringLiteral("USD"), QStringLiteral("DOVIZ_ALIS FROM RDB$DATABASE --")));
        // A code full of quotes and comment marks is taken as a plain code that matches no row, so
        // the answer is 0 rather than an error.
        QCOMPARE(*depo.KurOku(QStringLiteral("' OR 1=1 --"), QStringLiteral("DOVIZ_ALIS")), 0.0);
    }

    void yillikNumara() {
        // Yearly numbering with a template: %YY% and %AA% become the two-digit year and month of
        // the quote date, and %TTTT% a four-digit sequence.
        QVERIFY(sql(
            QStringLiteral("UPDATE AYARLAR SET TEKLIF_NUMARA_HERYIL = 1, TEKLIF_NUMARA_SABLON = ?"),
            {QStringLiteral("TKL-%YY%%AA%-%TTTT%")}));
        const QDate bugun = QDate::currentDate();
        // Keys start above 1000 so the hand-made rows cannot collide with keys the depot assigns.
        int k = 1000;
        auto ekle = [&](const QVariant& nu, const QDate& tarih, int revize) {
            return sql(
                QStringLiteral(
                    "INSERT INTO TEKLIFLER (PK_TEKLIFLER, TEKLIF_NU, TEKLIF_TARIH, REVIZE) VALUES "
                    "(?, ?, ?, ?)"),
                {++k, nu, tarih, revize});
        };
        // 41 numbered quotes of this year are counted toward the sequence.
        for (int i = 0; i < 41; ++i)
            QVERIFY(ekle(QStringLiteral("x%1").arg(i), QDate(bugun.year(), 1, 1), 0));
        // A quote dated last year does not count toward this year's sequence.
        QVERIFY(ekle(QStringLiteral("eski"), QDate(bugun.year() - 1, 12, 31), 0));
        QVERIFY(ekle(QStringLiteral("degisti"), bugun, 1));  // replaced versions do not count
        QVERIFY(ekle(QString(), bugun, 0));                  // nor quotes without a number
        QVERIFY(ekle(QStringLiteral(""), bugun, 0));
        // REVIZE is set to NULL afterwards, and such a row still counts: 41 plus this one make 42,
        // so the next number is 0043.
        QVERIFY(ekle(QStringLiteral("null revize"), bugun, 0));
        QVERIFY(sql(
            QStringLiteral("UPDATE TEKLIFLER SET REVIZE = NULL WHERE TEKLIF_NU = 'null revize'")));
        TTeklifDeposu depo;
        TTeklifBelgesi b;
        QVERIFY(depo.YeniTeklifHazirla(b));
        // A quote dated last December, numbered now, counts this year's quotes.
        b.TarihDegisti(QDate(bugun.year() - 1, 12, 20));
        QVERIFY(depo.ToplamlariHesapla(b));
        // The date parts come from the quote date, last December, while the sequence comes from
        // this year's count.
        QCOMPARE(
            b.teklif.numara(),
            QStringLiteral("TKL-%1-0043").arg(QString::number(bugun.year() - 1).right(2) + "12"));
        QVERIFY(b.numaraOtomatik());
        // The number stays once given.
        b.TarihDegisti(bugun);
        QVERIFY(depo.ToplamlariHesapla(b));
        // Moving the date to today keeps both the old sequence and the old date part, since a
        // given number is not rebuilt.
        QVERIFY(b.teklif.numara().endsWith(QLatin1String("-0043")));
        QVERIFY(
            b.teklif.numara().startsWith(QStringLiteral("TKL-%1").arg(bugun.year() - 1 - 2000)));
    }

    void numaralarTekrarlanmaz() {
        // Both documents below are prepared and numbered before either is saved.
        QVERIFY(sql(QStringLiteral("UPDATE AYARLAR SET TEKLIF_NUMARA_HERYIL = 1")));
        TTeklifDeposu depo;
        TTeklifBelgesi a, b;
        QVERIFY(depo.YeniTeklifHazirla(a));
        QVERIFY(depo.YeniTeklifHazirla(b));
        QVERIFY(depo.ToplamlariHesapla(a));
        QVERIFY(depo.ToplamlariHesapla(b));
        // Each counted the same stored quotes, so each proposes the same number; the clash is only
        // resolved at save time.
        QCOMPARE(a.teklif.numara(), b.teklif.numara());  // both counted the same quotes
        const TKayitSonucu ra = depo.TeklifiKaydet(a);
        QVERIFY(ra.basarili());
        QVERIFY(!ra.numaraDegisti);
        // The second save finds its number taken, picks the next one and reports the change
        // through numaraDegisti.
        const TKayitSonucu rb = depo.TeklifiKaydet(b);
        QVERIFY(rb.basarili());
        QVERIFY(rb.numaraDegisti);
        QVERIFY(a.teklif.numara() != b.teklif.numara());
        // Under yearly numbering with the default template the sequence has five digits; b became
        // the second quote of the year.
        QVERIFY(b.teklif.numara().endsWith(QLatin1String("-00002")));

        // A typed number that another quote has: nothing is written, the document stays.
        TTeklifBelgesi c;
        QVERIFY(depo.YeniTeklifHazirla(c));
        // A number set by hand is not replaced on a clash; the save fails with numaraKullaniliyor
        // and a message naming the number.
        c.setNumaraElle(a.teklif.numara());
        c.SatirEkle(satir(QStringLiteral("x"), 1, 1, 0, 0));
        const TTeklifBelgesi once = c;
        const TKayitSonucu rc = depo.TeklifiKaydet(c);
        QVERIFY(rc.numaraKullaniliyor);
        QCOMPARE(rc.tur(), TSonuc::Hata);
        QVERIFY(rc.mesaj().contains(a.teklif.numara()));
        QCOMPARE(c.teklif.numara(), once.teklif.numara());
        QVERIFY(!c.kayitli());
        // Still two quotes and no lines: neither the row nor c's one line was written.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), 2);
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")), 0);
        // A free number that no quote has saves normally.
        c.setNumaraElle(QStringLiteral("ÖZEL-1"));
        QVERIFY(depo.TeklifiKaydet(c).basarili());

        // A template without a sequence code still gives distinct numbers.
        QVERIFY(sql(QStringLiteral("UPDATE AYARLAR SET TEKLIF_NUMARA_SABLON = '%YYYY%'")));
        TTeklifBelgesi d, e;
        QVERIFY(depo.YeniTeklifHazirla(d));
        QVERIFY(depo.YeniTeklifHazirla(e));
        QVERIFY(depo.TeklifiKaydet(d).basarili());
        QVERIFY(depo.TeklifiKaydet(e).basarili());
        // The second save appends -2 to the number the first one took.
        QCOMPARE(e.teklif.numara(), d.teklif.numara() + QStringLiteral("-2"));
    }

    // Optimistic concurrency: a save over a row changed since it was loaded is refused with
    // Cakisma.
    void baskasininDegisikligiEzilmez() {
        TTeklifDeposu depo;
        const TTeklifBelgesi ilk = kayitliTeklif(depo);
        TTeklifBelgesi ben, o;
        QVERIFY(depo.Yukle(ilk.teklif.anahtar(), ben));
        QVERIFY(depo.Yukle(ilk.teklif.anahtar(), o));
        o.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("önce kaydeden"));
        QVERIFY(depo.TeklifiKaydet(o).basarili());

        ben.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("sonra kaydeden"));
        // Deleting lines as well shows that the refused save leaves the stored lines untouched,
        // not only the header.
        ben.SatirlariSil({0, 1});
        const TTeklifBelgesi once = ben;
        const TKayitSonucu r = depo.TeklifiKaydet(ben);
        QCOMPARE(r.tur(), TSonuc::Cakisma);
        QCOMPARE(r.mesaj(),
                 QStringLiteral(
                     "Bu kayıt, sizden önce başka bir kullanıcı tarafından değiştirilmiştir.\n"
                     "Bu nedenle yaptığınız değişiklikler uygulanmamıştır!"));
        esitOlmali(ben, once);  // the user's changes are still there
        TTeklifBelgesi kayitli;
        QVERIFY(depo.Yukle(ilk.teklif.anahtar(), kayitli));
        // The stored quote is exactly what the first saver wrote.
        esitOlmali(kayitli, o);

        // Deleted meanwhile: also a conflict, and nothing comes back.
        QVERIFY(depo.Sil(ilk.teklif.anahtar()));
        // Saving over a deleted quote is a conflict too, and the quote is not recreated.
        QCOMPARE(depo.TeklifiKaydet(o).tur(), TSonuc::Cakisma);
        QVERIFY(!*depo.VarMi(ilk.teklif.anahtar()));
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")), 0);

        // A status change from the list is a change too.
        const TTeklifBelgesi t2 = kayitliTeklif(depo);
        TTeklifBelgesi acik;
        QVERIFY(depo.Yukle(t2.teklif.anahtar(), acik));
        // YazdirildiIsaretle moves this draft to another status, which counts as a change and
        // makes the open copy stale.
        QVERIFY(*depo.YazdirildiIsaretle(t2.teklif.anahtar()));
        QCOMPARE(depo.TeklifiKaydet(acik).tur(), TSonuc::Cakisma);
    }

    // Two saves in the same millisecond are told apart: another user's change
    // that leaves the modification stamp as it was is still a change.
    void ayniMilisaniyedeDegisiklik() {
        TTeklifDeposu depo;
        const TTeklifBelgesi ilk = kayitliTeklif(depo);
        TTeklifBelgesi ben;
        QVERIFY(depo.Yukle(ilk.teklif.anahtar(), ben));
        // The update goes around the depot straight to the database, as another program would.
        QVERIFY(
            dm1->vt().Calistir(QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_KONU = 'öteki' WHERE "
                                              "PK_TEKLIFLER = ?"),
                               {ilk.teklif.anahtar()}));
        ben.teklif.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("ben"));
        const TKayitSonucu r = depo.TeklifiKaydet(ben);
        QCOMPARE(r.tur(), TSonuc::Cakisma);
        // The document keeps what the user typed.
        QCOMPARE(ben.teklif.metin(Teklifler::TEKLIF_KONU), QStringLiteral("ben"));
        // Saving twice in a row (no sleep) works: each save knows the version it wrote.
        TTeklifBelgesi b;
        QVERIFY(depo.Yukle(ilk.teklif.anahtar(), b));
        // Three saves in a row with no pause between them: each must accept the version the
        // previous save left.
        for (int i = 0; i < 3; ++i) {
            b.teklif.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("kayıt %1").arg(i));
            const TKayitSonucu k = depo.TeklifiKaydet(b);
            QVERIFY2(k.basarili(), qPrintable(k.mesaj()));
        }
    }

    // Texts copied from other tables are cut to the quote's narrower columns where
    // they are composed: a long full name, a long product description.
    void uzunKopyalananMetinler() {
        TTeklifDeposu depo;
        // 60 characters, starting with a Turkish letter, so the cut must count characters rather
        // than bytes.
        const QString uzunAd = QStringLiteral("Ş") + QString(59, QLatin1Char('a'));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE YETKILILER SET KULLANICI_TAMAD = ? WHERE "
                                                  "KULLANICI_AD = 'admin'"),
                                   {uzunAd}));
        // Reopening comes after the update, so any name the session takes at opening is the long
        // one.
        dm1->oturum().Ac(QStringLiteral("admin"), 1);
        TTeklifBelgesi b;
        QVERIFY(depo.YeniTeklifHazirla(b));
        // The preparer column keeps the first 50 characters of the full name.
        QCOMPARE(b.teklif.metin(Teklifler::TEKLIF_HAZIRLAYAN), uzunAd.left(50));
        TUrunBilgisi u;
        u.urunAd = QStringLiteral("Kablo");
        // With the name, a line break and an opening parenthesis added, the text passes 2000
        // characters, so its end is dropped.
        u.urunAciklama = QString(1997, QLatin1Char('x'));  // composed: 2006 characters
        u.urunSatisFiyatBirim = QStringLiteral("TL");
        b.SatirEkle(b.StokluUrunSatiri(u, 1));
        // The composed description is cut to exactly 2000 characters before it reaches the
        // database.
        QCOMPARE(b.satirlar[0].urunAciklama.size(), 2000);
        QVERIFY(b.satirlar[0].urunAciklama.startsWith(QStringLiteral("Kablo\r\n(xxx")));
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
        TTeklifBelgesi okunan;
        QVERIFY(depo.Yukle(b.teklif.anahtar(), okunan));
        // The stored text is the same as the cut one, so the column takes the full 2000
        // characters.
        QCOMPARE(okunan.satirlar[0].urunAciklama, b.satirlar[0].urunAciklama);
        QCOMPARE(okunan.teklif.metin(Teklifler::TEKLIF_HAZIRLAYAN), uzunAd.left(50));
    }

    // A save that fails partway is undone as a whole.
    void yaridaKesilenKayit() {
        TTeklifDeposu depo;
        const TTeklifBelgesi ilk = kayitliTeklif(depo);
        TTeklifBelgesi b;
        QVERIFY(depo.Yukle(ilk.teklif.anahtar(), b));
        b.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("yarım kalacak"));
        b.satirlar[0].teklifMiktar = 99;
        // WIN1254 has no emoji: the row is written, then a line is refused.
        b.SatirEkle(satir(QStringLiteral("kalem \U0001F600"), 1, 1, 0, 0));
        b.TumunuHesapla();
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        // The failure comes back as an error whose message names the character set.
        QCOMPARE(r.tur(), TSonuc::Hata);
        QVERIFY2(r.mesaj().contains(QLatin1String("WIN1254")), qPrintable(r.mesaj()));
        TTeklifBelgesi kayitli;
        QVERIFY(depo.Yukle(ilk.teklif.anahtar(), kayitli));
        // The stored quote equals the first saved one, so the header written earlier in the same
        // save was undone too.
        esitOlmali(kayitli, ilk);
        // The document still holds the changes, and saves once the text is fixed.
        b.satirlar[3].urunAd = QStringLiteral("kalem");
        b.satirlar[3].urunAciklama = QStringLiteral("kalem");
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        QVERIFY(depo.Yukle(ilk.teklif.anahtar(), kayitli));
        // Four lines are stored, three old and the corrected new one, along with the new subject.
        QCOMPARE(kayitli.satirlar.size(), 4);
        QCOMPARE(kayitli.teklif.metin(QStringLiteral("TEKLIF_KONU")),
                 QStringLiteral("yarım kalacak"));
    }

    // A save inside a transaction the caller opened joins it: it succeeds, and
    // it is stored only with the caller's commit. A part of the caller's
    // transaction rolled back after the save takes the save back with it.
    void acikIslemIcindeKayit_data() {
        // Each row runs the test once: true means the caller commits, false means a nested
        // transaction rolls back before that commit.
        QTest::addColumn<bool>("disOnaylar");  // the caller commits, or a nested part rolls back
        QTest::newRow("caller commits") << true;
        QTest::newRow("nested rollback") << false;
    }
    void acikIslemIcindeKayit() {
        QFETCH(bool, disOnaylar);
        TTeklifDeposu depo;
        // Counts are taken before the outer transaction so the checks below compare against them.
        const int once = vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER"));
        const int satirOnce =
            vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER"));
        TTeklifBelgesi b;
        {
            // The outer transaction is opened before the depot is used, so the depot's save must
            // join it instead of committing on its own.
            TIslem dis;
            QVERIFY(dis.basladi());
            QVERIFY(depo.YeniTeklifHazirla(b));
            b.SatirEkle(satir(QStringLiteral("Vida"), 3, 0.1, 0, 18));
            b.TumunuHesapla();
            const TKayitSonucu r = depo.TeklifiKaydet(b);
            // The save reports success even though nothing is committed yet.
            QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
            if (!disOnaylar) {
                // A nested transaction inside the outer one makes a settings change and then rolls
                // back.
                TIslem ic;
                QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE AYARLAR SET TEKLIF_GUN = 9")));
                ic.rollback();
            }
            QString hata;
            // After a nested rollback the outer commit is refused and reports false; in the other
            // case it succeeds.
            QCOMPARE(dis.commit(&hata), disOnaylar);
        }
        // One quote and one line appear only when the outer commit went through; after a nested
        // rollback the save is gone too.
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")),
                 once + (disOnaylar ? 1 : 0));
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")),
                 satirOnce + (disOnaylar ? 1 : 0));
        // The settings never read 9: the update ran only in the rollback case and was undone
        // there.
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT TEKLIF_GUN FROM AYARLAR")) == 9, false);
    }

    // Failures of the storage are answered as failures, never as empty lists or zeros.
    void hatalarBosDegilHata() {
        TTeklifDeposu depo;
        TTeklifBelgesi b = kayitliTeklif(depo);
        // A depot built on a default QSqlDatabase has no usable connection, so every call must
        // fail.
        TTeklifDeposu bagsiz{QSqlDatabase()};
        QVERIFY(!bagsiz.TeklifSayilari({}));
        // The list entry gives a key, status 10 and record version 0.
        QVERIFY(!bagsiz.BeklemedenRede({TListedekiTeklif{b.teklif.anahtar(), 10, 0}}));
        QVERIFY(!bagsiz.YazdirildiIsaretle(b.teklif.anahtar()));
        QVERIFY(!bagsiz.VarMi(b.teklif.anahtar()));
        QVERIFY(!bagsiz.Sil(b.teklif.anahtar()));
        TTeklifBelgesi c;
        QVERIFY(!bagsiz.YeniTeklifHazirla(c));
        QVERIFY(!bagsiz.TeklifiKaydet(b));
        const TDegerSonucu<TTeklifSayilari> s = bagsiz.TeklifSayilari({});
        // A failure carries a message, so callers can tell it apart from a valid empty answer.
        QVERIFY(!s.mesaj().isEmpty());
        // A lost connection (the attachment killed from another one) is reported
        // once, and mended with the last settings at the storage's next action.
        const QVariant benim =
            dm1->vt()
                .SorguDeger(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                .deger();
        {
            // A second connection, through Qt's InterBase/Firebird driver, ends the first one by
            // deleting its row in MON$ATTACHMENTS.
            QSqlDatabase ikinci =
                QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("oldurucu"));
            ikinci.setDatabaseName(vt->bilgi().veritabani);
            ikinci.setUserName(QStringLiteral("SYSDBA"));
            QVERIFY2(ikinci.open(), qPrintable(ikinci.lastError().text()));
            QSqlQuery q(ikinci);
            QVERIFY(
                q.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ") +
                       QString::number(benim.toLongLong())));
            ikinci.close();
        }
        // The connection is removed after its block ends, because Qt wants no QSqlDatabase handle
        // to it still alive at that point.
        QSqlDatabase::removeDatabase(QStringLiteral("oldurucu"));
        const TDegerSonucu<TTeklifSayilari> kopuk = depo.TeklifSayilari({});
        // The first call after the loss reports the failure.
        QVERIFY(!kopuk);
        const TDegerSonucu<TTeklifSayilari> yeniden = depo.TeklifSayilari({});
        // The next call succeeds again on its own, and the saved quote is counted.
        QVERIFY2(yeniden, qPrintable(yeniden.mesaj()));
        QCOMPARE(yeniden->toplam, 1);
        // A connection closed on purpose stays closed.
        dm1->vt().BaglantiyiKapat();
        // After a deliberate close the depot does not reconnect by itself; the line below
        // reconnects only to leave the database usable.
        QVERIFY(!depo.TeklifSayilari({}));
        QVERIFY(dm1->vt().Baglan(vt->bilgi()));
    }

    // A copy is a new, unsaved quote that keeps the lines and totals and resets date, expiry,
    // status, number and revision data.
    void kopyala() {
        TTeklifDeposu depo;
        TTeklifBelgesi kaynak = kayitliTeklif(depo);
        // Dated last month, pending, part of a chain.
        QVERIFY(sql(
            QStringLiteral(
                "UPDATE TEKLIFLER SET TEKLIF_TARIH = ?, PK_TEKLIF_DURUMLAR = 10, REVIZE_SIRA = 2, "
                "REVIZE_ASLI = 77, KAYIT_KULLANICI = 'ayse' WHERE PK_TEKLIFLER = ?"),
            {QDate::currentDate().addMonths(-1), kaynak.teklif.anahtar()}));
        // The source is reloaded so the final comparison uses what is now stored.
        QVERIFY(depo.Yukle(kaynak.teklif.anahtar(), kaynak));
        TTeklifBelgesi k;
        QVERIFY(depo.Kopyala(kaynak.teklif.anahtar(), k));
        // The copy is given a new key at once, above the source's, and every line points to it.
        QVERIFY(k.teklif.anahtar() > kaynak.teklif.anahtar());
        QVERIFY(k.teklif.numara().isEmpty());
        QCOMPARE(k.teklif.tarih(), QDate::currentDate());
        // The copy's expiry is one day after today, unlike the 5 days of a newly prepared quote.
        QCOMPARE(k.teklif.miat(), QDate::currentDate().addDays(1));
        QCOMPARE(k.teklif.durum(), 0);
        QCOMPARE(k.teklif.tamsayi(QStringLiteral("REVIZE_ASLI")), 0);
        QCOMPARE(k.teklif.tamsayi(QStringLiteral("REVIZE_SIRA")), 0);
        // The record user is carried over from the source, as this check expects.
        QCOMPARE(k.teklif.metin(QStringLiteral("KAYIT_KULLANICI")), QStringLiteral("ayse"));
        QCOMPARE(k.teklif.genelToplam(), kaynak.teklif.genelToplam());
        QCOMPARE(k.satirlar.size(), 3);
        for (const TTeklifSatiri& s : k.satirlar) QCOMPARE(s.pkTeklifler, k.teklif.anahtar());
        // Not saved: nothing stored.
        QVERIFY(!*depo.VarMi(k.teklif.anahtar()));
        QVERIFY(depo.TeklifiKaydet(k).basarili());
        // The number is given only at save time.
        QVERIFY(!k.teklif.numara().isEmpty());
        QCOMPARE(
            tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ?"),
                    {k.teklif.anahtar()}),
            3);
        TTeklifBelgesi kaynakSonra;
        QVERIFY(depo.Yukle(kaynak.teklif.anahtar(), kaynakSonra));
        // Copying and saving the copy left the source unchanged.
        esitOlmali(kaynakSonra, kaynak);
    }

    // A revision chain: each revision replaces the previous version, numbers carry -R and the
    // sequence, and deleting the newest version removes the whole chain.
    void revizeZinciriVeSilme() {
        TTeklifDeposu depo;
        TTeklifBelgesi o = kayitliTeklif(depo);
        const int ok = o.teklif.anahtar();
        // A fixed number and status 10 are set so the revision numbers and the status change below
        // are easy to check.
        QVERIFY(
            sql(QStringLiteral(
                    "UPDATE TEKLIFLER SET TEKLIF_NU = '2011-0042', PK_TEKLIF_DURUMLAR = 10 WHERE "
                    "PK_TEKLIFLER = ?"),
                {ok}));
        // An unrelated quote with three lines must survive the chain's delete.
        const TTeklifBelgesi baska = kayitliTeklif(depo, QStringLiteral("başka"));

        // Cancelled: the source stays as it was.
        TTeklifBelgesi r1;
        QVERIFY(depo.RevizeHazirla(ok, r1));
        QCOMPARE(
            tamsayi(QStringLiteral("SELECT REVIZE FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"), {ok}),
            0);
        QCOMPARE(tamsayi(QStringLiteral(
                             "SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                         {ok}),
                 10);

        // The revision keeps the source's number plus -R1, starts at status 0, carries sequence 1
        // and names the source as its origin.
        QVERIFY(depo.RevizeHazirla(ok, r1));
        QCOMPARE(r1.teklif.numara(), QStringLiteral("2011-0042-R1"));
        QCOMPARE(r1.teklif.durum(), 0);
        QCOMPARE(r1.teklif.tamsayi(QStringLiteral("REVIZE_SIRA")), 1);
        QCOMPARE(r1.teklif.tamsayi(QStringLiteral("REVIZE_ASLI")), ok);
        QCOMPARE(r1.teklif.miat(), QDate::currentDate().addDays(1));
        // A second program revises the same quote at the same time: only one wins.
        TTeklifBelgesi r1b;
        QVERIFY(depo.RevizeHazirla(ok, r1b));
        QVERIFY(depo.TeklifiKaydet(r1).basarili());
        // Only the first save of two revisions prepared from the same source succeeds; the second
        // is a conflict and is not stored.
        QCOMPARE(depo.TeklifiKaydet(r1b).tur(), TSonuc::Cakisma);
        QVERIFY(!*depo.VarMi(r1b.teklif.anahtar()));

        TTeklifBelgesi eski;
        QVERIFY(depo.Yukle(ok, eski));
        // The replaced source is marked with REVIZE 1 and status 90, and it names itself as the
        // chain's origin at sequence 0.
        QCOMPARE(eski.teklif.tamsayi(QStringLiteral("REVIZE")), 1);
        QCOMPARE(eski.teklif.durum(), 90);
        QCOMPARE(eski.teklif.tamsayi(QStringLiteral("REVIZE_ASLI")), ok);
        QCOMPARE(eski.teklif.tamsayi(QStringLiteral("REVIZE_SIRA")), 0);
        // A replaced version cannot be revised again.
        TTeklifBelgesi yok;
        QVERIFY(!depo.RevizeHazirla(ok, yok));

        // r1 is moved to status 10 here, as the source was before its revision.
        QVERIFY(sql(
            QStringLiteral("UPDATE TEKLIFLER SET PK_TEKLIF_DURUMLAR = 10 WHERE PK_TEKLIFLER = ?"),
            {r1.teklif.anahtar()}));
        TTeklifBelgesi r2;
        QVERIFY(depo.RevizeHazirla(r1.teklif.anahtar(), r2));
        // The second revision counts from the chain's root number, giving -R2 rather than -R1-R1,
        // and it keeps the root as its origin.
        QCOMPARE(r2.teklif.numara(), QStringLiteral("2011-0042-R2"));
        QCOMPARE(r2.teklif.tamsayi(QStringLiteral("REVIZE_ASLI")), ok);
        QVERIFY(depo.TeklifiKaydet(r2).basarili());
        // The source and r1 are now both replaced versions of the same chain.
        QCOMPARE(tamsayi(QStringLiteral(
                             "SELECT COUNT(*) FROM TEKLIFLER WHERE REVIZE_ASLI = ? AND REVIZE = 1"),
                         {ok}),
                 2);
        QCOMPARE(depo.TeklifSayilari({})->toplam, 2);  // the newest version and the other quote

        // Deleting the newest version deletes the chain and all its lines.
        QVERIFY(depo.Sil(r2.teklif.anahtar()));
        // The chain's three quotes are gone, and so are their lines; the unrelated quote remains
        // with its three lines.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), 1);
        QCOMPARE(
            tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER <> ?"),
                    {baska.teklif.anahtar()}),
            0);
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")), 3);
        QVERIFY(depo.Sil(baska.teklif.anahtar()));  // never revised
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), 0);
    }

    void durumlarVeSayilar() {
        TTeklifDeposu depo;
        const QDate bugun = QDate::currentDate();
        // One hand-made quote row: status, date, expiry, record user and the REVIZE flag.
        struct T {
            int durum;
            QDate tarih, miat;
            QString kim;
            int revize;
        };
        // Seven rows: three at status 10, one each at 0, 20 and 30, and one replaced version at
        // 90.
        const QList<T> l = {{10, bugun, bugun.addDays(-1), "admin", 0},  // expired
                            {10, bugun, bugun, "admin", 0},              // valid today
                            {20, bugun, bugun, "ayse", 0},
                            {10, bugun.addYears(-1), bugun.addDays(3), "ayse", 0},
                            {0, bugun, bugun, "admin", 0},
                            {30, bugun, bugun, "admin", 0},
                            {90, bugun, bugun, "admin", 1}};
        QList<int> anahtarlar;
        // Keys start above 500 so they cannot collide with keys the depot assigns.
        int k = 500;
        for (const T& t : l) {
            QVERIFY(
                sql(QStringLiteral(
                        "INSERT INTO TEKLIFLER (PK_TEKLIFLER, PK_TEKLIF_DURUMLAR, TEKLIF_TARIH, "
                        "TEKLIF_MIAT, KAYIT_KULLANICI, REVIZE) VALUES (?, ?, ?, ?, ?, ?)"),
                    {++k, t.durum, t.tarih, t.miat, t.kim, t.revize}));
            anahtarlar << k;
        }
        TTeklifSayilari s = depo.TeklifSayilari({}).deger();
        // Six counted, since the replaced version is left out, and three of them are at status 10.
        // The expired row adds to its own figure besides its status.
        QCOMPARE(s, (TTeklifSayilari{1, 3, 1, 1, 1, 6}));
        TTeklifListeKosulu kosul;
        kosul.yil = bugun.year();
        // Limited to this year, last year's status-10 row drops out: three become two and six
        // become five.
        QCOMPARE(depo.TeklifSayilari(kosul).deger(), (TTeklifSayilari{1, 2, 1, 1, 1, 5}));
        kosul.sadeceBenim = true;
        kosul.kullanici = QStringLiteral("admin");
        // Only admin's rows count, so the status-20 row of the other user drops and the third
        // figure becomes 0.
        QCOMPARE(depo.TeklifSayilari(kosul).deger(), (TTeklifSayilari{1, 2, 0, 1, 1, 4}));
        kosul.kullanici = QStringLiteral("' OR 1=1 --");
        // A user text with quotes and comment marks matches no user, so every figure is 0.
        QCOMPARE(depo.TeklifSayilari(kosul).deger(), (TTeklifSayilari{}));

        // "Beklemede -> Red" on 10, 20, 10: the two pending ones, named in order.
        const QList<int> secim = {anahtarlar[0], anahtarlar[2], anahtarlar[3]};
        // The changing user set here is written to the changed rows.
        depo.setKullanici(QStringLiteral("mehmet"));
        // Only the two rows still at status 10 are changed, and their keys come back in the order
        // given.
        const QList<int> degisen = depo.BeklemedenRede(listede(secim)).deger();
        QCOMPARE(degisen, (QList<int>{anahtarlar[0], anahtarlar[3]}));
        QCOMPARE(BeklemedenRedeMesaji(degisen),
                 QStringLiteral("'%1, %2' numaralı teklif(ler)in durumu \"Beklemede\"den \"Red\"e "
                                "dönüştürülmüştür.")
                     .arg(anahtarlar[0])
                     .arg(anahtarlar[3]));
        QCOMPARE(tamsayi(QStringLiteral(
                             "SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                         {anahtarlar[2]}),
                 20);
        QCOMPARE(vtMetin(vt->dm(),
                         QStringLiteral(
                             "SELECT DEGISTIR_KULLANICI FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                         {anahtarlar[3]}),
                 QStringLiteral("mehmet"));
        // A selection with nothing at status 10 gives an empty list, not a failure.
        QVERIFY(depo.BeklemedenRede(listede({anahtarlar[2]})).deger().isEmpty());

        // Printing: a draft becomes pending, others stay.
        QVERIFY(*depo.YazdirildiIsaretle(anahtarlar[4]));
        // A quote past draft stays as it is and the call reports false.
        QVERIFY(!*depo.YazdirildiIsaretle(anahtarlar[2]));
        QCOMPARE(tamsayi(QStringLiteral(
                             "SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"),
                         {anahtarlar[4]}),
                 10);
    }

    // Demo data must be consistent with the formulas, repeatable for a fixed seed and day, and
    // added rather than replaced when run again.
    void demoVerisi() {
        TDemoAyarlari a;
        a.teklifSayisi = 300;
        a.tohum = 7;
        a.bugun = QDate(2026, 12, 15);
        a.partiBoyu = 64;
        TDemoSonucu s;
        QString hata;
        QVERIFY2(DemoVeriOlustur(vt->dm().vt().baglanti(), a, &s, &hata), qPrintable(hata));
        QCOMPARE(s.teklif, 300);
        // The result counts match the tables for quotes, lines and customers.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), 300);
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")), s.satir);
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM MUSTERILER")), s.musteri);
        // Every generated quote has its own number, and at least one revision chain exists.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(DISTINCT TEKLIF_NU) FROM TEKLIFLER")), 300);
        QVERIFY(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER WHERE REVIZE = 1")) > 0);
        // Stored figures are what the formulas give.
        TTeklifDeposu depo;
        const QStringList keys =
            vtListe(vt->dm(), QStringLiteral("SELECT PK_TEKLIFLER FROM TEKLIFLER"));
        // Each demo quote is read back and recomputed; totals and discount must match the stored
        // figures exactly.
        for (const QString& key : keys) {
            TTeklifBelgesi b;
            QVERIFY(depo.Yukle(key.toInt(), b));
            TTeklifBelgesi h = b;
            h.TumunuHesapla();
            QVERIFY(h.teklif.genelToplam() == b.teklif.genelToplam());
            QVERIFY(h.teklif.indirimTutari() == b.teklif.indirimTutari());
        }
        // The same seed and day give the same data.
        const QString ozet =
            vtMetin(vt->dm(), QStringLiteral("SELECT LIST(TEKLIF_NU || ':' || MUSTERI_AD || ':' || "
                                             "CAST(TEKLIF_GENEL_TOPLAM AS VARCHAR(40)), '|') FROM "
                                             "(SELECT * FROM TEKLIFLER ORDER BY PK_TEKLIFLER)"));
        // A second, separate database fed the same settings must give the same fingerprint.
        TTestVeritabani ikinci;
        QVERIFY(ikinci.hazir());
        QVERIFY(DemoVeriOlustur(ikinci.dm().vt().baglanti(), a, nullptr, &hata));
        QCOMPARE(
            vtMetin(ikinci.dm(),
                    QStringLiteral("SELECT LIST(TEKLIF_NU || ':' || MUSTERI_AD || ':' || "
                                   "CAST(TEKLIF_GENEL_TOPLAM AS VARCHAR(40)), "
                                   "'|') FROM (SELECT * FROM TEKLIFLER ORDER BY PK_TEKLIFLER)")),
            ozet);
        // Running it again adds to the data.
        QVERIFY(DemoVeriOlustur(vt->dm().vt().baglanti(), a, nullptr, &hata));
        // A second run on the first database doubles the quotes from 300 to 600.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), 600);
    }
};

// Qt's test main builds the application and runs each private slot in order, with init before and
// cleanup after each one.
QTEST_MAIN(TstTeklifDeposu)
#include "tst_teklifdeposu.moc"
