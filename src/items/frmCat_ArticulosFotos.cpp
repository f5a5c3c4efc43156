/*
 * Shows, adds and takes out of use the pictures of one presentation, kept in a separate pictures
 * catalog. The catalog connection opens when the window loads and closes when it unloads. Each
 * activation reads the active pictures of the presentation whose id is the tag of the presentation
 * label, in IdTabla order, and shows the first one. Each step that can fail runs through attempt,
 * which turns the failure into a single message box. Moving only changes an index into the set
 * held in memory; adding appends the inserted row to that set, and taking a picture out of use
 * re-reads the set.
 */
#include "items/frmCat_ArticulosFotos.h"

#include <cerrno>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Twips.h"
#include "shell/CDlg.h"
#include "shell/Database.h"
#include "shell/Formato.h"
#include "shell/Funciones.h"
#include "shell/Permisos.h"
#include "shell/Session.h"
#include "shell/Teclas.h"

namespace qinv {

namespace {

// Side in pixels of the square picture box; a picture larger in either dimension is scaled to fit,
// keeping its proportions, so 640x480 becomes 320x240.
constexpr int kImageSide = 320;

// A failure of this window: its own text, OK, no title of its own.
class PictureFailure : public std::runtime_error {
public:
    // The text is also kept as a QString, so attempt shows it exactly as given rather than through
    // the narrowed what().
    explicit PictureFailure(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The server's clock, as the catalog's date column takes it from a text.
db::ProcParam stamp(const QString &name)
{
    // Rows are stamped with the server's time, not the local clock, sent as text with
    // milliseconds.
    return {name, 23, GetServerDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))};
}

} // namespace

frmCat_ArticulosFotos::frmCat_ArticulosFotos()
{
    setObjectName(QStringLiteral("frmCat_ArticulosFotos"));
    setCaption(QStringLiteral("Imagenes/Fotografias de la presentacion"));
    auto *layout = new QVBoxLayout(this);
    auto *labels = new QFormLayout;
    m_idArticulo = ui::addNamedRow<QLabel>(labels, QStringLiteral("Código:"), "IDArticulo");
    m_articulo = ui::addNamedRow<QLabel>(labels, QStringLiteral("Artículo:"), "Articulo");
    m_presentacion = ui::addNamedRow<QLabel>(labels, QStringLiteral("Presentación:"), "Presentacion");
    layout->addLayout(labels);
    m_image = ui::addNamed<QLabel>(layout, "Image1");
    m_image->setFixedSize(kImageSide, kImageSide);
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFrameShape(QFrame::StyledPanel);
    layout->setAlignment(m_image, Qt::AlignHCenter);
    QToolBar *toolbar = ui::AddToolbar(layout);
    ui::AddToolButtons(toolbar, this,
                       {
                           {"N", "Nuevo", "Agregar Registro", QStyle::SP_FileIcon, [this] { addPicture(); }},
                           {"E", "Eliminar", "Eliminar Registro", QStyle::SP_TrashIcon, [this] { takeOutOfUse(); }},
                           {"B", "Anterior", "Registro Anterior", QStyle::SP_ArrowBack, [this] { move(-1); }},
                           {"F", "Siguiente", "Registro Siguiente", QStyle::SP_ArrowForward, [this] { move(1); }},
                           {"S", "Salir", "Menu Principal", QStyle::SP_DialogCloseButton, nullptr},
                       });
}

frmCat_ArticulosFotos::~frmCat_ArticulosFotos() = default;

void frmCat_ArticulosFotos::onLoad()
{
    // The pictures catalog, held open while the window is; a connection that
    // cannot be opened is told once and fails every later step quietly.
    m_connection = std::make_unique<db::Connection>();
    try {
        m_connection->open(gLogin.gImagenesConnectionString);
    } catch (const db::DbError &e) {
        // Once the failure is marked, attempt stays silent for the later errors this connection
        // raises.
        m_connection->markFailureReported();
        ui::MsgBox(e.text());
    }
}

void frmCat_ArticulosFotos::onActivate()
{
    // The set is cleared before reading, so a failed read leaves a blank box rather than the
    // pictures of the previous presentation.
    m_pictures.clear();
    m_current = -1;
    attempt([this] { readPictures(); });
    showCurrent();
}

void frmCat_ArticulosFotos::onUnload()
{
    m_pictures.clear();
    if (m_connection)
        m_connection->close();
}

// PictureFailure shows its own text, a database error shows only if it was not already reported,
// and any other std::exception is shown through sys::errorText; exceptions outside std::exception
// are not caught here.
void frmCat_ArticulosFotos::attempt(const std::function<void()> &step)
{
    try {
        step();
    } catch (const PictureFailure &e) {
        ui::MsgBox(e.text());
    } catch (const db::DbError &e) {
        if (!e.alreadyReported())
            ui::MsgBox(e.text());
    } catch (const std::exception &e) {
        ui::MsgBox(sys::errorText(e));
    }
}

QString frmCat_ArticulosFotos::presentationId() const
{
    // The label's tag is parsed as an amount and formatted as an SQL number, because readPictures
    // splices it into the query text.
    return db::sqlNum(ParseAmount(QVariant(ControlTag(m_presentacion))));
}

void frmCat_ArticulosFotos::readPictures()
{
    const db::Recordset rs =
        m_connection->execute(QStringLiteral("Select * From ArticulosImagenes Where IdPresentacion=") +
                              presentationId() + QStringLiteral(" And Estado = 'A' Order By IdTabla"));
    std::vector<Picture> pictures;
    for (db::Recordset row = rs; !row.eof(); row.moveNext())
        pictures.push_back({row[QStringLiteral("IdTabla")].toInt(), row[QStringLiteral("Picture")].toBytes()});
    // The rows go into a local vector that is assigned at the end, so a failure partway through
    // the rows leaves m_pictures untouched.
    m_pictures = std::move(pictures);
    // An index of -1 marks an empty set; move and takeOutOfUse refuse to act on it.
    m_current = m_pictures.empty() ? -1 : 0;
}

void frmCat_ArticulosFotos::showCurrent()
{
    // An index out of range and bytes that are not a readable image both leave the box blank.
    if (m_current < 0 || m_current >= int(m_pictures.size())) {
        m_image->clear();
        return;
    }
    QPixmap picture;
    picture.loadFromData(m_pictures[size_t(m_current)].bytes);
    if (picture.isNull()) {
        m_image->clear();
        return;
    }
    // Only pictures too large for the box are scaled; smaller ones are shown at their own size,
    // centered.
    if (picture.width() > kImageSide || picture.height() > kImageSide)
        picture = picture.scaled(kImageSide, kImageSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image->setPixmap(picture);
}

namespace {
const QString kNoPicture = QStringLiteral("No hay imagenes de esta presentacion.");
}

void frmCat_ArticulosFotos::move(int step)
{
    attempt([&] {
        if (m_current < 0)
            throw PictureFailure(kNoPicture);
        // The index is clamped at both ends: with 3 pictures at index 2, a step of +1 gives
        // qBound(0, 3, 2) = 2, so the view stays put.
        m_current = qBound(0, m_current + step, int(m_pictures.size()) - 1);
        showCurrent();
    });
}

void frmCat_ArticulosFotos::addPicture()
{
    // Adding and taking out of use both require permission X07; without it, nothing further
    // happens here.
    if (!CheckMenuPermission(QStringLiteral("X07"), gLogin.gIdUsuario, false))
        return;
    ui::FileRequest request;
    request.title = QStringLiteral("Select Picture");
    request.filter = cdlg::qtFilter(QStringLiteral("Picture Files (*.jpg, *.gif)|*.jpg;*.gif"));
    const QString path = ui::dialogs().openFile(request);
    if (path.isEmpty())
        return;
    attempt([&] {
        // A picture cut short would be stored as if it were whole: it is read whole or not at all. Its size is
        // told by what is read, not by what the system says of the file (nothing, of a pipe; less, of a file
        // growing meanwhile).
        const std::unique_ptr<QFile> file = sys::fileToRead(path);
        QString failure;
        // kMaxBytes is passed as the read limit; a file larger than that is turned away below with
        // its own message instead of being stored.
        const std::optional<QByteArray> read = sys::readFile(*file, &failure, kMaxBytes);
        // The open failure is checked before the read result, so the message says whether opening
        // or reading failed.
        if (!file->isOpen())
            throw PictureFailure(
                QStringLiteral("No se puede abrir el archivo %1: %2").arg(QDir::toNativeSeparators(path), failure));
        if (!read)
            throw PictureFailure(QStringLiteral("No se pudo leer el archivo %1 entero: %2")
                                     .arg(QDir::toNativeSeparators(path), failure));
        const QByteArray &bytes = *read;
        if (bytes.size() > kMaxBytes) {
            ui::MsgBox(QStringLiteral("No puede cargar archivos de mas de 256KB, Restructure su archivo"));
            return;
        }
        // Here the id goes as a 64-bit parameter, not spliced into the SQL text as in
        // readPictures.
        const qint64 presentation = qint64(ParseAmount(QVariant(ControlTag(m_presentacion))));
        // The insert and the new identity come back in one batch; that IdTabla is the key
        // takeOutOfUse later uses for this picture.
        const db::Recordset added = m_connection->execute(
            QStringLiteral("INSERT INTO ArticulosImagenes (IdPresentacion, IdUsuarioCrea, FechaCrea, Estado, Picture) "
                           "VALUES (?, ?, ?, 'A', ?); SELECT CAST(SCOPE_IDENTITY() AS bigint) AS IdTabla"),
            {db::ProcParam::int64(QStringLiteral("IdPresentacion"), presentation),
             {QStringLiteral("IdUsuarioCrea"), 50, gLogin.gIdUsuario},
             stamp(QStringLiteral("FechaCrea")),
             db::ProcParam::binary(QStringLiteral("Picture"), bytes)});
        // The new picture joins the set and is shown; the set is not read again.
        m_pictures.push_back({added[QStringLiteral("IdTabla")].toInt(), bytes});
        m_current = int(m_pictures.size()) - 1;
        showCurrent();
    });
}

void frmCat_ArticulosFotos::takeOutOfUse()
{
    if (!CheckMenuPermission(QStringLiteral("X07"), gLogin.gIdUsuario, false))
        return;
    attempt([&] {
        if (m_current < 0)
            throw PictureFailure(kNoPicture);
        // Only Estado changes to 'I'; the row stays, and its creator and creation stamp are
        // overwritten with the current user and server time.
        m_connection->execute(
            QStringLiteral(
                "UPDATE ArticulosImagenes SET Estado = 'I', IdUsuarioCrea = ?, FechaCrea = ? Where IdTabla = ?"),
            {{QStringLiteral("IdUsuarioCrea"), 50, gLogin.gIdUsuario},
             stamp(QStringLiteral("FechaCrea")),
             db::ProcParam::int64(QStringLiteral("IdTabla"), m_pictures[size_t(m_current)].idTabla)});
        // Re-reading drops the inactive picture and restarts at the first one, or at -1 when none
        // remain.
        readPictures();
        showCurrent();
    });
}

} // namespace qinv
