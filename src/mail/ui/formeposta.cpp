/*
 * A modal compose dialog for e-mailing a stored quote, plus the function that opens it and records
 * the outcome. The constructor fills the fields from a prepared draft. buGonderClick checks the
 * edited draft and prepares the job on the window's thread, then runs Gonder on a QThread of its
 * own. Progress and the final result come back through queued calls on the window's thread, where
 * bitti frees the thread and either accepts or shows the error. While that thread exists, done is
 * refused, so the window and its pointers outlive the work. TeklifiEpostaIleGonder opens the
 * dialog and, after an accepted send, records it.
 */
#include "mail/ui/formeposta.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "quotes/teklifdeposu.h"
#include "widgets/mesaj.h"

TformEposta::TformEposta(const TEpostaTaslagi& taslak, bool smtpVar, QWidget* ust)
    : QDialog(ust), m_taslak(taslak) {
    setObjectName(QStringLiteral("formEposta"));
    setWindowTitle(QStringLiteral("E-posta ile Gönder - ") + taslak.numara);
    // The dialog lives on the stack in TeklifiEpostaIleGonder, and its draft and result are read
    // after exec returns, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* form = new QFormLayout;
    m_kime = new QLineEdit(taslak.alicilar.join(QStringLiteral(", ")), this);
    m_kime->setObjectName(QStringLiteral("editKime"));
    m_bilgi = new QLineEdit(taslak.bilgi.join(QStringLiteral(", ")), this);
    m_bilgi->setObjectName(QStringLiteral("editBilgi"));
    m_konu = new QLineEdit(taslak.konu, this);
    m_konu->setObjectName(QStringLiteral("editKonu"));
    m_metin = new QPlainTextEdit(taslak.metin, this);
    m_metin->setObjectName(QStringLiteral("memoMetin"));
    m_ek = new QLabel(taslak.ekAdi(), this);
    m_ek->setObjectName(QStringLiteral("lblEk"));
    m_xlsx = new QCheckBox(QStringLiteral("Excel dosyasını da ekle"), this);
    m_xlsx->setObjectName(QStringLiteral("cbXlsx"));
    m_xlsx->setChecked(taslak.xlsxEkle);
    form->addRow(QStringLiteral("Kime:"), m_kime);
    form->addRow(QStringLiteral("Bilgi (Cc):"), m_bilgi);
    form->addRow(QStringLiteral("Konu:"), m_konu);
    form->addRow(QStringLiteral("Ek:"), m_ek);
    form->addRow(QString(), m_xlsx);

    m_durum = new QLabel(this);
    m_durum->setObjectName(QStringLiteral("lblDurum"));
    m_durum->setWordWrap(true);
    m_durum->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without a configured server the user learns before sending that the message will only be
    // handed to their mail program.
    if (!smtpVar)
        m_durum->setText(
            QStringLiteral("E-posta sunucusu ayarlanmamış: ileti, ekiyle birlikte "
                           "e-posta programınıza aktarılacak."));
    m_ilerleme = new QProgressBar(this);
    m_ilerleme->setObjectName(QStringLiteral("ilerleme"));
    m_ilerleme->setRange(0, 100);
    m_ilerleme->setVisible(false);

    auto* kutu = new QDialogButtonBox(this);
    m_gonder = kutu->addButton(QStringLiteral("Gönder"), QDialogButtonBox::AcceptRole);
    m_gonder->setObjectName(QStringLiteral("buGonder"));
    m_vazgec = kutu->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    m_vazgec->setObjectName(QStringLiteral("buVazgec"));
    connect(m_gonder, &QPushButton::clicked, this, &TformEposta::buGonderClick);
    connect(m_vazgec, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addWidget(new QLabel(QStringLiteral("İleti:"), this));
    l->addWidget(m_metin, 1);
    l->addWidget(m_durum);
    l->addWidget(m_ilerleme);
    l->addWidget(kutu);
    resize(640, 480);
}

// The thread's lambdas capture this, so a thread that still exists is waited for before the window
// and its widgets go away.
TformEposta::~TformEposta() {
    if (m_is) {
        m_is->wait();
        delete m_is;
    }
}

TEpostaTaslagi TformEposta::taslak() const {
    TEpostaTaslagi t = m_taslak;
    t.alicilar = Mime::AdresleriAyir(m_kime->text());
    t.bilgi = Mime::AdresleriAyir(m_bilgi->text());
    t.konu = m_konu->text();
    t.metin = m_metin->toPlainText();
    t.xlsxEkle = m_xlsx->isChecked();
    return t;
}

// Every input and both buttons are disabled during a send, and the text becomes read-only. A
// second send or a cancel cannot start while the thread runs. The bar restarts at 0 for each send.
void TformEposta::mesgul(bool m) {
    for (QWidget* w : {static_cast<QWidget*>(m_kime), static_cast<QWidget*>(m_bilgi),
                       static_cast<QWidget*>(m_konu), static_cast<QWidget*>(m_xlsx),
                       static_cast<QWidget*>(m_gonder), static_cast<QWidget*>(m_vazgec)})
        w->setEnabled(!m);
    m_metin->setReadOnly(m);
    m_ilerleme->setVisible(m);
    if (m) m_ilerleme->setValue(0);
}

void TformEposta::buGonderClick() {
    // A click that arrives while a thread still exists is ignored, so only one send runs at a
    // time.
    if (m_is) return;
    const TEpostaTaslagi t = taslak();
    if (const TSonuc s = t.Denetle(); !s) {
        m_durum->setText(s.mesaj());
        HataGoster(this, s.mesaj());
        return;
    }
    // Database and settings are read here, on the connection's thread; the rest
    // (the PDF, the message, the server) on the sending thread.
    const TDegerSonucu<TGonderimIsi> is = m_hazirlayici ? m_hazirlayici(t) : IsHazirla(t);
    if (!is) {
        m_durum->setText(is.mesaj());
        HataGoster(this, is.mesaj());
        return;
    }
    // The checked draft is kept before sending; its key and number carry into every later
    // taslak().
    m_taslak = t;
    mesgul(true);
    m_durum->setText(QStringLiteral("Gönderiliyor..."));
    // The job is copied into the lambda by value, so the sending thread owns its data and does not
    // depend on is after this function returns.
    const TGonderimIsi isKopyasi = is.deger();
    m_is = QThread::create([this, isKopyasi] {
        const TDegerSonucu<TGonderimSonucu> r =
            Gonder(isKopyasi, [this](const QString& adim, int yuzde) {
                // The progress callback runs on the sending thread; widgets are touched only
                // through a queued call that runs on the window's thread.
                QMetaObject::invokeMethod(
                    this,
                    [this, adim, yuzde] {
                        m_durum->setText(adim + QStringLiteral("..."));
                        m_ilerleme->setValue(yuzde);
                    },
                    Qt::QueuedConnection);
            });
        // The result travels by value in a queued call, so bitti runs on the window's thread once
        // control returns to its event loop.
        QMetaObject::invokeMethod(
            this, [this, r] { bitti(r); }, Qt::QueuedConnection);
    });
    m_is->start();
}

void TformEposta::bitti(const TDegerSonucu<TGonderimSonucu>& r) {
    // The queued call was posted as the thread's last step, so this wait ends as soon as the
    // thread's function returns.
    m_is->wait();
    delete m_is;
    m_is = nullptr;
    mesgul(false);
    // On failure the window stays open with everything typed. The error is kept for sonHata, shown
    // in the status line and in a message box.
    if (!r) {
        m_sonHata = r.mesaj();
        m_durum->setText(r.mesaj());
        HataGoster(this, r.mesaj());
        emit gonderimBitti(false);
        return;
    }
    m_sonuc = r.deger();
    m_sonHata.clear();
    emit gonderimBitti(true);
    accept();
}

void TformEposta::done(int r) {
    // Cancel, Escape and the close button all end up here, so none of them can close the window
    // while the thread would still report back to it.
    if (m_is) return;  // the sending thread reports back to this window
    QDialog::done(r);
}

// Returns an error when the draft cannot be prepared, and false when the user cancels. After a
// send it records the send. If recording fails, the error text still starts with the send's
// result, so the user knows the message went out. Otherwise the answer is true only for a message
// sent by the program itself; a hand-over to the mail program gives false.
TDegerSonucu<bool> TeklifiEpostaIleGonder(int anahtar, QWidget* ust) {
    const TDegerSonucu<TEpostaTaslagi> t = TaslakHazirla(anahtar);
    if (!t) return t.sonuc();
    const bool smtp = TEpostaAyarlari::Oku(dm1->ayarlar().ortak()).smtpVar();
    TformEposta f(t.deger(), smtp, ust);
    if (f.exec() != QDialog::Accepted) return false;
    TTeklifDeposu depo;
    const TSonuc k = GonderildiKaydet(depo, f.taslak(), f.sonuc());
    const QString metin = SonucMetni(f.taslak(), f.sonuc());
    if (!k)
        return TSonuc::hata(metin +
                            QStringLiteral("\nAncak gönderim teklifin geçmişine "
                                           "yazılamadı: ") +
                            k.mesaj());
    BilgiVer(ust, metin);
    return !f.sonuc().programaAktarildi;
}
