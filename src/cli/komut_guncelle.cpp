// What the update server needs: a key pair, and a signature beside each file.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cli/cli.h"
#include "update/imza.h"

namespace {

const QString kVarsayilanAnahtar = QStringLiteral("dorvanta-guncelleme.anahtar");

bool anahtarSecenegi(const QStringList& a, int& i, QString* yol, TCliOrtam& o) {
    if (i + 1 >= a.size()) {
        o.err << a[i] << " bir değer bekliyor." << Qt::endl;
        return false;
    }
    *yol = a[++i];
    return true;
}

const TCliKomut kAnahtarUret(
    QStringLiteral("update keygen"),
    QStringLiteral("update keygen [--key ANAHTAR_DOSYASI]   güncelleme için imza anahtarı üretir"),
    [](const QStringList& a, TCliOrtam& o) {
        QString yol = kVarsayilanAnahtar;
        for (int i = 0; i < a.size(); ++i) {
            if (a[i] == QLatin1String("--key")) {
                if (!anahtarSecenegi(a, i, &yol, o)) return 2;
            } else {
                o.err << "Kullanım: dorvanta-cli update keygen [--key ANAHTAR_DOSYASI]" << Qt::endl;
                return 2;
            }
        }
        Imza::TAnahtarCifti c = Imza::AnahtarUret();
        const TSonuc s = Imza::GizliAnahtarYaz(yol, c.gizli);
        c.gizli.fill('\0');
        if (!s) {
            o.err << s.mesaj() << Qt::endl;
            return 1;
        }
        o.out << "Gizli anahtar yazıldı (yalnız sahibi okuyabilir): " << yol << Qt::endl;
        o.out << "Açık anahtar (Dorvanta.ini, [GUNCELLEME] AcikAnahtar):" << Qt::endl;
        o.out << QString::fromLatin1(c.acik.toBase64()) << Qt::endl;
        return 0;
    });

const TCliKomut kImzala(
    QStringLiteral("update sign"),
    QStringLiteral("update sign DOSYA [--key ANAHTAR_DOSYASI]   dosyanın imzasını yanına yazar"),
    [](const QStringList& a, TCliOrtam& o) {
        QString yol = kVarsayilanAnahtar, dosya;
        for (int i = 0; i < a.size(); ++i) {
            if (a[i] == QLatin1String("--key")) {
                if (!anahtarSecenegi(a, i, &yol, o)) return 2;
            } else if (dosya.isEmpty() && !a[i].startsWith(QLatin1String("--"))) {
                dosya = a[i];
            } else {
                dosya.clear();
                break;
            }
        }
        if (dosya.isEmpty()) {
            o.err << "Kullanım: dorvanta-cli update sign DOSYA [--key ANAHTAR_DOSYASI]" << Qt::endl;
            return 2;
        }
        TDegerSonucu<QByteArray> gizli = Imza::GizliAnahtarOku(yol);
        if (!gizli) {
            o.err << gizli.mesaj() << Qt::endl;
            return 1;
        }
        QFile f(dosya);
        if (!f.open(QIODevice::ReadOnly)) {
            o.err << "Dosya okunamadı: " << dosya << " (" << f.errorString() << ")" << Qt::endl;
            return 1;
        }
        const QByteArray icerik = f.readAll();
        QByteArray anahtar = std::move(gizli).deger();
        const TDegerSonucu<QString> imza = Imza::Imzala(icerik, anahtar);
        anahtar.fill('\0');
        if (!imza) {
            o.err << imza.mesaj() << Qt::endl;
            return 1;
        }
        const QFileInfo fi(dosya);
        const QString hedef = fi.dir().filePath(Imza::ImzaDosyasiAdi(fi.fileName()));
        QFile out(hedef);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write((*imza + QLatin1Char('\n')).toLatin1()) < 0 || !out.flush()) {
            o.err << "İmza yazılamadı: " << hedef << " (" << out.errorString() << ")" << Qt::endl;
            return 1;
        }
        o.out << "İmza yazıldı: " << hedef << Qt::endl;
        return 0;
    });

}  // namespace
