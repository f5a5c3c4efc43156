// The keys of the item grid's two lists: on the items a new item, a change,
// a deactivation and the substitution of the code; on the presentations the
// windows around the current presentation, its VAT exemption and its
// deactivation; on both the previous system's query. Every key asks the
// grid's right first.
#include "pricing/frmCat_ArticulosGrid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyStrokes.h"
#include "platform/ui/ListView.h"
#include "pricing/arMov_ProrrateosNormal.h"
#include "pricing/frmCat_ArticulosGridAP.h"
#include "pricing/frmCat_ArticulosGridDetalle.h"
#include "pricing/frmCat_ArticulosGridOld.h"
#include "pricing/frmCat_ArticulosGridTraslado.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

const QString kItemWindow = QStringLiteral("frmCat_ArticulosData");
const QString kPresentationWindow = QStringLiteral("frmCat_ArticulosPresentacionesData");
const QString kPicturesWindow = QStringLiteral("frmCat_ArticulosFotos");
// The grid's own child windows, opened once they are part of the program.
const QString kCodeWindow = QStringLiteral("frmCat_ArticulosGridCodigo");
const QString kChildrenWindow = QStringLiteral("frmCat_ArticulosGridHijos");
const QString kRegionalWindow = QStringLiteral("frmCat_ArticulosGridPRegional");
const QString kRepurchaseWindow = QStringLiteral("frmCat_ArticulosGridCostoRecompra");
// The price window, reached by its name as the other windows are.
const QString kPriceWindow = QStringLiteral("frmCat_ListasPreciosPre");

bool allowed(const char *code)
{
    return CheckMenuPermission(QLatin1String(code), gLogin.gIdUsuario, false);
}

QLabel &label(const ui::Form &window, const char *name)
{
    return WindowControl<QLabel>(window, QLatin1String(name));
}

// A label's caption and its Tag.
void setLabel(const ui::Form &window, const char *name, const QString &caption, const QString &tag)
{
    QLabel &l = label(window, name);
    l.setText(caption);
    SetControlTag(&l, tag);
}

} // namespace

void frmCat_ArticulosGrid::listKeyUp(QKeyEvent *event, ui::KeyStrokes *strokes,
                                     void (frmCat_ArticulosGrid::*action)(int))
{
    // The key that went down in the list, completed by its release: "+" let
    // go after its Shift is still "+", and the release of a key pressed
    // elsewhere (the Enter that closed the refusal box) asks nothing.
    const std::optional<int> key = strokes->completes(*event);
    if (!key)
        return;
    Guarded([&] { (this->*action)(*key); });
}

void frmCat_ArticulosGrid::itemKey(int key)
{
    if (!allowed("X04"))
        return;
    switch (key) {
    case Qt::Key_F7:
        if (m_lvArticulos->count() > 0)
            openCodeSubstitution();
        break;
    case Qt::Key_F11:
        if (m_lvArticulos->count() > 0 && allowed("IC0"))
            openItemWindow(false);
        break;
    case Qt::Key_Insert:
        openItemWindow(true);
        break;
    case Qt::Key_Delete:
        if (selectedItemRow() >= 0)
            deactivateItem();
        break;
    case Qt::Key_F10:
        openPreviousSystem();
        break;
    default:
        break;
    }
}

void frmCat_ArticulosGrid::openItemWindow(bool newItem)
{
    // The edit window reads the hand-over values when it loads.
    gHand.gNewRecord = newItem;
    gHand.gArticuloDataCaller = this;
    ui::Form &window = Window(kItemWindow);
    if (!newItem)
        WindowControl<QLineEdit>(window, QStringLiteral("IDArticulo")).setText(itemCode());
    setEnabled(false);
    window.showForm();
}

void frmCat_ArticulosGrid::openCodeSubstitution()
{
    if (!IsWindowRegistered(kCodeWindow))
        return;
    ui::Form &window = Window(kCodeWindow);
    label(window, "IdActual").setText(itemCode());
    label(window, "Descripcion").setText(itemDescription());
    setEnabled(false);
    window.showForm();
}

void frmCat_ArticulosGrid::deactivateItem()
{
    const QString code = itemCode();
    if (!ui::AskYesNo(QStringLiteral("Esta seguro de desactivar el artículo:") + u'\r' + code + QStringLiteral(" - ") +
                          itemDescription(),
                      QStringLiteral("Desactivar?")))
        return;
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekSetArticulos @OPCION = 'U', @IDARTICULO = ") + db::sqlText(code) +
               QStringLiteral(", @USUARIO = ") + db::sqlText(gLogin.gIdUsuario));
    if (const std::optional<QString> refusal = ServerRefusal(answer))
        ShowError(*refusal);
    // The list shows what the server made of it.
    SearchArticulos();
}

