// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A client library of the window system, opened at run time and only on its own platform,
// where Qt has loaded it already, with the functions and data taken from it: all of them or
// none. `TSymbols` names the library's file (`File`) and takes each of its symbols in
// `Resolve(take)`, where `take(member, "name")` fills one member and says whether it could.

#include <dlfcn.h>

#include <type_traits>

template<class TSymbols> class TRuntimeLibrary
{
public:
    // Opens the library on first use; false when it cannot be opened or lacks a symbol.
    bool Open()
    {
        if (mHandle)
            return true;
        mHandle = dlopen(TSymbols::File, RTLD_NOW | RTLD_LOCAL);
        if (!mHandle)
            return false;
        const auto take = [this](auto &symbol, const char *name) {
            symbol =
                reinterpret_cast<std::remove_reference_t<decltype(symbol)>>(dlsym(mHandle, name));
            return symbol != nullptr;
        };
        if (mSymbols.Resolve(take))
            return true;
        Close();
        return false;
    }

    void Close()
    {
        if (mHandle)
            dlclose(mHandle);
        mHandle = nullptr;
        mSymbols = {};
    }

    bool IsOpen() const { return mHandle != nullptr; }

    // The symbols; only while the library is open.
    const TSymbols *operator->() const { return &mSymbols; }

private:
    void *mHandle = nullptr;
    TSymbols mSymbols;
};
