/*
 * Writes a workbook out in one of two ways: whole, from its cells, or by patching only the changed
 * parts of the package it was read from. writeWholeWorkbook builds every part as text. Each sheet
 * goes through WholeSheetWriter, which merges the stored cells with their edits in key order and
 * passes every text cell to one SharedStrings, whose part is built last because its indices are
 * handed out while the sheets are written. updateWorkbookPackage instead reopens the file that was
 * read and streams each edited sheet through the patcher into a spill. It rewrites the
 * relationship and content type lists only when a styles part is added or the calculation chain is
 * dropped, then hands the new parts and the removed ones to updatePackage with the held base. Both
 * mark the styles saved only after the package is written.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QHash>

#include "platform/sheet/CellPlace.h"
#include "platform/sheet/CellXml.h"
#include "platform/sheet/FormulaGroups.h"
#include "platform/sheet/PartSpill.h"
#include "platform/sheet/PartXml.h"
#include "platform/sheet/Refusals.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/SheetModel.h"
#include "platform/sheet/SheetOrder.h"
#include "platform/sheet/SheetPatcher.h"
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

// ---------------------------------------------------------------------------------------------
// A workbook written whole from its cells.

class SharedStrings {
public:
    // Returns the index of `text`, adding it at the end the first time it is met, so equal texts
    // share one index: "a", "b", "a" give 0, 1, 0.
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
    // `count` is the number of cells that refer to a string, passed in by the caller, and
    // `uniqueCount` is the number of distinct texts. The texts are written in the order their
    // indices were handed out, so each index names its own entry.
    QByteArray xml(quint64 uses) const
    {
        QByteArray out(XmlHead);
        out += "<sst xmlns=\"";
        out += MainNs;
        out +=
            "\" count=\"" + QByteArray::number(uses) + "\" uniqueCount=\"" + QByteArray::number(m_texts.size()) + "\">";
        for (const QString &t : m_texts) {
            // The preserve attribute is added where needsPreserve asks for it, so that the text's
            // whitespace survives a reading of the part.
            out += needsPreserve(t) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
            appendCellText(out, t);
            out += "</t></si>";
        }
        out += "</sst>";
        return out;
    }

private:
    // Maps each text to its place in m_texts; the two grow together and never shrink.
    QHash<QString, quint32> m_index;
    std::vector<QString> m_texts;
};

// One cell as it is to be written: the stored cell with its edit applied.
struct OutCell {
    quint32 row = 0, column = 0;
    CellType type = CellType::Empty;
    double number = 0;
    // Points at the sheet's own text, at an edit's text, or at this object's own sharedText, so an
    // OutCell holding a shared text must be used where it is and not copied.
    const QString *text = nullptr;
    quint32 style = 0;
    QString sharedText; // a shared string's text, which `text` then points at
};

// Writes one sheet's XML from scratch. The cells are walked twice, once for the used range and
// once to write them, and their texts are numbered in a SharedStrings that is shared by every
// sheet of the book.
class WholeSheetWriter {
public:
    WholeSheetWriter(BookData &book, const SheetData &sheet, SharedStrings &strings)
        : m_book(book), m_sheet(sheet), m_strings(strings)
    {
    }

    // The dimension comes before sheetData, so its range has to be known before any cell is
    // written; that is why a first pass only gathers the bounds.
    QByteArray xml()
    {
        Bounds bounds;
        forEachCell([&](const OutCell &c) { bounds.add(c.row, c.column); });
        // This reserves about 40 bytes a cell plus 1024 for the head and tail: 1000 cells and 10
        // edits reserve 41,424 bytes.
        m_out.reserve(qsizetype(m_sheet.cells.size() + m_sheet.edits.size()) * 40 + 1024);
        m_out += XmlHead;
        m_out += "<worksheet xmlns=\"";
        m_out += MainNs;
        m_out += "\" xmlns:r=\"";
        m_out += RelNs;
        // A sheet with no cell to write states A1 as its range.
        m_out += "\"><dimension ref=\"" + (bounds.empty() ? QByteArray("A1") : bounds.ref()) + "\"/>";
        writeColumns();
        m_out += "<sheetData>";
        // 0 stands for "no row open", which relies on no cell having row 0.
        quint32 openRow = 0;
        forEachCell([&](const OutCell &c) {
            // A row element is opened whenever the row changes, and the one before it is closed
            // first.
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

    // The number of text cells written as shared strings, which the caller sums into the shared
    // string list's count.
    quint64 textUses() const { return m_textUses; }

private:
    // Merges two sequences that are both ordered by cell key: the stored cells and the edits,
    // which are keyed by cellKey. A side that has run out stands at ~0, so the other side always
    // wins. At an equal key both are taken, the cell serving as the base and the edit applied over
    // it. For cells at 5 and 9 and edits at 5 and 7, the cells come out as 5 (cell with edit), 7
    // (edit on an empty cell), 9 (cell).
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
            // True only when the edit is at this place: if the edits have run out, editAt is ~0
            // while cellAt is smaller.
            if (editAt == std::min(cellAt, editAt)) {
                const Edit &e = edit->second;
                if (e.hasValue) {
                    out.type = e.type;
                    out.number = e.number;
                    out.text = &e.text;
                }
                // A fill is applied over whatever style the cell has at this point, the stored one
                // or the default.
                if (e.hasFill)
                    out.style = m_book.styles.withFill(out.style, e.fill);
                ++edit;
            }
            // A cell left empty and unstyled is not written, so an edit that clears a cell drops
            // it from the sheet.
            if (out.type != CellType::Empty || out.style != 0)
                visit(out);
        }
    }

    // Each column with a positive width gets its own col element, with index 0 written as column
    // 1; when no width is positive, no cols element is written at all.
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

    // Own texts and shared texts are both written as shared strings (t="s"). An error's text is
    // the only text written inside the cell. An empty cell reaches this point only because it has
    // a style, and it is closed with no value.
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
            // Any nonzero number counts as true.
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

// Sheets are numbered from 1 in their order here; sheetId and r:id both use i+1, matching the
// relationship writeWholeWorkbook gives sheet i+1.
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
        // The next sibling is taken before `r` may be removed, because a removed node no longer
        // leads to it.
        const pugi::xml_node next = r.next_sibling();
        // A relationship is matched by its target resolved against `sourcePart`, ignoring case,
        // and every match is removed.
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
        // PartName carries a leading slash that the stored part names lack.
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
    // Sheets take rId1 to rIdN, styles take N+1 and shared strings N+2: with 3 sheets, styles is
    // rId4 and shared strings rId5.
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

    // The package's lists and the workbook part are placed ahead of the sheets.
    parts.insert(parts.begin(), {{QStringLiteral("[Content_Types].xml"), types},
                                 {QStringLiteral("_rels/.rels"), rootRels},
                                 {QStringLiteral("xl/workbook.xml"), workbookXml(book)},
                                 {QStringLiteral("xl/_rels/workbook.xml.rels"), rels}});
    parts.push_back({QStringLiteral("xl/styles.xml"), book.styles.save()});
    // This must come after every sheet is written, since writing them is what fills `strings` and
    // `uses`.
    parts.push_back({QStringLiteral("xl/sharedStrings.xml"), strings.xml(uses)});
    writePackage(target, parts);
    // If writePackage throws, this is never reached, and the styles stay marked as changed.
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
    // The file and stamp read from are kept as they are for the whole save.
    const HeldFile base = *book.held;
    std::vector<PartData> parts;
    // The files of the parts that went on in one are the package's until it is written, and go with it.
    std::vector<std::unique_ptr<PartSpill>> spills;
    QStringList removed;
    bool formulaLost = false;
    // Every sheet is checked before target.begin is called.
    for (const SheetData *sheet : book.sheetData)
        refuseValuesWithinSpans(path, *sheet);
    target.begin();
    {
        // The file opened is the one read: the parts kept come from it. One gone or changed since is said so, rather
        // than as a file that would not open.
        std::optional<ZipReader> opened;
        // If the file cannot be opened, refuseUnlessAsRead is given the chance to report it as
        // gone or changed; when it does not refuse, the open error is rethrown.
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
            // Only edited sheets are given a new part here.
            if (sheet->edits.empty())
                continue;
            std::unique_ptr<ByteSource> original = zip.stream(sheet->part);
            qint64 size = zip.statedSize(sheet->part);
            // A sheet whose rows or cells were read out of order is streamed through orderedSheet,
            // with its size passed along, before it is patched.
            if (!sheet->inOrder)
                original = orderedSheet(*original, path, *sheet, size);
            // This adds 80 bytes an edit to the stated size: a 100,000-byte sheet with 50 edits
            // expects 104,000.
            const qint64 expected = size + qint64(sheet->edits.size()) * 80;
            // The spill is kept in `spills`, so that its file outlives the loop until
            // updatePackage has written the package.
            PartSpill &spill = *spills.emplace_back(std::make_unique<PartSpill>(path, target, sheet->part, expected));
            patchSheet(book, *sheet, path, *original, spill, formulaLost);
            parts.push_back(spill.finish());
        }
        // A new styles part is needed only when the styles changed and the package had none.
        const bool addStyles = book.styles.changed() && book.stylesPart.isEmpty();
        const bool dropCalcChain = formulaLost && !book.calcChainPart.isEmpty();
        if (addStyles || dropCalcChain) {
            // The package's lists of parts and of the workbook's relationships follow the parts.
            const QString relsPart = relsPartOf(book.workbookPart);
            pugi::xml_document rels;
            pugi::xml_document types;
            // A workbook without a relationships part starts from an empty list.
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
                // This picks the first rIdS<n> not already in use: with rIdS1 and rIdS2 taken,
                // rIdS3.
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
        // The styles part is written whenever the styles changed, whether it already existed or
        // was added above.
        if (book.styles.changed())
            parts.push_back({book.stylesPart, book.styles.save()});
    }
    // The book's state is brought up to date only after the package is written, so a failed write
    // leaves it as it was.
    updatePackage(target, base, parts, removed);
    if (formulaLost)
        book.calcChainPart.clear();
    // The sheets written are in order now, and a group whose defining cell was replaced is a formula of its own
    // in each of its cells.
    for (SheetData *sheet : book.sheetData) {
        if (sheet->edits.empty())
            continue;
        sheet->inOrder = true;
        // A formula group is removed once an edit has given its home cell a value.
        std::erase_if(sheet->formulas.groups, [&](const auto &group) {
            const auto edit = sheet->edits.find(group.second.home);
            return edit != sheet->edits.end() && edit->second.hasValue;
        });
    }
    book.styles.markSaved();
}

} // namespace qinv::sheet::detail
