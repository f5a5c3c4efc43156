/*
 * Shared building blocks for the item windows. OptionPair is a two-button radio group that reports
 * the index and code of its checked button. Small helpers build a bold catalog title and an
 * "Artículo:" caption row, colour code boxes and show-only boxes, and run a step when a box loses
 * focus. The remaining functions check server answers and key text: a refused write shows its
 * message, and a key that is not a number throws.
 */
#include "items/ItemForms.h"

#include <stdexcept>

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Owned by the box (its QObject parent), so the filter is deleted with the box.
class LeaveFilter final : public QObject {
public:
    LeaveFilter(QWidget *box, std::function<void()> step) : QObject(box), m_step(std::move(step))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *window = static_cast<QWidget *>(watched)->window();
        const auto *form = qobject_cast<ui::Form *>(window);
        // Focus lost to another window, to a popup, or while the window is disabled or unloading
        // does not count as leaving the box.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || !window->isEnabled() ||
            (form && form->isUnloading()))
            return false;
        m_step();
        // The event is never consumed, so the box still loses focus normally.
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

OptionPair::OptionPair(const char *name, const QString &caption0, const QString &code0, const QString &caption1,
                       const QString &code1, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_code0(code0), m_code1(code1)
{
    setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QByteArray base(name);
    m_buttons[0] = ui::addNamed<QRadioButton>(layout, QByteArray(base + "_0").constData(), caption0);
    m_buttons[1] = ui::addNamed<QRadioButton>(layout, QByteArray(base + "_1").constData(), caption1);
    layout->addStretch();
    // The group ids are the button indexes, so checkedId gives 0, 1, or -1 when neither is
    // checked.
    m_group->addButton(m_buttons[0], 0);
    m_group->addButton(m_buttons[1], 1);
}

QRadioButton *OptionPair::button(int index) const
{
    // Any index other than 0 maps to the second button.
    return m_buttons[index == 0 ? 0 : 1];
}

int OptionPair::selected() const
{
    return m_group->checkedId();
}

void OptionPair::select(int index)
{
    if (index == 0 || index == 1) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is dropped
    // while both are cleared. Any index other than 0 or 1 therefore selects nothing.
    m_group->setExclusive(false);
    m_buttons[0]->setChecked(false);
    m_buttons[1]->setChecked(false);
    m_group->setExclusive(true);
}

QString OptionPair::code() const
{
    const int index = selected();
    // With nothing checked the code is "", otherwise codeOf gives the code of the checked index.
    return index < 0 ? QString() : codeOf(index);
}

QLabel *CatalogTitle(const QString &title)
{
    auto *label = ui::named<QLabel>("lCatalogos", QStringLiteral("\u2022  ") + title);
    QFont big = label->font();
    big.setBold(true);
    // The title is drawn at 1.4 times the label's point size, for example 10 pt becomes 14 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    label->setFont(big);
    return label;
}

QHBoxLayout *ItemCaption(QLabel **code, const char *codeName, QLabel **description, const char *descriptionName)
{
    auto *row = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("Artículo:"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    row->addWidget(caption);
    *code = ui::addNamed<QLabel>(row, codeName);
    *description = ui::addNamed<QLabel>(row, descriptionName);
    row->addStretch();
    return row;
}

void OnLeave(QWidget *box, std::function<void()> step)
{
    new LeaveFilter(box, std::move(step));
}

void PaintCodeBox(QLineEdit *box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(255, 224, 192));
    box->setPalette(palette);
}

void ShowOnly(QLineEdit *box)
{
    box->setReadOnly(true);
    // The box cannot take focus, and it takes the window's background so it does not look
    // editable.
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
}

void ShowItemError(const QString &text)
{
    ui::dialogs().message(text, QStringLiteral("ERROR"), ui::Icon::Information, ui::Buttons::Ok);
}

bool AcceptedWrite(const db::Recordset &answer)
{
    const db::Field number = answer[QStringLiteral("ERRNUM")];
    // Only a non-null ERRNUM equal to 0 counts as accepted; a null ERRNUM is a refusal, and
    // ERRDESC is then shown, empty if it is null.
    if (!number.isNull() && number.toDouble() == 0)
        return true;
    ShowItemError(answer[QStringLiteral("ERRDESC")].textOr(QString()));
    return false;
}

bool AllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Only ASCII 0–9 pass: "0123" is true, while "12a", " 12" and "" are false.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool ItemCodeByStructure()
{
    // True only when gStrucAP is exactly "1" or "2".
    return gSys.gStrucAP == QLatin1String("1") || gSys.gStrucAP == QLatin1String("2");
}

qint64 WholeKey(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are allowed, so " 17 " gives 17. Empty text, letters or a value outside
    // the 64-bit range fail and throw.
    const qint64 key = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("La clave \"%1\" no es un número.").arg(text).toStdString());
    return key;
}

} // namespace qinv
