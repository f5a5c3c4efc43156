#pragma once

#include <QString>

#include "support/FakeDialogs.h"
#include "support/FakeServer.h"

namespace qinv {
class frmMenu;
namespace ui {
class Form;
}
} // namespace qinv

namespace qinv::test {

// The program's own main window, reached as a user reaches an option: the
// option found by a search and clicked with the left button, its right and
// the hour's restriction asked of the server. The server grants every right
// unless told otherwise.
class MainMenu {
public:
    explicit MainMenu(FakeServer &server);

    frmMenu &window() const;
    // The right to the option `code` as the server answers it.
    void grant(const QString &code, bool granted);
    // Lists the option `code` by a search and clicks it.
    void choose(const QString &code);
    // Chooses `code` while the server refuses it: the refusal naming the code
    // is shown, the main window stays and nothing opens. The right is granted
    // again afterwards.
    void expectRefused(const QString &code, FakeDialogs &dialogs);
    // The right and the restriction were asked last for `code`.
    void expectAsked(const QString &code) const;
    // Chooses `code` refused, then granted: the window `windowName` is then
    // shown and the main window hidden. The window, or null when it is not open.
    ui::Form *expectOpens(const QString &code, const QString &windowName, FakeDialogs &dialogs);

private:
    FakeServer &m_server;
    frmMenu *m_window;
};

} // namespace qinv::test
