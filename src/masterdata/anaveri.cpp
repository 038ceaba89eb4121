/*
 * Reads and writes master data: customers, products and product units, plus the grid models that
 * list them. TAnaVeriDeposu works on any table described by a TAnaTablo (name, key column,
 * generator, ordered column list). Yukle reads a row together with its record version. Kaydet
 * inserts or updates inside one transaction and reads the new version back, so the next save can
 * tell whether another user changed the row meanwhile. Rows linked through PK_REFERANS are refused
 * in code and again in the SQL conditions. TAnaVeriListesi holds a query's rows for a grid and can
 * refresh one row by key. TKisiListesi keeps a comma-separated contact list in Turkish
 * alphabetical order.
 */
#include "masterdata/anaveri.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "core/dm1.h"
#include "core/kayityardimci.h"
#include "core/metin.h"
#include "core/suresiniri.h"
#include "core/yetki.h"
#include "masterdata/anaverisutunlari.h"
#include "quotes/teklifsecenekleri.h"

namespace {

// The server's text for a primary or unique key violation is matched case-insensitively. The match
// is used only to turn a duplicate unit code into its own message.
bool anahtarHatasi(const QSqlError& e) {
    return e.databaseText().contains(QLatin1String("PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
}

// Customers and products are changed by any signed-in user (and by the command
// line); only the sign-in itself is required.
TSonuc oturumGerekli() {
    // SistemProgramiMi passes without any session. Otherwise a dm1 whose session has a user name
    // is needed; a null dm1 or an empty name gets the no-permission result.
    if (SistemProgramiMi()) return {};
    if (dm1 && !dm1->oturum().kullanici().isEmpty()) return {};
    return TSonuc::yetkisiz(YetkiYokMesaji());
}

// Every code point up to 0x20, any Unicode space (a no-break space included) and every control
// character counts as blank.
bool bosluk(QChar c) {
    return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

QString kirp(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && bosluk(s[a])) ++a;
    while (b > a && bosluk(s[b - 1])) --b;
    return s.mid(a, b - a);
}

// The order of l is kept. Statements built from the list bind and read values by position, so this
// order is the column order of every SELECT and INSERT.
QStringList sutunListesi(std::initializer_list<QLatin1String> l) {
    QStringList s;
    for (QLatin1String x : l) s << QString(x);
    return s;
}

}  // namespace

// A missing, null, zero or negative reference reads as 0 and means a row of this program. Only a
// positive reference marks a row the editors may not change.
bool TAnaKayit::erpKaydi() const {
    return degerler.value(Musteriler::PK_REFERANS).toInt() > 0;
}

// Built once, on the first call, as a function-local static. The key column comes first, and the
// record version Yukle appends lands right after the last of these 22 columns, at index 22.
const TAnaTablo& MusteriTablosu() {
    using namespace Musteriler;
    static const TAnaTablo t{
        QString(Tablo), QString(PK_MUSTERILER), QStringLiteral("MUSTERILER_PK_MUSTERILER_GEN"),
        sutunListesi({PK_MUSTERILER,       PK_REFERANS,       MUSTERI_KOD,      MUSTERI_AD,
                      MUSTERI_TELEFON1,    MUSTERI_FAKS,      MUSTERI_EPOSTA,   MUSTERI_WEB,
                      MUSTERI_ADRES,       ADRES_IL,          ADRES_ILCE,       ADRES_ULKE,
                      MUSTERI_VERGI_DAIRE, MUSTERI_VERGI_NO,  MUSTERI_ACIKLAMA, MUSTERI_KISILER,
                      OZEL_KOD1,           OZEL_KOD2,         KAYIT_TARIH,      KAYIT_KULLANICI,
                      DEGISTIR_TARIH,      DEGISTIR_KULLANICI})};
    return t;
}

// Same layout as the customer table with 14 columns; the record version read by Yukle lands at
// index 14.
const TAnaTablo& UrunTablosu() {
    using namespace Urunler;
    static const TAnaTablo t{
        QString(Tablo), QString(PK_URUNLER), QStringLiteral("URUNLER_PK_URUNLER_GEN"),
        sutunListesi({PK_URUNLER, PK_REFERANS, URUN_KOD, URUN_AD, URUN_MARKA, URUN_SATIS_BIRIM,
                      URUN_SATIS_FIYAT, URUN_SATIS_FIYAT_BIRIM, URUN_SATIS_KDV_ORAN, URUN_ACIKLAMA,
                      KAYIT_TARIH, KAYIT_KULLANICI, DEGISTIR_TARIH, DEGISTIR_KULLANICI})};
    return t;
}

// Returned through TSonuc::cakisma whenever a save or delete finds the row's version no longer
// matching what was read. It also covers a wait for another user's lock that ran out.
QString AnaVeriCakismaMesaji() {
    return QStringLiteral(
        "Bu kayıt, sizden önce başka bir kullanıcı tarafından değiştirilmiştir.\n"
        "Bu nedenle yaptığınız değişiklikler uygulanmamıştır!");
}

QString AnaVeriSilinmisMesaji() {
    return QStringLiteral(
        "Bu kayıt, sizden önce başka bir kullanıcı tarafından silinmiştir.\n"
        "Bu nedenle yaptığınız değişiklikler uygulanmamıştır!");
}

QString ErpKaydiMesaji() {
    return QStringLiteral(
        "Bu kayıt Logo'dan aktarılmıştır ve burada değiştirilemez; değişiklikleri Logo'da "
        "yapın.");
}

// ---------------------------------------------------------------------------

TAnaVeriDeposu::TAnaVeriDeposu(const TAnaTablo& tablo) : m_tablo(tablo) {}

TAnaVeriDeposu::TAnaVeriDeposu(const TAnaTablo& tablo, QSqlDatabase baglanti)
    : m_tablo(tablo), m_vt(std::move(baglanti)) {}

QSqlDatabase TAnaVeriDeposu::baglanti() const {
    return m_vt.baglanti();
}

TSonuc TAnaVeriDeposu::baglantiyiSagla() {
    return m_vt.Sagla();
}

// A user set on the store takes precedence over the session's. Without dm1 the name is empty, so
// the change stamps are written empty.
QString TAnaVeriDeposu::kullanici() const {
    if (!m_kullanici.isEmpty()) return m_kullanici;
    return dm1 ? dm1->oturum().kullanici() : QString();
}

// Reads one row in a short transaction of its own. kayit is replaced only at the very end, so on
// any failure the caller's record stays as it was.
TSonuc TAnaVeriDeposu::Yukle(int anahtar, TAnaKayit& kayit) {
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT ") + m_tablo.sutunlar.join(QStringLiteral(", ")) +
                           QStringLiteral(", RDB$RECORD_VERSION FROM ") + m_tablo.tablo +
                           QStringLiteral(" WHERE ") + m_tablo.anahtar + QStringLiteral(" = ?"),
                       {anahtar}, &hata)) {
        // The failed query's error is passed to the connection holder before the message goes back
        // to the caller.
        m_vt.HataGoruldu(q.lastError());
        return TSonuc::hata(hata);
    }
    // No row means the key was deleted since it was listed, reported as a conflict with the
    // deleted-record message.
    if (!q.next()) return TSonuc::cakisma(AnaVeriSilinmisMesaji());
    TAnaKayit k;
    // Null columns are left out of degerler rather than stored as null values, so an absent column
    // and a NULL one look the same to callers.
    for (int i = 0; i < m_tablo.sutunlar.size(); ++i)
        if (!q.value(i).isNull()) k.degerler.insert(m_tablo.sutunlar[i], q.value(i));
    // The version column follows the table's columns, so its index equals the column count.
    k.surum = q.value(static_cast<int>(m_tablo.sutunlar.size())).toLongLong();
    k.yeni = false;
    // The result is closed before the commit, so the commit does not meet an open cursor.
    q.finish();
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    kayit = std::move(k);
    return {};
}

