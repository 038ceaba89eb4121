#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "testprogram.h"
#include "update/imza.h"

namespace {
QString cli() {
    return QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli");
}
}  // namespace

class TstGuncellemeCli : public QObject {
    Q_OBJECT
  private slots:
    // keygen writes the private key for its owner only and prints the public key,
    // never the private one; sign writes a signature the public key accepts.
    void anahtarVeImza() {
        QTemporaryDir d;
        const QString anahtar = d.filePath(QStringLiteral("anahtar"));
        TProgramSonucu r = ProgramCalistir(cli(), {"update", "keygen", "--key", anahtar});
        QVERIFY2(r.kod == 0, qPrintable(r.err));
        QCOMPARE(QFile::permissions(anahtar) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const TDegerSonucu<QByteArray> gizli = Imza::GizliAnahtarOku(anahtar);
        QVERIFY2(gizli.basarili(), qPrintable(gizli.mesaj()));
        const QString acik = QString::fromLatin1(Imza::AcikAnahtar(*gizli).toBase64());
        QVERIFY(r.out.contains(acik));
        QVERIFY(!r.out.contains(QString::fromLatin1(gizli->toBase64())));
        QVERIFY(!r.err.contains(QString::fromLatin1(gizli->toBase64())));

        // Never over an existing key.
        r = ProgramCalistir(cli(), {"update", "keygen", "--key", anahtar});
        QVERIFY(r.kod != 0);
        QVERIFY2(r.err.contains(QStringLiteral("zaten var")), qPrintable(r.err));
        QCOMPARE(*Imza::GizliAnahtarOku(anahtar), *gizli);

        const QString program = d.filePath(QStringLiteral("Dorvanta"));
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("program içeriği");
        f.close();
        r = ProgramCalistir(cli(), {"update", "sign", program, "--key", anahtar});
        QVERIFY2(r.kod == 0, qPrintable(r.err));
        QFile imza(d.filePath(QStringLiteral("Dorvanta.imza")));
        QVERIFY(imza.open(QIODevice::ReadOnly));
        const TSonuc s =
            Imza::Dogrula("program içeriği", QString::fromLatin1(imza.readAll()), acik);
        QVERIFY2(s.basarili(), qPrintable(s.mesaj()));
        QVERIFY(!r.out.contains(QString::fromLatin1(gizli->toBase64())));
    }

    // A key file others can read is refused.
    void acikAnahtarDosyasiReddedilir() {
        QTemporaryDir d;
        const QString anahtar = d.filePath(QStringLiteral("anahtar"));
        QVERIFY(Imza::GizliAnahtarYaz(anahtar, Imza::AnahtarUret().gizli).basarili());
        QFile::setPermissions(anahtar, QFile::permissions(anahtar) | QFileDevice::ReadOther);
        const QString program = d.filePath(QStringLiteral("zelvora"));
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        const TProgramSonucu r =
            ProgramCalistir(cli(), {"update", "sign", program, "--key", anahtar});
        QVERIFY(r.kod != 0);
        QVERIFY2(r.err.contains(QStringLiteral("0600")), qPrintable(r.err));
        QVERIFY(!QFile::exists(d.filePath(QStringLiteral("zelvora.imza"))));
    }
};

QTEST_GUILESS_MAIN(TstGuncellemeCli)
#include "tst_guncellemecli.moc"
