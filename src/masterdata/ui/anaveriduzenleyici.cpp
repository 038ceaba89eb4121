/*
 * Serves as the base dialog for editing one master-data record. A derived editor builds its layout
 * with basligiKur and altSatiriKur, which create the buttons the later calls enable. It then calls
 * Ac, which loads a stored record and takes a navigator, or Yeni. Both end in alanlariGoster,
 * which fills the fields and sets the read-only state, the required marks and "&Tamam". kaydet
 * checks, completes and stores a copy of m_kayit and adopts it only on success. "&Tamam" and the
 * step buttons both store through it and emit kayitSaklandi.
 */
#include "masterdata/ui/anaveriduzenleyici.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "masterdata/ui/anaveriform.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"
#include "widgets/zorunlu.h"

TAnaVeriDuzenleyici::TAnaVeriDuzenleyici(const TAnaTablo& tablo, QWidget* ust)
    : QDialog(ust), m_tablo(tablo) {
    setWindowTitle(ProgramAdi());
}

QHBoxLayout* TAnaVeriDuzenleyici::basligiKur(QVBoxLayout* kok, const QString& baslik) {
    QHBoxLayout* l = nullptr;
    kok->addWidget(AnaVeriBasligi(this, baslik, &l));
    // The numbers 1 to 4 here match the direction each button's lambda passes on.
    buKayitIlk = GezinmeDugmesi(this, 1);
    buKayitOnceki = GezinmeDugmesi(this, 2);
    buKayitSonraki = GezinmeDugmesi(this, 3);
    buKayitSon = GezinmeDugmesi(this, 4);
    int yon = 1;
    for (QToolButton* b : {buKayitIlk, buKayitOnceki, buKayitSonraki, buKayitSon}) {
        l->addWidget(b);
        // `yon` is captured by value per iteration, so each button keeps its own direction.
        connect(b, &QToolButton::clicked, this, [this, yon] { buKayitIlkClick(yon); });
        ++yon;
    }
    return l;
}

void TAnaVeriDuzenleyici::altSatiriKur(QVBoxLayout* kok) {
    kok->addWidget(AyiriciCizgiOlustur(this));
    auto* alt = new QHBoxLayout;
    alt->addWidget(new QLabel(QStringLiteral("Kayıt Nu.:"), this));
    laKayitNu = new QLabel(this);
    laKayitNu->setObjectName(QStringLiteral("laKayitNu"));
    alt->addWidget(laKayitNu);
    alt->addStretch(1);
    buTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    buTamam->setObjectName(QStringLiteral("buTamam"));
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    buIptal->setObjectName(QStringLiteral("buIptal"));
    for (QPushButton* b : {buTamam, buIptal}) {
        // With neither button a default, Enter in a field does not trigger "&Tamam" or "&İptal"
        // through the dialog's default-button handling.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    alt->addWidget(buTamam);
    alt->addWidget(buIptal);
    kok->addLayout(alt);
    connect(buTamam, &QPushButton::clicked, this, &TAnaVeriDuzenleyici::buTamamClick);
    connect(buIptal, &QPushButton::clicked, this, &TAnaVeriDuzenleyici::buIptalClick);
}

TSonuc TAnaVeriDuzenleyici::Ac(int anahtar, TKayitGezgini gezgin) {
    TAnaKayit k;
    // The record is loaded into a local first, so a failure leaves the shown record and the
    // navigator as they were.
    if (const TSonuc s = depo().Yukle(anahtar, k); !s) return s;
    m_kayit = std::move(k);
    m_gezgin = std::move(gezgin);
    m_degisti = false;
    alanlariGoster();
    return {};
}

void TAnaVeriDuzenleyici::Yeni(TAnaKayit kayit) {
    m_kayit = std::move(kayit);
    // Marking the record new disables navigation, enables "&Tamam" and leaves the record number
    // empty.
    m_kayit.yeni = true;
    m_gezgin = {};
    m_degisti = false;
    alanlariGoster();
}

void TAnaVeriDuzenleyici::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Styling and first focus are applied only on the first show, even if the dialog is shown
    // again.
    if (m_gosterildi) return;
    m_gosterildi = true;
    FormStilUygula(this);
    SaltOkunurAyarla();
    ilkAlan()->setFocus();
}

