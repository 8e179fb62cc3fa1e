#ifndef KCINPUTDIALOG_H
#define KCINPUTDIALOG_H

#include <QDialog>

class QLabel;
class QLineEdit;

// A modal question for one line of text: a prompt, a line edit, and an
// accept and a cancel button. With a parent it opens centred on it.
class KcInputDialog : public QDialog
{
    Q_OBJECT
public:
    explicit KcInputDialog(QWidget *parent = nullptr);

    void setLabelText(const QString &text);
    void setText(const QString &text);
    QString text() const;

private:
    QLabel *label;
    QLineEdit *lineEdit;
};

#endif // KCINPUTDIALOG_H
