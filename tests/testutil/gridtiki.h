#pragma once
// A click on a grid written as text, for tests that select with the mouse as a
// user does: "<key><line>:<column>", key "+" Shift, "^" Ctrl, none plain; column
// "*" is the row marker. Lines count in the view's order. Header only: the tests
// that use it link the window library.
#include <QHeaderView>
#include <QTreeView>
#include <QtTest>

#include "widgets/tgrid.h"

struct TGridTiki {
    Qt::KeyboardModifiers tus;
    QPoint nokta;           // in the view's viewport
    bool isaretci = false;  // on the row marker
};

inline TGridTiki GridTikiCoz(TGrid* g, const QString& tik) {
    QTreeView* v = g->gorunum();
    TGridTiki t;
    QString x = tik;
    if (x.startsWith(QLatin1Char('+'))) t.tus = Qt::ShiftModifier;
    if (x.startsWith(QLatin1Char('^'))) t.tus = Qt::ControlModifier;
    if (t.tus != Qt::NoModifier) x.remove(0, 1);
    const int satir = x.section(QLatin1Char(':'), 0, 0).toInt();
    const QString sutun = x.section(QLatin1Char(':'), 1);
    t.isaretci = sutun == QLatin1String("*");
    if (t.isaretci) {
        const int ilk = v->header()->logicalIndex(0);
        t.nokta = QPoint(v->header()->sectionViewportPosition(ilk) + 5,
                         v->visualRect(v->model()->index(satir, ilk)).center().y());
    } else {
        t.nokta = v->visualRect(v->model()->index(satir, g->sutun(sutun))).center();
    }
    return t;
}

inline void GridTikla(TGrid* g, const QString& tik) {
    const TGridTiki t = GridTikiCoz(g, tik);
    QTest::mouseClick(g->gorunum()->viewport(), Qt::LeftButton, t.tus, t.nokta);
}
