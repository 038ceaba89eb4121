// The preview window of the quote printout, driven through its actions; questions
// and file dialogs are answered through the message interface, the platform's page
// set-up and print dialogs (Qt's own here) through their widgets.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextDocumentFragment>
#include <QtTest>

#include "quotes/teklifdeposu.h"
#include "raporpdf.h"
#include "raporxlsx.h"
#include "report/raporteklif.h"
#include "report/ui/formonizleme.h"
#include "report/ui/teklifonizle.h"
#include "testvt.h"
#include "widgets/mesaj.h"

namespace {

// Runs f on the next modal dialog of type T once it shows (it opens inside another
// call, so it is looked for from the event loop).
template <class T>
void modaldaCalistir(std::function<void(T*)> f) {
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

// Answers the next print dialog: "Print to File (PDF)" (the last printer of Qt's
// dialog) into this file; an empty name cancels the dialog.
void yaziciSec(const QString& pdf) {
    modaldaCalistir<QPrintDialog>([pdf](QPrintDialog* d) {
        auto* yazicilar = d->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* dosya = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (pdf.isEmpty() || !yazicilar || !dosya) return d->reject();
        yazicilar->setCurrentIndex(yazicilar->count() - 1);
        dosya->setText(pdf);
        d->accept();
    });
}

// Answers the next page set-up dialog as a user does: millimetres, the paper, the
// orientation and the four margins, then OK.
void sayfaYapisiSec(QPageSize::PageSizeId kagit, bool yatay, const QMarginsF& kenar) {
    modaldaCalistir<QPageSetupDialog>([=](QPageSetupDialog* d) {
        auto* birim = d->findChild<QComboBox*>(QStringLiteral("unitCombo"));
        auto* boyut = d->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        auto* dikeyDugme = d->findChild<QRadioButton*>(QStringLiteral("portrait"));
        auto* yatayDugme = d->findChild<QRadioButton*>(QStringLiteral("landscape"));
        auto* sol = d->findChild<QDoubleSpinBox*>(QStringLiteral("leftMargin"));
        auto* ust = d->findChild<QDoubleSpinBox*>(QStringLiteral("topMargin"));
        auto* sag = d->findChild<QDoubleSpinBox*>(QStringLiteral("rightMargin"));
        auto* alt = d->findChild<QDoubleSpinBox*>(QStringLiteral("bottomMargin"));
        if (!birim || !boyut || !dikeyDugme || !yatayDugme || !sol || !ust || !sag || !alt)
            return d->reject();
        birim->setCurrentIndex(birim->findData(QVariant::fromValue(QPageLayout::Millimeter)));
        for (int i = 0; i < boyut->count(); ++i)
            if (boyut->itemData(i).value<QPageSize>().id() == kagit) boyut->setCurrentIndex(i);
        (yatay ? yatayDugme : dikeyDugme)->click();
        sol->setValue(kenar.left());
        ust->setValue(kenar.top());
        sag->setValue(kenar.right());
        alt->setValue(kenar.bottom());
        d->accept();
    });
}

// Qt's page set-up dialog says so for a PDF printer (the one there is without a
// print system), and works all the same.
void pdfYaziciUyarisi() {
    if (QPrinter(QPrinter::HighResolution).outputFormat() == QPrinter::PdfFormat)
        QTest::ignoreMessage(QtWarningMsg,
                             "QPageSetupDialog: Cannot be used on non-native printers");
}

// The texts of an exported file as its reader sees them, one per cell, box or line
// of words: the PDF read back by poppler, the HTML by an HTML parser, the
// spreadsheet's cells ("Nu.:" and the number beside it joined). The tools are
// there (the caller checks).
void disariAktarilan(const QString& dosya, const QString& tur, QStringList* metinler) {
    if (tur == QLatin1String("pdf")) {
        QString hata;
        const QList<TSayfaKelimeleri> sayfalar = PdfKelimeleri(dosya, &hata);
        QVERIFY2(sayfalar.size() == 3, qPrintable(hata));
        for (const TSayfaKelimeleri& s : sayfalar) {
            // The words of one line joined: a box's text is one line here.
            QString satir;
            qreal y = -1;
            for (const TKelime& k : s) {
                if (satir.isEmpty() || qAbs(k.r.top() - y) > 0.5) {
                    if (!satir.isEmpty()) *metinler << satir;
                    satir = k.metin;
                } else {
                    satir += QLatin1Char(' ') + k.metin;
                }
                y = k.r.top();
            }
            if (!satir.isEmpty()) *metinler << satir;
        }
    } else if (tur == QLatin1String("html")) {
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QCOMPARE(html.count(QStringLiteral("<div class=\"s\"")), 3);  // the pages
        static const QRegularExpression kutu(QStringLiteral("<span>(.*)</span></div>$"),
                                             QRegularExpression::MultilineOption);
        for (auto m = kutu.globalMatch(html); m.hasNext();)
            *metinler << QTextDocumentFragment::fromHtml(m.next().captured(1)).toPlainText();
    } else {
        QString hata;
        const QMap<QString, THucre> hucreler = XlsxHucreleri(dosya, &hata);
        QVERIFY2(!hucreler.isEmpty(), qPrintable(hata));
        for (const THucre& h : hucreler) *metinler << h.metin;
        const QString nu = HucreBul(hucreler, QStringLiteral("Nu.:"));
        if (!nu.isEmpty())
            *metinler << QStringLiteral("Nu.: ") +
                             hucreler.value(HucreAdi(SutunNo(nu) + 1, SatirNo(nu))).metin;
    }
}

}  // namespace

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
        TTeklifDeposu depo(vt->dm().vt().baglanti());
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
        TraporTeklif rapor(vt->dm().vt().baglanti());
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
        TraporTeklif rapor(vt->dm().vt().baglanti());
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
    // the files. Only a file written, or a print job accepted, counts as printed.
    void eylemler_data() {
        QTest::addColumn<QString>("eylem");
        // The file dialog's answer (empty: cancelled); for printing the print
        // dialog's: "-" cancels it.
        QTest::addColumn<QString>("dosyaAdi");
        QTest::addColumn<bool>("dosyaVardi");  // a file of that name was there before
        QTest::addColumn<QList<bool>>("cevaplar");
        QTest::addColumn<bool>("iptal");  // "İptal" pressed in the progress box
        QTest::addColumn<bool>("yazdirildi");
        QTest::addColumn<bool>("kapandi");
        QTest::addColumn<bool>("yazildi");
        QTest::addColumn<bool>("hata");  // an error was shown
        auto satir = [](const char* ad, const char* eylem, const char* dosya, bool vardi,
                        QList<bool> cevaplar, bool iptal, bool yazdirildi, bool kapandi,
                        bool yazildi, bool hata) {
            QTest::newRow(ad) << QString::fromUtf8(eylem) << QString::fromUtf8(dosya) << vardi
                              << cevaplar << iptal << yazdirildi << kapandi << yazildi << hata;
        };
        const QList<bool> yok, evet{true}, hayir{false};
        // name, action, file, existed, answers, cancel | printed, closed, written, error
        satir("yazdir", "yazdir", "", false, yok, false, true, true, true, false);
        satir("yazdir vazgecildi", "yazdir", "-", false, yok, false, false, false, false, false);
        satir("yazdir iptal", "yazdir", "", false, yok, true, false, false, false, false);
        satir("pdf", "pdf", "a.pdf", false, yok, false, true, true, true, false);
        satir("pdf uzantisiz", "pdf", "b", false, yok, false, true, true, true, false);
        satir("pdf vazgecildi", "pdf", "", false, yok, false, false, false, false, false);
        satir("pdf ustune yazma hayir", "pdf", "c.pdf", true, hayir, false, false, false, false,
              false);
        satir("pdf ustune yazma evet", "pdf", "d.pdf", true, evet, false, true, true, true, false);
        satir("pdf yazilamayan klasor", "pdf", "yok/h.pdf", false, yok, false, false, false, false,
              true);
        satir("pdf iptal", "pdf", "i.pdf", true, evet, true, false, false, false, false);
        satir("html", "html", "e.html", false, yok, false, false, false, true, false);
        satir("xlsx", "xlsx", "f.xlsx", false, yok, false, false, false, true, false);
        satir("xlsx ustune yazma evet", "xlsx", "g.xlsx", true, evet, false, false, false, true,
              false);
        satir("kapat", "kapat", "", false, yok, false, false, true, false, false);
    }
    void eylemler() {
        QFETCH(QString, eylem);
        QFETCH(QString, dosyaAdi);
        QFETCH(bool, dosyaVardi);
        QFETCH(QList<bool>, cevaplar);
        QFETCH(bool, iptal);
        QFETCH(bool, yazdirildi);
        QFETCH(bool, kapandi);
        QFETCH(bool, yazildi);
        QFETCH(bool, hata);
        const bool yazdir = eylem == QLatin1String("yazdir");
        TTestMesajlari m;
        m.cevaplar = cevaplar;
        QString dosya = dosyaAdi.isEmpty() || yazdir ? QString() : klasor.filePath(dosyaAdi);
        m.dosyalar << dosya;
        if (dosyaVardi) {
            QFile f(dosya);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("eski");
        }
        const QString yazici = klasor.filePath(QStringLiteral("yazici.pdf"));
        QFile::remove(yazici);
        if (yazdir) yaziciSec(dosyaAdi == QLatin1String("-") ? QString() : yazici);

        TraporTeklif rapor(vt->dm().vt().baglanti());
        QVERIFY(rapor.Yukle(anahtar));
        TformOnizleme f(rapor);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The progress box exists only while the job runs: cancel it once it is there.
        bool iptalEdildi = false;
        QTimer iptalZamani;
        iptalZamani.setInterval(0);
        connect(&iptalZamani, &QTimer::timeout, &f, [&] {
            if (auto* p = f.findChild<QProgressDialog*>()) {
                p->cancel();
                iptalEdildi = true;
                iptalZamani.stop();
            }
        });
        if (iptal) iptalZamani.start();
        if (yazdir) f.actionYazdir->trigger();
        if (eylem == QLatin1String("pdf")) f.actionPdf->trigger();
        if (eylem == QLatin1String("html")) f.actionHtml->trigger();
        if (eylem == QLatin1String("xlsx")) f.actionXlsx->trigger();
        if (eylem == QLatin1String("kapat")) f.actionKapat->trigger();
        QCOMPARE(iptalEdildi, iptal);

        QCOMPARE(rapor.yazdirildi(), yazdirildi);
        QCOMPARE(!f.isVisible(), kapandi);
        QCOMPARE(m.sorular.size(), dosyaVardi ? 1 : 0);
        QCOMPARE(m.hatalar.size(), hata ? 1 : 0);
        if (yazdir) {
            if (yazildi) {
                QCOMPARE(rapor.raporAdi(), QStringLiteral("2011-00042"));  // the job's name
                QVERIFY(QFileInfo(yazici).size() > 1000);
            }
            if (dosyaAdi == QLatin1String("-")) QVERIFY(!QFileInfo::exists(yazici));
            return;
        }
        if (eylem == QLatin1String("pdf") && !dosyaAdi.isEmpty())
            QCOMPARE(m.dosyaOnerileri.value(0).section(QLatin1Char('/'), -1),
                     QStringLiteral("2011-00042.pdf"));
        if (!dosya.isEmpty() && QFileInfo(dosya).suffix().isEmpty())
            dosya += QLatin1Char('.') + eylem;
        if (yazildi) {
            // The quote is in the file: its number, its customer, a line of its second
            // page, every line.
            if (eylem == QLatin1String("pdf") && !PopplerVar())
                QSKIP("pdftotext (poppler-utils) yok; scripts/setup kurar");
            if (eylem == QLatin1String("xlsx") && !UnzipVar())
                QSKIP("unzip yok: .xlsx dosyası okunamıyor; scripts/setup kurar");
            QStringList metinler;
            disariAktarilan(dosya, eylem, &metinler);
            if (QTest::currentTestFailed()) return;
            // A line of the PDF holds several boxes; a box or a cell holds one text.
            auto uyar = [&](const QString& x, const QString& m) {
                return eylem == QLatin1String("pdf") ? x.contains(m) : x == m;
            };
            for (const QString& m :
                 {QStringLiteral("Nu.: 2011-00042"), QStringLiteral("Ege Makina Sanayi A.Ş."),
                  QStringLiteral("Özel rulman")})
                QVERIFY2(std::any_of(metinler.begin(), metinler.end(),
                                     [&](const QString& x) { return uyar(x, m); }),
                         qPrintable(m + QStringLiteral(" yok")));
            QCOMPARE(
                std::count_if(metinler.begin(), metinler.end(),
                              [&](const QString& x) { return uyar(x, QStringLiteral("Kalem")); }),
                59);
            QCOMPARE(acilanlar, QStringList{dosya});  // opened after the export
        } else {
            QVERIFY(acilanlar.isEmpty());
            if (dosyaVardi) {
                QFile f2(dosya);
                QVERIFY(f2.open(QIODevice::ReadOnly));
                QCOMPARE(f2.readAll(), QByteArray("eski"));
            } else if (!dosya.isEmpty()) {
                QVERIFY(!QFileInfo::exists(dosya));
            }
        }
    }

