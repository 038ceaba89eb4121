/*
 * Marks required editors that are empty and editable with a border, and checks before saving that
 * no editor is marked. Each editor keeps its state in dynamic properties: the required flag,
 * whether it is marked now, its style sheet from before marking, and whether its change signal is
 * connected. ZorunluAlanlariIsaretle or ZorunluYap sets the flag, connects the signal once and
 * evaluates the editor. After that, each text change evaluates it again through
 * ZorunluStilGuncelle. ZorunluAlanlariDenetle reads only the mark property, so the mark must be
 * current when it runs.
 */
#include "widgets/zorunlu.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "core/dm1.h"
#include "core/zorunlualanlar.h"
#include "widgets/mesaj.h"
#include "widgets/stiller.h"

namespace {
// Stored as an int and compared with toInt() == 1, so an editor without the property reads as 0
// and is not required.
const char* const kZorunlu = "zorunlu";           // the tag: 1 = required
// The check reads this instead of testing emptiness again, so an editor whose text was set by code
// without a new evaluation is judged by its old mark.
const char* const kIsaretli = "zorunluIsaretli";  // the mark the check trusts
// Holds the style sheet from before the border was added, so that unmarking can put it back as it
// was.
const char* const kOncekiStil = "zorunluOncekiStil";
// Set once the change signal is connected, so marking the same window again adds no second
// connection.
const char* const kBagli = "zorunluBagli";

// The four kinds of editor that take part. A line edit inside a combo box or a
// spin/date box belongs to that box.
bool katilir(const QWidget* w) {
    if (!w) return false;
    if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w))
        return true;
    // A line edit whose parent is a combo box or spin box is that box's inner editor. The combo
    // box takes part on its own and spin boxes do not, so the inner edit is left out.
    if (qobject_cast<const QLineEdit*>(w)) {
        const QWidget* p = w->parentWidget();
        return !(qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
    }
    return false;
}

bool saltOkunur(const QWidget* w) {
    // A disabled editor counts as read-only, so it is not marked.
    if (!w->isEnabled()) return true;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->isReadOnly();
    // A combo box that is not editable answers false here, so it can still be marked when its
    // current text is empty.
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable() && c->lineEdit() && c->lineEdit()->isReadOnly();
    return false;
}

bool bosMu(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // With a mask, the text can hold only the mask's separators: "..", for example, has no
        // letter or digit and counts as empty, while "1." does not.
        if (e->inputMask().isEmpty()) return e->text().isEmpty();
        // A masked edit is empty when nothing but the mask's own characters is in it.
        const QString t = e->text();
        for (QChar c : t)
            if (c.isLetterOrNumber()) return false;
        return true;
    }
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return e->toPlainText().isEmpty();
    if (auto* e = qobject_cast<const QTextEdit*>(w)) return e->toPlainText().isEmpty();
    // For a combo box, this is true when the current text is empty, for example when no item is
    // chosen.
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText().isEmpty();
    return true;
}

// The type used as the selector of the border rule; the fallback is QLineEdit because katilir
// admits only these four kinds.
QString sinif(const QWidget* w) {
    if (qobject_cast<const QComboBox*>(w)) return QStringLiteral("QComboBox");
    if (qobject_cast<const QPlainTextEdit*>(w)) return QStringLiteral("QPlainTextEdit");
    if (qobject_cast<const QTextEdit*>(w)) return QStringLiteral("QTextEdit");
    return QStringLiteral("QLineEdit");
}

void isaretle(QWidget* w, bool isaret) {
    // Returns when the editor is already in the asked state. This keeps kOncekiStil from being
    // overwritten with a sheet that already holds the border.
    if (w->property(kIsaretli).toBool() == isaret) return;
    if (isaret) {
        const QString onceki = w->styleSheet();
        w->setProperty(kOncekiStil, onceki);
        // The same border in every state (focused, hovered).
        w->setStyleSheet(onceki + QStringLiteral("\n%1{border:1px solid %2;}")
                                      .arg(sinif(w), stylecontrollerZorunlu.name()));
    } else {
        // Puts back the saved sheet; a sheet that other code set while the editor was marked is
        // replaced by it.
        w->setStyleSheet(w->property(kOncekiStil).toString());
    }
    w->setProperty(kIsaretli, isaret);
}

