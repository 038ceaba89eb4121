/*
 * Two models for grids. TIkiSeviyeModel hangs the detail rows of one source model under each
 * master row of another model whose key column holds the same value. TGridProxy filters, sorts,
 * shows and sums a source model's rows according to a TGridFiltre. The proxy compiles the filter
 * into column numbers and folded patterns (derle) each time the filter changes; the base class
 * then calls filterAcceptsRow per row, which reads per-column caches of folded shown text. Sorting
 * ranks a column's rows once and compares ranks, and summaries walk the visible rows. Every cache
 * is keyed by source column, dropped on source changes and rebuilt lazily.
 */
#include "grid/gridmodel.h"

#include <QDateTime>
#include <algorithm>
#include <numeric>

#include "core/metin.h"

// ---------------------------------------------------------------- TIkiSeviyeModel

TIkiSeviyeModel::TIkiSeviyeModel(QAbstractItemModel* ana, QAbstractItemModel* alt, int anaAnahtar,
                                 int altAnahtar, QObject* parent)
    : QAbstractItemModel(parent),
      m_ana(ana),
      m_alt(alt),
      m_anaAnahtar(anaAnahtar),
      m_altAnahtar(altAnahtar) {
    // Any change in either model that may move rows or keys rebuilds the whole grouping, so views
    // see a plain reset rather than fine-grained row signals.
    auto sifirla = [this] {
        beginResetModel();
        yenidenKur();
        endResetModel();
    };
    for (QAbstractItemModel* m : {ana, alt}) {
        if (!m) continue;
        connect(m, &QAbstractItemModel::modelReset, this, sifirla);
        connect(m, &QAbstractItemModel::rowsInserted, this, sifirla);
        connect(m, &QAbstractItemModel::rowsRemoved, this, sifirla);
        connect(m, &QAbstractItemModel::rowsMoved, this, sifirla);
        connect(m, &QAbstractItemModel::layoutChanged, this, sifirla);
        connect(m, &QAbstractItemModel::columnsInserted, this, sifirla);
        connect(m, &QAbstractItemModel::columnsRemoved, this, sifirla);
    }
    // Master edits are relayed as they are unless their range covers the key column. A changed key
    // can move detail rows to another master, so that case rebuilds. The relayed indices are
    // top-level rows of this model, which share the master's row and column numbers.
    if (ana)
        connect(ana, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& roller) {
                    if (a.column() <= m_anaAnahtar && b.column() >= m_anaAnahtar) {
                        beginResetModel();
                        yenidenKur();
                        endResetModel();
                        return;
                    }
                    emit dataChanged(index(a.row(), a.column()), index(b.row(), b.column()),
                                     roller);
                });
    // Detail edits always rebuild, whichever column they touch, since the detail key column may
    // have changed.
    if (alt) connect(alt, &QAbstractItemModel::dataChanged, this, sifirla);
    connect(ana, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
    yenidenKur();
}

// Groups the detail rows by the text of their key column, then points each master row at the list
// for its own key. The pointers refer into m_altSatirlar, so both containers are cleared and
// filled together. Example: details with keys 7, 7 and 9 give {"7": [0, 1], "9": [2]}, so a master
// with key 7 shows two children and one with key 8 shows none. Two masters with the same key point
// at the same list and show the same children.
void TIkiSeviyeModel::yenidenKur() {
    m_altSatirlar.clear();
    m_anaAltlar.clear();
    if (!m_ana) return;
    // With the detail level hidden no lists are built, so each master row below gets no children.
    if (m_alt && m_altGorunur) {
        const int n = m_alt->rowCount();
        for (int r = 0; r < n; ++r) {
            const QVariant k = m_alt->index(r, m_altAnahtar).data(Qt::EditRole);
            // A detail row whose key is NULL belongs to no master.
            if (k.isNull()) continue;
            m_altSatirlar[k.toString()].append(r);
        }
    }
    const int n = m_ana->rowCount();
    m_anaAltlar.resize(n);
    for (int r = 0; r < n; ++r) {
        // Without any detail rows the key lookups are skipped.
        if (m_altSatirlar.isEmpty()) {
            m_anaAltlar[r] = nullptr;
            continue;
        }
        const QVariant k = m_ana->index(r, m_anaAnahtar).data(Qt::EditRole);
        auto it = k.isNull() ? m_altSatirlar.constEnd() : m_altSatirlar.constFind(k.toString());
        m_anaAltlar[r] = it == m_altSatirlar.constEnd() ? nullptr : &it.value();
    }
}

// Showing or hiding the detail level changes row counts everywhere, so it is a full reset. Setting
// the current state again does nothing.
void TIkiSeviyeModel::setAltGorunur(bool g) {
    if (g == m_altGorunur) return;
    beginResetModel();
    m_altGorunur = g;
    yenidenKur();
    endResetModel();
}