    // The page set-up takes effect on printing: the pages printed have the paper and
    // orientation chosen, and the printout's area (185 × 277 mm of its A4 sheet) is
    // fitted within the margins chosen: as large as fits, centred across, at the top.
    void sayfaYapisi_data() {
        QTest::addColumn<int>("kagit");
        QTest::addColumn<bool>("yatay");
        QTest::addColumn<QMarginsF>("kenar");  // mm: left, top, right, bottom
        auto satir = [](const char* ad, QPageSize::PageSizeId kagit, bool yatay, QMarginsF k) {
            QTest::newRow(ad) << int(kagit) << yatay << k;
        };
        satir("A4, kendi kenarları", QPageSize::A4, false, QMarginsF(15, 10, 10, 10));
        satir("A4, geniş kenarlar", QPageSize::A4, false, QMarginsF(30, 25, 20, 25));
        satir("A4, dar kenarlar", QPageSize::A4, false, QMarginsF(5, 5, 5, 5));
        satir("A5", QPageSize::A5, false, QMarginsF(10, 10, 10, 10));
        satir("A4 yatay", QPageSize::A4, true, QMarginsF(10, 10, 10, 10));
        satir("Letter", QPageSize::Letter, false, QMarginsF(12.7, 12.7, 12.7, 12.7));
    }
    void sayfaYapisi() {
        QFETCH(int, kagit);
        QFETCH(bool, yatay);
        QFETCH(QMarginsF, kenar);
        if (!PopplerVar()) QSKIP("pdftotext/pdfinfo (poppler-utils) yok; scripts/setup kurar");
        TTestMesajlari m;
        TraporTeklif rapor(vt->dm().vt().baglanti());
        QVERIFY(rapor.Yukle(anahtar));
        rapor.setBasimAni(QDateTime(QDate(2011, 3, 5), QTime(14, 20)));
        // Where the words stand on the printout's own A4 sheet.
        const QString a4 = klasor.filePath(QStringLiteral("a4.pdf"));
        QVERIFY(rapor.PdfAktar(a4));
        rapor.setYazdirildi(false);
        const QList<TSayfaKelimeleri> a4Kelimeler = PdfKelimeleri(a4);
        QCOMPARE(a4Kelimeler.size(), 3);

        TformOnizleme f(rapor);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        pdfYaziciUyarisi();
        sayfaYapisiSec(QPageSize::PageSizeId(kagit), yatay, kenar);
        f.actionSayfaYapisi->trigger();
        const QString pdf = klasor.filePath(QStringLiteral("sayfa.pdf"));
        QFile::remove(pdf);
        yaziciSec(pdf);
        f.actionYazdir->trigger();
        QVERIFY(m.hatalar.isEmpty());
        QVERIFY(rapor.yazdirildi());
        // DORVANTA_TEST_SAKLA=1 keeps the printed pages for a look.
        if (!qEnvironmentVariableIsEmpty("DORVANTA_TEST_SAKLA")) {
            QString ad = QString::fromUtf8(QTest::currentDataTag());
            ad.replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
            QFile::copy(pdf, QDir::temp().filePath(QStringLiteral("sayfa-%1.pdf").arg(ad)));
        }

        // The paper as chosen, on every page.
        QSizeF kagitMm = QPageSize(QPageSize::PageSizeId(kagit)).size(QPageSize::Millimeter);
        if (yatay) kagitMm.transpose();
        const QList<QSizeF> boyutlar = PdfSayfaBoyutlari(pdf);
        QCOMPARE(boyutlar.size(), 3);
        for (const QSizeF& b : boyutlar)
            QVERIFY2(qAbs(b.width() * 25.4 / 72 - kagitMm.width()) < 0.5 &&
                         qAbs(b.height() * 25.4 / 72 - kagitMm.height()) < 0.5,
                     qPrintable(QStringLiteral("%1 x %2 pt").arg(b.width()).arg(b.height())));
        // The punch mark stays at the paper's left edge, at half its height.
        const QImage resim = PdfSayfaResmi(pdf, 1, 200);
        QVERIFY(!resim.isNull());
        const qreal px = 200 / 25.4;
        int koyu = 0;
        for (int x = qRound(1 * px); x <= qRound(9 * px); ++x)
            for (int y = qRound(kagitMm.height() / 2 * px) - 2;
                 y <= qRound(kagitMm.height() / 2 * px) + 2; ++y)
                koyu += qGray(resim.pixel(x, y)) < 128;
        QVERIFY2(koyu >= qRound(8 * px), qPrintable(QString::number(koyu)));
        // Every word where the fitted area puts it.
        const qreal w = kagitMm.width() - kenar.left() - kenar.right();
        const qreal h = kagitMm.height() - kenar.top() - kenar.bottom();
        const qreal olcek = qMin(w / 185, h / 277);
        const QPointF yer(kenar.left() + (w - 185 * olcek) / 2, kenar.top());
        const QList<TSayfaKelimeleri> kelimeler = PdfKelimeleri(pdf);
        QCOMPARE(kelimeler.size(), 3);
        for (int s = 0; s < 3; ++s) {
            QCOMPARE(kelimeler[s].size(), a4Kelimeler[s].size());
            for (int i = 0; i < kelimeler[s].size(); ++i) {
                const TKelime& k = kelimeler[s][i];
                const TKelime& a = a4Kelimeler[s][i];
                QCOMPARE(k.metin, a.metin);
                const QPointF beklenen = yer + (a.r.topLeft() - QPointF(15, 10)) * olcek;
                QVERIFY2(qAbs(k.r.left() - beklenen.x()) < 0.5 &&
                             qAbs(k.r.top() - beklenen.y()) < 0.5 &&
                             qAbs(k.r.width() - a.r.width() * olcek) < 0.5,
                         qPrintable(QStringLiteral("sayfa %1 \"%2\": %3, %4 mm; beklenen %5, %6")
                                        .arg(s + 1)
                                        .arg(k.metin)
                                        .arg(k.r.left(), 0, 'f', 2)
                                        .arg(k.r.top(), 0, 'f', 2)
                                        .arg(beklenen.x(), 0, 'f', 2)
                                        .arg(beklenen.y(), 0, 'f', 2)));
            }
        }
    }

