#include "platform/widgets/wheelguard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>

namespace {

// Marks a widget that SetWheelScroller() named.
constexpr char kScrollerProperty[] = "ql_wheelScroller";

class CWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
        auto* control = static_cast<QWidget*>(watched);
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == control || control->isAncestorOf(focus))) return false;
        for (QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
            if (p->property(kScrollerProperty).toBool()) {
                // Whether the event is accepted is the scroller's answer.
                QCoreApplication::sendEvent(p, event);
                return true;
            }
            auto* area = qobject_cast<QAbstractScrollArea*>(p);
            if (!area || !area->viewport()->isAncestorOf(control)) continue;
            // The area scrolls as if the wheel were turned over its empty
            // part; the control never sees it.
            QCoreApplication::sendEvent(area->viewport(), event);
            event->accept();
            return true;
        }
        return false;
    }
};

// One filter for the application's guarded controls.
CWheelGuard* Filter() {
    static QPointer<CWheelGuard> filter;
    if (!filter) filter = new CWheelGuard(qApp);
    return filter;
}

}  // namespace

void GuardWheel(QWidget* control) {
    control->setFocusPolicy(Qt::StrongFocus);
    // Installed again, the filter moves to the front without a second copy.
    control->installEventFilter(Filter());
}

void GuardWheelsIn(QWidget* root) {
    for (QComboBox* combo : root->findChildren<QComboBox*>()) GuardWheel(combo);
    for (QAbstractSpinBox* spin : root->findChildren<QAbstractSpinBox*>()) GuardWheel(spin);
}

void GuardWheelsAndSlidersIn(QWidget* root) {
    GuardWheelsIn(root);
    for (QAbstractSlider* slider : root->findChildren<QAbstractSlider*>()) GuardWheel(slider);
}

void SetWheelScroller(QWidget* scroller) { scroller->setProperty(kScrollerProperty, true); }