void TAnaVeriDuzenleyici::alanlariGoster() {
    m_yukleniyor = true;
    alanlariDoldur();
    // A new record has no number yet.
    laKayitNu->setText(m_kayit.yeni ? QString() : m_kayit.metin(m_tablo.anahtar));
    m_yukleniyor = false;
    SaltOkunurAyarla();
    ZorunluAlanlariIsaretle(m_tablo.tablo, this);
    ekZorunluIsaretle();
    setDegisti(m_degisti);
}

void TAnaVeriDuzenleyici::SaltOkunurAyarla() {
    // Records taken over from the ERP lock the fields.
    alanlariKilitle(m_kayit.erpKaydi());
    const bool gezinme = !m_kayit.yeni && m_gezgin != nullptr;
    for (QToolButton* b : {buKayitIlk, buKayitOnceki, buKayitSonraki, buKayitSon})
        b->setEnabled(gezinme);
}

void TAnaVeriDuzenleyici::setDegisti(bool d) {
    m_degisti = d;
    // A new record can be stored even unchanged; a stored one only once something changed.
    buTamam->setEnabled(m_degisti || m_kayit.yeni);
}

bool TAnaVeriDuzenleyici::kayitDenetle(bool) {
    return ZorunluAlanlariDenetle(this);
}

bool TAnaVeriDuzenleyici::kaydet(bool adimda) {
    if (!kayitDenetle(adimda)) return false;
    // Values held outside m_kayit go into the copy only, so a failed store leaves m_kayit as the
    // user left it.
    TAnaKayit k = m_kayit;
    kayitTamamla(k);
    // A conflict with another user keeps the user's changes in the window.
    if (const TSonuc s = depo().Kaydet(k); !s) {
        HataGoster(this, s.mesaj());
        return false;
    }
    m_kayit = std::move(k);
    // The button state is not refreshed here; each caller either closes the dialog or loads
    // another record through alanlariGoster.
    m_degisti = false;
    return true;
}

int TAnaVeriDuzenleyici::saklananAnahtar() const {
    return m_kayit.deger(m_tablo.anahtar).toInt();
}

void TAnaVeriDuzenleyici::buTamamClick() {
    // A direct call, as tests make, does nothing while the button is disabled, just like a click.
    if (!buTamam->isEnabled()) return;
    if (!kaydet(false)) return;
    emit kayitSaklandi(saklananAnahtar());
    accept();
}

void TAnaVeriDuzenleyici::buIptalClick() {
    reject();
}

void TAnaVeriDuzenleyici::buKayitIlkClick(int yon) {
    // A new record, or one opened without a navigator, cannot be stepped away from.
    if (!m_gezgin || m_kayit.yeni) return;
    // Leaving the row stores it with its pending changes.
    int saklanan = 0;
    // New records returned above, so an enabled "&Tamam" here means the record changed.
    if (buTamam->isEnabled()) {
        // A failed store cancels the step and keeps the user on the record.
        if (!kaydet(true)) return;
        saklanan = saklananAnahtar();
    }
    // Told after the step: the list moves from the row where the user saw it.
    const int anahtar = m_gezgin(yon);
    if (saklanan > 0) emit kayitSaklandi(saklanan);
    // A navigator answer of 0 means no current row; the editor stays on the record it shows.
    if (anahtar <= 0) return;
    TAnaKayit k;
    // On a load error the message is shown and the previous record stays in the editor.
    if (const TSonuc s = depo().Yukle(anahtar, k); !s) {
        HataGoster(this, s.mesaj());
        return;
    }
    m_kayit = std::move(k);
    m_degisti = false;
    alanlariGoster();
}
