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
    if (!dm1 || !dm1->vt().BagliMi()) {
        sonuc.hata = QStringLiteral("Veritabanına bağlı değil.");
        return sonuc;
    }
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
        QSqlQuery q(dm1->vt().baglanti());
        q.setForwardOnly(true);
        QString hata;
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, PAROLA, YETKI FROM "
                                          "YETKILILER ORDER BY PK_YETKILILER"),
                           {}, &hata)) {
            sonuc.hata = QStringLiteral("Kullanıcılar okunamadı: %1").arg(hata);
            return sonuc;
        }
        while (q.next())
            satirlar.append(
                {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3)});
    }

    bool agirDenetim = false;  // an Argon2id check ran
    for (const Satir& s : satirlar) {
        if (GirisAnahtari(s.ad) != anahtar) continue;
        agirDenetim = agirDenetim || ParolaSaklanmisMi(s.parola);
        const TParolaSonucu p = ParolaDogrula(parola, s.parola);
        if (!p.eslesti) continue;
        sonuc.bulundu = true;
        sonuc.kullanici = s.ad.trimmed();
        if (p.duzMetin) {
            const QString saklanan = ParolaSakla(parola);
            const TSonuc yazildi =
                saklanan.isEmpty()
                    ? TSonuc::hata(QStringLiteral("parola saklanamadı"))
                    : dm1->vt().Calistir(
                          QStringLiteral("UPDATE YETKILILER SET PAROLA=? WHERE PK_YETKILILER=?"),
                          {saklanan, s.pk});
            if (!yazildi) {
                sonuc.uyari = QStringLiteral(
                                  "\"%1\" kullanıcısının eski biçimdeki parolası "
                                  "değiştirilemedi; bir sonraki girişte yeniden denenecek: %2")
                                  .arg(sonuc.kullanici, yazildi.mesaj());
                qWarning("%s", qUtf8Printable(sonuc.uyari));
            }
        }
        break;
    }
    // No Argon2id check ran (no such name, or only plain passwords): spend one.
    if (!agirDenetim) SahteParolaDogrula(parola);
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
