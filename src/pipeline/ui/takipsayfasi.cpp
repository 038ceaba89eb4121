/*
 * Shows the follow-up list in a grid. Yenile builds the condition from the shared settings, the
 * session user and the checkbox, then reads it in the background with TakipListesiOku;
 * satirlariGoster swaps the rows into a flat model and keeps focus on the same quote. kSutunlar
 * and the K_ enum share one order, which gives the model's column numbers, and the grid finds
 * columns by the field names the header returns. The context menu acts on the focused row (open,
 * revise, add task) or on every selected row (pending to rejected), and its actions are enabled
 * only while a row with a key has focus.
 */
#include "pipeline/ui/takipsayfasi.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "pipeline/arkaplan.h"
#include "pipeline/ozet.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifgorevi.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

namespace {
// The grid's columns: field name and caption; the key stays hidden.
struct TSutun {
    // Field name the grid uses to find the column; headerData returns it.
    const char* ad;
    const char* baslik;
};
// Each entry's position is its column number and must match the K_ enum below; adding or moving a
// column means changing both in the same place.
const TSutun kSutunlar[] = {{"PK_TEKLIFLER", "Kayıt"},
                            {"TEKLIF_NU", "Teklif No"},
                            {"MUSTERI_AD", "Müşteri"},
                            {"MUSTERI_ILGILI", "İlgili"},
                            {"TEKLIF_KONU", "Konu"},
                            {"TEKLIF_MIAT", "Geçerlilik"},
                            {"KALAN_GUN", "Kalan Gün"},
                            {"TEKLIF_GENEL_TOPLAM", "Toplam"},
                            {"TEKLIF_KUR_BIRIM", "Birim"},
                            {"TL_TUTAR", "TL Tutarı"},
                            {"TEKLIF_HAZIRLAYAN", "Hazırlayan"},
                            {"SON_OLAY", "Son Olay"},
                            {"NEDEN", "Neden"}};
enum {
    K_ANAHTAR,
    K_NU,
    K_MUSTERI,
    K_ILGILI,
    K_KONU,
    K_MIAT,
    K_KALAN,
    K_TOPLAM,
    K_BIRIM,
    K_TL,
    K_HAZIRLAYAN,
    K_SON_OLAY,
    K_NEDEN
};

// Joins the reasons set in the bit flags, expired first, for example 6 (SuresiGecti | Sessiz)
// gives "Süresi geçti, Uzun süredir işlem yok"; 0 gives an empty text.
QString nedenMetni(int n) {
    QStringList l;
    if (n & TTakipSatiri::SuresiGecti) l << QStringLiteral("Süresi geçti");
    if (n & TTakipSatiri::Yaklasan) l << QStringLiteral("Süresi doluyor");
    if (n & TTakipSatiri::Sessiz) l << QStringLiteral("Uzun süredir işlem yok");
    return l.join(QStringLiteral(", "));
}

}  // namespace

