// The first-flow transfer list: its filters, and every state change it sends,
// as the server receives them and the user sees them.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "lots/Register.h"
#include "platform/format/VbFormat.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "support/WindowTest.h"
#include "transfers/Register.h"
#include "transfers/TransfersTest.h"
#include "transfers/TrasladoVoucher.h"
#include "transfers/frmMov_Traslados2New.h"
#include "transfers/frmMov_TrasladosData.h"
#include "transfers/frmMov_TrasladosSel.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Another window of the program, to take the activation away from the list.
class frmPrueba_Otra final : public ui::Form {
    Q_OBJECT
public:
    // Only the object name is set, so the window is empty; opening it and unloading it moves the
    // activation away from the list and back, which the activation case needs.
    frmPrueba_Otra() { setObjectName(QStringLiteral("frmPrueba_Otra")); }
};

// Both statements are matched by their whole text, so they must equal what the window sends while
// loading, character for character.
const QString traMode = QStringLiteral("Select Valor From Parametros Where Parametro='TraMODE'");
const QString bodegas = QStringLiteral("EXEC vekGetBodegas @OPCION='D'");
// The eight columns of a list reply, in the order of the list's columns; the titles the user sees
// differ from these names, as the loading test shows.
const QStringList listColumns = {"LIBERADO",       "NUMERO",  "FECHA",  "NOMBRE_SALIDA",
                                 "NOMBRE_ENTRADA", "USUARIO", "ESTADO", "FechaEntregaRecibe"};

// Dates go to the server as yyyy-MM-dd, so 1 Sep 2025 is sent as "2025-09-01".
QString sent(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate firstOfMonth()
{
    // Read from the clock at each call, so expectations built from it follow the date of the run.
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1);
}

// The list statement for the filters as they stand after loading, unless told otherwise.
QString listFor(const QString &saleDe = QStringLiteral("  ***"), const QString &entraEn = QStringLiteral("  ***"),
                const QString &estado = QStringLiteral("P"), const QDate &del = firstOfMonth(),
                const QDate &al = QDate::currentDate())
{
    // Built by concatenation so the spacing around the commas (" ,@FECHA_AL", " ,@ESTADO") matches
    // the sent text exactly, since statements are compared as whole strings. For example, a run on
    // 3 Sep 2025 with the defaults gives @SALEDE='  ***', @ENTRAEN='  ***',
    // @FECHA_DEL='2025-09-01' ,@FECHA_AL='2025-09-03' ,@ESTADO='P'.
    return QStringLiteral("Exec vekGetTraslados @OPCION='A', @SALEDE='") + saleDe + QStringLiteral("', @ENTRAEN='") +
           entraEn + QStringLiteral("', @FECHA_DEL='") + sent(del) + QStringLiteral("' ,@FECHA_AL='") + sent(al) +
           QStringLiteral("' ,@ESTADO='") + estado + QStringLiteral("'");
}

std::vector<QVariantList> twoTransfers()
{
    // Two rows in listColumns order. Row 0 is number 12, pending, with a null last column; row 1
    // is number 15, in transit, with a delivery time. Tests select row 1, which is why every
    // action statement carries 15.
    return {
        {QStringLiteral("S"), 12, QDateTime(QDate(2025, 6, 5), QTime(0, 0)), QStringLiteral("CENTRAL"),
         QStringLiteral("SUR"), QStringLiteral("ana"), QStringLiteral("P"), QVariant()},
        {QStringLiteral("N"), 15, QDateTime(QDate(2025, 9, 3), QTime(0, 0)), QStringLiteral("SUR"),
         QStringLiteral("CENTRAL"), QStringLiteral("luis"), QStringLiteral("T"),
         QDateTime(QDate(2025, 9, 4), QTime(14, 7))},
    };
}

// Each test gets a signed-in user, a fresh ini file and a fake server; openWith() registers the
// loading answers before the window exists, because loading sends its reads at once.
class TrasladosSelTest : public TransfersTest {
protected:
    void SetUp() override
    {
        // Base setup first, since signIn and the server rely on it.
        TransfersTest::SetUp();
        // The user "ana" appears in @USUARIO of every state change and in the ini section name
        // below.
        signIn(QStringLiteral("ana"));
        // The ini lives in a temporary directory per test, so the printer setting written here,
        // and rewritten later, does not leak between tests.
        gConnections.gIniFile = iniDir.filePath(QStringLiteral("qOne.ini"));
        QFile ini(gConnections.gIniFile);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Section [INV-ana] with PRNDEFAULT is where the window finds the direct printer; "EPSON
        // BODEGA" is the name later expected in gDirectPrinterName and in print jobs.
        ini.write("[INV-ana]\r\nPRNDEFAULT=EPSON BODEGA\r\n");
    }

    // The window opened on a server that answers `rows` to the list.
    frmMov_TrasladosSel &openWith(const std::vector<QVariantList> &rows, const QString &mode = QString())
    {
        // Registered before open() because loading sends the setting read, the warehouse read and
        // the list read in that order; an empty mode is what most tests use.
        server.onText(traMode).row({"Valor"}, {mode});
        // The second code " 2 " carries spaces on purpose: the combos show it trimmed and
        // right-aligned to five characters, "    2", the same width as "  ***".
        server.onText(bodegas).rows({"IDBODEGA", "NOMBRE"}, {{QStringLiteral("01"), QStringLiteral("CENTRAL")},
                                                             {QStringLiteral(" 2 "), QStringLiteral("SUR")}});
        listReply(rows);
        auto &w = open<frmMov_TrasladosSel>();
        list = child<ui::ListView>(w, "lvData");
        // Marks the end of loading, so sentSinceLoad() counts only what later actions send.
        markSent();
        return w;
    }
    // The window again, from its loading, for the next case of a table.
    frmMov_TrasladosSel &reopenWith(const std::vector<QVariantList> &rows)
    {
        // Drops the answers of the previous case so its registrations cannot answer this one.
        server.clear();
        // Unloads every window the previous case left, then lets the deletions run before the new
        // window loads.
        ui::FormRegistry::destroyAll();
        processEvents();
        return openWith(rows);
    }
    void listReply(const std::vector<QVariantList> &rows)
    {
        // Answers any list read with OPCION 'A'; a later call sets what the next reload gets,
        // which the dispatch case uses to see the reloaded list shrink to one row.
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "A"}}).rows(listColumns, rows);
    }

    void click(frmMov_TrasladosSel &w, const char *button) { child<QPushButton>(w, button)->click(); }
    // The same as sentSinceMark(); after openWith() that mark is the end of loading, but a test
    // that calls markSent() again moves it.
    QStringList sentSinceLoad() const { return sentSinceMark(); }
    // Defaults to a plain information box with only Ok, the kind the window uses for server
    // messages.
    void expectBox(const Box &box, const QString &text, const QString &title, ui::Icon icon = ui::Icon::Information,
                   ui::Buttons buttons = ui::Buttons::Ok)
    {
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, title);
        EXPECT_EQ(box.icon, icon);
        EXPECT_EQ(box.buttons, buttons);
    }
    void expectQuestion(const Box &box, const QString &text)
    {
        // Every confirmation this window asks is a Yes/No question titled "CONTINUAR?".
        expectBox(box, text, QStringLiteral("CONTINUAR?"), ui::Icon::Question, ui::Buttons::YesNo);
    }

    // Owns the ini file, which is removed with the fixture.
    QTemporaryDir iniDir;
    ui::ListView *list = nullptr;
};

