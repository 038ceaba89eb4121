/*
 * Builds the customer editor on TAnaVeriDuzenleyici and fills the hooks the base class calls:
 * filling the fields from m_kayit, locking them, naming the first field, required marks, the check
 * before a store and the last write into the record. Each column-bound editor is kept with its
 * column in m_alanlar, so filling and locking walk one list, while user edits write straight into
 * m_kayit and mark the form changed. The contacts live in m_kisiler: read from MUSTERI_KISILER
 * when the fields are filled, edited by the add and remove buttons, and written back in
 * kayitTamamla. Rows for which m_kayit.erpKaydi() holds refuse contact edits and are never asked
 * for contacts.
 */
#include "masterdata/ui/formmusteri.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "masterdata/anaverisutunlari.h"
#include "masterdata/ui/anaveriform.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/zorunlu.h"

using namespace Musteriler;

TformMusteri::TformMusteri(QWidget* ust) : TAnaVeriDuzenleyici(MusteriTablosu(), ust) {
    setObjectName(QStringLiteral("formMusteri"));
    auto* kok = new QVBoxLayout(this);
    basligiKur(kok, QStringLiteral("Müşteri"));
    alanlariOlustur();
    kisiAlanlariniOlustur();
    kok->addWidget(sayfalar(), 1);
    altSatiriKur(kok);
    // Neither contact button may become the dialog's default, so Enter in edKisi reaches only its
    // returnPressed connection.
    for (QPushButton* b : {buSatirEkle, buSatirCikar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    resize(760, 470);
    // The editor opens on a fresh customer from TMusteriDeposu::YeniMusteri() until MusteriAc
    // loads a stored one.
    YeniMusteri();
}

QLineEdit* TformMusteri::satirAlani(const char* ad, const QString& sutun, const QString& ipucu,
                                    int uzunluk) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(ad));
    e->setMaxLength(uzunluk);
    // Only a field given a tip gets the alan property and a tooltip; the two special-code fields
    // pass none and so stay unnamed.
    if (!ipucu.isEmpty()) {
        e->setProperty("alan", sutun);
        e->setToolTip(ipucu);
    }
    // Registering here is what lets alanlariDoldur and alanlariKilitle reach the field.
    m_alanlar.append({e, sutun});
    // textEdited fires only on user edits, not on setText, so loading a record marks nothing
    // changed.
    connect(e, &QLineEdit::textEdited, this, [this, sutun](const QString& t) {
        m_kayit.setDeger(sutun, t);
        setDegisti(true);
    });
    return e;
}

QPlainTextEdit* TformMusteri::metinAlani(const char* ad, const QString& sutun, const QString& ipucu,
                                         int uzunluk) {
    auto* m = new QPlainTextEdit(this);
    m->setObjectName(QLatin1String(ad));
    m->setTabChangesFocus(true);  // Tab walks the form; Enter makes a new line
    if (!ipucu.isEmpty()) {
        m->setProperty("alan", sutun);
        m->setToolTip(ipucu);
    }
    MemoSiniri(m, uzunluk);
    m_alanlar.append({m, sutun});
    // textChanged also fires on setPlainText, so loads and read-only editors are skipped, and text
    // equal to the record's value is not taken as a change.
    connect(m, &QPlainTextEdit::textChanged, this, [this, m, sutun] {
        if (m_yukleniyor || m->isReadOnly()) return;
        if (m->toPlainText() == m_kayit.metin(sutun)) return;
        m_kayit.setDeger(sutun, m->toPlainText());
        setDegisti(true);
    });
    return m;
}

