#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The release notes: the built-in ones, or "SurumGecmisi.txt" of the current folder.
class TformSurumGecmisi : public QDialog {
    Q_OBJECT
  public:
    explicit TformSurumGecmisi(QWidget* parent = nullptr);

    // The release notes kept in the program.
    static QString YerlesikNotlar();

    QLabel* labelBaslik;
    QPlainTextEdit* memoSurumGecmisi;
    QPushButton* buKapat;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void FormShow();
    bool m_gosterildi = false;
};
