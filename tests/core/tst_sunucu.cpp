/*
 * Tests against a real Firebird server. init skips every case when none is configured. The cases
 * cover the schema and Turkish text, a wrong password, an unreachable host, and two connections
 * sharing one database. Cases that build a second Tdm1 save dm1 first and restore it once that
 * module is gone.
 */
#include <QtTest>

#include "core/dm1.h"
#include "core/dmveritabani.h"
#include "core/vtolustur.h"
#include "testvt.h"
#include "vtsorgu.h"

// The connection to a real Firebird server (started by scripts/test).
class TstSunucu : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls init before each case, so every case is skipped without a server.
    void init() {
        if (!TTestVeritabani::sunucuVar()) QSKIP("no test server (DORVANTA_TEST_SERVER)");
    }

    void semaVeTurkceMetin() {
        TTestVeritabani vt(-1, TTestVeritabani::Tur::Sunucu);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QCOMPARE(vtSurum(*dm1), TdmVeritabani::SonSurum());
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM ILLER")), 82);
        const QString metin = QStringLiteral("Şişli Çağ Öğüt İĞNE € £");
        QVERIFY(dm1->vt().Calistir(QStringLiteral("INSERT INTO MUSTERILER (MUSTERI_AD) VALUES (?)"),
                                   {metin}));
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT MUSTERI_AD FROM MUSTERILER")), metin);
        QString hata;
        // A character outside WIN1254 makes the insert fail with an error naming the character
        // set, and the row count stays 1.
        QVERIFY(
            !dm1->vt().Calistir(QStringLiteral("INSERT INTO MUSTERILER (MUSTERI_AD) VALUES (?)"),
                                {QStringLiteral("日本")}, &hata));
        QVERIFY2(hata.contains(QLatin1String("WIN1254")), qPrintable(hata));
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM MUSTERILER")), 1);
    }

    void yanlisParola() {
        TTestVeritabani vt(0, TTestVeritabani::Tur::Sunucu);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        TBaglantiBilgisi b = vt.bilgi();
        b.parola = QStringLiteral("yanlis-parola");
        Tdm1* onceki = dm1;
        {
            Tdm1 baska;
            QString hata;
            QVERIFY(!baska.vt().Baglan(b, &hata));
            QVERIFY2(hata.contains(QLatin1String("parola")), qPrintable(hata));
            // The error mentions the password but must not echo its value.
            QVERIFY(!hata.contains(QLatin1String("yanlis-parola")));
            QVERIFY(!baska.vt().BagliMi());
        }
        dm1 = onceki;
    }

    void ulasilamayanSunucu() {
        TBaglantiBilgisi b = TTestVeritabani::sunucuBilgisi(QStringLiteral("/yok/a.fdb"));
        // Port 1 on the local host, so the connection attempt fails.
        b.sunucu = QStringLiteral("127.0.0.1/1");
        Tdm1* onceki = dm1;
        {
            Tdm1 baska;
            QString hata;
            QVERIFY(!baska.vt().Baglan(b, &hata));
            QVERIFY(!hata.isEmpty());
        }
        dm1 = onceki;
    }

    void ikiBaglantiAyniVeritabani() {
        TTestVeritabani vt(-1, TTestVeritabani::Tur::Sunucu);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        Tdm1* ilk = dm1;
        Tdm1 ikinci;
        QVERIFY(ikinci.vt().Baglan(vt.bilgi()));
        // Keys drawn by two programs never collide.
        const int a = vtYeniID(*ilk, QStringLiteral("TEKLIFLER_PK_TEKLIFLER_GEN"));
        const int b = vtYeniID(ikinci, QStringLiteral("TEKLIFLER_PK_TEKLIFLER_GEN"));
        QVERIFY(a > 0 && b > 0 && a != b);
        QVERIFY(ilk->vt().Calistir(QStringLiteral("UPDATE AYARLAR SET FIRMA_AD='İlk'")));
        QCOMPARE(vtMetin(ikinci, QStringLiteral("SELECT FIRMA_AD FROM AYARLAR")),
                 QStringLiteral("İlk"));
        ikinci.vt().BaglantiyiKapat();
        dm1 = ilk;
    }
};

QTEST_GUILESS_MAIN(TstSunucu)
#include "tst_sunucu.moc"
