/*
 * Holds the quote's figures and rules: the currency list and its rate columns, a line type with
 * its price arithmetic and access to fields by column name, and a quote header kept as a map of
 * column names to QVariants with per-column defaults. TTeklifBelgesi joins the header and its
 * lines and keeps line numbers, line figures and header totals in step. Line edits recalculate the
 * lines with the header's discount rate and then rewrite the header totals. Free functions build
 * quote numbers and revision numbers and the user messages.
 */
#include "quotes/teklif.h"

#include <QHash>
#include <algorithm>

#include "core/metin.h"
#include "core/programlama.h"
#include "quotes/teklifsutunlari.h"

namespace Doviz {

// KurSutunu answers empty for any code outside these 16.
const QStringList& Kodlar() {
    static const QStringList k = {
        QStringLiteral("USD"), QStringLiteral("AUD"), QStringLiteral("DKK"), QStringLiteral("EUR"),
        QStringLiteral("GBP"), QStringLiteral("CHF"), QStringLiteral("SEK"), QStringLiteral("CAD"),
        QStringLiteral("KWD"), QStringLiteral("NOK"), QStringLiteral("SAR"), QStringLiteral("JPY"),
        QStringLiteral("BGN"), QStringLiteral("RON"), QStringLiteral("RUB"), QStringLiteral("IRR")};
    return k;
}

// "EUR" gives "TEKLIF_KUR_EUR". An unknown code gives an empty string, which kur turns into a rate
// of 0 and setKur ignores.
QString KurSutunu(const QString& kod) {
    if (!Kodlar().contains(kod)) return {};
    return QStringLiteral("TEKLIF_KUR_") + kod;
}

// Any label other than the first three, unknown ones included, maps to EFEKTIF_SATIS.
QString KurTuruSutunu(const QString& kurTuru) {
    if (kurTuru == QStringLiteral("DÖVİZ ALIŞ")) return QStringLiteral("DOVIZ_ALIS");
    if (kurTuru == QStringLiteral("DÖVİZ SATIŞ")) return QStringLiteral("DOVIZ_SATIS");
    if (kurTuru == QStringLiteral("EFEKTİF ALIŞ")) return QStringLiteral("EFEKTIF_ALIS");
    return QStringLiteral("EFEKTIF_SATIS");
}

}  // namespace Doviz

// ---------------------------------------------------------------------------
// Lines

void TTeklifSatiri::SatiriHesapla(double D) {
    // Here D is the quote's discount rate. For example, with Q=2, P=100, d=10, v=20 and D=5, the
    // net price is 90 and the amount is 200*0.9=180. VAT is 0.95*180*0.2=34.2, and the total is
    // 171+34.2=205.2.
    const double Q = teklifMiktar, P = teklifFiyat, d = teklifIndirimOran, v = urunSatisKdvOran;
    // Order and grouping as the figures on paper have always been made; the
    // quote discount reaches VAT and the line total, not the amount.
    teklifNetFiyat = (1 - d / 100) * P;
    teklifTutar = (Q * P) * (1 - d / 100);
    teklifKdvTutar = ((1 - D / 100) * teklifTutar) * (v / 100);
    teklifToplamTutar = (1 - D / 100) * teklifTutar + teklifKdvTutar;
}

const QStringList& TTeklifSatiri::Sutunlar() {
    static const QStringList s = {QStringLiteral("PK_TEKLIFLER"),
                                  QStringLiteral("PK_URUNLER"),
                                  QStringLiteral("URUN_SIMGE"),
                                  QStringLiteral("URUN_KOD"),
                                  QStringLiteral("URUN_AD"),
                                  QStringLiteral("URUN_MARKA"),
                                  QStringLiteral("URUN_SATIS_BIRIM"),
                                  QStringLiteral("URUN_SATIS_KDV_ORAN"),
                                  QStringLiteral("URUN_SATIS_FIYAT"),
                                  QStringLiteral("URUN_SATIS_FIYAT_BIRIM"),
                                  QStringLiteral("URUN_ACIKLAMA"),
                                  QStringLiteral("URUN_KDV_DAHIL"),
                                  QStringLiteral("TEKLIF_MIKTAR"),
                                  QStringLiteral("TEKLIF_FIYAT"),
                                  QStringLiteral("TEKLIF_TUTAR"),
                                  QStringLiteral("TEKLIF_INDIRIM_ORAN"),
                                  QStringLiteral("TEKLIF_NET_FIYAT"),
                                  QStringLiteral("TEKLIF_KDV_TUTAR"),
                                  QStringLiteral("TEKLIF_TOPLAM_TUTAR"),
                                  QStringLiteral("SIRANU")};
    return s;
}

