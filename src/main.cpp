#include <QStringList>

#include "admin/Register.h"
#include "catalogs/Register.h"
#include "counts/Register.h"
#include "invoicing/Register.h"
#include "items/Register.h"
#include "lots/Register.h"
#include "movements/Register.h"
#include "platform/codes/Codes.h"
#include "platform/report/PageModel.h"
#include "platform/sheet/LegacyReader.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtDialogs.h"
#include "pricing/Register.h"
#include "printing/Register.h"
#include "purchases/Register.h"
#include "queries/Register.h"
#include "replenishment/Register.h"
#include "reports/Register.h"
#include "shell/Database.h"
#include "shell/General.h"
#include "shell/Windows.h"
#include "transfers/Register.h"

int main(int argc, char *argv[])
{
    qinv::sheet::RunLegacyReaderIfAsked(argc, argv);
    // Before any thread: it may set TZ.
    qinv::sys::readLocalZoneOnce();
    qinv::ui::Application app(argc, argv);

    qinv::ui::QtDialogs dialogs;
    qinv::ui::setDialogs(&dialogs);

    qinv::InstallOdbcBackend();
    qinv::sys::holdRunningCopyLock();
    // Layouts print their "3 of 9" barcode fields as drawn bars.
    qinv::report::setBarcodeRenderer([](const QString &text) { return qinv::codes::Code39(text); });

    // Every folder puts its windows and layouts under their names.
    qinv::RegisterShellWindows();
    qinv::RegisterCatalogWindows();
    qinv::RegisterItemWindows();
    qinv::RegisterLotWindows();
    qinv::RegisterMovementWindows();
    qinv::RegisterTransferWindows();
    qinv::RegisterCountWindows();
    qinv::RegisterPurchaseWindows();
    qinv::RegisterPricingWindows();
    qinv::RegisterInvoicingWindows();
    qinv::RegisterQueryWindows();
    qinv::RegisterReportWindows();
    qinv::RegisterReplenishmentWindows();
    qinv::RegisterPrintingWindows();
    qinv::RegisterAdminWindows();

    // The words after the program's name, once Qt has taken its own options.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    qinv::Main(arguments);
    return app.exec();
}
