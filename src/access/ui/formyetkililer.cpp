/*
 * A dialog for managing the users, which reads TYetkililerModel through a proxy. The proxy filters
 * on the typed text in any column and colours editable cells white, and a combo box delegate edits
 * the rights column. Add and password change open TformKullanici; delete asks first and calls
 * KullaniciSil. After each change the model reloads and the affected row is focused again. View
 * rows are mapped to model rows through the proxy, and the buttons follow YoneticiMi and whether
 * the focused user is built in.
 */
#include "access/ui/formyetkililer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "access/kullanicilar.h"
#include "access/ui/formkullanici.h"
#include "access/yetkililermodel.h"
#include "core/dm1.h"
#include "core/yetki.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/stiller.h"

namespace {
// The rights column is chosen from its three captions.
class TYetkiSecici : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* ust, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        // The combo box lists YetkiAdlari in order, so a row's index is the stored rights value: a
        // stored 2 selects the third caption, and picking it writes 2 back.
        auto* c = new QComboBox(ust);
        c->addItems(YetkiAdlari());
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override {
        static_cast<QComboBox*>(e)->setCurrentIndex(i.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override {
        m->setData(i, static_cast<QComboBox*>(e)->currentIndex());
    }
};

// Editable cells white, the rest the grid's light yellow.
class TZeminModeli : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    QVariant data(const QModelIndex& i, int role) const override {
        if (role == Qt::BackgroundRole) {
            // The column is taken from the source model so the test uses the model's column
            // constants.
            const int s = mapToSource(i).column();
            const bool duzenlenir =
                s == TYetkililerModel::KULLANICI_TAMAD || s == TYetkililerModel::YETKI;
            return duzenlenir ? styleNormal.zemin : styleZeminSari.zemin;
        }
        return QSortFilterProxyModel::data(i, role);
    }
};
}  // namespace

TformYetkililer::TformYetkililer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formYetkililer"));
    setWindowTitle(ProgramAdi());
    baslikKur();
    modelleriKur();
    edFiltre = new QLineEdit(this);
    edFiltre->setObjectName(QStringLiteral("edFiltre"));
    edFiltre->setPlaceholderText(QStringLiteral("Süzmek için yazın..."));
    edFiltre->setClearButtonEnabled(true);
    tabloKur();
    QLayout* dugmeler = dugmeSatiri();

    auto* l = new QVBoxLayout(this);
    l->addWidget(labelBaslik);
    l->addWidget(edFiltre);
    l->addWidget(tvYetkililer, 1);
    l->addLayout(dugmeler);
    resize(620, 400);
    baglantilariKur();

    // The double click opens the password dialog, so in-place editing starts from the keyboard.
    m_acilis = taYetkililer->Yenile();
    // The list is sorted by user name ascending, and the first row's editable full-name cell gets
    // the focus.
    suzgec->sort(TYetkililerModel::KULLANICI_AD, Qt::AscendingOrder);
    if (suzgec->rowCount() > 0)
        tvYetkililer->setCurrentIndex(suzgec->index(0, TYetkililerModel::KULLANICI_TAMAD));
}

void TformYetkililer::baslikKur() {
    labelBaslik = new QLabel(QStringLiteral("Yetkililer"), this);
    labelBaslik->setObjectName(QStringLiteral("labelBaslik"));
    QFont f = labelBaslik->font();
    // The title is 1.5 times the dialog's font size and bold.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    labelBaslik->setFont(f);
}

void TformYetkililer::modelleriKur() {
    // The users, filtered by what is typed into any column.
    taYetkililer = new TYetkililerModel(this);
    suzgec = new TZeminModeli(this);
    suzgec->setSourceModel(taYetkililer);
    // A key column of -1 matches the filter against every column, ignoring case.
    suzgec->setFilterKeyColumn(-1);
    suzgec->setFilterCaseSensitivity(Qt::CaseInsensitive);
}

