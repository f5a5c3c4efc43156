// The code, family and subfamily boxes of the item window: their look-ups and
// pick lists, and the ways a new item gets its code.
#include "items/frmCat_ArticulosData.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "items/ItemForms.h"
#include "items/frmCat_ArticulosSFam.h"
#include "lookups/PickList.h"
#include "lookups/frmCon_Familias.h"
#include "lookups/frmCon_SubFamilias.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

QLineEdit *keyBox(const char *name)
{
    auto *b = ui::named<QLineEdit>(name);
    b->setMaxLength(5);
    b->setFixedWidth(ui::twips(800));
    PaintCodeBox(b);
    InstallDigitFilter(b);
    return b;
}

// Only the look-ups and the pick lists fill a name box; typing changes nothing.
QLineEdit *nameBox(const char *name)
{
    auto *b = ui::named<QLineEdit>(name);
    b->setMaxLength(100);
    b->setReadOnly(true);
    QPalette palette = b->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    b->setPalette(palette);
    return b;
}

// A key box read as the whole number its look-up sends.
QString keyNumber(const QLineEdit *box)
{
    return db::sqlNum(qint64(ParseAmount(box->text())));
}

} // namespace

void frmCat_ArticulosData::buildCodeBoxes()
{
    m_IDArticulo = ui::named<QLineEdit>("IDArticulo");
    m_IDArticulo->setMaxLength(20);
    m_IDArticulo->setFixedWidth(ui::twips(2400));
    InstallUpperCase(m_IDArticulo);
    m_IDArticulo->installEventFilter(this);
    OnLeave(m_IDArticulo, [this] { familyFromCode(); });
    m_lSugerir = ui::named<QLabel>("lSugerir", QStringLiteral("[F10] SUGERIR NUEVO CODIGO"));

    m_IdFamilia = keyBox("IdFamilia");
    m_FAMILIANOMBRE = nameBox("FAMILIANOMBRE");
    m_IdSubFamilia = keyBox("IdSubFamilia");
    m_SUBFAMILIANOMBRE = nameBox("SUBFAMILIANOMBRE");
    OnLeave(m_IdFamilia, [this] { Guarded([this] { lookUpFamilia(); }); });
    OnLeave(m_IdSubFamilia, [this] { Guarded([this] { lookUpSubFamilia(); }); });
    onPickRequest(m_IdFamilia, PickKeys::DoubleClickOrF1, [this] { Guarded([this] { openFamilias(); }); });
    onPickRequest(m_IdSubFamilia, PickKeys::DoubleClickOrF1, [this] { Guarded([this] { openSubFamilias(); }); });
}

void frmCat_ArticulosData::lookUpFamilia()
{
    gDb.gSqlText = QStringLiteral("EXEC vekGetFamilias @OPCION = 'D', @IDFAMILIA=") + keyNumber(m_IdFamilia);
    const db::Recordset answer = RunSql(gDb.gSqlText);
    if (answer.recordCount() < 1) {
        m_IdFamilia->clear();
        m_FAMILIANOMBRE->clear();
        return;
    }
    // The key keeps its text as typed (012 stays 012).
    m_FAMILIANOMBRE->setText(answer[QStringLiteral("DESCRIPCION")].textOr(QString()));
}

void frmCat_ArticulosData::lookUpSubFamilia()
{
    gDb.gSqlText = QStringLiteral("EXEC vekGetFamilias @OPCION = 'E', @IDFAMILIA=") + keyNumber(m_IdFamilia) +
                   QStringLiteral(", @IDSUBFAMILIA=") + keyNumber(m_IdSubFamilia);
    const db::Recordset answer = RunSql(gDb.gSqlText);
    if (answer.recordCount() < 1) {
        m_IdSubFamilia->clear();
        m_SUBFAMILIANOMBRE->clear();
        return;
    }
    m_SUBFAMILIANOMBRE->setText(answer[QStringLiteral("DESCRIPCION")].textOr(QString()));
}

void frmCat_ArticulosData::onCodeKey(QKeyEvent *event)
{
    // Each key works only where the code structure gives it a meaning.
    if (event->key() == Qt::Key_F8 && ItemCodeByStructure())
        Guarded([this] { openChooser(); });
    else if (event->key() == Qt::Key_F10 && !ItemCodeByStructure())
        Guarded([this] { suggestCode(); });
}

void frmCat_ArticulosData::suggestCode()
{
    const QString code = m_IDArticulo->text();
    if (code.size() < 3) {
        ui::MsgBox(QStringLiteral("DEBE PROPORCIONAR AL MENOS LOS PRIMEROS 3 CARACTERES"));
        return;
    }
    gDb.gSqlText = QStringLiteral("EXEC vekGetArticulos @OPCION='O', @CONSULTA=") + db::sqlText(code.left(3));
    const db::Recordset answer = RunSql(gDb.gSqlText);
    // Without a proposal the code stays as typed.
    if (answer.recordCount() < 1)
        return;
    const db::Field next = answer[QStringLiteral("CORRE")];
    if (!next.isNull())
        m_IDArticulo->setText(next.toText());
}

void frmCat_ArticulosData::openChooser()
{
    // The item window stays enabled; the chooser writes into it when it closes.
    ui::form<frmCat_ArticulosSFam>().showForm();
}

void frmCat_ArticulosData::familyFromCode()
{
    if (ItemCodeByStructure())
        return;
    const QString prefix = m_IDArticulo->text().left(3);
    if (AllDigits(prefix))
        m_IdFamilia->setText(prefix);
}

void frmCat_ArticulosData::openFamilias()
{
    openPickList<frmCon_Familias>(this, m_IdFamilia, m_FAMILIANOMBRE);
}

void frmCat_ArticulosData::openSubFamilias()
{
    openPickList<frmCon_SubFamilias>(this, m_IdSubFamilia, m_SUBFAMILIANOMBRE, [this](frmCon_SubFamilias &list) {
        list.setFamily(m_IdFamilia->text(), m_FAMILIANOMBRE->text());
    });
}

} // namespace qinv
