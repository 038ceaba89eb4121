// The quote printout rendered to PDF and read back with word positions. Each case
// is a fixture folder: teklif.json (the quote, its lines, the settings) and
// beklenen.tsv (where words must stand, or that they must not be there).
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSqlQuery>
#include <QtTest>

#include "quotes/teklifdeposu.h"
#include "raporpdf.h"
#include "report/raporteklif.h"
#include "testvt.h"

namespace {

// Stores each fixture's quote in a test database, renders the printout to PDF and reads the words
// back with their rectangles to compare them with beklenen.tsv. kaydet builds the settings and the
// quote from fixed defaults overlaid with the fixture's keys, deletes any earlier quote and saves
// through TTeklifDeposu. yerlesim then loads the report with a Turkish locale and the fixed print
// moment held here, exports it, and checks the page count, every expectation line, each page's
// footer, word counts and pictures. sayfaTekBasina checks that drawing one page alone gives the
// same image as drawing it after all pages. Fixture positions are millimetres from the printable
// area's corner, and the margin constants shift them onto the page.
const QDateTime kBasimAni(QDate(2011, 3, 5), QTime(14, 20));
// Added to fixture x and y before comparing; e.g. a box at x 145 starts 160 mm from the page's
// left edge.
constexpr qreal kSol = 15, kUst = 10;     // margins: fixture positions are in the printable area
// Two pixels at 96 per inch in millimetres, about 0.53 mm, kept between a box edge and its text
// for L and R alignment.
constexpr qreal kBosluk = 2 * 25.4 / 96;  // inner margin of a text box
// Allowed horizontal miss either way; vertical places are checked against a band instead.
constexpr qreal kTolerans = 0.6;          // mm

QJsonObject jsonOku(const QString& yol) {
    QFile f(yol);
    // An unreadable file and bad JSON both give an empty object, which yerlesim treats as a
    // failure.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The quote every fixture starts from.
QJsonObject temelTeklif() {
    // Fixture "teklif" keys replace these one by one; keys ending in TARIH or MIAT are turned into
    // dates in kaydet.
    return QJsonObject{
        {"TEKLIF_NU", "2011-00005"},
        {"TEKLIF_TARIH", "2011-03-05"},
        {"TEKLIF_MIAT", "2011-03-15"},
        {"TEKLIF_KONU", "Konveyör hattı"},
        {"TEKLIF_KUR_BIRIM", "TL"},
        {"MUSTERI_AD", "Ege Makina Sanayi A.Ş."},
        {"MUSTERI_ADRES", "Atatürk Cad. No:5 Bornova İzmir"},
        {"MUSTERI_TELEFON1", "0232 111 22 33"},
        {"MUSTERI_ILGILI", "Ayşe Çelik"},
        {"TEKLIF_HAZIRLAYAN", "Mehmet Öz"},
        {"ODEME_SEKLI", "Peşin"},
        {"RAPOR_URUN_KOD", 1},
        {"RAPOR_URUN_INDIRIM", 1},
        {"RAPOR_BANKA_SATIR", 0},
        {"RAPOR_TEKLIF_UST", 0},
        {"RAPOR_TEKLIF_ALT", 0},
        {"TEKLIF_USTBILGI_SAYFA", 0},
        {"TEKLIF_ALTBILGI_SAYFA", 0},
    };
}

QJsonObject temelAyarlar() {
    // Each of these is written to AYARLAR in kaydet, so a fixture that sets no settings still
    // overwrites whatever the previous fixture left.
    return QJsonObject{{"FIRMA_AD", "Norvek Mühendislik Ltd. Şti."},
                       {"FIRMA_ADRES", "Organize Sanayi Bölgesi 3. Cad. No:7 Çiğli İzmir"},
                       {"FIRMA_TELEFON", "0232 444 55 66"},
                       {"FIRMA_FAKS", "0232 444 55 67"},
                       {"FIRMA_WEB", "www.norvek.com.tr"},
                       {"FIRMA_VERGI_DAIRE", "Karşıyaka"},
                       {"FIRMA_VERGI_NO", "1234567890"},
                       {"RAPOR_BANKA", ""},
                       {"RAPOR_LISTE_ALT", ""},
                       {"RAPOR_TEKLIF_ALT", ""}};
}

// A logo with a transparent band: the printout draws it opaque.
QByteArray logoPng(int w, int h) {
    // Filled opaque, then the middle third of rows is cleared: Source mode writes the fully
    // transparent colour instead of blending it, e.g. for a height of 30, rows 10 to 19 get alpha
    // 0.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(QColor(30, 60, 150));
    QPainter p(&img);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(0, h / 3, w, h / 3, QColor(220, 40, 40, 0));
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    // PNG keeps the alpha channel, so the printout receives real transparency.
    img.save(&buf, "PNG");
    return b;
}

}  // namespace

class TstRaporTeklif : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    QTemporaryDir klasor;

