#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A plain INI file read once at first use and rewritten whole on every write.
// Changes made by other programs after the first read are not seen.
class TAyarDosyasi {
  public:
    TAyarDosyasi() = default;
    explicit TAyarDosyasi(QString yol) : m_yol(std::move(yol)) {}

    void setYol(const QString& yol);
    QString yol() const { return m_yol; }

    QString oku(const QString& bolum, const QString& anahtar, const QString& varsayilan = {}) const;
    int okuTamsayi(const QString& bolum, const QString& anahtar, int varsayilan) const;
    bool varMi(const QString& bolum, const QString& anahtar) const;
    QStringList anahtarlar(const QString& bolum) const;

    // Writes the value and stores the whole file. Answers false (with a message in
    // *hata) when the file cannot be written; the in-memory value is kept.
    bool yaz(const QString& bolum, const QString& anahtar, const QString& deger,
             QString* hata = nullptr);
    bool bolumuSil(const QString& bolum, QString* hata = nullptr);

    // For the shared file of an installation that its users may not write (a
    // root-owned one): what a user's program writes to the named sections goes to
    // the user's own file instead, and is read from there first. While this process
    // may write the shared file, it is read and written as before, and the user's file
    // is not consulted. The user's file must outlive this object.
    void setKisiselKatman(TAyarDosyasi* kisisel, const QStringList& bolumler);
    // Whether this process may rewrite the file (it is replaced whole, so its folder
    // must be writable too).
    bool yazilabilirMi() const;

  private:
    struct Bolum {
        QString ad;
        QList<QPair<QString, QString>> satirlar;
    };
    void yukle() const;
    bool kaydet(QString* hata) const;
    Bolum* bul(const QString& ad) const;
    TAyarDosyasi* katman(const QString& bolum) const;

    QString m_yol;
    mutable bool m_yuklendi = false;
    mutable QList<Bolum> m_bolumler;
    TAyarDosyasi* m_katman = nullptr;
    QStringList m_katmanBolumleri;
};

// Joins a shared settings file to the user's own one for what a user's program writes
// at sign-in (the [DATABASE] section: server, database, engine); see setKisiselKatman.
void KisiselKatmaniBagla(TAyarDosyasi& ortak, TAyarDosyasi& kisisel);
