#pragma once

#include <cstdint>

namespace velmora
{

/// A small request to the open editor, applied on its next UI tick. Producers set the fields
/// they do not use to 0.
struct ControllerChangeRecord
{
    /// What the editor does with a record.
    enum Kind : std::int32_t
    {
        repaint = 1,      ///< the controls of a widget, or of a parameter (allWidgets 1)
        none = 2,         ///< nothing
        setVisible = 3,   ///< shows or hides the widget `id` as `visible` says
        clearClip = 4,    ///< clears the clip lamp of the level meter `id`
        toFront = 5,      ///< brings the widget `id` to the front
        repaintEditor = 6 ///< repaints the whole editor; `id` 0
    };

    /// A widget id, or for kind `repaint` with allWidgets 1 a parameter index.
    std::int32_t id = 0;
    std::int32_t kind = 0;
    /// Kind `repaint` only: 1 = every widget registered for the parameter index `id`, 0 = the
    /// widget with the widget id `id`.
    std::int32_t allWidgets = 0;
    /// Kind `setVisible` only.
    bool visible = false;

    friend bool operator==(const ControllerChangeRecord&, const ControllerChangeRecord&) = default;
};

/// Where producers post requests to the editor. Any thread except the audio thread: posting
/// takes a lock and may allocate once the queue holds more than it reserved. Requests for the
/// same id and kind that arrive before the editor's next tick collapse into the last one.
class ControllerChangeSink
{
public:
    virtual ~ControllerChangeSink() = default;
    virtual void post(const ControllerChangeRecord& record) = 0;
};

} // namespace velmora