namespace {
// Column name → position in TTeklifSatiri::Sutunlar().
int satirSutunu(const QString& s) {
    // The map is built once on the first call. An unknown name gives -1, which falls to the
    // default case in deger and setDeger.
    static const QHash<QString, int> h = [] {
        QHash<QString, int> x;
        const QStringList& l = TTeklifSatiri::Sutunlar();
        for (int i = 0; i < l.size(); ++i) x.insert(l[i], i);
        return x;
    }();
    return h.value(s, -1);
}
}  // namespace

QVariant TTeklifSatiri::deger(const QString& sutun) const {
    // Each case number must equal the column's position in Sutunlar(), so a new column is added to
    // the list, deger and setDeger together.
    switch (satirSutunu(sutun)) {
        case 0:
            return pkTeklifler;
        case 1:
            return pkUrunler;
        case 2:
            return urunSimge;
        case 3:
            return urunKod;
        case 4:
            return urunAd;
        case 5:
            return urunMarka;
        case 6:
            return urunSatisBirim;
        case 7:
            return urunSatisKdvOran;
        case 8:
            return urunSatisFiyat;
        case 9:
            return urunSatisFiyatBirim;
        case 10:
            return urunAciklama;
        case 11:
            return urunKdvDahil;
        case 12:
            return teklifMiktar;
        case 13:
            return teklifFiyat;
        case 14:
            return teklifTutar;
        case 15:
            return teklifIndirimOran;
        case 16:
            return teklifNetFiyat;
        case 17:
            return teklifKdvTutar;
        case 18:
            return teklifToplamTutar;
        case 19:
            return siraNu;
        default:
            return {};
    }
}

bool TTeklifSatiri::setDeger(const QString& sutun, const QVariant& v) {
    const int i = satirSutunu(sutun);
    // A null value gives 0, 0.0 or a null string. All three conversions are made, and only the one
    // the column needs is used.
    const int n = v.isNull() ? 0 : v.toInt();
    const double x = v.isNull() ? 0.0 : v.toDouble();
    const QString t = v.isNull() ? QString() : v.toString();
    switch (i) {
        case 0:
            pkTeklifler = n;
            break;
        case 1:
            pkUrunler = n;
            break;
        case 2:
            urunSimge = n;
            break;
        case 3:
            urunKod = t;
            break;
        case 4:
            urunAd = t;
            break;
        case 5:
            urunMarka = t;
            break;
        case 6:
            urunSatisBirim = t;
            break;
        case 7:
            urunSatisKdvOran = x;
            break;
        case 8:
            urunSatisFiyat = x;
            break;
        case 9:
            urunSatisFiyatBirim = t;
            break;
        case 10:
            urunAciklama = t;
            break;
        case 11:
            urunKdvDahil = n;
            break;
        case 12:
            teklifMiktar = x;
            break;
        case 13:
            teklifFiyat = x;
            break;
        case 14:
            teklifTutar = x;
            break;
        case 15:
            teklifIndirimOran = x;
            break;
        case 16:
            teklifNetFiyat = x;
            break;
        case 17:
            teklifKdvTutar = x;
            break;
        case 18:
            teklifToplamTutar = x;
            break;
        case 19:
            siraNu = n;
            break;
        default:
            // An unknown column leaves the line unchanged and answers false.
            ProgramlamaHatasi(QStringLiteral("TTeklifSatiri::setDeger: bilinmeyen sütun ") + sutun);
            return false;
    }
    return true;
}

