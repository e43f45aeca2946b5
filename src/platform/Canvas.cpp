#include "Canvas.h"

#include <QWidget>

HDC TCanvas::Handle()
{
    return GetWindowDevice(static_cast<TWindowId>(mWindow->winId()));
}
