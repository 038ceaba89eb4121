#pragma once
#include <QString>
#include <functional>

class QIODevice;

// How one GET may go.
struct THttpIstegi {
    qint64 enBuyuk = 4 * 1024 * 1024;  // a longer body is cut off as a failure
    // From the start of the request to its last byte, however the bytes come.
    int toplamSureMs = 30000;
    // A large transfer may also end when no byte came for this long (0: none).
    int durgunSureMs = 0;
    // The header of a 2xx reply came (the expected size, -1 when unknown); then
    // each part of the body as it came (the bytes so far).
    std::function<void(qint64 beklenen)> basla;
    std::function<void(qint64 alinan)> ilerle;
};

struct THttpSonucu {
    enum Tur {
        Tamam,
        GecersizAdres,  // not an http(s) address with a host
        Durum,          // the server answered a status other than 2xx
        ZamanAsimi,     // the total deadline passed, the transfer stood still, or it was stopped
        CokBuyuk,       // the body is larger than allowed
        YazmaHatasi,    // the device refused the body
        Eksik,          // fewer bytes than the reply announced
        AgHatasi        // anything else of the network; ayrinti says what
    };
    Tur tur = AgHatasi;
    int httpDurumu = 0;
    qint64 alinan = 0;
    qint64 beklenen = -1;
    bool basladi = false;  // `basla` was called
    QString ayrinti;       // the network's or the device's own text
    bool basarili() const { return tur == Tamam; }
};

// One HTTP GET as this program's downloads make it (the rate page, the update
// server): no proxy, no cookies, the request headers these servers have always
// seen, never redirected from https down to http. The body goes into `hedef` as it
// comes. A reply whose status is not 2xx is a failure at its header: its body is
// never read, and unless it is announced as a short error page the transfer is
// aborted there. Unread bytes wait in the socket, never in memory.
//
// Blocks in a local event loop that lets windows repaint but takes no user input.
// On a thread of its own it also ends (as ZamanAsimi) when the thread is asked to
// stop (QThread::requestInterruption).
THttpSonucu HttpGetir(const QString& adres, QIODevice& hedef, const THttpIstegi& istek);
