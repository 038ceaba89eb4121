// The way into the program: the login window on screen, and from "&Tamam" on an
// up-to-date database to the main window on screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "access/hesaplar.h"
#include "access/oturum.h"
#include "access/ui/formlogin.h"
#include "core/yetki.h"
#include "testvt.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "workspace/formana.h"

namespace {
int g_argc = 1;
char g_ad[] = "Dorvanta";
char* g_argv[] = {g_ad, nullptr};

// As the program starts: the application object, its look and its Turkish texts.
void uygulamaHazirla() {
    if (qApp) return;
    auto* app = new QApplication(g_argc, g_argv);
    UygulamaGorunumunuKur(*app);
    ArayuzuTurkcelestir();
}

void gosterVeBekle(QWidget* w) {
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) qWarning("pencere ekrana gelmedi");
}

// A database with the schema, and a per-user settings file of its own.
std::unique_ptr<TTestVeritabani> veritabaniHazirla(benchmark::State& st) {
    uygulamaHazirla();
    auto vt = std::make_unique<TTestVeritabani>();
    if (!vt->hazir()) {
        st.SkipWithError(qPrintable(vt->hata()));
        return nullptr;
    }
    vt->dm().ayarlar().kisisel().setYol(
        QDir(vt->klasor()).filePath(QStringLiteral("kisi/Dorvanta.ini")));
    return vt;
}

// The first iteration pays for the application object as a program start does.
void BM_GirisPenceresiAcilir(benchmark::State& st) {
    for (auto _ : st) {
        uygulamaHazirla();
        Tdm1 modul;
        TformLogin f;
        gosterVeBekle(&f);
        benchmark::DoNotOptimize(f.isVisible());
    }
}
BENCHMARK(BM_GirisPenceresiAcilir)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Name("ilk_giris_penceresi");
BENCHMARK(BM_GirisPenceresiAcilir)->Unit(benchmark::kMillisecond)->Name("giris_penceresi");

void BM_TamamdanAnaPencereye(benchmark::State& st) {
    const auto vtp = veritabaniHazirla(st);
    if (!vtp) return;
    TTestVeritabani& vt = *vtp;
    TTestMesajlari m;
    qint64 sorgular = 0;
    for (auto _ : st) {
        st.PauseTiming();
        vt.dm().vt().BaglantiyiKapat();
        auto* giris = new TformLogin;
        giris->checkYerel->setChecked(true);
        giris->edVeritabani->setText(vt.bilgi().veritabani);
        giris->edKullaniciAdi->setText(QStringLiteral("admin"));
        giris->edKullaniciParola->setText(TTestVeritabani::yoneticiParolasi());
        gosterVeBekle(giris);
        const qint64 once = vt.dm().vt().sorguSayaci();
        st.ResumeTiming();

        giris->buTamam->click();
        if (giris->result() != QDialog::Accepted) {
            st.SkipWithError("giriş başarısız");
            break;
        }
        delete giris;
        auto* ana = new TformAna;
        gosterVeBekle(ana);

        st.PauseTiming();
        sorgular = vt.dm().vt().sorguSayaci() - once;
        m.cevaplar << true;
        ana->close();
        delete ana;
        st.ResumeTiming();
    }
    st.counters["sorgu"] = double(sorgular);
}
BENCHMARK(BM_TamamdanAnaPencereye)->Unit(benchmark::kMillisecond)->Name("tamam_ana_pencere");
// The main window's own start, signed in already.
void BM_AnaPencere(benchmark::State& st) {
    const auto vtp = veritabaniHazirla(st);
    if (!vtp) return;
    TTestVeritabani& vt = *vtp;
    vt.dm().oturum().Ac(QStringLiteral("admin"), 1);
    TTestMesajlari m;
    for (auto _ : st) {
        auto* ana = new TformAna;
        gosterVeBekle(ana);
        st.PauseTiming();
        m.cevaplar << true;
        ana->close();
        delete ana;
        st.ResumeTiming();
    }
}
BENCHMARK(BM_AnaPencere)->Unit(benchmark::kMillisecond)->Name("ana_pencere");

// Checking the administrator's password: the stored form is a slow hash on purpose.
void BM_KullaniciGirisi(benchmark::State& st) {
    TTestVeritabani vt;
    if (!vt.hazir()) {
        st.SkipWithError(qPrintable(vt.hata()));
        return;
    }
    for (auto _ : st)
        benchmark::DoNotOptimize(
            KullaniciGirisi(QStringLiteral("admin"), TTestVeritabani::yoneticiParolasi()));
}
BENCHMARK(BM_KullaniciGirisi)->Unit(benchmark::kMillisecond)->Name("kullanici_girisi");

// Signing in on a server, from no connection to a signed-in user: as SYSDBA with the
// password checked against the stored hash, and in accounts mode as the user's own
// account (the server checks the password; the role of the last sign-in first).
// Needs the test server of scripts/test (DORVANTA_TEST_SERVER).
void BM_SunucuGirisi(benchmark::State& st, bool hesapla) {
    if (!TTestVeritabani::sunucuVar()) {
        st.SkipWithError("Firebird test sunucusu yok (DORVANTA_TEST_SERVER)");
        return;
    }
    SistemProgramiOlarakCalis();
    TTestVeritabani vt(-1, TTestVeritabani::Tur::Sunucu);
    if (!vt.hazir()) {
        st.SkipWithError(qPrintable(vt.hata()));
        return;
    }
    QString parola = TTestVeritabani::yoneticiParolasi();
    if (hesapla) {
        const TDegerSonucu<TEtkinlestirmeSonucu> r = HesaplariEtkinlestir(QString());
        if (!r || r->parolalar.isEmpty()) {
            st.SkipWithError(qPrintable(r.mesaj()));
            return;
        }
        parola = r->parolalar.first().parola;
    }
    for (auto _ : st) {
        st.PauseTiming();
        vt.dm().vt().BaglantiyiKapat();
        st.ResumeTiming();
        bool bulundu = false;
        if (hesapla) {
            bulundu = HesapGirisi(vt.dm().vt(), vt.bilgi(), QStringLiteral("admin"), parola,
                                  HesapRolleri::Yonetici)
                          .giris.bulundu;
        } else {
            bulundu = vt.dm().vt().Baglan(vt.bilgi()) &&
                      KullaniciGirisi(QStringLiteral("admin"), parola).bulundu;
        }
        if (!bulundu) {
            st.SkipWithError("giriş başarısız");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_SunucuGirisi, sysdba, false)
    ->Unit(benchmark::kMillisecond)
    ->Name("sunucu_girisi_sysdba");
BENCHMARK_CAPTURE(BM_SunucuGirisi, hesap, true)
    ->Unit(benchmark::kMillisecond)
    ->Name("sunucu_girisi_hesap");
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
