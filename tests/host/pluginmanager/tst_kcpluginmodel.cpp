/*
 * Checks the plug-in model, its filtering proxy and its delegate against a live KcPluginManager
 * that loads from a temporary folder. initTestCase() registers one loader per kind, creates the
 * model and then loads, and the test functions share that manager and its four rows. Three kinds
 * go through the host's own loaders, while visualizations come from an in-process fake whose id is
 * computed from its file path. Qt Test runs the slots in declaration order, so a function that
 * unloads or forgets a plug-in has to bring it back before it ends.
 */
#include "host/kcaudiotrackproviderpluginloader.h"
#include "host/kcencodingdetectorpluginloader.h"
#include "host/kcenginepluginloader.h"
#include "host/kcplugindelegate.h"
#include "host/kcpluginmanager.h"
#include "host/kcpluginmodel.h"
#include "host/kcpluginproxymodel.h"
#include "sdk/kivisualizationplugin.h"
#include "tests/fixtures/fakepluginbase.h"
#include "tests/host/pluginmanager/testpluginfolder.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTranslator>

#include <memory>

using namespace testplugins;

namespace
{

class FakeVisualization : public QObject, public FakePluginBase<KiVisualizationPlugin>
{
public:
    // The id is a version 5 UUID of the file path, so the same path gives the same id each time.
    // The tests compute it again from dir.filePath() to find the row, without asking the loader.
    explicit FakeVisualization(const QString &file)
        : FakePluginBase(PluginTypeVisualization, QUuid::createUuidV5(QUuid(), file), "Bars", "Moving bars")
    {
    }
    void reserved1() override {}
    void reserved2() override {}
    QString engineName() const override { return "Fake"; }
};

// An in-process loader for visualizations: every "*.vis" file "holds" one.
class FakeVisualizationLoader : public KiPluginLoader
{
public:
    QString fileName() const override { return file; }
    bool isLoaded() const override { return bool(visualization); }
    KiPlugin *instance() override { return visualization.get(); }
    int type() const override { return PluginTypeVisualization; }
    KiPluginLoader *create() override { return new FakeVisualizationLoader; }
    QStringList nameFilters() const override { return {"*.vis"}; }
    bool loadFile(const QString &fileName) override
    {
        // The path is made absolute because the plug-in's id is hashed from it; a relative
        // spelling of the same file would give another id than the one the tests compute.
        file = QFileInfo(fileName).absoluteFilePath();
        return load();
    }
    bool load() override
    {
        // The suffix alone decides; the file is not opened. A refused name stays in the file
        // field, but no visualization is made for it.
        if (!file.endsWith(".vis"))
            return false;
        // An existing object is kept, so loading twice does not invalidate a pointer that
        // instance() has handed out. After unload() the path is still known, and load() makes a
        // new object with the same id.
        if (!visualization)
            visualization = std::make_unique<FakeVisualization>(file);
        return true;
    }
    bool unload() override
    {
        visualization.reset();
        return true;
    }

private:
    QString file;
    std::unique_ptr<FakeVisualization> visualization;
};

// A language that knows the visualization's texts, in the context of its
// class.
class BarsTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // FakeVisualization has no Q_OBJECT macro, so its meta-object, and with it the class name
        // used as context, is that of QObject. A null result means "not known here" and makes Qt
        // go on to other translators and finally to the source text.
        if (qstrcmp(context, "QObject") != 0)
            return {};
        if (qstrcmp(source, "Bars") == 0)
            return QStringLiteral("Полосы");
        if (qstrcmp(source, "Moving bars") == 0)
            return QStringLiteral("Движущиеся полосы");
        return {};
    }
    // A QTranslator without loaded data reports itself empty, and installTranslator() then returns
    // false and sends no LanguageChange event. The texts here come from code, so it has to say
    // otherwise.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestKcPluginModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void proxyFiltersByKindMask();
    void roles();
    void textsFollowTheLanguage();
    void loadedRoleEnablesAndUnloads();
    void managerBatchesRelayout();
    void delegate();

private:
    int rowOf(const QUuid &id) const;

    QTemporaryDir dir;
    KcPluginManager *manager = nullptr;
    std::unique_ptr<KcPluginModel> model;
};

void TestKcPluginModel::initTestCase()
{
    QVERIFY(preparePluginFolder(dir));
    // The file can be empty because FakeVisualizationLoader looks at the suffix alone. The two
    // dots in the name matter to roles(), which expects "spectrum" and not "spectrum.bars" as the
    // addition to the name.
    QVERIFY(writeFile("plugins/spectrum.bars.vis", {}));
    manager = KcPluginManager::instance();
    manager->registerLoader(PluginTypeSoundEngine, new KcEnginePluginLoader);
    manager->registerLoader(PluginTypeTrackProvider, new library::audio::KcAudioTrackProviderPluginLoader);
    manager->registerLoader(PluginTypeEncodingDetector, new encoding::KcEncodingDetectorPluginLoader);
    manager->registerLoader(PluginTypeVisualization, new FakeVisualizationLoader);
    // The model is created before anything is loaded, so the four rows show that it follows the
    // manager and does not merely read it once at construction.
    model = std::make_unique<KcPluginModel>();
    manager->loadPlugins(110);
    QCOMPARE(model->rowCount(), 4);
}

