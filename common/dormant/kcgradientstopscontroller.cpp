/*
 * Keeps a gradient stops model and the editor's colour, position and zoom widgets in step. A
 * colour or position edit runs from a widget's signal through a slot into the model; the widgets
 * are not refreshed there but by the slots connected to the model's signals, which also emit the
 * full list of stops. Widgets are mostly written with their signals blocked, so that showing a
 * value does not count as a new edit. Zoom bypasses the model and goes straight to the strip.
 * Nothing reacts until connectAll has run.
 */
#include "common/dormant/kcgradientstopscontroller.h"

#include "common/dormant/kccolorbutton.h"
#include "common/dormant/kccolorline.h"
#include "common/dormant/kcgradientstopsmodel.h"
#include "common/dormant/kcgradientstopswidget.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>

#include <cmath>

namespace
{

// Lookup key for translations. If it stops matching the translation files, Qt falls back to the
// English source texts.
const char *const context = "qdesigner_internal::KcGradientStopsController";

QString translated(const char *text)
{
    return QCoreApplication::translate(context, text);
}

// Rounds to the nearest integer with halves going up: 2.5 gives 3 and -2.5 gives -2.
int nearest(double x)
{
    return int(std::floor(x + 0.5));
}

// color with one HSV component (0 hue .. 3 alpha) taken from source.
QColor replaceHsv(const QColor &color, int component, const QColor &source)
{
    // Qt reports hue -1 for a colour without hue, such as grey, and setHsvF accepts that value, so
    // a grey colour passes through here with its hue still undefined.
    float c[4];
    float s[4];
    color.getHsvF(&c[0], &c[1], &c[2], &c[3]);
    source.getHsvF(&s[0], &s[1], &s[2], &s[3]);
    c[component] = s[component];
    QColor result;
    result.setHsvF(c[0], c[1], c[2], c[3]);
    return result;
}

// color with one RGB component (0 red .. 3 alpha) taken from source.
QColor replaceRgb(const QColor &color, int component, const QColor &source)
{
    float c[4];
    float s[4];
    color.getRgbF(&c[0], &c[1], &c[2], &c[3]);
    source.getRgbF(&s[0], &s[1], &s[2], &s[3]);
    c[component] = s[component];
    return QColor::fromRgbF(c[0], c[1], c[2], c[3]);
}

} // namespace

// Copies the form's pointers only. The model and the widgets must outlive their use here, and
// values set on the widgets before connectAll trigger no slot.
KcGradientStopsController::KcGradientStopsController(KcGradientStopsModel *givenModel,
                                                     const KcGradientStopsControllerForm &givenForm,
                                                     QObject *parent)
    : QObject(parent), model(givenModel), form(givenForm)
{
}

// Call once: a second call would double every connection, and each edit would then be handled
// twice.
void KcGradientStopsController::connectAll()
{
    using C = KcGradientStopsController;
    using M = KcGradientStopsModel;
    connect(model, &M::currentStopChanged, this, &C::slotCurrentStopChanged);
    connect(model, &M::stopMoved, this, &C::slotStopMoved);
    connect(model, &M::stopsSwapped, this, &C::slotStopsSwapped);
    connect(model, &M::stopChanged, this, &C::slotStopChanged);
    connect(model, &M::stopSelected, this, &C::slotStopSelected);
    connect(model, &M::stopAdded, this, &C::slotStopAdded);
    connect(model, &M::stopRemoved, this, &C::slotStopRemoved);
    connect(form.colorButton, &KcColorButton::colorChanged, this, &C::slotChangeColor);
    // The hue, saturation, value and alpha slots exist both for a colour and for an int, so
    // qOverload has to pick the one that fits the signal.
    connect(form.colorLines[0], &KcColorLine::colorChanged, this,
            qOverload<const QColor &>(&C::slotChangeHue));
    connect(form.colorLines[1], &KcColorLine::colorChanged, this,
            qOverload<const QColor &>(&C::slotChangeSaturation));
    connect(form.colorLines[2], &KcColorLine::colorChanged, this,
            qOverload<const QColor &>(&C::slotChangeValue));
    connect(form.colorLines[3], &KcColorLine::colorChanged, this,
            qOverload<const QColor &>(&C::slotChangeAlpha));
    connect(form.spinBoxes[0], &QSpinBox::valueChanged, this, qOverload<int>(&C::slotChangeHue));
    connect(form.spinBoxes[1], &QSpinBox::valueChanged, this, qOverload<int>(&C::slotChangeSaturation));
    connect(form.spinBoxes[2], &QSpinBox::valueChanged, this, qOverload<int>(&C::slotChangeValue));
    connect(form.spinBoxes[3], &QSpinBox::valueChanged, this, qOverload<int>(&C::slotChangeAlpha));
    connect(form.positionSpinBox, &QDoubleSpinBox::valueChanged, this, &C::slotChangePosition);
    connect(form.zoomSpinBox, &QSpinBox::valueChanged, this, &C::slotChangeZoom);
    // The clicked signal comes from a click and not from setChecked, so switching the mode in code
    // does not relabel the rows.
    connect(form.hsvRadioButton, &QAbstractButton::clicked, this, &C::slotHsvClicked);
    connect(form.rgbRadioButton, &QAbstractButton::clicked, this, &C::slotRgbClicked);
    connect(form.zoomInButton, &QAbstractButton::clicked, this, &C::slotZoomIn);
    connect(form.zoomOutButton, &QAbstractButton::clicked, this, &C::slotZoomOut);
    connect(form.zoomAllButton, &QAbstractButton::clicked, this, &C::slotZoomAll);
    connect(form.stopsStrip, &KcGradientStopsWidget::zoomChanged, this, &C::slotZoomChanged);
}

