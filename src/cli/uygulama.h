#pragma once
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <memory>

// The command line's application object. It is a QGuiApplication, so that commands
// can draw text (a quote's PDF needs the font database); on a server without a
// display it takes Qt's offscreen platform.

// Whether the offscreen platform must be chosen: no X display, no Wayland display
// and no platform named by the user.
bool CliEkransizMi(const QProcessEnvironment& ortam);

// Sets QT_QPA_PLATFORM=offscreen when CliEkransizMi says so, then constructs the
// application. Call once, first thing in main().
std::unique_ptr<QGuiApplication> CliUygulamasiOlustur(int& argc, char** argv);
