#ifndef KCBASSSETTINGSWIDGET_H
#define KCBASSSETTINGSWIDGET_H

#include <QWidget>

#include <memory>

class KcBassSettings;

namespace Ui
{
class KcBassSettingsWidget;
}

// The sound engine's settings page: shows a KcBassSettings record and copies
// the controls back into it on request. The record is not owned and must
// outlive the page. GUI thread only.
class KcBassSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KcBassSettingsWidget(KcBassSettings *settings, QWidget *parent = nullptr);
    ~KcBassSettingsWidget() override;

    // Record -> controls.
    void loadFromSettings();
    // Controls -> record.
    void saveToSettings();
    // The fixed defaults into the controls, whatever the library holds; the
    // record is left alone.
    void resetToDefaults();

protected:
    // A change of language re-reads the page's texts; the values stay.
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::KcBassSettingsWidget> m_ui;
    KcBassSettings *m_settings;
};

#endif // KCBASSSETTINGSWIDGET_H
