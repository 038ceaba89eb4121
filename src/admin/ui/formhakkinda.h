#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The program's name, its version and the schema version of the open database.
class TformHakkinda : public QDialog {
    Q_OBJECT
  public:
    explicit TformHakkinda(QWidget* parent = nullptr);

    QLabel* labelBaslik;
    QLabel* labelSurum;
    QLabel* labelVtSurum;
    QPushButton* buKapat;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void FormShow();
    bool m_gosterildi = false;
};