// The radio button is the only record of the mode; no copy is kept that could get out of step.
bool KcGradientStopsController::isHsv() const
{
    return form.hsvRadioButton->isChecked();
}

// Waits for the next pass of the event loop, because the slots that call this can run while the
// model still holds the old positions. Several pending refreshes do no harm, since each reads the
// model afresh. With this as the context object, a pending call is dropped if the controller is
// destroyed.
void KcGradientStopsController::schedulePositionRefresh()
{
    QTimer::singleShot(0, this, &KcGradientStopsController::slotUpdatePositionSpinBox);
}

// Builds a separate map, so the slots below can apply a pending change to it without touching the
// model.
QMap<qreal, QColor> KcGradientStopsController::colorsByPosition() const
{
    QMap<qreal, QColor> colors;
    const QMap<qreal, KcGradientStop *> stops = model->stops();
    for (auto it = stops.cbegin(); it != stops.cend(); ++it)
        colors.insert(it.key(), it.value()->color());
    return colors;
}

void KcGradientStopsController::emitStops(const QMap<qreal, QColor> &colors)
{
    // QMap iterates in ascending key order, so the list comes out sorted by position with one
    // colour for each position.
    QGradientStops stops;
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        stops.append({it.key(), it.value()});
    Q_EMIT gradientStopsChanged(stops);
}

void KcGradientStopsController::setColorSpinBoxes(const QColor &color)
{
    // Without blocking, setValue would run changeFromSpinBox and write a colour rebuilt from the
    // rounded integers back to the model.
    for (QSpinBox *box : form.spinBoxes)
        box->blockSignals(true);
    int values[3];
    if (isHsv()) {
        // The maximum has to be set before the value, because setValue clamps: a hue of 300 would
        // become 255 under the limit left over from red.
        if (form.spinBoxes[0]->maximum() != 359)
            form.spinBoxes[0]->setMaximum(359);
        values[0] = color.hsvHue();
        values[1] = color.hsvSaturation();
        values[2] = color.value();
    } else {
        if (form.spinBoxes[0]->maximum() != 255)
            form.spinBoxes[0]->setMaximum(255);
        values[0] = color.red();
        values[1] = color.green();
        values[2] = color.blue();
    }
    for (int row = 0; row < 3; ++row)
        if (form.spinBoxes[row]->value() != values[row])
            form.spinBoxes[row]->setValue(values[row]);
    form.spinBoxes[3]->setValue(color.alpha());
    // Signals are switched on unconditionally, so a block that a caller had set on these boxes
    // ends here too.
    for (QSpinBox *box : form.spinBoxes)
        box->blockSignals(false);
}

void KcGradientStopsController::showColor(const QColor &color)
{
    form.colorButton->setColor(color);
    for (KcColorLine *line : form.colorLines)
        line->setColor(color);
    setColorSpinBoxes(color);
}