// The order is session check, refusal of linked rows, then connection and transaction. The work is
// done on a copy, so the caller's record changes only after a successful commit. The change stamp
// gets at most 20 characters of the user name.
TSonuc TAnaVeriDeposu::Kaydet(TAnaKayit& kayit) {
    if (const TSonuc y = oturumGerekli(); !y) return y;
    if (kayit.erpKaydi()) return TSonuc::hata(ErpKaydiMesaji());
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    const QString kull = kullanici().left(20);
    TAnaKayit k = kayit;
    // An insert or update failure returns before the commit, so nothing of this save is committed.
    if (const TSonuc s = k.yeni ? satirEkle(db, k, kull) : satirGuncelle(db, k, kull); !s) return s;
    // The version is read after the write, inside the same transaction, so the caller's next save
    // compares against the version this save left.
    if (const TSonuc s = surumuOku(db, k); !s) return s;
    QString hata;
    // A commit failure can itself be another transaction's conflicting change; that case gets the
    // conflict message instead of the raw text.
    if (!islem.commit(&hata)) {
        m_vt.HataGoruldu(db.lastError());
        return cakismaHatasi(db.lastError()) ? TSonuc::cakisma(AnaVeriCakismaMesaji())
                                             : TSonuc::hata(hata);
    }
    // The key and the stamps set by satirEkle or satirGuncelle stay in the returned record, so an
    // editor keeps showing them without a reload.
    k.yeni = false;
    // Texts stored as NULL read back as absent.
    for (auto it = k.degerler.begin(); it != k.degerler.end();)
        it = (it->isNull() || (it->typeId() == QMetaType::QString && it->toString().isEmpty()))
                 ? k.degerler.erase(it)
                 : std::next(it);
    kayit = std::move(k);
    return {};
}

