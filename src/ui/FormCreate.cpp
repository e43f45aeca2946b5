// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FormRGB.h"

#include "DeviceReport.h"
#include "Exceptions.h"

// Writes the device report into MemoInfo once, while the window is being built. The
// window's device is reached through the global FormRGB, anew for every query.
void TFormRGB::FormCreate(QObject * /*Sender*/)
{
    WriteDeviceReport(
        [] {
            if (!FormRGB) // no window to ask: as good as a device that cannot be had
                throw EOutOfResources("Error creating window device context");
            return FormRGB->Canvas()->Handle();
        },
        [this](const std::string &line) { MemoInfo->Lines()->Add(QString::fromStdString(line)); });
}
