/*
 * Builds the product editor on TAnaVeriDuzenleyici: code, name and description, a sales unit and a
 * price currency picked from lists, a price and a VAT rate. Each user edit writes straight into
 * m_kayit and marks the form changed, while alanlariDoldur copies m_kayit back into the widgets.
 * The two pick lists show a name and a code, store the code, and are filled from TeklifSecenekleri
 * while the editor is built, before the first record is loaded so its codes can be found. The
 * price is kept with four decimals and shown with two in Turkish number format.
 */
#include "masterdata/ui/formurun.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "core/metin.h"
#include "masterdata/anaverisutunlari.h"
#include "masterdata/ui/anaveriform.h"
#include "quotes/teklifsecenekleri.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/zorunlu.h"

using namespace Urunler;

namespace {
// A pick list with a two-column drop-down (name, code); the box shows `gosterilen`.
QComboBox* ikiSutunluSecim(QWidget* ust, const char* ad, const QString& baslik1,
                           const QString& baslik2, int gosterilen) {
    auto* c = new QComboBox(ust);
    c->setObjectName(QLatin1String(ad));
    // Column 0 holds the name and column 1 the code; kodunSatiri and the activated handler read
    // the code from column 1.
    auto* m = new QStandardItemModel(0, 2, c);
    m->setHorizontalHeaderLabels({baslik1, baslik2});
    c->setModel(m);
    // A tree view as the popup shows both columns under headers; the name stretches and the code
    // fits its text.
    auto* v = new QTreeView(c);
    v->setRootIsDecorated(false);
    v->setAllColumnsShowFocus(true);
    c->setView(v);
    v->header()->setStretchLastSection(false);
    v->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    v->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    v->setMinimumWidth(220);
    // The closed box shows column gosterilen: the unit box shows the name (0), the currency box
    // the code (1).
    c->setModelColumn(gosterilen);
    return c;
}

int kodunSatiri(QComboBox* c, const QString& kod) {
    auto* m = qobject_cast<QStandardItemModel*>(c->model());
    // Linear search by code; -1 when the code is absent or the model is not a QStandardItemModel,
    // and setCurrentIndex(-1) then leaves the box empty.
    for (int i = 0; m && i < m->rowCount(); ++i)
        if (m->item(i, 1)->text() == kod) return i;
    return -1;
}

// Turkish locale, with a comma as the decimal separator, used for the price text and the VAT box.
const QLocale kTurkce(QLocale::Turkish, QLocale::Turkey);
}  // namespace

TformUrun::TformUrun(QWidget* ust) : TAnaVeriDuzenleyici(UrunTablosu(), ust) {
    setObjectName(QStringLiteral("formUrun"));
    auto* kok = new QVBoxLayout(this);
    basligiKur(kok, QStringLiteral("Ürün / Hizmet"));
    edURUN_KOD = satirAlani("edURUN_KOD", URUN_KOD, QStringLiteral("Kod"));
    edURUN_AD = satirAlani("edURUN_AD", URUN_AD, QStringLiteral("Tanım"));
    aciklamaAlaniniOlustur();
    secimleriOlustur();
    fiyatAlanlariniOlustur();
    kok->addWidget(urunGrubu(), 1);
    kok->addWidget(satisGrubu());
    altSatiriKur(kok);

    resize(520, 430);
    // The lists are filled before the first record so alanlariDoldur can find its codes in them.
    listeleriDoldur();
    TAnaKayit bos;
    // Starts on an empty record.
    YeniUrun(bos);
}

QLineEdit* TformUrun::satirAlani(const char* ad, const QString& sutun, const QString& ipucu) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(ad));
    e->setProperty("alan", sutun);
    e->setToolTip(ipucu);
    e->setMaxLength(sutun == URUN_KOD ? 50 : 200);
    // textEdited comes only from the user, so setText during a load marks nothing.
    connect(e, &QLineEdit::textEdited, this, [this, sutun](const QString& t) {
        m_kayit.setDeger(sutun, t);
        setDegisti(true);
    });
    return e;
}

void TformUrun::aciklamaAlaniniOlustur() {
    memoURUN_ACIKLAMA = new QPlainTextEdit(this);
    memoURUN_ACIKLAMA->setObjectName(QStringLiteral("memoURUN_ACIKLAMA"));
    memoURUN_ACIKLAMA->setTabChangesFocus(true);
    memoURUN_ACIKLAMA->setProperty("alan", QString(URUN_ACIKLAMA));
    memoURUN_ACIKLAMA->setToolTip(QStringLiteral("Açıklama"));
    MemoSiniri(memoURUN_ACIKLAMA, 2000);
    // textChanged also fires on setPlainText; loads, the read-only state and text equal to the
    // record are ignored.
    connect(memoURUN_ACIKLAMA, &QPlainTextEdit::textChanged, this, [this] {
        if (m_yukleniyor || memoURUN_ACIKLAMA->isReadOnly()) return;
        if (memoURUN_ACIKLAMA->toPlainText() == m_kayit.metin(URUN_ACIKLAMA)) return;
        m_kayit.setDeger(URUN_ACIKLAMA, memoURUN_ACIKLAMA->toPlainText());
        setDegisti(true);
    });
}

