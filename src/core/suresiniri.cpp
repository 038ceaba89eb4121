#include "core/suresiniri.h"

#include <ibase.h>

#include <QSqlDriver>
#include <QVariant>
#include <chrono>

TSureSiniri::TSureSiniri(const QSqlDatabase& db, int milisaniye) {
    const QVariant h = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // The Firebird driver hands out its attachment handle (an isc_db_handle).
    if (db.driverName() != QLatin1String("QIBASE") || !h.isValid() ||
        h.metaType().sizeOf() != static_cast<qsizetype>(sizeof(isc_db_handle)))
        return;
    const isc_db_handle tutamak = *static_cast<const isc_db_handle*>(h.constData());
    m_izci = std::thread([this, tutamak, milisaniye] {
        std::unique_lock<std::mutex> k(m_kilit);
        if (m_kosul.wait_for(k, std::chrono::milliseconds(milisaniye), [this] { return m_bitti; }))
            return;
        ISC_STATUS_ARRAY durum;
        isc_db_handle t = tutamak;
        // Asks the engine to cancel what the attachment is running now (a lock
        // wait included); the waiting call in the other thread then fails.
        if (fb_cancel_operation(durum, &t, fb_cancel_raise) == 0) m_doldu = true;
    });
}

TSureSiniri::~TSureSiniri() {
    if (!m_izci.joinable()) return;
    {
        std::lock_guard<std::mutex> k(m_kilit);
        m_bitti = true;
    }
    m_kosul.notify_one();
    m_izci.join();
}

bool TSureSiniri::IptalHatasi(const QSqlError& e) {
    // isc_cancelled
    return e.nativeErrorCode() == QLatin1String("335544794") ||
           e.databaseText().contains(QLatin1String("operation was cancelled"), Qt::CaseInsensitive);
}
