/*
 * Builds a form that edits a linear, radial or conical gradient and keeps its parts in agreement.
 * The preview widget holds geometry, type, spread and stops, and composedGradient reads them back
 * into one QGradient. Edits in the boxes, buttons, preview and stops end in updateGradient, which
 * caches the result and emits only when it differs. setUpRows binds five shared rows of label and
 * spin box to the parameters of the current type. layOutForm rebuilds the grid when the details
 * are shown or hidden, and parks the detail widgets in a separate holder while they are hidden.
 */
#include "common/dormant/kcgradienteditor.h"

#include "common/dormant/kccolorbutton.h"
#include "common/dormant/kccolorline.h"
#include "common/dormant/kcgradientstopscontroller.h"
#include "common/dormant/kcgradientstopsmodel.h"
#include "common/dormant/kcgradientstopswidget.h"
#include "common/dormant/kcgradientwidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

// The editor's form widgets, all children of the editor (or, while the
// details are hidden, of the holder).
struct KcGradientEditor::Form {
    QFrame *frame;
    KcGradientWidget *gradientWidget;
    // Rows 0 to 4 serve whichever type is current: setUpRows binds four of them to a linear
    // gradient, five to a radial and three to a conical one.
    QLabel *labels[5];
    QDoubleSpinBox *spinBoxes[5];
    KcGradientStopsWidget *gradientStopsWidget;
    QComboBox *typeComboBox;
    QComboBox *spreadComboBox;
    // The index is the gradient type and also the id in typeGroup: 0 linear, 1 radial, 2 conical.
    QToolButton *typeButtons[3];
    // In the form's order of pad, repeat, reflect, which is not the order of QGradient::Spread.
    QToolButton *spreadButtons[3];
    QToolButton *detailsButton;
    QLabel *colorLabel;
    KcColorButton *colorButton;
    QRadioButton *hsvRadioButton;
    QRadioButton *rgbRadioButton;
    // The short captions stay beside the colour lines in both layouts; the long ones move with the
    // detail widgets.
    QLabel *shortLabels[4];
    KcColorLine *colorLines[4];
    QLabel *longLabels[4];
    QSpinBox *componentSpinBoxes[4];
    QLabel *positionLabel;
    QDoubleSpinBox *positionSpinBox;
    QLabel *zoomLabel;
    QSpinBox *zoomSpinBox;
    QWidget *zoomButtonsHolder;
    QToolButton *zoomInButton;
    QToolButton *zoomOutButton;
    QToolButton *zoomAllButton;
    QFrame *line1;
    QFrame *line2;
};

// The order matters: the controller is given widgets that createForm makes, both sets of
// connections must exist before the initial state is played through them, and the layout comes
// last because row visibility depends on the type chosen by then.
KcGradientEditor::KcGradientEditor(QWidget *parent) : QWidget(parent), ui(std::make_unique<Form>())
{
    createForm();
    model = new KcGradientStopsModel(this);
    ui->gradientStopsWidget->setModel(model);
    // The controller works directly on the editor's own widgets, so this struct only passes
    // pointers; row r here is row r of the form.
    KcGradientStopsControllerForm controls;
    controls.stopsStrip = ui->gradientStopsWidget;
    controls.colorButton = ui->colorButton;
    controls.hsvRadioButton = ui->hsvRadioButton;
    controls.rgbRadioButton = ui->rgbRadioButton;
    for (int row = 0; row < 4; ++row) {
        controls.shortLabels[row] = ui->shortLabels[row];
        controls.longLabels[row] = ui->longLabels[row];
        controls.colorLines[row] = ui->colorLines[row];
        controls.spinBoxes[row] = ui->componentSpinBoxes[row];
    }
    controls.positionSpinBox = ui->positionSpinBox;
    controls.positionCaption = ui->positionLabel;
    controls.colorCaption = ui->colorLabel;
    controls.zoomSpinBox = ui->zoomSpinBox;
    controls.zoomInButton = ui->zoomInButton;
    controls.zoomOutButton = ui->zoomOutButton;
    controls.zoomAllButton = ui->zoomAllButton;
    controller = new KcGradientStopsController(model, controls, this);
    controller->connectAll();
    connectForm();

    // The set-up below runs through the ordinary slots. While emission is blocked, updateGradient
    // still stores the gradient, so later edits are compared with the real initial state.
    blockEmission = true;
    // click() also emits clicked(), which setChecked() would not.
    ui->hsvRadioButton->click();
    // Called by name with a null stop. A renamed slot or a changed argument type would compile and
    // fail only at run time.
    QMetaObject::invokeMethod(controller, "slotCurrentStopChanged", Q_ARG(KcGradientStop *, nullptr));
    slotTypeChanged(QGradient::LinearGradient);
    slotSpreadChanged(0);
    blockEmission = false;
    layOutForm();
}

