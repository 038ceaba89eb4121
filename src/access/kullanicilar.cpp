#include "access/kullanicilar.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <functional>

#include "access/hesaplar.h"
#include "access/oturum.h"
#include "core/dm1.h"
#include "core/parola.h"
#include "core/yetki.h"

QStringList YetkiAdlari() {
    return {QStringLiteral("Teklif Hazırlayıcı"), QStringLiteral("Yönetici"),
            QStringLiteral("Özel")};
}

bool YerlesikKullaniciMi(const QString& ad) {
    return ad == kYerlesikKullanici;
}

QString AdKullaniliyorMesaji() {
    return QStringLiteral(
        "Bu kullanıcı adı halen kullanılmaktadır! Başka bir kullanıcı adı deneyiniz.");
}

namespace {
QString yerlesikMesaji() {
    return QStringLiteral("\"admin\" kullanıcısı silinemez; yetkisi ve tam adı değiştirilemez.");
}
QString bulunamadiMesaji() {
    return QStringLiteral("Kullanıcı bulunamadı; başka bir yönetici silmiş olabilir.");
}
TSonuc baglantiYok() {
    return TSonuc::hata(QStringLiteral("Veritabanına bağlı değil."));
}
TSonuc islemHatasi() {
    return TSonuc::hata(TVeritabani::HataMetni(dm1->vt().baglanti().lastError()));
}

// The row of the signed-in user: everybody may read and change their own.
bool kendisiMi(const QString& ad) {
    return dm1 && !dm1->oturum().kullanici().isEmpty() && ad.trimmed() == dm1->oturum().kullanici();
}

// Whether a stored name signs in as `ad`. With `kilitle` every user row is locked
// for the rest of the transaction: another program adding a user at the same
// moment takes the same locks, so one of the two waits and then fails instead of
// both checking before either has inserted.
TDegerSonucu<bool> adAlinmis(const QString& ad, bool kilitle) {
    const QString anahtar = GirisAnahtari(ad);
    QSqlQuery q(dm1->vt().baglanti());
    q.setForwardOnly(true);
    QString h;
    if (!SorguCalistir(q,
                       kilitle ? QStringLiteral("SELECT KULLANICI_AD FROM YETKILILER WITH LOCK")
                               : QStringLiteral("SELECT KULLANICI_AD FROM YETKILILER"),
                       {}, &h))
        return TSonuc::hata(h);
    bool var = false;
    // Every row is fetched, so that every row is locked.
    while (q.next())
        if (GirisAnahtari(q.value(0).toString()) == anahtar) var = true;
    if (q.lastError().isValid()) return TSonuc::hata(TVeritabani::HataMetni(q.lastError()));
    return var;
}

TDegerSonucu<QList<TKullanici>> oku(const QString& sql, const QVariantList& p) {
    if (!dm1 || !dm1->vt().BagliMi()) return baglantiYok();
    QList<TKullanici> liste;
    QSqlQuery q(dm1->vt().baglanti());
    q.setForwardOnly(true);
    QString h;
    if (!SorguCalistir(q, sql, p, &h)) return TSonuc::hata(h);
    while (q.next())
        liste.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                      q.value(3).isNull() ? 0 : q.value(3).toInt()});
    return liste;
}

TDegerSonucu<TKullanici> pkOku(int pk) {
    const TDegerSonucu<QList<TKullanici>> l =
        oku(QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, KULLANICI_TAMAD, YETKI "
                           "FROM YETKILILER WHERE PK_YETKILILER=?"),
            {pk});
    if (!l) return l.sonuc();
    if (l->isEmpty()) return TSonuc::hata(bulunamadiMesaji());
    return l->first();
}

// One statement in its own transaction, its commit checked; exactly one row must change.
TSonuc tekSatirYaz(const QString& sql, const QVariantList& p) {
    TIslem islem;
    if (!islem.basladi()) return islemHatasi();
    QString h;
    {
        QSqlQuery q(dm1->vt().baglanti());
        if (!SorguCalistir(q, sql, p, &h)) return TSonuc::hata(h);
        if (q.numRowsAffected() != 1) return TSonuc::hata(bulunamadiMesaji());
    }
    if (!islem.commit(&h)) return TSonuc::hata(h);
    return {};
}

// In accounts mode: an account statement on a connection of its own with the
// account-management role (or the owner's, for the command line).
TSonuc hesapYonetimiyle(const std::function<TSonuc(QSqlDatabase)>& islem) {
    THesapYonetimi y(dm1->vt());
    if (!y.durum()) return y.durum();
    return islem(y.baglanti());
}

