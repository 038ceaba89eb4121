/*
 * Reads one table's field flags from ALANLAR into a name-to-flag map inside a transaction of its
 * own, and answers either the map or the first error met.
 */
#include "core/zorunlualanlar.h"

#include <QSqlQuery>

TDegerSonucu<QHash<QString, int>> ZorunluAlanlariOku(const QString& tablo,
                                                     const TVtBaglantisi& vt) {
    if (const TSonuc s = vt.Sagla(); !s) return s;
    QSqlDatabase db = vt.baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QHash<QString, int> alanlar;
    QString hata;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT TRIM(ALAN_AD), ALAN_ZORUNLU FROM ALANLAR "
                                          "WHERE TABLO_AD = ?"),
                           {tablo}, &hata)) {
            // The query error also goes to the connection before the failure is returned.
            vt.HataGoruldu(q.lastError());
            return TSonuc::hata(hata);
        }
        while (q.next()) alanlar.insert(q.value(0).toString(), q.value(1).toInt());
    }
    // The query is closed in the block above before the commit; a failed commit discards the map
    // already read.
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return alanlar;
}
