/*
 * Runs the command-line program as a child process, from a copy in a temporary folder, and judges
 * each run by its exit code, standard output and standard error. The settings and protected files
 * that the copy writes appear beside it. main clears the display variables and builds the test
 * process's own application object with CliUygulamasiOlustur, so the in-process cases can check
 * that a headless application still draws text. Slots share the folder in order: passwords are
 * stored first, then a database is created there, and later cases read it.
 */
#include <QFontDatabase>
#include <QPainter>
#include <QtTest>

#include "cli/uygulama.h"
#include "core/dmveritabani.h"
#include "core/korunanayarlar.h"
#include "testprogram.h"

// dorvanta-cli as an administrator uses it: in a folder of its own, beside its settings,
// on a machine without a display. This test program builds its application object
// the way dorvanta-cli does.
class TstCli : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    // Path of the copied program, set in initTestCase and run by calistir.
    QString program;

    using Sonuc = TProgramSonucu;
    // Each run gets optional standard input and the fixed limit passed to ProgramCalistir.
    Sonuc calistir(const QStringList& args, const QByteArray& girdi = {}) {
        return ProgramCalistir(program, args, girdi, 60000);
    }

  private slots:
    void initTestCase() {
        // Every run of dorvanta-cli below starts without a display or a platform.
        for (const char* ad : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            QVERIFY(qEnvironmentVariableIsEmpty(ad));
        QVERIFY(klasor.isValid());
        program = klasor.filePath(QStringLiteral("dorvanta-cli"));
        // Running a copy rather than the built binary keeps its side files inside the temporary
        // folder.
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), program));
    }

    // Commands may draw text: the font database works, and text reaches the pixels.
    void uygulamaYaziCizer() {
        // Even with no display set, the application must be a QGuiApplication on the offscreen
        // platform.
        QVERIFY(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QVERIFY(!QFontDatabase::families().isEmpty());
        QImage resim(200, 40, QImage::Format_RGB32);
        resim.fill(Qt::white);
        {
            QPainter p(&resim);
            p.setPen(Qt::black);
            p.drawText(resim.rect(), Qt::AlignCenter, QStringLiteral("Teklif Tutarı"));
        }
        // Counts pixels darker than mid grey; more than 20 means glyphs were really rasterised
        // onto the white image.
        int koyu = 0;
        for (int y = 0; y < resim.height(); ++y)
            for (int x = 0; x < resim.width(); ++x) koyu += qGray(resim.pixel(x, y)) < 128;
        QVERIFY2(koyu > 20, qPrintable(QString::number(koyu)));
    }

    // The offscreen platform only when nothing else is named or there.
    void ekransizOrtam_data() {
        QTest::addColumn<QStringList>("degiskenler");
        QTest::addColumn<bool>("ekransiz");
        QTest::newRow("nothing") << QStringList{} << true;
        // Variables that are set but empty count as unset.
        QTest::newRow("empty values") << QStringList{"DISPLAY=", "QT_QPA_PLATFORM="} << true;
        QTest::newRow("X display") << QStringList{"DISPLAY=:0"} << false;
        QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false;
        QTest::newRow("platform named") << QStringList{"QT_QPA_PLATFORM=xcb"} << false;
        // A variable that only resembles DISPLAY does not count.
        QTest::newRow("other variables") << QStringList{"HOME=/root", "XDISPLAY=:1"} << true;
    }
    void ekransizOrtam() {
        QFETCH(QStringList, degiskenler);
        QFETCH(bool, ekransiz);
        // Builds an environment from the row alone; section splits at the first "=", so an empty
        // value stays empty.
        QProcessEnvironment o;
        for (const QString& d : std::as_const(degiskenler))
            o.insert(d.section(QLatin1Char('='), 0, 0), d.section(QLatin1Char('='), 1));
        QCOMPARE(CliEkransizMi(o), ekransiz);
    }

    void parolasizOlusturulamaz() {
        const Sonuc s =
            calistir({"--embedded", "db", "create", klasor.filePath(QStringLiteral("a.fdb"))});
        // Creating a database before any password is stored fails with a one-line message
        // mentioning "parola".
        QVERIFY(s.kod != 0);
        QVERIFY(s.err.contains(QLatin1String("parola")));
        QCOMPARE(s.err.trimmed().count(QLatin1Char('\n')), 0);  // one line
    }

    void olusturSurumYukselt() {
        // Passwords arrive on standard input, one per line.
        QCOMPARE(calistir({"config", "set-admin-password"}, "4721\n").kod, 0);
        QCOMPARE(calistir({"config", "set-db-password"}, "vt-parola\n").kod, 0);
        const QString gizli = klasor.filePath(QStringLiteral("Dorvanta.gizli"));
        QVERIFY(QFile::exists(gizli));
        // Neither the group nor others may read the protected file.
        QCOMPARE(QFileInfo(gizli).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // Config commands write only the protected file, never the INI file.
        QVERIFY(!QFile::exists(klasor.filePath(QStringLiteral("Dorvanta.ini"))));

        const QString vt = klasor.filePath(QStringLiteral("vt/teklif.fdb"));
        Sonuc s = calistir({"--embedded", "db", "create", vt});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // The administrator's password must not be echoed on output.
        QVERIFY(!s.out.contains(QLatin1String("4721")));
        s = calistir({"--embedded", "--database", vt, "db", "version"});
        QCOMPARE(s.kod, 0);
        // A new database reports the latest schema version.
        QCOMPARE(s.out.trimmed(), QString::number(TdmVeritabani::SonSurum()));
        s = calistir({"--embedded", "--database", vt, "db", "upgrade"});
        QCOMPARE(s.kod, 0);
        // An existing file is never overwritten.
        s = calistir({"--embedded", "db", "create", vt});
        QVERIFY(s.kod != 0);
        QVERIFY(s.err.contains(QLatin1String("zaten var")));
    }

    // With no --embedded or --database, the connection comes from the INI file beside the program.
    // It points at the database created by the previous case, so this case depends on that order.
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
        // A database path that does not exist.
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

    // An empty line or the end of the input is no password: the stored one stays.
    void bosParolaReddedilir_data() {
        QTest::addColumn<QString>("komut");
        QTest::addColumn<QByteArray>("girdi");
        // Each form of empty input is tried for both commands.
        for (const char* k : {"set-db-password", "set-admin-password"}) {
            const QString komut = QString::fromLatin1(k);
            QTest::addRow("%s, empty line", k) << komut << QByteArray("\n");
            QTest::addRow("%s, CR LF", k) << komut << QByteArray("\r\n");
            QTest::addRow("%s, end of input", k) << komut << QByteArray();
        }
    }
    void bosParolaReddedilir() {
        QFETCH(QString, komut);
        QFETCH(QByteArray, girdi);
        const auto saklanan = [&] {
            const TKorunanAyarlar k(klasor.filePath(QStringLiteral("Dorvanta.gizli")));
            return komut == QLatin1String("set-db-password") ? k.VeritabaniParolasi()
                                                             : k.YoneticiIlkParolasi();
        };
        // A known value is stored first, so the final check shows it survived the refused command.
        QCOMPARE(calistir({QStringLiteral("config"), komut}, "eski-deger\n").kod, 0);
        QCOMPARE(saklanan(), QStringLiteral("eski-deger"));
        const Sonuc s = calistir({QStringLiteral("config"), komut}, girdi);
        QVERIFY(s.kod != 0);
        QVERIFY2(s.err.contains(QStringLiteral("boş")), qPrintable(s.err));
        QCOMPARE(s.err.trimmed().count(QLatin1Char('\n')), 0);
        QCOMPARE(saklanan(), QStringLiteral("eski-deger"));
    }
};

int main(int argc, char** argv) {
    // Cleared before the application object is built, so that object chooses the headless platform
    // itself.
    for (const char* ad : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) qunsetenv(ad);
    // The application object is kept alive for the whole run.
    const auto app = CliUygulamasiOlustur(argc, argv);
    // The platform is chosen; the programs this test starts must choose their own.
    qunsetenv("QT_QPA_PLATFORM");
    TstCli t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_cli.moc"
