// The printout's HTML and spreadsheet exports read back: the texts as stored and
// the numbers as printed.
#include <QTextDocumentFragment>
#include <QtTest>

#include "raporxlsx.h"
#include "report/raporteklif.h"

namespace {

// Turkish locale given to each report in the export tests, so quantities print with '.' grouping
// and ',' decimals (1.234,125); pdfIsareti never sets it.
const QLocale kTr(QLocale::Turkish, QLocale::Turkey);

// A quote of one line; a test changes what it looks at.
TRaporVerisi temelVeri() {
    // The quote has one line of 2 × 100 with 20 KDV; later tests change fields of this line or of
    // the quote, and none of them calls ToplamlariHesapla again.
    TRaporVerisi v;
    v.teklifVar = true;
    TTeklif& t = v.belge.teklif;
    t.setDeger(QStringLiteral("TEKLIF_NU"), QStringLiteral("2011-00005"));
    t.setDeger(QStringLiteral("TEKLIF_TARIH"), QDate(2011, 3, 5));
    t.setDeger(QStringLiteral("TEKLIF_MIAT"), QDate(2011, 3, 15));
    t.setDeger(QStringLiteral("TEKLIF_KONU"), QStringLiteral("Konu"));
    t.setDeger(QStringLiteral("MUSTERI_AD"), QStringLiteral("Müşteri"));
    t.setDeger(QStringLiteral("ODEME_SEKLI"), QStringLiteral("Peşin"));
    // miktarlar finds the quantity column with RaporSutunlari(true, true), so the layout it
    // computes has to match the one these settings produce.
    t.setDeger(QStringLiteral("RAPOR_URUN_KOD"), 1);
    t.setDeger(QStringLiteral("RAPOR_URUN_INDIRIM"), 1);
    t.setDeger(QStringLiteral("RAPOR_BANKA_SATIR"), 1);
    v.dovizSembol = QStringLiteral("TL");
    v.firmaAd = QStringLiteral("Firma");
    TTeklifSatiri s;
    s.urunKod = QStringLiteral("K1");
    s.urunAciklama = QStringLiteral("Kalem");
    s.urunSatisBirim = QStringLiteral("Ad.");
    s.teklifMiktar = 2;
    s.teklifFiyat = 100;
    s.urunSatisKdvOran = 20;
    v.belge.SatirEkle(s);
    // Runs after SatirEkle so the totals include the single line.
    v.belge.ToplamlariHesapla();
    return v;
}

// One positioned text box of the HTML export, as the tests read it back.
struct THtmlKutusu {
    QString sol;    // the box's left edge as written ("111.00mm")
    QString metin;  // its text as a browser shows it (lines joined with \n)
};

// The text boxes of an HTML export, their text read by an HTML parser.
QList<THtmlKutusu> htmlKutulari(const QString& dosya) {
    QFile f(dosya);
    // A file that can't be opened gives an empty list, which callers reject through
    // QVERIFY(!isEmpty()) or a comparison with the expected boxes.
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Matches only a box written whole on one line; capture 1 is the left value up to its ';', and
    // the greedy capture 2 is the span's inner HTML up to the last "</span></div>". Being static,
    // it is compiled once for all calls.
    static const QRegularExpression re(
        QStringLiteral("^<div class=\"k\" style=\"left:([^;]*);[^>]*><span>(.*)</span></div>$"));
    QList<THtmlKutusu> kutular;
    for (const QString& satir : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = re.match(satir);
        if (!m.hasMatch()) continue;
        // The HTML parser decodes entities and drops tags, so "&amp;" reads back as "&", and a
        // <br> comes out as U+2028, which the next line turns into '\n' so callers can split on
        // it.
        QString metin = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText();
        metin.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
        kutular << THtmlKutusu{m.captured(1), metin};
    }
    return kutular;
}

}  // namespace

// Each test writes its files into klasor, a temporary folder that lasts as long as this object;
// initTestCase stops the run if it couldn't be made.
class TstRaporAktar : public QObject {
    Q_OBJECT
    QTemporaryDir klasor;

  private slots:
    void initTestCase() { QVERIFY(klasor.isValid()); }

