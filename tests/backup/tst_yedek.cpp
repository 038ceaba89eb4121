// Backups of an embedded database: the companion line, restore into new databases
// only, damaged files refused with nothing replaced, generations kept.
#include <QCryptographicHash>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>
#include <QtTest>

#include "backup/yedek.h"
#include "quotes/demoveri.h"
#include "testprogram.h"
#include "testvt.h"

namespace {

// Hashes the whole file with SHA-256 and returns lowercase hex, the form compared with the
// companion line's sha256. A file that cannot be opened gives an empty array, so comparing it with
// a 64-character digest fails.
QByteArray dosyaOzeti(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

// QFile::copy will not overwrite an existing target, so the old file is removed first. Each data
// row of bozukYedekReddedilir copies onto the same bozuk.fbk.gz and needs this.
bool kopyala(const QString& kaynak, const QString& hedef) {
    QFile::remove(hedef);
    return QFile::copy(kaynak, hedef);
}

// Connection details for a database file at yol, with yerel set. Every other field keeps the
// default of TBaglantiBilgisi.
TBaglantiBilgisi yerel(const QString& yol) {
    TBaglantiBilgisi b;
    b.yerel = true;
    b.veritabani = yol;
    return b;
}

// The company name in a database file: a mark that tells whether it was replaced.
QString firmaAdi(const QString& yol, const QString& yeni = {}) {
    // A fresh UUID gives each call its own connection name, so it never clashes with a connection
    // another helper or test still has registered.
    const QString ad = QStringLiteral("firma-") + QUuid::createUuid().toString(QUuid::Id128);
    QString sonuc;
    {
        QSqlDatabase db = TTestVeritabani::BaglantiAc(yerel(yol), ad);
        {
            QSqlQuery q(db);
            // When yeni is given, the update runs first and the select then reads the value back.
            // The returned name therefore shows whether the write reached the file. When yeni is
            // empty, the file is only read.
            if (!yeni.isEmpty()) {
                q.prepare(QStringLiteral("UPDATE AYARLAR SET FIRMA_AD = ?"));
                q.addBindValue(yeni);
                q.exec();
            }
            // The result stays empty when the select fails or AYARLAR has no row.
            if (q.exec(QStringLiteral("SELECT FIRMA_AD FROM AYARLAR")) && q.next())
                sonuc = q.value(0).toString();
        }
        db.close();
    }
    // This runs only after the query and the database handle in the nested scopes above have been
    // destroyed. Removing a connection that still has live handles makes Qt warn and keeps the
    // connection in use.
    QSqlDatabase::removeDatabase(ad);
    return sonuc;
}

// This is true only when the name read back after the update equals yeni.
bool firmaAdiYaz(const QString& yol, const QString& yeni) {
    return firmaAdi(yol, yeni) == yeni;
}

}  // namespace

// All tests share vt, filled once with demo data, and one backup of it taken in initTestCase.
// Later tests compare against canli, which holds only while vt's data stays as it was then.
class TstYedek : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    // Every file the tests write goes here. QTemporaryDir deletes the folder when the test object
    // is destroyed.
    QTemporaryDir klasor;
    QString yedek;            // a backup of vt taken once
    TVeritabaniOzeti canli;   // vt's figures at that time
    QDateTime alinmadanOnce;  // just before the backup began

    // The same name always gives the same file. bozukYedekReddedilir relies on this to keep
    // yerinde.fdb across its data rows.
    QString yol(const QString& ad) const { return klasor.filePath(ad); }

    // The embedded engine lets one process at a time at a file: gbak's turn.
    TDegerSonucu<TYedekBilgisi> vtYedekle(const QString& dosya) {
        vt->dm().vt().BaglantiyiKapat();
        auto r = VeritabaniniYedekle(vt->bilgi(), dosya);
        // The connection is reopened whatever the result, so the next test finds vt connected even
        // after a failed backup.
        vt->dm().vt().Baglan(vt->bilgi());
        return r;
    }

