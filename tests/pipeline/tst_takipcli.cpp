// "report pipeline" and "report followup" of dorvanta-cli on the hand-computed set
// of quotes: the JSON numbers are those of the summary, to the kuruş.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include "takipornek.h"
#include "testprogram.h"
#include "testvt.h"

// Runs its own copy of the command-line program against a test database that holds the
// hand-computed quotes. Each check sees the exit code, the standard output and the error text as a
// shell would.
class TstTakipCli : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    QString program;
    std::unique_ptr<TTestVeritabani> vt;

    // Prefixes "report", so the data rows give only the subcommand and its options; CliCalistir
    // also receives the test database.
    TProgramSonucu calistir(const QStringList& args) {
        return CliCalistir(*vt, program, QStringList{"report"} + args);
    }

  private slots:
    void initTestCase() {
        QVERIFY(klasor.isValid());
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        // The binary is copied from the build's DORVANTA_BIN_DIR into the fresh temporary folder;
        // if the build has no binary, this copy fails and so does every case.
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        // The quotes and the day's rates are written once here and shared by all rows, which only
        // read them.
        QVERIFY(TakipOrnek::Yaz(vt->dm()));
    }

    void pipelineJson_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("beklenen");  // the nine numbers of the JSON, in order
        // The nine numbers follow the key order in pipelineJson: drafts count; pending count and
        // TL; expired count and TL; accepted count and TL; refused count and TL.
        QTest::newRow("son 12 ay") << QStringList{"--today", "2026-03-27", "--json"}
                                   << "2 8 91943.76 2 84474.69 3 123766 2 14608.69";
        QTest::newRow("son 12 ay açıkça")
            << QStringList{"--last-12-months", "--today", "2026-03-27", "--json"}
            << "2 8 91943.76 2 84474.69 3 123766 2 14608.69";
        QTest::newRow("yıl") << QStringList{"--year", "2025", "--today", "2026-03-27", "--json"}
                             << "0 0 0 0 0 3 40027.75 0 0";
        // MEHMET's pending 53526.88 is the sum of his two quotes in the follow-up list: T-3 at
        // 53276.63 and T-5 at 250.25.
        QTest::newRow("hazırlayan")
            << QStringList{"--preparer", "MEHMET", "--today", "2026-03-27", "--json"}
            << "0 2 53526.88 0 0 0 0 1 700";
        // With the day moved to the 31st, the quotes that ended on the 27th, 29th and 30th (T-1,
        // T-17, T-18: 1000.50 + 300 + 125.50 = 1426.00 TL) go from pending to expired. Pending
        // becomes 91943.76 − 1426 = 90517.76 and expired 84474.69 + 1426 = 85900.69.
        QTest::newRow("ay sonu") << QStringList{"--year", "2026", "--today", "2026-03-31", "--json"}
                                 << "2 5 90517.76 5 85900.69 1 91515.25 2 14608.69";
    }
    void pipelineJson() {
        QFETCH(QStringList, args);
        QFETCH(QString, beklenen);
        const TProgramSonucu s = calistir(QStringList{"pipeline"} + args);
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        QJsonParseError hata;
        // On a parse failure hata is set, and the next check prints the raw output so the cause is
        // visible.
        const QJsonObject j = QJsonDocument::fromJson(s.out.toUtf8(), &hata).object();
        QVERIFY2(hata.error == QJsonParseError::NoError, qPrintable(s.out));
        QStringList sayilar;
        for (const char* ad : {"taslak_adet", "beklemede_adet", "beklemede_tl", "suresi_gecen_adet",
                               "suresi_gecen_tl", "kabul_adet", "kabul_tl", "red_adet", "red_tl"}) {
            const QJsonValue v = j.value(QLatin1String(ad));
            // Every field must be a JSON number; a text amount fails here, with the field's name
            // as the message.
            QVERIFY2(v.isDouble(), ad);
            // Formats with two decimals, then drops trailing zeros and a bare point: 123766.00
            // becomes "123766", 700.00 becomes "700" and 0.00 becomes "0", as the expected text
            // writes them.
            sayilar << QString::number(v.toDouble(), 'f', 2).remove(QRegularExpression("\\.?0+$"));
        }
        // Amounts are plain numbers, never texts in the Turkish format.
        QVERIFY(!s.out.contains(QLatin1String("91.943")));
        QCOMPARE(sayilar.join(' '), beklenen);
    }

    void followupJson() {
        const TProgramSonucu s =
            calistir({"followup", "--days", "8", "--today", "2026-03-27", "--json"});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // Output that is not a JSON array gives an empty array, so it fails on the comparison
        // below rather than here.
        const QJsonArray a = QJsonDocument::fromJson(s.out.toUtf8()).array();
        QStringList satirlar;
        for (const QJsonValue& v : a) {
            const QJsonObject o = v.toObject();
            satirlar << QStringLiteral("%1:%2:%3")
                            .arg(o.value("numara").toString())
                            .arg(o.value("kalan_gun").toInt())
                            .arg(o.value("tl").toDouble(), 0, 'f', 2);
        }
        // Each item is number:days left:TL, in rising days left; negative days are already past
        // validity. T-7 at 49 days is beyond the 8 days; the summary tests show it leaves the list
        // once the quiet-days limit is raised.
        QCOMPARE(satirlar,
                 (QStringList{"T-16:-27:19966.63", "T-2:-1:64508.06", "T-1:0:1000.50",
                              "T-17:2:300.00", "T-18:3:125.50", "T-3:4:53276.63", "T-4:5:28800.00",
                              "T-5:7:250.25", "T-6:8:3190.88", "T-7:49:5000.00"}));
    }

    // Each row is a misuse: two periods at once, a missing or non-numeric year, a date not in ISO
    // form, an unknown option, a negative day count, and 30 February.
    void yanlisKullanim_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("iki dönem") << QStringList{"pipeline", "--year", "2025", "--last-12-months"};
        QTest::newRow("yıl yok") << QStringList{"pipeline", "--year"};
        QTest::newRow("yıl metin") << QStringList{"pipeline", "--year", "bu"};
        QTest::newRow("tarih") << QStringList{"pipeline", "--today", "27.03.2026"};
        QTest::newRow("bilinmeyen") << QStringList{"pipeline", "--all"};
        QTest::newRow("gün eksi") << QStringList{"followup", "--days", "-1"};
        QTest::newRow("gün tarih") << QStringList{"followup", "--today", "2026-02-30"};
    }
    void yanlisKullanim() {
        QFETCH(QStringList, args);
        const TProgramSonucu s = calistir(args);
        // Wrong usage must give exit code 2, an empty standard output and a message on standard
        // error, apart from the 0 of a good run.
        QCOMPARE(s.kod, 2);
        QCOMPARE(s.out, QString());
        QVERIFY(!s.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstTakipCli)
#include "tst_takipcli.moc"
