// The ruler's arithmetic: unit conversions, tab stops, marker positions and drops.
#include <QtTest>

#include "rtf/metincetvel.h"

using namespace MetinCetvel;

class TestMetinCetvel : public QObject {
    Q_OBJECT

  private slots:
    // The expected values match scaling by 4/3 for p2x and by 3/4 for x2p, both cut toward zero:
    // 33 gives 44 and 24.75 → 24, 198 gives 264 and 148.5 → 148, and −5 gives −6.67 → −6 and −3.75
    // → −3.
    void donusumler_data() {
        QTest::addColumn<int>("deger");
        QTest::addColumn<int>("p2xSonuc");
        QTest::addColumn<int>("x2pSonuc");
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("33") << 33 << 44 << 24;
        QTest::newRow("48") << 48 << 64 << 36;
        QTest::newRow("198") << 198 << 264 << 148;
        QTest::newRow("eksi sıfıra doğru") << -5 << -6 << -3;
    }
    void donusumler() {
        QFETCH(int, deger);
        QTEST(p2x(deger), "p2xSonuc");
        QTEST(x2p(deger), "x2pSonuc");
    }

    // YuvarlaCift rounds halves to the even neighbour: 56.5 → 56 and 169.5 → 170, while −2.5 → −2
    // rather than −3. Values that are not halves round to the nearest integer, as with 28.25 → 28
    // and 84.75 → 85.
    void yuvarlama_data() {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("r");
        QTest::newRow("aşağı") << 28.25 << 28;
        QTest::newRow("yarım çifte") << 56.5 << 56;
        QTest::newRow("yarım çifte yukarı") << 169.5 << 170;
        QTest::newRow("yukarı") << 84.75 << 85;
        QTest::newRow("23.6") << 23.622 << 24;
        QTest::newRow("eksi yarım") << -2.5 << -2;
    }
    void yuvarlama() {
        QFETCH(double, v);
        QTEST(YuvarlaCift(v), "r");
    }

    // The stops are expected at multiples of 28.25 rounded with YuvarlaCift, for example 56.5 →
    // 56, 84.75 → 85, 141.25 → 141 and 169.5 → 170.
    void sekmeler() {
        const QList<int> s = SekmeKonumlari();
        QCOMPARE(s.size(), 30);
        QCOMPARE(s.mid(0, 6), (QList<int>{28, 56, 85, 113, 141, 170}));
        QCOMPARE(s.last(), 848);  // 28.25 × 30 = 847.5, to the even 848
        // Sekmeler gives the same stops as QTextOption tabs in document units, so the third stop,
        // 85, becomes 85 × 4/3.
        const auto t = Sekmeler();
        QCOMPARE(t.size(), 30);
        QCOMPARE(t.at(2).position, 85 * 4.0 / 3.0);
    }

    // The worked examples of the ruler.
    void isaretBirakma_data() {
        QTest::addColumn<QString>("isaret");
        QTest::addColumn<int>("sol");
        QTest::addColumn<int>("ilk");
        QTest::addColumn<int>("cetvel");
        QTest::addColumn<int>("girinti");
        // Each row names the marker dropped, the pixel position it was dropped at, the first-line
        // indent and the ruler width, with the indent that results. The left drop is measured from
        // the first-line indent, so the same 46 gives 33 − 10 = 23 when the first indent is 10.
        // The right drop is measured back from the ruler's end, so 575 on a 770 ruler gives 136.
        QTest::newRow("sol 46") << "sol" << 46 << 0 << 770 << 33;
        QTest::newRow("sol 49 tam 36") << "sol" << 49 << 0 << 770 << 36;
        QTest::newRow("sol ilk girintiye göre") << "sol" << 46 << 10 << 770 << 23;
        QTest::newRow("sağ 575") << "sag" << 575 << 0 << 770 << 136;
        QTest::newRow("ilk 46") << "ilk" << 46 << 0 << 770 << 33;
    }
    void isaretBirakma() {
        QFETCH(QString, isaret);
        QFETCH(int, sol);
        QFETCH(int, ilk);
        QFETCH(int, cetvel);
        const int yarim = IsaretGenislik / 2;
        int g = 0;
        if (isaret == u"sol") g = SolGirintiBirak(sol, yarim, ilk);
        if (isaret == u"sag") g = SagGirintiBirak(sol, yarim, cetvel);
        if (isaret == u"ilk") g = IlkGirintiBirak(sol, yarim);
        QTEST(g, "girinti");
    }

