#pragma once
#include <QColor>
#include <QString>

// The shared styles of every window, defined once and used by name.

// A grid style: background and text colour; font weight regular unless kalin.
struct TStil {
    QColor zemin;
    QColor yazi;
    bool kalin = false;
};

// The colours of the one silver look (the "skin").
namespace Kabuk {
inline const QColor KenarRengi{165, 172, 182};  // container border
inline const QColor IkinciRenk{233, 236, 241};  // second colour: content, read-only frames
inline const QColor Pencere{240, 242, 245};
inline const QColor Vurgu{240, 155, 20};  // accent: current tab, tool button selection
}  // namespace Kabuk

inline const TStil styleZeminSari{QColor(255, 255, 225), QColor(Qt::black)};
inline const TStil styleZeminBeyaz{QColor(Qt::white), QColor(Qt::black)};
inline const TStil styleNormal{QColor(Qt::white), QColor(Qt::black)};
inline const TStil styleSecim{QColor(236, 233, 216), QColor(Qt::black)};
inline const TStil styleZeminRevize{QColor(251, 233, 172), QColor(Qt::gray)};
inline const TStil styleZeminSariFontGri{QColor(255, 255, 225), QColor(Qt::black)};
inline const TStil styleZeminContent{Kabuk::IkinciRenk, QColor(Qt::black)};
// Read-only cells of a grid that selects single cells: yellow with gray text.
inline const TStil styleSaltOkunurHucre{QColor(255, 255, 225), QColor(Qt::gray)};

// Required editor: a single red border, also while focused or hovered.
inline const QColor stylecontrollerZorunlu{Qt::red};

// Frames: the thin green bar above the button row of every dialog, the heading panels.
struct TCerceveStili {
    QColor renk;
    QColor kenar;
};
inline const TCerceveStili RzFrameControllerStil{QColor(Qt::white), Kabuk::KenarRengi};
inline const TCerceveStili RzFrameControllerCizgi{QColor(146, 206, 22), QColor(104, 160, 0)};
inline const TCerceveStili RzFrameControllerBaslik{Kabuk::IkinciRenk, Kabuk::KenarRengi};

// Older short names, kept for callers that use them.
namespace Stil {
inline const QColor ZeminSari{255, 255, 225};
inline const QColor Secim{236, 233, 216};
inline const QColor ZeminRevize{251, 233, 172};
}  // namespace Stil