void bagla(QWidget* w) {
    if (w->property(kBagli).toBool()) return;
    w->setProperty(kBagli, true);
    // The editor is the context object of each connection, so the connection ends when the editor
    // is destroyed.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        QObject::connect(e, &QLineEdit::textChanged, e, [e] { ZorunluStilGuncelle(e); });
    else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [e] { ZorunluStilGuncelle(e); });
    else if (auto* e = qobject_cast<QTextEdit*>(w))
        QObject::connect(e, &QTextEdit::textChanged, e, [e] { ZorunluStilGuncelle(e); });
    else if (auto* c = qobject_cast<QComboBox*>(w))
        QObject::connect(c, &QComboBox::currentTextChanged, c, [c] { ZorunluStilGuncelle(c); });
}
}  // namespace

void ZorunluStilGuncelle(QWidget* editor) {
    if (!katilir(editor)) return;
    // Example: a required, empty, enabled edit is marked; its first typed character makes bosMu
    // false, and the mark goes.
    const bool isaret =
        editor->property(kZorunlu).toInt() == 1 && bosMu(editor) && !saltOkunur(editor);
    isaretle(editor, isaret);
}

void ZorunluYap(QWidget* editor, bool zorunlu) {
    if (!editor) return;
    // Written as 1 or 0 to match the toInt() == 1 test.
    editor->setProperty(kZorunlu, zorunlu ? 1 : 0);
    bagla(editor);
    ZorunluStilGuncelle(editor);
}

void ZorunluAlanlariIsaretle(const QString& tablo, QWidget* pencere) {
    // Without a window or data module, nothing is marked.
    if (!pencere || !dm1) return;
    const TDegerSonucu<QHash<QString, int>> zorunlu = ZorunluAlanlariOku(tablo);
    // Unreadable: the editors keep the marks they had; the save's own check
    // still runs on those.
    if (!zorunlu) {
        qWarning("Zorunlu alanlar okunamadı: %s", qUtf8Printable(zorunlu.mesaj()));
        return;
    }
    // findChildren searches the whole tree, so editors inside nested panels are found too.
    const QList<QWidget*> hepsi = pencere->findChildren<QWidget*>();
    for (QWidget* w : hepsi) {
        if (!katilir(w)) continue;
        const QString alan = w->property("alan").toString();
        if (alan.isEmpty()) continue;
        // Fields missing from the map read 0. A field no longer required is given 0 and loses its
        // mark in the same pass.
        w->setProperty(kZorunlu, zorunlu->value(alan, 0));
        bagla(w);
        ZorunluStilGuncelle(w);
    }
}

bool ZorunluAlanlariDenetle(QWidget* pencere) {
    if (!pencere) return true;
    const QList<QWidget*> hepsi = pencere->findChildren<QWidget*>();
    for (QWidget* w : hepsi) {
        // A read-only editor is skipped even when it still carries a mark it had before it became
        // read-only.
        if (!katilir(w) || saltOkunur(w) || !w->property(kIsaretli).toBool()) continue;
        QString baslik = w->toolTip();
        if (baslik.isEmpty()) baslik = w->property("alanBaslik").toString();
        if (baslik.isEmpty()) baslik = w->property("alan").toString();
        UyariVer(pencere, QStringLiteral("Lütfen \"%1\" alanını doldurun!").arg(baslik));
        // Stops at the first marked editor, so one message is shown and focus goes to that editor.
        w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool ZorunluIsaretliMi(const QWidget* editor) {
    // A null editor answers false.
    return editor && editor->property(kIsaretli).toBool();
}
