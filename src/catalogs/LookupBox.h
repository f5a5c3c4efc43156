#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QLineEdit;
class QWidget;

namespace qinv {

// The keys and the leaving of a box that has a look-up: F1 or a double-click
// in the box opens the look-up; the focus moving from the box to another
// control of its window runs the box's check, except when it moves to one of
// the `free` controls (a window's "Salir"), to another window, or while the
// window closes. Without a check, leaving checks nothing.
class LookupBox final : public QObject {
    Q_OBJECT
public:
    LookupBox(QLineEdit *box, std::function<void()> lookUp);

    void checkOnLeave(std::function<void()> check, const QList<QWidget *> &free);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_box;
    std::function<void()> m_lookUp;
    std::function<void()> m_check;
    QList<QPointer<QWidget>> m_free;
};

} // namespace qinv
