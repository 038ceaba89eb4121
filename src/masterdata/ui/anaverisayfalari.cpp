/*
 * Builds the customer and product list pages on a shared base. Each page has a grid over a
 * TAnaVeriListesi read with its own queries, a context menu and Enter or double-click to open the
 * focused record. The base handles reloading, restoring the focus and enabling the entries; a
 * derived page adds the new-record, open, delete and after-reading steps. An opened editor steps
 * through the page's grid via GridGezin and reports each stored record back through kayitSaklandi,
 * so only that row is read again. The customer page also shows the focused customer's quotes in a
 * second grid below a splitter.
 */
#include "masterdata/ui/anaverisayfalari.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "masterdata/anaveri.h"
#include "masterdata/anaverisutunlari.h"
#include "masterdata/ui/formbirimler.h"
#include "masterdata/ui/formmusteri.h"
#include "masterdata/ui/formurun.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

namespace {

// Name of the grid column, caption as UTF-8, and the width and minimum width handed to
// setSutunGenisligi.
struct TSutun {
    QLatin1String ad;
    const char* baslik;
    int oran, enAz;
};

void sutunlariKur(TGrid* g, const QList<TSutun>& gorunen, const QList<TSutun>& gizli,
                  const QStringList& hic) {
    QStringList sira;
    for (const TSutun& s : gorunen) {
        g->setSutunBasligi(s.ad, QString::fromUtf8(s.baslik));
        g->setSutunGenisligi(s.ad, s.oran, s.enAz);
        sira << QString(s.ad);
    }
    // Only the visible list sets which columns show and in what order. Hidden columns get caption
    // and width so the chooser can bring them in later.
    g->setGorunenSutunlar(sira);
    for (const TSutun& s : gizli) {
        g->setSutunBasligi(s.ad, QString::fromUtf8(s.baslik));
        g->setSutunGenisligi(s.ad, s.oran, s.enAz);
    }
    // Not offered by the column chooser.
    for (const QString& s : hic) g->setSutunBasligi(s, QString());
}

// The hand/imported picture of a list's PK_REFERANS column.
void referansResmi(TGrid* g, TAnaVeriListesi* liste) {
    // Both icons are made once and captured by value in the painter.
    const QIcon elle = g->style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon disari = g->style()->standardIcon(QStyle::SP_DriveNetIcon);
    g->setSutunBicimi(QStringLiteral("PK_REFERANS"), QStringLiteral(" "));
    g->setHucreBoyayici([=](const QModelIndex& k, THucreGorunumu& h) {
        // The painter runs for every cell and acts only on this list's own PK_REFERANS column.
        if (k.model() != liste || k.column() != liste->sutunNo(QStringLiteral("PK_REFERANS")))
            return;
        // A positive reference marks an imported row; 0 or an empty value gives the hand icon.
        h.resim = k.data(Qt::EditRole).toInt() > 0 ? disari : elle;
    });
}

// Calls `guncelle` whenever the grid's focused row may have changed: a move of the
// focus, and every change of its rows (a reading, a filter, a row added or gone).
template <typename F>
void odagaBagla(TGrid* g, QObject* baglam, F guncelle) {
    // Every connection ends with `baglam`.
    QObject::connect(g, &TGrid::odakDegisti, baglam, guncelle);
    // The signals come from the proxy the grid shows, so filtering counts too, not only changes of
    // the list.
    QAbstractItemModel* m = g->proxy();
    QObject::connect(m, &QAbstractItemModel::modelReset, baglam, guncelle);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, baglam, guncelle);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, baglam, guncelle);
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, baglam, guncelle);
}

int odakAnahtar(TGrid* g, TAnaVeriListesi* l) {
    const QModelIndex i = g->odakSatir();
    // 0 means no row: no focused index, or one that does not belong to this list.
    if (!i.isValid() || i.model() != l) return 0;
    return l->anahtar(i.row());
}

