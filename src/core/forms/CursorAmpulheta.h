#pragma once
// The hourglass for the length of a scope: set on construction, the previous cursor back on
// destruction, also when the scope is left by an exception.
#include <QApplication>

struct CursorAmpulheta {
    CursorAmpulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorAmpulheta() { QApplication::restoreOverrideCursor(); }
    CursorAmpulheta(const CursorAmpulheta&) = delete;
    CursorAmpulheta& operator=(const CursorAmpulheta&) = delete;
};
