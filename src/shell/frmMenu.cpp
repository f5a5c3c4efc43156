/*
 * Builds the main menu window and drives its two lists: menus on the left, and on the right the
 * options of a menu or of a search. Choosing a menu runs vekGetMenu with option B for that menu
 * and the user, and Enter in the search box runs option C. Each fill records in m_listedMenu which
 * list is shown, and the favourites pop-up reads it to choose between adding and removing. Clicks
 * on the options are rebuilt from the viewport's raw mouse events in eventFilter and acted on
 * later by optionClicked, which checks the user's right and the restriction before opening the
 * option. The date and time panels refresh every second.
 */
#include "shell/frmMenu.h"

#include <vector>

#include <QAction>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/General.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

// The code of the Favoritos row that LoadMenus appends; an option list loaded for this code is
// treated as the favourites.
const QString favouritesMenu = QStringLiteral("FV");
// The code of the password-change option, which is added locally to menu "IA"; optionClicked lets
// it through even when the permission check refuses it.
const QString passwordOption = QStringLiteral("ZZZ");

struct Panel {
    const char *name;
    int widthTwips;
    const char *toolTip;
};
// The five status panels in order: user, connection, version, date and time. setPanelText numbers
// them 1 to 5 over this array, and the widths are in twips.
constexpr Panel panelDesign[5] = {
    {"Panel1", 4000, "Usuario Conectado"},
    {"Panel2", 2500, "Base de Datos"},
    {"Panel3", 1440, "Version del Modulo"},
    {"Panel4", 1500, ""},
    {"Panel5", 1440, ""},
};

// A bold caption over each list; the label has no parent until a layout takes it.
QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The options of one answer: row id, option code, name.
void fillOptions(ui::ListView *list, const db::Recordset &rs)
{
    list->addItems(ColumnTexts(rs, {QStringLiteral("IdTabla"), QStringLiteral("IdMenu"), QStringLiteral("Nombre")}));
}

} // namespace

frmMenu::frmMenu()
{
    setObjectName(QStringLiteral("frmMenu"));
    setCaption(QStringLiteral("Quorvantela Inventario ®"));
    buildLayout();

    connect(m_consulta, &QLineEdit::returnPressed, this, &frmMenu::SearchOpciones);
    // Selecting another menu row loads its options, from the keyboard as well as the mouse.
    connect(m_lvMenu->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { menuChosen(m_lvMenu->selectedRow()); });
    connect(m_lvMenu, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // A click on the menu already chosen lists its options again.
        if (index.row() == m_menuRowAtPress)
            menuChosen(index.row());
    });
    connect(m_mnFav[0], &QAction::triggered, this, &frmMenu::addFavourite);
    connect(m_mnFav[1], &QAction::triggered, this, &frmMenu::removeFavourite);
    connect(m_clock, &QTimer::timeout, this, &frmMenu::updateClock);
    // Panels 4 and 5 are filled at once; otherwise they would stay empty until the first tick.
    updateClock();
    m_clock->start();
}

