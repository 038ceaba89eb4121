/*
 * A settings dialog whose left list switches a stack of scrolling pages: firm, quote, printout,
 * currency, required fields and mail. Ac loads a TAyarlarBelgesi through TAyarlarDeposu, keeps it
 * as m_yuklenen and fills the widgets. belge() starts from that copy and lays the widget values
 * over it. buTamamClick checks the mail values, stores the document against m_yuklenen, stores the
 * mail values, then installs or removes the rate service. Ac must run before the dialog is used,
 * and the currency and required-field models are read back by position, so their row order must
 * match the loaded lists.
 */
#include "admin/ui/formayarlar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "core/hizmet.h"
#include "service/zelvora.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"

namespace {

// Grey, word-wrapped help text under a group's fields. The parent is passed so the label belongs
// to the group even before it is put in a layout.
QLabel* yardim(const QString& metin, QWidget* ust) {
    auto* l = new QLabel(metin, ust);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #505050;"));
    return l;
}

// A read-only text cell for the currency and required-field grids. The user can't edit it, so
// belge() never has to read these texts back.
QStandardItem* salt(const QString& metin) {
    auto* i = new QStandardItem(metin);
    i->setEditable(false);
    return i;
}

// A check-box cell. Its text can't be edited, but the user can still tick it because it is
// user-checkable. belge() reads only its check state.
QStandardItem* kutu(bool secili) {
    auto* i = new QStandardItem;
    i->setEditable(false);
    i->setCheckable(true);
    i->setCheckState(secili ? Qt::Checked : Qt::Unchecked);
    return i;
}

}  // namespace

TformAyarlar::TformAyarlar(QWidget* parent) : QDialog(parent) {
    setWindowTitle(ProgramAdi());
    setObjectName(QStringLiteral("formAyarlar"));
    // The installed-state query is kept as a callable and only run in buTamamClick, so the service
    // is looked up at save time, not when the window opens.
    hizmetKuruluMu = [] { return Hizmet::KuruluMu(Zelvora::HizmetAdi()); };
    hizmetProgrami = Zelvora::ProgramYolu();

    auto* kok = new QVBoxLayout(this);
    auto* orta = new QHBoxLayout;
    kok->addLayout(orta, 1);
    navbarAyarlar = new QListWidget(this);
    navbarAyarlar->setObjectName(QStringLiteral("navbarAyarlar"));
    navbarAyarlar->setFixedWidth(170);
    pcAyarlar = new QStackedWidget(this);
    orta->addWidget(navbarAyarlar);
    orta->addWidget(pcAyarlar, 1);

    // Each call adds its list entry and stack page together, so this order is the page order. The
    // mail page has to come last because buTamamClick jumps to the last page when the mail values
    // are refused.
    firmaSayfasiniKur();
    teklifSayfasiniKur();
    ciktiSayfasiniKur();
    dovizSayfasiniKur();
    zorunluAlanlarSayfasiniKur();
    epostaSayfasiniKur();
    dugmeleriKur(kok);
    resize(820, 640);
    // Connections are made only after every page and button exists, because they point at those
    // widgets.
    baglantilariKur();
    // Set after the connections, so currentRowChanged reaches navbarAyarlarSelectedLinkChanged and
    // the stack shows page 0.
    navbarAyarlar->setCurrentRow(0);
}

// A page: its entry in the list on the left, a scrolling area with the page's title on top.
QVBoxLayout* TformAyarlar::sayfaEkle(const QString& ad, QStyle::StandardPixmap simge) {
    // The list entry and the stack page are added in the same call, so list row i always matches
    // stack index i.
    navbarAyarlar->addItem(new QListWidgetItem(style()->standardIcon(simge), ad));
    auto* alan = new QScrollArea(pcAyarlar);
    // The content is resized to the area's width, so only the vertical scroll bar is needed.
    alan->setWidgetResizable(true);
    alan->setFrameShape(QFrame::NoFrame);
    auto* icerik = new QWidget(alan);
    auto* d = new QVBoxLayout(icerik);
    auto* baslik = new QLabel(ad, icerik);
    baslik->setObjectName(QStringLiteral("paBaslik"));
    QFont f = baslik->font();
    f.setPointSize(13);
    f.setBold(true);
    baslik->setFont(f);
    baslik->setStyleSheet(
        QStringLiteral("background: #dfe6ee; padding: 6px; border-bottom: 1px solid #9aa8b8;"));
    d->addWidget(baslik);
    alan->setWidget(icerik);
    pcAyarlar->addWidget(alan);
    // Kept for showEvent, which scrolls every page to the top, and for buTamamClick, which uses
    // the count to find the last page.
    sayfalar << alan;
    return d;
}

