#pragma once
// The update server's folder for the tests: a signed manifest and the files it lists
// served on 127.0.0.1, and a program folder in a scratch directory.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "core/dm1.h"
#include "httpsunucu.h"
#include "update/guncelleme.h"
#include "update/imza.h"
#include "update/manifest.h"

struct TGuncellemeDeposu {
    THttpSunucu sunucu;
    Imza::TAnahtarCifti anahtar = Imza::AnahtarUret();
    const QByteArray yeniProgram = QByteArray("#!/bin/sh\necho yeni program\n").repeated(40);
    const QByteArray yeniHizmet = QByteArray("#!/bin/sh\necho yeni hizmet\n").repeated(30);

    TGuncellemeAyarlari ayar() const {
        TGuncellemeAyarlari a;
        a.sunucu = sunucu.kok();
        a.acikAnahtar = QString::fromLatin1(anahtar.acik.toBase64());
        a.zamanAsimiMs = 5000;
        return a;
    }
    QString acikAnahtar() const { return QString::fromLatin1(anahtar.acik.toBase64()); }
    static QByteArray yol(const QString& dosya) {
        return (QStringLiteral("/norvek/YazilimGuncellemeleri/Dorvanta/") + PlatformAdi() +
                QLatin1Char('/') + dosya)
            .toUtf8();
    }
    QString imza(const QByteArray& icerik) const { return *Imza::Imzala(icerik, anahtar.gizli); }
    // Puts a file on the server, as it is.
    void koy(const QString& dosya, const QByteArray& icerik) { sunucu.koy(yol(dosya), icerik); }
    static TManifestDosyasi liste(const QString& ad, const QByteArray& icerik) {
        return {ad, icerik.size(), QCryptographicHash::hash(icerik, QCryptographicHash::Sha256)};
    }
    // The manifest of a version of both programs, signed on the given day.
    TManifest manifest(const QString& surum, bool geriDonus = false,
                       const QDate& gun = QDate(2026, 12, 1)) const {
        TManifest m;
        m.program = ProgramAdi();
        m.platform = PlatformAdi();
        m.surum = surum;
        m.tarih = QDateTime(gun, QTime(10, 0), Qt::UTC);
        m.geriDonus = geriDonus;
        m.dosyalar = {liste(ProgramDosyalari::Program(), yeniProgram),
                      liste(ProgramDosyalari::Hizmet(), yeniHizmet)};
        return m;
    }
    // Puts a manifest's text and its signature on the server.
    void manifestKoy(const QByteArray& metin) {
        sunucu.koy(yol(Manifest::kDosyaAdi), metin);
        sunucu.koy(yol(Manifest::kImzaAdi), imza(metin).toLatin1() + '\n');
    }
    // The offered version's manifest and both programs.
    void hazirla(const QString& surum, bool geriDonus = false) {
        sunucu.temizle();
        manifestKoy(manifest(surum, geriDonus).Metin());
        koy(ProgramDosyalari::Program(), yeniProgram);
        koy(ProgramDosyalari::Hizmet(), yeniHizmet);
    }
};

// A program folder as a copied installation has it.
struct TProgramKlasoru {
    QTemporaryDir dir;
    const QByteArray eskiProgram = "eski program";
    const QByteArray eskiHizmet = "eski hizmet";
    TProgramKlasoru() {
        yaz(ProgramDosyalari::Program(), eskiProgram);
        yaz(ProgramDosyalari::Hizmet(), eskiHizmet);
        yaz(ProgramDosyalari::Eski(ProgramDosyalari::Program()), "daha eski program");
        QFile::setPermissions(
            dir.filePath(ProgramDosyalari::Program()),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString yol() const { return dir.path(); }
    void yaz(const QString& ad, const QByteArray& icerik) {
        QFile f(dir.filePath(ad));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(icerik);
    }
    QByteArray oku(const QString& ad) const {
        QFile f(dir.filePath(ad));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every file of the folder (hidden ones too) with its content.
    QMap<QString, QByteArray> hepsi() const {
        QMap<QString, QByteArray> m;
        for (const QString& ad :
             QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            m.insert(ad, oku(ad));
        return m;
    }
};

// The update columns of the settings row.
inline QVariantList guncellemeSutunlari(QSqlDatabase db) {
    QSqlQuery q(db);
    QVariantList l;
    if (SorguCalistir(q,
                      QStringLiteral("SELECT UYG_1, UYG_1_IMZA, UYG_SURUMNU, UYG_2, UYG_2_IMZA, "
                                     "UYG_MANIFEST, UYG_MANIFEST_IMZA FROM AYARLAR"),
                      {}) &&
        q.next())
        for (int i = 0; i < 7; ++i) l << q.value(i);
    return l;
}

// Stores a version as the update window does: both programs, the version, the
// manifest and the manifest's signature (null values store NULL).
inline bool surumuKaydet(TVeritabani& vt, const QByteArray& program, const QByteArray& hizmet,
                         const QString& surum, const QByteArray& manifest, const QString& imza) {
    auto deger = [](const QByteArray& b) {
        return b.isNull() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(b);
    };
    return vt
        .Calistir(QStringLiteral(
                      "UPDATE AYARLAR SET UYG_1 = ?, UYG_2 = ?, UYG_SURUMNU = ?, UYG_MANIFEST = ?, "
                      "UYG_MANIFEST_IMZA = ?"),
                  {deger(program), deger(hizmet), surum, deger(manifest),
                   imza.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(imza)})
        .basarili();
}

// A service restart that only remembers what it was asked.
class TYedekHizmet : public THizmetDenetimi {
  public:
    QStringList istenen;
    bool basarisiz = false;
    TSonuc YenidenBaslat(const QString& ad) override {
        istenen << ad;
        if (basarisiz)
            return TSonuc::hata(QStringLiteral("Hizmet yeniden başlatılamadı (deneme)."));
        return {};
    }
};
