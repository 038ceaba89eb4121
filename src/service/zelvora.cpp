#include "service/zelvora.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <utility>

#include "access/hesaplar.h"
#include "core/hizmet.h"
#include "core/yollar.h"
#include "rates/kurindir.h"

namespace Zelvora {

QString HizmetAdi() {
    return QStringLiteral("zelvora");
}
QString GorunenAd() {
    return QStringLiteral("Dorvanta - Kur Güncelleme Hizmeti");
}
QString HizmetKullanicisi() {
    return QStringLiteral("zelvora");
}
QString HizmetGrubu() {
    return QStringLiteral("dorvanta");
}
QStringList HesapSatirlari() {
    return {QStringLiteral("g %1 -").arg(HizmetGrubu()),
            QStringLiteral("u %1 - \"%2\" /nonexistent").arg(HizmetKullanicisi(), GorunenAd()),
            QStringLiteral("m %1 %2").arg(HizmetKullanicisi(), HizmetGrubu())};
}
QString ProgramKlasoru() {
    return Yollar::ProgramKlasoru();
}
QString ProgramYolu() {
    return QDir(ProgramKlasoru()).filePath(HizmetAdi());
}

namespace {

void satir(FILE* f, const QString& s) {
    std::fputs((s + QLatin1Char('\n')).toUtf8().constData(), f);
    std::fflush(f);
}

// Runs systemctl with the arguments and waits; the exit code, -1 when it did not run.
int systemctl(const QStringList& argumanlar, QString* cikti = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Hizmet::SystemctlProgrami(), argumanlar);
    if (!p.waitForStarted(10000)) return -1;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    if (cikti) *cikti = QString::fromLocal8Bit(p.readAll()).trimmed();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// "%" starts a specifier in every line of a unit; "%%" is a plain "%".
QString belirtecKacir(QString s) {
    s.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return s;
}

// Runs systemctl and answers whether it succeeded; its words (or why it did not run) go
// to *neden.
bool systemctlBasarili(const QStringList& argumanlar, QString* neden) {
    QString cikti;
    const int kod = systemctl(argumanlar, &cikti);
    if (kod == 0) return true;
    if (neden)
        *neden =
            kod < 0 ? QStringLiteral("%1 çalıştırılamadı").arg(Hizmet::SystemctlProgrami()) : cikti;
    return false;
}

}  // namespace

QString UniteMetni(const QString& programYolu, QString* hata) {
    const QString yol = QDir::cleanPath(QFileInfo(programYolu).absoluteFilePath());
    const QString klasor = QFileInfo(yol).absolutePath();
    // systemd reads the two paths back differently:
    // - ExecStart= takes a quoted word; it refuses a program path with quotes,
    //   backslashes or control characters, and never expands "$" in the path (the
    //   ":" prefix keeps "$" in the program's argv[0] literal too).
    // - WorkingDirectory= takes the rest of the line as it is, trimmed at both ends,
    //   without quotes or escapes; "$" is not special there either.
    // Both resolve "%" specifiers. A path that cannot come back exactly is refused.
    // Type=exec: "systemctl start" fails when the program cannot be started (a missing
    // file, a folder that is not there), so the install can report it.
    bool yazilamaz = klasor.isEmpty() || klasor.back().isSpace();
    for (QChar c : yol)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('"') ||
            c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            yazilamaz = true;
    if (yazilamaz) {
        if (hata)
            *hata = QStringLiteral("Hizmet programının yolu bir systemd birimine yazılamaz: %1")
                        .arg(yol);
        return {};
    }
    return QStringLiteral(
               "[Unit]\n"
               "Description=%1\n"
               "Wants=network-online.target\n"
               "After=network-online.target\n"
               "\n"
               "[Service]\n"
               "Type=exec\n"
               "ExecStart=:\"%2\"\n"
               "WorkingDirectory=%3\n"
               "Restart=on-failure\n"
               "RestartSec=30\n"
               // Its own account; the group reads the protected settings file.
               "User=%4\n"
               "Group=%5\n"
               // A network client that writes only to its database, through the server:
               // the whole file system read-only, no homes, no devices, no privileges.
               "NoNewPrivileges=yes\n"
               "CapabilityBoundingSet=\n"
               "PrivateTmp=yes\n"
               "PrivateDevices=yes\n"
               "ProtectSystem=strict\n"
               "ProtectHome=yes\n"
               "ProtectKernelTunables=yes\n"
               "ProtectKernelModules=yes\n"
               "ProtectKernelLogs=yes\n"
               "ProtectControlGroups=yes\n"
               "ProtectClock=yes\n"
               "ProtectHostname=yes\n"
               "ProtectProc=invisible\n"
               "RestrictAddressFamilies=AF_INET AF_INET6 AF_UNIX\n"
               "RestrictNamespaces=yes\n"
               "RestrictRealtime=yes\n"
               "RestrictSUIDSGID=yes\n"
               "LockPersonality=yes\n"
               "SystemCallArchitectures=native\n"
               "SystemCallFilter=@system-service\n"
               "SystemCallFilter=~@privileged @resources\n"
               // A call outside the list fails instead of killing the service.
               "SystemCallErrorNumber=EPERM\n"
               "RemoveIPC=yes\n"
               "PrivateMounts=yes\n"
               "UMask=0077\n"
               "\n"
               "[Install]\n"
               "WantedBy=multi-user.target\n")
        .arg(GorunenAd(), belirtecKacir(yol), belirtecKacir(klasor), HizmetKullanicisi(),
             HizmetGrubu());
}

bool ServiceAfterInstall(QString* cikti) {
    return systemctlBasarili({QStringLiteral("start"), HizmetAdi()}, cikti);
}

namespace {

QString kullaniciAdi(uid_t uid) {
    if (const passwd* p = ::getpwuid(uid)) return QString::fromLocal8Bit(p->pw_name);
    return QString::number(uid);
}

// Why root's service should not trust that path; empty when only root may change it.
// A folder with the sticky bit (/tmp) lets nobody replace another's entry, so its
// own mode does not matter: the entry below it is checked in its turn.
QString degistirilebilir(const QString& yol, bool klasorMu) {
    struct stat st {};
    if (::stat(QFile::encodeName(yol).constData(), &st) != 0)
        return QStringLiteral("%1 bulunamadı").arg(yol);
    const bool yapiskan = klasorMu && (st.st_mode & S_ISVTX);
    const bool grupYazar = (st.st_mode & S_IWGRP) && st.st_gid != 0;
    const bool herkesYazar = st.st_mode & S_IWOTH;
    if (st.st_uid == 0 && (yapiskan || (!grupYazar && !herkesYazar))) return {};
    return QStringLiteral("%1 root dışında birince değiştirilebilir (sahibi %2, izinleri %3)")
        .arg(yol, kullaniciAdi(st.st_uid),
             QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')));
}

// The path and every folder above it.
QString yolDenetle(const QString& yol, bool klasorMu) {
    QString neden = degistirilebilir(yol, klasorMu);
    if (!neden.isEmpty()) return neden;
    QDir d = QFileInfo(yol).absoluteDir();
    if (klasorMu) {
        if (!d.cdUp()) return {};
    }
    for (;;) {
        neden = degistirilebilir(d.absolutePath(), true);
        if (!neden.isEmpty()) return neden;
        if (d.isRoot() || !d.cdUp()) return {};
    }
}

// Creates the service's account and group when they are missing (systemd-sysusers
// leaves existing ones as they are).
bool hesapOlustur(QString* neden) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Hizmet::SysusersProgrami(), QStringList{QStringLiteral("--inline")} + HesapSatirlari());
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        p.kill();
        *neden = QStringLiteral("%1 çalıştırılamadı").arg(Hizmet::SysusersProgrami());
        return false;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
    *neden = QString::fromLocal8Bit(p.readAll()).trimmed();
    return false;
}

// The service reads the database password as a member of its group: root:<group> 0640.
void gizliDosyayiGrubaVer(const QString& ayarDosyasi) {
    const QString gizli = Yollar::KorunanAyarDosyasi(ayarDosyasi);
    const QByteArray ad = QFile::encodeName(gizli);
    struct stat st {};
    if (::stat(ad.constData(), &st) != 0) return;
    const group* g = ::getgrnam(HizmetGrubu().toLocal8Bit().constData());
    if (!g) {
        satir(stderr, QStringLiteral("Uyarı: %1 grubu yok; hizmet %2 dosyasını okuyamayabilir.")
                          .arg(HizmetGrubu(), gizli));
        return;
    }
    if (st.st_gid == g->gr_gid && (st.st_mode & 07777) == 0640) return;
    if (::chown(ad.constData(), 0, g->gr_gid) != 0 || ::chmod(ad.constData(), 0640) != 0)
        satir(stderr, QStringLiteral("Uyarı: %1 dosyası %2 grubuna verilemedi; hizmet onu "
                                     "okuyamayabilir (chown root:%2, chmod 640).")
                          .arg(gizli, HizmetGrubu()));
}

}  // namespace

