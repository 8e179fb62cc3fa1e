/*
 * Lets the user narrow a list of plug-ins by category and see whether the current one can be
 * configured. A chosen category leaves as a mask through kindMaskChosen, and the receiver does the
 * filtering. The Configure button follows the list's current row.
 */
#include "common/dormant/kcpluginmanagerwindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// "Loaded and customizable" of the plug-in model.
constexpr int configurableRole = Qt::UserRole + 9;

} // namespace

KcPluginManagerWindow::KcPluginManagerWindow(QWidget *parent)
    : QDialog(parent), comboBoxCategory(new QComboBox(this)), pushButtonConfigure(new QPushButton(this)),
      listViewPlugins(new QListView(this))
{
    setWindowTitle(tr("Plug-ins"));
    comboBoxCategory->setObjectName("comboBoxCategory");
    pushButtonConfigure->setObjectName("pushButtonConfigure");
    pushButtonConfigure->setText(tr("Configure"));
    // No row is current yet; onSelectionChanged enables it.
    pushButtonConfigure->setEnabled(false);
    listViewPlugins->setObjectName("listViewPlugins");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(pushButtonConfigure);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(comboBoxCategory);
    layout->addWidget(listViewPlugins, 1);
    layout->addLayout(buttons);
    // Binds the on_<object name>_<signal> slots, so it must come after the names are set.
    QMetaObject::connectSlotsByName(this);
}

void KcPluginManagerWindow::setModel(QAbstractItemModel *model)
{
    listViewPlugins->setModel(model);
    // setModel gives the view a new selection model, so this connection has to be made afterwards,
    // for each model.
    connect(listViewPlugins->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &KcPluginManagerWindow::onSelectionChanged);
}

void KcPluginManagerWindow::addCategory(const QString &name, int mask)
{
    // The first entry becomes current at once and emits kindMaskChosen, so connect receivers
    // before adding categories.
    comboBoxCategory->addItem(name, mask);
}

void KcPluginManagerWindow::on_comboBoxCategory_currentIndexChanged(int index)
{
    Q_EMIT kindMaskChosen(comboBoxCategory->itemData(index, Qt::UserRole).toInt());
}

void KcPluginManagerWindow::on_pushButtonConfigure_clicked() {}

void KcPluginManagerWindow::onSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    pushButtonConfigure->setEnabled(current.data(configurableRole).toBool());
}
