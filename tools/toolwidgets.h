#pragma once

#include "base/pacegate.h"

#include <QString>

#include <string_view>

class QLineEdit;

// Small pieces shared by the map tool windows.

// A field's validity, shown as its background colour and told in words.
enum class FieldState { Normal, Valid, Invalid };
void setFieldState(QLineEdit* edit, FieldState state);
// True when the field's background is the invalid red.
bool fieldIsRed(const QLineEdit* edit);

// Lets pending window events run for a long operation's progress display:
// on the first call, then on about one call a frame (see PaceGate).
class EventPump
{
public:
    void operator()();

private:
    PaceGate pace_;
};

// A core text as a window text.
inline QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
