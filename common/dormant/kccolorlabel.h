#ifndef KCCOLORLABEL_H
#define KCCOLORLABEL_H

#include <QColor>
#include <QLabel>

// A named colour swatch of a palette. Its name is the palette key of the
// colour it shows; setColor announces the old and the new colour. GUI thread
// only.
class KcColorLabel : public QLabel
{
    Q_OBJECT
public:
    explicit KcColorLabel(const QString &name, const QColor &defaultColor = QColor(),
                          QWidget *parent = nullptr);

    QString name() const { return m_name; }
    QColor color() const { return m_color; }
    // Stores color and emits colorChanged when it differs.
    void setColor(const QColor &color);

Q_SIGNALS:
    void colorChanged(const QColor &oldColor, const QColor &newColor);
    void enter(const QColor &color, const QColor &defaultColor);
    void leave(const QColor &color, const QColor &defaultColor);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_name;
    QColor m_color;
    QColor m_defaultColor;
};

#endif // KCCOLORLABEL_H
