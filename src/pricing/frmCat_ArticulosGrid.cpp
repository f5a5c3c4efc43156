/*
 * A window for browsing the product catalogue. The user types a search text and a family, and
 * Enter in the family box runs a stored procedure that fills the item list. Choosing an item loads
 * its audit data and its presentations, and choosing a presentation reloads the shown tab and
 * passes its data to the price detail form. Column widths are kept for each user in an ini file:
 * they are read when the window loads and written when it unloads, but only if the read worked. An
 * event filter on the four main controls remembers the last focused one, colours the focused list,
 * and handles Enter, Esc, F1 and double-click.
 */
#include "pricing/frmCat_ArticulosGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

#include "lookups/frmConsultas.h"
#include "lookups/zConsultas.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/format/VbFormat.h"
#include "platform/ini/Ini.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyStrokes.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "pricing/PriceText.h"
#include "pricing/frmCat_ArticulosGridDetalle.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"
#include "shell/Windows.h"
#include "shell/frmMenu.h"

namespace qinv {

namespace {

// This default is used both for keys that are missing and for stored values that cannot be parsed.
const QString kDefaultWidth = QStringLiteral("1440");
const QString kNotAvailable = QStringLiteral("N/A");
// The pale yellow background marks whichever of the two lists has the focus; the other list is
// painted white.
const QColor kFocusColour(255, 255, 128);

struct Column {
    const char *title;
    const char *tag;
    Qt::Alignment alignment;
};

// Each list keeps its widths in its own section, so the C1 and C2 tags here do not clash with the
// presentation list's C1 and C2.
constexpr Column kItemColumns[] = {
    {"Codigo", "C1", Qt::AlignLeft},
    {"Articulo", "C2", Qt::AlignLeft},
};

// Two columns carry no Tag: their widths share the empty key of the section,
// as the files written so far hold them.
constexpr Column kPresentationColumns[] = {
    {"IdPresentacion", "C1", Qt::AlignLeft},    {"IdTabla", "C2", Qt::AlignLeft},
    {"Presentacion", "C3", Qt::AlignLeft},      {"Proveedor", "C4", Qt::AlignLeft},
    {"Costo Dolarizado", "C5", Qt::AlignRight}, {"Costo Importacion", "C6", Qt::AlignRight},
    {"Precio de Recompra", "", Qt::AlignRight}, {"Venta", "C7", Qt::AlignRight},
    {"Minimo", "C8", Qt::AlignRight},           {"Excento", "", Qt::AlignLeft},
};

const char *const kLegends[] = {
    "[Ins] Nuevo    [Del] Desactivar  [F2] Presentaciones Afectas",
    " [F3] Imagenes/Fotos  [F4] Ultimo Costeo   [F5] Precios Regionales ",
    "[F6] Costo de Recompra [F7] Reemplazar Codigo",
    "[F8] - Marcar Excenta de IVA [F9] Desglozar Precio",
    "[F10] Sistema Anterior   [F1] Traslado de Existencias",
    "[F11] Modificar Descripcion   [F12] Modificar Precio",
    "[+] Presentacion a Partir de la Seleccionada",
};

template <size_t N> void addColumns(ui::ListView *list, const Column (&columns)[N])
{
    for (const Column &c : columns) {
        // Every column starts at 1440 wide until readWidths applies the stored value.
        const int column = list->addColumn(QLatin1String(c.title), 1440, c.alignment);
        list->setColumnTag(column, QLatin1String(c.tag));
    }
}

QString iniFile()
{
    return sys::programFile(QStringLiteral("QzConfig.Ini"));
}

// A stored width that is no whole number of twips falls back to the default.
int storedWidth(const IniText &ini, const QString &section, const QString &key)
{
    bool ok = false;
    // A stored " 2000 " gives 2000. "abc" or "-5" gives 1440, and so does a missing key, because
    // the default text is parsed instead.
    const int twips = ini.value(section, key, kDefaultWidth).trimmed().toInt(&ok);
    return ok && twips >= 0 ? twips : kDefaultWidth.toInt();
}

QString sectionOf(const char *list)
{
    // The section starts with the user's id, so each user keeps their own widths, for example the
    // id followed by "-GridA".
    return gLogin.gIdUsuario + QLatin1String(list);
}

// Keys are the column tags, so both untagged presentation columns read the same empty key and get
// the same width.
void readWidthsOf(const IniText &ini, ui::ListView *list, const QString &section)
{
    for (int c = 0; c < list->columnCount(); ++c)
        list->setColumnWidthTwips(c, storedWidth(ini, section, list->columnTag(c)));
}

// The values are only collected here; writeWidths saves both lists in a single write.
void addWidthsOf(std::vector<IniValue> &values, const ui::ListView *list, const QString &section)
{
    for (int c = 0; c < list->columnCount(); ++c)
        values.push_back({section, list->columnTag(c), QString::number(list->columnWidthTwips(c))});
}

void paintBackground(QWidget *list, const QColor &colour)
{
    QPalette palette = list->palette();
    // The Base role is the background behind the list rows, so this tints the whole list body.
    palette.setColor(QPalette::Base, colour);
    list->setPalette(palette);
}

// These are sunken panels that the info tab uses as read-only value boxes; fillPresentations fills
// them.
QLabel *valueLabel(const char *name)
{
    auto *label = ui::named<QLabel>(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(ui::twips(1800));
    return label;
}

QLabel *boldLabel(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QString auditDate(const db::Field &field)
{
    // Gives the date in the shown date pattern, with N/A passed to FormatOr as the fallback text.
    return FormatOr(field.value(), format::patterns::ShownDate, kNotAvailable);
}

} // namespace

frmCat_ArticulosGrid::frmCat_ArticulosGrid()
{
    setObjectName(QStringLiteral("frmCat_ArticulosGrid"));
    setCaption(QStringLiteral("Grid de Catalogo de Productos"));
    buildLayout();
    resize(ui::twips(17000), ui::twips(11500));
}

void frmCat_ArticulosGrid::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *search = new QVBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Ingrese un criterio de consulta y presione enter para continuar:")));
    m_criterio = ui::addNamed<QLineEdit>(search, "Criterio");
    m_criterio->setMaxLength(100);
    search->addWidget(
        new QLabel(QStringLiteral("Ingrese el segundo criterio de busqueda basado en la familia del articulo:")));
    m_idFamilia = ui::addNamed<QLineEdit>(search, "IdFamilia");
    // The family box takes at most 5 characters, and the digit filter installed below keeps it
    // numeric.
    m_idFamilia->setMaxLength(5);
    m_idFamilia->setMaximumWidth(ui::twips(1200));
    m_lvArticulos = ui::addNamed<ui::ListView>(search, "lvArticulos");
    addColumns(m_lvArticulos, kItemColumns);
    top->addLayout(search, 2);

    m_tabInfo = ui::named<QTabWidget>("TabInfo");
    m_tabInfo->addTab(buildInfoTab(), QStringLiteral("Info. General"));
    // Only the first tab has content built here; the other six begin as empty widgets.
    for (const char *caption : {"Hist. Precio Vta.", "Existencias", "Ordenes de Compra", "Ult. 20 Compras",
                                "Hist. P. Recompra", "Hist. Costo"})
        m_tabInfo->addTab(new QWidget, QLatin1String(caption));
    buildListTabs();
    top->addWidget(m_tabInfo, 3);
    layout->addLayout(top, 3);

    m_lvPresentaciones = ui::addNamed<ui::ListView>(layout, "lvPresentaciones");
    addColumns(m_lvPresentaciones, kPresentationColumns);
    layout->setStretchFactor(m_lvPresentaciones, 2);

    auto *legends = new QGridLayout;
    auto *taxNote = boldLabel(QStringLiteral("EL COSTO INCLUYE IMPUESTO!"));
    taxNote->setObjectName(QStringLiteral("lCostoImpuesto"));
    taxNote->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    legends->addWidget(taxNote, 0, 0);
    for (int i = 0; i < int(std::size(kLegends)); ++i)
        legends->addWidget(new QLabel(QLatin1String(kLegends[i])), (i + 1) / 4, (i + 1) % 4);
    layout->addLayout(legends);

    m_pais = ui::addNamed<QLabel>(layout, "Pais", QStringLiteral("PAIS"));
    QFont bold = m_pais->font();
    bold.setBold(true);
    m_pais->setFont(bold);
    m_pais->setAlignment(Qt::AlignCenter);
    m_pais->setFrameShape(QFrame::Panel);
    m_pais->setFrameShadow(QFrame::Sunken);

    const QFont narrow(QStringLiteral("Arial Narrow"));
    m_lvArticulos->setFont(narrow);
    m_lvPresentaciones->setFont(narrow);

    InstallUpperCase(m_criterio);
    InstallDigitFilter(m_idFamilia);
    InstallSelectOnFocus(m_criterio);
    InstallSelectOnFocus(m_idFamilia);
    // The filter on these four controls drives focus tracking and the key and double-click
    // handling in eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(m_criterio), static_cast<QWidget *>(m_idFamilia),
                       static_cast<QWidget *>(m_lvArticulos), static_cast<QWidget *>(m_lvPresentaciones)})
        w->installEventFilter(this);
    setTabOrder(m_criterio, m_idFamilia);
    setTabOrder(m_idFamilia, m_lvArticulos);
    setTabOrder(m_lvArticulos, m_lvPresentaciones);

