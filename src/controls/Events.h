// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

class QObject;

// An event handler: takes the object whose event fired. Controls call their handlers
// through CallHandler (HandlerGuard.h), never directly, so an error a handler raises is
// reported by the one guard and never crosses Qt's event dispatch.
using TNotifyEvent = std::function<void(QObject *Sender)>;
