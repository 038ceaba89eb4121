/*
 * Reads the quotes list from TEKLIFLER into compact TListeSatiri rows and serves them as a flat Qt
 * table model. kAdlar and the compile-time kYerler give each column its field name and its typed
 * slot in a row, and secimListesi builds the SELECT from kAdlar, so query column i is model column
 * i. SatirlariOku runs that query in a transaction and fills rows, letting TMetinPaylasimi share
 * repeated texts. Yukle reads on the window's connection, while YukleArkaPlanda hands the reading
 * to a TOkuyucu in its own thread, and the result returns by queued call, is checked against
 * m_yuklemeNo and m_nesil, and goes through SatirlariUygula, which resets the model or signals
 * only the changed rows. The other methods read statuses, check a quote for lines, probe the
 * connection and read a row's note, cached by record version.
 */
#include "quotes/teklifliste.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUuid>
#include <array>

#include "core/dm1.h"

namespace {
// Field names in the order of the column enum; NOT_VAR is computed.
const char* const kAdlar[TTeklifListeModeli::SutunSayisi] = {"PK_TEKLIFLER",
                                                             "TEKLIF_NU",
                                                             "TEKLIF_TARIH",
                                                             "TEKLIF_MIAT",
                                                             "MUSTERI_AD",
                                                             "TEKLIF_KONU",
                                                             "TEKLIF_GENEL_TOPLAM",
                                                             "TEKLIF_KUR_BIRIM",
                                                             "PK_TEKLIF_DURUMLAR",
                                                             "TEKLIF_HAZIRLAYAN",
                                                             "TEKLIF_NOT",
                                                             "TEKLIF_KUR_USD",
                                                             "TEKLIF_KUR_EUR",
                                                             "TEKLIF_KUR_AUD",
                                                             "TEKLIF_KUR_DKK",
                                                             "TEKLIF_KUR_GBP",
                                                             "TEKLIF_KUR_CHF",
                                                             "TEKLIF_KUR_SEK",
                                                             "TEKLIF_KUR_CAD",
                                                             "TEKLIF_KUR_KWD",
                                                             "TEKLIF_KUR_NOK",
                                                             "TEKLIF_KUR_SAR",
                                                             "TEKLIF_KUR_JPY",
                                                             "TEKLIF_KUR_BGN",
                                                             "TEKLIF_KUR_RON",
                                                             "TEKLIF_KUR_RUB",
                                                             "TEKLIF_KUR_IRR",
                                                             "TEKLIF_TUTAR",
                                                             "TEKLIF_INDIRIM_TUTAR",
                                                             "TEKLIF_INDIRIM_ORAN",
                                                             "TEKLIF_TUTAR_KDV",
                                                             "PK_MUSTERILER",
                                                             "MUSTERI_TELEFON1",
                                                             "MUSTERI_FAKS",
                                                             "MUSTERI_EPOSTA",
                                                             "MUSTERI_WEB",
                                                             "MUSTERI_ADRES",
                                                             "MUSTERI_VERGI_DAIRE",
                                                             "MUSTERI_VERGI_NO",
                                                             "MUSTERI_ILGILI",
                                                             "REVIZE",
                                                             "REVIZE_SIRA",
                                                             "REVIZE_ASLI",
                                                             "KAYIT_TARIH",
                                                             "KAYIT_KULLANICI",
                                                             "DEGISTIR_TARIH",
                                                             "DEGISTIR_KULLANICI",
                                                             "RDB$RECORD_VERSION"};

// Where a column's value is kept in a row: its kind and its slot.
enum class TTur : quint8 { Tam, Ondalik, Tarih, Zaman, Metin };
// tur picks the array of TListeSatiri and yuva the index in it; yuva counts only earlier columns
// of the same kind.
struct TYer {
    TTur tur;
    quint8 yuva;
};

// Walks the columns in enum order and gives each the next free slot of its kind: PK_TEKLIFLER is
// Tam slot 0, PK_TEKLIF_DURUMLAR Tam slot 1, NOT_VAR Tam slot 2. The totals come to 8 Tam, 21
// Ondalik, 2 Tarih, 2 Zaman and 15 Metin, exactly the array sizes in TListeSatiri, so a new column
// must grow the array of its kind.
constexpr std::array<TYer, TTeklifListeModeli::SutunSayisi> yerleriKur() {
    using M = TTeklifListeModeli;
    std::array<TYer, M::SutunSayisi> y{};
    // One counter per kind, indexed by int(TTur).
    quint8 n[5] = {};
    for (int i = 0; i < M::SutunSayisi; ++i) {
        TTur t = TTur::Metin;
        switch (i) {
            case M::PK_TEKLIFLER:
            case M::PK_TEKLIF_DURUMLAR:
            case M::NOT_VAR:
            case M::PK_MUSTERILER:
            case M::REVIZE:
            case M::REVIZE_SIRA:
            case M::REVIZE_ASLI:
            case M::SURUM:
                t = TTur::Tam;
                break;
            case M::TEKLIF_TARIH:
            case M::TEKLIF_MIAT:
                t = TTur::Tarih;
                break;
            case M::KAYIT_TARIH:
            case M::DEGISTIR_TARIH:
                t = TTur::Zaman;
                break;
            case M::TEKLIF_GENEL_TOPLAM:
            case M::TEKLIF_TUTAR:
            case M::TEKLIF_INDIRIM_TUTAR:
            case M::TEKLIF_INDIRIM_ORAN:
            case M::TEKLIF_TUTAR_KDV:
                t = TTur::Ondalik;
                break;
            default:
                // The sixteen rate columns are tested as one range, so they must stay contiguous
                // in the enum from TEKLIF_KUR_USD to TEKLIF_KUR_IRR.
                if (i >= M::TEKLIF_KUR_USD && i <= M::TEKLIF_KUR_IRR) t = TTur::Ondalik;
        }
        y[i] = {t, n[int(t)]++};
    }
    return y;
}
// Built at compile time, so each lookup is only an array index.
constexpr auto kYerler = yerleriKur();
// TListeSatiri::m_bos is a quint64 with one null bit per column.
static_assert(TTeklifListeModeli::SutunSayisi <= 64, "the null mask has 64 bits");

// Texts that many rows share are kept once. A customer's data repeats on each of
// its quotes: it is looked up by the customer's key and compared, not hashed. User
// names and currency codes have few values: the few last ones are kept.
class TMetinPaylasimi {
  public:
    // Relies on MUSTERI_TELEFON1 to MUSTERI_ILGILI being contiguous in the enum.
    static bool musteriSutunu(int s) {
        using M = TTeklifListeModeli;
        return s == M::MUSTERI_AD || (s >= M::MUSTERI_TELEFON1 && s <= M::MUSTERI_ILGILI);
    }
    static bool azDegerli(int s) {
        using M = TTeklifListeModeli;
        return s == M::TEKLIF_KUR_BIRIM || s == M::TEKLIF_HAZIRLAYAN || s == M::KAYIT_KULLANICI ||
               s == M::DEGISTIR_KULLANICI;
    }
    // The shared copy of m, the text of column s in a row of customer musteri.
    QString paylas(int s, qint64 musteri, const QString& m) {
        if (musteriSutunu(s)) {
            auto& kayit = m_musteri[musteri];
            QString& k = kayit[s];
            if (k != m) k = m;
            return k;
        }
        if (azDegerli(s)) {
            // Up to the last 8 distinct texts per column: a hit returns the kept copy; a miss
            // drops the oldest once 8 are held and appends the new one, so a ninth user name
            // pushes out the first.
            QList<QString>& l = m_son[s];
            for (const QString& x : l)
                if (x == m) return x;
            if (l.size() >= 8) l.removeFirst();
            l.append(m);
            return m;
        }
        // Any other text is returned as it came.
        return m;
    }

