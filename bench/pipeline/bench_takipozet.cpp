// The follow-up list and the summary over many quotes: the readings alone, and the
// two pages' refresh from the press to the rows in place with the longest time the
// window's thread did not answer. On the server named by DORVANTA_TEST_SERVER
// (scripts/fbserver) when set, else on the embedded engine. DORVANTA_BENCH_TEKLIF
// sets the number of quotes (100,000 by default).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTimer>
#include <memory>

#include "core/dm1.h"
#include "pipeline/ozet.h"
#include "pipeline/takip.h"
#include "pipeline/ui/ozetsayfasi.h"
#include "pipeline/ui/takipsayfasi.h"
#include "quotes/demoveri.h"
#include "testvt.h"

namespace {

const QDate kBugun(2026, 12, 15);

struct TOrtam {
    std::unique_ptr<TTestVeritabani> vt;
    QString hata;
    int teklif = 0;
    bool indeks = false;

    static TOrtam& al() {
        static TOrtam o;
        return o;
    }
    TOrtam() {
        const bool sunucu = TTestVeritabani::sunucuVar();
        vt = std::make_unique<TTestVeritabani>(
            -1, sunucu ? TTestVeritabani::Tur::Sunucu : TTestVeritabani::Tur::Yerel);
        if (!vt->hazir()) {
            hata = vt->hata();
            return;
        }
        vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
        TDemoAyarlari a;
        a.teklifSayisi = qEnvironmentVariableIntValue("DORVANTA_BENCH_TEKLIF");
        if (a.teklifSayisi <= 0) a.teklifSayisi = 100000;
        a.bugun = kBugun;
        // The figures read no lines, but the quotes' totals come from them: the
        // pictures are taken with lines so that they show amounts.
        a.satirlarla = !qEnvironmentVariableIsEmpty("DORVANTA_EKRAN_GORUNTUSU");
        a.partiBoyu = 2000;
        TDemoSonucu s;
        if (!DemoVeriOlustur(vt->dm().vt().baglanti(), a, &s, &hata)) return;
        teklif = s.teklif;
    }
    bool hazir(benchmark::State& st) {
        if (!hata.isEmpty()) st.SkipWithError(hata.toUtf8().constData());
        return hata.isEmpty();
    }
    // An index on status and validity in this database only, to see what it would
    // give; the schema has none.
    bool indeksle(bool var, benchmark::State& st) {
        if (var == indeks) return true;
        const TSonuc s = vt->dm().vt().Calistir(
            var ? QStringLiteral("CREATE INDEX IX_BENCH_DURUM_MIAT ON TEKLIFLER "
                                 "(PK_TEKLIF_DURUMLAR, TEKLIF_MIAT)")
                : QStringLiteral("DROP INDEX IX_BENCH_DURUM_MIAT"));
        if (!s) st.SkipWithError(s.mesaj().toUtf8().constData());
        indeks = var;
        return bool(s);
    }
};

void BM_OzetOku(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st) || !o.indeksle(st.range(1), st)) return;
    TOzetKosulu k;
    k.bugun = kBugun;
    k.yil = st.range(0) ? kBugun.year() : 0;
    int beklemede = 0;
    for (auto _ : st) {
        const auto z = OzetOku(o.vt->dm().vt().baglanti(), k);
        if (!z) return st.SkipWithError(z.mesaj().toUtf8().constData());
        beklemede = z->beklemede.adet + z->suresiGecen.adet;
    }
    st.counters["quotes"] = o.teklif;
    st.counters["pending"] = beklemede;
}
BENCHMARK(BM_OzetOku)
    ->ArgNames({"yil", "indeks"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_TakipListesi(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st) || !o.indeksle(st.range(0), st)) return;
    TTakipKosulu k;
    k.bugun = kBugun;
    int satir = 0;
    for (auto _ : st) {
        const auto l = TakipListesiOku(o.vt->dm().vt().baglanti(), k);
        if (!l) return st.SkipWithError(l.mesaj().toUtf8().constData());
        satir = int(l->size());
    }
    st.counters["rows"] = satir;
}
BENCHMARK(BM_TakipListesi)
    ->ArgName("indeks")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A page's refresh from the press to the rows in place, with the longest time the
// window's thread did not answer (a 1 ms timer that notes its gaps).
template <typename Sayfa>
void sayfaYenile(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st) || !o.indeksle(false, st)) return;
    Sayfa s;
    s.setBugun(kBugun);
    s.resize(1280, 800);
    s.show();
    double enUzun = 0;
    for (auto _ : st) {
        QElapsedTimer saat;
        saat.start();
        qint64 son = 0;
        QTimer nabiz;
        nabiz.setInterval(1);
        QObject::connect(&nabiz, &QTimer::timeout, [&] {
            const qint64 t = saat.elapsed();
            enUzun = qMax(enUzun, double(t - son));
            son = t;
        });
        nabiz.start();
        bool bitti = false;
        QObject::connect(&s, &Sayfa::okundu, [&] { bitti = true; });
        s.Yenile();
        enUzun = qMax(enUzun, double(saat.elapsed()));  // the press itself
        son = saat.elapsed();
        while (!bitti) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        enUzun = qMax(enUzun, double(saat.elapsed() - son));
        QObject::disconnect(&s, &Sayfa::okundu, nullptr, nullptr);
    }
    st.counters["longest_block_ms"] = enUzun;
}
void BM_TakipSayfasiYenile(benchmark::State& st) {
    sayfaYenile<TTakipSayfasi>(st);
}
void BM_OzetSayfasiYenile(benchmark::State& st) {
    sayfaYenile<TOzetSayfasi>(st);
}
BENCHMARK(BM_TakipSayfasiYenile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_OzetSayfasiYenile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// With DORVANTA_EKRAN_GORUNTUSU=FOLDER: both pages over the same data as PNG files
// there, to look at (the summary once per tab).
template <typename Sayfa>
void goruntule(Sayfa& s, const QString& dosya) {
    s.setBugun(kBugun);
    s.resize(1400, 820);
    s.show();
    bool bitti = false;
    QObject::connect(&s, &Sayfa::okundu, [&] { bitti = true; });
    s.Goster();
    while (!bitti) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    s.grab().save(dosya);
}

void ekranGoruntuleri(const QString& klasor) {
    if (!TOrtam::al().hata.isEmpty()) return;
    TTakipSayfasi takip;
    goruntule(takip, klasor + QStringLiteral("/takip.png"));
    TOzetSayfasi ozet;
    goruntule(ozet, klasor + QStringLiteral("/ozet.png"));
    for (int i = 1; i < ozet.sekmeler()->count(); ++i) {
        ozet.sekmeler()->setCurrentIndex(i);
        QCoreApplication::processEvents();
        ozet.grab().save(klasor + QStringLiteral("/ozet-%1.png").arg(i));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (const QString k = qEnvironmentVariable("DORVANTA_EKRAN_GORUNTUSU"); !k.isEmpty())
        ekranGoruntuleri(k);
    return 0;
}
