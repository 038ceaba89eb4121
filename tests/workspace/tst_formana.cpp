/*
 * Tests the main window TformAna over a shared test database. Before each test, the personal
 * settings file is reset and an admin session is opened. The tests cover the start-up state,
 * status bar reports from the pages, the menu shown only to one permission level, the exit
 * question, settings and window place saved on close and read back on the next start, the Eylemler
 * menu for each page, the refresh timer, the windows opened from the menus, the quote counts, and
 * recovery after the database connection is lost. The helpers close modal dialogs from a zero
 * timer, find the count labels by object name, read a file's bytes, and look for the file among
 * this process's open descriptors. Tests that add quote rows delete them at the end, because later
 * tests expect set counts.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBox>
#include <QtTest>

#include "access/ui/formkullanici.h"
#include "access/ui/formyetkililer.h"
#include "admin/ui/formhakkinda.h"
#include "admin/ui/formsurumgecmisi.h"
#include "masterdata/ui/anaverisayfalari.h"
#include "quotes/ui/teklifsayfasi.h"
#include "rates/ui/formkurlar.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"
#include "workspace/formana.h"

namespace {
// Queues a zero-time single shot and then triggers the action. If the action opens a modal dialog,
// the dialog's event loop runs the shot, which checks whether the active modal widget is a T and
// rejects it. The result is true only if a T was found.
template <typename T>
bool modalAcilir(QAction* a) {
    bool acildi = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        acildi = d != nullptr;
        // Without reject, the dialog's loop would not end and trigger would not return.
        if (d) d->reject();
    });
    a->trigger();
    return acildi;
}

// Whether this process holds the file open (Linux: a link in /proc/self/fd).
bool acikMi(const QString& yol) {
    // Compared as an absolute path, because the links in /proc/self/fd point at absolute paths.
    const QString hedef = QFileInfo(yol).absoluteFilePath();
    const QDir fd(QStringLiteral("/proc/self/fd"));
    // QDir::System keeps entries whose targets are not plain files, such as sockets or links to
    // files that are gone.
    for (const QFileInfo& f :
         fd.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (f.symLinkTarget() == hedef) return true;
    return false;
}

// A count of the quotes page's navigation panel, by its name.
QLabel* rakam(TformAna& f, const char* ad) {
    return f.findChild<QLabel*>(QLatin1String(ad));
}

QByteArray icerik(const QString& yol) {
    QFile f(yol);
    // Empty when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// The database lives for the whole run. init resets the personal settings before each test, so no
// test reads settings that another test saved on close.
class TstFormAna : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Settings path inside a "kisi" subfolder of the test folder; initTestCase creates the folder
    // once.
    QString kisiselYol;

    // Removes the settings file and the filter file beside it, then sets the path again, so the
    // settings are read afresh from a file that no longer exists.
    void kisiselSifirla() {
        QFile::remove(kisiselYol);
        QFile::remove(
            QDir(QFileInfo(kisiselYol).path()).filePath(QStringLiteral("Dorvanta_Teklifler.flt")));
        vt->dm().ayarlar().kisisel().setYol(kisiselYol);
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        kisiselYol = QDir(vt->klasor()).filePath(QStringLiteral("kisi/Dorvanta.ini"));
        QDir().mkpath(QFileInfo(kisiselYol).path());
    }
    void init() {
        kisiselSifirla();
        // The session is opened after the reset; a test that needs another user or level opens its
        // own.
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    }

    // Start-up on an empty table: every count reads 0, the year list is on its first entry, and
    // the window shows the quotes page.
    void acilis() {
        TformAna f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Dorvanta"));
        QCOMPARE(f.statusKullanici->text(), QStringLiteral("admin"));
        QVERIFY(f.statusVT->toolTip().startsWith(QStringLiteral("Veritabanı: ")));
        QVERIFY(f.statusGuncelleme->isHidden());
        QCOMPARE(f.aktifSayfa(), TformAna::SayfaTeklifler);
        QCOMPARE(f.navbarAna->count(), 5);
        QCOMPARE(f.navbarAna->itemText(2), QStringLiteral("Ürün ve Hizmetler"));
        QCOMPARE(f.navbarAna->itemText(3), QStringLiteral("Takip"));
        QCOMPARE(f.navbarAna->itemText(4), QStringLiteral("Özet"));
        for (QLabel* r :
             {rakam(f, "rakamTaslak"), rakam(f, "rakamBeklemede"), rakam(f, "rakamSuresiGecenler"),
              rakam(f, "rakamKabul"), rakam(f, "rakamRed"), rakam(f, "rakamToplam")})
            QCOMPARE(r->text(), QStringLiteral("0"));
        QCOMPARE(f.teklifSayfasi()->yilListesi()->currentIndex(), 0);
        QCOMPARE(f.paToplamTeklifler->text(), QStringLiteral("Kayıt Miktarı: 0 / 0"));
        QVERIFY(f.timerTazele->isActive());
        // 60000 ms is one minute, which is why baglantiKoparsa counts its ticks as minutes.
        QCOMPARE(f.timerTazele->interval(), 60000);
        QStringList menuler;
        for (QAction* a : f.menuBar()->actions()) menuler << a->text();
        QCOMPARE(menuler, (QStringList{QStringLiteral("&Program"), QStringLiteral("&Yönetim"),
                                       QStringLiteral("&Eylemler"), QStringLiteral("&Yardım")}));
        // Every window of the menus is there.
        for (QAction* a : {f.actionKurlar, f.actionParolaDegistir, f.actionYetkililer,
                           f.actionBirimler, f.actionMetinler, f.actionLogodanAl, f.actionGuncelle,
                           f.actionAyarlar, f.actionSurumGecmisi, f.actionHakkinda})
            QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    }

    // What a page reports reaches the status bar, whichever page it is.
    void sayfaBildirimleri_data() {
        QTest::addColumn<int>("sayfa");
        // The column value is used as an index into the list of pages that the test builds.
        QTest::newRow("Teklifler") << int(TformAna::SayfaTeklifler);
        QTest::newRow("Müşteriler") << int(TformAna::SayfaMusteriler);
        QTest::newRow("Ürünler") << int(TformAna::SayfaUrunler);
    }
    void sayfaBildirimleri() {
        QFETCH(int, sayfa);
        TTestMesajlari m;
        TformAna f;
        const QList<TSayfa*> sayfalar = {f.teklifSayfasi(), f.musteriSayfasi, f.urunSayfasi};
        // Works only while SayfaTeklifler, SayfaMusteriler and SayfaUrunler are 0, 1 and 2, in the
        // order of sayfalar.
        TSayfa* s = sayfalar[sayfa];
        emit s->durumMesaji(QStringLiteral("kısa bilgi"));
        QCOMPARE(f.statusBar()->currentMessage(), QStringLiteral("kısa bilgi"));
        // A failed result is kept in vtHatasi and also shown once as an error box.
        emit s->vtDurumu(TSonuc::hata(QStringLiteral("okunamadı")));
        QCOMPARE(f.vtHatasi(), QStringLiteral("okunamadı"));
        QCOMPARE(m.hatalar, QStringList{QStringLiteral("okunamadı")});
        // A successful result clears the stored error.
        emit s->vtDurumu(TSonuc::basari());
        QVERIFY(f.vtHatasi().isEmpty());
    }

    void yilListesi() {
        // For 1 June 2011: "all years" first, then the current year and the four before it, 2011
        // down to 2007, six entries in all.
        const QStringList l = TTeklifSayfasi::YilListesi(QDate(2011, 6, 1));
        QCOMPARE(l,
                 (QStringList{
                     QStringLiteral("Tüm yılları göster"), QStringLiteral("2011 yılını göster"),
                     QStringLiteral("2010 yılını göster"), QStringLiteral("2009 yılını göster"),
                     QStringLiteral("2008 yılını göster"), QStringLiteral("2007 yılını göster")}));
    }

    void yonetimYalnizYoneticiye_data() {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<bool>("gorunur");
        // Only level 1 sees the Yönetim menu and has the update timer running; levels 0 and 2 get
        // neither.
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << false;
    }
    void yonetimYalnizYoneticiye() {
        QFETCH(int, yetki);
        QFETCH(bool, gorunur);
        vt->dm().oturum().Ac(QStringLiteral("kullanici"), yetki);
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.menuYonetim->menuAction()->isVisible(), gorunur);
        QCOMPARE(f.timerGuncelle->isActive(), gorunur);
        TTestMesajlari m;
        // Closing asks a question; one yes is queued so the close goes through.
        m.cevaplar << true;
        f.close();
    }

    void cikisHayirDosyalaraDokunmaz() {
        // Written first, so the settings file exists and its bytes can be compared.
        vt->dm().ayarlar().kisisel().yaz(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi"),
                                         QStringLiteral("admin"));
        const QByteArray once = icerik(kisiselYol);
        TTestMesajlari m;
        // Answers no to the exit question.
        m.cevaplar << false;
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // A change that a confirmed close would save; after the refused close it must reach no
        // file.
        f.teklifSayfasi()->benimTekliflerim()->setChecked(true);
        QVERIFY(!f.close());
        QVERIFY(f.isVisible());
        QCOMPARE(m.sorular,
                 QStringList{QStringLiteral("Programı kapatmak istediğinize emin misiniz?")});
        QCOMPARE(icerik(kisiselYol), once);
        QVERIFY(!QFile::exists(f.teklifSayfasi()->FiltreDosyasi()));
        m.cevaplar << true;
        // The second answer is yes, so the same window now closes.
        QVERIFY(f.close());
    }

    void ayarlarSonrakiAcilistaGeriGelir() {
        QRect yer;
        {
            TTestMesajlari m;
            m.cevaplar << true;
            TformAna f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // The window is given 800 × 500 at 40, 30 before the settings are changed and the
            // window closed.
            f.resize(800, 500);
            f.move(40, 30);
            f.teklifSayfasi()->yilListesi()->setCurrentIndex(2);
            f.teklifSayfasi()->benimTekliflerim()->setChecked(true);
            f.teklifSayfasi()->sizepanelTeklifUrunler()->hide();
            yer = QRect(f.pos(), f.size());
            QVERIFY(f.close());
        }
        const TAyarDosyasi a(kisiselYol);
        QCOMPARE(
            a.oku(QStringLiteral("OZELLIKLER"), QStringLiteral("checkBenimTekliflerim.Checked")),
            QStringLiteral("True"));
        QCOMPARE(a.oku(QStringLiteral("OZELLIKLER"),
                       QStringLiteral("comboTekliflerFiltreleYillar.ItemIndex")),
                 QStringLiteral("2"));
        QCOMPARE(
            a.oku(QStringLiteral("OZELLIKLER"), QStringLiteral("sizepanelTeklifUrunler.Visible")),
            QStringLiteral("False"));
        QCOMPARE(a.oku(QStringLiteral("PENCERE"), QStringLiteral("Saved")), QStringLiteral("True"));
        // The saved Right minus Left must equal the shown width, for example 840 − 40 = 800 if the
        // resize held.
        QCOMPARE(a.okuTamsayi(QStringLiteral("PENCERE"), QStringLiteral("Right"), 0) -
                     a.okuTamsayi(QStringLiteral("PENCERE"), QStringLiteral("Left"), 0),
                 yer.width());

        // Sets the path again so the second window reads what the first one saved.
        vt->dm().ayarlar().kisisel().setYol(kisiselYol);
        TformAna f2;
        QCOMPARE(f2.teklifSayfasi()->yilListesi()->currentIndex(), 2);
        QVERIFY(f2.teklifSayfasi()->benimTekliflerim()->isChecked());
        QVERIFY(f2.teklifSayfasi()->sizepanelTeklifUrunler()->isHidden());
        f2.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f2));
        QCOMPARE(f2.size(), yer.size());
        TTestMesajlari m;
        m.cevaplar << true;
        f2.close();
    }

    void ekranDisiKonumBasaDoner() {
        TAyarDosyasi& a = vt->dm().ayarlar().kisisel();
        // Stores a rectangle far off screen: Left −5000 to Right −4200 is 800 wide, and Top −5000
        // to Bottom −4500 is 500 high.
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Saved"), QStringLiteral("True"));
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Left"), QStringLiteral("-5000"));
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Top"), QStringLiteral("-5000"));
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Right"), QStringLiteral("-4200"));
        a.yaz(QStringLiteral("PENCERE"), QStringLiteral("Bottom"), QStringLiteral("-4500"));
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The stored size is kept, while the place falls back onto the primary screen or to 0, 0.
        QCOMPARE(f.size(), QSize(800, 500));
        QVERIFY(QGuiApplication::primaryScreen()->geometry().contains(f.geometry().topLeft()) ||
                f.pos() == QPoint(0, 0));
        TTestMesajlari m;
        m.cevaplar << true;
        f.close();
    }

    // "&Eylemler" holds the entries of the page in view and only those.
    void eylemlerSayfayaGore() {
        TformAna f;
        // One action is added to each page's own menu, and Eylemler must show only the action of
        // the page in view.
        QAction* teklifEylemi =
            f.teklifSayfasi()->eylemMenusu()->addAction(QStringLiteral("teklif eylemi"));
        QAction* musteriEylemi =
            f.musteriSayfasi->eylemMenusu()->addAction(QStringLiteral("müşteri eylemi"));
        // Shows Teklifler first, so the switch to Müşteriler has menu entries to replace.
        f.SayfaGoster(TformAna::SayfaTeklifler);
        f.SayfaGoster(TformAna::SayfaMusteriler);
        QCOMPARE(f.pcAna->currentWidget(), f.tabsheetMusteriler);
        QVERIFY(f.menuEylemler->actions().contains(musteriEylemi));
        QVERIFY(!f.menuEylemler->actions().contains(teklifEylemi));
        QCOMPARE(f.menuEylemler->actions().first()->text(),
                 QStringLiteral("&Yeni Müşteri Oluştur..."));
        f.SayfaGoster(TformAna::SayfaUrunler);
        QCOMPARE(f.pcAna->currentWidget(), f.tabsheetUrunler);
        QVERIFY(!f.menuEylemler->actions().contains(musteriEylemi));
        f.SayfaGoster(TformAna::SayfaTeklifler);
        QVERIFY(f.menuEylemler->actions().contains(teklifEylemi));
    }

    void tazelemeEditorAcikkenBekler() {
        TformAna f;
        // Counts the refreshes of the quote list.
        int sayac = 0;
        connect(f.teklifSayfasi()->actionTekliflerYenile, &QAction::triggered, &f,
                [&] { ++sayac; });
        // A child named "formTeklif" stands for an open editor; while it exists, timerTazeleTimer
        // returns false and does not refresh.
        auto* editor = new QWidget(&f);
        editor->setObjectName(QStringLiteral("formTeklif"));
        QVERIFY(!f.timerTazeleTimer());
        QCOMPARE(sayac, 0);
        delete editor;
        // With the editor gone, the same tick refreshes, once.
        QVERIFY(f.timerTazeleTimer());
        QCOMPARE(sayac, 1);
        f.SayfaGoster(TformAna::SayfaMusteriler);
        // On another page, the tick returns false and does not refresh either.
        QVERIFY(!f.timerTazeleTimer());
        QCOMPARE(sayac, 1);
    }

    void menulerPencereleriAcar() {
        TformAna f;
        QVERIFY(modalAcilir<TformKullanici>(f.actionParolaDegistir));
        QVERIFY(modalAcilir<TformYetkililer>(f.actionYetkililer));
        QVERIFY(modalAcilir<TformHakkinda>(f.actionHakkinda));
        QVERIFY(modalAcilir<TformKurlar>(f.actionKurlar));
        QVERIFY(modalAcilir<TformSurumGecmisi>(f.actionSurumGecmisi));
    }

    void kendiParolasiTamAdAcik() {
        TformAna f;
        bool acik = false;
        // Inside the dialog's loop, the own-password window must show "admin" in a fixed name
        // field and an editable full name; the result is recorded there and checked after the
        // reject.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<TformKullanici*>(QApplication::activeModalWidget());
            QVERIFY(d);
            acik = d->edKULLANICI_TAMAD->isEnabled() && !d->edKULLANICI_AD->isEnabled() &&
                   d->edKULLANICI_AD->text() == QStringLiteral("admin");
            d->reject();
        });
        f.actionParolaDegistir->trigger();
        QVERIFY(acik);
    }

    void durumSayilari() {
        const QDate bugun = QDate::currentDate();
        struct Satir {
            int durum;
            QDate miat;
            const char* kullanici;
        };
        // Two rows have status 0, two have 10 (one of them a day past its date), and one each has
        // 20 and 30. The expected figures are 2, 2, 1, 1, 1 in label order.
        const Satir satirlar[] = {{0, bugun, "admin"},
                                  {0, bugun, "ali"},
                                  {10, bugun.addDays(5), "admin"},
                                  {10, bugun.addDays(-1), "admin"},
                                  {20, bugun, "ali"},
                                  {30, bugun, "admin"}};
        for (const Satir& r : satirlar)
            QVERIFY(dm1->vt().Calistir(
                QStringLiteral("INSERT INTO TEKLIFLER (TEKLIF_TARIH, TEKLIF_MIAT, "
                               "PK_TEKLIF_DURUMLAR, KAYIT_KULLANICI, REVIZE) "
                               "VALUES (?, ?, ?, ?, 0)"),
                {bugun, r.miat, r.durum, QString::fromLatin1(r.kullanici)}));
        TformAna f;
        auto rakamlar = [&] {
            return QStringList{rakam(f, "rakamTaslak")->text(), rakam(f, "rakamBeklemede")->text(),
                               rakam(f, "rakamSuresiGecenler")->text(),
                               rakam(f, "rakamKabul")->text(), rakam(f, "rakamRed")->text()};
        };
        QCOMPARE(rakamlar(), (QStringList{"2", "2", "1", "1", "1"}));
        // Only a lower bound is checked for the total.
        QCOMPARE(rakam(f, "rakamToplam")->text().toInt() >= 6, true);
        // Only my own quotes.
        f.teklifSayfasi()->benimTekliflerim()->click();
        // Only the admin rows count: one of the two 0 rows, both 10 rows (the late one included),
        // no 20 row, and the 30 row.
        QCOMPARE(rakamlar(), (QStringList{"1", "2", "1", "0", "1"}));
        // Unchecked again and the rows deleted, so baglantiKoparsa starts from an empty table.
        f.teklifSayfasi()->benimTekliflerim()->click();
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM TEKLIFLER")));
    }
    // Closed maximised (or not), the window comes back where it stood, start after
    // start. The offscreen platform gives windows a frame of 2 pixels, so a place
    // stored as the client area and restored as the frame's corner shows here.
    void yerKaymaz_data() {
        QTest::addColumn<bool>("buyuk");
        QTest::newRow("normal") << false;
        QTest::newRow("büyütülmüş") << true;
    }
    void yerKaymaz() {
        QFETCH(bool, buyuk);
        const QRect yer(100, 120, 800, 500);
        {
            TformAna f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            // QTRY waits until the window manager has applied the geometry.
            f.setGeometry(yer);
            QTRY_COMPARE(f.geometry(), yer);
            if (buyuk) {
                f.showMaximized();
                QTRY_VERIFY(f.isMaximized());
                // When maximised, the geometry must differ from the normal place, or the case
                // would prove nothing.
                QTRY_VERIFY(f.geometry() != yer);
            }
            TTestMesajlari m;
            m.cevaplar << true;
            QVERIFY(f.close());
        }
        // Three starts in a row, so that any shift that grew with each save and restore would
        // show.
        for (int baslangic = 0; baslangic < 3; ++baslangic) {
            vt->dm().ayarlar().kisisel().setYol(kisiselYol);  // read afresh, as a new start does
            TformAna f;
            f.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QTRY_COMPARE(f.isMaximized(), buyuk);
            if (buyuk) {
                // The maximised window still remembers the normal place from the first start.
                QCOMPARE(f.normalGeometry(), yer);
                f.showNormal();
            }
            QTRY_COMPARE(f.geometry(), yer);
            if (buyuk) {
                f.showMaximized();
                QTRY_VERIFY(f.isMaximized());
            }
            TTestMesajlari m;
            m.cevaplar << true;
            QVERIFY(f.close());
        }
        const TAyarDosyasi a(kisiselYol);
        QCOMPARE(a.oku(QStringLiteral("PENCERE"), QStringLiteral("Maximized")),
                 buyuk ? QStringLiteral("True") : QStringLiteral("False"));
        QCOMPARE(a.oku(QStringLiteral("PENCERE"), QStringLiteral("Left")), QStringLiteral("100"));
        // Bottom is 120 + 500 = 620, the top plus the height.
        QCOMPARE(a.oku(QStringLiteral("PENCERE"), QStringLiteral("Bottom")), QStringLiteral("620"));
    }

    // The database goes away under the window: an administrator ends the
    // program's attachment, and the file is gone while the program tries again.
    // The counts say nothing rather than 0, the reason stands in the status bar,
    // and the message box comes once, not at every tick. When the file is back,
    // the next tick connects again and shows the right counts.
    void baglantiKoparsa() {
        const QDate bugun = QDate::currentDate();
        // Two rows with status 0 and one with 20, which show later as 2 and 1.
        for (int durum : {0, 0, 20})
            QVERIFY(dm1->vt().Calistir(
                QStringLiteral("INSERT INTO TEKLIFLER (TEKLIF_TARIH, TEKLIF_MIAT, "
                               "PK_TEKLIF_DURUMLAR, KAYIT_KULLANICI, REVIZE) "
                               "VALUES (?, ?, ?, 'admin', 0)"),
                {bugun, bugun, durum}));
        TTestMesajlari m;
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(rakam(f, "rakamTaslak")->text(), QStringLiteral("2"));
        // The connection label stays hidden while the connection is alive.
        QVERIFY(f.statusBaglanti->isHidden());

        const QString dosya = vt->bilgi().veritabani;
        // The server-side id of the program's own attachment, which is the attachment to end.
        const qint64 baglantiNo =
            vtTamsayi64(vt->dm(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        QVERIFY(baglantiNo > 0);
        {
            // A second connection under its own name deletes that attachment's row from
            // MON$ATTACHMENTS, which ends the attachment.
            QSqlDatabase yonetici =
                QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("yonetici"));
            yonetici.setDatabaseName(dosya);
            yonetici.setUserName(QStringLiteral("SYSDBA"));
            QVERIFY2(yonetici.open(), qPrintable(yonetici.lastError().text()));
            QSqlQuery q(yonetici);
            QVERIFY(q.prepare(
                QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?")));
            q.addBindValue(baglantiNo);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            q.finish();
            yonetici.close();
        }
        // Called after the block has ended, so no QSqlDatabase handle for "yonetici" is left when
        // the name is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("yonetici"));
        f.timerTazeleTimer();  // meets the lost connection
        QTRY_COMPARE(m.hatalar.size(), 1);
        // Waits until the failed list read has finished before the file is touched.
        QTRY_VERIFY(!f.teklifSayfasi()->TeklifListesiOkunuyor());
        // The dead attachment is let go, so that the engine really reopens the file.
        vt->dm().vt().baglanti().close();
        // Renamed, so the next attempt finds no file at that path.
        QVERIFY(QFile::rename(dosya, dosya + QStringLiteral(".yok")));
        // The engine closes the file a moment after its last attachment went.
        QTRY_VERIFY_WITH_TIMEOUT(!acikMi(dosya + QStringLiteral(".yok")), 20000);
        for (int tik = 0; tik < 3; ++tik) f.timerTazeleTimer();  // three minutes without it
        QCOMPARE(m.hatalar.size(), 1);
        QVERIFY(!f.vtHatasi().isEmpty());
        // The box said why at the first failure; the status bar says why now.
        QVERIFY2(m.hatalar[0].contains(QStringLiteral("connection shutdown")),
                 qPrintable(m.hatalar[0]));
        QVERIFY2(f.vtHatasi().contains(QStringLiteral("No such file")), qPrintable(f.vtHatasi()));
        // Checked relative to the window, since the label sits inside it.
        QVERIFY(f.statusBaglanti->isVisibleTo(&f));
        QCOMPARE(f.statusBaglanti->text(), f.vtHatasi());
        for (QLabel* r : {rakam(f, "rakamTaslak"), rakam(f, "rakamKabul"), rakam(f, "rakamToplam")})
            QCOMPARE(r->text(), QStringLiteral("–"));
        // Saves a picture of the window only when this environment variable names a path.
        if (qEnvironmentVariableIsSet("DORVANTA_EKRAN_GORUNTUSU"))
            f.grab().save(qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU"));

        QVERIFY(QFile::rename(dosya + QStringLiteral(".yok"), dosya));
        f.timerTazeleTimer();
        // Reconnected within that single tick, before the list read has finished.
        QVERIFY(vt->dm().vt().BagliMi());
        QTRY_VERIFY(!f.teklifSayfasi()->TeklifListesiOkunuyor());
        QCOMPARE(rakam(f, "rakamTaslak")->text(), QStringLiteral("2"));
        QCOMPARE(rakam(f, "rakamKabul")->text(), QStringLiteral("1"));
        QVERIFY(f.vtHatasi().isEmpty());
        QVERIFY(f.statusBaglanti->isHidden());
        // Still one box: recovery adds no message.
        QCOMPARE(m.hatalar.size(), 1);
        m.cevaplar << true;
        f.close();
        // Leaves the table empty for later tests.
        QVERIFY(dm1->vt().Calistir(QStringLiteral("DELETE FROM TEKLIFLER")));
    }
};

QTEST_MAIN(TstFormAna)
#include "tst_formana.moc"
