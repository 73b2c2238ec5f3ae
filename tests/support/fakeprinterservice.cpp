/*
 * Keeps a list of printer capabilities with unique names, plus an optional explicit default
 * printer name. AddPrinter replaces an entry that has the same name, and the lookups scan the list
 * in insertion order. SamplePrinter builds a ready-made printer for tests to register.
 */
#include "tests/support/fakeprinterservice.h"

#include "platform/print/devmode.h"

#include <algorithm>

// A replaced printer keeps its place in the list, so the first printer (the fallback default) does
// not change.
void CFakePrinterService::AddPrinter(PrinterCaps printer) {
    auto it = std::find_if(m_printers.begin(), m_printers.end(),
                           [&](const PrinterCaps& p) { return p.name == printer.name; });
    if (it != m_printers.end())
        *it = std::move(printer);
    else
        m_printers.push_back(std::move(printer));
}

void CFakePrinterService::RemovePrinter(const QString& name) {
    std::erase_if(m_printers, [&](const PrinterCaps& p) { return p.name == name; });
}

// m_defaultSet marks the name as explicit, even when it is empty or names no registered printer.
void CFakePrinterService::SetDefaultPrinter(const QString& name) {
    m_default = name;
    m_defaultSet = true;
}

PrinterCaps CFakePrinterService::SamplePrinter(const QString& name) {
    PrinterCaps caps;
    caps.name = name;
    caps.driver = QStringLiteral("fake");
    caps.output = QStringLiteral("fake:");
    // Sizes and margins are in tenths of a millimetre, as A4 at 2100 x 2970 shows.
    const QMargins m(42, 42, 42, 50);  // 4.2 mm, 5 mm at the bottom
    caps.papers = {
        {DMPAPER_LETTER, QStringLiteral("Letter"), QSize(2159, 2794), m},
        {DMPAPER_A4, QStringLiteral("A4"), QSize(2100, 2970), m},
        {DMPAPER_A5, QStringLiteral("A5"), QSize(1480, 2100), m},
        {DMPAPER_A6, QStringLiteral("A6"), QSize(1050, 1480), QMargins(30, 30, 30, 30)},
        {DMPAPER_B5, QStringLiteral("B5 (JIS)"), QSize(1820, 2570), m},
        {DMPAPER_USER, QStringLiteral("4 x 6 in"), QSize(1016, 1524), QMargins(0, 0, 0, 0)},
    };
    caps.resolutions = {300, 600};
    caps.defaultPaperId = DMPAPER_A4;
    caps.defaultResolution = 600;
    return caps;
}

// With no explicit default, the first registered printer is used; with none registered, the result
// is an empty QString.
QString CFakePrinterService::SystemDefaultPrinterName() const {
    if (m_defaultSet) return m_default;
    return m_printers.empty() ? QString() : m_printers.front().name;
}

QStringList CFakePrinterService::PrinterNames() const {
    QStringList names;
    for (const PrinterCaps& p : m_printers) names << p.name;
    return names;
}

// Returns a copy of the matching entry, so changes to it do not reach the list.
std::optional<PrinterCaps> CFakePrinterService::Printer(const QString& name) const {
    for (const PrinterCaps& p : m_printers)
        if (p.name == name) return p;
    return std::nullopt;
}
