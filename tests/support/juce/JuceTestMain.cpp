// GoogleTest main for test binaries that use JUCE: JUCE's message manager lives on the main
// thread for the whole run, and any JUCE assertion logged during a test fails that test.

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#if JUCE_LINUX
#include <X11/Xlib.h>
#endif

#include <atomic>
#include <cstdlib>

namespace
{
std::atomic<int> assertionCount { 0 };

class AssertionLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.contains ("JUCE Assertion failure"))
            ++assertionCount;
        std::fprintf (stderr, "%s\n", message.toRawUTF8());
    }
};

class AssertionListener : public ::testing::EmptyTestEventListener
{
    int countAtStart = 0;
    void OnTestStart (const ::testing::TestInfo&) override { countAtStart = assertionCount.load(); }
    void OnTestEnd (const ::testing::TestInfo&) override
    {
        const int logged = assertionCount.load() - countAtStart;
        if (logged > 0)
            ADD_FAILURE() << logged << " JUCE assertion(s) were logged during this test";
    }
};

#if JUCE_LINUX
// Xvfb runs no window manager; Xlib's default handler would exit on harmless errors.
int lenientXErrorHandler (Display*, XErrorEvent*) { return 0; }
#endif
} // namespace

int main (int argc, char** argv)
{
#if JUCE_LINUX
    if (std::getenv ("DISPLAY") != nullptr)
    {
        XInitThreads();
        XSetErrorHandler (lenientXErrorHandler);
    }
#endif

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append (new AssertionListener());

    juce::ScopedJuceInitialiser_GUI juce;
    AssertionLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    const int result = RUN_ALL_TESTS();
    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