// Relabels the first three rows only; alpha means the same in both modes.
void KcGradientStopsController::setModeTexts(bool hsv)
{
    static const char *const shortHsv[] = {QT_TRANSLATE_NOOP(context, "H"), QT_TRANSLATE_NOOP(context, "S"),
                                           QT_TRANSLATE_NOOP(context, "V")};
    static const char *const shortRgb[] = {QT_TRANSLATE_NOOP(context, "R"), QT_TRANSLATE_NOOP(context, "G"),
                                           QT_TRANSLATE_NOOP(context, "B")};
    static const char *const longHsv[] = {QT_TRANSLATE_NOOP(context, "Hue"),
                                          QT_TRANSLATE_NOOP(context, "Sat"),
                                          QT_TRANSLATE_NOOP(context, "Val")};
    static const char *const longRgb[] = {QT_TRANSLATE_NOOP(context, "Red"),
                                          QT_TRANSLATE_NOOP(context, "Green"),
                                          QT_TRANSLATE_NOOP(context, "Blue")};
    static const char *const tipHsv[] = {QT_TRANSLATE_NOOP(context, "Hue"),
                                         QT_TRANSLATE_NOOP(context, "Saturation"),
                                         QT_TRANSLATE_NOOP(context, "Value")};
    static const KcColorLine::ColorComponent hsvComponents[] = {KcColorLine::Hue, KcColorLine::Saturation,
                                                                KcColorLine::Value};
    static const KcColorLine::ColorComponent rgbComponents[] = {KcColorLine::Red, KcColorLine::Green,
                                                                KcColorLine::Blue};
    for (int row = 0; row < 3; ++row) {
        form.shortLabels[row]->setText(translated(hsv ? shortHsv[row] : shortRgb[row]));
        form.longLabels[row]->setText(translated(hsv ? longHsv[row] : longRgb[row]));
        // The full red, green and blue names serve as tooltips as well, while the HSV labels are
        // shortened and need a separate list.
        const QString tip = translated(hsv ? tipHsv[row] : longRgb[row]);
        form.shortLabels[row]->setToolTip(tip);
        form.colorLines[row]->setToolTip(tip);
        form.colorLines[row]->setColorComponent(hsv ? hsvComponents[row] : rgbComponents[row]);
    }
    // This picks the components by isHsv and not by the hsv argument, so the radio button must
    // already be switched. That holds for clicked, which is emitted after the check state changes.
    // The colour comes from the button, so no current stop is needed.
    setColorSpinBoxes(form.colorButton->color());
}

void KcGradientStopsController::slotHsvClicked()
{
    setModeTexts(true);
}

void KcGradientStopsController::slotRgbClicked()
{
    setModeTexts(false);
}

void KcGradientStopsController::slotCurrentStopChanged(KcGradientStop *stop)
{
    QList<QWidget *> widgets = {form.positionCaption, form.colorCaption};
    for (QLabel *label : form.shortLabels)
        widgets.append(label);
    for (QLabel *label : form.longLabels)
        widgets.append(label);
    widgets.append(form.positionSpinBox);
    widgets.append(form.colorButton);
    for (KcColorLine *line : form.colorLines)
        widgets.append(line);
    for (QSpinBox *box : form.spinBoxes)
        widgets.append(box);
    // The zoom controls and the mode buttons are not in the list and stay as they are when there
    // is no current stop.
    for (QWidget *widget : std::as_const(widgets))
        widget->setEnabled(stop != nullptr);
    // Without a stop the disabled widgets keep showing their last values.
    if (!stop)
        return;
    schedulePositionRefresh();
    showColor(stop->color());
}

void KcGradientStopsController::slotStopMoved(KcGradientStop *stop, qreal newPos)
{
    schedulePositionRefresh();
    QMap<qreal, QColor> colors = colorsByPosition();
    // Removing before inserting matters when newPos equals the old position, as the other order
    // would drop the stop. A stop going from 0.2 to 0.5 loses the entry at 0.2 and gains one at
    // 0.5.
    colors.remove(stop->position());
    colors.insert(newPos, stop->color());
    emitStops(colors);
}

void KcGradientStopsController::slotStopsSwapped(KcGradientStop *stop1, KcGradientStop *stop2)
{
    schedulePositionRefresh();
    QMap<qreal, QColor> colors = colorsByPosition();
    // Expects both stops to still report their old positions. With red at 0.2 and blue at 0.8, the
    // emitted list has blue at 0.2 and red at 0.8.
    colors.insert(stop1->position(), stop2->color());
    colors.insert(stop2->position(), stop1->color());
    emitStops(colors);
}