void TformMusteri::alanlariOlustur() {
    edMUSTERI_KOD = satirAlani("edMUSTERI_KOD", MUSTERI_KOD, QStringLiteral("Kod"), 50);
    edMUSTERI_AD = satirAlani("edMUSTERI_AD", MUSTERI_AD, QStringLiteral("Ad"), 200);
    edMUSTERI_VERGI_DAIRE = satirAlani("edMUSTERI_VERGI_DAIRE", MUSTERI_VERGI_DAIRE,
                                       QStringLiteral("Vergi Dairesi"), 10);
    edMUSTERI_VERGI_NO =
        satirAlani("edMUSTERI_VERGI_NO", MUSTERI_VERGI_NO, QStringLiteral("Vergi Numarası"), 50);
    edOZEL_KOD1 = satirAlani("edOZEL_KOD1", OZEL_KOD1, {}, 50);
    edOZEL_KOD2 = satirAlani("edOZEL_KOD2", OZEL_KOD2, {}, 50);
    edMUSTERI_TELEFON1 =
        satirAlani("edMUSTERI_TELEFON1", MUSTERI_TELEFON1, QStringLiteral("Telefon"), 50);
    edMUSTERI_FAKS = satirAlani("edMUSTERI_FAKS", MUSTERI_FAKS, QStringLiteral("Faks"), 50);
    edMUSTERI_EPOSTA =
        satirAlani("edMUSTERI_EPOSTA", MUSTERI_EPOSTA, QStringLiteral("E-posta"), 50);
    edMUSTERI_WEB = satirAlani("edMUSTERI_WEB", MUSTERI_WEB, QStringLiteral("Web"), 50);

    memoMUSTERI_ADRES =
        metinAlani("memoMUSTERI_ADRES", MUSTERI_ADRES, QStringLiteral("Adres"), 200);
    memoMUSTERI_ADRES->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The description has no tip; a fixed-width font without wrapping keeps its lines as typed.
    memoMUSTERI_ACIKLAMA = metinAlani("memoMUSTERI_ACIKLAMA", MUSTERI_ACIKLAMA, {}, 2000);
    memoMUSTERI_ACIKLAMA->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoMUSTERI_ACIKLAMA->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TformMusteri::kisiAlanlariniOlustur() {
    listKisiler = new QListWidget(this);
    listKisiler->setObjectName(QStringLiteral("listKisiler"));
    edKisi = new QLineEdit(this);
    edKisi->setObjectName(QStringLiteral("edKisi"));
    edKisi->setToolTip(QStringLiteral("İlgili Kişiler"));
    edKisi->setMaxLength(200);
    buSatirEkle = new QPushButton(QStringLiteral("Ekle"), this);
    buSatirEkle->setObjectName(QStringLiteral("buSatirEkle"));
    buSatirCikar = new QPushButton(QStringLiteral("Çıkar"), this);
    buSatirCikar->setObjectName(QStringLiteral("buSatirCikar"));
    connect(buSatirEkle, &QPushButton::clicked, this, &TformMusteri::buSatirEkleClick);
    connect(buSatirCikar, &QPushButton::clicked, this, &TformMusteri::buSatirCikarClick);
    // Enter in the entry box adds the contact; it does not close the window.
    connect(edKisi, &QLineEdit::returnPressed, this, &TformMusteri::buSatirEkleClick);
}

QWidget* TformMusteri::sayfalar() {
    pcSayfalar = new QTabWidget(this);
    pcSayfalar->setObjectName(QStringLiteral("pcSayfalar"));
    pcSayfalar->addTab(genelSayfa(), QStringLiteral("Genel"));
    // The description editor fills its own tab alone.
    auto* aciklama = new QWidget(pcSayfalar);
    (new QVBoxLayout(aciklama))->addWidget(memoMUSTERI_ACIKLAMA);
    pcSayfalar->addTab(aciklama, QStringLiteral("Açıklama"));
    return pcSayfalar;
}

QWidget* TformMusteri::genelSayfa() {
    // The customer and the contacts on the left, how to reach them on the right.
    auto* genel = new QWidget(pcSayfalar);
    auto* gl = new QHBoxLayout(genel);
    auto* grpMusteri = new QGroupBox(QStringLiteral("Müşteri"), genel);
    auto* fm = new QFormLayout(grpMusteri);
    fm->addRow(QStringLiteral("Kod:"), edMUSTERI_KOD);
    fm->addRow(QStringLiteral("Ad:"), edMUSTERI_AD);
    fm->addRow(QStringLiteral("Vergi Dairesi:"), edMUSTERI_VERGI_DAIRE);
    fm->addRow(QStringLiteral("Vergi Nu.:"), edMUSTERI_VERGI_NO);
    fm->addRow(QStringLiteral("Özel Kod-1:"), edOZEL_KOD1);
    fm->addRow(QStringLiteral("Özel Kod-2:"), edOZEL_KOD2);
    auto* kisiKutusu = new QWidget(grpMusteri);
    auto* kl = new QVBoxLayout(kisiKutusu);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->addWidget(listKisiler, 1);
    auto* girisSatiri = new QHBoxLayout;
    girisSatiri->addWidget(edKisi, 1);
    girisSatiri->addWidget(buSatirEkle);
    girisSatiri->addWidget(buSatirCikar);
    kl->addLayout(girisSatiri);
    fm->addRow(QStringLiteral("İlgili Kişiler:"), kisiKutusu);
    auto* grpIletisim = new QGroupBox(QStringLiteral("İletişim Bilgileri"), genel);
    auto* fi = new QFormLayout(grpIletisim);
    fi->addRow(QStringLiteral("Telefon:"), edMUSTERI_TELEFON1);
    fi->addRow(QStringLiteral("Faks:"), edMUSTERI_FAKS);
    fi->addRow(QStringLiteral("E-Posta:"), edMUSTERI_EPOSTA);
    fi->addRow(QStringLiteral("Web:"), edMUSTERI_WEB);
    fi->addRow(QStringLiteral("Adres:"), memoMUSTERI_ADRES);
    gl->addWidget(grpMusteri, 1);
    gl->addWidget(grpIletisim, 1);
    return genel;
}

TSonuc TformMusteri::MusteriAc(int anahtar, TKayitGezgini gezgin) {
    // Thin wrapper over the base class's Ac; gezgin defaults to empty when there is no list to
    // step through.
    return Ac(anahtar, std::move(gezgin));
}

void TformMusteri::YeniMusteri(TAnaKayit kayit) {
    Yeni(std::move(kayit));
}

QWidget* TformMusteri::ilkAlan() const {
    return edMUSTERI_KOD;
}

void TformMusteri::alanlariDoldur() {
    for (const auto& [w, sutun] : m_alanlar) {
        // qobject_cast picks the setter for each editor kind; each entry in m_alanlar is one of
        // the two.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(m_kayit.metin(sutun));
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(m_kayit.metin(sutun));
    }
    // The contacts are parsed from their column and shown with no row selected, and the entry box
    // is emptied.
    m_kisiler.Oku(m_kayit.metin(MUSTERI_KISILER));
    kisileriGoster(-1);
    edKisi->clear();
}

void TformMusteri::ekZorunluIsaretle() {
    // Whether contacts are required is asked of the depot each time this hook runs, then the entry
    // box's mark follows.
    m_kisilerZorunlu = m_depo.KisilerZorunlu();
    KisilerZorunluIsaretle();
}

void TformMusteri::kisileriGoster(int secili) {
    // Rebuilds the whole list; a secili outside the rows, such as -1, leaves no row current.
    listKisiler->clear();
    listKisiler->addItems(m_kisiler.kisiler());
    if (secili >= 0 && secili < listKisiler->count()) listKisiler->setCurrentRow(secili);
}

void TformMusteri::alanlariKilitle(bool salt) {
    for (const auto& [w, sutun] : m_alanlar) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(salt);
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setReadOnly(salt);
        SaltOkunurZemin(w, salt);
    }
    // The contact controls are locked along with the bound fields, and both contact buttons are
    // disabled outright.
    edKisi->setReadOnly(salt);
    SaltOkunurZemin(edKisi, salt);
    SaltOkunurZemin(listKisiler, salt);
    buSatirEkle->setEnabled(!salt);
    buSatirCikar->setEnabled(!salt);
}