    // Stores the fixture's settings and quote; answers the quote's key.
    int kaydet(const QString& dizin, const QJsonObject& j) {
        // Returns 0 on the first failed statement, an unreadable header file or a failed save,
        // otherwise the saved quote's key.
        QSqlDatabase db = vt->dm().vt().baglanti();
        // One quote at a time: every fixture has the same number.
        for (const char* sql : {"DELETE FROM TEKLIF_URUNLER", "DELETE FROM TEKLIFLER"}) {
            QSqlQuery q(db);
            if (!SorguCalistir(q, QString::fromLatin1(sql), {})) return 0;
        }
        // Fixture "ayarlar" entries override the defaults key by key; only the ten columns listed
        // below reach the database.
        QJsonObject ayar = temelAyarlar();
        const QJsonObject ek = j.value("ayarlar").toObject();
        for (auto it = ek.begin(); it != ek.end(); ++it) ayar.insert(it.key(), it.value());
        namespace A = RaporAyarSutunlari;
        for (QLatin1String s : {A::FIRMA_AD, A::FIRMA_ADRES, A::FIRMA_TELEFON, A::FIRMA_FAKS,
                                A::FIRMA_WEB, A::FIRMA_VERGI_DAIRE, A::FIRMA_VERGI_NO,
                                A::RAPOR_BANKA, A::RAPOR_LISTE_ALT, A::RAPOR_TEKLIF_ALT}) {
            QSqlQuery q(db);
            // The column name is spliced into the statement and the value bound; a key absent from
            // both maps gives an empty string.
            if (!SorguCalistir(q,
                               QStringLiteral("UPDATE AYARLAR SET ") + s + QStringLiteral(" = ?"),
                               {ayar.value(s).toString()}))
                return 0;
        }
        QByteArray logo;
        // "logo" is a [width, height] pair; without it a null byte-array value is bound, so the
        // column is cleared rather than keeping the last fixture's picture.
        if (j.contains("logo")) {
            const QJsonArray a = j.value("logo").toArray();
            logo = logoPng(a[0].toInt(), a[1].toInt());
        }
        QSqlQuery q(db);
        if (!SorguCalistir(q, QStringLiteral("UPDATE AYARLAR SET FIRMA_LOGO = ?"),
                           {logo.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : logo}))
            return 0;

        TTeklifBelgesi b;
        QJsonObject t = temelTeklif();
        const QJsonObject tek = j.value("teklif").toObject();
        for (auto it = tek.begin(); it != tek.end(); ++it) t.insert(it.key(), it.value());
        for (auto it = t.begin(); it != t.end(); ++it) {
            const QString k = it.key();
            // ISO strings become QDate; a string that does not parse gives an invalid date.
            if (k.endsWith(QLatin1String("TARIH")) || k.endsWith(QLatin1String("MIAT")))
                b.teklif.setDeger(k, QDate::fromString(it.value().toString(), Qt::ISODate));
            else
                b.teklif.setDeger(k, it.value().toVariant());
        }
        if (j.contains("ustbilgi")) {
            // File name relative to the fixture folder; its raw bytes become the header text.
            QFile f(dizin + QLatin1Char('/') + j.value("ustbilgi").toString());
            if (!f.open(QIODevice::ReadOnly)) return 0;
            b.teklif.setDeger(QStringLiteral("TEKLIF_USTBILGI"), f.readAll());
        }
        if (j.contains("altbilgi_metin"))
            b.teklif.setDeger(QStringLiteral("TEKLIF_ALTBILGI"),
                              j.value("altbilgi_metin").toString().toUtf8());
        // Applied after the file, so an inline header wins when a fixture gives both.
        if (j.contains("ustbilgi_metin"))
            b.teklif.setDeger(QStringLiteral("TEKLIF_USTBILGI"),
                              j.value("ustbilgi_metin").toString().toUtf8());
        const QJsonArray satirlar = j.value("satirlar").toArray();
        const int adet =
            j.contains("satirTekrar") ? j.value("satirTekrar").toInt() : int(satirlar.size());
        for (int i = 0; i < adet && !satirlar.isEmpty(); ++i) {
            const QJsonObject s = satirlar[i % satirlar.size()].toObject();
            TTeklifSatiri st;
            // "%d" in the code becomes the 1-based line number, so "P%d" repeated yields P1, P2
            // and so on.
            st.urunKod =
                s.value("URUN_KOD").toString().replace(QLatin1String("%d"), QString::number(i + 1));
            st.urunAciklama = s.value("URUN_ACIKLAMA").toString();
            st.urunAd = st.urunAciklama;
            st.teklifMiktar = s.value("TEKLIF_MIKTAR").toDouble();
            st.urunSatisBirim = s.value("URUN_SATIS_BIRIM").toString();
            st.teklifFiyat = s.value("TEKLIF_FIYAT").toDouble();
            st.teklifIndirimOran = s.value("TEKLIF_INDIRIM_ORAN").toDouble();
            // The same VAT rate on every line.
            st.urunSatisKdvOran = 20;
            b.SatirEkle(st);
        }
        // Totals are computed before saving so the stored quote carries them.
        b.ToplamlariHesapla();
        TTeklifDeposu depo(db);
        depo.setKullanici(QStringLiteral("test"));
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        if (!r.basarili()) qWarning() << r.mesaj();
        // The key is read from the document after saving; a failed save is logged and answered
        // with 0.
        return r.basarili() ? b.teklif.anahtar() : 0;
    }

