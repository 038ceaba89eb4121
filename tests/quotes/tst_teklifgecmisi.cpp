// Each quote's history: the rows that saving, copying, revising, printing,
// status changes and deleting write in their own transactions, their order, and
// a table that refuses to be changed (embedded engine).
#include <QSqlError>
#include <QtTest>

#include "quotes/teklifdeposu.h"
#include "quotes/teklifgecmisi.h"
#include "quotes/teklifsutunlari.h"
#include "testvt.h"
#include "vtsorgu.h"

namespace {
// Builds a line with only a name, a quantity and a price, plus the fixed unit "Ad." and a VAT rate
// of 20, so every line made here carries the same unit and rate.
TTeklifSatiri satir(const QString& ad, double miktar, double fiyat) {
    TTeklifSatiri s;
    s.urunAd = ad;
    s.urunSatisBirim = QStringLiteral("Ad.");
    s.teklifMiktar = miktar;
    s.teklifFiyat = fiyat;
    s.urunSatisKdvOran = 20;
    return s;
}

// "OLAY|AYRINTI|ILGILI" of each row, oldest first.
QStringList ozet(const QList<TGecmisKaydi>& l) {
    QStringList r;
    for (const TGecmisKaydi& k : l)
        r << Gecmis::OlayKodu(k.olay) + QLatin1Char('|') + k.ayrinti + QLatin1Char('|') +
                 QString::number(k.ilgiliAnahtar);
    return r;
}
}  // namespace