TEST_F(TrasladosSelTest, LoadingSetsTheFiltersThenListsThePendingTransfersOfTheMonth)
{
    auto &w = openWith(twoTransfers());

    // Exactly three statements, in this order: the setting, the warehouses, then the list with the
    // defaults.
    EXPECT_EQ(server.texts(), (QStringList{traMode, bodegas, listFor()}));
    EXPECT_EQ(w.caption(), QStringLiteral("Traslados entre bodegas"));
    EXPECT_EQ(w.traMode(), QString());

    auto *estado = child<QComboBox>(w, "Estado");
    ASSERT_EQ(estado->count(), 4);
    EXPECT_EQ(estado->itemText(0), QStringLiteral("P - PENDIENTE"));
    EXPECT_EQ(estado->itemText(1), QStringLiteral("T - EN TRANSITO"));
    EXPECT_EQ(estado->itemText(2), QStringLiteral("C - COMPLETADO"));
    EXPECT_EQ(estado->itemText(3), QStringLiteral("A - ANULADO"));
    // Index 0 is "P", so the first list read asks for pending transfers.
    EXPECT_EQ(estado->currentIndex(), 0);

    EXPECT_EQ(child<ui::DateBox>(w, "FechaDel")->date(), firstOfMonth());
    EXPECT_EQ(child<ui::DateBox>(w, "FechaAl")->date(), QDate::currentDate());

    for (const char *name : {"cbSaleDe", "cbEntraEn"}) {
        SCOPED_TRACE(name);
        auto *combo = child<QComboBox>(w, name);
        // One "all warehouses" entry with code "  ***" plus one per warehouse the server returned,
        // in the server's order.
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("  *** - TODAS LAS BODEGAS"));
        EXPECT_EQ(combo->itemText(1), QStringLiteral("   01 - CENTRAL"));
        EXPECT_EQ(combo->itemText(2), QStringLiteral("    2 - SUR"));
        EXPECT_EQ(combo->currentIndex(), 0);
    }

    QStringList titles;
    for (int c = 0; c < list->columnCount(); ++c)
        titles << list->columnTitle(c);
    // The titles come from the window's design, not from listColumns.
    EXPECT_EQ(titles, (QStringList{"LIBERADO", QString::fromUtf8("Número"), "Fecha", "Sale de:", "Entra en:", "Usuario",
                                   "Estado", "Se Autocompleta:"}));
    ASSERT_EQ(list->count(), 2);
    for (int c = 0; c < 8; ++c) {
        // Dates show as dd-mmm-yyyy with lowercase Spanish month abbreviations; the null delivery
        // time of row 0 shows "N/A", the value of row 1 shows with hours and minutes.
        EXPECT_EQ(cell(list, 0, c), (QStringList{"S", "12", "05-jun-2025", "CENTRAL", "SUR", "ana", "P", "N/A"})[c]);
        EXPECT_EQ(cell(list, 1, c),
                  (QStringList{"N", "15", "03-sep-2025", "SUR", "CENTRAL", "luis", "T", "04-sep-2025 14:07"})[c]);
    }
    // Captures the loaded window as an image.
    shot(w);
}

TEST_F(TrasladosSelTest, ThreeColumnsFitTheirTextsWhenThereAreRows)
{
    const QString longName = QStringLiteral("BODEGA CENTRAL DE DISTRIBUCION Y DESPACHO DE LA ZONA NORTE");
    // A copy of the two rows with the long name in both warehouse columns (indexes 3 and 4) of row
    // 0.
    std::vector<QVariantList> rows = twoTransfers();
    rows[0][3] = longName;
    rows[0][4] = longName;
    auto &w = openWith(rows);
    // Widths are checked against the list's own font, so the test holds whatever font the platform
    // gives.
    const QFontMetrics fm(list->font());
    for (const int column : {frmMov_TrasladosSel::ColSaleDe, frmMov_TrasladosSel::ColEntraEn})
        EXPECT_GE(list->columnWidth(column), fm.horizontalAdvance(longName));
    EXPECT_GE(list->columnWidth(frmMov_TrasladosSel::ColAutocompleta),
              fm.horizontalAdvance(QStringLiteral("04-sep-2025 14:07")));
    // The others keep the width of the design.
    EXPECT_EQ(list->columnWidth(frmMov_TrasladosSel::ColUsuario), ui::twips(1300));
    (void)w;
}

