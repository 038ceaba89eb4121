#pragma once
// The customers and products pages of the main window: their lists, the
// customer's quotes, the context-menu entries (which "&Eylemler" lends) and the
// editors they open. The shell hosts them as pages; what one needs of another
// room (a quote opened or started from a customer) they ask by a signal.
#include <functional>

#include "widgets/sayfa.h"

class QAction;
class QFrame;
class QSplitter;
class TAnaVeriListesi;
class TGrid;

// Moves a grid's focus to its first (1), previous (2), next (3) or last (4) row
// in view order and answers the key of the row now focused (0: none).
int GridGezin(TGrid* grid, TAnaVeriListesi* liste, int yon);

// What the two pages share: one list in a grid, its context menu with "Aktar",
// new, open (stepping through the list), delete with its question, refresh that
// keeps the focused row.
class TAnaVeriSayfasi : public TSayfa {
    Q_OBJECT
  public:
    QString baslik() const override { return m_baslik; }
    QIcon ikon() const override { return m_ikon; }
    void SayacBagla(QLabel* sayac) override;
    QAction* ekleEylemi() const override { return actionEkle; }
    QMenu* eylemMenusu() const override { return m_menu; }
    // The list is read until a reading has worked.
    void Goster() override;
    void Yenile() override;
    void VerilerDegisti() override;

    TGrid* grid() const { return m_grid; }
    TAnaVeriListesi* liste() const { return m_liste; }
    bool acildi() const { return m_acildi; }
    // The focused row's key; 0 when no row is focused.
    int OdakAnahtar() const;

    QAction* actionEkle;
    QAction* actionDegistir;
    QAction* actionSil;
    QAction* actionYenile;

  protected:
    struct TMetinler {
        // The page's and its context menu's object names, the header's caption
        // and the entries' texts.
        QString ad, menu, baslik, ekle, degistir, sil;
    };
    TAnaVeriSayfasi(const TMetinler& m, const QIcon& ikon, QWidget* parent);
    // Puts the page's body (the grid, or the grid with a side panel) under it.
    void icerikKur(QWidget* govde);
    // The standard grid options, after the columns are set up; from here the
    // entries follow the focused row (the subclass's entries exist by then).
    void gridAyarla();
    // The entries that need a focused row follow it.
    virtual void eylemleriGuncelle();
    // A reading of the list worked and its focus is back; ilk: its first.
    virtual void okundu(bool ilk) { Q_UNUSED(ilk); }
    // The editor for a new row; answers the key stored, 0 when nothing was stored.
    virtual int yeniKayit() = 0;
    // The editor for the row `anahtar`, stepping through the list; answers failure.
    virtual TSonuc kayitAc(int anahtar) = 0;
    // Deletes the rows; answers how many went (imported rows stay).
    virtual TDegerSonucu<int> kayitlariSil(const QList<int>& anahtarlar) = 0;
    // An editor stored the row `anahtar`: its row is read again.
    void satiriOku(int anahtar);
    int gezin(int yon);

  private:
    void Ekle();
    void Degistir();
    void Sil();
    void aktarMenusuKur();

    QString m_baslik;
    QIcon m_ikon;
    TGrid* m_grid;
    TAnaVeriListesi* m_liste;
    QMenu* m_menu;
    bool m_acildi = false;
};

class TMusteriSayfasi : public TAnaVeriSayfasi {
    Q_OBJECT
  public:
    // Sets up the customer's quotes grid as the quotes page shows its list; given
    // the grid and the columns of its list.
    using TTeklifGridiKurucu = std::function<void(TGrid*, const QStringList&)>;

    explicit TMusteriSayfasi(QWidget* parent = nullptr);
    void setTeklifGridiKurucu(TTeklifGridiKurucu k) { m_teklifGridiKurucu = std::move(k); }

    void Yenile() override;
    TGrid* teklifGrid() const { return m_teklifGrid; }
    QFrame* teklifPaneli() const { return m_teklifPaneli; }
    QSplitter* ayirici() const { return m_ayirici; }
    TAnaVeriListesi* teklifler() const { return m_teklifler; }
    // The focused customer's quotes, the first focused (when the panel is shown).
    void MusteriTeklifleriniOku();

    QAction* actionMusteriTeklifleriGoster;
    QAction* actionMusterilerYeniTeklif;

  signals:
    // "Seçili Müşteri için Yeni Teklif Oluştur...": the shell opens the editor.
    void yeniTeklifIstendi(int musteri);
    // A double click on one of the customer's quotes: the shell opens it.
    void teklifAcIstendi(int teklif);

  protected:
    void eylemleriGuncelle() override;
    void okundu(bool ilk) override;
    int yeniKayit() override;
    TSonuc kayitAc(int anahtar) override;
    TDegerSonucu<int> kayitlariSil(const QList<int>& anahtarlar) override;

  private:
    void gridleriKur();
    void YeniTeklif();
    void TeklifiAc();
    TAnaVeriListesi* m_teklifler;
    TGrid* m_teklifGrid;
    QFrame* m_teklifPaneli;
    QSplitter* m_ayirici;
    TTeklifGridiKurucu m_teklifGridiKurucu;
    bool m_teklifSutunlari = false;
};

class TUrunSayfasi : public TAnaVeriSayfasi {
    Q_OBJECT
  public:
    explicit TUrunSayfasi(QWidget* parent = nullptr);

  protected:
    void okundu(bool ilk) override;
    int yeniKayit() override;
    TSonuc kayitAc(int anahtar) override;
    TDegerSonucu<int> kayitlariSil(const QList<int>& anahtarlar) override;

  private:
    void gridiKur();
};

// "Ürün Birimleri..." of the administration menu.
void BirimleriGoster(QWidget* ust);
// The delete question of the two lists.
QString SilmeSorusu(int adet);
