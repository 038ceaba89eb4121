// The grid on 100,000 rows of 11 columns: a keystroke in the filter row, sorting,
// the grid's memory above the model's, and the four exports.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_grid
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ornekveri.h"
#include "widgets/gorunum.h"
#include "widgets/tgrid.h"

namespace {
// Rows in the sample model, also reported as the rows counter of the unsorted filter case.
constexpr int kSatir = 100000;

// Resident memory in MB from the second field of /proc/self/statm, counted as 4096-byte pages:
// 25600 pages give 100 MB. Gives 0 where the file cannot be opened or has fewer than two fields,
// so the memory counters then read 0.
double rssMB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> p = f.readAll().split(' ');
    return p.size() > 1 ? p[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// One model, window and grid shared by every case, built once on the first call to al() by
// whichever case runs first. The three MB fields are set only in kur(), so the memory case reports
// the setup's figures whatever ran before it.
struct TOrtam {
    double onceMB = 0, modelMB = 0, gridMB = 0;
    TOrnekTablo* model = nullptr;
    QWidget* pencere = nullptr;
    TGrid* grid = nullptr;
    static TOrtam& al() {
        static TOrtam o;
        if (!o.model) o.kur();
        return o;
    }
    void kur() {
        onceMB = rssMB();
        model = new TOrnekTablo(kSatir);
        modelMB = rssMB();
        pencere = new QWidget;
        pencere->resize(1200, 700);
        grid = new TGrid(pencere);
        grid->setGeometry(0, 0, 1200, 700);
        grid->setModel(model);
        GridAyarla(grid);
        grid->setCokluSecim(true);
        grid->setSutunBicimi(QStringLiteral("TEKLIF_TUTAR"), QStringLiteral(",0.00"));
        grid->setSutunDegerListesi(QStringLiteral("PK_TEKLIF_DURUMLAR"),
                                   {{0, QStringLiteral("Taslak"), {}},
                                    {10, QStringLiteral("Beklemede"), {}},
                                    {20, QStringLiteral("Kabul"), {}},
                                    {30, QStringLiteral("Red"), {}}});
        grid->ozetEkle(QStringLiteral("TEKLIF_TUTAR"), TOzetTuru::Toplam, QStringLiteral(",0.00"));
        grid->ozetEkle(QStringLiteral("TEKLIF_NU"), TOzetTuru::Adet, QStringLiteral("0 adet"));
        pencere->show();
        QCoreApplication::processEvents();
        // Touch every path that builds caches so the figure is the steady state.
        grid->setSatirFiltresi(QStringLiteral("MUSTERI_AD"), QStringLiteral("i"));
        grid->setSatirFiltresi(QStringLiteral("TEKLIF_KONU"), QStringLiteral("p"));
        grid->sirala(QStringLiteral("MUSTERI_AD"), Qt::AscendingOrder);
        grid->sirala(QStringLiteral("TEKLIF_TUTAR"), Qt::AscendingOrder);
        grid->filtreyiTemizle();
        pencere->repaint();
        // Read after the warm-up and before the sort is cleared, while the grid still holds
        // whatever the filters and sorts built.
        gridMB = rssMB();
        // Ends with the same empty-column sort call that each case makes when it leaves, so every
        // case starts from the same grid state.
        grid->sirala(QString(), Qt::AscendingOrder);
    }
};

// One keystroke: the filter row text changes, the rows are filtered, the window repaints.
void BM_FiltreSatiriTusu(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    // Four letters typed and deleted back to empty. The index wraps by modulo, so the 40
    // iterations run these eight entries five times and end on the empty filter.
    const QStringList yazilanlar{
        QStringLiteral("i"),   QStringLiteral("is"), QStringLiteral("ist"), QStringLiteral("ista"),
        QStringLiteral("ist"), QStringLiteral("is"), QStringLiteral("i"),   QString()};
    int i = 0;
    for (auto _ : st) {
        o.grid->setSatirFiltresi(QStringLiteral("MUSTERI_AD"), yazilanlar[i++ % yazilanlar.size()]);
        o.pencere->repaint();
    }
    // Cleared so later cases share an unfiltered grid.
    o.grid->filtreyiTemizle();
    st.counters["rows"] = kSatir;
}
BENCHMARK(BM_FiltreSatiriTusu)->Unit(benchmark::kMillisecond)->Iterations(40);

// The same on a sorted grid, where widening the filter puts rows back in sorted places.
void BM_FiltreSatiriTusuSiraliyken(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    // Sorted before the loop so every keystroke filters a sorted grid; both the filter and the
    // sort are undone after the loop.
    o.grid->sirala(QStringLiteral("TEKLIF_TUTAR"), Qt::DescendingOrder);
    const QStringList yazilanlar{QStringLiteral("i"), QStringLiteral("is"), QStringLiteral("ist"),
                                 QString()};
    int i = 0;
    for (auto _ : st) {
        o.grid->setSatirFiltresi(QStringLiteral("MUSTERI_AD"), yazilanlar[i++ % yazilanlar.size()]);
        o.pencere->repaint();
    }
    o.grid->filtreyiTemizle();
    o.grid->sirala(QString(), Qt::AscendingOrder);
}
BENCHMARK(BM_FiltreSatiriTusuSiraliyken)->Unit(benchmark::kMillisecond)->Iterations(20);

// The filter alone, without a view: what the model side costs of a keystroke.
void BM_ProxyFiltresi(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    // A proxy of its own on the shared model with no view attached, so no painting enters the time
    // and the grid's own filter is left untouched.
    TGridProxy p;
    p.setSourceModel(o.model);
    const int s = p.sutun(QStringLiteral("MUSTERI_AD"));
    const QStringList yazilanlar{QStringLiteral("i"), QStringLiteral("is"), QStringLiteral("ist"),
                                 QString()};
    int i = 0;
    for (auto _ : st) {
        p.setSatirMetni(s, yazilanlar[i++ % yazilanlar.size()]);
        benchmark::DoNotOptimize(p.rowCount());
    }
}
BENCHMARK(BM_ProxyFiltresi)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Siralama(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    // Argument 0, 1 or 2 picks the name, amount or date column; any other value also gives the
    // date column.
    const QString sutun = st.range(0) == 0   ? QStringLiteral("MUSTERI_AD")
                          : st.range(0) == 1 ? QStringLiteral("TEKLIF_TUTAR")
                                             : QStringLiteral("TEKLIF_TARIH");
    bool artan = true;
    for (auto _ : st) {
        o.grid->sirala(sutun, artan ? Qt::AscendingOrder : Qt::DescendingOrder);
        // Alternating direction makes each iteration ask for the opposite of the order the
        // previous one left: 10 iterations give five ascending and five descending sorts.
        artan = !artan;
        o.pencere->repaint();
    }
    o.grid->sirala(QString(), Qt::AscendingOrder);
}
BENCHMARK(BM_Siralama)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Bellek(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    // The loop does nothing; the figures come from the readings kur() made.
    for (auto _ : st) benchmark::DoNotOptimize(o.grid);
    st.counters["model_MB"] = o.modelMB - o.onceMB;
    st.counters["grid_MB"] = o.gridMB - o.modelMB;
}
BENCHMARK(BM_Bellek)->Iterations(1);

void BM_Aktar(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    // DenseRange(0, 3) passes 0 to 3, cast straight to the four export kinds.
    const TAktarimTuru tur = TAktarimTuru(st.range(0));
    // The file lives in a temporary directory that is removed when the case returns, so its size
    // is read after the last iteration but before that.
    QTemporaryDir d;
    const QString dosya = d.filePath(QStringLiteral("liste.") + AktarimUzantisi(tur));
    for (auto _ : st) {
        QString hata;
        qint64 son = 0;
        if (!GridVerisiniYaz(
                tur, *o.grid->proxy(), o.grid->aktarimSutunlari(), dosya, &hata,
                [&](qint64 a, qint64) {
                    son = a;
                    return true;
                },
                QStringLiteral("Teklifler")))
            st.SkipWithError(hata.toUtf8().constData());
        benchmark::DoNotOptimize(son);
    }
    st.counters["MB"] = double(QFileInfo(dosya).size()) / (1024.0 * 1024.0);
    st.SetLabel(AktarimUzantisi(tur).toStdString());
}
BENCHMARK(BM_Aktar)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
    // Offscreen is set only when no platform was chosen, and before QApplication is built, since
    // the platform is picked then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
