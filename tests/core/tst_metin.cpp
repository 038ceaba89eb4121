/*
 * These tests cover the shared text helpers: Turkish upper-casing and case folding, money
 * formatting, writing and reading comma-separated lists, and splitting SQL scripts into single
 * statements. Each `_data` slot fills rows that QtTest runs one by one through the test slot of
 * the same name, read with QFETCH. No test keeps state, so the slots can run in any order.
 */
#include <QtTest>

#include "core/betik.h"
#include "core/metin.h"

class TstMetin : public QObject {
    Q_OBJECT
  private slots:
    void buyukHarf_data() {
        QTest::addColumn<QString>("girdi");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("admin") << "admin"
                               << "ADMİN";
        QTest::newRow("çiğdem") << "çiğdem"
                                << "ÇİĞDEM";
        QTest::newRow("IşIk") << "IşIk"
                              << "IŞIK";
        QTest::newRow("istanbul") << "istanbul"
                                  << "İSTANBUL";
        QTest::newRow("ılık ölü şüpheli") << "ılık ölü şüpheli"
                                          << "ILIK ÖLÜ ŞÜPHELİ";
        QTest::newRow("other characters stay") << "a-1 € é"
                                               << "A-1 € é";
        QTest::newRow("empty") << ""
                               << "";
    }
    void buyukHarf() {
        QFETCH(QString, girdi);
        QFETCH(QString, beklenen);
        QCOMPARE(TurkceBuyukHarf(girdi), beklenen);
    }

    void katla() {
        QCOMPARE(TurkceKatla(QStringLiteral("İSTANBUL")), TurkceKatla(QStringLiteral("istanbul")));
        QCOMPARE(TurkceKatla(QStringLiteral("IŞIK")), TurkceKatla(QStringLiteral("ışık")));
        QCOMPARE(TurkceKatla(QStringLiteral("ÇĞÖÜŞ")), QStringLiteral("çğöüş"));
    }

    // The format groups thousands with a dot and puts two decimals after a comma. The code follows
    // after one space, and is left out when it is empty. 1234567.891 gives "1.234.567,89 TL", and
    // -10.005 must round outward to "-10,01".
    void tutar_data() {
        QTest::addColumn<double>("tutar");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("grouping and code") << 2345.5 << "USD"
                                           << "2.345,50 USD";
        QTest::newRow("no code") << 0.0 << ""
                                 << "0,00";
        QTest::newRow("millions") << 1234567.891 << "TL"
                                  << "1.234.567,89 TL";
        QTest::newRow("negative") << -10.005 << ""
                                  << "-10,01";
    }
    void tutar() {
        QFETCH(double, tutar);
        QFETCH(QString, kod);
        QFETCH(QString, beklenen);
        QCOMPARE(TutarMetni(tutar, kod), beklenen);
    }

    // Every row must survive a round trip. An entry holding a blank, a comma or a quote is written
    // inside quotes, with inner quotes doubled. A lone empty entry is written as "" so that it
    // differs from the empty list, but an empty entry between others stays bare, as in "a,,b".
    void virgulListesi_data() {
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("metin");
        QTest::newRow("empty list") << QStringList{} << "";
        QTest::newRow("one empty entry") << QStringList{""} << "\"\"";
        QTest::newRow("plain") << QStringList{"Ali", "Veli"} << "Ali,Veli";
        QTest::newRow("blank quoted") << QStringList{"Ali Veli", "Ayşe"} << "\"Ali Veli\",Ayşe";
        QTest::newRow("quote doubled") << QStringList{"a\"b", "c,d"} << "\"a\"\"b\",\"c,d\"";
        QTest::newRow("empty inside") << QStringList{"a", "", "b"} << "a,,b";
    }
    void virgulListesi() {
        QFETCH(QStringList, liste);
        QFETCH(QString, metin);
        QCOMPARE(VirgulListesiYaz(liste), metin);
        QCOMPARE(VirgulListesiOku(metin), liste);
    }

    // These are inputs the writer never produces. An unquoted blank also separates entries, blanks
    // and tabs before an entry are skipped, a trailing comma adds an empty last entry, and an
    // unterminated quote takes the rest of the text.
    void virgulListesiOkuma_data() {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QStringList>("liste");
        QTest::newRow("blank separates unquoted") << "a b" << QStringList{"a", "b"};
        QTest::newRow("leading blanks skipped") << "  a,\t b" << QStringList{"a", "b"};
        QTest::newRow("trailing comma adds empty") << "a," << QStringList{"a", ""};
        QTest::newRow("unterminated quote") << "\"abc" << QStringList{"abc"};
    }
    void virgulListesiOkuma() {
        QFETCH(QString, metin);
        QFETCH(QStringList, liste);
        QCOMPARE(VirgulListesiOku(metin), liste);
    }

    void betikBol_data() {
        QTest::addColumn<QString>("betik");
        QTest::addColumn<QStringList>("komutlar");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("three") << "A; B;\nC" << QStringList{"A", "B", "C"};
        QTest::newRow("semicolon in text") << "INSERT INTO T VALUES ('a;b'); X"
                                           << QStringList{"INSERT INTO T VALUES ('a;b')", "X"};
        QTest::newRow("doubled quote")
            << "SELECT 'it''s;' FROM R; Y" << QStringList{"SELECT 'it''s;' FROM R", "Y"};
        QTest::newRow("comment") << "-- a;b\nA; /* c;d */ B;"
                                 << QStringList{"-- a;b\nA", "/* c;d */ B"};
        // The semicolon inside the trigger body must not split it; the statement ends at the
        // semicolon after the END that closes its BEGIN.
        QTest::newRow("trigger kept whole")
            << "CREATE GENERATOR G;\nCREATE TRIGGER T FOR X ACTIVE BEFORE INSERT POSITION 0 "
               "AS\nBEGIN\n"
               "  IF (NEW.K IS NULL) THEN NEW.K = GEN_ID(G, 1);\nEND;\nSELECT 1 FROM R;"
            << QStringList{"CREATE GENERATOR G",
                           "CREATE TRIGGER T FOR X ACTIVE BEFORE INSERT POSITION 0 AS\nBEGIN\n"
                           "  IF (NEW.K IS NULL) THEN NEW.K = GEN_ID(G, 1);\nEND",
                           "SELECT 1 FROM R"};
        // The CASE ... END and the inner BEGIN ... END must both be matched, and so must the
        // semicolon after DECLARE before the body, so that only the semicolon after the outer END
        // ends the block.
        QTest::newRow("nested body")
            << "EXECUTE BLOCK AS DECLARE m INT; BEGIN m = CASE WHEN 1=1 THEN 1 ELSE 2 END; IF "
               "(m>0) THEN BEGIN m=2; END END; Z"
            << QStringList{
                   "EXECUTE BLOCK AS DECLARE m INT; BEGIN m = CASE WHEN 1=1 THEN 1 ELSE 2 END; IF "
                   "(m>0) THEN BEGIN m=2; END END",
                   "Z"};
    }
    void betikBol() {
        QFETCH(QString, betik);
        QFETCH(QStringList, komutlar);
        QCOMPARE(BetikBol(betik), komutlar);
    }
};

QTEST_GUILESS_MAIN(TstMetin)
#include "tst_metin.moc"
