/*
 * Builds widgets the master-data windows share: the heading band, the navigation buttons, a length
 * limit for plain-text memos and the read-only background. Each new widget is created with the
 * given parent as its owner.
 */
#include "masterdata/ui/anaveriform.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>

#include "widgets/stiller.h"

QFrame* AnaVeriBasligi(QWidget* ust, const QString& baslik, QHBoxLayout** yerlesim) {
    auto* pa = new QFrame(ust);
    pa->setObjectName(QStringLiteral("paBaslik"));
    auto* l = new QHBoxLayout(pa);
    l->setContentsMargins(8, 4, 8, 4);
    auto* resim = new QLabel(pa);
    resim->setPixmap(ust->style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    auto* yazi = new QLabel(baslik, pa);
    QFont f = yazi->font();
    f.setPointSize(14);
    f.setBold(true);
    yazi->setFont(f);
    l->addWidget(resim);
    l->addWidget(yazi, 1);
    // The caller may pass null when it needs no layout back.
    if (yerlesim) *yerlesim = l;
    return pa;
}

QToolButton* GezinmeDugmesi(QWidget* ust, int yon) {
    static const struct {
        QStyle::StandardPixmap ikon;
        const char* ipucu;
        const char* ad;
    } d[] = {{QStyle::SP_MediaSkipBackward, "İlk kayıda git", "buKayitIlk"},
             {QStyle::SP_MediaSeekBackward, "Önceki kayıda git", "buKayitOnceki"},
             {QStyle::SP_MediaSeekForward, "Sonraki kayıda git", "buKayitSonraki"},
             {QStyle::SP_MediaSkipForward, "Son kayıda git", "buKayitSon"}};
    // Out-of-range directions are clamped: 0 or less gives the first button, 5 or more the last; 3
    // gives index 2, "next".
    const auto& x = d[qBound(1, yon, 4) - 1];
    auto* b = new QToolButton(ust);
    b->setIcon(ust->style()->standardIcon(x.ikon));
    b->setToolTip(QString::fromUtf8(x.ipucu));
    // The object names match the editor's button member names.
    b->setObjectName(QLatin1String(x.ad));
    b->setAutoRaise(true);
    return b;
}

void MemoSiniri(QPlainTextEdit* memo, int n) {
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, n] {
        const QString t = memo->toPlainText();
        // For n = 10 and a paste giving 14 characters with the cursor at 14, the text is cut to 10
        // and the cursor set to 10. setPlainText resets the cursor, so the position is restored
        // afterwards. The textChanged that setPlainText emits finds size n and returns at once.
        if (t.size() <= n) return;
        QTextCursor c = memo->textCursor();
        const int konum = qMin(c.position(), n);
        memo->setPlainText(t.left(n));
        c = memo->textCursor();
        c.setPosition(konum);
        memo->setTextCursor(c);
    });
}

void SaltOkunurZemin(QWidget* w, bool salt) {
    QPalette p = w->palette();
    // White is set explicitly, so turning read-only off really undoes the colour.
    p.setColor(QPalette::Base, salt ? Kabuk::IkinciRenk : QColor(Qt::white));
    w->setPalette(p);
}
