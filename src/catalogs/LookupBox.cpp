/*
 * Turns F1 or a double-click in a line edit into a call of the given look-up. The filter is
 * parented to the box, so it lives as long as the box does.
 */
#include "catalogs/LookupBox.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/ui/Form.h"

namespace qinv {

LookupBox::LookupBox(QLineEdit *box, std::function<void()> lookUp)
    : QObject(box), m_box(box), m_lookUp(std::move(lookUp))
{
    box->installEventFilter(this);
    ui::markFilledByPickList(box);
}

bool LookupBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        const bool f1 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
        if (f1 || event->type() == QEvent::MouseButtonDblClick) {
            m_lookUp();
            // The event is consumed, so the box does not also handle the key or the double-click.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qinv
