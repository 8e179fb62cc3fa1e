// The meta-objects of the dormant classes: name, base, every method with its
// kind, access, signature and parameter names, every property with its type
// and flags, in declaration order. A method row reads
// "<kind><access> <signature> <names>" with kind S signal, L slot, M method and
// access + public, # protected, - private. A property row reads
// "<type> <name> <flags>" with R readable, W writable, D designable,
// S scriptable, T stored. Qt 6 moc writes qreal as double.

#include "common/dormant/kcadobedrawingframe.h"
#include "common/dormant/kcanchorwidget.h"
#include "common/dormant/kcavatareditordialog.h"
#include "common/dormant/kcavatareditorwidget.h"
#include "common/dormant/kcavatarframe.h"
#include "common/dormant/kcbusywidget.h"
#include "common/dormant/kccolorbutton.h"
#include "common/dormant/kccolorlabel.h"
#include "common/dormant/kccolorline.h"
#include "common/dormant/kcfancyframe.h"
#include "common/dormant/kcfancylabel.h"
#include "common/dormant/kcfancytabbar.h"
#include "common/dormant/kcfancytabwidget.h"
#include "common/dormant/kcfontpreviewframe.h"
#include "common/dormant/kcgradienteditor.h"
#include "common/dormant/kcgradientstopscontroller.h"
#include "common/dormant/kcgradientstopsmodel.h"
#include "common/dormant/kcgradientstopswidget.h"
#include "common/dormant/kcgradientwidget.h"
#include "common/dormant/kcgravatarframe.h"
#include "common/dormant/kcgravatarreciever.h"
#include "common/dormant/kcgroupbox.h"
#include "common/dormant/kcimagecropframe.h"
#include "common/dormant/kcinsertimagedialog.h"
#include "common/dormant/kcnotificationqueue.h"
#include "common/dormant/kcnotificationwidget.h"
#include "common/dormant/kcntpclient.h"
#include "common/dormant/kcntpprocesseventfilter.h"
#include "common/dormant/kcntpprocessingthread.h"
#include "common/dormant/kcpalettewidget.h"
#include "common/dormant/kcpixmapshadow.h"
#include "common/dormant/kcpluginmanagerwindow.h"
#include "common/dormant/kcpopupsettingswidget.h"
#include "common/dormant/kcpopupwidget.h"
#include "common/dormant/kcpublishdialog.h"
#include "common/dormant/kcqpluginloader.h"
#include "common/dormant/kcrichtexteditorwidget.h"
#include "common/dormant/kcsettingscontainerdialog.h"
#include "common/dormant/kcsettingsmainwindow.h"
#include "common/dormant/kcsettingspopupwidget.h"
#include "common/dormant/kcsettingswidget.h"
#include "common/dormant/kctimezone.h"
#include "common/dormant/kctimezonemap.h"
#include "common/dormant/kctimezoneselect.h"
#include "common/dormant/kctormalinstyle.h"
#include "common/dormant/kcwidget.h"
#include "common/dormant/mailsender.h"
#include "library/playlist/kctagseditdialog.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QTest>

