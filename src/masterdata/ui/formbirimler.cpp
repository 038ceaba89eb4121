/*
 * Edits the product units in a grid bound to TBirimlerModeli, which holds at most one pending row
 * at a time. The buttons and the grid's focus changes drive the model: add creates a pending row,
 * leaving that row or pressing save stores it, cancel drops it, and refresh reloads everything.
 * m_kaydediliyor is raised around the model calls that may move the focus, so the focus handler
 * does not try to store the row again in the middle of such a call. durumuGoster follows the
 * model's state and reset signals to enable the buttons.
 */
#include "masterdata/ui/formbirimler.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "masterdata/anaverisutunlari.h"
#include "masterdata/ui/anaveriform.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

TformBirimler::TformBirimler(QWidget* ust) : QDialog(ust), m_model(new TBirimlerModeli(this)) {
    setObjectName(QStringLiteral("formBirimler"));
    setWindowTitle(ProgramAdi());
    auto* kok = new QVBoxLayout(this);
    kok->addWidget(AnaVeriBasligi(this, QStringLiteral("Ürün / Hizmet Birimleri"), nullptr));

    auto* araclar = new QHBoxLayout;
    // Each toolbar button is built the same way, with autoDefault off so that none of them becomes
    // the dialog's default button and Enter inside a cell editor presses none of them.
    auto dugme = [&](const char* ad, const QString& yazi) {
        auto* b = new QPushButton(yazi, this);
        b->setObjectName(QLatin1String(ad));
        b->setAutoDefault(false);
        araclar->addWidget(b);
        return b;
    };
    buEkle = dugme("buEkle", QStringLiteral("&Ekle"));
    buSil = dugme("buSil", QStringLiteral("&Sil"));
    buKaydet = dugme("buKaydet", QStringLiteral("&Kaydet"));
    buIptal = dugme("buIptal", QStringLiteral("&İptal"));
    buYenile = dugme("buYenile", QStringLiteral("&Yenile"));
    araclar->addStretch(1);
    kok->addLayout(araclar);

    tvBirimler = new TGrid(this);
    tvBirimler->setObjectName(QStringLiteral("tvBirimler"));
    tvBirimler->setModel(m_model);
    tvBirimler->setBaslik(QStringLiteral("Birimler"));
    kok->addWidget(tvBirimler, 1);

    kok->addWidget(AyiriciCizgiOlustur(this));
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    buKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    buKapat->setObjectName(QStringLiteral("buKapat"));
    buKapat->setAutoDefault(false);
    alt->addWidget(buKapat);
    kok->addLayout(alt);

    connect(buEkle, &QPushButton::clicked, this, &TformBirimler::buEkleClick);
    connect(buSil, &QPushButton::clicked, this, &TformBirimler::DataSetDelete1Execute);
    connect(buKaydet, &QPushButton::clicked, this, &TformBirimler::buKaydetClick);
    connect(buIptal, &QPushButton::clicked, this, &TformBirimler::buIptalClick);
    connect(buYenile, &QPushButton::clicked, this, &TformBirimler::buYenileClick);
    connect(buKapat, &QPushButton::clicked, this, &TformBirimler::reject);
    connect(m_model, &TBirimlerModeli::durumDegisti, this, &TformBirimler::durumuGoster);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TformBirimler::durumuGoster);
    // Leaving the pending row stores it, as a data grid posts its row.
    connect(tvBirimler, &TGrid::odakDegisti, this, [this](const QModelIndex& k) {
        // Ignores focus moves caused by its own store, cancel or reload, and any move while no row
        // is pending.
        if (m_kaydediliyor || !m_model->bekliyor()) return;
        // Moving to another cell of the pending row stores nothing.
        if (k.isValid() && k.row() == m_model->bekleyenSatir()) return;
        // A refused store puts the focus back on the pending row, so the user cannot leave a row
        // that failed its check.
        if (!buKaydetClick()) tvBirimler->odakla(m_model->index(m_model->bekleyenSatir(), 0));
    });

    // A failed first load still opens the dialog, with the error shown.
    if (const TSonuc s = m_model->Yukle(); !s) HataGoster(this, s.mesaj());
    resize(420, 380);
}

