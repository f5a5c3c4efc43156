// The template of movement lines: the download of the document's lines as a
// workbook and the load of a workbook, row by row, with refused rows marked
// in the file and a load that stops showing where it stopped.
#include <cerrno>
#include <optional>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "MovTest.h"
#include "movements/MovPosting.h"
#include "movements/MovTemplate.h"
#include "movements/frmMov_Data.h"
#include "platform/sheet/Workbook.h"
#include "platform/tst_sheet_support.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/MarksSaves.h"

using namespace qinv;
using namespace qinv::test;

namespace {

const QString kLinesSqlMovtemplate =
    QStringLiteral("Exec vekGetMovInv @OPCION='P', @IDMOVIMIENTO=5, @NUMERO=120,@IDBODEGA='01'");
const QString kInfo = QStringLiteral("El archivo de Excel debe cumplir con la plantilla descargada.\r\n");
const QStringList kHeadings = {"IdPresentacion", "IdLote", "IdDua", "Linea Dua", "Cantidad"};

QString rowSql(const QString &values)
{
    return QStringLiteral("Exec vekSetPlantillaInv @Opcion='01',%1,@IdMovimiento=5,@IdBodega='01',@Numero=120")
        .arg(values);
}

class MovTemplateTest : public MovTest {
protected:
    frmMov_Data &openDocument()
    {
        scriptLines({{31, "A-100", "ACEITE DE OLIVA", "CAJA 12 X 1 LT", "L-1", 1250.5, 0, 0, 7001, 88},
                     {32, "B-200", "VINAGRE", "BOTELLA 750 ML", QVariant(), 3, 15, 2, 7002, 89}});
        return showDocument();
    }

    // A workbook of the template with these rows from row 2.
    QString workbook(const std::vector<QVariantList> &rows)
    {
        const QString path = dir.filePath(QStringLiteral("plantilla.xlsx"));
        sheet::Workbook::fromRows(kHeadings, rows).saveAs(path);
        return path;
    }

    // F9, the first box acknowledged and `path` chosen ("" cancels).
    void load(frmMov_Data &w, const QString &path)
    {
        dialogs.answer(ui::Answer::Ok).answerFile(path);
        QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_F9);
        processEvents();
    }

    QTemporaryDir dir;
};

