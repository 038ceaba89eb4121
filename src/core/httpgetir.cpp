#include "core/httpgetir.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {
// What the reply may hold unread; the rest waits in the socket.
constexpr qint64 kOkumaTamponu = 1024 * 1024;
// An error page of at most this size, announced as such, is left to end by itself.
constexpr qint64 kKisaHataSayfasi = 64 * 1024;

bool ikiYuz(int durum) {
    return durum >= 200 && durum <= 299;
}

bool gecerliAdres(const QUrl& url) {
    const QString sema = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (sema == QLatin1String("http") || sema == QLatin1String("https"));
}

bool kendiIsParcacigindaMi() {
    return QCoreApplication::instance() &&
           QThread::currentThread() != QCoreApplication::instance()->thread();
}

// The request headers these servers have always seen; no cookies, never redirected
// from https down to http.
QNetworkRequest istekHazirla(const QUrl& url, const THttpIstegi& istek) {
    QNetworkRequest q(url);
    q.setRawHeader("Accept", "text/html, */*");
    q.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    q.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    q.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    q.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::NoLessSafeRedirectPolicy);
    if (istek.durgunSureMs > 0) q.setTransferTimeout(istek.durgunSureMs);
    return q;
}

// Why a transfer was cut off, if it was.
struct TKesme {
    bool durumHatasi = false, cokBuyuk = false, yazilamadi = false, zamanDoldu = false;
};

int durumu(const QNetworkReply* yanit) {
    return yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

void kes(QNetworkReply* yanit, bool& neden) {
    neden = true;
    if (!yanit->isFinished()) yanit->abort();
}

// The header of the reply: the status, the announced size, the start of the body.
void basligaBak(QNetworkReply* yanit, const THttpIstegi& istek, THttpSonucu& r, TKesme& k) {
    const int d = durumu(yanit);
    const QVariant u = yanit->header(QNetworkRequest::ContentLengthHeader);
    if (u.isValid()) r.beklenen = u.toLongLong();
    // A redirect is left to the manager (it follows it or ends the reply with an
    // error); any other status but 2xx is the answer, and its body is never read.
    // A short error page that has come ends by itself (an abort would race with
    // Qt's own error for it); any other body is cut off here, however long it is.
    const bool yonlendirme = d >= 300 && d <= 399 && yanit->hasRawHeader("Location");
    if (d != 0 && !ikiYuz(d) && !yonlendirme) {
        k.durumHatasi = true;
        if (!u.isValid() || r.beklenen > kKisaHataSayfasi) kes(yanit, k.durumHatasi);
        return;
    }
    if (!ikiYuz(d)) return;
    if (r.beklenen > istek.enBuyuk) return kes(yanit, k.cokBuyuk);
    if (!r.basladi) {
        r.basladi = true;
        if (istek.basla) istek.basla(r.beklenen);
    }
}

// The next part of a 2xx body, into the device.
void parcayiYaz(QNetworkReply* yanit, QIODevice& hedef, const THttpIstegi& istek, THttpSonucu& r,
                TKesme& k) {
    if (!ikiYuz(durumu(yanit)) || k.cokBuyuk || k.yazilamadi || k.durumHatasi) return;
    const QByteArray parca = yanit->readAll();
    if (r.alinan + parca.size() > istek.enBuyuk) return kes(yanit, k.cokBuyuk);
    if (hedef.write(parca) != parca.size()) {
        r.ayrinti = hedef.errorString();
        return kes(yanit, k.yazilamadi);
    }
    r.alinan += parca.size();
    if (istek.ilerle) istek.ilerle(r.alinan);
}

// Runs the local loop until the reply ends, the deadline passes or the own thread is
// asked to stop.
void bitmesiniBekle(QNetworkReply* yanit, QEventLoop& dongu, int toplamSureMs,
                    bool kendiIsParcacigi, TKesme& k) {
    // The whole request has one deadline: a server that sends a byte now and then
    // does not hold the caller longer.
    QTimer sure;
    sure.setSingleShot(true);
    auto sureBitti = [&] {
        k.zamanDoldu = true;
        if (!yanit->isFinished()) yanit->abort();
    };
    QObject::connect(&sure, &QTimer::timeout, &dongu, sureBitti);
    sure.start(toplamSureMs);
    // A thread of its own is asked to stop when its window closes.
    QTimer durdurma;
    if (kendiIsParcacigi) {
        QObject::connect(&durdurma, &QTimer::timeout, &dongu, [&] {
            if (QThread::currentThread()->isInterruptionRequested()) sureBitti();
        });
        durdurma.start(100);
    }
    // Windows keep repainting meanwhile; the user cannot start a second transfer.
    if (!yanit->isFinished()) dongu.exec(QEventLoop::ExcludeUserInputEvents);
    sure.stop();
    durdurma.stop();
}

// What the ended reply comes to; the rest of the body, if any came after the last
// part, goes into the device first.
void sonucuBelirle(QNetworkReply* yanit, QIODevice& hedef, const THttpIstegi& istek,
                   const TKesme& k, THttpSonucu& r) {
    r.httpDurumu = durumu(yanit);
    if (k.cokBuyuk) {
        r.tur = THttpSonucu::CokBuyuk;
        return;
    }
    if (k.yazilamadi) {
        r.tur = THttpSonucu::YazmaHatasi;
        return;
    }
    if (k.durumHatasi || (r.httpDurumu != 0 && !ikiYuz(r.httpDurumu))) {
        r.tur = THttpSonucu::Durum;
        return;
    }
    if (k.zamanDoldu || yanit->error() == QNetworkReply::OperationCanceledError ||
        yanit->error() == QNetworkReply::TimeoutError) {
        r.tur = THttpSonucu::ZamanAsimi;
        return;
    }
    if (yanit->error() != QNetworkReply::NoError) {
        r.tur = THttpSonucu::AgHatasi;
        r.ayrinti = yanit->errorString();
        return;
    }
    const QByteArray kalan = yanit->readAll();
    if (!kalan.isEmpty()) {
        if (r.alinan + kalan.size() > istek.enBuyuk) {
            r.tur = THttpSonucu::CokBuyuk;
            return;
        }
        if (hedef.write(kalan) != kalan.size()) {
            r.tur = THttpSonucu::YazmaHatasi;
            r.ayrinti = hedef.errorString();
            return;
        }
        r.alinan += kalan.size();
    }
    r.tur = r.beklenen >= 0 && r.alinan != r.beklenen ? THttpSonucu::Eksik : THttpSonucu::Tamam;
}
}  // namespace

