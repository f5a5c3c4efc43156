#include "catalogs/frmCat_ArtMarcas.h"

#include <QAction>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "catalogs/CatalogAnswers.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

constexpr int colMarca = 1;
constexpr int nameLength = 50;

const QString itemListWindow = QStringLiteral("frmCat_ArticulosCon");

db::Exec brandsProcedure(const char *option)
{
    return db::Exec(QStringLiteral("Exec vekGetArticulosMarcas")).text(QStringLiteral("Opcion"), QLatin1String(option));
}

} // namespace

frmCat_ArtMarcas::frmCat_ArtMarcas()
{
    setObjectName(QStringLiteral("frmCat_ArtMarcas"));
    setCaption(QStringLiteral("Administrador de Marcas"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = ui::addNamed<QToolBar>(layout, "Toolbar1");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char *key;
        const char *caption;
        const char *tooltip;
        QStyle::StandardPixmap icon;
        void (frmCat_ArtMarcas::*action)();
    };
    const Button buttons[] = {
        {"N", "Nuevo", "Agregar Registro", QStyle::SP_FileIcon, &frmCat_ArtMarcas::nueva},
        {"M", "Modificar", "Modificar Registro", QStyle::SP_FileDialogDetailedView, &frmCat_ArtMarcas::modificar},
        {"E", "Eliminar", "Eliminar Registro", QStyle::SP_TrashIcon, &frmCat_ArtMarcas::eliminar},
        {"S", "Salir", "Menu Principal", QStyle::SP_ArrowBack, nullptr},
    };
    for (const Button &b : buttons) {
        QAction *action = m_toolbar->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.caption));
        action->setObjectName(QLatin1String(b.key));
        action->setToolTip(QString::fromLatin1(b.tooltip));
        if (b.action)
            connect(action, &QAction::triggered, this, b.action);
        else
            connect(action, &QAction::triggered, this, &ui::Form::unload);
    }

    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    m_vsData->setFixedRows(1);
    m_vsData->setFixedCols(1);
    m_vsData->setCols(2);
    m_vsData->setText(0, colMarca, QStringLiteral("Marca"));
    m_vsData->setColWidthTwips(0, 240);
    m_vsData->setColWidthTwips(colMarca, 5400);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vsData->setSelectionMode(QAbstractItemView::SingleSelection);

    resize(ui::twips(6600), ui::twips(6000));
}

void frmCat_ArtMarcas::onLoad()
{
    LoadNombresMarcas();
}

void frmCat_ArtMarcas::onUnload()
{
    if (ui::Form *items = FindOpenWindow(itemListWindow)) {
        items->setEnabled(true);
        ui::activate(items);
    }
}

void frmCat_ArtMarcas::LoadNombresMarcas()
{
    Guarded([this] {
        const std::vector<QStringList> names = ColumnTexts(
            RunSql(QStringLiteral("SELECT DISTINCT DESCRIPCION FROM ARTICULOS_MARCAS ORDER BY DESCRIPCION")),
            {QStringLiteral("DESCRIPCION")});
        m_vsData->clearRows();
        for (const QStringList &name : names)
            m_vsData->addRow(QStringList{QString(), name.value(0)});
    });
}

int frmCat_ArtMarcas::currentDataRow() const
{
    const int row = m_vsData->row();
    return m_vsData->dataRows() >= 1 && row >= 1 && row < m_vsData->rows() ? row : -1;
}

QString frmCat_ArtMarcas::askName(const QString &proposed)
{
    const std::optional<QString> answer =
        ui::InputBox(QStringLiteral("Ingrese Marca"), QStringLiteral("Marca"), proposed);
    // A single character is no name.
    if (!answer || answer->size() <= 1)
        return {};
    return answer->left(nameLength).toUpper();
}

void frmCat_ArtMarcas::nueva()
{
    const QString name = askName(QString());
    if (name.isEmpty())
        return;
    // The server answers nothing: the list read again shows what it kept.
    if (Guarded([&] {
            RunSql(brandsProcedure("03")
                       .text(QStringLiteral("Marca"), name)
                       .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario));
        }))
        LoadNombresMarcas();
}

void frmCat_ArtMarcas::modificar()
{
    const int row = currentDataRow();
    if (row < 0)
        return;
    // The old name goes out as listed.
    const QString old = m_vsData->text(row, colMarca);
    const QString name = askName(old);
    if (name.isEmpty())
        return;
    if (Guarded([&] {
            RunSql(brandsProcedure("04")
                       .text(QStringLiteral("Marca"), name)
                       .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario)
                       .text(QStringLiteral("oMarca"), old));
        }))
        LoadNombresMarcas();
}

void frmCat_ArtMarcas::eliminar()
{
    const int row = currentDataRow();
    if (row < 0)
        return;
    const QString name = m_vsData->text(row, colMarca);
    bool deleted = false;
    Guarded([&] { deleted = AcceptedError(RunSql(brandsProcedure("05").text(QStringLiteral("Marca"), name))); });
    if (deleted)
        LoadNombresMarcas();
}

} // namespace qinv
