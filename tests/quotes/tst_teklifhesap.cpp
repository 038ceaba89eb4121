// Line and total formulas, currencies, numbering and line handling, in memory.
#include <QProcess>
#include <QtTest>

#include "quotes/teklif.h"

// Bit for bit: QCOMPARE on doubles forgives the last digits.
#define ESIT(a, b)                                                                           \
    QVERIFY2((a) == (b), qPrintable(QString::number((a), 'g', 17) + QStringLiteral(" != ") + \
                                    QString::number((b), 'g', 17)))

namespace {
// Builds a line from quantity, price, line discount percent and VAT percent, the four inputs of
// the line formulas.
TTeklifSatiri satir(double Q, double P, double d, double v) {
    TTeklifSatiri s;
    s.teklifMiktar = Q;
    s.teklifFiyat = P;
    s.teklifIndirimOran = d;
    s.urunSatisKdvOran = v;
    return s;
}

// Key 7 is set before the lines are added, so each line gets that quote key (checked at 621). The
// currency defaults to TL, and the totals are worked out once at the end.
TTeklifBelgesi belge(double D, const QList<TTeklifSatiri>& l,
                     const QString& kur = QStringLiteral("TL")) {
    TTeklifBelgesi b;
    b.teklif.setDeger(QStringLiteral("PK_TEKLIFLER"), 7);
    b.teklif.setDeger(QStringLiteral("TEKLIF_KUR_BIRIM"), kur);
    b.teklif.setDeger(QStringLiteral("TEKLIF_INDIRIM_ORAN"), D);
    for (const TTeklifSatiri& s : l) b.SatirEkle(s);
    b.ToplamlariHesapla();
    return b;
}

QList<int> siralar(const TTeklifBelgesi& b) {
    QList<int> l;
    for (const TTeklifSatiri& s : b.satirlar) l << s.siraNu;
    return l;
}

QStringList adlar(const TTeklifBelgesi& b) {
    QStringList l;
    for (const TTeklifSatiri& s : b.satirlar) l << s.urunAd;
    return l;
}
}  // namespace

class TstTeklifHesap : public QObject {
    Q_OBJECT

  private slots:
    // The worked example: net 100 × 0.9 = 90, amount 2 × 100 × 0.9 = 180, VAT (0.95 × 180) × 0.18
    // = 171 × 0.18 = 30.78, line total 171 + 30.78 = 201.78.
    void ornekTeklif() {
        // Q 2, P 100, line discount 10, VAT 18, quote discount 5.
        const TTeklifBelgesi b = belge(5, {satir(2, 100, 10, 18)});
        const TTeklifSatiri& s = b.satirlar[0];
        QCOMPARE(s.teklifNetFiyat, 90.0);
        QCOMPARE(s.teklifTutar, 180.0);
        // Exactly the double the written order gives, and that is 30.78 to the cent.
        ESIT(s.teklifKdvTutar, ((1 - 5.0 / 100) * 180.0) * (18.0 / 100));
        ESIT(s.teklifToplamTutar, (1 - 5.0 / 100) * 180.0 + s.teklifKdvTutar);
        QVERIFY(qAbs(s.teklifKdvTutar - 30.78) < 1e-12);
        QVERIFY(qAbs(s.teklifToplamTutar - 201.78) < 1e-12);
        // Quote totals: the sum of amounts is 180, the discount 180 × 5 / 100 = 9, the sub-total
        // 171. With a single line, VAT and grand total equal that line's figures bit for bit.
        QCOMPARE(b.teklif.tutar(), 180.0);
        QCOMPARE(b.teklif.indirimTutari(), 180.0 * (5.0 / 100));
        QCOMPARE(b.teklif.indirimTutari(), 9.0);
        QCOMPARE(b.teklif.araToplam(), 171.0);
        ESIT(b.teklif.kdvToplami(), s.teklifKdvTutar);
        ESIT(b.teklif.genelToplam(), s.teklifToplamTutar);
    }

