// The customers and products pages over large lists: the first visit of a page
// (rows read, grid set up and sorted, painted) against a bare query of the same
// columns, and a keystroke in the filter row of the sorted list. Embedded engine;
// DORVANTA_BENCH_MUSTERI / DORVANTA_BENCH_URUN set the counts (20,000 / 50,000).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

#include "core/dm1.h"
#include "masterdata/anaveri.h"
#include "masterdata/anaveridemo.h"
#include "masterdata/anaverisutunlari.h"
#include "masterdata/ui/anaverisayfalari.h"
#include "testvt.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"
#include "workspace/formana.h"

namespace {

// One database, filled once with demo data on the first call of al(), is shared by all three
// benchmarks.
struct TOrtam {
    std::unique_ptr<TTestVeritabani> vt;
    QString hata;
    int musteri = 0, urun = 0;
    // The window kept between runs of the filter benchmark, made by ac().
    std::unique_ptr<TformAna> pencere;

    static TOrtam& al() {
        static TOrtam o;
        return o;
    }
    // Any failure leaves its message in hata and stops. Counts come from the environment; unset,
    // zero or negative values fall back to the defaults, so DORVANTA_BENCH_MUSTERI=5000 gives 5000
    // customers and a non-number gives 20000.
    TOrtam() {
        vt = std::make_unique<TTestVeritabani>();
        if (!vt->hazir()) {
            hata = vt->hata();
            return;
        }
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        musteri = qEnvironmentVariableIntValue("DORVANTA_BENCH_MUSTERI");
        urun = qEnvironmentVariableIntValue("DORVANTA_BENCH_URUN");
        if (musteri <= 0) musteri = 20000;
        if (urun <= 0) urun = 50000;
        const TSonuc s = MasterDemoVerisiOlustur(vt->dm().vt().baglanti(), musteri, urun, 3);
        if (!s) hata = s.mesaj();
    }
    // When setup failed, the benchmark is marked as skipped with that message.
    bool hazir(benchmark::State& st) {
        if (!hata.isEmpty()) st.SkipWithError(hata.toUtf8().constData());
        return hata.isEmpty();
    }
    // A window whose two pages were visited once, for the filter cases.
    TformAna* ac() {
        // Made once; both pages are visited here so that their first load is not part of the
        // filter timings.
        if (!pencere) {
            pencere = std::make_unique<TformAna>();
            pencere->resize(1280, 800);
            pencere->show();
            (void)QTest::qWaitForWindowExposed(pencere.get());
            pencere->SayfaGoster(TformAna::SayfaMusteriler);
            pencere->SayfaGoster(TformAna::SayfaUrunler);
        }
        return pencere.get();
    }
};

// What the database and the driver cost: the page's columns, every value read.
void BM_CiplakSorgu(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    // Argument 1 picks the products query, 0 the customers query.
    const QString sql = st.range(0) ? UrunListesiSorgusu() : MusteriListesiSorgusu();
    qint64 satir = 0;
    for (auto _ : st) {
        QSqlQuery q(o.vt->dm().vt().baglanti());
        // Forward-only, and every value copied into a list, so the cost covers reading all rows
        // once.
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            st.SkipWithError("sorgu");
            break;
        }
        const int n = q.record().count();
        QList<QVector<QVariant>> l;
        while (q.next()) {
            QVector<QVariant> s(n);
            for (int i = 0; i < n; ++i) s[i] = q.value(i);
            l.append(std::move(s));
        }
        satir = l.size();
        // Ending the query and committing closes the read before the next iteration starts a new
        // one.
        q.finish();
        o.vt->dm().vt().baglanti().commit();
    }
    st.counters["rows"] = double(satir);
}
BENCHMARK(BM_CiplakSorgu)
    ->ArgName("urun")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The first visit of the page: rows read, columns set up, sorted by name, painted.
void BM_SayfaAc(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    TTestMesajlari m;
    const bool urun = st.range(0) != 0;
    for (auto _ : st) {
        // Making and showing the window is untimed; switching to the page and the immediate
        // repaint are timed.
        st.PauseTiming();
        auto f = std::make_unique<TformAna>();
        f->resize(1280, 800);
        f->show();
        (void)QTest::qWaitForWindowExposed(f.get());
        st.ResumeTiming();
        f->SayfaGoster(urun ? TformAna::SayfaUrunler : TformAna::SayfaMusteriler);
        f->repaint();
        st.PauseTiming();
        if (!(urun ? f->urunSayfasi->acildi() : f->musteriSayfasi->acildi()))
            st.SkipWithError("sayfa açılmadı");
        // Counts the rows the page's grid has loaded in the last iteration.
        st.counters["rows"] = double(urun ? f->urunSayfasi->grid()->yukluSatirSayisi()
                                          : f->musteriSayfasi->grid()->yukluSatirSayisi());
        m.cevaplar << true;
        // The window is destroyed outside the timing.
        f.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_SayfaAc)
    ->ArgName("urun")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One keystroke in the name filter of the sorted list, repainted.
void BM_FiltreTusu(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    // The shared window, whose pages were already opened once.
    TformAna* f = o.ac();
    const bool urun = st.range(0) != 0;
    TGrid* g = urun ? f->urunSayfasi->grid() : f->musteriSayfasi->grid();
    f->SayfaGoster(urun ? TformAna::SayfaUrunler : TformAna::SayfaMusteriler);
    const QString sutun = urun ? QString(Urunler::URUN_AD) : QString(Musteriler::MUSTERI_AD);
    // A cycle of six: three characters typed, deleted back, then the empty filter; 30 iterations
    // run five whole cycles.
    const QStringList yazilanlar =
        urun ? QStringList{QStringLiteral("p"),  QStringLiteral("po"), QStringLiteral("pom"),
                           QStringLiteral("po"), QStringLiteral("p"),  QString()}
             : QStringList{QStringLiteral("ı"),  QStringLiteral("ış"), QStringLiteral("ışı"),
                           QStringLiteral("ış"), QStringLiteral("ı"),  QString()};
    int i = 0;
    for (auto _ : st) {
        // i modulo 6 selects the step, so iteration 7 types the first character again.
        g->setSatirFiltresi(sutun, yazilanlar[i++ % yazilanlar.size()]);
        f->repaint();
    }
    // Leaves the shared window's grid unfiltered for the next run.
    g->filtreyiTemizle();
}
BENCHMARK(BM_FiltreTusu)
    ->ArgName("urun")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen only when the caller has not chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The shared window must be destroyed while QApplication still exists; the static TOrtam
    // itself outlives main.
    TOrtam::al().pencere.reset();
    return 0;
}
