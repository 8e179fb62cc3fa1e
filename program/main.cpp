// The player's entry: prepares the process (data folder, log, single
// instance, identity, look, quit handling), plugs the interface, the skins,
// the file associations and the message boxes into the start-up sequence,
// hands over to it and runs the event loop. Exit codes: 0 when another instance was
// running, 1 when the interface cannot be built, 3 when the database cannot
// be opened, else the event loop's result.

#include "common/kcdialoglook.h"
#include "common/kcmodalboxrecorder.h"
#include "common/kcsystemfunctions.h"
#include "core/cquitprocessor.h"
#include "core/kckestrellaapplication.h"
#include "core/kcstartupsequence.h"
#include "dialogs/kcassociationmanager.h"
#include "platform/log/kclogger.h"
#include "program/kcguiengineadapter.h"
#include "program/kcmessageboxes.h"
#include "program/kcprogramlog.h"
#include "program/kcsecondstart.h"
#include "program/kcskinmanageradapter.h"
#include "sdk/kcaddressmask.h"

#include <QBrush>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLoggingCategory>
#include <QPalette>
#include <QPixmapCache>

namespace
{
const QString ApplicationName = QStringLiteral("Kestrella");
// How long a start waits for an instance that refused its hand-over because
// it quits: a quit keeps the playlists and settings within a few seconds.
constexpr int quittingInstanceWaitMs = 15000;
// Past this size "application.log" becomes "application.log.1", the one
// older copy kept.
constexpr qint64 LogSizeLimit = 1024 * 1024;

void setLook(QApplication &app)
{
    app.setQuitOnLastWindowClosed(false);
    kcdialoglook::prepareApplication(app);
    QPalette palette = app.palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        const auto g = QPalette::ColorGroup(group);
        palette.setBrush(g, QPalette::Highlight, QBrush(QColor(255, 221, 126, 255)));
        palette.setBrush(g, QPalette::HighlightedText, QBrush(Qt::black));
    }
    app.setPalette(palette);
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrella"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/Images/MainIcon_16.png"));
    icon.addFile(QStringLiteral(":/Images/MainIcon_32.png"));
    QApplication::setWindowIcon(icon);
}
// The skinned windows are frameless and place themselves (snapping, docking,
// uniting), which a Wayland session does not allow a client: wherever an X
// server is reachable (XWayland too) the player runs on X11 unless a platform
// was chosen. Scale factors are whole numbers, so skin pictures stay crisp.
// A release build keeps its debug chatter to itself: plain debug messages
// and those of our own categories are off unless QT_LOGGING_RULES turns them
// on. Warnings and errors still reach stderr and the log.
void quietDebugOutput()
{
#ifdef QT_NO_DEBUG
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nkestrella.*.debug=false"));
#endif
}

void preferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // While music plays the windows repaint a few small widgets 30 times a
    // second. Through shared memory each of those repaints first waits for
    // the X server to finish reading the last one (a round trip that wakes
    // two threads); sent in the request, a few kilobytes cost less.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