TEST_F(TrasladosSelTest, LaterActivationsOnlyReadTheListAgainWithTheFiltersAsTheyStand)
{
    auto &w = openWith(twoTransfers());
    // Combo indexes and a start date for each case, with the statement they must produce; FechaAl
    // keeps today's date throughout.
    struct Case {
        int saleDe;
        int entraEn;
        int estado;
        QDate del;
        QString expected;
    };
    const QDate jan31(2025, 1, 31);
    const QDate feb2(2025, 2, 2);
    // Index 1 of cbSaleDe is "   01", index 2 of cbEntraEn is "    2", and Estado indexes 0 to 3
    // give P, T, C, A. The first case repeats the loading filters, so even an unchanged activation
    // reads the list again.
    const Case cases[] = {
        {0, 0, 0, firstOfMonth(), listFor()},
        {1, 0, 1, firstOfMonth(), listFor(QStringLiteral("   01"), QStringLiteral("  ***"), QStringLiteral("T"))},
        {0, 2, 2, jan31, listFor(QStringLiteral("  ***"), QStringLiteral("    2"), QStringLiteral("C"), jan31)},
        {1, 2, 3, feb2, listFor(QStringLiteral("   01"), QStringLiteral("    2"), QStringLiteral("A"), feb2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        child<QComboBox>(w, "cbSaleDe")->setCurrentIndex(c.saleDe);
        child<QComboBox>(w, "cbEntraEn")->setCurrentIndex(c.entraEn);
        child<QComboBox>(w, "Estado")->setCurrentIndex(c.estado);
        child<ui::DateBox>(w, "FechaDel")->setDate(c.del);
        // Counted before the other window opens, so the comparison sees only what the return to
        // the list sends.
        const size_t before = server.statements().size();
        // Another window takes the activation first, so desktopActivates(w) is a real return to
        // the list.
        open<frmPrueba_Otra>();
        desktopActivates(w);
        // Exactly one statement: an activation reads the list and nothing else, neither the
        // setting nor the warehouses.
        EXPECT_EQ(server.textsSince(before), QStringList{c.expected});
        // Unloaded so each case opens a fresh instance of the other window.
        ui::form<frmPrueba_Otra>().unload();
    }
    // "Consultar" reads it the same way.
    const size_t before = server.statements().size();
    click(w, "cConsultar");
    EXPECT_EQ(server.textsSince(before), QStringList{cases[3].expected});
}

TEST_F(TrasladosSelTest, TheDispatchAndReceiptButtonsFollowTheSetting)
{
    struct Case {
        QString mode;
        QStringList texts; // dispatch caption, tool tip, receipt caption, tool tip
    };
    // Only an exact uppercase "D" switches the captions; an empty or a lowercase "d" setting keeps
    // the dispatch and receipt wording.
    const Case cases[] = {
        {QString(), {"Salida", "Generar Nota de Salida de Producto", "Entrada", "Generar Nota de Entrada de Producto"}},
        {QStringLiteral("d"),
         {"Salida", "Generar Nota de Salida de Producto", "Entrada", "Generar Nota de Entrada de Producto"}},
        {QStringLiteral("D"),
         {"Iniciar Tr.", "Iniciar proceso de Traslado", "Finalizar Tr.", "Finalizar proceso de Traslado"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        // Drops the previous case's TraMODE answer, since openWith registers a new one.
        server.clear();
        auto &w = openWith({}, c.mode);
        EXPECT_EQ(w.traMode(), c.mode);
        auto *salida = child<QPushButton>(w, "cSalida_Bodega");
        auto *entrada = child<QPushButton>(w, "cEntrada_Bodega");
        EXPECT_EQ((QStringList{salida->text(), salida->toolTip(), entrada->text(), entrada->toolTip()}), c.texts);
        // Unloads and lets the deletion run, so the next case loads a new window that reads its
        // own setting.
        w.unload();
        processEvents();
    }
}

TEST_F(TrasladosSelTest, DispatchChecksConfirmsSendsAndPrintsTheNumberItSent)
{
    // Two read checks come before the dispatch, OPCION '03' then '01'; either one answering a
    // non-empty Error stops everything with that text in an "Error" box.
    const QString check03 = QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=15");
    const QString check01 = QStringLiteral("Exec vekGetTraslados @Opcion='01', @Numero=15");
    const QString dispatch = QStringLiteral("EXEC vekSetTraslados @OPCION='E', @NUMERO=15,@USUARIO='ana'");
    const QString question = QStringLiteral("DESEA INICIAR EL PROCESO DE TRASLADO");
    struct Case {
        const char *name;
        QString error03;
        QString error01;
        std::optional<ui::Answer> answer;
        QVariant error;
        QStringList statements;
        QString box; // after the question, if any
        QString title;
        bool printed;
    };
    // The cases follow the flow step by step: refused at the first check, at the second, declined
    // at the question, refused by the server with ERROR 0, and done with ERROR 1. Only the last
    // reloads the list and offers to print.
    const Case cases[] = {
        {"editable check refuses",
         QStringLiteral("TRASLADO EN USO"),
         {},
         {},
         {},
         {check03},
         QStringLiteral("TRASLADO EN USO"),
         QStringLiteral("Error"),
         false},
        {"dispatch check refuses",
         {},
         QStringLiteral("EL TRASLADO NO TIENE LINEAS"),
         {},
         {},
         {check03, check01},
         QStringLiteral("EL TRASLADO NO TIENE LINEAS"),
         QStringLiteral("Error"),
         false},
        {"user says no", {}, {}, ui::Answer::No, {}, {check03, check01}, {}, {}, false},
        {"server refuses",
         {},
         {},
         ui::Answer::Yes,
         0,
         {check03, check01, dispatch},
         QStringLiteral("SIN EXISTENCIA DEL ARTICULO 100"),
         QStringLiteral("ERROR"),
         false},
        {"dispatched",
         {},
         {},
         ui::Answer::Yes,
         1,
         {check03, check01, dispatch, listFor()},
         QStringLiteral("NOTA DE SALIDA 77 GENERADA"),
         QStringLiteral("ACTUALIZADO"),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = reopenWith(twoTransfers());
        // Row 1 is transfer 15.
        list->setSelectedRow(1);
        // All three answers are registered in every case; an empty Error lets that check pass, and
        // an answer never asked for is simply unused.
        server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {c.error03});
        server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "01"}}).row({"Error"}, {c.error01});
        server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "E"}}).row({"ERROR", "ERRDESC"}, {c.error, c.box});
        // After the dispatch the transfer has left the pending list.
        listReply({twoTransfers()[0]});
        // Answers are queued in the order the boxes appear: the question, then in the printed case
        // Ok on the server's message and No on the print offer.
        if (c.answer)
            dialogs.answer(*c.answer);
        // The vouchers are offered after the server's message; this case prints none.
        if (c.printed)
            dialogs.answer(ui::Answer::Ok).answer(ui::Answer::No);

        click(w, "cSalida_Bodega");

        // Statements after the load only; in the refused cases the check that refused is the last
        // one sent.
        EXPECT_EQ(sentSinceLoad(), c.statements);
        const std::vector<Box> boxes = newBoxes();
        // Walks the shown boxes in order, each block consuming one only when its case expects it,
        // so an extra or a missing box fails the final count.
        size_t next = 0;
        if (c.answer) {
            ASSERT_GT(boxes.size(), next);
            expectQuestion(boxes[next++], question);
        }
        if (!c.box.isEmpty()) {
            ASSERT_GT(boxes.size(), next);
            expectBox(boxes[next++], c.box, c.title);
        }
        if (c.printed) {
            ASSERT_GT(boxes.size(), next);
            expectBox(boxes[next++], QStringLiteral("Desea imprimir comprobante(s) de salida?"),
                      QStringLiteral("Imprimir?"), ui::Icon::Question, ui::Buttons::YesNo);
        }
        EXPECT_EQ(boxes.size(), next);
        // Two rows unless the list was read again, in which case the reply holds row 0 only.
        EXPECT_EQ(list->count(), c.printed ? 1 : 2);
        if (c.printed) {
            // The dispatch set the direct printer from the ini before offering to print.
            EXPECT_TRUE(gOther.gDirectPrint);
            EXPECT_EQ(gOther.gDirectPrinterName, QStringLiteral("EPSON BODEGA"));
        }
        // The flags are globals, so they are reset for the next case.
        gOther.gDirectPrint = false;
        gOther.gDirectPrinterName.clear();
    }
}

