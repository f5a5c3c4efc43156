#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/sheet/Workbook.h"
#include "support/DiskKeepingNone.h"
#include "support/FileAccessAs.h"
#include "tst_sheet_support.h"

namespace sheet = qinv::sheet;
using namespace sheettest;

namespace {

// Where a refused save happens: a folder of its own, the workbook opened from it and the path the refusal names.
struct SaveScene {
    QString folder;
    QString opened; // libro.xlsx, unless the row's setting up makes it something else
    QString named;  // the path the workbook is saved to: the opened one, unless the row saves it elsewhere

    QString at(const char *name) const { return folder + u'/' + QLatin1String(name); }
};

struct MarkedCell {
    int row, column;
};

// One save that the program refuses. The folder holds libro.xlsx, a one-sheet workbook as a spreadsheet writes one
// that holds formulas; a row may make the folder ready before the workbook is opened, change it between the opening
// and the save, and save the workbook its own way.
struct RefusedSave {
    const char *what;
    QByteArray rows;               // the rows of libro.xlsx's sheet Hoja1
    std::vector<MarkedCell> marks; // each given the text "marca" before the save
    // Why the save is refused, as the sentence ends after the file; "%1" stands for the folder. Empty where the
    // sentence ends at the file.
    const char *why;
    std::function<void(SaveScene &)> before = {};
    std::function<void(SaveScene &)> meanwhile = {};
    std::function<void(sheet::Workbook &, const SaveScene &)> save = {}; // Workbook::save() unless given
};

QByteArray bookWithRows(const QByteArray &rows)
{
    return zipOf(partsWithCalcChain(sheetWithFormulas(rows)));
}

void makeSymlink(const QString &link, const QString &target)
{
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

// The folder, and the workbook's own file, as a user other than root finds them: every user reaches the folder and
// writes the workbook, only root writes in the folder.
void sharedAsRootsFolder(SaveScene &s)
{
    ASSERT_EQ(::chmod(QFile::encodeName(s.folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(s.opened).constData(), 0666), 0);
}

// Saved by a user who is not root and does not own the files.
void saveAsAnotherUser(const std::function<void()> &save)
{
    const qinv::test::FileAccessAs user(1234, 2345);
    ASSERT_TRUE(user.isSet());
    save();
}

// What an entry of the folder holds: a file's bytes; of anything else (a folder, a named pipe, which a read would
// wait on, a link), what it is and where a link leads.
QByteArray contentOf(const QString &entry)
{
    struct stat found = {};
    if (::lstat(QFile::encodeName(entry).constData(), &found) != 0)
        return "(no está)";
    if (S_ISREG(found.st_mode))
        return bytesOf(entry);
    if (S_ISLNK(found.st_mode))
        return "(enlace a " + QFile::encodeName(QFileInfo(entry).symLinkTarget()) + ")";
    return "(tipo " + QByteArray::number(found.st_mode & S_IFMT) + ")";
}

const QByteArray TwoRows = R"(<row r="2"><c r="A2"><v>2</v></c></row><row r="3"><c r="A3"><v>3</v></c></row>)";
// Another workbook beside the one opened, which a save as its name would replace.
QByteArray otherBook()
{
    return bookWithRows(R"(<row r="1"><c r="A1"><v>7</v></c></row>)");
}

// libro.xlsx, read with TwoRows, found at the save holding `found` instead, written over in place with its size and
// its time kept: a change no look at the file shows, which leaves the sheet's own checks to find it.
RefusedSave foundUnseen(const char *what, const QByteArray &found)
{
    const qint64 size = std::max(bookWithRows(TwoRows).size(), bookWithRows(found).size()) + 100;
    return {what,
            TwoRows,
            {{3, 2}},
            "la hoja Hoja1 ya no está como se leyó",
            [size](SaveScene &s) { putBytes(s.opened, paddedTo(bookWithRows(TwoRows), size)); },
            [size, found](SaveScene &s) { rewriteUnseen(s.opened, paddedTo(bookWithRows(found), size)); }};
}

const char *const ChangedSinceRead = "el archivo cambió desde que se leyó; las marcas no se escribieron";

} // namespace

// Where the save cannot keep the workbook as a spreadsheet would compute it, or cannot write it, it is refused in
// Spanish naming the file and, where a cell is to blame, the cell and its sheet; the folder is left as it was
// before the save, every file in it byte for byte and nothing beside them.
TEST(SheetRefusalTest, ARefusedSaveSaysWhyAndLeavesTheFolderAsItWas)
{
    const RefusedSave refusals[] = {
        // A formula the marks would take from other cells, or undo.
        {"a filled-down formula whose reference would leave the sheet",
         R"(<row r="1"><c r="B1"><f t="shared" ref="B1:B2" si="0">A1048576*2</f><v>0</v></c></row>)"
         R"(<row r="2"><c r="B2"><f t="shared" si="0"/><v>0</v></c></row>)",
         {{1, 2}},
         "la celda B2 de la hoja Hoja1 toma su fórmula de B1, cuyo valor se reemplaza, y copiada a B2 una de sus "
         "referencias saldría de la hoja"},
        {"a filled-down formula that cannot be read safely",
         R"(<row r="1"><c r="B1"><f t="shared" ref="B1:B2" si="0">"sin cerrar&amp;A1</f><v>0</v></c></row>)"
         R"(<row r="2"><c r="B2"><f t="shared" si="0"/><v>0</v></c></row>)",
         {{1, 2}},
         "la celda B2 de la hoja Hoja1 toma su fórmula de B1, cuyo valor se reemplaza, y esa fórmula no se puede "
         "copiar a B2: tiene un texto entre comillas sin cerrar"},
        {"the first cell of an array formula over several cells",
         R"(<row r="1"><c r="B1"><f t="array" ref="B1:B3">A1:A3*2</f><v>2</v></c></row>)"
         R"(<row r="2"><c r="B2"><v>4</v></c></row><row r="3"><c r="B3"><v>6</v></c></row>)",
         {{1, 2}},
         "la celda B1 de la hoja Hoja1 tiene una fórmula de matriz que abarca B1:B3: al reemplazar su valor las "
         "demás celdas se quedarían sin fórmula"},
        {"the first cell of a data table",
         R"(<row r="1"><c r="B1"><f t="dataTable" ref="B1:C2" dt2D="0" dtr="0" r1="A1"/><v>2</v></c></row>)",
         {{1, 2}},
         "la celda B1 de la hoja Hoja1 tiene una tabla de datos que abarca B1:C2: al reemplazar su valor las demás "
         "celdas se quedarían sin fórmula"},
        {"a group whose text is not in its first cell",
         R"(<row r="1"><c r="B1"><f t="shared" si="0"/><v>0</v></c></row>)"
         R"(<row r="2"><c r="B2"><f t="shared" ref="B1:B3" si="0">A2*2</f><v>0</v></c></row>)"
         R"(<row r="3"><c r="B3"><f t="shared" si="0"/><v>0</v></c></row>)",
         {{2, 2}},
         "la celda B2 de la hoja Hoja1 tiene la fórmula compartida de B1:B3 sin ser su primera celda: al reemplazar "
         "su valor las demás celdas se quedarían sin fórmula"},
        {"a cell inside an array formula's range",
         R"(<row r="1"><c r="B1"><f t="array" ref="B1:B3">A1:A3*2</f><v>2</v></c></row>)"
         R"(<row r="2"><c r="B2"><v>4</v></c></row><row r="3"><c r="B3"><v>6</v></c></row>)",
         {{2, 2}},
         "la celda B2 de la hoja Hoja1 está dentro de la fórmula de matriz de B1, que abarca B1:B3: la fórmula vuelve "
         "a calcular esa celda y su valor se perdería"},
        {"a cell inside a data table's range",
         R"(<row r="1"><c r="B1"><f t="dataTable" ref="B1:C2" dt2D="0" dtr="0" r1="A1"/><v>2</v></c></row>)"
         R"(<row r="2"><c r="B2"><v>3</v></c><c r="C2"><v>4</v></c></row>)",
         {{2, 3}},
         "la celda C2 de la hoja Hoja1 está dentro de la tabla de datos de B1, que abarca B1:C2: la fórmula vuelve a "
         "calcular esa celda y su valor se perdería"},
        {"a defining cell named by a cell before it",
         R"(<row r="1"><c r="B1"><f t="shared" si="0"/><v>2</v></c></row>)"
         R"(<row r="2"><c r="B2"><f t="shared" ref="B2:B3" si="0">A2*2</f><v>4</v></c></row>)"
         R"(<row r="3"><c r="B3"><f t="shared" si="0"/><v>6</v></c></row>)",
         {{2, 2}},
         "la celda B1 de la hoja Hoja1 toma su fórmula de B2, cuyo valor se reemplaza, y está antes de ella en la "
         "hoja: su fórmula no se puede conservar"},

        {"a defining cell named by a cell before it in the file and in the sheet, the sheet out of order",
         R"(<row r="1"><c r="B1"><f t="shared" si="0"/><v>0</v></c></row>)"
         R"(<row r="3"><c r="B3"><f t="shared" ref="B3:B5" si="0">A3*2</f><v>0</v></c></row>)"
         R"(<row r="2"><c r="B2"><f t="shared" si="0"/><v>0</v></c></row>)"
         R"(<row r="4"><c r="B4"><f t="shared" si="0"/><v>0</v></c></row>)",
         {{3, 2}},
         "la celda B1 de la hoja Hoja1 toma su fórmula de B3, cuyo valor se reemplaza, y está antes de ella en la "
         "hoja: su fórmula no se puede conservar"},

        // A sheet whose rows or cells are out of order, which the save orders before it marks it.
        {"a sheet out of order that writes the same cell twice",
         R"(<row r="3"><c r="A3"><v>1</v></c><c r="B3"><v>2</v></c><c r="A3"><v>3</v></c></row>)",
         {{3, 2}},
         "la celda A3 de la hoja Hoja1 está escrita más de una vez"},
        {"a sheet out of order in two sections of rows",
         R"(<row r="3"><c r="A3"><v>3</v></c></row><row r="2"><c r="A2"><v>2</v></c></row></sheetData>)"
         R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row>)",
         {{3, 2}},
         "la hoja Hoja1 tiene más de una sección de filas"},

        // A sheet the save finds otherwise than it was read.
        // A group number given twice, or a group whose text stands after cells that name it, in a sheet the save
        // orders: ordered, the cells would take another formula than every reader takes for them now.
        {"ordered, a cell would take its formula from a definition some readers do not take",
         R"(<row r="5"><c r="B5"><f t="shared" si="0">F5+1</f></c></row>)"
         R"(<row r="1"><c r="B1"><f t="shared" si="0"/></c></row>)",
         {{9, 9}},
         "la celda B1 de la hoja Hoja1 toma su fórmula de B5 en unos programas y no en otros: ordenada la hoja, su "
         "fórmula no se puede conservar"},
        {"ordered, a cell would need a formula that cannot be read safely",
         R"(<row r="5"><c r="B5"><f t="shared" ref="B5" si="0">F5&amp;"x</f></c></row>)"
         R"(<row r="1"><c r="B1"><f t="shared" si="0"/></c></row>)",
         {{9, 9}},
         "la celda B1 de la hoja Hoja1 toma su fórmula de B5, que está después de ella en la hoja, y esa fórmula no "
         "se puede copiar a B1: tiene un texto entre comillas sin cerrar"},
        {"ordered, a cell would need a formula whose reference leaves the sheet",
         R"(<row r="5"><c r="B5"><f t="shared" ref="B5" si="0">F1+1</f></c></row>)"
         R"(<row r="1"><c r="B1"><f t="shared" si="0"/></c></row>)",
         {{9, 9}},
         "la celda B1 de la hoja Hoja1 toma su fórmula de B5, que está después de ella en la hoja, y copiada a B1 "
         "una de sus referencias saldría de la hoja"},
        {"ordered, a second definition of a group would come before the first",
         R"(<row r="1"><c r="B1"><f t="shared" si="0">A1*2</f></c></row>)"
         R"(<row r="4"><c r="B4"><f t="shared" ref="B4" si="0">A4+100</f></c></row>)"
         R"(<row r="3"><c r="B3"><f t="shared" ref="B3" si="0">A3+200</f></c></row>)",
         {{9, 9}},
         "la celda B3 de la hoja Hoja1 define de nuevo la fórmula compartida de B4 y, ordenada la hoja, quedaría "
         "antes de ella: las celdas de esa fórmula no calcularían lo mismo"},
        foundUnseen("rows found out of order",
                    R"(<row r="3"><c r="A3"><v>3</v></c></row><row r="2"><c r="A2"><v>2</v></c></row>)"),
        foundUnseen("cells found out of order", R"(<row r="2"><c r="A2"><v>2</v></c></row>)"
                                                R"(<row r="3"><c r="C3"><v>3</v></c><c r="A3"><v>1</v></c></row>)"),

