/*
 * Tests how the widget factory builds, places, records and releases widgets, with a real processor
 * behind the interfaces it hands out. The probe widget carries the mix-ins the factory wires and
 * notes its own state when it is skinned and again when it is refreshed, which makes the order of
 * the build steps visible. A widget made without a parent belongs to the caller, one placed in a
 * parent is deleted by it. Several tests then delete widgets or the factory in different orders
 * and check that neither side still refers to the other.
 */
#include "core/parameters/parameter_change_forwarder.h"
#include "core/plugin_core.h"
#include "tests/support/temporary_home.h"
#include "ui/widgets/widget_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velmora
{
namespace
{

constexpr int kProbeType = 40;
constexpr int kPlainType = 41;
constexpr int kThrowingType = 42;

/// What a probe saw of itself when one of its operations ran.
struct Sighting
{
    int widgetId = 0;
    bool hasFactory = false;
    bool hasOwner = false;
    bool hasUndoHandler = false;
    bool hasForwarder = false;
    bool inCreatedSet = false;
    bool inTickSet = false;
    bool hasParent = false;
    juce::Rectangle<int> bounds;
};

/// A widget with every mix-in, recording when and how the factory reached it.
class ProbeWidget final : public ExposedWidget,
                          public UsesParameters,
                          public UsesProcessCoreCallback,
                          public UsesUICommandHandler,
                          public CanUndo,
                          public ActionInvoker,
                          public UsesUITick
{
public:
    // The log is borrowed and must outlive the widget; with null, ticks are not recorded.
    explicit ProbeWidget(std::vector<int>* tickLog = nullptr) : tickLog_(tickLog) {}

    void applySkin(int requestedWidth, int requestedHeight) override
    {
        skinRequest = {requestedWidth, requestedHeight};
        atSkin = look();
        setPreferredSize(40, 30);
    }
    void refresh() override { atRefresh = look(); }
    void uiTick() override
    {
        if (tickLog_ != nullptr)
            tickLog_->push_back(getWidgetId());
    }
    void exposedParameterChanged(int index, float value) override
    {
        heard.emplace_back(index, value);
    }
    /// As a knob does when the user turned it.
    void userValueChanged() override
    {
        // Goes through the changer the factory handed over, so it works only on a widget whose
        // context had one.
        getParameterChanger()->setParameterNotifyingHost(getMainParameter(), 0.75f);
    }

    std::pair<int, int> skinRequest;
    Sighting atSkin;
    Sighting atRefresh;
    std::vector<std::pair<int, float>> heard;

private:
    Sighting look() const
    {
        const WidgetFactory* factory = getFactory();
        Sighting seen;
        seen.widgetId = getWidgetId();
        seen.hasFactory = factory != nullptr;
        seen.hasOwner = getOwner() != nullptr;
        seen.hasUndoHandler = getUndoHandler() != nullptr;
        seen.hasForwarder = getParameterChangeForwarder() != nullptr;
        if (factory != nullptr)
        {
            const auto& created = factory->getCreatedWidgets();
            seen.inCreatedSet = std::find(created.begin(), created.end(), this) != created.end();
            seen.inTickSet = factory->getTickSet().contains(*this);
        }
        seen.hasParent = getParentComponent() != nullptr;
        seen.bounds = getBounds();
        return seen;
    }

    std::vector<int>* tickLog_;
};

class PlainWidget final : public Widget
{
public:
    void applySkin(int, int) override { setPreferredSize(12, 8); }
};

class ThrowingWidget final : public Widget, public UsesUITick
{
public:
    // Fails in the middle of the build, after the widget has been created. Being a ticking widget
    // too, it would show up in either set if the factory entered it too early or did not take it
    // out.
    void applySkin(int, int) override { throw std::runtime_error("Could not find file knob.png"); }
    void uiTick() override {}
};

// The processor's interfaces come from a real processor.
class WidgetFactoryTest : public ::testing::Test
{
protected:
    WidgetFactoryTest()
    {
        WidgetCreatorMap creators;
        // The creator holds `this` and hands out the address of `ticks`, so these probes must not
        // outlive the fixture.
        creators.emplace(kProbeType, [this] { return std::make_unique<ProbeWidget>(&ticks); });
        creators.emplace(kPlainType, [] { return std::make_unique<PlainWidget>(); });
        creators.emplace(kThrowingType, [] { return std::make_unique<ThrowingWidget>(); });
        factory.setContext(std::move(creators), {.owner = &owner,
                                                 .forwarder = &forwarder,
                                                 .parameterChanger = &core,
                                                 .parameterValues = &core,
                                                 .commandHandler = &core,
                                                 .processCoreCallback = &core,
                                                 .undoHandler = &core,
                                                 .actionHandler = &core,
                                                 .midiControlConfig = &core.getMidiLearnState()});
    }

    // The result is a plain pointer whose owner depends on the parent: with 0 or an id that is not
    // found the caller must take it over, otherwise the parent deletes it. The position is fixed
    // at 5, 6, and a width and height of 0 mean that no size is asked for.
    ProbeWidget* probe(int parentId, int widgetId, const std::vector<int>& parameters = {},
                       int width = 0, int height = 0, bool visible = true)
    {
        return dynamic_cast<ProbeWidget*>(factory.createWidget(
            parentId, kProbeType, widgetId, parameters, 5, 6, width, height, visible));
    }

    int registrations() const
    {
        // Counts registrations, not widgets or distinct parameters: a widget registered twice for
        // one index counts twice.
        int count = 0;
        forwarder.forEach([&count](int, ParameterValueListener&) { ++count; });
        return count;
    }

    // The order is also the order of lifetimes. The factory is declared last and so is destroyed
    // first, while the core, owner and forwarder it points to still exist; JUCE is started before
    // the core and shut down after it.
    test::TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    PluginCore core;
    juce::Component owner;
    ParameterChangeForwarder forwarder;
    std::vector<int> ticks;
    WidgetFactory factory;
};

TEST_F(WidgetFactoryTest, BuildsAWidgetInItsFixedOrder)
{
    std::unique_ptr<ProbeWidget> widget(probe(0, 7, {2}));
    ASSERT_NE(widget, nullptr);

    // Named and given its context before the skin; wired and entered in the sets after it.
    EXPECT_EQ(widget->skinRequest, std::make_pair(0, 0));
    EXPECT_EQ(widget->atSkin.widgetId, 7);
    EXPECT_TRUE(widget->atSkin.hasFactory);
    EXPECT_TRUE(widget->atSkin.hasOwner);
    EXPECT_FALSE(widget->atSkin.hasUndoHandler);
    EXPECT_FALSE(widget->atSkin.hasForwarder);
    EXPECT_FALSE(widget->atSkin.inCreatedSet);
    EXPECT_FALSE(widget->atSkin.inTickSet);
    EXPECT_TRUE(widget->atSkin.bounds.isEmpty());

    // Refreshed last, placed and in both sets.
    EXPECT_TRUE(widget->atRefresh.hasUndoHandler);
    EXPECT_TRUE(widget->atRefresh.hasForwarder);
    EXPECT_TRUE(widget->atRefresh.inCreatedSet);
    EXPECT_TRUE(widget->atRefresh.inTickSet);
    EXPECT_EQ(widget->atRefresh.bounds, juce::Rectangle<int>(5, 6, 40, 30));

    EXPECT_EQ(widget->getOwner(), &owner);
    EXPECT_EQ(widget->getMidiControlConfig(), &core.getMidiLearnState());
    // One processor stands behind all these interfaces; each cast picks the base that the getter
    // returns.
    EXPECT_EQ(widget->getUndoHandler(), static_cast<UndoHandler*>(&core));
    EXPECT_EQ(widget->getUICommandHandler(), static_cast<UICommandHandler*>(&core));
    EXPECT_EQ(widget->getActionHandler(), static_cast<ActionHandler*>(&core));
    EXPECT_EQ(widget->getProcessCoreCallback(), static_cast<ProcessCoreCallback*>(&core));
    EXPECT_EQ(widget->getParameterValues(), static_cast<GetParameterValue*>(&core));

    // The widget reaches the processor through what it was given.
    widget->userValueChanged();
    EXPECT_FLOAT_EQ(core.getValue(2), 0.75f);
}

TEST_F(WidgetFactoryTest, SizesToTheRequestWhenEitherSideIsGivenElseToThePreferredSize)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<int> bounds;
    };
    // The preferred 40 by 30 counts only when both sides are 0. If one side is given, the other is
    // taken as it stands: 0 by 20 gives a width of 0, not 40. The skin is told the request in each
    // case.
    for (const Case& c : {Case{0, 0, {5, 6, 40, 30}}, Case{0, 20, {5, 6, 0, 20}},
                          Case{50, 0, {5, 6, 50, 0}}, Case{60, 25, {5, 6, 60, 25}}})
    {
        std::unique_ptr<ProbeWidget> widget(probe(0, 1, {}, c.width, c.height));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->skinRequest, std::make_pair(c.width, c.height));
        EXPECT_EQ(widget->getBounds(), c.bounds) << c.width << " by " << c.height;
    }
}

