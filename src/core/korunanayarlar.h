#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>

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

    // Each write reads the file again under a lock beside it ("<file>.lock"), changes
    // only its own value and stores the file with owner-only permissions: a value
    // that another program stored meanwhile stays. A file that exists but cannot be
    // read, or holds lines this program does not write, is never written over.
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

    // How long a write waits for another program's write of the same file.
    void setKilitBekleme(int ms) { m_kilitBekleme = ms; }

  private:
    void yukle() const;
    bool degistir(const std::function<void()>& degisiklik, QString* hata);
    void izinDenetle() const;
    bool kaydet(QString* hata) const;

    QString m_yol;
    mutable bool m_yuklendi = false;
    mutable QString m_vtParola;
    mutable QString m_yoneticiParola;
    mutable QMap<QByteArray, QByteArray> m_diger;  // name -> hex-encoded value
    int m_kilitBekleme = 10000;
};
