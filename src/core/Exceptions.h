// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The error objects of the program. Handlers never catch them: they travel to the
// guard around event handling (CallHandler), which shows the message in the error box.
// This header has no Qt in it so that the colour model and the fuzzers can use it alone.

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception
{
public:
    explicit Exception(std::string message) : mMessage(std::move(message)) {}

    const std::string &Message() const noexcept { return mMessage; }
    const char *what() const noexcept override { return mMessage.c_str(); }

    // The class name shown by the last-resort box when the window cannot be built.
    virtual const char *ClassName() const noexcept { return "Exception"; }

private:
    std::string mMessage;
};

class ERangeError : public Exception
{
public:
    ERangeError() : Exception("Range check error") {}
    const char *ClassName() const noexcept override { return "ERangeError"; }
};

class EIntOverflow : public Exception
{
public:
    EIntOverflow() : Exception("Integer overflow") {}
    const char *ClassName() const noexcept override { return "EIntOverflow"; }
};

class EOutOfResources : public Exception
{
public:
    using Exception::Exception;
    const char *ClassName() const noexcept override { return "EOutOfResources"; }
};

// The silent kind: the guard swallows it without a box.
class EAbort : public Exception
{
public:
    EAbort() : Exception("Operation aborted") {}
    const char *ClassName() const noexcept override { return "EAbort"; }
};
