/*
 * Sends one finished message over SMTP through libcurl's easy interface and turns a failure into a
 * Turkish explanation plus the server's last reply line. SmtpGonder refuses bad input before any
 * connection, then sets up a handle whose read, debug and progress callbacks share one TOturum on
 * the caller's stack. The read callback feeds the message, the debug callback keeps the server's
 * most recent lines, and the progress callback lets the caller cancel. After the transfer, the
 * CURLcode and the SMTP reply code are mapped to text by aciklama. The Smtp namespace supplies the
 * spelling of the security modes, the local-host test and the URL.
 */
#include "mail/smtp.h"

#include <curl/curl.h>

#include <QHostAddress>
#include <mutex>

namespace Smtp {

QString GuvenlikMetni(TSmtpGuvenlik g) {
    switch (g) {
        case TSmtpGuvenlik::StartTls:
            return QStringLiteral("starttls");
        case TSmtpGuvenlik::Ssl:
            return QStringLiteral("ssl");
        case TSmtpGuvenlik::Yok:
            return QStringLiteral("yok");
    }
    // Reached only for a value outside the enumeration; it falls back to the default spelling.
    return QStringLiteral("starttls");
}

bool GuvenlikCoz(const QString& metin, TSmtpGuvenlik* g) {
    // Case and surrounding spaces are ignored, so " SSL " reads as Ssl. On no match *g is left
    // untouched.
    const QString m = metin.trimmed().toLower();
    for (TSmtpGuvenlik t : {TSmtpGuvenlik::StartTls, TSmtpGuvenlik::Ssl, TSmtpGuvenlik::Yok})
        if (m == GuvenlikMetni(t)) {
            *g = t;
            return true;
        }
    return false;
}

bool YerelSunucuMu(const QString& sunucu) {
    const QString s = sunucu.trimmed().toLower();
    // Only these four spellings count; a name that merely resolves to this computer does not.
    return s == QLatin1String("localhost") || s == QLatin1String("127.0.0.1") ||
           s == QLatin1String("::1") || s == QLatin1String("[::1]");
}

QString Adres(const TSmtpAyarlari& a) {
    QString host = a.sunucu.trimmed();
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    return (a.guvenlik == TSmtpGuvenlik::Ssl ? QStringLiteral("smtps://")
                                             : QStringLiteral("smtp://")) +
           host + QLatin1Char(':') + QString::number(a.port);
}

}  // namespace Smtp

QString TSmtpHatasi::metin() const {
    // Without a reply, only the explanation is shown.
    if (yanit.isEmpty()) return aciklama;
    return aciklama + QStringLiteral("\nSunucunun yanıtı: ") + yanit;
}

