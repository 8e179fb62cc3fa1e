/*
 * Sits as a proxy over Qt's "Windows" style and routes both overrides through their implementation
 * methods. Those ask baseStyle() for the answer, apart from two icons that are built here from
 * standardPixmap.
 */
#include "common/dormant/kctormalinstyle.h"

#include <QStyleFactory>

// QProxyStyle takes ownership of the created style.
KcTormalinStyle::KcTormalinStyle() : QProxyStyle(QStyleFactory::create("Windows")) {}

QIcon KcTormalinStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                    const QWidget *widget) const
{
    return standardIconImplementation(standardIcon, option, widget);
}

int KcTormalinStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                                   Qt::Orientation orientation, const QStyleOption *option,
                                   const QWidget *widget) const
{
    return layoutSpacingImplementation(control1, control2, orientation, option, widget);
}

QIcon KcTormalinStyle::standardIconImplementation(StandardPixmap standardIcon, const QStyleOption *option,
                                                  const QWidget *widget) const
{
    // standardPixmap is virtual and called on this object, so a subclass that overrides it decides
    // these two pictures.
    if (standardIcon == SP_TitleBarCloseButton || standardIcon == SP_ToolBarHorizontalExtensionButton)
        return QIcon(standardPixmap(standardIcon, option, widget));
    return baseStyle()->standardIcon(standardIcon, option, widget);
}

int KcTormalinStyle::layoutSpacingImplementation(QSizePolicy::ControlType control1,
                                                 QSizePolicy::ControlType control2,
                                                 Qt::Orientation orientation, const QStyleOption *option,
                                                 const QWidget *widget) const
{
    // The call must go to baseStyle(): layoutSpacing on this object would come straight back here
    // and recurse without end.
    return baseStyle()->layoutSpacing(control1, control2, orientation, option, widget);
}
