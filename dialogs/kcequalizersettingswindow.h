#ifndef KCEQUALIZERSETTINGSWINDOW_H
#define KCEQUALIZERSETTINGSWINDOW_H

#include "dialogs/kcdialogdrag.h"
#include "dialogs/kcsettingsdialog.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QMap>
#include <QTimer>

namespace Ui
{
class KcEqualizerSettingsWindow;
}

// The sound-effects window: switches and strengths of the sound engine's
// effects, the stereo balance and the channel swap. Everything goes straight
// into the settings store ("SoundEffects", "Sound"); the window never talks to
// the engine except to ask once which effects it supports. Opening writes
// nothing. Effect strengths are written 250 ms after the last slider step,
// and whatever is still pending when the window closes is written then;
// switches, balance and inversion are written at once. The window keeps
// what it loaded when the settings change elsewhere. Frameless, moved by
// dragging its body. GUI thread only.
class KcEqualizerSettingsWindow : public KcSettingsDialog
{
    Q_OBJECT
public:
    explicit KcEqualizerSettingsWindow(QWidget *parent = nullptr);
    ~KcEqualizerSettingsWindow() override;

    // Writes the pending effect strengths before the window closes.
    void done(int result) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // Leaves the window's controls as they are.
    void applySettings(int parts) override;

private Q_SLOTS:
    void onEnableChanged(int effectId);
    void onSaveValues();
    void onChangeValue(int value);
    void on_checkBoxInverseChannels_toggled(bool checked);
    void onChangeBalance(int value);
    void on_pushButtonDefaults_clicked();
    void on_pushButtonClose_clicked();

private:
    struct Effect {
        int bit;
        QAbstractButton *box;
        QAbstractSlider *slider;
    };

    void loadEffects(int supported);
    // Unticks the rows' boxes and moves their sliders to 0, then stores every
    // row's switch as off.
    void resetEffects(const QList<Effect> &rows);

    Ui::KcEqualizerSettingsWindow *ui;
    // The "Effects" group's rows, then the "Speed" group's, in bit order.
    QList<Effect> effectRows;
    QList<Effect> speedRows;
    QButtonGroup enableGroup;
    QTimer saveTimer;
    // Effect bit -> latest strength not written yet.
    QMap<int, int> pendingValues;
    // Slider of a supported effect -> its effect bit.
    QMap<QObject *, int> sliderEffects;
    KcDialogDrag drag;
};

#endif // KCEQUALIZERSETTINGSWINDOW_H
