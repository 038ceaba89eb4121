/*
 * Builds three modal dialogs that share a title band, a number-field helper and an OK/Cancel row.
 * TformMusteriSec lists every customer through TKayitModeli and hands back the focused row as a
 * map. TformUrunSec offers either a grid of products, whose selected rows become TUrunBilgisi
 * values, or a form for a product typed in by hand, with one quantity field for both.
 * TformTopluDegistir collects up to four new values for quote lines, and a tick beside each field
 * follows whether that field has text. Callers run exec and then read the result through accessors
 * that only read the widgets.
 */
#include "quotes/ui/formsecim.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "core/metin.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/tgrid.h"

namespace {
// With no dm1, a default-constructed QSqlDatabase is handed to the reads.
QSqlDatabase vt() {
    return dm1 ? dm1->vt().baglanti() : QSqlDatabase();
}

// Digits, one decimal comma or point, a leading minus, Turkish grouping dots.
QValidator* sayiDogrulayici(QObject* ust) {
    // For example, "1.234,5" passes, with the dots taken by [0-9.]* and ",5" by the optional
    // group, and "-12" passes too. "1,2,3" and "12a" are refused. The empty text and a lone "-"
    // also pass, since every part is optional.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?[0-9.]*([,.][0-9]*)?$")), ust);
}

QLineEdit* sayiAlani(QWidget* ust, const QString& ad) {
    auto* e = new QLineEdit(ust);
    e->setObjectName(ad);
    // The validator's parent is the field itself, so the validator is deleted with the field.
    e->setValidator(sayiDogrulayici(e));
    e->setAlignment(Qt::AlignRight);
    return e;
}

// "&Tamam"/"&İptal" row under the green line.
QHBoxLayout* dugmeSatiri(QVBoxLayout* kok, QWidget* ust, QPushButton* tamam, QPushButton* iptal) {
    kok->addWidget(AyiriciCizgiOlustur(ust));
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    tamam->setDefault(true);
    alt->addWidget(tamam);
    alt->addWidget(iptal);
    kok->addLayout(alt);
    QObject::connect(tamam, &QPushButton::clicked, ust,
                     [ust] { static_cast<QDialog*>(ust)->accept(); });
    QObject::connect(iptal, &QPushButton::clicked, ust,
                     [ust] { static_cast<QDialog*>(ust)->reject(); });
    return alt;
}
}  // namespace

QFrame* BaslikBandiOlustur(QWidget* ust, const QString& baslik, QLabel** etiket) {
    auto* pa = new QFrame(ust);
    pa->setObjectName(QStringLiteral("paBaslik"));
    auto* d = new QHBoxLayout(pa);
    d->setContentsMargins(8, 4, 8, 4);
    auto* yazi = new QLabel(baslik, pa);
    QFont f = yazi->font();
    f.setPointSize(14);
    f.setBold(true);
    yazi->setFont(f);
    d->addWidget(yazi, 1);
    // When etiket is non-null it receives the label, so the caller can change the title later.
    if (etiket) *etiket = yazi;
    return pa;
}

// ============================================================ TformMusteriSec

