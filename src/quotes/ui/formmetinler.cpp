/*
 * Runs the ready-texts dialog: a grid over TMetinlerModeli, a read-only preview that RtfOku fills
 * from the current row's stored text, and OK/Cancel buttons. In management mode the name and
 * description cells are edited in place, the text cell opens TformMetin, and rows are added and
 * deleted through the model. SecimKipineAl switches the dialog to picking a single row and hides
 * those tools. m_eklenen remembers a row just inserted while its name is still being typed:
 * leaving that row keeps it, while Cancel removes it again in done. dugmeleriAyarla recomputes the
 * buttons after each focus, selection and editor change.
 */
#include "quotes/ui/formmetinler.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "quotes/ui/formsecim.h"
#include "rtf/rtf.h"
#include "rtf/ui/formmetin.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

// A null dm1 gives the model a default-constructed QSqlDatabase. The groups are built before
// baglantilariKur, which connects to the buttons and grid they create. The last three calls then
// set the current row, the preview and the buttons once those connections exist.
TformMetinler::TformMetinler(QWidget* ust)
    : QDialog(ust),
      m_model(new TMetinlerModeli(dm1 ? dm1->vt().baglanti() : QSqlDatabase(), this)) {
    setWindowTitle(ProgramAdi());
    setObjectName(QStringLiteral("formMetinler"));
    auto* kok = new QVBoxLayout(this);
    kok->addWidget(BaslikBandiOlustur(this, QStringLiteral("Hazır Metinler")));
    kok->addWidget(metinlerGrubu(), 3);
    kok->addWidget(ongorunumGrubu(), 2);
    // The button row is built here but added after the separator, so it sits under the line, while
    // buTamam and buIptal already exist for baglantilariKur.
    QLayout* alt = altSatir();
    kok->addWidget(AyiriciCizgiOlustur(this));
    kok->addLayout(alt);
    baglantilariKur();
    resize(760, 560);
    tvMetinler->ilkSatiraGit();
    ongorunumuGoster();
    dugmeleriAyarla();
}

QWidget* TformMetinler::metinlerGrubu() {
    // The list of texts and the buttons beside it.
    auto* grp = new QGroupBox(QStringLiteral("Hazır Metinler"), this);
    auto* gd = new QHBoxLayout(grp);
    // A failed load is only reported; the dialog still opens with whatever rows the model holds.
    if (const TSonuc s = m_model->Yukle(); !s) HataGoster(this, s.mesaj());
    // When the model reports an error, the warning comes first and a reload follows, so the grid
    // shows the stored state again.
    connect(m_model, &TMetinlerModeli::hataOlustu, this, [this](const QString& m) {
        UyariVer(this, m);
        if (const TSonuc s = m_model->Yukle(); !s) HataGoster(this, s.mesaj());
    });
    tvMetinler = new TGrid(grp);
    tvMetinler->setObjectName(QStringLiteral("tvMetinler"));
    tvMetinler->setModel(m_model);
    tvMetinler->setBaslik(QStringLiteral("Hazır Metinler"));
    GridAyarla(tvMetinler);
    // Multi-selection and cell selection serve management mode; SecimKipineAl turns both off.
    tvMetinler->setCokluSecim(true);
    tvMetinler->setSatirlarUzar(true);
    tvMetinler->setHucreSecimi(true);
    tvMetinler->setSutunGenisligi(QStringLiteral("METIN_AD"), 35, 140);
    tvMetinler->setSutunGenisligi(QStringLiteral("METIN_ACIKLAMA"), 50, 160);
    tvMetinler->setSutunGenisligi(QStringLiteral("METIN"), 15, 70);
    // Only name and description are typed in place; the METIN column's formatted text changes
    // through MetniDuzenle.
    tvMetinler->setSutunDuzenlenebilir(QStringLiteral("METIN_AD"), true);
    tvMetinler->setSutunDuzenlenebilir(QStringLiteral("METIN_ACIKLAMA"), true);
    // A cell editor appears and goes as a child of the viewport: "&Tamam" follows it.
    tvMetinler->gorunum()->viewport()->installEventFilter(this);
    // Double-click is left out of the triggers because satirCiftTiklandi uses it to open a text or
    // to confirm.
    tvMetinler->gorunum()->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed |
                                           QAbstractItemView::SelectedClicked);
    gd->addWidget(tvMetinler, 1);
    auto* yan = new QVBoxLayout;
    buYeniKayitEkle = new QPushButton(QStringLiteral("Yeni Kayıt Ekle"), grp);
    buYeniKayitEkle->setObjectName(QStringLiteral("buYeniKayitEkle"));
    buSil = new QPushButton(QStringLiteral("Sil"), grp);
    buSil->setObjectName(QStringLiteral("buSil"));
    // Neither side button takes Enter; buTamam, set as default in altSatir, is the only default.
    buYeniKayitEkle->setAutoDefault(false);
    buSil->setAutoDefault(false);
    yan->addWidget(buYeniKayitEkle);
    yan->addWidget(buSil);
    yan->addStretch(1);
    gd->addLayout(yan);
    return grp;
}

