#include "cli/uygulama.h"

namespace {
QtMessageHandler g_onceki = nullptr;

// A server shell (cron, ssh without a login session) has no runtime folder, and Qt
// says so while it loads the platform; the command line needs none. Failures of
// dorvanta-cli are one Turkish line on standard error, so this note is dropped.
void calismaKlasoruNotunuSuz(QtMsgType tur, const QMessageLogContext& baglam,
                             const QString& metin) {
    if (tur == QtWarningMsg &&
        metin.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (g_onceki) g_onceki(tur, baglam, metin);
}
}  // namespace

bool CliEkransizMi(const QProcessEnvironment& ortam) {
    for (const char* ad : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!ortam.value(QString::fromLatin1(ad)).isEmpty()) return false;
    return true;
}

std::unique_ptr<QGuiApplication> CliUygulamasiOlustur(int& argc, char** argv) {
    // Before the constructor: it loads the platform plugin and aborts without a display.
    if (CliEkransizMi(QProcessEnvironment::systemEnvironment()))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        g_onceki = qInstallMessageHandler(calismaKlasoruNotunuSuz);
    return std::make_unique<QGuiApplication>(argc, argv);
}
