// The item pickers as the document, kardex and query windows meet them. Those
// windows live in folders built later, so small stand-ins with the same names,
// labels and Tags take their place here.
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <map>
#include <tuple>

#include "lookups/frmCon_ArtCostoVenta.h"
#include "lookups/frmCon_ArtInfo.h"
#include "lookups/frmCon_Articulos.h"
#include "lookups/frmCon_EAN.h"
#include "lookups/frmMov_ArticulosCon.h"
#include "platform/db/Backend.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// ---------------------------------------------------------------------------
// Stand-ins.

// A window of labels (or boxes) with design names, as the pickers read and fill them.
class Stub : public ui::Form {
public:
    // Each label row, then each box row, gets the name followed by a colon as its caption and the
    // name as its object name. The names are ASCII, so the Latin-1 conversion keeps them whole.
    Stub(const char *name, const QStringList &labels, const QStringList &boxes = {})
    {
        setObjectName(QLatin1String(name));
        setCaption(QLatin1String(name));
        auto *layout = new QFormLayout(this);
        for (const QString &l : labels)
            ui::addNamedRow<QLabel>(layout, l + QLatin1Char(':'), l.toLatin1().constData());
        for (const QString &b : boxes)
            ui::addNamedRow<QLineEdit>(layout, b + QLatin1Char(':'), b.toLatin1().constData());
    }
    QLabel *label(const char *name) { return child<QLabel>(*this, name); }
    QLineEdit *box(const char *name) { return child<QLineEdit>(*this, name); }
};

// The movement document: its type description tells exit from entry.
class MovData final : public Stub {
public:
    MovData() : Stub("frmMov_Data", {"Descripcion", "IdBodega"}) {}

protected:
    // Every activation of this window sets gHand.gItemPickContext to 1.
    void onActivate() override { gHand.gItemPickContext = 1; }
};

class TrasladosData final : public Stub {
public:
    // lSale holds the warehouse that the transfer takes goods out of; openPicker sets it to B07.
    TrasladosData() : Stub("frmMov_TrasladosData", {"lSale"}) {}
};

// The quantity windows write the line and hand the picker back: enabled, with
// the focus (a transfer's on the item grid).
class ArtData final : public Stub {
public:
    ArtData() : Stub("frmMov_ArtData", {"IdArticulo", "Descripcion", "Presentacion", "Lote", "IdDua", "LineaDua"}) {}

protected:
    // Closing this window re-enables and activates the loaded item picker, if there is one. The
    // test of a stored line relies on this to get the picker back.
    void onUnload() override
    {
        if (auto *picker = ui::FormRegistry::find<frmMov_ArticulosCon>()) {
            picker->setEnabled(true);
            ui::activate(picker);
        }
    }
};

class TrasladosArtData final : public Stub {
public:
    TrasladosArtData()
        : Stub("frmMov_TrasladosArtData", {"lTag", "IdArticulo", "Descripcion", "Presentacion", "Lote", "Disponible"})
    {
    }

protected:
    // The picker is given back only when lTag reads "1", and the focus goes to its item grid
    // instead of the window.
    void onUnload() override
    {
        auto *picker = ui::FormRegistry::find<frmMov_ArticulosCon>();
        if (picker && label("lTag")->text() == QLatin1String("1")) {
            picker->setEnabled(true);
            ui::activate(picker->itemGrid());
        }
    }
};

class Reservas final : public Stub {
public:
    Reservas() : Stub("frmCon_Reservas", {"Producto"}) {}

protected:
    // Gives control back to whatever window gHand.gCallerForm holds when it closes. The F10 test
    // expects that window to be the picker.
    void onUnload() override
    {
        if (QWidget *caller = gHand.gCallerForm.data()) {
            caller->setEnabled(true);
            ui::activate(caller);
        }
    }
};

class ConDetalle final : public Stub {
public:
    ConDetalle() : Stub("frmCon_ArticulosConDetalle", {"IdArticulo", "IdPresentacion"}) {}
};

class Kardex final : public Stub {
public:
    // The kardex filters use boxes, not labels, because the barcode search writes text and Tag
    // into them.
    Kardex() : Stub("frmRep_Kardex", {}, {"IDArticulo", "Descripcion", "IdPresentacion"}) {}
};

class KardexR final : public Stub {
public:
    KardexR() : Stub("frmRep_KardexR", {}, {"IDArticulo", "Descripcion", "IdPresentacion"}) {}
};

class ArticulosCon final : public Stub {
public:
    ArticulosCon() : Stub("frmCon_ArticulosCon", {}) {}
};

// A caller of the two-level pick: code box, description label, presentation combo.
class Llamador final : public ui::Form {
public:
    // The combo is editable here so that its current text can be one that is not a row; the combo
    // test turns this off for its drop-down cases.
    Llamador()
    {
        setObjectName(QStringLiteral("frmPrueba_Llamador"));
        auto *layout = new QFormLayout(this);
        IdArticulo = ui::addNamedRow<QLineEdit>(layout, QStringLiteral("Artículo:"), "IdArticulo");
        lDescripcion = ui::addNamedRow<QLabel>(layout, QStringLiteral("Descripción:"), "lDescripcion");
        cPresentacion = ui::addNamedRow<QComboBox>(layout, QStringLiteral("Presentación:"), "cPresentacion");
        cPresentacion->setEditable(true);
    }
    QLineEdit *IdArticulo;
    QLabel *lDescripcion;
    QComboBox *cPresentacion;
};

// ---------------------------------------------------------------------------
// Answers.

const QStringList kItemColumns{"IdPresentacion", "IdArticulo", "EAN",      "Descripcion",
                               "Marca",          "Precio",     "Articulo", "Presentacion"};
// Values follow kItemColumns. The quotes in B'20 and O'NEIL test quote doubling, and prices
// 1234.5, 8 and 0 are expected to show as "1,234.50", "8.00" and "0.00".
const std::vector<QVariantList> kItems{
    {205, "B'20", "7402000000205", "ARROZ O'NEIL 1LB", "O'NEIL", 1234.5, "ARROZ BLANCO", "BOLSA 1 LB"},
    {206, "B'20", "7402000000212", "ARROZ O'NEIL 5LB", "O'NEIL", 8, "ARROZ BLANCO", "BOLSA 5 LB"},
    {310, "C-30", "7403000000310", "FRIJOL NEGRO", "DEL CAMPO", 0, "FRIJOL", "BOLSA 2 LB"},
};
const QStringList kLotColumns{"IdLote", "Numero_Lote", "Reservado", "Disponible"};

// Every lot reply of one script names its presentation in the lot number, so
// the lot grid shows which row it belongs to.
void scriptLots(FakeServer &server)
{
    // Replies are picked by the IDPRESENTACION parameter. Presentation 310 has no lots, and the
    // OPCION E reply, used for entries, carries only id and number.
    server.on(QStringLiteral("vekGetLotes"), {{"IDPRESENTACION", "205"}})
        .rows(kLotColumns, {{9001, "L-205-A", 12, 1500.5}, {9002, "L-205-B", 0, 40}});
    server.on(QStringLiteral("vekGetLotes"), {{"IDPRESENTACION", "206"}})
        .rows(kLotColumns, {{9010, "L-206-A", 3.25, 7}});
    server.on(QStringLiteral("vekGetLotes"), {{"IDPRESENTACION", "310"}}).rows(kLotColumns, {});
    server.on(QStringLiteral("vekGetLotes"), {{"OPCION", "E"}})
        .rows({"IdLote", "Numero_Lote"}, {{9001, "L-205-A"}, {9010, "L-206-A"}});
}