// The internal id encodes the level: 0 for a master row, and the parent row plus one for a detail
// row, so the children of master row 4 carry 5. The check through rowCount and columnCount makes
// out-of-range requests return an invalid index.
QModelIndex TIkiSeviyeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount(parent) || row >= rowCount(parent))
        return {};
    if (!parent.isValid()) return createIndex(row, column, quintptr(0));
    return createIndex(row, column, quintptr(parent.row() + 1));
}

// A detail row's parent is rebuilt from the id, always in column 0; master rows have no parent.
QModelIndex TIkiSeviyeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    return createIndex(int(child.internalId() - 1), 0, quintptr(0));
}

int TIkiSeviyeModel::rowCount(const QModelIndex& parent) const {
    if (!m_ana) return 0;
    if (!parent.isValid()) return m_anaAltlar.size();
    // Only column 0 of a master row has children and detail rows have none, so the tree is at most
    // two levels deep.
    if (parent.internalId() != 0 || parent.column() != 0) return 0;
    const auto* l = m_anaAltlar.value(parent.row());
    return l ? l->size() : 0;
}

// Both levels use the master's column count. Detail columns are matched by number, so column 2 of
// a child reads column 2 of the detail model.
int TIkiSeviyeModel::columnCount(const QModelIndex&) const {
    return m_ana ? m_ana->columnCount() : 0;
}

bool TIkiSeviyeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

// Maps an index of this model to the source cell it shows: master rows to the same row of the
// master model, and detail rows through their master's list to a row of the detail model. Anything
// stale or out of range gives an invalid index, which data, setData and flags treat as empty or
// not editable.
QModelIndex TIkiSeviyeModel::kaynakIndeks(const QModelIndex& i) const {
    if (!i.isValid() || !m_ana) return {};
    if (i.internalId() == 0) return m_ana->index(i.row(), i.column());
    const auto* l = m_anaAltlar.value(int(i.internalId() - 1));
    if (!l || i.row() >= l->size() || !m_alt) return {};
    return m_alt->index(l->at(i.row()), i.column());
}

// Reverse of kaynakIndeks. A detail row is found by scanning every master's list, so the cost
// grows with the total number of detail rows. When several masters share a key, the first of them
// is returned.
QModelIndex TIkiSeviyeModel::anaIndeks(const QModelIndex& kaynak) const {
    if (!kaynak.isValid()) return {};
    if (kaynak.model() == m_ana) return index(kaynak.row(), kaynak.column());
    if (kaynak.model() == m_alt) {
        for (int r = 0; r < m_anaAltlar.size(); ++r) {
            const auto* l = m_anaAltlar[r];
            if (!l) continue;
            const int i = l->indexOf(kaynak.row());
            if (i >= 0) return index(i, kaynak.column(), index(r, 0));
        }
    }
    return {};
}

QVariant TIkiSeviyeModel::data(const QModelIndex& index, int role) const {
    return kaynakIndeks(index).data(role);
}

bool TIkiSeviyeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const QModelIndex k = kaynakIndeks(index);
    // Edits go straight to whichever source model owns the cell; QModelIndex only hands out a
    // const model, hence the cast.
    return k.isValid() && const_cast<QAbstractItemModel*>(k.model())->setData(k, value, role);
}

Qt::ItemFlags TIkiSeviyeModel::flags(const QModelIndex& index) const {
    const QModelIndex k = kaynakIndeks(index);
    if (!k.isValid()) return Qt::NoItemFlags;
    // Table models (QSqlQueryModel too) say their rows never have children; here master rows may.
    Qt::ItemFlags f = k.flags();
    if (index.internalId() == 0) f &= ~Qt::ItemNeverHasChildren;
    return f;
}

// Headers come from the master model for both levels.
QVariant TIkiSeviyeModel::headerData(int section, Qt::Orientation o, int role) const {
    return m_ana ? m_ana->headerData(section, o, role) : QVariant();
}

// ---------------------------------------------------------------- TGridProxy

