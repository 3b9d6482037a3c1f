/*
 * Tests key presses against fixed combinations by comparing the key code and the held modifiers
 * separately. The public predicates are built from a few helpers that share one modifier mask.
 */
#include "ui/views/key_predicates.h"

namespace velmora
{
namespace
{

// Masking with this set drops the mouse button flags that JUCE keeps in the same raw value, so a
// held button does not spoil a match.
constexpr int kModifierSet = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier |
                             juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;

// Pass 0 to require that no modifier is held.
bool hasExactly(const juce::KeyPress& key, int modifiers)
{
    return (key.getModifiers().getRawFlags() & kModifierSet) == modifiers;
}

// Folds the key code to upper case first, so 'z' and 'Z' both match; upperCase must itself be a
// capital.
bool isLetter(const juce::KeyPress& key, juce::juce_wchar upperCase)
{
    return juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(key.getKeyCode())) ==
           upperCase;
}

bool isCommandLetter(const juce::KeyPress& key, juce::juce_wchar upperCase)
{
    return isLetter(key, upperCase) && hasExactly(key, juce::ModifierKeys::commandModifier);
}

bool isArrow(const juce::KeyPress& key, int code)
{
    return key.getKeyCode() == code &&
           (hasExactly(key, 0) || hasExactly(key, juce::ModifierKeys::shiftModifier));
}

} // namespace

bool isUndoKey(const juce::KeyPress& key)
{
    return isCommandLetter(key, 'Z');
}

// Command+shift+Z is not an undo as well, because isUndoKey fails on the extra shift flag.
bool isRedoKey(const juce::KeyPress& key)
{
    return isCommandLetter(key, 'Y') ||
           (isLetter(key, 'Z') && hasExactly(key, juce::ModifierKeys::commandModifier |
                                                      juce::ModifierKeys::shiftModifier));
}

bool isOpenKey(const juce::KeyPress& key)
{
    return isCommandLetter(key, 'O');
}

bool isSaveKey(const juce::KeyPress& key)
{
    return isCommandLetter(key, 'S');
}

bool isReturnKey(const juce::KeyPress& key)
{
    return key.getKeyCode() == juce::KeyPress::returnKey && hasExactly(key, 0);
}

bool isUpKey(const juce::KeyPress& key)
{
    return isArrow(key, juce::KeyPress::upKey);
}

bool isDownKey(const juce::KeyPress& key)
{
    return isArrow(key, juce::KeyPress::downKey);
}

bool isLeftKey(const juce::KeyPress& key)
{
    return isArrow(key, juce::KeyPress::leftKey);
}

bool isRightKey(const juce::KeyPress& key)
{
    return isArrow(key, juce::KeyPress::rightKey);
}

} // namespace velmora
