/*
 * Tests KurSayfasi's readers of the html rate page and the daily XML file. It calls SayiOku,
 * TarihOku and SayfaOku directly, and also Oku, which tells the two forms apart from the body.
 * beklenen holds the values published on 4 December 2015. dogruMu accepts a valid result only with
 * that date and those values, and an invalid one only with a message. Small hand-built inputs pin
 * down the parsing rules, while cuts at every length, seeded damage in rate fields and random
 * noise check that bad input is either rejected or read unchanged.
 */
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include "rates/kursayfasi.h"

// Reading the rate page and the daily XML file.
class TstKurSayfasi : public QObject {
    Q_OBJECT

    static QByteArray fixture(const char* ad) {
        QFile f(QStringLiteral(DORVANTA_KUR_FIXTURES "/") + QLatin1String(ad));
        if (!f.open(QIODevice::ReadOnly)) qFatal("fixture missing: %s", ad);
        return f.readAll();
    }
    static QByteArray sayfa() { return fixture("tcmb-20151204.html"); }
    static QByteArray xml() { return fixture("tcmb-20151204.xml"); }

    // Gives a default TKurSatiri with an empty kod when the code is not among the rows.
    static TKurSatiri satir(const TKurSayfasi& s, const QString& kod) {
        for (const TKurSatiri& r : s.satirlar)
            if (r.kod == kod) return r;
        return {};
    }

    // What the bank published on 4 December 2015, as the values stand.
    static QHash<QString, QList<double>> beklenen() {
        return {{"USD", {2.8921, 2.8973, 2.8901, 2.9016}},
                {"AUD", {2.1115, 2.1252, 2.1018, 2.138}},
                {"DKK", {0.42113, 0.4232, 0.42084, 0.42417}},
                {"EUR", {3.1464, 3.152, 3.1442, 3.1567}},
                {"GBP", {4.3632, 4.3859, 4.3601, 4.3925}},
                {"CHF", {2.8875, 2.906, 2.8832, 2.9104}},
                {"SEK", {0.33821, 0.34171, 0.33797, 0.3425}},
                {"CAD", {2.164, 2.1737, 2.156, 2.182}},
                {"KWD", {9.468, 9.5919, 9.326, 9.7358}},
                {"NOK", {0.33868, 0.34096, 0.33844, 0.34174}},
                {"SAR", {0.77063, 0.77202, 0.76485, 0.77781}},
                {"JPY", {2.3488, 2.3644, 2.3401, 2.3734}},
                {"BGN", {1.5997, 1.6206, 0, 0}},
                {"RON", {0.70018, 0.70934, 0, 0}},
                {"RUB", {0.04258, 0.04313, 0, 0}},
                {"IRR", {0.00956, 0.00968, 0, 0}}};
    }

    // Every row read must be the published one: a damaged input may lose rows, never change them.
    static void dogruMu(const TKurSayfasi& s) {
        // Built once, since dogruMu runs for every cut length in kesikYayinlar.
        static const auto b = beklenen();
        if (!s.gecerli()) {
            QVERIFY(!s.hata.isEmpty());
            return;
        }
        QCOMPARE(s.tarih, QDate(2015, 12, 4));
        for (const TKurSatiri& r : s.satirlar) {
            // A code outside the sixteen fails at once; the four values are then compared in the
            // order buy, sell, banknote buy, banknote sell.
            QVERIFY2(b.contains(r.kod), qPrintable(r.kod));
            const QList<double> v = b.value(r.kod);
            QCOMPARE(r.dovizAlis, v[0]);
            QCOMPARE(r.dovizSatis, v[1]);
            QCOMPARE(r.efektifAlis, v[2]);
            QCOMPARE(r.efektifSatis, v[3]);
        }
    }

    static QByteArray utf8Xml() {
        // Decodes the ISO-8859-9 file, rewrites its declaration to UTF-8 and re-encodes it, so the
        // same content arrives in the other encoding.
        QString metin = QStringDecoder("ISO-8859-9").decode(xml());
        metin.replace(QLatin1String("encoding=\"ISO-8859-9\""),
                      QLatin1String("encoding=\"UTF-8\""));
        return metin.toUtf8();
    }