TEST_F(TrasladosSelTest, ReceiptPreparesTheDirectPrinterBeforeAnything)
{
    struct Case {
        const char *name;
        std::vector<QVariantList> rows;
    };
    // Row 0 alone, marked annulled, so the selection holds a transfer that can no longer be
    // received.
    std::vector<QVariantList> annulled = {twoTransfers()[0]};
    annulled[0][6] = QStringLiteral("A");
    const Case cases[] = {{"empty list", {}}, {"annulled transfer", annulled}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gOther.gDirectPrint = false;
        // A different printer name beforehand, so the check below proves the click replaced it
        // from the ini.
        gOther.gDirectPrinterName = QStringLiteral("OTRA");
        auto &w = reopenWith(c.rows);
        // The flag and the name are set even though an empty list or an annulled row lets nothing
        // else happen: no statement and no box.
        click(w, "cEntrada_Bodega");
        EXPECT_TRUE(gOther.gDirectPrint);
        EXPECT_EQ(gOther.gDirectPrinterName, QStringLiteral("EPSON BODEGA"));
        EXPECT_TRUE(sentSinceLoad().isEmpty());
        EXPECT_TRUE(newBoxes().empty());
    }
}

TEST_F(TrasladosSelTest, ReceiptConfirmsSendsAndPrintsTheEntryVoucher)
{
    // Unlike the dispatch, the receipt sends no read check before its question.
    const QString receive = QStringLiteral("EXEC vekSetTraslados @OPCION='F', @NUMERO=15,@USUARIO='ana'");
    const QString question = QStringLiteral("DESEA GENERAR ENTRADA DE PRODUCTOS");
    struct Case {
        const char *name;
        ui::Answer answer;
        QVariant error;
        QStringList statements;
        QString box;
        QString title;
        bool printed;
    };
    // ERROR 0 shows the server's text under "ERROR" and does not reload; ERROR 1 shows it under
    // "ACTUALIZADO", reloads and offers the entry vouchers.
    const Case cases[] = {
        {"user says no", ui::Answer::No, {}, {}, {}, {}, false},
        {"server refuses",
         ui::Answer::Yes,
         0,
         {receive},
         QStringLiteral("EL TRASLADO NO ESTA EN TRANSITO"),
         QStringLiteral("ERROR"),
         false},
        {"received",
         ui::Answer::Yes,
         1,
         {receive, listFor()},
         QStringLiteral("NOTA DE ENTRADA 80 GENERADA"),
         QStringLiteral("ACTUALIZADO"),
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = reopenWith(twoTransfers());
        list->setSelectedRow(1);
        server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "F"}}).row({"ERROR", "ERRDESC"}, {c.error, c.box});
        // The reload after a receipt returns an empty list.
        listReply({});
        dialogs.answer(c.answer);
        if (c.printed)
            dialogs.answer(ui::Answer::Ok).answer(ui::Answer::No);

        click(w, "cEntrada_Bodega");

        EXPECT_EQ(sentSinceLoad(), c.statements);
        const std::vector<Box> boxes = newBoxes();
        // The question, plus one box for the server's message and one for the print offer: the
        // received case counts 1 + 1 + 1 = 3, the declined case 1.
        ASSERT_EQ(boxes.size(), size_t(1 + !c.box.isEmpty() + c.printed));
        expectQuestion(boxes[0], question);
        if (!c.box.isEmpty())
            expectBox(boxes[1], c.box, c.title);
        if (c.printed)
            expectBox(boxes[2], QStringLiteral("Desea imprimir comprobante(s) de entrada?"),
                      QStringLiteral("Imprimir?"), ui::Icon::Question, ui::Buttons::YesNo);
        // True in every case, "user says no" included, because the receipt sets the direct printer
        // before it asks.
        EXPECT_TRUE(gOther.gDirectPrint);
    }
}

