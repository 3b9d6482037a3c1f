#pragma once

// A partset kind of the tests' own (the product registers none): "Tone", holding "Highpass"
// alone, with two factory partsets, "Bright" (0.1) and "Dark" (0.3), and its button on the
// product panel that opens the partset browser.

#include "core/plugin_core.h"
#include "editor/ui_editor.h"
#include "ui/widgets/command_button.h"
#include "ui/widgets/widget_types.h"

namespace velmora::test
{

inline constexpr int kToneId = 3;
inline constexpr int kToneParameter = 0; // "Highpass"

/// Registers the kind with the processor; returns its record.
inline PartsetInfo registerTonePartset(PluginCore& core)
{
    PartsetInfo tone;
    tone.name = "Tone";
    tone.groupName = "Filters";
    tone.parameters = {{kToneParameter, "Highpass"}};
    tone.browserX = 20;
    tone.browserY = 0;
    core.getPartsetRegistry()->addPartset(kToneId, tone);
    core.getPartsetRegistry()->setFactoryPartsetsXml(
        "Tone", "<Partsets><Partset Name=\"Bright\"><Parameters Highpass=\"0.1\"/></Partset>"
                "<Partset Name=\"Dark\"><Parameters Highpass=\"0.3\"/></Partset></Partsets>");
    return tone;
}

/// A command button of the kind on the product panel at (x, 130), as a product shows it:
/// `type` is `widgettype::kPartsetOpen` or `widgettype::kPartsetSave`. Null when the editor
/// made none.
inline CommandButton* addToneButton(UIEditor& editor, int type, int widgetId, int x)
{
    auto* button = dynamic_cast<CommandButton*>(
        editor.createWidget(UIEditor::kPanelId, type, widgetId, {}, x, 130, 24, 18, true));
    if (button != nullptr)
        button->setCommandArgument(kToneId);
    return button;
}

} // namespace velmora::test
