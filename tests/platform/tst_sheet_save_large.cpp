#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <optional>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include "platform/sheet/Workbook.h"
#include "platform/sheet/ZipPackage.h"
#include "support/FileAccessAs.h"
#include "support/FileSizeLimit.h"
#include "tst_memory_peak.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
using namespace memorypeak;
using namespace sheettest;

namespace {

const QByteArray SheetPart = "xl/worksheets/sheet1.xml";
const QString Unfound = QStringLiteral("No existe la presentación");

// The parts of a one-sheet workbook with a styles part whose second format shows dates.
std::vector<ZipEntry> styledParts(const QByteArray &sheetXml)
{
    std::vector<ZipEntry> parts = workbookParts(
        sheetXml,
        {{"xl/styles.xml",
          "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + QByteArray(MainNs) +
              R"("><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
              R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
              R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
              R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
              R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
              R"(<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>)"
              R"(</styleSheet>)"}});
    for (ZipEntry &p : parts) {
        if (p.name == "xl/_rels/workbook.xml.rels")
            p.data.replace(
                "</Relationships>",
                R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
        if (p.name == "[Content_Types].xml")
            p.data.replace(
                "</Types>",
                R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)");
    }
    return parts;
}

// A sheet of `rows` rows of four cells that hold a formula of 2,000 characters and no value, as writers that
// leave the computing to the spreadsheet write them: 8 KB a row that packs to almost nothing, none of them
// a cell the reading keeps. The first row holds a heading and the last a number.
QByteArray formulaSheet(int rows)
{
    const QByteArray cell = "<c><f>" + QByteArray("A1+").repeated(666) + "A1</f></c>";
    const QByteArray row = "<row>" + cell.repeated(4) + "</row>";
    return sheetWithRows(R"(<row><c t="inlineStr"><is><t>IdPresentacion</t></is></c></row>)" + row.repeated(rows - 2) +
                         "<row><c><v>7</v></c></row>");
}

// Line feeds: the sheets below carry none of their own, so that a copy made with them taken out is the
// copy of the sheet without them.
QByteArray padding(qsizetype bytes)
{
    return QByteArray(bytes, '\n');
}

// A sheet of a few rows with `kept` bytes of padding where the save copies the part as it was (between
// elements, between the cells of a row it changes, in a comment, after the root) and `dropped` bytes
// within the cells the save replaces. Pieces of more than the megabyte of the sheet the save holds at a
// time make it write out, or let go of, what it has gone through in the middle of them.
QByteArray paddedSheet(qsizetype kept, qsizetype dropped)
{
    const QByteArray k = padding(kept / 5);
    const QByteArray d = padding(dropped / 2);
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns=")" + QByteArray(MainNs) +
           R"("><dimension ref="A1:B4"/><sheetViews><sheetView workbookViewId="0"/></sheetViews>)" + k +
           R"(<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>IdPresentacion</t></is></c>)"
           R"(<c r="B1" t="inlineStr"><is><t>Cantidad</t></is></c></row>)" +
           k + R"(<row r="2" spans="1:4"><c r="A2"><v>100001</v></c>)" + k + R"(<c r="B2"><v>5</v>)" + d +
           R"(</c><c r="D2" s="1"><v>45000</v></c></row><!--)" + k +
           R"(--><row r="4"><c r="A4"><v>100003</v></c><c r="B4"><f>SUM(A1:A2))" + d +
           R"(</f><v>200004</v></c></row></sheetData></worksheet>)" + k;
}

// The marks the tests make: a number over another and over a formula, a text in a new cell, a new row
// between two and one after the last, a fill across cells there and not there, and three texts of the
// longest a cell holds.
void mark(sheet::Sheet &s)
{
    s.setNumber(2, 2, 6);
    s.setText(2, 3, Unfound);
    s.fill(2, 1, 2, 5, sheet::Color::palette(6));
    for (int column = 1; column <= 3; ++column)
        s.setText(3, column, QString(32767, QChar(u'a' + column)));
    s.setNumber(4, 2, 9);
    s.setText(6, 1, QStringLiteral("Nueva"));
}

QByteArray sheetPartOf(const QString &path)
{
    return sheet::detail::ZipReader(path).read(QString::fromLatin1(SheetPart), sheet::detail::MaxStreamedPart);
}

} // namespace

