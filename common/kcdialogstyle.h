#ifndef KCDIALOGSTYLE_H
#define KCDIALOGSTYLE_H

#include <QProxyStyle>

// The platform's style with check boxes and radio buttons that read on the
// dialogs' dark ground: a box or ring in the text's colour on the base
// colour, a tick in it when checked, a dot in the accent colour for the
// chosen radio button. Everything else is the base style's. GUI thread only.
class KcDialogStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

#endif // KCDIALOGSTYLE_H
