#pragma once
#include <QMainWindow>

#include "core/sonuc.h"

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolBox;
class TSayfa;
class TArkaPlanOkuyucu;
class TMusteriSayfasi;
class TOzetSayfasi;
class TTakipSayfasi;
class TTeklifSayfasi;
class TUrunSayfasi;

// The shell: the pages (quotes, customers, products) in a stack, the navigation
// bar that switches them and carries each page's "Ekle" and side panel, the menus,
// the status bar and two timers. What one page asks of another goes through here.
class TformAna : public QMainWindow {
    Q_OBJECT
  public:
    enum Sayfa { SayfaTeklifler, SayfaMusteriler, SayfaUrunler, SayfaTakip, SayfaOzet };

    explicit TformAna(QWidget* parent = nullptr);
    ~TformAna() override;

    // Navigation.
    QToolBox* navbarAna;

    // Pages: each in a frame with the page's caption and count above it.
    QStackedWidget* pcAna;
    QWidget *tabsheetTeklifler, *tabsheetMusteriler, *tabsheetUrunler;
    QLabel *paToplamTeklifler, *paToplamMusteriler, *paToplamUrunler;
    TTeklifSayfasi* teklifSayfasi() const { return m_teklifSayfasi; }
    TMusteriSayfasi* musteriSayfasi = nullptr;
    TUrunSayfasi* urunSayfasi = nullptr;
    // Follow-up and summary, and their counts.
    TTakipSayfasi* takipSayfasi = nullptr;
    TOzetSayfasi* ozetSayfasi = nullptr;
    QLabel *paToplamTakip = nullptr, *paToplamOzet = nullptr;

    // Menus.
    QMenu* menuProgram;
    QMenu* menuYonetim;
    // The entries of the page in view (its context menu's).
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
    // One tick of the refresh timer, for the page in view; answers whether it refreshed.
    bool timerTazeleTimer();
    // The database's message while reading fails; empty when it works.
    QString vtHatasi() const { return m_vtHatasi; }

  signals:
    void sayfaDegisti(int sayfa);
    // The settings window closed with OK: what is read from AYARLAR and DOVIZLER is due again.
    void ayarlarDegisti();
    // The Logo import stored or deleted rows: the customer and product lists are due again.
    void logoVerileriAlindi();

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    // Construction, step by step.
    void sayfalariKur();
    // Puts a page in the stack under its heading (the frame named "tabsheet" + ad,
    // its count "paToplam" + ad) and in the navigation bar under gezinmeBasligi,
    // with its "Ekle" and side panel (panel may be null); answers the frame.
    QWidget* SayfaEkle(TSayfa* sayfa, const QString& ad, const QString& gezinmeBasligi,
                       QWidget* panel, QLabel*& sayac);
    QWidget* navGrubu(QAction* ekle, QWidget* panel);
    QWidget* sayfaOlustur(const QString& baslik, const QIcon& ikon, QLabel*& sayac,
                          QWidget* icerik);
    void menuleriKur();
    void yonetimMenusunuBagla();
    void durumCubugunuKur();
    void zamanlayicilariKur();
    // What the pages report and ask of each other.
    void sayfaIstekleriniBagla();
    void FormCreate();
    void FormShow();
    // Once a day per user: the user's quotes that expire this week, counted off the
    // window's thread, in the status bar and the desktop's notification; a click
    // opens "Takip".
    void GirisHatirlatmasiGoster();
    void HatirlatmaGoster(const QString& metin);
    TArkaPlanOkuyucu* m_hatirlatma = nullptr;
    TSayfa* aktifSayfaNesnesi() const;
    void navbarAnaActiveGroupChanged(int grup);
    void EylemleriKur();
    void PencereyiOku();
    void PencereyiYaz();

    void actionParolaDegistirExecute();
    void actionYetkililerExecute();
    void actionSurumGecmisiExecute();
    void actionHakkindaExecute();
    void actionKurlarExecute();
    // A reading that worked or failed: the status bar follows it, and a box says
    // why at the first failure.
    void VeritabaniDurumu(const TSonuc& durum);
    // The connection mended (or not) before an action of the user: a failure's
    // reason is shown every time.
    void EylemVtDurumu(const TSonuc& durum);
    // Before an action of the user: mends a lost connection, or says why not.
    bool BaglantiHazir();

    TTeklifSayfasi* m_teklifSayfasi = nullptr;
    QList<TSayfa*> m_sayfalar;  // in the order of the stack and the navigation bar
    QTimer* m_saat = nullptr;
    bool m_gosterildi = false;
    QString m_vtHatasi;
};
