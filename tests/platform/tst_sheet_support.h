#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/sheet/SaveTarget.h"
#include "platform/sheet/SheetError.h"
#include "platform/sheet/Workbook.h"
#include "support/FakeDialogs.h"
#include "support/TestPaths.h"

// Helpers of the workbook tests: fixture files, an independent reader (openpyxl) of what the
// library writes, and a zip writer for hand-made packages, damaged ones included.
namespace sheettest {

inline QString dataFile(const char *name)
{
    return qinv::test::sourceDir() + QStringLiteral("/data/") + QLatin1String(name);
}

inline QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// While it lives, every save calls these at its moments (an empty one: nothing), waits `turnWait` milliseconds for
// another's turn (negative: the program's own wait) and makes in memory a package of at most `heldPackage` bytes where
// it is not made in place (negative: the program's own bound). A call may empty itself, or another.
class SaveMoments final : public qinv::sheet::detail::SaveSteps {
public:
    SaveMoments() { qinv::sheet::detail::setSaveSteps(this); }
    ~SaveMoments() override { qinv::sheet::detail::setSaveSteps(nullptr); }
    SaveMoments(const SaveMoments &) = delete;
    SaveMoments &operator=(const SaveMoments &) = delete;

    std::function<void()> packageWrite;
    std::function<void()> replace;
    std::function<void()> rename;
    int wait = -1;
    qint64 held = -1;

