// Feeds arbitrary bytes to the RTF reader, writes what it read and reads that again:
// nothing may crash, and our own output must give back the same text.
//
// Inputs of a few megabytes (long tables and lists, big pictures) are more than the
// mutator makes; fuzz/buyuk_girdiler.py writes some, run them one by one:
//   python3 fuzz/buyuk_girdiler.py /tmp/rtf-buyuk
//   build-fuzz/bin/fuzz_rtf -rss_limit_mb=2048 /tmp/rtf-buyuk/*.rtf
#include <QGuiApplication>
#include <QTextDocument>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "rtf/rtf.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // No image limit of its own: the reader's picture limits (rtf.h) are what is tested.
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* veri, size_t boyut) {
    const QByteArray girdi(reinterpret_cast<const char*>(veri), static_cast<qsizetype>(boyut));
    QTextDocument d;
    RtfOku(girdi, &d);
    const QByteArray yazilan = RtfYaz(&d);
    QTextDocument d2;
    RtfOku(yazilan, &d2);
    if (RtfMi(girdi) && d2.toPlainText() != d.toPlainText()) {
        std::fprintf(stderr, "round trip changed the text\n");
        std::abort();
    }
    return 0;
}
