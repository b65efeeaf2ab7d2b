// Renders the voice playing short phrases to WAV files (48 kHz, float, mono) for listening:
// glide between notes, seven-voice unison, FM and the double filter sweeping with its envelope.
//
//     brimtal-voice-render [output-directory]     (default: voice-renders)
//
// Each phrase is a list of note records queued straight on the kernel's voice at their sample
// offsets, rendered in 512-sample blocks as a host would drive it; everything else runs as in
// the plug-in (parameter smoothing, modulation, output gain).

#include "engine/kernel/NimboDSPKernel.h"
#include "engine/parameters/NimboParameterList.h"

#include "WavWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace P = ParameterIndex;

constexpr double sampleRate = 48000.0;
constexpr std::size_t hostBlock = 512;

struct Note
{
    double start, end; // seconds
    int note;
    int velocity = 100;
};

struct Phrase
{
    const char* name;
    std::vector<std::pair<int32_t, float>> parameters; // plain values
    std::vector<Note> notes;
    double seconds;
};

std::vector<float> render (const Phrase& phrase)
{
    // The phrase's settings apply at once (no ramp has been set yet); the first call hands the
    // kernel's empty note state over before the phrase's records are queued.
    NimboDSPKernel kernel;
    for (const auto& [index, value] : phrase.parameters)
        kernel.setParameter (index, value, 0);
    kernel.sampleRate = sampleRate;
    kernel.nyquist = (float) (sampleRate / 2);
    kernel.inverseNyquist = 1.0f / kernel.nyquist;
    kernel.numOutputChannels = 1;
    kernel.rampSamples = rampSamplesForSampleRate (sampleRate);
    kernel.prepare();
    kernel.process (1, 0, 0);

    // Note-ons and note-offs as records, in time order.
    struct Event
    {
        uint64_t sample;
        NoteRecord record;
    };
    std::vector<Event> events;
    uint64_t sequence = 1u << 20;
    for (const auto& n : phrase.notes)
    {
        NoteRecord on;
        on.note = n.note;
        on.velocity = n.velocity;
        on.sequence = ++sequence;
        NoteRecord off = on;
        off.velocity = 0;
        events.push_back ({ (uint64_t) (n.start * sampleRate), on });
        events.push_back ({ (uint64_t) (n.end * sampleRate), off });
    }
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.sample < b.sample; });

    const auto total = (uint64_t) (phrase.seconds * sampleRate);
    std::vector<float> out (total);
    auto& voice = *kernel.synth->voices[0];
    std::size_t next = 0;
    for (uint64_t start = 0; start < total; start += hostBlock)
    {
        const uint64_t n = std::min<uint64_t> (hostBlock, total - start);
        for (; next < events.size() && events[next].sample < start + n; ++next)
        {
            NoteRecord r = events[next].record;
            r.sampleOffset = (int32_t) (events[next].sample - start);
            voice.addNote (r);
        }
        float* channels[] = { out.data() + start };
        kernel.outputChannels = channels;
        kernel.process (n, 0, 0);
    }
    return out;
}

std::vector<Phrase> phrases()
{
    const std::pair<int32_t, float> saw[] = { { P::Osc1SquareGain, -90.0f }, { P::Osc1SawtoothGain, 0.0f } };
    auto withSaw = [&] (std::vector<std::pair<int32_t, float>> list) {
        list.insert (list.begin(), std::begin (saw), std::end (saw));
        return list;
    };

    return {
        { "glide",
          withSaw ({ { P::Glide, 250.0f }, { P::FilterCutoff, 3000.0f } }),
          { { 0.0, 0.9, 48 }, { 0.6, 1.5, 60 }, { 1.2, 2.1, 55 }, { 1.8, 2.6, 67 }, { 2.8, 3.4, 43 } },
          4.2 },
        { "unison-7",
          withSaw ({ { P::UnisonVoiceCount, 7.0f }, { P::UnisonDetune, 60.0f }, { P::Osc2Gain, 0.0f }, { P::Osc2Waveform, 0.66f },
                     { P::Osc2Octave, -1.0f }, { P::FilterCutoff, 5000.0f }, { P::AmpRelease, 900.0f } }),
          { { 0.0, 1.2, 57 }, { 1.5, 2.7, 50 }, { 2.9, 4.0, 62 } },
          5.0 },
        { "fm",
          { { P::Osc1SquareGain, -90.0f }, { P::Osc2Gain, 0.0f }, { P::FmAmount, 60.0f }, { P::FmOctave, 1.0f }, { P::FmDestination, 2.0f },
            { P::FilterState, 0.0f }, { P::EnvelopeDestination1, (float) destinationTable (1).indexOf ("FmAmount") }, { P::EnvelopeAmount1, -50.0f },
            { P::EnvelopeDecay, 600.0f }, { P::EnvelopeSustain, 0.2f } },
          { { 0.0, 0.7, 45 }, { 0.8, 1.5, 52 }, { 1.6, 2.3, 57 }, { 2.4, 3.6, 40 } },
          4.4 },
        { "double-filter",
          withSaw ({ { P::DoubleFilter, 1.0f }, { P::FilterCutoff, 200.0f }, { P::FilterResonance, 6.0f }, { P::EnvelopeAmount1, 60.0f },
                     { P::EnvelopeAttack, 300.0f }, { P::EnvelopeDecay, 900.0f }, { P::EnvelopeSustain, 0.1f }, { P::PreFilterDrive, 12.0f } }),
          { { 0.0, 1.6, 36 }, { 2.0, 3.6, 41 } },
          4.6 },
    };
}
} // namespace

int main (int argc, char** argv)
{
    const std::string directory = argc > 1 ? argv[1] : "voice-renders";
    std::error_code error;
    std::filesystem::create_directories (directory, error);

    for (const auto& phrase : phrases())
    {
        const auto path = (std::filesystem::path (directory) / (std::string (phrase.name) + ".wav")).string();
        if (! WavWriter::writeMono (path, render (phrase), sampleRate))
        {
            std::fprintf (stderr, "could not write %s\n", path.c_str());
            return 1;
        }
        std::printf ("  %s\n", path.c_str());
    }
    return 0;
}
