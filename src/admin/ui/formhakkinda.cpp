/*
 * The about dialog shows the program name on a gradient band, a drawn tile with the program's
 * initial, and the program and database schema versions. For administrators it also shows a backup
 * status line, drawn in red when the backup is old. The versions and the backup line are filled in
 * on the first show, not in the constructor.
 */
#include "admin/ui/formhakkinda.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "backup/yedek.h"
#include "core/dm1.h"
#include "core/yetki.h"
#include "widgets/gorunum.h"

namespace {
// The picture at the left: the program's initial on a rounded tile.
QPixmap logo(int boy) {
    QPixmap p(boy, boy);
    // The transparent fill lets the background show past the rounded corners.
    p.fill(Qt::transparent);
    QPainter r(&p);
    r.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, boy, boy);
    g.setColorAt(0, QColor(0x2f, 0x5d, 0x8a));
    g.setColorAt(1, QColor(0x8f, 0xb3, 0xd9));
    r.setBrush(g);
    r.setPen(Qt::NoPen);
    // The corner radius is a sixth of the side; for the 96-pixel tile that is 16 px.
    r.drawRoundedRect(QRectF(0, 0, boy, boy), boy / 6.0, boy / 6.0);
    QFont f;
    f.setBold(true);
    // The letter is three fifths of the side in pixels; integer math gives 96 * 3 / 5 = 57 px.
    f.setPixelSize(boy * 3 / 5);
    r.setFont(f);
    r.setPen(Qt::white);
    // Only the first character of the name is drawn, and an empty name draws nothing on the
    // gradient.
    r.drawText(QRect(0, 0, boy, boy), Qt::AlignCenter, ProgramAdi().left(1));
    return p;
}
}  // namespace

TformHakkinda::TformHakkinda(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formHakkinda"));
    setWindowTitle(ProgramAdi());

    auto* bant = new QFrame(this);
    bant->setObjectName(QStringLiteral("paBant"));
    bant->setFixedHeight(64);
    bant->setStyleSheet(
        QStringLiteral("#paBant { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 "
                       "#2f5d8a, stop:1 #8fb3d9); }"));
    labelBaslik = new QLabel(ProgramAdi(), bant);
    labelBaslik->setObjectName(QStringLiteral("labelBaslik"));
    labelBaslik->setStyleSheet(QStringLiteral("color: white; font-size: 24pt; font-weight: bold;"));
    auto* golge = new QGraphicsDropShadowEffect(labelBaslik);
    golge->setOffset(2, 2);
    golge->setBlurRadius(4);
    golge->setColor(QColor(0, 0, 0, 160));
    labelBaslik->setGraphicsEffect(golge);
    auto* bl = new QHBoxLayout(bant);
    bl->setContentsMargins(16, 4, 16, 4);
    bl->addWidget(labelBaslik);

    auto* resim = new QLabel(this);
    resim->setPixmap(logo(96));
    resim->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    labelSurum = new QLabel(QStringLiteral("Sürüm: "), this);
    labelSurum->setObjectName(QStringLiteral("labelSurum"));
    labelVtSurum = new QLabel(QStringLiteral("Veritabanı Sürümü: "), this);
    labelVtSurum->setObjectName(QStringLiteral("labelVtSurum"));
    labelYedek = new QLabel(this);
    labelYedek->setObjectName(QStringLiteral("labelYedek"));
    // The line stays hidden until YedekGoster decides, by rights, whether to show it.
    labelYedek->setVisible(false);
    buKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    buKapat->setObjectName(QStringLiteral("buKapat"));
    // As the default button, "&Kapat" is what Enter presses.
    buKapat->setDefault(true);

    auto* sag = new QVBoxLayout;
    sag->addStretch(1);
    sag->addWidget(labelSurum, 0, Qt::AlignRight);
    sag->addWidget(labelVtSurum, 0, Qt::AlignRight);
    sag->addWidget(labelYedek, 0, Qt::AlignRight);
    sag->addSpacing(8);
    sag->addWidget(buKapat, 0, Qt::AlignRight);
    auto* govde = new QHBoxLayout;
    govde->setContentsMargins(16, 12, 16, 12);
    govde->addWidget(resim);
    govde->addLayout(sag, 1);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(bant);
    l->addLayout(govde);
    setMinimumWidth(380);

    // "&Kapat" is both the default and the cancel button; Escape rejects the dialog.
    connect(buKapat, &QPushButton::clicked, this, &QDialog::accept);
}

void TformHakkinda::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show fills the labels; later shows keep the values from that moment.
    if (m_gosterildi) return;
    m_gosterildi = true;
    FormShow();
}

void TformHakkinda::FormShow() {
    FormStilUygula(this);
    labelSurum->setText(QStringLiteral("Sürüm: ") + SurumNumarasi());
    // Unreadable (no connection, no settings row) shows 0, which no schema has.
    const TDegerSonucu<int> vt =
        dm1 ? dm1->vt().SemaSurumu() : TDegerSonucu<int>::hata(QStringLiteral("bağlantı yok"));
    labelVtSurum->setText(QStringLiteral("Veritabanı Sürümü: ") +
                          QString::number(vt ? vt.deger() : 0));
    YedekGoster();
}

void TformHakkinda::YedekGoster() {
    // When there is no data module or the user is not an administrator, the line stays hidden and
    // no backup status is read.
    const bool yonetici = dm1 && YoneticiMi();
    labelYedek->setVisible(yonetici);
    if (!yonetici) return;
    // The backup age is judged against the current UTC time from the shared settings.
    const TYedekDurumu d = YedekDurumu(dm1->ayarlar().ortak(), QDateTime::currentDateTimeUtc());
    labelYedek->setText(d.metin);
    QPalette p = labelYedek->palette();
    // The normal colour comes from the dialog's palette rather than the label's, so a line that
    // was red before returns to normal text.
    p.setColor(QPalette::WindowText,
               d.eski ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    labelYedek->setPalette(p);
    // The line is wider than the window was laid out for.
    layout()->activate();
    // expandedTo only grows the window, never shrinks it. For example, a size of 380x200 with a
    // size hint of 420x180 becomes 420x200.
    resize(size().expandedTo(sizeHint()));
}