    connect(m_lvArticulos, &ui::ListView::selectionChangedByUser, this, [this] { GetPresentaciones(); });
    // The focus the window gets back from its own boxes, or with its activation
    // (which reloads by itself), reads nothing: an error shown by the load
    // would otherwise bring the load back at once.
    ui::OnEnterFromSibling(m_lvArticulos, [this] { GetPresentaciones(); });
    // Only the two item columns can be sorted, and sortItems maps the header title to the column.
    connect(m_lvArticulos, &ui::ListView::headerClicked, this, [this](int, const QString &title) { sortItems(title); });
    connect(m_lvArticulos, &ui::ListView::keyDown, this, &frmCat_ArticulosGrid::itemKeyDown);
    // Each list has its own KeyStrokes object, which listKeyUp receives together with the member
    // that handles that list's keys.
    m_itemStrokes = new ui::KeyStrokes(m_lvArticulos);
    m_presentationStrokes = new ui::KeyStrokes(m_lvPresentaciones);
    connect(m_lvArticulos, &ui::ListView::keyUp, this,
            [this](QKeyEvent *event) { listKeyUp(event, m_itemStrokes, &frmCat_ArticulosGrid::itemKey); });
    connect(m_lvPresentaciones, &ui::ListView::selectionChangedByUser, this,
            &frmCat_ArticulosGrid::presentationSelected);
    connect(m_lvPresentaciones, &ui::ListView::keyDown, this, &frmCat_ArticulosGrid::presentationKeyDown);
    connect(m_lvPresentaciones, &ui::ListView::keyUp, this, [this](QKeyEvent *event) {
        listKeyUp(event, m_presentationStrokes, &frmCat_ArticulosGrid::presentationKey);
    });
}