TEST_F(MovTemplateTest, F8DownloadsTheRawValuesOfTheLines)
{
    auto &w = openDocument();
    auto *lines = child<ui::ListView>(w, "lvData");
    lines->setFocus();
    QTest::keyClick(lines, Qt::Key_F8);
    ASSERT_EQ(dialogs.openedFiles().size(), 1);
    const QJsonObject cells =
        sheettest::openpyxlView(dialogs.openedFiles().first())[QStringLiteral("cells")].toObject().begin()->toObject();
    const std::vector<std::pair<const char *, QJsonValue>> expected = {
        {"A1", "IdPresentacion"},
        {"B1", "IdLote"},
        {"C1", "IdDua"},
        {"D1", "Linea Dua"},
        {"E1", "Cantidad"},
        {"A2", 7001},
        {"B2", 88},
        {"C2", 0},
        {"D2", 0},
        {"E2", 1250.5},
        {"A3", 7002},
        {"B3", 89},
        {"C3", 15},
        {"D3", 2},
        {"E3", 3},
    };
    for (const auto &[cell, value] : expected)
        EXPECT_EQ(cells[QLatin1String(cell)], value) << cell;
    EXPECT_EQ(cells.size(), int(expected.size())) << "nothing before A1, no fixed column";
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MovTemplateTest, F9AddsEachRowMarksTheRefusedOnesAndSavesTheFile)
{
    const QString path = workbook({
        {7001, 88, 0, 0, 12.5},
        {7002, 89, 15, 2, 3},
        {12.6, QVariant(), QVariant(), QVariant(), QVariant()},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {7003, 90, 0, 0, 1},
    });
    server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {""});
    server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "7002"}}).row({"Error"}, {"LOTE VENCIDO"});
    auto &w = openDocument();
    const size_t before = server.statements().size();
    load(w, path);

    EXPECT_EQ(
        server.textsSince(before),
        QStringList({rowSql("@IdPresentacion=7001,@IdLote=88,@IdDua=0,@LineaDua=0,@Cantidad=12.5"),
                     rowSql("@IdPresentacion=7002,@IdLote=89,@IdDua=15,@LineaDua=2,@Cantidad=3"),
                     rowSql("@IdPresentacion=13,@IdLote=0,@IdDua=0,@LineaDua=0,@Cantidad=0"), kLinesSqlMovtemplate}));
    const std::vector<Box> &boxes = dialogs.shown();
    ASSERT_EQ(boxes.size(), 4U);
    EXPECT_EQ(boxes[0].text, kInfo);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Info"));
    EXPECT_EQ(boxes[0].icon, ui::Icon::Information);
    EXPECT_EQ(boxes[1].kind, Box::Kind::OpenFile);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Carga finalizada"));
    EXPECT_EQ(boxes[2].title, QStringLiteral("Info"));
    EXPECT_EQ(boxes[3].text, QStringLiteral("Se detectaron errores en la carga, revise su plantilla"));
    EXPECT_EQ(boxes[3].title, QStringLiteral("Error"));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    const QJsonObject view = sheettest::openpyxlView(path);
    const QJsonObject fills = view[QStringLiteral("fills")].toObject().begin()->toObject();
    const QJsonObject cells = view[QStringLiteral("cells")].toObject().begin()->toObject();
    for (const char *cell : {"A3", "B3", "C3", "D3", "E3"})
        EXPECT_EQ(fills[QLatin1String(cell)].toString(), QStringLiteral("FFFFFF00")) << cell;
    for (const char *cell : {"A2", "E2", "F3", "A4", "A6"})
        EXPECT_TRUE(fills[QLatin1String(cell)].isUndefined()) << cell;
    EXPECT_EQ(cells[QStringLiteral("F3")].toString(), QStringLiteral("LOTE VENCIDO"));
    EXPECT_TRUE(cells[QStringLiteral("F2")].isUndefined());
    EXPECT_EQ(cells[QStringLiteral("A6")].toInt(), 7003) << "the rows after the end stay as they were";
}

