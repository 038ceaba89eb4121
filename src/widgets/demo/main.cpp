// A window that shows the kit's grid with its features on a few thousand rows.
//   dorvanta-grid-demo [--satir N] [--tr] [--uzar] [--ekran dosya.png] [--filtre]
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "widgets/demo/ornekveri.h"
#include "widgets/gorunum.h"
#include "widgets/tgrid.h"

namespace {
// Draws a 10 px circle, inset 3 px, on a transparent 16x16 pixmap, with an outline darker(140)
// than the fill.
QIcon nokta(const QColor& c) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter boya(&p);
    boya.setRenderHint(QPainter::Antialiasing);
    boya.setBrush(c);
    boya.setPen(c.darker(140));
    boya.drawEllipse(3, 3, 10, 10);
    return QIcon(p);
}

QLabel* baslikBandiEkle(QWidget* w, QVBoxLayout* l) {
    auto* paBaslik = new QFrame(w);
    paBaslik->setObjectName(QStringLiteral("paBaslik"));
    auto* bl = new QHBoxLayout(paBaslik);
    // The counter label is returned so main can pass it to sayacBagla.
    auto* baslik = new QLabel(QStringLiteral("Teklifler"), paBaslik);
    auto* sayac = new QLabel(paBaslik);
    bl->addWidget(baslik);
    bl->addStretch();
    bl->addWidget(sayac, 0, Qt::AlignBottom);
    l->addWidget(paBaslik);
    return sayac;
}

void sutunlariKur(TGrid* grid) {
    // REVIZE_ASLI gets an empty header below but is not in this visible list.
    grid->setGorunenSutunlar({QStringLiteral("TEKLIF_NU"), QStringLiteral("TEKLIF_TARIH"),
                              QStringLiteral("TEKLIF_MIAT"), QStringLiteral("MUSTERI_AD"),
                              QStringLiteral("TEKLIF_KONU"), QStringLiteral("TEKLIF_TUTAR"),
                              QStringLiteral("TEKLIF_KUR_BIRIM"),
                              QStringLiteral("PK_TEKLIF_DURUMLAR"),
                              QStringLiteral("TEKLIF_HAZIRLAYAN"), QStringLiteral("TEKLIF_NOT")});
    const QList<QPair<QString, QString>> basliklar{
        {QStringLiteral("TEKLIF_NU"), QStringLiteral("Teklif Nu.")},
        {QStringLiteral("TEKLIF_TARIH"), QStringLiteral("Tarih")},
        {QStringLiteral("TEKLIF_MIAT"), QStringLiteral("Miat")},
        {QStringLiteral("MUSTERI_AD"), QStringLiteral("Müşteri")},
        {QStringLiteral("TEKLIF_KONU"), QStringLiteral("Konu")},
        {QStringLiteral("TEKLIF_TUTAR"), QStringLiteral("Tutar")},
        {QStringLiteral("TEKLIF_KUR_BIRIM"), QStringLiteral("Birim")},
        {QStringLiteral("PK_TEKLIF_DURUMLAR"), QStringLiteral("Durumu")},
        {QStringLiteral("TEKLIF_HAZIRLAYAN"), QStringLiteral("Hazırlayan")},
        {QStringLiteral("TEKLIF_NOT"), QStringLiteral("Not")},
        {QStringLiteral("REVIZE_ASLI"), QString()}};
    for (const auto& [ad, b] : basliklar) grid->setSutunBasligi(ad, b);
    grid->setSutunGenisligi(QStringLiteral("TEKLIF_NU"), 80, 80);
    grid->setSutunGenisligi(QStringLiteral("TEKLIF_TARIH"), 70, 78);
    grid->setSutunGenisligi(QStringLiteral("TEKLIF_MIAT"), 70, 78);
    grid->setSutunGenisligi(QStringLiteral("MUSTERI_AD"), 180, 80);
    grid->setSutunGenisligi(QStringLiteral("TEKLIF_KONU"), 140, 80);
    grid->setSutunGenisligi(QStringLiteral("TEKLIF_TUTAR"), 90, 90);
    grid->setSutunGenisligi(QStringLiteral("TEKLIF_KUR_BIRIM"), 40, 40);
    grid->setSutunGenisligi(QStringLiteral("PK_TEKLIF_DURUMLAR"), 80, 80);
    grid->setSutunGenisligi(QStringLiteral("TEKLIF_HAZIRLAYAN"), 70, 60);
    grid->setSutunGenisligi(QStringLiteral("TEKLIF_NOT"), 120, 60);
    // The amount column and its total summary both use ",0.00".
    grid->setSutunBicimi(QStringLiteral("TEKLIF_TUTAR"), QStringLiteral(",0.00"));
    // Maps the stored status codes 0, 10, 20, 30 and 90 to labels and coloured dot icons; 10 is
    // "Beklemede".
    grid->setSutunDegerListesi(QStringLiteral("PK_TEKLIF_DURUMLAR"),
                               {{0, QStringLiteral("Taslak"), nokta(QColor(150, 150, 150))},
                                {10, QStringLiteral("Beklemede"), nokta(QColor(240, 155, 20))},
                                {20, QStringLiteral("Kabul"), nokta(QColor(60, 170, 60))},
                                {30, QStringLiteral("Red"), nokta(QColor(200, 40, 40))},
                                {90, QStringLiteral("Revize"), nokta(QColor(120, 120, 200))}});
    grid->ozetEkle(QStringLiteral("TEKLIF_TUTAR"), TOzetTuru::Toplam, QStringLiteral(",0.00"));
    grid->ozetEkle(QStringLiteral("TEKLIF_NU"), TOzetTuru::Adet, QStringLiteral("0 adet"));
}

