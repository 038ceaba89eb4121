/*
 * Runs the shared database helpers against one embedded test database, made in initTestCase and
 * released in cleanupTestCase, through the dm1 pointer. Slots run in order on the same data, so
 * each case that counts rows first empties the table it counts. The cases pin down the neutral
 * answers of the unchecked query helpers on failure, and parameter binding, generators and
 * triggers. They also cover text encoding, TIslem's nesting and commit rules, and the checked
 * result types that carry an error message.
 */
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include "core/dm1.h"
#include "core/dmveritabani.h"
#include "core/suresiniri.h"
#include "testvt.h"
#include "vtsorgu.h"

// The shared operations on a fresh embedded database.
class TstDm1 : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        // Every later slot needs the database, so a failed setup stops here with its message.
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }
    void cleanupTestCase() { vt.reset(); }

    void notrDegerler_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("no row") << "SELECT PK_DOVIZLER FROM DOVIZLER WHERE 1=0";
        QTest::newRow("syntax error") << "SELEC nonsense FROM";
        QTest::newRow("missing table") << "SELECT X FROM YOK_BOYLE";
        QTest::newRow("null") << "SELECT CAST(NULL AS INTEGER) FROM RDB$DATABASE";
        QTest::newRow("not a number") << "SELECT 'abc' FROM RDB$DATABASE";
    }
    void notrDegerler() {
        QFETCH(QString, sql);
        // No row, bad SQL, a missing table, NULL and a non-number all give 0 from vtTamsayi and
        // 0.0 from vtOndalik instead of an error.
        QCOMPARE(vtTamsayi(*dm1, sql), 0);
        QCOMPARE(vtOndalik(*dm1, sql), 0.0);
        // The 'abc' row is a real text row, so vtMetin would return it and vtVarMi would find it;
        // it is skipped for those two checks.
        if (!sql.contains(QLatin1String("'abc'"))) {
            QCOMPARE(vtMetin(*dm1, sql), QString());
            // The NULL row returns one row whose value is null, so vtVarMi may find it.
            QVERIFY(!vtVarMi(*dm1, sql) || sql.contains(QLatin1String("NULL")));
        }
    }

    void degerler() {
        // These counts and values come from the data the schema creates.
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM DOVIZLER")), 17);
        QCOMPARE(vtOndalik(*dm1, QStringLiteral("SELECT SATIS_KDV_ORAN FROM AYARLAR")), 20.0);
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT DOVIZ_AD FROM DOVIZLER WHERE PK_DOVIZLER=?"),
                         {QStringLiteral("GBP")}),
                 QStringLiteral("İngiliz Sterlini"));
        // vtListe gives the first column of every row as text, in query order.
        QCOMPARE(vtListe(*dm1, QStringLiteral(
                                   "SELECT PK_TEKLIF_DURUMLAR FROM TEKLIF_DURUMLAR ORDER BY 1")),
                 (QStringList{"0", "10", "20", "30"}));
        QVERIFY(vtVarMi(*dm1, QStringLiteral("SELECT 1 FROM DOVIZLER WHERE PK_DOVIZLER=?"),
                        {QStringLiteral("EUR")}));
        QVERIFY(!vtVarMi(*dm1, QStringLiteral("SELECT 1 FROM DOVIZLER WHERE PK_DOVIZLER=?"),
                         {QStringLiteral("XXX")}));
        // The list helper is neutral on failure too, giving an empty list.
        QCOMPARE(vtListe(*dm1, QStringLiteral("SELECT X FROM YOK")), QStringList());
    }

    void parametreMetinOlarakKalir() {
        // A value that looks like SQL is compared as text and nothing else.
        const QString kotu = QStringLiteral("EUR' OR '1'='1");
        QVERIFY(
            !vtVarMi(*dm1, QStringLiteral("SELECT 1 FROM DOVIZLER WHERE PK_DOVIZLER=?"), {kotu}));
        // The table is unchanged after the query.
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM DOVIZLER")), 17);
    }

    void yeniID() {
        const int a = vtYeniID(*dm1, QStringLiteral("TEKLIFLER_PK_TEKLIFLER_GEN"));
        const int b = vtYeniID(*dm1, QStringLiteral("TEKLIFLER_PK_TEKLIFLER_GEN"));
        QVERIFY(a > 0);
        // The generator advances by one per call.
        QCOMPARE(b, a + 1);
        QCOMPARE(vtYeniID(*dm1, QStringLiteral("YOK_GEN")), 0);
        // A name with SQL punctuation answers 0, like any unknown generator.
        QCOMPARE(vtYeniID(*dm1, QStringLiteral("X, 1) FROM RDB$DATABASE; --")), 0);
    }

    void tetikAnahtari() {
        // Without a key the trigger draws one; a key taken with YeniID is kept.
        const int once = vtTamsayi(
            *dm1,
            QStringLiteral("SELECT GEN_ID(MUSTERILER_PK_MUSTERILER_GEN, 0) FROM RDB$DATABASE"));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("INSERT INTO MUSTERILER (MUSTERI_AD) VALUES (?)"),
                                   {QStringLiteral("A")}));
        // The insert without a key gets the generator's next value from the trigger.
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral(
                                     "SELECT PK_MUSTERILER FROM MUSTERILER WHERE MUSTERI_AD='A'")),
                 once + 1);
        const int id = vtYeniID(*dm1, QStringLiteral("MUSTERILER_PK_MUSTERILER_GEN"));
        QVERIFY(dm1->vt().Calistir(
            QStringLiteral("INSERT INTO MUSTERILER (PK_MUSTERILER, MUSTERI_AD) VALUES (?, ?)"),
            {id, QStringLiteral("B")}));
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral(
                                     "SELECT PK_MUSTERILER FROM MUSTERILER WHERE MUSTERI_AD='B'")),
                 id);
        // An explicit key does not make the trigger draw again: the generator still stands at id.
        QCOMPARE(vtTamsayi(*dm1,
                           QStringLiteral(
                               "SELECT GEN_ID(MUSTERILER_PK_MUSTERILER_GEN, 0) FROM RDB$DATABASE")),
                 id);
    }

    void betik() {
        // An empty script counts as success.
        QVERIFY(dm1->vt().BetikCalistir(QString()));
        QVERIFY(dm1->vt().BetikCalistir(QStringLiteral("CREATE TABLE B1 (A INTEGER);")));
        QString hata;
        // Statements run in order and stop at the first failure; the first insert stays and the
        // third never runs, so the table holds only 1.
        QVERIFY(
            !dm1->vt().BetikCalistir(QStringLiteral("INSERT INTO B1 VALUES (1); INSERT INTO YOK "
                                                    "VALUES (2); INSERT INTO B1 VALUES (3);"),
                                     &hata));
        QVERIFY(!hata.isEmpty());
        QCOMPARE(vtListe(*dm1, QStringLiteral("SELECT A FROM B1")),
                 QStringList{QStringLiteral("1")});
    }

    void turkceMetin_data() {
        QTest::addColumn<QString>("tablo");
        QTest::addColumn<QString>("kolon");
        QTest::newRow("MUSTERILER.MUSTERI_AD") << "MUSTERILER"
                                               << "MUSTERI_AD";
        QTest::newRow("MUSTERILER.MUSTERI_ACIKLAMA") << "MUSTERILER"
                                                     << "MUSTERI_ACIKLAMA";
        QTest::newRow("URUNLER.URUN_AD") << "URUNLER"
                                         << "URUN_AD";
        QTest::newRow("METINLER.METIN_AD") << "METINLER"
                                           << "METIN_AD";
        QTest::newRow("URUN_BIRIMLER.BIRIM_AD") << "URUN_BIRIMLER"
                                                << "BIRIM_AD";
    }
    void turkceMetin() {
        QFETCH(QString, tablo);
        QFETCH(QString, kolon);
        // Turkish letters in both cases plus euro, pound and superscript two, all present in
        // Windows-1254.
        const QString metin = QStringLiteral("çğıİöşü ÇĞIÖŞÜ € £ ²");
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM ") + tablo));
        QString hata;
        // URUN_BIRIMLER needs its key column PK_BIRIM given explicitly.
        QVERIFY2(dm1->vt().Calistir(QStringLiteral("INSERT INTO ") + tablo + QStringLiteral(" (") +
                                        kolon +
                                        (tablo == QLatin1String("URUN_BIRIMLER")
                                             ? QStringLiteral(", PK_BIRIM) VALUES (?, 'x')")
                                             : QStringLiteral(") VALUES (?)")),
                                    {metin}, &hata),
                 qPrintable(hata));
        QCOMPARE(
            vtMetin(*dm1, QStringLiteral("SELECT ") + kolon + QStringLiteral(" FROM ") + tablo),
            metin);
    }

    void win1254DisiMetinReddedilir() {
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM URUNLER")));
        QString hata;
        // Cyrillic and an emoji have no place in Windows-1254.
        QVERIFY(!dm1->vt().Calistir(QStringLiteral("INSERT INTO URUNLER (URUN_AD) VALUES (?)"),
                                    {QStringLiteral("Привет 😀")}, &hata));
        // The error names the character set, and no row was inserted.
        QVERIFY2(hata.contains(QLatin1String("WIN1254")), qPrintable(hata));
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM URUNLER")), 0);
    }

    void islemGeriAlinir() {
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM METINLER")));
        {
            TIslem islem;
            QVERIFY(islem.basladi());
            QVERIFY(dm1->vt().Calistir(
                QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('geri')")));
            QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM METINLER")), 1);
        }  // not committed
        // Leaving the scope without commit rolled the insert back.
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM METINLER")), 0);
        {
            TIslem islem;
            QVERIFY(dm1->vt().Calistir(
                QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('kalir')")));
            QVERIFY(islem.commit());
        }
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT METIN_AD FROM METINLER")),
                 QStringLiteral("kalir"));
    }

    // A nested part that ends without commit dooms the whole: the outer commit
    // answers false and nothing of either part is stored.
    void icGeriAlmaDisiBozar_data() {
        QTest::addColumn<bool>("acikGeriAl");  // rollback() called, or left by the destructor
        QTest::newRow("rollback") << true;
        QTest::newRow("destructor") << false;
    }
    void icGeriAlmaDisiBozar() {
        QFETCH(bool, acikGeriAl);
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM METINLER")));
        QString hata;
        {
            TIslem dis;
            QVERIFY(dis.basladi());
            QVERIFY(dm1->vt().Calistir(
                QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('dis')")));
            {
                TIslem ic;
                QVERIFY(ic.basladi());
                // A second TIslem on a connection already in a transaction reports itself as
                // nested.
                QVERIFY(ic.icIslem());
                QVERIFY(dm1->vt().Calistir(
                    QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('ic')")));
                if (acikGeriAl) ic.rollback();
            }
            // The inner part ended without commit, so the outer commit fails with this text.
            QVERIFY(!dis.commit(&hata));
            QVERIFY2(hata.contains(QStringLiteral("geri alındı")), qPrintable(hata));
        }
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM METINLER")), 0);
        // The connection is usable afterwards: statements commit on their own again.
        QVERIFY(
            dm1->vt().Calistir(QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('sonra')")));
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM METINLER")), 1);
    }

    // A nested part that commits leaves the decision to the outer one.
    void icOnayDisBekler() {
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM METINLER")));
        {
            TIslem dis;
            {
                // TIslem can also be given the connection; its commit stores nothing alone, as the
                // outer rollback below shows.
                TIslem ic(dm1->vt().baglanti());
                QVERIFY(dm1->vt().Calistir(
                    QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('ic')")));
                QVERIFY(ic.commit());
            }
            dis.rollback();
        }
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM METINLER")), 0);
        {
            TIslem dis;
            {
                TIslem ic;
                QVERIFY(dm1->vt().Calistir(
                    QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('ic')")));
                QVERIFY(ic.commit());
            }
            QVERIFY(dis.commit());
        }
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM METINLER")), 1);
        // An ended transaction cannot be committed again.
        TIslem bir;
        // A TIslem with no statements still commits once; the second commit is refused.
        QVERIFY(bir.commit());
        QVERIFY(!bir.commit());
    }

    // A failing statement inside an open transaction answers false but leaves the
    // transaction to its owner.
    void hataliKomutIslemiBozmaz() {
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM METINLER")));
        TIslem dis;
        QVERIFY(dm1->vt().Calistir(QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('a')")));
        QString hata;
        // The failing statement reports its error while the outer transaction stays open.
        QVERIFY(!dm1->vt().Calistir(QStringLiteral("INSERT INTO YOK_BOYLE VALUES (1)"), {}, &hata));
        QVERIFY(!hata.isEmpty());
        QVERIFY(dis.commit());
        QCOMPARE(vtTamsayi(*dm1, QStringLiteral("SELECT COUNT(*) FROM METINLER")), 1);
        // The checked one-value query tells a failure from a null.
        QVERIFY(!dm1->vt().SorguDeger(QStringLiteral("SELECT X FROM YOK_BOYLE")));
        const TDegerSonucu<QVariant> bos =
            dm1->vt().SorguDeger(QStringLiteral("SELECT CAST(NULL AS INTEGER) FROM RDB$DATABASE"));
        QVERIFY(bos);
        QVERIFY(bos->isNull());
    }

    // A commit that fails (here a commit trigger refuses) leaves nothing behind:
    // no change, no lock that another connection would wait on, and the next
    // statement of the program works again.
    void basarisizOnayKilitBirakmaz() {
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM METINLER")));
        QVERIFY(
            dm1->vt().Calistir(QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES ('eski')")));
        // The commit trigger raises the exception only while the transaction's RED context
        // variable is "1", so only the transaction that sets it is refused.
        QVERIFY(dm1->vt().Calistir(QStringLiteral("CREATE EXCEPTION TEST_ONAY 'onay reddedildi'")));
        QVERIFY(dm1->vt().Calistir(QStringLiteral(
            "CREATE TRIGGER TEST_ONAY_RED ON TRANSACTION COMMIT AS BEGIN "
            "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RED') = '1') THEN EXCEPTION TEST_ONAY; "
            "END")));
        QVERIFY(dm1->vt().Baglan(vt->bilgi()));  // database triggers apply to new attachments
        QString hata;
        {
            TIslem islem;
            QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE METINLER SET METIN_AD = 'yeni'")));
            // This sets RED for this transaction alone, so its commit will fail.
            QVERIFY(dm1->vt().Calistir(
                QStringLiteral("EXECUTE BLOCK AS DECLARE r INTEGER; BEGIN "
                               "r = RDB$SET_CONTEXT('USER_TRANSACTION', 'RED', '1'); END")));
            QVERIFY(!islem.commit(&hata));
        }
        QVERIFY2(hata.contains(QLatin1String("onay reddedildi")), qPrintable(hata));
        // Another connection can change the same row at once.
        const QString ad = QStringLiteral("ikinci-onay");
        {
            // A second connection, with its own name, to the same database.
            QSqlDatabase ikinci = QSqlDatabase::cloneDatabase(dm1->vt().baglanti(), ad);
            QVERIFY(ikinci.open());
            QVERIFY(ikinci.transaction());
            QSqlQuery q(ikinci);
            bool ok;
            {
                // Bounded by TSureSiniri, so a leftover lock makes the update fail instead of
                // hanging the test.
                TSureSiniri sinir(ikinci, 5000);  // a held lock would make it wait for ever
                ok = q.exec(QStringLiteral("UPDATE METINLER SET METIN_AD = 'baska'"));
            }
            QVERIFY2(ok, qPrintable(q.lastError().text()));
            QVERIFY(ikinci.rollback());
            ikinci.close();
        }
        // Removed only after the QSqlDatabase copy has left scope, so Qt does not report a
        // connection still in use.
        QSqlDatabase::removeDatabase(ad);
        // The program goes on: its next statements work and see the old value.
        QCOMPARE(vtMetin(*dm1, QStringLiteral("SELECT METIN_AD FROM METINLER")),
                 QStringLiteral("eski"));
        // Dropped so that later commits are no longer checked by the trigger.
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DROP TRIGGER TEST_ONAY_RED")));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DROP EXCEPTION TEST_ONAY")));
    }

    void blobBaytlari() {
        QByteArray veri;
        // Writes 70000 bytes; 7 shares no factor with 256, so i*7 wraps through every byte value,
        // zero included.
        for (int i = 0; i < 70000; ++i) veri.append(static_cast<char>(i * 7));
        QVERIFY(dm1->vt().Calistir(QStringLiteral("UPDATE AYARLAR SET FIRMA_LOGO=?"), {veri}));
        QSqlQuery q(dm1->vt().baglanti());
        QVERIFY(q.exec(QStringLiteral("SELECT FIRMA_LOGO FROM AYARLAR")) && q.next());
        QCOMPARE(q.value(0).toByteArray(), veri);
    }

    void oturumAc() {
        // Surrounding spaces are trimmed from the user name.
        dm1->oturum().Ac(QStringLiteral(" admin "), 1);
        QCOMPARE(dm1->oturum().kullanici(), QStringLiteral("admin"));
        QCOMPARE(dm1->oturum().yetki(), 1);
    }

    void baglantiYokken() {
        // dm1 is saved and put back after bos is destroyed, so later slots keep the test database.
        Tdm1* onceki = dm1;
        {
            Tdm1 bos;
            // An unconnected Tdm1 gives the neutral answers: 0, a failed script, version 0.
            QCOMPARE(vtTamsayi(bos, QStringLiteral("SELECT 1 FROM RDB$DATABASE")), 0);
            QVERIFY(!bos.vt().BetikCalistir(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
            QCOMPARE(vtSurum(bos), 0);
            // The checked forms carry the reason instead of a neutral answer.
            const TDegerSonucu<int> surum = bos.vt().SemaSurumu();
            QVERIFY(!surum);
            QVERIFY(!surum.mesaj().isEmpty());
            const TSonuc calisti = bos.vt().Calistir(QStringLiteral("DELETE FROM METINLER"));
            QVERIFY(!calisti);
            QVERIFY(!calisti.mesaj().isEmpty());
        }
        dm1 = onceki;
    }

    void surumNumarasi() {
        // The version number has exactly four dot-separated numeric parts.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(SurumNumarasi())
                    .hasMatch());
        QCOMPARE(ProgramAdi(), QStringLiteral("Dorvanta"));
    }
};

// No GUI application object is needed for these database cases.
QTEST_GUILESS_MAIN(TstDm1)
#include "tst_dm1.moc"
