/*
 * Converts between a text block's indents and tab stops, kept in document units, and the ruler's
 * whole points and pixels. BicimdenGirinti and GirintiUygula are inverse views of one block
 * format. The marker and drop functions map the same indents to ruler pixels and back, and the
 * mark functions lay out centimetre ticks and their numbers. All positions share YuvarlaCift's
 * rounding.
 */
#include "rtf/metincetvel.h"

#include <cmath>

namespace MetinCetvel {

namespace {
// Points to document units (1/96 inch) and back.
qreal puntoBirim(int pt) {
    // 1 pt is 4/3 units: 12 pt gives 16.
    return pt * 4.0 / 3.0;
}
int birimPunto(qreal b) {
    // 16 units give 12 pt; lround rounds exact halves away from zero.
    return static_cast<int>(std::lround(b * 0.75));
}
}  // namespace

int YuvarlaCift(double v) {
    const double a = std::floor(v);
    const double fark = v - a;
    if (fark > 0.5) return static_cast<int>(a) + 1;
    if (fark < 0.5) return static_cast<int>(a);
    // An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const int ai = static_cast<int>(a);
    return (ai % 2 == 0) ? ai : ai + 1;
}

QList<int> SekmeKonumlari() {
    QList<int> r;
    r.reserve(SekmeSayisi);
    // k = 1 gives 28.25 → 28, k = 2 gives 56.5 → 56, and k = 4 gives 113.
    for (int k = 1; k <= SekmeSayisi; ++k) r.append(YuvarlaCift(28.25 * k));
    return r;
}

QList<QTextOption::Tab> Sekmeler() {
    QList<QTextOption::Tab> r;
    for (int pt : SekmeKonumlari())
        r.append(QTextOption::Tab(puntoBirim(pt), QTextOption::LeftTab));
    return r;
}

Girinti BicimdenGirinti(const QTextBlockFormat& f) {
    // The document keeps the other lines' position (left margin) and the first line
    // relative to it (text indent).
    const int solKenar = birimPunto(f.leftMargin());
    const int satirBasi = birimPunto(f.textIndent());
    Girinti g;
    // The first line starts at margin plus indent, and sol is the other lines relative to it:
    // margin 36 and indent −18 give ilk 18 and sol 18.
    g.ilk = solKenar + satirBasi;
    g.sol = -satirBasi;
    g.sag = birimPunto(f.rightMargin());
    return g;
}

void GirintiUygula(QTextBlockFormat& f, const Girinti& g) {
    // Negative positions are raised to 0 first: ilk 18 and sol −30 give margin 0 and indent 18.
    const int ilk = qMax(0, g.ilk);
    const int solKenar = qMax(0, ilk + g.sol);
    f.setLeftMargin(puntoBirim(solKenar));
    f.setTextIndent(puntoBirim(ilk - solKenar));
    f.setRightMargin(puntoBirim(qMax(0, g.sag)));
}

Isaretler IsaretKonumlari(const Girinti& g, int cetvelGenislik) {
    Isaretler m;
    m.ilk = p2x(g.ilk);
    m.sol = p2x(g.sol + g.ilk);
    m.sag = cetvelGenislik - Oluk - p2x(g.sag + Oluk);
    return m;
}

int IlkGirintiBirak(int sol, int yarim) {
    return x2p(sol + yarim - Oluk);
}

int SolGirintiBirak(int sol, int yarim, int ilkGirinti) {
    return x2p(sol + yarim - Oluk) - ilkGirinti;
}

int SagGirintiBirak(int sol, int yarim, int cetvelGenislik) {
    return x2p(cetvelGenislik + yarim - sol - 2) - 2 * Oluk;
}

QList<Cizgi> UzunIsaretler(double dpi, int h) {
    const int orta = h / 2;
    QList<Cizgi> r;
    for (int i = 0; i <= SantimSayisi; ++i) {
        // Long marks fall on whole centimetres, shifted by half a centimetre: at 96 dpi they sit
        // at 19, 57 and onward.
        const int x = YuvarlaCift(dpi / 2 / 2.54) + YuvarlaCift(dpi * i / 2.54);
        r.append({x, orta - 3, orta + 3});
    }
    return r;
}

QList<Cizgi> KisaIsaretler(double dpi, int h) {
    const int orta = h / 2;
    QList<Cizgi> r;
    for (int i = 0; i <= 2 * SantimSayisi; ++i) {
        // Short marks fall every half centimetre, shifted by a quarter centimetre, which gives 51
        // of them for 25 cm.
        const int x = YuvarlaCift(dpi / 4 / 2.54) + YuvarlaCift(dpi * i / 2.54 / 2);
        r.append({x, orta - 1, orta + 1});
    }
    return r;
}

int SayiSol(double dpi, int n, double genislik) {
    return YuvarlaCift(dpi * n / 2.54 - genislik / 2);
}

int SayiUst(int h, double yukseklik) {
    return YuvarlaCift(h / 2 - yukseklik / 2);
}

}  // namespace MetinCetvel
