#ifndef KCUPDATERLAUNCHER_H
#define KCUPDATERLAUNCHER_H

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// Starts the update program, "updater" in the program folder, detached,
// with the running version as its only argument and the program folder as
// its working directory. The program is named by its absolute path, never
// looked up in PATH. The program speaks the player's language, named in its
// environment as KESTRELLA_LANGUAGE. A failed start is not reported. GUI
// thread only.
class KcUpdaterLauncher
{
public:
    // Starts a detached process; true when it started.
    using Starter = std::function<bool(const QString &program, const QStringList &arguments,
                                       const QString &workingDirectory)>;

    static void start();
    // The absolute path of the update program.
    static QString program();
    // The environment it starts in: the player's, with the player's language.
    static QProcessEnvironment environment();
    // Replaces the process start (tests); an empty starter restores it.
    static void setStarter(const Starter &starter);
};

#endif // KCUPDATERLAUNCHER_H
