/*
 * Routes every message box and file dialog through one replaceable TMesajlar. TKutuMesajlari shows
 * real QMessageBox dialogs and is what aktif() returns until setAktif installs another
 * implementation, which is not owned. Passing nullptr to setAktif brings the boxes back.
 */
#include "widgets/mesaj.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "core/dm1.h"

namespace {
class TKutuMesajlari : public TMesajlar {
  public:
    bool Dogrula(QWidget* ust, const QString& metin) override {
        QMessageBox kutu(QMessageBox::Question, QStringLiteral("Doğrulama..."), metin,
                         QMessageBox::NoButton, ust);
        QPushButton* evet = kutu.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
        QPushButton* hayir = kutu.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
        // Hayır is both the default and the escape button, so Enter, Esc or closing the box all
        // answer false; only a click on Evet answers true.
        kutu.setDefaultButton(hayir);
        kutu.setEscapeButton(hayir);
        kutu.exec();
        return kutu.clickedButton() == evet;
    }
    void goster(QWidget* ust, QMessageBox::Icon ikon, const QString& metin) {
        // Every box carries the program name as its title, one Tamam button, and waits modally.
        QMessageBox kutu(ikon, ProgramAdi(), metin, QMessageBox::NoButton, ust);
        kutu.addButton(QStringLiteral("&Tamam"), QMessageBox::AcceptRole);
        kutu.exec();
    }
    void Bilgi(QWidget* ust, const QString& metin) override {
        goster(ust, QMessageBox::Information, metin);
    }
    void Uyari(QWidget* ust, const QString& metin) override {
        goster(ust, QMessageBox::Warning, metin);
    }
    void Hata(QWidget* ust, const QString& metin) override {
        goster(ust, QMessageBox::Critical, metin);
    }
};

TMesajlar* g_aktif = nullptr;
}  // namespace

TMesajlar& TMesajlar::aktif() {
    // The box implementation is created on the first call and lives until the program ends.
    static TKutuMesajlari kutular;
    return g_aktif ? *g_aktif : kutular;
}

QString TMesajlar::KaydedilecekDosya(QWidget* ust, const QString& oneri, const QString& filtre) {
    // Whoever asks for the file asks about overwriting it (in Turkish, answerable by
    // tests); the dialog must not ask a second time.
    return QFileDialog::getSaveFileName(ust, ProgramAdi(), oneri, filtre, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString TMesajlar::AcilacakDosya(QWidget* ust, const QString& oneri, const QString& filtre) {
    return QFileDialog::getOpenFileName(ust, ProgramAdi(), oneri, filtre);
}

void TMesajlar::setAktif(TMesajlar* m) {
    g_aktif = m;
}
