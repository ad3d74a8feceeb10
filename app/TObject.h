#pragma once

#include <QString>

// The base of everything a handler can receive as its Sender: windows, elements and timers.
class TObject
{
public:
    virtual ~TObject() = default;

    const QString &Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }

private:
    QString m_name;
};