    void beforePackageWrite() override { call(packageWrite); }
    void beforeReplace() override { call(replace); }
    void beforeRename() override { call(rename); }
    int turnWait() const override { return wait < 0 ? SaveSteps::turnWait() : wait; }
    qint64 heldPackage() const override { return held < 0 ? SaveSteps::heldPackage() : held; }

private:
    // Called as a copy: a call may put another in its place.
    static void call(const std::function<void()> &moment)
    {
        if (const std::function<void()> copy = moment)
            copy();
    }
};

// The files and folders in a folder, hidden ones too: what a save left beside the workbook.
inline QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The files and links under a folder and its folders, hidden ones and links that lead nowhere too.
inline QStringList filesUnder(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// What a save that ought to be refused says: the refusal's text, or "saved" where nothing refused it.
template <typename Save> QString refusalOf(Save &&save)
{
    try {
        save();
    } catch (const qinv::sheet::SheetError &e) {
        return e.text();
    }
    return QStringLiteral("saved");
}

// What a save of the workbook at `path` refused for `why` says; without a reason, the sentence ends at the file.
inline QString cannotSave(const QString &path, const QString &why = QString())
{
    const QString file = QDir::toNativeSeparators(path);
    return why.isEmpty() ? QStringLiteral("No se puede guardar el libro %1").arg(file)
                         : QStringLiteral("No se puede guardar el libro %1: %2").arg(file, why);
}

// Whether `box` is what a load whose rows were all sent says when its marks could not be saved into the workbook
// at `path`: an error box that the rows are loaded, and why the file was not written.
inline ::testing::AssertionResult isMarksNotSaved(const qinv::test::Box &box, const QString &path, const QString &why)
{
    const QString text =
        QStringLiteral("Las filas se cargaron; solo las marcas no se pudieron escribir en el libro.\r\n") +
        cannotSave(path, why);
    if (box.text == text && box.title == QStringLiteral("Error") && box.icon == qinv::ui::Icon::Critical)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the box \"" << box.title.toStdString() << "\" (icon " << int(box.icon)
                                         << ") says\n  " << box.text.toStdString() << "\nnot an error box saying\n  "
                                         << text.toStdString();
}

// What openpyxl, a reader that is not ours, finds in each workbook at `paths`, in one run of it (it takes a second
// to start): the sheets, every cell's value, solid fills, bold cells, number formats, column widths, merged ranges
// and the package's entries. Dates come as ISO texts.
inline std::vector<QJsonObject> openpyxlViews(const QStringList &paths)
{
    static const char *const Script = R"PY(
import datetime, json, sys, zipfile
import openpyxl
def view(path):
    wb = openpyxl.load_workbook(path)
    out = {"sheets": wb.sheetnames, "cells": {}, "fills": {}, "bold": {}, "formats": {}, "widths": {}, "merged": {},
           "entries": zipfile.ZipFile(path).namelist()}
    for ws in wb.worksheets:
        cells, fills, bold, formats = {}, {}, {}, {}
        for row in ws.iter_rows():
            for c in row:
                v = c.value
                if isinstance(v, (datetime.datetime, datetime.date, datetime.time)):
                    v = v.isoformat()
                if v is not None:
                    cells[c.coordinate] = v
                if c.fill is not None and c.fill.fill_type == "solid":
                    fills[c.coordinate] = str(c.fill.fgColor.rgb)
                if c.font is not None and c.font.b:
                    bold[c.coordinate] = True
                if c.number_format != "General":
                    formats[c.coordinate] = c.number_format
        out["cells"][ws.title] = cells
        out["fills"][ws.title] = fills
        out["bold"][ws.title] = bold
        out["formats"][ws.title] = formats
        out["widths"][ws.title] = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
        out["merged"][ws.title] = sorted(str(r) for r in ws.merged_cells.ranges)
    return out
print(json.dumps([view(path) for path in sys.argv[1:]]))
)PY";
    std::vector<QJsonObject> views(size_t(paths.size()));
    // The system's interpreter, which carries openpyxl; a user's own may not.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), QLatin1String(Script)} + paths);
    // Minutes, not seconds: a large workbook read while the machine builds or runs other tests takes over one.
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << paths.join(u' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return views;
    }
    const QJsonArray read = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
    for (qsizetype i = 0; i < read.size() && i < paths.size(); ++i)
        views[size_t(i)] = read[i].toObject();
    return views;
}

inline QJsonObject openpyxlView(const QString &path)
{
    return openpyxlViews({path}).front();
}

// A zip archive written by hand, so that a test can say exactly what each entry holds and claims.
struct ZipEntry {
    QByteArray name;
    QByteArray data;
    bool deflate = true;
    qint64 declaredSize = -1; // the uncompressed size the headers state; -1 for the true one
    bool badCrc = false;
    bool badDeflate = false; // the deflated bytes start with a block type deflate does not have
};

// A byte at a time through a table: the hostile packages hold hundreds of megabytes.
inline quint32 crc32Of(const QByteArray &data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 crc = i;
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
            t[i] = crc;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

inline QByteArray zipOf(const std::vector<ZipEntry> &entries)
{
    auto le16 = [](QByteArray &out, quint32 v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    };
    auto le32 = [&](QByteArray &out, quint32 v) {
        le16(out, v & 0xFFFF);
        le16(out, v >> 16);
    };
    QByteArray body;
    QByteArray central;
    for (const ZipEntry &e : entries) {
        QByteArray stored = e.data;
        if (e.deflate) {
            // qCompress gives a length, a zlib header, the raw deflate data and a checksum.
            const QByteArray z = qCompress(e.data, 9);
            stored = z.mid(6, z.size() - 10);
            if (e.badDeflate)
                stored[0] = char(0xFF);
        }
        const quint32 crc = crc32Of(e.data) ^ (e.badCrc ? 0x5A5A5A5Au : 0u);
        const auto size = quint32(e.declaredSize >= 0 ? e.declaredSize : e.data.size());
        const auto offset = quint32(body.size());
        auto header = [&](QByteArray &out, bool centralRecord) {
            le32(out, centralRecord ? 0x02014b50 : 0x04034b50);
            if (centralRecord)
                le16(out, 20);
            le16(out, 20);
            le16(out, 0);
            le16(out, e.deflate ? 8 : 0);
            le16(out, 0);
            le16(out, 0x21);
            le32(out, crc);
            le32(out, quint32(stored.size()));
            le32(out, size);
            le16(out, quint32(e.name.size()));
            le16(out, 0);
            if (centralRecord) {
                le16(out, 0);
                le16(out, 0);
                le16(out, 0);
                le32(out, 0);
                le32(out, offset);
            }
            out += e.name;
        };
        header(body, false);
        body += stored;
        header(central, true);
    }
    // Appended, not concatenated: a concatenation copies a byte at a time in a build without optimization.
    QByteArray out = body;
    out += central;
    le32(out, 0x06054b50);
    le16(out, 0);
    le16(out, 0);
    le16(out, quint32(entries.size()));
    le16(out, quint32(entries.size()));
    le32(out, quint32(central.size()));
    le32(out, quint32(body.size()));
    le16(out, 0);
    return out;
}

// The package `zip`, as zipOf writes it, made exactly `size` bytes long by a comment of the archive's own (at most
// 65,535 bytes); a failure where it takes more.
inline QByteArray paddedTo(QByteArray zip, qint64 size)
{
    const qint64 comment = size - zip.size();
    if (comment < 0 || comment > 0xFFFF) {
        ADD_FAILURE() << "a package of " << zip.size() << " bytes cannot be padded to " << size;
        return zip;
    }
    // The comment's length ends the archive's last record.
    zip[zip.size() - 2] = char(comment & 0xFF);
    zip[zip.size() - 1] = char(comment >> 8);
    zip.append(QByteArray(qsizetype(comment), ' '));
    return zip;
}

// Writes `bytes`, as many as the file holds, over the file at `path` in place and gives it back the time it was last
// written: a change neither its size nor its time show, as only a program that meant to hide it would make.
inline void rewriteUnseen(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat before = {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    ASSERT_EQ(qint64(before.st_size), bytes.size()) << "the file keeps its size";
    putBytes(path, bytes);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
}

inline const char *const MainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// The parts of a one-sheet workbook around `sheetXml`; `extra` parts are added (or replace).
inline std::vector<ZipEntry> workbookParts(const QByteArray &sheetXml, const std::vector<ZipEntry> &extra = {})
{
    std::vector<ZipEntry> parts = {
        {"[Content_Types].xml",
         R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
         R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
         R"(<Default Extension="xml" ContentType="application/xml"/>)"
         R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
         R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
         R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
         R"(</Types>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
         R"(</Relationships>)"},
        {"xl/workbook.xml",
         R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
         R"(<sheets><sheet name="Hoja1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
         R"(</Relationships>)"},
        {"xl/sharedStrings.xml",
         R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>uno</t></si></sst>)"},
        {"xl/worksheets/sheet1.xml", sheetXml},
    };
    for (const ZipEntry &e : extra) {
        auto same = std::find_if(parts.begin(), parts.end(), [&](const ZipEntry &p) { return p.name == e.name; });
        if (same != parts.end())
            *same = e;
        else
            parts.push_back(e);
    }
    return parts;
}

inline QByteArray sheetWithRows(const QByteArray &rows)
{
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

// The parts of a one-sheet workbook as a spreadsheet writes one that holds formulas: with the calculation
// chain, the order in which it computes them.
inline std::vector<ZipEntry> partsWithCalcChain(const QByteArray &sheetXml)
{
    std::vector<ZipEntry> parts = workbookParts(sheetXml);
    for (ZipEntry &p : parts) {
        if (p.name == "xl/_rels/workbook.xml.rels")
            p.data.replace(
                "</Relationships>",
                R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>)");
        if (p.name == "[Content_Types].xml")
            p.data.replace(
                "</Types>",
                R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>)");
    }
    parts.push_back(
        {"xl/calcChain.xml", "<calcChain xmlns=\"" + QByteArray(MainNs) + R"("><c r="B1" i="1"/></calcChain>)"});
    return parts;
}

inline QByteArray sheetWithFormulas(const QByteArray &rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           "<worksheet xmlns=\"" +
           QByteArray(MainNs) + R"("><dimension ref="A1:J6"/><sheetData>)" + rows + "</sheetData></worksheet>";
}

// The cases of the heavy tables are tests of their own, so that the test runs can spread them over the
// processors. Each case is named after its description: "six million cells in two sheets" is
// SixMillionCellsInTwoSheets.
inline std::string caseName(const char *what)
{
    std::string name;
    bool wordStart = true;
    for (const char *c = what; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '\'')
            continue; // "an element's name" is AnElementsName
        if (std::isalnum(byte) && byte < 0x80) {
            name += wordStart ? char(std::toupper(byte)) : char(byte);
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for a table of cases that have a `what`.
inline constexpr auto ByWhat = [](const auto &info) { return caseName(info.param.what); };

// A workbook of one sheet whose A1 holds "SKU" and A2 `sku`.
inline QByteArray workbookWith(int sku)
{
    return zipOf(workbookParts(sheetWithRows(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>SKU</t></is></c></row>)"
                                             R"(<row r="2"><c r="A2"><v>)" +
                                             QByteArray::number(sku) + "</v></c></row>")));
}

// What B2 of the first sheet of the workbook at `file` holds: the mark a save wrote there.
inline QString markIn(const QString &file)
{
    return qinv::sheet::Workbook::open(file).sheet(1).text(2, 2);
}

} // namespace sheettest
