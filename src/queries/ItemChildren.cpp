/*
 * Opens the child windows of the item queries, handing each its key through its Tag or named
 * controls. Documents, reservations and transit take the caller over: they record it in
 * gHand.gCallerForm and disable it before showing. Pictures and uses are only shown and activated,
 * leaving the caller enabled.
 */
#include "queries/ItemChildren.h"

#include <QLabel>

#include "platform/ui/Form.h"
#include "queries/frmCon_ArtTransito.h"
#include "queries/frmCon_Reservas.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Document kinds of the documents window.
const QString kLotDocuments = QStringLiteral("1");
const QString kItemDocuments = QStringLiteral("2");

void takeOver(ui::Form &caller)
{
    // Each opener calls this before showForm, so gCallerForm already names the caller when the
    // child appears.
    gHand.gCallerForm = &caller;
    caller.setEnabled(false);
}

// Shows a window beside its caller and gives it the focus.
void showBeside(ui::Form &window)
{
    window.showForm();
    ui::activate(&window);
}

void openDocuments(ui::Form &caller, const QString &kind, const QString &key, const std::optional<QString> &caption)
{
    ui::Form &documents = Window(QStringLiteral("frmCat_LotesDocumentos"));
    // Set before the window is shown, this picks the documents it lists: "1" lists a lot's
    // documents, "2" an item's.
    gHand.gIdOpcionDoc = kind;
    takeOver(caller);
    // With nullopt, as for lots, the window keeps its own caption.
    if (caption)
        documents.setCaption(*caption);
    documents.setTag(key);
    documents.showForm();
}

} // namespace

void OpenItemDocuments(ui::Form &caller, const QString &codigo, const QString &caption)
{
    openDocuments(caller, kItemDocuments, codigo, caption);
}

void OpenLotDocuments(ui::Form &caller, const QString &idLote)
{
    openDocuments(caller, kLotDocuments, idLote, std::nullopt);
}

void OpenPictures(const QString &codigo, const QString &articulo, const std::optional<QString> &presentacion,
                  const QString &sku)
{
    ui::Form &pictures = Window(QStringLiteral("frmCat_ArticulosFotos"));
    WindowControl(pictures, QStringLiteral("IDArticulo")).setText(codigo);
    WindowControl(pictures, QStringLiteral("Articulo")).setText(articulo);
    QLabel &presentacionLabel = WindowControl(pictures, QStringLiteral("Presentacion"));
    if (presentacion)
        presentacionLabel.setText(*presentacion);
    // The sku always goes into the label's Tag, even when no presentation text is written.
    SetControlTag(&presentacionLabel, sku);
    showBeside(pictures);
}

void OpenUses(const QString &articulo, const std::optional<QString> &presentacion, const QString &sku)
{
    ui::Form &uses = Window(QStringLiteral("zUsosArticulos"));
    WindowControl(uses, QStringLiteral("Articulo")).setText(articulo);
    if (presentacion)
        WindowControl(uses, QStringLiteral("Presentacion")).setText(*presentacion);
    uses.setTag(sku);
    showBeside(uses);
}

void OpenReservations(ui::Form &caller, const QString &sku, const QString &producto)
{
    // The window is reached through ui::form; its Tag and product label are set before takeOver
    // and showForm.
    auto &reservations = ui::form<frmCon_Reservas>();
    reservations.setTag(sku);
    reservations.Producto()->setText(producto);
    takeOver(caller);
    reservations.showForm();
}

void OpenTransit(ui::Form &caller, const QString &sku, const QString &caption)
{
    auto &transit = ui::form<frmCon_ArtTransito>();
    takeOver(caller);
    transit.setCaption(caption);
    transit.setTag(sku);
    transit.showForm();
}

} // namespace qinv