// The error is passed on, then split in two: a conflict becomes the shared conflict message, and
// anything else becomes the database's own error text.
TSonuc TAnaVeriDeposu::sorguHatasi(const QSqlQuery& q) {
    m_vt.HataGoruldu(q.lastError());
    if (cakismaHatasi(q.lastError())) return TSonuc::cakisma(AnaVeriCakismaMesaji());
    return TSonuc::hata(TVeritabani::HataMetni(q.lastError()));
}

// The generator is stepped by 1 for each new row, and its value becomes the key. Each inserted row
// therefore takes the next generator value.
TSonuc TAnaVeriDeposu::satirEkle(QSqlDatabase& db, TAnaKayit& k, const QString& kull) {
    QString hata;
    QSqlQuery g(db);
    if (!SorguCalistir(g,
                       QStringLiteral("SELECT GEN_ID(") + m_tablo.jenerator +
                           QStringLiteral(", 1) FROM RDB$DATABASE"),
                       {}, &hata) ||
        !g.next())
        return sorguHatasi(g);
    // The key is written into k, so surumuOku can find the new row and the caller learns its key.
    k.setDeger(m_tablo.anahtar, g.value(0).toInt());
    // A new row always starts unlinked with reference 0, whatever the record held. Its creation
    // stamp is today and the shortened user name, and change stamps are removed so they are stored
    // empty.
    k.setDeger(Musteriler::PK_REFERANS, 0);
    k.setDeger(Musteriler::KAYIT_TARIH, QDate::currentDate());
    k.setDeger(Musteriler::KAYIT_KULLANICI, kull);
    k.degerler.remove(Musteriler::DEGISTIR_TARIH);
    k.degerler.remove(Musteriler::DEGISTIR_KULLANICI);
    QVariantList p;
    QStringList yer;
    // One parameter and one placeholder per table column, in the table's order. A column absent
    // from degerler is bound with whatever baglanacak makes of an absent value.
    for (const QString& s : m_tablo.sutunlar) {
        p << baglanacak(k.deger(s));
        yer << QStringLiteral("?");
    }
    QSqlQuery q(db);
    if (!SorguCalistir(q,
                       QStringLiteral("INSERT INTO ") + m_tablo.tablo + QStringLiteral(" (") +
                           m_tablo.sutunlar.join(QStringLiteral(", ")) +
                           QStringLiteral(") VALUES (") + yer.join(QStringLiteral(", ")) +
                           QLatin1Char(')'),
                       p, &hata))
        return sorguHatasi(q);
    return {};
}

// Every column except the key, the link and the creation stamp is written back. The WHERE clause
// also requires the version read at load time and no link. So one affected row means success, and
// none means the row was deleted, linked or changed meanwhile. For the 22 customer columns that
// gives 18 assignments and 20 parameters, the last two being the key and the version.
TSonuc TAnaVeriDeposu::satirGuncelle(QSqlDatabase& db, TAnaKayit& k, const QString& kull) {
    const QString& anahtarAdi = m_tablo.anahtar;
    const int anahtar = k.deger(anahtarAdi).toInt();
    k.setDeger(Musteriler::DEGISTIR_TARIH, QDate::currentDate());
    k.setDeger(Musteriler::DEGISTIR_KULLANICI, kull);
    QStringList atamalar;
    QVariantList p;
    for (const QString& s : m_tablo.sutunlar) {
        // The key, the ERP link and the creation stamp never change here.
        if (s == anahtarAdi || s == Musteriler::PK_REFERANS || s == Musteriler::KAYIT_TARIH ||
            s == Musteriler::KAYIT_KULLANICI)
            continue;
        atamalar << s + QStringLiteral(" = ?");
        p << baglanacak(k.deger(s));
    }
    // The key and version go last, matching the two placeholders of the WHERE clause after the SET
    // list.
    p << anahtar << k.surum;
    QString hata;
    QSqlQuery q(db);
    bool ok;
    {
        // Another user's unfinished save of the same row is waited for, within bounds.
        TSureSiniri sinir(db, m_kilitBekleme);
        ok = SorguCalistir(q,
                           QStringLiteral("UPDATE ") + m_tablo.tablo + QStringLiteral(" SET ") +
                               atamalar.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                               anahtarAdi +
                               QStringLiteral(" = ? AND RDB$RECORD_VERSION = ? AND "
                                              "COALESCE(PK_REFERANS, 0) <= 0"),
                           p, &hata);
        // A wait that ran out, or a statement the limit cancelled, is reported as another user's
        // change rather than as a database error.
        if (!ok && (sinir.doldu() || TSureSiniri::IptalHatasi(q.lastError())))
            return TSonuc::cakisma(AnaVeriCakismaMesaji());
    }
    if (!ok) return sorguHatasi(q);
    if (q.numRowsAffected() == 1) return {};
    // Zero rows affected does not say why, so the row is looked at again.
    return guncellenmemeNedeni(db, anahtar);
}

