/*
 * Builds a table of made-up quote rows in the constructor and hands them out unchanged. The rows
 * come from a random generator seeded by the mode, so the same row count and mode always give the
 * same rows. Each row holds one QVariant per Sutun column. data() serves Display and Edit from
 * that store, and headerData() names the columns through alanAdi().
 */
#include "widgets/demo/ornekveri.h"

#include <QRandomGenerator>

namespace {
const char* const kMusteriler[] = {"İSTANBUL Makine San. A.Ş.",
                                   "Işık Elektrik Ltd. Şti.",
                                   "Ankara Yapı Market",
                                   "Çağdaş Otomasyon",
                                   "Güneş Enerji Sistemleri",
                                   "İzmir Liman İşletmeleri",
                                   "Özgür Tekstil",
                                   "Şahin Gıda",
                                   "Ümit Mühendislik",
                                   "Bursa Döküm"};
const char* const kKonular[] = {"Pompa ve vana teklifi",   "Pano revizyonu", "Yedek parça",
                                "Yıllık bakım sözleşmesi", "Kompresör",      "Aydınlatma projesi"};
const char* const kKisiler[] = {"ADMIN", "AYŞE", "MEHMET", "İLKER"};
const char* const kBirimler[] = {"TL", "USD", "EUR"};
}  // namespace

TOrnekTablo::TOrnekTablo(int satir, bool revizyonlar, QObject* ust) : QAbstractTableModel(ust) {
    // Seed 42 or 43 keeps the two modes apart while each repeats run after run. The order of the
    // r.bounded calls below fixes every value, so adding or moving one call changes all later
    // rows.
    QRandomGenerator r(42 + (revizyonlar ? 1 : 0));
    const QDate bugun = QDate::currentDate();
    m_satirlar.reserve(satir);
    for (int i = 0; i < satir; ++i) {
        QVector<QVariant> v(SutunSayisi);
        // Earlier versions hang under every fifth quote of a list ten times as long.
        const int anahtar = revizyonlar ? 1 + 5 * int(r.bounded(qMax(1, satir * 2))) : i + 1;
        // Six zero-padded digits: key 6 gives T000006, and on row 4 the revision form is
        // T000006-R2.
        v[Nu] = revizyonlar
                    ? QStringLiteral("T%1-R%2").arg(anahtar, 6, 10, QLatin1Char('0')).arg(i % 3 + 1)
                    : QStringLiteral("T%1").arg(anahtar, 6, 10, QLatin1Char('0'));
        const QDate tarih = bugun.addDays(-int(r.bounded(400)));
        v[Tarih] = tarih;
        v[Miat] = tarih.addDays(15 + int(r.bounded(30)));
        v[Musteri] = QString::fromUtf8(kMusteriler[r.bounded(10)]);
        v[Konu] = QString::fromUtf8(kKonular[r.bounded(6)]);
        // Cents are drawn below 5,000,000, so amounts run from 0.00 to 49999.99.
        v[Tutar] = double(r.bounded(5000000)) / 100.0;
        v[Birim] = QString::fromLatin1(kBirimler[r.bounded(3)]);
        v[Durum] = revizyonlar ? 90 : int(r.bounded(4)) * 10;
        v[Hazirlayan] = QString::fromUtf8(kKisiler[r.bounded(4)]);
        // Only rows 0, 7, 14 and so on get a two-line note carrying the quote date.
        v[Not] = i % 7 == 0 ? QStringLiteral("Fiyatlar %1 tarihli kura göre.\nTeslim: 3 hafta.")
                                  .arg(tarih.toString(QStringLiteral("dd.MM.yyyy")))
                            : QString();
        // Revision rows point at their key; in plain mode rows 0, 5, 10 and so on name themselves
        // as originals and the rest hold 0.
        v[RevizeAsli] = revizyonlar ? anahtar : (i % 5 == 0 ? i + 1 : 0);
        m_satirlar.append(v);
    }
}

QVariant TOrnekTablo::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return m_satirlar[i.row()][i.column()];
}

QString TOrnekTablo::alanAdi(int s) {
    static const char* const adlar[] = {
        "TEKLIF_NU",         "TEKLIF_TARIH", "TEKLIF_MIAT",      "MUSTERI_AD",
        "TEKLIF_KONU",       "TEKLIF_TUTAR", "TEKLIF_KUR_BIRIM", "PK_TEKLIF_DURUMLAR",
        "TEKLIF_HAZIRLAYAN", "TEKLIF_NOT",   "REVIZE_ASLI"};
    return QString::fromLatin1(adlar[s]);
}

QVariant TOrnekTablo::headerData(int s, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || s < 0 || s >= SutunSayisi) return {};
    // The same field names serve as the visible caption and as the UserRole value.
    if (role == Qt::DisplayRole || role == Qt::UserRole) return alanAdi(s);
    return {};
}
