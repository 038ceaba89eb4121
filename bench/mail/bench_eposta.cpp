// Sending a stored quote of 500 lines by e-mail to an SMTP server on 127.0.0.1
// (aiosmtpd, as the tests run it): the part on the window's thread (draft and job
// read from the database and the settings), the sending thread's part (PDF,
// message, SMTP), and the longest time the window's thread went without running
// its events while the sending thread worked (a 1 ms timer ticks meanwhile).
//
//   build/bench/bench_eposta --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <memory>

#include "mail/epostaayarlari.h"
#include "mail/mime.h"
#include "mail/teklifeposta.h"
#include "quotes/teklifdeposu.h"
#include "quotes/teklifsutunlari.h"
#include "testvt.h"

namespace {

// Shared by both benchmarks and filled once by hazirla; an empty hata after that means everything
// is ready.
struct TOrtam {
    std::unique_ptr<TTestVeritabani> vt;
    // Passed to the SMTP script as its second argument.
    QTemporaryDir gelenler;
    QProcess sunucu;
    // Key of the saved 500-line quote; stays 0 until saving succeeds.
    int anahtar = 0;
    QString hata;
};

// Lives until the program exits, after QGuiApplication is gone, so main clears its server and
// database by hand first.
TOrtam& ortam() {
    static TOrtam o;
    return o;
}

int teklifYaz(int n) {
    TTeklifDeposu depo;
    depo.setKullanici(QStringLiteral("bench"));
    TTeklifBelgesi b;
    if (!depo.YeniTeklifHazirla(b)) return 0;
    TTeklif& t = b.teklif;
    t.setDeger(Teklifler::TEKLIF_KONU, QStringLiteral("Kompresör teklifi"));
    t.setDeger(Teklifler::MUSTERI_AD, QStringLiteral("Işık Lojistik A.Ş."));
    t.setDeger(Teklifler::MUSTERI_EPOSTA, QStringLiteral("ayse@isiklojistik.com.tr"));
    b.setNumaraElle(QStringLiteral("2026-00301"));
    for (int i = 0; i < n; ++i) {
        TTeklifSatiri s;
        s.urunKod = QStringLiteral("KMP-%1").arg(i, 5, 10, QLatin1Char('0'));
        s.urunAd = QStringLiteral("Vidalı kompresör yedek parçası %1").arg(i);
        s.urunAciklama = i % 7 == 0 ? QStringLiteral("Özel sipariş; teslim 3 hafta.") : QString();
        s.urunSatisBirim = QStringLiteral("Ad.");
        s.teklifMiktar = 1 + i % 9;
        s.teklifFiyat = 125.5 + i;
        s.urunSatisKdvOran = 20;
        b.SatirEkle(s);
    }
    // Totals are computed before saving so that the stored quote carries them.
    b.TumunuHesapla();
    return depo.TeklifiKaydet(b).basarili() ? b.teklif.anahtar() : 0;
}

// Only the first call does the work; later calls return the first outcome without trying again.
// Each failure stores its message in hata, and the assignment-then-isEmpty form returns false with
// it.
bool hazirla() {
    TOrtam& o = ortam();
    if (o.vt) return o.hata.isEmpty();
    o.vt = std::make_unique<TTestVeritabani>();
    if (!o.vt->hazir()) return (o.hata = o.vt->hata()).isEmpty();
    o.sunucu.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(DORVANTA_MAIL_TEST_KLASORU "/smtpsunucu.py"), o.gelenler.path()});
    int port = 0;
    // Reads the server's output line by line, each wait up to 30 s, until a line such as "PORT
    // 2525" gives 2525; if output stops first, port stays 0.
    while (port == 0 && o.sunucu.waitForReadyRead(30000)) {
        const QByteArray satir = o.sunucu.readLine().trimmed();
        if (satir.startsWith("PORT ")) port = satir.mid(5).toInt();
    }
    if (port == 0) return (o.hata = QStringLiteral("SMTP sunucusu başlamadı")).isEmpty();
    TEpostaAyarlari a;
    a.sunucu = QStringLiteral("127.0.0.1");
    a.port = port;
    a.guvenlik = QStringLiteral("yok");
    a.gonderenAdres = QStringLiteral("satis@dorvanta.com.tr");
    // The SMTP settings go into the shared settings, from which the draft and job are read later.
    if (!a.Yaz(o.vt->dm().ayarlar().ortak())) o.hata = QStringLiteral("ayarlar yazılamadı");
    o.anahtar = teklifYaz(500);
    if (o.anahtar == 0) o.hata = QStringLiteral("teklif yazılamadı");
    return o.hata.isEmpty();
}

