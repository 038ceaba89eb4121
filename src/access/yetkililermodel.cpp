/*
 * Keeps the user list as a table model behind the users window. Yenile reads every user through
 * KullanicilariOku and resets the model, while data and headerData present the key, name, full
 * name and rights columns. setData writes an edited full name or rights value to storage at once,
 * and changes the row only when that write succeeds. A failed write stores its message in
 * m_sonHata and emits kayitHatasi. satirBul finds a row by its exact user name.
 */
#include "access/yetkililermodel.h"

TYetkililerModel::TYetkililerModel(QObject* parent) : QAbstractTableModel(parent) {}

TSonuc TYetkililerModel::Yenile() {
    TDegerSonucu<QList<TKullanici>> r = KullanicilariOku();
    beginResetModel();
    // The reset brackets the swap so attached views and proxies drop their old rows; on a failed
    // read the list becomes empty, yet the failure is still returned to the caller.
    m_satirlar = r ? std::move(r).deger() : QList<TKullanici>();
    endResetModel();
    return r.sonuc();
}

int TYetkililerModel::satirBul(const QString& ad) const {
    for (int i = 0; i < m_satirlar.size(); ++i)
        if (m_satirlar[i].ad == ad) return i;
    return -1;
}

int TYetkililerModel::rowCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : int(m_satirlar.size());
}
int TYetkililerModel::columnCount(const QModelIndex& p) const {
    return p.isValid() ? 0 : SutunSayisi;
}

QVariant TYetkililerModel::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || i.row() >= m_satirlar.size()) return {};
    const TKullanici& k = m_satirlar[i.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (i.column()) {
            case PK_YETKILILER:
                return k.pk;
            case KULLANICI_AD:
                return k.ad;
            case KULLANICI_TAMAD:
                return k.tamAd;
            case YETKI:
                if (role == Qt::EditRole) return k.yetki;
                // The displayed rights come from YetkiAdlari at index yetki, and QList::value
                // gives an empty text for an index out of range; EditRole keeps the number for
                // editors.
                return YetkiAdlari().value(k.yetki);
        }
    }
    if (role == Qt::TextAlignmentRole && i.column() == PK_YETKILILER)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TYetkililerModel::headerData(int s, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal) return {};
    // UserRole gives each column's database name, in the same order as the Sutun enum.
    static const char* const adlar[] = {"PK_YETKILILER", "KULLANICI_AD", "KULLANICI_TAMAD",
                                        "YETKI"};
    if (role == Qt::UserRole && s >= 0 && s < SutunSayisi) return QString::fromLatin1(adlar[s]);
    if (role != Qt::DisplayRole) return {};
    switch (s) {
        case PK_YETKILILER:
            return QStringLiteral("Kayıt#");
        case KULLANICI_AD:
            return QStringLiteral("Kullanıcı Adı");
        case KULLANICI_TAMAD:
            return QStringLiteral("Tam Adı");
        case YETKI:
            return QStringLiteral("Yetki");
    }
    return {};
}

Qt::ItemFlags TYetkililerModel::flags(const QModelIndex& i) const {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if ((i.column() == KULLANICI_TAMAD || i.column() == YETKI) &&
        !YerlesikKullaniciMi(m_satirlar[i.row()].ad))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TYetkililerModel::setData(const QModelIndex& i, const QVariant& v, int role) {
    // Going through flags refuses the key and name columns and every row for which
    // YerlesikKullaniciMi is true, so no write is attempted for them.
    if (role != Qt::EditRole || !(flags(i) & Qt::ItemIsEditable)) return false;
    TKullanici& k = m_satirlar[i.row()];
    TSonuc s;
    if (i.column() == KULLANICI_TAMAD) {
        const QString tamAd = v.toString();
        // An unchanged value counts as success without a write.
        if (tamAd == k.tamAd) return true;
        s = KullaniciTamAdDegistir(k.pk, tamAd);
        if (s) k.tamAd = tamAd;
    } else {
        bool sayi = false;
        int yetki = v.toInt(&sayi);
        // A non-numeric value is looked up by name in YetkiAdlari, so the second name gives 1; an
        // unknown name gives -1 and is refused below.
        if (!sayi) yetki = int(YetkiAdlari().indexOf(v.toString()));
        if (yetki < 0 || yetki > 2) return false;
        if (yetki == k.yetki) return true;
        s = KullaniciYetkiDegistir(k.pk, yetki);
        if (s) k.yetki = yetki;
    }
    if (!s) {
        // The cell keeps showing the stored value.
        m_sonHata = s.mesaj();
        emit kayitHatasi(s.mesaj());
        // Emitting dataChanged on failure too makes views redraw the cell from the unchanged row,
        // dropping the text the editor still held.
        emit dataChanged(i, i);
        return false;
    }
    m_sonHata.clear();
    emit dataChanged(i, i);
    return true;
}
