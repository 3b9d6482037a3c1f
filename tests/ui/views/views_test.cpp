/*
 * Checks the shortcut predicates against a table of key presses, and the header component by its
 * mouse flags and its painted pixels. Each press is built by one helper from a key code and
 * modifier bits, then handed to the predicate in its row. The two tests share no state, and only
 * the header test starts JUCE's GUI, since it creates a component.
 */
#include "ui/views/header_component.h"
#include "ui/views/key_predicates.h"

#include <gtest/gtest.h>

namespace velmora
{
namespace
{

// JUCE's command modifier is the Command key on macOS and the same flag as Ctrl elsewhere, so one
// table serves each platform.
constexpr int cmd = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;

juce::KeyPress key(int code, int modifiers = 0)
{
    // The text character stays 0, which leaves a predicate only the key code and the modifiers to
    // go by.
    return juce::KeyPress(code, juce::ModifierKeys(modifiers), 0);
}

TEST(KeyPredicates, MatchExactlyTheirModifiersAndEitherCase)
{
    using Predicate = bool (*)(const juce::KeyPress&);
    // Undo and redo share Z and differ only by shift, so undo must refuse the extra modifier. The
    // arrow predicates let shift through but neither command nor alt, while return takes no shift.
    const struct
    {
        Predicate predicate;
        const char* name;
        juce::KeyPress key;
        bool expected;
    } cases[] = {
        {isUndoKey, "undo cmd+Z", key('Z', cmd), true},
        {isUndoKey, "undo cmd+z", key('z', cmd), true},
        {isUndoKey, "undo Z", key('Z'), false},
        {isUndoKey, "undo cmd+shift+Z", key('Z', cmd | shift), false},
        {isRedoKey, "redo cmd+Y", key('Y', cmd), true},
        {isRedoKey, "redo cmd+y", key('y', cmd), true},
        {isRedoKey, "redo cmd+shift+Z", key('Z', cmd | shift), true},
        {isRedoKey, "redo cmd+alt+Z", key('Z', cmd | alt), false},
        {isRedoKey, "redo cmd+Z", key('Z', cmd), false},
        {isRedoKey, "redo alt+Y", key('Y', alt), false},
        {isOpenKey, "open cmd+O", key('O', cmd), true},
        {isOpenKey, "open cmd+o", key('o', cmd), true},
        {isOpenKey, "open cmd+alt+O", key('O', cmd | alt), false},
        {isSaveKey, "save cmd+S", key('S', cmd), true},
        {isSaveKey, "save cmd+shift+S", key('S', cmd | shift), false},
        {isSaveKey, "save S", key('S'), false},
        {isReturnKey, "return", key(juce::KeyPress::returnKey), true},
        {isReturnKey, "shift+return", key(juce::KeyPress::returnKey, shift), false},
        {isUpKey, "up", key(juce::KeyPress::upKey), true},
        {isUpKey, "shift+up", key(juce::KeyPress::upKey, shift), true},
        {isUpKey, "cmd+up", key(juce::KeyPress::upKey, cmd), false},
        {isUpKey, "alt+up", key(juce::KeyPress::upKey, alt), false},
        {isUpKey, "down as up", key(juce::KeyPress::downKey), false},
        {isDownKey, "down", key(juce::KeyPress::downKey), true},
        {isDownKey, "shift+down", key(juce::KeyPress::downKey, shift), true},
        {isDownKey, "cmd+shift+down", key(juce::KeyPress::downKey, cmd | shift), false},
        {isLeftKey, "left", key(juce::KeyPress::leftKey), true},
        {isLeftKey, "shift+left", key(juce::KeyPress::leftKey, shift), true},
        {isLeftKey, "alt+left", key(juce::KeyPress::leftKey, alt), false},
        {isRightKey, "right", key(juce::KeyPress::rightKey), true},
        {isRightKey, "shift+right", key(juce::KeyPress::rightKey, shift), true},
        {isRightKey, "cmd+right", key(juce::KeyPress::rightKey, cmd), false},
    };
    // The name is printed on failure because a function pointer would not tell which row went
    // wrong.
    for (const auto& c : cases)
        EXPECT_EQ(c.predicate(c.key), c.expected) << c.name;
}

TEST(HeaderComponent, FillsItselfAndLeavesClicksToItsChildren)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    HeaderComponent header;
    header.setSize(40, 20);
    // Both flags start as the opposite of what is expected, so a getter that wrote nothing would
    // fail the test.
    bool self = true;
    bool children = false;
    header.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);
    const juce::Image snapshot = header.createComponentSnapshot(header.getLocalBounds());
    for (const auto& [x, y] : {std::pair{0, 0}, {39, 19}, {20, 10}})
        EXPECT_EQ(snapshot.getPixelAt(x, y).getARGB(), HeaderComponent::kFill);
}

} // namespace
} // namespace velmora
