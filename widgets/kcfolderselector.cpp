/*
 * Builds the folder dialog and keeps the tree, the path field and the folder OK falls back on in
 * step. A changed text goes to the model as a path and to a background check, and the row the
 * model then announces is expanded and selected. A selection made in the tree goes the other way
 * and fills the field with its signals blocked. The typing flag tells the two directions apart,
 * and shownFolder is filled only by a passed check or a tree selection.
 */
#include "widgets/kcfolderselector.h"

#include "common/kcplaintext.h"
#include "widgets/kcdirmodelconcurenthelper.h"
#include "widgets/kcfoldertreedelegate.h"
#include "widgets/kcmultiselectabledirmodel.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{
const QString PathKey = QStringLiteral("FolderSelectorPath");
constexpr int PathRole = KcDirModelItem::PathRole;
} // namespace

KcFolderSelector::KcFolderSelector(QWidget *parent)
    : QDialog(parent), treeView(new QTreeView(this)), lineEditPath(new QLineEdit(this)),
      chkRecursive(new QCheckBox(this))
{
    setObjectName(QStringLiteral("KcFolderSelector"));
    treeView->setObjectName(QStringLiteral("treeView"));
    lineEditPath->setObjectName(QStringLiteral("lineEditPath"));
    chkRecursive->setObjectName(QStringLiteral("chkRecursive"));

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setContentsMargins(9, 9, 9, 9);
    inner->addWidget(treeView);
    inner->addWidget(lineEditPath);
    inner->addWidget(chkRecursive);
    outer->addLayout(inner);
    auto *buttonsFrame = new QFrame(this);
    buttonsFrame->setObjectName(QStringLiteral("buttonsFrame"));
    auto *row = new QHBoxLayout(buttonsFrame);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(9, 9, 9, 9);
    auto button = [buttonsFrame](const char *name) {
        auto *created = new QPushButton(buttonsFrame);
        created->setObjectName(QLatin1String(name));
        created->setMinimumHeight(28);
        return created;
    };
    btnDeselectAll = button("btnDeselectAll");
    btnSelectAll = button("btnSelectAll");
    btnOk = button("btnOk");
    btnCancel = button("btnCancel");
    QFont bold = btnOk->font();
    bold.setBold(true);
    btnOk->setFont(bold);
    // Enter accepts, in the path field too: the buttons that change the
    // ticks answer only to a click or the space bar.
    btnOk->setDefault(true);
    btnDeselectAll->setAutoDefault(false);
    btnSelectAll->setAutoDefault(false);
    row->addWidget(btnDeselectAll);
    row->addWidget(btnSelectAll);
    row->addStretch();
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    outer->addWidget(buttonsFrame);
    resize(361, 418);
    retranslate();

    model = new KcMultiSelectableDirModel(treeView);
    // setModel() gives the view a new selection model, so the selectionChanged connection below
    // has to come after it.
    treeView->setModel(model);
    treeView->setItemDelegate(new KcFolderTreeDelegate(treeView));
    treeView->setHeaderHidden(true);
    chkRecursive->setChecked(model->recursive);
    connect(model, &KcMultiSelectableDirModel::signalRootReady, this, &KcFolderSelector::onRootReady);
    connect(btnSelectAll, &QPushButton::clicked, model, &KcMultiSelectableDirModel::selectAll);
    connect(btnDeselectAll, &QPushButton::clicked, model, &KcMultiSelectableDirModel::deselectAll);
    connect(chkRecursive, &QCheckBox::stateChanged, this, &KcFolderSelector::onRecursiveChanged);
    connect(model, &KcMultiSelectableDirModel::expandLoaded, this, &KcFolderSelector::onLoadExpandItem);
    connect(treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &KcFolderSelector::onChangeDirSelection);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lineEditPath, &QLineEdit::textChanged, this, &KcFolderSelector::on_lineEditPath_textChanged);
    lineEditPath->installEventFilter(this);
}

QMap<QString, bool> KcFolderSelector::selectedPaths() const
{
    // Ticks win: with "/jazz" ticked and "/music" in the field the answer is "/jazz" alone;
    // without ticks it is "/music", once that is known to be a folder.
    QMap<QString, bool> paths = model->selectedPaths();
    if (paths.isEmpty() && !shownFolder.isEmpty())
        paths.insert(shownFolder, true);
    return paths;
}