    // Expected values for single lines. Discounts outside 0..100 are not limited on a line: 150
    // gives net 10 × (1 − 1.5) = −5, amount −10, VAT −1, total −11. A quote discount of −10 gives
    // VAT (1.1 × 100) × 0.1 = 11 and total 121.
    void satirTablosu_data() {
        QTest::addColumn<double>("Q");
        QTest::addColumn<double>("P");
        QTest::addColumn<double>("d");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("D");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("tutar");
        QTest::addColumn<double>("kdv");
        QTest::addColumn<double>("toplam");
        QTest::newRow("kesirli miktar")
            << 2.5 << 10.0 << 0.0 << 18.0 << 0.0 << 10.0 << 25.0 << 4.5 << 29.5;
        QTest::newRow("satır indirimi 0")
            << 3.0 << 40.0 << 0.0 << 20.0 << 0.0 << 40.0 << 120.0 << 24.0 << 144.0;
        QTest::newRow("satır indirimi 100")
            << 3.0 << 40.0 << 100.0 << 20.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("satır indirimi 150")
            << 2.0 << 10.0 << 150.0 << 10.0 << 0.0 << -5.0 << -10.0 << -1.0 << -11.0;
        QTest::newRow("satır indirimi -10")
            << 1.0 << 100.0 << -10.0 << 0.0 << 0.0 << 110.0 << 110.0 << 0.0 << 110.0;
        QTest::newRow("teklif indirimi 100")
            << 4.0 << 25.0 << 0.0 << 18.0 << 100.0 << 25.0 << 100.0 << 0.0 << 0.0;
        QTest::newRow("teklif indirimi -10")
            << 1.0 << 100.0 << 0.0 << 10.0 << -10.0 << 100.0 << 100.0 << 11.0 << 121.0;
        QTest::newRow("boş değerler 0 sayılır")
            << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("KDV'siz") << 7.0 << 3.0 << 0.0 << 0.0 << 0.0 << 3.0 << 21.0 << 0.0 << 21.0;
    }
    // SatiriHesapla takes the quote discount as its argument. The ESIT checks pin the exact order
    // of the operations, and the columns then check the decimal results within 1e-9.
    void satirTablosu() {
        QFETCH(double, Q);
        QFETCH(double, P);
        QFETCH(double, d);
        QFETCH(double, v);
        QFETCH(double, D);
        TTeklifSatiri s = satir(Q, P, d, v);
        s.SatiriHesapla(D);
        ESIT(s.teklifNetFiyat, (1 - d / 100) * P);
        ESIT(s.teklifTutar, (Q * P) * (1 - d / 100));
        ESIT(s.teklifKdvTutar, ((1 - D / 100) * s.teklifTutar) * (v / 100));
        ESIT(s.teklifToplamTutar, (1 - D / 100) * s.teklifTutar + s.teklifKdvTutar);
        QFETCH(double, net);
        QFETCH(double, tutar);
        QFETCH(double, kdv);
        QFETCH(double, toplam);
        QVERIFY(qAbs(s.teklifNetFiyat - net) < 1e-9);
        QVERIFY(qAbs(s.teklifTutar - tutar) < 1e-9);
        QVERIFY(qAbs(s.teklifKdvTutar - kdv) < 1e-9);
        QVERIFY(qAbs(s.teklifToplamTutar - toplam) < 1e-9);
    }

    // A null double counts as 0: a null quantity gives amount 0, while the null line discount
    // still leaves the net price at the full 12.
    void nullDegerlerSifirSayilir() {
        TTeklifSatiri s;
        s.setDeger(QStringLiteral("TEKLIF_MIKTAR"), QVariant(QMetaType(QMetaType::Double)));
        s.setDeger(QStringLiteral("TEKLIF_FIYAT"), 12.0);
        s.setDeger(QStringLiteral("TEKLIF_INDIRIM_ORAN"), QVariant(QMetaType(QMetaType::Double)));
        s.SatiriHesapla(0);
        QCOMPARE(s.teklifTutar, 0.0);
        QCOMPARE(s.teklifNetFiyat, 12.0);
        TTeklif t;
        t.setDeger(QStringLiteral("TEKLIF_INDIRIM_ORAN"), QVariant(QMetaType(QMetaType::Double)));
        QCOMPARE(t.indirimOrani(), 0.0);
    }

