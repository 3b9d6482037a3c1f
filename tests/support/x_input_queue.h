#pragma once

namespace velmora::test
{

/// Hands out the X events that JUCE's connection to the display has already read but not yet
/// dispatched. Message thread; does nothing without a display.
///
/// JUCE dispatches X events only when the connection's socket is readable. Any request that
/// waits for the server's answer (asking where the pointer is or which window has the keyboard,
/// checking that a paint has reached the screen) reads whatever events came before the answer
/// into the connection's own queue, and leaves the socket empty: those events then wait until
/// the server sends something else. A user's next movement would bring them; a test that sends
/// its last key or release and waits would wait for ever.
void deliverQueuedXEvents();

/// How many events JUCE's connection holds read but not yet dispatched; 0 without a display.
int queuedXEvents();

} // namespace velmora::test
