// The classification boxes of the presentation window: the five code rows,
// their look-ups, pick lists and quick-add windows, and the composition of
// the description and print text.
#include "items/frmCat_ArticulosPresentacionesData.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "items/ItemForms.h"
#include "items/PresentationRules.h"
#include "lookups/PickList.h"
#include "lookups/frmCon_ArticulosMarcas.h"
#include "lookups/frmCon_ArticulosTipos.h"
#include "lookups/frmCon_Empaques.h"
#include "lookups/frmCon_Medidas.h"
#include "lookups/frmCon_Proveedores.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"

namespace qinv {

namespace {

using PickOpener = void (*)(QWidget *caller, QLineEdit *code, QLineEdit *text);

// Gives every catalog's pick list the same function-pointer type, so the row table below can hold
// it.
template <class T> void pick(QWidget *caller, QLineEdit *code, QLineEdit *text)
{
    openPickList<T>(caller, code, text);
}

// One classification: its boxes, its look-up, its pick list and the catalog
// edit window that adds a record on the spot. The code box of each catalog
// edit window bears the name of this window's code box.
struct RowDesign {
    const char *label;
    const char *codeBox;
    const char *textBox;
    // Stored procedure and OPCION value lookUp sends; keyParameter names the parameter that
    // carries the code.
    const char *procedure;
    const char *option;
    const char *keyParameter;
    bool textKey; // the supplier's code: a text sent as typed; the others are numbers
    // Answer column that lookUp copies into the text box: DESCRIPCION, or NOMBRE for the supplier.
    const char *column;
    PickOpener pick;
    bool ofItem;           // the types and brands of this item only
    const char *addButton; // none for the supplier
    const char *addTip;
    const char *addWindow;
    // Written into the quick-add window's code box before it shows.
    const char *placeholder;
};

// Indexed by Row value, so the entries follow the order Tipo, Empaque, Medida, Marca, Proveedor
// used throughout the window.
const RowDesign rowDesigns[] = {
    {"TIPO:", "IdTipoArticulo", "TipoDescripcion", "EXEC vekGetArticulos", "H", "IDTIPOARTICULO", false, "DESCRIPCION",
     pick<frmCon_ArticulosTipos>, true, "nTipo", "Agregar nuevo tipo", "frmCat_ArticulosTiposData", "Auto.."},
    {"EMPAQUE:", "IdEmpaque", "EmpaqueDescripcion", "EXEC vekGetEmpaques", "G", "IDEMPAQUE", false, "DESCRIPCION",
     pick<frmCon_Empaques>, false, "nEmpaque", "Agregar nuevo empaque", "frmCat_EmpaquesData", "Auto..."},
    {"MEDIDA:", "IdMedida", "MedidaDescripcion", "EXEC vekGetMedidas", "G", "IDMEDIDA", false, "DESCRIPCION",
     pick<frmCon_Medidas>, false, "nMedida", "Agregar nueva medida", "frmCat_MedidasData", "Auto..."},
    {"MARCA:", "idMarcaArticulo", "MarcaDescripcion", "EXEC vekGetArticulos", "I", "IDMARCAARTICULO", false,
     "DESCRIPCION", pick<frmCon_ArticulosMarcas>, true, "nMarca", "Agregar nueva marca", "frmCat_ArticulosMarcasData",
     "Auto.."},
    {"PROVEEDOR:", "IdProveedor", "PROVEEDORNOMBRE", "EXEC vekGetProveedores", "D", "IDPROVEEDOR", true, "NOMBRE",
     pick<frmCon_Proveedores>, false, nullptr, nullptr, nullptr, nullptr},
};

// A code box takes at most five characters and a text box fifty.
constexpr int codeBoxLength = 5;
constexpr int textBoxLength = 50;

// "+" typed into a code box asks for the quick-add window instead of being typed.
class PlusKey final : public QObject {
public:
    PlusKey(QLineEdit *box, std::function<void()> open) : QObject(box), m_open(std::move(open))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only a key press whose text is exactly "+" is taken; returning true swallows it, so it
        // never reaches the box or the digit filter.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->text() != QLatin1String("+"))
            return false;
        // The open callback is the same quick-add the button runs.
        m_open();
        return true;
    }

private:
    std::function<void()> m_open;
};

QCheckBox *flagBox(const char *name)
{
    auto *box = ui::named<QCheckBox>(name);
    // Flag boxes take no focus, so Tab and Enter never stop on them; they change only by click.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QLabel *flagHead(const QString &text, const QString &tip)
{
    auto *head = new QLabel(text);
    head->setAlignment(Qt::AlignCenter);
    head->setToolTip(tip);
    return head;
}

} // namespace

QWidget *frmCat_ArticulosPresentacionesData::buildClassification()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    enum Column { Label, Code, Add, Text, V, I };
    grid->addWidget(flagHead(QStringLiteral("V"), QStringLiteral("Marcar si desea incluirlo en la descripcion")), 0, V);
    grid->addWidget(flagHead(QStringLiteral("I"), QStringLiteral("Marcar si desea que se imprima en la venta")), 0, I);

