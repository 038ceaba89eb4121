/*
 * Tests the Firebird schema upgrade. Each case builds a test database through TTestVeritabani at a
 * chosen version and runs VeritabaniniGuncelle or a TdmVeritabani module's Guncelle. It then reads
 * the system tables and rows back through the global dm1 with the vtListe, vtTamsayi, vtMetin and
 * vtOndalik helpers. The cases cover a version-0 database climbing to SonSurum, the seed rows, and
 * column order and types. They also cover upgrades from older versions that must keep data, newer
 * or damaged databases, a version write that fails, two programs upgrading at once under the
 * VT_KILITLER lock, a bounded lock wait, and the per-version scripts.
 */
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <future>
#include <thread>

#include "core/dm1.h"
#include "core/dmveritabani.h"
#include "core/vtolustur.h"
#include "quotes/teklifsecenekleri.h"
#include "testvt.h"
#include "vtsorgu.h"

namespace {
// Names of user tables from RDB$RELATIONS, with a NULL system flag counted as 0. TRIM drops the
// blank padding of the catalog's fixed-width name column. ORDER BY 1 sorts alphabetically, so the
// result can be compared with kTablolar as a whole list.
QStringList tablolar() {
    return vtListe(*dm1, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                        "COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY 1"));
}
// Column names of one table in stored position order, so the tests can check both which columns
// exist and where each one sits. The table name is bound as a parameter and compared with the
// catalog as stored, so callers pass it in upper case.
QStringList kolonlar(const QString& tablo) {
    return vtListe(
        *dm1,
        QStringLiteral(
            "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=? "
            "ORDER BY RDB$FIELD_POSITION"),
        {tablo});
}
// Field type code of a column: 10 FLOAT, 27 DOUBLE PRECISION, 37 VARCHAR.
int kolonTuru(const QString& tablo, const QString& kolon) {
    // Joins the column row to its domain in RDB$FIELDS, because the type code sits on the domain
    // named by RDB$FIELD_SOURCE, not on the column row itself.
    return vtTamsayi(
        *dm1,
        QStringLiteral("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                       "ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME=? AND "
                       "R.RDB$FIELD_NAME=?"),
        {tablo, kolon});
}
// Every user table the fully upgraded schema must have, in the order tablolar() returns them. A
// table added by a new version step fails bosVeritabaniEnYeniSurume until it is listed here.
const QStringList kTablolar = {
    "ALANLAR",        "AYARLAR",    "DOVIZLER",      "DOVIZ_KURLAR",    "ILLER",
    "METINLER",       "MUSTERILER", "TEKLIFLER",     "TEKLIF_DURUMLAR", "TEKLIF_GECMISI",
    "TEKLIF_URUNLER", "URUNLER",    "URUN_BIRIMLER", "VT_KILITLER",     "YETKILILER"};
}  // namespace