TformMusteriSec::TformMusteriSec(QWidget* ust) : QDialog(ust), m_model(new TKayitModeli(this)) {
    setWindowTitle(ProgramAdi());
    setObjectName(QStringLiteral("formMusteriSec"));
    auto* kok = new QVBoxLayout(this);
    kok->addWidget(BaslikBandiOlustur(this, QStringLiteral("Müşteri Seç")));

    // Every customer column is loaded; the grid shows three. A shown column comes
    // first: the grid's row selection is kept on the model's first column.
    if (const TSonuc s = m_model->MusterileriOku(vt()); !s) HataGoster(this, s.mesaj());
    tvMusteriler = new TGrid(this);
    tvMusteriler->setObjectName(QStringLiteral("tvMusteriler"));
    tvMusteriler->setModel(m_model);
    tvMusteriler->setBaslik(QStringLiteral("Müşteriler"));
    GridAyarla(tvMusteriler);
    tvMusteriler->setSatirlarUzar(true);
    // Only three columns are visible, but secilenMusteri returns the whole row with every column
    // of the read.
    tvMusteriler->setGorunenSutunlar(
        {QStringLiteral("KOD_"), QStringLiteral("MUSTERI_AD"), QStringLiteral("MUSTERI_ADRES")});
    tvMusteriler->setSutunBasligi(QStringLiteral("KOD_"), QStringLiteral("Kod"));
    tvMusteriler->setSutunBasligi(QStringLiteral("MUSTERI_AD"), QStringLiteral("Müşteri Adı"));
    tvMusteriler->setSutunBasligi(QStringLiteral("MUSTERI_ADRES"), QStringLiteral("Adres"));
    tvMusteriler->setSutunGenisligi(QStringLiteral("KOD_"), 12, 70);
    tvMusteriler->setSutunGenisligi(QStringLiteral("MUSTERI_AD"), 45, 160);
    tvMusteriler->setSutunGenisligi(QStringLiteral("MUSTERI_ADRES"), 43, 140);
    tvMusteriler->sirala(QStringLiteral("MUSTERI_AD"), Qt::AscendingOrder);
    kok->addWidget(tvMusteriler, 1);
    // Double-click and Enter accept only with a focused row. The OK button from dugmeSatiri
    // accepts without that check, and secilenMusteri then answers an empty map.
    connect(tvMusteriler, &TGrid::satirCiftTiklandi, this, [this] {
        if (tvMusteriler->odakSatir().isValid()) accept();
    });
    connect(tvMusteriler, &TGrid::enterBasildi, this, [this] {
        if (tvMusteriler->odakSatir().isValid()) accept();
    });

    buTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    dugmeSatiri(kok, this, buTamam, buIptal);
    resize(720, 520);
    tvMusteriler->ilkSatiraGit();
}

void TformMusteriSec::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_gosterildi) return;
    m_gosterildi = true;
    FormStilUygula(this);
    tvMusteriler->gorunum()->setFocus();
}

void TformMusteriSec::MusteriyeGit(int pk) {
    // A key not in the list puts focus on the first row. A match is focused on column 0, the shown
    // KOD_ column.
    const int i = m_model->bul(QStringLiteral("PK_MUSTERILER"), pk);
    if (i >= 0)
        tvMusteriler->odakla(m_model->index(i, 0));
    else
        tvMusteriler->ilkSatiraGit();
}

QVariantMap TformMusteriSec::secilenMusteri() const {
    const QModelIndex i = tvMusteriler->odakSatir();
    return i.isValid() ? m_model->satir(i.row()) : QVariantMap();
}

// ============================================================ TformUrunSec

TformUrunSec::TformUrunSec(QWidget* ust) : QDialog(ust), m_model(new TKayitModeli(this)) {
    // Both pages and the bottom bar create the fields that varsayilanlariYaz fills, so it runs
    // after them.
    setWindowTitle(ProgramAdi());
    setObjectName(QStringLiteral("formUrunSec"));
    auto* kok = new QVBoxLayout(this);
    kok->addWidget(BaslikBandiOlustur(this, QStringLiteral("Ürün Seç")));

    pcSayfalar = new QTabWidget(this);
    pcSayfalar->setObjectName(QStringLiteral("pcSayfalar"));
    kok->addWidget(pcSayfalar, 1);
    pcSayfalar->addTab(urunListesiSayfasi(), QStringLiteral("Stoklu Ürün"));
    pcSayfalar->addTab(stoksuzUrunSayfasi(), QStringLiteral("Stoksuz Ürün"));
    kok->addWidget(AyiriciCizgiOlustur(this));
    kok->addLayout(altCubuk());
    varsayilanlariYaz();
    resize(860, 540);
    tvUrunler->ilkSatiraGit();
}

