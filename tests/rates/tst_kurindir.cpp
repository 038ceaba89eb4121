/*
 * Drives TKurIndirici against a local HTTP server and a test database, checking what a fetch
 * stores, what it refuses and how it fails. One database serves the whole class. init reconnects
 * it if a case closed the connection, empties DOVIZ_KURLAR, clears the server and serves the html
 * and xml publications of 4 December 2015 under the today paths. Helpers read back counts, single
 * values and record stamps with SQL, and indir runs one fetch through a new downloader. Cases
 * cover repeat fetches, html/xml equality, the page's own date, missing and damaged fields,
 * all-or-nothing writes, connection errors, slow servers, request headers and address building.
 */
#include <QSqlQuery>
#include <QtTest>

#include "httpsunucu.h"
#include "rates/kurindir.h"
#include "testvt.h"
#include "vtsorgu.h"

// Fetching rate publications from a server of the test's own and storing them.
class TstKurIndir : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Serves the bodies registered with koy and records every request path and header; cleared in
    // each init.
    THttpSunucu http;

    static QByteArray fixture(const char* ad) {
        QFile f(QStringLiteral(DORVANTA_KUR_FIXTURES "/") + QLatin1String(ad));
        if (!f.open(QIODevice::ReadOnly)) qFatal("fixture missing: %s", ad);
        return f.readAll();
    }
    static QByteArray sayfa() { return fixture("tcmb-20151204.html"); }

    // http.kok() is the server root, so adres("/x") is a full address on the test server.
    QString adres(const char* yol) const { return http.kok() + QLatin1String(yol); }
    int satirSayisi() {
        return vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR"));
    }
    // Reads one column of one currency for one day, 4 December 2015 by default; the column name is
    // pasted into the SQL text, so only fixed names from this file are passed.
    double deger(const char* kolon, const char* kod, const QDate& gun = QDate(2015, 12, 4)) {
        return vtOndalik(
            vt->dm(),
            QStringLiteral("SELECT ") + QLatin1String(kolon) +
                QStringLiteral(" FROM DOVIZ_KURLAR WHERE KUR_TARIH=? AND PK_DOVIZLER=?"),
            {gun, QString::fromLatin1(kod)});
    }
    // Gives an invalid QDateTime when the query fails or finds no row for the code.
    QDateTime kayitTarihi(const char* kod) {
        QSqlQuery q(vt->dm().vt().baglanti());
        q.prepare(QStringLiteral("SELECT KAYIT_TARIH FROM DOVIZ_KURLAR WHERE PK_DOVIZLER=?"));
        q.addBindValue(QString::fromLatin1(kod));
        return q.exec() && q.next() ? q.value(0).toDateTime() : QDateTime();
    }
    // A new downloader per call, so no error text or row counter carries over between fetches.
    bool indir(const QString& a) {
        TKurIndirici k(vt->dm());
        k.setZamanAsimi(3000);
        return k.KurlariIndir(a);
    }

  private slots:
    // One database for the class; every case starts with an empty rate table.
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }
    void init() {
        // baglantiYok closes the shared connection, so the next case must reconnect before it can
        // clear the table.
        if (!vt->dm().vt().BagliMi()) QVERIFY(vt->dm().vt().Baglan(vt->bilgi()));
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("DELETE FROM DOVIZ_KURLAR")));
        http.temizle();
        // Both forms of today's publication are always served; cases that need other paths or
        // bodies add them.
        http.koy("/kurlar/today.html", sayfa());
        http.koy("/kurlar/today.xml", fixture("tcmb-20151204.xml"));
    }
    void cleanupTestCase() { vt.reset(); }

    void ayniYayinIkiKez_data() {
        QTest::addColumn<QString>("yol");
        QTest::newRow("sayfa") << "/kurlar/today.html";
        QTest::newRow("xml") << "/kurlar/today.xml";
    }
    void ayniYayinIkiKez() {
        QFETCH(QString, yol);
        QVERIFY(indir(http.kok() + yol));
        QCOMPARE(satirSayisi(), 16);
        // KAYNAK=1 marks rows written by a fetch; all 16 must carry the day's date and a record
        // stamp.
        QCOMPARE(vtTamsayi(vt->dm(),
                           QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR WHERE KAYNAK=1 AND "
                                          "KUR_TARIH='2015-12-04' AND KAYIT_TARIH IS NOT NULL")),
                 16);
        QCOMPARE(deger("DOVIZ_ALIS", "USD"), 2.8921);
        QCOMPARE(deger("EFEKTIF_SATIS", "AUD"), 2.138);
        // JPY is stored as published, not divided by its unit.
        QCOMPARE(deger("DOVIZ_ALIS", "JPY"), 2.3488);  // no unit applied
        QCOMPARE(deger("EFEKTIF_ALIS", "BGN"), 0.0);   // empty banknote fields
        QCOMPARE(deger("EFEKTIF_SATIS", "IRR"), 0.0);
        QCOMPARE(deger("DOVIZ_SATIS", "IRR"), 0.00968);

        // A hand edit, then the same publication again: updated in place and marked as fetched.
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral(
            "UPDATE DOVIZ_KURLAR SET KAYNAK=0, DOVIZ_ALIS=9.5 WHERE PK_DOVIZLER='USD'")));
        const QDateTime once = kayitTarihi("EUR");
        // The clock passes the first stamp, so the second fetch's stamp can only be later.
        QTRY_VERIFY(QDateTime::currentDateTime() > once);
        QVERIFY(indir(http.kok() + yol));
        QCOMPARE(satirSayisi(), 16);
        QCOMPARE(deger("DOVIZ_ALIS", "USD"), 2.8921);
        QCOMPARE(deger("KAYNAK", "USD"), 1.0);
        // EUR was not edited, yet its stamp moves, so every row of the day is rewritten even when
        // its values are unchanged.
        QVERIFY(kayitTarihi("EUR") > once);
    }

    // Both forms of the same day store the same rows.
    void sayfaVeXmlAyni() {
        QVERIFY(indir(adres("/kurlar/today.html")));
        QSqlQuery q(vt->dm().vt().baglanti());
        // Formats each row as its code plus four numbers in code order, so the html and xml
        // results compare as plain string lists.
        auto oku = [&] {
            QStringList s;
            q.exec(QStringLiteral(
                "SELECT PK_DOVIZLER, DOVIZ_ALIS, DOVIZ_SATIS, EFEKTIF_ALIS, EFEKTIF_SATIS FROM "
                "DOVIZ_KURLAR ORDER BY PK_DOVIZLER"));
            while (q.next())
                s << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(q.value(0).toString())
                         .arg(q.value(1).toDouble())
                         .arg(q.value(2).toDouble())
                         .arg(q.value(3).toDouble())
                         .arg(q.value(4).toDouble());
            return s;
        };
        const QStringList a = oku();
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("DELETE FROM DOVIZ_KURLAR")));
        QVERIFY(indir(adres("/kurlar/today.xml")));
        QCOMPARE(oku(), a);
    }

    // A dated address serves a page that carries another day: the page's date wins.
    void sayfaninTarihi() {
        // The dated path serves the 4 December page; all 16 rows must carry 2015-12-04 and none
        // 2015-12-05.
        http.koy("/kurlar/201512/05122015.html", sayfa());
        QVERIFY(indir(adres("/kurlar/201512/05122015.html")));
        QCOMPARE(vtTamsayi(vt->dm(),
                           QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR WHERE KUR_TARIH=?"),
                           {QDate(2015, 12, 4)}),
                 16);
        QCOMPARE(satirSayisi(), 16);
    }

    void eksikDoviz() {
        QByteArray b = sayfa();
        const qsizetype p = b.indexOf("GBP/TRY");
        // Removes the GBP line from its code through its line end, leaving 15 kept currencies on
        // the page.
        b.remove(p, b.indexOf('\n', p) - p + 1);
        http.koy("/kurlar/today.html", b);
        TKurIndirici k(vt->dm());
        QVERIFY(k.KurlariIndir(adres("/kurlar/today.html")));
        // A missing currency is no error: the fetch succeeds and writes the other 15 rows.
        QCOMPARE(k.yazilanSatir(), 15);
        QCOMPARE(satirSayisi(), 15);
        QCOMPARE(
            vtTamsayi(vt->dm(),
                      QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='GBP'")),
            0);
    }

    void turkceYerelAyar() {
        const QLocale eski;
        // The Turkish locale uses a comma as decimal separator; stored values must still match the
        // dotted text of the page.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        const bool ok = indir(adres("/kurlar/today.html"));
        // Restored before any check, so a failing QVERIFY cannot leave later cases in the Turkish
        // locale.
        QLocale::setDefault(eski);
        QVERIFY(ok);
        QCOMPARE(deger("DOVIZ_ALIS", "USD"), 2.8921);
        QCOMPARE(deger("DOVIZ_SATIS", "EUR"), 3.152);
    }

    // Whatever goes wrong, the answer is false and nothing is stored.
    void basarisiz_data() {
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<int>("durum");
        QByteArray tarihsiz = sayfa();
        // The page's date follows " on " (see sayfaKurallari); with "at" the reader finds no date.
        tarihsiz.replace(" on 12/04/2015", " at 12/04/2015");
        QByteArray bozukTarih = sayfa();
        bozukTarih.replace("12/04/2015", "12/34/2015");
        // A fixed 6000-byte non-text pattern, the same on every run.
        QByteArray ikili(6000, Qt::Uninitialized);
        for (int i = 0; i < ikili.size(); ++i) ikili[i] = char((i * 7919 + 13) % 256);
        QTest::newRow("tarih yok") << tarihsiz << 200;
        QTest::newRow("bozuk tarih") << bozukTarih << 200;
        QTest::newRow("404") << sayfa() << 404;
        QTest::newRow("500") << sayfa() << 500;
        QTest::newRow("boş") << QByteArray() << 200;
        QTest::newRow("ikili") << ikili << 200;
        // Cut 60 bytes past the start of the EUR line, part way through its rates.
        QTest::newRow("kesik") << sayfa().left(sayfa().indexOf("EUR/TRY") + 60) << 200;
        QTest::newRow("kesik xml") << fixture("tcmb-20151204.xml").left(3000) << 200;
    }
    void basarisiz() {
        QFETCH(QByteArray, govde);
        QFETCH(int, durum);
        http.koy("/x", govde, durum);
        TKurIndirici k(vt->dm());
        QVERIFY(!k.KurlariIndir(adres("/x")));
        QVERIFY(!k.sonHata().isEmpty());
        // These are download or reading failures, so none may be reported as a database error.
        QVERIFY(!k.veritabaniHatasi());
        QCOMPARE(satirSayisi(), 0);
    }

    // A damaged field of a later publication of the same day: the fetch fails
    // naming the currency and the field, and the rows stored earlier stay.
    void bozukAlanOncekiKurlarKalir_data() {
        QTest::addColumn<QByteArray>("bozuk");
        QTest::addColumn<QString>("beklenen");
        // A comma in EUR's page buying rate and letters in USD's XML selling rate; the message
        // must name both the currency and the field.
        QTest::newRow("sayfa virgül") << QByteArray(sayfa()).replace("3.1464", "3,1464")
                                      << QStringLiteral("EUR kurunun Döviz Alış");
        QTest::newRow("xml harf") << QByteArray(fixture("tcmb-20151204.xml"))
                                         .replace("<ForexSelling>2.8973</ForexSelling>",
                                                  "<ForexSelling>abc</ForexSelling>")
                                  << QStringLiteral("USD kurunun Döviz Satış");
    }
    void bozukAlanOncekiKurlarKalir() {
        QFETCH(QByteArray, bozuk);
        QFETCH(QString, beklenen);
        QVERIFY(indir(adres("/kurlar/today.html")));
        QCOMPARE(satirSayisi(), 16);
        // Marks every stored row with 1.5, so the checks can tell whether the failed fetch wrote
        // anything.
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("UPDATE DOVIZ_KURLAR SET DOVIZ_ALIS = 1.5")));
        http.koy("/bozuk", bozuk, 200);
        TKurIndirici k(vt->dm());
        QVERIFY(!k.KurlariIndir(adres("/bozuk")));
        QVERIFY2(k.sonHata().contains(beklenen), qPrintable(k.sonHata()));
        QCOMPARE(satirSayisi(), 16);
        // USD's fields were sound, yet it too keeps 1.5: a damaged publication writes no row at
        // all.
        QCOMPARE(deger("DOVIZ_ALIS", "USD"), 1.5);
        QCOMPARE(deger("DOVIZ_ALIS", "EUR"), 1.5);
    }

    // A row the database refuses takes the whole day back: all rows or none.
    void birSatirReddedilirseHicbiri() {
        // A database exception raised by a before-insert trigger makes the JPY row fail.
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("CREATE EXCEPTION TEST_RED 'test'")));
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral(
            "CREATE TRIGGER TEST_KUR_RED FOR DOVIZ_KURLAR BEFORE INSERT POSITION 10 AS BEGIN "
            "IF (NEW.PK_DOVIZLER = 'JPY') THEN EXCEPTION TEST_RED; END")));
        TKurIndirici k(vt->dm());
        const bool ok = k.KurlariIndir(adres("/kurlar/today.html"));
        // Dropped before any check, so a failing check cannot leave the trigger in the shared
        // database.
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("DROP TRIGGER TEST_KUR_RED")));
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("DROP EXCEPTION TEST_RED")));
        QVERIFY(!ok);
        QVERIFY(k.veritabaniHatasi());
        QVERIFY2(k.sonHata().contains(QLatin1String("JPY")), qPrintable(k.sonHata()));
        // Rows written before JPY are not kept either, and yazilanSatir reports 0.
        QCOMPARE(satirSayisi(), 0);
        QCOMPARE(k.yazilanSatir(), 0);
    }

    void baglantiHatalari() {
        http.koy("/kes", THttpSunucu::Yanit{200, {}, "text/html", true});
        QVERIFY(!indir(adres("/kes")));
        QVERIFY(!indir(adres("/yok.html")));  // 404 from the table
        // Binds a free local port and closes it again, so a connection to it is expected to be
        // refused.
        QTcpServer bos;
        QVERIFY(bos.listen(QHostAddress::LocalHost));
        const quint16 port = bos.serverPort();
        bos.close();
        QVERIFY(!indir(QStringLiteral("http://127.0.0.1:%1/kurlar/today.html").arg(port)));
        // A file address and a bare word without a scheme both fail.
        QVERIFY(!indir(QStringLiteral("file:///etc/passwd")));
        QVERIFY(!indir(QStringLiteral("kurlar")));
        QCOMPARE(satirSayisi(), 0);
    }

    // A server that never answers, one that trickles the page and one that answers
    // an error with a body without end: each fetch ends within its limits, the
    // server sees the client go, and nothing is stored.
    void sinirlar_data() {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("neden");
        QTest::newRow("cevap yok") << "sessiz"
                                   << "zamanında gelmedi";
        QTest::newRow("damla damla") << "damla"
                                     << "zamanında gelmedi";
        QTest::newRow("500, ucu yok") << "sonsuz"
                                      << "HTTP 500";
    }
    void sinirlar() {
        QFETCH(QString, tur);
        QFETCH(QString, neden);
        THttpSunucu::Yanit y;
        y.govde = sayfa();
        // Each row sets one behaviour; the endless body also gets status 500.
        y.sessiz = tur == QLatin1String("sessiz");
        y.damlaMs = tur == QLatin1String("damla") ? 20 : 0;
        y.sonsuz = tur == QLatin1String("sonsuz");
        if (y.sonsuz) y.durum = 500;
        http.koy("/yavas", y);
        TKurIndirici k(vt->dm());
        // A shorter limit than indir's, so each slow row ends quickly.
        k.setZamanAsimi(1000);
        QVERIFY(!k.KurlariIndir(adres("/yavas")));
        QVERIFY2(k.sonHata().contains(neden), qPrintable(k.sonHata()));
        // Where the server sends data, it must see the client close the connection. Its sent count
        // must stay below the cap for endless bodies, so the client stopped reading early.
        if (!y.sessiz) {
            QTRY_COMPARE(http.kesilen(), 1);
            QVERIFY(http.gonderilen() < THttpSunucu::kEnCokSonsuz);
        }
        QCOMPARE(satirSayisi(), 0);
    }

    void istekBasliklari() {
        QVERIFY(indir(adres("/kurlar/today.html")));
        const auto b = http.sonBasliklar();
        // The request must carry exactly these Accept and User-Agent values and no cookie.
        QCOMPARE(b.value("accept"), QByteArray("text/html, */*"));
        QCOMPARE(b.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
        QVERIFY(!b.contains("cookie"));
        QCOMPARE(http.istekler(), QList<QByteArray>{"/kurlar/today.html"});
    }

    void baglantiYok() {
        // With the connection closed, the fetch fails as a database error before it sends any
        // request.
        vt->dm().vt().BaglantiyiKapat();
        TKurIndirici k(vt->dm());
        QVERIFY(!k.KurlariIndir(adres("/kurlar/today.html")));
        QVERIFY(k.veritabaniHatasi());
        QCOMPARE(http.istekler().size(), 0);
    }

    void adresler() {
        TKurAyarlari a;
        a.site = QStringLiteral("http://127.0.0.1:8080/");
        // In the xml form a site with a scheme is used as given: today is kurlar/today.xml, and 4
        // December 2011 gives kurlar/201112/04122011.xml.
        QCOMPARE(a.BugununAdresi(), QStringLiteral("http://127.0.0.1:8080/kurlar/today.xml"));
        QCOMPARE(a.GununAdresi(QDate(2011, 12, 4)),
                 QStringLiteral("http://127.0.0.1:8080/kurlar/201112/04122011.xml"));
        a.xml = false;
        a.site = QStringLiteral("www.tcmb.gov.tr");
        QCOMPARE(a.BugununAdresi(), QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.html"));
        QCOMPARE(a.GununAdresi(QDate(2011, 1, 5)),
                 QStringLiteral("https://www.tcmb.gov.tr/kurlar/201101/05012011.html"));

        QTemporaryDir d;
        TAyarDosyasi ini(d.filePath(QStringLiteral("Dorvanta.ini")));
        // An ini without a KUR section gives the default site in the xml form.
        TKurAyarlari v = TKurAyarlari::Oku(ini);
        QCOMPARE(v.BugununAdresi(), QStringLiteral("https://www.tcmb.gov.tr/kurlar/today.xml"));
        // Bicim is matched regardless of case: "HTML" selects the html form.
        QVERIFY(ini.yaz(QStringLiteral("KUR"), QStringLiteral("Bicim"), QStringLiteral("HTML")));
        QVERIFY(ini.yaz(QStringLiteral("KUR"), QStringLiteral("Site"),
                        QStringLiteral("http://kur.example:81")));
        v = TKurAyarlari::Oku(ini);
        QCOMPARE(v.BugununAdresi(), QStringLiteral("http://kur.example:81/kurlar/today.html"));
    }
};

QTEST_GUILESS_MAIN(TstKurIndir)
#include "tst_kurindir.moc"