void TformAyarlar::firmaSayfasiniKur() {
    QVBoxLayout* d = sayfaEkle(QStringLiteral("Firma Bilgileri"), QStyle::SP_DirHomeIcon);
    auto* g1 = new QGroupBox(QStringLiteral("Firma Tanım Bilgisi"));
    auto* f1 = new QFormLayout(g1);
    edFIRMA_AD = new QLineEdit;
    edFIRMA_AD->setMaxLength(200);
    edFIRMA_ADRES = new QPlainTextEdit;
    // Tab leaves the address box instead of typing a tab character into it.
    edFIRMA_ADRES->setTabChangesFocus(true);
    edFIRMA_ADRES->setFixedHeight(70);
    edFIRMA_VERGI_DAIRE = new QLineEdit;
    edFIRMA_VERGI_NO = new QLineEdit;
    f1->addRow(QStringLiteral("Firma Adı:"), edFIRMA_AD);
    f1->addRow(QStringLiteral("Adres:"), edFIRMA_ADRES);
    f1->addRow(QStringLiteral("Vergi Dairesi:"), edFIRMA_VERGI_DAIRE);
    f1->addRow(QStringLiteral("Vergi Nu.:"), edFIRMA_VERGI_NO);
    d->addWidget(g1);
    auto* g2 = new QGroupBox(QStringLiteral("İletişim Bilgisi"));
    auto* f2 = new QFormLayout(g2);
    edFIRMA_TELEFON = new QLineEdit;
    edFIRMA_FAKS = new QLineEdit;
    edFIRMA_EPOSTA = new QLineEdit;
    edFIRMA_WEB = new QLineEdit;
    // Sets the length limit of 50 on all six short fields at once, including the two tax fields
    // created in the first group.
    for (QLineEdit* e : {edFIRMA_VERGI_DAIRE, edFIRMA_VERGI_NO, edFIRMA_TELEFON, edFIRMA_FAKS,
                         edFIRMA_EPOSTA, edFIRMA_WEB})
        e->setMaxLength(50);
    f2->addRow(QStringLiteral("Telefon:"), edFIRMA_TELEFON);
    f2->addRow(QStringLiteral("Faks:"), edFIRMA_FAKS);
    f2->addRow(QStringLiteral("E-posta:"), edFIRMA_EPOSTA);
    f2->addRow(QStringLiteral("Web:"), edFIRMA_WEB);
    d->addWidget(g2);
    auto* g3 = new QGroupBox(QStringLiteral("Firma Logosu"));
    auto* l3 = new QHBoxLayout(g3);
    edFIRMA_LOGO = new QLabel;
    // The fixed size is what logoGoster scales against: a larger picture is shrunk to fit 296x106,
    // the label minus 4 pixels.
    edFIRMA_LOGO->setFixedSize(300, 110);
    edFIRMA_LOGO->setAlignment(Qt::AlignCenter);
    edFIRMA_LOGO->setStyleSheet(QStringLiteral("background: white; border: 1px solid #9aa8b8;"));
    auto* sag = new QVBoxLayout;
    buYeniLogo = new QPushButton(QStringLiteral("Yeni Resim Ekle"));
    buLogoSil = new QPushButton(QStringLiteral("Sil"));
    sag->addWidget(buYeniLogo);
    sag->addWidget(buLogoSil);
    sag->addWidget(yardim(QStringLiteral("Bu logo yazıcı çıktılarında kullanılmaktadır.\n\n"
                                         "Logo en fazla 290x100 piksel boyutunda ve bmp, jpg "
                                         "ya da png biçiminde olmalıdır."),
                          g3));
    sag->addStretch(1);
    l3->addWidget(edFIRMA_LOGO);
    l3->addLayout(sag, 1);
    d->addWidget(g3);
    d->addStretch(1);
}

void TformAyarlar::teklifSayfasiniKur() {
    QVBoxLayout* d = sayfaEkle(QStringLiteral("Teklif"), QStyle::SP_FileIcon);
    auto* g1 = new QGroupBox(QStringLiteral("Teklif Varsayılan Bilgileri"));
    auto* f1 = new QFormLayout(g1);
    edTEKLIF_GUN = new QSpinBox;
    // From 0 to 3650 days; setValue in alanlariDoldur clamps any stored value outside this range.
    edTEKLIF_GUN->setRange(0, 3650);
    edSATIS_KDV_ORAN = new QDoubleSpinBox;
    edSATIS_KDV_ORAN->setRange(0, 100);
    edSATIS_KDV_ORAN->setDecimals(2);
    edSATIS_KDV_ORAN->setPrefix(QStringLiteral("% "));
    // The Turkish locale makes the box show and accept a decimal comma, for example "% 20,00".
    edSATIS_KDV_ORAN->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    comboTEKLIF_DOVIZ_TURU = new QComboBox;
    // A table popup shows both model columns, name and code. The model itself is built in
    // alanlariDoldur.
    auto* dovizGorunum = new QTableView(comboTEKLIF_DOVIZ_TURU);
    dovizGorunum->verticalHeader()->hide();
    dovizGorunum->setSelectionBehavior(QAbstractItemView::SelectRows);
    dovizGorunum->horizontalHeader()->setStretchLastSection(true);
    comboTEKLIF_DOVIZ_TURU->setView(dovizGorunum);
    f1->addRow(QStringLiteral("Teklif Süresi (gün):"), edTEKLIF_GUN);
    f1->addRow(QStringLiteral("KDV Oranı:"), edSATIS_KDV_ORAN);
    f1->addRow(QStringLiteral("Teklif Para Birimi:"), comboTEKLIF_DOVIZ_TURU);
    d->addWidget(g1);

    auto* g2 = new QGroupBox(QStringLiteral("Teklif Numaralandırma Şablonu"));
    auto* f2 = new QFormLayout(g2);
    edTEKLIF_NUMARA_SABLON = new QLineEdit;
    edTEKLIF_NUMARA_SABLON->setMaxLength(200);
    checkTEKLIF_NUMARA_HERYIL =
        new QCheckBox(QStringLiteral("Teklif numarasını yıl içinde sıfırla"));
    f2->addRow(QStringLiteral("Teklif Numaralandırma Şablonu:"), edTEKLIF_NUMARA_SABLON);
    // An empty label keeps the check box lined up under the field column.
    f2->addRow(QString(), checkTEKLIF_NUMARA_HERYIL);
    f2->addRow(QString(),
               yardim(QStringLiteral("%YY% : 2 haneli yıl\n%YYYY% : 4 haneli yıl\n"
                                     "%AA% : 2 haneli ay\n%TTT% : 3 haneli teklif numarası\n"
                                     "%TTTT% : 4 haneli teklif numarası\n"
                                     "%TTTTT% : 5 haneli teklif numarası\n"
                                     "%TTTTTT% : 6 haneli teklif numarası\n"
                                     "%MMMMM% : 5 haneli müşteri numarası"),
                      g2));
    d->addWidget(g2);

    d->addWidget(odemeSekilleriGrubu());
    d->addStretch(1);
}

