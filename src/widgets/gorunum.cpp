/*
 * Gives the program one look. It sets the Fusion style and a fixed palette for the whole
 * application, and lays stylesheets over the controls a window already has. It also builds the
 * separator bar and the message panel, applies the standard grid options, formats the record count
 * the Turkish way and installs the Turkish translators. Colours come from the Kabuk and
 * RzFrameController constants and go into stylesheets as #rrggbb through renk(). FormStilUygula
 * only reaches children that exist when it runs, so controls added later need another call.
 */
#include "widgets/gorunum.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTranslator>

#include "widgets/stiller.h"
#include "widgets/tgrid.h"

namespace {
QString renk(const QColor& c) {
    return c.name(QColor::HexRgb);
}
}  // namespace

void UygulamaGorunumunuKur(QApplication& app) {
    // The style is set before the palette, so the palette below is the one in force.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette p;
    p.setColor(QPalette::Window, Kabuk::Pencere);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, Kabuk::IkinciRenk);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Button, QColor(232, 235, 240));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(255, 213, 141));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, QColor(226, 229, 234));
    p.setColor(QPalette::Mid, Kabuk::KenarRengi);
    p.setColor(QPalette::Dark, QColor(140, 146, 156));
    p.setColor(QPalette::Shadow, QColor(110, 116, 126));
    // Disabled text of every kind turns gray, and disabled editors keep the second colour instead
    // of white.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::Base, Kabuk::IkinciRenk);
    app.setPalette(p);
}

QFrame* AyiriciCizgiOlustur(QWidget* ust) {
    auto* f = new QFrame(ust);
    // The name starts with "cizgi", so a later FormStilUygula on the window gives this bar the
    // same stylesheet again.
    f->setObjectName(QStringLiteral("cizgiButonlar"));
    f->setFixedHeight(4);
    f->setFrameShape(QFrame::NoFrame);
    f->setStyleSheet(
        QStringLiteral("QFrame{background:%1;border-top:1px solid %2;border-bottom:1px solid %2;}")
            .arg(renk(RzFrameControllerCizgi.renk), renk(RzFrameControllerCizgi.kenar)));
    return f;
}

QLabel* MesajPaneliOlustur(QWidget* ust) {
    auto* l = new QLabel(ust);
    l->setObjectName(QStringLiteral("paMesaj"));
    l->setWordWrap(true);
    // Room for two lines of the label's own font plus 8 pixels for the padding and frame.
    l->setMinimumHeight(2 * l->fontMetrics().lineSpacing() + 8);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setStyleSheet(
        QStringLiteral("#paMesaj { color: #c00000; font-weight: bold; padding: 2px 6px; }"));
    return l;
}

