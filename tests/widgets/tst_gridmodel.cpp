/*
 * Tests for TGridProxy, the two-level master/detail model TIkiSeviyeModel, and the export
 * functions. A fixture of seven quote rows in a QStandardItemModel feeds most tests. TTablo copies
 * that fixture into a flat table model so the same sorted-and-filtered steps run against both
 * kinds of source. Each test sets the source first, then value lists, formats, filters, sorting
 * and summaries. It then reads back the visible order through numaralar, or checks the files an
 * export writes. QAbstractItemModelTester is attached in several tests so that every signal the
 * models emit during these changes is checked for consistency.
 */
#include <QAbstractItemModelTester>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "grid/gridaktar.h"
#include "grid/gridmodel.h"

namespace {
// Column indices of the fixture. cSutunSayisi must stay last because it is the column count.
enum { cNu, cMusteri, cTutar, cDurum, cMiat, cKey, cSutunSayisi };

// A small quote-like list: number, customer, amount, status, validity, chain key.
QStandardItemModel* liste(QObject* ust) {
    auto* m = new QStandardItemModel(0, cSutunSayisi, ust);
    const QStringList adlar{QStringLiteral("TEKLIF_NU"),    QStringLiteral("MUSTERI_AD"),
                            QStringLiteral("TEKLIF_TUTAR"), QStringLiteral("PK_TEKLIF_DURUMLAR"),
                            QStringLiteral("TEKLIF_MIAT"),  QStringLiteral("REVIZE_ASLI")};
    for (int s = 0; s < adlar.size(); ++s) m->setHeaderData(s, Qt::Horizontal, adlar[s]);
    // Validity dates are offsets from today, so rows in the past stay in the past whenever the
    // test runs.
    const QDate bugun = QDate::currentDate();
    struct R {
        const char* nu;
        const char* musteri;
        double tutar;
        int durum;
        int gun;
        int key;
    };
    // Amounts sum to 4816.5 with a maximum of 3000, as ozetler checks. Statuses 10, 0, 10, 20, 30,
    // 10, 0 map to durumlar(). Customers mix Turkish case, '%', quotes and one blank. Only T-001
    // and T-005 carry the keys 1 and 5 that detail rows link to in the two-level tests.
    const R satirlar[] = {
        {"T-001", "İSTANBUL Makine", 1500.0, 10, -3, 1},
        {"T-002", "ışık Elektrik", 200.5, 0, 5, 0},
        {"T-003", "Ankara Yapı", 99.0, 10, 10, 0},
        {"T-004", "IŞIK Ltd", 3000.0, 20, -1, 0},
        {"T-005", "istanbul Gıda", 0.0, 30, 0, 5},
        {"T-006", "%50 İndirim 'Özel'", 10.0, 10, -10, 0},
        {"T-007", "", 7.0, 0, 1, 0},
    };
    for (const R& r : satirlar) {
        QList<QStandardItem*> l;
        for (int s = 0; s < cSutunSayisi; ++s) l << new QStandardItem;
        l[cNu]->setData(QString::fromUtf8(r.nu), Qt::EditRole);
        l[cMusteri]->setData(QString::fromUtf8(r.musteri), Qt::EditRole);
        l[cTutar]->setData(r.tutar, Qt::EditRole);
        l[cDurum]->setData(r.durum, Qt::EditRole);
        l[cMiat]->setData(bugun.addDays(r.gun), Qt::EditRole);
        l[cKey]->setData(r.key, Qt::EditRole);
        m->appendRow(l);
    }
    return m;
}

// Reads the number column of the top-level rows in the model's current order. For a proxy that is
// the filtered and sorted order.
QStringList numaralar(const QAbstractItemModel& m) {
    QStringList l;
    for (int r = 0; r < m.rowCount(); ++r) l << m.index(r, cNu).data().toString();
    return l;
}

// Maps each raw status number to a name. The third field is the icon (resim), left empty here.
QList<TDegerOgesi> durumlar() {
    return {{0, QStringLiteral("Taslak"), {}},
            {10, QStringLiteral("Beklemede"), {}},
            {20, QStringLiteral("Kabul"), {}},
            {30, QStringLiteral("Red"), {}}};
}

// A plain table model: the grid takes a shorter path for sources whose rows have no parents.
class TTablo : public QAbstractTableModel {
  public:
    // Copies EditRole values and header names once, so later edits to the original model are not
    // seen here.
    explicit TTablo(const QAbstractItemModel& kopya, QObject* ust = nullptr)
        : QAbstractTableModel(ust) {
        for (int r = 0; r < kopya.rowCount(); ++r) {
            QVector<QVariant> satir;
            for (int s = 0; s < cSutunSayisi; ++s) satir << kopya.index(r, s).data(Qt::EditRole);
            m_satirlar << satir;
        }
        for (int s = 0; s < cSutunSayisi; ++s)
            m_adlar << kopya.headerData(s, Qt::Horizontal).toString();
    }
    int rowCount(const QModelIndex& p = {}) const override {
        // Any valid parent has no rows, which keeps the model a flat table.
        return p.isValid() ? 0 : int(m_satirlar.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : cSutunSayisi;
    }
    QVariant data(const QModelIndex& i, int role) const override {
        // Display and Edit both return the raw value, so all formatting comes from the proxy.
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
        return m_satirlar[i.row()][i.column()];
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (!i.isValid() || role != Qt::EditRole) return false;
        m_satirlar[i.row()][i.column()] = v;
        // The proxy needs dataChanged to re-filter and re-sort. Without it, the cell-change steps
        // in siraliyken would see stale positions.
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return m_adlar.value(s);
    }
    bool insertRows(int r, int n, const QModelIndex& p = {}) override {
        if (p.isValid()) return false;
        beginInsertRows({}, r, r + n - 1);
        // Each new row is a null-filled vector of the full column width, so later setData calls on
        // any column stay in range.
        for (int i = 0; i < n; ++i) m_satirlar.insert(r, QVector<QVariant>(cSutunSayisi));
        endInsertRows();
        return true;
    }
    bool removeRows(int r, int n, const QModelIndex& p = {}) override {
        if (p.isValid()) return false;
        beginRemoveRows({}, r, r + n - 1);
        m_satirlar.remove(r, n);
        endRemoveRows();
        return true;
    }

  private:
    QVector<QVector<QVariant>> m_satirlar;
    QStringList m_adlar;
};
}  // namespace

class TstGridModel : public QObject {
    Q_OBJECT
  private slots:
    void modelTester();
    void satirFiltresi_data();
    void satirFiltresi();
    void sutunVeKodFiltresi();
    void filtreKapali();
    void degerListesiVeBicim();
    void siralama();
    void siraliyken_data();
    void siraliyken();
    void ozetler();
    void ikiSeviye();
    void kaynakDegisince();
    void disaAktar_data();
    void disaAktar();
    void excel();
    void yazilamayanDosya();
    void yerineKoy_data();
    void yerineKoy();
    void dosyaAdi_data();
    void dosyaAdi();
};

void TstGridModel::modelTester() {
    // Two testers are attached: one to the two-level model and one to the proxy before its source
    // is set. Setting the source, filtering, sorting, editing a master cell, removing a detail and
    // clearing then all run under their checks.
    QStandardItemModel* m = liste(this);
    QStandardItemModel alt(0, cSutunSayisi);
    for (int i = 0; i < 3; ++i) {
        QList<QStandardItem*> l;
        for (int s = 0; s < cSutunSayisi; ++s) l << new QStandardItem(QString::number(i));
        // Detail rows get keys 1, 1 and 5. After alt row 0 is removed, master T-001 (key 1) has
        // one detail left, which the last line checks.
        l[cKey]->setData(i == 2 ? 5 : 1, Qt::EditRole);
        alt.appendRow(l);
    }
    // The last two arguments give the key column in the master and in the detail model. Detail
    // rows whose key equals a master's key become that master's children.
    TIkiSeviyeModel iki(m, &alt, cKey, cKey);
    QAbstractItemModelTester t1(&iki, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TGridProxy p;
    QAbstractItemModelTester t2(&p, QAbstractItemModelTester::FailureReportingMode::QtTest);
    p.setSourceModel(&iki);
    p.setSatirMetni(cMusteri, QStringLiteral("ist"));
    p.sort(cTutar, Qt::DescendingOrder);
    m->item(0, cTutar)->setData(1.0, Qt::EditRole);
    alt.removeRow(0);
    p.filtreyiTemizle();
    QCOMPARE(iki.rowCount(iki.index(0, 0)), 1);
}

// Row text matches the shown cell text from its start, and a leading star allows a match anywhere.
// '%', quotes and SQL words are plain text. The amount is matched in its formatted form
// "1.500,00". The status is matched by its list name: "bek" finds the three rows with status 10.
void TstGridModel::satirFiltresi_data() {
    QTest::addColumn<int>("sutun");
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QStringList>("beklenen");
    QTest::newRow("istanbul-finds-upper")
        << int(cMusteri) << "istanbul" << QStringList{"T-001", "T-005"};
    QTest::newRow("upper-finds-lower")
        << int(cMusteri) << "İSTANBUL" << QStringList{"T-001", "T-005"};
    QTest::newRow("IŞIK-finds-ışık") << int(cMusteri) << "IŞIK" << QStringList{"T-002", "T-004"};
    QTest::newRow("wildcard-contains") << int(cMusteri) << "*yapı" << QStringList{"T-003"};
    QTest::newRow("percent-is-text") << int(cMusteri) << "%50" << QStringList{"T-006"};
    QTest::newRow("percent-alone-is-text") << int(cMusteri) << "%" << QStringList{"T-006"};
    QTest::newRow("quote-is-text") << int(cMusteri) << "*'özel'" << QStringList{"T-006"};
    QTest::newRow("sql-is-text") << int(cMusteri) << "' OR '1'='1" << QStringList{};
    QTest::newRow("shown-amount") << int(cTutar) << "1.500" << QStringList{"T-001"};
    QTest::newRow("status-by-name")
        << int(cDurum) << "bek" << QStringList{"T-001", "T-003", "T-006"};
    QTest::newRow("empty-clears") << int(cMusteri) << ""
                                  << QStringList{"T-001", "T-002", "T-003", "T-004",
                                                 "T-005", "T-006", "T-007"};
}

void TstGridModel::satirFiltresi() {
    QFETCH(int, sutun);
    QFETCH(QString, metin);
    QFETCH(QStringList, beklenen);
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    p.setDegerListesi(cDurum, durumlar());
    p.setBicim(cTutar, QStringLiteral(",0.00"));
    // sayilarDegisti carries the visible row count first and the total row count second.
    QSignalSpy sayilar(&p, &TGridProxy::sayilarDegisti);
    p.setSatirMetni(sutun, metin);
    QCOMPARE(numaralar(p), beklenen);
    // Empty text leaves the row set unchanged, so no signal is required in that case.
    if (!metin.isEmpty()) {
        QVERIFY(!sayilar.isEmpty());
        QCOMPARE(sayilar.last().at(0).toInt(), beklenen.size());
        QCOMPARE(sayilar.last().at(1).toInt(), 7);
    }
}

void TstGridModel::sutunVeKodFiltresi() {
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    p.setDegerListesi(cDurum, durumlar());
    // "Süresi Geçenler": pending and past validity.
    TKosulGrubu kod;
    kod.kosullar << TKosul{QStringLiteral("PK_TEKLIF_DURUMLAR"), TIslec::Esit, 10,
                           QStringLiteral("Beklemede"),          false,        0}
                 << TKosul{QStringLiteral("TEKLIF_MIAT"), TIslec::Kucuk, {}, {}, true, 0};
    // Status 10 with a date before today: T-001 (-3 days) and T-006 (-10 days). T-003 also has
    // status 10, but its date is 10 days ahead.
    p.setKodFiltresi(kod, QStringLiteral("Süresi Geçenler"));
    QCOMPARE(numaralar(p), (QStringList{"T-001", "T-006"}));
    QCOMPARE(p.filtreMetni(), QStringLiteral("Süresi Geçenler"));
    // Header list: blanks / non-blanks, on top of the code filter (AND).
    p.setKodFiltresi({});
    // Column groups are ANDed with each other and with the code filter. Setting a column's group
    // replaces that column's earlier group.
    p.setSutunFiltresi(
        cMusteri, {false, {TKosul{QStringLiteral("MUSTERI_AD"), TIslec::Bos, {}, {}, false, 0}}});
    QCOMPARE(numaralar(p), QStringList{"T-007"});
    p.setSutunFiltresi(
        cMusteri,
        {false, {TKosul{QStringLiteral("MUSTERI_AD"), TIslec::BosDegil, {}, {}, false, 0}}});
    QCOMPARE(p.rowCount(), 6);
    // Several values, and custom OR groups.
    p.setSutunFiltresi(cDurum, {false,
                                {TKosul{QStringLiteral("PK_TEKLIF_DURUMLAR"),
                                        TIslec::Icinde,
                                        QVariantList{20, 30},
                                        {},
                                        false,
                                        0}}});
    QCOMPARE(numaralar(p), (QStringList{"T-004", "T-005"}));
    p.setSutunFiltresi(cDurum, {});
    // This OR group keeps amounts over 1000 or at most 10, and the typed text "10" is compared as
    // a number. T-007 (7.0) would pass, but the not-blank customer filter set above still applies,
    // so it is absent.
    p.setSutunFiltresi(cTutar,
                       {true,
                        {TKosul{QStringLiteral("TEKLIF_TUTAR"), TIslec::Buyuk, 1000, {}, false, 0},
                         TKosul{QStringLiteral("TEKLIF_TUTAR"),
                                TIslec::KucukEsit,
                                QStringLiteral("10"),
                                {},
                                false,
                                0}}});
    QCOMPARE(numaralar(p), (QStringList{"T-001", "T-004", "T-005", "T-006"}));
    // Equality on a text column ignores Turkish case.
    p.setSutunFiltresi(cTutar, {});
    p.setSutunFiltresi(cMusteri, {false,
                                  {TKosul{QStringLiteral("MUSTERI_AD"),
                                          TIslec::Esit,
                                          QStringLiteral("ışık elektrik"),
                                          {},
                                          false,
                                          0}}});
    QCOMPARE(numaralar(p), QStringList{"T-002"});
    // A condition on a column that no longer exists does not filter.
    p.filtreyiTemizle();
    // An unknown column name leaves the condition without effect, so all 7 rows stay.
    p.setKodFiltresi({false, {TKosul{QStringLiteral("YOK_BOYLE"), TIslec::Esit, 1, {}, false, 0}}});
    QCOMPARE(p.rowCount(), 7);
}

void TstGridModel::filtreKapali() {
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    p.setSatirMetni(cMusteri, QStringLiteral("ankara"));
    QCOMPARE(p.rowCount(), 1);
    // Turning the filter off shows every row but keeps its content, so turning it back on restores
    // the single match.
    p.setFiltreEtkin(false);
    QCOMPARE(p.rowCount(), 7);
    QCOMPARE(p.filtre().satirMetni(QStringLiteral("MUSTERI_AD")), QStringLiteral("ankara"));
    p.setFiltreEtkin(true);
    QCOMPARE(p.rowCount(), 1);
}

void TstGridModel::degerListesiVeBicim() {
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    QPixmap px(8, 8);
    px.fill(Qt::red);
    QList<TDegerOgesi> d = durumlar();
    d[1].resim = QIcon(px);
    p.setDegerListesi(cDurum, d);
    p.setBicim(cTutar, QStringLiteral(",0.00"));
    QCOMPARE(p.index(0, cDurum).data().toString(), QStringLiteral("Beklemede"));
    // The icon given to the "Beklemede" entry appears in DecorationRole for rows with status 10.
    QVERIFY(!qvariant_cast<QIcon>(p.index(0, cDurum).data(Qt::DecorationRole)).isNull());
    QCOMPARE(p.index(0, cTutar).data().toString(), QStringLiteral("1.500,00"));
    // Formatted amounts are right-aligned; only the AlignRight bit is checked.
    QCOMPARE(p.index(0, cTutar).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
             int(Qt::AlignRight));
    QCOMPARE(p.index(0, cMiat).data().toString(),
             QDate::currentDate().addDays(-3).toString(QStringLiteral("dd.MM.yyyy")));
    // Returns pairs with the shown text first. The status names appear with Taslak first and Red
    // last, which is both the value-list order and the raw-number order.
    const auto farkli = p.farkliDegerler(cDurum);
    QCOMPARE(farkli.size(), 4);
    QCOMPARE(farkli[0].first, QStringLiteral("Taslak"));
    QCOMPARE(farkli[3].first, QStringLiteral("Red"));
    QCOMPARE(p.farkliDegerler(cMusteri).size(), 6);  // the blank one is not a value
}

void TstGridModel::siralama() {
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    // Ascending amounts: 0 (T-005), 7, 10, 99, 200.5, 1500, 3000 (T-004).
    p.sort(cTutar, Qt::AscendingOrder);
    QCOMPARE(numaralar(p),
             (QStringList{"T-005", "T-007", "T-006", "T-003", "T-002", "T-001", "T-004"}));
    // Customers in folded Turkish order: blank first, then "%50...", then Ankara, then ışık
    // Elektrik before IŞIK Ltd, then istanbul Gıda before İSTANBUL Makine. Case is ignored and ı
    // sorts before i.
    p.sort(cMusteri, Qt::AscendingOrder);
    QCOMPARE(numaralar(p),
             (QStringList{"T-007", "T-006", "T-003", "T-002", "T-004", "T-005", "T-001"}));
    // Sorted and filtered together; narrowing and widening the filter keeps the order.
    p.sort(cTutar, Qt::DescendingOrder);
    p.setSatirMetni(cMusteri, QStringLiteral("ı"));  // dotless ı folds with i
    // The four customers starting with ı or i, by amount descending: 3000, 1500, 200.5, 0.
    QCOMPARE(numaralar(p), (QStringList{"T-004", "T-001", "T-002", "T-005"}));
    p.setSatirMetni(cMusteri, QString());
    QCOMPARE(numaralar(p),
             (QStringList{"T-004", "T-001", "T-002", "T-003", "T-006", "T-007", "T-005"}));
    // Data changes re-sort.
    m->item(6, cTutar)->setData(5000.0, Qt::EditRole);
    // T-007's new amount of 5000 is now the highest, so the proxy must move the row without being
    // sorted again.
    QCOMPARE(numaralar(p).first(), QStringLiteral("T-007"));
    // Dates.
    p.sort(cMiat, Qt::AscendingOrder);
    // T-006 is 10 days back, the earliest date.
    QCOMPARE(numaralar(p).first(), QStringLiteral("T-006"));
}

// Filter, sort and source changes in turn, each step checked against the order a plain
// stable sort of the passing rows gives (ties keep their source order, both directions).
// A step: "f<text>" filter row on the customer, "s<column><a|d>" sort ("s-" unsorted),
// "t<row>=<amount>" and "m<row>=<customer>" change a cell, "+<no>;<customer>;<amount>"
// appends a row, "-<row>" removes one. Changed and added values are kept unique in the
// sorted column: where a changed row lands among equal keys is the base class's choice.
void TstGridModel::siraliyken_data() {
    // true runs the steps against TTablo and false against the QStandardItemModel.
    QTest::addColumn<bool>("tablo");
    QTest::addColumn<QStringList>("adimlar");
    const QList<QPair<const char*, QStringList>> durumlar{
        {"tutar, daralt genislet", {"s2d", "fi", "fis", "fi", "f", "s2a", "fı", "f"}},
        {"musteri, Turkce sira", {"s1a", "fi", "s1d", "f", "fa", "s1a", "f"}},
        {"esit tutarlar", {"t6=99", "t1=10", "s2a", "fi", "f", "s2d", "fa", "f"}},
        {"filtre sira filtre veri",
         {"fi", "s2d", "fis", "t3=2500", "f", "t0=1", "fı", "+T-008;İzmir Işık;150", "f"}},
        {"silme ve ekleme",
         {"s1d", "fa", "-0", "f", "+T-009;Çorum Şeker;42", "fi", "-2", "f", "s-", "f"}},
        {"durum listesi", {"s3a", "fi", "s3d", "f", "t4=5", "s4a", "fk", "f"}},
        {"siralama kaldirilinca", {"s2d", "fi", "s-", "f", "s2a", "m1=Zonguldak", "f"}},
        {"bos metin ve tarih", {"s4d", "fi", "f", "m6=Ağrı", "s1a", "f", "s-"}},
    };
    for (const auto& [ad, adimlar] : durumlar) {
        QTest::addRow("%s, tablo", ad) << true << adimlar;
        QTest::addRow("%s, oge", ad) << false << adimlar;
    }
}

void TstGridModel::siraliyken() {
    QFETCH(bool, tablo);
    QFETCH(QStringList, adimlar);
    QStandardItemModel* oge = liste(this);
    // The cast gives both branches of the conditional one type.
    QAbstractItemModel* m = tablo ? static_cast<QAbstractItemModel*>(new TTablo(*oge, this)) : oge;
    TGridProxy p;
    // The tester is attached before the source is set, so the reset from setSourceModel is checked
    // too.
    QAbstractItemModelTester t(&p, QAbstractItemModelTester::FailureReportingMode::QtTest);
    p.setSourceModel(m);
    p.setDegerListesi(cDurum, durumlar());
    // Amount total and row count, checked after every step against the rows expected to be
    // visible.
    p.setOzetler({{QStringLiteral("TEKLIF_TUTAR"), TOzetTuru::Toplam, {}},
                  {QStringLiteral("TEKLIF_NU"), TOzetTuru::Adet, {}}});
    int sutun = -1;
    Qt::SortOrder yon = Qt::AscendingOrder;
    // Reads the source model directly, so the expected order does not depend on the proxy.
    auto hucre = [&](int r, int s) { return m->index(r, s).data(Qt::EditRole); };
    // The key of a cell compared the slow way: empty first, numbers and dates by value
    // (the status too: its raw values are numbers), texts in Turkish order.
    auto kucuk = [&](int a, int b) {
        // Rank 0 for empty cells, 1 for numbers and dates, 2 for text. Dates compare by Julian day
        // and raw status numbers as numbers. An empty customer sorts before any text.
        auto anahtar = [&](int r) -> QPair<int, QVariant> {
            const QVariant v = hucre(r, sutun);
            if (v.isNull() || v.toString().isEmpty()) return {0, {}};
            if (v.metaType().id() == QMetaType::QString)
                return {2, TurkceSiralamaAnahtari(v.toString())};
            if (v.metaType().id() == QMetaType::QDate) return {1, double(v.toDate().toJulianDay())};
            return {1, v.toDouble()};
        };
        const auto x = anahtar(a), y = anahtar(b);
        if (x.first != y.first) return x.first < y.first;
        if (x.first == 1) return x.second.toDouble() < y.second.toDouble();
        if (x.first == 2) return x.second.toString() < y.second.toString();
        // Equal keys are not "less", so stable_sort leaves tied rows in source order.
        return false;
    };
    for (const QString& adim : adimlar) {
        const QString arg = adim.mid(1);
        switch (adim.at(0).unicode()) {
            case 'f':
                p.setSatirMetni(cMusteri, arg);
                break;
            case 's':
                // Only one character is read as the column, so step columns must be single digits.
                // "s-" gives -1, which returns the proxy to source order.
                sutun = arg == QLatin1String("-") ? -1 : arg.left(1).toInt();
                yon = arg.endsWith(QLatin1Char('d')) ? Qt::DescendingOrder : Qt::AscendingOrder;
                p.sort(sutun, yon);
                break;
            case 't':
            case 'm': {
                const QStringList l = arg.split(QLatin1Char('='));
                const int r = l[0].toInt();
                if (adim.at(0) == QLatin1Char('t'))
                    m->setData(m->index(r, cTutar), l[1].toDouble(), Qt::EditRole);
                else
                    m->setData(m->index(r, cMusteri), l[1], Qt::EditRole);
                break;
            }
            case '+': {
                const QStringList l = arg.split(QLatin1Char(';'));
                // Rows are appended at the end with status 20. Each gets a date in one fixed month
                // whose day is r + 1, so added rows keep distinct dates.
                const int r = m->rowCount();
                QVERIFY(m->insertRows(r, 1));
                m->setData(m->index(r, cNu), l[0], Qt::EditRole);
                m->setData(m->index(r, cMusteri), l[1], Qt::EditRole);
                m->setData(m->index(r, cTutar), l[2].toDouble(), Qt::EditRole);
                m->setData(m->index(r, cDurum), 20, Qt::EditRole);
                m->setData(m->index(r, cMiat), QDate(2000, 1, r + 1), Qt::EditRole);
                break;
            }
            case '-':
                QVERIFY(m->removeRows(arg.toInt(), 1));
                break;
            default:
                QFAIL(qPrintable(adim));
        }
        QVector<int> beklenen;
        // The expected set is every source row that satirGecerMi accepts. The filter rules
        // themselves are tested in satirFiltresi; this checks ordering and mapping.
        for (int r = 0; r < m->rowCount(); ++r)
            if (p.satirGecerMi(r)) beklenen << r;
        if (sutun >= 0) {
            if (yon == Qt::AscendingOrder)
                std::stable_sort(beklenen.begin(), beklenen.end(), kucuk);
            else
                std::stable_sort(beklenen.begin(), beklenen.end(),
                                 [&](int a, int b) { return kucuk(b, a); });
        }
        QStringList beklenenNu, gorunenNu;
        double toplam = 0;
        for (int r : beklenen) {
            beklenenNu << hucre(r, cNu).toString();
            toplam += hucre(r, cTutar).toDouble();
        }
        for (int r = 0; r < p.rowCount(); ++r)
            gorunenNu << p.mapToSource(p.index(r, 0)).data(Qt::EditRole).toString();
        QVERIFY2(gorunenNu == beklenenNu,
                 qPrintable(adim + QStringLiteral(": ") + gorunenNu.join(QLatin1Char(' ')) +
                            QStringLiteral(" / ") + beklenenNu.join(QLatin1Char(' '))));
        // Every amount used is a whole or half number, so double sums are exact whatever order the
        // proxy adds them in.
        QCOMPARE(p.ozetDegeri(0).toDouble(), toplam);
        QCOMPARE(p.ozetDegeri(1).toLongLong(), qint64(beklenen.size()));
    }
}

void TstGridModel::ozetler() {
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    p.setOzetler({{QStringLiteral("TEKLIF_TUTAR"), TOzetTuru::Toplam, QStringLiteral(",0.00")},
                  {QStringLiteral("TEKLIF_NU"), TOzetTuru::Adet, QStringLiteral("0 adet")},
                  {QStringLiteral("TEKLIF_TUTAR"), TOzetTuru::EnCok, QStringLiteral(",0.00")},
                  {QStringLiteral("TEKLIF_TUTAR"), TOzetTuru::Ortalama, QStringLiteral(",0.00")}});
    // 1500 + 200.5 + 99 + 3000 + 0 + 10 + 7 = 4816.5, printed with grouping and a comma decimal.
    QCOMPARE(p.ozetMetni(0), QStringLiteral("4.816,50"));
    QCOMPARE(p.ozetMetni(1), QStringLiteral("7 adet"));
    QCOMPARE(p.ozetMetni(2), QStringLiteral("3.000,00"));
    p.setSatirMetni(cMusteri, QStringLiteral("istanbul"));
    QCOMPARE(p.ozetMetni(0), QStringLiteral("1.500,00"));
    QCOMPARE(p.ozetMetni(1), QStringLiteral("2 adet"));
    // The two istanbul rows are 1500 and 0, so the sum is 1500 and the average 750.
    QCOMPARE(p.ozetMetni(3), QStringLiteral("750,00"));
    p.setSatirMetni(cMusteri, QStringLiteral("yok böyle"));
    QCOMPARE(p.ozetMetni(0), QStringLiteral("0,00"));
    QCOMPARE(p.ozetMetni(1), QStringLiteral("0 adet"));
    // With no rows the sum is zero and the count is "0 adet", but the average has no value and
    // prints as empty text.
    QCOMPARE(p.ozetMetni(3), QString());
}

void TstGridModel::ikiSeviye() {
    QStandardItemModel* m = liste(this);
    QStandardItemModel alt(0, cSutunSayisi);
    for (int s = 0; s < cSutunSayisi; ++s)
        alt.setHeaderData(s, Qt::Horizontal, m->headerData(s, Qt::Horizontal));
    auto ekle = [&](const QString& nu, int key) {
        QList<QStandardItem*> l;
        for (int s = 0; s < cSutunSayisi; ++s) l << new QStandardItem;
        l[cNu]->setData(nu, Qt::EditRole);
        l[cMusteri]->setData(QStringLiteral("zzz"), Qt::EditRole);
        l[cKey]->setData(key, Qt::EditRole);
        alt.appendRow(l);
    };
    ekle(QStringLiteral("T-001-R1"), 1);
    ekle(QStringLiteral("T-001-R2"), 1);
    ekle(QStringLiteral("T-005-R1"), 5);
    // Row 1 (T-002) has key 0, so it gets no details.
    ekle(QStringLiteral("orphan"), 9);  // no master has key 9
    TIkiSeviyeModel iki(m, &alt, cKey, cKey);
    TGridProxy p;
    p.setSourceModel(&iki);
    QCOMPARE(p.rowCount(p.index(0, 0)), 2);
    // Master rows do not carry ItemNeverHasChildren, even before they are expanded.
    QVERIFY(!(p.index(0, 0).flags() & Qt::ItemNeverHasChildren));
    QCOMPARE(p.rowCount(p.index(1, 0)), 0);
    QCOMPARE(p.index(1, cNu, p.index(0, 0)).data().toString(), QStringLiteral("T-001-R2"));
    // The filter looks at master rows; their details follow them.
    p.setSatirMetni(cMusteri, QStringLiteral("istanbul g"));
    QCOMPARE(numaralar(p), QStringList{"T-005"});
    QCOMPARE(p.rowCount(p.index(0, 0)), 1);
    // kaynakIndeks maps a two-level index back into the detail model: T-005-R1 is row 2 of alt.
    // anaIndeks maps it back again.
    const QModelIndex k = iki.kaynakIndeks(p.mapToSource(p.index(0, cNu, p.index(0, 0))));
    QCOMPARE(k.model(), &alt);
    QCOMPARE(k.row(), 2);
    QCOMPARE(iki.anaIndeks(k), p.mapToSource(p.index(0, cNu, p.index(0, 0))));
    // Counts loaded master rows only: no details, and no filtering.
    QCOMPARE(p.yukluSatirSayisi(), 7);
    // Hiding details leaves every master with no children.
    iki.setAltGorunur(false);
    QCOMPARE(p.rowCount(p.index(0, 0)), 0);
}

void TstGridModel::kaynakDegisince() {
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    p.setSatirMetni(cMusteri, QStringLiteral("ank"));
    QCOMPARE(p.rowCount(), 1);
    m->item(1, cMusteri)
        ->setData(QStringLiteral("Ankaralı"), Qt::EditRole);  // cached texts must follow
    // The new text "Ankaralı" must be seen by the filter, so the proxy's stored texts have to be
    // refreshed on dataChanged.
    QCOMPARE(p.rowCount(), 2);
    QList<QStandardItem*> l;
    for (int s = 0; s < cSutunSayisi; ++s) l << new QStandardItem;
    l[cNu]->setData(QStringLiteral("T-008"), Qt::EditRole);
    l[cMusteri]->setData(QStringLiteral("ANKARA Gıda"), Qt::EditRole);
    m->appendRow(l);
    QCOMPARE(p.rowCount(), 3);
    // Removing T-001, T-002 and T-003 leaves T-008 as the only match and 7 + 1 - 3 = 5 loaded
    // rows.
    m->removeRows(0, 3);
    QCOMPARE(numaralar(p), (QStringList{"T-008"}));
    QCOMPARE(p.yukluSatirSayisi(), 5);
}

void TstGridModel::disaAktar_data() {
    QTest::addColumn<QString>("tur");
    QTest::newRow("html") << "HTML";
    QTest::newRow("text") << "TEXT";
    QTest::newRow("xml") << "XML";
}

void TstGridModel::disaAktar() {
    QFETCH(QString, tur);
    TAktarimTuru t;
    QVERIFY(AktarimTuruOku(tur, &t));
    QStandardItemModel* m = liste(this);
    // The customer text holds markup, an entity, quotes, a tab, a newline and control character
    // 0x01, to check how each format escapes or drops them.
    m->item(0, cMusteri)->setData(QStringLiteral("A <b>&amp;\"x\"\tB\nC\x01"), Qt::EditRole);
    QStandardItemModel alt(0, cSutunSayisi);
    QList<QStandardItem*> l;
    for (int s = 0; s < cSutunSayisi; ++s) l << new QStandardItem;
    l[cNu]->setData(QStringLiteral("T-001-R1"), Qt::EditRole);
    l[cKey]->setData(1, Qt::EditRole);
    alt.appendRow(l);
    TIkiSeviyeModel iki(m, &alt, cKey, cKey);
    TGridProxy p;
    p.setSourceModel(&iki);
    p.setBicim(cTutar, QStringLiteral(",0.00"));
    p.setSutunFiltresi(
        cTutar, {false, {TKosul{QStringLiteral("TEKLIF_TUTAR"), TIslec::Buyuk, 50, {}, false, 0}}});
    p.sort(cTutar, Qt::AscendingOrder);
    // Each export column gives a source column, a caption and a width.
    const QList<TAktarimSutunu> sutunlar{{cNu, QStringLiteral("Teklif Nu."), 80},
                                         {cMusteri, QStringLiteral("Müşteri"), 200},
                                         {cTutar, QStringLiteral("Tutar"), 90}};
    QTemporaryDir d;
    const QString dosya = d.filePath(QStringLiteral("liste.") + AktarimUzantisi(t));
    {
        QFile eski(dosya);  // an existing, longer file is overwritten entirely
        QVERIFY(eski.open(QIODevice::WriteOnly));
        // The 200000-byte file is longer than the export, so any leftover tail of 'x' bytes would
        // show that it was written over in place instead of replaced.
        eski.write(QByteArray(200000, 'x'));
    }
    QList<qint64> ilerleme;
    QString hata;
    QVERIFY2(GridVerisiniYaz(
                 t, p, sutunlar, dosya, &hata,
                 [&](qint64 a, qint64) {
                     ilerleme << a;
                     return true;
                 },
                 QStringLiteral("Teklifler")),
             qPrintable(hata));
    QVERIFY(!ilerleme.isEmpty());
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray veri = f.readAll();
    QVERIFY(!veri.contains("xxxxxxxx"));
    const QString s = QString::fromUtf8(veri);
    // Exactly the shown rows, in the shown order, with the detail row after its master.
    const QStringList sira{"T-003", "T-002", "T-001", "T-001-R1", "T-004"};
    qsizetype pos = -1;
    for (const QString& nu : sira) {
        // Each number is searched for after the previous hit, which checks the order. The master
        // "T-001" is found before "T-001-R1" because it comes first.
        const qsizetype i = s.indexOf(nu, pos + 1);
        QVERIFY2(i > pos, qPrintable(nu));
        pos = i;
    }
    QVERIFY(!s.contains(QStringLiteral("T-005")));
    QVERIFY(!s.contains(QStringLiteral("T-007")));
    QVERIFY(s.contains(QStringLiteral("1.500,00")));
    if (t == TAktarimTuru::Metin) {
        const QStringList satirlar = s.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A header, four masters and one detail make six lines ending in CRLF. A tab or line break
        // inside a cell would add fields or lines.
        QCOMPARE(satirlar.size(), 6);
        QCOMPARE(satirlar[0], QStringLiteral("Teklif Nu.\tMüşteri\tTutar"));
        for (const QString& x : satirlar)
            QCOMPARE(x.count(QLatin1Char('\t')), 2);  // tabs and breaks inside cells are blanks
        QVERIFY(!s.contains(QLatin1Char('|')));
    } else if (t == TAktarimTuru::Html) {
        // Markup and quotes are escaped, and the '&' of the existing entity is escaped again.
        QVERIFY(s.contains(QStringLiteral("A &lt;b&gt;&amp;amp;&quot;x&quot;")));
        QVERIFY(s.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    } else {
        QXmlStreamReader x(veri);
        int kayit = 0;
        QString musteri;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("Kayit")) ++kayit;
            if (x.isStartElement() && x.name() == QLatin1String("Alan") &&
                x.attributes().value(QStringLiteral("ad")) == QLatin1String("MUSTERI_AD") &&
                musteri.isEmpty()) {
                const QString v = x.readElementText();
                if (v.startsWith(QLatin1String("A <b>"))) musteri = v;
            }
        }
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
        // Four masters plus one detail. Fields are keyed by the source column name, not by the
        // caption.
        QCOMPARE(kayit, 5);
        // The control character is gone, while the tab and newline survive inside the XML text.
        QCOMPARE(musteri, QStringLiteral("A <b>&amp;\"x\"\tB\nC"));
    }
}

void TstGridModel::excel() {
    // The sheet is read by unpacking the xlsx with the unzip tool, so the test skips when unzip is
    // not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is not installed");
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    p.setDegerListesi(cDurum, durumlar());
    p.setBicim(cTutar, QStringLiteral(",0.00"));
    // Only "ışık Elektrik" (T-002) and "IŞIK Ltd" (T-004) contain ş. Descending by amount, T-004
    // (3000) comes first.
    p.setSatirMetni(cMusteri, QStringLiteral("*ş*"));
    p.sort(cTutar, Qt::DescendingOrder);
    QTemporaryDir d;
    const QString dosya = d.filePath(QStringLiteral("Teklifler.xlsx"));
    QString hata;
    QVERIFY2(GridVerisiniYaz(TAktarimTuru::Excel, p,
                             {{cNu, QStringLiteral("Nu."), 60},
                              {cTutar, QStringLiteral("Tutar"), 80},
                              {cDurum, QStringLiteral("Durumu"), 80},
                              {cMiat, QStringLiteral("Miat"), 70}},
                             dosya, &hata, {}, QStringLiteral("Teklifler")),
             qPrintable(hata));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), dosya, QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(unzip.waitForFinished(10000));
    QCOMPARE(unzip.exitCode(), 0);
    const QString sayfa = QString::fromUtf8(unzip.readAllStandardOutput());
    // Amounts are numbers, statuses their names, rows in the grid's order.
    QVERIFY(sayfa.contains(QStringLiteral("<v>3000</v>")));
    QVERIFY(sayfa.contains(QStringLiteral("Kabul")));
    QVERIFY(sayfa.indexOf(QStringLiteral("T-004")) < sayfa.indexOf(QStringLiteral("T-002")));
    QVERIFY(!sayfa.contains(QStringLiteral("T-003")));
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), dosya, QStringLiteral("xl/styles.xml")});
    QVERIFY(unzip.waitForFinished(10000));
    // The ",0.00" grid format shows up as the number format "#,##0.00" in the styles part.
    QVERIFY(QString::fromUtf8(unzip.readAllStandardOutput()).contains(QStringLiteral("#,##0.00")));
    // No temporary file is left beside it.
    QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Teklifler.xlsx"});
}

