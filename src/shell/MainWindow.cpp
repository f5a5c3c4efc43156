/*
 * Stands in for the main window: the product caption, a welcome line and a status bar of three
 * panels. ShowMainWindow fills the panels from MainWindowStatus and shows the window.
 */
#include "shell/MainWindow.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

#include "platform/ui/Form.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/General.h"

namespace qinv {

namespace {

// Stands where the main window with its menus will be: the caption, a line
// of welcome and the status bar the login fills.
class frmMenuProvisional final : public ui::Form {
    Q_OBJECT
public:
    frmMenuProvisional()
    {
        setObjectName(QStringLiteral("frmMenu"));
        setCaption(QString::fromUtf16(kProductName));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = ui::addNamed<QLabel>(layout, "lblEstado", QStringLiteral("Sesión iniciada."));
        label->setAlignment(Qt::AlignCenter);
        auto *bar = ui::addNamed<QStatusBar>(layout, "SBMain");
        bar->setSizeGripEnabled(false);
        // The order of these names sets the panel indexes 0 to 2 that setPanels fills with user,
        // connection and version.
        for (const char *name : {"Panel1", "Panel2", "Panel3"}) {
            auto *panel = ui::named<QLabel>(name);
            panel->setFrameShape(QFrame::StyledPanel);
            panel->setMinimumWidth(ui::twips(1800));
            m_panels.append(panel);
            bar->addWidget(panel, 1);
        }
        resize(ui::twips(9600), ui::twips(6000));
    }

    void setPanels(const MainWindowStatus &status)
    {
        // Relies on the three panels the constructor appended; m_panels holds exactly three.
        m_panels[0]->setText(status.usuario);
        m_panels[1]->setText(status.conexion);
        m_panels[2]->setText(status.version);
    }

private:
    QList<QLabel *> m_panels;
};

} // namespace

void ShowMainWindow(const MainWindowStatus &status)
{
    auto &menu = ui::form<frmMenuProvisional>();
    menu.setPanels(status);
    menu.showForm();
}

} // namespace qinv

#include "MainWindow.moc"
