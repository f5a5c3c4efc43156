#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QHash>

#include "platform/sheet/CellPlace.h"
#include "platform/sheet/FormulaGroups.h"
#include "platform/sheet/PartSpill.h"
#include "platform/sheet/PartXml.h"
#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/SheetOrder.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XmlMarkup.h"
#include "platform/sheet/XmlStream.h"
#include "platform/sheet/ZipPackage.h"

namespace qinv::sheet::detail {

namespace {

const char *const XmlHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const char *const MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const PackageRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char *const StylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char *const StylesContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

// The same of a text held as the program holds texts.
void appendXml(QByteArray &out, QStringView text, bool attribute)
{
    const QByteArray utf8 = text.toUtf8();
    detail::appendXml(out, std::string_view(utf8.constData(), size_t(utf8.size())), attribute);
}

using detail::appendXml;

// A cell text as the format writes it: characters XML cannot carry (control characters, a carriage
// return that parsers would fold into the line feed) as "_xHHHH_", and a text that already looks like
// such an escape with its underscore escaped, so that it reads back as it was.
void appendCellText(QByteArray &out, QString text)
{
    if (text.size() > MaxCellText)
        text.truncate(MaxCellText);
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (escapeAt(text, i)) {
            escaped += QStringLiteral("_x005F_");
            continue;
        }
        if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF)
            escaped += QStringLiteral("_x%1_").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper().replace(u'X', u'x');
        else
            escaped += QChar(c);
    }
    appendXml(out, escaped, false);
}

bool needsPreserve(const QString &text)
{
    return !text.isEmpty() && (text.front().isSpace() || text.back().isSpace() || text.contains(u'\n'));
}

void appendNumber(QByteArray &out, quint64 value)
{
    out += QByteArray::number(value);
}

void appendRef(QByteArray &out, quint32 row, quint32 column)
{
    appendColumnName(out, column);
    appendNumber(out, row);
}

struct Bounds {
    quint32 firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
    bool empty() const { return lastRow == 0; }
    void add(quint32 row, quint32 column)
    {
        if (empty()) {
            firstRow = lastRow = row;
            firstColumn = lastColumn = column;
            return;
        }
        firstRow = std::min(firstRow, row);
        lastRow = std::max(lastRow, row);
        firstColumn = std::min(firstColumn, column);
        lastColumn = std::max(lastColumn, column);
    }
    QByteArray ref() const
    {
        QByteArray out;
        appendRef(out, firstRow, firstColumn);
        if (lastRow != firstRow || lastColumn != firstColumn) {
            out += ':';
            appendRef(out, lastRow, lastColumn);
        }
        return out;
    }
};

// ---------------------------------------------------------------------------------------------
// A workbook written whole from its cells.

class SharedStrings {
public:
    quint32 indexOf(const QString &text)
    {
        const auto found = m_index.constFind(text);
        if (found != m_index.constEnd())
            return *found;
        const auto index = quint32(m_texts.size());
        m_index.insert(text, index);
        m_texts.push_back(text);
        return index;
    }
    QByteArray xml(quint64 uses) const
    {
        QByteArray out(XmlHead);
        out += "<sst xmlns=\"";
        out += MainNs;
        out +=
            "\" count=\"" + QByteArray::number(uses) + "\" uniqueCount=\"" + QByteArray::number(m_texts.size()) + "\">";
        for (const QString &t : m_texts) {
            out += needsPreserve(t) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            appendCellText(out, t);
            out += "</t></si>";
        }
        out += "</sst>";
        return out;
    }

private:
    QHash<QString, quint32> m_index;
    std::vector<QString> m_texts;
};

// One cell as it is to be written: the stored cell with its edit applied.
struct OutCell {
    quint32 row = 0, column = 0;
    CellType type = CellType::Empty;
    double number = 0;
    const QString *text = nullptr;
    quint32 style = 0;
    QString sharedText; // a shared string's text, which `text` then points at
};

