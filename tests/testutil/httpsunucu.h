#pragma once
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

// A small HTTP/1.1 server on 127.0.0.1 for the tests: answers GET requests from
// a table of paths, 404 for the rest, and remembers what it was asked. A reply can
// be cut short or sent in two parts (the update tests), held until the test lets it
// go, trickled, or endless (the limits of the downloads).
class THttpSunucu : public QObject {
  public:
    struct Yanit {
        int durum = 200;
        QByteArray govde;
        QByteArray tur = "text/html";
        bool kes = false;     // close the connection without an answer
        bool sessiz = false;  // keep the connection open and never answer
        int gecikmeMs = 0;    // answer only after this long (a slow server)
        int kesikBayt = -1;   // announce the whole body, send only this many bytes, close
        int ilkBayt = -1;     // send this many bytes at once, the rest after gecikmeMs
        bool tut = false;     // answer only when birak() is called
        int damlaMs = 0;      // send the body one byte every damlaMs
        // Send the body over and over without a Content-Length, as fast as the client
        // takes it, until the client closes the connection or kEnCokSonsuz bytes went.
        bool sonsuz = false;
    };
    static constexpr qint64 kEnCokSonsuz = 64 * 1024 * 1024;

    THttpSunucu() {
        QObject::connect(&m_sunucu, &QTcpServer::newConnection, this, [this] { yeniBaglanti(); });
        m_sunucu.listen(QHostAddress::LocalHost, 0);
    }

