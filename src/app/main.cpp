#include <QApplication>

#include "access/ui/formlogin.h"
#include "core/dm1.h"
#include "widgets/gorunum.h"
#include "workspace/formana.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    UygulamaGorunumunuKur(app);
    // The program speaks Turkish whatever the machine's language: Qt's own dialogs too.
    ArayuzuTurkcelestir(QLocale(QLocale::Turkish, QLocale::Turkey));
    Tdm1 modul;

    // The login signs the user in; any other close ends the program.
    {
        TformLogin giris;
        if (giris.exec() != QDialog::Accepted) return 0;
    }
    TformAna ana;
    ana.show();
    return app.exec();
}
