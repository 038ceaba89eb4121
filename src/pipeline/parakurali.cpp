/*
 * Builds SQL text pieces over TEKLIFLER only from column-name constants. TlSql, SonSurumSql and
 * KararGunuSql have no placeholders. KategoriSql embeds SuresiGecenSql and with it one "?" for the
 * day, which callers bind where the piece appears in their statement.
 */
#include "pipeline/parakurali.h"

#include <QStringList>

#include "quotes/teklif.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"

namespace ParaKurali {

QString TlSql() {
    // FLOAT columns multiply in double precision; CASE picks the quote's own rate.
    QString s = QStringLiteral("ROUND(CAST(COALESCE(") + Teklifler::TEKLIF_GENEL_TOPLAM +
                QStringLiteral(", 0) AS DOUBLE PRECISION) * CASE COALESCE(") +
                Teklifler::TEKLIF_KUR_BIRIM + QStringLiteral(", '") + Doviz::TL +
                QStringLiteral("') WHEN '") + Doviz::TL + QStringLiteral("' THEN 1");
    // One WHEN per known currency code with its rate column; any other code matches no WHEN, so
    // the CASE and the ROUND give NULL.
    for (const QString& kod : Doviz::Kodlar())
        s += QStringLiteral(" WHEN '") + kod + QStringLiteral("' THEN ") + Doviz::KurSutunu(kod);
    return s + QStringLiteral(" END, 2)");
}

QString SonSurumSql() {
    // The quotes list's own condition without year or user.
    return TTeklifListeKosulu().sql();
}

QString SuresiGecenSql() {
    return QStringLiteral("(") + Teklifler::PK_TEKLIF_DURUMLAR + QStringLiteral(" = ") +
           QString::number(TeklifDurumu::Beklemede) + QStringLiteral(" AND ") +
           Teklifler::TEKLIF_MIAT + QStringLiteral(" < ?)");
}

QString KategoriSql() {
    return QStringLiteral("CASE WHEN ") + SuresiGecenSql() + QStringLiteral(" THEN ") +
           QString::number(SuresiGecen) + QStringLiteral(" ELSE ") + Teklifler::PK_TEKLIF_DURUMLAR +
           QStringLiteral(" END");
}

QString KararGunuSql() {
    // The cast to DATE drops the time, so decision days subtract as whole days.
    return QStringLiteral("CAST(COALESCE(") + Teklifler::DEGISTIR_TARIH + QStringLiteral(", ") +
           Teklifler::KAYIT_TARIH + QStringLiteral(") AS DATE)");
}

}  // namespace ParaKurali
