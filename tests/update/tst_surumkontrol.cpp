#include <fcntl.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>

#include "update/guncelleme.h"
#include "update/imza.h"

class TstSurumKontrol : public QObject {
    Q_OBJECT
  private slots:
    // Any difference is offered, also a lower number; a different main version never.
    void surumSunulur_data() {
        QTest::addColumn<QString>("mevcut");
        QTest::addColumn<QString>("sunulan");
        QTest::addColumn<bool>("beklenen");
        QTest::newRow("daha yeni") << "1.0.28.2437"
                                   << "1.0.29.2500" << true;
        QTest::newRow("başka ana sürüm") << "1.0.28.2437"
                                         << "2.0.0.1" << false;
        QTest::newRow("aynı") << "1.0.28.2437"
                              << "1.0.28.2437" << false;
        QTest::newRow("daha eski") << "1.0.28.2437"
                                   << "1.0.27.100" << true;
        QTest::newRow("etiket yok: boş") << "1.0.28.2437"
                                         << "" << false;
        QTest::newRow("noktasız") << "1.0.28.2437"
                                  << "1" << false;
        QTest::newRow("10. ile 1.") << "10.0.1"
                                    << "1.0.2" << false;
        QTest::newRow("sığmayacak kadar uzun")
            << "1.0.28.2437" << QString(QStringLiteral("1.") + QString(49, QLatin1Char('9')))
            << false;
        QTest::newRow("satır sonlu") << "1.0.28.2437"
                                     << "1.0.29\n"
                                     << false;
    }
    void surumSunulur() {
        QFETCH(QString, mevcut);
        QFETCH(QString, sunulan);
        QFETCH(bool, beklenen);
        QCOMPARE(SurumSunulur(mevcut, sunulan), beklenen);
    }

