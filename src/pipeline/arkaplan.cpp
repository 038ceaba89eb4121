/*
 * Runs database readings on a thread of its own and hands each answer back on the owner's thread.
 * calistir keeps only the newest request in m_bekleyen, and starts it only when no reading is
 * running. baslat creates the thread and worker on first use and queues the job to the worker. The
 * worker posts its answer closure back to the owner, which runs it, emits bitti and starts any
 * request that arrived meanwhile.
 */
#include "pipeline/arkaplan.h"

#include <QSqlError>
#include <QThread>
#include <QUuid>

#include "core/dm1.h"

// Lives in the reader's thread; opens its connection for each reading and closes
// it after, so that no connection stays attached between refreshes.
class TArkaPlanOkuyucu::TIsci : public QObject {
  public:
    explicit TIsci(QString kaynak) : m_kaynak(std::move(kaynak)) {}
    std::function<void()> calistir(const TIs& is) {
        // A fresh name for each reading, so that clones never share a connection name.
        const QString ad =
            QStringLiteral("arka-plan-") + QUuid::createUuid().toString(QUuid::Id128);
        std::function<void()> sonuc;
        {
            // This block ends before removeDatabase so that no QSqlDatabase handle to the clone is
            // still alive when it is removed.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(m_kaynak, ad);
            QString hata;
            if (!db.open())
                hata = QStringLiteral("Veritabanına bağlanılamadı: ") + db.lastError().text();
            // The job runs even when opening fails, with hata set, so that it can hand back an
            // error result.
            sonuc = is(db, hata);
            db.close();
        }
        QSqlDatabase::removeDatabase(ad);
        TIslem::BaglantiKapandi(ad);
        return sonuc;
    }

  private:
    QString m_kaynak;
};

TArkaPlanOkuyucu::TArkaPlanOkuyucu(QObject* parent) : QObject(parent) {}

TArkaPlanOkuyucu::~TArkaPlanOkuyucu() {
    if (!m_thread) return;
    // The thread is stopped and waited for before the worker is deleted, so no queued call is
    // still running on it.
    m_thread->quit();
    m_thread->wait();
    delete m_isci;
    delete m_thread;
}

void TArkaPlanOkuyucu::calistir(TIs is) {
    m_bekleyen = std::move(is);
    if (!m_okuyor) baslat();
}

void TArkaPlanOkuyucu::baslat() {
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("arka-plan-okuyucu"));
        // The source is fixed when the first reading starts; a later setKaynak does not reach an
        // existing worker.
        m_isci = new TIsci(m_kaynak.isEmpty() ? dm1->vt().baglanti().connectionName() : m_kaynak);
        m_isci->moveToThread(m_thread);
        m_thread->start();
    }
    m_okuyor = true;
    TIs is = std::move(m_bekleyen);
    m_bekleyen = nullptr;
    TIsci* isci = m_isci;
    QMetaObject::invokeMethod(isci, [this, isci, is = std::move(is)] {
        std::function<void()> teslim = isci->calistir(is);
        QMetaObject::invokeMethod(
            this,
            [this, teslim = std::move(teslim)] {
                // Cleared before the answer is handed over, so a reading asked for from teslim or
                // bitti starts at once; the m_okuyor check below then keeps it from being started
                // twice.
                m_okuyor = false;
                teslim();
                emit bitti();
                if (m_bekleyen && !m_okuyor) baslat();
            },
            Qt::QueuedConnection);
    });
}
