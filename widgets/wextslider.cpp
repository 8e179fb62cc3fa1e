/*
 * Passes a numbered value to setValue only when the number matches.
 */
#include "widgets/wextslider.h"

WExtSlider::WExtSlider(QWidget *parent) : WSlider(parent) {}

void WExtSlider::slotSetValueById(int id, int value)
{
    if (id == band)
        setValue(value);
}