// The rows as read, shown as they are: a refresh swaps the list in one step, so a
// long list costs the window's thread no more than the grid's own sorting.
class TTakipSayfasi::TModel : public QAbstractTableModel {
  public:
    using QAbstractTableModel::QAbstractTableModel;
    // Takes the list by value and moves it in, so the reset costs one swap whatever the row count.
    void setSatirlar(QList<TTakipSatiri> l) {
        beginResetModel();
        m_satirlar = std::move(l);
        endResetModel();
    }
    const QList<TTakipSatiri>& satirlar() const { return m_satirlar; }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(m_satirlar.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(std::size(kSutunlar));
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override {
        if (o != Qt::Horizontal || s < 0 || s >= int(std::size(kSutunlar)) ||
            (rol != Qt::DisplayRole && rol != Qt::UserRole))
            return {};
        // Returns the field name, not the caption; captions come from setSutunBasligi in gridiKur.
        return QString::fromLatin1(kSutunlar[s].ad);
    }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
        const TTakipSatiri& s = m_satirlar[i.row()];
        switch (i.column()) {
            case K_ANAHTAR:
                return s.anahtar;
            case K_NU:
                return s.numara;
            case K_MUSTERI:
                return s.musteri;
            case K_ILGILI:
                return s.ilgili;
            case K_KONU:
                return s.konu;
            case K_MIAT:
                return s.miat;
            case K_KALAN:
                // Without a validity date the remaining days read as empty rather than 0, so the
                // cell stays blank and unpainted.
                return s.miat.isValid() ? QVariant(s.kalanGun) : QVariant();
            case K_TOPLAM:
                return s.toplam;
            case K_BIRIM:
                return s.birim;
            case K_TL:
                // A currency without a stored rate column gives an empty TL cell rather than 0, so
                // it adds nothing to the TL total.
                return s.tlVar ? QVariant(Kurusa(s.tl)) : QVariant();
            case K_HAZIRLAYAN:
                return s.hazirlayan;
            case K_SON_OLAY:
                return s.sonOlay;
            case K_NEDEN:
                return nedenMetni(s.nedenler);
        }
        return {};
    }

  private:
    QList<TTakipSatiri> m_satirlar;
};

// A default task adder that writes .ics files is set here; setGorevEkleyici may replace it, or
// clear it with null, which turns GorevEkle into a no-op.
TTakipSayfasi::TTakipSayfasi(QWidget* parent) : TSayfa(parent) {
    setObjectName(QStringLiteral("sayfaTakip"));
    m_okuyucu = new TArkaPlanOkuyucu(this);
    m_gorevEkleyici = std::make_unique<TIcsGorevEkleyici>();
    arayuzKur();
    gridiKur();
    eylemleriKur();
}

TTakipSayfasi::~TTakipSayfasi() = default;

QIcon TTakipSayfasi::ikon() const {
    return style()->standardIcon(QStyle::SP_FileDialogDetailedView);
}

void TTakipSayfasi::setKaynak(const QSqlDatabase& db) {
    m_okuyucu->setKaynak(db);
}

void TTakipSayfasi::setGorevEkleyici(std::unique_ptr<TGorevEkleyici> e) {
    m_gorevEkleyici = std::move(e);
}

bool TTakipSayfasi::okuyor() const {
    return m_okuyucu->okuyor();
}

void TTakipSayfasi::arayuzKur() {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* ust = new QHBoxLayout;
    ust->setContentsMargins(6, 4, 6, 0);
    m_aciklama = new QLabel(this);
    m_aciklama->setObjectName(QStringLiteral("labelTakipAciklama"));
    m_benim = new QCheckBox(QStringLiteral("Sadece benim tekliflerim"), this);
    m_benim->setObjectName(QStringLiteral("checkTakipBenim"));
    ust->addWidget(m_aciklama, 1);
    ust->addWidget(m_benim);
    l->addLayout(ust);
    m_grid = new TGrid(this);
    m_grid->setObjectName(QStringLiteral("gridTakip"));
    l->addWidget(m_grid, 1);
    // Toggling the checkbox starts a new read with sadeceBenim changed.
    connect(m_benim, &QCheckBox::toggled, this, [this] { Yenile(); });
}

