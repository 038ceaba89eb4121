// Taking 20,000 customer cards over from Logo (an SQLite file standing in for it)
// into a Firebird database: into an empty table, into a full one, row by row
// against batched commits, and how long the window's thread waits meanwhile.
// The server cases need DORVANTA_TEST_SERVER (scripts/fbserver); without it they
// are reported as errors, never as figures.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "erp/logoesitleme.h"
#include "logoornek.h"
#include "testvt.h"

namespace {

constexpr int kKart = 20000;

// The Logo file, made once: every card with an address, a person in charge and a
// tax number, every fourth with a firm document.
const QString& logoDosyasi() {
    static QTemporaryDir klasor;
    static QString yol;
    if (!yol.isEmpty()) return yol;
    yol = klasor.filePath(QStringLiteral("logo.db"));
    TLogoOrnek o(yol);
    o.basla();
    for (int i = 1; i <= kKart; ++i) {
        o.musteri(i, QStringLiteral("120.%1").arg(i, 6, 10, QLatin1Char('0')),
                  QStringLiteral("Örnek Müşteri Ticaret Ltd. Şti. %1").arg(i), 0,
                  {{"ADDR1", QStringLiteral("Atatürk Cad. No: %1").arg(i % 300)},
                   {"ADDR2", "Kat 2"},
                   {"POSTCODE", "06100"},
                   {"TOWN", "Çankaya"},
                   {"CITY", "ANKARA"},
                   {"COUNTRY", i % 10 ? "TÜRKİYE" : "ALMANYA"},
                   {"TELNRS1", "0312 111 22 33"},
                   {"FAXNR", "0312 111 22 34"},
                   {"TAXNR", QString::number(1000000000 + i)},
                   {"TAXOFFICE", "Kavaklıdere"},
                   {"INCHARGE", "Ali Yılmaz/Ayşe Kaya"},
                   {"EMAILADDR", "bilgi@ornek.com.tr"},
                   {"SPECODE", "BAYI"}});
        if (i % 4 == 0) o.belge(i, QByteArray("Vade 30 gün\x01Teslim fabrika"));
    }
    o.bitir();
    return yol;
}

std::unique_ptr<TTestVeritabani> veritabani(benchmark::State& st) {
    if (!TTestVeritabani::sunucuVar()) {
        st.SkipWithError("DORVANTA_TEST_SERVER is not set");
        return nullptr;
    }
    auto vt = std::make_unique<TTestVeritabani>(-1, TTestVeritabani::Tur::Sunucu);
    if (!vt->hazir()) {
        st.SkipWithError(qPrintable(vt->hata()));
        return nullptr;
    }
    vt->dm().oturum().Ac(QStringLiteral("admin"), 1);
    return vt;
}

bool esitle(TTestVeritabani& vt, int toplama, benchmark::State& st, TEsitlemeSayaclari* sayac) {
    bool ok = false;
    {
        TLogoKaynagi k;
        k.sqliteDosyasi = logoDosyasi();
        const TDegerSonucu<QSqlDatabase> db = LogoBaglantisiAc(k, QStringLiteral("bench"));
        TLogoEsitleme e(db.deger(), vt.dm().vt().baglanti());
        e.setToplamaBoyu(toplama);
        const TSonuc s = e.Esitle(TEsitlemeTuru::Musteriler, QStringLiteral("010"));
        if (!s) st.SkipWithError(qPrintable(s.mesaj()));
        ok = s.basarili();
        *sayac = e.sayaclar();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

// Into an empty table: every card added. Arg: rows per commit.
void BM_BosTabloya(benchmark::State& st) {
    logoDosyasi();
    auto vt = veritabani(st);
    if (!vt) return;
    TEsitlemeSayaclari sayac;
    for (auto _ : st) {
        st.PauseTiming();
        vt->dm().vt().Calistir(QStringLiteral("DELETE FROM MUSTERILER"));
        st.ResumeTiming();
        if (!esitle(*vt, int(st.range(0)), st, &sayac)) break;
    }
    st.counters["eklenen"] = sayac.eklenen;
}
BENCHMARK(BM_BosTabloya)->Arg(500)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(BM_BosTabloya)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// Into a full table: every card found and updated.
void BM_DoluTabloya(benchmark::State& st) {
    logoDosyasi();
    auto vt = veritabani(st);
    if (!vt) return;
    TEsitlemeSayaclari sayac;
    if (!esitle(*vt, 500, st, &sayac)) return;
    for (auto _ : st)
        if (!esitle(*vt, int(st.range(0)), st, &sayac)) break;
    st.counters["guncellenen"] = sayac.guncellenen;
}
BENCHMARK(BM_DoluTabloya)->Arg(500)->Unit(benchmark::kSecond)->Iterations(3);

// The window's side: the run on its thread, while a 10 ms timer on the window's
// thread notes the longest wait between two of its ticks (input waits as long).
void BM_PencereBekler(benchmark::State& st) {
    logoDosyasi();
    auto vt = veritabani(st);
    if (!vt) return;
    qint64 enUzun = 0;
    int ilerleme = 0;
    for (auto _ : st) {
        st.PauseTiming();
        vt->dm().vt().Calistir(QStringLiteral("DELETE FROM MUSTERILER"));
        st.ResumeTiming();
        TLogoEsitlemeIsi is;
        QEventLoop dongu;
        QObject::connect(&is, &TLogoEsitlemeIsi::bitti, &dongu, [&dongu] { dongu.quit(); });
        QObject::connect(&is, &TLogoEsitlemeIsi::ilerleme, &dongu, [&ilerleme] { ++ilerleme; });
        QElapsedTimer saat;
        QTimer tik;
        tik.setInterval(10);
        QObject::connect(&tik, &QTimer::timeout, &dongu,
                         [&] { enUzun = qMax(enUzun, saat.restart()); });
        TLogoKaynagi k;
        k.sqliteDosyasi = logoDosyasi();
        if (!is.Baslat(TEsitlemeTuru::Musteriler, k, vt->dm().vt().baglanti().connectionName(),
                       QStringLiteral("010"))) {
            st.SkipWithError("not started");
            break;
        }
        saat.start();
        tik.start();
        dongu.exec();
    }
    st.counters["en_uzun_bekleme_ms"] = double(enUzun);
    st.counters["ilerleme_sinyali"] = ilerleme;
}
BENCHMARK(BM_PencereBekler)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