void KcGradientStopsController::slotStopChanged(KcGradientStop *stop, const QColor &newColor)
{
    // Other selected stops change too, but only the current stop's colour is on display.
    if (stop == model->currentStop())
        showColor(newColor);
    QMap<qreal, QColor> colors = colorsByPosition();
    // Overwrites the entry with newColor, so the result is right even if the stop still reports
    // its old colour.
    colors.insert(stop->position(), newColor);
    emitStops(colors);
}

// A selection change leaves the stops alone but alters how far the group can move, so only the
// position box is refreshed.
void KcGradientStopsController::slotStopSelected(KcGradientStop *, bool)
{
    schedulePositionRefresh();
}

void KcGradientStopsController::slotStopAdded(KcGradientStop *stop)
{
    QMap<qreal, QColor> colors = colorsByPosition();
    // Inserting overwrites an equal key, so the result is the same whether or not the model
    // already lists the stop.
    colors.insert(stop->position(), stop->color());
    emitStops(colors);
}

void KcGradientStopsController::slotStopRemoved(KcGradientStop *stop)
{
    QMap<qreal, QColor> colors = colorsByPosition();
    // Removing a key that is already gone has no effect, so this works before or after the model
    // drops the stop.
    colors.remove(stop->position());
    emitStops(colors);
}

// Limits the box to the positions the current stop can take while the first and last selected
// stops stay within 0 and 1.
void KcGradientStopsController::slotUpdatePositionSpinBox()
{
    KcGradientStop *current = model->currentStop();
    if (!current)
        return;
    const double pos = current->position();
    double min = 0;
    double max = 1;
    KcGradientStop *first = model->firstSelected();
    KcGradientStop *last = model->lastSelected();
    if (first && last) {
        // The current stop may move right by the room after the last stop and left by the room
        // before the first. With the current stop at 0.4 and a group from 0.3 to 0.7, the range is
        // 0.1 to 0.7. The 0.0004999 makes the later rounding go outwards to a full thousandth, so
        // a maximum of 0.7003 becomes 0.701 instead of 0.7.
        const double maxPos = pos + 1 - last->position() + 0.0004999;
        const double minPos = pos - first->position() - 0.0004999;
        if (maxPos < max)
            max = maxPos;
        if (minPos > min)
            min = minPos;
        // A group already touching an end has no room on that side, so the limit is the current
        // position itself, without the outward margin.
        if (first->position() == 0)
            min = pos;
        if (last->position() == 1)
            max = pos;
    }
    QDoubleSpinBox *box = form.positionSpinBox;
    // Both setRange and setValue can change the value, and an unblocked signal would move the
    // stops through slotChangePosition.
    const bool blocked = box->blockSignals(true);
    // Comparing in whole thousandths keeps tiny floating point differences from resetting the
    // range. The range goes first because setValue clamps to it.
    if (nearest(1000 * box->minimum()) != nearest(1000 * min) ||
        nearest(1000 * box->maximum()) != nearest(1000 * max))
        box->setRange(nearest(1000 * min) / 1000.0, nearest(1000 * max) / 1000.0);
    if (box->value() != pos)
        box->setValue(pos);
    box->blockSignals(blocked);
}

// Gives every selected stop the whole colour, unlike changeComponent, which leaves the other
// components of the stops around the current one alone.
void KcGradientStopsController::slotChangeColor(const QColor &color)
{
    KcGradientStop *current = model->currentStop();
    if (!current)
        return;
    model->changeStop(current, color);
    const QList<KcGradientStop *> selected = model->selectedStops();
    for (KcGradientStop *stop : selected)
        if (stop != current)
            model->changeStop(stop, color);
}

// The current stop takes color as a whole, while the other selected stops take only the component
// named by row, 0 to 3. In RGB mode with row 0, a current colour of (200, 10, 10) turns another
// stop of (0, 50, 50) into (200, 50, 50).
void KcGradientStopsController::changeComponent(int row, const QColor &color)
{
    KcGradientStop *current = model->currentStop();
    if (!current)
        return;
    model->changeStop(current, color);
    const bool hsv = isHsv();
    const QList<KcGradientStop *> selected = model->selectedStops();
    for (KcGradientStop *stop : selected) {
        if (stop == current)
            continue;
        QColor result = hsv ? replaceHsv(stop->color(), row, color) : replaceRgb(stop->color(), row, color);
        // A grey stop has hue -1, which would stay undefined after gaining saturation, so it is
        // set to 0, which is red. A hue of 360 is the same angle as 0 and is stored as 0. Row 0 is
        // exempt because there the hue is the component being copied.
        if (hsv && row > 0 && (result.hue() == 360 || result.hue() == -1))
            result.setHsvF(0, result.hsvSaturationF(), result.valueF(), result.alphaF());
        model->changeStop(stop, result);
    }
}

