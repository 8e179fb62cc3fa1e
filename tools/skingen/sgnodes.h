#pragma once

#include "sgmodel.h"
#include "sgproperties.h"

// Short hands for building the skin tree.
namespace sgn
{

SgNode window(const QString &word, const QString &name, const QString &folder);
SgNode container(const QString &word, const QString &name);
SgNode element(const QString &word, const QString &type, const QString &name);

// The part of a window picture behind an element, as the ground of its frames.
QImage ground(const QImage &base, const QRect &r);

// Adds a Position property and returns the node.
SgNode &at(SgNode &node, int x, int y);

} // namespace sgn
