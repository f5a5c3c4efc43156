/*
 * Edits one item in a window built from a code header, three working tabs, general options,
 * additional codes and a free-text detail, and an audit frame. It reads its new-or-edit mode and
 * its caller from gHand when built. In edit mode it loads the item once, by the code the caller
 * set, on activation. The detail is read only when its tab first comes forward. The pairDesigns
 * table drives building, clearing, loading, checking and saving the option pairs. grabar
 * validates, saves, then sends any changed detail and decides what follows. onUnload enables and
 * activates the caller.
 */
#include "items/frmCat_ArticulosData.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "items/ItemForms.h"
#include "items/frmCat_ArticulosPresentacionesData.h"
#include "items/frmCat_ArticulosSFam.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/KeyCombo.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

const QString gridWindow = QStringLiteral("frmCat_ArticulosGrid");
const QString generatorWindow = QStringLiteral("frmAdm_Generador");
const QString notFound = QStringLiteral("EL REGISTRO SELECCIONADO NO EXISTE");
// The detail is held to 4000 characters both when read and while typed.
constexpr int detailLength = 4000;

// Indexes of the first three tabs, in the order the constructor adds them.
enum Tab { Generales, Adicionales, DetalleTab };

// How a pair takes the value read from the item.
enum class Match {
    Exact,          // the button whose code is the value, case counting; none: as cleared
    Number,         // the button whose code, as a number, is the value
    FirstWhenCode0, // button 0 exactly when the value is its code, else button 1
    SecondWhenCode1 // button 1 exactly when the value is its code, else button 0
};

// The eight option pairs: what they show, the column they are read from, the
// parameter they are sent as, what clearing selects and the message of an
// empty choice.
struct PairDesign {
    const char *name;
    const char *caption0;
    const char *code0;
    const char *caption1;
    const char *code1;
    const char *label;
    const char *hint;
    int cleared; // -1: by the code structure
    const char *column;
    Match match;
    const char *whenNull;
    const char *parameter; // sent quoted; the negative-stock pair goes bare elsewhere
    const char *missing;   // nullptr: not checked
    bool errorBox;         // the message in ShowError's box instead of "ERROR"
};

// Positions in pairDesigns and m_pairs; saveStatement reads the negatives pair by it.
enum Pair { Inventario, Tipo, Vendible, Estado, Negativos, Regula, Descontinuado, VTienda };

// buildGenerales makes one OptionPair per entry in this order, so m_pairs[i] always goes with
// pairDesigns[i] and with the Pair value i.
const PairDesign pairDesigns[] = {
    {"oInventario", "Si", "S", "No", "N", "MANEJA INVENTARIO:", nullptr, 0, "MANEJA_INVENTARIO", Match::Exact, "",
     "MANEJA_INVENTARIO", "DEBE SELECCIONAR SI MANEJA INVENTARIO", false},
    {"oTipo", "Por Unidades", "U", "Por Peso", "P", "TIPO DE INVENTARIO:", nullptr, -1, "TIPO_INVENTARIO", Match::Exact,
     "", "TIPO_INVENTARIO", "DEBE SELECCIONAR TIPO DE INVENTARIO", false},
    {"oVendible", "Si", "S", "No", "N", "VENDIBLE:", nullptr, 0, "VENDIBLE", Match::Exact, "", "VENDIBLE",
     "DEBE SELECCIONAR SI ESTA A LA VENTA O NO", false},
    {"oEstado", "Activo", "A", "Inactivo", "I", "ESTADO:", nullptr, 0, "ESTADO", Match::Exact, "", "ESTADO",
     "DEBE SELECCIONAR UN ESTADO/ESTATUS", false},
    {"oNegativos", "Si", "1", "No", "0", "ACEPTA NEGATIVOS:", nullptr, 1, "NEGATIVOS", Match::Number, "", nullptr,
     nullptr, false},
    {"oRegula", "No", "N", "Si", "S", "VENTA CONTROLADA:", nullptr, 0, "REGULA", Match::Exact, "", "REGULA",
     "DEBE SELECCIONAR SI LA VENTA ES REGULARIZADA", false},
    {"oDescontinuado", "No", "N", "Si", "S", "DESCONTINUADO:", "Descontinuados no sale en Punto de Reorden", 0,
     "Descontinuado", Match::FirstWhenCode0, "N", "Descontinuado", "Debe seleccionar si el producto esta descontinuado",
     true},
    {"oVTienda", "No", "N", "Si", "S", "VENTA EN TIENDAS:", "(NO) No aparece en POS", 1, "VTienda",
     Match::SecondWhenCode1, "S", "VTienda", "Debe seleccionar si se vende en tienda mostrador", true},
};

