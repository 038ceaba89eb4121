/*
 * Tests, with Qt Test data rows, the text helpers that turn ERP row fields into output text, and
 * then how the connection settings are saved, read back and used to open an ODBC connection. Each
 * *_data method fills named rows, and the test method of the same name runs once per row, fetching
 * the columns with QFETCH and comparing one call's result. The settings tests write through
 * TAyarDosyasi and TKorunanAyarlar into a QTemporaryDir and read back with fresh objects built
 * from the same paths, so each check goes through the files on disk.
 */
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

#include "core/ayardosyasi.h"
#include "core/korunanayarlar.h"
#include "erp/logoayarlari.h"
#include "erp/logoesitleme.h"
#include "erp/logosorgulari.h"

class TstLogoSorgulari : public QObject {
    Q_OBJECT
  private slots:
    // --- the rules of a row ---------------------------------------------------------

    void adres_data() {
        // The column order matches AdresBirlestir's six arguments, which the test passes by index.
        QTest::addColumn<QStringList>("girdi");  // ADDR1, ADDR2, POSTCODE, TOWN, CITY, COUNTRY
        QTest::addColumn<QString>("beklenen");
        // Traced: ADDR1 and ADDR2 each take a line, then postcode and town joined by a space, " /
        // ", and city, then the country, all joined with CRLF.
        QTest::newRow("tam") << QStringList{"Atatürk Cad. 5", "Kat 2",    "34000",
                                            "Kadıköy",        "İSTANBUL", "ALMANYA"}
                             << "Atatürk Cad. 5\r\nKat 2\r\n34000 Kadıköy / İSTANBUL\r\nALMANYA";
        // The uppercase country TÜRKİYE is dropped, but the mixed-case Türkiye in the next row is
        // kept, so the match is case-sensitive.
        QTest::newRow("TÜRKİYE satırsız")
            << QStringList{"A", "", "", "", "ANKARA", "TÜRKİYE"} << "A\r\nANKARA";
        QTest::newRow("Türkiye satırlı")
            << QStringList{"A", "", "", "", "ANKARA", "Türkiye"} << "A\r\nANKARA\r\nTürkiye";
        // With every field empty, two empty lines still remain, joined by one CRLF.
        QTest::newRow("boş") << QStringList{"", "", "", "", "", ""} << "\r\n";
        // A town alone still gets its " / " separator even with no city after it.
        QTest::newRow("yalnız ilçe")
            << QStringList{"", "", "", "Çankaya", "", ""} << "\r\nÇankaya / ";
    }
    void adres() {
        QFETCH(QStringList, girdi);
        QFETCH(QString, beklenen);
        QCOMPARE(AdresBirlestir(girdi[0], girdi[1], girdi[2], girdi[3], girdi[4], girdi[5]),
                 beklenen);
    }

    void aciklama_data() {
        QTest::addColumn<QString>("girdi");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("düz") << "Not"
                             << "Not";
        // Each of code points 1, 8, 11, 12, 14 and 31 becomes its own CRLF.
        QTest::newRow("1, 8, 11, 12, 14, 31")
            << QString::fromUtf16(u"a\u0001b\u0008c\u000bd\u000ce\u000ef\u001fg")
            << "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng";
        // Tab, LF and CR are left as they are, so a lone LF is not widened to CRLF.
        QTest::newRow("tab, LF, CR kalır") << "a\tb\nc\rd"
                                           << "a\tb\nc\rd";
    }
    void aciklama() {
        QFETCH(QString, girdi);
        QFETCH(QString, beklenen);
        QCOMPARE(AciklamaTemizle(girdi), beklenen);
    }

