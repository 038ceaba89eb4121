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

  private:
    struct Bolum {
        QString ad;
        QList<QPair<QString, QString>> satirlar;
    };
    void yukle() const;
    bool kaydet(QString* hata) const;
    Bolum* bul(const QString& ad) const;

    QString m_yol;
    mutable bool m_yuklendi = false;
    mutable QList<Bolum> m_bolumler;
};
