/*
 * This is the dialog where the user enters the Logo connection fields and table code, checks the
 * connection, and starts a customer or product synchronisation. The fields are filled from the
 * stored settings when the dialog is built. They are written back only after Logo accepts them,
 * either through the check or through a run's baglandi signal. Runs go through the single
 * TLogoEsitlemeIsi the dialog owns. Its signals fill the log, progress bar and counters, and bitti
 * turns the buttons back on and emits esitlemeBitti. Closing during a run asks for a cancel and
 * closes only once bitti arrives; closing during a connection check is ignored.
 */
#include "erp/ui/formlogodanal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"

TformLogodanAl::TformLogodanAl(QWidget* parent) : QDialog(parent) {
    // FormCreate
    setWindowTitle(ProgramAdi());
    setObjectName(QStringLiteral("formLogodanAl"));
    auto* kok = new QVBoxLayout(this);
    kok->addWidget(baslikBandi());
    kok->addWidget(veritabaniGrubu());
    kok->addWidget(secimGrubu());
    kok->addWidget(bilgiGrubu(), 1);
    kok->addWidget(AyiriciCizgiOlustur(this));
    kok->addLayout(altSatir());
    resize(560, 640);

    // The password is read from the same settings along with the other fields. The fields stay
    // editable, and runs use what they hold at that moment.
    const TLogoAyarlari a = TLogoAyarlari::Oku(dm1->ayarlar().ortak(), dm1->ayarlar().korunan());
    edSunucu->setText(a.sunucu);
    edVeritabani->setText(a.veritabaniAdi);
    edKullaniciAdi->setText(a.kullaniciAdi);
    edKullaniciParola->setText(a.parola);
    edTabloYilKodu->setText(a.tabloYilKodu);
    isiKur();
    dugmeleriBagla();
}

void TformLogodanAl::isiKur() {
    // Created once and reused for every run. The dialog, as its parent, deletes it.
    m_is = new TLogoEsitlemeIsi(this);
    connect(m_is, &TLogoEsitlemeIsi::gunluk, this, &TformLogodanAl::GunlugeYaz);
    connect(m_is, &TLogoEsitlemeIsi::ilerleme, this, [this](int deger, int enCok) {
        // qMax keeps the range non-empty. With enCok 0 the range becomes 0..1 at value 0, which
        // shows an empty bar instead of Qt's busy indicator for a 0..0 range.
        pbIlerleme->setRange(0, qMax(1, enCok));
        pbIlerleme->setValue(enCok == 0 ? 0 : deger);
    });
    connect(m_is, &TLogoEsitlemeIsi::sayacMetni, laSayaclar, &QLabel::setText);
    connect(m_is, &TLogoEsitlemeIsi::baglandi, this, [this](bool acik, const QString& neden) {
        if (acik) {
            // The settings are stored only once Logo has accepted them.
            ayarlariYaz();
            return;
        }
        // A refused connection is told in the log, not left as a silent nothing.
        const QString satir = QStringLiteral("Logo sunucusuna bağlantı SAĞLANAMADI!");
        GunlugeYaz(satir);
        if (!neden.isEmpty() && neden != satir) GunlugeYaz(neden);
        // This flag keeps the bitti handler from showing an error dialog for a failure already
        // logged here. The handler resets it.
        m_baglantiYok = true;
    });
    connect(m_is, &TLogoEsitlemeIsi::bitti, this,
            [this](bool basarili, const QString& mesaj, int silinen, int eklenen, int guncellenen) {
                // A failed run can still have stored rows, because the rows before a failing row
                // stay. So any non-zero counter marks the data as changed.
                if (silinen + eklenen + guncellenen > 0) m_veriDegisti = true;
                calisiyor(false);
                // A row or the database that failed gets the standard error display; the
                // expected stops and a refused connection are in the log already.
                if (!basarili && !m_baglantiYok && !TLogoEsitleme::LogdaSoylenenDurusMu(mesaj))
                    HataGoster(this, mesaj);
                m_baglantiYok = false;
                emit esitlemeBitti(basarili);
                // m_bitinceKapat is set when the user confirmed closing during a run.
                // QDialog::reject is called directly because the overridden reject would otherwise
                // start the confirmation again.
                if (m_bitinceKapat) {
                    m_bitinceKapat = false;
                    QDialog::reject();
                }
            });
}

void TformLogodanAl::dugmeleriBagla() {
    connect(buBaglantiyiKontrolEt, &QPushButton::clicked, this,
            &TformLogodanAl::buBaglantiyiKontrolEtClick);
    connect(buEsitleMusteriler, &QPushButton::clicked, this,
            &TformLogodanAl::buEsitleMusterilerClick);
    connect(buEsitleUrunler, &QPushButton::clicked, this, &TformLogodanAl::buEsitleUrunlerClick);
    connect(buIptal, &QPushButton::clicked, this, &TformLogodanAl::buIptalClick);
    // This goes to the overridden reject, so Kapat during a run asks for a cancel instead of
    // closing.
    connect(buKapat, &QPushButton::clicked, this, &TformLogodanAl::reject);
}