  private:
    QHash<qint64, QHash<int, QString>> m_musteri;
    QHash<int, QList<QString>> m_son;
};

// NOT_VAR becomes a 0/1 expression so that the note itself is never read with the list; the other
// entries are the field names.
QString secimListesi() {
    QStringList l;
    for (int i = 0; i < TTeklifListeModeli::SutunSayisi; ++i)
        l << (i == TTeklifListeModeli::NOT_VAR ? QStringLiteral("IIF(TEKLIF_NOT IS NULL, 0, 1)")
                                               : QString::fromLatin1(kAdlar[i]));
    return l.join(QStringLiteral(", "));
}
}  // namespace

// Out-of-range columns and columns whose null bit is set give an invalid QVariant; a new row has
// every bit set, so it reads as all null.
QVariant TListeSatiri::operator[](int sutun) const {
    if (sutun < 0 || sutun >= TTeklifListeModeli::SutunSayisi || (m_bos >> sutun) & 1) return {};
    const TYer y = kYerler[sutun];
    switch (y.tur) {
        case TTur::Tam:
            return m_tam[y.yuva];
        case TTur::Ondalik:
            return m_ondalik[y.yuva];
        case TTur::Tarih:
            return m_tarih[y.yuva];
        case TTur::Zaman:
            return m_zaman[y.yuva];
        case TTur::Metin:
            return m_metin[y.yuva];
    }
    return {};
}

