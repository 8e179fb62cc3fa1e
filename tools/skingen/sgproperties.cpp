/*
 * Turns plain Qt values into the SgProperty records that describe a skin node. Each builder sets
 * the word and a type word, then stores a simple value as text or a compound one as a list of
 * child fields, never both. The document writer relies on that, since it writes the text only
 * where there are no children.
 */
#include "sgproperties.h"

namespace sgp
{

const char *const FontFamily = "DejaVu Sans";

namespace
{

SgField field(const QString &tag, int value)
{
    return {tag, QString::number(value), {}};
}

// Shared by rgb() and font(). Alpha goes out too, so a translucent colour such as sgc::Rim keeps
// its 34.
QList<SgField> colourFields(const QColor &c)
{
    return {field("red", c.red()), field("green", c.green()), field("blue", c.blue()),
            field("alpha", c.alpha())};
}

} // namespace

SgProperty integer(const QString &word, int value)
{
    return {word, "int", QString::number(value), {}};
}

SgProperty text(const QString &word, const QString &value)
{
    return {word, "QString", value, {}};
}

SgProperty rgb(const QString &word, const QColor &colour)
{
    return {word, "QRgb", {}, colourFields(colour)};
}

SgProperty rect(const QString &word, const QRect &r)
{
    return {word,
            "QRect",
            {},
            {field("x", r.x()), field("y", r.y()), field("width", r.width()), field("height", r.height())}};
}

SgProperty point(const QString &word, const QPoint &p)
{
    return {word, "QPoint", {}, {field("x", p.x()), field("y", p.y())}};
}

SgProperty margins(const QString &word, const QMargins &m)
{
    return {word,
            "QMargins",
            {},
            {field("left", m.left()), field("top", m.top()), field("right", m.right()),
             field("bottom", m.bottom())}};
}

// The colour sits one level deeper than its neighbours: "color" has no text and holds red, green,
// blue and alpha as children. Italic is fixed at false.
SgProperty font(const QString &word, int pixelSize, const QColor &colour, bool bold)
{
    return {word,
            "QFont",
            {},
            {{"family", FontFamily, {}},
             field("pixelSize", pixelSize),
             {"bold", bold ? "true" : "false", {}},
             {"italic", "false", {}},
             {"color", {}, colourFields(colour)}}};
}

SgProperty alignment(const QString &word, const QString &value)
{
    return {word, "Alignment", value, {}};
}

SgProperty orientation(const QString &word, Qt::Orientation value)
{
    return {word, "Orientation", value == Qt::Vertical ? "vertical" : "horizontal", {}};
}

} // namespace sgp
