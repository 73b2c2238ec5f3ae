#pragma once
// One argument cut off a command-line style path: a switch character
// (slash or minus), a name and a value, e.g. "-a 1" or "/b \"x y\"".

#include <QString>

#include <vector>

class CPathArgument {
public:
    CPathArgument() = default;
    CPathArgument(char switchChar, const QString& name, const QString& value)
        : m_switch(switchChar), m_name(name), m_value(value) {}
    virtual ~CPathArgument() = default;
    CPathArgument(const CPathArgument&) = default;
    CPathArgument& operator=(const CPathArgument&) = default;

    // Takes the switch character from the name (a minus wins over a slash;
    // neither keeps the previous one) and strips slashes, minus signs and
    // spaces from the name.
    void SetSwitch();
    // " /name value", with the value quoted when it holds a space; parts that
    // are empty are left out.
    QString ToString() const;

    char m_switch = '/';
    QString m_name;
    QString m_value;
};

using CPathArgumentArray = std::vector<CPathArgument>;
