#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "core/dm1.h"

// A fresh database for one test class: an empty file made through the embedded
// engine (or on the test server), connected through a Tdm1 of its own.
class TTestVeritabani {
  public:
    enum class Tur { Yerel, Sunucu };
    // surum: upgrade up to this step (0: none, -1: the newest).
    explicit TTestVeritabani(int surum = -1, Tur tur = Tur::Yerel);
    ~TTestVeritabani();

    bool hazir() const { return m_hazir; }
    QString hata() const { return m_hata; }
    Tdm1& dm() { return *m_dm; }
    TBaglantiBilgisi bilgi() const { return m_bilgi; }
    QString klasor() const { return m_klasor.path(); }
    static QString yoneticiParolasi() { return QStringLiteral("4721"); }

    // Whether the test server of scripts/test is there (DORVANTA_TEST_SERVER set).
    static bool sunucuVar();
    static TBaglantiBilgisi sunucuBilgisi(const QString& veritabani);
    // A connection of its own to the same database (named `ad`), opened as a
    // second program opens it; check isOpen(). Remove it with
    // QSqlDatabase::removeDatabase(ad) when done.
    static QSqlDatabase BaglantiAc(const TBaglantiBilgisi& b, const QString& ad);

  private:
    QTemporaryDir m_klasor;
    std::unique_ptr<Tdm1> m_dm;
    TBaglantiBilgisi m_bilgi;
    bool m_hazir = false;
    QString m_hata;
};