// A load that marked nothing has nothing to save: the workbook is left alone, and nothing is asked of its disk, one
// that keeps no owners or modes or one that fails whatever is asked.
TEST_F(MovTemplateTest, WithoutRefusalsTheLoadOnlySaysItFinished)
{
    const struct {
        const char *what;
        int fails; // what the disk answers an owner or a mode asked of it; 0, nothing
    } disks[] = {{"a disk like any", 0}, {"a disk that keeps no owners or modes", ENOSYS}, {"a failing disk", EIO}};
    for (const auto &disk : disks) {
        SCOPED_TRACE(disk.what);
        const QString path = workbook({{7001, 88, 0, 0, 1}});
        const QByteArray bytes = sheettest::bytesOf(path);
        server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {""});
        auto &w = openDocument();
        const size_t shown = dialogs.shown().size();
        {
            std::optional<DiskKeepingNone> failing;
            if (disk.fails)
                failing.emplace(disk.fails);
            load(w, path);
        }
        const std::vector<Box> boxes(dialogs.shown().begin() + std::ptrdiff_t(shown), dialogs.shown().end());
        ASSERT_EQ(boxes.size(), 3U);
        EXPECT_EQ(boxes[2].text, QStringLiteral("Carga finalizada"));
        EXPECT_EQ(server.last().text, kLinesSqlMovtemplate);
        EXPECT_TRUE(sheettest::bytesOf(path) == bytes);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("plantilla.xlsx")});
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// The rows are on the server before the marks are saved: however the save ends, the load ends as a saved one and
// the lines are read again. A save that fails leaves the workbook as it was, and the refused rows, which it holds no
// mark of, are listed with the server's texts.
TEST_F(MovTemplateTest, TheRefusedRowsOfATemplateAreToldWhetherOrNotItsMarksAreSaved)
{
    for (const MarksSave &c : kMarksSaves) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plantilla.xlsx"));
        sheet::Workbook::fromRows(kHeadings, {{7001, 88, 0, 0, 12.5}, {9999, 89, 15, 2, 3}, {7003, 90, 0, 0, -1}})
            .saveAs(path);
        const QByteArray bytes = sheettest::bytesOf(path);
        server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {""});
        server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "9999"}})
            .row({"Error"}, {"LA PRESENTACION 9999 NO EXISTE"});
        server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "7003"}})
            .row({"Error"}, {"CANTIDAD INVALIDA"});
        auto &w = openDocument();
        const size_t sent = server.statements().size();
        const size_t shown = dialogs.shown().size();
        c.around(folder.path(), path, [&] { load(w, path); });

        EXPECT_EQ(server.textsSince(sent),
                  QStringList({rowSql("@IdPresentacion=7001,@IdLote=88,@IdDua=0,@LineaDua=0,@Cantidad=12.5"),
                               rowSql("@IdPresentacion=9999,@IdLote=89,@IdDua=15,@LineaDua=2,@Cantidad=3"),
                               rowSql("@IdPresentacion=7003,@IdLote=90,@IdDua=0,@LineaDua=0,@Cantidad=-1"),
                               kLinesSqlMovtemplate}));
        std::vector<Box> boxes(dialogs.shown().begin() + std::ptrdiff_t(shown), dialogs.shown().end());
        expectTemplateLoadEnded(
            std::move(boxes), c, path, bytes,
            {{3, QStringLiteral("LA PRESENTACION 9999 NO EXISTE")}, {4, QStringLiteral("CANTIDAD INVALIDA")}}, 6);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        const size_t back = server.statements().size();
        comeBackFromTheLoadsList(w);
        EXPECT_EQ(server.textsSince(back), QStringList()) << "the lines were read as the load ended";
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// A stop's box, after the reason: where the load stopped, and what of it the document holds.
QString stopLine(int row, const char *held)
{
    return QStringLiteral("LA CARGA SE DETUVO EN LA FILA %1; ").arg(row) + QString::fromUtf8(held);
}

const char kRowsAdded[] = "LAS FILAS ANTERIORES YA FUERON AGREGADAS AL DOCUMENTO";
const char kNoneAdded[] = "NO SE AGREGÓ NINGUNA FILA AL DOCUMENTO";
const char kAllRefused[] =
    "NO SE AGREGÓ NINGUNA FILA AL DOCUMENTO: LAS ANTERIORES FUERON RECHAZADAS Y SE LISTAN CON SU MOTIVO";

struct StopCase {
    const char *name;
    std::vector<QVariantList> rows;
    std::vector<int> refused;                    // the presentations the server refuses
    int fails;                                   // the presentation whose statement fails; 0, none
    QString cancel;                              // the file chosen: "" cancels
    QString message;                             // the box's first line
    QStringList sent;                            // the rows' statements, by their values
    QString stop;                                // the box's second line; none where no row was reached
    std::vector<std::pair<int, QString>> listed; // the refused rows listed after the box
};

QString refusal(int presentacion)
{
    return QStringLiteral("LA PRESENTACION %1 NO EXISTE").arg(presentacion);
}

