#ifndef KCEQUALIZERPRESETSEDITOR_H
#define KCEQUALIZERPRESETSEDITOR_H

#include "dialogs/kcdialogdrag.h"

#include <QDialog>
#include <QModelIndex>

class QStandardItemModel;

namespace Ui
{
class KcEqualizerPresetsEditor;
}

// Lists the equalizer presets and passes the user's commands to the
// equalizer manager: a picked preset becomes active at once; rename,
// remove, import (while a sound engine is active) and the built-in
// defaults. The active preset shows bold on grey. OK keeps the preset
// picked last, Cancel brings back the one active at opening; Escape and the
// header's close button keep the last pick. Renames, removals and imports
// are never undone. The rename and file questions go through the modal
// boxes. Frameless, moved by dragging its body. GUI thread only.
class KcEqualizerPresetsEditor : public QDialog
{
    Q_OBJECT
public:
    explicit KcEqualizerPresetsEditor(QWidget *parent = nullptr);
    ~KcEqualizerPresetsEditor() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private Q_SLOTS:
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonDefaults_clicked();
    void on_pushButtonRename_clicked();
    void on_pushButtonRemove_clicked();
    void onSelectionChanged(const QModelIndex &current, const QModelIndex &previous);
    void on_pushButtonImport_clicked();
    void on_pushButtonExport_clicked();

private:
    // Fills the list from the manager. Then the row named current becomes
    // current, or else the row of the preset that was current while the
    // manager still has it, or else the row of the number that was current
    // (the last row when the list got shorter); its preset becomes active.
    void fillList(const QString &current = QString());
    // The file filters of Import and Export: the player's preset files
    // first, then all files.
    static QString fileFilter();

    Ui::KcEqualizerPresetsEditor *ui;
    QStandardItemModel *presetsModel;
    QString savedPresetName;
    KcDialogDrag drag;
};

#endif // KCEQUALIZERPRESETSEDITOR_H
