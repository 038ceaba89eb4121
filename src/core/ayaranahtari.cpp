/*
 * Turns values into the text that settings files keep and back, and reads and writes a rectangle
 * or a window's place as a group of keys. A group is handed to TAyarDosyasi::yaz as one list, so
 * all of its keys are stored in a single write. Readers give nothing or the default when the
 * stored data is incomplete or invalid, so callers fall back to their own values.
 */
#include "core/ayaranahtari.h"

#include <QLocale>
#include <QtNumeric>

namespace {
// The same spellings are used for writing and for the case-insensitive reading in AyarCoz.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
}  // namespace

QString AyarMetni(bool deger) {
    return deger ? kTrue : kFalse;
}
QString AyarMetni(int deger) {
    return QString::number(deger);
}
QString AyarMetni(double deger) {
    // QString::number is not localised, so the point is always "."; 0.1 gives "0.1" and 1e20 gives
    // "1e+20".
    return QString::number(deger, 'g', QLocale::FloatingPointShortest);
}
QString AyarMetni(const QString& deger) {
    return deger;
}

bool AyarCoz(const QString& metin, bool varsayilan) {
    const QString s = metin.trimmed();
    // The text is trimmed, so " true " is true; "yes" or an empty text gives the default.
    if (s.compare(kTrue, Qt::CaseInsensitive) == 0 || s == QLatin1String("1")) return true;
    if (s.compare(kFalse, Qt::CaseInsensitive) == 0 || s == QLatin1String("0")) return false;
    return varsayilan;
}
int AyarCoz(const QString& metin, int varsayilan) {
    bool ok = false;
    // A text that is not a whole number, such as "12a", gives the default.
    const int v = metin.trimmed().toInt(&ok);
    return ok ? v : varsayilan;
}
double AyarCoz(const QString& metin, double varsayilan) {
    bool ok = false;
    const double v = metin.trimmed().toDouble(&ok);  // "C" form whatever the locale
    // Infinity and NaN are refused as well, so a stored "inf" gives the default.
    return ok && qIsFinite(v) ? v : varsayilan;
}
// The default is unused: TAyarAnahtari::oku only parses a key that exists.
QString AyarCoz(const QString& metin, const QString&) {
    return metin;
}

std::optional<QRect> TGeometriAnahtari::oku(const TAyarDosyasi& a) const {
    int d[4];
    const char* const adlar[4] = {"Left", "Top", "Right", "Bottom"};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        d[i] = a.oku(m_bolum, m_onek + QLatin1String(adlar[i])).trimmed().toInt(&ok);
        // A single missing or non-numeric key makes the whole rectangle unreadable.
        if (!ok) return std::nullopt;
    }
    // Right and Bottom are one past the last column and row: Left 10 and Right 110 give a width of
    // 100.
    const QRect r(d[0], d[1], d[2] - d[0], d[3] - d[1]);
    // A rectangle with Right equal to Left, or less, is refused.
    if (r.width() <= 0 || r.height() <= 0) return std::nullopt;
    return r;
}

namespace {
QList<TAyarDegeri> geometriDegerleri(const QString& bolum, const QString& onek, const QRect& r) {
    // Right is left + width, not QRect::right(), which is one less: QRect(10,20,100,50) is stored
    // as Right 110 and Bottom 70.
    return {{bolum, onek + QStringLiteral("Left"), AyarMetni(r.left())},
            {bolum, onek + QStringLiteral("Top"), AyarMetni(r.top())},
            {bolum, onek + QStringLiteral("Right"), AyarMetni(r.left() + r.width())},
            {bolum, onek + QStringLiteral("Bottom"), AyarMetni(r.top() + r.height())}};
}
}  // namespace

bool TGeometriAnahtari::yaz(TAyarDosyasi& a, const QRect& r, QString* hata) const {
    return a.yaz(geometriDegerleri(m_bolum, m_onek, r), hata);
}

TPencereYeriAnahtari::TPencereYeriAnahtari(QString bolum)
    : m_bolum(std::move(bolum)), m_alan(m_bolum) {}

std::optional<TPencereYeri> TPencereYeriAnahtari::oku(const TAyarDosyasi& a) const {
    // Without Saved=True nothing is returned, even when the rectangle keys are all there.
    if (!TAyarAnahtari<bool>(m_bolum, QStringLiteral("Saved"), false).oku(a)) return std::nullopt;
    const std::optional<QRect> alan = m_alan.oku(a);
    if (!alan) return std::nullopt;
    return TPencereYeri{*alan,
                        TAyarAnahtari<bool>(m_bolum, QStringLiteral("Maximized"), false).oku(a)};
}

bool TPencereYeriAnahtari::yaz(TAyarDosyasi& a, const TPencereYeri& y, QString* hata) const {
    // One write of the file; Saved last all the same.
    QList<TAyarDegeri> d{{m_bolum, QStringLiteral("Maximized"), AyarMetni(y.buyuk)}};
    d << geometriDegerleri(m_bolum, QString(), y.alan);
    d << TAyarDegeri{m_bolum, QStringLiteral("Saved"), AyarMetni(true)};
    return a.yaz(d, hata);
}

QRect PencereAlaniniSigdir(QRect alan, const QSize& boyut, const QList<QRect>& ekranlar,
                           const QSize& enKucuk) {
    // If either side is below the minimum, the whole size becomes `boyut` and the position is
    // kept: 100x300 with a minimum of 200x150 is resized.
    if (alan.width() < enKucuk.width() || alan.height() < enKucuk.height()) alan.setSize(boyut);
    bool ekranda = false;
    // Only the top-left corner is tested, so a window that is partly off screen stays where it is;
    // with no screens in the list it always moves to the origin.
    for (const QRect& e : ekranlar)
        if (e.contains(alan.topLeft())) ekranda = true;
    if (!ekranda) alan.moveTopLeft(QPoint(0, 0));
    return alan;
}
