#pragma once
// TGrid: the one data grid of the program.
//
// Usage:
//   auto* grid = new TGrid(this);
//   grid->setModel(model);                 // any table model (QSqlQueryModel, QStandardItemModel,
//   ...) grid->setBaslik("Teklifler");          // level caption: the export's proposed file name
//   GridAyarla(grid);                      // standard options (widgets/gorunum.h), then what
//   differs: grid->setCokluSecim(true); grid->setSutunBasligi("TEKLIF_NU", "Teklif Nu.");
//   grid->setSutunGenisligi("TEKLIF_NU", 80, 60);   // proportion, minimum (columns fit the width)
//   grid->setSutunBicimi("TEKLIF_TUTAR", ",0.00");  // also "dd.MM.yyyy", "0 adet"
//   grid->setSutunDegerListesi("PK_TEKLIF_DURUMLAR", {{10, "Beklemede", icon}, ...});
//   grid->setGorunenSutunlar({"TEKLIF_NU", "MUSTERI_AD", ...});  // order; the rest hidden
//   grid->ozetEkle("TEKLIF_TUTAR", TOzetTuru::Toplam, ",0.00");
//   grid->ozetEkle("TEKLIF_NU", TOzetTuru::Adet, "0 adet");
//   grid->setHucreBoyayici([](const QModelIndex& kaynak, THucreGorunumu& g) { ... });
//   grid->setIpucuSaglayici([](const QModelIndex& kaynak) { return QString(...); });
//   grid->setAltSeviye(revizyonModeli, "REVIZE_ASLI", "REVIZE_ASLI");  // rows under a row
//   grid->sayacBagla(paToplamTeklifler);   // keeps "Kayıt Miktarı: x / y" up to date
//   connect(grid, &TGrid::satirCiftTiklandi, ...);
//   GridDisariAktar("EXCEL", grid);        // or "HTML", "TEXT", "XML"
//
// Columns are named by the source's header Qt::UserRole when set, else by the
// header text (QSqlQueryModel gives the field names). Indexes handed out by the
// signals and by odakSatir()/seciliSatirlar() are indexes of the caller's own
// model (the detail model for second-level rows). Filtering, sorting and
// summaries live in TGridProxy (widgets/gridmodel.h) and TGridFiltre
// (widgets/gridfiltre.h) and can be tested without a window.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QModelIndex>
#include <QPointer>
#include <QTreeView>
#include <QWidget>
#include <functional>

#include "grid/gridaktar.h"
#include "grid/gridfiltre.h"
#include "grid/gridmodel.h"
#include "widgets/stiller.h"

class QLabel;
class QToolButton;
class QCheckBox;
class TGridGorunum;
class TGridBaslik;
class TGridAltBilgi;

// How one cell is drawn; a painter callback may change any of it.
struct THucreGorunumu {
    QColor zemin;
    QColor yazi;
    bool kalin = false;
    QIcon resim;          // drawn before the text
    bool secili = false;  // read-only for the callback: the row is selected
};
using THucreBoyayici = std::function<void(const QModelIndex& kaynak, THucreGorunumu& g)>;
// The hint of a cell (plain text), asked only when the mouse rests on it: it may read
// what the rows do not carry. Empty: the cell's usual hint.
using TIpucuSaglayici = std::function<QString(const QModelIndex& kaynak)>;

class TGrid : public QWidget {
    Q_OBJECT
  public:
    explicit TGrid(QWidget* parent = nullptr);
    ~TGrid() override;

    // The data (not owned). Columns, formats and filters refer to it by name.
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const { return m_model; }
    // A second level: the detail rows whose altAnahtar equals the master's anaAnahtar.
    void setAltSeviye(QAbstractItemModel* alt, const QString& anaAnahtar,
                      const QString& altAnahtar);
    void setAltSeviyeGorunur(bool g);
    bool altSeviyeGorunur() const;
    // The style of second-level rows (normal and selected), e.g. styleZeminRevize.
    void setAltSeviyeStili(const TStil& stil);

