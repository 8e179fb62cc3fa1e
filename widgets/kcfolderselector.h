#ifndef KCFOLDERSELECTOR_H
#define KCFOLDERSELECTOR_H

#include <QDialog>
#include <QItemSelection>
#include <QMap>

template <typename T> class QFutureWatcher;
class KcMultiSelectableDirModel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeView;

// The modal dialog in which the user ticks folders to add to a playlist: a
// check-box folder tree, a path field the tree follows while typing, a
// "Recursive" switch, "Select all" / "Deselect all", OK and Cancel. Enter
// accepts like OK (the default button); OK with nothing ticked takes the
// folder the path field shows. Each typed path is checked on a job of its
// own (see KcDirModelConcurentHelper::isFolder), so that a path on a mount
// that does not answer holds neither the dialog, nor the player, nor a path
// typed after it: until its check answers, the typed path is no folder to
// OK, and OK says that it has not answered. Every existing folder typed
// into the field is remembered when its check answers, as
// "FolderSelectorPath" in the application's default settings store, and the
// dialog opens there. GUI thread only.
class KcFolderSelector : public QDialog
{
    Q_OBJECT
public:
    explicit KcFolderSelector(QWidget *parent = nullptr);

    // Ticked folder -> true when ticked as a whole (see the folder model);
    // with nothing ticked, the existing folder the path field shows (the
    // one highlighted in the tree, or typed and found by its check), as
    // ticked.
    QMap<QString, bool> selectedPaths() const;
    bool isRecursive() const;

public Q_SLOTS:
    // Closes only with a folder to add; otherwise says how to choose one.
    void accept() override;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void onRootReady();
    void on_lineEditPath_textChanged(const QString &path);
    void onLineEditPathFocusLost();
    void onRecursiveChanged(int state);
    void onLoadExpandItem(QModelIndex index);
    void onChangeDirSelection(QItemSelection selection);

private:
    void retranslate();
    // Checks path, typed into the field, in place of the check of the text
    // before; the answer counts only while the field still shows that path.
    void checkTypedPath(const QString &path);
    // Forgets the check under way.
    void dropCheck();

    QTreeView *treeView;
    QLineEdit *lineEditPath;
    QCheckBox *chkRecursive;
    QPushButton *btnDeselectAll;
    QPushButton *btnSelectAll;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    KcMultiSelectableDirModel *model;
    bool typing = false;
    // The check of the typed path; null when the field shows no typed path.
    QFutureWatcher<bool> *check = nullptr;
    // The absolute folder the field shows, once known to exist; empty
    // otherwise.
    QString shownFolder;
};

#endif // KCFOLDERSELECTOR_H