void TformYetkililer::tabloKur() {
    tvYetkililer = new QTableView(this);
    tvYetkililer->setObjectName(QStringLiteral("tvYetkililer"));
    tvYetkililer->setModel(suzgec);
    tvYetkililer->setItemDelegateForColumn(TYetkililerModel::YETKI, new TYetkiSecici(tvYetkililer));
    tvYetkililer->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvYetkililer->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts with F2, with typing, or with a click on an already selected cell. A double
    // click is not a trigger because it opens the password dialog.
    tvYetkililer->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed |
                                  QAbstractItemView::SelectedClicked);
    tvYetkililer->verticalHeader()->hide();
    // Each row is the font's height plus 8 pixels.
    tvYetkililer->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    tvYetkililer->horizontalHeader()->setStretchLastSection(false);
    tvYetkililer->horizontalHeader()->setSectionResizeMode(TYetkililerModel::KULLANICI_TAMAD,
                                                           QHeaderView::Stretch);
    tvYetkililer->setColumnWidth(TYetkililerModel::PK_YETKILILER, 60);
    tvYetkililer->setColumnWidth(TYetkililerModel::KULLANICI_AD, 140);
    tvYetkililer->setColumnWidth(TYetkililerModel::YETKI, 140);
    tvYetkililer->setAlternatingRowColors(false);
}

QLayout* TformYetkililer::dugmeSatiri() {
    buEkle = new QPushButton(QStringLiteral("Kullanıcı Ekle"), this);
    buSil = new QPushButton(QStringLiteral("Kullanıcı Sil"), this);
    buParola = new QPushButton(QStringLiteral("Parola Değiştir"), this);
    buIptal = new QPushButton(QStringLiteral("&Kapat"), this);
    // With no auto-default button, Enter in a cell editor or the filter presses no button.
    for (QPushButton* b : {buEkle, buSil, buParola, buIptal}) b->setAutoDefault(false);
    buIptal->setObjectName(QStringLiteral("buIptal"));
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(buEkle);
    dugmeler->addWidget(buSil);
    dugmeler->addWidget(buParola);
    dugmeler->addStretch(1);
    dugmeler->addWidget(buIptal);
    return dugmeler;
}

void TformYetkililer::baglantilariKur() {
    connect(edFiltre, &QLineEdit::textChanged, suzgec,
            &QSortFilterProxyModel::setFilterFixedString);
    connect(buEkle, &QPushButton::clicked, this, &TformYetkililer::buEkleClick);
    connect(buSil, &QPushButton::clicked, this, &TformYetkililer::buSilClick);
    connect(buParola, &QPushButton::clicked, this, &TformYetkililer::buParolaClick);
    connect(buIptal, &QPushButton::clicked, this, &TformYetkililer::buIptalClick);
    connect(tvYetkililer, &QTableView::doubleClicked, this,
            &TformYetkililer::tvYetkililerCellDblClick);
    // Moving the current row re-evaluates the delete button.
    connect(tvYetkililer->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TformYetkililer::tvYetkililerFocusedRecordChanged);
    connect(taYetkililer, &TYetkililerModel::kayitHatasi, this,
            [this](const QString& h) { HataGoster(this, h); });
}

void TformYetkililer::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormStilUygula(this);
    tvYetkililer->setFocus();
    // The buttons are re-checked on every show.
    YetkiyiUygula();
    if (!m_acilis) {
        // Shown once, when the window comes up with the reason its list is empty.
        const QString m = m_acilis.mesaj();
        // The stored result is reset to success so later shows do not repeat the message.
        m_acilis = TSonuc::basari();
        HataGoster(this, m);
    }
}

void TformYetkililer::YetkiyiUygula() {
    // The operations refuse a user who is not an administrator; the buttons say so early.
    const bool yonetici = YoneticiMi();
    for (QPushButton* b : {buEkle, buSil, buParola}) b->setEnabled(yonetici);
    // Only an administrator's delete button depends on the focused row.
    if (yonetici) tvYetkililerFocusedRecordChanged();
}

void TformYetkililer::yenile() {
    if (TSonuc s = taYetkililer->Yenile(); !s) HataGoster(this, s.mesaj());
}

