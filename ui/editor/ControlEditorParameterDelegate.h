#pragma once

// What a control editor panel asks of its overlay: close, the edit is done.

class ControlEditorParameterDelegate
{
public:
    virtual ~ControlEditorParameterDelegate() = default;

    virtual void closeControlEditor() = 0;
};
