#pragma once
// The quotes page of the main window: the quotes grid with the earlier versions
// under each quote, the focused quote's lines below it, the context menu (which
// "&Eylemler" lends) and the editor it opens; beside it, in the navigation bar,
// its own panel: the year list, "Sadece benim tekliflerim" and the status rows
// with their counts. The shell hosts the page and places the panel; what the
// page needs of the shell it says by a signal.
#include <QDate>
#include <memory>

#include "quotes/teklifdeposu.h"
#include "widgets/sayfa.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QSplitter;
class QTimer;
class TGorevEkleyici;
struct TTeklifGorevi;
class TGrid;
class TTeklifListeModeli;
class TTeklifModeli;

// One status row of the navigation panel: a caption that behaves as a link and a
// count at its right edge.
class TDurumSatiri : public QWidget {
    Q_OBJECT
  public:
    TDurumSatiri(const QString& baslik, const QIcon& ikon, QWidget* parent = nullptr);
    QLabel* baslik;
    QLabel* rakam;

  signals:
    void tiklandi();

  protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class TTeklifSayfasi : public TSayfa {
    Q_OBJECT
  public:
    explicit TTeklifSayfasi(QWidget* parent = nullptr);
    ~TTeklifSayfasi() override;

    QString baslik() const override;
    QIcon ikon() const override;
    void SayacBagla(QLabel* sayac) override;
    QAction* ekleEylemi() const override { return actionTekliflerEkle; }
    QMenu* eylemMenusu() const override { return m_menu; }
    // The first time: the list under the condition of the settings.
    void Goster() override;
    void Yenile() override;
    // Not while a quote editor is open (it may hold the list's row), and only the
    // counts while a refresh is not possible.
    bool ZamanlayiciTiki() override;

    // The year list, "Sadece benim tekliflerim" and the status rows; the shell puts
    // it in the navigation bar under "Ekle".
    QWidget* gezinmePaneli() const { return m_panel; }
    // Another entry of the context menu (and "&Eylemler"), above "&Yazdır". With
    // satirGerekir it is enabled only while a quote is focused, as the page's own.
    void BaglamEylemiEkle(QAction* a, bool satirGerekir = true);

    // The settings of the page in the user's file: the lines panel, the revision
    // level, the year and the owner; AyarlariYaz also keeps the grid's filter.
    void AyarlariOku();
    void AyarlariYaz();
    // The per-user file beside the settings file that keeps the quote list's filter.
    QString FiltreDosyasi() const;
    // The year list's entries, built from today's date.
    static QStringList YilListesi(const QDate& bugun);
    // The year chosen in the year list; 0 for all years.
    int SeciliYil() const;

    // The counts of the status rows, for the year and owner chosen. A lost
    // connection is mended first; a failure shows "–" and its reason.
    void TeklifSayilariniGoster();
    // The list condition of the year list and "Sadece benim tekliflerim".
    TTeklifListeKosulu TeklifListeKosulu() const;
    // Sets the list condition: the list is read again, then the counts.
    void TeklifSuzgeciniUygula();
    // A status row's filter on the grid: 0, 10, 20, 30, -1 expired, -2 none.
    void DurumFiltresiUygula(int durum);
    // The focused quote's key; 0 when no row is focused.
    int OdakTeklif() const;
    // The lines panel reads the focused quote's lines (when it is shown).
    void TeklifSatirlariniGoster();
    // A refresh reads in the background; true until its rows are in place.
    bool TeklifListesiOkunuyor() const;
    // A quote was stored (by the editor, here or from another page): the list is
    // read again and that quote focused once its row is in place.
    void TeklifKaydedildi(int anahtar);
    // A new quote for the customer `musteri` in the editor; answers whether it was
    // stored (or printed).
    bool MusteriIcinYeniTeklif(int musteri);
    // A quote opened from another page's list; answers whether that list is due
    // again (the quote was stored, or could not be opened).
    bool TeklifiAc(int anahtar);
    // Sets up another grid over quote rows (the customer's quotes) as this grid
    // shows the columns named, without its colours.
    void SutunlariKopyala(TGrid* hedef, const QStringList& sutunlar) const;
    // Where "Teklifi Outlook'a Görev Olarak Ekle" puts the task (tests put a stand-in).
    void setGorevEkleyici(std::unique_ptr<TGorevEkleyici> e);
    TGorevEkleyici* gorevEkleyici() const { return m_gorevEkleyici.get(); }

    TGrid* gridTeklifler() const { return m_grid; }
    TGrid* tvTeklifUrunler() const { return m_satirGridi; }
    QFrame* sizepanelTeklifUrunler() const { return m_satirPaneli; }
    QComboBox* yilListesi() const { return m_yillar; }
    QCheckBox* benimTekliflerim() const { return m_benim; }
    // The rows of the grid, the earlier versions under them and the focused quote's
    // lines in the panel below.
    TTeklifListeModeli* teklifListesi() const { return m_liste; }
    TTeklifListeModeli* revizeListesi() const { return m_revizeler; }
    TTeklifModeli* teklifSatirlari() const { return m_satirlar; }

    QAction* actionTekliflerEkle;
    // The page's refresh (F5); the shell's refresh timer triggers it.
    QAction* actionTekliflerYenile;
    QAction* actionTekliflerDegistir;
    QAction* actionTekliflerSil;
    QAction* actionTekliflerRevize;
    QAction* actionTekliflerKopyala;
    QAction* actionTekliflerGorev;
    QAction* actionBeklemedenRede;
    QAction* actionTekliflerYazdir;
    // The check marks of the context menu: the lines panel and the revision level.
    QAction* actionAyrintiGoster;
    QAction* actionRevizeGoster;

  signals:
    // The year list or the check box changed: the quote list's condition is due.
    void teklifSuzgeciDegisti();
    // A status row was clicked: 0, 10, 20, 30, -1 expired, -2 all.
    void durumSecildi(int durum);
    // Mending the connection before an action of the user: a failure's reason is
    // shown every time (vtDurumu shows a box with the first failure only).
    void eylemVtDurumu(const TSonuc& s);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // Construction, step by step.
    void eylemleriOlustur();
    void govdeyiKur();
    void panelKur();
    void listeleriKur();
    void satirPaneliniKur();
    void sutunlariKur();
    void boyayicilariKur();
    void menuyuKur();
    void aktarMenusuKur();
    void eylemleriBagla();
    void odagaBagla();
    void gridleriAyarla();

    // Enables the quote actions by the focused row, whatever reaches them (menu,
    // button or key). Whether the quote has lines is asked once per row and reading
    // of the list; taze asks again.
    void TeklifEylemleriniAyarla(bool taze = false);
    bool TeklifSatirliMi(int anahtar, bool taze);
    void actionTekliflerYenileExecute();
    void actionTekliflerDegistirExecute(int sutun);
    void actionTekliflerSilExecute();
    void actionTekliflerKopyalaExecute();
    void menuTeklifRevizeEtClick();
    void menuBeklemedenRedeClick();
    void actionTekliflerYazdirExecute();
    void actionTekliflerGorevExecute();
    void YeniTeklif();
    // The task goes into a file when no calendar program took it.
    void GoreviDosyayaYaz(const TTeklifGorevi& g, QString nu);
    // A double click on a row of the revision level: that version in the editor.
    void RevizeyiGoster(int anahtar);
    // The status names of the table as the status column's value list.
    TSonuc DurumlariOku();
    // Where the user stands, kept before a refresh.
    void YeriHatirla();
    // A background reading of the list ended.
    void TeklifListesiOkundu(const TSonuc& s);
    void RevizelerOkundu(const TSonuc& s);
    // The counts into the status rows, or "–" with the reason.
    void SayilariGoster(const TTeklifSayilari& s);
    void SayilariGoster(const TSonuc& durum);
    // Puts back the focused row, the selection and the scroll position (or the
    // first row; or, when the focused row is gone, the row that followed it), then
    // the lines and the counts.
    void TeklifListesiYerlestir();
    void YerineOdakla();
    // Shows a prepared copy or revision in the editor; answers whether it was saved.
    bool HazirTeklifiGoster(TTeklifBelgesi belge);
    // Before an action of the user: mends a lost connection, or says why not.
    bool BaglantiHazir();

    TGrid* m_grid;
    TGrid* m_satirGridi;
    QFrame* m_satirPaneli;
    QSplitter* m_ayirici;
    QMenu* m_menu;
    QAction* m_ekAyirici = nullptr;  // added entries go above it
    QList<QAction*> m_satirEylemleri;
    QWidget* m_panel = nullptr;
    QComboBox* m_yillar = nullptr;
    QCheckBox* m_benim = nullptr;
    QList<QLabel*> m_rakamlar;  // taslak, beklemede, expired, kabul, red, toplam
    TTeklifListeModeli* m_liste = nullptr;
    TTeklifListeModeli* m_revizeler = nullptr;
    TTeklifModeli* m_satirlar = nullptr;
    std::unique_ptr<TGorevEkleyici> m_gorevEkleyici;
    bool m_okundu = false;
    bool m_gosterildi = false;
    bool m_tazeleMesgul = false;
    // What a refresh restores once its rows are in place.
    struct TYenilemeYeri {
        int odak = 0;
        QList<int> secili;
        int kaydirma = 0;
        // A quote just stored (new, copy, revision; -1 key unknown): focused once its
        // row is in place.
        int yeniTeklif = 0;
        // The focused row's place in view and the rows around it (nearest first), for
        // when it is gone: as many as may go with it.
        int sira = -1;
        QList<int> sonrakiler, oncekiler;
    };
    TYenilemeYeri m_yenilemeYeri;
    QTimer* m_satirZamanlayici = nullptr;
    // Whether the quote m_satirAnahtar has lines, as last asked.
    int m_satirAnahtar = 0;
    bool m_satirVar = false;
};
