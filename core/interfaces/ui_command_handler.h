#pragma once

namespace velmora
{

/// Commands from the editor's buttons and menus, by id. Message thread.
class UICommandHandler
{
public:
    virtual ~UICommandHandler() = default;

    /// True when the id was handled; an id nobody handles is no error.
    virtual bool handleCommand(int commandId, int arg) = 0;
};

} // namespace velmora
