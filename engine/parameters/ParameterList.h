#pragma once

// The parameter table by index (owning, display values included) plus every Parameter in
// declaration order, which is the order of the host parameters and of randomisation.

#include "engine/parameters/ModulationDestinationTable.h"
#include "engine/parameters/Parameter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ParameterList
{
public:
    virtual ~ParameterList() = default;

    virtual std::vector<int32_t> getParameterIndices() const = 0;
    virtual std::vector<uint64_t> getRandomiseExclusions() const { return {}; }
    virtual bool isInstrument() const { return true; }

    // Takes ownership. Aborts on an index outside the table (a programming error in the table).
    Parameter* addParameter (Parameter* parameter);
    ParameterUI* addDisplayValue (int32_t index, std::string id, int32_t liveValueCount = 1);

    std::size_t size() const noexcept { return byIndex.size(); }

    // Null for an index outside the table or a display value.
    Parameter* getParameter (int32_t index) const noexcept;
    ParameterBase* getEntry (int32_t index) const noexcept;
    Parameter* findParameter (const std::string& id) const noexcept;

    uint64_t rampSamples = 0;
    std::vector<std::unique_ptr<ParameterBase>> byIndex;
    std::vector<Parameter*> parameters;

protected:
    void resizeTable (std::size_t entryCount);

    // This list's own copies of the destination tables; parameters point into them.
    ModulationDestinationTable* ownDestinationTable (int number);

private:
    void store (ParameterBase* entry);

    std::vector<Parameter*> parameterByIndex;

    std::array<std::unique_ptr<ModulationDestinationTable>, 3> destinationTables;
};
