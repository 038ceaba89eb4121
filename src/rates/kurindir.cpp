#include "rates/kurindir.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUrl>

#include "core/ayardosyasi.h"
#include "core/dm1.h"

namespace {
// A daily publication is a few kilobytes; anything far larger is not one.
constexpr qint64 kEnBuyukGovde = 4 * 1024 * 1024;
}  // namespace

QString TKurAyarlari::VarsayilanSite() {
    return QStringLiteral("https://www.tcmb.gov.tr");
}

TKurAyarlari TKurAyarlari::Oku(const TAyarDosyasi& ini) {
    TKurAyarlari a;
    a.site = ini.oku(QStringLiteral("KUR"), QStringLiteral("Site"), VarsayilanSite()).trimmed();
    if (a.site.isEmpty()) a.site = VarsayilanSite();
    a.xml = ini.oku(QStringLiteral("KUR"), QStringLiteral("Bicim"), QStringLiteral("xml"))
                .trimmed()
                .toLower() != QLatin1String("html");
    const int sn = ini.okuTamsayi(QStringLiteral("KUR"), QStringLiteral("ZamanAsimi"), 30);
    a.zamanAsimiMs = qBound(1, sn, 600) * 1000;
    return a;
}

QString TKurAyarlari::SiteKoku() const {
    QString s = site.trimmed();
    if (s.isEmpty()) s = VarsayilanSite();
    // A bare host name is taken as the site over https.
    if (!s.contains(QLatin1String("://"))) s = QStringLiteral("https://") + s;
    while (s.endsWith(QLatin1Char('/'))) s.chop(1);
    return s;
}

QString TKurAyarlari::BugununAdresi() const {
    return SiteKoku() +
           (xml ? QStringLiteral("/kurlar/today.xml") : QStringLiteral("/kurlar/today.html"));
}

QString TKurAyarlari::GununAdresi(const QDate& gun) const {
    return SiteKoku() + QStringLiteral("/kurlar/") + gun.toString(QStringLiteral("yyyyMM")) +
           QLatin1Char('/') + gun.toString(QStringLiteral("ddMMyyyy")) +
           (xml ? QStringLiteral(".xml") : QStringLiteral(".html"));
}

QByteArray TKurIndirici::Getir(const QString& adres) {
    m_httpDurum = 0;
    const QUrl url(adres, QUrl::StrictMode);
    const QString sema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (sema != QLatin1String("http") && sema != QLatin1String("https"))) {
        m_hata = QStringLiteral("Geçersiz kur adresi: %1").arg(adres);
        return {};
    }
    // A manager per call: no cookies or connections carried over, no proxy.
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    nam.setCookieJar(nullptr);
    QNetworkRequest istek(url);
    istek.setRawHeader("Accept", "text/html, */*");
    istek.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    istek.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    istek.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    istek.setTransferTimeout(m_zamanAsimiMs);

    QNetworkReply* yanit = nam.get(istek);
    QEventLoop dongu;
    QTimer sure;
    sure.setSingleShot(true);
    bool zamanDoldu = false;
    bool cokBuyuk = false;
    QObject::connect(yanit, &QNetworkReply::finished, &dongu, &QEventLoop::quit);
    QObject::connect(yanit, &QNetworkReply::downloadProgress, &dongu, [&](qint64 alinan, qint64) {
        if (alinan > kEnBuyukGovde) {
            cokBuyuk = true;
            yanit->abort();
        }
    });
    QObject::connect(&sure, &QTimer::timeout, &dongu, [&] {
        zamanDoldu = true;
        yanit->abort();
    });
    sure.start(m_zamanAsimiMs + 1000);
    // Windows keep repainting while the page comes; the user cannot start a second fetch meanwhile.
    if (!yanit->isFinished()) dongu.exec(QEventLoop::ExcludeUserInputEvents);
    sure.stop();

    m_httpDurum = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray govde;
    if (cokBuyuk) {
        m_hata = QStringLiteral("Kur sayfası beklenenden çok büyük.");
    } else if (zamanDoldu || yanit->error() == QNetworkReply::OperationCanceledError ||
               yanit->error() == QNetworkReply::TimeoutError) {
        m_hata = QStringLiteral("Kur sayfası zamanında gelmedi: %1").arg(adres);
    } else if (yanit->error() != QNetworkReply::NoError || m_httpDurum < 200 || m_httpDurum > 299) {
        m_hata =
            m_httpDurum
                ? QStringLiteral("Kur sayfası alınamadı (HTTP %1): %2").arg(m_httpDurum).arg(adres)
                : QStringLiteral("Kur sayfası alınamadı: %1").arg(yanit->errorString());
    } else {
        govde = yanit->readAll();
        if (govde.isEmpty()) m_hata = QStringLiteral("Kur sayfası boş geldi: %1").arg(adres);
    }
    delete yanit;
    return govde;
}

