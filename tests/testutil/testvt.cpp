/*
 * Builds a scratch database for tests and connects the fixture's Tdm1 to it. The database is
 * either a file in a temporary folder opened by the embedded engine, or a uniquely named file on
 * the test server given by environment variables. After connecting, the schema is upgraded. The
 * constructor stops at the first failing step with its reason in m_hata, leaving hazir() false.
 * BaglantiAc opens a further, independent QIBASE connection from the same connection data.
 */
#include "testvt.h"

#include <QDir>
#include <QSqlDatabase>
#include <QUuid>

#include "core/dmveritabani.h"
#include "core/vtolustur.h"

bool TTestVeritabani::sunucuVar() {
    return !qEnvironmentVariableIsEmpty("DORVANTA_TEST_SERVER");
}

TBaglantiBilgisi TTestVeritabani::sunucuBilgisi(const QString& veritabani) {
    TBaglantiBilgisi b;
    b.sunucu = qEnvironmentVariable("DORVANTA_TEST_SERVER");  // "127.0.0.1/3051"
    b.parola = qEnvironmentVariable("DORVANTA_TEST_SERVER_PASSWORD");
    b.veritabani = veritabani;
    b.yerel = false;
    return b;
}

QSqlDatabase TTestVeritabani::BaglantiAc(const TBaglantiBilgisi& b, const QString& ad) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), ad);
    if (!b.yerel) {
        QString host = b.sunucu;
        const qsizetype bolu = host.lastIndexOf(QLatin1Char('/'));
        if (bolu > 0) {
            db.setPort(host.mid(bolu + 1).toInt());
            host = host.left(bolu);
        }
        db.setHostName(host);
    }
    db.setDatabaseName(b.veritabani);
    db.setUserName(b.kullanici);
    db.setPassword(b.parola);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    db.open();
    return db;
}

TTestVeritabani::TTestVeritabani(int surum, Tur tur) {
    m_dm = std::make_unique<Tdm1>();
    // The shared settings file is placed in the fixture's temporary folder, so settings a test
    // writes go there.
    m_dm->ayarlar().setOrtakAyarYolu(
        QDir(m_klasor.path()).filePath(QStringLiteral("Dorvanta.ini")));
    if (tur == Tur::Sunucu) {
        const QString klasor = qEnvironmentVariable("DORVANTA_TEST_SERVER_DATA");
        // A fresh UUID per fixture keeps databases made on the shared server from colliding.
        const QString ad = QStringLiteral("t-") + QUuid::createUuid().toString(QUuid::Id128) +
                           QStringLiteral(".fdb");
        m_bilgi = sunucuBilgisi(QDir(klasor).filePath(ad));
    } else {
        m_bilgi.yerel = true;
        m_bilgi.veritabani = QDir(m_klasor.path()).filePath(QStringLiteral("test.fdb"));
    }
    if (!VeritabaniDosyasiOlustur(m_bilgi, &m_hata)) return;
    if (!m_dm->vt().Baglan(m_bilgi, &m_hata)) return;
    if (surum != 0) {
        TdmVeritabani vt(yoneticiParolasi());
        // A negative surum means the newest step. Guncelle must report reaching the target
        // exactly, or the fixture stays not ready.
        const int hedef = surum < 0 ? TdmVeritabani::SonSurum() : surum;
        if (vt.Guncelle(hedef, &m_hata) != hedef) return;
    }
    m_hazir = true;
}

TTestVeritabani::~TTestVeritabani() {
    if (m_dm) m_dm->vt().BaglantiyiKapat();
    if (m_bilgi.yerel == false && m_hazir) {
        // Server databases are left in the server's data folder, which scripts/test removes.
    }
}
