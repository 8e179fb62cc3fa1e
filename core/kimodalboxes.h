#ifndef KIMODALBOXES_H
#define KIMODALBOXES_H

class QString;

// The modal boxes that start-up shows, implemented above the core by the
// program; a test answers them without a screen. GUI thread only.
class KiModalBoxes
{
public:
    virtual ~KiModalBoxes() = default;

    // An error box with no parent and the one button Ok; returns when it is
    // closed.
    virtual void critical(const QString &title, const QString &text) = 0;
};

#endif // KIMODALBOXES_H
