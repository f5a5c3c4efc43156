// A small list window built the way the program's windows are, to show the
// framework, the fake server and the fake user working together.
#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

using namespace qinv;
using namespace qinv::test;

namespace {

// Copies a recordset into plain strings. bind looks up each requested column's index once, then
// reads every row through those indexes. Cells therefore come out in the order asked for, not in
// the recordset's own column order.
class RowsModel final : public QAbstractTableModel {
public:
    void bind(const db::Recordset &rs, const QStringList &columns, const QStringList &titles)
    {
        // The reset brackets the whole rebuild, so attached views drop their rows and selection
        // before m_rows changes and query the model again afterwards.
        beginResetModel();
        m_titles = titles;
        m_rows.clear();
        std::vector<int> index;
        for (const QString &c : columns)
            index.push_back(rs.columnIndex(c));
        for (const QVariantList &row : rs.rows()) {
            QStringList cells;
            for (int i : index)
                cells << row.value(i).toString();
            m_rows.push_back(cells);
        }
        endResetModel();
    }
    int rowCount(const QModelIndex & = {}) const override { return int(m_rows.size()); }
    // The column count comes from the titles. The titles and columns passed to bind must have the
    // same length, or data() would index past the end of a row.
    int columnCount(const QModelIndex & = {}) const override { return int(m_titles.size()); }
    QVariant data(const QModelIndex &i, int role) const override
    {
        // Only the display role carries text. Every other role gets an empty QVariant, so the view
        // falls back to its defaults.
        return role == Qt::DisplayRole ? QVariant(m_rows[size_t(i.row())][i.column()]) : QVariant();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        // value() gives an empty title for a section beyond the list instead of indexing out of
        // range.
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(m_titles.value(s)) : QVariant();
    }

private:
    QStringList m_titles;
    std::vector<QStringList> m_rows;
};

// A sample list window. Typed text is upper-cased, and Enter runs the family search with the box's
// text. Eliminar asks for confirmation, calls the delete procedure for the selected code, and then
// searches again.
class frmMuestra_Familias final : public ui::Form {
    Q_OBJECT
public:
    frmMuestra_Familias()
    {
        setObjectName(QStringLiteral("frmMuestra_Familias"));
        setCaption(QStringLiteral("Familias"));
        auto *layout = new QVBoxLayout(this);
        auto *search = new QHBoxLayout;
        search->addWidget(new QLabel(QStringLiteral("Buscar:")));
        m_txtBuscar = ui::addNamed<QLineEdit>(search, "txtBuscar");
        layout->addLayout(search);
        m_lvData = ui::addNamed<QTableView>(layout, "lvData");
        m_lvData->setModel(&m_model);
        m_lvData->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_lvData->setSelectionMode(QAbstractItemView::SingleSelection);
        m_lvData->verticalHeader()->hide();
        m_lvData->horizontalHeader()->setStretchLastSection(true);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        auto *eliminar = ui::addNamed<QPushButton>(buttons, "cEliminar", QStringLiteral("Eliminar"));
        auto *salir = ui::addNamed<QPushButton>(buttons, "cSalir", QStringLiteral("Salir"));
        layout->addLayout(buttons);
        resize(ui::twips(9000), ui::twips(6000));

        connect(m_txtBuscar, &QLineEdit::returnPressed, this, &frmMuestra_Familias::search);
        // Upper-cases the whole text on each user edit. setText does not emit textEdited, so this
        // handler does not trigger itself.
        connect(m_txtBuscar, &QLineEdit::textEdited, this,
                [this](const QString &t) { m_txtBuscar->setText(t.toUpper()); });
        connect(eliminar, &QPushButton::clicked, this, &frmMuestra_Familias::deleteSelected);
        connect(salir, &QPushButton::clicked, this, &ui::Form::unload);
    }

private:
    void search()
    {
        // As the failed-search test checks, a server error raised here ends as a message box with
        // its text. bind is never reached in that case, so the list keeps the rows it had.
        Guarded([this] {
            const db::Recordset rs = RunSql(db::Exec(QStringLiteral("EXEC vekGetFamilias"))
                                                .text(QStringLiteral("OPCION"), QStringLiteral("A"))
                                                .text(QStringLiteral("Consulta"), m_txtBuscar->text()));
            // IDFAMILIA is listed under the heading CODIGO and DESCRIPCION under its own name.
            // Column 0 holds the code that deleteSelected reads back.
            m_model.bind(rs, {QStringLiteral("IDFAMILIA"), QStringLiteral("DESCRIPCION")},
                         {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")});
            m_lvData->resizeColumnToContents(0);
            // Selecting the first row gives deleteSelected a current row right after a search.
            // With no rows nothing is selected, and a delete then does nothing.
            if (m_model.rowCount() > 0)
                m_lvData->selectRow(0);
        });
    }

    void deleteSelected()
    {
        const QModelIndex current = m_lvData->currentIndex();
        // With no current row there is nothing to delete, and no question is asked.
        if (!current.isValid())
            return;
        const QString code = m_model.index(current.row(), 0).data().toString();
        // A No answer returns before any statement is sent, as the delete test checks.
        if (!ui::AskYesNo(QStringLiteral("DESEA ELIMINAR LA FAMILIA [") + code + QStringLiteral("]?"),
                          QStringLiteral("ELIMINAR?")))
            return;
        Guarded([&] {
            db::Recordset rs = RunSql(db::Exec(QStringLiteral("EXEC vekSetFamilias"))
                                          .text(QStringLiteral("OPCION"), QStringLiteral("C"))
                                          .text(QStringLiteral("IDFAMILIA"), code)
                                          .text(QStringLiteral("IdUsuario"), gLogin.gIdUsuario));
            // A non-zero ERRNUM is the server refusing the delete. Its ERRDESC is shown, and the
            // list is not refreshed.
            if (rs[QStringLiteral("ERRNUM")].toInt() != 0) {
                ui::MsgBox(rs[QStringLiteral("ERRDESC")].textOr({}), ui::Buttons::Ok, QStringLiteral("ERROR"));
                return;
            }
            // Reruns the search with the box's current text, so the deleted family leaves the
            // list.
            search();
        });
    }

    QLineEdit *m_txtBuscar;
    QTableView *m_lvData;
    RowsModel m_model;
};

class SampleWindowTest : public WindowTest {
protected:
    // Signs in as ana and scripts vekGetFamilias with OPCION A to answer five families. The rule
    // names only OPCION, so the Consulta text does not affect the match.
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("ana"));
        server.on(QStringLiteral("vekGetFamilias"), {{"OPCION", "A"}})
            .rows({"IDFAMILIA", "DESCRIPCION"},
                  {{"01", "ABARROTES"}, {"02", "BEBIDAS Y LICORES"}, {"03", "LIMPIEZA DEL HOGAR"},
                   {"04", "CUIDADO PERSONAL"}, {"05", "PANADERÍA Y REPOSTERÍA"}});
    }
};

TEST_F(SampleWindowTest, SearchSendsTheTypedTextQuotedAndListsTheAnswer)
{
    auto &w = open<frmMuestra_Familias>();
    auto *box = child<QLineEdit>(w, "txtBuscar");
    // The typed d'a becomes D'A. The sent statement doubles the quote, while the parameter read
    // back holds it single.
    QTest::keyClicks(box, QStringLiteral("d'a"));
    QTest::keyClick(box, Qt::Key_Return);

    EXPECT_EQ(server.last().text, QStringLiteral("EXEC vekGetFamilias @OPCION='A', @Consulta='D''A'"));
    EXPECT_EQ(server.last().param(QStringLiteral("consulta")), QStringLiteral("D'A"));
    auto *list = child<QTableView>(w, "lvData");
    EXPECT_EQ(list->model()->rowCount(), 5);
    EXPECT_EQ(cell(list, 4, 1), QStringLiteral("PANADERÍA Y REPOSTERÍA"));
    // No dialog at all means the search ran without an error.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(SampleWindowTest, DeleteAsksAndShowsTheServersRefusal)
{
    server.on(QStringLiteral("vekSetFamilias"), {{"OPCION", "C"}})
        .row({"ERRNUM", "ERRDESC"}, {1, "LA FAMILIA TIENE ARTICULOS"});
    auto &w = open<frmMuestra_Familias>();
    QTest::keyClick(child<QLineEdit>(w, "txtBuscar"), Qt::Key_Return);

    // The first click is answered No: one question is shown and no delete statement is sent.
    dialogs.answer(ui::Answer::No);
    child<QPushButton>(w, "cEliminar")->click();
    EXPECT_EQ(dialogs.takeOne().title, QStringLiteral("ELIMINAR?"));
    EXPECT_TRUE(server.calls(QStringLiteral("vekSetFamilias")).empty());

    dialogs.answer(ui::Answer::Yes);
    child<QPushButton>(w, "cEliminar")->click();
    const auto &boxes = dialogs.shown();
    // The three boxes are the refused question, the second question and the server's refusal, in
    // that order.
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_EQ(boxes[1].text, QStringLiteral("DESEA ELIMINAR LA FAMILIA [01]?"));
    EXPECT_EQ(boxes[2].text, QStringLiteral("LA FAMILIA TIENE ARTICULOS"));
    EXPECT_EQ(boxes[2].title, QStringLiteral("ERROR"));
    EXPECT_EQ(server.last().param(QStringLiteral("IdUsuario")), QStringLiteral("ana"));
    // ERRNUM was non-zero, so the search did not run again and row 0 still holds 01.
    EXPECT_EQ(cell(child<QTableView>(w, "lvData"), 0, 0), QStringLiteral("01")) << "the list stays as it was";
}

TEST_F(SampleWindowTest, FailedSearchLeavesTheListAsItWas)
{
    auto &w = open<frmMuestra_Familias>();
    auto *box = child<QLineEdit>(w, "txtBuscar");
    QTest::keyClick(box, Qt::Key_Return);
    // This rule is added after the first search and matches only when Consulta is X. The list
    // therefore holds the first search's five rows when the second search fails.
    server.on(QStringLiteral("vekGetFamilias"), {{"Consulta", "X"}}).fails(QStringLiteral("Timeout expired"));
    QTest::keyClicks(box, QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialogs.takeOne().text, QStringLiteral("Timeout expired"));
    EXPECT_EQ(child<QTableView>(w, "lvData")->model()->rowCount(), 5);
    // No connection is left open after the failing statement.
    EXPECT_EQ(server.openNow(), 0);
}

} // namespace

#include "tst_sample_window.moc"
