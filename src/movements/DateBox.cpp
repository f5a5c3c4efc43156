#include "movements/DateBox.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>

#include <stdexcept>

namespace qinv {

namespace {

const QString kDayMonthYear = QStringLiteral("dd-MM-yyyy");

class LeaveCheck final : public QObject {
public:
    LeaveCheck(QWidget *box, std::function<bool()> check, QList<QWidget *> exempt)
        : QObject(box), m_box(box), m_check(std::move(check))
    {
        for (QWidget *w : exempt)
            m_exempt.append(w);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // One check at a time: while one shows its box or puts the focus back,
        // the box it leaves is not checked, or two failing boxes would send
        // the focus back and forth for ever.
        if (event->type() != QEvent::FocusOut || s_busy)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Qt names the new focus before it tells the old one.
        QWidget *next = QApplication::focusWidget();
        if (!next || next == m_box || next->window() != m_box->window() || !m_box->window()->isEnabled())
            return false;
        for (const QPointer<QWidget> &w : m_exempt)
            if (w == next)
                return false;
        s_busy = true;
        const bool ok = m_check();
        if (!ok && m_box) {
            m_box->setFocus(Qt::OtherFocusReason);
            if (auto *edit = qobject_cast<QLineEdit *>(m_box.data()))
                edit->selectAll();
        }
        s_busy = false;
        return false;
    }

private:
    QPointer<QWidget> m_box;
    std::function<bool()> m_check;
    QList<QPointer<QWidget>> m_exempt;
    static inline bool s_busy = false;
};

} // namespace

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    // Digits may be left out while typing; date() then refuses the box.
    setInputMask(QStringLiteral("00-00-0000;_"));
}

void DateBox::setDate(const QDate &date)
{
    setText(date.toString(kDayMonthYear));
}

std::optional<QDate> DateBox::date() const
{
    const QDate d = QDate::fromString(text(), kDayMonthYear);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString DateBox::isoDate(const QString &message) const
{
    const std::optional<QDate> d = date();
    if (!d)
        throw std::runtime_error(message.toStdString());
    return d->toString(QStringLiteral("yyyy-MM-dd"));
}

void CheckOnLeave(QWidget *box, std::function<bool()> check, QList<QWidget *> exempt)
{
    new LeaveCheck(box, std::move(check), std::move(exempt));
}

} // namespace qinv
