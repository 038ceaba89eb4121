/*
 * The update dialog builds its labels, progress bar and four buttons, reads the update settings
 * while being constructed, and runs the version check only after its first show, through a
 * zero-delay timer. Each step builds a fresh TGuncelleyici through guncelleyici(), and the
 * updater's status and progress callbacks write into the message label and the progress bar.
 * buGuncelleClick confirms the database connection before updating. On success it swaps "&İptal"
 * for "&Kapat" and "Yeniden Çalıştır", both of which end the program through programiBitir.
 * GuncellemeBildirimiKur wires the main window's timer, action and status pane to a double-click
 * filter and to a background check object that owns its thread.
 */
#include "admin/ui/formguncelle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <climits>
#include <memory>

#include "core/dm1.h"
#include "core/yetki.h"
#include "core/yollar.h"
#include "widgets/gorunum.h"
#include "widgets/mesaj.h"

TformGuncelle::TformGuncelle(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formGuncelle"));
    labelBaslik = new QLabel(QStringLiteral("Uygulama Güncelle"), this);
    labelBaslik->setObjectName(QStringLiteral("labelBaslik"));
    QFont f = labelBaslik->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    labelBaslik->setFont(f);
    laMesaj = new QLabel(this);
    laMesaj->setObjectName(QStringLiteral("laMesaj"));
    laMesaj->setWordWrap(true);
    laMesaj->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label keeps room for five lines of text, so a multi-line check result fits without the
    // layout growing.
    laMesaj->setMinimumHeight(laMesaj->fontMetrics().lineSpacing() * 5);
    laMesaj->setTextInteractionFlags(Qt::TextSelectableByMouse);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    buGuncelle = new QPushButton(QStringLiteral("&Güncelle"), this);
    buGuncelle->setObjectName(QStringLiteral("buGuncelle"));
    buKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    buKapat->setObjectName(QStringLiteral("buKapat"));
    buYenidenCalistir = new QPushButton(QStringLiteral("Yeniden Çalıştır"), this);
    buYenidenCalistir->setObjectName(QStringLiteral("buYenidenCalistir"));
    buIptal = new QPushButton(QStringLiteral("&İptal"), this);
    buIptal->setObjectName(QStringLiteral("buIptal"));
    // Only "&İptal" is visible at first: "&Güncelle" appears when the check offers an installable
    // version, and the other two appear after a successful update. With autoDefault off, these
    // buttons do not become the default when focused, so Enter does not press them.
    for (QPushButton* b : {buGuncelle, buKapat, buYenidenCalistir}) {
        b->setAutoDefault(false);
        b->hide();
    }
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    for (QPushButton* b : {buGuncelle, buYenidenCalistir, buKapat, buIptal}) dugmeler->addWidget(b);

    auto* l = new QVBoxLayout(this);
    l->addWidget(labelBaslik);
    l->addWidget(laMesaj, 1);
    l->addWidget(progressBar);
    l->addLayout(dugmeler);

    connect(buGuncelle, &QPushButton::clicked, this, &TformGuncelle::buGuncelleClick);
    connect(buKapat, &QPushButton::clicked, this, &TformGuncelle::buKapatClick);
    connect(buYenidenCalistir, &QPushButton::clicked, this, &TformGuncelle::buYenidenCalistirClick);
    connect(buIptal, &QPushButton::clicked, this, &QDialog::reject);

    // The default ends the event loop with code 0; a caller can replace it before either closing
    // button is clicked.
    programiBitir = [] { QCoreApplication::exit(0); };
    // m_ayar is read here, before any show, so the first guncelleyici() call already has the
    // installation's settings.
    FormCreate();
    resize(460, 220);
}

TformGuncelle::~TformGuncelle() {
    // If the window goes away while a transfer had pushed the wait cursor, it is popped here so
    // the cursor is not left busy for the whole application.
    if (m_imlec) QApplication::restoreOverrideCursor();
}

void TformGuncelle::FormCreate() {
    setWindowTitle(QStringLiteral("Uygulama Güncelle"));
    m_ayar = TGuncellemeAyarlari::Oku(dm1->ayarlar().ortak());
    GuncellemeAdresi = m_ayar.GuncellemeAdresi();
    laMesaj->setText(QStringLiteral("Uygulama sürümü kontrol ediliyor..."));
}

void TformGuncelle::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // showEvent runs on every show; the flag limits the styling and the check to the first one.
    if (m_gosterildi) return;
    m_gosterildi = true;
    FormStilUygula(this);
    // The check runs once the window is on the screen, so that its first message shows.
    QTimer::singleShot(0, this, &TformGuncelle::FormShow);
}

