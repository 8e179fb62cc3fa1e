#ifndef KCEQUALIZERMANAGER_H
#define KCEQUALIZERMANAGER_H

#include "core/kcsettingsobject.h"

#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class KcEqualizerPreset;

// The equalizer presets: 53 built-in ones (":/Eq/<Name>.eq"), imported and
// saved ones, and "Custom", which takes every manual band edit. Keeps them
// in the "Presets" setting (each preset "Name,v0,...,v17", joined by "|")
// and the current name in "CurrentPreset", and hands the current preset's
// values to the active sound engine.
//
// Names are refused when empty, "Custom" (for add, rename and remove), or
// when they contain "," or "|", which the stored text form cannot carry.
// The manager owns its presets; a pointer it gave out is valid until the
// next re-read of the equalizer settings. GUI thread only; never destroyed
// before the end of the process.
class KcEqualizerManager : public KcSettingsObject
{
    Q_OBJECT
public:
    // Asks the user for a name; answers the accepted text, or a null string
    // when the question was cancelled.
    using NameInput = std::function<QString(const QString &title, const QString &label, const QString &text)>;

    static KcEqualizerManager *instance(QObject *parent = nullptr);

    explicit KcEqualizerManager(QObject *parent = nullptr);
    ~KcEqualizerManager() override;

    // The dialog behind slotSaveCurrentPreset(); the interface sets it.
    void setNameInput(const NameInput &input);

    QList<QString> presetNames() const;
    QString currentPresetName() const { return currentName; }
    // The current preset's values; 18 zeros when it does not exist.
    QList<int> activePresetValues() const;
    KcEqualizerPreset *findPreset(const QString &name) const;
    // "Custom", created (and stored) when missing.
    KcEqualizerPreset *customPreset();

    // True also when the preset exists already (nothing changes then).
    bool addPreset(const QString &name);
    // Renaming a preset to its own name changes nothing.
    void renamePreset(const QString &oldName, const QString &newName);
    void removePreset(const QString &name);
    // A band outside 0..17 is ignored and nothing is stored.
    void setPresetValue(int index, int value, const QString &presetName);

    // A built-in preset text: 18 lines of dB values -20..20 (cut to -15..15).
    bool loadPresetFile(const QString &fileName);
    // Lines "name=" + 36 hexadecimal digits, two per band, each pair p giving
    // the band 2 x p - 100 clamped to -100..100; other lines are skipped.
    // Names are UTF-8, or Latin-1 in a file that is not UTF-8. False when
    // the file cannot be opened, is over 1 MiB or holds no preset line.
    bool importPresets(const QString &fileName);
    // Writes the named presets (unknown names and "Custom" skipped) in the
    // form importPresets reads, a band v as the pair (v + 100) / 2 rounded
    // half up: odd values come back one step higher. The file is replaced
    // only once complete; false, logged, when it cannot be written.
    bool exportPresets(const QString &fileName, const QStringList &names);

    void loadPresets(const QString &text);
    QString presetsToString() const;
    void clearPresets();
    bool applyPreset(KcEqualizerPreset *preset);

    // Once at start-up, after the plug-ins: a first run gets "Custom" and the
    // built-in presets; then everything stored is applied.
    void restore();

    static const QString customName;

Q_SIGNALS:
    void signalCurrentChanged(QString activePresetName);
    void presetsListChanged(QList<QString> presetsList);

public Q_SLOTS:
    void applySettings(int parts) override;
    void setActivePreset(QString name);
    void slotReset();
    void slotSaveCurrentPreset();
    void setPeakValue(int index, int value);
    void loadDefaults();

private:
    static bool isStorableName(const QString &name);
    void storePresets();
    void storeCurrentName();

    QMap<QString, KcEqualizerPreset *> presets;
    QString currentName;
    NameInput nameInput;
};

#endif // KCEQUALIZERMANAGER_H
