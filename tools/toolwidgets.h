#pragma once

#include <QElapsedTimer>
#include <QString>

#include <string_view>

class QLineEdit;

// Small pieces shared by the map tool windows.

// A field's validity, shown as its background colour and told in words.
enum class FieldState { Normal, Valid, Invalid };
void setFieldState(QLineEdit* edit, FieldState state);
// True when the field's background is the invalid red.
bool fieldIsRed(const QLineEdit* edit);

// Lets pending window events run for a long operation's progress display;
// calls closer together than a screen refresh are skipped.
class EventPump
{
public:
    EventPump();
    void operator()();

private:
    QElapsedTimer sinceLast_;
};

// A core text as a window text.
inline QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
