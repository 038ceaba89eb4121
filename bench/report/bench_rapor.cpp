// The quote printout: a stored quote of 500 or 5,000 lines to a PDF file through
// `dorvanta-cli quote pdf` (the whole process: start, connect, read, lay out,
// write), its peak memory through /usr/bin/time -v, and, side by side, LibreOffice
// converting the same quote's HTML export to PDF. Also the layout and PDF writing
// alone, in this process.
//
//   build/bench/bench_rapor --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"
#include "report/raporteklif.h"
#include "testvt.h"

namespace {

// State shared by every benchmark in the process and filled once by hazirla. It holds the
// temporary folder with the command-line copy and the output files, the test database, the stored
// quote keys by line count, and the first error. Once that error is set, every later run is
// skipped.
struct TOrtam {
    QTemporaryDir klasor;
    std::unique_ptr<TTestVeritabani> vt;
    QString cli;
    std::map<int, int> anahtarlar;  // lines → key
    QString hata;
};

// A function-local static: it is built on first use and would be destroyed after main returns
// unless main resets it first.
TOrtam& ortam() {
    static TOrtam o;
    return o;
}

// A draft with n lines as a quote has them: codes, two-line descriptions now and
// then, units, discounts; with bank block and payment method.
int teklifYaz(int n) {
    // Saves through the shared environment's database connection, as user "bench".
    TTeklifDeposu depo(ortam().vt->dm().vt().baglanti());
    depo.setKullanici(QStringLiteral("bench"));
    TTeklifBelgesi b;
    TTeklif& t = b.teklif;
    t.setDeger(Teklifler::TEKLIF_TARIH, QDate(2011, 3, 5));
    t.setDeger(Teklifler::TEKLIF_MIAT, QDate(2011, 3, 15));
    t.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("Konveyör hattı yenileme"));
    t.setDeger(Teklifler::TEKLIF_KUR_BIRIM, QStringLiteral("TL"));
    t.setDeger(Teklifler::MUSTERI_AD, QStringLiteral("Ege Makina Sanayi ve Ticaret A.Ş."));
    t.setDeger(Teklifler::MUSTERI_ADRES, QStringLiteral("Atatürk Cad. No:5 Bornova İzmir"));
    t.setDeger(Teklifler::MUSTERI_TELEFON1, QStringLiteral("0232 111 22 33"));
    t.setDeger(Teklifler::MUSTERI_ILGILI, QStringLiteral("Ayşe Çelik"));
    t.setDeger(Teklifler::ODEME_SEKLI, QStringLiteral("%30 peşin, kalanı teslimde"));
    t.setDeger(Teklifler::RAPOR_BANKA_SATIR, 1);
    // Every fourth line (i % 4 == 0) gets the long two-line description. The quantity cycles from
    // 1 to 37, the unit is "m" on every third line, and the line discount steps through 0, 2.5, 5,
    // 7.5 and 10. For i = 1 the price is 12.5 + 7919 / 100.0 = 91.69.
    for (int i = 0; i < n; ++i) {
        TTeklifSatiri s;
        s.urunKod = QStringLiteral("U%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        s.urunAciklama = i % 4 == 0 ? QStringLiteral(
                                          "Redüktör %1 tip, flanşlı, IP65 koruma "
                                          "sınıfı, çift kademeli dişli kutusu ile")
                                          .arg(40 + i % 200)
                                    : QStringLiteral("Rulman yatağı %1 mm").arg(10 + i % 90);
        s.teklifMiktar = 1 + i % 37;
        s.urunSatisBirim = i % 3 ? QStringLiteral("Ad.") : QStringLiteral("m");
        s.teklifFiyat = 12.5 + (i * 7919 % 100000) / 100.0;
        s.teklifIndirimOran = (i % 5) * 2.5;
        s.urunSatisKdvOran = 20;
        b.SatirEkle(s);
    }
    b.ToplamlariHesapla();
    const TKayitSonucu r = depo.TeklifiKaydet(b);
    // A failed save leaves its message in the shared error and the key is 0. hazirla then skips
    // this benchmark and every later one.
    if (!r.basarili()) ortam().hata = r.mesaj();
    return r.basarili() ? t.anahtar() : 0;
}

