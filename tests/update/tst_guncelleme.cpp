#include <sodium.h>

#include <QSqlQuery>
#include <QtTest>

#include "core/dm1.h"
#include "core/vtolustur.h"
#include "guncellemedeposu.h"
#include "testvt.h"
#include "update/uygulamaguncelle.h"

namespace {
const QString kMevcut = QStringLiteral("1.0.28.2437");
const QString kSunulan = QStringLiteral("1.0.29.2500");
}  // namespace

class TstGuncelleme : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    std::unique_ptr<TGuncellemeDeposu> depo;

    QSqlDatabase db() { return vt->dm().vt().baglanti(); }
    // What the settings row held before any update of a test.
    void sutunlariSifirla() {
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("UPDATE AYARLAR SET UYG_1 = ?, UYG_1_IMZA = ?, UYG_SURUMNU = ?, "
                           "UYG_2 = ?, UYG_2_IMZA = ?"),
            {QByteArray("onceki program"), QStringLiteral("onceki imza"),
             QStringLiteral("1.0.27.1"), QByteArray("onceki hizmet"),
             QStringLiteral("onceki hizmet imzasi")}));
    }
    void programiKoy(const QByteArray& icerik, const QVariant& imza, const QString& surum) {
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("UPDATE AYARLAR SET UYG_1 = ?, UYG_1_IMZA = ?, UYG_SURUMNU = ?"),
            {icerik.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(icerik), imza,
             surum}));
    }

  private slots:
    void initTestCase() {
        QVERIFY(sodium_init() >= 0);
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
        depo = std::make_unique<TGuncellemeDeposu>();
    }
    void init() {
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        depo->hazirla(kSunulan);
        sutunlariSifirla();
    }

    // The check of the update window: what surum.xml offers to a program of kMevcut.
    void surumKontrol_data() {
        QTest::addColumn<QString>("xml");  // "-": no surum.xml; "imzasız": without signature
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("sunulan");
        QTest::newRow("daha yeni")
            << "<SURUM>1.0.29.2500</SURUM>" << int(TSurumDurumu::YeniSurum) << kSunulan;
        QTest::newRow("başka ana sürüm")
            << "<SURUM>2.0.0.1</SURUM>" << int(TSurumDurumu::Guncel) << "";
        QTest::newRow("aynı") << "<SURUM>1.0.28.2437</SURUM>" << int(TSurumDurumu::Guncel) << "";
        QTest::newRow("etiketsiz") << "1.0.29.2500" << int(TSurumDurumu::Guncel) << "";
        QTest::newRow("surum.xml yok") << "-" << int(TSurumDurumu::Erisilemedi) << "";
        QTest::newRow("imzasız") << "imzasız" << int(TSurumDurumu::Erisilemedi) << "";
    }
    void surumKontrol() {
        QFETCH(QString, xml);
        QFETCH(int, tur);
        QFETCH(QString, sunulan);
        const QByteArray yol = TGuncellemeDeposu::yol(QStringLiteral("surum.xml"));
        if (xml == QLatin1String("-")) {
            depo->sunucu.kaldir(yol);
        } else if (xml == QStringLiteral("imzasız")) {
            depo->sunucu.kaldir(TGuncellemeDeposu::yol(QStringLiteral("surum.imza")));
        } else {
            depo->koy(QStringLiteral("surum.xml"), xml.toUtf8());
        }
        TGuncelleyici g(depo->ayar(), QDir::tempPath(), db(), nullptr);
        const TSurumDurumu d = g.SurumKontrol(kMevcut);
        QCOMPARE(int(d.tur), tur);
        QCOMPARE(d.sunulan, sunulan);
        QCOMPARE(d.mevcut, kMevcut);
        if (tur == TSurumDurumu::Erisilemedi)
            QCOMPARE(d.MesajSatirlari().mid(0, 2),
                     (QStringList{"Güncelleme sunucusuna erişmede sorun var!",
                                  "Daha sonra tekrar deneyiniz..."}));
        // The request as the update server knows it.
        QCOMPARE(depo->sunucu.sonBasliklar().value("user-agent"),
                 QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    }

    // The whole road: both files replaced, the old ones kept as .esk, the columns
    // set, the service restarted; no temporary file left behind.
    void tamGuncelleme() {
        TProgramKlasoru k;
        TYedekHizmet hizmet;
        TGuncelleyici g(depo->ayar(), k.yol(), db(), &hizmet);
        QStringList durumlar;
        g.durumYaz = [&](const QString& s) { durumlar << s; };
        QList<qint64> beklenen, alinan;
        int biten = 0;
        g.ilerleme.basla = [&](qint64 b) { beklenen << b; };
        g.ilerleme.ilerle = [&](qint64 a) { alinan << a; };
        g.ilerleme.bitir = [&] { ++biten; };
        const TSonuc s = g.Guncelle(kSunulan);
        QVERIFY2(s.basarili(), qPrintable(s.mesaj()));
        QCOMPARE(durumlar, (QStringList{"Dosya 1/2 indiriliyor...", "Dosya 2/2 indiriliyor..."}));
        QVERIFY(beklenen.contains(depo->yeniProgram.size()));
        QVERIFY(alinan.contains(depo->yeniHizmet.size()));
        QVERIFY(biten >= 2);

        const QString p = ProgramDosyalari::Program(), h = ProgramDosyalari::Hizmet();
        QMap<QString, QByteArray> beklenenDosyalar{{p, depo->yeniProgram},
                                                   {ProgramDosyalari::Eski(p), k.eskiProgram},
                                                   {h, depo->yeniHizmet},
                                                   {ProgramDosyalari::Eski(h), k.eskiHizmet}};
        QCOMPARE(k.hepsi(), beklenenDosyalar);
        QVERIFY(QFileInfo(k.dir.filePath(p)).isExecutable());
        QVERIFY(QFileInfo(k.dir.filePath(h)).isExecutable());

        const QVariantList sutunlar = guncellemeSutunlari(db());
        QCOMPARE(sutunlar.value(0).toByteArray(), depo->yeniProgram);
        QCOMPARE(sutunlar.value(2).toString(), kSunulan);
        QCOMPARE(sutunlar.value(3).toByteArray(), depo->yeniHizmet);
        // Ed25519 signs deterministically: the stored text is the signature that the
        // maker's key gives each file, reckoned here by libsodium itself.
        auto beklenenImza = [&](const QByteArray& icerik) {
            QByteArray imza(crypto_sign_BYTES, '\0');
            crypto_sign_detached(
                reinterpret_cast<unsigned char*>(imza.data()), nullptr,
                reinterpret_cast<const unsigned char*>(icerik.constData()),
                static_cast<unsigned long long>(icerik.size()),
                reinterpret_cast<const unsigned char*>(depo->anahtar.gizli.constData()));
            return QString::fromLatin1(imza.toBase64());
        };
        QCOMPARE(sutunlar.value(1).toString(), beklenenImza(depo->yeniProgram));
        QCOMPARE(sutunlar.value(4).toString(), beklenenImza(depo->yeniHizmet));
        QCOMPARE(hizmet.istenen, QStringList{QStringLiteral("zelvora")});
        QVERIFY(g.uyarilar().isEmpty());
    }

    // A failed restart of the service is told, the update stands.
    void hizmetBaslamazsaUyari() {
        TProgramKlasoru k;
        TYedekHizmet hizmet;
        hizmet.basarisiz = true;
        TGuncelleyici g(depo->ayar(), k.yol(), db(), &hizmet);
        QVERIFY(g.Guncelle(kSunulan).basarili());
        QCOMPARE(g.uyarilar().size(), 1);
        QCOMPARE(k.oku(ProgramDosyalari::Program()), depo->yeniProgram);
    }

    // Each refusal leaves every file and every column as it was, and restarts nothing.
    void reddedilir_data() {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QString>("neden");
        QTest::newRow("program imzasız") << "program imzasız"
                                         << "imzası alınamadı";
        QTest::newRow("program yanlış imzalı") << "program yanlış imzalı"
                                               << "imzası geçersiz";
        QTest::newRow("hizmet imzasız (ilki tamam)") << "hizmet imzasız"
                                                     << "imzası alınamadı";
        QTest::newRow("hizmetin imzası programın") << "hizmetin imzası programın"
                                                   << "imzası geçersiz";
        QTest::newRow("imza bozuk") << "imza bozuk"
                                    << "imzası bozuk";
        QTest::newRow("sunucuda kısaltılmış") << "sunucuda kısaltılmış"
                                              << "imzası geçersiz";
        QTest::newRow("aktarım yarıda kesilmiş") << "aktarım kesik"
                                                 << "indirilemedi";
        QTest::newRow("çok büyük") << "çok büyük"
                                   << "izin verilenden büyük";
        QTest::newRow("program sunucuda yok") << "program yok"
                                              << "HTTP 404";
        QTest::newRow("açık anahtar ayarlanmamış") << "anahtar yok"
                                                   << "açık anahtar ayarlanmamış";
        QTest::newRow("başka kurulumun anahtarı") << "başka anahtar"
                                                  << "imzası geçersiz";
        QTest::newRow("yönetici değil") << "yönetici değil"
                                        << "yetkiniz yok";
        QTest::newRow("program damla damla geliyor") << "damla"
                                                     << "zamanında cevap vermedi";
    }
    void reddedilir() {
        QFETCH(QString, durum);
        QFETCH(QString, neden);
        TProgramKlasoru k;
        TYedekHizmet hizmet;
        TGuncellemeAyarlari ayar = depo->ayar();
        const QString p = ProgramDosyalari::Program(), h = ProgramDosyalari::Hizmet();
        auto imzaYolu = [](const QString& d) {
            return TGuncellemeDeposu::yol(Imza::ImzaDosyasiAdi(d));
        };
        qint64 enBuyuk = TGuncelleyici::kEnBuyukProgram;
        if (durum == QStringLiteral("program imzasız")) depo->sunucu.kaldir(imzaYolu(p));
        if (durum == QStringLiteral("program yanlış imzalı"))
            depo->sunucu.koy(
                imzaYolu(p),
                Imza::Imzala(depo->yeniProgram, Imza::AnahtarUret().gizli)->toLatin1());
        if (durum == QStringLiteral("hizmet imzasız")) depo->sunucu.kaldir(imzaYolu(h));
        if (durum == QStringLiteral("hizmetin imzası programın"))
            depo->sunucu.koy(imzaYolu(h), depo->imza(depo->yeniProgram).toLatin1());
        if (durum == QStringLiteral("imza bozuk")) depo->sunucu.koy(imzaYolu(p), "AAAA");
        if (durum == QStringLiteral("sunucuda kısaltılmış"))
            depo->sunucu.koy(TGuncellemeDeposu::yol(p), depo->yeniProgram.left(100));
        if (durum == QStringLiteral("aktarım kesik")) {
            THttpSunucu::Yanit y;
            y.govde = depo->yeniProgram;
            y.kesikBayt = 200;
            depo->sunucu.koy(TGuncellemeDeposu::yol(p), y);
        }
        if (durum == QStringLiteral("çok büyük")) enBuyuk = depo->yeniProgram.size() - 1;
        if (durum == QStringLiteral("program yok")) depo->sunucu.kaldir(TGuncellemeDeposu::yol(p));
        if (durum == QStringLiteral("anahtar yok")) ayar.acikAnahtar.clear();
        if (durum == QStringLiteral("başka anahtar"))
            ayar.acikAnahtar = QString::fromLatin1(Imza::AnahtarUret().acik.toBase64());
        if (durum == QStringLiteral("yönetici değil"))
            vt->dm().oturum().Ac(QStringLiteral("ali"), 0);
        if (durum == QStringLiteral("damla")) {
            // A byte every 20 ms never stands still for zamanAsimiMs; the whole
            // download still has its own deadline.
            THttpSunucu::Yanit y;
            y.govde = depo->yeniProgram;
            y.damlaMs = 20;
            depo->sunucu.koy(TGuncellemeDeposu::yol(p), y);
            ayar.indirmeSuresiMs = 300;
        }

        const QMap<QString, QByteArray> onceDosyalar = k.hepsi();
        const QVariantList onceSutunlar = guncellemeSutunlari(db());
        QCOMPARE(onceSutunlar.size(), 5);
        TGuncelleyici g(ayar, k.yol(), db(), &hizmet);
        g.setEnBuyukBoyut(enBuyuk);
        const TSonuc s = g.Guncelle(kSunulan);
        QVERIFY(!s.basarili());
        QVERIFY2(s.mesaj().contains(neden), qPrintable(s.mesaj()));
        QCOMPARE(k.hepsi(), onceDosyalar);
        QCOMPARE(guncellemeSutunlari(db()), onceSutunlar);
        QVERIFY(hizmet.istenen.isEmpty());
    }

    // Whatever the server sends, a request ends within its limits: a status other
    // than 2xx at its header (its body never read), a body over the cap when it
    // passes it, a trickle at the total deadline. The server sees the client go.
    void indiriciSinirlari_data() {
        QTest::addColumn<int>("durum");
        QTest::addColumn<bool>("sonsuz");  // else trickled, a byte every 20 ms
        QTest::addColumn<QString>("neden");
        QTest::newRow("500, ucu yok") << 500 << true << "HTTP 500";
        QTest::newRow("404, ucu yok") << 404 << true << "HTTP 404";
        QTest::newRow("200, ucu yok") << 200 << true << "izin verilenden büyük";
        QTest::newRow("200, damla damla") << 200 << false << "zamanında cevap vermedi";
    }
    void indiriciSinirlari() {
        QFETCH(int, durum);
        QFETCH(bool, sonsuz);
        QFETCH(QString, neden);
        THttpSunucu::Yanit y;
        y.durum = durum;
        y.govde = QByteArray("<html>Sunucu hatası</html>\n").repeated(sonsuz ? 1 : 400);
        y.sonsuz = sonsuz;
        y.damlaMs = sonsuz ? 0 : 20;
        depo->sunucu.koy("/dosya", y);
        TGuncellemeIndirici indirici(2000);
        const TDegerSonucu<QByteArray> r = indirici.Getir(
            depo->sunucu.kok() + QStringLiteral("/dosya"), TGuncelleyici::kEnBuyukSurum);
        QVERIFY(!r.basarili());
        QVERIFY2(r.mesaj().contains(neden), qPrintable(r.mesaj()));
        QTRY_COMPARE(depo->sunucu.kesilen(), 1);
        QVERIFY2(depo->sunucu.gonderilen() < THttpSunucu::kEnCokSonsuz,
                 qPrintable(QString::number(depo->sunucu.gonderilen())));
    }

    // A folder of the system package is never written; the package manager updates it.
    void paketKurulumunaDokunulmaz() {
        TYedekHizmet hizmet;
        TGuncelleyici g(depo->ayar(), QStringLiteral("/usr/lib/dorvanta"), db(), &hizmet);
        const TSonuc s = g.Guncelle(kSunulan);
        QVERIFY(!s.basarili());
        QVERIFY2(s.mesaj().contains(QStringLiteral("paket yöneticisi")), qPrintable(s.mesaj()));
        QVERIFY(depo->sunucu.istekler().isEmpty());
    }

    // The login takes the stored program over only when its signature holds.
    void giristeDegistirme_data() {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<int>("tur");
        QTest::newRow("doğru imza") << "doğru" << int(TUygulamaGuncellemesi::Guncellendi);
        QTest::newRow("daha eski sürüm de alınır")
            << "eski sürüm" << int(TUygulamaGuncellemesi::Guncellendi);
        QTest::newRow("imza yok") << "imza yok" << int(TUygulamaGuncellemesi::Reddedildi);
        QTest::newRow("yanlış imza") << "yanlış imza" << int(TUygulamaGuncellemesi::Reddedildi);
        QTest::newRow("kısaltılmış dosya")
            << "kısaltılmış" << int(TUygulamaGuncellemesi::Reddedildi);
        QTest::newRow("açık anahtar yok")
            << "anahtar yok" << int(TUygulamaGuncellemesi::Reddedildi);
        QTest::newRow("çok büyük (girişte)")
            << "girişte çok büyük" << int(TUygulamaGuncellemesi::Reddedildi);
        QTest::newRow("aynı sürüm") << "aynı sürüm" << int(TUygulamaGuncellemesi::Yok);
        QTest::newRow("sürüm boş") << "sürüm boş" << int(TUygulamaGuncellemesi::Yok);
        QTest::newRow("dosya yok") << "dosya yok" << int(TUygulamaGuncellemesi::Yok);
        QTest::newRow("aynı içerik") << "aynı içerik" << int(TUygulamaGuncellemesi::Yok);
    }
    void giristeDegistirme() {
        QFETCH(QString, durum);
        QFETCH(int, tur);
        TProgramKlasoru k;
        QByteArray icerik = depo->yeniProgram;
        QVariant imza = depo->imza(icerik);
        QString surum = kSunulan;
        QString anahtar = depo->acikAnahtar();
        if (durum == QStringLiteral("eski sürüm")) surum = QStringLiteral("1.0.1.1");
        if (durum == QStringLiteral("imza yok")) imza = QVariant(QMetaType(QMetaType::QString));
        if (durum == QStringLiteral("yanlış imza"))
            imza = *Imza::Imzala(icerik, Imza::AnahtarUret().gizli);
        if (durum == QStringLiteral("kısaltılmış")) icerik.chop(10);
        if (durum == QStringLiteral("anahtar yok")) anahtar.clear();
        if (durum == QStringLiteral("aynı sürüm")) surum = kMevcut;
        if (durum == QStringLiteral("sürüm boş")) surum.clear();
        if (durum == QStringLiteral("dosya yok")) icerik = QByteArray();
        if (durum == QStringLiteral("aynı içerik")) k.yaz(ProgramDosyalari::Program(), icerik);
        programiKoy(icerik, imza, surum);

        const QMap<QString, QByteArray> once = k.hepsi();
        const qint64 enBuyuk =
            durum == QStringLiteral("girişte çok büyük") ? icerik.size() - 1 : icerik.size();
        const TUygulamaGuncellemesi g =
            UygulamayiGuncelle(db(), k.yol(), anahtar, kMevcut, enBuyuk);
        QCOMPARE(int(g.tur), tur);
        const QString p = ProgramDosyalari::Program();
        if (tur == TUygulamaGuncellemesi::Guncellendi) {
            QCOMPARE(k.oku(p), depo->yeniProgram);
            QCOMPARE(k.oku(ProgramDosyalari::Eski(p)), k.eskiProgram);
            QVERIFY(QFileInfo(k.dir.filePath(p)).isExecutable());
            QCOMPARE(k.hepsi().size(), once.size());  // no .yen, no temporary file
        } else {
            QCOMPARE(k.hepsi(), once);
        }
        if (tur == TUygulamaGuncellemesi::Reddedildi)
            QVERIFY2(g.mesaj.contains(QStringLiteral("reddedildi")), qPrintable(g.mesaj));
    }

    // A larger program stored between the login's size check and its read never
    // passes the cap. Here AYARLAR is a view whose every read is a statement of its
    // own seeing the row as a writer left it: the first two reads see a file
    // within the cap, every later one a larger file (signed all the same).
    void giristeBoyutVeIcerikBirOkumada() {
        QTemporaryDir d;
        TBaglantiBilgisi b;
        b.yerel = true;
        b.veritabani = d.filePath(QStringLiteral("boyut.fdb"));
        QString hata;
        QVERIFY2(VeritabaniDosyasiOlustur(b, &hata), qPrintable(hata));
        const QByteArray kucuk = depo->yeniProgram;
        const QByteArray buyuk = kucuk + QByteArray("# eklenen satır\n").repeated(20);
        const QString ad = QStringLiteral("boyut-denetimi");
        {
            QSqlDatabase db = TTestVeritabani::BaglantiAc(b, ad);
            QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            for (const char* sql :
                 {"CREATE TABLE TEST_UYG (NU INTEGER, SURUM VARCHAR(50), ICERIK BLOB SUB_TYPE "
                  "0, IMZA VARCHAR(100))",
                  "CREATE SEQUENCE TEST_OKUMA",
                  "CREATE PROCEDURE TEST_AYARLAR RETURNS (UYG_SURUMNU VARCHAR(50), UYG_1 BLOB "
                  "SUB_TYPE 0, UYG_1_IMZA VARCHAR(100)) AS DECLARE N BIGINT; BEGIN N = "
                  "NEXT VALUE FOR TEST_OKUMA; FOR SELECT SURUM, ICERIK, IMZA FROM TEST_UYG "
                  "WHERE NU = IIF(:N < 3, 1, 2) INTO :UYG_SURUMNU, :UYG_1, :UYG_1_IMZA DO "
                  "SUSPEND; END",
                  "CREATE VIEW AYARLAR (UYG_SURUMNU, UYG_1, UYG_1_IMZA) AS SELECT UYG_SURUMNU, "
                  "UYG_1, UYG_1_IMZA FROM TEST_AYARLAR"})
                // Straight to the server: the procedure's ":N" is no placeholder.
                QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(q.lastError().text()));
            for (const auto& [nu, icerik] : {std::pair{1, kucuk}, std::pair{2, buyuk}})
                QVERIFY2(SorguCalistir(q,
                                       QStringLiteral("INSERT INTO TEST_UYG (NU, SURUM, ICERIK, "
                                                      "IMZA) VALUES (?, ?, ?, ?)"),
                                       {nu, kSunulan, icerik, depo->imza(icerik)}, &hata),
                         qPrintable(hata));

            TProgramKlasoru k;
            const TUygulamaGuncellemesi g =
                UygulamayiGuncelle(db, k.yol(), depo->acikAnahtar(), kMevcut, kucuk.size());
            const QByteArray yerinde = k.oku(ProgramDosyalari::Program());
            QVERIFY2(yerinde.size() <= kucuk.size(),
                     qPrintable(QStringLiteral("%1 bayt yerine kondu").arg(yerinde.size())));
            QCOMPARE(int(g.tur), int(TUygulamaGuncellemesi::Guncellendi));
            QCOMPARE(yerinde, kucuk);
            db.close();
        }
        QSqlDatabase::removeDatabase(ad);
    }

    // A folder of the system package is left to the package manager.
    void giristePaketKurulumu() {
        programiKoy(depo->yeniProgram, depo->imza(depo->yeniProgram), kSunulan);
        const TUygulamaGuncellemesi g =
            UygulamayiGuncelle(db(), QStringLiteral("/usr/bin"), depo->acikAnahtar(), kMevcut);
        QCOMPARE(int(g.tur), int(TUygulamaGuncellemesi::Yok));
    }
};

QTEST_GUILESS_MAIN(TstGuncelleme)
#include "tst_guncelleme.moc"
