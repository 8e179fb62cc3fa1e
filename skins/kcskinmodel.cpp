/*
 * Answers a view's questions from the KcSkinManager catalogue at the moment of asking, with the
 * row number as the catalogue key. The constructor ties it to the settings: a change that touches
 * the skin is passed on as dataChanged, whereupon a view calls data() again and gets the moved
 * mark.
 */
#include "skins/kcskinmodel.h"

#include "core/kcplayersettings.h"
#include "core/kesettingspart.h"

#include "skins/kcskinmanager.h"
#include "skins/keskinmodelrole.h"

KcSkinModel::KcSkinModel(QObject *parent) : QAbstractItemModel(parent)
{
    // A skin switch, done or refused, may move the current mark: every row
    // is drawn again, so no row keeps a mark it no longer has.
    connect(KcPlayerSettings::instance(), &KcPlayerSettings::settingsChanged, this, [this](int parts) {
        // parts is a set of flags, so changes of other settings pass by. An empty catalogue must
        // stop here too, as its last row would be -1.
        if ((parts & SkinPart) && rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {SkinModelRoleCurrent});
    });
}

QModelIndex KcSkinModel::index(int row, int column, const QModelIndex &parent) const
{
    return parent.isValid() ? QModelIndex() : createIndex(row, column);
}

QModelIndex KcSkinModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int KcSkinModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(KcSkinManager::instance()->catalogue().size());
}

int KcSkinModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant KcSkinModel::data(const QModelIndex &index, int role) const
{
    // A row without an entry gives null here.
    const KcSkinInfo *info = KcSkinManager::instance()->catalogue().value(index.row());
    if (!info || index.row() < 0)
        return QVariant();
    switch (role) {
    case SkinModelRoleName:
        return info->name;
    case SkinModelRoleIndex:
        return info->index;
    case SkinModelRoleScreenshot:
        return info->screenshot;
    case SkinModelRoleVersion:
        return info->version;
    case SkinModelRoleType:
        return info->type;
    case SkinModelRolePath:
        return info->path;
    case SkinModelRoleAuthor:
        return info->author;
    case SkinModelRoleCurrent:
        return info->current;
    default:
        return QVariant();
    }
}

Qt::ItemFlags KcSkinModel::flags(const QModelIndex &) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void KcSkinModel::slotSkinChanged(QSet<int> Skins)
{
    // as_const keeps the loop from detaching, and so copying, a set that is still shared with the
    // sender.
    for (int row : std::as_const(Skins))
        Q_EMIT dataChanged(index(row, 0), index(row, 0));
}
