/*
 * Builds an SQLite file with ERP-style tables named LG_ plus a firm code, and gives tests small
 * insert helpers to fill them. The constructor opens a uniquely named connection and creates the
 * tables. It sets m_hazir only if every statement succeeded, leaving the error in m_hata
 * otherwise. Every insert goes through calistir, which prepares, binds by position and executes;
 * basla and bitir wrap a batch in one transaction. The destructor closes the connection and
 * removes it from Qt's registry.
 */
#include "logoornek.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

namespace {
// IF NOT EXISTS lets the constructor run on a file that already has the tables without failing.
QString tablo(const QString& ad, const QStringList& sutunlar) {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + ad + QStringLiteral(" (") +
           sutunlar.join(QStringLiteral(", ")) + QStringLiteral(")");
}
}  // namespace

TLogoOrnek::TLogoOrnek(const QString& dosya, const QString& tabloKodu)
    : m_dosya(dosya),
      m_kod(tabloKodu),
      m_ad(QStringLiteral("logo-ornek-") + QUuid::createUuid().toString(QUuid::Id128)) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_ad);
    d.setDatabaseName(dosya);
    if (!d.open()) {
        m_hata = d.lastError().text();
        return;
    }
    // For a code of "001" this gives tables like LG_001_CLCARD; L_CURRENCYLIST below takes no
    // code.
    const QString o = QStringLiteral("LG_") + m_kod + QLatin1Char('_');
    const QStringList betik = {
        tablo(o + QStringLiteral("CLCARD"),
              {"LOGICALREF int PRIMARY KEY", "ACTIVE smallint",          "CARDTYPE smallint",
               "CODE varchar(17)",           "DEFINITION_ varchar(201)", "SPECODE varchar(11)",
               "SPECODE2 varchar(11)",       "SPECODE3 varchar(11)",     "SPECODE4 varchar(11)",
               "SPECODE5 varchar(11)",       "CYPHCODE varchar(11)",     "ADDR1 varchar(201)",
               "ADDR2 varchar(201)",         "TOWNCODE varchar(13)",     "TOWN varchar(51)",
               "DISTRICT varchar(51)",       "CITYCODE varchar(13)",     "CITY varchar(21)",
               "COUNTRYCODE varchar(13)",    "COUNTRY varchar(21)",      "POSTCODE varchar(11)",
               "TELNRS1 varchar(51)",        "TELNRS2 varchar(51)",      "FAXNR varchar(51)",
               "TAXNR varchar(16)",          "TAXOFFICE varchar(31)",    "INCHARGE varchar(21)",
               "EMAILADDR varchar(251)",     "WEBADDR varchar(101)",     "CCURRENCY smallint",
               "CELLPHONE varchar(18)",      "RECSTATUS smallint"}),
        tablo(o + QStringLiteral("FIRMDOC"),
              {"LREF integer PRIMARY KEY", "INFOTYP smallint", "INFOREF int", "DOCTYP int",
               "DOCNR int", "LDATA image"}),
        tablo(o + QStringLiteral("ITEMS"),
              {"LOGICALREF int PRIMARY KEY", "ACTIVE smallint", "CARDTYPE smallint",
               "CODE varchar(25)", "NAME varchar(51)", "NAME2 varchar(51)", "STGRPCODE varchar(25)",
               "PRODUCERCODE varchar(101)", "SPECODE varchar(11)", "VAT float", "SELLVAT float",
               "RETURNVAT float", "UNITSETREF int", "RECSTATUS smallint"}),
        tablo(o + QStringLiteral("PRCLIST"),
              {"LOGICALREF integer PRIMARY KEY", "CARDREF int", "CLIENTCODE varchar(17)",
               "PRICE float", "UOMREF int", "INCVAT smallint", "CURRENCY smallint",
               "PRIORITY smallint", "PTYPE smallint", "MTRLTYPE smallint", "CODE varchar(25)",
               "DEFINITION_ varchar(51)", "ACTIVE smallint"}),
        tablo(o + QStringLiteral("UNITSETF"),
              {"LOGICALREF int PRIMARY KEY", "CODE varchar(25)", "NAME varchar(51)",
               "CARDTYPE smallint", "RECSTATUS smallint"}),
        tablo(QStringLiteral("L_CURRENCYLIST"),
              {"LOGICALREF int PRIMARY KEY", "FIRMNR smallint", "CURTYPE smallint",
               "CURCODE varchar(6)", "CURNAME varchar(31)"}),
    };
    // Stops at the first failing statement, leaving m_hazir false and m_hata set by calistir.
    for (const QString& s : betik)
        if (!calistir(s)) return;
    m_hazir = true;
}

