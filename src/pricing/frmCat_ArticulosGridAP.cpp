/*
 * Builds the window where a package and a measure are chosen for a presentation made from another.
 * Each is a code box with a description beside it. Leaving a code box looks the code up on the
 * server and fills the description, or clears both boxes when nothing matches. The pick request
 * set for double-click or F1 opens that code's list, and "+" as a key or a button opens the data
 * window that creates a new record. The measure look-up also leaves the measure's factor in the
 * code box's Tag. Grabar only checks that both descriptions are filled and sends nothing to the
 * server.
 */
#include "pricing/frmCat_ArticulosGridAP.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lookups/PickList.h"
#include "lookups/frmCon_Empaques.h"
#include "lookups/frmCon_Medidas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/Twips.h"
#include "pricing/PricingForms.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

// Names of the data windows that newRecord opens through Window(); "+" on the package side opens
// the first, on the measure side the second.
const QString kPackageWindow = QStringLiteral("frmCat_EmpaquesData");
const QString kMeasureWindow = QStringLiteral("frmCat_MedidasData");

// A code as the look-ups send it: empty or not a number is 0.
QString codeOf(const QLineEdit *box)
{
    // ParseAmount reads the text and the qint64 cast drops any fraction, so "12.7" is sent as 12
    // and "" as 0.
    return db::sqlNum(qint64(ParseAmount(box->text())));
}

// "+" in a code box opens its new-record window and is not typed; every
// other key passes the digit filter.
void plusOpens(QLineEdit *box, std::function<void()> open)
{
    // Returning 0 swallows the "+" so it never reaches the box. Every other key gets whatever
    // FilterDigitKey returns for it.
    InstallKeyFilter(box, [open = std::move(open)](const QString &, int key) {
        if (key == '+') {
            Guarded(open);
            return 0;
        }
        return FilterDigitKey(key);
    });
}

} // namespace

frmCat_ArticulosGridAP::frmCat_ArticulosGridAP()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGridAP"));
    setCaption(QStringLiteral("Presentacion a Partir de una presentacion seleccionada"));
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);
    AddTitleBand(layout, QStringLiteral(" Presentaciones"));
    auto *source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("Artículo:")));
    // These two labels have no members, so they are reached only by their object names. They show
    // the source item's code and description in bold.
    for (const char *name : {"IDARTICULOSRC", "DescripcionSrc"}) {
        auto *shown = ui::addNamed<QLabel>(source, name);
        QFont bold = shown->font();
        bold.setBold(true);
        shown->setFont(bold);
    }
    source->addStretch();
    layout->addLayout(source);

    auto *grid = new QGridLayout;
    // Lays out one row as caption, code box, description box and "+" button. It returns the three
    // widgets so that std::tie can store them in the members.
    const auto codeRow = [&](int row, const char *caption, const char *code, const char *text, const char *plus,
                             const QString &plusTip) {
        grid->addWidget(new QLabel(QLatin1String(caption)), row, 0);
        auto *codeBox = ui::named<QLineEdit>(code);
        codeBox->setMaximumWidth(ui::twips(1000));
        auto *textBox = ui::named<QLineEdit>(text);
        auto *button = ui::named<QPushButton>(plus, QStringLiteral("+"));
        button->setToolTip(plusTip);
        button->setMaximumWidth(ui::twips(400));
        grid->addWidget(codeBox, row, 1);
        grid->addWidget(textBox, row, 2);
        grid->addWidget(button, row, 3);
        return std::tuple{codeBox, textBox, button};
    };
    std::tie(m_idEmpaque, m_empaqueDescripcion, m_nEmpaque) =
        codeRow(0, "EMPAQUE:", "IdEmpaque", "EmpaqueDescripcion", "nEmpaque", QStringLiteral("Agregar nuevo empaque"));
    for (QLineEdit *box : {m_idEmpaque, m_empaqueDescripcion})
        box->setToolTip(QStringLiteral("F8 Modificar Empaque"));
    std::tie(m_idMedida, m_medidaDescripcion, m_nMedida) =
        codeRow(1, "MEDIDA:", "IdMedida", "MedidaDescripcion", "nMedida", QStringLiteral("Agregar nueva medida"));
    grid->addWidget(new QLabel(QStringLiteral("PRECIO COSTO Q.")), 2, 0);
    m_costo = ui::named<QLineEdit>("Costo");
    grid->addWidget(m_costo, 2, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("PRECIO VENTA US$:")), 3, 0);
    m_precio = ui::named<QLineEdit>("Precio");
    grid->addWidget(m_precio, 3, 1, 1, 2, Qt::AlignLeft);
    for (QLineEdit *amount : {m_costo, m_precio}) {
        amount->setMaximumWidth(ui::twips(1800));
        amount->setAlignment(Qt::AlignRight);
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    layout->addStretch();
    QHBoxLayout *buttons = ui::addButtonBar(layout, "fraBotones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));

    // The same two lambdas serve the "+" key in each code box and the matching "+" button. Either
    // way they open the same window.
    const auto newPackage = [this] { newRecord(kPackageWindow, QStringLiteral("IdEmpaque")); };
    const auto newMeasure = [this] { newRecord(kMeasureWindow, QStringLiteral("IdMedida")); };
    plusOpens(m_idEmpaque, newPackage);
    plusOpens(m_idMedida, newMeasure);
    connect(m_nEmpaque, &QPushButton::clicked, this, [newPackage] { Guarded(newPackage); });
    connect(m_nMedida, &QPushButton::clicked, this, [newMeasure] { Guarded(newMeasure); });
    onPickRequest(m_idEmpaque, PickKeys::DoubleClickOrF1,
                  [this] { openPickList<frmCon_Empaques>(this, m_idEmpaque, m_empaqueDescripcion); });
    onPickRequest(m_idMedida, PickKeys::DoubleClickOrF1,
                  [this] { openPickList<frmCon_Medidas>(this, m_idMedida, m_medidaDescripcion); });
    // "Salir" leaves without a look-up, whatever a code box holds: one that
    // failed would put its box up over the click and keep the window open.
    ui::CheckOnLeave(m_idEmpaque,
                     [this] {
                         // The check always answers true, even when the look-up fails. An unknown
                         // code therefore clears its boxes instead of keeping the focus in the
                         // box.
                         Guarded([this] { lookUpPackage(); });
                         return true;
                     },
                     {m_btRegresar});
    ui::CheckOnLeave(m_idMedida,
                     [this] {
                         Guarded([this] { lookUpMeasure(); });
                         return true;
                     },
                     {m_btRegresar});
    connect(m_btActualizar, &QPushButton::clicked, this, &frmCat_ArticulosGridAP::save);
    connect(m_btRegresar, &QPushButton::clicked, this, &frmCat_ArticulosGridAP::unload);
    resize(ui::twips(7600), ui::twips(3600));
}

// When no row comes back, both boxes are emptied, and save then refuses because the description is
// empty. When a row is found, only the description is written and the code box keeps the text as
// typed.
void frmCat_ArticulosGridAP::lookUpPackage()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("EXEC vekGetEmpaques @OPCION='G', @IDEMPAQUE=") + codeOf(m_idEmpaque));
    if (answer.eof()) {
        m_idEmpaque->clear();
        m_empaqueDescripcion->clear();
        return;
    }
    m_empaqueDescripcion->setText(answer[QStringLiteral("DESCRIPCION")].textOr(QString()));
}

