#pragma once

#include <QDateTime>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

namespace qinv::test {

// A window that opens the documents window, as the lot and item windows do.
class frmOpener final : public ui::Form {
public:
    frmOpener()
    {
        setObjectName(QStringLiteral("frmOpener"));
        setCaption(QStringLiteral("Ventana que abre"));
        (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("Abre documentos")));
    }
};

// The document upload window until it lands: it only shows itself.
class frmUploadStandIn final : public ui::Form {
public:
    frmUploadStandIn()
    {
        setObjectName(QStringLiteral("frmCat_LotesDocumentosData"));
        (new QVBoxLayout(this))->addWidget(new QLabel(QStringLiteral("Detalle del Documento")));
    }
};

// The document server configured, the server's clock fixed at 10:00 on 5
// June 2025, and the list answers of the four categories.
class DocumentsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        gSys.gXHttp = QStringLiteral("docs.quorvantela.test");
        gSys.gXFtp = QStringLiteral("ftp.quorvantela.test");
        server.onText(QStringLiteral("SELECT GETDATE() AS FECHA")).row({"FECHA"}, {now});
    }

    static QStringList lotColumns()
    {
        return {"IdDocumento",   "NombreArchivo", "oLink",     "Predeterminado", "Proveedor", "TipoArticulo",
                "TipoDocumento", "Descripcion",   "IdUSuario", "Fecha",          "Vence",     "Notas"};
    }
    // A document row of the lot list; the other categories drop columns from it.
    static QVariantList document(int id, const QString &file, const QVariant &vence = QVariant(), int pdt = 0,
                                 const QString &oLink = QStringLiteral("LOTE"))
    {
        return {id,
                file,
                oLink,
                pdt,
                QStringLiteral("LABORATORIOS ANDINOS"),
                QStringLiteral("MATERIA PRIMA"),
                QStringLiteral("CERTIFICADO DE ANALISIS"),
                QString(QStringLiteral("Certificado ") + QString::number(id)),
                QStringLiteral("ana"),
                QDateTime(QDate(2025, 5, 20), QTime(14, 7, 9)),
                vence,
                QStringLiteral("sin notas")};
    }
    void permission(bool allowed)
    {
        server.on(QStringLiteral("vekPermisos"), {{"IDMENU", "X05"}}).row({"ERROR"}, {allowed ? 1 : 0});
    }

    // A double-click on a cell, as the user's mouse makes it.
    static void doubleClick(ui::Grid *grid, int row, int col)
    {
        const QPoint at = grid->visualRect(grid->model()->index(row - grid->fixedRows(), col)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        processEvents();
    }
    // The last `n` boxes shown, oldest first.
    std::vector<Box> lastBoxes(size_t n)
    {
        const std::vector<Box> &all = dialogs.shown();
        EXPECT_GE(all.size(), n);
        return std::vector<Box>(all.end() - std::ptrdiff_t(std::min(n, all.size())), all.end());
    }

    const QDateTime now{QDate(2025, 6, 5), QTime(10, 0)};
};

} // namespace qinv::test