QWidget* TformLogodanAl::baslikBandi() {
    auto* paBaslik = new QFrame(this);
    paBaslik->setObjectName(QStringLiteral("paBaslik"));
    auto* baslikDuzen = new QHBoxLayout(paBaslik);
    auto* ikon = new QLabel(paBaslik);
    ikon->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(32, 32));
    auto* baslik = new QLabel(QStringLiteral("Logo'dan Veri Al"), paBaslik);
    baslikDuzen->addWidget(ikon);
    baslikDuzen->addWidget(baslik, 1);
    return paBaslik;
}

QWidget* TformLogodanAl::veritabaniGrubu() {
    auto* grupVt = new QGroupBox(QStringLiteral("Veritabanı Bilgileri"), this);
    auto* vtDuzen = new QFormLayout(grupVt);
    edSunucu = new QLineEdit(grupVt);
    edVeritabani = new QLineEdit(grupVt);
    edKullaniciAdi = new QLineEdit(grupVt);
    edKullaniciParola = new QLineEdit(grupVt);
    edKullaniciParola->setEchoMode(QLineEdit::Password);
    vtDuzen->addRow(QStringLiteral("Logo Sunucu Adı:"), edSunucu);
    vtDuzen->addRow(QStringLiteral("Veritabanı:"), edVeritabani);
    vtDuzen->addRow(QStringLiteral("Kullanıcı Adı:"), edKullaniciAdi);
    vtDuzen->addRow(QStringLiteral("Parola:"), edKullaniciParola);
    buBaglantiyiKontrolEt = new QPushButton(QStringLiteral("Bağlantıyı Kontrol Et"), grupVt);
    vtDuzen->addRow(QString(), buBaglantiyiKontrolEt);
    return grupVt;
}

QWidget* TformLogodanAl::secimGrubu() {
    auto* grupSecim = new QGroupBox(QStringLiteral("Alınacak Veri Seçimi"), this);
    auto* secimDuzen = new QFormLayout(grupSecim);
    edTabloYilKodu = new QLineEdit(grupSecim);
    edTabloYilKodu->setMaximumWidth(80);
    secimDuzen->addRow(QStringLiteral("Tablo Yıl Kodu:"), edTabloYilKodu);
    auto* dugmeler = new QHBoxLayout;
    buEsitleMusteriler =
        new QPushButton(QStringLiteral("Müşteri Verilerini Eşitlemeyle Al"), grupSecim);
    buEsitleUrunler = new QPushButton(QStringLiteral("Ürün Bilgilerini Eşitlemeyle Al"), grupSecim);
    dugmeler->addWidget(buEsitleMusteriler);
    dugmeler->addWidget(buEsitleUrunler);
    secimDuzen->addRow(dugmeler);
    return grupSecim;
}

QWidget* TformLogodanAl::bilgiGrubu() {
    // The log, the progress and the counters of a run.
    auto* grupBilgi = new QGroupBox(QStringLiteral("Eşitleme Bilgileri"), this);
    auto* bilgiDuzen = new QVBoxLayout(grupBilgi);
    memoGunluk = new QPlainTextEdit(grupBilgi);
    memoGunluk->setReadOnly(true);
    memoGunluk->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoGunluk->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoGunluk->setMinimumHeight(160);
    pbIlerleme = new QProgressBar(grupBilgi);
    // A range of 0..1 at value 0 shows an empty bar before the first run.
    pbIlerleme->setRange(0, 1);
    pbIlerleme->setValue(0);
    laSayaclar = new QLabel(grupBilgi);
    bilgiDuzen->addWidget(memoGunluk, 1);
    bilgiDuzen->addWidget(pbIlerleme);
    bilgiDuzen->addWidget(laSayaclar);
    return grupBilgi;
}

QLayout* TformLogodanAl::altSatir() {
    auto* alt = new QHBoxLayout;
    alt->addStretch(1);
    buIptal = new QPushButton(QStringLiteral("İptal"), this);
    // Cancel stays off until a synchronisation starts; calisiyor turns it on.
    buIptal->setEnabled(false);
    buKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    alt->addWidget(buIptal);
    alt->addWidget(buKapat);
    return alt;
}

void TformLogodanAl::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // FormShow
    FormStilUygula(this);
    // The counters of an earlier run are cleared each time the dialog is shown.
    laSayaclar->clear();
}

TLogoAyarlari TformLogodanAl::alanlar() const {
    TLogoAyarlari a;
    a.sunucu = edSunucu->text();
    a.veritabaniAdi = edVeritabani->text();
    a.kullaniciAdi = edKullaniciAdi->text();
    // The fields are read as they are now, including unsaved edits, so a check or run uses what is
    // on screen.
    a.parola = edKullaniciParola->text();
    a.tabloYilKodu = edTabloYilKodu->text();
    return a;
}