    // A firm document read only up to a bound may end inside a UTF-8 character: that
    // character is left out, and the text stays UTF-8 rather than turning into the
    // code page.
    void belgeMetni_data() {
        QTest::addColumn<QByteArray>("veri");
        QTest::addColumn<bool>("kesik");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("UTF-8") << QByteArray("Vade 30 g\xc3\xbcn") << false << "Vade 30 gün";
        // Bytes that are not valid UTF-8 are decoded through the code page, so here 0xFC gives ü.
        QTest::newRow("kod sayfası") << QByteArray("Vade 30 g\xfcn") << false << "Vade 30 gün";
        // The trailing 0xC5 starts a two-byte character that never ends; with kesik set, only it
        // is dropped.
        QTest::newRow("kesik, sonda yarım ş") << QByteArray("g\xc3\xbc\xc5") << true << "gü";
        // The same bytes without kesik are not valid UTF-8, so the whole text, including the valid
        // ü, goes through the code page.
        QTest::newRow("kesik değil, sonda yarım ş: kod sayfası")
            << QByteArray("g\xc3\xbc\xc5") << false << "gÃ¼Å";
        // Invalid bytes inside the text outweigh kesik: the whole text goes through the code page
        // and the last byte stays as Å.
        QTest::newRow("kesik, içinde kod sayfası") << QByteArray("g\xfcn \xc5") << true << "gün Å";
    }
    void belgeMetni() {
        QFETCH(QByteArray, veri);
        QFETCH(bool, kesik);
        QFETCH(QString, beklenen);
        QCOMPARE(BelgeMetni(veri, kesik), beklenen);
    }

    void yetkili_data() {
        QTest::addColumn<QString>("girdi");
        QTest::addColumn<QString>("beklenen");
        // Empty input yields an empty list, not a pair of quotes.
        QTest::newRow("boş") << ""
                             << "";
        QTest::newRow("tek") << "Ali Veli"
                             << "\"Ali Veli\"";
        QTest::newRow("Satış/Muhasebe") << "Satış/Muhasebe"
                                        << "\"Satış\",\"Muhasebe\"";
        // Traced: ",", "*", "/", "-" and ";" all split, so "A, B*C/D -E;F" gives A, " B", C, "D ",
        // E and F, each quoted.
        QTest::newRow("beş ayırıcı, boşluklar kalır") << "A, B*C/D -E;F"
                                                      << "\"A\",\" B\",\"C\",\"D \",\"E\",\"F\"";
        // A double quote inside a name is doubled, as in CSV.
        QTest::newRow("tırnak") << "A\"B"
                                << "\"A\"\"B\"";
    }
    void yetkili() {
        QFETCH(QString, girdi);
        QFETCH(QString, beklenen);
        QCOMPARE(YetkiliListesi(girdi), beklenen);
    }

    void tabloKodu_data() {
        QTest::addColumn<QString>("kod");
        QTest::addColumn<bool>("gecerli");
        // A valid code is non-empty and holds only ASCII letters and digits; every other row
        // breaks that.
        QTest::newRow("010") << "010" << true;
        QTest::newRow("harf ve rakam") << "A1b" << true;
        QTest::newRow("boş") << "" << false;
        QTest::newRow("tırnak") << "01'0" << false;
        QTest::newRow("boşluk") << "0 10" << false;
        QTest::newRow("alt çizgi") << "010_X" << false;
        QTest::newRow("köşeli ayraç") << "010]" << false;
        QTest::newRow("Türkçe harf") << "01ş" << false;
        QTest::newRow("noktalı virgül") << "010;DROP" << false;
    }
    // The check, and the replacement that refuses by itself what the check refuses.
    void tabloKodu() {
        QFETCH(QString, kod);
        QFETCH(bool, gecerli);
        // Each query template is run through the replacement with every code, so a refused code
        // can never reach a query.
        QCOMPARE(LogoSorgulari::TabloKoduGecerliMi(kod), gecerli);
        for (const QString& sorgu :
             {LogoSorgulari::MusteriSorgusu(), LogoSorgulari::UrunSorgusu()}) {
            const TDegerSonucu<QString> sql = LogoSorgulari::TabloKodunuKoy(sorgu, kod);
            QCOMPARE(sql.basarili(), gecerli);
            if (!gecerli) {
                // A refusal must carry a message for the user, not just a false result.
                QVERIFY(!sql.mesaj().isEmpty());
                continue;
            }
            QVERIFY(sql.deger().contains(QStringLiteral("[dbo].[LG_") + kod + QLatin1Char('_')));
            // The count of LG_<kod>_ must equal the count of LG_010_ in the template, so every
            // table name gets the code, not just the first one.
            QCOMPARE(sql.deger().count(QStringLiteral("LG_") + kod + QLatin1Char('_')),
                     sorgu.count(QStringLiteral("LG_010_")));
        }
    }