    void anaSurum_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("ayni");
        QTest::newRow("1. ve 1.") << "1.0.28.2437"
                                  << "1.9" << true;
        QTest::newRow("1. ve 2.") << "1.0"
                                  << "2.0" << false;
        QTest::newRow("ikisi de noktasız") << "abc"
                                           << "" << true;
        QTest::newRow("biri noktasız") << "1"
                                       << "1.0" << false;
    }
    void anaSurum() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, ayni);
        QCOMPARE(AyniAnaSurum(a, b), ayni);
    }

    void etiketArasi_data() {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<QString>("beklenen");
        QTest::newRow("yalın") << "<SURUM>1.0.29.2500</SURUM>"
                               << "1.0.29.2500";
        QTest::newRow("xml içinde") << "<?xml?>\n<G><SURUM>1.0.29.2500</SURUM><X/></G>"
                                    << "1.0.29.2500";
        QTest::newRow("açılış yok") << "1.0.29</SURUM>"
                                    << "";
        QTest::newRow("kapanış yok") << "<SURUM>1.0.29"
                                     << "";
        QTest::newRow("kapanış önce") << "</SURUM>x<SURUM>1.0.29"
                                      << "";
        QTest::newRow("iki çift: ilki") << "<SURUM>1.0.1</SURUM><SURUM>1.0.2</SURUM>"
                                        << "1.0.1";
        QTest::newRow("boş") << "<SURUM></SURUM>"
                             << "";
        QTest::newRow("küçük harf sayılmaz") << "<surum>1.0.29</surum>"
                                             << "";
    }
    void etiketArasi() {
        QFETCH(QString, metin);
        QFETCH(QString, beklenen);
        QCOMPARE(EtiketArasi(metin, QStringLiteral("<SURUM>"), QStringLiteral("</SURUM>")),
                 beklenen);
    }

    // A bare host is https; the folder of the program is per platform.
    void adresler_data() {
        QTest::addColumn<QString>("sunucu");
        QTest::addColumn<QString>("klasor");
        const QString p = QStringLiteral("Dorvanta/") + PlatformAdi() + QLatin1Char('/');
        QTest::newRow("yalın ana makine")
            << "guncelle.ornek.com.tr"
            << QStringLiteral("https://guncelle.ornek.com.tr/norvek/YazilimGuncellemeleri/") + p;
        QTest::newRow("http ve kapı")
            << "http://127.0.0.1:8080"
            << QStringLiteral("http://127.0.0.1:8080/norvek/YazilimGuncellemeleri/") + p;
        QTest::newRow("kendi klasörü")
            << "https://h.example/ozel/yol" << QStringLiteral("https://h.example/ozel/yol/") + p;
        QTest::newRow("ayarlanmamış") << ""
                                      << "";
        QTest::newRow("ftp") << "ftp://h.example"
                             << "";
    }
    void adresler() {
        QFETCH(QString, sunucu);
        QFETCH(QString, klasor);
        TGuncellemeAyarlari a;
        a.sunucu = sunucu;
        QCOMPARE(a.KlasorAdresi(), klasor);
    }

    void platform() {
        QVERIFY(PlatformAdi().startsWith(QLatin1String("linux-")));
        QCOMPARE(ProgramDosyalari::Program(), QStringLiteral("Dorvanta"));
        QCOMPARE(ProgramDosyalari::Eski(ProgramDosyalari::Program()),
                 QStringLiteral("Dorvanta.esk"));
        QCOMPARE(ProgramDosyalari::Yeni(ProgramDosyalari::Hizmet()), QStringLiteral("zelvora.yen"));
    }

    // The new program does not inherit this process's open files (the database
    // engine's file and its lock among them).
    void baslatDosyaVermez() {
        QTemporaryDir d;
        const QString acik = d.filePath(QStringLiteral("veritabani.fdb"));
        const int fd = ::open(QFile::encodeName(acik).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        const QString cikti = d.filePath(QStringLiteral("fd.txt"));
        const QString betik = d.filePath(QStringLiteral("program"));
        QFile f(betik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nls -l /proc/$$/fd > \"$0.tmp\" 2>&1; mv \"$0.tmp\" \"" +
                QFile::encodeName(cikti) + "\"\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner));
        QVERIFY(ProgramDosyalari::Baslat(betik));
        QTRY_VERIFY(QFile::exists(cikti));
        QFile c(cikti);
        QVERIFY(c.open(QIODevice::ReadOnly));
        const QByteArray liste = c.readAll();
        QVERIFY2(!liste.contains("veritabani.fdb"), liste.constData());
        ::close(fd);
    }

    void paketKurulumu_data() {
        QTest::addColumn<QString>("klasor");
        QTest::addColumn<bool>("paket");
        QTest::newRow("/usr/lib/dorvanta") << "/usr/lib/dorvanta" << true;
        QTest::newRow("/usr/bin") << "/usr/bin" << true;
        QTest::newRow("/opt/dorvanta") << "/opt/dorvanta" << false;
        QTest::newRow("/usrx") << "/usrx/bin" << false;
        QTest::newRow("geçici") << QDir::tempPath() << false;
    }
    void paketKurulumu() {
        QFETCH(QString, klasor);
        QFETCH(bool, paket);
        QCOMPARE(ProgramDosyalari::PaketKurulumuMu(klasor), paket);
    }

    void imzaAdi_data() {
        QTest::addColumn<QString>("dosya");
        QTest::addColumn<QString>("imza");
        QTest::newRow("Dorvanta") << "Dorvanta"
                                  << "Dorvanta.imza";
        QTest::newRow("surum.xml") << "surum.xml"
                                   << "surum.imza";
        QTest::newRow("Dorvanta.exe") << "Dorvanta.exe"
                                      << "Dorvanta.imza";
    }
    void imzaAdi() {
        QFETCH(QString, dosya);
        QFETCH(QString, imza);
        QCOMPARE(Imza::ImzaDosyasiAdi(dosya), imza);
    }

    // What a signature check refuses, and why.
    void imza_data() {
        QTest::addColumn<int>("durum");
        QTest::addColumn<QString>("neden");  // empty: accepted
        QTest::newRow("doğru") << 0 << "";
        QTest::newRow("içerik değişmiş") << 1 << "geçersiz";
        QTest::newRow("içerik kısalmış") << 2 << "geçersiz";
        QTest::newRow("başka anahtar") << 3 << "geçersiz";
        QTest::newRow("imza bozuk") << 4 << "bozuk";
        QTest::newRow("imza yok") << 5 << "imzası yok";
        QTest::newRow("anahtar yok") << 6 << "ayarlanmamış";
        QTest::newRow("anahtar bozuk") << 7 << "anahtar geçersiz";
    }
    void imza() {
        QFETCH(int, durum);
        QFETCH(QString, neden);
        const Imza::TAnahtarCifti c = Imza::AnahtarUret();
        const Imza::TAnahtarCifti baska = Imza::AnahtarUret();
        QCOMPARE(Imza::AcikAnahtar(c.gizli), c.acik);
        QByteArray icerik = QByteArray("program dosyası ").repeated(100);
        QString imza = *Imza::Imzala(icerik, (durum == 3 ? baska : c).gizli);
        QString anahtar = QString::fromLatin1(c.acik.toBase64());
        if (durum == 1) icerik[10] = 'X';
        if (durum == 2) icerik.chop(1);
        if (durum == 4) imza = QStringLiteral("abc");
        if (durum == 5) imza.clear();
        if (durum == 6) anahtar.clear();
        if (durum == 7) anahtar = QStringLiteral("AAAA");
        const TSonuc s =
            Imza::Dogrula(icerik, QStringLiteral(" ") + imza + QStringLiteral("\n"), anahtar);
        if (neden.isEmpty()) {
            QVERIFY2(s.basarili(), qPrintable(s.mesaj()));
        } else {
            QVERIFY(!s.basarili());
            QVERIFY2(s.mesaj().contains(neden), qPrintable(s.mesaj()));
        }
    }
};

QTEST_GUILESS_MAIN(TstSurumKontrol)
#include "tst_surumkontrol.moc"
