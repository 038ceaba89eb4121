/*
 * Builds the summary page: a row of filters (period, preparer, currency) above a status table and
 * five tabs, each a bar chart beside its table. Yenile captures the filters and reads the figures
 * and the display rate in one background call. goster then refills every table and stores each
 * chart's drawing as a deferred closure; gorunenGrafigiCiz runs that closure only for the tab in
 * view, once per read. m_grafikler is indexed by tab position, so the order of the grafikEkle
 * calls in sekmeleriKur fixes which index goster fills. One context menu serves all tabs and acts
 * on the current tab's chart or table.
 */
#include "pipeline/ui/ozetsayfasi.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "core/dm1.h"
#include "pipeline/arkaplan.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

namespace {
// Returns the value unchanged; every cell handed to a TOzetTablosu row goes through it.
QVariant oge(const QVariant& v) {
    return v;
}

// Month captions for the month columns come from the Turkish locale's short month name and the
// four-digit year, formatted from the first day of that month.
QString ayAdi(int yil, int ay) {
    return QLocale(QLocale::Turkish, QLocale::Turkey)
        .toString(QDate(yil, ay, 1), QStringLiteral("MMM yyyy"));
}

// Turns a ratio into a percentage rounded to one decimal, for example 0.4567 gives round(456.7) =
// 457, then 45.7.
double yuzde(double oran) {
    return std::round(oran * 1000.0) / 10.0;
}

// Draws the chart from its table: the categories from the first column, bar set i
// from column g.sutunlar[i], the first enCok rows (0: all).
void ciz(TOzetGrafigi& g, const QString& baslik, const QStringList& setAdlari, bool yatay,
         int enCok = 0) {
    auto* grafik = new QChart;
    grafik->setTitle(baslik);
    grafik->setAnimationOptions(QChart::NoAnimation);
    QAbstractBarSeries* seri = yatay ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                     : static_cast<QAbstractBarSeries*>(new QBarSeries);
    int satir = g.model->rowCount();
    // Limits only the chart; the table beside it keeps every row, so the customers tab draws its
    // first 10 rows but lists all.
    if (enCok > 0) satir = std::min(satir, enCok);
    QStringList kategoriler;
    for (int r = 0; r < satir; ++r) kategoriler << g.model->index(r, 0).data().toString();
    double enBuyuk = 0;
    for (int i = 0; i < g.sutunlar.size(); ++i) {
        auto* set = new QBarSet(setAdlari.value(i));
        for (int r = 0; r < satir; ++r) {
            const double v = g.model->index(r, g.sutunlar[i]).data().toDouble();
            *set << v;
            enBuyuk = std::max(enBuyuk, v);
        }
        seri->append(set);
    }
    grafik->addSeries(seri);
    auto* kategori = new QBarCategoryAxis;
    kategori->append(kategoriler);
    auto* deger = new QValueAxis;
    // Leaves 5% headroom above the tallest bar, for example 200 gives an axis up to 210; when
    // every value is zero or there are no rows, the range is 0 to 1 so the axis stays usable.
    deger->setRange(0, enBuyuk > 0 ? enBuyuk * 1.05 : 1);
    deger->setLabelFormat(QStringLiteral("%.0f"));
    grafik->addAxis(kategori, yatay ? Qt::AlignLeft : Qt::AlignBottom);
    grafik->addAxis(deger, yatay ? Qt::AlignBottom : Qt::AlignLeft);
    seri->attachAxis(kategori);
    seri->attachAxis(deger);
    // With a single bar set, its name already appears in the chart's title, so the legend is shown
    // only for two or more sets.
    grafik->legend()->setVisible(g.sutunlar.size() > 1);
    grafik->legend()->setAlignment(Qt::AlignBottom);
    // QChartView::setChart releases the previous chart without deleting it, so the old chart is
    // taken first and deleted after the swap.
    QChart* eski = g.grafik->chart();
    g.grafik->setChart(grafik);
    delete eski;
}
}  // namespace

