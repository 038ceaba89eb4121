/*
 * Exercises the update window, the main window's update notice and the login's self-update against
 * a local HTTP update repository and a scratch program folder. initTestCase builds one database
 * and one repository for the whole class. Before each test, init signs in as an administrator,
 * republishes the offered version, points the shared settings at the repository, makes a fresh
 * program folder and clears the stored update columns. Service restarts go to a TYedekHizmet that
 * only records the names asked for, message boxes go to TTestMesajlari, and resim saves a
 * screenshot of each state.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "access/ui/formlogin.h"
#include "admin/ui/formguncelle.h"
#include "guncellemedeposu.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"
#include "workspace/formana.h"

namespace {
// The version the repository offers unless a test publishes another. It is expected in the
// window's messages, in the stored UYG_SURUMNU and in the status tooltip.
const QString kSunulan = QStringLiteral("1.0.99.1");
const QString kResimler = QStringLiteral("/tmp/h17b");

// Saves the widget's current rendering as ad.png, creating the folder first. A failed save does
// not fail the test.
void resim(QWidget* w, const QString& ad) {
    QDir().mkpath(kResimler);
    w->grab().save(QDir(kResimler).filePath(ad + QStringLiteral(".png")));
}
}  // namespace

class TstFormGuncelle : public QObject {
    Q_OBJECT
    // The main window's automatic check is still running.
    static bool kontrolSuruyor(const TformAna& f) {
        // The check shows up as a child object named guncellemeKontrolu of the status pane, so
        // finding none means no check is in flight.
        return f.statusGuncelleme->findChild<QObject*>(QStringLiteral("guncellemeKontrolu")) !=
               nullptr;
    }
    // The database and repository live for the whole class, while the program folder is replaced
    // in every init.
    std::unique_ptr<TTestVeritabani> vt;
    std::unique_ptr<TGuncellemeDeposu> depo;
    std::unique_ptr<TProgramKlasoru> klasor;

    // Writes the repository address and public key into the shared settings the windows read. A
    // failed write fails the current test.
    void ayarla(const QString& sunucu, const QString& anahtar) {
        TAyarDosyasi& ini = vt->dm().ayarlar().ortak();
        QVERIFY(GuncellemeAyari::Sunucu.yaz(ini, sunucu));
        QVERIFY(GuncellemeAyari::AcikAnahtar.yaz(ini, anahtar));
    }

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        depo = std::make_unique<TGuncellemeDeposu>();
    }
    // The repository is republished before its address is written, and the folder is set before
    // any window is built. Clearing the UYG_ columns keeps a version stored by an earlier test out
    // of this one.
    void init() {
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        depo->hazirla(kSunulan);
        ayarla(depo->sunucu.kok(), depo->acikAnahtar());
        klasor = std::make_unique<TProgramKlasoru>();
        ProgramDosyalari::setKlasor(klasor->yol());
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral(
            "UPDATE AYARLAR SET UYG_1 = NULL, UYG_1_IMZA = NULL, UYG_SURUMNU = NULL, "
            "UYG_MANIFEST = NULL, UYG_MANIFEST_IMZA = NULL")));
    }
    void cleanup() { ProgramDosyalari::setKlasor(QString()); }

    // Before and after the check, during and after the update.
    void guncelleme() {
        TYedekHizmet hizmet;
        TformGuncelle f;
        f.setHizmetDenetimi(&hizmet);
        bool bitirildi = false;
        // Capturing programiBitir lets the test check that buKapat calls it.
        f.programiBitir = [&] { bitirildi = true; };
        // Before show no check has run: the message is the pending one and all three buttons are
        // hidden.
        QCOMPARE(f.windowTitle(), QStringLiteral("Uygulama Güncelle"));
        QCOMPARE(f.laMesaj->text(), QStringLiteral("Uygulama sürümü kontrol ediliyor..."));
        QVERIFY(f.GuncellemeAdresi.endsWith(QLatin1String("/norvek/YazilimGuncellemeleri/")));
        QVERIFY(f.buGuncelle->isHidden() && f.buKapat->isHidden() &&
                f.buYenidenCalistir->isHidden());
        resim(&f, QStringLiteral("1-kontrol-oncesi"));

        f.show();
        // Showing the window starts the check, and buGuncelle appears once an offer is found.
        QTRY_VERIFY(f.buGuncelle->isVisible());
        QCOMPARE(f.laMesaj->text(),
                 QStringLiteral("Halen kullanmakta olduğunuz uygulamanın güncel sürümü mevcuttur:\n"
                                "Mevcut sürüm: ") +
                     SurumNumarasi() + QStringLiteral("\nGüncel sürüm: ") + kSunulan);
        resim(&f, QStringLiteral("2-kontrol-sonrasi"));

        // The program file comes slowly: a picture while it comes.
        THttpSunucu::Yanit yavas;
        yavas.govde = depo->yeniProgram;
        yavas.gecikmeMs = 600;
        // Only a third of the body is sent at first and the rest is held by the 600 ms delay. The
        // 300 ms timer therefore reads progress mid-download, exactly at ilkBayt bytes.
        yavas.ilkBayt = yavas.govde.size() / 3;
        depo->sunucu.koy(TGuncellemeDeposu::yol(ProgramDosyalari::Program()), yavas);
        QString indirilirken;
        int ilerleme = -1;
        // This timer fires inside click(), which returns only after the whole update. That works
        // only because the window keeps processing events while it downloads.
        QTimer::singleShot(300, &f, [&] {
            indirilirken = f.laMesaj->text();
            ilerleme = f.progressBar->value();
            resim(&f, QStringLiteral("3-indirilirken"));
        });
        f.buGuncelle->click();
        // File 1 of 2 is the program file, listed first in the manifest.
        QCOMPARE(indirilirken, QStringLiteral("Dosya 1/2 indiriliyor..."));
        QCOMPARE(ilerleme, yavas.ilkBayt);
        QCOMPARE(f.laMesaj->text(),
                 QStringLiteral("Uygulama başarıyla güncellenmiştir.\nGüncel sürüm: ") + kSunulan +
                     QStringLiteral("\nUygulamayı kapatıp yeniden çalıştırınız..."));
        QVERIFY(f.buGuncelle->isHidden());
        QVERIFY(f.buIptal->isHidden());
        QVERIFY(f.buKapat->isVisible());
        QVERIFY(f.buYenidenCalistir->isVisible());
        QVERIFY(!f.progressBar->isTextVisible());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        resim(&f, QStringLiteral("4-guncelleme-sonrasi"));
        // The new program replaces the old one, and the old one moves to the Eski name, replacing
        // "daha eski program". The service is restarted exactly once.
        QCOMPARE(klasor->oku(ProgramDosyalari::Program()), depo->yeniProgram);
        QCOMPARE(klasor->oku(ProgramDosyalari::Eski(ProgramDosyalari::Program())),
                 klasor->eskiProgram);
        QCOMPARE(hizmet.istenen, QStringList{QStringLiteral("zelvora")});
        QCOMPARE(vtMetin(vt->dm(), QStringLiteral("SELECT UYG_SURUMNU FROM AYARLAR")), kSunulan);
        f.buKapat->click();
        QVERIFY(bitirildi);
    }

    // A refused download: the reason in the window and in a message box, "&İptal"
    // stays, nothing changed.
    void reddedilenGuncelleme() {
        // The program on the server is not the one the manifest lists.
        QByteArray baska = depo->yeniProgram;
        // Changing one byte keeps the size but no longer matches the SHA-256 that the manifest
        // lists.
        baska[5] = 'X';
        depo->koy(ProgramDosyalari::Program(), baska);
        TYedekHizmet hizmet;
        TTestMesajlari m;
        TformGuncelle f;
        f.setHizmetDenetimi(&hizmet);
        // The check is run directly, without showing the window.
        QCOMPARE(f.SurumKontrol(), kSunulan);
        // A snapshot including hidden files, so any leftover partial download would show up in the
        // comparison below.
        const QMap<QString, QByteArray> once = klasor->hepsi();
        f.buGuncelleClick();
        QCOMPARE(m.hatalar.size(), 1);
        QVERIFY2(m.hatalar.first().contains(QStringLiteral("Dorvanta reddedildi")),
                 qPrintable(m.hatalar.first()));
        // The window shows the same text as the single error box.
        QCOMPARE(f.laMesaj->text(), m.hatalar.first());
        QVERIFY(f.buGuncelle->isHidden());
        QVERIFY(!f.buIptal->isHidden());
        QVERIFY(f.buKapat->isHidden() && f.buYenidenCalistir->isHidden());
        QCOMPARE(klasor->hepsi(), once);
        // A refused download stores no version in the database.
        QVERIFY(vtMetin(vt->dm(), QStringLiteral("SELECT UYG_SURUMNU FROM AYARLAR")).isEmpty());
        QVERIFY(hizmet.istenen.isEmpty());
        resim(&f, QStringLiteral("9-imzasiz-program-reddedildi"));
    }

    // The messages of a check without an offer.
    void teklifYok_data() {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QString>("mesaj");
        const QString guncel = QStringLiteral(
            "Halen kullanmakta olduğunuz uygulama sürümü günceldir ve daha yeni bir sürümü "
            "yoktur.");
        QTest::newRow("başka ana sürüm") << "2.0.0.1" << guncel;
        QTest::newRow("liste bozulmuş")
            << "bozuk"
            << "Güncelleme sunucusuna erişmede sorun var!\nDaha sonra tekrar deneyiniz...";
        QTest::newRow("sunucu yok")
            << "sunucu yok"
            << "Güncelleme sunucusuna erişmede sorun var!\nDaha sonra tekrar deneyiniz...";
        QTest::newRow("imzasız liste")
            << "imzasız"
            << "Güncelleme sunucusuna erişmede sorun var!\nDaha sonra tekrar deneyiniz...";
    }
    void teklifYok() {
        QFETCH(QString, durum);
        QFETCH(QString, mesaj);
        if (durum == QStringLiteral("2.0.0.1")) depo->hazirla(durum);
        if (durum == QStringLiteral("bozuk"))
            depo->koy(Manifest::kDosyaAdi,
                      depo->manifest(kSunulan).Metin().replace("1.0.99.1", "1.0.99.2"));
        // Nothing listens on port 1 of the loopback address, so the request cannot connect.
        if (durum == QStringLiteral("sunucu yok"))
            ayarla(QStringLiteral("http://127.0.0.1:1"), depo->acikAnahtar());
        // Without its signature file the manifest is not trusted, and the check reports a server
        // problem.
        if (durum == QStringLiteral("imzasız"))
            depo->sunucu.kaldir(TGuncellemeDeposu::yol(Manifest::kImzaAdi));
        TformGuncelle f;
        QVERIFY(f.SurumKontrol().isEmpty());
        // startsWith allows further text after the expected message.
        QVERIFY2(f.laMesaj->text().startsWith(mesaj), qPrintable(f.laMesaj->text()));
        QVERIFY(f.buGuncelle->isHidden());
        if (durum == QStringLiteral("imzasız")) resim(&f, QStringLiteral("5-imzasiz-surum"));
    }

    // From the system package the window only says that a new version exists.
    void paketKurulumu() {
        // A folder under /usr/lib counts as a package installation. The window names the package
        // manager and keeps buGuncelle hidden, yet it still reports the offered version.
        ProgramDosyalari::setKlasor(QStringLiteral("/usr/lib/dorvanta"));
        TformGuncelle f;
        f.show();
        QTRY_VERIFY(f.laMesaj->text().contains(QStringLiteral("paket yöneticisi")));
        QCOMPARE(f.sunulanSurum(), kSunulan);
        QVERIFY(f.buGuncelle->isHidden());
        resim(&f, QStringLiteral("6-paket-kurulumu"));
    }

    // Only an administrator's main window checks, and only it shows the notice.
    void bildirim_data() {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<bool>("gorunur");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1 yönetici") << 1 << true;
        QTest::newRow("2") << 2 << false;
    }
    void bildirim() {
        QFETCH(int, yetki);
        QFETCH(bool, gorunur);
        // The session level is set before the main window is built, because the window decides at
        // show whether its timer runs.
        vt->dm().oturum().Ac(QStringLiteral("kullanici"), yetki);
        depo->sunucu.temizle();
        depo->hazirla(kSunulan);
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The timer runs only for level 1.
        QCOMPARE(f.timerGuncelle->isActive(), gorunur);
        // A tick now, not a minute later; for the others a tick forced all the same.
        f.timerGuncelle->setInterval(1);
        f.timerGuncelle->start();
        // An inactive timer and no check child together mean the tick, and any check it started,
        // have ended.
        QTRY_VERIFY(!f.timerGuncelle->isActive());
        QTRY_VERIFY(!kontrolSuruyor(f));
        QCOMPARE(f.statusGuncelleme->isVisible(), gorunur);
        // Only the administrator's tick fetches the manifest, once. For the other levels the
        // forced tick requests nothing.
        QCOMPARE(depo->sunucu.sayi(TGuncellemeDeposu::yol(Manifest::kDosyaAdi)), gorunur ? 1 : 0);
        if (gorunur) {
            QCOMPARE(f.statusGuncelleme->toolTip(),
                     QStringLiteral("Yazılımın yeni sürümü var: ") + kSunulan);
            resim(&f, QStringLiteral("7-ana-pencere-bildirim"));
            // A double click on the pane opens the update window.
            bool acildi = false;
            // The double click opens the update window modally and blocks. This zero-delay timer
            // runs inside that modal loop, records the dialog and rejects it, so mouseDClick
            // returns.
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<TformGuncelle*>(QApplication::activeModalWidget());
                acildi = d != nullptr;
                if (d) d->reject();
            });
            QTest::mouseDClick(f.statusGuncelleme, Qt::LeftButton);
            QVERIFY(acildi);
        }
        TTestMesajlari m;
        m.cevaplar << true;
        // Closing the main window shows a question, and the queued true answers it.
        f.close();
    }

    // A server that cannot be reached says nothing in the main window.
    void bildirimSunucuYok() {
        ayarla(QStringLiteral("http://127.0.0.1:1"), depo->acikAnahtar());
        TformAna f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Created before the tick so that any message box during the failed check is caught and
        // counted below.
        TTestMesajlari m;
        f.timerGuncelle->setInterval(1);
        f.timerGuncelle->start();
        QTRY_VERIFY(!f.timerGuncelle->isActive());
        QTRY_VERIFY(!kontrolSuruyor(f));
        QVERIFY(f.statusGuncelleme->isHidden());
        QVERIFY(m.hepsi().isEmpty());
        m.cevaplar << true;
        f.close();
    }

    // The check runs beside the window: while the server holds its answer, the
    // window's thread is free (the test itself runs on it); the notice comes when
    // the answer does. A window closed during a check stops it.
    void bildirimPencereyiBekletmez_data() {
        QTest::addColumn<bool>("kapat");
        QTest::newRow("cevap gelir") << false;
        QTest::newRow("pencere kapanır") << true;
    }
    void bildirimPencereyiBekletmez() {
        QFETCH(bool, kapat);
        const QByteArray yol = TGuncellemeDeposu::yol(Manifest::kDosyaAdi);
        THttpSunucu::Yanit y;
        y.govde = depo->manifest(kSunulan).Metin();
        // tut holds the response on the server until birak, keeping the check waiting.
        y.tut = true;
        depo->sunucu.koy(yol, y);
        auto f = std::make_unique<TformAna>();
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        f->timerGuncelle->setInterval(1);
        f->timerGuncelle->start();
        // Waits until the server has received the request.
        QTRY_COMPARE(depo->sunucu.sayi(yol), 1);
        // Here while the check still waits for the server.
        QCOMPARE(depo->sunucu.tutulan(), 1);
        QVERIFY(kontrolSuruyor(*f));
        QVERIFY(f->statusGuncelleme->isHidden());
        TTestMesajlari m;
        m.cevaplar << true;
        if (kapat) {
            f->close();
            // Destroying the window while the response is still held proves that closing does not
            // wait for the server's answer.
            f.reset();  // waits for the check, which ends without its answer
            // Releasing afterwards frees the held connection on the server.
            depo->sunucu.birak();
            return;
        }
        depo->sunucu.birak();
        // The notice appears only once the held answer arrives.
        QTRY_VERIFY(f->statusGuncelleme->isVisible());
        QCOMPARE(f->statusGuncelleme->toolTip(),
                 QStringLiteral("Yazılımın yeni sürümü var: ") + kSunulan);
        f->close();
    }

    // The login replaces its own program file from the database only when the
    // stored manifest's signature holds and lists it; otherwise it says why and
    // signs the user in.
    void giris_data() {
        QTest::addColumn<bool>("dogruImza");
        QTest::newRow("doğru imza") << true;
        QTest::newRow("yanlış imza") << false;
    }
    void giris() {
        QFETCH(bool, dogruImza);
        const QByteArray liste = depo->manifest(kSunulan).Metin();
        // The wrong case signs the same text with a fresh key pair's private key, so the signature
        // cannot match the configured public key.
        const QString imza =
            dogruImza ? depo->imza(liste) : *Imza::Imzala(liste, Imza::AnahtarUret().gizli);
        QVERIFY(surumuKaydet(vt->dm().vt(), depo->yeniProgram, depo->yeniHizmet, kSunulan, liste,
                             imza));
        // Signs out with an empty user at level 0, so the login starts with no session.
        vt->dm().oturum().Ac(QString(), 0);
        TTestMesajlari m;
        TformLogin f;
        // A local login opens the test's database file through the embedded engine.
        f.checkYerel->setChecked(true);
        f.edVeritabani->setText(vt->bilgi().veritabani);
        f.edKullaniciAdi->setText(QStringLiteral("admin"));
        f.edKullaniciParola->setText(TTestVeritabani::yoneticiParolasi());
        f.buTamamClick();
        const QString p = ProgramDosyalari::Program();
        if (dogruImza) {
            QCOMPARE(f.Mesaj(), QStringLiteral("Uygulama güncellendi...\nGüncel sürüm için "
                                               "uygulamayı yeniden çalıştırınız..."));
            QVERIFY(!f.buTamam->isEnabled());
            QVERIFY(!f.buYenidenCalistir->isHidden());
            // Rejected with buTamam disabled: the login stops after replacing the program and asks
            // for a restart instead of signing the user in.
            QCOMPARE(f.result(), int(QDialog::Rejected));
            QVERIFY(vt->dm().oturum().kullanici().isEmpty());  // the user is not checked
            QCOMPARE(klasor->oku(p), depo->yeniProgram);
            QCOMPARE(klasor->oku(ProgramDosyalari::Eski(p)), klasor->eskiProgram);
            resim(&f, QStringLiteral("8-giris-guncellendi"));
        } else {
            QCOMPARE(m.hatalar.size(), 1);
            QVERIFY2(m.hatalar.first().contains(QStringLiteral("reddedildi")),
                     qPrintable(m.hatalar.first()));
            // A refused update still signs the user in, leaving both program files as they were.
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(klasor->oku(p), klasor->eskiProgram);
            QCOMPARE(klasor->oku(ProgramDosyalari::Eski(p)), QByteArray("daha eski program"));
        }
    }
};

// QTEST_MAIN creates the QApplication that the windows and the override-cursor check need.
QTEST_MAIN(TstFormGuncelle)
#include "tst_formguncelle.moc"