TEST_F(WidgetFactoryTest, PlacesAWidgetInTheParentItNamesAndLeavesOthersUnparented)
{
    std::unique_ptr<Widget> panel(factory.createWidget(0, kPlainType, 1, {}, 0, 0, 0, 0, true));
    ASSERT_NE(panel, nullptr);
    // No parent: the caller's to place, its visibility untouched.
    EXPECT_EQ(panel->getParentComponent(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 12, 8));
    EXPECT_EQ(factory.findWidget(1), panel.get());

    // Parent 1 is the panel, found by its widget id. These two are left as plain pointers because
    // the panel owns them, and both dangle once it is reset.
    ProbeWidget* shown = probe(1, 2);
    ProbeWidget* hidden = probe(1, 3, {}, 0, 0, false);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(shown->atRefresh.hasParent);
    EXPECT_EQ(shown->getParentComponent(), panel.get());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    // Each new child goes on top of its siblings.
    EXPECT_EQ(panel->getIndexOfChildComponent(hidden), 1);

    // No widget has the id 99. The stray is still built and recorded, but it has no parent to
    // delete it, hence the `unique_ptr`.
    std::unique_ptr<ProbeWidget> stray(probe(99, 4));
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->getParentComponent(), nullptr);
    EXPECT_EQ(factory.findWidget(4), stray.get());
    EXPECT_EQ(factory.findWidget(99), nullptr);

    // The panel deletes its children, and they leave both sets.
    panel.reset();
    EXPECT_EQ(factory.findWidget(2), nullptr);
    EXPECT_EQ(factory.findWidget(3), nullptr);
    EXPECT_EQ(factory.getCreatedWidgets(), std::vector<Widget*>{stray.get()});
    // The panel was in the created set but never in the tick set, as its type does not tick; the
    // stray is in both.
    EXPECT_EQ(factory.getTickSet().size(), 1u);
}

