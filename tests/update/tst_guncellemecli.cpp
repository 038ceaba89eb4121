/*
 * Runs the built command-line tool as a child process and checks its update subcommands from
 * outside. keygen must create an owner-only key file and print only the public key, and sign must
 * write a manifest and its signature into the folder it is given. Each test works in its own
 * temporary directory, and the helpers below write and read files there by name. The tool's output
 * is read back through the library's own signature and manifest readers, so tool and library must
 * agree on the format. A sign run that fails must leave neither output file behind.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "testprogram.h"
#include "update/imza.h"
#include "update/manifest.h"

namespace {
// Path of the tool under test, joined at compile time from the build's binary-directory macro and
// the tool's file name.
QString cli() {
    return QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli");
}
// If the file cannot be opened, nothing is written and no error is raised; a later check on the
// tool's result is what shows it.
void yaz(const QTemporaryDir& d, const QString& ad, const QByteArray& icerik) {
    QFile f(d.filePath(ad));
    if (f.open(QIODevice::WriteOnly)) f.write(icerik);
}
// A missing or unreadable file gives an empty array, so the verification that consumes it fails
// instead of the read.
QByteArray oku(const QTemporaryDir& d, const QString& ad) {
    QFile f(d.filePath(ad));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TstGuncellemeCli : public QObject {
    Q_OBJECT
  private slots:
    // keygen writes the private key for its owner only and prints the public key,
    // never the private one; sign writes a manifest of the folder's programs and
    // its signature, which the public key accepts.
    void anahtarVeImza() {
        QTemporaryDir d;
        const QString anahtar = d.filePath(QStringLiteral("anahtar"));
        // The result carries the child's exit code, stdout and stderr; stderr is passed to
        // QVERIFY2 so a failure shows the tool's own message.
        TProgramSonucu r = ProgramCalistir(cli(), {"update", "keygen", "--key", anahtar});
        QVERIFY2(r.kod == 0, qPrintable(r.err));
        // Removing the current-user read and write bits leaves the owner bits plus any group,
        // other or execute bits, so the comparison only holds when the file is exactly owner read
        // and write.
        QCOMPARE(QFile::permissions(anahtar) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The key is read back through the library, and the public key's base64 text derived from
        // it is what stdout must contain.
        const TDegerSonucu<QByteArray> gizli = Imza::GizliAnahtarOku(anahtar);
        QVERIFY2(gizli.basarili(), qPrintable(gizli.mesaj()));
        const QString acik = QString::fromLatin1(Imza::AcikAnahtar(*gizli).toBase64());
        QVERIFY(r.out.contains(acik));
        // The private key's base64 must appear on neither stream, here or after sign below.
        QVERIFY(!r.out.contains(QString::fromLatin1(gizli->toBase64())));
        QVERIFY(!r.err.contains(QString::fromLatin1(gizli->toBase64())));

        // Never over an existing key.
        r = ProgramCalistir(cli(), {"update", "keygen", "--key", anahtar});
        QVERIFY(r.kod != 0);
        QVERIFY2(r.err.contains(QStringLiteral("zaten var")), qPrintable(r.err));
        // The stored bytes must still equal the first key, so the refused second run did not
        // overwrite it.
        QCOMPARE(*Imza::GizliAnahtarOku(anahtar), *gizli);

        const QMap<QString, QByteArray> programlar{{"Dorvanta", "program içeriği"},
                                                   {"zelvora", "hizmet içeriği"}};
        // The program files go into the same folder as the key, so that folder is what sign lists.
        for (auto it = programlar.begin(); it != programlar.end(); ++it) yaz(d, it.key(), *it);
        // The lower bound is one second early because the manifest time keeps whole seconds only,
        // and a time truncated within the current second would otherwise fall before now.
        const QDateTime once = QDateTime::currentDateTimeUtc().addSecs(-1);
        r = ProgramCalistir(cli(), {"update", "sign", d.path(), "--version", "1.0.29.2500",
                                    "--target", "linux-x86_64", "--key", anahtar});
        QVERIFY2(r.kod == 0, qPrintable(r.err));
        QVERIFY(!r.out.contains(QString::fromLatin1(gizli->toBase64())));
        // Verification takes the manifest bytes, the signature text, the public key, the expected
        // program name and the target, and fails with a message on any mismatch.
        const TDegerSonucu<TManifest> m = Manifest::Dogrula(
            oku(d, Manifest::kDosyaAdi), QString::fromLatin1(oku(d, Manifest::kImzaAdi)), acik,
            QStringLiteral("Dorvanta"), QStringLiteral("linux-x86_64"));
        QVERIFY2(m.basarili(), qPrintable(m.mesaj()));
        QCOMPARE(m->surum, QStringLiteral("1.0.29.2500"));
        QVERIFY(!m->geriDonus);
        QVERIFY(m->tarih >= once && m->tarih <= QDateTime::currentDateTimeUtc());
        // Only the two program files are listed; the key file in the same folder is not.
        QCOMPARE(m->dosyalar.size(), 2);
        for (auto it = programlar.begin(); it != programlar.end(); ++it) {
            // Each listed file must match the size and hash of the content written above.
            const TSonuc s = Manifest::DosyaDogrula(*m, it.key(), *it);
            QVERIFY2(s.basarili(), qPrintable(s.mesaj()));
        }

        // A rollback says so; a Windows folder lists its own names.
        for (const QString ad : {"Dorvanta.exe", "Zelvora.exe"}) yaz(d, ad, ad.toUtf8());
        r = ProgramCalistir(cli(), {"update", "sign", d.path(), "--version", "1.0.27.1",
                                    "--rollback", "--target", "windows-x86_64", "--key", anahtar});
        QVERIFY2(r.kod == 0, qPrintable(r.err));
        // Parsed without a signature check, because only the rollback flag, platform and names are
        // checked here.
        const TDegerSonucu<TManifest> g = TManifest::Coz(oku(d, Manifest::kDosyaAdi));
        QVERIFY2(g.basarili(), qPrintable(g.mesaj()));
        QVERIFY(g->geriDonus);
        QCOMPARE(g->platform, QStringLiteral("windows-x86_64"));
        // The bare name is not listed even though that file is still in the folder, so the target
        // decides which names are taken.
        QVERIFY(g->Dosya(QStringLiteral("Zelvora.exe")) && !g->Dosya(QStringLiteral("zelvora")));
    }

    // A folder without one of the programs, or a version that is no version, gets
    // no manifest at all.
    void eksikKlasorImzalanmaz_data() {
        QTest::addColumn<QString>("eksik");
        QTest::addColumn<QString>("surum");
        QTest::addColumn<QString>("neden");
        // The first row leaves one program file out; in the second row the empty name matches no
        // file, so both files exist and only the version is wrong.
        QTest::newRow("zelvora yok") << "zelvora"
                                     << "1.0.29.2500"
                                     << "okunamadı";
        QTest::newRow("sürüm harfli") << ""
                                      << "1.0.29b"
                                      << "Sürüm geçersiz";
    }
    void eksikKlasorImzalanmaz() {
        QFETCH(QString, eksik);
        QFETCH(QString, surum);
        QFETCH(QString, neden);
        QTemporaryDir d;
        const QString anahtar = d.filePath(QStringLiteral("anahtar"));
        // The key is made through the library instead of keygen, so only sign is exercised.
        QVERIFY(Imza::GizliAnahtarYaz(anahtar, Imza::AnahtarUret().gizli).basarili());
        for (const QString ad : {"Dorvanta", "zelvora"})
            if (ad != eksik) yaz(d, ad, "x");
        const TProgramSonucu r =
            ProgramCalistir(cli(), {"update", "sign", d.path(), "--version", surum, "--target",
                                    "linux-x86_64", "--key", anahtar});
        QVERIFY(r.kod != 0);
        // The error text must name the reason given by the row.
        QVERIFY2(r.err.contains(neden), qPrintable(r.err));
        // On either failure neither the manifest nor the signature may exist afterwards.
        QVERIFY(!QFile::exists(d.filePath(Manifest::kDosyaAdi)));
        QVERIFY(!QFile::exists(d.filePath(Manifest::kImzaAdi)));
    }

    // A key file others can read is refused.
    void acikAnahtarDosyasiReddedilir() {
        QTemporaryDir d;
        const QString anahtar = d.filePath(QStringLiteral("anahtar"));
        QVERIFY(Imza::GizliAnahtarYaz(anahtar, Imza::AnahtarUret().gizli).basarili());
        // Adds read-for-others to an otherwise valid key file; sign must refuse it before writing
        // anything.
        QFile::setPermissions(anahtar, QFile::permissions(anahtar) | QFileDevice::ReadOther);
        for (const QString ad : {"Dorvanta", "zelvora"}) yaz(d, ad, "x");
        const TProgramSonucu r =
            ProgramCalistir(cli(), {"update", "sign", d.path(), "--version", "1.0.29.2500",
                                    "--target", "linux-x86_64", "--key", anahtar});
        QVERIFY(r.kod != 0);
        // The refusal message must mention the 0600 mode.
        QVERIFY2(r.err.contains(QStringLiteral("0600")), qPrintable(r.err));
        QVERIFY(!QFile::exists(d.filePath(Manifest::kDosyaAdi)));
        QVERIFY(!QFile::exists(d.filePath(Manifest::kImzaAdi)));
    }
};

// QTEST_GUILESS_MAIN gives the test a QCoreApplication, which is enough because only processes and
// files are involved.
QTEST_GUILESS_MAIN(TstGuncellemeCli)
#include "tst_guncellemecli.moc"
