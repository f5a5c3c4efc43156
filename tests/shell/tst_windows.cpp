#include <QLabel>
#include <QPlainTextEdit>

#include "platform/report/Report.h"
#include "shell/Windows.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// The template parameter gives each test its own form type, so dynamic_cast can tell which
// registration opened a window. Every instance carries the label lTag with the text "uno".
template <int N> class Named final : public ui::Form {
public:
    Named()
    {
        auto *label = new QLabel(QStringLiteral("uno"), this);
        label->setObjectName(QStringLiteral("lTag"));
    }
};

class Sheet final : public report::Report {
public:
    Sheet() : Report(QStringLiteral("arPrueba")) {}
};

class RegistryTest : public WindowTest {};

} // namespace

TEST_F(RegistryTest, ARegisteredWindowOpensByNameAndIsFoundOnceOpen)
{
    const WindowStandIn standIn = WindowStandIn::of<Named<1>>(QStringLiteral("frmPrueba"));
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmPrueba")), nullptr);

    ui::Form &w = Window(QStringLiteral("frmPrueba"));
    EXPECT_EQ(w.objectName(), QStringLiteral("frmPrueba")) << "a window loaded by name answers to that name";
    EXPECT_EQ(FindOpenWindow(QStringLiteral("frmPrueba")), &w);
    EXPECT_EQ(&Window(QStringLiteral("frmPrueba")), &w) << "the open instance, not a second one";
    EXPECT_EQ(WindowControl<QLabel>(w, QStringLiteral("lTag")).text(), QStringLiteral("uno"));
}

TEST_F(RegistryTest, MissingWindowsLayoutsAndControlsAreNamedInTheError)
{
    struct Case {
        std::function<void()> call;
        const char *text;
    };
    const WindowStandIn standIn = WindowStandIn::of<Named<2>>(QStringLiteral("frmPrueba"));
    const Case cases[] = {
        {[] { Window(QStringLiteral("frmNoExiste")); }, "La ventana frmNoExiste no está disponible."},
        {[] { Layout(QStringLiteral("arNoExiste")); }, "El reporte arNoExiste no está disponible."},
        {[] { WindowControl<QLabel>(Window(QStringLiteral("frmPrueba")), QStringLiteral("lFalta")); },
         "La ventana frmPrueba no tiene el control lFalta."},
    };
    for (const Case &c : cases) {
        try {
            c.call();
            // Reached only when the call did not throw.
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromStdString(e.what()), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(RegistryTest, AStandInReplacesAWindowAndGivesTheNameBack)
{
    RegisterWindow<Named<3>>(QStringLiteral("frmPrueba"));
    {
        const WindowStandIn standIn = WindowStandIn::of<Named<4>>(QStringLiteral("frmPrueba"));
        ui::Form &w = Window(QStringLiteral("frmPrueba"));
        EXPECT_NE(dynamic_cast<Named<4> *>(&w), nullptr);
        w.unload();
        processEvents();
    }
    EXPECT_NE(dynamic_cast<Named<3> *>(&Window(QStringLiteral("frmPrueba"))), nullptr);
    UnregisterWindow(QStringLiteral("frmPrueba"));
    EXPECT_FALSE(IsWindowRegistered(QStringLiteral("frmPrueba")));

    {
        const LayoutStandIn standIn = LayoutStandIn::of<Sheet>(QStringLiteral("arPrueba"));
        EXPECT_EQ(Layout(QStringLiteral("arPrueba")).name(), QStringLiteral("arPrueba"));
        // Layout hands back the same object as report::instance<Sheet>(), not a fresh copy.
        EXPECT_EQ(&Layout(QStringLiteral("arPrueba")), &report::instance<Sheet>());
    }
    EXPECT_FALSE(IsLayoutRegistered(QStringLiteral("arPrueba")));
    report::Registry::closeAll();
}

TEST_F(RegistryTest, TheShellRegistersItsOwnWindows)
{
    EXPECT_TRUE(IsWindowRegistered(QStringLiteral("frmAdm_Impresora")));
    EXPECT_TRUE(IsWindowRegistered(QStringLiteral("frmSys_Password")));

    // The loads of other folders find the list of codes not found by its names.
    ui::Form &notFound = Window(QStringLiteral("zText"));
    EXPECT_EQ(notFound.windowTitle(), QStringLiteral("Transacciones no Encontradas"));
    auto &text1 = WindowControl<QPlainTextEdit>(notFound, QStringLiteral("Text1"));
    text1.setPlainText(QStringLiteral("A-10\r\nB-20\r\n"));
    // Two line ends give three blocks, the last of them empty.
    EXPECT_EQ(text1.document()->blockCount(), 3);
}
