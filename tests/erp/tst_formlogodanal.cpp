/*
 * Drives the TformLogodanAl window end to end. Each case fills its fields, clicks its buttons and
 * waits for the esitlemeBitti signal, because the run goes on while the test thread keeps running;
 * it then checks the log box, counters, progress bar, button states, the messages caught by
 * TTestMesajlari, the saved settings and the local MUSTERILER table. One TTestVeritabani serves
 * the whole class. init empties MUSTERILER and opens an admin session before each case. Logo files
 * come from ornek, which builds each size once and then reuses it. The cancellation cases hold the
 * worker on its progress signal with a semaphore, so the test can act in the middle of a run.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

#include "core/ayardosyasi.h"
#include "core/dm1.h"
#include "erp/ui/formlogodanal.h"
#include "logoornek.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"

class TstFormLogodanAl : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> m_vt;
    QTemporaryDir m_klasor;

    // Returns the path of a Logo file with `musteri` cards, their codes zero-padded to five digits
    // (7 gives "120.00007"). A file that already exists is returned as it is, so later calls with
    // the same count cost nothing. A file that cannot be prepared gives an empty path. basla/bitir
    // put all inserts in one transaction, which keeps the 3000-card file quick to build.
    QString ornek(int musteri) {
        const QString yol = m_klasor.filePath(QStringLiteral("logo-%1.db").arg(musteri));
        if (QFile::exists(yol)) return yol;
        TLogoOrnek o(yol);
        if (!o.hazir()) return {};
        o.basla();
        for (int i = 1; i <= musteri; ++i)
            o.musteri(i, QStringLiteral("120.%1").arg(i, 5, 10, QLatin1Char('0')),
                      QStringLiteral("Müşteri %1").arg(i), 0,
                      {{"CITY", "ANKARA"}, {"INCHARGE", "Ali/Veli"}});
        o.bitir();
        return yol;
    }

  private slots:
    void initTestCase() {
        m_vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(m_vt->hazir(), qPrintable(m_vt->hata()));
    }
    void init() {
        QVERIFY(m_vt->dm().vt().Calistir(QStringLiteral("DELETE FROM MUSTERILER")));
        // An admin session with level 1 is reopened for each case; the engine's yetki case shows
        // that levels 0 and 2 are refused.
        m_vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    }
    void cleanupTestCase() { m_vt.reset(); }

    void musterilerAlinir() {
        TTestMesajlari mesajlar;
        TformLogodanAl f;
        f.setSqliteDosyasi(ornek(25));
        f.show();
        // Before any run, the counter label is empty, and the server field shows localhost.
        QCOMPARE(f.laSayaclar->text(), QString());
        QCOMPARE(f.edSunucu->text(), QStringLiteral("localhost"));
        f.edKullaniciAdi->setText(QStringLiteral("logo"));
        f.edKullaniciParola->setText(QStringLiteral("Parola-1"));
        f.edTabloYilKodu->setText(QStringLiteral("010"));
        QSignalSpy bitti(&f, &TformLogodanAl::esitlemeBitti);
        // Right after the click, and before any waiting, the start button and Kapat are both
        // disabled.
        f.buEsitleMusteriler->click();
        QVERIFY(!f.buEsitleMusteriler->isEnabled());
        QVERIFY(!f.buKapat->isEnabled());
        // Waits up to 20 s; the signal's first argument is the success flag.
        QVERIFY(bitti.wait(20000));
        QVERIFY(bitti.first().first().toBool());
        QVERIFY(f.buEsitleMusteriler->isEnabled());
        QVERIFY(f.buKapat->isEnabled());
        // veriDegisti reports that the local table was changed by the run.
        QVERIFY(f.veriDegisti());
        const QStringList satirlar = f.memoGunluk->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(satirlar.first(), QStringLiteral("Müşteri Verileri"));
        QCOMPARE(satirlar.last(), QStringLiteral("Bitti."));
        // 25 is the number of cards in the file made by ornek(25).
        QVERIFY(satirlar.contains(QStringLiteral("Eşitlenecek Kayıt Miktarı: 25")));
        QCOMPARE(f.laSayaclar->text(), QStringLiteral("Eklenen: 25  Güncellenen: 0"));
        // The progress bar ends at its maximum, and both equal the record count.
        QCOMPARE(f.pbIlerleme->value(), 25);
        QCOMPARE(f.pbIlerleme->maximum(), 25);
        QCOMPARE(vtTamsayi(m_vt->dm(), QStringLiteral("SELECT COUNT(*) FROM MUSTERILER")), 25);
        // The connection worked: the five values are remembered, the password sealed.
        TAyarDosyasi ini(m_vt->dm().ayarlar().ortak().yol());
        QCOMPARE(ini.oku(QStringLiteral("LOGO"), QStringLiteral("KullaniciAdi")),
                 QStringLiteral("logo"));
        QCOMPARE(ini.oku(QStringLiteral("LOGO"), QStringLiteral("TabloYilKodu")),
                 QStringLiteral("010"));
        // The password is saved with an "sb1:" prefix instead of as typed.
        QVERIFY(ini.oku(QStringLiteral("LOGO"), QStringLiteral("KullaniciParola"))
                    .startsWith(QStringLiteral("sb1:")));
        QVERIFY(mesajlar.hatalar.isEmpty());
        // A second window reads them back, the password opened.
        TformLogodanAl g;
        // A new window reads the settings when it is built and shows the password as typed, in
        // password echo mode.
        QCOMPARE(g.edKullaniciParola->text(), QStringLiteral("Parola-1"));
        QCOMPARE(g.edKullaniciParola->echoMode(), QLineEdit::Password);

        // A screenshot is saved only when this environment variable names a folder.
        const QString klasor = qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU_KLASORU");
        if (!klasor.isEmpty()) {
            QVERIFY(QTest::qWaitForWindowExposed(&f));
            QVERIFY(f.grab().save(klasor + QStringLiteral("/logodanal.png")));
        }
    }

    // The empty-code check runs through the product button: only the refusal is logged, no error
    // dialog appears and no data changes.
    void kodBos() {
        TTestMesajlari mesajlar;
        TformLogodanAl f;
        f.setSqliteDosyasi(ornek(25));
        f.edTabloYilKodu->clear();
        QSignalSpy bitti(&f, &TformLogodanAl::esitlemeBitti);
        f.buEsitleUrunler->click();
        QVERIFY(bitti.wait(20000));
        QCOMPARE(f.memoGunluk->toPlainText(), QStringLiteral("Tablo Yıl Kodu alanını doldurunuz!"));
        QVERIFY(mesajlar.hatalar.isEmpty());
        QVERIFY(!f.veriDegisti());
    }

    // While a run goes on, the window does not close and no second run starts.
    void calisirkenKapanmaz() {
        TTestMesajlari mesajlar;
        TformLogodanAl f;
        // 3000 cards in batches of 20 make 150 batches, which keeps the run going while reject and
        // a second start are tried.
        f.setSqliteDosyasi(ornek(3000));
        f.edTabloYilKodu->setText(QStringLiteral("010"));
        f.is()->setToplamaBoyu(20);
        f.show();
        QSignalSpy bitti(&f, &TformLogodanAl::esitlemeBitti);
        f.buEsitleMusteriler->click();
        // reject is ignored during a run, so the window stays visible.
        f.reject();
        QVERIFY(f.isVisible());
        // A second start during the run gives exactly one warning, and esitlemeBitti still comes
        // only once.
        f.buEsitleUrunlerClick();
        QCOMPARE(mesajlar.uyarilar.size(), 1);
        QVERIFY(bitti.wait(60000));
        QCOMPARE(bitti.count(), 1);
        // Once the run has ended, reject closes the window.
        f.reject();
        QVERIFY(!f.isVisible());
    }

    // "İptal", or closing the window and answering Evet, stops the run after the batch
    // being stored: the rows before stay, the log says so, no error is shown. Closing
    // and answering Hayır leaves the run going. The run is held after its first batch
    // until the test has acted.
    void iptalEdilir_data() {
        QTest::addColumn<bool>("kapatarak");
        QTest::newRow("İptal düğmesi") << false;
        QTest::newRow("pencereyi kapatırken") << true;
    }
    void iptalEdilir() {
        QFETCH(bool, kapatarak);
        TTestMesajlari mesajlar;
        TformLogodanAl f;
        f.setSqliteDosyasi(ornek(100));
        f.edTabloYilKodu->setText(QStringLiteral("010"));
        f.is()->setToplamaBoyu(10);
        f.show();
        // devam starts with no permits, so the worker blocks on it until release.
        QSemaphore devam;
        std::atomic<bool> bekliyor{false};
        // DirectConnection runs the lambda in the thread that emits ilerleme, so tryAcquire holds
        // the run itself and not the GUI. It acts only at 10 of 100, that is, after the first
        // batch of 10 was stored. The 30 s timeout lets the run go on even if the test never
        // releases it.
        connect(
            f.is(), &TLogoEsitlemeIsi::ilerleme, f.is(),
            [&](int deger, int enCok) {
                if (enCok != 100 || deger != 10) return;
                bekliyor = true;
                devam.tryAcquire(1, 30000);
            },
            Qt::DirectConnection);
        QSignalSpy bitti(&f, &TformLogodanAl::esitlemeBitti);
        // Iptal is disabled while idle and enabled while a run is going.
        QVERIFY(!f.buIptal->isEnabled());
        f.buEsitleMusteriler->click();
        QVERIFY(f.buIptal->isEnabled());
        // Spins the event loop until the worker is held at its first batch.
        QTRY_VERIFY_WITH_TIMEOUT(bekliyor.load(), 20000);
        if (kapatarak) {
            // Closing during a run asks a question. With no answer queued in mesajlar.cevaplar,
            // the window stays open and the run keeps going.
            f.reject();
            QCOMPARE(mesajlar.sorular,
                     QStringList{"Eşitleme sürüyor. İptal edilip pencere kapatılsın mı?"});
            QVERIFY(f.isVisible());
            QVERIFY(f.buIptal->isEnabled());
            // The queued true answers the next question, so close asks a second time and cancels.
            // The window still stays open until the run has stopped.
            mesajlar.cevaplar << true;
            f.close();
            QCOMPARE(mesajlar.sorular.size(), 2);
            QVERIFY(f.isVisible());  // until the run has stopped
        } else {
            const QString klasor = qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU_KLASORU");
            if (!klasor.isEmpty()) {
                QVERIFY(QTest::qWaitForWindowExposed(&f));
                QVERIFY(f.grab().save(klasor + QStringLiteral("/logodanal-calisirken.png")));
            }
            // The Iptal button cancels without asking anything.
            f.buIptal->click();
            QVERIFY(mesajlar.sorular.isEmpty());
        }
        // Iptal is disabled as soon as the cancel is asked, before the held worker is let go.
        QVERIFY(!f.buIptal->isEnabled());
        // Releases the held worker; it finishes the batch it is storing and then stops.
        devam.release();
        QVERIFY(bitti.wait(20000));
        // A cancelled run reports failure, yet shows no error dialog.
        QVERIFY(!bitti.first().first().toBool());
        QVERIFY(mesajlar.hatalar.isEmpty());
        QCOMPARE(f.memoGunluk->toPlainText().split(QLatin1Char('\n')).last(),
                 QStringLiteral("Eşitleme iptal edildi; iptalden önce saklanan kayıtlar duruyor."));
        // Only the first batch of 10 stays stored.
        QCOMPARE(vtTamsayi(m_vt->dm(), QStringLiteral("SELECT COUNT(*) FROM MUSTERILER")), 10);
        QVERIFY(f.veriDegisti());
        QVERIFY(!f.buIptal->isEnabled());
        // After a close answered Evet, the window hides once the run stops. After the button, it
        // stays open until Kapat is clicked.
        QCOMPARE(f.isVisible(), !kapatarak);
        if (!kapatarak) {
            f.buKapat->click();
            QVERIFY(!f.isVisible());
        }
    }

    // A row the database refuses ends the run with the standard error display.
    void satirHatasiGosterilir() {
        // The inner block closes the TLogoOrnek before the window opens the file. Card 2's name
        // holds characters that the local columns cannot store, so its insert fails.
        const QString yol = m_klasor.filePath(QStringLiteral("hatali.db"));
        {
            TLogoOrnek o(yol);
            QVERIFY(o.musteri(1, QStringLiteral("A"), QStringLiteral("Bir")));
            QVERIFY(o.musteri(2, QStringLiteral("B"), QStringLiteral("東京")));
        }
        TTestMesajlari mesajlar;
        TformLogodanAl f;
        f.setSqliteDosyasi(yol);
        f.edTabloYilKodu->setText(QStringLiteral("010"));
        QSignalSpy bitti(&f, &TformLogodanAl::esitlemeBitti);
        f.buEsitleMusteriler->click();
        QVERIFY(bitti.wait(20000));
        QVERIFY(!bitti.first().first().toBool());
        // Exactly one error dialog appears. Its text starts with the row's position and Logo
        // reference, and the same text is the last log line.
        QCOMPARE(mesajlar.hatalar.size(), 1);
        QVERIFY2(mesajlar.hatalar[0].startsWith(QStringLiteral("2. kayıt (Logo kaydı 2")),
                 qPrintable(mesajlar.hatalar[0]));
        QCOMPARE(f.memoGunluk->toPlainText().split(QLatin1Char('\n')).last(), mesajlar.hatalar[0]);
        // Card 1 stays stored, so veriDegisti is true even though the run failed.
        QCOMPARE(vtTamsayi(m_vt->dm(), QStringLiteral("SELECT COUNT(*) FROM MUSTERILER")), 1);
        QVERIFY(f.veriDegisti());
    }

    // A refused connection is said in the log, not passed over in silence.
    void baglantiYok() {
        TTestMesajlari mesajlar;
        TformLogodanAl f;
        // For a file that does not exist, the log opens with the failed connection line and ends
        // with a text containing "bulunamadı"; no error dialog is shown.
        f.setSqliteDosyasi(m_klasor.filePath(QStringLiteral("yok.db")));
        f.edTabloYilKodu->setText(QStringLiteral("010"));
        QSignalSpy bitti(&f, &TformLogodanAl::esitlemeBitti);
        f.buEsitleMusteriler->click();
        QVERIFY(bitti.wait(20000));
        const QStringList gunluk = f.memoGunluk->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(gunluk.first(), QStringLiteral("Logo sunucusuna bağlantı SAĞLANAMADI!"));
        QVERIFY2(gunluk.last().contains(QStringLiteral("bulunamadı")), qPrintable(gunluk.last()));
        QVERIFY(mesajlar.hatalar.isEmpty());
        // With the file still missing, the check button gives a warning, and Kapat stays enabled.
        f.buBaglantiyiKontrolEt->click();
        QCOMPARE(mesajlar.uyarilar, QStringList{"Logo sunucusuna bağlantı SAĞLANAMADI!"});
        QVERIFY(f.buKapat->isEnabled());
        // With a file that is there, the check succeeds and the values are remembered.
        f.setSqliteDosyasi(ornek(25));
        f.edKullaniciAdi->setText(QStringLiteral("kontrol"));
        f.buBaglantiyiKontrolEt->click();
        QCOMPARE(mesajlar.bilgiler, QStringList{"Logo sunucusuna bağlantı sağlandı."});
        QCOMPARE(TAyarDosyasi(m_vt->dm().ayarlar().ortak().yol())
                     .oku(QStringLiteral("LOGO"), QStringLiteral("KullaniciAdi")),
                 QStringLiteral("kontrol"));
    }
};

QTEST_MAIN(TstFormLogodanAl)
#include "tst_formlogodanal.moc"