bool TKurIndirici::SayfayiYaz(const TKurSayfasi& sayfa) {
    if (const TSonuc b = m_dm.BaglantiyiSagla(); !b) {
        m_hata = b.mesaj();
        m_vtHatasi = true;
        return false;
    }
    // The day's rows are one transaction: all stored, or none (the rows stored
    // earlier stay as they were). Each row is one statement that changes the row
    // of the day and currency or adds it, so two programs storing the same day at
    // once never leave two rows; it is prepared once for all rows.
    TIslem islem(m_dm.baglanti());
    auto vtHatasi = [&](const QString& metin) {
        m_hata = metin;
        m_vtHatasi = true;
        m_yazilan = 0;
        return false;
    };
    if (!islem.basladi()) return vtHatasi(islem.hata());
    QSqlQuery q(m_dm.baglanti());
    QString hata;
    if (!SorguHazirla(q,
                      QStringLiteral(
                          "UPDATE OR INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, DOVIZ_ALIS, "
                          "DOVIZ_SATIS, EFEKTIF_ALIS, "
                          "EFEKTIF_SATIS, KAYNAK, KAYIT_TARIH) VALUES (?, ?, ?, ?, ?, ?, 1, ?) "
                          "MATCHING (KUR_TARIH, PK_DOVIZLER)"),
                      &hata))
        return vtHatasi(QStringLiteral("Kurlar kaydedilemedi: %1").arg(hata));
    const QDateTime simdi = QDateTime::currentDateTime();
    int yazilan = 0;
    for (const TKurSatiri& s : sayfa.satirlar) {
        if (!HazirSorguCalistir(q,
                                {sayfa.tarih, s.kod, s.dovizAlis, s.dovizSatis, s.efektifAlis,
                                 s.efektifSatis, simdi},
                                &hata)) {
            m_dm.HataGoruldu(q.lastError());
            return vtHatasi(QStringLiteral("%1 kuru kaydedilemedi: %2").arg(s.kod, hata));
        }
        ++yazilan;
    }
    if (!islem.commit(&hata)) return vtHatasi(QStringLiteral("Kurlar kaydedilemedi: %1").arg(hata));
    m_yazilan = yazilan;
    return true;
}

bool TKurIndirici::KurlariIndir(const QString& adres) {
    m_hata.clear();
    m_vtHatasi = false;
    m_sayfa = TKurSayfasi();
    m_yazilan = 0;
    try {
        // Without a connection there is nothing to store into; say so before fetching.
        if (const TSonuc b = m_dm.BaglantiyiSagla(); !b) {
            m_hata = b.mesaj();
            m_vtHatasi = true;
            return false;
        }
        const QByteArray govde = Getir(adres);
        if (govde.isEmpty()) return false;
        TKurSayfasi sayfa = KurSayfasi::Oku(govde);
        if (!sayfa.gecerli()) {
            m_hata = sayfa.hata;
            return false;
        }
        m_sayfa = sayfa;
        return SayfayiYaz(sayfa);
    } catch (...) {
        m_hata = QStringLiteral("Kurlar indirilirken beklenmeyen hata.");
        return false;
    }
}

bool KurlariIndir(const QString& adres) {
    if (!dm1) return false;
    TKurIndirici k(*dm1);
    k.setZamanAsimi(TKurAyarlari::Oku(dm1->reginifileOrtak()).zamanAsimiMs);
    return k.KurlariIndir(adres);
}