// Opens a model reset that Bitir closes; each Temizle must be followed by Ekle calls and then
// Bitir, or views stay in the middle of a reset.
void TOzetTablosu::Temizle() {
    beginResetModel();
    m_satirlar.clear();
}

// Rows are QVariantLists; a column past the end of a short row reads as an empty QVariant through
// value().
QVariant TOzetTablosu::data(const QModelIndex& i, int rol) const {
    if (!i.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole)) return {};
    return m_satirlar[i.row()].value(i.column());
}

// UserRole also returns the field name, as DisplayRole does; the grid shows its own captions set
// by setSutunBasligi.
QVariant TOzetTablosu::headerData(int s, Qt::Orientation o, int rol) const {
    if (o != Qt::Horizontal || (rol != Qt::DisplayRole && rol != Qt::UserRole)) return {};
    return m_adlar.value(s);
}

// The layout is created here before ustKur and sekmeleriKur, which both add to it; its items end
// up as the filter row, the status grid and the tabs, in that order.
TOzetSayfasi::TOzetSayfasi(QWidget* parent) : TSayfa(parent) {
    setObjectName(QStringLiteral("sayfaOzet"));
    m_okuyucu = new TArkaPlanOkuyucu(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    ustKur();
    sekmeleriKur();
}

QIcon TOzetSayfasi::ikon() const {
    return style()->standardIcon(QStyle::SP_FileDialogInfoView);
}

void TOzetSayfasi::setKaynak(const QSqlDatabase& db) {
    m_okuyucu->setKaynak(db);
}

bool TOzetSayfasi::okuyor() const {
    return m_okuyucu->okuyor();
}

void TOzetSayfasi::ustKur() {
    auto* ust = new QHBoxLayout;
    ust->setContentsMargins(6, 4, 6, 0);
    m_donem = new QComboBox(this);
    m_donem->setObjectName(QStringLiteral("comboOzetDonem"));
    m_hazirlayan = new QComboBox(this);
    m_hazirlayan->setObjectName(QStringLiteral("comboOzetHazirlayan"));
    m_hazirlayan->addItem(QStringLiteral("Tüm hazırlayanlar"), QString());
    m_birim = new QComboBox(this);
    m_birim->setObjectName(QStringLiteral("comboOzetBirim"));
    m_birim->addItems({QStringLiteral("TL"), QStringLiteral("USD"), QStringLiteral("EUR")});
    m_kur = new QLabel(this);
    m_kur->setObjectName(QStringLiteral("labelOzetKur"));
    m_ortalama = new QLabel(this);
    m_ortalama->setObjectName(QStringLiteral("labelOzetOrtalama"));
    ust->addWidget(new QLabel(QStringLiteral("Dönem:"), this));
    ust->addWidget(m_donem);
    ust->addWidget(new QLabel(QStringLiteral("Hazırlayan:"), this));
    ust->addWidget(m_hazirlayan);
    ust->addWidget(new QLabel(QStringLiteral("Para birimi:"), this));
    ust->addWidget(m_birim);
    ust->addWidget(m_kur);
    ust->addStretch(1);
    ust->addWidget(m_ortalama);
    // layout() is the QVBoxLayout made in the constructor, so this cast holds.
    static_cast<QVBoxLayout*>(layout())->addLayout(ust);

    // The status table has fixed rows (one per quote state), filled in goster in the order Taslak,
    // Beklemede, Süresi Geçen, Kabul, Red.
    m_durumModeli = new TOzetTablosu(
        {QStringLiteral("DURUM"), QStringLiteral("ADET"), QStringLiteral("TUTAR")}, this);
    m_durumGrid = new TGrid(this);
    m_durumGrid->setObjectName(QStringLiteral("gridOzetDurum"));
    m_durumGrid->setModel(m_durumModeli);
    m_durumGrid->setBaslik(QStringLiteral("Teklif Durumları"));
    GridAyarla(m_durumGrid);
    m_durumGrid->setFiltreSatiri(false);
    m_durumGrid->setSutunBasligi(QStringLiteral("DURUM"), QStringLiteral("Durum"));
    m_durumGrid->setSutunBasligi(QStringLiteral("ADET"), QStringLiteral("Adet"));
    m_durumGrid->setSutunBasligi(QStringLiteral("TUTAR"), QStringLiteral("Tutar"));
    m_durumGrid->setSutunBicimi(QStringLiteral("TUTAR"), QStringLiteral(",0.00"));
    m_durumGrid->setFixedHeight(170);
    layout()->addWidget(m_durumGrid);

    // m_bugun is still unset during construction unless set by then, so the list is built from
    // today's year; the first entry, data 0, stands for the last 12 months and each further entry
    // carries its year as data, five years counting back from the current one.
    const int yil = (m_bugun.isValid() ? m_bugun : QDate::currentDate()).year();
    m_donem->addItem(QStringLiteral("Son 12 ay"), 0);
    for (int y = yil; y > yil - 5; --y) m_donem->addItem(QString::number(y), y);
    // activated fires only on a user choice, so the programmatic changes in hazirlayanlariDoldur
    // do not start another read.
    for (QComboBox* c : {m_donem, m_hazirlayan, m_birim})
        connect(c, &QComboBox::activated, this, [this] { Yenile(); });
}

// Adds one tab with a chart and its table side by side, and returns a reference to the stored
// entry so the caller can set its sutunlar; its index in m_grafikler equals its tab index.
TOzetGrafigi& TOzetSayfasi::grafikEkle(const QString& sekme, const QStringList& sutunlar,
                                       const QStringList& basliklar) {
    TOzetGrafigi g;
    auto* ayirici = new QSplitter(Qt::Horizontal, m_sekmeler);
    g.grafik = new QChartView(ayirici);
    g.grafik->setRenderHint(QPainter::Antialiasing);
    g.grafik->setMinimumWidth(300);
    g.model = new TOzetTablosu(sutunlar, this);
    g.grid = new TGrid(ayirici);
    // The object name is numbered from the count before appending, giving gridOzet0 to gridOzet4
    // in tab order.
    g.grid->setObjectName(QStringLiteral("gridOzet%1").arg(m_grafikler.size()));
    g.grid->setModel(g.model);
    g.grid->setBaslik(sekme);
    GridAyarla(g.grid);
    // Columns are formatted by name: any name ending in TUTAR gets a thousands format with two
    // decimals, any starting with ORAN one decimal.
    for (int i = 0; i < sutunlar.size(); ++i) {
        g.grid->setSutunBasligi(sutunlar[i], basliklar.value(i));
        if (sutunlar[i].endsWith(QLatin1String("TUTAR")))
            g.grid->setSutunBicimi(sutunlar[i], QStringLiteral(",0.00"));
        if (sutunlar[i].startsWith(QLatin1String("ORAN")))
            g.grid->setSutunBicimi(sutunlar[i], QStringLiteral("0.0"));
    }
    ayirici->addWidget(g.grafik);
    ayirici->addWidget(g.grid);
    ayirici->setStretchFactor(0, 3);
    ayirici->setStretchFactor(1, 2);
    ayirici->setSizes({600, 400});  // the chart wider, before the first showing too
    m_sekmeler->addTab(ayirici, sekme);
    // The returned reference points into m_grafikler and is used right away by the caller, before
    // the next grafikEkle appends again.
    m_grafikler.append(g);
    return m_grafikler.last();
}

void TOzetSayfasi::sekmeleriKur() {
    // The tabs are the third item of the page layout, which is why the stretch below uses index 2.
    m_sekmeler = new QTabWidget(this);
    m_sekmeler->setObjectName(QStringLiteral("tabOzet"));
    layout()->addWidget(m_sekmeler);
    // The stretch goes to the tabs.
    static_cast<QVBoxLayout*>(layout())->setStretch(2, 1);
    const QStringList oranlar = {QStringLiteral("AD"),          QStringLiteral("KABUL_ADET"),
                                 QStringLiteral("KARAR_ADET"),  QStringLiteral("ORAN_ADET"),
                                 QStringLiteral("KABUL_TUTAR"), QStringLiteral("KARAR_TUTAR"),
                                 QStringLiteral("ORAN_TUTAR")};
    const QStringList oranBasliklari = {QStringLiteral("Ad"),
                                        QStringLiteral("Kabul"),
                                        QStringLiteral("Karar"),
                                        QStringLiteral("Kazanma % (adet)"),
                                        QStringLiteral("Kabul Tutarı"),
                                        QStringLiteral("Karar Tutarı"),
                                        QStringLiteral("Kazanma % (tutar)")};
    // Index 0: chart bar set from column 2, the pending amount per month of validity.
    grafikEkle(QStringLiteral("Beklemedeki Tutar"),
               {QStringLiteral("AY"), QStringLiteral("ADET"), QStringLiteral("TUTAR")},
               {QStringLiteral("Geçerlilik Ayı"), QStringLiteral("Adet"), QStringLiteral("Tutar")})
        .sutunlar = {2};
    // Index 1: three bar sets from the accepted, rejected and expired amount columns (2, 4, 6).
    grafikEkle(QStringLiteral("Kararlar"),
               {QStringLiteral("AY"), QStringLiteral("KABUL_ADET"), QStringLiteral("KABUL_TUTAR"),
                QStringLiteral("RED_ADET"), QStringLiteral("RED_TUTAR"),
                QStringLiteral("GECEN_ADET"), QStringLiteral("GECEN_TUTAR")},
               {QStringLiteral("Ay"), QStringLiteral("Kabul"), QStringLiteral("Kabul Tutarı"),
                QStringLiteral("Red"), QStringLiteral("Red Tutarı"), QStringLiteral("Süresi Geçen"),
                QStringLiteral("Süresi Geçen Tutarı")})
        .sutunlar = {2, 4, 6};
    // Indexes 2 and 3 share the rate columns; bar sets come from columns 3 and 6, the win
    // percentages by count and by amount.
    grafikEkle(QStringLiteral("Hazırlayanlar"), oranlar, oranBasliklari).sutunlar = {3, 6};
    grafikEkle(QStringLiteral("Müşteriler"), oranlar, oranBasliklari).sutunlar = {3, 6};
    grafikEkle(QStringLiteral("En İyi 10 Müşteri"),
               {QStringLiteral("AD"), QStringLiteral("KABUL_ADET"), QStringLiteral("KABUL_TUTAR")},
               {QStringLiteral("Müşteri"), QStringLiteral("Kabul"), QStringLiteral("Kabul Tutarı")})
        .sutunlar = {2};

    // Switching tabs draws that tab's chart if the last read left it undrawn.
    connect(m_sekmeler, &QTabWidget::currentChanged, this, &TOzetSayfasi::gorunenGrafigiCiz);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("popupOzet"));
    // Saves the chart of the current tab; the suggested file name is the tab's caption plus the
    // extension, and a cancelled dialog (empty path) saves nothing.
    auto kaydet = [this](const QString& uzanti, const QString& suzgec) {
        const int i = m_sekmeler->currentIndex();
        if (i < 0 || i >= m_grafikler.size()) return;
        const QString yol = QFileDialog::getSaveFileName(this, QStringLiteral("Grafiği Kaydet"),
                                                         m_sekmeler->tabText(i) + uzanti, suzgec);
        if (yol.isEmpty()) return;
        // GrafigiKaydet picks PDF or PNG from the chosen path's suffix, not from which menu entry
        // was used.
        if (const TSonuc s = GrafigiKaydet(m_grafikler[i].grafik, yol); !s)
            HataGoster(this, s.mesaj());
    };
    connect(m_menu->addAction(QStringLiteral("Grafiği &PNG Olarak Kaydet...")), &QAction::triggered,
            this,
            [kaydet] { kaydet(QStringLiteral(".png"), QStringLiteral("PNG resmi (*.png)")); });
    connect(m_menu->addAction(QStringLiteral("Grafiği P&DF Olarak Kaydet...")), &QAction::triggered,
            this,
            [kaydet] { kaydet(QStringLiteral(".pdf"), QStringLiteral("PDF belgesi (*.pdf)")); });
    QMenu* aktar = m_menu->addMenu(QStringLiteral("Tabloyu &Aktar"));
    const QList<QPair<QString, QString>> turler = {
        {QStringLiteral("&Excel Dosyasına Aktar..."), QStringLiteral("EXCEL")},
        {QStringLiteral("&HTML Dosyasına Aktar..."), QStringLiteral("HTML")},
        {QStringLiteral("&Metin Dosyasına Aktar..."), QStringLiteral("TEXT")},
        {QStringLiteral("&XML Dosyasına Aktar..."), QStringLiteral("XML")}};
    // The export target is resolved when the action fires, so it follows the current tab.
    for (const auto& [metin, tur] : turler)
        connect(aktar->addAction(metin), &QAction::triggered, this,
                [this, tur = tur] { GridDisariAktar(tur, aktifGrid()); });
    m_menu->addSeparator();
    QAction* yenile = m_menu->addAction(QStringLiteral("&Yenile"));
    connect(yenile, &QAction::triggered, this, &TOzetSayfasi::Yenile);
    // Runs after all grafikEkle calls so that every tab's grid and chart view get the shared menu;
    // the chart view's position is mapped to global coordinates, while the grid's signal already
    // gives a point passed straight to popup.
    for (const TOzetGrafigi& g : m_grafikler) {
        connect(g.grid, &TGrid::baglamMenusuIstendi, m_menu,
                [this](const QPoint& p) { m_menu->popup(p); });
        g.grafik->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g.grafik, &QWidget::customContextMenuRequested, this,
                [this, v = g.grafik](const QPoint& p) { m_menu->popup(v->mapToGlobal(p)); });
    }
}