void TformGuncelle::FormShow() {
    SurumKontrol();
}

void TformGuncelle::mesaj(const QStringList& satirlar) {
    laMesaj->setText(satirlar.join(QLatin1Char('\n')));
    // repaint paints at once instead of scheduling, so lines written by the updater during a
    // blocking call show before that call returns.
    laMesaj->repaint();
}

std::unique_ptr<TGuncelleyici> TformGuncelle::guncelleyici() {
    // The updater is built per call from the current settings, the program folder, the database
    // connection and m_hizmet (systemd unless setHizmetDenetimi changed it). Its callbacks capture
    // this, so it is only held as a local unique_ptr inside the dialog's own methods.
    auto g = std::make_unique<TGuncelleyici>(m_ayar, ProgramDosyalari::Klasor(),
                                             dm1->vt().baglanti(), m_hizmet);
    g->durumYaz = [this](const QString& s) { mesaj({s}); };
    g->ilerleme.basla = [this](qint64 b) { IdHTTP1WorkBegin(b); };
    g->ilerleme.ilerle = [this](qint64 a) { IdHTTP1Work(a); };
    g->ilerleme.bitir = [this] { IdHTTP1WorkEnd(); };
    return g;
}

bool TformGuncelle::SurumDosyasiniAl() {
    const TDegerSonucu<QString> r = guncelleyici()->SurumDosyasiniAl();
    // A failed fetch empties the stored text, so the result of an earlier call is not kept.
    m_surumMetni = r ? *r : QString();
    return r.basarili();
}

QString TformGuncelle::SurumKontrol() {
    // It is cleared first, so a failed check or one with no newer version returns empty.
    m_sunulan.clear();
    const TSurumDurumu d = guncelleyici()->SurumKontrol(SurumNumarasi());
    QStringList satirlar = d.MesajSatirlari();
    const bool paket = ProgramDosyalari::PaketKurulumuMu(ProgramDosyalari::Klasor());
    if (d.tur == TSurumDurumu::YeniSurum) {
        m_sunulan = d.sunulan;
        // A package installation gets an extra note in the message, and "&Güncelle" stays hidden
        // for it.
        if (paket)
            satirlar << QString()
                     << QStringLiteral(
                            "Bu kurulum sistem paketinden çalışıyor; yeni sürümü "
                            "paket yöneticisi kurar (apt update, apt upgrade).");
    }
    mesaj(satirlar);
    // All three conditions must hold. For example, an administrator on a package installation with
    // a newer version offered sees the message but no button.
    buGuncelle->setVisible(!m_sunulan.isEmpty() && !paket && YoneticiMi());
    return m_sunulan;
}

void TformGuncelle::buGuncelleClick() {
    // The button is hidden at once so it cannot be pressed again while the update runs, and
    // nothing in this window shows it again.
    buGuncelle->hide();
    // The updater is handed the database connection, so the connection is confirmed before any
    // updater is built or anything is downloaded.
    if (const TSonuc b = dm1->vt().BaglantiyiSagla(); !b) {
        mesaj({b.mesaj()});
        HataGoster(this, b.mesaj());
        return;
    }
    std::unique_ptr<TGuncelleyici> g = guncelleyici();
    const TSonuc s = g->Guncelle(m_sunulan);
    if (!s) {
        // "&İptal" stays; the update can be tried again when the window opens again.
        mesaj({s.mesaj()});
        HataGoster(this, s.mesaj());
        return;
    }
    buIptal->hide();
    buKapat->show();
    buYenidenCalistir->show();
    QStringList satirlar{QStringLiteral("Uygulama başarıyla güncellenmiştir."),
                         QStringLiteral("Güncel sürüm: ") + m_sunulan,
                         QStringLiteral("Uygulamayı kapatıp yeniden çalıştırınız...")};
    // The warnings the updater collected go below the success lines.
    satirlar << g->uyarilar();
    mesaj(satirlar);
}

void TformGuncelle::buKapatClick() {
    // The dialog is closed before the program is told to end.
    accept();
    if (programiBitir) programiBitir();
}

void TformGuncelle::buYenidenCalistirClick() {
    // The program is started from the installation folder, which now holds the updated file,
    // before the running copy ends.
    ProgramDosyalari::Baslat(
        QDir(ProgramDosyalari::Klasor()).filePath(ProgramDosyalari::Program()));
    accept();
    if (programiBitir) programiBitir();
}

