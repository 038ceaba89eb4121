// Number, date and text-tag formats of the quote printout.
#include <QtTest>

#include "report/raporbicim.h"
#include "report/raporteklif.h"

// Each slot checks one family of format functions against a table of exact strings.
class TstRaporBicim : public QObject {
    Q_OBJECT
  private slots:
    void tutar_data() {
        QTest::addColumn<QString>("yerel");
        QTest::addColumn<double>("deger");
        QTest::addColumn<QString>("sembol");
        QTest::addColumn<QString>("beklenen");
        // Amounts always get two decimals and are rounded (0.125 → "0.13"); the symbol follows
        // after one space.
        QTest::newRow("tr gruplu") << "tr_TR" << 2345.5 << "TL"
                                   << "2.345.50 TL";
        QTest::newRow("tr milyon") << "tr_TR" << 1234567.891 << "$"
                                   << "1.234.567.89 $";
        QTest::newRow("tr kucuk") << "tr_TR" << 12.0 << "€"
                                  << "12.00 €";
        QTest::newRow("tr negatif") << "tr_TR" << -1234.5 << "TL"
                                    << "-1.234.50 TL";
        // -0.004 rounds to zero and prints without a minus sign.
        QTest::newRow("eksi sifir") << "tr_TR" << -0.004 << "TL"
                                    << "0.00 TL";
        QTest::newRow("yuvarlama") << "tr_TR" << 0.125 << "TL"
                                   << "0.13 TL";
        // With an empty symbol there is no trailing space.
        QTest::newRow("sembolsuz") << "tr_TR" << 5.0 << ""
                                   << "5.00";
        QTest::newRow("en") << "en_US" << 2345.5 << "TL"
                            << "2,345.50 TL";
        QTest::newRow("de") << "de_DE" << 2345.5 << "TL"
                            << "2.345.50 TL";
    }
    void tutar() {
        QFETCH(QString, yerel);
        QFETCH(double, deger);
        QFETCH(QString, sembol);
        QFETCH(QString, beklenen);
        QCOMPARE(RaporBicim::Tutar(deger, sembol, QLocale(yerel)), beklenen);
    }

    void digerleri_data() {
        QTest::addColumn<QString>("tur");
        QTest::addColumn<QVariant>("deger");
        QTest::addColumn<QString>("beklenen");
        // Dates take no locale: day without a leading zero, two-digit month, four-digit year; an
        // invalid date prints as "".
        QTest::newRow("tarih tek hane") << "tarih" << QVariant(QDate(2011, 3, 5)) << "5.03.2011";
        QTest::newRow("tarih iki hane") << "tarih" << QVariant(QDate(2010, 10, 29)) << "29.10.2010";
        QTest::newRow("tarih yok") << "tarih" << QVariant(QDate()) << "";
        // Quantities keep at most three decimals and drop trailing zeros: 2.0004 rounds to "2" and
        // -0.0002 to "0", without "-0".
        QTest::newRow("miktar gruplu") << "miktar" << QVariant(1234.0) << "1.234";
        QTest::newRow("miktar tam") << "miktar" << QVariant(3.0) << "3";
        QTest::newRow("miktar bir ondalik") << "miktar" << QVariant(2.5) << "2,5";
        QTest::newRow("miktar iki ondalik") << "miktar" << QVariant(0.75) << "0,75";
        QTest::newRow("miktar uc ondalik gruplu") << "miktar" << QVariant(1234.125) << "1.234,125";
        QTest::newRow("miktar float sutundan") << "miktar" << QVariant(double(0.1f)) << "0,1";
        QTest::newRow("miktar ucten fazla ondalik") << "miktar" << QVariant(2.0004) << "2";
        QTest::newRow("miktar negatif") << "miktar" << QVariant(-2.5) << "-2,5";
        QTest::newRow("miktar eksi sifir") << "miktar" << QVariant(-0.0002) << "0";
        // Rates use the locale's decimal comma but no grouping, so 1000 stays "1000".
        QTest::newRow("oran tam") << "oran" << QVariant(5.0) << "5";
        QTest::newRow("oran kesirli") << "oran" << QVariant(12.5) << "12,5";
        QTest::newRow("oran bin") << "oran" << QVariant(1000.0) << "1000";
    }
    void digerleri() {
        QFETCH(QString, tur);
        QFETCH(QVariant, deger);
        QFETCH(QString, beklenen);
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        // s stays empty if tur matches none of the three kinds; the table only uses these.
        QString s;
        if (tur == QLatin1String("tarih")) s = RaporBicim::Tarih(deger.toDate());
        if (tur == QLatin1String("miktar")) s = RaporBicim::Miktar(deger.toDouble(), tr);
        if (tur == QLatin1String("oran")) s = RaporBicim::Oran(deger.toDouble(), tr);
        QCOMPARE(s, beklenen);
    }

