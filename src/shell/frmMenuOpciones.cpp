// The option table of the main window: which window each option code opens,
// what is set on it before it is shown, and the registry of the windows.
#include "shell/frmMenu.h"

#include <stdexcept>

#include <QLabel>

#include "shell/Session.h"
#include "shell/SystemData.h"
#include "shell/Windows.h"
#include "shell/frmSys_Password.h"

namespace qinv {

namespace {

// What the main window writes on an option's window before showing it; the
// window reads it when it is activated.
enum class Preset {
    None,
    Tag,        // the window's Tag := value
    ConMov,     // the caption of its label ConMov := value
    CallerForm, // gCallerForm := the main window
};

struct OptionRow {
    const char *code;
    const char *window; // nullptr: the option opens nothing
    Preset preset = Preset::None;
    const char *value = "";
    // A second window, chosen when the setting `parameter` reads `parameterValue`.
    const char *altWindow = nullptr;
    const char *parameter = nullptr;
    const char *parameterValue = nullptr;
};

// Codes are compared exactly, letter case included.
constexpr OptionRow optionTable[] = {
    {"IC0", "frmCat_ArticulosCon"},
    {"IC1", "frmCat_FamiliasCon"},
    {"IC2", "frmCat_MedidasCon"},
    {"IC3", "frmCat_ProveedoresNCon"},
    {"IC4", "frmCat_BodegasCon"},
    {"IC5", "frmCat_MovimientosCon"},
    {"IC6", "frmCat_EmpaquesCon"},
    {"IC7", "frmCat_ArticulosGrid"},
    {"IC8", "frmCat_ArticulosUsos"},
    {"IC9", "frmCat_ArticulosComEqCon"},
    {"IM0", "frmMov_Con", Preset::ConMov, "M"},
    {"IM1", "frmMov_TrasladosSel"},
    {"IM2", "frmMov_InventariosSel"},
    {"IM3", "frmMov_CosSeleccion"},
    {"IM4", "frmMov_ConAnula"},
    {"IM5", nullptr},
    {"IM6", "frmMov_Cierres"},
    {"IM7", "frmMov_TraPreLotCon", Preset::Tag, "I"},
    {"IM8", "frmMov_AgenciasResurtido"},
    {"IM9", "frmMov_ImpresionEtiquetas"},
    {"IM10", "frmMov_ImpresionBarras"},
    {"IM11", "frmMov_Traslados2Con"},
    {"IM12", "frmMov_TraPreLotCon", Preset::Tag, "A"},
    {"IM13", "frmMov_InventarioCiclicoCon"},
    {"IM14", "frmMov_DevolucionesEnc", Preset::Tag, "AUI"},
    {"IM15", "frmMov_RevalorizacionesEnc"},
    // The request and finance stages of the returns, beside IM14's inventory
    // stage: the request window and the credit note are reached from them.
    {"IM16", "frmMov_DevolucionesEnc", Preset::Tag, "SOL"},
    {"IM17", "frmMov_DevolucionesEnc", Preset::Tag, "AUC"},
    {"IM18", "frmMov_Devoluciones"},
    {"IM19", "frmMov_DevolucionesCon"},
    {"IM20", "frmMov_PdtEntradas"},
    {"IM21", "frmMov_PdtEntregas"},
    {"IR0", "frmRep_Existencias"},
    {"IR1", "frmRep_Inventario"},
    {"IR2", "frmRep_Kardex"},
    {"IR3", "frmRep_Movimientos"},
    {"IR4", "frmRep_MovCos"},
    {"IR5", "frmRep_BalanceSaldos"},
    {"IR6", "frmRep_DetMov"},
    {"IR7", "frmRep_MaxMin"},
    {"IR8", "frmRep_Proyeccion"},
    {"IR9", "frmRep_Proyeccion2"},
    {"IR10", "frmRep_Amigo"},
    {"IR11", "frmRep_VentaDiaria"},
    {"IR12", "frmRep_VencimientosDocumentos"},
    {"IR13", "frmRep_KardexR"},
    {"IA0", "frmAdm_Impresora"},
    {"IA1", "frmAdm_Automatico"},
    {"IA2", "frmAdm_ImpresionPOS"},
    {"IA3", "frmAdm_Unificacion"},
    {"IA4", "frmAdm_Generador"},
    {"IA5", "frmAdm_Reimpresion"},
    {"IA6", "frmAdm_Union"},
    {"IN0", "frmCon_ArticulosPreciosExistencias"},
    {"IN1", "frmCon_LotesCon"},
    {"IN2", "frmCon_ProvCon"},
    {"IN3", "frmCon_AnalisisResurtido01"},
    {"IN4", "frmMov_Con", Preset::ConMov, "C"},
    {"IN5", "frmCon_ArtCon"},
    {"IN6", "frmMov_CorreccionLotes"},
    {"VO0", "frmCon_ArticulosPreciosExistencias", Preset::None, "", "frmCon_ArticulosCon", "ConVer", "2"},
    {"ZZZ", "frmSys_Password", Preset::CallerForm},
};

// Opened by the logo, not by an option.
constexpr const char *veriBarraWindow = "zVeriBarra";
// The one user for whom a double-click on the logo opens the barcode checker:
// the developers' account.
constexpr const char *veriBarraUser = "SYS";

const OptionRow *findOption(const QString &code)
{
    for (const OptionRow &row : optionTable)
        if (code == QLatin1String(row.code))
            return &row;
    return nullptr;
}

void applyPreset(ui::Form &window, const OptionRow &row, QWidget *menu)
{
    const QString value = QLatin1String(row.value);
    switch (row.preset) {
    case Preset::None:
        break;
    case Preset::Tag:
        window.setTag(value);
        break;
    case Preset::ConMov: {
        auto *label = window.findChild<QLabel *>(QStringLiteral("ConMov"));
        if (!label)
            throw std::logic_error(std::string(row.window) + " has no label ConMov");
        label->setText(value);
        break;
    }
    case Preset::CallerForm:
        gHand.gCallerForm = menu;
        break;
    }
}

} // namespace

QStringList OptionWindowNames()
{
    QStringList names;
    for (const OptionRow &row : optionTable) {
        for (const char *name : {row.window, row.altWindow})
            if (name && !names.contains(QLatin1String(name)))
                names << QLatin1String(name);
    }
    names << QLatin1String(veriBarraWindow);
    return names;
}

bool frmMenu::openOption(const QString &code)
{
    const OptionRow *row = findOption(code);
    if (!row || !row->window)
        return false;
    QString windowName = QLatin1String(row->window);
    if (row->altWindow && GetParameter(QLatin1String(row->parameter)) == QLatin1String(row->parameterValue))
        windowName = QLatin1String(row->altWindow);
    if (!IsWindowRegistered(windowName))
        return false;
    // The window is loaded and prepared before this one hides, so a window
    // that fails to load leaves the main window in the user's hands.
    ui::Form &window = Window(windowName);
    applyPreset(window, *row, this);
    window.showFrom(this, ui::CallerOnOpen::Hide, ui::CallerOnClose::ShowAndFocus);
    return true;
}

void frmMenu::openPasswordWindow()
{
    setEnabled(false);
    gHand.gCallerForm = this;
    ui::form<frmSys_Password>().showForm();
}

void frmMenu::logoDoubleClicked()
{
    if (gLogin.gIdUsuario.toUpper() != QLatin1String(veriBarraUser))
        return;
    if (IsWindowRegistered(QLatin1String(veriBarraWindow)))
        Window(QLatin1String(veriBarraWindow)).showForm();
}

} // namespace qinv
