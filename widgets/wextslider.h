#ifndef WEXTSLIDER_H
#define WEXTSLIDER_H

#include "widgets/wslider.h"

// A slider addressed by number: an equalizer band takes the values sent to
// its band index and ignores the others. GUI thread only.
class WExtSlider : public WSlider
{
    Q_OBJECT
public:
    explicit WExtSlider(QWidget *parent = nullptr);

    int bandIndex() const { return band; }
    void setBandIndex(int index) { band = index; }

public Q_SLOTS:
    // setValue(value) when id is this slider's band index.
    void slotSetValueById(int id, int value);

private:
    int band = 0;
};

#endif // WEXTSLIDER_H
