#ifndef KCFONTPREVIEWFRAME_H
#define KCFONTPREVIEWFRAME_H

#include <QFrame>

// A frame that shows a sample of a font. GUI thread only.
class KcFontPreviewFrame : public QFrame
{
    Q_OBJECT
public:
    explicit KcFontPreviewFrame(QWidget *parent = nullptr);
};

#endif // KCFONTPREVIEWFRAME_H