  private slots:
    void yayinlar_data() {
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<int>("bicim");
        QTest::newRow("sayfa") << sayfa() << int(TKurSayfasi::Bicim::Sayfa);
        QTest::newRow("xml iso-8859-9") << xml() << int(TKurSayfasi::Bicim::Xml);
        QTest::newRow("xml utf-8") << utf8Xml() << int(TKurSayfasi::Bicim::Xml);
        // A UTF-8 byte order mark ahead of the declaration must not hide the XML form.
        QTest::newRow("xml utf-8 bom")
            << QByteArray("\xEF\xBB\xBF" + utf8Xml()) << int(TKurSayfasi::Bicim::Xml);
    }
    void yayinlar() {
        QFETCH(QByteArray, govde);
        QFETCH(int, bicim);
        const TKurSayfasi s = KurSayfasi::Oku(govde);
        QVERIFY2(s.gecerli(), qPrintable(s.hata));
        QCOMPARE(int(s.bicim), bicim);
        QCOMPARE(s.tarih, QDate(2015, 12, 4));
        // The sixteen known codes in the fixed order; CNY and PKR are not kept.
        QStringList kodlar;
        for (const TKurSatiri& r : s.satirlar) kodlar << r.kod;
        // KurKodlari fixes both the set of codes and their order in satirlar.
        QCOMPARE(kodlar, KurSayfasi::KurKodlari());
        dogruMu(s);
    }

    void turkceYerelAyar() {
        const QLocale eski;
        // Under this locale the decimal separator is a comma, so a locale-following reader would
        // misread "2.8921".
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        const TKurSayfasi a = KurSayfasi::Oku(sayfa());
        const TKurSayfasi b = KurSayfasi::Oku(xml());
        QLocale::setDefault(eski);
        QCOMPARE(satir(a, "USD").dovizAlis, 2.8921);
        QCOMPARE(satir(b, "USD").dovizAlis, 2.8921);
        QCOMPARE(a.tarih, QDate(2015, 12, 4));
        QCOMPARE(b.tarih, QDate(2015, 12, 4));
    }

    void sayilar_data() {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<double>("deger");
        QTest::addColumn<bool>("ok");
        // Only plain dotted decimals are accepted, with optional surrounding whitespace. A comma,
        // a second dot, letters, an exponent, a lone sign or inf is rejected, and the value is 0.
        QTest::newRow("nokta") << "1.8612" << 1.8612 << true;
        QTest::newRow("boşluklu") << " \t2.1\r\n " << 2.1 << true;
        QTest::newRow("tam") << "100" << 100.0 << true;
        QTest::newRow("baştan nokta") << ".5" << 0.5 << true;
        QTest::newRow("boş") << "" << 0.0 << false;
        QTest::newRow("virgül") << "1,8612" << 0.0 << false;
        QTest::newRow("binlik") << "1.234.56" << 0.0 << false;
        QTest::newRow("harf") << "1.86a" << 0.0 << false;
        QTest::newRow("üslü") << "1e5" << 0.0 << false;
        QTest::newRow("işaret") << "-" << 0.0 << false;
        QTest::newRow("inf") << "inf" << 0.0 << false;
    }
    void sayilar() {
        QFETCH(QString, metin);
        QFETCH(double, deger);
        QFETCH(bool, ok);
        // Starts at the opposite of the expected flag, so the check proves SayiOku wrote it.
        bool okundu = !ok;
        QCOMPARE(KurSayfasi::SayiOku(metin, &okundu), deger);
        QCOMPARE(okundu, ok);
    }

    void tarihler_data() {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QDate>("tarih");
        // Month/day/four-digit year with optional leading zeros, e.g. 1/5/2011 is 5 January. A
        // month of 13, 30 February, another separator or a two-digit year gives an invalid date.
        QTest::newRow("tam") << "12/14/2011" << QDate(2011, 12, 14);
        QTest::newRow("sıfırsız") << "1/5/2011" << QDate(2011, 1, 5);
        QTest::newRow("ay 13") << "13/01/2011" << QDate();
        QTest::newRow("30 şubat") << "02/30/2011" << QDate();
        QTest::newRow("tire") << "12-14-2011" << QDate();
        QTest::newRow("iki haneli yıl") << "12/14/11" << QDate();
        QTest::newRow("gün.ay.yıl") << "14.12.2011" << QDate();
        QTest::newRow("boş") << "" << QDate();
    }
    void tarihler() {
        QFETCH(QString, metin);
        QFETCH(QDate, tarih);
        QCOMPARE(KurSayfasi::TarihOku(metin), tarih);
    }