// The handle is dropped in an inner block before removeDatabase, so Qt sees no copy still in use.
TLogoOrnek::~TLogoOrnek() {
    {
        // false: looks the connection up without opening it again.
        QSqlDatabase d = QSqlDatabase::database(m_ad, false);
        d.close();
    }
    QSqlDatabase::removeDatabase(m_ad);
}

QSqlDatabase TLogoOrnek::db() const {
    return QSqlDatabase::database(m_ad, false);
}

bool TLogoOrnek::calistir(const QString& sql, const QVariantList& degerler) {
    QSqlQuery q(db());
    if (!q.prepare(sql)) {
        m_hata = q.lastError().text() + QStringLiteral(": ") + sql;
        return false;
    }
    // Values bind by position, so their order must match the ? marks in sql.
    for (int i = 0; i < degerler.size(); ++i) q.bindValue(i, degerler[i]);
    if (!q.exec()) {
        m_hata = q.lastError().text() + QStringLiteral(": ") + sql;
        return false;
    }
    return true;
}

// BEGIN and COMMIT run as plain statements, so inserts made between basla and bitir are committed
// together.
bool TLogoOrnek::basla() {
    return calistir(QStringLiteral("BEGIN"));
}
bool TLogoOrnek::bitir() {
    return calistir(QStringLiteral("COMMIT"));
}

// Always writes CARDTYPE 3 and appends one column per key of diger. The keys go into the SQL as
// column names, so they must be CLCARD columns.
bool TLogoOrnek::musteri(int ref, const QString& kod, const QString& ad, int active,
                         const QVariantMap& diger) {
    QStringList sutunlar = {QStringLiteral("LOGICALREF"), QStringLiteral("ACTIVE"),
                            QStringLiteral("CARDTYPE"), QStringLiteral("CODE"),
                            QStringLiteral("DEFINITION_")};
    QVariantList d = {ref, active, 3, kod, ad};
    for (auto it = diger.cbegin(); it != diger.cend(); ++it) {
        sutunlar << it.key();
        d << it.value();
    }
    // One ? per column: five fixed columns plus two extras give seven placeholders.
    return calistir(
        QStringLiteral("INSERT INTO LG_") + m_kod + QStringLiteral("_CLCARD (") +
            sutunlar.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
            QStringList(sutunlar.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
            QLatin1Char(')'),
        d);
}

// Writes a row of INFOTYP 21 linked to a card by inforef. LREF is an integer primary key, so
// SQLite assigns it.
bool TLogoOrnek::belge(int inforef, const QVariant& ldata) {
    return calistir(QStringLiteral("INSERT INTO LG_") + m_kod +
                        QStringLiteral("_FIRMDOC (INFOTYP, INFOREF, DOCTYP, DOCNR, LDATA) "
                                       "VALUES (21, ?, 0, 0, ?)"),
                    {inforef, ldata});
}

// The values follow the column order, so sellvat is bound before unitsetref even though the
// parameters come the other way round.
bool TLogoOrnek::urun(int ref, const QString& kod, const QString& ad, int active, int unitsetref,
                      const QVariant& sellvat) {
    return calistir(QStringLiteral("INSERT INTO LG_") + m_kod +
                        QStringLiteral("_ITEMS (LOGICALREF, ACTIVE, CARDTYPE, CODE, NAME, SELLVAT, "
                                       "UNITSETREF) VALUES (?, ?, 1, ?, ?, ?, ?)"),
                    {ref, active, kod, ad, sellvat, unitsetref});
}

// LOGICALREF is left for SQLite to assign, and MTRLTYPE is fixed at 2.
bool TLogoOrnek::fiyat(int cardref, double price, int currency, int ptype) {
    return calistir(QStringLiteral("INSERT INTO LG_") + m_kod +
                        QStringLiteral("_PRCLIST (CARDREF, PRICE, CURRENCY, PTYPE, MTRLTYPE) "
                                       "VALUES (?, ?, ?, ?, 2)"),
                    {cardref, price, currency, ptype});
}

// CODE is the name in upper case, and NAME is the name as given.
bool TLogoOrnek::birim(int ref, const QString& ad) {
    return calistir(QStringLiteral("INSERT INTO LG_") + m_kod +
                        QStringLiteral("_UNITSETF (LOGICALREF, CODE, NAME, CARDTYPE) "
                                       "VALUES (?, ?, ?, 1)"),
                    {ref, ad.toUpper(), ad});
}

// CURNAME repeats the currency code.
bool TLogoOrnek::doviz(int ref, const QString& curcode, int firmnr, int curtype) {
    return calistir(QStringLiteral("INSERT INTO L_CURRENCYLIST (LOGICALREF, FIRMNR, CURTYPE, "
                                   "CURCODE, CURNAME) VALUES (?, ?, ?, ?, ?)"),
                    {ref, firmnr, curtype, curcode, curcode});
}