namespace {
// The operators that work on the folded shown text; all others compare raw values in degerTutar.
bool metinIslemi(TIslec i) {
    switch (i) {
        case TIslec::Benzer:
        case TIslec::BenzerDegil:
        case TIslec::IleBaslayan:
        case TIslec::IleBaslamayan:
        case TIslec::Iceren:
        case TIslec::Icermeyen:
        case TIslec::IleBiten:
        case TIslec::IleBitmeyen:
            return true;
        default:
            return false;
    }
}

// A text operator on the folded shown text.
bool metinTutar(TIslec islec, QStringView t, const QString& desen) {
    // satirGecerMi calls this only for operators that metinIslemi accepts, so the default branch
    // is not reached from there.
    switch (islec) {
        case TIslec::Benzer:
            return JokerEslesir(t, desen);
        case TIslec::BenzerDegil:
            return !JokerEslesir(t, desen);
        case TIslec::IleBaslayan:
            return t.startsWith(desen);
        case TIslec::IleBaslamayan:
            return !t.startsWith(desen);
        case TIslec::Iceren:
            return t.contains(desen);
        case TIslec::Icermeyen:
            return !t.contains(desen);
        case TIslec::IleBiten:
            return t.endsWith(desen);
        case TIslec::IleBitmeyen:
            return !t.endsWith(desen);
        default:
            return false;
    }
}

// A value operator on the raw value; an empty value equals only an empty one.
bool degerTutar(TIslec islec, const QVariant& ham, const QVariant& deger) {
    const bool bos = DegerBosMu(ham);
    // An empty pattern value matches only an empty cell, and an empty cell matches nothing else.
    // When the pattern value is a QString that DegerSayisalMi does not count as a number, and the
    // cell is not one either, both sides are folded, so "İSTANBUL" equals "istanbul". Otherwise
    // DegerKarsilastir decides.
    auto esit = [&](const QVariant& x) {
        if (DegerBosMu(x)) return bos;
        if (bos) return false;
        if (!DegerSayisalMi(x) && x.metaType().id() == QMetaType::QString && !DegerSayisalMi(ham))
            return TurkceKatla(x.toString()) == TurkceKatla(ham.toString());
        return DegerKarsilastir(ham, x) == 0;
    };
    switch (islec) {
        case TIslec::Bos:
            return bos;
        case TIslec::BosDegil:
            return !bos;
        case TIslec::Esit:
            return esit(deger);
        case TIslec::EsitDegil:
            return !esit(deger);
        // The ordering operators never match an empty cell, even though DegerKarsilastir sorts
        // empty values first.
        case TIslec::Kucuk:
            return !bos && DegerKarsilastir(ham, deger) < 0;
        case TIslec::KucukEsit:
            return !bos && DegerKarsilastir(ham, deger) <= 0;
        case TIslec::Buyuk:
            return !bos && DegerKarsilastir(ham, deger) > 0;
        case TIslec::BuyukEsit:
            return !bos && DegerKarsilastir(ham, deger) >= 0;
        // Each list element uses the same equality as Esit, and an empty list matches nothing.
        case TIslec::Icinde: {
            const QVariantList l = deger.toList();
            return std::any_of(l.cbegin(), l.cend(), esit);
        }
        default:
            return false;
    }
}
}  // namespace

// The filter in the form the row test needs. Column names are already resolved to source column
// numbers and text patterns already folded, so satirGecerMi does no name lookups or folding per
// row.
struct TGridProxy::TDerlenmis {
    struct Kosul {
        int sutun;
        TIslec islec;
        QVariant deger;
        QString desen;  // folded, for the text operators
        bool bugun;
        int gun;
    };
    struct Grup {
        bool veya;
        QVector<Kosul> kosullar;
    };
    QVector<QPair<int, QString>> satir;  // column, folded pattern
    QVector<Grup> gruplar;
    // Empty when the filter is switched off or every condition named a column the source lacks;
    // then every row passes.
    bool bos() const { return satir.isEmpty() && gruplar.isEmpty(); }
};

TGridProxy::TGridProxy(QObject* parent)
    : QSortFilterProxyModel(parent), m_derlenmis(new TDerlenmis) {
    // Dynamic sorting and filtering keep the view in step with source edits. With recursive
    // filtering off, a master row's own result decides whether it shows, and its children follow
    // it.
    setDynamicSortFilter(true);
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setRecursiveFilteringEnabled(false);
    // Counts are announced only for top-level row changes and resets. Nothing is sent while
    // m_sessiz is set by filtreyiUygula, which sends one count itself afterwards.
    auto say = [this] {
        if (!m_sessiz) emit sayilarDegisti(rowCount(), yukluSatirSayisi());
    };
    connect(this, &QAbstractItemModel::rowsInserted, this, [say](const QModelIndex& p) {
        if (!p.isValid()) say();
    });
    connect(this, &QAbstractItemModel::rowsRemoved, this, [say](const QModelIndex& p) {
        if (!p.isValid()) say();
    });
    connect(this, &QAbstractItemModel::modelReset, this, say);
    // Any change in the proxy's rows or their order makes the cached list of visible source rows
    // stale.
    auto satirlarDegisti = [this] { m_gorunenGecerli = false; };
    connect(this, &QAbstractItemModel::rowsInserted, this, satirlarDegisti);
    connect(this, &QAbstractItemModel::rowsRemoved, this, satirlarDegisti);
    connect(this, &QAbstractItemModel::rowsMoved, this, satirlarDegisti);
    connect(this, &QAbstractItemModel::layoutChanged, this, satirlarDegisti);
    connect(this, &QAbstractItemModel::modelReset, this, satirlarDegisti);
}

TGridProxy::~TGridProxy() = default;