    TGridProxy* proxy() const { return m_proxy; }
    QTreeView* gorunum() const;

    void setBaslik(const QString& b) { m_baslik = b; }
    QString baslik() const { return m_baslik; }

    // Columns (by name).
    int sutun(const QString& ad) const;
    void setSutunBasligi(const QString& ad,
                         const QString& baslik);  // empty: not offered by the column chooser
    void setSutunGizli(const QString& ad, bool gizli);
    bool sutunGizli(const QString& ad) const;
    void setGorunenSutunlar(const QStringList& adlar);  // shown, in this order; the rest hidden
    void setSutunGenisligi(const QString& ad, int oran, int enAz = 0);
    void setSutunBicimi(const QString& ad, const QString& bicim);
    void setSutunDegerListesi(const QString& ad, const QList<TDegerOgesi>& liste);
    void setSutunHizalama(const QString& ad, Qt::Alignment hizalama);
    void setSutunDuzenlenebilir(const QString& ad, bool d);  // drawn white in cell-selection grids
    void sutunuIcerigeSigdir(const QString& ad);
    int sutunGenisligi(const QString& ad) const;

    // Options (GridAyarla sets the standard values).
    void setCokluSecim(bool c);
    bool cokluSecim() const;
    void setHucreSecimi(bool h);   // single cells instead of whole rows
    void setSatirlarUzar(bool u);  // rows grow to fit multi-line text (else one line with "…")
    void setSutunlarSigdir(bool s);
    void setFiltreSatiri(bool f);
    void setBaslikFiltreleri(bool f);  // the header filter lists
    void setSiralama(bool s);
    void setSutunSecici(bool s);  // quick column chooser in the header's corner
    void setSutunTasinabilir(bool t);
    void setSatirGostergesi(bool g);
    void setStiller(const TStil& zemin, const TStil& secim);
    void setHucreBoyayici(THucreBoyayici b);
    void setIpucuSaglayici(TIpucuSaglayici s) { m_ipucu = std::move(s); }

    // Footer summaries.
    void ozetEkle(const QString& ad, TOzetTuru tur, const QString& bicim = {});
    void ozetleriTemizle();
    void setOzetBicimi(const QString& ad,
                       const QString& bicim);  // changes every summary of the column
    QString ozetMetni(const QString& ad) const;

    // The filter.
    void setSatirFiltresi(const QString& ad, const QString& metin);
    void setSutunFiltresi(const QString& ad, const TKosulGrubu& grup);
    void setKodFiltresi(const TKosulGrubu& grup, const QString& aciklama = {});
    void setFiltreEtkin(bool e);
    void filtreyiTemizle();
    QString filtreMetni() const;
    TGridFiltre filtre() const;
    void setFiltre(const TGridFiltre& f);
    bool filtreyiKaydet(const QString& dosya, QString* hata = nullptr) const;
    bool filtreyiYukle(const QString& dosya,
                       QString* hata = nullptr);  // a missing file: false, nothing changes

    // Sorting (by name); -1/empty: the source's order.
    void sirala(const QString& ad, Qt::SortOrder yon);

    // Rows.
    int gorunenSatirSayisi() const;
    int yukluSatirSayisi() const;
    QModelIndex odakSatir() const;  // caller's model, column 0; invalid when none
    // Rows with any selected cell (by row, by cells of one or more columns, by the
    // row markers): caller's model, column 0, in view order.
    QModelIndexList seciliSatirlar() const;
    int seciliSatirSayisi() const;               // the focused row counts when none is selected
    void odakla(const QModelIndex& kaynak);      // focuses and selects a row of the caller's model
    void secimeEkle(const QModelIndex& kaynak);  // selects one more row, focus unchanged
    // A row of the caller's model (master or detail) as the view has it, and back.
    QModelIndex gorunumIndeksi(const QModelIndex& kaynak) const { return proxyden(kaynak); }
    QModelIndex kaynakIndeksi(const QModelIndex& gorunum) const { return kaynaktan(gorunum); }
    void ilkSatiraGit();
    bool altSatirMi(const QModelIndex& kaynak) const {
        return kaynak.isValid() && kaynak.model() != m_model;
    }
    int tiklananSutun() const { return m_tiklananSutun; }  // of the last double click, -1 none