QList<int> seciliAnahtarlar(TGrid* g, TAnaVeriListesi* l) {
    QList<int> a;
    // Keys of the selected rows of this list; with none selected, the focused row alone, and a key
    // of 0 or less is left out.
    for (const QModelIndex& i : g->seciliSatirlar())
        if (i.model() == l) a << l->anahtar(i.row());
    if (a.isEmpty())
        if (const int k = odakAnahtar(g, l); k > 0) a << k;
    return a;
}

void odagaDon(TGrid* g, TAnaVeriListesi* l, int anahtar) {
    // A key no longer in the list, or 0, sends the focus to the first row.
    const int s = l->satirBul(anahtar);
    if (s >= 0)
        g->odakla(l->index(s, 0));
    else
        g->ilkSatiraGit();
}

}  // namespace

// For 3: "3 adet kayıt silinecektir!" and the question on a second line.
QString SilmeSorusu(int adet) {
    return QString::number(adet) +
           QStringLiteral(" adet kayıt silinecektir!\nSilmek istediğinize emin misiniz?");
}

// Used as an editor's navigator: moves the view's current row and answers the key now focused.
int GridGezin(TGrid* grid, TAnaVeriListesi* liste, int yon) {
    QTreeView* v = grid->gorunum();
    QAbstractItemModel* m = v->model();
    const int n = m->rowCount();
    // An empty view answers 0, the navigator's "no row".
    if (n == 0) return 0;
    QModelIndex c = v->currentIndex();
    while (c.isValid() && c.parent().isValid()) c = c.parent();
    // With no current row, row 0 counts as current, so "next" goes to row 1.
    const int simdi = c.isValid() ? c.row() : 0;
    // For n = 10 and current row 4: direction 1 gives 0, 2 gives 3, 3 gives 5, anything else gives
    // 9. Row 0 stays for "previous" and row 9 for "next".
    const int hedef = yon == 1   ? 0
                      : yon == 2 ? qMax(0, simdi - 1)
                      : yon == 3 ? qMin(n - 1, simdi + 1)
                                 : n - 1;
    const QModelIndex h = m->index(hedef, 0);
    // The selection is replaced by the whole target row, so an earlier multi-selection does not
    // carry over.
    v->selectionModel()->setCurrentIndex(
        h, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->scrollTo(h);
    // The key is read back from the grid's focus; it is 0 when that row is not one of the list's.
    return odakAnahtar(grid, liste);
}

// ============================================================ the shared page

TAnaVeriSayfasi::TAnaVeriSayfasi(const TMetinler& m, const QIcon& ikon, QWidget* parent)
    : TSayfa(parent),
      m_baslik(m.baslik),
      m_ikon(ikon),
      m_grid(new TGrid(this)),
      m_liste(new TAnaVeriListesi(this)),
      m_menu(new QMenu(this)) {
    setObjectName(m.ad);
    m_menu->setObjectName(m.menu);
    m_grid->setModel(m_liste);
    actionEkle = new QAction(style()->standardIcon(QStyle::SP_FileIcon), m.ekle, this);
    actionDegistir = new QAction(m.degistir, this);
    actionSil = new QAction(m.sil, this);
    // Ctrl+Delete deletes and F5 reloads.
    actionSil->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actionYenile = new QAction(QStringLiteral("&Yenile"), this);
    actionYenile->setShortcut(QKeySequence(Qt::Key_F5));
    // Shortcuts act on the page in view only.
    for (QAction* a : {actionSil, actionYenile})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Added to the page as well as the menu, because a shortcut fires only for an action attached
    // to a widget that is shown.
    addActions({actionSil, actionYenile});

    m_menu->addActions({actionEkle, actionDegistir, actionSil});
    m_menu->addSeparator();
    // The "&Aktar" submenu sits between two separators; derived pages append their own entries
    // after the second.
    aktarMenusuKur();
    m_menu->addSeparator();
    // The entries are checked again right before the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { eylemleriGuncelle(); });
    connect(m_grid, &TGrid::baglamMenusuIstendi, m_menu,
            [this](const QPoint& p) { m_menu->popup(p); });

    connect(actionEkle, &QAction::triggered, this, &TAnaVeriSayfasi::Ekle);
    connect(actionDegistir, &QAction::triggered, this, &TAnaVeriSayfasi::Degistir);
    connect(actionSil, &QAction::triggered, this, &TAnaVeriSayfasi::Sil);
    connect(actionYenile, &QAction::triggered, this, &TAnaVeriSayfasi::Yenile);
    connect(m_grid, &TGrid::enterBasildi, this, &TAnaVeriSayfasi::Degistir);
    connect(m_grid, &TGrid::satirCiftTiklandi, this, [this](const QModelIndex& k) {
        // A double-click on empty space gives an invalid index and opens nothing.
        if (k.isValid()) Degistir();
    });
}

void TAnaVeriSayfasi::aktarMenusuKur() {
    QMenu* aktar = m_menu->addMenu(QStringLiteral("&Aktar"));
    // For example "popupMusteriler" gives "popupMusterilerAktar".
    aktar->setObjectName(m_menu->objectName() + QStringLiteral("Aktar"));
    const QList<QPair<QString, QString>> turler = {
        {QStringLiteral("&Excel Dosyasına Aktar..."), QStringLiteral("EXCEL")},
        {QStringLiteral("&HTML Dosyasına Aktar..."), QStringLiteral("HTML")},
        {QStringLiteral("&Metin Dosyasına Aktar..."), QStringLiteral("TEXT")},
        {QStringLiteral("&XML Dosyasına Aktar..."), QStringLiteral("XML")}};
    for (const auto& t : turler) {
        const QString tur = t.second;
        connect(aktar->addAction(t.first), &QAction::triggered, this, [this, tur] {
            // The Logo mark column is an icon only; a spreadsheet gets no column for it.
            const QString ref = QStringLiteral("PK_REFERANS");
            // The column is hidden only if it exists and is visible, so restoring it afterwards
            // never shows a column the user had hidden.
            const bool gizle = tur == QLatin1String("EXCEL") && m_grid->sutun(ref) >= 0 &&
                               !m_grid->sutunGizli(ref);
            if (gizle) m_grid->setSutunGizli(ref, true);
            GridDisariAktar(tur, m_grid);
            if (gizle) m_grid->setSutunGizli(ref, false);
        });
    }
}

void TAnaVeriSayfasi::icerikKur(QWidget* govde) {
    // No margins, so the body fills the page.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(govde);
}

void TAnaVeriSayfasi::gridAyarla() {
    GridAyarla(m_grid);
    m_grid->setBaslikFiltreleri(false);
    m_grid->setSutunTasinabilir(true);
    m_grid->setSutunSecici(true);
    m_grid->setCokluSecim(true);
    m_grid->setSatirlarUzar(true);
    // The entries that need a row follow the focused row, whatever reaches them.
    odagaBagla(m_grid, this, [this] { eylemleriGuncelle(); });
    // Sets the initial state before any focus or row signal arrives.
    eylemleriGuncelle();
}

void TAnaVeriSayfasi::SayacBagla(QLabel* sayac) {
    m_grid->sayacBagla(sayac);
}

int TAnaVeriSayfasi::OdakAnahtar() const {
    return odakAnahtar(m_grid, m_liste);
}

int TAnaVeriSayfasi::gezin(int yon) {
    return GridGezin(m_grid, m_liste, yon);
}

void TAnaVeriSayfasi::eylemleriGuncelle() {
    // Change and delete need a focused row of the list.
    const bool secili = OdakAnahtar() > 0;
    for (QAction* a : {actionDegistir, actionSil}) a->setEnabled(secili);
}

void TAnaVeriSayfasi::satiriOku(int anahtar) {
    // Called when an editor has stored a record; it reads that one row again.
    if (const TSonuc s = m_liste->SatirOku(anahtar); !s) HataGoster(window(), s.mesaj());
}

void TAnaVeriSayfasi::Goster() {
    // The first reading waits until the data module dm1 exists; once the page has been read,
    // VerilerDegisti refreshes it instead.
    if (m_acildi || !dm1) return;
    Yenile();
}

void TAnaVeriSayfasi::VerilerDegisti() {
    // Ignored before the first reading, which reads the current data anyway.
    if (m_acildi) Yenile();
}

void TAnaVeriSayfasi::Yenile() {
    // The focused key is taken before the reload, so the focus returns to the same record wherever
    // it now sorts.
    const int odak = OdakAnahtar();
    // A failed reading keeps m_acildi as it was and skips okundu.
    if (const TSonuc s = m_liste->Yukle(); !s) return HataGoster(window(), s.mesaj());
    const bool ilk = !m_acildi;
    m_acildi = true;
    odagaDon(m_grid, m_liste, odak);
    // Tells the page whether this was its first reading.
    okundu(ilk);
}

void TAnaVeriSayfasi::Ekle() {
    // Reads the list first, so the focus can later be restored on its rows.
    if (!m_acildi) Goster();
    const int onceki = OdakAnahtar();
    const int anahtar = yeniKayit();
    // Without a new key (cancelled or failed) the focus goes back to the record focused before.
    if (anahtar <= 0) return odagaDon(m_grid, m_liste, onceki);
    // The reload brings in the new row before it is focused.
    Yenile();
    odagaDon(m_grid, m_liste, anahtar);
}

void TAnaVeriSayfasi::Degistir() {
    const int anahtar = OdakAnahtar();
    if (anahtar <= 0) return;
    if (const TSonuc s = kayitAc(anahtar); !s) HataGoster(window(), s.mesaj());
}

void TAnaVeriSayfasi::Sil() {
    const QList<int> anahtarlar = seciliAnahtarlar(m_grid, m_liste);
    if (anahtarlar.isEmpty()) return;
    if (!Dogrula(window(), SilmeSorusu(static_cast<int>(anahtarlar.size())))) return;
    const TDegerSonucu<int> r = kayitlariSil(anahtarlar);
    if (!r)
        HataGoster(window(), r.mesaj());
    else if (*r < anahtarlar.size())
        BilgiVer(window(), QStringLiteral("%1 kayıt Logo'dan aktarıldığı için silinmedi.")
                               .arg(anahtarlar.size() - *r));
    // Reloaded even after an error, so the list shows what the store now holds.
    Yenile();
}

// ============================================================ customers

TMusteriSayfasi::TMusteriSayfasi(QWidget* parent)
    : TAnaVeriSayfasi(
          {QStringLiteral("musteriSayfasi"), QStringLiteral("popupMusteriler"),
           QStringLiteral("Müşteriler"), QStringLiteral("&Yeni Müşteri Oluştur..."),
           QStringLiteral("Seçili Kayıdı &Göster..."), QStringLiteral("Seçili Kayıdı &Sil...")},
          QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon), parent),
      m_teklifler(new TAnaVeriListesi(this)),
      m_teklifGrid(new TGrid(this)),
      m_teklifPaneli(new QFrame(this)),
      m_ayirici(new QSplitter(Qt::Vertical, this)) {
    // The second argument names the key column of the list's rows.
    liste()->setSorgu(MusteriListesiSorgusu(), QString(Musteriler::PK_MUSTERILER));
    liste()->setSatirSorgusu(MusteriSatiriSorgusu());
    liste()->setSutunlar(MusteriListesiSutunlari());
    // The quotes list gets no single-row query; it is only read whole.
    m_teklifler->setSorgu(MusteriTeklifleriSorgusu(), QStringLiteral("PK_TEKLIFLER"));
    m_teklifler->setSutunlar(MusteriTeklifleriSutunlari());

    grid()->setObjectName(QStringLiteral("tvMusteriler"));
    grid()->setBaslik(QStringLiteral("Müşteriler"));
    m_teklifGrid->setObjectName(QStringLiteral("tvMusteriTeklifler"));
    m_teklifPaneli->setObjectName(QStringLiteral("sizepanelMusteriTeklifler"));
    (new QVBoxLayout(m_teklifPaneli))->addWidget(m_teklifGrid);
    m_teklifPaneli->layout()->setContentsMargins(0, 0, 0, 0);
    m_ayirici->setHandleWidth(3);
    // Neither pane can be collapsed to nothing.
    m_ayirici->setChildrenCollapsible(false);
    m_ayirici->addWidget(grid());
    m_ayirici->addWidget(m_teklifPaneli);
    // Extra height goes to the customer grid; the pane heights start at 300 and 203.
    m_ayirici->setStretchFactor(0, 1);
    m_ayirici->setSizes({300, 203});
    icerikKur(m_ayirici);

    actionMusteriTeklifleriGoster =
        new QAction(QStringLiteral("Müşteri Tekliflerini Aşağıda Göster"), this);
    actionMusteriTeklifleriGoster->setCheckable(true);
    // Checked at the start, matching the visible panel.
    actionMusteriTeklifleriGoster->setChecked(true);
    actionMusterilerYeniTeklif =
        new QAction(QStringLiteral("Seçili Müşteri için Yeni Teklif Oluştur..."), this);
    QMenu* p = eylemMenusu();
    p->addAction(actionMusteriTeklifleriGoster);
    p->addSeparator();
    p->addAction(actionMusterilerYeniTeklif);
    p->addAction(actionYenile);
    connect(p, &QMenu::aboutToShow, this,
            [this] { actionMusteriTeklifleriGoster->setChecked(!m_teklifPaneli->isHidden()); });
    connect(actionMusterilerYeniTeklif, &QAction::triggered, this, &TMusteriSayfasi::YeniTeklif);
    connect(actionMusteriTeklifleriGoster, &QAction::toggled, this, [this](bool g) {
        m_teklifPaneli->setVisible(g);
        // Quotes are not followed while the panel is hidden, so showing it reads them again.
        if (g && acildi()) MusteriTeklifleriniOku();
    });
    gridleriKur();
}