void TGridProxy::setSourceModel(QAbstractItemModel* m) {
    // Drops every connection made to the previous source, including the cache and fetch hooks
    // below.
    if (QAbstractItemModel* eski = sourceModel()) disconnect(eski, nullptr, this, nullptr);
    onbellegiBosalt();
    if (m) {
        // Connected before the base class so that the caches are emptied before it filters again.
        auto bosalt = [this] { onbellegiBosalt(); };
        connect(m, &QAbstractItemModel::modelAboutToBeReset, this, bosalt);
        connect(m, &QAbstractItemModel::modelReset, this, bosalt);
        connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, bosalt);
        connect(m, &QAbstractItemModel::rowsInserted, this, bosalt);
        connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, bosalt);
        connect(m, &QAbstractItemModel::rowsRemoved, this, bosalt);
        connect(m, &QAbstractItemModel::layoutAboutToBeChanged, this, bosalt);
        connect(m, &QAbstractItemModel::layoutChanged, this, bosalt);
        connect(m, &QAbstractItemModel::rowsMoved, this, bosalt);
        connect(m, &QAbstractItemModel::dataChanged, this, bosalt);
    }
    // Plain table and list models have no child rows, which lets lessThan use the rank cache for
    // every comparison.
    m_duzKaynak = qobject_cast<QAbstractTableModel*>(m) || qobject_cast<QAbstractListModel*>(m);
    QSortFilterProxyModel::setSourceModel(m);
    if (m) {
        // Filters and counts need every row, not the first batch of a lazy query model.
        auto getir = [this] {
            QAbstractItemModel* s = sourceModel();
            while (s && s->canFetchMore({})) s->fetchMore({});
        };
        connect(m, &QAbstractItemModel::modelReset, this, getir);
        // Also fetches now, since the reset hook only covers later resets.
        getir();
    }
    // Column names may resolve to other numbers on a new source, so the filter is compiled again
    // before the base class refilters.
    derle();
    invalidateFilter();
}

// Also forgets the remembered rank pointer, since it points into m_derece.
void TGridProxy::onbellegiBosalt() {
    m_katlanmis.clear();
    m_derece.clear();
    m_ozetSayilari.clear();
    m_gorunenGecerli = false;
    m_dereceSon = nullptr;
    m_dereceSonSutun = -1;
}

// A column's name is its UserRole header when the source gives one, else its display header.
// Filters and summaries find columns by this name.
QString TGridProxy::sutunAdi(int s) const {
    const QAbstractItemModel* m = sourceModel();
    if (!m) return {};
    QVariant v = m->headerData(s, Qt::Horizontal, Qt::UserRole);
    if (v.isNull() || !v.isValid()) v = m->headerData(s, Qt::Horizontal, Qt::DisplayRole);
    return v.toString();
}

// Linear search. With two columns of the same name the first wins, and -1 means the name is
// unknown.
int TGridProxy::sutun(const QString& ad) const {
    const QAbstractItemModel* m = sourceModel();
    if (!m) return -1;
    const int n = m->columnCount();
    for (int s = 0; s < n; ++s)
        if (sutunAdi(s) == ad) return s;
    return -1;
}

// A caption set with setSutunBasligi overrides the source's own header.
QString TGridProxy::sutunBasligi(int s) const {
    auto it = m_baslik.constFind(s);
    if (it != m_baslik.constEnd()) return *it;
    return sourceModel() ? sourceModel()->headerData(s, Qt::Horizontal).toString() : QString();
}

void TGridProxy::setSutunBasligi(int s, const QString& baslik) {
    m_baslik.insert(s, baslik);
    emit headerDataChanged(Qt::Horizontal, s, s);
}

// A new format changes the shown text, and with it the folded text that the filter row matches, so
// the caches are dropped and the whole column repainted.
void TGridProxy::setBicim(int s, const QString& bicim) {
    m_bicim.insert(s, bicim);
    onbellegiBosalt();
    if (rowCount() > 0) emit dataChanged(index(0, s), index(rowCount() - 1, s), {Qt::DisplayRole});
}

// A value list changes the column's shown text, icon and sort key, so the caches are dropped and
// the column repainted.
void TGridProxy::setDegerListesi(int s, const QList<TDegerOgesi>& liste) {
    m_degerler.insert(s, liste);
    onbellegiBosalt();
    if (rowCount() > 0) emit dataChanged(index(0, s), index(rowCount() - 1, s));
}

// Finds the first list item equal to the raw value. Emptiness must agree too, so an item for an
// empty value matches only empty cells. bulundu tells an item with an empty text apart from no
// item at all.
QString TGridProxy::degerMetni(int s, const QVariant& ham, bool* bulundu) const {
    const auto it = m_degerler.constFind(s);
    if (it != m_degerler.constEnd()) {
        for (const TDegerOgesi& o : *it) {
            if (DegerKarsilastir(o.deger, ham) == 0 && DegerBosMu(o.deger) == DegerBosMu(ham)) {
                if (bulundu) *bulundu = true;
                return o.metin;
            }
        }
    }
    if (bulundu) *bulundu = false;
    return {};
}