void frmMenu::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The band with the company's logo and name, and the search box.
    auto *band = ui::addNamed<QFrame>(layout, "Picture1");
    band->setFrameShape(QFrame::StyledPanel);
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Base);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(12, 8, 12, 8);
    bandLayout->setSpacing(12);
    m_pLogo = ui::addNamed<QLabel>(bandLayout, "pLogo");
    // The logo keeps a fixed size, and onActivate scales the picture to fit it.
    m_pLogo->setFixedSize(ui::twips(1800), ui::twips(1100));
    m_pLogo->setAlignment(Qt::AlignCenter);
    // A double-click on the logo reaches logoDoubleClicked through eventFilter.
    m_pLogo->installEventFilter(this);
    m_lblEmpresa = ui::addNamed<QLabel>(bandLayout, "lblEmpresa");
    QFont corp = m_lblEmpresa->font();
    corp.setBold(true);
    corp.setPointSizeF(corp.pointSizeF() * 1.6);
    m_lblEmpresa->setFont(corp);
    m_lblEmpresa->setWordWrap(true);
    bandLayout->addWidget(m_lblEmpresa, 1);
    auto *search = new QVBoxLayout;
    search->addStretch();
    search->addWidget(new QLabel(QStringLiteral("Buscar opcion:")));
    m_consulta = ui::named<QLineEdit>("Consulta");
    m_consulta->setToolTip(QStringLiteral("Ingrese su consulta y presione Enter"));
    m_consulta->setPlaceholderText(QStringLiteral("Ingrese su consulta y presione Enter"));
    m_consulta->setClearButtonEnabled(true);
    m_consulta->setMinimumWidth(ui::twips(3600));
    InstallSelectOnFocus(m_consulta);
    search->addWidget(m_consulta);
    search->addStretch();
    bandLayout->addLayout(search);

    // The two lists.
    auto *lists = new QHBoxLayout;
    lists->setContentsMargins(10, 10, 10, 10);
    lists->setSpacing(10);
    auto *menuColumn = new QVBoxLayout;
    menuColumn->addWidget(heading(QStringLiteral("MENU")));
    m_lvMenu = ui::addNamed<ui::ListView>(menuColumn, "lvMenu");
    m_lvMenu->addColumn(QStringLiteral("Codigo"), 600);
    m_lvMenu->addColumn(QStringLiteral("Menu"), 3000);
    // The code is the key of a row; the user reads the names.
    m_lvMenu->setColumnHidden(0, true);
    m_lvMenu->setHeaderHidden(true);
    m_lvMenu->header()->setStretchLastSection(true);
    // Presses on the menu list are watched to tell a click on the row already chosen from a new
    // choice.
    m_lvMenu->viewport()->installEventFilter(this);
    lists->addLayout(menuColumn, 2);
    auto *optionColumn = new QVBoxLayout;
    optionColumn->addWidget(heading(QStringLiteral("OPCIONES")));
    m_lvOpciones = ui::addNamed<ui::ListView>(optionColumn, "lvOpciones");
    m_lvOpciones->addColumn(QStringLiteral("Id"), 600);
    m_lvOpciones->addColumn(QStringLiteral("Codigo"), 900);
    m_lvOpciones->addColumn(QStringLiteral("Opcion"), 5000);
    // Hidden column 0 keeps the IdTabla that the favourites use; column 1 keeps the code that
    // opens the option.
    m_lvOpciones->setColumnHidden(0, true);
    m_lvOpciones->header()->setStretchLastSection(true);
    // Presses and releases on the option list are watched to build clicks that remember their
    // button.
    m_lvOpciones->viewport()->installEventFilter(this);
    lists->addLayout(optionColumn, 3);
    // Rows a little taller than a report list's: these are read and clicked all day.
    for (ui::ListView *list : {m_lvMenu, m_lvOpciones})
        list->setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 2px; }"));
    layout->addLayout(lists, 1);

    m_sbMain = ui::addNamed<QStatusBar>(layout, "SBMain");
    for (int i = 0; i < 5; ++i) {
        const Panel &p = panelDesign[i];
        m_panels[i] = ui::named<QLabel>(p.name);
        m_panels[i]->setFixedWidth(ui::twips(p.widthTwips));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        m_panels[i]->setToolTip(QLatin1String(p.toolTip));
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
        m_sbMain->addWidget(m_panels[i]);
    }
    m_clock = new QTimer(this);
    // The clock ticks once a second and is started at the end of the constructor.
    m_clock->setInterval(1000);

    m_mnMain = new QMenu(QStringLiteral("Opciones"), this);
    m_mnMain->setObjectName(QStringLiteral("mnMain"));
    // mnFav0 adds the selected option to the favourites and mnFav1 removes it; showFavourites
    // enables only one of them.
    m_mnFav[0] = m_mnMain->addAction(QStringLiteral("Agregar a Favoritos"));
    m_mnFav[0]->setObjectName(QStringLiteral("mnFav0"));
    m_mnFav[1] = m_mnMain->addAction(QStringLiteral("Eliminar de Favoritos"));
    m_mnFav[1]->setObjectName(QStringLiteral("mnFav1"));

    resize(ui::twips(12600), ui::twips(8400));
}

void frmMenu::ShowMainWindow(const QString &userName, const QString &connectionName, const QString &version)
{
    frmMenu &menu = ui::form<frmMenu>();
    menu.setPanelText(1, userName);
    menu.setPanelText(2, connectionName);
    menu.setPanelText(3, version);
    menu.showForm();
}