// Row 0 is the heading row, so reading starts at 1. Column 2 of the lot grid gives the lot
// numbers, such as L-205-A.
QStringList gridColumn(const ui::Grid *grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid->rows(); ++r)
        texts << grid->text(r, col);
    return texts;
}

// A backend in front of the fake server that also keeps the typed parameters of
// stored-procedure commands, which the statement text cannot show.
class CommandRecorder final : public db::Backend {
public:
    // Sits between the code and the fake server. It counts plain statements and records each
    // stored-procedure call before passing it on unchanged.
    explicit CommandRecorder(std::shared_ptr<FakeServer> server) : m_server(std::move(server)) {}

    struct Call {
        QString procedure;
        std::vector<db::ProcParam> params;
    };
    std::vector<Call> commands;
    // The number of calls that went through execute().
    int texts = 0;

    std::unique_ptr<db::BackendSession> open(const db::OpenOptions &options) override
    {
        // Every session opened is the server's own session, wrapped so its calls are counted.
        return std::make_unique<Session>(*this, m_server->open(options));
    }

private:
    class Session final : public db::BackendSession {
    public:
        Session(CommandRecorder &owner, std::unique_ptr<db::BackendSession> inner)
            : m_owner(owner), m_inner(std::move(inner))
        {
        }
        db::Recordset execute(const QString &sql) override
        {
            ++m_owner.texts;
            return m_inner->execute(sql);
        }
        db::Recordset callProcedure(const QString &procedure, const std::vector<db::ProcParam> &params) override
        {
            // Recorded before forwarding, so a call is listed even when the server then fails it.
            m_owner.commands.push_back({procedure, params});
            return m_inner->callProcedure(procedure, params);
        }

    private:
        // A reference, so the recorder must outlive every session it opened; the test keeps it in
        // a shared_ptr for the whole case.
        CommandRecorder &m_owner;
        std::unique_ptr<db::BackendSession> m_inner;
    };
    std::shared_ptr<FakeServer> m_server;
};

class ItemPickTest : public WindowTest {
protected:
    // The six windows are registered by name so that the picker and the lookups can open them;
    // TearDown unregisters them after the base teardown.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        RegisterWindow<MovData>(QStringLiteral("frmMov_Data"));
        RegisterWindow<TrasladosData>(QStringLiteral("frmMov_TrasladosData"));
        RegisterWindow<ArtData>(QStringLiteral("frmMov_ArtData"));
        RegisterWindow<TrasladosArtData>(QStringLiteral("frmMov_TrasladosArtData"));
        RegisterWindow<Reservas>(QStringLiteral("frmCon_Reservas"));
        RegisterWindow<ConDetalle>(QStringLiteral("frmCon_ArticulosConDetalle"));
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        for (const char *name : {"frmMov_Data", "frmMov_TrasladosData", "frmMov_ArtData", "frmMov_TrasladosArtData",
                                 "frmCon_Reservas", "frmCon_ArticulosConDetalle"})
            UnregisterWindow(QLatin1String(name));
    }

    // A document of that kind opens the picker: the movement document (Tag 3)
    // of an exit type from warehouse B01 or the transfer (Tag 1) out of B07.
    frmMov_ArticulosCon &openPicker(const QString &tag, const QString &movementType = QStringLiteral("SALIDA"))
    {
        auto &mov = open<MovData>();
        mov.label("Descripcion")->setText(movementType);
        mov.label("IdBodega")->setText(QStringLiteral("B01"));
        auto &tra = open<TrasladosData>();
        tra.label("lSale")->setText(QStringLiteral("B07"));
        // Both documents are open every time. Tag "1" chooses the transfer and any other tag the
        // movement document.
        ui::Form &document = tag == QLatin1String("1") ? static_cast<ui::Form &>(tra) : mov;
        auto &w = frmMov_ArticulosCon::openFrom(document, tag);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }

    void search(ItemSearchForm &w, const QString &text = QStringLiteral("arroz"))
    {
        // The answer is scripted again before each search, so every Enter gets the three rows.
        server.on(QStringLiteral("vekGetArticulos")).rows(kItemColumns, kItems);
        w.searchBox()->setText(text);
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
    }

    // Down from the search box to the first item, then Down to the row wanted.
    void walkTo(frmMov_ArticulosCon &w, int row)
    {
        // Down from the search box lands on row 1, and each further Down in the grid moves one
        // row. walkTo(w, 3) therefore presses Down twice in the grid.
        QTest::keyClick(w.searchBox(), Qt::Key_Down);
        for (int r = 1; r < row; ++r)
            QTest::keyClick(w.itemGrid(), Qt::Key_Down);
        ASSERT_EQ(w.itemGrid()->row(), row);
    }

    bool isOpen(const char *name) const { return FindOpenWindow(QLatin1String(name)) != nullptr; }
};

// ---------------------------------------------------------------------------
// frmMov_ArticulosCon

struct LotCase {
    const char *name;
    QString tag;
    // This text is written into frmMov_Data's Descripcion label before the picker opens.
    QString movementType; // caption of frmMov_Data.Descripcion
    QString kind;
    QString statement;
    // Whether the lot grid's Reservado and Disponible columns (3 and 4) are shown.
    bool quantitiesShown;
    QStringList lots;
};

