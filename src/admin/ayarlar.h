#pragma once
// The company's settings as the settings window edits them: the single row of
// AYARLAR, the "in use" flags of DOVIZLER, the required-field flags of ALANLAR and
// the [KUR] and [YEDEK] keys of the shared settings file. Loaded, checked and saved here, so
// that the window, the command line and the tests share one set of rules.
// Only administrators may read or change them (checked here, not in the window).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>

#include "core/ayaranahtari.h"
#include "core/sonuc.h"

class TAyarDosyasi;

struct TDovizKullanimi {
    QString kod, ad;
    bool kullanilsin = false;
    bool operator==(const TDovizKullanimi&) const = default;
};

struct TZorunluAlan {
    QString tablo, alan, baslik;
    int sira = 0;
    bool zorunlu = false;
    bool operator==(const TZorunluAlan&) const = default;
};

// The [KUR] keys, as the rate download reads them (rates/kurindir).
namespace KurAnahtarlari {
extern const TAyarAnahtari<QString> Site;    // "https://www.tcmb.gov.tr"
extern const TAyarAnahtari<QString> Bicim;   // "xml" or "html"
extern const TAyarAnahtari<int> ZamanAsimi;  // seconds, 30
}  // namespace KurAnahtarlari

struct TAyarlarBelgesi {
    // Page "Firma Bilgileri".
    QString firmaAd, firmaAdres, firmaVergiDaire, firmaVergiNo;
    QString firmaTelefon, firmaFaks, firmaEposta, firmaWeb;
    QByteArray firmaLogo;    // the picture file's bytes as loaded
    QString firmaLogoClass;  // "TBitmap", "TJPEGImage" or "TdxPNGImage"
    // Page "Teklif".
    int teklifGun = 5;
    double satisKdvOran = 20.0;
    QString teklifDovizTuru = QStringLiteral("TL");
    QString teklifNumaraSablon = QStringLiteral("%YYYY%-%TTTTT%");
    bool teklifNumaraHeryil = false;
    QStringList odemeSekilleri;
    // Page "Teklif Çıktısı".
    QString raporListeAlt, raporTeklifAlt, raporBanka;
    bool raporBankaStd = false, raporUrunKodStd = false;
    bool raporUstbilgiStd = false, raporUstbilgiSbaslatStd = false;
    bool raporAltbilgiStd = false, raporAltbilgiSbaslatStd = false;
    QString raporUstbilgiAdStd, raporAltbilgiAdStd;
    // Page "Döviz".
    QList<TDovizKullanimi> dovizler;  // by name, in Turkish order
    QString teklifKurTuru = QStringLiteral("DÖVİZ SATIŞ");
    bool kurGuncelleOto = false;
    QTime kurGuncelleSaat = QTime(8, 0);
    QString kurSite = QStringLiteral("https://www.tcmb.gov.tr");
    QString kurBicim = QStringLiteral("xml");
    int kurZamanAsimi = 30;
    // The scheduled backup's [YEDEK] keys (backup/yedek.h).
    QString yedekKlasor = QStringLiteral("/var/backups/dorvanta");
    int yedekAdet = 7;
    // Page "Zorunlu Alanlar": by table, then ascending order.
    QList<TZorunluAlan> alanlar;

    // The "Hazır metin:" lists: an empty entry (no ready text), then every METIN_AD.
    QStringList hazirMetinler;

    qint64 surum = 0;  // RDB$RECORD_VERSION of the row when loaded
};

namespace Ayarlar {
// The four values of "Kur Cinsi:".
QStringList KurTurleri();
// The format tag of a picture file by its extension (any case); `onceki` for any
// other extension.
QString LogoSinifi(const QString& dosyaAdi, const QString& onceki);
// The group names of the required-field grid: "Müşteriler", "Ürünler", "Teklifler".
QString TabloBasligi(const QString& tablo);

// A payment method added the way the contacts of a customer are: trimmed, refused
// when empty or already there in any letter case; the list stays sorted. Answers
// whether it was added; `konum` gets the index of the new or of the existing entry
// (-1 for an empty text).
bool OdemeSekliEkle(QStringList& liste, const QString& metin, int* konum = nullptr);
bool OdemeSekliCikar(QStringList& liste, const QString& metin);

// The values by name, as the command line shows and sets them: the AYARLAR column
// names (switches 1/0, the time HH:mm, ODEME_SEKILLERI as a comma list, FIRMA_LOGO
// as its size), KUR/Site, KUR/Bicim, KUR/ZamanAsimi, YEDEK/Klasor and YEDEK/Adet.
QList<QPair<QString, QString>> Metinler(const TAyarlarBelgesi& b);
// Sets one value from its text; an unknown name or a text that is not such a value
// is refused (FIRMA_LOGO cannot be set this way).
TSonuc MetinAta(TAyarlarBelgesi& b, const QString& ad, const QString& metin);
}  // namespace Ayarlar

class TAyarlarDeposu {
  public:
    // dm1's connection and shared settings file.
    TAyarlarDeposu();
    TAyarlarDeposu(QSqlDatabase db, TAyarDosyasi& ortak);

    // Whether the signed-in user may open the settings at all.
    static TSonuc AcmaYetkisi();

    TSonuc Yukle(TAyarlarBelgesi& b);
    // The reasons why the values cannot be stored, one message; success when none.
    static TSonuc Denetle(const TAyarlarBelgesi& b);
    // Stores the row, the changed currency and required-field flags and the [KUR]
    // keys that changed, against the state `yuklenen` was loaded in; Cakisma when
    // another user saved the settings meanwhile. On success b.surum is the new version.
    TSonuc Kaydet(TAyarlarBelgesi& b, const TAyarlarBelgesi& yuklenen);

  private:
    QSqlDatabase m_db;
    TAyarDosyasi* m_ortak;
};

// The rate-update service to match the "Kurları otomatik indir:" switch: install it
// when the switch is on and it is not installed, remove it when the switch is off
// and it is installed, otherwise nothing. Each step is a run of the service
// program with its own switches.
struct THizmetAdimi {
    QString aciklama;  // "Hizmet kuruluyor" / "Hizmet kaldırılıyor"
    QString program;
    QStringList argumanlar;
};
QList<THizmetAdimi> HizmetAdimlari(bool otomatik, bool kurulu, const QString& programYolu);
// Runs one step and waits for it (at most `sureMs`); the outcome is the program's
// exit code, and a failure carries its own words (standard error).
TSonuc HizmetAdiminiCalistir(const THizmetAdimi& adim, int sureMs = 60000);
