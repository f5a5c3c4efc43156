#include "shell/frmAdm_Impresora.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ini/Ini.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Funciones.h"
#include "shell/Session.h"

namespace qinv {

namespace {

QString userSection()
{
    return QStringLiteral("INV-") + gLogin.gIdUsuario;
}

} // namespace

QString UserDocumentPrinter()
{
    return ReadIniSetting(gConnections.gIniFile, userSection(), QStringLiteral("PRNDEFAULT"), QString());
}

frmAdm_Impresora::frmAdm_Impresora()
{
    setObjectName(QStringLiteral("frmAdm_Impresora"));
    setCaption(QStringLiteral("Impresora Predeterminada"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Impresora:")));
    m_prnDefault = ui::addNamed<QComboBox>(row, "prnDefault");
    // A printer that is not installed (yet) can be typed by hand.
    m_prnDefault->setEditable(true);
    m_prnDefault->setInsertPolicy(QComboBox::NoInsert);
    m_prnDefault->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setStretch(1, 1);
    layout->addLayout(row);
    layout->addStretch();

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Picture1");
    auto *grabar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    auto *salir = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    resize(ui::twips(6000), ui::twips(2000));

    connect(grabar, &QPushButton::clicked, this, &frmAdm_Impresora::save);
    connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
}

void frmAdm_Impresora::onLoad()
{
    GetImpresoras();
}

void frmAdm_Impresora::GetImpresoras()
{
    m_prnDefault->clear();
    m_prnDefault->addItems(ui::dialogs().printerNames());
    const IniText ini(gConnections.gIniFile);
    // A box left empty by a file that could not be read, saved as it stands, would drop the stored printer.
    if (!ini.isRead()) {
        ShowIniUnreadable(gConnections.gIniFile, ini.failure());
        ui::noteFailedStep();
        return;
    }
    // Shown as stored, also a printer that is no longer installed.
    m_prnDefault->setEditText(ini.value(userSection(), QStringLiteral("prnDefault"), QString()));
}

void frmAdm_Impresora::save()
{
    // A printer that was not saved stays chosen in the window, so the user can try again or leave.
    if (SaveIniValues(gConnections.gIniFile,
                      {{userSection(), QStringLiteral("PRNDEFAULT"), m_prnDefault->currentText()}}))
        unload();
}

} // namespace qinv
