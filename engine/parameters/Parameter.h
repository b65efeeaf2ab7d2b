#pragma once

// The descriptor of one automatable parameter: plain range and default, unit, flags, how a plain
// value becomes the engine's value (scale or value list), its normalised curves and its text.

#include "engine/parameters/LinearSmoother.h"
#include "engine/parameters/ParameterBase.h"
#include "engine/parameters/ParameterCurves.h"
#include "engine/parameters/ParameterTypes.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct ModulationDestinationTable;

using ParameterTextFunction = std::string (*) (int index);

// The engine-side state of one parameter.
struct ParameterValue
{
    std::unique_ptr<LinearSmoother> smoother; // every continuous parameter has one
    std::atomic<float> value { 0.0f };        // the value of a parameter without smoother
    bool roundToInteger = false;
};

// The value type a Parameter is built from; the table builder fills in what an entry needs.
struct ParameterSpec
{
    ParameterSpec() = default;
    ParameterSpec (float minimum, float maximum, int32_t unit, std::initializer_list<int32_t> flags = {}, float scale = 1.0f);

    float minimum = 0.0f, maximum = 1.0f;
    int32_t unit = unitPlain;
    int32_t flags = 0;
    float scale = 1.0f;
    std::vector<float> values;
    std::vector<std::string> labels;
    ModulationDestinationTable* destinations = nullptr;
    CurveFunction toPlain = nullptr;
    CurveFunction toNormalised = nullptr;
    ParameterTextFunction textFunction = nullptr;
};

class Parameter : public ParameterBase
{
public:
    // Integer constructor: unit integer, no list, no curves, whole-number targets.
    Parameter (int32_t index, std::string id, float minimum, float maximum, float defaultValue,
               std::initializer_list<int32_t> flags = {}, float scale = 1.0f);

    // Built from a shared ParameterSpec description (unit, range, curves, texts).
    Parameter (int32_t index, std::string id, const ParameterSpec& source, float defaultValue, int32_t liveValueCount);

    virtual std::string getText (float value) const;

    std::string formatNumber (float value, int decimals) const;
    std::string formatTime (float milliseconds) const;

    // Index into `values` nearest to x; `hint` (a valid index) is returned at once on an exact match.
    float nearestValueIndex (float x, float hint) const;

    bool isDiscrete() const noexcept { return (flags & flagDiscrete) != 0; }
    bool hasValueList() const noexcept { return ! values.empty(); }

    float toNormalisedValue (float plain) const;
    float toPlainValue (float normalised) const;

    // The index a plain value selects in labels or values, kept inside the list.
    int listIndexFor (float value, std::size_t listSize) const;

    const float minimum, maximum;
    const float defaultValue;
    const int32_t unit;
    const int32_t flags;
    const float scale;
    const std::vector<float> values;
    const std::vector<std::string> labels;
    std::atomic<float> listPosition { 0.0f };
    ModulationDestinationTable* destinations = nullptr; // the owning list's own copy, never shared
    const CurveFunction toPlain;
    const CurveFunction toNormalised;
    std::function<float (float, float, float)> snapToLegalValue;
    const ParameterTextFunction textFunction;
    const std::unique_ptr<ParameterValue> value;
    float lastNearestIndex = 0.0f; // audio thread only: the modulation router's search hint

protected:
    Parameter (int32_t index, std::string id, const ParameterSpec& source, float defaultValue,
               int32_t liveValueCount, bool roundToInteger);
};

// Rounds halves away from zero, as every text and index rule of the parameters does.
int roundToIndex (float value);
