#include "access/kullanicilar.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/dm1.h"
#include "core/parola.h"

QStringList YetkiAdlari() {
    return {QStringLiteral("Teklif Hazırlayıcı"), QStringLiteral("Yönetici"),
            QStringLiteral("Özel")};
}

bool YerlesikKullaniciMi(const QString& ad) {
    return ad == kYerlesikKullanici;
}

QString KullaniciDenetle(const TKullaniciGirdisi& g) {
    if (g.yeni) {
        const QString ad = g.ad.trimmed();
        if (ad.isEmpty()) return QStringLiteral("Kullanıcı adı boş olmamalı!");
        if (dm1->SorguVarMi(QStringLiteral("SELECT 1 FROM YETKILILER WHERE KULLANICI_AD=?"), {ad}))
            return QStringLiteral(
                "Bu kullanıcı adı halen kullanılmaktadır! Başka bir kullanıcı adı deneyiniz.");
    }
    if (g.tamAd.trimmed().isEmpty()) return QStringLiteral("Kullanıcı tam adını doldurunuz!");
    const bool parolaKalsin = !g.yeni && g.parola.isEmpty() && g.parolaTekrar.isEmpty();
    if (!parolaKalsin) {
        if (g.parola.size() < kEnKisaParola)
            return QStringLiteral("Parola en az 4 karakter uzunluğunda olmalı!");
        if (g.parola != g.parolaTekrar) return QStringLiteral("Parola, tekrarı ile uyuşmuyor!");
    }
    return {};
}

int KullaniciKaydet(const TKullaniciGirdisi& g, QString* hata) {
    const bool parolaKalsin = !g.yeni && g.parola.isEmpty() && g.parolaTekrar.isEmpty();
    QString saklanan;
    if (!parolaKalsin) {
        saklanan = ParolaSakla(g.parola);
        if (saklanan.isEmpty()) {
            if (hata) *hata = QStringLiteral("Parola saklanamadı.");
            return 0;
        }
    }
    if (g.yeni) {
        // The key comes from the insert trigger; read it back by the new name.
        const QString ad = g.ad.trimmed();
        if (!dm1->Calistir(
                QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, PAROLA) "
                               "VALUES (?, ?, ?)"),
                {ad, g.tamAd, saklanan}, hata))
            return 0;
        return dm1->SorguTamsayi(
            QStringLiteral("SELECT MAX(PK_YETKILILER) FROM YETKILILER WHERE KULLANICI_AD=?"), {ad});
    }
    const bool ok =
        parolaKalsin
            ? dm1->Calistir(
                  QStringLiteral("UPDATE YETKILILER SET KULLANICI_TAMAD=? WHERE PK_YETKILILER=?"),
                  {g.tamAd, g.pk}, hata)
            : dm1->Calistir(QStringLiteral("UPDATE YETKILILER SET KULLANICI_TAMAD=?, PAROLA=? "
                                           "WHERE PK_YETKILILER=?"),
                            {g.tamAd, saklanan, g.pk}, hata);
    return ok ? g.pk : 0;
}

namespace {
QList<TKullanici> oku(const QString& sql, const QVariantList& p) {
    QList<TKullanici> liste;
    if (!dm1 || !dm1->BagliMi()) return liste;
    QSqlQuery q(dm1->baglanti());
    q.setForwardOnly(true);
    if (!SorguCalistir(q, sql, p)) return liste;
    while (q.next())
        liste.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).isNull() ? 0 : q.value(3).toInt()});
    return liste;
}

bool yerlesikMi(int pk) {
    return YerlesikKullaniciMi(dm1->SorguMetin(
        QStringLiteral("SELECT KULLANICI_AD FROM YETKILILER WHERE PK_YETKILILER=?"), {pk}));
}
}  // namespace

QList<TKullanici> KullanicilariOku() {
    return oku(
        QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, KULLANICI_TAMAD, YETKI FROM YETKILILER "
                       "ORDER BY KULLANICI_AD, PK_YETKILILER"),
        {});
}

TKullanici KullaniciOku(const QString& ad) {
    const QList<TKullanici> l =
        oku(QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, KULLANICI_TAMAD, YETKI "
                           "FROM YETKILILER WHERE KULLANICI_AD=? ORDER BY PK_YETKILILER"),
            {ad});
    return l.isEmpty() ? TKullanici{} : l.first();
}

bool KullaniciTamAdDegistir(int pk, const QString& tamAd, QString* hata) {
    if (yerlesikMi(pk)) return false;
    return dm1->Calistir(
        QStringLiteral("UPDATE YETKILILER SET KULLANICI_TAMAD=? WHERE PK_YETKILILER=?"),
        {tamAd, pk}, hata);
}

bool KullaniciYetkiDegistir(int pk, int yetki, QString* hata) {
    if (yerlesikMi(pk) || yetki < 0 || yetki > 2) return false;
    return dm1->Calistir(QStringLiteral("UPDATE YETKILILER SET YETKI=? WHERE PK_YETKILILER=?"),
                         {yetki, pk}, hata);
}

bool KullaniciSil(int pk, QString* hata) {
    if (yerlesikMi(pk)) return false;
    return dm1->Calistir(QStringLiteral("DELETE FROM YETKILILER WHERE PK_YETKILILER=?"), {pk},
                         hata);
}