TEST_F(ItemPickTest, LotStatementFollowsTheDocumentKindAndTheMovementType)
{
    // An exit reads the lots of one presentation in one warehouse: row 1 is presentation 205, and
    // the movement document is in B01. An entry reads every lot of the item.
    const QString exitStatement = QStringLiteral(
        "Exec vekGetLotes @OPCION='I', @DETRES='T', @IDARTICULO='B''20', @IDBODEGA='B01', @IDPRESENTACION=205");
    const QString entryStatement = QStringLiteral("Exec vekGetLotes @OPCION='E', @IDARTICULO='B''20'");
    const QStringList presentationLots{"L-205-A", "L-205-B"};
    const QStringList everyLot{"L-205-A", "L-206-A"};
    // The cases show that the kind is case-sensitive and does not skip a leading blank: only
    // "SALIDA POR VENTA" gives "S". A transfer has an empty kind and uses B07 whatever the type.
    const std::vector<LotCase> cases{
        {"exit document", "3", "SALIDA POR VENTA", "S", exitStatement, true, presentationLots},
        {"entry document", "3", "ENTRADA POR COMPRA", "E", entryStatement, false, everyLot},
        {"lower-case s is no exit", "3", "salida", "E", entryStatement, false, everyLot},
        {"leading blank is no exit", "3", " SALIDA", "E", entryStatement, false, everyLot},
        {"type without description", "3", "", "E", entryStatement, false, everyLot},
        {"transfer, whatever the movement type", "1", "ENTRADA", "",
         "Exec vekGetLotes @OPCION='I', @DETRES='T', @IDARTICULO='B''20', @IDBODEGA='B07', @IDPRESENTACION=205", true,
         presentationLots},
    };
    for (const LotCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the server keeps an earlier case's last statement or scripts from leaking into
        // this one.
        server.clear();
        scriptLots(server);
        auto &w = openPicker(c.tag, c.movementType);
        EXPECT_EQ(w.documentKind(), c.kind);
        search(w);
        walkTo(w, 1);
        EXPECT_EQ(server.last().text, c.statement);

        ui::Grid *lots = w.lotGrid();
        EXPECT_EQ(gridColumn(lots, 2), c.lots);
        EXPECT_EQ(lots->colHidden(3), !c.quantitiesShown);
        EXPECT_EQ(lots->colHidden(4), !c.quantitiesShown);
        // Column 1 holds the lot id, which stays hidden in every case.
        EXPECT_TRUE(lots->colHidden(1)) << "the lot id travels hidden";
        if (c.quantitiesShown) {
            // Reservado 12 is expected as "12." and Disponible 1500.5 as "1,500.5".
            EXPECT_EQ(lots->text(1, 3), QStringLiteral("12.")) << "the column's pattern, as it has always shown";
            EXPECT_EQ(lots->text(1, 4), QStringLiteral("1,500.5"));
        } else {
            EXPECT_EQ(lots->text(1, 4), QString()) << "an entry reads no quantity";
        }
        if (c.tag == QLatin1String("3") && c.kind == QLatin1String("S"))
            shot(w);
        // Every case opens fresh windows, so the windows of the previous case are destroyed first.
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// The kind is read again on each activation, but the quantity columns hidden by an entry opening
// stay hidden. The value is still read into the cell.
TEST_F(ItemPickTest, QuantitiesHiddenForAnEntryStayHiddenWhileTheWindowIsOpen)
{
    scriptLots(server);
    auto &w = openPicker(QStringLiteral("3"), QStringLiteral("ENTRADA"));
    ASSERT_TRUE(w.lotGrid()->colHidden(4));
    ui::form<MovData>().label("Descripcion")->setText(QStringLiteral("SALIDA"));
    ui::notifyActivated(&ui::form<MovData>());
    // The document is activated first, then the picker, so the picker gets a new activation.
    ui::notifyActivated(&w);
    EXPECT_EQ(w.documentKind(), QStringLiteral("S")) << "the kind is read again on every activation";
    search(w);
    walkTo(w, 1);
    EXPECT_TRUE(w.lotGrid()->colHidden(3));
    EXPECT_TRUE(w.lotGrid()->colHidden(4));
    EXPECT_EQ(w.lotGrid()->value(1, 4).toString(), QStringLiteral("1500.5")) << "read, only not shown";
}

// Column 1 (IdPresentacion) and the Articulo and Presentacion columns are hidden. The IdArticulo
// field is headed "Codigo", and Precio shows two decimals with thousands separators.
TEST_F(ItemPickTest, SearchShowsThePresentationsAndAnEmptyAnswerLeavesBothGridsEmpty)
{
    scriptLots(server);
    auto &w = openPicker(QStringLiteral("3"));
    EXPECT_EQ(w.caption(), QStringLiteral("Adicionar Articulos"));
    // The legend is the prompt, 69 blanks, and the F11 hint, all in one label.
    EXPECT_EQ(child<QLabel>(w, "lblBuscar")->text(),
              QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter") + QString(69, QLatin1Char(' ')) +
                  QStringLiteral("[F11] Ver Existencia en todas las bodegas"));
    EXPECT_EQ(child<QLabel>(w, "Label3")->text(), QStringLiteral("EXISTENCIA"));

    search(w);
    ui::Grid *items = w.itemGrid();
    QStringList headings;
    QStringList shown;
    for (int c = 1; c < items->cols(); ++c) {
        headings << items->text(0, c);
        if (!items->colHidden(c))
            shown << items->text(0, c);
    }
    EXPECT_EQ(headings, QStringList({"IdPresentacion", "Codigo", "EAN", "Descripcion", "Marca", "Precio", "Articulo",
                                     "Presentacion"}));
    EXPECT_EQ(shown, QStringList({"Codigo", "EAN", "Descripcion", "Marca", "Precio"}));
    EXPECT_EQ(gridColumn(items, 6), QStringList({"1,234.50", "8.00", "0.00"}));
    EXPECT_EQ(gridColumn(items, 4), QStringList({"ARROZ O'NEIL 1LB", "ARROZ O'NEIL 5LB", "FRIJOL NEGRO"}));

    walkTo(w, 1);
    ASSERT_EQ(w.lotGrid()->dataRows(), 2);
    // A search with an empty answer must empty the lot grid too, not only the item grid.
    server.on(QStringLiteral("vekGetArticulos")).rows(kItemColumns, {});
    w.searchBox()->setFocus();
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    EXPECT_EQ(items->dataRows(), 0);
    EXPECT_EQ(w.lotGrid()->dataRows(), 0);
    QTest::keyClick(w.searchBox(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w.searchBox()) << "Down does nothing over an empty grid";
    EXPECT_TRUE(dialogs.shown().empty());
}

// Each row reached reads its lots once, so going down to 310 and back up to 206 gives four reads:
// 205, 206, 310, 206.
TEST_F(ItemPickTest, WalkingTheItemRowsReloadsTheLotsAndTheKeysMoveBetweenGridsAndBox)
{
    scriptLots(server);
    auto &w = openPicker(QStringLiteral("3"));
    search(w);
    walkTo(w, 1);
    EXPECT_EQ(QApplication::focusWidget(), w.itemGrid());
    EXPECT_EQ(gridColumn(w.lotGrid(), 2), QStringList({"L-205-A", "L-205-B"}));
    QTest::keyClick(w.itemGrid(), Qt::Key_Down);
    EXPECT_EQ(gridColumn(w.lotGrid(), 2), QStringList({"L-206-A"}));
    QTest::keyClick(w.itemGrid(), Qt::Key_Down);
    EXPECT_EQ(w.lotGrid()->dataRows(), 0);
    QTest::keyClick(w.itemGrid(), Qt::Key_Up);
    QStringList presentations;
    for (const Statement &s : server.calls(QStringLiteral("vekGetLotes")))
        presentations << s.param(QStringLiteral("IDPRESENTACION"));
    EXPECT_EQ(presentations, QStringList({"205", "206", "310", "206"})) << "one load per row reached";

    // Enter on an item that has lots moves the focus to the lot grid's first row; Esc there goes
    // back.
    QTest::keyClick(w.itemGrid(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.lotGrid());
    EXPECT_EQ(w.lotGrid()->row(), 1);
    QTest::keyClick(w.lotGrid(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.itemGrid());

    // Row 3 is presentation 310, which has no lots, so Enter leaves the focus where it is.
    QTest::keyClick(w.itemGrid(), Qt::Key_Down);
    ASSERT_EQ(w.lotGrid()->dataRows(), 0);
    QTest::keyClick(w.itemGrid(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.itemGrid()) << "a presentation without lots keeps the focus";

    QTest::keyClick(w.itemGrid(), Qt::Key_Up);
    ASSERT_EQ(w.lotGrid()->dataRows(), 1);
    // Esc in the item grid goes to the search box. The box empties the lot grid when it gets the
    // focus and selects the search text.
    QTest::keyClick(w.itemGrid(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.searchBox());
    EXPECT_EQ(w.lotGrid()->dataRows(), 0) << "the search box empties the lot grid when it gets the focus";
    EXPECT_EQ(w.searchBox()->selectedText(), QStringLiteral("arroz"));
}

struct AcceptCase {
    const char *name;
    QString tag;
    const char *quantityWindow;
    int lotRow;
    std::vector<std::tuple<const char *, QString, QString>> labels; // label, caption, Tag
    QString windowTag;
};

TEST_F(ItemPickTest, AcceptLoteHandsBarcodeCodesAndLotToTheQuantityWindow)
{
    // The caption of IdArticulo shows the barcode; the item code goes in its Tag.
    const std::vector<std::tuple<const char *, QString, QString>> common{
        {"IdArticulo", "7402000000212", "B'20"},
        {"Descripcion", "ARROZ BLANCO", ""},
        {"Presentacion", "BOLSA 5 LB", "206"},
        {"Lote", "L-206-A", "9010"},
    };
    // Puts the four common labels in front of a case's own labels.
    auto with = [&](std::vector<std::tuple<const char *, QString, QString>> extra) {
        extra.insert(extra.begin(), common.begin(), common.end());
        return extra;
    };
    // The movement window gets empty Dua labels and no window Tag. The transfer window gets lTag
    // "1", Disponible 7 from lot L-206-A, and window Tag "1".
    const std::vector<AcceptCase> cases{
        {"movement document", "3", "frmMov_ArtData", 1, with({{"IdDua", "", ""}, {"LineaDua", "", ""}}), ""},
        {"transfer", "1", "frmMov_TrasladosArtData", 1, with({{"lTag", "1", ""}, {"Disponible", "7", ""}}), "1"},
    };
    for (const AcceptCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        scriptLots(server);
        auto &w = openPicker(c.tag);
        search(w);
        walkTo(w, 2);
        QTest::keyClick(w.itemGrid(), Qt::Key_Return);
        QTest::keyClick(w.lotGrid(), Qt::Key_Return);

        ui::Form *quantity = FindOpenWindow(QLatin1String(c.quantityWindow));
        ASSERT_NE(quantity, nullptr);
        EXPECT_TRUE(quantity->isVisible());
        EXPECT_EQ(quantity->tag(), c.windowTag);
        for (const auto &[name, caption, tag] : c.labels) {
            SCOPED_TRACE(name);
            QLabel *label = child<QLabel>(*quantity, name);
            EXPECT_EQ(label->text(), caption);
            EXPECT_EQ(ControlTag(label), tag);
        }
        // While the quantity window is open, the picker stays disabled and gHand.gNewRecord is
        // set.
        EXPECT_FALSE(w.isEnabled());
        EXPECT_TRUE(gHand.gNewRecord);
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(ItemPickTest, TheAvailableQuantityTravelsAsReadNotAsShown)
{
    scriptLots(server);
    auto &w = openPicker(QStringLiteral("1"));
    search(w);
    walkTo(w, 1);
    ASSERT_EQ(w.lotGrid()->text(1, 4), QStringLiteral("1,500.5"));
    // acceptLote is called directly, after setRow(1), to check the value taken from lot L-205-A.
    w.lotGrid()->setRow(1);
    w.acceptLote();
    // The grid shows "1,500.5", but the label gets the value as read: "1500.5".
    EXPECT_EQ(ui::form<TrasladosArtData>().label("Disponible")->text(), QStringLiteral("1500.5"));
}

// After each stored line the quantity window gives the picker back with its
// search and both grids as they were, ready for the next line.
TEST_F(ItemPickTest, AfterALineThePickerIsBackWithItsSearchAndGrids)
{
    // The same steps run for both documents. Closing the quantity window re-enables the picker
    // through the onUnload of each window class.
    for (const QString &tag : {QStringLiteral("3"), QStringLiteral("1")}) {
        SCOPED_TRACE(tag.toStdString());
        server.clear();
        scriptLots(server);
        auto &w = openPicker(tag);
        search(w);
        walkTo(w, 1);
        QTest::keyClick(w.itemGrid(), Qt::Key_Return);
        QTest::keyClick(w.lotGrid(), Qt::Key_Return);
        ui::Form *quantity = FindOpenWindow(tag == QLatin1String("3") ? QStringLiteral("frmMov_ArtData")
                                                                      : QStringLiteral("frmMov_TrasladosArtData"));
        ASSERT_NE(quantity, nullptr);
        shot(*quantity);
        quantity->unload();
        processEvents();

        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(w.searchBox()->text(), QStringLiteral("arroz"));
        EXPECT_EQ(w.itemGrid()->dataRows(), 3);
        EXPECT_EQ(gridColumn(w.lotGrid(), 2), QStringList({"L-205-A", "L-205-B"}));
        // The movement document's quantity window activates the picker, and the focus is expected
        // on the lot grid. The transfer's window puts it on the item grid.
        EXPECT_EQ(QApplication::focusWidget(), tag == QLatin1String("3") ? static_cast<QWidget *>(w.lotGrid())
                                                                         : static_cast<QWidget *>(w.itemGrid()));
        EXPECT_TRUE(isOpen(tag == QLatin1String("3") ? "frmMov_Data" : "frmMov_TrasladosData"));
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

TEST_F(ItemPickTest, EnterWithoutACurrentLotOrItemDoesNothing)
{
    scriptLots(server);
    auto &w = openPicker(QStringLiteral("3"));
    search(w);
    // Right after a search no item row has been walked to, so Enter and F10/F11 have no row to act
    // on.
    QTest::keyClick(w.lotGrid(), Qt::Key_Return);
    QTest::keyClick(w.itemGrid(), Qt::Key_F10);
    QTest::keyClick(w.itemGrid(), Qt::Key_F11);
    // Row 3 has no lots, so Enter in the lot grid has no lot to accept.
    walkTo(w, 3);
    QTest::keyClick(w.lotGrid(), Qt::Key_Return);
    EXPECT_FALSE(isOpen("frmMov_ArtData"));
    EXPECT_FALSE(isOpen("frmCon_Reservas"));
    EXPECT_FALSE(isOpen("frmCon_ArticulosConDetalle"));
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(ItemPickTest, F10OpensTheReservationsFromEitherGridAndWaitsForThem)
{
    scriptLots(server);
    auto &w = openPicker(QStringLiteral("3"));
    search(w);
    walkTo(w, 2);
    // Runs once from each grid. Before the lot grid pass, Enter moves the focus there, and the row
    // stays at 2.
    for (ui::Grid *grid : {w.itemGrid(), w.lotGrid()}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        if (grid == w.lotGrid())
            QTest::keyClick(w.itemGrid(), Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_F10);
        ASSERT_TRUE(isOpen("frmCon_Reservas"));
        auto &reservas = ui::form<Reservas>();
        // The reservations window's Tag is the presentation id of row 2, 206, and its Producto
        // label shows that row's description.
        EXPECT_EQ(reservas.tag(), QStringLiteral("206"));
        EXPECT_EQ(reservas.label("Producto")->text(), QStringLiteral("ARROZ O'NEIL 5LB"));
        EXPECT_FALSE(w.isEnabled());
        EXPECT_TRUE(gHand.gCallerForm.data() == &w);
        // Closing it gives back gHand.gCallerForm, which must be the picker, and the lot grid
        // keeps its one row.
        reservas.unload();
        processEvents();
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(w.lotGrid()->dataRows(), 1) << "the grids survive the visit";
    }
}

TEST_F(ItemPickTest, F11OpensTheStockDetailBesideAUsablePicker)
{
    scriptLots(server);
    auto &w = openPicker(QStringLiteral("1"));
    search(w);
    walkTo(w, 1);
    QTest::keyClick(w.itemGrid(), Qt::Key_Return);
    // F11 pressed in the lot grid opens nothing.
    QTest::keyClick(w.lotGrid(), Qt::Key_F11);
    EXPECT_FALSE(isOpen("frmCon_ArticulosConDetalle")) << "F11 belongs to the item grid";

    QTest::keyClick(w.itemGrid(), Qt::Key_F11);
    ASSERT_TRUE(isOpen("frmCon_ArticulosConDetalle"));
    auto &detalle = ui::form<ConDetalle>();
    EXPECT_EQ(detalle.label("IdArticulo")->text(), QStringLiteral("B'20"));
    EXPECT_EQ(detalle.label("IdPresentacion")->text(), QStringLiteral("205"));
    // The caption is "--> " followed by the barcode and the Articulo text of row 1.
    EXPECT_EQ(detalle.caption(), QStringLiteral("--> 7402000000205 ARROZ BLANCO"));
    EXPECT_TRUE(w.isEnabled());
    // Unlike F10, F11 leaves the picker usable: moving down still reloads the lots.
    QTest::keyClick(w.itemGrid(), Qt::Key_Down);
    EXPECT_EQ(gridColumn(w.lotGrid(), 2), QStringList({"L-206-A"}));
}

TEST_F(ItemPickTest, OpeningAndClosingGiveTheDocumentBackByTag)
{
    for (const auto &[tag, document, other] : {std::tuple{"3", "frmMov_Data", "frmMov_TrasladosData"},
                                               std::tuple{"1", "frmMov_TrasladosData", "frmMov_Data"}}) {
        SCOPED_TRACE(tag);
        // Reset first, so that a true value afterwards can only come from this opening.
        gHand.gNewRecord = false;
        auto &w = openPicker(QLatin1String(tag));
        ui::Form *doc = FindOpenWindow(QLatin1String(document));
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(gHand.gNewRecord);
        EXPECT_FALSE(doc->isEnabled());
        EXPECT_EQ(w.tag(), QLatin1String(tag));
        // The other document is disabled by hand, to show that closing the picker re-enables only
        // its own document.
        FindOpenWindow(QLatin1String(other))->setEnabled(false);

        QTest::keyClick(w.searchBox(), Qt::Key_Escape);
        processEvents();
        EXPECT_FALSE(ui::FormRegistry::isLoaded<frmMov_ArticulosCon>());
        EXPECT_TRUE(doc->isEnabled());
        EXPECT_EQ(ui::lastActiveForm(), doc);
        EXPECT_FALSE(FindOpenWindow(QLatin1String(other))->isEnabled()) << "the other document is not touched";
        ui::FormRegistry::destroyAll();
        processEvents();
    }
}

// With frmMov_Data no longer registered and its window unloaded, showing a picker with Tag "3"
// must raise one error box with this exact text.
TEST_F(ItemPickTest, AMissingDocumentWindowIsReportedOnce)
{
    UnregisterWindow(QStringLiteral("frmMov_Data"));
    auto &doc = open<MovData>();
    doc.unload();
    processEvents();
    auto &w = ui::form<frmMov_ArticulosCon>();
    w.setTag(QStringLiteral("3"));
    w.showForm();
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("La ventana frmMov_Data no está disponible."));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
}

// ---------------------------------------------------------------------------
// The item searches' command.

struct CommandCase {
    const char *window;
    std::function<ItemSearchForm &()> open;
    // The Opcion value expected in the command: "45" for the picker, "44" for the barcode search.
    QString opcion;
};

TEST_F(ItemPickTest, TheSearchIsAParameterisedCommandWithTheTypedText)
{
    const std::vector<CommandCase> cases{
        {"frmMov_ArticulosCon", [this]() -> ItemSearchForm & { return openPicker(QStringLiteral("3")); }, "45"},
        {"frmCon_EAN", [this]() -> ItemSearchForm & { return frmCon_EAN::openFrom(open<Kardex>()); }, "44"},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.window);
        server.clear();
        // For this case the recorder sits in front of the server as the backend. The last line of
        // the loop puts the server back for the next case.
        auto recorder = std::make_shared<CommandRecorder>(serverPtr);
        db::setBackend(recorder);
        server.on(QStringLiteral("vekGetArticulos")).rows(kItemColumns, kItems);
        ItemSearchForm &w = c.open();
        const QString typed = QStringLiteral(" o'neil  1lb ");
        // Typing 100 more characters shows that the box stops at 100.
        type(w.searchBox(), typed + QString(100, QLatin1Char('x')));
        EXPECT_EQ(w.searchBox()->text().size(), 100) << "the box takes at most 100 characters";
        // The text has blanks at both ends, a double blank and a quote. It must travel unchanged.
        w.searchBox()->setText(typed);
        QTest::keyClick(w.searchBox(), Qt::Key_Return);

        // The server's statement shows the quote doubled, but the recorder shows the search went
        // as a procedure with two typed parameters. Opcion has size 2 and Consulta size 100, and
        // no plain statement was sent.
        EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetArticulos @Opcion='") + c.opcion +
                                          QStringLiteral("', @Consulta=' o''neil  1lb '"));
        EXPECT_EQ(server.last().paramNames(), QStringList({"Opcion", "Consulta"}));
        ASSERT_EQ(recorder->commands.size(), 1u);
        const CommandRecorder::Call &call = recorder->commands.front();
        EXPECT_EQ(call.procedure, QStringLiteral("vekGetArticulos"));
        ASSERT_EQ(call.params.size(), 2u);
        EXPECT_EQ(call.params[0].name, QStringLiteral("Opcion"));
        EXPECT_EQ(call.params[0].size, 2);
        EXPECT_EQ(call.params[0].value, c.opcion);
        EXPECT_EQ(call.params[1].name, QStringLiteral("Consulta"));
        EXPECT_EQ(call.params[1].size, 100);
        EXPECT_EQ(call.params[1].value, typed) << "taken as typed: no trimming, no case change";
        EXPECT_EQ(recorder->texts, 0) << "not sent as a statement text";
        // No server session may be left open once the search is done.
        EXPECT_EQ(server.openNow(), 0);
        EXPECT_EQ(w.itemGrid()->dataRows(), 3);
        ui::FormRegistry::destroyAll();
        processEvents();
        db::setBackend(serverPtr);
    }
}

TEST_F(ItemPickTest, AFailedSearchIsShownAndLeavesTheGridAsItWas)
{
    auto &w = openPicker(QStringLiteral("3"));
    search(w);
    // The second search fails. The server's message is shown in a box, and the three rows of the
    // first search stay.
    server.on(QStringLiteral("vekGetArticulos")).fails(QStringLiteral("Timeout expired"));
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("Timeout expired"));
    EXPECT_EQ(w.itemGrid()->dataRows(), 3);
    EXPECT_EQ(server.openNow(), 0);
}

// ---------------------------------------------------------------------------
// frmCon_EAN

TEST_F(ItemPickTest, BarcodeSearchFillsTheKardexFilterThatOpenedIt)
{
    // Both kardex filters are open, and the search is opened from the second one. The first
    // filter's text "SIN CAMBIO" must survive.
    auto &kardex = open<Kardex>();
    auto &kardexR = open<KardexR>();
    for (QLineEdit *box : {kardex.box("IDArticulo"), kardexR.box("IDArticulo")})
        box->setText(QStringLiteral("SIN CAMBIO"));
    auto &w = frmCon_EAN::openFrom(kardexR);
    EXPECT_EQ(w.caption(), QStringLiteral("Consulta de Productos"));
    EXPECT_EQ(w.tag(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(w, "lblBuscar")->text(),
              QStringLiteral(" Ingrese un criterio de Busqueda y presione Enter"));
    EXPECT_FALSE(kardexR.isEnabled());
    // This search window has no vsData grid.
    EXPECT_EQ(w.findChild<ui::Grid *>(QStringLiteral("vsData")), nullptr);

    QTest::keyClick(w.itemGrid(), Qt::Key_Return);
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmCon_EAN>()) << "Enter in an empty grid does nothing";
    search(w);
    QStringList shown;
    for (int c = 1; c < w.itemGrid()->cols(); ++c)
        if (!w.itemGrid()->colHidden(c))
            shown << w.itemGrid()->text(0, c);
    // Unlike the picker, Precio is not shown here.
    EXPECT_EQ(shown, QStringList({"Codigo", "EAN", "Descripcion", "Marca"}));
    shot(w);

    int presentationChanges = 0;
    QString tagWhenTextChanged;
    // Records the Tag at the moment the text changes. This shows the Tag is already written when
    // listeners of the text run.
    QObject::connect(kardexR.box("IdPresentacion"), &QLineEdit::textChanged, &kardexR, [&] {
        ++presentationChanges;
        tagWhenTextChanged = ControlTag(kardexR.box("IdPresentacion"));
    });
    // Down, Down, Enter chooses row 2. Its item code, Articulo text and presentation go to the
    // filter, with 206 as the presentation box's Tag.
    QTest::keyClick(w.searchBox(), Qt::Key_Down);
    QTest::keyClick(w.itemGrid(), Qt::Key_Down);
    QTest::keyClick(w.itemGrid(), Qt::Key_Return);
    processEvents();

    EXPECT_EQ(kardexR.box("IDArticulo")->text(), QStringLiteral("B'20"));
    EXPECT_EQ(kardexR.box("Descripcion")->text(), QStringLiteral("ARROZ BLANCO"));
    EXPECT_EQ(kardexR.box("IdPresentacion")->text(), QStringLiteral("BOLSA 5 LB"));
    EXPECT_EQ(ControlTag(kardexR.box("IdPresentacion")), QStringLiteral("206"));
    EXPECT_EQ(presentationChanges, 1);
    EXPECT_EQ(tagWhenTextChanged, QStringLiteral("206")) << "the Tag is written before the text";
    EXPECT_TRUE(kardexR.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &kardexR);
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCon_EAN>());
    EXPECT_EQ(kardex.box("IDArticulo")->text(), QStringLiteral("SIN CAMBIO")) << "the other filter is not touched";
}

TEST_F(ItemPickTest, BarcodeSearchClosedWithoutAChoiceWritesNothing)
{
    auto &kardex = open<Kardex>();
    kardex.box("IDArticulo")->setText(QStringLiteral("A-1"));
    auto &w = frmCon_EAN::openFrom(kardex);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    search(w);
    QTest::keyClick(w.searchBox(), Qt::Key_Down);
    // Esc in the grid only goes back to the search box; a second Esc closes the window without
    // writing.
    QTest::keyClick(w.itemGrid(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w.searchBox());
    QTest::keyClick(w.searchBox(), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCon_EAN>());
    EXPECT_EQ(kardex.box("IDArticulo")->text(), QStringLiteral("A-1"));
    EXPECT_TRUE(kardex.isEnabled());
}

// ---------------------------------------------------------------------------
// frmCon_ArtCostoVenta and frmCon_ArtInfo

TEST_F(ItemPickTest, CostAndPriceHistoriesAreReadForThePresentationOnEveryActivation)
{
    // Costs come from vekGetArt Opcion 12 and prices from vekGetArticulos Opcion 13. The second
    // cost row has a null OC, shown empty, and Costo 9 is shown as "9.00".
    server.on(QStringLiteral("vekGetArt"), {{"Opcion", "12"}})
        .rows({"Fecha", "Proveedor", "OC", "Costo"},
              {{QDateTime(QDate(2024, 1, 5), QTime(10, 30)), "ACME, S.A.", "OC-77", 1234.5},
               {QDateTime(QDate(2023, 12, 28), QTime()), "O'NEIL", QVariant(), 9}});
    server.on(QStringLiteral("vekGetArticulos"), {{"Opcion", "13"}})
        .rows({"Fecha", "IdUsuario", "Precio", "Notas"}, {{QDateTime(QDate(2024, 8, 1), QTime()), "ana", 15, "ALZA"}});
    auto &query = open<ArticulosCon>();
    // The Tag "1,205" reaches both statements as 1205.
    auto &w = frmCon_ArtCostoVenta::openFrom(query, QStringLiteral("1,205"), QStringLiteral("ARROZ O'NEIL 1LB"));
    EXPECT_EQ(w.caption(), QStringLiteral("Historial de Costo y Precio"));
    EXPECT_FALSE(query.isEnabled());
    EXPECT_EQ(server.texts(), QStringList({"Exec vekGetArt @Opcion='12', @IdPresentacion=1205",
                                           "Exec vekGetArticulos @Opcion='13', @IdPresentacion=1205"}))
        << "the Tag goes as a plain number";

    auto *tabs = child<QTabWidget>(w, "SSTab1");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Costo"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Venta"));
    auto *costo = child<ui::Grid>(w, "vsCosto");
    auto *venta = child<ui::Grid>(w, "vsVenta");
    // Dates show day-month-year with a Spanish month abbreviation, and the time of day is dropped.
    EXPECT_EQ(costo->block(0, 1, 2, 4), (std::vector<QStringList>{{"Fecha", "Proveedor", "OC", "Costo Promedio"},
                                                                  {"05-ene-2024", "ACME, S.A.", "OC-77", "1,234.50"},
                                                                  {"28-dic-2023", "O'NEIL", "", "9.00"}}));
    EXPECT_EQ(venta->block(0, 1, 1, 4), (std::vector<QStringList>{{"Fecha", "Usuario", "Precio", "Notas"},
                                                                  {"01-ago-2024", "ana", "15.00", "ALZA"}}));
    tabs->setCurrentIndex(0);
    shot(w);

    // After the cost answer is scripted empty, activating the picker again rereads both histories:
    // four statements in all, with an empty cost grid and one price row.
    server.on(QStringLiteral("vekGetArt"), {{"Opcion", "12"}}).rows({"Fecha", "Proveedor", "OC", "Costo"}, {});
    ui::notifyActivated(&query);
    ui::notifyActivated(&w);
    EXPECT_EQ(server.texts().size(), 4);
    EXPECT_EQ(costo->dataRows(), 0);
    EXPECT_EQ(venta->dataRows(), 1);

    // Closing re-enables the query window and makes it the last active form, with no box shown on
    // the way.
    w.unload();
    processEvents();
    EXPECT_TRUE(query.isEnabled());
    EXPECT_EQ(ui::lastActiveForm(), &query);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ItemPickTest, AHistoryForATagThatIsNoIdSendsNothingAndSaysWhy)
{
    auto &query = open<ArticulosCon>();
    // "1,205" was accepted above, but an exponent, a decimal point and trailing letters are
    // refused before anything is sent.
    for (const char *tag : {"12abc", "1e3", "12.5"}) {
        SCOPED_TRACE(tag);
        auto &w = frmCon_ArtCostoVenta::openFrom(query, QString::fromUtf8(tag), QStringLiteral("ARROZ"));
        EXPECT_TRUE(server.texts().isEmpty());
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QStringLiteral("El valor '%1' no es un numero entero.").arg(QString::fromUtf8(tag)));
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        w.unload();
        processEvents();
    }
}

TEST_F(ItemPickTest, TheLegendShowsTheHistoryLineOnlyInInstallation35)
{
    // The captions are checked for every installation; only lblHistorial's visibility is expected
    // to change.
    const std::vector<std::pair<const char *, QString>> lines{
        {"Label1", "[F2] Registrar Venta Perdida  * Debe Seleccionar Presentación"},
        {"Label7", "[F3] Imagenes/Fotos  * Debe Seleccionar Presentación"},
        {"lblHistorial", "[F5] Historial de Costo y Precio de Venta (Permiso Especial)"},
        {"Label9", "[F-8] Usos de Productos * Debe Seleccionar Presentación"},
        {"Label5", "[F-10] Integracion de las Reservas"},
        {"Label6", "Doble Click en Articulos-> Ver Documentos del Articulo"},
        {"Label11", "Doble Click en Lotes-> Ver Certificados"},
        {"Label10", "Doble Click en transito para ver Ordenes"},
    };
    std::map<qint16, std::vector<int>> tops;
    for (const qint16 cliente : {qint16(35), qint16(23), qint16(0)}) {
        SCOPED_TRACE(cliente);
        // Set before form<frmCon_ArtInfo>() loads the window, because the decision is made on
        // loading.
        gSys.gIdCliente = cliente;
        auto &w = ui::form<frmCon_ArtInfo>();
        w.showBelow(nullptr);
        processEvents();
        int visible = 0;
        for (const auto &[name, caption] : lines) {
            QLabel *label = child<QLabel>(w, name);
            EXPECT_EQ(label->text(), caption);
            visible += label->isVisible() ? 1 : 0;
            tops[cliente].push_back(label->y());
        }
        EXPECT_EQ(visible, cliente == 35 ? 8 : 7);
        EXPECT_EQ(child<QLabel>(w, "lblHistorial")->isVisible(), cliente == 35);
        shot(w, QStringLiteral("frmCon_ArtInfo-%1").arg(cliente));

        w.hide();
        // Set to 35 before showing again. A legend loaded for 23 or 0 must still keep the line
        // hidden.
        gSys.gIdCliente = 35;
        w.showBelow(nullptr);
        EXPECT_EQ(child<QLabel>(w, "lblHistorial")->isVisible(), cliente == 35)
            << "decided when the legend loads, not when it is shown again";
        w.unload();
        processEvents();
    }
    // The positions of all eight labels under 23 equal those under 35, so hiding the line moves no
    // other line.
    EXPECT_EQ(tops[23], tops[35]) << "the other lines keep their places";
}

// ---------------------------------------------------------------------------
// frmCon_Articulos

class TwoLevelTest : public ItemPickTest {
protected:
    // The caller is wired through the gHand pick pointers and disabled before frmCon_Articulos
    // opens. The item replies cover three items: B'20 takes the general K reply (5 and 1234567),
    // A-10 a padded id " 42 ", and C-30 has none.
    void SetUp() override
    {
        ItemPickTest::SetUp();
        caller = &open<Llamador>();
        gHand.gCallerForm = caller;
        gHand.gPickCodeBox = caller->IdArticulo;
        gHand.gPickTextBox = caller->lDescripcion;
        gHand.gPickComboBox = caller->cPresentacion;
        // "A" is expected in the presentation query as @TIPOBODEGA.
        gOther.gTipoBodega = QStringLiteral("A");
        caller->setEnabled(false);
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "B"}})
            .rows({"IDARTICULO", "DESCRIPCION"}, {{"B'20", "ARROZ BLANCO"}, {"A-10", "AZUCAR"}, {"C-30", "FRIJOL"}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "K"}})
            .rows({"IDPRESENTACION", "DESCRIPCION"}, {{"5", "BOLSA 1 LB"}, {"1234567", "QUINTAL"}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "K"}, {"IDARTICULO", "A-10"}})
            .rows({"IDPRESENTACION", "DESCRIPCION"}, {{" 42 ", "SACO"}});
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "K"}, {"IDARTICULO", "C-30"}})
            .rows({"IDPRESENTACION", "DESCRIPCION"}, {});
        w = &open<frmCon_Articulos>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }

    // The text is typed key by key, so any upper-casing done while typing applies.
    void findItems(const QString &typed = QStringLiteral("arroz ñ"))
    {
        type(w->searchBox(), typed);
        QTest::keyClick(w->searchBox(), Qt::Key_Return);
    }

    Llamador *caller = nullptr;
    frmCon_Articulos *w = nullptr;
};