        // A workbook that is not the one read: the marks would land beside other rows, or in a workbook the user
        // never opened.
        {"another workbook put in its place",
         TwoRows,
         {{3, 2}},
         ChangedSinceRead,
         {},
         [](SaveScene &s) {
             putBytes(s.at("otro.xlsx"), otherBook());
             ASSERT_EQ(
                 ::rename(QFile::encodeName(s.at("otro.xlsx")).constData(), QFile::encodeName(s.opened).constData()),
                 0);
         }},
        {"the workbook written since it was read",
         TwoRows,
         {{3, 2}},
         ChangedSinceRead,
         {},
         [](SaveScene &s) { putBytes(s.opened, otherBook()); }},
        {"the link opened pointed at another workbook",
         TwoRows,
         {{3, 2}},
         ChangedSinceRead,
         [](SaveScene &s) {
             ASSERT_TRUE(QDir().mkpath(s.at("real")));
             ASSERT_TRUE(QFile::rename(s.opened, s.at("real/libro.xlsx")));
             putBytes(s.at("real/otro.xlsx"), otherBook());
             makeSymlink(s.opened, QStringLiteral("real/libro.xlsx"));
         },
         [](SaveScene &s) {
             ASSERT_TRUE(QFile::remove(s.opened));
             makeSymlink(s.opened, QStringLiteral("real/otro.xlsx"));
         }},

