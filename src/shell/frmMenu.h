#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QStatusBar;
class QTimer;

namespace qinv {

namespace ui {
class ListView;
}

// The window the user works from after signing in: the module's menus on the
// left, the options of the chosen menu (or of a search) on the right, the
// favourites pop-up, the company's logo and name and a status bar with user,
// connection, version, date and time. Choosing an option asks the server for
// the user's right and the hour's restriction, then hides this window and
// opens the option's window, which shows this one again when it closes.
// Closing this window ends the program.
class frmMenu final : public ui::Form {
    Q_OBJECT
public:
    frmMenu();

    // What the login does last: panels 1 to 3 of the status bar get the user's
    // display name, the connection's name and the program version, then the
    // window is shown. When the login demanded a new password (gResetPassword
    // -1) the window asks for it at once and stays unusable until it is changed.
    static void ShowMainWindow(const QString &userName, const QString &connectionName, const QString &version);

    // Fills lvMenu with the module's menus, the favourites last.
    void LoadMenus();
    // Fills lvOpciones with the options of one menu for the signed-in user.
    void LoadOpciones(const QString &idMenu);
    // Fills lvOpciones with the options whose text matches the search box.
    void SearchOpciones();

    // Status bar panels from 1 to 5.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString &text);

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void menuChosen(int row);
    void optionClicked();
    void showFavourites();
    // The row id of the selected option; none without a selection or a numeric id.
    std::optional<qint64> selectedIdTabla() const;
    void addFavourite();
    void removeFavourite();
    // Runs the option's window as the option table says; false when the code
    // has no window (the main window then stays as it is).
    bool openOption(const QString &code);
    void openPasswordWindow();
    void logoDoubleClicked();
    void updateClock();

    QLabel *m_pLogo;
    QLabel *m_lblEmpresa;
    QLineEdit *m_consulta;
    ui::ListView *m_lvMenu;
    ui::ListView *m_lvOpciones;
    QStatusBar *m_sbMain;
    QLabel *m_panels[5];
    QMenu *m_mnMain;
    QAction *m_mnFav[2];
    QTimer *m_clock;

    // The last press on lvOpciones, kept until the click that follows it.
    Qt::MouseButton m_pressButton = Qt::NoButton;
    int m_pressY = 0;
    bool m_pressPending = false;
    // The menu row selected when the mouse went down on lvMenu: a click on the
    // row already chosen lists it again.
    int m_menuRowAtPress = -1;
    // The menu whose options are listed; empty after a search.
    QString m_listedMenu;
};

// The windows that the options open are registered by name (shell/Windows.h),
// each by the folder that holds it; an option whose window is not registered
// opens nothing, as an option without a window does.
// Every window name the main window can open.
QStringList OptionWindowNames();

} // namespace qinv