    // With a quote discount of 100 the amounts keep their sum 50 + 20 = 70, and the discount takes
    // all of it. At −10, VAT becomes 1.1 × (9 + 1.6) = 11.66.
    void toplamlar() {
        // Quote discount 100: amounts keep the sum, VAT and totals are 0, sub-total 0.
        TTeklifBelgesi b = belge(100, {satir(1, 50, 0, 18), satir(2, 10, 0, 8)});
        QCOMPARE(b.teklif.tutar(), 70.0);
        QCOMPARE(b.teklif.indirimTutari(), 70.0);
        QCOMPARE(b.teklif.araToplam(), 0.0);
        QCOMPARE(b.teklif.kdvToplami(), 0.0);
        QCOMPARE(b.teklif.genelToplam(), 0.0);
        // −10 raises VAT and totals by ten percent.
        b.IndirimOraniDegistir(-10.0);
        QCOMPARE(b.teklif.indirimOrani(), -10.0);
        QVERIFY(qAbs(b.teklif.kdvToplami() - 1.1 * (50 * 0.18 + 20 * 0.08)) < 1e-9);
        QVERIFY(qAbs(b.teklif.genelToplam() - (b.teklif.araToplam() + b.teklif.kdvToplami())) <
                1e-9);
        // 150 is kept at 100; an empty value is 0.
        b.IndirimOraniDegistir(150.0);
        // Unlike a line discount, the quote discount is limited to 100 when it is set.
        QCOMPARE(b.teklif.indirimOrani(), 100.0);
        b.IndirimOraniDegistir(std::nullopt);
        QCOMPARE(b.teklif.indirimOrani(), 0.0);
        // Discount 0: 50 × 1.18 + 20 × 1.08 = 59 + 21.6 = 80.6.
        QVERIFY(qAbs(b.teklif.genelToplam() - (50 * 1.18 + 20 * 1.08)) < 1e-9);
        // The sums follow the order of the lines, as a footer adds them.
        double g = 0;
        for (const TTeklifSatiri& s : b.satirlar) g += s.teklifToplamTutar;
        // Floating-point sums depend on their order, so the grand total must add the line totals
        // in line order to match bit for bit.
        ESIT(b.teklif.genelToplam(), g);
    }

    // With the only line removed, every total is 0 even though the quote discount is still 5.
    void satirsizTeklif() {
        TTeklifBelgesi b = belge(5, {satir(1, 10, 0, 18)});
        b.SatirlariSil({0});
        b.ToplamlariHesapla();
        QCOMPARE(b.teklif.tutar(), 0.0);
        QCOMPARE(b.teklif.indirimTutari(), 0.0);
        QCOMPARE(b.teklif.kdvToplami(), 0.0);
        QCOMPARE(b.teklif.genelToplam(), 0.0);
    }

    // Rates are in TL per unit. EUR to USD: 100 × 33 / 30 = 110. Same code on both sides returns
    // the value even without rates. 2 USD into TL is 2 × 30 = 60. A zero rate on either side, or
    // an unknown code, gives 0.
    void kurCevir_data() {
        QTest::addColumn<QString>("birim");
        QTest::addColumn<double>("usd");
        QTest::addColumn<double>("eur");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("kaynak");
        QTest::addColumn<QString>("hedef");
        QTest::addColumn<double>("beklenen");
        QTest::newRow("EUR listesi USD teklife") << "USD" << 30.0 << 33.0 << 100.0 << "EUR"
                                                 << "USD" << 100.0 * 33.0 / 30.0;
        QTest::newRow("aynı kod") << "USD" << 0.0 << 0.0 << 12.5 << "USD"
                                  << "USD" << 12.5;
        QTest::newRow("TL'ye") << "USD" << 30.0 << 0.0 << 2.0 << "USD"
                               << "TL" << 60.0;
        QTest::newRow("TL'den kursuz EUR'ya") << "EUR" << 30.0 << 0.0 << 100.0 << "TL"
                                              << "EUR" << 0.0;
        QTest::newRow("kursuz kaynak") << "TL" << 0.0 << 33.0 << 100.0 << "USD"
                                       << "EUR" << 0.0;
        QTest::newRow("bilinmeyen kod") << "TL" << 30.0 << 33.0 << 100.0 << "XYZ"
                                        << "TL" << 0.0;
    }
    void kurCevir() {
        QFETCH(QString, birim);
        QFETCH(double, usd);
        QFETCH(double, eur);
        QFETCH(double, x);
        QFETCH(QString, kaynak);
        QFETCH(QString, hedef);
        QFETCH(double, beklenen);
        TTeklif t;
        t.setDeger(QStringLiteral("TEKLIF_KUR_BIRIM"), birim);
        t.setKur(QStringLiteral("USD"), usd);
        t.setKur(QStringLiteral("EUR"), eur);
        ESIT(t.KurCevir(x, kaynak, hedef), beklenen);
    }

