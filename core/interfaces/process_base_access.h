#pragma once

namespace velmora
{

class ProcessBase;

/// Reaches the product's process object. Message thread.
class IProcessBaseAccess
{
public:
    virtual ~IProcessBaseAccess() = default;

    virtual ProcessBase* getProcessBase() = 0;
};

} // namespace velmora