    void etiketler_data() {
        QTest::addColumn<QString>("kaynak");
        QTest::addColumn<QString>("metin");
        // start:length:property for each format range (b bold, i italic, u underline, r colour)
        QTest::addColumn<QStringList>("bicimler");
        QTest::newRow("duz") << "Banka"
                             << "Banka" << QStringList{};
        QTest::newRow("kalin") << "<b>Banka:</b> Ziraat"
                               << "Banka: Ziraat" << QStringList{"0:6:b"};
        // Tags are matched without regard to case.
        QTest::newRow("buyuk harf") << "<B>x</B>y"
                                    << "xy" << QStringList{"0:1:b"};
        // Ranges split where the format changes; the inner range carries both bold and italic.
        QTest::newRow("ic ice") << "<b>a<i>b</i></b>c"
                                << "abc" << QStringList{"0:1:b", "1:1:bi"};
        QTest::newRow("renk") << "<font color=\"#ff0000\">K</font>"
                              << "K" << QStringList{"0:1:r"};
        QTest::newRow("alti cizili") << "<u>a</u>"
                                     << "a" << QStringList{"0:1:u"};
        // Unknown tags and a lone '<' stay in the text unchanged.
        QTest::newRow("bilinmeyen etiket kalir") << "<p>a < b"
                                                 << "<p>a < b" << QStringList{};
        // "\r\n" becomes a single U+2028, the character QTextLayout breaks lines on.
        QTest::newRow("satir sonu")
            << "a\r\nb" << QStringLiteral("a") + QChar(QChar::LineSeparator) + "b" << QStringList{};
    }
    void etiketler() {
        QFETCH(QString, kaynak);
        QFETCH(QString, metin);
        QFETCH(QStringList, bicimler);
        const TEtiketliMetin e = EtiketleriOku(kaynak);
        QCOMPARE(e.metin, metin);
        QStringList gercek;
        // Each range is written as start:length:letters, with letters in b, i, u, r order; colour
        // only counts when it is exactly red.
        for (const QTextLayout::FormatRange& r : e.bicimler) {
            QString t;
            if (r.format.fontWeight() == QFont::Bold) t += 'b';
            if (r.format.fontItalic()) t += 'i';
            if (r.format.fontUnderline()) t += 'u';
            if (r.format.foreground().color() == QColor(Qt::red)) t += 'r';
            gercek << QStringLiteral("%1:%2:%3").arg(r.start).arg(r.length).arg(t);
        }
        QCOMPARE(gercek, bicimler);
    }

    // The HTML form keeps known tags, escapes '&', turns '\n' into <br> and a font colour into a
    // span with its hex value, and escapes an unknown tag such as <p>.
    void htmlEtiketleri() {
        QCOMPARE(
            EtiketliMetinHtml(QStringLiteral("<b>A&B</b>\n<font color=red>x</font> <p>")),
            QStringLiteral("<b>A&amp;B</b><br><span style=\"color:#ff0000\">x</span> &lt;p&gt;"));
    }

    void sutunlar_data() {
        QTest::addColumn<bool>("kod");
        QTest::addColumn<bool>("indirim");
        // Heading x/width of description, quantity, unit price; values of the description.
        QTest::addColumn<QList<qreal>>("beklenen");
        // Without the code column the description starts at 8 instead of 30 and grows 22 wider;
        // without discount, quantity and price move 10 to the right and the description grows by
        // 10. The quantity heading sits 1 to the right of its values (97 against 96).
        QTest::newRow("hepsi") << true << true
                               << QList<qreal>{30, 67, 97, 121, 30, 66, 96, 110, 121};
        QTest::newRow("kodsuz") << false << true
                                << QList<qreal>{8, 89, 97, 121, 8, 89, 96, 110, 121};
        QTest::newRow("indirimsiz")
            << true << false << QList<qreal>{30, 77, 107, 131, 30, 77, 106, 120, 131};
        QTest::newRow("ikisi yok")
            << false << false << QList<qreal>{8, 99, 107, 131, 8, 99, 106, 120, 131};
    }
    void sutunlar() {
        QFETCH(bool, kod);
        QFETCH(bool, indirim);
        QFETCH(QList<qreal>, beklenen);
        const TRaporSutunlari s = RaporSutunlari(kod, indirim);
        const QList<qreal> gercek{s.bAciklama.x, s.bAciklama.genislik, s.bMiktar.x, s.bBirimFiyat.x,
                                  s.aciklama.x,  s.aciklama.genislik,  s.miktar.x,  s.birim.x,
                                  s.fiyat.x};
        QCOMPARE(gercek, beklenen);
        QCOMPARE(s.bKod.gorunur, kod);
        QCOMPARE(s.kod.gorunur, kod);
        QCOMPARE(s.bIndirim.gorunur, indirim);
        QCOMPARE(s.indirim.gorunur, indirim);
        // Nothing overlaps right of the description, and the total stays put.
        QCOMPARE(s.bMiktar.x + s.bMiktar.genislik, s.bBirimFiyat.x);
        // The total heading stays at 157 whichever columns are shown.
        QCOMPARE(s.bToplam.x, 157.0);
        QCOMPARE(s.bAciklama.x + s.bAciklama.genislik, s.bMiktar.x);
    }
};

QTEST_MAIN(TstRaporBicim)
#include "tst_raporbicim.moc"
