#include "platform/sheet/OrderedFormulas.h"

#include <algorithm>

#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"

namespace qinv::sheet::detail {

namespace {

QString orderedCellName(quint64 key)
{
    return cellName(int(rowOf(key)), int(columnOf(key)));
}

} // namespace

OrderedFormulas::OrderedFormulas(const QString &workbookPath, const SheetData &sheet)
    : m_workbookPath(workbookPath), m_sheet(sheet)
{
}

bool OrderedFormulas::any() const
{
    return !m_sheet.formulas.groups.empty();
}

bool OrderedFormulas::met(quint32 row, quint32 column, const FormulaTag &tag, std::string_view text, std::string &own)
{
    quint32 si = 0;
    if (tag.type != "shared" || !tag.hasSi || !parseIndex(tag.si, si))
        return false;
    Group &group = m_groups[si];
    const quint64 key = cellKey(row, column);
    // A cell whose value a mark replaces keeps nothing of its formula, and no reader finds it in the group.
    const auto edit = m_sheet.edits.find(key);
    const bool replaced = edit != m_sheet.edits.end() && edit->second.hasValue;
    CellRange range;
    if (tag.hasRef && range.parse(tag.ref) && range.contains(row, column)) {
        if (group.firstWhole == SheetFormulas::NoCell)
            group.firstWhole = key;
        if (!replaced && (group.home == SheetFormulas::NoCell || key > group.home))
            group.leastWhole = std::min(group.leastWhole, key);
    }
    if (group.home == SheetFormulas::NoCell) {
        if (!text.empty()) {
            group.home = key;
            group.text = text;
        }
        return false; // read as it was: before the defining cell in the file and in the sheet alike
    }
    if (key >= group.home || replaced)
        return false; // after the defining cell in the file and in the sheet alike
    const QString here = orderedCellName(key);
    const QString from = orderedCellName(group.home);
    // Spreadsheets compute the cell from another cell than openpyxl does: no one formula is what both computed.
    if (group.firstWhole != group.home)
        refuse(QStringLiteral("la celda %1 de la hoja %2 toma su fórmula de %3 en unos programas y no en otros: "
                              "ordenada la hoja, su fórmula no se puede conservar")
                   .arg(here, m_sheet.name, from));
    if (!group.parsed) {
        group.readable = group.formula.parse(group.text, &group.why);
        group.parsed = true;
    }
    if (!group.readable)
        refuse(QStringLiteral("la celda %1 de la hoja %2 toma su fórmula de %3, que está después de ella en la hoja, "
                              "y esa fórmula no se puede copiar a %1: tiene %4")
                   .arg(here, m_sheet.name, from, group.why));
    if (!group.formula.moved(qint64(row) - rowOf(group.home), qint64(column) - columnOf(group.home), own))
        refuse(QStringLiteral("la celda %1 de la hoja %2 toma su fórmula de %3, que está después de ella en la hoja, "
                              "y copiada a %1 una de sus referencias saldría de la hoja")
                   .arg(here, m_sheet.name, from));
    group.movedOut = true;
    return true;
}

void OrderedFormulas::finish() const
{
    for (const auto &[si, group] : m_groups) {
        // Where spreadsheets take the formula from the cell openpyxl takes it from, nothing that stays in the group
        // comes before that cell once ordered.
        if (group.firstWhole == group.home || group.home == SheetFormulas::NoCell)
            continue;
        if (group.leastWhole != SheetFormulas::NoCell && group.leastWhole != group.firstWhole)
            refuse(QStringLiteral("la celda %1 de la hoja %2 define de nuevo la fórmula compartida de %3 y, ordenada "
                                  "la hoja, quedaría antes de ella: las celdas de esa fórmula no calcularían lo mismo")
                       .arg(orderedCellName(group.leastWhole), m_sheet.name, orderedCellName(group.firstWhole)));
    }
}

void OrderedFormulas::refuse(const QString &why) const
{
    cannotSave(m_workbookPath, why);
}

} // namespace qinv::sheet::detail
