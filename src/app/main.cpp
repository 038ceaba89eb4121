#include <QApplication>
#include <QLabel>
#include <QMessageBox>

#include "core/dm1.h"
#include "core/dmveritabani.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Tdm1 modul;
    QString hata;
    if (!dm1->Baglan(dm1->AyarlardanBaglanti(), &hata)) {
        QMessageBox::critical(nullptr, Tdm1::ProgramAdi(), hata);
        return 1;
    }
    const int surum = VeritabaniniGuncelle();
    QLabel etiket(QStringLiteral("Veritabanı sürümü: %1").arg(surum));
    etiket.setWindowTitle(Tdm1::ProgramAdi());
    etiket.setMinimumSize(320, 80);
    etiket.setAlignment(Qt::AlignCenter);
    etiket.show();
    return app.exec();
}
