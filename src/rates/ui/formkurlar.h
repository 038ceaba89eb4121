#pragma once
#include <QDate>
#include <QDialog>
#include <QList>
#include <QSet>

#include "rates/kurlarmodeli.h"

class QCalendarWidget;
class QLabel;
class QProgressBar;
class QPushButton;
class TGrid;

// The exchange-rate window: the stored rates of one day, hand corrections and
// fetching today's publication or those of the days chosen in the calendar.
class TformKurlar : public QDialog {
    Q_OBJECT
  public:
    explicit TformKurlar(QWidget* parent = nullptr);

    // Controls, named as the window knows them; tests reach them here.
    TGrid* tvKurlar = nullptr;
    QPushButton* buBugunkuKurlariAl = nullptr;
    QPushButton* buSeciliGunuInternettenGuncelle = nullptr;
    QPushButton* buBuguneGit = nullptr;
    QPushButton* buKapat = nullptr;
    QLabel* laSonGuncelleme = nullptr;
    QLabel* laIlerleme = nullptr;
    QProgressBar* pbIlerleme = nullptr;
    QCalendarWidget* datenavigatorTakvim = nullptr;

    TKurlarModeli* model() const { return m_model; }
    QDate gosterilenGun() const { return m_model->gun(); }

    // The calendar's selection, in date order.
    QList<QDate> seciliGunler() const;
    void setSeciliGunler(const QList<QDate>& gunler);

    void GunuGoster(const QDate& gun);
    void SonGuncellemeyiGoster();
    void YetkiyiUygula(int yetki);

    void buBugunkuKurlariAlClick();
    void buSeciliGunuInternettenGuncelleClick();
    void buBuguneGitClick();

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QWidget* baslikBandi();
    QWidget* kurGridi();  // the model and the grid that shows it
    QWidget* islemlerPaneli();
    QWidget* altCizgi();
    QLayout* altSatir();
    void baglantilariKur();
    void datenavigatorTakvimSelectionChanged();
    void secimiBoya();
    void ilerlemeGoster(const QString& metin, int yapilan, int toplam);
    void ilerlemeBitti();
    void yenidenCiz();
    QString yokMesaji(const QDate& gun) const;

    TKurlarModeli* m_model = nullptr;
    QSet<QDate> m_secim;
    QDate m_capa;  // where a Shift selection starts
    bool m_gosterildi = false;
    Qt::KeyboardModifiers m_degistirici;  // Shift/Ctrl of the calendar's last key or click
};