// Tells apart the three ways an update can match no row. No row left means deleted. A positive
// reference means the row became linked, which gets the read-only message as a plain error.
// Otherwise the version differed, so another user changed it.
TSonuc TAnaVeriDeposu::guncellenmemeNedeni(QSqlDatabase& db, int anahtar) {
    QString hata;
    QSqlQuery v(db);
    if (!SorguCalistir(v,
                       QStringLiteral("SELECT COALESCE(PK_REFERANS, 0) FROM ") + m_tablo.tablo +
                           QStringLiteral(" WHERE ") + m_tablo.anahtar + QStringLiteral(" = ?"),
                       {anahtar}, &hata))
        return sorguHatasi(v);
    if (!v.next()) return TSonuc::cakisma(AnaVeriSilinmisMesaji());
    if (v.value(0).toInt() > 0) return TSonuc::hata(ErpKaydiMesaji());
    return TSonuc::cakisma(AnaVeriCakismaMesaji());
}

// A row that cannot be read back here is treated as a query error, even though the write before it
// succeeded.
TSonuc TAnaVeriDeposu::surumuOku(QSqlDatabase& db, TAnaKayit& k) {
    QString hata;
    QSqlQuery v(db);
    if (!SorguCalistir(v,
                       QStringLiteral("SELECT RDB$RECORD_VERSION FROM ") + m_tablo.tablo +
                           QStringLiteral(" WHERE ") + m_tablo.anahtar + QStringLiteral(" = ?"),
                       {k.deger(m_tablo.anahtar).toInt()}, &hata) ||
        !v.next())
        return sorguHatasi(v);
    k.surum = v.value(0).toLongLong();
    return {};
}

// One prepared delete is reused for every key, all in one transaction. Linked rows and keys
// already gone affect no row and add nothing to the count. For example, keys {5, 7, 9} with 7
// linked gives 2, and a key given twice counts once. Any failure returns before the commit, so
// earlier deletions of the same call are not committed.
TDegerSonucu<int> TAnaVeriDeposu::Sil(const QList<int>& anahtarlar) {
    if (const TSonuc y = oturumGerekli(); !y) return y;
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    QString hata;
    if (!SorguHazirla(q,
                      QStringLiteral("DELETE FROM ") + m_tablo.tablo + QStringLiteral(" WHERE ") +
                          m_tablo.anahtar +
                          QStringLiteral(" = ? AND COALESCE(PK_REFERANS, 0) <= 0"),
                      &hata))
        return TSonuc::hata(hata);
    int silinen = 0;
    for (int a : anahtarlar) {
        bool ok;
        {
            // Each key gets its own bounded wait for a lock held by another user.
            TSureSiniri sinir(db, m_kilitBekleme);
            ok = HazirSorguCalistir(q, {a}, &hata);
            if (!ok && (sinir.doldu() || TSureSiniri::IptalHatasi(q.lastError())))
                return TSonuc::cakisma(AnaVeriCakismaMesaji());
        }
        if (!ok) {
            m_vt.HataGoruldu(q.lastError());
            return cakismaHatasi(q.lastError()) ? TSonuc::cakisma(AnaVeriCakismaMesaji())
                                                : TSonuc::hata(hata);
        }
        // An unknown affected-row count (-1) counts as 0.
        silinen += qMax(0, q.numRowsAffected());
    }
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return silinen;
}

// ---------------------------------------------------------------------------

TAnaKayit TMusteriDeposu::YeniMusteri() {
    // Only the country is preset; every other column starts absent.
    TAnaKayit k;
    k.setDeger(Musteriler::ADRES_ULKE, QStringLiteral("Türkiye"));
    return k;
}

// Answers whether the contacts field must be filled, as set in ALANLAR. Only a stored value of 1
// means required. A missing setting row, and any failure to connect, start the transaction or run
// the query, answer false, so saving is not blocked.
bool TMusteriDeposu::KisilerZorunlu() {
    if (!baglantiyiSagla()) return false;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT ALAN_ZORUNLU FROM ALANLAR WHERE "
                                      "TABLO_AD='MUSTERILER' AND ALAN_AD='MUSTERI_KISILER'"),
                       {}))
        return false;
    const bool zorunlu = q.next() && q.value(0).toInt() == 1;
    q.finish();
    islem.commit();
    return zorunlu;
}