// The search text is upper-cased, Ñ included, before it is sent.
TEST_F(TwoLevelTest, SearchUpperCasesAndEachItemReachedListsItsPresentations)
{
    EXPECT_EQ(w->caption(), QStringLiteral("Consulta de Articulos"));
    EXPECT_EQ(child<QLabel>(*w, "Label1")->text(), QStringLiteral("PRESENTACIONES"));
    findItems();
    EXPECT_EQ(w->searchBox()->text(), QStringLiteral("ARROZ Ñ"));
    EXPECT_EQ(server.texts(), QStringList{"EXEC vekGetArticulos @OPCION = 'B', @CONSULTA='ARROZ Ñ'"});
    EXPECT_EQ(w->itemList()->count(), 3);
    EXPECT_EQ(w->presentationList()->count(), 0);

    // The release of Down in the search box moves to the item list and reads the presentations of
    // its first row.
    QTest::keyRelease(w->searchBox(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->itemList());
    EXPECT_EQ(server.last().text,
              QStringLiteral("EXEC vekGetArticulos @OPCION = 'K', @IDARTICULO='B''20', @TIPOBODEGA='A'"));
    EXPECT_EQ(w->presentationList()->count(), 2);
    shot(*w, QStringLiteral("frmCon_Articulos-lists"));

    QTest::keyClick(w->itemList(), Qt::Key_Down);
    EXPECT_EQ(server.last().param(QStringLiteral("IDARTICULO")), QStringLiteral("A-10"));
    EXPECT_EQ(w->presentationList()->subItem(0, 1), QStringLiteral("SACO"));
    QTest::keyClick(w->itemList(), Qt::Key_Down);
    EXPECT_EQ(w->presentationList()->count(), 0);
    QTest::keyClick(w->itemList(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->itemList()) << "no presentations: the focus stays";

    // With the search rescripted empty, a new Enter from the box must clear both lists, and Down
    // then stays in the box.
    server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "B"}}).rows({"IDARTICULO", "DESCRIPCION"}, {});
    QTest::keyClick(w->itemList(), Qt::Key_Up);
    ASSERT_EQ(w->presentationList()->count(), 1);
    QTest::keyClick(w->itemList(), Qt::Key_Escape);
    processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->searchBox());
    EXPECT_EQ(w->searchBox()->selectedText(), QStringLiteral("ARROZ Ñ"));
    QTest::keyClick(w->searchBox(), Qt::Key_Return);
    EXPECT_EQ(w->itemList()->count(), 0);
    EXPECT_EQ(w->presentationList()->count(), 0) << "a new search empties both lists";
    QTest::keyRelease(w->searchBox(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), w->searchBox());
}

