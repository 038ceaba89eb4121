#include "access/oturum.h"

#include <QSqlQuery>

#include "core/dm1.h"
#include "core/metin.h"
#include "core/parola.h"

QString GirisAnahtari(const QString& ad) {
    QString k = TurkceBuyukHarf(ad.trimmed());
    if (k == QStringLiteral("ADMİN")) k = QStringLiteral("ADMIN");
    return k;
}

namespace {
// Firebird compares VARCHARs without trailing blanks; so does the rights lookup.
QString sagKirp(QString s) {
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}
}  // namespace

TGirisSonucu KullaniciGirisi(const QString& ad, const QString& parola) {
    TGirisSonucu sonuc;
    if (!dm1 || !dm1->BagliMi()) return sonuc;
    const QString anahtar = GirisAnahtari(ad);
    // An empty password is no check at all, whatever an older row may hold.
    if (anahtar.isEmpty() || parola.isEmpty()) return sonuc;

    struct Satir {
        int pk;
        QString ad, parola;
        QVariant yetki;
    };
    QList<Satir> satirlar;
    {
        // The names are compared here, not with the database's UPPER, which does not
        // know the Turkish dotted and dotless i.
        QSqlQuery q(dm1->baglanti());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, PAROLA, YETKI FROM "
                                   "YETKILILER ORDER BY PK_YETKILILER")))
            return sonuc;
        while (q.next())
            satirlar.append(
                {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3)});
    }

    for (const Satir& s : satirlar) {
        if (GirisAnahtari(s.ad) != anahtar) continue;
        const TParolaSonucu p = ParolaDogrula(parola, s.parola);
        if (!p.eslesti) continue;
        sonuc.bulundu = true;
        sonuc.kullanici = s.ad.trimmed();
        if (p.duzMetin)
            dm1->Calistir(QStringLiteral("UPDATE YETKILILER SET PAROLA=? WHERE PK_YETKILILER=?"),
                          {ParolaSakla(parola), s.pk});
        break;
    }
    if (!sonuc.bulundu) return sonuc;

    // The rights of the row whose name equals the signed-in name exactly.
    for (const Satir& s : satirlar) {
        if (sagKirp(s.ad) == sonuc.kullanici) {
            sonuc.yetki = s.yetki.isNull() ? 0 : s.yetki.toInt();
            break;
        }
    }
    return sonuc;
}