// Doubles are compared exactly, so a figure recalculated to a slightly different value counts as a
// change.
bool TTeklifSatiri::operator==(const TTeklifSatiri& o) const {
    // Field by field: comparing through the column names built a QVariant per
    // column and was the slowest step of an edit on a long quote.
    return pkTeklifler == o.pkTeklifler && pkUrunler == o.pkUrunler && urunSimge == o.urunSimge &&
           urunKod == o.urunKod && urunAd == o.urunAd && urunMarka == o.urunMarka &&
           urunSatisBirim == o.urunSatisBirim && urunSatisKdvOran == o.urunSatisKdvOran &&
           urunSatisFiyat == o.urunSatisFiyat && urunSatisFiyatBirim == o.urunSatisFiyatBirim &&
           urunAciklama == o.urunAciklama && urunKdvDahil == o.urunKdvDahil &&
           teklifMiktar == o.teklifMiktar && teklifFiyat == o.teklifFiyat &&
           teklifTutar == o.teklifTutar && teklifIndirimOran == o.teklifIndirimOran &&
           teklifNetFiyat == o.teklifNetFiyat && teklifKdvTutar == o.teklifKdvTutar &&
           teklifToplamTutar == o.teklifToplamTutar && siraNu == o.siraNu;
}

// ---------------------------------------------------------------------------
// Quote row

namespace {
// The type gives a typed null for a column without a default.
struct TSutunTanimi {
    QString ad;
    QMetaType::Type tur;
    QVariant varsayilan;
};

const QList<TSutunTanimi>& teklifSutunlari() {
    static const QList<TSutunTanimi> l = [] {
        QList<TSutunTanimi> t;
        const auto S = QMetaType::QString;
        const auto I = QMetaType::Int;
        const auto D = QMetaType::Double;
        // The order here is the order of TTeklif::Sutunlar(). Only RAPOR_URUN_KOD and
        // RAPOR_URUN_INDIRIM start at 1, and the currency unit starts as "TL".
        t << TSutunTanimi{QStringLiteral("PK_TEKLIFLER"), I, {}}
          << TSutunTanimi{QStringLiteral("TEKLIF_NU"), S, {}}
          << TSutunTanimi{QStringLiteral("TEKLIF_TARIH"), QMetaType::QDate, {}}
          << TSutunTanimi{QStringLiteral("TEKLIF_MIAT"), QMetaType::QDate, {}}
          << TSutunTanimi{QStringLiteral("TEKLIF_KONU"), S, {}}
          << TSutunTanimi{QStringLiteral("TEKLIF_KUR_BIRIM"), S, QStringLiteral("TL")};
        // Every rate starts at 0.0, which KurCevir turns into a result of 0 and KursuzDovizler
        // reports as a missing rate.
        for (const char* k : {"USD", "EUR", "AUD", "DKK", "GBP", "CHF", "SEK", "CAD", "KWD", "NOK",
                              "SAR", "JPY", "BGN", "RON", "RUB", "IRR"}) {
            t << TSutunTanimi{QStringLiteral("TEKLIF_KUR_") + QLatin1String(k), D, 0.0};
        }
        t << TSutunTanimi{QStringLiteral("TEKLIF_TUTAR"), D, 0.0}
          << TSutunTanimi{QStringLiteral("TEKLIF_INDIRIM_TUTAR"), D, 0.0}
          << TSutunTanimi{QStringLiteral("TEKLIF_INDIRIM_ORAN"), D, 0.0}
          << TSutunTanimi{QStringLiteral("TEKLIF_TUTAR_KDV"), D, 0.0}
          << TSutunTanimi{QStringLiteral("TEKLIF_GENEL_TOPLAM"), D, 0.0}
          << TSutunTanimi{QStringLiteral("TEKLIF_HAZIRLAYAN"), S, {}}
          << TSutunTanimi{QStringLiteral("PK_TEKLIF_DURUMLAR"), I, {}}
          << TSutunTanimi{QStringLiteral("TEKLIF_USTBILGI"), QMetaType::QByteArray, {}}
          << TSutunTanimi{QStringLiteral("TEKLIF_USTBILGI_SAYFA"), I, 0}
          << TSutunTanimi{QStringLiteral("TEKLIF_ALTBILGI"), QMetaType::QByteArray, {}}
          << TSutunTanimi{QStringLiteral("TEKLIF_ALTBILGI_SAYFA"), I, 0}
          << TSutunTanimi{QStringLiteral("TEKLIF_NOT"), QMetaType::QByteArray, {}}
          << TSutunTanimi{QStringLiteral("PK_MUSTERILER"), I, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_AD"), S, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_TELEFON1"), S, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_FAKS"), S, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_EPOSTA"), S, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_WEB"), S, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_ADRES"), S, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_VERGI_DAIRE"), S, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_VERGI_NO"), S, {}}
          << TSutunTanimi{QStringLiteral("MUSTERI_ILGILI"), S, {}}
          << TSutunTanimi{QStringLiteral("REVIZE"), I, 0}
          << TSutunTanimi{QStringLiteral("REVIZE_SIRA"), I, 0}
          << TSutunTanimi{QStringLiteral("REVIZE_ASLI"), I, 0}
          << TSutunTanimi{QStringLiteral("RAPOR_BANKA_SATIR"), I, 0}
          << TSutunTanimi{QStringLiteral("RAPOR_TEKLIF_UST"), I, 0}
          << TSutunTanimi{QStringLiteral("RAPOR_TEKLIF_ALT"), I, 0}
          << TSutunTanimi{QStringLiteral("RAPOR_URUN_KOD"), I, 1}
          << TSutunTanimi{QStringLiteral("RAPOR_URUN_INDIRIM"), I, 1}
          << TSutunTanimi{QStringLiteral("ODEME_SEKLI"), S, {}}
          << TSutunTanimi{QStringLiteral("KAYIT_TARIH"), QMetaType::QDateTime, {}}
          << TSutunTanimi{QStringLiteral("KAYIT_KULLANICI"), S, {}}
          << TSutunTanimi{QStringLiteral("DEGISTIR_TARIH"), QMetaType::QDateTime, {}}
          << TSutunTanimi{QStringLiteral("DEGISTIR_KULLANICI"), S, {}};
        return t;
    }();
    return l;
}

