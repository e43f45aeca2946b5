// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A device source for tests that answers from a script. The screen device and the window
// device each answer by index from their own table (an index not in it answers 0). The
// source counts obtains and releases, keeps a journal of everything asked, and can stop
// giving out the window device. It installs itself for its lifetime.

#include "DeviceContext.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TScriptedDevices final : public TDeviceSource
{
public:
    using TAnswers = std::map<int, std::int32_t>;

    TScriptedDevices(TAnswers screen, TAnswers window);
    ~TScriptedDevices() override;
    TScriptedDevices(const TScriptedDevices &) = delete;
    TScriptedDevices &operator=(const TScriptedDevices &) = delete;

    // The nth window-device obtain (counting from 1) and every one after it fail.
    void FailWindowDeviceFrom(int n) { mFailWindowFrom = n; }

    int ScreenObtains() const { return mScreenObtains; }
    int ScreenReleases() const { return mScreenReleases; }
    int WindowObtains() const { return mWindowObtains; }

    // In order: "GetDC", "ReleaseDC", "window device" (an obtain, also a failing one) and
    // a query as "screen <index>" or "window <index>". Tests may add their own entries.
    std::vector<std::string> &Journal() { return mJournal; }

    HDC ObtainScreenDevice() override;
    void ReleaseScreenDevice(HDC dc) noexcept override;
    HDC ObtainWindowDevice(TWindowId window) override;

private:
    class TDevice final : public TDeviceContext
    {
    public:
        TDevice(std::vector<std::string> &journal, std::string name, TAnswers answers);

    private:
        std::int32_t Caps(int index) const override;

        std::vector<std::string> &mJournal;
        std::string mName;
        TAnswers mAnswers;
    };

    std::vector<std::string> mJournal;
    TDevice mScreen;
    TDevice mWindow;
    int mScreenObtains = 0;
    int mScreenReleases = 0;
    int mWindowObtains = 0;
    int mFailWindowFrom = 0;
    TDeviceSource *mPrevious;
};
