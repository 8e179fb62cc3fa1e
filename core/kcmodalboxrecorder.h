#ifndef KCMODALBOXRECORDER_H
#define KCMODALBOXRECORDER_H

#include <QObject>
#include <QString>

// For runs without anyone at the screen (tests, benchmarks): every modal
// dialog that opens is recorded as one line "title<TAB>text" appended to a
// file and in the general log, then rejected, so that the program goes on.
// main installs one when the environment variable KESTRELLA_MODAL_BOX_LOG
// names the file. GUI thread only.
class KcModalBoxRecorder : public QObject
{
    Q_OBJECT
public:
    // Watches every widget of the application; a child of it.
    static void install(const QString &fileName);

    explicit KcModalBoxRecorder(const QString &fileName, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    const QString fileName;
};

#endif // KCMODALBOXRECORDER_H