// The colour lines deliver a finished colour, so these slots only add the row number; the int
// versions below must first build one.
void KcGradientStopsController::slotChangeHue(const QColor &color)
{
    changeComponent(0, color);
}

void KcGradientStopsController::slotChangeSaturation(const QColor &color)
{
    changeComponent(1, color);
}

void KcGradientStopsController::slotChangeValue(const QColor &color)
{
    changeComponent(2, color);
}

void KcGradientStopsController::slotChangeAlpha(const QColor &color)
{
    changeComponent(3, color);
}

void KcGradientStopsController::changeFromSpinBox(int row, int value)
{
    // Starts from the colour held by this row's line, which supplies the three components the box
    // does not show.
    QColor color = form.colorLines[row]->color();
    if (isHsv()) {
        float c[4];
        color.getHsvF(&c[0], &c[1], &c[2], &c[3]);
        // Hue is an angle out of 360, the rest are out of 255: a hue of 180 gives 0.5 and a
        // saturation of 51 gives 0.2. The box's maximum of 359 keeps the hue below 1.
        c[row] = row == 0 ? value / 360.0f : value / 255.0f;
        color.setHsvF(c[0], c[1], c[2], c[3]);
    } else {
        switch (row) {
        case 0:
            color.setRed(value);
            break;
        case 1:
            color.setGreen(value);
            break;
        case 2:
            color.setBlue(value);
            break;
        default:
            color.setAlpha(value);
            break;
        }
    }
    changeComponent(row, color);
}

void KcGradientStopsController::slotChangeHue(int value)
{
    changeFromSpinBox(0, value);
}

void KcGradientStopsController::slotChangeSaturation(int value)
{
    changeFromSpinBox(1, value);
}

void KcGradientStopsController::slotChangeValue(int value)
{
    changeFromSpinBox(2, value);
}

void KcGradientStopsController::slotChangeAlpha(int value)
{
    changeFromSpinBox(3, value);
}

// The value is already within the range set by slotUpdatePositionSpinBox, so no limit is applied
// here.
void KcGradientStopsController::slotChangePosition(double value)
{
    if (model->currentStop())
        model->moveStops(value);
}

// All zoom changes end here. The factor is not clamped, so callers must pass 1 to 100. The box
// shows it as a rounded percentage, 2.5 as 250, and its signal is blocked so that the rounded
// figure does not replace the exact zoom on the strip.
void KcGradientStopsController::setZoom(double zoom)
{
    form.stopsStrip->setZoom(zoom);
    const bool blocked = form.zoomSpinBox->blockSignals(true);
    form.zoomSpinBox->setValue(nearest(zoom * 100));
    form.zoomSpinBox->blockSignals(blocked);
    form.zoomInButton->setEnabled(zoom < 100);
    form.zoomOutButton->setEnabled(zoom > 1);
    form.zoomAllButton->setEnabled(zoom > 1);
}

void KcGradientStopsController::slotChangeZoom(int value)
{
    setZoom(value / 100.0);
}

void KcGradientStopsController::slotZoomIn()
{
    // Doubling stops at the limit: 64 goes to 100, and zooming out from there gives 50, not 64.
    setZoom(qMin(form.stopsStrip->zoom() * 2, 100.0));
}

void KcGradientStopsController::slotZoomOut()
{
    // Halving stops at 1, where the whole range is shown: 1.5 goes to 1, not 0.75.
    setZoom(qMax(form.stopsStrip->zoom() / 2, 1.0));
}

void KcGradientStopsController::slotZoomAll()
{
    setZoom(1);
}

// Hands the strip the zoom it has just announced, so the strip must not announce an unchanged zoom
// again, or the two would call each other without end.
void KcGradientStopsController::slotZoomChanged(double zoom)
{
    setZoom(zoom);
}