// One payment term per line; the first is what a new quote starts with.
QGroupBox* TformAyarlar::odemeSekilleriGrubu() {
    auto* g3 = new QGroupBox(QStringLiteral("Ödeme Şekilleri"));
    auto* l3 = new QVBoxLayout(g3);
    l3->addWidget(
        yardim(QStringLiteral("Ödeme şekillerine ait seçenekleri ayrı satırlar halinde "
                              "belirtiniz.\nİlk satır, yeni hazırlanan teklifte varsayılan "
                              "olarak kullanılacaktır.\nBu bilgi teklif çıktısında -varsa- "
                              "ürün listesinin hemen altında yer alacaktır."),
               g3));
    auto* satir = new QHBoxLayout;
    // Return in this box also adds the entry (connected in baglantilariKur).
    edOdemeSekli = new QLineEdit;
    buSatirEkle = new QPushButton(QStringLiteral("Ekle"));
    buSatirCikar = new QPushButton(QStringLiteral("Çıkar"));
    satir->addWidget(edOdemeSekli, 1);
    satir->addWidget(buSatirEkle);
    satir->addWidget(buSatirCikar);
    l3->addLayout(satir);
    listOdemeSekilleri = new QListWidget;
    listOdemeSekilleri->setMinimumHeight(110);
    l3->addWidget(listOdemeSekilleri);
    return g3;
}

void TformAyarlar::ciktiSayfasiniKur() {
    QVBoxLayout* d = sayfaEkle(QStringLiteral("Teklif Çıktısı"), QStyle::SP_DialogSaveButton);
    auto* g1 = new QGroupBox(QStringLiteral("Liste Altı Metni"));
    auto* l1 = new QVBoxLayout(g1);
    l1->addWidget(
        yardim(QStringLiteral("Teklif çıktısınındaki ürünlerin altında, genel toplamların sol "
                              "tarafındaki boşluk alanda aşağıdaki metin kullanılsın (Örneğin, "
                              "banka hesap bilgilerini yazabilirsiniz):"),
               g1));
    edRAPOR_LISTE_ALT = new QPlainTextEdit;
    // Unlike the address box, Tab here types a tab character, so these multi-line texts can be
    // laid out with tabs; the same holds for the bank text below.
    edRAPOR_LISTE_ALT->setTabChangesFocus(false);
    edRAPOR_LISTE_ALT->setFixedHeight(120);
    l1->addWidget(edRAPOR_LISTE_ALT);
    l1->addWidget(yardim(QStringLiteral("(9 satır)"), g1));
    d->addWidget(g1);

    auto* g2 = new QGroupBox(QStringLiteral(" Sayfa Altı Metni"));
    auto* l2 = new QVBoxLayout(g2);
    l2->addWidget(yardim(QStringLiteral("Buraya yazılan metin, teklif çıktısının her "
                                        "sayfasının altındaki \"Basım Tarihi...\" ile "
                                        "başlayan satırın yerine kullanılır."),
                         g2));
    edRAPOR_TEKLIF_ALT = new QLineEdit;
    edRAPOR_TEKLIF_ALT->setMaxLength(255);
    l2->addWidget(edRAPOR_TEKLIF_ALT);
    d->addWidget(g2);

    auto* g3 = new QGroupBox(QStringLiteral("Banka Bilgileri"));
    auto* l3 = new QVBoxLayout(g3);
    l3->addWidget(yardim(QStringLiteral("Buraya yazılan metin, teklif çıktısında banka "
                                        "bilgilerinin istendiği yerde kullanılır.\nBanka "
                                        "bilgilerini alt alta ve HTML etiketleri kullanarak "
                                        "yazabilirsiniz:"),
                         g3));
    edRAPOR_BANKA = new QPlainTextEdit;
    edRAPOR_BANKA->setTabChangesFocus(false);
    edRAPOR_BANKA->setFixedHeight(90);
    l3->addWidget(edRAPOR_BANKA);
    l3->addWidget(yardim(QStringLiteral("(6 satır)"), g3));
    d->addWidget(g3);

    d->addWidget(ciktiVarsayilanlariGrubu());
    d->addStretch(1);
}

// What a new quote's printout includes unless the user changes it.
QGroupBox* TformAyarlar::ciktiVarsayilanlariGrubu() {
    auto* g4 = new QGroupBox(QStringLiteral("Teklif Varsayılan Değerleri"));
    auto* f4 = new QFormLayout(g4);
    checkRAPOR_BANKA_STD =
        new QCheckBox(QStringLiteral("Rapor sonunda banka - onay bölümü yer alsın"));
    checkRAPOR_URUN_KOD_STD = new QCheckBox(QStringLiteral("Ürün kodu yer alsın"));
    checkRAPOR_USTBILGI_STD = new QCheckBox(QStringLiteral("Üst bilgi yazısı kullanılsın"));
    // The ready-text choices are filled in alanlariDoldur from b.hazirMetinler.
    comboRAPOR_USTBILGI_AD_STD = new QComboBox;
    checkRAPOR_USTBILGI_SBASLAT_STD = new QCheckBox(QStringLiteral("Sonunda yeni sayfa başlat"));
    checkRAPOR_ALTBILGI_STD = new QCheckBox(QStringLiteral("Alt bilgi yazısı kullanılsın"));
    comboRAPOR_ALTBILGI_AD_STD = new QComboBox;
    checkRAPOR_ALTBILGI_SBASLAT_STD = new QCheckBox(QStringLiteral("Yeni sayfada başlat"));
    f4->addRow(checkRAPOR_BANKA_STD);
    f4->addRow(checkRAPOR_URUN_KOD_STD);
    f4->addRow(checkRAPOR_USTBILGI_STD);
    f4->addRow(QStringLiteral("Hazır metin:"), comboRAPOR_USTBILGI_AD_STD);
    f4->addRow(checkRAPOR_USTBILGI_SBASLAT_STD);
    f4->addRow(checkRAPOR_ALTBILGI_STD);
    f4->addRow(QStringLiteral("Hazır metin:"), comboRAPOR_ALTBILGI_AD_STD);
    f4->addRow(checkRAPOR_ALTBILGI_SBASLAT_STD);
    return g4;
}

void TformAyarlar::dovizSayfasiniKur() {
    QVBoxLayout* d = sayfaEkle(QStringLiteral("Döviz"), QStyle::SP_DriveNetIcon);
    d->addWidget(dovizlerGrubu());
    d->addWidget(merkezBankasiGrubu());
    d->addStretch(1);
}

