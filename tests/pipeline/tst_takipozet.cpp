// The follow-up list, the summary figures and the sign-in reminder against a
// hand-computed set of quotes (takipornek.cpp): sums to the kuruş.
#include <QtTest>

#include "core/ayardosyasi.h"
#include "pipeline/ozet.h"
#include "pipeline/takip.h"
#include "quotes/teklifdeposu.h"
#include "takipornek.h"
#include "testvt.h"

using TakipOrnek::Kurus;

namespace {
// "count/kuruş" of a status, as the tables below write it.
QString ik(const TDurumToplami& t) {
    // For example, 2 drafts worth 380.50 TL give "2/38050". Comparing whole kuruş keeps the tables
    // exact to the kuruş.
    return QStringLiteral("%1/%2").arg(t.adet).arg(Kurus(t.tl));
}
}  // namespace

// Calls the summary, follow-up list, sign-in reminder and display-rate readers directly on the
// test database, with no program and no window.
class TstTakipOzet : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // The open connection of the shared test database; every reader below is handed it.
    QSqlDatabase db() { return vt->dm().vt().baglanti(); }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        // Written once; every case below only reads, so the cases can run in any order.
        QVERIFY(TakipOrnek::Yaz(vt->dm()));
    }

    void durumlar_data() {
        QTest::addColumn<QDate>("bugun");
        QTest::addColumn<int>("yil");
        QTest::addColumn<QString>("hazirlayan");
        // taslak, beklemede, süresi geçen, kabul, red as "count/kuruş"
        QTest::addColumn<QStringList>("beklenen");
        const QDate b = TakipOrnek::Bugun;
        // yil 0 selects the last twelve months instead of a calendar year; donem shows the bounds.
        QTest::newRow("son 12 ay")
            << b << 0 << QString()
            << QStringList{"2/38050", "8/9194376", "2/8447469", "3/12376600", "2/1460869"};
        // The year 2025 holds only the three accepted quotes; nothing else in the set falls in it.
        QTest::newRow("2025") << b << 2025 << QString()
                              << QStringList{"0/0", "0/0", "0/0", "3/4002775", "0/0"};
        QTest::newRow("2026") << b << 2026 << QString()
                              << QStringList{"2/38050", "8/9194376", "2/8447469", "1/9151525",
                                             "2/1460869"};
        // MEHMET's 2 pending quotes are T-3 and T-5 of the follow-up list: 53276.63 + 250.25 =
        // 53526.88 TL.
        QTest::newRow("hazırlayan") << b << 0 << QStringLiteral("MEHMET")
                                    << QStringList{"0/0", "2/5352688", "0/0", "0/0", "1/70000"};
        // On the month's last day the quotes valid up to the 30th have expired; the
        // one valid up to the 31st has not.
        QTest::newRow("ay sonu") << QDate(2026, 3, 31) << 2026 << QString()
                                 << QStringList{"2/38050", "5/9051776", "5/8590069", "1/9151525",
                                                "2/1460869"};
        // A year before the first quote of the period: nothing.
        QTest::newRow("boş dönem")
            << b << 2024 << QString() << QStringList{"0/0", "0/0", "0/0", "0/0", "0/0"};
    }
    void durumlar() {
        QFETCH(QDate, bugun);
        QFETCH(int, yil);
        QFETCH(QString, hazirlayan);
        QFETCH(QStringList, beklenen);
        TOzetKosulu k;
        k.bugun = bugun;
        k.yil = yil;
        k.hazirlayan = hazirlayan;
        // The result tests true on success; otherwise it carries a message, which the check
        // prints.
        const auto z = OzetOku(db(), k);
        QVERIFY2(z, qPrintable(z.mesaj()));
        QCOMPARE((QStringList{ik(z->taslak), ik(z->beklemede), ik(z->suresiGecen), ik(z->kabul),
                              ik(z->red)}),
                 beklenen);
    }

    // Periods are half-open: the start is included, the end is not. The last twelve months run
    // from the first of the month eleven months back to the day after today, e.g. 27 March 2026
    // gives 1 April 2025 up to 28 March 2026, and 31 January gives 1 February 2025 up to 1
    // February 2026.
    void donem_data() {
        QTest::addColumn<QDate>("bugun");
        QTest::addColumn<int>("yil");
        QTest::addColumn<QDate>("baslangic");
        QTest::addColumn<QDate>("bitis");
        QTest::newRow("son 12 ay")
            << QDate(2026, 3, 27) << 0 << QDate(2025, 4, 1) << QDate(2026, 3, 28);
        QTest::newRow("ocak") << QDate(2026, 1, 31) << 0 << QDate(2025, 2, 1) << QDate(2026, 2, 1);
        // A year runs from its 1 January up to the next 1 January.
        QTest::newRow("yıl") << QDate(2026, 3, 27) << 2025 << QDate(2025, 1, 1)
                             << QDate(2026, 1, 1);
    }
    void donem() {
        QFETCH(QDate, bugun);
        QFETCH(int, yil);
        QFETCH(QDate, baslangic);
        QFETCH(QDate, bitis);
        TOzetKosulu k;
        k.bugun = bugun;
        k.yil = yil;
        QCOMPARE(k.baslangic(), baslangic);
        QCOMPARE(k.bitis(), bitis);
    }

    void ayrintilar() {
        TOzetKosulu k;
        k.bugun = TakipOrnek::Bugun;
        const auto z = OzetOku(db(), k);
        QVERIFY2(z, qPrintable(z.mesaj()));

        QStringList bekleyen;
        // Pending quotes are grouped by the month their validity ends. March holds T-1, T-17, T-18
        // and T-3 (1000.50 + 300 + 125.50 + 53276.63 = 54702.63). April holds T-4, T-5 and T-6,
        // and May only T-7. Together they make the 8 pending worth 91943.76.
        for (const TAyToplami& a : z->bekleyenAylar)
            bekleyen << QStringLiteral("%1-%2 %3").arg(a.yil).arg(a.ay).arg(ik(a.toplam));
        QCOMPARE(bekleyen,
                 (QStringList{"2026-3 4/5470263", "2026-4 3/3224113", "2026-5 1/500000"}));

        QStringList kararlar;
        // Decisions by month, with accepted, refused and expired side by side. February 2026 has
        // one of each; its expired one is T-16 at 19966.63.
        for (const TAyKararlari& a : z->kararAylari)
            kararlar << QStringLiteral("%1-%2 %3 %4 %5")
                            .arg(a.yil)
                            .arg(a.ay)
                            .arg(ik(a.kabul), ik(a.red), ik(a.suresiGecen));
        QCOMPARE(kararlar, (QStringList{"2025-4 1/2025000 0/0 0/0", "2026-1 1/1200075 0/0 0/0",
                                        "2026-2 1/9151525 1/1390869 1/1996663",
                                        "2026-3 0/0 1/70000 1/6450806"}));

        // Prints each entry's accepted figure, then its decided figure. Decided is accepted plus
        // refused, e.g. AYŞE's 12376600 + 1390869 = 13767469 kuruş; expired quotes are not part of
        // it.
        auto kazanmalar = [](const QList<TKazanma>& l) {
            QStringList s;
            for (const TKazanma& k : l)
                s << k.ad + QLatin1Char(' ') + ik(k.kabul) + QLatin1Char(' ') + ik(k.karar);
            return s;
        };
        QCOMPARE(kazanmalar(z->hazirlayanlar),
                 (QStringList{"AYŞE 3/12376600 4/13767469", "MEHMET 0/0 1/70000"}));
        // Customers in name order.
        QCOMPARE(kazanmalar(z->musteriler),
                 (QStringList{"Anka 1/1200075 2/1270075", "Berk 1/9151525 2/10542394",
                              "Ceren 1/2025000 1/2025000"}));
        // The best customers come by accepted amount, highest first: Berk 91515.25, Ceren
        // 20250.00, Anka 12000.75.
        QCOMPARE(kazanmalar(z->enIyiMusteriler),
                 (QStringList{"Berk 1/9151525 2/10542394", "Ceren 1/2025000 1/2025000",
                              "Anka 1/1200075 2/1270075"}));
        // AYŞE's rate by count: 3 accepted out of 4 decided gives 0.75.
        QCOMPARE(z->hazirlayanlar[0].oranAdet(), 0.75);
        // (15 + 21 + 10 + 10 + 2) / 5 days
        QCOMPARE(z->kararAdedi, 5);
        QCOMPARE(z->ortalamaKararGunu, 11.6);
    }

    // The status counts are those of the quotes list for the same year and day.
    void listeyleAyni() {
        // The real day, not the fixed one: whatever day it is, both readers must count alike. The
        // list's pending count includes the expired quotes, hence the sum compared below.
        const QDate bugun = QDate::currentDate();
        TTeklifListeKosulu lk;
        lk.yil = 2026;
        const auto n = TTeklifDeposu(db()).TeklifSayilari(lk);
        QVERIFY2(n, qPrintable(n.mesaj()));
        TOzetKosulu k;
        k.bugun = bugun;
        k.yil = 2026;
        const auto z = OzetOku(db(), k);
        QVERIFY2(z, qPrintable(z.mesaj()));
        QCOMPARE(z->taslak.adet, n->taslak);
        QCOMPARE(z->beklemede.adet + z->suresiGecen.adet, n->beklemede);
        QCOMPARE(z->suresiGecen.adet, n->suresiGecen);
        QCOMPARE(z->kabul.adet, n->kabul);
        QCOMPARE(z->red.adet, n->red);
    }

    void takip_data() {
        QTest::addColumn<int>("yaklasan");
        QTest::addColumn<int>("sessiz");
        QTest::addColumn<QString>("kullanici");     // only this user's quotes when given
        QTest::addColumn<QStringList>("beklenen");  // key:days left:reasons
        // The default list holds quotes within 7 days of their end or already past it, in rising
        // days left. T-7 at 49 days is there as well, and raising the quiet-days limit removes it.
        const QStringList varsayilan = {"16:-27:2", "2:-1:2", "1:0:1", "17:2:1", "18:3:1",
                                        "3:4:1",    "4:5:1",  "5:7:1", "7:49:4"};
        QTest::newRow("7 ve 14 gün") << 7 << 14 << QString() << varsayilan;
        QStringList sekiz = varsayilan;
        // Index 8 puts T-6, with 8 days left, just before T-7, so the order by days left holds.
        sekiz.insert(8, QStringLiteral("6:8:1"));
        QTest::newRow("8 gün") << 8 << 14 << QString() << sekiz;
        QStringList onBes = varsayilan;
        // With a 15-day quiet limit T-7 no longer qualifies; the rest stay.
        onBes.removeAll(QStringLiteral("7:49:4"));
        QTest::newRow("15 gün sessiz") << 7 << 15 << QString() << onBes;
        // With 0 days ahead, only quotes already past or ending today remain, plus T-7 for its
        // quietness.
        QTest::newRow("bugün biten")
            << 0 << 14 << QString() << QStringList{"16:-27:2", "2:-1:2", "1:0:1", "7:49:4"};
        QTest::newRow("sadece benim")
            << 7 << 14 << QStringLiteral("mehmet") << QStringList{"3:4:1", "5:7:1"};
    }
    void takip() {
        QFETCH(int, yaklasan);
        QFETCH(int, sessiz);
        QFETCH(QString, kullanici);
        QFETCH(QStringList, beklenen);
        TTakipKosulu k;
        k.bugun = TakipOrnek::Bugun;
        k.yaklasanGun = yaklasan;
        k.sessizGun = sessiz;
        // The own-quotes filter is on only when a user name is given; an empty name leaves it off.
        k.sadeceBenim = !kullanici.isEmpty();
        k.kullanici = kullanici;
        const auto l = TakipListesiOku(db(), k);
        QVERIFY2(l, qPrintable(l.mesaj()));
        QStringList s;
        for (const TTakipSatiri& r : *l)
            s << QStringLiteral("%1:%2:%3").arg(r.anahtar).arg(r.kalanGun).arg(r.nedenler);
        QCOMPARE(s, beklenen);
    }

    void takipTutarlari() {
        TTakipKosulu k;
        k.bugun = TakipOrnek::Bugun;
        const auto l = TakipListesiOku(db(), k);
        QVERIFY2(l, qPrintable(l.mesaj()));
        // Expected TL per key, in kuruş; they add up to 173227.57, the footer total of the Takip
        // page.
        const QHash<int, qint64> el = {{16, 1996663}, {2, 6450806}, {1, 100050},
                                       {17, 30000},   {18, 12550},  {3, 5327663},
                                       {4, 2880000},  {5, 25025},   {7, 500000}};
        // The equal sizes matter because el.value returns 0 for an absent key. A missing key shows
        // up here, and a row with an unknown key fails on its nonzero amount.
        QCOMPARE(l->size(), el.size());
        for (const TTakipSatiri& r : *l) {
            QVERIFY(r.tlVar);
            QCOMPARE(Kurus(r.tl), el.value(r.anahtar));
        }
        // The first row is the most overdue quote, T-16, 27 days past.
        const TTakipSatiri& ilk = l->first();
        QCOMPARE(ilk.numara, QStringLiteral("T-16"));
        QCOMPARE(ilk.birim, QStringLiteral("EUR"));
        // Its total is 600.50 in its own currency, EUR. The 19966.63 TL above is not 600.50 × 45 =
        // 27022.50, so the TL column does not use the day's EUR rate.
        QCOMPARE(Kurus(ilk.toplam), 60050);
        QCOMPARE(ilk.musteri, QStringLiteral("Ceren"));
        QCOMPARE(ilk.ilgili, QStringLiteral("İlgili 16"));
        QCOMPARE(ilk.sonOlay, QDateTime(QDate(2026, 3, 20), QTime(10, 0)));
    }

    // Once a day per user; nothing for a user with nothing expiring this week.
    void hatirlatma() {
        // A fresh settings file, so the memory of the last reminder starts empty.
        QTemporaryDir klasor;
        TAyarDosyasi kisisel(klasor.filePath(QStringLiteral("kisisel.ini")));
        struct TAdim {
            const char* kullanici;
            QDate gun;
            const char* beklenen;  // the count in the text, or empty
        };
        const QDate cuma = TakipOrnek::Bugun;
        // The steps run in order and build on one another. Each reminder records its day for the
        // user, and the later steps of the same user depend on that.
        const TAdim adimlar[] = {
            {"ayse", cuma, "2"},               // valid up to Friday and Sunday
            {"ayse", cuma, ""},                // the same day again
            {"mehmet", cuma, ""},              // his expires next Tuesday
            {"mehmet", cuma.addDays(4), "2"},  // that Tuesday, and Friday's
            {"ayse", cuma.addDays(1), "1"},    // Saturday: only Sunday's is left
            {"ayse", cuma.addDays(3), "3"},    // Monday: a new week
        };
        for (const TAdim& a : adimlar) {
            const auto r =
                GirisHatirlatmasi(db(), kisisel, QString::fromLatin1(a.kullanici), a.gun);
            QVERIFY2(r, qPrintable(r.mesaj()));
            const QString n = QString::fromLatin1(a.beklenen);
            const QString yer = QStringLiteral("%1 %2").arg(QString::fromLatin1(a.kullanici),
                                                            a.gun.toString(Qt::ISODate));
            // An empty expected count means no reminder text at all.
            if (n.isEmpty())
                QVERIFY2(r->isEmpty(), qPrintable(yer + QStringLiteral(": ") + *r));
            else
                QVERIFY2(r->startsWith(QStringLiteral("Bu hafta geçerliliği biten ") + n +
                                       QStringLiteral(" teklifiniz var")),
                         qPrintable(yer + QStringLiteral(": ") + *r));
        }
    }

    void gosterimKuru() {
        const auto usd = GosterimKuruOku(db(), QStringLiteral("USD"));
        QVERIFY2(usd, qPrintable(usd.mesaj()));
        // The day's USD rate of 40; cevir divides by it, so 1000 TL gives 25 USD.
        QCOMPARE(usd->kur, 40.0);
        QCOMPARE(usd->gun, TakipOrnek::Bugun);
        QCOMPARE(usd->cevir(1000), 25.0);
        const auto tl = GosterimKuruOku(db(), QStringLiteral("TL"));
        QVERIFY(tl);
        // TL converts to itself.
        QCOMPARE(tl->cevir(1000), 1000.0);
        // An unknown code gives a failed result instead of a rate.
        QVERIFY(!GosterimKuruOku(db(), QStringLiteral("XYZ")));
        // No rate stored for a known currency: said, not shown as zero.
        QVERIFY(!GosterimKuruOku(db(), QStringLiteral("GBP")));
    }
};

QTEST_GUILESS_MAIN(TstTakipOzet)
#include "tst_takipozet.moc"
