/*
 * Shows the manager's presets in a one-column item model and turns the user's clicks into manager
 * calls. A command that changes the presets goes to the manager first and then refills the list
 * through fillList, so the model is a copy and never the source. Making a row current, by the user
 * or by fillList, runs onSelectionChanged and so activates that preset. The constructor notes the
 * name of the active preset before any of this, for Cancel to restore.
 */
#include "dialogs/kcequalizerpresetseditor.h"
#include "ui_kcequalizerpresetseditor.h"

#include "common/kcdialoglook.h"
#include "common/kimodalboxes.h"
#include "core/kcequalizermanager.h"
#include "host/kcpluginmanager.h"

#include <QStandardItemModel>

#include <algorithm>

KcEqualizerPresetsEditor::KcEqualizerPresetsEditor(QWidget *parent)
    : QDialog(parent), ui(new Ui::KcEqualizerPresetsEditor), presetsModel(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    savedPresetName = KcEqualizerManager::instance()->currentPresetName();
    // The view has no model yet, so it has no current index and no selection model: this first
    // fill leaves no row current and activates nothing.
    fillList();
    ui->treeViewPresets->setModel(presetsModel);
    ui->widgetHeader->setTitle(tr("Equalizer Presets"));
    // setModel creates the selection model, so this connection can only be made after it.
    connect(ui->treeViewPresets->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &KcEqualizerPresetsEditor::onSelectionChanged);
}

KcEqualizerPresetsEditor::~KcEqualizerPresetsEditor()
{
    // ui is no QObject and needs its own delete; presetsModel is a child of the dialog and goes
    // with it.
    delete ui;
}

namespace
{
// The suffix of the preset files Export writes.
const QString PresetSuffix = QStringLiteral("keq");
} // namespace

void KcEqualizerPresetsEditor::fillList(const QString &current)
{
    // Row and name are read before clear(), which resets the model and makes this index unusable.
    const QModelIndex remembered = ui->treeViewPresets->currentIndex();
    const int rememberedRow = remembered.row();
    const QString wanted = current.isEmpty() ? remembered.data().toString() : current;
    const KcEqualizerManager *manager = KcEqualizerManager::instance();
    presetsModel->clear();
    // clear() also drops the columns, and a header can only be set for a column that exists.
    presetsModel->setColumnCount(1);
    presetsModel->setHeaderData(0, Qt::Horizontal, tr("Name"), Qt::EditRole);
    int namedRow = -1;
    for (const QString &name : manager->presetNames()) {
        auto *item = new QStandardItem(name);
        if (name == manager->currentPresetName()) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            // A dark mark in the accent's hue with light text, clear of the
            // dark rows and of the selection.
            const QPalette look = kcdialoglook::palette();
            // darker(250) divides the colour's HSV value by 2.5, so a value of 200 becomes 80.
            item->setBackground(QBrush(look.color(QPalette::Highlight).darker(250), Qt::SolidPattern));
            item->setForeground(QBrush(look.color(QPalette::Text)));
        }
        // The row count before appendRow is the row number the new item is about to get.
        if (name == wanted)
            namedRow = presetsModel->rowCount();
        presetsModel->appendRow(item);
    }
    // With five rows and the last one removed, the remembered row 4 becomes min(4, 3) = 3. If no
    // row was current before, or the list is now empty, the result is -1 and no row is made
    // current.
    const int row = namedRow >= 0 ? namedRow : qMin(rememberedRow, presetsModel->rowCount() - 1);
    if (row >= 0 && ui->treeViewPresets->selectionModel())
        ui->treeViewPresets->setCurrentIndex(presetsModel->index(row, 0));
}

void KcEqualizerPresetsEditor::onSelectionChanged(const QModelIndex &current, const QModelIndex &)
{
    if (current.isValid())
        KcEqualizerManager::instance()->setActivePreset(current.data().toString());
}

void KcEqualizerPresetsEditor::on_pushButtonOk_clicked()
{
    accept();
}

