#pragma once
// A bound on how long one statement may wait, for the few statements that can
// wait on another user's lock (the quote number lock). Firebird 3's transactions
// of the Qt driver wait without limit, so a watchdog thread cancels the running
// statement through the client library when the time is up; the statement then
// fails with "operation was cancelled" and the caller answers a clear message.
//
//   TSureSiniri sinir(db, 5000);
//   if (!q.exec()) { if (sinir.doldu()) ... another user is saving ... }
#include <QSqlDatabase>
#include <QSqlError>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class TSureSiniri {
  public:
    TSureSiniri(const QSqlDatabase& db, int milisaniye);
    ~TSureSiniri();  // stops the watchdog; never cancels after this
    TSureSiniri(const TSureSiniri&) = delete;
    TSureSiniri& operator=(const TSureSiniri&) = delete;

    // Whether the time ran out and the statement was cancelled.
    bool doldu() const { return m_doldu.load(); }
    // Whether the error is the one a cancelled statement answers.
    static bool IptalHatasi(const QSqlError& e);

  private:
    std::thread m_izci;
    std::mutex m_kilit;
    std::condition_variable m_kosul;
    bool m_bitti = false;
    std::atomic<bool> m_doldu{false};
};
