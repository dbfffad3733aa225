#pragma once

#include "runtime/screen.h"
#include "runtime/twips.h"
#include "runtime/windowruntime.h"

#include <QCloseEvent>
#include <QPointer>
#include <QWidget>

namespace runtime {

// A window class of the program. Each class has one program-wide default instance, which
// every use by class name goes through; constructing it builds the window and its
// controls hidden. Window is the Qt widget class the window is made of.
template <typename Derived, typename Window = QWidget>
class Form : public Window
{
public:
    // Tested before each use and filled with a new instance when empty.
    [[nodiscard]] static Derived &defaultInstance()
    {
        if (!instance)
            instance = new Derived;
        return *instance;
    }

    [[nodiscard]] static bool defaultInstanceIsEmpty() { return instance.isNull(); }

    // Runs Form_Load to its end once the window is loaded; the window stays hidden.
    void Load()
    {
        if (WindowRuntime::isLoaded(this))
            return;
        WindowRuntime::windowLoaded(this);
        Form_Load();
    }

    // Modeless, with no owner window; loads the window first if need be.
    void Show()
    {
        Load();
        this->show();
        this->activateWindow();
    }

    // Destroys the window and empties the default instance; see WindowRuntime::unload.
    void Unload()
    {
        if (instance == this)
            instance = nullptr;
        WindowRuntime::unload(this);
    }

    // The outer size, frame included, as far as the platform has told it.
    [[nodiscard]] float Width() const { return pixelsToTwips(this->frameGeometry().width()); }
    [[nodiscard]] float Height() const { return pixelsToTwips(this->frameGeometry().height()); }

    // Measured from the primary screen's top left corner, as Screen's size is.
    void setLeft(float left)
    {
        this->move(Screen::origin().x() + twipsToPixels(left), this->pos().y());
    }
    void setTop(float top)
    {
        this->move(this->pos().x(), Screen::origin().y() + twipsToPixels(top));
    }

protected:
    explicit Form(QWidget *parent = nullptr) : Window(parent) { }

    virtual void Form_Load() = 0;

    // Closing from the title bar, its menu or Alt+F4 unloads the window, as Unload does.
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        EventDispatch::run([this] { Unload(); });
    }

private:
    static inline QPointer<Derived> instance;
};

} // namespace runtime
