#pragma once
// One option of an open scanner as its driver describes it: what it is, how
// it may be set, and its value now. A settings window is built from a list
// of these (CScannerDevice::Options) and reads them again after every
// change, because setting one option can change others (a colour mode
// brings its own options, a feeder its own scan area).

#include <QString>
#include <QStringList>

#include <vector>

struct ScannerOption {
    enum Type { Bool, Int, Fixed, String, Button, Group };
    enum Unit { None, Pixel, Bit, Mm, Dpi, Percent, Microsecond };
    enum Constraint { NoConstraint, Range, WordList, StringList };

    QString name;  // what SetString/SetNumber take ("resolution"); empty for a group
    QString title;
    QString description;
    Type type = Int;
    Unit unit = None;
    int count = 1;  // elements of a number option (more than one: an array such as a gamma table)
    bool active = true;
    bool settable = true;   // by the program (not only by a switch on the device)
    bool readable = true;   // its value can be read
    bool advanced = false;  // the driver files it with the options few users need
    Constraint constraint = NoConstraint;
    double minimum = 0;  // Range
    double maximum = 0;
    double quant = 0;           // step of a Range, 0 for any value
    std::vector<double> words;  // WordList
    QStringList strings;        // StringList
    bool hasValue = false;      // number or text holds the value now
    double number = 0;          // Bool (0 or 1), Int, Fixed: the first element
    QString text;               // String

    bool IsNumber() const { return type == Bool || type == Int || type == Fixed; }
};