QWidget *frmCat_ArticulosGrid::buildInfoTab()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int row = 0;
    // block adds a bold title across all four columns; line fills one row with a who label, a user
    // box, "Fecha:" and a date box. Both move `row` down by one.
    const auto block = [&](const QString &title) { grid->addWidget(boldLabel(title), row++, 0, 1, 4); };
    const auto line = [&](const QString &who, QLabel *user, QLabel *date) {
        grid->addWidget(new QLabel(who), row, 0);
        grid->addWidget(user, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("Fecha:")), row, 2);
        grid->addWidget(date, row++, 3);
    };
    m_lUCreaA = valueLabel("lUCreaA");
    m_lFCreaA = valueLabel("lFCreaA");
    m_lUModiA = valueLabel("lUModiA");
    m_lFModiA = valueLabel("lFModiA");
    m_lUCreaP = valueLabel("lUCreaP");
    m_lFCreaP = valueLabel("lFCreaP");
    m_lUModiP = valueLabel("lUModiP");
    m_lFModiP = valueLabel("lFModiP");
    m_lUsuarioExcento = valueLabel("lUsuarioExcento");
    m_lFechaExcento = valueLabel("lFechaExcento");
    block(QStringLiteral("ARTICULO"));
    line(QStringLiteral("Generado Por:"), m_lUCreaA, m_lFCreaA);
    line(QStringLiteral("Modificado Por:"), m_lUModiA, m_lFModiA);
    block(QStringLiteral("PRESENTACION"));
    line(QStringLiteral("Generado Por:"), m_lUCreaP, m_lFCreaP);
    line(QStringLiteral("Modificado Por:"), m_lUModiP, m_lFModiP);
    block(QStringLiteral("EXCENTO DE IVA"));
    line(QStringLiteral("Asignada Por:"), m_lUsuarioExcento, m_lFechaExcento);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Stretching the row after the last line keeps the lines at the top of the tab.
    grid->setRowStretch(row, 1);
    return page;
}

