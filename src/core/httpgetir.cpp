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
}  // namespace

THttpSonucu HttpGetir(const QString& adres, QIODevice& hedef, const THttpIstegi& istek) {
    THttpSonucu r;
    const QUrl url(adres, QUrl::StrictMode);
    const QString sema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (sema != QLatin1String("http") && sema != QLatin1String("https"))) {
        r.tur = THttpSonucu::GecersizAdres;
        return r;
    }

    const bool kendiIsParcacigi =
        QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread();
    if (kendiIsParcacigi && QThread::currentThread()->isInterruptionRequested()) {
        r.tur = THttpSonucu::ZamanAsimi;
        return r;
    }
    // A manager per call: no cookies or connections carried over, no proxy.
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    nam.setCookieJar(nullptr);
    QNetworkRequest q(url);
    q.setRawHeader("Accept", "text/html, */*");
    q.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    q.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    q.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    q.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::NoLessSafeRedirectPolicy);
    if (istek.durgunSureMs > 0) q.setTransferTimeout(istek.durgunSureMs);

    std::unique_ptr<QNetworkReply> yanit(nam.get(q));
    yanit->setReadBufferSize(kOkumaTamponu);
    QEventLoop dongu;
    bool durumHatasi = false, cokBuyuk = false, yazilamadi = false, zamanDoldu = false;
    auto durum = [&] { return yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    auto kes = [&](bool& neden) {
        neden = true;
        if (!yanit->isFinished()) yanit->abort();
    };

    QObject::connect(yanit.get(), &QNetworkReply::metaDataChanged, &dongu, [&] {
        const int d = durum();
        const QVariant u = yanit->header(QNetworkRequest::ContentLengthHeader);
        if (u.isValid()) r.beklenen = u.toLongLong();
        // A redirect is left to the manager (it follows it or ends the reply with an
        // error); any other status but 2xx is the answer, and its body is never read.
        // A short error page that has come ends by itself (an abort would race with
        // Qt's own error for it); any other body is cut off here, however long it is.
        const bool yonlendirme = d >= 300 && d <= 399 && yanit->hasRawHeader("Location");
        if (d != 0 && !ikiYuz(d) && !yonlendirme) {
            durumHatasi = true;
            if (!u.isValid() || r.beklenen > kKisaHataSayfasi) kes(durumHatasi);
            return;
        }
        if (!ikiYuz(d)) return;
        if (r.beklenen > istek.enBuyuk) return kes(cokBuyuk);
        if (!r.basladi) {
            r.basladi = true;
            if (istek.basla) istek.basla(r.beklenen);
        }
    });
    QObject::connect(yanit.get(), &QNetworkReply::readyRead, &dongu, [&] {
        if (!ikiYuz(durum()) || cokBuyuk || yazilamadi || durumHatasi) return;
        const QByteArray parca = yanit->readAll();
        if (r.alinan + parca.size() > istek.enBuyuk) return kes(cokBuyuk);
        if (hedef.write(parca) != parca.size()) {
            r.ayrinti = hedef.errorString();
            return kes(yazilamadi);
        }
        r.alinan += parca.size();
        if (istek.ilerle) istek.ilerle(r.alinan);
    });
    QObject::connect(yanit.get(), &QNetworkReply::finished, &dongu, &QEventLoop::quit);

    // The whole request has one deadline: a server that sends a byte now and then
    // does not hold the caller longer.
    QTimer sure;
    sure.setSingleShot(true);
    auto sureBitti = [&] {
        zamanDoldu = true;
        if (!yanit->isFinished()) yanit->abort();
    };
    QObject::connect(&sure, &QTimer::timeout, &dongu, sureBitti);
    sure.start(istek.toplamSureMs);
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

    r.httpDurumu = durum();
    if (cokBuyuk) {
        r.tur = THttpSonucu::CokBuyuk;
        return r;
    }
    if (yazilamadi) {
        r.tur = THttpSonucu::YazmaHatasi;
        return r;
    }
    if (durumHatasi || (r.httpDurumu != 0 && !ikiYuz(r.httpDurumu))) {
        r.tur = THttpSonucu::Durum;
        return r;
    }
    if (zamanDoldu || yanit->error() == QNetworkReply::OperationCanceledError ||
        yanit->error() == QNetworkReply::TimeoutError) {
        r.tur = THttpSonucu::ZamanAsimi;
        return r;
    }
    if (yanit->error() != QNetworkReply::NoError) {
        r.tur = THttpSonucu::AgHatasi;
        r.ayrinti = yanit->errorString();
        return r;
    }
    // The rest of the body, if any came after the last readyRead.
    const QByteArray kalan = yanit->readAll();
    if (!kalan.isEmpty()) {
        if (r.alinan + kalan.size() > istek.enBuyuk) {
            r.tur = THttpSonucu::CokBuyuk;
            return r;
        }
        if (hedef.write(kalan) != kalan.size()) {
            r.tur = THttpSonucu::YazmaHatasi;
            r.ayrinti = hedef.errorString();
            return r;
        }
        r.alinan += kalan.size();
    }
    r.tur = r.beklenen >= 0 && r.alinan != r.beklenen ? THttpSonucu::Eksik : THttpSonucu::Tamam;
    return r;
}
