#ifndef KCFOLDERSELECTOR_H
#define KCFOLDERSELECTOR_H

#include <QDialog>
#include <QItemSelection>
#include <QMap>

#include <optional>

class KcMultiSelectableDirModel;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeView;

// The modal dialog in which the user ticks folders to add to a playlist: a
// check-box folder tree, a path field the tree follows while typing, a
// "Recursive" switch, "Select all" / "Deselect all", OK and Cancel. Enter
// accepts like OK (the default button); OK with nothing ticked takes the
// folder the path field shows. A typed path is checked on the thread pool,
// one check at a time, so that a path on a mount that does not answer holds
// neither the dialog nor the player: until its check answers, the typed path
// is no folder to OK. Every existing folder typed into the field is
// remembered when its check answers, as "FolderSelectorPath" in the
// application's default settings store, and the dialog opens there. GUI
// thread only.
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
    // Checks the latest typed path unless a check is under way; the answer
    // counts only while the field still shows that path.
    void checkTypedPath();

    QTreeView *treeView;
    QLineEdit *lineEditPath;
    QCheckBox *chkRecursive;
    QPushButton *btnDeselectAll;
    QPushButton *btnSelectAll;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    KcMultiSelectableDirModel *model;
    bool typing = false;
    // The typed path no check has been started for yet.
    std::optional<QString> unchecked;
    bool checking = false;
    // The absolute folder the field shows, once known to exist; empty
    // otherwise.
    QString shownFolder;
};

#endif // KCFOLDERSELECTOR_H
