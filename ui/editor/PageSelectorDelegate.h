#pragma once

// What the page selector tells its owner: the user chose the page at `index`.

class PageSelectorDelegate
{
public:
    virtual ~PageSelectorDelegate() = default;

    virtual void pageSelected (int index) = 0;
};