// Qt Test runs each private slot as a case, and a slot named X_data supplies the rows for slot X.
class TstSema : public QObject {
    Q_OBJECT
  private slots:
    // Upgrades a version-0 database in two stages. The free function VeritabaniniGuncelle stops at
    // 23, and only a TdmVeritabani given the administrator password reaches SonSurum. After that
    // the tables, generators and active triggers must match exactly.
    void bosVeritabaniEnYeniSurume() {
        TTestVeritabani vt(0);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QCOMPARE(vtSurum(*dm1), 0);
        QCOMPARE(VeritabaniniGuncelle(),
                 23);  // no initial password in this installation: step 24 cannot run
        QCOMPARE(vtSurum(*dm1), 23);
        // No administrator row is present yet, because step 24 did not run.
        QVERIFY(!vtVarMi(*dm1, QStringLiteral("SELECT 1 FROM YETKILILER")));

        // The module holds the administrator password, which lets it prepare step 24 and carry the
        // database from 23 to SonSurum.
        TdmVeritabani modul(TTestVeritabani::yoneticiParolasi());
        QCOMPARE(modul.Guncelle(), TdmVeritabani::SonSurum());
        QCOMPARE(vtSurum(*dm1), TdmVeritabani::SonSurum());
        QCOMPARE(tablolar(), kTablolar);
        // Generators use the same system-flag filter as the tables. Any generator added or renamed
        // by a step must be added to this exact list.
        QCOMPARE(vtListe(*dm1,
                         QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                        "COALESCE(RDB$SYSTEM_FLAG,0)=0 ORDER BY 1")),
                 (QStringList{"GEN_TEKLIF_GECMISI", "MUSTERILER_PK_MUSTERILER_GEN",
                              "TEKLIFLER_PK_TEKLIFLER_GEN", "URUNLER_PK_URUNLER_GEN",
                              "YETKILILER_PK_YETKILILER_GEN"}));
        // Only active triggers count. The BI_ names pair with the generators above, and the
        // history table also has a BUD_ trigger.
        QCOMPARE(
            vtListe(*dm1,
                    QStringLiteral(
                        "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE "
                        "COALESCE(RDB$SYSTEM_FLAG,0)=0 AND RDB$TRIGGER_INACTIVE=0 ORDER BY 1")),
            (QStringList{"BI_MUSTERILER_PK_MUSTERILER", "BI_TEKLIFLER_PK_TEKLIFLER",
                         "BI_TEKLIF_GECMISI", "BI_URUNLER_PK_URUNLER",
                         "BI_YETKILILER_PK_YETKILILER", "BUD_TEKLIF_GECMISI"}));
    }

    // Checks what the seed steps leave in a default test database: row counts per table, the
    // settings row's values, currency symbols, provinces with Turkish letters, units, quote states
    // and the administrator account.
    void tohumSatirlari() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        // The table name is concatenated into the SQL, so this lambda only takes the fixed names
        // below.
        auto say = [](const char* t) {
            return vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t));
        };
        QCOMPARE(say("AYARLAR"), 1);
        QCOMPARE(say("DOVIZLER"), 17);
        QCOMPARE(say("ILLER"), 82);
        QCOMPARE(say("ALANLAR"), 20);
        QCOMPARE(say("URUN_BIRIMLER"), 7);
        QCOMPARE(say("TEKLIF_DURUMLAR"), 4);
        QCOMPARE(say("YETKILILER"), 1);
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT FIRMA_AD FROM AYARLAR")),
                 QStringLiteral("<FİRMA ADI>"));
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT TEKLIF_KUR_TURU FROM AYARLAR")),
                 QStringLiteral("DÖVİZ SATIŞ"));
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT TEKLIF_NUMARA_SABLON FROM AYARLAR")),
                 QStringLiteral("%YYYY%-%TTTTT%"));
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT TEKLIF_GUN FROM AYARLAR")), 5);
        // Columns added later carry their default for new rows; the existing settings row reads
        // NULL.
        QVERIFY(
            vtMetin(*dm1, QStringLiteral(
                              "SELECT RDB$DEFAULT_SOURCE FROM RDB$RELATION_FIELDS WHERE "
                              "RDB$RELATION_NAME='AYARLAR' AND RDB$FIELD_NAME='KUR_GUNCELLE_SAAT'"))
                .contains(QLatin1String("08:00:00")));
        QCOMPARE(vtMetin(*dm1, QStringLiteral(
                                   "SELECT DOVIZ_SEMBOL FROM DOVIZLER WHERE PK_DOVIZLER='EUR'")),
                 QStringLiteral("€"));
        QCOMPARE(vtMetin(*dm1, QStringLiteral(
                                   "SELECT DOVIZ_SEMBOL FROM DOVIZLER WHERE PK_DOVIZLER='GBP'")),
                 QStringLiteral("£"));
        // Only three of the 17 seeded currencies are enabled, and ORDER BY 1 sorts them by code.
        QCOMPARE(
            vtListe(*dm1, QStringLiteral(
                              "SELECT PK_DOVIZLER FROM DOVIZLER WHERE KULLANILSIN=1 ORDER BY 1")),
            (QStringList{"EUR", "TL", "USD"}));
        // Two rows share PK_ILLER 34, so ordering by ALAN_KOD gives them a fixed order for the
        // list comparison.
        QCOMPARE(vtListe(*dm1, QStringLiteral(
                                   "SELECT IL_AD FROM ILLER WHERE PK_ILLER=34 ORDER BY ALAN_KOD")),
                 (QStringList{"İstanbul-Avrupa", "İstanbul-Anadolu"}));
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT IL FROM ILLER WHERE PK_ILLER=35")),
                 QStringLiteral("İZMIR"));
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT IL FROM ILLER WHERE PK_ILLER=76")),
                 QStringLiteral("IĞDIR"));
        // PLAKA_KOD is text with a leading zero, so it reads "01" and not 1.
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT PLAKA_KOD FROM ILLER WHERE PK_ILLER=1")),
                 QStringLiteral("01"));
        QCOMPARE(
            vtMetin(*dm1, QStringLiteral("SELECT BIRIM_AD FROM URUN_BIRIMLER WHERE PK_BIRIM='m²'")),
            QStringLiteral("Metre Kare"));
        QCOMPARE(
            vtListe(*dm1,
                    QStringLiteral(
                        "SELECT TEKLIF_DURUM_AD FROM TEKLIF_DURUMLAR ORDER BY PK_TEKLIF_DURUMLAR")),
            (QStringList{"Taslak", "Beklemede", "Kabul", "Red"}));
        // Every one of the 20 seeded field rows is optional.
        QCOMPARE(
            vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM ALANLAR WHERE ALAN_ZORUNLU=0")),
            20);

        // The administrator, with a hashed password; the generator is past its key.
        QSqlQuery q(dm1->vt().baglanti());
        QVERIFY(
            q.exec(QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, KULLANICI_TAMAD, PAROLA, "
                                  "YETKI, ETKIN FROM YETKILILER")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("admin"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("YÖNETİCİ"));
        QVERIFY(q.value(3).toString().startsWith(QLatin1String("$argon2id$")));
        QCOMPARE(q.value(4).toInt(), 1);
        QCOMPARE(q.value(5).toInt(), 1);
        QVERIFY(dm1->vt().Calistir(
            QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD) VALUES ('ali')")));
        // Expects 2. The seeded administrator holds key 1, so a generator left at 0 would hand out
        // 1 again.
        QCOMPARE(
            vtTamsayi(*dm1, QStringLiteral(
                                "SELECT PK_YETKILILER FROM YETKILILER WHERE KULLANICI_AD='ali'")),
            2);
    }

    // A new database starts at today's standard sales VAT; what the quotes take is
    // the stored rate, and a row without one reads the standard rate too.
    void satisKdvOrani_data() {
        QTest::addColumn<QVariant>("saklanan");  // invalid: the row as a new database has it
        QTest::addColumn<double>("beklenen");
        QTest::newRow("yeni veritabanı") << QVariant() << 20.0;
        // A valid but null double writes an explicit NULL into the column, and SatisKdvOrani must
        // still answer 20.
        QTest::newRow("oran yok") << QVariant(QMetaType(QMetaType::Double)) << 20.0;
        // A stored rate takes precedence over the standard one.
        QTest::newRow("saklanan 18") << QVariant(18.0) << 18.0;
    }
    // A new TTestVeritabani is built for each data row, so each row's update is made on the
    // database that row builds.
    void satisKdvOrani() {
        QFETCH(QVariant, saklanan);
        QFETCH(double, beklenen);
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        // Skipping the update for the first row checks the value the new database really holds,
        // not one written by the test.
        if (saklanan.isValid())
            QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE AYARLAR SET SATIS_KDV_ORAN = ?"),
                                       {saklanan}));
        // SatisKdvOrani reads through the raw connection and returns a result object. Its message
        // is printed on failure, and dereferencing it gives the rate.
        const TDegerSonucu<double> oran = TeklifSecenekleri::SatisKdvOrani(dm1->vt().baglanti());
        QVERIFY2(oran.basarili(), qPrintable(oran.mesaj()));
        QCOMPARE(*oran, beklenen);
    }

    // Pins column counts, positions and the type codes of money columns in the fully upgraded
    // schema.
    void kolonSirasiVeTurleri() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        const QStringList ayarlar = kolonlar(QStringLiteral("AYARLAR"));
        QCOMPARE(ayarlar.size(), 38);
        QCOMPARE(ayarlar.first(), QStringLiteral("TEKLIF_GUN"));
        // Index 25 is the version column, and the twelve names after it are the columns later
        // steps append, in order. A new column appended to AYARLAR raises the count of 38 and must
        // be added at the end of this list.
        QCOMPARE(ayarlar.at(25), QStringLiteral("VTSURUMNU"));
        QCOMPARE(ayarlar.mid(26),
                 (QStringList{"KUR_GUNCELLE_OTO", "KUR_GUNCELLE_SAAT", "RAPOR_USTBILGI_STD",
                              "RAPOR_ALTBILGI_STD", "RAPOR_USTBILGI_SBASLAT_STD",
                              "RAPOR_ALTBILGI_SBASLAT_STD", "RAPOR_USTBILGI_AD_STD",
                              "RAPOR_ALTBILGI_AD_STD", "UYG_1_IMZA", "UYG_2_IMZA", "UYG_MANIFEST",
                              "UYG_MANIFEST_IMZA"}));
        const QStringList teklif = kolonlar(QStringLiteral("TEKLIFLER"));
        // TEKLIFLER must have 57 columns, with the USD rate at position 6 and DEGISTIR_KULLANICI
        // last.
        QCOMPARE(teklif.size(), 57);
        QCOMPARE(teklif.at(6), QStringLiteral("TEKLIF_KUR_USD"));
        QCOMPARE(teklif.last(), QStringLiteral("DEGISTIR_KULLANICI"));
        QCOMPARE(kolonlar(QStringLiteral("TEKLIF_URUNLER")).size(), 20);
        QCOMPARE(kolonlar(QStringLiteral("DOVIZ_KURLAR")).last(), QStringLiteral("KAYIT_TARIH"));
        // Type code 27 on every money column shows that they are double precision after the
        // upgrade, where older versions had FLOAT.
        QCOMPARE(kolonTuru(QStringLiteral("TEKLIFLER"), QStringLiteral("TEKLIF_GENEL_TOPLAM")), 27);
        QCOMPARE(kolonTuru(QStringLiteral("TEKLIF_URUNLER"), QStringLiteral("TEKLIF_FIYAT")), 27);
        QCOMPARE(kolonTuru(QStringLiteral("DOVIZ_KURLAR"), QStringLiteral("DOVIZ_SATIS")), 27);
        QCOMPARE(kolonTuru(QStringLiteral("AYARLAR"), QStringLiteral("SATIS_KDV_ORAN")), 27);
        QCOMPARE(kolonTuru(QStringLiteral("URUNLER"), QStringLiteral("URUN_SATIS_FIYAT")), 27);
        // Some index on TEKLIF_URUNLER must cover PK_TEKLIFLER. The join matches index segments to
        // the index of that table.
        QVERIFY(vtVarMi(
            *dm1, QStringLiteral("SELECT 1 FROM RDB$INDEX_SEGMENTS S JOIN RDB$INDICES I ON "
                                 "I.RDB$INDEX_NAME=S.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME="
                                 "'TEKLIF_URUNLER' AND S.RDB$FIELD_NAME='PK_TEKLIFLER'")));
        // The euro and pound stay single WIN1254 characters.
        QCOMPARE(
            vtTamsayi(
                *dm1,
                QStringLiteral(
                    "SELECT OCTET_LENGTH(DOVIZ_SEMBOL) FROM DOVIZLER WHERE PK_DOVIZLER='EUR'")),
            1);
    }

    // Amounts with cents must come back exact. 250000.07 needs eight significant digits and
    // 1234567.89 needs nine, more than a single-precision FLOAT keeps, so equality holds only with
    // double precision.
    void kuruslarKaybolmaz() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QVERIFY(dm1->vt().Calistir(
            QStringLiteral(
                "INSERT INTO TEKLIFLER (TEKLIF_GENEL_TOPLAM, TEKLIF_TUTAR) VALUES (?, ?)"),
            {250000.07, 1234567.89}));
        QCOMPARE(vtOndalik(*dm1, QStringLiteral("SELECT TEKLIF_GENEL_TOPLAM FROM TEKLIFLER")),
                 250000.07);
        QCOMPARE(vtOndalik(*dm1, QStringLiteral("SELECT TEKLIF_TUTAR FROM TEKLIFLER")), 1234567.89);
    }

    // Starts at version 25, before KUR_GUNCELLE_OTO exists, and changes the company name before
    // upgrading. The later columns must appear while the changed name survives.
    void surum25tenSonrakiAdimlar() {
        TTestVeritabani vt(25);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QVERIFY(!kolonlar(QStringLiteral("AYARLAR")).contains(QStringLiteral("KUR_GUNCELLE_OTO")));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE AYARLAR SET FIRMA_AD='Değişti'")));
        TdmVeritabani modul(TTestVeritabani::yoneticiParolasi());
        QCOMPARE(modul.Guncelle(), TdmVeritabani::SonSurum());
        // Seed steps did not run again.
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT FIRMA_AD FROM AYARLAR")),
                 QStringLiteral("Değişti"));
        QVERIFY(kolonlar(QStringLiteral("AYARLAR")).contains(QStringLiteral("KUR_GUNCELLE_OTO")));
        QVERIFY(
            kolonlar(QStringLiteral("AYARLAR")).contains(QStringLiteral("RAPOR_ALTBILGI_AD_STD")));
        QVERIFY(kolonlar(QStringLiteral("DOVIZ_KURLAR")).contains(QStringLiteral("KAYIT_TARIH")));
        // vtTamsayi reads 0 for the new flag on the settings row that existed before the column
        // was added.
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT KUR_GUNCELLE_OTO FROM AYARLAR")), 0);
    }

    // At version 28 the money columns are still FLOAT. Rows written there, including a plain-text
    // password, must survive the type change unchanged.
    void surum28VerileriKorunur() {
        TTestVeritabani vt(28);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QCOMPARE(kolonTuru(QStringLiteral("TEKLIFLER"), QStringLiteral("TEKLIF_TUTAR")),
                 10);  // still FLOAT
        // A plain password of an older database, quotes and lines stored in FLOAT.
        QVERIFY(dm1->vt().Calistir(
            QStringLiteral("INSERT INTO YETKILILER (PK_YETKILILER, KULLANICI_AD, "
                           "PAROLA, YETKI) VALUES (7, 'eski', '1234', 0)")));
        QVERIFY(dm1->vt().Calistir(QStringLiteral(
            "INSERT INTO TEKLIFLER (TEKLIF_NU, TEKLIF_TUTAR, TEKLIF_KUR_USD, MUSTERI_AD) "
            "VALUES ('2026-00001', 1234.5, 32.125, 'Çağlar Ltd.')")));
        QVERIFY(dm1->vt().Calistir(QStringLiteral(
            "INSERT INTO TEKLIF_URUNLER (PK_TEKLIFLER, TEKLIF_MIKTAR, TEKLIF_FIYAT, SIRANU) "
            "SELECT PK_TEKLIFLER, 3, 411.5, 1 FROM TEKLIFLER")));
        QVERIFY(dm1->vt().Calistir(
            QStringLiteral("INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, DOVIZ_SATIS, KAYNAK) "
                           "VALUES ('2026-12-14', 'USD', 34.5678, 1)")));
        // FLOAT may hold a rate only approximately, since 34.5678 has no exact binary form. So the
        // values read before the upgrade are what must come back, not the literals.
        const double usdOnce =
            vtOndalik(*dm1, QStringLiteral("SELECT TEKLIF_KUR_USD FROM TEKLIFLER"));
        const double kurOnce =
            vtOndalik(*dm1, QStringLiteral("SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR"));

        TdmVeritabani modul(TTestVeritabani::yoneticiParolasi());
        QCOMPARE(modul.Guncelle(), TdmVeritabani::SonSurum());
        // 1234.5 and 411.5 are exact in binary, so these can be compared with literals.
        QCOMPARE(vtOndalik(*dm1, QStringLiteral("SELECT TEKLIF_TUTAR FROM TEKLIFLER")), 1234.5);
        QCOMPARE(vtOndalik(*dm1, QStringLiteral("SELECT TEKLIF_KUR_USD FROM TEKLIFLER")), usdOnce);
        QCOMPARE(vtOndalik(*dm1, QStringLiteral("SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR")), kurOnce);
        QCOMPARE(vtOndalik(*dm1, QStringLiteral("SELECT TEKLIF_FIYAT FROM TEKLIF_URUNLER")), 411.5);
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT MUSTERI_AD FROM TEKLIFLER")),
                 QStringLiteral("Çağlar Ltd."));
        // The plain password is left as it was; the upgrade does not rehash it.
        QCOMPARE(
            vtMetin(*dm1, QStringLiteral("SELECT PAROLA FROM YETKILILER WHERE PK_YETKILILER=7")),
            QStringLiteral("1234"));
        QCOMPARE(kolonTuru(QStringLiteral("TEKLIFLER"), QStringLiteral("TEKLIF_TUTAR")), 27);
        // The generator moved past the highest key.
        QVERIFY(dm1->vt().Calistir(
            QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD) VALUES ('yeni')")));
        // Expects 8, because key 7 was written directly without drawing from the generator.
        QCOMPARE(
            vtTamsayi(*dm1, QStringLiteral(
                                "SELECT PK_YETKILILER FROM YETKILILER WHERE KULLANICI_AD='yeni'")),
            8);
    }

    // At the latest version the upgrade must only read the version and stop. sorguSayaci counts
    // statements on the connection, so any extra step or check shows up as a difference above 1.
    void enYenideHicbirSeyYapilmaz() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        const qint64 once = dm1->vt().sorguSayaci();
        QCOMPARE(VeritabaniniGuncelle(), TdmVeritabani::SonSurum());
        QCOMPARE(dm1->vt().sorguSayaci() - once, 1);  // the version query alone
    }

    // A version above SonSurum is returned unchanged and the database is left untouched, so a
    // build that knows fewer steps never lowers or rewrites it.
    void dahaYeniVeritabaninaDokunulmaz() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE AYARLAR SET VTSURUMNU=99")));
        QCOMPARE(VeritabaniniGuncelle(), 99);
        QCOMPARE(vtSurum(*dm1), 99);
    }

    // Dropping AYARLAR makes the version read 0. The upgrade then gets through steps 1 and 2,
    // fails on step 3, and returns 2 with an error text containing "3.".
    void tutarsizVeritabani2deDurur() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DROP TABLE AYARLAR")));
        QCOMPARE(vtSurum(*dm1), 0);
        QString hata;
        TdmVeritabani modul(TTestVeritabani::yoneticiParolasi());
        QCOMPARE(modul.Guncelle(0, &hata), 2);
        QCOMPARE(vtSurum(*dm1), 2);
        QVERIFY(hata.contains(QLatin1String("3.")));
        // The next attempt stops at the same place.
        QCOMPARE(modul.Guncelle(), 2);
    }

    // A step whose version cannot be written is not recorded as done, and its last
    // statement is taken back with the version: the next upgrade runs it again.
    void surumYazilamazsaAdimSayilmaz() {
        // Starts at 32 and adds a trigger that raises an exception only when the version is set to
        // 33. Step 33's statements run, but writing its version fails.
        TTestVeritabani vt(32);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QVERIFY(
            dm1->vt().Calistir(QStringLiteral("CREATE EXCEPTION TEST_SURUM 'surum yazilamaz'")));
        QVERIFY(dm1->vt().Calistir(
            QStringLiteral("CREATE TRIGGER TEST_SURUM_RED FOR AYARLAR BEFORE UPDATE AS BEGIN "
                           "IF (NEW.VTSURUMNU = 33) THEN EXCEPTION TEST_SURUM; END")));
        TdmVeritabani modul(TTestVeritabani::yoneticiParolasi());
        QString hata;
        // The version stays 32 and VT_KILITLER is absent, which shows that the table step 33
        // creates was rolled back along with the failed version write.
        QCOMPARE(modul.Guncelle(0, &hata), 32);
        QVERIFY2(hata.contains(QLatin1String("33.")), qPrintable(hata));
        QCOMPARE(vtSurum(*dm1), 32);
        QVERIFY(!tablolar().contains(QLatin1String("VT_KILITLER")));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DROP TRIGGER TEST_SURUM_RED")));
        // With the trigger dropped, the same module upgrades to the end, and the lock table now
        // exists.
        QCOMPARE(modul.Guncelle(0, &hata), TdmVeritabani::SonSurum());
        QVERIFY(tablolar().contains(QLatin1String("VT_KILITLER")));
    }

    // Two programs upgrading the same database at once: the second waits for the
    // first, reads the version again and runs nothing twice. The other program
    // runs in a thread of its own with its own connection; it takes the upgrade
    // lock, does step 32 by hand and commits a moment later.
    void ikiProgramAyniAnda_data() {
        // Runs the case once against an embedded database and once against a Firebird server. The
        // server row is skipped when none is configured.
        QTest::addColumn<bool>("sunucu");
        QTest::newRow("embedded") << false;
        QTest::newRow("server") << true;
    }
    void ikiProgramAyniAnda() {
        QFETCH(bool, sunucu);
        if (sunucu && !TTestVeritabani::sunucuVar())
            QSKIP("no Firebird test server (DORVANTA_TEST_SERVER); scripts/test starts one");
        // At version 33 (the lock table is there), then back to 31: step 32's indexes removed.
        TTestVeritabani vt(33, sunucu ? TTestVeritabani::Tur::Sunucu : TTestVeritabani::Tur::Yerel);
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        // Dropping these three indexes and setting the version to 31 makes step 32 look undone,
        // while VT_KILITLER from step 33 stays for the lock.
        for (const char* ix :
             {"IX_TEKLIF_URUNLER_TEKLIF", "IX_DOVIZ_KURLAR_TARIH", "IX_TEKLIFLER_TARIH"})
            QVERIFY(dm1->vt().Calistir(QStringLiteral("DROP INDEX ") + QLatin1String(ix)));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE AYARLAR SET VTSURUMNU = 31")));

        // The connection details are copied before the thread starts because the thread opens its
        // own connection; a QSqlDatabase connection may only be used in the thread that created
        // it.
        const TBaglantiBilgisi bilgi = vt.bilgi();
        // kilitAlindi tells the main thread the lock row is held, and sonuc carries the thread's
        // error text back. The thread sets each of them once on every path, so neither wait can
        // hang.
        std::promise<void> kilitAlindi;
        std::promise<QString> sonuc;
        std::thread oteki([&] {
            QString hata;
            {
                QSqlDatabase db =
                    TTestVeritabani::BaglantiAc(bilgi, QStringLiteral("oteki-program"));
                // Errors collect in hata. Once it is set, calistir skips the remaining statements,
                // so the first failure is the one reported.
                if (!db.isOpen() || !db.transaction()) hata = db.lastError().text();
                QSqlQuery q(db);
                auto calistir = [&](const QString& sql) {
                    if (hata.isEmpty() && !q.exec(sql)) hata = sql + q.lastError().text();
                };
                // UPDATE OR INSERT on KILIT_AD 'SURUM' writes the lock row inside the open
                // transaction, and keeps it from other writers until commit.
                calistir(
                    QStringLiteral("UPDATE OR INSERT INTO VT_KILITLER (KILIT_AD) VALUES "
                                   "('SURUM') MATCHING (KILIT_AD)"));
                // Signalled only after the lock row is written, so the main thread's upgrade
                // starts while the lock is already taken.
                kilitAlindi.set_value();
                // The 800 ms pause keeps the lock held while the main upgrade is blocked on it.
                // Step 32's indexes and version 33 are then written in the same transaction.
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                calistir(QStringLiteral(
                    "CREATE INDEX IX_TEKLIF_URUNLER_TEKLIF ON TEKLIF_URUNLER (PK_TEKLIFLER)"));
                calistir(QStringLiteral(
                    "CREATE INDEX IX_DOVIZ_KURLAR_TARIH ON DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER)"));
                calistir(
                    QStringLiteral("CREATE INDEX IX_TEKLIFLER_TARIH ON TEKLIFLER (TEKLIF_TARIH)"));
                calistir(QStringLiteral("UPDATE AYARLAR SET VTSURUMNU = 33"));
                // Commits only if every statement succeeded.
                if (hata.isEmpty() && !db.commit()) hata = db.lastError().text();
                // The query and connection handles are released inside the block so that none
                // remain when removeDatabase runs; Qt warns about a connection still in use
                // otherwise.
                q = QSqlQuery();
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("oteki-program"));
            sonuc.set_value(hata);
        });
        // Waits for the lock row before upgrading, so the upgrade meets a taken lock.
        kilitAlindi.get_future().wait();
        TdmVeritabani modul(TTestVeritabani::yoneticiParolasi());
        QString hata;
        // Expected to wait for the other program's commit, read version 33 again and run only the
        // steps after it.
        const int ulasilan = modul.Guncelle(0, &hata);
        oteki.join();
        const QString otekiHata = sonuc.get_future().get();
        QVERIFY2(otekiHata.isEmpty(), qPrintable(otekiHata));
        QVERIFY2(hata.isEmpty(), qPrintable(hata));
        QCOMPARE(ulasilan, TdmVeritabani::SonSurum());
        // Five IX_ indexes: the three re-created by the other program, once each, plus two others.
        // A second CREATE INDEX of the same name would have failed and shown up as an error.
        QCOMPARE(
            vtTamsayi(
                *dm1,
                QStringLiteral(
                    "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME STARTING WITH 'IX_'")),
            5);
    }

    // The lock waits for a bounded time, then says why.
    void kilitBeklemesiSinirli() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        // Only the version number goes back to 32. VT_KILITLER stays, so the holder below can lock
        // its row.
        QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE AYARLAR SET VTSURUMNU = 32")));
        // cloneDatabase opens a second connection to the same database, acting as the other
        // program.
        QSqlDatabase db =
            QSqlDatabase::cloneDatabase(dm1->vt().baglanti(), QStringLiteral("tutucu"));
        QVERIFY(db.open());
        QVERIFY(db.transaction());
        {
            QSqlQuery q(db);
            // Holds the SURUM lock row in a transaction that stays open until after the upgrade
            // attempt.
            QVERIFY(
                q.exec(QStringLiteral("UPDATE OR INSERT INTO VT_KILITLER (KILIT_AD) VALUES "
                                      "('SURUM') MATCHING (KILIT_AD)")));
        }
        TdmVeritabani modul(TTestVeritabani::yoneticiParolasi());
        // A short wait limit keeps the case fast; Guncelle gives up after it instead of waiting
        // for the holder.
        modul.setKilitBekleme(300);
        QString hata;
        // The version stays 32, and the error text says another program holds the lock.
        QCOMPARE(modul.Guncelle(0, &hata), 32);
        QVERIFY2(hata.contains(QStringLiteral("Başka bir program")), qPrintable(hata));
        // Rolling back releases the lock row. The QSqlDatabase copy is cleared before
        // removeDatabase so that no handle remains.
        db.rollback();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tutucu"));
    }

    // Checks SurumBetigi without any database. Version 0, versions past SonSurum and 25 give empty
    // text, the listed seed steps start with DELETE FROM, and step 24 depends on the password.
    void betikler() {
        // Any password works here, since only the script text is examined.
        TdmVeritabani modul(QStringLiteral("p"));
        QVERIFY(modul.SurumBetigi(0).isEmpty());
        QVERIFY(modul.SurumBetigi(TdmVeritabani::SonSurum() + 1).isEmpty());
        QVERIFY(modul.SurumBetigi(25).isEmpty());
        // Each of these seed steps starts by deleting the table's rows, so running it again
        // replaces the seed instead of adding a second copy.
        for (int n : {2, 4, 6, 9, 16, 21})
            QVERIFY2(modul.SurumBetigi(n).startsWith(QLatin1String("DELETE FROM")),
                     qPrintable(QString::number(n)));
        QVERIFY(modul.SurumBetigi(24).contains(QLatin1String("DELETE FROM YETKILILER")));
        QVERIFY(modul.SurumBetigi(24).contains(QLatin1String("$argon2id$")));
        // A module built without a password is not ready for step 24 and gives an empty script for
        // it, which is where VeritabaniniGuncelle stops at 23.
        QVERIFY(!TdmVeritabani().BetikHazirMi(24));
        QVERIFY(TdmVeritabani().SurumBetigi(24).isEmpty());
    }
};

// Runs the cases without a GUI application object. The moc include below is needed because this
// source file defines a Q_OBJECT class.
QTEST_GUILESS_MAIN(TstSema)
#include "tst_sema.moc"