    // Names with the characters HTML gives a meaning to, and Turkish letters: the
    // reader sees them as stored, whichever box they are in.
    void htmlMetinleri_data() {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QString>("deger");
        QTest::addColumn<QString>("beklenen");  // one line of a box, exactly
        // One value holds all of & " < > and the dotted and dotless Turkish i's, so escaping and
        // encoding are both checked.
        const QString ad = QStringLiteral("Ali & Veli \"A\" <Ltd> Şçğüöıİ");
        QTest::newRow("müşteri") << "MUSTERI_AD" << ad << ad;
        QTest::newRow("konu") << "TEKLIF_KONU"
                              << "Fiyat < 5 & > 2 'tek' \"çift\""
                              << "Fiyat < 5 & > 2 'tek' \"çift\"";
        // Only the first line is expected: a stored newline must start a new line in the box, and
        // each box is split into lines before matching.
        QTest::newRow("adres") << "MUSTERI_ADRES"
                               << "Cad. <No:5> & Şişli\nİstanbul"
                               << "Cad. <No:5> & Şişli";
        // Labelled fields print the label and value on one line, so the expected line includes
        // "Hazırlayan: ".
        QTest::newRow("hazırlayan") << "TEKLIF_HAZIRLAYAN"
                                    << "Öz & Oğlu"
                                    << "Hazırlayan: Öz & Oğlu";
        QTest::newRow("ilgili kişi") << "MUSTERI_ILGILI"
                                     << "Ayşe \"Can\" & <İK>"
                                     << "İlgili Kişi: Ayşe \"Can\" & <İK>";
        QTest::newRow("ödeme") << "ODEME_SEKLI"
                               << "%50 peşin & <30 gün>"
                               << "Ödeme Şekli: %50 peşin & <30 gün>";
        QTest::newRow("firma") << "firmaAd" << ad << ad;
        QTest::newRow("açıklama") << "urunAciklama"
                                  << "Vida \"M8\" & somun <paslanmaz>\nığüşöç"
                                  << "Vida \"M8\" & somun <paslanmaz>";
        QTest::newRow("ürün kodu") << "urunKod"
                                   << "A&B<1>"
                                   << "A&B<1>";
        QTest::newRow("birim") << "urunSatisBirim"
                               << "m²&"
                               << "m²&";
        // For these two fields, known tags such as <b> and <i> become formatting and leave the
        // text, while "<1>" and a lone "<" stay as written.
        QTest::newRow("banka etiketli") << "raporBanka"
                                        << "<b>Banka:</b> Ziraat & \"Şube\" <1>"
                                        << "Banka: Ziraat & \"Şube\" <1>";
        QTest::newRow("liste altı etiketli") << "raporListeAlt"
                                             << "Teslim < 3 gün & <i>KDV</i>"
                                             << "Teslim < 3 gün & KDV";
    }
    void htmlMetinleri() {
        QFETCH(QString, alan);
        QFETCH(QString, deger);
        QFETCH(QString, beklenen);
        TRaporVerisi v = temelVeri();
        TTeklifSatiri& s = v.belge.satirlar[0];
        // The names in the data table pick a member of the data or of the line; any other name is
        // set as a quote value through setDeger.
        if (alan == QLatin1String("firmaAd"))
            v.firmaAd = deger;
        else if (alan == QLatin1String("raporBanka"))
            v.raporBanka = deger;
        else if (alan == QLatin1String("raporListeAlt"))
            v.raporListeAlt = deger;
        else if (alan == QLatin1String("urunAciklama"))
            s.urunAciklama = deger;
        else if (alan == QLatin1String("urunKod"))
            s.urunKod = deger;
        else if (alan == QLatin1String("urunSatisBirim"))
            s.urunSatisBirim = deger;
        else
            v.belge.teklif.setDeger(alan, deger);
        TraporTeklif rapor;
        rapor.setYerel(kTr);
        rapor.setVeri(v);
        const QString dosya = klasor.filePath(QStringLiteral("metin.html"));
        QVERIFY(rapor.HtmlAktar(dosya));
        const QList<THtmlKutusu> kutular = htmlKutulari(dosya);
        QVERIFY(!kutular.isEmpty());
        QStringList satirlar;
        // Every line of every box is collected, so beklenen must equal one whole line: extra text
        // on that line makes the check fail.
        for (const THtmlKutusu& k : kutular) satirlar << k.metin.split(QLatin1Char('\n'));
        // On failure the message lists every line found, separated by " | ".
        QVERIFY2(satirlar.contains(beklenen),
                 qPrintable(QStringLiteral("\"%1\" yok; olanlar: %2")
                                .arg(beklenen, satirlar.join(QStringLiteral(" | ")))));
    }