void frmCat_ArticulosGrid::presentationKey(int key)
{
    enum class Needs { Nothing, Rows, Selection, Item };
    struct Action {
        int key;
        Needs needs;
        const char *right; // a further right the key asks for
        void (frmCat_ArticulosGrid::*run)();
    };
    // Shift, Ctrl and Alt make no difference.
    static const Action actions[] = {
        // The merge of presentations cannot be undone: it takes the right to
        // change the catalog's presentations, as F11 does.
        {Qt::Key_F1, Needs::Selection, "IC0", &frmCat_ArticulosGrid::openTransfer},
        {Qt::Key_F2, Needs::Selection, nullptr, &frmCat_ArticulosGrid::openChildPresentations},
        {Qt::Key_F3, Needs::Selection, nullptr, &frmCat_ArticulosGrid::openPictures},
        {Qt::Key_F4, Needs::Rows, nullptr, &frmCat_ArticulosGrid::openLandedCost},
        {Qt::Key_F5, Needs::Selection, nullptr, &frmCat_ArticulosGrid::openRegionalPrices},
        {Qt::Key_F6, Needs::Rows, nullptr, &frmCat_ArticulosGrid::openRepurchaseCost},
        {Qt::Key_F7, Needs::Nothing, nullptr, &frmCat_ArticulosGrid::forwardToItems},
        {Qt::Key_F8, Needs::Rows, nullptr, &frmCat_ArticulosGrid::toggleExemption},
        {Qt::Key_F9, Needs::Rows, nullptr, &frmCat_ArticulosGrid::showPriceDetail},
        {Qt::Key_F10, Needs::Nothing, nullptr, &frmCat_ArticulosGrid::openPreviousSystem},
        {Qt::Key_F11, Needs::Rows, "IC0", &frmCat_ArticulosGrid::editPresentation},
        {Qt::Key_F12, Needs::Rows, "VC2", &frmCat_ArticulosGrid::openPrice},
        {Qt::Key_Insert, Needs::Item, nullptr, &frmCat_ArticulosGrid::newPresentation},
        {Qt::Key_Delete, Needs::Selection, nullptr, &frmCat_ArticulosGrid::deactivatePresentation},
        {Qt::Key_Plus, Needs::Selection, nullptr, &frmCat_ArticulosGrid::openDerivedPresentation},
    };
    if (!allowed("X04"))
        return;
    const Action *action = nullptr;
    for (const Action &a : actions)
        if (a.key == key)
            action = &a;
    if (!action)
        return;
    const bool rows = m_lvPresentaciones->count() > 0;
    switch (action->needs) {
    case Needs::Nothing:
        break;
    case Needs::Rows:
        if (!rows)
            return;
        break;
    case Needs::Selection:
        if (!rows || selectedPresentationRow() < 0)
            return;
        break;
    case Needs::Item:
        if (selectedItemRow() < 0)
            return;
        break;
    }
    if (action->right && !allowed(action->right))
        return;
    (this->*action->run)();
}

void frmCat_ArticulosGrid::openChildPresentations()
{
    // Compared as written: an agency that differs only in case is another one.
    if (gSys.gIdAgencia != gSys.gIdCentral) {
        ShowError(QStringLiteral("Este proceso solo se puede realizar en la agencia central"));
        return;
    }
    if (!IsWindowRegistered(kChildrenWindow))
        return;
    ui::Form &window = Window(kChildrenWindow);
    setLabel(window, "IdArticulo", itemCode() + u' ' + itemDescription(), itemCode());
    setLabel(window, "IdPresentacion", presentationCell(presentation_col::Descripcion),
             presentationCell(presentation_col::Id));
    setEnabled(false);
    window.showForm();
}

void frmCat_ArticulosGrid::openPictures()
{
    ui::Form &window = Window(kPicturesWindow);
    label(window, "IDArticulo").setText(itemCode());
    label(window, "Articulo").setText(itemDescription());
    setLabel(window, "Presentacion", presentationCell(presentation_col::Descripcion),
             presentationCell(presentation_col::Id));
    window.showForm();
}

void frmCat_ArticulosGrid::openLandedCost()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekGetArt @Opcion='09', @IdPresentacion=") + presentationKey());
    // No document, or none yet: nothing to show.
    const qint64 number = answer.eof() ? 0 : answer[QStringLiteral("IdProrrateo")].intOr(0);
    if (number <= 0)
        return;
    auto &report = report::Registry::create<arMov_ProrrateosNormal>();
    report.prepare(number);
    try {
        report.preview();
    } catch (...) {
        report.close();
        throw;
    }
}

