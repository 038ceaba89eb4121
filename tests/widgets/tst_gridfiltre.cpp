/*
 * Data-driven Qt tests for the grid filter helpers: wildcard matching on folded text, the Turkish
 * sort key, value comparison across numbers, dates and typed text, display formatting, and
 * TGridFiltre's save, load and text rendering. Each *_data slot fills a table, and its paired slot
 * fetches the columns by name and checks a single call. The column names and types given to
 * addColumn must therefore match the QFETCH lines exactly. kaydetYukle writes into a
 * QTemporaryDir, which deletes its folder when the test returns.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "core/metin.h"
#include "grid/gridfiltre.h"

class TstGridFiltre : public QObject {
    Q_OBJECT
  private slots:
    void joker_data();
    void joker();
    void turkceSira();
    void degerKarsilastir_data();
    void degerKarsilastir();
    void bicim_data();
    void bicim();
    void kaydetYukle();
    void bozukDosya_data();
    void bozukDosya();
    void metin();
};

// Only '*' acts as a wildcard here; '%', '?' and quotes are plain characters. The pattern is
// anchored at both ends: "an*ke" fails on "ankara merkez" because "z" still follows the last "ke".
void TstGridFiltre::joker_data() {
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QString>("desen");
    QTest::addColumn<bool>("eslesir");
    QTest::newRow("prefix") << "istanbul"
                            << "ist*" << true;
    QTest::newRow("prefix-turkish-upper") << "İSTANBUL"
                                          << "istanbul*" << true;
    QTest::newRow("dotless") << "IŞIK"
                             << "ışık*" << true;
    QTest::newRow("contains") << "büyük çekmece"
                              << "*çek*" << true;
    QTest::newRow("middle-star") << "ankara merkez"
                                 << "an*kez" << true;
    QTest::newRow("anchored-end") << "ankara merkez"
                                  << "an*ke" << false;
    QTest::newRow("no-match") << "izmir"
                              << "ist*" << false;
    QTest::newRow("percent-literal") << "100% pamuk"
                                     << "100%*" << true;
    QTest::newRow("percent-not-wildcard") << "100 pamuk"
                                          << "100%*" << false;
    QTest::newRow("quote-literal") << "o'neil"
                                   << "o'n*" << true;
    QTest::newRow("sql-words") << "x' or 1=1 --"
                               << "x' or 1=1*" << true;
    QTest::newRow("sql-words-no") << "abc"
                                  << "' or '1'='1*" << false;
    QTest::newRow("question-mark-literal") << "abc"
                                           << "a?c" << false;
    // A lone star matches empty text, and an empty pattern matches only when the text is empty
    // too.
    QTest::newRow("only-star") << ""
                               << "*" << true;
    QTest::newRow("empty-pattern-empty-text") << ""
                                              << "" << true;
    // With "*aab" on "aaab", a star that takes nothing leaves "aab" against "aaa", which fails at
    // the third letter. The star has to grow to one "a" so that "aab" lines up with the tail.
    QTest::newRow("backtrack") << "aaab"
                               << "*aab" << true;
}

void TstGridFiltre::joker() {
    QFETCH(QString, metin);
    QFETCH(QString, desen);
    QFETCH(bool, eslesir);
    // Both sides go through TurkceKatla before matching, and the mixed-case rows ("İSTANBUL"
    // against "istanbul*", "IŞIK" against "ışık*") depend on that.
    QCOMPARE(JokerEslesir(TurkceKatla(metin), TurkceKatla(desen)), eslesir);
}

// The expected list puts ç after c, ı before İ, ö after o, ş after s and ü after u, and ignores
// letter case. "ağaç" precedes "Ağaç" both in the input and in the expected list. The check holds
// if their keys tie, because stable_sort keeps input order, and also if the lowercase key sorts
// first.
void TstGridFiltre::turkceSira() {
    QStringList l{QStringLiteral("Zeytin"), QStringLiteral("çam"),   QStringLiteral("Cevat"),
                  QStringLiteral("ılık"),   QStringLiteral("İnci"),  QStringLiteral("Ördek"),
                  QStringLiteral("ozan"),   QStringLiteral("şeker"), QStringLiteral("Sabun"),
                  QStringLiteral("ütü"),    QStringLiteral("Uğur"),  QStringLiteral("ağaç"),
                  QStringLiteral("Ağaç")};
    std::stable_sort(l.begin(), l.end(), [](const QString& a, const QString& b) {
        return TurkceSiralamaAnahtari(a) < TurkceSiralamaAnahtari(b);
    });
    const QStringList beklenen{
        QStringLiteral("ağaç"),  QStringLiteral("Ağaç"),  QStringLiteral("Cevat"),
        QStringLiteral("çam"),   QStringLiteral("ılık"),  QStringLiteral("İnci"),
        QStringLiteral("ozan"),  QStringLiteral("Ördek"), QStringLiteral("Sabun"),
        QStringLiteral("şeker"), QStringLiteral("Uğur"),  QStringLiteral("ütü"),
        QStringLiteral("Zeytin")};
    QCOMPARE(l, beklenen);
}

// Results are -1, 0 or 1. Null sorts before any value, and an empty QString counts as null.
// Numbers compare by value, so 100 > 9 even though "100" < "9" as text. A date equals a datetime
// on the same day. Text compared with a date or number is parsed as that type. For example,
// "1.000,50" reads as 1000.5 with dot grouping and a comma decimal, so 1500.0 compares greater.
void TstGridFiltre::degerKarsilastir_data() {
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<int>("sonuc");
    QTest::newRow("numbers") << QVariant(2) << QVariant(10.5) << -1;
    QTest::newRow("numbers-not-text-order") << QVariant(100) << QVariant(9) << 1;
    QTest::newRow("dates") << QVariant(QDate(2026, 1, 2)) << QVariant(QDate(2025, 12, 31)) << 1;
    QTest::newRow("date-datetime")
        << QVariant(QDate(2026, 1, 2)) << QVariant(QDateTime(QDate(2026, 1, 2), QTime(9, 0))) << 0;
    QTest::newRow("null-first") << QVariant() << QVariant(0) << -1;
    QTest::newRow("empty-text-is-null") << QVariant(QString()) << QVariant() << 0;
    QTest::newRow("text-case") << QVariant(QStringLiteral("istanbul"))
                               << QVariant(QStringLiteral("İSTANBUL")) << 0;
    QTest::newRow("text-turkish") << QVariant(QStringLiteral("çam"))
                                  << QVariant(QStringLiteral("dağ")) << -1;
    QTest::newRow("date-vs-typed-text")
        << QVariant(QDate(2026, 2, 1)) << QVariant(QStringLiteral("15.01.2026")) << 1;
    QTest::newRow("date-vs-typed-iso")
        << QVariant(QDate(2026, 2, 1)) << QVariant(QStringLiteral("2026-02-01")) << 0;
    QTest::newRow("number-vs-typed-text")
        << QVariant(1500.0) << QVariant(QStringLiteral("1.000,50")) << 1;
}

void TstGridFiltre::degerKarsilastir() {
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(int, sonuc);
    QCOMPARE(DegerKarsilastir(a, b), sonuc);
    // The swapped call must give the negated result, so every row also checks that the comparison
    // is antisymmetric, with typed text on the left as well.
    QCOMPARE(DegerKarsilastir(b, a), -sonuc);
}

// In ",0.00" the leading comma turns on '.' thousands grouping and "0.00" gives two decimals with
// a ',' separator: 1234567.891 becomes "1.234.567,89". Text after the pattern is kept as a suffix.
// With no format, doubles use a comma decimal without grouping, integers print plain, and dates
// print day.month.year. A null value gives empty text whatever the format.
void TstGridFiltre::bicim_data() {
    QTest::addColumn<QVariant>("deger");
    QTest::addColumn<QString>("bicim");
    QTest::addColumn<QString>("metin");
    QTest::newRow("money") << QVariant(1234567.891) << ",0.00"
                           << "1.234.567,89";
    QTest::newRow("money-suffix") << QVariant(2345.5) << ",0.00 USD"
                                  << "2.345,50 USD";
    QTest::newRow("count") << QVariant(qint64(3)) << "0 adet"
                           << "3 adet";
    QTest::newRow("grouped-int") << QVariant(1340) << ",0"
                                 << "1.340";
    QTest::newRow("no-format-double") << QVariant(0.5) << ""
                                      << "0,5";
    QTest::newRow("no-format-int") << QVariant(12345) << ""
                                   << "12345";
    QTest::newRow("date") << QVariant(QDate(2026, 3, 9)) << ""
                          << "09.03.2026";
    QTest::newRow("date-format") << QVariant(QDate(2026, 3, 9)) << "dd MMMM yyyy"
                                 << "09 Mart 2026";
    QTest::newRow("null") << QVariant() << ",0.00"
                          << "";
    QTest::newRow("negative") << QVariant(-1500.0) << ",0.00"
                              << "-1.500,00";
}

void TstGridFiltre::bicim() {
    QFETCH(QVariant, deger);
    QFETCH(QString, bicim);
    QFETCH(QString, metin);
    QCOMPARE(BicimliMetin(deger, bicim), metin);
}

// Sets all three parts of a filter: row text per column, a column condition group joined with OR,
// and a named code filter. It also turns the filter off, saves it, loads it into a fresh object
// and compares the two with operator==. The row text mixes quotes, '%', '*' and SQL words, so the
// round trip must keep such characters unchanged.
void TstGridFiltre::kaydetYukle() {
    TGridFiltre f;
    f.setSatirMetni(QStringLiteral("MUSTERI_AD"), QStringLiteral("ist'%*\" OR 1=1"));
    TKosulGrubu g;
    g.veya = true;
    // TKosul is filled by position. The metin test shows that setting the fifth field true makes
    // metin print "today" in place of a value.
    g.kosullar << TKosul{QStringLiteral("TEKLIF_TUTAR"), TIslec::Buyuk, 1500.25, {}, false, 0}
               << TKosul{QStringLiteral("TEKLIF_TUTAR"), TIslec::Bos, {}, {}, false, 0};
    f.setSutunFiltresi(QStringLiteral("TEKLIF_TUTAR"), g);
    TKosulGrubu kod;
    kod.kosullar << TKosul{QStringLiteral("PK_TEKLIF_DURUMLAR"), TIslec::Esit, 10,
                           QStringLiteral("Beklemede"),          false,        0}
                 << TKosul{QStringLiteral("TEKLIF_MIAT"), TIslec::Kucuk, {}, {}, true, 0}
                 << TKosul{QStringLiteral("TEKLIF_TARIH"),
                           TIslec::Icinde,
                           QVariantList{QDate(2026, 1, 1),
                                        QDateTime(QDate(2026, 1, 2), QTime(10, 30)), QString()},
                           {},
                           false,
                           0};
    f.setKodFiltresi(kod, QStringLiteral("Süresi Geçenler"));
    // The off state is part of what is saved, so operator== on the reloaded copy also checks that
    // it survives.
    f.setEtkin(false);

    QTemporaryDir d;
    const QString yol = d.filePath(QStringLiteral("Dorvanta_Teklifler.flt"));
    QVERIFY(f.dosyayaKaydet(yol));
    TGridFiltre g2;
    QString hata;
    QVERIFY2(g2.dosyadanYukle(yol, &hata), qPrintable(hata));
    QVERIFY(g2 == f);
    // An int condition value comes back as LongLong after a reload, so code reading loaded filters
    // must not expect QMetaType::Int.
    QCOMPARE(g2.kodFiltresi().kosullar[0].deger.metaType().id(), QMetaType::LongLong);
    // A datetime inside a list value keeps its time of day through the file.
    QCOMPARE(g2.kodFiltresi().kosullar[2].deger.toList()[1].toDateTime(),
             QDateTime(QDate(2026, 1, 2), QTime(10, 30)));
    // An existing file is replaced.
    TGridFiltre bos;
    // Saving an empty filter to the same path replaces the file. The reload then reports bos(), so
    // nothing from the earlier content is merged in.
    QVERIFY(bos.dosyayaKaydet(yol));
    // The error pointer is optional here.
    QVERIFY(g2.dosyadanYukle(yol));
    QVERIFY(g2.bos());
}

// Inputs yukle must reject: empty bytes, text that is not JSON, JSON without the marker key, and a
// marked file whose operator name is unknown.
void TstGridFiltre::bozukDosya_data() {
    QTest::addColumn<QByteArray>("veri");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not-json") << QByteArray("Durumu = 10");
    QTest::newRow("other-json") << QByteArray("{\"a\":1}");
    QTest::newRow("bad-operator") << QByteArray(
        "{\"dorvantaFiltre\":1,\"kod\":{\"kosullar\":[{\"sutun\":\"A\",\"islec\":\"drop "
        "table\"}]}}");
}

void TstGridFiltre::bozukDosya() {
    QFETCH(QByteArray, veri);
    TGridFiltre f;
    f.setSatirMetni(QStringLiteral("A"), QStringLiteral("x"));
    // A copy is taken before the failing load. Comparing against it afterwards shows yukle leaves
    // the object untouched when it fails, even when part of the input parsed.
    const TGridFiltre once = f;
    QString hata;
    QVERIFY(!f.yukle(veri, &hata));
    // Every rejected input must also fill in the error text.
    QVERIFY(!hata.isEmpty());
    QVERIFY(f == once);  // a bad file changes nothing
}

// The callback maps column names to captions. Conditions are joined with " AND ": code filter
// first, then row texts. Equality prints the display text ("Beklemede") instead of the raw 10, and
// row text prints as a like pattern with a trailing star added.
void TstGridFiltre::metin() {
    TGridFiltre f;
    TKosulGrubu kod;
    kod.kosullar << TKosul{QStringLiteral("DURUM"),     TIslec::Esit, 10,
                           QStringLiteral("Beklemede"), false,        0}
                 << TKosul{QStringLiteral("MIAT"), TIslec::Kucuk, {}, {}, true, 0};
    f.setKodFiltresi(kod);
    f.setSatirMetni(QStringLiteral("AD"), QStringLiteral("ist"));
    auto baslik = [](const QString& ad) {
        if (ad == QLatin1String("DURUM")) return QStringLiteral("Durumu");
        if (ad == QLatin1String("MIAT")) return QStringLiteral("Miat");
        return QStringLiteral("Müşteri");
    };
    QCOMPARE(f.metin(baslik),
             QStringLiteral("Durumu = Beklemede AND Miat < today AND Müşteri like 'ist*'"));
    // Once the code filter has a name, that name stands in for its condition list at the start of
    // the text.
    f.setKodFiltresi(kod, QStringLiteral("Beklemede"));
    QVERIFY(f.metin(baslik).startsWith(QStringLiteral("Beklemede AND ")));
}

// Runs without a GUI application, because nothing in these tests needs one.
QTEST_GUILESS_MAIN(TstGridFiltre)
#include "tst_gridfiltre.moc"
