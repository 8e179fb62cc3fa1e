#ifndef KCTORMALINSTYLE_H
#define KCTORMALINSTYLE_H

#include <QProxyStyle>

// The library's widget style over Qt's "Windows" style: it forwards layout
// spacing and icons to it, except that the title-bar close button and the
// tool-bar extension button take their icons from this style's own
// pixmaps. GUI thread only.
class KcTormalinStyle : public QProxyStyle
{
    Q_OBJECT
public:
    KcTormalinStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    int layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                      Qt::Orientation orientation, const QStyleOption *option = nullptr,
                      const QWidget *widget = nullptr) const override;

protected Q_SLOTS:
    QIcon standardIconImplementation(StandardPixmap standardIcon, const QStyleOption *option,
                                     const QWidget *widget) const;
    int layoutSpacingImplementation(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                                    Qt::Orientation orientation, const QStyleOption *option = nullptr,
                                    const QWidget *widget = nullptr) const;
};

#endif // KCTORMALINSTYLE_H
