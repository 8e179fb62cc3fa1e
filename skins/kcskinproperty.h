#ifndef KCSKINPROPERTY_H
#define KCSKINPROPERTY_H

#include <QVariant>

// One property of a skin element. The value is held by value type
// (KeSkinValueType): int; text; QColor (QRgb, alpha included); QRect;
// QPoint; the text form of a KcColoredFont (QFont); QSize; a QRect whose
// left, top, right and bottom are the margins (QMargins, see
// rectFromMargins); int alignment flags (1, 2, 4, 8, 132); int orientation
// (1, 2). A completed but absent property has an invalid value.
class KcSkinProperty
{
public:
    QVariant value;
    // KeSkinProperty.
    int id = 0;
    // KeSkinValueType; decides how the document writes the value.
    int valueType = 2;
};

#endif // KCSKINPROPERTY_H
