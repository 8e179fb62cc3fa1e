/*
 * Makes nodes with tag, word, type and a Name property filled in, ready for builders to add
 * pictures and children.
 */
#include "sgnodes.h"

namespace sgn
{

SgNode window(const QString &word, const QString &name, const QString &folder)
{
    SgNode n;
    n.tag = "window";
    n.word = word;
    n.typeWord = "window";
    n.imagePath = "images/" + folder;
    n.properties << sgp::text("Name", name);
    return n;
}

SgNode container(const QString &word, const QString &name)
{
    SgNode n;
    n.tag = "container";
    n.word = word;
    n.typeWord = "container";
    n.properties << sgp::text("Name", name);
    return n;
}

SgNode element(const QString &word, const QString &type, const QString &name)
{
    SgNode n;
    n.tag = "element";
    n.word = word;
    n.typeWord = type;
    n.properties << sgp::text("Name", name);
    return n;
}

// The copy has its own pixels, so painting on it leaves the base unchanged.
QImage ground(const QImage &base, const QRect &r)
{
    return base.copy(r);
}

// Changes the given node itself, which must be a variable, not a temporary. A second call has no
// effect on lookups, as property() finds the first Position.
SgNode &at(SgNode &node, int x, int y)
{
    node.properties << sgp::point("Position", QPoint(x, y));
    return node;
}

} // namespace sgn
