#pragma once

namespace norl
{
class Module;
}

namespace velmora
{

/// Engine modules for the meters and displays that read them. Message thread, without a lock:
/// the modules and their value records live as long as the engine.
class IGetModule
{
public:
    virtual ~IGetModule() = default;

    /// Null when the chain has no such module.
    virtual norl::Module* getModule(int chain, int moduleId) = 0;
    /// The module's value record (a level meter's {level, clip}); null for modules without one.
    virtual void* getModuleValue(int chain, int moduleId) = 0;
};

} // namespace velmora
