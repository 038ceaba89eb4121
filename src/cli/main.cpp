/*
 * Entry point of the command line. It builds the application, switches to the system program's
 * identity, points the settings at the installation's shared file and takes the connection from
 * it. It then removes the global connection options from the arguments, wherever they stand, and
 * hands the remaining words to a registered command. Each command registers itself by constructing
 * a static TCliKomut, which puts it into a function-local map. That map is the only list used both
 * for dispatch and for the usage text.
 */
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QMap>
#include <iostream>
#include <string>

#include "cli/cli.h"
#include "cli/uygulama.h"
#include "core/yetki.h"
#include "core/yollar.h"

namespace {
// One registered command: its usage line for the help text and the function that runs it.
struct Kayit {
    QString kullanim;
    TCliIslev islev;
};
// A function-local static is built on first call, so commands constructed during static
// initialisation in other files find the map ready.
QMap<QString, Kayit>& kayitlar() {
    static QMap<QString, Kayit> k;
    return k;
}
}  // namespace

TCliKomut::TCliKomut(const QString& ad, const QString& kullanim, TCliIslev islev) {
    // A second command of the same name replaces the first.
    kayitlar().insert(ad, Kayit{kullanim, std::move(islev)});
}

bool TCliOrtam::baglan() {
    QString hata;
    if (!dm1->vt().Baglan(baglanti, &hata)) {
        err << "Bağlantı kurulamadı: " << hata << Qt::endl;
        return false;
    }
    return true;
}

QString CliGizliSatirOku() {
    // Echo is turned off only for a terminal; piped input is read as it comes.
    const bool terminal = isatty(STDIN_FILENO);
    termios eski{};
    if (terminal) {
        tcgetattr(STDIN_FILENO, &eski);
        termios yeni = eski;
        yeni.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &yeni);
    }
    std::string satir;
    std::getline(std::cin, satir);
    if (terminal) {
        // The old settings are restored before the newline is written, since the Enter the user
        // typed was not echoed.
        tcsetattr(STDIN_FILENO, TCSANOW, &eski);
        std::cerr << std::endl;
    }
    // Trailing carriage returns are dropped, so piped input "gizli\r\n" gives "gizli".
    QString s = QString::fromStdString(satir);
    while (s.endsWith(QLatin1Char('\r'))) s.chop(1);
    return s;
}

static void kullanimYaz(QTextStream& s) {
    s << "Kullanım: dorvanta-cli [--server SUNUCU] [--database YOL] [--embedded] KOMUT "
         "...\n\nKomutlar:\n";
    // QMap keeps its keys sorted, so commands are listed in name order.
    for (auto it = kayitlar().cbegin(); it != kayitlar().cend(); ++it)
        s << "  " << it.value().kullanim << '\n';
    s.flush();
}

int main(int argc, char** argv) {
    const auto app = CliUygulamasiOlustur(argc, argv);
    // Whoever runs the command line holds the database administrator's password.
    SistemProgramiOlarakCalis();
    QTextStream out(stdout), err(stderr);
    Tdm1 modul;
    // The command line reads the desktop program's shared settings in its own folder.
    modul.ayarlar().setOrtakAyarYolu(Yollar::KurulumAyarDosyasi());
    TCliOrtam ortam{modul.ayarlar().AyarlardanBaglanti(), out, err};

    // The first argument is the program itself.
    QStringList args = app->arguments().mid(1);
    QStringList kalan;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the next argument as the option's value; at the end of the list it reports the
        // option and main exits with 2.
        auto deger = [&](QString* hedef) {
            if (i + 1 >= args.size()) {
                err << a << " bir değer bekliyor." << Qt::endl;
                return false;
            }
            *hedef = args[++i];
            return true;
        };
        if (a == QLatin1String("--server")) {
            if (!deger(&ortam.baglanti.sunucu)) return 2;
            // Order matters: "--server S --embedded" ends embedded, because the later option wins.
            ortam.baglanti.yerel = false;
        } else if (a == QLatin1String("--database")) {
            if (!deger(&ortam.baglanti.veritabani)) return 2;
        } else if (a == QLatin1String("--embedded")) {
            ortam.baglanti.yerel = true;
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            kullanimYaz(out);
            return 0;
        } else {
            // Global options are taken out anywhere, even after the command name, so a command
            // never receives "--server", "--database" or "--embedded" as its own arguments.
            kalan << a;
        }
    }
    if (kalan.isEmpty()) {
        kullanimYaz(err);
        return 2;
    }
    // Longest matching command name: "db create" before "db".
    for (int kelime = qMin<int>(3, kalan.size()); kelime >= 1; --kelime) {
        const QString ad = kalan.mid(0, kelime).join(QLatin1Char(' '));
        auto it = kayitlar().constFind(ad);
        if (it != kayitlar().cend()) {
            const int sonuc = it.value().islev(kalan.mid(kelime), ortam);
            out.flush();
            err.flush();
            return sonuc;
        }
    }
    err << "Bilinmeyen komut: " << kalan.join(QLatin1Char(' ')) << Qt::endl;
    kullanimYaz(err);
    return 2;
}
