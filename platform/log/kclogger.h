#ifndef KCLOGGER_H
#define KCLOGGER_H

// Stand-in for the player's former file-logging library: named file loggers
// over spdlog, each on a KcWholeLineFileSink. The rest of the program uses only
// this class; spdlog stays inside this folder. The player registers one logger,
// GeneralLog, on "application.log" in its data folder, and sends Qt's warnings, critical
// and fatal messages to it as well; debug chatter goes to Qt's debug output
// only.
//
// Lines are appended one by one, each whole or not at all, so several
// processes may share one file, nothing is lost when a process is killed,
// a full disk leaves no half line, and each start begins on a line of its
// own. A log may be bounded: past its size limit the file becomes "<file>.1"
// (the one older copy kept) and a new file is begun. A warning is written
// once per run: the same text again is left out, and the number left out is
// told when the logger is closed or the process ends. Any thread.

#include <QString>

class KcLogger
{
public:
    // The name of the player's one logger.
    static inline const QString GeneralLog = QStringLiteral("general");

    // Opens filePath for appending (created when missing, its folder must
    // exist; made readable by its owner only) and registers it under name,
    // replacing a logger of that name. maxSize: the size in bytes past which
    // the file is renamed and begun anew; 0 for no limit. False when the file
    // cannot be opened; lines for that name then go nowhere.
    static bool open(const QString &name, const QString &filePath, qint64 maxSize = 0);
    // Writes one line at information / warning level to the named logger;
    // nothing when no logger of that name is open.
    static void info(const QString &name, const QString &text);
    static void warning(const QString &name, const QString &text);
    // Flushes and forgets the named logger.
    static void close(const QString &name);
    // Flushes and forgets every logger: their files are closed once no
    // thread writes to them any more.
    static void closeAll();
    // Installs a Qt message handler that writes every warning, critical and
    // fatal message to the named logger too, then hands each message on to
    // the handler installed before (Qt's own prints to stderr). A message of
    // a category other than "default" is written after its category's name,
    // as Qt prints it: "kestrella.library: KcTrackWriter::store: ...". Debug
    // and info messages only go on. Call from the main thread while no other
    // thread logs.
    static void captureQtMessages(const QString &name);
};

#endif // KCLOGGER_H
