#pragma once

// The sizes every control, view and look-and-feel of the editor scales with, and the functions
// that turn them into a font and stroke widths.
//
// Each editor has a set of its own (EditorMetrics::Owner), so that two plug-in instances' windows
// each draw at their own size. The functions read the set in force: the one of the editor whose
// components are being drawn or laid out. An editor puts its set in force around its own layout,
// its timer and the drawing of everything inside it (drawWithOwnersMetrics); a component laid out
// from elsewhere (a mouse gesture of its own) does so itself with a Scope on itself. Outside all
// of these the set last in force stays in force while its editor lives; else the process's own.
//
// The process's own set (shared()) is what components drawn outside any editor use (galleries,
// tests), and it keeps the units of the last editor that opened for a processor without a saved
// size: an editor opened again at a saved size takes those units, so that it draws exactly as its
// window did at that size. Each value holds 1.0 until written. Everything here runs on the
// message thread.

#include <juce_gui_basics/juce_gui_basics.h>

struct EditorMetrics
{
    float initialHeight = 1.0f;   // height the units were computed for
    float currentHeight = 1.0f;   // height after the latest resize
    float contentFraction = 1.0f; // share of the height left to the pages
    float lineUnit = 1.0f;        // stroke unit
    float fontUnit = 1.0f;        // text height unit
    float thickUnit = 1.0f;       // thick stroke and margin unit
    float headerHeight = 1.0f;
    float selectorHeight = 1.0f;  // page selector; 0 with one page
    float keyboardHeight = 1.0f;  // on-screen keyboard strip; 0 without

    EditorMetrics() = default;
    EditorMetrics (const EditorMetrics&) = default;
    EditorMetrics& operator= (const EditorMetrics&) = default;
    ~EditorMetrics();

    // Sets the units for an editor whose initial height is `height` (u = height / 360), with a
    // page selector when the design has two or more pages and a keyboard strip when the
    // processor has a keyboard. currentHeight is left to the editor's resize.
    void computeFor (float height, int pageCount, bool hasKeyboard);

    // Takes the units (everything but currentHeight) of another set.
    void takeUnitsOf (const EditorMetrics& other);

    // currentHeight / initialHeight: how far the window is scaled from its initial size.
    float scale() const;

    // The set the functions below read.
    static EditorMetrics& current();

    // The process's own set (see above).
    static EditorMetrics& shared();

    // The set of the editor that holds `component` (or is it); null outside any editor.
    static EditorMetrics* of (juce::Component& component);

    // The component that owns the set its descendants draw and lay out with: the editor window.
    struct Owner;

    // Puts a set in force while it lives; the one in force before comes back after it.
    class Scope
    {
    public:
        explicit Scope (EditorMetrics& metrics);
        // The set of the editor holding `component`; changes nothing outside any editor.
        explicit Scope (juce::Component& component);
        ~Scope();

    private:
        EditorMetrics* const previous;

        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    // Draws `child` of an editor, with everything inside it, with the editor's set in force.
    // JUCE paints the children of a window straight from its peer and skips the window's own
    // paint() when opaque children cover what changed (a knob repainting in a section), so the
    // set is put in force at each child's paint (through its cached-image hook, which the child
    // must not use for anything else).
    static void drawWithOwnersMetrics (juce::Component& child);
};

struct EditorMetrics::Owner
{
    virtual ~Owner() = default;

    EditorMetrics metrics;
};

// Oswald Light at the editor's text height: s x (contentFraction x fontUnit).
juce::Font scaledFont();

// The standard stroke: max (1, s x (contentFraction x lineUnit)).
float lineWidth();

// Half the standard stroke.
float halfLineWidth();

// The thick stroke: 2 x max (1, s x (contentFraction x thickUnit)), so never below 2.
float thickLineWidth();
