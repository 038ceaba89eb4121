/*
 * Maps each history event kind to the code stored in OLAY and to its display name through one
 * table, writes one history row on the caller's connection and transaction, and reads a quote's
 * rows back. Yaz binds every value, takes the time from the server's LOCALTIMESTAMP, and trims the
 * user to 50 characters and the detail to AyrintiGenisligi. Oku runs in its own TIslem
 * transaction, orders by PK_TEKLIF_GECMISI and drops rows whose code OlayCoz does not know. Satir
 * turns a read row into one display line.
 */
#include "quotes/teklifgecmisi.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "core/veritabani.h"
#include "quotes/teklif.h"

namespace Gecmis {
namespace {
struct TOlayBilgisi {
    TGecmisOlayi olay;
    const char* kod;
    const char* ad;
};
// OlayKodu, OlayCoz and OlayAdi all scan this table in order, so an event kind without a row here
// gets an empty code and name, and stored rows with an unlisted code are dropped on reading.
constexpr TOlayBilgisi kOlaylar[] = {
    {TGecmisOlayi::Olusturuldu, "OLUSTURULDU", "Oluşturuldu"},
    {TGecmisOlayi::Kaydedildi, "KAYDEDILDI", "Kaydedildi"},
    {TGecmisOlayi::Yazdirildi, "YAZDIRILDI", "Yazdırıldı"},
    {TGecmisOlayi::DisaAktarildi, "DISA_AKTARILDI", "Dışa aktarıldı"},
    {TGecmisOlayi::EpostaGonderildi, "EPOSTA", "E-posta ile gönderildi"},
    {TGecmisOlayi::DurumDegisti, "DURUM", "Durum değişti"},
    {TGecmisOlayi::RevizeEdildi, "REVIZE", "Revize edildi"},
    {TGecmisOlayi::Kopyalandi, "KOPYA", "Kopyalandı"},
    {TGecmisOlayi::Silindi, "SILINDI", "Silindi"},
};
}  // namespace

QString OlayKodu(TGecmisOlayi o) {
    for (const auto& b : kOlaylar)
        if (b.olay == o) return QLatin1String(b.kod);
    // An event kind missing from the table gives an empty code, and Yaz stores that empty code as
    // it is.
    return {};
}

// The stored code is trimmed before comparing, so a code padded with spaces still matches its
// entry.
bool OlayCoz(const QString& kod, TGecmisOlayi* o) {
    for (const auto& b : kOlaylar)
        if (kod.trimmed() == QLatin1String(b.kod)) {
            *o = b.olay;
            // *o is written only on a match; on false the caller's value is left as it was.
            return true;
        }
    return false;
}

QString OlayAdi(TGecmisOlayi o) {
    for (const auto& b : kOlaylar)
        if (b.olay == o) return QString::fromUtf8(b.ad);
    return {};
}

QString DurumAdi(int durum) {
    switch (durum) {
        case TeklifDurumu::Taslak:
            return QStringLiteral("Taslak");
        case TeklifDurumu::Beklemede:
            return QStringLiteral("Beklemede");
        case TeklifDurumu::Kabul:
            return QStringLiteral("Kabul");
        case TeklifDurumu::Red:
            return QStringLiteral("Red");
        case TeklifDurumu::Revize:
            return QStringLiteral("Revize");
    }
    // Any other status value comes back as its number, for example 7 gives "7".
    return QString::number(durum);
}

bool Yaz(QSqlDatabase& db, const TGecmisKaydi& k, QSqlError* hata) {
    namespace G = TeklifGecmisi;
    QSqlQuery q(db);
    // A related key of 0 or below is bound as NULL; Oku's toInt turns that NULL back into 0.
    const QVariant ilgili = k.ilgiliAnahtar > 0 ? QVariant(k.ilgiliAnahtar) : QVariant();
    if (!SorguCalistir(q,
                       QStringLiteral("INSERT INTO ") + G::Tablo + QStringLiteral(" (") +
                           G::PK_TEKLIFLER + QStringLiteral(", ") + G::TEKLIF_NU +
                           QStringLiteral(", ") + G::OLAY_TARIH + QStringLiteral(", ") +
                           G::KULLANICI + QStringLiteral(", ") + G::OLAY + QStringLiteral(", ") +
                           G::AYRINTI + QStringLiteral(", ") + G::ILGILI_ANAHTAR +
                           QStringLiteral(") VALUES (?, ?, LOCALTIMESTAMP, ?, ?, ?, ?)"),
                       {k.anahtar, k.numara, k.kullanici.left(50), OlayKodu(k.olay),
                        k.ayrinti.left(G::AyrintiGenisligi), ilgili})) {
        // The error is copied out only when the caller passed somewhere to put it.
        if (hata) *hata = q.lastError();
        return false;
    }
    return true;
}

TDegerSonucu<QList<TGecmisKaydi>> Oku(QSqlDatabase db, int anahtar) {
    namespace G = TeklifGecmisi;
    // The read has its own transaction, and a failed commit turns the whole answer into an error
    // even when every row was read.
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    // The rows are read once from first to last, so a forward-only cursor is enough.
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT ") + G::PK_TEKLIF_GECMISI + QStringLiteral(", ") +
                           G::TEKLIF_NU + QStringLiteral(", ") + G::OLAY_TARIH +
                           QStringLiteral(", ") + G::KULLANICI + QStringLiteral(", ") + G::OLAY +
                           QStringLiteral(", ") + G::AYRINTI + QStringLiteral(", ") +
                           G::ILGILI_ANAHTAR + QStringLiteral(" FROM ") + G::Tablo +
                           QStringLiteral(" WHERE ") + G::PK_TEKLIFLER +
                           QStringLiteral(" = ? ORDER BY ") + G::PK_TEKLIF_GECMISI,
                       {anahtar}, &hata))
        return TSonuc::hata(QStringLiteral("Teklif geçmişi okunamadı: ") + hata);
    QList<TGecmisKaydi> l;
    while (q.next()) {
        TGecmisKaydi k;
        k.sira = q.value(0).toLongLong();
        k.anahtar = anahtar;
        k.numara = q.value(1).toString();
        k.tarih = q.value(2).toDateTime();
        k.kullanici = q.value(3).toString();
        // A row with an unknown code is left out of the list entirely, not returned with a default
        // kind.
        if (!OlayCoz(q.value(4).toString(), &k.olay)) continue;  // a kind of a newer program
        k.ayrinti = q.value(5).toString();
        k.ilgiliAnahtar = q.value(6).toInt();
        l << k;
    }
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return l;
}

QString Satir(const TGecmisKaydi& k) {
    // The time is written with seconds, and the fields are separated by two spaces.
    QString s = k.tarih.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral("  ") +
                k.kullanici + QStringLiteral("  ") + OlayAdi(k.olay);
    // Line breaks in the detail become "; " so that a multi-line detail stays on one display line.
    if (!k.ayrinti.isEmpty())
        s += QStringLiteral("  ") +
             QString(k.ayrinti).replace(QLatin1Char('\n'), QLatin1String("; "));
    return s;
}

}  // namespace Gecmis