QWidget* TformUrunSec::urunListesiSayfasi() {
    // A shown column first (see the customer picker).
    if (const TSonuc s = m_model->UrunleriOku(vt()); !s) HataGoster(this, s.mesaj());
    tvUrunler = new TGrid(pcSayfalar);
    tvUrunler->setObjectName(QStringLiteral("tvUrunler"));
    tvUrunler->setModel(m_model);
    tvUrunler->setBaslik(QStringLiteral("Ürünler"));
    GridAyarla(tvUrunler);
    // Header filters are turned off for the product grid only; the customer grid keeps
    // GridAyarla's setting.
    tvUrunler->setBaslikFiltreleri(false);
    tvUrunler->setCokluSecim(true);
    tvUrunler->setSatirlarUzar(true);
    const QString ref = QStringLiteral("REF_");
    tvUrunler->setGorunenSutunlar(
        {ref, QStringLiteral("URUN_KOD"), QStringLiteral("URUN_AD"),
         QStringLiteral("URUN_SATIS_BIRIM"), QStringLiteral("URUN_SATIS_FIYAT"),
         QStringLiteral("URUN_SATIS_FIYAT_BIRIM"), QStringLiteral("URUN_SATIS_KDV_ORAN")});
    // Each entry gives a column's header, its width share and minimum width for setSutunGenisligi,
    // and a display format; a null format leaves the grid's own format.
    const struct {
        const char* ad;
        const char* baslik;
        int oran, enAz;
        const char* bicim;
    } sutunlar[] = {
        {"REF_", "", 3, 26, " "},
        {"URUN_KOD", "Ürün Kod", 12, 70, nullptr},
        {"URUN_AD", "Ürün Tanımı", 45, 180, nullptr},
        {"URUN_SATIS_BIRIM", "Birim", 8, 50, nullptr},
        {"URUN_SATIS_FIYAT", "Fiyatı", 12, 80, ",0.00"},
        {"URUN_SATIS_FIYAT_BIRIM", "Kur", 7, 45, nullptr},
        {"URUN_SATIS_KDV_ORAN", "KDV", 7, 50, "% 0.#"},
    };
    for (const auto& s : sutunlar) {
        const QString ad = QLatin1String(s.ad);
        tvUrunler->setSutunBasligi(ad, QString::fromUtf8(s.baslik));
        tvUrunler->setSutunGenisligi(ad, s.oran, s.enAz);
        if (s.bicim) tvUrunler->setSutunBicimi(ad, QLatin1String(s.bicim));
    }
    // The picture tells products entered here from those taken over from the ERP.
    const QIcon elle = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon disari = style()->standardIcon(QStyle::SP_DriveNetIcon);
    const int refSutun = m_model->sutunNo(ref);
    // refSutun is captured by value. If REF_ were missing it would be -1, no cell would match, and
    // no picture would be drawn. A REF_ of 0 gets the file icon and any other value the
    // network-drive icon.
    tvUrunler->setHucreBoyayici([=](const QModelIndex& k, THucreGorunumu& g) {
        if (k.column() != refSutun) return;
        g.resim = k.data(Qt::EditRole).toInt() == 0 ? elle : disari;
    });
    tvUrunler->sirala(QStringLiteral("URUN_AD"), Qt::AscendingOrder);
    // Enter in the list adds, as the default button does elsewhere in the dialog.
    auto ekle = [this] {
        // Accepts only while the grid shows at least one row, so a filter that hides every row
        // leaves the dialog open.
        if (tvUrunler->gorunenSatirSayisi() > 0) accept();
    };
    connect(tvUrunler, &TGrid::satirCiftTiklandi, this, ekle);
    connect(tvUrunler, &TGrid::enterBasildi, this, ekle);
    return tvUrunler;
}

QWidget* TformUrunSec::stoksuzUrunSayfasi() {
    auto* sayfa = new QWidget(pcSayfalar);
    auto* form = new QFormLayout(sayfa);
    edAd = new QLineEdit(sayfa);
    edAd->setObjectName(QStringLiteral("edAd"));
    edAd->setMaxLength(200);
    comboBirim = new QComboBox(sayfa);
    comboBirim->setObjectName(QStringLiteral("comboBirim"));
    // A failed read leaves the unit list empty without a message, and stoksuzBirim then answers an
    // empty text. Each item shows "code - name" and carries the code as data.
    if (const auto b = TeklifSecenekleri::Birimler(vt()); b) {
        for (const TBirimBilgisi& x : b.deger())
            comboBirim->addItem(x.kod + QStringLiteral(" - ") + x.ad, x.kod);
    }
    edFiyat = sayiAlani(sayfa, QStringLiteral("edFiyat"));
    comboKur = new QComboBox(sayfa);
    comboKur->setObjectName(QStringLiteral("comboKur"));
    edKdv = sayiAlani(sayfa, QStringLiteral("edKdv"));
    auto* fiyatSatiri = new QHBoxLayout;
    fiyatSatiri->addWidget(edFiyat, 1);
    fiyatSatiri->addWidget(comboKur);
    form->addRow(QStringLiteral("Ad:"), edAd);
    form->addRow(QStringLiteral("Satış Birimi:"), comboBirim);
    form->addRow(QStringLiteral("Fiyatı:"), fiyatSatiri);
    form->addRow(QStringLiteral("KDV Oranı:"), edKdv);
    return sayfa;
}

