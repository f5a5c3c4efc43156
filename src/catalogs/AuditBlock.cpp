/*
 * Lays out two rows of sunken value labels under their captions and fills them from a record or
 * from four given texts. showRecord turns the current row of a Recordset into those four texts and
 * hands them to showValues, which is the only place where the labels change; clear passes four
 * empty texts.
 */
#include "catalogs/AuditBlock.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/db/Recordset.h"
#include "platform/ui/FormHelpers.h"
#include "shell/Formato.h"

namespace qinv {

namespace {

// Each value label is framed, sunken and at least 12 average characters wide, so an empty label
// still shows as a box.
QLabel *valueLabel(const char *name)
{
    auto *label = ui::named<QLabel>(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 12);
    return label;
}

} // namespace

AuditBlock::AuditBlock() : QGroupBox(QStringLiteral("Informacion de Auditoria"))
{
    setObjectName(QStringLiteral("Auditoria"));
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    m_userCrea = valueLabel("IdUsuarioCrea");
    m_fechaCrea = valueLabel("FechaCrea");
    m_userModifica = valueLabel("IdUsuarioModifica");
    m_fechaModifica = valueLabel("FechaModifica");
    grid->addWidget(new QLabel(QStringLiteral("Generado Por:")), 0, 0, Qt::AlignRight);
    grid->addWidget(m_userCrea, 0, 1);
    grid->addWidget(m_fechaCrea, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ultima Modificación:")), 1, 0, Qt::AlignRight);
    grid->addWidget(m_userModifica, 1, 1);
    grid->addWidget(m_fechaModifica, 1, 2);
    // Only the date column stretches, so the caption and user columns keep their natural width.
    grid->setColumnStretch(2, 1);
}

AuditBlock::Columns AuditBlock::usualColumns()
{
    return {QStringLiteral("IdUsuarioCrea"), QStringLiteral("FechaCrea"), QStringLiteral("IdUsuarioModifica"),
            QStringLiteral("FechaModifica")};
}

void AuditBlock::showRecord(const db::Recordset &answer, Shown shown, const Columns &columns)
{
    // Stamped turns a Null user into "N/A" and formats the dates with FormatStamp; AsGiven turns a
    // Null into an empty text and shows each date as its text.
    const bool stamped = shown == Shown::Stamped;
    const QString none = stamped ? QStringLiteral("N/A") : QString();
    const auto date = [&](const QString &column) {
        return stamped ? FormatStamp(answer[column]) : answer[column].textOr(QString());
    };
    // Every value read before a label changes, so a short answer changes nothing.
    showValues(answer[columns.userCrea].textOr(none), date(columns.fechaCrea),
               answer[columns.userModifica].textOr(none), date(columns.fechaModifica));
}

void AuditBlock::showValues(const QString &userCrea, const QString &fechaCrea, const QString &userModifica,
                            const QString &fechaModifica)
{
    m_userCrea->setText(userCrea);
    m_fechaCrea->setText(fechaCrea);
    m_userModifica->setText(userModifica);
    m_fechaModifica->setText(fechaModifica);
}

void AuditBlock::clear()
{
    showValues({}, {}, {}, {});
}

} // namespace qinv
