// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScriptedDevices.h"

#include <utility>

TScriptedDevices::TDevice::TDevice(std::vector<std::string> &journal, std::string name,
                                   TAnswers answers)
    : mJournal(journal),
      mName(std::move(name)),
      mAnswers(std::move(answers))
{}

std::int32_t TScriptedDevices::TDevice::Caps(int index) const
{
    mJournal.push_back(mName + " " + std::to_string(index));
    const auto answer = mAnswers.find(index);
    return answer == mAnswers.end() ? 0 : answer->second;
}

TScriptedDevices::TScriptedDevices(TAnswers screen, TAnswers window)
    : mScreen(mJournal, "screen", std::move(screen)),
      mWindow(mJournal, "window", std::move(window)),
      mPrevious(InstallDeviceSource(this))
{}

TScriptedDevices::~TScriptedDevices()
{
    InstallDeviceSource(mPrevious);
}

HDC TScriptedDevices::ObtainScreenDevice()
{
    mJournal.push_back("GetDC");
    ++mScreenObtains;
    return &mScreen;
}

void TScriptedDevices::ReleaseScreenDevice(HDC dc) noexcept
{
    if (dc == &mScreen)
        ++mScreenReleases;
    try {
        mJournal.push_back("ReleaseDC");
    } catch (...) {
        // out of memory while testing: the count above is what matters
    }
}

HDC TScriptedDevices::ObtainWindowDevice(TWindowId)
{
    mJournal.push_back("window device");
    ++mWindowObtains;
    if (mFailWindowFrom > 0 && mWindowObtains >= mFailWindowFrom)
        return nullptr;
    return &mWindow;
}