namespace
{

// What one class is expected to look like. metaObject() turns the real meta-object into rows of
// the same text and compares them, so a renamed parameter is enough to fail the test, even if the
// signature stays the same.
struct ClassRow {
    // Points at the class's staticMetaObject, which lives as long as the program. Copies of the
    // row can share it, and no object of the class has to be made.
    const QMetaObject *meta;
    // The name as className() gives it, with its namespace, as in "playlist::KcTagsEditDialog". It
    // also serves as the tag of the data row, so no two rows should share it.
    const char *name;
    // The nearest base class that has a meta-object of its own; a base without Q_OBJECT in between
    // would not show up here.
    const char *base;
    // The methods the class itself adds, in the order of their indexes. The list is empty for a
    // class that has a meta-object but adds no signal, slot or invokable method, such as
    // KcTimeZone.
    QStringList methods;
    // The properties the class itself adds, again in index order; inherited ones such as those of
    // QWidget are left out.
    QStringList properties;
};

// Joins the method's kind, access, normalised signature and parameter names into one row. A
// private slot valueChanged taking a double called value becomes "L- valueChanged(double) value".
QString methodRow(const QMetaMethod &method)
{
    // Indexed by QMetaMethod::MethodType, so the letters must stay in the order of that enum:
    // Method 0, Signal 1, Slot 2, Constructor 3. Qt counts constructors apart from the methods
    // that metaObject() walks, so "C" does not occur in the expected rows.
    static const char kinds[] = {'M', 'S', 'L', 'C'};
    // Indexed by QMetaMethod::Access: Private 0, Protected 1, Public 2. Signals are public since
    // Qt 5, which is why the signal rows all start with "S+".
    static const char access[] = {'-', '#', '+'};
    QStringList names;
    // An unnamed parameter still has an entry, an empty one. With a single unnamed parameter the
    // joined names are empty, as for "L- slotChangeHue(int)"; two of them would leave a lone comma
    // in the row.
    for (const QByteArray &name : method.parameterNames())
        names << QString::fromLatin1(name);
    // The last arg() call fills %3 and %4 in one pass, so the signature's own text is not searched
    // for markers. trimmed() removes the blank left over when there are no names: the row reads
    // "L+ html()" without a space at its end, as the expected rows are written.
    return QString("%1%2 %3 %4")
        .arg(kinds[method.methodType()])
        .arg(access[method.access()])
        .arg(QString::fromLatin1(method.methodSignature()), names.join(','))
        .trimmed();
}

// Joins type, name and flags into one row. A bool property backgroundCheckered with all five flags
// set becomes "bool backgroundCheckered RWDST".
QString propertyRow(const QMetaProperty &property)
{
    // The letters are added in a fixed order and a flag that is not set leaves no gap, so a
    // property without a write function but with the other flags gives "RDST". Expected rows have
    // to use the same order.
    QString flags;
    flags += property.isReadable() ? "R" : "";
    flags += property.isWritable() ? "W" : "";
    // Designable, scriptable and stored are on unless the Q_PROPERTY declaration turns them off,
    // so a missing D, S or T points to an explicit setting there.
    flags += property.isDesignable() ? "D" : "";
    flags += property.isScriptable() ? "S" : "";
    flags += property.isStored() ? "T" : "";
    // The type is the name the meta-object holds; for an enum of the class the expected row
    // carries the class as well, as in "KcColorLine::ColorComponent colorComponent RWDST".
    return QString("%1 %2 %3")
        .arg(QString::fromLatin1(property.typeName()), QString::fromLatin1(property.name()), flags);
}

// The flags shared by the expected properties. It is a QString because the rows are built with +,
// which cannot join two string literals.
const QString rwdst = "RWDST";

// The rich-text editor's action slots, each with its clone without the
// defaulted argument.
QStringList editorMethods()
{
    // The rows must come in the order of the meta-object. moc puts signals before slots, so
    // textChanged leads, followed by the two public slots.
    QStringList rows = {"S+ textChanged(QString,QString) html,plain", "L+ html()",
                        "L+ setHtml(QString) html"};
    // The varying middle of the slot names. The order here becomes the order of the rows below, so
    // moving an entry makes the comparison of the lists fail, even though the set of slots is the
    // same.
    const char *actions[] = {"EditCopy",
                             "EditCut",
                             "EditPaste",
                             "EditUndo",
                             "EditRedo",
                             "FormatBold",
                             "FormatItalic",
                             "FormatUnderline",
                             "FormatStrikethrough",
                             "FormatSubscript",
                             "FormatSuperscript",
                             "FormatAlignLeft",
                             "FormatAlignCenter",
                             "FormatAlignRight",
                             "FormatAlignJustify",
                             "FormatIncreaseIndent",
                             "FormatDecreaseIndent",
                             "FormatNumberedList",
                             "FormatBulletedList",
                             "FormatParagraph",
                             "InsertImage"};
    // The 21 names give 42 rows. With the 3 rows before and the 10 after them the editor is
    // expected to have 55 methods.
    for (const char *action : actions) {
        // moc lists the full form first and the form without the defaulted argument right after
        // it. "EditCopy" gives "L- on_actionEditCopy_triggered(bool) checked", then "L-
        // on_actionEditCopy_triggered()".
        rows << QString("L- on_action%1_triggered(bool) checked").arg(action);
        rows << QString("L- on_action%1_triggered()").arg(action);
    }
    // The slots that follow the action slots, none of them with a clone. Types and names are both
    // joined by a bare comma, so the two-colour slots end in "oldColor,newColor" without a space.
    rows << "L- fontSelectBoxCurrentFontChanged(QFont) font"
         << "L- fontSizeBoxTextEdited(QString) sizeText"
         << "L- foregroundColorChanged(QColor,QColor) oldColor,newColor"
         << "L- backgroundColorChanged(QColor,QColor) oldColor,newColor"
         << "L- on_textEdit_copyAvailable(bool) yes"
         << "L- on_textEdit_undoAvailable(bool) available"
         << "L- on_textEdit_redoAvailable(bool) available"
         << "L- on_textEdit_cursorPositionChanged()"
         << "L- on_textEdit_textChanged()"
         << "L- clipboardDataChanged()";
    return rows;
}

// Builds the whole table anew on each call, in the same order, which lets metaObject_data() hand
// over a mere index. To cover another class, include its header and add an entry here. The place
// of the entry does not matter, the order of the rows inside it does.
QList<ClassRow> classes()
{
    // Written out just as propertyRow() would build it: the type QColor, a property that is itself
    // called color, and the five flags.
    const QString color = "QColor color RWDST";
    // Signatures are in Qt's normalised form: a parameter taken as const QString & reads QString,
    // while a pointer to const keeps its const, as in "const QStyleOption*". Built-in types go by
    // their QMetaType name, so a qint64 reads qlonglong. Other types stay as the class declares
    // them, hence StandardPixmap without its class in the rows of KcTormalinStyle. That class also
    // shows defaulted arguments adding methods: layoutSpacingImplementation is listed with five,
    // four and three parameters.
    return {
        {&KcGradientStopsModel::staticMetaObject,
         "KcGradientStopsModel",
         "QObject",
         {"S+ stopAdded(KcGradientStop*) stop", "S+ stopRemoved(KcGradientStop*) stop",
          "S+ stopMoved(KcGradientStop*,double) stop,newPos",
          "S+ stopsSwapped(KcGradientStop*,KcGradientStop*) stop1,stop2",
          "S+ stopChanged(KcGradientStop*,QColor) stop,newColor",
          "S+ stopSelected(KcGradientStop*,bool) stop,selected",
          "S+ currentStopChanged(KcGradientStop*) stop"},
         {}},
        {&KcGradientStopsWidget::staticMetaObject,
         "KcGradientStopsWidget",
         "QAbstractScrollArea",
         {"S+ zoomChanged(double) zoom", "L- slotStopAdded(KcGradientStop*) stop",
          "L- slotStopRemoved(KcGradientStop*) stop", "L- slotStopMoved(KcGradientStop*,double) stop,newPos",
          "L- slotStopsSwapped(KcGradientStop*,KcGradientStop*) stop1,stop2",
          "L- slotStopChanged(KcGradientStop*,QColor) stop,newColor",
          "L- slotStopSelected(KcGradientStop*,bool) stop,selected",
          "L- slotCurrentStopChanged(KcGradientStop*) stop", "L- slotNewStop()", "L- slotDelete()",
          "L- slotFlipAll()", "L- slotSelectAll()", "L- slotZoomIn()", "L- slotZoomOut()",
          "L- slotResetZoom()"},
         {"bool backgroundCheckered " + rwdst}},
        {&KcGradientStopsController::staticMetaObject,
         "KcGradientStopsController",
         "QObject",
         {"S+ gradientStopsChanged(QGradientStops) stops",
          "L- slotHsvClicked()",
          "L- slotRgbClicked()",
          "L- slotCurrentStopChanged(KcGradientStop*) stop",
          "L- slotStopMoved(KcGradientStop*,double) stop,newPos",
          "L- slotStopsSwapped(KcGradientStop*,KcGradientStop*) stop1,stop2",
          "L- slotStopChanged(KcGradientStop*,QColor) stop,newColor",
          "L- slotStopSelected(KcGradientStop*,bool) stop,selected",
          "L- slotStopAdded(KcGradientStop*) stop",
          "L- slotStopRemoved(KcGradientStop*) stop",
          "L- slotUpdatePositionSpinBox()",
          "L- slotChangeColor(QColor) color",
          "L- slotChangeHue(QColor) color",
          "L- slotChangeSaturation(QColor) color",
          "L- slotChangeValue(QColor) color",
          "L- slotChangeAlpha(QColor) color",
          "L- slotChangeHue(int)",
          "L- slotChangeSaturation(int)",
          "L- slotChangeValue(int)",
          "L- slotChangeAlpha(int)",
          "L- slotChangePosition(double) value",
          "L- slotChangeZoom(int) value",
          "L- slotZoomIn()",
          "L- slotZoomOut()",
          "L- slotZoomAll()",
          "L- slotZoomChanged(double)"},
         {}},
        {&KcGradientWidget::staticMetaObject,
         "KcGradientWidget",
         "QWidget",
         {"S+ startLinearChanged(QPointF) point", "S+ endLinearChanged(QPointF) point",
          "S+ centralRadialChanged(QPointF) point", "S+ focalRadialChanged(QPointF) point",
          "S+ radiusRadialChanged(double) radius", "S+ centralConicalChanged(QPointF) point",
          "S+ angleConicalChanged(double) angle", "L+ setGradientStops(QGradientStops) stops"},
         {"bool backgroundCheckered " + rwdst}},
        {&KcGradientEditor::staticMetaObject,
         "KcGradientEditor",
         "QWidget",
         {"S+ gradientChanged(QGradient) gradient",
          "S+ aboutToShowDetails(bool,int) details,extenstionWidthHint",
          "L- slotGradientStopsChanged(QGradientStops) stops",
          "L- slotTypeChanged(int) type",
          "L- slotSpreadChanged(int) type",
          "L- slotStartLinearXChanged(double) value",
          "L- slotStartLinearYChanged(double) value",
          "L- slotEndLinearXChanged(double) value",
          "L- slotEndLinearYChanged(double) value",
          "L- slotCentralRadialXChanged(double) value",
          "L- slotCentralRadialYChanged(double) value",
          "L- slotFocalRadialXChanged(double) value",
          "L- slotFocalRadialYChanged(double) value",
          "L- slotRadiusRadialChanged(double) value",
          "L- slotCentralConicalXChanged(double) value",
          "L- slotCentralConicalYChanged(double) value",
          "L- slotAngleConicalChanged(double) value",
          "L- slotDetailsChanged(bool) details",
          "L- startLinearChanged(QPointF)",
          "L- endLinearChanged(QPointF)",
          "L- centralRadialChanged(QPointF)",
          "L- focalRadialChanged(QPointF)",
          "L- radiusRadialChanged(double)",
          "L- centralConicalChanged(QPointF)",
          "L- angleConicalChanged(double)"},
         {"QGradient gradient " + rwdst, "bool backgroundCheckered " + rwdst, "bool detailsVisible " + rwdst,
          "bool detailsButtonVisible " + rwdst}},
        {&KcColorLine::staticMetaObject,
         "KcColorLine",
         "QWidget",
         {"S+ colorChanged(QColor) color", "L+ setColor(QColor) color"},
         {color, "int indicatorSpace " + rwdst, "int indicatorSize " + rwdst, "bool flip " + rwdst,
          "bool backgroundCheckered " + rwdst, "KcColorLine::ColorComponent colorComponent " + rwdst,
          "Qt::Orientation orientation " + rwdst}},
        {&KcColorButton::staticMetaObject,
         "KcColorButton",
         "QToolButton",
         {"S+ colorChanged(QColor) color", "L+ setColor(QColor) color", "L- slotEditColor()"},
         {"bool backgroundCheckered " + rwdst}},
        {&KcColorLabel::staticMetaObject,
         "KcColorLabel",
         "QLabel",
         {"S+ colorChanged(QColor,QColor) oldColor,newColor", "S+ enter(QColor,QColor) color,defaultColor",
          "S+ leave(QColor,QColor) color,defaultColor"},
         {}},
        {&KcPaletteWidget::staticMetaObject,
         "KcPaletteWidget",
         "QWidget",
         {"S+ paletteColorEnter(QColor,QColor) color,defaultColor",
          "S+ paletteColorLeave(QColor,QColor) color,defaultColor",
          "L- onPaletteColorChanged(QColor,QColor) oldColor,newColor"},
         {}},
        {&KcNotificationWidget::staticMetaObject,
         "KcNotificationWidget",
         "QWidget",
         {"L+ smoothHide()", "L- valueChanged(double) value"},
         {}},
        {&KcNotificationQueue::staticMetaObject,
         "KcNotificationQueue",
         "QObject",
         {"L- onQueueTimerTimeout()"},
         {}},
        {&KcPopupWidget::staticMetaObject,
         "KcPopupWidget",
         "QWidget",
         {"S+ popupAnimationBegin()", "S+ popupAnimationEnd()", "L+ smoothHide()",
          "L- onValueChanged(double) value"},
         {}},
        {&KcPopupSettingsWidget::staticMetaObject,
         "KcPopupSettingsWidget",
         "KcPopupWidget",
         {"L- onAccepted()", "L- onRejected()", "L- onPopupAnimationBegin()", "L- onPopupAnimationEnd()"},
         {}},
        {&KcSettingsPopupWidget::staticMetaObject,
         "KcSettingsPopupWidget",
         "KcPopupWidget",
         {"L# onApplySettings(int) parts"},
         {}},
        {&KcTimeZone::staticMetaObject, "KcTimeZone", "QObject", {}, {}},
        {&KcTimeZoneMap::staticMetaObject, "KcTimeZoneMap", "QWidget", {"L- animate(double) value"}, {}},
        {&KcTimeZoneSelect::staticMetaObject,
         "KcTimeZoneSelect",
         "QWidget",
         {"L- on_zonesBox_currentIndexChanged(int) index"},
         {}},
        {&KcRichTextEditorWidget::staticMetaObject, "KcRichTextEditorWidget", "QWidget", editorMethods(), {}},
        {&KcInsertImageDialog::staticMetaObject,
         "KcInsertImageDialog",
         "QDialog",
         {"L- on_browseImageFileToolButton_clicked()", "L- on_okPushButton_clicked()",
          "L- on_cancelPushButton_clicked()"},
         {}},
        {&KcImageCropFrame::staticMetaObject,
         "KcImageCropFrame",
         "QFrame",
         {"S+ anchorChanged(int) type", "S+ cropChanged(QPixmap,QRect) croppedPixmap,croppedRect",
          "L+ setCropAnchor(int) type", "L+ setCropRect(QRect) cropRect"},
         {}},
        {&KcAnchorWidget::staticMetaObject,
         "KcAnchorWidget",
         "QWidget",
         {"S+ anchorEdited(int,int) oldAnchor,newAnchor", "L- anchorClicked(int) type"},
         {}},
        {&KcAvatarEditorWidget::staticMetaObject,
         "KcAvatarEditorWidget",
         "QWidget",
         {"S+ aboutToPixmapChange(QPixmap) pixmap", "S+ pixmapChanged(QPixmap) pixmap",
          "L- on_fileOpenToolButton_clicked()", "L- on_clearToolButton_clicked()",
          "L- on_imageCropFrame_cropChanged(QPixmap,QRect) croppedPixmap,croppedRect",
          "L- on_xSpinBox_valueChanged(int) value", "L- on_ySpinBox_valueChanged(int) value",
          "L- on_widthSpinBox_valueChanged(int) value", "L- on_heightSpinBox_valueChanged(int) value",
          "L- on_anchorEditWidget_anchorEdited(int,int) oldAnchor,newAnchor"},
         {}},
        {&KcAvatarEditorDialog::staticMetaObject,
         "KcAvatarEditorDialog",
         "QDialog",
         {"L- on_avatarEditorWidget_aboutToPixmapChange(QPixmap) pixmap", "L- on_okPushButton_clicked()",
          "L- on_cancelPushButton_clicked()"},
         {}},
        {&KcGravatarFrame::staticMetaObject, "KcGravatarFrame", "QFrame", {"L- recieverFinished()"}, {}},
        {&KcGravatarReciever::staticMetaObject, "KcGravatarReciever", "QThread", {}, {}},
        {&KcAvatarFrame::staticMetaObject, "KcAvatarFrame", "QFrame", {}, {}},
        {&KcAdobeDrawingFrame::staticMetaObject,
         "KcAdobeDrawingFrame",
         "QFrame",
         {"S+ drawingChanged(QImage) image",
          "S+ selectionChanged(QColor,QColor,int,int) startColor,endColor,size,angle",
          "S+ dragAndDropFinished()", "L+ removeCurrent()", "L- onUpdateTimerTimeout()"},
         {}},
        {&KcPublishDialog::staticMetaObject,
         "KcPublishDialog",
         "QDialog",
         {"L- on_publishPushButton_clicked()", "L- on_cancelPushButton_clicked()",
          "L- onPublishFinished(QNetworkReply*) reply",
          "L- onPublishError(QNetworkReply::NetworkError) error",
          "L- onPublishSslErrors(QNetworkReply*,QList<QSslError>) reply,sslErrors",
          "L- onPublishUploadProgress(qlonglong,qlonglong) bytesSent,bytesTotal"},
         {}},
        {&KcNtpProcessingThread::staticMetaObject,
         "KcNtpProcessingThread",
         "QThread",
         {"L- onClientError(QString) errorMessage", "L- onClientStateChanged(int) state"},
         {}},
        {&KcNtpClient::staticMetaObject,
         "KcNtpClient",
         "QObject",
         {"S+ error(QString) errorMessage", "S+ stateChanged(int) state"},
         {}},
        {&KcNtpProcessEventFilter::staticMetaObject, "KcNtpProcessEventFilter", "QObject", {}, {}},
        {&MailSender::staticMetaObject,
         "MailSender",
         "QObject",
         {"L- errorReceived(QAbstractSocket::SocketError) socketError",
          "L- proxyAuthentication(QNetworkProxy,QAuthenticator*) proxy,authenticator"},
         {}},
        {&KcTormalinStyle::staticMetaObject,
         "KcTormalinStyle",
         "QProxyStyle",
         {"L# standardIconImplementation(StandardPixmap,const QStyleOption*,const QWidget*) "
          "standardIcon,option,widget",
          "L# "
          "layoutSpacingImplementation(QSizePolicy::ControlType,QSizePolicy::ControlType,Qt::Orientation,"
          "const "
          "QStyleOption*,const QWidget*) control1,control2,orientation,option,widget",
          "L# "
          "layoutSpacingImplementation(QSizePolicy::ControlType,QSizePolicy::ControlType,Qt::Orientation,"
          "const "
          "QStyleOption*) control1,control2,orientation,option",
          "L# layoutSpacingImplementation(QSizePolicy::ControlType,QSizePolicy::ControlType,Qt::Orientation) "
          "control1,control2,orientation"},
         {}},
        {&KcPixmapShadow::staticMetaObject,
         "KcPixmapShadow",
         "QObject",
         {"L- clearUnusedCache()", "L- clearCache()"},
         {}},
        {&KcFancyTabBar::staticMetaObject, "KcFancyTabBar", "QTabBar", {"L+ updateHover()"}, {}},
        {&KcFancyTabWidget::staticMetaObject,
         "KcFancyTabWidget",
         "QWidget",
         {"S+ currentAboutToShow(int) index", "S+ currentChanged(int) index", "L+ setCurrentIndex(int) index",
          "L- showWidget(int) index"},
         {}},
        {&KcFancyLabel::staticMetaObject, "KcFancyLabel", "QLabel", {"S+ linkActivated()"}, {}},
        {&KcFancyFrame::staticMetaObject, "KcFancyFrame", "QFrame", {}, {}},
        {&KcFontPreviewFrame::staticMetaObject, "KcFontPreviewFrame", "QFrame", {}, {}},
        {&KcBusyWidget::staticMetaObject, "KcBusyWidget", "QWidget", {"L- updateProgress()"}, {}},
        {&KcGroupBox::staticMetaObject, "KcGroupBox", "QGroupBox", {"S+ collapsed()", "S+ expanded()"}, {}},
        {&KcQPluginLoader::staticMetaObject,
         "KcQPluginLoader",
         "QObject",
         {"S+ loaded()", "S+ unloaded()"},
         {"QString fileName " + rwdst}},
        {&KcWidget::staticMetaObject, "KcWidget", "QWidget", {"S+ retranslateUi()"}, {}},
        {&KcSettingsWidget::staticMetaObject,
         "KcSettingsWidget",
         "QWidget",
         {"L# onApplySettings(int) parts"},
         {}},
        {&KcSettingsMainWindow::staticMetaObject,
         "KcSettingsMainWindow",
         "QMainWindow",
         {"L# onApplySettings(int) parts"},
         {}},
        {&KcSettingsContainerDialog::staticMetaObject,
         "KcSettingsContainerDialog",
         "QDialog",
         {"L- on_okPushButton_clicked()", "L- on_cancelPushButton_clicked()"},
         {}},
        {&KcPluginManagerWindow::staticMetaObject,
         "KcPluginManagerWindow",
         "QDialog",
         {"S+ kindMaskChosen(int) mask", "L- on_comboBoxCategory_currentIndexChanged(int) index",
          "L- on_pushButtonConfigure_clicked()",
          "L- onSelectionChanged(QModelIndex,QModelIndex) current,prev"},
         {}},
        {&playlist::KcTagsEditDialog::staticMetaObject,
         "playlist::KcTagsEditDialog",
         "QDialog",
         {"L- on_titleLineEdit_textEdited(QString) text", "L- on_artistLineEdit_textEdited(QString) text",
          "L- on_albumLineEdit_textEdited(QString) text",
          "L- on_genreComboBox_currentIndexChanged(QString) text", "L- on_trackSpinBox_valueChanged(int) i",
          "L- on_yearSpinBox_valueChanged(int) i", "L- on_commentPlainTextEdit_textChanged()",
          "L- on_okPushButton_clicked()", "L- on_cancelPushButton_clicked()"},
         {}},
    };
}

} // namespace

