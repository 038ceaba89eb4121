/*
 * Maps program users onto Firebird database accounts. Names and passwords are checked and turned
 * into statement text, each account statement runs in its own committed transaction, and the
 * program's roles on an account are brought to exactly the wanted set. HesapKur creates or resets
 * an account, then its roles, then its YETKILILER row, and the other account calls build on it;
 * HesaplariEtkinlestir runs it for every active user with one-time passwords. HesapGirisi signs in
 * by trying the program's two roles in turn, and THesapYonetimi opens a separate connection under
 * the management role.
 */
#include "access/hesaplar.h"

#include <sodium.h>

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include "core/dm1.h"
#include "core/dmveritabani.h"
#include "core/yetki.h"

// True only with a global data module, a connection that is not local, and the shared Hesaplar
// setting read as 1.
bool HesapKipiMi() {
    return dm1 && !dm1->vt().baglantiBilgisi().yerel &&
           VeritabaniAnahtarlari::Hesaplar.oku(dm1->ayarlar().ortak()) == 1;
}

// Only kYoneticiYetkisi maps to the administrator role; every other rights value, 0 included, maps
// to the user role.
QString HesapRolu(int yetki) {
    return yetki == kYoneticiYetkisi ? HesapRolleri::Yonetici : HesapRolleri::Kullanici;
}

TDegerSonucu<QString> HesapAdi(const QString& kullaniciAdi) {
    // A Latin letter followed by up to 30 more letters, digits or '_', so 1 to 31 characters. The
    // name is trimmed first and upper-cased after, so ' sales_2 ' gives SALES_2. That is the form
    // the account statements use and the form the YETKILILER lookups compare with
    // UPPER(TRIM(...)).
    static const QRegularExpression duzAd(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    const QString ad = kullaniciAdi.trimmed();
    if (!duzAd.match(ad).hasMatch())
        return TSonuc::hata(
            QStringLiteral("\"%1\" bir veritabanı hesabının adı olamaz: hesap adları bir Latin "
                           "harfiyle başlar ve yalnız Latin harfleri, rakamlar ve '_' içerir "
                           "(en çok 31 karakter).")
                .arg(ad));
    const QString hesap = ad.toUpper();
    // The server's own administrator is never a program user.
    if (hesap == QLatin1String("SYSDBA"))
        return TSonuc::hata(QStringLiteral("\"SYSDBA\" bir program kullanıcısının adı olamaz."));
    return hesap;
}

// The result goes into statement text, so each single quote is doubled inside the outer quotes:
// ab'c gives 'ab''c'. Empty passwords and any control or format character are refused before that.
TDegerSonucu<QString> ParolaLiterali(const QString& parola) {
    if (parola.isEmpty()) return TSonuc::hata(QStringLiteral("Parola boş olamaz."));
    for (const QChar c : parola)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return TSonuc::hata(QStringLiteral("Parola denetim karakteri içeremez."));
    QString s = parola;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QString(QLatin1Char('\'') + s + QLatin1Char('\''));
}

// Fourteen characters, each picked by randombytes_uniform over the 56 characters of kHarfler
// (sizeof minus the terminating zero), which gives every index in 0..55 an equal chance.
QString TekSeferlikParola() {
    static const char kHarfler[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    QString p;
    for (int i = 0; i < 14; ++i)
        p += QLatin1Char(kHarfler[randombytes_uniform(sizeof(kHarfler) - 1)]);
    return p;
}

namespace {

// An account's name in a statement: quoted, since names such as ADMIN are words
// of the language. HesapAdi has made it a plain upper-case name.
QString kimlik(const QString& hesap) {
    return QLatin1Char('"') + hesap + QLatin1Char('"');
}

// One statement in its own transaction on `db`, its commit checked. An account
// statement carries a password: its text never reaches a message or a log.
TSonuc calistir(QSqlDatabase db, const QString& sql, const QVariantList& p = {},
                int* etkilenen = nullptr) {
    // A transaction that fails to start, a failing statement or a failing commit each return the
    // error text. The affected-row count is taken, and the query destroyed by its block, before
    // the commit.
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QString h;
    {
        QSqlQuery q(db);
        if (!SorguCalistir(q, sql, p, &h)) return TSonuc::hata(h);
        if (etkilenen) *etkilenen = q.numRowsAffected();
    }
    if (!islem.commit(&h)) return TSonuc::hata(h);
    return {};
}

// The roles granted to an account in this database.
TDegerSonucu<QStringList> uyelikler(QSqlDatabase db, const QString& hesap) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString h;
    // Memberships are the rows with privilege 'M'. The name must already be in upper case, since
    // RDB$USER is compared exactly.
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES "
                                      "WHERE RDB$USER = ? AND RDB$PRIVILEGE = 'M'"),
                       {hesap}, &h))
        return TSonuc::hata(h);
    QStringList roller;
    while (q.next()) roller << q.value(0).toString();
    return roller;
}

