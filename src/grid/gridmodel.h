#pragma once
#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QVector>
#include <memory>

#include "grid/gridfiltre.h"

// The models under every grid; no window needed, so tests drive them directly.

// One entry of a column's value list: a raw value shown as a text with a picture
// (the status column: 10 → "Beklemede" with its icon).
struct TDegerOgesi {
    QVariant deger;
    QString metin;
    QIcon resim;
};

enum class TOzetTuru { Toplam, Adet, EnAz, EnCok, Ortalama };

// A footer summary: kind and display format (",0.00", "0 adet").
struct TOzet {
    QString sutun;
    TOzetTuru tur = TOzetTuru::Toplam;
    QString bicim;
};

// Puts a detail model's rows under the master rows whose key matches (the earlier
// versions under a quote). The detail model has the master's columns in the same
// order. Both models stay owned by the caller.
class TIkiSeviyeModel : public QAbstractItemModel {
    Q_OBJECT
  public:
    TIkiSeviyeModel(QAbstractItemModel* ana, QAbstractItemModel* alt, int anaAnahtar,
                    int altAnahtar, QObject* parent = nullptr);
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // The index in the caller's own model (master or detail).
    QModelIndex kaynakIndeks(const QModelIndex& i) const;
    QModelIndex anaIndeks(const QModelIndex& kaynak) const;  // master index → this model
    QAbstractItemModel* anaModel() const { return m_ana; }
    QAbstractItemModel* altModel() const { return m_alt; }
    void setAltGorunur(bool g);  // hidden: no detail rows at all
    bool altGorunur() const { return m_altGorunur; }

  private:
    void yenidenKur();
    QPointer<QAbstractItemModel> m_ana, m_alt;
    int m_anaAnahtar, m_altAnahtar;
    bool m_altGorunur = true;
    QHash<QString, QVector<int>> m_altSatirlar;  // key → detail rows
    QVector<const QVector<int>*> m_anaAltlar;    // master row → its detail rows (or null)
};

// Filtering, sorting, value lists, display formats and summaries of a grid.
// Set the source with setSourceModel; columns are known by name: the source's
// header Qt::UserRole when set, else its header text.
class TGridProxy : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit TGridProxy(QObject* parent = nullptr);
    ~TGridProxy() override;
    void setSourceModel(QAbstractItemModel* m) override;

    // Columns.
    QString sutunAdi(int sutun) const;
    int sutun(const QString& ad) const;  // -1 when unknown
    QString sutunBasligi(int sutun) const;
    void setSutunBasligi(int sutun, const QString& baslik);
    void setBicim(int sutun, const QString& bicim);
    QString bicim(int sutun) const { return m_bicim.value(sutun); }
    void setDegerListesi(int sutun, const QList<TDegerOgesi>& liste);
    QList<TDegerOgesi> degerListesi(int sutun) const { return m_degerler.value(sutun); }

    // What a cell shows (value list, format, Turkish numbers and dates); rows of the source.
    QString gorunenMetin(const QModelIndex& kaynak) const;
    // The distinct shown values of a column over all loaded top-level rows, sorted,
    // each with its raw value (for the header lists).
    QList<QPair<QString, QVariant>> farkliDegerler(int sutun, int enFazla = 10000) const;

    // The filter. Change it through these so that the view follows.
    const TGridFiltre& filtre() const { return m_filtre; }
    void setFiltre(const TGridFiltre& f);
    void setSatirMetni(int sutun, const QString& metin);
    void setSutunFiltresi(int sutun, const TKosulGrubu& grup);
    void setKodFiltresi(const TKosulGrubu& grup, const QString& aciklama = {});
    void setFiltreEtkin(bool e);
    void filtreyiTemizle();
    QString filtreMetni() const;  // in words, with column captions
    // Whether one source row (top level) passes the filter.
    bool satirGecerMi(int kaynakSatir) const;

    int gorunenSatirSayisi() const { return rowCount(); }
    int yukluSatirSayisi() const;

    // Footer summaries over the rows that pass the filter (top level only).
    void setOzetler(const QList<TOzet>& ozetler);
    const QList<TOzet>& ozetler() const { return m_ozetler; }
    QVariant ozetDegeri(int i) const;
    QString ozetMetni(int i) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  signals:
    void filtreDegisti();
    void sayilarDegisti(int gorunen, int yuklu);

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override;

  private:
    struct TDerlenmis;
    void derle();
    void filtreyiUygula();
    void onbellegiBosalt();
    const QVector<QString>& katlanmisSutun(int sutun) const;
    struct TSiraAnahtari {
        quint8 tur = 0;  // 0 empty, 1 number or date, 2 text
        double sayi = 0;
        QString metin;
    };
    QVector<TSiraAnahtari> siralamaAnahtarlari(int sutun) const;
    const QVector<int>& gorunenKaynakSatirlari() const;
    struct TOzetHucresi {
        double sayi = 0;
        bool bos = true;
    };
    const QVector<TOzetHucresi>& ozetSutunu(int sutun) const;
    const QVector<int>& siraDerecesi(int sutun) const;
    QString degerMetni(int sutun, const QVariant& ham, bool* bulundu = nullptr) const;

    TGridFiltre m_filtre;
    std::unique_ptr<TDerlenmis> m_derlenmis;
    QHash<int, QString> m_bicim;
    QHash<int, QString> m_baslik;
    QHash<int, QList<TDegerOgesi>> m_degerler;
    QList<TOzet> m_ozetler;
    bool m_sessiz = false;  // counts are told once at the end of a filter change
    mutable QHash<int, QVector<QString>> m_katlanmis;  // column → folded shown texts per source row
    // Column → rank of every source row in that column's order (equal keys, equal rank).
    // A filter change on a sorted grid sorts the passing rows again; comparing two ints
    // per step instead of two keys keeps that within a keystroke.
    mutable QHash<int, QVector<int>> m_derece;
    // The source rows in view order (top level), shared by the footer summaries; emptied
    // whenever this model's rows change.
    mutable QVector<int> m_gorunenSatirlar;
    mutable QHash<int, QVector<TOzetHucresi>> m_ozetSayilari;  // column → raw values as numbers
    mutable bool m_gorunenGecerli = false;
    mutable const QVector<int>* m_dereceSon = nullptr;  // the ranks of the last column asked
    mutable int m_dereceSonSutun = -1;
    bool m_duzKaynak = false;  // a table or list model: no index has a parent
};
