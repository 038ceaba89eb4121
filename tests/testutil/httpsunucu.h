#pragma once
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A small HTTP/1.1 server on 127.0.0.1 for the tests: answers GET requests from
// a table of paths, 404 for the rest, and remembers what it was asked. A reply can
// be cut short or sent in two parts (the update tests).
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
    };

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
    }

    QList<QByteArray> istekler() const { return m_istekler; }  // the paths asked, in order
    int sayi(const QByteArray& yol) const { return m_istekler.count(yol); }
    QMap<QByteArray, QByteArray> sonBasliklar() const { return m_basliklar; }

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
                QByteArray cevap = "HTTP/1.1 " + QByteArray::number(y.durum) +
                                   (y.durum == 200 ? " OK" : " Hata") +
                                   "\r\nContent-Type: " + y.tur +
                                   "\r\nContent-Length: " + QByteArray::number(y.govde.size()) +
                                   "\r\nConnection: close\r\n\r\n" +
                                   (y.kesikBayt >= 0 ? y.govde.left(y.kesikBayt) : y.govde);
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

    QTcpServer m_sunucu;
    QHash<QByteArray, Yanit> m_yollar;
    QList<QByteArray> m_istekler;
    QMap<QByteArray, QByteArray> m_basliklar;
};
