#ifndef KCAVATARFRAME_H
#define KCAVATARFRAME_H

#include <QFrame>

// The frame around an avatar picture; it draws as a plain frame. GUI thread
// only.
class KcAvatarFrame : public QFrame
{
    Q_OBJECT
public:
    explicit KcAvatarFrame(QWidget *parent = nullptr);
};

#endif // KCAVATARFRAME_H