// A code that is not found leaves "1" in the Tag as the factor. A found code leaves its Factor
// text there, or "" when that field is null.
void frmCat_ArticulosGridAP::lookUpMeasure()
{
    const db::Recordset answer =
        RunSql(QStringLiteral("EXEC vekGetMedidas @OPCION='G', @IDMEDIDA=") + codeOf(m_idMedida));
    if (answer.eof()) {
        m_idMedida->clear();
        m_medidaDescripcion->clear();
        SetControlTag(m_idMedida, QStringLiteral("1"));
        return;
    }
    m_medidaDescripcion->setText(answer[QStringLiteral("DESCRIPCION")].textOr(QString()));
    SetControlTag(m_idMedida, answer[QStringLiteral("Factor")].textOr(QString()));
}

// The new-record flag and the caller are set before showForm, so they are in place when the opened
// window shows. "Auto..." goes into that window's code box. This window is disabled while the
// other is open.
void frmCat_ArticulosGridAP::newRecord(const QString &windowName, const QString &codeBox)
{
    gHand.gNewRecord = true;
    ui::Form &window = Window(windowName);
    WindowControl<QLineEdit>(window, codeBox).setText(QStringLiteral("Auto..."));
    gHand.gCallerForm = this;
    setEnabled(false);
    window.showForm();
}

// Only checks the two descriptions, package first. With both empty, only the package message
// appears. Nothing is written.
void frmCat_ArticulosGridAP::save()
{
    if (m_empaqueDescripcion->text().isEmpty())
        ShowError(QStringLiteral("El Empaque es un campo Obligatorio"));
    else if (m_medidaDescripcion->text().isEmpty())
        ShowError(QStringLiteral("La Medida es un campo Obligatorio"));
}

// Enter and Esc pressed anywhere in the window go to moveFocusOnEnterEsc first.
bool frmCat_ArticulosGridAP::onKeyPreview(QKeyEvent *event)
{
    return moveFocusOnEnterEsc(event);
}

} // namespace qinv
