// Linked into every test program: a warning that marks a programming error (a
// column name that the table does not have) ends the test at once, so a
// misspelt name cannot pass unnoticed in a release build either.
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace {
QtMessageHandler onceki = nullptr;

void uyariDenetle(QtMsgType tur, const QMessageLogContext& baglam, const QString& metin) {
    if (onceki) onceki(tur, baglam, metin);
    if (tur == QtWarningMsg && metin.contains(QLatin1String("bilinmeyen sütun")))
        qFatal("Programlama hatası: %s", qUtf8Printable(metin));
}

void kur() {
    onceki = qInstallMessageHandler(uyariDenetle);
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(kur)
