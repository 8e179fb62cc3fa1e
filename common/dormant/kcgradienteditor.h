/*
 * A widget class whose lasting state is one QGradient, the current type and the details flag; the
 * getters for the gradient and the flag read the stored members directly. Numeric input reaches it
 * through slots that take one double each, and point input through slots that take a whole
 * QPointF. Colour stops are kept in a separate model with its own controller, and come in as a
 * complete QGradientStops list. Numeric boxes are looked up by Parameter, not by a named member
 * for each value.
 */
#ifndef KCGRADIENTEDITOR_H
#define KCGRADIENTEDITOR_H

#include <QGradient>
#include <QWidget>

#include <memory>

class KcColorButton;
class KcColorLine;
class KcGradientStopsController;
class KcGradientStopsModel;
class KcGradientStopsWidget;
class KcGradientWidget;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGridLayout;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The widget in which a user builds a gradient: its type, spread, geometry
// and colour stops, with a preview. Announces every change of the composed
// gradient with gradientChanged. A details button switches between a compact
// layout and one with a column of numeric controls. GUI thread only.
class KcGradientEditor : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QGradient gradient READ gradient WRITE setGradient)
    Q_PROPERTY(bool backgroundCheckered READ backgroundCheckered WRITE setBackgroundCheckered)
    Q_PROPERTY(bool detailsVisible READ detailsVisible WRITE setDetailsVisible)
    Q_PROPERTY(bool detailsButtonVisible READ detailsButtonVisible WRITE setDetailsButtonVisible)
public:
    explicit KcGradientEditor(QWidget *parent = nullptr);
    // Must be defined where Form is a complete type, because unique_ptr needs the full type to
    // delete it and this header only forward declares it.
    ~KcGradientEditor() override;

    // Returns a copy, so a caller that alters the result must pass it to setGradient for the
    // editor to see it.
    QGradient gradient() const { return m_gradient; }
    // Shows gradient (linear, radial or conical) without announcing it.
    void setGradient(const QGradient &gradient);
    bool backgroundCheckered() const;
    void setBackgroundCheckered(bool checkered);
    bool detailsVisible() const { return m_details; }
    void setDetailsVisible(bool details);
    bool detailsButtonVisible() const;
    void setDetailsButtonVisible(bool visible);

Q_SIGNALS:
    void gradientChanged(const QGradient &gradient);
    void aboutToShowDetails(bool details, int extenstionWidthHint);

private Q_SLOTS:
    void slotGradientStopsChanged(const QGradientStops &stops);
    void slotTypeChanged(int type);
    void slotSpreadChanged(int type);
    // The slots taking a double fit the member pointer that prepareSpinBox expects; a changed
    // signature no longer matches there.
    void slotStartLinearXChanged(double value);
    void slotStartLinearYChanged(double value);
    void slotEndLinearXChanged(double value);
    void slotEndLinearYChanged(double value);
    void slotCentralRadialXChanged(double value);
    void slotCentralRadialYChanged(double value);
    void slotFocalRadialXChanged(double value);
    void slotFocalRadialYChanged(double value);
    void slotRadiusRadialChanged(double value);
    void slotCentralConicalXChanged(double value);
    void slotCentralConicalYChanged(double value);
    void slotAngleConicalChanged(double value);
    void slotDetailsChanged(bool details);
    void startLinearChanged(const QPointF &);
    void endLinearChanged(const QPointF &);
    void centralRadialChanged(const QPointF &);
    void focalRadialChanged(const QPointF &);
    void radiusRadialChanged(qreal);
    void centralConicalChanged(const QPointF &);
    void angleConicalChanged(qreal);

private:
    // The twelve values that parameter rows can show.
    enum Parameter {
        // These values index the parameters array, so they must run from 0 without gaps and
        // ParameterCount must stay last: StartX is 0, Angle is 11, and the count is 12.
        StartX,
        StartY,
        FinalX,
        FinalY,
        CentralRadialX,
        CentralRadialY,
        FocalX,
        FocalY,
        Radius,
        CentralConicalX,
        CentralConicalY,
        Angle,
        ParameterCount
    };

    void createForm();
    void connectForm();
    QGradient composedGradient() const;
    void updateGradient(bool emitChange);
    void setUpRows(int type);
    void prepareSpinBox(QDoubleSpinBox *box, void (KcGradientEditor::*slot)(double), double maximum,
                        double step, int decimals);
    void assignRow(int row, Parameter parameter, const char *label, double value);
    void applyRowVisibility();
    void layOutForm();
    void showParameter(Parameter parameter, double value);

    struct Form;
    std::unique_ptr<Form> ui;
    // Starts as twelve null pointers, one for each Parameter.
    QDoubleSpinBox *parameters[ParameterCount] = {};
    QButtonGroup *typeGroup = nullptr;
    // Starts at -1, which equals no QGradient::Type, so the first real type always differs from
    // it.
    int m_type = -1;
    QGridLayout *mainLayout = nullptr;
    // Owned here and, as a member, destroyed before the QWidget base class deletes the remaining
    // child widgets.
    std::unique_ptr<QWidget> holder;
    bool m_details = false;
    QGradient m_gradient;
    bool blockEmission = false;
    KcGradientStopsModel *model = nullptr;
    KcGradientStopsController *controller = nullptr;
};

#endif // KCGRADIENTEDITOR_H
