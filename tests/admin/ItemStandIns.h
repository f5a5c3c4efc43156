#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "platform/ui/FormHelpers.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

namespace qinv::test {

// The item window as the generator uses it: four boxes, and the mode and
// caller taken when it is built.
class ItemStandIn final : public ui::Form {
    Q_OBJECT
public:
    ItemStandIn() : newRecord(gHand.gNewRecord), caller(gHand.gArticuloDataCaller)
    {
        setObjectName(QStringLiteral("frmCat_ArticulosData"));
        auto *layout = new QFormLayout(this);
        for (const char *name : {"IdFamilia", "IdSubFamilia", "Descripcion", "IDArticulo"})
            ui::addNamedRow<QLineEdit>(layout, QLatin1String(name), name);
    }
    QString box(const char *name) { return child<QLineEdit>(*this, name)->text(); }
    bool newRecord;
    QPointer<QWidget> caller;
};

// A presentation window of its own per product: fields by name, labels and
// boxes alike; closing reloads the generator that opened it.
class PresentationStandIn final : public ui::Form {
    Q_OBJECT
public:
    PresentationStandIn() : caller(gHand.gPresentacionDataCaller), newRecord(gHand.gNewRecord)
    {
        setObjectName(QStringLiteral("frmCat_ArticulosPresentacionesData"));
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QFormLayout(this);
        for (const char *name : {"IDARTICULOSRC", "DescripcionSrc"})
            ui::addNamedRow<QLabel>(layout, QLatin1String(name), name);
        for (const char *name :
             {"TipoDescripcion", "IdTipoArticulo", "MarcaDescripcion", "idMarcaArticulo", "CODIGO_PROVEEDOR", "EAN",
              "IdProveedor", "PROVEEDORNOMBRE", "IdMedida", "IdEmpaque", "MedidaDescripcion", "EmpaqueDescripcion"})
            ui::addNamedRow<QLineEdit>(layout, QLatin1String(name), name);
        ++open;
    }
    ~PresentationStandIn() override { --open; }
    QString field(const char *name) { return findChild<QWidget *>(QLatin1String(name))->property("text").toString(); }
    static inline int open = 0;
    QPointer<QWidget> caller;
    bool newRecord;

protected:
    void onUnload() override
    {
        if (!caller)
            return;
        caller->setEnabled(true);
        if (caller->objectName() == QLatin1String("frmAdm_Generador"))
            QMetaObject::invokeMethod(caller, "GetDataGenerador", Qt::DirectConnection);
    }
};

} // namespace qinv::test
