#pragma once
#include <QDialog>

#include "core/sonuc.h"

class QPushButton;
class QLabel;
class QLineEdit;
class QTableView;
class QSortFilterProxyModel;
class TYetkililerModel;

// The users and their rights; for administrators.
class TformYetkililer : public QDialog {
    Q_OBJECT
  public:
    explicit TformYetkililer(QWidget* parent = nullptr);

    TYetkililerModel* taYetkililer;
    QSortFilterProxyModel* suzgec;
    QLineEdit* edFiltre;  // the filter row above the rows
    QTableView* tvYetkililer;
    QLabel* labelBaslik;
    QPushButton* buEkle;
    QPushButton* buSil;
    QPushButton* buParola;
    QPushButton* buIptal;

    // The focused row's user name; empty when none.
    QString odakKullanici() const;
    bool odakla(const QString& ad);

  public Q_SLOTS:
    void buEkleClick();
    void buSilClick();
    void buParolaClick();
    void buIptalClick();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void baslikKur();
    void modelleriKur();
    void tabloKur();
    QLayout* dugmeSatiri();
    void baglantilariKur();
    void tvYetkililerCellDblClick();
    void tvYetkililerFocusedRecordChanged();
    int odakSatir() const;  // row of the model; -1 none
    void YetkiyiUygula();
    void yenile();  // re-reads the rows, shows a failure

    TSonuc m_acilis;  // the first reading of the rows
};
