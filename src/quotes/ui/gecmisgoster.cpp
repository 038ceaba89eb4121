/*
 * Builds and fills the read-only history table that the quote editor's "Geçmiş" page and the
 * standalone history window share. GecmisTablosuOlustur makes the empty four-column table, and
 * GecmisTablosunuDoldur writes one row per record into it. GecmisPenceresiniGoster reads a quote's
 * records through a new TTeklifDeposu, then uses both functions to show them in a modal dialog.
 */
#include "quotes/ui/gecmisgoster.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "quotes/teklifdeposu.h"

QTableWidget* GecmisTablosuOlustur(QWidget* ust) {
    auto* t = new QTableWidget(0, 4, ust);
    t->setObjectName(QStringLiteral("gridGecmis"));
    t->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Kullanıcı"),
                                  QStringLiteral("Olay"), QStringLiteral("Ayrıntı")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setWordWrap(true);
    return t;
}

void GecmisTablosunuDoldur(QTableWidget* t, const QList<TGecmisKaydi>& kayitlar) {
    // Setting the row count to the record count drops rows left over from an earlier fill, and
    // setItem replaces each remaining cell, so calling this again refreshes the table in place.
    t->setRowCount(int(kayitlar.size()));
    for (int i = 0; i < kayitlar.size(); ++i) {
        const TGecmisKaydi& r = kayitlar[i];
        const QStringList hucreler = {r.tarih.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")),
                                      r.kullanici, Gecmis::OlayAdi(r.olay), r.ayrinti};
        for (int j = 0; j < hucreler.size(); ++j)
            t->setItem(i, j, new QTableWidgetItem(hucreler[j]));
    }
    t->resizeColumnsToContents();
    t->resizeRowsToContents();
}

TSonuc GecmisPenceresiniGoster(int anahtar, QWidget* ust) {
    const auto g = TTeklifDeposu().Gecmis(anahtar);
    if (!g) return g.sonuc();
    QDialog d(ust);
    d.setObjectName(QStringLiteral("formGecmis"));
    // The title uses the last record's quote number; with no records it falls back to the key,
    // e.g. "Teklif Geçmişi - 42".
    const QString numara = g->isEmpty() ? QString::number(anahtar) : g->constLast().numara;
    d.setWindowTitle(QStringLiteral("Teklif Geçmişi - ") + numara);
    auto* l = new QVBoxLayout(&d);
    QTableWidget* t = GecmisTablosuOlustur(&d);
    GecmisTablosunuDoldur(t, *g);
    l->addWidget(t);
    auto* kutu = new QDialogButtonBox(QDialogButtonBox::Close, &d);
    QObject::connect(kutu, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    l->addWidget(kutu);
    d.resize(760, 420);
    // This blocks until the Close button rejects the dialog; success is returned whether or not
    // anything was listed.
    d.exec();
    return {};
}