class WholeSheetWriter {
public:
    WholeSheetWriter(BookData &book, const SheetData &sheet, SharedStrings &strings)
        : m_book(book), m_sheet(sheet), m_strings(strings)
    {
    }

    QByteArray xml()
    {
        Bounds bounds;
        forEachCell([&](const OutCell &c) { bounds.add(c.row, c.column); });
        m_out.reserve(qsizetype(m_sheet.cells.size() + m_sheet.edits.size()) * 40 + 1024);
        m_out += XmlHead;
        m_out += "<worksheet xmlns=\"";
        m_out += MainNs;
        m_out += "\" xmlns:r=\"";
        m_out += RelNs;
        m_out += "\"><dimension ref=\"" + (bounds.empty() ? QByteArray("A1") : bounds.ref()) + "\"/>";
        writeColumns();
        m_out += "<sheetData>";
        quint32 openRow = 0;
        forEachCell([&](const OutCell &c) {
            if (c.row != openRow) {
                if (openRow)
                    m_out += "</row>";
                m_out += "<row r=\"";
                appendNumber(m_out, c.row);
                m_out += "\">";
                openRow = c.row;
            }
            writeCell(c);
        });
        if (openRow)
            m_out += "</row>";
        m_out += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                 "footer=\"0.3\"/></worksheet>";
        return m_out;
    }

    quint64 textUses() const { return m_textUses; }

private:
    template <class F> void forEachCell(F &&visit)
    {
        auto edit = m_sheet.edits.begin();
        const auto editsEnd = m_sheet.edits.end();
        size_t i = 0;
        while (i < m_sheet.cells.size() || edit != editsEnd) {
            const quint64 cellAt =
                i < m_sheet.cells.size() ? cellKey(m_sheet.cells[i].row, m_sheet.cells[i].column) : ~quint64(0);
            const quint64 editAt = edit != editsEnd ? edit->first : ~quint64(0);
            OutCell out;
            if (cellAt <= editAt) {
                const CellRec &c = m_sheet.cells[i++];
                out.row = c.row;
                out.column = c.column;
                out.type = c.type;
                out.number = c.number;
                out.style = c.style;
                if (c.type == CellType::SharedText) {
                    out.sharedText = m_book.sharedStrings[c.text];
                    out.text = &out.sharedText;
                } else if (c.type == CellType::OwnText || c.type == CellType::Error)
                    out.text = &m_sheet.texts[c.text];
            } else {
                out.row = rowOf(editAt);
                out.column = columnOf(editAt);
            }
            if (editAt == std::min(cellAt, editAt)) {
                const Edit &e = edit->second;
                if (e.hasValue) {
                    out.type = e.type;
                    out.number = e.number;
                    out.text = &e.text;
                }
                if (e.hasFill)
                    out.style = m_book.styles.withFill(out.style, e.fill);
                ++edit;
            }
            if (out.type != CellType::Empty || out.style != 0)
                visit(out);
        }
    }

    void writeColumns()
    {
        const std::vector<double> &widths = m_sheet.columnWidths;
        if (std::none_of(widths.begin(), widths.end(), [](double w) { return w > 0; }))
            return;
        m_out += "<cols>";
        for (size_t i = 0; i < widths.size(); ++i) {
            if (widths[i] <= 0)
                continue;
            const QByteArray column = QByteArray::number(quint64(i + 1));
            m_out += "<col min=\"" + column + "\" max=\"" + column + "\" width=\"";
            appendExactNumber(m_out, widths[i]);
            m_out += "\" customWidth=\"1\"/>";
        }
        m_out += "</cols>";
    }

    void writeCell(const OutCell &c)
    {
        m_out += "<c r=\"";
        appendRef(m_out, c.row, c.column);
        m_out += '"';
        if (c.style) {
            m_out += " s=\"";
            appendNumber(m_out, c.style);
            m_out += '"';
        }
        switch (c.type) {
        case CellType::Empty:
            m_out += "/>";
            return;
        case CellType::Number:
            m_out += "><v>";
            appendExactNumber(m_out, c.number);
            break;
        case CellType::SharedText:
        case CellType::OwnText:
            m_out += " t=\"s\"><v>";
            appendNumber(m_out, m_strings.indexOf(*c.text));
            ++m_textUses;
            break;
        case CellType::Bool:
            m_out += c.number != 0 ? " t=\"b\"><v>1" : " t=\"b\"><v>0";
            break;
        case CellType::Error:
            m_out += " t=\"e\"><v>";
            appendXml(m_out, *c.text, false);
            break;
        }
        m_out += "</v></c>";
    }