    // The quote is in USD and the list price is 100 EUR, so the line price is 100 × 33 / 30 = 110,
    // and five units make 550. Three additions are numbered 1, 2, 3.
    void urunSatirlari() {
        TTeklifBelgesi b = belge(0, {}, QStringLiteral("USD"));
        b.teklif.setKur(QStringLiteral("USD"), 30);
        b.teklif.setKur(QStringLiteral("EUR"), 33);
        TUrunBilgisi u;
        u.pkUrunler = 12;
        u.urunKod = QStringLiteral("V-8");
        u.urunAd = QStringLiteral("Vida");
        u.urunAciklama = QStringLiteral("M8 galvaniz");
        u.urunSatisFiyat = 100;
        u.urunSatisFiyatBirim = QStringLiteral("EUR");
        u.urunSatisKdvOran = 20;
        u.urunSatisBirim = QStringLiteral("Ad.");
        for (int i = 0; i < 3; ++i) b.SatirEkle(b.StokluUrunSatiri(u, 5));
        QCOMPARE(b.satirlar.size(), 3);
        QCOMPARE(siralar(b), (QList<int>{1, 2, 3}));
        const TTeklifSatiri& s = b.satirlar[0];
        ESIT(s.teklifFiyat, 100.0 * 33.0 / 30.0);
        QCOMPARE(s.teklifMiktar, 5.0);
        // The product name and description are joined by CRLF, with the description in brackets;
        // urunSimge is 0 for a stock product.
        QCOMPARE(s.urunAciklama, QStringLiteral("Vida\r\n(M8 galvaniz)"));
        QCOMPARE(s.urunSimge, 0);
        QCOMPARE(s.pkTeklifler, 7);
        QCOMPARE(s.teklifTutar, 5 * (100.0 * 33.0 / 30.0));
        u.urunAciklama.clear();
        u.pkReferans = 99;
        // With pkReferans set and no description, the text is the name alone and urunSimge is 2.
        const TTeklifSatiri logo = b.StokluUrunSatiri(u, 1);
        QCOMPARE(logo.urunAciklama, QStringLiteral("Vida"));
        QCOMPARE(logo.urunSimge, 2);
        // Typed in: a TL price into the USD quote; an empty name gives an empty text.
        const TTeklifSatiri el =
            b.StoksuzUrunSatiri(QString(), QStringLiteral("kg"), 8, 60, QStringLiteral("TL"), 2);
        // A typed-in line has urunSimge 1 and no product key; its 60 TL turn into 60 / 30 = 2 USD.
        QCOMPARE(el.urunSimge, 1);
        QCOMPARE(el.pkUrunler, 0);
        QCOMPARE(el.urunAciklama, QString());
        QCOMPARE(el.teklifFiyat, 2.0);
        // No rate for the list price's currency: price 0, the line is still made.
        b.teklif.setKur(QStringLiteral("EUR"), 0);
        QCOMPARE(b.StokluUrunSatiri(u, 1).teklifFiyat, 0.0);
    }