    // Pages built around one currency line, to check the markers and distances.
    void sayfaKurallari_data() {
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<QDate>("tarih");  // invalid: the page must not be read
        QTest::addColumn<QString>("usdAlis");
        QTest::addColumn<int>("satir");
        // Fixed columns: the four rates start at offsets 37, 50, 66 and 79, which bozukAlanlar
        // relies on.
        const QByteArray usd =
            "USD/TRY  1   ABD DOLARI              2.8921       2.8973          2.8901       "
            "2.9016\n";
        const QByteArray eur =
            "EUR/TRY  1   EURO                    3.1464       3.152           3.1442       "
            "3.1567\n";
        const QByteArray bas = "Rates Announced at 15:30 on 12/04/2015 by the Bank\n";
        QTest::newRow("düz") << bas + usd + eur << QDate(2015, 12, 4) << "2.8921" << 2;
        // Only the first date counts; a later "on 01/02/2016" does not replace it.
        QTest::newRow("iki tarih")
            << bas + "later on 01/02/2016 too\n" + usd << QDate(2015, 12, 4) << "2.8921" << 1;
        // A second USD line is ignored, and the first one's 2.8921 stands.
        QTest::newRow("iki USD") << bas + usd + QByteArray(usd).replace("2.8921", "9.9999")
                                 << QDate(2015, 12, 4) << "2.8921" << 1;
        QTest::newRow("eksik kod") << bas + eur << QDate(2015, 12, 4) << "" << 1;
        QTest::newRow("tarih yok")
            << QByteArray("Rates of 12/04/2015\n") + usd << QDate() << "" << 0;
        QTest::newRow("bozuk tarih")
            << QByteArray("Announced on 14/12/2015 x\n") + usd << QDate() << "" << 0;
        QTest::newRow("kur yok") << bas + "nothing here\n" << QDate() << "" << 0;
        // left(85) keeps the whole USD line but drops its line end, and the page is then rejected.
        QTest::newRow("yarım satır") << bas + usd.left(85) << QDate() << "" << 0;
        // A field that is there but is no non-negative number spoils the page.
        QTest::newRow("alan virgüllü")
            << bas + QByteArray(usd).replace("2.8921", "2,8921") + eur << QDate() << "" << 0;
        QTest::newRow("alan harf")
            << bas + usd + QByteArray(eur).replace("3.1442", "abc   ") << QDate() << "" << 0;
        QTest::newRow("alan eksi")
            << bas + QByteArray(usd).replace("2.9016", "-2.8  ") + eur << QDate() << "" << 0;
        // An empty field stays 0, as the format has it.
        QTest::newRow("alan boş") << bas + QByteArray(usd).replace("2.8901", "      ") + eur
                                  << QDate(2015, 12, 4) << "2.8921" << 2;
    }
    void sayfaKurallari() {
        QFETCH(QByteArray, govde);
        QFETCH(QDate, tarih);
        QFETCH(QString, usdAlis);
        QFETCH(int, satir);
        const TKurSayfasi s = KurSayfasi::SayfaOku(govde);
        QCOMPARE(s.gecerli(), tarih.isValid());
        if (!tarih.isValid()) {
            QVERIFY(!s.hata.isEmpty());
            return;
        }
        QCOMPARE(s.tarih, tarih);
        QCOMPARE(s.satirlar.size(), satir);
        // An empty expected value means USD must not be among the rows.
        if (!usdAlis.isEmpty())
            QCOMPARE(this->satir(s, "USD").dovizAlis, usdAlis.toDouble());
        else
            QVERIFY(this->satir(s, "USD").kod.isEmpty());
    }

