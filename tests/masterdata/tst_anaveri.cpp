// Customers, products and units in the storage: contacts as a comma list, the
// Turkish-casing duplicate rule, conflicts with another user, the price rule,
// rows taken over from the ERP, deleting with quotes referring, unit rights.
#include <QAbstractItemModelTester>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include "core/dm1.h"
#include "core/yetki.h"
#include "masterdata/anaveri.h"
#include "masterdata/anaveridemo.h"
#include "masterdata/anaverisutunlari.h"
#include "testvt.h"

// Test case for the customer, product and unit storages; init gives each test a fresh test
// database and cleanup destroys it, so no row or session carries over from one test to the next.
class TstAnaVeri : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;

    // Runs one statement on the test database's connection, binding p to the ? markers in order;
    // on failure it logs the statement with the error text and returns false, so a failing
    // QVERIFY(sql(...)) still shows the cause.
    bool sql(const QString& s, const QVariantList& p = {}) {
        QString h;
        const bool ok = vt->dm().vt().Calistir(s, p, &h);
        if (!ok) qWarning() << s << h;
        return ok;
    }
    // Returns the single value the query yields; callers read COUNT(*) or one column with it to
    // check what a storage really wrote, not what it reported.
    QVariant deger(const QString& s, const QVariantList& p = {}) {
        return vt->dm().vt().SorguDeger(s, p).deger();
    }
    // Saves a customer that has only a name through the storage, then, for a positive referans,
    // sets PK_REFERANS straight in SQL; erpKayitlari relies on this to get a row marked as taken
    // over from the ERP. Returns the new key, or 0 when the save was refused.
    int musteriEkle(const QString& ad, int referans = 0) {
        TMusteriDeposu d;
        TAnaKayit k = TMusteriDeposu::YeniMusteri();
        k.setDeger(Musteriler::MUSTERI_AD, ad);
        if (!d.Kaydet(k)) return 0;
        // The key is read from k because a successful Kaydet fills it in.
        const int pk = k.deger(Musteriler::PK_MUSTERILER).toInt();
        if (referans > 0)
            sql(QStringLiteral("UPDATE MUSTERILER SET PK_REFERANS = ? WHERE PK_MUSTERILER = ?"),
                {referans, pk});
        return pk;
    }

  private slots:
    // Every test starts signed in with 1 as the session's second argument; yetkiler opens sessions
    // with 0 to check what is then refused.
    void init() {
        vt = std::make_unique<TTestVeritabani>();
        // Setup failures stop the test here with the database's own error text.
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    }
    void cleanup() { vt.reset(); }

    // Contacts with blanks, commas and quotes come back as they were typed, sorted.
    void kisilerVirgulListesi_data() {
        // eklenen is what is added, yazilan the expected written text, okunan the list expected
        // after parsing that text.
        QTest::addColumn<QStringList>("eklenen");
        QTest::addColumn<QString>("yazilan");
        QTest::addColumn<QStringList>("okunan");
        // Both entries are quoted because they hold a blank or a comma, and the text is sorted, so
        // Muhasebe,Merkez comes first though added second.
        QTest::newRow("boşluk ve virgül")
            << QStringList{QStringLiteral("Satış Bölümü"), QStringLiteral("Muhasebe,Merkez")}
            << QStringLiteral("\"Muhasebe,Merkez\",\"Satış Bölümü\"")
            << QStringList{QStringLiteral("Muhasebe,Merkez"), QStringLiteral("Satış Bölümü")};
        // Plain single words are written without quotes, and the order added does not matter.
        QTest::newRow("tek sözcük tırnaksız")
            << QStringList{QStringLiteral("Zeynep"), QStringLiteral("Ali")}
            << QStringLiteral("Ali,Zeynep")
            << QStringList{QStringLiteral("Ali"), QStringLiteral("Zeynep")};
        // A quote inside an entry is doubled within the quoted field, as in CSV, and parsing
        // restores the single quotes.
        QTest::newRow("tırnak içinde tırnak")
            << QStringList{QStringLiteral("Teknik \"Ar-Ge\" Birimi")}
            << QStringLiteral("\"Teknik \"\"Ar-Ge\"\" Birimi\"")
            << QStringList{QStringLiteral("Teknik \"Ar-Ge\" Birimi")};
        // Sorting follows Turkish order: Ç comes after C and before Z, giving Can, Çetin, Zehra.
        QTest::newRow("Türkçe sıra")
            << QStringList{QStringLiteral("Zehra"), QStringLiteral("Çetin"), QStringLiteral("Can")}
            << QStringLiteral("Can,Çetin,Zehra")
            << QStringList{QStringLiteral("Can"), QStringLiteral("Çetin"), QStringLiteral("Zehra")};
        // No entries write an empty string, which parses back to no entries.
        QTest::newRow("boş liste") << QStringList{} << QString() << QStringList{};
    }
    // Checks both ways: the written text must survive a save and load in MUSTERI_KISILER
    // unchanged, and parsing it must give the sorted entries.
    void kisilerVirgulListesi() {
        QFETCH(QStringList, eklenen);
        QFETCH(QString, yazilan);
        QFETCH(QStringList, okunan);
        TKisiListesi l;
        for (const QString& k : eklenen) l.Ekle(k);
        QCOMPARE(l.Yaz(), yazilan);
        TMusteriDeposu d;
        TAnaKayit k = TMusteriDeposu::YeniMusteri();
        k.setDeger(Musteriler::MUSTERI_AD, QStringLiteral("Kişili"));
        k.setDeger(Musteriler::MUSTERI_KISILER, l.Yaz());
        QVERIFY(d.Kaydet(k));
        TAnaKayit geri;
        QVERIFY(d.Yukle(k.deger(Musteriler::PK_MUSTERILER).toInt(), geri));
        QCOMPARE(geri.metin(Musteriler::MUSTERI_KISILER), yazilan);
        QCOMPARE(TKisiListesi(geri.metin(Musteriler::MUSTERI_KISILER)).kisiler(), okunan);
    }

    // The same contact under Turkish casing is one entry: IŞIK = ışık, ISIK ≠ ışık.
    void kisilerTurkceBuyukKucuk_data() {
        // var is already in the list, yeni is then added, eklenir tells whether it counts as a new
        // entry.
        QTest::addColumn<QString>("var");
        QTest::addColumn<QString>("yeni");
        QTest::addColumn<bool>("eklenir");
        QTest::newRow("IŞIK = ışık") << QStringLiteral("IŞIK") << QStringLiteral("ışık") << false;
        QTest::newRow("ışık = IŞIK") << QStringLiteral("ışık") << QStringLiteral("IŞIK") << false;
        QTest::newRow("ISIK ≠ ışık") << QStringLiteral("ışık") << QStringLiteral("ISIK") << true;
        QTest::newRow("ILIK ≠ ilik") << QStringLiteral("ilik") << QStringLiteral("ILIK") << true;
        // i raises to İ, so İSTANBUL matches istanbul.
        QTest::newRow("İSTANBUL = istanbul")
            << QStringLiteral("istanbul") << QStringLiteral("İSTANBUL") << false;
        // Blanks and tabs around the entry are trimmed before comparing, and casing is ignored, so
        // "  ali\t" matches Ali.
        QTest::newRow("kırpılır") << QStringLiteral("Ali") << QStringLiteral("  ali\t") << false;
    }
    void kisilerTurkceBuyukKucuk() {
        QFETCH(QString, var);
        QFETCH(QString, yeni);
        QFETCH(bool, eklenir);
        TKisiListesi l;
        l.Ekle(var);
        // Preset to true so that a false can only come from Ekle reporting a refused duplicate.
        bool eklendi = true;
        const int i = l.Ekle(yeni, &eklendi);
        QCOMPARE(eklendi, eklenir);
        QCOMPARE(l.sayi(), eklenir ? 2 : 1);
        // On a refused duplicate the returned index points at the entry already there, 0 as it is
        // the only one.
        if (!eklenir) QCOMPARE(i, 0);
    }

    // Cikar returns the index to select afterwards: removing index 2 of a,b,c leaves a,b and
    // returns 1; removing 0 of a,b leaves b at 0; removing the last entry returns -1 as nothing is
    // left.
    void kisiCikar() {
        TKisiListesi l(QStringLiteral("a,b,c"));
        QCOMPARE(l.Cikar(2), 1);  // the last removed: the new last selected
        QCOMPARE(l.Cikar(0), 0);
        QCOMPARE(l.Cikar(0), -1);
    }

    // Another user's change or delete is reported, never overwritten.
    void baskasininDegisikligiEzilmez_data() {
        // The same conflict check runs once on the customer storage and once on the product
        // storage.
        QTest::addColumn<bool>("urun");
        QTest::newRow("müşteri") << false;
        QTest::newRow("ürün") << true;
    }
    void baskasininDegisikligiEzilmez() {
        QFETCH(bool, urun);
        // Held through the base TAnaVeriDeposu so the rest of the test is the same for both
        // storages.
        std::unique_ptr<TAnaVeriDeposu> d(urun ? static_cast<TAnaVeriDeposu*>(new TUrunDeposu)
                                               : new TMusteriDeposu);
        // t supplies the table and key column names and ad the name column, used to build the
        // checking query below.
        const TAnaTablo& t = urun ? UrunTablosu() : MusteriTablosu();
        const QString ad = urun ? QString(Urunler::URUN_AD) : QString(Musteriler::MUSTERI_AD);
        TAnaKayit ilk;
        ilk.setDeger(ad, QStringLiteral("İlk"));
        QVERIFY(d->Kaydet(ilk));
        const int pk = ilk.deger(t.anahtar).toInt();
        QVERIFY(pk > 0);
        // ben and o are two reads of the same row before either saves: o saves first and succeeds,
        // so ben's later save must be refused as a conflict.
        TAnaKayit ben, o;
        QVERIFY(d->Yukle(pk, ben));
        QVERIFY(d->Yukle(pk, o));
        o.setDeger(ad, QStringLiteral("önce kaydeden"));
        QVERIFY(d->Kaydet(o));
        ben.setDeger(ad, QStringLiteral("sonra kaydeden"));
        // A copy taken before the refused save, to prove Kaydet leaves the user's values
        // untouched.
        const TAnaKayit once = ben;
        const TSonuc r = d->Kaydet(ben);
        QCOMPARE(r.tur(), TSonuc::Cakisma);
        QCOMPARE(r.mesaj(), AnaVeriCakismaMesaji());
        QCOMPARE(ben, once);  // the user's values are still there
        QCOMPARE(deger(QStringLiteral("SELECT ") + ad + QStringLiteral(" FROM ") + t.tablo +
                           QStringLiteral(" WHERE ") + t.anahtar + QStringLiteral(" = ?"),
                       {pk})
                     .toString(),
                 QStringLiteral("önce kaydeden"));
        // The one who saved first may save again: its version is the stored one.
        o.setDeger(ad, QStringLiteral("yine"));
        // o succeeds again because its record matches the stored version after its own save.
        QVERIFY(d->Kaydet(o));

        // Deleted meanwhile: a conflict too, and the row does not come back.
        QCOMPARE(*d->Sil({pk}), 1);
        // After the delete, saving o is a conflict with the deleted message, and the count of 0
        // shows the row was not inserted again.
        const TSonuc s = d->Kaydet(o);
        QCOMPARE(s.tur(), TSonuc::Cakisma);
        QCOMPARE(s.mesaj(), AnaVeriSilinmisMesaji());
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM ") + t.tablo).toInt(), 0);
    }

    // A second program's save of the same row, as another user's would be.
    void ikinciBaglantiCakismasi() {
        // A second named connection to the same database acts as another program; the storage
        // built on it changes the phone before ben saves.
        const int pk = musteriEkle(QStringLiteral("Paylaşılan"));
        TMusteriDeposu d;
        TAnaKayit ben;
        QVERIFY(d.Yukle(pk, ben));
        {
            QSqlDatabase ikinci =
                TTestVeritabani::BaglantiAc(vt->bilgi(), QStringLiteral("ikinci"));
            QVERIFY(ikinci.isOpen());
            TMusteriDeposu o(ikinci);
            TAnaKayit k;
            QVERIFY(o.Yukle(pk, k));
            k.setDeger(Musteriler::MUSTERI_TELEFON1, QStringLiteral("0212 000 00 00"));
            QVERIFY(o.Kaydet(k));
            // The connection is closed and its handle leaves scope before removeDatabase, since Qt
            // expects no open handle to a connection being removed.
            ikinci.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ikinci"));
        ben.setDeger(Musteriler::MUSTERI_TELEFON1, QStringLiteral("0312 111 11 11"));
        // ben was read before the other program's save, so its save is a conflict and the stored
        // phone stays the other program's value.
        QCOMPARE(d.Kaydet(ben).tur(), TSonuc::Cakisma);
        QCOMPARE(deger(QStringLiteral("SELECT MUSTERI_TELEFON1 FROM MUSTERILER")).toString(),
                 QStringLiteral("0212 000 00 00"));
    }

    // A price that is not greater than 0 is stored as 0; others exactly.
    void fiyatKurali_data() {
        // fiyat is the price put into the record, saklanan the value expected in URUN_SATIS_FIYAT.
        QTest::addColumn<QVariant>("fiyat");
        QTest::addColumn<double>("saklanan");
        QTest::newRow("negatif") << QVariant(-5.0) << 0.0;
        // An empty value counts as not greater than 0 and is stored as 0.
        QTest::newRow("boş") << QVariant() << 0.0;
        QTest::newRow("sıfır") << QVariant(0.0) << 0.0;
        // Four decimals are kept: 12.3456 is read back as 12.3456.
        QTest::newRow("dört ondalık") << QVariant(12.3456) << 12.3456;
    }
    void fiyatKurali() {
        QFETCH(QVariant, fiyat);
        QFETCH(double, saklanan);
        TUrunDeposu d;
        // YeniUrun can fail, hence QVERIFY(y) before its value is used; a new product already
        // carries Ad. as sale unit and TL as price currency.
        TDegerSonucu<TAnaKayit> y = d.YeniUrun();
        QVERIFY(y);
        TAnaKayit k = y.deger();
        QCOMPARE(k.metin(Urunler::URUN_SATIS_BIRIM), QStringLiteral("Ad."));
        QCOMPARE(k.metin(Urunler::URUN_SATIS_FIYAT_BIRIM), QStringLiteral("TL"));
        k.setDeger(Urunler::URUN_AD, QStringLiteral("Vida"));
        k.setDeger(Urunler::URUN_SATIS_FIYAT, fiyat);
        QVERIFY(d.Kaydet(k));
        QCOMPARE(deger(QStringLiteral("SELECT URUN_SATIS_FIYAT FROM URUNLER")).toDouble(),
                 saklanan);
        // A change of a stored product meets the same rule.
        k.setDeger(Urunler::URUN_SATIS_FIYAT, -1.0);
        QVERIFY(d.Kaydet(k));
        QCOMPARE(deger(QStringLiteral("SELECT URUN_SATIS_FIYAT FROM URUNLER")).toDouble(), 0.0);
    }

    // YeniUrun takes the VAT rate from SATIS_KDV_ORAN in AYARLAR as it stands when called: set to
    // 10, the new record carries 10.
    void yeniUrunKdvAyarlardan() {
        QVERIFY(sql(QStringLiteral("UPDATE AYARLAR SET SATIS_KDV_ORAN = 10")));
        const TDegerSonucu<TAnaKayit> y = TUrunDeposu().YeniUrun();
        QVERIFY(y);
        QCOMPARE(y->deger(Urunler::URUN_SATIS_KDV_ORAN).toDouble(), 10.0);
    }

    // Rows taken over from the ERP are neither changed nor deleted here.
    void erpKayitlari() {
        // 77 as PK_REFERANS marks erp as taken over; elle stays a regular row.
        const int erp = musteriEkle(QStringLiteral("Logo Müşterisi"), 77);
        const int elle = musteriEkle(QStringLiteral("Elle Girilen"));
        TMusteriDeposu d;
        TAnaKayit k;
        QVERIFY(d.Yukle(erp, k));
        QVERIFY(k.erpKaydi());
        k.setDeger(Musteriler::MUSTERI_AD, QStringLiteral("değişti"));
        const TSonuc s = d.Kaydet(k);
        // A refused TSonuc converts to false and carries the ERP message.
        QVERIFY(!s);
        QCOMPARE(s.mesaj(), ErpKaydiMesaji());
        // Marked taken over after it was read: the storage still refuses.
        TAnaKayit e;
        // elle was read as a regular row and only marked afterwards, so the refusal is decided on
        // the stored row; the count of 0 shows no row got the new name.
        QVERIFY(d.Yukle(elle, e));
        QVERIFY(sql(QStringLiteral("UPDATE MUSTERILER SET PK_REFERANS = 5 WHERE PK_MUSTERILER = ?"),
                    {elle}));
        e.setDeger(Musteriler::MUSTERI_AD, QStringLiteral("değişti"));
        QVERIFY(!d.Kaydet(e));
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM MUSTERILER WHERE MUSTERI_AD = "
                                      "'değişti'"))
                     .toInt(),
                 0);
        // Unmarked again; deleting both keys then removes only elle, giving 1, and erp is the only
        // row left.
        QVERIFY(sql(QStringLiteral("UPDATE MUSTERILER SET PK_REFERANS = 0 WHERE PK_MUSTERILER = ?"),
                    {elle}));
        const TDegerSonucu<int> sil = d.Sil({erp, elle});
        QVERIFY(sil);
        QCOMPARE(*sil, 1);
        QCOMPARE(deger(QStringLiteral("SELECT PK_MUSTERILER FROM MUSTERILER")).toInt(), erp);
    }

    // Deleting a customer that quotes refer to succeeds; the quotes keep their copy.
    void teklifliMusteriSilinir() {
        // A quote and one quote line referring to the customer are inserted directly in SQL.
        const int m = musteriEkle(QStringLiteral("Teklifli Müşteri"));
        QVERIFY(sql(QStringLiteral("INSERT INTO TEKLIFLER (PK_TEKLIFLER, TEKLIF_NU, PK_MUSTERILER, "
                                   "MUSTERI_AD, PK_TEKLIF_DURUMLAR) VALUES (500, 'T-500', ?, "
                                   "'Teklifli Müşteri', 0)"),
                    {m}));
        QVERIFY(
            sql(QStringLiteral("INSERT INTO TEKLIF_URUNLER (PK_TEKLIFLER, URUN_AD, SIRANU) "
                               "VALUES (500, 'Vida', 1)")));
        // The delete succeeds despite the reference; the quote keeps its own MUSTERI_AD copy and
        // its line stays.
        const TDegerSonucu<int> r = TMusteriDeposu().Sil({m});
        QVERIFY2(r, qPrintable(r.mesaj()));
        QCOMPARE(*r, 1);
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM MUSTERILER")).toInt(), 0);
        QCOMPARE(deger(QStringLiteral("SELECT MUSTERI_AD FROM TEKLIFLER WHERE PK_TEKLIFLER = 500"))
                     .toString(),
                 QStringLiteral("Teklifli Müşteri"));
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")).toInt(), 1);
    }

    // Signed in or not, administrator or not.
    void yetkiler() {
        // With an empty user name both save and delete of customers are refused as Yetkisiz.
        vt->dm().oturum().Ac(QString(), 0);
        TAnaKayit k = TMusteriDeposu::YeniMusteri();
        QCOMPARE(TMusteriDeposu().Kaydet(k).tur(), TSonuc::Yetkisiz);
        QCOMPARE(TMusteriDeposu().Sil({1}).tur(), TSonuc::Yetkisiz);
        // A signed-in user with 0 as second argument may save customers, and the save writes the
        // session's user name into KAYIT_KULLANICI.
        vt->dm().oturum().Ac(QStringLiteral("ayse"), 0);
        QVERIFY(TMusteriDeposu().Kaydet(k));
        QCOMPARE(k.metin(Musteriler::KAYIT_KULLANICI), QStringLiteral("ayse"));
        // Units stay refused to this session: adding pk and deleting Ad. are both Yetkisiz, and
        // the count of 1 shows pk was not added while Ad. is still there.
        TBirim b{QStringLiteral("pk"), QStringLiteral("Paket")};
        QCOMPARE(TBirimDeposu().Kaydet(b, {}).tur(), TSonuc::Yetkisiz);
        TBirim ad{QStringLiteral("Ad."), QStringLiteral("Adet"), 0, false};
        QCOMPARE(TBirimDeposu().Sil(ad).tur(), TSonuc::Yetkisiz);
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM URUN_BIRIMLER WHERE PK_BIRIM IN "
                                      "('pk', 'Ad.')"))
                     .toInt(),
                 1);
    }

    // Units: key refused when empty or taken; a used unit can be deleted.
    void birimler_data() {
        // kod is the key of the new unit, kabul whether the save must succeed.
        QTest::addColumn<QString>("kod");
        QTest::addColumn<bool>("kabul");
        QTest::newRow("yeni") << QStringLiteral("pk") << true;
        // A key of blanks only counts as empty, so it is trimmed before the check.
        QTest::newRow("boş") << QStringLiteral("  ") << false;
        // kg is already among the test database's units, so it is refused as taken.
        QTest::newRow("var olan") << QStringLiteral("kg") << false;
    }
    void birimler() {
        QFETCH(QString, kod);
        QFETCH(bool, kabul);
        TBirimDeposu d;
        TBirim b{kod, QStringLiteral("Yeni Birim")};
        // The empty second argument is used for a new unit; birimBaskasiDegistirdi passes the
        // unit's own key when changing one.
        const TSonuc r = d.Kaydet(b, {});
        QCOMPARE(r.basarili(), kabul);
        // Every refusal must come with a message for the user.
        if (!kabul) QVERIFY(!r.mesaj().isEmpty());
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM URUN_BIRIMLER WHERE BIRIM_AD = "
                                      "'Yeni Birim'"))
                     .toInt(),
                 kabul ? 1 : 0);
    }

    // A product using Ad. as its default sale unit is saved first; deleting Ad. still succeeds and
    // the product keeps the text Ad., not a reference that would break.
    void kullanilanBirimSilinir() {
        TUrunDeposu u;
        TAnaKayit k = *u.YeniUrun();
        k.setDeger(Urunler::URUN_AD, QStringLiteral("Somun"));
        QVERIFY(u.Kaydet(k));
        const auto l = TBirimDeposu().Oku();
        QVERIFY(l);
        TBirim ad;
        for (const TBirim& b : *l)
            if (b.kod == QLatin1String("Ad.")) ad = b;
        // Ad. came from Oku, so it is a stored unit rather than a new one, which Sil needs.
        QVERIFY(!ad.yeni);
        QVERIFY(TBirimDeposu().Sil(ad));
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(*) FROM URUN_BIRIMLER WHERE PK_BIRIM = 'Ad.'"))
                     .toInt(),
                 0);
        QCOMPARE(deger(QStringLiteral("SELECT URUN_SATIS_BIRIM FROM URUNLER")).toString(),
                 QStringLiteral("Ad."));
        // SilmeSorusu puts the key at the front of the confirmation text.
        QCOMPARE(TBirimDeposu::SilmeSorusu(QStringLiteral("Ad.")),
                 QStringLiteral("Ad. adlı kayıt silinecektir!\nBu kayıdı silmek istediğinize emin "
                                "misiniz?"));
    }

    void birimBaskasiDegistirdi() {
        // ben and o both hold the first stored unit; o renames and saves under its own key, so
        // ben's stale copy is refused as a conflict for both change and delete.
        auto l = *TBirimDeposu().Oku();
        TBirim ben = l.first(), o = l.first();
        o.ad = QStringLiteral("Başkası");
        QVERIFY(TBirimDeposu().Kaydet(o, o.kod));
        ben.ad = QStringLiteral("Ben");
        QCOMPARE(TBirimDeposu().Kaydet(ben, ben.kod).tur(), TSonuc::Cakisma);
        QCOMPARE(TBirimDeposu().Sil(ben).tur(), TSonuc::Cakisma);
    }

    // The list rows: every row, the key found again.
    void listeVeDemo() {
        // The demo data is made with 30 customers and 50 products, which the row counts below
        // match.
        const TSonuc demo = MasterDemoVerisiOlustur(vt->dm().vt().baglanti(), 30, 50, 7);
        QVERIFY2(demo, qPrintable(demo.mesaj()));
        TAnaVeriListesi m;
        m.setSorgu(MusteriListesiSorgusu(), QString(Musteriler::PK_MUSTERILER));
        QVERIFY(m.Yukle());
        QCOMPARE(m.rowCount(), 30);
        // The customer list query yields PK_REFERANS as its first column.
        QCOMPARE(m.sutunlar().first(), QStringLiteral("PK_REFERANS"));
        // anahtar gives the key of row 5 and satirBul maps that key back to row 5.
        const int pk = m.anahtar(5);
        QVERIFY(pk > 0);
        QCOMPARE(m.satirBul(pk), 5);
        TAnaVeriListesi u;
        u.setSorgu(UrunListesiSorgusu(), QString(Urunler::PK_URUNLER));
        QVERIFY(u.Yukle());
        QCOMPARE(u.rowCount(), 50);
        // Three currencies, some ERP rows, contacts with commas read back whole.
        QCOMPARE(deger(QStringLiteral("SELECT COUNT(DISTINCT URUN_SATIS_FIYAT_BIRIM) FROM URUNLER"))
                     .toInt(),
                 3);
        QVERIFY(
            deger(QStringLiteral("SELECT COUNT(*) FROM MUSTERILER WHERE PK_REFERANS > 0")).toInt() >
            0);
        QVERIFY(deger(QStringLiteral("SELECT COUNT(*) FROM MUSTERILER WHERE MUSTERI_KISILER "
                                     "IS NOT NULL"))
                    .toInt() > 0);
    }

    // One row read again by its key: changed where it stands, added in key order,
    // dropped when gone; the other rows untouched. `fark` is added to the middle
    // row's key; `islem` runs with that key after the list was read.
    void satirOku_data() {
        QTest::addColumn<bool>("onceSil");  // the middle row deleted before the reading
        QTest::addColumn<QString>("islem");
        QTest::addColumn<int>("fark");
        QTest::addColumn<QStringList>("adlar");
        // The middle row's name changes and it stays in its place.
        QTest::newRow("değişen") << false
                                 << "UPDATE MUSTERILER SET MUSTERI_AD = 'Yeni Ad' WHERE "
                                    "PK_MUSTERILER = ?"
                                 << 0 << QStringList{"A", "Yeni Ad", "C"};
        // The middle row is deleted in the table and dropped from the list.
        QTest::newRow("silinen") << false << "DELETE FROM MUSTERILER WHERE PK_MUSTERILER = ?" << 0
                                 << QStringList{"A", "C"};
        // B is deleted before reading, then inserted again with B's key as Geri; SatirOku places
        // it between A and C by key order.
        QTest::newRow("araya eklenen")
            << true << "INSERT INTO MUSTERILER (PK_MUSTERILER, MUSTERI_AD) VALUES (?, 'Geri')" << 0
            << QStringList{"A", "Geri", "C"};
        // A row 10 keys above B, named Son, is inserted and read in at the end after C.
        QTest::newRow("sona eklenen")
            << false << "INSERT INTO MUSTERILER (PK_MUSTERILER, MUSTERI_AD) VALUES (?, 'Son')" << 10
            << QStringList{"A", "B", "C", "Son"};
        // No statement: the key 10 above B is in neither list nor table, SatirOku still succeeds
        // and nothing changes.
        QTest::newRow("hiç olmayan") << false << QString() << 10 << QStringList{"A", "B", "C"};
    }
    void satirOku() {
        QFETCH(bool, onceSil);
        QFETCH(QString, islem);
        QFETCH(int, fark);
        QFETCH(QStringList, adlar);
        const int a = musteriEkle(QStringLiteral("A")), b = musteriEkle(QStringLiteral("B")),
                  c = musteriEkle(QStringLiteral("C"));
        QVERIFY(a < b && b < c);
        if (onceSil)
            QVERIFY(sql(QStringLiteral("DELETE FROM MUSTERILER WHERE PK_MUSTERILER = ?"), {b}));
        TAnaVeriListesi l;
        l.setSorgu(MusteriListesiSorgusu(), QString(Musteriler::PK_MUSTERILER));
        l.setSatirSorgusu(MusteriSatiriSorgusu());
        QVERIFY(l.Yukle());
        // The model tester checks every signal the list sends during SatirOku and turns any breach
        // into a test failure.
        QAbstractItemModelTester denetci(&l,
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No reset may happen: SatirOku must update through row signals alone.
        QSignalSpy sifirlandi(&l, &QAbstractItemModel::modelReset);
        if (!islem.isEmpty()) QVERIFY(sql(islem, {b + fark}));
        const TSonuc s = l.SatirOku(b + fark);
        QVERIFY2(s, qPrintable(s.mesaj()));
        QCOMPARE(sifirlandi.count(), 0);  // the other rows are not read again
        QStringList okunan;
        for (int r = 0; r < l.rowCount(); ++r)
            okunan << l.deger(r, QString(Musteriler::MUSTERI_AD)).toString();
        QCOMPARE(okunan, adlar);
        // Whatever happened to B, A's row stays at index 0.
        QCOMPARE(l.satirBul(a), 0);
    }
};

// The tests run without a GUI application.
QTEST_GUILESS_MAIN(TstAnaVeri)
#include "tst_anaveri.moc"
