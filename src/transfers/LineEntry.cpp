/*
 * Holds helpers shared by the transfer line windows. lineId turns an id text into a number or
 * throws, and WriteLine sends a new line and reports a refusal. QuantityForm lays out the bold
 * labels and the quantity box of a quantity window in one form layout.
 */
#include "transfers/LineEntry.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Teclas.h"
#include "transfers/TrasladosSql.h"

namespace qinv::traslados {

int lineId(const QString &text, const QString &what)
{
    bool ok = false;
    // Blanks around the text are dropped first, so " 12 " gives 12. An empty or blank text, or
    // "12a", fails the conversion and throws.
    const int id = text.trimmed().toInt(&ok);
    if (!ok)
        throw db::DbError(QStringLiteral("El %1 no es un número: %2").arg(what, text));
    return id;
}

bool WriteLine(const NewLine &line)
{
    // The statement is built, run and its answer read in one step. A refusal carries the server's
    // reason, which is shown in the box as it came.
    const LineAdded answer = readLineAdded(RunSql(addLineSql(line)));
    if (answer.refused)
        ui::MsgBox(answer.reason, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
    return !answer.refused;
}

QuantityForm::QuantityForm(QWidget *window) : m_form(new QFormLayout)
{
    auto *layout = new QVBoxLayout(window);
    m_form->setContentsMargins(12, 12, 12, 12);
    m_form->setVerticalSpacing(6);
    layout->addLayout(m_form);
    layout->addStretch();
}

QLabel *QuantityForm::label(const char *heading, const char *name)
{
    auto *label = ui::addNamedRow<QLabel>(m_form, QString::fromUtf8(heading), name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // A minimum width keeps short values from shrinking the column of labels.
    label->setMinimumWidth(ui::twips(3600));
    return label;
}

QLineEdit *QuantityForm::quantity(const char *heading)
{
    auto *box = ui::addNamedRow<QLineEdit>(m_form, QString::fromUtf8(heading), "Cantidad");
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(ui::twips(2400));
    InstallAmountFilter(box);
    return box;
}

} // namespace qinv::traslados
