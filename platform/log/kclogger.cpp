/*
 * Keeps named file loggers in spdlog's global registry and copies Qt's graver messages into one of
 * them. open puts the filter for repeated warnings in front of the file sink and registers the
 * result; the other calls and captureHandler look the logger up by name each time, so they follow
 * a reopened logger and write nothing once it is closed.
 */
#include "platform/log/kclogger.h"

#include "platform/log/kconcewarningsink.h"
#include "platform/log/kcwholelinefilesink.h"

#include <QFile>
#include <QLoggingCategory>

#include <spdlog/spdlog.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcLog, "kestrella.log")

namespace
{
std::shared_ptr<spdlog::logger> logger(const QString &name)
{
    return spdlog::get(name.toStdString());
}

// Set once by captureQtMessages before the handler is installed; read by the
// handler on whatever thread logs.
std::string capturedName;
QtMessageHandler previousHandler = nullptr;

void captureHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        if (auto log = spdlog::get(capturedName)) {
            // A line of a category of its own names it, as Qt's output does.
            std::string text = message.toStdString();
            if (context.category && std::strcmp(context.category, "default") != 0)
                text = std::string(context.category) + ": " + text;
            if (type == QtWarningMsg)
                log->warn("{}", text);
            else if (type == QtCriticalMsg)
                log->error("{}", text);
            else
                log->critical("{}", text);
        }
    }
    // Qt hands back its default handler when none was installed; a fatal
    // message aborts after the handlers return.
    previousHandler(type, context, message);
}
} // namespace

bool KcLogger::open(const QString &name, const QString &filePath, qint64 maxSize)
{
    const std::string key = name.toStdString();
    // spdlog refuses to register a name twice, so the old logger goes first; when the open then
    // fails, the name has none.
    spdlog::drop(key);
    try {
        auto file = std::make_shared<KcWholeLineFileSink>(filePath.toStdString(), off_t(maxSize));
        // Reaches a file that existed before, whose permissions the sink's open leaves as they
        // were.
        QFile::setPermissions(filePath, QFile::ReadOwner | QFile::WriteOwner);
        auto sink = std::make_shared<KcOnceWarningSink>();
        sink->add_sink(std::move(file));
        auto log = std::make_shared<spdlog::logger>(key, std::move(sink));
        log->set_level(spdlog::level::info);
        log->flush_on(spdlog::level::info);
        spdlog::register_logger(log);
    } catch (const spdlog::spdlog_ex &e) {
        // The name has no logger here, so if it is the captured one this warning reaches only the
        // previous handler.
        qCWarning(lcLog).noquote() << "KcLogger::open: cannot open" << filePath << ":" << e.what();
        return false;
    }
    return true;
}

void KcLogger::info(const QString &name, const QString &text)
{
    // The text goes in as an argument, so braces in it are not read as a format.
    if (auto log = logger(name))
        log->info("{}", text.toStdString());
}

void KcLogger::warning(const QString &name, const QString &text)
{
    if (auto log = logger(name))
        log->warn("{}", text.toStdString());
}

void KcLogger::close(const QString &name)
{
    if (auto log = logger(name))
        log->flush();
    // Only the registry's reference is dropped; a thread that already looked the logger up can
    // still finish its line.
    spdlog::drop(name.toStdString());
}

void KcLogger::closeAll()
{
    spdlog::apply_all([](const std::shared_ptr<spdlog::logger> &log) { log->flush(); });
    spdlog::drop_all();
}

void KcLogger::captureQtMessages(const QString &name)
{
    capturedName = name.toStdString();
    const QtMessageHandler previous = qInstallMessageHandler(captureHandler);
    // On a second call Qt hands back captureHandler itself; storing that would make the handler
    // call itself without end.
    if (previous != captureHandler)
        previousHandler = previous;
}
