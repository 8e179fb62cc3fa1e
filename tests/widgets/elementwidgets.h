// The sliders, text, status, spectrum, display and picture widgets of a
// built skin, made for their elements as the GUI engine makes them, and set
// to a playing state for pictures of the player.
#ifndef ELEMENTWIDGETS_H
#define ELEMENTWIDGETS_H

#include "probeinterface.h"

#include "widgets/kcfloatstatus.h"
#include "widgets/kcspectrum.h"
#include "widgets/kcstaticimage.h"
#include "widgets/kcswitchbutton.h"
#include "widgets/kctemplatelabel.h"
#include "widgets/kctimestatus.h"
#include "widgets/wactiveimage.h"
#include "widgets/wactivelabel.h"
#include "widgets/wcreepline.h"
#include "widgets/wequalizerdisplay.h"
#include "widgets/wextslider.h"
#include "widgets/wlineedit.h"
#include "widgets/wlistbutton.h"
#include "widgets/wnumberstatus.h"
#include "widgets/wstarrating.h"
#include "widgets/wtimepanel.h"
#include "widgets/wvisualization.h"

#include <QHash>

#include <algorithm>

#include <array>
#include <cmath>
#include <tuple>

// Makes real player widgets for the elements of a loaded skin and gives them fixed contents, so
// that pictures of them can be compared. The constructor takes each window's element tree through
// fill(), which gets a widget per element from make(), hands it its element and records it in
// widgets under the element's id. Once the hash is complete the widgets are stacked by level.
// playing() then finds its targets through byId() and passes over ids that the skin does not have,
// so a skin with few elements works too.
class ElementWidgets
{
public:
    // Makes the widgets of every window's elements (and of their
    // containers) that these tests know.
    explicit ElementWidgets(ProbeInterface &probe) : ui(probe)
    {
        // Each window goes with the id of its root element. A window or root element that is null
        // is passed over in fill().
        const QList<std::pair<QWidget *, int>> windows{{ui.player, 1001},
                                                       {ui.playlist, 1002},
                                                       {ui.equalizer, 1003},
                                                       {ui.quickInfo, 1004},
                                                       {ui.tray, 1005}};
        for (const auto &[window, id] : windows)
            fill(window, ui.skin->element(id));
        // Raised in the order of their ZLevel, as the engine does.
        QList<std::pair<int, QWidget *>> levels;
        // The level is the element's property 14. The cast result is used unchecked, so whatever
        // make() returns must also be a KaSkinable.
        for (auto it = widgets.cbegin(); it != widgets.cend(); ++it)
            levels << std::pair{dynamic_cast<KaSkinable *>(it.value())->property(14).toInt(), it.value()};
        // raise() puts a widget on top of its siblings, so raising in ascending order leaves the
        // highest level on top: 0, 2, 1 are raised as 0, 1, 2. Siblings alone are affected, so one
        // list serves all windows.
        std::stable_sort(levels.begin(), levels.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &level : levels)
            level.second->raise();
    }

    // Null both for an id that was not made and for a widget of another class, since a
    // dynamic_cast of null gives null. One check by the caller covers both.
    template <class Widget> Widget *byId(int id) const { return dynamic_cast<Widget *>(widgets.value(id)); }