THttpSonucu HttpGetir(const QString& adres, QIODevice& hedef, const THttpIstegi& istek) {
    THttpSonucu r;
    const QUrl url(adres, QUrl::StrictMode);
    if (!gecerliAdres(url)) {
        r.tur = THttpSonucu::GecersizAdres;
        return r;
    }
    const bool kendiIsParcacigi = kendiIsParcacigindaMi();
    if (kendiIsParcacigi && QThread::currentThread()->isInterruptionRequested()) {
        r.tur = THttpSonucu::ZamanAsimi;
        return r;
    }
    // A manager per call: no cookies or connections carried over, no proxy.
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    nam.setCookieJar(nullptr);
    std::unique_ptr<QNetworkReply> yanit(nam.get(istekHazirla(url, istek)));
    yanit->setReadBufferSize(kOkumaTamponu);
    QEventLoop dongu;
    TKesme k;
    QNetworkReply* y = yanit.get();
    QObject::connect(y, &QNetworkReply::metaDataChanged, &dongu,
                     [y, &istek, &r, &k] { basligaBak(y, istek, r, k); });
    QObject::connect(y, &QNetworkReply::readyRead, &dongu,
                     [y, &hedef, &istek, &r, &k] { parcayiYaz(y, hedef, istek, r, k); });
    QObject::connect(y, &QNetworkReply::finished, &dongu, &QEventLoop::quit);
    bitmesiniBekle(y, dongu, istek.toplamSureMs, kendiIsParcacigi, k);
    sonucuBelirle(y, hedef, istek, k, r);
    return r;
}