bool hazirla(benchmark::State& st) {
    TOrtam& o = ortam();
    // The database is built only on the first call; later calls only check the stored error.
    if (!o.vt) {
        o.vt = std::make_unique<TTestVeritabani>();
        if (!o.vt->hazir()) {
            o.hata = o.vt->hata();
        } else {
            QSqlQuery q(o.vt->dm().vt().baglanti());
            // Sets the firm name and bank block in the settings table so the printout shows them.
            // Any error lands in o.hata and skips the runs.
            SorguCalistir(q, QStringLiteral("UPDATE AYARLAR SET FIRMA_AD = ?, RAPOR_BANKA = ?"),
                          {QStringLiteral("Norvek Mühendislik Ltd. Şti."),
                           QStringLiteral("<b>Ziraat Bankası</b>\nIBAN: TR00 0001 0002 0003")},
                          &o.hata);
            // Both quotes, of 500 and 5,000 lines, are stored during the same setup. Their keys
            // are what the command line is given.
            for (int n : {500, 5000}) o.anahtarlar[n] = teklifYaz(n);
            // The embedded engine opens the file for one process at a time.
            o.vt->dm().vt().BaglantiyiKapat();
            // The command-line program runs from a copy inside the temporary folder, and the
            // folder is removed at the end of main.
            o.cli = o.klasor.filePath(QStringLiteral("dorvanta-cli"));
            QFile::copy(QStringLiteral(DORVANTA_BIN_DIR "/dorvanta-cli"), o.cli);
        }
    }
    if (!o.hata.isEmpty()) {
        st.SkipWithError(o.hata.toUtf8().constData());
        return false;
    }
    return true;
}

// Runs a program under /usr/bin/time -v; wall time in seconds and peak memory in MiB.
bool olc(const QString& program, const QStringList& arg, double* saniye, double* mib,
         QString* hata) {
    // Standard error is kept separate because time -v writes its report there, after the program's
    // own error output.
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    // The timer covers the whole child process, including time itself, from start to exit.
    t.start();
    p.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-v"), program} + arg);
    // Waits at most 600,000 ms, ten minutes. A time-out or a non-zero exit returns the last 400
    // characters of standard error as the message.
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        *hata = QString::fromUtf8(p.readAllStandardError()).right(400);
        return false;
    }
    *saniye = t.nsecsElapsed() / 1e9;
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // time reports the peak in kilobytes, so 204800 becomes 200 MiB. If that line is missing, the
    // peak is 0.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Maximum resident set size \\(kbytes\\): (\\d+)"))
            .match(err);
    *mib = m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
    return true;
}

void cliOlc(benchmark::State& st, const QString& bicim) {
    if (!hazirla(st)) return;
    TOrtam& o = ortam();
    const int n = int(st.range(0));
    // Output goes to names such as cli-500.pdf or cli-5000.xlsx in the temporary folder. Each
    // round writes the same file again.
    const QString pdf = o.klasor.filePath(QStringLiteral("cli-%1.").arg(n) + bicim);
    double enCok = 0;
    for (auto _ : st) {
        double s = 0, mib = 0;
        QString hata;
        // Exports the stored quote for this line count in the chosen format, opening the database
        // file with the embedded engine.
        if (!olc(o.cli,
                 {QStringLiteral("--embedded"), QStringLiteral("--database"),
                  o.vt->bilgi().veritabani, QStringLiteral("quote"), bicim,
                  QString::number(o.anahtarlar[n]), QStringLiteral("--out"), pdf},
                 &s, &mib, &hata)) {
            st.SkipWithError(hata.toUtf8().constData());
            return;
        }
        // Under UseManualTime, this wall time of the child process is what the benchmark reports.
        st.SetIterationTime(s);
        // The largest peak over all rounds is reported, not the mean.
        enCok = qMax(enCok, mib);
    }
    st.counters["peak_MiB"] = enCok;
    // Size of the file written by the last round.
    st.counters["file_KiB"] = QFileInfo(pdf).size() / 1024.0;
}
void BM_CliPdf(benchmark::State& st) {
    cliOlc(st, QStringLiteral("pdf"));
}
// The same reading without the PDF writer: what the data costs.
void BM_CliHtml(benchmark::State& st) {
    cliOlc(st, QStringLiteral("html"));
}
void BM_CliXlsx(benchmark::State& st) {
    cliOlc(st, QStringLiteral("xlsx"));
}
// Fixed round counts: three each for HTML and XLSX, five for PDF.
BENCHMARK(BM_CliHtml)
    ->Arg(500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CliXlsx)
    ->Arg(500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CliPdf)
    ->Arg(500)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// LibreOffice converting the same quote, exported as HTML by the command line, to PDF.