    // The page set-up dialog starts from the printout's own paper and margins, and a
    // choice cancelled there changes nothing.
    void sayfaYapisiBaslangici() {
        TraporTeklif rapor(vt->dm().vt().baglanti());
        QVERIFY(rapor.Yukle(anahtar));
        TformOnizleme f(rapor);
        QPageLayout gorulen;
        modaldaCalistir<QPageSetupDialog>([&](QPageSetupDialog* d) {
            gorulen = d->printer()->pageLayout();
            if (auto* alt = d->findChild<QDoubleSpinBox*>(QStringLiteral("bottomMargin")))
                alt->setValue(40);
            d->reject();
        });
        pdfYaziciUyarisi();
        f.actionSayfaYapisi->trigger();
        QCOMPARE(gorulen.pageSize().id(), QPageSize::A4);
        QCOMPARE(gorulen.orientation(), QPageLayout::Portrait);
        QCOMPARE(gorulen.margins(QPageLayout::Millimeter), QMarginsF(15, 10, 10, 10));
        modaldaCalistir<QPageSetupDialog>([&](QPageSetupDialog* d) {
            gorulen = d->printer()->pageLayout();
            d->reject();
        });
        pdfYaziciUyarisi();
        f.actionSayfaYapisi->trigger();
        QCOMPARE(gorulen.margins(QPageLayout::Millimeter), QMarginsF(15, 10, 10, 10));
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
