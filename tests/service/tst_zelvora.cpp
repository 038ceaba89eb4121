#include <QProcess>
#include <QtTest>

#include "../rates/httpsunucu.h"
#include "core/hizmet.h"
#include "service/zelvora.h"
#include "testvt.h"

// The service's decisions, tick by tick on a clock the test moves, and its install switches.
class TstZelvora : public QObject {
    Q_OBJECT
    std::unique_ptr<TTestVeritabani> vt;
    std::unique_ptr<Tdm1> hdm;  // the service's own module
    std::unique_ptr<TZelvora> z;
    QTemporaryDir klasor;  // the service's folder with its Dorvanta.ini
    THttpSunucu http;
    QStringList gunluk;
    static constexpr const char* kSayfa = "/kurlar/today.html";

    static QByteArray sayfa() {
        QFile f(QStringLiteral(DORVANTA_KUR_FIXTURES "/tcmb-20151204.html"));
        if (!f.open(QIODevice::ReadOnly)) qFatal("fixture missing");
        return f.readAll();
    }
    QString ini() const { return klasor.filePath(QStringLiteral("Dorvanta.ini")); }
    void iniYaz(const QString& veritabani) {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[DATABASE]\nSunucu=localhost\nVeritabani=%1\nYerel=1\n\n[KUR]"
                               "\nSite=%2\nBicim=html\n"
                               "ZamanAsimi=3\n")
                    .arg(veritabani, http.kok())
                    .toUtf8());
    }
    void ayar(Tdm1& dm, const QString& set) {
        QVERIFY(dm.Calistir(QStringLiteral("UPDATE AYARLAR SET ") + set));
    }
    void tik(const QTime& t, const QDate& d = QDate(2015, 12, 7)) {
        z->saat = [=] { return QDateTime(d, t); };
        z->Timer1Timer();
    }
    int kurSayisi(Tdm1& dm) {
        return dm.SorguTamsayi(QStringLiteral("SELECT COUNT(*) FROM DOVIZ_KURLAR"));
    }

  private slots:
    void initTestCase() {
        QVERIFY(klasor.isValid());
        vt = std::make_unique<TTestVeritabani>();
        QVERIFY2(vt->hazir(), qPrintable(vt->hata()));
    }
    void init() {
        QVERIFY(vt->dm().Calistir(QStringLiteral("DELETE FROM DOVIZ_KURLAR")));
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=1, KUR_GUNCELLE_SAAT='08:00:00'"));
        iniYaz(vt->bilgi().veritabani);
        http.temizle();
        http.koy(kSayfa, sayfa());
        gunluk.clear();
        hdm = std::make_unique<Tdm1>();
        z = std::make_unique<TZelvora>(*hdm, ini());
        z->gunluk = [this](const QString& s) { gunluk << s; };
    }
    void cleanup() {
        z.reset();
        hdm.reset();
    }
    void cleanupTestCase() { vt.reset(); }

    void dakikasindaTekIndirme() {
        tik(QTime(7, 59, 10));
        QCOMPARE(http.sayi(kSayfa), 0);
        tik(QTime(8, 0, 5));
        QCOMPARE(http.sayi(kSayfa), 1);
        QCOMPARE(z->bekleyen(), 0);
        QCOMPARE(kurSayisi(vt->dm()), 16);
        tik(QTime(8, 0, 58));  // a second tick within the same minute
        tik(QTime(8, 1, 5));
        tik(QTime(9, 0, 5));
        QCOMPARE(http.sayi(kSayfa), 1);
        tik(QTime(8, 0, 5), QDate(2015, 12, 8));  // the next day starts again
        QCOMPARE(http.sayi(kSayfa), 2);
        QVERIFY(gunluk.last().contains(QStringLiteral("16 döviz")));
        // One line for each tick that did something: connecting, then the two fetches.
        QCOMPARE(gunluk.size(), 3);
        QVERIFY(gunluk[0].contains(QStringLiteral("bağlanıldı")));
    }

    void otomatikKapali() {
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=0"));
        tik(QTime(8, 0, 5));
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=NULL"));
        tik(QTime(8, 0, 30));
        QCOMPARE(http.sayi(kSayfa), 0);
        QCOMPARE(z->bekleyen(), 0);
    }

    void basariyaKadarDener() {
        http.kaldir(kSayfa);  // 404
        tik(QTime(8, 0, 5));
        tik(QTime(8, 1, 5));
        tik(QTime(8, 2, 5));
        QCOMPARE(http.sayi(kSayfa), 3);
        QCOMPARE(z->bekleyen(), 1);
        QCOMPARE(kurSayisi(vt->dm()), 0);
        http.koy(kSayfa, sayfa());
        tik(QTime(8, 3, 5));
        QCOMPARE(http.sayi(kSayfa), 4);
        QCOMPARE(z->bekleyen(), 0);
        QCOMPARE(kurSayisi(vt->dm()), 16);
        tik(QTime(8, 4, 5));
        QCOMPARE(http.sayi(kSayfa), 4);
    }

    void kapatipAcincaDevamEder() {
        http.kaldir(kSayfa);
        tik(QTime(8, 0, 5));
        QCOMPARE(z->bekleyen(), 1);
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=0"));
        tik(QTime(8, 1, 5));
        tik(QTime(8, 2, 5));
        QCOMPARE(http.sayi(kSayfa), 1);
        QCOMPARE(z->bekleyen(), 1);
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_OTO=1"));
        http.koy(kSayfa, sayfa());
        tik(QTime(10, 30, 5));
        QCOMPARE(http.sayi(kSayfa), 2);
        QCOMPARE(z->bekleyen(), 0);
    }

    void bosSaatGeceYarisi() {
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_SAAT=NULL"));
        tik(QTime(8, 0, 5));
        QCOMPARE(http.sayi(kSayfa), 0);
        tik(QTime(0, 0, 30));
        QCOMPARE(http.sayi(kSayfa), 1);
    }

    void dakikaKacarsaIndirmez() {
        tik(QTime(7, 59, 30));
        tik(QTime(8, 1, 30));  // the machine slept through 08:00
        QCOMPARE(http.sayi(kSayfa), 0);
    }

    void ayarDosyasiDegisince() {
        tik(QTime(8, 0, 5));
        QCOMPARE(kurSayisi(vt->dm()), 16);

        TTestVeritabani ikinci;
        QVERIFY2(ikinci.hazir(), qPrintable(ikinci.hata()));
        ayar(ikinci.dm(), QStringLiteral("KUR_GUNCELLE_OTO=1, KUR_GUNCELLE_SAAT='08:05:00'"));
        iniYaz(ikinci.bilgi().veritabani);
        tik(QTime(8, 5, 5));
        QCOMPARE(hdm->baglantiBilgisi().veritabani, ikinci.bilgi().veritabani);
        QCOMPARE(kurSayisi(ikinci.dm()), 16);
        QCOMPARE(http.sayi(kSayfa), 2);
        z.reset();
        hdm.reset();
    }

    // A database that cannot be reached ends the tick quietly; the service carries on.
    void hatalarYutulur() {
        QVERIFY(hdm->korunanAyarlar().VeritabaniParolasiYaz(QStringLiteral("gizli-parola-7391")));
        iniYaz(klasor.filePath(QStringLiteral("yok/yok.fdb")));
        tik(QTime(8, 0, 5));
        tik(QTime(8, 1, 5));
        QCOMPARE(http.sayi(kSayfa), 0);
        QCOMPARE(gunluk.size(), 1);  // the same failure is told once
        QVERIFY(gunluk[0].contains(QStringLiteral("bağlanılamadı")));
        iniYaz(vt->bilgi().veritabani);
        ayar(vt->dm(), QStringLiteral("KUR_GUNCELLE_SAAT='08:02:00'"));
        tik(QTime(8, 2, 5));
        QCOMPARE(http.sayi(kSayfa), 1);
        QCOMPARE(gunluk.size(), 2);  // connecting and fetching told in one line
        QVERIFY(gunluk[1].contains(QStringLiteral("bağlanıldı")) &&
                gunluk[1].contains(QStringLiteral("indirildi")));
        for (const QString& s : std::as_const(gunluk))
            QVERIFY(!s.contains(QLatin1String("gizli-parola")));
    }

    // systemd stops the service with SIGTERM; it ends cleanly with exit code 0.
    void durdurulur() {
        QTemporaryDir d;
        const QString program = d.filePath(QStringLiteral("zelvora"));
        QVERIFY(QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/zelvora"), program));
        QProcess p;
        p.start(program, {});
        QVERIFY(p.waitForStarted());
        QByteArray err;
        QTRY_VERIFY((err += p.readAllStandardError()).contains("Kur G"));
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    void uniteMetni() {
        const QString m = Zelvora::UniteMetni(QStringLiteral("/opt/dorvanta 2/100%/zelvora"));
        QVERIFY(m.contains(QStringLiteral("Description=Dorvanta - Kur Güncelleme Hizmeti\n")));
        QVERIFY(m.contains(QStringLiteral("ExecStart=\"/opt/dorvanta 2/100%%/zelvora\"\n")));
        QVERIFY(m.contains(QStringLiteral("WorkingDirectory=/opt/dorvanta 2/100%%\n")));
        QVERIFY(m.contains(QStringLiteral("WantedBy=multi-user.target")));
        QString hata;
        QVERIFY(Zelvora::UniteMetni(QStringLiteral("/opt/a\"b/zelvora"), &hata).isEmpty());
        QVERIFY(!hata.isEmpty());
        QVERIFY(
            Zelvora::UniteMetni(QStringLiteral("/opt/a\nExecStartPre=/bin/x/zelvora")).isEmpty());
    }

    // The install switches against a unit folder and a systemctl of the test's own.
    void kurKaldir() {
        QTemporaryDir d;
        const QString unite = d.filePath(QStringLiteral("units"));
        const QString kayit = d.filePath(QStringLiteral("systemctl.log"));
        const QString sc = d.filePath(QStringLiteral("systemctl"));
        {
            QFile f(sc);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n[ \"$1\" = enable ] && [ -f "
                                   "'%2' ] && exit 1\nexit 0\n")
                        .arg(kayit, d.filePath(QStringLiteral("bozuk")))
                        .toUtf8());
            f.close();
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner));
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DORVANTA_UNIT_DIR"), unite);
        env.insert(QStringLiteral("DORVANTA_SYSTEMCTL"), sc);
        const QString program = QStringLiteral(DORVANTA_BIN_DIR "/zelvora");
        auto calistir = [&](const QStringList& a, QString* out = nullptr) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(program, a);
            p.waitForFinished(30000);
            if (out) *out = QString::fromUtf8(p.readAllStandardOutput());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        auto satirlar = [&] {
            QFile f(kayit);
            if (!f.open(QIODevice::ReadOnly)) return QStringList();
            return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };

        QString out;
        QCOMPARE(calistir({QStringLiteral("/install"), QStringLiteral("/silent")}, &out), 0);
        QVERIFY(out.isEmpty());
        const QString dosya = unite + QStringLiteral("/zelvora.service");
        QFile f(dosya);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString metin = QString::fromUtf8(f.readAll());
        QVERIFY(metin.contains(
            QStringLiteral("ExecStart=\"%1\"").arg(QFileInfo(program).absoluteFilePath())));
        QVERIFY(metin.contains(QStringLiteral("Description=Dorvanta - Kur Güncelleme Hizmeti")));
        // ServiceAfterInstall starts the service without waiting for it.
        QTRY_VERIFY(satirlar().contains(QStringLiteral("start zelvora")));
        QVERIFY(satirlar().contains(QStringLiteral("enable zelvora")));
        QVERIFY(satirlar().contains(QStringLiteral("daemon-reload")));
        qputenv("DORVANTA_UNIT_DIR", unite.toLocal8Bit());
        QVERIFY(Hizmet::KuruluMu(Zelvora::HizmetAdi()));

        QFile::remove(kayit);
        QCOMPARE(calistir({QStringLiteral("--uninstall")}, &out), 0);
        QVERIFY(out.contains(QStringLiteral("kaldırıldı")));
        QVERIFY(!QFile::exists(dosya));
        QCOMPARE(satirlar().mid(0, 2),
                 (QStringList{QStringLiteral("stop zelvora"), QStringLiteral("disable zelvora")}));
        QVERIFY(!Hizmet::KuruluMu(Zelvora::HizmetAdi()));

        QCOMPARE(calistir({QStringLiteral("--install")}, &out), 0);
        QVERIFY(out.contains(QLatin1String("kuruldu")));
        QCOMPARE(calistir({QStringLiteral("/uninstall"), QStringLiteral("/silent")}), 0);

        // A failing systemctl is reported in the exit code.
        QFile(d.filePath(QStringLiteral("bozuk"))).open(QIODevice::WriteOnly);
        QVERIFY(calistir({QStringLiteral("/install"), QStringLiteral("/silent")}) != 0);
        QVERIFY(calistir({QStringLiteral("/frobnicate")}) != 0);
        qunsetenv("DORVANTA_UNIT_DIR");
    }
};

QTEST_GUILESS_MAIN(TstZelvora)
#include "tst_zelvora.moc"
