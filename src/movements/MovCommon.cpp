#include "movements/MovCommon.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "shell/Windows.h"

namespace qinv {

std::optional<QString> AnswerRefusal(const db::Recordset &answer)
{
    if (answer.recordCount() == 0)
        return std::nullopt;
    if (answer.hasColumn(QStringLiteral("Error"))) {
        const QString error = answer[QStringLiteral("Error")].textOr(QString()).trimmed();
        if (!error.isEmpty() && error != QLatin1String("0"))
            return error;
    }
    if (answer.hasColumn(QStringLiteral("ERRNUM")) && answer[QStringLiteral("ERRNUM")].intOr(0) != 0) {
        const QString text = answer.hasColumn(QStringLiteral("ERRDESC"))
                                 ? answer[QStringLiteral("ERRDESC")].textOr(QString())
                                 : QString();
        return text.isEmpty() ? answer[QStringLiteral("ERRNUM")].toText() : text;
    }
    return std::nullopt;
}

void ShowRefusal(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
}

void GiveBackTo(const QString &windowName)
{
    if (ui::Form *window = FindOpenWindow(windowName)) {
        window->setEnabled(true);
        ui::activate(window);
    }
}

} // namespace qinv