QVariant bosDeger(QMetaType::Type tur) {
    // The value is null but keeps its type.
    return QVariant(QMetaType(tur));
}
}  // namespace

TTeklif::TTeklif() {
    // Every known column holds a value from the start, either its default or a typed null.
    for (const TSutunTanimi& s : teklifSutunlari())
        m_alanlar.insert(s.ad, s.varsayilan.isValid() ? s.varsayilan : bosDeger(s.tur));
}

const QStringList& TTeklif::Sutunlar() {
    static const QStringList l = [] {
        QStringList x;
        for (const TSutunTanimi& s : teklifSutunlari()) x << s.ad;
        return x;
    }();
    return l;
}

bool TTeklif::SutunVar(const QString& sutun) {
    return Sutunlar().contains(sutun);
}

void TTeklif::setDeger(const QString& sutun, const QVariant& v) {
    // Only the table's own columns are ever written. A misspelt name is a
    // programming error: it stops a debug build, and the warning fails the tests.
    if (!SutunVar(sutun)) {
        // The value is stored as given, replacing any earlier one, with no conversion to the
        // column's type.
        ProgramlamaHatasi(QStringLiteral("TTeklif::setDeger: bilinmeyen sütun ") + sutun);
        return;
    }
    m_alanlar.insert(sutun, v);
}

double TTeklif::sayi(const QString& sutun) const {
    const QVariant v = deger(sutun);
    return v.isNull() ? 0.0 : v.toDouble();
}

int TTeklif::tamsayi(const QString& sutun) const {
    const QVariant v = deger(sutun);
    return v.isNull() ? 0 : v.toInt();
}

QString TTeklif::metin(const QString& sutun) const {
    const QVariant v = deger(sutun);
    return v.isNull() ? QString() : v.toString();
}