TDegerSonucu<TAnaKayit> TUrunDeposu::YeniUrun() {
    // The default VAT rate comes from the quote options over this store's connection. If it cannot
    // be read, the new product fails too instead of starting with a made-up rate.
    if (const TSonuc s = baglantiyiSagla(); !s) return s;
    const TDegerSonucu<double> kdv = TeklifSecenekleri::SatisKdvOrani(baglanti());
    if (!kdv) return kdv.sonuc();
    TAnaKayit k;
    k.setDeger(Urunler::URUN_SATIS_KDV_ORAN, kdv.deger());
    k.setDeger(Urunler::URUN_SATIS_BIRIM, QStringLiteral("Ad."));
    k.setDeger(Urunler::URUN_SATIS_FIYAT_BIRIM, QStringLiteral("TL"));
    return k;
}

// A null, non-numeric, zero or negative price becomes 0.0. The negated comparison also catches
// NaN, since NaN > 0 is false. For example -5 becomes 0.0, while 12.5 stays.
void UrunFiyatiniDuzelt(TAnaKayit& kayit) {
    const QVariant f = kayit.deger(Urunler::URUN_SATIS_FIYAT);
    bool ok = false;
    const double d = f.toDouble(&ok);
    if (f.isNull() || !ok || !(d > 0)) kayit.setDeger(Urunler::URUN_SATIS_FIYAT, 0.0);
}

// kayit gets the adjusted price and the saved state only when the save succeeds; on failure it
// keeps the user's own input.
TSonuc TUrunDeposu::Kaydet(TAnaKayit& kayit) {
    // Every road that stores a product (the editor's OK and its stepping) meets
    // the same rule, so no negative price reaches a quote.
    TAnaKayit k = kayit;
    UrunFiyatiniDuzelt(k);
    const TSonuc s = TAnaVeriDeposu::Kaydet(k);
    if (s) kayit = std::move(k);
    return s;
}

// ---------------------------------------------------------------------------

TBirimDeposu::TBirimDeposu() = default;
TBirimDeposu::TBirimDeposu(QSqlDatabase db) : m_vt(std::move(db)) {}

QSqlDatabase TBirimDeposu::baglanti() const {
    return m_vt.baglanti();
}

// All units in code order, each marked as stored, with the version a later update or delete must
// match.
TDegerSonucu<QList<TBirim>> TBirimDeposu::Oku() {
    if (const TSonuc s = m_vt.Sagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT PK_BIRIM, BIRIM_AD, RDB$RECORD_VERSION FROM "
                                      "URUN_BIRIMLER ORDER BY PK_BIRIM"),
                       {}, &hata))
        return TSonuc::hata(hata);
    QList<TBirim> l;
    while (q.next())
        l.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), false});
    q.finish();
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return l;
}

