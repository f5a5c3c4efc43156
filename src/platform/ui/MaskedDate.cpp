#include "platform/ui/MaskedDate.h"

#include <QEvent>
#include <QLineEdit>
#include <QVariant>

#include "platform/format/VbFormat.h"

namespace qinv::ui {

namespace {

const QString kShape = QStringLiteral("dd-MM-yyyy");
const QString kMask = QStringLiteral("99-99-9999;_");
// The date a box shows in its display form, and that form.
constexpr const char *kShownDate = "qinvShownDate";
constexpr const char *kDisplayFormat = "qinvDisplayFormat";

QDate shownDate(const QLineEdit *box)
{
    return box->property(kShownDate).toDate();
}

// Back to the mask, holding the date shown, for typing.
void showMask(QLineEdit *box)
{
    const QDate date = shownDate(box);
    if (!date.isValid())
        return;
    box->setProperty(kShownDate, QVariant());
    box->setInputMask(kMask);
    box->setText(date.toString(kShape));
}

// An entered date in the display form, while the box does not have the focus.
void showFormatted(QLineEdit *box)
{
    const QString format = box->property(kDisplayFormat).toString();
    if (format.isEmpty() || box->hasFocus())
        return;
    const std::optional<QDate> date = EnteredDate(box);
    if (!date)
        return;
    // Marked first: the texts set below are the display's own.
    box->setProperty(kShownDate, *date);
    box->setInputMask(QString());
    box->setText(format::VbFormat(*date, format));
}

class DisplayForm final : public QObject {
public:
    explicit DisplayForm(QLineEdit *box) : QObject(box)
    {
        box->installEventFilter(this);
        // A date written into the box by its window is shown in the display
        // form too.
        connect(box, &QLineEdit::textChanged, this, [box] {
            if (!shownDate(box).isValid())
                showFormatted(box);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::FocusIn)
            showMask(box);
        else if (event->type() == QEvent::FocusOut)
            showFormatted(box);
        return false;
    }
};

} // namespace

void SetupDateBox(QLineEdit *box)
{
    box->setInputMask(kMask);
}

void SetDateDisplayFormat(QLineEdit *box, const QString &format)
{
    if (box->property(kDisplayFormat).isNull())
        new DisplayForm(box);
    box->setProperty(kDisplayFormat, format);
    showFormatted(box);
}

std::optional<QDate> EnteredDate(const QLineEdit *box)
{
    if (const QDate shown = shownDate(box); shown.isValid())
        return shown;
    const QDate date = QDate::fromString(box->text(), kShape);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool DateTyped(const QLineEdit *box)
{
    if (shownDate(box).isValid())
        return true;
    for (const QChar c : box->text())
        if (c.isDigit())
            return true;
    return false;
}

void SetBoxDate(QLineEdit *box, const QDate &date)
{
    if (shownDate(box).isValid()) {
        box->setProperty(kShownDate, QVariant());
        box->setInputMask(kMask);
    }
    box->setText(date.isValid() ? date.toString(kShape) : QString());
    showFormatted(box);
}

} // namespace qinv::ui
