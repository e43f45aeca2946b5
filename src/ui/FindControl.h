// SPDX-FileCopyrightText: 2026 The Huevane developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's fields are bound to the controls the layout built, by name. A name the
// layout does not hold, or a control of another kind, stops the window's construction
// with an error that names it, in every build: a field left empty would fail much later.

#include "Exceptions.h"

#include <QString>
#include <QWidget>

template<class T> T *FindControl(const QWidget &form, const char *name)
{
    T *control = form.findChild<T *>(QString::fromLatin1(name));
    if (!control) {
        throw Exception(std::string("The window has no ") + T::staticMetaObject.className() +
                        " named " + name);
    }
    return control;
}
