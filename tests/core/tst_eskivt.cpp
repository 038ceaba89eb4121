#include <QFile>
#include <QtTest>

#include "access/oturum.h"
#include "core/dm1.h"
#include "core/dmveritabani.h"
#include "quotes/teklifdeposu.h"
#include "testvt.h"
#include "vtsorgu.h"

// A database as an older program wrote it (fixtures/eski_v28.sql: the 28 original
// steps, FLOAT amounts, plain passwords in VARCHAR(20), a quote with lines) is
// upgraded by this program, keeps every value, and its users sign in with their
// old passwords, which are then stored in the hashed form.
class TstEskiVt : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;

    static QString betik() {
        QFile f(QStringLiteral(DORVANTA_CORE_FIXTURES "/eski_v28.sql"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("fixture missing: eski_v28.sql");
        return QString::fromUtf8(f.readAll());
    }
    // What a FLOAT column held, read back as a double.
    static double f(double x) { return static_cast<double>(static_cast<float>(x)); }
    double sayi(const QString& sql) { return vtOndalik(*dm1, sql); }
    int alanTuru(const char* tablo, const char* alan) {
        return vtTamsayi(
            *dm1,
            QStringLiteral("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                           "ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME=? AND "
                           "R.RDB$FIELD_NAME=?"),
            {QLatin1String(tablo), QLatin1String(alan)});
    }
    int alanUzunlugu(const char* tablo, const char* alan) {
        return vtTamsayi(
            *dm1,
            QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN "
                           "RDB$FIELDS F ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE WHERE "
                           "R.RDB$RELATION_NAME=? AND R.RDB$FIELD_NAME=?"),
            {QLatin1String(tablo), QLatin1String(alan)});
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>(0);
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        QString hata;
        QVERIFY2(dm1->vt().BetikCalistir(betik(), &hata), qPrintable(hata));
        // The fixture is what it claims to be.
        QCOMPARE(vtSurum(*dm1), 28);
        QCOMPARE(alanTuru("TEKLIFLER", "TEKLIF_TUTAR"), 10);  // FLOAT
        QCOMPARE(alanUzunlugu("YETKILILER", "PAROLA"), 20);
        QCOMPARE(
            vtMetin(*dm1, QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE PK_YETKILILER=1")),
            QStringLiteral("Eski1234"));
    }
    void cleanupTestCase() { vt.reset(); }

    void yukseltilirVeDegerlerKalir() {
        QString hata;
        QCOMPARE(VeritabaniniGuncelle(&hata), TdmVeritabani::SonSurum());
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        QCOMPARE(alanTuru("TEKLIFLER", "TEKLIF_TUTAR"), 27);  // DOUBLE PRECISION
        QCOMPARE(alanUzunlugu("YETKILILER", "PAROLA"), 255);

        // Every amount exactly as the FLOAT column held it.
        const struct {
            const char* sql;
            double deger;
        } sayilar[] = {
            {"SELECT TEKLIF_TUTAR FROM TEKLIFLER WHERE PK_TEKLIFLER=125", 1250.5},
            {"SELECT TEKLIF_INDIRIM_TUTAR FROM TEKLIFLER WHERE PK_TEKLIFLER=125", 62.525},
            {"SELECT TEKLIF_TUTAR_KDV FROM TEKLIFLER WHERE PK_TEKLIFLER=125", 213.835},
            {"SELECT TEKLIF_GENEL_TOPLAM FROM TEKLIFLER WHERE PK_TEKLIFLER=125", 1401.81},
            {"SELECT TEKLIF_KUR_USD FROM TEKLIFLER WHERE PK_TEKLIFLER=125", 1.5947},
            {"SELECT TEKLIF_KUR_EUR FROM TEKLIFLER WHERE PK_TEKLIFLER=125", 2.2207},
            {"SELECT TEKLIF_FIYAT FROM TEKLIF_URUNLER WHERE SIRANU=2", 1000.5},
            {"SELECT TEKLIF_KDV_TUTAR FROM TEKLIF_URUNLER WHERE SIRANU=2", 171.085},
            {"SELECT TEKLIF_TOPLAM_TUTAR FROM TEKLIF_URUNLER WHERE SIRANU=1", 280.25},
            {"SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='USD'", 1.5947},
            {"SELECT EFEKTIF_SATIS FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'", 2.2240},
        };
        for (const auto& s : sayilar) QVERIFY2(sayi(QLatin1String(s.sql)) == f(s.deger), s.sql);

        // The settings the old database stored stay, the sales VAT of its time among them.
        QCOMPARE(sayi(QStringLiteral("SELECT SATIS_KDV_ORAN FROM AYARLAR")), 18.0);

        // Texts with Turkish letters and the stamps.
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT MUSTERI_AD FROM TEKLIFLER")),
                 QStringLiteral("Güneş Elektrik Ltd. Şti."));
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT TEKLIF_KONU FROM TEKLIFLER")),
                 QStringLiteral("Şalt panoları"));
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT KULLANICI_TAMAD FROM YETKILILER WHERE "
                                              "PK_YETKILILER=2")),
                 QStringLiteral("Ayşe Çelik"));

        // The storage reads the old quote whole.
        TTeklifBelgesi b;
        QVERIFY(TTeklifDeposu().Yukle(125, b));
        QCOMPARE(b.satirlar.size(), 2);
        QCOMPARE(b.teklif.numara(), QStringLiteral("2011-00125"));
        QCOMPARE(b.satirlar[1].urunAd, QStringLiteral("Pano gövdesi"));
        QCOMPARE(b.BilgiSatiri(),
                 QStringLiteral("Kayıt#:125, Ekleyen:ayşe 05.03.2011 14:20, Değiştiren:admin "
                                "07.03.2011 09:05"));
    }

    // Run after the upgrade: the old plain passwords sign in once and are replaced.
    void eskiParolaIleGiris_data() {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<int>("yetki");
        QTest::newRow("admin") << "admin"
                               << "Eski1234" << 1;
        QTest::newRow("ayşe") << "AYŞE"
                              << "Gizli-99" << 0;
    }
    void eskiParolaIleGiris() {
        QFETCH(QString, ad);
        QFETCH(QString, parola);
        QFETCH(int, yetki);
        QVERIFY(!KullaniciGirisi(ad, parola + QLatin1Char('x')).bulundu);
        const TGirisSonucu g = KullaniciGirisi(ad, parola);
        QVERIFY2(g.bulundu, qPrintable(g.hata));
        QVERIFY2(g.uyari.isEmpty(), qPrintable(g.uyari));
        QCOMPARE(g.yetki, yetki);
        const QString saklanan =
            vtMetin(*dm1, QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE KULLANICI_AD=?"),
                    {g.kullanici});
        QVERIFY2(saklanan.startsWith(QLatin1String("$argon2id$")), qPrintable(saklanan.left(10)));
        QVERIFY(!saklanan.contains(parola));
        // The hashed form signs in too.
        QVERIFY(KullaniciGirisi(ad, parola).bulundu);
    }
};

QTEST_GUILESS_MAIN(TstEskiVt)
#include "tst_eskivt.moc"
