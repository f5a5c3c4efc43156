#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include "platform/ui/Form.h"

class QLabel;

namespace qinv {

namespace db {
class Connection;
}

// The active pictures of one presentation, one at a time, from the pictures
// catalog: browse, add a JPEG or GIF file, take the shown one out of use. The
// opener writes the item code into IDArticulo, the item into Articulo and the
// presentation into Presentacion, with the presentation id as its Tag, and
// shows the window; every activation reads the pictures again.
class frmCat_ArticulosFotos final : public ui::Form {
    Q_OBJECT
public:
    frmCat_ArticulosFotos();
    ~frmCat_ArticulosFotos() override;

    QLabel *IDArticulo() const { return m_idArticulo; }
    QLabel *Articulo() const { return m_articulo; }
    QLabel *Presentacion() const { return m_presentacion; }
    QLabel *Image1() const { return m_image; }

    // The pictures read, in IdTabla order, and the one shown (-1: none).
    struct Picture {
        qint64 idTabla = 0;
        QByteArray bytes;
    };
    const std::vector<Picture> &pictures() const { return m_pictures; }
    int current() const { return m_current; }

    // The largest file a picture may come from.
    static constexpr qint64 kMaxBytes = 256000;

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    QString presentationId() const;
    void readPictures();
    void showCurrent();
    void move(int step);
    void addPicture();
    void takeOutOfUse();
    // Runs a step; a failure is shown with its own text and no title of its own.
    void attempt(const std::function<void()> &step);

    QLabel *m_idArticulo;
    QLabel *m_articulo;
    QLabel *m_presentacion;
    QLabel *m_image;
    std::unique_ptr<db::Connection> m_connection;
    std::vector<Picture> m_pictures;
    int m_current = -1;
};

} // namespace qinv
