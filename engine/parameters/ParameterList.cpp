/*
 * Fills the owning table of parameters and display values by index, and keeps a second index table
 * plus a declaration-order list that hold Parameters only. Lookups by index check bounds, and
 * findParameter searches that list linearly. resizeTable has to run before any entry is added,
 * because store aborts on a slot outside the table.
 */
#include "engine/parameters/ParameterList.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void ParameterList::store (ParameterBase* entry)
{
    // A negative, out-of-range or already occupied slot aborts the program, so each index holds at
    // most one entry.
    if (entry->index < 0 || (std::size_t) entry->index >= byIndex.size() || byIndex[(std::size_t) entry->index] != nullptr)
    {
        std::fprintf (stderr, "Parameter table slot %d is out of range or taken\n", (int) entry->index);
        std::abort();
    }
    byIndex[(std::size_t) entry->index].reset (entry);
}

void ParameterList::resizeTable (std::size_t entryCount)
{
    byIndex.resize (entryCount);
    // New slots start as null, so a display value or an empty slot reads as null from
    // getParameter.
    parameterByIndex.resize (entryCount, nullptr);
}

Parameter* ParameterList::addParameter (Parameter* parameter)
{
    store (parameter);
    // Only Parameters are recorded here, which is how getParameter skips display values.
    parameterByIndex[(std::size_t) parameter->index] = parameter;
    parameters.push_back (parameter);
    return parameter;
}

ParameterUI* ParameterList::addDisplayValue (int32_t index, std::string id, int32_t liveValueCount)
{
    auto* ui = new ParameterUI (index, std::move (id), liveValueCount);
    store (ui);
    return ui;
}

ParameterBase* ParameterList::getEntry (int32_t index) const noexcept
{
    if (index < 0 || (std::size_t) index >= byIndex.size())
        return nullptr;
    return byIndex[(std::size_t) index].get();
}

Parameter* ParameterList::getParameter (int32_t index) const noexcept
{
    if (index < 0 || (std::size_t) index >= parameterByIndex.size())
        return nullptr;
    return parameterByIndex[(std::size_t) index];
}

Parameter* ParameterList::findParameter (const std::string& id) const noexcept
{
    // With duplicate IDs, the first one declared wins.
    for (auto* p : parameters)
        if (p->id == id)
            return p;
    return nullptr;
}

ModulationDestinationTable* ParameterList::ownDestinationTable (int number)
{
    // A number outside 0..2 uses the slot at the nearer end; each table is built on first request
    // and the same one is returned afterwards.
    auto& table = destinationTables[(std::size_t) std::clamp (number, 0, 2)];
    if (table == nullptr)
        table = std::make_unique<ModulationDestinationTable> (destinationTable (number));
    return table.get();
}