// One data-driven test that runs once per entry of classes() and keeps no state between runs. It
// looks at static meta-objects alone and makes no object of the listed classes. Because Q_OBJECT
// stands in a .cpp file here, the generated .moc file has to be included at the end, after the
// class.
class TestDormantMetaObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds this function by the "_data" suffix and calls it before metaObject(), which
    // then runs once for each row added here.
    void metaObject_data()
    {
        // The column name and type have to match the QFETCH in metaObject(); a mismatch is caught
        // when the test runs, not when it is built.
        QTest::addColumn<int>("index");
        const QList<ClassRow> rows = classes();
        // The class name becomes the tag of the row. It appears in the test's messages and can
        // select a single class on the command line, as in metaObject:KcWidget.
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(rows[i].name) << i;
    }

    // Checks name and base first, then collects the actual rows, prints their numbers and compares
    // the lists. A failed check leaves the function, so later checks of that class are skipped,
    // while the other classes still get their turn.
    void metaObject()
    {
        QFETCH(int, index);
        // Has to be a copy: classes() returns a temporary list, and a reference into it from at()
        // would dangle after this statement. The index fits because the list is built in the same
        // order as in metaObject_data().
        const ClassRow row = classes().at(index);
        const QMetaObject *meta = row.meta;
        // For two const char pointers QCOMPARE compares the characters, not the addresses, and
        // prints both names if they differ.
        QCOMPARE(meta->className(), row.name);
        // superClass() is null for a class without a base meta-object. Stopping here keeps the
        // next line from using a null pointer.
        QVERIFY(meta->superClass());
        // Looks one step up and no further: KcPopupSettingsWidget must report KcPopupWidget, and
        // that class's own entry covers the step to QWidget.
        QCOMPARE(meta->superClass()->className(), row.base);
        QStringList methods;
        // Indexes run on from the base class, and methodOffset() is the first one that belongs to
        // this class. Starting at 0 would add the inherited methods, such as deleteLater() of
        // QObject, to each list.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            methods << methodRow(meta->method(i));
        QStringList properties;
        // The same split for properties: starting at 0 would bring in objectName from QObject, and
        // no expected list has it.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            properties << propertyRow(meta->property(i));
        // Printed before the lists are compared, so the numbers show up even when a comparison
        // fails. KcGradientStopsModel gives "KcGradientStopsModel : QObject, 7 methods, 0
        // properties" if it matches its entry. The casts make the sizes fit %lld on platforms
        // where the list's size type is narrower than 64 bits.
        qInfo("%s : %s, %lld methods, %lld properties", row.name, row.base, qint64(methods.size()),
              qint64(properties.size()));
        // Order and length count as well as content, so a slot moved within its class fails here.
        // For string lists Qt Test reports the first index at which they differ, which leads
        // straight to the row concerned.
        QCOMPARE(methods, row.methods);
        // Reached only when the methods match, so a class that differs in both shows its property
        // differences after the method rows are settled.
        QCOMPARE(properties, row.properties);
    }
};

// Supplies main(), which sets up the application object and runs the private slots of the test
// class.
QTEST_MAIN(TestDormantMetaObjects)
#include "tst_dormant_metaobjects.moc"