void TMusteriSayfasi::gridleriKur() {
    using namespace Musteriler;
    TGrid* g = grid();
    m_teklifGrid->setModel(m_teklifler);
    // On the list's known columns, whether or not its first reading works.
    sutunlariKur(g,
                 {{PK_REFERANS, "", 24, 24},
                  {MUSTERI_KOD, "Kod", 100, 70},
                  {MUSTERI_AD, "Müşteri Adı", 400, 0},
                  // The minimum keeps a whole number on one line in the program's font.
                  {MUSTERI_TELEFON1, "Telefon", 120, 125},
                  {MUSTERI_FAKS, "Faks", 120, 125},
                  {MUSTERI_EPOSTA, "E-posta", 200, 50},
                  {MUSTERI_WEB, "Web", 200, 50}},
                 {{MUSTERI_ADRES, "Adres", 200, 50},
                  {ADRES_IL, "İl", 80, 40},
                  {ADRES_ILCE, "İlçe", 80, 40},
                  {ADRES_ULKE, "Ülke", 80, 40},
                  {MUSTERI_VERGI_DAIRE, "Vergi Dairesi", 100, 50},
                  {MUSTERI_VERGI_NO, "Vergi Numarası", 100, 50},
                  {MUSTERI_ACIKLAMA, "Açıklama", 200, 50},
                  {OZEL_KOD1, "Özel Kod 1", 80, 40},
                  {OZEL_KOD2, "Özel Kod 2", 80, 40}},
                 {QString(PK_MUSTERILER)});
    referansResmi(g, liste());
    // Customers start sorted by name, ascending.
    g->sirala(QString(MUSTERI_AD), Qt::AscendingOrder);
    // The focused customer's quotes follow the focus, the first one focused.
    connect(g, &TGrid::odakDegisti, this, [this] {
        if (acildi() && !m_teklifPaneli->isHidden()) MusteriTeklifleriniOku();
    });
    connect(m_teklifGrid, &TGrid::satirCiftTiklandi, this, [this](const QModelIndex& k) {
        if (k.isValid()) TeklifiAc();
    });
    gridAyarla();
    // The quotes grid gets only the common setup, without the list page's column chooser or
    // multi-selection.
    GridAyarla(m_teklifGrid);
}