// A load that stops says where, and whether rows of it are in the document: those sent before the stop that the
// server did not refuse. Stopped at its first row, or after rows the server all refused, it added none.
TEST_F(MovTemplateTest, ALoadThatStopsSaysWhereAndWhetherItAddedRowsAndSavesNothing)
{
    const QString first = QStringLiteral("@IdPresentacion=7001,@IdLote=88,@IdDua=0,@LineaDua=0,@Cantidad=1");
    const StopCase cases[] = {
        {"a cell that is no number after a row added",
         {{7001, 88, 0, 0, 1}, {7002, "abc", 0, 0, 1}},
         {},
         0,
         "x",
         "",
         {first},
         stopLine(3, kRowsAdded),
         {}},
        {"an ending row with text beside it, after a row added",
         {{7001, 88, 0, 0, 1}, {QVariant(), "ver notas", 0, 0, 0}},
         {},
         0,
         "x",
         "",
         {first},
         stopLine(3, kRowsAdded),
         {}},
        {"a failing statement in the first row",
         {{7001, 88, 0, 0, 1}},
         {},
         7001,
         "x",
         "Deadlock victim",
         {first},
         stopLine(2, kNoneAdded),
         {}},
        {"a cell that is no number in the first row",
         {{7001, "abc", 0, 0, 1}},
         {},
         0,
         "x",
         "",
         {},
         stopLine(2, kNoneAdded),
         {}},
        {"a failing statement after rows all refused",
         {{9999, 89, 15, 2, 3}, {9998, 90, 0, 0, 2}, {7001, 88, 0, 0, 1}},
         {9999, 9998},
         7001,
         "x",
         "Deadlock victim",
         {QStringLiteral("@IdPresentacion=9999,@IdLote=89,@IdDua=15,@LineaDua=2,@Cantidad=3"),
          QStringLiteral("@IdPresentacion=9998,@IdLote=90,@IdDua=0,@LineaDua=0,@Cantidad=2"), first},
         stopLine(4, kAllRefused),
         {{2, refusal(9999)}, {3, refusal(9998)}}},
        {"the file choice cancelled",
         {{7001, 88, 0, 0, 1}},
         {},
         0,
         "",
         "Se canceló la elección del archivo.",
         {},
         QString(),
         {}},
    };
    for (const StopCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        scriptBasics();
        const QString path = workbook(c.rows);
        const QByteArray bytes = sheettest::bytesOf(path);
        server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {""});
        for (const int presentacion : c.refused)
            server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", QString::number(presentacion)}})
                .row({"Error"}, {refusal(presentacion)});
        if (c.fails)
            server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", QString::number(c.fails)}})
                .fails(QStringLiteral("Deadlock victim"));
        auto &w = openDocument();
        const size_t before = server.statements().size();
        const size_t boxes = dialogs.shown().size();
        load(w, c.cancel.isEmpty() ? QString() : path);

        QStringList sent;
        for (const QString &values : c.sent)
            sent << rowSql(values);
        // The lines are read again once a row was reached.
        if (!c.stop.isEmpty())
            sent << kLinesSqlMovtemplate;
        EXPECT_EQ(server.textsSince(before), sent);
        const std::vector<Box> &shown = dialogs.shown();
        ASSERT_EQ(shown.size(), boxes + 3);
        const Box &stopped = shown.back();
        EXPECT_EQ(stopped.title, QStringLiteral("Error"));
        EXPECT_EQ(stopped.icon, ui::Icon::Critical);
        const QStringList lines = stopped.text.split(QStringLiteral("\r\n"));
        if (!c.message.isEmpty())
            EXPECT_EQ(lines.first(), c.message);
        else
            EXPECT_FALSE(lines.first().isEmpty()) << "the reason the cell could not be read";
        if (!c.stop.isEmpty()) {
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines[1], c.stop);
        } else {
            EXPECT_EQ(lines.size(), 1);
        }
        EXPECT_EQ(sheettest::bytesOf(path), bytes) << "the workbook is not saved";
        EXPECT_TRUE(listsRefusedRowsIfAny(c.listed));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// A load stopped by a failing statement after a row the server refused: the stop's box says the rows before the stop
