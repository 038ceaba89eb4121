#pragma once
#include <QMainWindow>
#include <memory>

#include "core/sonuc.h"
#include "quotes/teklifdeposu.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolBox;
class QToolButton;
class TGrid;
class TGorevEkleyici;
class TTeklifListeModeli;
class TTeklifModeli;
class TMusteriSayfasi;
class TUrunSayfasi;

// One status row of the navigation bar: a caption that behaves as a link and a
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

// The workspace: three lists on three pages, the navigation bar that switches
// them and carries the quote filters, the menus, the status bar and two timers.
class TformAna : public QMainWindow {
    Q_OBJECT
  public:
    enum Sayfa { SayfaTeklifler, SayfaMusteriler, SayfaUrunler };

    explicit TformAna(QWidget* parent = nullptr);
    ~TformAna() override;

    // Navigation.
    QToolBox* navbarAna;
    QAction* actionTekliflerEkle;
    QComboBox* comboTekliflerFiltreleYillar;
    QCheckBox* checkBenimTekliflerim;
    TDurumSatiri* durumTaslak;
    TDurumSatiri* durumBeklemede;
    TDurumSatiri* durumSuresiGecenler;
    TDurumSatiri* durumKabul;
    TDurumSatiri* durumRed;
    TDurumSatiri* durumToplam;
    QLabel *rakamTaslak, *rakamBeklemede, *rakamSuresiGecenler, *rakamKabul, *rakamRed,
        *rakamToplam;

    // Pages.
    QStackedWidget* pcAna;
    QWidget *tabsheetTeklifler, *tabsheetMusteriler, *tabsheetUrunler;
    QLabel *paToplamTeklifler, *paToplamMusteriler, *paToplamUrunler;
    TGrid* gridTeklifler;
    QFrame* sizepanelTeklifUrunler;
    TGrid* tvTeklifUrunler;
    QSplitter* splitterTeklifler;
    // The quotes page's context menu; "&Eylemler" shows the one of the page in view.
    QMenu* popupTeklifler;

    // Menus.
    QMenu* menuProgram;
    QMenu* menuYonetim;
    QMenu* menuEylemler;
    QMenu* menuYardim;
    QAction* actionKurlar;
    QAction* actionParolaDegistir;
    QAction* actionKapat;
    QAction* actionYetkililer;
    QAction* actionBirimler;
    QAction* actionMetinler;
    QAction* actionLogodanAl;
    QAction* actionGuncelle;
    QAction* actionAyarlar;
    QAction* actionSurumGecmisi;
    QAction* actionHakkinda;
    // The quotes page's refresh; what it does is the quote list's. The refresh timer
    // triggers it while the quotes page is in view.
    QAction* actionTekliflerYenile;
    // The quote actions of the quotes page's context menu and "&Eylemler".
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
    // The rows of the quotes grid, the earlier versions under them and the focused
    // quote's lines in the panel below.
    TTeklifListeModeli* teklifListesi;
    TTeklifListeModeli* revizeListesi;
    TTeklifModeli* teklifSatirlari;
    // The customers and products pages (their lists, menus, actions and editors).
    TMusteriSayfasi* musteriSayfasi = nullptr;
    TUrunSayfasi* urunSayfasi = nullptr;

    // Status bar.
    QLabel* statusVT;
    QLabel* statusKullanici;
    QLabel* statusSurum;
    QLabel* statusSaat;
    QLabel* statusGuncelleme;
    // The reason the database cannot be read, while it cannot; hidden otherwise.
    QLabel* statusBaglanti;

    QTimer* timerTazele;
    QTimer* timerGuncelle;

    Sayfa aktifSayfa() const;
    void SayfaGoster(Sayfa s);
    // The per-user file beside the settings file that keeps the quote list's filter.
    QString FiltreDosyasi() const;
    // The year list's entries, built from today's date.
    static QStringList YilListesi(const QDate& bugun);
    // The year chosen in the year list; 0 for all years.
    int SeciliYil() const;

    // One tick of the refresh timer; answers whether it refreshed.
    bool timerTazeleTimer();
    // The counts of the status rows, for the year and owner chosen. A lost
    // connection is mended first (TVeritabani::BaglantiyiSagla); a failure shows "–"
    // and its reason in the status bar, and a message box the first time only.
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
    // Where "Teklifi Outlook'a Görev Olarak Ekle" puts the task (tests put a stand-in).
    void setGorevEkleyici(std::unique_ptr<TGorevEkleyici> e);
    TGorevEkleyici* gorevEkleyici() const { return m_gorevEkleyici.get(); }
    // The database's message while reading fails; empty when it works.
    QString vtHatasi() const { return m_vtHatasi; }

  signals:
    // The year list or the check box changed: the quote list's condition is due.
    void teklifSuzgeciDegisti();
    // A status row was clicked: 0, 10, 20, 30, -1 expired, -2 all.
    void durumSecildi(int durum);
    void sayfaDegisti(int sayfa);
    // The settings window closed with OK: what is read from AYARLAR and DOVIZLER is due again.
    void ayarlarDegisti();
    // The Logo import stored or deleted rows: the customer and product lists are due again.
    void logoVerileriAlindi();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void FormCreate();
    void FormShow();
    QWidget* navGrubu(int grup);
    QWidget* sayfaOlustur(const QString& baslik, const QIcon& ikon, QLabel*& sayac,
                          QWidget* icerik);
    QMenu* sayfaMenusuOlustur(const QString& ad, TGrid* grid);
    // The customers and products pages, and what the customers page asks of quotes.
    void anaVeriSayfalariniKur();
    void EylemleriKur();
    void navbarAnaActiveGroupChanged(int grup);
    void OzellikleriOku();
    void OzellikleriYaz();
    void PencereyiOku();
    void PencereyiYaz();

    void actionParolaDegistirExecute();
    void actionYetkililerExecute();
    void actionSurumGecmisiExecute();
    void actionHakkindaExecute();
    void actionKurlarExecute();
    void gridTekliflerKur();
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
    // A double click on a row of the revision level: that version in the editor.
    void RevizeyiGoster(int anahtar);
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
    // Shows a prepared copy or revision in the editor; answers whether it was saved.
    bool HazirTeklifiGoster(TTeklifBelgesi belge);
    // The list failed to read: the counts say so, as the status bar does.
    void ListeOkunamadi(const TSonuc& s);
    // A reading that worked or failed: the status bar follows it.
    void VeritabaniDurumu(const TSonuc& durum);
    // Before an action of the user: mends a lost connection, or says why not.
    bool BaglantiHazir();

    QTimer* m_saat = nullptr;
    bool m_tazeleMesgul = false;
    bool m_gosterildi = false;
    bool m_kapaniyor = false;
    QString m_vtHatasi;
    std::unique_ptr<TGorevEkleyici> m_gorevEkleyici;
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

extern TformAna* formAna;