    // --- the remembered connection values -------------------------------------------

    void parolaMuhurlenir() {
        QTemporaryDir d;
        TAyarDosyasi ini(d.filePath(QStringLiteral("Dorvanta.ini")));
        TKorunanAyarlar korunan(d.filePath(QStringLiteral("Dorvanta.gizli")));
        // A secret written before the settings lets the test check that saving keeps it.
        QVERIFY(korunan.VeritabaniParolasiYaz(QStringLiteral("sysdba-parola")));
        TLogoAyarlari a;
        a.sunucu = QStringLiteral("erp\\SQL2019");
        a.veritabaniAdi = QStringLiteral("LOGO");
        a.kullaniciAdi = QStringLiteral("sa");
        // The ";" and "}" in the password also exercise the ODBC escaping on the way back.
        a.parola = QStringLiteral("Gizli;}Parola1");
        a.tabloYilKodu = QStringLiteral("010");
        QVERIFY(a.Yaz(ini, korunan));

        // The file holds no plain password, and the key is in the protected file,
        // beside the secrets that were there before.
        QFile f(ini.yol());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray icerik = f.readAll();
        QVERIFY(!icerik.contains("Gizli;}Parola1"));
        // The password is stored sealed, behind the sb1: prefix.
        QVERIFY(icerik.contains("KullaniciParola=sb1:"));
        QVERIFY(icerik.contains("TabloYilKodu=010"));
        TKorunanAyarlar yeniden(korunan.yol());
        QCOMPARE(yeniden.VeritabaniParolasi(), QStringLiteral("sysdba-parola"));
        // The key is kept under kLogoAnahtarAdi and is 32 long.
        QCOMPARE(yeniden.Deger(QString::fromLatin1(kLogoAnahtarAdi)).size(), 32);

        const TLogoAyarlari b =
            TLogoAyarlari::Oku(TAyarDosyasi(ini.yol()), TKorunanAyarlar(korunan.yol()));
        QCOMPARE(b.sunucu, a.sunucu);
        QCOMPARE(b.veritabaniAdi, a.veritabaniAdi);
        QCOMPARE(b.kullaniciAdi, a.kullaniciAdi);
        QCOMPARE(b.parola, a.parola);
        QCOMPARE(b.tabloYilKodu, a.tabloYilKodu);

        // Without the key the sealed value opens to nothing.
        QTemporaryDir baska;
        // A protected file at a path with no file holds no key, so the read gives an empty
        // password rather than the sealed text.
        QCOMPARE(TLogoAyarlari::Oku(TAyarDosyasi(ini.yol()),
                                    TKorunanAyarlar(baska.filePath(QStringLiteral("yok.gizli"))))
                     .parola,
                 QString());
    }

    // A password that cannot be sealed (no key, and the protected file cannot be
    // written) stores none of the five values: the file keeps the ones it had.
    void muhurlenemeyenParolaHicbiriniYazmaz() {
        QTemporaryDir d;
        TAyarDosyasi ini(d.filePath(QStringLiteral("Dorvanta.ini")));
        TLogoAyarlari eski;
        eski.sunucu = QStringLiteral("eski-sunucu");
        eski.tabloYilKodu = QStringLiteral("009");
        TKorunanAyarlar korunan(d.filePath(QStringLiteral("Dorvanta.gizli")));
        QVERIFY(eski.Yaz(ini, korunan));
        // A plain file named "dosya" makes "dosya/Dorvanta.gizli" unwritable, because its parent
        // is not a directory.
        QFile engel(d.filePath(QStringLiteral("dosya")));
        QVERIFY(engel.open(QIODevice::WriteOnly));
        engel.close();
        TKorunanAyarlar yazilamaz(d.filePath(QStringLiteral("dosya/Dorvanta.gizli")));
        TLogoAyarlari a = eski;
        a.sunucu = QStringLiteral("yeni-sunucu");
        a.tabloYilKodu = QStringLiteral("010");
        a.parola = QStringLiteral("Parola-1");
        // Sealing fails, and Yaz reports it before touching the ini file.
        QVERIFY(!a.Yaz(ini, yazilamaz));
        TAyarDosyasi okunan(ini.yol());
        QCOMPARE(okunan.oku(QStringLiteral("LOGO"), QStringLiteral("Sunucu")),
                 QStringLiteral("eski-sunucu"));
        QCOMPARE(okunan.oku(QStringLiteral("LOGO"), QStringLiteral("TabloYilKodu")),
                 QStringLiteral("009"));
        // The old settings had an empty password, so the key is still absent after the failed
        // save.
        QCOMPARE(okunan.oku(QStringLiteral("LOGO"), QStringLiteral("KullaniciParola")), QString());
    }