// Defined here, where Form is complete, because the unique_ptr must be able to delete it.
KcGradientEditor::~KcGradientEditor() = default;

// Creates the widgets with their names, texts and ranges. Only the preview frame and the zoom
// button pair get a layout here; layOutForm places the rest. No editor slot is connected yet, so
// filling the combo boxes triggers nothing.
void KcGradientEditor::createForm()
{
    ui->frame = new QFrame(this);
    ui->frame->setObjectName("frame");
    ui->frame->setFrameShape(QFrame::StyledPanel);
    ui->gradientWidget = new KcGradientWidget(ui->frame);
    ui->gradientWidget->setObjectName("gradientWidget");
    ui->gradientWidget->setMinimumSize(120, 80);
    auto *frameLayout = new QHBoxLayout(ui->frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(ui->gradientWidget);
    for (int row = 0; row < 5; ++row) {
        ui->labels[row] = new QLabel(this);
        ui->labels[row]->setObjectName(QString("label%1").arg(row + 1));
        ui->spinBoxes[row] = new QDoubleSpinBox(this);
        ui->spinBoxes[row]->setObjectName(QString("spinBox%1").arg(row + 1));
    }
    ui->gradientStopsWidget = new KcGradientStopsWidget(this);
    ui->gradientStopsWidget->setObjectName("gradientStopsWidget");
    ui->gradientStopsWidget->setFixedHeight(32);
    ui->typeComboBox = new QComboBox(this);
    ui->typeComboBox->setObjectName("typeComboBox");
    // The entries follow the values of QGradient::Type, so slotTypeChanged can take a combo index
    // as the type.
    ui->typeComboBox->addItems({tr("Linear"), tr("Radial"), tr("Conical")});
    ui->spreadComboBox = new QComboBox(this);
    ui->spreadComboBox->setObjectName("spreadComboBox");
    // Repeat comes before Reflect here, while QGradient::Spread has them the other way round;
    // slotSpreadChanged and setGradient translate between the two.
    ui->spreadComboBox->addItems({tr("Pad"), tr("Repeat"), tr("Reflect")});
    const char *typeNames[] = {"linearButton", "radialButton", "conicalButton"};
    const char *spreadNames[] = {"padButton", "repeatButton", "reflectButton"};
    const QString typeTips[] = {tr("Linear"), tr("Radial"), tr("Conical")};
    const QString spreadTips[] = {tr("Pad"), tr("Repeat"), tr("Reflect")};
    const QString typeTexts[] = {tr("L"), tr("R"), tr("C")};
    const QString spreadTexts[] = {tr("P"), tr("Rp"), tr("Rf")};
    typeGroup = new QButtonGroup(this);
    auto *spreadGroup = new QButtonGroup(this);
    // connectForm finds the group by this name, so the two strings must stay equal.
    spreadGroup->setObjectName("spreadGroup");
    for (int i = 0; i < 3; ++i) {
        ui->typeButtons[i] = new QToolButton(this);
        ui->typeButtons[i]->setObjectName(typeNames[i]);
        ui->typeButtons[i]->setCheckable(true);
        ui->typeButtons[i]->setToolTip(typeTips[i]);
        ui->typeButtons[i]->setText(typeTexts[i]);
        // The explicit id is what idClicked later passes to slotTypeChanged.
        typeGroup->addButton(ui->typeButtons[i], i);
        ui->spreadButtons[i] = new QToolButton(this);
        ui->spreadButtons[i]->setObjectName(spreadNames[i]);
        ui->spreadButtons[i]->setCheckable(true);
        ui->spreadButtons[i]->setToolTip(spreadTips[i]);
        ui->spreadButtons[i]->setText(spreadTexts[i]);
        spreadGroup->addButton(ui->spreadButtons[i], i);
    }
    ui->detailsButton = new QToolButton(this);
    ui->detailsButton->setObjectName("detailsButton");
    ui->detailsButton->setCheckable(true);
    ui->detailsButton->setText(tr("Details"));
    ui->colorLabel = new QLabel(tr("Color"), this);
    ui->colorLabel->setObjectName("colorLabel");
    ui->colorButton = new KcColorButton(this);
    ui->colorButton->setObjectName("colorButton");
    ui->hsvRadioButton = new QRadioButton(tr("HSV"), this);
    ui->hsvRadioButton->setObjectName("hsvRadioButton");
    ui->rgbRadioButton = new QRadioButton(tr("RGB"), this);
    ui->rgbRadioButton->setObjectName("rgbRadioButton");
    const char *rowNames[] = {"hue", "saturation", "value", "alpha"};
    for (int row = 0; row < 4; ++row) {
        const QString name = QString::fromLatin1(rowNames[row]);
        ui->shortLabels[row] = new QLabel(this);
        ui->shortLabels[row]->setObjectName(name + "Label");
        ui->colorLines[row] = new KcColorLine(this);
        ui->colorLines[row]->setObjectName(name + "ColorLine");
        ui->colorLines[row]->setMinimumHeight(12);
        ui->longLabels[row] = new QLabel(this);
        ui->longLabels[row]->setObjectName(name + "LongLabel");
        ui->componentSpinBoxes[row] = new QSpinBox(this);
        ui->componentSpinBoxes[row]->setObjectName(name + "SpinBox");
        ui->componentSpinBoxes[row]->setMaximum(255);
    }
    // Only row 3 gets its component and captions in this class; the widgets of rows 0 to 2 are
    // handed to the controller without captions.
    ui->colorLines[3]->setColorComponent(KcColorLine::Alpha);
    ui->shortLabels[3]->setText(tr("A"));
    ui->longLabels[3]->setText(tr("Alpha"));
    ui->positionLabel = new QLabel(tr("Pos"), this);
    ui->positionLabel->setObjectName("positionLabel");
    ui->positionSpinBox = new QDoubleSpinBox(this);
    ui->positionSpinBox->setObjectName("positionSpinBox");
    // Three decimals must go with the step of 0.001: at the default of two, a step would round
    // away to nothing.
    ui->positionSpinBox->setDecimals(3);
    ui->positionSpinBox->setSingleStep(0.001);
    ui->zoomLabel = new QLabel(tr("Zoom"), this);
    ui->zoomLabel->setObjectName("zoomLabel");
    ui->zoomSpinBox = new QSpinBox(this);
    ui->zoomSpinBox->setObjectName("zoomSpinBox");
    ui->zoomSpinBox->setRange(100, 10000);
    ui->zoomSpinBox->setSingleStep(100);
    ui->zoomSpinBox->setSuffix("%");
    // Groups the two buttons so that they fill a single grid cell.
    ui->zoomButtonsHolder = new QWidget(this);
    ui->zoomButtonsHolder->setObjectName("zoomButtonsHolder");
    auto *zoomLayout = new QHBoxLayout(ui->zoomButtonsHolder);
    zoomLayout->setContentsMargins(0, 0, 0, 0);
    ui->zoomInButton = new QToolButton(ui->zoomButtonsHolder);
    ui->zoomInButton->setObjectName("zoomInButton");
    ui->zoomInButton->setText("+");
    ui->zoomOutButton = new QToolButton(ui->zoomButtonsHolder);
    ui->zoomOutButton->setObjectName("zoomOutButton");
    ui->zoomOutButton->setText("-");
    zoomLayout->addWidget(ui->zoomInButton);
    zoomLayout->addWidget(ui->zoomOutButton);
    ui->zoomAllButton = new QToolButton(this);
    ui->zoomAllButton->setObjectName("zoomAllButton");
    ui->zoomAllButton->setText(tr("All"));
    for (QFrame **line : {&ui->line1, &ui->line2}) {
        *line = new QFrame(this);
        (*line)->setFrameShape(QFrame::HLine);
        (*line)->setFrameShadow(QFrame::Sunken);
    }
    ui->line1->setObjectName("line1");
    ui->line2->setObjectName("line2");
}

// Routes each source of edits to a slot of the editor. The combo boxes also signal when code
// changes them, so slotTypeChanged and slotSpreadChanged can be entered a second time from within
// themselves.
void KcGradientEditor::connectForm()
{
    using E = KcGradientEditor;
    connect(controller, &KcGradientStopsController::gradientStopsChanged, this, &E::slotGradientStopsChanged);
    connect(ui->typeComboBox, &QComboBox::currentIndexChanged, this, &E::slotTypeChanged);
    // idClicked comes from clicks and not from setChecked, so checking a button in slotTypeChanged
    // does not call that slot again.
    connect(typeGroup, &QButtonGroup::idClicked, this, &E::slotTypeChanged);
    connect(ui->spreadComboBox, &QComboBox::currentIndexChanged, this, &E::slotSpreadChanged);
    auto *spreadGroup = findChild<QButtonGroup *>("spreadGroup");
    connect(spreadGroup, &QButtonGroup::idClicked, this, &E::slotSpreadChanged);
    connect(ui->detailsButton, &QToolButton::toggled, this, &E::slotDetailsChanged);
    // Changes made in the preview come back through these connections, so that the spin boxes can
    // follow.
    KcGradientWidget *preview = ui->gradientWidget;
    connect(preview, &KcGradientWidget::startLinearChanged, this, &E::startLinearChanged);
    connect(preview, &KcGradientWidget::endLinearChanged, this, &E::endLinearChanged);
    connect(preview, &KcGradientWidget::centralRadialChanged, this, &E::centralRadialChanged);
    connect(preview, &KcGradientWidget::focalRadialChanged, this, &E::focalRadialChanged);
    connect(preview, &KcGradientWidget::radiusRadialChanged, this, &E::radiusRadialChanged);
    connect(preview, &KcGradientWidget::centralConicalChanged, this, &E::centralConicalChanged);
    connect(preview, &KcGradientWidget::angleConicalChanged, this, &E::angleConicalChanged);
}

// Assembles the gradient from the preview alone, reading only the geometry that belongs to the
// preview's current type.
QGradient KcGradientEditor::composedGradient() const
{
    const KcGradientWidget *preview = ui->gradientWidget;
    QGradient gradient;
    switch (preview->gradientType()) {
    case QGradient::LinearGradient:
        // Assigning to the base class loses nothing, since QGradient itself stores the geometry of
        // its subclasses.
        gradient = QLinearGradient(preview->startLinear(), preview->endLinear());
        break;
    case QGradient::RadialGradient:
        gradient = QRadialGradient(preview->centralRadial(), preview->radiusRadial(), preview->focalRadial());
        break;
    case QGradient::ConicalGradient:
        gradient = QConicalGradient(preview->centralConical(), preview->angleConical());
        break;
    // Any other type yields a default gradient with neither stops nor spread applied.
    default:
        return gradient;
    }
    gradient.setStops(preview->gradientStops());
    gradient.setSpread(QGradient::Spread(preview->gradientSpread()));
    // Makes the coordinates relative to the painted area: (0, 0) is its top left corner, (1, 1)
    // its bottom right, and (0.5, 0.5) its centre.
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    return gradient;
}

// The common end of all edits. Because an unchanged gradient returns early, a slot that is entered
// twice for one edit still reports it once.
void KcGradientEditor::updateGradient(bool emitChange)
{
    const QGradient gradient = composedGradient();
    if (gradient == m_gradient)
        return;
    // Stored even when nothing is emitted, and before the signal, so that an edit made by a
    // receiver is compared with the new state.
    m_gradient = gradient;
    if (emitChange && !blockEmission)
        Q_EMIT gradientChanged(m_gradient);
}

// Loads a gradient without emitting gradientChanged; types other than the three editable ones
// leave the editor as it is. The coordinate mode of the argument is not taken over, since
// composedGradient sets its own. Geometry must reach the preview before slotTypeChanged, which
// fills the spin boxes from there.
void KcGradientEditor::setGradient(const QGradient &gradient)
{
    const int type = gradient.type();
    if (type != QGradient::LinearGradient && type != QGradient::RadialGradient &&
        type != QGradient::ConicalGradient)
        return;
    // The former value is put back at the end, so a call made while emission is already blocked
    // does not unblock it.
    const bool blocked = blockEmission;
    blockEmission = true;
    KcGradientWidget *preview = ui->gradientWidget;
    if (type == QGradient::LinearGradient) {
        const auto *linear = static_cast<const QLinearGradient *>(&gradient);
        preview->setStartLinear(linear->start());
        preview->setEndLinear(linear->finalStop());
    } else if (type == QGradient::RadialGradient) {
        const auto *radial = static_cast<const QRadialGradient *>(&gradient);
        preview->setCentralRadial(radial->center());
        preview->setFocalRadial(radial->focalPoint());
        preview->setRadiusRadial(radial->radius());
    } else {
        const auto *conical = static_cast<const QConicalGradient *>(&gradient);
        preview->setCentralConical(conical->center());
        preview->setAngleConical(conical->angle());
    }
    // Translates QGradient::Spread to the form's order: ReflectSpread is 1 and becomes index 2,
    // RepeatSpread is 2 and becomes index 1.
    const int spreadIndex[] = {0, 2, 1};
    slotSpreadChanged(spreadIndex[qBound(0, int(gradient.spread()), 2)]);
    // A local copy of the list, so the loop is not disturbed as removeStop changes the model.
    const auto stops = model->stops();
    for (KcGradientStop *stop : stops)
        model->removeStop(stop);
    for (const QGradientStop &stop : gradient.stops())
        model->addStop(stop.first, stop.second);
    // No type has the value -1, so setUpRows does not return early and reloads the boxes even if
    // the type stays the same.
    m_type = -1;
    slotTypeChanged(type);
    blockEmission = blocked;
}

bool KcGradientEditor::backgroundCheckered() const
{
    return ui->gradientWidget->backgroundCheckered();
}

// Preview and stops strip must change together, because the getter asks only the preview.
void KcGradientEditor::setBackgroundCheckered(bool checkered)
{
    ui->gradientWidget->setBackgroundCheckered(checkered);
    ui->gradientStopsWidget->setBackgroundCheckered(checkered);
}

bool KcGradientEditor::detailsButtonVisible() const
{
    // isHidden tells whether the button itself was hidden; isVisible would also be false while the
    // editor is not on screen.
    return !ui->detailsButton->isHidden();
}

void KcGradientEditor::setDetailsButtonVisible(bool visible)
{
    ui->detailsButton->setVisible(visible);
}

void KcGradientEditor::slotGradientStopsChanged(const QGradientStops &stops)
{
    // Must precede updateGradient, which reads the stops back from the preview.
    ui->gradientWidget->setGradientStops(stops);
    updateGradient(true);
}

// Takes a type from the combo box, a button or setGradient, and treats values outside 0 to 2 as
// NoGradient, which leaves the rows unbound.
void KcGradientEditor::slotTypeChanged(int type)
{
    const int gradientType = type >= 0 && type <= 2 ? type : int(QGradient::NoGradient);
    // Runs while the preview still has the old type. Filling the boxes may write the new type's
    // geometry to the preview, but composedGradient still reads that of the old type, so these
    // writes are not reported one by one.
    setUpRows(gradientType);
    // A type outside 0..2 has no combo box entry and no button.
    if (gradientType != QGradient::NoGradient) {
        ui->typeComboBox->setCurrentIndex(type);
        if (QAbstractButton *button = typeGroup->button(type))
            button->setChecked(true);
    }
    // Needed even though a combo change has already run this slot: if the combo box showed the
    // type before, it sent no signal.
    ui->gradientWidget->setGradientType(gradientType);
    updateGradient(true);
}

// Takes an index in the form's order, not a QGradient::Spread value: 1 means repeat, 2 reflect.
// Other indexes leave the spread as it is.
void KcGradientEditor::slotSpreadChanged(int type)
{
    switch (type) {
    case 0:
        ui->gradientWidget->setGradientSpread(QGradient::PadSpread);
        break;
    case 1:
        ui->gradientWidget->setGradientSpread(QGradient::RepeatSpread);
        break;
    case 2:
        ui->gradientWidget->setGradientSpread(QGradient::ReflectSpread);
        break;
    default:
        break;
    }
    // A changed index enters this slot again with the same value; the second run finds the combo
    // box already set and goes no deeper.
    if (type >= 0 && type <= 2)
        ui->spreadComboBox->setCurrentIndex(type);
    updateGradient(true);
}

// Like the other coordinate slots below, replaces one coordinate of the preview's current point
// and writes the whole point back, so the other coordinate survives. It is connected only while
// setUpRows has a row bound to this parameter.
void KcGradientEditor::slotStartLinearXChanged(double value)
{
    QPointF point = ui->gradientWidget->startLinear();
    point.setX(value);
    ui->gradientWidget->setStartLinear(point);
    updateGradient(true);
}

void KcGradientEditor::slotStartLinearYChanged(double value)
{
    QPointF point = ui->gradientWidget->startLinear();
    point.setY(value);
    ui->gradientWidget->setStartLinear(point);
    updateGradient(true);
}

void KcGradientEditor::slotEndLinearXChanged(double value)
{
    QPointF point = ui->gradientWidget->endLinear();
    point.setX(value);
    ui->gradientWidget->setEndLinear(point);
    updateGradient(true);
}

void KcGradientEditor::slotEndLinearYChanged(double value)
{
    QPointF point = ui->gradientWidget->endLinear();
    point.setY(value);
    ui->gradientWidget->setEndLinear(point);
    updateGradient(true);
}

void KcGradientEditor::slotCentralRadialXChanged(double value)
{
    QPointF point = ui->gradientWidget->centralRadial();
    point.setX(value);
    ui->gradientWidget->setCentralRadial(point);
    updateGradient(true);
}

void KcGradientEditor::slotCentralRadialYChanged(double value)
{
    QPointF point = ui->gradientWidget->centralRadial();
    point.setY(value);
    ui->gradientWidget->setCentralRadial(point);
    updateGradient(true);
}

void KcGradientEditor::slotFocalRadialXChanged(double value)
{
    QPointF point = ui->gradientWidget->focalRadial();
    point.setX(value);
    ui->gradientWidget->setFocalRadial(point);
    updateGradient(true);
}

void KcGradientEditor::slotFocalRadialYChanged(double value)
{
    QPointF point = ui->gradientWidget->focalRadial();
    point.setY(value);
    ui->gradientWidget->setFocalRadial(point);
    updateGradient(true);
}

void KcGradientEditor::slotRadiusRadialChanged(double value)
{
    ui->gradientWidget->setRadiusRadial(value);
    updateGradient(true);
}

void KcGradientEditor::slotCentralConicalXChanged(double value)
{
    QPointF point = ui->gradientWidget->centralConical();
    point.setX(value);
    ui->gradientWidget->setCentralConical(point);
    updateGradient(true);
}

void KcGradientEditor::slotCentralConicalYChanged(double value)
{
    QPointF point = ui->gradientWidget->centralConical();
    point.setY(value);
    ui->gradientWidget->setCentralConical(point);
    updateGradient(true);
}

// The angle is in degrees, as QConicalGradient expects.
void KcGradientEditor::slotAngleConicalChanged(double value)
{
    ui->gradientWidget->setAngleConical(value);
    updateGradient(true);
}

void KcGradientEditor::slotDetailsChanged(bool details)
{
    setDetailsVisible(details);
}

// Does nothing for a parameter that has no row under the current type, such as the angle of a
// linear gradient. A box whose value changes emits valueChanged, so the parameter's slot writes
// the box's rounded value back to the preview: 0.12345 comes back as 0.123.
void KcGradientEditor::showParameter(Parameter parameter, double value)
{
    if (QDoubleSpinBox *box = parameters[parameter])
        box->setValue(value);
}

// Carries a change in the preview to the boxes. The final updateGradient is needed for changes
// that the boxes do not pass on, such as one lost in their rounding; the other handlers below work
// the same way.
void KcGradientEditor::startLinearChanged(const QPointF &point)
{
    showParameter(StartX, point.x());
    showParameter(StartY, point.y());
    updateGradient(true);
}

void KcGradientEditor::endLinearChanged(const QPointF &point)
{
    showParameter(FinalX, point.x());
    showParameter(FinalY, point.y());
    updateGradient(true);
}

void KcGradientEditor::centralRadialChanged(const QPointF &point)
{
    showParameter(CentralRadialX, point.x());
    showParameter(CentralRadialY, point.y());
    updateGradient(true);
}

void KcGradientEditor::focalRadialChanged(const QPointF &point)
{
    showParameter(FocalX, point.x());
    showParameter(FocalY, point.y());
    updateGradient(true);
}

void KcGradientEditor::radiusRadialChanged(qreal radius)
{
    showParameter(Radius, radius);
    updateGradient(true);
}

void KcGradientEditor::centralConicalChanged(const QPointF &point)
{
    showParameter(CentralConicalX, point.x());
    showParameter(CentralConicalY, point.y());
    updateGradient(true);
}

void KcGradientEditor::angleConicalChanged(qreal angle)
{
    showParameter(Angle, angle);
    updateGradient(true);
}

void KcGradientEditor::prepareSpinBox(QDoubleSpinBox *box, void (KcGradientEditor::*slot)(double),
                                      double maximum, double step, int decimals)
{
    // New limits can alter the old value: a row that showed an angle of 270 drops to 1 when it
    // becomes a coordinate. Blocking keeps that leftover value from reaching listeners.
    const bool blocked = box->blockSignals(true);
    box->setDecimals(decimals);
    box->setMaximum(maximum);
    box->setSingleStep(step);
    box->blockSignals(blocked);
    connect(box, &QDoubleSpinBox::valueChanged, this, slot);
}

// Binds one row to one parameter: records the box for showParameter, sets its range, connects its
// slot, and then shows the value.
void KcGradientEditor::assignRow(int row, Parameter parameter, const char *label, double value)
{
    using E = KcGradientEditor;
    // Indexed by Parameter, so the entries must stand in the order of that enum; a new parameter
    // needs its slot at the matching place.
    static void (E::*const handlers[ParameterCount])(double) = {
        &E::slotStartLinearXChanged,    &E::slotStartLinearYChanged,    &E::slotEndLinearXChanged,
        &E::slotEndLinearYChanged,      &E::slotCentralRadialXChanged,  &E::slotCentralRadialYChanged,
        &E::slotFocalRadialXChanged,    &E::slotFocalRadialYChanged,    &E::slotRadiusRadialChanged,
        &E::slotCentralConicalXChanged, &E::slotCentralConicalYChanged, &E::slotAngleConicalChanged};
    QDoubleSpinBox *box = ui->spinBoxes[row];
    parameters[parameter] = box;
    // Radius runs to 2 and the angle to 360 degrees with one decimal; the others are coordinates
    // from 0 to 1.
    if (parameter == Radius)
        prepareSpinBox(box, handlers[parameter], 2, 0.01, 3);
    else if (parameter == Angle)
        prepareSpinBox(box, handlers[parameter], 360, 1, 1);
    else
        prepareSpinBox(box, handlers[parameter], 1, 0.01, 3);
    // Translated here; QT_TR_NOOP at the callers only marks the literals for extraction.
    ui->labels[row]->setText(tr(label));
    // The slot is already connected, so a value that changes the box is written back to the
    // preview, rounded to the box's decimals.
    box->setValue(value);
}

// Rebinds the shared rows to the parameters of type and loads them from the preview. An unchanged
// type returns at once, which also ends the repeated call from the combo box.
void KcGradientEditor::setUpRows(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    // Removes the previous slots; otherwise row 0 would go on setting the linear start X after it
    // has become the radial centre X.
    for (QDoubleSpinBox *box : ui->spinBoxes)
        disconnect(box, &QDoubleSpinBox::valueChanged, this, nullptr);
    // Parameters without a row must be null, as showParameter relies on it, also while the rows
    // below are still being bound.
    std::fill(std::begin(parameters), std::end(parameters), nullptr);
    // Holds the layout still while captions and visibility change. There is none yet on the first
    // call from the constructor.
    const bool layoutEnabled = mainLayout && mainLayout->isEnabled();
    if (mainLayout)
        mainLayout->setEnabled(false);

    const KcGradientWidget *preview = ui->gradientWidget;
    switch (type) {
    case QGradient::LinearGradient:
        assignRow(0, StartX, QT_TR_NOOP("Start X"), preview->startLinear().x());
        assignRow(1, StartY, QT_TR_NOOP("Start Y"), preview->startLinear().y());
        assignRow(2, FinalX, QT_TR_NOOP("Final X"), preview->endLinear().x());
        assignRow(3, FinalY, QT_TR_NOOP("Final Y"), preview->endLinear().y());
        break;
    case QGradient::RadialGradient:
        assignRow(0, CentralRadialX, QT_TR_NOOP("Central X"), preview->centralRadial().x());
        assignRow(1, CentralRadialY, QT_TR_NOOP("Central Y"), preview->centralRadial().y());
        assignRow(2, FocalX, QT_TR_NOOP("Focal X"), preview->focalRadial().x());
        assignRow(3, FocalY, QT_TR_NOOP("Focal Y"), preview->focalRadial().y());
        assignRow(4, Radius, QT_TR_NOOP("Radius"), preview->radiusRadial());
        break;
    case QGradient::ConicalGradient:
        assignRow(0, CentralConicalX, QT_TR_NOOP("Central X"), preview->centralConical().x());
        assignRow(1, CentralConicalY, QT_TR_NOOP("Central Y"), preview->centralConical().y());
        assignRow(2, Angle, QT_TR_NOOP("Angle"), preview->angleConical());
        break;
    default:
        break;
    }

    // The spread has no effect on a conical gradient, so its controls are greyed out.
    const bool spreadEnabled = type != QGradient::ConicalGradient;
    ui->spreadComboBox->setEnabled(spreadEnabled);
    for (QToolButton *button : ui->spreadButtons)
        button->setEnabled(spreadEnabled);
    applyRowVisibility();
    if (mainLayout)
        mainLayout->setEnabled(layoutEnabled);
}

// Rows 0 to 2 are used by all three types. The fourth is hidden for a conical gradient, and the
// fifth appears only for a radial one.
void KcGradientEditor::applyRowVisibility()
{
    const bool row4 = m_type != QGradient::ConicalGradient;
    const bool row5 = m_type == QGradient::RadialGradient;
    ui->labels[3]->setVisible(row4);
    ui->spinBoxes[3]->setVisible(row4);
    ui->labels[4]->setVisible(row5);
    ui->spinBoxes[4]->setVisible(row5);
}

// Switches between the layouts with and without the detail widgets: measures the width at stake,
// announces it, and builds the grid anew.
void KcGradientEditor::setDetailsVisible(bool details)
{
    if (details == m_details)
        return;
    // m_details changes only further down, so a toggled signal from here would pass the check
    // above and run the whole switch a second time.
    const bool blocked = ui->detailsButton->blockSignals(true);
    ui->detailsButton->setChecked(details);
    ui->detailsButton->blockSignals(blocked);
    // Suppresses painting of the half-built form; the former setting is restored at the end.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    if (mainLayout) {
        mainLayout->setEnabled(false);
        // A widget can have only one layout, so the old one must go before layOutForm makes the
        // next. Its nested layouts and spacers go with it, while the widgets live on.
        delete mainLayout;
        mainLayout = nullptr;
    }
    int hint;
    if (m_details) {
        // The width right of the stops strip, which the details occupy: an editor 400 wide with a
        // strip of 250 gives 150. It must be measured before the new layout moves anything.
        hint = width() - ui->gradientStopsWidget->width();
    } else {
        // Estimates the width to be gained as the least width of the parked details plus the gap
        // between a caption and its box: 140 and 7 give 147.
        const int gap = ui->spinBoxes[0]->geometry().left() - ui->labels[0]->geometry().right();
        hint = (holder ? holder->layout()->minimumSize().width() : 0) + gap;
    }
    // Sent before the switch, so receivers can act on the hint first. They run while updates are
    // off and the editor has no main layout.
    Q_EMIT aboutToShowDetails(details, hint);
    m_details = details;
    layOutForm();
    setUpdatesEnabled(updates);
    update();
}

