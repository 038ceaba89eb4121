#include <QtTest>

#include "core/dmveritabani.h"
#include "testprogram.h"

// dorvanta-cli as an administrator uses it: in a folder of its own, beside its settings.
class TstCli : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    QString program;

    using Sonuc = TProgramSonucu;
    Sonuc calistir(const QStringList& args, const QByteArray& girdi = {}) {
        return ProgramCalistir(program, args, girdi, 60000);
    }

  private slots:
    void initTestCase() {
        QVERIFY(klasor.isValid());
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
    }

    void parolasizOlusturulamaz() {
        const Sonuc s =
            calistir({"--embedded", "db", "create", klasor.filePath(QStringLiteral("a.fdb"))});
        QVERIFY(s.kod != 0);
        QVERIFY(s.err.contains(QLatin1String("parola")));
        QCOMPARE(s.err.trimmed().count(QLatin1Char('\n')), 0);  // one line
    }

    void olusturSurumYukselt() {
        QCOMPARE(calistir({"config", "set-admin-password"}, "4721\n").kod, 0);
        QCOMPARE(calistir({"config", "set-db-password"}, "vt-parola\n").kod, 0);
        const QString gizli = klasor.filePath(QStringLiteral("Dorvanta.gizli"));
        QVERIFY(QFile::exists(gizli));
        QCOMPARE(QFileInfo(gizli).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QVERIFY(!QFile::exists(klasor.filePath(QStringLiteral("Dorvanta.ini"))));

        const QString vt = klasor.filePath(QStringLiteral("vt/teklif.fdb"));
        Sonuc s = calistir({"--embedded", "db", "create", vt});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        QVERIFY(!s.out.contains(QLatin1String("4721")));
        s = calistir({"--embedded", "--database", vt, "db", "version"});
        QCOMPARE(s.kod, 0);
        QCOMPARE(s.out.trimmed(), QString::number(TdmVeritabani::SonSurum()));
        s = calistir({"--embedded", "--database", vt, "db", "upgrade"});
        QCOMPARE(s.kod, 0);
        // An existing file is never overwritten.
        s = calistir({"--embedded", "db", "create", vt});
        QVERIFY(s.kod != 0);
        QVERIFY(s.err.contains(QLatin1String("zaten var")));
    }

    void ayarDosyasindanOkur() {
        const QString vt = klasor.filePath(QStringLiteral("vt/teklif.fdb"));
        QFile ini(klasor.filePath(QStringLiteral("Dorvanta.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[DATABASE]\nSunucu=localhost\nYerel=1\nVeritabani=" + vt.toUtf8() + "\n");
        ini.close();
        const Sonuc s = calistir({"db", "version"});
        QCOMPARE(s.kod, 0);
        QCOMPARE(s.out.trimmed(), QString::number(TdmVeritabani::SonSurum()));
    }

    void hatalar_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown command") << QStringList{"yok"};
        QTest::newRow("missing file")
            << QStringList{"--embedded", "--database", "/yok/x.fdb", "db", "version"};
        QTest::newRow("option without value") << QStringList{"--database"};
        QTest::newRow("create without path") << QStringList{"db", "create"};
    }
    void hatalar() {
        QFETCH(QStringList, args);
        const Sonuc s = calistir(args);
        QVERIFY(s.kod != 0);
        QVERIFY(!s.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
