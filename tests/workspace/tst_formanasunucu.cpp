// The main window on the Firebird server: its attachment is ended by an
// administrator (as a server restart ends it), and the window mends it.
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>

#include "quotes/ui/teklifsayfasi.h"
#include "testvt.h"
#include "vtsorgu.h"
#include "widgets/mesaj.h"
#include "workspace/formana.h"

namespace {
// A count of the quotes page's navigation panel, by its name.
QLabel* rakam(TformAna& f, const char* ad) {
    return f.findChild<QLabel*>(QLatin1String(ad));
}
}  // namespace

class TstFormAnaSunucu : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    QSqlDatabase yonetici;  // the administrator's own connection

  private slots:
    void initTestCase() {
        if (!TTestVeritabani::sunucuVar())
            QSKIP("No Firebird test server: set DORVANTA_TEST_SERVER (scripts/test does).");
        vt = std::make_unique<TTestVeritabani>(-1, TTestVeritabani::Tur::Sunucu);
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        const TBaglantiBilgisi b = vt->bilgi();
        yonetici = TTestVeritabani::BaglantiAc(b, QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY2(yonetici.isOpen(), qPrintable(yonetici.lastError().text()));
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    }
    void cleanupTestCase() {
        if (yonetici.isOpen()) yonetici.close();
        vt.reset();
    }

    // The refresh after the cut shows the database's message once and no zeros;
    // the refresh after that connects again and shows the right counts.
    void kesilenBaglantiYenilenir() {
        const QDate bugun = QDate::currentDate();
        for (int durum : {0, 10, 10, 30})
            QVERIFY(vt->dm().vt().Calistir(
                QStringLiteral("INSERT INTO TEKLIFLER (TEKLIF_TARIH, TEKLIF_MIAT, "
                               "PK_TEKLIF_DURUMLAR, KAYIT_KULLANICI, REVIZE) "
                               "VALUES (?, ?, ?, 'admin', 0)"),
                {bugun, bugun.addDays(3), durum}));
        TTestMesajlari m;
        TformAna f;
        QCOMPARE(rakam(f, "rakamBeklemede")->text(), QStringLiteral("2"));
        QCOMPARE(rakam(f, "rakamToplam")->text(), QStringLiteral("4"));

        const qint64 no =
            vtTamsayi64(vt->dm(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        QVERIFY(no > 0);
        {
            QSqlQuery k(yonetici);
            QVERIFY(k.prepare(
                QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?")));
            k.addBindValue(no);
            QVERIFY2(k.exec(), qPrintable(k.lastError().text()));
        }

        f.timerTazeleTimer();
        QCOMPARE(m.hatalar.size(), 1);
        QCOMPARE(m.hatalar[0], f.vtHatasi());
        QCOMPARE(rakam(f, "rakamBeklemede")->text(), QStringLiteral("–"));
        QCOMPARE(rakam(f, "rakamToplam")->text(), QStringLiteral("–"));
        QVERIFY(f.statusBaglanti->isVisibleTo(&f));

        f.timerTazeleTimer();
        QTRY_VERIFY(
            !f.teklifSayfasi()->TeklifListesiOkunuyor());  // the list is read beside the window
        QCOMPARE(f.vtHatasi(), QString());
        QCOMPARE(rakam(f, "rakamBeklemede")->text(), QStringLiteral("2"));
        QCOMPARE(rakam(f, "rakamRed")->text(), QStringLiteral("1"));
        QCOMPARE(rakam(f, "rakamToplam")->text(), QStringLiteral("4"));
        QVERIFY(f.statusBaglanti->isHidden());
        QCOMPARE(m.hatalar.size(), 1);
        QVERIFY(vt->dm().vt().Calistir(QStringLiteral("DELETE FROM TEKLIFLER")));
    }
};

QTEST_MAIN(TstFormAnaSunucu)
#include "tst_formanasunucu.moc"