    // TL to USD divides each price by 34.2567, and going back restores it within a relative 1e-12.
    // The amount is then 123.45 + 3 × 0.1 × 0.95 = 123.735.
    void kurBirimiDegisir() {
        TTeklifBelgesi b = belge(0, {satir(1, 123.45, 0, 18), satir(3, 0.1, 5, 8)});
        b.teklif.setKur(QStringLiteral("USD"), 34.2567);
        const QList<double> once = {b.satirlar[0].teklifFiyat, b.satirlar[1].teklifFiyat};
        b.KurBirimiDegistir(QStringLiteral("USD"));
        QCOMPARE(b.teklif.kurBirim(), QStringLiteral("USD"));
        ESIT(b.satirlar[0].teklifFiyat, 123.45 / 34.2567);
        b.KurBirimiDegistir(QStringLiteral("TL"));
        for (int i = 0; i < 2; ++i)
            QVERIFY(qAbs(b.satirlar[i].teklifFiyat - once[i]) <= 1e-12 * qAbs(once[i]));
        QVERIFY(qAbs(b.teklif.tutar() - (123.45 + 3 * 0.1 * 0.95)) < 1e-9);
        // A currency without a rate zeroes the prices for good.
        b.KurBirimiDegistir(QStringLiteral("EUR"));
        QCOMPARE(b.satirlar[0].teklifFiyat, 0.0);
        b.KurBirimiDegistir(QStringLiteral("TL"));
        QCOMPARE(b.satirlar[0].teklifFiyat, 0.0);
        QCOMPARE(b.teklif.genelToplam(), 0.0);
    }

    // The currencies that would turn the prices into 0 on a change of the quote currency.
    void kursuzDovizler_data() {
        QTest::addColumn<QString>("kurBirim");
        QTest::addColumn<int>("satirSayisi");
        QTest::addColumn<QString>("yeni");
        QTest::addColumn<QStringList>("kursuz");
        // USD has a rate, EUR and GBP have none.
        QTest::newRow("TL → USD") << "TL" << 1 << "USD" << QStringList();
        QTest::newRow("TL → EUR") << "TL" << 1 << "EUR" << QStringList{QStringLiteral("EUR")};
        QTest::newRow("boş teklif TL → EUR")
            << "TL" << 0 << "EUR" << QStringList{QStringLiteral("EUR")};
        QTest::newRow("EUR → TL") << "EUR" << 1 << "TL" << QStringList{QStringLiteral("EUR")};
        QTest::newRow("boş teklif EUR → TL") << "EUR" << 0 << "TL" << QStringList();
        QTest::newRow("EUR → GBP")
            << "EUR" << 1 << "GBP" << QStringList{QStringLiteral("EUR"), QStringLiteral("GBP")};
        QTest::newRow("USD → TL") << "USD" << 1 << "TL" << QStringList();
        QTest::newRow("aynı kur") << "EUR" << 1 << "EUR" << QStringList();
    }
    void kursuzDovizler() {
        QFETCH(QString, kurBirim);
        QFETCH(int, satirSayisi);
        QFETCH(QString, yeni);
        QFETCH(QStringList, kursuz);
        QList<TTeklifSatiri> l;
        for (int i = 0; i < satirSayisi; ++i) l << satir(1, 10, 0, 20);
        TTeklifBelgesi b = belge(0, l, kurBirim);
        b.teklif.setKur(QStringLiteral("USD"), 30);
        b.teklif.setKur(QStringLiteral("EUR"), 0);
        QCOMPARE(b.KursuzDovizler(yeni), kursuz);
    }

    // 100 USD at 30 gives 3.000,00 TL, VAT 20 % gives 600,00 TL and the total 3.600,00 TL: Turkish
    // number format, one line each.
    void tlKarsiliklari() {
        TTeklifBelgesi b = belge(0, {satir(1, 100, 0, 20)}, QStringLiteral("USD"));
        b.teklif.setKur(QStringLiteral("USD"), 30);
        QCOMPARE(b.TLKarsiliklari(), QStringLiteral("3.000,00 TL\n600,00 TL\n3.600,00 TL"));
    }

    // Only the four exact upper-case texts pick their own column; any other text, lower case or
    // empty, falls back to EFEKTIF_SATIS.
    void kurTuru_data() {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QString>("sutun");
        QTest::newRow("döviz alış") << "DÖVİZ ALIŞ"
                                    << "DOVIZ_ALIS";
        QTest::newRow("döviz satış") << "DÖVİZ SATIŞ"
                                     << "DOVIZ_SATIS";
        QTest::newRow("efektif alış") << "EFEKTİF ALIŞ"
                                      << "EFEKTIF_ALIS";
        QTest::newRow("efektif satış") << "EFEKTİF SATIŞ"
                                       << "EFEKTIF_SATIS";
        QTest::newRow("başka metin") << "döviz alış"
                                     << "EFEKTIF_SATIS";
        QTest::newRow("boş") << ""
                             << "EFEKTIF_SATIS";
    }
    void kurTuru() {
        QFETCH(QString, tur);
        QFETCH(QString, sutun);
        QCOMPARE(Doviz::KurTuruSutunu(tur), sutun);
    }