// The presentations are read when the user goes to the item list, not again
// when the window gets its keys back there from a box or another window: a
// read that failed would otherwise fail again at once, box after box.
TEST_F(TwoLevelTest, TheItemListReadsThePresentationsWhenTheUserGoesThereNotWhenTheKeysComeBack)
{
    // Counts every vekGetArticulos call. After the search, only presentation reads can add to it.
    const auto presentationReads = [this] { return server.calls(QStringLiteral("vekGetArticulos")).size(); };
    findItems(QStringLiteral("a"));
    QTest::keyRelease(w->searchBox(), Qt::Key_Down);
    ASSERT_EQ(keyboard(), w->itemList());
    size_t reads = presentationReads();

    // A separate top-level window takes activation and then gives it back. The item list is
    // expected to keep the keys without a new read.
    QWidget box(nullptr, Qt::Window); // what takes the keys for a while: a box, another window
    box.show();
    ui::activate(&box);
    processEvents();
    box.hide();
    ui::activate(w);
    processEvents();
    EXPECT_EQ(keyboard(), w->itemList());
    EXPECT_EQ(presentationReads(), reads) << "the keys given back read nothing";

    pressKey(Qt::Key_Escape);
    ASSERT_EQ(keyboard(), w->searchBox());
    QTest::keyRelease(keyboard(), Qt::Key_Down);
    processEvents();
    EXPECT_EQ(keyboard(), w->itemList());
    // Going down from the search box is the one path expected to read again: exactly one more
    // call.
    EXPECT_EQ(presentationReads(), reads + 1) << "going to the list from the search box reads them";
    EXPECT_TRUE(dialogs.shown().empty());
}