    // Keeps a count panel up to date.
    void sayacBagla(QLabel* panel);

    // The columns an export writes: the visible ones in view order.
    QList<TAktarimSutunu> aktarimSutunlari() const;

    // Internal parts, used by the view's pieces.
    QString sutunAdi(int proxySutun) const;
    THucreGorunumu hucreGorunumu(const QModelIndex& proxyIndeks, bool secili) const;
    bool satirlarUzar() const { return m_satirlarUzar; }
    void baslikFiltreMenusu(int proxySutun, const QPoint& global);
    void sutunSeciciMenusu(const QPoint& global);

  signals:
    void odakDegisti(const QModelIndex& kaynak);
    void secimDegisti();  // the selected rows changed (also when new rows cleared them)
    void satirCiftTiklandi(const QModelIndex& kaynak, int sutun);
    void enterBasildi(const QModelIndex& kaynak);
    void baglamMenusuIstendi(const QPoint& global);
    void filtreDegisti();
    void sayilarDegisti(int gorunen, int yuklu);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void modelKur();
    QModelIndexList seciliSatirlarGorunumde() const;  // the view's indexes, column 0
    void filtreCubugunuGuncelle();
    void genislikleriUygula();
    QModelIndex kaynaktan(const QModelIndex& proxy) const;
    QModelIndex proxyden(const QModelIndex& kaynak) const;

    QPointer<QAbstractItemModel> m_model;
    QPointer<QAbstractItemModel> m_alt;
    QString m_anaAnahtar, m_altAnahtar;
    TIkiSeviyeModel* m_ikiSeviye = nullptr;
    TGridProxy* m_proxy = nullptr;
    TGridGorunum* m_tv = nullptr;
    TGridBaslik* m_baslikCubugu = nullptr;
    TGridAltBilgi* m_altBilgi = nullptr;
    QWidget* m_filtreCubugu = nullptr;
    QCheckBox* m_filtreEtkin = nullptr;
    QLabel* m_filtreYazi = nullptr;
    QToolButton* m_filtreTemizle = nullptr;
    QString m_baslik;
    QHash<QString, QPair<int, int>> m_genislik;  // name → proportion, minimum
    QHash<QString, bool> m_duzenlenebilir;
    QHash<QString, Qt::Alignment> m_hizalama;
    QHash<QString, bool> m_gizli;
    QStringList m_sira;
    bool m_hucreSecimi = false;
    bool m_satirlarUzar = false;
    bool m_sigdir = true;
    bool m_sutunSecici = false;
    TStil m_zemin = styleZeminSari;
    TStil m_secim = styleSecim;
    bool m_altStilVar = false;
    TStil m_altStil;
    THucreBoyayici m_boyayici;
    TIpucuSaglayici m_ipucu;
    QList<QPointer<QLabel>> m_sayaclar;
    int m_tiklananSutun = -1;
    friend class TGridGorunum;
    friend class TGridBaslik;
    friend class TGridAltBilgi;
    friend class TGridHucre;
};

// Exports the grid to a file chosen by the user: kind "EXCEL" (.xlsx), "HTML",
// "TEXT" or "XML"; all rows the grid shows, in its order, with every second-level
// row. Shows progress; a file that cannot be written gets a message. Answers
// whether a file was written.
bool GridDisariAktar(const QString& tur, TGrid* grid);
// The same to a given file, without the save dialog.
bool GridDisariAktar(const QString& tur, TGrid* grid, const QString& dosya);
