/*
 * Checks the settings dialog TformAyarlar against a new test database for each test. Each test
 * builds the dialog, loads it with Ac(), drives its widgets, then checks the widgets or what the
 * database holds after buTamam. hizmetiBagla swaps the service hooks so that install and uninstall
 * steps are only recorded in a THizmetKaydi. TTestMesajlari collects error and info messages and
 * supplies the file names for file choosers. init opens a level 1 session before every test, and
 * cleanup drops the database so no state carries from one test to the next.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

#include "admin/ui/formayarlar.h"
#include "core/dm1.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

class TstFormAyarlar : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> m_vt;

    // The steps the window ran, instead of running the service program.
    struct THizmetKaydi {
        // One entry per step run, holding its arguments joined by spaces, e.g. "--install
        // --silent"; tests compare the whole list, so both the number of runs and their order are
        // checked.
        QStringList calisan;
        // What hizmetKuruluMu reports; tests set it beforehand to choose between the install case
        // and the uninstall case.
        bool kurulu = false;
    };
    // The lambdas capture k by reference, so k must outlive every use of the hooks by f. Each step
    // returns a default TSonuc, which alanlarBaglanir shows counts as success, because no error
    // message follows.
    void hizmetiBagla(TformAyarlar& f, THizmetKaydi& k) {
        f.hizmetProgrami = QStringLiteral("/opt/dorvanta/zelvora");
        f.hizmetKuruluMu = [&k] { return k.kurulu; };
        f.hizmetAdimiCalistir = [&k](const THizmetAdimi& a) {
            k.calisan << a.argumanlar.join(QLatin1Char(' '));
            return TSonuc();
        };
    }

    // The window on its "Teklif" page with the payment methods "Havale" and "Nakit".
    void odemeSekilleriniAc(TformAyarlar& f) {
        // Stored as "Nakit,Havale" but the tests expect "Havale" first, so the dialog sorts the
        // list it loads.
        QVERIFY(m_vt->dm().vt().Calistir(QStringLiteral("UPDATE AYARLAR SET ODEME_SEKILLERI = ?"),
                                         {QStringLiteral("Nakit,Havale")}));
        QVERIFY(f.Ac());
        // The window must be shown and exposed, since mouse clicks and visualItemRect need a
        // laid-out, visible list.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.navbarAyarlar->setCurrentRow(1);
    }
    // Reads the rows top to bottom, so comparisons check the shown order as well as the content.
    static QStringList odemeSekilleri(const TformAyarlar& f) {
        QStringList l;
        for (int i = 0; i < f.listOdemeSekilleri->count(); ++i)
            l << f.listOdemeSekilleri->item(i)->text();
        return l;
    }

  private slots:
    // Each test gets its own database; a session with level 1 lets Ac() succeed, while acilmaz
    // shows levels 0 and 2 are refused.
    void init() {
        m_vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(m_vt->hazir(), qPrintable(m_vt->hata()));
        m_vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    }
    void cleanup() { m_vt.reset(); }

    void acilmaz_data() {
        QTest::addColumn<int>("yetki");
        QTest::newRow("0") << 0;
        QTest::newRow("2") << 2;
    }
    void acilmaz() {
        QFETCH(int, yetki);
        // Reopening the session replaces the level 1 set in init.
        m_vt->dm().oturum().Ac(QStringLiteral("satis"), yetki);
        TformAyarlar f;
        const TSonuc s = f.Ac();
        // Both the result kind and the shared no-permission text are checked, so a refusal with
        // another message also fails.
        QCOMPARE(s.tur(), TSonuc::Yetkisiz);
        QCOMPARE(s.mesaj(), YetkiYokMesaji());
    }

    void alanlarBaglanir() {
        TTestMesajlari mesajlar;
        QVERIFY(
            m_vt->dm().vt().Calistir(QStringLiteral("UPDATE AYARLAR SET SATIS_KDV_ORAN = 8.5")));
        TformAyarlar f;
        THizmetKaydi k;
        hizmetiBagla(f, k);
        QVERIFY(f.Ac());
        f.show();
        // Six pages; selecting navbar row 3 ("Döviz") must switch the stacked pages to the same
        // index 3.
        QCOMPARE(f.navbarAyarlar->count(), 6);
        QCOMPARE(f.navbarAyarlar->item(5)->text(), QStringLiteral("E-posta"));
        QCOMPARE(f.navbarAyarlar->item(3)->text(), QStringLiteral("Döviz"));
        f.navbarAyarlar->setCurrentRow(3);
        QCOMPARE(f.pcAyarlar->currentIndex(), 3);
        // Values come from the AYARLAR row of the test database, with SATIS_KDV_ORAN changed to
        // 8.5 just above.
        QCOMPARE(f.edTEKLIF_GUN->value(), 5);
        QCOMPARE(f.edSATIS_KDV_ORAN->value(), 8.5);
        QCOMPARE(f.comboTEKLIF_DOVIZ_TURU->currentText(), QStringLiteral("TL"));
        QCOMPARE(f.comboTEKLIF_DOVIZ_TURU->count(), 3);  // the currencies in use
        QCOMPARE(f.comboTEKLIF_KUR_TURU->currentText(), QStringLiteral("DÖVİZ SATIŞ"));
        QCOMPARE(f.comboRAPOR_USTBILGI_AD_STD->itemText(0), QString());
        QVERIFY(!f.checkKUR_GUNCELLE_OTO->isChecked());
        // The time editor follows the checkbox: disabled while it is unchecked, enabled once it is
        // checked.
        QVERIFY(!f.edKUR_GUNCELLE_SAAT->isEnabled());
        QCOMPARE(f.edFIRMA_LOGO->text(), QStringLiteral("<firma logosu>"));

        f.edFIRMA_AD->setText(QStringLiteral("Deneme A.Ş."));
        f.edTEKLIF_GUN->setValue(10);
        // " nakit " is trimmed and matches "Nakit" without regard to letter case, so three entries
        // leave only two rows.
        for (const char* s : {"Nakit", "Kredi kartı", " nakit "}) {
            f.edOdemeSekli->setText(QString::fromUtf8(s));
            f.buSatirEkle->click();
        }
        QCOMPARE(f.listOdemeSekilleri->count(), 2);
        f.checkKUR_GUNCELLE_OTO->setChecked(true);
        QVERIFY(f.edKUR_GUNCELLE_SAAT->isEnabled());
        f.edKUR_GUNCELLE_SAAT->setTime(QTime(10, 30));
        // GBP in use.
        auto* m = qobject_cast<QStandardItemModel*>(f.tvDovizler->model());
        QVERIFY(m);
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->item(i, 0)->text() == QLatin1String("GBP"))
                m->item(i, 2)->setCheckState(Qt::Checked);
        // The box is checked while k.kurulu is false, so saving runs exactly one install step and
        // reports one info message.
        f.buTamam->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY2(mesajlar.hatalar.isEmpty(), qPrintable(mesajlar.hatalar.join('\n')));
        QCOMPARE(k.calisan, QStringList{"--install --silent"});
        QCOMPARE(mesajlar.bilgiler, QStringList{"Kur güncelleme hizmeti kuruldu."});

        Tdm1& dm = m_vt->dm();
        QCOMPARE(vtMetin(dm, QStringLiteral("SELECT FIRMA_AD FROM AYARLAR")),
                 QStringLiteral("Deneme A.Ş."));
        QCOMPARE(vtTamsayi(dm, QStringLiteral("SELECT TEKLIF_GUN FROM AYARLAR")), 10);
        // Stored sorted, "Kredi kartı" before "Nakit", and the entry with a space is written in
        // double quotes.
        QCOMPARE(vtMetin(dm, QStringLiteral("SELECT ODEME_SEKILLERI FROM AYARLAR")),
                 QStringLiteral("\"Kredi kartı\",Nakit"));
        QCOMPARE(vtTamsayi(dm, QStringLiteral("SELECT KUR_GUNCELLE_OTO FROM AYARLAR")), 1);
        // Only the first five characters are compared, since the stored time may carry seconds.
        QCOMPARE(vtMetin(dm, QStringLiteral("SELECT KUR_GUNCELLE_SAAT FROM AYARLAR")).left(5),
                 QStringLiteral("10:30"));
        QCOMPARE(vtTamsayi(dm, QStringLiteral("SELECT KULLANILSIN FROM DOVIZLER WHERE "
                                              "PK_DOVIZLER = 'GBP'")),
                 1);
    }

    // The currencies by name in Turkish order: the dotted İ after I, before J.
    void dovizlerTurkceSirada() {
        // Column 1 holds the names. A plain code-point sort would put every İ name after "Türk
        // Lirası", because İ (U+0130) sorts above T.
        TformAyarlar f;
        QVERIFY(f.Ac());
        QStringList adlar;
        for (int i = 0; i < f.tvDovizler->model()->rowCount(); ++i)
            adlar << f.tvDovizler->model()->index(i, 1).data().toString();
        QCOMPARE(adlar, (QStringList{"A.B. Eurosu", "A.B.D. Doları", "Avustralya Doları",
                                     "Bulgar Levası", "Danimarka Kronu", "İngiliz Sterlini",
                                     "İran Riyali", "İsveç Kronu", "İsviçre Frangı", "Japon Yeni",
                                     "Kanada Dinarı", "Kuveyt Dinarı", "Norveç Kronu", "Rumen Leyi",
                                     "Rus Rublesi", "Suudi Arabistan Riyali", "Türk Lirası"}));
    }

    // Payment methods behave like the contacts of the customer editor: an entry already
    // there (in any letter case) is selected instead of added, and the box is emptied.
    void odemeSekliEkle_data() {
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("secili");
        QTest::addColumn<QString>("kalan");
        QTest::newRow("yeni") << "Cek" << QStringList{"Cek", "Havale", "Nakit"} << "Cek"
                              << "";
        QTest::newRow("var olan, başka harflerle")
            << " nAKit " << QStringList{"Havale", "Nakit"} << "Nakit"
            << "";
        // Text that is only spaces adds nothing, selects nothing and stays in the box unchanged.
        QTest::newRow("boş") << "   " << QStringList{"Havale", "Nakit"} << ""
                             << "   ";
    }
    void odemeSekliEkle() {
        QFETCH(QString, yazilan);
        QFETCH(QStringList, liste);
        QFETCH(QString, secili);
        QFETCH(QString, kalan);
        TformAyarlar f;
        odemeSekilleriniAc(f);
        // Typed key by key and clicked with the mouse, so the same signals fire as with real
        // input.
        QTest::keyClicks(f.edOdemeSekli, yazilan);
        QTest::mouseClick(f.buSatirEkle, Qt::LeftButton);
        QCOMPARE(odemeSekilleri(f), liste);
        QListWidgetItem* i = f.listOdemeSekilleri->currentItem();
        // Only a current item that is also selected counts as the selection.
        QCOMPARE(i && i->isSelected() ? i->text() : QString(), secili);
        QCOMPARE(f.edOdemeSekli->text(), kalan);
    }

    // "Çıkar" removes the selected entry only; the next one is then selected.
    void odemeSekliCikar_data() {
        QTest::addColumn<QString>("tiklanan");
        QTest::addColumn<bool>("secimKaldirilir");  // a second click with Ctrl
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("secili");
        // With no click there is no selected item, and "Çıkar" leaves the list as it is.
        QTest::newRow("hiçbiri seçilmedi") << "" << false << QStringList{"Havale", "Nakit"} << "";
        // A Ctrl-click deselects "Havale" while it stays the current item, so "Çıkar" must check
        // selection rather than the current item.
        QTest::newRow("seçimi kaldırılan")
            << "Havale" << true << QStringList{"Havale", "Nakit"} << "";
        QTest::newRow("ilk satır") << "Havale" << false << QStringList{"Nakit"} << "Nakit";
        QTest::newRow("son satır") << "Nakit" << false << QStringList{"Havale"} << "Havale";
    }
    void odemeSekliCikar() {
        QFETCH(QString, tiklanan);
        QFETCH(bool, secimKaldirilir);
        QFETCH(QStringList, liste);
        QFETCH(QString, secili);
        TformAyarlar f;
        odemeSekilleriniAc(f);
        if (!tiklanan.isEmpty()) {
            QListWidget* l = f.listOdemeSekilleri;
            const auto bulunan = l->findItems(tiklanan, Qt::MatchExactly);
            QCOMPARE(bulunan.size(), 1);
            // Clicks at the item's centre, in viewport coordinates, as a user would.
            const QPoint yer = l->visualItemRect(bulunan.first()).center();
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, yer);
            if (secimKaldirilir)
                QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::ControlModifier, yer);
            // Confirms the clicks produced the intended selection before "Çıkar" is pressed.
            QCOMPARE(bulunan.first()->isSelected(), !secimKaldirilir);
        }
        QTest::mouseClick(f.buSatirCikar, Qt::LeftButton);
        QCOMPARE(odemeSekilleri(f), liste);
        QListWidgetItem* i = f.listOdemeSekilleri->currentItem();
        QCOMPARE(i && i->isSelected() ? i->text() : QString(), secili);
    }

    // "&Tamam" runs the service program only when the switch and the service differ.
    void hizmet_data() {
        QTest::addColumn<bool>("otomatik");
        QTest::addColumn<bool>("kurulu");
        // Expected runs for each pair: a step runs only when the checkbox and kurulu differ,
        // install when checked, uninstall when not.
        QTest::addColumn<QStringList>("calisan");
        QTest::newRow("işaretli, kurulu değil")
            << true << false << QStringList{"--install --silent"};
        QTest::newRow("işaretli, kurulu") << true << true << QStringList{};
        QTest::newRow("işaretsiz, kurulu") << false << true << QStringList{"--uninstall --silent"};
        QTest::newRow("işaretsiz, kurulu değil") << false << false << QStringList{};
    }
    void hizmet() {
        QFETCH(bool, otomatik);
        QFETCH(bool, kurulu);
        QFETCH(QStringList, calisan);
        TTestMesajlari mesajlar;
        TformAyarlar f;
        THizmetKaydi k;
        k.kurulu = kurulu;
        hizmetiBagla(f, k);
        QVERIFY(f.Ac());
        // Set after Ac(), so it overrides whatever value was loaded.
        f.checkKUR_GUNCELLE_OTO->setChecked(otomatik);
        f.buTamam->click();
        QCOMPARE(k.calisan, calisan);
        // The dialog closes as accepted in all four cases, whether or not a step ran.
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }

    // A failed step is told with the program's words; the settings stay stored.
    void hizmetHatasi() {
        TTestMesajlari mesajlar;
        TformAyarlar f;
        // hizmetAdimiCalistir is left as it is, so the step really runs against a path that does
        // not exist.
        f.hizmetProgrami = QStringLiteral("/yok/zelvora");
        f.hizmetKuruluMu = [] { return false; };
        QVERIFY(f.Ac());
        f.checkKUR_GUNCELLE_OTO->setChecked(true);
        f.buTamam->click();
        QCOMPARE(mesajlar.hatalar.size(), 1);
        QVERIFY2(mesajlar.hatalar[0].contains(QStringLiteral("bulunamadı")),
                 qPrintable(mesajlar.hatalar[0]));
        // The error does not undo saving: KUR_GUNCELLE_OTO is still stored as 1.
        QCOMPARE(vtTamsayi(m_vt->dm(), QStringLiteral("SELECT KUR_GUNCELLE_OTO FROM AYARLAR")), 1);
    }

    void logo() {
        QTemporaryDir d;
        const QString png = d.filePath(QStringLiteral("LOGO.PNG"));
        QImage resim(120, 40, QImage::Format_RGB32);
        resim.fill(QColor(20, 90, 160));
        QVERIFY(resim.save(png, "PNG"));
        const QString gif = d.filePath(QStringLiteral("logo.gif"));
        // The .gif holds the same PNG bytes under another name, so only the extension differs.
        QFile::copy(png, gif);
        TTestMesajlari mesajlar;
        TformAyarlar f;
        THizmetKaydi k;
        hizmetiBagla(f, k);
        QVERIFY(f.Ac());
        // The file chooser opened by buYeniLogo returns this list.
        mesajlar.dosyalar = {png};
        f.buYeniLogo->click();
        QCOMPARE(f.belge().firmaLogoClass, QStringLiteral("TdxPNGImage"));
        QVERIFY(!f.edFIRMA_LOGO->pixmap().isNull());
        mesajlar.dosyalar = {gif};
        f.buYeniLogo->click();
        // Loading the .gif file leaves the tag at "TdxPNGImage".
        QCOMPARE(f.belge().firmaLogoClass, QStringLiteral("TdxPNGImage"));  // .gif keeps the tag
        f.buLogoSil->click();
        // Deleting clears the image bytes but keeps the tag, and the label falls back to its
        // placeholder text.
        QVERIFY(f.belge().firmaLogo.isEmpty());
        QCOMPARE(f.belge().firmaLogoClass, QStringLiteral("TdxPNGImage"));
        QCOMPARE(f.edFIRMA_LOGO->text(), QStringLiteral("<firma logosu>"));
        mesajlar.dosyalar = {png};
        f.buYeniLogo->click();
        f.buTamam->click();
        QFile dosya(png);
        QVERIFY(dosya.open(QIODevice::ReadOnly));
        const TDegerSonucu<QVariant> v =
            m_vt->dm().vt().SorguDeger(QStringLiteral("SELECT FIRMA_LOGO FROM AYARLAR"));
        QVERIFY(v);
        // The stored bytes equal the file's bytes, so the logo is kept exactly as read, not
        // re-encoded.
        QCOMPARE(v.deger().toByteArray(), dosya.readAll());
    }

    // For a look by eye (DORVANTA_EKRAN_GORUNTUSU_KLASORU=folder): every page.
    void ekranGoruntuleri() {
        const QString klasor = qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU_KLASORU");
        // Runs only when the folder variable is set; otherwise the test passes without doing
        // anything.
        if (klasor.isEmpty()) return;
        // A METINLER row and filled address, phone, payment and footer fields give the pages
        // content to show.
        QVERIFY(
            m_vt->dm().vt().Calistir(QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES (?)"),
                                     {QStringLiteral("Genel Satış Şartları")}));
        QVERIFY(m_vt->dm().vt().Calistir(
            QStringLiteral("UPDATE AYARLAR SET FIRMA_ADRES = ?, FIRMA_TELEFON = ?, "
                           "ODEME_SEKILLERI = ?, RAPOR_TEKLIF_ALT = ?"),
            {QStringLiteral("Atatürk Bulvarı No: 5\nÇankaya / ANKARA"),
             QStringLiteral("0312 111 22 33"), QStringLiteral("Nakit,\"Kredi kartı\",Havale"),
             QStringLiteral("Fiyatlarımıza KDV dahil değildir.")}));
        TformAyarlar f;
        QVERIFY(f.Ac());
        QImage resim(240, 80, QImage::Format_RGB32);
        resim.fill(QColor(230, 240, 250));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        for (int i = 0; i < f.navbarAyarlar->count(); ++i) {
            f.navbarAyarlar->setCurrentRow(i);
            // Waits 50 ms so the new page is painted before the grab; pages are saved as
            // ayarlar_1.png upward.
            QTest::qWait(50);
            QVERIFY(f.grab().save(klasor + QStringLiteral("/ayarlar_%1.png").arg(i + 1)));
        }
    }
};

QTEST_MAIN(TstFormAyarlar)
#include "tst_formayarlar.moc"
