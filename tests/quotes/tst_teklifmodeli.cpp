// The editable quote of the editor: cell edits recompute through the domain,
// undo and redo, the unsaved-changes state and the signals a grid repaints on.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "quotes/teklifmodeli.h"
#include "quotes/teklifsatirmodeli.h"
#include "quotes/teklifsutunlari.h"

namespace {
// Builds a quote line from a name used as both product name and description, quantity Q, unit
// price P, line discount d and VAT rate v, with the unit fixed to "Ad."; the amounts are left for
// the document or the model to compute.
TTeklifSatiri satir(const QString& ad, double Q, double P, double d, double v) {
    TTeklifSatiri s;
    s.urunAd = ad;
    s.urunAciklama = ad;
    s.urunSatisBirim = QStringLiteral("Ad.");
    s.teklifMiktar = Q;
    s.teklifFiyat = P;
    s.teklifIndirimOran = d;
    s.urunSatisKdvOran = v;
    return s;
}

// Builds a document with USD at 30, EUR at 33 and n lines, where line i has quantity 1 + i, price
// 10, no discount and VAT 18. For example, belge(3) holds quantities 1, 2 and 3 and amounts 10, 20
// and 30. Totals are computed once after all lines are in, so the document starts consistent.
TTeklifBelgesi belge(int n) {
    TTeklifBelgesi b;
    b.teklif.setKur(QStringLiteral("USD"), 30);
    b.teklif.setKur(QStringLiteral("EUR"), 33);
    for (int i = 0; i < n; ++i)
        b.SatirEkle(satir(QStringLiteral("Ürün %1").arg(i), 1 + i, 10, 0, 18));
    b.ToplamlariHesapla();
    return b;
}

double hucre(TTeklifModeli& m, int satir, int sutun) {
    // Reads the cell through EditRole, so the raw number is compared and not its displayed text.
    return m.satirModeli()->index(satir, sutun).data(Qt::EditRole).toDouble();
}
}  // namespace

class TstTeklifModeli : public QObject {
    Q_OBJECT