// A null value only sets the bit and leaves the slot's old value, which operator== skips. Anything
// else is converted to the column's kind. An out-of-range column is ignored.
void TListeSatiri::set(int sutun, const QVariant& v) {
    if (sutun < 0 || sutun >= TTeklifListeModeli::SutunSayisi) return;
    const TYer y = kYerler[sutun];
    const quint64 bit = quint64(1) << sutun;
    if (v.isNull()) {
        m_bos |= bit;
        return;
    }
    m_bos &= ~bit;
    switch (y.tur) {
        case TTur::Tam:
            m_tam[y.yuva] = v.toLongLong();
            break;
        case TTur::Ondalik:
            m_ondalik[y.yuva] = v.toDouble();
            break;
        case TTur::Tarih:
            m_tarih[y.yuva] = v.toDate();
            break;
        case TTur::Zaman:
            m_zaman[y.yuva] = v.toDateTime();
            break;
        case TTur::Metin:
            m_metin[y.yuva] = v.toString();
            break;
    }
}

// The masks must match first; then only non-null columns are compared, so stale values under null
// bits never make two rows differ.
bool TListeSatiri::operator==(const TListeSatiri& o) const {
    if (m_bos != o.m_bos) return false;
    for (int i = 0; i < TTeklifListeModeli::SutunSayisi; ++i) {
        if ((m_bos >> i) & 1) continue;
        const TYer y = kYerler[i];
        switch (y.tur) {
            case TTur::Tam:
                if (m_tam[y.yuva] != o.m_tam[y.yuva]) return false;
                break;
            case TTur::Ondalik:
                if (m_ondalik[y.yuva] != o.m_ondalik[y.yuva]) return false;
                break;
            case TTur::Tarih:
                if (m_tarih[y.yuva] != o.m_tarih[y.yuva]) return false;
                break;
            case TTur::Zaman:
                if (m_zaman[y.yuva] != o.m_zaman[y.yuva]) return false;
                break;
            case TTur::Metin:
                if (m_metin[y.yuva] != o.m_metin[y.yuva]) return false;
                break;
        }
    }
    return true;
}

QString TTeklifListeModeli::SutunAdi(int sutun) {
    return sutun >= 0 && sutun < SutunSayisi ? QString::fromLatin1(kAdlar[sutun]) : QString();
}

// Reads the list on a connection of its own in a thread of its own, so that a
// refresh of a long list never holds the window. Lives in its thread; the model
// talks to it only through queued calls.
class TTeklifListeModeli::TOkuyucu : public QObject {
  public:
    // kaynak is the name of the connection to clone.
    explicit TOkuyucu(QString kaynak) : m_kaynak(std::move(kaynak)) {}