// Needs administrator rights. Code and name are trimmed first, and an empty code is refused before
// connecting. An existing unit is matched by its old code and version, so the code itself can be
// renamed. For example, changing "Ad." to "Adet" sets PK_BIRIM from "Ad." to "Adet". A code
// already taken gets its own message.
TSonuc TBirimDeposu::Kaydet(TBirim& birim, const QString& eskiKod) {
    if (const TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    TBirim b = birim;
    b.kod = kirp(b.kod);
    b.ad = kirp(b.ad);
    if (b.kod.isEmpty()) return TSonuc::hata(QStringLiteral("Birim kısaltması boş olamaz."));
    if (const TSonuc s = m_vt.Sagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    QString hata;
    const QVariant ad = baglanacak(b.ad);
    const bool ok =
        b.yeni
            ? SorguCalistir(
                  q, QStringLiteral("INSERT INTO URUN_BIRIMLER (PK_BIRIM, BIRIM_AD) VALUES (?, ?)"),
                  {b.kod, ad}, &hata)
            : SorguCalistir(q,
                            QStringLiteral("UPDATE URUN_BIRIMLER SET PK_BIRIM = ?, BIRIM_AD = ? "
                                           "WHERE PK_BIRIM = ? AND RDB$RECORD_VERSION = ?"),
                            {b.kod, ad, eskiKod, b.surum}, &hata);
    if (!ok) {
        if (anahtarHatasi(q.lastError()))
            return TSonuc::hata(QStringLiteral("\"%1\" birimi zaten var.").arg(b.kod));
        if (cakismaHatasi(q.lastError())) return TSonuc::cakisma(AnaVeriCakismaMesaji());
        return TSonuc::hata(hata);
    }
    // An update that matched no row means the old code is gone or its version changed. An insert
    // needs no such check, because failure there surfaces as an error.
    if (!b.yeni && q.numRowsAffected() != 1) return TSonuc::cakisma(AnaVeriCakismaMesaji());
    // The version is read by the new code, so a renamed unit carries the version its next save
    // must match.
    QSqlQuery v(db);
    if (!SorguCalistir(
            v, QStringLiteral("SELECT RDB$RECORD_VERSION FROM URUN_BIRIMLER WHERE PK_BIRIM = ?"),
            {b.kod}, &hata) ||
        !v.next())
        return TSonuc::hata(hata);
    b.surum = v.value(0).toLongLong();
    v.finish();
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    b.yeni = false;
    birim = b;
    return {};
}

// Needs administrator rights. A unit never saved has nothing to delete and succeeds at once. The
// delete must match both code and version, so a unit changed meanwhile is not removed.
TSonuc TBirimDeposu::Sil(const TBirim& birim) {
    if (const TSonuc y = YoneticiYetkisiGerekli(); !y) return y;
    if (birim.yeni) return {};
    if (const TSonuc s = m_vt.Sagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    QString hata;
    // Products keep the unit's text: the table has no link to them.
    if (!SorguCalistir(q,
                       QStringLiteral("DELETE FROM URUN_BIRIMLER WHERE PK_BIRIM = ? AND "
                                      "RDB$RECORD_VERSION = ?"),
                       {birim.kod, birim.surum}, &hata))
        return cakismaHatasi(q.lastError()) ? TSonuc::cakisma(AnaVeriCakismaMesaji())
                                            : TSonuc::hata(hata);
    if (q.numRowsAffected() != 1) {
        QSqlQuery v(db);
        if (!SorguCalistir(v, QStringLiteral("SELECT 1 FROM URUN_BIRIMLER WHERE PK_BIRIM = ?"),
                           {birim.kod}, &hata))
            return TSonuc::hata(hata);
        // Gone already: what the user wanted. Changed meanwhile: told, kept.
        if (v.next()) return TSonuc::cakisma(AnaVeriCakismaMesaji());
    }
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return {};
}

QString TBirimDeposu::SilmeSorusu(const QString& kod) {
    return kod +
           QStringLiteral(" adlı kayıt silinecektir!\nBu kayıdı silmek istediğinize emin misiniz?");
}

// ---------------------------------------------------------------------------

TAnaVeriListesi::TAnaVeriListesi(QObject* parent) : QAbstractTableModel(parent) {}

// Replaces the connection holder the next Yukle and SatirOku use; the rows already shown stay.
void TAnaVeriListesi::setBaglanti(QSqlDatabase db) {
    m_vt = TVtBaglantisi(std::move(db));
}

QSqlDatabase TAnaVeriListesi::baglanti() const {
    return m_vt.baglanti();
}

// Takes effect on the next Yukle, which also looks up the key column's position by this name among
// the result's columns.
void TAnaVeriListesi::setSorgu(const QString& sql, const QString& anahtarSutunu) {
    m_sql = sql;
    m_anahtarSutunu = anahtarSutunu;
}

// Column names come from the result itself. All rows are copied before the model is touched, so a
// failed read or commit leaves the grid's rows and columns as they were. If the key column is not
// among the result's names, the key index becomes -1, and anahtar and satirBul stop finding rows.
TSonuc TAnaVeriListesi::Yukle(const QVariantList& degerler) {
    if (const TSonuc s = m_vt.Sagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q, m_sql, degerler, &hata)) {
        m_vt.HataGoruldu(q.lastError());
        return TSonuc::hata(hata);
    }
    const QSqlRecord r = q.record();
    QStringList sutunlar;
    for (int i = 0; i < r.count(); ++i) sutunlar << r.fieldName(i);
    const int n = r.count();
    QList<QVector<QVariant>> satirlar;
    while (q.next()) {
        QVector<QVariant> s(n);
        for (int i = 0; i < n; ++i) s[i] = q.value(i);
        satirlar.append(std::move(s));
    }
    // An error while fetching ends the loop early; it is checked here so a partial list is never
    // shown.
    if (q.lastError().isValid()) return TSonuc::hata(TVeritabani::HataMetni(q.lastError()));
    q.finish();
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    beginResetModel();
    m_sutunlar = sutunlar;
    m_anahtarNo = static_cast<int>(m_sutunlar.indexOf(m_anahtarSutunu));
    m_satirlar = std::move(satirlar);
    endResetModel();
    return {};
}

// Refreshes one row by key instead of the whole list. Without a single-row query or a known key
// column it falls back to a full Yukle with no parameters. The single-row query must return the
// list's column names in the same order; otherwise it fails and the list is left unchanged.
TSonuc TAnaVeriListesi::SatirOku(int anahtar) {
    if (m_satirSql.isEmpty() || m_anahtarNo < 0) return Yukle();
    if (const TSonuc s = m_vt.Sagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q, m_satirSql, {anahtar}, &hata)) {
        m_vt.HataGoruldu(q.lastError());
        return TSonuc::hata(hata);
    }
    const QSqlRecord r = q.record();
    const int n = r.count();
    bool ayni = n == m_sutunlar.size();
    for (int i = 0; ayni && i < n; ++i) ayni = r.fieldName(i) == m_sutunlar[i];
    if (!ayni) return TSonuc::hata(QStringLiteral("Liste sütunları okunan satırla uyuşmuyor."));
    const bool var = q.next();
    QVector<QVariant> satir(n);
    for (int i = 0; var && i < n; ++i) satir[i] = q.value(i);
    if (q.lastError().isValid()) return TSonuc::hata(TVeritabani::HataMetni(q.lastError()));
    q.finish();
    if (!islem.commit(&hata)) return TSonuc::hata(hata);

    // Four cases. A row that exists and is listed is replaced. One that exists but is unlisted is
    // inserted. A listed row that no longer exists is removed. A key found in neither place
    // changes nothing.
    const int i = satirBul(anahtar);
    if (var && i >= 0) {
        m_satirlar[i] = std::move(satir);
        emit dataChanged(index(i, 0), index(i, n - 1));
    } else if (var) {
        // The list is in key order; a new key goes where that order puts it.
        int yer = static_cast<int>(m_satirlar.size());
        while (yer > 0 && m_satirlar[yer - 1][m_anahtarNo].toInt() > anahtar) --yer;
        beginInsertRows({}, yer, yer);
        m_satirlar.insert(yer, std::move(satir));
        endInsertRows();
    } else if (i >= 0) {
        beginRemoveRows({}, i, i);
        m_satirlar.removeAt(i);
        endRemoveRows();
    }
    return {};
}

// The rows are dropped because they no longer fit the new columns; the key index is recomputed for
// the new names.
void TAnaVeriListesi::setSutunlar(const QStringList& sutunlar) {
    beginResetModel();
    m_sutunlar = sutunlar;
    m_anahtarNo = static_cast<int>(m_sutunlar.indexOf(m_anahtarSutunu));
    m_satirlar.clear();
    endResetModel();
}

void TAnaVeriListesi::Temizle() {
    beginResetModel();
    m_satirlar.clear();
    endResetModel();
}

// A row out of range, or a list without the key column, gives 0.
int TAnaVeriListesi::anahtar(int satir) const {
    if (satir < 0 || satir >= m_satirlar.size() || m_anahtarNo < 0) return 0;
    return m_satirlar[satir][m_anahtarNo].toInt();
}

// Linear search by the key's integer value; -1 when no row has it or the key column is unknown.
int TAnaVeriListesi::satirBul(int a) const {
    if (m_anahtarNo < 0) return -1;
    for (int i = 0; i < m_satirlar.size(); ++i)
        if (m_satirlar[i][m_anahtarNo].toInt() == a) return i;
    return -1;
}

// An unknown column or a row out of range gives an invalid QVariant.
QVariant TAnaVeriListesi::deger(int satir, const QString& sutun) const {
    const int c = sutunNo(sutun);
    if (satir < 0 || satir >= m_satirlar.size() || c < 0) return {};
    return m_satirlar[satir][c];
}

int TAnaVeriListesi::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_satirlar.size());
}