QLineEdit *box(const char *name, int maxLength, int widthTwips)
{
    auto *b = ui::named<QLineEdit>(name);
    b->setMaxLength(maxLength);
    b->setFixedWidth(ui::twips(widthTwips));
    return b;
}

QLabel *rightLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Gives the button to select, or -1 to leave the pair as clearing set it.
int pairIndexFor(const PairDesign &d, const db::Field &field)
{
    // A null field reads as whenNull, which is empty for the Exact pairs, so a null matches
    // neither of their codes.
    const QString value = field.textOr(QLatin1String(d.whenNull));
    switch (d.match) {
    case Match::Exact:
        if (value == QLatin1String(d.code0))
            return 0;
        return value == QLatin1String(d.code1) ? 1 : -1;
    case Match::Number: {
        // A null negatives field is not taken as 0 and leaves the pair untouched.
        if (field.isNull())
            return -1;
        const double number = field.toDouble();
        // Codes "1" and "0" as numbers: a value of 1 selects button 0 ("Si") and 0 selects button
        // 1.
        if (number == QByteArray(d.code0).toDouble())
            return 0;
        return number == QByteArray(d.code1).toDouble() ? 1 : -1;
    }
    // For oDescontinuado (N, S): N selects 0, S or any other text selects 1, and a null reads as
    // "N", giving 0.
    case Match::FirstWhenCode0:
        return value == QLatin1String(d.code0) ? 0 : 1;
    // For oVTienda (N, S): S selects 1, anything else 0, and a null reads as "S", giving 1.
    case Match::SecondWhenCode1:
        return value == QLatin1String(d.code1) ? 1 : 0;
    }
    return -1;
}

} // namespace