// are in the document but for the refused one, and after the box that row, which the unsaved workbook holds no mark
// of, is listed with the server's text. The lines are read once, after the stop: not again as the user comes back
// from the list, only when he comes back from another window.
TEST_F(MovTemplateTest, ALoadStoppedAfterARefusedRowListsItAfterTheStopsBox)
{
    const QString path = workbook({{9999, 89, 15, 2, 3}, {7001, 88, 0, 0, 12.5}, {7002, 90, 0, 0, 1}});
    const QByteArray bytes = sheettest::bytesOf(path);
    server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {""});
    server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "9999"}})
        .row({"Error"}, {"LA PRESENTACION 9999 NO EXISTE"});
    server.on(QStringLiteral("vekSetPlantillaInv"), {{"IdPresentacion", "7002"}})
        .fails(QStringLiteral("Deadlock victim"));
    auto &w = openDocument();
    const size_t sent = server.statements().size();
    const size_t shown = dialogs.shown().size();
    bool listedBeforeTheBox = true;
    dialogs.answer(ui::Answer::Ok).answerFile(path).whileNextBoxOpen([&] { listedBeforeTheBox = loadsListShown(); });
    QTest::keyClick(child<QPushButton>(w, "cSalida"), Qt::Key_F9);
    processEvents();

    EXPECT_EQ(server.textsSince(sent),
              QStringList({rowSql("@IdPresentacion=9999,@IdLote=89,@IdDua=15,@LineaDua=2,@Cantidad=3"),
                           rowSql("@IdPresentacion=7001,@IdLote=88,@IdDua=0,@LineaDua=0,@Cantidad=12.5"),
                           rowSql("@IdPresentacion=7002,@IdLote=90,@IdDua=0,@LineaDua=0,@Cantidad=1"),
                           kLinesSqlMovtemplate}));
    const std::vector<Box> boxes(dialogs.shown().begin() + std::ptrdiff_t(shown), dialogs.shown().end());
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(boxes[2].text, QStringLiteral("Deadlock victim\r\nLA CARGA SE DETUVO EN LA FILA 4; LAS FILAS ANTERIORES "
                                            "YA FUERON AGREGADAS AL DOCUMENTO, SALVO LAS RECHAZADAS, QUE SE LISTAN "
                                            "CON SU MOTIVO"));
    EXPECT_EQ(boxes[2].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes[2].icon, ui::Icon::Critical);
    EXPECT_FALSE(listedBeforeTheBox) << "the list comes after the stop's box";
    EXPECT_TRUE(listsRefusedRows({{2, QStringLiteral("LA PRESENTACION 9999 NO EXISTE")}}));
    EXPECT_EQ(sheettest::bytesOf(path), bytes) << "the workbook is not saved";

    const size_t back = server.statements().size();
    comeBackFromTheLoadsList(w);
    EXPECT_EQ(server.textsSince(back), QStringList());
    reactivate(w);
    EXPECT_EQ(server.textsSince(back), QStringList{kLinesSqlMovtemplate});
}

TEST_F(MovTemplateTest, TheLoadGoesNoFurtherThanItsLastRow)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({7001 + i, 88, 0, 0, 1});
    const QString path = workbook(rows);
    server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {""});
    sheet::Workbook book = sheet::Workbook::open(path);
    TemplateLoad loaded;
    LoadTemplate(book.sheet(1), {QStringLiteral("5"), QStringLiteral("01"), QStringLiteral("120")}, loaded, 4);
    EXPECT_TRUE(loaded.reachedEnd);
    EXPECT_TRUE(loaded.refused.empty());
    EXPECT_EQ(loaded.row, 4);
    ASSERT_EQ(server.statements().size(), 3U) << "rows 2 to 4";
    EXPECT_EQ(server.last().param(QStringLiteral("IdPresentacion")), QStringLiteral("7003"));
}

TEST_F(MovTemplateTest, AFullTemplateEndsAfterRow100000WithTheApplicationsTitle)
{
    std::vector<QVariantList> rows(100000, QVariantList{7001, 88, 0, 0, 1});
    const QString path = workbook(rows);
    server.on(QStringLiteral("vekSetPlantillaInv")).row({"Error"}, {""});
    auto &w = openDocument();
    const size_t before = server.statements().size();
    load(w, path);
    EXPECT_EQ(server.statements().size() - before, 99999U + 1U) << "rows 2 to 100000, then the lines";
    const Box &done = dialogs.shown().back();
    EXPECT_EQ(done.text, QStringLiteral("Carga Finalizada"));
    EXPECT_EQ(done.shownTitle(), ui::applicationTitle());
}

} // namespace
