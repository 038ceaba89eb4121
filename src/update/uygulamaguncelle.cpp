#include "update/uygulamaguncelle.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include "core/dm1.h"
#include "update/guncelleme.h"
#include "update/imza.h"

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
    // The size, the signature and the content come from one statement, so from one
    // version of the row: a writer between a size check and a read cannot slip a
    // larger file past the cap. A file over the cap comes back without its content.
    QByteArray icerik;
    QString imza;
    {
        QSqlQuery q(db);
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT UYG_SURUMNU, UYG_1_IMZA, OCTET_LENGTH(UYG_1), "
                                          "CASE WHEN OCTET_LENGTH(UYG_1) <= ? THEN UYG_1 END "
                                          "FROM AYARLAR"),
                           {enBuyuk}) ||
            !q.next() || q.value(2).isNull())
            return g;
        surum = q.value(0).toString();
        if (surum.isEmpty() || surum == mevcutSurum) return g;
        if (q.value(2).toLongLong() > enBuyuk) {
            g.tur = TUygulamaGuncellemesi::Reddedildi;
            g.mesaj = QStringLiteral(
                          "Veritabanındaki yeni program dosyası (sürüm %1) reddedildi: "
                          "dosya izin verilenden büyük (en çok %2 bayt).\n"
                          "Program dosyası değiştirilmedi; yöneticinize haber veriniz.")
                          .arg(surum)
                          .arg(enBuyuk);
            return g;
        }
        icerik = q.value(3).toByteArray();
        imza = q.value(1).toString();
    }
    if (icerik.isEmpty()) return g;
    const QString hedef = QDir(klasor).filePath(ProgramDosyalari::Program());
    // Stored under a version text that is not the file's own: taking it again at
    // every login would never end.
    if (ayniIcerik(hedef, icerik)) return g;

    if (const TSonuc d = Imza::Dogrula(icerik, imza, acikAnahtar); !d) {
        g.tur = TUygulamaGuncellemesi::Reddedildi;
        g.mesaj = QStringLiteral(
                      "Veritabanındaki yeni program dosyası (sürüm %1) reddedildi: %2\n"
                      "Program dosyası değiştirilmedi; yöneticinize haber veriniz.")
                      .arg(surum, d.mesaj());
        return g;
    }
    if (const TSonuc s = ProgramDosyalari::YerineKoy(klasor, ProgramDosyalari::Program(), icerik);
        !s) {
        g.tur = TUygulamaGuncellemesi::Hata;
        g.mesaj = s.mesaj();
        return g;
    }
    g.tur = TUygulamaGuncellemesi::Guncellendi;
    return g;
}