void frmCat_ArticulosGrid::openRegionalPrices()
{
    if (!IsWindowRegistered(kRegionalWindow))
        return;
    setEnabled(false);
    ui::Form &window = Window(kRegionalWindow);
    label(window, "IdArticulo").setText(itemCode());
    label(window, "Descripcion").setText(itemDescription());
    setLabel(window, "Presentacion", presentationCell(presentation_col::Descripcion),
             presentationCell(presentation_col::Id));
    window.showForm();
}

void frmCat_ArticulosGrid::openRepurchaseCost()
{
    if (!IsWindowRegistered(kRepurchaseWindow))
        return;
    ui::Form &window = Window(kRepurchaseWindow);
    label(window, "lArticulo").setText(itemDescription());
    setLabel(window, "lPresentacion", presentationCell(presentation_col::Descripcion),
             presentationCell(presentation_col::Id));
    window.showForm();
}

void frmCat_ArticulosGrid::forwardToItems()
{
    // The item list's own key, its right asked again.
    itemKey(Qt::Key_F7);
}

void frmCat_ArticulosGrid::toggleExemption()
{
    const QString id = presentationCell(presentation_col::Id);
    RunSql(QStringLiteral("Exec vekSetArticulos @OPCION = '04', @IDPRESENTACION = ") + presentationKey() +
           QStringLiteral(", @idUSUARIO = ") + db::sqlText(gLogin.gIdUsuario));
    // The mark shown is the one the server keeps, on the same presentation.
    fillPresentations(id);
}

void frmCat_ArticulosGrid::showPriceDetail()
{
    // Its labels and rows follow the selection already; the grid stays usable.
    ui::form<frmCat_ArticulosGridDetalle>().showForm();
}

void frmCat_ArticulosGrid::editPresentation()
{
    openPresentationWindow(false);
}

void frmCat_ArticulosGrid::newPresentation()
{
    openPresentationWindow(true);
}

void frmCat_ArticulosGrid::openPresentationWindow(bool newPresentation)
{
    gHand.gPresentacionDataCaller = this;
    setEnabled(false);
    gHand.gNewRecord = newPresentation;
    ui::Form &window = Window(kPresentationWindow);
    label(window, "IDARTICULOSRC").setText(itemCode());
    label(window, "DescripcionSrc").setText(itemDescription());
    window.showForm();
}

void frmCat_ArticulosGrid::openPrice()
{
    ui::Form &window = Window(kPriceWindow);
    label(window, "IDTabla").setText(presentationCell(presentation_col::Tabla));
    setEnabled(false);
    gHand.gCallerForm = this;
    window.showForm();
}

void frmCat_ArticulosGrid::openTransfer()
{
    // The selected presentation is the origin; the window gives the grid back
    // when it closes and takes the row away after a transfer.
    auto &window = ui::form<frmCat_ArticulosGridTraslado>();
    SetControlTag(window.IdPresentacionOrigen(), presentationCell(presentation_col::Id));
    setEnabled(false);
    window.showForm();
}

void frmCat_ArticulosGrid::openDerivedPresentation()
{
    auto &window = ui::form<frmCat_ArticulosGridAP>();
    label(window, "IDARTICULOSRC").setText(itemCode());
    label(window, "DescripcionSrc").setText(itemDescription());
    window.showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmCat_ArticulosGrid::openPreviousSystem()
{
    ui::form<frmCat_ArticulosGridOld>().showFrom(this, ui::CallerOnOpen::Disable, ui::CallerOnClose::EnableAndFocus);
}

void frmCat_ArticulosGrid::deactivatePresentation()
{
    // The presentation the box names is the one deactivated: the list may be
    // read again while the box is open (the reload after the price or the
    // presentation window closed), and it then selects its first row.
    const QString id = presentationCell(presentation_col::Id);
    if (!ui::AskYesNo(QStringLiteral("Esta seguro de desactivar la presentacion:") + u'\r' + itemCode() +
                          QStringLiteral(" - ") + itemDescription() + u'\r' +
                          presentationCell(presentation_col::Descripcion),
                      QStringLiteral("Desactivar?")))
        return;
    const db::Recordset answer =
        RunSql(QStringLiteral("Exec vekSetArticulos @OPCION = 'V', @IDPRESENTACION = ") + consultas::bareInteger(id) +
               QStringLiteral(", @USUARIO = ") + db::sqlText(gLogin.gIdUsuario));
    if (const std::optional<QString> refusal = ServerRefusal(answer))
        ShowError(*refusal);
    GetPresentaciones();
}

} // namespace qinv