void TMusteriSayfasi::eylemleriGuncelle() {
    TAnaVeriSayfasi::eylemleriGuncelle();
    // A new quote needs a focused customer, like the base's entries.
    actionMusterilerYeniTeklif->setEnabled(OdakAnahtar() > 0);
}

void TMusteriSayfasi::Yenile() {
    // The customer's quotes show what the quotes page shows, without its colours.
    if (!m_teklifSutunlari && m_teklifGridiKurucu) {
        m_teklifGridiKurucu(m_teklifGrid, m_teklifler->sutunlar());
        m_teklifSutunlari = true;
    }
    TAnaVeriSayfasi::Yenile();
}

void TMusteriSayfasi::okundu(bool ilk) {
    Q_UNUSED(ilk);
    // After each customer reading the quotes of the restored focus are read again, if the panel is
    // visible.
    if (!m_teklifPaneli->isHidden()) MusteriTeklifleriniOku();
}

void TMusteriSayfasi::MusteriTeklifleriniOku() {
    const int m = OdakAnahtar();
    if (m <= 0) {
        m_teklifler->Temizle();
        return;
    }
    // The customer key is the query's only parameter. A failed reading just empties the quotes,
    // with no message.
    if (const TSonuc s = m_teklifler->Yukle({m}); !s) {
        m_teklifler->Temizle();
        return;
    }
    m_teklifGrid->ilkSatiraGit();
}

