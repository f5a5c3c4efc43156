#pragma once

// The windows of other folders that the item queries open, with the labels
// and the closing their owners give them.
#include <QFormLayout>
#include <QLabel>

#include "platform/ui/FormHelpers.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "support/StandIn.h"
#include "support/WindowTest.h"

namespace qinv::test {

class Owned : public ui::Form {
public:
    Owned(const char *name, const QStringList &labels)
    {
        setObjectName(QLatin1String(name));
        setCaption(QLatin1String(name));
        auto *layout = new QFormLayout(this);
        for (const QString &l : labels)
            ui::addNamedRow<QLabel>(layout, l + u':', l.toLatin1().constData());
    }
    QString label(const char *name) { return child<QLabel>(*this, name)->text(); }
    QString labelTag(const char *name) { return ControlTag(child<QLabel>(*this, name)); }
};
class Documentos final : public Owned {
public:
    Documentos() : Owned("frmCat_LotesDocumentos", {}) {}
    void onUnload() override
    {
        if (QWidget *caller = gHand.gCallerForm.data()) {
            caller->setEnabled(true);
            ui::activate(caller);
        }
    }
};
class Fotos final : public Owned {
public:
    Fotos() : Owned("frmCat_ArticulosFotos", {"IDArticulo", "Articulo", "Presentacion"}) {}
};
class Usos final : public Owned {
public:
    Usos() : Owned("zUsosArticulos", {"Articulo", "Presentacion"}) {}
};

// The three of them under their names for the life of the object.
struct ItemQueryChildren {
    WindowStandIn documents = WindowStandIn::of<Documentos>(QStringLiteral("frmCat_LotesDocumentos"));
    WindowStandIn pictures = WindowStandIn::of<Fotos>(QStringLiteral("frmCat_ArticulosFotos"));
    WindowStandIn uses = WindowStandIn::of<Usos>(QStringLiteral("zUsosArticulos"));
};

} // namespace qinv::test