// Both tables are held by reference and must outlive the grid; in main they are locals that last
// until exec returns.
TGrid* gridOlustur(QWidget* w, TOrnekTablo& teklifler, TOrnekTablo& revizyonlar) {
    auto* grid = new TGrid(w);
    grid->setModel(&teklifler);
    // The revision level is linked by REVIZE_ASLI on both sides.
    grid->setAltSeviye(&revizyonlar, QStringLiteral("REVIZE_ASLI"), QStringLiteral("REVIZE_ASLI"));
    grid->setBaslik(QStringLiteral("Teklifler"));
    GridAyarla(grid);
    grid->setCokluSecim(true);
    grid->setSutunSecici(true);
    grid->setAltSeviyeStili(styleZeminRevize);
    sutunlariKur(grid);
    grid->setHucreBoyayici([&teklifler](const QModelIndex& k, THucreGorunumu& g) {
        // Expired pending quotes: red validity date.
        if (k.model() != &teklifler || g.secili) return;
        // Marks the Miat cell only when that row's status is 10 and the date is before today.
        if (k.column() == TOrnekTablo::Miat &&
            k.siblingAtColumn(TOrnekTablo::Durum).data().toInt() == 10 &&
            k.data().toDate() < QDate::currentDate()) {
            g.yazi = QColor(200, 0, 0);
            g.kalin = true;
        }
    });
    // The initial order is by quote number, newest first.
    grid->sirala(QStringLiteral("TEKLIF_NU"), Qt::DescendingOrder);
    return grid;
}

void sureGecenleriSuz(TGrid* grid) {
    // The first condition keeps status 10, the same pending status that the painter marks.
    grid->setKodFiltresi({false,
                          {TKosul{QStringLiteral("PK_TEKLIF_DURUMLAR"), TIslec::Esit, 10,
                                  QStringLiteral("Beklemede"), false, 0},
                           TKosul{QStringLiteral("TEKLIF_MIAT"), TIslec::Kucuk, {}, {}, true, 0}}});
}

