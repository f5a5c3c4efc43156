#pragma once

#include <QString>

// The hand-over from the login to the main window.
namespace qinv {

// The three panels of the main window's status bar.
struct MainWindowStatus {
    QString usuario;  // panel 1: the user's display name
    QString conexion; // panel 2: the name of the connection signed in to
    QString version;  // panel 3: the program's version
};

// Shows the main window modeless with its status bar filled; the login then
// unloads itself.
void ShowMainWindow(const MainWindowStatus &status);

} // namespace qinv