QLayout* TformUrunSec::altCubuk() {
    // Quantity, add, cancel.
    auto* alt = new QHBoxLayout;
    alt->addWidget(new QLabel(QStringLiteral("Miktar:"), this));
    // One quantity serves both tabs; the caller reads it through miktar.
    edMiktar = sayiAlani(this, QStringLiteral("edMiktar"));
    edMiktar->setMaximumWidth(120);
    alt->addWidget(edMiktar);
    alt->addStretch(1);
    buEkle = new QPushButton(QStringLiteral("&Ekle"), this);
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    buEkle->setDefault(true);
    alt->addWidget(buEkle);
    alt->addWidget(buIptal);
    // &Ekle is the default button, so Enter in the number fields presses it.
    connect(buEkle, &QPushButton::clicked, this, &QDialog::accept);
    connect(buIptal, &QPushButton::clicked, this, &QDialog::reject);
    return alt;
}

void TformUrunSec::varsayilanlariYaz() {
    // One piece, "Ad.", price 0 in TL, the usual VAT.
    edMiktar->setText(QStringLiteral("1"));
    // "Ad." is looked up by data, the unit code; when absent, the combo stays on its first item.
    const int ad = comboBirim->findData(QStringLiteral("Ad."));
    if (ad >= 0) comboBirim->setCurrentIndex(ad);
    edFiyat->setText(QStringLiteral("0"));
    const auto kdv = TeklifSecenekleri::SatisKdvOrani(vt());
    // A failed read falls back to 18.
    edKdv->setText(SayiYaz(kdv ? kdv.deger() : 18.0));
    // Only TL is offered until the caller passes the currencies in use to setDovizler.
    setDovizler({{Doviz::TL, QStringLiteral("Türk Lirası"), QStringLiteral("TL")}});
}

void TformUrunSec::setDovizler(const QList<TDovizBilgisi>& dovizler) {
    // The code is both text and data. TL is preferred, else the first entry. With an empty list
    // the combo has no item and stoksuzKur answers an empty text.
    comboKur->clear();
    for (const TDovizBilgisi& d : dovizler) comboKur->addItem(d.kod, d.kod);
    const int tl = comboKur->findData(Doviz::TL);
    comboKur->setCurrentIndex(tl >= 0 ? tl : 0);
}

void TformUrunSec::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_gosterildi) return;
    m_gosterildi = true;
    FormStilUygula(this);
    tvUrunler->gorunum()->setFocus();
}

bool TformUrunSec::stokluSayfa() const {
    // Index 0 is the stocked list, the first tab added in the constructor.
    return pcSayfalar->currentIndex() == 0;
}

QList<TUrunBilgisi> TformUrunSec::seciliUrunler() const {
    QList<TUrunBilgisi> l;
    // Yields one TUrunBilgisi per selected row, in the order seciliSatirlar gives them; an empty
    // selection gives an empty list.
    for (const QModelIndex& i : tvUrunler->seciliSatirlar())
        l << TeklifSecenekleri::UrunBilgisi(m_model->satir(i.row()));
    return l;
}

double TformUrunSec::miktar() const {
    // Text that SayiMetni cannot read counts as 0, as in the other number accessors.
    return SayiMetni(edMiktar->text()).value_or(0.0);
}

QString TformUrunSec::stoksuzAd() const {
    return edAd->text();
}

