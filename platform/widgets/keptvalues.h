#pragma once
// What a dialog shows of stored settings and what it gives back. A control
// shows a stored value as well as it can: rounded to its decimals, and its
// range widened to hold a stored value that lies outside it (the arrows and
// typing of the user still keep to the range's own limits once the value
// is moved). Read back, a control that still shows what it was given yields
// the stored value itself, to the last bit; only a control the user changed
// yields what it now shows. So OK on an untouched dialog writes back exactly
// what was stored.
//
//     m_kept.Show(m_pHeight, m_values.heightMm);
//     ...
//     m_values.heightMm = float(m_kept.Value(m_pHeight));

#include <QString>
#include <QVariant>

#include <map>

class QAbstractSpinBox;
class QDoubleSpinBox;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QSpinBox;

class CKeptValues {
public:
    void Show(QDoubleSpinBox* spin, double stored);
    void Show(QSpinBox* spin, double stored);
    void Show(QLineEdit* edit, const QString& stored);
    void Show(QPlainTextEdit* edit, const QString& stored);

    double Value(const QDoubleSpinBox* spin) const;
    double Value(const QSpinBox* spin) const;
    QString Text(const QLineEdit* edit) const;
    QString Text(const QPlainTextEdit* edit) const;

    // For a control of another kind: `shown` is what the control says after
    // it was given `stored`; Kept gives `stored` back while the control
    // still says `now == shown`, else `now`.
    void Remember(const QObject* control, const QVariant& stored, const QVariant& shown);
    QVariant Kept(const QObject* control, const QVariant& now) const;

private:
    struct Entry {
        QVariant stored, shown;
    };
    std::map<const QObject*, Entry> m_entries;
};
