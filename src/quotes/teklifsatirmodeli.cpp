/*
 * Presents the open quote's lines as a 15-column table read directly from TTeklifModeli's document
 * on every call, with nothing cached here. The document model must therefore emit this model's row
 * and reset signals around its changes, which it does through friendship. kSutunlar pairs each
 * enum column with its TEKLIF_URUNLER column name and display title. Edits are allowed by flags()
 * only for five columns while the document is editable, and setData hands them to HucreDegistir.
 */
#include "quotes/teklifsatirmodeli.h"

#include <QLocale>

#include "quotes/teklifmodeli.h"
#include "quotes/teklifsutunlari.h"

namespace {
// Optional decimals (",0.###", "% 0.#"): the grid's formats pad them, these do not.
QString sayiMetni(double x, int enFazlaOndalik) {
    // Example with 3 decimals: 12.5 gives "12,500" and then "12,5"; 5 gives "5,000" and then "5".
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QString s = tr.toString(x, 'f', enFazlaOndalik);
    const QChar virgul = tr.decimalPoint().at(0);
    // Zeros are only chopped after a decimal comma, so an integer such as "10" printed with no
    // decimals keeps its zero.
    if (s.contains(virgul)) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(virgul)) s.chop(1);
    }
    return s;
}

struct TSutunBilgisi {
    QLatin1String ad;
    const char* baslik;
};
// In the order of the enum.
const TSutunBilgisi kSutunlar[TTeklifSatirModeli::SutunSayisi] = {
    {TeklifUrunler::SIRANU, "#"},
    {TeklifUrunler::URUN_SIMGE, ""},
    {TeklifUrunler::URUN_KOD, "Ürün Kodu"},
    {TeklifUrunler::URUN_ACIKLAMA, "Ürün /Hizmet Açıklaması"},
    {TeklifUrunler::TEKLIF_MIKTAR, "Miktar"},
    {TeklifUrunler::URUN_SATIS_BIRIM, "Birim"},
    {TeklifUrunler::TEKLIF_FIYAT, "Birim Fiyat"},
    {TeklifUrunler::TEKLIF_INDIRIM_ORAN, "% İnd."},
    {TeklifUrunler::TEKLIF_NET_FIYAT, "Birim Net Fiyat"},
    {TeklifUrunler::TEKLIF_TUTAR, "Tutar"},
    {TeklifUrunler::URUN_SATIS_KDV_ORAN, "KDV"},
    {TeklifUrunler::URUN_SATIS_FIYAT, "Stok Satış Fiyatı"},
    {TeklifUrunler::URUN_SATIS_FIYAT_BIRIM, "Stok Kuru"},
    {TeklifUrunler::TEKLIF_KDV_TUTAR, "KDV Tutarı"},
    {TeklifUrunler::TEKLIF_TOPLAM_TUTAR, "Genel Tutar"},
};
}  // namespace

TTeklifSatirModeli::TTeklifSatirModeli(TTeklifModeli* teklif)
    : QAbstractTableModel(teklif), m_teklif(teklif) {}

QString TTeklifSatirModeli::sutunAdi(int sutun) {
    // Out of range gives an empty name.
    if (sutun < 0 || sutun >= SutunSayisi) return {};
    return kSutunlar[sutun].ad;
}

int TTeklifSatirModeli::sutunNo(const QString& ad) {
    // Linear search over the fixed table; -1 when no column has that name.
    for (int i = 0; i < SutunSayisi; ++i)
        if (kSutunlar[i].ad == ad) return i;
    return -1;
}

bool TTeklifSatirModeli::duzenlenebilirSutun(int sutun) {
    return sutun == Aciklama || sutun == Miktar || sutun == Fiyat || sutun == Indirim ||
           sutun == Kdv;
}

int TTeklifSatirModeli::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_teklif->satirSayisi();
}

int TTeklifSatirModeli::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SutunSayisi;
}

QVariant TTeklifSatirModeli::data(const QModelIndex& index, int role) const {
    // Rejects indexes of other models and out-of-range rows before the row is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const TTeklifSatiri& s = m_teklif->belge().satirlar.at(index.row());
    // Only quantity and discount are formatted, and only for display; a discount of 12.5 shows as
    // "% 12,5". Every other column, and the edit role, returns the raw value so editors receive
    // numbers.
    if (role == Qt::DisplayRole && index.column() == Miktar) return sayiMetni(s.teklifMiktar, 3);
    if (role == Qt::DisplayRole && index.column() == Indirim)
        return QString(QStringLiteral("% ") + sayiMetni(s.teklifIndirimOran, 1));
    switch (index.column()) {
        case Sira:
            return s.siraNu;
        case Simge:
            return s.urunSimge;
        case UrunKod:
            return s.urunKod;
        case Aciklama:
            return s.urunAciklama;
        case Miktar:
            return s.teklifMiktar;
        case Birim:
            return s.urunSatisBirim;
        case Fiyat:
            return s.teklifFiyat;
        case Indirim:
            return s.teklifIndirimOran;
        case NetFiyat:
            return s.teklifNetFiyat;
        case Tutar:
            return s.teklifTutar;
        case Kdv:
            return s.urunSatisKdvOran;
        case StokFiyat:
            return s.urunSatisFiyat;
        case StokKur:
            return s.urunSatisFiyatBirim;
        case KdvTutar:
            return s.teklifKdvTutar;
        case GenelTutar:
            return s.teklifToplamTutar;
        default:
            return {};
    }
}

bool TTeklifSatirModeli::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Checks the flags again, so an edit arriving without a view still cannot reach a locked
    // column.
    if (!(flags(index) & Qt::ItemIsEditable)) return false;
    // The document model signals the changed row (and any other it recomputes).
    return m_teklif->HucreDegistir(index.row(), index.column(), value);
}

Qt::ItemFlags TTeklifSatirModeli::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Editing needs both an editable document and one of the five editable columns.
    if (m_teklif->duzenlenebilir() && duzenlenebilirSutun(index.column())) f |= Qt::ItemIsEditable;
    return f;
}

QVariant TTeklifSatirModeli::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= SutunSayisi) return {};
    // Titles are UTF-8 literals, hence fromUtf8; Qt::UserRole gives the database column name
    // instead.
    if (role == Qt::DisplayRole) return QString::fromUtf8(kSutunlar[section].baslik);
    if (role == Qt::UserRole) return QString(kSutunlar[section].ad);
    return {};
}
