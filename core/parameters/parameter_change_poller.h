#pragma once

#include <vector>

namespace velmora
{

class GetParameterValue;
class ParameterChangeListener;

/// Finds the parameters that changed since the last poll by comparing them with a cache, and
/// tells the listener of each. The editor polls when the parameter broadcaster fires, so that
/// any number of changes between two notifications costs one call per changed parameter.
///
/// Message thread. Listener and source are not owned and must outlive the poller; the parameter
/// counts are read once, at construction.
class ParameterChangePoller
{
public:
    /// Fills the caches from the source, so that the first poll reports only later changes.
    ParameterChangePoller(ParameterChangeListener& listener, const GetParameterValue& source);

    /// Exposed parameters in index order whose value moved by 1e-6 or more, then internal ones
    /// in index order whose object version changed. True when the listener was called.
    bool poll();

    /// The same for one internal parameter; false for any other index.
    bool pollInternal(int index);

private:
    ParameterChangeListener& listener_;
    const GetParameterValue& source_;
    const int exposedCount_;
    const int internalCount_;
    std::vector<float> values_;
    std::vector<int> versions_;
};

} // namespace velmora
