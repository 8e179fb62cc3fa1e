/*
 * Turns the content of a property node into a QVariant and back. Both directions switch on the
 * value type, which must be set before the call, and hand the work to stateless helpers that read
 * or append one child node per part. What write() produces must suit read(), so a type or child
 * name changed in one switch has to change in the other. Fonts and margins change form on the way:
 * a font is held as the string of a KcColoredFont, margins as a QRect.
 */
#include "skins/kcskinvaluecodec.h"

#include "common/kcsystemfunctions.h"
#include "skins/kccoloredfont.h"
#include "skins/kcskinnametable.h"
#include "skins/kcskinproperty.h"
#include "skins/kcskinslog.h"
#include "skins/keskinvaluetype.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace
{

// pugixml gives empty text for a null node, so the helpers below need no check for a missing
// child.
QString text(pugi::xml_node node)
{
    return QString::fromUtf8(node.text().get());
}

QString childText(pugi::xml_node node, const char *name)
{
    return text(node.child(name));
}

// toInt() gives 0 for empty text and for text that is not wholly a number: "12px" reads as 0, not
// 12.
int childInt(pugi::xml_node node, const char *name)
{
    return childText(node, name).toInt();
}

void setText(pugi::xml_node node, const QString &value)
{
    // An empty value leaves the node without text, which reads back as empty text or 0.
    if (!value.isEmpty())
        node.text().set(value.toUtf8().constData());
}

void appendChild(pugi::xml_node node, const char *name, const QString &value)
{
    setText(node.append_child(name), value);
}

void appendChild(pugi::xml_node node, const char *name, int value)
{
    appendChild(node, name, QString::number(value));
}

void warnUnsupported()
{
    qCWarning(lcSkins, "KcSkinReader::prepareProperty: unsupported property type");
}

QColor readColor(pugi::xml_node node, int missingAlpha)
{
    // missingAlpha stands in only for an absent or empty part; alpha text that is no number still
    // gives 0.
    const QString alpha = childText(node, "alpha");
    return QColor(childInt(node, "red"), childInt(node, "green"), childInt(node, "blue"),
                  alpha.isEmpty() ? missingAlpha : alpha.toInt());
}

void writeColor(pugi::xml_node node, const QColor &color)
{
    appendChild(node, "red", color.red());
    appendChild(node, "green", color.green());
    appendChild(node, "blue", color.blue());
    appendChild(node, "alpha", color.alpha());
}

QString readFont(pugi::xml_node node)
{
    KcColoredFont font;
    font.setFamily(childText(node, "family"));
    const int points = childInt(node, "pointSize");
    // A point size other than 0 wins over the pixel size: 12 points with 16 pixels gives 12
    // points. A negative one sets nothing and the pixel size is not looked at, so the font keeps
    // its default size.
    if (points != 0) {
        if (points > 0)
            font.setPointSize(points);
    } else {
        const int pixels = childInt(node, "pixelSize");
        if (pixels > 0)
            font.setPixelSize(pixels);
    }
    font.setStyle(childText(node, "italic").toLower() == QLatin1String("true") ? QFont::StyleItalic
                                                                               : QFont::StyleNormal);
    font.setWeight(childText(node, "bold").toLower() == QLatin1String("true") ? QFont::Bold : QFont::Normal);
    // Without this node all four parts read as 0, a transparent black.
    const pugi::xml_node color = node.child("color");
    font.textColor = QColor(childInt(color, "red"), childInt(color, "green"), childInt(color, "blue"),
                            childInt(color, "alpha"));
    return font.toString();
}

void writeFont(pugi::xml_node node, const QString &value)
{
    const KcColoredFont font(value);
    appendChild(node, "family", font.family());
    // QFont reports -1 points when its size was set in pixels. Writing just the size in use keeps
    // readFont() from preferring the wrong one.
    if (font.pointSize() == -1)
        appendChild(node, "pixelSize", font.pixelSize());
    else
        appendChild(node, "pointSize", font.pointSize());
    // Weights between normal and bold are not kept: DemiBold writes "true" and reads back as Bold.
    appendChild(node, "bold", QLatin1String(font.weight() > QFont::Normal ? "true" : "false"));
    appendChild(node, "italic", QLatin1String(font.style() != QFont::StyleNormal ? "true" : "false"));
    writeColor(node.append_child("color"), font.color());
}

} // namespace

bool KcSkinValueCodec::read(pugi::xml_node node, KcSkinProperty *property)
{
    switch (property->valueType) {
    case SkinValueInt:
        property->value = text(node).toInt();
        return true;
    case SkinValueString:
        property->value = text(node);
        return true;
    case SkinValueRgb:
        property->value = readColor(node, 255);
        return true;
    case SkinValueRect:
        property->value = QRect(childInt(node, "x"), childInt(node, "y"), childInt(node, "width"),
                                childInt(node, "height"));
        return true;
    case SkinValuePoint:
        property->value = QPoint(childInt(node, "x"), childInt(node, "y"));
        return true;
    case SkinValueFont:
        property->value = readFont(node);
        return true;
    case SkinValueSize:
        property->value = QSize(childInt(node, "width"), childInt(node, "height"));
        return true;
    case SkinValueMargins:
        // Kept as a QRect, so write() has to undo this with marginsFromRect().
        property->value = rectFromMargins(QMargins(childInt(node, "left"), childInt(node, "top"),
                                                   childInt(node, "right"), childInt(node, "bottom")));
        return true;
    case SkinValueAlignment:
        property->value = KcSkinNameTable::alignmentFromWord(text(node));
        return true;
    case SkinValueOrientation:
        property->value = KcSkinNameTable::orientationFromWord(text(node));
        return true;
    default:
        // The property keeps the value it had before the call.
        warnUnsupported();
        return false;
    }
}

// Appends to the node without clearing it, so pass one without content: a second call would add a
// second "x", while reading takes the first.
bool KcSkinValueCodec::write(pugi::xml_node node, const KcSkinProperty &property)
{
    const QVariant &value = property.value;
    switch (property.valueType) {
    case SkinValueInt:
    case SkinValueString:
        setText(node, value.toString());
        return true;
    case SkinValueRgb:
        writeColor(node, value.value<QColor>());
        return true;
    case SkinValueRect: {
        const QRect rect = value.toRect();
        appendChild(node, "x", rect.x());
        appendChild(node, "y", rect.y());
        appendChild(node, "width", rect.width());
        appendChild(node, "height", rect.height());
        return true;
    }
    case SkinValuePoint: {
        const QPoint point = value.toPoint();
        appendChild(node, "x", point.x());
        appendChild(node, "y", point.y());
        return true;
    }
    case SkinValueFont:
        writeFont(node, value.toString());
        return true;
    case SkinValueSize: {
        // A placeholder gives the invalid QSize, so -1 is written for both parts, not 0.
        const QSize size = value.toSize();
        appendChild(node, "width", size.width());
        appendChild(node, "height", size.height());
        return true;
    }
    case SkinValueMargins: {
        const QMargins margins = marginsFromRect(value.toRect());
        appendChild(node, "left", margins.left());
        appendChild(node, "top", margins.top());
        appendChild(node, "right", margins.right());
        appendChild(node, "bottom", margins.bottom());
        return true;
    }
    case SkinValueAlignment:
        setText(node, KcSkinNameTable::alignmentWord(value.toInt()));
        return true;
    case SkinValueOrientation:
        setText(node, KcSkinNameTable::orientationWord(value.toInt()));
        return true;
    default:
        warnUnsupported();
        return false;
    }
}
