#pragma once
// A page of the main window: one room that owns its lists, menus, side panel,
// actions and refresh. The main window (the shell) hosts pages through this
// interface only: it shows the page's caption and count, lends the page's
// context menu to "&Eylemler", forwards refresh and the refresh timer, and
// wires the requests that one page makes of another (a new quote for a
// customer) through the signals below. A page never includes the shell.
#include <QIcon>
#include <QWidget>

#include "core/sonuc.h"

class QAction;
class QLabel;
class QMenu;

class TSayfa : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;

    // The caption of the page's header and of its entry in the navigation bar.
    virtual QString baslik() const = 0;
    virtual QIcon ikon() const = 0;
    // The count label of the page's header, which the shell builds: the page keeps
    // "Kayıt Miktarı: x / y" of its list up to date there.
    virtual void SayacBagla(QLabel* sayac) = 0;
    // "Ekle" of the navigation bar for this page (new quote, customer, product);
    // nullptr when the page adds nothing.
    virtual QAction* ekleEylemi() const { return nullptr; }
    // The context menu of the page's list; "&Eylemler" shows its entries while the
    // page is in view. Its actions are enabled by the page at all times.
    virtual QMenu* eylemMenusu() const = 0;
    // The page came into view: the first time it reads its lists.
    virtual void Goster() = 0;
    // F5: read the page's lists again, keeping the focused row.
    virtual void Yenile() = 0;
    // One tick of the shell's refresh timer while the page is in view; answers
    // whether it refreshed (a page with nothing to poll answers false).
    virtual bool ZamanlayiciTiki() { return false; }
    // Data that other pages change (settings, an ERP import) changed: read again
    // what the page has read, if it has read it.
    virtual void VerilerDegisti() {}

  signals:
    // The outcome of a database reading: the shell's status bar follows it (an
    // error shows its reason until the next success).
    void vtDurumu(const TSonuc& s);
    // A short text for the status bar.
    void durumMesaji(const QString& metin);
};
