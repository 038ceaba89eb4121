#pragma once
// "Özet": the pipeline and the year in charts (Qt Charts), each with its table
// beside it (the kit's grid, with its exports): the pending total by month of
// validity, decisions by month, win rates per preparer and per customer, the top
// customers by accepted amount; the amounts in TL at each quote's own rate, or in
// USD/EUR at today's rate with its day named. Read off the window's thread.
#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>
#include <functional>

#include "pipeline/ozet.h"
#include "widgets/sayfa.h"

class QChartView;
class QComboBox;
class QLabel;
class QTabWidget;
class TArkaPlanOkuyucu;
class TGrid;

// A table of the page: named columns, rows replaced in one step (a reset between
// Temizle and Bitir), so that thousands of rows cost no item per cell.
class TOzetTablosu : public QAbstractTableModel {
  public:
    TOzetTablosu(QStringList adlar, QObject* parent)
        : QAbstractTableModel(parent), m_adlar(std::move(adlar)) {}
    void Temizle();
    void Ekle(QVariantList satir) { m_satirlar.append(std::move(satir)); }
    void Bitir() { endResetModel(); }
    int rowCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(m_satirlar.size());
    }
    int columnCount(const QModelIndex& p = {}) const override {
        return p.isValid() ? 0 : int(m_adlar.size());
    }
    QVariant data(const QModelIndex& i, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int s, Qt::Orientation o, int rol = Qt::DisplayRole) const override;

  private:
    QStringList m_adlar;
    QList<QVariantList> m_satirlar;
};

// One chart and its table: bar set i of the chart draws column sutunlar[i] of the model.
struct TOzetGrafigi {
    QChartView* grafik = nullptr;
    TGrid* grid = nullptr;
    TOzetTablosu* model = nullptr;
    QList<int> sutunlar;
    // Drawn when its tab is in view: a refresh draws only the chart shown.
    std::function<void()> cizim;
    bool cizildi = true;
};

class TOzetSayfasi : public TSayfa {
    Q_OBJECT
  public:
    explicit TOzetSayfasi(QWidget* parent = nullptr);

    QString baslik() const override { return QStringLiteral("Özet"); }
    QIcon ikon() const override;
    void SayacBagla(QLabel* sayac) override;
    QMenu* eylemMenusu() const override { return m_menu; }
    void Goster() override;
    void Yenile() override;
    void VerilerDegisti() override;

    void setBugun(const QDate& d) { m_bugun = d; }
    void setKaynak(const QSqlDatabase& db);
    bool okuyor() const;

    // Writes a chart as an image (.png) or a PDF page (.pdf), by the file's suffix.
    static TSonuc GrafigiKaydet(QChartView* grafik, const QString& yol);

    const QList<TOzetGrafigi>& grafikler() const { return m_grafikler; }
    TOzetTablosu* durumModeli() const { return m_durumModeli; }
    QTabWidget* sekmeler() const { return m_sekmeler; }
    QComboBox* donemListesi() const { return m_donem; }
    QComboBox* hazirlayanListesi() const { return m_hazirlayan; }
    QComboBox* birimListesi() const { return m_birim; }
    QLabel* kurEtiketi() const { return m_kur; }

  signals:
    void okundu();

  private:
    struct TOkunan {
        TOzetRakamlari rakamlar;
        TGosterimKuru kur;
    };
    void ustKur();
    void sekmeleriKur();
    TOzetGrafigi& grafikEkle(const QString& sekme, const QStringList& sutunlar,
                             const QStringList& basliklar);
    void goster(const TOkunan& o);
    void hazirlayanlariDoldur(const QList<TKazanma>& l);
    TOzetKosulu kosul() const;
    TGrid* aktifGrid() const;
    void gorunenGrafigiCiz();

    QComboBox *m_donem = nullptr, *m_hazirlayan = nullptr, *m_birim = nullptr;
    QLabel *m_kur = nullptr, *m_ortalama = nullptr;
    TGrid* m_durumGrid = nullptr;
    TOzetTablosu* m_durumModeli = nullptr;
    QTabWidget* m_sekmeler = nullptr;
    QList<TOzetGrafigi> m_grafikler;
    QMenu* m_menu = nullptr;
    QLabel* m_sayac = nullptr;
    TArkaPlanOkuyucu* m_okuyucu = nullptr;
    QDate m_bugun;
    bool m_acildi = false;
};
