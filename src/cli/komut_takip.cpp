// The follow-up list and the summary figures from the command line: the same
// reading as the two pages. --today stands in for the date so that figures can be
// checked against a known day.
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include "cli/cli.h"
#include "pipeline/ozet.h"
#include "pipeline/takip.h"

namespace {

// Parses an ISO yyyy-MM-dd date into *gun; on failure *gun is left invalid, the error is reported,
// and the caller returns 2.
bool gunOku(const QString& metin, QDate* gun, TCliOrtam& o) {
    *gun = QDate::fromString(metin, Qt::ISODate);
    if (gun->isValid()) return true;
    o.err << "Tarih YYYY-AA-GG biçiminde olmalı: " << metin << Qt::endl;
    return false;
}

// Amounts pass through Kurusa and are then shown in Turkish form with two decimals, e.g. a value
// of 1234567.5 prints as 1.234.567,50.
QString tutar(double tl) {
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(Kurusa(tl), 'f', 2);
}

// One status total as JSON: a count and a TL amount.
QJsonObject durumJson(const TDurumToplami& t) {
    return {{QStringLiteral("adet"), t.adet}, {QStringLiteral("tl"), Kurusa(t.tl)}};
}

// One object per entry of the list, with the accepted and decided counts and TL amounts; used for
// both preparers and best customers.
QJsonArray kazanmaJson(const QList<TKazanma>& l) {
    QJsonArray a;
    for (const TKazanma& k : l)
        a.append(QJsonObject{{QStringLiteral("ad"), k.ad},
                             {QStringLiteral("kabul_adet"), k.kabul.adet},
                             {QStringLiteral("kabul_tl"), Kurusa(k.kabul.tl)},
                             {QStringLiteral("karar_adet"), k.karar.adet},
                             {QStringLiteral("karar_tl"), Kurusa(k.karar.tl)}});
    return a;
}

// bitis() is exclusive, so one day is taken off to show the last day included; when it is the
// first of a month, the last day of the previous month is shown.
QJsonObject ozetJson(const TOzetKosulu& k, const TOzetRakamlari& z) {
    QJsonObject j{{QStringLiteral("bugun"), k.bugun.toString(Qt::ISODate)},
                  {QStringLiteral("baslangic"), k.baslangic().toString(Qt::ISODate)},
                  {QStringLiteral("bitis"), k.bitis().addDays(-1).toString(Qt::ISODate)},
                  {QStringLiteral("taslak_adet"), z.taslak.adet},
                  {QStringLiteral("beklemede_adet"), z.beklemede.adet},
                  {QStringLiteral("beklemede_tl"), Kurusa(z.beklemede.tl)},
                  {QStringLiteral("suresi_gecen_adet"), z.suresiGecen.adet},
                  {QStringLiteral("suresi_gecen_tl"), Kurusa(z.suresiGecen.tl)},
                  {QStringLiteral("kabul_adet"), z.kabul.adet},
                  {QStringLiteral("kabul_tl"), Kurusa(z.kabul.tl)},
                  {QStringLiteral("red_adet"), z.red.adet},
                  {QStringLiteral("red_tl"), Kurusa(z.red.tl)},
                  {QStringLiteral("ortalama_karar_gun"), z.ortalamaKararGunu}};
    // The hazirlayan key appears only when a --preparer filter was given, so without a filter
    // there is no key rather than an empty string.
    if (!k.hazirlayan.isEmpty()) j.insert(QStringLiteral("hazirlayan"), k.hazirlayan);
    QJsonArray bekleyen;
    for (const TAyToplami& a : z.bekleyenAylar)
        bekleyen.append(QJsonObject{{QStringLiteral("ay"), QStringLiteral("%1-%2").arg(a.yil).arg(
                                                               a.ay, 2, 10, QLatin1Char('0'))},
                                    {QStringLiteral("adet"), a.toplam.adet},
                                    {QStringLiteral("tl"), Kurusa(a.toplam.tl)}});
    j.insert(QStringLiteral("beklemede_aylar"), bekleyen);
    QJsonArray kararlar;
    for (const TAyKararlari& a : z.kararAylari)
        kararlar.append(QJsonObject{{QStringLiteral("ay"), QStringLiteral("%1-%2").arg(a.yil).arg(
                                                               a.ay, 2, 10, QLatin1Char('0'))},
                                    {QStringLiteral("kabul"), durumJson(a.kabul)},
                                    {QStringLiteral("red"), durumJson(a.red)},
                                    {QStringLiteral("suresi_gecen"), durumJson(a.suresiGecen)}});
    j.insert(QStringLiteral("karar_aylar"), kararlar);
    j.insert(QStringLiteral("hazirlayanlar"), kazanmaJson(z.hazirlayanlar));
    j.insert(QStringLiteral("en_iyi_musteriler"), kazanmaJson(z.enIyiMusteriler));
    return j;
}

// Text form of the summary: it shows the period, five status rows, the average decision time and
// the pending months, but leaves out the monthly decisions and the rankings that the JSON form
// has.
void ozetYaz(const TOzetKosulu& k, const TOzetRakamlari& z, QTextStream& out) {
    out << "Dönem: " << k.baslangic().toString(QStringLiteral("dd.MM.yyyy")) << " - "
        << k.bitis().addDays(-1).toString(QStringLiteral("dd.MM.yyyy"))
        << (k.hazirlayan.isEmpty() ? QString() : QStringLiteral(", hazırlayan: ") + k.hazirlayan)
        << '\n';
    // Rows in fixed order; the name is padded to 14 columns, the count right-aligned in 8 and the
    // amount in 20, so the columns line up.
    const QList<QPair<QString, TDurumToplami>> satirlar = {
        {QStringLiteral("Taslak"), z.taslak},
        {QStringLiteral("Beklemede"), z.beklemede},
        {QStringLiteral("Süresi geçen"), z.suresiGecen},
        {QStringLiteral("Kabul"), z.kabul},
        {QStringLiteral("Red"), z.red}};
    for (const auto& [ad, t] : satirlar)
        out << ad.leftJustified(14) << QString::number(t.adet).rightJustified(8) << "  "
            << tutar(t.tl).rightJustified(20) << " TL\n";
    out << "Karar süresi ortalaması: " << QString::number(z.ortalamaKararGunu, 'f', 1) << " gün ("
        << z.kararAdedi << " karar)\n";
    for (const TAyToplami& a : z.bekleyenAylar)
        out << "Beklemede, geçerlilik "
            << QStringLiteral("%1-%2").arg(a.yil).arg(a.ay, 2, 10, QLatin1Char('0')) << ": "
            << a.toplam.adet << " teklif, " << tutar(a.toplam.tl) << " TL\n";
    // Lines end with '\n' rather than Qt::endl, so the stream is flushed once here.
    out.flush();
}

const TCliKomut kPipeline(
    QStringLiteral("report pipeline"),
    QStringLiteral("report pipeline [--year Y | --last-12-months] [--preparer AD] "
                   "[--today YYYY-AA-GG] [--json]  özet sayfasının rakamları (TL)"),
    [](const QStringList& a, TCliOrtam& o) {
        TOzetKosulu k;
        k.bugun = QDate::currentDate();
        bool json = false, yilVar = false, sonOnIki = false;
        // Shared usage exit: prints the usage and returns 2.
        auto kullanim = [&] {
            o.err << "Kullanım: dorvanta-cli report pipeline [--year Y | --last-12-months] "
                     "[--preparer AD] [--today YYYY-AA-GG] [--json]"
                  << Qt::endl;
            return 2;
        };
        for (int i = 0; i < a.size(); ++i) {
            const QString& ad = a[i];
            if (ad == QLatin1String("--json")) {
                json = true;
            } else if (ad == QLatin1String("--last-12-months")) {
                sonOnIki = true;
            } else if (i + 1 < a.size() && ad == QLatin1String("--year")) {
                bool ok = false;
                k.yil = a[++i].toInt(&ok);
                // A non-number or a year outside 1900 to 9999 returns 2, e.g. "99" is refused.
                if (!ok || k.yil < 1900 || k.yil > 9999) {
                    o.err << "Yıl 1900 ile 9999 arasında olmalı: " << a[i] << Qt::endl;
                    return 2;
                }
                yilVar = true;
            } else if (i + 1 < a.size() && ad == QLatin1String("--preparer")) {
                k.hazirlayan = a[++i];
            } else if (i + 1 < a.size() && ad == QLatin1String("--today")) {
                if (!gunOku(a[++i], &k.bugun, o)) return 2;
            } else {
                return kullanim();
            }
        }
        // The two period choices exclude each other; checking after the loop makes argument order
        // irrelevant. With neither, the period is whatever TOzetKosulu holds by default.
        if (yilVar && sonOnIki) return kullanim();
        if (!o.baglan()) return 1;
        const TDegerSonucu<TOzetRakamlari> z = OzetOku(dm1->vt().baglanti(), k);
        if (!z) {
            o.err << z.mesaj() << Qt::endl;
            return 1;
        }
        if (json)
            o.out << QString::fromUtf8(
                         QJsonDocument(ozetJson(k, *z)).toJson(QJsonDocument::Indented))
                  << Qt::flush;
        else
            ozetYaz(k, *z, o.out);
        return 0;
    });

const TCliKomut kFollowup(
    QStringLiteral("report followup"),
    QStringLiteral("report followup [--days N] [--today YYYY-AA-GG] [--json]  takip edilecek "
                   "beklemedeki teklifler"),
    [](const QStringList& a, TCliOrtam& o) {
        TTakipKosulu k;
        k.bugun = QDate::currentDate();
        // Both windows start from the shared settings; --days overrides only the approaching-days
        // window, and sessizGun has no option.
        const TAyarDosyasi& ini = dm1->ayarlar().ortak();
        k.yaklasanGun = TakipAnahtarlari::YaklasanGun.oku(ini);
        k.sessizGun = TakipAnahtarlari::SessizGun.oku(ini);
        bool json = false;
        for (int i = 0; i < a.size(); ++i) {
            const QString& ad = a[i];
            if (ad == QLatin1String("--json")) {
                json = true;
            } else if (i + 1 < a.size() && ad == QLatin1String("--days")) {
                bool ok = false;
                k.yaklasanGun = a[++i].toInt(&ok);
                // A non-number or a value outside 0 to 3650 days returns 2.
                if (!ok || k.yaklasanGun < 0 || k.yaklasanGun > 3650) {
                    o.err << "Gün sayısı 0 ile 3650 arasında olmalı: " << a[i] << Qt::endl;
                    return 2;
                }
            } else if (i + 1 < a.size() && ad == QLatin1String("--today")) {
                if (!gunOku(a[++i], &k.bugun, o)) return 2;
            } else {
                o.err << "Kullanım: dorvanta-cli report followup [--days N] [--today YYYY-AA-GG] "
                         "[--json]"
                      << Qt::endl;
                return 2;
            }
        }
        if (!o.baglan()) return 1;
        const auto l = TakipListesiOku(dm1->vt().baglanti(), k);
        if (!l) {
            o.err << l.mesaj() << Qt::endl;
            return 1;
        }
        if (json) {
            QJsonArray d;
            // In JSON, toplam is the quote's own amount in its currency and is not passed through
            // Kurusa; tl is null when the row has no TL value, so a missing value can be told
            // apart from zero.
            for (const TTakipSatiri& s : *l)
                d.append(QJsonObject{
                    {QStringLiteral("kayit"), s.anahtar},
                    {QStringLiteral("numara"), s.numara},
                    {QStringLiteral("musteri"), s.musteri},
                    {QStringLiteral("ilgili"), s.ilgili},
                    {QStringLiteral("konu"), s.konu},
                    {QStringLiteral("gecerlilik"), s.miat.toString(Qt::ISODate)},
                    {QStringLiteral("kalan_gun"), s.kalanGun},
                    {QStringLiteral("toplam"), s.toplam},
                    {QStringLiteral("para_birimi"), s.birim},
                    {QStringLiteral("tl"), s.tlVar ? QJsonValue(Kurusa(s.tl)) : QJsonValue()},
                    {QStringLiteral("hazirlayan"), s.hazirlayan},
                    {QStringLiteral("son_olay"), s.sonOlay.toString(Qt::ISODate)}});
            o.out << QString::fromUtf8(QJsonDocument(d).toJson(QJsonDocument::Indented))
                  << Qt::flush;
            return 0;
        }
        // Tab-separated text; the amount is shown with its currency code, and the TL column shows
        // "-" when there is no TL value. A count line follows the rows.
        for (const TTakipSatiri& s : *l)
            o.out << s.numara << '\t' << s.musteri << '\t' << s.konu << '\t'
                  << s.miat.toString(QStringLiteral("dd.MM.yyyy")) << '\t' << s.kalanGun << '\t'
                  << tutar(s.toplam) << ' ' << s.birim << '\t'
                  << (s.tlVar ? tutar(s.tl) + QStringLiteral(" TL") : QStringLiteral("-")) << '\t'
                  << s.hazirlayan << '\n';
        o.out << l->size() << " teklif." << Qt::endl;
        return 0;
    });

}  // namespace