// The grid's changes: administrators only, never the built-in user's row.
TSonuc gridDegisikligiDenetle(int pk) {
    if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    if (!dm1 || !dm1->vt().BagliMi()) return baglantiYok();
    const TDegerSonucu<TKullanici> k = pkOku(pk);
    if (!k) return k.sonuc();
    if (YerlesikKullaniciMi(k->ad)) return TSonuc::hata(yerlesikMesaji());
    return {};
}
}  // namespace

TSonuc KullaniciDenetle(const TKullaniciGirdisi& g) {
    if (g.yeni) {
        if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
        const QString ad = g.ad.trimmed();
        if (ad.isEmpty()) return TSonuc::hata(QStringLiteral("Kullanıcı adı boş olmamalı!"));
        if (!dm1 || !dm1->vt().BagliMi()) return baglantiYok();
        if (HesapKipiMi()) {
            if (const TDegerSonucu<QString> h = HesapAdi(ad); !h) return h.sonuc();
        }
        const TDegerSonucu<bool> alinmis = adAlinmis(ad, false);
        if (!alinmis) return alinmis.sonuc();
        if (*alinmis) return TSonuc::hata(AdKullaniliyorMesaji());
    }
    if (g.tamAd.trimmed().isEmpty())
        return TSonuc::hata(QStringLiteral("Kullanıcı tam adını doldurunuz!"));
    const bool parolaKalsin = !g.yeni && g.parola.isEmpty() && g.parolaTekrar.isEmpty();
    if (!parolaKalsin) {
        if (g.parola.size() < kEnKisaParola)
            return TSonuc::hata(QStringLiteral("Parola en az 4 karakter uzunluğunda olmalı!"));
        if (g.parola != g.parolaTekrar)
            return TSonuc::hata(QStringLiteral("Parola, tekrarı ile uyuşmuyor!"));
    }
    return {};
}

namespace {
// An existing user's row: the full name and, when one was typed, the password (in
// accounts mode the account's; the row then keeps none).
TDegerSonucu<int> mevcutKullaniciyiKaydet(const TKullaniciGirdisi& g, const TKullanici& eski,
                                          bool parolaKalsin, bool hesaplar,
                                          const QString& saklanan) {
    // In accounts mode the user role may not write the users table: the row is
    // written only when the full name changed.
    const bool satirAyni = hesaplar && g.tamAd == eski.tamAd;
    const TSonuc s =
        satirAyni ? TSonuc()
        : parolaKalsin || hesaplar
            ? tekSatirYaz(
                  QStringLiteral("UPDATE YETKILILER SET KULLANICI_TAMAD=? WHERE PK_YETKILILER=?"),
                  {g.tamAd, g.pk})
            : tekSatirYaz(QStringLiteral("UPDATE YETKILILER SET KULLANICI_TAMAD=?, PAROLA=? "
                                         "WHERE PK_YETKILILER=?"),
                          {g.tamAd, saklanan, g.pk});
    if (!s) return s;
    if (hesaplar && !parolaKalsin) {
        const TSonuc h = kendisiMi(eski.ad)
                             ? KendiHesapParolasiniDegistir(dm1->vt(), g.parola)
                             : hesapYonetimiyle([&](QSqlDatabase y) {
                                   return HesapParolasiAta(y, eski.ad, g.parola, true);
                               });
        if (!h) return h;
    }
    return g.pk;
}
}  // namespace

