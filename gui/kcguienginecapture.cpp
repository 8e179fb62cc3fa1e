// The GUI engine's recording of what plays (the record button): the
// recording goes into a temporary file of the GUI engine's while it runs
// and is copied, on a thread of its own, where the user chooses when it
// ends. A recording ends by the button, by a failure of its file (a full
// disk: the button pops out, the user is told why, once until a recording
// is saved again, and chooses whether to keep what was recorded) or at quit
// (the user is asked where to save it). A recording is never dropped unless
// the user says so: when the player is ended from outside (a logout) while
// it waits for an answer, it stays in its temporary file, which the log
// names. A saved recording gets the mode of any new file of the user's.
#include "gui/kcguiengine.h"

#include "common/kimodalboxes.h"
#include "core/kcfailurenotices.h"
#include "gui/kcguilog.h"
#include "gui/kcrecordingcopy.h"
#include "host/kcpluginmanager.h"
#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/playlisttemplate.h"
#include "sdk/kasoundengineplugin.h"
#include "widgets/kcplayerwindow.h"

#include <QRegularExpression>
#include <QTemporaryFile>

using playlist::KcPlaylistManager;

namespace
{

// The name the save dialog offers: the artist and title of what plays, or
// "Recording", with characters no file name takes replaced.
QString proposedName()
{
    QString name;
    if (const auto item = KcPlaylistManager::instance()->currentItem())
        name = playlist::formatTemplate(playlist::templateTags(QStringLiteral("{AT} - {TL}")), item);
    static const QRegularExpression unfit(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    name.replace(unfit, QStringLiteral("_"));
    name = name.trimmed();
    if (name.isEmpty() || name == QLatin1String("-"))
        name = KcGuiEngine::tr("Recording");
    return name + QStringLiteral(".wav");
}

} // namespace

void KcGuiEngine::onChangeRecordState(bool enabled)
{
    KaSoundEnginePlugin *engine = KcPluginManager::instance()->soundEngine();
    if (!engine)
        return;
    if (enabled) {
        if (!captureFile)
            captureFile = new QTemporaryFile(this);
        else if (captureFile->isOpen())
            captureFile->close();
        if (!captureFile->open() || !captureFile->resize(0)) {
            qCWarning(lcGui).noquote()
                << QStringLiteral("KcGuiEngine::onChangeRecordState: cannot create the "
                                  "recording's file %1: %2")
                       .arg(captureFile->fileTemplate(), captureFile->errorString());
        } else if (engine->startCapture(captureFile)) {
            // Queued: the engine may tell from its writer thread, or from
            // within stopCapture().
            connect(&engine->connector, &KcSoundEngineConnector::captureFailed, this,
                    &KcGuiEngine::onCaptureFailed,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
            return;
        }
        // Nothing records: the button pops out and the file goes.
        delete captureFile;
        captureFile = nullptr;
        Q_EMIT signalSetCaptureButtonState(false);
        return;
    }
    if (!engine->isCapturing())
        return;
    engine->stopCapture();
    if (captureFile)
        saveRecording();
}

void KcGuiEngine::onCaptureFailed(const QString &reason)
{
    KaSoundEnginePlugin *engine = KcPluginManager::instance()->soundEngine();
    if (!captureFile || !engine || !engine->isCapturing()) {
        // The recording had ended (the user stopped it) when its last
        // write failed: what was saved lacks its end.
        // Told once: that recording is over.
        KcFailureNotices::instance()->report(
            KcFailureNotices::Kind::Capture,
            tr("The end of the recording could not be written: %1. The saved recording may be incomplete.")
                .arg(reason));
        KcFailureNotices::instance()->resolved(KcFailureNotices::Kind::Capture);
        return;
    }
    engine->stopCapture();
    // The button pops out; its release finds no recording to stop.
    Q_EMIT signalSetCaptureButtonState(false);
    const QString recording = captureFile->fileName();
    KcFailureNotices::instance()->report(KcFailureNotices::Kind::Capture, recording,
                                         tr("The recording stopped: %1.").arg(reason));
    const QMessageBox::StandardButton answer = KiModalBoxes::current()->question(
        playerWindow, tr("Capture stream"), tr("Save what was recorded before the recording stopped?"),
        QMessageBox::Save | QMessageBox::Discard, QMessageBox::Save);
    if (answer == QMessageBox::Discard) {
        KcFailureNotices::instance()->resolved(KcFailureNotices::Kind::Capture, recording);
        delete captureFile;
        captureFile = nullptr;
        return;
    }
    saveRecording();
}

void KcGuiEngine::saveRecording()
{
    captureFile->close();
    const QString target = KiModalBoxes::current()->saveFileName(
        playerWindow, QString(), tr("WAVE sound (*.wav)"), QStringLiteral("wav"), proposedName());
    QTemporaryFile *recording = std::exchange(captureFile, nullptr);
    // Whatever becomes of it, the recording is over: a failure of the next
    // one is told again.
    KcFailureNotices::instance()->resolved(KcFailureNotices::Kind::Capture, recording->fileName());
    if (target.isEmpty()) {
        if (endedFromOutside) {
            // The question went with the player, not by the user's word.
            recording->setAutoRemove(false);
            qCWarning(lcGui).noquote()
                << QStringLiteral("KcGuiEngine::saveRecording: the player was ended before the "
                                  "recording was saved; it is kept in %1")
                       .arg(recording->fileName());
        }
        delete recording;
        return;
    }
    auto *copy = new KcRecordingCopy(recording, target, this);
    connect(copy, &KcRecordingCopy::copied, this, [this, copy](const QString &error) {
        if (!error.isEmpty()) {
            // The recording stays in its temporary file, which the user is told.
            KiModalBoxes::current()->warning(playerWindow, tr("Capture stream"),
                                             tr("The recording could not be saved as %1.\nIt is kept in %2.")
                                                 .arg(copy->target(), copy->recordingName()));
        }
        copy->deleteLater();
    });
    copy->start();
}

void KcGuiEngine::onTerminationRequested()
{
    endedFromOutside = true;
}