    // What the player shows while a track plays, after the given number of
    // 33 ms ticks: the clock, the numbers, the titles, the spectrum.
    void playing(int ticks)
    {
        // The switch shows the spectrum and hides the visualization display.
        if (QWidget *visual = widgets.value(15001))
            visual->hide();
        if (auto *state = byId<WStatus>(8001)) {
            state->appendElement(0);
            state->replaceElement(0, 1);
        }
        if (auto *khz = byId<WNumberStatus>(9001))
            khz->slotSetNumber(44100);
        if (auto *kbps = byId<WNumberStatus>(9002))
            kbps->slotSetNumber(320);
        if (auto *size = byId<KcFloatStatus>(25001))
            size->setValue(8.4f);
        if (auto *length = byId<KcTimeStatus>(22001))
            length->slotSetCurrentTime(QTime(0, 4, 12));
        // Ids 17002 and 26001 are made as WActiveLabel and KcTemplateLabel but reached as WLabel.
        // One that is not a WLabel would be skipped without a word.
        for (int id : {6004, 6006, 6005, 17002, 26001})
            if (auto *label = byId<WLabel>(id))
                label->setText(id == 6006    ? QStringLiteral("The Kestrels")
                               : id == 6005  ? QStringLiteral("Open Skies")
                               : id == 17002 ? QStringLiteral("/music/kestrels/03 - Hover.flac")
                               : id == 26001 ? QStringLiteral("The Kestrels - Hover")
                                             : QStringLiteral("Hover"));
        auto *clock = byId<WTimePanel>(14001);
        if (clock)
            clock->slotSetEndTime(QTime(0, 4, 12));
        auto *line = byId<WCreepLine>(11001);
        if (line)
            line->setText(QStringLiteral("The Kestrels - Hover (Open Skies, 2012)"));
        auto *spectrum = byId<KcSpectrum>(12001);
        std::array<float, KcSpectrum::ValueCount> values{};
        // The bound is included, so playing(0) still runs one round and fills the clock and the
        // spectrum.
        for (int t = 0; t <= ticks; ++t) {
            // Whole seconds from 33 ms ticks, starting at 83 s (1:23). Tick 30 is 990 ms and still
            // shows 83, tick 31 is 1023 ms and shows 84.
            if (clock)
                clock->slotSetCurrentTime(83 + t * 33 / 1000);
            if (line) {
                line->fullUpdate();
                // The timer's timeout is raised by name, so the entry pause ends at once instead
                // of after real waiting time.
                if (line->state() == WCreepLine::State::EntryPause)
                    QMetaObject::invokeMethod(line->findChild<QObject *>(QStringLiteral("creepTimer")),
                                              "timeout");
            }
            if (spectrum) {
                // Value 0 stays at zero. The others fall from about 0.05 to 0.0025 (0.05 times e
                // to the -3) along the bands, times a ripple between 0.2 and 1 that depends on the
                // tick.
                for (int i = 1; i < KcSpectrum::ValueCount; ++i) {
                    const double band = double(i) / KcSpectrum::ValueCount;
                    values[i] =
                        float(0.05 * std::exp(-3 * band) * (0.6 + 0.4 * std::sin(t * 0.21 + i * 0.013)));
                }
                spectrum->setSpectrum(values.data());
                // The picture is thrown away. Taking it renders the widget now, so the values of
                // each tick are painted and not just the last ones.
                spectrum->grab();
            }
        }
        for (int id : {24001, 24002})
            if (auto *button = byId<KcSwitchButton>(id))
                button->setDataFromPosibleKeys();
        if (auto *rating = byId<WStarRating>(19001))
            rating->slotSetRating(4);
        if (auto *presets = byId<WListButton>(20001)) {
            presets->setRestrictToKeys(true);
            presets->setData(presets->possibleKeys());
            presets->setCurrentItem(QStringLiteral("Rock"));
        }
        if (auto *search = byId<WLineEdit>(7001))
            search->setHintText(QStringLiteral("Filter"));
        // Volume, position, balance, the sound effects, the equalizer's
        // curve and its pre-amplification, with the engine's ranges.
        const QList<std::tuple<int, int, int, int>> sliders{
            {5001, 0, 100, 80},     {5002, 0, 252, 83 + ticks * 33 / 1000},
            {5003, -100, 100, -20}, {5004, 50, 150, 100},
            {5005, 60, 150, 100},   {5006, -100, 100, 0},
            {5007, 0, 100, 0},      {5008, 0, 100, 35},
            {5009, 0, 100, 60},     {5010, -100, 100, -20}};
        // The range goes in before the value, so that a value such as -20 on 5003 lies inside it
        // when set. 5002 counts seconds by the clock's formula, up to 252 (4:12).
        for (const auto &[id, minimum, maximum, value] : sliders)
            if (auto *slider = byId<WSlider>(id)) {
                slider->setMinimum(minimum);
                slider->setMaximum(maximum);
                slider->setValue(value);
            }
        // The ids 5011 to 5028 are those that make() turns into band sliders, and i is the band
        // index given there. The value is cut to an integer: band 3 gets 58 from 58.5.
        for (int i = 0; i < 18; ++i)
            if (auto *band = byId<WExtSlider>(5011 + i)) {
                band->setMinimum(-100);
                band->setMaximum(100);
                band->slotSetValueById(i, int(60 * std::sin(i * 0.45)));
            }
        // The same formula as for the band sliders, so curve and sliders agree, and the line
        // stands at -20 like slider 5010.
        if (auto *display = byId<WEqualizerDisplay>(15002)) {
            display->setBandCount(18);
            display->setMinimum(-100);
            display->setMaximum(100);
            for (int i = 0; i < 18; ++i)
                display->slotSetValue(i, int(60 * std::sin(i * 0.45)));
            display->setLinePosition(-20);
        }
    }

    // By element id; a second element with the same id replaces the first here. The hash does not
    // own the widgets: make() gives each a parent.
    QHash<int, QWidget *> widgets;

private:
    void fill(QWidget *parent, KcSkinElement *element)
    {
        if (!parent || !element)
            return;
        for (KcSkinElement *child : ui.skin->childElements(element)) {
            // A container gets no new widget: the existing one is looked up by the name in
            // property 9. If there is none, the call returns at once and everything below that
            // container is left out.
            if (child->type == 2) {
                fill(ui.widgets.value(child->property(9).toString()), child);
                continue;
            }
            QWidget *widget = make(child, parent);
            if (!widget)
                continue;
            dynamic_cast<KaSkinable *>(widget)->setSkinElement(child);
            widgets.insert(child->id, widget);
        }
    }

    static QWidget *make(KcSkinElement *element, QWidget *parent)
    {
        switch (element->type) {
        case 5:
            // These 18 ids become band sliders with indices 0 to 17. Other elements of type 5 are
            // plain sliders.
            if (element->id >= 5011 && element->id <= 5028) {
                auto *band = new WExtSlider(parent);
                band->setBandIndex(element->id - 5011);
                return band;
            }
            return new WSlider(parent);
        case 6:
            return new WLabel(parent);
        case 8:
            return new WStatus(parent);
        case 9:
            return new WNumberStatus(parent);
        case 11:
            return new WCreepLine(parent);
        case 12:
            return new KcSpectrum(parent);
        case 7:
            return new WLineEdit(parent);
        case 14:
            return new WTimePanel(parent);
        case 15:
            if (element->id == 15001)
                return new WVisualization(parent);
            return new WEqualizerDisplay(parent);
        case 17:
            return new WActiveLabel(parent);
        case 18:
            return new WActiveImage(parent);
        case 19:
            return new WStarRating(parent);
        case 20:
            return new WListButton(parent);
        case 22:
            return new KcTimeStatus(parent);
        case 23:
            return new KcStaticImage(parent);
        case 24:
            return new KcSwitchButton(parent);
        case 25:
            return new KcFloatStatus(parent);
        case 26:
            return new KcTemplateLabel(parent);
        default:
            return nullptr;
        }
    }

    // Held by reference, so the probe must outlive this object.
    ProbeInterface &ui;
};

#endif // ELEMENTWIDGETS_H