    for (int r = 0; r < RowCount; ++r) {
        const RowDesign &d = rowDesigns[r];
        ClassRow &row = m_rows[size_t(r)];
        const int line = r + 1;
        auto *caption = new QLabel(QLatin1String(d.label));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, line, Label);

        row.code = ui::named<QLineEdit>(d.codeBox);
        row.code->setMaxLength(codeBoxLength);
        row.code->setFixedWidth(ui::twips(800));
        PaintCodeBox(row.code);
        grid->addWidget(row.code, line, Code);

        row.text = ui::named<QLineEdit>(d.textBox);
        row.text->setMaxLength(textBoxLength);
        // The text box only shows what look-ups and pick lists write into it.
        ShowOnly(row.text);
        grid->addWidget(row.text, line, Text);

        const auto which = Row(r);
        // Rows with a quick-add window get the "+" button and accept digits only; the supplier,
        // without one, takes an upper-case text code.
        if (d.addButton) {
            row.add = ui::named<QPushButton>(d.addButton, QStringLiteral("+"));
            row.add->setToolTip(QLatin1String(d.addTip));
            row.add->setFocusPolicy(Qt::NoFocus);
            row.add->setFixedWidth(ui::twips(330));
            grid->addWidget(row.add, line, Add);
            // Each callback captures the Row value, not the loop variable, so every button adds to
            // its own catalog.
            connect(row.add, &QPushButton::clicked, this, [this, which] { Guarded([&] { quickAdd(which); }); });
            InstallDigitFilter(row.code);
            // Seen before the digit filter (the filter installed last sees a key
            // first); it works whenever the box does, also while the button is disabled.
            new PlusKey(row.code, [this, which] { Guarded([&] { quickAdd(which); }); });
        } else {
            InstallUpperCase(row.code);
        }
        // Double-click or F1 opens the pick list; leaving the box looks the code up and refreshes
        // its text.
        onPickRequest(row.code, PickKeys::DoubleClickOrF1, [this, which] { Guarded([&] { openPickList(which); }); });
        OnLeave(row.code, [this, which] { Guarded([&] { lookUp(which); }); });
    }

    m_chkVT = flagBox("chkVT");
    m_chkIT = flagBox("chkIT");
    m_chkVM = flagBox("chkVM");
    m_chkIM = flagBox("chkIM");
    m_chkVP = flagBox("chkVP");
    m_chkIP = flagBox("chkIP");
    // Only Tipo, Marca and Proveedor carry flags; the Empaque and Medida lines have none.
    grid->addWidget(m_chkVT, 1 + Tipo, V, Qt::AlignCenter);
    grid->addWidget(m_chkIT, 1 + Tipo, I, Qt::AlignCenter);
    grid->addWidget(m_chkVM, 1 + Marca, V, Qt::AlignCenter);
    grid->addWidget(m_chkIM, 1 + Marca, I, Qt::AlignCenter);
    // The supplier's flags are kept and sent, never shown.
    grid->addWidget(m_chkVP, 1 + Proveedor, V, Qt::AlignCenter);
    grid->addWidget(m_chkIP, 1 + Proveedor, I, Qt::AlignCenter);
    m_chkVP->hide();
    m_chkIP->hide();
    // Toggling any flag recomposes both the description and the print text at once.
    for (QCheckBox *flag : {m_chkVT, m_chkIT, m_chkVM, m_chkIM, m_chkVP, m_chkIP})
        connect(flag, &QCheckBox::toggled, this, &frmCat_ArticulosPresentacionesData::composeDescripcion);

    auto composed = [&](const char *label, const char *name, int line) {
        auto *caption = new QLabel(QLatin1String(label));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, line, Label);
        auto *box = ui::named<QLineEdit>(name);
        box->setMaxLength(ComposedLength);
        ShowOnly(box);
        // The composed boxes span from the code column to the text column, three columns wide,
        // under the five rows.
        grid->addWidget(box, line, Code, 1, Text - Code + 1);
        return box;
    };
    // These two lines follow the five classification rows.
    m_Descripcion = composed("DESCRIPCION:", "Descripcion", RowCount + 1);
    m_Impresion = composed("IMPRESION:", "Impresion", RowCount + 2);
    grid->setColumnStretch(Text, 1);
    return panel;
}

