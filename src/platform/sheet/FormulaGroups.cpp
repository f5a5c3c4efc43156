#include "platform/sheet/FormulaGroups.h"

#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"

namespace qinv::sheet::detail {

namespace {

// The texts of the groups kept at once: a spreadsheet's formula has at most 8,192 characters, and a sheet whose
// marks replace the first cells of thousands of groups keeps well under a megabyte of them.
constexpr qsizetype MostKeptFormulaText = 32 * 1024 * 1024;

// A formula's range as its `ref` writes it: "B1:B5", or one cell.
bool parseRange(std::string_view ref, quint32 &firstRow, quint32 &firstColumn, quint32 &lastRow, quint32 &lastColumn)
{
    const size_t colon = ref.find(':');
    if (!parseCellName(ref.substr(0, colon), firstRow, firstColumn))
        return false;
    if (colon == std::string_view::npos) {
        lastRow = firstRow;
        lastColumn = firstColumn;
        return true;
    }
    return parseCellName(ref.substr(colon + 1), lastRow, lastColumn) && lastRow >= firstRow &&
           lastColumn >= firstColumn;
}

QString nameOf(quint32 row, quint32 column)
{
    return cellName(int(row), int(column));
}

} // namespace

ReplacedFormulas::ReplacedFormulas(QString workbookPath, QString sheetName)
    : m_workbookPath(std::move(workbookPath)), m_sheetName(std::move(sheetName)), m_textRoom(MostKeptFormulaText)
{
}

std::optional<quint32> ReplacedFormulas::replacing(quint32 row, quint32 column, const FormulaTag &tag) const
{
    const bool shared = tag.type == "shared";
    const bool spanning = tag.type == "array" || tag.type == "dataTable";
    if (!tag.hasRef || !(shared || spanning))
        return std::nullopt;
    quint32 firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    const bool readable = parseRange(tag.ref, firstRow, firstColumn, lastRow, lastColumn);
    const bool first = readable && firstRow == row && firstColumn == column;
    if (spanning && first && lastRow == row && lastColumn == column)
        return std::nullopt; // the formula is the cell's alone
    const QString here = nameOf(row, column);
    const QString range = QString::fromUtf8(tag.ref.data(), qsizetype(tag.ref.size()));
    const QString others = QStringLiteral("al reemplazar su valor las demás celdas se quedarían sin fórmula");
    if (spanning)
        refuse(QStringLiteral("la celda %1 de la hoja %2 tiene %3 que abarca %4: %5")
                   .arg(here, m_sheetName,
                        tag.type == "array" ? QStringLiteral("una fórmula de matriz")
                                            : QStringLiteral("una tabla de datos"),
                        range, others));
    // The other cells of a group take its formula moved from its first cell, the top left one of its range;
    // any other would leave behind cells that came before it.
    if (!first)
        refuse(
            QStringLiteral("la celda %1 de la hoja %2 tiene la fórmula compartida de %3 sin ser su primera celda: %4")
                .arg(here, m_sheetName, range, others));
    // Kept even for a group of one cell: a cell beyond its range that names it takes its formula too, as readers
    // that go by the group's number alone compute it.
    quint32 si = 0;
    if (!tag.hasSi || !parseIndex(tag.si, si))
        return std::nullopt; // no cell can name the group
    return si;
}

void ReplacedFormulas::textsTooLarge() const
{
    refuse(QStringLiteral("las fórmulas compartidas de la hoja %1 que hay que copiar a sus celdas pasan de %2 bytes")
               .arg(m_sheetName, counted(MostKeptFormulaText)));
}

void ReplacedFormulas::replaced(quint32 si, quint32 row, quint32 column, std::string text)
{
    // A group without a text leaves nothing to move.
    if (text.empty())
        return;
    m_textRoom -= qsizetype(text.size());
    Group &group = m_groups[si];
    group.row = row;
    group.column = column;
    group.readable = group.formula.parse(text, &group.why);
}

bool ReplacedFormulas::formulaOf(quint32 row, quint32 column, const FormulaTag &tag, std::string &out)
{
    quint32 si = 0;
    if (tag.type != "shared" || !tag.hasSi || !parseIndex(tag.si, si))
        return false;
    const auto group = m_groups.find(si);
    if (group == m_groups.end())
        return false;
    if (tag.hasRef) {
        // A cell that writes a group of the same number anew: the cells after it take its formula.
        m_groups.erase(group);
        return false;
    }
    const Group &g = group->second;
    const QString here = nameOf(row, column);
    const QString from = nameOf(g.row, g.column);
    if (!g.readable)
        refuse(QStringLiteral("la celda %1 de la hoja %2 toma su fórmula de %3, cuyo valor se reemplaza, y esa fórmula "
                              "no se puede copiar a %1: tiene %4")
                   .arg(here, m_sheetName, from, g.why));
    if (!g.formula.moved(qint64(row) - g.row, qint64(column) - g.column, out))
        refuse(
            QStringLiteral("la celda %1 de la hoja %2 toma su fórmula de %3, cuyo valor se reemplaza, y copiada a %1 "
                           "una de sus referencias saldría de la hoja")
                .arg(here, m_sheetName, from));
    return true;
}

void ReplacedFormulas::refuse(const QString &why) const
{
    cannotSave(m_workbookPath, why);
}

} // namespace qinv::sheet::detail