TEST_F(WidgetFactoryTest, AnUnknownTypeOrAFailingWidgetMakesNothing)
{
    // Type 7 has no creator yet. The next call does find one, whose widget throws while it is
    // skinned; the exception stays inside the factory, and both cases come back as null.
    EXPECT_EQ(factory.createWidget(0, 7, 1, {}, 0, 0, 0, 0, true), nullptr);
    EXPECT_EQ(factory.createWidget(0, kThrowingType, 2, {1}, 0, 0, 0, 0, true), nullptr);
    EXPECT_TRUE(factory.getCreatedWidgets().empty());
    EXPECT_EQ(factory.getTickSet().size(), 0u);
    EXPECT_EQ(factory.findWidget(2), nullptr);

    // A type keeps its first creator.
    factory.registerCreator(kPlainType, [] { return std::make_unique<ProbeWidget>(); });
    // 7 was unknown above, so this creator is accepted, while the second one for `kPlainType` is
    // ignored without an error.
    factory.registerCreator(7, [] { return std::make_unique<PlainWidget>(); });
    std::unique_ptr<Widget> plain(factory.createWidget(0, kPlainType, 3, {}, 0, 0, 0, 0, true));
    std::unique_ptr<Widget> added(factory.createWidget(0, 7, 4, {}, 0, 0, 0, 0, true));
    EXPECT_NE(dynamic_cast<PlainWidget*>(plain.get()), nullptr);
    EXPECT_NE(dynamic_cast<PlainWidget*>(added.get()), nullptr);
}

