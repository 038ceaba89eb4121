/*
 * Tests the settings store TAyarlarDeposu and the Ayarlar helper functions. Cases that only read
 * share one test database made in initTestCase; cases that save call tazeVeritabani for a fresh
 * one. Before each case, init switches back to the shared database and opens an admin session with
 * right 1. depo builds a store over whichever database m_vt points at, using its connection and
 * its shared settings file. degerler flattens a document so that defaults, round trips and the
 * text form can be compared field by field.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "admin/ayarlar.h"
#include "core/ayardosyasi.h"
#include "core/dm1.h"
#include "rates/kurindir.h"
#include "testvt.h"
#include "vtsorgu.h"

namespace {
// The scalar values of a settings document by name, for comparing field by field.
QVariantMap degerler(const TAyarlarBelgesi& b) {
    // dovizler, alanlar, yedekKlasor and yedekAdet are not in the map, so comparisons through
    // degerler do not cover them; the lists odemeSekilleri and hazirMetinler are included.
    return {{"firmaAd", b.firmaAd},
            {"firmaAdres", b.firmaAdres},
            {"firmaVergiDaire", b.firmaVergiDaire},
            {"firmaVergiNo", b.firmaVergiNo},
            {"firmaTelefon", b.firmaTelefon},
            {"firmaFaks", b.firmaFaks},
            {"firmaEposta", b.firmaEposta},
            {"firmaWeb", b.firmaWeb},
            {"firmaLogo", b.firmaLogo},
            {"firmaLogoClass", b.firmaLogoClass},
            {"teklifGun", b.teklifGun},
            {"satisKdvOran", b.satisKdvOran},
            {"teklifDovizTuru", b.teklifDovizTuru},
            {"teklifNumaraSablon", b.teklifNumaraSablon},
            {"teklifNumaraHeryil", b.teklifNumaraHeryil},
            {"odemeSekilleri", b.odemeSekilleri},
            {"raporListeAlt", b.raporListeAlt},
            {"raporTeklifAlt", b.raporTeklifAlt},
            {"raporBanka", b.raporBanka},
            {"raporBankaStd", b.raporBankaStd},
            {"raporUrunKodStd", b.raporUrunKodStd},
            {"raporUstbilgiStd", b.raporUstbilgiStd},
            {"raporUstbilgiAdStd", b.raporUstbilgiAdStd},
            {"raporUstbilgiSbaslatStd", b.raporUstbilgiSbaslatStd},
            {"raporAltbilgiStd", b.raporAltbilgiStd},
            {"raporAltbilgiAdStd", b.raporAltbilgiAdStd},
            {"raporAltbilgiSbaslatStd", b.raporAltbilgiSbaslatStd},
            {"teklifKurTuru", b.teklifKurTuru},
            {"kurGuncelleOto", b.kurGuncelleOto},
            {"kurGuncelleSaat", b.kurGuncelleSaat},
            {"kurSite", b.kurSite},
            {"kurBicim", b.kurBicim},
            {"kurZamanAsimi", b.kurZamanAsimi},
            {"hazirMetinler", b.hazirMetinler}};
}

// Keeps the order of b.dovizler; with yalnizKullanilan set, only entries whose kullanilsin is true
// are returned.
QStringList dovizKodlari(const TAyarlarBelgesi& b, bool yalnizKullanilan) {
    QStringList l;
    for (const TDovizKullanimi& d : b.dovizler)
        if (!yalnizKullanilan || d.kullanilsin) l << d.kod;
    return l;
}
}  // namespace

class TstAyarlarDeposu : public QObject {
    Q_OBJECT
    // One database for the cases that change nothing; a fresh one for those that save.
    std::unique_ptr<TTestVeritabani> m_ortak, m_taze;
    // Points at m_ortak or m_taze and owns neither.
    TTestVeritabani* m_vt = nullptr;

    // Built anew on each call; two calls in one case give two stores over the same connection and
    // settings file.
    TAyarlarDeposu depo() {
        return TAyarlarDeposu(m_vt->dm().vt().baglanti(), m_vt->dm().ayarlar().ortak());
    }
    // Replaces any earlier fresh database. It opens the admin session on the new module, because
    // that module's session is separate from the shared one.
    void tazeVeritabani() {
        m_taze = std::make_unique<TTestVeritabani>();
        QVERIFY2(m_taze->hazir(), qPrintable(m_taze->hata()));
        m_vt = m_taze.get();
        m_vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    }

  private slots:
    void initTestCase() {
        m_ortak = std::make_unique<TTestVeritabani>();
        QVERIFY2(m_ortak->hazir(), qPrintable(m_ortak->hata()));
    }
    // Drops the previous case's fresh database, so a case that saves never leaves its changes for
    // the next one.
    void init() {
        m_taze.reset();
        m_vt = m_ortak.get();
        dm1 = &m_vt->dm();  // the rights are the shared module's
        m_vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    }
    void cleanupTestCase() {
        m_taze.reset();
        m_ortak.reset();
    }

    // One row per key of degerler, with the value a new database loads; the row name is the field
    // name.
    void varsayilanlar_data() {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QVariant>("beklenen");
        // hazirMetinler defaults to a list holding one empty string, not to an empty list.
        const QList<QPair<const char*, QVariant>> satirlar = {
            {"firmaAd", QStringLiteral("<FİRMA ADI>")},
            {"firmaAdres", QString()},
            {"firmaVergiDaire", QString()},
            {"firmaVergiNo", QString()},
            {"firmaTelefon", QString()},
            {"firmaFaks", QString()},
            {"firmaEposta", QString()},
            {"firmaWeb", QString()},
            {"firmaLogo", QByteArray()},
            {"firmaLogoClass", QString()},
            {"teklifGun", 5},
            {"satisKdvOran", 20.0},
            {"teklifDovizTuru", QStringLiteral("TL")},
            {"teklifNumaraSablon", QStringLiteral("%YYYY%-%TTTTT%")},
            {"teklifNumaraHeryil", false},
            {"odemeSekilleri", QStringList()},
            {"raporListeAlt", QString()},
            {"raporTeklifAlt", QString()},
            {"raporBanka", QString()},
            {"raporBankaStd", false},
            {"raporUrunKodStd", false},
            {"raporUstbilgiStd", false},
            {"raporUstbilgiAdStd", QString()},
            {"raporUstbilgiSbaslatStd", false},
            {"raporAltbilgiStd", false},
            {"raporAltbilgiAdStd", QString()},
            {"raporAltbilgiSbaslatStd", false},
            {"teklifKurTuru", QStringLiteral("DÖVİZ SATIŞ")},
            {"kurGuncelleOto", false},
            {"kurGuncelleSaat", QTime(8, 0)},
            {"kurSite", QStringLiteral("https://www.tcmb.gov.tr")},
            {"kurBicim", QStringLiteral("xml")},
            {"kurZamanAsimi", 30},
            {"hazirMetinler", QStringList{QString()}},
        };
        for (const auto& s : satirlar)
            QTest::newRow(s.first) << QString::fromLatin1(s.first) << s.second;
    }
    // Loading needs the session opened in init. d.contains catches a row naming a field that
    // degerler lacks, which would otherwise compare against an invalid QVariant.
    void varsayilanlar() {
        QFETCH(QString, alan);
        QFETCH(QVariant, beklenen);
        TAyarlarBelgesi b;
        const TSonuc s = depo().Yukle(b);
        QVERIFY2(s, qPrintable(s.mesaj()));
        const QVariantMap d = degerler(b);
        QVERIFY(d.contains(alan));
        QCOMPARE(d.value(alan), beklenen);
    }

    // A new database has 17 currencies with only EUR, USD and TL in use, and 20 field entries
    // starting at MUSTERILER and ending at URUNLER with sira 2. None of the field entries is
    // required.
    void varsayilanListeler() {
        TAyarlarBelgesi b;
        QVERIFY(depo().Yukle(b));
        QCOMPARE(b.dovizler.size(), 17);
        QCOMPARE(dovizKodlari(b, true), (QStringList{"EUR", "USD", "TL"}));  // by name
        QCOMPARE(b.dovizler.first().ad, QStringLiteral("A.B. Eurosu"));
        QCOMPARE(b.alanlar.size(), 20);
        QCOMPARE(b.alanlar.first().tablo, QStringLiteral("MUSTERILER"));
        QCOMPARE(b.alanlar.first().baslik, QStringLiteral("Müşteri Kodu"));
        QCOMPARE(b.alanlar.last().tablo, QStringLiteral("URUNLER"));
        QCOMPARE(b.alanlar.last().sira, 2);
        for (const TZorunluAlan& a : b.alanlar) QVERIFY(!a.zorunlu);
    }

    // Uses a fresh database because it saves. A ready text named "Genel Şartlar" is inserted first
    // because the header and footer text names must name an existing text; denetle rejects "Yok".
    void kaydetGeriOku() {
        tazeVeritabani();
        QVERIFY(
            m_vt->dm().vt().Calistir(QStringLiteral("INSERT INTO METINLER (METIN_AD) VALUES (?)"),
                                     {QStringLiteral("Genel Şartlar")}));
        TAyarlarBelgesi y;
        QVERIFY(depo().Yukle(y));
        // b starts as a copy of y, so unset fields keep the loaded values. y goes to Kaydet as the
        // version read, which the conflict check in cakisma depends on.
        TAyarlarBelgesi b = y;
        b.firmaAd = QStringLiteral("Örnek Şirketi A.Ş.");
        // Values with line breaks, a tab, markup and Turkish letters must come back unchanged.
        b.firmaAdres = QStringLiteral("Atatürk Cad. 5\nÇankaya");
        b.firmaVergiDaire = QStringLiteral("Kavaklıdere");
        b.firmaVergiNo = QStringLiteral("1234567890");
        b.firmaTelefon = QStringLiteral("0312 111 22 33");
        b.firmaFaks = QStringLiteral("0312 111 22 34");
        b.firmaEposta = QStringLiteral("bilgi@ornek.com.tr");
        b.firmaWeb = QStringLiteral("www.ornek.com.tr");
        b.firmaLogo = QByteArray("\x89PNG\r\n\x1a\n\0\1", 10);
        b.firmaLogoClass = QStringLiteral("TdxPNGImage");
        b.teklifGun = 15;
        b.satisKdvOran = 20.5;
        b.teklifDovizTuru = QStringLiteral("EUR");
        b.teklifNumaraSablon = QStringLiteral("T-%YY%%AA%-%TTTT%");
        b.teklifNumaraHeryil = true;
        b.odemeSekilleri = {QStringLiteral("Kredi kartı"), QStringLiteral("Nakit")};
        b.raporListeAlt = QStringLiteral("IBAN\tTR00 0000");
        b.raporTeklifAlt = QStringLiteral("Sayfa altı");
        b.raporBanka = QStringLiteral("<b>Banka</b>\nŞube");
        b.raporBankaStd = b.raporUrunKodStd = b.raporUstbilgiStd = true;
        b.raporUstbilgiSbaslatStd = b.raporAltbilgiStd = b.raporAltbilgiSbaslatStd = true;
        b.raporUstbilgiAdStd = QStringLiteral("Genel Şartlar");
        b.raporAltbilgiAdStd = QStringLiteral("Genel Şartlar");
        b.teklifKurTuru = QStringLiteral("EFEKTİF ALIŞ");
        b.kurGuncelleOto = true;
        b.kurGuncelleSaat = QTime(9, 45);
        b.kurSite = QStringLiteral("http://127.0.0.1:8080");
        b.kurBicim = QStringLiteral("html");
        b.kurZamanAsimi = 45;
        // Leaves exactly GBP, EUR and TL in use and turns every other currency off.
        for (TDovizKullanimi& d : b.dovizler)
            d.kullanilsin = d.kod == QLatin1String("GBP") || d.kod == QLatin1String("EUR") ||
                            d.kod == QLatin1String("TL");
        b.alanlar[3].zorunlu = true;
        const TSonuc s = depo().Kaydet(b, y);
        QVERIFY2(s, qPrintable(s.mesaj()));

        // Read back through a fresh settings file object and a fresh store.
        TAyarDosyasi ini(m_vt->dm().ayarlar().ortak().yol());
        TAyarlarBelgesi g;
        QVERIFY(TAyarlarDeposu(m_vt->dm().vt().baglanti(), ini).Yukle(g));
        const QVariantMap beklenen = degerler(b), okunan = degerler(g);
        // Compares every key of degerler and names the key that differs.
        for (auto it = beklenen.cbegin(); it != beklenen.cend(); ++it)
            QVERIFY2(okunan.value(it.key()) == it.value(), qPrintable(it.key()));
        // dovizKodlari keeps the stored order, so GBP sits between EUR and TL.
        QCOMPARE(dovizKodlari(g, true), (QStringList{"EUR", "GBP", "TL"}));  // İngiliz before Türk
        QVERIFY(g.alanlar[3].zorunlu);
        QCOMPARE(g.alanlar[3].alan, b.alanlar[3].alan);
        // Only the one entry set at index 3 is required after the round trip.
        QCOMPARE(std::count_if(g.alanlar.cbegin(), g.alanlar.cend(),
                               [](const TZorunluAlan& a) { return a.zorunlu; }),
                 1);
        // The comma list as stored, and the rate download reading the same keys.
        QCOMPARE(vtMetin(m_vt->dm(), QStringLiteral("SELECT ODEME_SEKILLERI FROM AYARLAR")),
                 QStringLiteral("\"Kredi kartı\",Nakit"));
        // The rate settings are read from the same file: bicim "html" gives xml false, and 45
        // seconds gives 45000 ms.
        const TKurAyarlari k = TKurAyarlari::Oku(ini);
        QCOMPARE(k.site, QStringLiteral("http://127.0.0.1:8080"));
        QVERIFY(!k.xml);
        QCOMPARE(k.zamanAsimiMs, 45000);
    }

    // Of these three rights, only 1 may open, load and save the settings.
    void yetki_data() {
        QTest::addColumn<int>("yetki");
        QTest::addColumn<bool>("acilir");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("1") << 1 << true;
    }
    // y is loaded under the admin session first; then the session is reopened as another user with
    // the row's right. AcmaYetkisi, Yukle and Kaydet must all agree. A refused user gets Yetkisiz
    // and leaves FIRMA_AD at its default.
    void yetki() {
        QFETCH(int, yetki);
        QFETCH(bool, acilir);
        tazeVeritabani();
        TAyarlarBelgesi y;
        QVERIFY(depo().Yukle(y));
        m_vt->dm().oturum().Ac(QStringLiteral("kullanici"), yetki);
        QCOMPARE(TAyarlarDeposu::AcmaYetkisi().basarili(), acilir);
        TAyarlarBelgesi b;
        const TSonuc s = depo().Yukle(b);
        QCOMPARE(s.basarili(), acilir);
        TAyarlarBelgesi d = y;
        d.firmaAd = QStringLiteral("Değişti");
        const TSonuc k = depo().Kaydet(d, y);
        QCOMPARE(k.basarili(), acilir);
        if (!acilir) {
            QCOMPARE(s.tur(), TSonuc::Yetkisiz);
            QCOMPARE(k.tur(), TSonuc::Yetkisiz);
            QCOMPARE(vtMetin(m_vt->dm(), QStringLiteral("SELECT FIRMA_AD FROM AYARLAR")),
                     QStringLiteral("<FİRMA ADI>"));
        }
    }

    // a and b are loaded from the same state. Once a2 is saved, b is stale, so saving b2 reports
    // Cakisma and the stored name stays "Birinci".
    void cakisma() {
        tazeVeritabani();
        TAyarlarBelgesi a, b;
        QVERIFY(depo().Yukle(a));
        QVERIFY(depo().Yukle(b));
        TAyarlarBelgesi a2 = a, b2 = b;
        a2.firmaAd = QStringLiteral("Birinci");
        b2.firmaAd = QStringLiteral("İkinci");
        QVERIFY(depo().Kaydet(a2, a));
        const TSonuc s = depo().Kaydet(b2, b);
        QCOMPARE(s.tur(), TSonuc::Cakisma);
        QCOMPARE(vtMetin(m_vt->dm(), QStringLiteral("SELECT FIRMA_AD FROM AYARLAR")),
                 QStringLiteral("Birinci"));
        // Saved again from the version it just stored: no conflict with itself.
        TAyarlarBelgesi a3 = a2;
        a3.firmaAd = QStringLiteral("Üçüncü");
        QVERIFY(depo().Kaydet(a3, a2));
    }

    // Each row sets one field to a value Denetle must reject, and mesaj is a text expected in its
    // message. GBP is rejected as the quote currency because it is not in use by default, and an
    // empty or ftp site is rejected as well.
    void denetle_data() {
        QTest::addColumn<QString>("alan");
        QTest::addColumn<QVariant>("deger");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("gün eksi") << "teklifGun" << QVariant(-1) << "Teklif Süresi";
        QTest::newRow("KDV 101") << "satisKdvOran" << QVariant(101.0) << "KDV Oranı";
        QTest::newRow("kur türü") << "teklifKurTuru" << QVariant("ORTA") << "Kur Cinsi";
        QTest::newRow("kullanılmayan döviz")
            << "teklifDovizTuru" << QVariant("GBP") << "Teklif Para Birimi";
        QTest::newRow("ftp sitesi") << "kurSite" << QVariant("ftp://x.y") << "Kur sitesi";
        QTest::newRow("boş site") << "kurSite" << QVariant("") << "Kur sitesi";
        QTest::newRow("biçim") << "kurBicim" << QVariant("pdf") << "Kur biçimi";
        QTest::newRow("zaman aşımı 0") << "kurZamanAsimi" << QVariant(0) << "zaman aşımı";
        QTest::newRow("sayfa altı 256")
            << "raporTeklifAlt" << QVariant(QString(256, 'x')) << "Sayfa Altı Metni";
        QTest::newRow("firma adı 201") << "firmaAd" << QVariant(QString(201, 'x')) << "Firma Adı";
        QTest::newRow("silinmiş hazır metin")
            << "raporUstbilgiAdStd" << QVariant("Yok") << "Üst bilgi";
    }
    // The loaded defaults must pass first, so the failure comes from the one changed field. Kaydet
    // must then return Hata. TEKLIF_GUN stays 5 in the shared database, which no saving case
    // touches.
    void denetle() {
        QFETCH(QString, alan);
        QFETCH(QVariant, deger);
        QFETCH(QString, mesaj);
        TAyarlarBelgesi y;
        QVERIFY(depo().Yukle(y));
        QVERIFY(TAyarlarDeposu::Denetle(y));
        TAyarlarBelgesi b = y;
        if (alan == QLatin1String("teklifGun")) b.teklifGun = deger.toInt();
        if (alan == QLatin1String("satisKdvOran")) b.satisKdvOran = deger.toDouble();
        if (alan == QLatin1String("teklifKurTuru")) b.teklifKurTuru = deger.toString();
        if (alan == QLatin1String("teklifDovizTuru")) b.teklifDovizTuru = deger.toString();
        if (alan == QLatin1String("kurSite")) b.kurSite = deger.toString();
        if (alan == QLatin1String("kurBicim")) b.kurBicim = deger.toString();
        if (alan == QLatin1String("kurZamanAsimi")) b.kurZamanAsimi = deger.toInt();
        if (alan == QLatin1String("raporTeklifAlt")) b.raporTeklifAlt = deger.toString();
        if (alan == QLatin1String("firmaAd")) b.firmaAd = deger.toString();
        if (alan == QLatin1String("raporUstbilgiAdStd")) b.raporUstbilgiAdStd = deger.toString();
        const TSonuc s = TAyarlarDeposu::Denetle(b);
        QVERIFY(!s);
        QVERIFY2(s.mesaj().contains(mesaj), qPrintable(s.mesaj()));
        QCOMPARE(depo().Kaydet(b, y).tur(), TSonuc::Hata);
        QCOMPARE(vtTamsayi(m_vt->dm(), QStringLiteral("SELECT TEKLIF_GUN FROM AYARLAR")), 5);
    }

    // Every value the command line shows can be set back from its text.
    void adliDegerler() {
        // A document with multi-line text, a decimal, a list, a bool, a time and the backup fields
        // is turned into name/text pairs. Each pair is applied to a copy of the defaults, and the
        // copy must give back the same pairs and fields. FIRMA_LOGO is skipped because the command
        // line refuses to set it.
        TAyarlarBelgesi y;
        QVERIFY(depo().Yukle(y));
        TAyarlarBelgesi b = y;
        b.firmaAdres = QStringLiteral("Satır 1\nSatır 2");
        b.satisKdvOran = 20.5;
        b.odemeSekilleri = {QStringLiteral("Kredi kartı"), QStringLiteral("Nakit")};
        b.raporBankaStd = true;
        b.kurGuncelleSaat = QTime(9, 45);
        b.kurZamanAsimi = 45;
        b.yedekKlasor = QStringLiteral("/srv/yedek");
        b.yedekAdet = 14;
        const QList<QPair<QString, QString>> metinler = Ayarlar::Metinler(b);
        QCOMPARE(metinler.size(), 35);  // the 30 columns, 3 [KUR] and 2 [YEDEK] keys
        TAyarlarBelgesi c = y;
        for (const auto& [ad, metin] : metinler) {
            if (ad == QLatin1String("FIRMA_LOGO")) continue;
            const TSonuc s = Ayarlar::MetinAta(c, ad, metin);
            QVERIFY2(s, qPrintable(ad + QStringLiteral(": ") + s.mesaj()));
        }
        QCOMPARE(Ayarlar::Metinler(c), metinler);
        QCOMPARE(degerler(c), degerler(b));
    }

    // Extensions match in any case, so "C:/x/LOGO.PNG" gives TdxPNGImage. An unknown extension or
    // none returns the class passed as the previous one.
    void logoSinifi_data() {
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QString>("sinif");
        QTest::newRow("LOGO.PNG") << "C:/x/LOGO.PNG"
                                  << "TdxPNGImage";
        QTest::newRow("a.jpg") << "a.jpg"
                               << "TJPEGImage";
        QTest::newRow("a.JPEG") << "a.JPEG"
                                << "TJPEGImage";
        QTest::newRow("a.bmp") << "a.bmp"
                               << "TBitmap";
        QTest::newRow("a.gif: önceki kalır") << "a.gif"
                                             << "ONCEKI";
        QTest::newRow("uzantısız") << "logo"
                                   << "ONCEKI";
    }
    void logoSinifi() {
        QFETCH(QString, dosya);
        QFETCH(QString, sinif);
        QCOMPARE(Ayarlar::LogoSinifi(dosya, QStringLiteral("ONCEKI")), sinif);
    }

    // `konum`: where the last entry is, added or already there.
    void odemeSekli_data() {
        // Entries are trimmed, blanks are skipped, duplicates are found ignoring case (also İ/i
        // and I/ı), and the list stays sorted. In "var olan, sonda", " havale" trims to a match of
        // Havale at index 1, so konum is 1. When nothing is added, konum is -1.
        QTest::addColumn<QStringList>("eklenenler");
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<int>("konum");
        QTest::newRow("kırpılır ve sıralanır") << QStringList{"  Nakit ", "Kredi kartı", "Çek"}
                                               << QStringList{"Çek", "Kredi kartı", "Nakit"} << 0;
        QTest::newRow("büyük küçük harf fark etmez")
            << QStringList{"İade", "iade", "IŞIK", "ışık"} << QStringList{"IŞIK", "İade"} << 0;
        QTest::newRow("var olan, sonda")
            << QStringList{"Çek", "Havale", " havale"} << QStringList{"Çek", "Havale"} << 1;
        QTest::newRow("boş eklenmez") << QStringList{"", "   "} << QStringList{} << -1;
    }
    void odemeSekli() {
        QFETCH(QStringList, eklenenler);
        QFETCH(QStringList, liste);
        QFETCH(int, konum);
        QStringList l;
        // Starts at -2 so the test can tell that OdemeSekliEkle wrote it, including -1 for a blank
        // entry.
        int son = -2;
        for (const QString& e : eklenenler) Ayarlar::OdemeSekliEkle(l, e, &son);
        QCOMPARE(l, liste);
        QCOMPARE(son, konum);
    }

    // An install step is made when automatic is on and the service is not installed. An uninstall
    // step is made when it is off but installed. Otherwise there is no step, and each step carries
    // --silent.
    void hizmetAdimlari_data() {
        QTest::addColumn<bool>("otomatik");
        QTest::addColumn<bool>("kurulu");
        QTest::addColumn<QStringList>("argumanlar");
        QTest::newRow("açık, kurulu değil: kurulur")
            << true << false << QStringList{"--install", "--silent"};
        QTest::newRow("açık, kurulu: hiçbir şey") << true << true << QStringList{};
        QTest::newRow("kapalı, kurulu: kaldırılır")
            << false << true << QStringList{"--uninstall", "--silent"};
        QTest::newRow("kapalı, kurulu değil: hiçbir şey") << false << false << QStringList{};
    }
    void hizmetAdimlari() {
        QFETCH(bool, otomatik);
        QFETCH(bool, kurulu);
        QFETCH(QStringList, argumanlar);
        const QList<THizmetAdimi> a =
            HizmetAdimlari(otomatik, kurulu, QStringLiteral("/opt/d/zelvora"));
        // At most one step, and none when the state already matches the setting.
        QCOMPARE(a.size(), argumanlar.isEmpty() ? 0 : 1);
        if (a.isEmpty()) return;
        QCOMPARE(a[0].program, QStringLiteral("/opt/d/zelvora"));
        QCOMPARE(a[0].argumanlar, argumanlar);
    }

    // A step's outcome is the program's own: its exit code and its words.
    void hizmetAdimiSonucu_data() {
        // betik is the body of a shell script written as the service program; when it is empty no
        // file is written, so the program is missing.
        QTest::addColumn<QString>("betik");
        QTest::addColumn<bool>("basarili");
        QTest::addColumn<QString>("mesaj");
        QTest::newRow("başarılı") << "exit 0" << true << "";
        QTest::newRow("yetki yok")
            << "echo 'Hizmet kurulamadı: yönetici hakları gerekli' >&2; exit 4" << false
            << "Hizmet kurulamadı: yönetici hakları gerekli";
        QTest::newRow("program yok") << "" << false << "bulunamadı";
    }
    void hizmetAdimiSonucu() {
        QFETCH(QString, betik);
        QFETCH(bool, basarili);
        QFETCH(QString, mesaj);
        QTemporaryDir d;
        const QString yol = d.filePath(QStringLiteral("zelvora"));
        if (!betik.isEmpty()) {
            QFile f(yol);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Writes the interpreter line and the script, then makes the file executable by its
            // owner so it can be started.
            f.write("#!/bin/sh\n" + betik.toUtf8() + "\n");
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                     QFileDevice::WriteOwner));
        }
        // Runs the install step with 10000 as the second argument. Exit 0 counts as success; exit
        // 4 fails with the script's stderr text; a missing program fails with a message containing
        // "bulunamadı".
        const TSonuc s = HizmetAdiminiCalistir(HizmetAdimlari(true, false, yol).first(), 10000);
        QCOMPARE(s.basarili(), basarili);
        QVERIFY2(s.mesaj().contains(mesaj), qPrintable(s.mesaj()));
    }
};

QTEST_GUILESS_MAIN(TstAyarlarDeposu)
#include "tst_ayarlardeposu.moc"
