#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSocketNotifier>
#include <csignal>

#include "core/dm1.h"
#include "core/yetki.h"
#include "core/yollar.h"
#include "service/zelvora.h"

namespace {

int sinyalSoketi[2] = {-1, -1};

void sinyalGeldi(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(sinyalSoketi[0], &c, 1);
}

}  // namespace

// The rate-update service. Without switches it runs until systemd stops it;
// /install and /uninstall (also --install, --uninstall) register or remove it,
// /silent suppresses the confirmation.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The service works with the database administrator's password; no user signs in.
    SistemProgramiOlarakCalis();
    QStringList args = app.arguments().mid(1);
    // The system installation's unit, written by the package build: the same text
    // that --install writes, for the program in the system program folder.
    if (args.size() == 2 && args[0] == QLatin1String("--unit-file")) {
        QString hata;
        const QString metin = Zelvora::UniteMetni(
            QDir(Yollar::SistemProgramKlasoru()).filePath(Zelvora::HizmetAdi()), &hata);
        QSaveFile f(args[1]);
        if (metin.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(metin.toUtf8()) < 0 ||
            !f.commit()) {
            std::fprintf(stderr, "Hizmet birimi yazılamadı: %s %s\n", qPrintable(args[1]),
                         qPrintable(hata));
            return 1;
        }
        return 0;
    }
    bool kur = false, kaldir = false, sessiz = false;
    for (const QString& a : args) {
        const QString s = a.toLower();
        if (s == QLatin1String("/install") || s == QLatin1String("--install"))
            kur = true;
        else if (s == QLatin1String("/uninstall") || s == QLatin1String("--uninstall"))
            kaldir = true;
        else if (s == QLatin1String("/silent") || s == QLatin1String("--silent"))
            sessiz = true;
        else {
            std::fprintf(
                stderr,
                "Bilinmeyen seçenek: %s\nKullanım: zelvora [/install | /uninstall] [/silent]\n",
                a.toLocal8Bit().constData());
            return 2;
        }
    }
    Tdm1 modul;
    if (kur && kaldir) {
        std::fputs("/install ve /uninstall birlikte kullanılamaz.\n", stderr);
        return 2;
    }
    if (kur) return Zelvora::Kur(QCoreApplication::applicationFilePath(), sessiz);
    if (kaldir) return Zelvora::Kaldir(sessiz);

    // systemd stops the service with SIGTERM: end the loop so the connection closes cleanly.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sinyalSoketi) == 0) {
        auto* bildirim = new QSocketNotifier(sinyalSoketi[1], QSocketNotifier::Read, &app);
        QObject::connect(bildirim, &QSocketNotifier::activated, &app, [] {
            char c;
            [[maybe_unused]] const ssize_t n = ::read(sinyalSoketi[1], &c, 1);
            QCoreApplication::quit();
        });
        struct sigaction sa {};
        sa.sa_handler = sinyalGeldi;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
        std::signal(SIGHUP, SIG_IGN);  // settings are read anew every tick anyway
    }

    TZelvora hizmet(modul, Yollar::KurulumAyarDosyasi());
    hizmet.Baslat();
    std::fprintf(stderr, "%s başladı.\n", Zelvora::GorunenAd().toUtf8().constData());
    const int sonuc = app.exec();
    modul.vt().BaglantiyiKapat();
    return sonuc;
}