// Falls back to the status grid when no chart tab is current.
TGrid* TOzetSayfasi::aktifGrid() const {
    const int i = m_sekmeler->currentIndex();
    return i >= 0 && i < m_grafikler.size() ? m_grafikler[i].grid : m_durumGrid;
}

void TOzetSayfasi::SayacBagla(QLabel* sayac) {
    m_sayac = sayac;
    m_durumGrid->sayacBagla(sayac);
}

// The first showing triggers the first read; later showings keep what is on screen.
void TOzetSayfasi::Goster() {
    if (!m_acildi) Yenile();
}

// Data changes refresh only a page that has been read once, so an unopened page does no work.
void TOzetSayfasi::VerilerDegisti() {
    if (m_acildi) Yenile();
}

// yil is 0 for the last 12 months, otherwise the chosen year; an empty hazirlayan means all
// preparers.
TOzetKosulu TOzetSayfasi::kosul() const {
    TOzetKosulu k;
    k.bugun = m_bugun.isValid() ? m_bugun : QDate::currentDate();
    k.yil = m_donem->currentData().toInt();
    k.hazirlayan = m_hazirlayan->currentData().toString();
    return k;
}

// The condition and currency are copied into the read, so combo changes made while it runs affect
// only the next read.
void TOzetSayfasi::Yenile() {
    m_acildi = true;
    const TOzetKosulu k = kosul();
    const QString birim = m_birim->currentText();
    m_okuyucu->Oku<TOkunan>(
        [k, birim](QSqlDatabase db) -> TDegerSonucu<TOkunan> {
            // Either failure returns its result, so the figures are shown only when both the
            // summary and the display rate were read.
            const auto z = OzetOku(db, k);
            if (!z) return z.sonuc();
            const auto kur = GosterimKuruOku(db, birim);
            if (!kur) return kur.sonuc();
            return TOkunan{*z, *kur};
        },
        [this](const TDegerSonucu<TOkunan>& r) {
            emit vtDurumu(r.sonuc());
            if (r) goster(*r);
            emit okundu();
        });
}

