/*
 * Checks that broken, hostile or out-of-range input to the spreadsheet layer always ends in a
 * `SheetError` whose Spanish text names the fault, never in a crash or wrong cells. Most cases
 * build an xlsx in memory from a sound set of parts (`workbookParts`, `zipOf`) with one thing
 * spoiled. Each is written to a temporary file, opened with `Workbook::open` and read at a cell,
 * and the error text is matched in part or in full. Legacy files, the legacy reader's record
 * stream (`readLegacyOutput`) and cell bounds on an in-memory `Workbook` are covered the same way.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QTemporaryDir>

#include "platform/sheet/SheetModel.h"
#include "platform/sheet/Workbook.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
using namespace sheettest;

namespace {

// The unspoiled baseline: one row whose A1 points at shared text 0, which the soundness test below
// expects to read "uno".
QByteArray validWorkbook()
{
    // Only the sheet part is given here; every other part comes from `workbookParts`' defaults.
    return zipOf(workbookParts(sheetWithRows(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")));
}

// Entity expansion: ten levels of ten make a billion "lol"s from a few hundred bytes.
const QByteArray Laughs = R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol">)"
                          R"(<!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">)"
                          R"(<!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">)"
                          R"(<!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">)"
                          R"(<!ENTITY lol5 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">)"
                          R"(<!ENTITY lol6 "&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;">)"
                          R"(<!ENTITY lol7 "&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;">)"
                          R"(<!ENTITY lol8 "&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;">)"
                          R"(<!ENTITY lol9 "&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;">]>)";

// Builds a workbook that is sound except for the sheet XML passed in.
QByteArray withSheet(const QByteArray &sheetXml)
{
    return zipOf(workbookParts(sheetXml));
}

// Builds a workbook with an empty sheet and one part passed in beside the defaults, so a single
// part such as `xl/workbook.xml` can carry the fault.
QByteArray withPart(const ZipEntry &part)
{
    return zipOf(workbookParts(sheetWithRows({}), {part}));
}

// Wraps raw cell markup in row 1 of an otherwise sound sheet, so a case states just the bad cell.
QByteArray cellsRow(const QByteArray &cells)
{
    return withSheet(sheetWithRows("<row r=\"1\">" + cells + "</row>"));
}

// One row of the damaged-file table. Bytes are built lazily, so the large inputs exist only while
// their case runs.
struct CaseSheetDamaged {
    const char *what;
    // A null function makes the loop skip writing, which is how the missing-file case is reached.
    std::function<QByteArray()> bytes; // null: no file at all
    const char *expected;              // a piece of the error's text
    // By default the case reads sheet 1's A1 as text, so faults found only when cell data is
    // parsed still surface; cases about sheet lookup replace it.
    std::function<void(sheet::Workbook &)> use = [](sheet::Workbook &wb) { wb.sheet(1).text(1, 1); };
};

} // namespace

// Whatever the file holds, opening and reading it either works or ends in a SheetError the user can
// read; none of these may crash, hang, or take the machine's memory.
TEST(SheetDamagedTest, BadFilesGiveAReadableSheetError)
{
    // Two MiB of spaces, far beyond the 300 given beside it in the inflating case; it is captured
    // by reference there, so it must outlive the table.
    const QByteArray big(2 * 1024 * 1024, ' ');
    const CaseSheetDamaged cases[] = {
        {"missing file", nullptr, "No se encuentra el archivo"},
        {"plain text", [] { return QByteArray("IdPresentacion,IdLote\r\n1,2\r\n"); }, "no es un libro de Excel"},
        {"empty file", [] { return QByteArray(); }, "no es un libro de Excel"},
        {"truncated zip", [] { return validWorkbook().left(validWorkbook().size() / 2); }, "está dañado"},
        {"zip that is not a workbook",
         [] {
             // A valid zip with none of a workbook's parts, to tell "not a workbook" apart from
             // "damaged".
             return zipOf({{"nota.txt", "hola"}});
         },
         "no es un libro de Excel"},
        {"package of another kind",
         [] {
             // A package whose root relationship points at a word-processing document, not a
             // workbook; it must be refused as not being one.
             return zipOf(
                 {{"_rels/.rels",
                   R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                   R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
                  {"word/document.xml", R"(<document xmlns="urn:x"/>)"}});
         },
         "no es un libro de Excel"},
        {"entry claiming four gigabytes",
         [] {
             // The size 0xFFFFFFF0 is the "four gigabytes" of the case name; the message "dice
             // ocupar" reports the claim before anything that large is inflated.
             return zipOf(workbookParts({}, {{"xl/worksheets/sheet1.xml", sheetWithRows({}), false, 0xFFFFFFF0LL}}));
         },
         "dice ocupar"},
        // 0xFFFFFFFF says "the size is in the zip64 field", and there is none: libzip says "no such file".
        {"entry whose size points at a missing zip64 field",
         [] {
             return zipOf(workbookParts({}, {{"xl/worksheets/sheet1.xml", sheetWithRows({}), false, 0xFFFFFFFFLL}}));
         },
         "El libro de Excel está dañado"},
        {"entry inflating beyond what it claims",
         [&] {
             // The inflated sheet is about 2 MiB against the 300 given, so reading has to stop at
             // the claim rather than trust it.
             return zipOf(workbookParts({}, {{"xl/worksheets/sheet1.xml", sheetWithRows(big), true, 300}}));
         },
         "más grande de lo que declara"},
        {"entry with a wrong checksum",
         [] {
             // The fifth field set to true spoils the entry's check; the next test shows its exact
             // wording.
             return zipOf(workbookParts({}, {{"xl/worksheets/sheet1.xml", sheetWithRows({}), true, -1, true}}));
         },
         "está dañado"},
        {"entity expansion in a sheet",
         [] { return withSheet(Laughs + sheetWithRows("<row><c><v>&lol9;</v></c></row>").mid(21)); },
         "tipo de documento"},
        {"entity expansion in the workbook part",
         [] {
             // The same entity bomb in a part read whole, not streamed, must be stopped by the
             // same DOCTYPE refusal.
             return withPart({"xl/workbook.xml", Laughs + R"(<workbook xmlns="x">&lol9;</workbook>)"});
         },
         "tipo de documento"},
        {"undefined entity", [] { return cellsRow(R"(<c r="A1" t="inlineStr"><is><t>&lol;</t></is></c>)"); },
         "entidad no definida"},
        // XML allows an attribute once on an element; which of two would be the cell's is anybody's guess.
        {"attribute written twice on a cell", [] { return cellsRow(R"(<c r="A1" r="B2"><v>1</v></c>)"); },
         "dos atributos del mismo nombre"},
        {"attribute written twice among many on a cell",
         [] {
             QByteArray many;
             for (int i = 1; i <= 20; ++i)
                 many += " a" + QByteArray::number(i) + "=\"\"";
             // `a7` appears again after twenty attributes, so the duplicate sits far from its
             // first use and is not next to it.
             return cellsRow(R"(<c r="A1")" + many + R"( a7="x"><v>1</v></c>)");
         },
         "dos atributos del mismo nombre"},
        {"attribute written twice in a part read whole",
         [] {
             // Here the duplicate `name` sits on a `<sheet>` of `xl/workbook.xml`, which is read
             // whole rather than streamed like a sheet.
             return withPart(
                 {"xl/workbook.xml",
                  "<workbook xmlns=\"" + QByteArray(MainNs) +
                      R"(" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                      R"(<sheets><sheet name="Hoja1" name="Otra" sheetId="1" r:id="rId1"/></sheets></workbook>)"});
         },
         "dos atributos del mismo nombre"},
        {"cell beyond the last row", [] { return cellsRow(R"(<c r="XFD1048577"><v>1</v></c>)"); }, "XFD1048577"},
        {"cell beyond the last column", [] { return cellsRow(R"(<c r="XFE1"><v>1</v></c>)"); }, "XFE1"},
        {"row beyond the last row",
         [] { return withSheet(sheetWithRows(R"(<row r="1048577"><c><v>1</v></c></row>)")); },
         "Referencia de celda no válida"},
        {"sheet cut in the middle of a tag",
         [] { return withSheet(sheetWithRows(R"(<row r="1"><c r="A1"><v>1</v></c></row>)").left(120)); },
         "está dañado"},
        {"end tag that does not match", [] { return cellsRow(R"(<c r="A1"><v>1</c></v>)"); }, "no corresponde"},
        {"shared text that is not there", [] { return cellsRow(R"(<c r="A1" t="s"><v>7</v></c>)"); },
         "no se puede leer"},
        {"number that is not one", [] { return cellsRow(R"(<c r="A1"><v>doce</v></c>)"); }, "no se puede leer"},
        // Longer than any tag or value of a workbook, however its text comes in.
        {"number of seventy million digits",
         [] { return cellsRow(R"(<c r="A1"><v>)" + QByteArray(70000000, '1') + "</v></c>"); },
         "un elemento demasiado grande"},
        {"workbook naming a sheet part that is not there",
         [] {
             // Drops the one sheet part while `xl/workbook.xml` still lists `Hoja1`, so the error
             // must name the missing sheet.
             std::vector<ZipEntry> parts = workbookParts({});
             parts.erase(std::remove_if(parts.begin(), parts.end(),
                                        [](const ZipEntry &e) { return e.name == "xl/worksheets/sheet1.xml"; }),
                         parts.end());
             // `remove_if` only moves the kept parts forward; the `erase` before this is what
             // actually drops the tail.
             return zipOf(parts);
         },
         "falta la hoja Hoja1"},
        {"workbook without worksheets",
         [] {
             return withPart(
                 {"xl/workbook.xml", "<workbook xmlns=\"" + QByteArray(MainNs) + "\"><sheets/></workbook>"});
         },
         "no tiene hojas de cálculo"},
        {"legacy header over garbage",
         []() -> QByteArray { return QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(3000, '\x7F'); },
         "formato antiguo"},
        {"legacy directory naming past its entry", // read out of bounds by the legacy library itself
         []() -> QByteArray {
             // Starts from a readable legacy file and changes just two bytes, so only the
             // directory entry's name size is wrong.
             QByteArray bytes = bytesOf(dataFile("legacy.xls"));
             bytes[1024 + 64] = 0; // the name size of the first directory entry: 1024 bytes
             bytes[1024 + 65] = 4;
             return bytes;
         },
         "formato antiguo"},
        // The legacy library itself crashes on the first and takes over 500 MB for the second.
        {"legacy file that crashes the reading library", [] { return bytesOf(dataFile("crash.xls")); },
         "formato antiguo"},
        {"legacy file claiming a whole sheet of cells", [] { return bytesOf(dataFile("oom.xls")); }, "formato antiguo"},
        {"sheet asked by a name it does not have", validWorkbook, "no tiene la hoja \"Ventas\"",
         [](sheet::Workbook &wb) { wb.sheet(QStringLiteral("Ventas")); }},
        {"sheet asked by a number it does not have", validWorkbook, "no tiene la hoja número 2",
         [](sheet::Workbook &wb) { wb.sheet(2); }},
    };
    // One file path is reused for every case.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const CaseSheetDamaged &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
        // Removing the file first keeps a case from seeing the previous case's bytes; with no
        // bytes function it stays absent.
        QFile::remove(path);
        if (c.bytes)
            putBytes(path, c.bytes());
        try {
            // Errors may come from `open` or from `use`; the same catch takes both.
            sheet::Workbook wb = sheet::Workbook::open(path);
            c.use(wb);
            // Reaching this line means the file was accepted, which every case here counts as a
            // failure.
            ADD_FAILURE() << "no error";
        } catch (const sheet::SheetError &e) {
            // Only a fragment is matched, so the full text is streamed out to show what was said
            // instead.
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.expected))) << e.text().toStdString();
        }
    }
}

// libzip and the XML reader word what they find in English: the user reads it in Spanish, whole, with the
// file and the part it is in.
TEST(SheetDamagedTest, WhatTheLibrariesFindIsSaidInSpanish)
{
    // An opening `<workbook>` tag in the main namespace, used by the cases that spoil what follows
    // it.
    const QByteArray mainNs = QByteArray("<workbook xmlns=\"") + MainNs + "\">";
    const struct {
        const char *what;
        QByteArray bytes;
        // The expected text is compared whole, so each line here must hold the spaces and
        // parentheses exactly.
        const char *says; // what follows the file's name
    } cases[] = {
        {"deflated data that is not deflate's",
         zipOf(workbookParts({}, {{"xl/worksheets/sheet1.xml", sheetWithRows({}), true, -1, false, true}})),
         " (xl/worksheets/sheet1.xml: los datos comprimidos no son válidos)"},
        {"entry with a wrong checksum",
         zipOf(workbookParts({}, {{"xl/worksheets/sheet1.xml", sheetWithRows({}), true, -1, true}})),
         " (xl/worksheets/sheet1.xml: una parte no pasa la comprobación CRC)"},
        {"end tag that does not match, in a part read whole",
         withPart({"xl/workbook.xml", mainNs + "<sheets></workbook></sheets>"}),
         " (una etiqueta de cierre que no corresponde, en xl/workbook.xml)"},
        {"attribute without quotes", withPart({"xl/_rels/workbook.xml.rels", "<Relationships a=b/>"}),
         " (un atributo mal formado, en xl/_rels/workbook.xml.rels)"},
        {"comment never closed", withPart({"xl/workbook.xml", mainNs + "<!-- "}),
         " (un comentario mal formado, en xl/workbook.xml)"},
        {"part without an element", withPart({"xl/workbook.xml", "<?xml version=\"1.0\"?>"}),
         " (una parte vacía, en xl/workbook.xml)"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        putBytes(path, c.bytes);
        try {
            // Opening, picking sheet 1 and reading A1 in one chain reaches both the parts read at
            // open and the sheet read on demand.
            sheet::Workbook::open(path).sheet(1).text(1, 1);
            ADD_FAILURE() << "no error";
        } catch (const sheet::SheetError &e) {
            // Zip-level faults name the part first ("part: why"), while XML faults name it last
            // ("why, en part"), as the table's texts show.
            EXPECT_EQ(e.text(), QStringLiteral("El libro de Excel está dañado: ") + path + QString::fromUtf8(c.says));
        }
    }
}

// A "<!" that opens neither a comment nor a CDATA section is named for what it begins, in a part read whole and
// in a sheet read a window at a time alike; the part ends right after it.
TEST(SheetDamagedTest, AMarkupStartThatIsNoCommentNorCdataIsNamedForWhatItBegins)
{
    const struct {
        const char *start;
        const char *says;
    } cases[] = {
        {"<!-x-->", "un comentario mal formado"},
        {"<!- -->", "un comentario mal formado"},
        {"<!-", "un comentario mal formado"},
        {"<![CDATA x]]>", "una sección CDATA mal formada"},
        {"<![cdata[x]]>", "una sección CDATA mal formada"},
        {"<![CDAT", "una sección CDATA mal formada"},
        {"<![", "una sección CDATA mal formada"},
        {"<!DOCTYPE r>", "una declaración de tipo de documento, que un libro no lleva"},
        {"<!ELEMENT r ANY>", "una etiqueta mal formada"},
        {"<!", "una etiqueta mal formada"},
    };
    const QByteArray workbookStart = QByteArray("<workbook xmlns=\"") + MainNs + "\">";
    // Stripping the closing tags leaves the sheet open inside `sheetData`, so each markup start is
    // met in the middle of cell data.
    const QByteArray sheetStart = sheetWithRows({}).replace("</sheetData></worksheet>", "");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    for (const auto &c : cases) {
        // Each start is tried in both kinds of part, one read whole and one read in windows, and
        // both must word it the same.
        const std::pair<const char *, QByteArray> parts[] = {
            {"xl/workbook.xml", withPart({"xl/workbook.xml", workbookStart + c.start})},
            {"xl/worksheets/sheet1.xml", withSheet(sheetStart + c.start)},
        };
        for (const auto &[part, bytes] : parts) {
            SCOPED_TRACE(std::string(c.start) + " in " + part);
            putBytes(path, bytes);
            try {
                sheet::Workbook::open(path).sheet(1).text(1, 1);
                ADD_FAILURE() << "no error";
            } catch (const sheet::SheetError &e) {
                // For "<!-" the text is e.g. "El libro de Excel está dañado: /tmp/…/libro.xlsx (un
                // comentario mal formado, en xl/workbook.xml)".
                EXPECT_EQ(e.text(), QStringLiteral("El libro de Excel está dañado: %1 (%2, en %3)")
                                        .arg(path, QString::fromUtf8(c.says), QLatin1String(part)));
            }
        }
    }
}

// A sound workbook still opens after all of the above, so the table's fixtures fail for the fault
// each one carries and not for the way they are made.
TEST(SheetDamagedTest, TheHandMadeWorkbookTheTableSpoilsIsSound)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libro.xlsx"));
    putBytes(path, validWorkbook());
    sheet::Workbook wb = sheet::Workbook::open(path);
    // A1 holds shared text 0 in `validWorkbook`, and it must read back as "uno".
    EXPECT_EQ(wb.sheet(1).text(1, 1), QStringLiteral("uno"));
}

// Cell indices are 1-based and bounded by `MaxRows` and `MaxColumns`. Each access just outside,
// and a fill too large, must throw rather than grow the sheet.
TEST(SheetDamagedTest, CellsOutsideTheSheetAreRefused)
{
    // A new, empty `Workbook` is used, so no file is involved and sheet 1 comes from `sheet(1)`
    // itself.
    sheet::Workbook wb;
    sheet::Sheet &s = wb.sheet(1);
    // Palette index 6 is used as a valid colour in the fills, so only the bounds make them fail,
    // while index 57 is refused on its own.
    const std::function<void()> uses[] = {
        [&] { s.setText(0, 1, QStringLiteral("x")); },
        [&] { s.setNumber(sheet::MaxRows + 1, 1, 1); },
        [&] { s.text(1, sheet::MaxColumns + 1); },
        [&] { s.wholeNumber(1, 0); },
        [&] { s.fill(1, 1, 1, sheet::MaxColumns + 1, sheet::Color::palette(6)); },
        [&] { s.fill(1, 1, sheet::MaxRows, 5, sheet::Color::palette(6)); }, // five million cells at once
        [&] { sheet::Color::palette(57); },
    };
    // Each use throws on its own, so one refusal cannot hide a missing check in the others.
    for (const auto &use : uses)
        EXPECT_THROW(use(), sheet::SheetError);
}

namespace {

// The records a legacy reader writes, built by hand.
struct ReaderOutput {
    // Every stream starts with this eight-byte mark; the "another mark" case changes its last
    // byte.
    QByteArray bytes = "QINVXLS1";
    ReaderOutput &sheet(const QByteArray &name) { return tag('S').text(name); }
    // A number record is 15 bytes: the tag, a 4-byte row, a 2-byte column and an 8-byte double.
    ReaderOutput &number(quint32 row, quint16 column, double value) { return tag('N').raw(row).raw(column).raw(value); }
    ReaderOutput &text(quint32 row, quint16 column, const QByteArray &value)
    {
        // A text record is the tag, the row and column as in a number, then a length-prefixed
        // text.
        return tag('T').raw(row).raw(column).text(value);
    }
    ReaderOutput &tag(char t)
    {
        bytes += t;
        return *this;
    }
    // The length is 4 bytes, followed by the text's bytes with no terminator.
    ReaderOutput &text(const QByteArray &value) { return raw(quint32(value.size())).append(value); }
    template <class T> ReaderOutput &raw(T value)
    {
        // Copies the value's bytes as they sit in memory, so the stream uses the host's byte order
        // and the exact sizes of `quint32`, `quint16` and `double`.
        return append(QByteArray(reinterpret_cast<const char *>(&value), sizeof value));
    }
    ReaderOutput &append(const QByteArray &more)
    {
        bytes += more;
        return *this;
    }
};

} // namespace

// What comes back from the reader is checked whole before it becomes sheets: a reader that was cut off
// or wrote nonsense gives the error of a damaged file, never cells out of place.
TEST(SheetDamagedTest, ReaderOutputIsTakenOnlyWhenWholeAndSound)
{
    // One sheet with three cells in row-then-column order: A1 as text, then A2 and E2 as numbers.
    const ReaderOutput sound =
        ReaderOutput().sheet("Plantilla").text(1, 1, "IdPresentacion").number(2, 1, 201).number(2, 5, 0.5);
    {
        qinv::sheet::detail::BookData book;
        // The copy gets the end tag `'E'`, while `sound` itself stays unended for the "no end"
        // case.
        const auto sheets =
            qinv::sheet::detail::readLegacyOutput(book, QStringLiteral("x.xls"), ReaderOutput(sound).tag('E').bytes);
        ASSERT_EQ(sheets.size(), 1U);
        EXPECT_EQ(sheets[0]->name, QStringLiteral("Plantilla"));
        // Text and number cells share one list, while the texts are also gathered in `texts`,
        // which holds just "IdPresentacion".
        ASSERT_EQ(sheets[0]->cells.size(), 3U);
        EXPECT_EQ(sheets[0]->texts, std::vector<QString>{QStringLiteral("IdPresentacion")});
        // The third cell is E2, the last one written, whose value is 0.5.
        EXPECT_EQ(sheets[0]->cells[2].number, 0.5);
    }
    const struct {
        const char *what;
        QByteArray bytes;
        const char *expected;
    } cases[] = {
        {"nothing at all", {}, "formato antiguo"},
        {"another mark", "QINVXLS0" + sound.bytes.mid(8) + 'E', "formato antiguo"},
        {"no end", sound.bytes, "formato antiguo"},
        {"cut inside a cell", sound.bytes.chopped(3), "formato antiguo"},
        {"bytes after the end", ReaderOutput(sound).tag('E').tag('E').bytes, "formato antiguo"},
        {"unknown record", ReaderOutput(sound).tag('?').tag('E').bytes, "formato antiguo"},
        {"cell before any sheet", ReaderOutput().number(1, 1, 1).tag('E').bytes, "formato antiguo"},
        {"row 0", ReaderOutput().sheet("H").number(0, 1, 1).tag('E').bytes, "formato antiguo"},
        {"row past the last", ReaderOutput().sheet("H").number(1048577, 1, 1).tag('E').bytes, "formato antiguo"},
        {"column past the last", ReaderOutput().sheet("H").number(1, 16385, 1).tag('E').bytes, "formato antiguo"},
        {"cells out of order", ReaderOutput(sound).number(1, 2, 1).tag('E').bytes, "formato antiguo"},
        {"text longer than the output",
         ReaderOutput().sheet("H").tag('T').raw(quint32(1)).raw(quint16(1)).raw(quint32(0xFFFFFFF0)).tag('E').bytes,
         "formato antiguo"},
        {"no sheets", ReaderOutput().tag('E').bytes, "no tiene hojas"},
        {"protected workbook", ReaderOutput().tag('P').tag('E').bytes, "protegido con contraseña"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh `BookData`, so a partly filled book from an earlier case cannot
        // affect the next one.
        qinv::sheet::detail::BookData book;
        try {
            qinv::sheet::detail::readLegacyOutput(book, QStringLiteral("x.xls"), c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const sheet::SheetError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.expected))) << e.text().toStdString();
        }
    }
}
