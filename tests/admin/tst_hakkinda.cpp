/*
 * Checks the about window TformHakkinda and the version history window TformSurumGecmisi. For the
 * about window it checks the title, the program and database versions, the default button, closing
 * with Escape, and a database version of 0 when no database is reachable. For administrators it
 * also checks the line for the last verified backup and the red colour that marks it as old or
 * missing. For the notes it checks the block layout of the built-in text, that the first block
 * names the program's version, and that a SurumGecmisi.txt in the current folder replaces the
 * built-in text.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "admin/ui/formhakkinda.h"
#include "admin/ui/formsurumgecmisi.h"
#include "backup/yedek.h"
#include "core/dmveritabani.h"
#include "core/yetki.h"
#include "testvt.h"

class TstHakkinda : public QObject {
    Q_OBJECT
  private slots:
    void surumler() {
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        TformHakkinda f;
        f.show();
        QCOMPARE(f.windowTitle(), QStringLiteral("Dorvanta"));
        QCOMPARE(f.labelBaslik->text(), QStringLiteral("Dorvanta"));
        // Expects TdmVeritabani::SonSurum() as the version a ready test database reports.
        QCOMPARE(f.labelSurum->text(), QStringLiteral("Sürüm: ") + SurumNumarasi());
        QCOMPARE(f.labelVtSurum->text(),
                 QStringLiteral("Veritabanı Sürümü: %1").arg(TdmVeritabani::SonSurum()));
        QVERIFY(f.buKapat->isDefault());
    }

    void vtOkunamazsaSifir() {
        // Only an unconnected Tdm1 is in place, so the database version falls back to 0.
        Tdm1 bagsiz;
        TformHakkinda f;
        f.show();
        QCOMPARE(f.labelVtSurum->text(), QStringLiteral("Veritabanı Sürümü: 0"));
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
    }

    // Administrators see the last verified backup, red when none is recorded or it
    // is older than three days; other users do not see it.
    void sonYedek_data() {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<int>("gunOnce");  // -1: nothing recorded
        QTest::addColumn<bool>("kirmizi");
        QTest::newRow("dün") << 1 << 1 << false;
        QTest::newRow("üç günden az") << 1 << 2 << false;
        QTest::newRow("dört gün") << 1 << 4 << true;
        QTest::newRow("kayıt yok") << 1 << -1 << true;
        QTest::newRow("yönetici değil") << 0 << 1 << false;
    }
    void sonYedek() {
        QFETCH(int, yetki);
        QFETCH(int, gunOnce);
        QFETCH(bool, kirmizi);
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        QTemporaryDir yedekler;
        // Points the backup folder in the shared settings at a temporary folder, which the window
        // then reads.
        QVERIFY(YedekAnahtarlari::Klasor.yaz(vt.dm().ayarlar().ortak(), yedekler.path()));
        // The extra minute puts the age past the day count: 4 gives 4 days 1 minute (red), 2 gives
        // 2 days 1 minute (under three days, not red).
        const QDateTime zaman = QDateTime::currentDateTimeUtc().addDays(-gunOnce).addSecs(-60);
        if (gunOnce >= 0)
            QVERIFY(DogrulanmisYedekKaydet(yedekler.filePath(QStringLiteral("y.fbk.gz")), zaman));
        vt.dm().oturum().Ac(QStringLiteral("ali"), yetki);
        TformHakkinda f;
        f.show();
        // Visibility is only meaningful because the window was shown above.
        QCOMPARE(f.labelYedek->isVisible(), yetki == kYoneticiYetkisi);
        if (yetki != kYoneticiYetkisi) return;
        QCOMPARE(
            f.labelYedek->text(),
            QStringLiteral("Son doğrulanmış yedek: ") +
                (gunOnce < 0 ? QStringLiteral("bulunamadı")
                             : zaman.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        // The colour is read from the label's WindowText palette entry and compared with pure red.
        QCOMPARE(f.labelYedek->palette().color(QPalette::WindowText) == QColor(Qt::red), kirmizi);
    }

    // The built-in notes keep their layout: a heading, a 79-dash rule, "YAPILANLAR:",
    // the changes, an empty line; newest first.
    void yerlesikNotlarinBicimi() {
        const QStringList satirlar = TformSurumGecmisi::YerlesikNotlar().split(QLatin1Char('\n'));
        QVERIFY(satirlar.size() > 4);
        static const QRegularExpression baslik(
            QStringLiteral("^Sürüm (\\d+(\\.\\d+)+) \\((\\d\\d\\.\\d\\d\\.\\d{4})\\)$"));
        int bloklar = 0;
        QDate onceki;
        for (int i = 0; i < satirlar.size(); ++i) {
            const auto m = baslik.match(satirlar[i]);
            if (!m.hasMatch()) continue;
            ++bloklar;
            // value() returns an empty string past the end, so a heading on the last line fails
            // the comparison instead of reading out of range.
            QCOMPARE(satirlar.value(i + 1), QString(79, QLatin1Char('-')));
            QCOMPARE(satirlar.value(i + 2), QStringLiteral("YAPILANLAR:"));
            QVERIFY(satirlar.value(i + 3).startsWith(QStringLiteral("   - ")));
            const QDate t = QDate::fromString(m.captured(3), QStringLiteral("dd.MM.yyyy"));
            QVERIFY(t.isValid());
            // Dates may repeat but never rise, which keeps the newest block first.
            if (onceki.isValid()) QVERIFY(t <= onceki);
            onceki = t;
        }
        QVERIFY(bloklar >= 1);
        // No text may come before the first heading.
        QVERIFY(satirlar.first().startsWith(QStringLiteral("Sürüm ")));
    }

    // The newest block is this release: its version is the one the program shows.
    void ilkBlokProgramSurumu() {
        static const QRegularExpression baslik(QStringLiteral("^Sürüm (\\S+) \\("));
        const QString ilk = TformSurumGecmisi::YerlesikNotlar().section(QLatin1Char('\n'), 0, 0);
        const auto m = baslik.match(ilk);
        QVERIFY2(m.hasMatch(), qPrintable(ilk));
        QCOMPARE(m.captured(1), SurumNumarasi());
    }

    void dosyaVarsaOndanOkunur() {
        QTemporaryDir d;
        const QString eski = QDir::currentPath();
        // The window reads SurumGecmisi.txt from the current folder, so the test switches to an
        // empty temporary one.
        QVERIFY(QDir::setCurrent(d.path()));
        {
            TformSurumGecmisi f;
            f.show();
            // With no file present, the built-in notes are shown unchanged and read-only.
            QCOMPARE(f.memoSurumGecmisi->toPlainText(), TformSurumGecmisi::YerlesikNotlar());
            QVERIFY(f.memoSurumGecmisi->isReadOnly());
        }
        QFile dosya(QDir(d.path()).filePath(QStringLiteral("SurumGecmisi.txt")));
        QVERIFY(dosya.open(QIODevice::WriteOnly));
        dosya.write("Sürüm 9.9 (01.01.2030)\nözel notlar\n");
        dosya.close();
        {
            TformSurumGecmisi f;
            f.show();
            // Once the file exists, a new window shows its text exactly, including the trailing
            // newline.
            QCOMPARE(f.memoSurumGecmisi->toPlainText(),
                     QStringLiteral("Sürüm 9.9 (01.01.2030)\nözel notlar\n"));
        }
        QDir::setCurrent(eski);
    }

    // For a look by eye (DORVANTA_EKRAN_GORUNTUSU_KLASORU=folder): both windows.
    void ekranGoruntuleri() {
        const QString klasor = qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU_KLASORU");
        // Runs only when the folder variable is set; it saves hakkinda.png and surumgecmisi.png.
        if (klasor.isEmpty()) return;
        TTestVeritabani vt;
        QVERIFY2(vt.hazir(), qPrintable(vt.hata()));
        TformHakkinda h;
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        QVERIFY(h.grab().save(klasor + QStringLiteral("/hakkinda.png")));
        TformSurumGecmisi s;
        s.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s));
        QVERIFY(s.grab().save(klasor + QStringLiteral("/surumgecmisi.png")));
    }
};

QTEST_MAIN(TstHakkinda)
#include "tst_hakkinda.moc"