    // In the reader's thread.
    TDegerSonucu<Satirlar> Oku(const TTeklifListeKosulu& kosul, bool revizeler,
                               std::optional<TTeklifSayilari>* sayilar) {
        // Each reading opens its connection and closes it at the end, so none stays open between
        // readings.
        if (!baglan()) return TSonuc::hata(m_hata);
        TDegerSonucu<Satirlar> r = Satirlar();
        {
            // The handle lives in this block only, so it is gone before kapat removes the
            // connection.
            QSqlDatabase db = QSqlDatabase::database(m_ad, false);
            r = SatirlariOku(db, kosul, revizeler);
            // The counts of the list's condition come with it, off the window's thread.
            if (r && sayilar) {
                const auto n = TTeklifDeposu(db).TeklifSayilari(kosul);
                // A failed count fails the whole reading, and its rows are dropped.
                if (!n)
                    r = n.sonuc();
                else
                    *sayilar = *n;
            }
        }
        kapat();
        return r;
    }
    // The handle is released in the inner block before removeDatabase; a reader with no connection
    // name does nothing.
    void kapat() {
        if (m_ad.isEmpty()) return;
        {
            QSqlDatabase db = QSqlDatabase::database(m_ad, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_ad);
        TIslem::BaglantiKapandi(m_ad);
        m_ad.clear();
    }

  private:
    // An open connection is reused; otherwise a clone of the source is made under a UUID name, so
    // no two clones share a name.
    bool baglan() {
        if (!m_ad.isEmpty() && QSqlDatabase::database(m_ad, false).isOpen()) return true;
        kapat();
        m_ad = QStringLiteral("teklif-liste-") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_kaynak, m_ad);
        if (db.open()) return true;
        m_hata = QStringLiteral("Teklif listesi için veritabanına bağlanılamadı: ") +
                 db.lastError().text();
        return false;
    }
    QString m_kaynak, m_ad, m_hata;
};

TTeklifListeModeli::TTeklifListeModeli(QObject* parent) : QAbstractTableModel(parent) {
    // Lets TSonuc travel in queued signals such as okumaBitti.
    qRegisterMetaType<TSonuc>("TSonuc");
}

// The reader's connection is closed in the reader's own thread, and the call waits for it; only
// then is the thread stopped and waited for, and both objects are deleted.
TTeklifListeModeli::~TTeklifListeModeli() {
    if (!m_okuyucu) return;
    QThread* t = m_okuyucu->thread();
    TOkuyucu* o = m_okuyucu;
    QMetaObject::invokeMethod(
        o, [o] { o->kapat(); }, Qt::BlockingQueuedConnection);
    t->quit();
    t->wait();
    delete o;
    delete t;
}

void TTeklifListeModeli::setBaglanti(QSqlDatabase db) {
    m_vt = TVtBaglantisi(std::move(db));
}

QSqlDatabase TTeklifListeModeli::baglanti() const {
    return m_vt.baglanti();
}

// With revizeler the condition and its values are ignored and the earlier versions come grouped by
// chain and version; otherwise kosul's SQL with its bound values, newest key first. If the commit
// fails, the rows are dropped.
TDegerSonucu<TTeklifListeModeli::Satirlar> TTeklifListeModeli::SatirlariOku(
    QSqlDatabase db, const TTeklifListeKosulu& kosul, bool revizeler) {
    TIslem islem(db);
    if (!islem.basladi()) return TSonuc::hata(islem.hata());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    const QString sql =
        QStringLiteral("SELECT ") + secimListesi() + QStringLiteral(" FROM TEKLIFLER WHERE ") +
        (revizeler ? QStringLiteral("REVIZE = 1 ORDER BY REVIZE_ASLI, REVIZE_SIRA, PK_TEKLIFLER")
                   : kosul.sql() + QStringLiteral(" ORDER BY PK_TEKLIFLER DESC"));
    if (!SorguCalistir(q, sql, revizeler ? QVariantList() : kosul.degerler(), &hata))
        return TSonuc::hata(hata);
    Satirlar yeni;
    TMetinPaylasimi paylasim;
    while (q.next()) {
        TListeSatiri s;
        // The customer key lets TMetinPaylasimi find this row's customer texts.
        const qint64 musteri = q.value(PK_MUSTERILER).toLongLong();
        for (int i = 0; i < SutunSayisi; ++i) {
            const QVariant v = q.value(i);
            // Only non-null texts are shared; nulls go through set and become null bits.
            if (kYerler[i].tur == TTur::Metin && !v.isNull())
                s.set(i, paylasim.paylas(i, musteri, v.toString()));
            else
                s.set(i, v);
        }
        yeni.append(std::move(s));
    }
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return yeni;
}

