#pragma once
#include <QDialog>
#include <functional>
#include <memory>

#include "update/guncelleme.h"

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The update window: checks the update server for a newer version when shown and,
// for a copied installation, downloads, checks and puts in place the program and
// the rate service, stores the program in the database for the other computers and
// restarts the service. A system installation (the Debian package) is only told
// that a new version exists; the package manager installs it.
class TformGuncelle : public QDialog {
    Q_OBJECT
  public:
    explicit TformGuncelle(QWidget* parent = nullptr);
    ~TformGuncelle() override;

    QLabel* labelBaslik;
    QLabel* laMesaj;
    QProgressBar* progressBar;
    QPushButton* buGuncelle;
    QPushButton* buKapat;
    QPushButton* buYenidenCalistir;
    QPushButton* buIptal;

    // The update folder on the server (from the installation's settings).
    QString GuncellemeAdresi;

    // The offered version; empty when none (the message area says why).
    QString SurumKontrol();
    bool SurumDosyasiniAl();
    QString sunulanSurum() const { return m_sunulan; }

    void buGuncelleClick();
    void buKapatClick();
    void buYenidenCalistirClick();
    void IdHTTP1WorkBegin(qint64 beklenen);
    void IdHTTP1Work(qint64 alinan);
    void IdHTTP1WorkEnd();

    // The service restart; systemd unless a caller puts another one in.
    void setHizmetDenetimi(THizmetDenetimi* h) { m_hizmet = h; }
    // Ends the running program ("&Kapat", "Yeniden Çalıştır").
    std::function<void()> programiBitir;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void FormCreate();
    void FormShow();
    void mesaj(const QStringList& satirlar);
    std::unique_ptr<TGuncelleyici> guncelleyici();

    TGuncellemeAyarlari m_ayar;
    TSystemdHizmetDenetimi m_systemd;
    THizmetDenetimi* m_hizmet = &m_systemd;
    QString m_sunulan;
    QString m_surumMetni;
    bool m_gosterildi = false;
    bool m_imlec = false;
};

// The main window's update notice, for administrators: the first tick of
// `timerGuncelle` checks the update server once, on a thread of its own while the
// window stays usable, and shows `statusGuncelleme` with the offered version as
// its hint; a double click on the pane, like `actionGuncelle`, opens the update
// window. The caller starts the timer only for an administrator; the tick and the
// window check again. While a check runs, the pane has a child object named
// "guncellemeKontrolu".
void GuncellemeBildirimiKur(QTimer* timerGuncelle, QLabel* statusGuncelleme,
                            QAction* actionGuncelle, QWidget* anaPencere);