int TMusteriSayfasi::yeniKayit() {
    // QPointer turns null if the dialog is destroyed during exec; the key then falls back to 0.
    QPointer<TformMusteri> f = new TformMusteri(window());
    f->YeniMusteri();
    const bool tamam = f->exec() == QDialog::Accepted;
    const int anahtar = f ? f->kayit().deger(Musteriler::PK_MUSTERILER).toInt() : 0;
    delete f;
    // A cancelled dialog answers 0 even though the key was read.
    return tamam ? anahtar : 0;
}

TSonuc TMusteriSayfasi::kayitAc(int anahtar) {
    QPointer<TformMusteri> f = new TformMusteri(window());
    // Each store in the editor, by "&Tamam" or a step, reads that row of the list again.
    connect(f, &TformMusteri::kayitSaklandi, this, &TMusteriSayfasi::satiriOku);
    // The editor steps through this page's grid, so the grid's focus follows the editor.
    const TSonuc s = f->MusteriAc(anahtar, [this](int yon) { return gezin(yon); });
    // The dialog opens only if the record loaded; otherwise Degistir shows the error.
    if (s) f->exec();
    delete f;
    return s;
}

TDegerSonucu<int> TMusteriSayfasi::kayitlariSil(const QList<int>& anahtarlar) {
    return TMusteriDeposu().Sil(anahtarlar);
}