void KcEqualizerPresetsEditor::on_pushButtonCancel_clicked()
{
    // Picks took effect at once, so closing alone would keep the last one.
    KcEqualizerManager::instance()->setActivePreset(savedPresetName);
    reject();
}

void KcEqualizerPresetsEditor::on_pushButtonDefaults_clicked()
{
    KcEqualizerManager::instance()->loadDefaults();
    fillList();
}

void KcEqualizerPresetsEditor::on_pushButtonRename_clicked()
{
    const QModelIndexList selected = ui->treeViewPresets->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QString oldName = selected.first().data().toString();
    QVariant answer;
    const QStringList question = {tr("Rename preset"), tr("Input new name for preset:"), oldName};
    if (KiModalBoxes::current()->exec(KiModalBoxes::NameInput, this, question, &answer) != QDialog::Accepted)
        return;
    const QString newName = answer.toString();
    if (newName.isEmpty())
        return;
    KcEqualizerManager *manager = KcEqualizerManager::instance();
    manager->renamePreset(oldName, newName);
    // The manager may refuse the name or replace a preset of that name: show
    // what it holds now.
    fillList(manager->presetNames().contains(newName) ? newName : oldName);
}

void KcEqualizerPresetsEditor::on_pushButtonRemove_clicked()
{
    const QModelIndex current = ui->treeViewPresets->currentIndex();
    if (!current.isValid())
        return;
    KcEqualizerManager::instance()->removePreset(current.data().toString());
    // The removed name is gone, so the row number decides: removing B from A, B, C makes C current
    // and therefore active.
    fillList();
}

void KcEqualizerPresetsEditor::on_pushButtonImport_clicked()
{
    if (!KcPluginManager::instance()->soundEngine())
        return;
    const QString fileName = KiModalBoxes::current()->openFileName(this, QString(), fileFilter());
    if (fileName.isEmpty())
        return;
    if (!KcEqualizerManager::instance()->importPresets(fileName))
        KiModalBoxes::current()->warning(this, tr("Import presets"),
                                         tr("No presets could be read from %1.").arg(fileName));
    // Refills after a failed import too, so the list shows what the manager holds in either case.
    fillList();
}

void KcEqualizerPresetsEditor::on_pushButtonExport_clicked()
{
    if (!KcPluginManager::instance()->soundEngine())
        return;
    const QString fileName =
        KiModalBoxes::current()->saveFileName(this, QString(), fileFilter(), PresetSuffix);
    if (fileName.isEmpty())
        return;
    // The selected presets, or all of them when none is selected.
    QModelIndexList rows = ui->treeViewPresets->selectionModel()->selectedRows();
    // The selection comes in no defined order; indexes compare by row first, so sorting exports
    // the presets in list order.
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (const QModelIndex &row : std::as_const(rows))
        names << row.data().toString();
    KcEqualizerManager *manager = KcEqualizerManager::instance();
    if (names.isEmpty())
        names = manager->presetNames();
    if (!manager->exportPresets(fileName, names))
        KiModalBoxes::current()->warning(this, tr("Export presets"),
                                         tr("The presets could not be written to %1.").arg(fileName));
}

QString KcEqualizerPresetsEditor::fileFilter()
{
    // Untranslated this gives "Equalizer presets (*.keq);;All files (*)"; Qt splits the filters at
    // the double semicolon.
    return tr("Equalizer presets (*.%1)").arg(PresetSuffix) + QStringLiteral(";;") + tr("All files (*)");
}

void KcEqualizerPresetsEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void KcEqualizerPresetsEditor::mousePressEvent(QMouseEvent *event)
{
    // The mouse button is not checked, so a press with any button starts a drag.
    drag.press(this, event);
}

void KcEqualizerPresetsEditor::mouseReleaseEvent(QMouseEvent *)
{
    drag.release();
}

void KcEqualizerPresetsEditor::mouseMoveEvent(QMouseEvent *event)
{
    drag.move(this, event);
}
