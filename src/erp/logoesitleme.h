#pragma once
// Taking customer or item cards over from the Logo ERP: MUSTERILER or URUNLER are
// made to match Logo's active cards of one table code. Rows that came from Logo
// (PK_REFERANS > 0) and are no longer there are deleted, the others updated, new
// cards added; rows entered in the program (PK_REFERANS 0) are never touched.
//
// The source (Logo on SQL Server over ODBC, or an SQLite file standing in for it)
// is only read, with the same SQL text in both cases. Rows are committed in
// batches; a row that fails ends the run, with every row before it stored, and so
// does a cancel, after the batch being stored. Only one synchronisation runs in a
// process at a time.
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QThread>
#include <QVariantList>
#include <atomic>
#include <memory>

#include "core/sonuc.h"
#include "erp/logoayarlari.h"

class QSqlQuery;

enum class TEsitlemeTuru { Musteriler, Urunler };

struct TEsitlemeSayaclari {
    int logoKayit = 0;  // rows of the Logo query
    int silinen = 0;
    int eklenen = 0;
    int guncellenen = 0;
    int kisaltilan = 0;  // texts cut to the width of their column
};

// Where the Logo rows come from.
struct TLogoKaynagi {
    TLogoAyarlari ayar;
    QString sqliteDosyasi;  // non-empty: this SQLite file instead of SQL Server
};

// Opens the Logo connection under the name `ad` on the calling thread; the
// caller removes it. An SQLite file is opened read-only and attached as "dbo",
// so that [dbo].[LG_010_CLCARD] names its table LG_010_CLCARD. The password never
// appears in a message.
TDegerSonucu<QSqlDatabase> LogoBaglantisiAc(const TLogoKaynagi& kaynak, const QString& ad);
// The ODBC connection text for SQL Server through FreeTDS (values in braces). It
// bounds every wait for an answer of the server to kLogoSorguSuresi seconds (the
// driver's query time-out): a Logo table locked by another user ends the run with
// the driver's message instead of holding it for good.
QString OdbcBaglantiMetni(const TLogoAyarlari& a);
inline constexpr int kLogoSorguSuresi = 120;

class TLogoEsitleme : public QObject {
    Q_OBJECT
  public:
    // kaynak: the open Logo connection; hedef: the program's connection.
    TLogoEsitleme(QSqlDatabase kaynak, QSqlDatabase hedef, QObject* parent = nullptr);

    // Rows per commit (at least 1).
    void setToplamaBoyu(int n) { m_toplama = qMax(1, n); }
    // For tests: the update pass fails at the n-th Logo row (1-based) as a
    // database error would.
    void setHataliSatir(int n) { m_hataliSatir = n; }

    // Asks the run to stop (from any thread): while the Logo rows are read nothing is
    // stored; while storing, it stops after the batch being stored and the rows before
    // stay, as after a failing row. Asked before Esitle, the run stops at once.
    void IptalEt() { m_iptal->store(true); }
    // The flag IptalEt sets, shared with a runner on another thread.
    void setIptalBayragi(std::shared_ptr<std::atomic<bool>> bayrak) { m_iptal = std::move(bayrak); }

    // Runs one synchronisation and answers its outcome. An empty code, a code whose
    // tables do not exist, a refused right, a run already going on, a row that could
    // not be stored (the message says which row) and a cancel are failures; "no cards
    // to take" is a success that changed nothing.
    TSonuc Esitle(TEsitlemeTuru tur, const QString& tabloKodu);
    const TEsitlemeSayaclari& sayaclar() const { return m_sayac; }

    // Whether a synchronisation is running in this process.
    static bool SuruyorMu();

    // Whether a failure is one of the stops the log already tells (no table code, no
    // such tables, a cancel) rather than a row or a database that failed.
    static bool LogdaSoylenenDurusMu(const QString& mesaj);

    static QString SilinenMetni(int silinen);
    static QString EklenenGuncellenenMetni(int eklenen, int guncellenen);

  signals:
    void gunluk(const QString& satir);  // one line of the log
    void ilerleme(int deger, int enCok);
    void sayacMetni(const QString& metin);  // the counters line

  private:
    friend class TLogoEsitlemeIsi;
    struct TCalisma;  // one run's tables and rows
    struct TGecis;    // one pass over rows in batches
    TSonuc esitle(TEsitlemeTuru tur, const QString& tabloKodu);
    // The steps of a run, in order; each failure is logged and ends the run.
    TSonuc yerelleriOku(TCalisma& c);
    TSonuc genislikleriOku(TCalisma& c);
    TSonuc logoyuOku(TCalisma& c);
    TSonuc silmeGecisi(const TCalisma& c);
    TSonuc guncellemeGecisi(TCalisma& c);
    bool satiriGuncelle(QSqlQuery& q, const QVariantList& degerler, int anahtar, QString* hata);
    int satiriEkle(QSqlQuery& q, const QVariantList& degerler, QString* hata);
    TSonuc gecisYap(const TGecis& g);
    bool parcaYaz(const TGecis& g, int bas, int son, int* hataliSatir, QString* hata);
    TSonuc parcaHatasi(const TGecis& g, int bas, int son, const TEsitlemeSayaclari& once,
                       int hatali, QString hata);
    TSonuc durus(const QString& mesaj);  // logs the message and fails with it
    void ilerlet(int deger, int enCok, const QString& metin);
    bool iptalIstendi() const { return m_iptal->load(); }

    QSqlDatabase m_kaynak, m_hedef;
    std::shared_ptr<std::atomic<bool>> m_iptal = std::make_shared<std::atomic<bool>>(false);
    TEsitlemeSayaclari m_sayac;
    int m_toplama = 500;
    int m_hataliSatir = 0;
    int m_sonIlerleme = -1;
};

// A synchronisation on a thread of its own, for the window: it opens the Logo
// connection and a second connection to the program's database there, runs, and
// reports through its signals (delivered on the window's thread).
class TLogoEsitlemeIsi : public QObject {
    Q_OBJECT
  public:
    explicit TLogoEsitlemeIsi(QObject* parent = nullptr);
    ~TLogoEsitlemeIsi() override;  // waits for a running thread

    // hedefBaglantiAdi: the program's connection, cloned for the thread. False
    // (nothing started) when a synchronisation is already running in this
    // process or the signed-in user may not run it; *neden says why.
    bool Baslat(TEsitlemeTuru tur, const TLogoKaynagi& kaynak, const QString& hedefBaglantiAdi,
                const QString& tabloKodu, QString* neden = nullptr);
    bool calisiyor() const { return m_thread != nullptr; }
    // Waits until the thread has ended and its signals have been handed out.
    void Bekle();
    // Asks the running synchronisation to stop (TLogoEsitleme::IptalEt); it ends
    // with bitti as after a failure.
    void IptalEt();
    void setToplamaBoyu(int n) { m_toplama = n; }
    void setHataliSatir(int n) { m_hataliSatir = n; }

  signals:
    // The Logo connection was opened (true), or could not be (false, with the reason).
    void baglandi(bool acik, const QString& neden);
    void gunluk(const QString& satir);
    void ilerleme(int deger, int enCok);
    void sayacMetni(const QString& metin);
    // The run is over: its outcome, as TSonuc's kind and message, and the counters.
    void bitti(bool basarili, const QString& mesaj, int silinen, int eklenen, int guncellenen);

  private:
    struct TIs;  // one run's inputs and outcome, shared with its thread
    void calis(TIs& is);
    void hedefeEsitle(TIs& is, const QSqlDatabase& kaynak);

    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_iptal;  // of the run going on
    int m_toplama = 500;
    int m_hataliSatir = 0;
};
