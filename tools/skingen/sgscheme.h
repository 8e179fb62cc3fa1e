#pragma once

#include <QColor>

// The colours of the Default skin. Bodies are near-neutral greys, so the
// skin colour leaves them almost as they are and tints the accents.
namespace sgc
{

inline const QColor BodyTop{60, 64, 72};
inline const QColor BodyBottom{40, 43, 49};
inline const QColor Deck{44, 47, 54}; // flat ground of the control rows
inline const QColor Outline{12, 13, 16};
inline const QColor Rim{255, 255, 255, 34}; // 1 px light rim inside the outline
inline const QColor Panel{16, 18, 22};      // display panels, lists
inline const QColor PanelEdge{6, 7, 9};
inline const QColor PanelLight{84, 89, 99}; // lower highlight of an inset
inline const QColor Row{24, 26, 31};
inline const QColor RowAlt{28, 30, 36};
inline const QColor Accent{0, 150, 200};
inline const QColor AccentLight{96, 200, 240};
inline const QColor AccentDark{0, 92, 128};
inline const QColor Text{220, 224, 230};
inline const QColor TextDim{140, 146, 156};
inline const QColor TextOff{96, 100, 108};
inline const QColor Lcd{112, 208, 246};
inline const QColor Separator{255, 0, 255}; // status strip frame separators
inline const QColor Warn{214, 96, 84};
inline const QColor Star{250, 196, 60};

} // namespace sgc