TSonuc TTeklifListeModeli::Yukle(const TTeklifListeKosulu& kosul) {
    // The count grows before the reading, so even a failed Yukle makes an earlier background
    // result stale.
    ++m_yuklemeNo;  // a background reading begun before this one is now stale
    auto r = SatirlariOku(baglanti(), kosul, m_revizeler);
    if (!r) return r.sonuc();
    // The condition changes only when the reading succeeds.
    m_kosul = kosul;
    SatirlariUygula(std::move(*r));
    return TSonuc::basari();
}

// Equal rows change nothing, not even m_nesil. Otherwise, keys are compared row by row: old keys
// 9, 8, 7 and new 9, 8, 7 with row 8's total changed give one dataChanged for row 1; new keys 10,
// 9, 8, 7 give a reset.
void TTeklifListeModeli::SatirlariUygula(Satirlar yeni) {
    if (yeni == m_satirlar) return;
    ++m_nesil;
    bool ayniAnahtarlar = yeni.size() == m_satirlar.size();
    for (qsizetype i = 0; ayniAnahtarlar && i < yeni.size(); ++i)
        ayniAnahtarlar = yeni[i][PK_TEKLIFLER] == m_satirlar[i][PK_TEKLIFLER];
    if (!ayniAnahtarlar) {
        beginResetModel();
        m_satirlar = std::move(yeni);
        // A reset moves rows to new indices, so the key index is rebuilt on the next satirBul; the
        // in-place path keeps it because the keys stay where they were.
        m_satirlarinYeri.clear();
        ++m_sifirlama;
        endResetModel();
        return;
    }
    // The same rows: only the changed ones are told, so that the view keeps its
    // place and the grid re-sorts and re-filters only what changed.
    for (qsizetype i = 0; i < yeni.size(); ++i) {
        if (yeni[i] == m_satirlar[i]) continue;
        m_satirlar[i] = std::move(yeni[i]);
        ++m_degisen;
        emit dataChanged(index(int(i), 0), index(int(i), SutunSayisi - 1));
    }
}

void TTeklifListeModeli::YukleArkaPlanda(const TTeklifListeKosulu& kosul) {
    // During a reading only the latest condition is kept: three calls while one runs give a single
    // follow-up with the third condition.
    if (m_okuyor) {
        m_bekleyen = true;
        m_bekleyenKosul = kosul;
        return;
    }
    m_bekleyenKosul = kosul;
    okumayiBaslat();
}

