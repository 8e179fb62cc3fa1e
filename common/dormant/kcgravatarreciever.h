#ifndef KCGRAVATARRECIEVER_H
#define KCGRAVATARRECIEVER_H

#include <QImage>
#include <QMutex>
#include <QThread>

// A thread that fetches an avatar picture in the background. Its run()
// stores the picture with setImage (a QImage: pixmaps belong to the GUI
// thread); a null picture means the fetch failed. The fetch itself is left
// to subclasses. Deleted with deleteLater on the GUI thread.
class KcGravatarReciever : public QThread
{
    Q_OBJECT
public:
    explicit KcGravatarReciever(QObject *parent = nullptr);

    // Any thread.
    QImage image() const;

protected:
    // Any thread.
    void setImage(const QImage &image);

private:
    mutable QMutex mutex;
    QImage m_image;
};

#endif // KCGRAVATARRECIEVER_H
