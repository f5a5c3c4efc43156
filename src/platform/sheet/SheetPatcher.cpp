#include "platform/sheet/SheetPatcher.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/sheet/CellPlace.h"
#include "platform/sheet/CellXml.h"
#include "platform/sheet/FormulaGroups.h"
#include "platform/sheet/PartSpill.h"
#include "platform/sheet/PartXml.h"
#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "platform/sheet/XmlMarkup.h"
#include "platform/sheet/XmlStream.h"

namespace qinv::sheet::detail {

namespace {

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
        bool hasR = false;
        while (nextCell(x, row, column, hasR)) {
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

    // Goes to the next cell of `row`, passing over whatever else the row holds, its column after `column` and whether
    // it states its place (`hasR`); false at the row's end.
    bool nextCell(XmlReader &x, quint32 row, quint32 &column, bool &hasR) const
    {
        while (x.nextChild()) {
            if (x.name() == "c") {
                column = nextColumn(x, row, column, hasR);
                return true;
            }
            x.skipElement();
        }
        return false;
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
        bool hasR = false;
        while (nextCell(x, row, column, hasR))
            keepCell(x, row, column);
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

} // namespace

void patchSheet(BookData &book, SheetData &sheet, const QString &savedAs, ByteSource &in, PartSpill &out,
                bool &formulaLost)
{
    SheetPatcher(book, sheet, savedAs, in, out, formulaLost).run();
}

} // namespace qinv::sheet::detail
