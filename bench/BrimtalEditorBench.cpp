// The editor's cost, measured as a DAW shows it: the built VST3 bundle loaded with JUCE's VST3
// hosting, its editor in a host window under an X server (run it under a virtual one, below).
//
//   OpenEditor   time to open: the plug-in builds its editor (constructMs) and the window first
//                shows the editor's drawing (firstPaintMs), each from the host's request.
//   IdleCpu      CPU of the whole process, in percent of one core, while the host serves its
//                event loop with the editor open and nothing playing (processCpuPercent), with
//                it closed (closedCpuPercent), and the editor's share: the difference. Closed and
//                open runs alternate, five of each; the medians count.
//   PlayingCpu   the same while audio renders in real time: a held note, the level meter moving
//                and the LFO and mod wheel sweeping three knobs of the page shown (modulation
//                arcs); the editor's share is against the same audio with the editor closed.
//
// Run: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/brimtal-editor-bench
// (a display wider than 1500 pixels opens the editor at its design size, 1200 x 540).

#include "HostWindow.h"
#include "HostedPlugin.h"
#include "engine/parameters/NimboParameterList.h"
#include "juce/MessageLoop.h"
#include "tools/render/HostParameterView.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr int measuredSeconds = 4;
constexpr int rounds = 5;

double nowMs()
{
    return juce::Time::getMillisecondCounterHiRes();
}

// CPU time of the whole process (every thread), in seconds.
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

// The plug-in's own window covers the host window's and shows the editor's dark background at
// the bottom of the window (the keyboard strip), read back as one pixel over a connection of
// our own, cheap enough to ask after every message.
class FirstPaint
{
public:
    FirstPaint() : display (XOpenDisplay (nullptr)) {}
    ~FirstPaint() { XCloseDisplay (display); }

    bool shown (HostWindow& window)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr || window.getHeight() < 8)
            return false;
        const auto handle = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
        XImage* pixel = XGetImage (display, handle, window.getWidth() / 2, window.getHeight() - 4, 1, 1, AllPlanes, ZPixmap);
        if (pixel == nullptr)
            return false;
        const auto value = XGetPixel (pixel, 0, 0);
        XDestroyImage (pixel);
        return (value & 0xffffff) == 0x1d1d1d;
    }

private:
    Display* const display;
};

bool showsTheEditor (HostWindow& window)
{
    static FirstPaint probe;
    return probe.shown (window);
}

// Serves the event loop as a host does: sleeping until a message arrives (a tick of its own
// every 50 ms ends the wait), so the host itself costs next to nothing.
void serve (int milliseconds)
{
    struct Tick : juce::Timer
    {
        void timerCallback() override {}
    } tick;
    tick.startTimer (50);
    const double end = nowMs() + milliseconds;
    while (nowMs() < end)
        juce::dispatchNextMessageOnSystemQueue (false);
}

// The plug-in, its parameters by ID, and a real-time audio thread when asked for.
class Host
{
public:
    Host() : view (parameters)
    {
        juce::String error;
        plugin = HostedPlugin::load (juce::File (BRIMTAL_VST3_BUNDLE), sampleRate, blockSize, error);
        if (plugin == nullptr)
            throw std::runtime_error (error.toStdString());
        for (auto* p : plugin->automatableParameters())
            byId[p->getName (256)] = p;
        // A new instance reads its presets' categories in the background for a while first.
        serve (8000);
    }

    ~Host() { stopAudio(); }

    void set (const char* id, const juce::String& text)
    {
        const auto* parameter = view.find (id);
        float plain = 0.0f;
        juce::String error;
        if (parameter == nullptr || ! view.parseValue (*parameter, text, plain, error))
            throw std::runtime_error (std::string ("cannot set ") + id + ": " + error.toStdString());
        byId.at (id)->setValueNotifyingHost (view.normalised (*parameter, plain));
    }

    // Blocks at the pace of real time: a held note, the mod wheel swept up and down.
    void startAudio()
    {
        running = true;
        audio = std::thread ([this] {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.8f), 0);
            const auto blockTime = std::chrono::duration<double> (blockSize / sampleRate);
            auto next = std::chrono::steady_clock::now();
            for (int block = 0; running; ++block)
            {
                const int wheel = (block / 8) % 254;
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, wheel < 127 ? wheel : 253 - wheel), 0);
                buffer.clear();
                plugin->instance().processBlock (buffer, midi);
                midi.clear();
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockTime);
                std::this_thread::sleep_until (next);
            }
        });
    }

    void stopAudio()
    {
        running = false;
        if (audio.joinable())
            audio.join();
    }

    std::unique_ptr<HostWindow> openEditor()
    {
        auto window = std::make_unique<HostWindow> (plugin->instance().createEditorIfNeeded());
        const auto end = nowMs() + 5000.0;
        while (! showsTheEditor (*window) && nowMs() < end)
            runMessageLoop (5);
        return window;
    }

    std::unique_ptr<HostedPlugin> plugin;

