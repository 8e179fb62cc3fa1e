/*
 * Splits the skin's template before the base label applies its skin.
 */
#include "widgets/kctemplatelabel.h"

#include "skins/keskinproperty.h"

void KcTemplateLabel::applySkin()
{
    parts = property(SkinPropertyDataList).toString().split(QLatin1Char(';'));
    WLabel::applySkin();
}
