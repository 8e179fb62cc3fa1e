#ifndef KCPLUGINMANAGERWINDOW_H
#define KCPLUGINMANAGERWINDOW_H

#include <QDialog>
#include <QModelIndex>

class QAbstractItemModel;
class QComboBox;
class QListView;
class QPushButton;

// Lists plug-ins by category: each entry of "comboBoxCategory" carries a
// plug-in kind mask as Qt::UserRole data, and "pushButtonConfigure" is
// enabled for a plug-in that is loaded and customizable. The caller gives the
// list its model and filters it by the mask of each chosen category.
// GUI thread only.
class KcPluginManagerWindow : public QDialog
{
    Q_OBJECT
public:
    explicit KcPluginManagerWindow(QWidget *parent = nullptr);

    // Shows the plug-ins of model (a filtered plug-in model; not owned).
    void setModel(QAbstractItemModel *model);
    // Adds a category showing the kinds in mask.
    void addCategory(const QString &name, int mask);
    QListView *pluginView() const { return listViewPlugins; }

Q_SIGNALS:
    // A category was chosen: the model should show the kinds in mask.
    void kindMaskChosen(int mask);

private Q_SLOTS:
    void on_comboBoxCategory_currentIndexChanged(int index);
    void on_pushButtonConfigure_clicked();
    void onSelectionChanged(const QModelIndex &current, const QModelIndex &prev);

private:
    QComboBox *comboBoxCategory;
    QPushButton *pushButtonConfigure;
    QListView *listViewPlugins;
};

#endif // KCPLUGINMANAGERWINDOW_H