void TformUrun::secimleriOlustur() {
    comboURUN_SATIS_BIRIM = ikiSutunluSecim(
        this, "comboURUN_SATIS_BIRIM", QStringLiteral("Birim Adı"), QStringLiteral("Birim"), 0);
    comboURUN_SATIS_FIYAT_BIRIM =
        ikiSutunluSecim(this, "comboURUN_SATIS_FIYAT_BIRIM", QStringLiteral("Döviz Adı"),
                        QStringLiteral("Döviz"), 1);
    for (QComboBox* c : {comboURUN_SATIS_BIRIM, comboURUN_SATIS_FIYAT_BIRIM}) {
        const QString sutun = c == comboURUN_SATIS_BIRIM ? QString(URUN_SATIS_BIRIM)
                                                         : QString(URUN_SATIS_FIYAT_BIRIM);
        // Only listed values; the user's choice, not values set by code.
        connect(c, &QComboBox::activated, this, [this, c, sutun](int i) {
            auto* m = qobject_cast<QStandardItemModel*>(c->model());
            // An index outside the model's rows is ignored.
            if (!m || i < 0 || i >= m->rowCount()) return;
            // The stored value is the code in column 1, whichever column the box shows.
            const QString kod = m->item(i, 1)->text();
            // Picking the value already stored is no change.
            if (kod == m_kayit.metin(sutun)) return;
            m_kayit.setDeger(sutun, kod);
            setDegisti(true);
        });
    }
}

void TformUrun::fiyatAlanlariniOlustur() {
    edURUN_SATIS_FIYAT = new QLineEdit(this);
    edURUN_SATIS_FIYAT->setObjectName(QStringLiteral("edURUN_SATIS_FIYAT"));
    edURUN_SATIS_FIYAT->setAlignment(Qt::AlignRight);
    connect(edURUN_SATIS_FIYAT, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Example: a parsed 12.34567 becomes round(123456.7) / 10000 = 12.3457; text SayiMetni
        // cannot read stores a null price.
        const std::optional<double> d = SayiMetni(t);
        // Up to four decimals are kept; the field shows two.
        m_kayit.setDeger(URUN_SATIS_FIYAT,
                         d ? QVariant(std::round(*d * 10000.0) / 10000.0) : QVariant());
        setDegisti(true);
    });
    // Leaving the field rewrites it from the stored value: 12.3457 shows as "12,35", and
    // unreadable text is cleared.
    connect(edURUN_SATIS_FIYAT, &QLineEdit::editingFinished, this, [this] { fiyatiGoster(); });

    // The settings' default rate has two decimals (8,5 %); so has a product's.
    edURUN_SATIS_KDV_ORAN = new QDoubleSpinBox(this);
    edURUN_SATIS_KDV_ORAN->setObjectName(QStringLiteral("edURUN_SATIS_KDV_ORAN"));
    edURUN_SATIS_KDV_ORAN->setDecimals(2);
    // Two decimals and ±999.99 bound the rate; negative values are accepted by the box.
    edURUN_SATIS_KDV_ORAN->setRange(-999.99, 999.99);
    edURUN_SATIS_KDV_ORAN->setPrefix(QStringLiteral("% "));
    edURUN_SATIS_KDV_ORAN->setLocale(kTurkce);
    edURUN_SATIS_KDV_ORAN->setAlignment(Qt::AlignRight);
    // valueChanged also fires on setValue during a load, hence the m_yukleniyor guard.
    connect(edURUN_SATIS_KDV_ORAN, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        if (m_yukleniyor) return;
        m_kayit.setDeger(URUN_SATIS_KDV_ORAN, v);
        setDegisti(true);
    });
}

QWidget* TformUrun::urunGrubu() {
    auto* grpUrun = new QGroupBox(QStringLiteral("Ürün / Hizmet Bilgileri"), this);
    auto* fu = new QFormLayout(grpUrun);
    fu->addRow(QStringLiteral("Kod:"), edURUN_KOD);
    fu->addRow(QStringLiteral("Tanım:"), edURUN_AD);
    fu->addRow(QStringLiteral("Açıklama:"), memoURUN_ACIKLAMA);
    return grpUrun;
}