    BookData &m_book;
    const SheetData &m_sheet;
    SharedStrings &m_strings;
    QByteArray m_out;
    quint64 m_textUses = 0;
};

// ---------------------------------------------------------------------------------------------
// A worksheet part rewritten with its edits: every byte outside the rows and cells that change is
// copied as it was. The part is read as the reading reads it, a window at a time within the same
// bounds, and written as it is made, so that saving a sheet takes no more memory than reading it.

class SheetPatcher {
public:
    // `savedAs` is the path the save was asked for, which its refusals name; a part that cannot be read names the
    // workbook it is read from.
    SheetPatcher(BookData &book, SheetData &sheet, const QString &savedAs, ByteSource &in, PartSpill &out,
                 bool &formulaLost)
        : m_book(book), m_sheet(sheet), m_savedAs(savedAs), m_in(in, [this] { settleHeld(); }),
          m_x(m_in, m_book.path, m_sheet.part), m_spill(out), m_out(out.buffer()), m_formulaLost(formulaLost),
          m_formulas(savedAs, sheet)
    {
    }

    void run()
    {
        XmlReader &x = m_x;
        if (x.next() != XmlReader::Token::StartElement || x.name() != "worksheet")
            x.fail(QStringLiteral("no es una hoja de cálculo"));
        m_edit = m_sheet.edits.begin();
        while (x.nextChild()) {
            if (x.name() == "dimension")
                patchDimension(x);
            else if (x.name() == "sheetData")
                patchSheetData(x);
            else
                x.skipElement();
        }
        x.expectEnd();
        copyTo(x.tokenEnd());
        if (m_edit != m_sheet.edits.end())
            x.fail(QStringLiteral("no tiene la sección de filas"));
    }

private:
    void copyTo(qint64 offset)
    {
        m_out.append(m_in.at(m_copied), qsizetype(offset - m_copied));
        skipTo(offset);
        m_spill.settle();
    }
    void skipTo(qint64 offset)
    {
        m_copied = offset;
        m_in.release(offset);
    }

    // While the reader takes more of the part: what it has gone through is written out as it was, or
    // let go within an element that is replaced. Only up to the token it is on: the patcher may still
    // rewrite that one.
    void settleHeld()
    {
        const qint64 through = std::max(m_copied, m_x.tokenBegin());
        if (m_keeping)
            copyTo(through);
        else
            skipTo(through);
    }

    // Passes over the element the reader is on, which is left out of the new part.
    void dropElement(XmlReader &x)
    {
        m_keeping = false;
        x.skipElement();
        m_keeping = true;
    }

    static std::string prefixOf(std::string_view qualified)
    {
        const size_t colon = qualified.rfind(':');
        return colon == std::string_view::npos ? std::string() : std::string(qualified.substr(0, colon + 1));
    }

    bool editInRow(quint32 row) const { return m_edit != m_sheet.edits.end() && rowOf(m_edit->first) == row; }

    void tag(const char *name)
    {
        m_out += m_prefix.c_str();
        m_out += name;
    }

