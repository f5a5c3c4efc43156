#include "shell/General.h"

#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"

namespace qinv {

namespace {

// Stands where the login window will be until it exists.
class frmInicio final : public ui::Form {
    Q_OBJECT
public:
    frmInicio()
    {
        setCaption(QStringLiteral("Quorvantela Inventario ®"));
        auto *layout = new QVBoxLayout(this);
        auto *label = ui::addNamed<QLabel>(layout, "lblEstado", QStringLiteral("QuorvantelaInventario iniciado."));
        label->setAlignment(Qt::AlignCenter);
        resize(420, 160);
    }
};

} // namespace

void Main() { ui::form<frmInicio>().showForm(); }

} // namespace qinv

#include "General.moc"