TEST_F(TrasladosSelTest, AnnulNeedsThePermissionAndAsksNothing)
{
    // The permission check on menu X10 comes first, before anything about the row.
    const QString permission = QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='X10', @Especial=''");
    // The spaces around "=" differ from the other statements and are matched exactly as sent.
    const QString annul = QStringLiteral("Exec vekSetTraslados @OPCION = 'G', @NUMERO = 15,@USUARIO='ana'");
    // Row 1 (transfer 15) annulled, for the case where there is nothing left to annul.
    std::vector<QVariantList> annulled = twoTransfers();
    annulled[1][6] = QStringLiteral("A");
    struct Case {
        const char *name;
        int allowed;
        std::vector<QVariantList> rows;
        QStringList statements;
        QString box;
        QString title;
    };
    // Without permission only the check is sent and its refusal shows. With it, an empty list only
    // reloads, an annulled row does nothing, and any other row sends the annulment at once, with
    // no question, then reloads and shows ERRDESC under "INFO" whatever its text.
    const Case cases[] = {
        {"no permission",
         0,
         twoTransfers(),
         {permission},
         QStringLiteral("NO POSEE ACCESO A ESTA OPCION [X10], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"),
         QStringLiteral("ERROR")},
        {"empty list", 1, {}, {permission, listFor()}, {}, {}},
        {"already annulled", 1, annulled, {permission}, {}, {}},
        {"annulled",
         1,
         twoTransfers(),
         {permission, annul, listFor()},
         QStringLiteral("TRASLADO ANULADO"),
         QStringLiteral("INFO")},
        {"server refuses",
         1,
         twoTransfers(),
         {permission, annul, listFor()},
         QStringLiteral("NO SE PUEDE ANULAR UN TRASLADO COMPLETADO"),
         QStringLiteral("INFO")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &w = reopenWith(c.rows);
        list->setSelectedRow(1);
        // A non-zero ERROR grants the permission.
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {c.allowed});
        server.on(QStringLiteral("vekSetTraslados"), {{"OPCION", "G"}}).row({"ERRDESC"}, {c.box});

        click(w, "btCancelar");

        EXPECT_EQ(sentSinceLoad(), c.statements);
        const std::vector<Box> boxes = newBoxes();
        // No question in any case; a box only when the case names one.
        ASSERT_EQ(boxes.size(), c.box.isEmpty() ? 0U : 1U);
        if (!c.box.isEmpty())
            expectBox(boxes[0], c.box, c.title);
    }
}

