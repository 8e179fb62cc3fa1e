#ifndef KCGRAVATARFRAME_H
#define KCGRAVATARFRAME_H

#include <QFrame>

#include <memory>

class KcGravatarReciever;
class QIcon;

// Shows an avatar that a receiver thread fetched; a failed fetch keeps the
// former picture. GUI thread only.
class KcGravatarFrame : public QFrame
{
    Q_OBJECT
public:
    explicit KcGravatarFrame(QWidget *parent = nullptr);
    ~KcGravatarFrame() override;

    // Takes the receiver's picture when it finishes; the receiver is then
    // deleted.
    void watch(KcGravatarReciever *reciever);
    const QIcon *icon() const { return m_icon.get(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void recieverFinished();

private:
    std::unique_ptr<QIcon> m_icon;
};

#endif // KCGRAVATARFRAME_H
