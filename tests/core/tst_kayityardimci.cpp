// The values every storage class binds, and which database errors mean "another
// writer has the row".
#include <QSqlError>
#include <QtTest>

#include "core/kayityardimci.h"

// Each data row pairs an input with whether the helper must return a null value, and each test row
// checks either the null's type or that the value passed through unchanged.
class TstKayitYardimci : public QObject {
    Q_OBJECT
  private slots:
    // Only text counts as absent: an empty QString, a null QString and an invalid QVariant must
    // come back null, while a single blank, the integer zero and an empty QByteArray are real
    // values and must be kept.
    void baglanacak_data() {
        QTest::addColumn<QVariant>("deger");
        QTest::addColumn<bool>("null");
        QTest::newRow("boş metin") << QVariant(QString("")) << true;
        QTest::newRow("null metin") << QVariant(QString()) << true;
        QTest::newRow("geçersiz") << QVariant() << true;
        QTest::newRow("metin") << QVariant(QStringLiteral("Şalter")) << false;
        QTest::newRow("boşluk") << QVariant(QStringLiteral(" ")) << false;
        QTest::newRow("sıfır") << QVariant(0) << false;
        QTest::newRow("boş bayt") << QVariant(QByteArray("")) << false;
    }
    void baglanacak() {
        QFETCH(QVariant, deger);
        QFETCH(bool, null);
        const QVariant v = ::baglanacak(deger);
        QCOMPARE(v.isNull(), null);
        if (null) {
            // Typed: a bare invalid QVariant would be bound as '' by the driver.
            QCOMPARE(v.typeId(), int(QMetaType::QString));
        } else {
            // A value that is not turned into null must come back equal to the input, type
            // included, so the helper adds no conversion of its own.
            QCOMPARE(v, deger);
        }
    }

    // The rows with only a code, or with a code and its message, must be taken as a conflict, and
    // the row with no code must be recognised from the message text alone; a key violation and a
    // network failure must not count.
    void cakismaHatasi_data() {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("cakisma");
        QTest::newRow("kilit") << "335544345"
                               << "lock conflict on no wait transaction" << true;
        QTest::newRow("deadlock") << "335544336"
                                  << "" << true;
        QTest::newRow("güncelleme") << "335544451"
                                    << "" << true;
        QTest::newRow("eşzamanlı") << "335544878"
                                   << "" << true;
        QTest::newRow("yalnız metin") << ""
                                      << "update conflicts with concurrent update" << true;
        QTest::newRow("anahtar") << "335544665"
                                 << "violation of PRIMARY or UNIQUE KEY constraint" << false;
        QTest::newRow("bağlantı") << "335544721"
                                  << "Unable to complete network request" << false;
    }
    void cakismaHatasi() {
        QFETCH(QString, kod);
        QFETCH(QString, metin);
        QFETCH(bool, cakisma);
        // The code goes in as the native error code and the message as the database text, with
        // empty driver text, so the helper is tested on what the database itself reports.
        QCOMPARE(::cakismaHatasi(QSqlError(QString(), metin, QSqlError::StatementError, kod)),
                 cakisma);
    }
};

QTEST_GUILESS_MAIN(TstKayitYardimci)
#include "tst_kayityardimci.moc"
