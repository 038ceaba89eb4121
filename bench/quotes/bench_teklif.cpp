// Quote arithmetic and storage. The database cases run on the embedded engine and,
// when DORVANTA_TEST_SERVER is set (as scripts/test sets it), on that server.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "quotes/demoveri.h"
#include "quotes/teklifdeposu.h"
#include "testvt.h"

namespace {

// Builds an unsaved document of n lines without touching a database: line i gets quantity 1 + i %
// 17, price 10.25 + i * 0.37 (i = 2 gives 10.99), line discount (i % 4) * 2.5, so 0, 2.5, 5 or
// 7.5, and VAT 10 on every third line (i % 3 == 0) and 20 on the rest. The quote-wide discount of
// 3.5 is set by its column name.
TTeklifBelgesi satirliBelge(int n) {
    TTeklifBelgesi b;
    b.teklif.setDeger(QStringLiteral("TEKLIF_INDIRIM_ORAN"), 3.5);
    for (int i = 0; i < n; ++i) {
        TTeklifSatiri s;
        s.urunKod = QStringLiteral("U%1").arg(i, 5, 10, QLatin1Char('0'));
        s.urunAd = QStringLiteral("Ürün %1").arg(i);
        s.urunAciklama = s.urunAd + QStringLiteral("\r\n(açıklama)");
        s.urunSatisBirim = QStringLiteral("Ad.");
        s.teklifMiktar = 1 + i % 17;
        s.teklifFiyat = 10.25 + i * 0.37;
        s.teklifIndirimOran = (i % 4) * 2.5;
        s.urunSatisKdvOran = i % 3 ? 20 : 10;
        b.SatirEkle(s);
    }
    return b;
}

// The same document is recomputed every round, so only the calculation is timed. The grand total
// goes through DoNotOptimize so the work cannot be dropped.
void BM_TumunuHesapla(benchmark::State& st) {
    TTeklifBelgesi b = satirliBelge(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        b.TumunuHesapla();
        benchmark::DoNotOptimize(b.teklif.genelToplam());
    }
}
BENCHMARK(BM_TumunuHesapla)->Arg(500)->Unit(benchmark::kMicrosecond);

// Returns the test database for the chosen engine, or null after marking the run skipped. That
// happens when the server is asked for but not configured, or when the database is not ready. A
// session is opened on it before it is returned.
std::unique_ptr<TTestVeritabani> veritabani(bool sunucu, benchmark::State& st) {
    if (sunucu && !TTestVeritabani::sunucuVar()) {
        st.SkipWithError("DORVANTA_TEST_SERVER is not set");
        return nullptr;
    }
    auto vt = std::make_unique<TTestVeritabani>(
        -1, sunucu ? TTestVeritabani::Tur::Sunucu : TTestVeritabani::Tur::Yerel);
    if (!vt->hazir()) {
        st.SkipWithError(vt->hata().toUtf8().constData());
        return nullptr;
    }
    vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    return vt;
}

// A new quote with 500 lines: stamp, row and lines in one transaction.
void BM_YeniTeklifKaydet(benchmark::State& st) {
    auto vt = veritabani(st.range(1) == 1, st);
    if (!vt) return;
    TTeklifDeposu depo;
    const TTeklifBelgesi sablon = satirliBelge(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        // Preparing the new draft, copying the template lines and computing totals stay outside
        // the timing. Only the save below is measured, and each round stores one more quote.
        st.PauseTiming();
        TTeklifBelgesi b;
        if (const TSonuc h = depo.YeniTeklifHazirla(b); !h) {
            st.SkipWithError(h.mesaj().toUtf8().constData());
            break;
        }
        b.satirlar = sablon.satirlar;
        b.TumunuHesapla();
        st.ResumeTiming();
        const TKayitSonucu r = depo.TeklifiKaydet(b);
        if (!r.basarili()) {
            st.SkipWithError(r.mesaj().toUtf8().constData());
            break;
        }
    }
}
// The second argument picks the engine: 0 is embedded, 1 is the server. Real time is reported
// rather than CPU time, and the fixed twenty rounds cap how many quotes a run adds.
BENCHMARK(BM_YeniTeklifKaydet)
    ->ArgNames({"satir", "sunucu"})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// The navigation counts of the quotes page over 100,000 quotes.
void BM_TeklifSayilari(benchmark::State& st) {
    auto vt = veritabani(st.range(1) == 1, st);
    if (!vt) return;
    // The database is filled once with st.range(0) quotes (100,000 here) before timing starts. A
    // failure skips the run with the filler's message.
    TDemoAyarlari a;
    a.teklifSayisi = static_cast<int>(st.range(0));
    a.satirlarla = false;
    a.partiBoyu = 2000;
    QString hata;
    if (!DemoVeriOlustur(vt->dm().vt().baglanti(), a, nullptr, &hata)) {
        st.SkipWithError(hata.toUtf8().constData());
        return;
    }
    TTeklifDeposu depo;
    // The default condition is used in every timed round.
    TTeklifListeKosulu k;
    for (auto _ : st) {
        const TDegerSonucu<TTeklifSayilari> s = depo.TeklifSayilari(k);
        if (!s) {
            st.SkipWithError(s.mesaj().toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(s->toplam);
    }
    // After the timed loop, one more count filtered to the current year and the admin user's own
    // quotes runs once, untimed.
    k.yil = QDate::currentDate().year();
    k.sadeceBenim = true;
    k.kullanici = QStringLiteral("admin");
    benchmark::DoNotOptimize(depo.TeklifSayilari(k)->toplam);
}
BENCHMARK(BM_TeklifSayilari)
    ->ArgNames({"teklif", "sunucu"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
