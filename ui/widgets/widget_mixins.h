#pragma once

#include "core/interfaces/parameter_value_listener.h"

#include <vector>

namespace velmora
{

class ActionHandler;
class GetParameterValue;
class ParameterChangeForwarder;
class ParameterChanger;
class ProcessCoreCallback;
class UICommandHandler;
class UndoHandler;
class UsesUITick;

// The mix-ins through which a widget reaches the processor. The factory finds them on a new
// widget by dynamic cast and hands each its interface; a widget holds nothing else of the
// processor. Message thread.

/// A widget that shows parameters: registered with the forwarder under each of its indices and
/// told of their changes.
class UsesParameters : public ParameterValueListener
{
public:
    UsesParameters() = default;
    /// Leaves the forwarder under every index at once.
    ~UsesParameters() override;

    /// Stores the interfaces and registers under each index of `indices`, in order; the first
    /// index (and any repeat of it) is the main parameter, every other one is appended to the
    /// further indices. The forwarder must outlive the widget.
    void attach(ParameterChangeForwarder* forwarder, const std::vector<int>& indices,
                ParameterChanger* changer, GetParameterValue* values);

    /// `value` is normalised. Does nothing by default.
    void exposedParameterChanged(int index, float value) override;
    /// Does nothing by default.
    void internalParameterChanged(int index, const InternalParameter* value) override;

    /// -1 when the widget shows no parameter.
    int getMainParameter() const noexcept { return mainParameter_; }
    const std::vector<int>& getFurtherParameters() const noexcept { return furtherParameters_; }
    ParameterChangeForwarder* getParameterChangeForwarder() const noexcept { return forwarder_; }
    ParameterChanger* getParameterChanger() const noexcept { return changer_; }
    GetParameterValue* getParameterValues() const noexcept { return values_; }

    UsesParameters(const UsesParameters&) = delete;
    UsesParameters& operator=(const UsesParameters&) = delete;

private:
    ParameterChangeForwarder* forwarder_ = nullptr;
    ParameterChanger* changer_ = nullptr;
    GetParameterValue* values_ = nullptr;
    int mainParameter_ = -1;
    std::vector<int> furtherParameters_;
};

class UsesProcessCoreCallback
{
public:
    virtual ~UsesProcessCoreCallback() = default;
    void setProcessCoreCallback(ProcessCoreCallback* callback) noexcept { callback_ = callback; }
    ProcessCoreCallback* getProcessCoreCallback() const noexcept { return callback_; }

private:
    ProcessCoreCallback* callback_ = nullptr;
};

class UsesUICommandHandler
{
public:
    virtual ~UsesUICommandHandler() = default;
    void setUICommandHandler(UICommandHandler* handler) noexcept { handler_ = handler; }
    UICommandHandler* getUICommandHandler() const noexcept { return handler_; }

private:
    UICommandHandler* handler_ = nullptr;
};

class CanUndo
{
public:
    virtual ~CanUndo() = default;
    void setUndoHandler(UndoHandler* handler) noexcept { handler_ = handler; }
    UndoHandler* getUndoHandler() const noexcept { return handler_; }

private:
    UndoHandler* handler_ = nullptr;
};

/// Not polymorphic: the factory's cast to it goes through the widget's other bases.
class ActionInvoker
{
public:
    void setActionHandler(ActionHandler* handler) noexcept { handler_ = handler; }
    ActionHandler* getActionHandler() const noexcept { return handler_; }

private:
    ActionHandler* handler_ = nullptr;
};

/// The widgets that want the editor's UI tick, in the order they came. Does not own them; a
/// member that goes leaves the set, and the set that goes lets its members go.
class UITickSet
{
public:
    UITickSet() = default;
    ~UITickSet();

    /// Takes the widget out of any other set first; adding a member again changes nothing.
    void add(UsesUITick& widget);
    void remove(UsesUITick& widget);
    /// Lets every member go.
    void clear();
    bool contains(const UsesUITick& widget) const;
    std::size_t size() const noexcept { return members_.size(); }

    /// Calls `uiTick` on every member. A member removed by an earlier member's tick is not
    /// ticked; one added during the walk is ticked from the next walk on.
    void tickAll();

    UITickSet(const UITickSet&) = delete;
    UITickSet& operator=(const UITickSet&) = delete;

private:
    std::vector<UsesUITick*> members_;
};

class UsesUITick
{
public:
    UsesUITick() = default;
    /// Leaves its tick set.
    virtual ~UsesUITick();

    /// On the editor's UI timer, about every 33 ms.
    virtual void uiTick() = 0;

    /// Null until a set takes it.
    UITickSet* getTickSet() const noexcept { return tickSet_; }

    UsesUITick(const UsesUITick&) = delete;
    UsesUITick& operator=(const UsesUITick&) = delete;

private:
    friend class UITickSet;
    UITickSet* tickSet_ = nullptr;
};

} // namespace velmora