    // Each code between % signs is filled in: a four- or two-letter year, a two-letter month, the
    // sequence padded to as many digits as it has letters, and the customer key the same way.
    // Lower case works. Padding never truncates (123456 under %TTT%), every occurrence is
    // replaced, an unclosed code stays as text, and customer 0 gives zeros.
    void numara_data() {
        QTest::addColumn<QString>("sablon");
        QTest::addColumn<QDate>("tarih");
        QTest::addColumn<qint64>("sira");
        QTest::addColumn<qint64>("musteri");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("varsayılan")
            << "%YYYY%-%TTTTT%" << QDate(2011, 3, 7) << qint64(42) << qint64(0) << "2011-00042";
        QTest::newRow("yıl ay dört hane") << "TKL-%YY%%AA%-%TTTT%" << QDate(2011, 3, 7)
                                          << qint64(42) << qint64(0) << "TKL-1103-0042";
        QTest::newRow("küçük harf") << "%yyyy%/%tttttt%/%mmmmm%" << QDate(2024, 12, 1) << qint64(5)
                                    << qint64(17) << "2024/000005/00017";
        QTest::newRow("genişlik kesmez")
            << "%TTT%" << QDate(2024, 1, 1) << qint64(123456) << qint64(0) << "123456";
        QTest::newRow("her geçiş")
            << "%TTT%-%ttt%-%aa%" << QDate(2009, 11, 30) << qint64(7) << qint64(0) << "007-007-11";
        QTest::newRow("kod dışı metin")
            << "Teklif %YYYY" << QDate(2024, 1, 1) << qint64(1) << qint64(0) << "Teklif %YYYY";
        QTest::newRow("müşterisiz")
            << "%MMMMM%" << QDate(2024, 1, 1) << qint64(1) << qint64(0) << "00000";
    }
    void numara() {
        QFETCH(QString, sablon);
        QFETCH(QDate, tarih);
        QFETCH(qint64, sira);
        QFETCH(qint64, musteri);
        QFETCH(QString, beklenen);
        QCOMPARE(TeklifNumarasiOlustur(sablon, tarih, sira, musteri), beklenen);
    }

    // A trailing "-R" plus the old number is replaced by "-R" plus the new one. The match ignores
    // case but the output writes "R"; with old number 0 the suffix is appended, even to an empty
    // number.
    void revizeNumarasi_data() {
        QTest::addColumn<QString>("eski");
        QTest::addColumn<int>("eskiSira");
        QTest::addColumn<int>("yeniSira");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("ilk") << "2011-0042" << 0 << 1 << "2011-0042-R1";
        QTest::newRow("ikinci") << "2011-0042-R1" << 1 << 2 << "2011-0042-R2";
        QTest::newRow("onuncu") << "X-R10" << 10 << 11 << "X-R11";
        QTest::newRow("küçük harf") << "x-r10" << 10 << 11 << "x-R11";
        QTest::newRow("boş numara") << "" << 0 << 1 << "-R1";
    }
    void revizeNumarasi() {
        QFETCH(QString, eski);
        QFETCH(int, eskiSira);
        QFETCH(int, yeniSira);
        QFETCH(QString, beklenen);
        QCOMPARE(RevizeNumarasi(eski, eskiSira, yeniSira), beklenen);
    }

