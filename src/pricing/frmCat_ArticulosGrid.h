#pragma once

#include <vector>

#include <QPointer>
#include <QString>

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;

namespace qinv {

namespace ui {
class KeyStrokes;
class ListView;
} // namespace ui

// The columns of the grid's presentation list, from 0; the other windows of
// the grid read and write the selected row by these positions.
namespace presentation_col {
inline constexpr int Id = 0;    // IdPresentacion, hidden
inline constexpr int Tabla = 1; // the price-list row id, hidden
inline constexpr int Descripcion = 2;
inline constexpr int Proveedor = 3;
inline constexpr int Costo = 4;
inline constexpr int CostoUs = 5;
inline constexpr int Recompra = 6;
inline constexpr int Precio = 7;
inline constexpr int Minimo = 8;
inline constexpr int Excento = 9; // "*" when the presentation is exempt from VAT
} // namespace presentation_col

// "Grid de Catalogo de Productos": items found by a text and a family, the
// presentations of the chosen item with costs and prices, and the tabs of
// detail of the chosen presentation. The widths of the columns of both lists
// are kept per user in QzConfig.Ini beside the program.
class frmCat_ArticulosGrid final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosGrid();

    QLineEdit *Criterio() const { return m_criterio; }
    QLineEdit *IdFamilia() const { return m_idFamilia; }
    ui::ListView *lvArticulos() const { return m_lvArticulos; }
    ui::ListView *lvPresentaciones() const { return m_lvPresentaciones; }
    QTabWidget *TabInfo() const { return m_tabInfo; }
    QLabel *Pais() const { return m_pais; }
    QTimer *TGrid() const { return m_tGrid; }

    // The search by the text and the family typed.
    void SearchArticulos();
    // Reads the presentations of the current item again.
    void GetPresentaciones();
    // Half a second from now the presentations are read again, once however
    // often it is asked meanwhile: what the child windows call on closing.
    void startReloadTimer();

    // The detail tabs, for the current presentation.
    void LoadInfoGeneral(const QString &idPresentacion);
    void LoadHistPrecio();
    void LoadExistencias();
    void LoadOrdenesCompra();
    void LoadUltimasCompras();
    void LoadCompetencia();
    void LoadPrecioRecompra();
    void LoadHistCosto();
    // The order tab's list; a double-click on a row prints that order.
    ui::ListView *lvOC() const;
    // Prepares and previews the order of the selected row of lvOC.
    void PrintOrdenCompra();

    // The selected rows every window of the grid works on; -1 when none.
    int selectedItemRow() const;
    int selectedPresentationRow() const;
    // The current item's code and description, "" without one.
    QString itemCode() const;
    QString itemDescription() const;
    // A cell of the current presentation's row, "" without one.
    QString presentationCell(int column) const;
    // Writes a cell of the current presentation's row (a child window's result).
    void setPresentationCell(int column, const QString &text);
    // The current presentation's id as it goes into statements; raises when
    // it is no whole number.
    QString presentationKey() const;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildInfoTab();
    void buildListTabs();
    bool search();
    // Fills the presentation list and selects the row of `keepId`, or the first.
    void fillPresentations(const QString &keepId = {});
    // The tab shown and the price detail follow the presentation selected.
    void presentationSelected();
    // The tab shown, loaded after a tab click or a presentation selection.
    enum class LoadCause { TabClick, Selection };
    void loadShownTab(LoadCause cause);
    // One of the tab lists (TabList in the tabs' table), filled from its statement.
    void loadTabList(int list);
    void refreshPriceDetail();
    // What an item without presentations leaves in the tabs.
    void clearPresentationDetails();
    void readWidths();
    void writeWidths();
    void itemKeyDown(QKeyEvent *event);
    // A key released in one of the lists: the key it completes, if any, run by `action`.
    void listKeyUp(QKeyEvent *event, ui::KeyStrokes *strokes, void (frmCat_ArticulosGrid::*action)(int));
    void itemKey(int key);
    void openItemWindow(bool newItem);
    void openCodeSubstitution();
    void deactivateItem();
    void presentationKey(int key);
    void openChildPresentations();
    void openPictures();
    void openLandedCost();
    void openRegionalPrices();
    void openRepurchaseCost();
    void forwardToItems();
    void toggleExemption();
    void showPriceDetail();
    void editPresentation();
    void newPresentation();
    void openPresentationWindow(bool newPresentation);
    void openPrice();
    void deactivatePresentation();
    void openTransfer();
    void openDerivedPresentation();
    void openPreviousSystem();
    void presentationKeyDown(QKeyEvent *event);
    void sortItems(const QString &title);
    void openFamilyLookup();
    void focusEntered(QWidget *control);

    QLineEdit *m_criterio;
    QLineEdit *m_idFamilia;
    ui::ListView *m_lvArticulos;
    ui::ListView *m_lvPresentaciones;
    // The keys held down in each list, which their releases complete.
    ui::KeyStrokes *m_itemStrokes;
    ui::KeyStrokes *m_presentationStrokes;
    QTabWidget *m_tabInfo;
    QLabel *m_pais;
    QLabel *m_lUCreaA;
    QLabel *m_lUModiA;
    QLabel *m_lFCreaA;
    QLabel *m_lFModiA;
    QLabel *m_lUCreaP;
    QLabel *m_lUModiP;
    QLabel *m_lFCreaP;
    QLabel *m_lFModiP;
    QLabel *m_lUsuarioExcento;
    QLabel *m_lFechaExcento;
    std::vector<ui::ListView *> m_tabLists;
    QLabel *m_tExistencia = nullptr;
    QLabel *m_tCompras = nullptr;
    QTimer *m_tGrid;
    // Whether QzConfig.Ini could be read when the widths were: only widths read from it are written back.
    bool m_widthsRead = false;
    // The control that last had the focus, given it back when the window
    // becomes active again.
    QPointer<QWidget> m_lastFocus;
};

// Enables the open item grid and gives it the focus, as its child windows do
// when they close; the grid, or null when it is not open.
frmCat_ArticulosGrid *ReturnToGrid();

} // namespace qinv