void frmCat_ArticulosGrid::onLoad()
{
    // The country label shows panel 2 of the open menu if there is one, and otherwise the
    // connection name.
    if (auto *menu = qobject_cast<frmMenu *>(FindOpenWindow(QStringLiteral("frmMenu"))))
        m_pais->setText(menu->panelText(2));
    else
        m_pais->setText(gLogin.gNombreConexion);
    readWidths();
    m_tabInfo->setCurrentIndex(0);
    // The signal is connected after the index is set, so setting the first tab here cannot start a
    // tab load.
    connect(m_tabInfo, &QTabWidget::currentChanged, this, [this] { loadShownTab(LoadCause::TabClick); });
    // This gives onActivate a place to put the focus on first activation, before any control has
    // had the focus.
    m_lastFocus = m_criterio;
}

void frmCat_ArticulosGrid::onActivate()
{
    // Coming back from another window gives the focus back where it was; back
    // in the item list, the current item's presentations are read again.
    QWidget *target = m_lastFocus ? m_lastFocus.data() : m_criterio;
    if (!target->hasFocus())
        target->setFocus(Qt::ActiveWindowFocusReason);
    if (target == m_lvArticulos)
        GetPresentaciones();
}

void frmCat_ArticulosGrid::onUnload()
{
    writeWidths();
    // A window tag of 1 means the previous window was frmCat_ArticulosCon; any other tag means
    // frmMenu. Whichever is open is enabled, shown and activated again.
    const QString previous =
        ParseAmount(tag()) == 1 ? QStringLiteral("frmCat_ArticulosCon") : QStringLiteral("frmMenu");
    if (ui::Form *window = FindOpenWindow(previous)) {
        window->setEnabled(true);
        window->show();
        ui::activate(window);
    }
    // The price detail form is unloaded together with the grid.
    if (auto *detail = ui::FormRegistry::find<frmCat_ArticulosGridDetalle>())
        detail->unload();
}

void frmCat_ArticulosGrid::readWidths()
{
    const IniText ini(iniFile());
    // The result of the read is kept so that writeWidths can skip saving if the file could not be
    // read.
    m_widthsRead = ini.isRead();
    readWidthsOf(ini, m_lvArticulos, sectionOf("-GridA"));
    readWidthsOf(ini, m_lvPresentaciones, sectionOf("-GridP"));
    // The two keys of the presentation stay out of sight whatever was stored.
    m_lvPresentaciones->setColumnWidthTwips(presentation_col::Id, 0);
    m_lvPresentaciones->setColumnWidthTwips(presentation_col::Tabla, 0);
}

void frmCat_ArticulosGrid::writeWidths()
{
    // Widths shown at their defaults because the file could not be read would be saved over the user's own.
    if (!m_widthsRead)
        return;
    std::vector<IniValue> widths;
    addWidthsOf(widths, m_lvArticulos, sectionOf("-GridA"));
    addWidthsOf(widths, m_lvPresentaciones, sectionOf("-GridP"));
    // Widths not remembered cost the user only the next opening's layout: no box as the window closes.
    WriteIniValues(iniFile(), widths);
}

void frmCat_ArticulosGrid::SearchArticulos()
{
    search();
}

bool frmCat_ArticulosGrid::search()
{
    // The result is what Guarded returns. The Enter handler in eventFilter moves the focus into
    // the item list only when it is true.
    return Guarded([this] {
        const db::Recordset answer =
            RunSql(QStringLiteral("Exec vekGetArticulos @OPCION = 'X', @IDFAMILIACON = ") +
                   db::sqlText(m_idFamilia->text()) + QStringLiteral(", @CONSULTA=") + db::sqlText(m_criterio->text()));
        // The presentations are cleared too, so rows from the item shown before do not stay under
        // the new results.
        m_lvArticulos->clear();
        m_lvPresentaciones->clear();
        m_lvArticulos->addItems(ColumnTexts(answer, {QStringLiteral("IdArticulo"), QStringLiteral("Descripcion")}));
        // The first item is selected. Its presentations are loaded when the Enter handler moves
        // the focus into the list.
        m_lvArticulos->setSelectedRow(0);
    });
}

