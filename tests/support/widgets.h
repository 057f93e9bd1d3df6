#pragma once

// What window tests share to reach the widgets they drive.

#include "editor/gcmapeditform.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

// The child of `parent` named `name`; null and a test failure when there is none.
template <typename T = QWidget> T* child(const QObject& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A shown main window, as the program starts it.
inline std::unique_ptr<GCMapEditForm> openForm()
{
    auto form = std::make_unique<GCMapEditForm>();
    form->show();
    return form;
}
