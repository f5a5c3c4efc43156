#pragma once

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "admin/frmAdm_Generador.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

namespace qinv::test {

inline const QStringList productColumns{"CODPROD", "DESPROD",        "nDescripcion", "Tipo",       "Marca",
                                        "Familia", "SubFamilia",     "Proveedor",    "IdArticulo", "IdUsuario",
                                        "Fecha",   "IdPresentacion", "Llave",        "oCla1"};

// One product row of the generator's answer.
inline QVariantList product(const QString &code, const QString &kdx, const QString &item = {}, int presentation = 0,
                            const QString &family = {}, const QString &subfamily = {}, const QString &mark = {},
                            const QString &description = {})
{
    return {code,      kdx,  description,           QString(),  QString(),    family,    subfamily,
            QString(), item, QStringLiteral("U01"), QVariant(), presentation, QString(), mark};
}

// The generator's tests: a signed-in user U01 with an INI file of their own.
class GeneratorTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U01"));
        gConnections.gIniFile = m_dir.filePath(QStringLiteral("qOne.ini"));
    }

    // The generator after Enter in an empty search box answered with `rows`.
    frmAdm_Generador &generatorWith(const std::vector<QVariantList> &rows)
    {
        server.on(QStringLiteral("qOneGetArt"), {{"Opcion", "01"}}).rows(productColumns, rows);
        auto &w = open<frmAdm_Generador>();
        QTest::keyClick(child<QLineEdit>(w, "Consulta"), Qt::Key_Return);
        return w;
    }

    // Selects the rows `from` to `to`, the current row at `from`.
    static void selectRows(ui::Grid *grid, int from, int to)
    {
        grid->setCurrentCell(from, 1);
        const auto *model = grid->model();
        grid->selectionModel()->select(
            QItemSelection(model->index(from - 1, 0), model->index(to - 1, model->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect);
    }

    // Edits a cell as the user does (F2, the text, Enter); false when the edit does not start.
    static bool editCell(ui::Grid *grid, int row, int col, const QString &text)
    {
        grid->setCurrentCell(row, col);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QLineEdit *>();
        if (!editor || !editor->isVisible())
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        processEvents();
        return true;
    }

    QTemporaryDir m_dir;
};

} // namespace qinv::test