int frmCat_ArticulosGrid::selectedItemRow() const
{
    return m_lvArticulos->selectedRow();
}

int frmCat_ArticulosGrid::selectedPresentationRow() const
{
    return m_lvPresentaciones->selectedRow();
}

QString frmCat_ArticulosGrid::itemCode() const
{
    // Column 0 of the item list holds the code and column 1 the description.
    return m_lvArticulos->text(selectedItemRow());
}

QString frmCat_ArticulosGrid::itemDescription() const
{
    return m_lvArticulos->subItem(selectedItemRow(), 1);
}

QString frmCat_ArticulosGrid::presentationCell(int column) const
{
    return m_lvPresentaciones->subItem(selectedPresentationRow(), column);
}

void frmCat_ArticulosGrid::setPresentationCell(int column, const QString &text)
{
    m_lvPresentaciones->setSubItem(selectedPresentationRow(), column, text);
}

QString frmCat_ArticulosGrid::presentationKey() const
{
    return consultas::bareInteger(presentationCell(presentation_col::Id));
}

void frmCat_ArticulosGrid::GetPresentaciones()
{
    // With no items or no selected item this returns at once, and the presentation list keeps
    // whatever it showed before.
    if (m_lvArticulos->count() == 0 || selectedItemRow() < 0)
        return;
    Guarded([this] { fillPresentations(); });
}

void frmCat_ArticulosGrid::fillPresentations(const QString &keepId)
{
    const QString code = db::sqlText(itemCode());
    DbScope scope;
    const db::Recordset audit = Execute(QStringLiteral("EXEC vekGetArticulos @OPCION = '11', @IDARTICULO=") + code);
    // If the audit query returns no row, every user and date box shows N/A.
    const bool hasAudit = !audit.eof();
    const auto user = [&](const char *column) {
        return hasAudit ? audit[QLatin1String(column)].textOr(kNotAvailable) : kNotAvailable;
    };
    const auto date = [&](const char *column) {
        return hasAudit ? auditDate(audit[QLatin1String(column)]) : kNotAvailable;
    };
    m_lUCreaA->setText(user("IDUSUARIO_CREA"));
    m_lUModiA->setText(user("IDUSUARIO_MODI"));
    m_lFCreaA->setText(date("FECHA_CREA"));
    m_lFModiA->setText(date("FECHA_MODI"));

    db::Recordset answer = Execute(QStringLiteral("EXEC vekGetListasPrecios @OPCION = 'M', @IDARTICULO=") + code);
    m_lvPresentaciones->clear();
    // A non-zero ERROR on the first row shows ERRDESC and returns with the presentation list
    // already empty.
    if (!answer.eof() && ParseAmount(answer[QStringLiteral("ERROR")]) != 0) {
        ui::dialogs().message(answer[QStringLiteral("ERRDESC")].textOr(QString()), QStringLiteral("ERROR"),
                              ui::Icon::Information, ui::Buttons::Ok);
        return;
    }
    // Columns found once: the list may hold very many rows.
    const auto column = [&](const char *name) { return answer.requiredColumn(QLatin1String(name)); };
    // The cells are added in the order of kPresentationColumns: four texts, five amounts formatted
    // by PriceText, then the exemption mark, ten cells in all.
    const int texts[] = {column("IDPRESENTACION"), column("IDTABLA"), column("DESCRIPCION"), column("PROVEEDOR")};
    const int amounts[] = {column("COSTO"), column("COSTO_US"), column("COSTORECOMPRA"), column("PRECIO"),
                           column("MINIMO")};
    const int exempt = column("Prex");
    std::vector<QStringList> rows;
    rows.reserve(size_t(answer.recordCount()));
    for (; !answer.eof(); answer.moveNext()) {
        QStringList row;
        row.reserve(int(std::size(kPresentationColumns)));
        for (int c : texts)
            row << answer.field(c).textOr(QString());
        for (int c : amounts)
            row << PriceText(answer.field(c).value());
        // A non-zero Prex shows "*" in the Excento column; zero leaves the cell blank.
        row << (ParseAmount(answer.field(exempt)) != 0 ? QStringLiteral("*") : QString());
        rows.push_back(std::move(row));
    }
    m_lvPresentaciones->addItems(rows);
    if (m_lvPresentaciones->count() == 0) {
        clearPresentationDetails();
        return;
    }
    int row = 0;
    // Selects the row whose first column equals keepId. With an empty keepId, or no matching row,
    // the first row is selected.
    for (int r = 0; !keepId.isEmpty() && r < m_lvPresentaciones->count(); ++r)
        if (m_lvPresentaciones->text(r) == keepId) {
            row = r;
            break;
        }
    m_lvPresentaciones->setSelectedRow(row);
    // Called directly so that the shown tab and the price detail follow the row picked here.
    presentationSelected();
}