void TstGridModel::yazilamayanDosya() {
    QStandardItemModel* m = liste(this);
    TGridProxy p;
    p.setSourceModel(m);
    for (TAktarimTuru t :
         {TAktarimTuru::Excel, TAktarimTuru::Html, TAktarimTuru::Metin, TAktarimTuru::Xml}) {
        QString hata;
        // A path inside a folder that does not exist must fail for every type, and the error must
        // name the file.
        QVERIFY(!GridVerisiniYaz(
            t, p, {{cNu, QStringLiteral("Nu."), 60}},
            QStringLiteral("/yok/boyle/bir/klasor/liste.") + AktarimUzantisi(t), &hata));
        QVERIFY2(hata.contains(QStringLiteral("liste.")), qPrintable(hata));
    }
    // A cancelled export leaves nothing behind.
    QTemporaryDir d;
    for (TAktarimTuru t : {TAktarimTuru::Excel, TAktarimTuru::Html}) {
        const QString dosya = d.filePath(QStringLiteral("iptal.") + AktarimUzantisi(t));
        QString hata;
        // The callback cancels at once. Neither the target nor any temporary file may remain.
        QVERIFY(!GridVerisiniYaz(t, p, {{cNu, QStringLiteral("Nu."), 60}}, dosya, &hata,
                                 [](qint64, qint64) { return false; }));
        QVERIFY(!QFile::exists(dosya));
    }
    QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// The last step of an export: the old file is replaced in one step or kept.
void TstGridModel::yerineKoy_data() {
    QTest::addColumn<QString>("yeni");  // "dosya", "klasor" or "" (missing)
    QTest::addColumn<bool>("eskiVar");
    QTest::addColumn<bool>("basarili");
    QTest::newRow("over the old file") << "dosya" << true << true;
    QTest::newRow("no old file") << "dosya" << false << true;
    QTest::newRow("new file gone: old one stays") << "" << true << false;
    QTest::newRow("new one a folder: old one stays") << "klasor" << true << false;
}

// DosyayiYerineKoy moves the temporary file onto the target. On success the temporary file is
// gone, and when an old file existed its owner and group bits carry over. On failure the old
// content stays and the error names the target.
void TstGridModel::yerineKoy() {
    QFETCH(QString, yeni);
    QFETCH(bool, eskiVar);
    QFETCH(bool, basarili);
    QTemporaryDir d;
    const QString hedef = d.filePath(QStringLiteral("Teklifler.xlsx"));
    const QString gecici = d.filePath(QStringLiteral(".Teklifler.xlsx.tmp"));
    auto yaz = [](const QString& yol, const QByteArray& icerik) {
        QFile f(yol);
        return f.open(QIODevice::WriteOnly) && f.write(icerik) == icerik.size();
    };
    if (eskiVar) {
        QVERIFY(yaz(hedef, "eski"));
        // Group read is added so the permission check below can tell whether the old file's bits
        // were carried over.
        QVERIFY(QFile::setPermissions(
            hedef, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    }
    if (yeni == QLatin1String("dosya")) QVERIFY(yaz(gecici, "yeni"));
    if (yeni == QLatin1String("klasor")) QVERIFY(QDir().mkpath(gecici + QStringLiteral("/x")));
    QString hata;
    QCOMPARE(DosyayiYerineKoy(gecici, hedef, &hata), basarili);
    QFile f(hedef);
    // The target opens when the replace worked or when the old file was left in place.
    QCOMPARE(f.open(QIODevice::ReadOnly), basarili || eskiVar);
    QCOMPARE(f.readAll(), basarili ? QByteArray("yeni") : QByteArray("eski"));
    if (basarili) {
        QVERIFY(!QFileInfo::exists(gecici));
        if (eskiVar)
            QCOMPARE(QFile::permissions(hedef) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    } else {
        QVERIFY2(hata.contains(QStringLiteral("Teklifler.xlsx")), qPrintable(hata));
    }
}

// The type's own extension replaces a short or wrong one, or is added when there is none. Dots in
// folder names are not taken as an extension.
void TstGridModel::dosyaAdi_data() {
    QTest::addColumn<QString>("tur");
    QTest::addColumn<QString>("secilen");
    QTest::addColumn<QString>("beklenen");
    QTest::newRow("htm-to-html") << "HTML"
                                 << "/tmp/liste.htm"
                                 << "/tmp/liste.html";
    QTest::newRow("xls-to-xlsx") << "EXCEL"
                                 << "/tmp/Teklifler.xls"
                                 << "/tmp/Teklifler.xlsx";
    QTest::newRow("no-extension") << "TEXT"
                                  << "/tmp/a/liste"
                                  << "/tmp/a/liste.txt";
    QTest::newRow("dotted-folder") << "XML"
                                   << "/tmp/v1.2/liste"
                                   << "/tmp/v1.2/liste.xml";
    QTest::newRow("wrong-extension") << "XML"
                                     << "liste.txt"
                                     << "liste.xml";
}

void TstGridModel::dosyaAdi() {
    QFETCH(QString, tur);
    QFETCH(QString, secilen);
    QFETCH(QString, beklenen);
    TAktarimTuru t;
    QVERIFY(AktarimTuruOku(tur, &t));
    QCOMPARE(AktarimDosyaAdi(t, secilen), beklenen);
    // Type names outside the known set, such as "PDF", are rejected.
    QVERIFY(!AktarimTuruOku(QStringLiteral("PDF"), &t));
}

// QTEST_MAIN is used here because degerListesiVeBicim builds a QPixmap, which needs a GUI
// application object.
QTEST_MAIN(TstGridModel)
#include "tst_gridmodel.moc"
