// The "Takip" and "Özet" pages over the hand-computed set of quotes: what they
// show after a background reading, the charts equal to their tables, the saved
// charts, "Beklemede -> Red" from the follow-up list.
#include <QAbstractBarSeries>
#include <QAbstractItemModel>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolBox>
#include <QtTest>

#include "core/dm1.h"
#include "pipeline/arkaplan.h"
#include "pipeline/ui/ozetsayfasi.h"
#include "pipeline/ui/takipsayfasi.h"
#include "takipornek.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"
#include "workspace/formana.h"

using TakipOrnek::Kurus;

namespace {
// A column of a model by its header name, as the grid names it.
QStringList sutun(const QAbstractItemModel* m, const QString& ad) {
    // The last column with a matching header wins. With no match s stays -1, every index is
    // invalid and the list holds empty strings, so a misspelt name fails on the comparison, not
    // here.
    int s = -1;
    for (int i = 0; i < m->columnCount(); ++i)
        if (m->headerData(i, Qt::Horizontal).toString() == ad) s = i;
    QStringList l;
    for (int r = 0; r < m->rowCount(); ++r) l << m->index(r, s).data().toString();
    return l;
}
}  // namespace

// Drives the Takip and Özet pages over the quote set. Each page reads in the background and emits
// okundu, and the tests wait for it before looking at models, charts or labels.
class TstTakipSayfalari : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    TTestMesajlari mesajlar;
    QTemporaryDir kisiselKlasor;

  private slots:
    void initTestCase() {
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        QVERIFY(TakipOrnek::Yaz(vt->dm()));
        // mehmet is the signed-in user, so the own-quotes box and the sign-in reminder concern his
        // quotes.
        vt->dm().oturum().Ac(QStringLiteral("mehmet"), 0);
        // The user's own settings file of this test only.
        vt->dm().ayarlar().kisisel().setYol(kisiselKlasor.filePath(QStringLiteral("kisisel.ini")));
    }

    void takipListesi() {
        TTakipSayfasi s;
        s.setBugun(TakipOrnek::Bugun);
        // The spy exists before Goster so that okundu cannot be missed; wait() fails after its
        // default timeout.
        QSignalSpy okundu(&s, &TTakipSayfasi::okundu);
        s.Goster();
        QVERIFY(okundu.wait());
        QCOMPARE(sutun(s.model(), QStringLiteral("TEKLIF_NU")),
                 (QStringList{"T-16", "T-2", "T-1", "T-17", "T-18", "T-3", "T-4", "T-5", "T-7"}));
        QCOMPARE(sutun(s.model(), QStringLiteral("KALAN_GUN")),
                 (QStringList{"-27", "-1", "0", "2", "3", "4", "5", "7", "49"}));
        QCOMPARE(sutun(s.model(), QStringLiteral("TL_TUTAR")),
                 (QStringList{"19966.63", "64508.06", "1000.5", "300", "125.5", "53276.63", "28800",
                              "250.25", "5000"}));
        // The footer shows the TL column's sum in Turkish format: the nine amounts add up to
        // 173227.57.
        QCOMPARE(s.grid()->ozetMetni(QStringLiteral("TL_TUTAR")), QStringLiteral("173.227,57"));

        // Only the signed-in user's quotes.
        s.benimTekliflerim()->setChecked(true);
        // Ticking the box starts a new background read, hence a second wait.
        QVERIFY(okundu.wait());
        QCOMPARE(sutun(s.model(), QStringLiteral("TEKLIF_NU")), (QStringList{"T-3", "T-5"}));
    }

    void takiptenAc() {
        TTakipSayfasi s;
        s.setBugun(TakipOrnek::Bugun);
        QSignalSpy okundu(&s, &TTakipSayfasi::okundu);
        s.Goster();
        QVERIFY(okundu.wait());
        QSignalSpy ac(&s, &TTakipSayfasi::teklifAcIstendi);
        QSignalSpy revize(&s, &TTakipSayfasi::revizeIstendi);
        // No row has focus yet, so there is nothing to open.
        QVERIFY(!s.actionAc->isEnabled());
        // Row 1 is T-2, so both requests carry its key 2.
        s.grid()->odakla(s.model()->index(1, 0));
        QVERIFY(s.actionAc->isEnabled());
        s.actionAc->trigger();
        s.actionRevize->trigger();
        QCOMPARE(ac.value(0).value(0).toInt(), 2);
        QCOMPARE(revize.value(0).value(0).toInt(), 2);
    }

    void ozetGrafikleri_data() {
        QTest::addColumn<QString>("birim");
        QTest::addColumn<QStringList>("durumTutarlari");
        // The five rows are draft, pending, expired, accepted and refused.
        QTest::newRow("TL") << QStringLiteral("TL")
                            << QStringList{"380.5", "91943.76", "84474.69", "123766", "14608.69"};
        // At the day's rate of 40 TL, not at the quotes' own.
        QTest::newRow("USD") << QStringLiteral("USD")
                             << QStringList{"9.51", "2298.59", "2111.87", "3094.15", "365.22"};
    }
    void ozetGrafikleri() {
        QFETCH(QString, birim);
        QFETCH(QStringList, durumTutarlari);
        TOzetSayfasi s;
        s.setBugun(TakipOrnek::Bugun);
        // The currency is set before Goster, so the first read already converts.
        s.birimListesi()->setCurrentText(birim);
        QSignalSpy okundu(&s, &TOzetSayfasi::okundu);
        s.Goster();
        QVERIFY(okundu.wait());
        QCOMPARE(sutun(s.durumModeli(), QStringLiteral("TUTAR")), durumTutarlari);
        QCOMPARE(sutun(s.durumModeli(), QStringLiteral("ADET")),
                 (QStringList{"2", "8", "2", "3", "2"}));
        // For a currency other than TL, the label names the rate's day, 27.03.2026.
        if (birim != QLatin1String("TL"))
            QVERIFY2(s.kurEtiketi()->text().contains(QStringLiteral("27.03.2026")),
                     qPrintable(s.kurEtiketi()->text()));
        // Every chart draws its table's values.
        QCOMPARE(s.grafikler().size(), 5);
        for (int n = 0; n < s.grafikler().size(); ++n) {
            s.sekmeler()->setCurrentIndex(n);  // a chart is drawn when its tab is shown
            const TOzetGrafigi& g = s.grafikler()[n];
            // Only each chart's first series is checked, and it must be a bar series.
            const auto* seri =
                qobject_cast<QAbstractBarSeries*>(g.grafik->chart()->series().value(0));
            QVERIFY(seri);
            QCOMPARE(seri->barSets().size(), g.sutunlar.size());
            QVERIFY(g.model->rowCount() > 0);
            for (int i = 0; i < g.sutunlar.size(); ++i) {
                const QBarSet* set = seri->barSets()[i];
                // A bar set draws the first ten rows of its table at most.
                QCOMPARE(set->count(), std::min(g.model->rowCount(), 10));
                for (int r = 0; r < set->count(); ++r)
                    QCOMPARE(set->at(r), g.model->index(r, g.sutunlar[i]).data().toDouble());
            }
        }
        // The pending amounts by month, in the first chart.
        QCOMPARE(sutun(s.grafikler()[0].model, QStringLiteral("ADET")),
                 (QStringList{"4", "3", "1"}));
    }

    void ozetHazirlayan() {
        TOzetSayfasi s;
        s.setBugun(TakipOrnek::Bugun);
        QSignalSpy okundu(&s, &TOzetSayfasi::okundu);
        s.Goster();
        QVERIFY(okundu.wait());
        QComboBox* h = s.hazirlayanListesi();
        QCOMPARE(h->count(), 3);  // all, AYŞE, MEHMET
        h->setCurrentIndex(h->findText(QStringLiteral("MEHMET")));
        // setCurrentIndex alone does not emit activated; the test emits it as a user's pick would,
        // which starts a new read.
        emit h->activated(h->currentIndex());
        QVERIFY(okundu.wait());
        QCOMPARE(sutun(s.durumModeli(), QStringLiteral("ADET")),
                 (QStringList{"0", "2", "0", "0", "1"}));
        // The names stay to choose another.
        QCOMPARE(h->count(), 3);
    }

    void grafikKaydet() {
        TOzetSayfasi s;
        s.setBugun(TakipOrnek::Bugun);
        // Sets a size so the chart renders into the files at that size.
        s.resize(1000, 700);
        QSignalSpy okundu(&s, &TOzetSayfasi::okundu);
        s.Goster();
        QVERIFY(okundu.wait());
        QTemporaryDir d;
        // Tab 1 is shown first, since a chart is drawn only when its tab is shown.
        s.sekmeler()->setCurrentIndex(1);
        QChartView* v = s.grafikler()[1].grafik;
        const QString png = d.filePath(QStringLiteral("kararlar.png"));
        const QString pdf = d.filePath(QStringLiteral("kararlar.pdf"));
        // The file extension picks the format: a PNG image, and a PDF whose first bytes are
        // "%PDF-".
        QVERIFY(TOzetSayfasi::GrafigiKaydet(v, png));
        QVERIFY(TOzetSayfasi::GrafigiKaydet(v, pdf));
        QVERIFY(!QImage(png).isNull());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        // A path inside a folder that does not exist gives false.
        QVERIFY(!TOzetSayfasi::GrafigiKaydet(v, d.filePath(QStringLiteral("yok/a.png"))));
    }

    // Last: it changes the data.
    void takiptenRed() {
        TTakipSayfasi s;
        s.setBugun(TakipOrnek::Bugun);
        QSignalSpy okundu(&s, &TTakipSayfasi::okundu);
        s.Goster();
        QVERIFY(okundu.wait());
        s.grid()->odakla(s.model()->index(1, 0));  // T-2
        // Red on the focused row writes the new status and rereads the list.
        s.actionRed->trigger();
        QVERIFY(okundu.wait());
        QCOMPARE(mesajlar.hatalar, QStringList());
        // T-2's stored status becomes 30, and the reread list no longer holds it.
        QCOMPARE(vtTamsayi(vt->dm(), QStringLiteral("SELECT PK_TEKLIF_DURUMLAR FROM TEKLIFLER "
                                                    "WHERE PK_TEKLIFLER = 2")),
                 30);
        QVERIFY(!sutun(s.model(), QStringLiteral("TEKLIF_NU")).contains(QStringLiteral("T-2")));
    }

    // At sign-in, once a day: the user's quotes that expire this week, in the status
    // bar; a click opens "Takip".
    void girisHatirlatmasi() {
        // The real day, as the main window uses it.
        const QDate bugun = QDate::currentDate();
        // A quote of mehmet valid until today, so exactly one of his quotes ends this week.
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("INSERT INTO TEKLIFLER (PK_TEKLIFLER, TEKLIF_NU, TEKLIF_TARIH, "
                           "TEKLIF_MIAT, PK_TEKLIF_DURUMLAR, REVIZE, KAYIT_TARIH, "
                           "KAYIT_KULLANICI) VALUES (100, 'T-100', ?, ?, 10, 0, ?, 'mehmet')"),
            {bugun, bugun, QDateTime::currentDateTime()}));
        {
            TformAna ana;
            ana.show();
            // The label comes only after the reminder has been read, so the check retries.
            QTRY_VERIFY(ana.findChild<QLabel*>(QStringLiteral("statusHatirlatma")));
            auto* etiket = ana.findChild<QLabel*>(QStringLiteral("statusHatirlatma"));
            QVERIFY2(etiket->text().contains(QStringLiteral("1 teklifiniz var")),
                     qPrintable(etiket->text()));
            // The label's link "takip" switches the main window to the Takip page.
            emit etiket->linkActivated(QStringLiteral("takip"));
            QCOMPARE(ana.navbarAna->currentIndex(), int(TformAna::SayfaTakip));
        }
        // The same day again: decided before anything is read.
        TformAna ana;
        ana.show();
        QVERIFY(!ana.findChild<QLabel*>(QStringLiteral("statusHatirlatma")));
        QVERIFY(!ana.findChild<TArkaPlanOkuyucu*>(QString(), Qt::FindDirectChildrenOnly));
        QCOMPARE(TakipAnahtarlari::SonHatirlatma(QStringLiteral("mehmet"))
                     .oku(vt->dm().ayarlar().kisisel()),
                 bugun.toString(Qt::ISODate));
    }
};

QTEST_MAIN(TstTakipSayfalari)
#include "tst_takipsayfalari.moc"