// Mode and caller are read at construction, so a caller must set gHand before ui::form builds this
// window.
frmCat_ArticulosData::frmCat_ArticulosData() : m_newMode(gHand.gNewRecord), m_caller(gHand.gArticuloDataCaller)
{
    setObjectName(QStringLiteral("frmCat_ArticulosData"));
    setCaption(QStringLiteral("Articulos"));
    // Keys reach onKeyPreview before the focused widget.
    setKeyPreview(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    // Must run first: the header and the Generales page place boxes that it creates.
    buildCodeBoxes();
    m_Descripcion = box("Descripcion", 100, 7600);
    InstallUpperCase(m_Descripcion);
    m_Descripcion2 = box("Descripcion2", 100, 7600);
    m_Descripcion2->setToolTip(QStringLiteral("Descripcion adicional para busqueda de este producto"));
    auto *head = new QGridLayout;
    auto *code = new QHBoxLayout;
    code->addWidget(m_IDArticulo);
    code->addSpacing(12);
    code->addWidget(m_lSugerir);
    code->addStretch();
    head->addWidget(rightLabel(QStringLiteral("CODIGO:")), 0, 0);
    head->addLayout(code, 0, 1);
    head->addWidget(rightLabel(QStringLiteral("DESCRIPCION:")), 1, 0);
    head->addWidget(m_Descripcion, 1, 1);
    head->addWidget(rightLabel(QStringLiteral("BUSQUEDA:")), 2, 0);
    head->addWidget(m_Descripcion2, 2, 1);
    head->setColumnStretch(1, 1);
    layout->addLayout(head);

    m_SSTab1 = ui::named<QTabWidget>("SSTab1");
    m_SSTab1->addTab(buildGenerales(), QStringLiteral("Generales"));
    m_SSTab1->addTab(buildAdicionales(), QStringLiteral("Adicionales"));
    m_Detalle = ui::named<QPlainTextEdit>("Detalle");
    m_Detalle->setTabChangesFocus(true);
    m_Detalle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_SSTab1->addTab(m_Detalle, QStringLiteral("Detalle"));
    // Sanitary registrations, import requirements and tariffs are never offered.
    for (const char *tab : {"Reg. Sanitario", "Import / Export", "Aranceles"})
        m_SSTab1->setTabEnabled(m_SSTab1->addTab(new QWidget, QLatin1String(tab)), false);
    layout->addWidget(m_SSTab1, 1);
    layout->addWidget(buildAudit());

    auto *buttons = ui::addButtonBar(layout, "Botones");
    m_btActualizar = ui::addNamed<QPushButton>(buttons, "btActualizar", QStringLiteral("Grabar"));
    m_btRegresar = ui::addNamed<QPushButton>(buttons, "btRegresar", QStringLiteral("Salir"));
    // Enter on a focused button clicks it; onKeyPreview leaves Enter to buttons for this.
    m_btActualizar->setAutoDefault(true);
    m_btRegresar->setAutoDefault(true);
    connect(m_btActualizar, &QPushButton::clicked, this, &frmCat_ArticulosData::grabar);
    connect(m_btRegresar, &QPushButton::clicked, this, &ui::Form::unload);

    // The tab of a box comes to the front when the focus enters it; the
    // detail is read when its tab first does.
    for (QWidget *w :
         {static_cast<QWidget *>(m_IdFamilia), static_cast<QWidget *>(m_Adicional1), static_cast<QWidget *>(m_Detalle)})
        w->installEventFilter(this);
    connect(m_SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        // loadDetalle returns at once after the first successful read.
        if (tab == DetalleTab)
            loadDetalle();
    });
    connect(m_Detalle, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_Detalle->toPlainText();
        // Trimming calls setPlainText, which emits textChanged again; the second time the text is
        // within the limit, so it stops. Pasting 4010 characters keeps the first 4000.
        if (text.size() > detailLength)
            m_Detalle->setPlainText(text.left(detailLength));
    });

    // Run after every page exists, since the chain takes widgets from all of them.
    chainTabOrder();
    m_IDArticulo->setFocus();
    resize(ui::twips(10200), ui::twips(7800));

    // Sets the pair defaults in both modes; in edit mode loading later overwrites what matches.
    clearArticulo();
    m_lSugerir->setText(gSys.gIdCliente != 1 ? QStringLiteral("[F8] GENERAR CODIGO AUTOMATICO")
                                             : QStringLiteral("[F10] SUGERIR NUEVO CODIGO"));
    // Fills TipoLV with names and keys from option "49"; a failure leaves it empty and the window
    // is still built.
    Guarded([this] {
        FillDbCombo(m_TipoLV, QStringLiteral("TipoLVN"), QStringLiteral("TipoLV"),
                    QStringLiteral("Exec vekGetArticulos @Opcion='49'"));
    });
}