    QString kok() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_sunucu.serverPort()); }
    quint16 port() const { return m_sunucu.serverPort(); }
    void koy(const QByteArray& yol, const QByteArray& govde, int durum = 200) {
        m_yollar[yol] = {durum, govde};
    }
    void koy(const QByteArray& yol, const Yanit& y) { m_yollar[yol] = y; }
    void kaldir(const QByteArray& yol) { m_yollar.remove(yol); }
    void temizle() {
        m_yollar.clear();
        m_istekler.clear();
        m_gonderilen = 0;
        m_kesilen = 0;
    }

    QList<QByteArray> istekler() const { return m_istekler; }  // the paths asked, in order
    int sayi(const QByteArray& yol) const { return m_istekler.count(yol); }
    QMap<QByteArray, QByteArray> sonBasliklar() const { return m_basliklar; }
    // Sends the replies held back (Yanit::tut).
    void birak() {
        for (const auto& [s, cevap] : std::as_const(m_tutulan))
            if (s) {
                s->write(cevap);
                s->disconnectFromHost();
            }
        m_tutulan.clear();
    }
    // Replies held back whose client still waits for them.
    int tutulan() const {
        int n = 0;
        for (const auto& [s, cevap] : m_tutulan)
            if (s && s->state() == QAbstractSocket::ConnectedState) ++n;
        return n;
    }
    // Bytes of the trickled and endless replies that went out to the clients, and how
    // many of those replies the client cut off before their end.
    qint64 gonderilen() const { return m_gonderilen; }
    int kesilen() const { return m_kesilen; }

  private:
    void yeniBaglanti() {
        while (QTcpSocket* s = m_sunucu.nextPendingConnection()) {
            auto* tampon = new QByteArray;
            QObject::connect(s, &QTcpSocket::disconnected, s, [s, tampon] {
                delete tampon;
                s->deleteLater();
            });
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, tampon] {
                tampon->append(s->readAll());
                const qsizetype son = tampon->indexOf("\r\n\r\n");
                if (son < 0) return;
                const QList<QByteArray> satirlar = tampon->left(son).split('\n');
                tampon->clear();
                const QList<QByteArray> ilk = satirlar.value(0).trimmed().split(' ');
                const QByteArray yol = ilk.value(1);
                m_basliklar.clear();
                for (qsizetype i = 1; i < satirlar.size(); ++i) {
                    const qsizetype iki = satirlar[i].indexOf(':');
                    if (iki > 0)
                        m_basliklar[satirlar[i].left(iki).trimmed().toLower()] =
                            satirlar[i].mid(iki + 1).trimmed();
                }
                m_istekler << yol;
                Yanit y{404, "<html>Not Found</html>"};
                if (m_yollar.contains(yol)) y = m_yollar.value(yol);
                if (y.sessiz) return;
                if (y.kes) {
                    s->disconnectFromHost();
                    return;
                }
                const QByteArray durumSatiri = "HTTP/1.1 " + QByteArray::number(y.durum) +
                                               (y.durum == 200 ? " OK" : " Hata") +
                                               "\r\nContent-Type: " + y.tur;
                if (y.sonsuz) {
                    sonsuzGonder(s, durumSatiri + "\r\nConnection: close\r\n\r\n", y.govde);
                    return;
                }
                const QByteArray baslik =
                    durumSatiri + "\r\nContent-Length: " + QByteArray::number(y.govde.size()) +
                    "\r\nConnection: close\r\n\r\n";
                if (y.damlaMs > 0) {
                    damlaGonder(s, baslik, y.govde, y.damlaMs);
                    return;
                }
                QByteArray cevap =
                    baslik + (y.kesikBayt >= 0 ? y.govde.left(y.kesikBayt) : y.govde);
                if (y.tut) {
                    m_tutulan.append({QPointer<QTcpSocket>(s), cevap});
                    return;
                }
                if (y.ilkBayt >= 0 && y.gecikmeMs > 0) {
                    const qsizetype bas = cevap.size() - y.govde.size() + y.ilkBayt;
                    s->write(cevap.left(bas));
                    QTimer::singleShot(y.gecikmeMs, s, [s, kalan = cevap.mid(bas)] {
                        s->write(kalan);
                        s->disconnectFromHost();
                    });
                    return;
                }
                if (y.gecikmeMs > 0) {
                    QTimer::singleShot(y.gecikmeMs, s, [s, cevap] {
                        s->write(cevap);
                        s->disconnectFromHost();
                    });
                    return;
                }
                s->write(cevap);
                s->disconnectFromHost();
            });
        }
    }

    // Fills the socket as the client empties it; a reply that the client cut off is counted.
    void sonsuzGonder(QTcpSocket* s, const QByteArray& baslik, const QByteArray& govde) {
        QByteArray parca = govde.isEmpty() ? QByteArray("x") : govde;
        while (parca.size() < 64 * 1024) parca += parca;
        auto bitti = std::make_shared<bool>(false);
        auto gitti = std::make_shared<qint64>(-qint64(baslik.size()));
        auto doldur = [s, parca, bitti, gitti] {
            while (!*bitti && s->bytesToWrite() < 256 * 1024) {
                if (*gitti + s->bytesToWrite() >= kEnCokSonsuz) {
                    *bitti = true;
                    s->disconnectFromHost();
                    return;
                }
                s->write(parca);
            }
        };
        QObject::connect(s, &QTcpSocket::bytesWritten, s, [this, gitti, doldur](qint64 n) {
            *gitti += n;
            m_gonderilen += n;
            doldur();
        });
        QObject::connect(s, &QTcpSocket::disconnected, this, [this, bitti] {
            if (!*bitti) ++m_kesilen;
            *bitti = true;
        });
        s->write(baslik);
        doldur();
    }
    // One byte of the body every `aralikMs`, then the connection closes.
    void damlaGonder(QTcpSocket* s, const QByteArray& baslik, const QByteArray& govde,
                     int aralikMs) {
        auto kalan = std::make_shared<QByteArray>(govde);
        auto* zamanlayici = new QTimer(s);
        QObject::connect(zamanlayici, &QTimer::timeout, s, [this, s, kalan, zamanlayici] {
            if (kalan->isEmpty()) {
                zamanlayici->stop();
                s->disconnectFromHost();
                return;
            }
            s->write(kalan->left(1));
            kalan->remove(0, 1);
            ++m_gonderilen;
        });
        QObject::connect(s, &QTcpSocket::disconnected, this, [this, kalan] {
            if (!kalan->isEmpty()) ++m_kesilen;
        });
        s->write(baslik);
        zamanlayici->start(aralikMs);
    }

    QTcpServer m_sunucu;
    QHash<QByteArray, Yanit> m_yollar;
    QList<QByteArray> m_istekler;
    QMap<QByteArray, QByteArray> m_basliklar;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_tutulan;
    qint64 m_gonderilen = 0;
    int m_kesilen = 0;
};