// The thread and reader are made on first use, cloning the model's connection by name. Everything
// the reader's lambda needs is copied first, because it runs in the other thread and must not
// touch the model's members. Old counts are cleared so that none show while the reading runs.
void TTeklifListeModeli::okumayiBaslat() {
    const QSqlDatabase db = baglanti();
    if (!m_okuyucu) {
        auto* t = new QThread;
        t->setObjectName(QStringLiteral("teklif-liste-okuyucu"));
        m_okuyucu = new TOkuyucu(db.connectionName());
        m_okuyucu->moveToThread(t);
        t->start();
    }
    m_okuyor = true;
    m_bekleyen = false;
    const TTeklifListeKosulu kosul = m_bekleyenKosul;
    const bool revizeler = m_revizeler;
    const Satirlar eski = m_satirlar;  // shared, read in the other thread only
    const int nesil = m_nesil, yuklemeNo = m_yuklemeNo;
    TOkuyucu* o = m_okuyucu;
    m_sayilar.reset();
    // Runs in the reader's thread, where o lives.
    QMetaObject::invokeMethod(o, [this, o, kosul, revizeler, eski, nesil, yuklemeNo] {
        std::optional<TTeklifSayilari> sayilar;
        // The revision list reads no counts.
        auto r = o->Oku(kosul, revizeler, revizeler ? nullptr : &sayilar);
        // Comparing and freeing 100,000 rows costs the reader's time, not the window's:
        // rows that did not change are dropped here.
        const bool ayni = r && *r == eski;
        Satirlar satirlar = r && !ayni ? std::move(*r) : Satirlar();
        r = Satirlar();
        const TSonuc sonuc = r ? TSonuc::basari() : r.sonuc();
        // Queued back to the model's thread.
        QMetaObject::invokeMethod(
            this,
            [this, kosul, ayni, nesil, yuklemeNo, sayilar, satirlar = std::move(satirlar),
             sonuc]() mutable {
                // A result is applied only if no Yukle ran since it began; a stale or failed one
                // still clears m_okuyor and is reported.
                m_okuyor = false;
                if (sonuc && yuklemeNo == m_yuklemeNo) {
                    m_kosul = kosul;
                    m_sayilar = sayilar;
                    // Rows equal to the copy are not sent back, so when the model's rows changed
                    // meanwhile, that equality says nothing about the current rows.
                    if (!ayni) {
                        SatirlariUygula(std::move(satirlar));
                    } else if (nesil != m_nesil) {
                        // The rows changed here since the reading began; what it
                        // found is no longer known, so it reads once more.
                        m_bekleyen = true;
                        m_bekleyenKosul = kosul;
                    }
                }
                // The follow-up starts before the signal, so okuyor() is already true again for
                // handlers of okumaBitti when one runs.
                if (m_bekleyen) okumayiBaslat();
                emit okumaBitti(sonuc);
            },
            Qt::QueuedConnection);
    });
}

// Runs outside a transaction and reads only statuses below 90.
TDegerSonucu<QList<TTeklifDurumu>> TTeklifListeModeli::DurumlariOku() {
    QSqlDatabase db = baglanti();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString hata;
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT PK_TEKLIF_DURUMLAR, TEKLIF_DURUM_AD, GORSEL_NU "
                                      "FROM TEKLIF_DURUMLAR WHERE PK_TEKLIF_DURUMLAR < 90 "
                                      "ORDER BY PK_TEKLIF_DURUMLAR"),
                       {}, &hata))
        return TSonuc::hata(hata);
    QList<TTeklifDurumu> l;
    while (q.next()) l.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
    return l;
}

// The EXISTS query over the one-row RDB$DATABASE returns one row or none, so q.next() is the
// answer. Each failure is passed to HataGoruldu so that the connection can be mended.
TDegerSonucu<bool> TTeklifListeModeli::SatirliMi(int anahtar) const {
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) {
        m_vt.HataGoruldu(db.lastError());
        return TSonuc::hata(islem.hata());
    }
    QString hata;
    bool var = false;
    {
        // The query ends in this block, before the commit.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!SorguCalistir(q,
                           QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 "
                                          "FROM TEKLIF_URUNLER WHERE PK_TEKLIFLER = ?)"),
                           {anahtar}, &hata)) {
            m_vt.HataGoruldu(q.lastError());
            return TSonuc::hata(hata);
        }
        var = q.next();
    }
    if (!islem.commit(&hata)) return TSonuc::hata(hata);
    return var;
}

TSonuc TTeklifListeModeli::BaglantiyiYokla() const {
    // The connection is provided first. Then failures of the start, the statement and the commit
    // are each passed to HataGoruldu.
    if (const TSonuc s = m_vt.Sagla(); !s) return s;
    QSqlDatabase db = baglanti();
    TIslem islem(db);
    if (!islem.basladi()) {
        m_vt.HataGoruldu(db.lastError());
        return TSonuc::hata(islem.hata());
    }
    QString hata;
    {
        QSqlQuery q(db);
        if (!SorguCalistir(q, QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, &hata)) {
            m_vt.HataGoruldu(q.lastError());
            return TSonuc::hata(hata);
        }
    }
    if (!islem.commit(&hata)) {
        m_vt.HataGoruldu(db.lastError());
        return TSonuc::hata(hata);
    }
    return TSonuc::basari();
}