int TformYetkililer::odakSatir() const {
    const QModelIndex i = tvYetkililer->currentIndex();
    // This returns -1 when nothing is current; otherwise the view row is mapped to the model row,
    // which differs once the list is sorted or filtered.
    return i.isValid() ? suzgec->mapToSource(i).row() : -1;
}

QString TformYetkililer::odakKullanici() const {
    const int s = odakSatir();
    return s < 0 ? QString() : taYetkililer->kullanici(s).ad;
}

bool TformYetkililer::odakla(const QString& ad) {
    // This fails when the model has no such user, or when the filter hides the row so it maps to
    // an invalid index.
    const int s = taYetkililer->satirBul(ad);
    if (s < 0) return false;
    const QModelIndex i =
        suzgec->mapFromSource(taYetkililer->index(s, TYetkililerModel::KULLANICI_TAMAD));
    if (!i.isValid()) return false;
    tvYetkililer->setCurrentIndex(i);
    tvYetkililer->scrollTo(i);
    return true;
}

void TformYetkililer::tvYetkililerFocusedRecordChanged() {
    // The model refuses edits of the built-in user's row; nothing else to switch here.
    const bool yerlesik = YerlesikKullaniciMi(odakKullanici());
    // The built-in user's row cannot be deleted, and any deletion needs an administrator.
    buSil->setEnabled(!yerlesik && YoneticiMi());
}

void TformYetkililer::buEkleClick() {
    // A QPointer becomes null if the dialog is destroyed during exec. The name is read only while
    // the dialog exists, and delete on null does nothing.
    QPointer<TformKullanici> f = new TformKullanici(this);
    f->YeniKullanici();
    const bool ok = f->exec() == QDialog::Accepted;
    const QString ad = f ? f->kullaniciAdi() : QString();
    delete f;
    if (!ok) return;
    yenile();
    // The filter is cleared so the new row is visible before it gets the focus.
    edFiltre->clear();
    odakla(ad);
}

void TformYetkililer::buSilClick() {
    const int s = odakSatir();
    if (s < 0) return;
    const TKullanici k = taYetkililer->kullanici(s);
    // The built-in user is checked again here, not only through the button's state.
    if (YerlesikKullaniciMi(k.ad)) return;
    if (!Dogrula(
            this,
            QStringLiteral(
                "Seçili kullanıcı silinecektir!\nBu kayıdı silmek istediğinize emin misiniz?")))
        return;
    if (TSonuc s = KullaniciSil(k.pk); !s) {
        HataGoster(this, s.mesaj());
        return;
    }
    // The view row is kept so the same position is selected after the reload, clamped to the last
    // row. For example, deleting the fifth of five rows selects the new fourth row.
    const int gorunen = tvYetkililer->currentIndex().row();
    yenile();
    if (suzgec->rowCount() > 0)
        tvYetkililer->setCurrentIndex(suzgec->index(qMin(gorunen, suzgec->rowCount() - 1),
                                                    TYetkililerModel::KULLANICI_TAMAD));
}

void TformYetkililer::buParolaClick() {
    const int s = odakSatir();
    if (s < 0) return;
    const QString ad = taYetkililer->kullanici(s).ad;
    QPointer<TformKullanici> f = new TformKullanici(this);
    // KullaniciAc shows its own reason, so a failure here only deletes the dialog.
    if (!f->KullaniciAc(ad)) {
        delete f;
        return;
    }
    // The built-in user's full name is locked here, but the password can still be changed.
    if (YerlesikKullaniciMi(ad)) f->edKULLANICI_TAMAD->setEnabled(false);
    const bool ok = f->exec() == QDialog::Accepted;
    delete f;
    if (!ok) return;
    yenile();
    odakla(ad);
}

void TformYetkililer::tvYetkililerCellDblClick() {
    buParolaClick();
}

void TformYetkililer::buIptalClick() {
    // A cell editor still open commits as the focus leaves it, before the window closes.
    buIptal->setFocus();
    accept();
}
