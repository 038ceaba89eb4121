/*
 * Reports a programming error: it logs the message, hands it to the handler if one is installed,
 * then asserts in debug builds. Installing and reading the handler are atomic.
 */
#include "core/programlama.h"

#include <QtGlobal>
#include <atomic>

namespace {
std::atomic<TProgramlamaHatasiIsleyici> isleyici{nullptr};
}

void ProgramlamaHatasi(const QString& ileti) {
    qWarning("Programlama hatası: %s", qUtf8Printable(ileti));
    if (const TProgramlamaHatasiIsleyici i = isleyici.load()) i(ileti);
    Q_ASSERT_X(false, "ProgramlamaHatasi", qUtf8Printable(ileti));
}

void ProgramlamaHatasiIsleyicisiKur(TProgramlamaHatasiIsleyici i) {
    isleyici.store(i);
}