QWidget* TformMetinler::ongorunumGrubu() {
    auto* grpOn = new QGroupBox(QStringLiteral("Öngörünüm"), this);
    auto* od = new QVBoxLayout(grpOn);
    richOngorunum = new QTextEdit(grpOn);
    richOngorunum->setObjectName(QStringLiteral("richOngorunum"));
    richOngorunum->setReadOnly(true);
    od->addWidget(richOngorunum);
    return grpOn;
}

QLayout* TformMetinler::altSatir() {
    buTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    buTamam->setDefault(true);
    alt->addWidget(buTamam);
    alt->addWidget(buIptal);
    return alt;
}

void TformMetinler::baglantilariKur() {
    connect(buTamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(buIptal, &QPushButton::clicked, this, &QDialog::reject);
    connect(buYeniKayitEkle, &QPushButton::clicked, this, [this] { buYeniKayitEkleClick(); });
    connect(buSil, &QPushButton::clicked, this, [this] { buSilClick(); });
    connect(tvMetinler, &TGrid::odakDegisti, this, [this] {
        // Leaving the added row posts it.
        if (m_eklenen >= 0 && gecerliSatir() != m_eklenen) m_eklenen = -1;
        ongorunumuGoster();
        dugmeleriAyarla();
    });
    connect(tvMetinler, &TGrid::secimDegisti, this, [this] { dugmeleriAyarla(); });
    // Enter in the list is the default button (the grid keeps the key to itself).
    connect(tvMetinler, &TGrid::enterBasildi, this, [this] {
        // The check keeps Enter from accepting in management mode while nothing is being edited.
        if (buTamam->isEnabled()) buTamam->click();
    });
    connect(tvMetinler, &TGrid::satirCiftTiklandi, this, [this](const QModelIndex& i, int) {
        if (!i.isValid()) return;
        // In management mode the "Metin" cell opens its text; every other cell confirms.
        if (!m_secim && tvMetinler->sutunAdi(tvMetinler->tiklananSutun()) == QLatin1String("METIN"))
            MetniDuzenle(i.row());
        else
            accept();
    });
}

void TformMetinler::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Style and focus are applied on the first show only; later shows of the same dialog skip
    // them.
    if (m_gosterildi) return;
    m_gosterildi = true;
    FormStilUygula(this);
    tvMetinler->gorunum()->setFocus();
}

void TformMetinler::SecimKipineAl() {
    // Turns editing off in the model and the grid, hides the text column and the add/delete
    // buttons, and leaves OK depending only on there being a current row.
    m_secim = true;
    m_model->setDuzenlenebilir(false);
    tvMetinler->setHucreSecimi(false);
    tvMetinler->setCokluSecim(false);
    tvMetinler->gorunum()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMetinler->setSutunGizli(QStringLiteral("METIN"), true);
    buYeniKayitEkle->hide();
    buSil->hide();
    dugmeleriAyarla();
}

int TformMetinler::gecerliSatir() const {
    // Answers -1 when the grid has no focused row, for example on an empty list; secilenMetin and
    // ongorunumuGoster pass that value on to m_model->metin.
    const QModelIndex i = tvMetinler->odakSatir();
    return i.isValid() ? i.row() : -1;
}

QByteArray TformMetinler::secilenMetin() const {
    return m_model->metin(gecerliSatir());
}

void TformMetinler::ongorunumuGoster() {
    RtfOku(m_model->metin(gecerliSatir()), richOngorunum->document());
}

bool TformMetinler::duzenleniyor() const {
    QTreeView* v = tvMetinler->gorunum();
    // True while an editor widget sits on the current cell, or while an inserted row has not yet
    // been left.
    return v->indexWidget(v->currentIndex()) != nullptr || m_eklenen >= 0;
}

bool TformMetinler::eventFilter(QObject* o, QEvent* e) {
    // The filter sits on the grid's viewport, where a cell editor is added and removed as a child.
    // The button update is queued so it runs after that change has finished rather than inside the
    // event.
    if (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved)
        QMetaObject::invokeMethod(
            this, [this] { dugmeleriAyarla(); }, Qt::QueuedConnection);
    // The event is never consumed, so the viewport still receives it.
    return QDialog::eventFilter(o, e);
}

