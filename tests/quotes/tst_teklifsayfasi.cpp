// The quotes page as the main window hosts it: list condition, counts, status rows, row
// colours, delete, revise, "Beklemede -> Red" and refresh, on an embedded database.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QtTest>

#include "quotes/demoveri.h"
#include "quotes/teklif.h"
#include "quotes/teklifgorevi.h"
#include "quotes/teklifliste.h"
#include "quotes/teklifmodeli.h"
#include "quotes/teklifsatirmodeli.h"
#include "quotes/ui/formteklif.h"
#include "quotes/ui/teklifsayfasi.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"
#include "workspace/formana.h"

using M = TTeklifListeModeli;

// A refresh reads in the background: wait until its rows are in place.
#define OKUNANA_KADAR(f) QTRY_VERIFY_WITH_TIMEOUT(!(f).TeklifListesiOkunuyor(), 10000)

namespace {
// The keys of the rows the grid shows, top to bottom.
QList<int> gorunenAnahtarlar(TTeklifSayfasi& f) {
    // Walks only the proxy's top-level rows, since index(r, 0) is taken without a parent, so
    // earlier versions shown as children are left out. Each view row is mapped to its source row
    // and then to the quote's key.
    QList<int> l;
    TGridProxy* p = f.gridTeklifler()->proxy();
    for (int r = 0; r < p->rowCount(); ++r)
        l << f.teklifListesi()->anahtar(f.gridTeklifler()->kaynakIndeksi(p->index(r, 0)).row());
    return l;
}

QModelIndex proxyIndeksi(TTeklifSayfasi& f, int anahtar, int sutun) {
    // Finds the key's source row, then maps the given column of it to the index the view shows.
    const int satir = f.teklifListesi()->satirBul(anahtar);
    return f.gridTeklifler()->gorunumIndeksi(f.teklifListesi()->index(satir, sutun));
}

void odakla(TTeklifSayfasi& f, int anahtar) {
    // Focuses the key's row through column 0 of the list model.
    f.gridTeklifler()->odakla(f.teklifListesi()->index(f.teklifListesi()->satirBul(anahtar), 0));
}

// A count of the page's navigation panel, by its name.
QLabel* rakam(TTeklifSayfasi& f, const char* ad) {
    // Looks up the label by object name among the panel's descendants.
    return f.gezinmePaneli()->findChild<QLabel*>(QLatin1String(ad));
}

QString sayilar(TTeklifSayfasi& f) {
    // The counts are joined in the order draft, pending, expired, accepted, rejected, total, which
    // is the order of the sayilar column in listeKosulu_data.
    QStringList l;
    for (const char* ad : {"rakamTaslak", "rakamBeklemede", "rakamSuresiGecenler", "rakamKabul",
                           "rakamRed", "rakamToplam"})
        l << rakam(f, ad)->text();
    return l.join(QLatin1Char(' '));
}
}  // namespace

