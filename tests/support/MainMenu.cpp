/*
 * Drives the program's main menu as a user would. The constructor scripts the default replies (an
 * empty menu, every right granted, an empty hour restriction) and shows the menu window. `choose`
 * scripts a search listing one option and clicks it, and the `expect…` methods combine `grant` and
 * `choose` to check the server calls, boxes and windows that result. Each `grant` adds a rule
 * naming IDMENU, which beats the unnamed default; a later `grant` for the same code wins among
 * equals by being the latest.
 */
#include "support/MainMenu.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/frmMenu.h"
#include "support/WindowTest.h"

namespace qinv::test {

MainMenu::MainMenu(FakeServer &server) : m_server(server)
{
    m_server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "A"}}).rows({"IdMenu", "Nombre"});
    // ERROR 1 grants the right, as `grant` also scripts it.
    m_server.on(QStringLiteral("vekPermisos")).row({"ERROR"}, {1});
    m_server.on(QStringLiteral("vekRepRestringido")).row({"Error"}, {""});
    m_window = &ui::form<frmMenu>();
    m_window->showForm();
}

frmMenu &MainMenu::window() const
{
    return *m_window;
}

void MainMenu::grant(const QString &code, bool granted)
{
    m_server.on(QStringLiteral("vekPermisos"), {{"IDMENU", code}}).row({"ERROR"}, {granted ? 1 : 0});
}

void MainMenu::choose(const QString &code)
{
    // The rule is added before Return is pressed, so the search gets one row: id 900, with the
    // code as both menu id and name.
    m_server.on(QStringLiteral("vekGetMenu"), {{"Opcion", "C"}})
        .rows({"IdTabla", "IdMenu", "Nombre"}, {{900, code, code}});
    QTest::keyClick(child<QLineEdit>(*m_window, "Consulta"), Qt::Key_Return);
    auto *list = child<ui::ListView>(*m_window, "lvOpciones");
    // The click goes to the centre of row 0's last column, the listed option.
    const QModelIndex index = list->model()->index(0, list->columnCount() - 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    processEvents();
}

void MainMenu::expectRefused(const QString &code, FakeDialogs &dialogs)
{
    grant(code, false);
    choose(code);
    const Box box = dialogs.takeOne();
    EXPECT_EQ(box.text, QStringLiteral("NO POSEE ACCESO A ESTA OPCION [") + code +
                            QStringLiteral("], CONSULTE CON EL ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(box.title, QStringLiteral("ERROR"));
    EXPECT_TRUE(m_window->isVisible());
    // Every loaded form other than the menu must be hidden.
    for (ui::Form *form : ui::FormRegistry::loaded())
        EXPECT_TRUE(form == m_window || !form->isVisible())
            << code.toStdString() << " opened " << form->objectName().toStdString();
    // This equally specific, later rule overrides the refusal.
    grant(code, true);
}

void MainMenu::expectAsked(const QString &code) const
{
    const std::vector<Statement> rights = m_server.calls(QStringLiteral("vekPermisos"));
    const std::vector<Statement> hours = m_server.calls(QStringLiteral("vekRepRestringido"));
    ASSERT_FALSE(rights.empty());
    ASSERT_FALSE(hours.empty());
    // back() checks only the latest calls, so earlier choices don't count.
    EXPECT_EQ(rights.back().param(QStringLiteral("IDMENU")), code);
    EXPECT_EQ(rights.back().param(QStringLiteral("USUARIO")), gLogin.gIdUsuario);
    EXPECT_EQ(hours.back().param(QStringLiteral("IdMenu")), code);
}

ui::Form *MainMenu::expectOpens(const QString &code, const QString &windowName, FakeDialogs &dialogs)
{
    expectRefused(code, dialogs);
    // After the refusal, the window must still be closed.
    EXPECT_EQ(FindOpenWindow(windowName), nullptr) << code.toStdString();
    choose(code);
    expectAsked(code);
    ui::Form *window = FindOpenWindow(windowName);
    EXPECT_NE(window, nullptr) << code.toStdString() << " opened no " << windowName.toStdString();
    if (!window)
        return nullptr;
    EXPECT_TRUE(window->isVisible()) << code.toStdString();
    EXPECT_FALSE(m_window->isVisible()) << "the main window hides while " << code.toStdString() << " is open";
    return window;
}

} // namespace qinv::test