void TTakipSayfasi::gridiKur() {
    m_model = new TModel(this);
    m_grid->setModel(m_model);
    m_grid->setBaslik(QStringLiteral("Takip"));
    GridAyarla(m_grid);
    m_grid->setCokluSecim(true);
    for (const TSutun& s : kSutunlar)
        m_grid->setSutunBasligi(QString::fromLatin1(s.ad), QString::fromUtf8(s.baslik));
    // The key column stays in the model for odakAnahtar and the actions but is hidden from view.
    m_grid->setSutunGizli(QStringLiteral("PK_TEKLIFLER"), true);
    m_grid->setSutunBicimi(QStringLiteral("TEKLIF_MIAT"), QStringLiteral("dd.MM.yyyy"));
    m_grid->setSutunBicimi(QStringLiteral("SON_OLAY"), QStringLiteral("dd.MM.yyyy HH:mm"));
    m_grid->setSutunBicimi(QStringLiteral("TEKLIF_GENEL_TOPLAM"), QStringLiteral(",0.00"));
    m_grid->setSutunBicimi(QStringLiteral("TL_TUTAR"), QStringLiteral(",0.00"));
    // The grid's footer shows the TL sum and the row count.
    m_grid->ozetEkle(QStringLiteral("TL_TUTAR"), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    m_grid->ozetEkle(QStringLiteral("TEKLIF_NU"), TOzetTuru::Adet, QStringLiteral("0 adet"));
    const QList<std::tuple<const char*, int, int>> genislikler = {{"TEKLIF_NU", 90, 70},
                                                                  {"MUSTERI_AD", 300, 0},
                                                                  {"MUSTERI_ILGILI", 150, 0},
                                                                  {"TEKLIF_KONU", 300, 0},
                                                                  {"TEKLIF_MIAT", 80, 80},
                                                                  {"KALAN_GUN", 60, 60},
                                                                  {"TEKLIF_GENEL_TOPLAM", 110, 90},
                                                                  {"TEKLIF_KUR_BIRIM", 40, 40},
                                                                  {"TL_TUTAR", 120, 100},
                                                                  {"TEKLIF_HAZIRLAYAN", 110, 80},
                                                                  {"SON_OLAY", 110, 110},
                                                                  {"NEDEN", 200, 0}};
    // Each tuple gives a field name and the two numbers passed to setSutunGenisligi as they stand.
    for (const auto& [ad, oran, enAz] : genislikler)
        m_grid->setSutunGenisligi(QString::fromLatin1(ad), oran, enAz);
    // Past validity in red as on the quotes list, ending soon in yellow.
    m_grid->setHucreBoyayici([this](const QModelIndex& k, THucreGorunumu& h) {
        // Only the remaining-days cell is painted; indices from another model, and rows without a
        // validity date, are left as they are.
        if (!k.isValid() || k.model() != m_model || k.column() != K_KALAN) return;
        const int kalan = m_model->index(k.row(), K_KALAN).data().toInt();
        const QDate miat = m_model->index(k.row(), K_MIAT).data().toDate();
        if (!miat.isValid()) return;
        // Any row with a validity date and a negative count is red; 0 or more is yellow, since
        // every listed row with a date is past it or ending within the window.
        h.zemin = kalan < 0 ? QColor(255, 200, 200) : QColor(255, 240, 170);
    });
}

void TTakipSayfasi::eylemleriKur() {
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("popupTakip"));
    actionAc = m_menu->addAction(QStringLiteral("Teklifi &Aç..."));
    actionRevize = m_menu->addAction(QStringLiteral("Teklifi &Revize Et (Süre Uzat)..."));
    actionRed = m_menu->addAction(QStringLiteral("Beklemede -> Red"));
    actionGorev = m_menu->addAction(QStringLiteral("Teklifi Outlook'a Görev Olarak Ekle"));
    m_menu->addSeparator();
    QMenu* aktar = m_menu->addMenu(QStringLiteral("&Aktar"));
    aktar->setObjectName(QStringLiteral("popupTakipAktar"));
    const QList<QPair<QString, QString>> turler = {
        {QStringLiteral("&Excel Dosyasına Aktar..."), QStringLiteral("EXCEL")},
        {QStringLiteral("&HTML Dosyasına Aktar..."), QStringLiteral("HTML")},
        {QStringLiteral("&Metin Dosyasına Aktar..."), QStringLiteral("TEXT")},
        {QStringLiteral("&XML Dosyasına Aktar..."), QStringLiteral("XML")}};
    for (const auto& [metin, tur] : turler)
        connect(aktar->addAction(metin), &QAction::triggered, this,
                [this, tur = tur] { GridDisariAktar(tur, m_grid); });
    m_menu->addSeparator();
    actionYenile = m_menu->addAction(QStringLiteral("&Yenile"));
    actionYenile->setShortcut(QKeySequence(Qt::Key_F5));

    // Open and revise act on the focused row's key only; a key of 0 means no focused row, and
    // nothing is emitted.
    connect(actionAc, &QAction::triggered, this, [this] {
        if (const int k = odakAnahtar(); k > 0) emit teklifAcIstendi(k);
    });
    connect(actionRevize, &QAction::triggered, this, [this] {
        if (const int k = odakAnahtar(); k > 0) emit revizeIstendi(k);
    });
    connect(actionRed, &QAction::triggered, this, &TTakipSayfasi::Red);
    connect(actionGorev, &QAction::triggered, this, &TTakipSayfasi::GorevEkle);
    connect(actionYenile, &QAction::triggered, this, &TTakipSayfasi::Yenile);
    // Enabling is checked again each time the menu opens, as well as on focus changes.
    connect(m_menu, &QMenu::aboutToShow, this, &TTakipSayfasi::eylemleriGuncelle);
    connect(m_grid, &TGrid::baglamMenusuIstendi, m_menu,
            [this](const QPoint& p) { m_menu->popup(p); });
    connect(m_grid, &TGrid::odakDegisti, this, &TTakipSayfasi::eylemleriGuncelle);
    // A double-click outside any row gives an invalid index and opens nothing.
    connect(m_grid, &TGrid::satirCiftTiklandi, this, [this](const QModelIndex& k) {
        if (k.isValid()) actionAc->trigger();
    });
    connect(m_grid, &TGrid::enterBasildi, actionAc, &QAction::trigger);
    eylemleriGuncelle();
}

