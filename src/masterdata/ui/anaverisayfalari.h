#pragma once
// The customers and products pages of the main window: their lists, the
// customer's quotes, the context-menu entries (which "&Eylemler" lends) and the
// editors they open. The main window creates the pages and tells them when they
// come into view; everything else lives here.
#include <QObject>

#include "masterdata/ui/formmusteri.h"

class QAction;
class TAnaVeriListesi;
class TGrid;
class TformAna;

// Moves a grid's focus to its first (1), previous (2), next (3) or last (4) row
// in view order and answers the key of the row now focused (0: none).
int GridGezin(TGrid* grid, TAnaVeriListesi* liste, int yon);

class TMusteriSayfasi : public QObject {
    Q_OBJECT
  public:
    explicit TMusteriSayfasi(TformAna* ana);

    // The page came into view; the list is read until a reading has worked.
    void Goster();
    bool acildi() const { return m_acildi; }
    TAnaVeriListesi* liste() const { return m_liste; }
    TAnaVeriListesi* teklifler() const { return m_teklifler; }
    int OdakMusteri() const;

    QAction* actionMusterilerDegistir;
    QAction* actionMusterilerSil;
    QAction* actionMusteriTeklifleriGoster;
    QAction* actionMusterilerYeniTeklif;
    QAction* actionMusterilerYenile;

    void actionMusterilerEkleExecute();
    void actionMusterilerDegistirExecute();
    void actionMusterilerSilExecute();
    void actionMusterilerYenileExecute();
    void actionMusterilerYeniTeklifExecute();
    void MusteriTeklifleriniOku();
    void tvMusteriTekliflerCellDblClick();

  private:
    void gridleriKur();
    void teklifSutunlariniKopyala();
    void eylemleriGuncelle();
    void satiriOku(int anahtar);
    TformAna* m_ana;
    TAnaVeriListesi* m_liste;
    TAnaVeriListesi* m_teklifler;
    bool m_acildi = false;
    bool m_teklifSutunlari = false;
};

class TUrunSayfasi : public QObject {
    Q_OBJECT
  public:
    explicit TUrunSayfasi(TformAna* ana);

    void Goster();
    bool acildi() const { return m_acildi; }
    TAnaVeriListesi* liste() const { return m_liste; }
    int OdakUrun() const;

    QAction* actionUrunlerDegistir;
    QAction* actionUrunlerSil;
    QAction* actionUrunlerYenile;

    void actionUrunlerEkleExecute();
    void actionUrunlerDegistirExecute();
    void actionUrunlerSilExecute();
    void actionUrunlerYenileExecute();

  private:
    void gridiKur();
    void eylemleriGuncelle();
    void satiriOku(int anahtar);
    TformAna* m_ana;
    TAnaVeriListesi* m_liste;
    bool m_acildi = false;
};

// "Ürün Birimleri..." of the administration menu.
void BirimleriGoster(QWidget* ust);
// The delete question of the two lists.
QString SilmeSorusu(int adet);