private:
    NimboParameterList parameters;
    HostParameterView view;
    std::map<juce::String, juce::AudioProcessorParameter*> byId;
    std::atomic<bool> running { false };
    std::thread audio;
};

Host& host()
{
    static Host instance;
    return instance;
}

// A left click at a point of the screen, as a person's arrives through the X server.
void clickOnScreen (juce::Point<int> point)
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        XTestFakeMotionEvent (display, -1, point.x, point.y, 0);
        XTestFakeButtonEvent (display, 1, True, 0);
        XTestFakeButtonEvent (display, 1, False, 20);
        XFlush (display);
        XCloseDisplay (display);
    }
    runMessageLoop (300);
}

// CPU of the process, in percent of one core, while the host serves its event loop.
double cpuPercentWhileServing (int seconds)
{
    const double cpu = processCpuSeconds();
    const double start = nowMs();
    serve (seconds * 1000);
    return (processCpuSeconds() - cpu) / ((nowMs() - start) * 1e-3) * 100.0;
}

void OpenEditor (benchmark::State& state)
{
    double construct = 0.0, firstPaint = 0.0;
    for (auto _ : state)
    {
        const double start = nowMs();
        auto* editor = host().plugin->instance().createEditorIfNeeded();
        construct += nowMs() - start;
        auto window = std::make_unique<HostWindow> (editor);
        while (! showsTheEditor (*window) && nowMs() < start + 5000.0)
            runMessageLoop (1);
        const double shown = nowMs() - start;
        firstPaint += shown;
        state.SetIterationTime (shown * 1e-3);

        window = nullptr;
        runMessageLoop (50);
    }
    state.counters["constructMs"] = construct / (double) state.iterations();
    state.counters["firstPaintMs"] = firstPaint / (double) state.iterations();
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

// The editor's share of the CPU: with it open, minus the same run with it closed, in rounds that
// alternate the two; the medians count.
void measureCpu (benchmark::State& state, bool playing)
{
    auto& h = host();
    // The LFO sweeps the volume and unison detune knobs; the mod wheel the vibrato amount.
    h.set ("UnisonVoiceCount", "3");
    h.set ("LfoFreeRate", "1");
    h.set ("LfoDestination1", "Volume");
    h.set ("LfoAmount1", "40");
    h.set ("LfoDestination2", "UnisonDetune");
    h.set ("LfoAmount2", "60");
    if (playing)
        h.startAudio();

    for (auto _ : state)
    {
        std::vector<double> closed, open;
        for (int round = 0; round < rounds; ++round)
        {
            closed.push_back (cpuPercentWhileServing (measuredSeconds));

            auto window = h.openEditor();
            // The page with the level meter and the swept knobs: GENERAL, the first page button.
            const auto area = window->getScreenBounds();
            clickOnScreen ({ area.getX() + area.getWidth() / 6, area.getY() + (int) ((float) area.getHeight() * 47.5f / 360.0f) });
            serve (1000);
            open.push_back (cpuPercentWhileServing (measuredSeconds));
            window = nullptr;
            serve (500);
        }
        state.SetIterationTime (2.0 * measuredSeconds * rounds);
        state.counters["closedCpuPercent"] = median (closed);
        state.counters["processCpuPercent"] = median (open);
        state.counters["editorCpuPercent"] = median (open) - median (closed);
    }
    h.stopAudio();
}

void IdleCpu (benchmark::State& state) { measureCpu (state, false); }
void PlayingCpu (benchmark::State& state) { measureCpu (state, true); }
} // namespace

BENCHMARK (OpenEditor)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (IdleCpu)->UseManualTime()->Iterations (1)->Unit (benchmark::kSecond);
BENCHMARK (PlayingCpu)->UseManualTime()->Iterations (1)->Unit (benchmark::kSecond);

// Xvfb runs no window manager: Xlib's default handler would end the program on a harmless error.
static int lenientXErrorHandler (Display*, XErrorEvent*)
{
    return 0;
}

int main (int argc, char** argv)
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::fprintf (stderr, "brimtal-editor-bench needs an X display: run it under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
        return 1;
    }
    XInitThreads();
    XSetErrorHandler (lenientXErrorHandler);

    juce::ScopedJuceInitialiser_GUI juce;
    host(); // loaded and settled before anything is timed
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    host().plugin = nullptr;
    return 0;
}
