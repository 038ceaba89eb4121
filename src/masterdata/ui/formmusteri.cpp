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

TformMusteri::TformMusteri(QWidget* ust) : QDialog(ust) {
    setObjectName(QStringLiteral("formMusteri"));
    setWindowTitle(Tdm1::ProgramAdi());
    auto* kok = new QVBoxLayout(this);

    QHBoxLayout* baslik = nullptr;
    kok->addWidget(AnaVeriBasligi(this, QStringLiteral("Müşteri"), &baslik));
    buKayitIlk = GezinmeDugmesi(this, 1);
    buKayitOnceki = GezinmeDugmesi(this, 2);
    buKayitSonraki = GezinmeDugmesi(this, 3);
    buKayitSon = GezinmeDugmesi(this, 4);
    int yon = 1;
    for (QToolButton* b : {buKayitIlk, buKayitOnceki, buKayitSonraki, buKayitSon}) {
        baslik->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, yon] { buKayitIlkClick(yon); });
        ++yon;
    }

    auto satirEd = [this](const char* ad, const QString& sutun, const QString& ipucu, int uzunluk) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(ad));
        e->setMaxLength(uzunluk);
        if (!ipucu.isEmpty()) {
            e->setProperty("alan", sutun);
            e->setToolTip(ipucu);
        }
        m_alanlar.append({e, sutun});
        connect(e, &QLineEdit::textEdited, this, [this, sutun](const QString& t) {
            m_kayit.setDeger(sutun, t);
            setDegisti(true);
        });
        return e;
    };
    edMUSTERI_KOD = satirEd("edMUSTERI_KOD", MUSTERI_KOD, QStringLiteral("Kod"), 50);
    edMUSTERI_AD = satirEd("edMUSTERI_AD", MUSTERI_AD, QStringLiteral("Ad"), 200);
    edMUSTERI_VERGI_DAIRE =
        satirEd("edMUSTERI_VERGI_DAIRE", MUSTERI_VERGI_DAIRE, QStringLiteral("Vergi Dairesi"), 10);
    edMUSTERI_VERGI_NO =
        satirEd("edMUSTERI_VERGI_NO", MUSTERI_VERGI_NO, QStringLiteral("Vergi Numarası"), 50);
    edOZEL_KOD1 = satirEd("edOZEL_KOD1", OZEL_KOD1, {}, 50);
    edOZEL_KOD2 = satirEd("edOZEL_KOD2", OZEL_KOD2, {}, 50);
    edMUSTERI_TELEFON1 =
        satirEd("edMUSTERI_TELEFON1", MUSTERI_TELEFON1, QStringLiteral("Telefon"), 50);
    edMUSTERI_FAKS = satirEd("edMUSTERI_FAKS", MUSTERI_FAKS, QStringLiteral("Faks"), 50);
    edMUSTERI_EPOSTA = satirEd("edMUSTERI_EPOSTA", MUSTERI_EPOSTA, QStringLiteral("E-posta"), 50);
    edMUSTERI_WEB = satirEd("edMUSTERI_WEB", MUSTERI_WEB, QStringLiteral("Web"), 50);

    auto memo = [this](const char* ad, const QString& sutun, const QString& ipucu, int uzunluk) {
        auto* m = new QPlainTextEdit(this);
        m->setObjectName(QLatin1String(ad));
        m->setTabChangesFocus(true);  // Tab walks the form; Enter makes a new line
        if (!ipucu.isEmpty()) {
            m->setProperty("alan", sutun);
            m->setToolTip(ipucu);
        }
        MemoSiniri(m, uzunluk);
        m_alanlar.append({m, sutun});
        connect(m, &QPlainTextEdit::textChanged, this, [this, m, sutun] {
            if (m_yukleniyor || m->isReadOnly()) return;
            if (m->toPlainText() == m_kayit.metin(sutun)) return;
            m_kayit.setDeger(sutun, m->toPlainText());
            setDegisti(true);
        });
        return m;
    };
    memoMUSTERI_ADRES = memo("memoMUSTERI_ADRES", MUSTERI_ADRES, QStringLiteral("Adres"), 200);
    memoMUSTERI_ADRES->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoMUSTERI_ACIKLAMA = memo("memoMUSTERI_ACIKLAMA", MUSTERI_ACIKLAMA, {}, 2000);
    memoMUSTERI_ACIKLAMA->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoMUSTERI_ACIKLAMA->setLineWrapMode(QPlainTextEdit::NoWrap);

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

    pcSayfalar = new QTabWidget(this);
    pcSayfalar->setObjectName(QStringLiteral("pcSayfalar"));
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
    pcSayfalar->addTab(genel, QStringLiteral("Genel"));
    auto* aciklama = new QWidget(pcSayfalar);
    (new QVBoxLayout(aciklama))->addWidget(memoMUSTERI_ACIKLAMA);
    pcSayfalar->addTab(aciklama, QStringLiteral("Açıklama"));
    kok->addWidget(pcSayfalar, 1);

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
    for (QPushButton* b : {buTamam, buIptal, buSatirEkle, buSatirCikar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    alt->addWidget(buTamam);
    alt->addWidget(buIptal);
    kok->addLayout(alt);
    connect(buTamam, &QPushButton::clicked, this, &TformMusteri::buTamamClick);
    connect(buIptal, &QPushButton::clicked, this, &TformMusteri::buIptalClick);

    resize(760, 470);
    YeniMusteri();
}

TSonuc TformMusteri::MusteriAc(int anahtar, TKayitGezgini gezgin) {
    TAnaKayit k;
    if (const TSonuc s = m_depo.Yukle(anahtar, k); !s) return s;
    m_kayit = std::move(k);
    m_gezgin = std::move(gezgin);
    m_degisti = false;
    alanlariGoster();
    return {};
}

void TformMusteri::YeniMusteri(TAnaKayit kayit) {
    m_kayit = std::move(kayit);
    m_kayit.yeni = true;
    m_gezgin = {};
    m_degisti = false;
    alanlariGoster();
}

void TformMusteri::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_gosterildi) return;
    m_gosterildi = true;
    FormStilUygula(this);
    SaltOkunurAyarla();
    edMUSTERI_KOD->setFocus();
}

