/*
 * Creates a new, empty Firebird database through the client library's isc_create_database, with a
 * parameter block built by hand. The target is either a local file for the embedded engine, which
 * is refused if it already exists and whose folder is created first, or "host:path" on a server.
 * The block asks for the user, the password when one is given, WIN1254 as the database character
 * set, UTF8 for the connection, a page size of 8192 and SQL dialect 3. The new attachment is
 * detached right after creation.
 */
#include "core/vtolustur.h"

#include <ibase.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

namespace {
// Each item is a code byte, a length byte and the value, cut to 255 bytes so the length fits in
// one byte. Example: user "SYSDBA" becomes the code, then 6, then six bytes.
void dpbEkle(QByteArray& dpb, char kod, const QByteArray& deger) {
    dpb.append(kod);
    dpb.append(static_cast<char>(qMin<qsizetype>(deger.size(), 255)));
    dpb.append(deger.left(255));
}

QString durumMetni(const ISC_STATUS* durum) {
    QString metin;
    char tampon[1024];
    const ISC_STATUS* p = durum;
    // fb_interpret moves p along the status vector and answers zero at its end, so all the
    // messages are joined with spaces.
    while (fb_interpret(tampon, sizeof tampon, &p)) {
        if (!metin.isEmpty()) metin += QLatin1Char(' ');
        metin += QString::fromLocal8Bit(tampon);
    }
    return metin;
}
}  // namespace

bool VeritabaniDosyasiOlustur(const TBaglantiBilgisi& bilgi, QString* hata) {
    QString yol = bilgi.veritabani;
    if (yol.trimmed().isEmpty()) {
        if (hata) *hata = QStringLiteral("Veritabanı yolu boş.");
        return false;
    }
    if (bilgi.yerel) {
        const QFileInfo fi(yol);
        if (fi.exists()) {
            if (hata) *hata = QStringLiteral("Veritabanı dosyası zaten var: %1").arg(yol);
            return false;
        }
        QDir().mkpath(fi.absolutePath());
    }
    QString hedef = yol;
    if (!bilgi.yerel) {
        QString host = bilgi.sunucu.trimmed();
        if (host.isEmpty()) host = QStringLiteral("localhost");
        // Example: server "db1" and path "/data/x.fdb" give "db1:/data/x.fdb"; an empty server
        // name gives "localhost:/data/x.fdb".
        hedef = host + QLatin1Char(':') + yol;
    }
    const QByteArray hedef8 = hedef.toUtf8();

    QByteArray dpb;
    // The parameter block starts with its version byte; the items follow.
    dpb.append(static_cast<char>(isc_dpb_version1));
    dpbEkle(dpb, isc_dpb_user_name,
            (bilgi.kullanici.isEmpty() ? QStringLiteral("SYSDBA") : bilgi.kullanici).toUtf8());
    if (!bilgi.parola.isEmpty()) dpbEkle(dpb, isc_dpb_password, bilgi.parola.toUtf8());
    dpbEkle(dpb, isc_dpb_set_db_charset, QByteArrayLiteral("WIN1254"));
    dpbEkle(dpb, isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    {
        // Page size 8192, little-endian 4-byte value.
        const quint32 sayfa = 8192;
        dpb.append(static_cast<char>(isc_dpb_page_size));
        dpb.append(static_cast<char>(4));
        for (int i = 0; i < 4; ++i) dpb.append(static_cast<char>((sayfa >> (8 * i)) & 0xFF));
    }
    dpb.append(static_cast<char>(isc_dpb_sql_dialect));
    dpb.append(static_cast<char>(4));
    const quint32 lehce = 3;
    // Dialect 3 goes in the same 4-byte little-endian form as the page size, giving the bytes 3,
    // 0, 0, 0.
    for (int i = 0; i < 4; ++i) dpb.append(static_cast<char>((lehce >> (8 * i)) & 0xFF));

    ISC_STATUS_ARRAY durum{};
    isc_db_handle vt = 0;
    if (isc_create_database(durum, static_cast<short>(hedef8.size()), hedef8.constData(), &vt,
                            static_cast<short>(dpb.size()), dpb.constData(), 0)) {
        if (hata) *hata = QStringLiteral("Veritabanı oluşturulamadı: %1").arg(durumMetni(durum));
        return false;
    }
    // Only the creation is needed here, so the new attachment is released at once.
    isc_detach_database(durum, &vt);
    return true;
}
