/*
 * Tests the exchange-rate window and its download path against a local HTTP server that serves a
 * saved central-bank page, on a test database. Each test starts from an empty rate table and a
 * freshly written shared ini. That ini points the KUR site at the local server, with html format
 * and a timeout of 5, under an admin session and with the server's request list cleared. Pages for
 * other days are made by rewriting the fixture's date and USD rate, at paths of the form
 * /kurlar/yyyyMM/ddMMyyyy.html. Tests drive the buttons, the calendar, the model's setData and the
 * grid's own editor, then read rows back with the vt helpers while TTestMesajlari collects the
 * warnings and errors shown.
 */
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

#include "core/sonuc.h"
#include "httpsunucu.h"
#include "rates/kurindir.h"
#include "rates/kurlarmodeli.h"
#include "rates/ui/formkurlar.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

// The exchange-rate window, driven through its controls.
class TstFormKurlar : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Local server: kok() is its base URL, koy/kaldir put or remove a page at a path, and istekler
    // lists the paths requested so far.
    THttpSunucu http;
    // Holds the shared ini, so every test writes its settings into a throwaway folder.
    QTemporaryDir klasor;

    // Every page derives from this fixture; without it no test can run, so the whole run stops.
    static QByteArray sayfa() {
        QFile f(QStringLiteral(DORVANTA_KUR_FIXTURES "/tcmb-20151204.html"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("fixture missing");
        return f.readAll();
    }
    // The page of another day: its own date and a USD rate that tells the days apart.
    static QByteArray gununSayfasi(const QDate& d) {
        QByteArray b = sayfa();
        // The header date is rewritten in MM/dd/yyyy form, the form the fixture itself uses.
        b.replace("on 12/04/2015",
                  QByteArray("on " + d.toString(QStringLiteral("MM/dd/yyyy")).toLatin1()));
        // USD rate becomes 2.8 + day/1000 to four places, e.g. 1 December gives 2.8010, which the
        // window later shows as "2,80100". The trailing space makes the match take the whole
        // number 2.8921.
        b.replace("2.8921 ", QByteArray(QByteArray::number(2.8 + d.day() / 1000.0, 'f', 4) + ' '));
        return b;
    }
    // Example: 3 December 2015 gives "/kurlar/201512/03122015.html".
    static QByteArray gunYolu(const QDate& d) {
        return "/kurlar/" + d.toString(QStringLiteral("yyyyMM")).toLatin1() + "/" +
               d.toString(QStringLiteral("ddMMyyyy")).toLatin1() + ".html";
    }
    // Counts every stored rate row, whatever its day or source.
    int kurSayisi() {
        return vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR"));
    }

  private slots:
    // One database for the whole class; per-test state is reset in init().
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }
    void init() {
        // The global module pointer must be this database's; elleDuzeltmeCommitReddedilir repoints
        // it and puts it back on exit.
        QVERIFY(dm1 == &vt->dm());
        // Row counts in the tests assume an empty rate table at the start.
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("DELETE FROM DOVIZ_KURLAR")));
        const QString ini = klasor.filePath(QStringLiteral("Dorvanta.ini"));
        // Removing the old file keeps keys written by an earlier test from carrying over.
        QFile::remove(ini);
        vt->dm().ayarlar().setOrtakAyarYolu(ini);
        // The download site is the local server's base URL, so no real network is used.
        QVERIFY(vt->dm().ayarlar().ortak().yaz(QStringLiteral("KUR"), QStringLiteral("Site"),
                                               http.kok()));
        QVERIFY(vt->dm().ayarlar().ortak().yaz(QStringLiteral("KUR"), QStringLiteral("Bicim"),
                                               QStringLiteral("html")));
        QVERIFY(vt->dm().ayarlar().ortak().yaz(QStringLiteral("KUR"), QStringLiteral("ZamanAsimi"),
                                               QStringLiteral("5")));
        // Right 1 is the administrator; tests needing another right reopen the session.
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        // Clears the request list, so each test sees only its own requests.
        http.temizle();
    }
    void cleanupTestCase() { vt.reset(); }

    // Only right 1 enables the two download buttons; going to today is open to everyone.
    void yetkiler_data() {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<bool>("acik");
        QTest::newRow("yönetici") << 1 << true;
        QTest::newRow("satış") << 0 << false;
        QTest::newRow("diğer") << 2 << false;
    }
    void yetkiler() {
        QFETCH(int, yetki);
        QFETCH(bool, acik);
        vt->dm().oturum().Ac(QStringLiteral("x"), yetki);
        TformKurlar f;
        f.show();
        QCOMPARE(f.buBugunkuKurlariAl->isEnabled(), acik);
        QCOMPARE(f.buSeciliGunuInternettenGuncelle->isEnabled(), acik);
        QVERIFY(f.buBuguneGit->isEnabled());
        // The window carries the program's name as its title.
        QCOMPARE(f.windowTitle(), ProgramAdi());
    }

    void bosTablo() {
        TformKurlar f;
        f.show();
        QCOMPARE(f.laSonGuncelleme->text(),
                 QStringLiteral("(Veritabanında kur bilgisi bulunmamaktadır.)"));
        QCOMPARE(f.model()->rowCount(), 0);
        // With nothing selected the window shows today, and the calendar's weeks start on Monday.
        QCOMPARE(f.gosterilenGun(), QDate::currentDate());
        QCOMPARE(f.datenavigatorTakvim->firstDayOfWeek(), Qt::Monday);
    }

    // The newest stored day, whatever order the rows came in; none stored reads as
    // a null date, and a failed read as a failure (the window shows its reason).
    void enYeniKur_data() {
        QTest::addColumn<QList<QDate>>("gunler");
        QTest::addColumn<QDate>("beklenen");
        QTest::newRow("yok") << QList<QDate>{} << QDate();
        QTest::newRow("tek") << QList<QDate>{QDate(2015, 12, 4)} << QDate(2015, 12, 4);
        // Inserted out of order, so the result must be the greatest day, not the last one
        // inserted.
        QTest::newRow("karisik") << QList<QDate>{QDate(2015, 12, 2), QDate(2016, 1, 5),
                                                 QDate(2015, 12, 31)}
                                 << QDate(2016, 1, 5);
    }
    void enYeniKur() {
        QFETCH(QList<QDate>, gunler);
        QFETCH(QDate, beklenen);
        for (const QDate& g : gunler)
            QVERIFY(vt->dm().vt().Calistir(
                QStringLiteral("INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, DOVIZ_SATIS, "
                               "KAYIT_TARIH) VALUES (?, 'USD', 1, CURRENT_TIMESTAMP)"),
                {g}));
        const TDegerSonucu<TEnYeniKur> k = EnYeniKur(vt->dm());
        QVERIFY2(k, qPrintable(k.mesaj()));
        QCOMPARE(k->kurTarihi, beklenen);
        // The record time is valid exactly when some row exists; for "yok" both dates are null.
        QCOMPARE(k->kayitTarihi.isValid(), beklenen.isValid());
    }
    void enYeniKurOkunamaz() {
        // Renaming a column makes the read query fail.
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("ALTER TABLE DOVIZ_KURLAR ALTER COLUMN KAYIT_TARIH TO KAYIT_ZAMANI")));
        const TDegerSonucu<TEnYeniKur> k = EnYeniKur(vt->dm());
        TformKurlar f;
        f.show();
        const QString etiket = f.laSonGuncelleme->text();
        // The rename is undone before any check, since a failing QVERIFY returns at once and would
        // leave later tests with a broken table.
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("ALTER TABLE DOVIZ_KURLAR ALTER COLUMN KAYIT_ZAMANI TO KAYIT_TARIH")));
        QVERIFY(!k);
        QVERIFY(!k.mesaj().isEmpty());
        // The window's label shows the same failure message that EnYeniKur returned.
        QCOMPARE(etiket, k.mesaj());
    }

    // A whole week: five pages, no fetch and no message for the weekend; a missing
    // day is told and the loop goes on.
    void secilenHafta() {
        TTestMesajlari m;
        QList<QDate> hafta;
        // Monday 30 November to Sunday 6 December 2015.
        for (int i = 0; i < 7; ++i) hafta << QDate(2015, 11, 30).addDays(i);
        // Weekend pages are served too, so only the window's own weekend skip can keep them from
        // being requested.
        for (const QDate& d : hafta) http.koy(gunYolu(d), gununSayfasi(d));
        http.kaldir(gunYolu(QDate(2015, 12, 3)));  // a holiday: the server has no page
        TformKurlar f;
        f.show();
        f.setSeciliGunler(hafta);
        // With several days selected, the first one is shown.
        QCOMPARE(f.gosterilenGun(), QDate(2015, 11, 30));
        f.buSeciliGunuInternettenGuncelleClick();
        // Five requests: 30 November and 1 to 4 December; 3 December is requested but answered
        // with nothing.
        QCOMPARE(http.istekler().size(), 5);
        QVERIFY(!http.istekler().contains(gunYolu(QDate(2015, 12, 5))));
        QVERIFY(!http.istekler().contains(gunYolu(QDate(2015, 12, 6))));
        // Exactly one warning, for the missing day, and the loop still goes on to 4 December.
        QCOMPARE(m.uyarilar, QStringList{QStringLiteral(
                                 "İnternet bağlantınızda sorun var!\nveya\n03.12.2015 gününe "
                                 "ait kur bilgisi yok!")});
        // Four days arrived with 16 currencies each: 4 × 16 = 64.
        QCOMPARE(kurSayisi(), 64);
        QCOMPARE(f.gosterilenGun(), QDate(2015, 12, 4));  // the last day that arrived
        QCOMPARE(f.model()->rowCount(), 16);
        QVERIFY(f.laSonGuncelleme->text().startsWith(
            QStringLiteral("(En yeni kur tarihi: 04.12.2015\nKayıt tarihi: ")));
        // The wait cursor set during the download is removed again.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        f.setSeciliGunler({QDate(2015, 12, 1)});
        QCOMPARE(f.model()->rowCount(), 16);
        const QModelIndex usd = f.model()->index(0, TKurlarModeli::DovizAlis);
        QCOMPARE(f.model()->data(f.model()->index(0, TKurlarModeli::Doviz)).toString(),
                 QStringLiteral("A.B.D. Doları"));
        // 1 December's USD rate from gununSayfasi, 2.8 + 1/1000, shown with five decimals and a
        // comma.
        QCOMPARE(usd.data().toString(), QStringLiteral("2,80100"));
        QCOMPARE(f.model()->data(f.model()->index(0, TKurlarModeli::Tarih)).toString(),
                 QStringLiteral("01.12.2015"));
        QCOMPARE(
            f.model()->data(f.model()->index(0, TKurlarModeli::Kaynak), Qt::ToolTipRole).toString(),
            QStringLiteral("İnternetten"));

        // Optional screenshot of the whole week, saved to the path held in the environment
        // variable.
        if (qEnvironmentVariableIsSet("DORVANTA_EKRAN_GORUNTUSU")) {
            f.setSeciliGunler(hafta);
            f.resize(1000, 600);
            QTest::qWait(50);
            f.grab().save(qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU"));
        }
    }

    void bugununKurlari() {
        TTestMesajlari m;
        // Rows are stored under the page's own date, 4 December, while the window itself moves to
        // today.
        http.koy("/kurlar/today.html", sayfa());  // today's page still carries an earlier day
        TformKurlar f;
        f.show();
        f.setSeciliGunler({QDate(2015, 12, 1)});
        f.buBugunkuKurlariAlClick();
        QVERIFY(m.hepsi().isEmpty());
        QCOMPARE(http.istekler(), QList<QByteArray>{"/kurlar/today.html"});
        QCOMPARE(vtTamsayi(vt->dm(),
                           QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR WHERE KUR_TARIH=?"),
                           {QDate(2015, 12, 4)}),
                 16);
        QCOMPARE(f.gosterilenGun(), QDate::currentDate());
        QCOMPARE(f.seciliGunler(), QList<QDate>{QDate::currentDate()});
        QVERIFY(f.laSonGuncelleme->text().contains(QLatin1String("04.12.2015")));

        http.kaldir("/kurlar/today.html");
        // With the page gone, the single warning names today's date, not the earlier day.
        f.buBugunkuKurlariAlClick();
        QCOMPARE(m.uyarilar.size(), 1);
        QVERIFY(m.uyarilar[0].endsWith(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                                       QStringLiteral(" gününe ait kur bilgisi yok!")));
    }

    void buguneGit() {
        TformKurlar f;
        f.show();
        f.setSeciliGunler({QDate(2015, 12, 1), QDate(2015, 12, 2)});
        QCOMPARE(f.gosterilenGun(), QDate(2015, 12, 1));
        // A real mouse click, so the button's signal wiring is exercised, not just its slot.
        QTest::mouseClick(f.buBuguneGit, Qt::LeftButton);
        QCOMPARE(f.gosterilenGun(), QDate::currentDate());
        QCOMPARE(f.seciliGunler(), QList<QDate>{QDate::currentDate()});
    }

    // Shift extends the selection from the last plain click; Ctrl adds a day.
    void takvimSecimi() {
        TformKurlar f;
        f.show();
        // This day is the anchor that a later Shift extends from.
        f.datenavigatorTakvim->setSelectedDate(QDate(2015, 12, 7));
        // The calendar's inner item view receives the key presses.
        auto* gorunum = f.datenavigatorTakvim->findChild<QAbstractItemView*>();
        QVERIFY(gorunum);
        // Shift+Right adds 8 December; the shown day stays the anchor, 7 December.
        QTest::keyClick(gorunum, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(f.seciliGunler(), (QList<QDate>{QDate(2015, 12, 7), QDate(2015, 12, 8)}));
        QCOMPARE(f.gosterilenGun(), QDate(2015, 12, 7));
        // A plain Right leaves only the next day selected.
        QTest::keyClick(gorunum, Qt::Key_Right);
        QCOMPARE(f.seciliGunler(), QList<QDate>{QDate(2015, 12, 9)});
    }

    void elleDuzeltme() {
        TTestMesajlari m;
        http.koy("/kurlar/today.html", sayfa());
        TformKurlar f;
        f.show();
        // Fills 4 December with 16 internet rows to edit.
        f.buBugunkuKurlariAlClick();
        f.setSeciliGunler({QDate(2015, 12, 4)});
        TKurlarModeli* md = f.model();
        // Row 3 is taken to be EUR; the check below by currency code keeps the test honest if the
        // order changes.
        const QModelIndex i = md->index(3, TKurlarModeli::DovizSatis);  // EUR
        QCOMPARE(md->data(md->index(3, TKurlarModeli::Doviz), TKurlarModeli::HamRol).toString(),
                 QStringLiteral("EUR"));
        // Comma decimal is accepted; the row is stored as 3.2 with KAYNAK 0, shown as "Elle".
        QVERIFY(md->setData(i, QStringLiteral("3,2")));
        QCOMPARE(vtOndalik(vt->dm(),
                           QStringLiteral(
                               "SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")),
                 3.2);
        QCOMPARE(
            vtTamsayi(vt->dm(),
                      QStringLiteral("SELECT KAYNAK FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")),
            0);
        QCOMPARE(md->data(md->index(3, TKurlarModeli::Kaynak), Qt::ToolTipRole).toString(),
                 QStringLiteral("Elle"));
        // Dots as thousands separators with a comma decimal: "1.234,5" gives 1234.5.
        QVERIFY(md->setData(i, QStringLiteral("1.234,5")));
        QCOMPARE(vtOndalik(vt->dm(),
                           QStringLiteral(
                               "SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")),
                 1234.5);
        // A dot followed by two digits is read as the decimal point: "3.25" gives 3.25.
        QVERIFY(md->setData(i, QStringLiteral("3.25")));
        QCOMPARE(vtOndalik(vt->dm(),
                           QStringLiteral(
                               "SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")),
                 3.25);
        // Each bad entry, the empty one included, is refused with exactly one warning and leaves
        // 3.25 stored.
        for (const char* kotu : {"abc", "-1", "1e9", ""}) {
            QVERIFY(!md->setData(i, QString::fromLatin1(kotu)));
            QCOMPARE(m.uyarilar.size(), 1);
            m.uyarilar.clear();
        }
        QCOMPARE(vtOndalik(vt->dm(),
                           QStringLiteral(
                               "SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")),
                 3.25);
        // Other rows keep their source.
        QCOMPARE(
            vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR WHERE KAYNAK=1")),
            15);
        // The currency name column cannot be edited.
        QVERIFY(!(md->flags(md->index(0, TKurlarModeli::Doviz)) & Qt::ItemIsEditable));

        // Typed into the grid's cell.
        QTreeView* v = f.tvKurlar->gorunum();
        // The column is found by its field name, not by a fixed position in the grid.
        const QModelIndex hucre =
            v->model()->index(3, f.tvKurlar->sutun(QStringLiteral("DOVIZ_SATIS")));
        v->setCurrentIndex(hucre);
        v->setFocus();
        v->edit(hucre);
        // After edit() the cell's line editor has the focus.
        auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(ed);
        // The editor starts from the shown five-decimal text, not the raw number.
        QCOMPARE(ed->text(), QStringLiteral("3,25000"));
        ed->setText(QStringLiteral("3,31"));
        QTest::keyClick(ed, Qt::Key_Return);
        QCoreApplication::processEvents();  // the grid stores the cell once the editor closes
        QCOMPARE(vtOndalik(vt->dm(),
                           QStringLiteral(
                               "SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")),
                 3.31);
        // The cell shows the stored value again in its five-decimal form.
        QCOMPARE(hucre.data().toString(), QStringLiteral("3,31000"));

        // A later download overwrites the hand value.
        f.buBugunkuKurlariAlClick();
        // After the new download all 16 rows are internet rows again, EUR included.
        QCOMPARE(
            vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR WHERE KAYNAK=1")),
            16);
    }

    // The window's download checks the right itself: a user who is not an
    // administrator fetches nothing, even when the button is pressed regardless.
    void indirmeYetkisi_data() {
        QTest::addColumn<int>("yetki");  // -1: nobody signed in
        QTest::newRow("oturum yok") << -1;
        QTest::newRow("satış") << 0;
        QTest::newRow("özel") << 2;
        QTest::newRow("yönetici") << 1;
    }
    void indirmeYetkisi() {
        QFETCH(int, yetki);
        http.koy("/kurlar/today.html", sayfa());
        // For -1 the session has an empty user name and right 0.
        vt->dm().oturum().Ac(yetki < 0 ? QString() : QStringLiteral("x"), qMax(yetki, 0));
        TKurIndirici k(vt->dm());
        k.setZamanAsimi(5000);
        // The download function is called directly with the full URL, bypassing the buttons.
        const TSonuc r =
            KurlariPenceredenIndir(k, http.kok() + QStringLiteral("/kurlar/today.html"));
        // Only the administrator gets through; the 16 rows arrive and the window part is skipped.
        if (yetki == 1) {
            QVERIFY2(r.basarili(), qPrintable(r.mesaj()));
            QCOMPARE(kurSayisi(), 16);
            return;
        }
        // Anyone else is refused before any request is made, and nothing is stored.
        QCOMPARE(r.tur(), TSonuc::Yetkisiz);
        QCOMPARE(r.mesaj(), YetkiYokMesaji());
        QVERIFY(http.istekler().isEmpty());
        QCOMPARE(kurSayisi(), 0);

        // The window's buttons run the same check and say why.
        TTestMesajlari m;
        TformKurlar f;
        f.show();
        f.setSeciliGunler({QDate(2015, 12, 4)});
        // The day's page is served, so a missing page cannot explain an empty request list.
        http.koy(gunYolu(QDate(2015, 12, 4)), sayfa());
        f.buBugunkuKurlariAlClick();
        f.buSeciliGunuInternettenGuncelleClick();
        // Both buttons report the right as an error, once each, and raise no warnings.
        QCOMPARE(m.hatalar, (QStringList{YetkiYokMesaji(), YetkiYokMesaji()}));
        QVERIFY(m.uyarilar.isEmpty());
        QVERIFY(http.istekler().isEmpty());
        QCOMPARE(kurSayisi(), 0);
    }

    // A hand edit that the database does not take: the message is shown, nothing
    // is reported as stored, and the cell shows what is stored. Here the row was
    // deleted meanwhile (no row changes).
    void elleDuzeltmeSatirYok() {
        TTestMesajlari m;
        http.koy("/kurlar/today.html", sayfa());
        TformKurlar f;
        f.show();
        f.buBugunkuKurlariAlClick();
        f.setSeciliGunler({QDate(2015, 12, 4)});
        TKurlarModeli* md = f.model();
        QCOMPARE(md->rowCount(), 16);
        QCOMPARE(md->data(md->index(3, TKurlarModeli::Doviz), TKurlarModeli::HamRol).toString(),
                 QStringLiteral("EUR"));
        // The row is deleted behind the model's back while the window still shows it.
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("DELETE FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")));
        // The edit fails, the warning says the row no longer exists, and no row is recreated.
        QVERIFY(!md->setData(md->index(3, TKurlarModeli::DovizSatis), QStringLiteral("3,5")));
        QCOMPARE(m.uyarilar.size(), 1);
        QVERIFY2(m.uyarilar[0].contains(QStringLiteral("artık yok")), qPrintable(m.uyarilar[0]));
        QVERIFY(!vtVarMi(vt->dm(),
                         QStringLiteral("SELECT 1 FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")));
        QCoreApplication::processEvents();  // the day is read again after the edit
        // After the reread the window has 15 rows, none of them EUR.
        QCOMPARE(md->rowCount(), 15);
        for (int r = 0; r < md->rowCount(); ++r)
            QVERIFY(
                md->data(md->index(r, TKurlarModeli::Doviz), TKurlarModeli::HamRol).toString() !=
                QStringLiteral("EUR"));
        QCOMPARE(vtTamsayi(vt->dm(), QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR")), 15);
    }

    // The same when the commit is refused (a commit trigger refuses 7.77 after
    // another user stored 4.44): the cell shows 4.44, the stored value. On a
    // database of its own: QIBASE forgets the handle of a transaction whose commit
    // failed, so that transaction holds its row lock until the process ends.
    void elleDuzeltmeCommitReddedilir() {
        // Building a second test database repoints the global module pointer to it, which the next
        // check confirms.
        std::unique_ptr<TTestVeritabani> ayri = std::make_unique<TTestVeritabani>();
        QVERIFY2(ayri->hazir(), qPrintable(ayri->hata()));
        QCOMPARE(dm1, &ayri->dm());
        // Puts the global pointer back to the shared database when the test ends, even after an
        // early QVERIFY return.
        struct Geri {
            Tdm1* d;
            ~Geri() { dm1 = d; }
        } geri{&vt->dm()};
        Tdm1& dm = ayri->dm();
        // Uses the same ini, so downloads still go to the local server.
        dm.ayarlar().setOrtakAyarYolu(vt->dm().ayarlar().ortak().yol());
        dm.oturum().Ac(QStringLiteral("admin"), 1);

        TTestMesajlari m;
        http.koy("/kurlar/today.html", sayfa());
        TformKurlar f;
        f.show();
        f.buBugunkuKurlariAlClick();
        f.setSeciliGunler({QDate(2015, 12, 4)});
        TKurlarModeli* md = f.model();
        QCOMPARE(md->rowCount(), 16);
        const QModelIndex i = md->index(3, TKurlarModeli::DovizSatis);  // EUR
        QCOMPARE(md->data(md->index(3, TKurlarModeli::Doviz), TKurlarModeli::HamRol).toString(),
                 QStringLiteral("EUR"));
        // Another user's update to 4.44, committed before the edit.
        QVERIFY(dm.vt().Calistir(
            QStringLiteral("UPDATE DOVIZ_KURLAR SET DOVIZ_SATIS=4.44 WHERE PK_DOVIZLER='EUR'")));
        QVERIFY(
            dm.vt().Calistir(QStringLiteral("CREATE EXCEPTION E_TEST_RED 'commit reddedildi'")));
        // An update to any value between 7.7 and 7.8 only sets a flag in the transaction's
        // context; the update itself succeeds.
        QVERIFY(dm.vt().Calistir(QStringLiteral(
            "CREATE TRIGGER T_TEST_KUR FOR DOVIZ_KURLAR AFTER UPDATE AS DECLARE r INTEGER; "
            "BEGIN IF (NEW.DOVIZ_SATIS > 7.7 AND NEW.DOVIZ_SATIS < 7.8) THEN "
            "r = RDB$SET_CONTEXT('USER_TRANSACTION', 'RED', '1'); END")));
        // When the flag is set the commit raises the exception, so the refusal comes at commit
        // time, not at the update.
        QVERIFY(dm.vt().Calistir(
            QStringLiteral("CREATE TRIGGER T_TEST_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                           "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RED') = '1') THEN "
                           "EXCEPTION E_TEST_RED; END")));
        // 7.77 falls in the refused range, so setData fails with a warning that the rate could not
        // be saved.
        QVERIFY(!md->setData(i, QStringLiteral("7,77")));
        QCOMPARE(m.uyarilar.size(), 1);
        QVERIFY2(m.uyarilar[0].startsWith(QStringLiteral("Kur kaydedilemedi: ")),
                 qPrintable(m.uyarilar[0]));
        // The database still holds 4.44, and the cell is reread to show it, not the typed 7.77.
        QCOMPARE(vtOndalik(dm, QStringLiteral(
                                   "SELECT DOVIZ_SATIS FROM DOVIZ_KURLAR WHERE PK_DOVIZLER='EUR'")),
                 4.44);
        QCOMPARE(i.data().toString(), QStringLiteral("4,44000"));
        // The failed hand edit does not turn the row's source into a hand entry.
        QCOMPARE(md->data(md->index(3, TKurlarModeli::Kaynak), Qt::ToolTipRole).toString(),
                 QStringLiteral("İnternetten"));
    }

    void kapatEscape() {
        TformKurlar f;
        f.show();
        // Waiting for the window to be shown makes sure the key press reaches it.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::keyClick(&f, Qt::Key_Escape);
        // Escape rejects the dialog and hides it.
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!f.isVisible());
    }
};

// Creates the application and runs every private slot; the moc include is needed because the class
// with Q_OBJECT is defined in this file.
QTEST_MAIN(TstFormKurlar)
#include "tst_formkurlar.moc"