// Drives TTeklifDeposu against a fresh test database per test function and reads the history back
// as "OLAY|AYRINTI|ILGILI" strings, so most checks compare whole rows in order.
class TstTeklifGecmisi : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;

    // Prepares a new quote and gives it a subject, a hand-set number "T-n" and satirSayisi lines
    // of 2 × 10. A failed preparation is only warned about, so the test goes on and fails later on
    // its own checks. TumunuHesapla runs last so the totals match the lines before the first save.
    TTeklifBelgesi yeniTeklif(TTeklifDeposu& depo, int satirSayisi = 1) {
        TTeklifBelgesi b;
        if (const TSonuc h = depo.YeniTeklifHazirla(b); !h) qWarning() << h.mesaj();
        b.teklif.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("Kompresör"));
        b.setNumaraElle(QStringLiteral("T-%1").arg(++m_sira));
        for (int i = 0; i < satirSayisi; ++i) b.SatirEkle(satir(QStringLiteral("Vida"), 2, 10));
        b.TumunuHesapla();
        return b;
    }
    // Reads through a depot of its own rather than the one under test. On error it returns the
    // single entry "hata", so a QCOMPARE fails with readable text instead of dereferencing an
    // empty result.
    QStringList gecmis(int anahtar) {
        const auto g = TTeklifDeposu().Gecmis(anahtar);
        if (!g) qWarning() << g.mesaj();
        return g ? ozet(*g) : QStringList{QStringLiteral("hata")};
    }
    // Not reset in init, so quote numbers keep rising over the whole run and no two quotes in one
    // database share a number.
    int m_sira = 0;

  private slots:
    void init() {
        // Runs before each test function, so every test starts with empty tables and its own keys;
        // cleanup drops the database afterwards.
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }
    void cleanup() { vt.reset(); }

    // Created, then saved with what changed, then a status change of its own.
    void kayitOlaylari() {
        TTeklifDeposu depo;
        depo.setKullanici(QStringLiteral("ayse"));
        TTeklifBelgesi b = yeniTeklif(depo, 1);
        // The first save writes a single creation row whose detail is the line count and whose
        // related key is 0.
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        const int k = b.teklif.anahtar();
        QCOMPARE(gecmis(k), (QStringList{"OLUSTURULDU|1 satır|0"}));

        // Subject, two more lines and the status change all go into one save, which is checked
        // below to split into a save row and a separate status row.
        b.teklif.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("Kompresör teklifi"));
        b.SatirEkle(satir(QStringLiteral("Somun"), 1, 5));
        b.SatirEkle(satir(QStringLiteral("Pul"), 1, 1));
        b.TumunuHesapla();
        b.teklif.setDeger(Teklifler::PK_TEKLIF_DURUMLAR, TeklifDurumu::Kabul);
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        const QStringList l = gecmis(k);
        // Creation, save and status rows: the one save at 76 wrote two rows.
        QCOMPARE(l.size(), 3);
        QVERIFY2(l[1].startsWith(QLatin1String("KAYDEDILDI|")), qPrintable(l[1]));
        QVERIFY2(l[1].contains(QStringLiteral("TEKLIF_KONU: Kompresör → Kompresör teklifi")),
                 qPrintable(l[1]));
        QVERIFY2(l[1].contains(QStringLiteral("Satır sayısı: 1 → 3 (+2)")), qPrintable(l[1]));
        // Stamps are not changes of the user; totals followed the lines.
        QVERIFY(!l[1].contains(QLatin1String("DEGISTIR_TARIH")));
        // The status is left out of the save's field list because the DURUM row checked at 87
        // records it on its own.
        QVERIFY(!l[1].contains(QLatin1String("PK_TEKLIF_DURUMLAR")));
        QVERIFY(l[1].contains(QLatin1String("TEKLIF_GENEL_TOPLAM")));
        // "Taslak" is the status the quote got from YeniTeklifHazirla, since the test never set
        // one before.
        QCOMPARE(l[2], QStringLiteral("DURUM|Taslak → Kabul|0"));

        // A save without a change says so by an empty detail, and nothing else.
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        QCOMPARE(gecmis(k).size(), 4);
        QCOMPARE(gecmis(k).last(), QStringLiteral("KAYDEDILDI||0"));

        // Read through the depot under test; each row must carry the user set on that depot, the
        // quote's number and a valid time.
        const auto g = depo.Gecmis(k);
        QVERIFY(g);
        for (const TGecmisKaydi& r : *g) {
            QCOMPARE(r.kullanici, QStringLiteral("ayse"));
            QCOMPARE(r.numara, b.teklif.numara());
            QVERIFY(r.tarih.isValid());
        }
        // Rows come back in strictly rising sira order, which is what "oldest first" rests on.
        for (int i = 1; i < g->size(); ++i) QVERIFY(g->at(i).sira > g->at(i - 1).sira);
    }

    // A save that fails writes no row: another user changed the quote meanwhile.
    void basarisizKayitSatirYazmaz() {
        TTeklifDeposu depo;
        TTeklifBelgesi b = yeniTeklif(depo);
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        const int k = b.teklif.anahtar();
        // Changing the row directly makes the stored quote differ from what b was loaded with, so
        // the next save must report a conflict instead of overwriting.
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_NOT = 'x' WHERE PK_TEKLIFLER = ?"), {k}));
        b.teklif.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("başka"));
        QCOMPARE(depo.TeklifiKaydet(b).tur(), TSonuc::Cakisma);
        // Only the creation row: the refused save left nothing in the history.
        QCOMPARE(gecmis(k).size(), 1);

        // A save cut half-way (the lines fail) rolls its history row back as well.
        TTeklifBelgesi c = yeniTeklif(depo);
        c.satirlar[0].urunSatisBirim = QString(500, QLatin1Char('x'));  // wider than the column
        // The quote row may be written before the lines fail; the check below shows that the
        // history row goes away with the rest of the transaction.
        QVERIFY(!depo.TeklifiKaydet(c).basarili());
        QCOMPARE(vtTamsayi(vt->dm(),
                           QStringLiteral("SELECT COUNT(*) FROM TEKLIF_GECMISI WHERE "
                                          "PK_TEKLIFLER = ?"),
                           {c.teklif.anahtar()}),
                 0);
    }

    // A copy's first save writes its creation row and a KOPYA row that names the source key both
    // in the text and in the related-key column; a revision writes its row into the source's
    // history.
    void kopyaVeRevize() {
        TTeklifDeposu depo;
        TTeklifBelgesi b = yeniTeklif(depo);
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        const int kaynak = b.teklif.anahtar();

        TTeklifBelgesi kopya;
        QVERIFY(depo.Kopyala(kaynak, kopya));
        QVERIFY(depo.TeklifiKaydet(kopya).basarili());
        QCOMPARE(gecmis(kopya.teklif.anahtar()),
                 (QStringList{"OLUSTURULDU|1 satır|0",
                              QStringLiteral("KOPYA|Kaynak kayıt: %1|%1").arg(kaynak)}));
        // Only the first save of a copy is its copying.
        QVERIFY(depo.TeklifiKaydet(kopya).basarili());
        QCOMPARE(gecmis(kopya.teklif.anahtar()).size(), 3);

        TTeklifBelgesi yeni;
        // The REVIZE row goes to the source quote (kaynak), naming the new number and key; the new
        // quote itself starts with only its creation row.
        QVERIFY(depo.RevizeHazirla(kaynak, yeni));
        QVERIFY(depo.TeklifiKaydet(yeni).basarili());
        const int y = yeni.teklif.anahtar();
        const QStringList l = gecmis(kaynak);
        QCOMPARE(l.size(), 2);
        QCOMPARE(
            l[1],
            QStringLiteral("REVIZE|Yeni sürüm: %1 (kayıt %2)|%2").arg(yeni.teklif.numara()).arg(y));
        QCOMPARE(gecmis(y), (QStringList{"OLUSTURULDU|1 satır|0"}));
    }

    // Status changes outside the editor: a print of a draft, "Beklemede -> Red".
    void durumDegisiklikleri() {
        TTeklifDeposu depo;
        TTeklifBelgesi b = yeniTeklif(depo);
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        const int k = b.teklif.anahtar();
        // Writes a YAZDIRILDI row with the given detail; it adds no status row by itself.
        QVERIFY(depo.CiktiKaydet(k, TGecmisOlayi::Yazdirildi, QStringLiteral("Yazıcı: PDF")));
        // Returns true when it moved the draft to Beklemede and wrote a DURUM row; the second call
        // finds Beklemede already and returns false.
        QVERIFY(*depo.YazdirildiIsaretle(k));
        QVERIFY(!*depo.YazdirildiIsaretle(k));  // pending already: no second row
        // The record version read here is handed to BeklemedenRede together with the expected
        // status, so it can refuse a quote that changed after the list was shown.
        const qint64 surum = vtTamsayi64(
            vt->dm(),
            QStringLiteral("SELECT RDB$RECORD_VERSION FROM TEKLIFLER WHERE PK_TEKLIFLER = ?"), {k});
        const auto r = depo.BeklemedenRede({{k, TeklifDurumu::Beklemede, surum}});
        QVERIFY2(r, qPrintable(r.mesaj()));
        QCOMPARE(gecmis(k), (QStringList{"OLUSTURULDU|1 satır|0", "YAZDIRILDI|Yazıcı: PDF|0",
                                         "DURUM|Taslak → Beklemede|0", "DURUM|Beklemede → Red|0"}));
    }

    void epostaGonderildi() {
        TTeklifDeposu depo;
        TTeklifBelgesi b = yeniTeklif(depo);
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        const int k = b.teklif.anahtar();
        // Recipients are joined by ", " and the message id goes on a second line; the first mail
        // of a draft also moves it to Beklemede.
        QVERIFY(depo.EpostaGonderildi(k, {"a@x.com", "b@y.com"}, QStringLiteral("<1@x.com>")));
        QCOMPARE(vtTamsayi(vt->dm(),
                           QStringLiteral("SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE "
                                          "PK_TEKLIFLER = ?"),
                           {k}),
                 TeklifDurumu::Beklemede);
        // Sent again: pending stays pending, one more mail row.
        QVERIFY(depo.EpostaGonderildi(k, {"a@x.com"}, QStringLiteral("<2@x.com>")));
        QCOMPARE(gecmis(k),
                 (QStringList{"OLUSTURULDU|1 satır|0",
                              "EPOSTA|Alıcılar: a@x.com, b@y.com\nİleti kimliği: <1@x.com>|0",
                              "DURUM|Taslak → Beklemede|0",
                              "EPOSTA|Alıcılar: a@x.com\nİleti kimliği: <2@x.com>|0"}));
        // A key with no quote makes the call fail instead of writing a row.
        QVERIFY(!depo.EpostaGonderildi(k + 1000, {"a@x.com"}, QStringLiteral("<3@x.com>")));
    }

    // A deleted quote keeps its rows with its number; nobody changes them.
    void silinenKalirDegismez() {
        TTeklifDeposu depo;
        TTeklifBelgesi b = yeniTeklif(depo);
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        const int k = b.teklif.anahtar();
        // Deleting the quote adds a SILINDI row with an empty detail, and the earlier rows stay
        // with it.
        QVERIFY(depo.Sil(k));
        const auto g = depo.Gecmis(k);
        QVERIFY(g);
        QCOMPARE(ozet(*g), (QStringList{"OLUSTURULDU|1 satır|0", "SILINDI||0"}));
        QCOMPARE(g->last().numara, b.teklif.numara());

        // Both a change and a removal of history rows must be refused by the database itself, with
        // the message checked below.
        for (const QString& s : {QStringLiteral("UPDATE TEKLIF_GECMISI SET AYRINTI = 'x'"),
                                 QStringLiteral("DELETE FROM TEKLIF_GECMISI")}) {
            QString hata;
            QVERIFY2(!vt->dm().vt().Calistir(s, {}, &hata), qPrintable(s));
            QVERIFY2(hata.contains(QStringLiteral("Teklif geçmişi değiştirilemez")),
                     qPrintable(hata));
        }
        // Both rows are still there after the refused statements.
        QCOMPARE(gecmis(k).size(), 2);
    }
};

// Runs the test object under an application object without a GUI.
QTEST_GUILESS_MAIN(TstTeklifGecmisi)
#include "tst_teklifgecmisi.moc"
