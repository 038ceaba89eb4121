/*
 * Reads the follow-up list and builds the daily login reminder. The list holds pending
 * last-version quotes whose validity is near or past, or which have had no event for some days,
 * each marked with its reasons. The reminder counts the user's pending quotes whose validity ends
 * between today and Sunday. It keeps the ISO day it last ran per user in the personal settings
 * file. GirisHatirlatmasi checks that day, counts, then records the day before building the text.
 */
#include "pipeline/takip.h"

#include <QSqlQuery>

#include "core/dm1.h"
#include "pipeline/parakurali.h"
#include "quotes/teklif.h"
#include "quotes/teklifgecmisi.h"
#include "quotes/teklifsutunlari.h"

namespace TakipAnahtarlari {
TAyarAnahtari<QString> SonHatirlatma(const QString& kullanici) {
    return TAyarAnahtari<QString>(QStringLiteral("TAKIP"),
                                  QStringLiteral("SonHatirlatma.") + kullanici, QString());
}
}  // namespace TakipAnahtarlari

namespace {
// The last event of a quote: the newest row of its history where the history
// table exists, else its last change, else its creation.
QString sonOlaySql(bool gecmis) {
    // Falls back from the newest history row to the last change, then to creation; a quote with no
    // history rows gives NULL from the subquery and falls back too.
    QString s = QStringLiteral("COALESCE(");
    // The subquery refers to the outer row as Tablo.PK_TEKLIFLER, so the outer FROM must use that
    // table name without an alias.
    if (gecmis)
        s += QStringLiteral("(SELECT MAX(G.") + TeklifGecmisi::OLAY_TARIH +
             QStringLiteral(") FROM ") + TeklifGecmisi::Tablo + QStringLiteral(" G WHERE G.") +
             TeklifGecmisi::PK_TEKLIFLER + QStringLiteral(" = ") + Teklifler::Tablo +
             QLatin1Char('.') + Teklifler::PK_TEKLIFLER + QStringLiteral("), ");
    return s + Teklifler::DEGISTIR_TARIH + QStringLiteral(", ") + Teklifler::KAYIT_TARIH +
           QStringLiteral(")");
}

TDegerSonucu<bool> gecmisVar(QSqlDatabase db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    // RDB$RELATIONS is the Firebird list of tables; a count above 0 means the history table
    // exists.
    if (!SorguCalistir(
            q, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
            {QString(TeklifGecmisi::Tablo)}, &hata))
        return TSonuc::hata(hata);
    return q.next() && q.value(0).toInt() > 0;
}
}  // namespace

TDegerSonucu<QList<TTakipSatiri>> TakipListesiOku(QSqlDatabase db, const TTakipKosulu& kosul) {
    using namespace Teklifler;
    if (!kosul.bugun.isValid()) return TSonuc::hata(QStringLiteral("Takip günü geçersiz."));
    TIslem islem(db);
    // The existence check and the list query both run inside this transaction.
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    const TDegerSonucu<bool> gecmis = gecmisVar(db);
    if (!gecmis) return gecmis.sonuc();
    const QString sonOlay = sonOlaySql(*gecmis);
    // sonOlay appears twice, as a column and in WHERE. The placeholders are the upcoming limit,
    // the quiet bound and the optional user, in that order.
    const QString sql =
        QStringLiteral("SELECT ") + PK_TEKLIFLER + QStringLiteral(", ") + TEKLIF_NU +
        QStringLiteral(", ") + MUSTERI_AD + QStringLiteral(", ") + MUSTERI_ILGILI +
        QStringLiteral(", ") + TEKLIF_KONU + QStringLiteral(", ") + TEKLIF_MIAT +
        QStringLiteral(", ") + TEKLIF_GENEL_TOPLAM + QStringLiteral(", ") + TEKLIF_KUR_BIRIM +
        QStringLiteral(", ") + ParaKurali::TlSql() + QStringLiteral(", ") + TEKLIF_HAZIRLAYAN +
        QStringLiteral(", ") + sonOlay + QStringLiteral(", ") + TEKLIF_TARIH +
        QStringLiteral(", ") + MUSTERI_TELEFON1 + QStringLiteral(", ") + MUSTERI_EPOSTA +
        QStringLiteral(", RDB$RECORD_VERSION FROM ") + Tablo + QStringLiteral(" WHERE ") +
        ParaKurali::SonSurumSql() + QStringLiteral(" AND ") + PK_TEKLIF_DURUMLAR +
        QStringLiteral(" = ") + QString::number(TeklifDurumu::Beklemede) +
        QStringLiteral(" AND (") + TEKLIF_MIAT + QStringLiteral(" <= ? OR ") + sonOlay +
        QStringLiteral(" < ?)") +
        (kosul.sadeceBenim ? QStringLiteral(" AND ") + KAYIT_KULLANICI + QStringLiteral(" = ?")
                           : QString()) +
        QStringLiteral(" ORDER BY ") + TEKLIF_MIAT + QStringLiteral(", ") + PK_TEKLIFLER;
    // Quiet since the start of the day M days ago.
    const QDateTime sessizSinir(kosul.bugun.addDays(-kosul.sessizGun), QTime(0, 0));
    // With bugun D and yaklasanGun 7, quotes whose validity is up to and including D+7 are taken.
    QVariantList p = {kosul.bugun.addDays(kosul.yaklasanGun), sessizSinir};
    if (kosul.sadeceBenim) p << kosul.kullanici;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q, sql, p, &hata)) return TSonuc::hata(hata);
    QList<TTakipSatiri> l;
    while (q.next()) {
        TTakipSatiri s;
        s.anahtar = q.value(0).toInt();
        s.numara = q.value(1).toString();
        s.musteri = q.value(2).toString();
        s.ilgili = q.value(3).toString();
        s.konu = q.value(4).toString();
        s.miat = q.value(5).toDate();
        s.toplam = q.value(6).toDouble();
        s.birim = q.value(7).toString();
        // A NULL TL figure (a currency without a rate column) leaves tlVar false and tl at 0.
        s.tlVar = !q.isNull(8);
        s.tl = q.value(8).toDouble();
        s.hazirlayan = q.value(9).toString();
        s.sonOlay = q.value(10).toDateTime();
        s.tarih = q.value(11).toDate();
        s.telefon = q.value(12).toString();
        s.eposta = q.value(13).toString();
        s.surum = q.value(14).toLongLong();
        // Without a validity date a row gets no day count and can only be here for being quiet.
        if (s.miat.isValid()) {
            // Negative once the validity has passed. With validity at bugun+3 and yaklasanGun 7,
            // kalanGun is 3, which gives Yaklasan.
            s.kalanGun = int(kosul.bugun.daysTo(s.miat));
            if (s.miat < kosul.bugun)
                s.nedenler |= TTakipSatiri::SuresiGecti;
            else if (s.kalanGun <= kosul.yaklasanGun)
                s.nedenler |= TTakipSatiri::Yaklasan;
        }
        // A quote with no event date at all counts as quiet.
        if (!s.sonOlay.isValid() || s.sonOlay < sessizSinir) s.nedenler |= TTakipSatiri::Sessiz;
        l.append(std::move(s));
    }
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return l;
}