  private slots:
    // The lines model keeps Qt's model rules through every kind of change.
    void modelKurallari() {
        TTeklifModeli m;
        // The tester is attached before the first change, so every insert, move, removal, reset
        // and data change below is checked against Qt's model rules as it happens. Any breach is
        // reported as a QtTest failure.
        QAbstractItemModelTester tester(m.satirModeli(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The second argument false starts the document as unchanged; true, as in
        // yeniTeklifDegismisSayilir, counts it as changed until saved.
        m.belgeAta(belge(3), false);
        m.SatirlariEkle({satir(QStringLiteral("Yeni"), 2, 5, 0, 18)});
        QVERIFY(
            m.satirModeli()->setData(m.satirModeli()->index(1, TTeklifSatirModeli::Miktar), 7.0));
        QVERIFY(m.SatirYukari(2));
        m.KurBirimiDegistir(QStringLiteral("USD"));
        m.IndirimOraniDegistir(5.0);
        m.SatirlariSil({0, 2});
        m.geriAlma()->undo();
        m.geriAlma()->undo();
        m.geriAlma()->redo();
        // Only the first of the four values is given; the others are left empty.
        m.TopluDegistir({0, 1}, {3.0, {}, {}, {}});
        while (m.geriAlma()->canUndo()) m.geriAlma()->undo();
        // With every step undone, the added line is gone again and the three original lines
        // remain.
        QCOMPARE(m.satirSayisi(), 3);
        // An empty document replaces three lines with none, and the grid sees zero rows.
        m.belgeAta(belge(0), true);
        QCOMPARE(m.satirModeli()->rowCount(), 0);
    }

    void sutunAdlari() {
        TTeklifModeli m;
        // For each column, the UserRole header name must be one of the domain's column names, and
        // sutunNo must map it back to the same column number.
        for (int i = 0; i < TTeklifSatirModeli::SutunSayisi; ++i) {
            const QString ad =
                m.satirModeli()->headerData(i, Qt::Horizontal, Qt::UserRole).toString();
            QVERIFY(TTeklifSatiri::Sutunlar().contains(ad));
            QCOMPARE(TTeklifSatirModeli::sutunNo(ad), i);
        }
    }

    // A cell edit recomputes the line through the domain's formulas and the totals after it.
    void hucreDuzenleme_data() {
        QTest::addColumn<int>("sutun");
        QTest::addColumn<QVariant>("deger");
        QTest::addColumn<bool>("kabul");
        QTest::addColumn<double>("tutar");
        QTest::addColumn<double>("kdv");
        QTest::addColumn<double>("toplam");
        QTest::addColumn<bool>("degisir");  // an undo step and unsaved changes
        using S = TTeklifSatirModeli;
        // One line: Q 1, P 10, d 0, v 18; the quote discount is 5.
        QTest::newRow("miktar 2,5") << int(S::Miktar) << QVariant(2.5) << true << 25.0
                                    << 25 * 0.95 * 0.18 << 25 * 0.95 * 1.18 << true;
        // Worked through the rows: quantity 2.5 times price 10 gives the amount 25. The quote
        // discount of 5 leaves 23.75, so VAT is 23.75 × 0.18 = 4.275 and the total 23.75 × 1.18 =
        // 28.025. The text "2,5" with a decimal comma gives the same figures.
        QTest::newRow("miktar metin") << int(S::Miktar) << QVariant(QStringLiteral("2,5")) << true
                                      << 25.0 << 25 * 0.95 * 0.18 << 25 * 0.95 * 1.18 << true;
        // The C-locale text "2.5" is read as the same 2.5, so both decimal separators are
        // accepted.
        QTest::newRow("miktar C") << int(S::Miktar) << QVariant(QStringLiteral("2.5")) << true
                                  << 25.0 << 25 * 0.95 * 0.18 << 25 * 0.95 * 1.18 << true;
        // Price 100 at quantity 1 gives the amount 100, then the same 5 percent quote discount
        // applies before VAT.
        QTest::newRow("fiyat") << int(S::Fiyat) << QVariant(100.0) << true << 100.0
                               << 100 * 0.95 * 0.18 << 100 * 0.95 * 1.18 << true;
        // A line discount of 100 percent brings the amount and everything derived from it to zero.
        QTest::newRow("indirim 100")
            << int(S::Indirim) << QVariant(100.0) << true << 0.0 << 0.0 << 0.0 << true;
        // A discount over 100 is accepted and not clamped: 10 × (1 − 1.5) gives the amount −5, and
        // VAT and total follow with their sign.
        QTest::newRow("indirim 150") << int(S::Indirim) << QVariant(150.0) << true << -5.0
                                     << -5 * 0.95 * 0.18 << -5 * 0.95 * 1.18 << true;
        // VAT 0 keeps the amount 10; the total is the discounted base 10 × 0.95 = 9.5 with no tax
        // added.
        QTest::newRow("kdv 0") << int(S::Kdv) << QVariant(0) << true << 10.0 << 0.0 << 9.5 << true;
        // An empty text is accepted and read as quantity 0, which zeroes the line.
        QTest::newRow("boş miktar")
            << int(S::Miktar) << QVariant(QString()) << true << 0.0 << 0.0 << 0.0 << true;
        // Letters are refused, so the line keeps quantity 1 and its original figures, and nothing
        // is recorded as a change.
        QTest::newRow("harf") << int(S::Miktar) << QVariant(QStringLiteral("abc")) << false << 10.0
                              << 10 * 0.95 * 0.18 << 10 * 0.95 * 1.18 << false;
        // Writing the value the cell already holds is accepted but is not a change: no undo step,
        // no signal and no unsaved state.
        QTest::newRow("aynı miktar") << int(S::Miktar) << QVariant(1.0) << true << 10.0
                                     << 10 * 0.95 * 0.18 << 10 * 0.95 * 1.18 << false;
        // The amount column is computed and refuses edits, and the figures stay as they were.
        QTest::newRow("tutar salt okunur") << int(S::Tutar) << QVariant(99.0) << false << 10.0
                                           << 10 * 0.95 * 0.18 << 10 * 0.95 * 1.18 << false;
    }
    void hucreDuzenleme() {
        QFETCH(int, sutun);
        QFETCH(QVariant, deger);
        QFETCH(bool, kabul);
        QFETCH(double, tutar);
        QFETCH(double, kdv);
        QFETCH(double, toplam);
        QFETCH(bool, degisir);
        TTeklifModeli m;
        // The quote discount is set on the document before it is handed to the model, so it is
        // part of the starting state and not an undo step of its own.
        TTeklifBelgesi b = belge(1);
        b.IndirimOraniDegistir(5.0);
        m.belgeAta(b, false);
        // The spy starts after belgeAta, so it counts only the signals caused by the cell edit.
        QSignalSpy degisti(&m, &TTeklifModeli::teklifDegisti);
        // setData's result must match kabul: true for every accepted value, including the one
        // equal to the current value.
        QCOMPARE(m.satirModeli()->setData(m.satirModeli()->index(0, sutun), deger), kabul);
        const TTeklifSatiri& s = m.belge().satirlar[0];
        QCOMPARE(s.teklifTutar, tutar);
        // VAT and total are compared with a tolerance because products such as 25 × 0.95 × 0.18
        // need not match bit for bit; the amount itself is compared exactly.
        QVERIFY(qAbs(s.teklifKdvTutar - kdv) < 1e-9);
        QVERIFY(qAbs(s.teklifToplamTutar - toplam) < 1e-9);
        // The quote's amount equals the single line's amount, and its grand total equals the
        // line's total.
        QCOMPARE(m.teklif().tutar(), tutar);
        QVERIFY(qAbs(m.teklif().genelToplam() - toplam) < 1e-9);
        // The quote's discount amount is 5 percent of the amount, for example 25 × 0.05 = 1.25.
        QCOMPARE(m.teklif().indirimTutari(), tutar * 0.05);
        QCOMPARE(m.degisti(), degisir);
        // There is exactly one undo step when the line changed, and none for refused or unchanged
        // values.
        QCOMPARE(m.geriAlma()->count(), degisir ? 1 : 0);
        QCOMPARE(degisti.isEmpty(), !degisir);
    }

    // The editor's steps give exactly the domain's figures for the same steps.
    void alanIleAyni() {
        TTeklifModeli m;
        TTeklifBelgesi d = belge(0);
        // m and d start from the same empty document. Each later step is done once through the
        // model and once by hand on d, and the two must end equal.
        m.belgeAta(d, true);
        TUrunBilgisi u;
        u.urunAd = QStringLiteral("Vida");
        u.urunAciklama = QStringLiteral("M8 galvaniz");
        u.urunSatisFiyat = 100;
        u.urunSatisFiyatBirim = QStringLiteral("EUR");
        u.urunSatisKdvOran = 20;
        QList<TTeklifSatiri> l;
        // The same three lines, built by d, go to both sides.
        for (int i = 0; i < 3; ++i) l << d.StokluUrunSatiri(u, 5);
        m.SatirlariEkle(l);
        // On the domain side, adding lines and recomputing the totals are separate calls; the
        // model's single call must end in the same state.
        for (const TTeklifSatiri& s : l) d.SatirEkle(s);
        d.ToplamlariHesapla();
        const TTeklifSatiri elle = d.StoksuzUrunSatiri(
            QStringLiteral("Montaj"), QStringLiteral("Ad."), 18, 40, QStringLiteral("EUR"), 1);
        m.SatirlariEkle({elle});
        d.SatirEkle(elle);
        d.ToplamlariHesapla();
        QVERIFY(m.HucreDegistir(1, TTeklifSatirModeli::Indirim, 10.0));
        d.satirlar[1].teklifIndirimOran = 10;
        d.SatiriHesapla(1);
        d.ToplamlariHesapla();
        m.IndirimOraniDegistir(5.0);
        d.IndirimOraniDegistir(5.0);
        // Converting to USD and back to TL on both sides means any rounding in the conversions
        // must match too.
        m.KurBirimiDegistir(QStringLiteral("USD"));
        d.KurBirimiDegistir(QStringLiteral("USD"));
        m.KurBirimiDegistir(QStringLiteral("TL"));
        d.KurBirimiDegistir(QStringLiteral("TL"));
        // The comparison is plain equality with no tolerance, so the model must give the domain's
        // figures exactly.
        QVERIFY(m.teklif() == d.teklif);
        QVERIFY(m.belge().satirlar == d.satirlar);
    }

    // Undo of the last line edit restores the earlier figures; redo brings them back.
    void geriAlYinele() {
        TTeklifModeli m;
        m.belgeAta(belge(3), false);
        QVERIFY(!m.degisti());
        // The spy starts after the unchanged document is assigned, so it counts only switches
        // between unchanged and changed.
        QSignalSpy durum(&m, &TTeklifModeli::degisimDurumuDegisti);
        const TTeklifBelgesi once = m.belge();
        QVERIFY(m.HucreDegistir(2, TTeklifSatirModeli::Miktar, 10.0));
        QVERIFY(m.degisti());
        // One signal is expected for the switch from unchanged to changed.
        QCOMPARE(durum.size(), 1);
        const TTeklifBelgesi sonra = m.belge();
        QCOMPARE(hucre(m, 2, TTeklifSatirModeli::Tutar), 100.0);
        m.geriAlma()->undo();
        QVERIFY(m.belge().satirlar == once.satirlar);
        QVERIFY(m.teklif() == once.teklif);
        // Undoing back to the assigned state counts as unchanged again, which gives a second state
        // signal.
        QVERIFY(!m.degisti());
        QCOMPARE(durum.size(), 2);
        m.geriAlma()->redo();
        // Redo restores exactly the figures after the edit, for the lines and the quote alike.
        QVERIFY(m.belge().satirlar == sonra.satirlar);
        QVERIFY(m.teklif() == sonra.teklif);
        QVERIFY(m.degisti());
    }

    // Typing into one header field is one undo step.
    void alanBirlesir() {
        TTeklifModeli m;
        m.belgeAta(belge(1), false);
        // Three consecutive edits of the same field merge into one undo step. The edit of another
        // field starts a second step, hence the count of 2.
        m.AlanDegistir(Teklifler::TEKLIF_KONU, QStringLiteral("K"));
        m.AlanDegistir(Teklifler::TEKLIF_KONU, QStringLiteral("Ko"));
        m.AlanDegistir(Teklifler::TEKLIF_KONU, QStringLiteral("Kon"));
        m.AlanDegistir(Teklifler::MUSTERI_AD, QStringLiteral("A"));
        QCOMPARE(m.geriAlma()->count(), 2);
        // The first undo takes away only the customer name; the subject keeps its last typed
        // value.
        m.geriAlma()->undo();
        QCOMPARE(m.teklif().metin(Teklifler::TEKLIF_KONU), QStringLiteral("Kon"));
        QVERIFY(m.teklif().bosMu(Teklifler::MUSTERI_AD));
        // The second undo clears the whole typed subject at once and brings back the unchanged
        // state.
        m.geriAlma()->undo();
        QVERIFY(m.teklif().bosMu(Teklifler::TEKLIF_KONU));
        QVERIFY(!m.degisti());
    }

    // A prepared quote counts as changed until it is saved, also after undoing.
    void yeniTeklifDegismisSayilir() {
        TTeklifModeli m;
        // Assigned with true, the document counts as changed right away.
        m.belgeAta(belge(0), true);
        QVERIFY(m.degisti());
        m.AlanDegistir(Teklifler::TEKLIF_KONU, QStringLiteral("x"));
        // Undoing an edit back to the assigned state does not clear the changed state of a
        // prepared quote.
        m.geriAlma()->undo();
        QVERIFY(m.degisti());
        // Only a document assigned as unchanged clears that state.
        m.belgeAta(belge(0), false);
        QVERIFY(!m.degisti());
    }

    // A walk over every line is one change signal: one repaint, no reset.
    void tekSinyal_data() {
        QTest::addColumn<int>("islem");
        QTest::newRow("kur birimi") << 0;
        QTest::newRow("genel indirim") << 1;
        QTest::newRow("toplu") << 2;
    }
    void tekSinyal() {
        QFETCH(int, islem);
        TTeklifModeli m;
        // With 500 lines, any per-row signal would show as a count above one.
        m.belgeAta(belge(500), false);
        // Three signals are counted separately: the walk must give one dataChanged, no modelReset
        // and one teklifDegisti.
        QSignalSpy veri(m.satirModeli(), &QAbstractItemModel::dataChanged);
        QSignalSpy sifir(m.satirModeli(), &QAbstractItemModel::modelReset);
        QSignalSpy teklif(&m, &TTeklifModeli::teklifDegisti);
        QList<int> hepsi;
        for (int i = 0; i < 500; ++i) hepsi << i;
        if (islem == 0) m.KurBirimiDegistir(QStringLiteral("USD"));
        if (islem == 1) m.IndirimOraniDegistir(7.5);
        // Only the third of the four values is set, for every line.
        if (islem == 2) m.TopluDegistir(hepsi, {{}, {}, 2.0, {}});
        QCOMPARE(veri.size(), 1);
        // The signal's first argument is the top-left index and its second the bottom-right, so
        // the range covers rows 0 to 499.
        QCOMPARE(veri[0][0].toModelIndex().row(), 0);
        QCOMPARE(veri[0][1].toModelIndex().row(), 499);
        QCOMPARE(sifir.size(), 0);
        QCOMPARE(teklif.size(), 1);
    }

    // Added lines are inserted rows: the grid keeps its position and selection.
    void eklemeSinyali() {
        TTeklifModeli m;
        m.belgeAta(belge(3), false);
        // rowsInserted carries parent, first and last: two lines added after three existing ones
        // give first 3 and last 4.
        QSignalSpy ek(m.satirModeli(), &QAbstractItemModel::rowsInserted);
        QSignalSpy sifir(m.satirModeli(), &QAbstractItemModel::modelReset);
        m.SatirlariEkle(
            {satir(QStringLiteral("a"), 1, 1, 0, 0), satir(QStringLiteral("b"), 1, 1, 0, 0)});
        QCOMPARE(ek.size(), 1);
        QCOMPARE(ek[0][1].toInt(), 3);
        QCOMPARE(ek[0][2].toInt(), 4);
        QCOMPARE(sifir.size(), 0);
        // Line numbers are 1-based, so the row at index 4 gets siraNu 5.
        QCOMPARE(m.belge().satirlar[4].siraNu, 5);
    }

    // An edited rate is used by later conversions and reprices nothing.
    void kurDuzeltme() {
        TTeklifModeli m;
        m.belgeAta(belge(1), false);
        // Changing the USD rate from 30 to 40 keeps the line price of 10 in TL; only the stored
        // rate changes.
        m.KurDegistir(QStringLiteral("USD"), 40);
        QCOMPARE(m.belge().satirlar[0].teklifFiyat, 10.0);
        QCOMPARE(m.teklif().kur(QStringLiteral("USD")), 40.0);
        // Switching to USD then uses the new rate: 10 / 40 = 0.25.
        m.KurBirimiDegistir(QStringLiteral("USD"));
        QCOMPARE(m.belge().satirlar[0].teklifFiyat, 0.25);
        QCOMPARE(m.teklif().kurBirim(), QStringLiteral("USD"));
    }

    // A quote that is not a draft has no editable cell.
    void saltOkunur() {
        TTeklifModeli m;
        m.belgeAta(belge(1), false);
        // With editing off, the cell loses its editable flag and setData is refused, so the
        // quantity stays at 1.
        m.setDuzenlenebilir(false);
        QVERIFY(!(m.satirModeli()->flags(m.satirModeli()->index(0, TTeklifSatirModeli::Miktar)) &
                  Qt::ItemIsEditable));
        QVERIFY(
            !m.satirModeli()->setData(m.satirModeli()->index(0, TTeklifSatirModeli::Miktar), 3.0));
        QCOMPARE(m.belge().satirlar[0].teklifMiktar, 1.0);
    }

    // Moving and deleting keep SIRANU 1…n without gaps; undo restores the order.
    void tasiSil() {
        TTeklifModeli m;
        // The document holds six lines named "Ürün 0" to "Ürün 5".
        m.belgeAta(belge(6), false);
        // Moving up from index 5, then from 4 down to 1, carries "Ürün 5" to the top and gives the
        // order 5, 0, 1, 2, 3, 4.
        QVERIFY(m.SatirYukari(5));
        for (int i = 4; i > 0; --i) QVERIFY(m.SatirYukari(i));
        // The first line cannot move up and the last cannot move down, so both calls return false.
        QVERIFY(!m.SatirYukari(0));
        QVERIFY(!m.SatirAsagi(5));
        // Removing indexes 1 and 4 drops "Ürün 0" and "Ürün 3", leaving 5, 1, 2 and 4 as checked
        // below.
        m.SatirlariSil({1, 4});
        QStringList adlar;
        for (const TTeklifSatiri& s : m.belge().satirlar) {
            adlar << s.urunAd;
            // Each remaining line's number equals its position, 1 to 4, without gaps.
            QCOMPARE(s.siraNu, int(adlar.size()));
        }
        QCOMPARE(adlar, (QStringList{QStringLiteral("Ürün 5"), QStringLiteral("Ürün 1"),
                                     QStringLiteral("Ürün 2"), QStringLiteral("Ürün 4")}));
        // One undo restores only the deletion: there are six lines again, while the moves stay, so
        // "Ürün 5" is still first.
        m.geriAlma()->undo();
        QCOMPARE(m.satirSayisi(), 6);
        QCOMPARE(m.belge().satirlar[0].urunAd, QStringLiteral("Ürün 5"));
    }
};

QTEST_GUILESS_MAIN(TstTeklifModeli)
#include "tst_teklifmodeli.moc"