void TMusteriSayfasi::YeniTeklif() {
    if (const int musteri = OdakAnahtar(); musteri > 0) emit yeniTeklifIstendi(musteri);
}

void TMusteriSayfasi::TeklifiAc() {
    const QModelIndex i = m_teklifGrid->odakSatir();
    // Only a row of the quotes list itself, with a positive key, opens a quote.
    if (!i.isValid() || i.model() != m_teklifler) return;
    if (const int anahtar = m_teklifler->anahtar(i.row()); anahtar > 0)
        emit teklifAcIstendi(anahtar);
}

// ============================================================ products

TUrunSayfasi::TUrunSayfasi(QWidget* parent)
    : TAnaVeriSayfasi(
          {QStringLiteral("urunSayfasi"), QStringLiteral("popupUrunler"),
           QStringLiteral("Ürün / Hizmetler"), QStringLiteral("&Yeni Ürün Oluştur..."),
           QStringLiteral("Seçili Kaydi &Göster..."), QStringLiteral("Seçili Kaydı &Sil...")},
          QApplication::style()->standardIcon(QStyle::SP_DriveFDIcon), parent) {
    liste()->setSorgu(UrunListesiSorgusu(), QString(Urunler::PK_URUNLER));
    liste()->setSatirSorgusu(UrunSatiriSorgusu());
    liste()->setSutunlar(UrunListesiSutunlari());
    grid()->setObjectName(QStringLiteral("tvUrunler"));
    grid()->setBaslik(QStringLiteral("Ürünler"));
    // The product page consists of its grid alone.
    icerikKur(grid());
    eylemMenusu()->addAction(actionYenile);
    gridiKur();
}

