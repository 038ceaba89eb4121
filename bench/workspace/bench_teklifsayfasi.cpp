// The quotes page over a large list: opening it against a bare query of the same
// columns, the counts, a keystroke in the filter row of the sorted list, a refresh
// that finds nothing new (and how long the window's thread is held meanwhile), and
// the page's memory. On the server named by DORVANTA_TEST_SERVER (scripts/fbserver)
// when set, else on the embedded engine. DORVANTA_BENCH_TEKLIF sets the number of
// quotes (100,000 by default).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "core/dm1.h"
#include "quotes/demoveri.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifliste.h"
#include "quotes/ui/teklifsayfasi.h"
#include "testvt.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"
#include "workspace/formana.h"

namespace {

double rssMB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> p = f.readAll().split(' ');
    return p.size() > 1 ? p[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

struct TOrtam {
    std::unique_ptr<TTestVeritabani> vt;
    QString hata;
    int teklif = 0;
    std::unique_ptr<TformAna> sayfa;
    double bosMB = 0, sayfaMB = 0;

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
        a.partiBoyu = 2000;
        TDemoSonucu s;
        if (!DemoVeriOlustur(vt->dm().vt().baglanti(), a, &s, &hata)) return;
        teklif = s.teklif;
    }
    bool hazir(benchmark::State& st) {
        if (!hata.isEmpty()) st.SkipWithError(hata.toUtf8().constData());
        return hata.isEmpty();
    }
    // The page stays open for the cases that work on it.
    TformAna* ac() {
        if (!sayfa) {
            bosMB = rssMB();
            sayfa = std::make_unique<TformAna>();
            sayfa->resize(1280, 800);
            sayfa->show();
            (void)QTest::qWaitForWindowExposed(sayfa.get());
            sayfaMB = rssMB();
        }
        return sayfa.get();
    }
};

QString listeSorgusu() {
    QStringList l;
    for (int i = 0; i < TTeklifListeModeli::SutunSayisi; ++i)
        l << (i == TTeklifListeModeli::NOT_VAR ? QStringLiteral("IIF(TEKLIF_NOT IS NULL, 0, 1)")
                                               : TTeklifListeModeli::SutunAdi(i));
    return QStringLiteral("SELECT ") + l.join(QStringLiteral(", ")) +
           QStringLiteral(
               " FROM TEKLIFLER WHERE COALESCE(REVIZE, 0) <> 1 ORDER BY PK_TEKLIFLER "
               "DESC");
}

// The page's memory above the program without it (measured first, before other
// cases leave freed memory for it to reuse).
void BM_Bellek(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    o.ac();
    for (auto _ : st) benchmark::DoNotOptimize(o.sayfa.get());
    st.counters["page_MB"] = o.sayfaMB - o.bosMB;
}
BENCHMARK(BM_Bellek)->Iterations(1);

// What the database and the driver cost: the list's columns, every value read.
void BM_CiplakSorgu(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    const QString sql = listeSorgusu();
    qint64 satir = 0;
    for (auto _ : st) {
        QSqlQuery q(o.vt->dm().vt().baglanti());
        q.setForwardOnly(true);
        if (!q.exec(sql)) {
            st.SkipWithError("sorgu");
            break;
        }
        QList<QVector<QVariant>> l;
        while (q.next()) {
            QVector<QVariant> s(TTeklifListeModeli::SutunSayisi);
            for (int i = 0; i < TTeklifListeModeli::SutunSayisi; ++i) s[i] = q.value(i);
            l.append(std::move(s));
        }
        satir = l.size();
        q.finish();
        o.vt->dm().vt().baglanti().commit();
    }
    st.counters["rows"] = double(satir);
}
BENCHMARK(BM_CiplakSorgu)->Unit(benchmark::kMillisecond)->Iterations(3);

// The list's own reading of the same rows: the bare query plus the compact rows.
void BM_ListeOku(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    for (auto _ : st) {
        const auto r = TTeklifListeModeli::SatirlariOku(o.vt->dm().vt().baglanti(), {}, false);
        if (!r) st.SkipWithError(r.mesaj().toUtf8().constData());
        benchmark::DoNotOptimize(r.basarili());
    }
}
BENCHMARK(BM_ListeOku)->Unit(benchmark::kMillisecond)->Iterations(3);

// The page from nothing to on screen: list, versions, counts, lines, sorted grid.
void BM_SayfaAc(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    TTestMesajlari m;
    for (auto _ : st) {
        TformAna f;
        f.resize(1280, 800);
        f.show();
        if (!QTest::qWaitForWindowExposed(&f)) st.SkipWithError("pencere");
        st.PauseTiming();
        m.cevaplar << true;
        f.close();
        st.ResumeTiming();
    }
    st.counters["quotes"] = o.teklif;
}
BENCHMARK(BM_SayfaAc)->Unit(benchmark::kMillisecond)->Iterations(3);

// The six counts: all years, and one year (only its rows are read).
void BM_Sayilar(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    TTeklifListeKosulu k;
    k.yil = st.range(0) ? QDate::currentDate().year() : 0;
    TTeklifDeposu d;
    for (auto _ : st) {
        const auto r = d.TeklifSayilari(k);
        if (!r) st.SkipWithError(r.mesaj().toUtf8().constData());
        benchmark::DoNotOptimize(r.basarili());
    }
}
BENCHMARK(BM_Sayilar)->ArgName("yil")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One keystroke in the filter row of the list sorted by Nu. descending, repainted.
void BM_FiltreTusu(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    TformAna* f = o.ac();
    const QString sutun = TTeklifListeModeli::SutunAdi(TTeklifListeModeli::MUSTERI_AD);
    const QStringList yazilanlar{QStringLiteral("a"),  QStringLiteral("ak"), QStringLiteral("akı"),
                                 QStringLiteral("ak"), QStringLiteral("a"),  QString()};
    int i = 0;
    for (auto _ : st) {
        f->teklifSayfasi()->gridTeklifler()->setSatirFiltresi(sutun,
                                                              yazilanlar[i++ % yazilanlar.size()]);
        f->repaint();
    }
    f->teklifSayfasi()->gridTeklifler()->filtreyiTemizle();
}
BENCHMARK(BM_FiltreTusu)->Unit(benchmark::kMillisecond)->Iterations(30);

// F5 with nothing changed: from the press to the rows in place, with the longest
// time the window's thread did not answer (a 1 ms timer that notes its gaps).
void BM_YenileDegisiklikYok(benchmark::State& st) {
    TOrtam& o = TOrtam::al();
    if (!o.hazir(st)) return;
    TformAna* f = o.ac();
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
        f->teklifSayfasi()->actionTekliflerYenile->trigger();
        enUzun = qMax(enUzun, double(saat.elapsed()));  // the press itself
        son = saat.elapsed();
        while (f->teklifSayfasi()->TeklifListesiOkunuyor())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        enUzun = qMax(enUzun, double(saat.elapsed() - son));
    }
    st.counters["longest_block_ms"] = enUzun;
    st.counters["resets"] = f->teklifSayfasi()->teklifListesi()->yeniOkumaSayisi();
}
BENCHMARK(BM_YenileDegisiklikYok)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TOrtam::al().sayfa.reset();
    return 0;
}