namespace {

void curlHazirla() {
    static std::once_flag bir;
    // call_once runs the process-wide libcurl initialisation exactly once, even when several
    // threads send at the same time.
    std::call_once(bir, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The state shared by the three callbacks through their data pointer; it must outlive
// curl_easy_perform, which is why it lives on SmtpGonder's stack.
struct TOturum {
    const QByteArray* mesaj = nullptr;
    qsizetype konum = 0;
    QByteArrayList yanitlar;  // the server's lines, newest last
    const TSmtpIlerleme* ilerleme = nullptr;
};

// Copies at most boy*adet bytes from the current position onward; returning 0 once the whole
// message has been given tells libcurl the upload is over.
size_t oku(char* hedef, size_t boy, size_t adet, void* kullanici) {
    auto* o = static_cast<TOturum*>(kullanici);
    const qsizetype kalan = o->mesaj->size() - o->konum;
    const qsizetype n = qMin<qsizetype>(kalan, qsizetype(boy * adet));
    if (n <= 0) return 0;
    memcpy(hedef, o->mesaj->constData() + o->konum, size_t(n));
    o->konum += n;
    return size_t(n);
}

// Only what the server sends is kept: what the program sends carries the login.
int izle(CURL*, curl_infotype tur, char* veri, size_t boy, void* kullanici) {
    // Only incoming protocol lines are kept, and the callback always returns 0 so the transfer
    // goes on.
    if (tur != CURLINFO_HEADER_IN) return 0;
    auto* o = static_cast<TOturum*>(kullanici);
    const QByteArray satir = QByteArray(veri, qsizetype(boy)).trimmed();
    if (!satir.isEmpty()) {
        o->yanitlar << satir;
        // At most the newest eight lines are held.
        if (o->yanitlar.size() > 8) o->yanitlar.removeFirst();
    }
    return 0;
}

int ilerle(void* kullanici, curl_off_t, curl_off_t, curl_off_t toplam, curl_off_t gonderilen) {
    auto* o = static_cast<TOturum*>(kullanici);
    // A false answer from the caller's function makes the callback return non-zero, which libcurl
    // reports as CURLE_ABORTED_BY_CALLBACK.
    if (o->ilerleme && *o->ilerleme && !(*o->ilerleme)(qint64(gonderilen), qint64(toplam)))
        return 1;
    return 0;
}

// libcurl's own error codes are tried first; then the server's SMTP reply code decides, and
// libcurl's generic message is the last resort.
QString aciklama(CURLcode kod, long yanitKodu, const TSmtpAyarlari& a) {
    const QString sunucu = a.sunucu + QLatin1Char(':') + QString::number(a.port);
    switch (kod) {
        case CURLE_COULDNT_RESOLVE_HOST:
            return QStringLiteral(
                       "E-posta sunucusunun adı bulunamadı (%1). Ayarlardaki sunucu "
                       "adını denetleyin.")
                .arg(a.sunucu);
        case CURLE_COULDNT_CONNECT:
            return QStringLiteral(
                       "E-posta sunucusuna bağlanılamadı (%1). Sunucu adını, "
                       "bağlantı noktasını ve ağ bağlantısını denetleyin.")
                .arg(sunucu);
        case CURLE_OPERATION_TIMEDOUT:
            return QStringLiteral("E-posta sunucusu %1 saniye içinde yanıt vermedi (%2).")
                .arg(a.zamanAsimiSn)
                .arg(sunucu);
        case CURLE_LOGIN_DENIED:
            return QStringLiteral(
                "E-posta sunucusu kullanıcı adını ya da parolayı kabul "
                "etmedi. Ayarlardaki kullanıcı adını ve parolayı denetleyin.");
        case CURLE_PEER_FAILED_VERIFICATION:
            return QStringLiteral(
                "E-posta sunucusunun sertifikası doğrulanamadı; güvenli "
                "olmayan bir bağlantıdan ileti gönderilmez.");
        case CURLE_USE_SSL_FAILED:
            return QStringLiteral(
                "E-posta sunucusu şifreli bağlantıyı (STARTTLS) desteklemiyor. "
                "Ayarlarda güvenlik olarak \"ssl\" deneyin.");
        case CURLE_SSL_CONNECT_ERROR:
            return QStringLiteral("E-posta sunucusuyla şifreli bağlantı kurulamadı (%1).")
                .arg(sunucu);
        case CURLE_ABORTED_BY_CALLBACK:
            return QStringLiteral("Gönderim durduruldu.");
        default:
            break;
    }
    // 530, 534 and 535 are the replies about authentication.
    if (yanitKodu == 530 || yanitKodu == 535 || yanitKodu == 534)
        return QStringLiteral(
            "E-posta sunucusu girişi kabul etmedi. Ayarlardaki kullanıcı "
            "adını ve parolayı denetleyin.");
    if (yanitKodu >= 550 && yanitKodu <= 553)
        return QStringLiteral(
            "E-posta sunucusu bir adresi kabul etmedi; alıcı ve gönderen "
            "adreslerini denetleyin.");
    if (yanitKodu == 552)
        return QStringLiteral("E-posta sunucusu iletiyi çok büyük bulduğu için kabul etmedi.");
    // A 4xx reply is a temporary refusal, so the user is told to try again.
    if (yanitKodu >= 400 && yanitKodu < 500)
        return QStringLiteral(
            "E-posta sunucusu iletiyi şimdilik kabul etmedi; biraz sonra "
            "yeniden deneyin.");
    return QStringLiteral("E-posta gönderilemedi: %1.")
        .arg(QString::fromUtf8(curl_easy_strerror(kod)));
}

}  // namespace

bool SmtpGonder(const TSmtpAyarlari& a, const QString& gonderen, const QStringList& alicilar,
                const QByteArray& mesaj, TSmtpHatasi* hata, const TSmtpIlerleme& ilerleme) {
    // Fills *hata only when a pointer was given; the function's answer is false either way.
    auto hataVer = [&](QString aciklama, QString yanit = {}) {
        if (hata) *hata = TSmtpHatasi{std::move(aciklama), std::move(yanit)};
        return false;
    };
    if (a.sunucu.trimmed().isEmpty())
        return hataVer(QStringLiteral("E-posta sunucusu ayarlanmamış."));
    // Checked before any connection, so an unencrypted login never leaves this computer.
    if (a.guvenlik == TSmtpGuvenlik::Yok && !Smtp::YerelSunucuMu(a.sunucu))
        return hataVer(
            QStringLiteral("Şifresiz bağlantı yalnızca bu bilgisayardaki bir "
                           "sunucuya (localhost) kurulabilir."));
    // An empty recipient list is refused before libcurl is touched.
    if (alicilar.isEmpty()) return hataVer(QStringLiteral("İletinin alıcısı yok."));

    curlHazirla();
    CURL* c = curl_easy_init();
    if (!c) return hataVer(QStringLiteral("E-posta kitaplığı başlatılamadı."));
    TOturum o;
    o.mesaj = &mesaj;
    o.ilerleme = &ilerleme;

    const QByteArray url = Smtp::Adres(a).toUtf8();
    const QByteArray kimden = "<" + gonderen.toUtf8() + ">";
    const QByteArray kullanici = a.kullanici.toUtf8();
    // Kept as a named copy, not a temporary, so that it can be overwritten once the transfer is
    // over.
    QByteArray parola = a.parola.toUtf8();
    const QByteArray ca = a.caDosyasi.toLocal8Bit();
    curl_slist* liste = nullptr;
    // Each recipient goes into the envelope in angle brackets; the list is freed only after
    // curl_easy_perform has used it.
    for (const QString& al : alicilar)
        liste = curl_slist_append(liste, QByteArray("<" + al.toUtf8() + ">").constData());

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Keeps libcurl from using signals for its timeouts, which a call away from the main thread
    // needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, kimden.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, liste);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, oku);
    curl_easy_setopt(c, CURLOPT_READDATA, &o);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(mesaj.size()));
    curl_easy_setopt(
        c, CURLOPT_USE_SSL,
        a.guvenlik == TSmtpGuvenlik::Yok ? long(CURLUSESSL_NONE) : long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // Login happens only when a user name is set; a password without a user is not passed.
    if (!kullanici.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, kullanici.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, parola.constData());
    }
    // At least one second, so a zero or negative setting cannot mean no limit.
    const long sure = qMax(1, a.zamanAsimiSn);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, sure);
    // A server that stops answering mid-way is given up after the same time.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, sure);
    // Verbose output is needed for the debug callback to receive the server's lines.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, izle);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &o);
    // Progress calls are off by default; this turns them on for the cancel callback.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ilerle);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &o);

    const CURLcode kod = curl_easy_perform(c);
    long yanitKodu = 0;
    // The reply code must be read before the handle is cleaned up.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &yanitKodu);
    curl_slist_free_all(liste);
    curl_easy_cleanup(c);
    // The local copy of the password is overwritten with zeros once libcurl no longer needs it.
    parola.fill('\0');
    if (kod == CURLE_OK) return true;
    const QString yanit =
        o.yanitlar.isEmpty() ? QString() : QString::fromUtf8(o.yanitlar.constLast());
    return hataVer(aciklama(kod, yanitKodu, a), yanit);
}
