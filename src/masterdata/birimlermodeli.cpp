/*
 * Keeps the units table as a Qt table model over two parallel lists with the same indexes: the
 * rows as edited and the rows as last stored. Yukle fills both from the store. Ekle or setData
 * make one row pending. Kaydet writes that row, passing its stored code, and Iptal restores or
 * drops it. Sil removes a row from the store and from both lists, and shifts the pending index so
 * it still points at the same row. Each change of the pending row emits durumDegisti.
 */
#include "masterdata/birimlermodeli.h"

#include "masterdata/anaverisutunlari.h"

TBirimlerModeli::TBirimlerModeli(QObject* parent) : QAbstractTableModel(parent) {}

// Emits only on a real change, so repeated edits of the already pending row do not signal again.
void TBirimlerModeli::setBekleyen(int s) {
    if (m_bekleyen == s) return;
    m_bekleyen = s;
    emit durumDegisti();
}

TSonuc TBirimlerModeli::Yukle() {
    const auto r = m_depo.Oku();
    // A failed reading leaves the current rows and the pending state untouched.
    if (!r) return r.sonuc();
    beginResetModel();
    m_satirlar = r.deger();
    // Both lists start equal, so after a load no row differs from its stored state.
    m_kayitli = m_satirlar;
    m_bekleyen = -1;
    endResetModel();
    emit durumDegisti();
    return {};
}

int TBirimlerModeli::Ekle() {
    const int s = static_cast<int>(m_satirlar.size());
    beginInsertRows({}, s, s);
    m_satirlar.append(TBirim{});
    // Appending to both lists keeps them the same length, which every index in Kaydet, Iptal and
    // Sil relies on.
    m_kayitli.append(TBirim{});
    endInsertRows();
    setBekleyen(s);
    return s;
}

TSonuc TBirimlerModeli::Kaydet() {
    if (m_bekleyen < 0) return {};
    const int s = m_bekleyen;
    // The store works on a copy. The copy goes into both lists only after the store succeeds, so a
    // failure leaves the edited row still pending.
    TBirim b = m_satirlar[s];
    // The key handed over is the code as last stored, so a row whose code was edited is still
    // found by its old code.
    if (const TSonuc r = m_depo.Kaydet(b, m_kayitli[s].kod); !r) return r;
    m_satirlar[s] = b;
    m_kayitli[s] = b;
    // The whole row is reported changed, from column 0 to SutunSayisi - 1.
    emit dataChanged(index(s, 0), index(s, SutunSayisi - 1));
    setBekleyen(-1);
    return {};
}

void TBirimlerModeli::Iptal() {
    if (m_bekleyen < 0) return;
    const int s = m_bekleyen;
    // A row never stored has nothing to go back to and is removed; a stored row gets its stored
    // values back.
    if (m_satirlar[s].yeni) {
        beginRemoveRows({}, s, s);
        m_satirlar.removeAt(s);
        m_kayitli.removeAt(s);
        endRemoveRows();
    } else {
        m_satirlar[s] = m_kayitli[s];
        emit dataChanged(index(s, 0), index(s, SutunSayisi - 1));
    }
    setBekleyen(-1);
}

TSonuc TBirimlerModeli::Sil(int s) {
    if (s < 0 || s >= m_satirlar.size()) return {};
    // Only a stored row is deleted in the store, and a store failure removes nothing. A new row is
    // only dropped from the lists.
    if (!m_satirlar[s].yeni)
        if (const TSonuc r = m_depo.Sil(m_kayitli[s]); !r) return r;
    beginRemoveRows({}, s, s);
    m_satirlar.removeAt(s);
    m_kayitli.removeAt(s);
    endRemoveRows();
    // The pending index follows its row: with row 5 pending, deleting row 2 makes it 4; deleting
    // the pending row itself clears it.
    if (m_bekleyen == s)
        setBekleyen(-1);
    else if (m_bekleyen > s)
        m_bekleyen--;
    // Emitted in every case, because the row count changed even when the pending row did not.
    emit durumDegisti();
    return {};
}

int TBirimlerModeli::satirBul(const QString& kod) const {
    // Linear search; answers the first row with that code, or -1.
    for (int i = 0; i < m_satirlar.size(); ++i)
        if (m_satirlar[i].kod == kod) return i;
    return -1;
}

int TBirimlerModeli::rowCount(const QModelIndex& p) const {
    // A flat table: no index has child rows.
    return p.isValid() ? 0 : static_cast<int>(m_satirlar.size());
}

int TBirimlerModeli::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : SutunSayisi;
}

QVariant TBirimlerModeli::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || i.row() >= m_satirlar.size()) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const TBirim& b = m_satirlar[i.row()];
    // The PK_BIRIM column shows the code; any other column shows the name.
    return i.column() == PK_BIRIM ? b.kod : b.ad;
}

bool TBirimlerModeli::setData(const QModelIndex& i, const QVariant& v, int role) {
    if (!i.isValid() || role != Qt::EditRole || i.row() >= m_satirlar.size()) return false;
    // One row is edited at a time: the window stores the pending one before another.
    if (m_bekleyen >= 0 && m_bekleyen != i.row()) return false;
    TBirim& b = m_satirlar[i.row()];
    const QString yeni = v.toString();
    QString& hedef = i.column() == PK_BIRIM ? b.kod : b.ad;
    // Setting an unchanged value succeeds without making the row pending.
    if (hedef == yeni) return true;
    hedef = yeni;
    emit dataChanged(i, i);
    setBekleyen(i.row());
    return true;
}

Qt::ItemFlags TBirimlerModeli::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TBirimlerModeli::headerData(int section, Qt::Orientation o, int role) const {
    // The horizontal header answers with the table's column names for both the display role and
    // Qt::UserRole.
    if (o != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::UserRole)) return {};
    if (section == PK_BIRIM) return QString(UrunBirimler::PK_BIRIM);
    if (section == BIRIM_AD) return QString(UrunBirimler::BIRIM_AD);
    return {};
}
