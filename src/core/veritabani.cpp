/*
 * Connects to Firebird through Qt's QIBASE driver under a connection name unique to each
 * TVeritabani, runs single statements, and tracks transactions across all connections. A statement
 * sent through tekDeger gets its own TIslem, unless one is already open on its connection, in
 * which case it joins that one. TIslem keeps a process-wide table, keyed by connection name and
 * guarded by a mutex, of the nesting depth and of whether a nested part was rolled back; only the
 * outermost TIslem talks to the driver. A lost connection is flagged in m_koptu, by errors seen
 * here or reported by storage classes, and the next action outside a transaction reconnects with
 * the stored settings.
 */
#include "core/veritabani.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "core/betik.h"

// A fresh UUID in the name keeps two TVeritabani objects from sharing one entry in Qt's connection
// registry.
TVeritabani::TVeritabani()
    : m_baglantiAdi(QStringLiteral("vt-") + QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

TVeritabani::~TVeritabani() {
    BaglantiyiKapat();
}

bool TVeritabani::Baglan(const TBaglantiBilgisi& bilgi, QString* hata) {
    // Closing first also clears this name's entry in the open-transaction table, so a reconnect
    // starts with no transaction recorded.
    BaglantiyiKapat();
    m_bilgi = bilgi;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_baglantiAdi);
    if (!db.isValid()) {
        m_sonHata = QStringLiteral("Firebird veritabanı sürücüsü (QIBASE) bulunamadı.");
        if (hata) *hata = m_sonHata;
        return false;
    }
    QString host;
    int port = -1;
    if (!bilgi.yerel) {
        host = bilgi.sunucu.trimmed();
        // "host/port" names a port other than the default.
        const qsizetype bolu = host.lastIndexOf(QLatin1Char('/'));
        // Example: "srv/3051" gives host "srv" and port 3051. For "srv/abc" toInt fails and the
        // whole text stays the host. A '/' at index 0 is not taken as a port separator.
        if (bolu > 0) {
            bool ok = false;
            const int p = host.mid(bolu + 1).toInt(&ok);
            if (ok) {
                port = p;
                host = host.left(bolu);
            }
        }
    }
    db.setHostName(host);
    if (port > 0) db.setPort(port);
    db.setDatabaseName(bilgi.veritabani);
    // An empty user name falls back to SYSDBA, the same default the database file creation uses.
    db.setUserName(bilgi.kullanici.isEmpty() ? QStringLiteral("SYSDBA") : bilgi.kullanici);
    db.setPassword(bilgi.parola);
    QString secenekler = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    if (!bilgi.rol.isEmpty()) {
        // The options are one string split at ';' and '=': a role is a plain name.
        static const QRegularExpression duzAd(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
        if (!duzAd.match(bilgi.rol).hasMatch()) {
            m_sonHata = QStringLiteral("Geçersiz veritabanı rolü.");
            if (hata) *hata = m_sonHata;
            // The local handle is emptied before removeDatabase, so no copy of the named
            // connection is still in use when it is removed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_baglantiAdi);
            return false;
        }
        secenekler += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + bilgi.rol;
    }
    db.setConnectOptions(secenekler);
    m_girisReddedildi = false;
    if (!db.open()) {
        m_sonHata = HataMetni(db.lastError());
        // The refusal is told apart from other failures only by the server's text; girisReddedildi
        // then reports it until the next Baglan.
        m_girisReddedildi = db.lastError().databaseText().contains(
            QLatin1String("user name and password"), Qt::CaseInsensitive);
        if (hata) *hata = m_sonHata;
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_baglantiAdi);
        return false;
    }
    // A successful connect also counts in sorguSayaci and clears the lost flag, so tekDeger stops
    // trying to mend the connection.
    ++m_sayac;
    m_koptu = false;
    return true;
}

TSonuc TVeritabani::BaglantiyiSagla() {
    if (BagliMi() && !m_koptu) return {};
    // A connection closed on purpose stays closed; only a lost one is mended.
    if (!m_koptu) return TSonuc::hata(QStringLiteral("Veritabanına bağlı değil."));
    // Reconnecting would replace the attachment under an open transaction, so the error is
    // returned instead and the transaction's owner has to end it first.
    if (TIslem::AcikMi(m_baglantiAdi))
        return TSonuc::hata(QStringLiteral("Veritabanı bağlantısı koptu."));
    // No stored path means Baglan never ran, so there are no settings to reconnect with.
    if (m_bilgi.veritabani.isEmpty())
        return TSonuc::hata(QStringLiteral("Veritabanına bağlı değil."));
    // Baglan is handed a copy, since it reassigns m_bilgi from its argument.
    const TBaglantiBilgisi b = m_bilgi;
    QString h;
    if (!Baglan(b, &h)) {
        m_koptu = true;  // try again next time
        return TSonuc::hata(h);
    }
    return {};
}