QString KurulumDenetimi(const QString& programYolu, const QString& ayarDosyasi) {
    const QString program = QFileInfo(programYolu).absoluteFilePath();
    const QString ayarKlasoru = QFileInfo(ayarDosyasi).absolutePath();
    QString neden = yolDenetle(program, false);
    if (neden.isEmpty()) neden = yolDenetle(ayarKlasoru, true);
    for (const QString& dosya : {ayarDosyasi, Yollar::KorunanAyarDosyasi(ayarDosyasi)})
        if (neden.isEmpty() && QFileInfo::exists(dosya)) neden = degistirilebilir(dosya, false);
    if (neden.isEmpty()) return {};
    return QStringLiteral(
               "Hizmet kurulmadı: %1. Hizmetin programı ve ayarları yalnızca root'un "
               "değiştirebileceği bir yerde olmalı; yoksa başkası hizmetin çalıştırdığını ya "
               "da bağlandığı veritabanını değiştirebilir. Düzeltmek için: chown root:root "
               "ve chmod go-w.")
        .arg(neden);
}

int Kur(const QString& programYolu, bool sessiz) {
    QString hata;
    const QString metin = UniteMetni(programYolu, &hata);
    if (metin.isEmpty()) {
        satir(stderr, hata);
        return 1;
    }
    const QString ayarDosyasi = Yollar::KurulumAyarDosyasi();
    hata = KurulumDenetimi(programYolu, ayarDosyasi);
    if (!hata.isEmpty()) {
        satir(stderr, hata);
        return 1;
    }
    if (!hesapOlustur(&hata)) {
        satir(stderr, QStringLiteral("Hizmetin kullanıcısı (%1) oluşturulamadı: %2")
                          .arg(HizmetKullanicisi(), hata));
        return 1;
    }
    gizliDosyayiGrubaVer(ayarDosyasi);
    const QString dosya = Hizmet::UniteDosyasi(HizmetAdi());
    QDir().mkpath(QFileInfo(dosya).absolutePath());
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly) || f.write(metin.toUtf8()) < 0 || !f.commit()) {
        satir(stderr,
              QStringLiteral("Hizmet birimi yazılamadı (%1): %2").arg(dosya, f.errorString()));
        return 1;
    }
    QFile::setPermissions(dosya, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QString neden;
    if (!systemctlBasarili({QStringLiteral("daemon-reload")}, &neden)) {
        satir(stderr, QStringLiteral("Hizmet birimi yazıldı, ama systemd onu yeniden okuyamadı "
                                     "(systemctl daemon-reload): %1")
                          .arg(neden));
        return 1;
    }
    if (!systemctlBasarili({QStringLiteral("enable"), HizmetAdi()}, &neden)) {
        satir(stderr, QStringLiteral("Hizmet etkinleştirilemedi: %1").arg(neden));
        return 1;
    }
    if (!ServiceAfterInstall(&neden)) {
        satir(stderr, QStringLiteral("Hizmet kuruldu ve etkinleştirildi, ama başlatılamadı "
                                     "(journalctl -u %1): %2")
                          .arg(HizmetAdi(), neden));
        return 1;
    }
    if (!sessiz)
        satir(stdout, QStringLiteral("Hizmet kuruldu: %1 (%2)").arg(HizmetAdi(), GorunenAd()));
    return 0;
}

