#ifndef KCFANCYFRAME_H
#define KCFANCYFRAME_H

#include <QFrame>

// A plain frame of the library's fancy look. GUI thread only.
class KcFancyFrame : public QFrame
{
    Q_OBJECT
public:
    explicit KcFancyFrame(QWidget *parent = nullptr);
};

#endif // KCFANCYFRAME_H