QGroupBox* TformAyarlar::dovizlerGrubu() {
    auto* g1 = new QGroupBox(QStringLiteral("Döviz İşlemleri"));
    auto* l1 = new QVBoxLayout(g1);
    l1->addWidget(new QLabel(QStringLiteral("Kullanılacak Dövizler:")));
    // Three columns, matching the kod, ad and kullanilsin values appended per row in
    // alanlariDoldur. belge() reads the check state from column 2.
    m_dovizModeli = new QStandardItemModel(0, 3, this);
    const char* const adlar[] = {"PK_DOVIZLER", "DOVIZ_AD", "KULLANILSIN"};
    const QStringList basliklar = {QStringLiteral("Kodu"), QStringLiteral("Döviz Cinsi"),
                                   QStringLiteral("Kullanılsın")};
    for (int i = 0; i < 3; ++i) {
        m_dovizModeli->setHeaderData(i, Qt::Horizontal, basliklar[i]);
        // Besides the visible title, each header also carries its table column name under
        // Qt::UserRole.
        m_dovizModeli->setHeaderData(i, Qt::Horizontal, QString::fromLatin1(adlar[i]),
                                     Qt::UserRole);
    }
    // A plain view: the window kit's grid has no check-box cells.
    tvDovizler = new QTreeView;
    tvDovizler->setObjectName(QStringLiteral("tvDovizler"));
    tvDovizler->setModel(m_dovizModeli);
    tvDovizler->setRootIsDecorated(false);
    tvDovizler->setAlternatingRowColors(true);
    tvDovizler->setMinimumHeight(260);
    tvDovizler->header()->setSectionsMovable(false);
    l1->addWidget(tvDovizler);
    auto* f1 = new QFormLayout;
    comboTEKLIF_KUR_TURU = new QComboBox;
    // Filled once here. alanlariDoldur only picks the index, and falls back to the first entry for
    // an unknown stored type.
    comboTEKLIF_KUR_TURU->addItems(Ayarlar::KurTurleri());
    f1->addRow(QStringLiteral("Kur Cinsi:"), comboTEKLIF_KUR_TURU);
    l1->addLayout(f1);
    return g1;
}

// Where and when the rate service fetches the rates.
QGroupBox* TformAyarlar::merkezBankasiGrubu() {
    auto* g2 = new QGroupBox(QStringLiteral("T.C. Merkez Bankası Kurları"));
    auto* l2 = new QVBoxLayout(g2);
    auto* satir = new QHBoxLayout;
    checkKUR_GUNCELLE_OTO = new QCheckBox(QStringLiteral("Kurları otomatik indir:"));
    edKUR_GUNCELLE_SAAT = new QTimeEdit;
    // Only hours and minutes are shown and edited.
    edKUR_GUNCELLE_SAAT->setDisplayFormat(QStringLiteral("HH:mm"));
    satir->addWidget(checkKUR_GUNCELLE_OTO);
    satir->addWidget(edKUR_GUNCELLE_SAAT);
    satir->addStretch(1);
    l2->addLayout(satir);
    l2->addWidget(yardim(QStringLiteral("(Bu işlem için bilgisayarda yönetici hakkına sahip "
                                        "olmak gerekmektedir.)"),
                         g2));
    auto* f2 = new QFormLayout;
    edKurSite = new QLineEdit;
    comboKurBicim = new QComboBox;
    comboKurBicim->addItems({QStringLiteral("xml"), QStringLiteral("html")});
    edKurZamanAsimi = new QSpinBox;
    // A timeout of 1 to 600 seconds; a stored value outside this range is clamped when shown.
    edKurZamanAsimi->setRange(1, 600);
    edKurZamanAsimi->setSuffix(QStringLiteral(" sn"));
    f2->addRow(QStringLiteral("Kur Sitesi:"), edKurSite);
    f2->addRow(QStringLiteral("Biçim:"), comboKurBicim);
    f2->addRow(QStringLiteral("Zaman Aşımı:"), edKurZamanAsimi);
    l2->addLayout(f2);
    return g2;
}

void TformAyarlar::zorunluAlanlarSayfasiniKur() {
    QVBoxLayout* d = sayfaEkle(QStringLiteral("Zorunlu Alanlar"), QStyle::SP_DialogApplyButton);
    auto* g1 = new QGroupBox(QStringLiteral("Tablolardaki Zorunlu Alan Seçenekleri"));
    auto* l1 = new QVBoxLayout(g1);
    m_alanModeli = new QStandardItemModel(0, 3, this);
    m_alanModeli->setHorizontalHeaderLabels(
        {QStringLiteral("Sıra"), QStringLiteral("Alan Adı"), QStringLiteral("Zorunlu")});
    tvAlanlar = new QTreeView;
    tvAlanlar->setObjectName(QStringLiteral("tvAlanlar"));
    tvAlanlar->setModel(m_alanModeli);
    // Groups can't be collapsed; alanlariDoldur expands them all after filling.
    tvAlanlar->setItemsExpandable(false);
    tvAlanlar->setRootIsDecorated(false);
    // Sorting would reorder the model rows, which belge() matches to b.alanlar by position.
    tvAlanlar->setSortingEnabled(false);
    tvAlanlar->setMinimumHeight(420);
    tvAlanlar->header()->setSectionsMovable(false);
    l1->addWidget(tvAlanlar);
    d->addWidget(g1, 1);
}

void TformAyarlar::dugmeleriKur(QVBoxLayout* kok) {
    kok->addWidget(AyiriciCizgiOlustur(this));
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    buTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    // The default button is pressed by Enter in most of the dialog's fields.
    buTamam->setDefault(true);
    alt->addWidget(buTamam);
    alt->addWidget(buIptal);
    kok->addLayout(alt);
}

void TformAyarlar::baglantilariKur() {
    connect(navbarAyarlar, &QListWidget::currentRowChanged, this,
            &TformAyarlar::navbarAyarlarSelectedLinkChanged);
    connect(buYeniLogo, &QPushButton::clicked, this, &TformAyarlar::buYeniLogoClick);
    connect(buLogoSil, &QPushButton::clicked, this, &TformAyarlar::buLogoSilClick);
    connect(buSatirEkle, &QPushButton::clicked, this, &TformAyarlar::buSatirEkleClick);
    // Pressing Return in the payment-term box adds the entry just like the Ekle button.
    connect(edOdemeSekli, &QLineEdit::returnPressed, this, &TformAyarlar::buSatirEkleClick);
    connect(buSatirCikar, &QPushButton::clicked, this, &TformAyarlar::buSatirCikarClick);
    // The time can only be edited while automatic download is on. alanlariDoldur also sets this
    // directly, because toggled is not emitted when the state doesn't change.
    connect(checkKUR_GUNCELLE_OTO, &QCheckBox::toggled, edKUR_GUNCELLE_SAAT, &QWidget::setEnabled);
    connect(buTamam, &QPushButton::clicked, this, &TformAyarlar::buTamamClick);
    // Cancel closes the dialog without storing anything, so the loaded values stay as they were.
    connect(buIptal, &QPushButton::clicked, this, &QDialog::reject);
}

