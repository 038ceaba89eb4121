/*
 * Tests the update library's in-process pieces: version comparison and which offered versions are
 * accepted, the manifest's exact text and strict parser, per-file size and hash checks, update
 * folder addresses, program file names, starting a new program, package-install detection and
 * signature checks. Most cases are table driven: a _data slot lists rows of inputs and expected
 * outcomes, and the matching slot fetches one row per run. The manifest tests build a TManifest in
 * code, render it with Metin and parse it with Coz. The writer's output is thus the one spelling
 * the parser must accept, and each broken variant is made by editing that text. The descriptor
 * test needs fcntl and unistd for raw open and close.
 */
#include <fcntl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

#include "update/guncelleme.h"
#include "update/imza.h"
#include "update/manifest.h"

class TstSurumKontrol : public QObject {
    Q_OBJECT
  private slots:
    // A higher version of the same main version is offered; a lower one only as a
    // rollback; the same one, another main version or a text that is no version never.
    void surumSunulur_data() {
        QTest::addColumn<QString>("mevcut");
        QTest::addColumn<QString>("sunulan");
        QTest::addColumn<bool>("geriDonus");
        QTest::addColumn<bool>("beklenen");
        // The installed version most rows compare against.
        const QString m = QStringLiteral("1.0.28.2437");
        QTest::newRow("daha yeni") << m << "1.0.29.2500" << false << true;
        // The last part, 10000 against 2437, is smaller as text but larger as a number, and the
        // row expects an offer, so parts are compared as numbers.
        QTest::newRow("sayıca yeni, yazıca küçük") << m << "1.0.28.10000" << false << true;
        // A rollback flag on a newer version does not stop the offer.
        QTest::newRow("daha yeni, geri dönüş diye imzalı") << m << "1.0.29.2500" << true << true;
        // Newer, but a different main version, so never offered.
        QTest::newRow("başka ana sürüm") << m << "2.0.0.1" << false << false;
        QTest::newRow("aynı") << m << m << false << false;
        QTest::newRow("aynı, geri dönüş") << m << m << true << false;
        QTest::newRow("daha eski") << m << "1.0.27.100" << false << false;
        // The mirror of the case above: 999 is larger as text but smaller as a number, so this is
        // an older version and is refused without the rollback flag.
        QTest::newRow("yazıca büyük, sayıca eski") << m << "1.0.28.999" << false << false;
        QTest::newRow("daha eski, geri dönüş") << m << "1.0.27.100" << true << true;
        // An empty offered version is refused even when marked as a rollback.
        QTest::newRow("etiket yok: boş") << m << "" << true << false;
        QTest::newRow("noktasız") << m << "1" << true << false;
        // With 10.0.1 installed and 1.0.2 offered as a rollback, the main parts 10 and 1 differ,
        // so no offer is made; matching the text 1 as a prefix of 10 would not tell them apart.
        QTest::newRow("10. ile 1.") << "10.0.1"
                                    << "1.0.2" << true << false;
        // A part of 49 nines is far beyond 64-bit range, and the row expects it to be treated as
        // no version at all.
        QTest::newRow("sığmayacak kadar uzun")
            << m << QString(QStringLiteral("1.") + QString(49, QLatin1Char('9'))) << false << false;
        // A trailing newline makes the text no version, not a version with whitespace trimmed.
        QTest::newRow("satır sonlu") << m << "1.0.29\n" << false << false;
        QTest::newRow("harfli") << m << "1.0.29-rc1" << false << false;
    }
    void surumSunulur() {
        QFETCH(QString, mevcut);
        QFETCH(QString, sunulan);
        QFETCH(bool, geriDonus);
        QFETCH(bool, beklenen);
        QCOMPARE(SurumSunulur(mevcut, sunulan, geriDonus), beklenen);
    }

