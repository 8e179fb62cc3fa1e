#ifndef KCAVATAREDITORDIALOG_H
#define KCAVATAREDITORDIALOG_H

#include <QDialog>

class KcAvatarEditorWidget;

// A dialog around the avatar editor; it remembers its geometry from before
// the picture changes the editor's size. GUI thread only.
class KcAvatarEditorDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KcAvatarEditorDialog(QWidget *parent = nullptr);

    KcAvatarEditorWidget *editor() const { return avatarEditorWidget; }
    QRect savedGeometry() const { return m_savedGeometry; }

private Q_SLOTS:
    void on_avatarEditorWidget_aboutToPixmapChange(const QPixmap &pixmap);
    void on_okPushButton_clicked();
    void on_cancelPushButton_clicked();

private:
    KcAvatarEditorWidget *avatarEditorWidget;
    QRect m_savedGeometry;
};

#endif // KCAVATAREDITORDIALOG_H
