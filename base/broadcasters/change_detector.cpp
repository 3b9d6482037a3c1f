#include "base/broadcasters/change_detector.h"

#include <algorithm>

namespace velmora
{

ChangeDetector::ChangeDetector(int intervalMs) : intervalMs_(std::max(1, intervalMs)) {}

ChangeDetector::~ChangeDetector()
{
    stop();
}

void ChangeDetector::dispatchIfChanged()
{
    bool expected = true;
    if (changed_.compare_exchange_strong(expected, false))
        onChange();
}

void ChangeDetector::start()
{
    startTimer(intervalMs_);
}

void ChangeDetector::stop()
{
    if (!isTimerRunning())
        return;
    // The callback runs on the message thread without the timer's own lock, so stopping from
    // another thread must hold the message thread off until the timer is out of its queue.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread() ||
        messageManager->currentThreadHasLockedMessageManager())
    {
        stopTimer();
        return;
    }
    const juce::MessageManagerLock lock;
    stopTimer();
}

void ChangeDetector::timerCallback()
{
    dispatchIfChanged();
}

} // namespace velmora