void TOzetSayfasi::hazirlayanlariDoldur(const QList<TKazanma>& l) {
    // The names of the period; the one chosen stays even when it has no quote now.
    const QString secili = m_hazirlayan->currentData().toString();
    QStringList adlar;
    for (const TKazanma& k : l)
        if (!k.ad.isEmpty()) adlar << k.ad;
    if (!secili.isEmpty() && !adlar.contains(secili)) adlar << secili;
    // Signals are blocked while the items are rebuilt so the removals and additions do not report
    // a changed selection; item 0, all preparers with empty data, is kept.
    m_hazirlayan->blockSignals(true);
    while (m_hazirlayan->count() > 1) m_hazirlayan->removeItem(1);
    for (const QString& a : adlar) m_hazirlayan->addItem(a, a);
    // findData gives -1 when the chosen name is absent, which max turns into item 0, all
    // preparers.
    m_hazirlayan->setCurrentIndex(std::max(0, m_hazirlayan->findData(secili)));
    m_hazirlayan->blockSignals(false);
}

void TOzetSayfasi::goster(const TOkunan& o) {
    const TOzetRakamlari& z = o.rakamlar;
    const TGosterimKuru& kur = o.kur;
    // Every amount shown, in the chart and in its table, is this one value.
    auto tutar = [&](double tl) { return Kurusa(kur.cevir(tl)); };
    // Stores the chart's drawing instead of running it and marks the chart undrawn; the closure
    // holds a reference to the entry in m_grafikler and copies of the captions.
    auto ertele = [](TOzetGrafigi& g, const QString& baslik, const QStringList& setler, bool yatay,
                     int enCok = 0) {
        g.cizim = [&g, baslik, setler, yatay, enCok] { ciz(g, baslik, setler, yatay, enCok); };
        g.cizildi = false;
    };
    // For TL, amounts stay at each quote's own rate; for another currency, the label shows the
    // rate with four decimals and its day.
    m_kur->setText(
        kur.birim == QLatin1String("TL")
            ? QStringLiteral("Tutarlar teklif kurlarıyla TL")
            : QStringLiteral("1 %1 = %2 TL (%3 kuru)")
                  .arg(kur.birim,
                       QLocale(QLocale::Turkish, QLocale::Turkey).toString(kur.kur, 'f', 4),
                       kur.gun.toString(QStringLiteral("dd.MM.yyyy"))));
    m_ortalama->setText(
        QStringLiteral("Karara kadar ortalama %1 gün (%2 karar)")
            .arg(QLocale(QLocale::Turkish, QLocale::Turkey).toString(z.ortalamaKararGunu, 'f', 1))
            .arg(z.kararAdedi));
    // The preparer list is rebuilt only from a read over all preparers, so a filtered read does
    // not shrink it to one name.
    if (m_hazirlayan->currentData().toString().isEmpty()) hazirlayanlariDoldur(z.hazirlayanlar);

    m_durumModeli->Temizle();
    const QList<QPair<QString, TDurumToplami>> durumlar = {
        {QStringLiteral("Taslak"), z.taslak},
        {QStringLiteral("Beklemede"), z.beklemede},
        {QStringLiteral("Süresi Geçen"), z.suresiGecen},
        {QStringLiteral("Kabul"), z.kabul},
        {QStringLiteral("Red"), z.red}};
    for (const auto& [ad, t] : durumlar)
        m_durumModeli->Ekle({oge(ad), oge(t.adet), oge(tutar(t.tl))});
    m_durumModeli->Bitir();

    // Indexes 0 to 4 follow the order of the grafikEkle calls in sekmeleriKur; the column order of
    // each row must match that tab's column names.
    TOzetGrafigi& bekleyen = m_grafikler[0];
    bekleyen.model->Temizle();
    for (const TAyToplami& a : z.bekleyenAylar)
        bekleyen.model->Ekle(
            {oge(ayAdi(a.yil, a.ay)), oge(a.toplam.adet), oge(tutar(a.toplam.tl))});
    bekleyen.model->Bitir();
    ertele(bekleyen, QStringLiteral("Beklemedeki tutar, geçerlilik ayına göre (%1)").arg(kur.birim),
           {QStringLiteral("Beklemede")}, false);

    TOzetGrafigi& kararlar = m_grafikler[1];
    kararlar.model->Temizle();
    for (const TAyKararlari& a : z.kararAylari)
        kararlar.model->Ekle({oge(ayAdi(a.yil, a.ay)), oge(a.kabul.adet), oge(tutar(a.kabul.tl)),
                              oge(a.red.adet), oge(tutar(a.red.tl)), oge(a.suresiGecen.adet),
                              oge(tutar(a.suresiGecen.tl))});
    kararlar.model->Bitir();
    ertele(kararlar, QStringLiteral("Aylara göre kararlar (%1)").arg(kur.birim),
           {QStringLiteral("Kabul"), QStringLiteral("Red"), QStringLiteral("Süresi geçen")}, false);

    // Fills a rate table: accepted and decided counts, the count ratio as a percentage, the two
    // amounts, then the amount ratio as a percentage.
    auto oranlar = [&](TOzetGrafigi& g, const QList<TKazanma>& l) {
        g.model->Temizle();
        for (const TKazanma& k : l)
            g.model->Ekle({oge(k.ad), oge(k.kabul.adet), oge(k.karar.adet),
                           oge(yuzde(k.oranAdet())), oge(tutar(k.kabul.tl)), oge(tutar(k.karar.tl)),
                           oge(yuzde(k.oranTl()))});
        g.model->Bitir();
    };
    const QStringList oranSetleri = {QStringLiteral("Adete göre %"),
                                     QStringLiteral("Tutara göre %")};
    oranlar(m_grafikler[2], z.hazirlayanlar);
    ertele(m_grafikler[2], QStringLiteral("Hazırlayanlara göre kazanma oranı"), oranSetleri, true);
    oranlar(m_grafikler[3], z.musteriler);
    // The customers chart passes enCok 10, so only the first 10 rows of the table are drawn.
    ertele(m_grafikler[3],
           QStringLiteral("Müşterilere göre kazanma oranı (en çok karar verilen 10)"), oranSetleri,
           true, 10);

    TOzetGrafigi& enIyi = m_grafikler[4];
    enIyi.model->Temizle();
    for (const TKazanma& k : z.enIyiMusteriler)
        enIyi.model->Ekle({oge(k.ad), oge(k.kabul.adet), oge(tutar(k.kabul.tl))});
    enIyi.model->Bitir();
    ertele(enIyi, QStringLiteral("Kabul tutarına göre en iyi 10 müşteri (%1)").arg(kur.birim),
           {QStringLiteral("Kabul")}, true);
    // Only the tab in view is drawn now; the other four wait for currentChanged.
    gorunenGrafigiCiz();
}

