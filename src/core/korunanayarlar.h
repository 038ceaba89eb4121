#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

// The installation's secrets: the database administrator's password and the
// administrator's initial password. They live in a file beside the shared
// settings file that only its owner may read; never in an INI file, a log or a
// message. The desktop program, the service and the command line read the same file.
class TKorunanAyarlar {
  public:
    explicit TKorunanAyarlar(QString yol = {}) : m_yol(std::move(yol)) {}

    QString yol() const { return m_yol; }
    void setYol(const QString& yol) {
        m_yol = yol;
        m_yuklendi = false;
    }

    QString VeritabaniParolasi() const;
    QString YoneticiIlkParolasi() const;

    // Each write stores the whole file with owner-only permissions.
    bool VeritabaniParolasiYaz(const QString& parola, QString* hata = nullptr);
    bool YoneticiIlkParolasiYaz(const QString& parola, QString* hata = nullptr);

    // Further named secrets (such as the key that protects the ERP password in the
    // shared settings file); the file keeps them when it is rewritten. Names are
    // letters and digits.
    QByteArray Deger(const QString& ad) const;
    bool DegerYaz(const QString& ad, const QByteArray& deger, QString* hata = nullptr);

    // Non-empty when the file exists but this user may not read it (in a system
    // installation: not a member of its group); says what to do, never a secret.
    QString OkumaHatasi() const;

    // Non-empty when the file exists but others than its owner may read or write it.
    // Reading the file logs this warning once per file and process.
    QString IzinUyarisi() const;

  private:
    void yukle() const;
    void izinDenetle() const;
    bool kaydet(QString* hata) const;

    QString m_yol;
    mutable bool m_yuklendi = false;
    mutable QString m_vtParola;
    mutable QString m_yoneticiParola;
    mutable QMap<QByteArray, QByteArray> m_diger;  // name -> hex-encoded value
};
