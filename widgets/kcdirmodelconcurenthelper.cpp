#include "widgets/kcdirmodelconcurenthelper.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace
{

// Appends a node per subfolder of path to into; false when cancelled.
bool list(const QString &path, KcDirModelItem *into, const std::atomic<bool> &cancelled)
{
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        if (cancelled)
            return false;
        const QFileInfo info = it.nextFileInfo();
        auto *node = new KcDirModelItem;
        node->parent = into;
        node->data.insert(Qt::DisplayRole, info.fileName());
        node->data.insert(Qt::CheckStateRole, int(KcDirModelItem::Check::Unchecked));
        node->data.insert(KcDirModelItem::PathRole, info.absoluteFilePath());
        into->children.append(node);
    }
    // By name, case aside.
    std::sort(into->children.begin(), into->children.end(), [](const auto *a, const auto *b) {
        return a->data.value(Qt::DisplayRole)
                   .toString()
                   .compare(b->data.value(Qt::DisplayRole).toString(), Qt::CaseInsensitive) < 0;
    });
    return true;
}

} // namespace

bool KcDirModelConcurentHelper::fillChildren(const QList<Target> &targets)
{
    for (const Target &target : targets) {
        if (cancelled)
            return false;
        auto listing = QSharedPointer<KcDirModelItem>::create();
        if (!list(target.path, listing.get(), cancelled))
            return false;
        if (target.deep) {
            for (KcDirModelItem *child : std::as_const(listing->children))
                if (!list(child->data.value(KcDirModelItem::PathRole).toString(), child, cancelled))
                    return false;
        }
        Q_EMIT childFilled(target.node, listing);
    }
    return true;
}
