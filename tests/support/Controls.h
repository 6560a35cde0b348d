#pragma once
// A window's control by object name, for the tests and benchmarks. The windows keep their
// controls private; code outside one reaches a control by the name the window's design
// gives it.
#include <QList>
#include <QObject>
#include <QString>

namespace testsupport {

// The control of class C named name in window (index: among controls sharing the name,
// in creation order); nullptr when there is none.
template <class C> C* control(const QObject& window, const QString& name, int index = 0)
{
    const QList<C*> found = window.findChildren<C*>(name);
    return index < found.size() ? found[index] : nullptr;
}

} // namespace testsupport