bool TTeklif::bosMu(const QString& sutun) const {
    const QVariant v = deger(sutun);
    // A null value and one that reads as an empty text both count as empty.
    return v.isNull() || v.toString().isEmpty();
}

QString TTeklif::kurBirim() const {
    const QString k = metin(QStringLiteral("TEKLIF_KUR_BIRIM"));
    // No currency set means TL.
    return k.isEmpty() ? Doviz::TL : k;
}

double TTeklif::kur(const QString& kod) const {
    // TL is always 1. A code without a rate column gives 0.
    if (kod == Doviz::TL) return 1.0;
    const QString s = Doviz::KurSutunu(kod);
    return s.isEmpty() ? 0.0 : sayi(s);
}

void TTeklif::setKur(const QString& kod, double deger) {
    const QString s = Doviz::KurSutunu(kod);
    if (!s.isEmpty()) setDeger(s, deger);
}

// Rates are TL per unit. The amount is first multiplied into TL and then divided by the target
// rate. For example, 100 USD to EUR with rates 30 and 32.5 gives 3000 TL, then about 92.31 EUR. A
// target rate of 0 gives 0.
double TTeklif::KurCevir(double x, const QString& kaynak, const QString& hedef) const {
    if (kaynak == hedef) return x;
    if (kaynak != Doviz::TL) x = x * kur(kaynak);
    if (hedef == Doviz::TL) return x;
    const double r = kur(hedef);
    return r > 0 ? x / r : 0.0;
}

// ---------------------------------------------------------------------------
// The document

void TTeklifBelgesi::SatirEkle(TTeklifSatiri s) {
    // The line is tied to the header's key and numbered after the last line.
    s.pkTeklifler = teklif.anahtar();
    s.siraNu = static_cast<int>(satirlar.size()) + 1;
    SatiriHesapla(s);
    satirlar.append(std::move(s));
}

TTeklifSatiri TTeklifBelgesi::StokluUrunSatiri(const TUrunBilgisi& u, double miktar) const {
    TTeklifSatiri s;
    s.pkUrunler = u.pkUrunler;
    s.urunSimge = 0;
    s.urunKod = u.urunKod;
    s.urunAd = u.urunAd;
    s.urunMarka = u.urunMarka;
    s.urunSatisBirim = u.urunSatisBirim;
    s.urunSatisKdvOran = u.urunSatisKdvOran;
    s.urunSatisFiyat = u.urunSatisFiyat;
    s.urunSatisFiyatBirim = u.urunSatisFiyatBirim;
    s.urunAciklama = u.urunAciklama;
    s.urunKdvDahil = 0;
    s.teklifMiktar = miktar;
    s.teklifIndirimOran = 0;
    // The product's price is converted from its own price currency into the quote's currency.
    s.teklifFiyat = teklif.KurCevir(u.urunSatisFiyat, u.urunSatisFiyatBirim, teklif.kurBirim());
    // A name "Vana" with description "DN50" gives "Vana\r\n(DN50)". With no name, the product
    // description copied above is kept.
    if (!u.urunAd.isEmpty() && !u.urunAciklama.isEmpty())
        s.urunAciklama = u.urunAd + QStringLiteral("\r\n(") + u.urunAciklama + QLatin1Char(')');
    else if (!u.urunAd.isEmpty())
        s.urunAciklama = u.urunAd;
    // Name and description together can be longer than the line's column; the
    // composed text is cut to fit, so that the quote can always be saved.
    s.urunAciklama.truncate(TeklifUrunler::AciklamaGenisligi);
    // A product with a reference is shown as transferred (symbol 2) instead of stocked (0).
    if (u.pkReferans > 0) s.urunSimge = 2;
    SatiriHesapla(s);
    return s;
}