        // The file the workbook is saved to, and the folder it is in.
        {"a file of no write permission",
         TwoRows,
         {{3, 2}},
         "el archivo es de solo lectura",
         {},
         [](SaveScene &s) { ASSERT_EQ(::chmod(QFile::encodeName(s.opened).constData(), 0444), 0); }},
        {"a file the user may not write",
         TwoRows,
         {{3, 2}},
         "el archivo es de solo lectura",
         [](SaveScene &s) {
             sharedAsRootsFolder(s);
             ASSERT_EQ(::chmod(QFile::encodeName(s.opened).constData(), 0644), 0);
         },
         {},
         [](sheet::Workbook &wb, const SaveScene &) { saveAsAnotherUser([&] { wb.save(); }); }},
        {"a folder the user may not write in",
         TwoRows,
         {{3, 2}},
         "no se pudo crear el archivo temporal: no hay permiso de acceso",
         sharedAsRootsFolder,
         {},
         [](sheet::Workbook &wb, const SaveScene &) { saveAsAnotherUser([&] { wb.save(); }); }},
        {"a disk that keeps no modes, the workbook showing another than a new file there would",
         TwoRows,
         {{3, 2}},
         "no se pudieron dar al archivo nuevo el dueño, el grupo y los permisos del anterior: el disco no guarda los "
         "dueños ni los permisos de los archivos",
         [](SaveScene &s) { ASSERT_EQ(::chmod(QFile::encodeName(s.opened).constData(), 0600), 0); },
         {},
         [](sheet::Workbook &wb, const SaveScene &) {
             const qinv::test::DiskKeepingNone disk(ENOSYS);
             wb.save();
         }},
        {"an access list the disk cannot give",
         TwoRows,
         {{3, 2}},
         "no se pudo dar al archivo nuevo la lista de acceso del anterior: el disco no admite esta operación",
         [](SaveScene &s) { ASSERT_TRUE(qinv::test::addToAccessList(s.opened, QStringLiteral("u:1002:rw-"))); },
         {},
         [](sheet::Workbook &wb, const SaveScene &) {
             const qinv::test::DiskKeepingNone disk(EOPNOTSUPP, qinv::test::DiskKeepingNone::AccessList);
             wb.save();
         }},
        {"a symbolic link whose file is gone",
         TwoRows,
         {{3, 2}},
         "el enlace simbólico lleva a %1/real/libro.xlsx, que no existe",
         [](SaveScene &s) {
             ASSERT_TRUE(QDir().mkpath(s.at("real")));
             ASSERT_TRUE(QFile::rename(s.opened, s.at("real/libro.xlsx")));
             makeSymlink(s.opened, QStringLiteral("real/libro.xlsx"));
         },
         [](SaveScene &s) { ASSERT_TRUE(QFile::remove(s.at("real/libro.xlsx"))); }},
        {"symbolic links that lead to each other",
         TwoRows,
         {{3, 2}},
         "los enlaces simbólicos llevan de uno a otro sin llegar a ningún archivo",
         {},
         [](SaveScene &s) {
             ASSERT_TRUE(QFile::remove(s.opened));
             makeSymlink(s.opened, QStringLiteral("otro.xlsx"));
             makeSymlink(s.at("otro.xlsx"), QStringLiteral("libro.xlsx"));
         }},
        {"saved as a workbook in a folder the user may not write in",
         TwoRows,
         {{3, 2}},
         "no se pudo crear el archivo temporal: no hay permiso de acceso",
         [](SaveScene &s) {
             s.named = s.at("otro.xlsx");
             putBytes(s.named, otherBook());
             sharedAsRootsFolder(s);
             ASSERT_EQ(::chmod(QFile::encodeName(s.named).constData(), 0666), 0);
         },
         {},
         [](sheet::Workbook &wb, const SaveScene &s) { saveAsAnotherUser([&] { wb.saveAs(s.named); }); }},
        {"saved as another workbook once its own file is gone",
         TwoRows,
         {{3, 2}},
         "el libro de origen cambió desde que se leyó; no se escribió nada",
         [](SaveScene &s) {
             s.named = s.at("otro.xlsx");
             putBytes(s.named, otherBook());
         },
         [](SaveScene &s) { ASSERT_TRUE(QFile::remove(s.opened)); },
         [](sheet::Workbook &wb, const SaveScene &s) { wb.saveAs(s.named); }},
        {"saved as another workbook, a filled-down formula that cannot be kept",
         R"(<row r="1"><c r="B1"><f t="shared" ref="B1:B2" si="0">A1048576*2</f><v>0</v></c></row>)"
         R"(<row r="2"><c r="B2"><f t="shared" si="0"/><v>0</v></c></row>)",
         {{1, 2}},
         "la celda B2 de la hoja Hoja1 toma su fórmula de B1, cuyo valor se reemplaza, y copiada a B2 una de sus "
         "referencias saldría de la hoja",
         [](SaveScene &s) {
             s.named = s.at("otro.xlsx");
             putBytes(s.named, otherBook());
         },
         {},
         [](sheet::Workbook &wb, const SaveScene &s) { wb.saveAs(s.named); }},
        {"saved as a folder",
         TwoRows,
         {{3, 2}},
         "la ruta es una carpeta, no un archivo",
         [](SaveScene &s) {
             s.named = s.at("carpeta.xlsx");
             ASSERT_TRUE(QDir().mkpath(s.named));
             putBytes(s.named + QStringLiteral("/dentro.txt"), "de la carpeta");
         },
         {},
         [](sheet::Workbook &wb, const SaveScene &s) { wb.saveAs(s.named); }},
        {"saved as a named pipe, through a link",
         TwoRows,
         {{3, 2}},
         "la ruta es una tubería con nombre (FIFO), no un archivo",
         [](SaveScene &s) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(s.at("tubo")).constData(), 0666), 0);
             s.named = s.at("enlace.xlsx");
             makeSymlink(s.named, QStringLiteral("tubo"));
         },
         {},
         [](sheet::Workbook &wb, const SaveScene &s) { wb.saveAs(s.named); }},
    };
    for (const RefusedSave &c : refusals) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        SaveScene scene{dir.path(), dir.filePath(QStringLiteral("libro.xlsx")),
                        dir.filePath(QStringLiteral("libro.xlsx"))};
        putBytes(scene.opened, bookWithRows(c.rows));
        if (c.before)
            c.before(scene);
        sheet::Workbook wb = sheet::Workbook::open(scene.opened);
        for (const MarkedCell &m : c.marks)
            wb.sheet(1).setText(m.row, m.column, QStringLiteral("marca"));
        if (c.meanwhile)
            c.meanwhile(scene);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());

        const QStringList files = filesUnder(scene.folder);
        std::vector<QByteArray> bytes;
        for (const QString &file : files)
            bytes.push_back(contentOf(QDir(scene.folder).filePath(file)));
        const QString said = refusalOf([&] {
            if (c.save)
                c.save(wb, scene);
            else
                wb.save();
        });
        EXPECT_EQ(said, cannotSave(scene.named, QString::fromUtf8(c.why).replace(
                                                    QStringLiteral("%1"), QDir::toNativeSeparators(scene.folder))));
        EXPECT_EQ(filesUnder(scene.folder), files);
        for (qsizetype i = 0; i < files.size(); ++i)
            EXPECT_TRUE(contentOf(QDir(scene.folder).filePath(files[i])) == bytes[size_t(i)]) << files[i].toStdString();
    }
}
