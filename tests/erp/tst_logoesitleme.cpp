/*
 * Tests TLogoEsitleme, which copies Logo customer and product cards into the local MUSTERILER and
 * URUNLER tables. It also tests TLogoEsitlemeIsi, the runner that drives it on its own thread, and
 * the query texts of LogoSorgulari. Each case gets a fresh temporary folder and a TLogoOrnek file
 * with code 010, while one TTestVeritabani is shared and its two tables are emptied in init.
 * calistir opens the file as connection "kaynak", runs one synchronisation with a chosen batch
 * size, and collects its result, counters and log lines. Cases cover field mapping, deletion,
 * second-run updates, prices, table codes, truncation, partial runs, cancellation, permission and
 * one run at a time.
 */
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "core/dm1.h"
#include "erp/logoesitleme.h"
#include "erp/logosorgulari.h"
#include "logoornek.h"
#include "testvt.h"

namespace {
// Expected messages: empty code, no such table, nothing to take, and cancelled.
const QString kKodBos = QStringLiteral("Tablo Yıl Kodu alanını doldurunuz!");
const QString kTabloYok = QStringLiteral("İlgili tablo bulunamadı!");
const QString kKayitYok = QStringLiteral("Alınacak kayıt bulunamadı!");
const QString kIptal =
    QStringLiteral("Eşitleme iptal edildi; iptalden önce saklanan kayıtlar duruyor.");

// What one calistir call leaves behind: the result, the counters and every log line in order.
struct TCalisma {
    TSonuc sonuc;
    TEsitlemeSayaclari sayac;
    QStringList gunluk;
};
}  // namespace

class TstLogoEsitleme : public QObject {
    Q_OBJECT
  private:
    std::unique_ptr<TTestVeritabani> m_vt;
    std::unique_ptr<QTemporaryDir> m_klasor;
    std::unique_ptr<TLogoOrnek> m_logo;

