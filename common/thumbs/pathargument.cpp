/*
 * Turns an argument's name into its switch character and bare name, and writes the argument back
 * as command-line text.
 */
#include "common/thumbs/pathargument.h"

void CPathArgument::SetSwitch() {
    if (m_name.contains(QLatin1Char('-')))
        m_switch = '-';
    else if (m_name.contains(QLatin1Char('/')))
        m_switch = '/';
    m_name.remove(QLatin1Char('/'));
    m_name.remove(QLatin1Char('-'));
    m_name.remove(QLatin1Char(' '));
}

QString CPathArgument::ToString() const {
    QString s;
    // Each part starts with a space so records join directly, e.g. ` -a "x y"`.
    if (!m_name.isEmpty()) s += QLatin1Char(' ') + QString(QLatin1Char(m_switch)) + m_name;
    if (!m_value.isEmpty()) {
        if (m_value.contains(QLatin1Char(' ')))
            s += QLatin1String(" \"") + m_value + QLatin1Char('"');
        else
            s += QLatin1Char(' ') + m_value;
    }
    return s;
}