// The text a cell shows, in this order: the value list's text, or the plain value when no item
// matches. Next comes the column's format applied to the raw value, then the source's display
// value when it is a string. Any other value is given the default form.
QString TGridProxy::gorunenMetin(const QModelIndex& kaynak) const {
    if (!kaynak.isValid()) return {};
    const int s = kaynak.column();
    if (m_degerler.contains(s)) {
        bool b = false;
        const QVariant ham = kaynak.data(Qt::EditRole);
        const QString m = degerMetni(s, ham, &b);
        return b ? m : BicimliMetin(ham, {});
    }
    const auto bi = m_bicim.constFind(s);
    if (bi != m_bicim.constEnd() && !bi->isEmpty())
        return BicimliMetin(kaynak.data(Qt::EditRole), *bi);
    const QVariant v = kaynak.data(Qt::DisplayRole);
    if (v.metaType().id() == QMetaType::QString) return v.toString();
    return BicimliMetin(v, {});
}

// Distinct shown texts of a column, each with the first raw value seen for it, read from all
// source rows whatever the filter. Empty values and empty texts are left out. The scan stops after
// enFazla distinct texts, so the result holds the first ones in source order. It is then sorted by
// raw value, and ties by the Turkish order of the text.
QList<QPair<QString, QVariant>> TGridProxy::farkliDegerler(int s, int enFazla) const {
    QList<QPair<QString, QVariant>> sonuc;
    const QAbstractItemModel* m = sourceModel();
    if (!m || s < 0) return sonuc;
    QHash<QString, QVariant> gorulen;
    const int n = m->rowCount();
    for (int r = 0; r < n && gorulen.size() < enFazla; ++r) {
        const QModelIndex i = m->index(r, s);
        const QVariant ham = i.data(Qt::EditRole);
        if (DegerBosMu(ham)) continue;
        const QString g = gorunenMetin(i);
        if (g.isEmpty() || gorulen.contains(g)) continue;
        gorulen.insert(g, ham);
    }
    for (auto it = gorulen.cbegin(); it != gorulen.cend(); ++it)
        sonuc.append({it.key(), it.value()});
    std::sort(sonuc.begin(), sonuc.end(), [](const auto& a, const auto& b) {
        const int c = DegerKarsilastir(a.second, b.second);
        return c != 0 ? c < 0 : TurkceSiralamaAnahtari(a.first) < TurkceSiralamaAnahtari(b.first);
    });
    return sonuc;
}

// Folded shown text of each source row of a column, built once and kept until the caches are
// dropped. A size unlike the source's row count also forces a rebuild, which catches rows added
// without a cache reset.
const QVector<QString>& TGridProxy::katlanmisSutun(int s) const {
    auto it = m_katlanmis.find(s);
    const QAbstractItemModel* m = sourceModel();
    const int n = m ? m->rowCount() : 0;
    if (it == m_katlanmis.end() || it->size() != n) {
        QVector<QString> v(n);
        for (int r = 0; r < n; ++r) v[r] = TurkceKatla(gorunenMetin(m->index(r, s)));
        it = m_katlanmis.insert(s, std::move(v));
    }
    return *it;
}

// Builds a fresh compiled filter and swaps it in whole. When the filter bar's switch is off
// nothing is added, so every row passes while the filter itself is kept.
void TGridProxy::derle() {
    auto d = std::make_unique<TDerlenmis>();
    if (m_filtre.etkin()) {
        for (auto it = m_filtre.satirMetinleri().cbegin(); it != m_filtre.satirMetinleri().cend();
             ++it) {
            const int s = sutun(it.key());
            if (s < 0) continue;
            QString desen = TurkceKatla(it.value());
            // Filter row texts match from the start of the shown text. "ist" becomes "ist*", which
            // JokerEslesir anchors at both ends, so "istanbul" passes and "bistro" does not. A
            // text already ending in "*" is left as it is.
            if (!desen.endsWith(QLatin1Char('*'))) desen += QLatin1Char('*');
            d->satir.append({s, desen});
        }
        // Each column filter, and the code filter, becomes one group, and satirGecerMi joins the
        // groups with AND. A group whose conditions all named unknown columns is dropped rather
        // than kept empty.
        auto grupEkle = [&](const TKosulGrubu& g) {
            TDerlenmis::Grup dg{g.veya, {}};
            for (const TKosul& k : g.kosullar) {
                const int s = sutun(k.sutun);
                if (s < 0) continue;  // a column that is gone no longer filters
                TDerlenmis::Kosul dk{s, k.islec, k.deger, {}, k.bugun, k.gun};
                // Text patterns are folded once here; value operators keep deger as it is.
                if (metinIslemi(k.islec)) dk.desen = TurkceKatla(k.deger.toString());
                dg.kosullar.append(dk);
            }
            if (!dg.kosullar.isEmpty()) d->gruplar.append(dg);
        };
        for (const TKosulGrubu& g : m_filtre.sutunFiltreleri()) grupEkle(g);
        grupEkle(m_filtre.kodFiltresi());
    }
    m_derlenmis = std::move(d);
}