    void xmlKurallari_data() {
        QTest::addColumn<QByteArray>("govde");
        QTest::addColumn<bool>("gecerli");
        QTest::addColumn<double>("usdEfektifSatis");
        const QByteArray bas = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        // One row only: the Currency inside Yeni and the ForexBuying of 7 inside Extra are
        // skipped, and spaces around 2.9016 are dropped.
        QTest::newRow("bilinmeyen öğeler")
            << bas +
                   "<Tarih_Date Date=\"12/04/2015\"><Yeni a=\"1\"><Currency "
                   "CurrencyCode=\"USD\"/></Yeni>"
                   "<Currency "
                   "CurrencyCode=\"USD\"><Unit>1</Unit><Extra><ForexBuying>7</ForexBuying></Extra>"
                   "<ForexBuying>2.8921</ForexBuying><BanknoteSelling> 2.9016 "
                   "</BanknoteSelling></Currency></Tarih_Date>"
            << true << 2.9016;
        // The code given through a Kod attribute still yields a row, and a BanknoteSelling holding
        // only a line break reads 0.
        QTest::newRow("boş değer")
            << bas +
                   "<Tarih_Date Date=\"12/04/2015\"><Currency "
                   "Kod=\"USD\"><ForexBuying>2.8921</ForexBuying>"
                   "<BanknoteSelling>\n</BanknoteSelling></Currency></Tarih_Date>"
            << true << 0.0;
        // Rejected: no Date attribute, another root element, a file cut inside an element, or a
        // day without any Currency.
        QTest::newRow("tarih yok")
            << bas + "<Tarih_Date><Currency Kod=\"USD\"/></Tarih_Date>" << false << 0.0;
        QTest::newRow("başka kök")
            << bas + "<html><Tarih_Date Date=\"12/04/2015\"/></html>" << false << 0.0;
        QTest::newRow("yarım")
            << bas + "<Tarih_Date Date=\"12/04/2015\"><Currency Kod=\"USD\"><ForexBuying>2.89"
            << false << 0.0;
        QTest::newRow("kur yok") << bas + "<Tarih_Date Date=\"12/04/2015\"></Tarih_Date>" << false
                                 << 0.0;
    }
    void xmlKurallari() {
        QFETCH(QByteArray, govde);
        QFETCH(bool, gecerli);
        QFETCH(double, usdEfektifSatis);
        const TKurSayfasi s = KurSayfasi::Oku(govde);
        QCOMPARE(s.bicim, TKurSayfasi::Bicim::Xml);
        QCOMPARE(s.gecerli(), gecerli);
        if (!gecerli) return;
        QCOMPARE(s.satirlar.size(), 1);
        QCOMPARE(s.satirlar[0].dovizAlis, 2.8921);
        QCOMPARE(s.satirlar[0].efektifSatis, usdEfektifSatis);
    }

    // A download cut off anywhere gives either nothing or the published rows.
    void kesikYayinlar() {
        // Every prefix, from empty to the full length, of both forms.
        for (const QByteArray& tam : {sayfa(), xml()}) {
            for (qsizetype n = 0; n <= tam.size(); ++n) {
                dogruMu(KurSayfasi::Oku(tam.left(n)));
                // Stops at the first failing cut and logs its length, instead of repeating the
                // failure for thousands of longer cuts.
                if (QTest::currentTestFailed()) {
                    qWarning("cut at %lld", static_cast<long long>(n));
                    return;
                }
            }
        }
    }