void BM_LibreOfficeHtmlPdf(benchmark::State& st) {
    if (!hazirla(st)) return;
    // Skipped when no soffice program is found on the search path.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        st.SkipWithError("LibreOffice (soffice) is not installed");
        return;
    }
    TOrtam& o = ortam();
    const int n = int(st.range(0));
    const QString html = o.klasor.filePath(QStringLiteral("lo-%1.html").arg(n));
    const QString cikis = o.klasor.filePath(QStringLiteral("lo"));
    QDir().mkpath(cikis);
    double s = 0, mib = 0;
    QString hata;
    // The HTML input is produced once by the command line, outside the measured loop. The time and
    // peak it reports are overwritten below.
    if (!olc(o.cli,
             {QStringLiteral("--embedded"), QStringLiteral("--database"), o.vt->bilgi().veritabani,
              QStringLiteral("quote"), QStringLiteral("html"), QString::number(o.anahtarlar[n]),
              QStringLiteral("--out"), html},
             &s, &mib, &hata)) {
        st.SkipWithError(hata.toUtf8().constData());
        return;
    }
    // A profile of its own, made before the measured runs (its first start sets it up).
    const QStringList arg = {QStringLiteral("-env:UserInstallation=file://") +
                                 o.klasor.filePath(QStringLiteral("lo-profil")),
                             QStringLiteral("--headless"),
                             QStringLiteral("--convert-to"),
                             QStringLiteral("pdf"),
                             QStringLiteral("--outdir"),
                             cikis,
                             html};
    // This first, untimed conversion's figures are discarded; only the loop below is reported.
    if (!olc(soffice, arg, &s, &mib, &hata)) {
        st.SkipWithError(hata.toUtf8().constData());
        return;
    }
    double enCok = 0;
    for (auto _ : st) {
        if (!olc(soffice, arg, &s, &mib, &hata)) {
            st.SkipWithError(hata.toUtf8().constData());
            return;
        }
        st.SetIterationTime(s);
        enCok = qMax(enCok, mib);
    }
    st.counters["peak_MiB"] = enCok;
}
// Only the 500-line quote is converted.
BENCHMARK(BM_LibreOfficeHtmlPdf)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The resident memory of this process (MiB).
double rssMib() {
    // Linux only: VmRSS in /proc/self/status is given in kB. An unreadable file or a missing line
    // gives 0.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+) kB"))
                                          .match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

// Layout and PDF writing alone, the quote already read; what reading and writing
// add to the resident memory.
void BM_PdfYaz(benchmark::State& st) {
    if (!hazirla(st)) return;
    TOrtam& o = ortam();
    const int n = int(st.range(0));
    // Baseline before the quote is read.
    const double bas = rssMib();
    // hazirla closed the connection for the child processes. It is opened here for the read and
    // closed again below, so command-line runs can still open the file.
    o.vt->dm().vt().Baglan(o.vt->bilgi());
    TraporTeklif r;
    TSonuc y;
    {
        // The reader lives in its own scope, so it is destroyed before the connection closes. r
        // keeps only the data handed over through setVeri.
        TraporTeklif okuyan(o.vt->dm().vt().baglanti());
        y = okuyan.Yukle(o.anahtarlar[n]);
        r.setVeri(okuyan.veri());
    }
    o.vt->dm().vt().BaglantiyiKapat();
    if (!y) {
        st.SkipWithError(y.mesaj().toUtf8().constData());
        return;
    }
    const double okununca = rssMib();
    const QString pdf = o.klasor.filePath(QStringLiteral("ic-%1.pdf").arg(n));
    // Only layout and PDF writing are timed, and each round rewrites the same file.
    for (auto _ : st) {
        const TSonuc s = r.PdfAktar(pdf);
        if (!s) st.SkipWithError(s.mesaj().toUtf8().constData());
    }
    st.counters["pages"] = r.sayfaSayisi();
    // read_MiB is the growth caused by reading; written_MiB is the further growth still present
    // after all PDF rounds.
    st.counters["read_MiB"] = okununca - bas;
    st.counters["written_MiB"] = rssMib() - okununca;
}
BENCHMARK(BM_PdfYaz)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Offscreen is forced here unconditionally, whereas the other programs keep a platform that is
    // already set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before the application goes: the database and the temporary folder.
    ortam().vt.reset();
    ortam().klasor.remove();
    return 0;
}
