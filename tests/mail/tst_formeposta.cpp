// The windows of sending by mail: the compose window (sending off its thread, a
// failure that keeps everything typed), the quote editor's button and "Geçmiş"
// page, the settings window's "E-posta" page; and pictures of them to look at.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "admin/ui/formayarlar.h"
#include "core/ayardosyasi.h"
#include "mail/epostaayarlari.h"
#include "mail/ui/formeposta.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"
#include "quotes/ui/formteklif.h"
#include "quotes/ui/gecmisgoster.h"
#include "report/raporteklif.h"
#include "report/ui/formonizleme.h"
#include "smtptest.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"

using namespace SmtpTest;

namespace {
// Runs f on the next modal dialog of type T once it is shown.
template <typename T>
void modaldaCalistir(std::function<void(T*)> f) {
    // A modal dialog's exec blocks the caller, so the action is queued on a timer before the
    // dialog opens. Every 10 ms the timer looks at the active modal widget. Once that widget is a
    // visible T, the timer stops, schedules its own deletion and calls f with the dialog. The
    // timer has no parent; if no such dialog ever appears, it keeps polling.
    auto* zaman = new QTimer;
    zaman->setInterval(10);
    QObject::connect(zaman, &QTimer::timeout, [zaman, f] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            zaman->stop();
            zaman->deleteLater();
            f(d);
        }
    });
    zaman->start();
}

// Where the pictures go: DORVANTA_EKRAN_KLASORU, or a folder under the temporary one.
QString ekranKlasoru() {
    // An empty environment value counts as unset. mkpath creates the folder and any missing
    // parents, so callers can save pictures straight into the returned path.
    QString k = qEnvironmentVariable("DORVANTA_EKRAN_KLASORU");
    if (k.isEmpty()) k = QDir::temp().filePath(QStringLiteral("dorvanta-eposta-ekran"));
    QDir().mkpath(k);
    return k;
}
}  // namespace