    // IsaretKonumlari turns indents into marker pixels, the reverse of the drops: {0, 33, 0} puts
    // the left marker at p2x(33) = 44. The left marker sits at first + left, so {12, 24, 0} gives
    // first at p2x(12) = 16 and left at p2x(36) = 48.
    void isaretKonumlari() {
        // Re-placed after the drops above.
        QCOMPARE(IsaretKonumlari({0, 33, 0}, 770).sol, 44);
        QCOMPARE(IsaretKonumlari({0, 0, 136}, 770).sag, 575);
        const Isaretler m = IsaretKonumlari({12, 24, 0}, 770);
        QCOMPARE(m.ilk, 16);
        QCOMPARE(m.sol, 48);
        // With no right indent, the right marker stays 6 + 8 pixels short of the ruler's end.
        QCOMPARE(m.sag, 770 - 6 - 8);
    }

    // The columns are Girinti's fields in the order first, left, right. The third row has a
    // negative left indent under a first-line indent, so the block's left margin is (36 − 18) ×
    // 4/3 = 24.
    void girintiBicimi_data() {
        QTest::addColumn<int>("ilk");
        QTest::addColumn<int>("sol");
        QTest::addColumn<int>("sag");
        QTest::newRow("sıfır") << 0 << 0 << 0;
        QTest::newRow("asılı") << 0 << 33 << 0;
        QTest::newRow("ilk satır içeride") << 36 << -18 << 20;
        QTest::newRow("her ikisi") << 14 << 22 << 136;
    }
    void girintiBicimi() {
        QFETCH(int, ilk);
        QFETCH(int, sol);
        QFETCH(int, sag);
        QTextBlockFormat f;
        GirintiUygula(f, {ilk, sol, sag});
        QCOMPARE(BicimdenGirinti(f), (Girinti{ilk, sol, sag}));
        // The other lines start at first + left.
        QCOMPARE(f.leftMargin(), (ilk + sol) * 4.0 / 3.0);
    }

    // Negative indents are clamped to zero when applied, so none of them reads back below the page
    // edge.
    void girintiSayfaKenarindaDurur() {
        QTextBlockFormat f;
        GirintiUygula(f, {-10, -5, -3});
        QCOMPARE(BicimdenGirinti(f), (Girinti{0, 0, 0}));
    }

    void cetvelIsaretleri() {
        // 120 pixels per inch: the first long mark at R(23.6) = 24, the next at 24 + 47.
        const auto uzun = UzunIsaretler(120, CetvelYukseklik);
        QCOMPARE(uzun.size(), SantimSayisi + 1);
        QCOMPARE(uzun.at(0).x, 24);
        QCOMPARE(uzun.at(1).x, 71);
        QCOMPARE(uzun.at(0).y1, 7);
        QCOMPARE(uzun.at(0).y2, 13);
        // Short marks fall halfway between the long ones, one more than twice the centimetre
        // count, each 2 pixels tall.
        const auto kisa = KisaIsaretler(120, CetvelYukseklik);
        QCOMPARE(kisa.size(), 2 * SantimSayisi + 1);
        QCOMPARE(kisa.at(0).x, 12);  // R(11.8)
        QCOMPARE(kisa.at(1).x, 12 + 24);
        QCOMPARE(kisa.at(0).y2 - kisa.at(0).y1, 2);
        // Numbers centred on 47.2, 94.5, 141.7 pixels.
        QCOMPARE(SayiSol(120, 1, 6), 44);
        QCOMPARE(SayiSol(120, 2, 6), 91);
        QCOMPARE(SayiSol(120, 3, 12), 136);
        // SayiUst centres a number of the given height in the ruler's height.
        QCOMPARE(SayiUst(20, 9), 6);
    }
};

QTEST_MAIN(TestMetinCetvel)
#include "tst_metincetvel.moc"
