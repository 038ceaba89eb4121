#include "core/ayardosyasi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// Whether this process may write at that path (root may write anywhere it is not
// read-only mounted); asked of the system, not read from the mode bits.
bool yazabilir(const QString& yol) {
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(yol).constData(), W_OK) == 0;
#else
    return QFileInfo(yol).isWritable();
#endif
}
}  // namespace

void TAyarDosyasi::setYol(const QString& yol) {
    m_yol = yol;
    m_yuklendi = false;
    m_bolumler.clear();
}

void TAyarDosyasi::yukle() const {
    if (m_yuklendi) return;
    m_yuklendi = true;
    m_bolumler.clear();
    QFile f(m_yol);
    if (m_yol.isEmpty() || !f.open(QIODevice::ReadOnly)) return;
    const QString metin = QString::fromUtf8(f.readAll());
    Bolum* aktif = nullptr;
    for (QString satir : metin.split(QLatin1Char('\n'))) {
        satir = satir.trimmed();
        if (satir.isEmpty() || satir.startsWith(QLatin1Char(';')) ||
            satir.startsWith(QLatin1Char('#')))
            continue;
        if (satir.startsWith(QLatin1Char('[')) && satir.endsWith(QLatin1Char(']'))) {
            const QString ad = satir.mid(1, satir.size() - 2).trimmed();
            aktif = bul(ad);
            if (!aktif) {
                m_bolumler.append(Bolum{ad, {}});
                aktif = &m_bolumler.last();
            }
            continue;
        }
        const qsizetype esit = satir.indexOf(QLatin1Char('='));
        if (esit <= 0 || !aktif) continue;
        const QString anahtar = satir.left(esit).trimmed();
        const QString deger = satir.mid(esit + 1);
        bool bulundu = false;
        for (auto& s : aktif->satirlar) {
            if (s.first.compare(anahtar, Qt::CaseInsensitive) == 0) {
                s.second = deger;
                bulundu = true;
                break;
            }
        }
        if (!bulundu) aktif->satirlar.append({anahtar, deger});
    }
}

TAyarDosyasi::Bolum* TAyarDosyasi::bul(const QString& ad) const {
    for (auto& b : m_bolumler)
        if (b.ad.compare(ad, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

void TAyarDosyasi::setKisiselKatman(TAyarDosyasi* kisisel, const QStringList& bolumler) {
    m_katman = kisisel == this ? nullptr : kisisel;
    m_katmanBolumleri = bolumler;
}

bool TAyarDosyasi::yazilabilirMi() const {
    if (m_yol.isEmpty()) return false;
    const QFileInfo fi(m_yol);
    if (fi.exists() && !yazabilir(fi.absoluteFilePath())) return false;
    // The folder is made when missing: the nearest one that exists decides.
    QDir klasor = fi.absoluteDir();
    while (!klasor.exists() && !klasor.isRoot())
        if (!klasor.cdUp()) break;
    return yazabilir(klasor.absolutePath());
}

TAyarDosyasi* TAyarDosyasi::katman(const QString& bolum) const {
    if (!m_katman || !m_katmanBolumleri.contains(bolum, Qt::CaseInsensitive)) return nullptr;
    return yazilabilirMi() ? nullptr : m_katman;
}

QString TAyarDosyasi::oku(const QString& bolum, const QString& anahtar,
                          const QString& varsayilan) const {
    if (const TAyarDosyasi* k = katman(bolum); k && k->varMi(bolum, anahtar))
        return k->oku(bolum, anahtar);
    yukle();
    if (const Bolum* b = bul(bolum))
        for (const auto& s : b->satirlar)
            if (s.first.compare(anahtar, Qt::CaseInsensitive) == 0) return s.second;
    return varsayilan;
}

int TAyarDosyasi::okuTamsayi(const QString& bolum, const QString& anahtar, int varsayilan) const {
    bool ok = false;
    const int v = oku(bolum, anahtar).trimmed().toInt(&ok);
    return ok ? v : varsayilan;
}

bool TAyarDosyasi::varMi(const QString& bolum, const QString& anahtar) const {
    if (const TAyarDosyasi* k = katman(bolum); k && k->varMi(bolum, anahtar)) return true;
    yukle();
    if (const Bolum* b = bul(bolum))
        for (const auto& s : b->satirlar)
            if (s.first.compare(anahtar, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList TAyarDosyasi::anahtarlar(const QString& bolum) const {
    yukle();
    QStringList sonuc;
    if (const TAyarDosyasi* k = katman(bolum)) sonuc = k->anahtarlar(bolum);
    if (const Bolum* b = bul(bolum))
        for (const auto& s : b->satirlar)
            if (!sonuc.contains(s.first, Qt::CaseInsensitive)) sonuc << s.first;
    return sonuc;
}

bool TAyarDosyasi::yaz(const QString& bolum, const QString& anahtar, const QString& deger,
                       QString* hata) {
    if (TAyarDosyasi* k = katman(bolum)) return k->yaz(bolum, anahtar, deger, hata);
    yukle();
    Bolum* b = bul(bolum);
    if (!b) {
        m_bolumler.append(Bolum{bolum, {}});
        b = &m_bolumler.last();
    }
    // A value is one line of the file.
    QString temiz = deger;
    temiz.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    bool bulundu = false;
    for (auto& s : b->satirlar) {
        if (s.first.compare(anahtar, Qt::CaseInsensitive) == 0) {
            s.second = temiz;
            bulundu = true;
            break;
        }
    }
    if (!bulundu) b->satirlar.append({anahtar, temiz});
    return kaydet(hata);
}

bool TAyarDosyasi::bolumuSil(const QString& bolum, QString* hata) {
    if (TAyarDosyasi* k = katman(bolum)) return k->bolumuSil(bolum, hata);
    yukle();
    for (qsizetype i = 0; i < m_bolumler.size(); ++i) {
        if (m_bolumler[i].ad.compare(bolum, Qt::CaseInsensitive) == 0) {
            m_bolumler.removeAt(i);
            return kaydet(hata);
        }
    }
    return true;
}

bool TAyarDosyasi::kaydet(QString* hata) const {
    QString metin;
    for (const auto& b : m_bolumler) {
        metin += QLatin1Char('[') + b.ad + QLatin1String("]\n");
        for (const auto& s : b.satirlar)
            metin += s.first + QLatin1Char('=') + s.second + QLatin1Char('\n');
        metin += QLatin1Char('\n');
    }
    const QFileInfo fi(m_yol);
    QDir().mkpath(fi.absolutePath());
    QSaveFile f(m_yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(metin.toUtf8()) < 0 || !f.commit()) {
        if (hata)
            *hata = QStringLiteral("Ayar dosyası yazılamadı: %1 (%2)").arg(m_yol, f.errorString());
        return false;
    }
    return true;
}

void KisiselKatmaniBagla(TAyarDosyasi& ortak, TAyarDosyasi& kisisel) {
    ortak.setKisiselKatman(&kisisel, {QStringLiteral("DATABASE")});
}