// One send as the compose window does it, timed by part.
void BM_Gonder500(benchmark::State& st) {
    // Returning the void result of SkipWithError ends the benchmark there.
    if (!hazirla()) return st.SkipWithError(ortam().hata.toUtf8().constData());
    double pencere = 0, gonderim = 0, enUzunAra = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        // The window's part: draft, then job; a failed draft's result is passed on as the job's
        // error.
        const TDegerSonucu<TEpostaTaslagi> taslak = TaslakHazirla(ortam().anahtar);
        const TDegerSonucu<TGonderimIsi> is = taslak ? IsHazirla(*taslak) : taslak.sonuc();
        if (!is) return st.SkipWithError(is.mesaj().toUtf8().constData());
        pencere = t.nsecsElapsed() / 1e6;

        // The sending thread, while the window's thread runs its events.
        TDegerSonucu<TGonderimSonucu> r = TSonuc::hata(QStringLiteral("gönderilmedi"));
        // This thread runs its event loop until the sending thread finishes; each 1 ms tick
        // records the time since the previous one, so the largest value is the longest stretch
        // without events.
        QEventLoop dongu;
        QElapsedTimer tik, g;
        qint64 enUzun = 0;
        QTimer saat;
        saat.setInterval(1);
        QObject::connect(&saat, &QTimer::timeout, &dongu,
                         [&] { enUzun = qMax(enUzun, tik.restart()); });
        // Gonder runs on the new thread and writes r by reference; r is read only after wait
        // returns.
        QThread* is2 = QThread::create([&] { r = Gonder(*is); });
        QObject::connect(is2, &QThread::finished, &dongu, &QEventLoop::quit);
        g.start();
        tik.start();
        saat.start();
        is2->start();
        dongu.exec();
        saat.stop();
        // Waiting after the loop ends makes sure the thread's function has returned before r is
        // read and the thread object deleted.
        is2->wait();
        delete is2;
        gonderim = g.nsecsElapsed() / 1e6;
        if (!r) return st.SkipWithError(r.mesaj().toUtf8().constData());
        enUzunAra = double(enUzun);
    }
    // Counters hold the last iteration's values, not averages.
    st.counters["window_ms"] = pencere;
    st.counters["send_ms"] = gonderim;
    st.counters["longest_gap_ms"] = enUzunAra;
}
BENCHMARK(BM_Gonder500)->Unit(benchmark::kMillisecond)->Iterations(5);

// The message alone: 500-line PDF attached, base64, headers.
void BM_Mesaj500(benchmark::State& st) {
    if (!hazirla()) return st.SkipWithError(ortam().hata.toUtf8().constData());
    // Draft and job are built once, outside the loop, so only assembling the message is timed; the
    // fixed message id keeps every round's input the same.
    const TDegerSonucu<TGonderimIsi> is = IsHazirla(*TaslakHazirla(ortam().anahtar));
    if (!is) return st.SkipWithError(is.mesaj().toUtf8().constData());
    const TDegerSonucu<TEpostaMesaji> m = MesajHazirla(*is);
    if (!m) return st.SkipWithError(m.mesaj().toUtf8().constData());
    qsizetype boy = 0;
    for (auto _ : st) {
        const QByteArray b = Mime::MesajOlustur(*m, QStringLiteral("<1@x.com>"));
        boy = b.size();
        benchmark::DoNotOptimize(b.constData());
    }
    st.counters["message_KiB"] = double(boy) / 1024;
}
BENCHMARK(BM_Mesaj500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Overrides any platform already set, so the run never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ortam().sunucu.closeWriteChannel();
    ortam().sunucu.waitForFinished(10000);
    // Frees the database while the application object in main still exists.
    ortam().vt.reset();
    return 0;
}
