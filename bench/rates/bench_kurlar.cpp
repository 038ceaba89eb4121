// Reading a rate publication, and fetching and storing one on a database.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>

#include "httpsunucu.h"
#include "rates/kurindir.h"
#include "testvt.h"

namespace {

// Reads a sample publication from the folder that DORVANTA_KUR_FIXTURES names at build time.
QByteArray fixture(const char* ad) {
    QFile f(QStringLiteral(DORVANTA_KUR_FIXTURES "/") + QLatin1String(ad));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The HTML page and the XML file both go through the same KurSayfasi::Oku call, and DoNotOptimize
// keeps each parsed result.
void BM_SayfaOku(benchmark::State& st) {
    const QByteArray b = fixture("tcmb-20151204.html");
    for (auto _ : st) benchmark::DoNotOptimize(KurSayfasi::Oku(b));
}
BENCHMARK(BM_SayfaOku)->Unit(benchmark::kMicrosecond);

void BM_XmlOku(benchmark::State& st) {
    const QByteArray b = fixture("tcmb-20151204.xml");
    for (auto _ : st) benchmark::DoNotOptimize(KurSayfasi::Oku(b));
}
BENCHMARK(BM_XmlOku)->Unit(benchmark::kMicrosecond);

// Fetch from 127.0.0.1 and store the sixteen rows (updated in place after the first round).
void indirVeYaz(benchmark::State& st, TTestVeritabani::Tur tur, const char* yol) {
    // Only the server case can be unavailable here; the embedded engine is always tried.
    if (tur == TTestVeritabani::Tur::Sunucu && !TTestVeritabani::sunucuVar()) {
        st.SkipWithError("DORVANTA_TEST_SERVER is not set");
        return;
    }
    TTestVeritabani vt(-1, tur);
    if (!vt.hazir()) {
        st.SkipWithError(qPrintable(vt.hata()));
        return;
    }
    // A local HTTP server serves both fixtures, so a round's fetch never leaves the machine. The
    // yol argument picks which of the two is downloaded.
    THttpSunucu http;
    http.koy("/kurlar/today.html", fixture("tcmb-20151204.html"));
    http.koy("/kurlar/today.xml", fixture("tcmb-20151204.xml"));
    const QString adres = http.kok() + QLatin1String(yol);
    TKurIndirici k(vt.dm());
    // Each round fetches and stores once through the same downloader, which is bound to the test
    // database.
    for (auto _ : st)
        if (!k.KurlariIndir(adres)) st.SkipWithError(qPrintable(k.sonHata()));
}
void BM_IndirYazGomulu(benchmark::State& st) {
    indirVeYaz(st, TTestVeritabani::Tur::Yerel, "/kurlar/today.xml");
}
void BM_IndirYazSunucuXml(benchmark::State& st) {
    indirVeYaz(st, TTestVeritabani::Tur::Sunucu, "/kurlar/today.xml");
}
void BM_IndirYazSunucuSayfa(benchmark::State& st) {
    indirVeYaz(st, TTestVeritabani::Tur::Sunucu, "/kurlar/today.html");
}
// Three cases: embedded with XML, server with XML, and server with the HTML page.
BENCHMARK(BM_IndirYazGomulu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndirYazSunucuXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndirYazSunucuSayfa)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
