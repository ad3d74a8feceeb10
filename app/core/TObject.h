#pragma once

#include <string>
#include <string_view>

// The base of everything a handler can receive as its Sender: windows, elements and timers.
class TObject
{
public:
    virtual ~TObject() = default;

    const std::string &Name() const { return m_name; }
    void SetName(std::string_view name)
    {
        m_name = name;
        nameChanged();
    }

protected:
    // A windowed element passes its new name on to its native side.
    virtual void nameChanged() {}

private:
    std::string m_name;
};