class TstTeklifSayfasi : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Holds the path of the per-user settings file inside the test database's folder; init deletes
    // it before each test.
    QString kisiselYol;
    // The date is taken once, so the dates written by init and the dates the tests expect come
    // from the same day.
    QDate bugun = QDate::currentDate();

    bool sql(const QString& s, const QVariantList& p = {}) {
        QString h;
        // Runs a statement with its parameters; on failure it logs the statement and the error
        // text and returns false.
        const bool ok = vt->dm().vt().Calistir(s, p, &h);
        if (!ok) qWarning() << s << h;
        return ok;
    }
    // Returns the single integer that the statement reads.
    int tamsayi(const QString& s, const QVariantList& p = {}) { return vtTamsayi(vt->dm(), s, p); }
    bool teklif(int k, const QString& nu, const QDate& tarih, const QDate& miat, int durum,
                const QString& kim, int revize = 0, int asli = 0, int sira = 0) {
        // Inserts a quote whose customer and subject carry its key, such as "Müşteri 102" and
        // "Konu 102", with currency TL; the revision fields default to 0.
        return sql(QStringLiteral(
                       "INSERT INTO TEKLIFLER (PK_TEKLIFLER, TEKLIF_NU, TEKLIF_TARIH, TEKLIF_MIAT, "
                       "PK_TEKLIF_DURUMLAR, KAYIT_KULLANICI, REVIZE, REVIZE_ASLI, REVIZE_SIRA, "
                       "MUSTERI_AD, TEKLIF_KONU, TEKLIF_HAZIRLAYAN, TEKLIF_KUR_BIRIM) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'TL')"),
                   {k, nu, tarih, miat, durum, kim, revize, asli, sira,
                    QStringLiteral("Müşteri %1").arg(k), QStringLiteral("Konu %1").arg(k),
                    QStringLiteral("Hazırlayan")});
    }
    bool satir(int teklif, const QString& ad) {
        // Inserts a line that holds only the quote key and a product name.
        return sql(
            QStringLiteral("INSERT INTO TEKLIF_URUNLER (PK_TEKLIFLER, URUN_AD) VALUES (?, ?)"),
            {teklif, ad});
    }

  private slots:
    void initTestCase() {
        // One database serves all tests; init empties and refills its tables before each one.
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        kisiselYol = QDir(vt->klasor()).filePath(QStringLiteral("kisi/Dorvanta.ini"));
        QDir().mkpath(QFileInfo(kisiselYol).path());
    }
    // Seven listed quotes and one replaced version (106, earlier version of 105). The
    // pending ones end yesterday (103), today (100), tomorrow (99) and later (102): a
    // quote is expired from the day after its last day.
    void init() {
        // Removing the settings file keeps anything one test stored there from reaching the next.
        QFile::remove(kisiselYol);
        vt->dm().ayarlar().kisisel().setYol(kisiselYol);
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        // Lines are deleted before the quotes they belong to.
        QVERIFY(sql(QStringLiteral("DELETE FROM TEKLIF_URUNLER")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TEKLIFLER")));
        const QDate y = bugun.addDays(-1);
        // The statuses used are 0 for draft (101), 10 for pending (102, 103, 100, 99), 20 for
        // accepted (104), 30 for rejected (105) and 90 for the replaced version 106, the only row
        // with REVIZE 1. "admin" created 101, 103, 105 and 106; "ayse" created the others.
        QVERIFY(teklif(101, QStringLiteral("T-101"), bugun, bugun.addDays(5), 0, "admin"));
        QVERIFY(
            teklif(102, QStringLiteral("T-102"), bugun.addYears(-1), bugun.addDays(5), 10, "ayse"));
        // 103 carries a number without the "T-" prefix, from which revize expects "2011-0042-R1";
        // 102 is dated a year ago.
        QVERIFY(teklif(103, QStringLiteral("2011-0042"), bugun, y, 10, "admin"));
        QVERIFY(teklif(104, QStringLiteral("T-104"), bugun, y, 20, "ayse"));
        // 105 is version 1 of 106, with REVIZE_ASLI 106 and REVIZE_SIRA 1.
        QVERIFY(teklif(105, QStringLiteral("T-106-R1"), bugun, y, 30, "admin", 0, 106, 1));
        QVERIFY(teklif(106, QStringLiteral("T-106"), bugun, y, 90, "admin", 1, 106, 0));
        QVERIFY(teklif(100, QStringLiteral("T-100"), bugun, bugun, 10, "ayse"));
        QVERIFY(teklif(99, QStringLiteral("T-099"), bugun, bugun.addDays(1), 10, "ayse"));
        // 101 gets one line, 105 two and 106 one, four lines in all; 103 has none.
        for (int k : {101, 105, 105, 106}) QVERIFY(satir(k, QStringLiteral("satır")));
        // New keys come after the ones written here.
        QVERIFY(sql(QStringLiteral("ALTER SEQUENCE TEKLIFLER_PK_TEKLIFLER_GEN RESTART WITH 1000")));
    }

    // A screenshot of the page with demo data, for a look by eye, when asked for
    // (DORVANTA_EKRAN_GORUNTUSU_KLASORU=folder).
    void cleanupTestCase() {
        // Runs only when the environment variable names a folder; otherwise it returns without
        // touching anything.
        const QString klasor = qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU_KLASORU");
        if (klasor.isEmpty()) return;
        // The seeded rows are replaced by 300 generated demo quotes.
        QVERIFY(sql(QStringLiteral("DELETE FROM TEKLIF_URUNLER")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TEKLIFLER")));
        TDemoAyarlari ayar;
        ayar.teklifSayisi = 300;
        QString hata;
        QVERIFY2(DemoVeriOlustur(vt->dm().vt().baglanti(), ayar, nullptr, &hata), qPrintable(hata));
        TTestMesajlari m;
        // The queued yes answers the question asked as the window closes.
        m.cevaplar << true;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        ana.resize(1280, 720);
        ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ana));
        f.gridTeklifler()->ilkSatiraGit();
        QTest::qWait(50);
        QVERIFY(ana.grab().save(QDir(klasor).filePath(QStringLiteral("teklifsayfasi.png"))));
        // The second picture shows the list filtered to expired quotes.
        emit f.durumSecildi(-1);
        QTest::qWait(50);
        QVERIFY(ana.grab().save(QDir(klasor).filePath(QStringLiteral("teklifsayfasi_suresi.png"))));
        ana.close();
    }

    void listeKosulu_data() {
        QTest::addColumn<int>("yilSirasi");
        QTest::addColumn<bool>("benim");
        QTest::addColumn<QList<int>>("anahtarlar");
        QTest::addColumn<QString>("sayilar");  // taslak bekl. süresi geçen kabul red toplam
        // All years show seven top-level quotes in descending key order, with 106 under 105. The
        // counts are draft 101, pending 102, 103, 100 and 99, and expired only 103, since 100 ends
        // today. Accepted is 104 and rejected 105. Expired is part of pending, so the total 7 is 1
        // + 4 + 1 + 1.
        QTest::newRow("hepsi") << 0 << false << QList<int>{105, 104, 103, 102, 101, 100, 99}
                               << "1 4 1 1 1 7";
        // This year drops 102, which is dated a year ago, so pending and total each lose one.
        QTest::newRow("bu yıl") << 1 << false << QList<int>{105, 104, 103, 101, 100, 99}
                                << "1 3 1 1 1 6";
        // Last year holds only 102, which is pending and not expired.
        QTest::newRow("geçen yıl") << 2 << false << QList<int>{102} << "0 1 0 0 0 1";
        // Only admin's quotes show: 101 draft, 103 pending and expired, and 105 rejected; 106
        // stays under 105.
        QTest::newRow("benim") << 0 << true << QList<int>{105, 103, 101} << "1 1 1 0 1 3";
        // 102, the only quote of last year, belongs to "ayse", so the list and every count are
        // empty.
        QTest::newRow("benim, geçen yıl") << 2 << true << QList<int>{} << "0 0 0 0 0 0";
    }
    void listeKosulu() {
        QFETCH(int, yilSirasi);
        QFETCH(bool, benim);
        QFETCH(QList<int>, anahtarlar);
        QFETCH(QString, sayilar);
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        // The year index selects all (0), this year (1) or last year (2), as in the rows above;
        // both settings take effect with the single signal.
        f.yilListesi()->setCurrentIndex(yilSirasi);
        f.benimTekliflerim()->setChecked(benim);
        emit f.teklifSuzgeciDegisti();
        QCOMPARE(gorunenAnahtarlar(f), anahtarlar);
        QCOMPARE(::sayilar(f), sayilar);
        // With no status row chosen, the shown count in the status bar equals the total.
        QCOMPARE(ana.paToplamTeklifler->text(),
                 QStringLiteral("Kayıt Miktarı: %1 / %1").arg(anahtarlar.size()));
    }

    // A status row filters the grid; the counts stay those of the list condition.
    void durumSatiriSuzer_data() {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QList<int>>("anahtarlar");
        // The codes are the status values, with -1 for expired and -2 for the total row, which
        // filters nothing.
        QTest::newRow("Taslak") << 0 << QList<int>{101};
        QTest::newRow("Beklemede") << 10 << QList<int>{103, 102, 100, 99};
        // Expired holds only 103; 100 ends today and is not yet expired.
        QTest::newRow("Süresi Geçenler") << -1 << QList<int>{103};
        QTest::newRow("Kabul") << 20 << QList<int>{104};
        QTest::newRow("Red") << 30 << QList<int>{105};
        QTest::newRow("Toplam") << -2 << QList<int>{105, 104, 103, 102, 101, 100, 99};
    }
    void durumSatiriSuzer() {
        QFETCH(int, durum);
        QFETCH(QList<int>, anahtarlar);
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        f.DurumFiltresiUygula(30);  // a row before replaces nothing of what follows
        emit f.durumSecildi(durum);
        QCOMPARE(gorunenAnahtarlar(f), anahtarlar);
        // The counts stay at the whole list's figures, whichever row filters.
        QCOMPARE(sayilar(f), QStringLiteral("1 4 1 1 1 7"));
        // The status bar shows the filtered rows over the full 7.
        QCOMPARE(ana.paToplamTeklifler->text(),
                 QStringLiteral("Kayıt Miktarı: %1 / 7").arg(anahtarlar.size()));
    }

    void satirRenkleri_data() {
        QTest::addColumn<int>("anahtar");
        QTest::addColumn<int>("sutun");
        QTest::addColumn<QColor>("renk");  // invalid: the yellow style's own
        // In the rows below, kirmizi marks expired and rejected cells, and yesil marks pending and
        // accepted ones.
        const QColor kirmizi(0xFF, 0xCC, 0xCC), yesil(0xE8, 0xF7, 0xE8);
        // For the expired 103 only the TEKLIF_MIAT cell turns kirmizi; its subject keeps the row's
        // own style.
        QTest::newRow("süresi geçen miat") << 103 << int(M::TEKLIF_MIAT) << kirmizi;
        QTest::newRow("süresi geçen konu") << 103 << int(M::TEKLIF_KONU) << QColor();
        QTest::newRow("bekleyen miat") << 102 << int(M::TEKLIF_MIAT) << yesil;
        // Ending today still counts as pending, not expired, so the cell is green.
        QTest::newRow("bugün biten miat") << 100 << int(M::TEKLIF_MIAT) << yesil;
        QTest::newRow("yarın biten miat") << 99 << int(M::TEKLIF_MIAT) << yesil;
        QTest::newRow("bekleyen nu") << 102 << int(M::TEKLIF_NU) << QColor();
        // An accepted quote is green in every column checked, not only in its last day.
        QTest::newRow("kabul miat") << 104 << int(M::TEKLIF_MIAT) << yesil;
        QTest::newRow("kabul konu") << 104 << int(M::TEKLIF_KONU) << yesil;
        // A rejected quote is red in its date column too.
        QTest::newRow("red tarih") << 105 << int(M::TEKLIF_TARIH) << kirmizi;
        // A draft has neither colour.
        QTest::newRow("taslak miat") << 101 << int(M::TEKLIF_MIAT) << QColor();
    }
    void satirRenkleri() {
        QFETCH(int, anahtar);
        QFETCH(int, sutun);
        QFETCH(QColor, renk);
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        const THucreGorunumu g =
            f.gridTeklifler()->hucreGorunumu(proxyIndeksi(f, anahtar, sutun), false);
        // An invalid expected colour only demands that the cell has neither of the two.
        if (renk.isValid())
            QCOMPARE(g.zemin, renk);
        else
            QVERIFY2(g.zemin != QColor(0xFF, 0xCC, 0xCC) && g.zemin != QColor(0xE8, 0xF7, 0xE8),
                     qPrintable(g.zemin.name()));
    }

    // Delete asks first; Evet removes the quote, its earlier version and their lines.
    void sil_data() {
        QTest::addColumn<bool>("evet");
        QTest::addColumn<bool>("ucuncu");  // the chain's third version is deleted
        QTest::newRow("Hayır") << false << false;
        QTest::newRow("Evet") << true << false;
        QTest::newRow("üçüncü sürüm") << true << true;
    }
    void sil() {
        QFETCH(bool, evet);
        QFETCH(bool, ucuncu);
        // By default the test deletes the rejected 105, whose earlier version is 106.
        int anahtar = 105;
        QString nu = QStringLiteral("T-106-R1");
        if (ucuncu) {
            // 106 → 105 → 107: the listed one is the third version.
            QVERIFY(
                sql(QStringLiteral("UPDATE TEKLIFLER SET REVIZE = 1, PK_TEKLIF_DURUMLAR = 90 "
                                   "WHERE PK_TEKLIFLER = 105")));
            QVERIFY(teklif(107, QStringLiteral("T-106-R2"), bugun, bugun, 30, "admin", 0, 106, 2));
            QVERIFY(satir(107, QStringLiteral("satır")));
            anahtar = 107;
            nu = QStringLiteral("T-106-R2");
        }
        TTestMesajlari m;
        // The queued answer is the reply to the delete question.
        m.cevaplar << evet;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        // The listed version is focused, and the question names its number.
        odakla(f, anahtar);
        f.actionTekliflerSil->trigger();
        OKUNANA_KADAR(f);
        QCOMPARE(m.sorular,
                 QStringList{QStringLiteral("'") + nu +
                             QStringLiteral("' numaralı teklif (varsa revize "
                                            "teklifleriyle birlikte) silinecektir!\nBu "
                                            "kayıdı silmek istediğinize emin misiniz?")});
        // Evet removes the whole chain, two quotes out of 8 or three out of 9, leaving 6 either
        // way. Hayır runs only without the third version and keeps all 8.
        const int kalan = evet ? 6 : 8;
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), kalan);
        // After a delete only 101's line remains; otherwise 101, 105 twice and 106 give 4.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")), evet ? 1 : 4);
        QCOMPARE(
            tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = 101")),
            1);
        QCOMPARE(gorunenAnahtarlar(f).contains(anahtar), !evet);
        // While the chain stays, the focused quote's revisions list holds 106.
        QCOMPARE(f.revizeListesi()->rowCount(), evet ? 0 : 1);
        // The chain's listed version was the only rejected quote, so the count drops to 0 only
        // when it is deleted.
        QCOMPARE(rakam(f, "rakamRed")->text(), evet ? QStringLiteral("0") : QStringLiteral("1"));
        QVERIFY(m.hatalar.isEmpty());
    }

    // Revise a pending numbered quote: saved gives -R1, cancelled leaves it as it was.
    void revize_data() {
        QTest::addColumn<bool>("kaydet");
        QTest::newRow("kaydedilir") << true;
        QTest::newRow("vazgeçilir") << false;
    }
    void revize() {
        QFETCH(bool, kaydet);
        TTestMesajlari m;
        m.cevaplar << !kaydet;  // closing the unsaved revision: its changes go
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        odakla(f, 103);
        // The editor is looked for until it is shown modally.
        bool acildi = false;
        QTimer bekle;
        bekle.setInterval(20);
        // trigger blocks inside the editor's modal loop, so this slot runs from that loop every 20
        // ms until the editor is visible, then stops its timer.
        connect(&bekle, &QTimer::timeout, [&] {
            auto* e = qobject_cast<TformTeklif*>(QApplication::activeModalWidget());
            if (!e || !e->isVisible()) return;
            bekle.stop();
            acildi = true;
            // If the editor is still open after saving, reject closes it so that trigger returns.
            if (kaydet) e->buKaydetClick();
            if (e->isVisible()) e->reject();
        });
        bekle.start();
        f.actionTekliflerRevize->trigger();
        QVERIFY(acildi);
        OKUNANA_KADAR(f);
        QVERIFY2(m.hatalar.isEmpty() && m.uyarilar.isEmpty(), qPrintable(m.hepsi().join('|')));
        // COALESCE turns "no row with the revision number" into 0.
        const int yeni =
            tamsayi(QStringLiteral(
                        "SELECT COALESCE(MAX(PK_TEKLIFLER), 0) FROM TEKLIFLER WHERE TEKLIF_NU = ?"),
                    {QStringLiteral("2011-0042-R1")});
        if (!kaydet) {
            QCOMPARE(yeni, 0);
            // Two columns are packed into one number: 10 means REVIZE 0 and status 10, so 103 is
            // still a plain pending quote.
            QCOMPARE(tamsayi(QStringLiteral("SELECT REVIZE * 1000 + PK_TEKLIF_DURUMLAR FROM "
                                            "TEKLIFLER WHERE PK_TEKLIFLER = 103")),
                     10);
            QVERIFY(gorunenAnahtarlar(f).contains(103));
            return;
        }
        QVERIFY(yeni > 0);
        // 1103 means REVIZE_SIRA 1 and REVIZE_ASLI 103, the first revision of 103.
        QCOMPARE(tamsayi(QStringLiteral("SELECT REVIZE_SIRA * 1000 + REVIZE_ASLI FROM TEKLIFLER "
                                        "WHERE PK_TEKLIFLER = ?"),
                         {yeni}),
                 1103);
        // The new version starts as a draft.
        QCOMPARE(tamsayi(QStringLiteral("SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE "
                                        "PK_TEKLIFLER = ?"),
                         {yeni}),
                 0);
        // 190103 reads as REVIZE 1, status 90 and REVIZE_ASLI 103: the source is now a replaced
        // version in its own chain.
        QCOMPARE(tamsayi(QStringLiteral("SELECT REVIZE * 100000 + PK_TEKLIF_DURUMLAR * 1000 + "
                                        "REVIZE_ASLI FROM TEKLIFLER WHERE PK_TEKLIFLER = 103")),
                 190103);
        const QList<int> l = gorunenAnahtarlar(f);
        // The new key, from 1000 up, is the highest, so the new version tops the list and takes
        // the focus; 103 is no longer at the top level.
        QCOMPARE(l.value(0), yeni);
        QVERIFY(!l.contains(103));
        QCOMPARE(f.OdakTeklif(), yeni);
    }

    // Only the pending ones of the selection change, named in the selection's order.
    void beklemedenRede() {
        TTestMesajlari m;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        // 104 (accepted) is focused, and 103 and 102 (pending) and 101 (draft) are added to the
        // selection.
        odakla(f, 104);
        QItemSelectionModel* sm = f.gridTeklifler()->gorunum()->selectionModel();
        for (int k : {103, 102, 101})
            sm->select(proxyIndeksi(f, k, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        f.actionBeklemedenRede->trigger();
        OKUNANA_KADAR(f);
        // The message names only the pending quotes, in the order they were selected.
        QCOMPARE(m.bilgiler,
                 QStringList{QStringLiteral("'103, 102' numaralı teklif(ler)in durumu "
                                            "\"Beklemede\"den \"Red\"e dönüştürülmüştür.")});
        // 102 and 103 become rejected; 101 stays a draft and 104 stays accepted.
        for (auto [k, d] : QList<QPair<int, int>>{{101, 0}, {102, 30}, {103, 30}, {104, 20}})
            QCOMPARE(tamsayi(QStringLiteral("SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE "
                                            "PK_TEKLIFLER = ?"),
                             {k}),
                     d);
        // The rejected quotes are now 105, 102 and 103.
        QCOMPARE(rakam(f, "rakamRed")->text(), QStringLiteral("3"));
        // Nothing pending selected: nothing changes, nothing is said.
        f.actionBeklemedenRede->trigger();
        QCOMPARE(m.bilgiler.size(), 1);
    }

    // A selected quote changed by someone else since the list read it: said, and no
    // status changes at all, not even of the quotes nobody touched.
    void beklemedenRedeCakisma() {
        TTestMesajlari m;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        // 102 and 103 are selected, and both are pending.
        odakla(f, 102);
        f.gridTeklifler()->secimeEkle(
            f.teklifListesi()->index(f.teklifListesi()->satirBul(103), 0));
        // The change is made directly in the database, after the list read 103.
        QVERIFY(
            sql(QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_KONU = 'başkası' WHERE "
                               "PK_TEKLIFLER = 103")));
        f.actionBeklemedenRede->trigger();
        OKUNANA_KADAR(f);
        // There is exactly one error, naming 103, and no confirmation.
        QCOMPARE(m.hatalar.size(), 1);
        QVERIFY2(m.hatalar[0].startsWith(QStringLiteral("'103' numaralı teklif")),
                 qPrintable(m.hatalar[0]));
        QVERIFY(m.bilgiler.isEmpty());
        // Neither quote changed: not 103, which was edited, nor 102, which was not.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER WHERE PK_TEKLIF_DURUMLAR = "
                                        "30 AND PK_TEKLIFLER IN (102, 103)")),
                 0);
        // Read again, the same action goes through.
        f.gridTeklifler()->secimeEkle(
            f.teklifListesi()->index(f.teklifListesi()->satirBul(103), 0));
        f.actionBeklemedenRede->trigger();
        OKUNANA_KADAR(f);
        QCOMPARE(m.bilgiler.size(), 1);
        // Now both 102 and 103 are rejected.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER WHERE PK_TEKLIF_DURUMLAR = "
                                        "30 AND PK_TEKLIFLER IN (102, 103)")),
                 2);
    }

    // After a delete or "Beklemede -> Red" that takes the focused row away, the row
    // that followed it is focused (at the end the one before), with its lines below.
    void sonrakiSatir_data() {
        QTest::addColumn<bool>("sil");           // delete, else "Beklemede -> Red"
        QTest::addColumn<int>("durumFiltresi");  // a status row's filter; -2 none
        QTest::addColumn<QList<int>>("secili");  // the focused one first
        QTest::addColumn<int>("beklenen");
        // The list reads 105, 104, 103, 102, 101, 100, 99, so deleting 102 focuses 101, which
        // follows it.
        QTest::newRow("sil, ortada") << true << -2 << QList<int>{102} << 101;
        // 99 is last, so the row before it, 100, is focused.
        QTest::newRow("sil, sonda") << true << -2 << QList<int>{99} << 100;
        // Deleting 105 together with 106 leaves 104 as the next row.
        QTest::newRow("sil, revizesiyle") << true << -2 << QList<int>{105} << 104;
        // With the pending filter the rows are 103, 102, 100 and 99; the rejected 103 leaves the
        // list, and 102 follows it.
        QTest::newRow("red, süzgeçte") << false << 10 << QList<int>{103} << 102;
        // Both rows leave, so the first row after them, 100, is focused.
        QTest::newRow("red, iki satır süzgeçte") << false << 10 << QList<int>{102, 103} << 100;
        // 99 leaves at the end, so the row before it, 100, is focused.
        QTest::newRow("red, süzgeçte sonda") << false << 10 << QList<int>{99} << 100;
        // Without a filter the rejected row stays in the list and keeps the focus.
        QTest::newRow("red, süzgeçsiz") << false << -2 << QList<int>{103} << 103;
    }
    void sonrakiSatir() {
        QFETCH(bool, sil);
        QFETCH(int, durumFiltresi);
        QFETCH(QList<int>, secili);
        QFETCH(int, beklenen);
        TTestMesajlari m;
        // The queued yes answers the delete question.
        m.cevaplar << true;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        emit f.durumSecildi(durumFiltresi);
        odakla(f, secili[0]);
        for (int k : secili.mid(1))
            f.gridTeklifler()->secimeEkle(
                f.teklifListesi()->index(f.teklifListesi()->satirBul(k), 0));
        (sil ? f.actionTekliflerSil : f.actionBeklemedenRede)->trigger();
        OKUNANA_KADAR(f);
        QVERIFY2(m.hatalar.isEmpty(), qPrintable(m.hatalar.join('|')));
        // The focused row remains only when it was rejected with no status filter.
        QCOMPARE(gorunenAnahtarlar(f).contains(secili[0]), !sil && durumFiltresi == -2);
        QCOMPARE(f.OdakTeklif(), beklenen);
        // Exactly one row is selected afterwards: the focused one.
        QCOMPARE(f.gridTeklifler()->seciliSatirSayisi(), 1);
        // The lines panel follows the new focus; of the expected keys, only 101 has a line.
        QCOMPARE(f.teklifSatirlari()->teklif().anahtar(), beklenen);
        QCOMPARE(f.teklifSatirlari()->satirSayisi(), beklenen == 101 ? 1 : 0);
        QVERIFY(f.actionTekliflerDegistir->isEnabled());
    }

    // A quote just stored is the focused row once the list is read again, wherever
    // the sort puts it: a copy made here, or a new quote stored from another page
    // (the customers page's "Seçili Müşteri için Yeni Teklif Oluştur..."), also when
    // the refresh timer reads the list in between.
    void kaydedilenOdaklanir_data() {
        QTest::addColumn<QString>("yol");
        QTest::addColumn<int>("durumFiltresi");  // -2 none
        QTest::addColumn<bool>("gorunur");       // else the first row is focused
        QTest::newRow("kopya") << "kopya" << -2 << true;
        QTest::newRow("başka sayfadan") << "dışarıdan" << -2 << true;
        QTest::newRow("araya yenileme girer") << "yenileme" << -2 << true;
        // The accepted filter (20) hides the new draft, so the first row is focused instead.
        QTest::newRow("süzgeç gizler") << "dışarıdan" << 20 << false;
    }
    void kaydedilenOdaklanir() {
        QFETCH(QString, yol);
        QFETCH(int, durumFiltresi);
        QFETCH(bool, gorunur);
        TTestMesajlari m;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        // Sorted by customer: a new row lands in the middle, not on top.
        f.gridTeklifler()->sirala(M::SutunAdi(M::MUSTERI_AD), Qt::AscendingOrder);
        emit f.durumSecildi(durumFiltresi);
        odakla(f, 104);
        int yeni = 0;
        // The copy path polls for the editor as revize does, saves, takes the new key from the
        // editor's model and closes it.
        if (yol == QLatin1String("kopya")) {
            QTimer bekle;
            bekle.setInterval(20);
            connect(&bekle, &QTimer::timeout, [&] {
                auto* e = qobject_cast<TformTeklif*>(QApplication::activeModalWidget());
                if (!e || !e->isVisible()) return;
                bekle.stop();
                e->buKaydetClick();
                yeni = e->model()->teklif().anahtar();
                if (e->isVisible()) e->reject();
            });
            bekle.start();
            f.actionTekliflerKopyala->trigger();
        } else {
            // Stored as the editor opened from another page stores it.
            yeni = 1000;
            QVERIFY(teklif(yeni, QStringLiteral("T-1000"), bugun, bugun, 0, "admin"));
            // A customer name that does not sort first makes the row land below the top.
            QVERIFY(sql(QStringLiteral("UPDATE TEKLIFLER SET MUSTERI_AD = 'Müşteri 1025' "
                                       "WHERE PK_TEKLIFLER = ?"),
                        {yeni}));
            // Tells the page the stored key, as the other page's editor does after saving.
            f.TeklifKaydedildi(yeni);
            // A refresh started right after must not lose the pending focus.
            if (yol == QLatin1String("yenileme")) f.actionTekliflerYenile->trigger();
        }
        OKUNANA_KADAR(f);
        QVERIFY2(m.hatalar.isEmpty(), qPrintable(m.hatalar.join('|')));
        QVERIFY(yeni > 0);
        const QList<int> l = gorunenAnahtarlar(f);
        QCOMPARE(l.contains(yeni), gorunur);
        // The stored row must not be the first, which proves the focus follows its key.
        if (gorunur) QVERIFY(l.indexOf(yeni) > 0);
        // When the row is hidden, the focus stays on the first shown row.
        QCOMPARE(f.OdakTeklif(), gorunur ? yeni : l.value(0));
        QCOMPARE(f.gridTeklifler()->seciliSatirSayisi(), 1);
    }

    // F5 keeps the focused quote; a refresh that finds nothing new leaves the rows alone.
    void yenileOdagiKorur() {
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        odakla(f, 103);
        f.gridTeklifler()->secimeEkle(
            f.teklifListesi()->index(f.teklifListesi()->satirBul(101), 0));
        // yeniOkumaSayisi counts reads that replaced the rows, and degisenSatirSayisi counts rows
        // changed in place; both are kept for comparison.
        const int okuma = f.teklifListesi()->yeniOkumaSayisi();
        const int degisen = f.teklifListesi()->degisenSatirSayisi();
        f.actionTekliflerYenile->trigger();
        // Right after the trigger, the read is still running.
        QVERIFY(f.TeklifListesiOkunuyor());  // the reading runs beside the window
        OKUNANA_KADAR(f);
        // With nothing new in the database, there is no replacement and no changed row.
        QCOMPARE(f.teklifListesi()->yeniOkumaSayisi(), okuma);
        QCOMPARE(f.teklifListesi()->degisenSatirSayisi(), degisen);
        // A changed row is changed in place: the rows stay, the focus with them.
        QVERIFY(
            sql(QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_KONU = 'yeni konu' WHERE "
                               "PK_TEKLIFLER = 104")));
        f.actionTekliflerYenile->trigger();
        OKUNANA_KADAR(f);
        QCOMPARE(f.teklifListesi()->yeniOkumaSayisi(), okuma);
        // One changed row is updated in place with no new read, and the list shows the new
        // subject.
        QCOMPARE(f.teklifListesi()->degisenSatirSayisi(), degisen + 1);
        QCOMPARE(
            f.teklifListesi()->deger(f.teklifListesi()->satirBul(104), M::TEKLIF_KONU).toString(),
            QStringLiteral("yeni konu"));
        // A new quote replaces the rows; focus and selection come back.
        QVERIFY(teklif(107, QStringLiteral("T-107"), bugun, bugun, 0, "ayse"));
        f.actionTekliflerYenile->trigger();
        OKUNANA_KADAR(f);
        // A new quote makes the read replace the rows, counted once.
        QCOMPARE(f.teklifListesi()->yeniOkumaSayisi(), okuma + 1);
        // 107 is the highest key, so it tops the list.
        QCOMPARE(gorunenAnahtarlar(f).value(0), 107);
        // Focus and the two-row selection come back after the replacement.
        QCOMPARE(f.OdakTeklif(), 103);
        QList<int> secili;
        for (const QModelIndex& i : f.gridTeklifler()->seciliSatirlar())
            secili << f.teklifListesi()->anahtar(i.row());
        // The keys are sorted so the comparison does not depend on selection order.
        std::sort(secili.begin(), secili.end());
        QCOMPARE(secili, (QList<int>{101, 103}));
        // The drafts are now 101 and 107.
        QCOMPARE(rakam(f, "rakamTaslak")->text(), QStringLiteral("2"));
    }

    // The earlier versions sit under their newest version, in the revision style,
    // with the status "Revize"; the check mark hides them.
    void revizeSeviyesi() {
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        // Revisions are shown by default.
        QVERIFY(f.actionRevizeGoster->isChecked());
        TGridProxy* p = f.gridTeklifler()->proxy();
        const QModelIndex ust = proxyIndeksi(f, 105, 0);
        // 105 has one child row: 106, its earlier version.
        QCOMPARE(p->rowCount(ust), 1);
        QCOMPARE(f.revizeListesi()->anahtar(0), 106);
        const QModelIndex alt =
            p->index(0, f.gridTeklifler()->sutun(M::SutunAdi(M::PK_TEKLIF_DURUMLAR)), ust);
        // The child's status column reads "Revize" instead of the stored status.
        QCOMPARE(alt.data(Qt::DisplayRole).toString(), QStringLiteral("Revize"));
        QCOMPARE(f.gridTeklifler()->hucreGorunumu(alt, false).zemin, styleZeminRevize.zemin);
        // No other listed quote has earlier versions.
        for (int k : {101, 102, 103, 104}) QCOMPARE(p->rowCount(proxyIndeksi(f, k, 0)), 0);
        // Unchecking hides the children, and checking again shows them.
        f.actionRevizeGoster->setChecked(false);
        QCOMPARE(p->rowCount(proxyIndeksi(f, 105, 0)), 0);
        f.actionRevizeGoster->setChecked(true);
        QCOMPARE(p->rowCount(proxyIndeksi(f, 105, 0)), 1);
    }

    // The focused quote's lines in the panel, amounts with the quote's currency.
    void satirPaneli() {
        // 105's currency becomes USD, and each of its two lines gets the amount 10.
        QVERIFY(
            sql(QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_KUR_BIRIM = 'USD' WHERE "
                               "PK_TEKLIFLER = 105")));
        QVERIFY(
            sql(QStringLiteral("UPDATE TEKLIF_URUNLER SET TEKLIF_MIKTAR = 2, TEKLIF_FIYAT = 5, "
                               "TEKLIF_NET_FIYAT = 5, TEKLIF_TUTAR = 10, URUN_ACIKLAMA = 'a' WHERE "
                               "PK_TEKLIFLER = 105")));
        TTestMesajlari m;
        m.cevaplar << true;  // closing the window
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        ana.resize(1000, 700);
        ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ana));
        QVERIFY(f.actionAyrintiGoster->isChecked());
        odakla(f, 105);
        // The panel fills later, so its row count is polled.
        QTRY_COMPARE(f.teklifSatirlari()->satirSayisi(), 2);
        const QString tutar = TTeklifSatirModeli::sutunAdi(TTeklifSatirModeli::Tutar);
        // The amount summary adds the two lines, 2 × 10, in the quote's currency with a decimal
        // comma.
        QTRY_COMPARE(f.tvTeklifUrunler()->ozetMetni(tutar), QStringLiteral("20,00 USD"));
        // The description column's summary counts the lines.
        QCOMPARE(f.tvTeklifUrunler()->ozetMetni(
                     TTeklifSatirModeli::sutunAdi(TTeklifSatirModeli::Aciklama)),
                 QStringLiteral("2 adet"));
        odakla(f, 103);  // no lines
        QTRY_COMPARE(f.teklifSatirlari()->satirSayisi(), 0);
        odakla(f, 101);
        QTRY_COMPARE(f.teklifSatirlari()->satirSayisi(), 1);
        // Hidden, the panel reads nothing.
        f.actionAyrintiGoster->setChecked(false);
        QVERIFY(f.sizepanelTeklifUrunler()->isHidden());
        // With the panel hidden, focusing 105 leaves it with 101's single line.
        odakla(f, 105);
        // The short wait gives any read the time to show up if it ran.
        QTest::qWait(20);
        QCOMPARE(f.teklifSatirlari()->satirSayisi(), 1);
        ana.close();
    }

    // The task goes to the adder with the focused quote's values; the confirmation
    // only when it was taken; without a calendar program the user may save a file.
    void gorev_data() {
        QTest::addColumn<int>("durum");  // 0 taken, 1 no handler (file refused), 2 error
        QTest::newRow("eklendi") << 0;
        QTest::newRow("takvim yok") << 1;
        QTest::newRow("hata") << 2;
    }
    void gorev() {
        QFETCH(int, durum);
        // Records each task it receives and answers by durum: 0 added, 1 no handler, 2 an error
        // with a message.
        struct TSahteEkleyici : TGorevEkleyici {
            int durum = 0;
            QList<TTeklifGorevi> gorevler;
            TDegerSonucu<TGorevDurumu> GorevEkle(const TTeklifGorevi& g) override {
                gorevler << g;
                if (durum == 2) return TSonuc::hata(QStringLiteral("olmadı"));
                return durum == 0 ? TGorevDurumu::Eklendi : TGorevDurumu::IsleyiciYok;
            }
        };
        // Phone and email are set for 102 and are expected in the task's description.
        QVERIFY(
            sql(QStringLiteral("UPDATE TEKLIFLER SET MUSTERI_TELEFON1 = '555', MUSTERI_EPOSTA "
                               "= 'a@b.c' WHERE PK_TEKLIFLER = 102")));
        TTestMesajlari m;
        m.cevaplar << false;  // do not save a file
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        auto sahte = std::make_unique<TSahteEkleyici>();
        sahte->durum = durum;
        // A raw pointer is kept to read the recorded tasks after ownership passes to the page.
        TSahteEkleyici* e = sahte.get();
        f.setGorevEkleyici(std::move(sahte));
        odakla(f, 102);
        f.actionTekliflerGorev->trigger();
        QCOMPARE(e->gorevler.size(), 1);
        const TTeklifGorevi& g = e->gorevler[0];
        // The start is 102's date, a year ago, and the end is its last day, five days on.
        QCOMPARE(g.baslangic, bugun.addYears(-1));
        QCOMPARE(g.bitis, bugun.addDays(5));
        QCOMPARE(g.ozet, QStringLiteral("TEKLİF: Konu 102"));
        // The description holds customer, phone and email lines, each ended by CRLF.
        QCOMPARE(g.aciklama,
                 QStringLiteral("MÜŞTERİ: Müşteri 102\r\nTELEFON: 555\r\nEPOSTA: a@b.c\r\n"));
        // The reminder is at midnight on the day before the last day, which is today + 4.
        QCOMPARE(g.hatirlatma, QDateTime(bugun.addDays(4), QTime(0, 0)));
        // The confirmation comes only when the task was taken, the save-file question only without
        // a handler, and one error only on failure.
        QCOMPARE(m.bilgiler.size(), durum == 0 ? 1 : 0);
        if (durum == 0)
            QCOMPARE(m.bilgiler[0],
                     QStringLiteral("Teklif bilgisi Outlook'a görev olarak eklendi."));
        QCOMPARE(m.sorular.size(), durum == 1 ? 1 : 0);
        QCOMPARE(m.hatalar.size(), durum == 2 ? 1 : 0);
    }

    // The entries follow the focused quote without the menu, and keep that state
    // after the menu opened and closed.
    void menuEtkinlikleri_data() {
        QTest::addColumn<int>("anahtar");  // 0: an empty list
        QTest::addColumn<bool>("secili");
        QTest::addColumn<bool>("revize");
        QTest::addColumn<bool>("yazdir");
        QTest::newRow("taslak, satırlı") << 101 << true << false << true;
        QTest::newRow("beklemede, satırsız") << 103 << true << true << false;
        QTest::newRow("red, satırlı") << 105 << true << true << true;
        QTest::newRow("boş liste") << 0 << false << false << false;
    }
    void menuEtkinlikleri() {
        QFETCH(int, anahtar);
        QFETCH(bool, secili);
        QFETCH(bool, revize);
        QFETCH(bool, yazdir);
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        // From another row first: the state is the new row's, not what was left.
        odakla(f, anahtar == 101 ? 103 : 101);
        if (anahtar > 0) {
            odakla(f, anahtar);
        } else {
            // Last year combined with "mine" leaves an empty list.
            f.yilListesi()->setCurrentIndex(2);
            f.benimTekliflerim()->setChecked(true);
            emit f.teklifSuzgeciDegisti();
        }
        // The state is checked twice: before the menu opens, and after it opened and closed.
        for (int acilis = 0; acilis < 2; ++acilis) {
            // Adding, rejecting and refreshing are always enabled.
            QVERIFY(f.actionTekliflerEkle->isEnabled());
            QVERIFY(f.actionBeklemedenRede->isEnabled());
            QVERIFY(f.actionTekliflerYenile->isEnabled());
            QCOMPARE(f.actionTekliflerDegistir->isEnabled(), secili);
            QCOMPARE(f.actionTekliflerSil->isEnabled(), secili);
            QCOMPARE(f.actionTekliflerKopyala->isEnabled(), secili);
            QCOMPARE(f.actionTekliflerGorev->isEnabled(), secili);
            // Revision is on for the pending 103 and the rejected 105, and off for the draft 101.
            QCOMPARE(f.actionTekliflerRevize->isEnabled(), revize);
            // Printing needs lines, so it is on for 101 and 105 and off for 103.
            QCOMPARE(f.actionTekliflerYazdir->isEnabled(), yazdir);
            emit f.eylemMenusu()->aboutToShow();
            emit f.eylemMenusu()->aboutToHide();
        }
    }

    // A shortcut obeys the rules of its menu entry: Ctrl+P on a quote without lines
    // and Ctrl+Delete on an empty list do nothing; where allowed they act.
    void kisayollar_data() {
        QTest::addColumn<int>("anahtar");  // 0: an empty list
        QTest::addColumn<int>("tus");
        QTest::addColumn<bool>("calisir");
        QTest::newRow("Ctrl+P, satırsız") << 103 << int(Qt::Key_P) << false;
        QTest::newRow("Ctrl+P, satırlı") << 101 << int(Qt::Key_P) << true;
        QTest::newRow("Ctrl+Delete, boş liste") << 0 << int(Qt::Key_Delete) << false;
        QTest::newRow("Ctrl+Delete") << 104 << int(Qt::Key_Delete) << true;
    }
    void kisayollar() {
        QFETCH(int, anahtar);
        QFETCH(int, tus);
        QFETCH(bool, calisir);
        TTestMesajlari m;
        m.cevaplar << false;  // "Hayır" to the delete question
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        ana.resize(1000, 700);
        ana.show();
        // The window is made active so that key clicks reach the tree view.
        QApplication::setActiveWindow(&ana);
        QVERIFY(QTest::qWaitForWindowActive(&ana));
        // The row is left by the keyboard, as a user walks the list.
        QTreeView* tv = f.gridTeklifler()->gorunum();
        tv->setFocus();
        f.gridTeklifler()->ilkSatiraGit();
        if (anahtar > 0) {
            // At most seven presses, one per listed row, walk from the first row down to the key.
            for (int i = 0; i < 7 && f.OdakTeklif() != anahtar; ++i)
                QTest::keyClick(tv, Qt::Key_Down);
            QCOMPARE(f.OdakTeklif(), anahtar);
        } else {
            f.yilListesi()->setCurrentIndex(2);
            f.benimTekliflerim()->setChecked(true);
            emit f.teklifSuzgeciDegisti();
            QCOMPARE(f.OdakTeklif(), 0);
        }
        QStringList acilan;  // the modal windows opened by the key
        QTimer bekle;
        bekle.setInterval(20);
        // Every modal window other than the main window is recorded by class name and closed, so a
        // key that opens one does not block.
        connect(&bekle, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == &ana) return;
            acilan << QString::fromLatin1(w->metaObject()->className());
            w->close();
        });
        bekle.start();
        QAction* eylem = tus == Qt::Key_P ? f.actionTekliflerYazdir : f.actionTekliflerSil;
        QSignalSpy tetik(eylem, &QAction::triggered);
        QTest::keyClick(tv, Qt::Key(tus), Qt::ControlModifier);
        OKUNANA_KADAR(f);
        // The action fires only where its menu entry would be enabled.
        QCOMPARE(tetik.size(), calisir ? 1 : 0);
        // Ctrl+P on a quote with lines opens exactly one preview window.
        if (tus == Qt::Key_P)
            QCOMPARE(acilan,
                     calisir ? QStringList{QStringLiteral("TformOnizleme")} : QStringList());
        else
            QCOMPARE(m.sorular.size(), calisir ? 1 : 0);
        // Nothing is stored either way: all 8 quotes remain, and 101 stays a draft.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), 8);
        QCOMPARE(tamsayi(QStringLiteral("SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER WHERE "
                                        "PK_TEKLIFLER = 101")),
                 0);
        // The queued yes answers the question asked as the window closes.
        m.cevaplar << true;
        ana.close();
    }

    // A copy keeps the source's creator and is a draft of today; cancelled, nothing is stored.
    void kopyala_data() {
        QTest::addColumn<bool>("kaydet");
        QTest::newRow("kaydedilir") << true;
        QTest::newRow("vazgeçilir") << false;
    }
    void kopyala() {
        QFETCH(bool, kaydet);
        TTestMesajlari m;
        // When not saving, the question on closing the unsaved copy is answered yes.
        m.cevaplar << !kaydet;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        odakla(f, 104);
        bool acildi = false;
        QTimer bekle;
        bekle.setInterval(20);
        connect(&bekle, &QTimer::timeout, [&] {
            auto* e = qobject_cast<TformTeklif*>(QApplication::activeModalWidget());
            if (!e || !e->isVisible()) return;
            bekle.stop();
            acildi = true;
            if (kaydet) e->buKaydetClick();
            if (e->isVisible()) e->reject();
        });
        bekle.start();
        f.actionTekliflerKopyala->trigger();
        QVERIFY(acildi);
        OKUNANA_KADAR(f);
        QVERIFY2(m.hatalar.isEmpty() && m.uyarilar.isEmpty(), qPrintable(m.hepsi().join('|')));
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")), kaydet ? 9 : 8);
        if (!kaydet) return;
        const int yeni = tamsayi(QStringLiteral("SELECT MAX(PK_TEKLIFLER) FROM TEKLIFLER"));
        // The sequence restarted at 1000, so the copy's key is at least that.
        QVERIFY(yeni >= 1000);
        // The copy is a draft dated today, keeps "ayse" as its creator and keeps the source's
        // customer.
        QCOMPARE(tamsayi(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER WHERE PK_TEKLIFLER = ? "
                                        "AND PK_TEKLIF_DURUMLAR = 0 AND TEKLIF_TARIH = ? AND "
                                        "KAYIT_KULLANICI = 'ayse' AND MUSTERI_AD = 'Müşteri 104'"),
                         {yeni, bugun}),
                 1);
        // Its key is the highest, so it is the first row.
        QCOMPARE(gorunenAnahtarlar(f).value(0), yeni);
        // Someone else's copy is not among "mine".
        f.benimTekliflerim()->setChecked(true);
        emit f.teklifSuzgeciDegisti();
        QVERIFY(!gorunenAnahtarlar(f).contains(yeni));
    }

    void menuSirasi() {
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        QStringList l;
        for (QAction* a : f.eylemMenusu()->actions())
            l << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(l, (QStringList{
                        QStringLiteral("&Yeni Teklif Oluştur..."),
                        QStringLiteral("Seçili Kayıdı &Göster..."),
                        QStringLiteral("Seçili Kayıdı &Sil..."),
                        QStringLiteral("Seçili Teklifi &Revize Et..."),
                        QStringLiteral("Teklifi &Kopyala..."),
                        QStringLiteral("Teklifi Outlook'a Görev Olarak Ekle"),
                        QStringLiteral("Durumu Değiştir"), QStringLiteral("E-posta ile Gönder"),
                        QStringLiteral("Geçmişi Göster"), QStringLiteral("-"),
                        QStringLiteral("&Yazdır"), QStringLiteral("&Aktar"), QStringLiteral("-"),
                        QStringLiteral("Teklif Ayrıntısını Aşağıda Göster"),
                        QStringLiteral("Revize Edilmiş Teklifleri Göster"), QStringLiteral("-"),
                        QStringLiteral("&Yenile")}));
        QCOMPARE(f.actionTekliflerSil->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        QCOMPARE(f.actionTekliflerYazdir->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(f.actionTekliflerYenile->shortcut(), QKeySequence(Qt::Key_F5));
    }

    // Printing needs a line: the list storage asks the database for the quote now,
    // and tells a failure from "no lines".
    void satirliMi_data() {
        QTest::addColumn<int>("anahtar");
        QTest::addColumn<bool>("baglanti");  // false: a connection that is not open
        QTest::addColumn<bool>("basari");
        QTest::addColumn<bool>("satirli");
        QTest::newRow("bir satır") << 101 << true << true << true;
        QTest::newRow("iki satır") << 105 << true << true << true;
        QTest::newRow("satırsız") << 103 << true << true << false;
        // A key with no quote gives success with false.
        QTest::newRow("olmayan teklif") << 4242 << true << true << false;
        // A connection that is not open gives a failure with a message.
        QTest::newRow("bağlantı yok") << 101 << false << false << false;
    }
    void satirliMi() {
        QFETCH(int, anahtar);
        QFETCH(bool, baglanti);
        QFETCH(bool, basari);
        QFETCH(bool, satirli);
        TTeklifListeModeli liste;
        // A default-constructed QSqlDatabase is not a valid connection.
        liste.setBaglanti(baglanti ? vt->dm().vt().baglanti() : QSqlDatabase());
        const TDegerSonucu<bool> r = liste.SatirliMi(anahtar);
        QCOMPARE(bool(r), basari);
        // BaglantiyiYokla succeeds exactly when the question could be asked.
        QCOMPARE(bool(liste.BaglantiyiYokla()), basari);
        if (basari)
            QCOMPARE(*r, satirli);
        else
            QVERIFY(!r.mesaj().isEmpty());
    }

    // The lines cannot be asked for: "&Yazdır" stays off and the status bar says
    // why; asked again when the menu opens, with the database back it is on.
    void satirSorusuOlmazsa() {
        TTestMesajlari m;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        odakla(f, 101);
        QVERIFY(f.actionTekliflerYazdir->isEnabled());
        // The connection is cut after 101 was found printable.
        f.teklifListesi()->setBaglanti(QSqlDatabase());
        // Opening the menu asks again, and now the question fails.
        emit f.eylemMenusu()->aboutToShow();
        QVERIFY(!f.actionTekliflerYazdir->isEnabled());
        // The other entries stay on.
        QVERIFY(f.actionTekliflerDegistir->isEnabled());
        QVERIFY(!ana.vtHatasi().isEmpty());
        // The error is shown once, with the same text as the status bar.
        QCOMPARE(m.hatalar, QStringList{ana.vtHatasi()});
        f.teklifListesi()->setBaglanti(vt->dm().vt().baglanti());
        emit f.eylemMenusu()->aboutToShow();
        QVERIFY(f.actionTekliflerYazdir->isEnabled());
    }

    // Entries added by other parts of the program sit above "&Yazdır"; those that
    // need a quote follow the focused row as the page's own do.
    void eklenenEylemler() {
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        auto* satirli = new QAction(QStringLiteral("satırlı"), &f);
        auto* serbest = new QAction(QStringLiteral("serbest"), &f);
        // Added with the default, satirli needs a focused quote; serbest, added with false, does
        // not.
        f.BaglamEylemiEkle(satirli);
        f.BaglamEylemiEkle(serbest, false);
        const QList<QAction*> l = f.eylemMenusu()->actions();
        const qsizetype yazdir = l.indexOf(f.actionTekliflerYazdir);
        // The three entries before "&Yazdır" are satirli, serbest and a separator.
        QCOMPARE(l.mid(yazdir - 3, 3), (QList<QAction*>{satirli, serbest, l[yazdir - 1]}));
        QVERIFY(l[yazdir - 1]->isSeparator());
        // Both come after the page's own task entry.
        QVERIFY(l.indexOf(f.actionTekliflerGorev) < l.indexOf(satirli));
        odakla(f, 104);
        QVERIFY(satirli->isEnabled());
        // An empty list: nothing is focused.
        f.yilListesi()->setCurrentIndex(2);
        f.benimTekliflerim()->setChecked(true);
        emit f.teklifSuzgeciDegisti();
        QCOMPARE(f.OdakTeklif(), 0);
        QVERIFY(!satirli->isEnabled());
        QVERIFY(serbest->isEnabled());
        // "&Eylemler" lends them with the page's own, also when added after it was built.
        emit ana.menuEylemler->aboutToShow();
        // After aboutToShow, the main window's menu holds the same actions in the same order.
        QCOMPARE(ana.menuEylemler->actions(), f.eylemMenusu()->actions());
    }

    // Enter and a double click open the focused quote.
    void goster_data() {
        QTest::addColumn<int>("sutun");  // -1: Enter
        QTest::newRow("Enter") << -1;
        QTest::newRow("çift tık") << int(M::TEKLIF_KONU);
    }
    void goster() {
        QFETCH(int, sutun);
        TTestMesajlari m;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        odakla(f, 101);
        QString nu;
        QTimer bekle;
        bekle.setInterval(20);
        connect(&bekle, &QTimer::timeout, [&] {
            auto* e = qobject_cast<TformTeklif*>(QApplication::activeModalWidget());
            if (!e || !e->isVisible()) return;
            bekle.stop();
            nu = e->edTEKLIF_NU->text();
            e->reject();
        });
        bekle.start();
        const QModelIndex k = f.teklifListesi()->index(f.teklifListesi()->satirBul(101), 0);
        // Enter sends the source index; the double click also passes the view column of the
        // subject.
        if (sutun < 0)
            emit f.gridTeklifler()->enterBasildi(k);
        else
            emit f.gridTeklifler()->satirCiftTiklandi(
                k, f.gridTeklifler()->gorunumIndeksi(k.siblingAtColumn(sutun)).column());
        // The editor opened on 101.
        QCOMPARE(nu, QStringLiteral("T-101"));
    }

    // The list never reads a note; the "Not" column marks it and shows it as the hint
    // of the mark, read for that row when the mouse rests on it, cut to a hint's size.
    void notSutunu_data() {
        QTest::addColumn<QString>("notMetni");  // null: no note
        QTest::addColumn<QString>("sonra");     // stored after the list was read
        QTest::addColumn<QString>("beklenen");  // the hint's text; empty: none
        // The text is "abc" followed by 2000 copies of "ş ", each three bytes in UTF-8. After
        // "abc", 3997 bytes fit within 4000: 1332 whole pairs and one byte of the next letter, so
        // 3 + 2 × 1332 characters are kept.
        const QString uzunSatir = QStringLiteral("abc") + QStringLiteral("ş ").repeated(2000);
        QStringList satirlar;
        // Forty numbered lines are built here.
        for (int i = 1; i <= 40; ++i) satirlar << QStringLiteral("satır %1").arg(i);
        // The text looks like HTML but must reach the user as plain text, tags and all, with CRLF
        // turned into LF.
        QTest::newRow("çok satırlı")
            << QStringLiteral("<b>KDV</b> hariç & \"net\"\nTeslim: 2 hafta\r\nÖdeme: peşin")
            << QString()
            << QStringLiteral("<b>KDV</b> hariç & \"net\"\nTeslim: 2 hafta\nÖdeme: peşin");
        QTest::newRow("notsuz") << QString() << QString() << QString();
        QTest::newRow("sonradan değişen")
            << QStringLiteral("eski") << QStringLiteral("yeni") << QStringLiteral("yeni");
        // Forty lines are cut to the first 25 plus an ellipsis.
        QTest::newRow("çok satır") << satirlar.join(QLatin1Char('\n')) << QString()
                                   << satirlar.mid(0, 25).join(QLatin1Char('\n')) + u'…';
        // 4000 bytes end inside a two-byte letter: the broken half is dropped.
        QTest::newRow("uzun satır")
            << uzunSatir << QString() << uzunSatir.left(3 + 2 * 1332) + u'…';
    }
    void notSutunu() {
        QFETCH(QString, notMetni);
        QFETCH(QString, sonra);
        QFETCH(QString, beklenen);
        // Notes are stored as UTF-8 bytes; a null text leaves 104 without a note.
        if (!notMetni.isNull())
            QVERIFY(sql(QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_NOT = ? WHERE PK_TEKLIFLER "
                                       "= 104"),
                        {notMetni.toUtf8()}));
        TTestMesajlari m;
        TformAna ana;
        TTeklifSayfasi& f = *ana.teklifSayfasi();
        ana.resize(1000, 700);
        ana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ana));
        const int satir = f.teklifListesi()->satirBul(104);
        // NOT_VAR only flags a note: 1 for 104 when it has one, and 0 for 103.
        QCOMPARE(f.teklifListesi()->deger(satir, M::NOT_VAR).toInt(), notMetni.isNull() ? 0 : 1);
        QCOMPARE(f.teklifListesi()->deger(f.teklifListesi()->satirBul(103), M::NOT_VAR).toInt(), 0);
        // The hint as the user reads it (plain text, also where it looks like a tag);
        // empty when none is shown.
        auto ipucu = [&]() -> QString {
            // Any shown hint is hidden first and waited for, with "?" returned if it never hides,
            // so a stale hint is not read.
            QToolTip::hideText();
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("?");
            QTreeView* tv = f.gridTeklifler()->gorunum();
            const QPoint nokta = tv->visualRect(proxyIndeksi(f, 104, M::NOT_VAR)).center();
            // A tooltip help event is sent at the centre of 104's NOT_VAR cell, as a resting mouse
            // would send it.
            QHelpEvent e(QEvent::ToolTip, nokta, tv->viewport()->mapToGlobal(nokta));
            QApplication::sendEvent(tv->viewport(), &e);
            if (!QToolTip::isVisible()) return QString();
            QTextDocument gorulen;
            // Rich text is rendered to plain text and plain text is taken as is, so the result is
            // what the user sees.
            if (Qt::mightBeRichText(QToolTip::text()))
                gorulen.setHtml(QToolTip::text());
            else
                gorulen.setPlainText(QToolTip::text());
            return gorulen.toPlainText();
        };
        if (!sonra.isEmpty()) {
            // Changed after it was shown: the list read again shows the new note.
            QCOMPARE(ipucu(), notMetni);
            QVERIFY(sql(QStringLiteral("UPDATE TEKLIFLER SET TEKLIF_NOT = ? WHERE PK_TEKLIFLER "
                                       "= 104"),
                        {sonra.toUtf8()}));
            f.actionTekliflerYenile->trigger();
            OKUNANA_KADAR(f);
        }
        QCOMPARE(ipucu(), beklenen);
        // No message of any kind is expected.
        QVERIFY(m.hepsi().isEmpty());
        // The queued yes answers the question asked as the window closes.
        m.cevaplar << true;
        ana.close();
    }
};

QTEST_MAIN(TstTeklifSayfasi)
#include "tst_teklifsayfasi.moc"
