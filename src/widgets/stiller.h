#pragma once
#include <QColor>

// The shared styles of every window, defined once.
namespace Stil {
inline const QColor ZeminSari{255, 255, 225};
inline const QColor Secim{236, 233, 216};
inline const QColor ZeminRevize{251, 233, 172};
}  // namespace Stil