  private slots:
    void initTestCase() {
        if (!PopplerVar())
            QSKIP("pdftotext/pdfimages (poppler-utils) yok: çıktı okunamıyor; scripts/setup kurar");
        // The expected places are those of Arial's metrics (Liberation Sans has the same).
        const QStringList aileler = QFontDatabase::families();
        // Expected places assume one of these two families; any other font gives different widths,
        // so the test is skipped.
        if (!aileler.contains(QStringLiteral("Arial")) &&
            !aileler.contains(QStringLiteral("Liberation Sans")))
            QSKIP(
                "Ne Arial ne Liberation Sans kurulu (fonts-liberation2; scripts/setup kurar): "
                "yazı genişlikleri başka olur");
        QVERIFY(klasor.isValid());
        // DORVANTA_TEST_SAKLA=1 keeps the PDFs for a look.
        if (!qEnvironmentVariableIsEmpty("DORVANTA_TEST_SAKLA")) {
            klasor.setAutoRemove(false);
            qInfo() << "PDF klasörü:" << klasor.path();
        }
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }

    void yerlesim_data() {
        QTest::addColumn<QString>("dizin");
        // Every subfolder of the fixture folder becomes a data row named after it, in name order.
        const QDir d(QStringLiteral(RAPOR_FIXTURES));
        for (const QString& ad : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            QTest::newRow(qPrintable(ad)) << d.filePath(ad);
    }

    void yerlesim() {
        QFETCH(QString, dizin);
        const QJsonObject j = jsonOku(dizin + QStringLiteral("/teklif.json"));
        QVERIFY(!j.isEmpty());
        const int kayitli = kaydet(dizin, j);
        QVERIFY(kayitli > 0);
        // A fixture with "anahtar" loads that key instead of the saved one and expects Yukle to
        // fail; the export and the checks still run.
        const int anahtar = j.contains("anahtar") ? j.value("anahtar").toInt() : kayitli;

        TraporTeklif rapor(vt->dm().vt().baglanti());
        // A fixed locale and print moment make the footer's date text and the amount formats the
        // same on every machine.
        rapor.setYerel(QLocale(QLocale::Turkish, QLocale::Turkey));
        rapor.setBasimAni(kBasimAni);
        const TSonuc y = rapor.Yukle(anahtar);
        QCOMPARE(y.basarili(), !j.contains("anahtar"));
        const QString pdf = klasor.filePath(QFileInfo(dizin).fileName() + QStringLiteral(".pdf"));
        QVERIFY(rapor.PdfAktar(pdf));

        QString hata;
        const QList<TSayfaKelimeleri> sayfalar = PdfKelimeleri(pdf, &hata);
        QVERIFY2(!sayfalar.isEmpty(), qPrintable(hata));
        const int n = int(sayfalar.size());
        // The PDF's page count must equal both the fixture's "sayfa" and the report's own count.
        QCOMPARE(n, j.value("sayfa").toInt());
        QCOMPARE(rapor.sayfaSayisi(), n);

        // Checks one expectation on one page.
        auto denetle = [&](int sayfa, const QString& metin, const QString& hiza, qreal x,
                           qreal genislik, const QString& dikey, const QString& satir) {
            // hiza "-" wants no match, "V" any match; "L", "R" and "C" want a match whose left
            // edge, right edge or centre lies within tolerance of the box given by x and genislik,
            // and dikey "top:bottom" limits it vertically. E.g. "R" at x 145, width 40 expects a
            // right edge near 15 + 145 + 40 − 0.53 = 199.47 mm.
            const QList<QRectF> bulunan = IfadeBul(sayfalar[sayfa], metin);
            const QString yer = QStringLiteral("%1 (sayfa %2)").arg(satir).arg(sayfa + 1);
            if (hiza == QLatin1String("-")) {
                QVERIFY2(bulunan.isEmpty(), qPrintable(yer + QStringLiteral(": olmamalı")));
                return;
            }
            QVERIFY2(!bulunan.isEmpty(), qPrintable(yer + QStringLiteral(": bulunamadı")));
            if (hiza == QLatin1String("V")) return;
            // Without dikey the band runs from -1 to 1000 mm and so limits nothing.
            qreal y0 = -1, y1 = 1000;
            if (!dikey.isEmpty()) {
                y0 = dikey.section(QLatin1Char(':'), 0, 0).toDouble() + kUst;
                y1 = dikey.section(QLatin1Char(':'), 1, 1).toDouble() + kUst;
            }
            QString gorulen;
            for (const QRectF& r : bulunan) {
                qreal fark = 0;
                if (hiza == QLatin1String("L")) fark = r.left() - (kSol + x + kBosluk);
                if (hiza == QLatin1String("R")) fark = r.right() - (kSol + x + genislik - kBosluk);
                if (hiza == QLatin1String("C")) fark = r.center().x() - (kSol + x + genislik / 2);
                // The first rectangle that fits passes; an alignment letter other than L, R or C
                // leaves fark at 0, so only the band is checked.
                if (qAbs(fark) <= kTolerans && r.top() >= y0 && r.bottom() <= y1) return;
                gorulen += QStringLiteral(" [%1..%2 × %3..%4]")
                               .arg(r.left() - kSol, 0, 'f', 2)
                               .arg(r.right() - kSol, 0, 'f', 2)
                               .arg(r.top() - kUst, 0, 'f', 2)
                               .arg(r.bottom() - kUst, 0, 'f', 2);
            }
            // The message lists every rectangle tried, in printable-area coordinates.
            QFAIL(qPrintable(yer + QStringLiteral(": yeri yanlış, görülen") + gorulen));
        };

        QFile tsv(dizin + QStringLiteral("/beklenen.tsv"));
        QVERIFY(tsv.open(QIODevice::ReadOnly | QIODevice::Text));
        int satirNo = 0;
        while (!tsv.atEnd()) {
            // chopped(1) drops the line's newline, which Text mode has already turned from CRLF
            // into LF.
            const QString satir = QString::fromUtf8(tsv.readLine()).chopped(1);
            ++satirNo;
            if (satir.isEmpty() || satir.startsWith(QLatin1Char('#'))) continue;
            // Tab-separated columns: page, text, alignment, x, width, vertical band; missing
            // trailing columns read as 0 or empty.
            const QStringList a = satir.split(QLatin1Char('\t'));
            QVERIFY2(a.size() >= 3, qPrintable(satir));
            QList<int> hedef;
            // "*" means every page, "son" the last, otherwise a 1-based page number.
            if (a[0] == QLatin1String("*"))
                for (int i = 0; i < n; ++i) hedef << i;
            else if (a[0] == QLatin1String("son"))
                hedef << n - 1;
            else
                hedef << a[0].toInt() - 1;
            for (int s : hedef) {
                QVERIFY2(s >= 0 && s < n, qPrintable(satir));
                denetle(s, a[1], a[2], a.value(3).toDouble(), a.value(4).toDouble(), a.value(5),
                        QStringLiteral("beklenen.tsv:%1 \"%2\"").arg(satirNo).arg(a[1]));
                // A failed check inside the lambda only returns from the lambda, so the test stops
                // here on the first failure.
                if (QTest::currentTestFailed()) return;
            }
        }

        // On every page: its number out of the total, the printing moment (unless the
        // settings' footer text replaces it), and no line cut by the page footer.
        const bool sayfaAltiMetni =
            !j.value("ayarlar").toObject().value("RAPOR_TEKLIF_ALT").toString().isEmpty();
        for (int s = 0; s < n; ++s) {
            // Page number right-aligned in the box from 145 to 185 mm, between 260 and 277.5 mm
            // from the printable top.
            denetle(s, QStringLiteral("Sayfa: %1 / %2").arg(s + 1).arg(n), QStringLiteral("R"), 145,
                    40, QStringLiteral("260:277.5"), QStringLiteral("sayfa numarası"));
            if (QTest::currentTestFailed()) return;
            // A non-empty footer text in the fixture's settings replaces the printing moment,
            // which must then be absent.
            denetle(s, QStringLiteral("Basım Tarihi: 05.03.2011 14:20:00 Belge Kodu: R001"),
                    sayfaAltiMetni ? QStringLiteral("-") : QStringLiteral("L"), 0, 144,
                    QStringLiteral("260:277.5"), QStringLiteral("basım tarihi"));
            if (QTest::currentTestFailed()) return;
            // The body ends 269 mm below the printable top; every word must lie wholly above or
            // wholly below that line, with 0.3 mm slack, so none is cut by the footer.
            const qreal govdeSonu = kUst + 269;
            for (const TKelime& k : sayfalar[s])
                QVERIFY2(k.r.bottom() <= govdeSonu + 0.3 || k.r.top() >= govdeSonu - 0.3,
                         qPrintable(QStringLiteral("sayfa %1: \"%2\" sayfa altına taşıyor")
                                        .arg(s + 1)
                                        .arg(k.metin)));
        }

        // Words counted over the whole document: a split loses and repeats nothing.
        const QJsonObject sayimlar = j.value("sayimlar").toObject();
        for (auto it = sayimlar.begin(); it != sayimlar.end(); ++it) {
            int adet = 0;
            // Counts whole words equal to the key on all pages; e.g. a key with count 1 fails if a
            // page split repeats that word.
            for (const TSayfaKelimeleri& s : sayfalar)
                for (const TKelime& k : s) adet += k.metin == it.key();
            QVERIFY2(adet == it.value().toInt(),
                     qPrintable(QStringLiteral("\"%1\": %2 kez").arg(it.key()).arg(adet)));
        }
        // Pictures (the logo, the pictures of the rich texts) on these pages only.
        QList<int> resimli;
        for (const QJsonValue& v : j.value("resimler").toArray()) resimli << v.toInt();
        // The page list must match exactly and in order, including an empty list when the fixture
        // names no pages.
        QCOMPARE(ResimliSayfalar(pdf), resimli);
        // Pictures are drawn opaque and without lossy compression.
        for (const QString& t : ResimTurleri(pdf))
            QVERIFY2(t == QLatin1String("image/image") || t == QLatin1String("image/flate"),
                     qPrintable(t));
    }

    // The page bands of a long quote, page after page, and the plan's promise:
    // drawing a page alone gives what the whole run gives.
    void sayfaTekBasina() {
        const QString dizin = QStringLiteral(RAPOR_FIXTURES "/uzun_liste");
        const int anahtar = kaydet(dizin, jsonOku(dizin + QStringLiteral("/teklif.json")));
        QVERIFY(anahtar > 0);
        TraporTeklif rapor(vt->dm().vt().baglanti());
        rapor.setBasimAni(kBasimAni);
        QVERIFY(rapor.Yukle(anahtar));
        const int n = rapor.sayfaSayisi();
        QVERIFY(n > 2);
        // The third page (index 2) is drawn first, before any other page.
        const QImage ucuncu = rapor.SayfaResmi(2, 50);
        // The fixture must yield five pages, and the third page's number appears exactly once.
        QVERIFY(rapor.Bul(2, QStringLiteral("Sayfa: 3 / 5")).size() == 1);
        TraporTeklif ikinci(vt->dm().vt().baglanti());
        ikinci.setBasimAni(kBasimAni);
        QVERIFY(ikinci.Yukle(anahtar));
        // A second report draws every page in order, then the third page again; that image must
        // equal the one drawn alone.
        for (int i = 0; i < n; ++i) ikinci.SayfaResmi(i, 50);
        QCOMPARE(ikinci.SayfaResmi(2, 50), ucuncu);
        // A different page must give a different image, so equal images above cannot come from all
        // pages looking alike.
        QVERIFY(ikinci.SayfaResmi(1, 50) != ucuncu);
    }
};

QTEST_MAIN(TstRaporTeklif)
#include "tst_raporteklif.moc"