// A workbook of a few hundred kilobytes whose sheet unpacks to 200 MB reads within a megabyte or two:
// none of its cells but two hold a value. Marking it and saving it takes little more: the sheet is read
// again as the reading reads it and written out as it is made, through a file beside the workbook that is
// gone afterwards. Held whole, as it was, the sheet took twice its size and more.
TEST(SheetSaveLargeTest, ASheetThatUnpacksToHundredsOfMegabytesIsSavedWithinTheMemoryItIsReadIn)
{
    constexpr int Rows = 25000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plantilla.xlsx"));
    putBytes(path, zipOf(styledParts(formulaSheet(Rows))));
    ASSERT_LT(QFileInfo(path).size(), 1024 * 1024);
    ASSERT_GT(sheet::detail::ZipReader(path).statedSize(QString::fromLatin1(SheetPart)), 200LL * 1000 * 1000);

    std::optional<sheet::Workbook> wb;
    const Measure reading = measured([&] {
        wb.emplace(sheet::Workbook::open(path));
        EXPECT_EQ(wb->sheet(1).text(1, 1), QStringLiteral("IdPresentacion"));
        EXPECT_EQ(wb->sheet(1).number(Rows, 1), 7.0);
    });
    ASSERT_EQ(reading.refusal, QString());
    const Measure saving = measured([&] {
        wb->sheet(1).fill(2, 1, 2, 5, sheet::Color::palette(6));
        wb->sheet(1).setText(2, 5, Unfound);
        wb->sheet(1).setNumber(Rows - 1, 2, 8);
        wb->save();
    });
    EXPECT_EQ(saving.refusal, QString());
    // A megabyte of the sheet read, a megabyte or two of the sheet made, and libzip's compression.
    expectPeakBelow(saving, std::max<qint64>(reading.peakRiseKb, 0) + 16 * 1024);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("plantilla.xlsx")});

    sheet::Workbook saved = sheet::Workbook::open(path);
    EXPECT_EQ(saved.sheet(1).text(1, 1), QStringLiteral("IdPresentacion"));
    EXPECT_EQ(saved.sheet(1).text(2, 5), Unfound);
    EXPECT_EQ(saved.sheet(1).number(Rows - 1, 2), 8.0);
    EXPECT_EQ(saved.sheet(1).number(Rows, 1), 7.0);
    EXPECT_EQ(saved.sheet(1).lastRow(), Rows);
}

namespace {

constexpr qsizetype Megabyte = 1024 * 1024;

// Where the save holds the sheet it makes, and the padding that puts it there.
struct Padding {
    const char *what;
    qsizetype kept, dropped;
    bool openpyxl;
};

void PrintTo(const Padding &c, std::ostream *os)
{
    *os << c.what;
}

const Padding Paddings[] = {
    {"held in memory", 4 * Megabyte, 1 * Megabyte, false},
    {"written out from the start", sheet::detail::MaxWholePart + 2 * Megabyte, 4 * Megabyte, true},
    {"written out from where the marks make it grow past what is held", sheet::detail::MaxWholePart - 64 * 1024, 0,
     false},
};

class SheetSaveLargePaddingTest : public testing::TestWithParam<Padding> {};

} // namespace

