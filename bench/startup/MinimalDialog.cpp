// The yardstick of the start-up benchmark: the smallest useful window of the
// same toolkit, a dialog with a caption, a text box and a button.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgMinimal"));
    dialog.setWindowTitle(QStringLiteral("Ingreso"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Usuario:"), &dialog));
    layout->addWidget(new QLineEdit(&dialog));
    layout->addWidget(new QPushButton(QStringLiteral("Aceptar"), &dialog));
    dialog.show();
    return app.exec();
}