TDegerSonucu<int> BuHaftaBitenSayisi(QSqlDatabase db, const QString& kullanici,
                                     const QDate& bugun) {
    using namespace Teklifler;
    // dayOfWeek runs from Monday 1 to Sunday 7: Wednesday (3) moves 4 days to Sunday, and Sunday
    // stays today. BETWEEN takes both ends.
    const QDate pazar = bugun.addDays(7 - bugun.dayOfWeek());
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT COUNT(*) FROM ") + Tablo + QStringLiteral(" WHERE ") +
                           ParaKurali::SonSurumSql() + QStringLiteral(" AND ") +
                           PK_TEKLIF_DURUMLAR + QStringLiteral(" = ") +
                           QString::number(TeklifDurumu::Beklemede) + QStringLiteral(" AND ") +
                           TEKLIF_MIAT + QStringLiteral(" BETWEEN ? AND ? AND ") + KAYIT_KULLANICI +
                           QStringLiteral(" = ?"),
                       {bugun, pazar, kullanici}, &hata))
        return TSonuc::hata(hata);
    // COUNT always gives one row; 0 only if none comes back.
    const int n = q.next() ? q.value(0).toInt() : 0;
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return n;
}

bool HatirlatmaGerekli(const TAyarDosyasi& kisisel, const QString& kullanici, const QDate& bugun) {
    // Reminds when the stored day differs from today's ISO day.
    return TakipAnahtarlari::SonHatirlatma(kullanici).oku(kisisel) != bugun.toString(Qt::ISODate);
}

TDegerSonucu<QString> HatirlatmaMetni(TAyarDosyasi& kisisel, const QString& kullanici,
                                      const QDate& bugun, int adet) {
    QString hata;
    // The day is recorded before the text is built, even for a count of zero, so the reminder runs
    // at most once a day; a failed write gives an error and no text.
    if (!TakipAnahtarlari::SonHatirlatma(kullanici).yaz(kisisel, bugun.toString(Qt::ISODate),
                                                        &hata))
        return TSonuc::hata(hata);
    // Nothing ends this week: no text.
    if (adet == 0) return QString();
    return QStringLiteral(
               "Bu hafta geçerliliği biten %1 teklifiniz var. Takip sayfasında "
               "görebilirsiniz.")
        .arg(adet);
}

TDegerSonucu<QString> GirisHatirlatmasi(QSqlDatabase db, TAyarDosyasi& kisisel,
                                        const QString& kullanici, const QDate& bugun) {
    // Already reminded today: no query and no text.
    if (!HatirlatmaGerekli(kisisel, kullanici, bugun)) return QString();
    const TDegerSonucu<int> n = BuHaftaBitenSayisi(db, kullanici, bugun);
    // A counting error returns before the day is recorded, so a later login tries again.
    if (!n) return n.sonuc();
    return HatirlatmaMetni(kisisel, kullanici, bugun, *n);
}
