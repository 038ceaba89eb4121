/*
 * Loads, checks and saves the program's settings as one TAyarlarBelgesi. TAyarlarDeposu::Yukle
 * fills it from the single AYARLAR row, the currencies, the field rules and the ready text names,
 * and adds the rate and backup keys from the shared settings file. Denetle validates it. Kaydet
 * writes it back in one transaction that succeeds only while the row's record version still
 * matches the loaded one, and then writes just the file keys that changed. The Ayarlar namespace
 * holds helpers for the window and a table that reads or sets each document value by name as text,
 * while HizmetAdimlari and HizmetAdiminiCalistir choose and run the rate service's install or
 * removal.
 */
#include "admin/ayarlar.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <functional>

#include "backup/yedek.h"
#include "core/ayardosyasi.h"
#include "core/dm1.h"
#include "core/metin.h"
#include "core/yetki.h"
#include "rates/kurindir.h"

namespace {

// The AYARLAR columns of the window, in the order of the statements below.
const QStringList kSutunlar = {QStringLiteral("FIRMA_AD"),
                               QStringLiteral("FIRMA_ADRES"),
                               QStringLiteral("FIRMA_VERGI_DAIRE"),
                               QStringLiteral("FIRMA_VERGI_NO"),
                               QStringLiteral("FIRMA_TELEFON"),
                               QStringLiteral("FIRMA_FAKS"),
                               QStringLiteral("FIRMA_EPOSTA"),
                               QStringLiteral("FIRMA_WEB"),
                               QStringLiteral("FIRMA_LOGO"),
                               QStringLiteral("FIRMA_LOGO_CLASS"),
                               QStringLiteral("TEKLIF_GUN"),
                               QStringLiteral("SATIS_KDV_ORAN"),
                               QStringLiteral("TEKLIF_DOVIZ_TURU"),
                               QStringLiteral("TEKLIF_NUMARA_SABLON"),
                               QStringLiteral("TEKLIF_NUMARA_HERYIL"),
                               QStringLiteral("ODEME_SEKILLERI"),
                               QStringLiteral("RAPOR_LISTE_ALT"),
                               QStringLiteral("RAPOR_TEKLIF_ALT"),
                               QStringLiteral("RAPOR_BANKA"),
                               QStringLiteral("RAPOR_BANKA_STD"),
                               QStringLiteral("RAPOR_URUN_KOD_STD"),
                               QStringLiteral("RAPOR_USTBILGI_STD"),
                               QStringLiteral("RAPOR_USTBILGI_AD_STD"),
                               QStringLiteral("RAPOR_USTBILGI_SBASLAT_STD"),
                               QStringLiteral("RAPOR_ALTBILGI_STD"),
                               QStringLiteral("RAPOR_ALTBILGI_AD_STD"),
                               QStringLiteral("RAPOR_ALTBILGI_SBASLAT_STD"),
                               QStringLiteral("TEKLIF_KUR_TURU"),
                               QStringLiteral("KUR_GUNCELLE_OTO"),
                               QStringLiteral("KUR_GUNCELLE_SAAT")};

// A null column gives a null QString, not an empty one, so the document can tell an unset value
// apart from a blank one.
QString metin(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}
// Only exactly 1 counts as set; null, 0 or any other number reads as false.
bool bayrak(const QVariant& v) {
    return !v.isNull() && v.toInt() == 1;
}

// The values must follow kSutunlar exactly, because Kaydet pairs each "COLUMN = ?" with the value
// at the same position and appends the record version as the last parameter.
QVariantList degerler(const TAyarlarBelgesi& b) {
    // A null text becomes a typed null variant so the column is written as SQL NULL, while an
    // empty but non-null text is written as an empty string; an empty logo likewise becomes a null
    // blob.
    auto m = [](const QString& s) {
        return s.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
    };
    auto i = [](bool x) { return x ? 1 : 0; };
    return {
        m(b.firmaAd),
        m(b.firmaAdres),
        m(b.firmaVergiDaire),
        m(b.firmaVergiNo),
        m(b.firmaTelefon),
        m(b.firmaFaks),
        m(b.firmaEposta),
        m(b.firmaWeb),
        b.firmaLogo.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(b.firmaLogo),
        m(b.firmaLogoClass),
        b.teklifGun,
        b.satisKdvOran,
        b.teklifDovizTuru,
        b.teklifNumaraSablon,
        i(b.teklifNumaraHeryil),
        VirgulListesiYaz(b.odemeSekilleri),
        m(b.raporListeAlt),
        m(b.raporTeklifAlt),
        m(b.raporBanka),
        i(b.raporBankaStd),
        i(b.raporUrunKodStd),
        i(b.raporUstbilgiStd),
        m(b.raporUstbilgiAdStd),
        i(b.raporUstbilgiSbaslatStd),
        i(b.raporAltbilgiStd),
        m(b.raporAltbilgiAdStd),
        i(b.raporAltbilgiSbaslatStd),
        b.teklifKurTuru,
        i(b.kurGuncelleOto),
        b.kurGuncelleSaat};
}

// Turkish order whatever the machine's locale: Ç after C, İ after I.
QCollator turkceSiralama() {
    // Case is ignored, so "nakit" and "Nakit" compare equal, and the stable sorts that use this
    // keep such pairs in their incoming order.
    QCollator c(QLocale(QLocale::Turkish, QLocale::Turkey));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Yukle wraps every failed query with this text.
TSonuc dbHatasi(const QString& hata) {
    return TSonuc::hata(QStringLiteral("Ayarlar okunamadı: %1").arg(hata));
}

}  // namespace

namespace Ayarlar {

// Denetle accepts teklifKurTuru only when it matches one of these texts exactly.
QStringList KurTurleri() {
    return {QStringLiteral("DÖVİZ ALIŞ"), QStringLiteral("DÖVİZ SATIŞ"),
            QStringLiteral("EFEKTİF ALIŞ"), QStringLiteral("EFEKTİF SATIŞ")};
}

// The extension is compared in lower case, so "Logo.JPG" gives "TJPEGImage"; any other extension,
// or none, keeps the class passed in as onceki.
QString LogoSinifi(const QString& dosyaAdi, const QString& onceki) {
    const QString uzanti = QFileInfo(dosyaAdi).suffix().toLower();
    if (uzanti == QLatin1String("bmp")) return QStringLiteral("TBitmap");
    if (uzanti == QLatin1String("jpg") || uzanti == QLatin1String("jpeg"))
        return QStringLiteral("TJPEGImage");
    if (uzanti == QLatin1String("png")) return QStringLiteral("TdxPNGImage");
    return onceki;
}

// A table name not listed here is returned unchanged.
QString TabloBasligi(const QString& tablo) {
    if (tablo == QLatin1String("MUSTERILER")) return QStringLiteral("Müşteriler");
    if (tablo == QLatin1String("URUNLER")) return QStringLiteral("Ürünler");
    if (tablo == QLatin1String("TEKLIFLER")) return QStringLiteral("Teklifler");
    return tablo;
}

// konum is -1 for blank input, the index of the existing entry for a duplicate, or the new
// position after sorting. Adding " havale " to {"Çek", "Nakit"} stores "havale", sorts to {"Çek",
// "havale", "Nakit"} and sets konum to 1.
bool OdemeSekliEkle(QStringList& liste, const QString& metin, int* konum) {
    if (konum) *konum = -1;
    const QString s = metin.trimmed();
    if (s.isEmpty()) return false;
    const QString k = TurkceKatla(s);
    // Duplicates are found by comparing TurkceKatla of both texts, not the raw texts.
    for (qsizetype i = 0; i < liste.size(); ++i)
        if (TurkceKatla(liste[i]) == k) {
            if (konum) *konum = int(i);
            return false;
        }
    liste << s;
    // The whole list is re-sorted, so a list that came in unsorted leaves sorted.
    std::stable_sort(
        liste.begin(), liste.end(),
        [c = turkceSiralama()](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
    if (konum) *konum = int(liste.indexOf(s));
    return true;
}

// Only an exact, case-sensitive match is removed, and only its first occurrence; false when none
// is found.
bool OdemeSekliCikar(QStringList& liste, const QString& metin) {
    return liste.removeOne(metin);
}

namespace {
// One named value of the document: how it reads and how it is set from a text.
struct TAdliDeger {
    // The name used by MetinAta and listed by Metinler; the first thirty match AYARLAR columns,
    // and the KUR/ and YEDEK/ entries stand for the values loaded from the shared settings file.
    const char* ad;
    std::function<QString(const TAyarlarBelgesi&)> oku;
    std::function<bool(TAyarlarBelgesi&, const QString&)> yaz;  // nullptr: read only
};

// For QString members; any text is accepted as it is.
template <typename M>
TAdliDeger metinAlani(const char* ad, M uye) {
    return {ad, [uye](const TAyarlarBelgesi& b) { return b.*uye; },
            [uye](TAyarlarBelgesi& b, const QString& s) {
                b.*uye = s;
                return true;
            }};
}
// Only "0" or "1" is accepted, so "true" returns false and leaves the flag as it was.
TAdliDeger bayrakAlani(const char* ad, bool TAyarlarBelgesi::*uye) {
    return {ad, [uye](const TAyarlarBelgesi& b) { return QString::number(b.*uye ? 1 : 0); },
            [uye](TAyarlarBelgesi& b, const QString& s) {
                if (s != QLatin1String("0") && s != QLatin1String("1")) return false;
                b.*uye = s == QLatin1String("1");
                return true;
            }};
}

// Built once on first use; its order is the order Metinler returns. FIRMA_LOGO is read only and
// shows just the size, e.g. "<2048 bayt>".
const QList<TAdliDeger>& adliDegerler() {
    using B = TAyarlarBelgesi;
    static const QList<TAdliDeger> l = {
        metinAlani("FIRMA_AD", &B::firmaAd),
        metinAlani("FIRMA_ADRES", &B::firmaAdres),
        metinAlani("FIRMA_VERGI_DAIRE", &B::firmaVergiDaire),
        metinAlani("FIRMA_VERGI_NO", &B::firmaVergiNo),
        metinAlani("FIRMA_TELEFON", &B::firmaTelefon),
        metinAlani("FIRMA_FAKS", &B::firmaFaks),
        metinAlani("FIRMA_EPOSTA", &B::firmaEposta),
        metinAlani("FIRMA_WEB", &B::firmaWeb),
        {"FIRMA_LOGO",
         [](const B& b) { return QStringLiteral("<%1 bayt>").arg(b.firmaLogo.size()); }, nullptr},
        metinAlani("FIRMA_LOGO_CLASS", &B::firmaLogoClass),
        {"TEKLIF_GUN", [](const B& b) { return QString::number(b.teklifGun); },
         [](B& b, const QString& s) {
             // A text that is not an integer returns false and keeps the old value; the range is
             // left to Denetle, which requires 0 to 3650.
             bool ok = false;
             const int v = s.toInt(&ok);
             if (ok) b.teklifGun = v;
             return ok;
         }},
        {"SATIS_KDV_ORAN", [](const B& b) { return QString::number(b.satisKdvOran, 'g', 15); },
         [](B& b, const QString& s) {
             bool ok = false;
             const double v = s.toDouble(&ok);
             if (ok) b.satisKdvOran = v;
             return ok;
         }},
        metinAlani("TEKLIF_DOVIZ_TURU", &B::teklifDovizTuru),
        metinAlani("TEKLIF_NUMARA_SABLON", &B::teklifNumaraSablon),
        bayrakAlani("TEKLIF_NUMARA_HERYIL", &B::teklifNumaraHeryil),
        {"ODEME_SEKILLERI", [](const B& b) { return VirgulListesiYaz(b.odemeSekilleri); },
         [](B& b, const QString& s) {
             // The list is rebuilt through OdemeSekliEkle, so blank entries and entries equal
             // after TurkceKatla are dropped, the rest come out in Turkish order, and this writer
             // never fails.
             b.odemeSekilleri.clear();
             for (const QString& o : VirgulListesiOku(s))
                 Ayarlar::OdemeSekliEkle(b.odemeSekilleri, o);
             return true;
         }},
        metinAlani("RAPOR_LISTE_ALT", &B::raporListeAlt),
        metinAlani("RAPOR_TEKLIF_ALT", &B::raporTeklifAlt),
        metinAlani("RAPOR_BANKA", &B::raporBanka),
        bayrakAlani("RAPOR_BANKA_STD", &B::raporBankaStd),
        bayrakAlani("RAPOR_URUN_KOD_STD", &B::raporUrunKodStd),
        bayrakAlani("RAPOR_USTBILGI_STD", &B::raporUstbilgiStd),
        metinAlani("RAPOR_USTBILGI_AD_STD", &B::raporUstbilgiAdStd),
        bayrakAlani("RAPOR_USTBILGI_SBASLAT_STD", &B::raporUstbilgiSbaslatStd),
        bayrakAlani("RAPOR_ALTBILGI_STD", &B::raporAltbilgiStd),
        metinAlani("RAPOR_ALTBILGI_AD_STD", &B::raporAltbilgiAdStd),
        bayrakAlani("RAPOR_ALTBILGI_SBASLAT_STD", &B::raporAltbilgiSbaslatStd),
        metinAlani("TEKLIF_KUR_TURU", &B::teklifKurTuru),
        bayrakAlani("KUR_GUNCELLE_OTO", &B::kurGuncelleOto),
        {"KUR_GUNCELLE_SAAT",
         [](const B& b) { return b.kurGuncelleSaat.toString(QStringLiteral("HH:mm")); },
         [](B& b, const QString& s) {
             // A time that does not parse in this form, such as "25:00", is refused and the old
             // time kept.
             const QTime t = QTime::fromString(s, QStringLiteral("HH:mm"));
             if (t.isValid()) b.kurGuncelleSaat = t;
             return t.isValid();
         }},
        metinAlani("KUR/Site", &B::kurSite),
        metinAlani("KUR/Bicim", &B::kurBicim),
        {"KUR/ZamanAsimi", [](const B& b) { return QString::number(b.kurZamanAsimi); },
         [](B& b, const QString& s) {
             // Any integer is taken here; Denetle then requires 1 to 600 seconds.
             bool ok = false;
             const int v = s.toInt(&ok);
             if (ok) b.kurZamanAsimi = v;
             return ok;
         }},
        metinAlani("YEDEK/Klasor", &B::yedekKlasor),
        {"YEDEK/Adet", [](const B& b) { return QString::number(b.yedekAdet); },
         [](B& b, const QString& s) {
             // Any integer is taken here; Denetle then requires 1 to 365.
             bool ok = false;
             const int v = s.toInt(&ok);
             if (ok) b.yedekAdet = v;
             return ok;
         }},
    };
    return l;
}
}  // namespace

QList<QPair<QString, QString>> Metinler(const TAyarlarBelgesi& b) {
    QList<QPair<QString, QString>> l;
    for (const TAdliDeger& d : adliDegerler()) l.append({QString::fromLatin1(d.ad), d.oku(b)});
    return l;
}

// Names are matched exactly; a read-only name, a refused text and an unknown name each give their
// own error. The writers shown here change nothing when they refuse.
TSonuc MetinAta(TAyarlarBelgesi& b, const QString& ad, const QString& metin) {
    for (const TAdliDeger& d : adliDegerler()) {
        if (ad != QLatin1String(d.ad)) continue;
        if (!d.yaz) return TSonuc::hata(QStringLiteral("%1 bu yolla değiştirilemez.").arg(ad));
        if (!d.yaz(b, metin))
            return TSonuc::hata(QStringLiteral("%1 için geçersiz değer: %2").arg(ad, metin));
        return {};
    }
    return TSonuc::hata(QStringLiteral("Bilinmeyen ayar: %1").arg(ad));
}

}  // namespace Ayarlar

// Works on dm1's connection and shared settings file; the file is held by pointer, so it must
// outlive the depot.
TAyarlarDeposu::TAyarlarDeposu() : m_db(dm1->vt().baglanti()), m_ortak(&dm1->ayarlar().ortak()) {}

TAyarlarDeposu::TAyarlarDeposu(QSqlDatabase db, TAyarDosyasi& ortak)
    : m_db(std::move(db)), m_ortak(&ortak) {}

// Yukle and Kaydet both check this first and return its failure unchanged.
TSonuc TAyarlarDeposu::AcmaYetkisi() {
    return YoneticiYetkisiGerekli();
}

namespace {
// The settings row's columns into the document (the query stands on the row).
void satiriOku(const QSqlQuery& q, TAyarlarBelgesi& y) {
    // Each column is fetched by its position in kSutunlar, which is the same list the SELECT in
    // Yukle is built from, so FIRMA_AD is value 0.
    auto v = [&](const char* ad) { return q.value(int(kSutunlar.indexOf(QLatin1String(ad)))); };
    y.firmaAd = metin(v("FIRMA_AD"));
    y.firmaAdres = metin(v("FIRMA_ADRES"));
    y.firmaVergiDaire = metin(v("FIRMA_VERGI_DAIRE"));
    y.firmaVergiNo = metin(v("FIRMA_VERGI_NO"));
    y.firmaTelefon = metin(v("FIRMA_TELEFON"));
    y.firmaFaks = metin(v("FIRMA_FAKS"));
    y.firmaEposta = metin(v("FIRMA_EPOSTA"));
    y.firmaWeb = metin(v("FIRMA_WEB"));
    y.firmaLogo = v("FIRMA_LOGO").toByteArray();
    y.firmaLogoClass = metin(v("FIRMA_LOGO_CLASS")).trimmed();
    // Columns guarded by a null or empty test keep the defaults of the fresh document Yukle passes
    // in.
    if (!v("TEKLIF_GUN").isNull()) y.teklifGun = v("TEKLIF_GUN").toInt();
    if (!v("SATIS_KDV_ORAN").isNull()) y.satisKdvOran = v("SATIS_KDV_ORAN").toDouble();
    if (!metin(v("TEKLIF_DOVIZ_TURU")).isEmpty()) y.teklifDovizTuru = metin(v("TEKLIF_DOVIZ_TURU"));
    if (!v("TEKLIF_NUMARA_SABLON").isNull())
        y.teklifNumaraSablon = metin(v("TEKLIF_NUMARA_SABLON"));
    y.teklifNumaraHeryil = bayrak(v("TEKLIF_NUMARA_HERYIL"));
    // Stored entries are taken without going through OdemeSekliEkle, so their stored order and any
    // duplicates are kept until the list is set again.
    y.odemeSekilleri = VirgulListesiOku(metin(v("ODEME_SEKILLERI")));
    y.raporListeAlt = metin(v("RAPOR_LISTE_ALT"));
    y.raporTeklifAlt = metin(v("RAPOR_TEKLIF_ALT"));
    y.raporBanka = metin(v("RAPOR_BANKA"));
    y.raporBankaStd = bayrak(v("RAPOR_BANKA_STD"));
    y.raporUrunKodStd = bayrak(v("RAPOR_URUN_KOD_STD"));
    y.raporUstbilgiStd = bayrak(v("RAPOR_USTBILGI_STD"));
    y.raporUstbilgiAdStd = metin(v("RAPOR_USTBILGI_AD_STD"));
    y.raporUstbilgiSbaslatStd = bayrak(v("RAPOR_USTBILGI_SBASLAT_STD"));
    y.raporAltbilgiStd = bayrak(v("RAPOR_ALTBILGI_STD"));
    y.raporAltbilgiAdStd = metin(v("RAPOR_ALTBILGI_AD_STD"));
    y.raporAltbilgiSbaslatStd = bayrak(v("RAPOR_ALTBILGI_SBASLAT_STD"));
    if (!metin(v("TEKLIF_KUR_TURU")).isEmpty()) y.teklifKurTuru = metin(v("TEKLIF_KUR_TURU"));
    y.kurGuncelleOto = bayrak(v("KUR_GUNCELLE_OTO"));
    // A null or unreadable time keeps the document's default time.
    if (v("KUR_GUNCELLE_SAAT").toTime().isValid())
        y.kurGuncelleSaat = v("KUR_GUNCELLE_SAAT").toTime();
}

// The currencies in Turkish order of their names.
void dovizleriOku(QSqlQuery& q, TAyarlarBelgesi& y) {
    // Columns are the key, the name and the in-use flag; the trimmed key becomes kod, which
    // Denetle and Kaydet match against.
    while (q.next())
        y.dovizler << TDovizKullanimi{q.value(0).toString().trimmed(), metin(q.value(1)),
                                      bayrak(q.value(2))};
    // The database orders by character codes (İ after T): Turkish order by name.
    std::stable_sort(y.dovizler.begin(), y.dovizler.end(),
                     [c = turkceSiralama()](const TDovizKullanimi& a, const TDovizKullanimi& b) {
                         return c.compare(a.ad, b.ad) < 0;
                     });
}

// The keys that live in the shared settings file rather than in the database.
void dosyaAyarlariniOku(const TAyarDosyasi& ortak, TAyarlarBelgesi& y) {
    y.kurSite = KurAnahtarlari::Site.oku(ortak).trimmed();
    // A blank site falls back to the key's default.
    if (y.kurSite.isEmpty()) y.kurSite = KurAnahtarlari::Site.varsayilan();
    // Any value other than "html", in any case, becomes "xml".
    y.kurBicim = KurAnahtarlari::Bicim.oku(ortak).trimmed().toLower() == QLatin1String("html")
                     ? QStringLiteral("html")
                     : QStringLiteral("xml");
    // Out-of-range file values are clamped rather than refused: 0 becomes 1 and 1000 becomes 600;
    // the backup count below is held to 1 through 365 the same way.
    y.kurZamanAsimi = qBound(1, KurAnahtarlari::ZamanAsimi.oku(ortak), 600);
    y.yedekKlasor = YedekAnahtarlari::Klasor.oku(ortak).trimmed();
    if (y.yedekKlasor.isEmpty()) y.yedekKlasor = YedekAnahtarlari::Klasor.varsayilan();
    y.yedekAdet = qBound(1, YedekAnahtarlari::Adet.oku(ortak), 365);
}
}  // namespace

// Everything is gathered in a local document and copied to b only at the end, so any failure
// leaves b as the caller had it.
TSonuc TAyarlarDeposu::Yukle(TAyarlarBelgesi& b) {
    if (TSonuc y = AcmaYetkisi(); !y) return y;
    TAyarlarBelgesi y;  // defaults for the values the row leaves empty
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    QString hata;
    // The record version is selected after the kSutunlar columns, so it sits at position
    // kSutunlar.size(), which is 30.
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT ") + kSutunlar.join(QStringLiteral(", ")) +
                           QStringLiteral(", RDB$RECORD_VERSION FROM AYARLAR"),
                       {}, &hata))
        return dbHatasi(hata);
    // Only the first row is read; a table with no row is an error.
    if (!q.next()) return TSonuc::hata(QStringLiteral("Ayarlar satırı bulunamadı."));
    satiriOku(q, y);
    y.surum = q.value(int(kSutunlar.size())).toLongLong();
    // The same query object is reused for each of the following statements, so each result is
    // finished or fully read first.
    q.finish();