    // The start tag of the current element again, with `r` and `s` set where asked and the row's
    // `spans` hint dropped (it may no longer hold); an empty element written `open` gets a start tag
    // alone, for the children and the end tag that follow.
    void rewriteStartTag(const XmlReader &x, const QByteArray &r, const QByteArray &s, bool dropSpans,
                         bool open = false)
    {
        m_out += '<';
        m_out.append(x.qualifiedName().data(), qsizetype(x.qualifiedName().size()));
        bool wroteR = false, wroteS = false;
        for (const XmlReader::Attribute &a : x.attributes()) {
            std::string_view value = a.raw;
            if (a.name == "r" && a.qualified == "r" && !r.isEmpty()) {
                value = std::string_view(r.constData(), size_t(r.size()));
                wroteR = true;
            } else if (a.name == "s" && a.qualified == "s" && !s.isEmpty()) {
                value = std::string_view(s.constData(), size_t(s.size()));
                wroteS = true;
            } else if (dropSpans && a.qualified == "spans") {
                continue;
            }
            appendAttribute(m_out, a.qualified, value);
        }
        if (!r.isEmpty() && !wroteR)
            m_out += " r=\"" + r + '"';
        if (!s.isEmpty() && !wroteS)
            m_out += " s=\"" + s + '"';
        m_out += x.isEmptyElement() && !open ? "/>" : ">";
    }

    void patchDimension(XmlReader &x)
    {
        const std::string ref = x.decoded(x.attribute("ref"));
        Bounds bounds;
        const size_t colon = ref.find(':');
        quint32 row = 0, column = 0;
        if (parseCellName(std::string_view(ref).substr(0, colon), row, column))
            bounds.add(row, column);
        if (colon != std::string::npos && parseCellName(std::string_view(ref).substr(colon + 1), row, column))
            bounds.add(row, column);
        for (const auto &[key, edit] : m_sheet.edits)
            bounds.add(rowOf(key), columnOf(key));
        copyTo(x.tokenBegin());
        const std::string prefix = prefixOf(x.qualifiedName());
        m_out += '<';
        m_out += prefix.c_str();
        m_out += "dimension ref=\"" + bounds.ref() + "\"/>";
        dropElement(x);
        skipTo(x.tokenEnd());
    }

    void patchSheetData(XmlReader &x)
    {
        m_prefix = prefixOf(x.qualifiedName());
        if (x.isEmptyElement()) {
            copyTo(x.tokenBegin());
            m_out += '<';
            tag("sheetData>");
            writeNewRows(0);
            m_out += "</";
            tag("sheetData>");
            x.next();
            skipTo(x.tokenEnd());
            return;
        }
        quint32 row = 0;
        while (x.nextChild()) {
            if (x.name() != "row") {
                x.skipElement();
                continue;
            }
            bool hasR = false;
            const std::string_view r = x.attribute("r", &hasR);
            const quint32 previous = row;
            if (!placeRow(hasR, r, previous, row))
                x.fail(QStringLiteral("una referencia de fila no válida"));
            if (row <= previous)
                notAsRead();
            if (m_edit != m_sheet.edits.end() && rowOf(m_edit->first) < row) {
                copyTo(x.tokenBegin());
                writeNewRows(row);
            }
            if (editInRow(row)) {
                patchRow(x, row);
            } else if (!hasR) {
                // New rows before it would move a row that counts on its place.
                copyTo(x.tokenBegin());
                rewriteStartTag(x, QByteArray::number(row), {}, false);
                skipTo(x.tokenEnd());
                keepRow(x, row);
            } else {
                keepRow(x, row);
            }
        }
        copyTo(x.tokenBegin());
        writeNewRows(0);
    }

    // Rows that only edits make, up to (not including) `beforeRow`; 0 writes them all.
    void writeNewRows(quint32 beforeRow)
    {
        while (m_edit != m_sheet.edits.end() && (beforeRow == 0 || rowOf(m_edit->first) < beforeRow)) {
            const quint32 row = rowOf(m_edit->first);
            m_out += '<';
            tag("row r=\"");
            appendNumber(m_out, row);
            m_out += "\">";
            while (editInRow(row))
                writeNextEdit(row);
            m_out += "</";
            tag("row>");
            m_spill.settle();
        }
    }

