// Linked into every test program: a programming error (such as a column name
// that the table does not have) fails the running test at once, in release
// builds too, where the program itself only logs it.
#include <QtGlobal>

#include "core/programlama.h"

namespace {
void programlamaHatasi(const QString& ileti) {
    qFatal("Programlama hatası: %s", qUtf8Printable(ileti));
}

// At load time, so that tests without an application object are covered too.
const bool kuruldu = [] {
    ProgramlamaHatasiIsleyicisiKur(programlamaHatasi);
    return true;
}();
}  // namespace
