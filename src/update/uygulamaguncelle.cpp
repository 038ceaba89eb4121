#include "update/uygulamaguncelle.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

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

// What the settings row holds for the update, read in one statement.
struct TKayitliGuncelleme {
    QString surum;
    QByteArray manifest;
    QString manifestImzasi;
    qint64 boyut = 0;
    QByteArray icerik;  // empty when over the cap
    QByteArray hizmet;
};

// The stored version when it differs from the running one and this folder takes
// updates; empty otherwise (an unreadable version counts as none: the login goes on).
QString alinacakSurum(QSqlDatabase db, const QString& klasor, const QString& mevcutSurum) {
    QString surum;
    {
        QSqlQuery q(db);
        if (!SorguCalistir(q, QStringLiteral("SELECT UYG_SURUMNU FROM AYARLAR"), {}) || !q.next())
            return {};
        surum = q.value(0).toString();
    }
    if (surum.isEmpty() || surum == mevcutSurum) return {};
    // The package manager replaces a system installation's files.
    if (ProgramDosyalari::PaketKurulumuMu(klasor)) return {};
    const QFileInfo k(klasor);
    if (!k.isDir() || !k.isWritable()) {
        qWarning("Program klasörüne yazılamıyor; veritabanındaki %s sürümü alınmadı.",
                 qUtf8Printable(surum));
        return {};
    }
    return surum;
}

// The size, the manifest and the content come from one statement, so from one
// version of the row: a writer between a size check and a read cannot slip a
// larger file past the cap. A file over the cap comes back without its content.
std::optional<TKayitliGuncelleme> kayitliGuncellemeyiOku(QSqlDatabase db, qint64 enBuyuk) {
    QSqlQuery q(db);
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT UYG_SURUMNU, UYG_MANIFEST, UYG_MANIFEST_IMZA, "
                                      "OCTET_LENGTH(UYG_1), "
                                      "CASE WHEN OCTET_LENGTH(UYG_1) <= ? THEN UYG_1 END, "
                                      "CASE WHEN OCTET_LENGTH(UYG_2) <= ? THEN UYG_2 END "
                                      "FROM AYARLAR"),
                       {enBuyuk, enBuyuk}) ||
        !q.next() || q.value(3).isNull())
        return std::nullopt;
    TKayitliGuncelleme k;
    k.surum = q.value(0).toString();
    k.manifest = q.value(1).toByteArray();
    k.manifestImzasi = q.value(2).toString();
    k.boyut = q.value(3).toLongLong();
    k.icerik = q.value(4).toByteArray();
    k.hizmet = q.value(5).toByteArray();
    return k;
}

// Why the stored row may not replace this program; success when it may.
TSonuc manifestiDenetle(const TKayitliGuncelleme& k, const QString& acikAnahtar,
                        const QString& mevcutSurum) {
    const TDegerSonucu<TManifest> m =
        Manifest::Dogrula(k.manifest, k.manifestImzasi, acikAnahtar, ProgramAdi(), PlatformAdi());
    if (!m) return m.sonuc();
    if (m->surum != k.surum)
        return TSonuc::hata(
            QStringLiteral("kayıtlı sürüm (%1) güncelleme listesindekinden (%2) farklı.")
                .arg(k.surum, m->surum));
    const std::optional<int> fark = SurumKarsilastir(m->surum, mevcutSurum);
    if (!fark)
        return TSonuc::hata(
            QStringLiteral("çalışan sürüm (%1) ile karşılaştırılamıyor.").arg(mevcutSurum));
    if (*fark < 0 && !m->geriDonus)
        return TSonuc::hata(QStringLiteral("çalışan sürümden (%1) eski ve geri dönüş olarak "
                                           "imzalanmamış.")
                                .arg(mevcutSurum));
    // The file must be the one listed under this program's own name: the rate
    // service's file, rightly signed, is still not this program.
    if (const TSonuc d = Manifest::DosyaDogrula(*m, ProgramDosyalari::Program(), k.icerik); !d)
        return d;
    // The row is taken whole or not at all: a rate service that is not the listed
    // one means someone changed what the administrator stored.
    return Manifest::DosyaDogrula(*m, ProgramDosyalari::Hizmet(), k.hizmet);
}
}  // namespace

TUygulamaGuncellemesi UygulamayiGuncelle(QSqlDatabase db, const QString& klasor,
                                         const QString& acikAnahtar, const QString& mevcutSurum,
                                         qint64 enBuyuk) {
    TUygulamaGuncellemesi g;
    QString surum = alinacakSurum(db, klasor, mevcutSurum);
    auto reddet = [&](const QString& neden) {
        g.tur = TUygulamaGuncellemesi::Reddedildi;
        g.mesaj = QStringLiteral(
                      "Veritabanındaki yeni program dosyası (sürüm %1) reddedildi: %2\n"
                      "Program dosyası değiştirilmedi; yöneticinize haber veriniz.")
                      .arg(surum, neden);
        return g;
    };
    if (surum.isEmpty()) return g;
    const std::optional<TKayitliGuncelleme> k = kayitliGuncellemeyiOku(db, enBuyuk);
    if (!k) return g;
    surum = k->surum;
    if (surum.isEmpty() || surum == mevcutSurum) return g;
    // A version stored by an older program (one signature per file, none over
    // the version) is no offer: the administrator stores it again.
    if (k->manifest.isNull()) {
        qWarning("Veritabanındaki %s sürümünün güncelleme listesi yok; alınmadı.",
                 qUtf8Printable(surum));
        return g;
    }
    if (k->boyut > enBuyuk)
        return reddet(QStringLiteral("dosya izin verilenden büyük (en çok %1 bayt).").arg(enBuyuk));
    if (k->icerik.isEmpty()) return g;
    // Stored under a version text that is not the file's own: taking it again at
    // every login would never end.
    if (ayniIcerik(QDir(klasor).filePath(ProgramDosyalari::Program()), k->icerik)) return g;
    if (const TSonuc d = manifestiDenetle(*k, acikAnahtar, mevcutSurum); !d)
        return reddet(d.mesaj());
    if (const TSonuc s =
            ProgramDosyalari::YerineKoy(klasor, ProgramDosyalari::Program(), k->icerik);
        !s) {
        g.tur = TUygulamaGuncellemesi::Hata;
        g.mesaj = s.mesaj();
        return g;
    }
    g.tur = TUygulamaGuncellemesi::Guncellendi;
    return g;
}