    void patchRow(XmlReader &x, quint32 row)
    {
        copyTo(x.tokenBegin());
        // A row written as an empty element gets its cells and an end tag.
        rewriteStartTag(x, QByteArray::number(row), {}, true, true);
        skipTo(x.tokenEnd());
        const std::string rowName(x.qualifiedName());
        if (x.isEmptyElement()) {
            x.next();
            while (editInRow(row))
                writeNextEdit(row);
            m_out += "</" + QByteArray(rowName.c_str()) + '>';
            return;
        }
        quint32 column = 0;
        while (x.nextChild()) {
            if (x.name() != "c") {
                x.skipElement();
                continue;
            }
            bool hasR = false;
            column = nextColumn(x, row, column, hasR);
            while (editInRow(row) && columnOf(m_edit->first) < column) {
                copyTo(x.tokenBegin());
                writeNextEdit(row);
            }
            quint32 style = 0;
            parseIndex(x.attribute("s"), style); // as the reader took it
            if (editInRow(row) && columnOf(m_edit->first) == column) {
                const Edit &edit = (m_edit++)->second;
                if (edit.hasValue) {
                    copyTo(x.tokenBegin());
                    skipOldCell(x, row, column);
                    writeEditCell(row, column, style, edit);
                    skipTo(x.tokenEnd());
                    continue;
                }
                const quint32 filled = m_book.styles.withFill(style, edit.fill);
                copyTo(x.tokenBegin());
                QByteArray r;
                appendRef(r, row, column);
                rewriteStartTag(x, r, QByteArray::number(filled), false);
                skipTo(x.tokenEnd());
            } else if (!hasR) {
                copyTo(x.tokenBegin());
                QByteArray r;
                appendRef(r, row, column);
                rewriteStartTag(x, r, {}, false);
                skipTo(x.tokenEnd());
            }
            keepCell(x, row, column);
        }
        copyTo(x.tokenBegin());
        while (editInRow(row))
            writeNextEdit(row);
    }

    // The column of the cell the reader is on, in `row` after `column`. A cell of another row, or one not after
    // the one before it, is not in the sheet as it was read: the reading orders a sheet that is not in order
    // before it is patched.
    quint32 nextColumn(const XmlReader &x, quint32 row, quint32 column, bool &hasR) const
    {
        const std::string_view ref = x.attribute("r", &hasR);
        quint32 cellRow = 0, cellColumn = 0;
        if (!placeCell(hasR, ref, row, column, cellRow, cellColumn))
            x.fail(QStringLiteral("una referencia de celda no válida"));
        if (cellRow != row || cellColumn <= column)
            notAsRead();
        return cellColumn;
    }

    [[noreturn]] void notAsRead() const
    {
        cannotSave(m_savedAs, QStringLiteral("la hoja %1 ya no está como se leyó").arg(m_sheet.name));
    }

    // A row without edits: passed over as it is, unless the formulas of its cells may have to be written anew or told.
    void keepRow(XmlReader &x, quint32 row)
    {
        if (!m_formulas.pending() && !m_formulas.watches(row)) {
            x.skipElement();
            return;
        }
        quint32 column = 0;
        while (x.nextChild()) {
            if (x.name() != "c") {
                x.skipElement();
                continue;
            }
            bool hasR = false;
            column = nextColumn(x, row, column, hasR);
            keepCell(x, row, column);
        }
    }

    // The content of a cell that is kept, its start tag gone through: as it is, but for a formula whose group
    // lost its first cell, which the cell is given as one of its own.
    void keepCell(XmlReader &x, quint32 row, quint32 column)
    {
        if (!m_formulas.pending() && !m_formulas.watches(row)) {
            x.skipElement();
            return;
        }
        std::string formula;
        while (x.nextChild()) {
            if (x.name() != "f") {
                x.skipElement();
                continue;
            }
            const FormulaTag tag = formulaTag(x);
            m_formulas.kept(row, column, tag);
            if (!m_formulas.formulaOf(row, column, tag, formula)) {
                x.skipElement();
                continue;
            }
            copyTo(x.tokenBegin());
            m_out += '<';
            const std::string_view name = x.qualifiedName();
            m_out.append(name.data(), qsizetype(name.size()));
            // What else the formula says (that it is computed every time, ...) stays; what made it part of the
            // group goes.
            for (const XmlReader::Attribute &a : x.attributes()) {
                if (a.qualified == "t" || a.qualified == "si" || a.qualified == "ref")
                    continue;
                appendAttribute(m_out, a);
            }
            m_out += '>';
            appendXml(m_out, formula);
            m_out += "</";
            m_out.append(name.data(), qsizetype(name.size()));
            m_out += '>';
            dropElement(x);
            skipTo(x.tokenEnd());
        }
    }