QString frmMenu::panelText(int panel) const
{
    // A panel outside 1 to 5 reads as empty, and setPanelText ignores it; panel 1 maps to
    // m_panels[0].
    return panel >= 1 && panel <= 5 ? m_panels[panel - 1]->text() : QString();
}

void frmMenu::setPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 5)
        m_panels[panel - 1]->setText(text);
}

void frmMenu::updateClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    setPanelText(4, now.date().toString(QStringLiteral("dd/MM/yyyy")));
    // The time is shown in 12-hour form with AM or PM, as in "03:07 PM".
    setPanelText(5, now.time().toString(QStringLiteral("hh:mm AP")));
}

void frmMenu::onLoad()
{
    // Loaded by an automatic login, a failure belongs to start-up, which ends the program.
    StartupGuarded([this] { LoadMenus(); });
}

void frmMenu::onActivate()
{
    // The logo comes from the shared icon list at gLogoIndex. A null picture is set as it is,
    // which clears the label, because there is nothing to scale.
    const QPixmap logo = ui::form<zCommon>().ListaDeIconos().picture(gSys.gLogoIndex);
    m_pLogo->setPixmap(logo.isNull() ? logo
                                     : logo.scaled(m_pLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_lblEmpresa->setText(gSys.gNomCorp);

    // While gResetPassword stays -1, every activation repeats the notice and opens the password
    // window again.
    if (gLogin.gResetPassword == -1) {
        ui::MsgBox(QStringLiteral("El administrador ha indicado que debe cambiar su contraseña para continuar."),
                   ui::Buttons::Ok, QString(), ui::Icon::Information);
        openPasswordWindow();
    }
}

void frmMenu::onUnload()
{
    // Closing the menu ends the whole program, not just this window.
    ui::EndProgram();
}

void frmMenu::LoadMenus()
{
    m_lvMenu->clear();
    std::vector<QStringList> rows =
        ColumnTexts(RunSql(QStringLiteral("Exec vekGetMenu @Opcion = 'A', @IdModulo = 'QZ'")),
                    {QStringLiteral("IdMenu"), QStringLiteral("Nombre")});
    // Favoritos always comes last, after whatever menus the server lists.
    rows.push_back({favouritesMenu, QStringLiteral("Favoritos")});
    m_lvMenu->addItems(rows);
}

void frmMenu::LoadOpciones(const QString &idMenu)
{
    m_lvOpciones->clear();
    // m_listedMenu is set before the query runs, so it names this menu even when the query fails
    // and the list stays empty.
    m_listedMenu = idMenu;
    const QString sql = QStringLiteral("Exec vekGetMenu @Opcion = 'B', @IdPadre = ") + db::sqlText(idMenu) +
                        QStringLiteral(", @IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
                        QStringLiteral(", @IdModulo = 'QZ'");
    fillOptions(m_lvOpciones, RunSql(sql));
    // Menu "IA" gets the password option appended locally, with row id "0".
    if (idMenu == QLatin1String("IA"))
        m_lvOpciones->addItems({{QStringLiteral("0"), passwordOption, QStringLiteral("Cambiar Clave de Acceso")}});
}

void frmMenu::SearchOpciones()
{
    Guarded([this] {
        m_lvOpciones->clear();
        // An empty m_listedMenu marks the list as a search result, so the pop-up offers only
        // adding to favourites.
        m_listedMenu.clear();
        const QString sql = QStringLiteral("Exec vekGetMenu @Opcion = 'C', @Consulta = ") +
                            db::sqlText(m_consulta->text()) + QStringLiteral(", @IdModulo = ") +
                            db::sqlText(gStartup.gModulo);
        fillOptions(m_lvOpciones, RunSql(sql));
    });
}

void frmMenu::menuChosen(int row)
{
    // A negative row, as when the selection is cleared, or an empty menu list does nothing.
    if (row < 0 || m_lvMenu->count() == 0)
        return;
    const QString idMenu = m_lvMenu->text(row);
    // LoadOpciones runs under Guarded, so a failing query leaves the options list cleared.
    Guarded([&] { LoadOpciones(idMenu); });
}

bool frmMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lvOpciones->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The button is kept because the click is handled after the release, and the release
            // event does not say which button was pressed.
            m_pressButton = mouse->button();
            // The list reports the press in its own coordinates, heading included.
            m_pressY = m_lvOpciones->viewport()->mapTo(m_lvOpciones, mouse->position().toPoint()).y();
            m_pressPending = true;
        } else if (event->type() == QEvent::MouseButtonRelease && m_pressPending) {
            // Only a press makes a click: the release that ends a double-click does not.
            m_pressPending = false;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A release outside the viewport, after dragging off the list, makes no click.
            if (m_lvOpciones->viewport()->rect().contains(mouse->position().toPoint()))
                QTimer::singleShot(0, this, &frmMenu::optionClicked);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            m_pressPending = false;
        }
    } else if (watched == m_lvMenu->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The row is recorded before the list handles the press, so it is the row chosen before
        // this click; the clicked handler compares against it.
        m_menuRowAtPress = m_lvMenu->selectedRow();
    } else if (watched == m_pLogo && event->type() == QEvent::MouseButtonDblClick) {
        logoDoubleClicked();
    }
    return ui::Form::eventFilter(watched, event);
}

