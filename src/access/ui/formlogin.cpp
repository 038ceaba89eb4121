/*
 * A sign-in dialog built from a title band, a database group, a user group, a message panel and a
 * button row, then filled from the installation's and the user's settings files. Pressing OK
 * checks the fields and then takes one of two paths. In accounts mode the user's own database
 * account signs in. Otherwise the dialog connects with the stored database password, creating a
 * missing local file on request, upgrades the schema, checks for a newer program file, signs the
 * user in and shows any warnings. Each step writes its reason to the panel and stops the click by
 * returning false. The steps share dm1's settings, connection and session, and only a full sign-in
 * ends in accept().
 */
#include "access/ui/formlogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "access/hesaplar.h"
#include "access/kullanicilar.h"
#include "access/oturum.h"
#include "core/dm1.h"
#include "core/dmveritabani.h"
#include "core/vtolustur.h"
#include "core/yollar.h"
#include "update/guncelleme.h"
#include "update/uygulamaguncelle.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"

namespace {

// Connecting and upgrading block the window; show that it is working.
struct TBeklemeImleci {
    // The constructor sets the wait cursor and the destructor restores it, so every return out of
    // buTamamClick, early or not, puts the cursor back.
    TBeklemeImleci() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBeklemeImleci() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// The builder methods create the member widgets, so they must run before etiketleriHizala reads
// their form layouts and baglantilariKur connects them. FormCreate comes last because it writes
// into those widgets.
TformLogin::TformLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formLogin"));
    QWidget* banner = bant();
    QWidget* grupVt = veritabaniGrubu();
    QWidget* grupK = kullaniciGrubu();
    etiketleriHizala({grupVt, grupK});
    paMesaj = MesajPaneliOlustur(this);
    QLayout* dugmeler = dugmeSatiri();

    auto* govde = new QVBoxLayout;
    govde->setContentsMargins(10, 8, 10, 10);
    govde->addWidget(grupVt);
    govde->addWidget(grupK);
    govde->addWidget(paMesaj);
    govde->addLayout(dugmeler);
    // The outer layout has no margins or spacing so the band reaches the window's edges; the body
    // layout carries its own margins instead.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(banner);
    l->addLayout(govde);
    baglantilariKur();

    FormCreate();
    setMinimumWidth(460);
}

QWidget* TformLogin::bant() {
    // The program's name and version on a coloured band.
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("paBanner"));
    banner->setFixedHeight(72);
    banner->setStyleSheet(
        QStringLiteral("#paBanner { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 "
                       "#2f5d8a, stop:1 #8fb3d9); }"));
    labelBaslik = new QLabel(banner);
    labelBaslik->setObjectName(QStringLiteral("labelBaslik"));
    labelBaslik->setStyleSheet(QStringLiteral("color: white; font-size: 22pt; font-weight: bold;"));
    auto* golge = new QGraphicsDropShadowEffect(labelBaslik);
    golge->setOffset(2, 2);
    golge->setBlurRadius(4);
    golge->setColor(QColor(0, 0, 0, 160));
    labelBaslik->setGraphicsEffect(golge);
    labelSurum = new QLabel(banner);
    labelSurum->setObjectName(QStringLiteral("labelSurum"));
    labelSurum->setStyleSheet(QStringLiteral("color: white;"));
    auto* bl = new QVBoxLayout(banner);
    bl->setContentsMargins(14, 6, 14, 6);
    bl->addWidget(labelBaslik);
    // The version sits right-aligned under the title inside the 72-pixel band.
    bl->addWidget(labelSurum, 0, Qt::AlignRight);
    return banner;
}