    static FormulaTag formulaTag(const XmlReader &x)
    {
        FormulaTag tag;
        tag.type = x.attribute("t");
        tag.ref = x.attribute("ref", &tag.hasRef);
        tag.si = x.attribute("si", &tag.hasSi);
        return tag;
    }

    // Passes over a cell whose value is replaced, noting whether a formula goes with it, and keeping the text of
    // a group of formulas it is the first cell of for the group's other cells.
    void skipOldCell(XmlReader &x, quint32 row, quint32 column)
    {
        m_keeping = false;
        while (x.nextChild()) {
            if (x.name() != "f") {
                x.skipElement();
                continue;
            }
            m_formulaLost = true;
            const std::optional<quint32> group = m_formulas.replacing(row, column, formulaTag(x));
            if (!group) {
                x.skipElement();
                continue;
            }
            std::string text;
            x.readElementText([&](std::string_view piece) {
                if (qsizetype(text.size() + piece.size()) > m_formulas.textRoom())
                    m_formulas.textsTooLarge();
                text.append(piece);
            });
            m_formulas.replaced(*group, row, column, std::move(text));
        }
        m_keeping = true;
    }

    // A cell that only edits make, for the next edit; it is in `row`.
    void writeNextEdit(quint32 row)
    {
        const auto edit = m_edit++;
        writeEditCell(row, columnOf(edit->first), 0, edit->second);
        m_spill.settle();
    }

    void writeEditCell(quint32 row, quint32 column, quint32 style, const Edit &edit)
    {
        if (edit.hasFill)
            style = m_book.styles.withFill(style, edit.fill);
        m_out += '<';
        tag("c r=\"");
        appendRef(m_out, row, column);
        m_out += '"';
        if (style) {
            m_out += " s=\"";
            appendNumber(m_out, style);
            m_out += '"';
        }
        if (!edit.hasValue || edit.type == CellType::Empty) {
            m_out += "/>";
            return;
        }
        if (edit.type == CellType::Number) {
            m_out += "><";
            tag("v>");
            appendExactNumber(m_out, edit.number);
            m_out += "</";
            tag("v></");
            tag("c>");
            return;
        }
        m_out += " t=\"inlineStr\"><";
        tag("is><");
        tag("t");
        m_out += needsPreserve(edit.text) ? " xml:space=\"preserve\">" : ">";
        appendCellText(m_out, edit.text);
        m_out += "</";
        tag("t></");
        tag("is></");
        tag("c>");
    }

    BookData &m_book;
    SheetData &m_sheet;
    const QString &m_savedAs;
    KeptSource m_in;
    XmlReader m_x;
    PartSpill &m_spill;
    QByteArray &m_out;
    bool &m_formulaLost;
    ReplacedFormulas m_formulas;
    qint64 m_copied = 0;
    bool m_keeping = true; // what the reader goes through is written out, not left out
    std::string m_prefix;
    std::map<quint64, Edit>::const_iterator m_edit;
};