QString TformUrunSec::stoksuzBirim() const {
    // The unit code is cut to 20 characters, and the currency code in stoksuzKur to 10.
    return comboBirim->currentData().toString().left(20);
}

double TformUrunSec::stoksuzFiyat() const {
    return SayiMetni(edFiyat->text()).value_or(0.0);
}

QString TformUrunSec::stoksuzKur() const {
    return comboKur->currentData().toString().left(10);
}

double TformUrunSec::stoksuzKdv() const {
    return SayiMetni(edKdv->text()).value_or(0.0);
}

// ============================================================ TformTopluDegistir

TformTopluDegistir::TformTopluDegistir(QWidget* ust) : QDialog(ust) {
    setWindowTitle(ProgramAdi());
    setObjectName(QStringLiteral("formTopluDegistir"));
    auto* kok = new QVBoxLayout(this);
    kok->addWidget(BaslikBandiOlustur(this, QStringLiteral("Toplu Değiştirme")));
    auto* not_ = new QLabel(
        QStringLiteral(
            "Teklifteki seçili ürünlere ait aşağıdaki alanları topluca değiştirebilirsiniz."),
        this);
    not_->setWordWrap(true);
    kok->addWidget(not_);
    auto* izgara = new QGridLayout;
    kok->addLayout(izgara);
    // Each row names its label, the field's object name and the two members to fill, so the loop
    // builds all four lines alike.
    struct {
        const char* etiket;
        const char* ad;
        QLineEdit** alan;
        QCheckBox** kutu;
    } satirlar[] = {
        {"Miktar:", "edMiktar", &edMiktar, &checkMiktar},
        {"Fiyat:", "edFiyat", &edFiyat, &checkFiyat},
        {"İndirim Oranı:", "edIndirimOrani", &edIndirimOrani, &checkIndirimOrani},
        {"KDV Oranı:", "edKDV", &edKDV, &checkKDV},
    };
    int r = 0;
    for (auto& s : satirlar) {
        izgara->addWidget(new QLabel(QString::fromUtf8(s.etiket), this), r, 0);
        *s.alan = sayiAlani(this, QLatin1String(s.ad));
        izgara->addWidget(*s.alan, r, 1);
        auto* kutu = new QCheckBox(QStringLiteral("Değiştir"), this);
        // The box follows the field; the user cannot click it.
        kutu->setAttribute(Qt::WA_TransparentForMouseEvents);
        kutu->setFocusPolicy(Qt::NoFocus);
        // With this filter the box also ignores keys, so neither focus nor a keystroke can tick
        // it.
        kutu->installEventFilter(this);
        *s.kutu = kutu;
        izgara->addWidget(kutu, r, 2);
        // Typing into a field ticks its box and clearing the field unticks it, so an emptied field
        // means no change.
        connect(*s.alan, &QLineEdit::textChanged, kutu,
                [kutu](const QString& t) { kutu->setChecked(!t.isEmpty()); });
        ++r;
    }
    kok->addStretch(1);
    buTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    dugmeSatiri(kok, this, buTamam, buIptal);
    resize(420, 260);
}

// Installed only on the four tick boxes, so swallowing these events affects nothing else; all
// other events go to QDialog's filter.
bool TformTopluDegistir::eventFilter(QObject* o, QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return QDialog::eventFilter(o, e);
    }
}

void TformTopluDegistir::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Unlike the pickers, this dialog applies the style on every show.
    FormStilUygula(this);
}

TTeklifBelgesi::TTopluDegisim TformTopluDegistir::degisim() const {
    // Only ticked fields are set; the rest keep TTopluDegisim's defaults. A ticked field whose
    // text SayiMetni cannot read gives 0.
    TTeklifBelgesi::TTopluDegisim d;
    if (checkMiktar->isChecked()) d.miktar = SayiMetni(edMiktar->text()).value_or(0.0);
    if (checkFiyat->isChecked()) d.fiyat = SayiMetni(edFiyat->text()).value_or(0.0);
    if (checkIndirimOrani->isChecked())
        d.indirimOrani = SayiMetni(edIndirimOrani->text()).value_or(0.0);
    if (checkKDV->isChecked()) d.kdvOrani = SayiMetni(edKDV->text()).value_or(0.0);
    return d;
}
