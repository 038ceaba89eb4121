// The preview window of the quote printout, driven through its actions; questions
// and file dialogs are answered through the message interface.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QtTest>

#include "quotes/teklifdeposu.h"
#include "testvt.h"
#include "widgets/mesaj.h"
#include "workspace/report/formonizleme.h"
#include "workspace/report/raporteklif.h"
#include "workspace/report/teklifonizle.h"

class TstFormOnizleme : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    QTemporaryDir klasor;
    int anahtar = 0;
    QStringList acilanlar;

    // A draft of 60 lines (three pages).
    int teklifKaydet() {
        TTeklifBelgesi b;
        TTeklif& t = b.teklif;
        t.setDeger(QStringLiteral("TEKLIF_NU"), QStringLiteral("2011-00042"));
        t.setDeger(QStringLiteral("TEKLIF_TARIH"), QDate(2011, 3, 5));
        t.setDeger(QStringLiteral("TEKLIF_MIAT"), QDate(2011, 3, 15));
        t.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("Konveyör hattı"));
        t.setDeger(QStringLiteral("MUSTERI_AD"), QStringLiteral("Ege Makina Sanayi A.Ş."));
        t.setDeger(QStringLiteral("ODEME_SEKLI"), QStringLiteral("Peşin"));
        t.setDeger(QStringLiteral("RAPOR_BANKA_SATIR"), 1);
        for (int i = 0; i < 60; ++i) {
            TTeklifSatiri s;
            s.urunKod = QStringLiteral("K%1").arg(i + 1);
            s.urunAciklama = i == 45 ? QStringLiteral("Özel rulman") : QStringLiteral("Kalem");
            s.teklifMiktar = 2;
            s.urunSatisBirim = QStringLiteral("Ad.");
            s.teklifFiyat = 100;
            s.urunSatisKdvOran = 20;
            b.SatirEkle(s);
        }
        b.ToplamlariHesapla();
        TTeklifDeposu depo(vt->dm().baglanti());
        depo.setKullanici(QStringLiteral("test"));
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        return r.basarili() ? t.anahtar() : 0;
    }

  private slots:
    void initTestCase() {
        QVERIFY(klasor.isValid());
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        anahtar = teklifKaydet();
        QVERIFY(anahtar > 0);
        TformOnizleme::setDosyaAcici([this](const QString& f) { acilanlar << f; });
    }
    void init() { acilanlar.clear(); }

    void gorunum() {
        TraporTeklif rapor(vt->dm().baglanti());
        QVERIFY(rapor.Yukle(anahtar));
        TformOnizleme f(rapor);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.yakinlik(), 1.0);  // opens at 100 %
        QCOMPARE(f.comboYakinlik->currentText(), QStringLiteral("%100"));
        QCOMPARE(f.sayfa(), 0);
        const int n = rapor.sayfaSayisi();
        QCOMPARE(n, 3);
        QCOMPARE(f.lvSayfalar->count(), n);
        QCOMPARE(f.laSayfaSayisi->text().trimmed(), QStringLiteral("/ 3"));
        // A4 at 96 dpi.
        QCOMPARE(f.laSayfa->pixmap().width(), qRound(210 / 25.4 * 96));
        QTRY_VERIFY(!f.lvSayfalar->item(n - 1)->icon().isNull());
        if (!qEnvironmentVariableIsEmpty("DORVANTA_EKRAN_RESMI"))
            f.grab().save(qEnvironmentVariable("DORVANTA_EKRAN_RESMI"));

        f.actionSonrakiSayfa->trigger();
        QCOMPARE(f.sayfa(), 1);
        QCOMPARE(f.edSayfa->value(), 2);
        f.actionSonSayfa->trigger();
        QCOMPARE(f.sayfa(), 2);
        QVERIFY(!f.actionSonrakiSayfa->isEnabled());
        f.lvSayfalar->setCurrentRow(0);
        QCOMPARE(f.sayfa(), 0);
        f.edSayfa->setValue(2);
        QCOMPARE(f.sayfa(), 1);

        f.actionYakinlastir->trigger();
        QCOMPARE(f.yakinlik(), 1.25);
        QCOMPARE(f.laSayfa->pixmap().width(), qRound(210 / 25.4 * 96 * 1.25));
        f.actionUzaklastir->trigger();
        f.actionUzaklastir->trigger();
        QCOMPARE(f.yakinlik(), 0.75);
    }

    void bul() {
        TTestMesajlari m;
        TraporTeklif rapor(vt->dm().baglanti());
        QVERIFY(rapor.Yukle(anahtar));
        TformOnizleme f(rapor);
        f.edBul->setText(QStringLiteral("özel RULMAN"));
        f.actionBul->trigger();
        // Line 46 is on the second page.
        QCOMPARE(f.sayfa(), 1);
        QCOMPARE(f.bulunanlar().size(), 1);
        f.edBul->setText(QStringLiteral("Yok böyle bir şey"));
        f.actionBul->trigger();
        QCOMPARE(m.bilgiler, QStringList{QStringLiteral("\"Yok böyle bir şey\" bulunamadı.")});
    }

    // What each way of leaving the preview does to the printed flag, the window and
    // the files.
    void eylemler_data() {
        QTest::addColumn<QString>("eylem");
        QTest::addColumn<QString>("dosyaAdi");  // the file dialog's answer; empty: cancelled
        QTest::addColumn<bool>("dosyaVardi");   // a file of that name was there before
        QTest::addColumn<QList<bool>>("cevaplar");
        QTest::addColumn<bool>("yazdirildi");
        QTest::addColumn<bool>("kapandi");
        QTest::addColumn<bool>("yazildi");
        QTest::newRow("yazdir") << "yazdir"
                                << "" << false << QList<bool>{} << true << true << true;
        QTest::newRow("pdf") << "pdf"
                             << "a.pdf" << false << QList<bool>{} << true << true << true;
        QTest::newRow("pdf uzantisiz") << "pdf"
                                       << "b" << false << QList<bool>{} << true << true << true;
        QTest::newRow("pdf vazgecildi") << "pdf"
                                        << "" << false << QList<bool>{} << false << false << false;
        QTest::newRow("pdf ustune yazma hayir")
            << "pdf"
            << "c.pdf" << true << QList<bool>{false} << false << false << false;
        QTest::newRow("pdf ustune yazma evet")
            << "pdf"
            << "d.pdf" << true << QList<bool>{true} << true << true << true;
        QTest::newRow("html") << "html"
                              << "e.html" << false << QList<bool>{} << false << false << true;
        QTest::newRow("xlsx") << "xlsx"
                              << "f.xlsx" << false << QList<bool>{} << false << false << true;
        QTest::newRow("xlsx ustune yazma evet")
            << "xlsx"
            << "g.xlsx" << true << QList<bool>{true} << false << false << true;
        QTest::newRow("kapat") << "kapat"
                               << "" << false << QList<bool>{} << false << true << false;
    }
    void eylemler() {
        QFETCH(QString, eylem);
        QFETCH(QString, dosyaAdi);
        QFETCH(bool, dosyaVardi);
        QFETCH(QList<bool>, cevaplar);
        QFETCH(bool, yazdirildi);
        QFETCH(bool, kapandi);
        QFETCH(bool, yazildi);
        TTestMesajlari m;
        m.cevaplar = cevaplar;
        QString dosya = dosyaAdi.isEmpty() ? QString() : klasor.filePath(dosyaAdi);
        m.dosyalar << dosya;
        if (dosyaVardi) {
            QFile f(dosya);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("eski");
        }
        const QString yazici = klasor.filePath(QStringLiteral("yazici.pdf"));
        QFile::remove(yazici);
        TformOnizleme::setYaziciHedefi(yazici);

        TraporTeklif rapor(vt->dm().baglanti());
        QVERIFY(rapor.Yukle(anahtar));
        TformOnizleme f(rapor);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        if (eylem == QLatin1String("yazdir")) f.actionYazdir->trigger();
        if (eylem == QLatin1String("pdf")) f.actionPdf->trigger();
        if (eylem == QLatin1String("html")) f.actionHtml->trigger();
        if (eylem == QLatin1String("xlsx")) f.actionXlsx->trigger();
        if (eylem == QLatin1String("kapat")) f.actionKapat->trigger();
        TformOnizleme::setYaziciHedefi({});

        QCOMPARE(rapor.yazdirildi(), yazdirildi);
        QCOMPARE(!f.isVisible(), kapandi);
        QCOMPARE(m.sorular.size(), dosyaVardi ? 1 : 0);
        QVERIFY(m.hatalar.isEmpty());
        if (eylem == QLatin1String("yazdir")) {
            QCOMPARE(rapor.raporAdi(), QStringLiteral("2011-00042"));  // the print job's name
            QVERIFY(QFileInfo(yazici).size() > 1000);
            return;
        }
        if (eylem == QLatin1String("pdf") && !dosyaAdi.isEmpty())
            QCOMPARE(m.dosyaOnerileri.value(0).section(QLatin1Char('/'), -1),
                     QStringLiteral("2011-00042.pdf"));
        if (!dosya.isEmpty() && QFileInfo(dosya).suffix().isEmpty())
            dosya += QLatin1Char('.') + eylem;
        if (yazildi) {
            QFile f2(dosya);
            QVERIFY(f2.open(QIODevice::ReadOnly));
            QVERIFY(f2.readAll() != "eski");
            QCOMPARE(acilanlar, QStringList{dosya});  // opened after the export
        } else {
            QVERIFY(acilanlar.isEmpty());
            if (dosyaVardi) {
                QFile f2(dosya);
                QVERIFY(f2.open(QIODevice::ReadOnly));
                QCOMPARE(f2.readAll(), QByteArray("eski"));
            }
        }
    }

    // The entry the editor and the quotes page call: a key without a quote shows the
    // page bands and reports nothing printed.
    void giris() {
        int goruldu = 0;
        QTimer::singleShot(0, this, [&] {
            auto* f = qobject_cast<TformOnizleme*>(QApplication::activeModalWidget());
            if (f) {
                goruldu = f->lvSayfalar->count();
                f->actionKapat->trigger();
            }
        });
        const TDegerSonucu<bool> r = TeklifiOnizle(999999, nullptr);
        QVERIFY(r.basarili());
        QCOMPARE(r.deger(), false);
        QCOMPARE(goruldu, 1);
    }
};

QTEST_MAIN(TstFormOnizleme)
#include "tst_formonizleme.moc"
