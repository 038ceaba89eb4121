#pragma once
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "core/dm1.h"

// The rate-update service: who it is, where it lives. The settings window and the
// program's own install switches take these from here.
namespace Zelvora {
QString HizmetAdi();    // the systemd unit's name: "zelvora"
QString GorunenAd();    // "Dorvanta - Kur Güncelleme Hizmeti"
QString ProgramYolu();  // the service program beside the running program
QString ProgramKlasoru();

// The service's own system account and the group that may read the installation's
// protected settings (the service and the users who may connect).
QString HizmetKullanicisi();  // "zelvora"
QString HizmetGrubu();        // "dorvanta"
// The lines that systemd-sysusers takes (--inline) to make the account and the group.
QStringList HesapSatirlari();

// The unit file text for the program at that path; empty (with the reason in
// *hata) when the path cannot be written into a unit safely. The service runs as
// its own unprivileged account, sandboxed for what it does: read its settings, talk
// to the Firebird server and the rate site.
QString UniteMetni(const QString& programYolu, QString* hata = nullptr);

// Why the service may not be installed from there: the program, its folder or a
// folder above it, the settings folder or its files (Dorvanta.ini, Dorvanta.gizli)
// could be changed by someone other than root, who could then change what the
// service runs or where it connects. A Turkish text; empty when all is root's alone.
QString KurulumDenetimi(const QString& programYolu, const QString& ayarDosyasi);

// "/install": refuses a program or settings that others than root may change
// (KurulumDenetimi), creates the service's account, gives the protected settings file
// to the service's group, writes the unit, reloads systemd, enables the service and
// starts it (ServiceAfterInstall); the first step that fails ends it with a Turkish line on
// standard error (with systemctl's own words) and a non-zero exit code.
// "/uninstall": stops and disables the service and removes the unit.
// Without `sessiz`, a confirmation line goes to standard output; failures always
// go to standard error. Answers the program's exit code.
int Kur(const QString& programYolu, bool sessiz);
int Kaldir(bool sessiz);
// Starts the service right after it is installed and waits for systemctl's answer
// (it comes once the program has been started); false with systemctl's words in
// *cikti when the start failed.
bool ServiceAfterInstall(QString* cikti = nullptr);
}  // namespace Zelvora

// The service module: a 60-second timer whose ticks read the settings file beside
// the program, follow its connection settings and, at the configured minute of
// the day, fetch today's rates until one fetch succeeds.
class TZelvora : public QObject {
  public:
    TZelvora(Tdm1& dm, QString ayarDosyasi, QObject* parent = nullptr);

    // Starts Timer1; ticks come every 60 s from then on.
    void Baslat();
    // The timer's interval; tests use a short one.
    void setAralik(int ms) { m_timer1.setInterval(ms); }
    // One tick. Never raises and never shows anything. A tick that comes while
    // another is still running (the download waits in a nested event loop, where
    // the timer fires again) is skipped.
    void Timer1Timer();
    int atlananTik() const { return m_atlanan; }

    // The clock of the ticks; tests set their own.
    std::function<QDateTime()> saat = [] { return QDateTime::currentDateTime(); };
    // Where the one line of a tick that did something goes (standard error by default).
    std::function<void(const QString&)> gunluk;

    int bekleyen() const { return m_bekleyen; }
    int denemeSayisi() const { return m_deneme; }
    // The database the service expects when the settings file names none.
    QString varsayilanVeritabani() const;

  private:
    void tik();
    // The steps of a tick; false: the tick ends there.
    bool baglantiyiHazirla(const TBaglantiBilgisi& b, QString& baglantiNotu);
    bool otomatikGuncellemeSaati(int* dakika, QString& baglantiNotu);  // false: not automatic
    bool saatGeldiMi(int dakika);  // a download is due (or still pending)
    void kurlariIndir(QString& baglantiNotu);
    void yaz(const QString& satir);
    TBaglantiBilgisi ayarlardanBaglanti();

    Tdm1& m_dm;
    QString m_ayarDosyasi;
    QTimer m_timer1;
    int m_bekleyen = 0;  // the pending mark: set at the configured minute, cleared by a success
    int m_deneme = 0;
    bool m_tikte = false;  // a tick is running
    int m_atlanan = 0;     // ticks skipped because one was running
    QDate m_sonTetikGun;   // the configured minute sets the mark once
    int m_sonTetikDakika = -1;
    QString m_sonBaglantiHatasi;
};
