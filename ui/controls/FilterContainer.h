#pragma once

// The product's filter pad (container type 11): cutoff on x, resonance on y, drawn as the filter's
// response. The product editor sets the view's filter type and section count.

#include "ui/controls/XYControlContainer.h"
#include "ui/views/FilterView.h"

class FilterContainer : public XYControlContainer<FilterView>
{
public:
    using XYControlContainer<FilterView>::XYControlContainer;
    ~FilterContainer() override { stopListening(); }
};
