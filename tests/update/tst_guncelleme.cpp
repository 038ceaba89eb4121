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
    // What the settings row held before any update of a test: a version stored by
    // an older program, one signature per file and no manifest.
    void sutunlariSifirla() {
        QVERIFY(vt->dm().vt().Calistir(
            QStringLiteral("UPDATE AYARLAR SET UYG_1 = ?, UYG_1_IMZA = ?, UYG_SURUMNU = ?, "
                           "UYG_2 = ?, UYG_2_IMZA = ?, UYG_MANIFEST = NULL, "
                           "UYG_MANIFEST_IMZA = NULL"),
            {QByteArray("onceki program"), QStringLiteral("onceki imza"),
             QStringLiteral("1.0.27.1"), QByteArray("onceki hizmet"),
             QStringLiteral("onceki hizmet imzasi")}));
    }
    // A manifest of a newer version stored by an earlier update, signed on 10 December.
    void yeniListeKayitli() {
        const QByteArray m =
            depo->manifest(QStringLiteral("1.0.28.3000"), false, QDate(2026, 12, 10)).Metin();
        QVERIFY(surumuKaydet(vt->dm().vt(), QByteArray("onceki program"),
                             QByteArray("onceki hizmet"), QStringLiteral("1.0.28.3000"), m,
                             depo->imza(m)));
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

    // The check of the update window: what the signed manifest offers to a program
    // of kMevcut. A replayed older manifest offers nothing unless it was signed as
    // a rollback; a manifest that does not hold is no answer at all.
    void surumKontrol_data() {
        QTest::addColumn<QString>("surum");
        QTest::addColumn<bool>("geriDonus");
        QTest::addColumn<QString>("bozma");
        QTest::addColumn<int>("tur");
        QTest::addColumn<QString>("sunulan");
        const int yeni = TSurumDurumu::YeniSurum, guncel = TSurumDurumu::Guncel,
                  yok = TSurumDurumu::Erisilemedi;
        QTest::newRow("daha yeni") << kSunulan << false << "" << yeni << kSunulan;
        QTest::newRow("başka ana sürüm") << "2.0.0.1" << false << "" << guncel << "";
        QTest::newRow("aynı") << kMevcut << false << "" << guncel << "";
        QTest::newRow("daha eski (yeniden sunulan liste)")
            << "1.0.27.1" << false << "" << guncel << "";
        QTest::newRow("daha eski, geri dönüş") << "1.0.27.1" << true << "" << yeni << "1.0.27.1";
        QTest::newRow("liste yok") << kSunulan << false << "liste yok" << yok << "";
        QTest::newRow("imzasız") << kSunulan << false << "imzasız" << yok << "";
        QTest::newRow("bir bayt değişmiş") << kSunulan << false << "bayt" << yok << "";
        QTest::newRow("başka platformun") << kSunulan << false << "platform" << yok << "";
        QTest::newRow("zelvora'nın listesi") << kSunulan << false << "program" << yok << "";
    }
    void surumKontrol() {
        QFETCH(QString, surum);
        QFETCH(bool, geriDonus);
        QFETCH(QString, bozma);
        QFETCH(int, tur);
        QFETCH(QString, sunulan);
        TManifest m = depo->manifest(surum, geriDonus);
        if (bozma == QLatin1String("platform")) m.platform = QStringLiteral("windows-x86_64");
        if (bozma == QLatin1String("program")) m.program = QStringLiteral("zelvora");
        depo->manifestKoy(m.Metin());
        if (bozma == QLatin1String("liste yok"))
            depo->sunucu.kaldir(TGuncellemeDeposu::yol(Manifest::kDosyaAdi));
        if (bozma == QStringLiteral("imzasız"))
            depo->sunucu.kaldir(TGuncellemeDeposu::yol(Manifest::kImzaAdi));
        if (bozma == QLatin1String("bayt"))
            depo->koy(Manifest::kDosyaAdi,
                      QByteArray(m.Metin()).replace("surum=1.0.29.2500", "surum=1.0.29.2501"));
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
    // set, the service restarted; no temporary file left behind. A rollback goes the
    // same road to a lower version.
    void tamGuncelleme_data() {
        QTest::addColumn<QString>("surum");
        QTest::addColumn<bool>("geriDonus");
        QTest::newRow("yeni sürüm") << kSunulan << false;
        QTest::newRow("geri dönüş") << "1.0.27.1" << true;
    }
    void tamGuncelleme() {
        QFETCH(QString, surum);
        QFETCH(bool, geriDonus);
        depo->hazirla(surum, geriDonus);
        TProgramKlasoru k;
        TYedekHizmet hizmet;
        TGuncelleyici g(depo->ayar(), k.yol(), db(), &hizmet);
        g.setMevcutSurum(kMevcut);
        QStringList durumlar;
        g.durumYaz = [&](const QString& s) { durumlar << s; };
        QList<qint64> beklenen, alinan;
        int biten = 0;
        g.ilerleme.basla = [&](qint64 b) { beklenen << b; };
        g.ilerleme.ilerle = [&](qint64 a) { alinan << a; };
        g.ilerleme.bitir = [&] { ++biten; };
        const TSonuc s = g.Guncelle(surum);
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
        QCOMPARE(sutunlar.value(2).toString(), surum);
        QCOMPARE(sutunlar.value(3).toByteArray(), depo->yeniHizmet);
        // The per-file signatures of older programs go: no old program takes a file
        // on a signature that does not bind its version.
        QVERIFY(sutunlar.value(1).isNull());
        QVERIFY(sutunlar.value(4).isNull());
        const QByteArray manifest = depo->manifest(surum, geriDonus).Metin();
        QCOMPARE(sutunlar.value(5).toByteArray(), manifest);
        // Ed25519 signs deterministically: the stored text is the signature that the
        // maker's key gives the manifest, reckoned here by libsodium itself.
        auto beklenenImza = [&](const QByteArray& icerik) {
            QByteArray imza(crypto_sign_BYTES, '\0');
            crypto_sign_detached(
                reinterpret_cast<unsigned char*>(imza.data()), nullptr,
                reinterpret_cast<const unsigned char*>(icerik.constData()),
                static_cast<unsigned long long>(icerik.size()),
                reinterpret_cast<const unsigned char*>(depo->anahtar.gizli.constData()));
            return QString::fromLatin1(imza.toBase64());
        };
        QCOMPARE(sutunlar.value(6).toString(), beklenenImza(manifest));
        QCOMPARE(hizmet.istenen, QStringList{QStringLiteral("zelvora")});
        QVERIFY(g.uyarilar().isEmpty());
    }

    // A failed restart of the service is told, the update stands.
    void hizmetBaslamazsaUyari() {
        TProgramKlasoru k;
        TYedekHizmet hizmet;
        hizmet.basarisiz = true;
        TGuncelleyici g(depo->ayar(), k.yol(), db(), &hizmet);
        g.setMevcutSurum(kMevcut);
        QVERIFY(g.Guncelle(kSunulan).basarili());
        QCOMPARE(g.uyarilar().size(), 1);
        QCOMPARE(k.oku(ProgramDosyalari::Program()), depo->yeniProgram);
    }

    // Each refusal leaves every file and every column as it was, and restarts nothing.
    void reddedilir_data() {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<QString>("neden");
        QTest::newRow("liste imzasız") << "liste imzasız"
                                       << "imzası alınamadı";
        QTest::newRow("liste başka anahtarla imzalı") << "liste yanlış imzalı"
                                                      << "imzası geçersiz";
        QTest::newRow("listede bir bayt değişmiş") << "liste bayt"
                                                   << "imzası geçersiz";
        QTest::newRow("liste imzası bozuk") << "imza bozuk"
                                            << "imzası bozuk";
        QTest::newRow("başka platformun listesi") << "platform"
                                                  << "bu kurulum";
        QTest::newRow("programda bir bayt değişmiş") << "program bayt"
                                                     << "Dorvanta reddedildi: içeriği";
        QTest::newRow("hizmette bir bayt değişmiş (ilki tamam)") << "hizmet bayt"
                                                                 << "zelvora reddedildi: içeriği";
        QTest::newRow("zelvora Dorvanta adıyla") << "hizmet programın yerinde"
                                                 << "Dorvanta reddedildi";
        QTest::newRow("eski imzalı program, yeni liste") << "eski program"
                                                         << "Dorvanta reddedildi";
        QTest::newRow("listede hizmet yok") << "hizmet listede yok"
                                            << "zelvora reddedildi: güncelleme listesinde yok";
        QTest::newRow("sunucuda kısaltılmış") << "sunucuda kısaltılmış"
                                              << "boyutu listedekinden farklı";
        QTest::newRow("listedekinden uzun") << "uzun"
                                            << "izin verilenden büyük";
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
        QTest::newRow("daha eski sürüm (yeniden sunulan liste)")
            << "eski sürüm"
            << "geri dönüş olarak imzalanmamış";
        QTest::newRow("sunucudaki sürüm değişmiş") << "sürüm değişmiş"
                                                   << "Sunucudaki sürüm değişti";
        QTest::newRow("kayıtlıdan eski geri dönüş listesi") << "eski geri dönüş"
                                                            << "veritabanındakinden";
    }
    void reddedilir() {
        QFETCH(QString, durum);
        QFETCH(QString, neden);
        TProgramKlasoru k;
        TYedekHizmet hizmet;
        TGuncellemeAyarlari ayar = depo->ayar();
        const QString p = ProgramDosyalari::Program(), h = ProgramDosyalari::Hizmet();
        const QByteArray programYolu = TGuncellemeDeposu::yol(p);
        const QByteArray listeYolu = TGuncellemeDeposu::yol(Manifest::kDosyaAdi);
        const QByteArray imzaYolu = TGuncellemeDeposu::yol(Manifest::kImzaAdi);
        const QByteArray liste = depo->manifest(kSunulan).Metin();
        auto birBayt = [](QByteArray b) {
            b[b.size() / 2] = char(b[b.size() / 2] ^ 1);
            return b;
        };
        QString istenen = kSunulan;
        qint64 enBuyuk = TGuncelleyici::kEnBuyukProgram;
        if (durum == QStringLiteral("liste imzasız")) depo->sunucu.kaldir(imzaYolu);
        if (durum == QStringLiteral("liste yanlış imzalı"))
            depo->sunucu.koy(imzaYolu, Imza::Imzala(liste, Imza::AnahtarUret().gizli)->toLatin1());
        if (durum == QStringLiteral("liste bayt"))
            depo->sunucu.koy(listeYolu,
                             QByteArray(liste).replace("surum=1.0.29.2500", "surum=1.0.29.2501"));
        if (durum == QStringLiteral("imza bozuk")) depo->sunucu.koy(imzaYolu, "AAAA");
        if (durum == QStringLiteral("platform")) {
            TManifest m = depo->manifest(kSunulan);
            m.platform = QStringLiteral("windows-x86_64");
            depo->manifestKoy(m.Metin());
        }
        if (durum == QStringLiteral("program bayt"))
            depo->sunucu.koy(programYolu, birBayt(depo->yeniProgram));
        if (durum == QStringLiteral("hizmet bayt"))
            depo->sunucu.koy(TGuncellemeDeposu::yol(h), birBayt(depo->yeniHizmet));
        if (durum == QStringLiteral("hizmet programın yerinde"))
            depo->sunucu.koy(programYolu, depo->yeniHizmet);
        if (durum == QStringLiteral("eski program")) {
            // An older program, rightly signed in its own version's manifest.
            const QByteArray eski = QByteArray("#!/bin/sh\necho eski program\n").repeated(40);
            TManifest m = depo->manifest(QStringLiteral("1.0.28.1"));
            m.dosyalar[0] = TGuncellemeDeposu::liste(p, eski);
            QVERIFY(Manifest::Dogrula(m.Metin(), depo->imza(m.Metin()), depo->acikAnahtar(),
                                      ProgramAdi(), PlatformAdi())
                        .basarili());
            depo->sunucu.koy(programYolu, eski);
        }
        if (durum == QStringLiteral("hizmet listede yok")) {
            TManifest m = depo->manifest(kSunulan);
            m.dosyalar.removeLast();
            depo->manifestKoy(m.Metin());
        }
        if (durum == QStringLiteral("sunucuda kısaltılmış"))
            depo->sunucu.koy(programYolu, depo->yeniProgram.left(100));
        if (durum == QStringLiteral("uzun"))
            depo->sunucu.koy(programYolu, depo->yeniProgram + "# bir satır daha\n");
        if (durum == QStringLiteral("aktarım kesik")) {
            THttpSunucu::Yanit y;
            y.govde = depo->yeniProgram;
            y.kesikBayt = 200;
            depo->sunucu.koy(programYolu, y);
        }
        if (durum == QStringLiteral("çok büyük")) enBuyuk = depo->yeniProgram.size() - 1;
        if (durum == QStringLiteral("program yok")) depo->sunucu.kaldir(programYolu);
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
            depo->sunucu.koy(programYolu, y);
            ayar.indirmeSuresiMs = 300;
        }
        if (durum == QStringLiteral("eski sürüm")) {
            istenen = QStringLiteral("1.0.27.1");
            depo->hazirla(istenen);
        }
        if (durum == QStringLiteral("sürüm değişmiş")) depo->hazirla(QStringLiteral("1.0.30.1"));
        if (durum == QStringLiteral("eski geri dönüş")) {
            // Signed on 1 December, while the database holds one of 10 December.
            istenen = QStringLiteral("1.0.27.1");
            depo->hazirla(istenen, true);
            yeniListeKayitli();
        }

        const QMap<QString, QByteArray> onceDosyalar = k.hepsi();
        const QVariantList onceSutunlar = guncellemeSutunlari(db());
        QCOMPARE(onceSutunlar.size(), 7);
        TGuncelleyici g(ayar, k.yol(), db(), &hizmet);
        g.setMevcutSurum(kMevcut);
        g.setEnBuyukBoyut(enBuyuk);
        const TSonuc s = g.Guncelle(istenen);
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

    // The login takes the stored program over only as the file the stored manifest
    // lists under this program's name, for the stored version; every refusal leaves
    // the files and the columns as they were.
    void giristeDegistirme_data() {
        QTest::addColumn<QString>("durum");
        QTest::addColumn<int>("tur");
        const int alinir = TUygulamaGuncellemesi::Guncellendi,
                  red = TUygulamaGuncellemesi::Reddedildi, yok = TUygulamaGuncellemesi::Yok;
        QTest::newRow("doğru") << "doğru" << alinir;
        QTest::newRow("daha eski sürüm, geri dönüş") << "geri dönüş" << alinir;
        QTest::newRow("daha eski sürüm (yeniden sunulan liste)") << "eski sürüm" << red;
        QTest::newRow("liste imzasız") << "imza yok" << red;
        QTest::newRow("liste başka anahtarla imzalı") << "yanlış imza" << red;
        QTest::newRow("listede bir bayt değişmiş") << "liste bayt" << red;
        QTest::newRow("programda bir bayt değişmiş") << "program bayt" << red;
        QTest::newRow("kısaltılmış dosya") << "kısaltılmış" << red;
        QTest::newRow("zelvora Dorvanta yerine") << "hizmet" << red;
        QTest::newRow("satırdaki zelvora değişmiş") << "hizmet bayt" << red;
        QTest::newRow("eski imzalı program, yeni liste") << "eski program" << red;
        QTest::newRow("sürüm etiketi listedekinden yeni") << "etiket" << red;
        QTest::newRow("başka platformun listesi") << "platform" << red;
        QTest::newRow("açık anahtar yok") << "anahtar yok" << red;
        QTest::newRow("çalışan sürüm sayı değil") << "geliştirme sürümü" << red;
        QTest::newRow("çok büyük (girişte)") << "girişte çok büyük" << red;
        QTest::newRow("aynı sürüm") << "aynı sürüm" << yok;
        QTest::newRow("sürüm boş") << "sürüm boş" << yok;
        QTest::newRow("dosya yok") << "dosya yok" << yok;
        QTest::newRow("aynı içerik") << "aynı içerik" << yok;
        QTest::newRow("eski biçim: dosya başına imza, liste yok") << "eski biçim" << yok;
    }
    void giristeDegistirme() {
        QFETCH(QString, durum);
        QFETCH(int, tur);
        TProgramKlasoru k;
        const QString p = ProgramDosyalari::Program();
        QByteArray icerik = depo->yeniProgram;
        QByteArray hizmet = depo->yeniHizmet;
        QString surum = kSunulan;
        TManifest m = depo->manifest(kSunulan);
        QString anahtar = depo->acikAnahtar();
        QString mevcut = kMevcut;
        if (durum == QStringLiteral("geliştirme sürümü")) mevcut = QStringLiteral("1.0-dev");
        if (durum == QStringLiteral("geri dönüş") || durum == QStringLiteral("eski sürüm")) {
            surum = QStringLiteral("1.0.1.1");
            m = depo->manifest(surum, durum == QStringLiteral("geri dönüş"));
        }
        if (durum == QStringLiteral("platform")) m.platform = QStringLiteral("windows-x86_64");
        if (durum == QStringLiteral("program bayt")) icerik[10] = char(icerik[10] ^ 1);
        if (durum == QStringLiteral("kısaltılmış")) icerik.chop(10);
        if (durum == QStringLiteral("hizmet")) icerik = depo->yeniHizmet;
        if (durum == QStringLiteral("hizmet bayt")) hizmet[10] = char(hizmet[10] ^ 1);
        if (durum == QStringLiteral("eski program"))
            icerik = QByteArray("#!/bin/sh\necho eski program\n").repeated(40);
        if (durum == QStringLiteral("etiket")) surum = QStringLiteral("1.0.30.1");
        if (durum == QStringLiteral("anahtar yok")) anahtar.clear();
        if (durum == QStringLiteral("aynı sürüm")) surum = kMevcut;
        if (durum == QStringLiteral("sürüm boş")) surum.clear();
        if (durum == QStringLiteral("dosya yok")) icerik = QByteArray();
        if (durum == QStringLiteral("aynı içerik")) k.yaz(p, icerik);
        QByteArray liste = m.Metin();
        QString imza = depo->imza(liste);
        if (durum == QStringLiteral("imza yok")) imza = QString();
        if (durum == QStringLiteral("yanlış imza"))
            imza = *Imza::Imzala(liste, Imza::AnahtarUret().gizli);
        if (durum == QStringLiteral("liste bayt"))
            liste.replace("surum=1.0.29.2500", "surum=1.0.29.2501");
        if (durum == QStringLiteral("eski biçim")) {
            liste = QByteArray();
            imza = QString();
            QVERIFY(vt->dm().vt().Calistir(QStringLiteral("UPDATE AYARLAR SET UYG_1_IMZA = ?"),
                                           {depo->imza(icerik)}));
        }
        QVERIFY(surumuKaydet(vt->dm().vt(), icerik, hizmet, surum, liste, imza));

        const QMap<QString, QByteArray> once = k.hepsi();
        const QVariantList onceSutunlar = guncellemeSutunlari(db());
        const qint64 enBuyuk =
            durum == QStringLiteral("girişte çok büyük") ? icerik.size() - 1 : icerik.size();
        const TUygulamaGuncellemesi g = UygulamayiGuncelle(db(), k.yol(), anahtar, mevcut, enBuyuk);
        QCOMPARE(int(g.tur), tur);
        QCOMPARE(guncellemeSutunlari(db()), onceSutunlar);
        if (tur == TUygulamaGuncellemesi::Guncellendi) {
            QCOMPARE(k.oku(p), icerik);
            QCOMPARE(k.oku(ProgramDosyalari::Eski(p)), k.eskiProgram);
            QVERIFY(QFileInfo(k.dir.filePath(p)).isExecutable());
            QCOMPARE(k.hepsi().size(), once.size());  // no .yen, no temporary file
        } else {
            QCOMPARE(k.hepsi(), once);
        }
        if (tur == TUygulamaGuncellemesi::Reddedildi) {
            QVERIFY2(g.mesaj.contains(QStringLiteral("reddedildi")), qPrintable(g.mesaj));
            QVERIFY2(g.mesaj.contains(QStringLiteral("Program dosyası değiştirilmedi")),
                     qPrintable(g.mesaj));
            if (durum == QStringLiteral("geliştirme sürümü"))
                QVERIFY2(g.mesaj.contains(QStringLiteral("karşılaştırılamıyor")),
                         qPrintable(g.mesaj));
        }
    }

    // A larger program stored between the login's size check and its read never
    // passes the cap. Here AYARLAR is a view whose every read is a statement of its
    // own seeing the row as a writer left it: the first two reads see a file
    // within the cap, every later one a larger file (listed in a signed manifest
    // all the same).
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
                  "0, HIZMET BLOB SUB_TYPE 0, LISTE BLOB SUB_TYPE 0, IMZA VARCHAR(100))",
                  "CREATE SEQUENCE TEST_OKUMA",
                  "CREATE PROCEDURE TEST_AYARLAR RETURNS (UYG_SURUMNU VARCHAR(50), UYG_1 BLOB "
                  "SUB_TYPE 0, UYG_2 BLOB SUB_TYPE 0, UYG_MANIFEST BLOB SUB_TYPE 0, "
                  "UYG_MANIFEST_IMZA VARCHAR(100)) AS DECLARE N BIGINT; BEGIN N = NEXT VALUE FOR "
                  "TEST_OKUMA; FOR SELECT SURUM, ICERIK, HIZMET, LISTE, IMZA FROM TEST_UYG WHERE "
                  "NU = IIF(:N < 3, 1, 2) INTO :UYG_SURUMNU, :UYG_1, :UYG_2, :UYG_MANIFEST, "
                  ":UYG_MANIFEST_IMZA DO SUSPEND; END",
                  "CREATE VIEW AYARLAR (UYG_SURUMNU, UYG_1, UYG_2, UYG_MANIFEST, "
                  "UYG_MANIFEST_IMZA) AS SELECT UYG_SURUMNU, UYG_1, UYG_2, UYG_MANIFEST, "
                  "UYG_MANIFEST_IMZA FROM TEST_AYARLAR"})
                // Straight to the server: the procedure's ":N" is no placeholder.
                QVERIFY2(q.exec(QString::fromLatin1(sql)), qPrintable(q.lastError().text()));
            for (const auto& [nu, icerik] : {std::pair{1, kucuk}, std::pair{2, buyuk}}) {
                TManifest m = depo->manifest(kSunulan);
                m.dosyalar[0] = TGuncellemeDeposu::liste(ProgramDosyalari::Program(), icerik);
                const QByteArray liste = m.Metin();
                QVERIFY2(
                    SorguCalistir(
                        q,
                        QStringLiteral("INSERT INTO TEST_UYG (NU, SURUM, ICERIK, "
                                       "HIZMET, LISTE, IMZA) VALUES (?, ?, ?, ?, "
                                       "?, ?)"),
                        {nu, kSunulan, icerik, depo->yeniHizmet, liste, depo->imza(liste)}, &hata),
                    qPrintable(hata));
            }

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
        const QByteArray liste = depo->manifest(kSunulan).Metin();
        QVERIFY(surumuKaydet(vt->dm().vt(), depo->yeniProgram, depo->yeniHizmet, kSunulan, liste,
                             depo->imza(liste)));
        const TUygulamaGuncellemesi g =
            UygulamayiGuncelle(db(), QStringLiteral("/usr/bin"), depo->acikAnahtar(), kMevcut);
        QCOMPARE(int(g.tur), int(TUygulamaGuncellemesi::Yok));
    }
};

QTEST_GUILESS_MAIN(TstGuncelleme)
#include "tst_guncelleme.moc"
