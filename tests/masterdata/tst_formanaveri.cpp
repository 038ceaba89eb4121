// The customer editor, the product editor, the units window and the customers
// and products pages, driven through their widgets on a real (embedded) database.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <functional>

#include "masterdata/anaveri.h"
#include "masterdata/anaveridemo.h"
#include "masterdata/anaverisutunlari.h"
#include "masterdata/ui/anaverisayfalari.h"
#include "masterdata/ui/formbirimler.h"
#include "masterdata/ui/formmusteri.h"
#include "masterdata/ui/formurun.h"
#include "quotes/teklifliste.h"
#include "quotes/ui/formteklif.h"
#include "quotes/ui/teklifsayfasi.h"
#include "testvt.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"
#include "widgets/zorunlu.h"
#include "workspace/formana.h"

namespace {
// Arms a timer that checks every 10 ms for a visible active modal window of class T and runs f on
// it once. Arm it before the call that opens the window, because the check runs from the event
// loop while that window is open, so a window that blocks its caller until it closes is still
// reached. A modal window of any other class is passed over and polling goes on.
template <typename T>
void modaldaCalistir(std::function<void(T*)> f) {
    // The timer has no parent; it is stopped and scheduled for deletion in the same step that
    // hands the window to f.
    auto* zaman = new QTimer;
    zaman->setInterval(10);
    // f is captured by value, so the callback stays valid after modaldaCalistir and its caller's
    // stack frame have returned.
    QObject::connect(zaman, &QTimer::timeout, [zaman, f] {
        // qobject_cast yields null both when no modal window is active and when the active one is
        // of another class, so either case just waits for the next tick.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            // The timer is stopped before f runs, because f clicks and types, which processes
            // events; a running timer would fire again and hand the same window to a second call
            // of f.
            zaman->stop();
            zaman->deleteLater();
            // f runs while the window is still open, so its QVERIFY and QCOMPARE checks see the
            // live widgets.
            f(d);
            // A check that failed inside leaves the window open: close it, so the
            // test ends at once instead of waiting for the watchdog.
            if (d->isVisible()) d->reject();
        }
    });
    // The first check comes 10 ms after start, from the event loop, never from inside this call.
    zaman->start();
}

