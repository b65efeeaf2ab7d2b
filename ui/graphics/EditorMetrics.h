#pragma once

// The sizes every control, view and look-and-feel of the editor scales with, shared by every
// editor in the process (two plug-in instances draw with the same numbers), and the functions that
// turn them into a font and stroke widths.
//
// Each value holds 1.0 until an editor writes it. The editor writes the units once, when it first
// opens for a processor without a saved size (computeFor), and currentHeight on every resize;
// nothing resets them when an editor closes. They are written and read on the message thread;
// they are atomics so that a value read anywhere else is never torn.

#include <juce_graphics/juce_graphics.h>

#include <atomic>

struct EditorMetrics
{
    static inline std::atomic<float> initialHeight { 1.0f };   // height the units were computed for
    static inline std::atomic<float> currentHeight { 1.0f };   // height after the latest resize
    static inline std::atomic<float> contentFraction { 1.0f }; // share of the height left to the pages
    static inline std::atomic<float> lineUnit { 1.0f };        // stroke unit
    static inline std::atomic<float> fontUnit { 1.0f };        // text height unit
    static inline std::atomic<float> thickUnit { 1.0f };       // thick stroke and margin unit
    static inline std::atomic<float> headerHeight { 1.0f };
    static inline std::atomic<float> selectorHeight { 1.0f };  // page selector; 0 with one page
    static inline std::atomic<float> keyboardHeight { 1.0f };  // on-screen keyboard strip; 0 without

    // Sets the units for an editor whose initial height is `height` (u = height / 360), with a
    // page selector when the design has two or more pages and a keyboard strip when the
    // processor has a keyboard. currentHeight is left to the editor's resize.
    static void computeFor (float height, int pageCount, bool hasKeyboard);

    // currentHeight / initialHeight: how far the window is scaled from its initial size.
    static float scale();
};

// Oswald Light at the editor's text height: s x (contentFraction x fontUnit).
juce::Font scaledFont();

// The standard stroke: max (1, s x (contentFraction x lineUnit)).
float lineWidth();

// Half the standard stroke.
float halfLineWidth();

// The thick stroke: 2 x max (1, s x (contentFraction x thickUnit)), so never below 2.
float thickLineWidth();