void KcFolderSelector::accept()
{
    if (selectedPaths().isEmpty()) {
        // check stays set after it has finished, so isFinished() separates a path still waited for
        // from one found not to be a folder.
        const QString hint = check && !check->isFinished()
                                 ? tr("\"%1\" has not answered yet; tick the folders to add, or type "
                                      "another path")
                                       .arg(lineEditPath->text())
                                 : tr("Tick the folders to add, or type the path of one");
        QToolTip::showText(btnOk->mapToGlobal(QPoint(0, btnOk->height())), kcplaintext::toolTip(hint), btnOk);
        return;
    }
    QDialog::accept();
}

bool KcFolderSelector::isRecursive() const
{
    return model->recursive;
}

void KcFolderSelector::retranslate()
{
    setWindowTitle(tr("Browse for folder"));
    chkRecursive->setText(tr("Recursive"));
    btnDeselectAll->setText(tr("Deselect all"));
    btnSelectAll->setText(tr("Select all"));
    btnOk->setText(tr("OK"));
    btnCancel->setText(tr("Cancel"));
}

void KcFolderSelector::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

bool KcFolderSelector::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and passed on. Leaving the field ends typing, after which a
    // selection in the tree counts as the user's.
    if (watched == lineEditPath && event->type() == QEvent::FocusOut)
        onLineEditPathFocusLost();
    return QDialog::eventFilter(watched, event);
}

void KcFolderSelector::onRootReady()
{
    // A changed text runs on_lineEditPath_textChanged(), so the tree follows the remembered path
    // and the path is checked as if typed.
    lineEditPath->setText(QSettings().value(PathKey, QDir::homePath()).toString());
    // A path typed at once replaces the one shown, as in a file dialog.
    lineEditPath->selectAll();
}

void KcFolderSelector::on_lineEditPath_textChanged(const QString &path)
{
    // Text set by onRootReady() arrives here too; with the focus in the field, losing it later
    // clears typing.
    lineEditPath->setFocus();
    // Set before setPath(), so that onLoadExpandItem() does not ignore a row the model announces
    // for this path.
    typing = true;
    model->setPath(path);
    // The folder known before no longer matches the field, and OK must not take it while the new
    // check runs.
    shownFolder.clear();
    checkTypedPath(path);
}

void KcFolderSelector::dropCheck()
{
    if (!check)
        return;
    // Spared when its job has not started; one stalled goes on alone.
    check->future().cancel();
    // Deleting the watcher cuts its connection, so the lambda of the old check cannot run; null
    // tells accept() that nothing is awaited.
    delete check;
    check = nullptr;
}

void KcFolderSelector::checkTypedPath(const QString &path)
{
    dropCheck();
    if (path.isEmpty())
        return;
    // The watcher is the dialog's: an answer that comes after the dialog is
    // gone, or after another path was typed, reaches nobody, and nobody
    // waits for it.
    check = new QFutureWatcher<bool>(this);
    // Connected before setFuture(), so an answer that is already there is not missed.
    connect(check, &QFutureWatcherBase::finished, this, [this, path] {
        // A cancelled job finishes without a result, and result() may only be asked for when there
        // is one.
        const bool folder = check->future().resultCount() > 0 && check->result();
        if (folder && lineEditPath->text() == path) {
            // A relative path is remembered but not offered to OK; "/music/" is kept as "/music".
            if (QDir::isAbsolutePath(path))
                shownFolder = QDir::cleanPath(path);
            QSettings().setValue(PathKey, path);
        }
    });
    check->setFuture(KcDirModelConcurentHelper::isFolder(path));
}

void KcFolderSelector::onLineEditPathFocusLost()
{
    typing = false;
}

void KcFolderSelector::onRecursiveChanged(int state)
{
    model->recursive = state == Qt::Checked;
}

void KcFolderSelector::onLoadExpandItem(QModelIndex index)
{
    // The user has left the field: a row loaded late must not take over the tree's selection.
    if (!typing)
        return;
    for (QModelIndex up = index; up.isValid(); up = up.parent())
        treeView->expand(up);
    // These changes reach onChangeDirSelection(), which drops them while typing is set; otherwise
    // a half-typed path would be overwritten.
    treeView->selectionModel()->clearSelection();
    treeView->selectionModel()->select(index, QItemSelectionModel::Select);
    treeView->scrollTo(index, QAbstractItemView::PositionAtTop);
}

void KcFolderSelector::onChangeDirSelection(QItemSelection selection)
{
    if (typing || selection.indexes().isEmpty())
        return;
    const QModelIndex first = selection.indexes().constFirst();
    if (!first.isValid())
        return;
    // Unblocked, this text would count as typed: the field would take the focus and the model a
    // new path.
    const QSignalBlocker blocker(lineEditPath);
    lineEditPath->setText(first.data(PathRole).toString());
    // A listed folder: it needs no check.
    dropCheck();
    shownFolder = QDir::cleanPath(lineEditPath->text());
}
