/*
 * Exposes the compiled-in resources and reads every factory preset without a processor. The
 * archive is opened straight from the embedded bytes, listed through listFactoryArchive, and each
 * preset entry is parsed against a default state built from the parameter list. A preset that
 * fails to read is still returned, carrying its error text alongside whatever state the parser
 * produced.
 */
#include "presets/FactoryContent.h"

#include "presets/FactoryArchive.h"
#include "presets/ParameterState.h"
#include "presets/PresetDocument.h"
#include "presets/PresetParser.h"

#include "PresetBinaryData.h"

const char* const presetFileExtension = "nbprs";
const char* const initialPresetName = "Electricity";

EmbeddedData factoryPresetArchive()
{
    return { PresetBinaryData::FactoryPresets_zip, (size_t) PresetBinaryData::FactoryPresets_zipSize };
}

EmbeddedData userPresetsImage()
{
    return { PresetBinaryData::UserPresets_png, (size_t) PresetBinaryData::UserPresets_pngSize };
}

std::vector<FactoryPresetValues> listFactoryPresets (const EmbeddedData& data, ParameterList& parameters)
{
    std::vector<FactoryPresetValues> result;
    // False: the bytes are not copied, which works because the embedded data lives for the whole
    // program; the stream is declared before the archive, so it outlives it.
    juce::MemoryInputStream stream (data.data, data.size, false);
    juce::ZipFile archive (&stream, false);
    PresetParser parser;
    const auto defaults = makeDefaultParameterState (parameters);

    for (const auto& entry : listFactoryArchive (archive, presetFileExtension))
    {
        if (entry.kind != FactoryArchiveEntry::preset)
            continue;

        FactoryPresetValues preset;
        preset.pack = entry.packName;
        preset.name = entry.presetName;

        std::unique_ptr<juce::InputStream> in (archive.createStreamForEntry (entry.index));
        // An entry that cannot be opened is parsed as an empty document rather than skipped.
        auto source = in != nullptr ? PresetDocument::fromStream (*in) : PresetDocument {};
        auto read = parser.readPreset (defaults, source.document.get(), &parameters);
        // The document's own reading error wins over the parser's, since a document that failed to
        // load explains the parser's failure.
        preset.error = source.error.isNotEmpty() ? source.error : read.error;
        preset.categories = readCategories (source.document.get());

        for (const auto* parameter : parameters.parameters)
        {
            const auto child = read.state.getChildWithProperty ("id", juce::String (parameter->id));
            preset.values.emplace_back (parameter->index, (float) (double) child["value"]);
        }
        result.push_back (std::move (preset));
    }
    return result;
}