TTeklifSatiri TTeklifBelgesi::StoksuzUrunSatiri(const QString& ad, const QString& birim,
                                                double kdvOrani, double fiyat,
                                                const QString& fiyatBirimi, double miktar) const {
    TTeklifSatiri s;
    s.pkUrunler = 0;
    // Symbol 1 marks a line with no product record, so pkUrunler stays 0.
    s.urunSimge = 1;
    s.urunKod = QString();
    s.urunAd = ad;
    s.urunMarka = QString();
    s.urunSatisBirim = birim;
    s.urunSatisKdvOran = kdvOrani;
    s.urunSatisFiyat = fiyat;
    s.urunSatisFiyatBirim = fiyatBirimi;
    s.urunKdvDahil = 0;
    s.teklifMiktar = miktar;
    s.teklifIndirimOran = 0;
    s.teklifFiyat = teklif.KurCevir(fiyat, fiyatBirimi, teklif.kurBirim());
    s.urunAciklama = ad;
    SatiriHesapla(s);
    return s;
}

void TTeklifBelgesi::SatirlariSil(QList<int> konumlar) {
    std::sort(konumlar.begin(), konumlar.end());
    konumlar.erase(std::unique(konumlar.begin(), konumlar.end()), konumlar.end());
    for (qsizetype i = konumlar.size() - 1; i >= 0; --i)
        if (konumlar[i] >= 0 && konumlar[i] < satirlar.size()) satirlar.removeAt(konumlar[i]);
    SiraNumaralariniDuzelt();
}

void TTeklifBelgesi::SiraNumaralariniDuzelt() {
    for (int i = 0; i < satirlar.size(); ++i) satirlar[i].siraNu = i + 1;
}

bool TTeklifBelgesi::SatirYukari(int konum) {
    if (konum <= 0 || konum >= satirlar.size()) return false;
    // The numbers are swapped along with the lines, so each position keeps its number. The lines
    // at positions 2 and 3, numbered 3 and 4, trade places, and the moved line takes number 3.
    std::swap(satirlar[konum].siraNu, satirlar[konum - 1].siraNu);
    satirlar.swapItemsAt(konum, konum - 1);
    return true;
}

bool TTeklifBelgesi::SatirAsagi(int konum) {
    if (konum < 0 || konum + 1 >= satirlar.size()) return false;
    std::swap(satirlar[konum].siraNu, satirlar[konum + 1].siraNu);
    satirlar.swapItemsAt(konum, konum + 1);
    return true;
}

void TTeklifBelgesi::TopluDegistir(const QList<int>& konumlar, const TTopluDegisim& d) {
    // Only the fields given in d change, and positions out of range are skipped. The totals are
    // recalculated once after all lines.
    for (int i : konumlar) {
        if (i < 0 || i >= satirlar.size()) continue;
        TTeklifSatiri& s = satirlar[i];
        if (d.miktar) s.teklifMiktar = *d.miktar;
        if (d.fiyat) s.teklifFiyat = *d.fiyat;
        if (d.indirimOrani) s.teklifIndirimOran = *d.indirimOrani;
        if (d.kdvOrani) s.urunSatisKdvOran = *d.kdvOrani;
        SatiriHesapla(s);
    }
    ToplamlariHesapla();
}

void TTeklifBelgesi::ToplamlariHesapla() {
    double tutar = 0, kdv = 0, genel = 0;
    for (const TTeklifSatiri& s : satirlar) {
        tutar += s.teklifTutar;
        kdv += s.teklifKdvTutar;
        genel += s.teklifToplamTutar;
    }
    teklif.setDeger(QStringLiteral("TEKLIF_TUTAR"), tutar);
    teklif.setDeger(QStringLiteral("TEKLIF_TUTAR_KDV"), kdv);
    teklif.setDeger(QStringLiteral("TEKLIF_GENEL_TOPLAM"), genel);
    // The discount amount is the sum of the line amounts times the rate. An amount of 1000 at 5%
    // gives 50.
    teklif.setDeger(QStringLiteral("TEKLIF_INDIRIM_TUTAR"), tutar * (teklif.indirimOrani() / 100));
}

void TTeklifBelgesi::TumunuHesapla() {
    const double D = teklif.indirimOrani();
    // Every line is recalculated with the current discount rate before the totals are summed.
    for (TTeklifSatiri& s : satirlar) s.SatiriHesapla(D);
    ToplamlariHesapla();
}

