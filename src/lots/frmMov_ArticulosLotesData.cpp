#include "lots/frmMov_ArticulosLotesData.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lots/DocumentCategories.h"
#include "lots/LotWindows.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MaskedDate.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

void refuse(const QString &text)
{
    ui::MsgBox(text, ui::Buttons::Ok, QStringLiteral("ERROR"), ui::Icon::Information);
}

} // namespace

frmMov_ArticulosLotesData::frmMov_ArticulosLotesData()
{
    setObjectName(QStringLiteral("frmMov_ArticulosLotesData"));
    setCaption(QStringLiteral("Lotes - Informacion General"));
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(2, 1);
    auto label = [&](const QString &text, int row) {
        auto *l = new QLabel(text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, 0);
    };
    label(QStringLiteral("Artículo:"), 0);
    m_idArticulo = ui::named<QLabel>("IDARTICULOSRC");
    grid->addWidget(m_idArticulo, 0, 1);
    m_descripcion = ui::named<QLabel>("DescripcionSrc");
    grid->addWidget(m_descripcion, 0, 2);
    auto field = [&](const QString &text, const char *name, int row) {
        label(text, row);
        auto *box = ui::named<QLineEdit>(name);
        box->setMaximumWidth(ui::twips(2400));
        grid->addWidget(box, row, 1, 1, 2, Qt::AlignLeft);
        return box;
    };
    m_idLote = field(QStringLiteral("CORRELATIVO:"), "idLote", 1);
    // The key is the caller's: the window only sends it.
    m_idLote->setReadOnly(true);
    m_idLote->setFocusPolicy(Qt::NoFocus);
    m_numero = field(QStringLiteral("NUMERO:"), "NUMERO_LOTE", 2);
    m_cantidad = field(QStringLiteral("CANTIDAD:"), "Cantidad", 3);
    m_produccion = field(QStringLiteral("F/PRODUCCION:"), "FECHA_PRODUCCION", 4);
    m_vencimiento = field(QStringLiteral("F/VENCIMIENTO:"), "FECHA_VENCIMIENTO", 5);
    layout->addLayout(grid);
    layout->addStretch();

    InstallUpperCase(m_numero);
    for (QLineEdit *box : {m_produccion, m_vencimiento})
        ui::SetupDateBox(box);
    for (QLineEdit *box : {m_numero, m_cantidad, m_produccion, m_vencimiento})
        InstallSelectOnFocus(box);

    QHBoxLayout *buttons = ui::addButtonBar(layout, "Frame1");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    setTabOrder(m_numero, m_cantidad);
    setTabOrder(m_cantidad, m_produccion);
    setTabOrder(m_produccion, m_vencimiento);
    setTabOrder(m_vencimiento, m_btActualizar);

    connect(m_btActualizar, &QPushButton::clicked, this, [this] { Guarded([this] { save(); }); });
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);

    resize(ui::twips(7800), ui::twips(3900));
}

bool frmMov_ArticulosLotesData::onKeyPreview(QKeyEvent *event)
{
    // Enter moves on; this window has no key for the field before.
    if (event->type() != QEvent::KeyPress || event->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    focusNextChild();
    return true;
}

void frmMov_ArticulosLotesData::onActivate()
{
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    m_newRecord = gHand.gNewRecord;
}

QString frmMov_ArticulosLotesData::statement() const
{
    // Dates go as the newer lot window sends them to the same procedure.
    QString sql = QStringLiteral("EXEC vekSetLotes @IDARTICULO=") + db::sqlText(m_idArticulo->text()) +
                  QStringLiteral(",@NUMERO_LOTE=") + db::sqlText(m_numero->text()) + QStringLiteral(",@CANTIDAD=") +
                  db::sqlNum(ParseAmount(m_cantidad->text())) + QLatin1Char(',');
    if (const auto date = ui::EnteredDate(m_produccion))
        sql += QStringLiteral("@FECHA_PRODUCCION=") + db::sqlText(date->toString(QStringLiteral("yyyy-MM-dd"))) +
               QLatin1Char(',');
    if (const auto date = ui::EnteredDate(m_vencimiento))
        sql += QStringLiteral("@FECHA_VENCIMIENTO=") + db::sqlText(date->toString(QStringLiteral("yyyy-MM-dd"))) +
               QLatin1Char(',');
    if (m_newRecord)
        return sql + QStringLiteral("@OPCION='N'");
    return sql + QStringLiteral("@IDLOTE=") + db::sqlNum(KeyNumber(m_idLote->text())) + QStringLiteral(",@OPCION='M'");
}

void frmMov_ArticulosLotesData::save()
{
    m_numero->setText(TrimBlanks(m_numero->text()));
    if (m_numero->text().isEmpty()) {
        refuse(QStringLiteral("DEBE INGRESAR UN NUMERO DE LOTE VALIDO"));
        return;
    }
    const auto produccion = ui::EnteredDate(m_produccion);
    const auto vencimiento = ui::EnteredDate(m_vencimiento);
    if (produccion && vencimiento && *vencimiento < *produccion) {
        refuse(QStringLiteral("LA FECHA DE VENCIMIENTO DEBE SER MAYOR A LA DE PRODUCCION"));
        return;
    }
    const db::Recordset answer = RunSql(statement());
    if (answer[QStringLiteral("ERRNUM")].intOr(0) != 0) {
        refuse(answer[QStringLiteral("ERRDESC")].textOr(QString()));
        return;
    }
    if (!m_newRecord)
        ui::MsgBox(QStringLiteral("REGISTRO MODIFICADO EXITOSAMENTE"), ui::Buttons::Ok, QStringLiteral("INFO"),
                   ui::Icon::Information);
    unload();
}

void frmMov_ArticulosLotesData::onUnload()
{
    lots::GiveBack(QStringLiteral("frmMov_ArtCon"));
}

} // namespace qinv