QWidget* TformUrun::satisGrubu() {
    auto* grpSatis = new QGroupBox(QStringLiteral("Satış Bilgileri"), this);
    auto* fs = new QFormLayout(grpSatis);
    fs->addRow(QStringLiteral("Satış Birimi:"), comboURUN_SATIS_BIRIM);
    auto* fiyatSatiri = new QHBoxLayout;
    fiyatSatiri->addWidget(edURUN_SATIS_FIYAT, 1);
    fiyatSatiri->addWidget(comboURUN_SATIS_FIYAT_BIRIM);
    fs->addRow(QStringLiteral("Fiyatı:"), fiyatSatiri);
    fs->addRow(QStringLiteral("KDV Oranı:"), edURUN_SATIS_KDV_ORAN);
    return grpSatis;
}

void TformUrun::listeleriDoldur() {
    // Without dm1 a default-constructed connection is passed to the option readers.
    QSqlDatabase db = dm1 ? dm1->vt().baglanti() : QSqlDatabase();
    auto doldur = [](QComboBox* c, const QList<QPair<QString, QString>>& l) {
        auto* m = qobject_cast<QStandardItemModel*>(c->model());
        // The list is emptied before it is filled.
        m->removeRows(0, m->rowCount());
        for (const auto& [ad, kod] : l)
            m->appendRow({new QStandardItem(ad), new QStandardItem(kod)});
    };
    QList<QPair<QString, QString>> birimler;
    if (const auto b = TeklifSecenekleri::Birimler(db); b) {
        for (const TBirimBilgisi& x : b.deger()) birimler.append({x.ad, x.kod});
        // Units are ordered by name, locale-aware, with a stable sort so equal names keep the
        // order they were read in.
        std::stable_sort(birimler.begin(), birimler.end(), [](const auto& a, const auto& b) {
            return QString::localeAwareCompare(a.first, b.first) < 0;
        });
    } else {
        // On a failed read the error is shown and the box gets no rows.
        HataGoster(this, b.mesaj());
    }
    doldur(comboURUN_SATIS_BIRIM, birimler);
    // Only the currencies in use (KULLANILSIN = 1), by name.
    QList<QPair<QString, QString>> dovizler;
    // Currencies keep the order the reader answers; no sort is applied here.
    if (const auto d = TeklifSecenekleri::KullanilanDovizler(db); d)
        for (const TDovizBilgisi& x : d.deger()) dovizler.append({x.ad, x.kod});
    else
        HataGoster(this, d.mesaj());
    doldur(comboURUN_SATIS_FIYAT_BIRIM, dovizler);
}

TSonuc TformUrun::UrunAc(int anahtar, TKayitGezgini gezgin) {
    return Ac(anahtar, std::move(gezgin));
}

void TformUrun::YeniUrun(TAnaKayit kayit) {
    Yeni(std::move(kayit));
}

QWidget* TformUrun::ilkAlan() const {
    return edURUN_KOD;
}

void TformUrun::fiyatiGoster() {
    const QVariant f = m_kayit.deger(URUN_SATIS_FIYAT);
    // A null price shows an empty field; otherwise two decimals in Turkish format, e.g. 1234.5
    // shows as "1.234,50".
    edURUN_SATIS_FIYAT->setText(f.isNull() ? QString() : kTurkce.toString(f.toDouble(), 'f', 2));
}

void TformUrun::alanlariDoldur() {
    edURUN_KOD->setText(m_kayit.metin(URUN_KOD));
    edURUN_AD->setText(m_kayit.metin(URUN_AD));
    memoURUN_ACIKLAMA->setPlainText(m_kayit.metin(URUN_ACIKLAMA));
    // setCurrentIndex does not emit activated, so filling the boxes marks nothing changed; an
    // unlisted unit code leaves the box empty.
    comboURUN_SATIS_BIRIM->setCurrentIndex(
        kodunSatiri(comboURUN_SATIS_BIRIM, m_kayit.metin(URUN_SATIS_BIRIM)));
    // A currency not in use shows an empty box.
    comboURUN_SATIS_FIYAT_BIRIM->setCurrentIndex(
        kodunSatiri(comboURUN_SATIS_FIYAT_BIRIM, m_kayit.metin(URUN_SATIS_FIYAT_BIRIM)));
    fiyatiGoster();
    edURUN_SATIS_KDV_ORAN->setValue(m_kayit.deger(URUN_SATIS_KDV_ORAN).toDouble());
}

void TformUrun::alanlariKilitle(bool salt) {
    // The price field is locked together with the code and name.
    for (QLineEdit* e : {edURUN_KOD, edURUN_AD, edURUN_SATIS_FIYAT}) {
        e->setReadOnly(salt);
        SaltOkunurZemin(e, salt);
    }
    memoURUN_ACIKLAMA->setReadOnly(salt);
    SaltOkunurZemin(memoURUN_ACIKLAMA, salt);
    edURUN_SATIS_KDV_ORAN->setReadOnly(salt);
    SaltOkunurZemin(edURUN_SATIS_KDV_ORAN, salt);
    // The pick lists are disabled rather than made read-only.
    comboURUN_SATIS_BIRIM->setEnabled(!salt);
    comboURUN_SATIS_FIYAT_BIRIM->setEnabled(!salt);
}