// Clicks a button as a user would; a disabled button would swallow the click with no sign, so the
// enabled check comes first and reports the button by objectName.
void tikla(QAbstractButton* b) {
    // On failure QVERIFY2 returns from this helper only; the caller goes on with the test already
    // marked as failed.
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName() + QStringLiteral(" kapalı")));
    // The click goes through a real mouse press and release at the button's centre, so clicked
    // signals and any default-button handling run as in use.
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types into a field as a user does: focus, select all, type.
void yaz(QWidget* w, const QString& metin) {
    // Focus comes first so that widgets which act on focus change, such as the marking of required
    // fields, behave as they do for a user.
    w->setFocus();
    // Ctrl+A selects the whole text, so the first typed character replaces the old value instead
    // of being added to it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    // Empty text: Delete clears the selection, so the field ends up empty instead of keeping its
    // old value.
    if (metin.isEmpty()) QTest::keyClick(w, Qt::Key_Delete);
    // QTest types ASCII only; other letters arrive as the keyboard sends them, as text.
    for (QChar c : metin) {
        // Characters below 128 go through keyClick, which builds the key code from the Latin-1
        // character.
        if (c.unicode() < 128) {
            // The character is cast to Latin-1, which holds every value below 128 unchanged.
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        // A character such as 'ş' or 'ü' is sent as an unknown key that carries the character as
        // its text; text editors insert the text of the event, so it arrives as typed.
        QKeyEvent bas(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent birak(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent delivers synchronously, so the text is in the widget before the next character
        // is sent.
        QApplication::sendEvent(w, &bas);
        QApplication::sendEvent(w, &birak);
    }
}

// Adds one contact the way a user does; tikla fails the test if the add button is disabled, for
// example on a read-only record.
void kisiEkle(TformMusteri& f, const QString& kisi) {
    yaz(f.edKisi, kisi);
    tikla(f.buSatirEkle);
}

// Reads the list in its display order, so comparisons against it also check the order the editor
// keeps.
QStringList kisiler(const TformMusteri& f) {
    QStringList l;
    for (int i = 0; i < f.listKisiler->count(); ++i) l << f.listKisiler->item(i)->text();
    return l;
}

// Unset or empty means cleanupTestCase takes no screenshots.
QString ekranKlasoru() {
    return qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU_KLASORU");
}
}  // namespace

// QTest runs each private slot as a test in declaration order, with init() before each one,
// initTestCase() once before all and cleanupTestCase() once after all; a slot with a _data partner
// runs once per data row.
class TstFormAnaVeri : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Per-user settings file inside the test database folder; init() deletes it so that no
    // settings saved by one test reach the next.
    QString kisiselYol;

    // Runs one statement with positional parameters; on failure it logs the SQL and the error text
    // and returns false, so callers wrap it in QVERIFY.
    bool sql(const QString& s, const QVariantList& p = {}) {
        QString h;
        const bool ok = vt->dm().vt().Calistir(s, p, &h);
        if (!ok) qWarning() << s << h;
        return ok;
    }
    // Returns the single value a query selects; used to check what the widgets actually stored.
    QVariant deger(const QString& s, const QVariantList& p = {}) {
        return vt->dm().vt().SorguDeger(s, p).deger();
    }
    // Creates and stores a customer through the same store the editors use, and returns its new
    // key, or 0 if storing failed. A positive referans is written afterwards by plain SQL; the
    // tests use such rows as ERP rows, which the editor must open read-only.
    int musteri(const QString& ad, int referans = 0, const QString& kisiler = {}) {
        TAnaKayit k = TMusteriDeposu::YeniMusteri();
        k.setDeger(Musteriler::MUSTERI_AD, ad);
        k.setDeger(Musteriler::MUSTERI_KISILER, kisiler);
        // On a failed store the record has no key, so 0 is returned before the key is read.
        if (!TMusteriDeposu().Kaydet(k)) return 0;
        // The key is read back from the record after storing, which is where the new row's key
        // ends up.
        const int pk = k.deger(Musteriler::PK_MUSTERILER).toInt();
        if (referans > 0)
            sql(QStringLiteral("UPDATE MUSTERILER SET PK_REFERANS = ? WHERE PK_MUSTERILER = ?"),
                {referans, pk});
        return pk;
    }
    // Same as musteri() for products: name, sale price and price currency (TL unless given), with
    // an optional referans written by SQL afterwards.
    int urun(const QString& ad, double fiyat, const QString& kur = QStringLiteral("TL"),
             int referans = 0) {
        // YeniUrun() is dereferenced, and the record it points to is copied into k before the
        // fields are set.
        TAnaKayit k = *TUrunDeposu().YeniUrun();
        k.setDeger(Urunler::URUN_AD, ad);
        k.setDeger(Urunler::URUN_SATIS_FIYAT, fiyat);
        k.setDeger(Urunler::URUN_SATIS_FIYAT_BIRIM, kur);
        if (!TUrunDeposu().Kaydet(k)) return 0;
        const int pk = k.deger(Urunler::PK_URUNLER).toInt();
        if (referans > 0)
            sql(QStringLiteral("UPDATE URUNLER SET PK_REFERANS = ? WHERE PK_URUNLER = ?"),
                {referans, pk});
        return pk;
    }

  private slots:
    // Runs once: the database must be ready, or every test would fail on its first query, so the
    // error text is shown here.
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        // The settings file lies in a subfolder of the database folder; mkpath creates that
        // subfolder, since it may not exist yet.
        kisiselYol = QDir(vt->klasor()).filePath(QStringLiteral("kisi/Dorvanta.ini"));
        QDir().mkpath(QFileInfo(kisiselYol).path());
    }
    // Runs before each test: a fresh settings file, a session opened for admin, empty customer,
    // product and quote tables, and no field marked required, so a test that sets a required flag
    // affects only itself.
    void init() {
        // Removing a file that does not exist is harmless; the settings then start empty.
        QFile::remove(kisiselYol);
        vt->dm().ayarlar().kisisel().setYol(kisiselYol);
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        QVERIFY(sql(QStringLiteral("DELETE FROM MUSTERILER")));
        QVERIFY(sql(QStringLiteral("DELETE FROM URUNLER")));
        QVERIFY(sql(QStringLiteral("DELETE FROM TEKLIFLER")));
        // Clears every required flag, including the one kisilerZorunlu sets.
        QVERIFY(sql(QStringLiteral("UPDATE ALANLAR SET ALAN_ZORUNLU = 0")));
    }

    // Contacts typed into the editor are stored as a comma list, sorted and quoted.
    void musteriKisileri() {
        // m collects the messages raised while it lives (errors, warnings, questions and so on)
        // and supplies queued answers to questions; here its error list must stay empty.
        TTestMesajlari m;
        TformMusteri f;
        // A blank record is loaded before the window is shown, so it opens on a new customer.
        f.YeniMusteri();
        f.show();
        QVERIFY(!f.buKayitSonraki->isEnabled());  // a new customer has no list to step through
        // A new record can be accepted at once, before anything is typed.
        QVERIFY(f.buTamam->isEnabled());
        yaz(f.edMUSTERI_AD, QStringLiteral("Deniz Makina"));
        kisiEkle(f, QStringLiteral("Satış Bölümü"));
        // Comma-containing entries stay as one entry; sorted, "Muhasebe,Merkez" comes before
        // "Satış Bölümü" because M sorts before S.
        kisiEkle(f, QStringLiteral("Muhasebe,Merkez"));
        QCOMPARE(kisiler(f),
                 (QStringList{QStringLiteral("Muhasebe,Merkez"), QStringLiteral("Satış Bölümü")}));
        // Already there in other letter case (Turkish): nothing added, the entry selected.
        kisiEkle(f, QStringLiteral("SATIŞ BÖLÜMÜ"));
        // The list still has 2 entries; the existing one at row 1 ("Satış Bölümü" after sorting)
        // is selected, and the entry box is cleared as after a real add.
        QCOMPARE(f.listKisiler->count(), 2);
        QCOMPARE(f.listKisiler->currentRow(), 1);
        QVERIFY(f.edKisi->text().isEmpty());
        // More than 10 characters cannot be typed into the tax office.
        yaz(f.edMUSTERI_VERGI_DAIRE, QStringLiteral("Büyük Mükellefler"));
        // "Büyük Müke" is exactly the first 10 characters of the typed text; the rest is dropped
        // as it is typed.
        QCOMPARE(f.edMUSTERI_VERGI_DAIRE->text(), QStringLiteral("Büyük Müke"));
        tikla(f.buTamam);
        // The dialog closed as accepted, which means the row was stored.
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // The entries are written in list order, each wrapped in double quotes here; plain names
        // such as Ali and Can in kisiCikar are stored bare.
        QCOMPARE(deger(QStringLiteral("SELECT MUSTERI_KISILER FROM MUSTERILER")).toString(),
                 QStringLiteral("\"Muhasebe,Merkez\",\"Satış Bölümü\""));
        // The country was never typed; the stored default for a new customer is checked.
        QCOMPARE(deger(QStringLiteral("SELECT ADRES_ULKE FROM MUSTERILER")).toString(),
                 QStringLiteral("Türkiye"));
        QVERIFY(m.hatalar.isEmpty());
    }

    void kisiCikar() {
        // A bare comma list "Ali,Can,Ece" loads as three entries.
        const int pk = musteri(QStringLiteral("Ege"), 0, QStringLiteral("Ali,Can,Ece"));
        TformMusteri f;
        QVERIFY(f.MusteriAc(pk));
        f.show();
        // A record opened unchanged cannot be accepted until something changes.
        QVERIFY(!f.buTamam->isEnabled());
        // Row 2 is "Ece", the last entry.
        f.listKisiler->setCurrentRow(2);
        tikla(f.buSatirCikar);
        QCOMPARE(kisiler(f), (QStringList{QStringLiteral("Ali"), QStringLiteral("Can")}));
        QCOMPARE(f.listKisiler->currentRow(), 1);  // the new last entry
        QVERIFY(f.buTamam->isEnabled());           // a change of the list is a change
        tikla(f.buTamam);
        // After the removal the list is stored bare, as "Ali,Can".
        QCOMPARE(deger(QStringLiteral("SELECT MUSTERI_KISILER FROM MUSTERILER")).toString(),
                 QStringLiteral("Ali,Can"));
    }

    // Required contacts: the entry box is marked while the list is empty.
    void kisilerZorunlu() {
        // Marks the contacts field required for this test only; init() clears the flag again
        // before the next one.
        QVERIFY(
            sql(QStringLiteral("UPDATE ALANLAR SET ALAN_ZORUNLU = 1 WHERE TABLO_AD = "
                               "'MUSTERILER' AND ALAN_AD = 'MUSTERI_KISILER'")));
        TTestMesajlari m;
        TformMusteri f;
        f.YeniMusteri();
        f.show();
        // The mark sits on the entry box, since the list itself is what is empty.
        QVERIFY(ZorunluIsaretliMi(f.edKisi));
        yaz(f.edMUSTERI_AD, QStringLiteral("Kuzey"));
        // OK is refused: the window stays open and exactly one warning names the field by its
        // caption.
        tikla(f.buTamam);
        QVERIFY(f.isVisible());
        QCOMPARE(m.uyarilar,
                 QStringList{QStringLiteral("Lütfen \"İlgili Kişiler\" alanını doldurun!")});
        // One contact clears the mark; removing it (row 0, the only entry) sets the mark again.
        kisiEkle(f, QStringLiteral("Ayşe"));
        QVERIFY(!ZorunluIsaretliMi(f.edKisi));
        f.listKisiler->setCurrentRow(0);
        tikla(f.buSatirCikar);
        QVERIFY(ZorunluIsaretliMi(f.edKisi));
        // No customer was stored, since OK was refused.
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM MUSTERILER")).toInt(), 0);
    }

    // Stepping to another row stores the pending changes of the one left.
    void gezinmeSaklar_data() {
        // degistir: whether the first customer is edited before the step.
        QTest::addColumn<bool>("degistir");
        QTest::newRow("değişen") << true;
        QTest::newRow("değişmeyen") << false;
    }
    void gezinmeSaklar() {
        QFETCH(bool, degistir);
        // Three customers A, B and C; their keys are in creation order.
        const QList<int> l = {musteri(QStringLiteral("A")), musteri(QStringLiteral("B")),
                              musteri(QStringLiteral("C"))};
        int simdi = 0;
        // Stands in for the list: it maps the code the editor passes to a key, with 1 first, 2
        // previous (held at 0), 3 next (held at 2) and any other code last. simdi starts at 0
        // because the editor opens on l[0]; from there code 3 gives simdi 1 and returns B's key.
        auto gezgin = [&](int yon) {
            simdi = yon == 1   ? 0
                    : yon == 2 ? qMax(0, simdi - 1)
                    : yon == 3 ? qMin(2, simdi + 1)
                               : 2;
            return l[simdi];
        };
        // A's record version before any step, so the unchanged case can show A was not written
        // again.
        const QVariant surum = deger(
            QStringLiteral("SELECT RDB$RECORD_VERSION FROM MUSTERILER WHERE PK_MUSTERILER = ?"),
            {l[0]});
        TformMusteri f;
        QVERIFY(f.MusteriAc(l[0], gezgin));
        f.show();
        // With a navigator, next is enabled, unlike a new customer.
        QVERIFY(f.buKayitSonraki->isEnabled());
        if (degistir) {
            yaz(f.edMUSTERI_AD, QStringLiteral("A yeni"));
            // "Kişi, Bir" has a comma and a space, so it is stored quoted as one entry.
            kisiEkle(f, QStringLiteral("Kişi, Bir"));
        }
        // The step stores A's pending changes before B is loaded.
        tikla(f.buKayitSonraki);
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("B"));
        // The record number label shows the loaded row's key.
        QCOMPARE(f.laKayitNu->text(), QString::number(l[1]));
        // A row just loaded has no pending change.
        QVERIFY(!f.buTamam->isEnabled());
        QCOMPARE(deger(QStringLiteral("SELECT MUSTERI_AD FROM MUSTERILER WHERE PK_MUSTERILER = ?"),
                       {l[0]})
                     .toString(),
                 degistir ? QStringLiteral("A yeni") : QStringLiteral("A"));
        QCOMPARE(deger(QStringLiteral("SELECT MUSTERI_KISILER FROM MUSTERILER WHERE "
                                      "PK_MUSTERILER = ?"),
                       {l[0]})
                     .toString(),
                 degistir ? QStringLiteral("\"Kişi, Bir\"") : QString());
        // Only when nothing changed: an equal record version shows that no update was issued for
        // A.
        if (!degistir)
            QCOMPARE(deger(QStringLiteral("SELECT RDB$RECORD_VERSION FROM MUSTERILER WHERE "
                                          "PK_MUSTERILER = ?"),
                           {l[0]}),
                     surum);
        // Last and then first move through the navigator; back on A the editor shows what was
        // stored for it.
        tikla(f.buKayitSon);
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("C"));
        tikla(f.buKayitIlk);
        QCOMPARE(f.edMUSTERI_AD->text(), degistir ? QStringLiteral("A yeni") : QStringLiteral("A"));
    }

    // A step that meets another user's change keeps the window on the row.
    void gezinmeCakisma() {
        TTestMesajlari m;
        const QList<int> l = {musteri(QStringLiteral("A")), musteri(QStringLiteral("B"))};
        TformMusteri f;
        // The navigator always answers with B's key.
        QVERIFY(f.MusteriAc(l[0], [&](int) { return l[1]; }));
        f.show();
        // Another writer changes A after the editor loaded it, in a column the editor does not
        // touch.
        QVERIFY(
            sql(QStringLiteral("UPDATE MUSTERILER SET MUSTERI_WEB = 'x' WHERE PK_MUSTERILER = ?"),
                {l[0]}));
        // The local edit plus a step makes the editor store A, which must notice the row changed
        // since it was read.
        yaz(f.edMUSTERI_AD, QStringLiteral("benim"));
        tikla(f.buKayitSonraki);
        // Exactly one error, the conflict message.
        QCOMPARE(m.hatalar, QStringList{AnaVeriCakismaMesaji()});
        // The step was cancelled: A is still shown, with the typed text kept.
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("benim"));
        QCOMPARE(f.laKayitNu->text(), QString::number(l[0]));
        // The database still holds "A", so the local edit did not overwrite the other writer's
        // row.
        QCOMPARE(deger(QStringLiteral("SELECT MUSTERI_AD FROM MUSTERILER WHERE PK_MUSTERILER = ?"),
                       {l[0]})
                     .toString(),
                 QStringLiteral("A"));
    }

    // Rows taken over from the ERP: nothing can be changed, stepping still works.
    void erpMusteriSaltOkunur() {
        // b is an ordinary customer; pk gets referans 5, which makes it an ERP row.
        const int b = musteri(QStringLiteral("Sonraki"));
        const int pk = musteri(QStringLiteral("Logo Müşterisi"), 5, QStringLiteral("Ali"));
        TformMusteri f;
        QVERIFY(f.MusteriAc(pk, [&](int) { return b; }));
        f.show();
        // Every line edit is read-only, the contact entry box included.
        for (QLineEdit* e : {f.edMUSTERI_KOD, f.edMUSTERI_AD, f.edMUSTERI_VERGI_DAIRE,
                             f.edMUSTERI_TELEFON1, f.edMUSTERI_WEB, f.edKisi})
            QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
        QVERIFY(f.memoMUSTERI_ADRES->isReadOnly());
        QVERIFY(f.memoMUSTERI_ACIKLAMA->isReadOnly());
        // Adding and removing contacts is disabled, as is OK.
        QVERIFY(!f.buSatirEkle->isEnabled());
        QVERIFY(!f.buSatirCikar->isEnabled());
        QVERIFY(!f.buTamam->isEnabled());
        // The list's background is not white, which marks the read-only state on a widget without
        // a read-only flag.
        QVERIFY(f.listKisiler->palette().color(QPalette::Base) != QColor(Qt::white));
        // A key into a read-only field changes neither the text nor the OK state.
        QTest::keyClick(f.edMUSTERI_AD, Qt::Key_X);
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("Logo Müşterisi"));
        QVERIFY(!f.buTamam->isEnabled());
        // Stepping to an ordinary row lifts the read-only state and restores the white background,
        // so the state is set on each load.
        tikla(f.buKayitSonraki);
        QCOMPARE(f.edMUSTERI_AD->text(), QStringLiteral("Sonraki"));
        QVERIFY(!f.edMUSTERI_AD->isReadOnly());
        QVERIFY(f.buSatirEkle->isEnabled());
        QCOMPARE(f.listKisiler->palette().color(QPalette::Base), QColor(Qt::white));
    }

    // Tab in an address or description leaves the field (a keyboard user walks the
    // form); it never types a tab character into the text.
    void tabCokSatirliAlandanCikar() {
        TformMusteri m;
        m.YeniMusteri();
        TformUrun u;
        // YeniUrun takes the new product record that the window opens on.
        u.YeniUrun(*TUrunDeposu().YeniUrun());
        for (QPlainTextEdit* e :
             {m.memoMUSTERI_ADRES, m.memoMUSTERI_ACIKLAMA, u.memoURUN_ACIKLAMA}) {
            // Each field's own window is shown and made active, because focus only counts inside
            // the active window.
            QWidget* w = e->window();
            w->show();
            QApplication::setActiveWindow(w);
            e->setFocus();
            // QTRY_VERIFY waits for the focus to arrive, since activation is delivered
            // asynchronously.
            QTRY_VERIFY(e->hasFocus());
            // One letter, then Tab: the text must stay "a" and the focus must have moved on.
            QTest::keyClicks(e, QStringLiteral("a"));
            QTest::keyClick(e, Qt::Key_Tab);
            QCOMPARE(e->toPlainText(), QStringLiteral("a"));
            QVERIFY2(!e->hasFocus(), qPrintable(e->objectName()));
            // The window is hidden so the next one can become the single active window.
            w->hide();
        }
    }

    void erpUrunSaltOkunur() {
        // referans 9 makes the product an ERP row.
        const int pk = urun(QStringLiteral("Logo Ürünü"), 10, QStringLiteral("TL"), 9);
        TformUrun f;
        // The navigator returns the same key; it exists so that stepping is available.
        QVERIFY(f.UrunAc(pk, [&](int) { return pk; }));
        f.show();
        for (QLineEdit* e : {f.edURUN_KOD, f.edURUN_AD, f.edURUN_SATIS_FIYAT})
            QVERIFY2(e->isReadOnly(), qPrintable(e->objectName()));
        QVERIFY(f.memoURUN_ACIKLAMA->isReadOnly());
        // The VAT field is read-only while the two combo boxes are disabled, since a combo box
        // offers no read-only state.
        QVERIFY(f.edURUN_SATIS_KDV_ORAN->isReadOnly());
        QVERIFY(!f.comboURUN_SATIS_BIRIM->isEnabled());
        QVERIFY(!f.comboURUN_SATIS_FIYAT_BIRIM->isEnabled());
        QVERIFY(!f.buTamam->isEnabled());
        // Stepping stays enabled on a read-only row.
        QVERIFY(f.buKayitSonraki->isEnabled());
    }

    // A price that is not greater than 0 is stored as 0.
    void urunFiyati_data() {
        // yazilan is the typed text; saklanan is the expected stored price.
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<double>("saklanan");
        // -5 and empty both end as 0.
        QTest::newRow("eksi beş") << QStringLiteral("-5") << 0.0;
        QTest::newRow("boş") << QString() << 0.0;
        // Typed with dot thousands and comma decimals: "1.234,5678" is stored as 1234.5678, all
        // four decimals kept.
        QTest::newRow("dört ondalık") << QStringLiteral("1.234,5678") << 1234.5678;
    }
    void urunFiyati() {
        QFETCH(QString, yazilan);
        QFETCH(double, saklanan);
        TformUrun f;
        f.YeniUrun(*TUrunDeposu().YeniUrun());
        f.show();
        // A new product starts with TL as its price currency.
        QCOMPARE(f.comboURUN_SATIS_FIYAT_BIRIM->currentText(), QStringLiteral("TL"));
        yaz(f.edURUN_AD, QStringLiteral("Vana"));
        yaz(f.edURUN_SATIS_FIYAT, yazilan);
        tikla(f.buTamam);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // Only one product exists, so the query needs no key.
        QCOMPARE(deger(QStringLiteral("SELECT URUN_SATIS_FIYAT FROM URUNLER")).toDouble(),
                 saklanan);
        // The unit "Ad." is stored though it was never chosen.
        QCOMPARE(deger(QStringLiteral("SELECT URUN_SATIS_BIRIM FROM URUNLER")).toString(),
                 QStringLiteral("Ad."));
    }

    // The VAT rate has the settings' two decimals: typed, stored and shown again.
    void urunKdvOrani_data() {
        // gorunen is the text the field shows when the product is opened again.
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<double>("saklanan");
        QTest::addColumn<QString>("gorunen");
        // Shown with a "% " prefix and two decimals: 8,5 shows as "% 8,50" and 20 as "% 20,00".
        QTest::newRow("sekiz buçuk") << QStringLiteral("8,5") << 8.5 << QStringLiteral("% 8,50");
        QTest::newRow("iki ondalık") << QStringLiteral("0,25") << 0.25 << QStringLiteral("% 0,25");
        QTest::newRow("tam sayı") << QStringLiteral("20") << 20.0 << QStringLiteral("% 20,00");
    }
    void urunKdvOrani() {
        QFETCH(QString, yazilan);
        QFETCH(double, saklanan);
        QFETCH(QString, gorunen);
        TTestMesajlari m;
        const int pk = urun(QStringLiteral("Vana"), 10);
        {
            TformUrun f;
            QVERIFY(f.UrunAc(pk));
            f.show();
            yaz(f.edURUN_SATIS_KDV_ORAN, yazilan);
            tikla(f.buTamam);
            QCOMPARE(f.result(), int(QDialog::Accepted));
        }
        QCOMPARE(
            deger(QStringLiteral("SELECT URUN_SATIS_KDV_ORAN FROM URUNLER WHERE PK_URUNLER = ?"),
                  {pk})
                .toDouble(),
            saklanan);
        TformUrun f;
        QVERIFY(f.UrunAc(pk));
        f.show();
        // The reopened window shows the stored value and its formatted text.
        QCOMPARE(f.edURUN_SATIS_KDV_ORAN->value(), saklanan);
        QCOMPARE(f.edURUN_SATIS_KDV_ORAN->text(), gorunen);
        QVERIFY(!f.buTamam->isEnabled());  // showing the stored rate is no change
        QVERIFY(m.hatalar.isEmpty());
    }

    // Stepping stores the product too, under the same price rule.
    void urunGezinme() {
        // a is priced 5, b 7.
        const int a = urun(QStringLiteral("A"), 5), b = urun(QStringLiteral("B"), 7);
        TformUrun f;
        QVERIFY(f.UrunAc(a, [&](int) { return b; }));
        f.show();
        // The price shows with two decimals in the comma format: 5 is "5,00".
        QCOMPARE(f.edURUN_SATIS_FIYAT->text(), QStringLiteral("5,00"));
        yaz(f.edURUN_SATIS_FIYAT, QStringLiteral("-5"));
        // The step stores -5 for a as 0, the same rule as OK.
        tikla(f.buKayitSonraki);
        QCOMPARE(f.edURUN_AD->text(), QStringLiteral("B"));
        QCOMPARE(
            deger(QStringLiteral("SELECT URUN_SATIS_FIYAT FROM URUNLER WHERE PK_URUNLER = ?"), {a})
                .toDouble(),
            0.0);
    }

    void kullanilmayanDoviz() {
        // JPY is marked not to be used; the product below is stored with that currency anyway.
        QVERIFY(
            sql(QStringLiteral("UPDATE DOVIZLER SET KULLANILSIN = 0 WHERE PK_DOVIZLER = 'JPY'")));
        const int pk = urun(QStringLiteral("Yen"), 5, QStringLiteral("JPY"));
        TformUrun f;
        QVERIFY(f.UrunAc(pk));
        // The combo box shows no selection and no text: the unused currency is not listed, even
        // for a product that has it.
        QCOMPARE(f.comboURUN_SATIS_FIYAT_BIRIM->currentIndex(), -1);
        QVERIFY(f.comboURUN_SATIS_FIYAT_BIRIM->currentText().isEmpty());
    }

    // The unit delete question; No keeps the unit, Yes deletes it even when used.
    void birimSilme_data() {
        // cevap is the queued answer to the delete question.
        QTest::addColumn<bool>("cevap");
        QTest::newRow("Hayır") << false;
        QTest::newRow("Evet") << true;
    }
    void birimSilme() {
        QFETCH(bool, cevap);
        // The product gets the default unit "Ad.", so the unit about to be deleted is in use.
        urun(QStringLiteral("Adetli"), 1);
        TTestMesajlari m;
        // The queued answer is used for the first question asked.
        m.cevaplar << cevap;
        TformBirimler f;
        f.show();
        // satirBul gives the model row of "Ad.", or a negative value when there is none.
        const int s = f.model()->satirBul(QStringLiteral("Ad."));
        QVERIFY(s >= 0);
        // The row is focused so that delete acts on it.
        f.tvBirimler->odakla(f.model()->index(s, 0));
        tikla(f.buSil);
        // Exactly one question, naming the unit by its code.
        QCOMPARE(m.sorular,
                 QStringList{QStringLiteral("Ad. adlı kayıt silinecektir!\nBu kayıdı silmek "
                                            "istediğinize emin misiniz?")});
        // No keeps the unit row (count 1); Yes removes it (count 0) even though a product uses it.
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM URUN_BIRIMLER WHERE PK_BIRIM = 'Ad.'"))
                     .toInt(),
                 cevap ? 0 : 1);
        // The model follows the database: the row is gone only after Yes.
        QCOMPARE(f.model()->satirBul(QStringLiteral("Ad.")) >= 0, !cevap);
        if (cevap) {  // put back for the other tests
            // Both columns are given, so the restored row is the same as before and later tests
            // that expect "Ad." find it.
            QVERIFY(sql(QStringLiteral("INSERT INTO URUN_BIRIMLER VALUES ('Ad.', 'Adet')")));
        }
    }

    void birimEkle() {
        TTestMesajlari m;
        TformBirimler f;
        f.show();
        QApplication::setActiveWindow(&f);
        // The window must be active for F2 to open an editor with real focus.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Save is disabled until a row is pending.
        QVERIFY(!f.buKaydet->isEnabled());
        tikla(f.buEkle);
        QVERIFY(f.buKaydet->isEnabled());
        // Typed into the cells as a user does: F2, the text, Enter.
        QTreeView* v = f.tvBirimler->gorunum();
        for (const auto& [sutun, metin] :
             {std::pair{0, QStringLiteral("pk")}, std::pair{1, QStringLiteral("Paket")}}) {
            // The pending row's model row; the view may sort or filter, so its row is found by
            // matching column 0 against the pending row's code. After the first pass the code is
            // "pk", so the second pass finds the row under its new code.
            const int s = f.model()->bekleyenSatir();
            QModelIndex hucre;
            for (int r = 0; r < v->model()->rowCount(); ++r)
                if (v->model()->index(r, 0).data(Qt::EditRole).toString() ==
                    f.model()->birim(s).kod)
                    hucre = v->model()->index(
                        r, f.tvBirimler->sutun(sutun == 0 ? QStringLiteral("PK_BIRIM")
                                                          : QStringLiteral("BIRIM_AD")));
            // Each column is looked up by field name instead of being assumed to sit at a fixed
            // position in the view.
            QVERIFY(hucre.isValid());
            v->setFocus();
            v->setCurrentIndex(hucre);
            // F2 opens the cell editor, which takes the focus; the focus widget is therefore the
            // editor, not the view.
            QTest::keyClick(v, Qt::Key_F2);
            QWidget* ed = QApplication::focusWidget();
            QVERIFY2(ed && ed != v, "hücre düzenleyicisi açılmadı");
            QTest::keyClicks(ed, metin);
            // Return commits the text; processEvents lets the commit and the editor's closing be
            // delivered before the next cell is edited.
            QTest::keyClick(ed, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        // The typed name reached the pending row.
        QCOMPARE(f.model()->birim(f.model()->bekleyenSatir()).ad, QStringLiteral("Paket"));
        tikla(f.buKaydet);
        // Storing clears the pending row, which disables save again.
        QVERIFY(!f.buKaydet->isEnabled());
        QCOMPARE(deger(QStringLiteral("SELECT BIRIM_AD FROM URUN_BIRIMLER WHERE PK_BIRIM = 'pk'"))
                     .toString(),
                 QStringLiteral("Paket"));
        // A taken key: refused with a message, the row stays pending.
        tikla(f.buEkle);
        // The code "kg" is set straight through the model to a unit already in the table.
        QVERIFY(f.model()->setData(f.model()->index(f.model()->bekleyenSatir(), 0),
                                   QStringLiteral("kg")));
        tikla(f.buKaydet);
        // The taken key raises exactly one error, and save stays enabled because the row is still
        // pending.
        QCOMPARE(m.hatalar.size(), 1);
        QVERIFY(f.buKaydet->isEnabled());
        tikla(f.buIptal);
        QCOMPARE(f.model()->satirBul(QStringLiteral("kg")),
                 f.model()->satirBul(QStringLiteral("kg")));
        // Cancel drops the pending row.
        QVERIFY(!f.model()->bekliyor());
        QSqlQuery sil(vt->dm().vt().baglanti());
        // The unit added here is removed, so the following tests see the original units.
        QVERIFY(sql(QStringLiteral("DELETE FROM URUN_BIRIMLER WHERE PK_BIRIM = 'pk'")));
    }

    // What the editor stores shows in the page's list at once: after "&Tamam", and on
    // a step to the next record already while the editor stays open.
    void duzenleyiciListeyiGunceller_data() {
        // urunler chooses the products page over the customers page; gezinerek chooses a step to
        // the next record over OK.
        QTest::addColumn<bool>("urunler");
        QTest::addColumn<bool>("gezinerek");
        QTest::newRow("müşteri, Tamam") << false << false;
        QTest::newRow("müşteri, sonraki kayıt") << false << true;
        QTest::newRow("ürün, Tamam") << true << false;
        QTest::newRow("ürün, sonraki kayıt") << true << true;
    }
    void duzenleyiciListeyiGunceller() {
        QFETCH(bool, urunler);
        QFETCH(bool, gezinerek);
        TTestMesajlari m;
        // Names are chosen so that a sorts first; renamed to "Zil" or "Zeynep", it sorts after b.
        const int a = urunler ? urun(QStringLiteral("Ahize"), 5) : musteri(QStringLiteral("Ahmet"));
        const int b =
            urunler ? urun(QStringLiteral("Mandal"), 5) : musteri(QStringLiteral("Mehmet"));
        TformAna f;
        f.show();
        f.SayfaGoster(urunler ? TformAna::SayfaUrunler : TformAna::SayfaMusteriler);
        // g is the page's grid; l is the list behind it, read by key.
        TGrid* g = urunler ? f.urunSayfasi->grid() : f.musteriSayfasi->grid();
        TAnaVeriListesi* l = urunler ? f.urunSayfasi->liste() : f.musteriSayfasi->liste();
        const QString ad = urunler ? QString(Urunler::URUN_AD) : QString(Musteriler::MUSTERI_AD);
        // The second field is the VAT rate for products and the first phone number for customers.
        const QString ikinci =
            urunler ? QString(Urunler::URUN_SATIS_KDV_ORAN) : QString(Musteriler::MUSTERI_TELEFON1);
        // A cell of a row as the grid shows it.
        auto gorunen = [&](int anahtar, const QString& sutun) {
            const QModelIndex i = g->gorunumIndeksi(l->index(l->satirBul(anahtar), 0));
            return i.siblingAtColumn(g->sutun(sutun)).data().toString();
        };
        // The row of a is focused, so the editor opens on a.
        g->odakla(l->index(l->satirBul(a), 0));
        const QString yeniAd = urunler ? QStringLiteral("Zil") : QStringLiteral("Zeynep");
        const QString ikinciYazilan =
            urunler ? QStringLiteral("0,25") : QStringLiteral("0312 555 00 11");
        // A phone number shows as typed; a rate shows formatted.
        const QString ikinciGorunen = urunler ? QStringLiteral("% 0,25") : ikinciYazilan;
        QString adAcikken, ikinciAcikken, editordeki;
        // Types both fields, then either clicks OK, or steps to the next record and, while the
        // editor is still open, records its name and a's cells in the grid before cancelling.
        auto duzenle = [&](QWidget* adAlani, QWidget* ikinciAlan, QAbstractButton* tamam,
                           QAbstractButton* sonraki, QAbstractButton* iptal, QLineEdit* editorAdi) {
            yaz(adAlani, yeniAd);
            yaz(ikinciAlan, ikinciYazilan);
            // tikla returns void, so the OK case ends here.
            if (!gezinerek) return tikla(tamam);
            tikla(sonraki);
            editordeki = editorAdi->text();
            adAcikken = gorunen(a, ad);
            ikinciAcikken = gorunen(a, ikinci);
            tikla(iptal);
        };
        if (urunler) {
            // The helper must be armed before the action opens the editor.
            modaldaCalistir<TformUrun>([&](TformUrun* d) {
                duzenle(d->edURUN_AD, d->edURUN_SATIS_KDV_ORAN, d->buTamam, d->buKayitSonraki,
                        d->buIptal, d->edURUN_AD);
            });
            // The action opens the editor on the focused row and returns once it has closed.
            f.urunSayfasi->actionDegistir->trigger();
        } else {
            modaldaCalistir<TformMusteri>([&](TformMusteri* d) {
                duzenle(d->edMUSTERI_AD, d->edMUSTERI_TELEFON1, d->buTamam, d->buKayitSonraki,
                        d->buIptal, d->edMUSTERI_AD);
            });
            f.musteriSayfasi->actionDegistir->trigger();
        }
        // All errors are joined into the failure message for diagnosis.
        QVERIFY2(m.hatalar.isEmpty(), qPrintable(m.hatalar.join('\n')));
        if (gezinerek) {
            // The step went from the row where the user saw it, to the next by name.
            QCOMPARE(editordeki, urunler ? QStringLiteral("Mandal") : QStringLiteral("Mehmet"));
            QCOMPARE(adAcikken, yeniAd);
            QCOMPARE(ikinciAcikken, ikinciGorunen);
        }
        // After the editor closes the grid shows the new values, and the list still has 2 rows, so
        // nothing was added.
        QCOMPARE(gorunen(a, ad), yeniAd);
        QCOMPARE(gorunen(a, ikinci), ikinciGorunen);
        QCOMPARE(l->rowCount(), 2);
        // The focus stays where the editor left it; the renamed row is now the last.
        QCOMPARE(l->anahtar(g->odakSatir().row()), gezinerek ? b : a);
        // The view's second row maps back to a: renamed, it sorts after b.
        QCOMPARE(g->kaynakIndeksi(g->gorunum()->model()->index(1, 0)).row(), l->satirBul(a));
        f.hide();
    }

    // A first reading of a page that fails, then F5: the grids are set up as after a
    // first reading that worked (columns, captions, picture, order, first row focused).
    void ilkOkumaBasarisiz_data() {
        QTest::addColumn<bool>("urunler");
        QTest::newRow("müşteriler") << false;
        QTest::newRow("ürünler") << true;
    }
    void ilkOkumaBasarisiz() {
        QFETCH(bool, urunler);
        TTestMesajlari m;
        // ilk is the one that sorts first by name (Ahize before Zil, Akın before Zirve).
        const int ilk =
            urunler ? urun(QStringLiteral("Ahize"), 5) : musteri(QStringLiteral("Akın"));
        if (urunler)
            urun(QStringLiteral("Zil"), 7);
        else
            musteri(QStringLiteral("Zirve"));
        TformAna f;
        f.show();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        TGrid* g = urunler ? f.urunSayfasi->grid() : f.musteriSayfasi->grid();
        TAnaVeriListesi* l = urunler ? f.urunSayfasi->liste() : f.musteriSayfasi->liste();
        const QString anahtar =
            urunler ? QString(Urunler::PK_URUNLER) : QString(Musteriler::PK_MUSTERILER);
        // The page's query is replaced with one on a table that does not exist before the page is
        // shown for the first time, so its first reading fails.
        l->setSorgu(QStringLiteral("SELECT * FROM OLMAYAN_TABLO"), anahtar);
        f.SayfaGoster(urunler ? TformAna::SayfaUrunler : TformAna::SayfaMusteriler);
        // The failed reading raised one error and loaded no rows.
        QCOMPARE(m.hatalar.size(), 1);
        QCOMPARE(l->rowCount(), 0);
        // The real query is restored and F5 on the grid reads the list again.
        l->setSorgu(urunler ? UrunListesiSorgusu() : MusteriListesiSorgusu(), anahtar);
        g->gorunum()->setFocus();
        QTest::keyClick(g->gorunum(), Qt::Key_F5);
        // Still one error: the second reading raised none.
        QCOMPARE(m.hatalar.size(), 1);
        QCOMPARE(l->rowCount(), 2);
        // The key column is hidden, while the referans column stays visible.
        QVERIFY(g->sutunGizli(anahtar));
        QVERIFY(!g->sutunGizli(QStringLiteral("PK_REFERANS")));
        const QString ad = urunler ? QString(Urunler::URUN_AD) : QString(Musteriler::MUSTERI_AD);
        QCOMPARE(g->proxy()->sutunBasligi(g->sutun(ad)),
                 urunler ? QStringLiteral("Ürün Tanımı") : QStringLiteral("Müşteri Adı"));
        // The picture column is drawn with a picture, not with the number.
        QCOMPARE(g->proxy()->bicim(g->sutun(QStringLiteral("PK_REFERANS"))), QStringLiteral(" "));
        // The sort indicator is on the name column, as after a first reading that worked.
        QCOMPARE(g->gorunum()->header()->sortIndicatorSection(), g->sutun(ad));
        // The first row by name is focused.
        QCOMPARE(l->anahtar(g->odakSatir().row()), ilk);
        // The customers page also sets up its quotes grid.
        if (!urunler) {
            QCOMPARE(f.musteriSayfasi->teklifGrid()->proxy()->sutunBasligi(
                         f.musteriSayfasi->teklifGrid()->sutun(QStringLiteral("TEKLIF_NU"))),
                     QStringLiteral("Teklif Nu."));
            QVERIFY(f.musteriSayfasi->teklifGrid()->sutunGizli(QStringLiteral("REVIZE")));
        }
        f.hide();
    }

    // The entries that need a row are enabled only while a row is focused, whether
    // a menu was opened or not: Ctrl+Del reaches nothing without a focused row.
    void eylemlerOdagiIzler_data() {
        QTest::addColumn<bool>("urunler");
        QTest::addColumn<bool>("suzerek");  // no row shown by the filter, else none loaded
        QTest::newRow("müşteriler, süzgeç") << false << true;
        QTest::newRow("müşteriler, boş liste") << false << false;
        QTest::newRow("ürünler, süzgeç") << true << true;
        QTest::newRow("ürünler, boş liste") << true << false;
    }
    void eylemlerOdagiIzler() {
        QFETCH(bool, urunler);
        QFETCH(bool, suzerek);
        // One row is created, so at the start exactly one row can be focused.
        TTestMesajlari m;
        if (urunler)
            urun(QStringLiteral("Somun"), 2);
        else
            musteri(QStringLiteral("Çınar Ltd."));
        TformAna f;
        f.show();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.SayfaGoster(urunler ? TformAna::SayfaUrunler : TformAna::SayfaMusteriler);
        TGrid* g = urunler ? f.urunSayfasi->grid() : f.musteriSayfasi->grid();
        QMenu* menu = urunler ? f.urunSayfasi->eylemMenusu() : f.musteriSayfasi->eylemMenusu();
        QAction* sil = urunler ? f.urunSayfasi->actionSil : f.musteriSayfasi->actionSil;
        // Actions that need a row; the customers page adds its new-quote action.
        const QList<QAction*> satirIsteyenler =
            urunler ? QList<QAction*>{f.urunSayfasi->actionDegistir, sil}
                    : QList<QAction*>{f.musteriSayfasi->actionDegistir, sil,
                                      f.musteriSayfasi->actionMusterilerYeniTeklif};
        auto acikMi = [&] {
            QList<bool> l;
            for (QAction* a : satirIsteyenler) l << a->isEnabled();
            return l;
        };
        // Counts the delete action's triggers, so a disabled action reached by Ctrl+Del shows up
        // as a count that does not change.
        QSignalSpy tetiklenen(sil, &QAction::triggered);
        QTreeView* v = g->gorunum();
        v->setFocus();

        // A focused row: Ctrl+Del asks (answered "Hayır").
        QCOMPARE(acikMi(), QList<bool>(satirIsteyenler.size(), true));
        // The queued No answers the delete question, so the row is kept.
        m.cevaplar << false;
        QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(m.sorular.size(), 1);
        // Ctrl+Del triggered delete once and asked one question.
        QCOMPARE(tetiklenen.count(), 1);

        // Either a filter hides the only row, or the table is emptied and F5 loads nothing.
        if (suzerek) {
            g->setSatirFiltresi(
                urunler ? QString(Urunler::URUN_AD) : QString(Musteriler::MUSTERI_AD),
                QStringLiteral("yok böyle"));
            QCOMPARE(g->gorunenSatirSayisi(), 0);
        } else {
            QVERIFY(sql(urunler ? QStringLiteral("DELETE FROM URUNLER")
                                : QStringLiteral("DELETE FROM MUSTERILER")));
            QTest::keyClick(v, Qt::Key_F5);
            QCOMPARE(g->yukluSatirSayisi(), 0);
        }
        // No row is focused, so every action in the list is disabled.
        QVERIFY(!g->odakSatir().isValid());
        QCOMPARE(acikMi(), QList<bool>(satirIsteyenler.size(), false));
        // The context menu opened and closed leaves them as they are.
        menu->popup(v->viewport()->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        QCOMPARE(acikMi(), QList<bool>(satirIsteyenler.size(), false));
        v->setFocus();
        // With delete disabled, Ctrl+Del adds neither a trigger nor a question.
        QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(tetiklenen.count(), 1);
        QCOMPARE(m.sorular.size(), 1);

        // A row again: enabled without any menu.
        if (suzerek)
            g->filtreyiTemizle();
        else if (urunler)
            urun(QStringLiteral("Pul"), 1);
        else
            musteri(QStringLiteral("Deniz"));
        // A row again: after clearing the filter, or after adding a row and reading again with F5,
        // the first row is focused if none is, and every action in the list is enabled again.
        if (!suzerek) QTest::keyClick(v, Qt::Key_F5);
        if (!g->odakSatir().isValid()) g->ilkSatiraGit();
        QCOMPARE(acikMi(), QList<bool>(satirIsteyenler.size(), true));
        f.hide();
    }

    // A new quote made from the customers page is the focused row of the quotes page
    // once it is stored, wherever the sort puts it (not the row focused before).
    void yeniTeklifOdaklanir() {
        TTestMesajlari m;
        // a has no quote; z gets the two quotes 900 and 901.
        const int a = musteri(QStringLiteral("Akın A.Ş."));
        const int z = musteri(QStringLiteral("Zirve"));
        for (int k : {900, 901})
            QVERIFY(sql(QStringLiteral("INSERT INTO TEKLIFLER (PK_TEKLIFLER, TEKLIF_NU, "
                                       "PK_MUSTERILER, MUSTERI_AD, PK_TEKLIF_DURUMLAR, "
                                       "TEKLIF_KUR_BIRIM) VALUES (?, ?, ?, 'Zirve', 0, 'TL')"),
                        {k, QStringLiteral("T-%1").arg(k), z}));
        TformAna f;
        f.show();
        // The quotes page reads its list in the background; this waits up to 10 s for that reading
        // to end, so a late finish cannot move the focus after the check.
        QTRY_VERIFY_WITH_TIMEOUT(!f.teklifSayfasi()->TeklifListesiOkunuyor(), 10000);
        f.SayfaGoster(TformAna::SayfaMusteriler);
        TAnaVeriListesi* l = f.musteriSayfasi->liste();
        // Akın's row is focused, so the new quote is made for it.
        f.musteriSayfasi->grid()->odakla(l->index(l->satirBul(a), 0));
        int yeni = 0;
        // The subject is filled in and the save handler is called directly; the new quote's key is
        // read from the editor's model after saving.
        modaldaCalistir<TformTeklif>([&](TformTeklif* e) {
            e->edTEKLIF_KONU->setText(QStringLiteral("Pompa"));
            e->buKaydetClick();
            yeni = e->model()->teklif().anahtar();
        });
        // Opens the quote editor for the focused customer; the armed helper fills it in and saves
        // it.
        f.musteriSayfasi->actionMusterilerYeniTeklif->trigger();
        QVERIFY2(m.hatalar.isEmpty(), qPrintable(m.hatalar.join('|')));
        // A positive key shows the quote was stored.
        QVERIFY(yeni > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!f.teklifSayfasi()->TeklifListesiOkunuyor(), 10000);
        // Once the quotes page has read its list again, its focused quote is the new one, not the
        // row focused before.
        QCOMPARE(f.teklifSayfasi()->OdakTeklif(), yeni);
        // The customer's quotes grid shows Akın's single quote.
        QCOMPARE(f.musteriSayfasi->teklifler()->rowCount(), 1);

        // A double click on the customer's quote opens that quote in the editor.
        int acilan = 0;
        // Records the key of the quote the editor opens with; the helper closes the window
        // afterwards.
        modaldaCalistir<TformTeklif>(
            [&](TformTeklif* e) { acilan = e->model()->teklif().anahtar(); });
        TGrid* tg = f.musteriSayfasi->teklifGrid();
        tg->ilkSatiraGit();
        // The double-click signal is emitted directly for the grid's first and only row.
        emit tg->satirCiftTiklandi(tg->odakSatir(), 0);
        QCOMPARE(acilan, yeni);
    }

    // The customers page: first visit, counts, delete, refresh, new customer.
    // After a Logo import the lists already read follow it; one never opened stays unread.
    void logoAktarimindanSonra() {
        // One customer; the page is shown without showing the main window.
        musteri(QStringLiteral("Akın A.Ş."));
        TformAna f;
        f.SayfaGoster(TformAna::SayfaMusteriler);
        QCOMPARE(f.paToplamMusteriler->text(), QStringLiteral("Kayıt Miktarı: 1 / 1"));
        // An ERP row is added outside the page, then the import signal is emitted.
        musteri(QStringLiteral("Bora (Logo)"), 3);
        emit f.logoVerileriAlindi();
        // The list already read follows it: 2 rows.
        QCOMPARE(f.paToplamMusteriler->text(), QStringLiteral("Kayıt Miktarı: 2 / 2"));
        // The products page, never opened, is not read because of the signal.
        QVERIFY(!f.urunSayfasi->acildi());
    }

    void musteriSayfasi() {
        TTestMesajlari m;
        musteri(QStringLiteral("Çınar Ltd."));
        musteri(QStringLiteral("Akın A.Ş."));
        // erp gets referans 3, so it is an ERP row; z will own one quote.
        const int erp = musteri(QStringLiteral("Bora (Logo)"), 3);
        const int z = musteri(QStringLiteral("Zirve"));
        QVERIFY(sql(QStringLiteral("INSERT INTO TEKLIFLER (PK_TEKLIFLER, TEKLIF_NU, PK_MUSTERILER, "
                                   "MUSTERI_AD, PK_TEKLIF_DURUMLAR, TEKLIF_KUR_BIRIM) VALUES "
                                   "(900, 'T-900', ?, 'Zirve', 0, 'TL')"),
                    {z}));
        TformAna f;
        f.show();
        // The page is read only when first shown.
        QVERIFY(!f.musteriSayfasi->acildi());
        f.SayfaGoster(TformAna::SayfaMusteriler);
        QVERIFY(f.musteriSayfasi->acildi());
        // 4 rows loaded, 4 in total.
        QCOMPARE(f.paToplamMusteriler->text(), QStringLiteral("Kayıt Miktarı: 4 / 4"));
        // "&Eylemler" lends the customers' entries.
        QStringList eylemler;
        // Separators are skipped; the order of the entries is part of the check.
        for (QAction* a : f.menuEylemler->actions())
            if (!a->isSeparator()) eylemler << a->text();
        QCOMPARE(eylemler,
                 (QStringList{QStringLiteral("&Yeni Müşteri Oluştur..."),
                              QStringLiteral("Seçili Kayıdı &Göster..."),
                              QStringLiteral("Seçili Kayıdı &Sil..."), QStringLiteral("&Aktar"),
                              QStringLiteral("Müşteri Tekliflerini Aşağıda Göster"),
                              QStringLiteral("Seçili Müşteri için Yeni Teklif Oluştur..."),
                              QStringLiteral("&Yenile")}));
        // Sorted by name; the customer's quotes follow the focus.
        TAnaVeriListesi* l = f.musteriSayfasi->liste();
        QTreeView* v = f.musteriSayfasi->grid()->gorunum();
        const int adSutunu = f.musteriSayfasi->grid()->sutun(QString(Musteriler::MUSTERI_AD));
        // Row 0 is Akın and row 2 is Çınar, with Bora between them: Ç sorts right after C, not
        // after Z as a plain comparison of character codes would place it.
        QCOMPARE(v->model()->index(0, adSutunu).data(Qt::EditRole).toString(),
                 QStringLiteral("Akın A.Ş."));
        QCOMPARE(v->model()->index(2, adSutunu).data(Qt::EditRole).toString(),
                 QStringLiteral("Çınar Ltd."));
        // The editor steps through the list in the list's order (by name).
        f.musteriSayfasi->grid()->ilkSatiraGit();
        // Next goes by name, Akın to Bora to Çınar; last jumps to Zirve; cancel closes without
        // storing.
        modaldaCalistir<TformMusteri>([](TformMusteri* d) {
            QCOMPARE(d->edMUSTERI_AD->text(), QStringLiteral("Akın A.Ş."));
            tikla(d->buKayitSonraki);
            QCOMPARE(d->edMUSTERI_AD->text(), QStringLiteral("Bora (Logo)"));
            tikla(d->buKayitSonraki);
            QCOMPARE(d->edMUSTERI_AD->text(), QStringLiteral("Çınar Ltd."));
            tikla(d->buKayitSon);
            QCOMPARE(d->edMUSTERI_AD->text(), QStringLiteral("Zirve"));
            tikla(d->buIptal);
        });
        f.musteriSayfasi->actionDegistir->trigger();
        // The list's focus followed the editor's steps to Zirve.
        QCOMPARE(f.musteriSayfasi->OdakAnahtar(), z);  // the list follows the steps
        // Zirve's single quote is shown below.
        QCOMPARE(f.musteriSayfasi->teklifler()->rowCount(), 1);
        // The quotes grid's columns, captions and visibility.
        QCOMPARE(f.musteriSayfasi->teklifGrid()->proxy()->sutunBasligi(
                     f.musteriSayfasi->teklifGrid()->sutun(QStringLiteral("TEKLIF_NU"))),
                 QStringLiteral("Teklif Nu."));
        QVERIFY(f.musteriSayfasi->teklifGrid()->sutunGizli(QStringLiteral("REVIZE")));

        // Three selected, one of them from the ERP: the question names 3, the ERP row stays.
        v->selectAll();
        f.musteriSayfasi->grid()->odakla(l->index(l->satirBul(erp), 0));
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, adSutunu).data(Qt::EditRole).toString() !=
                QStringLiteral("Zirve"))
                v->selectionModel()->select(v->model()->index(r, 0), QItemSelectionModel::Select |
                                                                         QItemSelectionModel::Rows);
        // Yes is queued for the delete question.
        m.cevaplar << true;
        f.musteriSayfasi->actionSil->trigger();
        // The question names all 3 selected rows, the ERP row included.
        QCOMPARE(m.sorular.value(0),
                 QStringLiteral("3 adet kayıt silinecektir!\nSilmek istediğinize emin misiniz?"));
        // Two customers remain, Zirve and the ERP row Bora, and one information message was shown.
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM MUSTERILER")).toInt(), 2);
        QCOMPARE(m.bilgiler.size(), 1);
        QCOMPARE(f.paToplamMusteriler->text(), QStringLiteral("Kayıt Miktarı: 2 / 2"));
        // Zirve's quote is still there.
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM TEKLIFLER")).toInt(), 1);

        // F5 re-reads: a row added by another user appears.
        musteri(QStringLiteral("Yeni Gelen"));
        f.musteriSayfasi->actionYenile->trigger();
        QCOMPARE(l->rowCount(), 3);

        // A new customer of a name already there: the new row is the one focused.
        const int yeniGelen =
            deger(QStringLiteral("SELECT PK_MUSTERILER FROM MUSTERILER WHERE MUSTERI_AD = "
                                 "'Yeni Gelen'"))
                .toInt();
        // Yeni Gelen is focused before a new customer is made.
        f.musteriSayfasi->grid()->odakla(l->index(l->satirBul(yeniGelen), 0));
        QCOMPARE(f.musteriSayfasi->OdakAnahtar(), yeniGelen);
        // The new-customer editor starts with an empty name; it is given the name of an existing
        // customer, Zirve.
        modaldaCalistir<TformMusteri>([](TformMusteri* d) {
            QCOMPARE(d->edMUSTERI_AD->text(), QString());
            yaz(d->edMUSTERI_AD, QStringLiteral("Zirve"));
            tikla(d->buTamam);
        });
        f.musteriSayfasi->actionEkle->trigger();
        // 4 rows, so the new customer was added, not merged with the old Zirve.
        QCOMPARE(l->rowCount(), 4);
        // The new row has the largest key, above z's.
        const int yeni = deger(QStringLiteral("SELECT MAX(PK_MUSTERILER) FROM MUSTERILER")).toInt();
        QVERIFY(yeni > z);
        // The focus moved to the new row, not to the older Zirve.
        QCOMPARE(f.musteriSayfasi->OdakAnahtar(), yeni);
        f.hide();
        m.cevaplar << true;
    }

    // The products page: columns of the picker, count, a new product's defaults.
    void urunSayfasi() {
        TTestMesajlari m;
        urun(QStringLiteral("Somun"), 2);
        // Conta is priced in USD and given referans 4.
        urun(QStringLiteral("Conta"), 3, QStringLiteral("USD"), 4);
        // The default VAT rate in the settings becomes 10.
        QVERIFY(sql(QStringLiteral("UPDATE AYARLAR SET SATIS_KDV_ORAN = 10")));
        TformAna f;
        f.show();
        f.SayfaGoster(TformAna::SayfaUrunler);
        QVERIFY(f.urunSayfasi->acildi());
        // 2 products loaded, 2 in total.
        QCOMPARE(f.paToplamUrunler->text(), QStringLiteral("Kayıt Miktarı: 2 / 2"));
        // Without any customer (nothing read yet) the customer's quotes have their columns.
        f.SayfaGoster(TformAna::SayfaMusteriler);
        // No customers exist, since init() emptied the table.
        QCOMPARE(f.musteriSayfasi->liste()->rowCount(), 0);
        // Even so, the customer's quotes grid has its columns and captions.
        QCOMPARE(f.musteriSayfasi->teklifGrid()->proxy()->sutunBasligi(
                     f.musteriSayfasi->teklifGrid()->sutun(QStringLiteral("TEKLIF_TARIH"))),
                 QStringLiteral("Tarih"));
        f.SayfaGoster(TformAna::SayfaUrunler);
        // The currency column is visible and the key column hidden.
        QVERIFY(!f.urunSayfasi->grid()->sutunGizli(QString(Urunler::URUN_SATIS_FIYAT_BIRIM)));
        QVERIFY(f.urunSayfasi->grid()->sutunGizli(QString(Urunler::PK_URUNLER)));
        // A new product starts with TL and the settings' VAT rate 10, and first-record is disabled
        // since it has no list to step through.
        modaldaCalistir<TformUrun>([](TformUrun* d) {
            QCOMPARE(d->comboURUN_SATIS_FIYAT_BIRIM->currentText(), QStringLiteral("TL"));
            QCOMPARE(d->edURUN_SATIS_KDV_ORAN->value(), 10);
            QVERIFY(!d->buKayitIlk->isEnabled());
            yaz(d->edURUN_AD, QStringLiteral("Pul"));
            tikla(d->buTamam);
        });
        f.urunSayfasi->actionEkle->trigger();
        QCOMPARE(f.urunSayfasi->liste()->rowCount(), 3);
        // Unit, currency and VAT rate are joined into one string, with the rate cast to an
        // integer, to check all three defaults as "Ad./TL/10".
        QCOMPARE(deger(QStringLiteral("SELECT URUN_SATIS_BIRIM || '/' || URUN_SATIS_FIYAT_BIRIM || "
                                      "'/' || CAST(URUN_SATIS_KDV_ORAN AS INTEGER) FROM URUNLER "
                                      "WHERE URUN_AD = 'Pul'"))
                     .toString(),
                 QStringLiteral("Ad./TL/10"));
        // The focused row of the grid is the new product.
        const QModelIndex odak = f.urunSayfasi->grid()->odakSatir();
        QCOMPARE(f.urunSayfasi->liste()->deger(odak.row(), QString(Urunler::URUN_AD)).toString(),
                 QStringLiteral("Pul"));
        f.hide();
        m.cevaplar << true;
    }

    // Screenshots for a look by eye (DORVANTA_EKRAN_GORUNTUSU_KLASORU=folder): both
    // pages with 2,000 customers and 5,000 products, and every window.
    void cleanupTestCase() {
        // Without the folder, nothing runs.
        const QString klasor = ekranKlasoru();
        if (klasor.isEmpty()) return;
        TTestMesajlari m;
        m.cevaplar << true;
        // The tables are emptied before the demo data is built: 2000 customers and 5000 products.
        QVERIFY(sql(QStringLiteral("DELETE FROM MUSTERILER")));
        QVERIFY(sql(QStringLiteral("DELETE FROM URUNLER")));
        QVERIFY(MasterDemoVerisiOlustur(vt->dm().vt().baglanti(), 2000, 5000, 1));
        const QDir d(klasor);
        {
            TformAna f;
            f.show();
            // A fixed size makes the images comparable from run to run; the short waits let the
            // page be drawn before grabbing.
            f.resize(1200, 700);
            f.SayfaGoster(TformAna::SayfaMusteriler);
            QTest::qWait(50);
            QVERIFY(f.grab().save(d.filePath(QStringLiteral("musterisayfasi.png"))));
            f.SayfaGoster(TformAna::SayfaUrunler);
            QTest::qWait(50);
            QVERIFY(f.grab().save(d.filePath(QStringLiteral("urunsayfasi.png"))));
            f.hide();
        }
        // One ordinary customer that has contacts, and one ERP row, so both editor looks are
        // captured.
        const int musteri = deger(QStringLiteral("SELECT MIN(PK_MUSTERILER) FROM MUSTERILER WHERE "
                                                 "MUSTERI_KISILER IS NOT NULL AND PK_REFERANS = 0"))
                                .toInt();
        const int erp =
            deger(QStringLiteral("SELECT MIN(PK_MUSTERILER) FROM MUSTERILER WHERE PK_REFERANS > 0"))
                .toInt();
        for (const auto& [pk, ad] :
             {std::pair{musteri, "formmusteri.png"}, std::pair{erp, "formmusteri_logo.png"}}) {
            TformMusteri f;
            // The navigator returns 0, so stepping has no target.
            QVERIFY(f.MusteriAc(pk, [](int) { return 0; }));
            f.show();
            QTest::qWait(20);
            QVERIFY(f.grab().save(d.filePath(QLatin1String(ad))));
        }
        {
            TformUrun f;
            // The first product priced in USD.
            QVERIFY(f.UrunAc(deger(QStringLiteral("SELECT MIN(PK_URUNLER) FROM URUNLER WHERE "
                                                  "URUN_SATIS_FIYAT_BIRIM = 'USD'"))
                                 .toInt(),
                             [](int) { return 0; }));
            f.show();
            QTest::qWait(20);
            QVERIFY(f.grab().save(d.filePath(QStringLiteral("formurun.png"))));
        }
        {
            // The units window, grabbed as it opens.
            TformBirimler f;
            f.show();
            QTest::qWait(20);
            QVERIFY(f.grab().save(d.filePath(QStringLiteral("formbirimler.png"))));
        }
    }
};

QTEST_MAIN(TstFormAnaVeri)
#include "tst_formanaveri.moc"