    // A quantity is printed and exported as entered (at most three decimals, none
    // trailing), as the editor shows it; the spreadsheet keeps it a number.
    void miktarlar_data() {
        QTest::addColumn<double>("miktar");
        QTest::addColumn<QString>("metin");  // in the HTML
        QTest::addColumn<double>("hucre");   // the spreadsheet's value
        QTest::addColumn<QString>("bicim");  // and its number format
        QTest::newRow("tam") << 3.0 << "3" << 3.0 << "#,##0";
        QTest::newRow("bir ondalık") << 2.5 << "2,5" << 2.5 << "#,##0.0";
        QTest::newRow("iki ondalık") << 0.75 << "0,75" << 0.75 << "#,##0.00";
        // Checks grouping and the full three decimals together.
        QTest::newRow("üç ondalık, binlik") << 1234.125 << "1.234,125" << 1234.125 << "#,##0.000";
        // TEKLIF_MIKTAR is a FLOAT column: 0.1 is read back as 0.100000001…
        QTest::newRow("float sütundan") << double(0.1f) << "0,1" << 0.1 << "#,##0.0";
    }
    void miktarlar() {
        QFETCH(double, miktar);
        QFETCH(QString, metin);
        QFETCH(double, hucre);
        QFETCH(QString, bicim);
        TRaporVerisi v = temelVeri();
        v.belge.satirlar[0].teklifMiktar = miktar;
        TraporTeklif rapor;
        rapor.setYerel(kTr);
        rapor.setVeri(v);

        const QString html = klasor.filePath(QStringLiteral("miktar.html"));
        QVERIFY(rapor.HtmlAktar(html));
        // The box's left edge is 15 plus the column's x, written with two decimals and '.'
        // whatever the locale: miktar.x 96 gives "111.00mm". The heading sits at 15 + 97 =
        // "112.00mm", so only the value box matches.
        const QString sol = QString::number(15 + RaporSutunlari(true, true).miktar.x, 'f', 2) +
                            QStringLiteral("mm");
        QStringList miktarKutulari;
        for (const THtmlKutusu& k : htmlKutulari(html))
            if (k.sol == sol) miktarKutulari << k.metin;
        // Exactly one box may sit on that edge, and its text must be the expected form.
        QCOMPARE(miktarKutulari, QStringList{metin});

        // When UnzipVar reports false, the spreadsheet half is skipped; the HTML checks above have
        // already run.
        if (!UnzipVar()) QSKIP("unzip yok: .xlsx dosyası okunamıyor; scripts/setup kurar");
        const QString xlsx = klasor.filePath(QStringLiteral("miktar.xlsx"));
        QVERIFY(rapor.XlsxAktar(xlsx));
        QString hata;
        const QMap<QString, THucre> hucreler = XlsxHucreleri(xlsx, &hata);
        QVERIFY2(!hucreler.isEmpty(), qPrintable(hata));
        // The value is the cell right under the "Miktar" heading, in the same column one row down,
        // because the quote has one line.
        const QString baslik = HucreBul(hucreler, QStringLiteral("Miktar"));
        QVERIFY(!baslik.isEmpty());
        const THucre h = hucreler.value(HucreAdi(SutunNo(baslik), SatirNo(baslik) + 1));
        // The cell must hold a number, not text, before its value and format are compared.
        QVERIFY(h.sayi);
        QCOMPARE(h.deger, hucre);
        QCOMPARE(h.bicim, bicim);
    }

    // The printed mark follows a PDF file that is there: a failed or cancelled
    // export leaves it unset (the quote stays a draft).
    void pdfIsareti_data() {
        QTest::addColumn<QString>("dosyaAdi");
        // Page indices passed to the callback start at 0, so with two pages 0 is the first and 1
        // the last.
        QTest::addColumn<int>("iptalSayfasi");  // the progress answers "stop" here; -1 never
        QTest::addColumn<bool>("yazdirildi");
        QTest::newRow("yazıldı") << "a.pdf" << -1 << true;
        // The folder "yok" doesn't exist inside the temporary folder, so the write itself fails.
        QTest::newRow("klasör yok") << "yok/a.pdf" << -1 << false;
        QTest::newRow("ilk sayfada iptal") << "b.pdf" << 0 << false;
        QTest::newRow("son sayfada iptal") << "c.pdf" << 1 << false;
    }
    void pdfIsareti() {
        QFETCH(QString, dosyaAdi);
        QFETCH(int, iptalSayfasi);
        QFETCH(bool, yazdirildi);
        TRaporVerisi v = temelVeri();
        // Two pages: the list starts on a page of its own.
        v.belge.teklif.setDeger(QStringLiteral("RAPOR_TEKLIF_UST"), 1);
        v.belge.teklif.setDeger(QStringLiteral("TEKLIF_USTBILGI_SAYFA"), 1);
        v.belge.teklif.setDeger(QStringLiteral("TEKLIF_USTBILGI"), QByteArray("Giriş metni"));
        TraporTeklif rapor;
        rapor.setVeri(v);
        // Makes sure the two cancel rows really hit the first and the last page.
        QCOMPARE(rapor.sayfaSayisi(), 2);
        const QString dosya = klasor.filePath(dosyaAdi);
        const TSonuc s =
            rapor.PdfAktar(dosya, [&](int sayfa, int) { return sayfa != iptalSayfasi; });
        QCOMPARE(s.basarili(), yazdirildi);
        // A failed or cancelled export must leave no file behind, not even a partial one.
        QCOMPARE(QFileInfo::exists(dosya), yazdirildi);
        QCOMPARE(rapor.yazdirildi(), yazdirildi);
    }
};

QTEST_MAIN(TstRaporAktar)
#include "tst_raporaktar.moc"