QHBoxLayout* dugmeler(QWidget* w, TGrid* grid) {
    auto* butonlar = new QHBoxLayout;
    auto* buFiltre = new QPushButton(QStringLiteral("Süresi Geçenler"), w);
    // Labelled "Toplam", this button clears the filter.
    auto* buTemizle = new QPushButton(QStringLiteral("Toplam"), w);
    auto* buAktar = new QPushButton(QStringLiteral("&Aktar"), w);
    // The menu is a child of the button; the grid is each action's context, so the actions'
    // lambdas are dropped if the grid goes away.
    auto* menu = new QMenu(buAktar);
    menu->addAction(QStringLiteral("&Excel Dosyasına Aktar..."), grid,
                    [grid] { GridDisariAktar(QStringLiteral("EXCEL"), grid); });
    menu->addAction(QStringLiteral("&HTML Dosyasına Aktar..."), grid,
                    [grid] { GridDisariAktar(QStringLiteral("HTML"), grid); });
    menu->addAction(QStringLiteral("&Metin Dosyasına Aktar..."), grid,
                    [grid] { GridDisariAktar(QStringLiteral("TEXT"), grid); });
    menu->addAction(QStringLiteral("&XML Dosyasına Aktar..."), grid,
                    [grid] { GridDisariAktar(QStringLiteral("XML"), grid); });
    buAktar->setMenu(menu);
    auto* buKapat = new QPushButton(QStringLiteral("&Kapat"), w);
    butonlar->addWidget(buFiltre);
    butonlar->addWidget(buTemizle);
    butonlar->addStretch();
    butonlar->addWidget(buAktar);
    butonlar->addWidget(buKapat);
    QObject::connect(buFiltre, &QPushButton::clicked, grid, [grid] { sureGecenleriSuz(grid); });
    QObject::connect(buTemizle, &QPushButton::clicked, grid, [grid] { grid->filtreyiTemizle(); });
    // Closing the only top-level window also ends app.exec.
    QObject::connect(buKapat, &QPushButton::clicked, w, &QWidget::close);
    return butonlar;
}

// Opens the revisions of the first rows, focuses a row, saves the window and quits.
void ekranResminiKaydet(QWidget* w, TGrid* grid, const TOrnekTablo& teklifler, const QString& dosya,
                        bool filtre) {
    // The 100 ms delay lets the shown window lay out before rows are expanded. The inner 100 ms
    // delay lets the expansions paint before the grab.
    QTimer::singleShot(100, w, [w, grid, &teklifler, dosya, filtre] {
        if (filtre) {
            sureGecenleriSuz(grid);
            grid->setSatirFiltresi(QStringLiteral("MUSTERI_AD"), QStringLiteral("*ş"));
        }
        // The first proxy row is expanded, then each of the first 60 rows that has child rows.
        grid->gorunum()->expand(grid->proxy()->index(0, 0));
        for (int r = 0; r < grid->proxy()->rowCount() && r < 60; ++r)
            if (grid->proxy()->hasChildren(grid->proxy()->index(r, 0)))
                grid->gorunum()->expand(grid->proxy()->index(r, 0));
        // The index is taken from the source model, not the proxy: the third-to-last quote, row
        // 2997 with the default 3000.
        grid->odakla(teklifler.index(teklifler.rowCount() - 3, 0));
        QTimer::singleShot(100, w, [w, dosya] {
            // save picks the image format from the file's extension; quit then ends exec.
            w->grab().save(dosya);
            QApplication::quit();
        });
    });
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    int satir = 3000;
    // A value that is not a number gives 0 rows.
    if (int i = a.indexOf(QStringLiteral("--satir")); i >= 0 && i + 1 < a.size())
        satir = a[i + 1].toInt();
    // --tr forces the Turkish locale; without it the system locale is used.
    ArayuzuTurkcelestir(a.contains(QStringLiteral("--tr"))
                            ? QLocale(QLocale::Turkish, QLocale::Turkey)
                            : QLocale::system());
    UygulamaGorunumunuKur(app);

    TOrnekTablo teklifler(satir);
    // Integer division: 3000 quotes give 300 revisions, and fewer than 10 give none.
    TOrnekTablo revizyonlar(satir / 10, true);

    QWidget w;
    w.setWindowTitle(QStringLiteral("Dorvanta"));
    auto* l = new QVBoxLayout(&w);
    l->setContentsMargins(6, 6, 6, 6);
    QLabel* sayac = baslikBandiEkle(&w, l);
    TGrid* grid = gridOlustur(&w, teklifler, revizyonlar);
    if (a.contains(QStringLiteral("--uzar"))) grid->setSatirlarUzar(true);
    grid->sayacBagla(sayac);
    l->addWidget(grid, 1);
    QHBoxLayout* butonlar = dugmeler(&w, grid);
    l->addWidget(AyiriciCizgiOlustur(&w));
    l->addLayout(butonlar);

    FormStilUygula(&w);
    w.resize(1100, 560);
    w.show();

    // --ekran needs a following argument; --filtre takes effect only together with it.
    if (int i = a.indexOf(QStringLiteral("--ekran")); i >= 0 && i + 1 < a.size())
        ekranResminiKaydet(&w, grid, teklifler, a[i + 1], a.contains(QStringLiteral("--filtre")));
    return app.exec();
}