// Every byte of a sheet that the marks leave alone is copied as it was, wherever the save holds what it
// makes: in memory, in a file from the start (a sheet larger than a part the reading holds whole), or in
// a file from where the marks make it grow past that. Each comes to the sheet saved without the padding,
// and reads the same, to the program and to openpyxl.
TEST_P(SheetSaveLargePaddingTest, ASheetIsSavedTheSameHeldInMemoryOrWrittenOutAPieceAtATime)
{
    const Padding &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString reference = dir.filePath(QStringLiteral("sin-relleno.xlsx"));
    putBytes(reference, zipOf(styledParts(paddedSheet(0, 0))));
    {
        sheet::Workbook wb = sheet::Workbook::open(reference);
        mark(wb.sheet(1));
        wb.save();
    }
    const QByteArray expected = sheetPartOf(reference);

    const QString path = dir.filePath(QStringLiteral("relleno.xlsx"));
    putBytes(path, zipOf(styledParts(paddedSheet(c.kept, c.dropped))));
    {
        sheet::Workbook wb = sheet::Workbook::open(path);
        mark(wb.sheet(1));
        wb.save();
    }
    EXPECT_EQ(filesIn(dir), QStringList({QStringLiteral("relleno.xlsx"), QStringLiteral("sin-relleno.xlsx")}));
    QByteArray saved = sheetPartOf(path);
    EXPECT_EQ(saved.count('\n'), c.kept / 5 * 5);
    saved.replace("\n", "");
    // Compared, not printed: a difference would print megabytes.
    EXPECT_TRUE(saved == expected) << "the sheet saved differs from " << expected.toStdString();

    sheet::Workbook back = sheet::Workbook::open(path);
    sheet::Sheet &s = back.sheet(1);
    EXPECT_EQ(s.number(2, 1), 100001.0);
    EXPECT_EQ(s.number(2, 2), 6.0);
    EXPECT_EQ(s.text(2, 3), Unfound);
    EXPECT_EQ(s.text(3, 3), QString(32767, u'd'));
    EXPECT_EQ(s.number(4, 2), 9.0);
    EXPECT_EQ(s.text(6, 1), QStringLiteral("Nueva"));
    if (c.openpyxl) {
        const QJsonObject expectedView = openpyxlView(reference);
        const QJsonObject view = openpyxlView(path);
        EXPECT_EQ(view.value(QStringLiteral("cells")), expectedView.value(QStringLiteral("cells")));
        EXPECT_EQ(view.value(QStringLiteral("fills")), expectedView.value(QStringLiteral("fills")));
        EXPECT_EQ(view.value(QStringLiteral("formats")), expectedView.value(QStringLiteral("formats")));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SheetSaveLargePaddingTest, testing::ValuesIn(Paddings), ByWhat);

namespace {

const QString PartFileFault = QStringLiteral(
    "el archivo temporal de la parte xl/worksheets/sheet1.xml falta o no tiene lo que se escribió en él; "
    "no se escribió nada");

// Saves `wb`, whose sheet goes on in a file, doing `meanwhile` to that file once the new package is about to be
// written. What the save made is then in a folder of its own beside the workbook, and nowhere else: a save cut short
// there leaves that folder alone.
void saveWithPartFile(sheet::Workbook &wb, const QTemporaryDir &dir,
                      const std::function<void(const QString &)> &meanwhile)
{
    SaveMoments moments;
    moments.packageWrite = [&] {
        const QStringList beside = filesIn(dir);
        ASSERT_EQ(beside.size(), 2) << beside.join(u' ').toStdString();
        const QString own = beside.at(0) == QStringLiteral("plantilla.xlsx") ? beside.at(1) : beside.at(0);
        const QStringList made = filesUnder(dir.filePath(own));
        ASSERT_EQ(made, (QStringList{QStringLiteral("nuevo.xlsx"), QStringLiteral("parte-1.xml")}));
        const QString part = dir.filePath(own + QStringLiteral("/parte-1.xml"));
        ASSERT_GT(QFileInfo(part).size(), sheet::detail::MaxWholePart);
        meanwhile(part);
    };
    wb.save();
}

} // namespace

// A save that fails at any point, before the sheet goes to its file, while it does, after the new
// workbook is whole, or on a sheet that turns out damaged, says why in Spanish, leaves the file as it
// was and no file of its own beside it; the marks stay, and are saved once nothing stops them. A sheet's
// file that is gone when the package is written, or a package whose sheet came out shorter than it was
// made (its file cut short meanwhile), refuses the save: the workbook is never saved with a part missing
// or cut short.
TEST(SheetSaveLargeTest, ASaveThatFailsAnywhereLeavesTheWorkbookWholeAndSaysWhy)
{
    constexpr qsizetype MB = 1024 * 1024;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plantilla.xlsx"));
    const QByteArray sheetXml = paddedSheet(sheet::detail::MaxWholePart + 2 * MB, 4 * MB);
    QByteArray original = zipOf(styledParts(sheetXml));
    QByteArray damaged = zipOf(styledParts(QByteArray(sheetXml).replace("</worksheet>", "")));
    // Both of a size: the damaged one is written in place of the other as a change the save cannot tell.
    const qint64 size = std::max(original.size(), damaged.size());
    original = paddedTo(original, size);
    damaged = paddedTo(damaged, size);
    putBytes(path, original);
    sheet::Workbook wb = sheet::Workbook::open(path);
    mark(wb.sheet(1));

    const auto folderMode = [&](mode_t mode) { return ::chmod(QFile::encodeName(dir.path()).constData(), mode) == 0; };
    // The workbook is one the other user below may write: one the user may not is left as it is before anything.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0);
    const struct {
        const char *what;
        std::function<void()> prepare;
        std::function<void()> save;
        QString says;
    } cases[] = {
        {"a folder the user may not write in", [&] { ASSERT_TRUE(folderMode(0755)); },
         [&] {
             const qinv::test::FileAccessAs user(1234, 2345);
             ASSERT_TRUE(user.isSet());
             wb.save();
         },
         cannotSave(path, QStringLiteral("no se pudo crear el archivo temporal: no hay permiso de acceso"))},
        {"a disk that fills while the sheet goes to its file", [] {},
         [&] {
             const qinv::test::FileSizeLimit limit(4 * MB);
             ASSERT_TRUE(limit.isSet());
             wb.save();
         },
         cannotSave(path, QStringLiteral("no se pudo escribir el archivo temporal: el archivo pasa del tamaño que el "
                                         "disco o el sistema permiten"))},
        {"a workbook of another user's the new one may not replace",
         // Anyone may make files in the folder; only their owners may remove or replace them.
         [&] { ASSERT_TRUE(folderMode(01777)); },
         [&] {
             const qinv::test::FileAccessAs user(1234, 2345);
             ASSERT_TRUE(user.isSet());
             wb.save();
         },
         cannotSave(path, QStringLiteral(
                              "no se pudo poner el archivo nuevo en lugar del anterior: no hay permiso de acceso"))},
        {"the sheet's file taken away before the workbook is written", [] {},
         [&] { saveWithPartFile(wb, dir, [](const QString &part) { ASSERT_TRUE(QFile::remove(part)); }); },
         cannotSave(path, PartFileFault)},
        {"the sheet's file cut short before the workbook is written", [] {},
         [&] {
             saveWithPartFile(wb, dir, [](const QString &part) {
                 QFile file(part);
                 ASSERT_TRUE(file.resize(file.size() / 2));
             });
         },
         cannotSave(path, QStringLiteral("la parte xl/worksheets/sheet1.xml no quedó entera en el libro nuevo; no se "
                                         "escribió nada"))},
        {"a sheet damaged since it was read, past where the save had written, its file's size and time kept",
         [&] { rewriteUnseen(path, damaged); }, [&] { wb.save(); },
         QStringLiteral("El libro de Excel está dañado: %1 (el contenido termina antes de tiempo, en %2)")
             .arg(QDir::toNativeSeparators(path), QString::fromLatin1(SheetPart))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        const QByteArray before = bytesOf(path);
        EXPECT_EQ(refusalOf(c.save), c.says);
        EXPECT_TRUE(bytesOf(path) == before);
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("plantilla.xlsx")});
        ASSERT_TRUE(folderMode(0700));
        rewriteUnseen(path, original);
    }

    wb.save();
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("plantilla.xlsx")});
    sheet::Workbook back = sheet::Workbook::open(path);
    EXPECT_EQ(back.sheet(1).text(2, 3), Unfound);
    EXPECT_EQ(back.sheet(1).number(4, 2), 9.0);
    EXPECT_EQ(back.sheet(1).text(6, 1), QStringLiteral("Nueva"));
}