int Kaldir(bool sessiz) {
    systemctl({QStringLiteral("stop"), HizmetAdi()});
    systemctl({QStringLiteral("disable"), HizmetAdi()});
    const QString dosya = Hizmet::UniteDosyasi(HizmetAdi());
    if (QFile::exists(dosya) && !QFile::remove(dosya)) {
        satir(stderr, QStringLiteral("Hizmet birimi silinemedi: %1").arg(dosya));
        return 1;
    }
    systemctl({QStringLiteral("daemon-reload")});
    if (!sessiz) satir(stdout, QStringLiteral("Hizmet kaldırıldı: %1").arg(HizmetAdi()));
    return 0;
}

}  // namespace Zelvora

TZelvora::TZelvora(Tdm1& dm, QString ayarDosyasi, QObject* parent)
    : QObject(parent), m_dm(dm), m_ayarDosyasi(std::move(ayarDosyasi)) {
    m_timer1.setInterval(60000);
    // A coarse timer may fire a little early; the ticks should keep to whole minutes.
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TZelvora::Baslat() {
    m_timer1.start();
}

QString TZelvora::varsayilanVeritabani() const {
    return QFileInfo(m_ayarDosyasi).dir().filePath(QStringLiteral("VT/vt.fdb"));
}

void TZelvora::yaz(const QString& s) {
    if (gunluk)
        gunluk(s);
    else
        Zelvora::satir(stderr, s);
}

TBaglantiBilgisi TZelvora::ayarlardanBaglanti() {
    // Read anew on every tick, so that a changed file takes effect at once.
    m_dm.ayarlar().setOrtakAyarYolu(m_ayarDosyasi);
    const TAyarDosyasi& ini = m_dm.ayarlar().ortak();
    TBaglantiBilgisi b;
    b.sunucu = VeritabaniAnahtarlari::Sunucu.oku(ini);
    b.veritabani = VeritabaniAnahtarlari::VeritabaniYolu(ini, varsayilanVeritabani());
    b.yerel = VeritabaniAnahtarlari::Yerel.oku(ini) == 1;
    b.kullanici = QStringLiteral("SYSDBA");
    b.parola = m_dm.ayarlar().korunan().VeritabaniParolasi();
    // Accounts mode: the service's own account, which may write rates only; the
    // service's protected file holds its password.
    if (!b.yerel && VeritabaniAnahtarlari::Hesaplar.oku(ini) == 1) {
        b.kullanici = VeritabaniAnahtarlari::KurHesabi.oku(ini).trimmed().toUpper();
        b.rol = HesapRolleri::Kurlar;
    }
    return b;
}

void TZelvora::Timer1Timer() {
    if (m_tikte) {
        ++m_atlanan;
        return;
    }
    m_tikte = true;
    try {
        tik();
    } catch (...) {
        // The service runs unattended: nothing of a tick may end it.
    }
    m_tikte = false;
}

void TZelvora::tik() {
    const TBaglantiBilgisi b = ayarlardanBaglanti();
    // One line per tick: a new connection is told together with what the tick did.
    QString baglantiNotu;
    struct Not {
        TZelvora* z;
        QString* metin;
        ~Not() {
            if (!metin->isEmpty()) z->yaz(metin->trimmed());
        }
    } kalanNot{this, &baglantiNotu};
    if (!baglantiyiHazirla(b, baglantiNotu)) return;
    int dakika = 0;
    if (!otomatikGuncellemeSaati(&dakika, baglantiNotu)) return;
    if (!saatGeldiMi(dakika)) return;
    kurlariIndir(baglantiNotu);
}

bool TZelvora::baglantiyiHazirla(const TBaglantiBilgisi& b, QString& baglantiNotu) {
    // Changed settings take effect with a new connection.
    if (m_dm.vt().BagliMi()) {
        const TBaglantiBilgisi& e = m_dm.vt().baglantiBilgisi();
        if (e.sunucu != b.sunucu || e.veritabani != b.veritabani || e.yerel != b.yerel ||
            e.kullanici != b.kullanici || e.parola != b.parola)
            m_dm.vt().BaglantiyiKapat();
    }
    if (m_dm.vt().BagliMi()) return true;
    QString hata;
    if (!m_dm.vt().Baglan(b, &hata)) {
        // The same failure every minute says nothing new.
        if (hata != m_sonBaglantiHatasi)
            yaz(QStringLiteral("Veritabanına bağlanılamadı: %1").arg(hata));
        m_sonBaglantiHatasi = hata;
        return false;
    }
    m_sonBaglantiHatasi.clear();
    baglantiNotu = QStringLiteral("Veritabanına bağlanıldı (%1). ")
                       .arg(b.yerel ? b.veritabani : b.sunucu + QLatin1Char(':') + b.veritabani);
    return true;
}

bool TZelvora::otomatikGuncellemeSaati(int* dakika, QString& baglantiNotu) {
    int oto = 0;
    QSqlQuery q(m_dm.vt().baglanti());
    q.setForwardOnly(true);
    // A NULL time counts as 00:00; only hours and minutes matter.
    QString hata;
    if (!SorguCalistir(
            q,
            QStringLiteral(
                "SELECT KUR_GUNCELLE_OTO, COALESCE(EXTRACT(HOUR FROM KUR_GUNCELLE_SAAT) * 60 + "
                "EXTRACT(MINUTE FROM KUR_GUNCELLE_SAAT), 0) FROM AYARLAR"),
            {}, &hata)) {
        // Most often a connection the server dropped: start afresh next tick.
        yaz(std::exchange(baglantiNotu, QString()) +
            QStringLiteral("Ayarlar okunamadı: %1").arg(hata));
        q = QSqlQuery();
        m_dm.vt().BaglantiyiKapat();
        return false;
    }
    if (q.next()) {
        oto = q.isNull(0) ? 0 : q.value(0).toInt();
        *dakika = q.value(1).toInt();
    }
    return oto == 1;
}

bool TZelvora::saatGeldiMi(int dakika) {
    // The set minute starts one download a day; it is tried again each tick until it works.
    const QDateTime simdi = saat();
    const int suan = simdi.time().hour() * 60 + simdi.time().minute();
    if (suan == dakika && !(m_sonTetikGun == simdi.date() && m_sonTetikDakika == dakika)) {
        m_bekleyen = 1;
        m_sonTetikGun = simdi.date();
        m_sonTetikDakika = dakika;
    }
    return m_bekleyen != 0;
}

void TZelvora::kurlariIndir(QString& baglantiNotu) {
    const TKurAyarlari ka = TKurAyarlari::Oku(m_dm.ayarlar().ortak());
    TKurIndirici k(m_dm);
    k.setZamanAsimi(ka.zamanAsimiMs);
    ++m_deneme;
    const QString adres = ka.BugununAdresi();
    if (k.KurlariIndir(adres)) {
        m_bekleyen = 0;
        yaz(std::exchange(baglantiNotu, QString()) +
            QStringLiteral("Kurlar indirildi: %1 döviz, kur tarihi %2 (%3)")
                .arg(k.yazilanSatir())
                .arg(k.sayfa().tarih.toString(QStringLiteral("dd.MM.yyyy")), adres));
    } else {
        yaz(std::exchange(baglantiNotu, QString()) +
            QStringLiteral("Kurlar indirilemedi, bir dakika sonra yeniden denenecek: %1")
                .arg(k.sonHata()));
        if (k.veritabaniHatasi()) m_dm.vt().BaglantiyiKapat();
    }
}
