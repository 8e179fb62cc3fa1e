#ifndef KCDIRMODELITEM_H
#define KCDIRMODELITEM_H

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QVariant>

// One node of the folder tree: a drive or a folder. Owns its children.
// Roles kept in data: 0 text, 1 icon, 10 check value (Check as an int),
// 34 path.
struct KcDirModelItem {
    // The folder's own choice, and whether a descendant was toggled after
    // it; both checked values show as checked.
    enum class Check {
        Unchecked = 0,
        CheckedChangedBelow = 1,
        Checked = 2,
        UncheckedChangedBelow = 3,
    };
    // The role of the path, with "/" separators.
    static constexpr int PathRole = 34;

    KcDirModelItem() = default;
    KcDirModelItem(const KcDirModelItem &) = delete;
    KcDirModelItem &operator=(const KcDirModelItem &) = delete;
    ~KcDirModelItem() { qDeleteAll(children); }

    QList<KcDirModelItem *> children;
    KcDirModelItem *parent = nullptr;
    QMap<int, QVariant> data;
    // Its own subfolders are listed.
    bool listed = false;
    // The subfolders of every child are listed.
    bool filled = false;
};

Q_DECLARE_METATYPE(KcDirModelItem *)

#endif // KCDIRMODELITEM_H