TEST_F(TrasladosSelTest, MarksAskNothingAndReloadOnlyWhenDone)
{
    struct Case {
        const char *button;
        QString option;
        QString error;
        QString box;
        QString title;
    };
    // Option 02 marks delivered and 03 received, both through vekSetTraslados; an empty Error
    // means done, with a fixed success text, otherwise the server's text shows under "Error".
    const Case cases[] = {
        {"cEntregado",
         QStringLiteral("02"),
         {},
         QStringLiteral("Traslado marcado como entregado exitosamente"),
         QStringLiteral("Entregado")},
        {"cRecibido",
         QStringLiteral("03"),
         {},
         QStringLiteral("Traslado marcado como recibido exitosamente"),
         QStringLiteral("Recibido")},
        {"cEntregado", QStringLiteral("02"), QStringLiteral("YA FUE ENTREGADO"), QStringLiteral("YA FUE ENTREGADO"),
         QStringLiteral("Error")},
        {"cRecibido", QStringLiteral("03"), QStringLiteral("AUN NO SE ENTREGA"), QStringLiteral("AUN NO SE ENTREGA"),
         QStringLiteral("Error")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        // The state of the row does not matter to the marks.
        std::vector<QVariantList> rows = twoTransfers();
        // Row 1 annulled, to show that the marks send regardless of the state.
        rows[1][6] = QStringLiteral("A");
        auto &w = reopenWith(rows);
        list->setSelectedRow(1);
        server.on(QStringLiteral("vekSetTraslados"), {{"Opcion", c.option}}).row({"Error"}, {c.error});

        click(w, c.button);

        QStringList expected{QStringLiteral("Exec vekSetTraslados @Opcion='") + c.option +
                             QStringLiteral("', @Numero=15,@Usuario='ana'")};
        // Only a successful mark reloads the list.
        if (c.error.isEmpty())
            expected << listFor();
        EXPECT_EQ(sentSinceLoad(), expected);
        // takeOne expects exactly one box.
        expectBox(dialogs.takeOne(), c.box, c.title);
    }
}

TEST_F(TrasladosSelTest, WithAnEmptyListOnlyTheReceiptFlagAndTheAnnulReloadHappen)
{
    // An empty list, so nothing is selected.
    auto &w = openWith({});
    // Permission granted, so btCancelar gets past its check below.
    server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
    // Each of these needs a selected transfer, so none of them sends or shows anything.
    for (const char *button : {"cModificar", "cLotes", "cImprimir", "cSalida_Bodega", "cEntregado", "cRecibido"}) {
        SCOPED_TRACE(button);
        click(w, button);
        EXPECT_TRUE(sentSinceLoad().isEmpty());
    }
    QTest::mouseDClick(list->viewport(), Qt::LeftButton);
    EXPECT_TRUE(sentSinceLoad().isEmpty());
    // Nothing so far touched the direct printer.
    EXPECT_FALSE(gOther.gDirectPrint);
    click(w, "cEntrada_Bodega");
    EXPECT_TRUE(gOther.gDirectPrint);
    EXPECT_TRUE(sentSinceLoad().isEmpty());
    // The annul button still checks the permission and reloads, even without rows.
    click(w, "btCancelar");
    EXPECT_EQ(sentSinceLoad(),
              (QStringList{QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='X10', @Especial=''"), listFor()}));
    // No box at all across the whole test.
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(w.isVisible());
}

report::ReportPreview *openPreview()
{
    // The first visible top-level preview, or null when none is shown, which the direct-print test
    // relies on.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<report::ReportPreview *>(w); preview && preview->isVisible())
            return preview;
    return nullptr;
}

// The voucher of the selected transfer by its state, and what the user may do with it.
TEST_F(TrasladosSelTest, ThePreviewShowsTheVoucherOfTheStateWithItsMark)
{
    const QString voucherData = QStringLiteral("Exec vekGetTraslados @OPCION='D', @NUMERO=15");
    // The X11 permission decides whether the preview may print.
    const QString x11 = QStringLiteral("Exec vekPermisos @USUARIO='ana', @IDMENU='X11', @Especial=''");
    struct Case {
        QString estado;
        bool x11;
        bool exit;
        int mark;
        bool preprint;
    };
    // Pending transfers show the exit voucher as a pre-print with mark 2; in-transit ones the exit
    // voucher with mark 3; completed and annulled ones the entry voucher with mark 3. X11 only
    // enables the Imprimir button.
    const Case cases[] = {
        {QStringLiteral("P"), true, true, 2, true},   {QStringLiteral("P"), false, true, 2, true},
        {QStringLiteral("T"), true, true, 3, false},  {QStringLiteral("T"), false, true, 3, false},
        {QStringLiteral("C"), true, false, 3, false}, {QStringLiteral("A"), false, false, 3, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.estado + (c.x11 ? QStringLiteral(" X11") : QString())).toStdString());
        std::vector<QVariantList> rows = twoTransfers();
        rows[1][6] = c.estado;
        auto &w = reopenWith(rows);
        list->setSelectedRow(1);
        // The permission answer of the case; a zero ERROR denies it.
        server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {c.x11 ? 1 : 0});
        server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "D"}}).rows(voucherColumns, voucherRows(3));
        // Set beforehand, to see whether the preview keeps the flag or clears it.
        gOther.gDirectPrint = true;

        click(w, "cImprimir");

        // The permission first, then one voucher read for transfer 15.
        EXPECT_EQ(sentSinceLoad(), (QStringList{x11, voucherData}));
        // The voucher is read on the signed-in connection.
        EXPECT_EQ(server.last().connectionString, gLogin.gConnectionString);
        // A pre-print keeps the direct printer of an earlier print.
        EXPECT_EQ(gOther.gDirectPrint, c.preprint);
        report::ReportPreview *preview = openPreview();
        ASSERT_NE(preview, nullptr);
        auto *voucher = qobject_cast<TrasladoVoucher *>(preview->report());
        ASSERT_NE(voucher, nullptr);
        EXPECT_EQ(qobject_cast<arMov_TrasladosSalida *>(voucher) != nullptr, c.exit);
        EXPECT_EQ(preview->caption(),
                  c.exit ? QStringLiteral("Salida por Traslado") : QStringLiteral("Entrada por Traslado"));
        const report::Document &doc = voucher->document();
        // copyMark reads the mark drawn on the document; the expected values come from the case
        // table.
        EXPECT_EQ(copyMark(doc), c.mark);
        EXPECT_EQ(preview->button(QStringLiteral("Imprimir"))->isEnabled(), c.x11);
        EXPECT_NE(preview->button(QStringLiteral("Excel")), nullptr);
        // Only a pre-print carries the tag.
        EXPECT_EQ(voucher->tag(), c.preprint ? QStringLiteral("PRE IMPRESION DE TRASLADOS") : QString());
        EXPECT_EQ(doc.textsOf(QStringLiteral("NomCorp")).value(0), gSys.gNomCorp);
        EXPECT_EQ(doc.textsOf(QStringLiteral("lUsuario")).value(0), QStringLiteral("ana"));
        if (c.exit) {
            // A pending transfer has no exit document yet: none of it shows, nor the state.
            for (const char *field : {"SerieSalida", "TranSalida", "IniSalida", "Estado", "NumSalida"})
                EXPECT_EQ(doc.textsOf(QLatin1String(field)).isEmpty(), c.preprint) << field;
            EXPECT_EQ(doc.textsOf(QStringLiteral("Field32")).value(0), QStringLiteral("15"));
        } else {
            EXPECT_EQ(doc.textsOf(QStringLiteral("Field16")).value(0), QStringLiteral("88"));
            EXPECT_EQ(doc.textsOf(QStringLiteral("Field19")).value(0), QStringLiteral("NOTA DE ENTRADA POR TRASLADO"));
        }
        shot(*preview, QStringLiteral("preview-") + c.estado);
        // Previewing asks nothing.
        EXPECT_TRUE(newBoxes().empty());
        // Reset for the next case.
        gOther.gDirectPrint = false;
    }
}

