#ifndef KCCOLORBUTTON_H
#define KCCOLORBUTTON_H

#include <QColor>
#include <QColorDialog>
#include <QToolButton>

#include <functional>

// A tool button that shows a colour and edits it in the colour dialog; only
// an edit by the user emits colorChanged. GUI thread only.
class KcColorButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool backgroundCheckered READ backgroundCheckered WRITE setBackgroundCheckered)
public:
    explicit KcColorButton(QWidget *parent = nullptr);

    QColor color() const { return d.color; }
    bool backgroundCheckered() const { return d.backgroundCheckered; }
    void setBackgroundCheckered(bool checkered);

    // The modal colour dialog; an invalid colour means cancelled. Replaced by
    // tests.
    std::function<QColor(const QColor &initial, QWidget *parent, const QString &title,
                         QColorDialog::ColorDialogOptions options)>
        chooseColor;

public Q_SLOTS:
    void setColor(const QColor &color);

Q_SIGNALS:
    void colorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void slotEditColor();

private:
    struct Private {
        QColor color = Qt::white;
        bool backgroundCheckered = true;
    } d;
};

#endif // KCCOLORBUTTON_H