// Tests one source row against the compiled filter: every filter row pattern first, then every
// group. An AND group fails at its first false condition, and an OR group passes at its first true
// one. Example: for a row whose Durumu is Açık, the OR group {Durumu = Beklemede, Durumu = Açık}
// passes after two tests, while an AND group with the same conditions fails at the first.
bool TGridProxy::satirGecerMi(int r) const {
    const TDerlenmis& d = *m_derlenmis;
    if (d.bos()) return true;
    const QAbstractItemModel* m = sourceModel();
    for (const auto& [s, desen] : d.satir) {
        const QVector<QString>& k = katlanmisSutun(s);
        // A row beyond the cache's size fails the filter row test.
        if (r >= k.size() || !JokerEslesir(k[r], desen)) return false;
    }
    for (const TDerlenmis::Grup& g : d.gruplar) {
        bool grupSonuc = !g.veya;
        for (const TDerlenmis::Kosul& k : g.kosullar) {
            bool e = false;
            if (metinIslemi(k.islec)) {
                const QVector<QString>& v = katlanmisSutun(k.sutun);
                e = metinTutar(k.islec, r < v.size() ? QStringView(v[r]) : QStringView(), k.desen);
            } else {
                // A condition relative to today is resolved at each test, so it uses the date of
                // the moment the row is checked.
                const QVariant deger =
                    k.bugun ? QVariant(QDate::currentDate().addDays(k.gun)) : k.deger;
                e = degerTutar(k.islec, m->index(r, k.sutun).data(Qt::EditRole), deger);
            }
            if (g.veya && e) {
                grupSonuc = true;
                break;
            }
            if (!g.veya && !e) {
                grupSonuc = false;
                break;
            }
        }
        if (!grupSonuc) return false;
    }
    return true;
}

bool TGridProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
    if (parent.isValid()) return true;  // second-level rows follow their master
    return satirGecerMi(row);
}

void TGridProxy::filtreyiUygula() {
    derle();
    // One layout change instead of a remove/insert signal per stretch of rows: a view
    // of 100,000 rows relays itself once per keystroke, not once per stretch.
    m_sessiz = true;
    invalidate();
    m_sessiz = false;
    // Listeners learn of the new filter first, then the new counts of shown and loaded rows.
    emit filtreDegisti();
    emit sayilarDegisti(rowCount(), yukluSatirSayisi());
}

void TGridProxy::setFiltre(const TGridFiltre& f) {
    m_filtre = f;
    filtreyiUygula();
}

void TGridProxy::setSatirMetni(int s, const QString& metin) {
    // An unchanged text is ignored, so sending the same text again does not refilter.
    if (m_filtre.satirMetni(sutunAdi(s)) == metin) return;
    m_filtre.setSatirMetni(sutunAdi(s), metin);
    filtreyiUygula();
}

void TGridProxy::setSutunFiltresi(int s, const TKosulGrubu& grup) {
    m_filtre.setSutunFiltresi(sutunAdi(s), grup);
    filtreyiUygula();
}

void TGridProxy::setKodFiltresi(const TKosulGrubu& grup, const QString& aciklama) {
    m_filtre.setKodFiltresi(grup, aciklama);
    // Setting a code filter switches the filter back on, so the new filter takes effect at once.
    m_filtre.setEtkin(true);
    filtreyiUygula();
}

void TGridProxy::setFiltreEtkin(bool e) {
    // Setting the current state again does nothing.
    if (m_filtre.etkin() == e) return;
    m_filtre.setEtkin(e);
    filtreyiUygula();
}

void TGridProxy::filtreyiTemizle() {
    m_filtre.temizle();
    filtreyiUygula();
}

// Column names in the filter are shown by their captions; a name the source no longer has is shown
// as it is.
QString TGridProxy::filtreMetni() const {
    return m_filtre.metin([this](const QString& ad) {
        const int s = sutun(ad);
        return s < 0 ? ad : sutunBasligi(s);
    });
}

