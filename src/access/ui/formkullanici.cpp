/*
 * A modal dialog for adding a user or editing an existing one. YeniKullanici or KullaniciAc must
 * set it up before it is shown: they set m_yeni and m_pk, which decide whether the name field is
 * editable and what buTamamClick sends on. On "&Tamam" the fields are gathered into a
 * TKullaniciGirdisi and checked with KullaniciDenetle, then stored with KullaniciKaydet. Check
 * failures appear in the message panel and keep the dialog open; other failures go to an error
 * box; on success the stored key is kept and the dialog accepts.
 */
#include "access/ui/formkullanici.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "access/kullanicilar.h"
#include "core/dm1.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"

TformKullanici::TformKullanici(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formKullanici"));
    setWindowTitle(ProgramAdi());

    labelBaslik = new QLabel(QStringLiteral("Kullanıcı"), this);
    labelBaslik->setObjectName(QStringLiteral("labelBaslik"));
    QFont f = labelBaslik->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    labelBaslik->setFont(f);

    edKULLANICI_AD = new QLineEdit(this);
    edKULLANICI_AD->setObjectName(QStringLiteral("edKULLANICI_AD"));
    edKULLANICI_AD->setMaxLength(20);
    // Disabled by default, so that editing never renames a user; only YeniKullanici enables it.
    edKULLANICI_AD->setEnabled(false);
    edKULLANICI_TAMAD = new QLineEdit(this);
    edKULLANICI_TAMAD->setObjectName(QStringLiteral("edKULLANICI_TAMAD"));
    edKULLANICI_TAMAD->setMaxLength(200);
    edParola = new QLineEdit(this);
    edParola->setObjectName(QStringLiteral("edParola"));
    edParola->setEchoMode(QLineEdit::Password);
    edParola2 = new QLineEdit(this);
    edParola2->setObjectName(QStringLiteral("edParola2"));
    edParola2->setEchoMode(QLineEdit::Password);
    auto* ipucu = new QLabel(QStringLiteral("(En az 4 karakter)"), this);
    ipucu->setEnabled(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Kullanıcı adı:"), edKULLANICI_AD);
    form->addRow(QStringLiteral("Kullanıcı tam adı:"), edKULLANICI_TAMAD);
    auto* parolaSatiri = new QHBoxLayout;
    parolaSatiri->addWidget(edParola, 1);
    parolaSatiri->addWidget(ipucu);
    form->addRow(QStringLiteral("Parola:"), parolaSatiri);
    form->addRow(QStringLiteral("Parola (tekrar):"), edParola2);

    paMesaj = MesajPaneliOlustur(this);

    buTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    buTamam->setObjectName(QStringLiteral("buTamam"));
    buTamam->setDefault(true);
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    buIptal->setObjectName(QStringLiteral("buIptal"));
    buIptal->setAutoDefault(false);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(buTamam);
    dugmeler->addWidget(buIptal);

    auto* l = new QVBoxLayout(this);
    l->addWidget(labelBaslik);
    l->addLayout(form);
    l->addWidget(paMesaj);
    l->addLayout(dugmeler);
    setMinimumWidth(400);

    connect(buTamam, &QPushButton::clicked, this, &TformKullanici::buTamamClick);
    connect(buIptal, &QPushButton::clicked, this, &TformKullanici::buIptalClick);
}

void TformKullanici::YeniKullanici() {
    // Add mode is m_yeni with key 0, which KullaniciKaydet treats as an insert.
    m_yeni = true;
    m_pk = 0;
    edKULLANICI_AD->setEnabled(true);
    edKULLANICI_AD->clear();
    edKULLANICI_TAMAD->clear();
}

// Returns false without a message when no user has exactly this name (KullaniciOku answers pk 0).
// A read failure is shown over the parent, since the dialog itself is not yet visible.
bool TformKullanici::KullaniciAc(const QString& ad) {
    const TDegerSonucu<TKullanici> r = KullaniciOku(ad);
    if (!r) {
        HataGoster(parentWidget(), r.mesaj());
        return false;
    }
    const TKullanici& k = *r;
    if (k.pk == 0) return false;
    m_yeni = false;
    m_pk = k.pk;
    edKULLANICI_AD->setEnabled(false);
    edKULLANICI_AD->setText(k.ad);
    edKULLANICI_TAMAD->setText(k.tamAd);
    // The stored password cannot be shown.
    edParola->clear();
    edParola2->clear();
    return true;
}

QString TformKullanici::kullaniciAdi() const {
    // A new name is trimmed as KullaniciKaydet stores it. A loaded name is returned as it was
    // read.
    return m_yeni ? edKULLANICI_AD->text().trimmed() : edKULLANICI_AD->text();
}

void TformKullanici::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormStilUygula(this);
    // Focus goes to the first enabled field: the name when adding, the full name when editing.
    if (edKULLANICI_AD->isEnabled())
        edKULLANICI_AD->setFocus();
    else if (edKULLANICI_TAMAD->isEnabled())
        edKULLANICI_TAMAD->setFocus();
    else
        edParola->setFocus();
}

void TformKullanici::buTamamClick() {
    paMesaj->clear();
    TKullaniciGirdisi g;
    g.yeni = m_yeni;
    g.pk = m_pk;
    g.ad = edKULLANICI_AD->text();
    g.tamAd = edKULLANICI_TAMAD->text();
    g.parola = edParola->text();
    g.parolaTekrar = edParola2->text();
    // Passwords left empty on an existing user mean the stored one stays; KullaniciDenetle skips
    // the length and match checks then.
    if (const TSonuc s = KullaniciDenetle(g); !s) {
        paMesaj->setText(s.mesaj());
        return;
    }
    const TDegerSonucu<int> r = KullaniciKaydet(g);
    if (!r) {
        // A name taken meanwhile by another administrator is a check like the others.
        if (r.mesaj() == AdKullaniliyorMesaji())
            paMesaj->setText(r.mesaj());
        else
            HataGoster(this, r.mesaj());
        return;
    }
    // After adding, this holds the key the insert produced, so the caller can find the new row.
    m_pk = *r;
    accept();
}

void TformKullanici::buIptalClick() {
    reject();
}
