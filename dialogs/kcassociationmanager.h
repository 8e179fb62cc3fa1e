#ifndef KCASSOCIATIONMANAGER_H
#define KCASSOCIATIONMANAGER_H

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "core/kifileassociations.h"
#include "dialogs/kcassociationentry.h"

class KiAssociationStore;

namespace sdk::association
{
class KiAssociationLibrary;
}

// The player's file-type associations: one header row per format group
// followed by the group's formats, a check state per row (tri-state for
// headers), the patterns loaded plug-ins can play (only those rows can be
// ticked), the open-file dialog filters built from them, and the desktop's
// association store, read when the library is set and written by apply().
// Rows whose formats share an association key (one MIME type) are ticked
// together. The program is declared a handler of the supported formats
// only, once the event loop runs after they changed (start-up registers
// them all at once). One per process, created on first use, never
// destroyed. GUI thread only.
class KcAssociationManager : public QObject, public KiFileAssociations
{
    Q_OBJECT

public:
    static KcAssociationManager *instance();
    ~KcAssociationManager() override;

    // The store the rows are read from and written to; the desktop's own
    // unless replaced.
    void setStore(std::unique_ptr<KiAssociationStore> store);

    // Rebuilds the rows from library (which may be a temporary), registers
    // the program for every format and reads each row's state.
    void setLibrary(const sdk::association::KiAssociationLibrary *library);
    const QList<QPair<int, QString>> &groups() const { return groupList; }
    const QList<KcAssociationEntry *> &entries() const { return entryList; }
    // A copy of the row, or a default entry out of range.
    KcAssociationEntry entry(int index) const;
    // Unchecked out of range.
    Qt::CheckState state(int index) const;
    // "Tormalin." + application name + ".v" + version.
    QString progId() const;

    void setState(int index, Qt::CheckState state);
    // A click on a row's box; false out of range.
    bool toggleState(int index);
    void updateGroupState(int index);
    void updateGroupStates() override;

    void addSupportedFormat(const QString &pattern) override;
    void addSupportedFormats(QStringList patterns) override;
    void removeSupportedFormat(const QString &pattern);
    void removeSupportedFormats(QStringList patterns) override;
    bool isSupported(const QString &pattern) const;
    QString fileDialogFilter(int group) const override;

    // Reads the rows again in the current language.
    void reloadLibrary() override;

Q_SIGNALS:
    void stateChanged(int index);
    void groupStateChanged(int id, Qt::CheckState state);
    void signalSupportedFormatsChanged();

public Q_SLOTS:
    // A click on a group's box; false for an unknown group.
    bool switchTypeCheckState(int type);
    // Writes every supported row's choice to the store, and gives up the
    // keys no supported row has.
    void apply();

private:
    explicit KcAssociationManager(QObject *parent = nullptr);

    void clearEntries();
    // The first format row with exactly this pattern, or -1.
    int formatRow(const QString &pattern) const;
    int headerOf(int index) const;
    void registerSupported();

    QList<QPair<int, QString>> groupList;
    QList<KcAssociationEntry *> entryList;
    QList<Qt::CheckState> states;
    QStringList supportedFormats;
    QMap<QPair<QString, int>, QSet<QString>> filterPatterns;
    std::unique_ptr<KiAssociationStore> store;
    QTimer registration;
};

#endif // KCASSOCIATIONMANAGER_H