    // Number by number; a missing part is 0; no answer for a text that is no version.
    void surumKarsilastir_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("beklenen");  // 2: no answer
        QTest::newRow("eşit") << "1.0.28"
                              << "1.0.28" << 0;
        QTest::newRow("eksik parça 0") << "1.0"
                                       << "1.0.0" << 0;
        QTest::newRow("küçük") << "1.0.9"
                               << "1.0.10" << -1;
        // With 1.2 against 1.1.99, the second part decides and the third is never reached.
        QTest::newRow("büyük") << "1.2"
                               << "1.1.99" << 1;
        // An empty part between two dots gives no answer, not a 0.
        QTest::newRow("boş parça") << "1..2"
                                   << "1.0.2" << 2;
        QTest::newRow("harf") << "1.a"
                              << "1.0" << 2;
        // A leading space is not trimmed; the text is no version.
        QTest::newRow("boşluklu") << " 1.0"
                                  << "1.0" << 2;
    }
    void surumKarsilastir() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, beklenen);
        // value_or(2) turns an empty optional into the row's 2, so rows with and without an answer
        // share one comparison.
        QCOMPARE(SurumKarsilastir(a, b).value_or(2), beklenen);
        // For rows with an answer, swapping the arguments must negate the result; for 0 this
        // checks equality in both directions.
        if (beklenen != 2) QCOMPARE(SurumKarsilastir(b, a).value_or(2), -beklenen);
    }

    // The manifest reads back exactly what it writes.
    void manifestGidipGelir() {
        TManifest m;
        m.program = QStringLiteral("Dorvanta");
        m.platform = QStringLiteral("linux-x86_64");
        m.surum = QStringLiteral("1.0.29.2500");
        // Built in UTC, so it is written with a Z suffix and compares equal after parsing.
        m.tarih = QDateTime(QDate(2026, 12, 15), QTime(22, 5, 9), Qt::UTC);
        m.geriDonus = true;
        // Written sorted by name, whatever the order given.
        m.dosyalar = {{QStringLiteral("zelvora"), 7, QByteArray(32, '\x02')},
                      {QStringLiteral("Dorvanta"), 12, QByteArray(32, '\xab')}};
        const QByteArray metin = m.Metin();
        // The expected text fixes the header line, the field order, the key=value form, a UTC time
        // in whole seconds, 1 for the rollback flag, and one line per file holding name, decimal
        // size and lowercase hex hash, each line ended by a single newline.
        QCOMPARE(metin, QByteArray("DORVANTA-MANIFEST 1\n"
                                   "program=Dorvanta\n"
                                   "platform=linux-x86_64\n"
                                   "surum=1.0.29.2500\n"
                                   "tarih=2026-12-15T22:05:09Z\n"
                                   "geri_donus=1\n"
                                   "dosya=Dorvanta 12 " +
                                   QByteArray(32, '\xab').toHex() +
                                   "\n"
                                   "dosya=zelvora 7 " +
                                   QByteArray(32, '\x02').toHex() + "\n"));
        const TDegerSonucu<TManifest> geri = TManifest::Coz(metin);
        QVERIFY2(geri.basarili(), qPrintable(geri.mesaj()));
        QCOMPARE(geri->surum, m.surum);
        QCOMPARE(geri->tarih, m.tarih);
        QCOMPARE(geri->geriDonus, true);
        QCOMPARE(geri->dosyalar.size(), 2);
        // The lookup returns the whole entry, and name, size and hash are compared with the entry
        // that was put in.
        QCOMPARE(*geri->Dosya(QStringLiteral("zelvora")), m.dosyalar[0]);
        // Name lookup is case sensitive: the listed name in lowercase finds nothing.
        QVERIFY(geri->Dosya(QStringLiteral("dorvanta")) == nullptr);
    }

    // Only the one spelling is read: the same content written otherwise is refused,
    // and so is every field out of its rules.
    void manifestKuralli_data() {
        QTest::addColumn<QByteArray>("bul");
        QTest::addColumn<QByteArray>("yerine");
        // Hex text of a 32-byte hash, 64 characters long; both files in the test below share this
        // hash.
        const QByteArray ozet = QByteArray(32, '\xab').toHex();
        QTest::newRow("CRLF") << QByteArray("\n") << QByteArray("\r\n");
        // Because both file lines end with the same hash, removing the newline after it also runs
        // the two file lines together, as well as leaving the last line unterminated.
        QTest::newRow("son satır sonu yok") << QByteArray(ozet + "\n") << ozet;
        QTest::newRow("sondaki boşluk")
            << QByteArray("surum=1.0.29.2500") << QByteArray("surum=1.0.29.2500 ");
        QTest::newRow("başlık") << QByteArray("MANIFEST 1") << QByteArray("MANIFEST 2");
        QTest::newRow("alan sırası") << QByteArray("program=Dorvanta\nplatform=linux-x86_64")
                                     << QByteArray("platform=linux-x86_64\nprogram=Dorvanta");
        QTest::newRow("bilinmeyen satır")
            << QByteArray("geri_donus=0\n") << QByteArray("geri_donus=0\nnot=x\n");
        QTest::newRow("geri_donus 2") << QByteArray("geri_donus=0") << QByteArray("geri_donus=2");
        QTest::newRow("sürüm harfli")
            << QByteArray("surum=1.0.29.2500") << QByteArray("surum=1.0.29b");
        QTest::newRow("tarih yerel") << QByteArray("10:00:00Z") << QByteArray("10:00:00+03");
        QTest::newRow("tarih yok") << QByteArray("2026-12-01") << QByteArray("2026-13-01");
        QTest::newRow("büyük harfli özet") << ozet << ozet.toUpper();
        // Two characters short of 64, so every hash is one byte short.
        QTest::newRow("kısa özet") << ozet << ozet.left(62);
        QTest::newRow("baştaki sıfır") << QByteArray("Dorvanta 5 ") << QByteArray("Dorvanta 05 ");
        QTest::newRow("boyut 0") << QByteArray("Dorvanta 5 ") << QByteArray("Dorvanta 0 ");
        // This row is handled in the test below: the replacement deletes the first file line, and
        // the same line is then added after the last one, so the names are out of order.
        QTest::newRow("sıralı değil")
            << QByteArray("dosya=Dorvanta 5 " + ozet + "\n") << QByteArray("");
        // Inserts a second line for the first file just before the other file's line, so that name
        // appears twice.
        QTest::newRow("iki kez") << QByteArray("dosya=zelvora")
                                 << QByteArray("dosya=Dorvanta 5 " + ozet + "\ndosya=zelvora");
        QTest::newRow("dosyasız") << QByteArray("dosya=Dorvanta 5 " + ozet + "\ndosya=zelvora 6 " +
                                                ozet + "\n")
                                  << QByteArray("");
        // A file name holding a parent-directory path must be refused.
        QTest::newRow("adda yol") << QByteArray("dosya=zelvora") << QByteArray("dosya=../zelvora");
    }
    void manifestKuralli() {
        QFETCH(QByteArray, bul);
        QFETCH(QByteArray, yerine);
        TManifest m;
        m.program = QStringLiteral("Dorvanta");
        m.platform = QStringLiteral("linux-x86_64");
        m.surum = QStringLiteral("1.0.29.2500");
        // Whole hours in UTC, so the text holds the 10:00:00Z that the time rows search for.
        m.tarih = QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC);
        m.dosyalar = {{QStringLiteral("Dorvanta"), 5, QByteArray(32, '\xab')},
                      {QStringLiteral("zelvora"), 6, QByteArray(32, '\xab')}};
        const QByteArray dogru = m.Metin();
        // The untouched text parses, so any failure below comes from the row's edit alone.
        QVERIFY(TManifest::Coz(dogru).basarili());
        QByteArray metin = dogru;
        if (QTest::currentDataTag() == QByteArrayLiteral("sıralı değil"))
            metin = QByteArray(dogru).replace(bul, yerine) + "dosya=Dorvanta 5 " +
                    QByteArray(32, '\xab').toHex() + "\n";
        else
            metin.replace(bul, yerine);
        // Guards against a search text that is not found, which would leave the text unchanged and
        // test nothing.
        QVERIFY(metin != m.Metin());
        const TDegerSonucu<TManifest> r = TManifest::Coz(metin);
        QVERIFY2(!r.basarili(), metin.constData());
        // Every refusal, whatever the field, starts with the same heading for the broken list.
        QVERIFY2(r.mesaj().startsWith(QStringLiteral("Güncelleme listesi bozuk")),
                 qPrintable(r.mesaj()));
    }

    // A file is the listed one only with the listed size and hash, under its name.
    void manifestDosyasi_data() {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QByteArray>("icerik");
        QTest::addColumn<QString>("neden");  // empty: accepted
        QTest::newRow("doğru") << "Dorvanta" << QByteArray("program") << "";
        // Same length with one byte different, so only the hash check can catch it.
        QTest::newRow("bir bayt") << "Dorvanta" << QByteArray("progran") << "SHA-256";
        QTest::newRow("kısa") << "Dorvanta" << QByteArray("progra") << "boyutu";
        // The content is 7 bytes but the other entry lists 6, so the size check fails before the
        // hash is compared.
        QTest::newRow("başkasının adıyla") << "zelvora" << QByteArray("program") << "boyutu";
        QTest::newRow("listede yok") << "Zelvora.exe" << QByteArray("program") << "listesinde yok";
    }
    void manifestDosyasi() {
        QFETCH(QString, ad);
        QFETCH(QByteArray, icerik);
        QFETCH(QString, neden);
        TManifest m;
        // Sizes 7 and 6 are the byte lengths of the two texts being hashed, so the first row
        // matches on both size and hash.
        m.dosyalar = {{QStringLiteral("Dorvanta"), 7,
                       QCryptographicHash::hash("program", QCryptographicHash::Sha256)},
                      {QStringLiteral("zelvora"), 6,
                       QCryptographicHash::hash("hizmet", QCryptographicHash::Sha256)}};
        const TSonuc s = Manifest::DosyaDogrula(m, ad, icerik);
        QCOMPARE(s.basarili(), neden.isEmpty());
        // For the accepted row the reason is empty, and every message contains the empty string,
        // so only the success flag decides that row.
        QVERIFY2(s.mesaj().contains(neden), qPrintable(s.mesaj()));
    }

    // Versions share a main version when their first parts match; two texts without a dot, even a
    // word and an empty text, count as the same, while one with a dot and one without do not.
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

    // A bare host is https; the folder of the program is per platform.
    void adresler_data() {
        QTest::addColumn<QString>("sunucu");
        QTest::addColumn<QString>("klasor");
        // Program name and this build's platform, the folder part every address ends with.
        const QString p = QStringLiteral("Dorvanta/") + PlatformAdi() + QLatin1Char('/');
        // A bare host name gets https and the default path in front of the program folder; a given
        // scheme and port are kept as written.
        QTest::newRow("yalın ana makine")
            << "guncelle.ornek.com.tr"
            << QStringLiteral("https://guncelle.ornek.com.tr/norvek/YazilimGuncellemeleri/") + p;
        QTest::newRow("http ve kapı")
            << "http://127.0.0.1:8080"
            << QStringLiteral("http://127.0.0.1:8080/norvek/YazilimGuncellemeleri/") + p;
        // A server value with its own path keeps that path, and only the program folder is
        // appended after a slash.
        QTest::newRow("kendi klasörü")
            << "https://h.example/ozel/yol" << QStringLiteral("https://h.example/ozel/yol/") + p;
        // Both an empty server value and a scheme other than http or https give an empty address.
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
        // The platform name is expected to start with linux-, so these cases only pass on a Linux
        // build.
        QVERIFY(PlatformAdi().startsWith(QLatin1String("linux-")));
        QCOMPARE(ProgramDosyalari::Program(), QStringLiteral("Dorvanta"));
        // Old and new copies of a program file are named by adding a suffix to the file name.
        QCOMPARE(ProgramDosyalari::Eski(ProgramDosyalari::Program()),
                 QStringLiteral("Dorvanta.esk"));
        QCOMPARE(ProgramDosyalari::Yeni(ProgramDosyalari::Hizmet()), QStringLiteral("zelvora.yen"));
    }

    // The new program does not inherit this process's open files (the database
    // engine's file and its lock among them).
    void baslatDosyaVermez() {
        QTemporaryDir d;
        const QString acik = d.filePath(QStringLiteral("veritabani.fdb"));
        // A raw open without O_CLOEXEC leaves the descriptor open across exec, so only Baslat's
        // own handling can keep it from the child.
        const int fd = ::open(QFile::encodeName(acik).constData(), O_RDWR | O_CREAT, 0600);
        QVERIFY(fd >= 0);
        const QString cikti = d.filePath(QStringLiteral("fd.txt"));
        const QString betik = d.filePath(QStringLiteral("program"));
        QFile f(betik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script lists its own open descriptors from /proc into a temporary file and renames
        // it to the output name, so that name only appears once the listing is complete.
        f.write("#!/bin/sh\nls -l /proc/$$/fd > \"$0.tmp\" 2>&1; mv \"$0.tmp\" \"" +
                QFile::encodeName(cikti) + "\"\n");
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner));
        // Baslat starts the script without waiting for it; the result below only says the start
        // succeeded.
        QVERIFY(ProgramDosyalari::Baslat(betik));
        // Polls until the renamed listing appears, with QTRY_VERIFY's default timeout.
        QTRY_VERIFY(QFile::exists(cikti));
        QFile c(cikti);
        QVERIFY(c.open(QIODevice::ReadOnly));
        const QByteArray liste = c.readAll();
        // The /proc listing shows each descriptor's target path, so an inherited descriptor would
        // show the database file's name.
        QVERIFY2(!liste.contains("veritabani.fdb"), liste.constData());
        ::close(fd);
    }

    void paketKurulumu_data() {
        QTest::addColumn<QString>("klasor");
        QTest::addColumn<bool>("paket");
        QTest::newRow("/usr/lib/dorvanta") << "/usr/lib/dorvanta" << true;
        QTest::newRow("/usr/bin") << "/usr/bin" << true;
        QTest::newRow("/opt/dorvanta") << "/opt/dorvanta" << false;
        // Shares the text prefix /usr without being under /usr and is not a package install, so
        // the check goes by whole path parts.
        QTest::newRow("/usrx") << "/usrx/bin" << false;
        // A temporary folder is never taken for a package install.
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
        // The signature name replaces the file's last suffix with .imza, or adds .imza when there
        // is no suffix.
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
        // durum picks which single thing the test below breaks; 0 breaks nothing.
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
        // The public key derived from the private key must equal the one generated with it.
        QCOMPARE(Imza::AcikAnahtar(c.gizli), c.acik);
        QByteArray icerik = QByteArray("program dosyası ").repeated(100);
        // The content is signed before any change, so rows 1 and 2 alter it after signing; row 3
        // signs with the other pair but is checked with the first pair's public key.
        QString imza = *Imza::Imzala(icerik, (durum == 3 ? baska : c).gizli);
        QString anahtar = QString::fromLatin1(c.acik.toBase64());
        if (durum == 1) icerik[10] = 'X';
        if (durum == 2) icerik.chop(1);
        // Text that is no signature at all gets a different reason than a well-formed signature
        // that does not match.
        if (durum == 4) imza = QStringLiteral("abc");
        if (durum == 5) imza.clear();
        if (durum == 6) anahtar.clear();
        // A short base64 text that decodes but is no valid key, as opposed to the empty key of row
        // 6.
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
