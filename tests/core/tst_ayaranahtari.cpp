// Typed keys of the settings files: the spellings on disk stay those of the files
// already out there, and a place is stored and read back as the same client area.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/ayaranahtari.h"

class TstAyarAnahtari : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;
    // Each call of yeniDosya numbers a new file (a1.ini, a2.ini, …), so no test reads another
    // test's file.
    int sayac = 0;

    QString yeniDosya(const QByteArray& icerik = {}) {
        const QString yol = klasor.filePath(QStringLiteral("a%1.ini").arg(++sayac));
        QFile f(yol);
        // The whole run is aborted rather than letting a test read a file without the intended
        // contents.
        if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size()) qFatal("yazılamadı");
        return yol;
    }
    // An empty array is returned when the file cannot be opened.
    static QByteArray oku(const QString& yol) {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private slots:
    void mantik_data() {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("varsayilan");
        QTest::addColumn<bool>("deger");
        // Case and surrounding spaces are ignored. Text other than true, false, 1 or 0, such as
        // "evet" or an empty value, gives the default.
        QTest::newRow("True") << "True" << false << true;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("true") << "true" << false << true;
        QTest::newRow("FALSE") << "FALSE" << true << false;
        QTest::newRow("1") << "1" << false << true;
        QTest::newRow("0") << "0" << true << false;
        QTest::newRow("boşluklu") << " True " << false << true;
        QTest::newRow("evet: varsayılan") << "evet" << true << true;
        QTest::newRow("boş: varsayılan") << "" << false << false;
    }
    void mantik() {
        QFETCH(QString, metin);
        QFETCH(bool, varsayilan);
        QFETCH(bool, deger);
        QCOMPARE(AyarCoz(metin, varsayilan), deger);
    }

    void sayilar_data() {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<int>("tamsayi");     // with default 7
        QTest::addColumn<double>("ondalik");  // with default 0.5
        // Unparsable text falls back to the default. "1.25" is not an int, a comma decimal is
        // refused, and "inf" gives the default even for double.
        QTest::newRow("12") << "12" << 12 << 12.0;
        QTest::newRow("-5") << " -5 " << -5 << -5.0;
        QTest::newRow("1.25") << "1.25" << 7 << 1.25;
        QTest::newRow("virgül") << "1,25" << 7 << 0.5;
        QTest::newRow("harf") << "x" << 7 << 0.5;
        QTest::newRow("boş") << "" << 7 << 0.5;
        QTest::newRow("sonsuz") << "inf" << 7 << 0.5;
    }
    void sayilar() {
        QFETCH(QString, metin);
        QFETCH(int, tamsayi);
        QFETCH(double, ondalik);
        QCOMPARE(AyarCoz(metin, 7), tamsayi);
        QCOMPARE(AyarCoz(metin, 0.5), ondalik);
    }

    // What is written is spelled as the files have always spelled it, and is read back.
    void yazimlar() {
        const QString yol = yeniDosya();
        TAyarDosyasi a(yol);
        const TAyarAnahtari<bool> gorunur(QStringLiteral("OZELLIKLER"), QStringLiteral("p.Visible"),
                                          true);
        const TAyarAnahtari<int> yukseklik(QStringLiteral("OZELLIKLER"), QStringLiteral("p.Height"),
                                           165);
        const TAyarAnahtari<double> oran(QStringLiteral("OZELLIKLER"), QStringLiteral("Oran"), 1.0);
        const TAyarAnahtari<QString> ad(QStringLiteral("LOGIN"), QStringLiteral("Ad"),
                                        QStringLiteral("yok"));
        // Missing keys give the defaults passed to the constructors.
        QCOMPARE(gorunur.oku(a), true);  // missing: the default
        QCOMPARE(yukseklik.oku(a), 165);
        QCOMPARE(ad.oku(a), QStringLiteral("yok"));
        QVERIFY(gorunur.yaz(a, false));
        QVERIFY(yukseklik.yaz(a, -20));
        QVERIFY(oran.yaz(a, 0.1));
        QVERIFY(ad.yaz(a, QString()));
        const QByteArray icerik = oku(yol);
        // Booleans are written as True or False, with a capital first letter, which mantik reads
        // back.
        for (const char* satir : {"p.Visible=False", "p.Height=-20", "Oran=0.1", "Ad="})
            QVERIFY2(icerik.contains(satir), icerik.constData());
        const TAyarDosyasi b(yol);
        QCOMPARE(gorunur.oku(b), false);
        QCOMPARE(yukseklik.oku(b), -20);
        QCOMPARE(oran.oku(b), 0.1);
        QCOMPARE(ad.oku(b), QString());  // present and empty is not missing
    }

    // A window's place as earlier versions wrote it is read as the same rectangle,
    // and written back in the same spelling.
    void pencereYeri() {
        // The rectangle is stored by its edges, with Right and Bottom exclusive. 840-40 gives
        // width 800 and 530-30 gives height 500, unlike QRect::right(), which would be 839.
        const QByteArray eski =
            "[PENCERE]\nMaximized=True\nLeft=40\nTop=30\nRight=840\nBottom=530\nSaved=True\n";
        const QString yol = yeniDosya(eski);
        const TPencereYeriAnahtari anahtar(QStringLiteral("PENCERE"));
        const std::optional<TPencereYeri> y = anahtar.oku(TAyarDosyasi(yol));
        QVERIFY(y);
        QCOMPARE(y->alan, QRect(40, 30, 800, 500));
        QVERIFY(y->buyuk);

        const QString yeni = yeniDosya();
        TAyarDosyasi a(yeni);
        QVERIFY(anahtar.yaz(a, *y));
        // The written file matches the old text in key order and spelling, apart from surrounding
        // whitespace.
        QCOMPARE(oku(yeni).trimmed(), eski.trimmed());
        QCOMPARE(anahtar.oku(TAyarDosyasi(yeni)), y);
    }

    void eksikYerOkunmaz_data() {
        QTest::addColumn<QByteArray>("icerik");
        // A place is read only when Saved is present and True and all four edges are numbers. A
        // Right smaller than Left is refused.
        QTest::newRow("hiç yok") << QByteArray();
        QTest::newRow("Saved yok")
            << QByteArray("[PENCERE]\nLeft=1\nTop=1\nRight=500\nBottom=400\n");
        QTest::newRow("Saved=False")
            << QByteArray("[PENCERE]\nLeft=1\nTop=1\nRight=500\nBottom=400\nSaved=False\n");
        QTest::newRow("Right eksik")
            << QByteArray("[PENCERE]\nLeft=1\nTop=1\nBottom=400\nSaved=True\n");
        QTest::newRow("Top sayı değil")
            << QByteArray("[PENCERE]\nLeft=1\nTop=x\nRight=500\nBottom=400\nSaved=True\n");
        QTest::newRow("ters") << QByteArray(
            "[PENCERE]\nLeft=500\nTop=1\nRight=1\nBottom=400\nSaved=True\n");
    }
    void eksikYerOkunmaz() {
        QFETCH(QByteArray, icerik);
        QVERIFY(
            !TPencereYeriAnahtari(QStringLiteral("PENCERE")).oku(TAyarDosyasi(yeniDosya(icerik))));
    }

    void sigdir_data() {
        QTest::addColumn<QRect>("alan");
        QTest::addColumn<QRect>("sonuc");
        // A rectangle that lies on one of the screens is kept. One on no screen moves to (0,0) and
        // keeps its size. One narrower than the minimum takes exactly 640x480, so even its height
        // of 500 becomes 480.
        QTest::newRow("ekranda") << QRect(40, 30, 800, 500) << QRect(40, 30, 800, 500);
        // The second screen starts at x 1920, so x 2000 lies on it.
        QTest::newRow("ikinci ekranda") << QRect(2000, 30, 800, 500) << QRect(2000, 30, 800, 500);
        QTest::newRow("giden ekranda") << QRect(-5000, -5000, 800, 500) << QRect(0, 0, 800, 500);
        QTest::newRow("çok küçük") << QRect(40, 30, 100, 500) << QRect(40, 30, 640, 480);
    }
    void sigdir() {
        QFETCH(QRect, alan);
        QFETCH(QRect, sonuc);
        const QList<QRect> ekranlar{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
        QCOMPARE(PencereAlaniniSigdir(alan, QSize(640, 480), ekranlar), sonuc);
    }
};

QTEST_GUILESS_MAIN(TstAyarAnahtari)
#include "tst_ayaranahtari.moc"
