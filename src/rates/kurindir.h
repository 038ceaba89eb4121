#pragma once
#include <QDate>
#include <QString>

#include "core/ayaranahtari.h"
#include "rates/kursayfasi.h"

class Tdm1;
class TAyarDosyasi;

// The [KUR] keys of the shared settings file; the settings window writes them.
namespace KurAnahtarlari {
inline const TAyarAnahtari<QString> Site(QStringLiteral("KUR"), QStringLiteral("Site"),
                                         QStringLiteral("https://www.tcmb.gov.tr"));
inline const TAyarAnahtari<QString> Bicim(QStringLiteral("KUR"), QStringLiteral("Bicim"),
                                          QStringLiteral("xml"));
inline const TAyarAnahtari<int> ZamanAsimi(QStringLiteral("KUR"), QStringLiteral("ZamanAsimi"), 30);
}  // namespace KurAnahtarlari

// Where the rates come from: a setting of the installation in its shared
// settings file, section [KUR]:
//   Site  = the rate site, "host" or "scheme://host[:port]" (default www.tcmb.gov.tr over https)
//   Bicim = "xml" (the daily XML file, default) or "html" (the fixed-width page)
//   ZamanAsimi = seconds a download may take from its start to its last byte (default 30)
struct TKurAyarlari {
    QString site;
    bool xml = true;
    int zamanAsimiMs = 30000;

    static TKurAyarlari Oku(const TAyarDosyasi& ini);
    static QString VarsayilanSite();

    QString SiteKoku() const;  // "scheme://host[:port]" without a trailing slash
    // Today's publication: <site>/kurlar/today.xml (or .html).
    QString BugununAdresi() const;
    // A day's publication: <site>/kurlar/yyyymm/ddmmyyyy.xml (or .html).
    QString GununAdresi(const QDate& gun) const;
};

// Fetches one publication and stores its rates in DOVIZ_KURLAR: one row per day
// and currency, updated in place or added, KAYNAK 1, KAYIT_TARIH now. Works on
// the given module's connection; keeps nothing between calls except the outcome
// of the last one.
class TKurIndirici {
  public:
    explicit TKurIndirici(Tdm1& dm) : m_dm(dm) {}

    // True when the publication was fetched and every known currency it carries
    // was stored. Shows no message; the callers do.
    bool KurlariIndir(const QString& adres);

    void setZamanAsimi(int ms) { m_zamanAsimiMs = ms; }

    // The outcome of the last call.
    QString sonHata() const { return m_hata; }
    // The failure lay in the database, not in the publication or the network.
    bool veritabaniHatasi() const { return m_vtHatasi; }
    const TKurSayfasi& sayfa() const { return m_sayfa; }
    int yazilanSatir() const { return m_yazilan; }
    int httpDurumu() const { return m_httpDurum; }

    // The body of the reply, or an empty array with the reason in sonHata().
    QByteArray Getir(const QString& adres);
    // Stores what a publication carries in one transaction: every row, or none.
    bool SayfayiYaz(const TKurSayfasi& sayfa);

  private:
    Tdm1& m_dm;
    int m_zamanAsimiMs = 30000;
    QString m_hata;
    bool m_vtHatasi = false;
    TKurSayfasi m_sayfa;
    int m_yazilan = 0;
    int m_httpDurum = 0;
};

// The routine on the shared module dm1 with the rate settings of its shared settings file.
bool KurlariIndir(const QString& adres);