void TformLogodanAl::ayarlariYaz() {
    const TSonuc s = alanlar().Yaz(dm1->ayarlar().ortak(), dm1->ayarlar().korunan());
    // A failure to store the settings is only logged; the run or check carries on.
    if (!s) GunlugeYaz(s.mesaj());
}

void TformLogodanAl::GunlugeYaz(const QString& metin) {
    memoGunluk->appendPlainText(metin);
    memoGunluk->verticalScrollBar()->setValue(memoGunluk->verticalScrollBar()->maximum());
}

void TformLogodanAl::buBaglantiyiKontrolEtClick() {
    // Connecting may wait for the server's answer: on a thread of its own, while the
    // window keeps repainting and answering (its buttons off meanwhile).
    const TLogoKaynagi kaynak{alanlar(), m_sqlite};
    bool acik = false;
    QThread* t = QThread::create([kaynak, &acik] {
        const QString ad = QStringLiteral("logo-kontrol");
        {
            const TDegerSonucu<QSqlDatabase> k = LogoBaglantisiAc(kaynak, ad);
            acik = k.basarili();
            if (acik) {
                QSqlDatabase db = k.deger();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(ad);
    });
    // The nested event loop keeps the window painting while the thread connects, and it quits on
    // finished.
    QEventLoop dongu;
    connect(t, &QThread::finished, &dongu, &QEventLoop::quit);
    calisiyor(true);
    // This flag makes reject and closeEvent ignore closing while this method is still inside its
    // event loop.
    m_kontrolEdiliyor = true;
    t->start();
    dongu.exec();
    // acik is written on the thread, so it is read only after wait() has seen the thread end.
    // Deleting the thread also needs it to have ended.
    t->wait();
    delete t;
    m_kontrolEdiliyor = false;
    calisiyor(false);
    if (acik) {
        ayarlariYaz();
        BilgiVer(this, QStringLiteral("Logo sunucusuna bağlantı sağlandı."));
    } else {
        UyariVer(this, QStringLiteral("Logo sunucusuna bağlantı SAĞLANAMADI!"));
    }
}

void TformLogodanAl::buEsitleMusterilerClick() {
    esitle(TEsitlemeTuru::Musteriler);
}

void TformLogodanAl::buEsitleUrunlerClick() {
    esitle(TEsitlemeTuru::Urunler);
}

void TformLogodanAl::esitle(TEsitlemeTuru tur) {
    QString neden;
    // Baslat starts nothing when a run is already going or the user lacks the right. The reason is
    // shown, and the buttons stay on.
    if (!m_is->Baslat(tur, {alanlar(), m_sqlite}, dm1->vt().baglanti().connectionName(),
                      edTabloYilKodu->text(), &neden)) {
        UyariVer(this, neden);
        return;
    }
    // The buttons are turned off only once a run has started; the bitti handler turns them on
    // again.
    calisiyor(true);
}

void TformLogodanAl::buIptalClick() {
    // This also guards the call from calisirkenKapat, which may come when no run is going.
    if (!m_is->calisiyor()) return;
    m_is->IptalEt();
    // Turned off so a cancel is asked only once. The bitti handler's calisiyor(false) leaves it
    // off.
    buIptal->setEnabled(false);
    GunlugeYaz(QStringLiteral("İptal istendi; saklanmakta olan parça bitince eşitleme duracak."));
}

void TformLogodanAl::calisiyor(bool evet) {
    for (QWidget* w :
         {static_cast<QWidget*>(buBaglantiyiKontrolEt), static_cast<QWidget*>(buEsitleMusteriler),
          static_cast<QWidget*>(buEsitleUrunler), static_cast<QWidget*>(buKapat)})
        w->setEnabled(!evet);
    // Only a synchronisation can be cancelled, not the connection check.
    buIptal->setEnabled(evet && m_is->calisiyor());
}

bool TformLogodanAl::calisirkenKapat() {
    // A second close attempt after the user has confirmed does not ask again.
    if (m_bitinceKapat) return true;  // asked and cancelled already
    // When the user declines, the run goes on and the dialog stays open.
    if (!Dogrula(this, QStringLiteral("Eşitleme sürüyor. İptal edilip pencere kapatılsın mı?")))
        return false;
    m_bitinceKapat = true;
    buIptalClick();
    return true;
}

void TformLogodanAl::reject() {
    // Escape or Kapat during a connection check does nothing; the check ends on its own.
    if (m_kontrolEdiliyor) return;  // the check ends by itself
    if (m_is->calisiyor()) {
        calisirkenKapat();
        return;  // closes when the run has stopped
    }
    QDialog::reject();
}

void TformLogodanAl::closeEvent(QCloseEvent* e) {
    if (m_kontrolEdiliyor || m_is->calisiyor()) {
        // The close event is always ignored while busy. After a confirmed cancel, the dialog
        // closes from the bitti handler.
        if (!m_kontrolEdiliyor) calisirkenKapat();
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}
