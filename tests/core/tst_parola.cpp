/*
 * These tests cover the password helpers: hashing to the Argon2id stored form, checking input
 * against a hashed or an old plain stored value, byte comparison in constant time, and a dummy
 * check that costs as much as a real one. ParolaDogrulamaSayisi is a process-wide counter, so the
 * tests compare its value before and after a call. libsodium is included directly to ask whether
 * the dummy form would need rehashing.
 */
#include <sodium.h>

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

    // Checking against a hashed form is exact: case and a trailing blank matter, and empty input
    // fails. A hashed stored value must never be reported as plain text.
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
        // It is static, so the slow hash is made once and shared by all the rows.
        static const QString saklanan = ParolaSakla(QStringLiteral("Şifre 1"));
        const TParolaSonucu s = ParolaDogrula(girilen, saklanan);
        QCOMPARE(s.eslesti, eslesir);
        QVERIFY(!s.duzMetin);
    }

    // A stored value without the "$argon2id$" prefix is compared as plain text and flagged
    // duzMetin. "$argon2" lacks the full prefix, so it is treated as plain and matches itself.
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

    // Equality of the constant-time comparison (its timing is not asserted here).
    void sabitZamandaEsit_data() {
        // Rows with different lengths, such as a prefix or a NUL only at the end, and a byte after
        // an embedded NUL, show that the comparison goes by QByteArray size, not by C-string
        // length. The 1001-byte rows differ only in their last byte.
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("esit");
        const QByteArray uzun(1000, 'a');
        QTest::newRow("equal") << QByteArray("1234") << QByteArray("1234") << true;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
        QTest::newRow("empty and not") << QByteArray() << QByteArray("x") << false;
        QTest::newRow("prefix") << QByteArray("123") << QByteArray("1234") << false;
        QTest::newRow("case") << QByteArray("Abc") << QByteArray("abc") << false;
        QTest::newRow("long, last byte") << uzun + 'b' << uzun + 'c' << false;
        QTest::newRow("long, equal") << uzun + 'b' << uzun + 'b' << true;
        QTest::newRow("after a NUL") << QByteArray("a\0b", 3) << QByteArray("a\0c", 3) << false;
        QTest::newRow("NUL at the end") << QByteArray("ab") << QByteArray("ab\0", 3) << false;
    }
    void sabitZamandaEsit() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, esit);
        QCOMPARE(SabitZamandaEsit(a, b), esit);
        // Both argument orders are checked, so the result must not depend on which side is longer.
        QCOMPARE(SabitZamandaEsit(b, a), esit);
    }

    // The dummy check is a real Argon2id check, every time, with the parameters (and
    // so the cost) of a stored password.
    void sahteDogrulama() {
        // Splitting the encoded form on '$' gives an empty part, the algorithm name, the version
        // and the cost parameters. Comparing these four parts shows that the dummy uses the same
        // settings as a real stored password.
        const auto parametreler = [](const QByteArray& s) { return s.split('$').mid(0, 4); };
        const QByteArray gercek = ParolaSakla(QStringLiteral("x")).toLatin1();
        QCOMPARE(parametreler(SahteSaklananBicim()), parametreler(gercek));
        QCOMPARE(SahteSaklananBicim().size(), gercek.size());
        // A valid stored form that libsodium would not want to rehash: a full-cost check.
        QCOMPARE(crypto_pwhash_str_needs_rehash(SahteSaklananBicim().constData(),
                                                crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
                 0);
        // The loop runs twice, so every call counts as one check, not just the first.
        for (int i = 0; i < 2; ++i) {
            const qint64 once = ParolaDogrulamaSayisi();
            SahteParolaDogrula(QStringLiteral("herhangi"));
            QCOMPARE(ParolaDogrulamaSayisi(), once + 1);
        }
        // Only Argon2id checks raise the counter: hashing with ParolaSakla does not, and neither
        // does the plain comparison against "x-duz", so the total rises by exactly one.
        const qint64 once = ParolaDogrulamaSayisi();
        QVERIFY(ParolaDogrula(QStringLiteral("x"), ParolaSakla(QStringLiteral("x"))).eslesti);
        QVERIFY(!ParolaDogrula(QStringLiteral("x"), QStringLiteral("x-duz")).eslesti);
        QCOMPARE(ParolaDogrulamaSayisi(), once + 1);  // a plain comparison is no Argon2id check
    }

    // A value with the prefix but an invalid body must give no match.
    void bozukHash() {
        QVERIFY(!ParolaDogrula(QStringLiteral("x"), QStringLiteral("$argon2id$bozuk")).eslesti);
    }
};

QTEST_GUILESS_MAIN(TstParola)
#include "tst_parola.moc"
