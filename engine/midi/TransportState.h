#pragma once

// The host transport as the kernel keeps it. The processor writes the fields the host supplies
// before each block; the others keep their values. The musical part runs from tempo to the two
// reserved positions, the play part from isPlaying to loopEndPpq.

#include <cstdint>

struct TransportState
{
    // Musical part.
    double tempo = 120.0; // beats per minute; may be anything a host sends, readers validate it
    double timeSignatureNumerator = 4.0;
    int32_t timeSignatureDenominator = 4;
    double ppqPosition = 0.0;
    double reservedPosition1 = 0.0; // kept for layout, never written
    double reservedPosition2 = 0.0;

    // Play part.
    bool isPlaying = false;
    double timeInSamples = 0.0;
    // The host's loop while it loops; both 0 otherwise (hosts may report loop points that are
    // switched off).
    double loopStartPpq = 0.0;
    double loopEndPpq = 0.0;
};