TSonuc TformAyarlar::Ac() {
    TAyarlarDeposu depo;
    TAyarlarBelgesi b;
    // A load failure is returned before any widget is filled, so the caller can refuse to show the
    // dialog.
    if (TSonuc s = depo.Yukle(b); !s) return s;
    // The loaded copy is both the base belge() builds on and the state Kaydet compares against to
    // detect another user's save.
    m_yuklenen = b;
    alanlariDoldur(b);
    // The mail values are read from the shared settings file, apart from the settings document.
    epostaAlanlariniDoldur(TEpostaAyarlari::Oku(dm1->ayarlar().ortak()));
    return {};
}

void TformAyarlar::alanlariDoldur(const TAyarlarBelgesi& b) {
    edFIRMA_AD->setText(b.firmaAd);
    edFIRMA_ADRES->setPlainText(b.firmaAdres);
    edFIRMA_VERGI_DAIRE->setText(b.firmaVergiDaire);
    edFIRMA_VERGI_NO->setText(b.firmaVergiNo);
    edFIRMA_TELEFON->setText(b.firmaTelefon);
    edFIRMA_FAKS->setText(b.firmaFaks);
    edFIRMA_EPOSTA->setText(b.firmaEposta);
    edFIRMA_WEB->setText(b.firmaWeb);
    // The bytes and their format tag live in members because the label holds only the decoded
    // picture.
    m_logo = b.firmaLogo;
    m_logoSinifi = b.firmaLogoClass;
    logoGoster();

    edTEKLIF_GUN->setValue(b.teklifGun);
    edSATIS_KDV_ORAN->setValue(b.satisKdvOran);
    // The shared currency table's rows in use: code and name.
    auto* dm = new QStandardItemModel(0, 2, comboTEKLIF_DOVIZ_TURU);
    dm->setHorizontalHeaderLabels({QStringLiteral("Döviz Adı"), QStringLiteral("Döviz")});
    for (const TDovizKullanimi& d : b.dovizler)
        if (d.kullanilsin || d.kod == b.teklifDovizTuru) dm->appendRow({salt(d.ad), salt(d.kod)});
    comboTEKLIF_DOVIZ_TURU->setModel(dm);
    // Because column 1 is shown, currentText() in belge() gives back the code, not the name.
    comboTEKLIF_DOVIZ_TURU->setModelColumn(1);  // the box shows the code
    // When the code is not among the rows, findText gives -1 and the box is left with no current
    // item.
    comboTEKLIF_DOVIZ_TURU->setCurrentIndex(comboTEKLIF_DOVIZ_TURU->findText(b.teklifDovizTuru));
    edTEKLIF_NUMARA_SABLON->setText(b.teklifNumaraSablon);
    checkTEKLIF_NUMARA_HERYIL->setChecked(b.teklifNumaraHeryil);
    // A sorted list, as entries are added to it.
    QStringList odeme;
    // Going through OdemeSekliEkle trims each stored entry and drops empty ones and repeats that
    // differ only in letter case. For example, "Nakit" and "nakit" become one row.
    for (const QString& o : b.odemeSekilleri) Ayarlar::OdemeSekliEkle(odeme, o);
    listOdemeSekilleri->clear();
    listOdemeSekilleri->addItems(odeme);

    edRAPOR_LISTE_ALT->setPlainText(b.raporListeAlt);
    edRAPOR_TEKLIF_ALT->setText(b.raporTeklifAlt);
    edRAPOR_BANKA->setPlainText(b.raporBanka);
    checkRAPOR_BANKA_STD->setChecked(b.raporBankaStd);
    checkRAPOR_URUN_KOD_STD->setChecked(b.raporUrunKodStd);
    checkRAPOR_USTBILGI_STD->setChecked(b.raporUstbilgiStd);
    checkRAPOR_USTBILGI_SBASLAT_STD->setChecked(b.raporUstbilgiSbaslatStd);
    checkRAPOR_ALTBILGI_STD->setChecked(b.raporAltbilgiStd);
    checkRAPOR_ALTBILGI_SBASLAT_STD->setChecked(b.raporAltbilgiSbaslatStd);
    // HazirMetinleriDoldur: an empty entry, then every ready text.
    for (QComboBox* c : {comboRAPOR_USTBILGI_AD_STD, comboRAPOR_ALTBILGI_AD_STD}) {
        c->clear();
        c->addItems(b.hazirMetinler);
    }
    // The first entry of hazirMetinler is the empty one. A stored name that is no longer there
    // gives indexOf -1, and qMax turns that into 0, the empty choice.
    comboRAPOR_USTBILGI_AD_STD->setCurrentIndex(
        qMax(0, int(b.hazirMetinler.indexOf(b.raporUstbilgiAdStd))));
    comboRAPOR_ALTBILGI_AD_STD->setCurrentIndex(
        qMax(0, int(b.hazirMetinler.indexOf(b.raporAltbilgiAdStd))));

    // Emptied first, so filling again does not duplicate rows. Row i stays b.dovizler[i], which
    // belge() relies on.
    m_dovizModeli->removeRows(0, m_dovizModeli->rowCount());
    for (const TDovizKullanimi& d : b.dovizler)
        m_dovizModeli->appendRow({salt(d.kod), salt(d.ad), kutu(d.kullanilsin)});
    tvDovizler->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    comboTEKLIF_KUR_TURU->setCurrentIndex(
        qMax(0, int(Ayarlar::KurTurleri().indexOf(b.teklifKurTuru))));
    checkKUR_GUNCELLE_OTO->setChecked(b.kurGuncelleOto);
    edKUR_GUNCELLE_SAAT->setTime(b.kurGuncelleSaat);
    // Set explicitly, because setChecked above emits toggled only when the state changes, and then
    // the connected setEnabled would not run.
    edKUR_GUNCELLE_SAAT->setEnabled(b.kurGuncelleOto);
    edKurSite->setText(b.kurSite);
    // If the stored format is neither "xml" nor "html", no item matches and the box keeps its
    // current item.
    comboKurBicim->setCurrentText(b.kurBicim);
    edKurZamanAsimi->setValue(b.kurZamanAsimi);

    m_alanModeli->removeRows(0, m_alanModeli->rowCount());
    QStandardItem* grup = nullptr;
    QString sonTablo;
    // A bold group row starts each time the table name changes, so the list must be grouped by
    // table. For example, tables A, A, B give two groups with 2 and 1 children; the group rows
    // have empty order and flag cells.
    for (const TZorunluAlan& a : b.alanlar) {
        if (!grup || a.tablo != sonTablo) {
            grup = salt(Ayarlar::TabloBasligi(a.tablo));
            QFont f = grup->font();
            f.setBold(true);
            grup->setFont(f);
            m_alanModeli->appendRow({grup, salt({}), salt({})});
            sonTablo = a.tablo;
        }
        grup->appendRow({salt(QString::number(a.sira)), salt(a.baslik), kutu(a.zorunlu)});
    }
    tvAlanlar->expandAll();
    tvAlanlar->header()->setSectionResizeMode(1, QHeaderView::Stretch);
}