// Another instance holds the instance: hands it this start's paths, or
// tells why not. True when this start runs after all, in the place of an
// instance that was quitting.
bool runsInPlaceOfRunningInstance(KcKestrellaApplication &app)
{
    switch (KcSecondStart::handOver(app, app.fileArguments())) {
    case KcSingleApplication::Delivery::Received:
        return false;
    case KcSingleApplication::Delivery::NoAnswer:
        qCWarning(lcProgram).noquote() << "main: Another instance of" << ApplicationName
                                       << "holds the instance lock but did not answer; not starting";
        KiModalBoxes::current()->critical(
            ApplicationName, KcStartupSequence::tr("Kestrella is running already, but it does not answer. "
                                                   "End it, then start Kestrella again."));
        return false;
    case KcSingleApplication::Delivery::TooLarge:
        qCWarning(lcProgram).noquote()
            << "main: The running instance was not handed the" << app.fileArguments().size()
            << "paths given: together they are longer than the"
            << KcSingleApplication::MaxMessageBytes / (1024 * 1024) << "MB it takes at once";
        KiModalBoxes::current()->critical(
            ApplicationName,
            KcStartupSequence::tr("The running Kestrella was not handed the %1 files given: together their "
                                  "names are longer than the %2 MB it takes at once. Add them from its "
                                  "window, or a folder that holds them.")
                .arg(app.fileArguments().size())
                .arg(KcSingleApplication::MaxMessageBytes / (1024 * 1024)));
        return false;
    case KcSingleApplication::Delivery::Refused:
        // It quits: this start runs in its place once it has ended.
        KcLogger::info(KcLogger::GeneralLog,
                       QStringLiteral("The running instance quits; waiting to run in its place"));
        if (!app.waitToRun(quittingInstanceWaitMs)) {
            qCWarning(lcProgram).noquote()
                << "main: Another instance of" << ApplicationName << "is quitting and did not end within"
                << quittingInstanceWaitMs << "ms; not starting, start again to open"
                << KcAddressMask::masked(app.fileArguments()).join(QLatin1Char(' '));
            KiModalBoxes::current()->critical(
                ApplicationName,
                KcStartupSequence::tr("Kestrella is still quitting and did not end within %1 seconds. "
                                      "Start Kestrella again once it has ended.")
                    .arg(quittingInstanceWaitMs / 1000));
            return false;
        }
        KcLogger::info(KcLogger::GeneralLog,
                       QStringLiteral("The running instance quit; starting in its place"));
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    KcKestrellaApplication::holdTerminationSignals();
    quietDebugOutput();
    preferX11();
    // The data folder is made before the log opens, so that the very first
    // start is logged too. First run: no settings file yet.
    const QString dataPath = QDir::homePath() + QDir::separator() + QLatin1Char('.') + ApplicationName;
    const bool firstRun = !QFile::exists(dataPath + QDir::separator() + "global.data");
    makePrivateFolder(dataPath);

    KcLogger::open(KcLogger::GeneralLog, dataPath + QDir::separator() + "application.log", LogSizeLimit);
    KcLogger::captureQtMessages(KcLogger::GeneralLog);
    qCDebug(lcProgram).noquote() << "Starting" << ApplicationName;

    KcKestrellaApplication app(ApplicationName, argc, argv);
    const QString modalBoxLog = qEnvironmentVariable("KESTRELLA_MODAL_BOX_LOG");
    if (!modalBoxLog.isEmpty())
        KcModalBoxRecorder::install(modalBoxLog);
    KcMessageBoxes boxes;
    if (modalBoxLog.isEmpty())
        KiModalBoxes::setCurrent(&boxes);
    if (app.isRunning() && !runsInPlaceOfRunningInstance(app))
        return 0;
    // From here on SIGTERM, SIGINT and SIGHUP quit through aboutToQuit().
    app.quitOnTerminationSignals();
    // What later starts hand over is taken from now on, and opened once the
    // core engine runs.
    KcSecondStart secondStart(app);
    KcLogger::info(KcLogger::GeneralLog,
                   QStringLiteral("Running with arguments: ") +
                       KcAddressMask::masked(QCoreApplication::arguments()).join(QLatin1Char(' ')));

    // Relative paths on the command line name files of the folder the
    // player was started from.
    const QString launchDirectory = QDir::currentPath();
    // PATH is left alone: the private library folder is found through the
    // program's RPATH ($ORIGIN/libs).
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());

    QCoreApplication::setApplicationName(ApplicationName);
    QCoreApplication::setApplicationVersion(QStringLiteral("2012.1-1") + QStringLiteral(" build ") +
                                            QString::number(80));
    QCoreApplication::setOrganizationName(QStringLiteral("Tormalin Software"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("kestrella.org"));
    Q_INIT_RESOURCE(kcbranding);
    setLook(app);

    KcGuiEngineAdapter gui;
    KcSkinManagerAdapter skins;
    KcStartupSequence startup({&gui, &skins, KcAssociationManager::instance(), KiModalBoxes::current()});
    CQuitProcessor quitProcessor([&startup, &app] {
        startup.shutdown(app.quitBySignal() ? KcStartupSequence::Quit::BySignal
                                            : KcStartupSequence::Quit::ByUser);
    });
    QObject::connect(&app, SIGNAL(aboutToQuit()), &quitProcessor, SLOT(onAboutToQuit()));

    QPixmapCache::setCacheLimit(0);

    if (const int failure = startup.buildInterface(dataPath))
        return failure;
    qCDebug(lcProgram) << "Interface built";
    startup.startPlayback(firstRun, launchDirectory);
    secondStart.ready();

    const int result = app.exec();
    // A thread the kernel holds on a share that went away would keep the
    // process, and its instance lock, until the share answers.
    startup.endQuit(result);
    return result;
}
