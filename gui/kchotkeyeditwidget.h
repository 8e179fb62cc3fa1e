#ifndef KCHOTKEYEDITWIDGET_H
#define KCHOTKEYEDITWIDGET_H

#include <QKeySequence>
#include <QLineEdit>
#include <QRect>

#include <memory>

class KcGlobalShortcutPause;

// The key editor of the hot-key list: a read-only line that captures one
// key combination (modifiers show while held, the first other key ends the
// edit with finished()) and has a small clear cross at its right end that
// empties the key and ends the edit. Modifiers alone are never a key: until
// a whole combination is pressed the editor keeps the key it was given.
// Shortcuts do not take keys from it: the application's own keys are
// captured like any other, and while it has the focus the global shortcuts
// are paused, so that it captures their combinations too; their actions do
// not run. A global key must not take a key from every other program: as
// the editor of a global key it refuses a key that KcHotkey::isGlobalKey
// refuses, keeps the key it had and announces the refusal with refused(),
// for its page to explain where it can be read whole. GUI thread only.
class KcHotkeyEditWidget : public QLineEdit
{
    Q_OBJECT

public:
    explicit KcHotkeyEditWidget(QWidget *parent = nullptr);
    ~KcHotkeyEditWidget() override;

    // The key: the one given, the one captured, or none after the cross.
    QKeySequence keySequence() const { return key; }
    void setKeySequence(const QKeySequence &sequence);

    // The clear cross, in widget coordinates.
    QRect clearButtonRect() const;

    // Whether the editor edits a global key; false unless set.
    void setGlobal(bool global) { editsGlobal = global; }

Q_SIGNALS:
    void finished();
    // The key pressed may not be a global key; the edit goes on.
    void refused(const QKeySequence &key);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The text while no modifier is held: the key.
    void showIdle();

    QKeySequence key;
    bool editsGlobal = false;
    std::unique_ptr<KcGlobalShortcutPause> shortcutsPaused;
};

#endif // KCHOTKEYEDITWIDGET_H