void FormStilUygula(QWidget* pencere) {
    if (!pencere) return;
    // findChildren is recursive, so controls inside group boxes, tabs and nested frames are
    // reached too.
    const QList<QWidget*> hepsi = pencere->findChildren<QWidget*>();
    for (QWidget* w : hepsi) {
        // The branches exclude each other. QLabel is tested before QFrame because a QLabel is also
        // a QFrame, and the label branch keeps labels out of the frame styling.
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // Banner: the title on a band running from the second colour to the border colour.
            g->setStyleSheet(
                QStringLiteral(
                    "QGroupBox{border:1px solid %1;margin-top:1.4em;background:transparent;}"
                    "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top left;"
                    "left:0px;right:0px;padding:2px 6px;color:black;"
                    "background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 %2,stop:1 %1);}")
                    .arg(renk(Kabuk::KenarRengi), renk(Kabuk::IkinciRenk)));
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            // A tab with a border of its own loses the style's side room: the padding
            // gives it back, so the bold caption is not cut.
            t->setStyleSheet(
                QStringLiteral("QTabBar::tab:selected{font-weight:bold;background:white;"
                               "border-top:2px solid %1;padding:0 6px;}")
                    .arg(renk(Kabuk::Vurgu)));
            // The first page becomes current on every call, not only the first one.
            if (t->count() > 0) t->setCurrentIndex(0);
        } else if (auto* b = qobject_cast<QToolButton*>(w)) {
            // The tool buttons that live on a tab bar, such as its scroll arrows, keep the tab
            // bar's own look.
            if (b->parentWidget() && qobject_cast<QTabBar*>(b->parentWidget())) continue;
            b->setAutoRaise(true);
            b->setStyleSheet(
                QStringLiteral(
                    "QToolButton:hover,QToolButton:checked,QToolButton:pressed{"
                    "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 white,stop:1 %1);"
                    "border:1px solid %2;border-radius:2px;}")
                    .arg(renk(Kabuk::Vurgu), renk(Kabuk::KenarRengi)));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setAutoFillBackground(false);
        } else if (auto* f = qobject_cast<QFrame*>(w)) {
            if (f->objectName().startsWith(QLatin1String("cizgi"))) {
                // The bar is kept at least 4 pixels high; a taller frame keeps its height.
                f->setFixedHeight(qMax(f->height(), 4));
                f->setStyleSheet(
                    QStringLiteral(
                        "QFrame{background:%1;border-top:1px solid %2;border-bottom:1px solid %2;}")
                        .arg(renk(RzFrameControllerCizgi.renk),
                             renk(RzFrameControllerCizgi.kenar)));
            } else if (f->frameShape() == QFrame::HLine || f->frameShape() == QFrame::VLine) {
                // A line frame draws with WindowText, so changing that colour recolours the line.
                QPalette p = f->palette();
                p.setColor(QPalette::WindowText, Kabuk::KenarRengi);
                f->setPalette(p);
            }
        }
        // This test runs after the type branch for every widget. A paBaslik frame therefore loses
        // any stylesheet that branch set, because setStyleSheet replaces it.
        if (w->objectName() == QLatin1String("paBaslik")) {
            QFont f = w->font();
            f.setPointSize(14);
            f.setBold(false);
            f.setItalic(false);
            w->setFont(f);
            if (auto* fr = qobject_cast<QFrame*>(w))
                fr->setStyleSheet(
                    QStringLiteral("QFrame#paBaslik{background:%1;border-bottom:1px solid %2;}")
                        .arg(renk(RzFrameControllerBaslik.renk),
                             renk(RzFrameControllerBaslik.kenar)));
        }
    }
}

void GridAyarla(TGrid* grid) {
    if (!grid) return;
    grid->setFiltreSatiri(true);
    grid->setBaslikFiltreleri(true);
    grid->setSiralama(true);
    grid->setSatirGostergesi(true);
    grid->setSatirlarUzar(false);
    grid->setSutunlarSigdir(true);
    grid->setSutunTasinabilir(false);
    grid->setSutunSecici(false);
    grid->setCokluSecim(false);
    grid->setHucreSecimi(false);
    // The styles are set after the switches, and callers may change any of these afterwards.
    grid->setStiller(styleZeminSari, styleSecim);
}

QString KayitMiktariMetni(int gorunen, int yuklu) {
    // The locale is built once; Turkish grouping uses a dot for thousands.
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return QStringLiteral("Kayıt Miktarı: ") + tr.toString(gorunen) + QStringLiteral(" / ") +
           tr.toString(yuklu);
}

void KayitMiktariniGoster(QLabel* panel, int gorunen, int yuklu) {
    if (panel) panel->setText(KayitMiktariMetni(gorunen, yuklu));
}

bool ArayuzuTurkcelestir(const QLocale& yerel) {
    // The translators are made once, parented to qApp, so a QApplication must already exist. Each
    // catalogue is loaded only on the first Turkish call.
    static QTranslator* qtCeviri = nullptr;
    static QTranslator* kitCeviri = nullptr;
    if (yerel.language() != QLocale::Turkish) return false;
    if (!qtCeviri) {
        qtCeviri = new QTranslator(qApp);
        // A missing Qt catalogue is not an error; only the kit's own texts decide the answer.
        if (qtCeviri->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtCeviri);
    }
    if (!kitCeviri) {
        kitCeviri = new QTranslator(qApp);
        if (kitCeviri->load(QStringLiteral(":/i18n/dorvanta_widgets_tr.qm")))
            QCoreApplication::installTranslator(kitCeviri);
        else
            return false;
    }
    return true;
}