    void parolaOkuma_data() {
        QTest::addColumn<QString>("saklanan");
        QTest::addColumn<QString>("parola");
        // A value without the sb1: prefix is returned as it stands.
        QTest::newRow("düz değer okunur") << "eski-parola"
                                          << "eski-parola";
        QTest::newRow("boş") << ""
                             << "";
        // A value with the prefix that does not open gives an empty password.
        QTest::newRow("bozuk mühür") << "sb1:AAAA"
                                     << "";
    }
    void parolaOkuma() {
        QFETCH(QString, saklanan);
        QFETCH(QString, parola);
        QTemporaryDir d;
        TKorunanAyarlar korunan(d.filePath(QStringLiteral("Dorvanta.gizli")));
        QVERIFY(ParolaMuhurle(QStringLiteral("x"), korunan));  // makes the key
        QCOMPARE(ParolaAc(saklanan, korunan), parola);
    }

    void varsayilanlar() {
        QTemporaryDir d;
        // Neither file exists here, so every value falls back to its default.
        const TLogoAyarlari a = TLogoAyarlari::Oku(
            TAyarDosyasi(d.filePath(QStringLiteral("a.ini"))), TKorunanAyarlar());
        QCOMPARE(a.sunucu, QStringLiteral("localhost"));
        QVERIFY(a.veritabaniAdi.isEmpty() && a.kullaniciAdi.isEmpty() && a.parola.isEmpty() &&
                a.tabloYilKodu.isEmpty());
    }

    // SQL Server over ODBC: a server that does not answer is a failure whose message
    // never holds the password.
    void odbcBaglantiHatasi() {
        TLogoKaynagi k;
        // In SQL Server's "host,port" form this points at port 1 on the loopback address, where
        // the connection is expected to fail.
        k.ayar.sunucu = QStringLiteral("127.0.0.1,1");
        k.ayar.veritabaniAdi = QStringLiteral("LOGO");
        k.ayar.kullaniciAdi = QStringLiteral("sa");
        k.ayar.parola = QStringLiteral("CokGizliParola42");
        {
            const TDegerSonucu<QSqlDatabase> db = LogoBaglantisiAc(k, QStringLiteral("odbc"));
            QVERIFY(!db);
            QVERIFY(!db.mesaj().isEmpty());
            // QVERIFY2 prints the message if it fails, so the leaked text can be seen.
            QVERIFY2(!db.mesaj().contains(k.ayar.parola), qPrintable(db.mesaj()));
        }
        // The inner block destroys db first, since removing a connection that is still held makes
        // Qt warn.
        QSqlDatabase::removeDatabase(QStringLiteral("odbc"));
    }

    // Each value stands in braces, so that a ";" or "}" cannot add a key of its own.
    void odbcMetni() {
        TLogoAyarlari a;
        a.sunucu = QStringLiteral("srv");
        a.veritabaniAdi = QStringLiteral("DB;UID=x");
        a.kullaniciAdi = QStringLiteral("sa");
        a.parola = QStringLiteral("p}w;");
        // Each value is wrapped in braces, and "}" inside a value is doubled to "}}". The driver,
        // charset and timeout parts are fixed.
        QCOMPARE(OdbcBaglantiMetni(a),
                 QStringLiteral("DRIVER={FreeTDS};SERVER={srv};DATABASE={DB;UID=x};UID={sa};"
                                "PWD={p}}w;};ClientCharset=UTF-8;Timeout=120;"));
    }
};

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstLogoSorgulari)
#include "tst_logosorgulari.moc"
