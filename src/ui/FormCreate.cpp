#include "FormRGB.h"

// Writes the device report into MemoInfo once, while the window is being built.
void TFormRGB::FormCreate(QObject * /*Sender*/) {}