struct ComboCase {
    const char *name;
    int itemDown;         // Down presses in the item list
    int presentationDown; // Down presses in the presentation list
    QString code;
    QString description;
    QString combo;
};

TEST_F(TwoLevelTest, TheChoiceFillsCodeDescriptionAndThePaddedComboText)
{
    // The id is trimmed and right-aligned in seven places before " - " and the description. "5"
    // gets six blanks, "1234567" none, and " 42 " becomes "42" with five.
    const std::vector<ComboCase> cases{
        {"short id padded on the left", 0, 0, "B'20", "ARROZ BLANCO", "      5 - BOLSA 1 LB"},
        {"seven characters get no blanks", 0, 1, "B'20", "ARROZ BLANCO", "1234567 - QUINTAL"},
        {"blanks around the id are trimmed first", 1, 0, "A-10", "AZUCAR", "     42 - SACO"},
    };
    for (const bool dropDownList : {false, true})
        for (const ComboCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dropDownList ? " (drop-down list)" : ""));
            QComboBox *combo = caller->cPresentacion;
            combo->clear();
            combo->setEditable(!dropDownList);
            // In a non-editable combo, one choice matches an existing row and the others do not.
            // Each choice must end with exactly one row holding its text.
            if (dropDownList) // one row already there, one not
                combo->addItems({QStringLiteral("OTRA"), QStringLiteral("      5 - BOLSA 1 LB")});
            // The first case uses the window from SetUp; a choice closes the window, so later
            // cases open it again.
            if (!ui::FormRegistry::isLoaded<frmCon_Articulos>()) {
                caller->setEnabled(false);
                w = &open<frmCon_Articulos>();
                ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            }
            findItems(QStringLiteral("a"));
            QTest::keyRelease(w->searchBox(), Qt::Key_Down);
            for (int i = 0; i < c.itemDown; ++i)
                QTest::keyClick(w->itemList(), Qt::Key_Down);
            QTest::keyClick(w->itemList(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), w->presentationList());
            for (int i = 0; i < c.presentationDown; ++i)
                QTest::keyClick(w->presentationList(), Qt::Key_Down);
            QTest::keyClick(w->presentationList(), Qt::Key_Return);
            processEvents();

            EXPECT_EQ(caller->IdArticulo->text(), c.code);
            EXPECT_EQ(caller->lDescripcion->text(), c.description);
            EXPECT_EQ(combo->currentText(), c.combo);
            if (dropDownList) {
                int rowsWithTheText = 0;
                for (int i = 0; i < combo->count(); ++i)
                    rowsWithTheText += combo->itemText(i) == c.combo;
                EXPECT_EQ(rowsWithTheText, 1);
            }
            EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCon_Articulos>());
            EXPECT_TRUE(caller->isEnabled());
        }
}