// Builds the grid for the current m_details and expects the editor to have no layout. Without
// details, preview, stops strip and colour bar take rows 1, 2 and 3 and the colour lines rows 4 to
// 7. With details, they span rows 1 to 7, 8 to 11 and 12, and the colour lines take 13 to 16, so
// that they line up with the detail columns 2 and 3.
void KcGradientEditor::layOutForm()
{
    mainLayout = new QGridLayout(this);
    mainLayout->setObjectName("gridLayout");
    // Kept inactive until all the widgets are in place.
    mainLayout->setEnabled(false);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    applyRowVisibility();

    auto *top = new QHBoxLayout;
    top->setObjectName("hboxLayout");
    top->addWidget(ui->typeComboBox);
    top->addWidget(ui->spreadComboBox);
    for (QToolButton *const *buttons : {ui->typeButtons, ui->spreadButtons}) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (int i = 0; i < 3; ++i)
            row->addWidget(buttons[i]);
        top->addLayout(row);
    }
    top->addStretch();
    top->addWidget(ui->detailsButton);
    mainLayout->addLayout(top, 0, 0, 1, 2);

    const int d = m_details ? 1 : 0;
    mainLayout->addWidget(ui->frame, 1, 0, d ? 7 : 1, 2);
    mainLayout->addWidget(ui->gradientStopsWidget, d ? 8 : 2, 0, d ? 4 : 1, 2);
    auto *colorBar = new QHBoxLayout;
    colorBar->setObjectName("hboxLayout1");
    colorBar->addWidget(ui->colorLabel);
    colorBar->addWidget(ui->colorButton);
    colorBar->addWidget(ui->hsvRadioButton);
    colorBar->addWidget(ui->rgbRadioButton);
    colorBar->addItem(new QSpacerItem(16, 23, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mainLayout->addLayout(colorBar, d ? 12 : 3, 0, 1, 2);
    for (int row = 0; row < 4; ++row) {
        mainLayout->addWidget(ui->shortLabels[row], (d ? 13 : 4) + row, 0);
        mainLayout->addWidget(ui->colorLines[row], (d ? 13 : 4) + row, 1);
    }

    // The same code below fills either columns 2 and 3 of the main grid or columns 0 and 1 of the
    // holder's grid.
    QGridLayout *detailLayout = mainLayout;
    int column = 2;
    if (!m_details) {
        if (!holder) {
            // The holder has no parent and is not shown here. Widgets laid out in it become its
            // children, so they vanish from the editor but keep their values and connections.
            holder = std::make_unique<QWidget>();
            auto *holderLayout = new QGridLayout(holder.get());
            holderLayout->setContentsMargins(0, 0, 0, 0);
            holderLayout->setSizeConstraint(QLayout::SetFixedSize);
        }
        detailLayout = static_cast<QGridLayout *>(holder->layout());
        column = 0;
    }
    for (int row = 0; row < 5; ++row) {
        detailLayout->addWidget(ui->labels[row], 1 + row, column);
        detailLayout->addWidget(ui->spinBoxes[row], 1 + row, column + 1);
    }
    // Takes up spare height beside the preview, so the parameter rows stay together at the top.
    detailLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, column);
    detailLayout->addWidget(ui->line1, 7, column, 1, 2);
    detailLayout->addWidget(ui->zoomLabel, 8, column);
    detailLayout->addWidget(ui->zoomSpinBox, 8, column + 1);
    detailLayout->addWidget(ui->zoomButtonsHolder, 9, column);
    detailLayout->addWidget(ui->zoomAllButton, 9, column + 1);
    detailLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Preferred), 10, column);
    detailLayout->addWidget(ui->line2, 11, column, 1, 2);
    detailLayout->addWidget(ui->positionLabel, 12, column);
    detailLayout->addWidget(ui->positionSpinBox, 12, column + 1);
    for (int row = 0; row < 4; ++row) {
        // Row 13 + row matches the colour line of the same component when the details are shown.
        detailLayout->addWidget(ui->longLabels[row], 13 + row, column);
        detailLayout->addWidget(ui->componentSpinBoxes[row], 13 + row, column + 1);
    }
    if (m_details)
        holder.reset();
    mainLayout->setEnabled(true);
}