void TVeritabani::ParolaDegisti(const QString& parola) {
    m_bilgi.parola = parola;
    // A second connection cloned from this one (account management, letting go of a
    // failed commit) logs in with the new password too.
    if (QSqlDatabase::contains(m_baglantiAdi))
        QSqlDatabase::database(m_baglantiAdi, false).setPassword(parola);
}

void TVeritabani::BaglantiyiKapat() {
    // The transaction table entry is dropped first, so AcikMi reports nothing open for this name
    // even when no connection was registered.
    TIslem::BaglantiKapandi(m_baglantiAdi);
    if (!QSqlDatabase::contains(m_baglantiAdi)) return;
    {
        // This QSqlDatabase copy lives only in the block, so it is destroyed before
        // removeDatabase, as Qt expects for a connection being removed.
        QSqlDatabase db = QSqlDatabase::database(m_baglantiAdi, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(m_baglantiAdi);
}

bool TVeritabani::BagliMi() const {
    // database(name, false) looks the connection up without opening it, so this check never
    // reconnects.
    return QSqlDatabase::contains(m_baglantiAdi) &&
           QSqlDatabase::database(m_baglantiAdi, false).isOpen();
}

QSqlDatabase TVeritabani::baglanti() const {
    return QSqlDatabase::database(m_baglantiAdi, false);
}

// Runs sql with p and hands the query to f, whose answer says whether the result was taken. False
// from f, or a failing statement, counts as a failure, with the reason in m_sonHata. Any exception
// ends in a generic message, so callers only ever see a bool.
template <typename F>
bool TVeritabani::tekDeger(const QString& sql, const QVariantList& p, F&& f) {
    try {
        // Outside a transaction a lost connection is mended first: the next action
        // after a server restart works again without a word.
        const bool kendiIslemi = !TIslem::AcikMi(m_baglantiAdi);
        // Inside an open transaction the lost flag is left alone, because reconnecting there would
        // drop the caller's transaction.
        if (kendiIslemi && m_koptu) {
            const TSonuc s = BaglantiyiSagla();
            if (!s) {
                m_sonHata = s.mesaj();
                return false;
            }
        }
        if (!BagliMi()) {
            m_sonHata = QStringLiteral("Veritabanına bağlı değil.");
            return false;
        }
        QSqlDatabase db = baglanti();
        // Outside a TIslem every statement gets its own transaction, and its commit is
        // checked: the driver's own automatic commit drops a failing commit silently,
        // and a schema change is only carried out at commit.
        TIslem islem(db);
        // On a connection lost since the flag was last checked, starting the transaction fails
        // here, and the error sets the flag for the next call.
        if (!islem.basladi()) {
            m_sonHata = islem.hata();
            if (BaglantiKoptuMu(db.lastError())) m_koptu = true;
            return false;
        }
        bool ok = false;
        QSqlError hata;
        {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // Counts each statement attempt, whether it succeeds or not.
            ++m_sayac;
            if (SorguCalistir(q, sql, p, &m_sonHata))
                ok = f(q);
            else
                hata = q.lastError();
        }
        // Here islem is either its own transaction or a nested part of the caller's. A commit on a
        // nested part only lowers the depth, while a rollback on one would mark the whole
        // transaction as doomed.
        if (!ok) {
            if (BaglantiKoptuMu(hata)) m_koptu = true;
            // Inside an open transaction the caller decides: a failed statement
            // changes nothing in Firebird, and the caller may go on or roll back.
            if (kendiIslemi)
                islem.rollback();
            else
                islem.commit();
            return false;
        }
        // A refused commit can mean the server is gone, so its error is checked for a lost
        // connection like any statement error.
        if (!islem.commit(&m_sonHata)) {
            if (BaglantiKoptuMu(db.lastError())) m_koptu = true;
            return false;
        }
        return true;
    } catch (...) {
        m_sonHata = QStringLiteral("Beklenmeyen hata.");
        return false;
    }
}

TDegerSonucu<QVariant> TVeritabani::SorguDeger(const QString& sql, const QVariantList& p) {
    QVariant sonuc;
    // The lambda always answers true, so an empty result is a success with a null value, not a
    // failure.
    if (!tekDeger(sql, p, [&](QSqlQuery& q) {
            if (q.next()) sonuc = q.value(0);
            return true;
        }))
        return TSonuc::hata(m_sonHata);
    return sonuc;
}

TSonuc TVeritabani::Calistir(const QString& sql, const QVariantList& p) {
    // A statement with no result set to read; f only confirms success.
    if (!tekDeger(sql, p, [](QSqlQuery&) { return true; })) return TSonuc::hata(m_sonHata);
    return {};
}

bool TVeritabani::Calistir(const QString& sql, const QVariantList& p, QString* hata) {
    const bool ok = tekDeger(sql, p, [](QSqlQuery&) { return true; });
    if (!ok && hata) *hata = m_sonHata;
    return ok;
}

bool TVeritabani::BetikCalistir(const QString& betik, QString* hata) {
    // BetikBol splits the script into statements. Each runs through Calistir and is committed on
    // its own, so statements before a failing one stay committed.
    const QStringList komutlar = BetikBol(betik);
    for (const QString& komut : komutlar) {
        QString h;
        if (!Calistir(komut, {}, &h)) {
            if (hata) *hata = h;
            return false;
        }
    }
    return true;
}

TDegerSonucu<int> TVeritabani::SemaSurumu() {
    const TDegerSonucu<QVariant> v = SorguDeger(QStringLiteral("SELECT VTSURUMNU FROM AYARLAR"));
    // A failed query passes its reason on. A null value (no settings row, or a null column) reads
    // as version 0.
    if (!v) return v.sonuc();
    return v->isNull() ? 0 : v->toInt();
}

QString TVeritabani::HataMetni(const QSqlError& e) {
    // The checks below search the database and driver texts joined together, in order, and the
    // first match decides the message.
    const QString ham = e.databaseText() + QLatin1Char(' ') + e.driverText();
    if (ham.contains(QLatin1String("transliterate"), Qt::CaseInsensitive) ||
        ham.contains(QLatin1String("Malformed string"), Qt::CaseInsensitive))
        return QStringLiteral(
            "Metin, veritabanının Türkçe karakter kümesinde (WIN1254) bulunmayan karakterler "
            "içeriyor; "
            "kaydedilmedi.");
    // isc_no_priv on a table or column; a DDL statement without the privilege.
    if (ham.contains(QLatin1String("no permission for"), Qt::CaseInsensitive) ||
        ham.contains(QLatin1String("no privilege for this operation"), Qt::CaseInsensitive))
        return QStringLiteral(
                   "Bu işlem için yetkiniz yok: veritabanı hesabınız buna izin vermiyor (%1). "
                   "Gerekiyorsa yöneticinize başvurun.")
            .arg(e.databaseText().simplified());
    if (ham.contains(QLatin1String("user name and password"), Qt::CaseInsensitive))
        return QStringLiteral("Veritabanı kullanıcı adı veya parolası geçersiz.");
    if (ham.contains(QLatin1String("Unable to complete network request"), Qt::CaseInsensitive) ||
        ham.contains(QLatin1String("Failed to establish a connection"), Qt::CaseInsensitive))
        return QStringLiteral("Veritabanı sunucusuna ulaşılamadı: %1")
            .arg(e.databaseText().trimmed());
    if (ham.contains(QLatin1String("I/O error"), Qt::CaseInsensitive) ||
        ham.contains(QLatin1String("No such file"), Qt::CaseInsensitive))
        return QStringLiteral("Veritabanı dosyası açılamadı: %1").arg(e.databaseText().trimmed());
    // Example: an error with empty database text but driver text "x" gives "Veritabanı hatası: x";
    // with both texts empty the message ends in ": ".
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    return QStringLiteral("Veritabanı hatası: %1").arg(t);
}

bool TVeritabani::BaglantiKoptuMu(const QSqlError& e) {
    // An invalid (empty) error is never a lost connection, so an error from a successful call
    // leaves the flag alone.
    if (!e.isValid()) return false;
    // isc_network_error, isc_net_read_err, isc_net_write_err, isc_shutdown,
    // isc_att_shutdown, isc_lost_db_connection
    static const QStringList kodlar = {QStringLiteral("335544721"), QStringLiteral("335544726"),
                                       QStringLiteral("335544727"), QStringLiteral("335544528"),
                                       QStringLiteral("335544856"), QStringLiteral("335545004")};
    // The native error code is tried first, then the joined texts, case-insensitively.
    if (kodlar.contains(e.nativeErrorCode())) return true;
    const QString t = e.databaseText() + QLatin1Char(' ') + e.driverText();
    for (const char* k : {"connection shutdown", "connection lost", "Error reading data from the",
                          "Error writing data to the", "Unable to complete network request",
                          "connection rejected by remote"})
        if (t.contains(QLatin1String(k), Qt::CaseInsensitive)) return true;
    return false;
}

bool SorguHazirla(QSqlQuery& q, const QString& sql, QString* hata) {
    if (!q.prepare(sql)) {
        if (hata) *hata = TVeritabani::HataMetni(q.lastError());
        return false;
    }
    return true;
}

bool HazirSorguCalistir(QSqlQuery& q, const QVariantList& p, QString* hata) {
    // Values bind by position: p[0] goes to the first placeholder, p[1] to the second, and so on.
    for (int i = 0; i < p.size(); ++i) q.bindValue(i, p[i]);
    if (!q.exec()) {
        if (hata) *hata = TVeritabani::HataMetni(q.lastError());
        return false;
    }
    return true;
}

bool SorguCalistir(QSqlQuery& q, const QString& sql, const QVariantList& p, QString* hata) {
    // Running is skipped when preparing fails, so *hata keeps the preparation error.
    return SorguHazirla(q, sql, hata) && HazirSorguCalistir(q, p, hata);
}

// ---------------------------------------------------------------------------
// Transactions

namespace {
// The open transaction of each connection, by connection name. Connections are
// used from the thread that opened them, but the table is shared, so it is locked.
struct TAcikIslem {
    // The number of TIslem objects currently sharing the connection's transaction, the outermost
    // included.
    int derinlik = 0;
    bool mahkum = false;  // a nested part ended without commit
};
QMutex acikKilit;
// Every access to this table is made while holding acikKilit.
QHash<QString, TAcikIslem>& acikIslemler() {
    static QHash<QString, TAcikIslem> h;
    return h;
}
// Both a doomed nested commit and the doomed outer commit answer this message.
const QString kIcGeriAlindi =
    QStringLiteral("İşlemin bir bölümü geri alındı; hiçbir değişiklik kaydedilmedi.");
}  // namespace

namespace {
QSqlDatabase surecBaglantisi() {
    TVeritabani* vt = SurecVeritabani();
    return vt ? vt->baglanti() : QSqlDatabase();
}
// The process's connection is told about an error met on a connection of that name.
void surecHatasi(const QString& ad, const QSqlError& e) {
    TVeritabani* vt = SurecVeritabani();
    // Only errors on the process's own connection mark it lost; other connections are left to
    // their owners.
    if (vt && ad == vt->baglanti().connectionName()) vt->HataGoruldu(e);
}
}  // namespace

TIslem::TIslem() : TIslem(surecBaglantisi()) {}

TIslem::TIslem(QSqlDatabase baglanti) : m_db(std::move(baglanti)), m_ad(m_db.connectionName()) {
    // A TIslem on a closed connection never starts: basladi() stays false, and commit answers this
    // message.
    if (!m_db.isValid() || !m_db.isOpen()) {
        m_hata = QStringLiteral("Veritabanına bağlı değil.");
        return;
    }
    {
        QMutexLocker k(&acikKilit);
        auto it = acikIslemler().find(m_ad);
        // A depth above zero means an outer TIslem on this name is still open.
        if (it != acikIslemler().end() && it->derinlik > 0) {
            // Inside another transaction: the outer one commits or rolls back.
            ++it->derinlik;
            m_basladi = true;
            m_ic = true;
            return;
        }
    }
    // Only an outermost TIslem starts a driver transaction.
    if (!m_db.transaction()) {
        m_hata = TVeritabani::HataMetni(m_db.lastError());
        surecHatasi(m_ad, m_db.lastError());
        // With no error text, HataMetni ends in ": ", and that is completed here into a readable
        // message.
        if (m_hata.endsWith(QLatin1String(": "))) m_hata += QStringLiteral("işlem başlatılamadı.");
        return;
    }
    QMutexLocker k(&acikKilit);
    // Depth 1 for this outermost part; nested parts raise it.
    acikIslemler().insert(m_ad, TAcikIslem{1, false});
    m_basladi = true;
}

TIslem::~TIslem() {
    if (m_basladi && !m_bitti) rollback();
}

bool TIslem::commit(QString* hata) {
    auto hataVer = [&](const QString& m) {
        m_hata = m;
        if (hata) *hata = m;
        return false;
    };
    if (!m_basladi) return hataVer(m_hata.isEmpty() ? QStringLiteral("İşlem başlamadı.") : m_hata);
    if (m_bitti) return hataVer(QStringLiteral("İşlem zaten bitti."));
    // Marked as ended before any check, so a second commit, or the destructor's rollback, does
    // nothing more.
    m_bitti = true;
    bool mahkum = false;
    {
        QMutexLocker k(&acikKilit);
        auto it = acikIslemler().find(m_ad);
        // No entry means BaglantiKapandi ran after this TIslem started.
        if (it == acikIslemler().end())
            return hataVer(QStringLiteral("Veritabanı bağlantısı kapandı."));
        mahkum = it->mahkum;
        if (m_ic) {
            --it->derinlik;
            // A nested commit only lowers the depth; the doomed flag stays set for the outer
            // commit to see.
            return mahkum ? hataVer(kIcGeriAlindi) : true;
        }
        // The entry is removed before the driver commits, so AcikMi answers false even if the
        // commit fails.
        acikIslemler().erase(it);
    }
    if (mahkum) {
        // Example: the outer part begins (depth 1), an inner part begins (depth 2), the inner part
        // rolls back (depth 1, doomed), and the outer commit rolls back everything and answers
        // false.
        m_db.rollback();
        return hataVer(kIcGeriAlindi);
    }
    if (!m_db.commit()) {
        // The message is taken before BasarisizIslemiBirak runs its own statements on this
        // connection.
        const QString m = TVeritabani::HataMetni(m_db.lastError());
        surecHatasi(m_ad, m_db.lastError());
        BasarisizIslemiBirak(m_db);
        return hataVer(m);
    }
    return true;
}

void TIslem::rollback() {
    if (!m_basladi || m_bitti) return;
    m_bitti = true;
    {
        QMutexLocker k(&acikKilit);
        auto it = acikIslemler().find(m_ad);
        if (it == acikIslemler().end()) return;  // the connection was closed meanwhile
        if (m_ic) {
            --it->derinlik;
            // Doomed stays set until the outer TIslem ends and erases the entry.
            it->mahkum = true;
            return;
        }
        acikIslemler().erase(it);
    }
    // The driver rollback is skipped on a connection that is no longer open.
    if (m_db.isOpen()) m_db.rollback();
}

void TIslem::BasarisizIslemiBirak(QSqlDatabase& db) {
    // Qt's Firebird driver forgets the handle of a transaction whose commit failed,
    // but the server keeps that transaction open with its locks, and the
    // attachment cannot be closed while it is open. The only way to let go of it
    // is to end the attachment from a second one: the server then rolls the
    // transaction back, and the connection is opened again at the next action.
    QSqlQuery q(db);
    // Without its own attachment number the attachment cannot be found, so nothing more is tried.
    if (!SorguCalistir(q, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), {}) ||
        !q.next())
        return;
    const qint64 baglantiNo = q.value(0).toLongLong();
    // finish releases the result set before the second connection ends this attachment.
    q.finish();
    // A unique name keeps the clone from clashing with any other registered connection.
    const QString ad = QStringLiteral("islem-birak-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        // The clone carries the same settings, password included, which is why ParolaDegisti
        // updates the registered connection.
        QSqlDatabase ikinci = QSqlDatabase::cloneDatabase(db, ad);
        if (ikinci.open()) {
            QSqlQuery k(ikinci);
            SorguCalistir(k,
                          QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"),
                          {baglantiNo});
            k.finish();
            ikinci.close();
        }
    }
    // Removed after the block, once ikinci and its query are gone.
    QSqlDatabase::removeDatabase(ad);
    TVeritabani* vt = SurecVeritabani();
    // Only the process's connection is flagged; its next action outside a transaction reconnects.
    if (vt && db.connectionName() == vt->baglanti().connectionName()) vt->BaglantiKoptu();
}

bool TIslem::AcikMi(const QString& baglantiAdi) {
    QMutexLocker k(&acikKilit);
    const auto it = acikIslemler().constFind(baglantiAdi);
    return it != acikIslemler().constEnd() && it->derinlik > 0;
}

void TIslem::BaglantiKapandi(const QString& baglantiAdi) {
    QMutexLocker k(&acikKilit);
    acikIslemler().remove(baglantiAdi);
}

QSqlDatabase TVtBaglantisi::baglanti() const {
    // The process's connection is looked up on each call, so a reconnect under the same name is
    // picked up.
    if (m_varsayilan) return surecBaglantisi();
    return m_db;
}

TSonuc TVtBaglantisi::Sagla() const {
    TVeritabani* vt = m_varsayilan ? SurecVeritabani() : nullptr;
    // Mending is only tried for the process's connection outside a transaction; otherwise success
    // is answered, and the statement itself meets any problem.
    if (vt && !TIslem::AcikMi(baglanti().connectionName())) return vt->BaglantiyiSagla();
    return {};
}

void TVtBaglantisi::HataGoruldu(const QSqlError& e) const {
    TVeritabani* vt = m_varsayilan ? SurecVeritabani() : nullptr;
    if (vt) vt->HataGoruldu(e);
}