void TTeklifBelgesi::IndirimOraniDegistir(const std::optional<double>& oran) {
    double d = oran.value_or(0.0);
    // A missing rate counts as 0, and anything of 100 or more is held at 100.
    if (d >= 100) d = 100;
    teklif.setDeger(QStringLiteral("TEKLIF_INDIRIM_ORAN"), d);
    TumunuHesapla();
}

// Only the lines change here. KurBirimiDegistir recalculates the totals afterwards.
void TTeklifBelgesi::FiyatlariCevir(const QString& kaynak, const QString& hedef) {
    const double D = teklif.indirimOrani();
    for (TTeklifSatiri& s : satirlar) {
        s.teklifFiyat = teklif.KurCevir(s.teklifFiyat, kaynak, hedef);
        s.SatiriHesapla(D);
    }
}

void TTeklifBelgesi::KurBirimiDegistir(const QString& yeniKod) {
    // The old currency is read before the new one is written, since the prices are converted from
    // it.
    const QString eski = teklif.kurBirim();
    teklif.setDeger(QStringLiteral("TEKLIF_KUR_BIRIM"), yeniKod);
    FiyatlariCevir(eski, yeniKod);
    ToplamlariHesapla();
}

QStringList TTeklifBelgesi::KursuzDovizler(const QString& yeniKod) const {
    const QString eski = teklif.kurBirim();
    QStringList l;
    if (yeniKod == eski) return l;
    // The present currency matters only for prices already there.
    if (!satirlar.isEmpty() && eski != Doviz::TL && !(teklif.kur(eski) > 0)) l << eski;
    // For example, moving from USD with no rate and some lines present to EUR with no rate gives
    // {USD, EUR}, and moving to TL gives just {USD}.
    if (yeniKod != Doviz::TL && !(teklif.kur(yeniKod) > 0)) l << yeniKod;
    return l;
}

// The subtotal, VAT and grand total converted to TL, one per line.
QString TTeklifBelgesi::TLKarsiliklari() const {
    const QString k = teklif.kurBirim();
    return TutarMetni(teklif.KurCevir(teklif.araToplam(), k, Doviz::TL), Doviz::TL) +
           QLatin1Char('\n') +
           TutarMetni(teklif.KurCevir(teklif.kdvToplami(), k, Doviz::TL), Doviz::TL) +
           QLatin1Char('\n') +
           TutarMetni(teklif.KurCevir(teklif.genelToplam(), k, Doviz::TL), Doviz::TL);
}

void TTeklifBelgesi::TarihDegisti(const QDate& yeni) {
    teklif.setDeger(QStringLiteral("TEKLIF_TARIH"), yeni);
    // The expiry keeps the same number of days after the new date.
    teklif.setDeger(QStringLiteral("TEKLIF_MIAT"), yeni.addDays(gecerlilikGun));
}

void TTeklifBelgesi::GunDegisti(int gun) {
    gecerlilikGun = gun;
    teklif.setDeger(QStringLiteral("TEKLIF_MIAT"), teklif.tarih().addDays(gun));
}

void TTeklifBelgesi::MiatDegisti(const QDate& yeni) {
    const QDate t = teklif.tarih();
    QDate m = yeni;
    // An expiry that is empty, or not after the quote date, becomes the next day, and the day
    // count becomes 1. With no valid quote date, the date is stored as chosen and the day count
    // stays.
    if (t.isValid() && (!m.isValid() || m <= t)) m = t.addDays(1);
    teklif.setDeger(QStringLiteral("TEKLIF_MIAT"), m);
    if (t.isValid()) gecerlilikGun = static_cast<int>(t.daysTo(m));
}

void TTeklifBelgesi::setNumaraElle(const QString& numara) {
    teklif.setDeger(QStringLiteral("TEKLIF_NU"), numara);
    // A number typed by hand turns automatic numbering off.
    m_numaraOtomatik = false;
}

void TTeklifBelgesi::YazdirildiIsaretle() {
    // Printing moves only a draft to pending, and any other state stays.
    if (teklif.durum() == TeklifDurumu::Taslak)
        teklif.setDeger(QStringLiteral("PK_TEKLIF_DURUMLAR"), TeklifDurumu::Beklemede);
}

