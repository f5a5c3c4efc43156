#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

// The program-wide shared values, under the names every window knows them by,
// in one struct per group. Window and control references are QPointers: a
// value left behind by a caller that has closed reads as null, and writing
// through it does nothing instead of crashing.
namespace qinv {

// Set once by start-up.
struct StartupValues {
    QString gModulo;           // "QZ"
    QString gVersion;          // "1.0.1.915"
    QString gVersionDate;      // "05-JUN-2025"
    qint16 gAutoLogin = 0;     // exactly 1 when the command line asks for an automatic login
    QString gCmdUsuario;
    QString gCmdClave;
    QString gCmdConexion;
};

// Set by the login.
struct LoginValues {
    QString gConnectionString;
    QString gSistemaConnectionString;
    QString gImagenesConnectionString;
    QString gNombreUsuario;    // display name (column Usuario)
    QString gIdUsuario;        // the user id as it stood in the login box
    QString gServidor;
    QString gNombreConexion;
    qint16 gResetPassword = 0; // -1 while a new password is demanded
};

// The named connections file.
struct ConnectionValues {
    QString gIniFile;          // program folder + qOne.ini
    int gCounter = 0;
};

// The connection of the current operation and its companions.
struct DbValues {
    std::unique_ptr<db::Connection> gConnection;
    std::unique_ptr<db::Connection> gCentralConnection;
    std::optional<db::Recordset> gRecordset;
    QString gSqlText;
    QString gSqlText2; // a second statement kept for the developer's view
};

// Installation data, loaded once at login.
struct SystemData {
    QString gNomCorp;
    QString gMedidaBase;
    double gIva = 0;
    QString gMonedaVenta;
    qint16 gLogoIndex = 0;
    QString gIdAgencia;
    QString gIdCentral;
    QString gXHttp;
    QString gXFtp;
    QString gContaFormatoCuentas;
    QString gFMode;
    qint16 gIdCliente = 0;     // installation profile; switches customer-specific behaviour
    QString gCentralConnectionString;
    QString gStrucAP;
    // Electronic-invoice settings, reloaded before each certification.
    QString gFelUsuario1;
    QString gFelUsuario2;
    QString gFelPassword1;
    QString gFelPassword2;
    QString gFelMail1;
    QString gCorpNit;
    qint16 gFelDebug = 0;
};

// Hand-over between a caller and the window it opens. None is ever reset.
struct HandOverValues {
    QPointer<QWidget> gCallerForm;
    QPointer<QWidget> gCallerForm2;
    QPointer<QLineEdit> gPickCodeBox;
    QPointer<QWidget> gPickTextBox;     // a text box or a label
    QPointer<QLabel> gPickLabel;
    QPointer<QLabel> gPickExtraLabel;
    QPointer<QWidget> gPickExtra1;
    QPointer<QWidget> gPickExtra2;
    QPointer<QComboBox> gPickComboBox;
    QPointer<QWidget> gPickAccountBox;
    QPointer<QPushButton> gPickButton;
    qint16 gLookupKind = 0;
    QString gLookupMode;
    bool gLookupLoadNow = false;
    QString gLookupSql;
    QString gPickListSql;
    QString gPickCodeField;
    QString gPickTextField;
    QString gPickCodeTitle;
    QString gPickTextTitle;
    qint16 gPickReturnCount = 0;
    QString gPickIdArticulo;
    bool gNewRecord = false;            // the edit window serves a new record (else a change)
    QPointer<QWidget> gArticuloDataCaller;     // the window that opened the item edit window
    QPointer<QWidget> gPresentacionDataCaller; // the window that opened the presentation edit window
    qint16 gItemPickContext = 0;        // which document window the item pick serves (1 = movements)
    QString gIdOpcionDoc;               // option code of the document window being opened
};

// Statements of the two user access-list windows.
struct AccessListValues {
    QString gAccessDeleteSql;
    QString gAccessAddSql;
    QString gAccessAddSqlAlt;
    QString gUserListSql;
    QString gUserListSqlAlt;
};

struct OtherValues {
    QString gTipoBodega;                // warehouse-type filter of the two-level item pick
    bool gDirectPrint = false;          // print documents straight to the user's printer
    QString gDirectPrinterName;
    QString gTrasladoPrinter;           // the printer chosen for the last transfer slip
};

inline StartupValues gStartup;
inline LoginValues gLogin;
inline ConnectionValues gConnections;
inline DbValues gDb;
inline SystemData gSys;
inline HandOverValues gHand;
inline AccessListValues gAccess;
inline OtherValues gOther;

// Every value back to its state at program start.
void resetSession();

} // namespace qinv
