#pragma once

#include "sgmodel.h"

#include <QMargins>

// Builders of typed property values, one per value type word the skin uses.
namespace sgp
{

SgProperty integer(const QString &word, int value);
SgProperty text(const QString &word, const QString &value);
SgProperty rgb(const QString &word, const QColor &colour);
SgProperty rect(const QString &word, const QRect &rect);
SgProperty point(const QString &word, const QPoint &point);
SgProperty margins(const QString &word, const QMargins &margins);
SgProperty font(const QString &word, int pixelSize, const QColor &colour, bool bold = false);
SgProperty alignment(const QString &word, const QString &value);
SgProperty orientation(const QString &word, Qt::Orientation value);

// The family every font property names; the skin ships its file.
extern const char *const FontFamily;

} // namespace sgp