void TTakipSayfasi::SayacBagla(QLabel* sayac) {
    m_grid->sayacBagla(sayac);
}

void TTakipSayfasi::Goster() {
    if (!m_acildi) Yenile();
}

void TTakipSayfasi::VerilerDegisti() {
    if (m_acildi) Yenile();
}

// The day counts are read from the shared settings on every refresh, so a changed settings file
// takes effect on the next read.
void TTakipSayfasi::Yenile() {
    m_acildi = true;
    TTakipKosulu k;
    k.bugun = m_bugun.isValid() ? m_bugun : QDate::currentDate();
    const TAyarDosyasi& ini = dm1->ayarlar().ortak();
    k.yaklasanGun = TakipAnahtarlari::YaklasanGun.oku(ini);
    k.sessizGun = TakipAnahtarlari::SessizGun.oku(ini);
    k.sadeceBenim = m_benim->isChecked();
    k.kullanici = dm1->oturum().kullanici();
    m_aciklama->setText(
        QStringLiteral("Geçerliliği %1 gün içinde biten ya da geçmiş, veya %2 gündür işlem "
                       "görmemiş beklemedeki teklifler")
            .arg(k.yaklasanGun)
            .arg(k.sessizGun));
    // The condition is copied into the read, so later checkbox changes affect only the next one;
    // vtDurumu and okundu are emitted on failure too, and the rows shown stay unchanged.
    m_okuyucu->Oku<QList<TTakipSatiri>>([k](QSqlDatabase db) { return TakipListesiOku(db, k); },
                                        [this](const TDegerSonucu<QList<TTakipSatiri>>& r) {
                                            emit vtDurumu(r.sonuc());
                                            if (r) satirlariGoster(*r);
                                            emit okundu();
                                        });
}

void TTakipSayfasi::satirlariGoster(const QList<TTakipSatiri>& l) {
    // An identical list does nothing, which keeps selection and scrolling; the comparison covers
    // every field, surum included, so a change made elsewhere still counts.
    if (l == m_satirlar) return;
    // The focused key is taken before the reset and searched for afterwards, so focus follows the
    // quote rather than the row number; when the quote has left the list, no row is focused.
    const int odak = odakAnahtar();
    m_satirlar = l;
    m_model->setSatirlar(l);
    for (int i = 0; i < int(m_satirlar.size()); ++i)
        if (m_satirlar[i].anahtar == odak) {
            m_grid->odakla(m_model->index(i, 0));
            break;
        }
    eylemleriGuncelle();
}