QWidget *frmCat_ArticulosData::buildGenerales()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *familia = new QHBoxLayout;
    familia->addWidget(m_IdFamilia);
    familia->addWidget(m_FAMILIANOMBRE, 1);
    auto *subFamilia = new QHBoxLayout;
    subFamilia->addWidget(m_IdSubFamilia);
    subFamilia->addWidget(m_SUBFAMILIANOMBRE, 1);
    grid->addWidget(rightLabel(QStringLiteral("FAMILIA:")), 0, 0);
    grid->addLayout(familia, 0, 1, 1, 3);
    grid->addWidget(rightLabel(QStringLiteral("SUB FAMILIA:")), 1, 0);
    grid->addLayout(subFamilia, 1, 1, 1, 3);

    // The pairs in two columns, each in a frame of its own.
    for (size_t i = 0; i < std::size(pairDesigns); ++i) {
        const PairDesign &d = pairDesigns[i];
        auto *pair = new OptionPair(d.name, QString::fromUtf8(d.caption0), QLatin1String(d.code0),
                                    QString::fromUtf8(d.caption1), QLatin1String(d.code1));
        auto *frame = new QGroupBox;
        auto *frameLayout = new QHBoxLayout(frame);
        frameLayout->setContentsMargins(6, 2, 6, 2);
        frameLayout->addWidget(pair);
        if (d.hint) {
            auto *hint = new QLabel(QLatin1String(d.hint));
            QFont small = hint->font();
            // Hints are drawn at 85% of the label font size.
            small.setPointSizeF(small.pointSizeF() * 0.85);
            hint->setFont(small);
            frameLayout->addWidget(hint);
        }
        // Pair 5 (Regula) goes to row 2 + 5/2 = 4 and column (5 % 2) * 2 = 2, label in column 2
        // and frame in column 3; the eight pairs fill rows 2 to 5.
        const int row = 2 + int(i) / 2;
        const int column = int(i % 2) * 2;
        grid->addWidget(rightLabel(QLatin1String(d.label)), row, column);
        grid->addWidget(frame, row, column + 1);
        m_pairs.push_back(pair);
    }
    m_TipoLV = ui::named<ui::KeyCombo>("TipoLV");
    m_TipoLV->setMinimumWidth(ui::twips(3000));
    KeepChosenKey(m_TipoLV);
    grid->addWidget(rightLabel(QStringLiteral("TIPO L.V.:")), 6, 0);
    grid->addWidget(m_TipoLV, 6, 1, Qt::AlignLeft);
    grid->setRowStretch(7, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget *frmCat_ArticulosData::buildAdicionales()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_Adicional1 = box("Adicional1", 30, 3600);
    m_Adicional2 = box("Adicional2", 30, 3600);
    m_EAN = box("EAN", 30, 3600);
    int row = 0;
    for (auto [caption, b] : {std::pair{"CODIGO ADICIONAL #1:", m_Adicional1},
                              {"CODIGO ADICIONAL #2:", m_Adicional2},
                              {"CODIGO DE BARRA (EAN):", m_EAN}}) {
        InstallUpperCase(b);
        grid->addWidget(rightLabel(QLatin1String(caption)), row, 0);
        grid->addWidget(b, row++, 1, Qt::AlignLeft);
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget *frmCat_ArticulosData::buildAudit()
{
    auto *audit = new QGroupBox(QStringLiteral("Informacion de Auditoria"));
    auto *grid = new QGridLayout(audit);
    m_IdUsuarioCrea = ui::named<QLabel>("IdUsuarioCrea");
    m_FechaCrea = ui::named<QLabel>("FechaCrea");
    m_IdUsuarioModifica = ui::named<QLabel>("IdUsuarioModifica");
    m_FechaModifica = ui::named<QLabel>("FechaModifica");
    for (QLabel *user : {m_IdUsuarioCrea, m_IdUsuarioModifica})
        user->setMinimumWidth(ui::twips(1800));
    grid->addWidget(rightLabel(QStringLiteral("Generado Por:")), 0, 0);
    grid->addWidget(m_IdUsuarioCrea, 0, 1);
    grid->addWidget(m_FechaCrea, 0, 2);
    grid->addWidget(rightLabel(QStringLiteral("Ultima Modificación:")), 1, 0);
    grid->addWidget(m_IdUsuarioModifica, 1, 1);
    grid->addWidget(m_FechaModifica, 1, 2);
    grid->setColumnStretch(2, 1);
    return audit;
}

void frmCat_ArticulosData::chainTabOrder()
{
    // Each widget follows the one before it; each pair adds both its buttons, and the family name
    // boxes come last.
    QList<QWidget *> order{m_IDArticulo, m_Descripcion, m_Descripcion2, m_IdFamilia, m_IdSubFamilia};
    for (OptionPair *pair : m_pairs)
        order << pair->button(0) << pair->button(1);
    order << m_TipoLV << m_Adicional1 << m_Adicional2 << m_EAN << m_Detalle << m_btActualizar << m_btRegresar
          << m_FAMILIANOMBRE << m_SUBFAMILIANOMBRE;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool frmCat_ArticulosData::eventFilter(QObject *watched, QEvent *event)
{
    // Each key press in the code box is shown to onCodeKey and still goes on to the base filter
    // and the box.
    if (watched == m_IDArticulo && event->type() == QEvent::KeyPress)
        onCodeKey(static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_IdFamilia)
            m_SSTab1->setCurrentIndex(Generales);
        else if (watched == m_Adicional1)
            m_SSTab1->setCurrentIndex(Adicionales);
        else if (watched == m_Detalle)
            m_SSTab1->setCurrentIndex(DetalleTab);
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmCat_ArticulosData::focusNextPrevChild(bool next)
{
    // Walks the focus chain from the focused widget to the first one that is in this window,
    // enabled, takes Tab focus and is not a tab bar.
    QWidget *start = focusWidget();
    if (!start)
        return ui::Form::focusNextPrevChild(next);
    for (QWidget *w = next ? start->nextInFocusChain() : start->previousInFocusChain(); w && w != start;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() != this || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QTabBar *>(w))
            continue;
        int page = -1;
        for (int i = 0; i < m_SSTab1->count() && page < 0; ++i)
            if (m_SSTab1->widget(i)->isAncestorOf(w) || m_SSTab1->widget(i) == w)
                page = i;
        // A page of its own (the detail) is hidden only while another tab is in front.
        QWidget *pageWidget = page >= 0 ? m_SSTab1->widget(page) : nullptr;
        // A widget on a disabled tab is skipped; one on a page counts if it would show with that
        // page in front, while one outside the tabs must really be visible.
        if (page >= 0 ? (!m_SSTab1->isTabEnabled(page) || (w != pageWidget && !w->isVisibleTo(pageWidget)))
                      : !w->isVisible())
            continue;
        // The page comes forward before the focus moves, so Tab goes through hidden pages in
        // order.
        if (page >= 0)
            m_SSTab1->setCurrentIndex(page);
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Having gone round the chain to the start without a candidate, it reports no move.
    return false;
}

bool frmCat_ArticulosData::onKeyPreview(QKeyEvent *event)
{
    // Inside the detail, Enter makes a new line and Esc does nothing special.
    QWidget *focused = focusWidget();
    if (focused == m_Detalle)
        return false;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on a button is left to it, so Grabar or Salir runs instead of the focus moving.
    if (enter && qobject_cast<QPushButton *>(focused))
        return false;
    return moveFocusOnEnterEsc(event);
}

void frmCat_ArticulosData::clearArticulo()
{
    for (QLineEdit *b : {m_IDArticulo, m_Descripcion, m_IdFamilia, m_FAMILIANOMBRE, m_IdSubFamilia, m_SUBFAMILIANOMBRE,
                         m_Adicional1, m_Adicional2, m_EAN})
        b->clear();
    // A next item starts without the detail of the last one.
    m_Detalle->clear();
    m_detailBase.clear();
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        const int cleared = pairDesigns[i].cleared;
        // cleared -1 (oTipo) selects button 0 when ItemCodeByStructure is true, else button 1.
        m_pairs[i]->select(cleared >= 0 ? cleared : (ItemCodeByStructure() ? 0 : 1));
    }
    // The detail is read again for the next item when its tab comes forward.
    m_detailRead = false;
    m_SSTab1->setCurrentIndex(Generales);
}

void frmCat_ArticulosData::onActivate()
{
    // Outside the central agency items are only shown.
    if (gSys.gIdAgencia != gSys.gIdCentral)
        m_btActualizar->setEnabled(false);
    // m_loaded limits the load to once, though activation repeats each time the window returns to
    // the front.
    if (!m_newMode && !m_loaded) {
        bool missing = false;
        Guarded([&] { missing = !loadArticulo(); });
        // The item was not found and loadArticulo has shown why, so the window closes at once.
        if (missing) {
            unload();
            return;
        }
    }
    // The code can be typed only for a new item.
    m_IDArticulo->setEnabled(m_newMode);
    m_lSugerir->setVisible(true);
}

bool frmCat_ArticulosData::loadArticulo()
{
    // Option "C" reads the item by the code placed in IDArticulo.
    gDb.gSqlText = db::Exec(QStringLiteral("EXEC VekGetArticulos"))
                       .text(QStringLiteral("OPCION"), QStringLiteral("C"))
                       .text(QStringLiteral("IDARTICULO"), m_IDArticulo->text());
    const db::Recordset item = RunSql(gDb.gSqlText);
    if (item.recordCount() < 1) {
        ShowError(notFound);
        return false;
    }
    // A null column becomes empty text.
    auto text = [&item](const char *column) { return item[QLatin1String(column)].textOr(QString()); };
    const QStringList texts{text("DESCRIPCION"),  text("Descripcion2"), text("IDFAMILIA"),
                            text("IDSUBFAMILIA"), text("ADICIONAL1"),   text("ADICIONAL2"),
                            text("EAN"),          text("TipoLV"),       text("TipoLVN")};
    // A missing user shows as "N/A".
    const QStringList audit{item[QStringLiteral("IdUsuario_Crea")].textOr(QStringLiteral("N/A")),
                            FormatStamp(item[QStringLiteral("Fecha_Crea")]),
                            item[QStringLiteral("IdUsuario_Modi")].textOr(QStringLiteral("N/A")),
                            FormatStamp(item[QStringLiteral("Fecha_Modi")])};
    m_Descripcion->setText(texts[0]);
    m_Descripcion2->setText(texts[1]);
    m_IdFamilia->setText(texts[2]);
    m_IdSubFamilia->setText(texts[3]);
    m_Adicional1->setText(texts[4]);
    m_Adicional2->setText(texts[5]);
    m_EAN->setText(texts[6]);
    // Pairs whose value matches no code keep their cleared choice.
    selectOpciones(item);
    ShowKeptChoice(m_TipoLV, texts[7], texts[8]);
    m_IdUsuarioCrea->setText(audit[0]);
    m_FechaCrea->setText(audit[1]);
    m_IdUsuarioModifica->setText(audit[2]);
    m_FechaModifica->setText(audit[3]);
    // The family and subfamily are looked up from the codes just set.
    lookUpFamilia();
    lookUpSubFamilia();
    m_loaded = true;
    return true;
}

void frmCat_ArticulosData::selectOpciones(const db::Recordset &item)
{
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        const PairDesign &d = pairDesigns[i];
        const int index = pairIndexFor(d, item[QLatin1String(d.column)]);
        if (index >= 0)
            m_pairs[i]->select(index);
    }
}

void frmCat_ArticulosData::loadDetalle()
{
    if (m_detailRead)
        return;
    // A new item has nothing stored: the box and its base are both empty, so saveDetalle sends
    // nothing unless text is typed.
    if (m_newMode) {
        m_Detalle->clear();
        m_detailBase.clear();
        m_detailRead = true;
        return;
    }
    bool missing = false;
    Guarded([&] {
        gDb.gSqlText = db::Exec(QStringLiteral("Exec vekGetArticulos"))
                           .text(QStringLiteral("Opcion"), QStringLiteral("30"))
                           .text(QStringLiteral("IdArticulo"), m_IDArticulo->text());
        const db::Recordset detail = RunSql(gDb.gSqlText);
        // No row means the item is gone; the window shows why and closes.
        if (detail.recordCount() < 1) {
            missing = true;
            return;
        }
        // The base is cut to the box's limit as well, so an untouched long detail still equals the
        // box text in saveDetalle.
        m_detailBase = detail[QStringLiteral("Detalle")].textOr(QString()).left(detailLength);
        m_Detalle->setPlainText(m_detailBase);
        // Set only after a successful read, so a failed read is tried again the next time the tab
        // comes forward.
        m_detailRead = true;
    });
    if (missing) {
        ShowError(notFound);
        unload();
    }
}

bool frmCat_ArticulosData::checkOpciones() const
{
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        const PairDesign &d = pairDesigns[i];
        // Pairs with no message, the negatives pair, are never checked; the first pair with
        // nothing selected stops the save.
        if (!d.missing || m_pairs[i]->selected() >= 0)
            continue;
        if (d.errorBox)
            ShowError(QLatin1String(d.missing));
        else
            ShowItemError(QLatin1String(d.missing));
        return false;
    }
    return true;
}

void frmCat_ArticulosData::grabar()
{
    // Any early return inside the guarded block, including a reported failure, leaves the window
    // open.
    Next next = Next::Stay;
    Guarded([&] {
        // Looked up before validation, from the codes as typed.
        lookUpFamilia();
        lookUpSubFamilia();
        if (TrimBlanks(m_IDArticulo->text()).isEmpty()) {
            ShowItemError(QStringLiteral("DEBE INGREAR UN CODIGO VALIDO"));
            return;
        }
        if (TrimBlanks(m_Descripcion->text()).isEmpty()) {
            ShowItemError(QStringLiteral("DEBE INGREAR UNA DESCRIPCION VALIDA"));
            return;
        }
        if (!checkOpciones())
            return;
        gDb.gSqlText = saveStatement();
        // Nothing after this runs unless the server takes the item.
        if (!AcceptedWrite(RunSql(gDb.gSqlText)))
            return;
        // The detail follows only an item the server took. Once taken the item
        // exists: a failed detail is shown on its own and the save goes on as
        // a success, so that a second "Grabar" never inserts the item again.
        Guarded([this] { saveDetalle(); });
        if (m_newMode) {
            next = afterNewItem();
            return;
        }
        // Read by onUnload to copy the new description into the grid caller's row.
        m_changeAccepted = true;
        ui::dialogs().message(QStringLiteral("ARTICULO MODIFICADO EXITOSAMENTE"), QStringLiteral("INFO"),
                              ui::Icon::Information, ui::Buttons::Ok);
        next = Next::Close;
    });
    // What follows the save runs outside the guarded block.
    switch (next) {
    case Next::Stay:
        break;
    case Next::Close:
        unload();
        break;
    case Next::Another:
        // Cleared for another item, focus on the code box.
        clearArticulo();
        m_IDArticulo->setFocus();
        break;
    case Next::Presentations:
        // If opening fails, m_presentationsOpened stays false and onUnload enables the caller as
        // usual.
        Guarded([this] { openPresentations(); });
        unload();
        break;
    }
}

QString frmCat_ArticulosData::saveStatement() const
{
    // Each parameter ends in a comma, so the final @OPCION closes the list without a trailing one.
    auto text = [](const char *name, const QString &value) -> QString {
        return QLatin1Char('@') + QLatin1String(name) + QLatin1Char('=') + db::sqlText(value) + QLatin1Char(',');
    };
    QString sql = QStringLiteral("EXEC vekSetArticulos ");
    sql += text("IDARTICULO", m_IDArticulo->text());
    sql += text("DESCRIPCION", m_Descripcion->text());
    sql += text("DESCRIPCION2", m_Descripcion2->text());
    sql += text("IDFAMILIA", m_IdFamilia->text());
    sql += text("IDSUBFAMILIA", m_IdSubFamilia->text());
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        const PairDesign &d = pairDesigns[i];
        // An unselected pair would send code1, but every pair sent here has a missing message and
        // checkOpciones stops the save first.
        if (d.parameter)
            sql += text(d.parameter, QLatin1String(m_pairs[i]->selected() == 0 ? d.code0 : d.code1));
    }
    sql += text("ADICIONAL1", m_Adicional1->text());
    sql += text("ADICIONAL2", m_Adicional2->text());
    sql += text("EAN", m_EAN->text());
    sql += text("USUARIO", gLogin.gIdUsuario);
    // Sent as a number from the chosen code: "Si" has code "1", giving @NEGATIVOS=1.
    const qint64 negativos = m_pairs[Negativos]->code().toLongLong();
    sql += QStringLiteral("@NEGATIVOS=") + db::sqlNum(negativos) + QLatin1Char(',');
    sql += text("TipoLV", KeptKey(m_TipoLV));
    // "N" inserts a new item and "M" changes an existing one.
    return sql + (m_newMode ? QStringLiteral("@OPCION='N'") : QStringLiteral("@OPCION='M'"));
}

