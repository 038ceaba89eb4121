// Creating the whole schema in an empty database: through the program's own
// upgrade, and through isql-fb running the same statements, side by side.
// Also the cost of connecting to a database that is already up to date.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/betik.h"
#include "core/dm1.h"
#include "core/dmveritabani.h"
#include "core/vtolustur.h"

namespace {
// Points at the temporary folder owned by main, set before any benchmark runs; every database file
// of this program is made inside it, so all of them go away when main returns.
QTemporaryDir* g_klasor = nullptr;
// Gives each new file its own name: the first call of yeniDosya yields b1.fdb, the second b2.fdb,
// and so on.
int g_sayi = 0;

// Only names a local file; the file itself does not exist yet and the caller creates it with
// VeritabaniDosyasiOlustur.
TBaglantiBilgisi yeniDosya() {
    TBaglantiBilgisi b;
    b.yerel = true;
    b.veritabani = QDir(g_klasor->path()).filePath(QStringLiteral("b%1.fdb").arg(++g_sayi));
    return b;
}

// The same statements as an isql script, each committed like the program does.
QString isqlBetigi(const TBaglantiBilgisi& b) {
    // The module is used here only to fetch the script text of each version.
    TdmVeritabani modul(QStringLiteral("4721"));
    // With AUTODDL on, isql commits each DDL statement by itself, as the program's upgrade does.
    QString s = QStringLiteral("SET NAMES UTF8;\nCONNECT '%1' USER 'SYSDBA';\nSET AUTODDL ON;\n")
                    .arg(b.veritabani);
    for (int n = 1; n <= TdmVeritabani::SonSurum(); ++n) {
        for (const QString& komut : BetikBol(modul.SurumBetigi(n))) {
            // A statement with BEGIN anywhere in it holds semicolons of its own, so the terminator
            // is switched to ^ around it; otherwise isql would cut the body at its first inner
            // semicolon.
            if (komut.contains(QLatin1String("BEGIN"), Qt::CaseInsensitive))
                s += QStringLiteral("SET TERM ^ ;\n") + komut + QStringLiteral("^\nSET TERM ; ^\n");
            else
                s += komut + QStringLiteral(";\n");
            s += QStringLiteral("COMMIT;\n");
        }
        // After all of version n, the stored version number becomes n, so the resulting file
        // records the same version as the program's upgrade leaves.
        s += QStringLiteral("UPDATE AYARLAR SET VTSURUMNU=%1;\nCOMMIT;\n").arg(n);
    }
    return s;
}

// Only choosing the file name is paused; creating the file, connecting and the whole upgrade are
// timed, and any version other than the last counts as an error.
void BM_SemaProgram(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        const TBaglantiBilgisi b = yeniDosya();
        st.ResumeTiming();
        VeritabaniDosyasiOlustur(b);
        Tdm1 dm;
        dm.vt().Baglan(b);
        TdmVeritabani modul(QStringLiteral("4721"));
        if (modul.Guncelle() != TdmVeritabani::SonSurum()) st.SkipWithError("upgrade failed");
    }
}

// The script is written outside the timing, so the timed part is the file creation plus the
// isql-fb process, its own start included.
void BM_SemaIsql(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        const TBaglantiBilgisi b = yeniDosya();
        const QString yol = b.veritabani + QStringLiteral(".sql");
        QFile f(yol);
        f.open(QIODevice::WriteOnly);
        f.write(isqlBetigi(b).toUtf8());
        f.close();
        st.ResumeTiming();
        VeritabaniDosyasiOlustur(b);
        QProcess p;
        p.start(QStringLiteral("isql-fb"),
                {QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-i"), yol});
        // Waits with no time limit; -b makes isql stop at its first error, so a failed statement
        // shows as a nonzero exit code.
        p.waitForFinished(-1);
        if (p.exitCode() != 0) st.SkipWithError(p.readAllStandardError().constData());
    }
}

// The static file is created and upgraded only on the first call, outside the loop; each iteration
// then connects to this up-to-date file and runs the version check.
void BM_BaglanVeSurum(benchmark::State& st) {
    static TBaglantiBilgisi hazir;
    if (hazir.veritabani.isEmpty()) {
        hazir = yeniDosya();
        VeritabaniDosyasiOlustur(hazir);
        Tdm1 dm;
        dm.vt().Baglan(hazir);
        TdmVeritabani(QStringLiteral("4721")).Guncelle();
    }
    for (auto _ : st) {
        Tdm1 dm;
        dm.vt().Baglan(hazir);
        // Read after Baglan, so the counter shows only the statements the version check itself
        // runs, not those of connecting.
        const qint64 once = dm.vt().sorguSayaci();
        benchmark::DoNotOptimize(VeritabaniniGuncelle());
        st.counters["statements"] = static_cast<double>(dm.vt().sorguSayaci() - once);
    }
}

// Connecting alone to an empty file, as the baseline for BM_BaglanVeSurum.
void BM_Baglan(benchmark::State& st) {
    TBaglantiBilgisi b = yeniDosya();
    VeritabaniDosyasiOlustur(b);
    for (auto _ : st) {
        Tdm1 dm;
        dm.vt().Baglan(b);
    }
}
}  // namespace

// Fixed iteration counts, because every iteration of the first two leaves another database file in
// the folder.
BENCHMARK(BM_SemaProgram)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SemaIsql)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Baglan)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BaglanVeSurum)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir klasor;
    g_klasor = &klasor;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
