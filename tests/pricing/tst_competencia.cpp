// Competitors' prices of an item: the list the older item query opens with
// F9 and the entry window behind its "Agregar".
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "pricing/Register.h"
#include "pricing/frmCon_CompetenciaCon.h"
#include "pricing/frmCon_CompetenciaData.h"
#include "shell/Windows.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The item query as far as this list knows it: F9 hands over the item code.
class ArtConStandIn final : public ui::Form {
public:
    ArtConStandIn() { setObjectName(QStringLiteral("frmCon_ArtCon")); }
    // Disables the query before showing the list, as the real query does. The first test checks
    // that the query is enabled again once the list closes, which only the list's own closing can
    // cause. The tag carries the item code. "B'20" holds a quote, so every statement can show it
    // doubled.
    void pressF9(const QString &itemCode)
    {
        setEnabled(false);
        // Window reaches the list by its form name rather than its type, the way the query would.
        ui::Form &list = Window(QStringLiteral("frmCon_CompetenciaCon"));
        list.setTag(itemCode);
        list.showForm();
    }
};

// Column order of the records answer. The first test reads subitems 0 to 7 of row 0 against these
// names in this order.
const QStringList kListColumns{"TIPO",  "PRESENTACION", "PRECIO",    "MONEDA",
                               "FECHA", "COMPETENCIA",  "IDUSUARIO", "NOTAS"};

// Each test signs in, registers the pricing windows and scripts four answers before any window
// opens. openEntry needs the list that openList returned, so the calls must come in that order.
class CompetenciaTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        RegisterPricingWindows();
        // The second row leaves TIPO, FECHA and NOTAS null, so the first test can check that a
        // null cell shows as an empty string. The price 1480.5 must come out as "1,480.50".
        server.on(QStringLiteral("vekGetListasPrecios"), {{"OPCION", "P"}})
            .rows(kListColumns,
                  {{"MAYOREO", "SACO 25KG", 1480.5, "Q", QDate(2025, 5, 30), "LA COMPETENCIA", "ana", "VISITA"},
                   {{}, "BOLSA", 12, "USD", {}, "OTRA", "beto", {}}});
        // "Q " carries a trailing space. The combo shows it padded as "Q     - QUETZALES", while a
        // save sends it as 'Q'.
        server.on(QStringLiteral("vekGetMonedas"))
            .rows({"IDMONEDA", "DESCRIPCION"}, {{"Q ", "QUETZALES"}, {"USD", "DOLARES"}});
        // MAYOREO has type id 3 and DETALLE has 4. Choosing index 1 must send IDTIPOARTICULO 4,
        // and leaving the combo untouched sends 0.
        server.on(QStringLiteral("vekGetArticulos"), {{"OPCION", "17"}})
            .rows({"DESCRIPCION", "IDTIPOARTICULO"}, {{"MAYOREO", 3}, {"DETALLE", 4}});
        // An empty answer counts as an accepted save. The last test re-scripts it with ERRNUM 1 to
        // get a refusal.
        server.on(QStringLiteral("vekSetListasPrecios"), {{"OPCION", "P"}}).rows({});
    }
    // Throws instead of using ASSERT, because gtest's ASSERT macros only work in functions that
    // return void.
    frmCon_CompetenciaCon &openList()
    {
        query = &open<ArtConStandIn>();
        query->pressF9(QStringLiteral("B'20"));
        auto *list = ui::FormRegistry::find<frmCon_CompetenciaCon>();
        if (!list)
            throw std::runtime_error("the list did not open");
        EXPECT_TRUE(QTest::qWaitForWindowActive(list));
        return *list;
    }
    frmCon_CompetenciaData &openEntry(frmCon_CompetenciaCon &list)
    {
        QTest::mouseClick(child<QPushButton>(list, "cNuevo"), Qt::LeftButton);
        processEvents();
        auto *entry = ui::FormRegistry::find<frmCon_CompetenciaData>();
        if (!entry)
            throw std::runtime_error("the entry window did not open");
        EXPECT_TRUE(QTest::qWaitForWindowActive(entry));
        return *entry;
    }
    // Each box is cleared, focused and then typed into key by key, so whatever the box does with
    // typed keys applies. Examples are the blocked minus sign and the uppercase text that reaches
    // the server. setText would skip all of that.
    static void fill(frmCon_CompetenciaData &w, const char *presentation, const char *price, const char *competitor)
    {
        for (auto [box, text] : {std::pair{w.Presentacion(), presentation}, std::pair{w.Precio(), price},
                                 std::pair{w.Competencia(), competitor}}) {
            box->clear();
            box->setFocus();
            type(box, QString::fromUtf8(text));
        }
    }
    // processEvents lets the save, any message box and any closing finish before the test asserts.
    static void clickSave(frmCon_CompetenciaData &w)
    {
        QTest::mouseClick(child<QPushButton>(w, "btActualizar"), Qt::LeftButton);
        processEvents();
    }
    // Set by openList and null before that call.
    ArtConStandIn *query = nullptr;
    WindowStandIn queryName = WindowStandIn::of<ArtConStandIn>(QStringLiteral("frmCon_ArtCon"));
};