// After a dispatch (exit voucher) or a receipt (entry voucher): each copy the
// user wants goes once to the user's printer, without a dialog.
TEST_F(TrasladosSelTest, TheDirectPrintsAskInTurnAndSendEachCopyOnceToTheUsersPrinter)
{
    // Captures print jobs with their mark instead of printing; the guard removes the sink even
    // when an assertion ends the test early.
    MarkedPrintSink sink;
    report::setPrintSink(&sink);
    const auto restore = qScopeGuard([] { report::setPrintSink(nullptr); });
    // EPSON BODEGA exists but is not the default, so jobs sent to it prove the ini's printer was
    // chosen over the default.
    dialogs.printers = {QStringLiteral("OTRA"), QStringLiteral("EPSON BODEGA")};
    dialogs.defaultPrinter = QStringLiteral("OTRA");
    const QString salida = QStringLiteral("Desea imprimir comprobante(s) de salida?");
    const QString entrada = QStringLiteral("Desea imprimir comprobante(s) de entrada?");
    const QString piloto = QStringLiteral("Desea imprimir hoja de piloto?");
    const QString archivo = QStringLiteral("Desea imprimir hoja de archivo?");
    using ui::Answer;
    struct Case {
        const char *name;
        QString kind;
        std::vector<Answer> answers;
        QStringList questions;
        std::vector<int> marks;
    };
    // The first question gates the rest: No ends it with no job. After a Yes the first copy prints
    // with mark 4 and each later Yes adds its copy, 6 for piloto (exit only) and 7 for archivo;
    // exit answered Yes, No, Yes prints 4 then 7.
    const Case cases[] = {
        {"exit, no", QStringLiteral("S"), {Answer::No}, {salida}, {}},
        {"exit, original and archive",
         QStringLiteral("S"),
         {Answer::Yes, Answer::No, Answer::Yes},
         {salida, piloto, archivo},
         {4, 7}},
        {"exit, every copy",
         QStringLiteral("S"),
         {Answer::Yes, Answer::Yes, Answer::Yes},
         {salida, piloto, archivo},
         {4, 6, 7}},
        {"entry, no", QStringLiteral("E"), {Answer::No}, {entrada}, {}},
        {"entry, original only", QStringLiteral("E"), {Answer::Yes, Answer::No}, {entrada, archivo}, {4}},
        {"entry, both copies", QStringLiteral("E"), {Answer::Yes, Answer::Yes}, {entrada, archivo}, {4, 7}},
    };
    auto &w = openWith(twoTransfers());
    // One answer serves every voucher read in the loop, since each printed copy reads again.
    server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "D"}}).rows(voucherColumns, voucherRows(3));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sink.jobs.clear();
        // Cleared so the check below proves PrintTraslado set it.
        gOther.gDirectPrint = false;
        for (const Answer a : c.answers)
            dialogs.answer(a);
        // Only the statements of this call are counted.
        markSent();

        // Called directly, as dispatch and receipt do after their success; "S" prints exit
        // vouchers, "E" entry ones.
        w.PrintTraslado(15, c.kind);

        QStringList asked;
        for (const Box &box : newBoxes()) {
            asked << box.text;
            EXPECT_EQ(box.title, QStringLiteral("Imprimir?"));
            EXPECT_EQ(box.buttons, ui::Buttons::YesNo);
        }
        EXPECT_EQ(asked, c.questions);
        std::vector<int> marks;
        for (const MarkedPrintSink::Job &job : sink.jobs) {
            marks.push_back(job.mark);
            EXPECT_EQ(job.request.printerName, QStringLiteral("EPSON BODEGA"));
            // Each job is one copy; more copies come as separate jobs.
            EXPECT_EQ(job.request.copies, 1);
            EXPECT_EQ(job.request.documentName, c.kind == QLatin1String("S")
                                                    ? QStringLiteral("arMov_TrasladosSalida")
                                                    : QStringLiteral("arMov_TrasladosEntrada"));
        }
        EXPECT_EQ(marks, c.marks);
        // Each copy is one run of its own.
        EXPECT_EQ(sentSinceMark(), QStringList(qsizetype(c.marks.size()),
                                               QStringLiteral("Exec vekGetTraslados @OPCION='D', @NUMERO=15")));
        EXPECT_TRUE(gOther.gDirectPrint);
        // Direct printing leaves no preview open.
        EXPECT_EQ(openPreview(), nullptr);
    }

    // A printer the machine does not have, or none: the current printer.
    for (const char *named : {"NO EXISTE", ""}) {
        SCOPED_TRACE(named);
        QFile ini(gConnections.gIniFile);
        // Truncate, since the new content is shorter than the old and must replace it whole.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QByteArray("[INV-ana]\r\nPRNDEFAULT=") + named + "\r\n");
        ini.close();
        sink.jobs.clear();
        // Yes to the entry voucher and No to the archive copy: exactly one job.
        dialogs.answer(Answer::Yes).answer(Answer::No);
        w.PrintTraslado(15, QStringLiteral("E"));
        // Consumes the boxes so they do not count in a later check.
        newBoxes();
        ASSERT_EQ(sink.jobs.size(), 1u);
        // Both an unknown name and an empty one fall back to the default printer "OTRA".
        EXPECT_EQ(sink.jobs[0].request.printerName, QStringLiteral("OTRA"));
    }
}

TEST_F(TrasladosSelTest, NuevoHidesTheListUntilTheHeaderWindowClosesWithoutATransfer)
{
    auto &w = openWith(twoTransfers());
    // The click itself sends nothing; only the header window opens.
    click(w, "cNuevo");
    EXPECT_FALSE(w.isVisible());
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_Traslados2New>());
    auto &header = ui::form<frmMov_Traslados2New>();
    EXPECT_TRUE(header.isVisible());
    EXPECT_TRUE(sentSinceLoad().isEmpty());

    // Closing the header through its cSalida without creating a transfer shows the list again,
    // enabled and read again once.
    child<QPushButton>(header, "cSalida")->click();
    processEvents();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(sentSinceLoad(), QStringList{listFor()});
}

