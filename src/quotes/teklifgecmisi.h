#pragma once
// The history of each quote: one row per event (created, saved with what changed,
// printed, exported, e-mailed, status changed, revised, copied, deleted), who and
// when. The rows are written by the storage classes inside the transaction of the
// event itself, so an event that is rolled back leaves no row. Nobody edits them:
// the table refuses UPDATE and DELETE, and a deleted quote keeps its rows with its
// number.
#include <QDateTime>
#include <QLatin1String>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include "core/sonuc.h"

class QSqlError;

namespace TeklifGecmisi {
inline constexpr QLatin1String Tablo{"TEKLIF_GECMISI"};
inline constexpr QLatin1String PK_TEKLIF_GECMISI{"PK_TEKLIF_GECMISI"};
inline constexpr QLatin1String PK_TEKLIFLER{"PK_TEKLIFLER"};
inline constexpr QLatin1String TEKLIF_NU{"TEKLIF_NU"};
inline constexpr QLatin1String OLAY_TARIH{"OLAY_TARIH"};
inline constexpr QLatin1String KULLANICI{"KULLANICI"};
inline constexpr QLatin1String OLAY{"OLAY"};
inline constexpr QLatin1String AYRINTI{"AYRINTI"};
inline constexpr QLatin1String ILGILI_ANAHTAR{"ILGILI_ANAHTAR"};
inline constexpr int AyrintiGenisligi = 8000;
}  // namespace TeklifGecmisi

enum class TGecmisOlayi {
    Olusturuldu,
    Kaydedildi,
    Yazdirildi,
    DisaAktarildi,
    EpostaGonderildi,
    DurumDegisti,
    RevizeEdildi,  // on the replaced version; ILGILI_ANAHTAR: the new version
    Kopyalandi,    // on the copy; ILGILI_ANAHTAR: the source
    Silindi
};

struct TGecmisKaydi {
    qint64 sira = 0;  // PK_TEKLIF_GECMISI: the order of the events
    int anahtar = 0;
    QString numara;
    QDateTime tarih;
    QString kullanici;
    TGecmisOlayi olay = TGecmisOlayi::Kaydedildi;
    QString ayrinti;
    int ilgiliAnahtar = 0;
};

namespace Gecmis {
// The code stored in OLAY ("KAYDEDILDI", ...) and back.
QString OlayKodu(TGecmisOlayi o);
bool OlayCoz(const QString& kod, TGecmisOlayi* o);
// "Oluşturuldu", "Kaydedildi", "E-posta ile gönderildi", ...
QString OlayAdi(TGecmisOlayi o);
// "Taslak", "Beklemede", "Kabul", "Red", "Revize"; the number for anything else.
QString DurumAdi(int durum);

// Writes one row on db inside the caller's transaction; the time is the
// server's, so the rows of one transaction and of several programs order alike.
bool Yaz(QSqlDatabase& db, const TGecmisKaydi& k, QSqlError* hata);
// The rows of a quote, oldest first.
TDegerSonucu<QList<TGecmisKaydi>> Oku(QSqlDatabase db, int anahtar);
// One line per row: "15.12.2026 22:30  admin  Kaydedildi  TEKLIF_KONU: ...".
QString Satir(const TGecmisKaydi& k);
}  // namespace Gecmis
