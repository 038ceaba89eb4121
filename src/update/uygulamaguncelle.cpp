#include "update/uygulamaguncelle.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include "core/dm1.h"
#include "update/guncelleme.h"
#include "update/manifest.h"

namespace {
bool ayniIcerik(const QString& yol, const QByteArray& icerik) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly) || f.size() != icerik.size()) return false;
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return false;
    return h.result() == QCryptographicHash::hash(icerik, QCryptographicHash::Sha256);
}
}  // namespace

TUygulamaGuncellemesi UygulamayiGuncelle(QSqlDatabase db, const QString& klasor,
                                         const QString& acikAnahtar, const QString& mevcutSurum,
                                         qint64 enBuyuk) {
    TUygulamaGuncellemesi g;
    QString surum;
    auto reddet = [&](const QString& neden) {
        g.tur = TUygulamaGuncellemesi::Reddedildi;
        g.mesaj = QStringLiteral(
                      "Veritabanındaki yeni program dosyası (sürüm %1) reddedildi: %2\n"
                      "Program dosyası değiştirilmedi; yöneticinize haber veriniz.")
                      .arg(surum, neden);
        return g;
    };
    {
        QSqlQuery q(db);
        // An unreadable version counts as none: the login goes on.
        if (!SorguCalistir(q, QStringLiteral("SELECT UYG_SURUMNU FROM AYARLAR"), {}) || !q.next())
            return g;
        surum = q.value(0).toString();
    }
    if (surum.isEmpty() || surum == mevcutSurum) return g;
    // The package manager replaces a system installation's files.
    if (ProgramDosyalari::PaketKurulumuMu(klasor)) return g;
    const QFileInfo k(klasor);
    if (!k.isDir() || !k.isWritable()) {
        qWarning("Program klasörüne yazılamıyor; veritabanındaki %s sürümü alınmadı.",
                 qUtf8Printable(surum));
        return g;
    }
    // The size, the manifest and the content come from one statement, so from one
    // version of the row: a writer between a size check and a read cannot slip a
    // larger file past the cap. A file over the cap comes back without its content.
    QByteArray icerik, hizmet, manifestMetni;
    QString manifestImzasi;
    {
        QSqlQuery q(db);
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT UYG_SURUMNU, UYG_MANIFEST, UYG_MANIFEST_IMZA, "
                                          "OCTET_LENGTH(UYG_1), "
                                          "CASE WHEN OCTET_LENGTH(UYG_1) <= ? THEN UYG_1 END, "
                                          "CASE WHEN OCTET_LENGTH(UYG_2) <= ? THEN UYG_2 END "
                                          "FROM AYARLAR"),
                           {enBuyuk, enBuyuk}) ||
            !q.next() || q.value(3).isNull())
            return g;
        surum = q.value(0).toString();
        if (surum.isEmpty() || surum == mevcutSurum) return g;
        // A version stored by an older program (one signature per file, none over
        // the version) is no offer: the administrator stores it again.
        if (q.value(1).isNull()) {
            qWarning("Veritabanındaki %s sürümünün güncelleme listesi yok; alınmadı.",
                     qUtf8Printable(surum));
            return g;
        }
        if (q.value(3).toLongLong() > enBuyuk)
            return reddet(
                QStringLiteral("dosya izin verilenden büyük (en çok %1 bayt).").arg(enBuyuk));
        manifestMetni = q.value(1).toByteArray();
        manifestImzasi = q.value(2).toString();
        icerik = q.value(4).toByteArray();
        hizmet = q.value(5).toByteArray();
    }
    if (icerik.isEmpty()) return g;
    const QString hedef = QDir(klasor).filePath(ProgramDosyalari::Program());
    // Stored under a version text that is not the file's own: taking it again at
    // every login would never end.
    if (ayniIcerik(hedef, icerik)) return g;

    const TDegerSonucu<TManifest> m =
        Manifest::Dogrula(manifestMetni, manifestImzasi, acikAnahtar, ProgramAdi(), PlatformAdi());
    if (!m) return reddet(m.mesaj());
    if (m->surum != surum)
        return reddet(QStringLiteral("kayıtlı sürüm (%1) güncelleme listesindekinden (%2) farklı.")
                          .arg(surum, m->surum));
    const std::optional<int> fark = SurumKarsilastir(m->surum, mevcutSurum);
    if (!fark)
        return reddet(
            QStringLiteral("çalışan sürüm (%1) ile karşılaştırılamıyor.").arg(mevcutSurum));
    if (*fark < 0 && !m->geriDonus)
        return reddet(QStringLiteral("çalışan sürümden (%1) eski ve geri dönüş olarak "
                                     "imzalanmamış.")
                          .arg(mevcutSurum));
    // The file must be the one listed under this program's own name: the rate
    // service's file, rightly signed, is still not this program.
    if (const TSonuc d = Manifest::DosyaDogrula(*m, ProgramDosyalari::Program(), icerik); !d)
        return reddet(d.mesaj());
    // The row is taken whole or not at all: a rate service that is not the listed
    // one means someone changed what the administrator stored.
    if (const TSonuc d = Manifest::DosyaDogrula(*m, ProgramDosyalari::Hizmet(), hizmet); !d)
        return reddet(d.mesaj());
    if (const TSonuc s = ProgramDosyalari::YerineKoy(klasor, ProgramDosyalari::Program(), icerik);
        !s) {
        g.tur = TUygulamaGuncellemesi::Hata;
        g.mesaj = s.mesaj();
        return g;
    }
    g.tur = TUygulamaGuncellemesi::Guncellendi;
    return g;
}
