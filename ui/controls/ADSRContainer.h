#pragma once

// One envelope as a row of faders, one per envelope parameter (attack, decay, sustain, release,
// then any further ones such as the velocity amount), with the envelope's outline drawn over the
// first four (container type 24). The faders bind their own parameters; the outline follows their
// positions whoever moves them (the user, an undo, a preset).

#include "ui/controls/SliderContainer.h"
#include "ui/views/ADSRShape.h"

class ADSRContainer : public UIContainer
{
public:
    // `primary` is the attack; `linked` follow in order. Four parameters at least.
    ADSRContainer (ParameterBase* primary, std::vector<ParameterBase*> linked, std::string title);
    ~ADSRContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;
    void attach (juce::AudioProcessorValueTreeState& state) override;
    void setAccentColour (juce::Colour colour) override;
    void refresh() override;

    std::vector<ParameterBase*> envelopeParameters;
    std::vector<std::unique_ptr<SliderContainer>> sliders;
    std::unique_ptr<ADSRShape> shape;

private:
    void updateShape();
};
