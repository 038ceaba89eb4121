#include "masterdata/ui/anaverisayfalari.h"

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTreeView>

#include "core/dm1.h"
#include "masterdata/anaveri.h"
#include "masterdata/anaverisutunlari.h"
#include "masterdata/ui/formbirimler.h"
#include "masterdata/ui/formurun.h"
#include "quotes/teklifsecenekleri.h"
#include "quotes/ui/formteklif.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"
#include "workspace/formana.h"

namespace {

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
    const QIcon elle = g->style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon disari = g->style()->standardIcon(QStyle::SP_DriveNetIcon);
    g->setSutunBicimi(QStringLiteral("PK_REFERANS"), QStringLiteral(" "));
    g->setHucreBoyayici([=](const QModelIndex& k, THucreGorunumu& h) {
        if (k.model() != liste || k.column() != liste->sutunNo(QStringLiteral("PK_REFERANS")))
            return;
        h.resim = k.data(Qt::EditRole).toInt() > 0 ? disari : elle;
    });
}

// Calls `guncelle` whenever the grid's focused row may have changed: a move of the
// focus, and every change of its rows (a reading, a filter, a row added or gone).
template <typename F>
void odagaBagla(TGrid* g, QObject* baglam, F guncelle) {
    QObject::connect(g, &TGrid::odakDegisti, baglam, guncelle);
    QAbstractItemModel* m = g->proxy();
    QObject::connect(m, &QAbstractItemModel::modelReset, baglam, guncelle);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, baglam, guncelle);
    QObject::connect(m, &QAbstractItemModel::rowsInserted, baglam, guncelle);
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, baglam, guncelle);
}

int odakAnahtar(TGrid* g, TAnaVeriListesi* l) {
    const QModelIndex i = g->odakSatir();
    if (!i.isValid() || i.model() != l) return 0;
    return l->anahtar(i.row());
}

QList<int> seciliAnahtarlar(TGrid* g, TAnaVeriListesi* l) {
    QList<int> a;
    for (const QModelIndex& i : g->seciliSatirlar())
        if (i.model() == l) a << l->anahtar(i.row());
    if (a.isEmpty())
        if (const int k = odakAnahtar(g, l); k > 0) a << k;
    return a;
}

void odagaDon(TGrid* g, TAnaVeriListesi* l, int anahtar) {
    const int s = l->satirBul(anahtar);
    if (s >= 0)
        g->odakla(l->index(s, 0));
    else
        g->ilkSatiraGit();
}

}  // namespace

QString SilmeSorusu(int adet) {
    return QString::number(adet) +
           QStringLiteral(" adet kayıt silinecektir!\nSilmek istediğinize emin misiniz?");
}