TEST_F(CompetenciaTest, TheListShowsTheItemsRecordsAndGivesTheQueryBack)
{
    auto &w = openList();
    shot(w);
    // The quote in B'20 reaches the server doubled, as B''20.
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetListasPrecios @OPCION = 'P', @IDARTICULO = 'B''20'"));
    EXPECT_EQ(child<QLabel>(w, "lTitulo")->text(), QStringLiteral("  Precios de la Competencia"));
    ASSERT_EQ(w.lvData()->count(), 2);
    QStringList first;
    for (int c = 0; c < 8; ++c)
        first << w.lvData()->subItem(0, c);
    // The price is shown with a thousands separator and two decimals, and the date as day, short
    // month name and year.
    EXPECT_EQ(first,
              (QStringList{"MAYOREO", "SACO 25KG", "1,480.50", "Q", "30-may-2025", "LA COMPETENCIA", "ana", "VISITA"}));
    EXPECT_EQ(w.lvData()->subItem(1, 0), QString());
    EXPECT_EQ(w.lvData()->subItem(1, 4), QString());
    // A date is read whole, not cut to "30-may-...".
    EXPECT_GT(w.lvData()->header()->sectionSize(4), w.lvData()->fontMetrics().horizontalAdvance(first[4]));
    // Modify and Delete start disabled. The query stays disabled for as long as the list is open.
    EXPECT_FALSE(child<QPushButton>(w, "cModificar")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(w, "cEliminar")->isEnabled());
    EXPECT_FALSE(query->isEnabled());

    QTest::mouseClick(child<QPushButton>(w, "cSalida"), Qt::LeftButton);
    processEvents();
    EXPECT_EQ(ui::FormRegistry::find<frmCon_CompetenciaCon>(), nullptr);
    EXPECT_TRUE(query->isEnabled());
}