TAyarlarBelgesi TformAyarlar::belge() const {
    // Starting from the loaded copy carries over everything the form doesn't edit: surum, the
    // ready-text list, the backup keys, and the codes, names and tables of the currency and field
    // lists.
    TAyarlarBelgesi b = m_yuklenen;
    b.firmaAd = edFIRMA_AD->text();
    b.firmaAdres = edFIRMA_ADRES->toPlainText();
    b.firmaVergiDaire = edFIRMA_VERGI_DAIRE->text();
    b.firmaVergiNo = edFIRMA_VERGI_NO->text();
    b.firmaTelefon = edFIRMA_TELEFON->text();
    b.firmaFaks = edFIRMA_FAKS->text();
    b.firmaEposta = edFIRMA_EPOSTA->text();
    b.firmaWeb = edFIRMA_WEB->text();
    b.firmaLogo = m_logo;
    b.firmaLogoClass = m_logoSinifi;
    b.teklifGun = edTEKLIF_GUN->value();
    b.satisKdvOran = edSATIS_KDV_ORAN->value();
    b.teklifDovizTuru = comboTEKLIF_DOVIZ_TURU->currentText();
    b.teklifNumaraSablon = edTEKLIF_NUMARA_SABLON->text();
    b.teklifNumaraHeryil = checkTEKLIF_NUMARA_HERYIL->isChecked();
    // Rebuilt in the list's own order, which is sorted because entries only enter it through
    // OdemeSekliEkle.
    b.odemeSekilleri.clear();
    for (int i = 0; i < listOdemeSekilleri->count(); ++i)
        b.odemeSekilleri << listOdemeSekilleri->item(i)->text();
    b.raporListeAlt = edRAPOR_LISTE_ALT->toPlainText();
    b.raporTeklifAlt = edRAPOR_TEKLIF_ALT->text();
    b.raporBanka = edRAPOR_BANKA->toPlainText();
    b.raporBankaStd = checkRAPOR_BANKA_STD->isChecked();
    b.raporUrunKodStd = checkRAPOR_URUN_KOD_STD->isChecked();
    b.raporUstbilgiStd = checkRAPOR_USTBILGI_STD->isChecked();
    b.raporUstbilgiAdStd = comboRAPOR_USTBILGI_AD_STD->currentText();
    b.raporUstbilgiSbaslatStd = checkRAPOR_USTBILGI_SBASLAT_STD->isChecked();
    b.raporAltbilgiStd = checkRAPOR_ALTBILGI_STD->isChecked();
    b.raporAltbilgiAdStd = comboRAPOR_ALTBILGI_AD_STD->currentText();
    b.raporAltbilgiSbaslatStd = checkRAPOR_ALTBILGI_SBASLAT_STD->isChecked();
    // Matched by position. Both sizes bound the loop, so a model with more or fewer rows than the
    // list never indexes past either.
    for (int i = 0; i < m_dovizModeli->rowCount() && i < b.dovizler.size(); ++i)
        b.dovizler[i].kullanilsin = m_dovizModeli->item(i, 2)->checkState() == Qt::Checked;
    b.teklifKurTuru = comboTEKLIF_KUR_TURU->currentText();
    b.kurGuncelleOto = checkKUR_GUNCELLE_OTO->isChecked();
    b.kurGuncelleSaat = edKUR_GUNCELLE_SAAT->time();
    b.kurSite = edKurSite->text();
    b.kurBicim = comboKurBicim->currentText();
    b.kurZamanAsimi = edKurZamanAsimi->value();
    // k counts children across all groups, so it is a flat index into b.alanlar. For example,
    // groups of 3 and 2 children map to k 0–2 and 3–4.
    int k = 0;
    for (int g = 0; g < m_alanModeli->rowCount(); ++g) {
        QStandardItem* grup = m_alanModeli->item(g, 0);
        for (int r = 0; r < grup->rowCount() && k < b.alanlar.size(); ++r, ++k)
            b.alanlar[k].zorunlu = grup->child(r, 2)->checkState() == Qt::Checked;
    }
    return b;
}

void TformAyarlar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Styling and scrolling happen only on the first show; later shows keep the user's scroll
    // positions.
    if (m_gosterildi) return;
    m_gosterildi = true;
    // FormShow
    FormStilUygula(this);
    for (QScrollArea* s : std::as_const(sayfalar)) s->verticalScrollBar()->setValue(0);
}

void TformAyarlar::navbarAyarlarSelectedLinkChanged(int sayfa) {
    // currentRowChanged also sends -1, for example when the list is cleared; that and any row
    // without a page are ignored.
    if (sayfa >= 0 && sayfa < pcAyarlar->count()) pcAyarlar->setCurrentIndex(sayfa);
}