void TestKcPluginModel::cleanupTestCase()
{
    // The manager goes first while the model still exists: the model must drop its rows and not
    // keep pointers to plug-ins that are gone.
    delete manager;
    QCOMPARE(model->rowCount(), 0);
}

int TestKcPluginModel::rowOf(const QUuid &id) const
{
    for (int row = 0; row < model->rowCount(); ++row) {
        // Ids are compared as text. An unknown id gives -1, for which index() returns an invalid
        // index, so a caller's checks fail instead of reading another row.
        if (model->index(row, 0).data(KcPluginModel::IdRole).toString() == id.toString())
            return row;
    }
    return -1;
}

void TestKcPluginModel::proxyFiltersByKindMask()
{
    KcPluginProxyModel proxy;
    proxy.setSourceModel(model.get());
    // Without a kind mask the proxy lets no row through. A mask of -1 has each bit set and so
    // admits the four kinds; after that the kinds are combined as bits, one engine alone or
    // provider plus detector for two rows.
    QCOMPARE(proxy.rowCount(), 0);
    proxy.setKindMask(-1);
    QCOMPARE(proxy.rowCount(), 4);
    proxy.setKindMask(PluginTypeSoundEngine);
    QCOMPARE(proxy.rowCount(), 1);
    QCOMPARE(proxy.index(0, 0).data(KcPluginModel::TypeRole).toInt(), int(PluginTypeSoundEngine));
    proxy.setKindMask(PluginTypeTrackProvider | PluginTypeEncodingDetector);
    QCOMPARE(proxy.rowCount(), 2);
}

void TestKcPluginModel::roles()
{
    const int engineRow = rowOf(engineId);
    QVERIFY(engineRow >= 0);
    const QModelIndex engine = model->index(engineRow, 0);
    QCOMPARE(engine.data(Qt::DisplayRole), QVariant(QString("")));
    QCOMPARE(engine.data(KcPluginModel::IdRole).toString(), engineId.toString());
    QCOMPARE(engine.data(KcPluginModel::FileNameRole).toString(), QStringLiteral("fake_soundengine.so"));
    QCOMPARE(engine.data(KcPluginModel::DisplayNameRole), engine.data(KcPluginModel::NameRole));
    QCOMPARE(engine.data(KcPluginModel::DisplayDescriptionRole), engine.data(KcPluginModel::DescriptionRole));
    QVERIFY(engine.data(KcPluginModel::CustomizableRole).toBool());
    QVERIFY(engine.data(KcPluginModel::LoadedRole).toBool());
    QCOMPARE(engine.data(KcPluginModel::IconRole).value<QPixmap>().size(), QSize(32, 32));
    QCOMPARE(engine.data(KcPluginModel::ImageRole).value<QPixmap>().size(), QSize(64, 64));
    QVERIFY(!engine.data(Qt::UserRole + 13).isValid());
    // 33 is Qt::ItemIsSelectable (1) plus Qt::ItemIsEnabled (32). The row is not editable,
    // although setData() accepts LoadedRole.
    QCOMPARE(int(model->flags(engine)), 33);
    // The model is a flat list: a row has no children.
    QVERIFY(!model->index(0, 0, engine).isValid());
    QCOMPARE(model->rowCount(engine), 0);

    const QUuid visualizationId = QUuid::createUuidV5(QUuid(), dir.filePath("plugins/spectrum.bars.vis"));
    const QModelIndex visualization = model->index(rowOf(visualizationId), 0);
    QVERIFY(visualization.isValid());
    QCOMPARE(visualization.data(KcPluginModel::DisplayNameRole).toString(),
             QStringLiteral("Bars (spectrum)"));
    QVERIFY(!visualization.data(KcPluginModel::CustomizableRole).toBool());
    // One past the last row yields an invalid index, and reading from it gives an invalid
    // QVariant.
    QVERIFY(!model->index(model->rowCount(), 0).data(KcPluginModel::NameRole).isValid());
}

