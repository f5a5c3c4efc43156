#pragma once

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLatin1String>
#include <QLayout>
#include <QWidget>

namespace qinv::ui {

// Creates a control with its design name, so that a nameless control cannot
// happen and tests find every control by name.
template <class W, class... Args> W *named(const char *name, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)...);
    w->setObjectName(QLatin1String(name));
    return w;
}

template <class W, class... Args> W *addNamed(QLayout *layout, const char *name, Args &&...args)
{
    W *w = named<W>(name, std::forward<Args>(args)...);
    layout->addWidget(w);
    return w;
}

// A labelled row of a form layout.
template <class W, class... Args>
W *addNamedRow(QFormLayout *layout, const QString &label, const char *name, Args &&...args)
{
    W *w = named<W>(name, std::forward<Args>(args)...);
    layout->addRow(label, w);
    return w;
}

// The framed bar at the foot of a small window, its buttons on the right:
// the buttons are added to the returned row.
QHBoxLayout *addButtonBar(QBoxLayout *layout, const char *name);

} // namespace qinv::ui