// Exactly `istenen` of the program's roles (and the management role) for the account.
TSonuc rolleriAyarla(QSqlDatabase db, const QString& hesap, const QStringList& istenen) {
    // Reads the memberships once, then grants each of the four roles that is wanted and missing
    // and revokes each that is held and unwanted; other roles are left alone. Wanting {Kullanici}
    // while holding {Yonetici, HesapYonetimi} gives REVOKE Yonetici, then GRANT Kullanici, then
    // REVOKE HesapYonetimi. Each statement commits alone, so a failure stops the loop with the
    // earlier changes kept.
    const TDegerSonucu<QStringList> var = uyelikler(db, hesap);
    if (!var) return var.sonuc();
    for (const QString& rol : {HesapRolleri::Yonetici, HesapRolleri::Kullanici,
                               HesapRolleri::Kurlar, HesapRolleri::HesapYonetimi}) {
        const bool ister = istenen.contains(rol);
        if (ister == var->contains(rol)) continue;
        const TSonuc s =
            calistir(db, ister ? QStringLiteral("GRANT %1 TO %2").arg(rol, kimlik(hesap))
                               : QStringLiteral("REVOKE %1 FROM %2").arg(rol, kimlik(hesap)));
        if (!s) return s;
    }
    return {};
}

// CREATE OR ALTER makes a new account or resets an existing one's password with the same call, and
// ACTIVE turns a closed account back on.
TSonuc hesapYaz(QSqlDatabase db, const QString& hesap, const QString& parolaLiterali,
                bool yonetici) {
    // The server's admin role lets an administrator manage accounts from the users
    // window; a user's account never has it.
    return calistir(db, QStringLiteral("CREATE OR ALTER USER %1 PASSWORD %2 ACTIVE %3")
                            .arg(kimlik(hesap), parolaLiterali,
                                 yonetici ? QStringLiteral("GRANT ADMIN ROLE")
                                          : QStringLiteral("REVOKE ADMIN ROLE")));
}

// Clears the stored hash and sets both flags on the row matched by upper-cased, trimmed name. No
// matching row is an error even though the statement itself succeeded.
TSonuc kullaniciSatiriYaz(QSqlDatabase db, const QString& hesap, bool degistirmeli, bool etkin) {
    int n = 0;
    const TSonuc s =
        calistir(db,
                 QStringLiteral("UPDATE YETKILILER SET PAROLA = NULL, PAROLA_DEGISMELI = ?, "
                                "ETKIN = ? WHERE UPPER(TRIM(KULLANICI_AD)) = ?"),
                 {degistirmeli ? 1 : 0, etkin ? 1 : 0, hesap}, &n);
    if (!s) return s;
    if (n < 1) return TSonuc::hata(QStringLiteral("Kullanıcı bulunamadı."));
    return {};
}

// The rights of the program user of an account.
TDegerSonucu<int> yetkiOku(QSqlDatabase db, const QString& hesap) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString h;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT COALESCE(YETKI, 0) FROM YETKILILER WHERE "
                                      "UPPER(TRIM(KULLANICI_AD)) = ?"),
                       {hesap}, &h))
        return TSonuc::hata(h);
    // No row is an error; a null YETKI reads as 0.
    if (!q.next()) return TSonuc::hata(QStringLiteral("Kullanıcı bulunamadı."));
    return q.value(0).toInt();
}

}  // namespace

// Both the name and the password are checked before any statement runs. Then the account, its
// roles and its row follow in that order, and a failure at any step stops the rest. An
// administrator also gets the management role, and the row is always left enabled.
TSonuc HesapKur(QSqlDatabase yonetim, const QString& kullaniciAdi, int yetki, const QString& parola,
                bool degistirmeli) {
    const TDegerSonucu<QString> hesap = HesapAdi(kullaniciAdi);
    if (!hesap) return hesap.sonuc();
    const TDegerSonucu<QString> lit = ParolaLiterali(parola);
    if (!lit) return lit.sonuc();
    const bool yonetici = yetki == kYoneticiYetkisi;
    if (TSonuc s = hesapYaz(yonetim, *hesap, *lit, yonetici); !s) return s;
    QStringList roller{HesapRolu(yetki)};
    if (yonetici) roller << HesapRolleri::HesapYonetimi;
    if (TSonuc s = rolleriAyarla(yonetim, *hesap, roller); !s) return s;
    return kullaniciSatiriYaz(yonetim, *hesap, degistirmeli, true);
}

