/*
 * Fetches a day's exchange-rate publication over HTTP, parses it and stores its rows in
 * DOVIZ_KURLAR. TKurAyarlari turns the settings into addresses and a time limit.
 * TKurIndirici::KurlariIndir checks the connection, then Getir fetches into a size-bounded buffer,
 * KurSayfasi::Oku parses the body, and SayfayiYaz writes every row in one transaction. m_hata,
 * m_vtHatasi, m_sayfa and m_yazilan hold the outcome of the last call and are reset at its start.
 * The free KurlariIndir builds a downloader over dm1 with the shared settings' time limit.
 */
#include "rates/kurindir.h"

#include <QBuffer>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>

#include "core/ayardosyasi.h"
#include "core/dm1.h"
#include "core/httpgetir.h"

namespace {
// A daily publication is a few kilobytes; anything far larger is not one.
constexpr qint64 kEnBuyukGovde = 4 * 1024 * 1024;
}  // namespace

QString TKurAyarlari::VarsayilanSite() {
    return KurAnahtarlari::Site.varsayilan();
}

TKurAyarlari TKurAyarlari::Oku(const TAyarDosyasi& ini) {
    TKurAyarlari a;
    a.site = KurAnahtarlari::Site.oku(ini).trimmed();
    if (a.site.isEmpty()) a.site = VarsayilanSite();
    // Any format value other than "html" (trimmed, case ignored), including an empty one, selects
    // XML.
    a.xml = KurAnahtarlari::Bicim.oku(ini).trimmed().toLower() != QLatin1String("html");
    // Seconds are clamped to 1..600 and then turned into milliseconds: 0 gives 1000, 900 gives
    // 600000.
    a.zamanAsimiMs = qBound(1, KurAnahtarlari::ZamanAsimi.oku(ini), 600) * 1000;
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

// Earlier days sit in a folder named by year and month, in a file named by day, month and year,
// with the same extension choice as today's address.
QString TKurAyarlari::GununAdresi(const QDate& gun) const {
    return SiteKoku() + QStringLiteral("/kurlar/") + gun.toString(QStringLiteral("yyyyMM")) +
           QLatin1Char('/') + gun.toString(QStringLiteral("ddMMyyyy")) +
           (xml ? QStringLiteral(".xml") : QStringLiteral(".html"));
}

// Failures return an empty array with m_hata set. On success the body is returned as is; an empty
// body also sets m_hata, so the caller can treat any empty result as a failure.
QByteArray TKurIndirici::Getir(const QString& adres) {
    QByteArray govde;
    QBuffer tampon(&govde);
    tampon.open(QIODevice::WriteOnly);
    THttpIstegi istek;
    istek.enBuyuk = kEnBuyukGovde;
    istek.toplamSureMs = m_zamanAsimiMs;
    const THttpSonucu r = HttpGetir(adres, tampon, istek);
    // The HTTP status is kept whatever the outcome, not only for the Durum case.
    m_httpDurum = r.httpDurumu;
    switch (r.tur) {
        case THttpSonucu::Tamam:
            if (govde.isEmpty()) m_hata = QStringLiteral("Kur sayfası boş geldi: %1").arg(adres);
            return govde;
        case THttpSonucu::GecersizAdres:
            m_hata = QStringLiteral("Geçersiz kur adresi: %1").arg(adres);
            break;
        case THttpSonucu::CokBuyuk:
            m_hata = QStringLiteral("Kur sayfası beklenenden çok büyük.");
            break;
        case THttpSonucu::ZamanAsimi:
            m_hata = QStringLiteral("Kur sayfası zamanında gelmedi: %1").arg(adres);
            break;
        case THttpSonucu::Durum:
            m_hata =
                QStringLiteral("Kur sayfası alınamadı (HTTP %1): %2").arg(r.httpDurumu).arg(adres);
            break;
        case THttpSonucu::Eksik:
            m_hata = QStringLiteral("Kur sayfası eksik geldi: %1").arg(adres);
            break;
        case THttpSonucu::YazmaHatasi:
        case THttpSonucu::AgHatasi:
            m_hata = QStringLiteral("Kur sayfası alınamadı: %1").arg(r.ayrinti);
            break;
    }
    return {};
}

bool TKurIndirici::SayfayiYaz(const TKurSayfasi& sayfa) {
    if (const TSonuc b = m_dm.vt().BaglantiyiSagla(); !b) {
        m_hata = b.mesaj();
        m_vtHatasi = true;
        return false;
    }
    // The day's rows are one transaction: all stored, or none (the rows stored
    // earlier stay as they were). Each row is one statement that changes the row
    // of the day and currency or adds it, so two programs storing the same day at
    // once never leave two rows; it is prepared once for all rows.
    TIslem islem(m_dm.vt().baglanti());
    // Every database failure below goes through here, so m_yazilan reads 0 whenever SayfayiYaz
    // answers false.
    auto vtHatasi = [&](const QString& metin) {
        m_hata = metin;
        m_vtHatasi = true;
        m_yazilan = 0;
        return false;
    };
    if (!islem.basladi()) return vtHatasi(islem.hata());
    QSqlQuery q(m_dm.vt().baglanti());
    QString hata;
    if (!SorguHazirla(q,
                      QStringLiteral(
                          "UPDATE OR INSERT INTO DOVIZ_KURLAR (KUR_TARIH, PK_DOVIZLER, DOVIZ_ALIS, "
                          "DOVIZ_SATIS, EFEKTIF_ALIS, "
                          "EFEKTIF_SATIS, KAYNAK, KAYIT_TARIH) VALUES (?, ?, ?, ?, ?, ?, 1, ?) "
                          "MATCHING (KUR_TARIH, PK_DOVIZLER)"),
                      &hata))
        return vtHatasi(QStringLiteral("Kurlar kaydedilemedi: %1").arg(hata));
    // One timestamp is taken for the whole page, so all its rows share the same KAYIT_TARIH.
    const QDateTime simdi = QDateTime::currentDateTime();
    int yazilan = 0;
    for (const TKurSatiri& s : sayfa.satirlar) {
        if (!HazirSorguCalistir(q,
                                {sayfa.tarih, s.kod, s.dovizAlis, s.dovizSatis, s.efektifAlis,
                                 s.efektifSatis, simdi},
                                &hata)) {
            // The query's error is reported to the connection before leaving, so it can judge
            // whether the connection was lost.
            m_dm.vt().HataGoruldu(q.lastError());
            return vtHatasi(QStringLiteral("%1 kuru kaydedilemedi: %2").arg(s.kod, hata));
        }
        ++yazilan;
    }
    if (!islem.commit(&hata)) return vtHatasi(QStringLiteral("Kurlar kaydedilemedi: %1").arg(hata));
    // The count is published only after the commit, so a failed page never reports rows as stored.
    m_yazilan = yazilan;
    return true;
}

bool TKurIndirici::KurlariIndir(const QString& adres) {
    m_hata.clear();
    m_vtHatasi = false;
    // Clearing the last page first means a failed call never leaves an earlier page in view.
    m_sayfa = TKurSayfasi();
    m_yazilan = 0;
    try {
        // Without a connection there is nothing to store into; say so before fetching.
        if (const TSonuc b = m_dm.vt().BaglantiyiSagla(); !b) {
            m_hata = b.mesaj();
            m_vtHatasi = true;
            return false;
        }
        const QByteArray govde = Getir(adres);
        // Getir has already set the reason.
        if (govde.isEmpty()) return false;
        TKurSayfasi sayfa = KurSayfasi::Oku(govde);
        if (!sayfa.gecerli()) {
            m_hata = sayfa.hata;
            return false;
        }
        // The parsed page is kept even if storing it then fails, so the caller can still show what
        // was read.
        m_sayfa = sayfa;
        return SayfayiYaz(sayfa);
    } catch (...) {
        m_hata = QStringLiteral("Kurlar indirilirken beklenmeyen hata.");
        return false;
    }
}

bool KurlariIndir(const QString& adres) {
    // Without dm1 the call fails and leaves no message.
    if (!dm1) return false;
    TKurIndirici k(*dm1);
    k.setZamanAsimi(TKurAyarlari::Oku(dm1->ayarlar().ortak()).zamanAsimiMs);
    return k.KurlariIndir(adres);
}
