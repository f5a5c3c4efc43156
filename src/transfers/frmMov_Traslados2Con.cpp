#include "transfers/frmMov_Traslados2Con.h"

#include <QAction>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "lookups/ItemSearch.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/Bloqueos.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "transfers/LineTarget.h"
#include "transfers/TrasladosSql.h"
#include "transfers/frmMov_Traslados2Data.h"
#include "transfers/frmMov_Traslados2Filtro.h"
#include "transfers/frmMov_Traslados2New.h"

namespace qinv {

namespace {

const QString lockProcess = QStringLiteral("TRAS");

std::vector<GridColumn> listColumns()
{
    return {
        {.heading = QStringLiteral("Numero"), .field = QStringLiteral("Numero"), .alignment = Qt::AlignLeft},
        {.heading = QStringLiteral("Fecha"),
         .field = QStringLiteral("Fecha"),
         .textFormat = QStringLiteral("dd-MMM-yyyy"),
         .alignment = Qt::AlignHCenter},
        {.heading = QStringLiteral("Sale de:"), .field = QStringLiteral("SaleDe")},
        {.heading = QStringLiteral("Entra en:"), .field = QStringLiteral("EntraEn")},
        {.heading = QStringLiteral("Estado"), .field = QStringLiteral("Status")},
    };
}

// The lock of a release, given back when the release ends, however it ends.
class ReleaseLock {
public:
    explicit ReleaseLock(int idLock) : m_idLock(idLock) {}
    ~ReleaseLock()
    {
        Guarded([this] { ReleaseDbLock(m_idLock); });
    }
    ReleaseLock(const ReleaseLock &) = delete;
    ReleaseLock &operator=(const ReleaseLock &) = delete;

private:
    int m_idLock;
};

} // namespace

frmMov_Traslados2Con::frmMov_Traslados2Con()
{
    setObjectName(QStringLiteral("frmMov_Traslados2Con"));
    setCaption(QStringLiteral("Traslados 2.0"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = ui::addNamed<QToolBar>(layout, "Toolbar1");
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char *key;
        const char *caption;
        QStyle::StandardPixmap icon;
        void (frmMov_Traslados2Con::*action)();
    };
    // "Anular", "Registro" and "Imprimir" start nothing yet.
    const Button buttons[] = {
        {"F", "Filtro", QStyle::SP_FileDialogContentsView, &frmMov_Traslados2Con::filtro},
        {"N", "Nuevo", QStyle::SP_FileIcon, &frmMov_Traslados2Con::nuevo},
        {"M", "Modificar", QStyle::SP_FileDialogDetailedView, &frmMov_Traslados2Con::OpenTraslado},
        {"Li", "Liberar", QStyle::SP_DialogApplyButton, &frmMov_Traslados2Con::ReleaseTraslado},
        {"A", "Anular", QStyle::SP_DialogCancelButton, nullptr},
        {"I", "Imprimir", QStyle::SP_DialogSaveButton, nullptr},
        {"L", "Registro", QStyle::SP_FileDialogInfoView, nullptr},
        {"S", "Salida", QStyle::SP_ArrowBack, nullptr},
    };
    for (const Button &b : buttons) {
        QAction *action = m_toolbar->addAction(style()->standardIcon(b.icon), QString::fromLatin1(b.caption));
        action->setObjectName(QLatin1String(b.key));
        if (b.action)
            connect(action, &QAction::triggered, this, b.action);
    }
    connect(m_toolbar->findChild<QAction *>(QStringLiteral("S")), &QAction::triggered, this, &ui::Form::unload);

    m_gSQL = ui::named<QLabel>("gSQL", this);
    m_gSQL->hide();
    m_vsData = ui::addNamed<ui::Grid>(layout, "vsData");
    SetupGrid(m_vsData, listColumns());
    const int widths[] = {135, 1185, 1140, 1710, 960, 1335};
    for (int c = 0; c < int(std::size(widths)); ++c)
        m_vsData->setColWidthTwips(c, widths[c]);
    m_vsData->setSelectionBehavior(QAbstractItemView::SelectRows);

    resize(ui::twips(9600), ui::twips(6600));
}

void frmMov_Traslados2Con::onLoad()
{
    // The workstation's clock, not the server's.
    const QDate today = QDate::currentDate();
    setListStatement(traslados::list2OpeningSql(QDate(today.year(), today.month(), 1), today));
    getTraslados2();
}

QString frmMov_Traslados2Con::listStatement() const
{
    return m_gSQL->text();
}

void frmMov_Traslados2Con::setListStatement(const QString &sql)
{
    m_gSQL->setText(sql);
}

void frmMov_Traslados2Con::getTraslados2()
{
    Guarded([this] {
        const db::Recordset rs = RunSql(listStatement());
        FillGrid(m_vsData, listColumns(), rs);
        m_vsData->autoSizeCols(1);
    });
}

bool frmMov_Traslados2Con::hasSelectedRow() const
{
    return HasCurrentDataRow(m_vsData);
}

int frmMov_Traslados2Con::selectedNumero() const
{
    return traslados::lineId(m_vsData->text(m_vsData->row(), ColNumero), QStringLiteral("número del traslado"));
}

void frmMov_Traslados2Con::filtro()
{
    Guarded([this] { frmMov_Traslados2Filtro::openFor(*this); });
}

void frmMov_Traslados2Con::nuevo()
{
    Guarded([this] { frmMov_Traslados2New::openFrom(*this, ui::CallerOnOpen::Disable); });
}

void frmMov_Traslados2Con::OpenTraslado()
{
    if (!hasSelectedRow())
        return;
    Guarded([this] {
        const int numero = selectedNumero();
        const QString error = traslados::readErrorText(RunSql(traslados::openCheck2Sql(numero)));
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        frmMov_Traslados2Data::openFor(*this, numero);
    });
}

void frmMov_Traslados2Con::ReleaseTraslado()
{
    if (!hasSelectedRow())
        return;
    Guarded([this] {
        const int row = m_vsData->row();
        const int numero = selectedNumero();
        const int idLock = AcquireDbLock(0, lockProcess, QString(), numero);
        if (idLock == 0)
            return;
        QString error;
        {
            const ReleaseLock held(idLock);
            error = traslados::readErrorText(RunSql(traslados::release2Sql(numero, gLogin.gIdUsuario)));
        }
        if (!error.isEmpty()) {
            ShowError(error);
            return;
        }
        // The list is not read again: the row says what happened.
        m_vsData->setText(row, ColEstado, QStringLiteral("Liberado"));
    });
}

} // namespace qinv
