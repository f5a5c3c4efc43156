// The printout of a purchase order from the grid's order tab: its face
// (Spanish or English captions, the currency and its sign, the banner) is
// decided here on a new instance of the order layout, which is reached by
// its name.
#include "pricing/frmCat_ArticulosGrid.h"

#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ListView.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Windows.h"
#include "shell/zCommon.h"

namespace qinv {

namespace {

struct Caption {
    const char *control;
    const char *english;
};

// The captions an order of type "E" prints in English; the layout's own
// captions are the Spanish face.
constexpr Caption kEnglish[] = {
    {"lOc", "P.O."},
    {"lFecha", "DATE:"},
    {"lSol", "REQUESTED BY:"},
    {"lElab", "MADE BY:"},
    {"lAut", "APPROVED BY:"},
    {"lFirmas", "SIGNATURES"},
    {"pMoneda", "Currency"},
    {"lPro", "Principal Seller:"},
    {"pDir", "Adress:"},
    {"pTel", "Tels:"},
    {"pFax", "Fax:"},
    {"pTo", "TO:"},
    {"pDocumentos", "PLEASE INCLUDE THIS DOCUMENTATION"},
    {"dCodigo", "Item Id"},
    {"dArticulo", "Descripcion"},
    {"dCantidad", "Packing"},
    {"dPrecio", "Packing Price"},
    {"PrecioK", "Unit Price"},
    {"CantidadK", "Quantity"},
    {"pVenta", "Terms of Sale:"},
    {"pPago", "Terms of Payment:"},
};

// The banners of the shared pictures.
constexpr int kOriginal = 4;
constexpr int kNotValid = 9;

// The column of lvOC with the order's internal number.
constexpr int kOrderNumber = 9;

} // namespace

void frmCat_ArticulosGrid::PrintOrdenCompra()
{
    ui::ListView *orders = lvOC();
    if (orders->count() == 0 || orders->selectedRow() < 0)
        return;
    const QString number = consultas::bareInteger(orders->subItem(orders->selectedRow(), kOrderNumber));
    const db::Recordset face = RunSql(QStringLiteral("Exec vekGetOrdenesCompra @OPCION='L', @NUMERO=") + number);
    const auto text = [&](const char *column) {
        return face.eof() ? QString() : face[QLatin1String(column)].textOr(QString());
    };
    // Decided before the layout exists: the question opens its own connection.
    const bool mayDecide = CheckMenuPermission(QStringLiteral("X12"), gLogin.gIdUsuario, true);

    // A new instance each time: an English order leaves no English captions
    // or formats behind for the next one.
    report::Report &report = NewLayout(QStringLiteral("arOC"));
    try {
        const bool english = text("TIPO") == QLatin1String("E");
        if (english)
            for (const Caption &c : kEnglish)
                report.control(QLatin1String(c.control)).setCaption(QLatin1String(c.english));
        report.control(QStringLiteral("lMoneda")).setCaption(text(english ? "MonI" : "MonE"));
        // The sign printed as it stands, a blank, then the amount.
        const QString sign = u'"' + text("Signo") + u'"';
        for (const char *price : {"fPrecio", "fPrecioK"})
            report.control(QLatin1String(price)).setOutputFormat(sign + QStringLiteral(" ##,##0.0000"));
        for (const char *total : {"fTotal", "tTotal"})
            report.control(QLatin1String(total)).setOutputFormat(sign + QStringLiteral(" ##,##0.00"));
        const bool unauthorized =
            !face.eof() && !face[QStringLiteral("ESTADO")].isNull() && text("ESTADO") != QLatin1String("A");
        PictureList &pictures = ui::form<zCommon>().ListaDeIconos();
        report.control(QStringLiteral("WMark"))
            .setPicture(pictures.picture(unauthorized ? kNotValid : kOriginal).toImage());
        report.control(QStringLiteral("LogCorp")).setPicture(pictures.picture(gSys.gLogoIndex).toImage());
        report.data().setConnectionString(gLogin.gConnectionString);
        report.data().setSource(QStringLiteral("Exec vekGetOrdenesCompra @OPCION='F', @NUMERO=") + number);
        report.setTag(number);
        report.control(QStringLiteral("lUsuario")).setCaption(gLogin.gIdUsuario);
        if (mayDecide) {
            report.addToolbarButton(QStringLiteral("Autorizar"));
            report.addToolbarButton(QStringLiteral("Denegar"));
        }
        report.setPreviewCaption(QStringLiteral("Orden de Compra"));
        report.preview();
    } catch (...) {
        report.close();
        throw;
    }
}

} // namespace qinv