TEST_F(TwoLevelTest, EscAndDoubleClicksChooseNothing)
{
    caller->IdArticulo->setText(QStringLiteral("SIN CAMBIO"));
    findItems(QStringLiteral("a"));
    QTest::keyRelease(w->searchBox(), Qt::Key_Down);
    ui::ListView *det = w->presentationList();
    // Double-clicks a cell of the first presentation row.
    QTest::mouseDClick(det->viewport(), Qt::LeftButton, {}, det->visualRect(det->model()->index(0, 1)).center());
    EXPECT_TRUE(ui::FormRegistry::isLoaded<frmCon_Articulos>()) << "only Enter returns a choice";
    QTest::keyClick(w->itemList(), Qt::Key_Return);
    // Esc in the presentation list goes back to the item list; Esc in the search box closes
    // without writing.
    QTest::keyClick(det, Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), w->itemList());
    w->searchBox()->setFocus();
    QTest::keyClick(w->searchBox(), Qt::Key_Escape);
    processEvents();
    EXPECT_FALSE(ui::FormRegistry::isLoaded<frmCon_Articulos>());
    EXPECT_EQ(caller->IdArticulo->text(), QStringLiteral("SIN CAMBIO"));
    EXPECT_TRUE(caller->isEnabled());
}

TEST_F(TwoLevelTest, HeaderClicksSortByTheSortKeyAsTheListKeepsIt)
{
    findItems(QStringLiteral("a"));
    ui::ListView *cab = w->itemList();
    // Clicks 5 pixels inside the section, halfway down the header.
    auto click = [cab](int column) {
        QHeaderView *h = cab->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    };
    auto codes = [cab] {
        QStringList texts;
        for (int r = 0; r < cab->count(); ++r)
            texts << cab->text(r);
        return texts;
    };
    // A first click on column 0 turns the order to descending, because the code is already the
    // sort key. Clicking the description column then starts ascending on ARROZ, AZUCAR, FRIJOL.
    EXPECT_EQ(codes(), QStringList({"B'20", "A-10", "C-30"})) << "the server's order";
    click(0);
    EXPECT_EQ(codes(), QStringList({"C-30", "B'20", "A-10"})) << "the code is already the key: the direction turns";
    click(0);
    EXPECT_EQ(codes(), QStringList({"A-10", "B'20", "C-30"}));
    click(1);
    EXPECT_EQ(codes(), QStringList({"B'20", "A-10", "C-30"})) << "a new key starts ascending";
    click(1);
    EXPECT_EQ(codes(), QStringList({"C-30", "A-10", "B'20"}));
}

} // namespace