void TformMusteri::KisilerZorunluIsaretle() {
    const bool duzenlenebilir = !m_kayit.erpKaydi();
    // Example: contacts required, none entered, editable row: edKisi is marked; once one contact
    // is added the next call clears the mark. ERP rows are never marked.
    ZorunluYap(edKisi, m_kisilerZorunlu && m_kisiler.sayi() == 0 && duzenlenebilir);
}

void TformMusteri::buSatirEkleClick() {
    // ERP rows take no contact changes even if the button's slot is reached.
    if (m_kayit.erpKaydi()) return;
    bool eklendi = false;
    const int i = m_kisiler.Ekle(edKisi->text(), &eklendi);
    // A negative index means nothing was taken; the entry box keeps its text.
    if (i < 0) return;
    kisileriGoster(i);
    edKisi->clear();
    edKisi->setFocus();
    KisilerZorunluIsaretle();
    // An index with eklendi false still selects that row and clears the box, but the record is not
    // marked changed.
    if (eklendi) setDegisti(true);
}

void TformMusteri::buSatirCikarClick() {
    if (m_kayit.erpKaydi()) return;
    const int i = listKisiler->currentRow();
    // Needs a current row that is also selected; a current but unselected row removes nothing.
    if (i < 0 || !listKisiler->currentItem() || !listKisiler->currentItem()->isSelected()) return;
    // Cikar answers the row to select next, which kisileriGoster selects only when it is in range.
    const int sonraki = m_kisiler.Cikar(i);
    kisileriGoster(sonraki);
    KisilerZorunluIsaretle();
    setDegisti(true);
}

// Stepping away from a customer stores it without asking for contacts: only
// "&Tamam" insists on them.
bool TformMusteri::kayitDenetle(bool adimda) {
    // The common required fields are checked first; failing them stops before the contacts rule.
    if (!ZorunluAlanlariDenetle(this)) return false;
    // Example: on &Tamam (adimda false) with contacts required, an empty list and a non-ERP row,
    // the store is refused and the focus goes to the entry box.
    if (!adimda && m_kisilerZorunlu && m_kisiler.sayi() == 0 && !m_kayit.erpKaydi()) {
        UyariVer(this, QStringLiteral("Lütfen \"İlgili Kişiler\" alanını doldurun!"));
        edKisi->setFocus();
        return false;
    }
    return true;
}

void TformMusteri::kayitTamamla(TAnaKayit& k) {
    // Contact edits live only in m_kisiler until here, when they are written into the record about
    // to be stored.
    k.setDeger(MUSTERI_KISILER, m_kisiler.Yaz());
}
