// Every place that shows a text the player did not write (a title, a tag, a
// skin's name, the update service's answer, a message quoting them) fed
// "<img src=...>" naming a pipe and a picture the test watches: the text
// reads as written and neither file is opened. Read as markup, Qt would
// open the pipe on the GUI thread and wait there for good, and read the
// picture whole (or /dev/zero, endlessly); a row whose pipe is opened holds
// the test until its time-out.
#include "guienginefixture.h"

#include "common/kimodalboxes.h"
#include "dialogs/kcplayersettingsdialog.h"
#include "dialogs/kctrackinfodialog.h"
#include "gui/kcguiengine.h"
#include "kcstubhttpserver.h"
#include "library/audio/kcaudioalbum.h"
#include "library/audio/kcaudioartist.h"
#include "program/kcmessageboxes.h"
#include "sdk/library/audio/kiaudiotrack.h"
#include "sdk/playlist/kiplaylistitem.h"
#include "skins/kcaudioplayerskinfactory.h"
#include "skins/kcskinmanager.h"
#include "tests/fixtures/kctesttime.h"
#include "tests/skins/skinfixture.h"
#include "updater/kcupdaterdialog.h"
#include "widgets/kcquickinfowindow.h"
#include "widgets/kctemplatelabel.h"
#include "widgets/wbutton.h"
#include "widgets/wcreepline.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// One value for each place that is tested. A new one needs a case in show() and a name in
// showsAsWritten_data().
enum class Place {
    DisplayLabel,
    QuickInfoLabel,
    TrayToolTip,
    CreepLineToolTip,
    ButtonToolTip,
    TrackInformation,
    SkinName,
    RemoteVersion,
    MessageBox,
};

// What a label shows: its text as it stands when read plainly, else what
// its markup reads as.
QString shown(const QLabel *label)
{
    // Follows QLabel's own rule: with AutoText it is the look of the text that decides whether it
    // is markup.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    // A text that was escaped reads as written again after this, while a real image tag vanishes
    // from the plain text and fails the caller's comparison.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// The tooltip on the screen, drawn; null when none shows.
QLabel *shownToolTip()
{
    // Qt shows a tooltip in a top-level label with this object name; there is no public call that
    // returns it.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible()) {
            // Grabbing paints the label at once, so that anything its text would load is loaded
            // before the watch is read.
            widget->grab();
            return qobject_cast<QLabel *>(widget);
        }
    return nullptr;
}

// Asks widget for its tooltip as a resting pointer does.
void hover(QWidget *widget)
{
    // Sent straight to the widget, the event is handled before sendEvent returns, so no pointer
    // has to move and no delay has to pass.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &help);
}
} // namespace

// Lets the enumeration travel through the test's data table and QFETCH.
Q_DECLARE_METATYPE(Place)