QByteArray workbookXml(const BookData &book)
{
    QByteArray out(XmlHead);
    out += "<workbook xmlns=\"";
    out += MainNs;
    out += "\" xmlns:r=\"";
    out += RelNs;
    out += "\"><bookViews><workbookView/></bookViews><sheets>";
    for (size_t i = 0; i < book.sheetData.size(); ++i) {
        const QByteArray n = QByteArray::number(quint64(i + 1));
        out += "<sheet name=\"";
        appendXml(out, book.sheetData[i]->name, true);
        out += "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    }
    out += "</sheets></workbook>";
    return out;
}

void removeRelation(pugi::xml_document &rels, const QString &sourcePart, const QString &target)
{
    pugi::xml_node root = rels.document_element();
    for (pugi::xml_node r = root.first_child(); r;) {
        const pugi::xml_node next = r.next_sibling();
        if (named(r, "Relationship") &&
            resolveTarget(sourcePart, attr(r, "Target")).compare(target, Qt::CaseInsensitive) == 0)
            root.remove_child(r);
        r = next;
    }
}

void removeOverride(pugi::xml_document &types, const QString &part)
{
    pugi::xml_node root = types.document_element();
    for (pugi::xml_node o = root.first_child(); o;) {
        const pugi::xml_node next = o.next_sibling();
        if (named(o, "Override") && attr(o, "PartName").compare(QLatin1Char('/') + part, Qt::CaseInsensitive) == 0)
            root.remove_child(o);
        o = next;
    }
}

} // namespace

void writeWholeWorkbook(BookData &book, SaveTarget &target)
{
    SharedStrings strings;
    quint64 uses = 0;
    std::vector<PartData> parts;
    QByteArray types(XmlHead);
    types +=
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)";
    QByteArray rels(XmlHead);
    rels += "<Relationships xmlns=\"";
    rels += PackageRelNs;
    rels += "\">";
    for (size_t i = 0; i < book.sheetData.size(); ++i) {
        const QByteArray n = QByteArray::number(quint64(i + 1));
        WholeSheetWriter writer(book, *book.sheetData[i], strings);
        parts.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1), writer.xml()});
        uses += writer.textUses();
        types += R"(<Override PartName="/xl/worksheets/sheet)" + n +
                 R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)";
        rels +=
            R"(<Relationship Id="rId)" + n +
            R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" +
            n + R"(.xml"/>)";
    }
    const QByteArray next = QByteArray::number(quint64(book.sheetData.size() + 1));
    const QByteArray after = QByteArray::number(quint64(book.sheetData.size() + 2));
    rels += R"(<Relationship Id="rId)" + next + R"(" Type=")" + StylesType + R"(" Target="styles.xml"/>)";
    rels +=
        R"(<Relationship Id="rId)" + after +
        R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    rels += "</Relationships>";
    types += R"(<Override PartName="/xl/styles.xml" ContentType=")" + QByteArray(StylesContentType) + R"("/>)";
    types +=
        R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)";
    types += "</Types>";

    QByteArray rootRels(XmlHead);
    rootRels += "<Relationships xmlns=\"";
    rootRels += PackageRelNs;
    rootRels +=
        R"("><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

    parts.insert(parts.begin(), {{QStringLiteral("[Content_Types].xml"), types},
                                 {QStringLiteral("_rels/.rels"), rootRels},
                                 {QStringLiteral("xl/workbook.xml"), workbookXml(book)},
                                 {QStringLiteral("xl/_rels/workbook.xml.rels"), rels}});
    parts.push_back({QStringLiteral("xl/styles.xml"), book.styles.save()});
    parts.push_back({QStringLiteral("xl/sharedStrings.xml"), strings.xml(uses)});
    writePackage(target, parts);
    book.styles.markSaved();
}

bool BookData::hasChanges() const
{
    return styles.changed() || std::any_of(sheetData.begin(), sheetData.end(),
                                           [](const SheetData *sheet) { return !sheet->edits.empty(); });
}

