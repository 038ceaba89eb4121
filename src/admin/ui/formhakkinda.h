#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The program's name, its version and the schema version of the open database;
// administrators also see the date of the last verified backup, red when it is
// missing or older than three days.
class TformHakkinda : public QDialog {
    Q_OBJECT
  public:
    explicit TformHakkinda(QWidget* parent = nullptr);

    QLabel* labelBaslik;
    QLabel* labelSurum;
    QLabel* labelVtSurum;
    QLabel* labelYedek;
    QPushButton* buKapat;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void FormShow();
    void YedekGoster();
    bool m_gosterildi = false;
};
