#include <QtTest>

#include "core/parola.h"

class TstParola : public QObject {
    Q_OBJECT
  private slots:
    void saklananBicim() {
        const QString a = ParolaSakla(QStringLiteral("Gizli-1"));
        const QString b = ParolaSakla(QStringLiteral("Gizli-1"));
        QVERIFY(a.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(a != b);  // a fresh salt every time
        QVERIFY(!a.contains(QLatin1String("Gizli-1")));
        QVERIFY(a.size() <= 255);  // fits the widened column
    }

    void dogrula_data() {
        QTest::addColumn<QString>("girilen");
        QTest::addColumn<bool>("eslesir");
        QTest::newRow("exact") << "Şifre 1" << true;
        QTest::newRow("case counts") << "şifre 1" << false;
        QTest::newRow("no trimming") << "Şifre 1 " << false;
        QTest::newRow("empty") << "" << false;
    }
    void dogrula() {
        QFETCH(QString, girilen);
        QFETCH(bool, eslesir);
        static const QString saklanan = ParolaSakla(QStringLiteral("Şifre 1"));
        const TParolaSonucu s = ParolaDogrula(girilen, saklanan);
        QCOMPARE(s.eslesti, eslesir);
        QVERIFY(!s.duzMetin);
    }

    void eskiDuzParola_data() {
        QTest::addColumn<QString>("girilen");
        QTest::addColumn<QString>("saklanan");
        QTest::addColumn<bool>("eslesir");
        QTest::newRow("equal") << "1234"
                               << "1234" << true;
        QTest::newRow("case") << "Abc"
                              << "abc" << false;
        QTest::newRow("prefix") << "123"
                                << "1234" << false;
        QTest::newRow("looks like marker but plain") << "$argon2"
                                                     << "$argon2" << true;
    }
    void eskiDuzParola() {
        QFETCH(QString, girilen);
        QFETCH(QString, saklanan);
        QFETCH(bool, eslesir);
        const TParolaSonucu s = ParolaDogrula(girilen, saklanan);
        QCOMPARE(s.eslesti, eslesir);
        QVERIFY(s.duzMetin);
    }

    void bozukHash() {
        QVERIFY(!ParolaDogrula(QStringLiteral("x"), QStringLiteral("$argon2id$bozuk")).eslesti);
    }
};

QTEST_GUILESS_MAIN(TstParola)
#include "tst_parola.moc"