// A plug-in's name and description show in the language of the moment,
// also when it changes while the plug-in stays loaded.
void TestKcPluginModel::textsFollowTheLanguage()
{
    const QUuid id = QUuid::createUuidV5(QUuid(), dir.filePath("plugins/spectrum.bars.vis"));
    const QModelIndex row = model->index(rowOf(id), 0);
    QCOMPARE(row.data(KcPluginModel::DescriptionRole).toString(), QStringLiteral("Moving bars"));
    BarsTranslator russian;
    QCoreApplication::installTranslator(&russian);
    // The texts are gathered while the translator is installed and compared after its removal, so
    // the last check can see the source text return through the same index.
    const QString name = row.data(KcPluginModel::NameRole).toString();
    const QString shown = row.data(KcPluginModel::DisplayNameRole).toString();
    const QString description = row.data(KcPluginModel::DisplayDescriptionRole).toString();
    const QList<QPair<QUuid, QString>> visualizations = KcPluginManager::instance()->visualizations();
    QCoreApplication::removeTranslator(&russian);
    QCOMPARE(name, QStringLiteral("Полосы"));
    QCOMPARE(shown, QStringLiteral("Полосы (spectrum)"));
    QCOMPARE(description, QStringLiteral("Движущиеся полосы"));
    QVERIFY(visualizations.contains(qMakePair(id, QStringLiteral("Полосы"))));
    QCOMPARE(row.data(KcPluginModel::NameRole).toString(), QStringLiteral("Bars"));
}

void TestKcPluginModel::loadedRoleEnablesAndUnloads()
{
    const QModelIndex engine = model->index(rowOf(engineId), 0);
    QSignalSpy dataChanged(model.get(), &QAbstractItemModel::dataChanged);
    // Loading is switched through LoadedRole; other roles such as EditRole are refused and change
    // nothing.
    QVERIFY(!model->setData(engine, false, Qt::EditRole));

    QVERIFY(model->setData(engine, false, KcPluginModel::LoadedRole));
    QCOMPARE(dataChanged.size(), 1);
    QVERIFY(!engine.data(KcPluginModel::LoadedRole).toBool());
    QVERIFY(!engine.data(KcPluginModel::CustomizableRole).toBool());

    // Setting the state the plug-in already has returns false and emits no dataChanged, so the
    // count stays at 1.
    QVERIFY(!model->setData(engine, false, KcPluginModel::LoadedRole));
    QCOMPARE(dataChanged.size(), 1);

    // The same plain QModelIndex is used across both switches, which works because unloading keeps
    // the row in its place.
    QVERIFY(model->setData(engine, true, KcPluginModel::LoadedRole));
    QCOMPARE(dataChanged.size(), 2);
    QVERIFY(engine.data(KcPluginModel::LoadedRole).toBool());
}

void TestKcPluginModel::managerBatchesRelayout()
{
    QSignalSpy aboutToChange(model.get(), &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(model.get(), &QAbstractItemModel::layoutChanged);
    QVERIFY(manager->unloadPlugin(detectorId));
    QCOMPARE(aboutToChange.size(), 1);
    QCOMPARE(changed.size(), 1);
    // Stored as disabled now: a new pass leaves it alone, until it is forgotten.
    manager->loadPlugins(110);
    QVERIFY(!manager->isLoaded(detectorId));
    // The call returns false here, yet the detector's row goes: the count falls from 4 to 3. With
    // the stored "disabled" forgotten too, the next pass loads it again.
    QVERIFY(manager->removePlugin(detectorId) == false);
    QCOMPARE(model->rowCount(), 3);
    manager->loadPlugins(110);
    // Four manager calls have run by now: unload, load, remove, load. Four pairs of signals in
    // total fit one relayout per call, however many plug-ins a pass goes through.
    QCOMPARE(aboutToChange.size(), 4);
    QCOMPARE(changed.size(), 4);
    QVERIFY(manager->isLoaded(detectorId));
    QCOMPARE(model->rowCount(), 4);
}

void TestKcPluginModel::delegate()
{
    KcPluginDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 40);
    option.font = QFont();
    option.fontMetrics = QFontMetrics(option.font);
    const QModelIndex engine = model->index(rowOf(engineId), 0);
    // Two lines of text and 6 pixels in addition.
    QCOMPARE(delegate.sizeHint(option, engine).height(), 2 * option.fontMetrics.height() + 6);

    // A loaded row gets the check mark in its bottom-right corner.
    QImage loaded(300, 40, QImage::Format_ARGB32);
    loaded.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is read.
        QPainter painter(&loaded);
        delegate.paint(&painter, option, engine);
    }
    QVERIFY(manager->unloadPlugin(engineId));
    QImage unloaded(300, 40, QImage::Format_ARGB32);
    unloaded.fill(Qt::transparent);
    {
        QPainter painter(&unloaded);
        delegate.paint(&painter, option, engine);
    }
    // The engine is enabled again before the images are compared, since a failing check leaves the
    // function at once.
    QVERIFY(manager->enablePlugin(engineId));
    // Covers x 260 to 299 and y 15 to 39, the bottom-right end of the 300 by 40 row.
    const QRect corner(260, 15, 40, 25);
    QVERIFY(loaded.copy(corner) != unloaded.copy(corner));
    // The icon of an unloaded row is faded.
    QVERIFY(qAlpha(unloaded.pixel(15, 20)) < qAlpha(loaded.pixel(15, 20)));
}

QTEST_MAIN(TestKcPluginModel)
#include "tst_kcpluginmodel.moc"