QWidget* TformLogin::veritabaniGrubu() {
    auto* grupVt = new QGroupBox(QStringLiteral("Veritabanı Sunucu Bilgisi"), this);
    edSunucuAdi = new QLineEdit(grupVt);
    edSunucuAdi->setObjectName(QStringLiteral("edSunucuAdi"));
    edVeritabani = new QLineEdit(grupVt);
    edVeritabani->setObjectName(QStringLiteral("edVeritabani"));
    buVeritabaniSec = new QToolButton(grupVt);
    buVeritabaniSec->setObjectName(QStringLiteral("buVeritabaniSec"));
    buVeritabaniSec->setText(QStringLiteral("..."));
    buVeritabaniSec->setToolTip(QStringLiteral("Yerel veritabanı dosyasını seç"));
    // With NoFocus the browse button stays out of the tab chain set in baglantilariKur.
    buVeritabaniSec->setFocusPolicy(Qt::NoFocus);
    checkYerel = new QCheckBox(QStringLiteral("Yerel veritabanı dosyası (sunucusuz)"), grupVt);
    checkYerel->setObjectName(QStringLiteral("checkYerel"));
    auto* vtSatiri = new QHBoxLayout;
    vtSatiri->setSpacing(2);
    vtSatiri->addWidget(edVeritabani, 1);
    vtSatiri->addWidget(buVeritabaniSec);
    auto* fv = new QFormLayout(grupVt);
    fv->addRow(QStringLiteral("Sunucu adı:"), edSunucuAdi);
    fv->addRow(QStringLiteral("Veritabanı:"), vtSatiri);
    // The empty caption puts the check box under the field column rather than the label column.
    fv->addRow(QString(), checkYerel);
    return grupVt;
}

QWidget* TformLogin::kullaniciGrubu() {
    auto* grupK = new QGroupBox(QStringLiteral("Kullanıcı Bilgisi"), this);
    edKullaniciAdi = new QLineEdit(grupK);
    edKullaniciAdi->setObjectName(QStringLiteral("edKullaniciAdi"));
    edKullaniciParola = new QLineEdit(grupK);
    edKullaniciParola->setObjectName(QStringLiteral("edKullaniciParola"));
    edKullaniciParola->setEchoMode(QLineEdit::Password);
    auto* fk = new QFormLayout(grupK);
    fk->addRow(QStringLiteral("Kullanıcı adı:"), edKullaniciAdi);
    fk->addRow(QStringLiteral("Parola:"), edKullaniciParola);
    return grupK;
}

void TformLogin::etiketleriHizala(std::initializer_list<QWidget*> gruplar) {
    // Both groups line their fields up on one label column.
    const int etiket = qMax(fontMetrics().horizontalAdvance(QStringLiteral("Kullanıcı adı:")),
                            fontMetrics().horizontalAdvance(QStringLiteral("Veritabanı:"))) +
                       8;
    for (QWidget* grup : gruplar) {
        // The static_cast relies on each passed group having a QFormLayout, which veritabaniGrubu
        // and kullaniciGrubu set. The null checks skip rows whose label item is missing or is not
        // a widget.
        auto* f = static_cast<QFormLayout*>(grup->layout());
        for (int i = 0; i < f->rowCount(); ++i)
            if (auto* it = f->itemAt(i, QFormLayout::LabelRole))
                if (auto* w = it->widget()) w->setMinimumWidth(etiket);
    }
}

QLayout* TformLogin::dugmeSatiri() {
    buTamam = new QPushButton(QStringLiteral("&Tamam"), this);
    buTamam->setObjectName(QStringLiteral("buTamam"));
    // As the default button, Tamam is pressed by Enter in any field; the other two buttons set
    // autoDefault off so focus on them does not take Enter over.
    buTamam->setDefault(true);
    buTamam->setAutoDefault(true);
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    buIptal->setObjectName(QStringLiteral("buIptal"));
    buIptal->setAutoDefault(false);
    buYenidenCalistir = new QPushButton(QStringLiteral("Yeniden Çalıştır"), this);
    buYenidenCalistir->setObjectName(QStringLiteral("buYenidenCalistir"));
    buYenidenCalistir->setAutoDefault(false);
    // The restart button stays hidden until UygulamayiGuncelle reports a replaced program file.
    buYenidenCalistir->hide();
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(buYenidenCalistir);
    dugmeler->addStretch(1);
    dugmeler->addWidget(buTamam);
    dugmeler->addWidget(buIptal);
    return dugmeler;
}