    // Six lines named 1 to 6; moving index 5 up five times brings "6" to the top.
    void satirIslemleri() {
        QList<TTeklifSatiri> l;
        for (int i = 1; i <= 6; ++i) {
            TTeklifSatiri s = satir(i, 10, 0, 18);
            s.urunAd = QString::number(i);
            l << s;
        }
        TTeklifBelgesi b = belge(0, l);
        // Line 6 to the top, then delete what shows as lines 2 and 5.
        for (int i = 5; i > 0; --i) QVERIFY(b.SatirYukari(i));
        QCOMPARE(adlar(b), (QStringList{"6", "1", "2", "3", "4", "5"}));
        QCOMPARE(siralar(b), (QList<int>{1, 2, 3, 4, 5, 6}));
        // Indexes point into the current order (6,1,2,3,4,5), so {4, 1} removes "4" and "1"
        // whatever their order in the list; the remaining lines are then numbered 1 to 4 again.
        b.SatirlariSil({4, 1});
        QCOMPARE(adlar(b), (QStringList{"6", "2", "3", "5"}));
        QCOMPARE(siralar(b), (QList<int>{1, 2, 3, 4}));
        // The edges change nothing.
        QVERIFY(!b.SatirYukari(0));
        QVERIFY(!b.SatirAsagi(3));
        QCOMPARE(adlar(b), (QStringList{"6", "2", "3", "5"}));
        QVERIFY(b.SatirAsagi(0));
        QCOMPARE(adlar(b), (QStringList{"2", "6", "3", "5"}));
        QCOMPARE(siralar(b), (QList<int>{1, 2, 3, 4}));
        // Moves leave the totals alone.
        const double toplam = b.teklif.genelToplam();
        b.SatirYukari(2);
        QCOMPARE(b.teklif.genelToplam(), toplam);
    }

    void topluDegistir() {
        TTeklifBelgesi b =
            belge(0, {satir(1, 10, 0, 18), satir(2, 20, 0, 18), satir(3, 30, 0, 18)});
        TTeklifBelgesi::TTopluDegisim d;
        d.indirimOrani = 150;
        b.TopluDegistir({0, 2}, d);
        QCOMPARE(b.satirlar[0].teklifNetFiyat, -5.0);
        QCOMPARE(b.satirlar[0].teklifTutar, -5.0);
        QCOMPARE(b.satirlar[1].teklifIndirimOran, 0.0);
        QCOMPARE(b.satirlar[2].teklifMiktar, 3.0);
        QCOMPARE(b.teklif.tutar(), -5.0 + 40.0 - 45.0);
        // Resetting d makes sure the discount is not applied again. Quantity 4 at price 20 gives
        // 80, and VAT 0 gives 0, while the price stays 20.
        d = {};
        d.miktar = 4;
        d.kdvOrani = 0;
        b.TopluDegistir({1}, d);
        QCOMPARE(b.satirlar[1].teklifTutar, 80.0);
        QCOMPARE(b.satirlar[1].teklifKdvTutar, 0.0);
        QCOMPARE(b.satirlar[1].teklifFiyat, 20.0);
    }

    // The validity date is the date plus gecerlilikGun: 10 March + 5 = 15 March, + 30 = 9 April. A
    // validity date on or before the quote date becomes the next day (11 March) with 1 day; 17
    // March gives 7 days.
    void tarihler() {
        TTeklifBelgesi b;
        b.gecerlilikGun = 5;
        b.TarihDegisti(QDate(2024, 3, 10));
        QCOMPARE(b.teklif.miat(), QDate(2024, 3, 15));
        b.GunDegisti(30);
        QCOMPARE(b.teklif.miat(), QDate(2024, 4, 9));
        b.MiatDegisti(QDate(2024, 3, 1));
        QCOMPARE(b.teklif.miat(), QDate(2024, 3, 11));
        QCOMPARE(b.gecerlilikGun, 1);
        b.MiatDegisti(QDate(2024, 3, 10));
        QCOMPARE(b.teklif.miat(), QDate(2024, 3, 11));
        b.MiatDegisti(QDate(2024, 3, 17));
        QCOMPARE(b.gecerlilikGun, 7);
    }