QAbstractItemModel* TTakipSayfasi::model() const {
    return m_model;
}

// Returns 0 when the grid has no focused row.
int TTakipSayfasi::odakAnahtar() const {
    const QModelIndex i = m_grid->odakSatir();
    return i.isValid() ? m_model->index(i.row(), K_ANAHTAR).data().toInt() : 0;
}

const TTakipSatiri* TTakipSayfasi::odakSatiri() const {
    const QModelIndex i = m_grid->odakSatir();
    // Uses the grid row as an index into m_satirlar and returns null when it is out of range.
    return i.isValid() && i.row() < m_satirlar.size() ? &m_satirlar[i.row()] : nullptr;
}

void TTakipSayfasi::eylemleriGuncelle() {
    const bool satir = odakAnahtar() > 0;
    for (QAction* a : {actionAc, actionRevize, actionRed, actionGorev}) a->setEnabled(satir);
}

// Sends every selected row of this model with state Beklemede and its record version, so that the
// store's own checks can apply; an empty selection does nothing.
void TTakipSayfasi::Red() {
    QList<TListedekiTeklif> l;
    for (const QModelIndex& i : m_grid->seciliSatirlar())
        if (i.model() == m_model && i.row() < m_satirlar.size()) {
            const TTakipSatiri& s = m_satirlar[i.row()];
            l.append({s.anahtar, TeklifDurumu::Beklemede, s.surum});
        }
    if (l.isEmpty()) return;
    const TDegerSonucu<QList<int>> r = TTeklifDeposu().BeklemedenRede(l);
    // A failure shows its message; a non-empty result list is reported with BeklemedenRedeMesaji.
    // The list is read again in every case.
    if (!r)
        HataGoster(this, r.mesaj());
    else if (!r->isEmpty())
        BilgiVer(this, BeklemedenRedeMesaji(*r));
    Yenile();
}

// Works on the focused row only; without one, or without a task adder, nothing happens.
void TTakipSayfasi::GorevEkle() {
    const TTakipSatiri* s = odakSatiri();
    if (!s || !m_gorevEkleyici) return;
    const TTeklifGorevi g = TeklifGoreviOlustur(s->anahtar, s->tarih, s->miat, s->konu, s->musteri,
                                                s->telefon, s->eposta);
    const TDegerSonucu<TGorevDurumu> r = m_gorevEkleyici->GorevEkle(g);
    if (!r) return HataGoster(this, r.mesaj());
    // Any state other than Eklendi is treated as having no calendar program, and the user is
    // offered a .ics file instead.
    if (*r == TGorevDurumu::Eklendi) {
        BilgiVer(this, QStringLiteral("Teklif bilgisi Outlook'a görev olarak eklendi."));
        return;
    }
    if (!Dogrula(this, QStringLiteral("Bu bilgisayarda görevleri açacak bir takvim programı "
                                      "bulunamadı.\nGörev bir dosyaya (.ics) kaydedilsin mi?")))
        return;
    QString nu = s->numara;
    // Slashes and backslashes in the quote number become dashes for the suggested file name, for
    // example "T/12\3" becomes "T-12-3".
    nu.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString yol = QFileDialog::getSaveFileName(this, QStringLiteral("Görevi Kaydet"),
                                                     nu + QStringLiteral(".ics"),
                                                     QStringLiteral("Takvim dosyası (*.ics)"));
    // A cancelled dialog gives an empty path and writes nothing.
    if (yol.isEmpty()) return;
    if (const TSonuc d = m_gorevEkleyici->DosyayaYaz(g, yol); !d) HataGoster(this, d.mesaj());
}