void frmMenu::optionClicked()
{
    const int row = m_lvOpciones->selectedRow();
    // The selected row is the one acted on, not the row under the mouse.
    if (m_lvOpciones->count() == 0 || row < 0)
        return;
    // A right click opens the favourites pop-up instead of the option.
    if (m_pressButton == Qt::RightButton) {
        showFavourites();
        return;
    }
    // A middle click, or any other button, does nothing.
    if (m_pressButton != Qt::LeftButton)
        return;
    // Column 1 holds the option code; column 0 holds the row id.
    const QString code = m_lvOpciones->subItem(row, 1);
    Guarded([&] {
        // The password change stays open to a user whom the option refuses:
        // the refusal is shown, the window opens all the same.
        if (!CheckMenuPermission(code, gLogin.gIdUsuario, false, QString()) && code != passwordOption)
            return;
        // A refusal from IsOptionRestricted stops every option, the password option included.
        if (IsOptionRestricted(code))
            return;
        // openOption's result is not used here; a code without a window simply opens nothing.
        openOption(code);
    });
}

void frmMenu::showFavourites()
{
    // The pop-up follows the list the options came from: a search lists
    // options, never favourites, whatever menu is still selected.
    const bool favourites = m_listedMenu == favouritesMenu;
    // Exactly one of the two actions is enabled.
    m_mnFav[0]->setEnabled(!favourites);
    m_mnFav[1]->setEnabled(favourites);
    const int left = m_lvOpciones->mapTo(this, QPoint(0, 0)).x();
    // The pop-up opens 1000 twips right of the list's left edge and 300 twips below the recorded
    // press height, turned into screen coordinates.
    m_mnMain->popup(mapToGlobal(QPoint(left + ui::twips(1000), m_pressY + ui::twips(300))));
}

std::optional<qint64> frmMenu::selectedIdTabla() const
{
    const int row = m_lvOpciones->selectedRow();
    if (row < 0)
        return std::nullopt;
    bool numeric = false;
    // Column 0 must parse as a whole number: "42" gives 42, while "" or "4x" give none.
    const qint64 idTabla = m_lvOpciones->text(row).toLongLong(&numeric);
    return numeric ? std::optional<qint64>(idTabla) : std::nullopt;
}

void frmMenu::addFavourite()
{
    const std::optional<qint64> idTabla = selectedIdTabla();
    if (!idTabla)
        return;
    Guarded([&] {
        // Adding sends the user and the row id; removing, below, sends only the row id.
        RunSql(QStringLiteral("Exec vekSetMenu @Opcion='A', @IdUsuario=") + db::sqlText(gLogin.gIdUsuario) +
               QStringLiteral(", @IdTabla=") + db::sqlNum(*idTabla));
    });
}

void frmMenu::removeFavourite()
{
    const int row = m_lvOpciones->selectedRow();
    const std::optional<qint64> idTabla = selectedIdTabla();
    if (!idTabla)
        return;
    // The row leaves the list only once the server has taken the removal.
    if (Guarded([&] { RunSql(QStringLiteral("Exec vekSetMenu @Opcion='B', @IdTabla=") + db::sqlNum(*idTabla)); }))
        m_lvOpciones->removeItem(row);
}

} // namespace qinv