int TAnaVeriListesi::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_sutunlar.size());
}

// Display and edit both give the stored value as read; no formatting is applied here.
QVariant TAnaVeriListesi::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || i.row() >= m_satirlar.size() || i.column() >= m_sutunlar.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) return m_satirlar[i.row()][i.column()];
    return {};
}

// Both the display role and UserRole give the raw column name; only horizontal headers have text.
QVariant TAnaVeriListesi::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= m_sutunlar.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::UserRole) return m_sutunlar[section];
    return {};
}

QStringList MusteriListesiSutunlari() {
    using namespace Musteriler;
    // A shown column first: the grid keeps its row selection on the first column.
    return sutunListesi({PK_REFERANS, MUSTERI_KOD, MUSTERI_AD, MUSTERI_TELEFON1, MUSTERI_FAKS,
                         MUSTERI_EPOSTA, MUSTERI_WEB, MUSTERI_ADRES, ADRES_IL, ADRES_ILCE,
                         ADRES_ULKE, MUSTERI_VERGI_DAIRE, MUSTERI_VERGI_NO, MUSTERI_ACIKLAMA,
                         OZEL_KOD1, OZEL_KOD2, PK_MUSTERILER});
}

namespace {
// The list's columns of a table, with what follows FROM (this program's own text).
QString listeSorgusu(const QStringList& sutunlar, const QString& gerisi) {
    return QStringLiteral("SELECT ") + sutunlar.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + gerisi;
}
}  // namespace

// The columns match MusteriSatiriSorgusu, so a row refreshed through SatirOku passes its column
// check and keeps the key order this list is sorted by.
QString MusteriListesiSorgusu() {
    // In key order, so that rows of the same name keep one order (the older first)
    // whatever order the table's pages hold them in.
    return listeSorgusu(MusteriListesiSutunlari(),
                        QStringLiteral("MUSTERILER ORDER BY PK_MUSTERILER"));
}

