#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Adds a user or changes a user's full name and password.
class TformKullanici : public QDialog {
    Q_OBJECT
  public:
    explicit TformKullanici(QWidget* parent = nullptr);

    // A new user: the name field is enabled.
    void YeniKullanici();
    // An existing user by exact name; false when there is no such row, or when it
    // cannot be read (the reason is shown).
    bool KullaniciAc(const QString& ad);

    // The stored user's key after OK.
    int kayitNo() const { return m_pk; }
    QString kullaniciAdi() const;

    QLabel* labelBaslik;
    QLineEdit* edKULLANICI_AD;
    QLineEdit* edKULLANICI_TAMAD;
    QLineEdit* edParola;
    QLineEdit* edParola2;
    QLabel* paMesaj;
    QPushButton* buTamam;
    QPushButton* buIptal;

  public Q_SLOTS:
    void buTamamClick();
    void buIptalClick();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    bool m_yeni = false;
    int m_pk = 0;
};
