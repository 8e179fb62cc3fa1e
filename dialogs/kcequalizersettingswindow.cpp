/*
 * Ties each effect to one check box and one slider through the row lists and writes their changes
 * to KcPlayerSettings by two routes. Switches, balance and inversion go out directly, while slider
 * values collect in pendingValues until saveTimer fires or done runs. The slots that write check
 * the applying flag on entry and hold it during the write, so one that is triggered meanwhile does
 * nothing. Loading sets the sliders before their signals are connected, which keeps the loaded
 * values from being written back.
 */
#include "dialogs/kcequalizersettingswindow.h"

#include "dialogs/kcdialogslog.h"
#include "ui_kcequalizersettingswindow.h"

#include "core/kcplayersettings.h"
#include "host/kcpluginmanager.h"
#include "sdk/kasoundengineplugin.h"

namespace
{
constexpr int SaveDelayMs = 250;
} // namespace

KcEqualizerSettingsWindow::KcEqualizerSettingsWindow(QWidget *parent)
    : KcSettingsDialog(parent), ui(new Ui::KcEqualizerSettingsWindow)
{
    // setupUi also connects the on_... slots by their names, so the inversion box is live from
    // here on.
    ui->setupUi(this);
    effectRows = {{EffectChorus, ui->checkBoxChorus, ui->horizontalSliderChorus},
                  {EffectDistortion, ui->checkBoxDistortion, ui->horizontalSliderDistortion},
                  {EffectEcho, ui->checkBoxEcho, ui->horizontalSliderEcho},
                  {EffectFlanger, ui->checkBoxFlange, ui->horizontalSliderFlange},
                  {EffectReverb, ui->checkBoxReverb, ui->horizontalSliderReverb}};
    speedRows = {{EffectPitch, ui->checkBoxPitch, ui->verticalSliderPitch},
                 {EffectRate, ui->checkBoxRate, ui->verticalSliderRate},
                 {EffectTempo, ui->checkBoxTempo, ui->verticalSliderTempo}};
    // Connected before loadEffects, so that ticking a stored effect there also enables its slider.
    for (const Effect &row : effectRows + speedRows)
        connect(row.box, &QAbstractButton::toggled, row.slider, &QWidget::setEnabled);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);

    // Without an engine no effect is loaded and sliderEffects stays empty.
    if (KaSoundEnginePlugin *engine = KcPluginManager::instance()->soundEngine())
        loadEffects(engine->supportedEffects());

    // A button group is exclusive by default, which would allow only one effect at a time. This
    // has to come before the boxes join, as several may be ticked already.
    enableGroup.setExclusive(false);
    for (const Effect &row : effectRows + speedRows)
        enableGroup.addButton(row.box, row.bit);
    // The button ids are the effect bits, so idClicked hands the slot the bit it needs.
    connect(&enableGroup, &QButtonGroup::idClicked, this, &KcEqualizerSettingsWindow::onEnableChanged);

    saveTimer.setInterval(SaveDelayMs);
    saveTimer.setSingleShot(true);
    connect(&saveTimer, &QTimer::timeout, this, &KcEqualizerSettingsWindow::onSaveValues);

    KcPlayerSettings *settings = KcPlayerSettings::instance();
    ui->horizontalSliderBalance->setValue(settings->balance());
    connect(ui->horizontalSliderBalance, &QSlider::sliderMoved, this,
            &KcEqualizerSettingsWindow::onChangeBalance);
    connect(ui->horizontalSliderBalance, &QSlider::valueChanged, this,
            &KcEqualizerSettingsWindow::onChangeBalance);
    // Ticked with the flag set, so that loading writes nothing back.
    applying = true;
    ui->checkBoxInverseChannels->setChecked(settings->channelsInversion());
    applying = false;

    ui->widgetHeader->setTitle(tr("Equalizer Sound Effects"));
}

KcEqualizerSettingsWindow::~KcEqualizerSettingsWindow()
{
    delete ui;
}