TSonuc HesapRoluAyarla(QSqlDatabase yonetim, const QString& kullaniciAdi, int yetki) {
    const TDegerSonucu<QString> hesap = HesapAdi(kullaniciAdi);
    if (!hesap) return hesap.sonuc();
    const bool yonetici = yetki == kYoneticiYetkisi;
    // ALTER USER without PASSWORD changes only the server admin role, leaving the password and the
    // active state as they are.
    if (TSonuc s = calistir(
            yonetim, QStringLiteral("ALTER USER %1 %2")
                         .arg(kimlik(*hesap), yonetici ? QStringLiteral("GRANT ADMIN ROLE")
                                                       : QStringLiteral("REVOKE ADMIN ROLE")));
        !s)
        return s;
    QStringList roller{HesapRolu(yetki)};
    if (yonetici) roller << HesapRolleri::HesapYonetimi;
    return rolleriAyarla(yonetim, *hesap, roller);
}

TSonuc HesapParolasiAta(QSqlDatabase yonetim, const QString& kullaniciAdi, const QString& parola,
                        bool degistirmeli) {
    const TDegerSonucu<QString> hesap = HesapAdi(kullaniciAdi);
    if (!hesap) return hesap.sonuc();
    // The rights come from the user's row and HesapKur is rerun with them, so the roles are
    // realigned and both the account and the row are re-enabled along with the new password.
    const TDegerSonucu<int> yetki = yetkiOku(yonetim, *hesap);
    if (!yetki) return yetki.sonuc();
    return HesapKur(yonetim, kullaniciAdi, *yetki, parola, degistirmeli);
}

TSonuc HesabiKapat(QSqlDatabase yonetim, const QString& kullaniciAdi) {
    const TDegerSonucu<QString> hesap = HesapAdi(kullaniciAdi);
    if (!hesap) return hesap.sonuc();
    // The account is made inactive first. The row's ETKIN follows in a second transaction, with no
    // check that a row matched.
    if (TSonuc s = calistir(yonetim, QStringLiteral("ALTER USER %1 INACTIVE").arg(kimlik(*hesap)));
        !s)
        return s;
    return calistir(
        yonetim,
        QStringLiteral("UPDATE YETKILILER SET ETKIN = 0 WHERE UPPER(TRIM(KULLANICI_AD)) = ?"),
        {*hesap});
}

TSonuc KurHesabiKur(QSqlDatabase yonetim, const QString& hesapAdi, const QString& parola) {
    const TDegerSonucu<QString> hesap = HesapAdi(hesapAdi);
    if (!hesap) return hesap.sonuc();
    const TDegerSonucu<QString> lit = ParolaLiterali(parola);
    if (!lit) return lit.sonuc();
    // Never the server admin role, and only the Kurlar role; no YETKILILER row is written for it.
    if (TSonuc s = hesapYaz(yonetim, *hesap, *lit, false); !s) return s;
    return rolleriAyarla(yonetim, *hesap, {HesapRolleri::Kurlar});
}

