// Backups of a database on the Firebird server while users work on it.
#include <QDir>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>
#include <QtTest>

#include "backup/yedek.h"
#include "quotes/teklifdeposu.h"
#include "testvt.h"

namespace {

// Quotes whose lines and totals do not agree, and quotes without lines.
const QLatin1String kYarimTeklifler(
    "SELECT COUNT(*) FROM TEKLIFLER T WHERE NOT EXISTS (SELECT 1 FROM TEKLIF_URUNLER U WHERE "
    "U.PK_TEKLIFLER = T.PK_TEKLIFLER) OR ABS(T.TEKLIF_GENEL_TOPLAM - (SELECT "
    "SUM(U.TEKLIF_TOPLAM_TUTAR) "
    "FROM TEKLIF_URUNLER U WHERE U.PK_TEKLIFLER = T.PK_TEKLIFLER)) > 0.005");

// Only the fields the totals need are set. urunSatisKdvOran is 20 for every line.
TTeklifSatiri satir(double miktar, double fiyat) {
    TTeklifSatiri s;
    s.urunAd = QStringLiteral("Kalem");
    s.teklifMiktar = miktar;
    s.teklifFiyat = fiyat;
    s.urunSatisKdvOran = 20;
    return s;
}

// -1 on a failed query or an empty result never equals a count, so a broken query fails the
// comparison with 0.
qint64 sayi(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toLongLong();
}

}  // namespace

