#include "catalogs/LookupBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/Form.h"

namespace qinv {

LookupBox::LookupBox(QLineEdit *box, std::function<void()> lookUp)
    : QObject(box), m_box(box), m_lookUp(std::move(lookUp))
{
    box->installEventFilter(this);
}

void LookupBox::checkOnLeave(std::function<void()> check, const QList<QWidget *> &free)
{
    m_check = std::move(check);
    for (QWidget *w : free)
        m_free.append(w);
}

bool LookupBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        m_lookUp();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            m_lookUp();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const auto *window = qobject_cast<const ui::Form *>(m_box->window());
        QWidget *to = QApplication::focusWidget();
        if (m_check && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !(window && window->isUnloading()) && !(to && m_free.contains(to)))
            m_check();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qinv
