#include "widgets/pencereyeri.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TPencereYeri PencereYeriAl(const QWidget* w) {
    TPencereYeri y;
    y.buyuk = w->isMaximized();
    // normalGeometry() is the client area the window returns to; geometry() of a
    // maximised window is the screen's.
    y.alan = y.buyuk && w->normalGeometry().isValid() ? w->normalGeometry() : w->geometry();
    return y;
}

void PencereYeriUygula(QWidget* w, const TPencereYeri& yer) {
    QList<QRect> ekranlar;
    for (const QScreen* s : QGuiApplication::screens()) ekranlar << s->geometry();
    // The client area, not move(): move() places the frame's corner there.
    w->setGeometry(PencereAlaniniSigdir(yer.alan, w->size(), ekranlar));
    if (yer.buyuk) w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

bool PencereYeriniOku(QWidget* w, const TAyarDosyasi& a, const TPencereYeriAnahtari& anahtar) {
    const std::optional<TPencereYeri> y = anahtar.oku(a);
    if (!y) return false;
    PencereYeriUygula(w, *y);
    return true;
}

bool PencereYeriniYaz(const QWidget* w, TAyarDosyasi& a, const TPencereYeriAnahtari& anahtar,
                      QString* hata) {
    return anahtar.yaz(a, PencereYeriAl(w), hata);
}