TDegerSonucu<TEtkinlestirmeSonucu> HesaplariEtkinlestir(const QString& kurHesabi) {
    if (!dm1 || !dm1->vt().BagliMi())
        return TSonuc::hata(QStringLiteral("Veritabanına bağlı değil."));
    if (TSonuc s = HesapYetkileriniVer(); !s) return s;
    const QSqlDatabase db = dm1->vt().baglanti();
    struct Satir {
        QString ad;
        int yetki;
    };
    QList<Satir> satirlar;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        QString h;
        // Rows with a null ETKIN count as active, and the key order fixes the order of the
        // returned passwords.
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT TRIM(KULLANICI_AD), COALESCE(YETKI, 0) FROM "
                                          "YETKILILER WHERE COALESCE(ETKIN, 1) = 1 "
                                          "ORDER BY PK_YETKILILER"),
                           {}, &h))
            return TSonuc::hata(h);
        while (q.next()) satirlar.append({q.value(0).toString(), q.value(1).toInt()});
    }
    TEtkinlestirmeSonucu sonuc;
    for (const Satir& s : satirlar) {
        // A name HesapAdi refuses is noted with its message and skipped. A failure of HesapKur
        // instead stops everything, and the accounts already made are kept.
        if (const TDegerSonucu<QString> hesap = HesapAdi(s.ad); !hesap) {
            sonuc.atlananlar << hesap.mesaj();
            continue;
        }
        const QString parola = TekSeferlikParola();
        if (TSonuc k = HesapKur(db, s.ad, s.yetki, parola, true); !k)
            return TSonuc::hata(
                QStringLiteral("\"%1\" için hesap açılamadı: %2").arg(s.ad, k.mesaj()));
        sonuc.parolalar.append({s.ad, parola});
    }
    if (!kurHesabi.isEmpty()) {
        const QString parola = TekSeferlikParola();
        if (TSonuc k = KurHesabiKur(db, kurHesabi, parola); !k)
            return TSonuc::hata(
                QStringLiteral("Kur hizmetinin hesabı açılamadı: %1").arg(k.mesaj()));
        // Stored trimmed and upper-cased, the same form HesapAdi gives the account it creates.
        sonuc.parolalar.append({kurHesabi.trimmed().toUpper(), parola});
    }
    // No stored hash stays behind, also of users that got no account.
    if (TSonuc s = calistir(db, QStringLiteral("UPDATE YETKILILER SET PAROLA = NULL")); !s)
        return s;
    return sonuc;
}

namespace {

// What one connection attempt of a sign-in found.
struct TGirisDurumu {
    QString rol;
    int yetki = 0;
    bool degismeli = false;
    int surum = 0;
};

// Connects `vt` with `bilgi` and reads the role, the schema version and the user's
// row. False when the connection or the reading failed: a refused password leaves
// g.giris.hata empty, anything else fills it.
bool hesaplaBaglan(TVeritabani& vt, const TBaglantiBilgisi& bilgi, TGirisDurumu* d,
                   THesapGirisi& g) {
    QString h;
    if (!vt.Baglan(bilgi, &h)) {
        if (!vt.girisReddedildi()) g.giris.hata = h;
        return false;
    }
    // Without a role the account may read nothing: the role alone first.
    const TDegerSonucu<QVariant> rolu =
        vt.SorguDeger(QStringLiteral("SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"));
    if (!rolu) {
        g.giris.hata = rolu.mesaj();
        return false;
    }
    d->rol = rolu->toString();
    // NONE returns true with only the role filled, so the caller can try the other role; the
    // remaining fields stay at their defaults.
    if (d->rol == QLatin1String("NONE")) return true;
    QSqlQuery q(vt.baglanti());
    q.setForwardOnly(true);
    // The LEFT JOIN gives a row even when the account has no YETKILILER row. The name then comes
    // back null, which leaves g.giris.kullanici empty.
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT TRIM(CURRENT_ROLE), (SELECT VTSURUMNU FROM "
                                      "AYARLAR), COALESCE(Y.YETKI, 0), "
                                      "COALESCE(Y.PAROLA_DEGISMELI, 0), TRIM(Y.KULLANICI_AD) "
                                      "FROM RDB$DATABASE LEFT JOIN YETKILILER Y ON "
                                      "UPPER(TRIM(Y.KULLANICI_AD)) = CURRENT_USER"),
                       {}, &h) ||
        !q.next()) {
        g.giris.hata = h.isEmpty() ? QStringLiteral("Kullanıcı bilgisi okunamadı.") : h;
        return false;
    }
    d->rol = q.value(0).toString();
    d->surum = q.value(1).toInt();
    d->yetki = q.value(2).toInt();
    d->degismeli = q.value(3).toInt() == 1;
    g.giris.kullanici = q.value(4).toString();
    return true;
}

}  // namespace

