/*
 * Looks up a node's properties and pictures by exact word; the first match wins, and none gives
 * null or an empty name.
 */
#include "sgmodel.h"

QString SgNode::name() const
{
    const SgProperty *p = property("Name");
    return p ? p->text : QString();
}

// The pointer leads into the node's own list, so don't keep it across changes to that list.
const SgProperty *SgNode::property(const QString &name) const
{
    for (const SgProperty &p : properties)
        if (p.word == name)
            return &p;
    return nullptr;
}

const SgPixmap *SgNode::pixmap(const QString &role) const
{
    for (const SgPixmap &p : pixmaps)
        if (p.role == role)
            return &p;
    return nullptr;
}
