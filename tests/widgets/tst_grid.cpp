/*
 * Widget tests for TGrid, a filterable, sortable grid with an optional child level. Each test
 * builds a small window holding a grid and a count label, fills it with generated rows and drives
 * it through its API and through real mouse clicks, key presses, popup menus and a modal dialog.
 * The grid shows the caller's model through its proxy, and many checks confirm that the indexes it
 * hands back (selection, focus, double click, painter callback) belong to the caller's model, not
 * to the proxy. For the export tests, TTestMesajlari records the messages and file dialogs the
 * grid raises and answers those dialogs with queued file names, so no user is needed. Filters,
 * sorting, summaries, column layout, cell styles and the painted sort arrow are each checked
 * against rows whose values are known in advance.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "gridtiki.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"
#include "widgets/tgrid_p.h"

namespace {
// Column indexes in the order of the header names set in liste; the last value is the column
// count.
enum { cNu, cMusteri, cTutar, cDurum, cKey, cSutunSayisi };

// With n of 0 or less, six rows are made, one for each customer name.
QStandardItemModel* liste(QObject* ust, int n = 0) {
    auto* m = new QStandardItemModel(0, cSutunSayisi, ust);
    const QStringList adlar{QStringLiteral("TEKLIF_NU"), QStringLiteral("MUSTERI_AD"),
                            QStringLiteral("TEKLIF_TUTAR"), QStringLiteral("PK_TEKLIF_DURUMLAR"),
                            QStringLiteral("REVIZE_ASLI")};
    for (int s = 0; s < adlar.size(); ++s) m->setHeaderData(s, Qt::Horizontal, adlar[s]);
    const char* musteriler[] = {"İSTANBUL Makine", "ışık Elektrik", "Ankara Yapı",
                                "IŞIK Ltd",        "istanbul Gıda", "Özel"};
    const int adet = n > 0 ? n : 6;
    for (int i = 0; i < adet; ++i) {
        QList<QStandardItem*> l;
        for (int s = 0; s < cSutunSayisi; ++s) l << new QStandardItem;
        // Numbers run T-001 upwards, padded to three digits, so text order and row order agree.
        l[cNu]->setData(QStringLiteral("T-%1").arg(i + 1, 3, 10, QLatin1Char('0')), Qt::EditRole);
        l[cMusteri]->setData(QString::fromUtf8(musteriler[i % 6]), Qt::EditRole);
        // The amount is 100 times the row number, so sorting by amount descending reverses the
        // rows, and the amounts of six rows add up to 2100.
        l[cTutar]->setData(100.0 * (i + 1), Qt::EditRole);
        // The status cycles 0, 10, 20, 30, so status 10 falls on T-002 and T-006 among six rows.
        l[cDurum]->setData((i % 4) * 10, Qt::EditRole);
        // The key is the row number, so T-003 has key 3, which the child-level test links on.
        l[cKey]->setData(i + 1, Qt::EditRole);
        m->appendRow(l);
    }
    return m;
}

// Reads the number column in the model's current row order; on the proxy that is the view's
// filtered, sorted order.
QStringList numaralar(const QAbstractItemModel& m) {
    QStringList l;
    for (int r = 0; r < m.rowCount(); ++r) l << m.index(r, cNu).data().toString();
    return l;
}

// Typing through key events, also for letters QTest's ASCII table does not know.
void yaz(QWidget* w, const QString& metin) {
    // Each character is sent as a press and a release carrying only its text with key code 0; a
    // line edit inserts the event text, so any letter arrives as typed.
    for (QChar c : metin) {
        QKeyEvent bas(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &bas);
        QKeyEvent birak(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &birak);
    }
}

// A window 700 wide with the count label at its origin and the grid 20 pixels below, both owned by
// the window.
struct TPencere {
    QWidget w;
    TGrid* grid;
    QLabel* sayac;
    TPencere() {
        grid = new TGrid(&w);
        sayac = new QLabel(&w);
        w.resize(700, 400);
        grid->setGeometry(0, 20, 700, 380);
    }
};
}  // namespace

class TstGrid : public QObject {
    Q_OBJECT
  private slots:
    // Each slot is one QtTest case; a slot ending in _data supplies the rows for the slot of the
    // same name.
    void kayitMiktari();
    void filtreSatiriYazarken();
    void baslikFiltresiVeFiltreCubugu();
    void secimSiralamaAktarim();
    void fareIleCokluSecim_data();
    void fareIleCokluSecim();
    void aktarimDiyalogu_data();
    void aktarimDiyalogu();
    void filtreDosyasi();
    void altSeviye();
    void baslikFiltreListesi_data();
    void baslikFiltreListesi();
    void ozelFiltre();
    void tabloModelindeAcilir();
    void ozetVeSutunlar();
    void stiller();
    void siralamaOku_data();
    void siralamaOku();
};

void TstGrid::kayitMiktari() {
    // Shown rows, then the total, with thousands in the total grouped by a dot.
    QCOMPARE(KayitMiktariMetni(12, 1340), QStringLiteral("Kayıt Miktarı: 12 / 1.340"));
    QCOMPARE(KayitMiktariMetni(0, 0), QStringLiteral("Kayıt Miktarı: 0 / 0"));
}

void TstGrid::filtreSatiriYazarken() {
    TPencere p;
    QStandardItemModel* m = liste(&p.w);
    p.grid->setModel(m);
    GridAyarla(p.grid);
    // The label shows shown against total rows and is refreshed as filters change, as the checks
    // below rely on.
    p.grid->sayacBagla(p.sayac);
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    QCOMPARE(p.sayac->text(), QStringLiteral("Kayıt Miktarı: 6 / 6"));
    auto* baslik = static_cast<TGridBaslik*>(p.grid->gorunum()->header());
    // The filter editor that the header holds for the customer column.
    QLineEdit* ed = baslik->editor(cMusteri);
    QVERIFY(ed && ed->isVisible());
    // The editor sits under the caption part of the header, not over it.
    QVERIFY(ed->geometry().top() >= baslik->etiketYuksekligi());
    QTest::keyClicks(ed, QStringLiteral("istanbul"));
    QCOMPARE(numaralar(*p.grid->proxy()), (QStringList{"T-001", "T-005"}));
    QCOMPARE(p.sayac->text(), QStringLiteral("Kayıt Miktarı: 2 / 6"));
    // The filter text shows the typed value quoted and followed by a star, and the two matching
    // rows both start with it.
    QVERIFY(p.grid->filtreMetni().contains(QStringLiteral("'istanbul*'")));
    // Deleting one letter leaves istanbu, which still matches the same two rows.
    QTest::keyClick(ed, Qt::Key_Backspace);
    QCOMPARE(p.grid->gorunenSatirSayisi(), 2);
    ed->selectAll();
    // Uses the local helper because QTest's key table cannot type Ş.
    yaz(ed, QStringLiteral("IŞIK"));
    QCOMPARE(numaralar(*p.grid->proxy()), (QStringList{"T-002", "T-004"}));
    // Clearing from code empties the editor too.
    p.grid->filtreyiTemizle();
    QCOMPARE(ed->text(), QString());
    QCOMPARE(p.grid->gorunenSatirSayisi(), 6);
}

void TstGrid::baslikFiltresiVeFiltreCubugu() {
    TPencere p;
    p.grid->setModel(liste(&p.w));
    GridAyarla(p.grid);
    // Maps the stored status codes to labels for that column; the filter text below shows the
    // label, not the code.
    p.grid->setSutunDegerListesi(QStringLiteral("PK_TEKLIF_DURUMLAR"),
                                 {{0, QStringLiteral("Taslak"), {}},
                                  {10, QStringLiteral("Beklemede"), {}},
                                  {20, QStringLiteral("Kabul"), {}},
                                  {30, QStringLiteral("Red"), {}}});
    p.grid->setSutunBasligi(QStringLiteral("PK_TEKLIF_DURUMLAR"), QStringLiteral("Durumu"));
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    // The grid's only checkbox is the filter bar's switch, and it is hidden while no filter is
    // set.
    auto* cubuk = p.grid->findChild<QCheckBox*>();
    QVERIFY(cubuk);
    QVERIFY(!cubuk->isVisible());
    p.grid->setKodFiltresi({false,
                            {TKosul{QStringLiteral("PK_TEKLIF_DURUMLAR"), TIslec::Esit, 10,
                                    QStringLiteral("Beklemede"), false, 0}}});
    QCOMPARE(numaralar(*p.grid->proxy()), (QStringList{"T-002", "T-006"}));
    QVERIFY(cubuk->isVisible());
    // The filter text uses the column caption and the value's label instead of the raw column name
    // and code.
    QCOMPARE(p.grid->filtreMetni(), QStringLiteral("Durumu = Beklemede"));
    // The bar's switch turns the filter off and on without losing it.
    cubuk->click();
    QCOMPARE(p.grid->gorunenSatirSayisi(), 6);
    cubuk->click();
    QCOMPARE(p.grid->gorunenSatirSayisi(), 2);
}

void TstGrid::secimSiralamaAktarim() {
    // Records every message shown during the test; the last check requires that there were none.
    TTestMesajlari mesajlar;
    TPencere p;
    p.grid->setModel(liste(&p.w, 40));
    GridAyarla(p.grid);
    p.grid->setCokluSecim(true);
    p.grid->setBaslik(QStringLiteral("Teklifler"));
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    // Rows whose name contains ş are those with i%6 of 1 or 3; among 40 rows that is 7 plus 7,
    // which gives the 14 below, and the highest amount among them is row 39, T-040.
    p.grid->setSatirFiltresi(QStringLiteral("MUSTERI_AD"), QStringLiteral("*ş*"));
    p.grid->sirala(QStringLiteral("TEKLIF_TUTAR"), Qt::DescendingOrder);
    const QStringList gorunen = numaralar(*p.grid->proxy());
    QCOMPARE(gorunen.size(), 14);
    QCOMPARE(gorunen.first(), QStringLiteral("T-040"));
    // Ctrl-click two rows: the selection comes back in view order, as the caller's indexes.
    QTreeView* tv = p.grid->gorunum();
    const QRect r3 = tv->visualRect(p.grid->proxy()->index(3, cTutar));
    const QRect r1 = tv->visualRect(p.grid->proxy()->index(1, cTutar));
    // A plain click on view row 3, then a Ctrl click on view row 1.
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, r3.center());
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::ControlModifier, r1.center());
    const QModelIndexList secili = p.grid->seciliSatirlar();
    QCOMPARE(secili.size(), 2);
    QCOMPARE(p.grid->seciliSatirSayisi(), 2);
    QCOMPARE(secili[0].model(), p.grid->model());
    // The selection is returned top to bottom in view order, so view row 1 comes first although it
    // was clicked second.
    QCOMPARE(secili[0].siblingAtColumn(cNu).data().toString(), gorunen[1]);
    QCOMPARE(secili[1].siblingAtColumn(cNu).data().toString(), gorunen[3]);
    // The focused row is the last one clicked.
    QCOMPARE(p.grid->odakSatir().siblingAtColumn(cNu).data().toString(), gorunen[1]);
    // A filtered, sorted grid exports exactly its rows in its order.
    QTemporaryDir d;
    const QString dosya = d.filePath(QStringLiteral("liste.txt"));
    // A file path is given, so no file dialog is asked for.
    QVERIFY(GridDisariAktar(QStringLiteral("TEXT"), p.grid, dosya));
    QFile f(dosya);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Lines end in CRLF; the empty piece after the final line end is dropped.
    QStringList satirlar =
        QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The first line is the column headers.
    satirlar.removeFirst();
    QStringList aktarilan;
    for (const QString& s : std::as_const(satirlar))
        aktarilan << s.section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(aktarilan, gorunen);
    QVERIFY(mesajlar.hepsi().isEmpty());
}

void TstGrid::fareIleCokluSecim_data() {
    // Clicks as "<key><view row>:<column>": key "+" Shift, "^" Ctrl; column "*" the row marker.
    QTest::addColumn<bool>("hucreler");  // single cells (the editor's lines) or whole rows
    QTest::addColumn<QStringList>("tiklar");
    QTest::addColumn<QStringList>("beklenen");  // numbers of the selected rows, top to bottom
    QTest::addColumn<bool>("tumSatir");         // the selected rows are selected whole
    // Sorted by amount descending, view rows 1 to 3 hold T-005, T-004 and T-003.
    const QStringList ucSatir{"T-005", "T-004", "T-003"};
    QTest::newRow("one column, Shift")
        << true << QStringList{"1:TEKLIF_TUTAR", "+3:TEKLIF_TUTAR"} << ucSatir << false;
    QTest::newRow("one column, upwards")
        << true << QStringList{"3:MUSTERI_AD", "+1:MUSTERI_AD"} << ucSatir << false;
    QTest::newRow("across the columns")
        << true << QStringList{"1:TEKLIF_NU", "+3:TEKLIF_TUTAR"} << ucSatir << false;
    QTest::newRow("row markers") << true << QStringList{"1:*", "+3:*"} << ucSatir << true;
    // Ctrl clicks on view rows 4, 0 and 2 pick T-002, T-006 and T-004, which come back top to
    // bottom whatever the click order.
    QTest::newRow("Ctrl, out of order")
        << true << QStringList{"4:TEKLIF_TUTAR", "^0:MUSTERI_AD", "^2:TEKLIF_NU"}
        << QStringList{"T-006", "T-004", "T-002"} << false;
    // A Shift range over rows 1 to 3, then a Ctrl click on row 2 removes T-004 from it.
    QTest::newRow("Ctrl takes one back")
        << true << QStringList{"1:*", "+3:*", "^2:*"} << QStringList{"T-005", "T-003"} << true;
    // In whole-row mode, a Shift range across different columns still selects whole rows.
    QTest::newRow("whole rows, Shift")
        << false << QStringList{"1:TEKLIF_TUTAR", "+3:MUSTERI_AD"} << ucSatir << true;
}

void TstGrid::fareIleCokluSecim() {
    QFETCH(bool, hucreler);
    QFETCH(QStringList, tiklar);
    QFETCH(QStringList, beklenen);
    QFETCH(bool, tumSatir);
    TPencere p;
    QStandardItemModel* m = liste(&p.w);
    p.grid->setModel(m);
    GridAyarla(p.grid);
    p.grid->setCokluSecim(true);
    // In cell mode, a click selects single cells unless it lands on the row marker.
    p.grid->setHucreSecimi(hucreler);
    // Hidden columns, as in the lines grid: no click ever selects their cells.
    p.grid->setGorunenSutunlar({QStringLiteral("TEKLIF_NU"), QStringLiteral("MUSTERI_AD"),
                                QStringLiteral("TEKLIF_TUTAR")});
    p.grid->sirala(QStringLiteral("TEKLIF_TUTAR"), Qt::DescendingOrder);
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    QTreeView* tv = p.grid->gorunum();
    QSignalSpy secim(p.grid, &TGrid::secimDegisti);
    for (const QString& t : std::as_const(tiklar)) {
        // Turns a click text into a point in the viewport, the modifier keys and whether the point
        // is meant to be on the row marker.
        const TGridTiki tik = GridTikiCoz(p.grid, t);
        // Checks that the point really is on, or off, the marker as the text says before clicking.
        QCOMPARE(static_cast<TGridGorunum*>(tv)->gostergede(tik.nokta), tik.isaretci);
        const int once = int(secim.size());
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, tik.tus, tik.nokta);
        QVERIFY2(secim.size() > once, qPrintable(t));  // every click changes the selection
    }
    const QModelIndexList secili = p.grid->seciliSatirlar();
    QStringList numaralar;
    for (const QModelIndex& i : secili) {
        // Every selected index belongs to the caller's model, not to the proxy.
        QCOMPARE(i.model(), m);
        numaralar << i.siblingAtColumn(cNu).data().toString();
    }
    QCOMPARE(numaralar, beklenen);
    QCOMPARE(p.grid->seciliSatirSayisi(), beklenen.size());
    // gorunumIndeksi maps the caller's index to the view, where the whole-row state is read.
    for (const QModelIndex& i : secili)
        QCOMPARE(tv->selectionModel()->isRowSelected(p.grid->gorunumIndeksi(i).row(), {}),
                 tumSatir);
    // New rows come without a selection: said too, though the view says nothing.
    const int once = int(secim.size());
    // Clearing the model removes every row, and the grid must still signal the change.
    m->clear();
    QVERIFY(secim.size() > once);
    QVERIFY(p.grid->seciliSatirlar().isEmpty());
}

void TstGrid::aktarimDiyalogu_data() {
    QTest::addColumn<QString>("tur");
    QTest::addColumn<QString>("secilen");
    QTest::addColumn<QString>("yazilan");
    QTest::addColumn<QString>("oneri");
    // Columns: the file name the dialog answers with, the file expected on disk, and the name the
    // dialog proposes from the caption and the format.
    QTest::newRow("html-htm") << "HTML"
                              << "liste.htm"
                              << "liste.html"
                              << "Teklifler.html";
    QTest::newRow("excel-xls") << "EXCEL"
                               << "Teklifler.xls"
                               << "Teklifler.xlsx"
                               << "Teklifler.xlsx";
    QTest::newRow("xml") << "XML"
                         << "a"
                         << "a.xml"
                         << "Teklifler.xml";
    // An empty answer is a cancel: nothing is written and no message is shown.
    QTest::newRow("cancel") << "TEXT"
                            << ""
                            << ""
                            << "Teklifler.txt";
    // An absolute path into a folder that does not exist makes writing fail, and the grid must
    // show one error naming the file.
    QTest::newRow("unwritable") << "XML"
                                << "/yok/boyle/klasor/a.xml"
                                << ""
                                << "Teklifler.xml";
}

void TstGrid::aktarimDiyalogu() {
    QFETCH(QString, tur);
    QFETCH(QString, secilen);
    QFETCH(QString, yazilan);
    QFETCH(QString, oneri);
    TTestMesajlari mesajlar;
    TPencere p;
    p.grid->setModel(liste(&p.w));
    p.grid->setBaslik(QStringLiteral("Teklifler"));
    QTemporaryDir d;
    // Relative names are placed in the temporary folder; an empty or absolute answer is queued as
    // it is.
    mesajlar.dosyalar << (secilen.isEmpty() || secilen.startsWith(QLatin1Char('/'))
                              ? secilen
                              : d.filePath(secilen));
    // No file path is given, so the grid asks the dialog for one.
    const bool ok = GridDisariAktar(tur, p.grid);
    QCOMPARE(mesajlar.dosyaOnerileri, QStringList{oneri});
    QCOMPARE(mesajlar.dosyaFiltreleri.size(), 1);
    // The dialog's single filter must offer the format's suffix.
    QVERIFY(mesajlar.dosyaFiltreleri[0].contains(QStringLiteral("*.") + QFileInfo(oneri).suffix()));
    QCOMPARE(ok, !yazilan.isEmpty());
    if (!yazilan.isEmpty()) {
        QVERIFY(QFile::exists(d.filePath(yazilan)));
        QVERIFY(mesajlar.hatalar.isEmpty());
    } else if (!secilen.isEmpty()) {
        QCOMPARE(mesajlar.hatalar.size(), 1);  // a clear message, not silence
        QVERIFY(mesajlar.hatalar[0].contains(QStringLiteral("a.xml")));
    } else {
        QVERIFY(mesajlar.hepsi().isEmpty());
    }
}

void TstGrid::filtreDosyasi() {
    QTemporaryDir d;
    const QString dosya = d.filePath(QStringLiteral("Dorvanta_Teklifler.flt"));
    {
        TPencere p;
        p.grid->setModel(liste(&p.w));
        // ist matches rows 1 and 5, and an amount of at least 500 keeps only row 5, T-005 at 500.
        p.grid->setSatirFiltresi(QStringLiteral("MUSTERI_AD"), QStringLiteral("ist"));
        p.grid->setSutunFiltresi(
            QStringLiteral("TEKLIF_TUTAR"),
            {false,
             {TKosul{QStringLiteral("TEKLIF_TUTAR"), TIslec::BuyukEsit, 500.0, {}, false, 0}}});
        QCOMPARE(p.grid->gorunenSatirSayisi(), 1);
        QVERIFY(p.grid->filtreyiKaydet(dosya));
    }
    TPencere p;
    p.grid->setModel(liste(&p.w));
    // A missing file gives false and leaves every row shown.
    QVERIFY(!p.grid->filtreyiYukle(d.filePath(QStringLiteral("yok.flt"))));
    QCOMPARE(p.grid->gorunenSatirSayisi(), 6);
    QVERIFY(p.grid->filtreyiYukle(dosya));
    QCOMPARE(numaralar(*p.grid->proxy()), QStringList{"T-005"});
    auto* baslik = static_cast<TGridBaslik*>(p.grid->gorunum()->header());
    // Loading also puts the saved text back into the header's filter editor.
    QCOMPARE(baslik->editor(cMusteri)->text(), QStringLiteral("ist"));
}

void TstGrid::altSeviye() {
    TPencere p;
    QStandardItemModel* m = liste(&p.w);
    // The child model copies the parent's headers so the same column names apply; both rows carry
    // key 3.
    QStandardItemModel alt(0, cSutunSayisi);
    for (int s = 0; s < cSutunSayisi; ++s)
        alt.setHeaderData(s, Qt::Horizontal, m->headerData(s, Qt::Horizontal));
    for (int i = 0; i < 2; ++i) {
        QList<QStandardItem*> l;
        for (int s = 0; s < cSutunSayisi; ++s) l << new QStandardItem;
        l[cNu]->setData(QStringLiteral("T-003-R%1").arg(i + 1), Qt::EditRole);
        l[cKey]->setData(3, Qt::EditRole);
        alt.appendRow(l);
    }
    p.grid->setModel(m);
    // Child rows are linked on the same column name on both sides, so both children belong to
    // T-003.
    p.grid->setAltSeviye(&alt, QStringLiteral("REVIZE_ASLI"), QStringLiteral("REVIZE_ASLI"));
    p.grid->setAltSeviyeStili(styleZeminRevize);
    GridAyarla(p.grid);
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    QSignalSpy odak(p.grid, &TGrid::odakDegisti);
    // Focusing a child index from the caller's child model focuses that child row and signals it.
    p.grid->odakla(alt.index(1, 0));
    QVERIFY(!odak.isEmpty());
    const QModelIndex k = p.grid->odakSatir();
    QCOMPARE(k.model(), &alt);
    QCOMPARE(k.row(), 1);
    QVERIFY(p.grid->altSatirMi(k));
    // Child row 1 under proxy row 2, which is T-003.
    const QModelIndex px = p.grid->proxy()->index(1, 0, p.grid->proxy()->index(2, 0));
    QCOMPARE(p.grid->hucreGorunumu(px, true).zemin, styleZeminRevize.zemin);
    // Double click on a row hands out the caller's index and the column.
    QSignalSpy cift(p.grid, &TGrid::satirCiftTiklandi);
    // Focus returns to a main row before the double click.
    p.grid->odakla(m->index(0, 0));
    const QRect r = p.grid->gorunum()->visualRect(p.grid->proxy()->index(0, cTutar));
    QTest::mouseDClick(p.grid->gorunum()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(cift.size(), 1);
    QCOMPARE(cift[0][0].value<QModelIndex>().model(), m);
    // The second signal argument is the clicked column.
    QCOMPARE(cift[0][1].toInt(), int(cTutar));
    p.grid->setAltSeviyeGorunur(false);
    // With the child level hidden, the proxy reports no children under T-003.
    QCOMPARE(p.grid->proxy()->rowCount(p.grid->proxy()->index(2, 0)), 0);
}

void TstGrid::baslikFiltreListesi_data() {
    QTest::addColumn<int>("asagi");  // Down presses in the list
    QTest::addColumn<QStringList>("beklenen");
    // (All), (Custom...), (Blanks), (NonBlanks), then the values in Turkish order.
    QTest::newRow("blanks") << 3 << QStringList{};
    QTest::newRow("non-blanks") << 4 << QStringList{"T-001", "T-002", "T-003",
                                                    "T-004", "T-005", "T-006"};
    QTest::newRow("first-value") << 5 << QStringList{"T-003"};
    QTest::newRow("second-value") << 6 << QStringList{"T-002"};
    // The first Down press already lands on the first item, so one press picks the entry that
    // shows all rows again.
    QTest::newRow("all") << 1 << QStringList{"T-001", "T-002", "T-003", "T-004", "T-005", "T-006"};
}

void TstGrid::baslikFiltreListesi() {
    QFETCH(int, asagi);
    QFETCH(QStringList, beklenen);
    TPencere p;
    p.grid->setModel(liste(&p.w));
    GridAyarla(p.grid);
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    bool goruldu = false;
    // The keys come from a timer that runs while the menu is open; if no popup is open by then,
    // the flag stays false and the check after the call fails.
    QTimer::singleShot(50, &p.w, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        goruldu = true;
        for (int i = 0; i < asagi; ++i) QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // A point inside the header's area of the window; the call returns only after the menu has
    // closed, so the results can be checked right after it.
    p.grid->baslikFiltreMenusu(cMusteri, p.w.mapToGlobal(QPoint(100, 40)));
    QVERIFY(goruldu);
    QCOMPARE(numaralar(*p.grid->proxy()), beklenen);
}

void TstGrid::ozelFiltre() {
    TPencere p;
    p.grid->setModel(liste(&p.w));
    GridAyarla(p.grid);
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    bool dialog = false;
    // The outer timer works the menu; the inner one, set before the menu closes, fills in the
    // dialog that the custom entry opens.
    QTimer::singleShot(50, &p.w, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QTimer::singleShot(100, &p.w, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            dialog = true;
            auto* islec = d->findChild<QComboBox*>();
            // The operator is picked by its stored value, not by its position in the list.
            islec->setCurrentIndex(islec->findData(int(TIslec::Iceren)));
            // ış matches ışık Elektrik and, with case folding, IŞIK Ltd, so T-002 and T-004.
            d->findChild<QLineEdit*>()->setText(QStringLiteral("ış"));
            d->accept();
        });
        for (int i = 0; i < 2; ++i) QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    p.grid->baslikFiltreMenusu(cMusteri, p.w.mapToGlobal(QPoint(100, 40)));
    QVERIFY(dialog);
    QCOMPARE(numaralar(*p.grid->proxy()), (QStringList{"T-002", "T-004"}));
    QCOMPARE(p.grid->filtreMetni(), QStringLiteral("MUSTERI_AD contains 'ış'"));
}

void TstGrid::tabloModelindeAcilir() {
    // Table and list models (QSqlQueryModel among them) mark rows as never having children.
    QStringListModel ana({QStringLiteral("T-1"), QStringLiteral("T-2")});
    // The child rows are matched to parent rows with no link columns given; the test expects both
    // under T-2.
    QStringListModel alt({QStringLiteral("T-2"), QStringLiteral("T-2")});
    TPencere p;
    p.grid->setModel(&ana);
    p.grid->setAltSeviye(&alt, QString(), QString());
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    const QModelIndex t2 = p.grid->proxy()->index(1, 0);
    // Expanding works although the list model reports no children, because the proxy supplies the
    // child rows.
    p.grid->gorunum()->expand(t2);
    QVERIFY(p.grid->gorunum()->isExpanded(t2));
    QCOMPARE(p.grid->proxy()->rowCount(t2), 2);
}

void TstGrid::ozetVeSutunlar() {
    TPencere p;
    p.grid->setModel(liste(&p.w));
    GridAyarla(p.grid);
    // The column's display format, with grouping and two decimals, formats amounts as 2.100,00.
    p.grid->setSutunBicimi(QStringLiteral("TEKLIF_TUTAR"), QStringLiteral(",0.00"));
    p.grid->ozetEkle(QStringLiteral("TEKLIF_TUTAR"), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    p.grid->ozetEkle(QStringLiteral("TEKLIF_NU"), TOzetTuru::Adet, QStringLiteral("0 adet"));
    // The sum of all six amounts, 100 to 600.
    QCOMPARE(p.grid->ozetMetni(QStringLiteral("TEKLIF_TUTAR")), QStringLiteral("2.100,00"));
    // The filter keeps T-001 and T-005, so the count becomes 2 and the sum 100 plus 500, which is
    // 600.
    p.grid->setSatirFiltresi(QStringLiteral("MUSTERI_AD"), QStringLiteral("ist"));
    QCOMPARE(p.grid->ozetMetni(QStringLiteral("TEKLIF_NU")), QStringLiteral("2 adet"));
    // A summary format of its own replaces the column's format for that summary only.
    p.grid->setOzetBicimi(QStringLiteral("TEKLIF_TUTAR"), QStringLiteral(",0.00 USD"));
    QCOMPARE(p.grid->ozetMetni(QStringLiteral("TEKLIF_TUTAR")), QStringLiteral("600,00 USD"));
    // Shown columns and their order are what an export writes.
    p.grid->setGorunenSutunlar({QStringLiteral("TEKLIF_TUTAR"), QStringLiteral("TEKLIF_NU")});
    p.grid->setSutunBasligi(QStringLiteral("TEKLIF_NU"), QStringLiteral("Teklif Nu."));
    // The export columns follow the shown columns in their set order, each with its source column
    // and its caption.
    const QList<TAktarimSutunu> s = p.grid->aktarimSutunlari();
    QCOMPARE(s.size(), 2);
    QCOMPARE(s[0].sutun, int(cTutar));
    QCOMPARE(s[1].baslik, QStringLiteral("Teklif Nu."));
    QVERIFY(p.grid->sutunGizli(QStringLiteral("MUSTERI_AD")));
    // Columns fit the width, each at least its minimum.
    p.grid->setSutunGenisligi(QStringLiteral("TEKLIF_NU"), 30, 120);
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    const int toplam = p.grid->sutunGenisligi(QStringLiteral("TEKLIF_NU")) +
                       p.grid->sutunGenisligi(QStringLiteral("TEKLIF_TUTAR"));
    // The shown columns together fill the viewport's width exactly.
    QCOMPARE(toplam, p.grid->gorunum()->viewport()->width());
    QVERIFY(p.grid->sutunGenisligi(QStringLiteral("TEKLIF_NU")) >= 120);
}

void TstGrid::stiller() {
    TPencere p;
    p.grid->setModel(liste(&p.w));
    GridAyarla(p.grid);
    // A proxy index for the amount cell of the first row.
    const QModelIndex i = p.grid->proxy()->index(0, cTutar);
    // Before editing is enabled the cell has the yellow background, and when selected it has the
    // selection style.
    QCOMPARE(p.grid->hucreGorunumu(i, false).zemin, styleZeminSari.zemin);
    QCOMPARE(p.grid->hucreGorunumu(i, true).zemin, styleSecim.zemin);
    p.grid->setHucreSecimi(true);
    p.grid->setSutunDuzenlenebilir(QStringLiteral("TEKLIF_TUTAR"), true);
    // An editable cell in cell-selection mode gets a white background, while a read-only cell
    // keeps the yellow background with gray text.
    QCOMPARE(p.grid->hucreGorunumu(i, false).zemin, QColor(Qt::white));
    QCOMPARE(p.grid->hucreGorunumu(i.siblingAtColumn(cNu), false).zemin, styleZeminSari.zemin);
    QCOMPARE(p.grid->hucreGorunumu(i.siblingAtColumn(cNu), false).yazi, QColor(Qt::gray));
    // The painter callback sees the caller's index and may change any of it.
    p.grid->setHucreBoyayici([m = p.grid->model()](const QModelIndex& k, THucreGorunumu& g) {
        if (k.model() == m && k.column() == cTutar && k.data().toDouble() < 150)
            g.zemin = QColor(255, 0, 0);
    });
    // Row 0 has an amount of 100, below 150, so it turns red; row 1 with 200 stays white.
    QCOMPARE(p.grid->hucreGorunumu(i, false).zemin, QColor(255, 0, 0));
    QCOMPARE(p.grid->hucreGorunumu(p.grid->proxy()->index(1, cTutar), false).zemin,
             QColor(Qt::white));
}

void TstGrid::siralamaOku_data() {
    QTest::addColumn<int>("yon");
    QTest::addColumn<bool>("asagi");  // the arrow's point is at its bottom
    QTest::newRow("descending") << int(Qt::DescendingOrder) << true;
    QTest::newRow("ascending") << int(Qt::AscendingOrder) << false;
}

// The sort arrow as drawn: its widest row of dark pixels is at the top when it
// points down.
void TstGrid::siralamaOku() {
    QFETCH(int, yon);
    QFETCH(bool, asagi);
    TPencere p;
    p.grid->setModel(liste(&p.w));
    GridAyarla(p.grid);
    // A one-letter caption keeps text out of the strip where the arrow is looked for.
    p.grid->setSutunBasligi(QStringLiteral("TEKLIF_TUTAR"), QStringLiteral("T"));
    p.grid->sirala(QStringLiteral("TEKLIF_TUTAR"), Qt::SortOrder(yon));
    p.w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.w));
    auto* h = static_cast<TGridBaslik*>(p.grid->gorunum()->header());
    const QImage resim = h->grab().toImage();
    const int s = p.grid->sutun(QStringLiteral("TEKLIF_TUTAR"));
    // Right of the caption, left of the filter list's drop-down strip.
    const int sol = h->sectionViewportPosition(s) + 20;
    const int sag = h->sectionViewportPosition(s) + h->sectionSize(s) - 16;
    QList<int> genislik;  // dark pixels per row of the header's caption part
    // Only the caption part of the header is scanned, not the filter editors below it.
    for (int y = 0; y < h->etiketYuksekligi(); ++y) {
        int n = 0;
        for (int x = sol; x < sag; ++x) n += qGray(resim.pixel(x, y)) < 140 ? 1 : 0;
        // Rows without dark pixels are skipped, so the first and last entries are the arrow's top
        // and bottom rows.
        if (n > 0) genislik << n;
    }
    QVERIFY2(genislik.size() >= 3, "no arrow drawn");
    QCOMPARE(genislik.first() > genislik.last(), asagi);
}

// QTEST_MAIN gives the test a QApplication, which the widgets, popups and dialogs need.
QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
