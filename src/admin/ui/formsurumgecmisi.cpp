/*
 * Builds a read-only release-notes dialog with a bold title, a non-wrapping fixed-width text view
 * and a default Close button that accepts the dialog. The constructor fills the view from the
 * notes built into the program's resources. On the first show only, the shared form style is
 * applied, and a SurumGecmisi.txt in the current folder, if it exists and opens, replaces the
 * built-in text. The view is then moved back to its first line.
 */
#include "admin/ui/formsurumgecmisi.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dm1.h"
#include "widgets/gorunum.h"

TformSurumGecmisi::TformSurumGecmisi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("formSurumGecmisi"));
    setWindowTitle(ProgramAdi());

    labelBaslik = new QLabel(QStringLiteral("Sürüm Geçmişi"), this);
    labelBaslik->setObjectName(QStringLiteral("labelBaslik"));
    QFont f = labelBaslik->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    labelBaslik->setFont(f);

    memoSurumGecmisi = new QPlainTextEdit(this);
    memoSurumGecmisi->setObjectName(QStringLiteral("memoSurumGecmisi"));
    memoSurumGecmisi->setReadOnly(true);
    memoSurumGecmisi->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoSurumGecmisi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The notes are laid out for a fixed-width font (the 79-character rules).
    memoSurumGecmisi->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memoSurumGecmisi->setPlainText(YerlesikNotlar());

    buKapat = new QPushButton(QStringLiteral("Kapat"), this);
    buKapat->setObjectName(QStringLiteral("buKapat"));
    buKapat->setDefault(true);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch(1);
    dugmeler->addWidget(buKapat);

    auto* l = new QVBoxLayout(this);
    l->addWidget(labelBaslik);
    l->addWidget(memoSurumGecmisi, 1);
    l->addLayout(dugmeler);
    // The width is that of 82 dashes in the view's own font, plus 60 pixels, a little more than
    // the notes' 79-character lines need.
    const int genislik =
        memoSurumGecmisi->fontMetrics().horizontalAdvance(QString(82, QLatin1Char('-')));
    resize(genislik + 60, 480);

    connect(buKapat, &QPushButton::clicked, this, &QDialog::accept);
}

QString TformSurumGecmisi::YerlesikNotlar() {
    QFile f(QStringLiteral(":/admin/surumgecmisi.txt"));
    // A resource that cannot be opened gives an empty string, so the view starts empty unless the
    // file on disk is found at first show.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

void TformSurumGecmisi::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // m_gosterildi makes FormShow run once per dialog; showing it again keeps the text already
    // loaded and the cursor where it was left.
    if (m_gosterildi) return;
    m_gosterildi = true;
    FormShow();
}

void TformSurumGecmisi::FormShow() {
    FormStilUygula(this);
    // A relative name, so it is looked up in the process's current working directory, not beside
    // the program.
    QFile f(QStringLiteral("SurumGecmisi.txt"));
    if (f.exists() && f.open(QIODevice::ReadOnly | QIODevice::Text))
        memoSurumGecmisi->setPlainText(QString::fromUtf8(f.readAll()));
    // Puts the view at the first line, whichever of the two texts was loaded.
    memoSurumGecmisi->moveCursor(QTextCursor::Start);
}
