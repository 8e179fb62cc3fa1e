#ifndef KCSKINELEMENTSCHEMA_H
#define KCSKINELEMENTSCHEMA_H

#include <QList>

// What every element kind carries. The skin completes each element it reads
// with these lists, so widgets find every property and picture of their kind;
// the skin colour finds an element's fonts through them. An id of no known
// kind yields only the properties every element has. Any thread.

// The property ids (KeSkinProperty) of the element with that id, in order.
QList<int> skinElementPropertyIds(int elementId);
// The pixmap roles (KeSkinPixmapRole) of the element with that id, in order.
QList<int> skinElementPixmapRoles(int elementId);
// The value type (KeSkinValueType) that completion gives property id:
// QPoint, int, QRect, QFont, QMargins or QRgb by its group, else QString.
int defaultValueType(int propertyId);

#endif // KCSKINELEMENTSCHEMA_H