  private slots:
    void initTestCase() {
        // A QSKIP in initTestCase skips every test in the class, so without gbak nothing here
        // runs.
        if (QStandardPaths::findExecutable(QStringLiteral("gbak")).isEmpty())
            QSKIP("gbak is not installed (firebird3.0-utils; scripts/setup installs it)");
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        TDemoAyarlari ayar;
        ayar.teklifSayisi = 40;
        ayar.tohum = 3;
        QString hata;
        QVERIFY2(DemoVeriOlustur(vt->dm().vt().baglanti(), ayar, nullptr, &hata), qPrintable(hata));
        const auto o = VeritabaniOzeti(vt->dm().vt().baglanti());
        QVERIFY2(o, qPrintable(o.mesaj()));
        canli = o.deger();
        // This guards the later comparisons. With empty tables or zero totals, equal figures after
        // a round trip would not show that the data survived.
        QVERIFY(canli.teklif > 0 && canli.satir > canli.teklif && canli.musteri > 0 &&
                canli.urun > 0 && canli.teklifToplami != 0 && canli.satirToplami != 0);
        yedek = yol(QStringLiteral("ilk.fbk.gz"));
        // The one-second margin keeps the later check true if the recorded backup time loses its
        // sub-second part.
        alinmadanOnce = QDateTime::currentDateTimeUtc().addSecs(-1);
        // The backup goes through vtYedekle, so vt is disconnected only while gbak runs.
        const auto r = vtYedekle(yedek);
        QVERIFY2(r, qPrintable(r.mesaj()));
    }