// OK, Cancel and Esc all close through here, so an open editor is dealt with before the dialog
// closes.
void TformMetinler::done(int r) {
    QTreeView* v = tvMetinler->gorunum();
    QWidget* ed = v->indexWidget(v->currentIndex());
    // commitData and closeEditor are protected slots of the view, so they are reached by name
    // through QMetaObject::invokeMethod.
    if (r == QDialog::Accepted) {
        // "&Tamam" posts the row being edited.
        if (ed) QMetaObject::invokeMethod(v, "commitData", Q_ARG(QWidget*, ed));
    } else if (m_eklenen >= 0) {
        // "&İptal" cancels the insert: the added row goes again.
        if (ed)
            QMetaObject::invokeMethod(
                v, "closeEditor", Q_ARG(QWidget*, ed),
                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
        // The insert is undone by deleting the added row; a failure here only raises a warning
        // while the dialog closes.
        if (const TSonuc s = m_model->Sil({m_eklenen}); !s) UyariVer(this, s.mesaj());
    }
    // Reset in every branch, so a reopened dialog starts with no pending insert.
    m_eklenen = -1;
    QDialog::done(r);
}

void TformMetinler::dugmeleriAyarla() {
    // Management mode: OK posts a row being edited or added; choice mode: a row to pick.
    buTamam->setEnabled(m_secim ? gecerliSatir() >= 0 : duzenleniyor());
    // Delete is enabled whenever rows exist, even with nothing selected, because buSilClick falls
    // back to the current row.
    buSil->setEnabled(m_model->rowCount() > 0);
}

// The text is written first in TformMetin, starting empty. Only on OK is the row inserted, and
// Ekle answers its row number.
void TformMetinler::buYeniKayitEkleClick() {
    TformMetin f(this);
    f.IcerikAta({});
    if (f.exec() != QDialog::Accepted) return;
    const TDegerSonucu<int> r = m_model->Ekle(f.Icerik());
    if (!r) {
        HataGoster(this, r.mesaj());
        return;
    }
    // The new row waits for its name.
    m_eklenen = r.deger();
    const QModelIndex i = m_model->index(r.deger(), TMetinlerModeli::Ad);
    tvMetinler->odakla(i);
    QTreeView* v = tvMetinler->gorunum();
    // The name column is looked up by name in the grid, and the view's current index moves to it
    // in the current row before edit opens that cell.
    const int s = tvMetinler->sutun(QStringLiteral("METIN_AD"));
    v->setCurrentIndex(v->model()->index(v->currentIndex().row(), s));
    v->edit(v->currentIndex());
    ongorunumuGoster();
    dugmeleriAyarla();
}

void TformMetinler::MetniDuzenle(int satir) {
    // A row outside 0..rowCount-1 is ignored.
    if (satir < 0 || satir >= m_model->rowCount()) return;
    TformMetin f(this);
    f.IcerikAta(m_model->metin(satir));
    if (f.exec() != QDialog::Accepted) return;
    // On failure the warning is followed by a reload, so the grid drops the unsaved change.
    const TSonuc r = m_model->MetinDegistir(satir, f.Icerik());
    if (!r) {
        UyariVer(this, r.mesaj());
        if (const TSonuc s = m_model->Yukle(); !s) HataGoster(this, s.mesaj());
    }
    ongorunumuGoster();
}

void TformMetinler::buSilClick() {
    QList<int> l;
    // Selected rows are used first; with none selected, the focused row is used instead. For
    // example, three selected rows ask to confirm "3 adet kayıt silinecektir!".
    for (const QModelIndex& i : tvMetinler->seciliSatirlar()) l << i.row();
    if (l.isEmpty() && gecerliSatir() >= 0) l << gecerliSatir();
    if (l.isEmpty()) return;
    if (!Dogrula(this, QString::number(l.size()) +
                           QStringLiteral(" adet kayıt silinecektir!\nSilmek istediğinize emin "
                                          "misiniz?")))
        return;
    // A failed delete warns and reloads. The preview and buttons are refreshed either way, since
    // rows may be gone.
    const TSonuc r = m_model->Sil(l);
    if (!r) {
        UyariVer(this, r.mesaj());
        if (const TSonuc s = m_model->Yukle(); !s) HataGoster(this, s.mesaj());
    }
    ongorunumuGoster();
    dugmeleriAyarla();
}