void TformGuncelle::IdHTTP1WorkBegin(qint64 beklenen) {
    // The flag makes the override cursor get pushed once even if a second begin comes without an
    // end, so the single restore in the end handler balances it.
    if (!m_imlec) QApplication::setOverrideCursor(Qt::WaitCursor);
    m_imlec = true;
    // A maximum of 0 puts QProgressBar into busy mode, which is used for an unknown or oversized
    // length. For example, -1 gives busy mode, while 5000000 gives a maximum of 5000000.
    progressBar->setMaximum(beklenen > 0 && beklenen <= INT_MAX ? int(beklenen) : 0);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
    progressBar->repaint();
}

void TformGuncelle::IdHTTP1Work(qint64 alinan) {
    // In busy mode the value is left alone; otherwise the count is clamped to INT_MAX to match the
    // int range.
    if (progressBar->maximum() > 0) progressBar->setValue(int(qMin<qint64>(alinan, INT_MAX)));
}

void TformGuncelle::IdHTTP1WorkEnd() {
    if (m_imlec) QApplication::restoreOverrideCursor();
    m_imlec = false;
    progressBar->setTextVisible(false);
    progressBar->repaint();
}

namespace {
// A double click on the status pane opens the update window.
class TCiftTiklama : public QObject {
  public:
    TCiftTiklama(QObject* ust, std::function<void()> islev)
        : QObject(ust), m_islev(std::move(islev)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // Double clicks are consumed and run the action; every other event goes on to the pane.
        if (e->type() == QEvent::MouseButtonDblClick) {
            m_islev();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> m_islev;
};

// The main window's check, on a thread of its own: the window takes input while
// the server answers (or does not), and the outcome comes back to the window's
// thread as the notice. A check still running when the notice goes (the window
// closes) is stopped and waited for.
class TOtomatikKontrol : public QObject {
  public:
    TOtomatikKontrol(QLabel* bildirim, TGuncellemeAyarlari ayar, QString mevcut)
        : QObject(bildirim) {
        setObjectName(QStringLiteral("guncellemeKontrolu"));
        // The result lives in a shared pointer held by both the thread's lambda and the finished
        // handler, so neither depends on the other's lifetime.
        auto durum = std::make_shared<TSurumDurumu>();
        m_is = QThread::create([ayar = std::move(ayar), mevcut = std::move(mevcut), durum] {
            // The thread's updater gets no folder, database or service control; it only asks the
            // server for the version.
            TGuncelleyici g(ayar, QString(), QSqlDatabase(), nullptr);
            *durum = g.SurumKontrol(mevcut);
        });
        // With this object as context, the handler runs on the window's thread, where touching the
        // label is allowed. The deleteLater that follows reaches the destructor with the thread
        // already finished.
        connect(m_is, &QThread::finished, this, [this, bildirim, durum] {
            if (durum->tur == TSurumDurumu::YeniSurum) {
                bildirim->setToolTip(QStringLiteral("Yazılımın yeni sürümü var: ") +
                                     durum->sunulan);
                bildirim->show();
            }
            deleteLater();
        });
        m_is->start();
    }
    ~TOtomatikKontrol() override {
        // requestInterruption only sets a flag that the running code may check. wait then blocks
        // until the thread ends, and only then is the QThread deleted.
        m_is->requestInterruption();
        m_is->wait();
        delete m_is;
    }

  private:
    QThread* m_is;
};
}  // namespace

void GuncellemeBildirimiKur(QTimer* timerGuncelle, QLabel* statusGuncelleme,
                            QAction* actionGuncelle, QWidget* anaPencere) {
    auto ac = [anaPencere] {
        // For non-administrators, neither the action nor the double click opens anything.
        if (!YoneticiMi()) return;
        // QPointer turns null if the dialog is deleted during the nested exec loop, and delete on
        // a null pointer does nothing.
        QPointer<TformGuncelle> f = new TformGuncelle(anaPencere);
        f->exec();
        delete f;
    };
    actionGuncelle->setEnabled(true);
    QObject::connect(actionGuncelle, &QAction::triggered, anaPencere, ac);
    // The filter is the pane's child, so it lives exactly as long as the pane.
    statusGuncelleme->installEventFilter(new TCiftTiklama(statusGuncelleme, ac));
    QObject::connect(
        timerGuncelle, &QTimer::timeout, anaPencere, [timerGuncelle, statusGuncelleme] {
            // Once, a minute after start.
            timerGuncelle->stop();
            // The timer is stopped before the rights check, so a tick for a non-administrator also
            // ends the timer.
            if (!YoneticiMi()) return;
            // No variable holds the object: the pane owns it, and it deletes itself once its
            // thread finishes. The settings are read here on the window's thread and then copied
            // into the thread.
            new TOtomatikKontrol(statusGuncelleme, TGuncellemeAyarlari::Oku(dm1->ayarlar().ortak()),
                                 SurumNumarasi());
        });
}