    // The companion line holds the live database's figures and the file as written.
    void yedekCanliVeritabaniniTutar() {
        const auto e = EslikciOku(yedek);
        QVERIFY2(e, qPrintable(e.mesaj()));
        QCOMPARE(e->ozet, canli);
        // Size and digest must describe the file exactly as it lies on disk, since later
        // verification compares them against the file.
        QCOMPARE(e->boyut, QFileInfo(yedek).size());
        QCOMPARE(e->sha256, dosyaOzeti(yedek));
        QFile f(yedek);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(2), QByteArray("\x1f\x8b"));  // gzip: gunzip | gbak restores it by hand
        QVERIFY(!QFileInfo::exists(yedek + QStringLiteral(".yaziliyor")));
        // At this point in the run, klasor holds only this one backup, because Qt runs test slots
        // in declaration order. So the folder's latest verified time must be this backup's time.
        const auto son = SonDogrulananYedek(klasor.path());
        QVERIFY(son.has_value());
        QCOMPARE(*son, e->zaman);
        QVERIFY(*son >= alinmadanOnce);
    }

    // gbak reports a long table's rows every ten thousand as it goes; the backup
    // takes the count it ends with.
    void onBindenCokSatir() {
        // A separate test database keeps the 1700-quote data set away from vt and canli.
        TTestVeritabani buyuk;
        QVERIFY2(buyuk.hazir(), qPrintable(buyuk.hata()));
        TDemoAyarlari ayar;
        // The check below confirms that 1700 quotes give more than 10000 lines. That makes gbak
        // print at least one intermediate count before the final one.
        ayar.teklifSayisi = 1700;
        ayar.tohum = 5;
        QString hata;
        QVERIFY2(DemoVeriOlustur(buyuk.dm().vt().baglanti(), ayar, nullptr, &hata),
                 qPrintable(hata));
        const auto o = VeritabaniOzeti(buyuk.dm().vt().baglanti());
        QVERIFY2(o, qPrintable(o.mesaj()));
        // Without this check, the test might never reach gbak's intermediate reports and would
        // prove nothing.
        QVERIFY(o->satir > 10000);
        // The connection is closed for gbak's turn and left closed, since buyuk ends with this
        // function.
        buyuk.dm().vt().BaglantiyiKapat();
        const auto r = VeritabaniniYedekle(buyuk.bilgi(), yol(QStringLiteral("buyuk.fbk.gz")));
        QVERIFY2(r, qPrintable(r.mesaj()));
        // Equal figures show that the final count was taken, not a partial report.
        QCOMPARE(r->ozet, o.deger());
    }

    void varOlanDosyayaYedekAlinmaz() {
        const QString dosya = yol(QStringLiteral("var.fbk.gz"));
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("eski");
        f.close();
        // An existing target is refused before anything is written. Below, the old contents still
        // hash as "eski" and no companion line was created.
        const auto r = vtYedekle(dosya);
        QVERIFY(!r);
        QVERIFY2(r.mesaj().contains(QStringLiteral("zaten var")), qPrintable(r.mesaj()));
        QCOMPARE(dosyaOzeti(dosya),
                 QCryptographicHash::hash("eski", QCryptographicHash::Sha256).toHex());
        QVERIFY(!QFileInfo::exists(EslikciYolu(dosya)));
    }

    void olmayanVeritabaniYedeklenmez() {
        const QString dosya = yol(QStringLiteral("yok.fbk.gz"));
        // The source path lies in a folder that does not exist, so the backup fails. It must leave
        // behind no target, no .yaziliyor file and no companion line.
        const auto r = VeritabaniniYedekle(yerel(yol(QStringLiteral("yok/yok.fdb"))), dosya);
        QVERIFY(!r);
        QVERIFY2(r.mesaj().startsWith(QStringLiteral("Yedek alınamadı: ")), qPrintable(r.mesaj()));
        QVERIFY(!QFileInfo::exists(dosya));
        QVERIFY(!QFileInfo::exists(dosya + QStringLiteral(".yaziliyor")));
        QVERIFY(!QFileInfo::exists(EslikciYolu(dosya)));
    }

    // The rows cover a value beyond 32 bits (24449127543), negative values and zero. The line
    // format must therefore keep full 64-bit signed totals through a write and read.
    void eslikciSatiriGeriOkunur_data() {
        QTest::addColumn<qint64>("teklifToplami");
        QTest::addColumn<qint64>("satirToplami");
        QTest::newRow("kuruslu") << qint64(24449127543) << qint64(5);
        QTest::newRow("eksi") << qint64(-1234) << qint64(-7);
        QTest::newRow("sifir") << qint64(0) << qint64(100);
    }
    void eslikciSatiriGeriOkunur() {
        QFETCH(qint64, teklifToplami);
        QFETCH(qint64, satirToplami);
        TYedekBilgisi b;
        // Aggregate order of TVeritabaniOzeti. The last two members take the data row's totals.
        b.ozet = {35, 4, 30, 2, 9, teklifToplami, satirToplami};
        b.zaman = QDateTime(QDate(2026, 3, 1), QTime(2, 30, 5), Qt::UTC);
        b.boyut = 123456;
        // 64 characters, the length of a SHA-256 digest in hex.
        b.sha256 = QByteArray(64, 'a');
        const QString satir = b.Satir();
        // The companion is a single line, so the record must not contain a newline.
        QVERIFY(!satir.contains(QLatin1Char('\n')));
        const auto c = TYedekBilgisi::Coz(satir);
        QVERIFY2(c, qPrintable(c.mesaj()));
        QCOMPARE(c->ozet, b.ozet);
        QCOMPARE(c->zaman, b.zaman);
        QCOMPARE(c->boyut, b.boyut);
        QCOMPARE(c->sha256, b.sha256);
    }

    void eslikciSatiriBozuksaOkunmaz_data() {
        QTest::addColumn<QString>("degistir");  // replaces the first occurrence of "from=>to"
        QTest::newRow("başka program") << QStringLiteral("dorvanta-yedek 1=>baska 1");
        QTest::newRow("başka biçim") << QStringLiteral("dorvanta-yedek 1=>dorvanta-yedek 2");
        // This deletes the teklif field together with its leading separator, so a required number
        // is missing.
        QTest::newRow("sayı yok") << QStringLiteral(" teklif=4=>");
        QTest::newRow("eksi sayı") << QStringLiteral("satir=30=>satir=-30");
        // The totals 100 in ozet are written as 1.00, with two decimals. The same total without
        // its decimals must be refused.
        QTest::newRow("toplam kuruşsuz") << QStringLiteral("teklif_toplami=1.00=>teklif_toplami=1");
        QTest::newRow("tarih yanlış") << QStringLiteral("tarih=2026=>tarih=x2026");
        // "sha256=aa" matches the start of the 64-character digest. Replacing it with "sha256="
        // drops two characters, leaving 62.
        QTest::newRow("sha kısa") << QStringLiteral("sha256=aa=>sha256=");
        // Unknown text after a valid field must make the whole line unreadable rather than be
        // ignored.
        QTest::newRow("anlaşılmayan") << QStringLiteral(" urun=9=> urun=9 fazla");
    }
    void eslikciSatiriBozuksaOkunmaz() {
        QFETCH(QString, degistir);
        TYedekBilgisi b;
        b.ozet = {35, 4, 30, 2, 9, 100, 100};
        b.zaman = QDateTime(QDate(2026, 3, 1), QTime(2, 30, 5), Qt::UTC);
        b.sha256 = QByteArray(64, 'a');
        QString satir = b.Satir();
        // The unchanged line must parse, so any failure below comes from the edit alone.
        QVERIFY(TYedekBilgisi::Coz(satir));
        const QStringList iki = degistir.split(QStringLiteral("=>"));
        // If Satir ever spells a field differently, this fails instead of letting the row test an
        // unedited, valid line.
        QVERIFY2(satir.contains(iki[0]), qPrintable(satir));
        satir.replace(satir.indexOf(iki[0]), iki[0].size(), iki[1]);
        const auto c = TYedekBilgisi::Coz(satir);
        QVERIFY2(!c, qPrintable(satir));
        QVERIFY2(c.mesaj().startsWith(QStringLiteral("Eşlik satırı okunamadı")),
                 qPrintable(c.mesaj()));
    }

    void dogrulama() {
        const auto r = YedegiDogrula(yedek);
        QVERIFY2(r, qPrintable(r.mesaj()));
        QCOMPARE(r->ozet, canli);
    }

    // A damaged file is refused by verify and by restore; the database it would
    // have replaced stays as it was.
    void bozukYedekReddedilir_data() {
        QTest::addColumn<QString>("bozma");
        QTest::addColumn<bool>("eslikciDuzelt");  // the companion matches the damaged file
        QTest::addColumn<QString>("beklenen");
        // Here the companion line is left as it was. Cutting or appending bytes changes the size
        // and gives one message. Flipping a middle byte keeps the size and gives another.
        QTest::newRow("kesik") << QStringLiteral("kes") << false
                               << QStringLiteral("eksik ya da değiştirilmiş");
        QTest::newRow("bir bayt") << QStringLiteral("orta") << false
                                  << QStringLiteral("değiştirilmiş: içeriği");
        QTest::newRow("ek bayt") << QStringLiteral("ekle") << false
                                 << QStringLiteral("eksik ya da değiştirilmiş");
        // eslikcisil deletes the companion after it has been rewritten, so the backup file itself
        // stays intact.
        QTest::newRow("eşlik satırı yok")
            << QStringLiteral("eslikcisil") << false << QStringLiteral("eşlik satırı bulunamadı");
        // sayi and toplam leave the file intact and change only the figures in the companion.
        // These must disagree with what verification finds in the data.
        QTest::newRow("sayı farklı")
            << QStringLiteral("sayi") << false << QStringLiteral("teklif sayısı");
        QTest::newRow("toplam farklı")
            << QStringLiteral("toplam") << false << QStringLiteral("satır toplamı");
        // Damaged before its companion line was written: the data itself is checked.
        QTest::newRow("kesik, eşlik satırı uyan")
            << QStringLiteral("kes") << true << QStringLiteral("yarıda bitiyor");
        // The last eight bytes of a gzip file are the CRC-32 and then the length. Offset size-6
        // therefore falls inside the CRC-32, and with size and digest made to match, only gzip's
        // own check can catch the flipped bit.
        QTest::newRow("sağlama baytı, eşlik satırı uyan")
            << QStringLiteral("sondan") << true << QStringLiteral("sıkıştırılmış veri bozuk");
        QTest::newRow("ek bayt, eşlik satırı uyan")
            << QStringLiteral("ekle") << true << QStringLiteral("fazladan bayt");
        // The expected text is empty, and every message contains it, so this row checks only that
        // both calls refuse.
        QTest::newRow("orta, eşlik satırı uyan") << QStringLiteral("orta") << true << QString();
    }
    void bozukYedekReddedilir() {
        QFETCH(QString, bozma);
        QFETCH(bool, eslikciDuzelt);
        QFETCH(QString, beklenen);
        const QString dosya = yol(QStringLiteral("bozuk.fbk.gz"));
        // Each row starts from fresh copies of the intact backup and its companion, replacing the
        // previous row's damaged ones.
        QVERIFY(kopyala(yedek, dosya));
        QVERIFY(kopyala(EslikciYolu(yedek), EslikciYolu(dosya)));
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray veri = f.readAll();
        // kes keeps the first half. orta XORs the middle byte with 0x5a, which changes it whatever
        // its value.
        if (bozma == QStringLiteral("kes")) veri.truncate(veri.size() / 2);
        if (bozma == QStringLiteral("orta"))
            veri[veri.size() / 2] = char(veri[veri.size() / 2] ^ 0x5a);
        if (bozma == QStringLiteral("sondan"))
            veri[veri.size() - 6] = char(veri[veri.size() - 6] ^ 1);
        if (bozma == QStringLiteral("ekle")) veri.append("fazla");
        // Truncating before the write matters for kes. Otherwise its shorter data would leave the
        // old second half in place after it.
        QVERIFY(f.resize(0) && f.seek(0) && f.write(veri) == veri.size());
        f.close();
        // The companion is read before any change and written back below for every row. Rows that
        // change nothing in it therefore rewrite the same line.
        TYedekBilgisi e = EslikciOku(dosya).deger();
        if (bozma == QStringLiteral("sayi")) ++e.ozet.teklif;
        if (bozma == QStringLiteral("toplam")) e.ozet.satirToplami += 1;
        // Size and digest are recomputed from the damaged bytes. For kes, the size becomes half
        // the original, rounded down.
        if (eslikciDuzelt) {
            e.boyut = veri.size();
            e.sha256 = QCryptographicHash::hash(veri, QCryptographicHash::Sha256).toHex();
        }
        QFile ef(EslikciYolu(dosya));
        QVERIFY(ef.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ef.write(e.Satir().toUtf8());
        ef.close();
        // The delete comes after the rewrite above, which would otherwise create the file again.
        if (bozma == QStringLiteral("eslikcisil")) QVERIFY(QFile::remove(EslikciYolu(dosya)));

        // Verification and the refused restore below must both name the same expected fault.
        const auto d = YedegiDogrula(dosya);
        QVERIFY(!d);
        QVERIFY2(d.mesaj().contains(beklenen), qPrintable(d.mesaj()));

        // A database to be replaced, nobody connected: it stays as it was.
        const QString hedef = yol(QStringLiteral("yerinde.fdb"));
        // The target is made once and kept across data rows. It is restored from the intact backup
        // and marked "Yerinde", so a damaged restore that replaced it would show up as a different
        // company name.
        if (!QFileInfo::exists(hedef)) {
            const auto g = YedegiGeriYukle(yedek, yerel(hedef), false);
            QVERIFY2(g, qPrintable(g.mesaj()));
            QVERIFY(firmaAdiYaz(hedef, QStringLiteral("Yerinde")));
        }
        // Here true asks for replacement. No connection holds hedef at this point, so the refusal
        // can only come from the damaged file.
        const auto g = YedegiGeriYukle(dosya, yerel(hedef), true);
        QVERIFY(!g);
        QVERIFY2(g.mesaj().contains(beklenen), qPrintable(g.mesaj()));
        QCOMPARE(firmaAdi(hedef), QStringLiteral("Yerinde"));
        QVERIFY(!QFileInfo::exists(hedef + QStringLiteral(".geri-yukleniyor")));
    }

    // Only into a new database, unless told to replace one nobody uses.
    void geriYuklemeVarOlaniEzmez() {
        const QString hedef = yol(QStringLiteral("geri.fdb"));
        const auto ilk = YedegiGeriYukle(yedek, yerel(hedef), false);
        QVERIFY2(ilk, qPrintable(ilk.mesaj()));
        // The fresh name cannot clash with connections opened elsewhere. It is removed only after
        // the scope ends.
        const QString ad = QStringLiteral("bakan-") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = TTestVeritabani::BaglantiAc(yerel(hedef), ad);
            QVERIFY(db.isOpen());
            const auto o = VeritabaniOzeti(db);
            QVERIFY2(o, qPrintable(o.mesaj()));
            QCOMPARE(o.deger(), canli);
            QSqlQuery q(db);
            // Emptying TEKLIF_URUNLER through this open connection does two things. It keeps an
            // attachment held, and it marks the file: an overwrite would bring the lines back.
            QVERIFY(q.exec(QStringLiteral("DELETE FROM TEKLIF_URUNLER")));
            db.commit();

            // Without replace, the existing file is refused with "zaten var".
            const auto ikinci = YedegiGeriYukle(yedek, yerel(hedef), false);
            QVERIFY(!ikinci);
            QVERIFY2(ikinci.mesaj().contains(QStringLiteral("zaten var")),
                     qPrintable(ikinci.mesaj()));
            // Somebody is connected: not even --replace touches it.
            const auto bagli = YedegiGeriYukle(yedek, yerel(hedef), true);
            QVERIFY(!bagli);
            QVERIFY2(bagli.mesaj().contains(QStringLiteral("bağlantı açık")),
                     qPrintable(bagli.mesaj()));
            // Still no lines: neither refused restore touched the file.
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM TEKLIF_URUNLER")) && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            q = QSqlQuery();  // an open result would keep the attachment
            db.close();
        }
        // removeDatabase follows the scope, so no handle is left to keep the attachment.
        QSqlDatabase::removeDatabase(ad);
        // With the attachment gone, the replacing restore succeeds, and below the figures are back
        // to canli, lines included.
        const auto yenisi = YedegiGeriYukle(yedek, yerel(hedef), true);
        QVERIFY2(yenisi, qPrintable(yenisi.mesaj()));
        {
            QSqlDatabase db = TTestVeritabani::BaglantiAc(yerel(hedef), ad);
            const auto o = VeritabaniOzeti(db);
            QVERIFY2(o, qPrintable(o.mesaj()));
            QCOMPARE(o.deger(), canli);
            db.close();
        }
        QSqlDatabase::removeDatabase(ad);
    }

    // Old generations go only once a new one is verified; files of other names stay.
    void kusaklar() {
        // A separate folder keeps klasor's backups out of the generation count.
        QTemporaryDir k;
        const QStringList eskiler{QStringLiteral("dorvanta-20200101-000000.fbk.gz"),
                                  QStringLiteral("dorvanta-20200102-000000.fbk.gz"),
                                  QStringLiteral("dorvanta-20200103-000000.fbk.gz")};
        // This creates empty files with empty companions: three with the generation naming and
        // baska.fbk.gz, which is outside it.
        for (const QString& ad : eskiler + QStringList{QStringLiteral("baska.fbk.gz")}) {
            QFile f(k.filePath(ad));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QFile e(EslikciYolu(k.filePath(ad)));
            QVERIFY(e.open(QIODevice::WriteOnly));
        }
        // simdi is fixed so that the new generation's file name, checked below, is known in
        // advance.
        const QDateTime simdi(QDate(2026, 12, 1), QTime(3, 0), Qt::UTC);
        // A failed backup with two generations to keep removes nothing. The three old ones are
        // still counted, and baska.fbk.gz is never counted.
        const auto bozuk =
            ZamanliYedekAl(yerel(yol(QStringLiteral("yok/yok.fdb"))), k.path(), 2, simdi);
        QVERIFY(!bozuk);
        QCOMPARE(YedekKusaklari(k.path()).size(), 3);

        // gbak needs the embedded file to itself here, as in vtYedekle.
        vt->dm().vt().BaglantiyiKapat();
        const auto z = ZamanliYedekAl(vt->bilgi(), k.path(), 2, simdi);
        vt->dm().vt().Baglan(vt->bilgi());
        QVERIFY2(z, qPrintable(z.mesaj()));
        QCOMPARE(z->dosya, k.filePath(QStringLiteral("dorvanta-20261201-030000.fbk.gz")));
        // Generations are listed newest first: the new file, then the newest old one. Keeping 2
        // means the two older files go.
        QCOMPARE(YedekKusaklari(k.path()), (QStringList{z->dosya, k.filePath(eskiler[2])}));
        // The removed files are reported newest first as well.
        QCOMPARE(z->silinenler, (QStringList{k.filePath(eskiler[1]), k.filePath(eskiler[0])}));
        // A removed generation loses its companion line too.
        for (const QString& ad : {eskiler[0], eskiler[1]})
            QVERIFY(!QFileInfo::exists(EslikciYolu(k.filePath(ad))));
        QVERIFY(QFileInfo::exists(k.filePath(QStringLiteral("baska.fbk.gz"))));
        QVERIFY(YedegiDogrula(z->dosya));
    }

    // The limit is inclusive. Exactly three days old is not old, and one second more is.
    void eskiYedek_data() {
        QTest::addColumn<qint64>("saniye");
        QTest::addColumn<bool>("eski");
        QTest::newRow("bugün") << qint64(3600) << false;
        QTest::newRow("tam üç gün") << qint64(3 * 86400) << false;
        QTest::newRow("üç günü bir saniye geçmiş") << qint64(3 * 86400 + 1) << true;
        QTest::newRow("bir hafta") << qint64(7 * 86400) << true;
    }
    void eskiYedek() {
        QFETCH(qint64, saniye);
        QFETCH(bool, eski);
        const QDateTime simdi(QDate(2026, 12, 10), QTime(12, 0), Qt::UTC);
        QCOMPARE(YedekEskiMi(simdi.addSecs(-saniye), simdi), eski);
    }

    // The timer's command: the folder and generations from the shared settings file
    // beside the program; under systemd a failure is logged as an error.
    void zamanliKomut_data() {
        QTest::addColumn<QString>("adet");
        QTest::addColumn<bool>("gunluk");  // run as systemd runs it (JOURNAL_STREAM)
        QTest::addColumn<int>("kod");
        QTest::addColumn<QString>("beklenen");
        // With Adet 1 a backup is taken into a folder the test never creates. With Adet 0 the
        // command fails and no generation appears.
        QTest::newRow("alındı") << "1" << true << 0 << "Yedek alındı ve doğrulandı";
        // Under JOURNAL_STREAM, the error line starts with <3>, the sd-daemon priority prefix for
        // errors. Run by hand, the same message has no prefix.
        QTest::newRow("hata, günlükte") << "0" << true << 1
                                        << "<3>Dorvanta veritabanının günlük yedeği alınamadı: "
                                           "Saklanacak yedek sayısı en az 1";
        QTest::newRow("hata, elle")
            << "0" << false << 1 << "Dorvanta veritabanının günlük yedeği alınamadı";
    }
    void zamanliKomut() {
        QFETCH(QString, adet);
        QFETCH(bool, gunluk);
        QFETCH(int, kod);
        QFETCH(QString, beklenen);
        QTemporaryDir kurulum;
        // The program is copied into a fresh folder so that the settings file written beside it is
        // the one it reads.
        const QString cli = kurulum.filePath(QStringLiteral("dorvanta-cli"));
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), cli));
        const QString yedekler = kurulum.filePath(QStringLiteral("yedekler"));
        QFile ini(kurulum.filePath(QStringLiteral("Dorvanta.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[YEDEK]\nKlasor=%1\nAdet=%2\n").arg(yedekler, adet).toUtf8());
        ini.close();
        // The variable is set only for this run. It is cleared right after, so other rows and
        // tests run as if started by hand.
        if (gunluk) qputenv("JOURNAL_STREAM", "8:1234");
        const auto s = CliCalistir(
            *vt, cli,
            {QStringLiteral("db"), QStringLiteral("backup"), QStringLiteral("--scheduled")});
        qunsetenv("JOURNAL_STREAM");
        QCOMPARE(s.kod, kod);
        // Success text is expected on stdout and failure text on stderr.
        QVERIFY2((kod == 0 ? s.out : s.err).startsWith(beklenen), qPrintable(s.out + s.err));
        QCOMPARE(YedekKusaklari(yedekler).size(), kod == 0 ? 1 : 0);
    }

    // The commands as an administrator types them.
    void komutSatiri() {
        const QString cli = QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli");
        const QString dosya = yol(QStringLiteral("komut.fbk.gz"));
        auto s = CliCalistir(
            *vt, cli,
            {QStringLiteral("db"), QStringLiteral("backup"), QStringLiteral("--out"), dosya});
        QVERIFY2(s.kod == 0, qPrintable(s.err + s.out));
        // The printed summary must carry each figure from canli, plus the backup's real size in
        // bytes.
        QVERIFY2(s.out.contains(QStringLiteral("%1 teklif").arg(canli.teklif)) &&
                     s.out.contains(QStringLiteral("%1 satır").arg(canli.satir)) &&
                     s.out.contains(QStringLiteral("%1 müşteri").arg(canli.musteri)) &&
                     s.out.contains(QStringLiteral("%1 ürün").arg(canli.urun)) &&
                     s.out.contains(QStringLiteral("%1 bayt").arg(QFileInfo(dosya).size())),
                 qPrintable(s.out));
        // A second backup to the same --out path is refused with exit code 1.
        s = CliCalistir(
            *vt, cli,
            {QStringLiteral("db"), QStringLiteral("backup"), QStringLiteral("--out"), dosya});
        QCOMPARE(s.kod, 1);
        // This runs through ProgramCalistir, which is given no test database.
        s = ProgramCalistir(cli, {QStringLiteral("db"), QStringLiteral("verify"), dosya});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        const QString hedef = yol(QStringLiteral("komut.fdb"));
        const QStringList geri{QStringLiteral("--embedded"), QStringLiteral("db"),
                               QStringLiteral("restore"),    dosya,
                               QStringLiteral("--to"),       hedef};
        s = ProgramCalistir(cli, geri);
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // Restoring onto the file just restored is refused, and the message points to --replace.
        s = ProgramCalistir(cli, geri);
        QCOMPARE(s.kod, 1);
        QVERIFY2(s.err.contains(QStringLiteral("--replace")), qPrintable(s.err));
        s = ProgramCalistir(cli, geri + QStringList{QStringLiteral("--replace")});
        QVERIFY2(s.kod == 0, qPrintable(s.err));
        // A restore without --to exits with 2, a different code from the 1 of the refusals above.
        s = ProgramCalistir(cli, {QStringLiteral("db"), QStringLiteral("restore"), dosya});
        QCOMPARE(s.kod, 2);
    }
};

// QTEST_GUILESS_MAIN runs the slots in declaration order without a GUI application. The tests that
// build on initTestCase's backup depend on that order.
QTEST_GUILESS_MAIN(TstYedek)
#include "tst_yedek.moc"
