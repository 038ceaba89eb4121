#include "core/ayardosyasi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>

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

// A line "[name]": its name.
bool bolumSatiri(const QString& satir, QString* ad) {
    const QString t = satir.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    *ad = t.mid(1, t.size() - 2).trimmed();
    return true;
}
// A line "key=value": its key.
bool anahtarSatiri(const QString& satir, QString* anahtar) {
    const QString t = satir.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return false;
    const qsizetype e = t.indexOf(QLatin1Char('='));
    if (e <= 0) return false;
    *anahtar = t.left(e).trimmed();
    return true;
}
bool ayni(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The lines of the file as they stand (a line keeps a "\r" of its end). A missing
// file has none; false with the reason when the file exists but cannot be read as
// a settings file, which is then never written over.
bool satirlariOku(const QString& yol, QStringList* satirlar, QString* neden) {
    satirlar->clear();
    QFile f(yol);
    if (!f.exists() && !QFileInfo(yol).isSymLink()) return true;
    if (!f.open(QIODevice::ReadOnly)) {
        *neden = f.errorString();
        return false;
    }
    const QByteArray ham = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        *neden = f.errorString();
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString metin = utf8(ham);
    if (utf8.hasError() || ham.contains('\0')) {
        *neden = QStringLiteral("UTF-8 metin değil");
        return false;
    }
    if (metin.isEmpty()) return true;
    *satirlar = metin.split(QLatin1Char('\n'));
    if (satirlar->last().isEmpty()) satirlar->removeLast();  // after the last line end
    return true;
}

// Sets one key in the lines: its last line in the section is rewritten (what
// stands before "=" kept), or a line is added after the section's last one, or the
// section is added at the end. Every other line stays as it is.
void degerKoy(QStringList& satirlar, const QString& bolum, const QString& anahtar,
              const QString& deger) {
    const bool crlf = !satirlar.isEmpty() && satirlar.first().endsWith(QLatin1Char('\r'));
    const QString son = crlf ? QStringLiteral("\r") : QString();
    bool icinde = false;
    qsizetype anahtarSatir = -1, sonSatir = -1;
    for (qsizetype i = 0; i < satirlar.size(); ++i) {
        QString ad;
        if (bolumSatiri(satirlar[i], &ad)) {
            icinde = ayni(ad, bolum);
            if (icinde) sonSatir = i;
            continue;
        }
        if (!icinde) continue;
        if (!satirlar[i].trimmed().isEmpty()) sonSatir = i;
        QString k;
        if (anahtarSatiri(satirlar[i], &k) && ayni(k, anahtar)) anahtarSatir = i;
    }
    if (anahtarSatir >= 0) {
        const QString& eski = satirlar[anahtarSatir];
        satirlar[anahtarSatir] =
            eski.left(eski.indexOf(QLatin1Char('=')) + 1) + deger +
            (eski.endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString());
    } else if (sonSatir >= 0) {
        satirlar.insert(sonSatir + 1, anahtar + QLatin1Char('=') + deger + son);
    } else {
        if (!satirlar.isEmpty() && !satirlar.last().trimmed().isEmpty()) satirlar << son;
        satirlar << QLatin1Char('[') + bolum + QLatin1Char(']') + son
                 << anahtar + QLatin1Char('=') + deger + son << son;
    }
}

// Removes every instance of the section with its lines; false when there is none.
bool bolumKaldir(QStringList& satirlar, const QString& bolum) {
    bool icinde = false, kaldirildi = false;
    for (qsizetype i = 0; i < satirlar.size();) {
        QString ad;
        if (bolumSatiri(satirlar[i], &ad)) icinde = ayni(ad, bolum);
        if (icinde) {
            satirlar.removeAt(i);
            kaldirildi = true;
        } else {
            ++i;
        }
    }
    return kaldirildi;
}

// A value is one line of the file.
QString tekSatir(const QString& deger) {
    QString t = deger;
    return t.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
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
    coz(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')));
}

void TAyarDosyasi::coz(const QStringList& satirlar) const {
    m_bolumler.clear();
    Bolum* aktif = nullptr;
    for (const QString& satir : satirlar) {
        QString ad;
        if (bolumSatiri(satir, &ad)) {
            aktif = bul(ad);
            if (!aktif) {
                m_bolumler.append(Bolum{ad, {}});
                aktif = &m_bolumler.last();
            }
            continue;
        }
        QString anahtar;
        if (!aktif || !anahtarSatiri(satir, &anahtar)) continue;
        const QString t = satir.trimmed();
        const QString deger = t.mid(t.indexOf(QLatin1Char('=')) + 1);
        bool bulundu = false;
        for (auto& s : aktif->satirlar) {
            if (ayni(s.first, anahtar)) {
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
    return yaz(QList<TAyarDegeri>{{bolum, anahtar, deger}}, hata);
}

bool TAyarDosyasi::yaz(const QList<TAyarDegeri>& degerler, QString* hata) {
    // What goes to the user's own file is written there, the rest here.
    QList<TAyarDegeri> burada;
    QHash<TAyarDosyasi*, QList<TAyarDegeri>> baska;
    for (const TAyarDegeri& d : degerler) {
        if (TAyarDosyasi* k = katman(d.bolum))
            baska[k] << d;
        else
            burada << d;
    }
    for (auto it = baska.cbegin(); it != baska.cend(); ++it)
        if (!it.key()->yaz(it.value(), hata)) return false;
    if (burada.isEmpty()) return true;
    return degistir(
        [&](QStringList& satirlar) {
            for (const TAyarDegeri& d : burada)
                degerKoy(satirlar, d.bolum, d.anahtar, tekSatir(d.deger));
            return true;
        },
        hata);
}

bool TAyarDosyasi::bolumuSil(const QString& bolum, QString* hata) {
    if (TAyarDosyasi* k = katman(bolum)) return k->bolumuSil(bolum, hata);
    return degistir([&](QStringList& satirlar) { return bolumKaldir(satirlar, bolum); }, hata);
}

bool TAyarDosyasi::degistir(const std::function<bool(QStringList&)>& degisiklik, QString* hata) {
    auto olmadi = [&](const QString& neden) {
        if (hata) *hata = QStringLiteral("Ayar dosyası yazılamadı: %1 (%2)").arg(m_yol, neden);
        return false;
    };
    if (m_yol.isEmpty()) return olmadi(QStringLiteral("dosya adı yok"));
    const QFileInfo fi(m_yol);
    if (!QDir().mkpath(fi.absolutePath())) return olmadi(QStringLiteral("klasörü oluşturulamadı"));
    // Another program's write of the same file waits for this one, and the other way round.
    QLockFile kilit(m_yol + QStringLiteral(".lock"));
    if (!kilit.tryLock(m_kilitBekleme))
        return olmadi(kilit.error() == QLockFile::LockFailedError
                          ? QStringLiteral("başka bir program yazıyor; biraz sonra yeniden deneyin")
                          : QStringLiteral("kilit dosyası oluşturulamadı"));
    QStringList satirlar;
    QString neden;
    if (!satirlariOku(m_yol, &satirlar, &neden))
        return olmadi(QStringLiteral("okunamadı, üzerine yazılmadı: ") + neden);
    if (!degisiklik(satirlar)) {
        coz(satirlar);
        m_yuklendi = true;
        return true;
    }
    QSaveFile f(m_yol);
    QByteArray icerik;
    for (const QString& satir : satirlar) icerik += satir.toUtf8() + '\n';
    if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size() || !f.commit())
        return olmadi(f.errorString());
    // This copy follows the file: what the other programs wrote is seen from now on.
    coz(satirlar);
    m_yuklendi = true;
    return true;
}

void KisiselKatmaniBagla(TAyarDosyasi& ortak, TAyarDosyasi& kisisel) {
    ortak.setKisiselKatman(&kisisel, {QStringLiteral("DATABASE")});
}