    if (!SorguCalistir(q,
                       QStringLiteral("SELECT PK_DOVIZLER, DOVIZ_AD, KULLANILSIN FROM DOVIZLER "
                                      "ORDER BY DOVIZ_AD"),
                       {}, &hata))
        return dbHatasi(hata);
    dovizleriOku(q, y);
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT TABLO_AD, ALAN_AD, ALAN_BASLIK, ALAN_SIRA, "
                                      "ALAN_ZORUNLU FROM ALANLAR ORDER BY TABLO_AD, ALAN_SIRA"),
                       {}, &hata))
        return dbHatasi(hata);
    while (q.next())
        y.alanlar << TZorunluAlan{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                                  metin(q.value(2)), q.value(3).toInt(), bayrak(q.value(4))};
    if (!SorguCalistir(q, QStringLiteral("SELECT METIN_AD FROM METINLER ORDER BY METIN_AD"), {},
                       &hata))
        return dbHatasi(hata);
    // An empty first entry lets an empty header or footer text name pass Denetle's check.
    y.hazirMetinler << QString();
    while (q.next()) y.hazirMetinler << metin(q.value(0));

    dosyaAyarlariniOku(*m_ortak, y);
    b = y;
    return {};
}

// All problems are collected and returned together, one per line, instead of stopping at the first
// one.
TSonuc TAyarlarDeposu::Denetle(const TAyarlarBelgesi& b) {
    QStringList hatalar;
    auto sigmali = [&](const QString& s, int en, const QString& alan) {
        if (s.size() > en)
            hatalar << QStringLiteral("\"%1\" en çok %2 karakter olabilir.").arg(alan).arg(en);
    };
    sigmali(b.firmaAd, 200, QStringLiteral("Firma Adı"));
    sigmali(b.firmaAdres, 200, QStringLiteral("Adres"));
    sigmali(b.firmaVergiDaire, 50, QStringLiteral("Vergi Dairesi"));
    sigmali(b.firmaVergiNo, 50, QStringLiteral("Vergi Nu."));
    sigmali(b.firmaTelefon, 50, QStringLiteral("Telefon"));
    sigmali(b.firmaFaks, 50, QStringLiteral("Faks"));
    sigmali(b.firmaEposta, 50, QStringLiteral("E-posta"));
    sigmali(b.firmaWeb, 50, QStringLiteral("Web"));
    sigmali(b.teklifNumaraSablon, 200, QStringLiteral("Teklif Numaralandırma Şablonu"));
    sigmali(VirgulListesiYaz(b.odemeSekilleri), 2000, QStringLiteral("Ödeme Şekilleri"));
    sigmali(b.raporListeAlt, 2000, QStringLiteral("Liste Altı Metni"));
    sigmali(b.raporTeklifAlt, 255, QStringLiteral("Sayfa Altı Metni"));
    sigmali(b.raporBanka, 2000, QStringLiteral("Banka Bilgileri"));
    if (b.teklifGun < 0 || b.teklifGun > 3650)
        hatalar << QStringLiteral("\"Teklif Süresi (gün)\" 0 ile 3650 arasında olmalıdır.");
    // Written as a negated range so that a NaN rate fails too.
    if (!(b.satisKdvOran >= 0 && b.satisKdvOran <= 100))
        hatalar << QStringLiteral("\"KDV Oranı\" 0 ile 100 arasında olmalıdır.");
    // "TL" is always accepted; any other code must be a currency whose in-use flag is set.
    bool dovizVar = b.teklifDovizTuru == QLatin1String("TL");
    for (const TDovizKullanimi& d : b.dovizler)
        if (d.kod == b.teklifDovizTuru && d.kullanilsin) dovizVar = true;
    if (!dovizVar)
        hatalar << QStringLiteral("\"Teklif Para Birimi\" kullanılan dövizlerden biri olmalıdır.");
    if (!Ayarlar::KurTurleri().contains(b.teklifKurTuru))
        hatalar << QStringLiteral("\"Kur Cinsi\" listedeki değerlerden biri olmalıdır.");
    if (b.kurGuncelleOto && !b.kurGuncelleSaat.isValid())
        hatalar << QStringLiteral("Kurların indirileceği saat geçerli değil.");
    // An empty list of ready texts skips both checks, so a document not filled by Yukle is not
    // refused for them.
    if (!b.hazirMetinler.isEmpty()) {
        if (!b.hazirMetinler.contains(b.raporUstbilgiAdStd))
            hatalar << QStringLiteral("Üst bilgi için seçilen hazır metin bulunamadı.");
        if (!b.hazirMetinler.contains(b.raporAltbilgiAdStd))
            hatalar << QStringLiteral("Alt bilgi için seçilen hazır metin bulunamadı.");
    }
    const QString site = b.kurSite.trimmed();
    const QUrl url(site.contains(QLatin1String("://")) ? site : QStringLiteral("https://") + site,
                   QUrl::StrictMode);
    if (site.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        hatalar << QStringLiteral("Kur sitesi bir sunucu adı ya da http(s) adresi olmalıdır.");
    if (b.kurBicim != QLatin1String("xml") && b.kurBicim != QLatin1String("html"))
        hatalar << QStringLiteral("Kur biçimi \"xml\" ya da \"html\" olmalıdır.");
    if (b.kurZamanAsimi < 1 || b.kurZamanAsimi > 600)
        hatalar << QStringLiteral("Kur indirme zaman aşımı 1 ile 600 saniye arasında olmalıdır.");
    if (!QDir::isAbsolutePath(b.yedekKlasor.trimmed()))
        hatalar << QStringLiteral("Yedek klasörü tam bir yol olmalıdır.");
    if (b.yedekAdet < 1 || b.yedekAdet > 365)
        hatalar << QStringLiteral("Saklanacak yedek sayısı 1 ile 365 arasında olmalıdır.");
    if (hatalar.isEmpty()) return {};
    return TSonuc::hata(hatalar.join(QLatin1Char('\n')));
}

// Permission and Denetle come first, and every database write happens inside the TIslem block; the
// file keys are written only after commit succeeds.
TSonuc TAyarlarDeposu::Kaydet(TAyarlarBelgesi& b, const TAyarlarBelgesi& yuklenen) {
    if (TSonuc y = AcmaYetkisi(); !y) return y;
    if (TSonuc d = Denetle(b); !d) return d;
    qint64 yeniSurum = 0;
    {
        TIslem islem(m_db);
        if (!islem.basladi()) return TSonuc::hata(islem.hata());
        QSqlQuery q(m_db);
        QString hata;
        QStringList atamalar;
        for (const QString& s : kSutunlar) atamalar << s + QStringLiteral(" = ?");
        QVariantList p = degerler(b);
        // The loaded record version is the last parameter, so the update touches the row only if
        // no other save has changed it since Yukle.
        p << yuklenen.surum;
        if (!SorguCalistir(q,
                           QStringLiteral("UPDATE AYARLAR SET ") +
                               atamalar.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE RDB$RECORD_VERSION = ?"),
                           p, &hata))
            return TSonuc::hata(QStringLiteral("Ayarlar kaydedilemedi: %1").arg(hata));
        // Zero rows changed means the version moved since loading; this is reported as a conflict,
        // not as an ordinary error.
        if (q.numRowsAffected() != 1)
            return TSonuc::cakisma(QStringLiteral(
                "Ayarlar siz düzenlerken başka bir kullanıcı tarafından kaydedildi. "
                "Pencereyi kapatıp yeniden açınız; değişiklikleriniz kaydedilmedi."));
        for (const TDovizKullanimi& d : b.dovizler) {
            const auto eski =
                std::find_if(yuklenen.dovizler.cbegin(), yuklenen.dovizler.cend(),
                             [&](const TDovizKullanimi& e) { return e.kod == d.kod; });
            // A currency whose flag matches the loaded one is skipped; a code missing from the
            // loaded list is always written.
            if (eski != yuklenen.dovizler.cend() && eski->kullanilsin == d.kullanilsin) continue;
            if (!SorguCalistir(q,
                               QStringLiteral("UPDATE DOVIZLER SET KULLANILSIN = ? WHERE "
                                              "PK_DOVIZLER = ?"),
                               {d.kullanilsin ? 1 : 0, d.kod}, &hata))
                return TSonuc::hata(QStringLiteral("Ayarlar kaydedilemedi: %1").arg(hata));
        }
        for (const TZorunluAlan& a : b.alanlar) {
            const auto eski = std::find_if(
                yuklenen.alanlar.cbegin(), yuklenen.alanlar.cend(),
                [&](const TZorunluAlan& e) { return e.tablo == a.tablo && e.alan == a.alan; });
            // Field rules are matched by table and field name together and written only when the
            // required flag changed or the rule was not loaded.
            if (eski != yuklenen.alanlar.cend() && eski->zorunlu == a.zorunlu) continue;
            if (!SorguCalistir(q,
                               QStringLiteral("UPDATE ALANLAR SET ALAN_ZORUNLU = ? WHERE "
                                              "TABLO_AD = ? AND ALAN_AD = ?"),
                               {a.zorunlu ? 1 : 0, a.tablo, a.alan}, &hata))
                return TSonuc::hata(QStringLiteral("Ayarlar kaydedilemedi: %1").arg(hata));
        }
        // The new version is read inside the same transaction and stored in b, so b can serve as
        // the loaded document for a later Kaydet.
        if (!SorguCalistir(q, QStringLiteral("SELECT RDB$RECORD_VERSION FROM AYARLAR"), {},
                           &hata) ||
            !q.next())
            return TSonuc::hata(QStringLiteral("Ayarlar kaydedilemedi: %1").arg(hata));
        yeniSurum = q.value(0).toLongLong();
        q.finish();
        if (!islem.commit(&hata))
            return TSonuc::hata(QStringLiteral("Ayarlar kaydedilemedi: %1").arg(hata));
    }
    b.surum = yeniSurum;
    // The installation's [KUR] keys, only those that changed.
    QString hata;
    bool ok = true;
    // The loaded file values are already trimmed by Yukle, so only trimmed values are compared;
    // the first failed write skips the ones after it.
    if (b.kurSite.trimmed() != yuklenen.kurSite)
        ok = KurAnahtarlari::Site.yaz(*m_ortak, b.kurSite.trimmed(), &hata);
    if (ok && b.kurBicim != yuklenen.kurBicim)
        ok = KurAnahtarlari::Bicim.yaz(*m_ortak, b.kurBicim, &hata);
    if (ok && b.kurZamanAsimi != yuklenen.kurZamanAsimi)
        ok = KurAnahtarlari::ZamanAsimi.yaz(*m_ortak, b.kurZamanAsimi, &hata);
    if (ok && b.yedekKlasor.trimmed() != yuklenen.yedekKlasor)
        ok = YedekAnahtarlari::Klasor.yaz(*m_ortak, b.yedekKlasor.trimmed(), &hata);
    if (ok && b.yedekAdet != yuklenen.yedekAdet)
        ok = YedekAnahtarlari::Adet.yaz(*m_ortak, b.yedekAdet, &hata);
    // By this point the database is committed, so the message says the database part was saved.
    if (!ok)
        return TSonuc::hata(
            QStringLiteral("Ayarlar veritabanına kaydedildi, ancak kur indirme ya da yedek "
                           "ayarları yazılamadı: %1")
                .arg(hata));
    return {};
}

// Returns a step only when the wanted state differs from the installed one: automatic and not
// installed gives the install step, neither automatic nor installed gives the removal step, and
// both other cases give none.
QList<THizmetAdimi> HizmetAdimlari(bool otomatik, bool kurulu, const QString& programYolu) {
    if (otomatik && !kurulu)
        return {{QStringLiteral("Kur güncelleme hizmeti kuruluyor"),
                 programYolu,
                 {QStringLiteral("--install"), QStringLiteral("--silent")}}};
    // The service program's removal stops the service before it removes it.
    if (!otomatik && kurulu)
        return {{QStringLiteral("Kur güncelleme hizmeti kaldırılıyor"),
                 programYolu,
                 {QStringLiteral("--uninstall"), QStringLiteral("--silent")}}};
    return {};
}

TSonuc HizmetAdiminiCalistir(const THizmetAdimi& adim, int sureMs) {
    // The program must exist and be executable before anything is started.
    if (!QFileInfo(adim.program).isExecutable())
        return TSonuc::hata(QStringLiteral("%1: hizmet programı bulunamadı (%2).")
                                .arg(adim.aciklama, adim.program));
    QProcess p;
    p.setProgram(adim.program);
    p.setArguments(adim.argumanlar);
    p.start();
    // The start gets ten seconds, and the finish gets sureMs; after a timeout the process is
    // killed and given up to two more seconds to end.
    if (!p.waitForStarted(10000))
        return TSonuc::hata(QStringLiteral("%1: program başlatılamadı.").arg(adim.aciklama));
    if (!p.waitForFinished(sureMs)) {
        p.kill();
        p.waitForFinished(2000);
        // The limit is shown in whole seconds, so 30000 ms reads as 30.
        return TSonuc::hata(QStringLiteral("%1: program %2 saniyede bitmedi.")
                                .arg(adim.aciklama)
                                .arg(sureMs / 1000));
    }
    // Only the error output is kept and added to the message; a crash or any non-zero exit code
    // counts as failure.
    const QString cikti = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return TSonuc::hata(QStringLiteral("%1: başarısız (çıkış kodu %2). %3")
                                .arg(adim.aciklama)
                                .arg(p.exitCode())
                                .arg(cikti)
                                .trimmed());
    return {};
}
