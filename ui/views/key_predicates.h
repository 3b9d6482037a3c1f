#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{

// The keys the plug-in reacts to. A combination matches only with exactly its modifier keys
// (shift, control, alt and command compared as a set); letters match in either case. Command
// is JUCE's command modifier: control on Linux and Windows.

bool isUndoKey(const juce::KeyPress& key);   ///< command+Z
bool isRedoKey(const juce::KeyPress& key);   ///< command+Y or command+shift+Z
bool isOpenKey(const juce::KeyPress& key);   ///< command+O
bool isSaveKey(const juce::KeyPress& key);   ///< command+S
bool isReturnKey(const juce::KeyPress& key); ///< Return alone

// The arrow keys alone or with shift only.
bool isUpKey(const juce::KeyPress& key);
bool isDownKey(const juce::KeyPress& key);
bool isLeftKey(const juce::KeyPress& key);
bool isRightKey(const juce::KeyPress& key);

} // namespace velmora