TEST_F(TrasladosSelTest, ModificarOpensTheEditorOnTheSelectedTransferWhenTheServerAllows)
{
    const QString check03 = QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=15");
    auto &w = openWith(twoTransfers());
    list->setSelectedRow(1);

    // Refused: the server's reason, and nothing opens.
    server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {QStringLiteral("EN USO")});
    // The same first check as the dispatch.
    click(w, "cModificar");
    EXPECT_EQ(sentSinceLoad(), QStringList{check03});
    expectBox(dialogs.takeOne(), QStringLiteral("EN USO"), QStringLiteral("Error"));
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosData>());
    EXPECT_TRUE(w.isVisible());

    // Enter in the list opens nothing.
    server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {QString()});
    // Enter on the list sends nothing: the count stays at the one refused check.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(sentSinceLoad(), QStringList{check03});

    // Allowed, by a double-click on the row: the editor opens on the number and the list hides.
    server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "B"}})
        .row({"NUMERO", "FECHA", "BODEGA_SALIDA", "NOMBRE_SALIDA", "BODEGA_ENTRADA", "NOMBRE_ENTRADA", "USUARIO",
              "ESTADO", "NOTAS"},
             {15, QDateTime(QDate(2025, 9, 3), QTime(0, 0)), QStringLiteral("02"), QStringLiteral("SUR"),
              QStringLiteral("01"), QStringLiteral("CENTRAL"), QStringLiteral("luis"), QStringLiteral("T"), QString()});
    server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "C"}})
        .rows({"IDTABLA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE", "CANTIDAD", "IdDua", "LineaDua",
               "IdPresentacion", "IdLote"});
    // The centre of row 1's number cell, so the double-click lands on transfer 15.
    const QRect second = list->visualRect(list->model()->index(1, 1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    // After the refused check and the silent Enter, the double-click is followed by two more
    // checks and then the editor's two reads; the 'B' statement's spaces around "=" are matched as
    // sent.
    EXPECT_EQ(sentSinceLoad(),
              (QStringList{check03, check03, check03, QStringLiteral("Exec vekGetTraslados @OPCION = 'B', @NUMERO=15"),
                           QStringLiteral("Exec vekGetTraslados @OPCION='C', @NUMERO=15")}));
    ASSERT_TRUE(ui::FormRegistry::isLoaded<frmMov_TrasladosData>());
    auto &ed = ui::form<frmMov_TrasladosData>();
    // The editor shows the number it was opened on.
    EXPECT_EQ(child<QLabel>(ed, "Numero")->text(), QStringLiteral("15"));
    EXPECT_TRUE(ed.isVisible());
    EXPECT_FALSE(w.isVisible());

    // Closing the editor brings the list back, read again.
    ed.unload();
    processEvents();
    EXPECT_TRUE(w.isVisible());
    // Only the last statement is checked: the reload.
    EXPECT_EQ(server.last().text, listFor());
}

TEST_F(TrasladosSelTest, LotesOpensTheLotChangeOfTheSelectedTransferWhileTheListWaits)
{
    // Registers the lot windows so FindOpenWindow can find frmMov_TrasladosLot by name.
    RegisterLotWindows();
    const QString check03 = QStringLiteral("Exec vekGetTraslados @Opcion='03', @Numero=15");
    const QString lines = QStringLiteral("Exec vekGetTraslados @OPCION='C', @NUMERO=15");
    auto &w = openWith(twoTransfers());
    // The list is the active window, as the user sees it when clicking.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The activation reads the list again, so the mark moves past that read.
    markSent();
    auto *lotes = child<QPushButton>(w, "cLotes");
    EXPECT_EQ(lotes->text(), QStringLiteral("Lotes"));
    EXPECT_EQ(lotes->toolTip(), QStringLiteral("Cambio de Lotes"));
    list->setSelectedRow(1);

    // Refused as a change of the transfer is: the server's reason, and nothing opens.
    server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {QStringLiteral("EN USO")});
    click(w, "cLotes");
    EXPECT_EQ(sentSinceLoad(), QStringList{check03});
    expectBox(dialogs.takeOne(), QStringLiteral("EN USO"), QStringLiteral("Error"));
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_TrasladosLot")), nullptr);
    EXPECT_TRUE(w.isEnabled());

    // Allowed: the lines of the selected transfer, the list disabled meanwhile.
    server.on(QStringLiteral("vekGetTraslados"), {{"Opcion", "03"}}).row({"Error"}, {QString()});
    // One line; its quantity 1000.5 shows in column 5 as "1,000.50".
    server.on(QStringLiteral("vekGetTraslados"), {{"OPCION", "C"}})
        .rows({"IDTABLA", "IDARTICULO", "ARTICULO", "PRESENTACION", "LOTE", "CANTIDAD"},
              {{901, "A-100", "ACIDO CITRICO", "SACO 25 KG", "L-1", 1000.5}});
    // The refused attempt is behind; only the allowed one counts now.
    markSent();
    click(w, "cLotes");
    processEvents();
    EXPECT_EQ(sentSinceLoad(), (QStringList{check03, lines}));
    ui::Form *change = FindOpenWindow(QStringLiteral("frmMov_TrasladosLot"));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->caption(), QStringLiteral("Cambio de Lotes"));
    // The change window carries the transfer number as its tag.
    EXPECT_EQ(change->tag(), QStringLiteral("15"));
    auto *lineList = child<ui::ListView>(*change, "lvData");
    ASSERT_EQ(lineList->count(), 1);
    EXPECT_EQ(lineList->subItem(0, 5), QStringLiteral("1,000.50"));
    EXPECT_TRUE(change->isVisible());
    // The list stays disabled while the change window is open.
    EXPECT_FALSE(w.isEnabled());
    shot(*change);

    // Esc closes it and gives the list back, enabled and read again.
    markSent();
    // Focus on the line list so Esc reaches the change window.
    lineList->setFocus();
    QTest::keyClick(lineList, Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmMov_TrasladosLot")), nullptr);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.isVisible());
    // The list is the active form again.
    EXPECT_EQ(ui::lastActiveForm(), &w);
    // Exactly one reload.
    EXPECT_EQ(sentSinceLoad(), QStringList{listFor()});
}

TEST_F(TrasladosSelTest, SalidaClosesTheListAndItIsRegisteredForTheMenu)
{
    // Registration is what lets the menu open the window by its name.
    RegisterTransferWindows();
    EXPECT_TRUE(IsWindowRegistered(QStringLiteral("frmMov_TrasladosSel")));
    auto &w = openWith({});
    click(w, "cSalida");
    // Lets the unload triggered by cSalida finish before checking.
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_TrasladosSel>());
}

TEST_F(TrasladosSelTest, AHundredThousandTransfersFillTheList)
{
    std::vector<QVariantList> rows;
    // Reserved so the reply is built without reallocation.
    rows.reserve(100000);
    for (int i = 1; i <= 100000; ++i)
        rows.push_back({QStringLiteral("N"), i, QDateTime(QDate(2025, 1, 1).addDays(i % 365), QTime(0, 0)),
                        QStringLiteral("CENTRAL"), QStringLiteral("SUR"), QStringLiteral("ana"), QStringLiteral("P"),
                        i % 2 ? QVariant() : QVariant(QDateTime(QDate(2025, 6, 6), QTime(9, 30).addSecs(60 * i)))});
    openWith(rows);
    ASSERT_EQ(list->count(), 100000);
    // The last row is number 100000, so the list keeps the reply's order.
    EXPECT_EQ(cell(list, 99999, 1), QStringLiteral("100000"));
    // Row 100,000: 355 days after new year (100000 % 365); 100,000 minutes after 09:30 on the clock.
    EXPECT_EQ(cell(list, 99999, 2), QStringLiteral("22-dic-2025"));
    // 100000 minutes are 69 days, 10 h 40 min; the days drop with the wrap, and 09:30 plus 10:40
    // gives 20:10.
    EXPECT_EQ(cell(list, 99999, 7), QStringLiteral("06-jun-2025 20:10"));
    // Row index 99998 is number 99999, odd, so its delivery time is null.
    EXPECT_EQ(cell(list, 99998, 7), QStringLiteral("N/A"));
}

} // namespace

#include "tst_frmmov_trasladossel.moc"
