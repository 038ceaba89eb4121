#pragma once
// A reading run off the window's thread: on a connection of its own (a clone of
// the program's), in a thread of its own; the answer is handed back in the owner's
// thread. A reading asked for while one runs follows it (only the last one asked).
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

#include "core/sonuc.h"

class QThread;

class TArkaPlanOkuyucu : public QObject {
    Q_OBJECT
  public:
    explicit TArkaPlanOkuyucu(QObject* parent = nullptr);
    ~TArkaPlanOkuyucu() override;
    // The connection to clone; dm1's when none is given.
    void setKaynak(const QSqlDatabase& db) { m_kaynak = db.connectionName(); }

    // oku runs in the reader's thread on its connection; bitti in the owner's thread.
    template <typename T>
    void Oku(std::function<TDegerSonucu<T>(QSqlDatabase)> oku,
             std::function<void(const TDegerSonucu<T>&)> bitti) {
        calistir(
            [oku = std::move(oku), bitti = std::move(bitti)](QSqlDatabase db, const QString& hata) {
                auto r = std::make_shared<TDegerSonucu<T>>(
                    hata.isEmpty() ? oku(db) : TDegerSonucu<T>::hata(hata));
                return std::function<void()>([r, bitti] { bitti(*r); });
            });
    }
    bool okuyor() const { return m_okuyor; }

  signals:
    // A reading ended and its answer was handed over.
    void bitti();

  private:
    using TIs = std::function<std::function<void()>(QSqlDatabase, const QString&)>;
    void calistir(TIs is);
    void baslat();
    class TIsci;
    QThread* m_thread = nullptr;
    TIsci* m_isci = nullptr;
    QString m_kaynak;
    bool m_okuyor = false;
    TIs m_bekleyen;
};