TDegerSonucu<QString> TTeklifListeModeli::NotOku(int satir) const {
    const int k = anahtar(satir);
    // A row without a key, or with NOT_VAR other than 1, gives an empty text without a query.
    if (k <= 0 || deger(satir, NOT_VAR).toInt() != 1) return QString();
    const qint64 surum = deger(satir, SURUM).toLongLong();
    // Cache hit: same quote and same record version as the last read.
    if (k == m_notAnahtari && surum == m_notSurumu) return m_not;
    QSqlQuery q(baglanti());
    q.setForwardOnly(true);
    QString hata;
    // One row's note, never more than a hint shows: a note may be of any size.
    if (!SorguCalistir(q,
                       QStringLiteral("SELECT SUBSTRING(TEKLIF_NOT FROM 1 FOR %1) FROM TEKLIFLER "
                                      "WHERE PK_TEKLIFLER = ?")
                           .arg(kNotBaytlari),
                       {k}, &hata))
        return TSonuc::hata(hata);
    // No row, as for a quote deleted since the list was read, gives an empty text.
    const QByteArray bayt = q.next() ? q.value(0).toByteArray() : QByteArray();
    // Stored as UTF-8, as the editor writes it; a cut may split the last character.
    QString metin = QString::fromUtf8(bayt).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A result of kNotBaytlari bytes is taken as cut, so a note of exactly 4000 bytes also gets
    // "…".
    bool kesik = bayt.size() >= kNotBaytlari;
    if (kesik)
        while (metin.endsWith(QChar::ReplacementCharacter)) metin.chop(1);
    QStringList satirlar = metin.split(QLatin1Char('\n'));
    // A note of 30 lines keeps its first 25 and is marked as cut.
    if (satirlar.size() > kNotSatiri) {
        satirlar.resize(kNotSatiri);
        kesik = true;
    }
    metin = satirlar.join(QLatin1Char('\n'));
    if (kesik) metin += QStringLiteral("…");
    m_notAnahtari = k;
    m_notSurumu = surum;
    m_not = metin;
    return metin;
}

// Out of range or a null key gives 0.
int TTeklifListeModeli::anahtar(int satir) const {
    return satir >= 0 && satir < m_satirlar.size() ? m_satirlar[satir][PK_TEKLIFLER].toInt() : 0;
}

// The index is rebuilt when it is empty: after SatirlariUygula resets it, or while the model has
// no rows, which always gives -1.
int TTeklifListeModeli::satirBul(int anahtar) const {
    // Keys do not change in place, so the index is built once per set of rows: a
    // refresh that puts back a selection of many rows looks each one up.
    if (m_satirlarinYeri.isEmpty() && !m_satirlar.isEmpty()) {
        m_satirlarinYeri.reserve(m_satirlar.size());
        for (int i = 0; i < m_satirlar.size(); ++i)
            m_satirlarinYeri.insert(m_satirlar[i][PK_TEKLIFLER].toInt(), i);
    }
    return m_satirlarinYeri.value(anahtar, -1);
}

// Out-of-range row or column gives an invalid QVariant.
QVariant TTeklifListeModeli::deger(int satir, Sutun s) const {
    return satir >= 0 && satir < m_satirlar.size() && s >= 0 && s < SutunSayisi
               ? m_satirlar[satir][s]
               : QVariant();
}

int TTeklifListeModeli::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_satirlar.size());
}

int TTeklifListeModeli::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SutunSayisi;
}

// Display and edit roles give the same value; every other role gives nothing.
QVariant TTeklifListeModeli::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return deger(index.row(), Sutun(index.column()));
}

// Only horizontal headers have text, and DisplayRole and UserRole both give the field name.
QVariant TTeklifListeModeli::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::UserRole)) return {};
    return SutunAdi(section);
}