void TformMusteri::alanlariGoster() {
    m_yukleniyor = true;
    for (const auto& [w, sutun] : m_alanlar) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(m_kayit.metin(sutun));
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(m_kayit.metin(sutun));
    }
    m_kisiler.Oku(m_kayit.metin(MUSTERI_KISILER));
    kisileriGoster(-1);
    edKisi->clear();
    laKayitNu->setText(m_kayit.yeni ? QString() : m_kayit.metin(PK_MUSTERILER));
    m_yukleniyor = false;
    SaltOkunurAyarla();
    ZorunluAlanlariIsaretle(QString(Tablo), this);
    m_kisilerZorunlu = m_depo.KisilerZorunlu();
    KisilerZorunluIsaretle();
    setDegisti(m_degisti);
}

void TformMusteri::kisileriGoster(int secili) {
    listKisiler->clear();
    listKisiler->addItems(m_kisiler.kisiler());
    if (secili >= 0 && secili < listKisiler->count()) listKisiler->setCurrentRow(secili);
}

void TformMusteri::SaltOkunurAyarla() {
    const bool salt = m_kayit.erpKaydi();
    for (const auto& [w, sutun] : m_alanlar) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(salt);
        if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setReadOnly(salt);
        SaltOkunurZemin(w, salt);
    }
    edKisi->setReadOnly(salt);
    SaltOkunurZemin(edKisi, salt);
    SaltOkunurZemin(listKisiler, salt);
    buSatirEkle->setEnabled(!salt);
    buSatirCikar->setEnabled(!salt);
    const bool gezinme = !m_kayit.yeni && m_gezgin != nullptr;
    for (QToolButton* b : {buKayitIlk, buKayitOnceki, buKayitSonraki, buKayitSon})
        b->setEnabled(gezinme);
}

void TformMusteri::KisilerZorunluIsaretle() {
    const bool duzenlenebilir = !m_kayit.erpKaydi();
    ZorunluYap(edKisi, m_kisilerZorunlu && m_kisiler.sayi() == 0 && duzenlenebilir);
}

void TformMusteri::setDegisti(bool d) {
    m_degisti = d;
    buTamam->setEnabled(m_degisti || m_kayit.yeni);
}

void TformMusteri::buSatirEkleClick() {
    if (m_kayit.erpKaydi()) return;
    bool eklendi = false;
    const int i = m_kisiler.Ekle(edKisi->text(), &eklendi);
    if (i < 0) return;
    kisileriGoster(i);
    edKisi->clear();
    edKisi->setFocus();
    KisilerZorunluIsaretle();
    if (eklendi) setDegisti(true);
}

void TformMusteri::buSatirCikarClick() {
    if (m_kayit.erpKaydi()) return;
    const int i = listKisiler->currentRow();
    if (i < 0 || !listKisiler->currentItem() || !listKisiler->currentItem()->isSelected()) return;
    const int sonraki = m_kisiler.Cikar(i);
    kisileriGoster(sonraki);
    KisilerZorunluIsaretle();
    setDegisti(true);
}

bool TformMusteri::kaydet() {
    if (!ZorunluAlanlariDenetle(this)) return false;
    if (m_kisilerZorunlu && m_kisiler.sayi() == 0 && !m_kayit.erpKaydi()) {
        UyariVer(this, QStringLiteral("Lütfen \"İlgili Kişiler\" alanını doldurun!"));
        edKisi->setFocus();
        return false;
    }
    TAnaKayit k = m_kayit;
    k.setDeger(MUSTERI_KISILER, m_kisiler.Yaz());
    if (const TSonuc s = m_depo.Kaydet(k); !s) {
        HataGoster(this, s.mesaj());
        return false;
    }
    m_kayit = std::move(k);
    m_degisti = false;
    return true;
}

void TformMusteri::buTamamClick() {
    if (!buTamam->isEnabled()) return;
    if (!kaydet()) return;
    emit kayitSaklandi(m_kayit.deger(PK_MUSTERILER).toInt());
    accept();
}

void TformMusteri::buIptalClick() {
    reject();
}

void TformMusteri::buKayitIlkClick(int yon) {
    if (!m_gezgin || m_kayit.yeni) return;
    // Leaving the row stores it with its pending changes, the contacts included.
    int saklanan = 0;
    if (buTamam->isEnabled()) {
        if (!ZorunluAlanlariDenetle(this)) return;
        TAnaKayit k = m_kayit;
        k.setDeger(MUSTERI_KISILER, m_kisiler.Yaz());
        if (const TSonuc s = m_depo.Kaydet(k); !s) {
            HataGoster(this, s.mesaj());
            return;
        }
        m_kayit = std::move(k);
        m_degisti = false;
        saklanan = m_kayit.deger(PK_MUSTERILER).toInt();
    }
    // Told after the step: the list moves from the row where the user saw it.
    const int anahtar = m_gezgin(yon);
    if (saklanan > 0) emit kayitSaklandi(saklanan);
    if (anahtar <= 0) return;
    TAnaKayit k;
    if (const TSonuc s = m_depo.Yukle(anahtar, k); !s) {
        HataGoster(this, s.mesaj());
        return;
    }
    m_kayit = std::move(k);
    m_degisti = false;
    alanlariGoster();
}