class TstYedekSunucu : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;

    // Each call names a new file under DORVANTA_TEST_SERVER_DATA with a fresh UUID. A restore
    // without replace therefore never meets an existing database.
    TBaglantiBilgisi yeniSunucuVeritabani() const {
        return TTestVeritabani::sunucuBilgisi(
            QDir(qEnvironmentVariable("DORVANTA_TEST_SERVER_DATA"))
                .filePath(QStringLiteral("geri-") + QUuid::createUuid().toString(QUuid::Id128) +
                          QStringLiteral(".fdb")));
    }

  private slots:
    // init runs before every test, so both skip conditions are checked each time.
    void init() {
        if (QStandardPaths::findExecutable(QStringLiteral("gbak")).isEmpty())
            QSKIP("gbak is not installed (firebird3.0-utils; scripts/setup installs it)");
        if (!TTestVeritabani::sunucuVar()) QSKIP("no test server (DORVANTA_TEST_SERVER)");
    }

    // Quotes are saved in a loop the whole time gbak reads: the backup restores to a
    // database whose every quote is whole and whose figures are the companion line's.
    void kayitSurerkenYedek() {
        TTestVeritabani vt(-1, TTestVeritabani::Tur::Sunucu);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        TTeklifDeposu depo(vt.dm().vt().baglanti());
        depo.setKullanici(QStringLiteral("admin"));
        int kaydedilen = 0;
        // Each quote gets 1 to 5 lines from kaydedilen % 5. For example, when kaydedilen is 6, the
        // quote gets 2 lines.
        auto kaydet = [&]() {
            TTeklifBelgesi b;
            if (const TSonuc h = depo.YeniTeklifHazirla(b); !h) return h;
            const int satirSayisi = 1 + kaydedilen % 5;
            for (int i = 0; i < satirSayisi; ++i) b.SatirEkle(satir(i + 1, 10.25 + kaydedilen));
            if (const TSonuc h = depo.ToplamlariHesapla(b); !h) return h;
            const TKayitSonucu r = depo.TeklifiKaydet(b);
            // Only successful saves are counted, so kaydedilen is the number of quotes this test
            // has saved.
            if (r) ++kaydedilen;
            return TSonuc(r);
        };
        // Thirty quotes are saved first, so the backup starts on a database with data.
        for (int i = 0; i < 30; ++i) QVERIFY(kaydet());

        const QString dosya = klasor.filePath(QStringLiteral("canli.fbk.gz"));
        // The starting error makes a thread that never assigned sonuc count as a failure.
        TDegerSonucu<TYedekBilgisi> sonuc = TSonuc::hata(QStringLiteral("başlamadı"));
        // sonuc is written on the worker thread and read only after wait() below.
        QThread* is = QThread::create([&] { sonuc = VeritabaniniYedekle(vt.bilgi(), dosya); });
        is->start();
        // Every quote counted here was saved before the thread started, so the backup must contain
        // it.
        const int once = kaydedilen;
        while (!is->isFinished()) QVERIFY(kaydet());
        // A little more after the end: the backup must not see these.
        for (int i = 0; i < 5; ++i) QVERIFY(kaydet());
        is->wait();
        delete is;
        QVERIFY2(sonuc, qPrintable(sonuc.mesaj()));
        QVERIFY2(kaydedilen > once, "no quote was saved while the backup ran");
        // The backup contains at least every quote saved before it began. It misses at least the
        // five saved after it ended.
        QVERIFY(sonuc->ozet.teklif >= once && sonuc->ozet.teklif < kaydedilen);

        const TBaglantiBilgisi hedef = yeniSunucuVeritabani();
        const auto g = YedegiGeriYukle(dosya, hedef, false);
        QVERIFY2(g, qPrintable(g.mesaj()));
        const QString ad = QStringLiteral("geri-") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = TTestVeritabani::BaglantiAc(hedef, ad);
            QVERIFY(db.isOpen());
            // Every restored quote has lines, and its lines add up to its total.
            QCOMPARE(sayi(db, kYarimTeklifler), 0);
            const auto o = VeritabaniOzeti(db);
            QVERIFY2(o, qPrintable(o.mesaj()));
            QCOMPARE(o.deger(), sonuc->ozet);
            QCOMPARE(EslikciOku(dosya)->ozet, sonuc->ozet);
            db.close();
        }
        QSqlDatabase::removeDatabase(ad);
        // The live database itself keeps the same rule, so the check can see a break.
        QCOMPARE(sayi(vt.dm().vt().baglanti(), kYarimTeklifler), 0);
    }

    // A server's database in use is never overwritten.
    void kullanilanVeritabaniEzilmez() {
        TTestVeritabani vt(-1, TTestVeritabani::Tur::Sunucu);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        // The name is 'Canlı' at backup time and 'Sonra' afterwards, so it shows which state the
        // database is in.
        QVERIFY(vt.dm().vt().Calistir(QStringLiteral("UPDATE AYARLAR SET FIRMA_AD = 'Canlı'")));
        const QString dosya = klasor.filePath(QStringLiteral("ezme.fbk.gz"));
        const auto y = VeritabaniniYedekle(vt.bilgi(), dosya);
        QVERIFY2(y, qPrintable(y.mesaj()));
        QVERIFY(vt.dm().vt().Calistir(QStringLiteral("UPDATE AYARLAR SET FIRMA_AD = 'Sonra'")));

        // Without replace, the server's existing database is refused outright.
        const auto yeniYerine = YedegiGeriYukle(dosya, vt.bilgi(), false);
        QVERIFY(!yeniYerine);
        QVERIFY2(yeniYerine.mesaj().contains(QStringLiteral("zaten var")),
                 qPrintable(yeniYerine.mesaj()));
        const auto bagliyken = YedegiGeriYukle(dosya, vt.bilgi(), true);
        QVERIFY(!bagliyken);
        QVERIFY2(bagliyken.mesaj().contains(QStringLiteral("bağlantı açık")),
                 qPrintable(bagliyken.mesaj()));
        const auto firma = vt.dm().vt().SorguDeger(QStringLiteral("SELECT FIRMA_AD FROM AYARLAR"));
        QVERIFY2(firma, qPrintable(firma.mesaj()));
        QCOMPARE(firma->toString(), QStringLiteral("Sonra"));

        // Nobody connected: --replace puts the backup's state back.
        vt.dm().vt().BaglantiyiKapat();
        const auto yerine = YedegiGeriYukle(dosya, vt.bilgi(), true);
        QVERIFY2(yerine, qPrintable(yerine.mesaj()));
        // The connection is opened again to read the restored name.
        QVERIFY(vt.dm().vt().Baglan(vt.bilgi()));
        const auto geri = vt.dm().vt().SorguDeger(QStringLiteral("SELECT FIRMA_AD FROM AYARLAR"));
        QVERIFY2(geri, qPrintable(geri.mesaj()));
        QCOMPARE(geri->toString(), QStringLiteral("Canlı"));
    }
};

QTEST_GUILESS_MAIN(TstYedekSunucu)
#include "tst_yedeksunucu.moc"