void KcEqualizerSettingsWindow::loadEffects(int supported)
{
    KcPlayerSettings *settings = KcPlayerSettings::instance();
    for (const Effect &row : effectRows + speedRows) {
        // With supported = 5, the rows of bits 1 and 4 are loaded, while a row of bit 2 gets a
        // disabled box and no slider connections.
        row.box->setEnabled(supported & row.bit);
        if (!(supported & row.bit))
            continue;
        row.box->setChecked(settings->effectEnabled(row.bit));
        // Set before the connections below, so that the loaded value does not land in
        // pendingValues.
        row.slider->setValue(settings->effectValue(row.bit));
        sliderEffects.insert(row.slider, row.bit);
        connect(row.slider, &QAbstractSlider::sliderMoved, this, &KcEqualizerSettingsWindow::onChangeValue);
        connect(row.slider, &QAbstractSlider::valueChanged, this, &KcEqualizerSettingsWindow::onChangeValue);
    }
}

void KcEqualizerSettingsWindow::done(int result)
{
    // The values are written here instead of by the timer, which must not fire for a closed
    // window; with nothing pending the write loop does nothing.
    saveTimer.stop();
    onSaveValues();
    KcSettingsDialog::done(result);
}

void KcEqualizerSettingsWindow::applySettings(int) {}

void KcEqualizerSettingsWindow::onEnableChanged(int effectId)
{
    const QAbstractButton *box = enableGroup.button(effectId);
    if (applying || !box)
        return;
    applying = true;
    KcPlayerSettings::instance()->setEffectEnabled(effectId, box->isChecked());
    applying = false;
}

void KcEqualizerSettingsWindow::onSaveValues()
{
    if (applying)
        return;
    applying = true;
    for (auto it = pendingValues.cbegin(); it != pendingValues.cend(); ++it)
        KcPlayerSettings::instance()->setEffectValue(it.key(), it.value());
    applying = false;
    pendingValues.clear();
}

void KcEqualizerSettingsWindow::onChangeValue(int value)
{
    // The slot serves all effect sliders and tells them apart by sender(), so it has to be called
    // through a signal.
    const auto found = sliderEffects.constFind(sender());
    if (found == sliderEffects.cend()) {
        qCWarning(lcDialogs) << "KcEqualizerSettingsWindow::onChangeValue: effect type not found.";
        return;
    }
    // A newer value replaces the older one and start() restarts the countdown, so a quick drag
    // from 10 to 40 ends in a single write of 40.
    pendingValues.insert(found.value(), value);
    saveTimer.start();
}

void KcEqualizerSettingsWindow::on_checkBoxInverseChannels_toggled(bool checked)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setChannelsInversion(checked);
    applying = false;
}

void KcEqualizerSettingsWindow::onChangeBalance(int value)
{
    if (applying)
        return;
    applying = true;
    KcPlayerSettings::instance()->setBalance(value);
    applying = false;
}

void KcEqualizerSettingsWindow::resetEffects(const QList<Effect> &rows)
{
    for (const Effect &row : rows) {
        row.slider->setValue(0);
        row.box->setChecked(false);
    }
    // setChecked does not emit idClicked, so the switches have to be stored by an explicit call.
    for (const Effect &row : rows)
        onEnableChanged(row.bit);
}

void KcEqualizerSettingsWindow::on_pushButtonDefaults_clicked()
{
    // Moving the sliders queues the strengths for the timer, while balance and inversion are
    // written at once by their own slots. A control already at its default emits no signal and
    // causes no write.
    resetEffects(effectRows);
    resetEffects(speedRows);
    ui->horizontalSliderBalance->setValue(0);
    ui->checkBoxInverseChannels->setChecked(false);
}

void KcEqualizerSettingsWindow::on_pushButtonClose_clicked()
{
    // Rejecting ends in done, which writes the pending strengths.
    reject();
}

void KcEqualizerSettingsWindow::mousePressEvent(QMouseEvent *event)
{
    drag.press(this, event);
}

void KcEqualizerSettingsWindow::mouseReleaseEvent(QMouseEvent *)
{
    drag.release();
}

void KcEqualizerSettingsWindow::mouseMoveEvent(QMouseEvent *event)
{
    drag.move(this, event);
}