THesapGirisi HesapGirisi(TVeritabani& vt, TBaglantiBilgisi bilgi, const QString& ad,
                         const QString& parola, const QString& oncekiRol) {
    THesapGirisi g;
    const TDegerSonucu<QString> hesap = HesapAdi(ad);
    // A name that can be no account signs in as nobody, as a wrong password does.
    if (!hesap || parola.isEmpty()) return g;
    bilgi.kullanici = *hesap;
    bilgi.parola = parola;
    QStringList roller{HesapRolleri::Kullanici, HesapRolleri::Yonetici};
    if (oncekiRol == HesapRolleri::Yonetici) roller.swapItemsAt(0, 1);

    auto baglan = [&](const QString& rol, TGirisDurumu* d) {
        bilgi.rol = rol;
        return hesaplaBaglan(vt, bilgi, d, g);
    };
    TGirisDurumu d;
    if (!baglan(roller[0], &d)) {
        vt.BaglantiyiKapat();
        return g;
    }
    // The account lacks the role tried, or the rights ask for the other one (the
    // administrator changed them since the last sign-in): once more with it, and
    // back to the first when the other is not granted either.
    const bool yanlisRol = d.rol == QLatin1String("NONE") ||
                           (!g.giris.kullanici.isEmpty() && d.rol != HesapRolu(d.yetki));
    // Example: the last role was Yonetici but the rights have since been lowered to a user's. The
    // first try connects as Yonetici, HesapRolu(yetki) gives Kullanici, and so the second try uses
    // Kullanici.
    if (yanlisRol) {
        TGirisDurumu d2;
        if (baglan(roller[1], &d2) && d2.rol != QLatin1String("NONE")) {
            d = d2;
        } else {
            // The second attempt's error is dropped, so only the reconnect with the first role
            // decides the outcome.
            g.giris.hata.clear();
            if (!baglan(roller[0], &d)) {
                vt.BaglantiyiKapat();
                return g;
            }
        }
    }
    // Connected, but either with no program role or with no user row matching the account.
    if (d.rol == QLatin1String("NONE") || g.giris.kullanici.isEmpty()) {
        vt.BaglantiyiKapat();
        g.giris.hata = QStringLiteral(
            "Veritabanı hesabınız bu programın bir rolüne bağlı değil; yöneticinize başvurun.");
        return g;
    }
    g.giris.bulundu = true;
    // With the role Kullanici, rights equal to kYoneticiYetkisi become 0; any other rights pass
    // through unchanged.
    g.rol = d.rol;
    // The role is what the database enforces: the rights shown never exceed it.
    g.giris.yetki =
        d.rol == HesapRolleri::Yonetici ? d.yetki : (d.yetki == kYoneticiYetkisi ? 0 : d.yetki);
    g.parolaDegismeli = d.degismeli;
    g.semaSurumu = d.surum;
    return g;
}

TSonuc KendiHesapParolasiniDegistir(TVeritabani& vt, const QString& yeni) {
    const TDegerSonucu<QString> lit = ParolaLiterali(yeni);
    if (!lit) return lit.sonuc();
    if (TSonuc s =
            calistir(vt.baglanti(), QStringLiteral("ALTER CURRENT USER SET PASSWORD %1").arg(*lit));
        !s)
        return s;
    // The connection is told the new password only after the change has committed, and before the
    // procedure runs on that same connection.
    vt.ParolaDegisti(yeni);
    return calistir(vt.baglanti(), QStringLiteral("EXECUTE PROCEDURE HESAP_PAROLASI_DEGISTI"));
}

// Opens a clone of vt's connection under a name made unique by a UUID, asking for the management
// role in the connect options. m_durum receives the open or query error, or an unauthorized result
// when the session has neither that role nor the SYSDBA user.
THesapYonetimi::THesapYonetimi(const TVeritabani& vt)
    : m_ad(QStringLiteral("hesap-yonetimi-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {
    m_db = QSqlDatabase::cloneDatabase(vt.baglanti(), m_ad);
    m_db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=") +
                           HesapRolleri::HesapYonetimi);
    if (!m_db.open()) {
        m_durum = TSonuc::hata(TVeritabani::HataMetni(m_db.lastError()));
        return;
    }
    QSqlQuery q(m_db);
    QString h;
    if (!SorguCalistir(
            q, QStringLiteral("SELECT TRIM(CURRENT_ROLE), TRIM(CURRENT_USER) FROM RDB$DATABASE"),
            {}, &h) ||
        !q.next()) {
        m_durum = TSonuc::hata(h);
        return;
    }
    // The owner (the command line) manages accounts without the role.
    if (q.value(0).toString() != HesapRolleri::HesapYonetimi &&
        q.value(1).toString() != QLatin1String("SYSDBA"))
        m_durum = TSonuc::yetkisiz(QStringLiteral(
            "Veritabanı hesabınız hesapları yönetemiyor; hesapları yeniden açması için "
            "'dorvanta-cli db accounts enable' komutunu çalıştırın."));
}

THesapYonetimi::~THesapYonetimi() {
    if (m_db.isOpen()) m_db.close();
    // The handle is emptied before removeDatabase, so this object no longer refers to the
    // connection being removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_ad);
}
