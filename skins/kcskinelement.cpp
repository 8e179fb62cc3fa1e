/*
 * Keeps an element's properties and pictures in two maps, keyed by property id and by role. The
 * getters search without inserting, so asking for a missing record gives a default and leaves the
 * maps as they were.
 */
#include "skins/kcskinelement.h"

#include "skins/kcadvancedimage.h"
#include "skins/keskinproperty.h"

#include <QRect>
#include <QSet>

KcSkinElement::~KcSkinElement()
{
    // Roles of one element may hold the same image; the set reduces them to one pointer each, so
    // no image is deleted twice.
    QSet<KcAdvancedImage *> images;
    for (const KcSkinPixmap &record : std::as_const(pixmaps)) {
        if (record.image)
            images.insert(record.image);
    }
    qDeleteAll(images);
}

QVariant KcSkinElement::property(int propertyId) const
{
    const auto found = properties.constFind(propertyId);
    return found == properties.constEnd() ? QVariant() : found->value;
}

void KcSkinElement::setProperty(int propertyId, const QVariant &value)
{
    auto found = properties.find(propertyId);
    if (found == properties.end()) {
        KcSkinProperty record;
        record.id = propertyId;
        found = properties.insert(propertyId, record);
    }
    found->value = value;
}

void KcSkinElement::insertProperty(const KcSkinProperty &property)
{
    properties.insert(property.id, property);
}

QPoint KcSkinElement::position() const
{
    const auto position = properties.constFind(SkinPropertyPosition);
    if (position != properties.constEnd())
        return position->value.toPoint();
    const auto geometry = properties.constFind(SkinPropertyGeometry);
    if (geometry != properties.constEnd())
        return geometry->value.toRect().topLeft();
    return QPoint(0, 0);
}

Qt::Orientation KcSkinElement::orientation() const
{
    // A missing property is an invalid QVariant, whose toInt() is 0, and so comes out horizontal.
    return property(SkinPropertyOrientation).toInt() == Qt::Vertical ? Qt::Vertical : Qt::Horizontal;
}

QPixmap *KcSkinElement::pixmap(int role) const
{
    const auto found = pixmaps.constFind(role);
    if (found == pixmaps.constEnd() || !found->image)
        return nullptr;
    return found->image->pixmap(1.0);
}

int KcSkinElement::pixmapStyle(int role) const
{
    const auto found = pixmaps.constFind(role);
    return found == pixmaps.constEnd() ? 1 : found->style;
}

void KcSkinElement::setPixmap(const KcSkinPixmap &pixmap)
{
    const auto found = pixmaps.constFind(pixmap.role);
    // Storing a record again with the same image, for instance to change its style, must not
    // delete that image, or the new record would point to freed memory.
    if (found != pixmaps.constEnd() && found->image && found->image != pixmap.image)
        delete found->image;
    pixmaps.insert(pixmap.role, pixmap);
}
