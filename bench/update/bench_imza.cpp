// What checking an update costs: the Ed25519 signature of a program file, checked
// by the update window after the download and by every login that takes the file.
#include <benchmark/benchmark.h>

#include "update/imza.h"

static void BM_ImzaDogrula(benchmark::State& state) {
    const Imza::TAnahtarCifti c = Imza::AnahtarUret();
    const QByteArray icerik(state.range(0) * 1024 * 1024, 'x');
    const QString imza = *Imza::Imzala(icerik, c.gizli);
    const QString acik = QString::fromLatin1(c.acik.toBase64());
    for (auto _ : state) {
        const TSonuc s = Imza::Dogrula(icerik, imza, acik);
        if (!s) state.SkipWithError("imza tutmadı");
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * icerik.size());
}
BENCHMARK(BM_ImzaDogrula)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