void frmCat_ArticulosData::saveDetalle()
{
    const QString detail = m_Detalle->toPlainText();
    // Nothing is sent when the text matches the base; that includes a detail never read in edit
    // mode, where both are empty, so its stored text is not overwritten.
    if (detail == m_detailBase)
        return;
    gDb.gSqlText = db::Exec(QStringLiteral("Exec vekSetArticulos"))
                       .text(QStringLiteral("Opcion"), QStringLiteral("02"))
                       .text(QStringLiteral("IdArticulo"), m_IDArticulo->text())
                       .text(QStringLiteral("Usuario"), gLogin.gIdUsuario)
                       .text(QStringLiteral("Detalle"), detail);
    RunSql(gDb.gSqlText);
    // Updated so that a second Grabar does not send the same detail again.
    m_detailBase = detail;
}

frmCat_ArticulosData::Next frmCat_ArticulosData::afterNewItem()
{
    QWidget *caller = m_caller.data();
    const QString callerName = caller ? caller->objectName() : QString();
    // A grid caller gets the new code and description added to its lvArticulos list.
    if (callerName == gridWindow) {
        if (auto *items = caller->findChild<ui::ListView *>(QStringLiteral("lvArticulos"))) {
            const int row = items->addItem(m_IDArticulo->text());
            items->setSubItem(row, 1, m_Descripcion->text());
        }
    } else if (callerName == generatorWindow) {
        // The generator takes the saved code, then records it for its products.
        if (!QMetaObject::invokeMethod(caller, "setIdArticulo", Qt::DirectConnection,
                                       Q_ARG(QString, m_IDArticulo->text())) ||
            !QMetaObject::invokeMethod(caller, "SaveArticulo", Qt::DirectConnection))
            qWarning("frmAdm_Generador lacks setIdArticulo or SaveArticulo");
    }
    if (ui::AskYesNo(QStringLiteral("ARTICULO INGRESADO EXITOSAMENTE, DESEA INGRESAR OTRO ARTICULO?"),
                     QStringLiteral("INGRESAR?")))
        return Next::Another;
    // With gStrucAP "1" presentations are not offered, and the window closes.
    if (gSys.gStrucAP == QLatin1String("1"))
        return Next::Close;
    if (ui::AskYesNo(QStringLiteral("DESEA INGRESAR PRESENTACIONES?"), QStringLiteral("Presentaciones?")))
        return Next::Presentations;
    return Next::Close;
}