void frmCat_ArticulosGrid::presentationSelected()
{
    // The shown tab is reloaded even when the list is empty; the price detail is refreshed only
    // when there are rows.
    loadShownTab(LoadCause::Selection);
    if (m_lvPresentaciones->count() > 0)
        Guarded([this] { refreshPriceDetail(); });
}

void frmCat_ArticulosGrid::refreshPriceDetail()
{
    // Loaded hidden by the first selection, it follows every later one.
    auto &detail = ui::form<frmCat_ArticulosGridDetalle>();
    detail.Articulo()->setText(itemDescription());
    detail.Presentacion()->setText(presentationCell(presentation_col::Descripcion));
    // The presentation's IdTabla goes to the detail form as the tag of its presentation box.
    SetControlTag(detail.Presentacion(), presentationCell(presentation_col::Tabla));
    detail.vLocal();
}

void frmCat_ArticulosGrid::sortItems(const QString &title)
{
    // Any other header title is ignored.
    if (title == QLatin1String("Codigo"))
        m_lvArticulos->toggleSort(0);
    else if (title == QLatin1String("Articulo"))
        m_lvArticulos->toggleSort(1);
}

void frmCat_ArticulosGrid::openFamilyLookup()
{
    openConsultasCompra(this, 7);
}

void frmCat_ArticulosGrid::itemKeyDown(QKeyEvent *event)
{
    // Enter moves to the presentations and Esc back to the family box. Other keys return without
    // being accepted and are left to other handlers.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_lvPresentaciones->setFocus(Qt::TabFocusReason);
    else if (event->key() == Qt::Key_Escape)
        m_idFamilia->setFocus(Qt::BacktabFocusReason);
    else
        return;
    event->accept();
}

void frmCat_ArticulosGrid::presentationKeyDown(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return;
    // Esc in the presentation list returns the focus to the item list; every other key is passed
    // on.
    m_lvArticulos->setFocus(Qt::BacktabFocusReason);
    event->accept();
}

void frmCat_ArticulosGrid::focusEntered(QWidget *control)
{
    // Every filtered control is remembered, not only the lists, so onActivate can return to the
    // search boxes too.
    m_lastFocus = control;
    if (control == m_lvArticulos || control == m_lvPresentaciones) {
        paintBackground(control, kFocusColour);
        paintBackground(control == m_lvArticulos ? m_lvPresentaciones : m_lvArticulos, Qt::white);
    }
}

bool frmCat_ArticulosGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        focusEntered(control);
        break;
    case QEvent::FocusOut:
        // A list that loses the focus goes back to white, so no list stays tinted once the focus
        // moves to a search box.
        if (watched == m_lvArticulos || watched == m_lvPresentaciones)
            paintBackground(control, Qt::white);
        break;
    case QEvent::MouseButtonDblClick:
        // Double-clicking the family box opens the family lookup, and the click is consumed.
        if (watched == m_idFamilia) {
            openFamilyLookup();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Enter in the search box only moves on to the family box; the search runs from the family
        // box.
        if (watched == m_criterio && enter) {
            m_idFamilia->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (watched == m_idFamilia) {
            if (enter) {
                if (search())
                    m_lvArticulos->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                m_criterio->setFocus(Qt::BacktabFocusReason);
                return true;
            }
            // F1 in the family box opens the same family lookup as a double-click.
            if (key->key() == Qt::Key_F1) {
                openFamilyLookup();
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    // Anything not handled above goes on to the base form's filter.
    return ui::Form::eventFilter(watched, event);
}

frmCat_ArticulosGrid *ReturnToGrid()
{
    // Returns null, and changes nothing, when no grid window is open; otherwise the grid is
    // enabled again and activated.
    auto *grid = ui::FormRegistry::find<frmCat_ArticulosGrid>();
    if (grid) {
        grid->setEnabled(true);
        ui::activate(grid);
    }
    return grid;
}

} // namespace qinv