int GridGezin(TGrid* grid, TAnaVeriListesi* liste, int yon) {
    QTreeView* v = grid->gorunum();
    QAbstractItemModel* m = v->model();
    const int n = m->rowCount();
    if (n == 0) return 0;
    QModelIndex c = v->currentIndex();
    while (c.isValid() && c.parent().isValid()) c = c.parent();
    const int simdi = c.isValid() ? c.row() : 0;
    const int hedef = yon == 1   ? 0
                      : yon == 2 ? qMax(0, simdi - 1)
                      : yon == 3 ? qMin(n - 1, simdi + 1)
                                 : n - 1;
    const QModelIndex h = m->index(hedef, 0);
    v->selectionModel()->setCurrentIndex(
        h, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->scrollTo(h);
    return odakAnahtar(grid, liste);
}

// ============================================================ customers

TMusteriSayfasi::TMusteriSayfasi(TformAna* ana)
    : QObject(ana),
      m_ana(ana),
      m_liste(new TAnaVeriListesi(this)),
      m_teklifler(new TAnaVeriListesi(this)) {
    setObjectName(QStringLiteral("musteriSayfasi"));
    m_liste->setSorgu(MusteriListesiSorgusu(), QString(Musteriler::PK_MUSTERILER));
    m_liste->setSatirSorgusu(MusteriSatiriSorgusu());
    m_liste->setSutunlar(MusteriListesiSutunlari());
    m_teklifler->setSorgu(MusteriTeklifleriSorgusu(), QStringLiteral("PK_TEKLIFLER"));
    m_teklifler->setSutunlar(MusteriTeklifleriSutunlari());

    actionMusterilerDegistir = new QAction(QStringLiteral("Seçili Kayıdı &Göster..."), ana);
    actionMusterilerSil = new QAction(QStringLiteral("Seçili Kayıdı &Sil..."), ana);
    actionMusterilerSil->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actionMusteriTeklifleriGoster =
        new QAction(QStringLiteral("Müşteri Tekliflerini Aşağıda Göster"), ana);
    actionMusteriTeklifleriGoster->setCheckable(true);
    actionMusteriTeklifleriGoster->setChecked(true);
    actionMusterilerYeniTeklif =
        new QAction(QStringLiteral("Seçili Müşteri için Yeni Teklif Oluştur..."), ana);
    actionMusterilerYenile = new QAction(QStringLiteral("&Yenile"), ana);
    actionMusterilerYenile->setShortcut(QKeySequence(Qt::Key_F5));

    QMenu* p = ana->popupMusteriler;
    QAction* aktar = p->actions().value(0);
    p->insertActions(aktar,
                     {ana->actionMusterilerEkle, actionMusterilerDegistir, actionMusterilerSil});
    p->insertSeparator(aktar);
    p->addSeparator();
    p->addAction(actionMusteriTeklifleriGoster);
    p->addSeparator();
    p->addAction(actionMusterilerYeniTeklif);
    p->addAction(actionMusterilerYenile);
    // Shortcuts act on the page in view only.
    for (QAction* a : {actionMusterilerSil, actionMusterilerYenile})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ana->tabsheetMusteriler->addActions({actionMusterilerSil, actionMusterilerYenile});

    connect(p, &QMenu::aboutToShow, this, [this] {
        eylemleriGuncelle();
        actionMusteriTeklifleriGoster->setChecked(!m_ana->sizepanelMusteriTeklifler->isHidden());
    });

    ana->actionMusterilerEkle->setEnabled(true);
    connect(ana->actionMusterilerEkle, &QAction::triggered, this,
            &TMusteriSayfasi::actionMusterilerEkleExecute);
    connect(actionMusterilerDegistir, &QAction::triggered, this,
            &TMusteriSayfasi::actionMusterilerDegistirExecute);
    connect(actionMusterilerSil, &QAction::triggered, this,
            &TMusteriSayfasi::actionMusterilerSilExecute);
    connect(actionMusterilerYenile, &QAction::triggered, this,
            &TMusteriSayfasi::actionMusterilerYenileExecute);
    connect(actionMusterilerYeniTeklif, &QAction::triggered, this,
            &TMusteriSayfasi::actionMusterilerYeniTeklifExecute);
    connect(actionMusteriTeklifleriGoster, &QAction::toggled, this, [this](bool g) {
        m_ana->sizepanelMusteriTeklifler->setVisible(g);
        if (g && m_acildi) MusteriTeklifleriniOku();
    });
    gridleriKur();
}

void TMusteriSayfasi::gridleriKur() {
    using namespace Musteriler;
    TGrid* g = m_ana->tvMusteriler;
    g->setModel(m_liste);
    m_ana->tvMusteriTeklifler->setModel(m_teklifler);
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
    referansResmi(g, m_liste);
    g->sirala(QString(MUSTERI_AD), Qt::AscendingOrder);
    // The entries that need a row follow the focused row, whatever reaches them.
    odagaBagla(g, this, [this] { eylemleriGuncelle(); });
    eylemleriGuncelle();
    connect(g, &TGrid::enterBasildi, this, &TMusteriSayfasi::actionMusterilerDegistirExecute);
    connect(g, &TGrid::satirCiftTiklandi, this, [this](const QModelIndex& k) {
        if (k.isValid()) actionMusterilerDegistirExecute();
    });
    // The focused customer's quotes follow the focus, the first one focused.
    connect(g, &TGrid::odakDegisti, this, [this] {
        if (m_acildi && !m_ana->sizepanelMusteriTeklifler->isHidden()) MusteriTeklifleriniOku();
    });
    connect(m_ana->tvMusteriTeklifler, &TGrid::satirCiftTiklandi, this,
            [this](const QModelIndex& k) {
                if (k.isValid()) tvMusteriTekliflerCellDblClick();
            });
}

void TMusteriSayfasi::teklifSutunlariniKopyala() {
    // The customer's quotes show what the quotes grid shows, without its colours.
    TGrid* kaynak = m_ana->gridTeklifler;
    TGrid* hedef = m_ana->tvMusteriTeklifler;
    QStringList gorunen;
    QList<QPair<int, QString>> sira;
    for (const QString& ad : m_teklifler->sutunlar()) {
        const int ks = kaynak->sutun(ad);
        if (ks < 0 || kaynak->sutunGizli(ad)) {
            hedef->setSutunBasligi(ad, QString());
            continue;
        }
        hedef->setSutunBasligi(ad, kaynak->proxy()->sutunBasligi(ks));
        if (!kaynak->proxy()->bicim(ks).isEmpty())
            hedef->setSutunBicimi(ad, kaynak->proxy()->bicim(ks));
        const auto liste = kaynak->proxy()->degerListesi(ks);
        if (!liste.isEmpty()) hedef->setSutunDegerListesi(ad, liste);
        hedef->setSutunGenisligi(ad, qMax(20, kaynak->sutunGenisligi(ad)), 0);
        sira.append({kaynak->gorunum()->header()->visualIndex(ks), ad});
    }
    std::sort(sira.begin(), sira.end());
    for (const auto& s : sira) gorunen << s.second;
    hedef->setGorunenSutunlar(gorunen);
    m_teklifSutunlari = true;
}

void TMusteriSayfasi::Goster() {
    if (m_acildi || !dm1) return;
    actionMusterilerYenileExecute();
}

void TMusteriSayfasi::eylemleriGuncelle() {
    const bool secili = OdakMusteri() > 0;
    for (QAction* a : {actionMusterilerDegistir, actionMusterilerSil, actionMusterilerYeniTeklif})
        a->setEnabled(secili);
}

void TMusteriSayfasi::satiriOku(int anahtar) {
    if (const TSonuc s = m_liste->SatirOku(anahtar); !s) HataGoster(m_ana, s.mesaj());
}

int TMusteriSayfasi::OdakMusteri() const {
    return odakAnahtar(m_ana->tvMusteriler, m_liste);
}

void TMusteriSayfasi::MusteriTeklifleriniOku() {
    const int m = OdakMusteri();
    if (m <= 0) {
        m_teklifler->Temizle();
        return;
    }
    if (const TSonuc s = m_teklifler->Yukle({m}); !s) {
        m_teklifler->Temizle();
        return;
    }
    m_ana->tvMusteriTeklifler->ilkSatiraGit();
}

void TMusteriSayfasi::actionMusterilerEkleExecute() {
    if (!m_acildi) Goster();
    TGrid* g = m_ana->tvMusteriler;
    const int onceki = OdakMusteri();
    QPointer<TformMusteri> f = new TformMusteri(m_ana);
    f->YeniMusteri();
    const bool tamam = f->exec() == QDialog::Accepted;
    const int anahtar = f ? f->kayit().deger(Musteriler::PK_MUSTERILER).toInt() : 0;
    delete f;
    if (!tamam) return odagaDon(g, m_liste, onceki);
    actionMusterilerYenileExecute();
    odagaDon(g, m_liste, anahtar);
}

void TMusteriSayfasi::actionMusterilerDegistirExecute() {
    const int anahtar = OdakMusteri();
    if (anahtar <= 0) return;
    QPointer<TformMusteri> f = new TformMusteri(m_ana);
    connect(f, &TformMusteri::kayitSaklandi, this, &TMusteriSayfasi::satiriOku);
    const TSonuc s = f->MusteriAc(
        anahtar, [this](int yon) { return GridGezin(m_ana->tvMusteriler, m_liste, yon); });
    if (!s) {
        delete f;
        HataGoster(m_ana, s.mesaj());
        return;
    }
    f->exec();
    delete f;
}

void TMusteriSayfasi::actionMusterilerSilExecute() {
    const QList<int> anahtarlar = seciliAnahtarlar(m_ana->tvMusteriler, m_liste);
    if (anahtarlar.isEmpty()) return;
    if (!Dogrula(m_ana, SilmeSorusu(static_cast<int>(anahtarlar.size())))) return;
    const TDegerSonucu<int> r = TMusteriDeposu().Sil(anahtarlar);
    if (!r)
        HataGoster(m_ana, r.mesaj());
    else if (*r < anahtarlar.size())
        BilgiVer(m_ana, QStringLiteral("%1 kayıt Logo'dan aktarıldığı için silinmedi.")
                            .arg(anahtarlar.size() - *r));
    actionMusterilerYenileExecute();
}

void TMusteriSayfasi::actionMusterilerYenileExecute() {
    if (!m_teklifSutunlari) teklifSutunlariniKopyala();
    const int odak = OdakMusteri();
    if (const TSonuc s = m_liste->Yukle(); !s) return HataGoster(m_ana, s.mesaj());
    m_acildi = true;
    odagaDon(m_ana->tvMusteriler, m_liste, odak);
    if (!m_ana->sizepanelMusteriTeklifler->isHidden()) MusteriTeklifleriniOku();
}

void TMusteriSayfasi::actionMusterilerYeniTeklifExecute() {
    const int musteri = OdakMusteri();
    if (musteri <= 0) return;
    const auto m = TeklifSecenekleri::Musteri(dm1->baglanti(), musteri);
    if (!m) return HataGoster(m_ana, m.mesaj());
    if (m->isEmpty()) return HataGoster(m_ana, AnaVeriSilinmisMesaji());
    QPointer<TformTeklif> f = new TformTeklif(m_ana);
    if (const TSonuc s = f->YeniTeklif(); !s) {
        delete f;
        return HataGoster(m_ana, s.mesaj());
    }
    // The contact person is left to the user, from the customer's list.
    f->model()->MusteriAta(*m);
    const bool tamam = f->exec() == QDialog::Accepted;
    const bool yazdirildi = f && f->yazdirildi();
    const int anahtar = f ? f->model()->teklif().anahtar() : 0;
    delete f;
    if (tamam || yazdirildi) {
        // The quotes page focuses the new quote once its row is read.
        m_ana->TeklifKaydedildi(anahtar);
        MusteriTeklifleriniOku();
    }
}

void TMusteriSayfasi::tvMusteriTekliflerCellDblClick() {
    const QModelIndex i = m_ana->tvMusteriTeklifler->odakSatir();
    if (!i.isValid() || i.model() != m_teklifler) return;
    const int anahtar = m_teklifler->anahtar(i.row());
    if (anahtar <= 0) return;
    QPointer<TformTeklif> f = new TformTeklif(m_ana);
    const TSonuc s = f->TeklifAc(anahtar);
    if (!s) {
        delete f;
        MusteriTeklifleriniOku();
        return;
    }
    const bool tamam = f->exec() == QDialog::Accepted;
    delete f;
    if (tamam) MusteriTeklifleriniOku();
}

// ============================================================ products

TUrunSayfasi::TUrunSayfasi(TformAna* ana)
    : QObject(ana), m_ana(ana), m_liste(new TAnaVeriListesi(this)) {
    setObjectName(QStringLiteral("urunSayfasi"));
    m_liste->setSorgu(UrunListesiSorgusu(), QString(Urunler::PK_URUNLER));
    m_liste->setSatirSorgusu(UrunSatiriSorgusu());
    m_liste->setSutunlar(UrunListesiSutunlari());
    actionUrunlerDegistir = new QAction(QStringLiteral("Seçili Kaydi &Göster..."), ana);
    actionUrunlerSil = new QAction(QStringLiteral("Seçili Kaydı &Sil..."), ana);
    actionUrunlerSil->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    actionUrunlerYenile = new QAction(QStringLiteral("&Yenile"), ana);
    actionUrunlerYenile->setShortcut(QKeySequence(Qt::Key_F5));

    QMenu* p = ana->popupUrunler;
    QAction* aktar = p->actions().value(0);
    p->insertActions(aktar, {ana->actionUrunlerEkle, actionUrunlerDegistir, actionUrunlerSil});
    p->insertSeparator(aktar);
    p->addSeparator();
    p->addAction(actionUrunlerYenile);
    for (QAction* a : {actionUrunlerSil, actionUrunlerYenile})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ana->tabsheetUrunler->addActions({actionUrunlerSil, actionUrunlerYenile});

    connect(p, &QMenu::aboutToShow, this, &TUrunSayfasi::eylemleriGuncelle);
    ana->actionUrunlerEkle->setEnabled(true);
    connect(ana->actionUrunlerEkle, &QAction::triggered, this,
            &TUrunSayfasi::actionUrunlerEkleExecute);
    connect(actionUrunlerDegistir, &QAction::triggered, this,
            &TUrunSayfasi::actionUrunlerDegistirExecute);
    connect(actionUrunlerSil, &QAction::triggered, this, &TUrunSayfasi::actionUrunlerSilExecute);
    connect(actionUrunlerYenile, &QAction::triggered, this,
            &TUrunSayfasi::actionUrunlerYenileExecute);
    gridiKur();
}

void TUrunSayfasi::gridiKur() {
    using namespace Urunler;
    TGrid* g = m_ana->tvUrunler;
    g->setModel(m_liste);
    connect(g, &TGrid::enterBasildi, this, &TUrunSayfasi::actionUrunlerDegistirExecute);
    connect(g, &TGrid::satirCiftTiklandi, this, [this](const QModelIndex& k) {
        if (k.isValid()) actionUrunlerDegistirExecute();
    });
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
    referansResmi(g, m_liste);
    g->sirala(QString(URUN_AD), Qt::AscendingOrder);
    odagaBagla(g, this, [this] { eylemleriGuncelle(); });
    eylemleriGuncelle();
}

void TUrunSayfasi::Goster() {
    if (m_acildi || !dm1) return;
    actionUrunlerYenileExecute();
}

void TUrunSayfasi::eylemleriGuncelle() {
    const bool secili = OdakUrun() > 0;
    for (QAction* a : {actionUrunlerDegistir, actionUrunlerSil}) a->setEnabled(secili);
}

void TUrunSayfasi::satiriOku(int anahtar) {
    if (const TSonuc s = m_liste->SatirOku(anahtar); !s) HataGoster(m_ana, s.mesaj());
}

int TUrunSayfasi::OdakUrun() const {
    return odakAnahtar(m_ana->tvUrunler, m_liste);
}

void TUrunSayfasi::actionUrunlerEkleExecute() {
    if (!m_acildi) Goster();
    TGrid* g = m_ana->tvUrunler;
    const int onceki = OdakUrun();
    const TDegerSonucu<TAnaKayit> yeni = TUrunDeposu().YeniUrun();
    if (!yeni) return HataGoster(m_ana, yeni.mesaj());
    QPointer<TformUrun> f = new TformUrun(m_ana);
    f->YeniUrun(yeni.deger());
    const bool tamam = f->exec() == QDialog::Accepted;
    const int anahtar = f ? f->kayit().deger(Urunler::PK_URUNLER).toInt() : 0;
    delete f;
    if (!tamam) return odagaDon(g, m_liste, onceki);
    actionUrunlerYenileExecute();
    odagaDon(g, m_liste, anahtar);
}

void TUrunSayfasi::actionUrunlerDegistirExecute() {
    const int anahtar = OdakUrun();
    if (anahtar <= 0) return;
    QPointer<TformUrun> f = new TformUrun(m_ana);
    connect(f, &TformUrun::kayitSaklandi, this, &TUrunSayfasi::satiriOku);
    const TSonuc s =
        f->UrunAc(anahtar, [this](int yon) { return GridGezin(m_ana->tvUrunler, m_liste, yon); });
    if (!s) {
        delete f;
        HataGoster(m_ana, s.mesaj());
        return;
    }
    f->exec();
    delete f;
}

void TUrunSayfasi::actionUrunlerSilExecute() {
    const QList<int> anahtarlar = seciliAnahtarlar(m_ana->tvUrunler, m_liste);
    if (anahtarlar.isEmpty()) return;
    if (!Dogrula(m_ana, SilmeSorusu(static_cast<int>(anahtarlar.size())))) return;
    const TDegerSonucu<int> r = TUrunDeposu().Sil(anahtarlar);
    if (!r)
        HataGoster(m_ana, r.mesaj());
    else if (*r < anahtarlar.size())
        BilgiVer(m_ana, QStringLiteral("%1 kayıt Logo'dan aktarıldığı için silinmedi.")
                            .arg(anahtarlar.size() - *r));
    actionUrunlerYenileExecute();
}

void TUrunSayfasi::actionUrunlerYenileExecute() {
    const int odak = OdakUrun();
    if (const TSonuc s = m_liste->Yukle(); !s) return HataGoster(m_ana, s.mesaj());
    if (!m_acildi) {
        m_acildi = true;
        m_ana->tvUrunler->sutunuIcerigeSigdir(QString(Urunler::URUN_KOD));
    }
    odagaDon(m_ana->tvUrunler, m_liste, odak);
}

void BirimleriGoster(QWidget* ust) {
    QPointer<TformBirimler> f = new TformBirimler(ust);
    f->exec();
    delete f;
}
