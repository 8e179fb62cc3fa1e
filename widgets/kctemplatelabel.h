#ifndef KCTEMPLATELABEL_H
#define KCTEMPLATELABEL_H

#include "widgets/wlabel.h"

#include <QStringList>

// A skinned label whose text its owner builds from the display-template
// parts of "DataList" (split at ";", empty parts kept), for instance
// "{AT}; - ;{TL}" for the artist, a dash and the title.
class KcTemplateLabel : public WLabel
{
    Q_OBJECT
public:
    using WLabel::WLabel;

    void applySkin() override;
    const QStringList &templateParts() const { return parts; }

private:
    QStringList parts;
};

#endif // KCTEMPLATELABEL_H
