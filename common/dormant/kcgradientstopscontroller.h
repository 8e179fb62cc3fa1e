#ifndef KCGRADIENTSTOPSCONTROLLER_H
#define KCGRADIENTSTOPSCONTROLLER_H

#include <QGradientStops>
#include <QObject>

class KcColorButton;
class KcColorLine;
class KcGradientStop;
class KcGradientStopsModel;
class KcGradientStopsWidget;
class QAbstractButton;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QWidget;

// The widgets of the gradient editor's form that the stops controller drives;
// none is owned by the controller. Rows are first (hue or red), second
// (saturation or green), third (value or blue) and alpha.
struct KcGradientStopsControllerForm {
    KcGradientStopsWidget *stopsStrip = nullptr;
    KcColorButton *colorButton = nullptr;
    QAbstractButton *hsvRadioButton = nullptr;
    QAbstractButton *rgbRadioButton = nullptr;
    QLabel *shortLabels[4] = {};
    QLabel *longLabels[4] = {};
    KcColorLine *colorLines[4] = {};
    QSpinBox *spinBoxes[4] = {};
    QDoubleSpinBox *positionSpinBox = nullptr;
    QWidget *positionCaption = nullptr;
    QWidget *colorCaption = nullptr;
    QSpinBox *zoomSpinBox = nullptr;
    QAbstractButton *zoomInButton = nullptr;
    QAbstractButton *zoomOutButton = nullptr;
    QAbstractButton *zoomAllButton = nullptr;
};

// Ties a gradient stops model to the colour, position and zoom controls of
// the gradient editor: shows the current stop's colour in HSV or RGB terms
// (HSV while the HSV radio button is on), applies colour edits to the current
// and the selected stops, keeps the position box's range such that the
// selected group stays inside 0..1, and after every change of the model emits
// the complete stops. The caller connects the signals (see connectAll). GUI
// thread only.
class KcGradientStopsController : public QObject
{
    Q_OBJECT
public:
    KcGradientStopsController(KcGradientStopsModel *model, const KcGradientStopsControllerForm &form,
                              QObject *parent = nullptr);

    // Connects the model, the form's widgets and the strip to the slots.
    void connectAll();

Q_SIGNALS:
    void gradientStopsChanged(const QGradientStops &stops);

private Q_SLOTS:
    void slotHsvClicked();
    void slotRgbClicked();
    void slotCurrentStopChanged(KcGradientStop *stop);
    void slotStopMoved(KcGradientStop *stop, qreal newPos);
    void slotStopsSwapped(KcGradientStop *stop1, KcGradientStop *stop2);
    void slotStopChanged(KcGradientStop *stop, const QColor &newColor);
    void slotStopSelected(KcGradientStop *stop, bool selected);
    void slotStopAdded(KcGradientStop *stop);
    void slotStopRemoved(KcGradientStop *stop);
    void slotUpdatePositionSpinBox();
    void slotChangeColor(const QColor &color);
    void slotChangeHue(const QColor &color);
    void slotChangeSaturation(const QColor &color);
    void slotChangeValue(const QColor &color);
    void slotChangeAlpha(const QColor &color);
    void slotChangeHue(int);
    void slotChangeSaturation(int);
    void slotChangeValue(int);
    void slotChangeAlpha(int);
    void slotChangePosition(double value);
    void slotChangeZoom(int value);
    void slotZoomIn();
    void slotZoomOut();
    void slotZoomAll();
    void slotZoomChanged(double);

private:
    bool isHsv() const;
    void schedulePositionRefresh();
    void emitStops(const QMap<qreal, QColor> &stops);
    QMap<qreal, QColor> colorsByPosition() const;
    void setColorSpinBoxes(const QColor &color);
    void showColor(const QColor &color);
    void setModeTexts(bool hsv);
    void changeComponent(int row, const QColor &color);
    void changeFromSpinBox(int row, int value);
    void setZoom(double zoom);

    KcGradientStopsModel *model;
    KcGradientStopsControllerForm form;
};

#endif // KCGRADIENTSTOPSCONTROLLER_H