void TformAyarlar::logoGoster() {
    QPixmap p;
    // The stored tag names the format, as the stored bytes are decoded by it.
    const char* bicim = nullptr;
    // A tag other than these three leaves the hint null, so the decoder detects the format itself.
    if (m_logoSinifi == QLatin1String("TBitmap")) bicim = "BMP";
    if (m_logoSinifi == QLatin1String("TJPEGImage")) bicim = "JPG";
    if (m_logoSinifi == QLatin1String("TdxPNGImage")) bicim = "PNG";
    // If decoding with the tag's format fails, the bytes are tried again with automatic detection
    // before the placeholder is shown.
    if (!m_logo.isEmpty() && (p.loadFromData(m_logo, bicim) || p.loadFromData(m_logo))) {
        // Only pictures larger than the label minus 4 pixels are shrunk, keeping their
        // proportions. For example, 600x200 scales by the smaller ratio 296/600 to about 296x98;
        // smaller pictures are shown at their own size.
        edFIRMA_LOGO->setPixmap(p.width() > edFIRMA_LOGO->width() - 4 ||
                                        p.height() > edFIRMA_LOGO->height() - 4
                                    ? p.scaled(edFIRMA_LOGO->size() - QSize(4, 4),
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                    : p);
    } else {
        edFIRMA_LOGO->setPixmap(QPixmap());
        edFIRMA_LOGO->setText(QStringLiteral("<firma logosu>"));
    }
}

void TformAyarlar::buYeniLogoClick() {
    const QString dosya = TMesajlar::aktif().AcilacakDosya(
        this, QString(),
        QStringLiteral("Tüm Resimler (*.bmp *.jpg *.png);;BMP Dosyaları (*.bmp);;JPEG Dosyaları "
                       "(*.jpg);;PNG Dosyaları (*.png)"));
    // An empty name means the file dialog was cancelled.
    if (dosya.isEmpty()) return;
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) {
        // On a read failure the current logo and tag stay as they were.
        HataGoster(this, QStringLiteral("Resim dosyası okunamadı: %1").arg(dosya));
        return;
    }
    m_logo = f.readAll();
    // The tag comes from the extension; for any other extension the previous tag is kept.
    m_logoSinifi = Ayarlar::LogoSinifi(dosya, m_logoSinifi);
    logoGoster();
}

void TformAyarlar::buLogoSilClick() {
    // The tag stays: only the picture goes.
    m_logo.clear();
    logoGoster();
}

void TformAyarlar::buSatirEkleClick() {
    // The current rows are copied out, so the sorted insert and the duplicate check see exactly
    // what is shown.
    QStringList l;
    for (int i = 0; i < listOdemeSekilleri->count(); ++i) l << listOdemeSekilleri->item(i)->text();
    int konum = -1;
    if (Ayarlar::OdemeSekliEkle(l, edOdemeSekli->text(), &konum)) {
        listOdemeSekilleri->clear();
        listOdemeSekilleri->addItems(l);
    }
    // -1 means the text was empty after trimming. The typed text then stays in the box.
    if (konum < 0) return;
    // An entry already there is shown instead of being added twice.
    listOdemeSekilleri->setCurrentRow(konum);
    edOdemeSekli->clear();
    edOdemeSekli->setFocus();
}

void TformAyarlar::buSatirCikarClick() {
    // Only what the user selected goes; the current item alone is no choice.
    QListWidgetItem* i = listOdemeSekilleri->currentItem();
    if (!i || !i->isSelected()) return;
    const int satir = listOdemeSekilleri->row(i);
    // Deleting the item also removes it from the list widget.
    delete i;
    // The same row stays selected, or the new last one. For example, removing row 2 of 3 leaves 2
    // rows, and row min(2, 1) = 1 is selected.
    if (listOdemeSekilleri->count() > 0)
        listOdemeSekilleri->setCurrentRow(qMin(satir, listOdemeSekilleri->count() - 1));
}

void TformAyarlar::buTamamClick() {
    // The mail values are checked before anything is stored.
    if (TSonuc s = epostaAyarlari().Denetle(); !s) {
        // The mail page is the last one added in the constructor, so the user is taken to it to
        // see what was refused.
        navbarAyarlar->setCurrentRow(int(sayfalar.size()) - 1);
        HataGoster(this, s.mesaj());
        return;
    }
    TAyarlarBelgesi b = belge();
    TAyarlarDeposu depo;
    // On failure, including another user's save meanwhile, the dialog stays open with the user's
    // edits in place.
    if (TSonuc s = depo.Kaydet(b, m_yuklenen); !s) {
        HataGoster(this, s.mesaj());
        return;
    }
    // The stored copy, with its new surum from Kaydet, becomes the comparison base, so a retry
    // after a later failure does not report a conflict with itself.
    m_yuklenen = b;
    // If this fails, the settings row is already stored, but the dialog stays open.
    if (TSonuc s = epostaAyarlariniKaydet(); !s) {
        HataGoster(this, s.mesaj());
        return;
    }
    // The service follows the stored switch; each step's outcome is told.
    m_hizmetSonuclari.clear();
    const QList<THizmetAdimi> adimlar =
        HizmetAdimlari(b.kurGuncelleOto, hizmetKuruluMu(), hizmetProgrami);
    QStringList hatalar;
    for (const THizmetAdimi& a : adimlar) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const TSonuc s = hizmetAdimiCalistir(a);
        QApplication::restoreOverrideCursor();
        // One line per step, success or that step's own message, kept in m_hizmetSonuclari.
        m_hizmetSonuclari << (s ? a.aciklama + QStringLiteral(": tamam.") : s.mesaj());
        if (!s) hatalar << s.mesaj();
    }
    // A failed service step is reported but does not keep the dialog open, since the settings are
    // already stored.
    if (!hatalar.isEmpty())
        HataGoster(this, QStringLiteral("Ayarlar kaydedildi; kur güncelleme hizmeti "
                                        "değiştirilemedi:\n") +
                             hatalar.join(QLatin1Char('\n')));
    else if (!adimlar.isEmpty())
        BilgiVer(this, b.kurGuncelleOto ? QStringLiteral("Kur güncelleme hizmeti kuruldu.")
                                        : QStringLiteral("Kur güncelleme hizmeti kaldırıldı."));
    // Reached after any service outcome, since the settings were stored before the steps ran.
    accept();
}