// All rows of the source, filtered or not. setSourceModel has already fetched every row of lazy
// models.
int TGridProxy::yukluSatirSayisi() const {
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

// Summaries are computed on demand in ozetDegeri, so nothing is cached or emitted here.
void TGridProxy::setOzetler(const QList<TOzet>& ozetler) {
    m_ozetler = ozetler;
}

// Computes one summary over the rows now visible. Empty cells are skipped for every kind, so Adet
// counts filled cells and Ortalama divides by that count: visible values 10, empty and 30 give
// Adet 2, Toplam 40 and Ortalama 20. An average with no values, or a summary of an unknown column,
// is an invalid QVariant.
QVariant TGridProxy::ozetDegeri(int i) const {
    if (i < 0 || i >= m_ozetler.size()) return {};
    const TOzet& o = m_ozetler[i];
    const int s = sutun(o.sutun);
    if (s < 0) return {};
    const QAbstractItemModel* m = sourceModel();
    double toplam = 0;
    qint64 adet = 0;
    QVariant uc;
    if (o.tur == TOzetTuru::Toplam || o.tur == TOzetTuru::Ortalama || o.tur == TOzetTuru::Adet) {
        // Same values added in the same (view) order as below, read from a packed copy:
        // on a sorted grid the view order jumps around the source's rows.
        const QVector<TOzetHucresi>& v = ozetSutunu(s);
        for (const int kr : gorunenKaynakSatirlari()) {
            if (kr >= v.size() || v[kr].bos) continue;
            ++adet;
            toplam += v[kr].sayi;
        }
        if (o.tur == TOzetTuru::Adet) return adet;
        if (o.tur == TOzetTuru::Toplam) return toplam;
        return adet ? QVariant(toplam / double(adet)) : QVariant();
    }
    // EnAz and EnCok keep the raw value, so they also work on dates and texts, compared as in
    // DegerKarsilastir.
    for (const int kr : gorunenKaynakSatirlari()) {
        const QVariant v = m->index(kr, s).data(Qt::EditRole);
        if (DegerBosMu(v)) continue;
        ++adet;
        switch (o.tur) {
            case TOzetTuru::Toplam:
            case TOzetTuru::Ortalama:
                toplam += v.toDouble();
                break;
            case TOzetTuru::EnAz:
                if (!uc.isValid() || DegerKarsilastir(v, uc) < 0) uc = v;
                break;
            case TOzetTuru::EnCok:
                if (!uc.isValid() || DegerKarsilastir(v, uc) > 0) uc = v;
                break;
            case TOzetTuru::Adet:
                break;
        }
    }
    switch (o.tur) {
        case TOzetTuru::Toplam:
            return toplam;
        case TOzetTuru::Adet:
            return adet;
        case TOzetTuru::Ortalama:
            return adet ? QVariant(toplam / double(adet)) : QVariant();
        default:
            return uc;
    }
}

// Each source row's value of a column as a double with an empty flag, so sums avoid a data() call
// per cell. The column is rebuilt when its size no longer matches the row count.
const QVector<TGridProxy::TOzetHucresi>& TGridProxy::ozetSutunu(int s) const {
    auto it = m_ozetSayilari.find(s);
    const QAbstractItemModel* m = sourceModel();
    const int n = m ? m->rowCount() : 0;
    if (it == m_ozetSayilari.end() || it->size() != n) {
        QVector<TOzetHucresi> v(n);
        for (int r = 0; r < n; ++r) {
            const QVariant d = m->index(r, s).data(Qt::EditRole);
            v[r].bos = DegerBosMu(d);
            if (!v[r].bos) v[r].sayi = d.toDouble();
        }
        it = m_ozetSayilari.insert(s, std::move(v));
    }
    return *it;
}

// The source row of each view row, in view order. The list is rebuilt after any row change of the
// proxy or when its size differs from the row count.
const QVector<int>& TGridProxy::gorunenKaynakSatirlari() const {
    const int n = rowCount();
    if (!m_gorunenGecerli || m_gorunenSatirlar.size() != n) {
        m_gorunenSatirlar.resize(n);
        for (int r = 0; r < n; ++r) m_gorunenSatirlar[r] = mapToSource(index(r, 0)).row();
        m_gorunenGecerli = true;
    }
    return m_gorunenSatirlar;
}

// The summary value shown in the summary's own format.
QString TGridProxy::ozetMetni(int i) const {
    if (i < 0 || i >= m_ozetler.size()) return {};
    return BicimliMetin(ozetDegeri(i), m_ozetler[i].bicim);
}

// Display text always comes from gorunenMetin, so the view, the filter row and the header lists
// all see the same text.
QVariant TGridProxy::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
        case Qt::DisplayRole:
            return gorunenMetin(mapToSource(index));
        // Value-list columns show the icon of the matching item, and nothing when no item matches;
        // other columns keep the source's decoration.
        case Qt::DecorationRole: {
            const auto it = m_degerler.constFind(index.column());
            if (it != m_degerler.constEnd()) {
                const QVariant ham = mapToSource(index).data(Qt::EditRole);
                for (const TDegerOgesi& o : *it)
                    if (DegerKarsilastir(o.deger, ham) == 0 &&
                        DegerBosMu(o.deger) == DegerBosMu(ham))
                        return o.resim;
                return {};
            }
            break;
        }
        // An alignment given by the source wins. Otherwise value-list columns are left aligned
        // even for numeric values, other numbers right aligned, and the rest left aligned.
        case Qt::TextAlignmentRole: {
            const QVariant a = QSortFilterProxyModel::data(index, role);
            if (a.isValid()) return a;
            if (m_degerler.contains(index.column())) return int(Qt::AlignLeft | Qt::AlignVCenter);
            const QVariant ham = mapToSource(index).data(Qt::EditRole);
            if (DegerSayisalMi(ham)) return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        default:
            break;
    }
    return QSortFilterProxyModel::data(index, role);
}

