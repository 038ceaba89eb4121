#pragma once
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "core/ayardosyasi.h"

// Typed keys of a settings file. A key knows its section, its name, its type and
// its default, so that a window reads and writes it in one line and every file
// keeps the spellings the files have always had: "True"/"False" for a switch,
// decimal numbers with "." for the point, a rectangle as Left/Top/Right/Bottom.
//
//   const TAyarAnahtari<bool> kPanelGorunur(QStringLiteral("OZELLIKLER"),
//                                           QStringLiteral("panel.Visible"), true);
//   panel->setVisible(kPanelGorunur.oku(ini));
//   if (!kPanelGorunur.yaz(ini, panel->isVisible(), &hata)) ...

// The text of a value as the files spell it.
QString AyarMetni(bool deger);  // "True" / "False"
QString AyarMetni(int deger);
QString AyarMetni(double deger);  // shortest exact form, "." as the point
QString AyarMetni(const QString& deger);

// A stored text read as a value; a text that is not one gives the default.
// Switches accept "True"/"False" in any letter case and "1"/"0".
bool AyarCoz(const QString& metin, bool varsayilan);
int AyarCoz(const QString& metin, int varsayilan);
double AyarCoz(const QString& metin, double varsayilan);
QString AyarCoz(const QString& metin, const QString& varsayilan);

template <typename T>
class TAyarAnahtari {
  public:
    TAyarAnahtari(QString bolum, QString ad, T varsayilan)
        : m_bolum(std::move(bolum)), m_ad(std::move(ad)), m_varsayilan(std::move(varsayilan)) {}

    const QString& bolum() const { return m_bolum; }
    const QString& ad() const { return m_ad; }
    const T& varsayilan() const { return m_varsayilan; }

    // The stored value, or the default when the key is missing or unreadable.
    T oku(const TAyarDosyasi& a) const {
        if (!a.varMi(m_bolum, m_ad)) return m_varsayilan;
        return AyarCoz(a.oku(m_bolum, m_ad), m_varsayilan);
    }
    // Writes the value and stores the file; false with the reason in *hata.
    bool yaz(TAyarDosyasi& a, const T& deger, QString* hata = nullptr) const {
        return a.yaz(m_bolum, m_ad, AyarMetni(deger), hata);
    }

  private:
    QString m_bolum, m_ad;
    T m_varsayilan;
};

// A rectangle kept as four whole-number keys <onek>Left, <onek>Top, <onek>Right
// and <onek>Bottom, Right and Bottom one past the last column and row (Left +
// width, Top + height).
class TGeometriAnahtari {
  public:
    TGeometriAnahtari(QString bolum, QString onek = {})
        : m_bolum(std::move(bolum)), m_onek(std::move(onek)) {}
    // Nothing when a key is missing or not a number, or the size is not positive.
    std::optional<QRect> oku(const TAyarDosyasi& a) const;
    bool yaz(TAyarDosyasi& a, const QRect& r, QString* hata = nullptr) const;

  private:
    QString m_bolum, m_onek;
};

// Where a window stands: the client area of its normal state (the frame that the
// window manager adds is not part of it) and whether it is maximised. What is
// stored is what is restored: both sides speak of the client area only.
struct TPencereYeri {
    QRect alan;
    bool buyuk = false;
    bool operator==(const TPencereYeri&) const = default;
};

// A window's place in a settings file: in section `bolum` the keys Maximized,
// Left, Top, Right, Bottom and, written last, Saved=True.
class TPencereYeriAnahtari {
  public:
    explicit TPencereYeriAnahtari(QString bolum);
    // Nothing unless a place was saved completely.
    std::optional<TPencereYeri> oku(const TAyarDosyasi& a) const;
    bool yaz(TAyarDosyasi& a, const TPencereYeri& y, QString* hata = nullptr) const;

  private:
    QString m_bolum;
    TGeometriAnahtari m_alan;
};

// A stored area fitted to the screens of today: smaller than enKucuk, it takes
// the size `boyut`; with its top-left corner on none of the screens (a monitor
// that is gone), it moves to the origin.
QRect PencereAlaniniSigdir(QRect alan, const QSize& boyut, const QList<QRect>& ekranlar,
                           const QSize& enKucuk = QSize(200, 150));
