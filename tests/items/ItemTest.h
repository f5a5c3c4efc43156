#pragma once

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "catalogs/Register.h"
#include "items/Register.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/ListView.h"
#include "shell/Session.h"
#include "support/WindowTest.h"

namespace qinv::test {

// A window of another folder, under its window name, as far as the item
// windows meet it: an empty form they enable, hide or read.
class Peer : public ui::Form {
public:
    explicit Peer(const char *name, const QStringList &labels = {})
    {
        setObjectName(QLatin1String(name));
        setCaption(QLatin1String(name));
        auto *layout = new QFormLayout(this);
        for (const QString &l : labels)
            ui::addNamedRow<QLabel>(layout, l + u':', l.toLatin1().constData());
        resize(240, 80);
    }
    QString label(const char *name) { return child<QLabel>(*this, name)->text(); }
};

// The item grid: its item and presentation lists and the timer that reloads
// its presentations once started.
class GridFixture final : public Peer {
public:
    GridFixture() : Peer("frmCat_ArticulosGrid")
    {
        lvArticulos = ui::named<ui::ListView>("lvArticulos", this);
        lvArticulos->addColumn(QStringLiteral("Codigo"));
        lvArticulos->addColumn(QStringLiteral("Descripcion"));
        lvPresentaciones = ui::named<ui::ListView>("lvPresentaciones", this);
        lvPresentaciones->addColumn(QStringLiteral("Correlativo"));
        TGrid = ui::named<QTimer>("TGrid", this);
        TGrid->setSingleShot(true);
        TGrid->setInterval(3600 * 1000);
        layout()->addWidget(lvArticulos);
        layout()->addWidget(lvPresentaciones);
    }
    ui::ListView *lvArticulos;
    ui::ListView *lvPresentaciones;
    QTimer *TGrid;
};

// The item code generator: its label and the two methods the item windows call.
class GeneratorFixture final : public Peer {
    Q_OBJECT
public:
    GeneratorFixture() : Peer("frmAdm_Generador") {}
    Q_INVOKABLE void GetDataGenerador() { ++reloads; }
    Q_INVOKABLE void setIdArticulo(const QString &code) { idArticulo = code; }
    Q_INVOKABLE void SaveArticulo() { saved << idArticulo; }
    QString idArticulo;
    int reloads = 0;
    QStringList saved;
};

// The presentation list as the presentation window reads it: lvData, row
// text the presentation key.
class PresentationListFixture final : public Peer {
public:
    PresentationListFixture() : Peer("frmCat_ArticulosPresentacionesCon")
    {
        lvData = ui::named<ui::ListView>("lvData", this);
        lvData->addColumn(QStringLiteral("Correlativo"));
        layout()->addWidget(lvData);
    }
    ui::ListView *lvData;
};

class ItemTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        signIn(QStringLiteral("U1"));
        RegisterCatalogWindows();
        RegisterItemWindows();
    }

    template <class T> static T *find() { return ui::FormRegistry::find<T>(); }
};

// Focus moves only in the active window: the offscreen desktop activates a
// shown window once its events have run.
inline void waitActive(QWidget &window)
{
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
}

inline void click(QWidget &window, const char *button)
{
    child<QPushButton>(window, button)->click();
}

inline void press(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
}

// The user leaves `box` for `next`, as a click into another box does.
inline void leave(QWidget *box, QWidget *next)
{
    box->setFocus();
    next->setFocus();
}

} // namespace qinv::test
