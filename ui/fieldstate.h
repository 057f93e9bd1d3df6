#pragma once

class QLineEdit;

// A field's validity, shown as its background colour and told in words
// ("valid", "not valid") to assistive tools; the windows that check what is
// typed (the map tools, the diff patch window) show it the same way.
enum class FieldState { Normal, Valid, Invalid };
void setFieldState(QLineEdit* edit, FieldState state);
// True when the field's background is the invalid red.
bool fieldIsRed(const QLineEdit* edit);
