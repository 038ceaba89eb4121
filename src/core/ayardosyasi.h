#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// One value of a settings file to be written.
struct TAyarDegeri {
    QString bolum, anahtar, deger;
};

// A plain INI file, read at first use. Reads answer from that copy; every write reads
// the file again under a lock beside it ("<file>.lock", shared with the other
// programs) and changes only the keys it writes, so values that another program
// stored meanwhile stay as it left them. A file that exists but cannot be read, or
// is not a settings file (not UTF-8 text), is never written.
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

    // Writes the value into the file as it is now (every other line kept as it
    // stands) and refreshes this copy from it. Answers false (with a message in
    // *hata) when the file cannot be locked, read or written; then nothing changed.
    bool yaz(const QString& bolum, const QString& anahtar, const QString& deger,
             QString* hata = nullptr);
    // Several values in one locked read and write of the file, so that no other
    // program reads half of them.
    bool yaz(const QList<TAyarDegeri>& degerler, QString* hata = nullptr);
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
    // How long a write waits for another program's write of the same file.
    void setKilitBekleme(int ms) { m_kilitBekleme = ms; }

  private:
    struct Bolum {
        QString ad;
        QList<QPair<QString, QString>> satirlar;
    };
    void yukle() const;
    // Locks the file, reads its lines, lets `degisiklik` change them and stores them
    // when it answers true.
    bool degistir(const std::function<bool(QStringList& satirlar)>& degisiklik, QString* hata);
    void coz(const QStringList& satirlar) const;
    Bolum* bul(const QString& ad) const;
    TAyarDosyasi* katman(const QString& bolum) const;

    QString m_yol;
    mutable bool m_yuklendi = false;
    mutable QList<Bolum> m_bolumler;
    TAyarDosyasi* m_katman = nullptr;
    QStringList m_katmanBolumleri;
    int m_kilitBekleme = 10000;
};

// Joins a shared settings file to the user's own one for what a user's program writes
// at sign-in (the [DATABASE] section: server, database, engine); see setKisiselKatman.
void KisiselKatmaniBagla(TAyarDosyasi& ortak, TAyarDosyasi& kisisel);