    // Marking as printed moves status 0 to 10 and leaves 20 as it is. The message lists the keys
    // joined by ", "; an empty list gives an empty text.
    void durumVeMesajlar() {
        TTeklifBelgesi b;
        b.teklif.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), 0);
        b.YazdirildiIsaretle();
        QCOMPARE(b.teklif.durum(), 10);
        b.teklif.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), 20);
        b.YazdirildiIsaretle();
        QCOMPARE(b.teklif.durum(), 20);
        QCOMPARE(BeklemedenRedeMesaji({125, 131}),
                 QStringLiteral("'125, 131' numaralı teklif(ler)in durumu \"Beklemede\"den "
                                "\"Red\"e dönüştürülmüştür."));
        QCOMPARE(BeklemedenRedeMesaji({}), QString());
        QCOMPARE(CakismaMesaji().split(QLatin1Char('\n')).size(), 2);
    }

    // An unsaved document has no info line; otherwise dates are shown as dd.MM.yyyy hh:mm after
    // the key and user.
    void bilgiSatiri() {
        TTeklifBelgesi b;
        QCOMPARE(b.BilgiSatiri(), QString());
        b.teklif.setDeger(QStringLiteral("PK_TEKLIFLER"), 125);
        b.teklif.setDeger(QStringLiteral("KAYIT_TARIH"),
                          QDateTime(QDate(2011, 3, 5), QTime(14, 20)));
        b.teklif.setDeger(QStringLiteral("KAYIT_KULLANICI"), QStringLiteral("admin"));
        b.teklif.setDeger(QStringLiteral("DEGISTIR_TARIH"),
                          QDateTime(QDate(2011, 3, 7), QTime(9, 5)));
        b.teklif.setDeger(QStringLiteral("DEGISTIR_KULLANICI"), QStringLiteral("admin"));
        QCOMPARE(
            b.BilgiSatiri(),
            QStringLiteral(
                "Kayıt#:125, Ekleyen:admin 05.03.2011 14:20, Değiştiren:admin 07.03.2011 09:05"));
    }

    // A misspelt column name is a programming error: the value is never stored,
    // and the test that makes it fails (checked in a child run of this program).
    void bilinmeyenSutunTestiDurdurur_data() {
        QTest::addColumn<bool>("satir");  // a line's column, or the quote row's
        QTest::newRow("quote row") << false;
        QTest::newRow("line") << true;
    }
    // In the child run (the variable is set) the misspelt setDeger must end the process. In the
    // parent run, this program is started again with only this function and its data tag, and must
    // end abnormally or with a non-zero code, naming "bilinmeyen sütun".
    void bilinmeyenSutunTestiDurdurur() {
        QFETCH(bool, satir);
        if (qEnvironmentVariableIsSet("DORVANTA_HATALI_SUTUN")) {
            if (satir)
                TTeklifSatiri().setDeger(QStringLiteral("URUN_ADI"), 1);
            else
                TTeklif().setDeger(QStringLiteral("TEKLIF_KONUSU"), 1);
            return;  // not reached
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DORVANTA_HATALI_SUTUN"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        // /proc/self/exe is this test program, and the argument "function:tag" runs just the one
        // data row in the child.
        p.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("bilinmeyenSutunTestiDurdurur:") +
                 QLatin1String(satir ? "line" : "quote row")});
        QVERIFY(p.waitForFinished(30000));
        const QString cikti = QString::fromUtf8(p.readAll());
        QVERIFY2(p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0, qPrintable(cikti));
        QVERIFY2(cikti.contains(QStringLiteral("bilinmeyen sütun")), qPrintable(cikti));
    }

    void sutunlar() {
        // Only the table's own columns can be set; a new row holds the declared defaults.
        TTeklif t;
        // A name that is not a column, here one holding SQL text, is rejected and never becomes a
        // field.
        QVERIFY(!TTeklif::SutunVar(QStringLiteral("YOK_BOYLE; DROP TABLE X")));
        QVERIFY(!t.alanlar().contains(QStringLiteral("YOK_BOYLE; DROP TABLE X")));
        // 57 quote columns and 20 line columns; a new quote has RAPOR_URUN_KOD 1, currency TL and
        // no number.
        QCOMPARE(TTeklif::Sutunlar().size(), 57);
        QCOMPARE(t.tamsayi(QStringLiteral("RAPOR_URUN_KOD")), 1);
        QCOMPARE(t.kurBirim(), QStringLiteral("TL"));
        QVERIFY(t.deger(QStringLiteral("TEKLIF_NU")).isNull());
        QCOMPARE(TTeklifSatiri::Sutunlar().size(), 20);
    }
};

QTEST_APPLESS_MAIN(TstTeklifHesap)
#include "tst_teklifhesap.moc"