void updateWorkbookPackage(BookData &book, SaveTarget &target)
{
    const QString &path = target.path();
    // Nothing to write over the file read: nothing is asked of it, nor said.
    if (!book.hasChanges() && book.held && target.isFile(book.held->file))
        return;
    // Without a stamp of the file read, nothing tells that the parts it keeps are those read.
    if (!book.held)
        target.refuseUnlessHeld(book.held);
    const HeldFile base = *book.held;
    std::vector<PartData> parts;
    // The files of the parts that went on in one are the package's until it is written, and go with it.
    std::vector<std::unique_ptr<PartSpill>> spills;
    QStringList removed;
    bool formulaLost = false;
    for (const SheetData *sheet : book.sheetData)
        refuseValuesWithinSpans(path, *sheet);
    target.begin();
    {
        // The file opened is the one read: the parts kept come from it. One gone or changed since is said so, rather
        // than as a file that would not open.
        std::optional<ZipReader> opened;
        try {
            // Refusals of the workbook read name it as the user did, also where it is saved as another.
            opened.emplace(base.file, book.path);
        } catch (const SheetError &) {
            target.refuseUnlessAsRead(base);
            throw;
        }
        target.refuseUnlessAsRead(base);
        const ZipReader &zip = *opened;
        for (SheetData *sheet : book.sheetData) {
            if (sheet->edits.empty())
                continue;
            std::unique_ptr<ByteSource> original = zip.stream(sheet->part);
            qint64 size = zip.statedSize(sheet->part);
            if (!sheet->inOrder)
                original = orderedSheet(*original, path, *sheet, size);
            const qint64 expected = size + qint64(sheet->edits.size()) * 80;
            PartSpill &spill = *spills.emplace_back(std::make_unique<PartSpill>(path, target, sheet->part, expected));
            SheetPatcher(book, *sheet, path, *original, spill, formulaLost).run();
            parts.push_back(spill.finish());
        }
        const bool addStyles = book.styles.changed() && book.stylesPart.isEmpty();
        const bool dropCalcChain = formulaLost && !book.calcChainPart.isEmpty();
        if (addStyles || dropCalcChain) {
            // The package's lists of parts and of the workbook's relationships follow the parts.
            const QString relsPart = relsPartOf(book.workbookPart);
            pugi::xml_document rels;
            pugi::xml_document types;
            if (zip.contains(relsPart))
                parsePart(rels, zip.read(relsPart), path, relsPart);
            else
                rels.load_string(
                    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)");
            parsePart(types, zip.read(QStringLiteral("[Content_Types].xml")), path,
                      QStringLiteral("[Content_Types].xml"));
            if (dropCalcChain) {
                // A formula replaced by a value would leave the calculation order naming a cell
                // without one; the spreadsheet rebuilds the order when it is missing.
                removeRelation(rels, book.workbookPart, book.calcChainPart);
                removeOverride(types, book.calcChainPart);
                removed << book.calcChainPart;
            }
            if (addStyles) {
                book.stylesPart = resolveTarget(book.workbookPart, QStringLiteral("styles.xml"));
                // The ids in use are gathered once: a workbook may have thousands of relationships.
                std::set<std::string, std::less<>> ids;
                for (const pugi::xml_node &n : rels.document_element().children())
                    ids.emplace(n.attribute("Id").value());
                int id = 1;
                while (ids.count("rIdS" + std::to_string(id)))
                    ++id;
                pugi::xml_node r = appendChild(rels.document_element(), "Relationship");
                r.append_attribute("Id") = ("rIdS" + std::to_string(id)).c_str();
                r.append_attribute("Type") = StylesType;
                r.append_attribute("Target") = "styles.xml";
                pugi::xml_node o = appendChild(types.document_element(), "Override");
                o.append_attribute("PartName") = ("/" + book.stylesPart.toStdString()).c_str();
                o.append_attribute("ContentType") = StylesContentType;
            }
            parts.push_back({relsPart, serialize(rels)});
            parts.push_back({QStringLiteral("[Content_Types].xml"), serialize(types)});
        }
        if (book.styles.changed())
            parts.push_back({book.stylesPart, book.styles.save()});
    }
    updatePackage(target, base, parts, removed);
    if (formulaLost)
        book.calcChainPart.clear();
    // The sheets written are in order now, and a group whose defining cell was replaced is a formula of its own
    // in each of its cells.
    for (SheetData *sheet : book.sheetData) {
        if (sheet->edits.empty())
            continue;
        sheet->inOrder = true;
        std::erase_if(sheet->formulas.groups, [&](const auto &group) {
            const auto edit = sheet->edits.find(group.second.home);
            return edit != sheet->edits.end() && edit->second.hasValue;
        });
    }
    book.styles.markSaved();
}

} // namespace qinv::sheet::detail
