/*
 * Builds the value bound for a column, and tells a write that met another writer from other
 * failures by four native Firebird codes or by the words "conflict" or "deadlock" in the error's
 * texts.
 */
#include "core/kayityardimci.h"

#include <QSqlError>

QVariant baglanacak(const QVariant& v) {
    const QVariant bosMetin{QMetaType(QMetaType::QString)};
    if (!v.isValid()) return bosMetin;
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) return bosMetin;
    return v;
}

bool cakismaHatasi(const QSqlError& e) {
    // The database's and the driver's texts are joined, so either of them may carry the word; the
    // test ignores case.
    const QString t = e.databaseText() + QLatin1Char(' ') + e.driverText();
    const QString kod = e.nativeErrorCode();
    return kod == QLatin1String("335544345") || kod == QLatin1String("335544336") ||
           kod == QLatin1String("335544451") || kod == QLatin1String("335544878") ||
           t.contains(QLatin1String("conflict"), Qt::CaseInsensitive) ||
           t.contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}