void frmCat_ArticulosPresentacionesData::lookUp(Row which)
{
    // Looks up the code of one row and writes the found text; for example a Tipo code "12" is sent
    // as the number parsed from it in @IDTIPOARTICULO with option H, while a supplier code "AB01"
    // is sent as quoted text in @IDPROVEEDOR.
    const RowDesign &d = rowDesigns[which];
    ClassRow &row = m_rows[size_t(which)];
    db::Exec statement{QLatin1String(d.procedure)};
    statement.text(QStringLiteral("OPCION"), QLatin1String(d.option));
    if (d.textKey)
        statement.text(QLatin1String(d.keyParameter), row.code->text());
    else
        statement.num(QLatin1String(d.keyParameter), ParseAmount(row.code->text()));
    // The shared gSqlText keeps the last statement run.
    gDb.gSqlText = statement;
    const db::Recordset answer = RunSql(gDb.gSqlText);
    if (answer.recordCount() < 1) {
        // An unknown supplier keeps the code as typed; the other codes go.
        if (!d.textKey)
            row.code->clear();
        row.text->clear();
    } else {
        // The text is taken from the answer's named column: DESCRIPCION, or NOMBRE for the
        // supplier.
        row.text->setText(answer[QLatin1String(d.column)].textOr(QString()));
    }
    // The supplier's name waits for the next composition.
    if (!d.textKey)
        composeDescripcion();
}

void frmCat_ArticulosPresentacionesData::lookUpAll(std::initializer_list<Row> order)
{
    for (const Row row : order)
        lookUp(row);
}

void frmCat_ArticulosPresentacionesData::composeDescripcion()
{
    // Gathers the five row texts and six flags; ComposeDescripcion builds both texts, which are
    // only written here, never read back.
    Classification c;
    c.tipo = m_rows[Tipo].text->text();
    c.empaque = m_rows[Empaque].text->text();
    c.medida = m_rows[Medida].text->text();
    c.marca = m_rows[Marca].text->text();
    c.proveedor = m_rows[Proveedor].text->text();
    c.vTipo = m_chkVT->isChecked();
    c.iTipo = m_chkIT->isChecked();
    c.vMarca = m_chkVM->isChecked();
    c.iMarca = m_chkIM->isChecked();
    c.vProveedor = m_chkVP->isChecked();
    c.iProveedor = m_chkIP->isChecked();
    const ComposedTexts texts = ComposeDescripcion(c);
    m_Descripcion->setText(texts.descripcion);
    m_Impresion->setText(texts.impresion);
}

void frmCat_ArticulosPresentacionesData::openPickList(Row which)
{
    const RowDesign &d = rowDesigns[which];
    // Type and brand pick lists are limited to this item through the shared gPickIdArticulo.
    if (d.ofItem)
        gHand.gPickIdArticulo = m_IDARTICULOSRC->text();
    // The pick list writes its choice into the row's code and text boxes.
    d.pick(this, m_rows[size_t(which)].code, m_rows[size_t(which)].text);
}

void frmCat_ArticulosPresentacionesData::quickAdd(Row which)
{
    const RowDesign &d = rowDesigns[which];
    // The supplier has no quick-add window, so nothing happens for it.
    if (!d.addWindow)
        return;
    // The catalog window opens in new mode, and this window stays disabled while it is open.
    gHand.gNewRecord = true;
    setEnabled(false);
    try {
        ui::Form &edit = Window(QLatin1String(d.addWindow));
        // The placeholder marks the new record's key as not yet assigned.
        WindowControl<QLineEdit>(edit, QLatin1String(d.codeBox)).setText(QLatin1String(d.placeholder));
        if (d.ofItem) {
            WindowControl<QLabel>(edit, QStringLiteral("IDARTICULOSRC")).setText(m_IDARTICULOSRC->text());
            WindowControl<QLabel>(edit, QStringLiteral("DescripcionSrc")).setText(m_DescripcionSrc->text());
        }
        // This very window, which need not be the shared one, receives the new record.
        gHand.gCallerForm = this;
        edit.showForm();
    } catch (...) {
        // No edit window will give this one back.
        setEnabled(true);
        // The shared flag returns to this window's own mode, as onActivate would set it.
        gHand.gNewRecord = m_newMode;
        throw;
    }
}

} // namespace qinv