void TformBirimler::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The grid's captions, widths, editability and sort are set on the first show only; later
    // shows change nothing.
    if (m_gosterildi) return;
    m_gosterildi = true;
    GridAyarla(tvBirimler);
    tvBirimler->setBaslikFiltreleri(false);
    tvBirimler->setHucreSecimi(true);
    const QString kod = QString(UrunBirimler::PK_BIRIM), ad = QString(UrunBirimler::BIRIM_AD);
    tvBirimler->setSutunBasligi(kod, QStringLiteral("Birim Kısaltması"));
    tvBirimler->setSutunBasligi(ad, QStringLiteral("Birim Tanımı"));
    tvBirimler->setSutunGenisligi(kod, 35, 90);
    tvBirimler->setSutunGenisligi(ad, 65, 120);
    tvBirimler->setSutunDuzenlenebilir(kod, true);
    tvBirimler->setSutunDuzenlenebilir(ad, true);
    // Rows are ordered by code, which is why buKaydetClick finds a stored row again by its code
    // rather than by its old index.
    tvBirimler->sirala(kod, Qt::AscendingOrder);
    // Any key typed on a cell starts editing it, besides double click and the edit key.
    tvBirimler->gorunum()->setEditTriggers(QAbstractItemView::DoubleClicked |
                                           QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
    FormStilUygula(this);
    tvBirimler->ilkSatiraGit();
    durumuGoster();
}

int TformBirimler::odakSatir() const {
    const QModelIndex i = tvBirimler->odakSatir();
    // -1 when no row has the focus.
    return i.isValid() ? i.row() : -1;
}

void TformBirimler::durumuGoster() {
    const bool bekliyor = m_model->bekliyor();
    buKaydet->setEnabled(bekliyor);
    buIptal->setEnabled(bekliyor);
    // Delete needs at least one row; add and refresh stay enabled in every state.
    buSil->setEnabled(m_model->rowCount() > 0);
    buEkle->setEnabled(true);
    buYenile->setEnabled(true);
}

void TformBirimler::buEkleClick() {
    // Only one row may be pending: an unsaved row is stored first, and a refused store cancels the
    // add.
    if (m_model->bekliyor() && !buKaydetClick()) return;
    const int s = m_model->Ekle();
    const QModelIndex i = m_model->index(s, TBirimlerModeli::PK_BIRIM);
    tvBirimler->odakla(i);
    tvBirimler->setFocus();
}

void TformBirimler::DataSetDelete1Execute() {
    const int s = odakSatir();
    if (s < 0) return;
    // The question names the focused unit's code; answering no deletes nothing.
    if (!Dogrula(this, TBirimDeposu::SilmeSorusu(m_model->birim(s).kod))) return;
    // Products keep the deleted unit's text; nothing else is checked.
    if (const TSonuc r = m_model->Sil(s); !r) HataGoster(this, r.mesaj());
}

bool TformBirimler::buKaydetClick() {
    if (!m_model->bekliyor()) return true;
    m_kaydediliyor = true;
    // The code is read before the store because the row's index may differ afterwards; the row is
    // then looked up by its trimmed code.
    const QString kod = m_model->birim(m_model->bekleyenSatir()).kod;
    const TSonuc r = m_model->Kaydet();
    if (!r) HataGoster(this, r.mesaj());
    if (r) {
        const int s = m_model->satirBul(kod.trimmed());
        if (s >= 0) tvBirimler->odakla(m_model->index(s, 0));
    }
    m_kaydediliyor = false;
    // false leaves the row pending, which the focus handler and buEkleClick rely on.
    return r.basarili();
}

void TformBirimler::buIptalClick() {
    // The flag keeps the focus handler from storing the row while the cancel changes the rows.
    m_kaydediliyor = true;
    m_model->Iptal();
    m_kaydediliyor = false;
}

void TformBirimler::buYenileClick() {
    m_kaydediliyor = true;
    if (const TSonuc s = m_model->Yukle(); !s) HataGoster(this, s.mesaj());
    m_kaydediliyor = false;
    // After a reload the focus starts on the first row.
    tvBirimler->ilkSatiraGit();
}

// Closing drops a pending row without storing it; Kapat is connected here too.
void TformBirimler::reject() {
    // Escape while a cell editor is open closes only the editor.
    m_model->Iptal();
    QDialog::reject();
}
