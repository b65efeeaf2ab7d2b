#pragma once

// A parameter whose value picks a note length (a fraction of a bar) from a list, shown as
// "Off", "1bar", "4bars" or "3/16".

#include "engine/parameters/Parameter.h"

struct NoteFraction
{
    int32_t numerator = 1;
    int32_t denominator = 1;

    bool operator== (const NoteFraction& other) const noexcept
    {
        return numerator == other.numerator && denominator == other.denominator;
    }
};

struct SyncRateSpec
{
    // Mode 0 indexes the fractions (a discrete parameter); mode 1 carries them as a value list.
    enum Mode : int32_t
    {
        indexMode = 0,
        valueListMode = 1
    };

    SyncRateSpec (std::vector<NoteFraction> fractions, bool reverse, std::initializer_list<int32_t> flags);

    ParameterSpec base;
    std::vector<NoteFraction> fractions;
    int32_t mode = valueListMode;
};

class SyncRateParameter : public Parameter
{
public:
    SyncRateParameter (int32_t index, std::string id, const SyncRateSpec& source, NoteFraction defaultFraction, int32_t liveValueCount);

    std::string getText (float value) const override;

    // The chosen fraction's length in bars, for an index value.
    float fractionValue (float value) const;

    const std::vector<NoteFraction> fractions;

private:
    static ParameterSpec specFor (const SyncRateSpec& source);
    static float defaultPosition (const SyncRateSpec& source, NoteFraction defaultFraction);
};