// Runs the stored drawing once per read: cizildi is set before drawing, and ertele clears it again
// on the next read. Entries start with cizildi true and no closure, so nothing is drawn before the
// first read.
void TOzetSayfasi::gorunenGrafigiCiz() {
    const int i = m_sekmeler->currentIndex();
    if (i < 0 || i >= m_grafikler.size() || m_grafikler[i].cizildi) return;
    m_grafikler[i].cizildi = true;
    if (m_grafikler[i].cizim) m_grafikler[i].cizim();
}

// Returns a failure naming the path when the painter cannot start or finish on the PDF, or when
// the PNG cannot be saved.
TSonuc TOzetSayfasi::GrafigiKaydet(QChartView* grafik, const QString& yol) {
    const QString hata = QStringLiteral("Grafik kaydedilemedi: %1").arg(yol);
    // The suffix is compared case-insensitively, so .PDF also writes a PDF; any other suffix
    // writes a PNG.
    if (QFileInfo(yol).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        QPdfWriter pdf(yol);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(grafik->chart() ? grafik->chart()->title() : QString());
        QPainter p;
        if (!p.begin(&pdf)) return TSonuc::hata(hata);
        // The chart view is scaled to fill the whole landscape A4 page in the writer's device
        // units.
        grafik->render(&p, QRectF(0, 0, pdf.width(), pdf.height()));
        if (!p.end()) return TSonuc::hata(hata);
        return TSonuc::basari();
    }
    // Grabs the view at its on-screen size, so the image matches what is shown.
    return grafik->grab().save(yol, "PNG") ? TSonuc::basari() : TSonuc::hata(hata);
}