    // ayarla: called with the synchronisation before it runs (to connect to it).
    TCalisma calistir(TEsitlemeTuru tur, const QString& kod = QStringLiteral("010"),
                      int toplama = 500, const QString& dosya = {},
                      const std::function<void(TLogoEsitleme&)>& ayarla = {}) {
        // When the connection fails, c holds only the result, with no log lines and zero counters.
        TCalisma c;
        {
            // The inner block destroys e and the QSqlDatabase copy before removeDatabase, so Qt
            // does not remove a connection that is still in use.
            TLogoKaynagi k;
            // An empty `dosya` means the case's own logo.db.
            k.sqliteDosyasi = dosya.isEmpty() ? m_logo->dosya() : dosya;
            const TDegerSonucu<QSqlDatabase> db = LogoBaglantisiAc(k, QStringLiteral("kaynak"));
            if (!db) {
                c.sonuc = db.sonuc();
                return c;
            }
            TLogoEsitleme e(db.deger(), m_vt->dm().vt().baglanti());
            e.setToplamaBoyu(toplama);
            // The lambda captures c by reference. That is sound because e dies at the end of this
            // block, so no log line can arrive later.
            connect(&e, &TLogoEsitleme::gunluk, this, [&c](const QString& s) { c.gunluk << s; });
            // ayarla runs before Esitle, so it can cancel at once or connect to the engine's
            // signals.
            if (ayarla) ayarla(e);
            c.sonuc = e.Esitle(tur, kod);
            c.sayac = e.sayaclar();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kaynak"));
        return c;
    }

    // Reads every row of a local table, in `anahtar` order, into maps keyed by column name. If the
    // query fails, the list is empty.
    QList<QVariantMap> satirlar(const QString& tablo, const QString& anahtar) {
        QList<QVariantMap> l;
        QSqlQuery q(m_vt->dm().vt().baglanti());
        if (!SorguCalistir(
                q,
                QStringLiteral("SELECT * FROM ") + tablo + QStringLiteral(" ORDER BY ") + anahtar,
                {}))
            return l;
        while (q.next()) {
            QVariantMap m;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), q.value(i));
            l << m;
        }
        return l;
    }
    QList<QVariantMap> musteriler() {
        return satirlar(QStringLiteral("MUSTERILER"), QStringLiteral("PK_MUSTERILER"));
    }
    QList<QVariantMap> urunler() {
        return satirlar(QStringLiteral("URUNLER"), QStringLiteral("PK_URUNLER"));
    }
    // Inserts a local customer with no Logo source, named "Yerel " plus its code, for rows a run
    // should keep or delete. Returns whether the insert worked.
    bool yerelMusteri(int ref, const QString& kod) {
        return m_vt->dm()
            .vt()
            .Calistir(
                QStringLiteral("INSERT INTO MUSTERILER (PK_REFERANS, MUSTERI_KOD, MUSTERI_AD) "
                               "VALUES (?, ?, ?)"),
                {ref, kod, QString(QStringLiteral("Yerel ") + kod)})
            .basarili();
    }

  private slots:
    // One database for the class; each case starts with empty customer and product tables.
    void initTestCase() {
        m_vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(m_vt->hazir(), qPrintable(m_vt->hata()));
    }
    void cleanupTestCase() { m_vt.reset(); }
    void init() {
        // Both tables are emptied, and an admin session with level 1 is opened so runs are
        // allowed; yetki changes the session, and the next init restores it.
        QVERIFY(m_vt->dm().vt().Calistir(QStringLiteral("DELETE FROM MUSTERILER")));
        QVERIFY(m_vt->dm().vt().Calistir(QStringLiteral("DELETE FROM URUNLER")));
        m_vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        // A new folder and Logo file are made per case, so cards from one case never reach
        // another.
        m_klasor = std::make_unique<QTemporaryDir>();
        m_logo = std::make_unique<TLogoOrnek>(m_klasor->filePath(QStringLiteral("logo.db")));
        QVERIFY2(m_logo->hazir(), qPrintable(m_logo->hata()));
    }
    // The Logo object is reset before its folder, so the file is closed before the folder is
    // deleted.
    void cleanup() {
        m_logo.reset();
        m_klasor.reset();
    }

    // --- synchronising ---------------------------------------------------------------

    void musteriAlanlari() {
        // One card with most columns set shows how they map, for example TELNRS1 to
        // MUSTERI_TELEFON1 and SPECODE5 to OZEL_KOD2.
        QVERIFY(m_logo->musteri(7, QStringLiteral("120.01"), QStringLiteral("Örnek Ltd. Şti."), 0,
                                {{"ADDR1", "Atatürk Cad. 5"},
                                 {"ADDR2", ""},
                                 {"POSTCODE", "06100"},
                                 {"TOWN", "Çankaya"},
                                 {"CITY", "ANKARA"},
                                 {"COUNTRY", "TÜRKİYE"},
                                 {"TELNRS1", "0312 111"},
                                 {"TELNRS2", "0312 222"},
                                 {"FAXNR", "0312 333"},
                                 {"TAXNR", "1234567890"},
                                 {"TAXOFFICE", "Kavaklıdere"},
                                 {"INCHARGE", "Satış/Muhasebe"},
                                 {"EMAILADDR", "bilgi@ornek.com.tr"},
                                 {"WEBADDR", "www.ornek.com.tr"},
                                 {"SPECODE", "OZ1"},
                                 {"SPECODE5", "OZ5"}}));
        // The firm document as Logo writes it: Turkish code page bytes, a control character.
        QVERIFY(m_logo->belge(7, QByteArray("Vade 30 g\xfcn\x01\xf6"
                                            "deme")));
        // Runs with code 010 and batch size 500.
        const TCalisma c = calistir(TEsitlemeTuru::Musteriler);
        QVERIFY2(c.sonuc, qPrintable(c.sonuc.mesaj()));
        const QList<QVariantMap> m = musteriler();
        QCOMPARE(m.size(), 1);
        const QVariantMap& r = m[0];
        QCOMPARE(r["PK_REFERANS"].toInt(), 7);
        QCOMPARE(r["MUSTERI_KOD"].toString(), QStringLiteral("120.01"));
        QCOMPARE(r["MUSTERI_AD"].toString(), QStringLiteral("Örnek Ltd. Şti."));
        QCOMPARE(r["MUSTERI_TELEFON1"].toString(), QStringLiteral("0312 111"));
        QCOMPARE(r["MUSTERI_FAKS"].toString(), QStringLiteral("0312 333"));
        QCOMPARE(r["MUSTERI_EPOSTA"].toString(), QStringLiteral("bilgi@ornek.com.tr"));
        QCOMPARE(r["MUSTERI_WEB"].toString(), QStringLiteral("www.ornek.com.tr"));
        // The address is ADDR1, then CRLF, then "postcode town / city"; the empty ADDR2 adds no
        // line.
        QCOMPARE(r["MUSTERI_ADRES"].toString(),
                 QStringLiteral("Atatürk Cad. 5\r\n06100 Çankaya / ANKARA"));
        QCOMPARE(r["ADRES_IL"].toString(), QStringLiteral("ANKARA"));
        QCOMPARE(r["ADRES_ILCE"].toString(), QStringLiteral("Çankaya"));
        QCOMPARE(r["ADRES_ULKE"].toString(), QStringLiteral("TÜRKİYE"));
        QCOMPARE(r["MUSTERI_VERGI_DAIRE"].toString(), QStringLiteral("Kavaklıdere"));
        QCOMPARE(r["MUSTERI_VERGI_NO"].toString(), QStringLiteral("1234567890"));
        // The firm document comes back as readable text, with a CRLF where the control character
        // was.
        QCOMPARE(r["MUSTERI_ACIKLAMA"].toString(), QStringLiteral("Vade 30 gün\r\nödeme"));
        // INCHARGE is split on '/', and the parts are quoted and joined with commas.
        QCOMPARE(r["MUSTERI_KISILER"].toString(), QStringLiteral("\"Satış\",\"Muhasebe\""));
        QCOMPARE(r["OZEL_KOD1"].toString(), QStringLiteral("OZ1"));
        QCOMPARE(r["OZEL_KOD2"].toString(), QStringLiteral("OZ5"));
        // The full log of a successful run: the title, a 28-dash rule, the deletion pass with its
        // count, then the sync pass with the record count, the counters and "Bitti.".
        QCOMPARE(c.gunluk, (QStringList{"Müşteri Verileri", QString(28, QLatin1Char('-')),
                                        "Eşleşmeyen kayıtları silme işlemi...", "Silinen: 0",
                                        "Eşitleme işlemi...", "Eşitlenecek Kayıt Miktarı: 1",
                                        "Eklenen: 1  Güncellenen: 0", "Bitti."}));
    }

    // Card 1 is set inactive (ACTIVE = 1) between runs, so the second run deletes it locally. Card
    // 2 is unchanged, yet it is counted as updated.
    void pasifKartSilinir() {
        QVERIFY(m_logo->musteri(1, QStringLiteral("A"), QStringLiteral("Bir")));
        QVERIFY(m_logo->musteri(2, QStringLiteral("B"), QStringLiteral("İki")));
        QVERIFY(calistir(TEsitlemeTuru::Musteriler).sonuc);
        QCOMPARE(musteriler().size(), 2);
        QVERIFY(
            m_logo->calistir(QStringLiteral("UPDATE LG_010_CLCARD SET ACTIVE = 1 WHERE "
                                            "LOGICALREF = 1")));
        const TCalisma c = calistir(TEsitlemeTuru::Musteriler);
        QVERIFY(c.sonuc);
        QCOMPARE(c.sayac.silinen, 1);
        QCOMPARE(c.sayac.guncellenen, 1);
        const QList<QVariantMap> m = musteriler();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0]["PK_REFERANS"].toInt(), 2);
        QVERIFY(c.gunluk.contains(QStringLiteral("Silinen: 1")));
    }

    // Local row 0 shares the code "A" with card 1 and keeps its local name, while card 1 is added
    // as a row of its own, so rows are not matched by code. Row 99, which Logo lacks, is the
    // single deletion.
    void yerelAyniKodKalir() {
        QVERIFY(yerelMusteri(0, QStringLiteral("A")));
        QVERIFY(yerelMusteri(99, QStringLiteral("ESKI")));  // came from Logo, gone there
        QVERIFY(m_logo->musteri(1, QStringLiteral("A"), QStringLiteral("Logo A")));
        const TCalisma c = calistir(TEsitlemeTuru::Musteriler);
        QVERIFY(c.sonuc);
        QCOMPARE(c.sayac.silinen, 1);
        QCOMPARE(c.sayac.eklenen, 1);
        const QList<QVariantMap> m = musteriler();
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0]["PK_REFERANS"].toInt(), 0);
        QCOMPARE(m[0]["MUSTERI_AD"].toString(), QStringLiteral("Yerel A"));
        QCOMPARE(m[1]["PK_REFERANS"].toInt(), 1);
        QCOMPARE(m[1]["MUSTERI_AD"].toString(), QStringLiteral("Logo A"));
    }

    void ikinciCalismaGunceller_data() {
        QTest::addColumn<bool>("musteri");
        QTest::newRow("müşteriler") << true;
        QTest::newRow("ürünler") << false;
    }
    // Both kinds of card are written, but only the chosen kind is run. After card 2 is renamed,
    // the second run deletes and adds nothing and counts all three as updated.
    void ikinciCalismaGunceller() {
        QFETCH(bool, musteri);
        const TEsitlemeTuru tur = musteri ? TEsitlemeTuru::Musteriler : TEsitlemeTuru::Urunler;
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(m_logo->musteri(i, QStringLiteral("M%1").arg(i), QStringLiteral("Müşteri")));
            QVERIFY(m_logo->urun(i, QStringLiteral("U%1").arg(i), QStringLiteral("Ürün")));
        }
        const TCalisma ilk = calistir(tur);
        QVERIFY(ilk.sonuc);
        QCOMPARE(ilk.sayac.eklenen, 3);
        QVERIFY(m_logo->calistir(
            musteri ? QStringLiteral("UPDATE LG_010_CLCARD SET "
                                     "DEFINITION_ = 'Yeni ad' WHERE LOGICALREF = 2")
                    : QStringLiteral("UPDATE LG_010_ITEMS SET NAME = 'Yeni "
                                     "ad' WHERE LOGICALREF = 2")));
        const TCalisma c = calistir(tur);
        QVERIFY(c.sonuc);
        QCOMPARE(c.sayac.silinen, 0);
        QCOMPARE(c.sayac.eklenen, 0);
        QCOMPARE(c.sayac.guncellenen, 3);
        const QList<QVariantMap> l = musteri ? musteriler() : urunler();
        QCOMPARE(l.size(), 3);
        // Index 1 is the second row in local key order, which holds card 2's new name.
        QCOMPARE(l[1][musteri ? "MUSTERI_AD" : "URUN_AD"].toString(), QStringLiteral("Yeni ad"));
        QVERIFY(c.gunluk.contains(QStringLiteral("Eklenen: 0  Güncellenen: 3")));
    }

    // The item's price rows (price and currency reference) and what the product gets.
    // The card's reference (1) is also the reference of USD, so that a currency looked
    // up by the card instead of by the price row gives USD for every case but the USD one.
    void urunFiyatlari_data() {
        QTest::addColumn<QList<double>>("fiyatlar");
        QTest::addColumn<QList<int>>("dovizler");
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<QString>("birim");
        QTest::addColumn<int>("eklenen");
        QTest::addColumn<int>("guncellenen");
        // With no price row, the price is 0 and the currency is TL.
        QTest::newRow("fiyatsız: 0 ve TL")
            << QList<double>{} << QList<int>{} << 0.0 << "TL" << 1 << 0;
        QTest::newRow("bir fiyat, USD")
            << QList<double>{12.5} << QList<int>{1} << 12.5 << "USD" << 1 << 0;
        QTest::newRow("bir fiyat, EUR")
            << QList<double>{14.75} << QList<int>{20} << 14.75 << "EUR" << 1 << 0;
        // Currency reference 99 is not among the doviz rows written below, so TL is used.
        QTest::newRow("listede olmayan döviz: TL")
            << QList<double>{9.5} << QList<int>{99} << 9.5 << "TL" << 1 << 0;
        // The stand-in delivers the two rows in the order written; the last one stays.
        QTest::newRow("iki fiyat: sonuncusu, bir kez eklenir bir kez güncellenir")
            << QList<double>{12.5, 14.75} << QList<int>{1, 20} << 14.75 << "EUR" << 1 << 1;
    }
    void urunFiyatlari() {
        QFETCH(QList<double>, fiyatlar);
        QFETCH(QList<int>, dovizler);
        QFETCH(double, fiyat);
        QFETCH(QString, birim);
        QFETCH(int, eklenen);
        QFETCH(int, guncellenen);
        // Unit 5 gives the sales unit name, and currency references 1 and 20 are USD and EUR.
        QVERIFY(m_logo->birim(5, QStringLiteral("Adet")));
        QVERIFY(m_logo->doviz(1, QStringLiteral("USD")));
        QVERIFY(m_logo->doviz(20, QStringLiteral("EUR")));
        // Only card 1 is taken, since card 2 has no name and card 3 is inactive. Card 1's SELLVAT
        // of 20 becomes the VAT rate.
        QVERIFY(m_logo->urun(1, QStringLiteral("U1"), QStringLiteral("Vida"), 0, 5, 20.0));
        QVERIFY(m_logo->urun(2, QStringLiteral("U2"), QString(), 0, 5));  // no name: not taken
        QVERIFY(m_logo->urun(3, QStringLiteral("U3"), QStringLiteral("Pasif"), 1, 5));
        // Every price row belongs to card 1.
        for (int i = 0; i < fiyatlar.size(); ++i)
            QVERIFY(m_logo->fiyat(1, fiyatlar[i], dovizler[i]));
        const TCalisma c = calistir(TEsitlemeTuru::Urunler);
        QVERIFY2(c.sonuc, qPrintable(c.sonuc.mesaj()));
        QCOMPARE(c.sayac.eklenen, eklenen);
        QCOMPARE(c.sayac.guncellenen, guncellenen);
        const QList<QVariantMap> u = urunler();
        QCOMPARE(u.size(), 1);
        QCOMPARE(u[0]["PK_REFERANS"].toInt(), 1);
        QCOMPARE(u[0]["URUN_KOD"].toString(), QStringLiteral("U1"));
        QCOMPARE(u[0]["URUN_AD"].toString(), QStringLiteral("Vida"));
        QCOMPARE(u[0]["URUN_SATIS_BIRIM"].toString(), QStringLiteral("Adet"));
        QCOMPARE(u[0]["URUN_SATIS_FIYAT"].toDouble(), fiyat);
        QCOMPARE(u[0]["URUN_SATIS_FIYAT_BIRIM"].toString(), birim);
        QCOMPARE(u[0]["URUN_SATIS_KDV_ORAN"].toDouble(), 20.0);
        QCOMPARE(c.gunluk.first(), QStringLiteral("Ürün Verileri"));
    }

    void tabloKodu011() {
        // This file holds only tables of code 011; the run with 011 stores the card and its
        // document.
        TLogoOrnek logo011(m_klasor->filePath(QStringLiteral("logo011.db")), QStringLiteral("011"));
        QVERIFY2(logo011.hazir(), qPrintable(logo011.hata()));
        QVERIFY(logo011.musteri(4, QStringLiteral("K"), QStringLiteral("On bir")));
        QVERIFY(logo011.belge(4, QByteArray("belge 011")));
        TCalisma c =
            calistir(TEsitlemeTuru::Musteriler, QStringLiteral("011"), 500, logo011.dosya());
        QVERIFY2(c.sonuc, qPrintable(c.sonuc.mesaj()));
        QList<QVariantMap> m = musteriler();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0]["MUSTERI_ACIKLAMA"].toString(), QStringLiteral("belge 011"));
        // The same file has no tables of the code 010.
        c = calistir(TEsitlemeTuru::Musteriler, QStringLiteral("010"), 500, logo011.dosya());
        QVERIFY(!c.sonuc);
        QCOMPARE(c.gunluk, QStringList{kTabloYok});
        QCOMPARE(musteriler().size(), 1);
    }

    void reddedilenKod_data() {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("mesaj");
        // Only the empty code has its own message. A quote, an inner or trailing space, or
        // appended query text all get the no-table answer, like the unknown code 099.
        QTest::newRow("boş") << "" << kKodBos;
        QTest::newRow("tırnak") << "01'0" << kTabloYok;
        QTest::newRow("boşluk") << "0 10" << kTabloYok;
        QTest::newRow("sonda boşluk") << "010 " << kTabloYok;
        QTest::newRow("yorum") << "010_CLCARD C --" << kTabloYok;
        QTest::newRow("yok") << "099" << kTabloYok;
    }
    // Every refused code leaves local row 50, which Logo lacks, in place: nothing is deleted
    // before the code is accepted, and the log holds only the message.
    void reddedilenKod() {
        QFETCH(QString, kod);
        QFETCH(QString, mesaj);
        QVERIFY(m_logo->musteri(1, QStringLiteral("A"), QStringLiteral("Bir")));
        QVERIFY(yerelMusteri(50, QStringLiteral("ESKI")));
        const TCalisma c = calistir(TEsitlemeTuru::Musteriler, kod);
        QVERIFY(!c.sonuc);
        QCOMPARE(c.sonuc.mesaj(), mesaj);
        QCOMPARE(c.gunluk, QStringList{mesaj});
        const QList<QVariantMap> m = musteriler();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0]["PK_REFERANS"].toInt(), 50);
    }

    // Logo holds only an inactive card, so nothing is taken. The run still succeeds, ends its log
    // with kKayitYok and deletes nothing, so local row 50 stays.
    void kayitYokSilmez() {
        QVERIFY(m_logo->musteri(1, QStringLiteral("A"), QStringLiteral("Pasif"), 1));
        QVERIFY(yerelMusteri(50, QStringLiteral("ESKI")));
        const TCalisma c = calistir(TEsitlemeTuru::Musteriler);
        QVERIFY(c.sonuc);
        QCOMPARE(c.gunluk.last(), kKayitYok);
        QCOMPARE(c.sayac.silinen, 0);
        QCOMPARE(musteriler().size(), 1);
    }

    // A row the database refuses (a character that the Turkish code page of the
    // columns cannot hold) ends the run there; the rows before it stay, whatever the
    // batch, and a second run after the card is mended completes the job.
    void yarimKalan_data() {
        // Batch sizes of one row, three rows, and one batch for the whole run.
        QTest::addColumn<int>("toplama");
        QTest::newRow("satır satır") << 1;
        QTest::newRow("üçerli") << 3;
        QTest::newRow("tek parça") << 500;
    }
    // Card 5's name cannot be stored. For every batch size, cards 1–4 stay, and the message names
    // the row's position, Logo reference and code. With batch 3, the second batch of cards 4–6
    // fails at 5, yet card 4 is kept.
    void yarimKalan() {
        QFETCH(int, toplama);
        for (int i = 1; i <= 7; ++i)
            QVERIFY(m_logo->musteri(i, QStringLiteral("K%1").arg(i),
                                    i == 5 ? QStringLiteral("東京 Ltd.") : QStringLiteral("Ad")));
        TCalisma c = calistir(TEsitlemeTuru::Musteriler, QStringLiteral("010"), toplama);
        QVERIFY(!c.sonuc);
        QVERIFY2(c.sonuc.mesaj().startsWith(QStringLiteral("5. kayıt (Logo kaydı 5, kodu \"K5\")")),
                 qPrintable(c.sonuc.mesaj()));
        QCOMPARE(c.sayac.eklenen, 4);
        QCOMPARE(c.gunluk.last(), c.sonuc.mesaj());
        QList<QVariantMap> m = musteriler();
        QCOMPARE(m.size(), 4);
        for (int i = 0; i < 4; ++i) QCOMPARE(m[i]["PK_REFERANS"].toInt(), i + 1);

        // After card 5 is renamed, the run adds 5–7 and updates 1–4, and seven distinct references
        // show that no card was stored twice.
        QVERIFY(m_logo->calistir(
            QStringLiteral("UPDATE LG_010_CLCARD SET DEFINITION_ = 'Tokyo' WHERE LOGICALREF = 5")));
        c = calistir(TEsitlemeTuru::Musteriler, QStringLiteral("010"), toplama);
        QVERIFY2(c.sonuc, qPrintable(c.sonuc.mesaj()));
        QCOMPARE(c.sayac.eklenen, 3);
        QCOMPARE(c.sayac.guncellenen, 4);
        m = musteriler();
        QCOMPARE(m.size(), 7);
        QSet<int> refler;
        for (const QVariantMap& r : m) refler.insert(r["PK_REFERANS"].toInt());
        QCOMPARE(refler.size(), 7);
    }

    // A card with two firm documents is two result rows. When they fall into two
    // batches and a later row of the second batch fails, the batch is stored again
    // up to that row: the card committed in the first batch is updated, not added
    // once more. The run after the card is mended leaves one row per card.
    void parcaSinirindaCiftKart_data() {
        QTest::addColumn<int>("toplama");
        QTest::addColumn<int>("hataliKart");  // its name cannot be stored
        // The card `toplama` has its first row last in the first batch.
        QTest::newRow("ikişerli, hata hemen ardında") << 2 << 3;
        QTest::newRow("üçerli, arada bir kart") << 3 << 5;
    }
    void parcaSinirindaCiftKart() {
        QFETCH(int, toplama);
        QFETCH(int, hataliKart);
        // One more card than the failing one, so the failing card is not the last row.
        const int kartSayisi = hataliKart + 1;
        for (int i = 1; i <= kartSayisi; ++i)
            QVERIFY(
                m_logo->musteri(i, QStringLiteral("K%1").arg(i),
                                i == hataliKart ? QStringLiteral("東京") : QStringLiteral("Ad")));
        QVERIFY(m_logo->belge(toplama, QByteArray("ilk belge")));
        QVERIFY(m_logo->belge(toplama, QByteArray("ikinci belge")));

        TCalisma c = calistir(TEsitlemeTuru::Musteriler, QStringLiteral("010"), toplama);
        QVERIFY(!c.sonuc);
        QVERIFY2(c.sonuc.mesaj().contains(QStringLiteral("Logo kaydı %1,").arg(hataliKart)),
                 qPrintable(c.sonuc.mesaj()));
        // Batch 2 with failing card 3: rows 1, 2, 2, 3, 4 make batches [1, 2] and [2, 3]. The
        // second batch fails at 3 and is stored again up to it, so card 2's second row is an
        // update: 2 added, 1 updated.
        QCOMPARE(c.sayac.eklenen, hataliKart - 1);
        QCOMPARE(c.sayac.guncellenen, 1);
        QList<QVariantMap> m = musteriler();
        QCOMPARE(m.size(), hataliKart - 1);
        for (int i = 0; i < m.size(); ++i) QCOMPARE(m[i]["PK_REFERANS"].toInt(), i + 1);

        // The card reference is bound as a parameter through calistir's value list.
        QVERIFY(m_logo->calistir(
            QStringLiteral("UPDATE LG_010_CLCARD SET DEFINITION_ = 'Tokyo' WHERE LOGICALREF = ?"),
            {hataliKart}));
        c = calistir(TEsitlemeTuru::Musteriler, QStringLiteral("010"), toplama);
        QVERIFY2(c.sonuc, qPrintable(c.sonuc.mesaj()));
        QCOMPARE(c.sayac.silinen, 0);
        m = musteriler();
        // After the mend, there is one row per card in reference order, and nothing is deleted.
        QCOMPARE(m.size(), kartSayisi);
        for (int i = 0; i < m.size(); ++i) QCOMPARE(m[i]["PK_REFERANS"].toInt(), i + 1);
    }

    // Two rows of one card, as an earlier run could leave them: the first is kept and
    // updated, the second deleted.
    void ciftKayitTemizlenir() {
        // Two local rows with reference 5 and one with reference 6; two inserts of the same
        // reference are accepted.
        QVERIFY(yerelMusteri(5, QStringLiteral("A")));
        QVERIFY(yerelMusteri(5, QStringLiteral("A")));
        QVERIFY(yerelMusteri(6, QStringLiteral("B")));
        const QList<QVariantMap> once = musteriler();
        QVERIFY(m_logo->musteri(5, QStringLiteral("A"), QStringLiteral("Beş")));
        QVERIFY(m_logo->musteri(6, QStringLiteral("B"), QStringLiteral("Altı")));
        const TCalisma c = calistir(TEsitlemeTuru::Musteriler);
        QVERIFY2(c.sonuc, qPrintable(c.sonuc.mesaj()));
        QCOMPARE(c.sayac.silinen, 1);
        QCOMPARE(c.sayac.guncellenen, 2);
        const QList<QVariantMap> m = musteriler();
        QCOMPARE(m.size(), 2);
        // once is sorted by PK_MUSTERILER, so once[0] is the first row 5 and once[2] is row 6.
        // Both keep their local keys, and the second row 5 is the one deleted.
        QCOMPARE(m[0]["PK_MUSTERILER"], once[0]["PK_MUSTERILER"]);
        QCOMPARE(m[0]["MUSTERI_AD"].toString(), QStringLiteral("Beş"));
        QCOMPARE(m[1]["PK_MUSTERILER"], once[2]["PK_MUSTERILER"]);
        QCOMPARE(m[1]["MUSTERI_AD"].toString(), QStringLiteral("Altı"));
    }

    // Texts wider than their columns are cut and counted. The firm document is read
    // only up to a bound that may end inside a UTF-8 character ("a" and then two-byte
    // letters): the text stays UTF-8.
    void genisMetinKisaltilir() {
        const QString eposta = QString(80, QLatin1Char('e'));
        // The name has 201 characters and is cut to 200; the e-mail has 80 and is cut to 50.
        QVERIFY(m_logo->musteri(1, QStringLiteral("A"), QString(201, QLatin1Char('x')), 0,
                                {{"EMAILADDR", eposta}}));
        // 'ğ' takes two bytes in UTF-8, so this document is 10001 bytes.
        QVERIFY(m_logo->belge(1, (QStringLiteral("a") + QString(5000, u'ğ')).toUtf8()));
        const TCalisma c = calistir(TEsitlemeTuru::Musteriler);
        QVERIFY2(c.sonuc, qPrintable(c.sonuc.mesaj()));
        // Three fields were cut: the name, the e-mail and the document.
        QCOMPARE(c.sayac.kisaltilan, 3);
        const QList<QVariantMap> m = musteriler();
        QCOMPARE(m[0]["MUSTERI_EPOSTA"].toString(), eposta.left(50));
        QCOMPARE(m[0]["MUSTERI_AD"].toString().size(), 200);
        // The kept document is 2000 characters, "a" and 1999 'ğ' (3999 UTF-8 bytes), with no
        // broken character at its end.
        QCOMPARE(m[0]["MUSTERI_ACIKLAMA"].toString(), QStringLiteral("a") + QString(1999, u'ğ'));
        QVERIFY(c.gunluk.contains(
            QStringLiteral("Sütun genişliğini aşan 3 alan kısaltılarak saklandı.")));
    }

    // The customers query never delivers more of a firm document than its bound.
    void belgeSiniriKadarOkunur_data() {
        QTest::addColumn<QVariant>("belge");
        QTest::addColumn<int>("sinir");
        QTest::addColumn<QVariant>("okunan");
        // A 1 MB document read with bound 10 gives exactly 10 bytes. A short one comes whole under
        // BelgeSiniri(2000). A card with no document gives NULL.
        QTest::newRow("1 MB") << QVariant(QByteArray(1 << 20, 'x')) << 10
                              << QVariant(QByteArray(10, 'x'));
        QTest::newRow("sınırdan kısa")
            << QVariant(QByteArray("kısa")) << LogoSorgulari::BelgeSiniri(2000)
            << QVariant(QByteArray("kısa"));
        QTest::newRow("belgesiz") << QVariant() << 10 << QVariant();
    }
    void belgeSiniriKadarOkunur() {
        QFETCH(QVariant, belge);
        QFETCH(int, sinir);
        QFETCH(QVariant, okunan);
        QVERIFY(m_logo->musteri(1, QStringLiteral("A"), QStringLiteral("Bir")));
        if (belge.isValid()) QVERIFY(m_logo->belge(1, belge));
        {
            TLogoKaynagi k;
            k.sqliteDosyasi = m_logo->dosya();
            const TDegerSonucu<QSqlDatabase> db = LogoBaglantisiAc(k, QStringLiteral("okuma"));
            QVERIFY(db);
            // TabloKodunuKoy puts code 010 into the customer query, and the bound is its only
            // parameter.
            const TDegerSonucu<QString> sql = LogoSorgulari::TabloKodunuKoy(
                LogoSorgulari::MusteriSorgusu(), QStringLiteral("010"));
            QVERIFY(sql);
            QSqlQuery q(db.deger());
            QString hata;
            QVERIFY2(SorguCalistir(q, sql.deger(), {sinir}, &hata), qPrintable(hata));
            QVERIFY(q.next());
            const QVariant aciklama = q.value(QStringLiteral("ACIKLAMA"));
            QCOMPARE(aciklama.isNull(), !okunan.isValid());
            if (okunan.isValid()) QCOMPARE(aciklama.toByteArray(), okunan.toByteArray());
            // One card with one or no document gives exactly one row.
            QVERIFY(!q.next());
        }
        // Removed after the block, so q and the database copy are already gone.
        QSqlDatabase::removeDatabase(QStringLiteral("okuma"));
    }

    // A cancel stops the run where it is asked: before anything, after the deletion
    // pass, or after the batch being stored; what was stored stays, and the next run
    // completes the job with one row per card.
    void iptal_data() {
        // With batch 3 and 7 cards, adim 3 and 6 cancel after the first and second batch.
        QTest::addColumn<int>("adim");  // -1: before the run, 0: after deleting, n: n rows stored
        QTest::addColumn<int>("silinen");
        QTest::addColumn<int>("eklenen");
        QTest::newRow("başlamadan") << -1 << 0 << 0;
        QTest::newRow("silme geçişinden sonra") << 0 << 1 << 0;
        QTest::newRow("ilk parçadan sonra") << 3 << 1 << 3;
        QTest::newRow("ikinci parçadan sonra") << 6 << 1 << 6;
    }
    void iptal() {
        QFETCH(int, adim);
        QFETCH(int, silinen);
        QFETCH(int, eklenen);
        // Local row 99 is missing from Logo, so each full run has one deletion to make.
        QVERIFY(yerelMusteri(99, QStringLiteral("ESKI")));  // came from Logo, gone there
        for (int i = 1; i <= 7; ++i)
            QVERIFY(m_logo->musteri(i, QStringLiteral("K%1").arg(i), QStringLiteral("Ad")));
        TCalisma c = calistir(
            TEsitlemeTuru::Musteriler, QStringLiteral("010"), 3, {}, [&](TLogoEsitleme& e) {
                // Cancelling before Esitle means nothing is deleted or added.
                if (adim < 0) e.IptalEt();
                // Esitle runs on the test thread, so this connection fires during the run and the
                // cancel takes effect when the sync pass starts, right after deletion.
                connect(&e, &TLogoEsitleme::gunluk, &e, [&e, adim](const QString& s) {
                    if (adim == 0 && s == QStringLiteral("Eşitleme işlemi...")) e.IptalEt();
                });
                connect(&e, &TLogoEsitleme::ilerleme, &e, [&e, adim](int deger, int enCok) {
                    // enCok is the record count, 7, and deger is the number of rows stored so far.
                    if (enCok == 7 && deger == adim) e.IptalEt();
                });
            });
        QVERIFY(!c.sonuc);
        QCOMPARE(c.sonuc.mesaj(), kIptal);
        // LogdaSoylenenDurusMu recognises the cancel message, which the log already holds as its
        // last line.
        QVERIFY(TLogoEsitleme::LogdaSoylenenDurusMu(c.sonuc.mesaj()));
        QCOMPARE(c.gunluk.last(), kIptal);
        QCOMPARE(c.sayac.silinen, silinen);
        QCOMPARE(c.sayac.eklenen, eklenen);
        QList<QVariantMap> m = musteriler();
        // For example, adim 3 leaves 1 − 1 + 3 = 3 rows: row 99 is gone and cards 1–3 are stored.
        QCOMPARE(m.size(), 1 - silinen + eklenen);
        for (int i = 0; i < eklenen; ++i) QCOMPARE(m[i]["PK_REFERANS"].toInt(), i + 1);

        // A plain rerun finishes the job. With adim 3, it deletes 0, adds 4 and updates 3.
        c = calistir(TEsitlemeTuru::Musteriler, QStringLiteral("010"), 3);
        QVERIFY2(c.sonuc, qPrintable(c.sonuc.mesaj()));
        QCOMPARE(c.sayac.silinen, 1 - silinen);
        QCOMPARE(c.sayac.eklenen, 7 - eklenen);
        QCOMPARE(c.sayac.guncellenen, eklenen);
        m = musteriler();
        QCOMPARE(m.size(), 7);
        for (int i = 0; i < 7; ++i) QCOMPARE(m[i]["PK_REFERANS"].toInt(), i + 1);
    }

    void yetki_data() {
        QTest::addColumn<int>("yetki");
        QTest::newRow("0") << 0;
        QTest::newRow("2") << 2;
    }
    void yetki() {
        QFETCH(int, yetki);
        // Levels 0 and 2 are refused with Yetkisiz, and nothing is stored.
        m_vt->dm().oturum().Ac(QStringLiteral("satis"), yetki);
        QVERIFY(m_logo->musteri(1, QStringLiteral("A"), QStringLiteral("Bir")));
        const TCalisma c = calistir(TEsitlemeTuru::Musteriler);
        QCOMPARE(c.sonuc.tur(), TSonuc::Yetkisiz);
        QVERIFY(musteriler().isEmpty());
        TLogoEsitlemeIsi is;
        QString neden;
        // The runner also refuses to start under that session, and its reason is YetkiYokMesaji.
        QVERIFY(!is.Baslat(TEsitlemeTuru::Musteriler, {{}, m_logo->dosya()},
                           m_vt->dm().vt().baglanti().connectionName(), QStringLiteral("010"),
                           &neden));
        QCOMPARE(neden, YetkiYokMesaji());
    }

    // On its own thread: a second start is refused while the first runs, in the
    // same runner and through the plain class alike; the end is told once.
    void ikiKezBaslamaz() {
        // 3000 cards in one transaction; batch 50 makes 60 batches, so ilerleme is emitted more
        // than 10 times.
        QVERIFY(m_logo->basla());
        for (int i = 1; i <= 3000; ++i)
            QVERIFY(m_logo->musteri(i, QStringLiteral("K%1").arg(i), QStringLiteral("Ad")));
        QVERIFY(m_logo->bitir());
        TLogoEsitlemeIsi is;
        is.setToplamaBoyu(50);
        QSignalSpy bitti(&is, &TLogoEsitlemeIsi::bitti);
        QSignalSpy ilerleme(&is, &TLogoEsitlemeIsi::ilerleme);
        QStringList gunluk;
        connect(&is, &TLogoEsitlemeIsi::gunluk, this, [&](const QString& s) { gunluk << s; });
        const QString hedef = m_vt->dm().vt().baglanti().connectionName();
        QVERIFY(is.Baslat(TEsitlemeTuru::Musteriler, {{}, m_logo->dosya()}, hedef,
                          QStringLiteral("010")));
        QVERIFY(is.calisiyor());
        // SuruyorMu is static, so it also reports a run started through the runner.
        QVERIFY(TLogoEsitleme::SuruyorMu());
        QString neden;
        QVERIFY(!is.Baslat(TEsitlemeTuru::Urunler, {{}, m_logo->dosya()}, hedef,
                           QStringLiteral("010"), &neden));
        QVERIFY(!neden.isEmpty());
        TLogoEsitlemeIsi ikinci;
        QVERIFY(!ikinci.Baslat(TEsitlemeTuru::Urunler, {{}, m_logo->dosya()}, hedef,
                               QStringLiteral("010")));
        // Even a direct run on the test thread is refused while the first one goes on, with the
        // same text as neden.
        const TCalisma c = calistir(TEsitlemeTuru::Urunler);
        QCOMPARE(c.sonuc.mesaj(), neden);
        // Bekle waits for the run to end before its state and signals are checked.
        is.Bekle();
        QVERIFY(!is.calisiyor());
        QVERIFY(!TLogoEsitleme::SuruyorMu());
        QCOMPARE(bitti.count(), 1);
        // In bitti, a[0] is success, a[1] the message, a[3] the added count and a[4] the updated
        // count.
        const QList<QVariant> a = bitti.takeFirst();
        QVERIFY2(a[0].toBool(), qPrintable(a[1].toString()));
        QCOMPARE(a[3].toInt(), 3000);
        QVERIFY(ilerleme.count() > 10);
        QCOMPARE(ilerleme.last()[0].toInt(), 3000);
        QCOMPARE(gunluk.last(), QStringLiteral("Bitti."));
        QCOMPARE(musteriler().size(), 3000);
        // Done: a new run may start.
        QVERIFY(is.Baslat(TEsitlemeTuru::Musteriler, {{}, m_logo->dosya()}, hedef,
                          QStringLiteral("010")));
        is.Bekle();
        // takeFirst emptied the spy, so this count is the second run alone, which updates all 3000
        // cards.
        QCOMPARE(bitti.count(), 1);
        QCOMPARE(bitti.first()[4].toInt(), 3000);  // updated
    }
};

QTEST_GUILESS_MAIN(TstLogoEsitleme)
#include "tst_logoesitleme.moc"
