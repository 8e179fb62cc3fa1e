#ifndef KCQPLUGINLOADER_H
#define KCQPLUGINLOADER_H

#include <QObject>
#include <QPluginLoader>

// A plug-in loader that announces loading and unloading. GUI thread only.
class KcQPluginLoader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName)
public:
    explicit KcQPluginLoader(QObject *parent = nullptr);

    QString fileName() const { return loader.fileName(); }
    void setFileName(const QString &fileName) { loader.setFileName(fileName); }
    // The library's root object, or null when it does not load.
    QObject *instance();
    bool load();
    bool unload();
    QString errorString() const { return loader.errorString(); }

Q_SIGNALS:
    void loaded();
    void unloaded();

private:
    QPluginLoader loader;
};

#endif // KCQPLUGINLOADER_H