TEST_F(WidgetFactoryTest, AttachesTheParametersAndLetsThemAllGoWithTheWidget)
{
    std::unique_ptr<ProbeWidget> widget(probe(0, 1, {3, 5, 3}));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getMainParameter(), 3);
    // The repeated 3 is dropped from the widget's list but still registered with the forwarder, so
    // there are three registrations for two parameters. The count of 0 after the reset shows that
    // the duplicate is removed as well.
    EXPECT_EQ(widget->getFurtherParameters(), std::vector<int>{5});
    EXPECT_EQ(registrations(), 3);

    forwarder.forwardExposed(5, 0.25f);
    forwarder.forwardExposed(4, 0.5f);
    EXPECT_EQ(widget->heard, (std::vector<std::pair<int, float>>{{5, 0.25f}}));

    std::unique_ptr<ProbeWidget> none(probe(0, 2));
    EXPECT_EQ(none->getMainParameter(), -1);
    EXPECT_TRUE(none->getFurtherParameters().empty());

    widget.reset();
    EXPECT_EQ(registrations(), 0);
    forwarder.forwardExposed(3, 0.5f); // nothing left to call
}

TEST_F(WidgetFactoryTest, TicksTheWidgetsThatAreStillThere)
{
    std::unique_ptr<ProbeWidget> first(probe(0, 1));
    std::unique_ptr<ProbeWidget> second(probe(0, 2));
    std::unique_ptr<Widget> plain(factory.createWidget(0, kPlainType, 3, {}, 0, 0, 0, 0, true));
    EXPECT_EQ(factory.getTickSet().size(), 2u);
    factory.tickAll();
    // Ticks come in the order of creation, and the plain widget gets none.
    EXPECT_EQ(ticks, (std::vector<int>{1, 2}));

    first.reset();
    ticks.clear();
    factory.tickAll();
    EXPECT_EQ(ticks, std::vector<int>{2});
    EXPECT_EQ(factory.findWidget(1), nullptr);
    EXPECT_EQ(factory.getCreatedWidgets().size(), 2u);
}

TEST_F(WidgetFactoryTest, AFactoryThatGoesFirstLeavesItsWidgetsSafe)
{
    auto early = std::make_unique<WidgetFactory>();
    // These creators pass no tick log, and the context names just the owner and the forwarder. It
    // is the fixture's forwarder, so `registrations` also counts the child's parameter.
    early->setContext({{kProbeType, [] { return std::make_unique<ProbeWidget>(); }}},
                      {.owner = &owner, .forwarder = &forwarder});
    std::unique_ptr<Widget> panel(early->createWidget(0, kProbeType, 1, {}, 0, 0, 0, 0, true));
    Widget* child = early->createWidget(1, kProbeType, 2, {0}, 0, 0, 0, 0, true);
    ASSERT_NE(child, nullptr);

    early.reset();
    EXPECT_EQ(panel->getFactory(), nullptr);
    EXPECT_EQ(child->getFactory(), nullptr);
    // The link to the tick set has to be cleared as well as the one to the factory: the set went
    // with the factory, and a widget deleted later would otherwise reach into it.
    EXPECT_EQ(dynamic_cast<UsesUITick&>(*child).getTickSet(), nullptr);
    panel.reset(); // deletes the child; neither reaches the factory that is gone
    EXPECT_EQ(registrations(), 0);

    // The same holds after `init`, which empties the record.
    std::unique_ptr<ProbeWidget> kept(probe(0, 3));
    // The widget itself lives on, as `kept` owns it. The creators go as well, so a type that
    // worked a moment ago now gives null.
    factory.init();
    EXPECT_EQ(kept->getFactory(), nullptr);
    EXPECT_EQ(factory.findWidget(3), nullptr);
    EXPECT_EQ(factory.createWidget(0, kProbeType, 4, {}, 0, 0, 0, 0, true), nullptr);
}

} // namespace
} // namespace velmora
