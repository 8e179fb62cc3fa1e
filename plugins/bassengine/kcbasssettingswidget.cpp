/*
 * Copies the sound engine's settings between a KcBassSettings record and the controls of a
 * settings page. The constructor fills the controls once; after that values move only when
 * loadFromSettings() or saveToSettings() is called. Nothing here speaks to the library, so saved
 * values wait in the record until its apply() runs. A new setting needs a line in loading, saving
 * and resetting alike.
 */
#include "plugins/bassengine/kcbasssettingswidget.h"

#include "plugins/bassengine/kcbasssettings.h"
#include "ui_kcbasssettingswidget.h"

#include <QEvent>

KcBassSettingsWidget::KcBassSettingsWidget(KcBassSettings *settings, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::KcBassSettingsWidget>()), m_settings(settings)
{
    // Has to come first: it creates the controls that loadFromSettings() fills.
    m_ui->setupUi(this);
    loadFromSettings();
}

KcBassSettingsWidget::~KcBassSettingsWidget() = default;

void KcBassSettingsWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

void KcBassSettingsWidget::loadFromSettings()
{
    // A spin box clamps a value outside its range, so a later save would write the clamped number
    // to the record. The recording buffer length has no control here and passes through the page
    // untouched.
    m_ui->spinBoxPlaybackBuffer->setValue(m_settings->bufferLength);
    m_ui->spinBoxOutputDeviceBuffer->setValue(m_settings->deviceBufferLength);
    m_ui->spinBoxDownloadBuffer->setValue(m_settings->netBufferLength);
    m_ui->checkBoxPauseNoPlay->setChecked(m_settings->pauseNoPlay);
    m_ui->spinBoxUpdateTimeout->setValue(m_settings->updatePeriod);
    m_ui->spinBoxNumberOfThreads->setValue(m_settings->updateThreads);
    m_ui->spinBoxAmountPrebuffer->setValue(m_settings->netPrebuffer);
    m_ui->spinBoxGetDataTimeout->setValue(m_settings->netReadTimeout);
    m_ui->spinBoxConnectionTimeout->setValue(m_settings->netTimeout);
    // Index 0 stands for the linear curve and index 1 for the logarithmic one; the entries of the
    // form have to keep this order.
    m_ui->comboBoxVolumeCurve->setCurrentIndex(m_settings->logarithmicVolume ? 1 : 0);
    m_ui->comboBoxPanningCurve->setCurrentIndex(m_settings->logarithmicPanning ? 1 : 0);
}

void KcBassSettingsWidget::saveToSettings()
{
    m_settings->bufferLength = m_ui->spinBoxPlaybackBuffer->value();
    m_settings->deviceBufferLength = m_ui->spinBoxOutputDeviceBuffer->value();
    m_settings->netBufferLength = m_ui->spinBoxDownloadBuffer->value();
    m_settings->pauseNoPlay = m_ui->checkBoxPauseNoPlay->isChecked();
    m_settings->updatePeriod = m_ui->spinBoxUpdateTimeout->value();
    m_settings->updateThreads = m_ui->spinBoxNumberOfThreads->value();
    m_settings->netPrebuffer = m_ui->spinBoxAmountPrebuffer->value();
    m_settings->netReadTimeout = m_ui->spinBoxGetDataTimeout->value();
    m_settings->netTimeout = m_ui->spinBoxConnectionTimeout->value();
    // Any index other than 1, also the -1 of a box with nothing chosen, saves as linear.
    m_settings->logarithmicVolume = m_ui->comboBoxVolumeCurve->currentIndex() == 1;
    m_settings->logarithmicPanning = m_ui->comboBoxPanningCurve->currentIndex() == 1;
}

void KcBassSettingsWidget::resetToDefaults()
{
    // These numbers repeat the fixed ones at the start of KcBassSettings::loadDefaults() and have
    // to change together with them; only the data time-out shares a constant.
    m_ui->spinBoxPlaybackBuffer->setValue(500);
    m_ui->spinBoxOutputDeviceBuffer->setValue(40);
    m_ui->spinBoxDownloadBuffer->setValue(5000);
    m_ui->spinBoxAmountPrebuffer->setValue(75);
    m_ui->checkBoxPauseNoPlay->setChecked(true);
    m_ui->spinBoxUpdateTimeout->setValue(100);
    m_ui->spinBoxNumberOfThreads->setValue(1);
    m_ui->spinBoxGetDataTimeout->setValue(KcBassSettings::defaultNetReadTimeout);
    m_ui->spinBoxConnectionTimeout->setValue(5000);
    m_ui->comboBoxVolumeCurve->setCurrentIndex(0);
    m_ui->comboBoxPanningCurve->setCurrentIndex(0);
}