void TformAyarlar::epostaSayfasiniKur() {
    QVBoxLayout* d = sayfaEkle(QStringLiteral("E-posta"), QStyle::SP_MessageBoxInformation);
    auto* sunucu = new QGroupBox(QStringLiteral("Giden posta sunucusu (SMTP)"));
    auto* f = new QFormLayout(sunucu);
    // Creates the edit inside the group, assigns it to the member passed by reference, names it,
    // and returns it so it can go straight into addRow.
    auto yazi = [&](QLineEdit*& e, const char* ad) {
        e = new QLineEdit(sunucu);
        e->setObjectName(QLatin1String(ad));
        return e;
    };
    f->addRow(QStringLiteral("Sunucu:"), yazi(edEpostaSunucu, "edEpostaSunucu"));
    edEpostaSunucu->setPlaceholderText(
        QStringLiteral("boş: iletiler e-posta programınıza aktarılır"));
    edEpostaPort = new QSpinBox(sunucu);
    edEpostaPort->setObjectName(QStringLiteral("edEpostaPort"));
    edEpostaPort->setRange(1, 65535);
    f->addRow(QStringLiteral("Bağlantı noktası:"), edEpostaPort);
    comboEpostaGuvenlik = new QComboBox(sunucu);
    comboEpostaGuvenlik->setObjectName(QStringLiteral("comboEpostaGuvenlik"));
    // The shown text is only a label; the item data ("starttls", "ssl", "yok") is what
    // epostaAyarlari stores.
    comboEpostaGuvenlik->addItem(QStringLiteral("STARTTLS"), QStringLiteral("starttls"));
    comboEpostaGuvenlik->addItem(QStringLiteral("SSL/TLS"), QStringLiteral("ssl"));
    comboEpostaGuvenlik->addItem(QStringLiteral("Yok (yalnızca bu bilgisayardaki sunucu)"),
                                 QStringLiteral("yok"));
    f->addRow(QStringLiteral("Güvenlik:"), comboEpostaGuvenlik);
    f->addRow(QStringLiteral("Kullanıcı:"), yazi(edEpostaKullanici, "edEpostaKullanici"));
    f->addRow(QStringLiteral("Parola:"), yazi(edEpostaParola, "edEpostaParola"));
    edEpostaParola->setEchoMode(QLineEdit::Password);
    // The field starts empty each time. Leaving it empty keeps the stored password (see
    // epostaAyarlariniKaydet).
    edEpostaParola->setPlaceholderText(QStringLiteral("değiştirmek için yazın"));
    f->addRow(QStringLiteral("Gönderen adı:"), yazi(edEpostaGonderenAd, "edEpostaGonderenAd"));
    f->addRow(QStringLiteral("Gönderen adresi:"),
              yazi(edEpostaGonderenAdres, "edEpostaGonderenAdres"));
    d->addWidget(sunucu);

    auto* sablon = new QGroupBox(QStringLiteral("İleti şablonu"));
    auto* g = new QFormLayout(sablon);
    g->addRow(QStringLiteral("Konu:"), yazi(edEpostaKonu, "edEpostaKonu"));
    edEpostaMetin = new QPlainTextEdit(sablon);
    edEpostaMetin->setObjectName(QStringLiteral("edEpostaMetin"));
    g->addRow(QStringLiteral("Metin:"), edEpostaMetin);
    auto* yer = new QLabel(QStringLiteral("Yer tutucular: %NUMARA% %KONU% %MUSTERI% %ILGILI% "
                                          "%GECERLILIK% %TUTAR% %GONDEREN%"),
                           sablon);
    yer->setWordWrap(true);
    g->addRow(QString(), yer);
    d->addWidget(sablon, 1);
}

void TformAyarlar::epostaAlanlariniDoldur(const TEpostaAyarlari& a) {
    edEpostaSunucu->setText(a.sunucu);
    edEpostaPort->setValue(a.port);
    const int i = comboEpostaGuvenlik->findData(a.guvenlik);
    // A stored security value not among the items falls back to the first, STARTTLS.
    comboEpostaGuvenlik->setCurrentIndex(i < 0 ? 0 : i);
    edEpostaKullanici->setText(a.kullanici);
    // Cleared, never filled: the stored password is not shown.
    edEpostaParola->clear();
    edEpostaGonderenAd->setText(a.gonderenAd);
    edEpostaGonderenAdres->setText(a.gonderenAdres);
    edEpostaKonu->setText(a.konu);
    edEpostaMetin->setPlainText(a.metin);
}

TEpostaAyarlari TformAyarlar::epostaAyarlari() const {
    TEpostaAyarlari a;
    // The server, user and sender fields are trimmed; the subject and body are kept exactly as
    // typed. The password is not part of these values and is stored separately.
    a.sunucu = edEpostaSunucu->text().trimmed();
    a.port = edEpostaPort->value();
    a.guvenlik = comboEpostaGuvenlik->currentData().toString();
    a.kullanici = edEpostaKullanici->text().trimmed();
    a.gonderenAd = edEpostaGonderenAd->text().trimmed();
    a.gonderenAdres = edEpostaGonderenAdres->text().trimmed();
    a.konu = edEpostaKonu->text();
    a.metin = edEpostaMetin->toPlainText();
    return a;
}

// The password is stored only when one was typed: the field never shows the stored one.
TSonuc TformAyarlar::epostaAyarlariniKaydet() {
    TProgramAyarlari& ayarlar = dm1->ayarlar();
    // The other values are written first; if that fails, the password is left untouched.
    if (TSonuc s = epostaAyarlari().Yaz(ayarlar.ortak()); !s) return s;
    if (edEpostaParola->text().isEmpty()) return {};
    if (TSonuc s =
            TEpostaAyarlari::ParolaYaz(ayarlar.ortak(), ayarlar.korunan(), edEpostaParola->text());
        !s)
        return s;
    // Cleared after it is stored, so a later save does not write it again.
    edEpostaParola->clear();
    return {};
}
