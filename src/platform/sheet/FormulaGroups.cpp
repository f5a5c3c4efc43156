#include "platform/sheet/FormulaGroups.h"

#include <algorithm>

#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"

namespace qinv::sheet::detail {

namespace {

// The texts of the groups kept at once: a spreadsheet's formula has at most 8,192 characters, and a sheet whose
// marks replace the first cells of thousands of groups keeps well under a megabyte of them.
constexpr qsizetype MostKeptFormulaText = 32 * 1024 * 1024;

QString nameOf(quint32 row, quint32 column)
{
    return cellName(int(row), int(column));
}

} // namespace

bool CellRange::parse(std::string_view ref)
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

void SheetFormulas::note(quint32 row, quint32 column, const FormulaTag &tag, bool hasText)
{
    const quint64 key = cellKey(row, column);
    if (tag.type == "shared") {
        quint32 si = 0;
        if (!tag.hasSi || !parseIndex(tag.si, si))
            return;
        Group &group = groups[si];
        group.firstNaming = std::min(group.firstNaming, key);
        if (hasText && group.home == NoCell)
            group.home = key;
        return;
    }
    const bool dataTable = tag.type == "dataTable";
    CellRange range;
    if ((dataTable || tag.type == "array") && tag.hasRef && range.parse(tag.ref) && !range.oneCell())
        spans.push_back({key, range, dataTable});
}

ReplacedFormulas::ReplacedFormulas(QString workbookPath, const SheetData &sheet)
    : m_workbookPath(std::move(workbookPath)), m_sheet(sheet), m_textRoom(MostKeptFormulaText)
{
    // The cells that name a group before its defining cell, where that one is replaced: whether they are kept is
    // known only as the save comes to them, and only those rows are looked into for it.
    for (const auto &[si, group] : sheet.formulas.groups) {
        if (group.firstNaming >= group.home)
            continue;
        const auto edit = sheet.edits.find(group.home);
        if (edit == sheet.edits.end() || !edit->second.hasValue)
            continue;
        m_watches[si].home = group.home;
        m_watchFrom = std::min(m_watchFrom, rowOf(group.firstNaming));
        m_watchTo = std::max(m_watchTo, rowOf(group.home));
    }
}

void ReplacedFormulas::kept(quint32 row, quint32 column, const FormulaTag &tag)
{
    quint32 si = 0;
    if (!watches(row) || tag.type != "shared" || !tag.hasSi || !parseIndex(tag.si, si))
        return;
    const auto watch = m_watches.find(si);
    const quint64 key = cellKey(row, column);
    if (watch != m_watches.end() && key < watch->second.home)
        watch->second.kept = std::min(watch->second.kept, key);
}

void refuseValuesWithinSpans(const QString &workbookPath, const SheetData &sheet)
{
    const std::map<quint64, Edit> &edits = sheet.edits;
    for (const SheetFormulas::Span &span : sheet.formulas.spans) {
        const CellRange &r = span.range;
        // The edits of each row of the range, or the range's rows among the edits: whichever is fewer to go through.
        const quint64 rows = quint64(r.lastRow) - r.firstRow + 1;
        auto within = [&](auto from, auto to) {
            for (auto e = from; e != to; ++e) {
                const quint32 row = rowOf(e->first), column = columnOf(e->first);
                if (e->second.hasValue && e->first != span.home && r.contains(row, column))
                    cannotSave(workbookPath,
                               QStringLiteral("la celda %1 de la hoja %2 está dentro de %3 de %4, que abarca %5: la "
                                              "fórmula vuelve a calcular esa celda y su valor se perdería")
                                   .arg(nameOf(row, column), sheet.name,
                                        span.dataTable ? QStringLiteral("la tabla de datos")
                                                       : QStringLiteral("la fórmula de matriz"),
                                        nameOf(rowOf(span.home), columnOf(span.home)),
                                        nameOf(r.firstRow, r.firstColumn) + u':' + nameOf(r.lastRow, r.lastColumn)));
            }
        };
        if (rows < edits.size()) {
            for (quint32 row = r.firstRow; row <= r.lastRow; ++row)
                within(edits.lower_bound(cellKey(row, r.firstColumn)), edits.upper_bound(cellKey(row, r.lastColumn)));
        } else {
            within(edits.lower_bound(cellKey(r.firstRow, 0)), edits.upper_bound(cellKey(r.lastRow, 0xFFFF)));
        }
    }
}

std::optional<quint32> ReplacedFormulas::replacing(quint32 row, quint32 column, const FormulaTag &tag) const
{
    const bool shared = tag.type == "shared";
    const bool spanning = tag.type == "array" || tag.type == "dataTable";
    const QString here = nameOf(row, column);
    const QString range = QString::fromUtf8(tag.ref.data(), qsizetype(tag.ref.size()));
    const QString others = QStringLiteral("al reemplazar su valor las demás celdas se quedarían sin fórmula");
    CellRange r;
    const bool first = tag.hasRef && r.parse(tag.ref) && r.firstRow == row && r.firstColumn == column;
    if (spanning) {
        if (!tag.hasRef || (first && r.oneCell()))
            return std::nullopt; // the formula is the cell's alone
        refuse(QStringLiteral("la celda %1 de la hoja %2 tiene %3 que abarca %4: %5")
                   .arg(here, m_sheet.name,
                        tag.type == "array" ? QStringLiteral("una fórmula de matriz")
                                            : QStringLiteral("una tabla de datos"),
                        range, others));
    }
    quint32 si = 0;
    if (!shared || !tag.hasSi || !parseIndex(tag.si, si))
        return std::nullopt; // no cell can name the group
    // Only the cell that defines the group takes its formula away from the others: the cells of a group go on
    // computing from that cell when another cell of it, or one that gives the group a text again, is replaced.
    const auto group = m_sheet.formulas.groups.find(si);
    const quint64 key = cellKey(row, column);
    if (group == m_sheet.formulas.groups.end() || group->second.home != key)
        return std::nullopt;
    // The other cells take its formula moved from it, the top left one of its range; any other would leave
    // behind cells that came before it. Kept even for a group of one cell: a cell beyond its range that names it
    // takes its formula too, as readers that go by the group's number alone compute it.
    if (tag.hasRef && !first)
        refuse(
            QStringLiteral("la celda %1 de la hoja %2 tiene la fórmula compartida de %3 sin ser su primera celda: %4")
                .arg(here, m_sheet.name, range, others));
    // A cell before it that names the group and is kept was passed over before the text it needs was read; one whose
    // value is replaced as well loses nothing.
    const auto watch = m_watches.find(si);
    if (watch != m_watches.end() && watch->second.kept != SheetFormulas::NoCell) {
        const quint64 before = watch->second.kept;
        refuse(QStringLiteral("la celda %1 de la hoja %2 toma su fórmula de %3, cuyo valor se reemplaza, y está "
                              "antes de ella en la hoja: su fórmula no se puede conservar")
                   .arg(nameOf(rowOf(before), columnOf(before)), m_sheet.name, here));
    }
    return si;
}

void ReplacedFormulas::textsTooLarge() const
{
    refuse(QStringLiteral("las fórmulas compartidas de la hoja %1 que hay que copiar a sus celdas pasan de %2 bytes")
               .arg(m_sheet.name, counted(MostKeptFormulaText)));
}

void ReplacedFormulas::replaced(quint32 si, quint32 row, quint32 column, std::string text)
{
    // A group without a text leaves nothing to move.
    if (text.empty())
        return;
    m_textRoom -= qsizetype(text.size());
    Group &group = m_groups[si]; // once: only the cell that defines the group gives its text
    group.row = row;
    group.column = column;
    group.readable = group.formula.parse(text, &group.why);
}

bool ReplacedFormulas::formulaOf(quint32 row, quint32 column, const FormulaTag &tag, std::string &out) const
{
    quint32 si = 0;
    if (tag.type != "shared" || !tag.hasSi || !parseIndex(tag.si, si))
        return false;
    const auto group = m_groups.find(si);
    if (group == m_groups.end())
        return false;
    const Group &g = group->second;
    const QString here = nameOf(row, column);
    const QString from = nameOf(g.row, g.column);
    if (!g.readable)
        refuse(QStringLiteral("la celda %1 de la hoja %2 toma su fórmula de %3, cuyo valor se reemplaza, y esa fórmula "
                              "no se puede copiar a %1: tiene %4")
                   .arg(here, m_sheet.name, from, g.why));
    if (!g.formula.moved(qint64(row) - g.row, qint64(column) - g.column, out))
        refuse(
            QStringLiteral("la celda %1 de la hoja %2 toma su fórmula de %3, cuyo valor se reemplaza, y copiada a %1 "
                           "una de sus referencias saldría de la hoja")
                .arg(here, m_sheet.name, from));
    return true;
}

void ReplacedFormulas::refuse(const QString &why) const
{
    cannotSave(m_workbookPath, why);
}

} // namespace qinv::sheet::detail
