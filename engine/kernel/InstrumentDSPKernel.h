#pragma once

// The instrument layer of the kernel: a MIDI-driven kernel that renders sound. It adds nothing of
// its own; product kernels derive from it.

#include "engine/kernel/MidiKernel.h"

class InstrumentDSPKernel : public MidiKernel
{
};
