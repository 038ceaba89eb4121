#pragma once
#include <QList>
#include <QTextBlockFormat>

// Arithmetic of the rich-text editor's ruler: indents in whole points, ruler and
// markers in pixels at a fixed 4/3 pixels per point (96 pixels per inch).
namespace MetinCetvel {

constexpr int Oluk = 6;              // gutter left and right of the text area, pixels
constexpr int IsaretGenislik = 10;   // width of a ruler marker, pixels
constexpr int CetvelYukseklik = 20;  // pixels
constexpr int SekmeSayisi = 30;

// Truncated toward zero, as integer division does.
constexpr int p2x(int v) {
    return (4 * v) / 3;
}
constexpr int x2p(int v) {
    return (3 * v) / 4;
}

// Nearest whole number, halves to the even neighbour.
int YuvarlaCift(double v);

// The tab stops of a fresh text, in points: 28.25 × k rounded, k = 1 … 30.
QList<int> SekmeKonumlari();
// The same as a paragraph's tab list (document units).
QList<QTextOption::Tab> Sekmeler();

// A paragraph's indents the way the editor shows them: first = where the first line
// starts, left = where the other lines start relative to the first, right = the
// right indent. All in points.
struct Girinti {
    int ilk = 0, sol = 0, sag = 0;
    bool operator==(const Girinti&) const = default;
};
Girinti BicimdenGirinti(const QTextBlockFormat& f);
// Writes the indents into f (no part of a line is put left of the page edge).
void GirintiUygula(QTextBlockFormat& f, const Girinti& g);

// Marker positions (left edges, pixels) for the indents on a ruler of the given width.
struct Isaretler {
    int ilk = 0, sol = 0, sag = 0;
};
Isaretler IsaretKonumlari(const Girinti& g, int cetvelGenislik);

// Indents given by dropping a marker whose left edge is at sol; yarim is the drag
// offset (half the marker's width).
int IlkGirintiBirak(int sol, int yarim);
int SolGirintiBirak(int sol, int yarim, int ilkGirinti);
int SagGirintiBirak(int sol, int yarim, int cetvelGenislik);

// The ruler's marks for a device of dpi pixels per inch and a ruler h pixels high.
struct Cizgi {
    int x, y1, y2;  // y2 excluded
};
QList<Cizgi> UzunIsaretler(double dpi, int h);
QList<Cizgi> KisaIsaretler(double dpi, int h);
constexpr int SantimSayisi = 25;
// Left edge of the number n drawn genislik pixels wide, centred on its centimetre.
int SayiSol(double dpi, int n, double genislik);
int SayiUst(int h, double yukseklik);

}  // namespace MetinCetvel