// Each test gets a fresh database with one stored quote from init, and cleanup drops it
// afterwards. anahtar holds that quote's key for the tests and for taslak.
class TstFormEposta : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    int anahtar = 0;

    void ayarla(int port) {
        TEpostaAyarlari a;
        a.sunucu = QStringLiteral("127.0.0.1");
        a.port = port;
        a.guvenlik = QStringLiteral("yok");
        a.gonderenAd = QStringLiteral("Dorvanta Satış");
        a.gonderenAdres = QStringLiteral("satis@dorvanta.com.tr");
        QVERIFY(a.Yaz(vt->dm().ayarlar().ortak()));
    }
    // Logs the reason and returns an empty draft when TaslakHazirla fails. The window tests then
    // fail on their field checks instead of using a missing value.
    TEpostaTaslagi taslak() {
        const TDegerSonucu<TEpostaTaslagi> t = TaslakHazirla(anahtar);
        if (!t) qWarning() << t.mesaj();
        return t ? t.deger() : TEpostaTaslagi();
    }

  private slots:
    void initTestCase() {
        if (const QString e = EksikAraclar(); !e.isEmpty()) QSKIP(qPrintable(e));
    }
    // The quote gets a customer, a subject, a customer e-mail, a fixed number, and one line of two
    // items at 1500 each with 20% VAT; totals are computed before saving. The e-mail field gives
    // the window its recipient, and the number gives the attachment its name.
    void init() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        TTeklifDeposu depo;
        TTeklifBelgesi b;
        QVERIFY(depo.YeniTeklifHazirla(b));
        b.teklif.setDeger(Teklifler::MUSTERI_AD, QStringLiteral("Işık Lojistik A.Ş."));
        b.teklif.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("Kompresör teklifi"));
        b.teklif.setDeger(Teklifler::MUSTERI_EPOSTA, QStringLiteral("ayse@isiklojistik.com.tr"));
        b.setNumaraElle(QStringLiteral("2026-00301"));
        TTeklifSatiri s;
        s.urunAd = QStringLiteral("Kompresör");
        s.urunSatisBirim = QStringLiteral("Ad.");
        s.teklifMiktar = 2;
        s.teklifFiyat = 1500;
        s.urunSatisKdvOran = 20;
        b.SatirEkle(s);
        b.TumunuHesapla();
        QVERIFY(depo.TeklifiKaydet(b).basarili());
        anahtar = b.teklif.anahtar();
    }
    // Dropping the database after each test keeps history counts, such as the three rows in
    // editordenGonderilir, independent of the tests run before.
    void cleanup() { vt.reset(); }

    // The fields come from the draft; a send leaves the window's thread free and
    // closes the window once the server accepted the message.
    void gonderir() {
        // The plain server starts without certificates or login, which matches the no-encryption
        // settings that ayarla writes.
        TSunucu sunucu(TSunucu::Mod::Plain);
        QVERIFY2(sunucu.port() > 0, qPrintable(sunucu.hata()));
        ayarla(sunucu.port());
        TTestMesajlari m;
        TformEposta f(taslak(), true);
        f.show();
        QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("editKime"))->text(),
                 QStringLiteral("ayse@isiklojistik.com.tr"));
        QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("editKonu"))->text(),
                 QStringLiteral("Teklif 2026-00301 – Kompresör teklifi, Işık Lojistik A.Ş."));
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("lblEk"))->text(),
                 QStringLiteral("2026-00301.pdf"));
        // A Cc typed before sending must reach the result: sonuc().alicilar lists the To address
        // first, then this one.
        f.findChild<QLineEdit*>(QStringLiteral("editBilgi"))->setText(QStringLiteral("b@y.com"));
        // The spy counts gonderimBitti; the signal's first argument tells whether the send
        // succeeded.
        QSignalSpy bitti(&f, &TformEposta::gonderimBitti);
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("buGonder")), Qt::LeftButton);
        // Right after the click the send runs off the window's thread: gonderiliyor is true and
        // the fields are disabled, so nothing can change while the message is being sent.
        QVERIFY(f.gonderiliyor());
        QVERIFY(!f.findChild<QLineEdit*>(QStringLiteral("editKime"))->isEnabled());
        // Closing is refused while the sending thread works for the window.
        f.reject();
        QVERIFY(f.isVisible());
        // QTRY keeps the event loop running for up to 30 seconds, which lets the finished signal
        // from the sending thread arrive on this one.
        QTRY_COMPARE_WITH_TIMEOUT(bitti.count(), 1, 30000);
        QCOMPARE(bitti.at(0).at(0).toBool(), true);
        // Success closes the window as accepted; after a failure the window stays open, as
        // hataPencereyiKorur checks.
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(sunucu.iletiler().size(), 1);
        QCOMPARE(f.sonuc().alicilar, (QStringList{"ayse@isiklojistik.com.tr", "b@y.com"}));
        QVERIFY(m.hatalar.isEmpty());
    }

    // A failure keeps the window and everything typed, and says why.
    void hataPencereyiKorur_data() {
        // Only the unreachable-server row starts a send. An invalid address and a blank To field
        // are refused before any thread starts, so no finished signal comes for them.
        QTest::addColumn<QString>("kime");
        QTest::addColumn<QString>("beklenen");
        QTest::addColumn<bool>("gonderimBasladi");
        QTest::newRow("ulaşılamayan sunucu") << "a@x.com"
                                             << "bağlanılamadı" << true;
        QTest::newRow("geçersiz adres") << "a@x.com; yanlis"
                                        << "Geçerli bir e-posta adresi değil" << false;
        QTest::newRow("alıcı yok") << "  "
                                   << "En az bir alıcı" << false;
    }
    void hataPencereyiKorur() {
        QFETCH(QString, kime);
        QFETCH(QString, beklenen);
        QFETCH(bool, gonderimBasladi);
        // The settings point at the port BosPort returns, where this test starts no server, so the
        // one row that gets as far as sending fails to connect.
        ayarla(BosPort());
        TTestMesajlari m;
        TformEposta f(taslak(), true);
        f.show();
        auto* editKime = f.findChild<QLineEdit*>(QStringLiteral("editKime"));
        auto* memo = f.findChild<QPlainTextEdit*>(QStringLiteral("memoMetin"));
        editKime->setText(kime);
        memo->setPlainText(QStringLiteral("Özenle yazılmış metin"));
        QSignalSpy bitti(&f, &TformEposta::gonderimBitti);
        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("buGonder")), Qt::LeftButton);
        // Waits only when a send started; for the rows refused up front, the count is checked at
        // once.
        if (gonderimBasladi) QTRY_COMPARE_WITH_TIMEOUT(bitti.count(), 1, 30000);
        QCOMPARE(bitti.count(), gonderimBasladi ? 1 : 0);
        QVERIFY(!f.gonderiliyor());
        QVERIFY(f.isVisible());
        QCOMPARE(editKime->text(), kime);
        QCOMPARE(memo->toPlainText(), QStringLiteral("Özenle yazılmış metin"));
        QVERIFY(editKime->isEnabled());
        const QString durum = f.findChild<QLabel*>(QStringLiteral("lblDurum"))->text();
        QVERIFY2(durum.contains(beklenen), qPrintable(durum));
        // Each failure shows exactly one error message in addition to the status label, and both
        // give the same reason.
        QCOMPARE(m.hatalar.size(), 1);
        QVERIFY(m.hatalar.first().contains(beklenen));
        // With no send running, reject closes the window, unlike in gonderir.
        f.reject();
        QVERIFY(!f.isVisible());
    }

    // The editor's button: the window, a send, then the stored status and history.
    void editordenGonderilir() {
        TSunucu sunucu(TSunucu::Mod::Plain);
        QVERIFY2(sunucu.port() > 0, qPrintable(sunucu.hata()));
        ayarla(sunucu.port());
        TTestMesajlari m;
        TformTeklif f;
        QVERIFY(f.TeklifAc(anahtar));
        f.show();
        bool goruldu = false;
        // The compose window is modal, so the click inside it is queued before buEposta is
        // pressed. The press returns only after that window has closed, and by then the server
        // already holds the message.
        modaldaCalistir<TformEposta>([&](TformEposta* d) {
            goruldu = true;
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("buGonder")),
                              Qt::LeftButton);
        });
        QTest::mouseClick(f.buEposta, Qt::LeftButton);
        QVERIFY(goruldu);
        QCOMPARE(sunucu.iletiler().size(), 1);
        // One information message reports the send and starts with the quote number.
        QCOMPARE(m.bilgiler.size(), 1);
        QVERIFY2(m.bilgiler.first().startsWith(QStringLiteral("Teklif 2026-00301 gönderildi")),
                 qPrintable(m.bilgiler.first()));
        // The editor follows the stored row: pending now, and no conflict on the next save.
        QCOMPARE(f.model()->teklif().durum(), TeklifDurumu::Beklemede);
        f.pcSayfalar->setCurrentWidget(f.tsGecmis);
        // Three history rows: creation, the e-mail send and the status change. Column 2 holds the
        // event and column 3 its detail.
        QCOMPARE(f.gridGecmis->rowCount(), 3);
        QCOMPARE(f.gridGecmis->item(1, 2)->text(), QStringLiteral("E-posta ile gönderildi"));
        QCOMPARE(f.gridGecmis->item(2, 3)->text(), QStringLiteral("Taslak → Beklemede"));
        // m.hatalar collects every error the save shows, so it must still be empty after this
        // save.
        f.buKaydetClick();
        QVERIFY2(m.hatalar.isEmpty(), qPrintable(m.hatalar.join('\n')));
        QVERIFY(f.grab().save(ekranKlasoru() + QStringLiteral("/teklif_gecmis.png")));
    }

    // The settings window's page: "yok" only for this computer, the password sealed.
    void ayarSayfasi() {
        // Opens an admin session for the settings window. The two service hooks are replaced by
        // functions that report no service installed and succeed at every step, so the test does
        // not depend on the machine's services.
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        TTestMesajlari m;
        TformAyarlar f;
        f.hizmetKuruluMu = [] { return false; };
        f.hizmetAdimiCalistir = [](const THizmetAdimi&) { return TSonuc(); };
        QVERIFY(f.Ac());
        f.show();
        f.edEpostaSunucu->setText(QStringLiteral("smtp.ornek.com.tr"));
        f.edEpostaPort->setValue(25);
        f.comboEpostaGuvenlik->setCurrentIndex(
            f.comboEpostaGuvenlik->findData(QStringLiteral("yok")));
        f.edEpostaGonderenAdres->setText(QStringLiteral("satis@ornek.com.tr"));
        f.edEpostaParola->setText(QStringLiteral("Gizli-77"));
        // First OK: a remote server with no encryption is refused with one error, the window stays
        // open, and nothing is written, as the empty stored server name shows.
        f.buTamamClick();
        QCOMPARE(m.hatalar.size(), 1);
        QVERIFY(m.hatalar.first().contains(QStringLiteral("yalnızca bu bilgisayardaki")));
        QVERIFY(f.isVisible());
        TAyarDosyasi& ini = vt->dm().ayarlar().ortak();
        QCOMPARE(EpostaAnahtarlari::Sunucu.oku(ini), QString());

        // The second OK, with STARTTLS, goes through; the error count stays at the one from the
        // first attempt.
        f.comboEpostaGuvenlik->setCurrentIndex(
            f.comboEpostaGuvenlik->findData(QStringLiteral("starttls")));
        f.edEpostaKonu->setText(QStringLiteral("Teklif %NUMARA%"));
        // Line breaks and backslashes of the text survive the one-line settings file.
        const QString metin = QStringLiteral("Sayın %ILGILI%,\n\nEkte.\nC:\\yol\\n değil\n");
        // The text contains a backslash followed by the letter n, which must come back as those
        // two characters and not as a line break.
        f.edEpostaMetin->setPlainText(metin);
        f.buTamamClick();
        QCOMPARE(m.hatalar.size(), 1);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        const TEpostaAyarlari a = TEpostaAyarlari::Oku(ini);
        QCOMPARE(a.sunucu, QStringLiteral("smtp.ornek.com.tr"));
        QCOMPARE(a.port, 25);
        QCOMPARE(a.guvenlik, QStringLiteral("starttls"));
        QCOMPARE(a.konu, QStringLiteral("Teklif %NUMARA%"));
        QCOMPARE(a.metin, metin);
        // The password is read back through the protected store, and the plain settings file must
        // not contain it in clear.
        QCOMPARE(TEpostaAyarlari::ParolaOku(ini, vt->dm().ayarlar().korunan()),
                 QStringLiteral("Gizli-77"));
        QVERIFY(!EpostaAnahtarlari::Parola.oku(ini).contains(QStringLiteral("Gizli-77")));

        // Opened again: the values shown, the password field empty.
        TformAyarlar g;
        // A new window shows the saved values but leaves the password field empty.
        QVERIFY(g.Ac());
        QCOMPARE(g.edEpostaSunucu->text(), QStringLiteral("smtp.ornek.com.tr"));
        QCOMPARE(g.edEpostaParola->text(), QString());
        g.show();
        // Switches to the last page of the navigation list before grabbing. The picture is only
        // saved to be looked at; it is not compared with anything.
        g.navbarAyarlar->setCurrentRow(g.navbarAyarlar->count() - 1);
        QVERIFY(g.grab().save(ekranKlasoru() + QStringLiteral("/ayarlar_eposta.png")));
    }

    // The quote list's "Geçmişi Göster": the same rows in a window of their own.
    void gecmisPenceresi() {
        // Records one print event, so the history holds two rows: the creation row and this print.
        QVERIFY(TTeklifDeposu().CiktiKaydet(anahtar, TGecmisOlayi::Yazdirildi,
                                            QStringLiteral("Yazıcı: Ofis")));
        int satir = -1;
        QString olay;
        // The history window is modal. The queued action reads its table and closes it. It uses -2
        // to mark a dialog without a gridGecmis table, and reads item(1, 2) only when there are
        // exactly two rows, so the read never goes past the table.
        modaldaCalistir<QDialog>([&](QDialog* d) {
            auto* t = d->findChild<QTableWidget*>(QStringLiteral("gridGecmis"));
            satir = t ? t->rowCount() : -2;
            olay = t && t->rowCount() == 2 ? t->item(1, 2)->text() : QString();
            d->reject();
        });
        // GecmisPenceresiniGoster returns only after the queued action has closed the dialog.
        QVERIFY(GecmisPenceresiniGoster(anahtar, nullptr));
        QCOMPARE(satir, 2);
        QCOMPARE(olay, QStringLiteral("Yazdırıldı"));
    }

    // An export from the preview goes into the quote's history.
    void onizlemeGecmiseYazar() {
        TTestMesajlari m;
        // Replaces the file opener with one that does nothing, so the exported PDF is not opened
        // in another program. The opener is cleared again right after the export.
        TformOnizleme::setDosyaAcici([](const QString&) {});
        TraporTeklif r;
        QVERIFY(r.Yukle(anahtar));
        TformOnizleme f(r);
        QVERIFY(f.actionEposta->isEnabled());
        QTemporaryDir klasor;
        // The path queued in m.dosyalar is the file name the export writes the PDF to.
        m.dosyalar << klasor.filePath(QStringLiteral("2026-00301.pdf"));
        f.PdfAktar();
        TformOnizleme::setDosyaAcici({});
        const auto g = TTeklifDeposu().Gecmis(anahtar);
        QVERIFY(g);
        // Two rows: creation and the export, whose detail starts with "PDF: ".
        QCOMPARE(g->size(), 2);
        QCOMPARE(g->last().olay, TGecmisOlayi::DisaAktarildi);
        QVERIFY(g->last().ayrinti.startsWith(QStringLiteral("PDF: ")));
    }

    // Waits until the window is exposed so that the grab shows it drawn. The picture only goes to
    // the folder to be looked at.
    void pencereResmi() {
        TformEposta f(taslak(), false);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.grab().save(ekranKlasoru() + QStringLiteral("/eposta_penceresi.png")));
    }
};

QTEST_MAIN(TstFormEposta)
#include "tst_formeposta.moc"
