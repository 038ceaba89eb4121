#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/sonuc.h"

// Where and how to connect.
struct TBaglantiBilgisi {
    QString sunucu;      // host name, optionally "host/port"; ignored when yerel
    QString veritabani;  // the database path as the server sees it
    bool yerel = false;  // the embedded engine on a local file, no server
    QString kullanici = QStringLiteral("SYSDBA");
    QString parola;
    // The SQL role asked for at connect time (Firebird 3 has no SET ROLE); empty: none.
    // A role the account was not granted connects as NONE: check CURRENT_ROLE.
    QString rol;
};

// One named database connection and the statements sent through it: connecting,
// mending a lost connection, single statements each in a checked transaction.
class TVeritabani {
  public:
    TVeritabani();
    ~TVeritabani();
    TVeritabani(const TVeritabani&) = delete;
    TVeritabani& operator=(const TVeritabani&) = delete;

    // Connects (closing an open connection first).
    bool Baglan(const TBaglantiBilgisi& bilgi, QString* hata = nullptr);
    // Makes sure the connection is usable: reconnects with the last connection
    // settings when a statement met a lost connection (the server restarted, the
    // attachment was killed). A connection closed on purpose stays closed. Never
    // inside an open transaction.
    TSonuc BaglantiyiSagla();
    // A storage class that runs its own statements on this connection reports its
    // errors here, so that a lost connection is mended at the next action.
    void HataGoruldu(const QSqlError& e) {
        if (BaglantiKoptuMu(e)) m_koptu = true;
    }
    // The connection is known to be unusable; the next action opens it again.
    void BaglantiKoptu() { m_koptu = true; }
    void BaglantiyiKapat();
    bool BagliMi() const;
    QSqlDatabase baglanti() const;
    const TBaglantiBilgisi& baglantiBilgisi() const { return m_bilgi; }
    // The last Baglan failed because the server refused the name or the password.
    bool girisReddedildi() const { return m_girisReddedildi; }
    // The account's password was changed on this connection: a reconnection uses the new one.
    void ParolaDegisti(const QString& parola);

    // The first column of the first row (null when there is no row), or the
    // reason why the query failed: the caller tells a failure from a zero.
    TDegerSonucu<QVariant> SorguDeger(const QString& sql, const QVariantList& p = {});
    // Runs one statement with bound values; a failure carries the Turkish reason.
    TSonuc Calistir(const QString& sql, const QVariantList& p = {});
    // The same, with the reason in *hata (for code that collects the text itself).
    bool Calistir(const QString& sql, const QVariantList& p, QString* hata);
    // Runs a script statement by statement, each committed; stops at the first failure.
    bool BetikCalistir(const QString& betik, QString* hata = nullptr);
    // The schema version (0 for a database without a settings row), or why it could
    // not be read.
    TDegerSonucu<int> SemaSurumu();

    QString SonHata() const { return m_sonHata; }

    // A Turkish text for a database error; characters that the WIN1254 columns
    // cannot hold and a statement that the account's role does not allow get
    // their own messages.
    static QString HataMetni(const QSqlError& e);
    // Whether the error says that the connection to the server is gone.
    static bool BaglantiKoptuMu(const QSqlError& e);

    // Counts the statements sent through this connection (for measurements).
    qint64 sorguSayaci() const { return m_sayac; }

  private:
    template <typename F>
    bool tekDeger(const QString& sql, const QVariantList& p, F&& f);

    QString m_baglantiAdi;
    TBaglantiBilgisi m_bilgi;
    QString m_sonHata;
    qint64 m_sayac = 0;
    bool m_koptu = false;  // the last statement met a lost connection
    bool m_girisReddedildi = false;
};

// The process's connection (the data module's), or nothing before it exists.
TVeritabani* SurecVeritabani();

class QSqlQuery;
// The one road of a statement: prepare sql on q, bind the values in order, run it.
// On failure the Turkish text of the error goes to *hata and the answer is false.
bool SorguCalistir(QSqlQuery& q, const QString& sql, const QVariantList& p,
                   QString* hata = nullptr);
// The same in two halves, for a statement run many times with new values:
// prepared once, then bound and run again for each row.
bool SorguHazirla(QSqlQuery& q, const QString& sql, QString* hata = nullptr);
bool HazirSorguCalistir(QSqlQuery& q, const QVariantList& p, QString* hata = nullptr);

// A transaction on one connection (the process's by default); rolled back unless committed.
//
// A TIslem made while another is open on the same connection joins it: its commit
// only ends its own part, and the outer one commits or rolls back the whole. A
// nested part that ends without commit (rollback, or an early return) dooms the
// whole: the outer commit then rolls back and answers false. Every commit of the
// driver is checked. Statements of Tdm1's query forms and of every storage class
// run inside the open TIslem of their connection.
//
//   TIslem islem(db);
//   if (!islem.basladi()) return TSonuc::hata(islem.hata());
//   ... statements through SorguCalistir ...
//   if (!islem.commit()) return TSonuc::hata(islem.hata());
class TIslem {
  public:
    TIslem();  // on the process's connection
    explicit TIslem(QSqlDatabase baglanti);
    ~TIslem();
    TIslem(const TIslem&) = delete;
    TIslem& operator=(const TIslem&) = delete;

    bool basladi() const { return m_basladi; }
    bool icIslem() const { return m_ic; }  // joined an open transaction
    // Commits (or, for a nested part, ends it). False, with hata(), when the
    // driver refused, when a nested part was rolled back, or when already ended.
    bool commit(QString* hata = nullptr);
    void rollback();
    QString hata() const { return m_hata; }
    QSqlDatabase baglanti() const { return m_db; }

    // Whether a TIslem is open on the connection of that name.
    static bool AcikMi(const QString& baglantiAdi);
    // Forgets the open state of a connection that was closed.
    static void BaglantiKapandi(const QString& baglantiAdi);

  private:
    static void BasarisizIslemiBirak(QSqlDatabase& db);
    QSqlDatabase m_db;
    QString m_ad;
    QString m_hata;
    bool m_basladi = false;
    bool m_bitti = false;
    bool m_ic = false;
};

// The connection a storage class works on: the process's, unless a test or a second
// program hands it one of its own.
class TVtBaglantisi {
  public:
    TVtBaglantisi() = default;
    explicit TVtBaglantisi(QSqlDatabase db) : m_varsayilan(false), m_db(std::move(db)) {}
    QSqlDatabase baglanti() const;
    // The process's connection, lost since its last statement, is opened again first; never
    // inside an open transaction. A connection handed in is used as it is.
    TSonuc Sagla() const;
    // A failed statement on the process's connection is told to it, so that a lost
    // connection is mended at the next action.
    void HataGoruldu(const QSqlError& e) const;

  private:
    bool m_varsayilan = true;
    QSqlDatabase m_db;
};