void TformLogin::baglantilariKur() {
    setTabOrder(edSunucuAdi, edVeritabani);
    setTabOrder(edVeritabani, checkYerel);
    setTabOrder(checkYerel, edKullaniciAdi);
    setTabOrder(edKullaniciAdi, edKullaniciParola);
    setTabOrder(edKullaniciParola, buTamam);
    setTabOrder(buTamam, buIptal);

    connect(buTamam, &QPushButton::clicked, this, &TformLogin::buTamamClick);
    // Cancel just rejects, so the dialog closes without a sign-in.
    connect(buIptal, &QPushButton::clicked, this, &QDialog::reject);
    connect(buYenidenCalistir, &QPushButton::clicked, this, &TformLogin::buYenidenCalistirClick);
    // toggled fires only when the state actually changes, which is why FormCreate also calls
    // checkYerelClick itself.
    connect(checkYerel, &QCheckBox::toggled, this, &TformLogin::checkYerelClick);
    connect(buVeritabaniSec, &QToolButton::clicked, this, &TformLogin::buVeritabaniSecClick);
}

void TformLogin::FormCreate() {
    setWindowTitle(ProgramAdi());
    labelBaslik->setText(ProgramAdi());
    labelSurum->setText(QStringLiteral("Sürüm: ") + SurumNumarasi());
    TAyarDosyasi& ortak = dm1->ayarlar().ortak();
    // A user who may not write the installation's file keeps server and database in
    // the user's own file.
    KisiselKatmaniBagla(ortak, dm1->ayarlar().kisisel());
    edSunucuAdi->setText(VeritabaniAnahtarlari::Sunucu.oku(ortak));
    edVeritabani->setText(
        VeritabaniAnahtarlari::VeritabaniYolu(ortak, Yollar::VarsayilanVeritabani()));
    // Only a stored 1 means the local embedded file; any other value means a server.
    checkYerel->setChecked(VeritabaniAnahtarlari::Yerel.oku(ortak) == 1);
    // If the box stays unchecked, setChecked emits no toggled signal, so the enabled states are
    // set explicitly here.
    checkYerelClick();
    // The last signed-in user name comes from the user's own file, written by oturumAc and
    // hesaplaGirisYap.
    edKullaniciAdi->setText(
        dm1->ayarlar().kisisel().oku(QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi")));
}

void TformLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // FormShow runs on the first show only; a later show event leaves the focus wherever the user
    // put it.
    if (!m_gosterildi) {
        m_gosterildi = true;
        FormShow();
    }
}

void TformLogin::FormShow() {
    FormStilUygula(this);
    // No user names are offered before a sign-in: the list would tell anybody at
    // this computer who may log in.
    QLineEdit* ilkBos = edKullaniciParola;
    // Focus goes to the first empty field in this order: the server (only while it is enabled,
    // i.e. not in local mode), the database, the user name, and otherwise the password. With all
    // three saved, the password field gets the focus.
    if (edSunucuAdi->isEnabled() && edSunucuAdi->text().isEmpty())
        ilkBos = edSunucuAdi;
    else if (edVeritabani->text().isEmpty())
        ilkBos = edVeritabani;
    else if (edKullaniciAdi->text().isEmpty())
        ilkBos = edKullaniciAdi;
    ilkBos->setFocus(Qt::OtherFocusReason);
}

void TformLogin::checkYerelClick() {
    const bool yerel = checkYerel->isChecked();
    // Local mode needs no server name, and only local mode offers the file browser.
    edSunucuAdi->setEnabled(!yerel);
    buVeritabaniSec->setEnabled(yerel);
}

void TformLogin::buVeritabaniSecClick() {
    // The save dialog lets the user name a file that does not exist yet, which
    // YerelVeritabaniHazirla can then create. DontConfirmOverwrite stops it asking about an
    // existing file that is only being opened.
    const QString yol = QFileDialog::getSaveFileName(
        this, QStringLiteral("Veritabanı Dosyası"), edVeritabani->text(),
        QStringLiteral("Firebird veritabanı (*.fdb);;Tüm dosyalar (*)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    // A cancelled dialog returns an empty path and leaves the field as it was.
    if (!yol.isEmpty()) edVeritabani->setText(QDir::toNativeSeparators(yol));
}

void TformLogin::MesajYaz(const QString& metin) {
    paMesaj->setText(metin);
}

void TformLogin::MesajEkle(const QString& satir) {
    // The first line replaces an empty panel; later lines follow a newline.
    paMesaj->setText(paMesaj->text().isEmpty() ? satir
                                               : paMesaj->text() + QLatin1Char('\n') + satir);
}

QString TformLogin::Mesaj() const {
    return paMesaj->text();
}

template <typename T>
bool TformLogin::ayarYaz(bool ortak, const TAyarAnahtari<T>& anahtar, const QString& deger) {
    // Forwards the key's section and name to the string overload.
    return ayarYaz(ortak, anahtar.bolum(), anahtar.ad(), deger);
}

bool TformLogin::ayarYaz(bool ortak, const QString& bolum, const QString& anahtar,
                         const QString& deger) {
    // ortak true writes the installation's file; false writes the user's own file.
    TAyarDosyasi& dosya = ortak ? dm1->ayarlar().ortak() : dm1->ayarlar().kisisel();
    QString hata;
    if (dosya.yaz(bolum, anahtar, deger, &hata)) return true;
    // The settings file's own reason is shown when it gives one, otherwise a message naming the
    // file's path. The false return stops the calling step.
    HataGoster(this, hata.isEmpty() ? QStringLiteral("Ayar dosyası yazılamadı: %1").arg(dosya.yol())
                                    : hata);
    return false;
}

bool TformLogin::YerelVeritabaniHazirla(QString& yol) {
    // The absolute path goes back through the reference; veritabaninaBaglan shows it and saves it.
    yol = QFileInfo(yol).absoluteFilePath();
    // An existing file needs nothing more, even if it is empty or not a database; the connection
    // attempt decides that.
    if (QFileInfo::exists(yol)) return true;
    if (!Dogrula(this,
                 QStringLiteral(
                     "Veritabanı dosyası bulunamadı:\n%1\n\nBoş bir veritabanı oluşturulsun mu?")
                     .arg(QDir::toNativeSeparators(yol)))) {
        // A declined offer stops the login with a short reason on the panel.
        MesajYaz(QStringLiteral("Veritabanı dosyası bulunamadı!"));
        return false;
    }
    // Without the initial password the administrator could not be seeded and
    // nobody could sign in to the new database.
    if (dm1->ayarlar().korunan().YoneticiIlkParolasi().isEmpty()) {
        MesajYaz(QStringLiteral(
            "Yöneticinin ilk parolası bu kurulumda ayarlanmamış; veritabanı oluşturulmadı!"));
        return false;
    }
    // The new file is created with the same protected database password that veritabaninaBaglan
    // then connects with.
    TBaglantiBilgisi b;
    b.yerel = true;
    b.veritabani = yol;
    b.parola = dm1->ayarlar().korunan().VeritabaniParolasi();
    QString hata;
    if (!VeritabaniDosyasiOlustur(b, &hata)) {
        MesajYaz(QStringLiteral("Veritabanı oluşturulamadı!"));
        return false;
    }
    return true;
}

bool TformLogin::UygulamayiGuncelle() {
    // The leading :: calls the free function rather than this member of the same name. It is given
    // the open connection, the program folder, the public key from the installation's update
    // settings and the running version.
    const TUygulamaGuncellemesi g = ::UygulamayiGuncelle(
        dm1->vt().baglanti(), ProgramDosyalari::Klasor(),
        TGuncellemeAyarlari::Oku(dm1->ayarlar().ortak()).acikAnahtar, SurumNumarasi());
    // A true return tells the caller to stop the login; false lets it go on.
    switch (g.tur) {
        // Nothing newer is stored, so the login goes on.
        case TUygulamaGuncellemesi::Yok:
            return false;
        case TUygulamaGuncellemesi::Reddedildi:
            // A file whose signature does not hold is never run; the user goes on
            // working with the program as it is.
            HataGoster(this, g.mesaj);
            return false;
        case TUygulamaGuncellemesi::Hata:
            // The login stops; the next press of "&Tamam" tries again.
            HataGoster(this, g.mesaj);
            return true;
        case TUygulamaGuncellemesi::Guncellendi:
            break;
    }
    // After a replacement, OK is disabled and the restart button appears, so this session cannot
    // sign in with the old program still running.
    MesajYaz(QStringLiteral("Uygulama güncellendi..."));
    MesajEkle(QStringLiteral("Güncel sürüm için uygulamayı yeniden çalıştırınız..."));
    buTamam->setEnabled(false);
    buYenidenCalistir->show();
    return true;
}

void TformLogin::buTamamClick() {
    const bool yerel = checkYerel->isChecked();
    if (!alanlarDolu(yerel)) return;
    MesajYaz(QString());
    TBeklemeImleci imlec;
    // Accounts mode applies only to a server connection whose installation key is 1. It runs its
    // own whole sequence and ends the click.
    if (!yerel && VeritabaniAnahtarlari::Hesaplar.oku(dm1->ayarlar().ortak()) == 1) {
        hesaplaGirisYap();
        return;
    }
    if (!veritabaninaBaglan(yerel)) return;
    // A failed upgrade does not stop the login; its reason travels on to oturumAc and
    // uyarilariGoster.
    const QString guncellemeNedeni = semayiGuncelle();
    // 7-8: a newer program file in the database.
    if (UygulamayiGuncelle()) return;
    TGirisSonucu giris;
    if (!oturumAc(guncellemeNedeni, giris)) return;
    uyarilariGoster(guncellemeNedeni, giris);
    // Only a completed sign-in accepts the dialog.
    accept();
}

bool TformLogin::alanlarDolu(bool yerel) {
    // 1-2: the fields that must be there; the database path and the password may be empty.
    if (!yerel && edSunucuAdi->text().isEmpty()) {
        MesajYaz(QStringLiteral("Sunucu adı alanını doldurunuz!"));
        return false;
    }
    if (edKullaniciAdi->text().trimmed().isEmpty()) {
        MesajYaz(QStringLiteral("Kullanıcı adı alanını doldurunuz!"));
        return false;
    }
    return true;
}

bool TformLogin::veritabaninaBaglan(bool yerel) {
    // 3: the Firebird client library is installed with the program's packages, so
    // there is nothing to write beside the program file.

    // 4: connect.
    TBaglantiBilgisi b;
    b.yerel = yerel;
    b.sunucu = edSunucuAdi->text();
    b.veritabani = edVeritabani->text();
    // The database password comes from the protected settings, not from the form.
    b.parola = dm1->ayarlar().korunan().VeritabaniParolasi();
    if (yerel) {
        // This step may create the file; the absolute path it returns is written back into the
        // field with native separators.
        if (!YerelVeritabaniHazirla(b.veritabani)) return false;
        edVeritabani->setText(QDir::toNativeSeparators(b.veritabani));
    }
    // On failure the generic message is followed by the protected settings' read error, when there
    // is one.
    if (!dm1->vt().Baglan(b)) {
        MesajYaz(QStringLiteral("Veritabanına bağlantı sağlanamadı!"));
        // Most often in a system installation: the password could not be read.
        const QString gizli = dm1->ayarlar().korunan().OkumaHatasi();
        if (!gizli.isEmpty()) MesajEkle(gizli);
        return false;
    }
    // 5: the path (and the engine) that the connection used.
    if (!ayarYaz(true, VeritabaniAnahtarlari::Veritabani, b.veritabani)) return false;
    if (!ayarYaz(true, VeritabaniAnahtarlari::Yerel, AyarMetni(yerel ? 1 : 0))) return false;
    return true;
}

QString TformLogin::semayiGuncelle() {
    // 6: the schema. A failed step leaves it as it is and the login goes on; its
    // reason is kept, since a sign-in that then fails most often fails because of it
    // (a new database stops before its administrator is seeded).
    QString guncellemeNedeni;
    {
        QString hata;
        // VeritabaniniGuncelle returns the version it reached. For example, reaching 5 when
        // SonSurum is 7 and giving no error yields "Veritabanı güncellenemedi (sürüm 5):
        // bilinmeyen hata".
        const int surum = VeritabaniniGuncelle(&hata);
        if (surum < TdmVeritabani::SonSurum())
            guncellemeNedeni = QStringLiteral("Veritabanı güncellenemedi (sürüm %1): %2")
                                   .arg(surum)
                                   .arg(hata.isEmpty() ? QStringLiteral("bilinmeyen hata") : hata);
    }
    return guncellemeNedeni;
}

bool TformLogin::oturumAc(const QString& guncellemeNedeni, TGirisSonucu& giris) {
    // 9-12: the user.
    const QString ad = edKullaniciAdi->text().trimmed();
    // The trimmed name is written back so the field matches what is checked and saved.
    edKullaniciAdi->setText(ad);
    giris = KullaniciGirisi(ad, edKullaniciParola->text());
    if (!giris.bulundu) {
        // When sign-in fails, a schema upgrade failure is reported first, then the sign-in's own
        // error, then the generic wrong-name-or-password text.
        if (!guncellemeNedeni.isEmpty())
            MesajYaz(guncellemeNedeni);
        else if (!giris.hata.isEmpty())
            MesajYaz(giris.hata);
        else
            MesajYaz(QStringLiteral("Kullanıcı adı veya parola hatalı!"));
        return false;
    }
    // 13: the sign-in state.
    dm1->oturum().Ac(giris.kullanici, giris.yetki);
    // 14: what the next start offers.
    if (!ayarYaz(false, QStringLiteral("LOGIN"), QStringLiteral("KullaniciAdi"), ad)) return false;
    if (!ayarYaz(true, VeritabaniAnahtarlari::Sunucu, edSunucuAdi->text())) return false;
    return true;
}

void TformLogin::hesaplaGirisYap() {
    // Accounts mode: the user's own database account checks the password; this
    // computer holds no database administrator's password.
    TBaglantiBilgisi b;
    // Only server and database are filled in; this path is reached only when local mode is off.
    b.sunucu = edSunucuAdi->text();
    b.veritabani = edVeritabani->text();
    const QString ad = edKullaniciAdi->text().trimmed();
    edKullaniciAdi->setText(ad);
    const QString kLogin = QStringLiteral("LOGIN");
    // The role used at the last sign-in is read from the user's own file and handed to
    // HesapGirisi.
    const QString oncekiRol = dm1->ayarlar().kisisel().oku(kLogin, QStringLiteral("Rol"));
    const THesapGirisi g = HesapGirisi(dm1->vt(), b, ad, edKullaniciParola->text(), oncekiRol);
    if (!g.giris.bulundu) {
        MesajYaz(g.giris.hata.isEmpty() ? QStringLiteral("Kullanıcı adı veya parola hatalı!")
                                        : g.giris.hata);
        return;
    }
    // Evaluation is short-circuited: the owner upgrade runs only for an older schema, and the
    // password change only when required. Either failure closes the connection opened by
    // HesapGirisi, so nothing half-signed-in remains.
    if ((g.semaSurumu < TdmVeritabani::SonSurum() && !semayiSahibiyleGuncelle(b, g)) ||
        (g.parolaDegismeli && !yeniParolaBelirle())) {
        dm1->vt().BaglantiyiKapat();
        return;
    }
    if (UygulamayiGuncelle()) return;
    // The session opens only after both checks and the update check have passed.
    dm1->oturum().Ac(g.giris.kullanici, g.giris.yetki);
    // Four writes run in order, and the first failure returns before accept. The role is saved so
    // the next sign-in can offer it.
    if (!ayarYaz(false, kLogin, QStringLiteral("KullaniciAdi"), ad) ||
        !ayarYaz(false, kLogin, QStringLiteral("Rol"), g.rol) ||
        !ayarYaz(true, VeritabaniAnahtarlari::Sunucu.bolum(), VeritabaniAnahtarlari::Sunucu.ad(),
                 b.sunucu) ||
        !ayarYaz(true, VeritabaniAnahtarlari::Veritabani.bolum(),
                 VeritabaniAnahtarlari::Veritabani.ad(), b.veritabani))
        return;
    accept();
}

bool TformLogin::semayiSahibiyleGuncelle(const TBaglantiBilgisi& b, const THesapGirisi& g) {
    // Only the database's owner changes the schema.
    if (g.giris.yetki != 1) {
        MesajYaz(
            QStringLiteral("Veritabanı bu programın beklediğinden eski bir sürümde; "
                           "güncellenmesi için yöneticinize başvurun."));
        return false;
    }
    bool tamam = false;
    // Asked once and used for this upgrade only: never stored.
    const QString parola = QInputDialog::getText(
        this, QStringLiteral("Veritabanı Güncellemesi"),
        QStringLiteral("Veritabanının güncellenmesi gerekiyor. Veritabanı yöneticisinin "
                       "(SYSDBA) parolası:"),
        QLineEdit::Password, QString(), &tamam);
    // Cancelling or giving an empty password leaves the schema as it is and stops the sign-in.
    if (!tamam || parola.isEmpty()) {
        MesajYaz(QStringLiteral("Veritabanı güncellenmedi."));
        return false;
    }
    // The user's own connection is copied first so it can be restored after the owner's session.
    const TBaglantiBilgisi hesap = dm1->vt().baglantiBilgisi();
    TBaglantiBilgisi sahip = b;
    // The owner connects to the same server and database as SYSDBA with the typed password.
    sahip.kullanici = QStringLiteral("SYSDBA");
    sahip.parola = parola;
    QString hata;
    if (!dm1->vt().Baglan(sahip, &hata)) {
        MesajYaz(hata);
        return false;
    }
    const QString neden = semayiGuncelle();
    // Back to the user's own account, whatever the upgrade did.
    const bool geriDondu = dm1->vt().Baglan(hesap, &hata);
    if (!neden.isEmpty() || !geriDondu) {
        MesajYaz(neden.isEmpty() ? hata : neden);
        return false;
    }
    return true;
}

bool TformLogin::yeniParolaBelirle() {
    // The loop repeats until a new password is accepted or either prompt is cancelled. Cancelling
    // falls through to the refusal message.
    for (;;) {
        bool tamam = false;
        const QString p1 = QInputDialog::getText(
            this, QStringLiteral("Yeni Parola"),
            QStringLiteral("Tek kullanımlık parolanızı değiştirmelisiniz. Yeni parola:"),
            QLineEdit::Password, QString(), &tamam);
        if (!tamam) break;
        const QString p2 = QInputDialog::getText(this, QStringLiteral("Yeni Parola"),
                                                 QStringLiteral("Yeni parola (tekrar):"),
                                                 QLineEdit::Password, QString(), &tamam);
        if (!tamam) break;
        // The length is checked before the match, and either error asks for both entries again.
        if (p1.size() < kEnKisaParola) {
            HataGoster(this, QStringLiteral("Parola en az 4 karakter uzunluğunda olmalı!"));
            continue;
        }
        if (p1 != p2) {
            HataGoster(this, QStringLiteral("Parola, tekrarı ile uyuşmuyor!"));
            continue;
        }
        // A failure reported by the server ends the attempt without asking again.
        const TSonuc s = KendiHesapParolasiniDegistir(dm1->vt(), p1);
        if (!s) {
            HataGoster(this, s.mesaj());
            return false;
        }
        return true;
    }
    MesajYaz(QStringLiteral("Parolanızı değiştirmeden giriş yapılamaz."));
    return false;
}

void TformLogin::uyarilariGoster(const QString& guncellemeNedeni, const TGirisSonucu& giris) {
    // Signed in, with something the user should know; the window closes right after,
    // so the text also goes through the message interface.
    QStringList uyarilar;
    if (!guncellemeNedeni.isEmpty()) uyarilar << guncellemeNedeni;
    if (!giris.uyari.isEmpty()) uyarilar << giris.uyari;
    // Only an administrator can put the installation's file right.
    if (giris.yetki == 1) {
        const QString izin = dm1->ayarlar().korunan().IzinUyarisi();
        if (!izin.isEmpty()) uyarilar << izin;
    }
    if (!uyarilar.isEmpty()) {
        // Warnings go both to the panel and to a message box, since the dialog closes right after.
        MesajYaz(uyarilar.join(QLatin1Char('\n')));
        UyariVer(this, uyarilar.join(QLatin1Char('\n')));
    }
}

void TformLogin::buYenidenCalistirClick() {
    // Not through dm1's launcher: the new program must not inherit the database file.
    ProgramDosyalari::Baslat(
        QDir(ProgramDosyalari::Klasor()).filePath(ProgramDosyalari::Program()));
    // Rejecting closes the login without a sign-in, so the old program does not carry on.
    reject();
}
