// Two programs on one Firebird server: conflicting saves, a save cut off half-way,
// numbering at the same moment.
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QtTest>

#include "quotes/teklifdeposu.h"
#include "testvt.h"

namespace {

TTeklifSatiri satir(double Q, double P) {
    TTeklifSatiri s;
    s.urunAd = QStringLiteral("Kalem");
    s.teklifMiktar = Q;
    s.teklifFiyat = P;
    s.urunSatisKdvOran = 20;
    return s;
}
}  // namespace

class TstTeklifSunucu : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    QSqlDatabase ikinci;
    QString ikinciAd;

    int say(const QString& sql, const QVariantList& p = {}) {
        QSqlQuery q(ikinci);
        q.prepare(sql);
        for (const QVariant& v : p) q.addBindValue(v);
        if (!q.exec() || !q.next()) return -1;
        return q.value(0).toInt();
    }

    TTeklifBelgesi kayitli(TTeklifDeposu& depo, int satirSayisi) {
        TTeklifBelgesi b;
        if (const TSonuc h = depo.YeniTeklifHazirla(b); !h) qWarning() << h.mesaj();
        for (int i = 0; i < satirSayisi; ++i) b.SatirEkle(satir(i + 1, 10.5 + i));
        if (const TSonuc h = depo.ToplamlariHesapla(b); !h) qWarning() << h.mesaj();
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        if (!r.basarili()) qWarning() << r.mesaj();
        return b;
    }

    // Whether another attachment is running the number lock's statement now
    // (looked at from a connection of its own: the monitoring tables are a
    // snapshot per transaction). Waits up to ten seconds for it.
    bool kilitBekleniyor() {
        const QString ad = QStringLiteral("izleyen-") + QUuid::createUuid().toString(QUuid::Id128);
        bool bulundu = false;
        {
            QSqlDatabase db = TTestVeritabani::BaglantiAc(vt->bilgi(), ad);
            for (int i = 0; i < 200 && !bulundu; ++i) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral(
                        "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                        "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT CONTAINING "
                        "'SET GORSEL_NU = GORSEL_NU'")) &&
                    q.next())
                    bulundu = q.value(0).toInt() > 0;
                if (!bulundu) QThread::msleep(50);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(ad);
        return bulundu;
    }

  private slots:
    void init() {
        if (!TTestVeritabani::sunucuVar()) QSKIP("DORVANTA_TEST_SERVER is not set");
        vt = std::make_unique<TTestVeritabani>(-1, TTestVeritabani::Tur::Sunucu);
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        ikinciAd = QStringLiteral("ikinci-") + QUuid::createUuid().toString(QUuid::Id128);
        ikinci = TTestVeritabani::BaglantiAc(vt->bilgi(), ikinciAd);
        QVERIFY2(ikinci.isOpen(), qPrintable(ikinci.lastError().text()));
    }
    void cleanup() {
        ikinci.close();
        ikinci = QSqlDatabase();
        if (!ikinciAd.isEmpty()) QSqlDatabase::removeDatabase(ikinciAd);
        vt.reset();
    }

    void ikiBaglantiAyniTeklif() {
        TTeklifDeposu bir;  // dm1's connection
        TTeklifDeposu iki(ikinci);
        iki.setKullanici(QStringLiteral("ayse"));
        const TTeklifBelgesi ilk = kayitli(bir, 4);
        TTeklifBelgesi a, b;
        QVERIFY(bir.Yukle(ilk.teklif.anahtar(), a));
        QVERIFY(iki.Yukle(ilk.teklif.anahtar(), b));
        a.SatirlariSil({0});
        a.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("birinci"));
        a.TumunuHesapla();
        QVERIFY(bir.TeklifiKaydet(a).basarili());

        b.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("ikinci"));
        b.SatirEkle(satir(100, 100));
        b.TumunuHesapla();
        const TTeklifBelgesi once = b;
        const TKayitSonucu r = iki.TeklifiKaydet(b);
        QCOMPARE(r.tur(), TSonuc::Cakisma);
        // The user's document is exactly as typed, still tied to the version it was
        // loaded from (a stamp or number drawn by the failed save is not kept).
        QVERIFY(b.teklif == once.teklif);
        QCOMPARE(b.satirlar.size(), 5);
        for (int i = 0; i < 5; ++i) QVERIFY(b.satirlar[i] == once.satirlar[i]);
        QCOMPARE(b.yuklenen().surum, once.yuklenen().surum);
        QCOMPARE(b.teklif.metin(QStringLiteral("TEKLIF_KONU")), QStringLiteral("ikinci"));

        TTeklifBelgesi son;
        QVERIFY(iki.Yukle(ilk.teklif.anahtar(), son));
        QCOMPARE(son.teklif.metin(QStringLiteral("TEKLIF_KONU")), QStringLiteral("birinci"));
        QCOMPARE(son.satirlar.size(), 3);
        QVERIFY(son.teklif.genelToplam() == a.teklif.genelToplam());
        for (int i = 0; i < 3; ++i) QVERIFY(son.satirlar[i] == a.satirlar[i]);
        // Reloaded, the second user can save.
        son.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("ikinci"));
        QVERIFY(iki.TeklifiKaydet(son).basarili());
    }

    void yaridaKopanBaglanti() {
        TTeklifDeposu bir;
        const TTeklifBelgesi ilk = kayitli(bir, 5);
        const QVariant konu = ilk.teklif.deger(QStringLiteral("TEKLIF_KONU"));
        TTeklifBelgesi b;
        QVERIFY(bir.Yukle(ilk.teklif.anahtar(), b));
        b.teklif.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("yarım"));
        b.SatirlariSil({0, 1});
        b.TumunuHesapla();

        QSqlQuery q(vt->dm().vt().baglanti());
        QVERIFY(q.exec(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")) && q.next());
        const qint64 baglantiNo = q.value(0).toLongLong();
        q.finish();
        bool kesildi = false;
        // After the row was written, the administrator ends the first program's attachment.
        bir.setAraAdimKancasi([&] {
            QSqlQuery k(ikinci);
            k.prepare(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"));
            k.addBindValue(baglantiNo);
            kesildi = k.exec();
            if (!kesildi) qWarning() << k.lastError().text();
        });
        const TKayitSonucu r = bir.TeklifiKaydet(b);
        QVERIFY(kesildi);
        QVERIFY(!r.basarili());
        QVERIFY(!b.kayitli() ||
                b.teklif.metin(QStringLiteral("TEKLIF_KONU")) == QStringLiteral("yarım"));

        TTeklifDeposu iki(ikinci);
        TTeklifBelgesi son;
        QVERIFY(iki.Yukle(ilk.teklif.anahtar(), son));
        QCOMPARE(son.teklif.deger(QStringLiteral("TEKLIF_KONU")), konu);
        QCOMPARE(son.satirlar.size(), 5);
        QVERIFY(son.teklif.genelToplam() == ilk.teklif.genelToplam());
        QCOMPARE(say(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ?"),
                     {ilk.teklif.anahtar()}),
                 5);
    }

    // A hung program that holds the number lock does not freeze everybody else:
    // the save gives up after its bound with a clear message and writes nothing.
    void numaraKilidiSinirli() {
        TTeklifDeposu bir;
        TTeklifBelgesi a;
        QVERIFY(bir.YeniTeklifHazirla(a));
        QVERIFY(ikinci.transaction());
        QSqlQuery k(ikinci);
        QVERIFY(k.exec(QStringLiteral(
            "UPDATE TEKLIF_DURUMLAR SET GORSEL_NU = GORSEL_NU WHERE PK_TEKLIF_DURUMLAR = 0")));
        bir.setKilitBekleme(500);
        const int once = say(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER"));
        const TKayitSonucu r = bir.TeklifiKaydet(a);
        QCOMPARE(r.tur(), TSonuc::Hata);
        QCOMPARE(r.mesaj(), TTeklifDeposu::KilitMesaji());
        QVERIFY(!a.kayitli());
        QVERIFY(ikinci.rollback());
        QCOMPARE(say(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), once);
        // Once the lock is free the same document saves, and the connection works.
        const TKayitSonucu s = bir.TeklifiKaydet(a);
        QVERIFY2(s.basarili(), qPrintable(s.mesaj()));
    }

    void ayniAndaNumaralama() {
        QVERIFY(
            vt->dm().vt().Calistir(QStringLiteral("UPDATE AYARLAR SET TEKLIF_NUMARA_HERYIL = 1")));
        TTeklifDeposu bir;
        TTeklifBelgesi a;
        QVERIFY(bir.YeniTeklifHazirla(a));
        QVERIFY(bir.ToplamlariHesapla(a));
        const QString numara = a.teklif.numara();

        // The second program takes the numbering lock and stores the same number,
        // but has not committed yet when the first one saves.
        QVERIFY(ikinci.transaction());
        QSqlQuery k(ikinci);
        QVERIFY(k.exec(QStringLiteral(
            "UPDATE TEKLIF_DURUMLAR SET GORSEL_NU = GORSEL_NU WHERE PK_TEKLIF_DURUMLAR = 0")));
        QVERIFY(k.prepare(
            QStringLiteral("INSERT INTO TEKLIFLER (PK_TEKLIFLER, TEKLIF_NU, TEKLIF_TARIH, REVIZE) "
                           "VALUES (GEN_ID(TEKLIFLER_PK_TEKLIFLER_GEN, 1), ?, CURRENT_DATE, 0)")));
        k.addBindValue(numara);
        QVERIFY(k.exec());

        // The first program saves from another thread with its own connection.
        TKayitSonucu sonuc;
        const TBaglantiBilgisi bilgi = vt->bilgi();
        QThread* is = QThread::create([&] {
            const QString ad = QStringLiteral("is-") + QUuid::createUuid().toString(QUuid::Id128);
            {
                QSqlDatabase db = TTestVeritabani::BaglantiAc(bilgi, ad);
                TTeklifDeposu depo(db);
                depo.setKullanici(QStringLiteral("admin"));
                sonuc = depo.TeklifiKaydet(a);
                db.close();
            }
            QSqlDatabase::removeDatabase(ad);
        });
        is->start();
        // The saver must really be waiting on the lock before the other commits.
        QVERIFY2(kilitBekleniyor(), "the saver never reached the number lock");
        QVERIFY(!is->isFinished());
        QVERIFY(ikinci.commit());
        QVERIFY(is->wait(30000));
        delete is;
        QVERIFY2(sonuc.basarili(), qPrintable(sonuc.mesaj()));
        QVERIFY2(sonuc.numaraDegisti, qPrintable(a.teklif.numara()));
        QVERIFY(a.teklif.numara() != numara);
        QCOMPARE(
            say(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER WHERE TEKLIF_NU = ?"), {numara}), 1);
        QCOMPARE(say(QStringLiteral("SELECT COUNT(DISTINCT TEKLIF_NU) FROM TEKLIFLER")), 2);
    }
};

QTEST_MAIN(TstTeklifSunucu)
#include "tst_teklifsunucu.moc"