QString TTeklifBelgesi::BilgiSatiri() const {
    QString s;
    if (teklif.anahtar() > 0) s += QStringLiteral("Kayıt#:") + QString::number(teklif.anahtar());
    if (!s.isEmpty()) s += QStringLiteral(", ");
    const QDateTime kt = teklif.deger(QStringLiteral("KAYIT_TARIH")).toDateTime();
    if (kt.isValid())
        s += QStringLiteral("Ekleyen:") + teklif.metin(QStringLiteral("KAYIT_KULLANICI")) +
             kt.toString(QStringLiteral(" dd.MM.yyyy hh:mm"));
    const QDateTime dt = teklif.deger(QStringLiteral("DEGISTIR_TARIH")).toDateTime();
    if (dt.isValid())
        s += QStringLiteral(", Değiştiren:") + teklif.metin(QStringLiteral("DEGISTIR_KULLANICI")) +
             dt.toString(QStringLiteral(" dd.MM.yyyy hh:mm"));
    return s;
}

// ---------------------------------------------------------------------------

QString TeklifNumarasiOlustur(const QString& sablon, const QDate& tarih, qint64 sira,
                              qint64 musteri) {
    auto dolgu = [](qint64 n, int genislik) {
        return QString::number(n).rightJustified(genislik, QLatin1Char('0'));
    };
    // An invalid date gives year and month 0, so %YYYY% becomes "0000".
    const int yil = tarih.isValid() ? tarih.year() : 0;
    const int ay = tarih.isValid() ? tarih.month() : 0;
    QString s = sablon;
    // Tokens match in any case. Padding never shortens a number: sequence 42 under %TTTT% gives
    // "0042", while 1234567 under %TTT% stays "1234567".
    s.replace(QStringLiteral("%YYYY%"), dolgu(yil, 4), Qt::CaseInsensitive);
    s.replace(QStringLiteral("%YY%"), dolgu(yil % 100, 2), Qt::CaseInsensitive);
    s.replace(QStringLiteral("%AA%"), dolgu(ay, 2), Qt::CaseInsensitive);
    s.replace(QStringLiteral("%TTTTTT%"), dolgu(sira, 6), Qt::CaseInsensitive);
    s.replace(QStringLiteral("%TTTTT%"), dolgu(sira, 5), Qt::CaseInsensitive);
    s.replace(QStringLiteral("%TTTT%"), dolgu(sira, 4), Qt::CaseInsensitive);
    s.replace(QStringLiteral("%TTT%"), dolgu(sira, 3), Qt::CaseInsensitive);
    s.replace(QStringLiteral("%MMMMM%"), dolgu(musteri, 5), Qt::CaseInsensitive);
    return s;
}

QString RevizeNumarasi(const QString& eskiNumara, int eskiSira, int yeniSira) {
    QString taban = eskiNumara;
    // "T-0042-R1" with old 1 and new 2 gives "T-0042-R2". A first revision from "T-0042" with old
    // sequence 0 gives "T-0042-R1".
    taban.remove(QStringLiteral("-R") + QString::number(eskiSira), Qt::CaseInsensitive);
    return taban + QStringLiteral("-R") + QString::number(yeniSira);
}

QString BeklemedenRedeMesaji(const QList<int>& anahtarlar) {
    // No keys gives an empty message.
    if (anahtarlar.isEmpty()) return {};
    QStringList l;
    for (int k : anahtarlar) l << QString::number(k);
    return QLatin1Char('\'') + l.join(QStringLiteral(", ")) +
           QStringLiteral(
               "' numaralı teklif(ler)in durumu \"Beklemede\"den \"Red\"e dönüştürülmüştür.");
}

// Used for a quote record that someone else changed first.
QString CakismaMesaji() {
    return QStringLiteral(
        "Bu kayıt, sizden önce başka bir kullanıcı tarafından değiştirilmiştir.\n"
        "Bu nedenle yaptığınız değişiklikler uygulanmamıştır!");
}