QString MusteriSatiriSorgusu() {
    return listeSorgusu(MusteriListesiSutunlari(),
                        QStringLiteral("MUSTERILER WHERE PK_MUSTERILER = ?"));
}

QStringList UrunListesiSutunlari() {
    using namespace Urunler;
    return sutunListesi({PK_REFERANS, URUN_KOD, URUN_AD, URUN_SATIS_BIRIM, URUN_SATIS_FIYAT,
                         URUN_SATIS_FIYAT_BIRIM, URUN_SATIS_KDV_ORAN, URUN_MARKA, URUN_ACIKLAMA,
                         PK_URUNLER});
}

QString UrunListesiSorgusu() {
    // In key order, matching the order SatirOku assumes when it inserts a new row.
    return listeSorgusu(UrunListesiSutunlari(), QStringLiteral("URUNLER ORDER BY PK_URUNLER"));
}

// Same columns as UrunListesiSorgusu, so SatirOku can refresh one product row.
QString UrunSatiriSorgusu() {
    return listeSorgusu(UrunListesiSutunlari(), QStringLiteral("URUNLER WHERE PK_URUNLER = ?"));
}

QStringList MusteriTeklifleriSutunlari() {
    return {QStringLiteral("PK_TEKLIFLER"),
            QStringLiteral("TEKLIF_NU"),
            QStringLiteral("TEKLIF_TARIH"),
            QStringLiteral("TEKLIF_MIAT"),
            QStringLiteral("MUSTERI_AD"),
            QStringLiteral("TEKLIF_KONU"),
            QStringLiteral("TEKLIF_GENEL_TOPLAM"),
            QStringLiteral("TEKLIF_KUR_BIRIM"),
            QStringLiteral("PK_TEKLIF_DURUMLAR"),
            QStringLiteral("TEKLIF_HAZIRLAYAN"),
            QStringLiteral("REVIZE"),
            QStringLiteral("REVIZE_SIRA")};
}

// Newest key first. Revisions appear as separate rows, told apart by REVIZE and REVIZE_SIRA.
QString MusteriTeklifleriSorgusu() {
    // Every version of every quote of the customer; the blobs stay with the quote.
    return QStringLiteral("SELECT ") + MusteriTeklifleriSutunlari().join(QStringLiteral(", ")) +
           QStringLiteral(" FROM TEKLIFLER WHERE PK_MUSTERILER = ? ORDER BY PK_TEKLIFLER DESC");
}

// ---------------------------------------------------------------------------

void TKisiListesi::Oku(const QString& virgulListesi) {
    // Read as stored, nothing dropped: the next save writes back what was there.
    m_kisiler = VirgulListesiOku(virgulListesi);
    // Sorted right after reading, so indexes from Bul and Ekle follow the same order as after
    // every later change.
    sirala();
}

QString TKisiListesi::Yaz() const {
    return VirgulListesiYaz(m_kisiler);
}

// Turkish collation, ignoring case. The stable sort keeps entries the collator counts as equal in
// their previous order.
void TKisiListesi::sirala() {
    QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_kisiler.begin(), m_kisiler.end(),
                     [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
}

// Both sides go through TurkceKucukHarf before comparing. The first match wins, even when the
// stored list holds duplicates; -1 when none matches.
int TKisiListesi::Bul(const QString& metin) const {
    const QString anahtar = TurkceKucukHarf(metin);
    for (int i = 0; i < m_kisiler.size(); ++i)
        if (TurkceKucukHarf(m_kisiler[i]) == anahtar) return i;
    return -1;
}

// A blank entry gives -1 and adds nothing. An entry already present, as Bul compares, gives its
// index with eklendi left false. Otherwise the entry is appended, the list re-sorted, and the new
// position returned. No equal entry existed before, so Bul finds exactly the one just added.
int TKisiListesi::Ekle(const QString& metin, bool* eklendi) {
    if (eklendi) *eklendi = false;
    const QString k = kirp(metin);
    if (k.isEmpty()) return -1;
    if (const int i = Bul(k); i >= 0) return i;
    m_kisiler << k;
    sirala();
    if (eklendi) *eklendi = true;
    return Bul(k);
}

// Returns the index to select next: the same position, or the last entry when the removed one was
// last. For example, removing index 2 of 3 gives 1. An index out of range, or an emptied list,
// gives -1.
int TKisiListesi::Cikar(int i) {
    if (i < 0 || i >= m_kisiler.size()) return -1;
    m_kisiler.removeAt(i);
    if (m_kisiler.isEmpty()) return -1;
    return qMin(i, static_cast<int>(m_kisiler.size()) - 1);
}