    // A letter or comma dropped into any rate field of a known currency spoils the
    // whole publication: nothing of it may be read as a rate. Damage outside the
    // fields leaves the published values exactly as they were.
    void bozukAlanlar() {
        // A fixed seed, so the same 300 damages are made on every run.
        QRandomGenerator r(20151205);
        const QByteArray tam = sayfa();
        const char bozucular[] = "abcxyz,;-*";
        int alanIcinde = 0, alanDisinda = 0;
        for (int i = 0; i < 300; ++i) {
            // bounded(16) picks one of the sixteen kept codes.
            const QString kod = KurSayfasi::KurKodlari()[int(r.bounded(16))];
            const qsizetype satirBasi = tam.indexOf((kod + QStringLiteral("/TRY")).toLatin1());
            QVERIFY(satirBasi >= 0);
            qsizetype satirSonu = tam.indexOf('\n', satirBasi);
            if (satirSonu < 0) satirSonu = tam.size();
            // A trailing carriage return is left out of the line, so damage never lands on it.
            if (satirSonu > satirBasi && tam[satirSonu - 1] == '\r') --satirSonu;
            const int konum = int(r.bounded(int(satirSonu - satirBasi)));
            QByteArray b = tam;
            // sizeof counts the closing zero, so the -1 limits the pick to the ten visible
            // characters.
            b[satirBasi + konum] = bozucular[r.bounded(int(sizeof bozucular) - 1)];
            bool icinde = false;
            // Each rate field is taken as 11 characters from its start; e.g. position 40 lies in
            // the field at 37 to 47.
            for (int alan : {37, 50, 66, 79})
                if (konum >= alan && konum < alan + 11) icinde = true;
            const TKurSayfasi s = KurSayfasi::Oku(b);
            if (icinde) {
                ++alanIcinde;
                QVERIFY2(!s.gecerli(), qPrintable(kod + QStringLiteral(" @%1").arg(konum)));
                QVERIFY2(s.hata.contains(kod), qPrintable(s.hata));
                QVERIFY(s.satirlar.isEmpty());
            } else if (konum >= 7) {  // the code itself left whole
                ++alanDisinda;
                QVERIFY2(s.gecerli(), qPrintable(s.hata));
                dogruMu(s);
            }
        }
        // Ensures both kinds of damage were exercised often enough to mean something.
        QVERIFY(alanIcinde > 50 && alanDisinda > 20);
        // The same in the XML file: a damaged number of a kept currency.
        const QByteArray x = xml();
        // Group 3 is the number text of each Forex or Banknote rate element.
        QRegularExpression sayi(QStringLiteral("<(Forex|Banknote)(Buying|Selling)>([0-9.]+)<"));
        auto it = sayi.globalMatch(QString::fromLatin1(x));
        int xmlBozuk = 0;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QByteArray b = x;
            b[m.capturedStart(3) + r.bounded(int(m.capturedLength(3)))] = ',';
            const TKurSayfasi s = KurSayfasi::Oku(b);
            // Only the sixteen kept currencies are read; damage elsewhere is ignored.
            const qsizetype kodYeri = x.lastIndexOf("CurrencyCode=\"", m.capturedStart(0));
            const QString kod = QString::fromLatin1(x.mid(kodYeri + 14, 3));
            if (KurSayfasi::KurKodlari().contains(kod)) {
                ++xmlBozuk;
                QVERIFY2(!s.gecerli() && s.satirlar.isEmpty(), qPrintable(kod));
            } else {
                QVERIFY2(s.gecerli(), qPrintable(s.hata));
                dogruMu(s);
            }
        }
        // At least 40 damaged numbers must have fallen on kept currencies.
        QVERIFY(xmlBozuk >= 40);
    }

    // Random damage never crashes the reader.
    void bozukYayinlar() {
        QRandomGenerator r(20151204);
        for (const QByteArray& tam : {sayfa(), xml()}) {
            for (int i = 0; i < 400; ++i) {
                QByteArray b = tam;
                // Between 1 and 20 bytes of each copy are overwritten with random values.
                const int hata = 1 + int(r.bounded(20));
                for (int k = 0; k < hata; ++k) b[r.bounded(b.size())] = char(r.bounded(256));
                const TKurSayfasi s = KurSayfasi::Oku(b);
                QVERIFY(s.gecerli() || !s.hata.isEmpty());
            }
        }
        for (int i = 0; i < 200; ++i) {
            QByteArray b(int(r.bounded(5000)), Qt::Uninitialized);
            for (char& c : b) c = char(r.bounded(256));
            const TKurSayfasi s = KurSayfasi::Oku(b);
            // Pure noise may be rejected, but it must never come out as a valid publication with
            // no rows.
            QVERIFY(!s.gecerli() || !s.satirlar.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TstKurSayfasi)
#include "tst_kursayfasi.moc"
