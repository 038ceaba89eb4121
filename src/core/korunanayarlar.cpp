#include "core/korunanayarlar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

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

void TKorunanAyarlar::yukle() const {
    if (m_yuklendi) return;
    m_yuklendi = true;
    m_vtParola.clear();
    m_yoneticiParola.clear();
    QFile f(m_yol);
    if (m_yol.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    izinDenetle();
    for (const QByteArray& ham : f.readAll().split('\n')) {
        const QByteArray satir = ham.trimmed();
        if (satir.startsWith(kVtAnahtar))
            m_vtParola = coz(satir.mid(qstrlen(kVtAnahtar)));
        else if (satir.startsWith(kYoneticiAnahtar))
            m_yoneticiParola = coz(satir.mid(qstrlen(kYoneticiAnahtar)));
    }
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
    yukle();
    m_vtParola = parola;
    return kaydet(hata);
}

bool TKorunanAyarlar::YoneticiIlkParolasiYaz(const QString& parola, QString* hata) {
    yukle();
    m_yoneticiParola = parola;
    return kaydet(hata);
}

bool TKorunanAyarlar::kaydet(QString* hata) const {
    QDir().mkpath(QFileInfo(m_yol).absolutePath());
    QByteArray icerik = "# Dorvanta kurulum gizli ayarları; yalnızca sahibi okuyabilir.\n";
    icerik += kVtAnahtar + kodla(m_vtParola) + '\n';
    icerik += kYoneticiAnahtar + kodla(m_yoneticiParola) + '\n';
    QSaveFile f(m_yol);
    // QSaveFile writes a new file; make it owner-only before any secret reaches it.
    if (!f.open(QIODevice::WriteOnly)) {
        if (hata) *hata = QStringLiteral("Gizli ayar dosyası yazılamadı: %1").arg(m_yol);
        return false;
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (f.write(icerik) != icerik.size() || !f.commit()) {
        if (hata) *hata = QStringLiteral("Gizli ayar dosyası yazılamadı: %1").arg(m_yol);
        return false;
    }
    QFile::setPermissions(m_yol, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

QString TKorunanAyarlar::IzinUyarisi() const {
    QFileInfo fi(m_yol);
    if (!fi.exists()) return {};
    const auto izin = fi.permissions();
    if (izin & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                QFileDevice::WriteOther))
        return QStringLiteral(
                   "Gizli ayar dosyasına sahibinden başkaları da erişebiliyor: %1 "
                   "(izinleri 0600 olmalı: chmod 600)")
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