// UserRole gives the column's name, so code holding only the proxy can find columns the same way
// the filters do.
QVariant TGridProxy::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return sutunBasligi(section);
    if (o == Qt::Horizontal && role == Qt::UserRole) return sutunAdi(section);
    return QSortFilterProxyModel::headerData(section, o, role);
}

void TGridProxy::sort(int column, Qt::SortOrder order) {
    // The keys stay valid until the source changes; a second click reuses them.
    QSortFilterProxyModel::sort(column, order);
}

// Builds a comparable key per source row. Numbers and booleans use their value, dates their Julian
// day in milliseconds, and date-times add the time of day, so all these share one numeric order;
// anything else gets its Turkish sort key. Example: a date's key is its Julian day times
// 86,400,000, and the same day at 12:00 adds 43,200,000, so it sorts after the plain date.
// Value-list columns sort by their shown text rather than the raw value.
QVector<TGridProxy::TSiraAnahtari> TGridProxy::siralamaAnahtarlari(int s) const {
    const QAbstractItemModel* m = sourceModel();
    const int n = m ? m->rowCount() : 0;
    QVector<TSiraAnahtari> v(n);
    const bool liste = m_degerler.contains(s);
    for (int r = 0; r < n; ++r) {
        const QModelIndex i = m->index(r, s);
        const QVariant ham = i.data(Qt::EditRole);
        if (DegerBosMu(ham)) continue;  // empty: first
        const int t = ham.metaType().id();
        TSiraAnahtari& k = v[r];
        k.tur = 1;
        if (DegerSayisalMi(ham) || t == QMetaType::Bool)
            k.sayi = ham.toDouble();
        else if (t == QMetaType::QDate)
            k.sayi = double(ham.toDate().toJulianDay()) * 86400000.0;
        else if (t == QMetaType::QDateTime)
            k.sayi = double(ham.toDateTime().date().toJulianDay()) * 86400000.0 +
                     ham.toDateTime().time().msecsSinceStartOfDay();
        else {
            k.tur = 2;
            k.metin = TurkceSiralamaAnahtari(liste ? gorunenMetin(i) : ham.toString());
        }
    }
    return v;
}

// Ranks of each source row for one column, cached until the caches are dropped or the row count
// changes. Rows are sorted by key and then given dense ranks, with equal keys sharing a rank.
// Example: keys b, a, b and an empty cell in rows 0 to 3 sort as rows 3, 1, 0, 2 and give ranks 2,
// 1, 2, 0.
const QVector<int>& TGridProxy::siraDerecesi(int s) const {
    const QAbstractItemModel* m = sourceModel();
    const int n = m ? m->rowCount() : 0;
    auto it = m_derece.find(s);
    if (it != m_derece.end() && it->size() == n) return *it;
    // The keys are only needed to rank the rows once; the ranks are what stays.
    const QVector<TSiraAnahtari> k = siralamaAnahtarlari(s);
    auto kucuk = [&k](int a, int b) {
        const TSiraAnahtari& x = k[a];
        const TSiraAnahtari& y = k[b];
        if (x.tur != y.tur) return x.tur < y.tur;
        if (x.tur == 1) return x.sayi < y.sayi;
        if (x.tur == 2) return x.metin < y.metin;
        // Keys of any other kind compare equal.
        return false;
    };
    QVector<int> sira(n);
    std::iota(sira.begin(), sira.end(), 0);
    std::stable_sort(sira.begin(), sira.end(), kucuk);  // merge sort: safe even with NaN keys
    // Equal keys share a rank, so the base class's stable sort keeps their source order
    // in both directions, as it did comparing keys.
    QVector<int> d(n);
    int derece = 0;
    for (int i = 0; i < n; ++i) {
        if (i > 0 && kucuk(sira[i - 1], sira[i])) ++derece;
        d[sira[i]] = derece;
    }
    // Inserting into m_derece may move its values, so the remembered pointer is dropped and
    // lessThan fetches it again.
    m_dereceSon = nullptr;
    return *m_derece.insert(s, std::move(d));
}

// Compares two rows by their cached ranks. Ranks are indexed by top-level source row, so child
// rows of a source that may have them are compared by raw value instead.
bool TGridProxy::lessThan(const QModelIndex& a, const QModelIndex& b) const {
    if (!m_duzKaynak && (a.parent().isValid() || b.parent().isValid()))
        return DegerKarsilastir(a.data(Qt::EditRole), b.data(Qt::EditRole)) < 0;
    // Called n·log n times per sort, on every filter change of a sorted grid too.
    // The ranks are dropped with every source change, so the column check is enough here.
    if (!m_dereceSon || m_dereceSonSutun != a.column()) {
        m_dereceSon = &siraDerecesi(a.column());
        m_dereceSonSutun = a.column();
    }
    const QVector<int>& d = *m_dereceSon;
    // A row outside the ranks falls back to source order.
    if (a.row() >= d.size() || b.row() >= d.size()) return a.row() < b.row();
    return d[a.row()] < d[b.row()];
}