void TUrunSayfasi::gridiKur() {
    using namespace Urunler;
    TGrid* g = grid();
    // The product picker's columns, whether or not the first reading works.
    sutunlariKur(g,
                 {{PK_REFERANS, "", 3, 24},
                  {URUN_KOD, "Ürün Kod", 12, 70},
                  {URUN_AD, "Ürün Tanımı", 45, 180},
                  {URUN_SATIS_BIRIM, "Birim", 8, 50},
                  {URUN_SATIS_FIYAT, "Fiyatı", 12, 80},
                  {URUN_SATIS_FIYAT_BIRIM, "Kur", 7, 45},
                  {URUN_SATIS_KDV_ORAN, "KDV", 7, 50}},
                 {{URUN_MARKA, "Marka", 20, 60}, {URUN_ACIKLAMA, "Açıklama", 40, 80}},
                 {QString(PK_URUNLER)});
    g->setSutunBicimi(QString(URUN_SATIS_FIYAT), QStringLiteral(",0.00"));
    g->setSutunBicimi(QString(URUN_SATIS_KDV_ORAN), QStringLiteral("% 0.##"));
    referansResmi(g, liste());
    g->sirala(QString(URUN_AD), Qt::AscendingOrder);
    gridAyarla();
}

void TUrunSayfasi::okundu(bool ilk) {
    // The code column is fitted to its contents after the first reading only, so later readings
    // keep the user's width.
    if (ilk) grid()->sutunuIcerigeSigdir(QString(Urunler::URUN_KOD));
}

int TUrunSayfasi::yeniKayit() {
    // The new product record comes from the store first; if that fails, the error is shown and no
    // dialog opens.
    const TDegerSonucu<TAnaKayit> yeni = TUrunDeposu().YeniUrun();
    if (!yeni) {
        HataGoster(window(), yeni.mesaj());
        return 0;
    }
    QPointer<TformUrun> f = new TformUrun(window());
    f->YeniUrun(yeni.deger());
    const bool tamam = f->exec() == QDialog::Accepted;
    const int anahtar = f ? f->kayit().deger(Urunler::PK_URUNLER).toInt() : 0;
    delete f;
    return tamam ? anahtar : 0;
}

TSonuc TUrunSayfasi::kayitAc(int anahtar) {
    QPointer<TformUrun> f = new TformUrun(window());
    connect(f, &TformUrun::kayitSaklandi, this, &TUrunSayfasi::satiriOku);
    // The editor steps through this page's grid, and each store reads that row again.
    const TSonuc s = f->UrunAc(anahtar, [this](int yon) { return gezin(yon); });
    if (s) f->exec();
    delete f;
    return s;
}

TDegerSonucu<int> TUrunSayfasi::kayitlariSil(const QList<int>& anahtarlar) {
    return TUrunDeposu().Sil(anahtarlar);
}

void BirimleriGoster(QWidget* ust) {
    // QPointer guards the delete in case the dialog is destroyed while it runs.
    QPointer<TformBirimler> f = new TformBirimler(ust);
    f->exec();
    delete f;
}
