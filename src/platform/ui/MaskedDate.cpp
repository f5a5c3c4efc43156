#include "platform/ui/MaskedDate.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/format/VbFormat.h"

namespace qinv::ui {

namespace {

const QString kShape = QStringLiteral("dd-MM-yyyy");
const char *const kDisplayName = "qinvDateDisplay";

// The laid-out date, drawn over the box's text while the user is elsewhere,
// as a masked box showed its display format.
class DateDisplay final : public QLabel {
public:
    DateDisplay(QLineEdit *box, const QString &pattern) : QLabel(box), m_box(box), m_pattern(pattern)
    {
        setObjectName(QLatin1String(kDisplayName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
        setForegroundRole(QPalette::Text);
        setContentsMargins(2, 0, 2, 0);
        m_typing = box->hasFocus();
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &DateDisplay::refresh);
        place();
        refresh();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_box)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            m_typing = true;
            refresh();
            break;
        case QEvent::FocusOut: {
            // Another window or a menu coming to the front is no leaving of the box.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                m_typing = false;
                refresh();
            }
            break;
        }
        case QEvent::Resize:
        case QEvent::StyleChange:
            place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place()
    {
        QStyleOptionFrame option;
        option.initFrom(m_box);
        option.rect = m_box->rect();
        option.lineWidth =
            m_box->hasFrame() ? m_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_box) : 0;
        option.state |= QStyle::State_Sunken;
        const QRect contents = m_box->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_box);
        setGeometry(contents.marginsRemoved(m_box->textMargins()));
        setAlignment(m_box->alignment());
    }

    void refresh()
    {
        const std::optional<QDate> date = m_typing ? std::nullopt : EnteredDate(m_box);
        setVisible(date.has_value());
        if (date)
            setText(format::VbFormat(*date, m_pattern));
    }

    QLineEdit *m_box;
    QString m_pattern;
    bool m_typing = false;
};

} // namespace

void SetupDateBox(QLineEdit *box)
{
    box->setInputMask(QStringLiteral("99-99-9999;_"));
}

void SetDateDisplayFormat(QLineEdit *box, const QString &vbPattern)
{
    delete box->findChild<QLabel *>(QLatin1String(kDisplayName), Qt::FindDirectChildrenOnly);
    new DateDisplay(box, vbPattern);
}

QString ShownDateText(const QLineEdit *box)
{
    const auto *display = box->findChild<QLabel *>(QLatin1String(kDisplayName), Qt::FindDirectChildrenOnly);
    return display && !display->isHidden() ? display->text() : box->text();
}

std::optional<QDate> EnteredDate(const QLineEdit *box)
{
    const QDate date = QDate::fromString(box->text(), kShape);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool DateTyped(const QLineEdit *box)
{
    for (const QChar c : box->text())
        if (c.isDigit())
            return true;
    return false;
}

void SetBoxDate(QLineEdit *box, const QDate &date)
{
    box->setText(date.isValid() ? date.toString(kShape) : QString());
}

} // namespace qinv::ui
