#ifndef KCSKINELEMENT_H
#define KCSKINELEMENT_H

#include "skins/kcskinpixmap.h"
#include "skins/kcskinproperty.h"

#include <QMap>
#include <QPoint>
#include <QString>
#include <Qt>

class QPixmap;

// One window, container, menu, element or the global section of a skin:
// its kind and id, its properties by id and its pictures by role. The skin
// that read it owns it; code that builds an element of its own deletes it.
//
// The element owns the images of its pixmap records and deletes each once
// when it is destroyed; two elements must never share an image. Not
// copyable. GUI thread only.
class KcSkinElement
{
public:
    KcSkinElement() = default;
    ~KcSkinElement();
    KcSkinElement(const KcSkinElement &) = delete;
    KcSkinElement &operator=(const KcSkinElement &) = delete;

    // The value of property id; invalid when there is no such record.
    QVariant property(int id) const;
    // Sets the value of property id, first adding the record {invalid, id,
    // QString} when there is none; an existing record keeps its value type.
    void setProperty(int id, const QVariant &value);
    // Stores the record under its id, replacing value, id and value type.
    void insertProperty(const KcSkinProperty &property);

    // "Position" when the record exists (an invalid value gives (0, 0)),
    // else the top-left corner of "Geometry" when that exists, else (0, 0).
    QPoint position() const;
    // Vertical only when "Orientation" converts to the integer 2.
    Qt::Orientation orientation() const;

    // The picture of role at scale 1, owned by its image's cache; null
    // without a record, an image, or for an empty image.
    QPixmap *pixmap(int role) const;
    // The style of role's record; 1 (Fixed) without one.
    int pixmapStyle(int role) const;
    // Stores the record under its role; a replaced record's image is deleted
    // when it differs from the new one.
    void setPixmap(const KcSkinPixmap &pixmap);

    QMap<int, KcSkinPixmap> pixmaps;
    QMap<int, KcSkinProperty> properties;
    // KeSkinElementType; 100 for the global section.
    int type = 0;
    // KeSkinElementId; 100000 for the global section.
    int id = 0;
    // Free text of the document's element node, kept and written back.
    QString link;
};

#endif // KCSKINELEMENT_H