void frmCat_ArticulosData::openPresentations()
{
    // The presentation window serves this window's caller when it closes.
    gHand.gPresentacionDataCaller = m_caller;
    // Set before ui::form is called for the presentation window.
    gHand.gNewRecord = true;
    auto &presentation = ui::form<frmCat_ArticulosPresentacionesData>();
    presentation.IDARTICULOSRC()->setText(m_IDArticulo->text());
    presentation.DescripcionSrc()->setText(m_Descripcion->text());
    presentation.showForm();
    // Set only after showForm returns, so if opening throws, onUnload still enables the caller.
    m_presentationsOpened = true;
}

void frmCat_ArticulosData::onUnload()
{
    // A subfamily chooser left open is closed with this window.
    if (auto *chooser = ui::FormRegistry::find<frmCat_ArticulosSFam>())
        chooser->unload();
    // The presentation window now serves the caller, so it is neither enabled nor activated here.
    if (m_presentationsOpened)
        return;
    // Falls back to gHand's caller when the one taken at construction is gone.
    QWidget *caller = m_caller ? m_caller.data() : gHand.gArticuloDataCaller.data();
    if (!caller)
        return;
    // The grid row's description is updated only after a modification the server accepted.
    if (caller->objectName() == gridWindow && m_changeAccepted) {
        auto *items = caller->findChild<ui::ListView *>(QStringLiteral("lvArticulos"));
        if (items && items->selectedRow() >= 0)
            items->setSubItem(items->selectedRow(), 1, m_Descripcion->text());
    }
    caller->setEnabled(true);
    ui::activate(caller);
}

} // namespace qinv
