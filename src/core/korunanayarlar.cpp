#include "core/korunanayarlar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
const char* kVtAnahtar = "VeritabaniParolasi=";
const char* kYoneticiAnahtar = "YoneticiIlkParolasi=";

// Values are stored hex-encoded so that any character survives one line.
QString coz(const QByteArray& hex) {
    return QString::fromUtf8(QByteArray::fromHex(hex));
}
QByteArray kodla(const QString& s) {
    return s.toUtf8().toHex();
}
}  // namespace

namespace {
const QRegularExpression& adDeseni() {
    static const QRegularExpression kAd(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    return kAd;
}

// Reads the file's lines into the values. `kati`: every line must be a comment or
// "Name=hex"; anything else means the file is not what this program wrote, and it
// is then never written over.
bool ayristir(const QByteArray& ham, QString* vt, QString* yonetici,
              QMap<QByteArray, QByteArray>* diger, bool kati) {
    static const QRegularExpression kHex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    vt->clear();
    yonetici->clear();
    diger->clear();
    for (const QByteArray& h : ham.split('\n')) {
        const QByteArray satir = h.trimmed();
        if (satir.isEmpty() || satir.startsWith('#')) continue;
        const qsizetype esit = satir.indexOf('=');
        if (kati &&
            (esit <= 0 || !adDeseni().match(QString::fromLatin1(satir.left(esit))).hasMatch() ||
             !kHex.match(QString::fromLatin1(satir.mid(esit + 1))).hasMatch()))
            return false;
        if (satir.startsWith(kVtAnahtar))
            *vt = coz(satir.mid(qstrlen(kVtAnahtar)));
        else if (satir.startsWith(kYoneticiAnahtar))
            *yonetici = coz(satir.mid(qstrlen(kYoneticiAnahtar)));
        else if (esit > 0)
            diger->insert(satir.left(esit), satir.mid(esit + 1));
    }
    return true;
}
}  // namespace

void TKorunanAyarlar::yukle() const {
    if (m_yuklendi) return;
    m_yuklendi = true;
    m_vtParola.clear();
    m_yoneticiParola.clear();
    m_diger.clear();
    QFile f(m_yol);
    if (m_yol.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    izinDenetle();
    ayristir(f.readAll(), &m_vtParola, &m_yoneticiParola, &m_diger, false);
}

QString TKorunanAyarlar::VeritabaniParolasi() const {
    yukle();
    return m_vtParola;
}
QString TKorunanAyarlar::YoneticiIlkParolasi() const {
    yukle();
    return m_yoneticiParola;
}

bool TKorunanAyarlar::VeritabaniParolasiYaz(const QString& parola, QString* hata) {
    return degistir([&] { m_vtParola = parola; }, hata);
}

bool TKorunanAyarlar::YoneticiIlkParolasiYaz(const QString& parola, QString* hata) {
    return degistir([&] { m_yoneticiParola = parola; }, hata);
}

QByteArray TKorunanAyarlar::Deger(const QString& ad) const {
    yukle();
    return QByteArray::fromHex(m_diger.value(ad.toLatin1()));
}

bool TKorunanAyarlar::DegerYaz(const QString& ad, const QByteArray& deger, QString* hata) {
    if (!adDeseni().match(ad).hasMatch()) {
        if (hata) *hata = QStringLiteral("Geçersiz gizli ayar adı.");
        return false;
    }
    return degistir([&] { m_diger.insert(ad.toLatin1(), deger.toHex()); }, hata);
}

bool TKorunanAyarlar::degistir(const std::function<void()>& degisiklik, QString* hata) {
    auto olmadi = [&](const QString& neden) {
        if (hata)
            *hata = QStringLiteral("Gizli ayar dosyası yazılamadı: %1 (%2)")
                        .arg(QDir::toNativeSeparators(m_yol), neden);
        return false;
    };
    if (m_yol.isEmpty()) return olmadi(QStringLiteral("dosya adı yok"));
    if (!QDir().mkpath(QFileInfo(m_yol).absolutePath()))
        return olmadi(QStringLiteral("klasörü oluşturulamadı"));
    // Another program's write of the same file waits for this one, and the other way
    // round; each changes only its own value of the file as it is now.
    QLockFile kilit(m_yol + QStringLiteral(".lock"));
    if (!kilit.tryLock(m_kilitBekleme))
        return olmadi(kilit.error() == QLockFile::LockFailedError
                          ? QStringLiteral("başka bir program yazıyor; biraz sonra yeniden deneyin")
                          : QStringLiteral("kilit dosyası oluşturulamadı"));
    QByteArray ham;
    QFile f(m_yol);
    if (f.exists() || QFileInfo(m_yol).isSymLink()) {
        if (!f.open(QIODevice::ReadOnly))
            return olmadi(QStringLiteral("okunamadı, üzerine yazılmadı: ") + f.errorString());
        ham = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return olmadi(QStringLiteral("okunamadı, üzerine yazılmadı: ") + f.errorString());
        f.close();
    }
    QString vt, yonetici;
    QMap<QByteArray, QByteArray> diger;
    if (!ayristir(ham, &vt, &yonetici, &diger, true))
        return olmadi(QStringLiteral("bozuk, üzerine yazılmadı"));
    // The file as it is now, with this one change.
    m_vtParola = vt;
    m_yoneticiParola = yonetici;
    m_diger = diger;
    m_yuklendi = true;
    degisiklik();
    return kaydet(hata);
}

bool TKorunanAyarlar::kaydet(QString* hata) const {
    QDir().mkpath(QFileInfo(m_yol).absolutePath());
    // A system installation's file belongs to root and is readable by the group of the
    // service and the program's users (root:dorvanta 0640); root's rewrite keeps that.
    QFileDevice::Permissions izin = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    int grup = -1;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::geteuid() == 0 && ::stat(QFile::encodeName(m_yol).constData(), &st) == 0 &&
        st.st_uid == 0 && (st.st_mode & S_IRGRP) && !(st.st_mode & (S_IWGRP | S_IRWXO))) {
        grup = int(st.st_gid);
        izin |= QFileDevice::ReadGroup;
    }
#endif
    QByteArray icerik = "# Dorvanta kurulum gizli ayarları; yalnızca sahibi okuyabilir.\n";
    icerik += kVtAnahtar + kodla(m_vtParola) + '\n';
    icerik += kYoneticiAnahtar + kodla(m_yoneticiParola) + '\n';
    for (auto it = m_diger.cbegin(); it != m_diger.cend(); ++it)
        icerik += it.key() + '=' + it.value() + '\n';
    QSaveFile f(m_yol);
    // QSaveFile writes a new file; make it owner-only before any secret reaches it.
    if (!f.open(QIODevice::WriteOnly)) {
        if (hata) *hata = QStringLiteral("Gizli ayar dosyası yazılamadı: %1").arg(m_yol);
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#ifdef Q_OS_UNIX
    if (grup >= 0 && ::fchown(f.handle(), uid_t(-1), gid_t(grup)) == 0)
        f.setPermissions(izin);
    else
        izin = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
#endif
    if (f.write(icerik) != icerik.size() || !f.commit()) {
        if (hata) *hata = QStringLiteral("Gizli ayar dosyası yazılamadı: %1").arg(m_yol);
        return false;
    }
    QFile::setPermissions(m_yol, izin);
    return true;
}

QString TKorunanAyarlar::OkumaHatasi() const {
    const QFileInfo fi(m_yol);
    if (m_yol.isEmpty() || !fi.exists() || fi.isReadable()) return {};
    return QStringLiteral(
               "Gizli ayar dosyası okunamıyor: %1. Bu kullanıcının veritabanına bağlanabilmesi "
               "için yöneticinin dosyayı dorvanta grubuna vermesi (chown root:dorvanta, chmod "
               "640) ve kullanıcıyı bu gruba eklemesi (adduser KULLANICI dorvanta) gerekir.")
        .arg(QDir::toNativeSeparators(m_yol));
}

QString TKorunanAyarlar::IzinUyarisi() const {
    QFileInfo fi(m_yol);
    if (!fi.exists()) return {};
    const auto izin = fi.permissions();
    // Only root's file may be read by its group: the system installation gives it to the
    // group of the service and of the users who may connect.
    const bool grupOkuyabilir = fi.ownerId() == 0;
    if ((izin & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::WriteGroup)) ||
        ((izin & QFileDevice::ReadGroup) && !grupOkuyabilir))
        return QStringLiteral(
                   "Gizli ayar dosyasına sahibinden başkaları da erişebiliyor: %1 "
                   "(izinleri 0600 olmalı: chmod 600; sistem kurulumunda root sahipliğinde 0640)")
            .arg(QDir::toNativeSeparators(m_yol));
    return {};
}

void TKorunanAyarlar::izinDenetle() const {
    // The file is used all the same (the service must run); the warning is logged once
    // per file and process, not at every minute's read.
    static QMutex kilit;
    static QSet<QString> uyarilanlar;
    const QString uyari = IzinUyarisi();
    if (uyari.isEmpty()) return;
    {
        QMutexLocker l(&kilit);
        if (uyarilanlar.contains(m_yol)) return;
        uyarilanlar.insert(m_yol);
    }
    qWarning("%s", qUtf8Printable(uyari));
}