TEST_F(CompetenciaTest, SavingSendsTheRecordAndTheListReadsItAgain)
{
    auto &list = openList();
    auto &w = openEntry(list);
    shot(w);
    // The list stays disabled while its entry window is open and is enabled again after a
    // successful save.
    EXPECT_FALSE(list.isEnabled());
    EXPECT_EQ(server.last().text, QStringLiteral("Exec vekGetArticulos @OPCION='17', @IDARTICULO = 'B''20'"));
    // The first currency is preselected, with its code padded before the description.
    EXPECT_EQ(w.Moneda()->currentText(), QStringLiteral("Q     - QUETZALES"));
    EXPECT_EQ(w.Tipo()->count(), 2);

    // The quote in the presentation is doubled and everything is uppercased, "ñ" included. The
    // lone "x" typed into Notas reaches the server as 'X'.
    fill(w, "saco o'brien", "1480.5", "la ñapa");
    w.Notas()->setFocus();
    type(w.Notas(), QStringLiteral("x"));
    w.Moneda()->setCurrentIndex(1);
    // Counting before the click finds the save at index `before`, even though the list's re-read
    // comes after it and becomes `last()`.
    const size_t before = server.statements().size();
    clickSave(w);
    ASSERT_GE(server.statements().size(), before + 1);
    // With no type chosen, IDTIPOARTICULO goes out as 0. The price is sent unformatted as 1480.5,
    // and the currency code comes from index 1.
    EXPECT_EQ(server.statements()[before].text,
              QStringLiteral("Exec vekSetListasPrecios @OPCION = 'P', @IDARTICULO = 'B''20',@IDTIPOARTICULO = 0,"
                             "@PRESENTACION = 'SACO O''BRIEN',@PRECIO = 1480.5,@IDMONEDA = 'USD',"
                             "@COMPETENCIA = 'LA ÑAPA',@USUARIO = 'ana',@NOTAS = 'X'"));
    EXPECT_EQ(ui::FormRegistry::find<frmCon_CompetenciaData>(), nullptr);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(server.last().param(QStringLiteral("OPCION")), QStringLiteral("P")) << "the list read again";
    EXPECT_EQ(server.last().procedure, QStringLiteral("vekGetListasPrecios"));
}

TEST_F(CompetenciaTest, ChecksComeInOrderAndAChosenTypeSurvivesThem)
{
    auto &list = openList();
    auto &w = openEntry(list);
    w.Tipo()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt emits only on a user's choice, so emitting
    // it by hand stands in for the user picking DETALLE.
    emit w.Tipo()->activated(1);
    struct Case {
        const char *presentation;
        const char *price;
        const char *competitor;
        const char *message;
    };
    // The first case leaves all three fields wrong, yet only the presentation message appears, so
    // the checks run presentation, then price, then competitor. Blank text counts as empty, and
    // "0.00" is not above zero.
    const Case cases[] = {
        {"  ", "0", "", "Ingrese el dato de la presentacion cotizada, Ej: Saco 25kg"},
        {"SACO", "", "", "Ingrese un precio mayor a cero"},
        {"SACO", "0.00", "OTRA", "Ingrese un precio mayor a cero"},
        {"SACO", "5", "   ", "Ingrese el nombre del competidor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        fill(w, c.presentation, c.price, c.competitor);
        const size_t before = server.statements().size();
        clickSave(w);
        // A failed check sends nothing to the server.
        EXPECT_EQ(server.statements().size(), before);
        const Box box = dialogs.takeOne();
        EXPECT_EQ(box.text, QLatin1String(c.message));
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_EQ(box.icon, ui::Icon::Information);
    }
    // A minus sign cannot be typed.
    w.Precio()->clear();
    w.Precio()->setFocus();
    type(w.Precio(), QStringLiteral("-7"));
    EXPECT_EQ(w.Precio()->text(), QStringLiteral("7"));

    fill(w, "SACO", "5", "OTRA");
    // ERRNUM 1 with its ERRDESC makes the server refuse, and the text is shown as is.
    server.on(QStringLiteral("vekSetListasPrecios"), {{"OPCION", "P"}}).row({"ERRNUM", "ERRDESC"}, {1, "DUPLICADO"});
    clickSave(w);
    // The type chosen at the start is still 4 after four refused saves. The padded "Q " currency
    // goes out trimmed.
    EXPECT_EQ(server.last().param(QStringLiteral("IDTIPOARTICULO")), QStringLiteral("4"));
    EXPECT_EQ(server.last().param(QStringLiteral("IDMONEDA")), QStringLiteral("Q"));
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("DUPLICADO"));
    EXPECT_NE(ui::FormRegistry::find<frmCon_CompetenciaData>(), nullptr) << "a refused save keeps the window";
}

} // namespace