class TestStrangerText : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuiEngineFixture> fixture;
    // Holds the pipe and the picture, and is the folder being watched.
    QTemporaryDir dir;
    QString pipe;
    QString picture;
    int watch = -1;
    // Numbers the skin folders, so that each row gives the skin manager a path it has not seen.
    int skinFolders = 0;
    // The update service, for the whole run: the update manager keeps the
    // address it was first given.
    KcStubHttpServer updateService;

    // The watched files opened since the last call.
    QStringList opened() const
    {
        // Reading also empties the queue, so two calls in a row do not report the same opening
        // twice.
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        // The descriptor does not block: once the queue is empty, read returns -1 and the loop
        // ends.
        while ((length = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + length;) {
                // Events vary in length. The name follows the fixed part and is counted in len, so
                // the next event starts after both; the buffer is aligned to make this cast valid.
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // An event about the folder itself carries no name.
                const QString name = event->len > 0 ? QString::fromLocal8Bit(event->name) : QString();
                // Other things in the folder, such as the skin folders, may be opened freely and
                // are not reported.
                if (name == QLatin1String("pipe") || name == QLatin1String("picture.png"))
                    names << name;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

    // A skin named text, alone in a skin folder of its own, and the settings
    // dialog's skin page showing it.
    QStringList skinName(const QString &text)
    {
        // The counter goes up before it is used, so the first folder is Skins-1.
        const QString skins = dir.filePath(QStringLiteral("Skins-%1").arg(++skinFolders));
        // The text is escaped for the XML, so the parser hands the angle brackets on as plain
        // characters. One arg() call fills all three places.
        const QByteArray document =
            QStringLiteral("<?xml version=\"1.0\"?><Root><Info>"
                           "<Name type=\"QString\">%1</Name>"
                           "<Version type=\"QString\">%1</Version>"
                           "<Author type=\"QString\">%1</Author></Info><global/></Root>")
                .arg(text.toHtmlEscaped())
                .toUtf8();
        if (!skinfixture::writeFolder(skins + QStringLiteral("/Stranger"),
                                      {{QStringLiteral("skin.xml"), document}}))
            return {};
        KcSkinManager *manager = KcSkinManager::instance();
        manager->setDefaultSkinsPath(skins);
        KcPlayerSettingsDialog dialog;
        dialog.setCurrentPage(3);
        auto *list = dialog.findChild<QListView *>(QStringLiteral("listViewSkins"));
        // Exactly one row proves that the list shows the folder just written. The empty list
        // returned otherwise fails the test instead of passing for a text that opened nothing.
        if (!list || list->model()->rowCount() != 1)
            return {};
        list->setCurrentIndex(list->model()->index(0, 0));
        dialog.show();
        // Painting is what would load a picture, so the page is drawn before the labels are read.
        dialog.grab();
        QStringList texts;
        for (const char *name : {"labelSkinName", "labelSkinVersion", "labelSkinDescription"})
            texts << shown(dialog.findChild<QLabel *>(QLatin1String(name)));
        return texts;
    }

    // The update program's window answered text as the newest version.
    QStringList remoteVersion(const QString &text)
    {
        // The reply has to be in place before the dialog exists, since the dialog asks for it.
        updateService.setReply(
            {200, "<r><name>" + text.toHtmlEscaped().toUtf8() + "</name><build>81</build></r>"});
        KcUpdaterDialog dialog;
        auto *remote = dialog.findChild<QLabel *>(QStringLiteral("labelRemoteVersionValue"));
        dialog.show();
        // The answer arrives through the event loop. If none comes in time, the empty list makes
        // the test fail.
        if (!QTest::qWaitFor([remote] { return !remote->text().isEmpty(); }, kctest::waitMs(10000)))
            return {};
        dialog.grab();
        return {shown(remote)};
    }

    // The player's warning box (the "Open location" one) quoting text.
    QStringList messageBox(const QString &text)
    {
        KcMessageBoxes boxes;
        QString read;
        // Reads the box once it shows, then closes it.
        QTimer reader;
        // warning() does not return until the box is closed, so the timer has to be running
        // beforehand; it does its work from the box's own event loop.
        reader.setInterval(10);
        connect(&reader, &QTimer::timeout, this, [&read] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                    box->grab();
                    // If no box ever shows its text, this stays empty and the comparison with the
                    // expected text fails.
                    read = shown(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
                    // Closing the box is what lets warning() return.
                    box->accept();
                }
        });
        reader.start();
        boxes.warning(nullptr, QStringLiteral("Open location"),
                      QStringLiteral("No program to open the folder %1 was found.").arg(text));
        return {read};
    }

    // Brings text up in one place, draws it and returns what can be read there. An empty list
    // means that the place could not be shown.
    QStringList show(Place place, const QString &text)
    {
        switch (place) {
        case Place::DisplayLabel: {
            KcTemplateLabel label;
            label.resize(1000, 20);
            label.setText(text);
            label.show();
            label.grab();
            return {shown(&label)};
        }
        case Place::QuickInfoLabel: {
            KcQuickInfoWindow window;
            window.resize(1000, 40);
            auto *label = new KcTemplateLabel(&window);
            // The qualified call goes to QWidget's version whatever the label itself declares
            // under that name.
            label->QWidget::setGeometry(0, 0, 1000, 20);
            label->setText(text);
            window.show();
            window.grab();
            return {shown(label)};
        }
        case Place::TrayToolTip: {
            // The title takes the player's real path: from the track by way of the main window's
            // refresh into the tray icon.
            const auto track =
                qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(fixture->item(0)->entity());
            track->setTitle(text);
            // Calls the slot by its name; in the same thread it has run when the call returns.
            QMetaObject::invokeMethod(fixture->gui, "onRefreshTrackInfo");
            auto *tray = fixture->gui->findChild<QSystemTrayIcon *>();
            // The desktop draws the real tray tooltip, out of the test's reach. Showing the same
            // string in a Qt tooltip reveals whether Qt would take it for markup.
            QToolTip::showText(QPoint(10, 10), tray->toolTip());
            const QLabel *tip = shownToolTip();
            // A tooltip that did not appear yields one empty string, which fails the comparison,
            // so silence is not mistaken for success.
            return {tip ? shown(tip) : QString()};
        }
        case Place::CreepLineToolTip: {
            WCreepLine line;
            line.resize(100, 20);
            line.show();
            line.showQuickInfo(text);
            // The message becomes visible only as a tooltip, so the line is asked for it after it
            // has been given the text.
            hover(&line);
            const QLabel *tip = shownToolTip();
            return {tip ? shown(tip) : QString()};
        }
        case Place::ButtonToolTip: {
            WButton button;
            button.resize(20, 20);
            button.show();
            // As the next and previous buttons are told the titles.
            button.setToolTip(text);
            hover(&button);
            const QLabel *tip = shownToolTip();
            return {tip ? shown(tip) : QString()};
        }
        case Place::TrackInformation: {
            // The track belongs to the shared fixture and keeps this title; the tray case sets its
            // own before reading.
            const auto item = fixture->item(0);
            const auto track = qSharedPointerDynamicCast<sdk::library::audio::KiAudioTrack>(item->entity());
            track->setTitle(text);
            // Title, artist and album all get the text, since each has a label of its own in the
            // dialog.
            auto artist = QSharedPointer<library::audio::KcAudioArtist>::create();
            artist->setName(text);
            auto album = QSharedPointer<library::audio::KcAudioAlbum>::create();
            album->setTitle(text);
            track->setArtist(artist);
            track->setAlbum(album);
            KcTrackInfoDialog dialog;
            dialog.setTrack(item);
            dialog.show();
            dialog.grab();
            QStringList texts;
            for (const char *name : {"labelTitle", "labelArtist", "labelAlbum"})
                texts << shown(dialog.findChild<QLabel *>(QLatin1String(name)));
            return texts;
        }
        case Place::SkinName:
            return skinName(text);
        case Place::RemoteVersion:
            return remoteVersion(text);
        case Place::MessageBox:
            return messageBox(text);
        }
        // Each value of Place returns above; this is for the compiler.
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        pipe = dir.filePath(QStringLiteral("pipe"));
        // A named pipe without a writer blocks whoever opens it for reading, which makes an
        // unwanted opening impossible to miss.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        picture = dir.filePath(QStringLiteral("picture.png"));
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Both files exist before the watch is set, so creating them is not counted as opening
        // them.
        QVERIFY(red.save(picture));
        watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // The folder is watched, not the two files, so that each event names what was opened.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN) >= 0);

        // Has to come before anything creates the update manager, which would otherwise keep
        // another address.
        qputenv("KESTRELLA_UPDATE_URL", updateService.url().toEncoded());
        KcSkinManager::instance()->setSkinFactory(new KcAudioPlayerSkinFactory);
        fixture = std::make_unique<GuiEngineFixture>();
        // One track is enough; the tray and track information cases retitle it.
        fixture->load({{QStringLiteral("/music/a.mp3")}});
        QVERIFY(fixture->item(0));
    }

    void cleanupTestCase()
    {
        fixture.reset();
        ::close(watch);
    }

    void showsAsWritten_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("file");
        const QList<std::pair<const char *, Place>> places = {
            {"display label", Place::DisplayLabel},
            {"quick-info label", Place::QuickInfoLabel},
            {"tray tooltip", Place::TrayToolTip},
            {"creeping line's message tooltip", Place::CreepLineToolTip},
            {"button tooltip", Place::ButtonToolTip},
            {"track information", Place::TrackInformation},
            {"skin name", Place::SkinName},
            {"remote version", Place::RemoteVersion},
            {"message box", Place::MessageBox},
        };
        // Two rows for each place, for example "tray tooltip, pipe" and "tray tooltip, picture",
        // so either kind of file can fail by itself.
        for (const auto &[name, place] : places) {
            QTest::addRow("%s, pipe", name) << place << QStringLiteral("pipe");
            QTest::addRow("%s, picture", name) << place << QStringLiteral("picture.png");
        }
    }

    void showsAsWritten()
    {
        QFETCH(Place, place);
        QFETCH(QString, file);
        // Throws away what earlier rows or the set-up have left in the queue.
        opened();
        // The ampersand is there for the opposite mistake: a text escaped once too often would
        // show "&amp;" and no longer match.
        const QString text = QStringLiteral("<img src=%1> & more").arg(dir.filePath(file));
        const QStringList texts = show(place, text);
        // Lets drawing that is still pending happen before the openings are counted.
        QCoreApplication::processEvents();
        // Takes the tooltip away, so that the next row does not find this one.
        QToolTip::hideText();
        QCOMPARE(opened(), QStringList());
        // Nothing was opened, but that counts only if the text was really shown.
        QVERIFY(!texts.isEmpty());
        // The place may add words of its own, as the message box does with its sentence, so the
        // text only has to be contained.
        for (const QString &read : texts)
            QVERIFY2(read.contains(text), qPrintable(read));
    }
};

QTEST_MAIN(TestStrangerText)
#include "tst_strangertext.moc"