TDegerSonucu<int> KullaniciKaydet(const TKullaniciGirdisi& g) {
    if (g.yeni) {
        if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    }
    if (!dm1 || !dm1->vt().BagliMi()) return baglantiYok();
    TKullanici eski;
    if (!g.yeni) {
        const TDegerSonucu<TKullanici> k = pkOku(g.pk);
        if (!k) return k.sonuc();
        eski = *k;
        // One's own password and full name are open to everybody; other users' to
        // administrators. The built-in user's full name changes only by itself.
        if (!kendisiMi(eski.ad)) {
            if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
            if (YerlesikKullaniciMi(eski.ad) && g.tamAd != eski.tamAd)
                return TSonuc::hata(yerlesikMesaji());
        }
    }

    const bool parolaKalsin = !g.yeni && g.parola.isEmpty() && g.parolaTekrar.isEmpty();
    // In accounts mode the server keeps the password; the row holds none.
    const bool hesaplar = HesapKipiMi();
    QString saklanan;
    if (!parolaKalsin && !hesaplar) {
        saklanan = ParolaSakla(g.parola);
        if (saklanan.isEmpty()) return TSonuc::hata(QStringLiteral("Parola saklanamadı."));
    }

    if (!g.yeni) return mevcutKullaniciyiKaydet(g, eski, parolaKalsin, hesaplar, saklanan);

    const QString ad = g.ad.trimmed();
    if (ad.isEmpty()) return TSonuc::hata(QStringLiteral("Kullanıcı adı boş olmamalı!"));
    TIslem islem;
    if (!islem.basladi()) return islemHatasi();
    const TDegerSonucu<bool> alinmis = adAlinmis(ad, true);
    if (!alinmis)
        // Mostly another administrator's change of the users that held the rows.
        return TSonuc::hata(
            QStringLiteral("Kullanıcılar şu anda başka bir yerde değiştiriliyor; lütfen tekrar "
                           "deneyiniz.\n%1")
                .arg(alinmis.mesaj()));
    if (*alinmis) return TSonuc::hata(AdKullaniliyorMesaji());
    QString h;
    int pk = 0;
    {
        QSqlQuery q(dm1->vt().baglanti());
        if (!SorguCalistir(q,
                           QStringLiteral("INSERT INTO YETKILILER (KULLANICI_AD, KULLANICI_TAMAD, "
                                          "PAROLA) VALUES (?, ?, ?)"),
                           {ad, g.tamAd,
                            saklanan.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                               : QVariant(saklanan)},
                           &h))
            return TSonuc::hata(h);
        // The key comes from the insert trigger; read it back by the new name.
        q.setForwardOnly(true);
        if (!SorguCalistir(
                q, QStringLiteral("SELECT MAX(PK_YETKILILER) FROM YETKILILER WHERE KULLANICI_AD=?"),
                {ad}, &h))
            return TSonuc::hata(h);
        if (!q.next() || q.value(0).isNull())
            return TSonuc::hata(QStringLiteral("Eklenen kullanıcının kaydı okunamadı."));
        pk = q.value(0).toInt();
    }
    if (!islem.commit(&h)) return TSonuc::hata(h);
    // The password the administrator typed is replaced at the user's first sign-in.
    if (hesaplar) {
        const TSonuc s =
            hesapYonetimiyle([&](QSqlDatabase y) { return HesapKur(y, ad, 0, g.parola, true); });
        if (!s)
            return TSonuc::hata(
                QStringLiteral("Kullanıcı eklendi, ancak veritabanı hesabı açılamadı: %1")
                    .arg(s.mesaj()));
    }
    return pk;
}

TDegerSonucu<QList<TKullanici>> KullanicilariOku() {
    if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    return oku(
        QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, KULLANICI_TAMAD, YETKI FROM YETKILILER "
                       "ORDER BY KULLANICI_AD, PK_YETKILILER"),
        {});
}

TDegerSonucu<TKullanici> KullaniciOku(const QString& ad) {
    if (!kendisiMi(ad)) {
        if (TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    }
    const TDegerSonucu<QList<TKullanici>> l =
        oku(QStringLiteral("SELECT PK_YETKILILER, KULLANICI_AD, KULLANICI_TAMAD, YETKI "
                           "FROM YETKILILER WHERE KULLANICI_AD=? ORDER BY PK_YETKILILER"),
            {ad});
    if (!l) return l.sonuc();
    return l->isEmpty() ? TKullanici{} : l->first();
}

TSonuc KullaniciTamAdDegistir(int pk, const QString& tamAd) {
    if (TSonuc s = gridDegisikligiDenetle(pk); !s) return s;
    return tekSatirYaz(
        QStringLiteral("UPDATE YETKILILER SET KULLANICI_TAMAD=? WHERE PK_YETKILILER=?"),
        {tamAd, pk});
}

TSonuc KullaniciYetkiDegistir(int pk, int yetki) {
    if (TSonuc s = gridDegisikligiDenetle(pk); !s) return s;
    if (yetki < 0 || yetki > 2)
        return TSonuc::hata(QStringLiteral("Geçersiz yetki: %1").arg(yetki));
    if (TSonuc s = tekSatirYaz(
            QStringLiteral("UPDATE YETKILILER SET YETKI=? WHERE PK_YETKILILER=?"), {yetki, pk});
        !s)
        return s;
    if (!HesapKipiMi()) return {};
    // The role follows the rights: the server enforces what the rights allow.
    const TDegerSonucu<TKullanici> k = pkOku(pk);
    if (!k) return k.sonuc();
    return hesapYonetimiyle([&](QSqlDatabase y) { return HesapRoluAyarla(y, k->ad, yetki); });
}

TSonuc KullaniciSil(int pk) {
    if (TSonuc s = gridDegisikligiDenetle(pk); !s) return s;
    // A deleted user's account can no longer connect.
    if (HesapKipiMi()) {
        const TDegerSonucu<TKullanici> k = pkOku(pk);
        if (!k) return k.sonuc();
        if (TSonuc s = hesapYonetimiyle([&](QSqlDatabase y) { return HesabiKapat(y, k->ad); }); !s)
            return s;
    }
    return tekSatirYaz(QStringLiteral("DELETE FROM YETKILILER WHERE PK_YETKILILER=?"), {pk});
}
