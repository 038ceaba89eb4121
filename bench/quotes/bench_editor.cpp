// The quote editor with a 500-line quote: opening until painted, a currency or
// quote-discount change, a typed quantity. The database cases run on the
// embedded engine and, when DORVANTA_TEST_SERVER is set, on that server.
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_editor
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <memory>

#include "quotes/teklifsatirmodeli.h"
#include "quotes/teklifsutunlari.h"
#include "quotes/ui/formteklif.h"
#include "testvt.h"
#include "widgets/tgrid.h"

namespace {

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

// A stored draft with n lines, in TL with USD and EUR rates.
int kayitliTeklif(int n) {
    TTeklifDeposu depo;
    TTeklifBelgesi b;
    if (!depo.YeniTeklifHazirla(b)) return 0;
    b.teklif.setKur(QStringLiteral("USD"), 30);
    b.teklif.setKur(QStringLiteral("EUR"), 33);
    b.teklif.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("Ölçüm"));
    for (int i = 0; i < n; ++i) {
        TUrunBilgisi u;
        u.urunKod = QStringLiteral("U%1").arg(i, 5, 10, QLatin1Char('0'));
        u.urunAd = QStringLiteral("Ürün %1").arg(i);
        u.urunAciklama = QStringLiteral("açıklama %1").arg(i);
        u.urunSatisBirim = QStringLiteral("Ad.");
        u.urunSatisFiyat = 10.25 + i * 0.37;
        u.urunSatisFiyatBirim = i % 3 ? Doviz::TL : QStringLiteral("EUR");
        u.urunSatisKdvOran = i % 2 ? 20 : 10;
        b.SatirEkle(b.StokluUrunSatiri(u, 1 + i % 17));
    }
    b.ToplamlariHesapla();
    const TKayitSonucu r = depo.TeklifiKaydet(b);
    return r.basarili() ? b.teklif.anahtar() : 0;
}

// Paints now, as the screen would after the event.
void ciz(QWidget* w) {
    w->repaint();
    QCoreApplication::processEvents();
}

// Opening a stored 500-line quote: read, build the window, show, first paint.
void BM_EditorAc(benchmark::State& st) {
    auto vt = veritabani(st.range(1) == 1, st);
    if (!vt) return;
    const int k = kayitliTeklif(static_cast<int>(st.range(0)));
    if (!k) {
        st.SkipWithError("quote not stored");
        return;
    }
    for (auto _ : st) {
        TformTeklif f;
        if (!f.TeklifAc(k)) st.SkipWithError("open failed");
        f.resize(1366, 768);
        f.show();
        ciz(&f);
        st.PauseTiming();
        f.hide();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_EditorAc)->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMillisecond);

// An open editor with a 500-line quote for the in-window steps.
struct TAcikEditor {
    std::unique_ptr<TTestVeritabani> vt;
    std::unique_ptr<TformTeklif> f;
    bool hazirla(benchmark::State& st) {
        vt = veritabani(false, st);
        if (!vt) return false;
        const int k = kayitliTeklif(500);
        f = std::make_unique<TformTeklif>();
        if (!k || !f->TeklifAc(k)) {
            st.SkipWithError("open failed");
            return false;
        }
        f->resize(1366, 768);
        f->show();
        ciz(f.get());
        return true;
    }
};

// Quote currency TL → USD (and back on the next round): every price converted,
// every line recomputed, one repaint.
void BM_KurBirimiDegistir(benchmark::State& st) {
    TAcikEditor e;
    if (!e.hazirla(st)) return;
    bool usd = false;
    for (auto _ : st) {
        usd = !usd;
        e.f->model()->KurBirimiDegistir(usd ? QStringLiteral("USD") : Doviz::TL);
        ciz(e.f.get());
    }
}
BENCHMARK(BM_KurBirimiDegistir)->Unit(benchmark::kMillisecond);

// "Genel İndirim" changed: every line and the totals, one repaint.
void BM_GenelIndirim(benchmark::State& st) {
    TAcikEditor e;
    if (!e.hazirla(st)) return;
    bool bes = false;
    for (auto _ : st) {
        bes = !bes;
        e.f->model()->IndirimOraniDegistir(bes ? 5.0 : 7.5);
        ciz(e.f.get());
    }
}
BENCHMARK(BM_GenelIndirim)->Unit(benchmark::kMillisecond);

// A quantity typed into line 250: the cell's value taken over, the line and the
// totals recomputed, the undo step recorded, the window repainted.
void BM_MiktarYaz(benchmark::State& st) {
    TAcikEditor e;
    if (!e.hazirla(st)) return;
    TTeklifSatirModeli* m = e.f->model()->satirModeli();
    const QModelIndex i = m->index(250, TTeklifSatirModeli::Miktar);
    int n = 0;
    for (auto _ : st) {
        m->setData(i, QString::number(2 + (++n % 5)));
        ciz(e.f.get());
    }
}
BENCHMARK(BM_MiktarYaz)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
